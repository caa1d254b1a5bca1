/// @file
/// The errors the library reports, and the callbacks through which a program sees each of
/// them before the library's own report (a message box; for a failed start-up, then the end
/// of the process with exit code 1), and may make that report itself instead.
#pragma once

#include <cstdint>

#include "lumora/export.h"

LUMORA_API_BEGIN

namespace Lumora {

/// What failed. Each error the library reports has its own code; the text and caption that
/// come with it are the ones its message box shows.
enum class ErrorCode : int32_t {
    /// A program's own ThrowError: its text, caption "Error", then the process ends (exit
    /// code 1).
    Thrown = 1,
    /// CreateOGLWindow: the "GLWindow" class could not be registered (the process ends,
    /// exit code 1).
    WindowClassNotRegistered = 2,
    /// CreateOGLWindow: no window, for instance without any display (the process ends, exit
    /// code 1).
    WindowNotCreated = 3,
    /// CreateOGLWindow: no pixel format or no rendering context (the process ends, exit
    /// code 1).
    WindowNotInitialised = 4,
    /// LoadTGA: the file could not be opened; the reason says why.
    TextureFileNotOpened = 100,
    /// LoadTGA: fewer than 12 bytes of file header.
    TextureHeaderNotRead = 101,
    /// LoadTGA: neither an uncompressed nor a run-length encoded true-colour file.
    TextureTypeNotSupported = 102,
    /// LoadTGA: fewer than 6 bytes of image information.
    TextureInfoNotRead = 103,
    /// LoadTGA: width or height 0, or a depth other than 24 and 32 bits.
    TextureInfoInvalid = 104,
    /// LoadTGA: no memory for the image.
    TextureImageNotAllocated = 105,
    /// LoadTGA: the file ends inside the pixel data.
    TextureImageDataNotRead = 106,
    /// LoadTGA: no memory for a run-length pixel.
    TextureColorBufferNotAllocated = 107,
    /// LoadTGA: the file ends where a packet header was due.
    TexturePacketHeaderNotRead = 108,
    /// LoadTGA: the file ends inside a run packet's pixel.
    TextureRunValueNotRead = 109,
    /// LoadTGA: the packets hold more pixels than the image.
    TextureTooManyPixels = 110,
    /// TextureLoadTGAID: no file of that name (nothing there, or a folder, a FIFO, a
    /// device). The slot is left as it was and no box is shown, as without a callback; Text
    /// is the name as given, Caption is "", Reason says what is there.
    TextureFileMissing = 111,
};

/// A program's error callback, which watches. Code says what failed; Text and Caption are
/// the message box's, as Windows-1252 bytes; Reason is the system's own words for the
/// failure when it gave any (SDL's or the C library's), "" otherwise. The texts live until
/// the callback returns. When it returns, the library reports the failure as it does
/// without one (unless an ErrorHandler takes the report over): the box, then for a
/// start-up failure the end of the process with exit code 1. It runs on the thread that
/// met the error, and must not call back into the library's window or texture routines.
using ErrorCallback = void (*)(ErrorCode Code, const char* Text, const char* Caption,
                               const char* Reason);

/// Installs the callback that sees every error the library reports from now on, or none
/// (nullptr, the default: nothing but the boxes and messages). Returns the one it replaces.
ErrorCallback SetErrorCallback(ErrorCallback Callback);

/// A program's error handler, which may report a failure its own way instead of the
/// library. It is given what an ErrorCallback is given, after the callback (when both are
/// installed), and returns true when it has reported the failure itself: then the library
/// shows no box and writes nothing to standard error. False leaves the report to the
/// library. What follows the failure is the same either way: a start-up failure still ends
/// the process with exit code 1 once the handler returns, and a texture file that was
/// refused still makes the load return false.
using ErrorHandler = bool (*)(ErrorCode Code, const char* Text, const char* Caption,
                              const char* Reason);

/// Installs the handler that is offered every error the library reports from now on, or
/// none (nullptr, the default). Returns the one it replaces. It is kept apart from the
/// ErrorCallback, so that a callback written for it (returning nothing) keeps working
/// unchanged, and a program may have both.
ErrorHandler SetErrorHandler(ErrorHandler Handler);

} // namespace Lumora

LUMORA_API_END

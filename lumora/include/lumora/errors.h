/// @file
/// The errors the library reports, and the one callback through which a program can see
/// each of them before the library's own reaction (a message box; for a failed start-up,
/// the end of the process).
#pragma once

#include <cstdint>

#include "lumora/export.h"

LUMORA_API_BEGIN

namespace Lumora {

/// What failed. Each error the library reports has its own code; the text and caption that
/// come with it are the ones its message box shows.
enum class ErrorCode : int32_t {
    /// A program's own ThrowError: its text, caption "Error", then the process ends.
    Thrown = 1,
    /// CreateOGLWindow: the "GLWindow" class could not be registered (the process ends).
    WindowClassNotRegistered = 2,
    /// CreateOGLWindow: no window, for instance without any display (the process ends).
    WindowNotCreated = 3,
    /// CreateOGLWindow: no pixel format or no rendering context (the process ends).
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
};

/// A program's error callback. Code says what failed; Text and Caption are the message
/// box's, as Windows-1252 bytes; Reason is the system's own words for the failure when it
/// gave any (SDL's or the C library's), "" otherwise. The texts live until the callback
/// returns. When it returns, the library goes on as it does without one: the box, then for
/// a start-up failure the end of the process with exit code 0. It runs on the thread that
/// met the error, and must not call back into the library's window or texture routines.
using ErrorCallback = void (*)(ErrorCode Code, const char* Text, const char* Caption,
                               const char* Reason);

/// Installs the callback that sees every error the library reports from now on, or none
/// (nullptr, the default: nothing but the boxes and messages). Returns the one it replaces.
ErrorCallback SetErrorCallback(ErrorCallback Callback);

} // namespace Lumora

LUMORA_API_END

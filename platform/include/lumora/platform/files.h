/// @file
/// Files that a user names (textures, pictures, cursors, icons): does a path name one, and
/// reading its bytes as stored, in counted blocks. Every reader opens through RawFileOpen,
/// so none of them can be made to wait on a FIFO, a socket or a device. POSIX descriptors
/// underneath, the system's file handles on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lumora/export.h"

LUMORA_API_BEGIN

namespace platform {

/// What a path names when it is not a regular file, which is all RawFileOpen takes.
enum class FileKind : uint32_t {
    Regular = 0,     ///< a regular file (or nothing refused)
    Directory,       ///< a directory
    Pipe,            ///< a FIFO or a named pipe
    Socket,          ///< a socket
    CharacterDevice, ///< a character device (a terminal, /dev/zero, CON)
    BlockDevice,     ///< a block device (a disk)
    Other,           ///< anything else that is not a regular file
};

/// An open file of 1-byte records. Fd is -1 while closed.
struct RawFile {
    int Fd = -1;   ///< the file descriptor; on Windows the file handle's value, which the
                   ///< system keeps within 32 bits
    int Error = 0; ///< after a failed open: the system's error code
    FileKind Refused = FileKind::Regular; ///< after a failed open: what was refused
};

/// True when the path names a regular file (symbolic links are followed). Directories,
/// FIFOs, sockets and devices are not files to read a picture from.
bool FileExists(const char* path);

/// Opens the whole path for reading, never a shortened copy of it, and never waits: only a
/// regular file is opened, whatever a symbolic link leads to; anything else is refused, on
/// POSIX systems before it is opened. False when it cannot be opened (missing, not a
/// regular file, no permission, a name the system refuses as too long).
bool RawFileOpen(RawFile& file, const char* path);

/// Why the last RawFileOpen of this file failed, as one line of text.
std::string RawFileError(const RawFile& file);

/// Reads up to count bytes; fewer only at the end of the file or on a read error. Retries
/// interrupted and partial reads, so one call is one counted block.
size_t RawFileRead(RawFile& file, void* buffer, size_t count);

/// Size in bytes of the open file; -1 when it cannot be known.
int64_t RawFileSize(const RawFile& file);

/// Closes the file if it is open; closing a closed file does nothing.
void RawFileClose(RawFile& file);

} // namespace platform

LUMORA_API_END

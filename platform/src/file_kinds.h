// How a file that is not a regular one is named in the reason a refused open gives; shared
// by both platforms' files.cpp.
#pragma once

#include "lumora/platform/files.h"

namespace platform {

inline const char* RefusedKindText(FileKind kind) {
    switch (kind) {
    case FileKind::Regular:
        return nullptr;
    case FileKind::Directory:
        return "a directory, not a regular file";
    case FileKind::Pipe:
        return "a FIFO, not a regular file";
    case FileKind::Socket:
        return "a socket, not a regular file";
    case FileKind::CharacterDevice:
        return "a character device, not a regular file";
    case FileKind::BlockDevice:
        return "a block device, not a regular file";
    case FileKind::Other:
        break;
    }
    return "not a regular file";
}

} // namespace platform

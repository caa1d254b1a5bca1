// Files a user names, over the system's file handles: existence tests, opening regular files
// only, and counted block reads.
#include "lumora/platform/files.h"
#include "file_kinds.h"
#include "lumora/platform/win32_system.h"

namespace platform {

namespace {

HANDLE HandleOf(const RawFile& file) {
    return LongToHandle(file.Fd);
}

bool Refuse(RawFile& file, DWORD error, FileKind kind = FileKind::Regular) {
    file.Fd = -1;
    file.Error = static_cast<int>(error);
    file.Refused = kind;
    return false;
}

// What an open handle is, when it is not a file on a disk: reading a console, a serial
// port or a pipe waits for someone to write.
FileKind KindOf(HANDLE h) {
    switch (GetFileType(h)) {
    case FILE_TYPE_DISK:
        return FileKind::Regular;
    case FILE_TYPE_CHAR:
        return FileKind::CharacterDevice;
    case FILE_TYPE_PIPE:
        return FileKind::Pipe;
    default:
        return FileKind::Other;
    }
}

} // namespace

bool FileExists(const char* path) {
    RawFile file;
    if (!RawFileOpen(file, path)) return false;
    RawFileClose(file);
    return true;
}

bool RawFileOpen(RawFile& file, const char* path) {
    if (path == nullptr || *path == '\0') return Refuse(file, ERROR_FILE_NOT_FOUND);
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Refuse(file, ERROR_ACCESS_DENIED, FileKind::Directory);
    // Opening never waits: a busy pipe is refused at once (ERROR_PIPE_BUSY), and a console or
    // a device opens without reading anything; what opens is then checked before any read.
    const HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Refuse(file, GetLastError());
    if (const FileKind kind = KindOf(h); kind != FileKind::Regular) {
        CloseHandle(h);
        return Refuse(file, ERROR_INVALID_PARAMETER, kind);
    }
    file.Fd = HandleToLong(h);
    file.Error = 0;
    file.Refused = FileKind::Regular;
    return true;
}

std::string RawFileError(const RawFile& file) {
    if (const char* kind = RefusedKindText(file.Refused)) return kind;
    if (file.Error == 0) return "no error";
    char text[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(file.Error), 0, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        --n;
    return n > 0 ? std::string(text, n) : "error " + std::to_string(file.Error);
}

size_t RawFileRead(RawFile& file, void* buffer, size_t count) {
    if (file.Fd == -1) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // One call reads at most what a DWORD counts.
        const DWORD ask = count - done > MAXDWORD ? MAXDWORD : static_cast<DWORD>(count - done);
        DWORD got = 0;
        if (!ReadFile(HandleOf(file), out + done, ask, &got, nullptr) || got == 0)
            break; // end of file, or an error: the caller sees a short count
        done += got;
    }
    return done;
}

int64_t RawFileSize(const RawFile& file) {
    if (file.Fd == -1 || GetFileType(HandleOf(file)) != FILE_TYPE_DISK) return -1;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(HandleOf(file), &size)) return -1;
    return size.QuadPart;
}

void RawFileClose(RawFile& file) {
    if (file.Fd != -1) CloseHandle(HandleOf(file));
    file.Fd = -1;
}

} // namespace platform

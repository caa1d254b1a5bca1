// Raw file access over the system's file handles: existence tests and counted block reads.
#include "lumora/platform/files.h"
#include "lumora/platform/win32_system.h"

namespace platform {

namespace {

HANDLE HandleOf(const RawFile& file) {
    return LongToHandle(file.Fd);
}

} // namespace

bool FileExists(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RawFileOpen(RawFile& file, const char* path) {
    file.Fd = -1;
    if (path == nullptr || *path == '\0') return false;
    // Without backup semantics a directory cannot be opened, so what opens is a file.
    const HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    file.Fd = HandleToLong(h);
    return true;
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

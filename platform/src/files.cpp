// Files a user names, over POSIX descriptors: existence tests, opening regular files only,
// and counted block reads.
#include "lumora/platform/files.h"
#include "file_kinds.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The kind of a file that is not a regular one, from its mode.
FileKind KindOf(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFREG:
        return FileKind::Regular;
    case S_IFDIR:
        return FileKind::Directory;
    case S_IFIFO:
        return FileKind::Pipe;
    case S_IFSOCK:
        return FileKind::Socket;
    case S_IFCHR:
        return FileKind::CharacterDevice;
    case S_IFBLK:
        return FileKind::BlockDevice;
    default:
        return FileKind::Other;
    }
}

bool Refuse(RawFile& file, int error, FileKind kind = FileKind::Regular) {
    file.Fd = -1;
    file.Error = error;
    file.Refused = kind;
    return false;
}

} // namespace

bool FileExists(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool RawFileOpen(RawFile& file, const char* path) {
    if (path == nullptr || *path == '\0') return Refuse(file, ENOENT);
    // Looked at before opening: reading a FIFO waits for a writer, and opening some devices
    // does something by itself (a watchdog starts counting, a tape rewinds).
    struct stat st;
    if (stat(path, &st) != 0) return Refuse(file, errno);
    if (!S_ISREG(st.st_mode)) return Refuse(file, EINVAL, KindOf(st.st_mode));
    // Non-blocking too, since the name may lead somewhere else by the time it is opened.
    int fd;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Refuse(file, errno);
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return Refuse(file, error);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return Refuse(file, EINVAL, KindOf(st.st_mode));
    }
    file.Fd = fd;
    file.Error = 0;
    file.Refused = FileKind::Regular;
    return true;
}

std::string RawFileError(const RawFile& file) {
    if (const char* kind = RefusedKindText(file.Refused)) return kind;
    return file.Error != 0 ? std::strerror(file.Error) : "no error";
}

size_t RawFileRead(RawFile& file, void* buffer, size_t count) {
    if (file.Fd < 0) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t got = read(file.Fd, out + done, count - done);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break; // end of file, or an error: the caller sees a short count
        }
    }
    return done;
}

int64_t RawFileSize(const RawFile& file) {
    if (file.Fd < 0) return -1;
    struct stat st;
    if (fstat(file.Fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

void RawFileClose(RawFile& file) {
    if (file.Fd >= 0) close(file.Fd);
    file.Fd = -1;
}

} // namespace platform

// Output files over POSIX descriptors, so that the write and the close each report their
// own error (a full disk shows at either).
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tool_support {

namespace {

// Created or cut short, for writing only; no terminal may become ours by it, and the
// descriptor is not handed on to programs we start. Windows knows neither, but opens files
// as text unless told otherwise.
#ifdef _WIN32
constexpr int OutputFlags = O_WRONLY | O_CREAT | O_TRUNC | O_BINARY;
#else
constexpr int OutputFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY;
#endif

std::string Failure(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

} // namespace

std::string WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    int fd;
    do {
        fd = open(path.c_str(), OutputFlags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failure(path, errno);
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);

    int error = 0;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC; // a write of nothing: no room was left
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a full disk only here.
    if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) return "";
    // Only a regular file is ours to remove; a device or a FIFO named by the user stays.
    if (regular) unlink(path.c_str());
    return Failure(path, error);
}

} // namespace tool_support

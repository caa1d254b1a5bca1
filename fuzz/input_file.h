// The current fuzz input as a file that a reader opens by name: one in-memory file per
// process (a regular file, as users' files are), rewritten for every input.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Puts the input into the file and returns the file's name.
inline const char* InputAsFile(const uint8_t* data, size_t size) {
    static int file = -1; // the in-memory file; made at the first input
    static char path[64]; // its name, /proc/self/fd/N
    if (file < 0) {
        file = memfd_create("fuzz_input", 0);
        if (file < 0) std::abort();
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", file);
    }
    if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != ssize_t(size)) std::abort();
    return path;
}

} // namespace fuzz

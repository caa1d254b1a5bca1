// libFuzzer target for the .cur/.ico reader behind LoadCursorFromFileA (what a program's
// cursor and icon file names reach): any bytes, as a file, give either no cursor, or one
// whose picture has the size it claims and that can be destroyed again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "../platform/src/cursor_icon.h"
#include "lumora/platform/win32.h"

namespace {

int g_file = -1; // in-memory file that holds the current input
char g_path[64]; // its name as the reader opens it

bool Setup() {
    g_file = memfd_create("fuzz_cursor_icon", 0);
    if (g_file < 0) std::abort();
    std::snprintf(g_path, sizeof g_path, "/proc/self/fd/%d", g_file);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (ftruncate(g_file, 0) != 0 || pwrite(g_file, data, size, 0) != ssize_t(size)) std::abort();

    const platform::HCURSOR cursor = platform::LoadCursorFromFileA(g_path);
    if (!cursor) return 0;
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    if (!platform::CursorIconPixels(cursor, argb, width, height)) std::abort();
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) std::abort();
    if (!platform::DestroyCursor(cursor)) std::abort();
    if (platform::CursorIconPixels(cursor, argb, width, height)) std::abort(); // gone
    return 0;
}

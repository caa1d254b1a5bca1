// libFuzzer target for the .cur/.ico reader behind LoadCursorFromFileA (what a program's
// cursor and icon file names reach): any bytes, as a file, give either no cursor, or one
// whose picture has the size it claims and that can be destroyed again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../platform/src/cursor_icon.h"
#include "input_file.h"
#include "lumora/platform/win32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::HCURSOR cursor = platform::LoadCursorFromFileA(fuzz::InputAsFile(data, size));
    if (!cursor) return 0;
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    if (!platform::CursorIconPixels(cursor, argb, width, height)) std::abort();
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) std::abort();
    if (!platform::DestroyCursor(cursor)) std::abort();
    if (platform::CursorIconPixels(cursor, argb, width, height)) std::abort(); // gone
    return 0;
}

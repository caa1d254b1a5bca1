// Helpers of the bitmap-to-region tests: region contents read back, and pictures of known
// opaque and transparent pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "lumora/image_button.h"
#include "lumora/platform/win32.h"

namespace region_test {

using namespace platform;
using namespace Lumora;

inline constexpr uint32_t MAGENTA = 0xFF00FF; // as 0x00RRGGBB, the fixture's pixel layout
inline constexpr COLORREF MAGENTA_REF = 0x00FF00FF;

inline std::vector<RECT> RegionRects(HRGN rgn) {
    const DWORD n = GetRegionData(rgn, 0, nullptr);
    std::vector<uint8_t> bytes(n);
    if (!n || !GetRegionData(rgn, n, reinterpret_cast<RGNDATA*>(bytes.data()))) return {};
    const auto* data = reinterpret_cast<const RGNDATA*>(bytes.data());
    const auto* r = reinterpret_cast<const RECT*>(data->Buffer);
    return std::vector<RECT>(r, r + data->rdh.nCount);
}

inline bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right ||
            a[i].bottom != b[i].bottom)
            return false;
    return true;
}

// Every pixel of a width x height picture is in the region exactly when `opaque` says so.
inline void ExpectCovers(HRGN rgn, int width, int height, const std::vector<bool>& opaque) {
    int wrong = 0;
    for (int y = -1; y <= height; ++y)
        for (int x = -1; x <= width; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < width && y < height &&
                                opaque[static_cast<size_t>(y) * width + x];
            if ((PtInRegion(rgn, x, y) != FALSE) != inside && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " should be "
                              << (inside ? "in" : "out");
        }
    EXPECT_EQ(wrong, 0);
}

// A picture of `runs` opaque runs of one pixel, `perRow` to a row, magenta between them.
inline std::vector<uint32_t> Runs(int runs, int perRow, int* width, int* height) {
    *width = 2 * perRow;
    *height = (runs + perRow - 1) / perRow;
    std::vector<uint32_t> px(static_cast<size_t>(*width) * *height, MAGENTA);
    for (int i = 0; i < runs; ++i)
        px[static_cast<size_t>(i / perRow) * *width + 2 * (i % perRow)] = 0x123456;
    return px;
}

inline std::vector<bool> OpaqueMask(const std::vector<uint32_t>& px) {
    std::vector<bool> m;
    for (uint32_t p : px)
        m.push_back(p != MAGENTA);
    return m;
}

} // namespace region_test

// The Linux platform layer's side of regions: the masks and hit tests that window regions
// use for composition and mouse routing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../platform/src/gdi_internal.h"
#include "lumora/platform/win32.h"

using namespace platform;

namespace {

HRGN FromRects(const std::vector<RECT>& rects) {
    // An RGNDATA buffer: the header, then the rectangles packed directly after it in Buffer. The
    // bounding rectangle is left at zero, and the whole buffer's size is passed to
    // ExtCreateRegion.
    std::vector<uint8_t> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    data->rdh = RGNDATAHEADER{
        sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()), 0, {0, 0, 0, 0}};
    std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(data->Buffer));
    return ExtCreateRegion(nullptr, static_cast<DWORD>(bytes.size()), data);
}

} // namespace

TEST(Regions, MaskAndContainmentForTheWindowSide) {
    const HRGN r = FromRects({{-2, -2, 2, 2}, {3, 1, 9, 2}});
    EXPECT_TRUE(gdi::IsRegion(r));
    // A device context handle is not a region.
    EXPECT_FALSE(gdi::IsRegion(CreateCompatibleDC(0)));
    EXPECT_TRUE(gdi::RegionContains(r, -2, -2));
    // Rectangles exclude their right edge, so x = 2 lies outside {-2,-2,2,2}.
    EXPECT_FALSE(gdi::RegionContains(r, 2, 0));
    // The 5x3 mask starts at 0,0. The first rectangle covers columns 0 and 1 of rows 0 and 1. The
    // second covers only row 1, from column 3, clipped at 4. Parts at negative coordinates are
    // dropped.
    const std::vector<uint8_t> mask = gdi::RegionMask(r, 5, 3);
    const std::vector<uint8_t> want = {1, 1, 0, 0, 0, //
                                       1, 1, 0, 1, 1, //
                                       0, 0, 0, 0, 0};
    EXPECT_EQ(mask, want);
    DeleteObject(r);
    // After deletion the handle contains no point and masks to all zeros.
    EXPECT_FALSE(gdi::RegionContains(r, 0, 0));
    EXPECT_EQ(gdi::RegionMask(r, 2, 1), std::vector<uint8_t>(2, 0));
}

// Bitmap files and bitmap-to-region: the runs, the transparent range, the rectangle buffer's
// growth and chunks, and the palettes.
#include <gtest/gtest.h>

#include "bitmap_region_fixture.h"
#include "under_wine.h"

using namespace region_test;

// The buffer is a 32-byte header plus 16 bytes per RECT, so a capacity of 100 rectangles gives 32
// + 100 * 16 = 1632 bytes, the same figure as the first row of the growth table below.
TEST(BitmapToRegion, ThreeByOnePictureGivesTwoRectanglesInOneChunk) {
    bmp_fixture::ScratchDir dir;
    const std::string file = (dir / "p.bmp").string();
    bmp_fixture::WriteRgb24(file, 3, 1, {0x000000, MAGENTA, 0x000000});
    const HRGN rgn = BitmapToRegion(file.c_str(), MAGENTA_REF, 1);
    ASSERT_TRUE(rgn);
    // Rectangles exclude their right and bottom edges, so the magenta pixel at x = 1 falls between
    // the two one-pixel runs.
    EXPECT_TRUE(SameRects(RegionRects(rgn), {{0, 0, 1, 1}, {2, 0, 3, 1}}));
    EXPECT_EQ(BitmapToRegionTrace.Rects, 2);
    EXPECT_EQ(BitmapToRegionTrace.Regions, 1);
    EXPECT_EQ(BitmapToRegionTrace.Grows, 0);
    EXPECT_EQ(BitmapToRegionTrace.MaxRects, ALLOC_UNIT);
    EXPECT_EQ(BitmapToRegionTrace.BufferBytes, 1632u);
    EXPECT_TRUE(DeleteObject(rgn));
}

// The index list is in top-to-bottom order. PackRows lays it out in whichever row order the layout
// asks for.
TEST(BitmapToRegion, RowsComeTopRowFirstWhateverTheFileOrder) {
    bmp_fixture::ScratchDir dir;
    // Top row transparent, middle row opaque, bottom row opaque on the left only.
    const std::vector<uint32_t> idx = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1};
    // Both file orders must give the same rectangles in the same order, so y always counts from
    // the top of the picture.
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        if (topDown && test_support::UnderWine())
            GTEST_SKIP() << "Wine 8 loads a top-down paletted BMP as all zeros (Windows reads it)";
        bmp_fixture::Layout l;
        l.width = 4, l.height = 3, l.bitsPerPixel = 8, l.topDown = topDown;
        // RGBQUAD holds blue, green, red, reserved, so index 0 is a dark grey and index 1 is
        // magenta.
        l.colors = {RGBQUAD{9, 9, 9, 0}, RGBQUAD{255, 0, 255, 0}};
        l.colorsUsed = 2;
        const std::string file = (dir / "rows.bmp").string();
        bmp_fixture::WriteFile(file, bmp_fixture::WriteBmp(l, bmp_fixture::PackRows(l, idx)));
        const HRGN rgn = BitmapToRegion(file.c_str(), MAGENTA_REF, 0);
        ASSERT_TRUE(rgn);
        // Each run is one row high; joining them is the region's business.
        EXPECT_EQ(BitmapToRegionTrace.Rects, 2);
        // Each row gives one run: the full middle row, then the two left pixels of the bottom row.
        EXPECT_TRUE(SameRects(RegionRects(rgn), {{0, 1, 4, 2}, {0, 2, 2, 3}}));
        DeleteObject(rgn);
    }
}

// Per channel, a pixel is transparent when its value lies in [colour, min(255, colour +
// tolerance)], so the range only extends upwards from the given colour.
TEST(BitmapToRegion, TransparentRangeWidensUpwardsOnly) {
    struct Case {
        const char* name;
        COLORREF trans;
        uint8_t tolerance;
        uint32_t pixel; // 0x00RRGGBB
        bool transparent;
    };
    // Worked example: RGB(250, 0, 0) with tolerance 10 gives red 250..255, since 260 is clipped;
    // 0xF9 is 249 and so stays opaque. The pixel field is 0x00RRGGBB while COLORREF is 0x00BBGGRR,
    // and magenta reads the same in both.
    const Case cases[] = {
        {"exact colour", MAGENTA_REF, 1, 0xFF00FF, true},
        {"green within tolerance", MAGENTA_REF, 1, 0xFF01FF, true},
        {"red below the colour", MAGENTA_REF, 1, 0xFE00FF, false},
        {"green past tolerance", MAGENTA_REF, 1, 0xFF02FF, false},
        {"250 + 10 stops at 255", RGB(250, 0, 0), 10, 0xFF0000, true},
        {"250 + 10 starts at 250", RGB(250, 0, 0), 10, 0xF90000, false},
        {"no tolerance, exact", RGB(10, 20, 30), 0, 0x0A141E, true},
        {"no tolerance, one off", RGB(10, 20, 30), 0, 0x0A141F, false},
        {"low bound never lowered", RGB(10, 0, 0), 255, 0x090000, false},
        {"widest range from 10", RGB(10, 0, 0), 255, 0xFFFFFF, true},
        {"blue bound", RGB(0, 0, 200), 5, 0x0000CD, true},
        {"blue past its bound", RGB(0, 0, 200), 5, 0x0000CE, false},
        {"top byte ignored", 0xAB0000FF, 0, 0xFF0000, true},
    };
    bmp_fixture::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / "one.bmp").string();
        bmp_fixture::WriteRgb24(file, 1, 1, {c.pixel});
        const HRGN rgn = BitmapToRegion(file.c_str(), c.trans, c.tolerance);
        ASSERT_TRUE(rgn);
        // The region holds the opaque pixels, so a transparent pixel must be outside it.
        EXPECT_EQ(PtInRegion(rgn, 0, 0) != FALSE, !c.transparent);
        DeleteObject(rgn);
    }
}

// Each isolated opaque pixel is one run and one rectangle. The capacity grows by 100 up to 2000:
// 19 grows and 32 + 2000 * 16 = 32032 bytes. A chunk is turned into a region every 2000
// rectangles, so 4500 runs give 2000, 2000 and 500, which is three regions.
TEST(BitmapToRegion, BufferGrowsByAllocUnitAndFlushesEvery2000) {
    struct Case {
        int runs;
        int grows, maxRects, regions;
        uint32_t bufferBytes;
    };
    const Case cases[] = {
        {100, 0, 100, 1, 1632},     // fits the first buffer
        {101, 1, 200, 1, 3232},     // the 101st grows it; the first 100 stay in place
        {1999, 19, 2000, 1, 32032}, // one chunk, made at the end
        {2000, 19, 2000, 2, 32032}, // flushed as the 2000th is added, then an empty chunk
        {2001, 19, 2000, 2, 32032}, // 2000 and 1; the capacity stays at 2000
        {4500, 19, 2000, 3, 32032},
    };
    bmp_fixture::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        int width = 0, height = 0;
        // With 37 runs to a row the picture is 74 wide. For 101 runs it is ceil(101 / 37) = 3 rows
        // high, and the last row holds 27 runs.
        const std::vector<uint32_t> px = Runs(c.runs, 37, &width, &height);
        const std::string file = (dir / "runs.bmp").string();
        bmp_fixture::WriteRgb24(file, width, height, px);
        const HRGN rgn = BitmapToRegion(file.c_str(), MAGENTA_REF, 0);
        ASSERT_TRUE(rgn);
        EXPECT_EQ(BitmapToRegionTrace.Rects, c.runs);
        EXPECT_EQ(BitmapToRegionTrace.Grows, c.grows);
        EXPECT_EQ(BitmapToRegionTrace.MaxRects, c.maxRects);
        EXPECT_EQ(BitmapToRegionTrace.Regions, c.regions);
        EXPECT_EQ(BitmapToRegionTrace.BufferBytes, c.bufferBytes);
        // ExpectCovers also checks the one-pixel border around the picture, which must stay
        // outside the region.
        ExpectCovers(rgn, width, height, OpaqueMask(px));
        DeleteObject(rgn);
    }
}

// Even with no rectangles one chunk is made, so a valid empty region comes back rather than 0.
TEST(BitmapToRegion, AllTransparentPictureGivesAnEmptyRegion) {
    bmp_fixture::ScratchDir dir;
    const std::string file = (dir / "clear.bmp").string();
    bmp_fixture::WriteRgb24(file, 5, 4, std::vector<uint32_t>(20, MAGENTA));
    const HRGN rgn = BitmapToRegion(file.c_str(), MAGENTA_REF, 1);
    ASSERT_TRUE(rgn);
    RECT box{};
    EXPECT_EQ(GetRgnBox(rgn, &box), NULLREGION);
    EXPECT_EQ(BitmapToRegionTrace.Rects, 0);
    EXPECT_EQ(BitmapToRegionTrace.Regions, 1);
    DeleteObject(rgn);
}

// A 4-bit file whose colour table has only 3 entries still gives a 256-entry palette. The first
// three entries come from the table with blue and red swapped into PALETTEENTRY order, and the
// rest are zero.
TEST(BitmapToRegion, PalettesFromTheColourTableOrHalftone) {
    bmp_fixture::ScratchDir dir;
    bmp_fixture::Layout l;
    l.width = 2, l.height = 1, l.bitsPerPixel = 4;
    l.colors = {RGBQUAD{3, 2, 1, 0}, RGBQUAD{6, 5, 4, 0}, RGBQUAD{9, 8, 7, 0}};
    l.colorsUsed = 3;
    const std::string small = (dir / "small.bmp").string();
    bmp_fixture::WriteFile(small, bmp_fixture::WriteBmp(l, bmp_fixture::PackRows(l, {0, 2})));

    HPALETTE pal = 0;
    const HBITMAP b = LoadBMPFromFile(small.c_str(), pal);
    ASSERT_TRUE(b);
    ASSERT_TRUE(pal);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 256u);
    ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
    // RGBQUAD{3, 2, 1, 0} is blue 3, green 2, red 1.
    EXPECT_EQ(e[0].peRed, 1);
    EXPECT_EQ(e[0].peBlue, 3);
    EXPECT_EQ(e[2].peRed, 7);
    EXPECT_EQ(e[2].peGreen, 8);
    for (int i = 3; i < 256; ++i)
        EXPECT_EQ(e[i].peRed | e[i].peGreen | e[i].peBlue | e[i].peFlags, 0) << i;
    BITMAP bm{};
    GetObjectA(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 4); // the file's own depth
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteObject(pal));

    // A 24-bit file has no colour table, so the palette must match the screen DC's halftone
    // palette entry by entry.
    const std::string rgb = (dir / "rgb.bmp").string();
    bmp_fixture::WriteRgb24(rgb, 2, 2, {1, 2, 3, 4});
    HPALETTE halftone = 0;
    const HBITMAP c = LoadBMPFromFile(rgb.c_str(), halftone);
    ASSERT_TRUE(c);
    PALETTEENTRY screen[256];
    const HDC dc = GetDC(0);
    const HPALETTE reference = CreateHalftonePalette(dc);
    ReleaseDC(0, dc);
    ASSERT_EQ(GetPaletteEntries(halftone, 0, 256, e), 256u);
    ASSERT_EQ(GetPaletteEntries(reference, 0, 256, screen), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(e[i].peRed, screen[i].peRed) << i;
        EXPECT_EQ(e[i].peGreen, screen[i].peGreen) << i;
        EXPECT_EQ(e[i].peBlue, screen[i].peBlue) << i;
    }
    DeleteObject(c);
    DeleteObject(halftone);
    DeleteObject(reference);
}

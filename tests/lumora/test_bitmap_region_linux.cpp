// Bitmap-to-region where only Linux goes: our platform layer's own object counts show that
// nothing is left behind, and ImageMagick, a Linux program, writes pictures to compare with.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../platform/src/gdi_internal.h"
#include "bitmap_region_fixture.h"

using namespace region_test;

// The bad file holds only its two signature bytes plus two more, and the missing one is never
// written. Neither may change the live GDI object or global block counts.
TEST(BitmapToRegion, FailuresLeaveNothingBehind) {
    bmp_fixture::ScratchDir dir;
    const std::string good = (dir / "good.bmp").string();
    bmp_fixture::WriteRgb24(good, 3, 2, {0, MAGENTA, 0, 0, 0, MAGENTA});
    const std::string bad = (dir / "bad.bmp").string();
    bmp_fixture::WriteFile(bad, {'B', 'M', 0, 0});
    const std::string missing = (dir / "missing.bmp").string();

    const size_t objects = gdi::LiveGdiObjects(), blocks = gdi::LiveGlobalBlocks();
    for (const std::string& f : {bad, missing}) {
        SCOPED_TRACE(f);
        // A sentinel value that shows LoadBMPFromFile leaves the palette argument untouched when
        // it fails.
        HPALETTE pal = 12345;
        EXPECT_EQ(LoadBMPFromFile(f.c_str(), pal), 0u);
        EXPECT_EQ(pal, 12345u); // not written
        EXPECT_EQ(BitmapToRegion(f.c_str(), MAGENTA_REF, 1), 0u);
        // The trace is reset even when loading fails, so Rects is 0 and not the previous call's
        // count.
        EXPECT_EQ(BitmapToRegionTrace.Rects, 0);
        EXPECT_EQ(gdi::LiveGdiObjects(), objects);
        EXPECT_EQ(gdi::LiveGlobalBlocks(), blocks);
    }
    // A success leaves exactly its region: bitmap, palette, section, DCs and buffer are gone.
    const HRGN rgn = BitmapToRegion(good.c_str(), MAGENTA_REF, 1);
    ASSERT_NE(rgn, 0u);
    // The one extra object is the returned region. The rectangle buffer's global block has been
    // freed, so the block count is back where it started.
    EXPECT_EQ(gdi::LiveGdiObjects(), objects + 1);
    EXPECT_EQ(gdi::LiveGlobalBlocks(), blocks);
    DeleteObject(rgn);
    EXPECT_EQ(gdi::LiveGdiObjects(), objects);
}

// The opaque mask is built from ImageMagick's own reading of each file. The region must match it
// for every BMP depth and for RLE8 compression.
TEST(BitmapToRegion, ImageMagickFilesGiveTheMaskOfTheirOwnPixels) {
    if (!bmp_fixture::HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    bmp_fixture::ScratchDir dir;
    // Magenta ground with shapes, a near-magenta patch inside the tolerance, one just
    // outside it, and noise.
    const auto src = dir / "src.png";
    ASSERT_TRUE(bmp_fixture::Convert(
        "-size 61x47 -seed 5 plasma:fractal -fill magenta -draw 'rectangle 0,0 60,12' "
        "-draw 'circle 30,30 30,38' -fill '#FF01FF' -draw 'rectangle 5,15 14,24' "
        "-fill '#FE00FF' -draw 'rectangle 45,15 54,24' '" +
        src.string() + "'"));
    struct Case {
        const char* name;
        std::string options;
        COLORREF trans;
    };
    const Case cases[] = {
        {"1-bit", "-threshold 40% -monochrome -compress None BMP3:", RGB(0, 0, 0)},
        {"4-bit", "-colors 14 -type palette -compress None BMP3:", MAGENTA_REF},
        {"8-bit", "-colors 230 -type palette -compress None BMP3:", MAGENTA_REF},
        {"RLE8", "-colors 230 -type palette -compress RLE BMP3:", MAGENTA_REF},
        {"24-bit", "-type truecolor BMP3:", MAGENTA_REF},
        {"32-bit", "-type truecolormatte BMP:", MAGENTA_REF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".bmp");
        // There is no space before the path, so the format prefix such as BMP3: stays attached to
        // the quoted file name.
        ASSERT_TRUE(bmp_fixture::Convert("'" + src.string() + "' " + c.options + "'" +
                                         file.string() + "'"));
        const std::vector<uint8_t> rgb = bmp_fixture::ImageMagickRgb(file);
        ASSERT_EQ(rgb.size(), 61u * 47u * 3u);
        // A COLORREF keeps red in its low byte, then green, then blue.
        const uint8_t lr = c.trans & 0xFF, lg = (c.trans >> 8) & 0xFF, lb = (c.trans >> 16) & 0xFF;
        std::vector<bool> opaque;
        size_t transparent = 0;
        for (size_t i = 0; i < rgb.size(); i += 3) {
            // The same upward range with tolerance 1, each channel in [c, min(255, c + 1)]. The
            // #FF01FF patch is transparent and the #FE00FF patch is not.
            const bool t = rgb[i] >= lr && rgb[i] <= std::min(255, lr + 1) && rgb[i + 1] >= lg &&
                           rgb[i + 1] <= std::min(255, lg + 1) && rgb[i + 2] >= lb &&
                           rgb[i + 2] <= std::min(255, lb + 1);
            opaque.push_back(!t);
            transparent += t;
        }
        // The picture really mixes both kinds of pixel.
        ASSERT_GT(transparent, 200u);
        ASSERT_LT(transparent, opaque.size() - 200);
        const HRGN rgn = BitmapToRegion(file.string().c_str(), c.trans, 1);
        ASSERT_NE(rgn, 0u);
        ExpectCovers(rgn, 61, 47, opaque);
        DeleteObject(rgn);
    }
}

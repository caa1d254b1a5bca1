// Palettes (logical and halftone, selection into DCs) and movable global memory.
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "lumora/platform/win32.h"
#include "under_wine.h"

using namespace platform;

TEST(GdiPalettes, LogicalPaletteKeepsItsEntries) {
    std::vector<uint8_t> buffer(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    for (int i = 0; i < 3; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(10 * i), 7, 0};
    const HPALETTE pal = CreatePalette(lp);
    ASSERT_TRUE(pal);
    WORD count = 0;
    EXPECT_EQ(GetObjectA(pal, sizeof count, &count), 2);
    EXPECT_EQ(count, 3);
    PALETTEENTRY out[4] = {};
    EXPECT_EQ(GetPaletteEntries(pal, 1, 4, out), 2u);
    EXPECT_EQ(out[0].peGreen, 10);
    EXPECT_EQ(out[1].peGreen, 20);
    EXPECT_EQ(GetPaletteEntries(pal, 3, 1, out), 0u);

    // No entries, or a version other than 0x300: the documentation asks for neither without
    // saying what such a call gives.
    lp->palNumEntries = 0;
    UNLESS_WINE("Wine makes a palette of no entries") EXPECT_FALSE(CreatePalette(lp));
    lp->palNumEntries = 3;
    lp->palVersion = 0x100;
    UNLESS_WINE("Wine makes a palette of any version") EXPECT_FALSE(CreatePalette(lp));
    EXPECT_FALSE(CreatePalette(nullptr));
}

TEST(GdiPalettes, HalftonePaletteHasTheStaticColoursAndTheCube) {
    const HDC dc = CreateCompatibleDC(0);
    const HPALETTE pal = CreateHalftonePalette(dc);
    ASSERT_TRUE(pal);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
    auto rgb = [](const PALETTEENTRY& p) { return std::make_tuple(p.peRed, p.peGreen, p.peBlue); };
    // Black first, white last, the reserved colours at both ends.
    EXPECT_EQ(rgb(e[0]), std::make_tuple(0, 0, 0));
    EXPECT_EQ(rgb(e[7]), std::make_tuple(192, 192, 192));
    EXPECT_EQ(rgb(e[249]), std::make_tuple(255, 0, 0));
    EXPECT_EQ(rgb(e[255]), std::make_tuple(255, 255, 255));
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& p : e)
        colours.insert(rgb(p));
    // Between the reserved colours, the 6 x 6 x 6 cube.
    UNLESS_WINE("Wine's halftone palette holds another set of colours") {
        for (int r = 0; r <= 255; r += 51)
            for (int g = 0; g <= 255; g += 51)
                for (int b = 0; b <= 255; b += 51)
                    EXPECT_TRUE(colours.count({r, g, b})) << r << "," << g << "," << b;
    }

    // Selecting gives back the default palette; realising maps what the palette holds.
    const HPALETTE previous = SelectPalette(dc, pal, FALSE);
    EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
    // How many entries reach the system palette depends on the display; a memory DC on a
    // true-colour screen may map none.
    EXPECT_NE(RealizePalette(dc), GDI_ERROR);
    EXPECT_EQ(SelectPalette(dc, previous, FALSE), pal);
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_FALSE(SelectPalette(dc, pal, FALSE));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GlobalMemory, GrowingKeepsTheContents) {
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1632);
    ASSERT_TRUE(h);
    EXPECT_EQ(GlobalSize(h), 1632u);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (size_t i = 0; i < 1632; ++i)
        p[i] = static_cast<uint8_t>(i * 7);
    EXPECT_FALSE(GlobalUnlock(h));

    // Growth is zeroed when asked for; otherwise its contents are not promised.
    ASSERT_EQ(GlobalReAlloc(h, 3232, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 3232u);
    p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (size_t i = 0; i < 1632; ++i)
        ASSERT_EQ(p[i], static_cast<uint8_t>(i * 7)) << i;
    for (size_t i = 1632; i < 3232; ++i)
        ASSERT_EQ(p[i], 0) << i;

    // Shrinking keeps the front; growing again with zeros shows zeros, not the old tail.
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), h);
    p = static_cast<uint8_t*>(GlobalLock(h));
    p[9] = 99;
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    p = static_cast<uint8_t*>(GlobalLock(h));
    EXPECT_EQ(p[9], 99);
    EXPECT_EQ(p[10], 0);
    EXPECT_EQ(p[11], 0);
    GlobalUnlock(h);
    EXPECT_FALSE(GlobalFree(h));
}

TEST(GlobalMemory, LocksCountAndStaleHandlesFail) {
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
    void* first = GlobalLock(h);
    EXPECT_EQ(GlobalLock(h), first);
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    EXPECT_FALSE(GlobalUnlock(h)); // now unlocked
    EXPECT_FALSE(GlobalUnlock(h)); // was not locked

    // A locked block may only move when the caller says it may.
    ASSERT_NE(GlobalLock(h), nullptr);
    EXPECT_FALSE(GlobalReAlloc(h, 1 << 20, 0));
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
    GlobalUnlock(h);

    EXPECT_FALSE(GlobalFree(h));
    EXPECT_EQ(GlobalFree(h), h); // the handle back: it named nothing
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_FALSE(GlobalReAlloc(h, 8, GMEM_MOVEABLE));
    EXPECT_EQ(GlobalLock(0), nullptr);
    // Absurd sizes fail like exhausted memory, with the block left as it was. Half the
    // address space is absurd with 32-bit pointers (WebAssembly) as with 64-bit ones.
    constexpr size_t Absurd = SIZE_MAX / 2 + 1;
    EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, Absurd));
    const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_FALSE(GlobalReAlloc(g, Absurd, GMEM_MOVEABLE));
    EXPECT_EQ(GlobalSize(g), 4u);
    GlobalFree(g);
}

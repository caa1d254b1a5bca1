// LoadImageA of BMP files: every depth and encoding gives the pixels ImageMagick reads from
// the same file, keeps its depth and colour table, and every bad file gives 0.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumora/platform/win32.h"
#include "bmp_fixture.h"
#include "under_wine.h"

using namespace platform;
using bmp_fixture::Layout;

namespace {

// The picture is read from a path and kept as a DIB section at the file's own depth. Without
// LR_CREATEDIBSECTION it takes the screen format instead, as the test near the end shows.
constexpr UINT kFromFile = LR_LOADFROMFILE | LR_CREATEDIBSECTION;

HBITMAP Load(const std::filesystem::path& path, UINT flags = kFromFile) {
    // The width and height of 0 ask for the picture's own size; the HANDLE result is cast since
    // only bitmaps are requested here.
    return static_cast<HBITMAP>(LoadImageA(0, path.string().c_str(), IMAGE_BITMAP, 0, 0, flags));
}

// The picture as 8-bit red, green, blue, top row first, through a BitBlt into a 32-bit section.
std::vector<uint8_t> Rgb(HBITMAP bitmap) {
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    BITMAPINFO info{};
    // A negative height makes the destination top-down, so word i is pixel i counted from the
    // top-left.
    info.bmiHeader = BITMAPINFOHEADER{40, bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP dest = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
    const HDC src = CreateCompatibleDC(0), dst = CreateCompatibleDC(0);
    // BitBlt converts the loaded picture from whatever depth it has into the 32-bit words read
    // below.
    const HGDIOBJ oldSrc = SelectObject(src, bitmap), oldDst = SelectObject(dst, dest);
    EXPECT_TRUE(BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY));
    std::vector<uint8_t> out;
    const auto* words = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < bm.bmWidth * bm.bmHeight; ++i) {
        // Each word is 0x00RRGGBB, so shifts of 16, 8 and 0 give red, green and blue.
        out.push_back(static_cast<uint8_t>(words[i] >> 16));
        out.push_back(static_cast<uint8_t>(words[i] >> 8));
        out.push_back(static_cast<uint8_t>(words[i]));
    }
    // The loaded bitmap is put back out of the DC and left to the caller. Only the temporary DCs
    // and the 32-bit section are deleted.
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    DeleteDC(src);
    DeleteDC(dst);
    DeleteObject(dest);
    return out;
}

int ColourTableSize(HBITMAP bitmap) {
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    RGBQUAD table[256];
    // At most 256 entries are asked for. The count is the table's real size, 0 for a picture
    // without one.
    const int n = static_cast<int>(GetDIBColorTable(dc, 0, 256, table));
    SelectObject(dc, old);
    DeleteDC(dc);
    return n;
}

// Reads `bytes` bytes at offset `at` of the file's first 64 bytes as a little-endian number on a
// little-endian host. v starts at 0, so a 2-byte read leaves the upper half zero. Offsets 28, 30
// and 46 are the header's bits per pixel, compression and colours used.
uint32_t HeaderField(const std::filesystem::path& path, size_t at, size_t bytes) {
    std::ifstream f(path, std::ios::binary);
    // The vector starts zeroed, so a file shorter than 64 bytes reads as zeros past its end.
    std::vector<char> head(64);
    f.read(head.data(), 64);
    uint32_t v = 0;
    std::memcpy(&v, head.data() + at, bytes);
    return v;
}

RGBQUAD Quad(uint8_t r, uint8_t g, uint8_t b) {
    return RGBQUAD{b, g, r, 0};
}

// Red, green, blue bytes of the listed colour of each pixel.
std::vector<uint8_t> ThroughTable(const std::vector<RGBQUAD>& table,
                                  const std::vector<uint32_t>& idx) {
    std::vector<uint8_t> out;
    for (uint32_t i : idx) {
        // An index past the table gives black, as the loader is expected to do for such pixels.
        const RGBQUAD q = i < table.size() ? table[i] : RGBQUAD{0, 0, 0, 0};
        out.insert(out.end(), {q.rgbRed, q.rgbGreen, q.rgbBlue});
    }
    return out;
}

std::vector<RGBQUAD> FourColours() {
    // Index 0 is black, then red, green and blue.
    return {Quad(0, 0, 0), Quad(255, 0, 0), Quad(0, 255, 0), Quad(0, 0, 255)};
}

} // namespace

TEST(GdiBmpFiles, ImageMagickFilesReadAsImageMagickReadsThem) {
#if defined(_WIN32)
    // The skip holds on every Windows build, whether or not ImageMagick is installed.
    GTEST_SKIP() << "ImageMagick runs on the build machine, out of a Windows program's reach";
#endif
    if (!bmp_fixture::HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    bmp_fixture::ScratchDir dir;
    const auto src = dir / "src.png";
    // The fixed seed gives the same 37×23 picture on each run. The odd width pads rows at every
    // depth but 32 bits: 1-bit rows take 5 bytes padded to 8, 8-bit rows 37 padded to 40.
    ASSERT_TRUE(bmp_fixture::Convert("-size 37x23 -seed 3 plasma:fractal '" + src.string() + "'"));
    struct Case {
        const char* name;
        std::string options;
        int bits;
        uint32_t compression;
    };
    // The 16- and 32-bit files are expected to carry bit fields, so these cases also read masks
    // from a file.
    const Case cases[] = {
        {"1-bit", "-threshold 40% -monochrome -compress None BMP3:", 1, BI_RGB},
        {"4-bit", "-colors 12 -type palette -compress None BMP3:", 4, BI_RGB},
        {"8-bit", "-colors 200 -type palette -compress None BMP3:", 8, BI_RGB},
        {"RLE8", "-colors 200 -type palette -compress RLE BMP3:", 8, BI_RLE8},
        {"16-bit 5-6-5", "-type truecolor -define bmp:subtype=RGB565 BMP:", 16, BI_BITFIELDS},
        {"24-bit", "-type truecolor BMP3:", 24, BI_RGB},
        {"32-bit", "-type truecolormatte BMP:", 32, BI_BITFIELDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".bmp");
        // The paths are quoted because the whole command goes to Convert as one string.
        ASSERT_TRUE(bmp_fixture::Convert("'" + src.string() + "' " + c.options + "'" +
                                         file.string() + "'"));
        // The file really is what the case is about.
        ASSERT_EQ(HeaderField(file, 28, 2), static_cast<uint32_t>(c.bits));
        // Offset 30 is the compression field.
        ASSERT_EQ(HeaderField(file, 30, 4), c.compression);

        const HBITMAP b = Load(file);
        ASSERT_TRUE(b);
        BITMAP bm{};
        ASSERT_EQ(GetObjectA(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
        EXPECT_EQ(bm.bmWidth, 37);
        EXPECT_EQ(bm.bmHeight, 23);
        EXPECT_EQ(bm.bmBitsPixel, c.bits); // the file's own depth
        EXPECT_NE(bm.bmBits, nullptr);     // a DIB section
        if (c.bits <= 8) {
            // Zero colours used means a full table, so a 1-bit file with 0 must load with 2
            // entries; otherwise the count must match the file's.
            const uint32_t used = HeaderField(file, 46, 4);
            EXPECT_EQ(ColourTableSize(b), static_cast<int>(used ? used : 1u << c.bits));
        }
        const std::vector<uint8_t> want = bmp_fixture::ImageMagickRgb(file);
        // 37 × 23 × 3 = 2553 bytes of red, green and blue.
        ASSERT_EQ(want.size(), 37u * 23u * 3u);
        // Any differing channel of any pixel fails the case.
        EXPECT_EQ(Rgb(b), want);
        EXPECT_TRUE(DeleteObject(b));
    }
}

TEST(GdiBmpFiles, HandBuiltEncodingsDecode) {
    bmp_fixture::ScratchDir dir;
    struct Case {
        const char* name;
        Layout layout;
        std::vector<uint8_t> data;   // pixel bytes as stored
        std::vector<uint8_t> expect; // red, green, blue, top row first
    };
    std::vector<Case> cases;
    {
        Layout l;
        // Five pixels at 4 bits, so each absolute run packs two indices per byte.
        l.width = 5, l.height = 3, l.bitsPerPixel = 4, l.compression = BI_RLE4;
        l.colors = FourColours();
        l.colorsUsed = 4;
        // Bottom row: a run of 5 alternating 1, 2; middle row: absolute 3, 0, 1; then a
        // delta of (1, 1) to x = 4 of the top row, a run of 1 of index 3, end of picture.
        // Skipped pixels are index 0.
        const std::vector<uint8_t> data = {5, 0x12, 0, 0, 0, 3,    0x30, 0x10,
                                           0, 2,    1, 1, 1, 0x33, 0,    1};
        // Expected rows from the top: 0 0 0 0 3, then 3 0 1 0 0 (the delta skipped its last two
        // pixels), then 1 2 1 2 1.
        cases.push_back({"RLE4 with delta", l, data,
                         ThroughTable(l.colors, {0, 0, 0, 0, 3, 3, 0, 1, 0, 0, 1, 2, 1, 2, 1})});
    }
    {
        Layout l;
        l.width = 4, l.height = 2, l.bitsPerPixel = 8, l.compression = BI_RLE8;
        l.colors = FourColours();
        l.colorsUsed = 4;
        // Bottom: absolute 3 pixels (padded to even), then a run of 1; top: run of 4.
        const std::vector<uint8_t> data = {0, 3, 2, 1, 3, 0, 1, 2, 0, 0, 4, 1, 0, 1};
        // The bottom row is 2, 1, 3 from the absolute run, then 2 from the run of 1. Listed from
        // the top, that gives 1 1 1 1 then 2 1 3 2.
        cases.push_back(
            {"RLE8 absolute and runs", l, data, ThroughTable(l.colors, {1, 1, 1, 1, 2, 1, 3, 2})});
    }
    // Three indices fit in one byte at 1 and 4 bits and take three at 8 bits, with each row padded
    // to 4 bytes.
    for (const int bits : {1, 4, 8}) {
        Layout l;
        l.width = 3, l.height = 2, l.bitsPerPixel = bits, l.topDown = true;
        l.colors = {Quad(9, 8, 7), Quad(1, 2, 3)};
        l.colorsUsed = 2;
        const std::vector<uint32_t> idx = {1, 0, 1, 0, 0, 1};
        cases.push_back({bits == 1   ? "top-down 1-bit"
                         : bits == 4 ? "top-down 4-bit"
                                     : "top-down 8-bit",
                         l, bmp_fixture::PackRows(l, idx), ThroughTable(l.colors, idx)});
    }
    {
        Layout l;
        l.width = 2, l.height = 2, l.bitsPerPixel = 24, l.topDown = true;
        // Given top row first and stored top-down, the values read back unchanged as red, green
        // and blue bytes.
        cases.push_back({"top-down 24-bit",
                         l,
                         bmp_fixture::PackRows(l, {0x102030, 0x405060, 0x708090, 0xA0B0C0}),
                         {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0}});
    }
    {
        Layout l;
        // With os2 set WriteBmp uses the OS/2 header form for the file. Entry i is pure red i, so
        // indices 7 and 200 read as red 7 and 200.
        l.width = 2, l.height = 1, l.bitsPerPixel = 8, l.os2 = true;
        for (int i = 0; i < 256; ++i)
            l.colors.push_back(Quad(static_cast<uint8_t>(i), 0, 0));
        cases.push_back(
            {"OS/2 header", l, bmp_fixture::PackRows(l, {7, 200}), {7, 0, 0, 200, 0, 0}});
    }
    {
        Layout l;
        // No compression at 16 bits means 5-5-5, so each full field widens to 255.
        l.width = 3, l.height = 1, l.bitsPerPixel = 16;
        cases.push_back({"16-bit 5-5-5",
                         l,
                         bmp_fixture::PackRows(l, {0x7C00, 0x03E0, 0x001F}),
                         {255, 0, 0, 0, 255, 0, 0, 0, 255}});
    }
    {
        Layout l;
        l.width = 2, l.height = 1, l.bitsPerPixel = 32, l.compression = BI_BITFIELDS;
        // The masks swap red and blue. 0x00030201 reads as red 1, green 2, blue 3. 0xFF0000FF
        // reads as pure red, its top byte belonging to no mask.
        l.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
        cases.push_back({"32-bit bit fields after the header",
                         l,
                         bmp_fixture::PackRows(l, {0x00030201, 0xFF0000FF}),
                         {1, 2, 3, 255, 0, 0}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so only the current case's bytes are loaded.
        const auto file = dir / "f.bmp";
        bmp_fixture::WriteFile(file, bmp_fixture::WriteBmp(c.layout, c.data));
        const HBITMAP b = Load(file);
        ASSERT_TRUE(b);
        BITMAP bm{};
        GetObjectA(b, sizeof bm, &bm);
        EXPECT_EQ(bm.bmBitsPixel, c.layout.bitsPerPixel);
        // A paletted picture must keep exactly the table entries the file lists.
        if (c.layout.bitsPerPixel <= 8) {
            UNLESS_WINE("Wine's colour table always has 2^bits entries")
            EXPECT_EQ(ColourTableSize(b), static_cast<int>(c.layout.colors.size()));
        }
        if (c.layout.topDown) {
            UNLESS_WINE("Wine 8 loads a top-down picture without its pixels")
            EXPECT_EQ(Rgb(b), c.expect);
        } else {
            EXPECT_EQ(Rgb(b), c.expect);
        }
        DeleteObject(b);
    }
}

// The file lists two colours, so indices 2 and 255 have no entry.
TEST(GdiBmpFiles, IndicesPastAShortColourTableReadAsBlack) {
    bmp_fixture::ScratchDir dir;
    Layout l;
    l.width = 3, l.height = 1, l.bitsPerPixel = 8;
    l.colors = {Quad(10, 20, 30), Quad(40, 50, 60)};
    l.colorsUsed = 2;
    const std::vector<uint8_t> want = {40, 50, 60, 0, 0, 0, 0, 0, 0};
    bmp_fixture::WriteFile(dir / "raw.bmp",
                           bmp_fixture::WriteBmp(l, bmp_fixture::PackRows(l, {1, 2, 255})));
    l.compression = BI_RLE8;
    // Three runs of one pixel each (indices 1, 2, 255), then end of picture: the same picture as
    // the raw file.
    bmp_fixture::WriteFile(dir / "rle.bmp", bmp_fixture::WriteBmp(l, {1, 1, 1, 2, 1, 255, 0, 1}));
    for (const char* name : {"raw.bmp", "rle.bmp"}) {
        SCOPED_TRACE(name);
        const HBITMAP b = Load(dir / name);
        ASSERT_TRUE(b);
        EXPECT_EQ(Rgb(b), want);
        DeleteObject(b);
    }
}

TEST(GdiBmpFiles, BigPicturesReadLikeSmallOnes) {
    // Megabytes of rows, at every depth whose rows can stay where the file has them, and at
    // 32 bits behind the 14-byte file header, which puts them off their alignment.
    bmp_fixture::ScratchDir dir;
    for (const int bits : {8, 24, 32}) {
        SCOPED_TRACE(bits);
        Layout l;
        // 1030 pixels pad 8-bit rows to 1032 bytes and 24-bit rows to 3092. 32-bit rows are 4120
        // bytes with no padding.
        l.width = 1030, l.height = 1100, l.bitsPerPixel = bits;
        for (int i = 0; i < 256; ++i)
            l.colors.push_back(Quad(static_cast<uint8_t>(i), 7, 9));
        std::vector<uint32_t> px(size_t(l.width) * l.height);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = bits == 8 ? static_cast<uint32_t>(i * 7 % 251)
                              : static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        bmp_fixture::WriteFile(dir / "big.bmp",
                               bmp_fixture::WriteBmp(l, bmp_fixture::PackRows(l, px)));
        const HBITMAP b = Load(dir / "big.bmp");
        ASSERT_TRUE(b);
        const std::vector<uint8_t> got = Rgb(b);
        ASSERT_EQ(got.size(), px.size() * 3);
        // Over a million pixels are counted rather than checked one by one, so a failure prints
        // one line.
        size_t wrong = 0;
        for (size_t i = 0; i < px.size(); ++i) {
            const uint32_t want = bits == 8 ? (px[i] << 16) | 0x0709 : px[i];
            const uint32_t have =
                (uint32_t{got[3 * i]} << 16) | (uint32_t{got[3 * i + 1]} << 8) | got[3 * i + 2];
            wrong += have != want;
        }
        EXPECT_EQ(wrong, 0u);
        DeleteObject(b);
    }
}

TEST(GdiBmpFiles, WithoutASectionThePictureTakesTheScreenFormat) {
    bmp_fixture::ScratchDir dir;
    Layout l;
    l.width = 2, l.height = 1, l.bitsPerPixel = 4;
    l.colors = FourColours();
    l.colorsUsed = 4;
    bmp_fixture::WriteFile(dir / "p.bmp",
                           bmp_fixture::WriteBmp(l, bmp_fixture::PackRows(l, {3, 1})));
    // Without LR_CREATEDIBSECTION the 4-bit picture becomes a 32-bit bitmap with no pixel pointer.
    // Its pixels 3 and 1 still read as blue, then red.
    const HBITMAP b = Load(dir / "p.bmp", LR_LOADFROMFILE);
    ASSERT_TRUE(b);
    BITMAP bm{};
    GetObjectA(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmBits, nullptr);
    EXPECT_EQ(Rgb(b), (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
}

TEST(GdiBmpFiles, BadFilesAndRequestsGiveZero) {
    bmp_fixture::ScratchDir dir;
    Layout good;
    good.width = 4, good.height = 2, good.bitsPerPixel = 8;
    good.colors = FourColours();
    good.colorsUsed = 4;
    const std::vector<uint8_t> goodData = bmp_fixture::PackRows(good, {0, 1, 2, 3, 3, 2, 1, 0});
    const std::vector<uint8_t> valid = bmp_fixture::WriteBmp(good, goodData);
    bmp_fixture::WriteFile(dir / "good.bmp", valid);
    // The unchanged file loads, so each bad case below fails only because of its change.
    ASSERT_TRUE(Load(dir / "good.bmp"));

    // Copies the good file and overwrites the given bytes at offset `at`. The offsets are header
    // fields: 10 data offset, 14 header size, 18 width, 22 height, 26 planes, 28 bits, 46 colours
    // used.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> f = valid;
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
        return f;
    };
    auto with = [&](Layout l, const std::vector<uint8_t>& data) {
        return bmp_fixture::WriteBmp(l, data);
    };
    Layout rleTopDown = good;
    rleTopDown.compression = BI_RLE8, rleTopDown.topDown = true;
    Layout rle4At8 = good;
    rle4At8.compression = BI_RLE4;
    Layout badMasks;
    // Red and green share one mask.
    badMasks.width = 1, badMasks.bitsPerPixel = 32, badMasks.compression = BI_BITFIELDS;
    badMasks.masks = {0xFF0000, 0xFF0000, 0xFF};
    Layout jpeg = good;
    jpeg.compression = 4; // BI_JPEG

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // 30000 is 0x7530 in each dimension, far more pixels than the file holds. Colours used of 256
    // asks for a 1024-byte table from a file that has 4 entries.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"magic only", {'B', 'M'}},
        {"wrong magic", patched(0, {'M', 'B'})},
        {"64-byte OS/2 2 header", patched(14, {64})},
        {"zero planes", patched(26, {0})},
        {"2 bits per pixel", patched(28, {2})},
        {"zero width", patched(18, {0, 0, 0, 0})},
        {"zero height", patched(22, {0, 0, 0, 0})},
        {"30000 x 30000 in a few bytes", patched(18, {0x30, 0x75, 0, 0, 0x30, 0x75, 0, 0})},
        {"pixel data cut short", std::vector<uint8_t>(valid.begin(), valid.end() - 1)},
        {"data offset past the end", patched(10, {0xFF, 0xFF, 0, 0})},
        {"colour table past the end", patched(46, {0, 1, 0, 0})},
        {"run-length top-down", with(rleTopDown, {4, 1, 0, 1})},
        {"RLE4 at 8 bits", with(rle4At8, {4, 1, 0, 1})},
        {"overlapping masks", with(badMasks, {0, 0, 0, 0})},
        {"JPEG payload", with(jpeg, goodData)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files whose data ends before what their header promises: Wine reads past their
        // end (and crashes) or takes them, where ours refuses them.
        const std::string name = c.name;
        // Cases whose header promises more data than the file has are passed over under Wine.
        if ((name == "30000 x 30000 in a few bytes" || name == "pixel data cut short" ||
             name == "data offset past the end" || name == "colour table past the end") &&
            test_support::SkippedUnderWine("Wine reads past the end of a short file"))
            continue;
        // Encodings the format rules out (a compressed top-down picture, RLE4 at 8 bits,
        // overlapping masks, a JPEG where a bitmap is asked for): Wine takes them.
        if ((name == "run-length top-down" || name == "RLE4 at 8 bits" ||
             name == "overlapping masks" || name == "JPEG payload") &&
            test_support::SkippedUnderWine("Wine takes encodings the format rules out"))
            continue;
        bmp_fixture::WriteFile(dir / "bad.bmp", c.bytes);
        // Each bad file must give a null handle.
        EXPECT_FALSE(Load(dir / "bad.bmp"));
    }

    EXPECT_FALSE(Load(dir / "missing.bmp"));
    EXPECT_FALSE(Load(dir.Path())); // a directory
    const std::string good_name = (dir / "good.bmp").string();
    EXPECT_FALSE(LoadImageA(0, good_name.c_str(), IMAGE_ICON, 0, 0, kFromFile));
    // Without LR_LOADFROMFILE the name is taken as a resource name, not a path, and the call gives
    // 0.
    EXPECT_FALSE(LoadImageA(0, good_name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    EXPECT_FALSE(LoadImageA(0, nullptr, IMAGE_BITMAP, 0, 0, kFromFile));
    UNLESS_WINE("Wine reads a resource id given as a file name as text, and crashes")
    EXPECT_FALSE(LoadImageA(0, MAKEINTRESOURCEA(100), IMAGE_BITMAP, 0, 0, kFromFile));
    UNLESS_WINE("Wine stretches the picture to a size asked for; ours gives only its own")
    EXPECT_FALSE(LoadImageA(0, good_name.c_str(), IMAGE_BITMAP, 8, 8, kFromFile));
    // A size equal to the picture's own 4×2 is accepted, unlike the 8×8 above.
    EXPECT_TRUE(LoadImageA(0, good_name.c_str(), IMAGE_BITMAP, 4, 2, kFromFile));
}

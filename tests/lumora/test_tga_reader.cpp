// The TGA reader on byte-exact files: decoding of both image types and every refusal with
// its message.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lumora/platform/win_types.h"
#include "tga_reader_fixture.h"

using namespace tga_test;
using namespace platform;

namespace {

// One decoding case: the file's bytes, the width, height, bits per pixel and GL format the reader
// must report, and the pixels it must return in RGB(A) order.
struct DecodeCase {
    const char* name;
    Bytes file;
    uint32_t width, height, bpp, typ;
    Bytes pixels;
};

TEST_F(TgaReader, DecodesRawAndRunLengthFiles) {
    // Each stored pixel is blue, green, red (then alpha) and comes back as red, green, blue (then
    // alpha). A packet header with bit 0x80 set is a run of (header & 0x7F) + 1 copies of one
    // pixel; otherwise it starts a raw packet of header + 1 pixels. So 0x81 gives 1, 2, 3, 4 twice
    // as 3, 2, 1, 4, and 0xFF is a run of 128, so two of them fill the 256-wide image.
    const DecodeCase cases[] = {
        {"1x1 raw 24-bit", Tga(2, 1, 1, 24, {0x10, 0x20, 0x30}), 1, 1, 24, GL_RGB,
         {0x30, 0x20, 0x10}},
        {"2x1 run 32-bit", Tga(10, 2, 1, 32, {0x81, 1, 2, 3, 4}), 2, 1, 32, GL_RGBA,
         {3, 2, 1, 4, 3, 2, 1, 4}},
        {"2x1 raw 32-bit keeps alpha in place", Tga(2, 2, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8}), 2, 1,
         32, GL_RGBA, {3, 2, 1, 4, 7, 6, 5, 8}},
        {"2x2 raw of 3 then run of 1",
         Tga(10, 2, 2, 24, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x80, 10, 11, 12}), 2, 2, 24, GL_RGB,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        // A run of 4 crosses from row 0 into row 1 of a 3-wide image, then a raw packet of
        // 2 finishes row 1.
        {"packets crossing rows",
         Tga(10, 3, 2, 24, {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}), 3, 2, 24, GL_RGB,
         {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {"raw packet crossing rows",
         Tga(10, 2, 2, 32, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x80, 13, 14, 15, 16}),
         2, 2, 32, GL_RGBA, {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}},
        // Bytes after the last packet (a footer here) are never taken as pixels.
        {"trailing bytes ignored",
         Concat(Tga(10, 1, 1, 24, {0x80, 1, 2, 3}), Bytes(26, 0xEE)), 1, 1, 24, GL_RGB,
         {3, 2, 1}},
        {"top-left origin keeps file row order",
         Tga(2, 1, 2, 24, {1, 2, 3, 4, 5, 6}, 0x20), 1, 2, 24, GL_RGB, {3, 2, 1, 6, 5, 4}},
        {"width bytes 00 01 mean 256", Tga(10, 256, 1, 24, {0xFF, 1, 2, 3, 0xFF, 1, 2, 3}), 256,
         1, 24, GL_RGB, [] {
             // 256 copies of the one run value, which reads 3, 2, 1 after the swap.
             Bytes p;
             for (int i = 0; i < 256; ++i) p.insert(p.end(), {3, 2, 1});
             return p;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(Write(c.file)));
        EXPECT_EQ(tex_.Width, c.width);
        EXPECT_EQ(tex_.Height, c.height);
        EXPECT_EQ(tex_.BPP, c.bpp);
        EXPECT_EQ(tex_.Typ, c.typ);
        EXPECT_EQ(pixels_, c.pixels);
        // ImageSize is width * height * bytes per pixel; the 256-wide case gives 256 * 1 * 3 =
        // 768.
        EXPECT_EQ(TGA.ImageSize, c.pixels.size());
        EXPECT_EQ(TGA.BytesPerPixel, c.bpp / 8);
        EXPECT_TRUE(test_support::RecordedMessageBoxes().empty());
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

// A type 10 file of random packets of every kind and length (1 to 128, short ones most
// often, as in photographs), crossing rows freely and spanning many read blocks; Expected is
// what the reader must give, PacketAt where each packet starts in the file.
struct RandomRleFile {
    Bytes File, Expected;
    std::vector<size_t> PacketAt;
};

RandomRleFile MakeRandomRleFile(uint16_t width, uint16_t height, uint8_t depth, uint32_t seed) {
    RandomRleFile r;
    r.File = Tga(10, width, height, depth, {});
    const size_t n = depth / 8;
    uint32_t state = seed;
    // A linear congruential generator; the shift drops its low 8 bits, which repeat with short
    // periods, and leaves 24 bits.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    // Appends one random pixel to stored in file order (n bytes of blue, green, red, alpha). It
    // appends the same pixel to Expected in the reader's red, green, blue order, with alpha last
    // only at depth 32.
    auto pixel = [&](Bytes& stored) {
        const uint32_t v = next();
        // Alpha needs a second draw because v holds only 24 bits, all used by the three colours.
        const uint8_t bgra[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(next())};
        stored.insert(stored.end(), bgra, bgra + n);
        r.Expected.insert(r.Expected.end(), {bgra[2], bgra[1], bgra[0]});
        if (n == 4) r.Expected.push_back(bgra[3]);
    };
    for (size_t left = size_t{width} * height; left > 0;) {
        // Of the 16 possible picks, 10 give 1 to 8 pixels, 5 give 1 to 128 and 1 gives exactly
        // 128.
        const uint32_t pick = next() % 16;
        size_t count = pick < 10 ? 1 + next() % 8 : pick < 15 ? 1 + next() % 128 : 128;
        // Clamping makes the last packet end exactly at the image's last pixel.
        count = std::min(count, left);
        left -= count;
        // The offset recorded is that of the packet's header byte.
        r.PacketAt.push_back(r.File.size());
        if (next() % 2) {
            // A count of 5 makes the header 0x84; the count never exceeds 128, so count - 1 fits
            // in the low 7 bits.
            r.File.push_back(uint8_t(0x80 | (count - 1)));
            pixel(r.File);
            // The run's value is the pixel just appended to Expected, repeated count - 1 more
            // times.
            const Bytes value(r.Expected.end() - std::ptrdiff_t(n), r.Expected.end());
            for (size_t i = 1; i < count; ++i)
                r.Expected.insert(r.Expected.end(), value.begin(), value.end());
        } else {
            // A raw header has bit 0x80 clear, and each of its count pixels is drawn separately.
            r.File.push_back(uint8_t(count - 1));
            for (size_t i = 0; i < count; ++i)
                pixel(r.File);
        }
    }
    return r;
}

// Large images go through the block-wise paths: every packet kind and length, both depths,
// odd sizes so that no block or row ends on a group of pixels.
TEST_F(TgaReader, DecodesLargeFilesExactly) {
    for (const uint8_t depth : {24, 32}) {
        // The cast prints the depth as a number rather than as a character.
        SCOPED_TRACE(int(depth));
        // Each image has 509 * 301 = 153209 pixels, with a different seed for each depth.
        const RandomRleFile rle = MakeRandomRleFile(509, 301, depth, 77u + depth);
        ASSERT_TRUE(Load(Write(rle.File)));
        EXPECT_TRUE(pixels_ == rle.Expected);

        // The same pixels uncompressed.
        Bytes stored;
        const size_t n = depth / 8;
        // Turns Expected back into stored order, so that a type 2 file holds the same picture
        // uncompressed.
        for (size_t i = 0; i < rle.Expected.size(); i += n) {
            stored.insert(stored.end(),
                          {rle.Expected[i + 2], rle.Expected[i + 1], rle.Expected[i]});
            if (n == 4) stored.push_back(rle.Expected[i + 3]);
        }
        ASSERT_TRUE(Load(Write(Tga(2, 509, 301, depth, stored))));
        // Both files must decode to the same bytes, so the raw path keeps file row order just as
        // the run-length one does.
        EXPECT_TRUE(pixels_ == rle.Expected);
        EXPECT_TRUE(test_support::RecordedMessageBoxes().empty());
    }
}

// A large file that goes wrong far from its start gives the same message as a small one.
TEST_F(TgaReader, RefusesLargeFilesThatGoWrongLate) {
    for (const uint8_t depth : {24, 32}) {
        SCOPED_TRACE(int(depth));
        const RandomRleFile rle = MakeRandomRleFile(509, 301, depth, 5u + depth);
        // The first run and the first raw packet of at least 2 pixels past the middle.
        const size_t n = depth / 8;
        size_t run = 0, raw = 0;
        // Only packets that start in the second half of the file count, and the final packet is
        // left out.
        for (size_t i = 0; i + 1 < rle.PacketAt.size(); ++i) {
            const size_t at = rle.PacketAt[i];
            if (at < rle.File.size() / 2) continue;
            // A header of 128 or more is a run. A header of 1 to 127 is a raw packet of 2 to 128
            // pixels, long enough to be cut inside its second pixel.
            if (rle.File[at] >= 128 && run == 0) run = at;
            if (rle.File[at] >= 1 && rle.File[at] < 128 && raw == 0) raw = at;
        }
        // Offset 0 cannot start a packet because the file header comes first, so 0 marks "not
        // found".
        ASSERT_NE(run, 0u);
        ASSERT_NE(raw, 0u);
        // One row fewer: the packet that crosses the new end goes past the image.
        Bytes tooMany = rle.File;
        // The height is little-endian at bytes 14 and 15: 300 is 0x012C, stored as 0x2C then 0x01.
        // The packets still describe 301 rows, 509 pixels more than the 509 * 300 the reader now
        // expects.
        tooMany[14] = 300 & 0xFF;
        tooMany[15] = 300 >> 8;
        // At run the file ends just before a packet header. At raw + 1 + n + 1 it keeps the
        // header, one whole pixel and one byte of the second. At run + 2 it keeps the header and
        // one byte of the run's n-byte value.
        const struct {
            const char* name;
            Bytes file;
            const char* text;
        } cases[] = {
            {"ends between packets",
             Bytes(rle.File.begin(), rle.File.begin() + std::ptrdiff_t(run)),
             "Could not read RLE header"},
            {"ends in a raw packet",
             Bytes(rle.File.begin(), rle.File.begin() + std::ptrdiff_t(raw + 1 + n + 1)),
             "Could not read image data"},
            {"ends in a run's value",
             Bytes(rle.File.begin(), rle.File.begin() + std::ptrdiff_t(run + 2)),
             "Could not read from file"},
            {"a packet past the image", tooMany, "Too many pixels read"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Cleared for each case, so that each refusal must show exactly one box.
            test_support::RecordedMessageBoxes().clear();
            EXPECT_FALSE(Load(Write(c.file)));
            ASSERT_EQ(test_support::RecordedMessageBoxes().size(), 1u);
            EXPECT_EQ(test_support::RecordedMessageBoxes()[0].text, c.text);
        }
    }
}

// After a load, the reader's globals keep the last file's headers. Byte 2 of TGAHeader.Header is
// the type, and TGA.Header holds the info bytes, whose first two are the width 256 in
// little-endian order.
TEST_F(TgaReader, KeepsTheLastFilesHeaderAndInfo) {
    ASSERT_TRUE(Load(Write(Tga(10, 256, 1, 24, {0xFF, 1, 2, 3, 0xFF, 1, 2, 3}))));
    EXPECT_EQ(TGAHeader.Header[2], 10);
    EXPECT_EQ(TGA.Header[0], 0x00);
    EXPECT_EQ(TGA.Header[1], 0x01);
    EXPECT_EQ(TGA.Width, 256u);
    EXPECT_EQ(TGA.Heigh, 1u);
    EXPECT_EQ(TGA.BPP, 24u);
}

// Only the unsupported-type cases set a caption other than the default.
struct RefusalCase {
    const char* name;
    Bytes file;
    ErrorCode code;
    const char* text;
    const char* caption = "ERROR";
};

// One box with the text and caption, which the program's callback saw first with its code.
void ExpectOneReport(ErrorCode code, const char* text, const char* caption) {
    // A fatal check in this helper returns only from the helper; the calling test goes on.
    const auto& boxes = test_support::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, caption);
    // The box has no owner window and only an OK button.
    EXPECT_EQ(boxes[0].owner, HWND{});
    EXPECT_EQ(boxes[0].type, UINT{MB_OK});
    const auto& reported = ReportedErrors();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].code, code);
    EXPECT_EQ(reported[0].text, text);
    EXPECT_EQ(reported[0].caption, caption);
    // boxesBefore is the number of boxes recorded when the callback ran, so 0 shows it ran before
    // the box.
    EXPECT_EQ(reported[0].boxesBefore, 0u) << "the callback came after the box";
}

TEST_F(TgaReader, RefusesBadFilesWithOneMessageAndNothingHeld) {
    // A type 2, 2 x 2, 24-bit header with no pixels, cut below to 12 and 17 bytes, short of the 18
    // the header needs.
    const Bytes header2 = Tga(2, 2, 2, 24, {});
    // 65535 * 65535 * 4, 65535 * 16385 * 4 = 4295163900 and 65535 * 21846 * 3 = 4295032830 all
    // exceed 4294967295. 65535 * 16384 * 4 = 4294901760 fits and fails only for its missing
    // pixels. The last packet cases give 5 pixels to a 2 x 2 image and 3 to a 2 x 1 one.
    const RefusalCase cases[] = {
        {"empty file", {}, ErrorCode::TextureHeaderNotRead, "Could not read file header"},
        {"11 bytes", Bytes(11, 0), ErrorCode::TextureHeaderNotRead, "Could not read file header"},
        {"image ID",
         [] {
             auto f = Tga(2, 1, 1, 24, {0, 0, 0});
             f[0] = 1;
             return f;
         }(),
         ErrorCode::TextureTypeNotSupported, "TGA file be type 2 or type 10", "Invalid Image"},
        {"colour map",
         [] {
             auto f = Tga(2, 1, 1, 24, {0, 0, 0});
             f[1] = 1;
             return f;
         }(),
         ErrorCode::TextureTypeNotSupported, "TGA file be type 2 or type 10", "Invalid Image"},
        {"non-zero origin",
         [] {
             auto f = Tga(10, 1, 1, 24, {0x80, 0, 0, 0});
             f[10] = 1;
             return f;
         }(),
         ErrorCode::TextureTypeNotSupported, "TGA file be type 2 or type 10", "Invalid Image"},
        {"grey image type 3", Tga(3, 1, 1, 8, {0}), ErrorCode::TextureTypeNotSupported,
         "TGA file be type 2 or type 10", "Invalid Image"},
        {"signature only, type 2", Bytes(header2.begin(), header2.begin() + 12),
         ErrorCode::TextureInfoNotRead, "Could not read info header"},
        {"signature only, type 10", Bytes(CTGAcompare, CTGAcompare + 12),
         ErrorCode::TextureInfoNotRead, "Could not read info header"},
        {"info header cut short", Bytes(header2.begin(), header2.begin() + 17),
         ErrorCode::TextureInfoNotRead, "Could not read info header"},
        {"depth 16, type 2", Tga(2, 1, 1, 16, {0, 0}), ErrorCode::TextureInfoInvalid,
         "Invalid texture information"},
        {"depth 16, type 10", Tga(10, 1, 1, 16, {0x80, 0, 0}), ErrorCode::TextureInfoInvalid,
         "Invalid texture information"},
        {"width 0", Tga(2, 0, 1, 24, {}), ErrorCode::TextureInfoInvalid,
         "Invalid texture information"},
        {"height 0", Tga(10, 1, 0, 32, {}), ErrorCode::TextureInfoInvalid,
         "Invalid texture information"},
        // Byte sizes past 32 bits would wrap ImageSize and under-allocate.
        {"65535 x 65535 x 4 bytes, type 10", Tga(10, 65535, 65535, 32, {0x80, 1, 2, 3, 4}),
         ErrorCode::TextureInfoInvalid, "Invalid texture information"},
        {"65535 x 16385 x 4 bytes, type 2", Tga(2, 65535, 16385, 32, {1, 2, 3, 4}),
         ErrorCode::TextureInfoInvalid, "Invalid texture information"},
        {"65535 x 21846 x 3 bytes, type 10", Tga(10, 65535, 21846, 24, {0x80, 1, 2, 3}),
         ErrorCode::TextureInfoInvalid, "Invalid texture information"},
        // Just under 4 GiB: accepted as information, refused for its missing pixels.
        {"65535 x 16384 x 4 bytes, type 2, no pixels", Tga(2, 65535, 16384, 32, {1, 2, 3, 4}),
         ErrorCode::TextureImageDataNotRead, "Could not read image data"},
        {"type 2 cut short", Tga(2, 2, 2, 24, Bytes(11, 7)), ErrorCode::TextureImageDataNotRead,
         "Could not read image data"},
        {"type 2 without pixels", Tga(2, 1, 1, 32, {}), ErrorCode::TextureImageDataNotRead,
         "Could not read image data"},
        {"type 10 without packets", Tga(10, 1, 1, 24, {}), ErrorCode::TexturePacketHeaderNotRead,
         "Could not read RLE header"},
        {"type 10 ends between packets", Tga(10, 2, 1, 24, {0x80, 1, 2, 3}),
         ErrorCode::TexturePacketHeaderNotRead, "Could not read RLE header"},
        {"raw pixel cut short", Tga(10, 2, 1, 32, {0x01, 1, 2, 3, 4, 5, 6}),
         ErrorCode::TextureImageDataNotRead, "Could not read image data"},
        {"run value cut short", Tga(10, 2, 1, 24, {0x81, 1, 2}), ErrorCode::TextureRunValueNotRead,
         "Could not read from file"},
        {"run past the image", Tga(10, 2, 2, 24, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x81, 1, 2, 3}),
         ErrorCode::TextureTooManyPixels, "Too many pixels read"},
        {"raw packet past the image", Tga(10, 2, 1, 24, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         ErrorCode::TextureTooManyPixels, "Too many pixels read"},
        // The pixel past the end is read before it is refused; here it is missing.
        {"raw packet past the image and the file", Tga(10, 2, 1, 24, {0x02, 1, 2, 3, 4, 5, 6, 7}),
         ErrorCode::TextureImageDataNotRead, "Could not read image data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::RecordedMessageBoxes().clear();
        ReportedErrors().clear();
        EXPECT_FALSE(Load(Write(c.file)));
        ExpectOneReport(c.code, c.text, c.caption);
        // Refusals for a file's contents carry an empty system reason.
        EXPECT_EQ(ReportedErrors()[0].reason, "");
    }
}

TEST_F(TgaReader, RefusesWhatCannotBeOpened) {
    // A directory named like a TGA file exists but cannot be read as one.
    std::filesystem::create_directory(dir_ + "/folder.tga");
    // A missing file, the directory, the empty name, and a name component of over 300 characters,
    // longer than common file systems allow.
    const std::string cases[] = {dir_ + "/missing.tga", dir_ + "/folder.tga", "",
                                 dir_ + "/" + std::string(300, 'n') + ".tga"};
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        test_support::RecordedMessageBoxes().clear();
        ReportedErrors().clear();
        EXPECT_FALSE(Load(path));
        ExpectOneReport(ErrorCode::TextureFileNotOpened, "Could not open texture file", "ERROR");
        // The system's reason names the file.
        if (!ReportedErrors().empty()) {
            // rfind with start 0 can match only at the beginning, so this checks that the reason
            // starts with the path and ": ".
            EXPECT_EQ(ReportedErrors()[0].reason.rfind(path + ": ", 0), 0u)
                << ReportedErrors()[0].reason;
            // Some text must follow that prefix.
            EXPECT_GT(ReportedErrors()[0].reason.size(), path.size() + 2);
        }
    }
}

} // namespace

// The TGA reader where only Linux goes: names longer than Windows' ANSI paths, and
// agreement with ImageMagick, a Linux program, on files that it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tga_reader_fixture.h"

using namespace tga_test;

namespace {

// Long names are opened whole: a name is never cut down to another file's name.
TEST_F(TgaReader, LongFileNamesAreNeverShortened) {
    const std::string sub = dir_ + "/" + std::string(200, 'd');
    std::filesystem::create_directory(sub);
    const std::string longPath = sub + "/" + std::string(150, 'f') + ".tga";
    ASSERT_GT(longPath.size(), 255u);
    // One 24-bit pixel, written out whole (the header, then blue, green, red).
    Write(Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3},
          std::string(200, 'd') + "/" + std::string(150, 'f') + ".tga");
    ASSERT_TRUE(Load(longPath));
    EXPECT_EQ(pixels_, (Bytes{3, 2, 1}));

    // The first 255 characters of this name are exactly an existing file's name.
    std::string prefix = dir_ + "/";
    prefix += std::string(255 - prefix.size(), 'p');
    ASSERT_EQ(prefix.size(), 255u);
    std::ofstream(prefix, std::ios::binary)
        << std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0abc", 21);
    ASSERT_TRUE(Load(prefix));
    test_support::RecordedMessageBoxes().clear();
    EXPECT_FALSE(Load(prefix + "-other.tga"));
    ASSERT_EQ(test_support::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(test_support::RecordedMessageBoxes()[0].text, "Could not open texture file");
}

// ImageMagick writes files of both types and depths; our pixels must be the ones it reads.
TEST_F(TgaReader, AgreesWithImageMagick) {
    struct Case {
        const char* compress;
        int width, height, depth;
        const char* orient;
    };
    const Case cases[] = {{"None", 7, 5, 24, "BottomLeft"},  {"RLE", 7, 5, 24, "TopLeft"},
                          {"None", 13, 3, 32, "TopLeft"},    {"RLE", 13, 3, 32, "BottomLeft"},
                          {"RLE", 301, 4, 24, "BottomLeft"}, {"RLE", 1, 9, 32, "TopLeft"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.compress) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height) + "x" + std::to_string(c.depth) + " " + c.orient);
        // Patches of repeated pixels between noisy ones, so both packet kinds occur.
        const int channels = c.depth / 8;
        Bytes raw;
        uint32_t seed = 12345u + uint32_t(c.width * 31 + c.depth);
        for (int i = 0; i < c.width * c.height; ++i) {
            if (i % 11 >= 5) seed = seed * 1103515245u + 12345u;
            for (int k = 0; k < channels; ++k)
                raw.push_back(uint8_t(seed >> (8 + 5 * k)));
        }
        const std::string rawPath = Write(raw, "in.raw");
        const std::string tgaPath = dir_ + "/magick.tga";
        const std::string map = channels == 4 ? "rgba" : "rgb";
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::string write = "convert -size " + size + " -depth 8 " + map + ":" + rawPath +
                                  " -orient " + c.orient + " -compress " + c.compress + " " +
                                  tgaPath;
        ASSERT_EQ(std::system(write.c_str()), 0) << write;

        // ImageMagick keeps the origin as an attribute; -auto-orient applies it, so the
        // read-back is the picture, top row first.
        Bytes readBack(raw.size());
        const std::string read = "convert " + tgaPath + " -auto-orient -depth 8 " + map + ":-";
        FILE* pipe = popen(read.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        const size_t got = fread(readBack.data(), 1, readBack.size(), pipe);
        ASSERT_EQ(pclose(pipe), 0);
        ASSERT_EQ(got, readBack.size());

        std::ifstream in(tgaPath, std::ios::binary);
        char head[18];
        in.read(head, 18);
        ASSERT_EQ(head[2], c.compress[0] == 'R' ? 10 : 2);
        ASSERT_EQ(head[16], c.depth);
        const bool topDown = (head[17] & 0x20) != 0;
        ASSERT_EQ(topDown, c.orient[0] == 'T');

        ASSERT_TRUE(Load(tgaPath));
        ASSERT_EQ(int(tex_.Width), c.width);
        ASSERT_EQ(int(tex_.Height), c.height);
        // We keep file row order whatever the origin says.
        const size_t row = size_t(c.width) * channels;
        for (int y = 0; y < c.height; ++y) {
            const int pictureRow = topDown ? y : c.height - 1 - y;
            EXPECT_TRUE(std::equal(pixels_.begin() + y * row, pixels_.begin() + (y + 1) * row,
                                   readBack.begin() + pictureRow * row))
                << "file row " << y;
        }
    }
}

} // namespace

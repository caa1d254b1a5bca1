// The generated sprite sheet as the demo uses it: 8 x 4 distinct premultiplied cloud
// puffs, clear along every cell edge, lit from the top, written the same on every run.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gl_test_window.h"
#include "lumora/textures.h"
#include "message_boxes.h"
#include "scratch_dir.h"

using namespace Lumora;

namespace {

// Each cell is 128 texels square, so 8 across and 4 down give the 1024 x 512 sheet checked below:
// 8 * 128 = 1024 and 4 * 128 = 512.
constexpr int kCell = 128, kAcross = 8, kDown = 4;

// The build's bin/ folder, where the test programs live beside the generated sheet.
std::string BinDir() {
    const char* dir = std::getenv("LUMORA_BIN_DIR"); // set by the test programs' main
    // Without the variable, the sheet and the generator are looked for in the current working
    // directory.
    return dir ? dir : ".";
}

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, which the size and equality checks then
    // report as a failure.
    return {std::istreambuf_iterator<char>(in), {}};
}

class SpriteSheet : public testing::Test {
  protected:
    void SetUp() override {
        path_ = BinDir() + "/CloudsParticles4.tga";
        // A fatal failure here keeps the test body from running; TearDown still runs and frees
        // whatever tex_ holds.
        ASSERT_TRUE(std::filesystem::exists(path_)) << path_ << " (made by the build)";
        ASSERT_TRUE(LoadTGA(tex_, path_.c_str()));
    }
    // tex_ starts value-initialised, so ImageData is null when loading failed and free does
    // nothing.
    void TearDown() override { std::free(tex_.ImageData); }

    // Texel (x, y) of cell (px, py), both counted as the sprite-sheet arithmetic counts
    // them: cell rows from the t = 1 edge, texel rows from the top of the picture.
    const uint8_t* Texel(int px, int py, int x, int y) const {
        // Example: texel (0, 0) of cell (1, 0) is picture row 0, file row 511, at byte offset (511
        // * 1024 + 128) * 4, four bytes per RGBA texel.
        const int pictureRow = py * kCell + y;
        const int fileRow = int(tex_.Height) - 1 - pictureRow; // bottom-left origin
        return tex_.ImageData + (size_t(fileRow) * tex_.Width + px * kCell + x) * 4;
    }

    std::string path_;
    TGATexture tex_{};
};

TEST_F(SpriteSheet, IsA32BitRunLengthFileOfTheExpectedSize) {
    const std::vector<char> file = ReadFile(path_);
    // The 18-byte header must be there. Byte 2 holds the image type (10, run-length true colour),
    // byte 16 the bits per pixel, and bit 0x20 of byte 17 the top-left origin flag.
    ASSERT_GE(file.size(), 18u);
    EXPECT_EQ(file[2], 10);
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17] & 0x20, 0) << "bottom-left origin";
    EXPECT_EQ(tex_.Width, 1024u);
    EXPECT_EQ(tex_.Height, 512u);
    EXPECT_EQ(tex_.Typ, GLuint(GL_RGBA));
    // The uncompressed pixels alone take 1024 * 512 * 4 bytes, 2 MiB; the whole file must be under
    // half that.
    EXPECT_LT(file.size(), 1024u * 512u * 4u / 2) << "run-length encoding should pay off";
}

TEST_F(SpriteSheet, CellsAreSoftPremultipliedPuffsClearAtTheirEdges) {
    std::vector<std::vector<uint8_t>> alphas;
    for (int py = 0; py < kDown; ++py) {
        for (int px = 0; px < kAcross; ++px) {
            SCOPED_TRACE(testing::Message() << "cell " << px << "," << py);
            std::vector<uint8_t> alpha;
            int covered = 0, maxAlpha = 0, edgeAlpha = 0, overflow = 0, grey = 0;
            double topLight = 0, topWeight = 0, bottomLight = 0, bottomWeight = 0;
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    const uint8_t* t = Texel(px, py, x, y);
                    const int a = t[3];
                    alpha.push_back(t[3]);
                    // Distance from the texel to the nearest side of its cell, 0 on the border row
                    // or column, so edge < 3 selects the outer ring three texels wide.
                    const int edge =
                        std::min(std::min(x, kCell - 1 - x), std::min(y, kCell - 1 - y));
                    if (edge < 3) edgeAlpha = std::max(edgeAlpha, a);
                    // Premultiplied colour never exceeds alpha in any channel.
                    if (t[0] > a || t[1] > a || t[2] > a) ++overflow;
                    if (a > 0) ++covered;
                    maxAlpha = std::max(maxAlpha, a);
                    if (a >= 64) {
                        // Dividing the mean colour by alpha undoes the premultiplication: RGB 180,
                        // 180, 180 at alpha 200 gives 540 / 600 = 0.9. Only texels with alpha of
                        // at least 64 are weighed, each by its alpha, in the top half (picture
                        // rows 0 to 63) or the bottom half.
                        const double light = (t[0] + t[1] + t[2]) / (3.0 * a);
                        if (light < 0.6) ++grey;
                        (y < kCell / 2 ? topLight : bottomLight) += light * a;
                        (y < kCell / 2 ? topWeight : bottomWeight) += a;
                    }
                }
            }
            EXPECT_EQ(edgeAlpha, 0) << "alpha must reach zero inside the cell";
            EXPECT_EQ(overflow, 0) << "colour above alpha is not premultiplied";
            EXPECT_EQ(grey, 0) << "clouds are near-white";
            EXPECT_GT(maxAlpha, 120);
            // Covered texels must number between 2048 and 12288 of the cell's 16384.
            EXPECT_GT(covered, kCell * kCell / 8);
            EXPECT_LT(covered, kCell * kCell * 3 / 4);
            // These fatal checks keep the lightness comparison below from dividing by zero.
            ASSERT_GT(topWeight, 0);
            ASSERT_GT(bottomWeight, 0);
            EXPECT_GT(topLight / topWeight, bottomLight / bottomWeight) << "lit from the top";
            alphas.push_back(std::move(alpha));
        }
    }
    // Every pair of the 32 cells' alpha vectors, 496 comparisons in all, must differ.
    for (size_t i = 0; i < alphas.size(); ++i)
        for (size_t j = i + 1; j < alphas.size(); ++j)
            EXPECT_NE(alphas[i], alphas[j]) << "cells " << i << " and " << j << " are the same";
}

TEST_F(SpriteSheet, EveryRunWritesTheSameBytes) {
    const std::string generator = BinDir() + "/make_cloud_sprites";
    if (!std::filesystem::exists(generator))
        GTEST_SKIP() << "the generator runs on the build machine, not beside these programs";
    test_support::ScratchDir dir{"sprite_sheet_"};
    const std::string again = (dir / "again.tga").string();
    const std::string command = generator + " " + again;
    // std::system returns 0 only when the shell ran the generator and the generator exited with 0.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Plain == keeps a failure from printing both files' bytes.
    EXPECT_TRUE(ReadFile(again) == ReadFile(path_));
}

TEST_F(SpriteSheet, LoadsIntoSlotZeroAsTheDemoDoes) {
    // The window supplies the current GL context that texture creation needs.
    test_support::GlTestWindow window(64, 64);
    TextureLoadTGAID(path_.c_str(), 0);
    ASSERT_NE(TextureTGA2[0].TexID, 0u);
    GLint bound = 0, width = 0, level1 = -1, minFilter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    // Starts at -1 so that a written 0 shows level 1 holds no image. No mipmaps were built, which
    // matches the GL_LINEAR minification filter.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(GLuint(bound), TextureTGA2[0].TexID);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(level1, 0);
    EXPECT_EQ(minFilter, GL_LINEAR);
    // After the upload the slot keeps only the GL name, not the pixels.
    EXPECT_EQ(TextureTGA2[0].ImageData, nullptr);
    EXPECT_TRUE(test_support::RecordedMessageBoxes().empty());
}

} // namespace

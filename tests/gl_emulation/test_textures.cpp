// Textures: which are complete enough to be sampled (each case also drawn by Mesa, whose
// picture shows whether it sampled), and images kept as GL converts them (compared with
// what Mesa gives back for the same call).
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <vector>

#include "gl_api.h"
#include "gl_feedback.h"
#include "gl_test_window.h"

namespace gl_emulation_test {
namespace {

using Textures = FreshEmulation;

// Solid red levels of any size.
void RedLevel(const GlApi& gl, GLint level, int width, int height, GLint internalFormat = GL_RGBA) {
    const std::vector<uint8_t> red(static_cast<size_t>(width * height), 0);
    std::vector<uint8_t> pixels;
    // One red RGBA pixel is appended for each of the width * height entries of red, so a 4 x 4
    // level holds 64 bytes; rows of width * 4 bytes are never padded at the initial unpack
    // alignment of 4.
    for (size_t i = 0; i < red.size(); ++i)
        pixels.insert(pixels.end(), {255, 0, 0, 255});
    // The data is always RGBA bytes; only the internal format varies, so one level can be kept in
    // a different format from the rest.
    gl.texImage2D(GL_TEXTURE_2D, level, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels.data());
}

// A linear minifying filter uses level 0 alone, so one image is enough for the texture to be
// sampled.
void Linear(const GlApi& gl) {
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// Each level halves the last, down to 1 x 1, which makes a full chain for a 4 x 4 level 0.
void Chain(const GlApi& gl) {
    RedLevel(gl, 0, 4, 4);
    RedLevel(gl, 1, 2, 2);
    RedLevel(gl, 2, 1, 1);
}

TEST_F(Textures, SampledOnlyWhenComplete) {
    const struct {
        const char* what;
        Steps setUp; // with texture 1 bound and texturing on
        bool sampled;
    } cases[] = {
        {"no image", [](const GlApi&) {}, false},
        {"level 0 alone under the initial filter, which asks for mipmaps",
         [](const GlApi& gl) { RedLevel(gl, 0, 4, 4); }, false},
        {"level 0 alone, filtered linearly",
         [](const GlApi& gl) {
             RedLevel(gl, 0, 4, 4);
             Linear(gl);
         },
         true},
        {"every level down to 1 x 1", Chain, true},
        {"levels down to 2 x 2 only",
         [](const GlApi& gl) {
             RedLevel(gl, 0, 4, 4);
             RedLevel(gl, 1, 2, 2);
         },
         false},
        {"a level of the wrong size",
         [](const GlApi& gl) {
             Chain(gl);
             // A 4 x 4 level 0 needs a 2 x 2 level 1; 3 x 3 breaks the halving, though every level
             // is still present.
             RedLevel(gl, 1, 3, 3);
         },
         false},
        {"level 0 given again at another size",
         [](const GlApi& gl) {
             Chain(gl);
             // At 8 x 8, level 0 would need 4 x 4 at level 1, but the 2 x 2 left there no longer
             // fits.
             RedLevel(gl, 0, 8, 8);
         },
         false},
        {"levels of two formats",
         [](const GlApi& gl) {
             Chain(gl);
             // The size is right, but the internal format is RGB while the other levels are RGBA.
             RedLevel(gl, 1, 2, 2, GL_RGB);
         },
         false},
        {"the chain gluBuild2DMipmaps makes",
         [](const GlApi& gl) {
             const uint8_t red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
             // Four red pixels give levels 2 x 2 and 1 x 1, a full chain, so the initial mipmap
             // filter samples without a call to Linear.
             gl.build2DMipmaps(GL_TEXTURE_2D, 4, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, red);
         },
         true},
        {"texturing off",
         [](const GlApi& gl) {
             RedLevel(gl, 0, 4, 4);
             Linear(gl);
             gl.disable(GL_TEXTURE_2D);
         },
         false},
        {"the default texture, name 0",
         [](const GlApi& gl) {
             // Binding 0 before the upload puts the image on the default texture, which samples
             // like any named one.
             gl.bindTexture(GL_TEXTURE_2D, 0);
             RedLevel(gl, 0, 4, 4);
             Linear(gl);
         },
         true},
        {"a deleted texture: its binding falls back to name 0, which has no image",
         [](const GlApi& gl) {
             RedLevel(gl, 0, 4, 4);
             Linear(gl);
             const GLuint one = 1;
             gl.deleteTextures(1, &one);
         },
         false},
    };
    // The bind and the enable come before setUp, so a case can undo either one. The colour is
    // white, so the centre shows red where the texture is sampled and white where it is not.
    const auto draw = [](const GlApi& gl, Steps setUp) {
        gl.bindTexture(GL_TEXTURE_2D, 1);
        gl.enable(GL_TEXTURE_2D);
        setUp(gl);
        gl.color4f(1, 1, 1, 1);
        gl.begin(GL_QUADS);
        gl.texCoord2f(0, 0);
        gl.vertex3f(-20, -20, 0);
        gl.texCoord2f(1, 0);
        gl.vertex3f(20, -20, 0);
        gl.texCoord2f(1, 1);
        gl.vertex3f(20, 20, 0);
        gl.texCoord2f(0, 1);
        gl.vertex3f(-20, 20, 0);
        gl.end();
    };
    for (const auto& c : cases) {
        emu::Reset();
        draw(Emulation, c.setUp);
        const std::vector<emu::DrawCommand> draws = TakeDraws();
        // Every case must give exactly one batch and raise no error; only the textured flag
        // differs between cases.
        ASSERT_EQ(draws.size(), 1u) << c.what;
        EXPECT_EQ(draws[0].state.textured, c.sampled) << c.what;
        EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;

        test_support::GlTestWindow window(64, 64);
        test_support::SetPixelEyeProjection(window.Width(), window.Height());
        draw(Mesa, c.setUp);
        // Pixel 32, 32 is the centre of the 64 x 64 window and lies inside the 40-unit quad.
        EXPECT_EQ(window.PixelAt(32, 32), c.sampled ? 0xFF0000FFu : 0xFFFFFFFFu)
            << c.what << " (Mesa)";
    }
}

TEST_F(Textures, ImagesAreKeptAsGlConvertsThem) {
    const struct Case {
        const char* what;
        GLint internalFormat;
        int width, height;
        GLenum format;
        GLint alignment;
        std::vector<uint8_t> pixels;
        GLenum base; // what glGetTexImage reads back
    } cases[] = {
        {"RGB rows padded to 4 bytes",
         GL_RGB,
         3,
         2,
         GL_RGB,
         4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0},
         GL_RGB},
        {"RGB rows unpadded",
         3,
         3,
         2,
         GL_RGB,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         GL_RGB},
        {"BGRA", GL_RGBA, 2, 1, GL_BGRA_EXT, 4, {1, 2, 3, 4, 5, 6, 7, 8}, GL_RGBA},
        {"BGR", 3, 2, 1, GL_BGR_EXT, 1, {1, 2, 3, 4, 5, 6}, GL_RGB},
        {"luminance as RGB", GL_RGB, 2, 2, GL_LUMINANCE, 2, {10, 20, 30, 40}, GL_RGB},
        {"luminance and alpha",
         GL_LUMINANCE_ALPHA,
         2,
         1,
         GL_LUMINANCE_ALPHA,
         4,
         {10, 20, 30, 40},
         GL_LUMINANCE_ALPHA},
        {"RGBA kept as alpha only", GL_ALPHA, 2, 1, GL_RGBA, 4, {1, 2, 3, 4, 5, 6, 7, 8}, GL_ALPHA},
        {"RGBA kept as RGB", 3, 2, 1, GL_RGBA, 4, {1, 2, 3, 4, 5, 6, 7, 8}, GL_RGB},
        {"RGB kept as luminance, which is red",
         GL_LUMINANCE,
         2,
         1,
         GL_RGB,
         1,
         {1, 2, 3, 4, 5, 6},
         GL_LUMINANCE},
        {"alpha as RGBA", 4, 3, 1, GL_ALPHA, 1, {7, 8, 9}, GL_RGBA},
    };
    test_support::GlTestWindow window(16, 16);
    for (const Case& c : cases) {
        emu::Reset();
        emu::PixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        emu::TexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, c.width, c.height, 0, c.format,
                        GL_UNSIGNED_BYTE, c.pixels.data());
        ASSERT_EQ(emu::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        // Nothing is bound after Reset, so the image is on texture name 0. It is read straight
        // from the emulation's own table.
        const std::vector<uint8_t> ours = emu::g_glEmulation.textures[0].levels[0]->pixels;

        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        glTexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, c.width, c.height, 0, c.format,
                     GL_UNSIGNED_BYTE, c.pixels.data());
        // The buffer has 16 spare bytes filled with 0xEE, so an overlong readback stays in bounds.
        // If Mesa writes fewer bytes than ours, a 0xEE is left behind and the comparison fails.
        std::vector<uint8_t> mesa(ours.size() + 16, 0xEE);
        // An alignment of 1 reads rows back unpadded, like the rows the emulation keeps; for a 3 x
        // 2 RGB image that is 18 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reading back in the base format makes Mesa convert as the emulation does; GL_ALPHA, for
        // example, gives one byte per pixel.
        glGetTexImage(GL_TEXTURE_2D, 0, c.base, GL_UNSIGNED_BYTE, mesa.data());
        mesa.resize(ours.size());
        EXPECT_EQ(ours, mesa) << c.what;
    }
}

TEST_F(Textures, MipmapsAreBoxFilteredDownToOnePixel) {
    // 3 x 5 is first scaled to 2 x 4, as GLU scales sizes that are not powers of two. The
    // rows are read at the program's unpack alignment (4: each padded by a byte).
    std::vector<uint8_t> pixels(4 * 5, 255);
    // Pixel x, y holds (y * 3 + x) * 10. The fourth byte of each 4-byte row is padding and stays
    // 255.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            pixels[static_cast<size_t>(y * 4 + x)] = static_cast<uint8_t>((y * 3 + x) * 10);
    ASSERT_EQ(emu::GluBuild2DMipmaps(GL_TEXTURE_2D, 1, 3, 5, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                                     pixels.data()),
              0);
    const emu::TextureObject& t = emu::g_glEmulation.textures[0];
    // Level 0 is 2 x 4, and each level after it halves both sides, never below 1.
    const int sizes[][2] = {{2, 4}, {1, 2}, {1, 1}};
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(t.levels[static_cast<size_t>(level)]) << "level " << level;
        EXPECT_EQ(t.levels[static_cast<size_t>(level)]->width, sizes[level][0]);
        EXPECT_EQ(t.levels[static_cast<size_t>(level)]->height, sizes[level][1]);
    }
    // Nothing is built below 1 x 1.
    EXPECT_FALSE(t.levels[3]);
    // Level 0 samples the nearest source pixels; each level below averages, rounded.
    EXPECT_EQ(t.levels[0]->pixels, (std::vector<uint8_t>{0, 10, 30, 40, 60, 70, 90, 100}));
    EXPECT_EQ(t.levels[1]->pixels, (std::vector<uint8_t>{20, 80}));
    EXPECT_EQ(t.levels[2]->pixels, (std::vector<uint8_t>{50}));
    // The program's own unpack alignment is left as it was.
    GLint alignment = 0;
    // The build read its rows at alignment 4 and leaves the setting at 4.
    emu::GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);

    // The component count is 1 to 4, so 5 is an invalid enum.
    EXPECT_EQ(
        emu::GluBuild2DMipmaps(GL_TEXTURE_2D, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()),
        GLU_INVALID_ENUM);
    // A zero width is refused as an invalid value.
    EXPECT_EQ(
        emu::GluBuild2DMipmaps(GL_TEXTURE_2D, 4, 0, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()),
        GLU_INVALID_VALUE);
}

} // namespace
} // namespace gl_emulation_test

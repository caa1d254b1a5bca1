// Texture slots on a real GL context: the texture object a load makes, its filters, wrap
// and mipmaps, what a refused or missing file leaves alone, and uploads of unpadded rows.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gl_test_window.h"
#include "lumora/textures.h"
#include "message_boxes.h"
#include "scratch_dir.h"
#include "tga_reader_fixture.h"

using namespace Lumora;
using Bytes = std::vector<uint8_t>;

namespace {

// An uncompressed file of the given size and depth; pixels given red first, stored blue first.
Bytes RawTga(uint16_t width, uint16_t height, uint8_t depth, const Bytes& rgb) {
    // A 12-byte header whose third byte, 2, marks uncompressed true-colour, followed by width and
    // height low byte first, the depth and a zero descriptor byte; width 5 is stored as 5, 0.
    Bytes file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    file.insert(file.end(), {uint8_t(width & 0xFF), uint8_t(width >> 8), uint8_t(height & 0xFF),
                             uint8_t(height >> 8), depth, 0});
    const size_t n = depth / 8;
    // The loop stops before a partial pixel, so extra trailing bytes in rgb are dropped; each
    // pixel is written blue, green, red, with alpha last for 32 bits.
    for (size_t i = 0; i + n <= rgb.size(); i += n) {
        file.insert(file.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
        if (n == 4) file.push_back(rgb[i + 3]);
    }
    return file;
}

// Distinct bytes everywhere, so a skewed row or swapped channel shows.
Bytes Pattern(size_t count, uint8_t start = 1) {
    Bytes p(count);
    for (size_t i = 0; i < count; ++i)
        p[i] = uint8_t(start + i * 7);
    return p;
}

GLint Bound() {
    // Each query helper starts from -1, so a query that writes nothing shows up as -1.
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

GLint TexParam(GLenum name) {
    GLint v = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
    return v;
}

// GL reports width 0 for a level that was never specified, which is how the tests tell that no
// mipmaps exist.
GLint LevelWidth(GLint level) {
    GLint w = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    return w;
}

// A level of the bound texture, rows packed without gaps.
Bytes ReadLevel(GLint level, GLenum format, size_t bytes) {
    // The caller's pack alignment is saved and restored, and alignment 1 makes rows come back
    // unpadded, e.g. a 5-pixel RGB row as 15 bytes rather than 16.
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // 64 guard bytes of 0xCD past the expected size must survive the read, proving GL wrote no
    // more than bytes.
    Bytes out(bytes + 64, 0xCD);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, out.data());
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    EXPECT_TRUE(std::all_of(out.begin() + bytes, out.end(), [](uint8_t b) { return b == 0xCD; }));
    out.resize(bytes);
    return out;
}

class TextureSlots : public testing::Test {
  protected:
    void SetUp() override {
        test_support::RecordedMessageBoxes().clear();
        // Each test gets a fresh context, so GL objects from one test never reach another; the
        // boxes are cleared before it is made.
        window_ = std::make_unique<test_support::GlTestWindow>(64, 64);
    }
    void TearDown() override { window_.reset(); }

    std::string Write(const Bytes& bytes, const std::string& name = "image.tga") {
        const std::string path = dir_ + "/" + name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // scratch_ is declared before dir_, so it exists when dir_ is initialised from it; swapping
    // the two would read an unbuilt object.
    test_support::ScratchDir scratch_{"texture_slots_"};
    const std::string dir_ = scratch_.String();
    std::unique_ptr<test_support::GlTestWindow> window_;
};

TEST_F(TextureSlots, LoadMakesABoundLinearRepeatingTextureAndReleasesThePixels) {
    // A 4 by 2 picture at 4 bytes per pixel needs 32 pattern bytes.
    const Bytes rgba = Pattern(4 * 2 * 4);
    TextureLoadTGAID(Write(RawTga(4, 2, 32, rgba)).c_str(), 0);

    const TGATexture& slot = TextureTGA2[0];
    ASSERT_NE(slot.TexID, 0u);
    EXPECT_TRUE(glIsTexture(slot.TexID));
    EXPECT_EQ(GLuint(Bound()), slot.TexID);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // The loader frees its copy of the pixels after upload, so only the GL texture keeps them;
    // level 0 must still read back red first, equal to rgba.
    EXPECT_EQ(slot.ImageData, nullptr);
    EXPECT_EQ(slot.BPP, 32u);
    EXPECT_EQ(slot.Width, 4u);
    EXPECT_EQ(slot.Height, 2u);
    EXPECT_EQ(slot.Typ, GLuint(GL_RGBA));

    EXPECT_EQ(TexParam(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParam(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParam(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(TexParam(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(LevelWidth(0), 4);
    EXPECT_EQ(LevelWidth(1), 0) << "no mipmaps for a linear minifying filter";
    EXPECT_EQ(ReadLevel(0, GL_RGBA, rgba.size()), rgba);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(test_support::RecordedMessageBoxes().empty());
}

TEST_F(TextureSlots, MipmapsOnlyForTheFourMipmapFilters) {
    struct Case {
        GLint filter;
        bool mipmaps;
    };
    // Only the four mipmap minifying filters build a chain; the two plain ones leave level 1
    // unspecified.
    const Case cases[] = {{GL_NEAREST_MIPMAP_NEAREST, true},
                          {GL_NEAREST_MIPMAP_LINEAR, true},
                          {GL_LINEAR_MIPMAP_NEAREST, true},
                          {GL_LINEAR_MIPMAP_LINEAR, true},
                          {GL_NEAREST, false},
                          {GL_LINEAR, false}};
    // One colour all over, so each mipmap level must hold it too; red and blue differ, so
    // a level built from the wrong channel order shows.
    for (uint8_t depth : {24, 32}) {
        const size_t n = depth / 8;
        Bytes pixels;
        for (int i = 0; i < 8 * 4; ++i) {
            pixels.insert(pixels.end(), {200, 120, 40});
            if (n == 4) pixels.push_back(90);
        }
        // An 8 by 4 picture has levels of 8x4, 4x2, 2x1 and 1x1, so level 1 is 4 wide and level 3
        // is 1 wide when mipmaps are built.
        const std::string path = Write(RawTga(8, 4, depth, pixels));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "depth " << int(depth) << " filter 0x" << std::hex << c.filter);
            // The filters are globals read by the loader, so they are set before each load of slot
            // 3.
            GL_Min_Filter = c.filter;
            GL_Mag_Filter = GL_NEAREST;
            TextureLoadTGAID(path.c_str(), 3);
            ASSERT_EQ(GLuint(Bound()), TextureTGA2[3].TexID);
            EXPECT_EQ(TexParam(GL_TEXTURE_MIN_FILTER), c.filter);
            EXPECT_EQ(TexParam(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
            EXPECT_EQ(LevelWidth(1), c.mipmaps ? 4 : 0);
            EXPECT_EQ(LevelWidth(3), c.mipmaps ? 1 : 0);
            if (c.mipmaps) {
                // Level 2 is 2 by 1, so it holds 2 * n bytes, compared with the first two source
                // pixels in red-first order.
                const Bytes level2 = ReadLevel(2, n == 4 ? GL_RGBA : GL_RGB, 2 * 1 * n);
                EXPECT_EQ(level2, Bytes(pixels.begin(), pixels.begin() + 2 * n));
            }
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureSlots, MissingFilesAndDirectoriesAreSkippedWithoutABoxButReported) {
    // A directory named like a texture is treated the same as a missing file.
    std::filesystem::create_directory(dir_ + "/folder.tga");
    tga_test::ReportedErrors().clear();
    SetErrorCallback(tga_test::RecordError);
    for (const std::string& path : {dir_ + "/missing.tga", dir_ + "/folder.tga"}) {
        SCOPED_TRACE(path);
        // The recorded errors are cleared before each path, so the size check counts only the
        // report for that path.
        tga_test::ReportedErrors().clear();
        TextureLoadTGAID(path.c_str(), 0);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(Bound(), 0);
        EXPECT_EQ(TextureTGA2[0].TexID, 0u);
        EXPECT_EQ(TextureTGA2[0].Width, 0u);
        // The program's callback hears of it with a code of its own: the name, and what is
        // there instead.
        ASSERT_EQ(tga_test::ReportedErrors().size(), 1u);
        const tga_test::ReportedError& missing = tga_test::ReportedErrors()[0];
        EXPECT_EQ(missing.code, ErrorCode::TextureFileMissing);
        EXPECT_EQ(missing.text, path);
        EXPECT_EQ(missing.caption, "");
        // The reason must start with "path: " and carry text after it, without the test fixing
        // what that text says.
        EXPECT_EQ(missing.reason.rfind(path + ": ", 0), 0u) << missing.reason;
        EXPECT_GT(missing.reason.size(), path.size() + 2);
    }
    // The callback is reset so later tests do not report into this test's list.
    SetErrorCallback(nullptr);
    EXPECT_TRUE(test_support::RecordedMessageBoxes().empty());
}

TEST_F(TextureSlots, ARefusedFileKeepsTheSlotsTextureAndMakesNoGlCall) {
    TextureLoadTGAID(Write(RawTga(2, 2, 24, Pattern(12)), "good.tga").c_str(), 9);
    const GLuint earlier = TextureTGA2[9].TexID;
    ASSERT_NE(earlier, 0u);
    // Unbinding and disabling texturing here lets the checks below show that the refused load made
    // no GL call.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);

    Bytes bad = RawTga(2, 2, 24, Pattern(12));
    // Dropping the last byte makes the pixel data one byte short of 2 * 2 * 3, which the reader
    // refuses after opening the file.
    bad.resize(bad.size() - 1); // one byte of pixel data short
    TextureLoadTGAID(Write(bad, "bad.tga").c_str(), 9);

    ASSERT_EQ(test_support::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(test_support::RecordedMessageBoxes()[0].text, "Could not read image data");
    // A refused load leaves the slot's earlier name in place and holds no pixel memory.
    EXPECT_EQ(TextureTGA2[9].TexID, earlier);
    EXPECT_EQ(TextureTGA2[9].ImageData, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(Bound(), 0);
}

TEST_F(TextureSlots, LoadingASlotTwiceKeepsTheSecondName) {
    const std::string a = Write(RawTga(1, 1, 24, {1, 2, 3}), "a.tga");
    const std::string b = Write(RawTga(2, 1, 32, Pattern(8)), "b.tga");
    TextureLoadTGAID(a.c_str(), 5);
    const GLuint first = TextureTGA2[5].TexID;
    TextureLoadTGAID(b.c_str(), 5);
    const GLuint second = TextureTGA2[5].TexID;
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Reloading a slot makes a new name and does not delete the old one, which stays a texture in
    // GL.
    EXPECT_TRUE(glIsTexture(first)) << "the earlier texture stays in GL";
    EXPECT_EQ(TextureTGA2[5].Width, 2u);
    EXPECT_EQ(TextureTGA2[5].BPP, 32u);

    glBindTexture(GL_TEXTURE_2D, first);
    // Selecting binds the slot's current name, replacing whatever was bound, here the first name.
    TextureTGASelectID(5);
    EXPECT_EQ(GLuint(Bound()), second);
}

TEST_F(TextureSlots, SelectingBindsTheSlotsNameOrZero) {
    TextureLoadTGAID(Write(RawTga(1, 1, 24, {1, 2, 3})).c_str(), 200);
    const GLuint name = TextureTGA2[200].TexID;
    ASSERT_NE(name, 0u);
    // A slot never loaded has name 0, so selecting it binds 0.
    TextureTGASelectID(7); // never loaded
    EXPECT_EQ(Bound(), 0);
    TextureTGASelectID(200);
    EXPECT_EQ(GLuint(Bound()), name);

    TextureOff();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    TextureOn();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// Slot numbers outside 0..200 would index past the table; they do nothing at all.
TEST_F(TextureSlots, SlotNumbersOutsideTheTableDoNothing) {
    const std::string path = Write(RawTga(1, 1, 24, {1, 2, 3}));
    const TGATexture before0 = TextureTGA2[0];
    // -1, 201 and 1 << 30 each lie outside the table; none may load, enable texturing or change
    // the binding from 0.
    for (int32_t num : {-1, 201, 1 << 30}) {
        TextureLoadTGAID(path.c_str(), num);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        TextureTGASelectID(200);
        glBindTexture(GL_TEXTURE_2D, TextureTGA2[200].TexID);
        TextureTGASelectID(num);
        EXPECT_EQ(Bound(), 0);
    }
    // The copy of slot 0 taken before the loop is compared byte for byte, so any write into it
    // shows.
    EXPECT_EQ(std::memcmp(&before0, &TextureTGA2[0], sizeof before0), 0);
    EXPECT_TRUE(test_support::RecordedMessageBoxes().empty());
}

// Rows of 5 x 3 bytes are not padded to 4; the upload must not read them askew, and the
// caller's unpack alignment comes back afterwards.
TEST_F(TextureSlots, TwentyFourBitRowsOfAnyWidthUploadExactly) {
    // An unpack alignment of 2 would pad each 15-byte row to 16 and skew every row after the
    // first; the loader must upload with its own alignment and put 2 back afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    const Bytes rgb = Pattern(5 * 3 * 3);
    TextureLoadTGAID(Write(RawTga(5, 3, 24, rgb)).c_str(), 1);
    ASSERT_NE(TextureTGA2[1].TexID, 0u);
    EXPECT_EQ(ReadLevel(0, GL_RGB, rgb.size()), rgb);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 2);
}

TEST_F(TextureSlots, AddMipmapsTextureTakesUnpaddedRows) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // 2 x 2 at 24 bits: rows of 6 bytes. Level 0 is respecified from these bytes.
    const Bytes rgb = Pattern(2 * 2 * 3, 10);
    // A 2 by 2 level 0 gives one more level 1 pixel wide, and the unpack alignment must be back at
    // the default 4 afterwards.
    AddMipmapsTexture(24, 2, 2, rgb.data());
    EXPECT_EQ(ReadLevel(0, GL_RGB, rgb.size()), rgb);
    EXPECT_EQ(LevelWidth(1), 1);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);

    const Bytes rgba = Pattern(2 * 2 * 4, 3);
    AddMipmapsTexture(32, 2, 2, rgba.data());
    EXPECT_EQ(ReadLevel(0, GL_RGBA, rgba.size()), rgba);

    // Any other depth leaves the texture as it was.
    GLuint fresh = 0;
    glGenTextures(1, &fresh);
    glBindTexture(GL_TEXTURE_2D, fresh);
    // A depth of 16 is neither 24 nor 32, so nothing is uploaded: the fresh texture's level 0
    // stays width 0 and no GL error is raised.
    AddMipmapsTexture(16, 2, 2, rgba.data());
    EXPECT_EQ(LevelWidth(0), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

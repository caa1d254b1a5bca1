// Display lists: what GL 1.1 compiles is recorded with its arguments, glTexImage2D's pixels
// included, and run again each time the list is called; what it does not compile runs at
// once; lists calling lists stop at GL's nesting limit, as Mesa's do.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gl_api.h"
#include "gl_test_window.h"

namespace gl_emulation_test {
namespace {

using DisplayLists = FreshEmulation;

float TranslationX() {
    std::array<float, 16> m{};
    emu::GetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m[12];
}

TEST_F(DisplayLists, RecordAndReplay) {
    const GLuint list = emu::GenLists(3);
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(emu::IsList(list + 2));

    // GL_COMPILE records without running; the list runs what it holds, each time.
    emu::NewList(list, GL_COMPILE);
    emu::Translatef(1, 0, 0);
    emu::Color4f(0.25f, 0.5f, 0.75f, 1);
    emu::EndList();
    EXPECT_EQ(TranslationX(), 0.0f);
    emu::CallList(list);
    emu::CallList(list);
    EXPECT_EQ(TranslationX(), 2.0f);
    EXPECT_EQ(emu::g_glEmulation.color, (emu::Vec4{0.25f, 0.5f, 0.75f, 1}));

    // GL_COMPILE_AND_EXECUTE runs as it records; a list called inside another is recorded
    // as the call, so the outer list follows the inner one's later contents.
    emu::LoadIdentity();
    emu::NewList(list + 1, GL_COMPILE_AND_EXECUTE);
    emu::CallList(list);
    emu::EndList();
    EXPECT_EQ(TranslationX(), 1.0f);
    emu::NewList(list, GL_COMPILE);
    emu::Translatef(10, 0, 0);
    emu::EndList();
    emu::CallList(list + 1);
    EXPECT_EQ(TranslationX(), 11.0f);

    // A list replays its primitives as they were given.
    emu::NewList(list + 2, GL_COMPILE);
    emu::Begin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        emu::Vertex3f(static_cast<float>(i), 0, 0);
    emu::End();
    emu::EndList();
    EXPECT_TRUE(TakeVertices().empty());
    emu::LoadIdentity();
    emu::CallList(list + 2);
    const std::vector<emu::BatchVertex> drawn = TakeVertices();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].eye[0], 2.0f);

    emu::DeleteLists(list, 2);
    EXPECT_FALSE(emu::IsList(list));
    EXPECT_FALSE(emu::IsList(list + 1));
    EXPECT_TRUE(emu::IsList(list + 2));
    EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DisplayLists, TexImage2DIsRecordedWithThePixelsOfItsCompilation) {
    // GL 1.1 reads the pixels as the list is compiled, with the unpack alignment of then:
    // the program may change or free its buffer afterwards.
    std::vector<uint8_t> pixels = {1, 2, 3, 0, 4, 5, 6, 0}; // 1 x 2 RGB, rows padded to 4
    const GLuint list = emu::GenLists(1);
    emu::NewList(list, GL_COMPILE);
    emu::TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    emu::EndList();
    pixels.assign(pixels.size(), 99);
    emu::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    EXPECT_TRUE(emu::g_glEmulation.textures.empty()) << "compiled, not run";

    // Run, it gives the texture bound at that moment its image, for the device too.
    emu::BindTexture(GL_TEXTURE_2D, 7);
    emu::CallList(list);
    const auto& level = emu::g_glEmulation.textures[7].levels[0];
    ASSERT_TRUE(level);
    EXPECT_EQ(level->pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    bool handedOver = false;
    for (const emu::Command& c : emu::TakeCommands())
        if (const auto* image = std::get_if<emu::TextureImageCommand>(&c))
            handedOver = image->texture == 7 && image->image == level;
    EXPECT_TRUE(handedOver);

    // Compiled with arguments GL refuses, the call is an error as the list runs.
    emu::NewList(list, GL_COMPILE);
    emu::TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, -1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    emu::EndList();
    EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_NO_ERROR));
    emu::CallList(list);
    EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_INVALID_VALUE));
}

TEST_F(DisplayLists, WhatGlDoesNotCompileRunsAtOnce) {
    const GLuint list = emu::GenLists(1);
    emu::NewList(list, GL_COMPILE);
    GLuint texture = 0;
    emu::GenTextures(1, &texture);
    emu::PixelStorei(GL_UNPACK_ALIGNMENT, 2);
    const GLuint inner = emu::GenLists(1);
    GLint index = 0;
    emu::GetIntegerv(GL_LIST_INDEX, &index);
    emu::EndList();
    EXPECT_NE(texture, 0u);
    EXPECT_NE(inner, 0u);
    EXPECT_EQ(index, static_cast<GLint>(list));
    EXPECT_EQ(emu::g_glEmulation.unpackAlignment, 2);
    EXPECT_TRUE(emu::g_glEmulation.lists[list].empty());
}

TEST_F(DisplayLists, AListCallingItselfStopsAtTheNestingLimit) {
    // Each call goes one level deeper, until GL's limit: as many translations as levels,
    // as on Mesa, and no stack exhausted.
    const auto run = [](const GlApi& gl) {
        const GLuint list = gl.genLists(1);
        gl.newList(list, GL_COMPILE);
        gl.translatef(1, 0, 0);
        gl.callList(list);
        gl.endList();
        gl.callList(list);
        std::array<float, 16> m{};
        gl.getFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m[12];
    };
    const float ours = run(Emulation);
    EXPECT_EQ(ours, static_cast<float>(emu::MaxListNesting));
    test_support::GlTestWindow window(16, 16);
    EXPECT_EQ(ours, run(Mesa));
}

TEST_F(DisplayLists, MisuseIsAnError) {
    const struct {
        const char* what;
        void (*call)();
        GLenum error;
    } cases[] = {
        {"list 0", [] { emu::NewList(0, GL_COMPILE); }, GL_INVALID_VALUE},
        {"an unknown mode", [] { emu::NewList(1, GL_RENDER); }, GL_INVALID_ENUM},
        {"a list inside a list",
         [] {
             emu::NewList(1, GL_COMPILE);
             emu::NewList(2, GL_COMPILE);
         },
         GL_INVALID_OPERATION},
        {"an end without a start", [] { emu::EndList(); }, GL_INVALID_OPERATION},
        {"a negative count", [] { emu::GenLists(-1); }, GL_INVALID_VALUE},
        {"a negative range", [] { emu::DeleteLists(1, -1); }, GL_INVALID_VALUE},
    };
    for (const auto& c : cases) {
        emu::Reset();
        c.call();
        EXPECT_EQ(emu::GetError(), c.error) << c.what;
    }
    // Deleting every name there is takes no time.
    emu::Reset();
    emu::GenLists(3);
    emu::DeleteLists(1, 0x7FFFFFFF);
    EXPECT_TRUE(emu::g_glEmulation.lists.empty());
}

} // namespace
} // namespace gl_emulation_test

// Errors: what GL 1.x calls an error is one here (and on Mesa, where GL's rules are the
// same), the first kept until read; what this GL does not do is reported, once per kind,
// and never drawn as something else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_api.h"
#include "gl_test_window.h"

namespace gl_emulation_test {
namespace {

using Errors = FreshEmulation;

// Each case runs on freshly reset emulation state. Unless asOnMesa is false, it then runs on Mesa
// inside a new 16 by 16 window, and glGetError must give the same error there.
TEST_F(Errors, MisusedCallsAreErrorsAsOnMesa) {
    const struct {
        const char* what;
        Steps call;
        GLenum error;
        // Where Mesa's later GL differs: it reads a light's or material's one value and
        // leaves the rest at 0, and takes saturation on either side, where GL 1.x (and
        // WebGL, for saturation) call these errors.
        bool asOnMesa = true;
    } cases[] = {
        {"33 matrices on the model-view stack",
         [](const GlApi& gl) {
             // The first push beyond the stack's capacity sets the overflow. Any later failing
             // push leaves the result unchanged, because only the first error is kept.
             for (int i = 0; i < 33; ++i)
                 gl.pushMatrix();
         },
         GL_STACK_OVERFLOW},
        {"popping the last matrix", [](const GlApi& gl) { gl.popMatrix(); }, GL_STACK_UNDERFLOW},
        {"an empty orthographic box", [](const GlApi& gl) { gl.ortho(1, 1, 0, 1, 0, 1); },
         GL_INVALID_VALUE},
        {"a frustum with its near plane at 0",
         [](const GlApi& gl) { gl.frustum(-1, 1, -1, 1, 0, 1); }, GL_INVALID_VALUE},
        {"an unknown primitive", [](const GlApi& gl) { gl.begin(0x20); }, GL_INVALID_ENUM},
        {"glEnd without glBegin", [](const GlApi& gl) { gl.end(); }, GL_INVALID_OPERATION},
        {"glBegin twice",
         [](const GlApi& gl) {
             // The second glBegin is the error. The glEnd closes the first primitive, so the case
             // ends outside a primitive.
             gl.begin(GL_POINTS);
             gl.begin(GL_POINTS);
             gl.end();
         },
         GL_INVALID_OPERATION},
        {"glEnable between glBegin and glEnd",
         [](const GlApi& gl) {
             // glEnable is refused inside a primitive, and glEnd then closes it normally.
             gl.begin(GL_POINTS);
             gl.enable(GL_LIGHTING);
             gl.end();
         },
         GL_INVALID_OPERATION},
        {"a matrix call between glBegin and glEnd",
         [](const GlApi& gl) {
             // A matrix call inside a primitive is refused in the same way.
             gl.begin(GL_POINTS);
             gl.translatef(1, 0, 0);
             gl.end();
         },
         GL_INVALID_OPERATION},
        {"an unpack alignment of 3",
         [](const GlApi& gl) { gl.pixelStorei(GL_UNPACK_ALIGNMENT, 3); }, GL_INVALID_VALUE},
        {"an image of negative width",
         [](const GlApi& gl) {
             // A null pixel pointer is accepted by glTexImage2D, so only the negative width makes
             // this an error. The same holds for the negative level in the next case.
             gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, -1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
         },
         GL_INVALID_VALUE},
        {"an image at a negative level",
         [](const GlApi& gl) {
             gl.texImage2D(GL_TEXTURE_2D, -1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
         },
         GL_INVALID_VALUE},
        {"a negative number of texture names",
         [](const GlApi& gl) {
             // The name is never read. The case only checks the error from the negative count.
             GLuint name;
             gl.genTextures(-1, &name);
         },
         GL_INVALID_VALUE},
        {"an unknown minifying filter",
         [](const GlApi& gl) { gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_REPEAT); },
         GL_INVALID_ENUM},
        {"a light colour through glLightf",
         [](const GlApi& gl) { gl.lightf(GL_LIGHT0, GL_AMBIENT, 1); }, GL_INVALID_ENUM, false},
        {"a spot cutoff of 100 degrees",
         [](const GlApi& gl) { gl.lightf(GL_LIGHT0, GL_SPOT_CUTOFF, 100); }, GL_INVALID_VALUE},
        {"a light beyond the last",
         [](const GlApi& gl) {
             // GL_LIGHT0 + MaxLights is one past the last light the emulation has.
             const float v[4] = {};
             gl.lightfv(GL_LIGHT0 + emu::MaxLights, GL_AMBIENT, v);
         },
         GL_INVALID_ENUM},
        {"a material colour through glMaterialf",
         [](const GlApi& gl) { gl.materialf(GL_FRONT, GL_DIFFUSE, 1); }, GL_INVALID_ENUM, false},
        {"a shininess of 200", [](const GlApi& gl) { gl.materialf(GL_FRONT, GL_SHININESS, 200); },
         GL_INVALID_VALUE},
        {"an unknown colour material mode",
         [](const GlApi& gl) { gl.colorMaterial(GL_FRONT, GL_SHININESS); }, GL_INVALID_ENUM},
        {"an unknown front face", [](const GlApi& gl) { gl.frontFace(GL_FRONT); }, GL_INVALID_ENUM},
        {"saturation as the destination's factor",
         [](const GlApi& gl) { gl.blendFunc(GL_ONE, GL_SRC_ALPHA_SATURATE); }, GL_INVALID_ENUM,
         false},
        // GL 1.4 takes colours as either side's factor (the demo's fourth cloud type does).
        {"colour factors on either side",
         [](const GlApi& gl) {
             // Both calls must pass: colour factors on the source side and on the destination
             // side, in either order.
             gl.blendFunc(GL_SRC_COLOR, GL_DST_COLOR);
             gl.blendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR);
         },
         GL_NO_ERROR},
    };
    // Reset runs before every case so that neither an error nor leftover state carries into the
    // next one. The second GetError shows that reading the error cleared it.
    for (const auto& c : cases) {
        emu::Reset();
        c.call(Emulation);
        EXPECT_EQ(emu::GetError(), c.error) << c.what;
        EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;

        // These cases differ on Mesa: its later GL accepts what GL 1.x refuses.
        if (!c.asOnMesa) continue;
        // The window gives Mesa the current context its calls need. It is destroyed at the end of
        // each iteration.
        test_support::GlTestWindow window(16, 16);
        c.call(Mesa);
        // Read straight from the desktop GL rather than through the table, since only Mesa's error
        // state is wanted here.
        EXPECT_EQ(glGetError(), c.error) << c.what << " (Mesa)";
    }
}

// The underflow comes first and the bad alignment second. GetError returns the underflow and then
// GL_NO_ERROR, so the second error was dropped rather than queued behind the first.
TEST_F(Errors, TheFirstErrorIsKeptUntilRead) {
    emu::PopMatrix();
    emu::PixelStorei(GL_UNPACK_ALIGNMENT, 3);
    EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Each unsupported call is made twice with standard error captured. The case then expects
// GL_INVALID_ENUM, exactly one entry in reported, that entry naming the call and holding the fixed
// phrase, and standard error carrying that report once, with its newline.
TEST_F(Errors, ArgumentsOutsideThisGlAreReportedAndDrawNothingElse) {
    const struct {
        const char* what;
        void (*call)();
        const char* message; // how standard error names it
    } cases[] = {
        {"fog", [] { emu::Enable(GL_FOG); }, "glEnable 0xB60"},
        {"flat shading", [] { emu::ShadeModel(GL_FLAT); }, "glShadeModel 0x1D00"},
        {"the blend texture environment",
         [] { emu::TexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_BLEND)); },
         "glTexEnv 0xBE2"},
        {"a 1D texture", [] { emu::BindTexture(GL_TEXTURE_1D, 1); }, "glBindTexture 0xDE0"},
        {"the colour matrix stack", [] { emu::MatrixMode(GL_COLOR); }, "glMatrixMode 0x1800"},
        {"unknown state",
         [] {
             // v is never read. Only the report for the unknown query is checked.
             GLint v;
             emu::GetIntegerv(GL_FOG_MODE, &v);
         },
         "glGetIntegerv 0xB65"},
        {"clamping to the border colour",
         [] { emu::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP); }, "GL_CLAMP"},
        {"float texels",
         [] { emu::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_FLOAT, nullptr); },
         "glTexImage2D 0x1406"},
        {"a texture border",
         [] {
             // The 3 by 3 size is valid; the border of 1 is what gets reported.
             emu::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 3, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             nullptr);
         },
         "glTexImage2D border 0x1"},
        {"the accumulation buffer", [] { emu::Clear(GL_ACCUM_BUFFER_BIT); }, "glClear 0x200"},
        {"reading RGB", [] { emu::ReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE); },
         "glReadPixels format 0x1907"},
        {"a repeated texture whose sides are not powers of two",
         [] {
             // A 3 by 1 image with a linear minifying filter and the initial repeat wrapping is
             // accepted when uploaded. The report only comes when a point is drawn with texturing
             // enabled, so all three steps are needed.
             emu::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             nullptr);
             emu::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
             emu::Enable(GL_TEXTURE_2D);
             emu::Begin(GL_POINTS);
             emu::Vertex3f(0, 0, 0);
             emu::End();
         },
         "not powers of two"},
    };
    for (const auto& c : cases) {
        emu::Reset();
        // CaptureStderr belongs to gtest's internal API. It collects everything written to
        // standard error until GetCapturedStderr.
        testing::internal::CaptureStderr();
        c.call();
        // The repeat call checks that a kind already reported is not printed again.
        c.call();
        const std::string told = testing::internal::GetCapturedStderr();
        // Both calls raise the error, but only the first is kept, so one read sees it.
        EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << c.what;
        // The report set must hold a single entry, so begin() is that entry.
        ASSERT_EQ(emu::g_glEmulation.reported.size(), 1u) << c.what;
        const std::string& report = *emu::g_glEmulation.reported.begin();
        EXPECT_NE(report.find(c.message), std::string::npos) << c.what << ": " << report;
        EXPECT_NE(report.find("is not supported by the web's OpenGL"), std::string::npos);
        // Said once, however often the call is made.
        EXPECT_EQ(told, report + "\n") << c.what;
    }
    // Nothing was drawn in place of fog: the state it would have changed stays.
    emu::Reset();
    // After the unsupported enable, lighting is still off and nothing was queued, so fog was not
    // turned into some other state or drawing.
    emu::Enable(GL_FOG);
    EXPECT_FALSE(emu::IsEnabled(GL_LIGHTING));
    EXPECT_TRUE(emu::TakeCommands().empty());
}

TEST_F(Errors, ResetReturnsToGlsStart) {
    // What the web's reset relies on: errors, reports, objects, lists and what was queued
    // all go.
    emu::PopMatrix();
    // Each call leaves something behind for Reset to clear: an error from the pop, a report from
    // fog, enabled lighting, a translation, a bound texture, an open list, a queued clear and a
    // frame format.
    emu::Enable(GL_FOG);
    emu::Enable(GL_LIGHTING);
    emu::Translatef(1, 2, 3);
    emu::BindTexture(GL_TEXTURE_2D, 4);
    emu::NewList(emu::GenLists(1), GL_COMPILE);
    emu::Clear(GL_COLOR_BUFFER_BIT);
    // After Reset, GL_RED_BITS must read 0, so this format is discarded too.
    emu::SetFrameFormat({8, 8, 8, 8, 24, 8});
    emu::Reset();
    EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(emu::g_glEmulation.reported.empty());
    EXPECT_FALSE(emu::IsEnabled(GL_LIGHTING));
    // The model-view stack goes back to a single identity matrix, dropping the translation.
    EXPECT_EQ(emu::g_glEmulation.modelview, std::vector<emu::Mat4>{emu::Identity});
    EXPECT_TRUE(emu::g_glEmulation.textures.empty());
    EXPECT_TRUE(emu::g_glEmulation.lists.empty());
    // The list left open by NewList without EndList is no longer being compiled.
    EXPECT_EQ(emu::g_glEmulation.compiling, 0u);
    EXPECT_TRUE(emu::TakeCommands().empty());
    GLint bits = -1;
    emu::GetIntegerv(GL_RED_BITS, &bits);
    EXPECT_EQ(bits, 0);
    // List names start again from 1 after Reset.
    EXPECT_EQ(emu::GenLists(1), 1u);
    // Light 0 alone starts white.
    EXPECT_EQ(emu::g_glEmulation.lights[0].diffuse, (emu::Vec4{1, 1, 1, 1}));
    // Light 1 has a black diffuse colour with alpha 1.
    EXPECT_EQ(emu::g_glEmulation.lights[1].diffuse, (emu::Vec4{0, 0, 0, 1}));
}

} // namespace
} // namespace gl_emulation_test

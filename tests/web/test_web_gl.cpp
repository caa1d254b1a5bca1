// The web's OpenGL 1.x where it needs WebGL, in a page of Chromium: the device draws each
// batch with its own state, picks the back colour of back faces, keeps textures in the
// order they were given, and the web's reset starts GL afresh. What GL does without a
// device is tested on the desktop (tests/gl_emulation).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "../../platform/src/platform_state.h"
#include "gl_test_window.h"

namespace {

constexpr int Size = 64;

// A window-sized picture: one unit per pixel, the origin at the centre.
void PixelProjection() {
    glViewport(0, 0, Size, Size);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-Size / 2, Size / 2, -Size / 2, Size / 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A rectangle, counter-clockwise (front-facing) unless turned.
void Rect(float x0, float y0, float x1, float y1, bool clockwise = false) {
    glBegin(GL_QUADS);
    if (clockwise) std::swap(y0, y1);
    glTexCoord2f(0, 0);
    glVertex3f(x0, y0, 0);
    glTexCoord2f(1, 0);
    glVertex3f(x1, y0, 0);
    glTexCoord2f(1, 1);
    glVertex3f(x1, y1, 0);
    glTexCoord2f(0, 1);
    glVertex3f(x0, y1, 0);
    glEnd();
}

// The four quarters' pixels: top-left, top-right, bottom-left, bottom-right.
std::array<uint32_t, 4> Quarters(const test_support::GlTestWindow& gl) {
    return {gl.PixelAt(16, 16), gl.PixelAt(48, 16), gl.PixelAt(16, 48), gl.PixelAt(48, 48)};
}

TEST(WebGl, BatchesAreDrawnWithTheirOwnState) {
    test_support::GlTestWindow gl(Size, Size);
    PixelProjection();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    Rect(-32, -32, 0, 32); // the left half red
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(0, 1, 0);
    Rect(-32, 0, 32, 32); // green added to the top half
    glDisable(GL_BLEND);
    // Discarded by the alpha test: nothing changes.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glColor4f(1, 1, 1, 0.25f);
    Rect(-32, -32, 32, 32);
    EXPECT_EQ(Quarters(gl),
              (std::array<uint32_t, 4>{0xFFFF00FFu, 0x00FFFFFFu, 0xFF0000FFu, 0x0000FFFFu}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(WebGl, BackFacesShowTheBackColour) {
    test_support::GlTestWindow gl(Size, Size);
    PixelProjection();
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    const float none[] = {0, 0, 0, 1}, red[] = {1, 0, 0, 1}, green[] = {0, 1, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMaterialfv(GL_FRONT, GL_EMISSION, red);
    glMaterialfv(GL_BACK, GL_EMISSION, green);
    Rect(-32, -32, 0, 32);
    Rect(0, -32, 32, 32, true);
    const auto q = Quarters(gl);
    EXPECT_EQ(q[0], 0xFF0000FFu) << "front";
    EXPECT_EQ(q[1], 0x00FF00FFu) << "back";
}

TEST(WebGl, TexturesTakeTheirImagesInTheOrderGiven) {
    test_support::GlTestWindow gl(Size, Size);
    PixelProjection();
    const uint8_t red[] = {255, 0, 0, 255}, green[] = {0, 255, 0, 128};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    Rect(-32, 0, 0, 32);
    // A new image before the frame is read: what was drawn keeps the old one.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Rect(0, 0, 32, 32);
    // An incomplete texture (mipmaps asked for, only level 0 given, 2 x 2) is as if
    // texturing were off.
    const uint8_t greens[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, greens);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glColor3f(0, 0, 1);
    Rect(-32, -32, 0, 0);
    // Deleted, its name binds GL's default texture, which has no image.
    glDeleteTextures(1, &name);
    glColor3f(1, 1, 0);
    Rect(0, -32, 32, 0);
    EXPECT_EQ(Quarters(gl),
              (std::array<uint32_t, 4>{0xFF0000FFu, 0x00FF0080u, 0x0000FFFFu, 0xFFFF00FFu}));
}

TEST(WebGl, TheResetStartsGlAfresh) {
    test_support::GlTestWindow gl(Size, Size);
    GLint bits = 0;
    glGetIntegerv(GL_RED_BITS, &bits);
    EXPECT_EQ(bits, 8) << "the frame's format, as the device made it";
    glEnable(GL_LIGHTING);
    const GLuint list = glGenLists(1);
    glPopMatrix();
    // The layer's reset takes the context, the error and everything GL held.
    platform::ResetPlatformState();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsList(list));
    glGetIntegerv(GL_RED_BITS, &bits);
    EXPECT_EQ(bits, 0);
    // Even with no context, an error is GL's until the reset.
    glPopMatrix();
    platform::ResetPlatformState();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

// The web's own OpenGL 1.x where it needs no WebGL context (in Node): matrices as GL and
// GLU define them, read back with glGetFloatv; display lists replaying what they recorded;
// and calls outside the implemented set reported, never drawn as something else.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Matrix = std::array<float, 16>;

Matrix Current(GLenum which = GL_MODELVIEW_MATRIX) {
    Matrix m{};
    glGetFloatv(which, m.data());
    return m;
}

void ExpectNear(const Matrix& got, const Matrix& want) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "element " << i;
}

class WebGl : public ::testing::Test {
  protected:
    void SetUp() override {
        while (glGetError() != GL_NO_ERROR) {}
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

TEST_F(WebGl, MatricesComposeAsGlDefinesThem) {
    // Column-major, each call multiplying on the right.
    glTranslatef(1, 2, 3);
    glRotatef(90, 0, 0, 2); // the axis need not be of unit length
    glScalef(2, 3, 4);
    ExpectNear(Current(), {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1});

    glPushMatrix();
    glLoadIdentity();
    ExpectNear(Current(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    glPopMatrix();
    EXPECT_EQ(Current()[12], 1.0f);

    // Popping the last matrix is an error that leaves it.
    glPopMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    EXPECT_EQ(Current()[12], 1.0f);
}

TEST_F(WebGl, PerspectiveAndOrthoAreGlusAndGls) {
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45.0, 4.0 / 3.0, 0.1, 100.0);
    const float f = 1.0f / std::tan(22.5f * 3.14159265f / 180.0f);
    ExpectNear(Current(GL_PROJECTION_MATRIX),
               {f * 0.75f, 0, 0, 0, 0, f, 0, 0, 0, 0, -100.1f / 99.9f, -1, 0, 0,
                -2 * 100.0f * 0.1f / 99.9f, 0});
    glLoadIdentity();
    glOrtho(-2, 2, -1.5, 1.5, -2, 2);
    ExpectNear(Current(GL_PROJECTION_MATRIX),
               {0.5f, 0, 0, 0, 0, 1 / 1.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1});
    // The model-view matrix was not touched.
    ExpectNear(Current(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(WebGl, DisplayListsReplayWhatTheyRecorded) {
    const GLuint list = glGenLists(2);
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(glIsList(list + 1));

    // GL_COMPILE records without running; the list runs what it holds, each time.
    glNewList(list, GL_COMPILE);
    glTranslatef(1, 0, 0);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    glEndList();
    EXPECT_EQ(Current()[12], 0.0f);
    glCallList(list);
    glCallList(list);
    EXPECT_EQ(Current()[12], 2.0f);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[2], 0.75f);

    // GL_COMPILE_AND_EXECUTE runs as it records; a list called inside another is recorded
    // as the call, not as its contents.
    glLoadIdentity();
    glNewList(list + 1, GL_COMPILE_AND_EXECUTE);
    glCallList(list);
    glEndList();
    EXPECT_EQ(Current()[12], 1.0f);
    glCallList(list + 1);
    EXPECT_EQ(Current()[12], 2.0f);

    // A list within a list being made is an error.
    glNewList(list, GL_COMPILE);
    glNewList(list + 1, GL_COMPILE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    glEndList();
    glDeleteLists(list, 2);
    EXPECT_FALSE(glIsList(list));
}

TEST_F(WebGl, PixelStoreIsKeptAndChecked) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
}

// What is not implemented is an error, not a quiet no-op or a different picture; each
// says so on standard error, the browser's console (CTest's web.gl_messages checks the
// words), and a debug build stops there instead.
TEST_F(WebGl, UnsupportedCallsAreReported) {
    const struct {
        const char* what;
        void (*call)();
    } cases[] = {
        {"fog", [] { glEnable(GL_FOG); }},
        {"flat shading", [] { glShadeModel(GL_FLAT); }},
        {"blend texture environment",
         [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_BLEND)); }},
        {"a 1D texture", [] { glBindTexture(GL_TEXTURE_1D, 1); }},
        {"the colour matrix stack", [] { glMatrixMode(GL_COLOR); }},
        {"unknown state",
         [] {
             GLint v;
             glGetIntegerv(GL_FOG_MODE, &v);
         }},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM)) << c.what;
    }
}

} // namespace

// Matrices: each call as GL and GLU define it (the same steps on Mesa give the same
// matrices), the stacks, and what the matrices do to each vertex.
#include <gtest/gtest.h>

#include <array>

#include "gl_api.h"
#include "gl_test_window.h"

namespace gl_emulation_test {
namespace {

using Matrix = std::array<float, 16>;

using Matrices = FreshEmulation;

Matrix Current(const GlApi& gl, GLenum which) {
    Matrix m{};
    gl.getFloatv(which, m.data());
    return m;
}

TEST_F(Matrices, AsMesaMakesThem) {
    const struct {
        const char* what;
        Steps steps;
    } cases[] = {
        {"translate, turn about an axis not of unit length, scale",
         [](const GlApi& gl) {
             gl.translatef(1, 2, 3);
             gl.rotatef(90, 0, 0, 2);
             gl.scalef(2, 3, 4);
         }},
        {"a turn about a slanted axis", [](const GlApi& gl) { gl.rotatef(37, 1, 2, -0.5f); }},
        {"a turn about no axis at all", [](const GlApi& gl) { gl.rotatef(37, 0, 0, 0); }},
        {"a pushed matrix replaced and popped",
         [](const GlApi& gl) {
             gl.translatef(5, 0, 0);
             gl.pushMatrix();
             gl.loadIdentity();
             gl.rotatef(10, 1, 0, 0);
             gl.popMatrix();
             gl.scalef(1, 2, 1);
         }},
        {"perspective as the library sets it up",
         [](const GlApi& gl) {
             gl.matrixMode(GL_PROJECTION);
             gl.perspective(45.0, 800.0 / 600.0, 0.1, 100.0);
             gl.matrixMode(GL_MODELVIEW);
         }},
        {"orthographic, then a frustum",
         [](const GlApi& gl) {
             gl.matrixMode(GL_PROJECTION);
             gl.ortho(-2, 2, -1.5, 1.5, -2, 2);
             gl.frustum(-1, 2, -1, 1, 0.5, 50);
             gl.matrixMode(GL_MODELVIEW);
         }},
        {"the texture matrix",
         [](const GlApi& gl) {
             gl.matrixMode(GL_TEXTURE);
             gl.translatef(0.5f, 0.25f, 0);
             gl.scalef(2, 2, 1);
             gl.matrixMode(GL_MODELVIEW);
         }},
    };
    test_support::GlTestWindow window(16, 16);
    for (const auto& c : cases) {
        emu::Reset();
        c.steps(Emulation);
        for (GLenum m : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
            Mesa.matrixMode(m);
            Mesa.loadIdentity();
        }
        Mesa.matrixMode(GL_MODELVIEW);
        c.steps(Mesa);
        for (GLenum which : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX}) {
            const Matrix ours = Current(Emulation, which), mesa = Current(Mesa, which);
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(ours[i], mesa[i], 1e-5f)
                    << c.what << ", matrix " << which << ", element " << i;
        }
    }
}

TEST_F(Matrices, VerticesAndTextureCoordinatesGoThroughThem) {
    // Vertices go to eye coordinates as they are given, under the model-view of that
    // moment; texture coordinates through the texture matrix, q included.
    emu::Translatef(10, 0, 0);
    emu::MatrixMode(GL_TEXTURE);
    emu::Scalef(2, 3, 1);
    emu::MatrixMode(GL_MODELVIEW);
    emu::Begin(GL_LINES);
    emu::TexCoord2f(0.5f, 0.25f);
    emu::Vertex3f(1, 2, 3);
    emu::LoadIdentity(); // an error inside glBegin: the model-view stays
    emu::Vertex3f(1, 2, 3);
    emu::End();
    const std::vector<emu::BatchVertex> v = TakeVertices();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].eye, (emu::Vec4{11, 2, 3, 1}));
    EXPECT_EQ(v[1].eye, (emu::Vec4{11, 2, 3, 1}));
    EXPECT_EQ(v[0].tex, (emu::Vec4{1, 0.75f, 0, 1}));
    EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_INVALID_OPERATION));

    // A projective texture coordinate marks its batch, so that the device divides by q.
    emu::MatrixMode(GL_TEXTURE);
    const float projective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    emu::LoadMatrixf(projective);
    emu::MatrixMode(GL_MODELVIEW);
    emu::Begin(GL_POINTS);
    emu::Vertex3f(0, 0, 0);
    emu::End();
    const std::vector<emu::DrawCommand> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].projective);
    EXPECT_EQ(draws[0].vertices[0].tex[3], 2.0f);

    // The projection goes with each batch, as it was when the batch was drawn.
    emu::MatrixMode(GL_PROJECTION);
    emu::Ortho(-2, 2, -1, 1, -1, 1);
    emu::Begin(GL_POINTS);
    emu::Vertex3f(0, 0, 0);
    emu::End();
    const std::vector<emu::DrawCommand> later = TakeDraws();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].state.projection[0], 0.5f);
}

} // namespace
} // namespace gl_emulation_test

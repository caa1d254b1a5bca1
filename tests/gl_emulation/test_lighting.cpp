// Lighting: each vertex's colour by the GL 1.x lighting equation, worked by hand for the
// plain cases, and for the rest compared vertex by vertex with Mesa's own fixed function
// on the desktop's GL, through feedback mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "gl_api.h"
#include "gl_feedback.h"
#include "gl_test_window.h"

namespace gl_emulation_test {
namespace {

using Colour = std::array<float, 4>;

class Lighting : public testing::Test {
  protected:
    void SetUp() override { emu::Reset(); }
};

// One point, lit, and the colours the emulation gave it.
emu::BatchVertex LitPoint(float nx, float ny, float nz, float x = 0, float y = 0, float z = 0) {
    emu::Normal3f(nx, ny, nz);
    emu::Begin(GL_POINTS);
    emu::Vertex3f(x, y, z);
    emu::End();
    const std::vector<emu::BatchVertex> v = TakeVertices();
    return v.empty() ? emu::BatchVertex{} : v[0];
}

void ExpectColour(const emu::Vec4& got, const Colour& want, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6f) << what << ", component " << i;
}

TEST_F(Lighting, TheEquationsPlainCases) {
    // GL's initial material (ambient 0.2, diffuse 0.8 with alpha 1, no specular) and light 0
    // (white, no ambient, from +z), under the scene's ambient of 0.2.
    emu::Enable(GL_LIGHTING);
    emu::Enable(GL_LIGHT0);
    const struct {
        const char* what;
        std::array<float, 3> normal;
        Colour colour;
    } normals[] = {
        {"facing the light", {0, 0, 1}, {0.84f, 0.84f, 0.84f, 1}}, // 0.2 * 0.2 + 0.8
        {"at 60 degrees", {0, 0.8660254f, 0.5f}, {0.44f, 0.44f, 0.44f, 1}},
        {"edge on", {1, 0, 0}, {0.04f, 0.04f, 0.04f, 1}},
        {"facing away: no negative light", {0, 0, -1}, {0.04f, 0.04f, 0.04f, 1}},
        // Normals are used as given unless GL_NORMALIZE says otherwise.
        {"a normal of length 2", {0, 0, 2}, {1, 1, 1, 1}},
    };
    for (const auto& n : normals)
        ExpectColour(LitPoint(n.normal[0], n.normal[1], n.normal[2]).front, n.colour, n.what);

    // Emission adds; a point light 2 away attenuated by 1 / (1 + 1 * 2).
    const float emission[] = {0.1f, 0.2f, 0.3f, 1};
    emu::Materialfv(GL_FRONT, GL_EMISSION, emission);
    const float position[] = {0, 0, 2, 1};
    emu::Lightfv(GL_LIGHT0, GL_POSITION, position);
    emu::Lightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 1);
    ExpectColour(LitPoint(0, 0, 1).front, {0.14f + 0.8f / 3, 0.24f + 0.8f / 3, 0.34f + 0.8f / 3, 1},
                 "emission and an attenuated point light");
    // A spot that points away leaves only emission and the scene's ambient.
    const float away[] = {0, 0, 1};
    emu::Lightfv(GL_LIGHT0, GL_SPOT_DIRECTION, away);
    emu::Lightf(GL_LIGHT0, GL_SPOT_CUTOFF, 30);
    ExpectColour(LitPoint(0, 0, 1).front, {0.14f, 0.24f, 0.34f, 1}, "outside the spot");

    // Without lighting, the current colour, clamped.
    emu::Disable(GL_LIGHTING);
    emu::Color4f(1.5f, 0.25f, -1, 0.5f);
    ExpectColour(LitPoint(0, 0, 1).front, {1, 0.25f, 0, 0.5f}, "unlit");
}

// Each case lights a few points (and, for the back side, a triangle facing away) on both
// GLs, from the same steps.
struct MesaCase {
    const char* what;
    Steps setUp;
    bool backFacing = false; // the vertices drawn are a clockwise triangle
};

void Points(const GlApi& gl) {
    const float normals[][3] = {
        {0, 0, 1}, {0.6f, 0, 0.8f}, {0, -1, 0}, {0.3f, 0.4f, -0.5f}, {-0.7f, 0.7f, 0.1f}};
    // None at the eye, where a local viewer has no direction.
    const float places[][3] = {
        {0, 0, -20}, {20, -10, 5}, {-30, 25, -40}, {5, 35, 10}, {-15, -20, 30}};
    gl.begin(GL_POINTS);
    for (int i = 0; i < 5; ++i) {
        gl.normal3f(normals[i][0], normals[i][1], normals[i][2]);
        gl.vertex3f(places[i][0], places[i][1], places[i][2]);
    }
    gl.end();
}

void ClockwiseTriangle(const GlApi& gl) {
    gl.begin(GL_TRIANGLES);
    gl.normal3f(0, 0, 1);
    gl.vertex3f(0, 0, 0);
    gl.normal3f(0.3f, 0.2f, 0.9f);
    gl.vertex3f(0, 30, -10);
    gl.normal3f(-0.2f, 0.1f, 1);
    gl.vertex3f(30, 0, 10);
    gl.end();
}

void White(const GlApi& gl, GLenum light) {
    const float white[] = {1, 1, 1, 1};
    gl.lightfv(light, GL_DIFFUSE, white);
    gl.lightfv(light, GL_SPECULAR, white);
}

const MesaCase MesaCases[] = {
    {"a directional light, GL's initial material",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         const float from[] = {0.3f, 0.5f, 1, 0};
         gl.lightfv(GL_LIGHT0, GL_POSITION, from);
     }},
    {"a point light, attenuated, given under a turned model-view",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT1);
         White(gl, GL_LIGHT1);
         gl.pushMatrix();
         gl.rotatef(30, 0, 1, 0);
         const float at[] = {10, 40, 30, 1};
         gl.lightfv(GL_LIGHT1, GL_POSITION, at);
         gl.popMatrix();
         gl.lightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 0.5f);
         gl.lightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.01f);
         gl.lightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.0005f);
     }},
    {"a spot light",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         const float at[] = {0, 0, 60, 1}, down[] = {0, 0.1f, -1};
         gl.lightfv(GL_LIGHT0, GL_POSITION, at);
         gl.lightfv(GL_LIGHT0, GL_SPOT_DIRECTION, down);
         gl.lightf(GL_LIGHT0, GL_SPOT_CUTOFF, 35);
         gl.lightf(GL_LIGHT0, GL_SPOT_EXPONENT, 4);
     }},
    {"specular highlights, viewer at infinity",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         const float from[] = {-0.2f, 0.4f, 1, 0}, shine[] = {0.9f, 0.8f, 0.7f, 1};
         gl.lightfv(GL_LIGHT0, GL_POSITION, from);
         gl.materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, shine);
         gl.materialf(GL_FRONT_AND_BACK, GL_SHININESS, 16);
     }},
    {"specular highlights, local viewer",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         const float at[] = {10, 30, 50, 1}, shine[] = {0.9f, 0.8f, 0.7f, 1}, local = 1;
         gl.lightfv(GL_LIGHT0, GL_POSITION, at);
         gl.lightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
         gl.materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, shine);
         gl.materialf(GL_FRONT_AND_BACK, GL_SHININESS, 5);
     }},
    {"two lights, emission and the scene's ambient",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         gl.enable(GL_LIGHT2);
         White(gl, GL_LIGHT2);
         const float ambient[] = {0.1f, 0.3f, 0.2f, 1}, reddish[] = {0.6f, 0.1f, 0.1f, 1},
                     from[] = {1, 0, 0.2f, 0}, glow[] = {0.05f, 0.1f, 0, 1},
                     lightAmbient[] = {0.2f, 0.2f, 0.4f, 1};
         gl.lightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
         gl.lightfv(GL_LIGHT2, GL_DIFFUSE, reddish);
         gl.lightfv(GL_LIGHT2, GL_POSITION, from);
         gl.lightfv(GL_LIGHT2, GL_AMBIENT, lightAmbient);
         gl.materialfv(GL_FRONT, GL_EMISSION, glow);
     }},
    {"colour material: diffuse follows the colour, glMaterial of it ignored",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         gl.colorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
         gl.enable(GL_COLOR_MATERIAL);
         gl.color4f(0.9f, 0.3f, 0.2f, 0.6f);
         const float blue[] = {0, 0, 1, 1};
         gl.materialfv(GL_FRONT, GL_DIFFUSE, blue);
     }},
    {"colour material: ambient and diffuse, then switched off",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         const float ambient[] = {0.5f, 0.5f, 0.5f, 1};
         gl.lightfv(GL_LIGHT0, GL_AMBIENT, ambient);
         gl.enable(GL_COLOR_MATERIAL);
         gl.color4f(0.2f, 0.7f, 0.4f, 1);
         // The material keeps the colour it tracked last.
         gl.disable(GL_COLOR_MATERIAL);
         gl.color4f(1, 0, 1, 1);
     }},
    {"colour material: emission",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         gl.colorMaterial(GL_FRONT, GL_EMISSION);
         gl.enable(GL_COLOR_MATERIAL);
         gl.color4f(0.3f, 0.1f, 0.5f, 1);
     }},
    {"normals scaled by the model-view, used as they come",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         gl.scalef(0.5f, 0.5f, 0.5f);
     }},
    {"normals scaled by the model-view, GL_NORMALIZE",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         gl.enable(GL_NORMALIZE);
         gl.scalef(0.5f, 2, 0.5f);
     }},
    {"normals scaled evenly, GL_RESCALE_NORMAL",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         gl.enable(GL_RESCALE_NORMAL);
         gl.scalef(1.5f, 1.5f, 1.5f);
     }},
    {"the demo's cloud light: a near point light, local viewer, diffuse colour material",
     [](const GlApi& gl) {
         const float ambient[] = {0.5f, 0.5f, 0.5f, 1}, at[] = {0, 10, 0, 0.1f}, local = 1;
         gl.lightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
         gl.enable(GL_NORMALIZE);
         gl.enable(GL_LIGHTING);
         gl.lightfv(GL_LIGHT0, GL_AMBIENT, ambient);
         White(gl, GL_LIGHT0);
         gl.enable(GL_LIGHT0);
         gl.lightfv(GL_LIGHT0, GL_POSITION, at);
         gl.colorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
         gl.enable(GL_COLOR_MATERIAL);
         gl.color4f(1, 1, 1, 0.5f);
     }},
    {"two-sided lighting: a back face takes the back material and the reversed normal",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         const float on = 1, from[] = {0.2f, 0.3f, -1, 0}, backColour[] = {0.2f, 0.9f, 0.4f, 0.7f};
         gl.lightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &on);
         gl.lightfv(GL_LIGHT0, GL_POSITION, from);
         gl.materialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, backColour);
     },
     true},
    {"two-sided lighting: a front face as one-sided",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT0);
         const float on = 1, backColour[] = {0.2f, 0.9f, 0.4f, 1};
         gl.lightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &on);
         gl.materialfv(GL_BACK, GL_DIFFUSE, backColour);
         gl.frontFace(GL_CW); // the clockwise triangle faces the viewer
     },
     true},
};

TEST_F(Lighting, AgreesWithMesaVertexByVertex) {
    for (const MesaCase& c : MesaCases) {
        emu::Reset();
        c.setUp(Emulation);
        c.backFacing ? ClockwiseTriangle(Emulation) : Points(Emulation);
        const std::vector<emu::DrawCommand> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 1u) << c.what;
        // The device shows the back colour where the triangle faces away.
        const bool backColours =
            c.backFacing && draws[0].state.twoSided && draws[0].state.raster.frontFace == GL_CCW;

        test_support::GlTestWindow window(256, 256);
        test_support::SetPixelEyeProjection(window.Width(), window.Height());
        const auto mesa = test_support::CaptureFeedback([&] {
            c.setUp(Mesa);
            c.backFacing ? ClockwiseTriangle(Mesa) : Points(Mesa);
        });
        std::vector<test_support::FeedbackVertex> theirs;
        for (const auto& p : mesa)
            theirs.insert(theirs.end(), p.Vertices.begin(), p.Vertices.end());
        ASSERT_EQ(theirs.size(), draws[0].vertices.size()) << c.what;
        for (size_t i = 0; i < theirs.size(); ++i) {
            // Mesa may hand a polygon over from any of its vertices: each of ours is matched
            // with Mesa's at the same place.
            const emu::BatchVertex& v = draws[0].vertices[i];
            const auto same = std::find_if(theirs.begin(), theirs.end(), [&](const auto& m) {
                const auto eye = test_support::EyeFromWindow(m, window.Width(), window.Height());
                return std::abs(eye.X - v.eye[0]) < 1e-3f && std::abs(eye.Y - v.eye[1]) < 1e-3f;
            });
            ASSERT_NE(same, theirs.end()) << c.what << ", vertex " << i;
            const emu::Vec4& ours = backColours ? v.back : v.front;
            const float mesaColour[] = {same->R, same->G, same->B, same->A};
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(ours[k], mesaColour[k], 1e-4f)
                    << c.what << ", vertex " << i << ", component " << k;
        }
    }
}

} // namespace
} // namespace gl_emulation_test

// Lighting: each vertex's colour by the GL 1.x lighting equation, term by term as worked
// by hand, and for a few richer scenes compared vertex by vertex with Mesa's own fixed
// function on the desktop's GL, through feedback mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "gl_api.h"
#include "gl_feedback.h"
#include "gl_test_window.h"

namespace gl_emulation_test {
namespace {

using Colour = std::array<float, 4>;

using Lighting = FreshEmulation;

// One point, lit, and the colours the emulation gave it.
emu::BatchVertex LitPoint(const std::array<float, 3>& normal, const std::array<float, 3>& at) {
    // The current normal is set before glBegin, so the single vertex is lit with it.
    emu::Normal3f(normal[0], normal[1], normal[2]);
    emu::Begin(GL_POINTS);
    emu::Vertex3f(at[0], at[1], at[2]);
    emu::End();
    // If nothing was drawn, a default-constructed vertex is returned, so the failure shows up as
    // wrong colours rather than an out-of-range index.
    const std::vector<emu::BatchVertex> v = TakeVertices();
    return v.empty() ? emu::BatchVertex{} : v[0];
}

// Each of the four components is compared with an absolute tolerance of 1e-6.
void ExpectColour(const emu::Vec4& got, const Colour& want, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6f) << what << ", component " << i;
}

// Used for cos(Pi / 8), the cosine of 22.5 degrees in the local-viewer specular case.
constexpr float Pi = 3.14159265358979f;

Colour Grey(float v, float alpha = 1) {
    return {v, v, v, alpha};
}

// Takes the array by value so that a case can pass a braced list of four floats; Lightfv only
// reads it during the call.
void Set(GLenum light, GLenum pname, std::array<float, 4> v) {
    emu::Lightfv(light, pname, v.data());
}

void SetMaterial(GLenum face, GLenum pname, std::array<float, 4> v) {
    emu::Materialfv(face, pname, v.data());
}

TEST_F(Lighting, FollowsTheEquations) {
    // Each case on GL's initial material (ambient 0.2, diffuse 0.8 with alpha 1, no
    // specular) and light 0 (white, no ambient, from +z, from infinitely far) under the
    // scene's ambient of 0.2, so that 0.04 is the least a colour gets.
    const struct {
        const char* what;
        void (*setUp)();
        std::array<float, 3> normal;
        std::array<float, 3> at;
        Colour front;
        std::optional<Colour> back = {}; // the front's when not given
    } cases[] = {
        {"facing the light", [] {}, {0, 0, 1}, {0, 0, 0}, Grey(0.04f + 0.8f)},
        {"at 60 degrees to it", [] {}, {0, 0.8660254f, 0.5f}, {0, 0, 0}, Grey(0.04f + 0.4f)},
        {"edge on", [] {}, {1, 0, 0}, {0, 0, 0}, Grey(0.04f)},
        {"facing away: no negative light", [] {}, {0, 0, -1}, {0, 0, 0}, Grey(0.04f)},
        {"a normal of length 2, used as it is given", [] {}, {0, 0, 2}, {0, 0, 0}, Grey(1)},
        {"the same normalised",
         [] { emu::Enable(GL_NORMALIZE); },
         {0, 0, 2},
         {0, 0, 0},
         Grey(0.84f)},
        {"a model-view scaled by 2 halves the normal",
         [] { emu::Scalef(2, 2, 2); },
         {0, 0, 1},
         {0, 0, 0},
         Grey(0.04f + 0.4f)},
        {"GL_RESCALE_NORMAL undoes only that: a normal given at half length stays so",
         [] {
             // With the scale of 2, the normal (0, 0, 0.5) comes out at 0.25 after the inverse
             // transpose. The rescale doubles it back to 0.5, so the diffuse is 0.8 times 0.5,
             // which is 0.4.
             emu::Scalef(2, 2, 2);
             emu::Enable(GL_RESCALE_NORMAL);
         },
         {0, 0, 0.5f},
         {0, 0, 0},
         Grey(0.04f + 0.4f)},
        {"emission adds",
         [] {
             SetMaterial(GL_FRONT, GL_EMISSION, {0.1f, 0.05f, 0, 1});
         },
         {0, 0, 1},
         {0, 0, 0},
         {0.94f, 0.89f, 0.84f, 1}},
        {"the light's ambient, on the material's",
         [] {
             Set(GL_LIGHT0, GL_AMBIENT, {0.5f, 0.5f, 0.5f, 1});
         },
         {0, 0, 1},
         {0, 0, 0},
         Grey(0.84f + 0.2f * 0.5f)},
        {"a point light 2 away, linear attenuation 1",
         [] {
             // The light sits 2 away along +z, so the attenuation is 1 / (1 + 1 × 2).
             Set(GL_LIGHT0, GL_POSITION, {0, 0, 2, 1});
             emu::Lightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 1);
         },
         {0, 0, 1},
         {0, 0, 0},
         Grey(0.04f + 0.8f / (1 + 2))},
        {"a point light 2 away, constant 0.5 and quadratic 0.25",
         [] {
             // (0, 0, 4, 2) means (0, 0, 2), so the attenuation is 1 / (0.5 + 0.25 × 2²), which is
             // 1 / 1.5.
             Set(GL_LIGHT0, GL_POSITION, {0, 0, 4, 2}); // w divides
             emu::Lightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.5f);
             emu::Lightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.25f);
         },
         {0, 0, 1},
         {0, 0, 0},
         Grey(0.04f + 0.8f / (0.5f + 0.25f * 4))},
        // Seen from 5 to the side of a spot 10 above, light comes in at cos a = 2 / sqrt 5
        // both to the spot's axis and to the normal.
        {"inside a spot of 45 degrees, exponent 2",
         [] {
             // From (5, 0, 0) the light lies along (-5, 0, 10) / √125. Its cosine with the normal,
             // and with the reversed spot direction, is 10 / √125, about 0.894, which is above cos
             // 45 degrees, so the point is inside the spot. Exponent 2 gives a spot factor of 0.8.
             Set(GL_LIGHT0, GL_POSITION, {0, 0, 10, 1});
             Set(GL_LIGHT0, GL_SPOT_DIRECTION, {0, 0, -1, 0});
             emu::Lightf(GL_LIGHT0, GL_SPOT_CUTOFF, 45);
             emu::Lightf(GL_LIGHT0, GL_SPOT_EXPONENT, 2);
         },
         {0, 0, 1},
         {5, 0, 0},
         Grey(0.04f + 0.8f * 0.8f * 0.8944272f)},
        {"outside a spot of 20 degrees",
         [] {
             // Here 0.894 is below cos 20 degrees, about 0.94, so only the 0.04 of scene ambient
             // remains.
             Set(GL_LIGHT0, GL_POSITION, {0, 0, 10, 1});
             Set(GL_LIGHT0, GL_SPOT_DIRECTION, {0, 0, -1, 0});
             emu::Lightf(GL_LIGHT0, GL_SPOT_CUTOFF, 20);
         },
         {0, 0, 1},
         {5, 0, 0},
         Grey(0.04f)},
        // Specular 0.5 with shininess 10 over a diffuse of 0.2.
        {"specular, the viewer infinitely far: the half vector is +z",
         [] {
             // With the light along +z and the viewer at infinity along +z, the half vector is +z.
             // The 60-degree normal then gives n·h = 0.5 and a diffuse of 0.2 × 0.5.
             SetMaterial(GL_FRONT, GL_DIFFUSE, {0.2f, 0.2f, 0.2f, 1});
             SetMaterial(GL_FRONT, GL_SPECULAR, {0.5f, 0.5f, 0.5f, 1});
             emu::Materialf(GL_FRONT, GL_SHININESS, 10);
         },
         {0, 0.8660254f, 0.5f},
         {0, 0, 0},
         Grey(0.04f + 0.2f * 0.5f + 0.5f * std::pow(0.5f, 10.0f))},
        {"specular, a local viewer 45 degrees off: the half vector 22.5 degrees off",
         [] {
             // The direction from (10, 0, -10) to the eye is 45 degrees off +z. Halving the angle
             // with the light gives 22.5 degrees, so n·h = cos(Pi / 8) and the full diffuse of 0.2
             // applies.
             SetMaterial(GL_FRONT, GL_DIFFUSE, {0.2f, 0.2f, 0.2f, 1});
             SetMaterial(GL_FRONT, GL_SPECULAR, {0.5f, 0.5f, 0.5f, 1});
             emu::Materialf(GL_FRONT, GL_SHININESS, 10);
             const float on = 1;
             emu::LightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &on);
         },
         {0, 0, 1},
         {10, 0, -10},
         Grey(0.04f + 0.2f + 0.5f * std::pow(std::cos(Pi / 8), 10.0f))},
        {"colour material: the diffuse colour, its alpha too",
         [] {
             // The diffuse colour becomes (0.5, 0.25, 1, 0.6). Adding the 0.04 ambient gives 0.54,
             // 0.29 and 1.04, the last clamped to 1, and the alpha 0.6 comes from the diffuse.
             emu::ColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
             emu::Enable(GL_COLOR_MATERIAL);
             emu::Color4f(0.5f, 0.25f, 1, 0.6f);
         },
         {0, 0, 1},
         {0, 0, 0},
         {0.54f, 0.29f, 1, 0.6f}},
        {"colour material: glMaterial of what it tracks is ignored",
         [] {
             emu::ColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
             emu::Enable(GL_COLOR_MATERIAL);
             emu::Color4f(0.5f, 0.25f, 1, 0.6f);
             SetMaterial(GL_FRONT, GL_DIFFUSE, {0, 0, 0, 1});
         },
         {0, 0, 1},
         {0, 0, 0},
         {0.54f, 0.29f, 1, 0.6f}},
        {"colour material switched off keeps the colour it tracked last",
         [] {
             // The initial colour material mode tracks ambient and diffuse. The 0.5 grey leaves an
             // ambient of 0.5 × 0.2 and a diffuse of 0.5, and the red set after disabling is never
             // picked up.
             emu::Enable(GL_COLOR_MATERIAL); // ambient and diffuse
             emu::Color4f(0.5f, 0.5f, 0.5f, 1);
             emu::Disable(GL_COLOR_MATERIAL);
             emu::Color4f(1, 0, 0, 1);
         },
         {0, 0, 1},
         {0, 0, 0},
         Grey(0.5f * 0.2f + 0.5f)},
        {"two-sided: the back takes its own material and the reversed normal",
         [] {
             // The reversed normal (0, 0, -1) faces away from the light, so the back gets no
             // diffuse. It keeps only 0.2 times its green ambient of 1, with alpha 0.5 from its
             // diffuse.
             const float on = 1;
             emu::LightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &on);
             SetMaterial(GL_BACK, GL_AMBIENT_AND_DIFFUSE, {0, 1, 0, 0.5f});
         },
         {0, 0, 1},
         {0, 0, 0},
         Grey(0.84f),
         Colour{0, 0.2f, 0, 0.5f}},
        {"no lighting: the current colour, clamped",
         [] {
             // Without lighting, each component of the current colour is clamped into 0 to 1: 1.5
             // becomes 1 and -1 becomes 0.
             emu::Disable(GL_LIGHTING);
             emu::Color4f(1.5f, 0.25f, -1, 0.5f);
         },
         {0, 0, 1},
         {0, 0, 0},
         {1, 0.25f, 0, 0.5f}},
    };
    // Every case starts from Reset, so one case's lights and materials never leak into the next.
    for (const auto& c : cases) {
        emu::Reset();
        emu::Enable(GL_LIGHTING);
        emu::Enable(GL_LIGHT0);
        c.setUp();
        const emu::BatchVertex v = LitPoint(c.normal, c.at);
        ExpectColour(v.front, c.front, c.what);
        // A case with no back colour expects the back to equal the front.
        ExpectColour(v.back, c.back.value_or(c.front), std::string(c.what) + ", back");
        EXPECT_EQ(emu::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
}

// Each case lights a few points (and, for the back side, a triangle facing away) on both
// GLs, from the same steps.
struct MesaCase {
    const char* what;
    Steps setUp;
    // A back-facing case draws ClockwiseTriangle instead of Points.
    bool backFacing = false; // the vertices drawn are a clockwise triangle
};

// Some normals, such as (0.3, 0.4, -0.5), are not of unit length. Unless a case enables
// GL_NORMALIZE, both GLs light them as given.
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

// Light 1's diffuse starts black, so a case using it needs this to see any diffuse or specular
// light.
void White(const GlApi& gl, GLenum light) {
    const float white[] = {1, 1, 1, 1};
    gl.lightfv(light, GL_DIFFUSE, white);
    gl.lightfv(light, GL_SPECULAR, white);
}

const MesaCase MesaCases[] = {
    {"a point light, attenuated, given under a turned model-view",
     [](const GlApi& gl) {
         gl.enable(GL_LIGHTING);
         gl.enable(GL_LIGHT1);
         White(gl, GL_LIGHT1);
         // The position is transformed by the model-view current when it is given. Push and pop
         // keep the rotation from reaching the points drawn afterwards.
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
         // The spot direction takes three components only.
         const float at[] = {0, 0, 60, 1}, down[] = {0, 0.1f, -1};
         gl.lightfv(GL_LIGHT0, GL_POSITION, at);
         gl.lightfv(GL_LIGHT0, GL_SPOT_DIRECTION, down);
         gl.lightf(GL_LIGHT0, GL_SPOT_CUTOFF, 35);
         gl.lightf(GL_LIGHT0, GL_SPOT_EXPONENT, 4);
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
    {"the demo's cloud light: a near point light, local viewer, diffuse colour material",
     [](const GlApi& gl) {
         // The w of 0.1 puts the point light at (0, 100, 0) once divided out.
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
         // With w = 0 this is a directional light coming mostly from -z, behind the triangle's +z
         // normals, which is where the reversed normals of a back face point.
         const float on = 1, from[] = {0.2f, 0.3f, -1, 0}, backColour[] = {0.2f, 0.9f, 0.4f, 0.7f};
         gl.lightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &on);
         gl.lightfv(GL_LIGHT0, GL_POSITION, from);
         gl.materialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, backColour);
     },
     true},
};

TEST_F(Lighting, AgreesWithMesaVertexByVertex) {
    for (const MesaCase& c : MesaCases) {
        emu::Reset();
        c.setUp(Emulation);
        // Whichever primitive the case draws is made from the same GlApi calls on each GL.
        c.backFacing ? ClockwiseTriangle(Emulation) : Points(Emulation);
        const std::vector<emu::DrawCommand> draws = TakeDraws();
        // All of a case's vertices must arrive in one batch, because only draws[0] is compared.
        ASSERT_EQ(draws.size(), 1u) << c.what;
        // The device shows the back colour where the triangle faces away.
        const bool backColours =
            c.backFacing && draws[0].state.twoSided && draws[0].state.raster.frontFace == GL_CCW;

        // The window's context is current while the Mesa steps run. The projection is the one
        // EyeFromWindow later inverts to get eye x and y from Mesa's window coordinates.
        test_support::GlTestWindow window(256, 256);
        test_support::SetPixelEyeProjection(window.Width(), window.Height());
        // Mesa's steps run in feedback mode. The buffer has room for FeedbackFloats floats.
        const auto mesa = test_support::CaptureFeedback(
            [&] {
                c.setUp(Mesa);
                c.backFacing ? ClockwiseTriangle(Mesa) : Points(Mesa);
            },
            FeedbackFloats);
        // Mesa's primitives are flattened into one vertex list, to match the emulation's single
        // batch.
        std::vector<test_support::FeedbackVertex> theirs;
        for (const auto& p : mesa)
            theirs.insert(theirs.end(), p.Vertices.begin(), p.Vertices.end());
        // Both GLs must hand over the same number of vertices before they are matched.
        ASSERT_EQ(theirs.size(), draws[0].vertices.size()) << c.what;
        for (size_t i = 0; i < theirs.size(); ++i) {
            // Mesa may hand a polygon over from any of its vertices: each of ours is matched
            // with Mesa's at the same place.
            const emu::BatchVertex& v = draws[0].vertices[i];
            // Vertices are matched on eye x and y within 1e-3; depth is not compared.
            const auto same = std::find_if(theirs.begin(), theirs.end(), [&](const auto& m) {
                const auto eye = test_support::EyeFromWindow(m, window.Width(), window.Height());
                return std::abs(eye.X - v.eye[0]) < 1e-3f && std::abs(eye.Y - v.eye[1]) < 1e-3f;
            });
            ASSERT_NE(same, theirs.end()) << c.what << ", vertex " << i;
            // The emulation keeps both colours per vertex, so the side the device would show is
            // the one compared.
            const emu::Vec4& ours = backColours ? v.back : v.front;
            const float mesaColour[] = {same->R, same->G, same->B, same->A};
            // Colours must agree with Mesa's to within 1e-4 per component.
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(ours[k], mesaColour[k], 1e-4f)
                    << c.what << ", vertex " << i << ", component " << k;
        }
    }
}

} // namespace
} // namespace gl_emulation_test

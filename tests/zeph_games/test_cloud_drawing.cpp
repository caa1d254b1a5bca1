// Drawing of cloud layers on a real GL context: blending factors by type, the state left
// behind, one billboard per seeded emitter showing its cell (feedback and pixels), and no
// read past the layer.
#include <array>
#include <cstring>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl_feedback.h"
#include "gl_state.h"
#include "gl_test_window.h"
#include "layer_fixture.h"
#include "lumora/render.h"
#include "lumora/window.h"
#include "lumora/zeph_games/clouds.h"

using namespace Lumora;
using namespace Zeph_Games;
using test_layers::GuardedLayer;

namespace {

using test_support::Int;
using test_support::Mat;
using test_support::ModelView;

// Emitters in a row along x, 40 eye units apart, upright, half-side 10.
void PlaceInARow(std::span<TGLFX_Particle> layer, int32_t count) {
    // Emitter i sits at x = -300 + 40 i, so 12 emitters have centres from -300 to 140 and 16 reach
    // 300.
    for (int32_t i = 0; i < count; ++i) {
        layer[i].Pos = {-300.0f + 40.0f * static_cast<float>(i), 0.0f, 0.0f};
        layer[i].Size = 10.0f;
        layer[i].Ang = 0.0f;
    }
    // The count lives only in the first record's MaxObj; GenClouds takes its count from there, as
    // NeverReadsPastTheLayer shows by changing only layer[0].MaxObj.
    layer[0].MaxObj = count;
}

// An 8 x 4 sprite sheet with one texel per cell: cell (c, r), r counted from the t = 1
// edge, is (32 c, 64 r, 200) and opaque, except cell (7, 3), which is white and fully
// transparent. Rows are stored bottom up, so cell row r is texture row 3 - r.
GLuint MakeSheet() {
    std::array<uint8_t, 8 * 4 * 4> texels{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) {
            // Cell row r goes to texture row 3 - r. For example, cell (2, 1) lands in texture row
            // 2 at byte offset (2 * 8 + 2) * 4 = 72.
            uint8_t* t = &texels[((3 - r) * 8 + c) * 4];
            const bool clear = c == 7 && r == 3;
            t[0] = clear ? 255 : static_cast<uint8_t>(32 * c);
            t[1] = clear ? 255 : static_cast<uint8_t>(64 * r);
            t[2] = clear ? 255 : 200;
            t[3] = clear ? 0 : 255;
        }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Only level 0 is given. The NEAREST filters set below need no mipmaps, so the texture is
    // complete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // REPEAT makes coordinates past the sheet wrap around, so emitters 8 to 15 show cells (i mod
    // 8, i mod 4).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return tex;
}

class CloudDrawing : public testing::Test {
  protected:
    void SetUp() override {
        // Width and Height are set to the window's size before every test. The projection makes
        // one eye unit one pixel, with the origin at the window centre (eye x -300 is pixel x
        // 100).
        Width = 800;
        Height = 600;
        test_support::SetPixelEyeProjection(800, 600);
    }
    // The member window is built before SetUp runs, so a GL context exists when the projection is
    // set.
    test_support::GlTestWindow win{800, 600};
};

} // namespace

TEST_F(CloudDrawing, TypesChooseTheirBlendingFactors) {
    struct TypeCase {
        int32_t Type;
        GLenum Src, Dst;
    };
    const TypeCase cases[] = {
        {CLOUD_BRIGHT, GL_ONE, GL_ONE_MINUS_SRC_COLOR},
        {CLOUD_NORMAL, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {CLOUD_TINY_DARK, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {CLOUD_VERY_DARK, GL_SRC_COLOR, GL_ONE_MINUS_SRC_ALPHA},
        {CLOUD_TINY_BRIGHT, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA},
        {CLOUD_DARK_SMOOTH, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
        {CLOUD_DARK, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
        // Unknown types keep the factors in force.
        {7, GL_SRC_ALPHA, GL_ONE},
        {-1, GL_SRC_ALPHA, GL_ONE},
        {100, GL_SRC_ALPHA, GL_ONE},
    };
    GuardedLayer g(3, 0);
    PlaceInARow(g.Layer(), 3);
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.Type);
        // The factors are reset before each call, so an unknown type is seen to leave SRC_ALPHA,
        // ONE in place. The factors are checked even though blending ends up disabled.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        GenClouds(g.Layer(), c.Type, 8, 4);
        EXPECT_EQ(Int(GL_BLEND_SRC), static_cast<GLint>(c.Src));
        EXPECT_EQ(Int(GL_BLEND_DST), static_cast<GLint>(c.Dst));
    }
}

TEST_F(CloudDrawing, LeavesItsStateAndTheCallersMatrix) {
    // The count of 0 checks that the same state is left even when nothing is drawn.
    for (int32_t count : {0, 5}) {
        SCOPED_TRACE(count);
        GuardedLayer g(5, 0);
        PlaceInARow(g.Layer(), count);
        // Each caller setting here differs from what GenClouds leaves. The checks below show that
        // it sets fixed values (texture on, blend off, depth test and writes on, alpha test off
        // with GREATER 0, colour material off for FRONT_AND_BACK DIFFUSE, MODULATE) instead of
        // restoring these. Only the matrix is returned as it was.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_LESS, 0.5f);
        glColorMaterial(GL_FRONT, GL_AMBIENT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glLoadIdentity();
        glRotatef(30, 1, 1, 0);
        // The push leaves a matrix for GenClouds to disturb. It is popped at the end of each pass
        // so the stack is even for the next one.
        glPushMatrix();
        const Mat before = ModelView();
        const GLint depth = Int(GL_MODELVIEW_STACK_DEPTH);

        GenClouds(g.Layer(), CLOUD_NORMAL, 8, 4);

        EXPECT_EQ(ModelView(), before);
        EXPECT_EQ(Int(GL_MODELVIEW_STACK_DEPTH), depth);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(Int(GL_DEPTH_WRITEMASK), GL_TRUE);
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_EQ(Int(GL_ALPHA_TEST_FUNC), GL_GREATER);
        GLfloat ref = -1;
        glGetFloatv(GL_ALPHA_TEST_REF, &ref);
        EXPECT_EQ(ref, 0.0f);
        EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
        EXPECT_EQ(Int(GL_COLOR_MATERIAL_FACE), GL_FRONT_AND_BACK);
        EXPECT_EQ(Int(GL_COLOR_MATERIAL_PARAMETER), GL_DIFFUSE);
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(env, GL_MODULATE);
        EXPECT_FALSE(LockViewModelScale);
        glPopMatrix();
    }
}

TEST_F(CloudDrawing, EachSeededEmitterIsOneBillboardShowingItsCell) {
    GuardedLayer g(14, 0);
    auto layer = g.Layer();
    PlaceInARow(layer, 12);
    // Record 12 gets a visible size, so a quad would appear for it if drawing read past MaxObj.
    layer[12].Size = 10.0f; // beyond the count: never drawn
    layer[3].Ang = 90.0f;
    // The translation puts every billboard at eye z = -20, which the Z check below expects.
    glTranslatef(0, 0, -20);
    const auto quads = test_support::QuadsFromFeedback(
        test_support::CaptureFeedback([&] { GenClouds(layer, CLOUD_NORMAL, 8, 4); }));
    ASSERT_EQ(quads.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const auto& q = quads[static_cast<size_t>(i)];
        // In index order, centred on the emitter.
        float cx = 0, cy = 0;
        for (const auto& v : q) {
            const auto e = test_support::EyeFromWindow(v, 800, 600);
            cx += e.X / 4;
            cy += e.Y / 4;
            EXPECT_NEAR(e.Z, -20.0f, 1e-3f);
        }
        EXPECT_NEAR(cx, -300.0f + 40.0f * i, 1e-3f);
        EXPECT_NEAR(cy, 0.0f, 1e-3f);
        // Cell (i, i) of the 8 x 4 grid, which the repeating sheet shows as (i mod 8, i mod 4).
        EXPECT_FLOAT_EQ(q[0].S, i / 8.0f);
        EXPECT_FLOAT_EQ(q[2].S, (i + 1) / 8.0f);
        EXPECT_FLOAT_EQ(q[0].T, 1.0f - (i + 1) / 4.0f);
        EXPECT_FLOAT_EQ(q[2].T, 1.0f - i / 4.0f);
    }
    // Emitter 3 is turned a quarter turn: its first corner moved from lower left to lower right.
    const auto e = test_support::EyeFromWindow(quads[3][0], 800, 600);
    // Emitter 3 is centred at x = -180. Its unturned first corner (-190, -10) becomes (-170, -10)
    // after the quarter turn.
    EXPECT_NEAR(e.X, -300.0f + 120.0f + 10.0f, 1e-3f);
    EXPECT_NEAR(e.Y, -10.0f, 1e-3f);
}

TEST_F(CloudDrawing, NeverReadsPastTheLayer) {
    for (int32_t maxObj : {5, 1000, INT32_MAX}) {
        SCOPED_TRACE(maxObj);
        // Four records with guards around them. MaxObj values above 4, up to the largest int32,
        // must still give only the four billboards.
        GuardedLayer g(4, 2);
        auto layer = g.Layer();
        PlaceInARow(layer, 4);
        layer[0].MaxObj = maxObj;
        const std::vector<TGLFX_Particle> before(layer.begin(), layer.end());
        const auto prims = test_support::CaptureFeedback([&] { GenClouds(layer, 1, 8, 4); });
        // Each billboard comes back from feedback as two polygons, so four billboards give 8.
        EXPECT_EQ(test_support::PolygonCount(prims), 8u) << "four billboards";
        EXPECT_TRUE(g.GuardsIntact());
        EXPECT_EQ(std::memcmp(before.data(), layer.data(), layer.size_bytes()), 0)
            << "the layer is not changed by drawing";
    }
    // A count of zero or below draws nothing.
    for (int32_t maxObj : {0, -3}) {
        GuardedLayer g(4, 0);
        PlaceInARow(g.Layer(), 4);
        g.Layer()[0].MaxObj = maxObj;
        EXPECT_TRUE(test_support::CaptureFeedback([&] { GenClouds(g.Layer(), 1, 8, 4); }).empty());
    }
    // An empty layer draws nothing, and blending is still off afterwards.
    EXPECT_TRUE(test_support::CaptureFeedback([] { GenClouds({}, 1, 8, 4); }).empty());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(CloudDrawing, BillboardsShowTheirCellsWithoutDepthWritesAndSkipClearTexels) {
    const GLuint sheet = MakeSheet();
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    // Depth is cleared to 1, so any depth write by a billboard would show as a smaller value at
    // its centre.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, sheet);
    glColor4f(1, 1, 1, 1);
    GuardedLayer g(16, 0);
    PlaceInARow(g.Layer(), 16);
    GenClouds(g.Layer(), CLOUD_NORMAL, 8, 4);

    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const int x = 400 - 300 + 40 * i, y = 300;
        const int c = i % 8, r = i % 4;
        // The shift drops the alpha byte and keeps RGB. For i = 9 (cell 1, 1), the expected value
        // is (32 << 16) | (64 << 8) | 200.
        const uint32_t px = win.PixelAt(x, y) >> 8;
        // Only i = 15 falls on the clear cell (7, 3), so its pixel keeps the black clear colour.
        if (c == 7 && r == 3) {
            // White at alpha 0 would brighten the pixel; the alpha test drops it.
            EXPECT_EQ(px, 0u);
        } else {
            EXPECT_EQ(px, (uint32_t(32 * c) << 16) | (uint32_t(64 * r) << 8) | 200u);
        }
        GLfloat depth = 0;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_EQ(depth, 1.0f) << "billboards write no depth";
    }
    glDeleteTextures(1, &sheet);
}

TEST_F(CloudDrawing, CurrentColourIsTheLitDiffuseMaterial) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The light points along +z and gives only white diffuse light; the normal faces it, so n · l
    // = 1.
    const GLfloat dir[4] = {0, 0, 1, 0}, black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    glNormal3f(0, 0, 1);
    glColor3f(1, 0, 0);
    GuardedLayer g(1, 0);
    PlaceInARow(g.Layer(), 1);
    // With a red diffuse material, the lit colour is full red. The default grey diffuse of 0.8
    // would also add green.
    const auto prims = test_support::CaptureFeedback([&] { GenClouds(g.Layer(), 1, 8, 4); });
    ASSERT_FALSE(prims.empty());
    for (const auto& v : prims[0].Vertices) {
        EXPECT_GT(v.R, 0.9f);
        EXPECT_LT(v.G, 0.1f) << "the default grey material would light it grey";
    }
}

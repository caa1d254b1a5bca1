// Primitives: every GL 1.x primitive assembled into the triangles, lines or points a device
// draws, wound as GL winds them (checked against Mesa's own through feedback mode), and
// gathered into as few batches as the drawing state allows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "gl_api.h"
#include "gl_feedback.h"
#include "gl_test_window.h"

namespace gl_emulation_test {
namespace {

using test_support::FeedbackPrimitive;

using Primitives = FreshEmulation;

// Vertex i carries texture coordinate s = i, so that every vertex drawn names itself. Strips
// zigzag as strips are meant to; the others go round a circle, so that every quad and
// polygon is convex.
void Send(const GlApi& gl, GLenum mode, int count) {
    const bool strip = mode == GL_TRIANGLE_STRIP || mode == GL_QUAD_STRIP;
    gl.begin(mode);
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float x = strip ? static_cast<float>(i / 2 * 20) : 40 * std::cos(angle);
        const float y = strip ? static_cast<float>(i % 2 * 20) : 40 * std::sin(angle);
        gl.texCoord2f(static_cast<float>(i), 0);
        gl.vertex3f(x, y, 0);
    }
    gl.end();
}

// Twice the signed area of what is drawn, summed (counter-clockwise positive), and the sum
// of its absolute values: a triangle missing, extra or wound the other way changes one.
struct Areas {
    double signedSum = 0, absoluteSum = 0;
};

template <typename Point>
double Doubled(const std::vector<Point>& polygon, double (*x)(const Point&),
               double (*y)(const Point&)) {
    double a = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        a += x(p) * y(q) - x(q) * y(p);
    }
    return a;
}

TEST_F(Primitives, AssembleAsGlDoes) {
    const struct Case {
        GLenum mode;
        int count;
        GLenum drawn;
        std::vector<int> vertices; // by number, in the order drawn
    } cases[] = {
        {GL_POINTS, 3, GL_POINTS, {0, 1, 2}},
        {GL_LINES, 5, GL_LINES, {0, 1, 2, 3}}, // the odd vertex out is dropped
        {GL_LINE_STRIP, 4, GL_LINES, {0, 1, 1, 2, 2, 3}},
        {GL_LINE_STRIP, 1, GL_LINES, {}},
        {GL_LINE_LOOP, 3, GL_LINES, {0, 1, 1, 2, 2, 0}},
        {GL_LINE_LOOP, 2, GL_LINES, {0, 1, 1, 0}},
        {GL_TRIANGLES, 7, GL_TRIANGLES, {0, 1, 2, 3, 4, 5}},
        {GL_TRIANGLES, 2, GL_TRIANGLES, {}},
        {GL_TRIANGLE_STRIP, 5, GL_TRIANGLES, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {GL_TRIANGLE_FAN, 5, GL_TRIANGLES, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {GL_QUADS, 9, GL_TRIANGLES, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {GL_QUAD_STRIP, 7, GL_TRIANGLES, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}},
        {GL_QUAD_STRIP, 3, GL_TRIANGLES, {}},
        {GL_POLYGON, 5, GL_TRIANGLES, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {GL_POLYGON, 2, GL_TRIANGLES, {}},
    };
    test_support::GlTestWindow window(128, 128);
    for (const Case& c : cases) {
        const std::string what =
            "mode " + std::to_string(c.mode) + ", " + std::to_string(c.count) + " vertices";
        Send(Emulation, c.mode, c.count);
        const std::vector<emu::DrawCommand> draws = TakeDraws();
        std::vector<int> drawn;
        std::vector<emu::BatchVertex> ours;
        for (const emu::DrawCommand& d : draws) {
            EXPECT_EQ(d.mode, c.drawn) << what;
            for (const emu::BatchVertex& v : d.vertices) {
                drawn.push_back(static_cast<int>(v.tex[0]));
                ours.push_back(v);
            }
        }
        EXPECT_EQ(drawn, c.vertices) << what;

        // Mesa: the same points and lines in the same order; polygons as its own, which may
        // be cut into other triangles but cover the same area the same way round.
        test_support::SetPixelEyeProjection(window.Width(), window.Height());
        const std::vector<FeedbackPrimitive> mesa =
            test_support::CaptureFeedback([&] { Send(Mesa, c.mode, c.count); }, FeedbackFloats);
        if (c.drawn == GL_TRIANGLES) {
            Areas theirs, mine;
            for (const FeedbackPrimitive& p : mesa) {
                const double a = Doubled<test_support::FeedbackVertex>(
                    p.Vertices, [](const auto& v) { return double(v.X); },
                    [](const auto& v) { return double(v.Y); });
                theirs.signedSum += a;
                theirs.absoluteSum += std::abs(a);
            }
            for (size_t i = 0; i + 2 < ours.size(); i += 3) {
                const double a = Doubled<emu::BatchVertex>(
                    {ours[i], ours[i + 1], ours[i + 2]},
                    [](const auto& v) { return double(v.eye[0]); },
                    [](const auto& v) { return double(v.eye[1]); });
                mine.signedSum += a;
                mine.absoluteSum += std::abs(a);
            }
            EXPECT_NEAR(mine.signedSum, theirs.signedSum, 1e-2) << what;
            EXPECT_NEAR(mine.absoluteSum, theirs.absoluteSum, 1e-2) << what;
        } else {
            std::vector<int> mesaDrawn;
            for (const FeedbackPrimitive& p : mesa)
                for (const auto& v : p.Vertices)
                    mesaDrawn.push_back(static_cast<int>(v.S));
            EXPECT_EQ(drawn, mesaDrawn) << what;
        }
    }
}

// Steps that draw two quads; between them, something that may or may not need a batch of
// its own.
struct BatchCase {
    const char* what;
    void (*between)();
    size_t draws;
};

void Quad() {
    emu::Begin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
        emu::Vertex3f(static_cast<float>(i % 2), static_cast<float>(i / 2), 0);
    emu::End();
}

TEST_F(Primitives, BatchWhileTheDrawingStateStaysTheSame) {
    const BatchCase cases[] = {
        {"nothing", [] {}, 1},
        // Vertices arrive in eye coordinates, lit: these need no batch of their own.
        {"a model-view change", [] { emu::Translatef(1, 2, 3); }, 1},
        {"a colour under colour material",
         [] {
             emu::Color4f(1, 0, 0, 1);
             emu::Normal3f(0, 1, 0);
         },
         1},
        {"a light moved",
         [] {
             const float p[] = {1, 2, 3, 1};
             emu::Lightfv(GL_LIGHT0, GL_POSITION, p);
         },
         1},
        // What the device evaluates itself does.
        {"a projection change",
         [] {
             emu::MatrixMode(GL_PROJECTION);
             emu::Ortho(-1, 1, -1, 1, -1, 1);
             emu::MatrixMode(GL_MODELVIEW);
         },
         2},
        {"blending", [] { emu::BlendFunc(GL_SRC_ALPHA, GL_ONE); }, 2},
        {"the depth mask", [] { emu::DepthMask(GL_FALSE); }, 2},
        {"the viewport", [] { emu::Viewport(0, 0, 10, 10); }, 2},
        {"the alpha test",
         [] {
             emu::AlphaFunc(GL_GREATER, 0.5f);
             emu::Enable(GL_ALPHA_TEST);
         },
         2},
        {"two-sided lighting",
         [] {
             const float on = 1;
             emu::LightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &on);
         },
         2},
        // Only points have a size; the alpha test only matters while it is on.
        {"a point size", [] { emu::PointSize(4); }, 1},
        {"the alpha function while the test is off", [] { emu::AlphaFunc(GL_GREATER, 0.5f); }, 1},
    };
    for (const BatchCase& c : cases) {
        emu::Reset();
        emu::Enable(GL_LIGHTING);
        emu::Enable(GL_LIGHT0);
        emu::Enable(GL_COLOR_MATERIAL);
        Quad();
        c.between();
        Quad();
        const std::vector<emu::DrawCommand> draws = TakeDraws();
        ASSERT_EQ(draws.size(), c.draws) << c.what;
        EXPECT_EQ(draws.back().vertices.size(), 12 / c.draws) << c.what;
    }
    // A change of primitive kind needs a batch of its own, and keeps the order given.
    Quad();
    emu::Begin(GL_LINES);
    emu::Vertex3f(0, 0, 0);
    emu::Vertex3f(1, 0, 0);
    emu::End();
    Quad();
    const std::vector<emu::DrawCommand> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].mode, static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_EQ(draws[1].mode, static_cast<GLenum>(GL_LINES));
    EXPECT_EQ(draws[2].mode, static_cast<GLenum>(GL_TRIANGLES));
}

TEST_F(Primitives, CommandsKeepTheOrderTheyWereGivenIn) {
    // A clear and a new image for the texture being drawn with come between two quads:
    // each quad must be drawn before what follows it, and with its own state.
    const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    emu::BindTexture(GL_TEXTURE_2D, 3);
    emu::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    emu::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    emu::Enable(GL_TEXTURE_2D);
    emu::ClearColor(0.25f, 0.5f, 0.75f, 1);
    Quad();
    emu::Clear(GL_COLOR_BUFFER_BIT);
    Quad();
    emu::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
    Quad();
    const std::vector<emu::Command> commands = emu::TakeCommands();
    std::string kinds;
    for (const emu::Command& c : commands)
        kinds += "DCITX"[c.index()];
    // Parameters, image, draw, clear, draw, image, draw.
    EXPECT_EQ(kinds, "TIDCDID");
    const auto& clear = std::get<emu::ClearCommand>(commands[3]);
    EXPECT_EQ(clear.mask, static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT));
    EXPECT_EQ(clear.color, (emu::Vec4{0.25f, 0.5f, 0.75f, 1}));
    const auto& image = std::get<emu::TextureImageCommand>(commands[5]);
    EXPECT_EQ(image.texture, 3u);
    EXPECT_EQ(image.image->pixels, std::vector<uint8_t>(green, green + 4));
    EXPECT_TRUE(std::get<emu::DrawCommand>(commands[6]).state.textured);
    EXPECT_EQ(emu::QueuedVertices(), 0u);
}

} // namespace
} // namespace gl_emulation_test

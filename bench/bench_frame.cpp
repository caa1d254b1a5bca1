// Frame time of the demo's scene, one layer and all three, against the same billboards
// drawn from one vertex array in the same run (800 x 600, offscreen), frame by frame in
// alternating pairs; and the same without fill (a 1 x 1 scissor), as the cost per billboard
// of each path. llvmpipe runs on this thread alone, so other work on the machine does not
// decide the ratio.
#include <unistd.h>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "demo.h"
#include "gl_test_window.h"
#include "paired_timing.h"
#include "lumora/render.h"
#include "lumora/window.h"
#include "lumora/zeph_games/clouds.h"

using namespace CloudsDemo;
using namespace Lumora;

namespace {

constexpr int kDefaultPairs = 41;
// Frames without fill take a millisecond or two: each sample draws several, and the pairs
// span seconds, so that no passing burst of other work decides the result.
constexpr int kNoFillFramesPerSample = 10;
constexpr int kDefaultNoFillPairs = 101;
constexpr double kFrameTarget = 1.05; // demo frame over the vertex-array frame, at most
// Largest channel difference allowed between the two pictures: both draw the same
// billboards, with rounding differences only.
constexpr int kMaxPictureDifference = 8;

// One vertex of the reference arrays: eye-space position, normal, texture coordinate.
struct RefVertex {
    float X, Y, Z;
    float NX, NY, NZ;
    float S, T;
};

// Billboards of the selected layers in eye space, for the view the frame leaves.
std::vector<RefVertex> BuildReference(int32_t selNube) {
    std::vector<RefVertex> out;
    GLfloat cam[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, cam);
    TGLFX_Particle* layers[3] = {Nubi1, Nubi2, Nubi3};
    for (int l = 0; l < 3; ++l) {
        if (selNube != 3 && selNube != l) continue;
        const TGLFX_Particle* layer = layers[l];
        for (int32_t i = 0; i < layer[0].MaxObj; ++i) {
            const auto& e = layer[i];
            const float px = e.Pos.X, py = e.Pos.Y - 3.0f, pz = e.Pos.Z;
            const float cx = cam[0] * px + cam[4] * py + cam[8] * pz + cam[12];
            const float cy = cam[1] * px + cam[5] * py + cam[9] * pz + cam[13];
            const float cz = cam[2] * px + cam[6] * py + cam[10] * pz + cam[14];
            const double a = e.Ang * std::numbers::pi / 180.0;
            const auto co = static_cast<float>(std::cos(a)), si = static_cast<float>(std::sin(a));
            const float s0 = i / 8.0f, s1 = (i + 1) / 8.0f;
            const float t0 = 1.0f - (i + 1) / 4.0f, t1 = 1.0f - i / 4.0f;
            const float corner[4][4] = {{-e.Size, -e.Size, s0, t0},
                                        {e.Size, -e.Size, s1, t0},
                                        {e.Size, e.Size, s1, t1},
                                        {-e.Size, e.Size, s0, t1}};
            for (const auto& k : corner)
                out.push_back({cx + co * k[0] - si * k[1], cy + si * k[0] + co * k[1], cz, -si, co,
                               0.0f, k[2], k[3]});
        }
    }
    return out;
}

// The frame with its clouds from one array: the demo's frame with empty layers, then
// the billboards under the state GenClouds sets.
void ReferenceFrame(const std::vector<RefVertex>& v) {
    int32_t counts[3] = {Nubi1[0].MaxObj, Nubi2[0].MaxObj, Nubi3[0].MaxObj};
    Nubi1[0].MaxObj = Nubi2[0].MaxObj = Nubi3[0].MaxObj = 0;
    glClear(GL_COLOR_BUFFER_BIT);
    OpenGL_Draw();
    Nubi1[0].MaxObj = counts[0];
    Nubi2[0].MaxObj = counts[1];
    Nubi3[0].MaxObj = counts[2];

    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_ALPHA_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(RefVertex), &v[0].X);
    glNormalPointer(GL_FLOAT, sizeof(RefVertex), &v[0].NX);
    glTexCoordPointer(2, GL_FLOAT, sizeof(RefVertex), &v[0].S);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(v.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_ALPHA_TEST);
    glPopMatrix();
}

// Draws demo frames and returns the thread's CPU time for them; llvmpipe draws on this
// thread (LP_NUM_THREADS=0), so the time is the whole frames'.
double DemoFrames(int frames) {
    const double t0 = bench::ThreadCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        OpenGL_Draw();
        glFinish();
    }
    return bench::ThreadCpuSeconds() - t0;
}

double ArrayFrames(const std::vector<RefVertex>& v, int frames) {
    const double t0 = bench::ThreadCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        ReferenceFrame(v);
        glFinish();
    }
    return bench::ThreadCpuSeconds() - t0;
}

// A 1 x 1 scissor leaves only what each path costs before fill: the calls, vertex work
// and set-up per billboard.
struct NoFill {
    explicit NoFill(bool on) : On(on) {
        if (!On) return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    ~NoFill() {
        if (On) glDisable(GL_SCISSOR_TEST);
    }
    NoFill(const NoFill&) = delete;
    NoFill& operator=(const NoFill&) = delete;
    bool On;
};

void RegisterCase(int32_t selNube, bool noFill) {
    const std::string layers = selNube == 3 ? "three-layers" : "one-layer";
    bench::PairedCase& c =
        bench::AddCase("frame", (noFill ? "no-fill-" : "") + layers, "demo/array", false,
                       noFill ? bench::Target{bench::Target::ReportOnly, 0}
                              : bench::Target{bench::Target::AtMost, kFrameTarget});
    bench::Register(c, noFill ? kDefaultNoFillPairs : kDefaultPairs,
                    [selNube, noFill, &c](benchmark::State& state) {
                        SelNube = selNube;
                        OpenGL_Draw(); // leaves the camera the reference is built for
                        const auto v = BuildReference(SelNube);
                        const NoFill scissor(noFill);
                        const int frames = noFill ? kNoFillFramesPerSample : 1;
                        // The other cases ran in between: the first frame of each path
                        // after a change of scene or scissor has its state checked and
                        // its shaders fetched anew, which is not what is measured.
                        DemoFrames(1);
                        ArrayFrames(v, 1);
                        c.Run(
                            state, [frames] { return DemoFrames(frames); },
                            [&v, frames] { return ArrayFrames(v, frames); });
                        const bench::RatioStats stats = c.Stats();
                        const double billboards = double(v.size() / 4);
                        char extra[160];
                        std::snprintf(extra, sizeof extra,
                                      "billboards=%.0f subject_us_per_billboard=%.3f "
                                      "reference_us_per_billboard=%.3f",
                                      billboards, stats.SubjectMedian * 1e6 / frames / billboards,
                                      stats.ReferenceMedian * 1e6 / frames / billboards);
                        c.Extra = extra;
                    });
}

// Largest channel difference between the demo's frame and the reference frame: the two
// must draw the same picture for the ratio to mean anything.
int PictureDifference(test_support::GlTestWindow& window, int32_t selNube) {
    SelNube = selNube;
    glClear(GL_COLOR_BUFFER_BIT);
    OpenGL_Draw();
    const auto demo = window.ReadPixels();
    const auto v = BuildReference(selNube);
    ReferenceFrame(v);
    const auto ref = window.ReadPixels();
    int worst = 0;
    for (size_t i = 0; i < demo.size(); ++i)
        worst = std::max(worst, std::abs(int(demo[i]) - int(ref[i])));
    return worst;
}

// The demo's sprite sheet sits beside the programs; without it the clouds draw untextured.
void LoadDemoScene() {
    char exe[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    const auto back = std::filesystem::current_path();
    if (n > 0) std::filesystem::current_path(std::filesystem::path(exe).parent_path());
    if (!std::filesystem::exists(TextureFile))
        std::printf("note: %s not found beside the program; clouds are untextured\n", TextureFile);
    OpenGL_CreateList();
    std::filesystem::current_path(back);
}

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(argc, argv);
    // Read when the GL driver loads: llvmpipe then rasterises on the calling thread.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test_support::GlTestWindow window(WindowWidth, WindowHeight);
    Width = WindowWidth;
    Height = WindowHeight;
    OpenGL_Init(SceneDepth, SkyA, SkyR, SkyG, SkyB);
    SetGLRefractive();
    SetGLLight(GL_LIGHT0, 0.0f, 0.0f, 0.0f, 0.1f);
    LoadDemoScene();

    for (int32_t sel : {0, 3}) {
        const int difference = PictureDifference(window, sel);
        std::printf("picture difference, demo against reference, %s: %d of 255\n",
                    sel == 3 ? "three layers" : "one layer", difference);
        if (difference > kMaxPictureDifference) {
            std::fprintf(stderr, "bench_frame: the two paths draw different pictures (%d > %d)\n",
                         difference, kMaxPictureDifference);
            return 1;
        }
    }

    for (const bool noFill : {false, true})
        for (const int32_t sel : {0, 3})
            RegisterCase(sel, noFill);
    bench::RunAndReport();
    return 0;
}

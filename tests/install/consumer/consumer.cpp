// A small program of the installed library: an OpenGL window (on Linux on SDL's offscreen
// driver), the sprite sheet in slot 0 when it was given one (LUMORA_SPRITE_SHEET), and one
// frame of a seeded cloud layer over the sky, checked pixel by pixel. Exit code 0 only when
// the clouds are there; the library's own failures are reported by the program's error
// handler, and a failed start-up ends it with exit code 1.
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "lumora/errors.h"
#include "lumora/render.h"
#include "lumora/textures.h"
#include "lumora/window.h"
#include "lumora/platform/win32.h"
#include "lumora/zeph_games/clouds.h"

using namespace Lumora;
using namespace Zeph_Games;

namespace {

constexpr int Side = 96;     // window size in pixels, frame included
constexpr int Emitters = 24; // a small layer: about 6 MB of zero-filled storage
constexpr double SkyR = 0.0, SkyG = 0.0, SkyB = 1.0;

TGLFX_Particle Layer[Emitters]; // the one cloud layer; seeded by main

// Every failure the library meets is told in the program's own words, in place of a box.
bool ReportInOwnWords(ErrorCode code, const char* text, const char* caption, const char* reason) {
    std::fprintf(stderr, "consumer: library error %d: %s: %s%s%s\n", static_cast<int>(code),
                 caption, text, *reason ? " - " : "", reason);
    return true;
}

int Fail(const char* message) {
    std::fprintf(stderr, "consumer: %s\n", message);
    DeleteOGLWindow();
    return 1;
}

} // namespace

int main() {
#if !defined(_WIN32)
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
    SetErrorHandler(ReportInOwnWords);

    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Lumora consumer", Side, Side, 32, false);
    // The size asked for is the outer one; where a frame takes its part (Windows), the
    // picture is made for the client area, so that all of it can be checked.
    platform::RECT client{};
    platform::GetClientRect(HWindow, &client);
    Width = client.right - client.left;
    Height = client.bottom - client.top;
    if (Width <= 0 || Height <= 0) return Fail("the window has no client area");
    OpenGL_Init(100.0, 0.0, SkyR, SkyG, SkyB);

#if defined(LUMORA_SPRITE_SHEET)
    TextureLoadTGAID(LUMORA_SPRITE_SHEET, 0);
    if (TextureTGA2[0].TexID == 0) return Fail("the sprite sheet did not load");
#endif
    InitClouds(Layer, Emitters, 5.5f, 2.0f, 0.5f, 2.0f, 2.5f);
    if (Layer[0].MaxObj != Emitters) return Fail("the layer was not seeded");

    // The demo's view of its layers: back 30, tilted 25 degrees, layer 3 below the eye.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -30.0f);
    glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, -3.0f, 0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    TextureOn();
    TextureTGASelectID(0);
    GenClouds(Layer, CLOUD_NORMAL, 8, 4);
    glFinish();

    const int w = Width, h = Height;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const auto isSky = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return p[0] == 0 && p[1] == 0 && p[2] == 255;
    };
    int cloudPixels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!isSky(x, y)) ++cloudPixels;

    platform::SwapBuffers(DCWindow);
    if (!isSky(0, 0) || !isSky(w - 1, h - 1))
        return Fail("the corners do not show the clear colour");
    // Two dozen billboards near the middle of the view cover a good part of it.
    if (!(!isSky(w / 2, h / 2) && cloudPixels >= w * h / 20))
        return Fail("no clouds in the middle of the picture");

    std::printf("consumer: %d of %d pixels show clouds, corners show the sky\n", cloudPixels,
                w * h);
    DeleteOGLWindow();
    return 0;
}

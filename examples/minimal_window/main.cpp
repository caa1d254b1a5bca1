// The smallest program of the library's window and input: one OpenGL window with a square
// that the keys R, G and B recolour, a left drag turns and a right drag moves nearer or
// further; Escape or the close box ends it.
#include <GL/gl.h>

#include <chrono>
#include <thread>

#include "lumora/render.h"
#include "lumora/window.h"
#include "lumora/platform/win32.h"

using namespace Lumora;

namespace {

struct TKeyColour {
    char Key; // virtual-key code of a letter: its upper-case character
    float R, G, B;
};

// The square's colour for each key.
constexpr TKeyColour KeyColours[] = {
    {'R', 0.85f, 0.20f, 0.20f},
    {'G', 0.20f, 0.75f, 0.30f},
    {'B', 0.25f, 0.40f, 0.90f},
};

constexpr double SCENE_DEPTH = 100.0;   // far plane of the view
constexpr int32_t VIEW_MODE = 0;        // SetGLMouseMove: zoom along z, drags turn about x and y
constexpr float SQUARE_DISTANCE = 6.0f; // from the eye, before any zoom
constexpr auto FRAME_PAUSE = std::chrono::milliseconds(10); // keeps the loop cheap

} // namespace

int main() {
    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow("Lumora minimal window", 480, 360, 32, false); // ends the process if it cannot
    OpenGL_Init(SCENE_DEPTH, 0.0, 0.10, 0.12, 0.18);

    float r = 0.90f, g = 0.90f, b = 0.90f;
    do {
        SetGLMsg(); // handles one pending message, never waits
        for (const TKeyColour& k : KeyColours) {
            if (SetGLKey(k.Key)) r = k.R, g = k.G, b = k.B;
        }

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -SQUARE_DISTANCE);
        SetGLMouseMove(VIEW_MODE, 1); // left drag turns (XRot, YRot), right drag zooms (Depth)
        glColor3f(r, g, b);
        glBegin(GL_QUADS);
        glVertex3f(-1.5f, -1.5f, 0.0f);
        glVertex3f(1.5f, -1.5f, 0.0f);
        glVertex3f(1.5f, 1.5f, 0.0f);
        glVertex3f(-1.5f, 1.5f, 0.0f);
        glEnd();

        platform::SwapBuffers(DCWindow);
        std::this_thread::sleep_for(FRAME_PAUSE);
    } while (Active); // false after Escape or closing the window
    DeleteOGLWindow();
    return 0;
}

// A second reference for the start-up benchmark: the least an SDL2 program does to show the
// demo's own first frame. It opens an 800 x 600 GL window straight through SDL, as the
// minimal program does, then runs the demo's start-up steps and draws one frame with the
// demo's code (same texture, same layers, same state), swaps once and waits to be told to
// quit. Against it the demo's time says what the window, input and box layers cost on top
// of the work both do; against the minimal program it also pays for drawing its clouds.
#include <SDL.h>
#include <SDL_opengl.h>

#include "demo.h"
#include "reference_window.h"
#include "startup_steps.h"
#include "lumora/window.h"

int main(int, char**) {
    // The frame needs what the demo's pixel format gives it for this picture: a depth
    // buffer and a double-buffered RGBA window.
    startup_bench::ReferenceWindow window;
    if (!startup_bench::OpenReferenceWindow(
            "same_scene_gl_window", startup_bench::kSameSceneTitle,
            {{SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_DEPTH_SIZE, 24}, {SDL_GL_ALPHA_SIZE, 8}}, window))
        return 1;
    // The demo's steps read the window's size from the library, which sets it when it makes
    // the window; here nothing of the library's window is made.
    Lumora::Width = startup_bench::kWidth;
    Lumora::Height = startup_bench::kHeight;
    CloudsDemo::SceneStartup();
    glClear(GL_COLOR_BUFFER_BIT);
    CloudsDemo::OpenGL_Draw();
    startup_bench::ShowUntilQuit(window);
    return 0;
}

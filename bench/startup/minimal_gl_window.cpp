// The start-up benchmark's reference: the least an SDL2 program does to show one OpenGL
// frame in an 800 x 600 window. It clears to the demo's sky colour, swaps once, then waits
// to be told to quit, so that the frame stays on screen for the launcher to see.
#include <SDL.h>
#include <SDL_opengl.h>

#include "reference_window.h"

int main(int, char**) {
    startup_bench::ReferenceWindow window;
    if (!startup_bench::OpenReferenceWindow("minimal_gl_window", startup_bench::kMinimalTitle,
                                            {{SDL_GL_DOUBLEBUFFER, 1}}, window))
        return 1;
    glClearColor(startup_bench::kSkyRed, startup_bench::kSkyGreen, startup_bench::kSkyBlue, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    startup_bench::ShowUntilQuit(window);
    return 0;
}

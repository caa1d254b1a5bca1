// The start-up benchmark's reference: the least an SDL2 program does to show one OpenGL
// frame in an 800 x 600 window. It clears to the demo's sky colour, swaps once, then waits
// to be told to quit, so that the frame stays on screen for the launcher to see.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

#include "startup_window.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_gl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow(
        startup_bench::kMinimalTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
        startup_bench::kWidth, startup_bench::kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "minimal_gl_window: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(startup_bench::kSkyRed, startup_bench::kSkyGreen, startup_bench::kSkyBlue, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);

    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {}
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// The start-up benchmark's reference programs share how they open their window and how they
// keep their one frame on screen: straight through SDL, the least a program does for it.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "startup_window.h"

namespace startup_bench {

struct ReferenceWindow {
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
};

// Brings up SDL's video and an 800 x 600 GL window with the GL attributes given, its context
// current; false, with the reason on standard error, when any of it fails.
inline bool OpenReferenceWindow(const char* program, const char* title,
                                std::initializer_list<std::pair<SDL_GLattr, int>> attributes,
                                ReferenceWindow& out) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        for (const auto& [attribute, value] : attributes)
            SDL_GL_SetAttribute(attribute, value);
        out.Window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        out.Context = out.Window ? SDL_GL_CreateContext(out.Window) : nullptr;
        if (out.Context != nullptr) return true;
    }
    std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
    return false;
}

// Swaps the frame drawn, then waits to be told to quit, so that the frame stays on screen
// for the launcher to see.
inline void ShowUntilQuit(ReferenceWindow& w) {
    SDL_GL_SwapWindow(w.Window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {}
    SDL_GL_DeleteContext(w.Context);
    SDL_DestroyWindow(w.Window);
    SDL_Quit();
}

} // namespace startup_bench

// Libraries the SDL backend reaches through SDL's loader, as SDL's own drivers reach them, so
// that nothing links them where they are not used.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Looks name up in library (from SDL_LoadObject, or null) as fn's type; false when absent.
template <typename Fn> bool LoadFunction(void* library, const char* name, Fn& fn) {
    fn = library ? reinterpret_cast<Fn>(SDL_LoadFunction(library, name)) : nullptr;
    return fn != nullptr;
}

} // namespace platform::sdl

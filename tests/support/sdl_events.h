// Real SDL input events pushed at a window, as the user's keyboard and mouse would make
// them; the library's pump then translates them like any other.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <utility>

#include "lumora/platform/hooks.h"
#include "synthetic_input.h"

namespace test_support {

using synthetic::PushFocusGained;
using synthetic::PushKey;
using synthetic::PushMouseButton;
using synthetic::PushMouseMove;
using synthetic::PushQuit;
using synthetic::PushWindowClose;

// What SDL does when a window loses the keyboard focus: it releases every key it holds
// down (SDL key code and scan code), then reports the focus loss.
inline void PushFocusLostWithReleases(platform::HWND topLevel,
                                      std::initializer_list<std::pair<int32_t, int>> held) {
    for (const auto& [sym, scancode] : held)
        PushKey(topLevel, sym, scancode, false);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = platform::hooks::SdlWindowIdOf(topLevel);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

} // namespace test_support

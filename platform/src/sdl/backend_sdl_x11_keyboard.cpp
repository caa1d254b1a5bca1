// The X server's view of the keyboard, for backend_sdl.cpp. Apart from it because Xlib's
// headers define names (CursorShape, None, Status) that clash with SDL's and ours.
#include "backend_sdl_system_keyboard.h"

#include <X11/Xlib.h>
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

bool X11HeldKeys(void* sdlWindow, SystemKeys& held) {
    using QueryKeymapFn = int (*)(Display*, char[32]);
    // libX11 stays loaded for the run, as SDL's driver holds it too.
    static void* const xlib = SDL_LoadObject("libX11.so.6");
    static const auto queryKeymap =
        xlib ? reinterpret_cast<QueryKeymapFn>(SDL_LoadFunction(xlib, "XQueryKeymap")) : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!queryKeymap || !sdlWindow ||
        !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    constexpr int KeymapBytes = 32;
    constexpr int FirstKeycode = 8; // X keycodes are the Linux input codes plus 8
    char keys[KeymapBytes] = {};
    queryKeymap(info.info.x11.display, keys);
    held.reset();
    for (int keycode = FirstKeycode; keycode < KeymapBytes * 8; ++keycode)
        if (keys[keycode / 8] & (1 << (keycode % 8))) held.set(keycode - FirstKeycode);
    return true;
}

int X11KeyReleased(const SDL_SysWMmsg* message) {
    constexpr int FirstKeycode = 8;
    if (!message || message->subsystem != SDL_SYSWM_X11) return -1;
    const XEvent& event = message->msg.x11.event;
    return event.type == KeyRelease ? static_cast<int>(event.xkey.keycode) - FirstKeycode : -1;
}

} // namespace platform::sdl

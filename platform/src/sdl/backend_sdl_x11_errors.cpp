// A filter on Xlib's error handler for SDL's X11 driver. Apart from backend_sdl.cpp because
// Xlib's headers define names (CursorShape, None, Status) that clash with SDL's and ours.
#include "backend_sdl.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <SDL.h>

namespace platform::sdl {

namespace {

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);

XErrorHandlerFn g_previousHandler = nullptr; // SDL's, which ends the program on any error

// SDL wakes an event wait by sending an event to a window over a second connection of its
// own. When the wait's own thread destroys that window over the first connection at the
// same moment (a box answered by the key that woke it), the server may carry out the
// destruction first, and the wake-up fails with BadWindow: nothing is lost, since the wait
// is already over, but Xlib's handling would end the program.
int FilterXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

} // namespace

void TolerateLateWakeups() {
    static bool installed = false;
    if (installed) return;
    void* xlib = SDL_LoadObject("libX11.so.6");
    const auto setHandler =
        xlib ? reinterpret_cast<SetErrorHandlerFn>(SDL_LoadFunction(xlib, "XSetErrorHandler"))
             : nullptr;
    if (!setHandler) {
        if (xlib) SDL_UnloadObject(xlib);
        return;
    }
    // libX11 stays loaded (SDL's driver holds it too): the filter lives in its table.
    g_previousHandler = setHandler(FilterXError);
    installed = true;
}

} // namespace platform::sdl

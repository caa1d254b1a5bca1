// Child windows over the GL frame: the desktop draws them with GL 1.x state saving that
// the web's OpenGL does not have, so here they are not shown, and the console says so.
#include <emscripten.h>

#include "../gl_compositor.h"

namespace platform {

void CompositeChildren(const Window& top) {
    static bool told = false;
    if (told) return;
    std::vector<HWND> children;
    VisibleChildren(top.handle, children);
    for (HWND h : children) {
        const Window* c = FindWindow(h);
        if (c && c->painted && c->surface) {
            EM_ASM({
                console.error(
                    "child windows (status bars, image buttons) are not shown on the web");
            });
            told = true;
            return;
        }
    }
}

} // namespace platform

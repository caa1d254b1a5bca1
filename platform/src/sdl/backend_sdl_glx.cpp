// The display's GL configurations behind the seam of backend_sdl.h, asked of GLX on SDL's
// own X connection. Apart from backend_sdl.cpp because Xlib's headers define names
// (CursorShape, None, Status) that clash with SDL's and ours; they come after our header.
#include "backend_sdl_gl_configs.h"
#include "backend_sdl_system_keyboard.h"
#include "sdl_state.h"

#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

// The attributes of each window configuration, as SDL asks GLX for them: RGBA, drawable in
// a window, with an X visual.
bool ReadGlxConfigs(std::vector<GlAttributes>& configs) {
    using GetConfigs = GLXFBConfig* (*)(Display*, int, int*);
    using GetAttrib = int (*)(Display*, GLXFBConfig, int, int*);
    using Free = int (*)(void*);
    const auto getConfigs = reinterpret_cast<GetConfigs>(SDL_GL_GetProcAddress("glXGetFBConfigs"));
    const auto getAttrib =
        reinterpret_cast<GetAttrib>(SDL_GL_GetProcAddress("glXGetFBConfigAttrib"));
    void* xlib = SDL_LoadObject("libX11.so.6");
    const auto xFree = xlib ? reinterpret_cast<Free>(SDL_LoadFunction(xlib, "XFree")) : nullptr;
    // SDL names its display only through a window; a plain one, never shown, will do.
    SDL_Window* probe = getConfigs && getAttrib && xFree
                            ? SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN)
                            : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    bool known = false;
    if (probe && SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        int count = 0;
        if (GLXFBConfig* list = getConfigs(display, DefaultScreen(display), &count)) {
            for (int i = 0; i < count; ++i) {
                auto get = [&](int attribute) {
                    int value = 0;
                    return getAttrib(display, list[i], attribute, &value) == 0 ? value : 0;
                };
                if (!(get(GLX_RENDER_TYPE) & GLX_RGBA_BIT) ||
                    !(get(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) || get(GLX_VISUAL_ID) == 0)
                    continue;
                GlAttributes c;
                c.red = get(GLX_RED_SIZE);
                c.green = get(GLX_GREEN_SIZE);
                c.blue = get(GLX_BLUE_SIZE);
                c.alpha = get(GLX_ALPHA_SIZE);
                c.depth = get(GLX_DEPTH_SIZE);
                c.stencil = get(GLX_STENCIL_SIZE);
                c.accumRed = get(GLX_ACCUM_RED_SIZE);
                c.accumGreen = get(GLX_ACCUM_GREEN_SIZE);
                c.accumBlue = get(GLX_ACCUM_BLUE_SIZE);
                c.accumAlpha = get(GLX_ACCUM_ALPHA_SIZE);
                c.stereo = get(GLX_STEREO) != 0;
                c.doubleBuffer = get(GLX_DOUBLEBUFFER) != 0;
                configs.push_back(c);
            }
            xFree(list);
            known = !configs.empty();
        }
    }
    if (probe) DestroySdlWindow(probe);
    if (xlib) SDL_UnloadObject(xlib);
    return known;
}

bool DisplayGlConfigs(std::vector<GlAttributes>& configs) {
    VideoState& v = g_video;
    if (!v.glConfigsAsked && EnsureVideo()) {
        v.glConfigsAsked = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && SDL_strcmp(driver, "x11") == 0) {
            v.glConfigsKnown = ReadGlxConfigs(v.glConfigs);
        } else if (driver && SDL_strcmp(driver, "wayland") == 0) {
            // The connection is named only through a window: the program's first one (often
            // its question box) when there is one, else a plain one, never shown.
            void* display = WatchedWaylandDisplay();
            SDL_Window* probe =
                display ? nullptr : SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
            if (probe) {
                WatchWaylandKeyboard(probe);
                display = WatchedWaylandDisplay();
            }
            v.glConfigsKnown = display && ReadEglConfigs(display, v.glConfigs);
            if (probe) DestroySdlWindow(probe);
        }
    }
    if (v.glConfigsKnown) configs = v.glConfigs;
    return v.glConfigsKnown;
}

} // namespace platform::sdl

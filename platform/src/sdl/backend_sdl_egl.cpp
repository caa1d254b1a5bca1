// The display's GL configurations under Wayland, read from EGL on SDL's own connection, and
// whether EGL shows a surface opaque. Apart from backend_sdl.cpp because EGL's headers bring
// in the platform's native types. libEGL is reached through SDL's loader, as SDL reaches it.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstring>

#include "backend_sdl_gl_configs.h"
#include "sdl_library.h"
#include "sdl_state.h"

namespace platform::sdl {

namespace {

// The entry points used here; SDL's driver has loaded the library already.
struct Egl {
    decltype(&eglGetDisplay) getDisplay = nullptr;
    decltype(&eglInitialize) initialize = nullptr;
    decltype(&eglGetConfigs) getConfigs = nullptr;
    decltype(&eglGetConfigAttrib) getConfigAttrib = nullptr;
    decltype(&eglQueryString) queryString = nullptr;
    decltype(&eglGetCurrentDisplay) getCurrentDisplay = nullptr;
    decltype(&eglGetCurrentSurface) getCurrentSurface = nullptr;
    decltype(&eglQuerySurface) querySurface = nullptr;
    bool loaded = false;
};

const Egl& LoadEgl() {
    static const Egl egl = [] {
        Egl e;
        void* library = SDL_LoadObject("libEGL.so.1"); // kept for the run, as SDL keeps it
        const auto load = [library](const char* name, auto& fn) {
            return LoadFunction(library, name, fn);
        };
        e.loaded = load("eglGetDisplay", e.getDisplay) && load("eglInitialize", e.initialize) &&
                   load("eglGetConfigs", e.getConfigs) &&
                   load("eglGetConfigAttrib", e.getConfigAttrib) &&
                   load("eglQueryString", e.queryString) &&
                   load("eglGetCurrentDisplay", e.getCurrentDisplay) &&
                   load("eglGetCurrentSurface", e.getCurrentSurface) &&
                   load("eglQuerySurface", e.querySurface);
        return e;
    }();
    return egl;
}

bool HasExtension(const Egl& egl, EGLDisplay display, const char* name) {
    const char* list = egl.queryString(display, EGL_EXTENSIONS);
    const size_t length = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)); p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

} // namespace

bool ReadEglConfigs(void* waylandDisplay, std::vector<GlAttributes>& configs) {
    const Egl& egl = LoadEgl();
    if (!egl.loaded || !waylandDisplay) return false;
    // The same EGL display as SDL's: EGL keeps one per native display. It is never
    // terminated here, since SDL draws through it.
    EGLDisplay display = egl.getDisplay(static_cast<EGLNativeDisplayType>(waylandDisplay));
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !egl.initialize(display, &major, &minor)) return false;
    EGLint count = 0;
    if (!egl.getConfigs(display, nullptr, 0, &count) || count <= 0) return false;
    std::vector<EGLConfig> list(static_cast<size_t>(count));
    if (!egl.getConfigs(display, list.data(), count, &count)) return false;
    for (EGLint i = 0; i < count; ++i) {
        const auto get = [&](EGLint attribute) {
            EGLint value = 0;
            return egl.getConfigAttrib(display, list[i], attribute, &value) ? value : 0;
        };
        // What SDL can draw a window with: desktop GL, on a window surface, in RGB.
        if (!(get(EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) ||
            !(get(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) ||
            get(EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER)
            continue;
        GlAttributes c;
        c.red = get(EGL_RED_SIZE);
        c.green = get(EGL_GREEN_SIZE);
        c.blue = get(EGL_BLUE_SIZE);
        c.alpha = get(EGL_ALPHA_SIZE);
        c.depth = get(EGL_DEPTH_SIZE);
        c.stencil = get(EGL_STENCIL_SIZE);
        // EGL has no accumulation buffers and no stereo; its window surfaces are all
        // double-buffered.
        c.accumRed = c.accumGreen = c.accumBlue = c.accumAlpha = 0;
        c.stereo = false;
        c.doubleBuffer = true;
        configs.push_back(c);
    }
    return !configs.empty();
}

bool CurrentEglSurfacePresentsOpaque() {
    const Egl& egl = LoadEgl();
    if (!egl.loaded) return false;
    EGLDisplay display = egl.getCurrentDisplay();
    EGLSurface surface = egl.getCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    // Asked once per surface: the answer does not change, and the swap asks every frame.
    if (surface != g_video.eglOpaqueSurface) {
        EGLint opaque = EGL_FALSE;
        g_video.eglOpaqueAnswer =
            HasExtension(egl, display, "EGL_EXT_present_opaque") &&
            egl.querySurface(display, surface, EGL_PRESENT_OPAQUE_EXT, &opaque) &&
            opaque == EGL_TRUE;
        g_video.eglOpaqueSurface = surface;
    }
    return g_video.eglOpaqueAnswer;
}

} // namespace platform::sdl

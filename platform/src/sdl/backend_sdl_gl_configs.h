// The display's own GL configurations, each read once from the interface SDL's driver
// draws through (GLX under X11, EGL under Wayland), and what EGL says of a surface.
// Behind the seam of backend_sdl.h; split from backend_sdl.cpp because Xlib's and EGL's
// headers define names that clash with SDL's and ours.
#pragma once

#include <vector>

#include "backend_sdl.h"

namespace platform::sdl {

// The window configurations of SDL's X display, as SDL asks GLX for them.
bool ReadGlxConfigs(std::vector<GlAttributes>& configs);
// The window configurations of the EGL display on this Wayland connection (a wl_display*).
bool ReadEglConfigs(void* waylandDisplay, std::vector<GlAttributes>& configs);
// Whether the current EGL surface is shown opaque whatever its alpha holds
// (EGL_EXT_present_opaque, which SDL asks for where EGL offers it).
bool CurrentEglSurfacePresentsOpaque();

} // namespace platform::sdl

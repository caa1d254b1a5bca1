// What the SDL backend holds: the video subsystem's start-up, the keys SDL forgot, and what
// the display was found to offer. BackendState is reset with the rest of the layer by
// ResetPlatformState (platform_state.h); VideoState belongs to the process's display
// connection, which stays open, and outlives it. Xlib's previous error handler stays beside
// its filter in backend_sdl_x11_errors.cpp, apart because Xlib's names clash with SDL's.
#pragma once

#include <wayland-client-core.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "backend_sdl.h"
#include "backend_sdl_system_keyboard.h"

namespace platform::sdl {

// The few entry points of libwayland-client that following a keyboard needs.
struct WaylandClient {
    decltype(&wl_proxy_marshal_flags) marshalFlags = nullptr;
    decltype(&wl_proxy_add_listener) addListener = nullptr;
    decltype(&wl_proxy_get_version) getVersion = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    decltype(&wl_proxy_create_wrapper) createWrapper = nullptr;
    decltype(&wl_proxy_wrapper_destroy) destroyWrapper = nullptr;
    decltype(&wl_proxy_set_queue) setQueue = nullptr;
    decltype(&wl_display_create_queue) createQueue = nullptr;
    decltype(&wl_display_roundtrip_queue) roundtripQueue = nullptr;
    decltype(&wl_display_dispatch_queue_pending) dispatchQueuePending = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* seatInterface = nullptr;
    const wl_interface* keyboardInterface = nullptr;
};

// The seat's keyboard as we follow it. Written by WatchWaylandKeyboard and by the
// listeners of backend_sdl_wayland_keyboard.cpp, which run inside our queue's dispatch (by
// WaylandHeldKeys, and by DestroySdlWindow before a window goes); read by WaylandHeldKeys.
struct WaylandKeyboardWatch {
    bool started = false; // WatchWaylandKeyboard ran its set-up (once per run)
    WaylandClient client; // entry points, loaded at the set-up
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr; // our queue: SDL's dispatching never runs our listeners
    wl_proxy* registry = nullptr;    // kept for the run, as the seat found through it
    wl_proxy* seat = nullptr;
    wl_proxy* keyboard = nullptr;
    SystemKeys held; // keys down, by Linux input code
};

// Input in flight between SDL and our queue; all written by backend_sdl.cpp.
struct BackendState {
    // Keys whose release SDL made up when a window lost the keyboard focus, and that stay
    // down for the program, as on Windows: by scan code, the virtual key each went down as.
    // SDL no longer counts them as down and drops their real releases, so while the keyboard
    // is back with one of our windows the system is asked for them instead.
    std::map<int, int> forgottenKeys;
    // Releases of forgotten keys found up, waiting to be taken by PollEvent.
    std::deque<BackendEvent> madeReleases;
    // Linux code of the key the X event just handed on released (-1: none), so that a
    // typed release is told from SDL's own.
    int x11KeyReleased = -1;
};

extern BackendState g_backend;

// The display connection and what it offers; kept for the whole run.
struct VideoState {
    // backend_sdl.cpp's EnsureVideo: SDL video is up; it could not start (later calls do not
    // retry); why not, in SDL's words or ours; SDL hands X events on (X11 only).
    bool started = false;
    bool failed = false;
    std::string error;
    bool x11Events = false;
    // backend_sdl_glx.cpp's DisplayGlConfigs: the driver was asked, it answered, and what.
    bool glConfigsAsked = false;
    bool glConfigsKnown = false;
    std::vector<GlAttributes> glConfigs;
    // backend_sdl_egl.cpp: whether the last EGL surface asked about presents opaque; asked
    // once per surface, since the swap asks every frame.
    void* eglOpaqueSurface = nullptr;
    bool eglOpaqueAnswer = false;
    // backend_sdl_wayland_keyboard.cpp: the compositor's keyboard, followed from the first
    // window on.
    WaylandKeyboardWatch wayland;
};

extern VideoState g_video;

} // namespace platform::sdl

// The compositor's view of the keyboard, for backend_sdl.cpp: a wl_keyboard of our own on
// SDL's connection, on an event queue of our own. A Wayland client cannot ask which keys are
// down; it is told once, when the keyboard focus arrives, and then by each key event, so the
// keyboard is followed from the first window on. libwayland-client is reached through SDL's
// loader, as SDL's Wayland driver reaches it, so nothing links it where it is not used.
#include "backend_sdl_system_keyboard.h"
#include "sdl_library.h"
#include "sdl_state.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <algorithm>
#include <cstring>

namespace platform::sdl {

namespace {

// Oldest seat version with every event we listen to; newer ones only add events.
constexpr uint32_t SeatVersion = 5;

bool LoadClient(WaylandClient& c) {
    static void* const library = SDL_LoadObject("libwayland-client.so.0");
    const auto load = [](const char* name, auto& fn) { return LoadFunction(library, name, fn); };
    return load("wl_proxy_marshal_flags", c.marshalFlags) &&
           load("wl_proxy_add_listener", c.addListener) &&
           load("wl_proxy_get_version", c.getVersion) && load("wl_proxy_destroy", c.destroy) &&
           load("wl_proxy_create_wrapper", c.createWrapper) &&
           load("wl_proxy_wrapper_destroy", c.destroyWrapper) &&
           load("wl_proxy_set_queue", c.setQueue) &&
           load("wl_display_create_queue", c.createQueue) &&
           load("wl_display_roundtrip_queue", c.roundtripQueue) &&
           load("wl_display_dispatch_queue_pending", c.dispatchQueuePending) &&
           load("wl_registry_interface", c.registryInterface) &&
           load("wl_seat_interface", c.seatInterface) &&
           load("wl_keyboard_interface", c.keyboardInterface);
}

void SetKey(uint32_t key, bool down) {
    if (key < SystemKeyCount) g_video.wayland.held.set(key, down);
}

// ---- the keyboard's events ----------------------------------------------------------------

void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    close(fd); // SDL reads the keymap from its own keyboard
}

void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array* keys) {
    g_video.wayland.held.reset();
    const auto* key = static_cast<const uint32_t*>(keys->data);
    for (size_t i = 0; i < keys->size / sizeof(uint32_t); ++i)
        SetKey(key[i], true);
}

void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {
    // Nothing more is told until the focus comes back; the keys stay as they were last seen.
}

void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    SetKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener KeyboardListener = {OnKeymap, OnEnter,     OnLeave,
                                               OnKey,    OnModifiers, OnRepeatInfo};

// ---- the seat and the registry ------------------------------------------------------------

// The seat's keyboard comes and goes with its devices (a virtual keyboard that a program
// makes for a few keys, say): a seat without one holds no key, and a keyboard that came
// back is a new object.
void OnCapabilities(void*, wl_seat*, uint32_t capabilities) {
    WaylandKeyboardWatch& w = g_video.wayland;
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (!hasKeyboard) {
        w.held.reset();
        if (w.keyboard) {
            constexpr uint32_t ReleaseSince = 3; // wl_keyboard.release
            if (w.client.getVersion(w.keyboard) >= ReleaseSince)
                w.client.marshalFlags(w.keyboard, WL_KEYBOARD_RELEASE, nullptr,
                                      w.client.getVersion(w.keyboard), WL_MARSHAL_FLAG_DESTROY);
            else
                w.client.destroy(w.keyboard);
            w.keyboard = nullptr;
        }
        return;
    }
    if (w.keyboard) return;
    w.keyboard = w.client.marshalFlags(w.seat, WL_SEAT_GET_KEYBOARD, w.client.keyboardInterface,
                                       w.client.getVersion(w.seat), 0, nullptr);
    if (w.keyboard)
        w.client.addListener(
            w.keyboard,
            reinterpret_cast<void (**)()>(const_cast<wl_keyboard_listener*>(&KeyboardListener)),
            nullptr);
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener SeatListener = {OnCapabilities, OnSeatName};

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    WaylandKeyboardWatch& w = g_video.wayland;
    if (w.seat || std::strcmp(interface, w.client.seatInterface->name) != 0) return;
    const uint32_t v = std::min(version, SeatVersion);
    w.seat = w.client.marshalFlags(reinterpret_cast<wl_proxy*>(registry), WL_REGISTRY_BIND,
                                   w.client.seatInterface, v, 0, name, w.client.seatInterface->name,
                                   v, nullptr);
    if (w.seat)
        w.client.addListener(
            w.seat, reinterpret_cast<void (**)()>(const_cast<wl_seat_listener*>(&SeatListener)),
            nullptr);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

} // namespace

void WatchWaylandKeyboard(void* sdlWindow) {
    WaylandKeyboardWatch& w = g_video.wayland;
    if (w.started || !sdlWindow) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_WAYLAND)
        return;
    w.started = true;
    w.display = info.info.wl.display;
    if (!LoadClient(w.client)) return;
    w.queue = w.client.createQueue(w.display);
    // Objects made through the wrapper, and theirs in turn, send their events to our queue.
    auto* wrapper = static_cast<wl_proxy*>(w.client.createWrapper(w.display));
    if (!w.queue || !wrapper) return;
    w.client.setQueue(wrapper, w.queue);
    w.registry = w.client.marshalFlags(wrapper, WL_DISPLAY_GET_REGISTRY, w.client.registryInterface,
                                       w.client.getVersion(wrapper), 0, nullptr);
    w.client.destroyWrapper(wrapper);
    if (!w.registry) return;
    w.client.addListener(
        w.registry,
        reinterpret_cast<void (**)()>(const_cast<wl_registry_listener*>(&RegistryListener)),
        nullptr);
    // The seat, then its capabilities (the keyboard), then the keyboard's first events.
    for (int i = 0; i < 3; ++i)
        w.client.roundtripQueue(w.display, w.queue);
}

bool WaylandHeldKeys(SystemKeys& held) {
    WaylandKeyboardWatch& w = g_video.wayland;
    if (!w.seat) return false;
    // What SDL's last read brought for our seat and keyboard.
    w.client.dispatchQueuePending(w.display, w.queue);
    held = w.held;
    return true;
}

void* WatchedWaylandDisplay() {
    return g_video.wayland.display;
}

void DestroySdlWindow(void* sdlWindow) {
    // An event dispatched after the surface it names is gone has that argument dropped
    // without the hold it took on the surface being let go, so the surface's memory stays
    // taken for good. Our queue is dispatched only when keys are asked for; a leave or enter
    // for this window may wait there still.
    WaylandKeyboardWatch& w = g_video.wayland;
    if (w.queue) w.client.dispatchQueuePending(w.display, w.queue);
    SDL_DestroyWindow(static_cast<SDL_Window*>(sdlWindow));
}

} // namespace platform::sdl

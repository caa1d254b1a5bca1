// What the system's keyboard holds down, asked of the display server behind SDL's back:
// SDL forgets every held key when a window loses the keyboard focus and does not learn them
// again when it comes back, so only the display server can say which keys are really down.
// Keys are named by their Linux input codes, which X11 (keycode - 8) and Wayland share.
#pragma once

#include <bitset>

struct SDL_SysWMmsg;

namespace platform::sdl {

constexpr int SystemKeyCount = 256;             // Linux input codes below this are keys
using SystemKeys = std::bitset<SystemKeyCount>; // a set bit: that key is down

// Under X11: the keys held now (XQueryKeymap on the display of sdlWindow, an SDL_Window*).
// False when that is not an X11 window or Xlib cannot be reached.
bool X11HeldKeys(void* sdlWindow, SystemKeys& held);

// Under X11, SDL hands each X event on (SDL_SYSWMEVENT, when asked to) before it turns it
// into its own events: the Linux code of the key an X KeyRelease releases, -1 for any
// other event.
int X11KeyReleased(const SDL_SysWMmsg* message);

// Under Wayland: starts following the seat's keyboard on the display of sdlWindow (an
// SDL_Window*), on an event queue of our own that SDL's reads fill; once per run, at the
// first window. Does nothing on other drivers.
void WatchWaylandKeyboard(void* sdlWindow);
// The keys held as the compositor last told us: at the keyboard focus's last arrival, and
// by every key event while one of our surfaces had it. False until the keyboard is watched.
bool WaylandHeldKeys(SystemKeys& held);
// The display connection of the watched keyboard (a wl_display*), null until one is.
void* WatchedWaylandDisplay();
// Destroys sdlWindow (an SDL_Window*), after taking the keyboard events still waiting on our
// queue: libwayland never frees a destroyed surface that a waiting event names.
void DestroySdlWindow(void* sdlWindow);

} // namespace platform::sdl

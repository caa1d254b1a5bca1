// The seam between our Win32 semantics and SDL2: plain C++ calls and records, no SDL
// types. Events flow one way, from SDL into our queue, as BackendEvent records.
//
// [X] video start-up on demand, desktop size
// [X] top-level windows: create (with GL attributes), destroy, show, title, position, size
// [X] GL: the display's configurations (GLX under X11, EGL under Wayland), attribute probes
//     elsewhere, contexts, make current, swap; a frame's alpha never shows the desktop
//     through the window
// [X] events: keys (as virtual-key codes), mouse, window close/expose/enter, quit; SDL's
//     release of every held key on focus loss is not passed on, real releases are, and keys
//     released while another program had the keyboard come up when it is back
//     (the display server's own keyboard state, X11 and Wayland)
// [X] mouse capture, global cursor position and warp, keyboard focus
// [X] system cursors, colour cursors, window icons
// [X] window frames: the extents a window manager adds around the client area
// [X] picture windows that show pixels we draw ourselves (message boxes)
// [X] the system's reason for the last failure (SDL_GetError)
// [ ] child windows: not SDL's business, they are our own window tree
// [ ] SDL's own message box: X11's needs core fonts and Wayland's needs zenity, so the
//     platform draws its boxes itself
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::sdl {

// Starts SDL's video subsystem once; false when there is no display to open.
bool EnsureVideo();
bool VideoStarted();
// True when windows are seen by a person (not SDL's offscreen or dummy drivers).
bool VideoShowsWindows();
bool DesktopSize(int& width, int& height);

// SDL's own words for its last failure, or why video could not start.
std::string SystemError();

struct GlAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int accumRed = 0, accumGreen = 0, accumBlue = 0, accumAlpha = 0;
    bool stereo = false;
    bool doubleBuffer = true;
    bool operator==(const GlAttributes&) const = default;
};

// Window ids are SDL's; 0 means none.
uint32_t CreateTopLevel(const std::string& titleUtf8, int x, int y, int width, int height,
                        bool borderless, const GlAttributes& gl);
void DestroyTopLevel(uint32_t id);
void ShowTopLevel(uint32_t id, bool show);
void SetTopLevelTitle(uint32_t id, const std::string& titleUtf8);
void SetTopLevelBounds(uint32_t id, int x, int y, int width, int height);
// Position of the window's client area on the screen.
bool TopLevelPosition(uint32_t id, int& x, int& y);
// What the window manager adds around the client area (_NET_FRAME_EXTENTS under X11);
// false when there is no frame to know of (no window manager, or a driver without one).
bool FrameExtents(uint32_t id, int& left, int& top, int& right, int& bottom);

// True when a window with these attributes can be made here (a hidden probe window).
bool ProbeGlAttributes(const GlAttributes& gl);
// Every GL configuration the display offers for windows, asked of the driver once per run;
// false where the driver cannot be asked (only X11 and Wayland can), and formats are found
// by probing.
bool DisplayGlConfigs(std::vector<GlAttributes>& configs);
// Under X11: a late wake-up of an event wait, sent to a window just destroyed, no longer
// ends the program (Xlib's errors otherwise do). Once, after SDL's video has started.
void TolerateLateWakeups();
// A context on the window, not left current (the caller's current context is restored).
void* CreateGlContext(uint32_t windowId, const GlAttributes& gl);
bool MakeGlCurrent(uint32_t windowId, void* context);
void DeleteGlContext(void* context);
void* CurrentGlContext();
void SwapGlWindow(uint32_t windowId);

struct BackendEvent {
    enum Kind {
        None,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        WindowClose,
        WindowExposed,
        WindowMoved,
        WindowEnter,
        WindowLeave,
        FocusGained,
        FocusLost,
        Quit
    };
    Kind kind = None;
    uint32_t windowId = 0;
    int vk = 0;           // virtual-key code for key events, 0 when the key has none
    int scancode = 0;     // hardware position, for the key message's lParam
    bool repeat = false;  // auto-repeat of a held key
    bool alt = false;     // Alt held with the key
    int x = 0, y = 0;     // mouse position in the window's client area (may be negative)
    int button = 0;       // 1 left, 2 middle, 3 right
    int wheel = 0;        // wheel steps, positive away from the user
    unsigned buttons = 0; // buttons held after the event: bit 0 left, 1 middle, 2 right
    // Modifiers as they were when the event happened (for keys, when the key went down).
    bool shift = false, ctrl = false, caps = false;
};

// Next pending event, translated; false when none is pending. Never blocks.
bool PollEvent(BackendEvent& event);
// Waits up to timeoutMs for an event to arrive (it is then read with PollEvent).
void WaitForEvent(int timeoutMs);

// The character a key gives with the modifiers held now (CharacterForKey, key_characters.h),
// 0 when none.
int CharacterForKeyNow(int vk);

void CaptureMouse(bool on);
bool GlobalMousePosition(int& x, int& y);
void WarpMouseGlobal(int x, int y);
uint32_t KeyboardFocusWindow();

// Cursors: kind is one of the IDC_ ids; pixels are 0xAARRGGBB, top row first.
void* CreateSystemCursor(uintptr_t idcKind);
void* CreateColorCursor(const uint32_t* argb, int width, int height, int hotX, int hotY);
void ApplyCursor(void* cursor);
void FreeCursor(void* cursor);
void SetWindowIcon(uint32_t windowId, const uint32_t* argb, int width, int height);

// A top-level window without GL that shows pixels drawn by us, created hidden at the centre
// of the screen; a dialog to the window manager. 0 when it cannot be made (SystemError says
// why).
uint32_t CreatePictureWindow(const std::string& titleUtf8, int width, int height);
// Shows 0x00RRGGBB pixels, top row first, in the window; false when they cannot be shown.
bool PresentPicture(uint32_t id, const uint32_t* pixels, int width, int height);
// Maps the window, raises it and asks for the keyboard focus.
void ShowAndFocus(uint32_t id);

// Drops what the backend holds for the program (events not yet taken, keys it forgot),
// for the layer's reset; the display stays open.
void ResetBackend();

} // namespace platform::sdl

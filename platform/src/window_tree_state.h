// What the window tree holds: every window, the registered classes and the status bars'
// parts. Reset with the rest of the layer by ResetPlatformState (platform_state.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "handles.h"
#include "window_tree.h"

namespace platform {

// Parts and texts of one status bar, set by SB_SETPARTS and SB_SETTEXTA.
struct StatusBarParts {
    std::vector<int> edges;         // right edge of each part, -1 up to the border
    std::vector<std::string> texts; // text of each part
};

struct WindowTreeState {
    // Every live window; written by CreateWindowExA and DestroyWindow (window_tree.cpp).
    HandleTable<Window> windows;
    // Live windows, oldest first, so that parents paint before their children; written with
    // windows.
    std::vector<HWND> creationOrder;
    // SDL window id -> live GL contexts made on it, so that a window closed under a live
    // context keeps its SDL window; written by the GL contexts' creation and deletion.
    std::map<uint32_t, int> sdlContexts;
    // SDL windows whose HWND is gone but a context lives; released by the last context.
    std::vector<uint32_t> orphanSdlWindows;
    // Registered classes by lower-case name; written by RegisterClass(Ex)A and
    // UnregisterClassA (window_class.cpp).
    std::map<std::string, WindowClass> classes;
    // The next class atom, numbered as Windows numbers them; written by RegisterClass(Ex)A.
    ATOM nextAtom = 0xC000;
    // Per status bar window; written by its window procedure (status_bar.cpp).
    std::map<HWND, StatusBarParts> statusBars;
};

extern WindowTreeState g_windowTree;

} // namespace platform

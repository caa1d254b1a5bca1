// What the thread's message queue and the input routing hold. Reset with the rest of the
// layer by ResetPlatformState (platform_state.h).
#pragma once

#include <array>
#include <deque>

#include "lumora/platform/win_window.h"

namespace platform {

// A translated input message, with the character its key gives with the modifiers of the
// moment it went down (key-downs only; 0 for none), for TranslateMessage.
struct InputMessage {
    MSG msg;
    int character = 0;
};

// How many taken key-downs TranslateMessage can still find the characters of.
constexpr size_t TakenKeyCount = 8;

// All written by message_queue.cpp.
struct MessageQueueState {
    std::deque<MSG> posted;         // PostMessageA's and TranslateMessage's, oldest first
    std::deque<InputMessage> input; // translated backend input, oldest first
    // Key-downs lately taken from input, so that TranslateMessage finds their characters.
    std::array<InputMessage, TakenKeyCount> takenKeys{};
    size_t nextTakenKey = 0;  // slot of takenKeys the next taken key-down goes to
    bool quitPending = false; // PostQuitMessage was called and WM_QUIT not yet taken
    int quitCode = 0;         // its exit code
    HWND capture = 0;         // the window that gets every mouse message (SetCapture)
    HWND lastMouseTarget = 0; // window under the pointer at the last mouse message
    HWND foreground = 0;      // top-level window with the keyboard focus, from focus events
    bool focusSeen = false;   // a focus event arrived, so foreground is the truth
};

extern MessageQueueState g_queue;

} // namespace platform

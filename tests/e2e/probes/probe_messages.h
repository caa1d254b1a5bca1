// What the probes print of the messages that reach a window: one line each, the name, then
// x y and the button flags of mouse messages, the screen position of WM_CONTEXTMENU, or the
// key or character, the repeat count and whether the key was down before.
#pragma once

#include <cstdio>

#include "lumora/platform/win32.h"

namespace probe {

inline void PrintMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
    using namespace platform;
    struct Named {
        UINT message;
        const char* name;
    };
    static constexpr Named Shown[] = {
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_CLOSE, "WM_CLOSE"},
    };
    for (const Named& n : Shown) {
        if (n.message != msg) continue;
        const auto bits = static_cast<uint32_t>(lParam);
        if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP ||
            msg == WM_CHAR)
            std::printf("%s %u %u %u\n", n.name, static_cast<unsigned>(wParam), bits & 0xFFFFu,
                        (bits >> 30) & 1u);
        else if (msg == WM_CLOSE)
            std::printf("%s\n", n.name);
        else if (msg == WM_CONTEXTMENU)
            std::printf("%s %d %d\n", n.name, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        else
            std::printf("%s %d %d %u\n", n.name, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                        static_cast<unsigned>(wParam & 0xFFFF));
    }
}

// Takes every pending message, translating and dispatching it as a program's pump does.
inline void TakePending() {
    platform::MSG m{};
    while (platform::PeekMessageA(&m, 0, 0, 0, platform::PM_REMOVE)) {
        platform::TranslateMessage(&m);
        platform::DispatchMessageA(&m);
    }
}

// A visible top-level window whose procedure prints what reaches it.
inline platform::HWND MakePrintingWindow(const char* title, int width, int height) {
    using namespace platform;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        PrintMessage(msg, wParam, lParam);
        return DefWindowProcA(wnd, msg, wParam, lParam);
    };
    wc.lpszClassName = "ProbeWindow";
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    if (!RegisterClassA(&wc)) return 0;
    return CreateWindowExA(0, "ProbeWindow", title, WS_POPUP | WS_VISIBLE | WS_CAPTION,
                           CW_USEDEFAULT, CW_USEDEFAULT, width, height, 0, 0, 0, nullptr);
}

} // namespace probe

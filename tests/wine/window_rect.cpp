// Asks the system for a top-level window's rectangles, for the end-to-end tests under
// Wine: window_rect.exe TITLE prints shell assignments of the outer rectangle and of the
// client area, both in screen coordinates; exit code 1 when no window has that title.
#include <cstdio>

#include "lumora/platform/win32_system.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_rect TITLE\n");
        return 2;
    }
    const HWND wnd = FindWindowA(nullptr, argv[1]);
    RECT outer{}, client{};
    POINT origin{0, 0};
    if (!wnd || !GetWindowRect(wnd, &outer) || !GetClientRect(wnd, &client) ||
        !ClientToScreen(wnd, &origin)) {
        std::fprintf(stderr, "window_rect: no window titled '%s'\n", argv[1]);
        return 1;
    }
    std::printf("OUTER_X=%ld OUTER_Y=%ld OUTER_W=%ld OUTER_H=%ld\n", outer.left, outer.top,
                outer.right - outer.left, outer.bottom - outer.top);
    std::printf("CLIENT_X=%ld CLIENT_Y=%ld CLIENT_W=%ld CLIENT_H=%ld\n", origin.x, origin.y,
                client.right, client.bottom);
    return 0;
}

// The GL window's procedure and the one-message pump: key, mouse and close messages
// become the library's input state, which programs poll between frames.
#include "lumora/window.h"
#include "mouse_view.h"
#include "lumora/platform/win32.h"

namespace Lumora {

using namespace platform;

namespace {

// Key codes outside the table never index it.
void SetKeyState(WPARAM code, int32_t state) {
    if (code <= 500) SetKey[code] = state;
}

// Every message that reaches the end of GLWndProc passes through here; when WParam is 0 the status
// bar is redrawn before default handling.
LRESULT DefaultProcessing(HWND Window, UINT AMessage, WPARAM WParam, LPARAM LParam) {
    if (WParam == 0 && HStatus != 0) UpdateWindow(HStatus);
    return DefWindowProcA(Window, AMessage, WParam, LParam);
}

} // namespace

LRESULT GLWndProc(HWND Window, UINT AMessage, WPARAM WParam, LPARAM LParam) {
    // These are decoded for every message but used only by the mouse cases; they are signed, so
    // dragging left of a captured window gives a negative x.
    const int x = GET_X_LPARAM(LParam);
    const int y = GET_Y_LPARAM(LParam);
    switch (AMessage) {
    case WM_CREATE:
        Active = true;
        return 0;
    case WM_DESTROY:
        Active = false;
        // The posted quit message is what ends a program's message loop, while Active false tells
        // the frame loop to stop.
        PostQuitMessage(0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        BeginPaint(Window, &ps);
        if (HStatus != 0) UpdateWindow(HStatus);
        EndPaint(Window, &ps);
        return 0;
    }
    case WM_CONTEXTMENU:
        if (ShowMenuBar && CreateMouseMenu) CreateMouseMenu();
        break;
    case WM_KEYDOWN:
        if (WParam == VK_ESCAPE) {
            // The window stays until the program deletes it; the frame loop just ends.
            SendMessageA(HWindow, WM_DESTROY, 0, 0);
            return 0;
        }
        // Key down stores -1 and key up stores 0; SetGLKey treats any nonzero value as held.
        SetKeyState(WParam, -1);
        break;
    case WM_KEYUP:
        SetKeyState(WParam, 0);
        // The first key release ends MouseFree, which stops OGLWindowSetting from recentring the
        // pointer.
        MouseFree = false;
        break;
    case WM_COMMAND:
        if (ShowMenuBar && GetInputCommand) GetInputCommand(Window, AMessage, WParam, LParam);
        // Returns without default processing, unlike the cases that break.
        return 0;
    case WM_MOUSEMOVE:
        SetOMX = x;
        SetOMY = y;
        MouseViewUpdate(x, y);
        break;
    case WM_LBUTTONDOWN:
        // Capture is reset and taken so that moves and the button release still arrive when the
        // pointer leaves the window.
        ReleaseCapture();
        SetCapture(HWindow);
        LeftMouseDown = true;
        LeftMouseDown2 = true;
        XCoord = x;
        YCoord = y;
        SetMX = x;
        SetMY = y;
        break;
    case WM_LBUTTONUP:
        ReleaseCapture();
        LeftMouseDown = false;
        LeftMouseDown2 = false;
        XCoord = 0;
        YCoord = 0;
        SetMX = 0;
        SetMY = 0;
        break;
    case WM_RBUTTONDOWN:
        ReleaseCapture();
        SetCapture(HWindow);
        RightMouseDown = true;
        RightMouseDown2 = true;
        ZCoord = y;
        break;
    case WM_RBUTTONUP:
        ReleaseCapture();
        RightMouseDown = false;
        RightMouseDown2 = false;
        break;
    default:
        break;
    }
    return DefaultProcessing(Window, AMessage, WParam, LParam);
}

// Handles at most one message per call; peeking without removal first means GetMessageA never
// blocks.
void SetGLMsg() {
    if (!PeekMessageA(&Msg_, 0, 0, 0, PM_NOREMOVE)) return;
    GetMessageA(&Msg_, 0, 0, 0);
    TranslateMessage(&Msg_);
    DispatchMessageA(&Msg_);
}

bool SetGLKey(char Key) {
    // The cast keeps the index within 0 to 255 for negative chars, e.g. char -1 reads entry 255.
    return SetKey[static_cast<unsigned char>(Key)] != 0;
}

} // namespace Lumora

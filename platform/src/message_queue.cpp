// The thread's message queue, taken in Win32's order: posted messages first in, first out
// and never merged; then SDL input translated into window messages, merged as Win32 merges
// input (at most one pending mouse move per window, pending auto-repeats of a key counted
// in one key-down); then WM_QUIT after PostQuitMessage; WM_PAINT only when nothing else is
// pending. Peeking never blocks; sending and dispatching run the window procedure before
// returning.
#include <array>
#include <deque>

#include "cursor_icon.h"
#include "key_characters.h"
#include "lumora/platform/win_window.h"
#include "message_queue_state.h"
#include "window_tree.h"

namespace platform {

namespace {

bool Matches(const MSG& m, HWND filter, UINT minMsg, UINT maxMsg) {
    // A window filter also takes the messages of the window's children.
    if (filter && !IsWithin(m.hwnd, filter)) return false;
    if (minMsg == 0 && maxMsg == 0) return true;
    return m.message >= minMsg && m.message <= maxMsg;
}

MSG MakeMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = wnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    POINT pt{};
    GetCursorPos(&pt);
    m.pt = pt;
    return m;
}

void Post(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_queue.posted.push_back(MakeMessage(wnd, message, wParam, lParam));
}

void QueueInput(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, int character = 0) {
    g_queue.input.push_back(InputMessage{MakeMessage(wnd, message, wParam, lParam), character});
}

bool IsKeyMessage(UINT m) {
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

bool IsMouseClickMessage(UINT m) {
    return m >= WM_LBUTTONDOWN && m <= WM_MOUSEWHEEL;
}

// A move to a window that already has one pending replaces it, unless a button or wheel
// message came in between: those keep their place, with the moves before them.
void QueueMouseMove(HWND wnd, WPARAM flags, LPARAM pos) {
    for (auto it = g_queue.input.rbegin(); it != g_queue.input.rend(); ++it) {
        const UINT m = it->msg.message;
        if (IsMouseClickMessage(m)) break;
        if (m == WM_MOUSEMOVE && it->msg.hwnd == wnd) {
            const MSG latest = MakeMessage(wnd, WM_MOUSEMOVE, flags, pos);
            it->msg.wParam = latest.wParam;
            it->msg.lParam = latest.lParam;
            it->msg.time = latest.time;
            it->msg.pt = latest.pt;
            return;
        }
    }
    QueueInput(wnd, WM_MOUSEMOVE, flags, pos);
}

// An auto-repeat of the key whose repeat is the last key message pending counts in that
// message's repeat count (bits 0-15) instead of queueing another. The press itself stays a
// message of its own, as the system keeps it: it found the key up (bit 30 clear), its
// repeats find it down.
bool MergeRepeat(HWND wnd, UINT message, WPARAM vk) {
    constexpr uint32_t RepeatCountMask = 0xFFFFu;
    constexpr uint32_t WasDownBit = 1u << 30;
    for (auto it = g_queue.input.rbegin(); it != g_queue.input.rend(); ++it) {
        if (!IsKeyMessage(it->msg.message)) continue;
        if (it->msg.message != message || it->msg.hwnd != wnd || it->msg.wParam != vk) return false;
        uint32_t lp = static_cast<uint32_t>(it->msg.lParam);
        if (!(lp & WasDownBit)) return false;
        if ((lp & RepeatCountMask) == RepeatCountMask) return false;
        lp = (lp & ~RepeatCountMask) | ((lp & RepeatCountMask) + 1);
        it->msg.lParam = static_cast<LPARAM>(static_cast<int32_t>(lp));
        it->msg.time = GetTickCount();
        return true;
    }
    return false;
}

WPARAM MouseFlags(const sdl::BackendEvent& e) {
    WPARAM flags = 0;
    if (e.buttons & 1u) flags |= MK_LBUTTON;
    if (e.buttons & 2u) flags |= MK_MBUTTON;
    if (e.buttons & 4u) flags |= MK_RBUTTON;
    if (e.shift) flags |= MK_SHIFT;
    if (e.ctrl) flags |= MK_CONTROL;
    return flags;
}

// Bits of a key message's lParam above the repeat count (bits 0-15) and the scan code
// (bits 16-23).
constexpr uint32_t KeyAltBit = 1u << 29;      // Alt was held
constexpr uint32_t KeyWasDownBit = 1u << 30;  // the key was down before
constexpr uint32_t KeyReleasedBit = 1u << 31; // the key is going up

LPARAM KeyLParam(const sdl::BackendEvent& e, bool down) {
    uint32_t lp = 1u | ((static_cast<uint32_t>(e.scancode) & 0xFFu) << 16);
    if (e.alt) lp |= KeyAltBit;
    if (!down || e.repeat) lp |= KeyWasDownBit;
    if (!down) lp |= KeyReleasedBit;
    return static_cast<LPARAM>(static_cast<int32_t>(lp));
}

// The messages of the backend's buttons 1 (left), 2 (middle) and 3 (right).
struct ButtonMessages {
    UINT down, up;
};
constexpr ButtonMessages MouseButtonMessages[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP}, {WM_MBUTTONDOWN, WM_MBUTTONUP}, {WM_RBUTTONDOWN, WM_RBUTTONUP}};

// A button other than left and right counts as the middle one.
UINT ButtonMessage(int button, bool down) {
    const ButtonMessages& m = MouseButtonMessages[button == 1 ? 0 : button == 3 ? 2 : 1];
    return down ? m.down : m.up;
}

void RouteMouse(const sdl::BackendEvent& e) {
    const InputTarget target = PointerTarget(e.windowId, e.x, e.y, g_queue.capture);
    if (!target.wnd) return;
    const HWND h = target.wnd;
    const int x = target.x, y = target.y;
    if (e.kind == sdl::BackendEvent::MouseMove && !g_queue.capture) {
        // The class cursor of the window under the pointer, as default processing shows it.
        SendMessageA(h, WM_SETCURSOR, h, MAKELPARAM(1, WM_MOUSEMOVE));
    }
    g_queue.lastMouseTarget = h;
    const LPARAM pos = MAKELPARAM(x, y);
    const WPARAM flags = MouseFlags(e);
    constexpr int WheelDelta = 120; // one notch of the wheel
    switch (e.kind) {
    case sdl::BackendEvent::MouseMove:
        QueueMouseMove(h, flags, pos);
        break;
    case sdl::BackendEvent::MouseDown:
    case sdl::BackendEvent::MouseUp:
        QueueInput(h, ButtonMessage(e.button, e.kind == sdl::BackendEvent::MouseDown), flags, pos);
        break;
    case sdl::BackendEvent::MouseWheel:
        QueueInput(h, WM_MOUSEWHEEL,
                   flags | (static_cast<WPARAM>(static_cast<uint16_t>(e.wheel * WheelDelta)) << 16),
                   pos);
        break;
    default:
        break;
    }
}

} // namespace

void QueueBackendEvent(const sdl::BackendEvent& e) {
    switch (e.kind) {
    case sdl::BackendEvent::KeyDown:
    case sdl::BackendEvent::KeyUp: {
        const HWND h = WindowOfSdlId(e.windowId);
        if (!h) return;
        const bool down = e.kind == sdl::BackendEvent::KeyDown;
        // Keys pressed with Alt, and Alt itself, are system keys, as on Windows.
        const bool sys = e.alt || e.vk == VK_MENU;
        const UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        const WPARAM vk = static_cast<WPARAM>(e.vk);
        if (down && e.repeat && MergeRepeat(h, msg, vk)) return;
        const int character = down ? CharacterForKey(e.vk, e.shift, e.caps, e.ctrl) : 0;
        QueueInput(h, msg, vk, KeyLParam(e, down), character);
        return;
    }
    case sdl::BackendEvent::MouseMove:
    case sdl::BackendEvent::MouseDown:
    case sdl::BackendEvent::MouseUp:
    case sdl::BackendEvent::MouseWheel:
        RouteMouse(e);
        return;
    case sdl::BackendEvent::WindowClose:
        if (HWND h = WindowOfSdlId(e.windowId)) QueueInput(h, WM_CLOSE, 0, 0);
        return;
    case sdl::BackendEvent::Quit:
        // A quit request from outside (Ctrl+C, the session ending) closes every window as
        // its close box would.
        for (HWND h : TopLevelWindows())
            QueueInput(h, WM_CLOSE, 0, 0);
        return;
    case sdl::BackendEvent::WindowExposed:
        if (Window* w = FindWindow(WindowOfSdlId(e.windowId))) InvalidateWindow(w, true, true);
        return;
    case sdl::BackendEvent::WindowLeave:
        g_queue.lastMouseTarget = 0;
        return;
    case sdl::BackendEvent::FocusGained:
        g_queue.focusSeen = true;
        g_queue.foreground = WindowOfSdlId(e.windowId);
        return;
    case sdl::BackendEvent::FocusLost:
        g_queue.focusSeen = true;
        if (g_queue.foreground == WindowOfSdlId(e.windowId)) g_queue.foreground = 0;
        return;
    case sdl::BackendEvent::WindowMoved:
        NoteTopLevelMoved(WindowOfSdlId(e.windowId));
        return;
    default:
        return;
    }
}

namespace {

void PumpBackend() {
    sdl::BackendEvent e;
    while (sdl::PollEvent(e))
        QueueBackendEvent(e);
}

void RememberTakenKey(const InputMessage& m) {
    if (m.msg.message != WM_KEYDOWN && m.msg.message != WM_SYSKEYDOWN) return;
    g_queue.takenKeys[g_queue.nextTakenKey] = m;
    g_queue.nextTakenKey = (g_queue.nextTakenKey + 1) % g_queue.takenKeys.size();
}

// The character of a key-down taken from the queue (the latest one that matches), or -1 for
// a message made by hand.
int CharacterOfTakenKey(const MSG& msg) {
    const size_t n = g_queue.takenKeys.size();
    for (size_t i = 1; i <= n; ++i) {
        const InputMessage& k = g_queue.takenKeys[(g_queue.nextTakenKey + n - i) % n];
        const MSG& m = k.msg;
        if (m.message == msg.message && m.hwnd == msg.hwnd && m.wParam == msg.wParam &&
            m.lParam == msg.lParam && m.time == msg.time)
            return k.character;
    }
    return -1;
}

HWND WindowNeedingPaint(HWND filter) {
    for (HWND h : AllWindows()) {
        const Window* w = FindWindow(h);
        if (!w || !w->needsPaint || w->destroying) continue;
        MSG probe{};
        probe.hwnd = h;
        probe.message = WM_PAINT;
        if (Matches(probe, filter, 0, 0)) return h;
    }
    return 0;
}

} // namespace

void ForgetWindowInQueue(HWND wnd) {
    if (g_queue.lastMouseTarget == wnd) g_queue.lastMouseTarget = 0;
}

void ForgetCapture(HWND wnd) {
    // Destroying the capturing window, or one of its ancestors, ends the capture.
    if (g_queue.capture && IsWithin(g_queue.capture, wnd)) ReleaseCapture();
}

BOOL PeekMessageA(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (!msg) return FALSE;
    PumpBackend();
    for (auto it = g_queue.posted.begin(); it != g_queue.posted.end(); ++it) {
        if (!Matches(*it, wnd, filterMin, filterMax)) continue;
        *msg = *it;
        if (removeMsg & PM_REMOVE) g_queue.posted.erase(it);
        return TRUE;
    }
    for (auto it = g_queue.input.begin(); it != g_queue.input.end(); ++it) {
        if (!Matches(it->msg, wnd, filterMin, filterMax)) continue;
        *msg = it->msg;
        if (removeMsg & PM_REMOVE) {
            RememberTakenKey(*it);
            g_queue.input.erase(it);
        }
        return TRUE;
    }
    if (g_queue.quitPending && wnd == 0 &&
        ((filterMin == 0 && filterMax == 0) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax))) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(g_queue.quitCode);
        msg->time = GetTickCount();
        if (removeMsg & PM_REMOVE) g_queue.quitPending = false;
        return TRUE;
    }
    if ((filterMin == 0 && filterMax == 0) || (WM_PAINT >= filterMin && WM_PAINT <= filterMax)) {
        // WM_PAINT stays pending until the window is validated, whatever the remove flag.
        if (HWND h = WindowNeedingPaint(wnd)) {
            *msg = MSG{};
            msg->hwnd = h;
            msg->message = WM_PAINT;
            msg->time = GetTickCount();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    while (!PeekMessageA(msg, wnd, filterMin, filterMax, PM_REMOVE))
        sdl::WaitForEvent(10);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    // The modifiers that count are those of the moment the key went down, not of now.
    int ch = CharacterOfTakenKey(*msg);
    if (ch < 0) ch = sdl::CharacterForKeyNow(static_cast<int>(msg->wParam));
    if (ch == 0) return FALSE;
    // One character message for the key-down, with its repeat count.
    Post(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch),
         msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    Window* w = FindWindow(msg->hwnd);
    if (!w || !w->proc) return 0;
    const LRESULT r = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that did not validate its window must not get WM_PAINT forever.
        if (Window* again = FindWindow(msg->hwnd)) again->needsPaint = false;
    }
    return r;
}

LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(wnd);
    if (!w || !w->proc) return 0;
    return w->proc(wnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (wnd != 0 && !FindWindow(wnd)) return FALSE;
    Post(wnd, msg, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    g_queue.quitPending = true;
    g_queue.quitCode = exitCode;
}

LRESULT DefWindowProcA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(wnd);
    if (!w) return 0;
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow(wnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window through the system command, as the system menu does.
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KeyAltBit))
            SendMessageA(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(wnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_RBUTTONUP: {
        // The right button's release asks for the context menu, at the pointer on the screen.
        int sx = 0, sy = 0;
        ClientOriginOnScreen(w, sx, sy);
        SendMessageA(wnd, WM_CONTEXTMENU, wnd,
                     MAKELPARAM(sx + GET_X_LPARAM(lParam), sy + GET_Y_LPARAM(lParam)));
        return 0;
    }
    case WM_CONTEXTMENU:
        // A child that does not show a menu of its own lets its parent show one.
        if (w->parent) return SendMessageA(w->parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_SETCURSOR: {
        const WindowClass* wc = FindWindowClass(w->className);
        if (wc && wc->cursor) ShowClassCursor(wc->cursor);
        return wc && wc->cursor ? TRUE : FALSE;
    }
    default:
        return 0;
    }
}

HWND SetCapture(HWND wnd) {
    const HWND previous = g_queue.capture;
    if (!FindWindow(wnd)) return previous;
    if (previous && previous != wnd) SendMessageA(previous, WM_CAPTURECHANGED, 0, wnd);
    g_queue.capture = wnd;
    sdl::CaptureMouse(true);
    return previous;
}

BOOL ReleaseCapture() {
    const HWND previous = g_queue.capture;
    g_queue.capture = 0;
    sdl::CaptureMouse(false);
    if (previous) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return g_queue.capture;
}

HWND GetForegroundWindow() {
    if (g_queue.focusSeen) return FindWindow(g_queue.foreground) ? g_queue.foreground : 0;
    return WindowOfSdlId(sdl::KeyboardFocusWindow());
}

} // namespace platform

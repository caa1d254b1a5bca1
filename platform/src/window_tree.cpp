// Window creation and destruction, geometry, visibility, titles, properties and window
// regions. Top-level windows sit on SDL windows; children are our own rectangles.
#include <algorithm>

#include "cursor_icon.h"
#include "handles.h"
#include "last_error.h"
#include "lumora/platform/win_gdi.h"
#include "lumora/platform/win_window.h"
#include "window_tree.h"
#include "window_tree_state.h"

namespace platform {

namespace {

constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 480;

bool HasCaption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

// Prefers the large icon and falls back to the small one. If neither is set, or CursorIconPixels
// cannot produce ARGB pixels, the SDL window keeps its default icon.
void ApplyClassIcon(const Window& w, const WindowClass& wc) {
    std::vector<uint32_t> argb;
    int iw = 0, ih = 0;
    HICON icon = wc.icon ? wc.icon : wc.smallIcon;
    if (icon && CursorIconPixels(icon, argb, iw, ih))
        sdl::SetWindowIcon(w.sdlId, argb.data(), iw, ih);
}

// With no live context, the SDL window and its counter entry go at once. Otherwise
// ReleaseSdlWindowIfUnused finishes the job when NoteContextDeleted brings the count to zero. In
// both cases sdlId is zeroed, so the Window no longer refers to the SDL window.
void DestroySdlWindowOf(Window& w) {
    if (!w.sdlId) return;
    if (g_windowTree.sdlContexts[w.sdlId] > 0) {
        // A context still lives on it: keep the SDL window, hidden, until that context goes,
        // so that drawing and swaps after the close land nowhere instead of failing.
        sdl::ShowTopLevel(w.sdlId, false);
        g_windowTree.orphanSdlWindows.push_back(w.sdlId);
    } else {
        g_windowTree.sdlContexts.erase(w.sdlId);
        sdl::DestroyTopLevel(w.sdlId);
    }
    w.sdlId = 0;
}

// Under a window manager the frame comes on top of the SDL window; Win32 counts it in the
// window's size, so the client area shrinks by the frame's extents and the frame keeps the
// outer rectangle asked for. Without a frame the client area is the whole rectangle.
void FitClientIntoFrame(Window& w) {
    // Runs at most once per window because of frameKnown. It runs only for captioned top-levels,
    // and only once SDL can report the frame; until then frame stays zero and the client size
    // equals the outer size. For example, 640x480 with a frame of 4, 30, 4, 4 gives a 632x446
    // client area placed at x+4, y+30. The repaint and WM_SIZE then tell the program its client
    // area shrank.
    if (w.frameKnown || !w.sdlId || !HasCaption(w.style)) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!sdl::FrameExtents(w.sdlId, left, top, right, bottom)) return;
    w.frameKnown = true;
    w.frame = RECT{left, top, right, bottom};
    sdl::SetTopLevelBounds(w.sdlId, w.x + left, w.y + top, ClientWidth(w), ClientHeight(w));
    InvalidateWindow(&w, true, true);
    SendMessageA(w.handle, WM_SIZE, 0, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
}

} // namespace

Window* FindWindow(HWND wnd) {
    return g_windowTree.windows.Find(wnd);
}

void NoteTopLevelMoved(HWND wnd) {
    Window* w = g_windowTree.windows.Find(wnd);
    // Children and hidden windows are skipped; for a hidden top-level, ShowWindow does the fitting
    // when the window is shown.
    if (w && !w->parent && w->visible) FitClientIntoFrame(*w);
}

HWND WindowOfSdlId(uint32_t sdlId) {
    if (sdlId == 0) return 0;
    // A linear scan in creation order. Only top-levels are given an sdlId, and the parent check
    // also keeps children out.
    for (HWND h : g_windowTree.creationOrder) {
        const Window* w = g_windowTree.windows.Find(h);
        if (w && w->sdlId == sdlId && !w->parent) return h;
    }
    return 0;
}

Window* TopLevelOf(Window* w) {
    // Yields null when a parent handle along the way is stale.
    while (w && w->parent)
        w = g_windowTree.windows.Find(w->parent);
    return w;
}

void OriginInTopLevel(const Window* w, int& x, int& y) {
    x = 0;
    y = 0;
    // Sums the x, y of each window below the top-level. The top-level's own x, y are screen
    // coordinates of its outer frame, so they are left out. For example, a child at (10, 20)
    // inside a child at (5, 5) gives (15, 25).
    while (w && w->parent) {
        x += w->x;
        y += w->y;
        w = g_windowTree.windows.Find(w->parent);
    }
}

int ClientWidth(const Window& w) {
    // Only top-levels get a nonzero frame, so for a child this is its width. The result is clamped
    // to 0 when the frame exceeds the outer size.
    return std::max(0, w.width - static_cast<int>(w.frame.left + w.frame.right));
}

int ClientHeight(const Window& w) {
    return std::max(0, w.height - static_cast<int>(w.frame.top + w.frame.bottom));
}

void ClientOriginOnScreen(const Window* w, int& x, int& y) {
    x = y = 0;
    const Window* top = TopLevelOf(const_cast<Window*>(w));
    if (!top) return;
    // Stored outer position plus frame serves as a fallback. When an SDL window exists, its actual
    // position replaces it, since the window manager may have moved the window.
    int sx = top->x + top->frame.left, sy = top->y + top->frame.top;
    if (top->sdlId) sdl::TopLevelPosition(top->sdlId, sx, sy);
    int ox = 0, oy = 0;
    OriginInTopLevel(w, ox, oy);
    x = sx + ox;
    y = sy + oy;
}

std::vector<HWND> AllWindows() {
    // Returns a copy, so callers can destroy windows while walking it.
    return g_windowTree.creationOrder;
}

void VisibleChildren(HWND wnd, std::vector<HWND>& out) {
    const Window* w = g_windowTree.windows.Find(wnd);
    if (!w) return;
    // Depth-first, with each parent before its children. A hidden child hides its whole subtree,
    // even descendants that are marked visible.
    for (HWND c : w->children) {
        const Window* child = g_windowTree.windows.Find(c);
        if (!child || !child->visible) continue;
        out.push_back(c);
        VisibleChildren(c, out);
    }
}

// Descends one level per pass and rewrites x, y into the hit child's coordinates each time.
// Destroying children, and points outside a child's window region, fall through to whatever lies
// beneath. For example, point (50, 40) over a child at (30, 30) sized 100x100 becomes (20, 10) in
// that child.
HWND HitTest(Window* top, int& x, int& y) {
    Window* w = top;
    for (;;) {
        Window* hit = nullptr;
        // Later children lie on top, so the last one containing the point wins.
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
            Window* c = g_windowTree.windows.Find(*it);
            if (!c || !c->visible || c->destroying) continue;
            const int lx = x - c->x, ly = y - c->y;
            if (lx < 0 || ly < 0 || lx >= c->width || ly >= c->height) continue;
            if (c->region && !gdi::RegionContains(c->region, lx, ly)) continue;
            hit = c;
            x = lx;
            y = ly;
            break;
        }
        if (!hit) return w->handle;
        w = hit;
    }
}

InputTarget PointerTarget(uint32_t sdlId, int x, int y, HWND capture) {
    const HWND top = WindowOfSdlId(sdlId);
    // A live capture window takes the event even when the pointer is outside it. A zero or stale
    // capture handle finds nothing, so the code falls back to hit testing.
    if (Window* cap = g_windowTree.windows.Find(capture)) {
        Window* capTop = TopLevelOf(cap);
        if (top && capTop && capTop->handle != top) {
            // The pointer is over another of our windows: go through screen coordinates.
            int srcX = 0, srcY = 0, dstX = 0, dstY = 0;
            ClientOriginOnScreen(g_windowTree.windows.Find(top), srcX, srcY);
            ClientOriginOnScreen(capTop, dstX, dstY);
            // Example: the pointer is at (10, 10) in a client area that starts at screen (100,
            // 100), and the capture's top-level client area starts at (300, 50). That gives (-190,
            // 60), and the capture's origin inside its top-level is then subtracted.
            x += srcX - dstX;
            y += srcY - dstY;
        }
        int ox = 0, oy = 0;
        OriginInTopLevel(cap, ox, oy);
        return InputTarget{capture, x - ox, y - oy};
    }
    Window* t = g_windowTree.windows.Find(top);
    // An SDL window with no live top-level behind it sends the event nowhere.
    if (!t) return InputTarget{};
    const HWND hit = HitTest(t, x, y);
    return InputTarget{hit, x, y};
}

bool IsWithin(HWND wnd, HWND ancestor) {
    // Walks parents only, never owners, and stops at the top-level, where GetParent gives 0.
    for (HWND h = wnd; h; h = GetParent(h))
        if (h == ancestor) return true;
    return false;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> out;
    for (HWND h : g_windowTree.creationOrder)
        if (const Window* w = g_windowTree.windows.Find(h); w && !w->parent) out.push_back(h);
    return out;
}

void InvalidateWindow(Window* w, bool erase, bool children) {
    if (!w) return;
    w->needsPaint = true;
    // needsErase is only raised here, so a later call without erase keeps an earlier erase
    // request.
    w->needsErase = w->needsErase || erase;
    if (!children) return;
    for (HWND c : w->children)
        InvalidateWindow(g_windowTree.windows.Find(c), erase, true);
}

void NoteContextCreated(uint32_t sdlId) {
    // Counts per SDL id, not per Window, so the count outlives a destroyed HWND.
    ++g_windowTree.sdlContexts[sdlId];
}

void NoteContextDeleted(uint32_t sdlId) {
    auto it = g_windowTree.sdlContexts.find(sdlId);
    // A delete with no matching create never drives the count below zero.
    if (it != g_windowTree.sdlContexts.end() && it->second > 0) --it->second;
    ReleaseSdlWindowIfUnused(sdlId);
}

void ReleaseSdlWindowIfUnused(uint32_t sdlId) {
    auto orphan = std::find(g_windowTree.orphanSdlWindows.begin(),
                            g_windowTree.orphanSdlWindows.end(), sdlId);
    // Only SDL windows whose HWND is already destroyed are released; the SDL window of a live HWND
    // is left alone even when its count is zero.
    if (orphan == g_windowTree.orphanSdlWindows.end()) return;
    if (g_windowTree.sdlContexts[sdlId] > 0) return;
    g_windowTree.orphanSdlWindows.erase(orphan);
    g_windowTree.sdlContexts.erase(sdlId);
    sdl::DestroyTopLevel(sdlId);
}

bool RecreateSdlWindow(Window* w, const sdl::GlAttributes& gl) {
    // Refused while any context lives on the current SDL window, because that context would
    // otherwise be left on a destroyed window. The new window takes the current client position
    // and size, so the outer geometry and the known frame still hold.
    if (!w || !w->sdlId || g_windowTree.sdlContexts[w->sdlId] > 0) return false;
    int x = w->x + w->frame.left, y = w->y + w->frame.top;
    sdl::TopLevelPosition(w->sdlId, x, y);
    const uint32_t id = sdl::CreateTopLevel(Cp1252ToUtf8(w->title), x, y, ClientWidth(*w),
                                            ClientHeight(*w), !HasCaption(w->style), gl);
    if (!id) {
        SetLastErrorWithReason(ERROR_INVALID_PIXEL_FORMAT, sdl::SystemError());
        return false;
    }
    // The old SDL window is destroyed only after the new one exists, so a failure leaves the old
    // one in place with the last error set.
    g_windowTree.sdlContexts.erase(w->sdlId);
    sdl::DestroyTopLevel(w->sdlId);
    w->sdlId = id;
    w->gl = gl;
    if (const WindowClass* wc = FindWindowClass(w->className)) ApplyClassIcon(*w, *wc);
    if (w->visible) sdl::ShowTopLevel(id, true);
    return true;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     void* param) {
    const WindowClass* wc =
        className && !IS_INTRESOURCE(className) ? FindWindowClass(className) : nullptr;
    if (!wc) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return 0;
    }
    const bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = g_windowTree.windows.Find(parent);
    if (child && !parentWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Only WS_CHILD windows are linked under the handle passed in; for any other window it is
    // ignored.
    if (!child) parentWindow = nullptr; // an owner is not a parent for top-level windows

    auto w = std::make_unique<Window>();
    w->className = wc->name;
    w->proc = wc->proc;
    // WS_VISIBLE is stripped so the window stays hidden through WM_CREATE. ShowWindow at the end
    // then sends WM_SHOWWINDOW and fits the frame.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->title = windowName ? windowName : "";
    w->parent = child ? parent : 0;
    // For a child, the HMENU argument carries its control id.
    w->id = child ? static_cast<int>(menuOrId) : 0;
    // Pop-up windows with default placement go to the screen's top-left corner.
    w->x = x == CW_USEDEFAULT ? 0 : x;
    w->y = (x == CW_USEDEFAULT || y == CW_USEDEFAULT) ? 0 : y;
    // A default width is 0 for a child and 640 for a top-level. A negative width is clamped to 0.
    w->width = width == CW_USEDEFAULT ? (child ? 0 : DefaultWidth) : std::max(0, width);
    w->height = width == CW_USEDEFAULT ? (child ? 0 : DefaultHeight) : std::max(0, height);
    // A child draws into its own zeroed surface of its size; a top-level gets an SDL window
    // instead.
    if (child) {
        w->surface = std::make_unique<gdi::Surface>();
        w->surface->width = w->width;
        w->surface->height = w->height;
        w->surface->pixels.assign(static_cast<size_t>(w->width) * w->height, 0);
    } else {
        w->gl = NewTopLevelGl();
        w->sdlId = sdl::CreateTopLevel(Cp1252ToUtf8(w->title), w->x, w->y, w->width, w->height,
                                       !HasCaption(style), w->gl);
        if (!w->sdlId) {
            // Some displays have no visual with alpha or stencil; take what the system has.
            w->gl = sdl::GlAttributes{};
            w->gl.alpha = 0;
            w->gl.stencil = 0;
            w->sdlId = sdl::CreateTopLevel(Cp1252ToUtf8(w->title), w->x, w->y, w->width, w->height,
                                           !HasCaption(style), w->gl);
        }
        if (!w->sdlId) {
            // Reports a different error when SDL video never started than when the window itself
            // failed.
            SetLastErrorWithReason(sdl::VideoStarted() ? ERROR_GEN_FAILURE
                                                       : ERROR_DEVICE_NOT_AVAILABLE,
                                   sdl::SystemError());
            return 0;
        }
        ApplyClassIcon(*w, *wc);
    }

    Window* raw = w.get();
    // The handle is registered and linked before WM_CREATE, so the window procedure can already
    // use it and its parent during that message.
    const HWND h = g_windowTree.windows.Add(std::move(w));
    raw->handle = h;
    g_windowTree.creationOrder.push_back(h);
    if (parentWindow) parentWindow->children.push_back(h);

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = raw->width;
    cs.cy = raw->height;
    cs.x = raw->x;
    cs.y = raw->y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    const LRESULT created = SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    // A -1 result from WM_CREATE fails the creation and destroys the half-made window, so the
    // caller gets 0.
    if (created == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (!g_windowTree.windows.Find(h)) return 0; // destroyed by its own WM_CREATE
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

BOOL DestroyWindow(HWND wnd) {
    Window* w = g_windowTree.windows.Find(wnd);
    if (!w || w->destroying) return FALSE;
    // Set first, so a nested DestroyWindow from a message handler returns FALSE and hit testing
    // skips the window meanwhile.
    w->destroying = true;
    if (w->visible) {
        w->visible = false;
        if (w->sdlId) sdl::ShowTopLevel(w->sdlId, false);
    }
    ForgetCapture(wnd);
    SendMessageA(wnd, WM_DESTROY, 0, 0);
    // Children hear of it after their parent, as programs expect.
    const std::vector<HWND> children = w->children;
    for (HWND c : children)
        DestroyWindow(c);
    SendMessageA(wnd, WM_NCDESTROY, 0, 0);

    if (Window* parent = g_windowTree.windows.Find(w->parent)) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), wnd), list.end());
    }
    if (w->region) DeleteObject(w->region);
    ForgetWindowInQueue(wnd);
    DestroySdlWindowOf(*w);
    g_windowTree.creationOrder.erase(
        std::remove(g_windowTree.creationOrder.begin(), g_windowTree.creationOrder.end(), wnd),
        g_windowTree.creationOrder.end());
    // Removed last; after this, w points to nothing.
    g_windowTree.windows.Remove(wnd);
    return TRUE;
}

BOOL IsWindow(HWND wnd) {
    return g_windowTree.windows.Find(wnd) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND wnd, int cmdShow) {
    Window* w = g_windowTree.windows.Find(wnd);
    if (!w) return FALSE;
    // Returns the previous visibility rather than success. Any command other than SW_HIDE shows
    // the window.
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    const bool show = cmdShow != SW_HIDE;
    if (show == w->visible) return wasVisible;
    w->visible = show;
    if (w->sdlId) sdl::ShowTopLevel(w->sdlId, show);
    SendMessageA(wnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may destroy the window, so it is looked up again instead of
    // reusing w.
    if (Window* again = g_windowTree.windows.Find(wnd); again && show) {
        InvalidateWindow(again, true, true);
        FitClientIntoFrame(*again);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND wnd) {
    const Window* w = g_windowTree.windows.Find(wnd);
    // Visible only when the window and every ancestor are; a stale handle yields FALSE.
    while (w) {
        if (!w->visible) return FALSE;
        w = g_windowTree.windows.Find(w->parent);
    }
    return g_windowTree.windows.Find(wnd) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND wnd, RECT* rect) {
    Window* w = g_windowTree.windows.Find(wnd);
    if (!w || !rect) return FALSE;
    int x = 0, y = 0;
    ClientOriginOnScreen(w, x, y);
    // A top-level's rectangle takes in its frame.
    rect->left = x - w->frame.left;
    rect->top = y - w->frame.top;
    rect->right = rect->left + w->width;
    rect->bottom = rect->top + w->height;
    return TRUE;
}

BOOL GetClientRect(HWND wnd, RECT* rect) {
    const Window* w = g_windowTree.windows.Find(wnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, ClientWidth(*w), ClientHeight(*w)};
    return TRUE;
}

BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = g_windowTree.windows.Find(wnd);
    if (!w) return FALSE;
    width = std::max(0, width);
    height = std::max(0, height);
    const bool resized = width != w->width || height != w->height;
    const bool moved = x != w->x || y != w->y;
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    // The client area goes to x + frame.left, y + frame.top, so the outer rectangle stays at what
    // the caller asked for.
    if (w->sdlId)
        sdl::SetTopLevelBounds(w->sdlId, x + w->frame.left, y + w->frame.top, ClientWidth(*w),
                               ClientHeight(*w));
    if (w->surface && resized) {
        // The surface object stays put, so DCs that point at it stay valid.
        w->surface->width = width;
        w->surface->height = height;
        // Pixels are cleared, and painted goes false so the old drawing is not shown until the
        // window paints again.
        w->surface->pixels.assign(static_cast<size_t>(width) * height, 0);
        w->painted = false;
        InvalidateWindow(w, true, false);
    }
    if (moved) SendMessageA(wnd, WM_MOVE, 0, MAKELPARAM(x, y));
    if (resized) SendMessageA(wnd, WM_SIZE, 0, MAKELPARAM(ClientWidth(*w), ClientHeight(*w)));
    // WM_MOVE or WM_SIZE handlers may destroy the window, hence the fresh lookup.
    if (repaint && g_windowTree.windows.Find(wnd))
        InvalidateWindow(g_windowTree.windows.Find(wnd), true, true);
    return TRUE;
}

HWND GetParent(HWND wnd) {
    const Window* w = g_windowTree.windows.Find(wnd);
    return w ? w->parent : 0;
}

int GetDlgCtrlID(HWND wnd) {
    const Window* w = g_windowTree.windows.Find(wnd);
    // Top-level windows always report id 0.
    return w && w->parent ? w->id : 0;
}

BOOL SetWindowTextA(HWND wnd, LPCSTR text) {
    Window* w = g_windowTree.windows.Find(wnd);
    if (!w) return FALSE;
    w->title = text ? text : "";
    // A top-level shows its title in its SDL window, converted to UTF-8. A child is marked for
    // repaint instead.
    if (w->sdlId)
        sdl::SetTopLevelTitle(w->sdlId, Cp1252ToUtf8(w->title));
    else
        InvalidateWindow(w, true, false);
    return TRUE;
}

int GetWindowTextA(HWND wnd, LPSTR buffer, int maxCount) {
    const Window* w = g_windowTree.windows.Find(wnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    // Copies at most maxCount - 1 bytes and returns the count without the terminator. For example,
    // "Hello" with maxCount 3 gives "He" and returns 2.
    const int n = std::min<int>(static_cast<int>(w->title.size()), maxCount - 1);
    std::copy_n(w->title.data(), n, buffer);
    buffer[n] = '\0';
    return n;
}

BOOL SetPropA(HWND wnd, LPCSTR name, HANDLE value) {
    Window* w = g_windowTree.windows.Find(wnd);
    if (!w || !name || IS_INTRESOURCE(name)) return FALSE;
    // Names are case-sensitive keys, and setting a name again replaces its value. Atom names are
    // refused.
    w->props[name] = value;
    return TRUE;
}

HANDLE GetPropA(HWND wnd, LPCSTR name) {
    const Window* w = g_windowTree.windows.Find(wnd);
    if (!w || !name || IS_INTRESOURCE(name)) return 0;
    auto it = w->props.find(name);
    return it == w->props.end() ? 0 : it->second;
}

HANDLE RemovePropA(HWND wnd, LPCSTR name) {
    Window* w = g_windowTree.windows.Find(wnd);
    if (!w || !name || IS_INTRESOURCE(name)) return 0;
    auto it = w->props.find(name);
    if (it == w->props.end()) return 0;
    const HANDLE value = it->second;
    w->props.erase(it);
    return value;
}

int SetWindowRgn(HWND wnd, HRGN rgn, BOOL redraw) {
    Window* w = g_windowTree.windows.Find(wnd);
    if (!w) return 0;
    // A handle that is not a region returns 0 and keeps the old region; a null handle removes it.
    // Passing the current region again keeps it without deleting it.
    if (rgn && !gdi::IsRegion(rgn)) return 0;
    // The window owns the region from now on; the one it had goes.
    if (w->region && w->region != rgn) DeleteObject(w->region);
    w->region = rgn;
    if (redraw) InvalidateWindow(w, true, true);
    return 1;
}

} // namespace platform

// The status bar: a child window along its parent's bottom edge that paints its own parts
// and texts, and takes SB_SETPARTS and SB_SETTEXTA like the common control.
#include <algorithm>
#include <string>
#include <vector>

#include "bitmap_font.h"
#include "lumora/platform/win_window.h"
#include "window_tree.h"
#include "window_tree_state.h"

namespace platform {

namespace {

// CreateStatusWindowA registers this class only when it is not found yet, so every bar made later
// shares StatusBarProc.
constexpr const char* StatusClass = "msctls_statusbar32";
constexpr int BarHeight = 20;
constexpr uint32_t Face = 0x00D4D0C8;   // button face grey
constexpr uint32_t Shadow = 0x00808080; // the sunken edges of each part
constexpr uint32_t Light = 0x00FFFFFF;
constexpr uint32_t Ink = 0x00000000;

// Fills the whole surface with Face, then gives each part a sunken frame: Shadow along row 2 and
// the left column, Light along the bottom row and the column two pixels left of its right edge.
void Paint(HWND wnd) {
    PAINTSTRUCT ps{};
    BeginPaint(wnd, &ps);
    Window* w = FindWindow(wnd);
    if (w && w->surface) {
        gdi::Surface& s = *w->surface;
        std::fill(s.pixels.begin(), s.pixels.end(), Face);
        const StatusBarParts& st = g_windowTree.statusBars[wnd];
        // With no part layout the whole bar is one part showing the window text.
        std::vector<int> edges = st.edges.empty() ? std::vector<int>{-1} : st.edges;
        int left = 0;
        for (size_t i = 0; i < edges.size(); ++i) {
            // A negative edge runs to the bar's right end and larger edges are clipped to it;
            // edges {100, -1} on a 300-wide bar give parts 0..100 and 100..300.
            const int right = edges[i] < 0 ? s.width : std::min(edges[i], s.width);
            // A part not right of the previous one is skipped without moving left, so the next
            // part starts where the last drawn one ended.
            if (right <= left) continue;
            for (int x = left; x < right - 2; ++x) {
                if (s.height > 2) s.pixels[static_cast<size_t>(2) * s.width + x] = Shadow;
                s.pixels[static_cast<size_t>(s.height - 1) * s.width + x] = Light;
            }
            for (int y = 2; y < s.height; ++y) {
                s.pixels[static_cast<size_t>(y) * s.width + left] = Shadow;
                if (right - 2 >= 0) s.pixels[static_cast<size_t>(y) * s.width + right - 2] = Light;
            }
            const std::string& text =
                st.edges.empty() ? w->title : (i < st.texts.size() ? st.texts[i] : std::string());
            DrawText5x7(s, left + 4, (s.height - GlyphHeight) / 2 + 1, text.c_str(), Ink,
                        right - 3);
            left = right;
        }
    }
    EndPaint(wnd, &ps);
}

LRESULT StatusBarProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        Paint(wnd);
        return 0;
    // Returning 1 reports the background as erased, since Paint sets every pixel itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        // Drops the bar's parts so the map keeps no entry for a handle that is gone.
        g_windowTree.statusBars.erase(wnd);
        return 0;
    case SB_SETPARTS: {
        StatusBarParts& st = g_windowTree.statusBars[wnd];
        // The count is clamped to 0..256; a nonzero count needs an edge array, while zero empties
        // the layout back to one part showing the window text.
        const int count = std::clamp<int>(static_cast<int>(wParam), 0, 256);
        const int32_t* edges = reinterpret_cast<const int32_t*>(lParam);
        if (count > 0 && !edges) return FALSE;
        st.edges.assign(edges, edges + count);
        st.texts.resize(static_cast<size_t>(count));
        InvalidateRect(wnd, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETPARTS: {
        // operator[] adds an empty entry for a bar never given parts, which then reports zero
        // parts.
        const StatusBarParts& st = g_windowTree.statusBars[wnd];
        int32_t* out = reinterpret_cast<int32_t*>(lParam);
        // Copies at most wParam edges but returns the full count, so a first call with a null
        // array gives the size to allocate.
        const size_t n = std::min<size_t>(wParam, st.edges.size());
        for (size_t i = 0; out && i < n; ++i)
            out[i] = st.edges[i];
        return static_cast<LRESULT>(st.edges.size());
    }
    case SB_SETTEXTA: {
        StatusBarParts& st = g_windowTree.statusBars[wnd];
        // Only the low byte of wParam names the part; higher bits are ignored here.
        const size_t part = wParam & 0xFF;
        const char* text = reinterpret_cast<const char*>(lParam);
        // With no layout, part 0 becomes the window text that Paint shows; otherwise texts grows
        // to fit the part, and a null text is stored as empty.
        if (part == 0 && st.edges.empty()) {
            SetWindowTextA(wnd, text);
        } else {
            if (part >= st.texts.size()) st.texts.resize(part + 1);
            st.texts[part] = text ? text : "";
        }
        InvalidateRect(wnd, nullptr, TRUE);
        return TRUE;
    }
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

} // namespace

HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
    if (!FindWindowClass(StatusClass)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = StatusBarProc;
        wc.hCursor = LoadCursorA(0, IDC_ARROW);
        wc.lpszClassName = StatusClass;
        RegisterClassA(&wc);
    }
    RECT client{};
    // A parent whose client rectangle cannot be read gets no bar; otherwise the bar spans the
    // client width, BarHeight tall, along the bottom.
    if (!GetClientRect(parent, &client)) return 0;
    return CreateWindowExA(0, StatusClass, text, static_cast<DWORD>(style) | WS_CHILD, 0,
                           client.bottom - BarHeight, client.right, BarHeight, parent,
                           static_cast<HMENU>(id), 0, nullptr);
}

} // namespace platform

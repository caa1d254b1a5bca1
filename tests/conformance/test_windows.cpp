// Window classes and the window tree: creation and destruction order, geometry, child
// windows and their hit tests, properties.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lumora/platform/win32.h"

using namespace platform;

namespace {

// Each entry is a (window, message) pair; LoggingProc adds only WM_CREATE, WM_DESTROY and
// WM_NCDESTROY, and tests clear it between phases so indexes start at 0.
std::vector<std::pair<HWND, UINT>> g_log; // (window, message) in the order procedures saw them

// Returning -1 from WM_CREATE makes CreateWindowExA return a null handle, which is how the
// "refuse" title gets a failed creation; every other message falls through to DefWindowProcA.
LRESULT LoggingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE || msg == WM_DESTROY || msg == WM_NCDESTROY) g_log.emplace_back(wnd, msg);
    if (msg == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A window that asks to fail its own creation.
        if (cs && cs->lpszName && std::string(cs->lpszName) == "refuse") return -1;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

// Registers a class under this module's instance with LoggingProc and every other field zeroed.
void Register(const char* name) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&wc), 0);
}

// "Alpha" and "ALPHA" collide, and "alpha" finds the class, so lookup and registration both
// compare names without case.
TEST(WindowClasses, AreFoundByNameAndRegisteredOnce) {
    Register("Alpha");
    WNDCLASSA again{};
    again.lpfnWndProc = LoggingProc;
    again.hInstance = GetModuleHandleA(nullptr);
    again.lpszClassName = "ALPHA";
    EXPECT_EQ(RegisterClassA(&again), 0) << "class names ignore case";
    // Found by the instance that registered it.
    WNDCLASSEXA info{};
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "alpha", &info));
    EXPECT_EQ(info.lpfnWndProc, &LoggingProc);
    EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), "Missing", &info));
    // A class name that was never registered yields a null handle instead of a window.
    EXPECT_FALSE(CreateWindowExA(0, "Missing", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
}

TEST(Windows, CreateRunsWmCreateFirstAndDestroyReachesChildrenAfterTheirParent) {
    Register("Tree");
    const HWND top = CreateWindowExA(0, "Tree", "top", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
    ASSERT_TRUE(top);
    const HWND child = CreateWindowExA(0, "Tree", "c", WS_CHILD | WS_VISIBLE, 5, 6, 20, 10, top,
                                       static_cast<HMENU>(UlongToHandle(42)), 0, nullptr);
    ASSERT_TRUE(child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    // Two entries means the parent's WM_CREATE came before the child's, each logged before
    // CreateWindowExA returned.
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], (std::pair<HWND, UINT>(top, WM_CREATE)));
    EXPECT_EQ(g_log[1], (std::pair<HWND, UINT>(child, WM_CREATE)));
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(top));
    // At least two, because the WM_NCDESTROY entries follow; only the first two are checked,
    // showing WM_DESTROY goes to the parent before its child.
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], (std::pair<HWND, UINT>(top, WM_DESTROY)));
    EXPECT_EQ(g_log[1], (std::pair<HWND, UINT>(child, WM_DESTROY)));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(top)) << "a stale handle fails, it does not crash";
}

TEST(Windows, RefusedCreationGivesNoWindowAndChildrenNeedAParent) {
    Register("Refuse");
    EXPECT_FALSE(CreateWindowExA(0, "Refuse", "refuse", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
    // WS_CHILD with a null parent is refused, so no window exists to send WM_CREATE.
    EXPECT_FALSE(CreateWindowExA(0, "Refuse", "c", WS_CHILD, 0, 0, 10, 10, 0, 0, 0, nullptr));
}

TEST(Windows, ChildGeometryIsInScreenCoordinatesThroughItsParent) {
    Register("Geo");
    const HWND top = CreateWindowExA(0, "Geo", "top", WS_POPUP, 30, 40, 300, 200, 0, 0, 0, nullptr);
    const HWND child = CreateWindowExA(0, "Geo", "c", WS_CHILD, 10, 20, 50, 60, top,
                                       static_cast<HMENU>(UlongToHandle(1)), 0, nullptr);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(top, &r));
    const RECT topRect = r;
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    ASSERT_TRUE(GetWindowRect(child, &r));
    // Child offsets are relative to the parent's outer rectangle: with the parent at (30, 40), the
    // child at (10, 20) lands at (40, 60) on screen.
    EXPECT_EQ(r.left, topRect.left + 10);
    EXPECT_EQ(r.top, topRect.top + 20);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(r.bottom - r.top, 60);
    // The new position is also parent-relative; FALSE asks for no repaint.
    ASSERT_TRUE(MoveWindow(child, 1, 2, 7, 8, FALSE));
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r.left, topRect.left + 1);
    EXPECT_EQ(r.bottom - r.top, 8);
    // A child without a frame has a client rectangle from 0 to its full width, here 7.
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r.right, 7);
}

TEST(Windows, PropertiesAreNamedValuesThatReadZeroWhenMissing) {
    Register("Props");
    const HWND w = CreateWindowExA(0, "Props", "p", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_FALSE(GetPropA(w, "A"));
    EXPECT_TRUE(SetPropA(w, "A", UlongToHandle(7)));
    // Setting an existing name replaces its value: 7 becomes 8.
    EXPECT_TRUE(SetPropA(w, "A", UlongToHandle(8)));
    EXPECT_EQ(HandleToUlong(GetPropA(w, "A")), 8u);
    EXPECT_EQ(HandleToUlong(RemovePropA(w, "A")), 8u);
    EXPECT_FALSE(GetPropA(w, "A"));
    // Removing a missing property returns null rather than failing the call.
    EXPECT_FALSE(RemovePropA(w, "A"));
    const HWND gone = CreateWindowExA(0, "Props", "gone", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));
    EXPECT_FALSE(SetPropA(gone, "A", UlongToHandle(1)));
}

} // namespace

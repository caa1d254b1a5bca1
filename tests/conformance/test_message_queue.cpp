// The message queue as the library's pump relies on it: posted messages first in first out,
// WM_PAINT only once nothing else is pending, peeking that never waits, sends that run the
// procedure at once (also from inside it), the quit message after what was posted, and the
// default handling of WM_CLOSE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumora/platform/win32.h"

using namespace platform;

namespace {

constexpr UINT MSG_FIRST = WM_USER + 100; // the tests' own messages, MSG_FIRST + n
constexpr UINT MSG_OUTER = WM_USER + 200; // sent; its handling sends MSG_INNER
constexpr UINT MSG_INNER = WM_USER + 201;

std::vector<std::string> g_seen; // what the procedure saw, in order; written by QueueProc

LRESULT QueueProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= MSG_FIRST && msg < MSG_FIRST + 50) {
        g_seen.push_back("posted " + std::to_string(msg - MSG_FIRST));
        return 0;
    }
    switch (msg) {
    case WM_PAINT: {
        g_seen.push_back("paint");
        PAINTSTRUCT ps{};
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        return 0;
    }
    case MSG_OUTER: {
        g_seen.push_back("outer in");
        const LRESULT inner = SendMessageA(wnd, MSG_INNER, wParam + 1, 0);
        g_seen.push_back("outer out");
        return inner * 10;
    }
    case MSG_INNER:
        g_seen.push_back("inner");
        return static_cast<LRESULT>(wParam);
    case WM_DESTROY:
        g_seen.push_back("destroy");
        return 0;
    default:
        return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

class Queue : public testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = QueueProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ConformanceQueue";
        ASSERT_TRUE(RegisterClassA(&wc));
        wnd = CreateWindowExA(0, "ConformanceQueue", "queue", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120,
                              0, 0, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(wnd);
        TakeAll(); // what showing the window brings
        g_seen.clear();
    }
    void TearDown() override {
        if (IsWindow(wnd)) DestroyWindow(wnd);
    }
    // Pumps every pending message, in the order the queue gives them.
    void TakeAll() {
        MSG m{};
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
    }
    HWND wnd = 0;
};

TEST_F(Queue, PostedMessagesComeInOrderAndPaintAfterThem) {
    InvalidateRect(wnd, nullptr, FALSE);
    for (UINT i = 1; i <= 3; ++i)
        ASSERT_TRUE(PostMessageA(wnd, MSG_FIRST + i, 0, 0));
    TakeAll();
    const std::vector<std::string> want = {"posted 1", "posted 2", "posted 3", "paint"};
    EXPECT_EQ(g_seen, want);
    // Painted once: the area is valid again and no further WM_PAINT comes.
    g_seen.clear();
    TakeAll();
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(Queue, PeekingNeverWaitsAndNoRemoveLeavesTheMessage) {
    MSG m{};
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) << "an empty queue answers at once";
    ASSERT_TRUE(PostMessageA(wnd, MSG_FIRST + 7, 5, 6));
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, MSG_FIRST + 7);
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) << "still there";
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(m.hwnd, wnd);
    EXPECT_EQ(m.message, MSG_FIRST + 7);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_EQ(m.lParam, 6);
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(g_seen.empty()) << "peeking and getting run no procedure";
}

TEST_F(Queue, SendRunsTheProcedureAtOnceAlsoFromInsideIt) {
    EXPECT_EQ(SendMessageA(wnd, MSG_OUTER, 4, 0), 50);
    const std::vector<std::string> want = {"outer in", "inner", "outer out"};
    EXPECT_EQ(g_seen, want);
    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) << "a send queues nothing";
}

TEST_F(Queue, QuitComesAfterWhatWasPosted) {
    ASSERT_TRUE(PostMessageA(wnd, MSG_FIRST + 1, 0, 0));
    PostQuitMessage(3);
    MSG m{};
    ASSERT_TRUE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(m.message, MSG_FIRST + 1);
    EXPECT_FALSE(GetMessageA(&m, 0, 0, 0)) << "the quit message";
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Queue, DefaultHandlingOfCloseDestroysTheWindow) {
    SendMessageA(wnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(wnd));
    const std::vector<std::string> want = {"destroy"};
    EXPECT_EQ(g_seen, want);
}

} // namespace

// The platform behaviours that come from a person's input on a real display, written once
// against the platform's API: mouse moves pending together arrive as one, held keys repeat
// with their count, the capture gives positions left of and above the window, outer and
// client rectangles with and without a frame, and message boxes answered from the keyboard.
// The input is xdotool's, on the X display the windows are shown on; or, on a Wayland session
// (E2E_SESSION=wayland), the same through its virtual keyboard and pointer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lumora/platform/hooks.h"
#include "lumora/platform/win32.h"
#include "under_wine.h"
#include "x_input.h"

using namespace platform;

namespace {

std::vector<MSG> g_input; // mouse and key messages the procedure saw; written by InputProc

bool OnWayland() {
    const char* session = std::getenv("E2E_SESSION");
    return session && std::string(session) == "wayland";
}

LRESULT InputProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_KEYDOWN ||
        msg == WM_KEYUP)
        g_input.push_back(MSG{wnd, msg, wParam, lParam, 0, {0, 0}});
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

// Tests that drive the X display the windows are shown on.
class OnXDisplay : public testing::Test {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        if (!test_support::UnderWine()) GTEST_SKIP() << "Windows itself has no X display to drive";
#endif
        ASSERT_EQ(test_support::XInput("xdotool getmouselocation"), 0)
            << "the input tool cannot reach the display";
    }
};

class XInput : public OnXDisplay {
  protected:
    void SetUp() override {
        OnXDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        WNDCLASSA wc{};
        wc.lpfnWndProc = InputProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ConformanceInput";
        RegisterClassA(&wc);
    }
    void TearDown() override {
        if (rc) {
            wglMakeCurrent(0, 0);
            wglDeleteContext(rc);
        }
        if (wnd && IsWindow(wnd)) DestroyWindow(wnd);
        Pump();
    }
    // A visible window without a frame at (x, y) of the screen, with the keyboard.
    void Open(int x, int y, int width, int height) {
        wnd = CreateWindowExA(0, "ConformanceInput", "conformance input", WS_POPUP | WS_VISIBLE, x,
                              y, width, height, 0, 0, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(wnd);
        DrawOnce();
        ASSERT_EQ(test_support::XInput("place \"conformance input\" " + std::to_string(x) + " " +
                                       std::to_string(y)),
                  0);
        ASSERT_EQ(test_support::XInput("keys-to \"conformance input\""), 0);
        Pump();
        g_input.clear();
    }
    // Pumps until the queue has stayed empty for a while: X input may still be on its way.
    void Pump() {
        MSG m{};
        for (int quiet = 0; quiet < 20;) {
            if (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
                quiet = 0;
            } else {
                ++quiet;
                test_support::XInput("xdotool sleep 0.02");
            }
        }
    }
    // A picture in the window, as the library's windows draw: a Wayland compositor shows a
    // window only once it has one (X and Windows show it either way).
    void DrawOnce() {
        const HDC dc = GetDC(wnd);
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.cColorBits = 24;
        ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
        rc = wglCreateContext(dc);
        ASSERT_TRUE(rc);
        ASSERT_TRUE(wglMakeCurrent(dc, rc));
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(SwapBuffers(dc));
    }
    static std::vector<MSG> Only(UINT message) {
        std::vector<MSG> out;
        for (const MSG& m : g_input)
            if (m.message == message) out.push_back(m);
        return out;
    }
    HWND wnd = 0;
    HGLRC rc = 0; // the window's context, which drew its picture
};

TEST_F(XInput, MouseMovesPendingTogetherArriveAsOneWithTheLastPosition) {
    Open(100, 100, 200, 150);
    ASSERT_EQ(test_support::XInput("xdotool mousemove 150 150"), 0);
    Pump();
    g_input.clear();
    // Three moves while the program is busy, then one look at the queue.
    ASSERT_EQ(test_support::XInput("xdotool mousemove 160 150 mousemove 170 160 mousemove "
                                   "180 170"),
              0);
    Pump();
    const std::vector<MSG> moves = Only(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 80);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 70);
}

TEST_F(XInput, TheCaptureGivesPositionsLeftOfAndAboveTheWindow) {
    Open(100, 100, 200, 150);
    ASSERT_EQ(test_support::XInput("xdotool mousemove 150 150 mousedown 1"), 0);
    Pump();
    SetCapture(wnd);
    g_input.clear();
    ASSERT_EQ(test_support::XInput("xdotool mousemove 90 95"), 0);
    Pump();
    ASSERT_EQ(test_support::XInput("xdotool mouseup 1"), 0);
    Pump();
    const std::vector<MSG> moves = Only(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), -10);
    EXPECT_EQ(GET_Y_LPARAM(moves.back().lParam), -5);
    EXPECT_TRUE(moves.back().wParam & MK_LBUTTON);
    const std::vector<MSG> ups = Only(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u) << "the release outside reaches the capturing window";
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), -10);
    ReleaseCapture();
}

TEST_F(XInput, AHeldKeyRepeatsAndPendingRepeatsArriveAsOneWithTheirCount) {
    Open(100, 100, 200, 150);
    // Held for a second without a look at the queue: the display repeats the key meanwhile.
    ASSERT_EQ(test_support::XInput("xdotool keydown a sleep 1.5 keyup a"), 0);
    Pump();
    const std::vector<MSG> downs = Only(WM_KEYDOWN);
    ASSERT_GE(downs.size(), 2u) << "the press, then its repeats";
    EXPECT_EQ(downs[0].wParam, WPARAM{'A'});
    EXPECT_EQ(downs[0].lParam & 0xFFFF, 1) << "the press itself counts once";
    EXPECT_FALSE(downs[0].lParam & (1 << 30)) << "the key was up before";
    unsigned repeats = 0;
    for (size_t i = 1; i < downs.size(); ++i) {
        EXPECT_TRUE(downs[i].lParam & (1 << 30)) << "a repeat finds the key down";
        repeats += static_cast<unsigned>(downs[i].lParam & 0xFFFF);
    }
    UNLESS_WINE("Wine gives every repeat its own message, each counting one")
    EXPECT_EQ(downs.size(), 2u) << "repeats pending together arrive as one message";
    EXPECT_GE(repeats, 2u);
    EXPECT_EQ(Only(WM_KEYUP).size(), 1u);
}

// A key is down for the program exactly while it is down on the keyboard, whichever window
// has the keyboard meanwhile: a release typed just before the focus goes is not lost among
// the releases the system makes when it goes, a key held while another program has the
// keyboard stays down, and one released there is up once the keyboard comes back.
TEST_F(XInput, KeysFollowTheKeyboardAcrossFocusChanges) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows keeps a key that was released in another program's window down "
                    "until it is pressed and released again in the window";
#endif
    if (OnWayland())
        GTEST_SKIP() << "Wayland lets no program give the keyboard to another's window; the "
                        "Wayland key-state test moves it with a second virtual keyboard";
    constexpr const char* Other = "another program";
    ASSERT_EQ(test_support::XInput(std::string("foreign-window \"") + Other + "\""), 0);
    Open(100, 100, 200, 150);
    const auto ups = [](WPARAM vk) {
        size_t n = 0;
        for (const MSG& m : Only(WM_KEYUP))
            n += m.wParam == vk;
        return n;
    };
    const std::string activateOther =
        std::string("xdotool search --name \"^") + Other + "$\" windowactivate --sync %1";
    const std::string typeThenActivateOther =
        std::string("xdotool key 4 search --name \"^") + Other + "$\" windowactivate --sync %1";
    const std::string activateOurs = "activate \"conformance input\"";

    // Typed, then the keyboard taken away, with no look at the queue in between: one batch.
    ASSERT_EQ(test_support::XInput(typeThenActivateOther), 0);
    Pump();
    EXPECT_EQ(Only(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(ups('4'), 1u) << "the real release reaches the window";
    ASSERT_EQ(test_support::XInput(activateOurs), 0);
    Pump();

    // Held keys are looked at while they are held: the display must not repeat them, or the
    // queue would never be quiet.
    ASSERT_EQ(test_support::XInput("autorepeat off"), 0);
    // Held while the other program has the keyboard, released once it is back.
    ASSERT_EQ(test_support::XInput("xdotool keydown 5"), 0);
    Pump();
    ASSERT_EQ(test_support::XInput(activateOther), 0);
    Pump();
    ASSERT_EQ(test_support::XInput(activateOurs), 0);
    Pump();
    EXPECT_EQ(ups('5'), 0u) << "still held";
    ASSERT_EQ(test_support::XInput("xdotool keyup 5"), 0);
    Pump();
    EXPECT_EQ(ups('5'), 1u) << "released in the window";

    // Released while the other program has the keyboard: up when the keyboard is back.
    ASSERT_EQ(test_support::XInput("xdotool keydown 6"), 0);
    Pump();
    ASSERT_EQ(test_support::XInput(activateOther + " keyup 6"), 0);
    Pump();
    EXPECT_EQ(ups('6'), 0u) << "the window was not told while it was away";
    ASSERT_EQ(test_support::XInput(activateOurs), 0);
    Pump();
    EXPECT_EQ(ups('6'), 1u) << "released when the keyboard came back";
    ASSERT_EQ(test_support::XInput("autorepeat on"), 0);
}

TEST(WindowRectangles, AFrameTakesItsPlaceFromTheOuterSize) {
    if (OnWayland())
        GTEST_SKIP() << "a Wayland compositor draws its frames outside the window and tells the "
                        "program nothing of them: there the client is the whole window";
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ConformanceFrames";
    RegisterClassA(&wc);
    struct Case {
        const char* name;
        DWORD style;
        bool framed;
    };
    const Case cases[] = {
        {"pop-up with caption", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, true},
        {"bare pop-up", WS_POPUP | WS_VISIBLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND w = CreateWindowExA(0, "ConformanceFrames", c.name, c.style, 0, 0, 400, 300, 0,
                                       0, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(w);
        MSG m{};
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
        RECT outer{}, client{};
        ASSERT_TRUE(GetWindowRect(w, &outer));
        ASSERT_TRUE(GetClientRect(w, &client));
        EXPECT_EQ(outer.right - outer.left, 400);
        EXPECT_EQ(outer.bottom - outer.top, 300);
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        if (c.framed) {
            EXPECT_LT(client.right, 400);
            EXPECT_LT(client.bottom, 300);
            EXPECT_GT(300 - client.bottom, 400 - client.right) << "the caption takes height";
        } else {
            EXPECT_EQ(client.right, 400);
            EXPECT_EQ(client.bottom, 300);
        }
        DestroyWindow(w);
    }
}

class MessageBoxes : public OnXDisplay {
  protected:
    void SetUp() override {
        OnXDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        hooks::SetMessageBoxResponder(nullptr); // the real boxes, answered from the keyboard
    }
    // Shows a box and answers it with the keys, pressed in turn once it is up.
    static int Answer(UINT type, const std::string& keys) {
        if (!test_support::XInputInBackground("keys-to \"Conformance box\" " + keys)) return -1;
        return MessageBoxA(0, "Domanda?", "Conformance box", type);
    }
};

TEST_F(MessageBoxes, KeysAnswerAsTheSystemsBoxesDo) {
    struct Case {
        const char* name;
        UINT type;
        const char* keys;
        int result;
    };
    const Case cases[] = {
        {"Yes/No, N", MB_YESNO | MB_ICONQUESTION, "n", IDNO},
        {"Yes/No, Y", MB_YESNO | MB_ICONQUESTION, "y", IDYES},
        {"Yes/No, Return presses the first button", MB_YESNO, "Return", IDYES},
        {"Yes/No, Escape does nothing, then N", MB_YESNO, "Escape n", IDNO},
        {"Yes/No, Tab moves to No, Return presses it", MB_YESNO, "Tab Return", IDNO},
        {"OK, Return", MB_OK, "Return", IDOK},
        {"OK, Escape", MB_OK, "Escape", IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).find("Escape") != std::string::npos &&
            test_support::SkippedUnderWine("Wine's boxes answer Escape with IDCANCEL, also "
                                           "without a Cancel button"))
            continue;
        EXPECT_EQ(Answer(c.type, c.keys), c.result);
    }
}

} // namespace

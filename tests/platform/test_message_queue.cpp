// The message queue and input translation, fed by real SDL events on the offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "lumora/platform/hooks.h"
#include "lumora/platform/win32.h"
#include "sdl_events.h"

using namespace platform;

namespace {

// One call of RecordingProc, kept so tests can check which messages reached the window procedure
// and in what order. This includes messages that were sent or dispatched by hand and never came
// from the queue.
struct Seen {
    HWND wnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a plain window procedure has no other place to write. SetUp clears it after
// draining, so each test sees only what it caused itself.
std::vector<Seen> g_seen;

// Records every message before handling it. WM_PAINT is answered with BeginPaint and EndPaint,
// which validate the window; without that, the paint test could not find the queue empty
// afterwards. Everything else goes to DefWindowProcA, whose default handling of close, quit,
// Alt+F4 and the right button the tests rely on.
LRESULT RecordingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({wnd, msg, wParam, lParam});
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

class Queue : public ::testing::Test {
  protected:
    // Registers the class for every test; the assertion expects registration to succeed each time.
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "QueueTest";
        ASSERT_NE(RegisterClassA(&wc), 0);
        wnd = CreateWindowExA(0, "QueueTest", "q", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, 0, 0, 0,
                              nullptr);
        ASSERT_NE(wnd, 0u);
        // Drain before clearing, so the paint and whatever else window creation queued or sent
        // never shows up in a test's records.
        DrainPaint();
        g_seen.clear();
    }
    // Takes the initial paint so tests start from an empty queue.
    void DrainPaint() {
        MSG m{};
        // Each removed message is dispatched, so the paint reaches RecordingProc and validates the
        // window; otherwise the paint would stay pending. The loop ends when PeekMessageA finds
        // nothing.
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
    }
    // Every message now pending, in the order the pump gives them.
    std::vector<MSG> TakeAll() {
        std::vector<MSG> out;
        MSG m{};
        // Copies each message before dispatching it, so default processing such as closing runs
        // during the drain. Messages that processing queues are taken by the same loop.
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            out.push_back(m);
            DispatchMessageA(&m);
        }
        return out;
    }
    // Stays 0 until SetUp's CreateWindowExA succeeds.
    HWND wnd = 0;
};

// An empty queue answers FALSE at once in both modes, and no procedure runs.
TEST_F(Queue, PeekOnEmptyQueueReturnsAtOnceWithNothing) {
    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(Queue, PostedMessagesComeFirstInFirstOutAndNoRemoveLeavesThem) {
    PostMessageA(wnd, WM_USER + 1, 11, 0);
    PostMessageA(wnd, WM_USER + 2, 22, 0);
    MSG m{};
    // PM_NOREMOVE reports the head message but leaves it queued, so the following GetMessageA
    // returns that same message.
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_TRUE(g_seen.empty()) << "peeking runs no window procedure";
    // GetMessageA returns TRUE for any message other than WM_QUIT.
    ASSERT_EQ(GetMessageA(&m, 0, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_EQ(m.wParam, 11u);
    ASSERT_EQ(GetMessageA(&m, 0, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER + 2);
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(Queue, SendRunsTheProcedureBeforeReturningAndDispatchDoesToo) {
    // SendMessageA calls the procedure directly, so the record already exists when it returns,
    // with nothing queued.
    SendMessageA(wnd, WM_USER + 5, 1, 2);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].msg, WM_USER + 5);
    MSG m{};
    m.hwnd = wnd;
    m.message = WM_USER + 6;
    // The MSG was built by hand, yet DispatchMessageA still routes it to the procedure of m.hwnd.
    DispatchMessageA(&m);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].msg, WM_USER + 6);
    // A stale handle reaches nobody.
    EXPECT_EQ(SendMessageA(wnd + 1000, WM_USER, 0, 0), 0);
    // Failure shows as 0 from SendMessageA and FALSE from PostMessageA.
    EXPECT_FALSE(PostMessageA(wnd + 1000, WM_USER, 0, 0));
}

TEST_F(Queue, PaintComesOnlyWhenNothingElseIsPendingAndStopsOnceValidated) {
    // The window is invalidated before the post, yet WM_PAINT arrives second. Paint is only
    // produced once nothing posted is left.
    InvalidateRect(wnd, nullptr, FALSE);
    PostMessageA(wnd, WM_USER, 0, 0);
    const auto msgs = TakeAll();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].message, WM_USER);
    EXPECT_EQ(msgs[1].message, WM_PAINT);
    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE)) << "BeginPaint validated the window";
}

TEST_F(Queue, QuitComesAfterPostedMessagesAndGetMessageReportsIt) {
    // The quit request comes before the post but is delivered after it. GetMessageA then returns
    // FALSE, with the exit code 3 in wParam, and the quit is consumed.
    PostQuitMessage(3);
    PostMessageA(wnd, WM_USER, 0, 0);
    MSG m{};
    ASSERT_EQ(GetMessageA(&m, 0, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_EQ(GetMessageA(&m, 0, 0, 0), FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Queue, DefaultProcessingOfCloseDestroysTheWindow) {
    // The SDL close event becomes WM_CLOSE. RecordingProc passes it to DefWindowProcA, which
    // destroys the window during TakeAll's dispatch; WM_DESTROY then appears in g_seen.
    test_support::PushWindowClose(wnd);
    const auto msgs = TakeAll();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs[0].message, WM_CLOSE);
    EXPECT_FALSE(IsWindow(wnd));
    bool destroyed = false;
    for (const Seen& s : g_seen)
        destroyed = destroyed || s.msg == WM_DESTROY;
    EXPECT_TRUE(destroyed);
}

TEST_F(Queue, QuitRequestFromOutsideClosesEveryTopLevelWindow) {
    // This second window is not visible, yet an outside quit request still closes it along with
    // wnd.
    const HWND second =
        CreateWindowExA(0, "QueueTest", "q2", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    test_support::PushQuit();
    TakeAll();
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_FALSE(IsWindow(second));
}

// sym and scancode are the SDL key, mods the SDL modifier mask held, and vk the expected wParam of
// both key messages.
struct KeyCase {
    const char* name;
    int32_t sym;
    int scancode;
    uint16_t mods;
    WPARAM vk;
};

// Letters give the uppercase letter's code whatever Shift or Caps Lock say, e.g. 83 for 'S' in all
// four cases. Digits give their ASCII codes, and left and right modifier keys give one shared
// code.
TEST_F(Queue, KeysBecomeVirtualKeyCodes) {
    const KeyCase cases[] = {
        {"s", SDLK_s, SDL_SCANCODE_S, KMOD_NONE, 83},
        {"Shift+S", SDLK_s, SDL_SCANCODE_S, KMOD_LSHIFT, 83},
        {"Caps Lock s", SDLK_s, SDL_SCANCODE_S, KMOD_CAPS, 83},
        {"Shift+Caps s", SDLK_s, SDL_SCANCODE_S, KMOD_LSHIFT | KMOD_CAPS, 83},
        {"1", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, 49},
        {"7", SDLK_7, SDL_SCANCODE_7, KMOD_NONE, 55},
        {"0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, 48},
        {"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, 101},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27},
        {"F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_NONE, 115},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 123},
        {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 32},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 37},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 40},
        {"Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, 16},
        {"Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_NONE, 17},
    };
    for (const KeyCase& c : cases) {
        test_support::PushKey(wnd, c.sym, c.scancode, true, c.mods);
        test_support::PushKey(wnd, c.sym, c.scancode, false, c.mods);
        MSG down{}, up{};
        // Read directly without dispatch: the press and release come out as two messages, in
        // order.
        ASSERT_TRUE(PeekMessageA(&down, 0, 0, 0, PM_REMOVE)) << c.name;
        ASSERT_TRUE(PeekMessageA(&up, 0, 0, 0, PM_REMOVE)) << c.name;
        EXPECT_EQ(down.message, WM_KEYDOWN) << c.name;
        EXPECT_EQ(down.wParam, c.vk) << c.name;
        EXPECT_EQ(down.hwnd, wnd) << c.name;
        EXPECT_EQ(up.message, WM_KEYUP) << c.name;
        EXPECT_EQ(up.wParam, c.vk) << c.name;
        // Bit 31 of a key message's lParam is the transition state, which is set for a release.
        EXPECT_NE(static_cast<uint32_t>(up.lParam) & (1u << 31), 0u) << c.name;
    }
}

TEST_F(Queue, AltKeysAreSystemKeysAndAltF4ClosesTheWindow) {
    // Alt held makes this a system key. Dispatching it lets DefWindowProcA turn Alt+F4 into a
    // close, which destroys the window.
    test_support::PushKey(wnd, SDLK_F4, SDL_SCANCODE_F4, true, KMOD_LALT);
    TakeAll();
    EXPECT_FALSE(IsWindow(wnd));
}

TEST_F(Queue, MouseMessagesCarrySignedClientCoordinatesAndButtonFlags) {
    test_support::PushMouseButton(wnd, SDL_BUTTON_LEFT, true, 10, 20);
    // The move lies outside the client area, and the release at 400,300 lies past the 320x200
    // window; coordinates are still delivered, signed. GET_X_LPARAM sign-extends, so -5 reads back
    // as -5.
    test_support::PushMouseMove(wnd, -5, -7, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
    test_support::PushMouseButton(wnd, SDL_BUTTON_RIGHT, false, 400, 300);
    std::vector<MSG> mouse;
    for (const MSG& m : TakeAll())
        if (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONUP) mouse.push_back(m);
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(mouse[0].lParam), 20);
    EXPECT_EQ(mouse[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(mouse[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(mouse[1].lParam), -5);
    EXPECT_EQ(GET_Y_LPARAM(mouse[1].lParam), -7);
    EXPECT_EQ(mouse[1].wParam & (MK_LBUTTON | MK_RBUTTON), MK_LBUTTON | MK_RBUTTON);
    EXPECT_EQ(mouse[2].message, WM_RBUTTONUP);
    EXPECT_EQ(GET_X_LPARAM(mouse[2].lParam), 400);
    // wParam gives the buttons held after the event, so the right button's own release is not
    // among them.
    EXPECT_EQ(mouse[2].wParam & MK_RBUTTON, 0u);
}

// ---- Win32's merging of input ---------------------------------------------------------------

int RepeatCount(const MSG& m) {
    // The low 16 bits of a key message's lParam hold its repeat count.
    return static_cast<int>(static_cast<uint32_t>(m.lParam) & 0xFFFFu);
}

struct Expected {
    UINT message;
    int x, y; // position for mouse messages, virtual key and repeat count for key messages
};

// The size assertion returns early on a mismatch, so the loop never indexes past got. Mouse
// messages compare their signed position; every other message compares wParam and the repeat
// count.
void ExpectMessages(const std::vector<MSG>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].message, want[i].message) << "message " << i;
        if (want[i].message >= WM_MOUSEMOVE && want[i].message <= WM_MBUTTONUP) {
            EXPECT_EQ(GET_X_LPARAM(got[i].lParam), want[i].x) << "message " << i;
            EXPECT_EQ(GET_Y_LPARAM(got[i].lParam), want[i].y) << "message " << i;
        } else {
            EXPECT_EQ(static_cast<int>(got[i].wParam), want[i].x) << "message " << i;
            EXPECT_EQ(RepeatCount(got[i]), want[i].y) << "message " << i;
        }
    }
}

TEST_F(Queue, PendingMovesMergeIntoOneWithTheLatestPositionAndButtons) {
    for (int i = 1; i <= 500; ++i)
        test_support::PushMouseMove(wnd, i % 300, i / 3, i < 500 ? 0 : SDL_BUTTON_RMASK);
    const auto msgs = TakeAll();
    ExpectMessages(msgs, {{WM_MOUSEMOVE, 200, 166}});
    EXPECT_EQ(msgs[0].wParam & (MK_LBUTTON | MK_RBUTTON), MK_RBUTTON);
}

TEST_F(Queue, AButtonMessageKeepsItsPlaceBetweenTheMovesBeforeAndAfterIt) {
    test_support::PushMouseMove(wnd, 1, 1);
    test_support::PushMouseMove(wnd, 2, 2);
    test_support::PushMouseButton(wnd, SDL_BUTTON_LEFT, true, 2, 2);
    test_support::PushMouseMove(wnd, 3, 3, SDL_BUTTON_LMASK);
    test_support::PushMouseMove(wnd, 4, 4, SDL_BUTTON_LMASK);
    test_support::PushMouseButton(wnd, SDL_BUTTON_LEFT, false, 4, 4);
    test_support::PushMouseMove(wnd, 5, 5);
    // Moves merge only with the moves next to them. The press splits (1,1),(2,2) from (3,3),(4,4),
    // and each run keeps only its last position.
    ExpectMessages(TakeAll(), {{WM_MOUSEMOVE, 2, 2},
                               {WM_LBUTTONDOWN, 2, 2},
                               {WM_MOUSEMOVE, 4, 4},
                               {WM_LBUTTONUP, 4, 4},
                               {WM_MOUSEMOVE, 5, 5}});
}

TEST_F(Queue, EachWindowKeepsItsOwnPendingMove) {
    const HWND other = CreateWindowExA(0, "QueueTest", "q2", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                       0, 0, 0, nullptr);
    DrainPaint();
    test_support::PushMouseMove(wnd, 1, 1);
    test_support::PushMouseMove(other, 7, 7);
    test_support::PushMouseMove(wnd, 2, 2);
    const auto msgs = TakeAll();
    // wnd's two moves merge across the other window's move into one at 2,2. It stays at the place
    // of wnd's first move, ahead of the other window's message.
    ExpectMessages(msgs, {{WM_MOUSEMOVE, 2, 2}, {WM_MOUSEMOVE, 7, 7}});
    EXPECT_EQ(msgs[0].hwnd, wnd);
    EXPECT_EQ(msgs[1].hwnd, other);
}

TEST_F(Queue, PendingAutoRepeatsCountInOneKeyDownAndItsCharacter) {
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, true);
    for (int i = 0; i < 40; ++i)
        test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, true, 0, true);
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, false);
    // The press is a message of its own: it found the key up, its repeats find it down.
    MSG press{};
    ASSERT_TRUE(PeekMessageA(&press, 0, 0, 0, PM_REMOVE));
    ExpectMessages({press}, {{WM_KEYDOWN, 'A', 1}});
    // Bit 30 of lParam is the previous key state: clear for the first press and set for the merged
    // repeats.
    EXPECT_EQ(static_cast<uint32_t>(press.lParam) & (1u << 30), 0u);
    MSG down{};
    ASSERT_TRUE(PeekMessageA(&down, 0, 0, 0, PM_REMOVE));
    ExpectMessages({down}, {{WM_KEYDOWN, 'A', 40}});
    EXPECT_NE(static_cast<uint32_t>(down.lParam) & (1u << 30), 0u);
    // One character message for the key-down taken, with its count, before the release.
    EXPECT_TRUE(TranslateMessage(&down));
    ExpectMessages(TakeAll(), {{WM_CHAR, 'a', 40}, {WM_KEYUP, 'A', 1}});
}

TEST_F(Queue, RepeatsMergeOnlyWhileTheirKeyIsTheLastKeyPending) {
    // A release, or another key, between them keeps every key message in its place; so
    // does a press, which repeats never join.
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, true);
    test_support::PushKey(wnd, SDLK_b, SDL_SCANCODE_B, true);
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, true, 0, true);
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, true, 0, true);
    test_support::PushMouseMove(wnd, 9, 9); // mouse input orders nothing among keys
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, true, 0, true);
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, false);
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, true);
    test_support::PushKey(wnd, SDLK_a, SDL_SCANCODE_A, true, 0, true);
    // Trace: the three A repeats merge across the mouse move into one key-down with count 3,
    // placed before the move. After the release, the new press stands alone, and the repeat after
    // it is not joined to it.
    ExpectMessages(TakeAll(), {{WM_KEYDOWN, 'A', 1},
                               {WM_KEYDOWN, 'B', 1},
                               {WM_KEYDOWN, 'A', 3},
                               {WM_MOUSEMOVE, 9, 9},
                               {WM_KEYUP, 'A', 1},
                               {WM_KEYDOWN, 'A', 1},
                               {WM_KEYDOWN, 'A', 1}});
}

TEST_F(Queue, PostedMessagesAreNeverMergedAndComeBeforeInput) {
    test_support::PushMouseMove(wnd, 1, 1);
    for (int i = 0; i < 3; ++i)
        PostMessageA(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(10 + i, 0));
    PostMessageA(wnd, WM_KEYDOWN, 'A', 1);
    PostMessageA(wnd, WM_KEYDOWN, 'A', 1 | (1 << 30));
    ExpectMessages(TakeAll(), {{WM_MOUSEMOVE, 10, 0},
                               {WM_MOUSEMOVE, 11, 0},
                               {WM_MOUSEMOVE, 12, 0},
                               {WM_KEYDOWN, 'A', 1},
                               {WM_KEYDOWN, 'A', 1},
                               {WM_MOUSEMOVE, 1, 1}});
}

// character is the expected wParam of the WM_CHAR that TranslateMessage produces for the press.
struct CharacterCase {
    const char* name;
    int32_t sym;
    int scancode;
    uint16_t mods;
    WPARAM character;
};

TEST_F(Queue, TheCharacterIsTheKeysWithTheModifiersOfItsPress) {
    // Control with a letter gives a control code, e.g. Ctrl+c gives 3. Shift and Caps Lock
    // together cancel back to lowercase.
    const CharacterCase cases[] = {
        {"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 'a'},
        {"Shift+a", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 'A'},
        {"Caps Lock a", SDLK_a, SDL_SCANCODE_A, KMOD_CAPS, 'A'},
        {"Shift+Caps Lock a", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS, 'a'},
        {"Ctrl+c", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, 3},
        {"Shift+1", SDLK_1, SDL_SCANCODE_1, KMOD_RSHIFT, '!'},
        {"Shift+/", SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LSHIFT, '?'},
        {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, '7'},
        {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, '\r'},
    };
    for (const CharacterCase& c : cases) {
        // The modifiers are let go before the pump sees the key: they count as they were.
        test_support::PushKey(wnd, c.sym, c.scancode, true, c.mods);
        test_support::PushKey(wnd, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
        MSG m{};
        ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) << c.name;
        ASSERT_TRUE(TranslateMessage(&m)) << c.name;
        const auto rest = TakeAll();
        // The WM_CHAR that TranslateMessage queued, then the key-up of the Shift release.
        ASSERT_EQ(rest.size(), 2u) << c.name;
        EXPECT_EQ(rest[0].message, WM_CHAR) << c.name;
        EXPECT_EQ(rest[0].wParam, c.character) << c.name;
    }
}

TEST_F(Queue, KeysHeldWhenTheFocusGoesAreNotReleased) {
    test_support::PushKey(wnd, SDLK_s, SDL_SCANCODE_S, true);
    test_support::PushKey(wnd, SDLK_1, SDL_SCANCODE_1, true);
    // The releases passed here come with the focus loss and produce no key-up; only the two
    // presses come out.
    test_support::PushFocusLostWithReleases(wnd,
                                            {{SDLK_1, SDL_SCANCODE_1}, {SDLK_s, SDL_SCANCODE_S}});
    ExpectMessages(TakeAll(), {{WM_KEYDOWN, 'S', 1}, {WM_KEYDOWN, '1', 1}});
    // A real release, followed by something else before the focus goes, still arrives.
    test_support::PushKey(wnd, SDLK_s, SDL_SCANCODE_S, false);
    test_support::PushMouseMove(wnd, 3, 3);
    test_support::PushFocusLostWithReleases(wnd, {});
    ExpectMessages(TakeAll(), {{WM_KEYUP, 'S', 1}, {WM_MOUSEMOVE, 3, 3}});
}

TEST_F(Queue, TheRightButtonsReleaseAsksForTheContextMenuAtTheScreenPosition) {
    test_support::PushMouseButton(wnd, SDL_BUTTON_RIGHT, true, 30, 40);
    test_support::PushMouseButton(wnd, SDL_BUTTON_RIGHT, false, 30, 40);
    // TakeAll dispatches the release, and DefWindowProcA answers it by sending WM_CONTEXTMENU,
    // which is seen only through g_seen.
    TakeAll();
    RECT r{};
    ASSERT_TRUE(GetWindowRect(wnd, &r));
    std::vector<Seen> menus;
    for (const Seen& s : g_seen)
        if (s.msg == WM_CONTEXTMENU) menus.push_back(s);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].wParam, wnd);
    // The client point 30,40 becomes a screen point by adding the window rectangle's corner; the
    // test treats the popup's client area as starting at that corner.
    EXPECT_EQ(GET_X_LPARAM(menus[0].lParam), r.left + 30);
    EXPECT_EQ(GET_Y_LPARAM(menus[0].lParam), r.top + 40);
}

} // namespace

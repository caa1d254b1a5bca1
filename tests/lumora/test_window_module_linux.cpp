// The library's GL window: creation and teardown, the window procedure message by
// message, the one-message pump fed by real SDL events, and the fatal start-up errors.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lumora/errors.h"
#include "lumora/window.h"
#include "message_boxes.h"
#include "lumora/platform/hooks.h"
#include "lumora/platform/win32.h"
#include "sdl_events.h"

using namespace Lumora;
using namespace platform;

namespace {

// Each test starts with a 320 x 240 windowed GL window of 32 bits; a failed creation stops the
// test before its body.
class GLWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CreateOGLWindow("Finestra di prova", 320, 240, 32, false));
        ASSERT_NE(HWindow, 0u);
    }
    // Every message now pending goes through the library's pump, one per call.
    int PumpAll() {
        int n = 0;
        MSG m{};
        // Peeking without removal leaves each message for SetGLMsg to take. The cap of 1000 ends
        // the loop if messages keep arriving, and the count returned is the number of SetGLMsg
        // calls made.
        while (PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE) && n < 1000) {
            SetGLMsg();
            ++n;
        }
        return n;
    }
};

TEST_F(GLWindow, CreationLeavesAWindowAContextAndActiveTrue) {
    EXPECT_TRUE(Active);
    EXPECT_NE(DCWindow, 0u);
    EXPECT_NE(RCWindow, 0u);
    // Creation makes its context current.
    EXPECT_EQ(wglGetCurrentContext(), RCWindow);
    EXPECT_EQ(Width, 320);
    EXPECT_EQ(Height, 240);
    char title[128] = {};
    GetWindowTextA(HWindow, title, sizeof title);
    EXPECT_STREQ(title, "Finestra di prova");
    RECT r{};
    ASSERT_TRUE(GetWindowRect(HWindow, &r));
    // The window is placed at the screen's top-left corner and keeps the requested width.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 320);
    WNDCLASSEXA button{};
    EXPECT_TRUE(GetClassInfoExA(0, "IMAGEBUTTON", &button)) << "the image button class comes along";
    EXPECT_EQ(ObjNull, 0u) << "no context existed when the settings were made";
}

TEST_F(GLWindow, EscapeEndsTheLoopButLeavesTheWindowAndIsNotRecorded) {
    // Escape is key code 27.
    test_support::PushKey(HWindow, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    // One call handles the pushed press.
    SetGLMsg();
    EXPECT_FALSE(Active);
    EXPECT_TRUE(IsWindow(HWindow));
    // Escape leaves its SetKey entry, 27, at 0.
    EXPECT_EQ(SetKey[27], 0);
    bool quit = false;
    MSG m{};
    // Drains the queue until WM_QUIT is seen or nothing is left.
    while (!quit && PeekMessageA(&m, 0, 0, 0, PM_REMOVE))
        quit = m.message == WM_QUIT;
    EXPECT_TRUE(quit) << "WM_DESTROY posted the quit message";

    // Teardown sends WM_DESTROY again and releases everything.
    DeleteOGLWindow();
    EXPECT_FALSE(IsWindow(HWindow));
    EXPECT_EQ(wglGetCurrentContext(), 0u);
}

TEST_F(GLWindow, KeysGoUpAndDownInSetKeyWhateverShiftSays) {
    test_support::PushKey(HWindow, SDLK_s, SDL_SCANCODE_S, true, KMOD_LSHIFT);
    test_support::PushKey(HWindow, SDLK_3, SDL_SCANCODE_3, true);
    SetGLMsg();
    // 83 is 'S', and -1 marks a key held down; the Shift modifier does not move the press to
    // another entry.
    EXPECT_EQ(SetKey[83], -1);
    EXPECT_TRUE(SetGLKey('S'));
    EXPECT_FALSE(SetGLKey('3')) << "one message per call";
    PumpAll();
    // '3' is entry 51, set once the second message has been pumped.
    EXPECT_TRUE(SetGLKey('3'));
    MouseFree = true;
    // Released with Caps Lock on, the key still clears the same entry.
    test_support::PushKey(HWindow, SDLK_s, SDL_SCANCODE_S, false, KMOD_CAPS);
    PumpAll();
    EXPECT_EQ(SetKey[83], 0);
    EXPECT_FALSE(MouseFree) << "every key release leaves free look";
    // '3' had no release, so it stays down.
    EXPECT_TRUE(SetGLKey('3'));
}

TEST_F(GLWindow, LowerCaseAsksForAnotherKeyAndHighCharactersReadTheirOwnEntry) {
    test_support::PushKey(HWindow, SDLK_F4, SDL_SCANCODE_F4, true);
    PumpAll();
    // SetGLKey indexes SetKey by the character's value, without folding lower case to upper.
    EXPECT_TRUE(SetGLKey('s')) << "s is code 115, the code of F4";
    EXPECT_FALSE(SetGLKey('S'));
    SetKey[0xE8] = -1;
    // '\xE8' reads entry 232 even where char is signed, while entry 128 was never set.
    EXPECT_TRUE(SetGLKey('\xE8'));
    EXPECT_FALSE(SetGLKey('\x80'));
}

TEST_F(GLWindow, AKeyHeldWhileTheFocusGoesStaysDownUntilPressedAndReleasedInTheWindow) {
    test_support::PushKey(HWindow, SDLK_s, SDL_SCANCODE_S, true);
    PumpAll();
    // Focus loss arrives with a release for S, yet the key stays down afterwards.
    test_support::PushFocusLostWithReleases(HWindow, {{SDLK_s, SDL_SCANCODE_S}});
    PumpAll();
    EXPECT_TRUE(SetGLKey('S'));
    test_support::PushFocusGained(HWindow);
    // Only a press and a release after the focus returns clear it.
    test_support::PushKey(HWindow, SDLK_s, SDL_SCANCODE_S, true);
    test_support::PushKey(HWindow, SDLK_s, SDL_SCANCODE_S, false);
    PumpAll();
    EXPECT_FALSE(SetGLKey('S'));
}

int g_contextMenus = 0; // CreateMouseMenu calls seen
void CountContextMenu() {
    ++g_contextMenus;
}

TEST_F(GLWindow, ARightClickReachesTheContextMenuHookOnlyWithTheMenuSwitchedOn) {
    // CreateMouseMenu is the hook the window procedure calls on a right click.
    CreateMouseMenu = CountContextMenu;
    const auto rightClick = [&] {
        test_support::PushMouseButton(HWindow, SDL_BUTTON_RIGHT, true, 50, 60);
        test_support::PushMouseButton(HWindow, SDL_BUTTON_RIGHT, false, 50, 60);
        PumpAll();
    };
    rightClick();
    EXPECT_EQ(g_contextMenus, 0) << "ShowMenuBar is off";
    ShowMenuBar = true;
    rightClick();
    EXPECT_EQ(g_contextMenus, 1);
    // The button's release cleared the flag.
    EXPECT_FALSE(RightMouseDown);
}

TEST_F(GLWindow, KeyCodesOutsideTheTableAreIgnored) {
    // Snapshot of SetKey's entries 0 to 500; out-of-range codes must leave every one unchanged.
    int32_t before[501];
    std::memcpy(before, SetKey, sizeof before);
    GLWndProc(HWindow, WM_KEYDOWN, 501, 0);
    // 0xFFFFFFFF is the largest 32-bit value and reads as -1 if converted to a 32-bit signed int.
    GLWndProc(HWindow, WM_KEYDOWN, 0xFFFFFFFFu, 0);
    GLWndProc(HWindow, WM_KEYUP, 100000, 0);
    EXPECT_EQ(std::memcmp(before, SetKey, sizeof before), 0);
    // 500 is the last valid entry.
    GLWndProc(HWindow, WM_KEYDOWN, 500, 0);
    EXPECT_EQ(SetKey[500], -1);
}

TEST_F(GLWindow, TheCloseBoxDestroysTheWindowInsideThePump) {
    test_support::PushWindowClose(HWindow);
    // One call handles the close request.
    SetGLMsg();
    EXPECT_FALSE(Active);
    EXPECT_FALSE(IsWindow(HWindow));
    // The rest of that frame goes to a window that is gone, without effect.
    EXPECT_FALSE(SwapBuffers(DCWindow));
    DeleteOGLWindow();
    EXPECT_EQ(wglGetCurrentContext(), 0u);
}

LRESULT g_commandSeen = 0; // what the program's command hook saw last
LRESULT CommandHook(HWND, UINT msg, WPARAM wParam, LPARAM) {
    // The message and its argument are packed so that one value shows both: WM_COMMAND, 273, with
    // argument 7 gives 273007.
    g_commandSeen = static_cast<LRESULT>(msg) * 1000 + static_cast<LRESULT>(wParam);
    // A non-zero result makes it visible when the procedure drops it and returns 0.
    return 55;
}

TEST_F(GLWindow, CommandsReachTheHookOnlyWithTheMenuSwitchedOn) {
    // With neither the hook nor the menu, the procedure returns 0.
    EXPECT_EQ(GLWndProc(HWindow, WM_COMMAND, 7, 0), 0);
    GetInputCommand = CommandHook;
    EXPECT_EQ(GLWndProc(HWindow, WM_COMMAND, 7, 0), 0);
    EXPECT_EQ(g_commandSeen, 0) << "ShowMenuBar is off";
    ShowMenuBar = true;
    // With the menu on but no hook, the command is ignored.
    GetInputCommand = nullptr;
    EXPECT_EQ(GLWndProc(HWindow, WM_COMMAND, 7, 0), 0);
    GetInputCommand = CommandHook;
    EXPECT_EQ(GLWndProc(HWindow, WM_COMMAND, 7, 0), 0) << "the hook's result is dropped";
    EXPECT_EQ(g_commandSeen, static_cast<LRESULT>(WM_COMMAND) * 1000 + 7);
}

TEST_F(GLWindow, PaintValidatesWithoutDrawing) {
    // Marks the whole client area invalid, which queues WM_PAINT.
    InvalidateRect(HWindow, nullptr, TRUE);
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    SetGLMsg();
    // Handling it validated the window, so no new WM_PAINT is queued.
    EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(Active);
}

TEST_F(GLWindow, ThePumpNeverWaitsOnAnEmptyQueue) {
    PumpAll();
    // GetTickCount counts milliseconds; the unsigned difference stays right across a wrap.
    const uint32_t before = GetTickCount();
    for (int i = 0; i < 100; ++i)
        SetGLMsg();
    // 100 calls on an empty queue must together take under a second.
    EXPECT_LT(GetTickCount() - before, 1000u);
    EXPECT_TRUE(Active);
}

// ---- the mouse-driven view, through real mouse events ----------------------------------------

class MouseView : public GLWindow {
  protected:
    // Each helper pushes one SDL mouse event and pumps it through.
    void Move(int x, int y, uint32_t buttons) {
        test_support::PushMouseMove(HWindow, x, y, buttons);
        PumpAll();
    }
    void Press(int button, int x, int y) {
        test_support::PushMouseButton(HWindow, button, true, x, y);
        PumpAll();
    }
    void Release(int button, int x, int y) {
        test_support::PushMouseButton(HWindow, button, false, x, y);
        PumpAll();
    }
};

TEST_F(MouseView, NothingMovesBeforeTheFirstSetGLMouseMove) {
    // Without an earlier SetGLMouseMove the drag turns nothing, yet the press is still tracked and
    // the window captures the mouse.
    Press(SDL_BUTTON_LEFT, 100, 100);
    Move(150, 130, SDL_BUTTON_LMASK);
    EXPECT_EQ(XRot, 0.0f);
    EXPECT_EQ(YRot, 0.0f);
    EXPECT_TRUE(LeftMouseDown);
    EXPECT_EQ(GetCapture(), HWindow);
}

// One drag: the speed, the pointer's move, and the rotations expected after it.
struct DragCase {
    int speed;
    int dx, dy;
    float xRot, yRot;
};

TEST_F(MouseView, LeftDragsTurnByHalfPixelsTimesTheSpeed) {
    // Horizontal moves turn YRot and vertical ones turn XRot by the move times the speed over 2.
    // Speed 3 with a move of (7, -1) gives YRot 10.5 and XRot -1.5.
    const DragCase cases[] = {
        {2, 10, 0, 0.0f, 10.0f}, {2, 0, 10, 10.0f, 0.0f}, {2, 0, 3, 3.0f, 0.0f},
        {1, 0, 3, 1.5f, 0.0f},   {1, -5, 0, 0.0f, -2.5f}, {3, 7, -1, -1.5f, 10.5f},
    };
    for (const DragCase& c : cases) {
        // Zeroed for each case, so each drag starts from no rotation; XRot2 and YRot2 must follow
        // XRot and YRot.
        XRot = YRot = XRot2 = YRot2 = 0;
        SetGLMouseMove(7, c.speed); // speed only, no GL call
        Press(SDL_BUTTON_LEFT, 100, 100);
        Move(100 + c.dx, 100 + c.dy, SDL_BUTTON_LMASK);
        EXPECT_FLOAT_EQ(XRot, c.xRot) << c.speed << " " << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(YRot, c.yRot) << c.speed << " " << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(XRot2, c.xRot);
        EXPECT_FLOAT_EQ(YRot2, c.yRot);
        Release(SDL_BUTTON_LEFT, 100 + c.dx, 100 + c.dy);
        // The release resets the tracked coordinates to 0.
        EXPECT_EQ(XCoord, 0);
        EXPECT_EQ(SetMX, 0);
        EXPECT_FALSE(LeftMouseDown);
    }
}

TEST_F(MouseView, RightDragsZoomAndBothButtonsDoBothInOneMove) {
    SetGLMouseMove(7, 2);
    Press(SDL_BUTTON_RIGHT, 50, 50);
    Move(50, 60, SDL_BUTTON_RMASK);
    // A right drag changes Depth by minus the vertical move times the speed over 10, so 10 pixels
    // down at speed 2 give -2.
    EXPECT_FLOAT_EQ(Depth, -2.0f);
    Move(50, 50, SDL_BUTTON_RMASK);
    EXPECT_FLOAT_EQ(Depth, 0.0f);
    Press(SDL_BUTTON_LEFT, 50, 50);
    EXPECT_TRUE(LeftMouseDown && RightMouseDown);
    // With both buttons, a move of (10, -10) turns YRot by 10 and XRot by -10 and changes Depth by
    // +2, all in the same move.
    Move(60, 40, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
    EXPECT_FLOAT_EQ(YRot, 10.0f);
    EXPECT_FLOAT_EQ(XRot, -10.0f);
    EXPECT_FLOAT_EQ(Depth, 2.0f);
    EXPECT_FLOAT_EQ(Depth2, 2.0f);
    // Releasing one button releases the capture; the other flag stays set.
    Release(SDL_BUTTON_RIGHT, 60, 40);
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_TRUE(LeftMouseDown);
    EXPECT_FALSE(RightMouseDown);
}

TEST_F(MouseView, TheViewFollowsTheCursorLeftOfAndAboveTheWindowWithoutAJump) {
    SetGLMouseMove(7, 2);
    Press(SDL_BUTTON_LEFT, 10, 10);
    // Coordinates stay signed: from (10, 10) to (-5, 10) is -15 pixels, which gives YRot -15 at
    // speed 2.
    Move(-5, 10, SDL_BUTTON_LMASK);
    EXPECT_EQ(SetOMX, -5);
    EXPECT_FLOAT_EQ(YRot, -15.0f);
    // From y 10 to y -20 is -30 pixels, so XRot becomes -30.
    Move(-5, -20, SDL_BUTTON_LMASK);
    EXPECT_FLOAT_EQ(XRot, -30.0f);
    EXPECT_EQ(YCoord, -20);
}

TEST_F(MouseView, LeftDragsGoPastSixtyButFreeLookClampsAndNeedsTheForeground) {
    SetGLMouseMove(7, 2);
    Press(SDL_BUTTON_LEFT, 0, 0);
    Move(100, 0, SDL_BUTTON_LMASK);
    // 100 pixels at speed 2 give 100 degrees, since drags are not clamped.
    EXPECT_FLOAT_EQ(YRot, 100.0f);
    Release(SDL_BUTTON_LEFT, 100, 0);

    // Whether a new window starts with the focus is the video driver's choice (SDL's
    // offscreen driver gives it at once from 2.32 on), so it goes elsewhere first.
    test_support::PushFocusLostWithReleases(HWindow, {});
    PumpAll();
    ASSERT_NE(GetForegroundWindow(), HWindow);
    // Free look moves the view with no button held.
    MouseFree = true;
    Move(10, 10, 0);
    EXPECT_FLOAT_EQ(YRot, 100.0f) << "another window has the foreground: no free look";
    test_support::PushFocusGained(HWindow);
    PumpAll();
    ASSERT_EQ(GetForegroundWindow(), HWindow);
    Move(11, 11, 0);
    // With the foreground back, free look brings both rotations within -60 to 60, even from 100.
    EXPECT_GE(YRot, -60.0f);
    EXPECT_LE(YRot, 60.0f);
    EXPECT_GE(YRot2, -60.0f);
    EXPECT_LE(YRot2, 60.0f);
}

TEST_F(MouseView, SetGLMouseMoveAppliesTheModesTableAndOtherModesOnlySetTheSpeed) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    XRot = 0;
    YRot = 0;
    Depth = 0;
    // With no rotation and no depth, mode 0 leaves the modelview matrix the identity, whose
    // diagonal is at indices 0, 5, 10 and 15.
    SetGLMouseMove(0, 2);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);

    // Each mode places MY at -Depth along one axis and translates by it. OpenGL's column-major
    // matrix holds the translation in elements 12, 13 and 14.
    Depth = 4;
    XRot = 90;
    YRot = 0;
    const struct {
        int mode;
        float myX, myY, myZ;
        float tx, ty, tz; // translation column after the call
    } modes[] = {{0, 0, 0, -4, 0, 0, -4},
                 {1, 0, -4, 0, 0, -4, 0},
                 {2, -4, 0, 0, -4, 0, 0},
                 {3, 0, 0, -4, 0, 0, -4}};
    for (const auto& c : modes) {
        glLoadIdentity();
        SetGLMouseMove(c.mode, 2);
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        EXPECT_FLOAT_EQ(MY.X, c.myX) << c.mode;
        EXPECT_FLOAT_EQ(MY.Y, c.myY) << c.mode;
        EXPECT_FLOAT_EQ(MY.Z, c.myZ) << c.mode;
        EXPECT_NEAR(m[12], c.tx, 1e-5) << c.mode;
        EXPECT_NEAR(m[13], c.ty, 1e-5) << c.mode;
        EXPECT_NEAR(m[14], c.tz, 1e-5) << c.mode;
    }
    // Mode 0 turns XRot about x: y goes to z.
    glLoadIdentity();
    SetGLMouseMove(0, 2);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Element 6 is column 1, row 2, the z part of the turned y axis; 90 degrees about x make it 1.
    EXPECT_NEAR(m[6], 1.0f, 1e-5);

    glLoadIdentity();
    const TGLVertex before = MY;
    // Mode 7 only sets MSpeed to 3, and MY.Z and the matrix stay as they were.
    SetGLMouseMove(7, 3);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(MSpeed, 3);
    EXPECT_EQ(MY.Z, before.Z);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

// ---- creation variants and failures -------------------------------------------------------

TEST(GLWindowCreation, FullScreenTakesTheDesktopSizeWithoutAModeChange) {
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(screenW, 0);
    // The requested 800 x 600 gives way to the desktop size.
    ASSERT_TRUE(CreateOGLWindow("pieno", 800, 600, 32, true));
    EXPECT_EQ(Width, screenW);
    EXPECT_EQ(Height, screenH);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(HWindow, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, screenW);
    // An unchanged screen metric shows the display mode was not switched.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screenW);
}

TEST(GLWindowCreation, AStatusBarShowsItsTextAlongTheBottom) {
    ShowStatusBar = true;
    ASSERT_TRUE(CreateOGLWindow("stato", 320, 240, 32, false));
    ASSERT_NE(HStatus, 0u);
    // AWnd holds the same status window.
    EXPECT_EQ(HStatus, AWnd);
    EXPECT_EQ(GetParent(HStatus), HWindow);
    // With no file given, the bar shows this default text.
    EXPECT_STREQ(FileName, "Percorso file");
    char text[64] = {};
    GetWindowTextA(HStatus, text, sizeof text);
    EXPECT_STREQ(text, "Percorso file");
    RECT bar{}, win{};
    GetWindowRect(HStatus, &bar);
    GetWindowRect(HWindow, &win);
    // The bar sits on the window's bottom edge across the full 320-pixel width.
    EXPECT_EQ(bar.bottom, win.bottom);
    EXPECT_EQ(bar.right - bar.left, 320);
}

TEST(GLWindowCreation, TheStatusBarPaintsItsPartsOverTheGlFrame) {
    ShowStatusBar = true;
    // Two parts, the first ending at x = 120, so the second part's text must appear to the right
    // of that.
    MaxStatusItem = 2;
    StatusItem[1] = 120;
    StatusItem[2] = -1;
    ASSERT_TRUE(CreateOGLWindow("stato", 320, 240, 32, false));
    ASSERT_NE(HStatus, 0u);
    // Part index 1 is the second part.
    SendMessageA(HStatus, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("PARTE DUE"));
    MSG m{};
    // Pumps up to 100 pending messages, so the bar handles its paint before the frame is read.
    for (int i = 0; i < 100 && PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE); ++i)
        SetGLMsg();
    // Clears the GL frame to pure blue, which packs as 0x0000FF.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(DCWindow));
    // The frame stays readable after the swap on the offscreen driver.
    std::vector<uint8_t> px(320 * 240 * 4);
    glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    auto at = [&](int x, int yFromTop) {
        // glReadPixels fills rows bottom-up, so picture row yFromTop is buffer row 239 - yFromTop;
        // the colour is packed as 0xRRGGBB.
        const uint8_t* p = &px[(static_cast<size_t>(239 - yFromTop) * 320 + x) * 4];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    EXPECT_EQ(at(160, 100), 0x0000FFu) << "above the bar the GL frame shows";
    int face = 0, ink = 0, inkSecondPart = 0;
    // Scans the bottom 20 rows, 6400 pixels, of which more than half must be the face grey
    // 0xD4D0C8.
    for (int y = 220; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint32_t c = at(x, y);
            face += c == 0xD4D0C8u;
            ink += c == 0x000000u;
            inkSecondPart += c == 0x000000u && x > 120;
        }
    }
    EXPECT_GT(face, 320 * 20 / 2) << "the bar is the button-face grey";
    EXPECT_GT(ink, 20) << "its text is drawn";
    EXPECT_GT(inkSecondPart, 10) << "the second part shows its own text";
}

TEST(GLWindowCreation, ACursorFileThatCannotBeLoadedLeavesTheClassWithoutCursor) {
    // A cursor file with an empty name cannot be loaded.
    OGLWindowSetting(FILECURSOR, "", GENERIC, "");
    ASSERT_TRUE(WindowRegister());
    WNDCLASSEXA wc{};
    ASSERT_TRUE(GetClassInfoExA(0, "GLWindow", &wc));
    // The class is registered with a null cursor, yet it keeps its icon and GLWndProc.
    EXPECT_EQ(wc.hCursor, 0u);
    EXPECT_NE(wc.hIcon, 0u);
    EXPECT_EQ(wc.lpfnWndProc, &GLWndProc);
}

TEST(GLWindowCreation, WindowInitFailsWithoutAWindow) {
    // With no window there is nothing to create a context for, so RCWindow stays 0.
    EXPECT_FALSE(WindowInit(0));
    EXPECT_EQ(RCWindow, 0u);
}

// ThrowError ends the process with exit code 1 after its box (the system's 0 would read as
// success); the recorder in the dying process writes the box to standard error so the test
// can see it.
void ReportBoxes() {
    // Writes each box as [caption|text] on standard error and answers OK; the death tests match
    // these lines.
    hooks::SetMessageBoxResponder([](const hooks::MessageBoxCall& call) {
        std::fprintf(stderr, "[%s|%s]\n", call.caption.c_str(), call.text.c_str());
        return IDOK;
    });
}

// No display at all, and no responder: a box cannot be shown and says so on standard error.
void WithoutAnyDisplay() {
    // Without a responder a box needs a display, and with the SDL driver and display variables
    // unset there is none.
    hooks::SetMessageBoxResponder(nullptr);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

// The second window's class cannot be registered: it already is.
void CreateTwoWindows() {
    CreateOGLWindow("uno", 100, 100, 32, false);
    CreateOGLWindow("due", 100, 100, 32, false);
}

TEST(ThrowErrorDeathTest, EveryStartUpFailureShowsItsMessageAndExitsWithOne) {
    // GL drivers start threads; a re-executed child is the safe way to die here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each EXPECT_EXIT runs its block in a re-executed child and matches the child's standard
    // error. The boxes' caption is "Error", and the \xE8 byte stands unchanged in both the message
    // and the pattern.
    EXPECT_EXIT(
        {
            ReportBoxes();
            ThrowError("la rispettiva applicazione non \xE8 stata inizilizata!");
        },
        ::testing::ExitedWithCode(1),
        "\\[Error\\|la rispettiva applicazione non \xE8 stata inizilizata!\\]");
    // Registering the same class a second time fails.
    EXPECT_EXIT(
        {
            ReportBoxes();
            CreateTwoWindows();
        },
        ::testing::ExitedWithCode(1),
        "\\[Error\\|Errore di registro per la rispettiva applicazione!\\]");
    // An unknown SDL video driver makes window creation fail, here with a status bar requested.
    EXPECT_EXIT(
        {
            ReportBoxes();
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            ShowStatusBar = true;
            CreateOGLWindow("tre", 100, 100, 32, false);
        },
        ::testing::ExitedWithCode(1),
        "\\[Error\\|Impossibile creare la finestra per la rispettiva applicazione!\\]");
}

// After the box, a "Reason:" line gives the system's explanation.
TEST(ThrowErrorDeathTest, TheSystemsReasonFollowsTheMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No display at all: the window's reason, in SDL's words, after the box's text.
    EXPECT_EXIT(
        {
            ReportBoxes();
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            CreateOGLWindow("tre", 100, 100, 32, false);
        },
        ::testing::ExitedWithCode(1),
        "\\[Error\\|Impossibile creare la finestra per la rispettiva applicazione!\\]\n"
        "Reason: No display is available: .*no-such-driver");
    // A second class of the same name: the platform says why registration failed.
    EXPECT_EXIT(
        {
            ReportBoxes();
            CreateTwoWindows();
        },
        ::testing::ExitedWithCode(1),
        "\\[Error\\|Errore di registro per la rispettiva applicazione!\\]\n"
        "Reason: A window class of that name is already registered\n");
}

// A program's error callback writes what it is given; the process then goes on as without it.
void WriteReportedError(ErrorCode code, const char* text, const char* caption, const char* reason) {
    // The number is the ErrorCode as an int. The patterns below show 3 for the window, 2 for the
    // class registration and 1 for a program's own ThrowError.
    std::fprintf(stderr, "[callback %d|%s|%s|%s]\n", static_cast<int>(code), caption, text, reason);
}

// A program's error handler that reports the failure itself.
bool ReportItself(ErrorCode code, const char* text, const char* caption, const char* reason) {
    // Returning true tells the library the failure has been reported.
    std::fprintf(stderr, "[handler %d|%s|%s|%s]\n", static_cast<int>(code), caption, text, reason);
    return true;
}

// The patterns are anchored with ^ and $, so nothing else may be written to standard error.
TEST(ThrowErrorDeathTest, AnErrorCallbackSeesTheFailureBeforeTheBoxAndTheExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No display at all, and no responder: the box's text and the reason go to standard
    // error, the reason once although both the window and the box failed for it.
    const char* const want =
        "^\\[callback 3\\|Error\\|Impossibile creare la finestra per la rispettiva applicazione!\\|"
        "No display is available: neither DISPLAY nor WAYLAND_DISPLAY is set\\]\n"
        "Error: Impossibile creare la finestra per la rispettiva applicazione!\n"
        "Reason: No display is available: neither DISPLAY nor WAYLAND_DISPLAY is set\n$";
    // SetErrorCallback returns the previous callback, and a fresh child has none.
    EXPECT_EXIT(
        {
            WithoutAnyDisplay();
            EXPECT_EQ(SetErrorCallback(WriteReportedError), nullptr);
            CreateOGLWindow("tre", 100, 100, 32, false);
        },
        ::testing::ExitedWithCode(1), want);
    // The same without a callback: only the system's lines, the reason once.
    EXPECT_EXIT(
        {
            WithoutAnyDisplay();
            CreateOGLWindow("tre", 100, 100, 32, false);
        },
        ::testing::ExitedWithCode(1),
        "^Error: Impossibile creare la finestra per la rispettiva applicazione!\n"
        "Reason: No display is available: neither DISPLAY nor WAYLAND_DISPLAY is set\n$");
    // A program's own ThrowError, and a failure whose box is shown: the callback, the box,
    // then the reason.
    EXPECT_EXIT(
        {
            ReportBoxes();
            SetErrorCallback(WriteReportedError);
            CreateTwoWindows();
        },
        ::testing::ExitedWithCode(1),
        "^\\[callback 2\\|Error\\|Errore di registro per la rispettiva applicazione!\\|"
        "A window class of that name is already registered\\]\n"
        "\\[Error\\|Errore di registro per la rispettiva applicazione!\\]\n"
        "Reason: A window class of that name is already registered\n$");
    // Clearing the last error leaves the reason empty: the callback gets an empty field, and no
    // Reason line follows the box.
    EXPECT_EXIT(
        {
            ReportBoxes();
            SetErrorCallback(WriteReportedError);
            SetLastError(ERROR_SUCCESS);
            ThrowError("fine");
        },
        ::testing::ExitedWithCode(1), "^\\[callback 1\\|Error\\|fine\\|\\]\n\\[Error\\|fine\\]\n$");
}

// A handler that returns true takes the place of the box and the Reason line, but the process
// still exits with 1.
TEST(ThrowErrorDeathTest, AHandlerThatReportsTheFailureReplacesBoxAndReasonNotTheExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No display: without the handler the box's text and the reason would go to standard
    // error (as above); with it only the handler's own report does, after the callback.
    EXPECT_EXIT(
        {
            WithoutAnyDisplay();
            SetErrorCallback(WriteReportedError);
            EXPECT_EQ(SetErrorHandler(ReportItself), nullptr);
            CreateOGLWindow("tre", 100, 100, 32, false);
        },
        ::testing::ExitedWithCode(1),
        "^\\[callback 3\\|Error\\|Impossibile creare la finestra per la rispettiva applicazione!\\|"
        "No display is available: neither DISPLAY nor WAYLAND_DISPLAY is set\\]\n"
        "\\[handler 3\\|Error\\|Impossibile creare la finestra per la rispettiva applicazione!\\|"
        "No display is available: neither DISPLAY nor WAYLAND_DISPLAY is set\\]\n$");
    // A box that could be shown is not shown either.
    EXPECT_EXIT(
        {
            ReportBoxes();
            SetErrorHandler(ReportItself);
            CreateTwoWindows();
        },
        ::testing::ExitedWithCode(1),
        "^\\[handler 2\\|Error\\|Errore di registro per la rispettiva applicazione!\\|"
        "A window class of that name is already registered\\]\n$");
}

} // namespace

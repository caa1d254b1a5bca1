// The last error: the codes that failures set, the system's reason that comes with them,
// and FormatMessageA's text for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lumora/platform/win32.h"

using namespace platform;

namespace {

// Forwards every message to the default handling. The tests only need a valid class.
LRESULT PlainProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

// FormatMessageA returns the characters written, without the terminator. It returns 0 on failure,
// which gives an empty string.
std::string SystemText(DWORD code) {
    char text[256];
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, text, sizeof text, nullptr);
    return std::string(text, n);
}

TEST(LastError, FailuresSetTheirCodeAndSuccessesLeaveIt) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "ErrorTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    // Registering the same class name a second time fails.
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    const HWND wnd = CreateWindowExA(0, "ErrorTest", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(wnd, 0u);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS) << "a success leaves the code alone";
    const HDC dc = GetDC(wnd);
    EXPECT_EQ(wglCreateContext(dc), 0u) << "no pixel format yet";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PIXEL_FORMAT);
    // Pixel format 0 with no descriptor is refused with the same code as the context.
    EXPECT_FALSE(SetPixelFormat(dc, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PIXEL_FORMAT);
    PIXELFORMATDESCRIPTOR pfd{};
    // DC 0 reports that no DC was found.
    EXPECT_EQ(ChoosePixelFormat(0, &pfd), 0);
    EXPECT_EQ(GetLastError(), ERROR_DC_NOT_FOUND);
}

TEST(LastError, TheSystemsReasonComesWithItsFailureAndWhatFollowsFromIt) {
    // A video driver that does not exist makes window creation fail for lack of a display.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "ErrorTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, "ErrorTest", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
    ASSERT_EQ(GetLastError(), ERROR_DEVICE_NOT_AVAILABLE);
    const std::string text = SystemText(ERROR_DEVICE_NOT_AVAILABLE);
    // The text begins with the fixed meaning, carries the driver's name from SDL's own error, and
    // ends in CR LF.
    EXPECT_EQ(text.rfind("No display is available: ", 0), 0u) << text;
    EXPECT_NE(text.find("no-such-driver"), std::string::npos) << "SDL's own words: " << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Another code reads its meaning alone; a failure of the same kind without a reason of
    // its own keeps the one recorded.
    EXPECT_EQ(SystemText(ERROR_INVALID_PIXEL_FORMAT), "No pixel format fits the request\r\n");
    // The recorded reason is still appended while the last error is this same code. Once the last
    // error is ERROR_SUCCESS, only the bare meaning is left.
    SetLastError(ERROR_DEVICE_NOT_AVAILABLE);
    EXPECT_EQ(SystemText(ERROR_DEVICE_NOT_AVAILABLE), text);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(SystemText(ERROR_DEVICE_NOT_AVAILABLE), "No display is available\r\n");
}

TEST(LastError, FormatMessageKnowsOnlyItsCodesAndNeverOverrunsTheBuffer) {
    // An 8-byte buffer, prefilled, to catch writes past its end.
    char text[8] = "xxxxxxx";
    EXPECT_EQ(
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 123456, 0, text, sizeof text, nullptr),
        0u);
    // A code with no text sets ERROR_MR_MID_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    // The text is cut to 7 characters plus the terminator, and the count returned is those 7.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_DEVICE_NOT_AVAILABLE, 0,
                             text, sizeof text, nullptr),
              7u);
    EXPECT_STREQ(text, "No disp");
    // A null buffer with a nonzero size is an invalid parameter.
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_DEVICE_NOT_AVAILABLE, 0,
                             nullptr, 10, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace

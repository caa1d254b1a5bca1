/// @file
/// Window classes, the window tree, the message queue, input, painting, properties,
/// cursors and icons, message boxes, the status bar and the system queries.
#pragma once

#if defined(_WIN32)
#include "lumora/platform/win_types.h"

namespace platform {

// User and common-controls operations of the system itself.
using ::BeginPaint;
using ::CreateStatusWindowA;
using ::CreateWindowExA;
using ::DefWindowProcA;
using ::DestroyCursor;
using ::DestroyIcon;
using ::DestroyWindow;
using ::DispatchMessageA;
using ::EndPaint;
using ::GetCapture;
using ::GetClassInfoExA;
using ::GetClientRect;
using ::GetCursorPos;
using ::GetDC;
using ::GetDlgCtrlID;
using ::GetForegroundWindow;
using ::GetMessageA;
using ::GetModuleFileNameA;
using ::GetModuleHandleA;
using ::GetParent;
using ::GetPropA;
using ::GetSysColorBrush;
using ::GetSystemMetrics;
using ::GetTickCount;
using ::GetWindowRect;
using ::GetWindowTextA;
using ::InvalidateRect;
using ::IsWindow;
using ::IsWindowVisible;
using ::LoadCursorA;
using ::LoadCursorFromFileA;
using ::LoadIconA;
using ::MessageBoxA;
using ::MoveWindow;
using ::PeekMessageA;
using ::PostMessageA;
using ::PostQuitMessage;
using ::RegisterClassA;
using ::RegisterClassExA;
using ::ReleaseCapture;
using ::ReleaseDC;
using ::RemovePropA;
using ::SendMessageA;
using ::SetCapture;
using ::SetCursor;
using ::SetCursorPos;
using ::SetPropA;
using ::SetWindowTextA;
using ::ShowWindow;
using ::TranslateMessage;
using ::UnregisterClassA;
using ::UpdateWindow;
using ::ValidateRect;
// Kernel operations the failures' reasons come from.
using ::FormatMessageA;
using ::GetLastError;
using ::SetLastError;

} // namespace platform

#else

#include <cstdarg>

#include "lumora/platform/win_types.h"
#include "lumora/export.h"

LUMORA_API_BEGIN

namespace platform {

// ---- module instance and start-up show state ---------------------------------------------

/// The process itself stands for the module instance.
HINSTANCE GetModuleHandleA(LPCSTR moduleName);
/// The program's own path; a longer one is cut to size - 1 characters and size is returned.
DWORD GetModuleFileNameA(HINSTANCE module, LPSTR buffer, DWORD size);

// ---- window classes ------------------------------------------------------------------------

/// Window classes. RegisterClassA and RegisterClassExA return the new class's atom, 0 when
/// the name is already registered or the record has no name or procedure; GetClassInfoExA
/// fills a record for a registered class (FALSE for an unknown one); UnregisterClassA removes
/// a class no window uses.
/// @{
ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* out);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
/// @}

// ---- windows ---------------------------------------------------------------------------------

/// Windows. CreateWindowExA makes a top-level window, or with WS_CHILD and a parent a child
/// window inside the parent's client area, and returns its handle, or 0 when it cannot. A
/// stale or 0 handle makes every other call fail the Win32 way (0 or FALSE). Sizes and
/// positions of top-level windows are outer ones, frame included, as Win32 counts them.
/// @{
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     void* param);
BOOL DestroyWindow(HWND wnd);
BOOL IsWindow(HWND wnd);
BOOL ShowWindow(HWND wnd, int cmdShow);
BOOL IsWindowVisible(HWND wnd);
BOOL UpdateWindow(HWND wnd);
BOOL GetWindowRect(HWND wnd, RECT* rect);
BOOL GetClientRect(HWND wnd, RECT* rect);
BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint);
HWND GetParent(HWND wnd);
int GetDlgCtrlID(HWND wnd);
BOOL SetWindowTextA(HWND wnd, LPCSTR text);
int GetWindowTextA(HWND wnd, LPSTR buffer, int maxCount);
/// @}

// ---- window properties -------------------------------------------------------------------

/// Named window properties, each holding one handle; GetPropA gives 0 for a name never set,
/// RemovePropA gives the value it removed.
/// @{
BOOL SetPropA(HWND wnd, LPCSTR name, HANDLE value);
HANDLE GetPropA(HWND wnd, LPCSTR name);
HANDLE RemovePropA(HWND wnd, LPCSTR name);
/// @}

// ---- messages ------------------------------------------------------------------------------

/// The message queue. Posted messages come first in first out; input is merged the Win32
/// way (one pending WM_MOUSEMOVE per window, key repeats counted in one WM_KEYDOWN);
/// WM_PAINT comes only when nothing else is pending. PeekMessageA never waits, GetMessageA
/// waits and returns 0 for WM_QUIT; SendMessageA and DispatchMessageA call the window
/// procedure before returning; DefWindowProcA of WM_CLOSE destroys the window.
/// @{
BOOL PeekMessageA(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL GetMessageA(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProcA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// @}

// ---- painting ------------------------------------------------------------------------------

/// Painting of child windows into their own pictures, and the device context of a window
/// (for a GL window it names the window for pixel formats, contexts and swaps).
/// @{
HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND wnd, const PAINTSTRUCT* ps);
BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND wnd, const RECT* rect);
HDC GetDC(HWND wnd);
int ReleaseDC(HWND wnd, HDC dc);
/// @}

// ---- mouse, cursor, focus ------------------------------------------------------------------

/// Mouse capture (the capturing window gets every mouse message, with negative coordinates
/// left of and above it), the pointer's screen position, the foreground window, system and
/// file cursors (.cur files), the application icon and the cursor shown.
/// @{
HWND SetCapture(HWND wnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
HWND GetForegroundWindow();
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorFromFileA(LPCSTR fileName);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);
/// @}

// ---- message boxes ---------------------------------------------------------------------------

/// A modal message box the platform draws itself.
/// @{
/// Texts are Windows-1252 bytes. Returns the button pressed, or 0 when no window can be
/// opened at all; then the caption and text, and the reason, go to standard error instead.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
/// @}

// ---- status bar ----------------------------------------------------------------------------

/// A status-bar control along the parent's bottom edge (messages SB_SETTEXTA, SB_SETPARTS,
/// SB_GETPARTS).
/// @{
HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id);
/// @}

// ---- system --------------------------------------------------------------------------------

/// The screen size (SM_CXSCREEN, SM_CYSCREEN), a millisecond tick count and the system
/// colour brushes.
/// @{
int GetSystemMetrics(int index);
DWORD GetTickCount();
HBRUSH GetSysColorBrush(int index);
/// @}

// ---- errors --------------------------------------------------------------------------------

/// The code of the thread's last failure; calls that succeed leave it alone.
/// @{
DWORD GetLastError();
void SetLastError(DWORD code);
/// @}
/// FORMAT_MESSAGE_FROM_SYSTEM: the code's meaning, with the reason the system gave when the
/// code is the last failure's, into the caller's buffer. Returns the characters written, 0
/// for a code it does not know.
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                     LPSTR buffer, DWORD size, va_list* arguments);

} // namespace platform

LUMORA_API_END

#endif

/// @file
/// Win32-shaped types, records and constants that the library is written against. On
/// Windows they are the system's own; elsewhere every declaration is ours, made from what
/// the calling code relies on, with the numeric values programs of this kind pass and compare.
#pragma once

#if defined(_WIN32)
#include "lumora/platform/win32_system.h"

namespace platform {

// The system's own types and records. Its constants and helpers (MB_OK, GET_X_LPARAM,
// UlongToHandle, ...) are macros, so code names them unqualified.
using ::ATOM;
using ::BITMAP;
using ::BITMAPINFO;
using ::BITMAPINFOHEADER;
using ::BOOL;
using ::BYTE;
using ::COLORREF;
using ::CREATESTRUCTA;
using ::DWORD;
using ::HANDLE;
using ::HBITMAP;
using ::HBRUSH;
using ::HCURSOR;
using ::HDC;
using ::HGDIOBJ;
using ::HGLOBAL;
using ::HGLRC;
using ::HICON;
using ::HINSTANCE;
using ::HMENU;
using ::HPALETTE;
using ::HRGN;
using ::HWND;
using ::INT;
using ::LOGPALETTE;
using ::LONG;
using ::LPARAM;
using ::LPCSTR;
using ::LPSTR;
using ::LRESULT;
using ::MSG;
using ::PAINTSTRUCT;
using ::PALETTEENTRY;
using ::PIXELFORMATDESCRIPTOR;
using ::POINT;
using ::RECT;
using ::RGBQUAD;
using ::RGNDATA;
using ::RGNDATAHEADER;
using ::UINT;
using ::WNDCLASSA;
using ::WNDCLASSEXA;
using ::WNDPROC;
using ::WORD;
using ::WPARAM;
using ::XFORM;

} // namespace platform

#else

#include <cstddef>
#include <cstdint>

#include "lumora/export.h"

LUMORA_API_BEGIN

/// The Win32-shaped operations, records and constants the library is written against.
namespace platform {

/// Integer and text types of the Win32 interface, with their Win32 widths.
/// @{
using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using INT = int32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;
using LPCSTR = const char*;
using LPSTR = char*;
/// @}

/// Pointer-sized message parameters, as on 64-bit Windows: some messages carry addresses
/// (SB_SETPARTS passes the address of its edge array).
/// @{
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
/// @}

/// Handles are 32-bit values looked up in typed tables; 0 is "none" and the failure value.
/// @{
using HANDLE = uint32_t;
using HWND = uint32_t;
using HDC = uint32_t;
using HGLRC = uint32_t;
using HGDIOBJ = uint32_t;
using HBITMAP = uint32_t;
using HPALETTE = uint32_t;
using HRGN = uint32_t;
using HBRUSH = uint32_t;
using HCURSOR = uint32_t;
using HICON = uint32_t;
using HMENU = uint32_t;
using HINSTANCE = uint32_t;
using HGLOBAL = uint32_t;
/// @}

/// The values of BOOL.
/// @{
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
/// @}

/// A window procedure: window, message number and its two parameters in, the message's result out.
/// @{
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
/// @}

/// A point in pixels.
struct POINT {
    /// The fields, in Win32's order.
    /// @{
    LONG x;
    LONG y;
    /// @}
};

/// A rectangle in pixels, right and bottom edges excluded.
struct RECT {
    /// The fields, in Win32's order.
    /// @{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
    /// @}
};

/// A queued message: its window, number, parameters, time and the pointer's screen position.
struct MSG {
    /// The fields, in Win32's order.
    /// @{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    /// @}
};

/// A window class as RegisterClassA takes it.
struct WNDCLASSA {
    /// The fields, in Win32's order.
    /// @{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    /// @}
};

/// A window class as RegisterClassExA takes it and GetClassInfoExA fills it (cbSize 48).
struct WNDCLASSEXA {
    /// The fields, in Win32's order.
    /// @{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
    /// @}
};

/// What WM_CREATE and WM_NCCREATE carry (in lParam): the CreateWindowExA arguments.
struct CREATESTRUCTA {
    /// The fields, in Win32's order.
    /// @{
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
    /// @}
};

/// What BeginPaint fills: the DC to paint with and the rectangle to paint.
struct PAINTSTRUCT {
    /// The fields, in Win32's order.
    /// @{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
    /// @}
};

/// The 40-byte pixel format descriptor, field for field.
struct PIXELFORMATDESCRIPTOR {
    /// The fields, in Win32's order.
    /// @{
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
    /// @}
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

// ---- GDI records -------------------------------------------------------------------------

/// What GetObjectA tells of a bitmap.
struct BITMAP {
    /// The fields, in Win32's order.
    /// @{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
    /// @}
};

/// A colour-table entry of a DIB.
struct RGBQUAD {
    /// The fields, in Win32's order.
    /// @{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
    /// @}
};

/// The 40-byte header of a DIB, as in a BMP file.
struct BITMAPINFOHEADER {
    /// The fields, in Win32's order.
    /// @{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
    /// @}
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

/// A DIB header followed by its colour table.
struct BITMAPINFO {
    /// The fields, in Win32's order.
    /// @{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
    /// @}
};

/// One palette colour.
struct PALETTEENTRY {
    /// The fields, in Win32's order.
    /// @{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
    /// @}
};

/// A palette as CreatePalette takes it: version 0x300 and the entries.
struct LOGPALETTE {
    /// The fields, in Win32's order.
    /// @{
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
    /// @}
};

/// The header of a region's rectangle list.
struct RGNDATAHEADER {
    /// The fields, in Win32's order.
    /// @{
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
    /// @}
};
static_assert(sizeof(RGNDATAHEADER) == 32);

/// A region as a rectangle list: the header, then nCount RECTs.
struct RGNDATA {
    /// The fields, in Win32's order.
    /// @{
    RGNDATAHEADER rdh;
    char Buffer[1];
    /// @}
};

/// A 2D transform; ExtCreateRegion takes none but the null one.
struct XFORM {
    /// The fields, in Win32's order.
    /// @{
    float eM11, eM12, eM21, eM22, eDx, eDy;
    /// @}
};

// ---- helpers of the message parameters ----------------------------------------------------

/// The low 16 bits of a message parameter.
constexpr WORD LOWORD(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
/// Bits 16 to 31 of a message parameter.
constexpr WORD HIWORD(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
/// The x coordinate of a mouse message. Client coordinates are signed 16-bit values:
/// negative left of and above a capturing window.
constexpr int GET_X_LPARAM(LPARAM lp) {
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lp)));
}
/// The y coordinate of a mouse message, signed like GET_X_LPARAM's.
constexpr int GET_Y_LPARAM(LPARAM lp) {
    return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lp)));
}
/// Packs two 16-bit values into a message parameter, lo in the low bits.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<int32_t>((static_cast<uint32_t>(lo) & 0xFFFF) |
                                                    ((static_cast<uint32_t>(hi) & 0xFFFF) << 16)));
}
/// A colour from red, green and blue bytes (red in the low byte).
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
/// A resource id passed where a name is expected (IDC_ARROW, IDI_APPLICATION).
inline LPCSTR MAKEINTRESOURCEA(uintptr_t id) {
    return reinterpret_cast<LPCSTR>(id);
}
/// True when a name is a resource id made by MAKEINTRESOURCEA.
inline bool IS_INTRESOURCE(LPCSTR p) {
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}
/// Small numbers kept where a handle goes (window properties), and read back.
/// @{
constexpr HANDLE UlongToHandle(uint32_t value) {
    return value;
}
constexpr uint32_t HandleToUlong(HANDLE handle) {
    return handle;
}
/// @}

// ---- window messages ------------------------------------------------------------------------

/// Window message numbers.
/// @{
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;
/// @}

/// System commands of WM_SYSCOMMAND.
/// @{
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_SCREENSAVE = 0xF140;
constexpr UINT SC_MONITORPOWER = 0xF170;
/// @}

/// Mouse-message wParam flags: the buttons and modifier keys held.
/// @{
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
/// @}

/// PeekMessageA flags: leave the message in the queue or take it.
/// @{
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
/// @}

// ---- virtual keys -------------------------------------------------------------------------

/// The virtual-key codes. Windows names them without a namespace (they are macros there),
/// and so can a program here: they are in the global namespace too, so that `VK_SPACE`
/// compiles for every target. (`platform::VK_SPACE` still compiles here, but not on
/// Windows.)
inline namespace virtual_keys {
/// Virtual-key codes of the keys that are not letters or main-keyboard digits (those are
/// their upper-case characters, 'A' to 'Z' and '0' to '9').
/// @{
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD7 = 0x67;
constexpr int VK_NUMPAD8 = 0x68;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// Punctuation keys, named by their place on a US keyboard.
constexpr int VK_OEM_1 = 0xBA;      // ; :
constexpr int VK_OEM_PLUS = 0xBB;   // = +
constexpr int VK_OEM_COMMA = 0xBC;  // , <
constexpr int VK_OEM_MINUS = 0xBD;  // - _
constexpr int VK_OEM_PERIOD = 0xBE; // . >
constexpr int VK_OEM_2 = 0xBF;      // / ?
constexpr int VK_OEM_3 = 0xC0;      // ` ~
constexpr int VK_OEM_4 = 0xDB;      // [ {
constexpr int VK_OEM_5 = 0xDC;      // \ |
constexpr int VK_OEM_6 = 0xDD;      // ] }
constexpr int VK_OEM_7 = 0xDE;      // ' "
constexpr int VK_OEM_102 = 0xE2;    // the extra key beside left Shift on European keyboards
/// @}
} // namespace virtual_keys

// ---- class and window styles -------------------------------------------------------------

/// Window class styles.
/// @{
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
/// @}

/// Window styles.
/// @{
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_POPUP = 0x80000000;
/// @}

/// Position or size that lets the system choose (a pop-up window goes to the screen's top-left corner).
/// @{
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
/// @}

/// ShowWindow commands.
/// @{
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWDEFAULT = 10;
/// @}

/// GetSystemMetrics queries: the screen's width and height in pixels.
/// @{
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
/// @}

// ---- message boxes ----------------------------------------------------------------------

/// MessageBoxA buttons and icons.
/// @{
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
/// @}

/// MessageBoxA results: the button pressed.
/// @{
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
/// @}

// ---- cursors and icons ------------------------------------------------------------------

/// System cursors and the application icon, named by resource id as the system names
/// them: where a name is expected (LoadCursorA, LoadIconA).
/// @{
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCEA(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCEA(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCEA(32516);
inline const LPCSTR IDC_SIZE = MAKEINTRESOURCEA(32640);
inline const LPCSTR IDC_ICON = MAKEINTRESOURCEA(32641);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCEA(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCEA(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline const LPCSTR IDC_NO = MAKEINTRESOURCEA(32648);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCEA(32649);
inline const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCEA(32650);
inline const LPCSTR IDC_HELP = MAKEINTRESOURCEA(32651);
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCEA(32512);
/// @}

/// System colour of button faces, for GetSysColorBrush.
/// @{
constexpr int COLOR_BTNFACE = 15;
/// @}

// ---- status bar -------------------------------------------------------------------------

/// Status-bar messages: set a part's text, set and read the part layout.
/// @{
constexpr UINT SB_SETTEXTA = WM_USER + 1;
constexpr UINT SB_SETPARTS = WM_USER + 4;
constexpr UINT SB_GETPARTS = WM_USER + 6;
/// @}

// ---- pixel formats -----------------------------------------------------------------------

/// Pixel-format descriptor flags and values.
/// @{
constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr DWORD PFD_SUPPORT_DIRECTDRAW = 0x00002000;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;
/// @}

// ---- GDI ---------------------------------------------------------------------------------

/// LoadImageA kinds and flags.
/// @{
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
/// @}

/// Bitmap compressions of BITMAPINFOHEADER::biCompression.
/// @{
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
/// @}

/// CreateDIBSection's colour usage, and BitBlt's plain copy.
/// @{
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
/// @}

/// Stock objects of GetStockObject.
/// @{
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int DEFAULT_PALETTE = 15;
/// @}

/// Region data kind of RGNDATAHEADER::iType.
/// @{
constexpr DWORD RDH_RECTANGLES = 1;
/// @}

/// CombineRgn modes.
/// @{
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
/// @}

/// Region kinds returned by CombineRgn and GetRgnBox.
/// @{
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
/// @}

/// GlobalAlloc flags.
/// @{
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
/// @}

/// Failure result of the GDI queries that return a count.
/// @{
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
/// @}

// ---- errors ------------------------------------------------------------------------------

/// GetLastError codes that the platform's failures set.
/// @{
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_DC_NOT_FOUND = 1425;
constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;
constexpr DWORD ERROR_DEVICE_NOT_AVAILABLE = 4319;
/// @}

/// FormatMessageA flags: the system's own text for an error code, taken as it is.
/// @{
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
/// @}

} // namespace platform

// The key codes as Windows spells them, without a namespace.
using namespace platform::virtual_keys;

LUMORA_API_END

#endif

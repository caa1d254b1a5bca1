// The GL window's life: class registration, creation, pixel format and context, the
// optional status bar, teardown, and the fatal start-up error.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "error_sink.h"
#include "lumora/image_button.h"
#include "lumora/window.h"
#include "lumora/platform/win32.h"

namespace Lumora {

using namespace platform;

namespace {

// The class cursor of each cursor choice but FILECURSOR, which is loaded from CursorFile.
struct CursorChoice {
    int32_t choice;
    LPCSTR id;
};
const CursorChoice CursorChoices[] = {
    {ARROW, IDC_ARROW},       {IBEAM, IDC_IBEAM},
    {WAIT, IDC_WAIT},         {CROSS, IDC_CROSS},
    {UPARROW, IDC_UPARROW},   {SIZE, IDC_SIZE},
    {SIZENWSE, IDC_SIZENWSE}, {SIZENESW, IDC_SIZENESW},
    {SIZEWE, IDC_SIZEWE},     {SIZENS, IDC_SIZENS},
    {SIZEALL, IDC_SIZEALL},   {NOCURSOR, IDC_NO},
    {HAND, IDC_HAND},         {APPSTARTING, IDC_APPSTARTING},
    {HELP, IDC_HELP},
};

// Resolves a cursor choice in this order: FILECURSOR loads from CursorFile, then the table is
// searched linearly for the first matching choice, and anything else gives 0.
HCURSOR CursorOfChoice(int32_t choice) {
    // A null CursorFile is passed as an empty string so the loader always receives a valid
    // pointer; a file that fails to load leaves the class cursor 0.
    if (choice == FILECURSOR) return LoadCursorFromFileA(CursorFile ? CursorFile : "");
    for (const CursorChoice& c : CursorChoices)
        if (c.choice == choice) return LoadCursorA(0, c.id);
    return 0; // an unknown choice gives a class without a cursor
}

// GENERIC gives the system application icon and FILEICON loads from IconFile (null passed as an
// empty string); every other choice gives 0, a class without an icon.
HICON IconOfChoice(int32_t choice) {
    if (choice == GENERIC) return LoadIconA(0, IDI_APPLICATION);
    if (choice == FILEICON) return LoadCursorFromFileA(IconFile ? IconFile : "");
    return 0;
}

} // namespace

// Only stores the cursor and icon choices; WindowRegister reads them, so they apply only when this
// runs before CreateOGLWindow.
void OGLWindowSetting(int32_t TypeCursor, const char* CurFile, int32_t TypeIcon,
                      const char* IcoFile) {
    // MouseFree is cleared by the first WM_KEYUP in GLWndProc; until then each call restarts Start
    // and centres the pointer in screen coordinates, e.g. Width 800 and Height 600 put it at (400,
    // 300).
    if (MouseFree) {
        Start = GetTickCount();
        SetCursorPos(Width / 2, Height / 2);
    }
    FogOnOff = true;
    SetTypeCursor = TypeCursor;
    CursorFile = CurFile;
    SetTypeIcon = TypeIcon;
    IconFile = IcoFile;
    // Without a current context (the usual case: called before the window exists) these
    // have no effect and ObjNull stays 0.
    if (wglGetCurrentContext()) {
        ObjNull = glGenLists(1);
        glNewList(ObjNull, GL_COMPILE);
        glEndList();
    } else {
        ObjNull = 0;
    }
}

// Registers the GL window class from the stored choices, then the hover-button class; the result
// reflects only the GL class.
bool WindowRegister() {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GLWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = IconOfChoice(SetTypeIcon);
    wc.hCursor = CursorOfChoice(SetTypeCursor);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = GLWindowClass;
    // RegisterClassA returns the class atom, and 0 means failure, which includes registering the
    // same class name a second time.
    const bool registered = static_cast<uint16_t>(RegisterClassA(&wc)) != 0;

    // If the hover class already exists, WindowClassEx is filled from it and it is not registered
    // again, so repeated calls register it once; a failure of RegisterClassExA is not reported.
    if (!GetClassInfoExA(0, SZHOVERCLASS, &WindowClassEx)) {
        WindowClassEx = WNDCLASSEXA{};
        WindowClassEx.cbSize = sizeof WindowClassEx;
        WindowClassEx.style = 0;
        WindowClassEx.lpfnWndProc = HoverButtonHandler;
        WindowClassEx.cbClsExtra = 0;
        WindowClassEx.cbWndExtra = 0;
        WindowClassEx.hInstance = GetModuleHandleA(nullptr);
        WindowClassEx.hIcon = LoadIconA(0, IDI_APPLICATION);
        WindowClassEx.hCursor = LoadCursorA(0, IDC_ARROW);
        WindowClassEx.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        WindowClassEx.lpszMenuName = nullptr;
        WindowClassEx.lpszClassName = SZHOVERCLASS;
        WindowClassEx.hIconSm = LoadIconA(0, IDI_APPLICATION);
        RegisterClassExA(&WindowClassEx);
    }
    return registered;
}

// In windowed mode Width and Height are used as given; in full-screen mode they are overwritten
// with the screen size, which every later reader of those globals sees.
HWND WindowCreate(const char* pcApplicationName) {
    DWORD style;
    if (!FullScreen) {
        style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION |
                WS_SYSMENU | WS_MINIMIZEBOX;
    } else {
        // The desktop keeps its mode: the window takes the screen's size instead.
        Width = GetSystemMetrics(SM_CXSCREEN);
        Height = GetSystemMetrics(SM_CYSCREEN);
        style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU;
    }
    const HWND wnd =
        CreateWindowExA(0, GLWindowClass, pcApplicationName, style, CW_USEDEFAULT, CW_USEDEFAULT,
                        Width, Height, 0, 0, GetModuleHandleA(nullptr), nullptr);
    if (wnd) {
        ShowWindow(wnd, SW_SHOWDEFAULT); // the show state the process was started with
        UpdateWindow(wnd);
    }
    return wnd;
}

// Takes the window's DC into DCWindow (released only by DeleteOGLWindow), picks a pixel format,
// creates a context and makes it current on the calling thread, so later GL calls belong on that
// thread. FunctionError keeps the last failing step: 1 for no format, 2 for no context; true only
// when neither happened.
bool WindowInit(HWND hParent) {
    int32_t FunctionError = 0;
    DCWindow = GetDC(hParent);
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    // Pixel_Format_Flags adds caller-chosen flags to the fixed set.
    pfd.dwFlags = static_cast<DWORD>(Pixel_Format_Flags) | PFD_DOUBLEBUFFER | PFD_STEREO |
                  PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT |
                  PFD_GENERIC_ACCELERATED;
    pfd.iPixelType = PFD_TYPE_RGBA;
    // Bits fills every size field; the BYTE cast keeps only the low 8 bits, so 32 stays 32 but 288
    // would also become 32.
    pfd.cColorBits = static_cast<BYTE>(Bits);
    pfd.cAlphaBits = static_cast<BYTE>(Bits);
    pfd.cAccumBits = static_cast<BYTE>(Bits);
    pfd.cDepthBits = static_cast<BYTE>(Bits);
    pfd.cStencilBits = static_cast<BYTE>(Bits);
    pfd.cAuxBuffers = static_cast<BYTE>(Bits);
    pfd.iLayerType = 1;
    const int iFormat = ChoosePixelFormat(DCWindow, &pfd);
    if (iFormat == 0) FunctionError = 1;
    SetPixelFormat(DCWindow, iFormat, &pfd);
    RCWindow = wglCreateContext(DCWindow);
    if (RCWindow == 0) FunctionError = 2;
    wglMakeCurrent(DCWindow, RCWindow);
    return FunctionError == 0;
}

// FileName is cleared and then used as the bar's initial text. Part edges are copied into Edges
// starting at index 1, and SB_SETPARTS receives the address of Edges[1].
HWND CreateStatusBar(HWND Parent) {
    std::memset(FileName, 0, sizeof FileName);
    std::strcpy(FileName, "Percorso file");
    AWnd = CreateStatusWindowA(static_cast<LONG>(WS_CHILD | WS_VISIBLE), FileName, Parent, 30482);
    if (AWnd != 0) {
        // Only the parts a program asked for, and never more than the table holds.
        const int32_t parts = MaxStatusItem < 0 ? 0 : MaxStatusItem > 20 ? 20 : MaxStatusItem;
        for (int32_t i = 1; i <= parts; ++i)
            Edges[i] = StatusItem[i];
        SendMessageA(AWnd, SB_SETPARTS, static_cast<WPARAM>(parts),
                     reinterpret_cast<LPARAM>(&Edges[1]));
    }
    return AWnd;
}

// The arguments go into globals first because WindowRegister, WindowCreate and WindowInit read
// them. The steps run register, create, optional menu and status bar, then GL setup; each failure
// goes to ReportFatalError, and the function returns true whenever it reaches the end.
bool CreateOGLWindow(const char* AppName, int32_t AppWidth, int32_t AppHeight, int32_t AppBits,
                     bool AppFullScreen) {
    Width = AppWidth;
    Height = AppHeight;
    Bits = AppBits;
    FullScreen = AppFullScreen;
    if (!WindowRegister())
        ReportFatalError(ErrorCode::WindowClassNotRegistered,
                         "Errore di registro per la rispettiva applicazione!");
    HWindow = WindowCreate(AppName);
    // CreateMenuBar is a function pointer and is called only when it is set.
    if (ShowMenuBar && CreateMenuBar) CreateMenuBar();
    if (ShowStatusBar) HStatus = CreateStatusBar(HWindow);
    if (HWindow == 0)
        ReportFatalError(ErrorCode::WindowNotCreated,
                         "Impossibile creare la finestra per la rispettiva applicazione!");
    if (!WindowInit(HWindow))
        ReportFatalError(ErrorCode::WindowNotInitialised,
                         "la rispettiva applicazione non \xE8 stata inizilizata!");
    return true;
}

// Teardown runs in reverse: the context is made not current before it is deleted, and the DC is
// released before its window is destroyed.
void DeleteOGLWindow() {
    wglMakeCurrent(DCWindow, 0);
    wglDeleteContext(RCWindow);
    ReleaseDC(HWindow, DCWindow);
    DestroyWindow(HWindow);
}

void ThrowError(const char* pcErrorMessage) {
    ReportFatalError(ErrorCode::Thrown, pcErrorMessage);
}

} // namespace Lumora

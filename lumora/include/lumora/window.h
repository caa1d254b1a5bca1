/// @file
/// The library's one OpenGL window: its handles, settings and input state, creation and
/// teardown, the window procedure, the one-message pump and the mouse-driven view.
#pragma once

#include <cstdint>

#include "lumora/types.h"
#include "lumora/platform/win_types.h"
#include "lumora/export.h"

LUMORA_API_BEGIN

namespace Lumora {

using platform::HDC;
using platform::HGLRC;
using platform::HWND;

// ---- window and context (creation and teardown) --------------------------------------------

extern HWND HWindow;    ///< the GL window; written by CreateOGLWindow
extern HDC DCWindow;    ///< its device context, held until teardown; written by WindowInit
extern HGLRC RCWindow;  ///< the rendering context, current from WindowInit on; WindowInit
/// Window size in pixels (outer size, or the screen's in full screen); written by
/// CreateOGLWindow and WindowCreate, never updated after.
/// @{
extern int32_t Width;
extern int32_t Height;
/// @}
extern int32_t Bits;    ///< requested bits per pixel; written by CreateOGLWindow
extern bool FullScreen; ///< full screen or windowed; written by CreateOGLWindow (and programs)
extern int32_t Pixel_Format_Flags; ///< extra pixel-format flags; set by the program
extern int32_t SetTypeCursor;      ///< class cursor choice 1..16; written by OGLWindowSetting
extern int32_t SetTypeIcon;        ///< class icon choice 1..2; written by OGLWindowSetting
extern const char* CursorFile;     ///< cursor file for choice 7; written by OGLWindowSetting
extern const char* IconFile;       ///< icon file for choice 2; written by OGLWindowSetting
extern bool ShowMenuBar;           ///< switches the program's menu hooks on; set by the program
extern void (*CreateMenuBar)();    ///< program hook that builds the menu bar
extern bool ShowStatusBar;         ///< asks CreateOGLWindow for a status bar; set by the program
extern HWND HStatus;               ///< the status bar kept by CreateOGLWindow, 0 when none
extern HWND AWnd;                  ///< the status bar as CreateStatusBar last made it
extern char FileName[261];         ///< status-bar text; written by CreateStatusBar
extern int32_t StatusItem[21];     ///< the program's part layout, indices 1..20
extern int32_t Edges[21];          ///< the layout as handed to the control, indices 1..20
extern int32_t MaxStatusItem;      ///< number of status-bar parts, 0..20; set by the program
extern uint32_t Start;             ///< tick count taken by OGLWindowSetting in free-look mode
extern bool FogOnOff;              ///< fog switch; set by OGLWindowSetting
extern uint32_t ObjNull;           ///< an empty display list made by OGLWindowSetting
extern platform::WNDCLASSEXA WindowClassEx; ///< the "IMAGEBUTTON" class record
extern const char* const ZephVersion;       ///< "1.0"

/// Cursor choices for OGLWindowSetting: the system cursor of that name, or (FILECURSOR) the
/// .cur file it names.
/// @{
constexpr int32_t ARROW = 1, IBEAM = 2, WAIT = 3, CROSS = 4, UPARROW = 5, SIZE = 6, FILECURSOR = 7,
                  SIZENWSE = 8, SIZENESW = 9, SIZEWE = 10, SIZENS = 11, SIZEALL = 12, NOCURSOR = 13,
                  HAND = 14, APPSTARTING = 15, HELP = 16;
/// @}
/// Icon choices for OGLWindowSetting: the application icon, or the file it names.
/// @{
constexpr int32_t GENERIC = 1, FILEICON = 2;
/// @}

/// Pixel-format flags of the kind Pixel_Format_Flags holds: double buffer, stereo, window,
/// OpenGL, DirectDraw.
constexpr int32_t Zeph_ACCELERATION = 8231;
/// A window style for tool windows: child, visible, caption, system menu, sizing frame and
/// the minimise and maximise boxes.
constexpr int32_t WS_TOOLS = 1389303808;

extern const char* const GLWindowClass; ///< "GLWindow"

/// Records the cursor and icon the window's class gets (ARROW... and GENERIC or FILEICON,
/// with the files for FILECURSOR and FILEICON). Call it before CreateOGLWindow.
void OGLWindowSetting(int32_t TypeCursor, const char* CurFile, int32_t TypeIcon,
                      const char* IcoFile);
/// Creates the one OpenGL window: its class, the window (windowed at AppWidth x AppHeight
/// outer size at the screen's top-left corner, or full screen at the desktop's size without
/// a mode change), the optional status bar, a pixel format of AppBits and a current
/// rendering context. Returns true; any failure shows its message and ends the process with
/// exit code 1 (a program's error callback and handler see it first: see lumora/errors.h).
bool CreateOGLWindow(const char* AppName, int32_t AppWidth, int32_t AppHeight, int32_t AppBits,
                     bool AppFullScreen);
/// Releases the rendering context and the device context and destroys the window.
void DeleteOGLWindow();
/// Shows the message in a box captioned "Error" and ends the process with exit code 1 (the
/// system it follows ends with 0, which reads as success). A program's error callback and
/// handler (SetErrorCallback, SetErrorHandler) see it first, as ErrorCode::Thrown; a
/// handler that reports it itself replaces the box, and the process still ends.
[[noreturn]] void ThrowError(const char* pcErrorMessage);
/// Registers the "GLWindow" class (and "IMAGEBUTTON" unless it exists); false when
/// "GLWindow" cannot be registered, for instance because it already is.
bool WindowRegister();
/// Creates and shows the GL window with the settings above; its handle, or 0.
HWND WindowCreate(const char* pcApplicationName);
/// Takes the window's device context, sets a pixel format and makes a rendering context
/// current; false when no format or no context could be had.
bool WindowInit(HWND hParent);
/// A status bar showing FileName with MaxStatusItem parts of the layout StatusItem; its
/// handle, or 0.
HWND CreateStatusBar(HWND Parent);

// ---- window procedure, pump and input state -------------------------------------------------

extern platform::MSG Msg_;  ///< the message SetGLMsg is pumping
extern bool Active;         ///< true from WM_CREATE to WM_DESTROY; the frame loop's test
extern int32_t SetKey[501]; ///< key state by virtual-key code: 0 up, -1 down
/// Buttons held, per the window procedure.
/// @{
extern bool LeftMouseDown, RightMouseDown;
/// @}
/// The same, for the program's own use.
/// @{
extern bool LeftMouseDown2, RightMouseDown2;
/// @}
extern bool MouseFree; ///< free-look mode; cleared by every key release
/// Left-drag anchor.
/// @{
extern int32_t XCoord, YCoord;
/// @}
extern int32_t ZCoord; ///< right-drag anchor (vertical)
/// Last left-button press position.
/// @{
extern int32_t SetMX, SetMY;
/// @}
/// Last mouse-move position.
/// @{
extern int32_t SetOMX, SetOMY;
/// @}
extern void (*CreateMouseMenu)();            ///< program hook for the context menu
extern platform::LRESULT (*GetInputCommand)(HWND, platform::UINT, platform::WPARAM,
                                            platform::LPARAM); ///< program hook for commands

/// The window procedure of the "GLWindow" class: keys into SetKey, mouse buttons and drags
/// into the flags and the view, Escape and closing into the end of Active. The platform
/// calls it; programs do not.
platform::LRESULT GLWndProc(HWND Window, platform::UINT AMessage, platform::WPARAM WParam,
                            platform::LPARAM LParam);
/// Handles at most one pending message and never waits: call it once a frame.
void SetGLMsg();
/// True while the key with that code is down. A letter is asked for by its upper-case
/// character ('S'), a main-keyboard digit by its digit character ('1').
bool SetGLKey(char Key);

// ---- mouse-driven view -----------------------------------------------------------------------

/// View angles in degrees, accumulated by left drags.
/// @{
extern float XRot, YRot;
/// @}
extern float Depth; ///< zoom: the scene is moved by -Depth along the mode's axis
/// A second set kept in step, for the program's own use.
/// @{
extern float XRot2, YRot2, Depth2;
/// @}
extern int32_t MSpeed;             ///< speed factor of all mouse arithmetic; set by SetGLMouseMove
extern platform::POINT MPos;       ///< cursor position in screen pixels (free look)
extern TGLVertex MY;               ///< the translation the last SetGLMouseMove applied

/// Names of axes and mouse modes that programs may use with SetGLMouseMove's mode (0 to 3).
/// @{
constexpr int32_t GL_MX = 1, GL_MY = 2, GL_MZ = 3;
constexpr int32_t GL_M0 = 0, GL_ML = 1, GL_MR = 2, GL_MOFF = 3;
/// @}

/// Applies the mouse view to the model-view matrix: moves the scene back by Depth along the
/// axis of view mode XYZ (0 and 3: z, 1: y, 2: x) and turns it by XRot and YRot about that
/// mode's two other axes. Speed scales all later mouse arithmetic.
void SetGLMouseMove(int32_t XYZ, int32_t Speed);

} // namespace Lumora

LUMORA_API_END

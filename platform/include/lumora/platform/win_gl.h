/// @file
/// Pixel formats, OpenGL rendering contexts and buffer swaps.
#pragma once

#if defined(_WIN32)
#include "lumora/platform/win_types.h"

namespace platform {

// WGL and pixel-format operations of the system itself.
using ::ChoosePixelFormat;
using ::DescribePixelFormat;
using ::SetPixelFormat;
using ::SwapBuffers;
using ::wglCreateContext;
using ::wglDeleteContext;
using ::wglGetCurrentContext;
using ::wglMakeCurrent;

} // namespace platform

#else

#include "lumora/platform/win_types.h"
#include "lumora/export.h"

LUMORA_API_BEGIN

namespace platform {

/// The closest format the system can give (aux buffers, stereo and accumulation are
/// dropped first, then stencil, depth and alpha sizes are lowered); 0 only when none works.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd);
/// Gives the window a pixel format from ChoosePixelFormat; it stays the window's for good.
/// FALSE for format 0, an unknown DC, or a window that already has another format.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd);
/// Fills the descriptor of a format (the sizes it really has) and returns the highest format
/// number; 0 for an unknown DC or format.
int DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* pfd);
/// An OpenGL rendering context for the window of a DC with a pixel format, or 0.
HGLRC wglCreateContext(HDC dc);
/// Makes the context current on this thread with the DC's window as its drawable; a null
/// context makes none current.
BOOL wglMakeCurrent(HDC dc, HGLRC rc);
/// Deletes a context (first making it not current if it is).
BOOL wglDeleteContext(HGLRC rc);
/// The context current on this thread, or 0.
HGLRC wglGetCurrentContext();
/// Composites the window's visible children over the GL frame, then shows the back buffer.
BOOL SwapBuffers(HDC dc);

} // namespace platform

LUMORA_API_END

#endif

/// @file
/// On Windows the platform is the system itself: the public headers take their declarations
/// from the toolchain's Windows headers, included here as any Windows program includes them.
/// Elsewhere this header gives nothing.
#pragma once

#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable after <windows.h>
#endif
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#endif

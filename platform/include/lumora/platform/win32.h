/// @file
/// The Win32-shaped operations the library calls, provided on Linux by our own code.
#pragma once

#include "lumora/platform/win_types.h"
#include "lumora/platform/win_window.h"
#include "lumora/platform/win_gl.h"
#include "lumora/platform/win_gdi.h"

// The thread's last error, as Win32 keeps it, with the system's own words for the failure
// (SDL_GetError, errno text) so that a program can tell its user why.
#pragma once

#include <string>

#include "lumora/platform/win_window.h"

namespace platform {

// Records a failure with the reason the system gave for it. A later failure of the same kind
// recorded without a reason of its own (one that only follows from the first) keeps it.
void SetLastErrorWithReason(DWORD code, const std::string& reason);
// The code's meaning and the recorded reason on one line, no line end.
std::string LastErrorLine(DWORD code);

} // namespace platform

// What the thread's last error holds. Reset with the rest of the layer by
// ResetPlatformState (platform_state.h).
#pragma once

#include <string>

#include "lumora/platform/win_window.h"

namespace platform {

// Written by SetLastError and SetLastErrorWithReason (last_error.cpp), which every failing
// call goes through.
struct LastErrorState {
    DWORD code = ERROR_SUCCESS;       // the last failure's code, for GetLastError
    DWORD reasonCode = ERROR_SUCCESS; // the code that reason belongs to
    std::string reason;               // the system's words for that failure, for FormatMessageA
};

extern LastErrorState g_lastError;

} // namespace platform

// What the message boxes hold. Reset with the rest of the layer by ResetPlatformState
// (platform_state.h).
#pragma once

#include "lumora/platform/hooks.h"

namespace platform {

// Written by message_box.cpp.
struct MessageBoxState {
    // Answers boxes instead of the screen, when set; written by SetMessageBoxResponder, for
    // tests and tools that run without a person.
    hooks::MessageBoxResponder responder;
    // Why no box can be shown was written to standard error; once in a run is enough.
    bool noBoxReasonShown = false;
};

extern MessageBoxState g_messageBoxes;

} // namespace platform

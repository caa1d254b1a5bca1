// What the message boxes hold. Reset with the rest of the layer by ResetPlatformState
// (platform_state.h).
#pragma once

#include <string>

#include "lumora/platform/hooks.h"

namespace platform {

// Written by message_box.cpp.
struct MessageBoxState {
    // Answers boxes instead of the screen, when set; written by SetMessageBoxResponder, for
    // tests and tools that run without a person.
    hooks::MessageBoxResponder responder;
    // Why no box could be shown, as last written to standard error: the same reason is said
    // once, a new one again (the video driver found, but showing no windows).
    std::string noBoxReasonShown;
};

extern MessageBoxState g_messageBoxes;

} // namespace platform

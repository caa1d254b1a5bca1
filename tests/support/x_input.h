// A person's input on the X display the windows are shown on: xdotool and the X tools run
// as programs of the build machine, also from a Windows program under Wine (Wine starts
// Linux programs). Windows itself has no X display; there these calls fail.
#pragma once

#include <string>

namespace test_support {

// Runs tests/support/x_input.sh with these arguments and waits for it; its exit code, or -1
// when it cannot be started.
int XInput(const std::string& args);

// The same in the background, for input that must come while the caller waits in a modal
// loop (a message box); true when it was started.
bool XInputInBackground(const std::string& args);

} // namespace test_support

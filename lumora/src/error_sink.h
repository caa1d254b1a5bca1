// The one way the library reports an error: the program's callback first, then the box the
// system shows, then the system's reason on standard error.
#pragma once

#include <string>

#include "lumora/errors.h"

namespace Lumora {

// Reports one error and returns once its box has been answered. Reason is the system's
// words for the failure ("" when it gave none).
void ReportError(ErrorCode code, const char* text, const char* caption,
                 const std::string& reason = "");

// Reports a start-up failure, then ends the process as the system does: exit code 0.
[[noreturn]] void ReportFatalError(ErrorCode code, const char* text);

// The platform's words for its last failure, on one line; "" when nothing failed.
std::string LastFailure();

} // namespace Lumora

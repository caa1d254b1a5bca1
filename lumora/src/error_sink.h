// The one way the library reports an error: the program's callback and handler first, then,
// unless the handler reported it itself, the box the system shows and the system's reason
// on standard error.
#pragma once

#include <string>

#include "lumora/errors.h"

namespace Lumora {

// Reports one error and returns once its box has been answered (or the program's handler
// has reported it). Reason is the system's words for the failure ("" when it gave none).
void ReportError(ErrorCode code, const char* text, const char* caption,
                 const std::string& reason = "");

// Tells the program's callback and handler of a failure that the system passes over in
// silence (no box, nothing written).
void ReportSilentError(ErrorCode code, const char* text, const std::string& reason);

// Reports a start-up failure, then ends the process with exit code 1: a failure is never
// reported as success, whoever reported it.
[[noreturn]] void ReportFatalError(ErrorCode code, const char* text);

// The platform's words for its last failure, on one line; "" when nothing failed.
std::string LastFailure();

} // namespace Lumora

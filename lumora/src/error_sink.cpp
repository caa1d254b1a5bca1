// Every error the library reports passes here: the program's callback sees it first, then
// the system's box shows it, then its reason goes to standard error.
#include "error_sink.h"

#include <cstdio>
#include <cstdlib>

#include "lumora/platform/win32.h"

namespace Lumora {

namespace {

ErrorCallback g_errorCallback = nullptr; // the program's callback, or none; SetErrorCallback

} // namespace

ErrorCallback SetErrorCallback(ErrorCallback Callback) {
    const ErrorCallback previous = g_errorCallback;
    g_errorCallback = Callback;
    return previous;
}

std::string LastFailure() {
    using namespace platform;
    const DWORD code = GetLastError();
    if (code == ERROR_SUCCESS) return "";
    char text[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        --n;
    return n > 0 ? std::string(text, n) : "error " + std::to_string(code);
}

void ReportError(ErrorCode code, const char* text, const char* caption, const std::string& reason) {
    using namespace platform;
    if (g_errorCallback) g_errorCallback(code, text, caption, reason.c_str());
    const int answer = MessageBoxA(0, text, caption, MB_OK);
    if (reason.empty()) return;
    // A box that could not be shown has written its text and why there was no box; when
    // that is this very failure's reason (no display at all), saying it again adds nothing.
    if (answer == 0 && LastFailure() == reason) return;
    std::fprintf(stderr, "Reason: %s\n", reason.c_str());
}

void ReportFatalError(ErrorCode code, const char* text) {
    // Taken before the box: the box itself may fail too, and would overwrite it.
    const std::string reason = LastFailure();
    ReportError(code, text, "Error", reason);
    std::exit(0);
}

} // namespace Lumora

// Every error the library reports passes here: the program's callback sees it first and its
// handler may report it itself; otherwise the system's box shows it, then its reason goes
// to standard error.
#include "error_sink.h"

#include <cstdio>
#include <cstdlib>

#include "lumora/platform/win32.h"

namespace Lumora {

namespace {

// The error sink's state.
struct ErrorSinkState {
    ErrorCallback callback = nullptr; // the program's callback, or none; SetErrorCallback
    ErrorHandler handler = nullptr;   // the program's handler, or none; SetErrorHandler
    bool fatalBoxOpen = false;        // a start-up failure's box is up; ReportFatalError
    bool exitWatched = false;         // EndFatalBoxAsFailure is registered; ReportFatalError
};
ErrorSinkState g_errorSink;

// The program's callback, then its handler; true when the handler reported the failure.
bool TellProgram(ErrorCode code, const char* text, const char* caption, const std::string& reason) {
    if (g_errorSink.callback) g_errorSink.callback(code, text, caption, reason.c_str());
    return g_errorSink.handler && g_errorSink.handler(code, text, caption, reason.c_str());
}

// A box taken down from outside (Ctrl+C, the session ending) ends the program at once with
// exit code 0, as its frame loop would end; when that box reports a failed start-up, the
// end is still a failure's.
void EndFatalBoxAsFailure() {
    if (g_errorSink.fatalBoxOpen) std::_Exit(1);
}

// The system's own report: the box, then the reason on standard error.
void ShowReport(const char* text, const char* caption, const std::string& reason) {
    using namespace platform;
    const int answer = MessageBoxA(0, text, caption, MB_OK);
    if (reason.empty()) return;
    // A box that could not be shown has written its text and why there was no box; when
    // that is this very failure's reason (no display at all), saying it again adds nothing.
    if (answer == 0 && LastFailure() == reason) return;
    std::fprintf(stderr, "Reason: %s\n", reason.c_str());
}

} // namespace

ErrorCallback SetErrorCallback(ErrorCallback Callback) {
    const ErrorCallback previous = g_errorSink.callback;
    g_errorSink.callback = Callback;
    return previous;
}

ErrorHandler SetErrorHandler(ErrorHandler Handler) {
    const ErrorHandler previous = g_errorSink.handler;
    g_errorSink.handler = Handler;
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
    if (!TellProgram(code, text, caption, reason)) ShowReport(text, caption, reason);
}

void ReportSilentError(ErrorCode code, const char* text, const std::string& reason) {
    TellProgram(code, text, "", reason);
}

void ReportFatalError(ErrorCode code, const char* text) {
    // Taken before the box: the box itself may fail too, and would overwrite it.
    const std::string reason = LastFailure();
    if (!TellProgram(code, text, "Error", reason)) {
        if (!g_errorSink.exitWatched)
            g_errorSink.exitWatched = std::atexit(EndFatalBoxAsFailure) == 0;
        g_errorSink.fatalBoxOpen = true;
        ShowReport(text, "Error", reason);
        g_errorSink.fatalBoxOpen = false;
    }
    // The system ends here with exit code 0, which tells a script or a launcher that all
    // went well; a program that could not start has failed.
    std::exit(1);
}

} // namespace Lumora

// GetLastError, SetLastError and FormatMessageA over our own table of the codes the platform
// sets, each with a meaning written for this layer and the reason the system gave.
#include "last_error.h"

#include <cstring>

#include "lumora/platform/win_window.h"
#include "last_error_state.h"

namespace platform {

namespace {

struct ErrorMeaning {
    DWORD code;
    const char* meaning;
};
constexpr ErrorMeaning Meanings[] = {
    {ERROR_SUCCESS, "No error"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory"},
    {ERROR_GEN_FAILURE, "The system could not carry out the request"},
    {ERROR_INVALID_PARAMETER, "A parameter is not valid"},
    {ERROR_INVALID_WINDOW_HANDLE, "The window handle is not valid"},
    {ERROR_CANNOT_FIND_WND_CLASS, "No window class of that name is registered"},
    {ERROR_CLASS_ALREADY_EXISTS, "A window class of that name is already registered"},
    {ERROR_DC_NOT_FOUND, "The device context handle is not valid"},
    {ERROR_INVALID_PIXEL_FORMAT, "No pixel format fits the request"},
    {ERROR_DEVICE_NOT_AVAILABLE, "No display is available"},
};

const char* MeaningOf(DWORD code) {
    for (const ErrorMeaning& m : Meanings)
        if (m.code == code) return m.meaning;
    return nullptr;
}

} // namespace

void SetLastErrorWithReason(DWORD code, const std::string& reason) {
    g_lastError.code = code;
    g_lastError.reasonCode = code;
    g_lastError.reason = reason;
}

std::string LastErrorLine(DWORD code) {
    const char* meaning = MeaningOf(code);
    std::string line = meaning ? meaning : "Error " + std::to_string(code);
    if (code == g_lastError.reasonCode && !g_lastError.reason.empty())
        line += ": " + g_lastError.reason;
    return line;
}

DWORD GetLastError() {
    return g_lastError.code;
}

void SetLastError(DWORD code) {
    g_lastError.code = code;
    if (code != g_lastError.reasonCode) {
        g_lastError.reasonCode = code;
        g_lastError.reason.clear();
    }
}

DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, LPSTR buffer, DWORD size,
                     va_list*) {
    // Only the system's own texts, into the caller's buffer.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer || size == 0 || !MeaningOf(messageId)) {
        SetLastError(buffer && size ? ERROR_MR_MID_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return 0;
    }
    // System texts end with a line end, as programs that print them expect.
    const std::string text = LastErrorLine(messageId) + "\r\n";
    const size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

} // namespace platform

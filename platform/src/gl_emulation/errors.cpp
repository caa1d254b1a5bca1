// GL errors, and reports of what this GL does not do.
#include <cstdio>
#include <cstdlib>

#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

void SetError(GLenum error) {
    if (g_glEmulation.error == GL_NO_ERROR) g_glEmulation.error = error;
}

GLenum GetError() {
    return std::exchange(g_glEmulation.error, static_cast<GLenum>(GL_NO_ERROR));
}

void Unsupported(const char* what, unsigned value) {
    char text[160];
    std::snprintf(text, sizeof text, "%s 0x%X is not supported by the web's OpenGL", what, value);
    // On the web standard error is the browser console's error stream.
    if (g_glEmulation.reported.insert(text).second) std::fprintf(stderr, "%s\n", text);
#ifdef LUMORA_GL_STOP_ON_UNSUPPORTED
    std::abort();
#endif
    SetError(GL_INVALID_ENUM);
}

bool OutsideBeginEndOnly() {
    if (!g_glEmulation.inBegin) return false;
    SetError(GL_INVALID_OPERATION);
    return true;
}

bool CountValid(GLsizei n) {
    if (n >= 0) return true;
    SetError(GL_INVALID_VALUE);
    return false;
}

} // namespace platform::gl_emulation

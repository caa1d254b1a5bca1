// The emulation's one record and its return to GL's initial state.
#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

GlEmulationState g_glEmulation; // the one instance; written by this folder's GL calls

void Reset() {
    g_glEmulation = GlEmulationState{};
}

void SetFrameFormat(const FrameFormat& format) {
    g_glEmulation.frame = format;
}

} // namespace platform::gl_emulation

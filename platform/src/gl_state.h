// What the GL side holds: pixel formats, rendering contexts and what the display was found
// to give. Reset with the rest of the layer by ResetPlatformState (platform_state.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "backend_sdl.h"
#include "handles.h"
#include "lumora/platform/win_types.h"

namespace platform {

struct PixelFormat {
    sdl::GlAttributes gl;
};

struct GlContext {
    void* sdlContext = nullptr;
    uint32_t sdlId = 0; // the SDL window the context was made on
};

// All written by gl_context.cpp.
struct GlState {
    // Formats chosen by ChoosePixelFormat; index + 1 is the format number.
    std::vector<PixelFormat> formats;
    // Live rendering contexts; written by wglCreateContext and wglDeleteContext.
    HandleTable<GlContext> contexts;
    // The context current on this thread; written by wglMakeCurrent and wglDeleteContext.
    HGLRC current = 0;
};

extern GlState g_gl;

// What the display was found to give: it stays open across a reset and does not change in
// a run, so this outlives ResetPlatformState. All written by gl_context.cpp.
struct GlDisplayState {
    // Attribute sets already tried on this display, and whether it gave them: a probe
    // makes a window, too slow to repeat for each request.
    std::map<std::vector<int>, bool> probes;
    // The system's words for the last attribute set it refused, for the last error.
    std::string probeFailure;
    // The display's own configuration list, asked once (displayConfigsAsked) because the
    // display does not change in a run; listed is false where formats are found by probing.
    bool displayConfigsAsked = false;
    bool displayConfigsListed = false;
    std::vector<sdl::GlAttributes> displayConfigs;
};

extern GlDisplayState g_glDisplay;

} // namespace platform

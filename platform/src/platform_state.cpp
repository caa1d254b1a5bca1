// The single definitions of the layer's state records, and their reset.
#include "platform_state.h"

#include <utility>

#include "gdi_state.h"
#include "gl_state.h"
#include "last_error_state.h"
#include "message_box_state.h"
#include "message_queue_state.h"
#include "system_info_state.h"
#include "window_tree_state.h"

namespace platform {

WindowTreeState g_windowTree;
MessageQueueState g_queue;
GdiState g_gdi;
PixelPoolState g_pixelPool;
GlState g_gl;
GlDisplayState g_glDisplay;
MessageBoxState g_messageBoxes;
LastErrorState g_lastError;
SystemInfoState g_systemInfo;

namespace {

// Empties a record; the old contents die after the record is fresh, so destructors that
// reach the layer (a bitmap returning its pixels to the pool) find it whole.
template <typename State> void Renew(State& state) {
    State old = std::exchange(state, State{});
}

} // namespace

void ResetPlatformState() {
    // What the backend made for the records goes first, contexts before the SDL windows
    // they were made on.
    if (sdl::VideoStarted()) sdl::MakeGlCurrent(0, nullptr);
    g_gl.contexts.ForEach([](uint32_t, const GlContext& c) { sdl::DeleteGlContext(c.sdlContext); });
    g_windowTree.windows.ForEach([](uint32_t, const Window& w) {
        if (w.sdlId) sdl::DestroyTopLevel(w.sdlId);
    });
    for (uint32_t id : g_windowTree.orphanSdlWindows)
        sdl::DestroyTopLevel(id);
    g_gdi.cursors.ForEach([](uint32_t, const CursorIcon& c) { sdl::FreeCursor(c.sdlCursor); });
    if (g_queue.capture) sdl::CaptureMouse(false);

    Renew(g_gl);
    Renew(g_windowTree);
    Renew(g_queue);
    Renew(g_gdi);
    Renew(g_messageBoxes);
    Renew(g_lastError);
    Renew(g_systemInfo);
    sdl::ResetBackend();
}

} // namespace platform

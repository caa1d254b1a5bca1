// The platform layer's whole mutable state, one record per subsystem, each defined and
// documented in its own header:
//   window_tree_state.h    windows, window classes, status bars
//   message_queue_state.h  posted and input messages, quit, capture, focus
//   gdi_state.h            bitmaps, palettes, brushes, regions, DCs, cursors and icons,
//                          global memory; the pool of spare pixel blocks
//   gl_state.h             pixel formats, rendering contexts, the display's GL answers
//   message_box_state.h    the boxes' test responder, the no-display notice
//   last_error_state.h     the last error and its reason
//   system_info_state.h    the system colour brushes
//   sdl/sdl_state.h        the SDL backend's own: video start-up, held keys, display caches
//   web/backend_web.cpp    the web backend's own (g_web): the page's windows, input, the
//                          WebGL context
//   gl_emulation/gl_emulation_state.h  the web's OpenGL 1.x (g_glEmulation): matrices,
//                          lights, materials, textures, display lists, the GL error, the
//                          commands queued for the device
//   web/webgl_device_state.h  the WebGL objects made from those (g_webglDevice)
// The shared records' single definitions and the reset are in platform_state.cpp; the
// backends define their own, and each backend's reset (ResetBackend) returns them to
// their start, the web's GL included.
#pragma once

#include "lumora/export.h"

namespace platform {

// Returns the layer to its state at process start, without running any window procedure:
// the backend's windows, GL contexts and cursors are released, every record emptied, and
// input still pending from the backend dropped. What belongs to the process rather than to
// the program is kept: the display connection (video stays started), what the display was
// found to offer, the handle counter (a handle from before the reset stays stale instead of
// naming a new object), and the pool of spare pixel memory. The test responder for message
// boxes is removed too, as at process start.
LUMORA_EXPORT void ResetPlatformState();

} // namespace platform

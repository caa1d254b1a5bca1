// What the system queries hold. Reset with the rest of the layer by ResetPlatformState
// (platform_state.h).
#pragma once

#include <map>

#include "lumora/platform/win_types.h"

namespace platform {

struct SystemInfoState {
    // One shared brush per system colour index, made at its first GetSysColorBrush
    // (system_info.cpp); the brushes themselves live in the GDI objects.
    std::map<int, HBRUSH> colourBrushes;
};

extern SystemInfoState g_systemInfo;

} // namespace platform

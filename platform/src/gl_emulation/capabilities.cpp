// glEnable, glDisable and glIsEnabled: which switch each capability is in the record.
#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

namespace {

// The record's switch for a capability; null when this GL has none.
bool* Switch(GLenum cap) {
    GlEmulationState& g = g_glEmulation;
    switch (cap) {
    case GL_LIGHTING:
        return &g.lighting;
    case GL_COLOR_MATERIAL:
        return &g.colorMaterial;
    case GL_TEXTURE_2D:
        return &g.texture2d;
    case GL_NORMALIZE:
        return &g.normalize;
    case GL_RESCALE_NORMAL:
        return &g.rescaleNormal;
    case GL_ALPHA_TEST:
        return &g.alphaTest;
    case GL_BLEND:
        return &g.raster.blend;
    case GL_DEPTH_TEST:
        return &g.raster.depthTest;
    case GL_CULL_FACE:
        return &g.raster.cullFace;
    case GL_SCISSOR_TEST:
        return &g.raster.scissorTest;
    case GL_STENCIL_TEST:
        return &g.raster.stencilTest;
    case GL_DITHER:
        return &g.raster.dither;
    case GL_POLYGON_OFFSET_FILL:
        return &g.raster.polygonOffsetFill;
    // Without evaluators or smoothing, these change nothing that is drawn.
    case GL_AUTO_NORMAL:
    case GL_LINE_SMOOTH:
    case GL_POINT_SMOOTH:
    case GL_POLYGON_SMOOTH:
        // operator[] adds the capability as false the first time it is asked for, and a std::map
        // element keeps its address, so the returned pointer stays good while later capabilities
        // are added.
        return &g.inertCapabilities[cap];
    default:
        // GLenum is unsigned, so a cap below GL_LIGHT0 fails the first test; GL_LIGHT0 + 3 gives
        // lights[3], and GL_LIGHT0 + 8 falls through to null.
        if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + MaxLights)
            return &g.lights[cap - GL_LIGHT0].enabled;
        return nullptr;
    }
}

void SetCapability(GLenum cap, bool on) {
    // Between Begin and End only GL_INVALID_OPERATION is raised, even for a capability this GL
    // lacks, and no switch changes.
    if (OutsideBeginEndOnly()) return;
    bool* flag = Switch(cap);
    if (!flag) {
        Unsupported(on ? "glEnable" : "glDisable", cap);
        return;
    }
    *flag = on;
    // The flag is written first, so TrackColor sees colour material in its new state.
    if (cap == GL_COLOR_MATERIAL) TrackColor();
}

} // namespace

void Enable(GLenum cap) {
    // In GL_COMPILE mode this returns before anything is checked, so errors for a bad capability
    // surface only when the list runs.
    GL_EMULATION_RECORD(Enable(cap));
    SetCapability(cap, true);
}

void Disable(GLenum cap) {
    GL_EMULATION_RECORD(Disable(cap));
    SetCapability(cap, false);
}

GLboolean IsEnabled(GLenum cap) {
    if (OutsideBeginEndOnly()) return GL_FALSE;
    const bool* flag = Switch(cap);
    if (!flag) {
        Unsupported("glIsEnabled", cap);
        return GL_FALSE;
    }
    return *flag ? GL_TRUE : GL_FALSE;
}

} // namespace platform::gl_emulation

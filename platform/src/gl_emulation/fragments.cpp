// Per-fragment state, the viewport, clears and reads of the frame: kept here, evaluated by
// the device from each batch's state.
#include <algorithm>

#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

namespace {

bool IsCompareFunc(GLenum func) {
    // The eight comparison enums are consecutive in gl.h, so this range accepts exactly them.
    return func >= GL_NEVER && func <= GL_ALWAYS;
}

// The factors of GL 1.4, which takes colours on either side (the desktop's GL and WebGL
// do); saturation is for the source only.
bool IsBlendFactor(GLenum f, bool source) {
    switch (f) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
        return true;
    case GL_SRC_ALPHA_SATURATE:
        // BlendFunc asks with source true for src and false for dst, so saturation given as a
        // destination factor is an error.
        return source;
    default:
        return false;
    }
}

} // namespace

void AlphaFunc(GLenum func, GLclampf ref) {
    GL_EMULATION_RECORD(AlphaFunc(func, ref));
    // The call is recorded before this check, so a list repeats the Begin/End check and the
    // validation each time it runs.
    if (OutsideBeginEndOnly()) return;
    if (!IsCompareFunc(func)) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    g_glEmulation.alphaFunc = func;
    // The reference is kept clamped: 1.5 becomes 1 and -0.2 becomes 0.
    g_glEmulation.alphaRef = std::clamp(ref, 0.0f, 1.0f);
}

void BlendFunc(GLenum src, GLenum dst) {
    GL_EMULATION_RECORD(BlendFunc(src, dst));
    if (OutsideBeginEndOnly()) return;
    // One bad factor rejects the whole call, leaving both factors as they were.
    if (!IsBlendFactor(src, true) || !IsBlendFactor(dst, false)) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    g_glEmulation.raster.blendSrc = src;
    g_glEmulation.raster.blendDst = dst;
}

void DepthFunc(GLenum func) {
    GL_EMULATION_RECORD(DepthFunc(func));
    if (OutsideBeginEndOnly()) return;
    if (!IsCompareFunc(func)) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    g_glEmulation.raster.depthFunc = func;
}

void DepthMask(GLboolean flag) {
    GL_EMULATION_RECORD(DepthMask(flag));
    if (OutsideBeginEndOnly()) return;
    g_glEmulation.raster.depthMask = flag != GL_FALSE;
}

void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    GL_EMULATION_RECORD(ColorMask(r, g, b, a));
    if (OutsideBeginEndOnly()) return;
    // Any nonzero GLboolean counts as true, not only GL_TRUE.
    g_glEmulation.raster.colorMask = {r != GL_FALSE, g != GL_FALSE, b != GL_FALSE, a != GL_FALSE};
}

void CullFace(GLenum mode) {
    GL_EMULATION_RECORD(CullFace(mode));
    if (OutsideBeginEndOnly()) return;
    if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    g_glEmulation.raster.cullMode = mode;
}

void FrontFace(GLenum mode) {
    GL_EMULATION_RECORD(FrontFace(mode));
    if (OutsideBeginEndOnly()) return;
    if (mode != GL_CW && mode != GL_CCW) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    g_glEmulation.raster.frontFace = mode;
}

void ClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    GL_EMULATION_RECORD(ClearColor(r, g, b, a));
    if (OutsideBeginEndOnly()) return;
    g_glEmulation.clearColor = {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f),
                                std::clamp(b, 0.0f, 1.0f), std::clamp(a, 0.0f, 1.0f)};
}

void ClearDepth(GLclampd depth) {
    GL_EMULATION_RECORD(ClearDepth(depth));
    if (OutsideBeginEndOnly()) return;
    // Clamped as a double, then narrowed to the float that ClearCommand carries.
    g_glEmulation.clearDepth = static_cast<float>(std::clamp(depth, 0.0, 1.0));
}

void Clear(GLbitfield mask) {
    GL_EMULATION_RECORD(Clear(mask));
    if (OutsideBeginEndOnly()) return;
    constexpr GLbitfield Buffers =
        GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // Any bit beyond the three buffer bits and the accumulation bit is GL_INVALID_VALUE and clears
    // nothing.
    if (mask & ~(Buffers | GL_ACCUM_BUFFER_BIT)) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    // The buffers there are still clear.
    if (mask & GL_ACCUM_BUFFER_BIT) Unsupported("glClear", GL_ACCUM_BUFFER_BIT);
    // A mask of 0, or of the accumulation bit alone, queues nothing.
    if (!(mask & Buffers)) return;
    const GlEmulationState& g = g_glEmulation;
    // Queue closes the growing batch first, so the clear follows earlier draws; the accumulation
    // bit is dropped, and the command holds its own copy of the raster state, which later state
    // changes do not touch.
    Queue(ClearCommand{mask & Buffers, g.clearColor, g.clearDepth, g.raster});
}

void Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    GL_EMULATION_RECORD(Viewport(x, y, width, height));
    if (OutsideBeginEndOnly()) return;
    // Zero width or height is allowed; only negatives are errors.
    if (width < 0 || height < 0) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    g_glEmulation.raster.viewport = {x, y, width, height};
}

void PointSize(GLfloat size) {
    GL_EMULATION_RECORD(PointSize(size));
    if (OutsideBeginEndOnly()) return;
    // Written as not-greater-than-zero so that NaN is rejected along with zero and negatives.
    if (!(size > 0)) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    g_glEmulation.pointSize = size;
}

void Hint(GLenum target, GLenum mode) {
    GL_EMULATION_RECORD(Hint(target, mode));
    if (OutsideBeginEndOnly()) return;
    // Hints may be ignored: this GL draws one way whatever is asked.
    if (mode != GL_FASTEST && mode != GL_NICEST && mode != GL_DONT_CARE) SetError(GL_INVALID_ENUM);
    (void)target;
}

void ShadeModel(GLenum mode) {
    GL_EMULATION_RECORD(ShadeModel(mode));
    if (OutsideBeginEndOnly()) return;
    // Nothing is stored: GL_FLAT, or any other mode, is reported as unsupported.
    if (mode != GL_SMOOTH) Unsupported("glShadeModel", mode);
}

void ReadBuffer(GLenum mode) {
    GL_EMULATION_RECORD(ReadBuffer(mode));
    if (OutsideBeginEndOnly()) return;
    // The frame drawn into is both: it holds what the last swap showed until the next
    // frame is drawn over it.
    if (mode != GL_BACK && mode != GL_FRONT) Unsupported("glReadBuffer", mode);
}

bool ReadPixels(GLint, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type) {
    // With no GL_EMULATION_RECORD here, the read runs at once even while a list is compiled; x and
    // y are left for the device.
    if (OutsideBeginEndOnly()) return false;
    if (width < 0 || height < 0) {
        SetError(GL_INVALID_VALUE);
        return false;
    }
    // Only RGBA unsigned bytes pass; the report names the format even when the type is what fails.
    if (format != GL_RGBA || type != GL_UNSIGNED_BYTE) {
        Unsupported("glReadPixels format", format);
        return false;
    }
    // True also for zero width or height, leaving an empty read to the device.
    return true;
}

} // namespace platform::gl_emulation

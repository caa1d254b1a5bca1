// glGetFloatv and glGetIntegerv: the state this GL keeps, read back.
#include <algorithm>
#include <cstring>

#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

namespace {

// Copies every element of the container, so out must hold as many values: 16 for a matrix, 4 for a
// colour.
template <typename T> void CopyOut(GLfloat* out, const T& values) {
    std::copy(values.begin(), values.end(), out);
}

// The integer-valued state; false when this GL keeps no such state.
bool IntegerState(GLenum pname, GLint* out) {
    const GlEmulationState& g = g_glEmulation;
    // The depth counts every entry, so a stack holding only its base matrix reports 1.
    const auto stackDepth = [](const std::vector<Mat4>& s) { return static_cast<GLint>(s.size()); };
    switch (pname) {
    case GL_UNPACK_ALIGNMENT:
        out[0] = g.unpackAlignment;
        return true;
    case GL_PACK_ALIGNMENT:
        out[0] = g.packAlignment;
        return true;
    case GL_MATRIX_MODE:
        out[0] = static_cast<GLint>(g.matrixMode);
        return true;
    case GL_VIEWPORT:
        // The viewport writes four integers; every other case writes one.
        std::copy(g.raster.viewport.begin(), g.raster.viewport.end(), out);
        return true;
    case GL_TEXTURE_BINDING_2D:
        out[0] = static_cast<GLint>(g.boundTexture);
        return true;
    case GL_MODELVIEW_STACK_DEPTH:
        out[0] = stackDepth(g.modelview);
        return true;
    case GL_PROJECTION_STACK_DEPTH:
        out[0] = stackDepth(g.projection);
        return true;
    case GL_TEXTURE_STACK_DEPTH:
        out[0] = stackDepth(g.texture);
        return true;
    case GL_MAX_MODELVIEW_STACK_DEPTH:
    case GL_MAX_PROJECTION_STACK_DEPTH:
    case GL_MAX_TEXTURE_STACK_DEPTH:
        out[0] = static_cast<GLint>(MatrixStackDepth);
        return true;
    case GL_MAX_LIGHTS:
        out[0] = MaxLights;
        return true;
    case GL_MAX_TEXTURE_SIZE:
        out[0] = MaxTextureSize;
        return true;
    case GL_MAX_LIST_NESTING:
        out[0] = MaxListNesting;
        return true;
    case GL_DEPTH_FUNC:
        out[0] = static_cast<GLint>(g.raster.depthFunc);
        return true;
    case GL_BLEND_SRC:
        out[0] = static_cast<GLint>(g.raster.blendSrc);
        return true;
    case GL_BLEND_DST:
        out[0] = static_cast<GLint>(g.raster.blendDst);
        return true;
    case GL_CULL_FACE_MODE:
        out[0] = static_cast<GLint>(g.raster.cullMode);
        return true;
    case GL_FRONT_FACE:
        out[0] = static_cast<GLint>(g.raster.frontFace);
        return true;
    case GL_ALPHA_TEST_FUNC:
        out[0] = static_cast<GLint>(g.alphaFunc);
        return true;
    case GL_SHADE_MODEL:
        // GL_SMOOTH is reported as a fixed value.
        out[0] = GL_SMOOTH;
        return true;
    case GL_TEXTURE_ENV_MODE:
        out[0] = static_cast<GLint>(g.texEnvMode);
        return true;
    case GL_LIST_INDEX:
        out[0] = static_cast<GLint>(g.compiling);
        return true;
    case GL_LIST_MODE:
        // A zero compiling value reports a list mode of 0.
        out[0] = g.compiling ? static_cast<GLint>(g.listMode) : 0;
        return true;
    case GL_RED_BITS:
        out[0] = g.frame.red;
        return true;
    case GL_GREEN_BITS:
        out[0] = g.frame.green;
        return true;
    case GL_BLUE_BITS:
        out[0] = g.frame.blue;
        return true;
    case GL_ALPHA_BITS:
        out[0] = g.frame.alpha;
        return true;
    case GL_DEPTH_BITS:
        out[0] = g.frame.depth;
        return true;
    case GL_STENCIL_BITS:
        out[0] = g.frame.stencil;
        return true;
    case GL_ACCUM_RED_BITS:
    case GL_ACCUM_GREEN_BITS:
    case GL_ACCUM_BLUE_BITS:
    case GL_ACCUM_ALPHA_BITS:
    // Accumulation bits and stereo report 0, and double buffering reports 1, as fixed values.
    case GL_STEREO:
        out[0] = 0;
        return true;
    case GL_DOUBLEBUFFER:
        out[0] = 1;
        return true;
    default:
        return false;
    }
}

} // namespace

// Float state is copied out directly. Any other pname falls through to the integer table and is
// converted, so integer state can be read as floats too.
void GetFloatv(GLenum pname, GLfloat* out) {
    if (OutsideBeginEndOnly()) return;
    const GlEmulationState& g = g_glEmulation;
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
        return CopyOut(out, g.modelview.back());
    case GL_PROJECTION_MATRIX:
        return CopyOut(out, g.projection.back());
    case GL_TEXTURE_MATRIX:
        return CopyOut(out, g.texture.back());
    case GL_CURRENT_COLOR:
        return CopyOut(out, g.color);
    case GL_CURRENT_NORMAL:
        return CopyOut(out, g.normal);
    case GL_CURRENT_TEXTURE_COORDS:
        return CopyOut(out, g.texCoord);
    case GL_COLOR_CLEAR_VALUE:
        return CopyOut(out, g.clearColor);
    case GL_LIGHT_MODEL_AMBIENT:
        return CopyOut(out, g.lightModelAmbient);
    case GL_DEPTH_CLEAR_VALUE:
        out[0] = g.clearDepth;
        return;
    case GL_POINT_SIZE:
        out[0] = g.pointSize;
        return;
    case GL_ALPHA_TEST_REF:
        out[0] = g.alphaRef;
        return;
    default:
        break;
    }
    // Four slots hold the widest integer state, the viewport.
    GLint values[4] = {};
    if (!IntegerState(pname, values)) {
        Unsupported("glGetFloatv", pname);
        return;
    }
    // Only GL_VIEWPORT returns more than one value from the integer table.
    const int count = pname == GL_VIEWPORT ? 4 : 1;
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<GLfloat>(values[i]);
}

void GetIntegerv(GLenum pname, GLint* out) {
    if (OutsideBeginEndOnly()) return;
    // No conversion happens here. Float-only state such as the matrices or the current colour goes
    // to Unsupported.
    if (!IntegerState(pname, out)) Unsupported("glGetIntegerv", pname);
}

} // namespace platform::gl_emulation

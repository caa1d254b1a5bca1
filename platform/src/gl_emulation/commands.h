// What the GL 1.x emulation hands to a device, in the order the program's calls made it:
// batches of primitives with the drawing state they need, clears, and texture images and
// parameters. Everything here is derived from the emulation's own state, so a device can
// drop what it made from these and be given them again.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace platform::gl_emulation {

using Mat4 = std::array<float, 16>; // column-major, as GL keeps matrices
using Vec4 = std::array<float, 4>;

// What the rasteriser evaluates itself, as the program set it.
struct RasterState {
    std::array<GLint, 4> viewport{0, 0, 0, 0}; // x, y, width, height in window pixels
    bool blend = false;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO;
    bool depthTest = false;
    GLenum depthFunc = GL_LESS;
    bool depthMask = true;
    bool cullFace = false;
    GLenum cullMode = GL_BACK;
    GLenum frontFace = GL_CCW;
    std::array<bool, 4> colorMask{true, true, true, true};
    bool scissorTest = false, stencilTest = false, dither = true, polygonOffsetFill = false;

    bool operator==(const RasterState&) const = default;
};

// Everything a batch's pixels depend on besides its vertices. Lighting is not here: each
// vertex arrives lit.
struct DrawState {
    RasterState raster;
    Mat4 projection{};
    float pointSize = 1;             // of points
    bool textured = false;           // texturing is on and the bound texture is complete
    GLuint texture = 0;              // then the texture sampled (0 is GL's default texture)
    GLenum textureFormat = GL_RGBA;  // and the base format of its level 0
    GLenum texEnvMode = GL_MODULATE; // GL_MODULATE, GL_REPLACE or GL_DECAL
    bool twoSided = false;           // back-facing polygons take the back colour
    GLenum alphaFunc = GL_ALWAYS;    // GL_ALWAYS when the alpha test is off
    float alphaRef = 0;              // clamped to [0, 1]

    bool operator==(const DrawState&) const = default;
};

// One vertex as the device draws it: in eye coordinates, lit, its texture coordinate
// through the texture matrix.
struct BatchVertex {
    Vec4 eye;
    Vec4 front; // the colour of a front face, a line or a point, clamped to [0, 1]
    Vec4 back;  // the colour of a back face under two-sided lighting; else the front's
    Vec4 tex;   // s, t, r, q
};

// Primitives of one kind (GL_TRIANGLES, GL_LINES or GL_POINTS) drawn with one state.
struct DrawCommand {
    GLenum mode = GL_TRIANGLES;
    DrawState state;
    bool projective = false; // some vertex's q is not 1: lookups divide by it
    std::vector<BatchVertex> vertices;
};

struct ClearCommand {
    GLbitfield mask = 0; // of GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT
    Vec4 color{};
    float depth = 1;    // clamped to [0, 1]
    RasterState raster; // masks, scissor and dither apply to a clear too
};

// One mipmap level as the program gave it, converted to its base format.
struct TextureImage {
    int width = 0, height = 0;
    GLenum format = GL_RGBA;     // GL_RGB, GL_RGBA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_ALPHA
    std::vector<uint8_t> pixels; // rows bottom first, tightly packed; empty: not given
};

struct TextureImageCommand {
    GLuint texture = 0;
    int level = 0;
    std::shared_ptr<const TextureImage> image;
};

struct TextureParameters {
    GLint wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR, magFilter = GL_LINEAR;

    bool operator==(const TextureParameters&) const = default;
};

struct TextureParametersCommand {
    GLuint texture = 0;
    TextureParameters parameters;
};

struct TextureDeleteCommand {
    GLuint texture = 0;
};

using Command = std::variant<DrawCommand, ClearCommand, TextureImageCommand,
                             TextureParametersCommand, TextureDeleteCommand>;

} // namespace platform::gl_emulation

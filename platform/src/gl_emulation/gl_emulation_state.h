// What the GL 1.x emulation holds: everything the program gave it (matrices, lights,
// materials, texture images and parameters, display lists) and what it has assembled but
// not yet handed to a device. Nothing here belongs to a device, so a device that lost its
// objects can be given them again from this record. Reset by Reset() (gl_emulation.h),
// which the web's reset calls (platform_state.h lists the records).
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands.h"

namespace platform::gl_emulation {

constexpr Mat4 Identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr int MaxLights = 8;
constexpr size_t MatrixStackDepth = 32;
constexpr int MaxTextureSize = 8192; // as WebGL on the CPU gives
constexpr int MaxTextureLevels = 14; // 8192 down to 1
constexpr int MaxListNesting = 64;   // GL's least GL_MAX_LIST_NESTING

struct LightSource {
    Vec4 ambient{0, 0, 0, 1};
    Vec4 diffuse{0, 0, 0, 1};                     // light 0 starts white (InitialLights)
    Vec4 specular{0, 0, 0, 1};                    // likewise
    Vec4 position{0, 0, 1, 0};                    // eye coordinates: transformed when given
    std::array<float, 3> spotDirection{0, 0, -1}; // eye coordinates too
    float spotExponent = 0, spotCutoff = 180;
    std::array<float, 3> attenuation{1, 0, 0}; // constant, linear, quadratic
    bool enabled = false;
};

// GL's one exception among the lights' colours.
constexpr std::array<LightSource, MaxLights> InitialLights() {
    std::array<LightSource, MaxLights> lights{};
    lights[0].diffuse = {1, 1, 1, 1};
    lights[0].specular = {1, 1, 1, 1};
    return lights;
}

struct Material {
    Vec4 ambient{0.2f, 0.2f, 0.2f, 1};
    Vec4 diffuse{0.8f, 0.8f, 0.8f, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 emission{0, 0, 0, 1};
    float shininess = 0;
};

struct TextureObject {
    // Levels as given; a level never given is null.
    std::array<std::shared_ptr<const TextureImage>, MaxTextureLevels> levels;
    TextureParameters parameters;
};

// The frame drawn into, as the embedder made it; all 0 until it says.
struct FrameFormat {
    GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0;
};

// A call recorded into a display list.
using ListCall = std::function<void()>;

// The one record; every field is written by the GL calls of this folder only.
struct GlEmulationState {
    // Errors: the first one since glGetError last read it (errors.cpp), and the calls
    // outside this GL already reported, each told once.
    GLenum error = GL_NO_ERROR;
    std::set<std::string> reported;

    // Matrices (matrices.cpp): a stack per mode, its top at back(); the inverse transpose
    // of the model-view's upper 3 x 3, made again when the model-view has changed.
    GLenum matrixMode = GL_MODELVIEW;
    std::vector<Mat4> modelview{Identity}, projection{Identity}, texture{Identity};
    Mat4 normalMatrix = Identity;
    bool normalMatrixValid = true;

    // The current vertex attributes (primitives.cpp); the colour also feeds colour material.
    Vec4 color{1, 1, 1, 1};
    std::array<float, 3> normal{0, 0, 1};
    Vec4 texCoord{0, 0, 0, 1};

    // Lighting (lighting.cpp), evaluated per vertex as each vertex is given.
    bool lighting = false, colorMaterial = false, normalize = false, rescaleNormal = false;
    std::array<LightSource, MaxLights> lights = InitialLights();
    Material front, back;
    GLenum colorMaterialFace = GL_FRONT_AND_BACK, colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    Vec4 lightModelAmbient{0.2f, 0.2f, 0.2f, 1};
    bool twoSide = false, localViewer = false;

    // Texturing (textures.cpp): objects by name, name 0 being the default texture; names
    // are given out from nextTexture up, past those in use.
    bool texture2d = false;
    GLenum texEnvMode = GL_MODULATE;
    GLint unpackAlignment = 4, packAlignment = 4;
    std::map<GLuint, TextureObject> textures;
    GLuint boundTexture = 0;
    GLuint nextTexture = 1;

    // Per-fragment and frame state (fragments.cpp; the switches in capabilities.cpp).
    bool alphaTest = false;
    GLenum alphaFunc = GL_ALWAYS;
    float alphaRef = 0;
    float pointSize = 1;
    Vec4 clearColor{0, 0, 0, 0};
    float clearDepth = 1;
    RasterState raster;
    // Capabilities that change nothing drawn here (GL_AUTO_NORMAL, smoothing), as set.
    std::map<GLenum, bool> inertCapabilities;
    FrameFormat frame; // written by SetFrameFormat

    // Immediate mode (primitives.cpp): the primitive being given and its vertices, lit.
    bool inBegin = false;
    GLenum primitive = GL_TRIANGLES;
    std::vector<BatchVertex> pending;

    // For the device (primitives.cpp): the batch still growing (empty when none), and the
    // commands before it, taken by TakeCommands; queuedVertices counts the vertices of both.
    DrawCommand batch;
    std::vector<Command> commands;
    size_t queuedVertices = 0;

    // Display lists (display_lists.cpp): the calls of each list by name; the list being
    // compiled (0: none), how, and what it has recorded so far; how deep lists are
    // running inside one another (their calls are not recorded again).
    std::map<GLuint, std::vector<ListCall>> lists;
    GLuint nextList = 1;
    GLuint compiling = 0;
    GLenum listMode = GL_COMPILE;
    std::vector<ListCall> recording;
    int listDepth = 0;
};

extern GlEmulationState g_glEmulation;

} // namespace platform::gl_emulation

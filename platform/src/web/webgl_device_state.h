// What the WebGL device holds: WebGL objects made from the GL emulation's commands and
// state, none of them the only copy of anything, so all can be dropped and made again.
// Reset by ResetDevice (webgl_device.h) when the context goes, and by the web's reset.
#pragma once

#include <GL/gl.h>

#include <array>
#include <map>
#include <memory>
#include <optional>

#include "../gl_emulation/gl_emulation_state.h"

namespace platform::web {

// One shader program for each combination of the fixed-function choices that change the
// per-fragment work (a software renderer pays for every branch on every fragment), with
// its uniforms' locations.
struct WebGlProgram {
    GLuint id = 0;
    GLint projection = -1, pointSize = -1, alphaRef = -1, sampler = -1;
};

// A WebGL texture made for one of the emulation's texture names, with what it was given:
// a command that gives it the same again changes nothing.
struct WebGlTexture {
    GLuint id = 0;
    std::array<std::shared_ptr<const gl_emulation::TextureImage>, gl_emulation::MaxTextureLevels>
        levels;
    std::optional<gl_emulation::TextureParameters> parameters;
};

// All written by webgl_device.cpp.
struct WebGlDeviceState {
    bool ready = false; // the vertex buffer and the frame's copy exist
    GLuint vertexBuffer = 0;
    std::map<unsigned, WebGlProgram> programs; // by ProgramVariant
    std::map<GLuint, WebGlTexture> textures;   // by the emulation's name
    // The frame drawn into (a framebuffer with a colour texture and a depth and stencil
    // buffer), its size, and what it holds (for glGetIntegerv's bit counts).
    GLuint frame = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;
    gl_emulation::FrameFormat frameFormat;
    // The program and buffer that copy the frame to the canvas.
    GLuint blitProgram = 0, blitBuffer = 0;
    // What WebGL was last set to, so that a batch changes only what differs; unknown
    // after the frame's copy, which sets its own.
    std::optional<gl_emulation::RasterState> raster;
    std::optional<gl_emulation::Vec4> clearColor;
    std::optional<float> clearDepth;
    GLuint program = 0;
};

extern WebGlDeviceState g_webglDevice;

} // namespace platform::web

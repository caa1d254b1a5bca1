// The WebGL device: draws the GL emulation's commands (gl_emulation/commands.h) into an
// offscreen frame and shows that frame on the page's canvas. It holds only WebGL objects
// made from the emulation's state (webgl_device_state.h), so they can all be dropped and
// made again.
#pragma once

#include <vector>

#include "../gl_emulation/commands.h"

namespace platform::web {

// The frame the program draws into: an offscreen RGBA colour buffer with depth and
// stencil, as the desktop's window has, shown opaque on the canvas at each swap. Made once
// a context is current; its size follows the canvas.
void PrepareFrame(int width, int height);

// Each command, in order.
void Draw(const gl_emulation::DrawCommand& draw);
void Clear(const gl_emulation::ClearCommand& clear);
void UploadTexture(const gl_emulation::TextureImageCommand& image);
void SetTextureParameters(const gl_emulation::TextureParametersCommand& parameters);
void DeleteTexture(const gl_emulation::TextureDeleteCommand& texture);
void Submit(const std::vector<gl_emulation::Command>& commands);
// What the emulation has queued, drawn now; dropped when no context is current, since
// there is nothing to draw into (textures are made again from the emulation's state when
// a batch needs them).
void SubmitQueued();

// Pixels of the frame, rows as far apart as the pack alignment says.
void ReadPixels(int x, int y, int width, int height, int packAlignment, void* pixels);
// WebGL's own error, GL_NO_ERROR when there is none.
GLenum DeviceError();
// Draws what is queued, then copies the frame to the canvas with alpha 1 (the desktop shows
// its window opaque whatever the frame's alpha holds).
void PresentFrame();
// Forgets every WebGL object: the context they belonged to is gone.
void ResetDevice();

} // namespace platform::web

// What the emulation's files share among themselves; not for its embedders.
#pragma once

#include <utility>

#include "gl_emulation.h"
#include "gl_emulation_state.h"

namespace platform::gl_emulation {

// Keeps the first error until glGetError reads it, as GL does.
void SetError(GLenum error);
// A call or argument outside this GL: told once per kind on standard error, kept in
// g_glEmulation.reported, and GL_INVALID_ENUM. A debug build of the web stops there.
void Unsupported(const char* what, unsigned value);
// GL_INVALID_OPERATION when the call comes between Begin and End, where GL allows only a
// few; true then, and the caller does nothing more.
bool OutsideBeginEndOnly();
// GL_INVALID_VALUE for a negative count of names; true when the count is one to go on with.
bool CountValid(GLsizei n);

// True when the call was recorded into the list being compiled and is not to run now
// (GL_COMPILE); the caller then returns.
bool Recorded(ListCall call);
#define GL_EMULATION_RECORD(...)                                                                   \
    do {                                                                                           \
        if (::platform::gl_emulation::Recorded([=] { __VA_ARGS__; })) return;                      \
    } while (0)

// Matrices.
Mat4 Multiply(const Mat4& a, const Mat4& b);
Vec4 Transform(const Mat4& m, const Vec4& v);
const Mat4& NormalMatrix();

// Lighting: the vertex's front and back colours from the current state.
void LightVertex(const Vec4& eye, BatchVertex& out);
// Colour material: the tracked material colours become the current colour.
void TrackColor();

// Textures: the one a primitive samples now, or null (texturing off, or the bound texture
// incomplete).
const TextureObject* SampledTexture();

// Commands for the device: the growing batch is closed before anything else is queued,
// so that the device sees everything in the order it was given.
void CloseBatch();
void Queue(Command command);

} // namespace platform::gl_emulation

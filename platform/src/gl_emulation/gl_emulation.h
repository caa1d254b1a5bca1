// OpenGL 1.x's fixed function, as a module with no device in it: the GL and GLU calls the
// library and the demo make, each as GL 1.x defines it, turned into batches of lit
// triangles, lines and points for a device to draw (commands.h). The web's gl* entry
// points call these one to one and give the commands to WebGL; the desktop's tests call
// them directly.
//
//  [X] matrices and their stacks, glOrtho, glFrustum, gluPerspective
//  [X] per-vertex lighting: 8 lights (spot, attenuation), two-sided, local viewer,
//      colour material, GL_NORMALIZE and GL_RESCALE_NORMAL
//  [X] 2D textures: images of 1 to 4 components, completeness, gluBuild2DMipmaps,
//      modulate, replace and decal
//  [X] display lists, glTexImage2D included (its pixels are copied as it is compiled)
//  [X] immediate mode, every primitive assembled into triangles, lines or points
//  [X] alpha test, blending, depth, culling, colour mask, viewport, clears
//  [ ] fog, flat shading, accumulation, stencil functions, line width, evaluators, vertex
//      arrays, 1D and 3D textures: reported as unsupported, never drawn as something else
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "commands.h"
#include "gl_emulation_state.h"

namespace platform::gl_emulation {

// Back to GL's initial state, with nothing queued for a device and nothing reported.
void Reset();

// Errors and queries.
GLenum GetError();
void GetFloatv(GLenum pname, GLfloat* out);
void GetIntegerv(GLenum pname, GLint* out);
GLboolean IsEnabled(GLenum cap);
// What the frame drawn into holds, for glGetIntegerv's GL_RED_BITS and the like.
void SetFrameFormat(const FrameFormat& format);

// Capabilities.
void Enable(GLenum cap);
void Disable(GLenum cap);

// Matrices.
void MatrixMode(GLenum mode);
void LoadIdentity();
void LoadMatrixf(const GLfloat* m);
void MultMatrixf(const GLfloat* m);
void PushMatrix();
void PopMatrix();
void Translatef(GLfloat x, GLfloat y, GLfloat z);
void Scalef(GLfloat x, GLfloat y, GLfloat z);
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
void Frustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
void GluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);

// Immediate mode.
void Begin(GLenum mode);
void End();
void Vertex3f(GLfloat x, GLfloat y, GLfloat z);
void Normal3f(GLfloat x, GLfloat y, GLfloat z);
void TexCoord2f(GLfloat s, GLfloat t);
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);

// Lights and materials.
void Lightfv(GLenum light, GLenum pname, const GLfloat* params);
void Lightf(GLenum light, GLenum pname, GLfloat param); // the parameters of one value only
void LightModelfv(GLenum pname, const GLfloat* params);
void LightModelf(GLenum pname, GLfloat param); // likewise
void Materialfv(GLenum face, GLenum pname, const GLfloat* params);
void Materialf(GLenum face, GLenum pname, GLfloat param); // likewise
void ColorMaterial(GLenum face, GLenum mode);

// Per-fragment state and the frame.
void AlphaFunc(GLenum func, GLclampf ref);
void BlendFunc(GLenum src, GLenum dst);
void DepthFunc(GLenum func);
void DepthMask(GLboolean flag);
void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
void CullFace(GLenum mode);
void FrontFace(GLenum mode);
void ClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void ClearDepth(GLclampd depth);
void Clear(GLbitfield mask);
void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
void PointSize(GLfloat size);
void Hint(GLenum target, GLenum mode);
void ShadeModel(GLenum mode);
void ReadBuffer(GLenum mode);
// Whether a device should read these pixels: the format is one this GL reads and the call
// is not an error.
bool ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type);

// Textures.
void PixelStorei(GLenum pname, GLint param);
void GenTextures(GLsizei n, GLuint* names);
void DeleteTextures(GLsizei n, const GLuint* names);
void BindTexture(GLenum target, GLuint name);
void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void TexParameteri(GLenum target, GLenum pname, GLint param);
void TexEnvf(GLenum target, GLenum pname, GLfloat param);
GLint GluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* data);
// Whether the texture (of g_glEmulation.textures) is complete: sampled when bound.
bool TextureComplete(const TextureObject& texture);

// Display lists.
GLuint GenLists(GLsizei range);
void NewList(GLuint list, GLenum mode);
void EndList();
void CallList(GLuint list);
void DeleteLists(GLuint list, GLsizei range);
GLboolean IsList(GLuint list);

// For the device: every command so far, the batch still growing included, in order;
// nothing stays queued.
std::vector<Command> TakeCommands();
// Vertices queued for the device, so that an embedder can hand them over before they
// grow large.
size_t QueuedVertices();

} // namespace platform::gl_emulation

// The web's OpenGL 1.x and GLU entry points: each hands its call to the GL emulation
// (gl_emulation/), and where the program waits for the frame (glFlush, glFinish,
// glReadPixels, glGetError) or the emulation has queued much, what it queued goes to the
// WebGL device.
#include <GL/gl.h>
#include <GL/glu.h>

#include "../gl_emulation/gl_emulation.h"
#include "webgl.h"
#include "webgl_device.h"

namespace {

namespace emu = platform::gl_emulation;

// Enough for several frames of the demo; a program that never swaps still draws.
constexpr size_t MaxQueuedVertices = size_t{1} << 16;
// Submission starts when the queue holds more than this many commands, that is, at 4097 and not at
// 4096, because the test below uses greater-than.
constexpr size_t MaxQueuedCommands = 4096;

// Sends the queue to the WebGL device when either limit is passed. It is called after glEnd,
// glClear, glCallList and the texture calls, never per vertex, so a long glBegin/glEnd block can
// go past the vertex limit before it is sent. Example: 70000 vertices in one block are all queued,
// and they are sent at glEnd because 70000 > 65536.
void SubmitWhenFull() {
    if (emu::QueuedVertices() > MaxQueuedVertices ||
        emu::g_glEmulation.commands.size() > MaxQueuedCommands)
        platform::web::SubmitQueued();
}

} // namespace

extern "C" {

// Errors seen by the emulation come first and are returned without touching the device. Only when
// it has none is the queue submitted, so device errors from commands still waiting in the queue
// are reported now and not on a later call.
GLenum glGetError() {
    const GLenum e = emu::GetError();
    if (e != GL_NO_ERROR) return e;
    platform::web::SubmitQueued();
    return platform::web::DeviceError();
}

// ---- immediate mode ----

void glBegin(GLenum mode) {
    emu::Begin(mode);
}

// The size check follows End because the primitive is complete and queued only at that point.
void glEnd() {
    emu::End();
    SubmitWhenFull();
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    emu::Vertex3f(x, y, z);
}

// The integers become floats, and z is 0 as for a 2D vertex.
void glVertex2i(GLint x, GLint y) {
    emu::Vertex3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), 0);
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    emu::Normal3f(x, y, z);
}

void glTexCoord2f(GLfloat s, GLfloat t) {
    emu::TexCoord2f(s, t);
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    emu::Color4f(r, g, b, a);
}

// Alpha is 1, fully opaque, as glColor3f implies.
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    emu::Color4f(r, g, b, 1);
}

// ---- capabilities and queries ----

void glEnable(GLenum cap) {
    emu::Enable(cap);
}

void glDisable(GLenum cap) {
    emu::Disable(cap);
}

GLboolean glIsEnabled(GLenum cap) {
    return emu::IsEnabled(cap);
}

void glGetFloatv(GLenum pname, GLfloat* out) {
    emu::GetFloatv(pname, out);
}

void glGetIntegerv(GLenum pname, GLint* out) {
    emu::GetIntegerv(pname, out);
}

// ---- matrices ----

void glMatrixMode(GLenum mode) {
    emu::MatrixMode(mode);
}

void glLoadIdentity() {
    emu::LoadIdentity();
}

void glLoadMatrixf(const GLfloat* m) {
    emu::LoadMatrixf(m);
}

void glMultMatrixf(const GLfloat* m) {
    emu::MultMatrixf(m);
}

void glPushMatrix() {
    emu::PushMatrix();
}

void glPopMatrix() {
    emu::PopMatrix();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    emu::Translatef(x, y, z);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    emu::Scalef(x, y, z);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    emu::Rotatef(angle, x, y, z);
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    emu::Ortho(l, r, b, t, n, f);
}

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    emu::Frustum(l, r, b, t, n, f);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    emu::GluPerspective(fovy, aspect, zNear, zFar);
}

// ---- lights and materials ----

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    emu::Lightfv(light, pname, params);
}

void glLightf(GLenum light, GLenum pname, GLfloat param) {
    emu::Lightf(light, pname, param);
}

void glLightModelfv(GLenum pname, const GLfloat* params) {
    emu::LightModelfv(pname, params);
}

void glLightModeli(GLenum pname, GLint param) {
    // The integer is passed as a float because the emulation takes only the float form.
    emu::LightModelf(pname, static_cast<GLfloat>(param));
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    emu::Materialfv(face, pname, params);
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param) {
    emu::Materialf(face, pname, param);
}

void glColorMaterial(GLenum face, GLenum mode) {
    emu::ColorMaterial(face, mode);
}

// ---- fragments and the frame ----

void glAlphaFunc(GLenum func, GLclampf ref) {
    emu::AlphaFunc(func, ref);
}

void glBlendFunc(GLenum src, GLenum dst) {
    emu::BlendFunc(src, dst);
}

void glDepthFunc(GLenum func) {
    emu::DepthFunc(func);
}

void glDepthMask(GLboolean flag) {
    emu::DepthMask(flag);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    emu::ColorMask(r, g, b, a);
}

void glCullFace(GLenum mode) {
    emu::CullFace(mode);
}

void glFrontFace(GLenum mode) {
    emu::FrontFace(mode);
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    emu::ClearColor(r, g, b, a);
}

void glClearDepth(GLclampd depth) {
    emu::ClearDepth(depth);
}

// A clear is queued like drawing, so it can also fill the queue.
void glClear(GLbitfield mask) {
    emu::Clear(mask);
    SubmitWhenFull();
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    emu::Viewport(x, y, width, height);
}

void glPointSize(GLfloat size) {
    emu::PointSize(size);
}

void glHint(GLenum target, GLenum mode) {
    emu::Hint(target, mode);
}

void glShadeModel(GLenum mode) {
    emu::ShadeModel(mode);
}

// The queue is submitted first. Otherwise the flush would reach WebGL without the emulated
// commands still waiting to be sent.
void glFlush() {
    platform::web::SubmitQueued();
    emscripten_glFlush();
}

// Same order as glFlush, so the wait covers the queued drawing.
void glFinish() {
    platform::web::SubmitQueued();
    emscripten_glFinish();
}

void glReadBuffer(GLenum mode) {
    emu::ReadBuffer(mode);
}

// When the emulation rejects the arguments (returns false), nothing is submitted and pixels is
// left unwritten.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid* pixels) {
    if (!emu::ReadPixels(x, y, width, height, format, type)) return;
    // The queued drawing must reach the device before reading, or the pixels would miss it.
    platform::web::SubmitQueued();
    // Row alignment comes from the emulation's pack state, which glPixelStorei sets.
    platform::web::ReadPixels(x, y, width, height, emu::g_glEmulation.packAlignment, pixels);
}

// ---- textures ----

void glPixelStorei(GLenum pname, GLint param) {
    emu::PixelStorei(pname, param);
}

void glGenTextures(GLsizei n, GLuint* names) {
    emu::GenTextures(n, names);
}

void glDeleteTextures(GLsizei n, const GLuint* names) {
    // Deleting textures may queue device work, hence the size check.
    emu::DeleteTextures(n, names);
    SubmitWhenFull();
}

void glBindTexture(GLenum target, GLuint name) {
    emu::BindTexture(target, name);
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    // Uploads can queue large commands, so the limit is checked after each one.
    emu::TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    SubmitWhenFull();
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    emu::TexParameteri(target, pname, param);
    SubmitWhenFull();
}

// The float is truncated to an integer before use: 2.7f becomes 2. The call then goes through
// glTexParameteri, which includes its size check.
void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    glTexParameteri(target, pname, static_cast<GLint>(param));
}

void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    emu::TexEnvf(target, pname, param);
}

void glTexEnvi(GLenum target, GLenum pname, GLint param) {
    // Converted to float because the emulation keeps one texture-environment setter.
    emu::TexEnvf(target, pname, static_cast<GLfloat>(param));
}

GLint gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* data) {
    // The size check runs before the emulation's result is returned.
    const GLint result =
        emu::GluBuild2DMipmaps(target, components, width, height, format, type, data);
    SubmitWhenFull();
    return result;
}

// ---- display lists ----

GLuint glGenLists(GLsizei range) {
    return emu::GenLists(range);
}

void glNewList(GLuint list, GLenum mode) {
    emu::NewList(list, mode);
}

void glEndList() {
    emu::EndList();
}

void glCallList(GLuint list) {
    // Replaying a list can queue many commands at once, so the limits are checked after it.
    emu::CallList(list);
    SubmitWhenFull();
}

void glDeleteLists(GLuint list, GLsizei range) {
    emu::DeleteLists(list, range);
}

GLboolean glIsList(GLuint list) {
    return emu::IsList(list);
}

} // extern "C"

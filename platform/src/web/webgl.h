// The browser's WebGL 1 functions under emscripten's second names (emscripten_gl*): the
// plain gl* names belong to our own OpenGL 1.x (gl_entry_points.cpp), whose batches the
// WebGL device (webgl_device.cpp) draws through these.
#pragma once

#include <GL/gl.h>

#ifndef GL_ARRAY_BUFFER
// Each value is defined here only when GL/gl.h has not already defined it, so the header's own
// definitions stay in force.
#define GL_ARRAY_BUFFER 0x8892
#endif
#ifndef GL_STREAM_DRAW
#define GL_STREAM_DRAW 0x88E0
#endif
#ifndef GL_FRAGMENT_SHADER
#define GL_FRAGMENT_SHADER 0x8B30
#define GL_VERTEX_SHADER 0x8B31
#define GL_COMPILE_STATUS 0x8B81
#define GL_LINK_STATUS 0x8B82
#endif
#ifndef GL_FRAMEBUFFER
#define GL_FRAMEBUFFER 0x8D40
#define GL_RENDERBUFFER 0x8D41
#define GL_COLOR_ATTACHMENT0 0x8CE0
#define GL_FRAMEBUFFER_COMPLETE 0x8CD5
#endif
#ifndef GL_DEPTH_STENCIL
// The combined depth and stencil format of WebGL 1, which PrepareFrame gives the frame's depth
// renderbuffer.
#define GL_DEPTH_STENCIL 0x84F9
#endif
#ifndef GL_DEPTH_STENCIL_ATTACHMENT
#define GL_DEPTH_STENCIL_ATTACHMENT 0x821A
#endif
#ifndef GL_TEXTURE0
#define GL_TEXTURE0 0x84C0
#endif

extern "C" {
// Declared with C linkage so the names match emscripten's unmangled symbols.
void emscripten_glActiveTexture(GLenum texture);
void emscripten_glAttachShader(GLuint program, GLuint shader);
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const char* name);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBindFramebuffer(GLenum target, GLuint framebuffer);
void emscripten_glBindRenderbuffer(GLenum target, GLuint renderbuffer);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glBlendFunc(GLenum sfactor, GLenum dfactor);
// size is in bytes; the device passes the vertex count times the size of one vertex.
void emscripten_glBufferData(GLenum target, long size, const void* data, GLenum usage);
GLenum emscripten_glCheckFramebufferStatus(GLenum target);
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
// WebGL has only the float forms, glClearDepthf and glDepthRangef, not GL 1.x's double ones.
void emscripten_glClearDepthf(GLfloat d);
void emscripten_glClearStencil(GLint s);
void emscripten_glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
void emscripten_glCompileShader(GLuint shader);
GLuint emscripten_glCreateProgram();
GLuint emscripten_glCreateShader(GLenum type);
void emscripten_glCullFace(GLenum mode);
void emscripten_glDeleteTextures(GLsizei n, const GLuint* textures);
void emscripten_glDepthFunc(GLenum func);
void emscripten_glDepthMask(GLboolean flag);
void emscripten_glDepthRangef(GLfloat n, GLfloat f);
void emscripten_glDisable(GLenum cap);
void emscripten_glDisableVertexAttribArray(GLuint index);
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void emscripten_glEnable(GLenum cap);
void emscripten_glEnableVertexAttribArray(GLuint index);
void emscripten_glFinish();
void emscripten_glFlush();
void emscripten_glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum rbtarget,
                                          GLuint renderbuffer);
void emscripten_glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget,
                                       GLuint texture, GLint level);
void emscripten_glFrontFace(GLenum mode);
void emscripten_glGenBuffers(GLsizei n, GLuint* buffers);
void emscripten_glGenFramebuffers(GLsizei n, GLuint* framebuffers);
void emscripten_glGenRenderbuffers(GLsizei n, GLuint* renderbuffers);
void emscripten_glGenTextures(GLsizei n, GLuint* textures);
// Only called while a context is current (see DeviceError).
GLenum emscripten_glGetError();
void emscripten_glGetIntegerv(GLenum pname, GLint* params);
// length may be null; log is filled up to size bytes including its terminating null.
void emscripten_glGetProgramInfoLog(GLuint program, GLsizei size, GLsizei* length, char* log);
void emscripten_glGetProgramiv(GLuint program, GLenum pname, GLint* params);
void emscripten_glGetShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, char* log);
void emscripten_glGetShaderiv(GLuint shader, GLenum pname, GLint* params);
// Returns -1 for a name that is not an active uniform of the linked program.
GLint emscripten_glGetUniformLocation(GLuint program, const char* name);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glPixelStorei(GLenum pname, GLint param);
// Rows written to pixels are padded to the pack alignment set by glPixelStorei.
void emscripten_glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                             void* pixels);
void emscripten_glRenderbufferStorage(GLenum target, GLenum format, GLsizei w, GLsizei h);
void emscripten_glScissor(GLint x, GLint y, GLsizei w, GLsizei h);
// A null length means every string ends at its null character; the strings are compiled as one
// text, in order.
void emscripten_glShaderSource(GLuint shader, GLsizei count, const char* const* string,
                               const GLint* length);
// WebGL 1 requires internalformat to equal format, which is why the device passes the same value
// for both.
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei w, GLsizei h,
                             GLint border, GLenum format, GLenum type, const void* pixels);
void emscripten_glTexParameteri(GLenum target, GLenum pname, GLint param);
void emscripten_glUniform1f(GLint location, GLfloat v0);
void emscripten_glUniform1i(GLint location, GLint v0);
void emscripten_glUniform4fv(GLint location, GLsizei count, const GLfloat* value);
void emscripten_glUniform3fv(GLint location, GLsizei count, const GLfloat* value);
void emscripten_glUniform1fv(GLint location, GLsizei count, const GLfloat* value);
void emscripten_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                   const GLfloat* value);
void emscripten_glUseProgram(GLuint program);
// With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset into that buffer, not an
// address.
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                      GLsizei stride, const void* pointer);
void emscripten_glViewport(GLint x, GLint y, GLsizei w, GLsizei h);
}

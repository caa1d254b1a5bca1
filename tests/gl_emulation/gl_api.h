// The same GL calls made on the web's GL emulation or on the desktop's real GL (Mesa), so
// that a case can run its steps on both and compare what each makes of them.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "gl_emulation/gl_emulation.h"

namespace gl_emulation_test {

namespace emu = platform::gl_emulation;

struct GlApi {
    const char* name;
    void (*begin)(GLenum);
    void (*end)();
    void (*vertex3f)(GLfloat, GLfloat, GLfloat);
    void (*normal3f)(GLfloat, GLfloat, GLfloat);
    void (*texCoord2f)(GLfloat, GLfloat);
    void (*color4f)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*enable)(GLenum);
    void (*disable)(GLenum);
    void (*matrixMode)(GLenum);
    void (*loadIdentity)();
    void (*pushMatrix)();
    void (*popMatrix)();
    void (*translatef)(GLfloat, GLfloat, GLfloat);
    void (*rotatef)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*scalef)(GLfloat, GLfloat, GLfloat);
    void (*ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
    void (*frustum)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
    void (*perspective)(GLdouble, GLdouble, GLdouble, GLdouble);
    void (*lightfv)(GLenum, GLenum, const GLfloat*);
    void (*lightf)(GLenum, GLenum, GLfloat);
    void (*lightModelfv)(GLenum, const GLfloat*);
    void (*materialfv)(GLenum, GLenum, const GLfloat*);
    void (*materialf)(GLenum, GLenum, GLfloat);
    void (*colorMaterial)(GLenum, GLenum);
    void (*frontFace)(GLenum);
    void (*blendFunc)(GLenum, GLenum);
    void (*pixelStorei)(GLenum, GLint);
    void (*genTextures)(GLsizei, GLuint*);
    void (*deleteTextures)(GLsizei, const GLuint*);
    void (*bindTexture)(GLenum, GLuint);
    void (*texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                       const GLvoid*);
    void (*texParameteri)(GLenum, GLenum, GLint);
    GLint (*build2DMipmaps)(GLenum, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
    GLuint (*genLists)(GLsizei);
    void (*newList)(GLuint, GLenum);
    void (*endList)();
    void (*callList)(GLuint);
    void (*getFloatv)(GLenum, GLfloat*);
    GLenum (*getError)();
};

extern const GlApi Emulation; // platform::gl_emulation
extern const GlApi Mesa;      // the desktop's libGL and libGLU: a current context needed

// Steps of a case, made on either GL.
using Steps = void (*)(const GlApi& gl);

// Room in Mesa's feedback buffer for what a case draws (a few primitives).
constexpr size_t FeedbackFloats = 4096;

// Each case starts on GL's initial state.
class FreshEmulation : public testing::Test {
  protected:
    void SetUp() override { emu::Reset(); }
};

// The vertices the emulation has queued since the last call, in the order drawn, and the
// batches they came in.
std::vector<emu::DrawCommand> TakeDraws();
std::vector<emu::BatchVertex> TakeVertices();

} // namespace gl_emulation_test

// The two GLs behind GlApi.
#include "gl_api.h"

#include <GL/glu.h>

#include <variant>

namespace gl_emulation_test {

// Each field binds one GlApi slot to the emulation's function for the same call, with
// emu::GluPerspective and emu::GluBuild2DMipmaps taking GLU's place. Designated initializers must
// follow GlApi's declaration order, so a field added to the struct goes in the same position here
// and in the Mesa table.
const GlApi Emulation = {
    .name = "emulation",
    .begin = emu::Begin,
    .end = emu::End,
    .vertex3f = emu::Vertex3f,
    .normal3f = emu::Normal3f,
    .texCoord2f = emu::TexCoord2f,
    .color4f = emu::Color4f,
    .enable = emu::Enable,
    .disable = emu::Disable,
    .matrixMode = emu::MatrixMode,
    .loadIdentity = emu::LoadIdentity,
    .pushMatrix = emu::PushMatrix,
    .popMatrix = emu::PopMatrix,
    .translatef = emu::Translatef,
    .rotatef = emu::Rotatef,
    .scalef = emu::Scalef,
    .ortho = emu::Ortho,
    .frustum = emu::Frustum,
    .perspective = emu::GluPerspective,
    .lightfv = emu::Lightfv,
    .lightf = emu::Lightf,
    .lightModelfv = emu::LightModelfv,
    .materialfv = emu::Materialfv,
    .materialf = emu::Materialf,
    .colorMaterial = emu::ColorMaterial,
    .frontFace = emu::FrontFace,
    .blendFunc = emu::BlendFunc,
    .pixelStorei = emu::PixelStorei,
    .genTextures = emu::GenTextures,
    .deleteTextures = emu::DeleteTextures,
    .bindTexture = emu::BindTexture,
    .texImage2D = emu::TexImage2D,
    .texParameteri = emu::TexParameteri,
    .build2DMipmaps = emu::GluBuild2DMipmaps,
    .genLists = emu::GenLists,
    .newList = emu::NewList,
    .endList = emu::EndList,
    .callList = emu::CallList,
    .getFloatv = emu::GetFloatv,
    .getError = emu::GetError,
};

// The same slots bound to libGL and libGLU. These only work with a current context, which the
// cases create with a GlTestWindow just before calling through this table.
const GlApi Mesa = {
    .name = "Mesa",
    .begin = glBegin,
    .end = glEnd,
    .vertex3f = glVertex3f,
    .normal3f = glNormal3f,
    .texCoord2f = glTexCoord2f,
    .color4f = glColor4f,
    .enable = glEnable,
    .disable = glDisable,
    .matrixMode = glMatrixMode,
    .loadIdentity = glLoadIdentity,
    .pushMatrix = glPushMatrix,
    .popMatrix = glPopMatrix,
    .translatef = glTranslatef,
    .rotatef = glRotatef,
    .scalef = glScalef,
    .ortho = glOrtho,
    .frustum = glFrustum,
    .perspective = gluPerspective,
    .lightfv = glLightfv,
    .lightf = glLightf,
    .lightModelfv = glLightModelfv,
    .materialfv = glMaterialfv,
    .materialf = glMaterialf,
    .colorMaterial = glColorMaterial,
    .frontFace = glFrontFace,
    .blendFunc = glBlendFunc,
    .pixelStorei = glPixelStorei,
    .genTextures = glGenTextures,
    .deleteTextures = glDeleteTextures,
    .bindTexture = glBindTexture,
    .texImage2D = glTexImage2D,
    .texParameteri = glTexParameteri,
    .build2DMipmaps = gluBuild2DMipmaps,
    .genLists = glGenLists,
    .newList = glNewList,
    .endList = glEndList,
    .callList = glCallList,
    .getFloatv = glGetFloatv,
    .getError = glGetError,
};

// Drains the emulation's queue and keeps only the DrawCommand alternatives, moving them out. Every
// other command, texture images included, is thrown away. A case that needs those must read
// emu::TakeCommands itself. A second call returns nothing until more is drawn.
std::vector<emu::DrawCommand> TakeDraws() {
    std::vector<emu::DrawCommand> draws;
    for (emu::Command& c : emu::TakeCommands())
        if (auto* draw = std::get_if<emu::DrawCommand>(&c)) draws.push_back(std::move(*draw));
    return draws;
}

// Joins the vertices of every drained draw into one list, in draw order. The batch boundaries are
// lost, and the list is empty if nothing was drawn.
std::vector<emu::BatchVertex> TakeVertices() {
    std::vector<emu::BatchVertex> vertices;
    for (const emu::DrawCommand& draw : TakeDraws())
        vertices.insert(vertices.end(), draw.vertices.begin(), draw.vertices.end());
    return vertices;
}

} // namespace gl_emulation_test

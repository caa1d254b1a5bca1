// The compositor draws into the program's own GL context, so it saves and restores every
// piece of state it touches, the way an overlay must.
#include "gl_compositor.h"

#include <GL/gl.h>

#include <vector>

namespace platform {

namespace {

// One child's picture as RGBA, fully transparent outside its window region.
std::vector<uint8_t> ChildPixels(const Window& child) {
    // Each 32-bit pixel is split by shifts into red (bits 16 to 23), green (8 to 15) and blue (0
    // to 7), so 0x00FF8000 becomes 255, 128, 0. Alpha is 255 everywhere when the child has no
    // region, and otherwise 255 only where the region's mask covers the pixel.
    const gdi::Surface& s = *child.surface;
    std::vector<uint8_t> rgba(static_cast<size_t>(s.width) * s.height * 4);
    std::vector<uint8_t> mask;
    if (child.region) mask = gdi::RegionMask(child.region, s.width, s.height);
    for (size_t i = 0, n = static_cast<size_t>(s.width) * s.height; i < n; ++i) {
        const uint32_t p = s.pixels[i];
        rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        // An empty mask means no region was set, so the whole picture stays opaque.
        rgba[i * 4 + 3] = mask.empty() || mask[i] ? 255 : 0;
    }
    return rgba;
}

} // namespace

// Only children that are painted, have a surface and a positive size are drawn. With none, the
// function returns before touching any GL state.
void CompositeChildren(const Window& top) {
    std::vector<HWND> children;
    VisibleChildren(top.handle, children);
    std::vector<const Window*> shown;
    for (HWND h : children) {
        const Window* c = FindWindow(h);
        if (c && c->painted && c->surface && c->width > 0 && c->height > 0) shown.push_back(c);
    }
    if (shown.empty()) return;

    // The matrix mode and texture binding are read first so the program's values can be set back
    // after the pops at the end.
    GLint matrixMode = GL_MODELVIEW;
    GLint boundTexture = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // Each matrix stack is pushed and reset. The projection maps client pixels with y growing
    // downward, so (0, 0) is the top-left corner.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, ClientWidth(top), ClientHeight(top), 0, -1, 1);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glViewport(0, 0, ClientWidth(top), ClientHeight(top));
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    glDisable(GL_TEXTURE_1D);
    // A program's clip planes, logic op or stipple would cut into or recolour the buttons.
    for (int i = 0; i < 6; ++i)
        glDisable(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Texels outside a region have alpha 0 and fail the test against 0.5, while texels inside have
    // 255 and pass. This cuts out the shape without blending.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glEnable(GL_TEXTURE_2D);
    // With GL_REPLACE the texture colour is used as is, so the current colour cannot tint the
    // pictures.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The program's unpack settings could shift or skip rows of the tightly packed RGBA buffer, so
    // all of them are reset.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    // Pixel transfer scales and biases would alter the pictures on their way in.
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE})
        glPixelTransferf(scale, 1.0f);
    for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS})
        glPixelTransferf(bias, 0.0f);
    glColor4f(1, 1, 1, 1);

    // One texture is reused for every child, uploaded again for each, and deleted after the loop.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest filtering maps texels one to one without blur, and clamping stops edge texels from
    // wrapping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (const Window* c : shown) {
        const std::vector<uint8_t> rgba = ChildPixels(*c);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c->width, c->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        int x = 0, y = 0;
        OriginInTopLevel(c, x, y);
        glBegin(GL_QUADS);
        // Texture row 0 is the picture's top row, so t = 0 goes on the quad's top edge at y.
        glTexCoord2f(0, 0);
        glVertex2i(x, y);
        glTexCoord2f(0, 1);
        glVertex2i(x, y + c->height);
        glTexCoord2f(1, 1);
        glVertex2i(x + c->width, y + c->height);
        glTexCoord2f(1, 0);
        glVertex2i(x + c->width, y);
        glEnd();
    }
    glDeleteTextures(1, &texture);

    // The stacks are popped in reverse order of their pushes, then the saved binding and matrix
    // mode are put back.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

} // namespace platform

// The matrix stacks and the calls that change them, glOrtho, glFrustum and gluPerspective
// included, as GL and GLU define them: column-major, each call multiplying on the right.
#include <cmath>
#include <cstring>

#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr float DegreesToRadians = static_cast<float>(Pi / 180.0);

// Returns the stack chosen by glMatrixMode. Any mode other than projection or texture falls to the
// model-view.
std::vector<Mat4>& CurrentStack() {
    switch (g_glEmulation.matrixMode) {
    case GL_PROJECTION:
        return g_glEmulation.projection;
    case GL_TEXTURE:
        return g_glEmulation.texture;
    default:
        return g_glEmulation.modelview;
    }
}

// Only model-view changes invalidate the cached normal matrix, which NormalMatrix rebuilds on its
// next use.
void Changed() {
    if (g_glEmulation.matrixMode == GL_MODELVIEW) g_glEmulation.normalMatrixValid = false;
}

// Post-multiplies as top = top × m, so the transform given last is applied to vertices first.
void MultiplyCurrent(const Mat4& m) {
    Mat4& top = CurrentStack().back();
    top = Multiply(top, m);
    Changed();
}

Mat4 Copied(const GLfloat* m) {
    Mat4 r;
    std::memcpy(r.data(), m, sizeof r);
    return r;
}

// Narrows the GLdouble matrices built by Ortho, Frustum and GluPerspective to the float Mat4.
Mat4 FromDoubles(const double (&m)[16]) {
    Mat4 r;
    for (int i = 0; i < 16; ++i)
        r[i] = static_cast<float>(m[i]);
    return r;
}

} // namespace

// Column-major product a × b. The element at (row, c) is stored at index c*4 + row and sums a's
// row times b's column c.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

// Multiplies the matrix by a column vector. Indices 12–14 carry translation when v[3] is 1.
Vec4 Transform(const Mat4& m, const Vec4& v) {
    Vec4 r{};
    for (int row = 0; row < 4; ++row)
        r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    return r;
}

const Mat4& NormalMatrix() {
    GlEmulationState& g = g_glEmulation;
    // The cached matrix is reused until Changed clears the flag after a model-view edit.
    if (g.normalMatrixValid) return g.normalMatrix;
    const Mat4& m = g.modelview.back();
    // The inverse's transpose is the cofactor matrix over the determinant.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], h = m[2], k = m[6],
                l = m[10];
    const float ca = e * l - f * k, cb = -(d * l - f * h), cc = d * k - e * h;
    const float cd = -(b * l - c * k), ce = a * l - c * h, cf = -(a * k - b * h);
    const float cg = b * f - c * e, ch = -(a * f - c * d), ci = a * e - b * d;
    // The determinant is expanded along the first row of the upper 3×3. A determinant of 0 makes
    // the whole 3×3 zero, so lit normals become zero.
    const float det = a * ca + b * cb + c * cc;
    const float s = det != 0 ? 1.0f / det : 0.0f;
    // Stored column-major with an identity fourth row and column; LightVertex reads only the upper
    // 3×3.
    g.normalMatrix = {ca * s, cb * s, cc * s, 0, cd * s, ce * s, cf * s, 0,
                      cg * s, ch * s, ci * s, 0, 0,      0,      0,      1};
    g.normalMatrixValid = true;
    return g.normalMatrix;
}

void MatrixMode(GLenum mode) {
    GL_EMULATION_RECORD(MatrixMode(mode));
    if (OutsideBeginEndOnly()) return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
        // Any other mode goes to Unsupported, and the current mode is kept.
        Unsupported("glMatrixMode", mode);
        return;
    }
    g_glEmulation.matrixMode = mode;
}

void LoadIdentity() {
    GL_EMULATION_RECORD(LoadIdentity());
    if (OutsideBeginEndOnly()) return;
    CurrentStack().back() = Identity;
    Changed();
}

void LoadMatrixf(const GLfloat* m) {
    const Mat4 copy = Copied(m); // the program's array may be gone when a list runs
    GL_EMULATION_RECORD(LoadMatrixf(copy.data()));
    if (OutsideBeginEndOnly()) return;
    CurrentStack().back() = copy;
    Changed();
}

void MultMatrixf(const GLfloat* m) {
    const Mat4 copy = Copied(m);
    GL_EMULATION_RECORD(MultMatrixf(copy.data()));
    if (OutsideBeginEndOnly()) return;
    MultiplyCurrent(copy);
}

void PushMatrix() {
    GL_EMULATION_RECORD(PushMatrix());
    if (OutsideBeginEndOnly()) return;
    std::vector<Mat4>& s = CurrentStack();
    // A full stack sets GL_STACK_OVERFLOW; otherwise the new top starts as a copy of the old one.
    if (s.size() >= MatrixStackDepth) {
        SetError(GL_STACK_OVERFLOW);
        return;
    }
    s.push_back(s.back());
}

void PopMatrix() {
    GL_EMULATION_RECORD(PopMatrix());
    if (OutsideBeginEndOnly()) return;
    std::vector<Mat4>& s = CurrentStack();
    // The base matrix can't be popped.
    if (s.size() <= 1) {
        SetError(GL_STACK_UNDERFLOW);
        return;
    }
    s.pop_back();
    // Popping reveals an older matrix, so the normal matrix cache must be dropped as well.
    Changed();
}

void Translatef(GLfloat x, GLfloat y, GLfloat z) {
    GL_EMULATION_RECORD(Translatef(x, y, z));
    if (OutsideBeginEndOnly()) return;
    Mat4 t = Identity;
    t[12] = x;
    t[13] = y;
    t[14] = z;
    MultiplyCurrent(t);
}

void Scalef(GLfloat x, GLfloat y, GLfloat z) {
    GL_EMULATION_RECORD(Scalef(x, y, z));
    if (OutsideBeginEndOnly()) return;
    Mat4 s = Identity;
    s[0] = x;
    s[5] = y;
    s[10] = z;
    MultiplyCurrent(s);
}

void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    GL_EMULATION_RECORD(Rotatef(angle, x, y, z));
    if (OutsideBeginEndOnly()) return;
    const float length = std::sqrt(x * x + y * y + z * z);
    // The axis is normalised first, and a zero axis makes the call do nothing.
    if (length == 0) return;
    x /= length;
    y /= length;
    z /= length;
    const float c = std::cos(angle * DegreesToRadians), s = std::sin(angle * DegreesToRadians);
    const float t = 1 - c;
    // Rotation about the unit axis, written column by column. For example, 90 degrees about z
    // gives c = 0 and s = 1, and the first column (0, 1, 0) maps x onto y.
    MultiplyCurrent({x * x * t + c, y * x * t + z * s, x * z * t - y * s, 0, //
                     x * y * t - z * s, y * y * t + c, y * z * t + x * s, 0, //
                     x * z * t + y * s, y * z * t - x * s, z * z * t + c, 0, //
                     0, 0, 0, 1});
}

void Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    GL_EMULATION_RECORD(Ortho(l, r, b, t, n, f));
    if (OutsideBeginEndOnly()) return;
    // A degenerate range sets GL_INVALID_VALUE and leaves the matrix unchanged.
    if (l == r || b == t || n == f) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    // For example, glOrtho(0, 640, 0, 480, -1, 1) gives an x scale of 2/640 and an x offset of -1,
    // mapping 0..640 to -1..1.
    MultiplyCurrent(FromDoubles({2 / (r - l), 0, 0, 0,  //
                                 0, 2 / (t - b), 0, 0,  //
                                 0, 0, -2 / (f - n), 0, //
                                 -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1}));
}

void Frustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    GL_EMULATION_RECORD(Frustum(l, r, b, t, n, f));
    if (OutsideBeginEndOnly()) return;
    // Both planes must lie in front of the eye.
    if (n <= 0 || f <= 0 || l == r || b == t || n == f) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    MultiplyCurrent(FromDoubles({2 * n / (r - l), 0, 0, 0,                                     //
                                 0, 2 * n / (t - b), 0, 0,                                     //
                                 (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1, //
                                 0, 0, -2 * f * n / (f - n), 0}));
}

void GluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    // Half the vertical field of view, in radians.
    const double radians = fovy / 2 * Pi / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // GLU leaves the matrix alone where the perspective has no meaning.
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    // For example, fovy = 90 gives radians = π/4 and a cotangent of 1, so y is unscaled and x is
    // divided by aspect.
    const double cotangent = std::cos(radians) / sine;
    const Mat4 m = FromDoubles({cotangent / aspect, 0, 0, 0,        //
                                0, cotangent, 0, 0,                 //
                                0, 0, -(zFar + zNear) / deltaZ, -1, //
                                0, 0, -2 * zNear * zFar / deltaZ, 0});
    // Going through MultMatrixf gives the recording and the glBegin check of a glMultMatrixf call.
    MultMatrixf(m.data());
}

} // namespace platform::gl_emulation

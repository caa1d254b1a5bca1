// Immediate mode: each vertex taken to eye coordinates and lit as it is given, each
// primitive assembled into triangles, lines or points, and gathered into one batch for
// as long as the drawing state stays the same.
#include <algorithm>
#include <cstring>

#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

namespace {

// What WebGL, under this GL, cannot sample: a texture whose sides are not powers of two,
// unless it is clamped to its edges and has no mipmaps (GL 1.1 itself takes powers of two
// only).
void CheckSampleable(const TextureObject& t) {
    const TextureImage& base = *t.levels[0];
    const auto power = [](int v) { return (v & (v - 1)) == 0; };
    const TextureParameters& p = t.parameters;
    if (!(power(base.width) && power(base.height)) &&
        (p.wrapS != GL_CLAMP_TO_EDGE || p.wrapT != GL_CLAMP_TO_EDGE ||
         (p.minFilter != GL_NEAREST && p.minFilter != GL_LINEAR)))
        Unsupported("a texture whose sides are not powers of two, repeated or mipmapped,",
                    static_cast<unsigned>(base.width));
}

// The state a primitive of this kind is drawn with. What does not matter to it keeps its
// initial value, so that it never needs a batch of its own.
DrawState CurrentDrawState(GLenum mode) {
    const GlEmulationState& g = g_glEmulation;
    DrawState s;
    s.raster = g.raster;
    s.projection = g.projection.back();
    if (mode == GL_POINTS) s.pointSize = g.pointSize;
    if (const TextureObject* t = SampledTexture()) {
        CheckSampleable(*t);
        s.textured = true;
        s.texture = g.boundTexture;
        s.textureFormat = t->levels[0]->format;
        s.texEnvMode = g.texEnvMode;
    }
    s.twoSided = g.lighting && g.twoSide;
    if (g.alphaTest) {
        s.alphaFunc = g.alphaFunc;
        s.alphaRef = g.alphaRef;
    }
    return s;
}

// The kind of primitive the device draws for each of GL's.
GLenum BatchMode(GLenum primitive) {
    switch (primitive) {
    case GL_POINTS:
        return GL_POINTS;
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        return GL_LINES;
    default:
        return GL_TRIANGLES;
    }
}

// GL's primitive as separate triangles, lines or points, each triangle wound as GL winds
// it (which culling and two-sided lighting see). An incomplete last primitive is dropped.
void Assemble(GLenum primitive, const std::vector<BatchVertex>& p, std::vector<BatchVertex>& out) {
    const size_t n = p.size();
    const auto emit = [&](size_t i) { out.push_back(p[i]); };
    switch (primitive) {
    case GL_POINTS:
        out.insert(out.end(), p.begin(), p.end());
        break;
    case GL_LINES:
        for (size_t i = 0; i + 1 < n; i += 2) {
            emit(i);
            emit(i + 1);
        }
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (size_t i = 0; i + 1 < n; ++i) {
            emit(i);
            emit(i + 1);
        }
        if (primitive == GL_LINE_LOOP && n > 1) {
            emit(n - 1);
            emit(0);
        }
        break;
    case GL_TRIANGLES:
        for (size_t i = 0; i + 2 < n; i += 3)
            for (size_t k = 0; k < 3; ++k)
                emit(i + k);
        break;
    case GL_TRIANGLE_STRIP:
        for (size_t i = 0; i + 2 < n; ++i) {
            // Every other triangle is taken in reverse to keep the strip's winding.
            const bool odd = i % 2 == 1;
            emit(odd ? i + 1 : i);
            emit(odd ? i : i + 1);
            emit(i + 2);
        }
        break;
    case GL_QUADS:
        for (size_t i = 0; i + 3 < n; i += 4)
            for (size_t k : {0, 1, 2, 0, 2, 3})
                emit(i + k);
        break;
    case GL_QUAD_STRIP:
        // Quad i has the corners 2i, 2i + 1, 2i + 3, 2i + 2, in that order around it.
        for (size_t i = 0; i + 3 < n; i += 2)
            for (size_t k : {0, 1, 3, 0, 3, 2})
                emit(i + k);
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        for (size_t i = 1; i + 1 < n; ++i) {
            emit(0);
            emit(i);
            emit(i + 1);
        }
        break;
    default:
        break;
    }
}

void EmitPrimitive() {
    GlEmulationState& g = g_glEmulation;
    const GLenum mode = BatchMode(g.primitive);
    DrawState state = CurrentDrawState(mode);
    DrawCommand& batch = g.batch;
    if (!batch.vertices.empty() && (batch.mode != mode || !(batch.state == state))) CloseBatch();
    if (batch.vertices.empty()) {
        batch.mode = mode;
        batch.state = std::move(state);
        batch.projective = false;
    }
    const size_t before = batch.vertices.size();
    Assemble(g.primitive, g.pending, batch.vertices);
    for (size_t i = before; i < batch.vertices.size(); ++i)
        if (batch.vertices[i].tex[3] != 1.0f) batch.projective = true;
    g.queuedVertices += batch.vertices.size() - before;
}

} // namespace

void CloseBatch() {
    GlEmulationState& g = g_glEmulation;
    if (g.batch.vertices.empty()) return;
    g.commands.emplace_back(std::move(g.batch));
    g.batch = DrawCommand{};
}

void Queue(Command command) {
    CloseBatch();
    g_glEmulation.commands.push_back(std::move(command));
}

std::vector<Command> TakeCommands() {
    GlEmulationState& g = g_glEmulation;
    CloseBatch();
    g.queuedVertices = 0;
    return std::exchange(g.commands, {});
}

size_t QueuedVertices() {
    return g_glEmulation.queuedVertices;
}

void Begin(GLenum mode) {
    GL_EMULATION_RECORD(Begin(mode));
    GlEmulationState& g = g_glEmulation;
    if (g.inBegin) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    if (mode > GL_POLYGON) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    g.inBegin = true;
    g.primitive = mode;
    g.pending.clear();
}

void End() {
    GL_EMULATION_RECORD(End());
    GlEmulationState& g = g_glEmulation;
    if (!g.inBegin) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    g.inBegin = false;
    EmitPrimitive();
    g.pending.clear();
}

void Vertex3f(GLfloat x, GLfloat y, GLfloat z) {
    GL_EMULATION_RECORD(Vertex3f(x, y, z));
    GlEmulationState& g = g_glEmulation;
    // GL leaves a vertex outside glBegin and glEnd undefined: it draws nothing here.
    if (!g.inBegin) return;
    BatchVertex v;
    v.eye = Transform(g.modelview.back(), {x, y, z, 1});
    LightVertex(v.eye, v);
    v.tex = g.texture.size() == 1 && g.texture.back() == Identity
                ? g.texCoord
                : Transform(g.texture.back(), g.texCoord);
    g.pending.push_back(v);
}

void Normal3f(GLfloat x, GLfloat y, GLfloat z) {
    GL_EMULATION_RECORD(Normal3f(x, y, z));
    g_glEmulation.normal = {x, y, z};
}

void TexCoord2f(GLfloat s, GLfloat t) {
    GL_EMULATION_RECORD(TexCoord2f(s, t));
    g_glEmulation.texCoord = {s, t, 0, 1};
}

void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    GL_EMULATION_RECORD(Color4f(r, g, b, a));
    g_glEmulation.color = {r, g, b, a};
    TrackColor();
}

} // namespace platform::gl_emulation

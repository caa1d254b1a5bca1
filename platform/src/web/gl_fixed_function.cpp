// OpenGL 1.x for the web: the fixed-function calls the library and the demo make, over
// WebGL 1, computed by the GL 1.x equations. Vertices are taken to eye space on the CPU as
// they are given (so matrix changes between primitives need no draw), gathered into one
// batch while the drawing state stays the same, and lit per vertex in a shader from the
// light and material state. A call outside this subset is reported on the console and
// stops a debug build: nothing silently draws something else.
#include <GL/gl.h>
#include <GL/glu.h>
#include <emscripten.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "webgl.h"

namespace platform::web {

namespace {

using Mat4 = std::array<float, 16>; // column-major, as GL keeps matrices
using Vec4 = std::array<float, 4>;

// Column-major identity. It is also the matrix each stack starts with and what glLoadIdentity
// writes.
constexpr Mat4 Identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Must equal MAX_LIGHTS in the vertex shader. SetUniforms packs up to this many lights into arrays
// the shader declares with that size, and every light enum check is bounded by GL_LIGHT0 +
// MaxLights.
constexpr int MaxLights = 8;
// glPushMatrix refuses a push once a stack holds this many matrices, the bottom one included, and
// sets GL_STACK_OVERFLOW.
constexpr int MatrixStackDepth = 32;
constexpr float DegreesToRadians = 3.14159265358979323846f / 180.0f;

// One light's GL state as last given. SetUniforms copies the enabled lights into the shader's
// arrays at each flush.
struct Light {
    Vec4 ambient{0, 0, 0, 1};
    Vec4 diffuse{0, 0, 0, 1};  // light 0 starts white (set in ResetState)
    Vec4 specular{0, 0, 0, 1}; // likewise
    Vec4 position{0, 0, 1, 0}; // eye coordinates, transformed when given
    std::array<float, 3> spotDirection{0, 0, -1};
    // A cutoff of exactly 180 means no spot: the shader skips the cone test only for that value.
    float spotExponent = 0, spotCutoff = 180;
    // Constant, linear and quadratic factors in that order, read as the shader's u_attenuation x,
    // y and z. They apply only to positional lights (w not 0).
    float attenuation[3] = {1, 0, 0};
    bool enabled = false;
};

// One face's material. State keeps a front and a back copy, and both go to the shader as rows of
// u_material.
struct Material {
    Vec4 ambient{0.2f, 0.2f, 0.2f, 1};
    Vec4 diffuse{0.8f, 0.8f, 0.8f, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 emission{0, 0, 0, 1};
    float shininess = 0;
};

// The batch's vertex layout. Emit copies it as raw floats and Flush points WebGL's attributes at
// its field offsets, so it must stay plain floats in this order.
struct Vertex {
    // Position after the model-view matrix, w kept; the shader applies only the projection.
    float eye[4];
    float normal[3]; // eye space, normalised when GL_NORMALIZE asks
    float color[4];
    // s, t, r, q after the texture matrix when texturing is on. A q other than 1 makes the whole
    // batch projective.
    float tex[4];
};
// 15 floats: 4 + 3 + 4 + 4.
constexpr int VertexFloats = sizeof(Vertex) / sizeof(float);

// This GL's record of one texture name; the pixels live only in the WebGL texture.
struct Texture {
    // WebGL texture name, made on the first glBindTexture of the GL name.
    GLuint webgl = 0;
    // Decides TEX_ALPHA in CurrentProgram: GL_RGBA, GL_ALPHA and GL_LUMINANCE_ALPHA count as
    // having alpha.
    GLenum format = GL_RGBA; // the base format level 0 was given
    int width = 0, height = 0;
    // Example: a 4 x 2 texture with all its mipmaps has levels 0b111. A level 0 upload clears the
    // mask, then sets bit 0.
    unsigned levels = 0; // bit n: level n was given
    // What WebGL 1 needs to know whether it can sample a texture of any size.
    GLint wrapS = GL_REPEAT, wrapT = GL_REPEAT, minFilter = GL_NEAREST_MIPMAP_LINEAR;
};

// Everything this GL holds. Written only by the gl* entry points below; ResetState puts
// it back to GL's initial values when a context is made.
struct State {
    // Matrices: stacks by mode, top at back().
    GLenum matrixMode = GL_MODELVIEW;
    // Each stack starts with one identity matrix and glPopMatrix never drops below it, so back()
    // always exists.
    std::vector<Mat4> modelview{Identity}, projection{Identity}, texture{Identity};
    // A cache. NormalMatrix recomputes it when normalMatrixValid is false, and MatrixChanging sets
    // that on any model-view change.
    Mat4 normalMatrix = Identity; // inverse transpose of the model-view's upper 3 x 3
    bool normalMatrixValid = true;

    // Current vertex attributes.
    Vec4 color{1, 1, 1, 1};
    // Kept as glNormal3f gave it, in object space. glVertex3f takes it to eye space with the
    // normal matrix.
    float normal[3] = {0, 0, 1};
    // s, t, r, q; glTexCoord2f sets r = 0 and q = 1.
    Vec4 texCoord{0, 0, 0, 1};

    // Capabilities we evaluate ourselves (the rest go to WebGL as they are).
    bool lighting = false, colorMaterial = false, texture2d = false, normalize = false,
         rescaleNormal = false, alphaTest = false;
    // Indexed by the light enum minus GL_LIGHT0.
    Light lights[MaxLights];
    // GL_FRONT_AND_BACK calls change both. The back copy is used only when lighting is two-sided.
    Material front, back;
    // Which face and which material colour TrackColor overwrites with the current colour.
    GLenum colorMaterialFace = GL_FRONT_AND_BACK, colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    Vec4 lightModelAmbient{0.2f, 0.2f, 0.2f, 1};
    bool twoSide = false, localViewer = false;
    GLenum texEnvMode = GL_MODULATE;
    Vec4 texEnvColor{0, 0, 0, 0};
    // GL_ALWAYS, like any function AlphaFuncIndex does not list, selects the shader variant that
    // has no alpha test.
    GLenum alphaFunc = GL_ALWAYS;
    float alphaRef = 0;
    float pointSize = 1;
    // Kept here and not passed on: Unpack strips row padding itself, and WebGL always gets an
    // alignment of 1.
    GLint unpackAlignment = 4;
    // The first error since glGetError last read it; SetError never overwrites it.
    GLenum error = GL_NO_ERROR;
    // These mirror state sent to WebGL, kept for the queries and for PresentFrame to put back.
    Vec4 clearColor{0, 0, 0, 0};
    GLint viewport[4] = {0, 0, 0, 0};
    GLenum depthFunc = GL_LESS;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO;
    bool depthMask = true;
    GLboolean colorMask[4] = {1, 1, 1, 1};
    // After its copy, PresentFrame re-enables each entry that is true. glIsEnabled also reads it.
    std::map<GLenum, bool> webglCaps; // capabilities WebGL evaluates, as last set

    // Textures by GL name; the name bound to GL_TEXTURE_2D.
    std::map<GLuint, Texture> textures;
    // The next name glGenTextures tries; it steps past names already in textures.
    GLuint nextTexture = 1;
    // 0 means none. BoundTexture then finds no texture, and vertices are drawn untextured.
    GLuint boundTexture = 0;

    // Immediate mode: the primitive being given, its vertices so far.
    bool inBegin = false;
    // Meaningful only while inBegin. EmitPrimitive turns pending into batch primitives according
    // to it.
    GLenum primitive = GL_TRIANGLES;
    // Already in eye space, with the attributes current at each glVertex. Nothing reaches the
    // batch until glEnd.
    std::vector<Vertex> pending;

    // The batch: vertices ready for WebGL as triangles, lines or points.
    GLenum batchMode = GL_TRIANGLES;
    // Flat floats, VertexFloats per vertex, all drawn in batchMode; Flush draws and empties it.
    // Anything the batch is drawn with must change only after a Flush, which is why the setters
    // call Flush first.
    std::vector<float> batch;
    bool batchProjective = false; // some vertex's q is not 1: texture lookups divide by it

    // Display lists: recorded calls by list name.
    std::map<GLuint, std::vector<std::function<void()>>> lists;
    // Names go out in increasing ranges and are not handed out again, even across ResetState.
    GLuint nextList = 1;
    // The list being compiled, or 0 when none. Recorded records only while it is non-zero.
    GLuint compiling = 0;
    GLenum listMode = GL_COMPILE;
    // Calls for the list being compiled; glEndList moves them into lists.
    std::vector<std::function<void()>> recording;
    int replayDepth = 0; // lists being run while another is compiled are not recorded again
};

// The one GL state every entry point reads and writes.
State g;

// WebGL objects of the current context.
// One shader program per combination of the fixed-function choices that change the
// per-fragment work (a software renderer pays for every branch on every fragment).
struct Program {
    // WebGL program name; 0 until CurrentProgram first links this variant.
    GLuint id = 0;
    // Locations by uniform name, filled as Uniform asks for them, -1 included for names the link
    // left out.
    std::map<std::string, GLint> uniforms;
};

struct Device {
    // Set by EnsureDevice. ResetGl clears it, so the next use makes the objects again in the new
    // context.
    bool ready = false;
    // Keyed by the bits CurrentProgram builds from the state.
    std::map<unsigned, Program> programs; // by Variant()
    // Set by Flush before SetUniforms, which reads it through Uniform.
    Program* program = nullptr;           // the one drawing now
    // The single vertex buffer every batch is streamed into.
    GLuint buffer = 0;
    // Offscreen framebuffer, its colour texture and its depth-stencil renderbuffer. PrepareFrame
    // makes them and PresentFrame copies the texture to the canvas.
    GLuint frame = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;
    GLuint blitProgram = 0, blitBuffer = 0;
};
// WebGL objects of the current context, apart from the texture objects kept in g.textures.
Device d;

// ---- failures ------------------------------------------------------------------------------

void SetError(GLenum e) {
    // Only the first error is kept until glGetError reads and clears it, as in GL.
    if (g.error == GL_NO_ERROR) g.error = e;
}

// A call or argument this GL does not implement: said once per kind on the console, fatal
// in a debug build, GL_INVALID_ENUM otherwise.
void Unsupported(const char* what, unsigned value = 0) {
    // Messages already printed. The text includes the value, so each distinct call and value is
    // printed once.
    static std::set<std::string> told;
    char text[160];
    std::snprintf(text, sizeof text, "%s 0x%X is not supported by the web's OpenGL", what, value);
    // Standard error is the browser console's error stream (and Node's).
    if (told.insert(text).second) std::fprintf(stderr, "%s\n", text);
#ifndef NDEBUG
    // A debug build ends here. Only a build with NDEBUG goes on to record the error.
    std::abort();
#endif
    SetError(GL_INVALID_ENUM);
}

// ---- matrices ------------------------------------------------------------------------------

Mat4 Multiply(const Mat4& a, const Mat4& b) {
    // r = a × b in column-major order: element (row, c) is a's row dotted with b's column c.
    // MultiplyCurrent puts the new matrix on the right, so it acts on vertices before the matrices
    // already there, as glMultMatrix does in GL.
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

// m × v for a column vector, where m[row + 4 * col] is element (row, col).
Vec4 Transform(const Mat4& m, const Vec4& v) {
    Vec4 r{};
    for (int row = 0; row < 4; ++row)
        r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    return r;
}

// The stack glMatrixMode chose. glMatrixMode stores only these three modes, so the default stands
// for GL_MODELVIEW.
std::vector<Mat4>& Stack() {
    switch (g.matrixMode) {
    case GL_PROJECTION:
        return g.projection;
    case GL_TEXTURE:
        return g.texture;
    default:
        return g.modelview;
    }
}

// Declared ahead because a projection change must draw the batch before the projection changes.
void Flush();

// A change to the current matrix; the projection is a shader input, so what was drawn
// under the old one goes first.
void MatrixChanging() {
    // The texture matrix needs no flush: like the model-view, it is applied in glVertex3f as each
    // vertex arrives.
    if (g.matrixMode == GL_PROJECTION) Flush();
    // Vertices already given stay in eye space, so only the cached normal matrix goes stale.
    if (g.matrixMode == GL_MODELVIEW) g.normalMatrixValid = false;
}

// Post-multiplies the top of the current stack; see Multiply for the order.
void MultiplyCurrent(const Mat4& m) {
    MatrixChanging();
    Mat4& top = Stack().back();
    top = Multiply(top, m);
}

// Example: a uniform scale by 2 gives diagonal cofactors of 4, a determinant of 8 and a result of
// 0.5 times the identity. Normals then shrink to half length unless GL_NORMALIZE or
// GL_RESCALE_NORMAL is on.
const Mat4& NormalMatrix() {
    if (g.normalMatrixValid) return g.normalMatrix;
    const Mat4& m = g.modelview.back();
    // Inverse transpose of the upper 3 x 3 by cofactors.
    const float a = m[0], b = m[4], c = m[8], dd = m[1], e = m[5], f = m[9], gg = m[2], h = m[6],
                i = m[10];
    const float A = e * i - f * h, B = -(dd * i - f * gg), C = dd * h - e * gg;
    const float D = -(b * i - c * h), E = a * i - c * gg, F = -(a * h - b * gg);
    const float G = b * f - c * e, H = -(a * f - c * dd), I = a * e - b * dd;
    const float det = a * A + b * B + c * C;
    // A singular matrix gives an all-zero normal matrix. Every normal then becomes zero, and only
    // the ambient and emissive terms remain in the lighting.
    const float k = det != 0 ? 1.0f / det : 0.0f;
    // The inverse's transpose is the cofactor matrix over the determinant.
    g.normalMatrix = {A * k, B * k, C * k, 0, D * k, E * k, F * k, 0,
                      G * k, H * k, I * k, 0, 0,     0,     0,     1};
    g.normalMatrixValid = true;
    return g.normalMatrix;
}

// ---- display lists -------------------------------------------------------------------------

// True when the call was only recorded (GL_COMPILE); the caller then returns.
bool Recorded(std::function<void()> call) {
    // During glCallList replayDepth is above 0, so replayed calls run and are not recorded.
    if (g.compiling == 0 || g.replayDepth > 0) return false;
    // Recorded in both modes; the return value decides whether the caller also runs the call now.
    g.recording.push_back(std::move(call));
    return g.listMode == GL_COMPILE;
}

// Wraps each recordable entry point. The lambda copies the arguments by value and calls the same
// entry point again at replay, when Recorded returns false and the call runs. A pointer argument
// must point into something the lambda copies, as glLoadMatrixf and glLightfv arrange. Because the
// whole call is replayed, a glVertex3f in a list uses the model-view matrix in force at replay,
// not at compile time.
#define RECORD_CALL(...)                                                                           \
    do {                                                                                           \
        if (platform::web::Recorded([=] { __VA_ARGS__; })) return;                                 \
    } while (0)

// ---- shaders -------------------------------------------------------------------------------

constexpr const char* VertexShader = R"(
precision highp float;
#define MAX_LIGHTS 8
attribute vec4 a_eye;
attribute vec3 a_normal;
attribute vec4 a_color;
attribute vec4 a_tex;
uniform mat4 u_projection;
uniform float u_pointSize;
varying vec4 v_front;
#if TWO_SIDE
varying vec4 v_back;
#endif
varying vec4 v_tex;
#if LIGHTING
uniform bool u_localViewer;
uniform int u_lightCount;
uniform vec4 u_lightAmbient[MAX_LIGHTS];
uniform vec4 u_lightDiffuse[MAX_LIGHTS];
uniform vec4 u_lightSpecular[MAX_LIGHTS];
uniform vec4 u_lightPosition[MAX_LIGHTS];
uniform vec3 u_spotDirection[MAX_LIGHTS];
uniform vec4 u_spot[MAX_LIGHTS]; // exponent, cos(cutoff), cutoff, unused
uniform vec3 u_attenuation[MAX_LIGHTS];
uniform vec4 u_modelAmbient;
// Material rows: ambient, diffuse, specular, emission; front, then back.
uniform vec4 u_material[8];
uniform float u_shininess[2];
// Which material colours the vertex colour stands for: ambient, diffuse, specular, emission.
uniform vec4 u_colorMaterial;

vec4 pick(vec4 material, float tracked) {
    return tracked > 0.5 ? a_color : material;
}

// The GL 1.x lighting equation for one side.
vec4 lit(vec3 n, int side) {
    vec4 ma = side == 0 ? u_material[0] : u_material[4];
    vec4 md = side == 0 ? u_material[1] : u_material[5];
    vec4 ms = side == 0 ? u_material[2] : u_material[6];
    vec4 me = side == 0 ? u_material[3] : u_material[7];
    ma = pick(ma, u_colorMaterial.x);
    md = pick(md, u_colorMaterial.y);
    ms = pick(ms, u_colorMaterial.z);
    me = pick(me, u_colorMaterial.w);
    float shininess = side == 0 ? u_shininess[0] : u_shininess[1];
    vec3 c = me.rgb + ma.rgb * u_modelAmbient.rgb;
    vec3 v = a_eye.xyz / a_eye.w;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= u_lightCount) break;
        vec4 p = u_lightPosition[i];
        vec3 vp;
        float att = 1.0;
        if (p.w != 0.0) {
            vp = p.xyz / p.w - v;
            float dist = length(vp);
            att = 1.0 / (u_attenuation[i].x + u_attenuation[i].y * dist +
                         u_attenuation[i].z * dist * dist);
            vp = normalize(vp);
        } else {
            vp = normalize(p.xyz);
        }
        float spot = 1.0;
        if (u_spot[i].z != 180.0) {
            float s = dot(-vp, normalize(u_spotDirection[i]));
            spot = s >= u_spot[i].y ? pow(max(s, 0.0), u_spot[i].x) : 0.0;
        }
        float ndotl = dot(n, vp);
        vec3 term = ma.rgb * u_lightAmbient[i].rgb + max(ndotl, 0.0) * md.rgb * u_lightDiffuse[i].rgb;
        if (ndotl > 0.0) {
            vec3 eyeDir = u_localViewer ? normalize(-v) : vec3(0.0, 0.0, 1.0);
            float ndoth = max(dot(n, normalize(vp + eyeDir)), 0.0);
            float f = shininess == 0.0 ? 1.0 : pow(ndoth, shininess);
            term += f * ms.rgb * u_lightSpecular[i].rgb;
        }
        c += att * spot * term;
    }
    return clamp(vec4(c, md.a), 0.0, 1.0);
}
#endif

void main() {
    gl_Position = u_projection * a_eye;
    gl_PointSize = u_pointSize;
    v_tex = a_tex;
#if LIGHTING
    v_front = lit(a_normal, 0);
#if TWO_SIDE
    v_back = lit(-a_normal, 1);
#endif
#else
    v_front = clamp(a_color, 0.0, 1.0);
#endif
}
)";

// TEX_ENV: 0 modulate, 1 replace, 2 decal. ALPHA_FUNC: 0 always, 1 never, 2 less,
// 3 lequal, 4 equal, 5 gequal, 6 greater, 7 notequal.
constexpr const char* FragmentShader = R"(
precision highp float;
uniform sampler2D u_sampler;
uniform float u_alphaRef;
varying vec4 v_front;
#if TWO_SIDE
varying vec4 v_back;
#endif
varying vec4 v_tex;

void main() {
#if TWO_SIDE
    vec4 c = gl_FrontFacing ? v_front : v_back;
#else
    vec4 c = v_front;
#endif
#if TEXTURE
#if PROJECTIVE
    vec4 t = texture2D(u_sampler, v_tex.xy / v_tex.w);
#else
    vec4 t = texture2D(u_sampler, v_tex.xy);
#endif
#if TEX_ENV == 0
    c = c * t;
#elif TEX_ENV == 1 && TEX_ALPHA
    c = t;
#elif TEX_ENV == 1
    c = vec4(t.rgb, c.a);
#elif TEX_ALPHA
    c = vec4(mix(c.rgb, t.rgb, t.a), c.a);
#else
    c = vec4(t.rgb, c.a);
#endif
#endif
#if ALPHA_FUNC == 1
    discard;
#elif ALPHA_FUNC == 2
    if (!(c.a < u_alphaRef)) discard;
#elif ALPHA_FUNC == 3
    if (!(c.a <= u_alphaRef)) discard;
#elif ALPHA_FUNC == 4
    if (!(c.a == u_alphaRef)) discard;
#elif ALPHA_FUNC == 5
    if (!(c.a >= u_alphaRef)) discard;
#elif ALPHA_FUNC == 6
    if (!(c.a > u_alphaRef)) discard;
#elif ALPHA_FUNC == 7
    if (!(c.a != u_alphaRef)) discard;
#endif
    gl_FragColor = c;
}
)";

// Covers the whole screen from four corners, turning clip space's -1 to 1 into texture coordinates
// 0 to 1.
constexpr const char* BlitVertexShader = R"(
attribute vec2 a_corner;
varying vec2 v_uv;
void main() {
    v_uv = a_corner * 0.5 + 0.5;
    gl_Position = vec4(a_corner, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so the canvas shows the frame opaque whatever alpha was drawn.
constexpr const char* BlitFragmentShader = R"(
precision mediump float;
uniform sampler2D u_frame;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(texture2D(u_frame, v_uv).rgb, 1.0);
}
)";

// Locations fixed at link time by glBindAttribLocation, so Flush sets the pointers without
// querying them.
enum Attribute : GLuint { AttrEye, AttrNormal, AttrColor, AttrTex };

// The defines go in front of the source as a separate part, so every #if in the shader sees them.
// A failed compile is logged on the console and the shader is still returned.
GLuint CompileShader(GLenum type, const char* source, const std::string& defines = "") {
    const GLuint s = emscripten_glCreateShader(type);
    const char* parts[] = {defines.c_str(), source};
    emscripten_glShaderSource(s, 2, parts, nullptr);
    emscripten_glCompileShader(s);
    GLint ok = 0;
    emscripten_glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        emscripten_glGetShaderInfoLog(s, sizeof log, nullptr, log);
        EM_ASM({ console.error("shader: " + UTF8ToString($0)); }, log);
    }
    return s;
}

GLuint LinkProgram(const char* vs, const char* fs,
                   std::initializer_list<std::pair<GLuint, const char*>> attributes,
                   const std::string& defines = "") {
    const GLuint p = emscripten_glCreateProgram();
    emscripten_glAttachShader(p, CompileShader(GL_VERTEX_SHADER, vs, defines));
    emscripten_glAttachShader(p, CompileShader(GL_FRAGMENT_SHADER, fs, defines));
    // Bindings take effect only if made before the link.
    for (const auto& [index, name] : attributes)
        emscripten_glBindAttribLocation(p, index, name);
    emscripten_glLinkProgram(p);
    GLint ok = 0;
    emscripten_glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        emscripten_glGetProgramInfoLog(p, sizeof log, nullptr, log);
        EM_ASM({ console.error("program: " + UTF8ToString($0)); }, log);
    }
    return p;
}

// Looks the name up in d.program, so d.program must be set first. Each name is asked of WebGL once
// per program.
GLint Uniform(const char* name) {
    auto& known = d.program->uniforms;
    auto it = known.find(name);
    if (it != known.end()) return it->second;
    const GLint at = emscripten_glGetUniformLocation(d.program->id, name);
    known.emplace(name, at);
    return at;
}

// Made on first need rather than when the context is made, and made again after ResetGl.
void EnsureDevice() {
    if (d.ready) return;
    emscripten_glGenBuffers(1, &d.buffer);
    d.blitProgram = LinkProgram(BlitVertexShader, BlitFragmentShader, {{0, "a_corner"}});
    emscripten_glGenBuffers(1, &d.blitBuffer);
    // Two triangles, as a strip, covering clip space; PresentFrame draws them.
    constexpr float Corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, d.blitBuffer);
    emscripten_glBufferData(GL_ARRAY_BUFFER, sizeof Corners, Corners, GL_STREAM_DRAW);
    d.ready = true;
}

// ---- drawing -------------------------------------------------------------------------------

int AlphaFuncIndex(GLenum f) {
    // Gives the ALPHA_FUNC numbers the fragment shader tests. GL_ALWAYS and anything unlisted give
    // 0, which means no test.
    switch (f) {
    case GL_NEVER:
        return 1;
    case GL_LESS:
        return 2;
    case GL_LEQUAL:
        return 3;
    case GL_EQUAL:
        return 4;
    case GL_GEQUAL:
        return 5;
    case GL_GREATER:
        return 6;
    case GL_NOTEQUAL:
        return 7;
    default:
        return 0;
    }
}

// GL 1.x samples a texture only once it is complete: level 0 given, and every level down
// to 1 x 1 when the minifying filter uses mipmaps. Otherwise texturing is as if off.
bool Complete(const Texture& t) {
    // Level 0 missing, or a side of zero: not complete.
    if (!(t.levels & 1u) || t.width <= 0 || t.height <= 0) return false;
    if (t.minFilter == GL_NEAREST || t.minFilter == GL_LINEAR) return true;
    // Counts the levels down to 1 x 1. Example: 4 x 2 gives sizes 4, 2, 1, so 3 levels and a mask
    // of 0b111; 5 x 3 gives 5, 2, 1, also 3 levels.
    int levels = 1;
    for (int size = std::max(t.width, t.height); size > 1; size /= 2)
        ++levels;
    // 32 or more levels take every bit, so the shift never reaches the word's width.
    const unsigned all = levels >= 32 ? ~0u : (1u << levels) - 1;
    return (t.levels & all) == all;
}

// The texture drawn with: texturing on, and the bound name holds a complete texture.
const Texture* BoundTexture() {
    // With texturing off nothing is sampled, whatever is bound.
    if (!g.texture2d) return nullptr;
    const auto it = g.textures.find(g.boundTexture);
    return it != g.textures.end() && Complete(it->second) ? &it->second : nullptr;
}

// The program for the state in force: its choices as bits, and as the shaders' #defines.
Program& CurrentProgram() {
    const Texture* tex = BoundTexture();
    // Only these base formats carry alpha. It decides whether replace takes the texture's alpha
    // and which decal formula the shader uses.
    const bool texAlpha = tex && (tex->format == GL_RGBA || tex->format == GL_ALPHA ||
                                  tex->format == GL_LUMINANCE_ALPHA);
    // Any other mode stored is GL_DECAL, the only third mode glTexEnvf accepts.
    const int texEnv = g.texEnvMode == GL_MODULATE ? 0 : g.texEnvMode == GL_REPLACE ? 1 : 2;
    const int alphaFunc = g.alphaTest ? AlphaFuncIndex(g.alphaFunc) : 0;
    // Without lighting the two-side setting does not count, so it does not split variants.
    const bool twoSide = g.lighting && g.twoSide;
    // Bits: 0 lighting, 1 two-sided, 2 texture, 3 texture alpha, 4–5 env mode, 6–8 alpha function,
    // 9 projective. Example: lighting, an RGBA texture under modulate and GL_GREATER give 1 + 4 +
    // 8 + (6 << 6) = 397.
    const unsigned key = (g.lighting ? 1u : 0u) | (twoSide ? 2u : 0u) | (tex ? 4u : 0u) |
                         (texAlpha ? 8u : 0u) | static_cast<unsigned>(texEnv) << 4 |
                         static_cast<unsigned>(alphaFunc) << 6 | (g.batchProjective ? 1u << 9 : 0u);
    // operator[] makes an empty entry the first time a key is used; the block below links it.
    Program& p = d.programs[key];
    if (!p.id) {
        const std::string defines =
            "#define LIGHTING " + std::to_string(g.lighting ? 1 : 0) + "\n#define TWO_SIDE " +
            std::to_string(twoSide ? 1 : 0) + "\n#define TEXTURE " + std::to_string(tex ? 1 : 0) +
            "\n#define TEX_ALPHA " + std::to_string(texAlpha ? 1 : 0) + "\n#define TEX_ENV " +
            std::to_string(texEnv) + "\n#define ALPHA_FUNC " + std::to_string(alphaFunc) +
            "\n#define PROJECTIVE " + std::to_string(g.batchProjective ? 1 : 0) + "\n";
        p.id = LinkProgram(VertexShader, FragmentShader,
                           {{AttrEye, "a_eye"},
                            {AttrNormal, "a_normal"},
                            {AttrColor, "a_color"},
                            {AttrTex, "a_tex"}},
                           defines);
    }
    return p;
}

void SetUniforms() {
    // The projection in force at flush time applies to the whole batch, which is why projection
    // changes flush first.
    emscripten_glUniformMatrix4fv(Uniform("u_projection"), 1, GL_FALSE, g.projection.back().data());
    emscripten_glUniform1f(Uniform("u_pointSize"), g.pointSize);
    if (g.lighting) {
        float ambient[MaxLights * 4], diffuse[MaxLights * 4], specular[MaxLights * 4],
            position[MaxLights * 4], spotDir[MaxLights * 3], spot[MaxLights * 4],
            attenuation[MaxLights * 3];
        int n = 0;
        // Enabled lights are packed densely in light order, so GL_LIGHT3 on its own becomes
        // element 0 with u_lightCount 1.
        for (const Light& l : g.lights) {
            if (!l.enabled) continue;
            std::memcpy(ambient + n * 4, l.ambient.data(), 16);
            std::memcpy(diffuse + n * 4, l.diffuse.data(), 16);
            std::memcpy(specular + n * 4, l.specular.data(), 16);
            std::memcpy(position + n * 4, l.position.data(), 16);
            std::memcpy(spotDir + n * 3, l.spotDirection.data(), 12);
            spot[n * 4] = l.spotExponent;
            // The shader compares the cosine of the angle from the spot direction with this.
            // Example: a cutoff of 45 degrees sends about 0.707. For 180 the shader skips the cone
            // test altogether.
            spot[n * 4 + 1] = std::cos(l.spotCutoff * DegreesToRadians);
            spot[n * 4 + 2] = l.spotCutoff;
            spot[n * 4 + 3] = 0;
            std::memcpy(attenuation + n * 3, l.attenuation, 12);
            ++n;
        }
        emscripten_glUniform1i(Uniform("u_lightCount"), n);
        // With no light enabled only the count is sent, and the shader's loop lights nothing.
        if (n > 0) {
            emscripten_glUniform4fv(Uniform("u_lightAmbient"), n, ambient);
            emscripten_glUniform4fv(Uniform("u_lightDiffuse"), n, diffuse);
            emscripten_glUniform4fv(Uniform("u_lightSpecular"), n, specular);
            emscripten_glUniform4fv(Uniform("u_lightPosition"), n, position);
            emscripten_glUniform3fv(Uniform("u_spotDirection"), n, spotDir);
            emscripten_glUniform4fv(Uniform("u_spot"), n, spot);
            emscripten_glUniform3fv(Uniform("u_attenuation"), n, attenuation);
        }
        emscripten_glUniform4fv(Uniform("u_modelAmbient"), 1, g.lightModelAmbient.data());
        // Eight rows of four floats: ambient, diffuse, specular and emission for the front face,
        // then the same for the back, matching the shader's rows 0–3 and 4–7.
        float material[32];
        const Material* sides[2] = {&g.front, &g.back};
        for (int s = 0; s < 2; ++s) {
            std::memcpy(material + s * 16, sides[s]->ambient.data(), 16);
            std::memcpy(material + s * 16 + 4, sides[s]->diffuse.data(), 16);
            std::memcpy(material + s * 16 + 8, sides[s]->specular.data(), 16);
            std::memcpy(material + s * 16 + 12, sides[s]->emission.data(), 16);
        }
        emscripten_glUniform4fv(Uniform("u_material"), 8, material);
        const float shininess[2] = {g.front.shininess, g.back.shininess};
        emscripten_glUniform1fv(Uniform("u_shininess"), 2, shininess);
        float tracked[4] = {0, 0, 0, 0};
        // The shader uses each vertex's colour for the flagged material colours. TrackColor also
        // writes that colour into the stored material.
        if (g.colorMaterial) {
            switch (g.colorMaterialMode) {
            case GL_AMBIENT:
                tracked[0] = 1;
                break;
            case GL_DIFFUSE:
                tracked[1] = 1;
                break;
            case GL_SPECULAR:
                tracked[2] = 1;
                break;
            case GL_EMISSION:
                tracked[3] = 1;
                break;
            // Also any other value glColorMaterial stored.
            default: // GL_AMBIENT_AND_DIFFUSE
                tracked[0] = tracked[1] = 1;
                break;
            }
        }
        // One face only: the other side's material is set from the uniform (the current
        // state, which colour material updates too when it covers that face).
        emscripten_glUniform4fv(Uniform("u_colorMaterial"), 1, tracked);
        emscripten_glUniform1i(Uniform("u_localViewer"), g.localViewer);
    }
    if (const Texture* tex = BoundTexture()) {
        // WebGL 1 samples a texture whose sides are not powers of two as black unless it
        // is clamped to its edges and has no mipmaps.
        const auto power = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
        // WebGL 1 samples a texture whose size is not a power of two only when it is clamped to
        // edge on both axes and has a filter without mipmaps. Anything else is reported, e.g. 100
        // x 64 with GL_REPEAT.
        if (!(power(tex->width) && power(tex->height)) &&
            (tex->wrapS != GL_CLAMP_TO_EDGE || tex->wrapT != GL_CLAMP_TO_EDGE ||
             (tex->minFilter != GL_NEAREST && tex->minFilter != GL_LINEAR)))
            Unsupported("a texture whose sides are not powers of two, repeated or mipmapped,",
                        static_cast<unsigned>(tex->width));
        // Bound again at each flush because PrepareFrame and PresentFrame bind other textures on
        // unit 0.
        emscripten_glActiveTexture(GL_TEXTURE0);
        emscripten_glBindTexture(GL_TEXTURE_2D, tex->webgl);
        emscripten_glUniform1i(Uniform("u_sampler"), 0);
    }
    if (g.alphaTest)
        emscripten_glUniform1f(Uniform("u_alphaRef"), std::clamp(g.alphaRef, 0.0f, 1.0f));
}

// Draws the batch under the state in force now, then empties it. Every setter that changes what is
// read here (the program choice, the uniforms, WebGL state) calls this first. An empty batch
// returns before any device setup.
void Flush() {
    if (g.batch.empty()) return;
    EnsureDevice();
    d.program = &CurrentProgram();
    emscripten_glUseProgram(d.program->id);
    SetUniforms();
    // The whole batch is uploaded afresh on every flush; the buffer keeps nothing between draws.
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, d.buffer);
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<long>(g.batch.size() * sizeof(float)),
                            g.batch.data(), GL_STREAM_DRAW);
    constexpr GLsizei Stride = sizeof(Vertex);
    const struct {
        GLuint index;
        GLint size;
        size_t offset;
    } layout[] = {{AttrEye, 4, offsetof(Vertex, eye)},
                  {AttrNormal, 3, offsetof(Vertex, normal)},
                  {AttrColor, 4, offsetof(Vertex, color)},
                  {AttrTex, 4, offsetof(Vertex, tex)}};
    // Set on every flush because PresentFrame points attribute 0 at its own buffer and turns the
    // others off.
    for (const auto& a : layout) {
        emscripten_glEnableVertexAttribArray(a.index);
        emscripten_glVertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, Stride,
                                         reinterpret_cast<const void*>(a.offset));
    }
    // Floats divided by VertexFloats: 90 floats are 6 vertices, two triangles.
    emscripten_glDrawArrays(g.batchMode, 0, static_cast<GLsizei>(g.batch.size() / VertexFloats));
    g.batch.clear();
    // Cleared so the next batch picks its program from its own vertices.
    g.batchProjective = false;
}

void Emit(const Vertex& v) {
    // One vertex with q ≠ 1 makes the whole batch use the dividing shader; dividing by q = 1
    // leaves the other coordinates as they were.
    if (v.tex[3] != 1.0f) g.batchProjective = true;
    // Vertex holds only floats, so its bytes are VertexFloats floats in field order.
    const float* f = reinterpret_cast<const float*>(&v);
    g.batch.insert(g.batch.end(), f, f + VertexFloats);
}

// The primitive just ended, as WebGL primitives in the batch.
void EmitPrimitive() {
    const std::vector<Vertex>& p = g.pending;
    const size_t n = p.size();
    // Every primitive that is not points or lines becomes triangles.
    GLenum mode = GL_TRIANGLES;
    switch (g.primitive) {
    case GL_POINTS:
        mode = GL_POINTS;
        break;
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        mode = GL_LINES;
        break;
    default:
        break;
    }
    // A batch holds a single WebGL mode, so a change of kind draws what is already there.
    if (mode != g.batchMode) {
        Flush();
        g.batchMode = mode;
    }
    switch (g.primitive) {
    case GL_POINTS:
        for (const Vertex& v : p)
            Emit(v);
        break;
    case GL_LINES:
        // An odd last vertex is dropped, as in GL.
        for (size_t i = 0; i + 1 < n; i += 2) {
            Emit(p[i]);
            Emit(p[i + 1]);
        }
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        // n vertices give n − 1 segments, each inner vertex sent twice.
        for (size_t i = 0; i + 1 < n; ++i) {
            Emit(p[i]);
            Emit(p[i + 1]);
        }
        // A closing segment is added only with three or more vertices; two make a single segment,
        // not the same one twice.
        if (g.primitive == GL_LINE_LOOP && n > 2) {
            Emit(p[n - 1]);
            Emit(p[0]);
        }
        break;
    case GL_TRIANGLES:
        // Vertices past the last multiple of three are dropped.
        for (size_t i = 0; i + 2 < n; i += 3)
            for (size_t k = 0; k < 3; ++k)
                Emit(p[i + k]);
        break;
    case GL_TRIANGLE_STRIP:
        for (size_t i = 0; i + 2 < n; ++i) {
            // Every other triangle is taken in reverse to keep the strip's winding.
            const bool odd = i % 2 == 1;
            // Example with five vertices: triangles 0 1 2, then 2 1 3, then 2 3 4.
            Emit(p[i + (odd ? 1 : 0)]);
            Emit(p[i + (odd ? 0 : 1)]);
            Emit(p[i + 2]);
        }
        break;
    case GL_QUADS:
        // Split along the 0–2 diagonal into 0 1 2 and 0 2 3. Vertices past a multiple of four are
        // dropped.
        for (size_t i = 0; i + 3 < n; i += 4) {
            Emit(p[i]);
            Emit(p[i + 1]);
            Emit(p[i + 2]);
            Emit(p[i]);
            Emit(p[i + 2]);
            Emit(p[i + 3]);
        }
        break;
    case GL_QUAD_STRIP:
        // Each new pair adds a quad: with 0 1 2 3 the triangles are 0 1 3 and 0 3 2.
        for (size_t i = 0; i + 3 < n; i += 2) {
            Emit(p[i]);
            Emit(p[i + 1]);
            Emit(p[i + 3]);
            Emit(p[i]);
            Emit(p[i + 3]);
            Emit(p[i + 2]);
        }
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        // Fans out from vertex 0: four vertices give 0 1 2 and 0 2 3. A polygon is split the same
        // way.
        for (size_t i = 1; i + 1 < n; ++i) {
            Emit(p[0]);
            Emit(p[i]);
            Emit(p[i + 1]);
        }
        break;
    // Every mode glBegin accepts is listed above.
    default:
        break;
    }
}

// Colour material: while enabled, the current colour is the tracked material colour.
void TrackColor() {
    // Material state follows the colour only while colour material is on. glColor4f calls this on
    // every colour change, and SetCapability and glColorMaterial call it when the choice changes,
    // so the material holds the last tracked colour.
    if (!g.colorMaterial) return;
    const auto apply = [](Material& m) {
        switch (g.colorMaterialMode) {
        case GL_AMBIENT:
            m.ambient = g.color;
            break;
        case GL_DIFFUSE:
            m.diffuse = g.color;
            break;
        case GL_SPECULAR:
            m.specular = g.color;
            break;
        case GL_EMISSION:
            m.emission = g.color;
            break;
        default:
            m.ambient = m.diffuse = g.color;
            break;
        }
    };
    // GL_FRONT_AND_BACK reaches both lines.
    if (g.colorMaterialFace != GL_BACK) apply(g.front);
    if (g.colorMaterialFace != GL_FRONT) apply(g.back);
}

void SetCapability(GLenum cap, bool on) {
    // WebGL's own capabilities, passed on as they are.
    switch (cap) {
    case GL_BLEND:
    case GL_DEPTH_TEST:
    case GL_CULL_FACE:
    case GL_SCISSOR_TEST:
    case GL_STENCIL_TEST:
    case GL_DITHER:
    case GL_POLYGON_OFFSET_FILL:
        // WebGL applies these at draw time, so the batch is drawn under the old setting first.
        Flush();
        on ? emscripten_glEnable(cap) : emscripten_glDisable(cap);
        g.webglCaps[cap] = on;
        return;
    // Without evaluators or smoothing, these change nothing that is drawn.
    case GL_AUTO_NORMAL:
    case GL_LINE_SMOOTH:
    case GL_POINT_SMOOTH:
    case GL_POLYGON_SMOOTH:
        return;
    default:
        break;
    }
    // The rest live in g and reach the draw through the program choice or the uniforms.
    bool* flag = nullptr;
    switch (cap) {
    case GL_LIGHTING:
        flag = &g.lighting;
        break;
    case GL_COLOR_MATERIAL:
        flag = &g.colorMaterial;
        break;
    case GL_TEXTURE_2D:
        flag = &g.texture2d;
        break;
    case GL_NORMALIZE:
        flag = &g.normalize;
        break;
    case GL_RESCALE_NORMAL:
        flag = &g.rescaleNormal;
        break;
    case GL_ALPHA_TEST:
        flag = &g.alphaTest;
        break;
    default:
        if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + MaxLights) {
            flag = &g.lights[cap - GL_LIGHT0].enabled;
            break;
        }
        Unsupported(on ? "glEnable" : "glDisable", cap);
        return;
    }
    // Setting a flag to the value it already has keeps the batch, since nothing drawn changes.
    if (*flag == on) return;
    Flush();
    *flag = on;
    // Turning colour material on copies the current colour into the material at once, as GL does.
    if (cap == GL_COLOR_MATERIAL) TrackColor();
}

void ResetState() {
    // State{} would restart list names at 1. Keeping the counter means names handed out earlier
    // are not handed out again.
    const GLuint keepList = g.nextList;
    g = State{};
    g.nextList = keepList;
    g.lights[0].diffuse = {1, 1, 1, 1};
    g.lights[0].specular = {1, 1, 1, 1};
}

// Rows of pixels as GL reads them from client memory (rows padded to the unpack
// alignment), tightly packed with `components` bytes each, as WebGL takes them.
std::vector<uint8_t> Unpack(const void* pixels, int width, int height, int components,
                            GLenum format) {
    // Bytes per pixel in the client data. An unknown format returns an empty vector, which the
    // callers take as unsupported.
    int inComponents = 0;
    switch (format) {
    case GL_RGB:
    case GL_BGR_EXT:
        inComponents = 3;
        break;
    case GL_RGBA:
    case GL_BGRA_EXT:
        inComponents = 4;
        break;
    case GL_LUMINANCE:
    case GL_ALPHA:
        inComponents = 1;
        break;
    case GL_LUMINANCE_ALPHA:
        inComponents = 2;
        break;
    default:
        return {};
    }
    const size_t rowBytes = static_cast<size_t>(width) * inComponents;
    const size_t align = static_cast<size_t>(g.unpackAlignment);
    // Rows start at multiples of the alignment. Example: width 3 in GL_RGB with alignment 4 has 9
    // bytes of pixels per row, with rows 12 bytes apart.
    const size_t stride = (rowBytes + align - 1) / align * align;
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * components);
    const auto* in = static_cast<const uint8_t*>(pixels);
    const bool bgr = format == GL_BGR_EXT || format == GL_BGRA_EXT;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* s = in + y * stride + static_cast<size_t>(x) * inComponents;
            // Each pixel is widened to RGBA, missing alpha as 255, and then narrowed to the
            // texture's components.
            uint8_t rgba[4] = {0, 0, 0, 255};
            if (inComponents >= 3) {
                // The BGR orders swap red and blue.
                rgba[0] = s[bgr ? 2 : 0];
                rgba[1] = s[1];
                rgba[2] = s[bgr ? 0 : 2];
                if (inComponents == 4) rgba[3] = s[3];
            } else if (format == GL_ALPHA) {
                rgba[3] = s[0];
            } else {
                // Luminance fills red, green and blue.
                rgba[0] = rgba[1] = rgba[2] = s[0];
                if (inComponents == 2) rgba[3] = s[1];
            }
            uint8_t* o = out.data() + (static_cast<size_t>(y) * width + x) * components;
            if (components >= 3) {
                std::memcpy(o, rgba, 3);
                if (components == 4) o[3] = rgba[3];
            } else if (components == 2) {
                o[0] = rgba[0];
                o[1] = rgba[3];
            } else {
                // A one-component texture takes alpha from GL_ALPHA data, and red otherwise (the
                // luminance or the first colour).
                o[0] = format == GL_ALPHA ? rgba[3] : rgba[0];
            }
        }
    return out;
}

// The WebGL format (and its component count) a GL 1.x internal format stands for.
bool BaseFormat(GLint internal, GLenum& format, int& components) {
    switch (internal) {
    // GL 1.x takes the component counts 1 to 4 as internal formats. Sized formats map to their
    // base formats, the only ones WebGL 1 takes.
    case 1:
    case GL_LUMINANCE:
    case GL_LUMINANCE8:
        format = GL_LUMINANCE;
        components = 1;
        return true;
    case 2:
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE8_ALPHA8:
        format = GL_LUMINANCE_ALPHA;
        components = 2;
        return true;
    case GL_ALPHA:
    case GL_ALPHA8:
        format = GL_ALPHA;
        components = 1;
        return true;
    case 3:
    case GL_RGB:
    case GL_RGB8:
        format = GL_RGB;
        components = 3;
        return true;
    case 4:
    case GL_RGBA:
    case GL_RGBA8:
        format = GL_RGBA;
        components = 4;
        return true;
    // Any other internal format is reported by the callers.
    default:
        return false;
    }
}

} // namespace

// Makes or resizes the offscreen frame and leaves it bound, so drawing goes there until
// PresentFrame copies it to the canvas. A call with the same size as before changes nothing.
void PrepareFrame(int width, int height) {
    EnsureDevice();
    if (d.frame && d.frameWidth == width && d.frameHeight == height) return;
    // The objects are made once; a size change only reallocates their storage.
    if (!d.frame) {
        emscripten_glGenFramebuffers(1, &d.frame);
        emscripten_glGenTextures(1, &d.frameColor);
        emscripten_glGenRenderbuffers(1, &d.frameDepth);
    }
    d.frameWidth = width;
    d.frameHeight = height;
    emscripten_glBindTexture(GL_TEXTURE_2D, d.frameColor);
    // A null pointer allocates the storage without contents.
    emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            nullptr);
    // Nearest filtering with edge clamping is what WebGL 1 needs for a frame whose size is not a
    // power of two, and the copy is texel for texel.
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    emscripten_glBindRenderbuffer(GL_RENDERBUFFER, d.frameDepth);
    // One renderbuffer carries both depth and stencil and is attached at the combined point.
    emscripten_glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_STENCIL, width, height);
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, d.frame);
    emscripten_glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                      d.frameColor, 0);
    emscripten_glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT,
                                         GL_RENDERBUFFER, d.frameDepth);
    if (emscripten_glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        EM_ASM({ console.error("the offscreen frame could not be made"); });
    // The frame texture was bound to GL_TEXTURE_2D above, so the program's own binding is put
    // back.
    const auto bound = g.textures.find(g.boundTexture);
    emscripten_glBindTexture(GL_TEXTURE_2D, bound != g.textures.end() ? bound->second.webgl : 0);
}

// Draws the pending batch, copies the frame to the canvas, then restores the framebuffer,
// viewport, capabilities, colour mask and texture binding. The program, buffer and attribute
// pointers are left changed, since the next Flush sets all of them.
void PresentFrame() {
    Flush();
    if (!d.frame) return;
    // The copy needs none of the program's state; what it changes is put back after.
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, 0);
    emscripten_glViewport(0, 0, d.frameWidth, d.frameHeight);
    emscripten_glDisable(GL_BLEND);
    emscripten_glDisable(GL_DEPTH_TEST);
    emscripten_glDisable(GL_CULL_FACE);
    emscripten_glDisable(GL_SCISSOR_TEST);
    emscripten_glDisable(GL_STENCIL_TEST);
    emscripten_glColorMask(1, 1, 1, 1);
    emscripten_glUseProgram(d.blitProgram);
    emscripten_glActiveTexture(GL_TEXTURE0);
    emscripten_glBindTexture(GL_TEXTURE_2D, d.frameColor);
    emscripten_glUniform1i(emscripten_glGetUniformLocation(d.blitProgram, "u_frame"), 0);
    // The copy uses only attribute 0; attributes 1 to 3 are turned off, and Flush turns them on
    // again.
    for (GLuint a = AttrNormal; a <= AttrTex; ++a)
        emscripten_glDisableVertexAttribArray(a);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, d.blitBuffer);
    emscripten_glEnableVertexAttribArray(0);
    emscripten_glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    emscripten_glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, d.frame);
    emscripten_glViewport(g.viewport[0], g.viewport[1], g.viewport[2], g.viewport[3]);
    // The copy turned these capabilities off, so only those last set on need turning back on.
    for (const auto& [cap, on] : g.webglCaps)
        if (on) emscripten_glEnable(cap);
    emscripten_glColorMask(g.colorMask[0], g.colorMask[1], g.colorMask[2], g.colorMask[3]);
    const auto bound = g.textures.find(g.boundTexture);
    emscripten_glBindTexture(GL_TEXTURE_2D, bound != g.textures.end() ? bound->second.webgl : 0);
}

// For a new context, where the old context's object names mean nothing: Device starts empty and is
// remade on first use, and the GL state returns to its initial values.
void ResetGl() {
    d = Device{};
    ResetState();
}

} // namespace platform::web

// ---- the GL 1.x and GLU entry points ---------------------------------------------------------

using platform::web::g;
namespace w = platform::web;

extern "C" {

// This GL's own error comes first and is cleared. Only when there is none is WebGL asked, and only
// if a context is current.
GLenum glGetError() {
    const GLenum e = g.error;
    g.error = GL_NO_ERROR;
    if (e != GL_NO_ERROR || emscripten_webgl_get_current_context() == 0) return e;
    return emscripten_glGetError();
}

void glBegin(GLenum mode) {
    // glBegin and glEnd are recorded like any call, so a list can hold a whole primitive or part
    // of one.
    RECORD_CALL(glBegin(mode));
    // A nested glBegin is GL_INVALID_OPERATION. Modes run from GL_POINTS at 0 up to GL_POLYGON, so
    // any larger value is GL_INVALID_ENUM.
    if (g.inBegin || mode > GL_POLYGON) {
        w::SetError(g.inBegin ? GL_INVALID_OPERATION : GL_INVALID_ENUM);
        return;
    }
    g.inBegin = true;
    g.primitive = mode;
    g.pending.clear();
}

void glEnd() {
    RECORD_CALL(glEnd());
    if (!g.inBegin) {
        w::SetError(GL_INVALID_OPERATION);
        return;
    }
    g.inBegin = false;
    // The vertices go into the batch now but are drawn only at the next Flush.
    w::EmitPrimitive();
    g.pending.clear();
}

// Takes each vertex to eye space with the model-view matrix on top now, so later matrix changes do
// not move it. Its normal, colour and texture coordinates are the current ones.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    RECORD_CALL(glVertex3f(x, y, z));
    w::Vertex v;
    const w::Vec4 eye = w::Transform(g.modelview.back(), {x, y, z, 1});
    std::memcpy(v.eye, eye.data(), sizeof v.eye);
    // Only the lighting shader reads normals. Without lighting they are zeroed and the normal
    // matrix is never computed.
    if (g.lighting) {
        const w::Mat4& n = w::NormalMatrix();
        // The upper 3 x 3 of the normal matrix times the current normal.
        float nx = n[0] * g.normal[0] + n[4] * g.normal[1] + n[8] * g.normal[2];
        float ny = n[1] * g.normal[0] + n[5] * g.normal[1] + n[9] * g.normal[2];
        float nz = n[2] * g.normal[0] + n[6] * g.normal[1] + n[10] * g.normal[2];
        // GL rescales or normalises only when asked to; given normals are used as they are.
        if (g.normalize || g.rescaleNormal) {
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (len > 0) {
                nx /= len;
                ny /= len;
                nz /= len;
            }
        }
        v.normal[0] = nx;
        v.normal[1] = ny;
        v.normal[2] = nz;
    } else {
        std::memset(v.normal, 0, sizeof v.normal);
    }
    std::memcpy(v.color, g.color.data(), sizeof v.color);
    // With texturing off the coordinates are stored untransformed, since the shader never samples
    // them.
    if (g.texture2d) {
        // Skips the multiply when the texture stack holds only the identity; otherwise s, t, r and
        // q all go through the texture matrix.
        const w::Vec4 t = g.texture.size() == 1 && g.texture.back() == w::Identity
                              ? g.texCoord
                              : w::Transform(g.texture.back(), g.texCoord);
        std::memcpy(v.tex, t.data(), sizeof v.tex);
    } else {
        std::memcpy(v.tex, g.texCoord.data(), sizeof v.tex);
    }
    // Outside glBegin and glEnd the vertex is computed and then dropped.
    if (g.inBegin) g.pending.push_back(v);
}

void glVertex2i(GLint x, GLint y) {
    // The integers become floats, with z = 0.
    glVertex3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), 0);
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    RECORD_CALL(glNormal3f(x, y, z));
    // Stored in object space; glVertex3f transforms it per vertex.
    g.normal[0] = x;
    g.normal[1] = y;
    g.normal[2] = z;
}

void glTexCoord2f(GLfloat s, GLfloat t) {
    RECORD_CALL(glTexCoord2f(s, t));
    // r = 0 and q = 1, so these coordinates make a batch projective only if the texture matrix
    // changes q.
    g.texCoord = {s, t, 0, 1};
}

void glColor4f(GLfloat r, GLfloat gr, GLfloat b, GLfloat a) {
    RECORD_CALL(glColor4f(r, gr, b, a));
    g.color = {r, gr, b, a};
    // With colour material on, the material uniforms change, so the batch drawn so far goes first.
    if (g.colorMaterial) {
        w::Flush();
        w::TrackColor();
    }
}

void glColor3f(GLfloat r, GLfloat gr, GLfloat b) {
    // Alpha is 1.
    glColor4f(r, gr, b, 1);
}

void glEnable(GLenum cap) {
    RECORD_CALL(glEnable(cap));
    w::SetCapability(cap, true);
}

void glDisable(GLenum cap) {
    RECORD_CALL(glDisable(cap));
    w::SetCapability(cap, false);
}

// Answers from this GL's own flags first, then from what WebGL was last told. A WebGL capability
// never set reads as false, except GL_DITHER, which GL starts enabled.
GLboolean glIsEnabled(GLenum cap) {
    switch (cap) {
    case GL_LIGHTING:
        return g.lighting;
    case GL_COLOR_MATERIAL:
        return g.colorMaterial;
    case GL_TEXTURE_2D:
        return g.texture2d;
    case GL_NORMALIZE:
        return g.normalize;
    case GL_ALPHA_TEST:
        return g.alphaTest;
    default:
        if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + w::MaxLights)
            return g.lights[cap - GL_LIGHT0].enabled;
        const auto it = g.webglCaps.find(cap);
        if (it != g.webglCaps.end()) return it->second;
        return cap == GL_DITHER;
    }
}

// ---- matrices ----

void glMatrixMode(GLenum mode) {
    RECORD_CALL(glMatrixMode(mode));
    // Only these three stacks exist here; any other mode is reported and the current one kept.
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
        w::Unsupported("glMatrixMode", mode);
        return;
    }
    // No flush is needed: nothing drawn depends on which stack is current.
    g.matrixMode = mode;
}

void glLoadIdentity() {
    RECORD_CALL(glLoadIdentity());
    w::MatrixChanging();
    w::Stack().back() = w::Identity;
}

void glLoadMatrixf(const GLfloat* m) {
    w::Mat4 copy;
    // Copied before recording, so the list keeps the sixteen values rather than the caller's
    // pointer.
    std::memcpy(copy.data(), m, sizeof copy);
    RECORD_CALL(glLoadMatrixf(copy.data()));
    w::MatrixChanging();
    w::Stack().back() = copy;
}

void glMultMatrixf(const GLfloat* m) {
    w::Mat4 copy;
    std::memcpy(copy.data(), m, sizeof copy);
    RECORD_CALL(glMultMatrixf(copy.data()));
    w::MultiplyCurrent(copy);
}

void glPushMatrix() {
    RECORD_CALL(glPushMatrix());
    auto& s = w::Stack();
    // A full stack sets GL_STACK_OVERFLOW and is left as it was.
    if (s.size() >= w::MatrixStackDepth) {
        w::SetError(GL_STACK_OVERFLOW);
        return;
    }
    // A push copies the top, so the current matrix stays the same and nothing needs flushing.
    s.push_back(s.back());
}

void glPopMatrix() {
    RECORD_CALL(glPopMatrix());
    auto& s = w::Stack();
    // The bottom matrix is never popped; GL_STACK_UNDERFLOW is set instead.
    if (s.size() <= 1) {
        w::SetError(GL_STACK_UNDERFLOW);
        return;
    }
    // A pop changes the current matrix, so it gets the same flush and invalidation as any other
    // change.
    w::MatrixChanging();
    s.pop_back();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    RECORD_CALL(glTranslatef(x, y, z));
    w::Mat4 t = w::Identity;
    // Column-major: the translation fills the fourth column.
    t[12] = x;
    t[13] = y;
    t[14] = z;
    w::MultiplyCurrent(t);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    RECORD_CALL(glScalef(x, y, z));
    w::Mat4 s = w::Identity;
    s[0] = x;
    s[5] = y;
    s[10] = z;
    w::MultiplyCurrent(s);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    RECORD_CALL(glRotatef(angle, x, y, z));
    // The axis is normalised, and a zero axis makes the call do nothing.
    const float len = std::sqrt(x * x + y * y + z * z);
    if (len == 0) return;
    x /= len;
    y /= len;
    z /= len;
    const float c = std::cos(angle * w::DegreesToRadians),
                s = std::sin(angle * w::DegreesToRadians);
    const float t = 1 - c;
    // Column-major rotation by angle about (x, y, z). Example: 90 degrees about z gives c = 0 and
    // s = 1, with a first column of (0, 1, 0, 0), taking x to y.
    const w::Mat4 r{x * x * t + c,
                    y * x * t + z * s,
                    x * z * t - y * s,
                    0,
                    x * y * t - z * s,
                    y * y * t + c,
                    y * z * t + x * s,
                    0,
                    x * z * t + y * s,
                    y * z * t - x * s,
                    z * z * t + c,
                    0,
                    0,
                    0,
                    0,
                    1};
    w::MultiplyCurrent(r);
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    RECORD_CALL(glOrtho(l, r, b, t, n, f));
    // An empty range would divide by zero, so it sets GL_INVALID_VALUE and the matrix is
    // unchanged.
    if (l == r || b == t || n == f) {
        w::SetError(GL_INVALID_VALUE);
        return;
    }
    w::Mat4 m = w::Identity;
    // Example: glOrtho(0, 640, 0, 480, -1, 1) gives m[0] = 2/640, m[12] = -1, m[13] = -1 and m[10]
    // = -1, which maps the rectangle onto -1 to 1.
    m[0] = static_cast<float>(2 / (r - l));
    m[5] = static_cast<float>(2 / (t - b));
    m[10] = static_cast<float>(-2 / (f - n));
    m[12] = static_cast<float>(-(r + l) / (r - l));
    m[13] = static_cast<float>(-(t + b) / (t - b));
    m[14] = static_cast<float>(-(f + n) / (f - n));
    w::MultiplyCurrent(m);
}

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    RECORD_CALL(glFrustum(l, r, b, t, n, f));
    // Both planes must lie in front of the eye. Zero or negative distances and empty ranges are
    // GL_INVALID_VALUE.
    if (n <= 0 || f <= 0 || l == r || b == t || n == f) {
        w::SetError(GL_INVALID_VALUE);
        return;
    }
    w::Mat4 m{};
    m[0] = static_cast<float>(2 * n / (r - l));
    m[5] = static_cast<float>(2 * n / (t - b));
    m[8] = static_cast<float>((r + l) / (r - l));
    m[9] = static_cast<float>((t + b) / (t - b));
    m[10] = static_cast<float>(-(f + n) / (f - n));
    // Puts −z into w, which gives the perspective divide.
    m[11] = -1;
    m[14] = static_cast<float>(-2 * f * n / (f - n));
    w::MultiplyCurrent(m);
}

// Matrices come back column-major, as stored.
void glGetFloatv(GLenum pname, GLfloat* out) {
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
        std::memcpy(out, g.modelview.back().data(), sizeof(w::Mat4));
        return;
    case GL_PROJECTION_MATRIX:
        std::memcpy(out, g.projection.back().data(), sizeof(w::Mat4));
        return;
    case GL_TEXTURE_MATRIX:
        std::memcpy(out, g.texture.back().data(), sizeof(w::Mat4));
        return;
    case GL_CURRENT_COLOR:
        std::memcpy(out, g.color.data(), sizeof(w::Vec4));
        return;
    case GL_CURRENT_NORMAL:
        // Three floats only.
        std::memcpy(out, g.normal, sizeof g.normal);
        return;
    case GL_CURRENT_TEXTURE_COORDS:
        std::memcpy(out, g.texCoord.data(), sizeof(w::Vec4));
        return;
    case GL_COLOR_CLEAR_VALUE:
        std::memcpy(out, g.clearColor.data(), sizeof(w::Vec4));
        return;
    case GL_POINT_SIZE:
        out[0] = g.pointSize;
        return;
    default:
        w::Unsupported("glGetFloatv", pname);
    }
}

void glGetIntegerv(GLenum pname, GLint* out) {
    switch (pname) {
    case GL_UNPACK_ALIGNMENT:
        out[0] = g.unpackAlignment;
        return;
    case GL_MATRIX_MODE:
        out[0] = static_cast<GLint>(g.matrixMode);
        return;
    case GL_VIEWPORT:
        std::memcpy(out, g.viewport, sizeof g.viewport);
        return;
    case GL_TEXTURE_BINDING_2D:
        out[0] = static_cast<GLint>(g.boundTexture);
        return;
    case GL_MODELVIEW_STACK_DEPTH:
        out[0] = static_cast<GLint>(g.modelview.size());
        return;
    case GL_PROJECTION_STACK_DEPTH:
        out[0] = static_cast<GLint>(g.projection.size());
        return;
    case GL_MAX_LIGHTS:
        out[0] = w::MaxLights;
        return;
    case GL_DEPTH_FUNC:
        out[0] = static_cast<GLint>(g.depthFunc);
        return;
    case GL_BLEND_SRC:
        out[0] = static_cast<GLint>(g.blendSrc);
        return;
    case GL_BLEND_DST:
        out[0] = static_cast<GLint>(g.blendDst);
        return;
    case GL_LIST_INDEX:
        out[0] = static_cast<GLint>(g.compiling);
        return;
    // The sizes of the frame drawn into, as WebGL has made it.
    case GL_RED_BITS:
    case GL_GREEN_BITS:
    case GL_BLUE_BITS:
    case GL_ALPHA_BITS:
    case GL_DEPTH_BITS:
    case GL_STENCIL_BITS:
        // 0 when there is no context. Otherwise WebGL answers for the bound framebuffer, which
        // once PrepareFrame has run is the offscreen frame.
        out[0] = 0;
        if (emscripten_webgl_get_current_context() != 0) emscripten_glGetIntegerv(pname, out);
        return;
    case GL_ACCUM_RED_BITS:
    case GL_ACCUM_GREEN_BITS:
    case GL_ACCUM_BLUE_BITS:
    case GL_ACCUM_ALPHA_BITS:
    // There is no accumulation buffer and no stereo.
    case GL_STEREO:
        out[0] = 0;
        return;
    case GL_DOUBLEBUFFER:
        out[0] = 1;
        return;
    default:
        w::Unsupported("glGetIntegerv", pname);
    }
}

// ---- lights and materials ----

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    // One-value parameters read one float, the spot direction three and the rest four, so glLightf
    // can pass a pointer to a single float.
    const int count = pname == GL_SPOT_DIRECTION ? 3
                      : pname == GL_SPOT_EXPONENT || pname == GL_SPOT_CUTOFF ||
                              pname == GL_CONSTANT_ATTENUATION || pname == GL_LINEAR_ATTENUATION ||
                              pname == GL_QUADRATIC_ATTENUATION
                          ? 1
                          : 4;
    w::Vec4 v{0, 0, 0, 0};
    std::memcpy(v.data(), params, static_cast<size_t>(count) * sizeof(float));
    // Copied before recording so the list keeps the values. The light enum is checked when the
    // call runs.
    RECORD_CALL(glLightfv(light, pname, v.data()));
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + w::MaxLights) {
        w::SetError(GL_INVALID_ENUM);
        return;
    }
    // Lights reach the shader as uniforms at flush time, so the batch goes first.
    w::Flush();
    w::Light& l = g.lights[light - GL_LIGHT0];
    switch (pname) {
    case GL_AMBIENT:
        l.ambient = v;
        break;
    case GL_DIFFUSE:
        l.diffuse = v;
        break;
    case GL_SPECULAR:
        l.specular = v;
        break;
    case GL_POSITION:
        // Kept in eye coordinates: the model-view matrix at the time of the call applies.
        l.position = w::Transform(g.modelview.back(), v);
        break;
    case GL_SPOT_DIRECTION: {
        // Directions take only the upper 3 x 3, so translation leaves them unchanged.
        const w::Mat4& m = g.modelview.back();
        for (int i = 0; i < 3; ++i)
            l.spotDirection[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2];
        break;
    }
    case GL_SPOT_EXPONENT:
        l.spotExponent = v[0];
        break;
    case GL_SPOT_CUTOFF:
        l.spotCutoff = v[0];
        break;
    case GL_CONSTANT_ATTENUATION:
        l.attenuation[0] = v[0];
        break;
    case GL_LINEAR_ATTENUATION:
        l.attenuation[1] = v[0];
        break;
    case GL_QUADRATIC_ATTENUATION:
        l.attenuation[2] = v[0];
        break;
    default:
        w::Unsupported("glLightfv", pname);
    }
}

void glLightf(GLenum light, GLenum pname, GLfloat param) {
    glLightfv(light, pname, &param);
}

void glLightModelfv(GLenum pname, const GLfloat* params) {
    // Only the ambient colour has four values; the other parameters read only params[0], which
    // glLightModeli relies on.
    w::Vec4 v{params[0], 0, 0, 0};
    if (pname == GL_LIGHT_MODEL_AMBIENT) std::memcpy(v.data(), params, sizeof v);
    RECORD_CALL(glLightModelfv(pname, v.data()));
    w::Flush();
    switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT:
        g.lightModelAmbient = v;
        break;
    case GL_LIGHT_MODEL_TWO_SIDE:
        // Any non-zero value turns it on.
        g.twoSide = v[0] != 0;
        break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        g.localViewer = v[0] != 0;
        break;
    default:
        w::Unsupported("glLightModel", pname);
    }
}

void glLightModeli(GLenum pname, GLint param) {
    const GLfloat v = static_cast<GLfloat>(param);
    glLightModelfv(pname, &v);
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    // Shininess reads one float and the colours four, so glMaterialf can pass a single float.
    w::Vec4 v{params[0], 0, 0, 0};
    if (pname != GL_SHININESS) std::memcpy(v.data(), params, sizeof v);
    RECORD_CALL(glMaterialfv(face, pname, v.data()));
    w::Flush();
    const auto apply = [&](w::Material& m) {
        switch (pname) {
        case GL_AMBIENT:
            m.ambient = v;
            break;
        case GL_DIFFUSE:
            m.diffuse = v;
            break;
        case GL_AMBIENT_AND_DIFFUSE:
            m.ambient = m.diffuse = v;
            break;
        case GL_SPECULAR:
            m.specular = v;
            break;
        case GL_EMISSION:
            m.emission = v;
            break;
        case GL_SHININESS:
            m.shininess = v[0];
            break;
        default:
            w::Unsupported("glMaterialfv", pname);
        }
    };
    // GL_FRONT_AND_BACK changes both faces.
    if (face != GL_BACK) apply(g.front);
    if (face != GL_FRONT) apply(g.back);
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param) {
    glMaterialfv(face, pname, &param);
}

void glColorMaterial(GLenum face, GLenum mode) {
    RECORD_CALL(glColorMaterial(face, mode));
    w::Flush();
    g.colorMaterialFace = face;
    g.colorMaterialMode = mode;
    // When colour material is on, the current colour goes into the newly chosen material colour at
    // once.
    w::TrackColor();
}

// ---- fragments and the frame ----

void glAlphaFunc(GLenum func, GLclampf ref) {
    RECORD_CALL(glAlphaFunc(func, ref));
    // The alpha function is part of the program key and the reference is a uniform, so the batch
    // goes first.
    w::Flush();
    g.alphaFunc = func;
    g.alphaRef = ref;
}

void glBlendFunc(GLenum src, GLenum dst) {
    RECORD_CALL(glBlendFunc(src, dst));
    w::Flush();
    g.blendSrc = src;
    g.blendDst = dst;
    // Stored for glGetIntegerv; WebGL does the blending itself.
    emscripten_glBlendFunc(src, dst);
}

void glDepthFunc(GLenum func) {
    RECORD_CALL(glDepthFunc(func));
    w::Flush();
    g.depthFunc = func;
    emscripten_glDepthFunc(func);
}

void glDepthMask(GLboolean flag) {
    RECORD_CALL(glDepthMask(flag));
    w::Flush();
    g.depthMask = flag;
    emscripten_glDepthMask(flag);
}

void glColorMask(GLboolean r, GLboolean gr, GLboolean b, GLboolean a) {
    RECORD_CALL(glColorMask(r, gr, b, a));
    w::Flush();
    g.colorMask[0] = r;
    g.colorMask[1] = gr;
    g.colorMask[2] = b;
    g.colorMask[3] = a;
    emscripten_glColorMask(r, gr, b, a);
}

void glCullFace(GLenum mode) {
    RECORD_CALL(glCullFace(mode));
    w::Flush();
    emscripten_glCullFace(mode);
}

void glFrontFace(GLenum mode) {
    RECORD_CALL(glFrontFace(mode));
    w::Flush();
    emscripten_glFrontFace(mode);
}

void glClearColor(GLclampf r, GLclampf gr, GLclampf b, GLclampf a) {
    RECORD_CALL(glClearColor(r, gr, b, a));
    // Stored for glGetFloatv.
    g.clearColor = {r, gr, b, a};
    emscripten_glClearColor(r, gr, b, a);
}

void glClearDepth(GLclampd depth) {
    RECORD_CALL(glClearDepth(depth));
    // GL 1.x clamps the clear depth to [0, 1], and WebGL takes a float.
    emscripten_glClearDepthf(static_cast<GLfloat>(std::clamp(depth, 0.0, 1.0)));
}

void glClear(GLbitfield mask) {
    RECORD_CALL(glClear(mask));
    // The batch holds primitives given before the clear, so it is drawn first.
    w::Flush();
    if (mask & GL_ACCUM_BUFFER_BIT) w::Unsupported("glClear", GL_ACCUM_BUFFER_BIT);
    // Only the three buffers WebGL has are cleared; the accumulation bit was reported above.
    emscripten_glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    RECORD_CALL(glViewport(x, y, width, height));
    w::Flush();
    // Kept so PresentFrame can restore it after its copy changes the viewport.
    g.viewport[0] = x;
    g.viewport[1] = y;
    g.viewport[2] = width;
    g.viewport[3] = height;
    emscripten_glViewport(x, y, width, height);
}

void glPointSize(GLfloat size) {
    RECORD_CALL(glPointSize(size));
    // The size is a uniform sent at flush time.
    w::Flush();
    g.pointSize = size;
}

void glHint(GLenum target, GLenum mode) {
    RECORD_CALL(glHint(target, mode));
    // Hints may be ignored: WebGL draws one way whatever is asked.
    (void)target;
    (void)mode;
}

void glShadeModel(GLenum mode) {
    RECORD_CALL(glShadeModel(mode));
    // GL_FLAT is reported: colours are always interpolated.
    if (mode != GL_SMOOTH) w::Unsupported("glShadeModel", mode);
}

void glFlush() {
    // The batch reaches WebGL before WebGL is asked to flush.
    w::Flush();
    emscripten_glFlush();
}

void glFinish() {
    w::Flush();
    emscripten_glFinish();
}

void glReadBuffer(GLenum mode) {
    // The frame the program draws into is both: it holds what the last swap showed until
    // the next frame is drawn over it.
    if (mode != GL_BACK && mode != GL_FRONT) w::Unsupported("glReadBuffer", mode);
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid* pixels) {
    // The batch must be drawn before its pixels are read.
    w::Flush();
    if (format != GL_RGBA || type != GL_UNSIGNED_BYTE) {
        w::Unsupported("glReadPixels format", format);
        return;
    }
    // Reads from the bound framebuffer, which is the offscreen frame once PrepareFrame has run.
    emscripten_glReadPixels(x, y, width, height, format, type, pixels);
}

// ---- textures ----

void glPixelStorei(GLenum pname, GLint param) {
    if (pname != GL_UNPACK_ALIGNMENT && pname != GL_PACK_ALIGNMENT) {
        w::Unsupported("glPixelStorei", pname);
        return;
    }
    // GL allows only these alignments. Anything else is GL_INVALID_VALUE and changes nothing.
    if (param != 1 && param != 2 && param != 4 && param != 8) {
        w::SetError(GL_INVALID_VALUE);
        return;
    }
    // Only Unpack uses the unpack alignment. The pack alignment goes to WebGL, where it governs
    // glReadPixels.
    if (pname == GL_UNPACK_ALIGNMENT)
        g.unpackAlignment = param;
    else
        emscripten_glPixelStorei(pname, param);
}

void glGenTextures(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
        // Steps past names that already hold a texture, such as names bound without being
        // generated.
        while (g.textures.count(g.nextTexture))
            ++g.nextTexture;
        names[i] = g.nextTexture++;
    }
}

void glDeleteTextures(GLsizei n, const GLuint* names) {
    // A texture the pending batch samples must be drawn with before it is deleted.
    w::Flush();
    for (GLsizei i = 0; i < n; ++i) {
        auto it = g.textures.find(names[i]);
        if (it == g.textures.end()) continue;
        emscripten_glDeleteTextures(1, &it->second.webgl);
        g.textures.erase(it);
        // Deleting the bound name leaves name 0 bound in this GL's record.
        if (g.boundTexture == names[i]) g.boundTexture = 0;
    }
}

void glBindTexture(GLenum target, GLuint name) {
    RECORD_CALL(glBindTexture(target, name));
    if (target != GL_TEXTURE_2D) {
        w::Unsupported("glBindTexture", target);
        return;
    }
    w::Flush();
    g.boundTexture = name;
    // Name 0 unbinds and adds no entry.
    if (name == 0) {
        emscripten_glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    // Binding an unknown name creates it, as in GL; operator[] adds the entry.
    w::Texture& t = g.textures[name];
    if (!t.webgl) {
        emscripten_glGenTextures(1, &t.webgl);
        // GL's initial filters: WebGL starts with the same ones.
    }
    emscripten_glBindTexture(GL_TEXTURE_2D, t.webgl);
}

void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    GLenum base;
    int components;
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || border != 0 ||
        !w::BaseFormat(internal, base, components)) {
        w::Unsupported("glTexImage2D", target != GL_TEXTURE_2D    ? target
                                       : type != GL_UNSIGNED_BYTE ? type
                                                                  : static_cast<GLenum>(internal));
        return;
    }
    w::Flush();
    std::vector<uint8_t> data;
    // Null pixels allocate the level without contents: data stays empty and nullptr goes to WebGL.
    if (pixels) {
        data = w::Unpack(pixels, width, height, components, format);
        if (data.empty()) {
            w::Unsupported("glTexImage2D format", format);
            return;
        }
    }
    // A new level 0 starts the texture over: its size and format replace the old ones, and the
    // other levels count as missing until given again.
    if (level == 0) {
        auto it = g.textures.find(g.boundTexture);
        if (it != g.textures.end()) {
            it->second.format = base;
            it->second.width = width;
            it->second.height = height;
            it->second.levels = 0;
        }
    }
    // Example: level 3 sets bit 8. Levels from 32 up are not tracked.
    if (auto it = g.textures.find(g.boundTexture); it != g.textures.end() && level < 32)
        it->second.levels |= 1u << level;
    // Unpack has already removed the client's row padding, so WebGL must read tight rows.
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // base serves as both the internal format and the format, since WebGL 1 requires them to
    // match.
    emscripten_glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(base), width, height, 0, base,
                            GL_UNSIGNED_BYTE, pixels ? data.data() : nullptr);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    RECORD_CALL(glTexParameteri(target, pname, param));
    if (target != GL_TEXTURE_2D) {
        w::Unsupported("glTexParameteri", target);
        return;
    }
    // GL 1.x's clamp reaches the border colour's half texel; WebGL has only edge clamping.
    if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && param == GL_CLAMP) {
        w::Unsupported("GL_CLAMP (WebGL has only GL_CLAMP_TO_EDGE) for glTexParameteri", pname);
        return;
    }
    w::Flush();
    auto it = g.textures.find(g.boundTexture);
    // Only the wrap modes and the minifying filter are mirrored, because Complete and the
    // power-of-two check in SetUniforms read them.
    if (it != g.textures.end()) {
        if (pname == GL_TEXTURE_WRAP_S) it->second.wrapS = param;
        if (pname == GL_TEXTURE_WRAP_T) it->second.wrapT = param;
        if (pname == GL_TEXTURE_MIN_FILTER) it->second.minFilter = param;
    }
    emscripten_glTexParameteri(target, pname, param);
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    // The float is truncated to an int; enum values are whole numbers.
    glTexParameteri(target, pname, static_cast<GLint>(param));
}

void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    RECORD_CALL(glTexEnvf(target, pname, param));
    // The mode arrives as a float and is turned back into its enum.
    const auto mode = static_cast<GLenum>(param);
    if (target != GL_TEXTURE_ENV || pname != GL_TEXTURE_ENV_MODE ||
        (mode != GL_MODULATE && mode != GL_REPLACE && mode != GL_DECAL)) {
        w::Unsupported("glTexEnv", pname == GL_TEXTURE_ENV_MODE ? mode : pname);
        return;
    }
    w::Flush();
    g.texEnvMode = mode;
}

void glTexEnvi(GLenum target, GLenum pname, GLint param) {
    glTexEnvf(target, pname, static_cast<GLfloat>(param));
}

// ---- display lists ----

GLuint glGenLists(GLsizei range) {
    // 0 means no lists were made, which is what GL's glGenLists returns on failure.
    if (range <= 0) return 0;
    const GLuint first = g.nextList;
    for (GLsizei i = 0; i < range; ++i)
        g.lists[first + static_cast<GLuint>(i)];
    g.nextList += static_cast<GLuint>(range);
    return first;
}

void glNewList(GLuint list, GLenum mode) {
    // List 0 is never valid, and only the two compile modes exist.
    if (list == 0 || (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)) {
        w::SetError(list == 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    // A list cannot be compiled inside another.
    if (g.compiling) {
        w::SetError(GL_INVALID_OPERATION);
        return;
    }
    g.compiling = list;
    g.listMode = mode;
    // Starts empty; a list compiled again has its old contents replaced at glEndList.
    g.recording.clear();
}

void glEndList() {
    if (!g.compiling) {
        w::SetError(GL_INVALID_OPERATION);
        return;
    }
    // Replaces whatever the list held, and also creates names that were never generated.
    g.lists[g.compiling] = std::move(g.recording);
    // The moved-from vector is cleared, so the next list starts empty.
    g.recording.clear();
    g.compiling = 0;
}

void glCallList(GLuint list) {
    // While a list is compiled this call is recorded as a call, so the list it names is looked up
    // each time the outer list runs.
    RECORD_CALL(glCallList(list));
    auto it = g.lists.find(list);
    // An unknown name does nothing, as in GL.
    if (it == g.lists.end()) return;
    // A copy: the list may be replaced while it runs.
    const std::vector<std::function<void()>> calls = it->second;
    ++g.replayDepth;
    // Each call re-enters its entry point, and with replayDepth above 0 none of them is recorded
    // again.
    for (const auto& call : calls)
        call();
    --g.replayDepth;
}

void glDeleteLists(GLuint list, GLsizei range) {
    // Names with no list are skipped; a range of 0 or less does nothing.
    for (GLsizei i = 0; i < range; ++i)
        g.lists.erase(list + static_cast<GLuint>(i));
}

GLboolean glIsList(GLuint list) {
    return g.lists.count(list) ? GL_TRUE : GL_FALSE;
}

// ---- GLU ----

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    // Half the field of view, in radians.
    const double radians = fovy / 2 * 3.14159265358979323846 / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    // A degenerate projection leaves the matrix unchanged and sets no error.
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    w::Mat4 m = w::Identity;
    // Example: fovy 90 and aspect 2 give a cotangent of 1, so m[0] = 0.5 and m[5] = 1. With near 1
    // and far 3, m[10] = −2 and m[14] = −3.
    m[0] = static_cast<float>(cotangent / aspect);
    m[5] = static_cast<float>(cotangent);
    m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
    m[11] = -1;
    m[14] = static_cast<float>(-2 * zNear * zFar / deltaZ);
    m[15] = 0;
    // Going through glMultMatrixf means the call is recorded in lists and flushes on a projection
    // change, like any matrix call.
    glMultMatrixf(m.data());
}

GLint gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* data) {
    GLenum base;
    int n;
    // The same limits as glTexImage2D, but answered with GLU error codes rather than reported.
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || !w::BaseFormat(components, base, n))
        return GLU_INVALID_ENUM;
    if (width < 1 || height < 1) return GLU_INVALID_VALUE;
    // The client's rows, tightly packed with the texture's components.
    std::vector<uint8_t> level = w::Unpack(data, width, height, n, format);
    if (level.empty()) return GLU_INVALID_ENUM;
    // Like GLU, sizes that are not powers of two are first scaled to the nearest ones below.
    const auto powerBelow = [](int v) {
        int p = 1;
        while (p * 2 <= v)
            p *= 2;
        return p;
    };
    // Example: 100 x 64 becomes 64 x 64.
    int w0 = powerBelow(width), h0 = powerBelow(height);
    if (w0 != width || h0 != height) {
        std::vector<uint8_t> scaled(static_cast<size_t>(w0) * h0 * n);
        for (int y = 0; y < h0; ++y)
            for (int x = 0; x < w0; ++x) {
                // Takes the nearest texel with no filtering: when 100 columns become 64, x = 63
                // reads source column 98.
                const int sx = x * width / w0, sy = y * height / h0;
                std::memcpy(&scaled[(static_cast<size_t>(y) * w0 + x) * n],
                            &level[(static_cast<size_t>(sy) * width + sx) * n],
                            static_cast<size_t>(n));
            }
        level = std::move(scaled);
    }
    // The levels built below are tight rows, so glTexImage2D's Unpack must read them with
    // alignment 1. The client's setting is put back afterwards.
    const GLint savedAlignment = g.unpackAlignment;
    g.unpackAlignment = 1;
    GLint lod = 0;
    for (int lw = w0, lh = h0;; ++lod) {
        // Passing base as the format makes Unpack read exactly n bytes per pixel.
        glTexImage2D(GL_TEXTURE_2D, lod, components, lw, lh, 0, base, GL_UNSIGNED_BYTE,
                     level.data());
        // Stops after the 1 x 1 level, so Complete finds every level it needs.
        if (lw == 1 && lh == 1) break;
        // Each level is the box filter of the one above it.
        const int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
        std::vector<uint8_t> next(static_cast<size_t>(nw) * nh * n);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < n; ++c) {
                    // Clamping means a side of 1 averages the same texel twice.
                    const int x0 = std::min(2 * x, lw - 1), x1 = std::min(2 * x + 1, lw - 1);
                    const int y0 = std::min(2 * y, lh - 1), y1 = std::min(2 * y + 1, lh - 1);
                    const auto at = [&](int px, int py) {
                        return level[(static_cast<size_t>(py) * lw + px) * n + c];
                    };
                    // The +2 rounds the four-texel average to nearest: 1, 1, 2, 2 gives (6 + 2) /
                    // 4 = 2.
                    next[(static_cast<size_t>(y) * nw + x) * n + c] = static_cast<uint8_t>(
                        (at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
        level = std::move(next);
        lw = nw;
        lh = nh;
    }
    g.unpackAlignment = savedAlignment;
    // 0 is GLU's success value.
    return 0;
}

} // extern "C"

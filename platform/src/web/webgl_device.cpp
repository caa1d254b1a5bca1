// The WebGL device: each batch drawn with one shader program chosen by its state, each
// vertex arriving lit in eye coordinates; textures made from the emulation's images; the
// frame copied to the canvas at each swap.
#include <emscripten.h>
#include <emscripten/html5_webgl.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

#include "../gl_emulation/gl_emulation.h"
#include "webgl.h"
#include "webgl_device.h"
#include "webgl_device_state.h"

namespace platform::web {

// Every WebGL object and cached setting the device has; ResetDevice replaces it whole, so anything
// added to it is reset too.
WebGlDeviceState g_webglDevice; // the one instance

namespace {

namespace emu = gl_emulation;

// What the vertex shader hands the fragment shader, the same text in both.
constexpr const char* Varyings = R"(
precision highp float;
varying vec4 v_front;
#if TWO_SIDE
varying vec4 v_back;
#endif
varying vec4 v_tex;
)";

// Vertices arrive already in eye space and lit, so only the projection is applied; colours and
// texture coordinate pass through untouched.
constexpr const char* VertexShader = R"(
attribute vec4 a_eye;
attribute vec4 a_front;
attribute vec4 a_back;
attribute vec4 a_tex;
uniform mat4 u_projection;
uniform float u_pointSize;

void main() {
    gl_Position = u_projection * a_eye;
    gl_PointSize = u_pointSize;
    v_front = a_front;
#if TWO_SIDE
    v_back = a_back;
#endif
    v_tex = a_tex;
}
)";

// TEX_ENV: 0 modulate, 1 replace, 2 decal. ALPHA_FUNC: 0 always, 1 never, 2 less,
// 3 lequal, 4 equal, 5 gequal, 6 greater, 7 notequal.
constexpr const char* FragmentShader = R"(
uniform sampler2D u_sampler;
uniform float u_alphaRef;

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

// Corners from -1 to 1 in clip space cover the whole viewport, and the same corner gives the
// texture coordinate: (-1,-1) samples (0,0) and (1,1) samples (1,1).
constexpr const char* BlitVertexShader = R"(
attribute vec2 a_corner;
varying vec2 v_uv;
void main() {
    v_uv = a_corner * 0.5 + 0.5;
    gl_Position = vec4(a_corner, 0.0, 1.0);
}
)";

// Alpha is forced to 1 whatever the frame holds.
constexpr const char* BlitFragmentShader = R"(
precision mediump float;
uniform sampler2D u_frame;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(texture2D(u_frame, v_uv).rgb, 1.0);
}
)";

// Attribute indices bound by name before every link, so the one vertex layout in Draw suits every
// program variant; the blit program puts a_corner at 0 too.
enum Attribute : GLuint { AttrEye, AttrFront, AttrBack, AttrTex };

// The three strings are compiled as one text with the #define lines first, so the #if tests in the
// shared text and the body see them. A compile failure is only logged; the shader is still
// returned, and the link that follows fails and is logged as well.
GLuint CompileShader(GLenum type, const char* source, const std::string& defines,
                     const char* shared) {
    const GLuint s = emscripten_glCreateShader(type);
    const char* parts[] = {defines.c_str(), shared, source};
    emscripten_glShaderSource(s, 3, parts, nullptr);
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

// The shaders, each after the defines and what both share.
GLuint LinkProgram(const char* vs, const char* fs,
                   std::initializer_list<std::pair<GLuint, const char*>> attributes,
                   const std::string& defines = "", const char* shared = "") {
    // Attribute locations take effect only at link time, so they are bound after attaching and
    // before linking.
    const GLuint p = emscripten_glCreateProgram();
    emscripten_glAttachShader(p, CompileShader(GL_VERTEX_SHADER, vs, defines, shared));
    emscripten_glAttachShader(p, CompileShader(GL_FRAGMENT_SHADER, fs, defines, shared));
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

// Makes the objects every frame shares once per device state; after ResetDevice, ready is false
// and they are made again in the current context.
void EnsureReady() {
    WebGlDeviceState& d = g_webglDevice;
    if (d.ready) return;
    emscripten_glGenBuffers(1, &d.vertexBuffer);
    d.blitProgram = LinkProgram(BlitVertexShader, BlitFragmentShader, {{0, "a_corner"}});
    emscripten_glGenBuffers(1, &d.blitBuffer);
    // Corners in triangle-strip order: two triangles covering the square.
    constexpr float Corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, d.blitBuffer);
    emscripten_glBufferData(GL_ARRAY_BUFFER, sizeof Corners, Corners, GL_STREAM_DRAW);
    d.ready = true;
}

// Numbers the alpha test as the fragment shader's ALPHA_FUNC expects; GL_ALWAYS and any unknown
// value get 0, which compiles no test.
int AlphaFuncIndex(GLenum f) {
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

// The program a batch's state needs, linked the first time it is needed.
const WebGlProgram& ProgramFor(const emu::DrawCommand& draw) {
    const emu::DrawState& s = draw.state;
    // Only formats with an alpha channel let the texture's alpha replace or blend the colour; the
    // others keep the vertex alpha.
    const bool texAlpha =
        s.textured && (s.textureFormat == GL_RGBA || s.textureFormat == GL_ALPHA ||
                       s.textureFormat == GL_LUMINANCE_ALPHA);
    // Any mode other than modulate and replace gets 2, the shader's decal path.
    const int texEnv = s.texEnvMode == GL_MODULATE ? 0 : s.texEnvMode == GL_REPLACE ? 1 : 2;
    const int alphaFunc = AlphaFuncIndex(s.alphaFunc);
    const bool projective = s.textured && draw.projective;
    // Bit 0 two-sided, bit 1 textured, bit 2 texture alpha, bits 3 and 4 the texture mode, bits 5
    // to 7 the alpha test, bit 8 projective. Two-sided, RGBA, modulate and GL_GREATER give 1 + 2 +
    // 4 + (0 << 3) + (6 << 5) = 199.
    const unsigned variant = (s.twoSided ? 1u : 0u) | (s.textured ? 2u : 0u) |
                             (texAlpha ? 4u : 0u) | static_cast<unsigned>(texEnv) << 3 |
                             static_cast<unsigned>(alphaFunc) << 5 | (projective ? 1u << 8 : 0u);
    // operator[] makes a zeroed entry the first time a variant is asked for; id 0 marks it as not
    // yet linked.
    WebGlProgram& p = g_webglDevice.programs[variant];
    if (p.id) return p;
    const auto define = [](const char* name, int value) {
        return std::string("#define ") + name + " " + std::to_string(value) + "\n";
    };
    const std::string defines = define("TWO_SIDE", s.twoSided) + define("TEXTURE", s.textured) +
                                define("TEX_ALPHA", texAlpha) + define("TEX_ENV", texEnv) +
                                define("ALPHA_FUNC", alphaFunc) + define("PROJECTIVE", projective);
    p.id = LinkProgram(
        VertexShader, FragmentShader,
        {{AttrEye, "a_eye"}, {AttrFront, "a_front"}, {AttrBack, "a_back"}, {AttrTex, "a_tex"}},
        defines, Varyings);
    // A uniform the variant's shader does not use is inactive and its location is -1, as
    // u_alphaRef is when no comparison is compiled.
    p.projection = emscripten_glGetUniformLocation(p.id, "u_projection");
    p.pointSize = emscripten_glGetUniformLocation(p.id, "u_pointSize");
    p.alphaRef = emscripten_glGetUniformLocation(p.id, "u_alphaRef");
    p.sampler = emscripten_glGetUniformLocation(p.id, "u_sampler");
    return p;
}

void SetCapability(GLenum cap, bool on) {
    on ? emscripten_glEnable(cap) : emscripten_glDisable(cap);
}

// WebGL set to the raster state, changing only what differs from what it was set to.
void ApplyRaster(const emu::RasterState& r) {
    // An empty was means WebGL's state is unknown (first batch, after a present or a reset), so
    // every field counts as changed and is set.
    std::optional<emu::RasterState>& was = g_webglDevice.raster;
    const auto changed = [&](auto field) { return !was || (*was).*field != r.*field; };
    if (changed(&emu::RasterState::viewport))
        emscripten_glViewport(r.viewport[0], r.viewport[1], r.viewport[2], r.viewport[3]);
    const std::pair<bool emu::RasterState::*, GLenum> caps[] = {
        {&emu::RasterState::blend, GL_BLEND},
        {&emu::RasterState::depthTest, GL_DEPTH_TEST},
        {&emu::RasterState::cullFace, GL_CULL_FACE},
        {&emu::RasterState::scissorTest, GL_SCISSOR_TEST},
        {&emu::RasterState::stencilTest, GL_STENCIL_TEST},
        {&emu::RasterState::dither, GL_DITHER},
        {&emu::RasterState::polygonOffsetFill, GL_POLYGON_OFFSET_FILL}};
    for (const auto& [field, cap] : caps)
        if (changed(field)) SetCapability(cap, r.*field);
    // glBlendFunc takes both factors, so a change in either sets both.
    if (changed(&emu::RasterState::blendSrc) || changed(&emu::RasterState::blendDst))
        emscripten_glBlendFunc(r.blendSrc, r.blendDst);
    if (changed(&emu::RasterState::depthFunc)) emscripten_glDepthFunc(r.depthFunc);
    if (changed(&emu::RasterState::depthMask)) emscripten_glDepthMask(r.depthMask);
    if (changed(&emu::RasterState::cullMode)) emscripten_glCullFace(r.cullMode);
    if (changed(&emu::RasterState::frontFace)) emscripten_glFrontFace(r.frontFace);
    if (changed(&emu::RasterState::colorMask))
        emscripten_glColorMask(r.colorMask[0], r.colorMask[1], r.colorMask[2], r.colorMask[3]);
    was = r;
}

void UploadLevel(WebGlTexture& t, int level,
                 const std::shared_ptr<const emu::TextureImage>& image) {
    // Compares the shared pointers, not the pixels: the same image object again uploads nothing,
    // while a new object with equal pixels is uploaded.
    if (t.levels[static_cast<size_t>(level)] == image) return;
    t.levels[static_cast<size_t>(level)] = image;
    emscripten_glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are read with no padding, so a 3-pixel RGB row takes 9 bytes, not 12.
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Empty pixels pass a null pointer, which gives the level storage of the stated size without
    // image content.
    emscripten_glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(image->format), image->width,
                            image->height, 0, image->format, GL_UNSIGNED_BYTE,
                            image->pixels.empty() ? nullptr : image->pixels.data());
}

void ApplyParameters(WebGlTexture& t, const emu::TextureParameters& p) {
    // parameters is empty on a new texture, so the first call always sets all four.
    if (t.parameters == p) return;
    t.parameters = p;
    emscripten_glBindTexture(GL_TEXTURE_2D, t.id);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, p.wrapS);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, p.wrapT);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, p.minFilter);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, p.magFilter);
}

// The WebGL texture for a name; one made now is given everything the emulation holds for
// that name (the commands that gave it may have been dropped, or their context lost).
WebGlTexture& TextureFor(GLuint name) {
    // try_emplace makes a default entry only when the name is absent; made tells which.
    const auto [it, made] = g_webglDevice.textures.try_emplace(name);
    WebGlTexture& t = it->second;
    if (!made) return t;
    emscripten_glGenTextures(1, &t.id);
    const auto held = emu::g_glEmulation.textures.find(name);
    if (held == emu::g_glEmulation.textures.end()) return t;
    // Every level the emulation holds is uploaded, then its parameters applied; a name the
    // emulation does not hold gets an empty texture.
    for (int level = 0; level < emu::MaxTextureLevels; ++level)
        if (const auto& image = held->second.levels[static_cast<size_t>(level)])
            UploadLevel(t, level, image);
    ApplyParameters(t, held->second.parameters);
    return t;
}

} // namespace

// Makes the frame on the first call and new storage when the size changes; otherwise it only hands
// the frame format to the emulation again.
void PrepareFrame(int width, int height) {
    EnsureReady();
    WebGlDeviceState& d = g_webglDevice;
    if (!d.frame || d.frameWidth != width || d.frameHeight != height) {
        // What was drawn goes into the frame it was drawn for.
        if (d.frame) SubmitQueued();
        // The three names are made once and kept across resizes; only their storage is given again
        // below.
        if (!d.frame) {
            emscripten_glGenFramebuffers(1, &d.frame);
            emscripten_glGenTextures(1, &d.frameColor);
            emscripten_glGenRenderbuffers(1, &d.frameDepth);
        }
        d.frameWidth = width;
        d.frameHeight = height;
        emscripten_glBindTexture(GL_TEXTURE_2D, d.frameColor);
        // A null pointer gives storage without content, so nothing drawn before a resize is kept.
        emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA,
                                GL_UNSIGNED_BYTE, nullptr);
        // Nearest filtering and clamping: the frame is copied to a viewport of its own size, one
        // texel per pixel.
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        emscripten_glBindRenderbuffer(GL_RENDERBUFFER, d.frameDepth);
        emscripten_glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_STENCIL, width, height);
        // The frame stays bound, so every later draw, clear and ReadPixels goes to it rather than
        // to the canvas.
        emscripten_glBindFramebuffer(GL_FRAMEBUFFER, d.frame);
        emscripten_glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                          d.frameColor, 0);
        emscripten_glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT,
                                             GL_RENDERBUFFER, d.frameDepth);
        if (emscripten_glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            EM_ASM({ console.error("the offscreen frame could not be made"); });
        const std::pair<GLenum, GLint emu::FrameFormat::*> bits[] = {
            {GL_RED_BITS, &emu::FrameFormat::red},
            {GL_GREEN_BITS, &emu::FrameFormat::green},
            {GL_BLUE_BITS, &emu::FrameFormat::blue},
            {GL_ALPHA_BITS, &emu::FrameFormat::alpha},
            {GL_DEPTH_BITS, &emu::FrameFormat::depth},
            {GL_STENCIL_BITS, &emu::FrameFormat::stencil}};
        // Read from the bound frame, so the counts report what WebGL actually gave it.
        for (const auto& [pname, field] : bits)
            emscripten_glGetIntegerv(pname, &(d.frameFormat.*field));
    }
    // Handed over on every call, resized or not.
    emu::SetFrameFormat(d.frameFormat);
}

void Draw(const emu::DrawCommand& draw) {
    if (draw.vertices.empty()) return;
    EnsureReady();
    WebGlDeviceState& d = g_webglDevice;
    const emu::DrawState& s = draw.state;
    ApplyRaster(s.raster);
    const WebGlProgram& p = ProgramFor(draw);
    // Skips glUseProgram when this program is already in use; PresentFrame sets d.program to 0
    // after using its own.
    if (d.program != p.id) {
        emscripten_glUseProgram(p.id);
        d.program = p.id;
    }
    emscripten_glUniformMatrix4fv(p.projection, 1, GL_FALSE, s.projection.data());
    emscripten_glUniform1f(p.pointSize, s.pointSize);
    // Only variants that compile an alpha comparison have this uniform.
    if (p.alphaRef >= 0) emscripten_glUniform1f(p.alphaRef, s.alphaRef);
    if (s.textured) {
        // TextureFor can bind textures while uploading, so the unit is chosen and this texture
        // bound only after it returns.
        const GLuint texture = TextureFor(s.texture).id;
        emscripten_glActiveTexture(GL_TEXTURE0);
        emscripten_glBindTexture(GL_TEXTURE_2D, texture);
        emscripten_glUniform1i(p.sampler, 0);
    }
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
    // The whole batch goes into the one shared buffer on every draw, replacing the previous
    // batch's vertices.
    emscripten_glBufferData(GL_ARRAY_BUFFER,
                            static_cast<long>(draw.vertices.size() * sizeof(emu::BatchVertex)),
                            draw.vertices.data(), GL_STREAM_DRAW);
    constexpr GLsizei Stride = sizeof(emu::BatchVertex);
    // Four vec4 attributes at their offsets in BatchVertex, all enabled for every variant, even
    // one whose shader reads no a_back or a_tex.
    const std::pair<GLuint, size_t> layout[] = {{AttrEye, offsetof(emu::BatchVertex, eye)},
                                                {AttrFront, offsetof(emu::BatchVertex, front)},
                                                {AttrBack, offsetof(emu::BatchVertex, back)},
                                                {AttrTex, offsetof(emu::BatchVertex, tex)}};
    for (const auto& [index, offset] : layout) {
        emscripten_glEnableVertexAttribArray(index);
        emscripten_glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, Stride,
                                         reinterpret_cast<const void*>(offset));
    }
    emscripten_glDrawArrays(draw.mode, 0, static_cast<GLsizei>(draw.vertices.size()));
}

void Clear(const emu::ClearCommand& clear) {
    WebGlDeviceState& d = g_webglDevice;
    // Raster state comes first because glClear honours the scissor test and the colour and depth
    // masks.
    ApplyRaster(clear.raster);
    // Cached like the raster state; the copy to the canvas changes neither clear value, so these
    // caches stay valid across presents.
    if (d.clearColor != clear.color) {
        emscripten_glClearColor(clear.color[0], clear.color[1], clear.color[2], clear.color[3]);
        d.clearColor = clear.color;
    }
    if (d.clearDepth != clear.depth) {
        emscripten_glClearDepthf(clear.depth);
        d.clearDepth = clear.depth;
    }
    emscripten_glClear(clear.mask);
}

void UploadTexture(const emu::TextureImageCommand& image) {
    // A texture made now by TextureFor is first given what the emulation holds, and UploadLevel
    // then skips this image if it is the very object already uploaded.
    UploadLevel(TextureFor(image.texture), image.level, image.image);
}

void SetTextureParameters(const emu::TextureParametersCommand& parameters) {
    ApplyParameters(TextureFor(parameters.texture), parameters.parameters);
}

void DeleteTexture(const emu::TextureDeleteCommand& texture) {
    // A name with no WebGL texture is ignored; the emulation's own record of it is not touched
    // here.
    const auto it = g_webglDevice.textures.find(texture.texture);
    if (it == g_webglDevice.textures.end()) return;
    emscripten_glDeleteTextures(1, &it->second.id);
    g_webglDevice.textures.erase(it);
}

void Submit(const std::vector<emu::Command>& commands) {
    // std::visit calls the lambda with the command's active kind; the last branch takes whatever
    // kind the earlier tests do not name.
    for (const emu::Command& command : commands)
        std::visit(
            [](const auto& c) {
                using Kind = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<Kind, emu::DrawCommand>)
                    Draw(c);
                else if constexpr (std::is_same_v<Kind, emu::ClearCommand>)
                    Clear(c);
                else if constexpr (std::is_same_v<Kind, emu::TextureImageCommand>)
                    UploadTexture(c);
                else if constexpr (std::is_same_v<Kind, emu::TextureParametersCommand>)
                    SetTextureParameters(c);
                else
                    DeleteTexture(c);
            },
            command);
}

void SubmitQueued() {
    // The queue is taken even with no current context, so it is emptied either way and those
    // commands are dropped.
    const std::vector<emu::Command> commands = emu::TakeCommands();
    if (emscripten_webgl_get_current_context() != 0) Submit(commands);
}

void ReadPixels(int x, int y, int width, int height, int packAlignment, void* pixels) {
    // Reads from whatever framebuffer is bound, the offscreen frame once PrepareFrame has run, as
    // RGBA bytes with GL's bottom-left origin.
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

GLenum DeviceError() {
    return emscripten_webgl_get_current_context() != 0 ? emscripten_glGetError() : GL_NO_ERROR;
}

void PresentFrame() {
    SubmitQueued();
    WebGlDeviceState& d = g_webglDevice;
    if (!d.frame) return;
    // The copy needs none of the program's state; the next batch sets it all again.
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, 0);
    emscripten_glViewport(0, 0, d.frameWidth, d.frameHeight);
    // Each test that could reject or blend the copy's fragments is turned off.
    for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST})
        emscripten_glDisable(cap);
    // A colour mask left by a batch would otherwise keep some channels of the canvas from being
    // written.
    emscripten_glColorMask(1, 1, 1, 1);
    emscripten_glUseProgram(d.blitProgram);
    emscripten_glActiveTexture(GL_TEXTURE0);
    emscripten_glBindTexture(GL_TEXTURE_2D, d.frameColor);
    emscripten_glUniform1i(emscripten_glGetUniformLocation(d.blitProgram, "u_frame"), 0);
    // Arrays 1 to 3, left enabled by Draw, would still point into the batch buffer; only array 0
    // is read by the copy, and Draw enables all four again.
    for (GLuint a = AttrFront; a <= AttrTex; ++a)
        emscripten_glDisableVertexAttribArray(a);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, d.blitBuffer);
    emscripten_glEnableVertexAttribArray(0);
    // Array 0 now reads two tightly packed floats per corner from the corner buffer.
    emscripten_glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    emscripten_glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The offscreen frame is bound again for the next frame's drawing and for ReadPixels.
    emscripten_glBindFramebuffer(GL_FRAMEBUFFER, d.frame);
    d.raster.reset();
    // The cached clear colour and depth are kept: the copy does not change them.
    d.program = 0;
}

void ResetDevice() {
    // The old context's object names are forgotten, not deleted; with ready and frame back to
    // zero, the next PrepareFrame and Draw make everything again in the new context.
    g_webglDevice = WebGlDeviceState{};
}

} // namespace platform::web

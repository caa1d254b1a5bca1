// Texture objects: names, images converted to their base formats as they are given (the
// program's memory is its own again once the call returns), parameters, completeness, the
// texture environment, and GLU's mipmaps.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <GL/glu.h>

#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

namespace {

// The base format a GL 1.x internal format stands for, and its bytes per pixel; false for
// those this GL does not keep.
bool BaseFormat(GLint internalFormat, GLenum& format, int& components) {
    // Accepts the GL 1.0 component counts 1 to 4 alongside the symbolic and sized 8-bit names,
    // each mapped to one of five base formats: 3, GL_RGB and GL_RGB8 all give GL_RGB with 3 bytes
    // per pixel. On false the outputs are left untouched.
    switch (internalFormat) {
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
    default:
        return false;
    }
}

// Bytes per pixel of a client pixel format; 0 for those this GL does not read.
int ClientComponents(GLenum format) {
    // Only unsigned-byte layouts are counted, one byte per component; the BGR orders have the same
    // size as RGB and are swapped by Unpack. Callers treat 0 as a rejected format before any
    // pixels are read.
    switch (format) {
    case GL_RGB:
    case GL_BGR_EXT:
        return 3;
    case GL_RGBA:
    case GL_BGRA_EXT:
        return 4;
    case GL_LUMINANCE:
    case GL_ALPHA:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 0;
    }
}

// The program's pixels as GL reads them (rows padded to the unpack alignment), converted
// to a base format (GL takes red for luminance), the result sampled nearest at outWidth x
// outHeight.
std::vector<uint8_t> Unpack(const void* pixels, int width, int height, GLenum format, GLenum base,
                            int components, int outWidth, int outHeight) {
    const int inComponents = ClientComponents(format);
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(inComponents);
    const auto align = static_cast<size_t>(g_glEmulation.unpackAlignment);
    // Rows start at multiples of the unpack alignment: a 3-pixel RGB row is 9 bytes, so with
    // alignment 4 the stride is 12 and the last 3 bytes of each row are skipped.
    const size_t stride = (rowBytes + align - 1) / align * align;
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) *
                             static_cast<size_t>(components));
    const auto* in = static_cast<const uint8_t*>(pixels);
    const bool bgr = format == GL_BGR_EXT || format == GL_BGRA_EXT;
    uint8_t* o = out.data();
    for (int y = 0; y < outHeight; ++y) {
        // Nearest sampling by integer scaling: for height 6 and outHeight 4, output rows 0 to 3
        // read source rows 0, 1, 3 and 4. When the output size equals the input size this is a
        // plain copy.
        const size_t sy =
            static_cast<size_t>(y) * static_cast<size_t>(height) / static_cast<size_t>(outHeight);
        for (int x = 0; x < outWidth; ++x, o += components) {
            const size_t sx =
                static_cast<size_t>(x) * static_cast<size_t>(width) / static_cast<size_t>(outWidth);
            const uint8_t* s = in + sy * stride + sx * static_cast<size_t>(inComponents);
            // Each source pixel is first widened to RGBA, with alpha 255 where the source has
            // none, and then narrowed to the output's component count.
            uint8_t rgba[4] = {0, 0, 0, 255};
            if (inComponents >= 3) {
                rgba[0] = s[bgr ? 2 : 0];
                rgba[1] = s[1];
                rgba[2] = s[bgr ? 0 : 2];
                if (inComponents == 4) rgba[3] = s[3];
            } else if (format == GL_ALPHA) {
                rgba[3] = s[0];
            } else {
                rgba[0] = rgba[1] = rgba[2] = s[0];
                if (inComponents == 2) rgba[3] = s[1];
            }
            // Three or four components are the first bytes of the RGBA in order; two are luminance
            // and alpha, with red taken as luminance.
            if (components >= 3) {
                std::memcpy(o, rgba, static_cast<size_t>(components));
            } else if (components == 2) {
                o[0] = rgba[0];
                o[1] = rgba[3];
            } else {
                // A single component is alpha only for a GL_ALPHA base; luminance otherwise comes
                // from red.
                o[0] = base == GL_ALPHA ? rgba[3] : rgba[0];
            }
        }
    }
    return out;
}

// Whether glTexImage2D's arguments are ones this GL takes; with report, says why not as
// GL does (at compile time a list only keeps the call, and the error comes as it runs).
bool ImageArgumentsValid(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type, bool report) {
    GLenum base;
    int components;
    // The checks run in this order, so an unsupported target, type, format or border is reported
    // through Unsupported before a bad level or size, which is the only case that sets
    // GL_INVALID_VALUE.
    if (target != GL_TEXTURE_2D) {
        if (report) Unsupported("glTexImage2D", target);
        return false;
    }
    if (type != GL_UNSIGNED_BYTE) {
        if (report) Unsupported("glTexImage2D", type);
        return false;
    }
    if (!BaseFormat(internalFormat, base, components)) {
        if (report) Unsupported("glTexImage2D", static_cast<GLenum>(internalFormat));
        return false;
    }
    if (ClientComponents(format) == 0) {
        if (report) Unsupported("glTexImage2D format", format);
        return false;
    }
    if (border != 0) {
        if (report) Unsupported("glTexImage2D border", static_cast<unsigned>(border));
        return false;
    }
    // level indexes the object's levels directly, so it must stay below MaxTextureLevels; a zero
    // width or height passes and gives an empty image.
    if (level < 0 || level >= MaxTextureLevels || width < 0 || height < 0 ||
        width > MaxTextureSize || height > MaxTextureSize) {
        if (report) SetError(GL_INVALID_VALUE);
        return false;
    }
    return true;
}

// The image a glTexImage2D call gives, made as the call is made (or compiled).
std::shared_ptr<const TextureImage> MakeImage(GLint internalFormat, GLsizei width, GLsizei height,
                                              GLenum format, const GLvoid* pixels) {
    auto image = std::make_shared<TextureImage>();
    int components = 0;
    // Only reached after ImageArgumentsValid has accepted internalFormat, so the BaseFormat result
    // is not checked here.
    BaseFormat(internalFormat, image->format, components);
    image->width = width;
    image->height = height;
    // With null pixels the image keeps its size and format but holds no pixel bytes.
    if (pixels)
        image->pixels =
            Unpack(pixels, width, height, format, image->format, components, width, height);
    return image;
}

TextureObject& BoundObject() {
    // Map operator[] makes a default object for a name not yet seen, which is how binding a name
    // creates its texture object.
    return g_glEmulation.textures[g_glEmulation.boundTexture];
}

void SpecifyImage(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type,
                  const std::shared_ptr<const TextureImage>& image) {
    // Runs whenever the call executes, directly or from a display list; the arguments are checked
    // again here with errors reported, so a recorded call with bad arguments raises its error each
    // time it runs.
    if (OutsideBeginEndOnly()) return;
    if (!ImageArgumentsValid(target, level, internalFormat, width, height, border, format, type,
                             true))
        return;
    // The same shared, immutable image is kept in the bound object and sent on in the queued
    // command.
    BoundObject().levels[static_cast<size_t>(level)] = image;
    Queue(TextureImageCommand{g_glEmulation.boundTexture, level, image});
}

bool IsWrap(GLint v) {
    return v == GL_REPEAT || v == GL_CLAMP_TO_EDGE;
}

bool IsMinFilter(GLint v) {
    return v == GL_NEAREST || v == GL_LINEAR || v == GL_NEAREST_MIPMAP_NEAREST ||
           v == GL_LINEAR_MIPMAP_NEAREST || v == GL_NEAREST_MIPMAP_LINEAR ||
           v == GL_LINEAR_MIPMAP_LINEAR;
}

} // namespace

bool TextureComplete(const TextureObject& t) {
    const TextureImage* base = t.levels[0].get();
    // Completeness needs a nonempty level 0; the two non-mipmap filters need nothing more.
    if (!base || base->width <= 0 || base->height <= 0) return false;
    const GLint filter = t.parameters.minFilter;
    if (filter == GL_NEAREST || filter == GL_LINEAR) return true;
    // Mipmapped: every level down to 1 x 1, each half the one above, all of one format.
    for (int level = 1, w = base->width, h = base->height; w > 1 || h > 1; ++level) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        const TextureImage* l = t.levels[static_cast<size_t>(level)].get();
        if (!l || l->width != w || l->height != h || l->format != base->format) return false;
    }
    return true;
}

const TextureObject* SampledTexture() {
    const GlEmulationState& g = g_glEmulation;
    // Null when GL_TEXTURE_2D is off, when the bound name has no object, or when the object is
    // incomplete; find is used so that asking creates no object.
    if (!g.texture2d) return nullptr;
    const auto it = g.textures.find(g.boundTexture);
    return it != g.textures.end() && TextureComplete(it->second) ? &it->second : nullptr;
}

void PixelStorei(GLenum pname, GLint param) {
    if (OutsideBeginEndOnly()) return;
    if (pname != GL_UNPACK_ALIGNMENT && pname != GL_PACK_ALIGNMENT) {
        Unsupported("glPixelStorei", pname);
        return;
    }
    // Only 1, 2, 4 and 8 are accepted; any other value is GL_INVALID_VALUE and the old alignment
    // stays.
    if (param != 1 && param != 2 && param != 4 && param != 8) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    (pname == GL_UNPACK_ALIGNMENT ? g_glEmulation.unpackAlignment : g_glEmulation.packAlignment) =
        param;
}

void GenTextures(GLsizei n, GLuint* names) {
    if (OutsideBeginEndOnly() || !CountValid(n)) return;
    GlEmulationState& g = g_glEmulation;
    for (GLsizei i = 0; i < n; ++i) {
        // Names already present, for instance from binding a name that was never generated, are
        // skipped so a generated name never names an existing object.
        while (g.textures.count(g.nextTexture))
            ++g.nextTexture;
        names[i] = g.nextTexture++;
    }
}

void DeleteTextures(GLsizei n, const GLuint* names) {
    if (OutsideBeginEndOnly() || !CountValid(n)) return;
    GlEmulationState& g = g_glEmulation;
    for (GLsizei i = 0; i < n; ++i) {
        // The default texture cannot be deleted.
        if (names[i] == 0 || !g.textures.erase(names[i])) continue;
        // Only names that had an object reach here and queue a delete; unknown names are skipped
        // silently.
        Queue(TextureDeleteCommand{names[i]});
        // Deleting the bound texture falls back to binding name 0.
        if (g.boundTexture == names[i]) g.boundTexture = 0;
    }
}

void BindTexture(GLenum target, GLuint name) {
    GL_EMULATION_RECORD(BindTexture(target, name));
    if (OutsideBeginEndOnly()) return;
    if (target != GL_TEXTURE_2D) {
        Unsupported("glBindTexture", target);
        return;
    }
    g_glEmulation.boundTexture = name;
    BoundObject(); // a name is an object from its first binding
}

void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    // The pixels are read now, with the unpack alignment of now, even when the call only
    // goes into a display list.
    std::shared_ptr<const TextureImage> image;
    // Invalid arguments leave image null and nothing is read from pixels; SpecifyImage then
    // reports the error.
    if (ImageArgumentsValid(target, level, internalFormat, width, height, border, format, type,
                            false))
        image = MakeImage(internalFormat, width, height, format, pixels);
    GL_EMULATION_RECORD(
        SpecifyImage(target, level, internalFormat, width, height, border, format, type, image));
    SpecifyImage(target, level, internalFormat, width, height, border, format, type, image);
}

void TexParameteri(GLenum target, GLenum pname, GLint param) {
    GL_EMULATION_RECORD(TexParameteri(target, pname, param));
    if (OutsideBeginEndOnly()) return;
    if (target != GL_TEXTURE_2D) {
        Unsupported("glTexParameteri", target);
        return;
    }
    // GL 1.x's clamp reaches the border colour's half texel; WebGL has only edge clamping.
    if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && param == GL_CLAMP) {
        Unsupported("GL_CLAMP (WebGL has only GL_CLAMP_TO_EDGE) for glTexParameteri", pname);
        return;
    }
    // Edits go to a copy so that a rejected value leaves the object's parameters unchanged.
    TextureParameters p = BoundObject().parameters;
    bool valid = true;
    // Each case stores param before it is validated; the copy is dropped below when it is invalid.
    // An unknown pname goes to Unsupported and never reaches the validity check.
    switch (pname) {
    case GL_TEXTURE_WRAP_S:
        valid = IsWrap(param);
        p.wrapS = param;
        break;
    case GL_TEXTURE_WRAP_T:
        valid = IsWrap(param);
        p.wrapT = param;
        break;
    case GL_TEXTURE_MIN_FILTER:
        valid = IsMinFilter(param);
        p.minFilter = param;
        break;
    case GL_TEXTURE_MAG_FILTER:
        valid = param == GL_NEAREST || param == GL_LINEAR;
        p.magFilter = param;
        break;
    default:
        Unsupported("glTexParameteri", pname);
        return;
    }
    if (!valid) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    TextureObject& t = BoundObject();
    // A command is queued only when a value actually changes, so repeating a setting queues
    // nothing.
    if (t.parameters == p) return;
    t.parameters = p;
    Queue(TextureParametersCommand{g_glEmulation.boundTexture, p});
}

void TexEnvf(GLenum target, GLenum pname, GLfloat param) {
    GL_EMULATION_RECORD(TexEnvf(target, pname, param));
    if (OutsideBeginEndOnly()) return;
    // The mode arrives as a float and is truncated to an enum; only GL_MODULATE, GL_REPLACE and
    // GL_DECAL are kept.
    const auto mode = static_cast<GLenum>(param);
    if (target != GL_TEXTURE_ENV || pname != GL_TEXTURE_ENV_MODE ||
        (mode != GL_MODULATE && mode != GL_REPLACE && mode != GL_DECAL)) {
        // The value reported is the bad mode when the parameter name is right, else the parameter
        // name.
        Unsupported("glTexEnv", pname == GL_TEXTURE_ENV_MODE ? mode : pname);
        return;
    }
    g_glEmulation.texEnvMode = mode;
}

GLint GluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* data) {
    GLenum base;
    int n;
    // Problems are returned as GLU error codes rather than set as GL errors; the enum checks come
    // before the size and data checks.
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE || !BaseFormat(components, base, n) ||
        ClientComponents(format) == 0)
        return GLU_INVALID_ENUM;
    if (width < 1 || height < 1 || !data) return GLU_INVALID_VALUE;
    // As GLU does, sizes that are not powers of two are first scaled to the nearest ones
    // below, and sizes beyond the largest texture down to it.
    const auto powerBelow = [](int v) {
        int p = 1;
        // Doubling stops at the largest power of two not above v nor above MaxTextureSize; 300
        // gives 256, and 1 gives 1.
        while (p * 2 <= v && p * 2 <= MaxTextureSize)
            p *= 2;
        return p;
    };
    int lw = powerBelow(width), lh = powerBelow(height);
    // Level 0 is resampled nearest from the program's pixels, read with the program's own unpack
    // alignment, straight into the base format with no row padding.
    std::vector<uint8_t> level = Unpack(data, width, height, format, base, n, lw, lh);
    GlEmulationState& g = g_glEmulation;
    const GLint savedAlignment = g.unpackAlignment;
    // The levels built here are tightly packed rows of lw times n bytes, so alignment 1 is set for
    // the TexImage2D calls and the program's value is restored afterwards.
    g.unpackAlignment = 1;
    for (GLint lod = 0;; ++lod) {
        // Each level is passed with its base format as the client format, so TexImage2D's
        // conversion copies it unchanged.
        TexImage2D(GL_TEXTURE_2D, lod, components, lw, lh, 0, base, GL_UNSIGNED_BYTE, level.data());
        // Levels continue down to 1 x 1, giving the full chain that TextureComplete requires for
        // mipmap filters.
        if (lw == 1 && lh == 1) break;
        // Each level is the box filter of the one above it.
        const int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
        std::vector<uint8_t> next(static_cast<size_t>(nw) * static_cast<size_t>(nh) *
                                  static_cast<size_t>(n));
        const auto at = [&](int x, int y, int c) {
            return level[(static_cast<size_t>(y) * static_cast<size_t>(lw) +
                          static_cast<size_t>(x)) *
                             static_cast<size_t>(n) +
                         static_cast<size_t>(c)];
        };
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < n; ++c) {
                    // Coordinates are clamped to the last column or row: a level 1 wide reads its
                    // single column twice, so every output still averages four samples.
                    const int x0 = std::min(2 * x, lw - 1), x1 = std::min(2 * x + 1, lw - 1);
                    const int y0 = std::min(2 * y, lh - 1), y1 = std::min(2 * y + 1, lh - 1);
                    next[(static_cast<size_t>(y) * static_cast<size_t>(nw) +
                          static_cast<size_t>(x)) *
                             static_cast<size_t>(n) +
                         static_cast<size_t>(c)] =
                        static_cast<uint8_t>(
                            (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) /
                            4);
                }
        level = std::move(next);
        lw = nw;
        lh = nh;
    }
    g.unpackAlignment = savedAlignment;
    return 0;
}

} // namespace platform::gl_emulation

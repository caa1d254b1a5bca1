// Lights, materials and colour material, and the GL 1.x lighting equation, evaluated for
// each vertex as it is given, as GL evaluates it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

namespace {

// Spot cutoffs are kept in degrees, and this turns them into the radians that std::cos takes.
constexpr float DegreesToRadians = 3.14159265358979323846f / 180.0f;

using Vec3 = std::array<float, 3>;

float Dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A zero vector comes back unchanged instead of being divided by zero, so a zero normal, or a
// light sitting on the vertex, gives zero dot products.
Vec3 Normalized(const Vec3& v) {
    const float length = std::sqrt(Dot(v, v));
    return length > 0 ? Vec3{v[0] / length, v[1] / length, v[2] / length} : v;
}

// How many values a light parameter takes.
int LightValues(GLenum pname) {
    // Any pname not listed counts as four values, unknown ones included. Lightfv copies that many
    // values before it checks pname, which covers the colours and GL_POSITION.
    switch (pname) {
    case GL_SPOT_DIRECTION:
        return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        return 1;
    default:
        return 4;
    }
}

// The colour one side of a vertex takes: emission, the scene's ambient, and each enabled
// light's ambient, diffuse and specular terms, attenuated and cut by its spot.
Vec4 Lit(const Material& m, const Vec3& n, const Vec3& v) {
    const GlEmulationState& g = g_glEmulation;
    // The sum starts from emission plus the material ambient times the light-model ambient. Only
    // the three colour channels are summed; alpha is taken from the diffuse at the end.
    Vec3 c{m.emission[0] + m.ambient[0] * g.lightModelAmbient[0],
           m.emission[1] + m.ambient[1] * g.lightModelAmbient[1],
           m.emission[2] + m.ambient[2] * g.lightModelAmbient[2]};
    // Lights are visited in array order, and a disabled one adds nothing.
    for (const LightSource& l : g.lights) {
        if (!l.enabled) continue;
        Vec3 toLight;
        float attenuation = 1;
        // A w of zero marks a directional light, which gets no attenuation. Otherwise the position
        // is divided by w and the distance d to the vertex gives 1/(k0 + k1 d + k2 d²). For
        // example, k = (1, 0.5, 0) at d = 2 gives 1/2.
        if (l.position[3] != 0) {
            const float w = l.position[3];
            toLight = {l.position[0] / w - v[0], l.position[1] / w - v[1],
                       l.position[2] / w - v[2]};
            const float d = std::sqrt(Dot(toLight, toLight));
            attenuation = 1 / (l.attenuation[0] + l.attenuation[1] * d + l.attenuation[2] * d * d);
            toLight = Normalized(toLight);
        } else {
            // For a directional light, the position itself is the direction toward the light.
            toLight = Normalized({l.position[0], l.position[1], l.position[2]});
        }
        float spot = 1;
        // A cutoff of 180 is the only value that turns the spot off. Otherwise s is the cosine
        // between the spot direction and the ray from the light to the vertex. Inside the cone the
        // factor is s raised to spotExponent; outside it is 0. For example, a cutoff of 45 gives
        // cos ≈ 0.707, so s = 0.5 lies outside.
        if (l.spotCutoff != 180) {
            const float s = -Dot(toLight, Normalized(l.spotDirection));
            spot = s >= std::cos(l.spotCutoff * DegreesToRadians)
                       ? std::pow(std::max(s, 0.0f), l.spotExponent)
                       : 0;
        }
        // The ambient part is added even when the surface faces away from the light; only the
        // diffuse part is clamped at zero.
        const float nDotL = Dot(n, toLight);
        Vec3 term;
        for (int i = 0; i < 3; ++i)
            term[i] =
                m.ambient[i] * l.ambient[i] + std::max(nDotL, 0.0f) * m.diffuse[i] * l.diffuse[i];
        // Specular is added only when the normal faces the light, using the half vector between
        // the light and eye directions. Without a local viewer the eye direction is fixed at +z.
        if (nDotL > 0) {
            const Vec3 toEye = g.localViewer ? Normalized({-v[0], -v[1], -v[2]}) : Vec3{0, 0, 1};
            const Vec3 half =
                Normalized({toLight[0] + toEye[0], toLight[1] + toEye[1], toLight[2] + toEye[2]});
            const float nDotH = std::max(Dot(n, half), 0.0f);
            // GL takes 0 to the power 0 as 1.
            const float f = m.shininess == 0 ? 1 : std::pow(nDotH, m.shininess);
            for (int i = 0; i < 3; ++i)
                term[i] += f * m.specular[i] * l.specular[i];
        }
        // Attenuation and spot scale the whole term, ambient included.
        for (int i = 0; i < 3; ++i)
            c[i] += attenuation * spot * term[i];
    }
    // Each colour channel is clamped to 0..1. Alpha comes only from the material's diffuse alpha,
    // whatever the lights are.
    return {std::clamp(c[0], 0.0f, 1.0f), std::clamp(c[1], 0.0f, 1.0f),
            std::clamp(c[2], 0.0f, 1.0f), std::clamp(m.diffuse[3], 0.0f, 1.0f)};
}

// Material colours as bits, for what a glMaterial call sets and what colour material
// tracks.
enum MaterialBits : unsigned {
    // Each value is a single bit, so GL_AMBIENT_AND_DIFFUSE can be the union of two of them and
    // masks can remove tracked colours.
    AmbientBit = 1,
    DiffuseBit = 2,
    SpecularBit = 4,
    EmissionBit = 8,
    ShininessBit = 16
};

// Anything that is not a material colour or shininess maps to 0, which Materialfv treats as
// unsupported.
unsigned MaterialBitsOf(GLenum pname) {
    switch (pname) {
    case GL_AMBIENT:
        return AmbientBit;
    case GL_DIFFUSE:
        return DiffuseBit;
    case GL_AMBIENT_AND_DIFFUSE:
        return AmbientBit | DiffuseBit;
    case GL_SPECULAR:
        return SpecularBit;
    case GL_EMISSION:
        return EmissionBit;
    case GL_SHININESS:
        return ShininessBit;
    default:
        return 0;
    }
}

// What colour material makes follow the current colour on one face (GL_FRONT or GL_BACK).
unsigned TrackedBits(GLenum face) {
    const GlEmulationState& g = g_glEmulation;
    // The result is zero when colour material is off or set for the other face only;
    // GL_FRONT_AND_BACK tracks both faces.
    if (!g.colorMaterial) return 0;
    if (g.colorMaterialFace != GL_FRONT_AND_BACK && g.colorMaterialFace != face) return 0;
    return MaterialBitsOf(g.colorMaterialMode);
}

} // namespace

// Fills out.front and out.back from the current state. With lighting off, both take the current
// colour clamped to 0..1 and no normal is used.
void LightVertex(const Vec4& eye, BatchVertex& out) {
    const GlEmulationState& g = g_glEmulation;
    if (!g.lighting) {
        for (int i = 0; i < 4; ++i)
            out.front[i] = std::clamp(g.color[i], 0.0f, 1.0f);
        out.back = out.front;
        return;
    }
    // The normal is multiplied by the upper 3×3 of the cached normal matrix, read column-major
    // like every Mat4.
    const Mat4& m = NormalMatrix();
    const auto& n = g.normal;
    Vec3 normal{m[0] * n[0] + m[4] * n[1] + m[8] * n[2], m[1] * n[0] + m[5] * n[1] + m[9] * n[2],
                m[2] * n[0] + m[6] * n[1] + m[10] * n[2]};
    // GL rescales or normalises only when asked to; given normals are used as they are.
    if (g.normalize) {
        normal = Normalized(normal);
    } else if (g.rescaleNormal) {
        // Undoes an even scale of the model-view, by the length of the third row of its
        // inverse; a normal given longer stays longer.
        const float length = std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10]);
        if (length > 0)
            for (float& c : normal)
                c /= length;
    }
    // Lighting uses the eye position divided by its w.
    const Vec3 v{eye[0] / eye[3], eye[1] / eye[3], eye[2] / eye[3]};
    out.front = Lit(g.front, normal, v);
    // With two-sided lighting, the back is lit with the back material and the flipped normal;
    // otherwise the back shares the front colour.
    out.back = g.twoSide ? Lit(g.back, {-normal[0], -normal[1], -normal[2]}, v) : out.front;
}

// Copies the current colour into the material colours that colour material names, on the faces it
// names. Color4f and ColorMaterial call it, so a new colour reaches the materials at once while
// tracking is on.
void TrackColor() {
    GlEmulationState& g = g_glEmulation;
    if (!g.colorMaterial) return;
    const auto apply = [&](Material& m) {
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
        // The only other mode ColorMaterial accepts is GL_AMBIENT_AND_DIFFUSE.
        default:
            m.ambient = m.diffuse = g.color;
            break;
        }
    };
    // GL_FRONT_AND_BACK passes both tests and updates both materials.
    if (g.colorMaterialFace != GL_BACK) apply(g.front);
    if (g.colorMaterialFace != GL_FRONT) apply(g.back);
}

void Lightfv(GLenum light, GLenum pname, const GLfloat* params) {
    // Only as many values as pname takes are copied into a zeroed four-vector, so the recorded
    // call holds its own data.
    Vec4 v{0, 0, 0, 0};
    std::memcpy(v.data(), params, static_cast<size_t>(LightValues(pname)) * sizeof(float));
    GL_EMULATION_RECORD(Lightfv(light, pname, v.data()));
    if (OutsideBeginEndOnly()) return;
    GlEmulationState& g = g_glEmulation;
    // A light is GL_LIGHT0 plus an index below MaxLights; anything else sets GL_INVALID_ENUM and
    // changes nothing.
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + MaxLights) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    LightSource& l = g.lights[light - GL_LIGHT0];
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
        // Kept in eye coordinates: the model-view matrix of this moment applies.
        l.position = Transform(g.modelview.back(), v);
        break;
    case GL_SPOT_DIRECTION: {
        // A spot direction is a direction, so only the upper 3×3 of the model-view applies, with
        // no translation.
        const Mat4& m = g.modelview.back();
        for (int i = 0; i < 3; ++i)
            l.spotDirection[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2];
        break;
    }
    case GL_SPOT_EXPONENT:
        // An exponent outside 0..128 sets GL_INVALID_VALUE and leaves the light unchanged.
        if (v[0] < 0 || v[0] > 128) return SetError(GL_INVALID_VALUE);
        l.spotExponent = v[0];
        break;
    case GL_SPOT_CUTOFF:
        if ((v[0] < 0 || v[0] > 90) && v[0] != 180) return SetError(GL_INVALID_VALUE);
        l.spotCutoff = v[0];
        break;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        if (v[0] < 0) return SetError(GL_INVALID_VALUE);
        // The three attenuation enums are consecutive, so they index constant, linear and
        // quadratic as 0, 1 and 2.
        l.attenuation[pname - GL_CONSTANT_ATTENUATION] = v[0];
        break;
    default:
        Unsupported("glLightfv", pname);
    }
}

void Lightf(GLenum light, GLenum pname, GLfloat param) {
    // One value where GL wants four would be read past.
    if (LightValues(pname) != 1) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    Lightfv(light, pname, &param);
}

void LightModelfv(GLenum pname, const GLfloat* params) {
    // Only the ambient colour reads four values; the two flags read params[0] alone, which is all
    // that LightModelf supplies.
    Vec4 v{params[0], 0, 0, 0};
    if (pname == GL_LIGHT_MODEL_AMBIENT) std::memcpy(v.data(), params, sizeof v);
    GL_EMULATION_RECORD(LightModelfv(pname, v.data()));
    if (OutsideBeginEndOnly()) return;
    GlEmulationState& g = g_glEmulation;
    switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT:
        g.lightModelAmbient = v;
        break;
    case GL_LIGHT_MODEL_TWO_SIDE:
        // Any nonzero value turns the flag on.
        g.twoSide = v[0] != 0;
        break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        g.localViewer = v[0] != 0;
        break;
    default:
        Unsupported("glLightModel", pname);
    }
}

void LightModelf(GLenum pname, GLfloat param) {
    // The ambient colour needs four values, so it is refused here.
    if (pname == GL_LIGHT_MODEL_AMBIENT) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    LightModelfv(pname, &param);
}

void Materialfv(GLenum face, GLenum pname, const GLfloat* params) {
    // Shininess takes one value; every other pname is read as four.
    Vec4 v{params[0], 0, 0, 0};
    if (pname != GL_SHININESS) std::memcpy(v.data(), params, sizeof v);
    GL_EMULATION_RECORD(Materialfv(face, pname, v.data()));
    // One of the calls GL allows between glBegin and glEnd: it applies from the next vertex.
    GlEmulationState& g = g_glEmulation;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    if (pname == GL_SHININESS && (v[0] < 0 || v[0] > 128)) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    const unsigned bits = MaterialBitsOf(pname);
    if (bits == 0) {
        Unsupported("glMaterialfv", pname);
        return;
    }
    // What colour material tracks follows the current colour, whatever glMaterial says.
    const auto apply = [&v](Material& m, unsigned set) {
        if (set & AmbientBit) m.ambient = v;
        if (set & DiffuseBit) m.diffuse = v;
        if (set & SpecularBit) m.specular = v;
        if (set & EmissionBit) m.emission = v;
        if (set & ShininessBit) m.shininess = v[0];
    };
    // Bits that colour material tracks on a face are masked off. For example,
    // GL_AMBIENT_AND_DIFFUSE with GL_DIFFUSE tracked on the front sets only the front's ambient.
    if (face != GL_BACK) apply(g.front, bits & ~TrackedBits(GL_FRONT));
    if (face != GL_FRONT) apply(g.back, bits & ~TrackedBits(GL_BACK));
}

void Materialf(GLenum face, GLenum pname, GLfloat param) {
    // Shininess is the only single-valued material parameter.
    if (pname != GL_SHININESS) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    Materialfv(face, pname, &param);
}

void ColorMaterial(GLenum face, GLenum mode) {
    GL_EMULATION_RECORD(ColorMaterial(face, mode));
    if (OutsideBeginEndOnly()) return;
    if ((face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) ||
        (mode != GL_AMBIENT && mode != GL_DIFFUSE && mode != GL_SPECULAR && mode != GL_EMISSION &&
         mode != GL_AMBIENT_AND_DIFFUSE)) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    g_glEmulation.colorMaterialFace = face;
    g_glEmulation.colorMaterialMode = mode;
    // Once the face and mode change, the current colour is copied into the newly tracked colours,
    // if colour material is enabled.
    TrackColor();
}

} // namespace platform::gl_emulation

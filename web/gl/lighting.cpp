// Lights, materials and the lighting equation of OpenGL 1.1, evaluated once per vertex.
//
// For each vertex, in eye coordinates:
//   colour = emission + ambient(material) * ambient(light model)
//          + sum over the enabled lights of attenuation * spot *
//            ( ambient(material) * ambient(light)
//            + max(n . L, 0) * diffuse(material) * diffuse(light)
//            + (n . L > 0 ? max(n . H, 0) ^ shininess : 0) * specular(material) * specular(light) )
//   alpha  = the material's diffuse alpha
// L points from the vertex to the light; H is halfway between L and the direction to the
// eye, which is (0, 0, 1) unless the light model has a local viewer. Attenuation and the
// spot cone apply to positional lights only. The result is clamped to [0, 1]. What the
// equation needs of a light's place and spot cone is worked out when glLight sets them.
#include <algorithm>
#include <cmath>

#include "cache.h"
#include "layer.h"
#include "lists.h"
#include "lighting.h"
#include "vertex.h"

namespace gl11 {

static float dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A zero vector stays zero instead of being divided by its length; its dot products are then 0, so
// it adds no diffuse light.
static void normalize(float v[3])
{
    const float length = std::sqrt(dot(v, v));
    if (length > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

Vec4 lightVertex(const Vec4 &eye, const float n[3], const Material &m)
{
    float r = m.emission.x + m.ambient.x * gs.lightModelAmbient.x;
    float g = m.emission.y + m.ambient.y * gs.lightModelAmbient.y;
    float b = m.emission.z + m.ambient.z * gs.lightModelAmbient.z;
    const float v[3] = {eye.x / eye.w, eye.y / eye.w, eye.z / eye.w};

    for (const Light &light : gs.lights) {
        if (!light.enabled) continue;
        float l[3];
        float factor = 1; // attenuation times spot
        if (light.position.w != 0) {
            for (int i = 0; i < 3; ++i)
                l[i] = light.point[i] - v[i];
            const float distance = std::sqrt(dot(l, l));
            if (distance > 0)
                for (float &c : l)
                    c /= distance;
            const float *k = light.attenuation;
            if (k[0] != 1 || k[1] != 0 || k[2] != 0)
                factor = 1 / (k[0] + k[1] * distance + k[2] * distance * distance);
            if (light.spotCutoff != 180) {
                const float fromLight[3] = {-l[0], -l[1], -l[2]};
                const float cosine = dot(fromLight, light.spotUnit);
                factor *= cosine >= light.spotCosCutoff
                              ? std::pow(std::max(cosine, 0.0f), light.spotExponent)
                              : 0.0f;
            }
        } else {
            l[0] = light.toward[0], l[1] = light.toward[1], l[2] = light.toward[2];
        }
        if (factor == 0) continue;

        float sr = m.ambient.x * light.ambient.x;
        float sg = m.ambient.y * light.ambient.y;
        float sb = m.ambient.z * light.ambient.z;
        const float nl = dot(n, l);
        if (nl > 0) {
            sr += nl * m.diffuse.x * light.diffuse.x;
            sg += nl * m.diffuse.y * light.diffuse.y;
            sb += nl * m.diffuse.z * light.diffuse.z;
            float h[3];
            if (gs.localViewer) {
                float toEye[3] = {-v[0], -v[1], -v[2]};
                normalize(toEye);
                for (int i = 0; i < 3; ++i)
                    h[i] = l[i] + toEye[i];
            } else {
                h[0] = l[0], h[1] = l[1], h[2] = l[2] + 1;
            }
            normalize(h);
            const float nh = std::max(dot(n, h), 0.0f);
            const float power = std::pow(nh, m.shininess);
            sr += power * m.specular.x * light.specular.x;
            sg += power * m.specular.y * light.specular.y;
            sb += power * m.specular.z * light.specular.z;
        }
        r += factor * sr;
        g += factor * sg;
        b += factor * sb;
    }
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(m.diffuse.w)};
}

// Returns null once the error is recorded, so the caller only has to stop.
static Light *lightOf(GLenum light)
{
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + kLights) {
        setError(GL_INVALID_ENUM);
        return nullptr;
    }
    return &gs.lights[light - GL_LIGHT0];
}

// What lightVertex needs of a light's place and spot, from the values glLight sets.
static void derive(Light &light)
{
    const float w = light.position.w; // 0 for a directional light, which has no place
    for (int i = 0; i < 3; ++i) {
        light.point[i] = w != 0 ? (&light.position.x)[i] / w : 0;
        light.toward[i] = (&light.position.x)[i];
        light.spotUnit[i] = light.spotDirection[i];
    }
    normalize(light.toward);
    normalize(light.spotUnit);
    light.spotCosCutoff = float(std::cos(light.spotCutoff * M_PI / 180));
}

// Each vertex takes the lights as they are when it is specified (setState, layer.h).
static void setLight(GLenum which, GLenum pname, const GLfloat *p)
{
    if (refusedBetweenBeginEnd()) return;
    Light *light = lightOf(which);
    if (!light) return;
    switch (pname) {
    case GL_AMBIENT: setState(light->ambient, Vec4{p[0], p[1], p[2], p[3]}); break;
    case GL_DIFFUSE: setState(light->diffuse, Vec4{p[0], p[1], p[2], p[3]}); break;
    case GL_SPECULAR: setState(light->specular, Vec4{p[0], p[1], p[2], p[3]}); break;
    case GL_POSITION:
        // Placed by the model-view matrix of this moment, and kept in eye coordinates.
        if (setState(light->position, gs.modelview.back() * Vec4{p[0], p[1], p[2], p[3]}))
            derive(*light);
        break;
    case GL_SPOT_DIRECTION: {
        const float *m = gs.modelview.back().m;
        float direction[3];
        for (int i = 0; i < 3; ++i)
            direction[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2];
        if (setState(light->spotDirection, direction)) derive(*light);
        break;
    }
    case GL_SPOT_EXPONENT:
        if (p[0] < 0 || p[0] > 128) return setError(GL_INVALID_VALUE);
        setState(light->spotExponent, p[0]);
        break;
    case GL_SPOT_CUTOFF:
        if ((p[0] < 0 || p[0] > 90) && p[0] != 180) return setError(GL_INVALID_VALUE);
        if (setState(light->spotCutoff, p[0])) derive(*light);
        break;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        if (p[0] < 0) return setError(GL_INVALID_VALUE);
        setState(light->attenuation[pname - GL_CONSTANT_ATTENUATION], p[0]);
        break;
    default: setError(GL_INVALID_ENUM);
    }
}

// Which material colours glMaterial may write: those that colour material does not track
// while it is on, since those follow glColor.
static bool trackedByColor(int face, GLenum pname)
{
    if (!gs.colorMaterial) return false;
    // Face 0 is the front and 1 the back. GL_FRONT_AND_BACK passes this test for both, leaving the
    // decision to the mode.
    if ((face == 0 && gs.colorMaterialFace == GL_BACK) ||
        (face == 1 && gs.colorMaterialFace == GL_FRONT))
        return false;
    // setMaterial asks about ambient and diffuse one at a time, so the combined mode has to match
    // either name.
    if (gs.colorMaterialMode == GL_AMBIENT_AND_DIFFUSE)
        return pname == GL_AMBIENT || pname == GL_DIFFUSE;
    return pname == gs.colorMaterialMode;
}

// Taken by each vertex as it is specified, and so, alone of these, allowed between glBegin and
// glEnd, where it changes the vertices after it.
static void setMaterial(GLenum faces, GLenum pname, const GLfloat *p)
{
    if (faces != GL_FRONT && faces != GL_BACK && faces != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    if (pname == GL_SHININESS && (p[0] < 0 || p[0] > 128)) return setError(GL_INVALID_VALUE);
    if (gs.inside) materialChanged(); // the vertices after it take the new material
    for (int face = 0; face < 2; ++face) {
        if ((face == 0 && faces == GL_BACK) || (face == 1 && faces == GL_FRONT)) continue;
        Material &m = gs.material[face];
        // A colour has four values; glMaterialf hands over only one, the shininess.
        const auto c = [p] { return Vec4{p[0], p[1], p[2], p[3]}; };
        // What colorMaterialSwitched keeps, as Mesa 22.3 applies glMaterial calls made outside
        // glBegin/glEnd.
        const auto written = [face](unsigned part) {
            if (!gs.inside) gs.materialWritten[face] |= part;
        };
        switch (pname) {
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_EMISSION:
            if (trackedByColor(face, pname)) break;
            written(pname == GL_AMBIENT    ? kAmbientPart
                    : pname == GL_DIFFUSE  ? kDiffusePart
                    : pname == GL_SPECULAR ? kSpecularPart
                                           : kEmissionPart);
            setState(pname == GL_AMBIENT    ? m.ambient
                     : pname == GL_DIFFUSE  ? m.diffuse
                     : pname == GL_SPECULAR ? m.specular
                                            : m.emission,
                     c());
            break;
        case GL_AMBIENT_AND_DIFFUSE:
            if (!trackedByColor(face, GL_AMBIENT)) {
                setState(m.ambient, c());
                written(kAmbientPart);
            }
            if (!trackedByColor(face, GL_DIFFUSE)) {
                setState(m.diffuse, c());
                written(kDiffusePart);
            }
            break;
        case GL_SHININESS: setState(m.shininess, p[0]); break;
        case GL_COLOR_INDEXES: break; // colour index mode has no place in an RGBA window
        default: return setError(GL_INVALID_ENUM);
        }
    }
}

static void setLightModel(GLenum pname, const GLfloat *p)
{
    if (refusedBetweenBeginEnd()) return;
    switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT:
        setState(gs.lightModelAmbient, Vec4{p[0], p[1], p[2], p[3]});
        break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER: setState(gs.localViewer, p[0] != 0); break;
    case GL_LIGHT_MODEL_TWO_SIDE: setState(gs.twoSide, p[0] != 0); break;
    default: setError(GL_INVALID_ENUM);
    }
}

// Integer colours map their whole range onto [-1, 1]; other integer values are taken as they
// are.
static bool isColor(GLenum pname)
{
    return pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR ||
           pname == GL_EMISSION || pname == GL_AMBIENT_AND_DIFFUSE ||
           pname == GL_LIGHT_MODEL_AMBIENT;
}

static void toFloats(GLenum pname, const GLint *in, GLfloat out[4], int count)
{
    // The largest int, 2147483647, gives 4294967295 / 4294967295 = 1 and the smallest gives -1; 0
    // becomes about 2.3e-10, not exactly 0. The factor 2.0 makes the sum a double, so it cannot
    // overflow an int.
    for (int i = 0; i < count; ++i)
        out[i] = isColor(pname) ? GLfloat((2.0 * in[i] + 1) / 4294967295.0) : GLfloat(in[i]);
}

// Says how many values may be read from the caller's array; the largest answer, 4, is the size of
// the buffers in the integer forms. Unknown names count as 1 and are refused later by the setters.
static int countOf(GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_POSITION:
    case GL_LIGHT_MODEL_AMBIENT: return 4;
    case GL_SPOT_DIRECTION:
    case GL_COLOR_INDEXES: return 3;
    default: return 1;
    }
}

// The scalar forms take only scalar parameters.
static bool scalar(GLenum pname)
{
    return countOf(pname) == 1;
}

} // namespace gl11

using namespace gl11;

extern "C" {

void glLightfv(GLenum light, GLenum pname, const GLfloat *params)
{
    if (compiling()) return compile([=, values = copied(params, std::size_t(countOf(pname)))] { glLightfv(light, pname, pointerTo(values)); });
    setLight(light, pname, params);
}

void glLightiv(GLenum light, GLenum pname, const GLint *params)
{
    if (compiling()) return compile([=, values = copied(params, std::size_t(countOf(pname)))] { glLightiv(light, pname, pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    GLfloat p[4];
    toFloats(pname, params, p, countOf(pname));
    setLight(light, pname, p);
}

void glLightf(GLenum light, GLenum pname, GLfloat param)
{
    if (compiling()) return compile([=] { glLightf(light, pname, param); });
    if (refusedBetweenBeginEnd()) return;
    if (!scalar(pname)) return setError(GL_INVALID_ENUM);
    setLight(light, pname, &param);
}

void glLighti(GLenum light, GLenum pname, GLint param)
{
    // A plain conversion is enough, since the colours, which need scaling, are refused by the
    // scalar form.
    glLightf(light, pname, GLfloat(param));
}

void glLightModelfv(GLenum pname, const GLfloat *params)
{
    if (compiling()) return compile([=, values = copied(params, std::size_t(countOf(pname)))] { glLightModelfv(pname, pointerTo(values)); });
    setLightModel(pname, params);
}

void glLightModeliv(GLenum pname, const GLint *params)
{
    if (compiling()) return compile([=, values = copied(params, std::size_t(countOf(pname)))] { glLightModeliv(pname, pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    GLfloat p[4];
    toFloats(pname, params, p, countOf(pname));
    setLightModel(pname, p);
}

void glLightModelf(GLenum pname, GLfloat param)
{
    if (compiling()) return compile([=] { glLightModelf(pname, param); });
    if (refusedBetweenBeginEnd()) return;
    if (!scalar(pname)) return setError(GL_INVALID_ENUM);
    setLightModel(pname, &param);
}

void glLightModeli(GLenum pname, GLint param)
{
    glLightModelf(pname, GLfloat(param));
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat *params)
{
    if (compiling()) return compile([=, values = copied(params, std::size_t(countOf(pname)))] { glMaterialfv(face, pname, pointerTo(values)); });
    setMaterial(face, pname, params);
}

void glMaterialiv(GLenum face, GLenum pname, const GLint *params)
{
    if (compiling()) return compile([=, values = copied(params, std::size_t(countOf(pname)))] { glMaterialiv(face, pname, pointerTo(values)); });
    GLfloat p[4];
    toFloats(pname, params, p, countOf(pname));
    setMaterial(face, pname, p);
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param)
{
    if (compiling()) return compile([=] { glMaterialf(face, pname, param); });
    if (pname != GL_SHININESS) return setError(GL_INVALID_ENUM);
    setMaterial(face, pname, &param);
}

void glMateriali(GLenum face, GLenum pname, GLint param)
{
    glMaterialf(face, pname, GLfloat(param));
}

void glColorMaterial(GLenum face, GLenum mode)
{
    if (compiling()) return compile([=] { glColorMaterial(face, mode); });
    if (refusedBetweenBeginEnd()) return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    if (mode != GL_AMBIENT && mode != GL_DIFFUSE && mode != GL_SPECULAR && mode != GL_EMISSION &&
        mode != GL_AMBIENT_AND_DIFFUSE)
        return setError(GL_INVALID_ENUM);
    // The material colours it now tracks take the current colour at once.
    settleCurrentValues();
    const bool faceChanged = setState(gs.colorMaterialFace, face);
    if (setState(gs.colorMaterialMode, mode) || faceChanged) colorMaterialChanged();
}

void glShadeModel(GLenum mode)
{
    if (compiling()) return compile([=] { glShadeModel(mode); });
    if (refusedBetweenBeginEnd()) return;
    if (mode != GL_FLAT && mode != GL_SMOOTH) return setError(GL_INVALID_ENUM);
    setState(gs.shadeModel, mode);
}

} // extern "C"

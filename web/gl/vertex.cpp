// Immediate mode: the current colour, normal and texture coordinate, and glBegin ... glEnd.
//
// Each glVertex takes the current values of its moment (and the material, which colour
// material may have copied the colour into); between glBegin and glEnd nothing else can change.
// At glEnd the pair is finished with the state of that moment (cache.cpp, which draws last
// frame's result again where nothing it depends on changed): each vertex's place in clip space,
// its colour lit for the front face (and the back face too when both are lit), its texture
// coordinate through the texture matrix; then the finished vertices go to rasterisation.
#include <cmath>

#include "cache.h"
#include "layer.h"
#include "lists.h"
#include "lighting.h"
#include "vertex.h"

namespace gl11 {

// With colour material on, glColor writes the material's colours that it tracks.
static void trackColor()
{
    if (!gs.colorMaterial) return;
    if (gs.inside) materialChanged();
    for (int face = 0; face < 2; ++face) {
        if ((face == 0 && gs.colorMaterialFace == GL_BACK) ||
            (face == 1 && gs.colorMaterialFace == GL_FRONT))
            continue;
        Material &m = gs.material[face];
        switch (gs.colorMaterialMode) {
        case GL_AMBIENT: m.ambient = gs.color; break;
        case GL_DIFFUSE: m.diffuse = gs.color; break;
        case GL_SPECULAR: m.specular = gs.color; break;
        case GL_EMISSION: m.emission = gs.color; break;
        default: m.ambient = m.diffuse = gs.color; break; // GL_AMBIENT_AND_DIFFUSE
        }
    }
}

// Lets enable() bring the material up to date when GL_COLOR_MATERIAL is switched on, instead of
// waiting for the next glColor.
void colorMaterialChanged()
{
    trackColor();
}

void settleCurrentValues()
{
    gs.materialWritten[0] = gs.materialWritten[1] = 0;
}

void colorMaterialSwitched(bool on)
{
    if (!on) return settleCurrentValues();
    const Material set[2] = {gs.material[0], gs.material[1]};
    trackColor();
    for (int face = 0; face < 2; ++face) {
        Material &m = gs.material[face];
        const unsigned written = gs.materialWritten[face];
        if (written & kAmbientPart) m.ambient = set[face].ambient;
        if (written & kDiffusePart) m.diffuse = set[face].diffuse;
        if (written & kSpecularPart) m.specular = set[face].specular;
        if (written & kEmissionPart) m.emission = set[face].emission;
    }
    settleCurrentValues();
}

// A colour or normal component as OpenGL 1.1 takes it: integers map their whole range,
// unsigned ones onto [0, 1], signed ones onto [-1, 1] as (2c + 1) / (2^b - 1); floating-point
// values are taken as they are, doubles rounded to float. A byte is worked out in single
// precision, times 1/255 rounded, as Mesa 22.3 does.
static float unitOf(GLbyte c) { return (2.0f * c + 1.0f) * (1.0f / 255.0f); }
static float unitOf(GLubyte c) { return c / 255.0f; }
static float unitOf(GLshort c) { return float((2.0 * c + 1) / 65535); }
static float unitOf(GLushort c) { return c / 65535.0f; }
static float unitOf(GLint c) { return float((2.0 * c + 1) / 4294967295.0); }
static float unitOf(GLuint c) { return float(c / 4294967295.0); }
static float unitOf(GLfloat c) { return c; }
static float unitOf(GLdouble c) { return float(c); }

static void setNormal(float x, float y, float z)
{
    if (compiling()) return compile([=] { setNormal(x, y, z); });
    gs.normalIn[0] = x, gs.normalIn[1] = y, gs.normalIn[2] = z;
}

// The current values and the vertex: every form of glColor, glNormal, glTexCoord and glVertex
// comes here, and so a display list keeps each as one of these.
static void setColor(float r, float g, float b, float a)
{
    if (compiling()) return compile([=] { setColor(r, g, b, a); });
    gs.color = {r, g, b, a};
    trackColor();
}

static void setTexCoord(float s, float t, float r, float q)
{
    if (compiling()) return compile([=] { setTexCoord(s, t, r, q); });
    gs.texCoord = {s, t, r, q};
}

static void vertex(float x, float y, float z, float w);

// A vertex kept by the list being made: apart, so that the vertices drawn now pay nothing for
// it.
static void keepVertex(float x, float y, float z, float w)
{
    compile([=] { vertex(x, y, z, w); });
}

static void vertex(float x, float y, float z, float w)
{
    if (compiling()) return keepVertex(x, y, z, w);
    if (!gs.inside) return; // outside glBegin/glEnd a vertex does nothing
    vertexGiven(x, y, z, w);
}

Vertex finishVertex(const VertexInput &given, const Material *material)
{
    const Vec4 object{given.position[0], given.position[1], given.position[2], given.position[3]};
    const Vec4 color{given.color[0], given.color[1], given.color[2], given.color[3]};
    const Vec4 texCoord{given.texCoord[0], given.texCoord[1], given.texCoord[2], given.texCoord[3]};
    Vertex v;
    v.clip = modelviewProjection() * object;
    const bool eyeNeeded = gs.lighting || gs.clipPlanes != 0 || gs.fog;
    const Vec4 eye = eyeNeeded ? gs.modelview.back() * object : Vec4{0, 0, 0, 1};
    v.eye = eye;
    if (gs.lighting) {
        const float *n = normalMatrix();
        const float *in = given.normal;
        float normal[3] = {n[0] * in[0] + n[1] * in[1] + n[2] * in[2],
                           n[3] * in[0] + n[4] * in[1] + n[5] * in[2],
                           n[6] * in[0] + n[7] * in[1] + n[8] * in[2]};
        if (gs.normalize) {
            const float length =
                std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
            if (length > 0)
                for (float &c : normal)
                    c /= length;
        }
        v.front = lightVertex(eye, normal, material[0]);
        if (gs.twoSide) {
            const float back[3] = {-normal[0], -normal[1], -normal[2]};
            v.back = lightVertex(eye, back, material[1]);
        } else {
            v.back = v.front;
        }
    } else {
        // Unlit, the colour is clamped as a lit one is.
        v.front = {clamp01(color.x), clamp01(color.y), clamp01(color.z), clamp01(color.w)};
        v.back = v.front;
    }
    const Vec4 t = gs.textureIdentity ? texCoord : gs.texture.back() * texCoord;
    // The texture is looked up at (s / q, t / q); r has no use with two-dimensional textures.
    v.s = t.x, v.t = t.y, v.q = t.w;
    v.edge = given.edge != 0;
    return v;
}

} // namespace gl11

using namespace gl11;

extern "C" {

void glBegin(GLenum mode)
{
    if (compiling()) return compile([=] { glBegin(mode); });
    if (refusedBetweenBeginEnd()) return;
    if (mode > GL_POLYGON) return setError(GL_INVALID_ENUM);
    settleCurrentValues();
    gs.inside = true;
    gs.primitive = mode;
    pairBegun(mode);
}

void glEnd()
{
    if (compiling()) return compile([=] { glEnd(); });
    if (!gs.inside) return setError(GL_INVALID_OPERATION);
    gs.inside = false;
    pairEnded();
}

void glEdgeFlag(GLboolean flag)
{
    if (compiling()) return compile([=] { glEdgeFlag(flag); });
    gs.edgeFlag = flag != GL_FALSE;
}

void glEdgeFlagv(const GLboolean *flag)
{
    glEdgeFlag(*flag);
}

// Every form of glVertex, glNormal, glColor and glTexCoord: each count of values, each type,
// and each with its values in an array (the "v" forms). A missing coordinate of a vertex or
// texture coordinate is 0 and its last 1, a missing alpha 1.

#define GL11_VERTEX_FORMS(suffix, T)                                                               \
    void glVertex2##suffix(T x, T y) { vertex(float(x), float(y), 0, 1); }                        \
    void glVertex3##suffix(T x, T y, T z) { vertex(float(x), float(y), float(z), 1); }            \
    void glVertex4##suffix(T x, T y, T z, T w) { vertex(float(x), float(y), float(z), float(w)); } \
    void glVertex2##suffix##v(const T *v) { vertex(float(v[0]), float(v[1]), 0, 1); }             \
    void glVertex3##suffix##v(const T *v) { vertex(float(v[0]), float(v[1]), float(v[2]), 1); }   \
    void glVertex4##suffix##v(const T *v)                                                          \
    {                                                                                              \
        vertex(float(v[0]), float(v[1]), float(v[2]), float(v[3]));                                \
    }
GL11_VERTEX_FORMS(s, GLshort)
GL11_VERTEX_FORMS(i, GLint)
GL11_VERTEX_FORMS(f, GLfloat)
GL11_VERTEX_FORMS(d, GLdouble)
#undef GL11_VERTEX_FORMS

#define GL11_NORMAL_FORMS(suffix, T)                                                               \
    void glNormal3##suffix(T x, T y, T z) { setNormal(unitOf(x), unitOf(y), unitOf(z)); }         \
    void glNormal3##suffix##v(const T *v) { setNormal(unitOf(v[0]), unitOf(v[1]), unitOf(v[2])); }
GL11_NORMAL_FORMS(b, GLbyte)
GL11_NORMAL_FORMS(s, GLshort)
GL11_NORMAL_FORMS(i, GLint)
GL11_NORMAL_FORMS(f, GLfloat)
GL11_NORMAL_FORMS(d, GLdouble)
#undef GL11_NORMAL_FORMS

#define GL11_COLOR_FORMS(suffix, T)                                                                \
    void glColor3##suffix(T r, T g, T b) { setColor(unitOf(r), unitOf(g), unitOf(b), 1); }        \
    void glColor4##suffix(T r, T g, T b, T a)                                                      \
    {                                                                                              \
        setColor(unitOf(r), unitOf(g), unitOf(b), unitOf(a));                                      \
    }                                                                                              \
    void glColor3##suffix##v(const T *v) { setColor(unitOf(v[0]), unitOf(v[1]), unitOf(v[2]), 1); } \
    void glColor4##suffix##v(const T *v)                                                           \
    {                                                                                              \
        setColor(unitOf(v[0]), unitOf(v[1]), unitOf(v[2]), unitOf(v[3]));                          \
    }
GL11_COLOR_FORMS(b, GLbyte)
GL11_COLOR_FORMS(ub, GLubyte)
GL11_COLOR_FORMS(s, GLshort)
GL11_COLOR_FORMS(us, GLushort)
GL11_COLOR_FORMS(i, GLint)
GL11_COLOR_FORMS(ui, GLuint)
GL11_COLOR_FORMS(f, GLfloat)
GL11_COLOR_FORMS(d, GLdouble)
#undef GL11_COLOR_FORMS

#define GL11_TEX_COORD_FORMS(suffix, T)                                                            \
    void glTexCoord1##suffix(T s) { setTexCoord(float(s), 0, 0, 1); }                             \
    void glTexCoord2##suffix(T s, T t) { setTexCoord(float(s), float(t), 0, 1); }                 \
    void glTexCoord3##suffix(T s, T t, T r) { setTexCoord(float(s), float(t), float(r), 1); }     \
    void glTexCoord4##suffix(T s, T t, T r, T q)                                                   \
    {                                                                                              \
        setTexCoord(float(s), float(t), float(r), float(q));                                       \
    }                                                                                              \
    void glTexCoord1##suffix##v(const T *v) { setTexCoord(float(v[0]), 0, 0, 1); }                \
    void glTexCoord2##suffix##v(const T *v) { setTexCoord(float(v[0]), float(v[1]), 0, 1); }      \
    void glTexCoord3##suffix##v(const T *v)                                                        \
    {                                                                                              \
        setTexCoord(float(v[0]), float(v[1]), float(v[2]), 1);                                     \
    }                                                                                              \
    void glTexCoord4##suffix##v(const T *v)                                                        \
    {                                                                                              \
        setTexCoord(float(v[0]), float(v[1]), float(v[2]), float(v[3]));                           \
    }
GL11_TEX_COORD_FORMS(s, GLshort)
GL11_TEX_COORD_FORMS(i, GLint)
GL11_TEX_COORD_FORMS(f, GLfloat)
GL11_TEX_COORD_FORMS(d, GLdouble)
#undef GL11_TEX_COORD_FORMS

// A rectangle is the polygon of its four corners at z = 0, counter-clockwise when the first
// corner is the lower left.
#define GL11_RECT_FORMS(suffix, T)                                                                 \
    void glRect##suffix(T x1, T y1, T x2, T y2)                                                    \
    {                                                                                              \
        if (compiling()) return compile([=] { glRect##suffix(x1, y1, x2, y2); });                \
        if (refusedBetweenBeginEnd()) return;                                                      \
        glBegin(GL_POLYGON);                                                                       \
        glVertex2##suffix(x1, y1);                                                                 \
        glVertex2##suffix(x2, y1);                                                                 \
        glVertex2##suffix(x2, y2);                                                                 \
        glVertex2##suffix(x1, y2);                                                                 \
        glEnd();                                                                                   \
    }                                                                                              \
    void glRect##suffix##v(const T *v1, const T *v2) { glRect##suffix(v1[0], v1[1], v2[0], v2[1]); }
GL11_RECT_FORMS(s, GLshort)
GL11_RECT_FORMS(i, GLint)
GL11_RECT_FORMS(f, GLfloat)
GL11_RECT_FORMS(d, GLdouble)
#undef GL11_RECT_FORMS

} // extern "C"

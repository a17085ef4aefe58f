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

void colorMaterialChanged()
{
    trackColor();
}

static void setColor(float r, float g, float b, float a)
{
    gs.color = {r, g, b, a};
    trackColor();
}

static void vertex(float x, float y, float z, float w)
{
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
    if (gs.lighting) {
        const Vec4 eye = gs.modelview.back() * object;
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
    if (refusedBetweenBeginEnd()) return;
    if (mode > GL_POLYGON) return setError(GL_INVALID_ENUM);
    gs.inside = true;
    gs.primitive = mode;
    pairBegun(mode);
}

void glEnd()
{
    if (!gs.inside) return setError(GL_INVALID_OPERATION);
    gs.inside = false;
    pairEnded();
}

void glEdgeFlag(GLboolean flag)
{
    gs.edgeFlag = flag != GL_FALSE;
}

// ---- Vertices ----

void glVertex2f(GLfloat x, GLfloat y) { vertex(x, y, 0, 1); }
void glVertex2d(GLdouble x, GLdouble y) { vertex(GLfloat(x), GLfloat(y), 0, 1); }
void glVertex2i(GLint x, GLint y) { vertex(GLfloat(x), GLfloat(y), 0, 1); }
void glVertex2s(GLshort x, GLshort y) { vertex(x, y, 0, 1); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { vertex(x, y, z, 1); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    vertex(GLfloat(x), GLfloat(y), GLfloat(z), 1);
}
void glVertex3i(GLint x, GLint y, GLint z) { vertex(GLfloat(x), GLfloat(y), GLfloat(z), 1); }
void glVertex3s(GLshort x, GLshort y, GLshort z) { vertex(x, y, z, 1); }
void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) { vertex(x, y, z, w); }
void glVertex4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w)
{
    vertex(GLfloat(x), GLfloat(y), GLfloat(z), GLfloat(w));
}
void glVertex4i(GLint x, GLint y, GLint z, GLint w)
{
    vertex(GLfloat(x), GLfloat(y), GLfloat(z), GLfloat(w));
}
void glVertex2fv(const GLfloat *v) { vertex(v[0], v[1], 0, 1); }
void glVertex2dv(const GLdouble *v) { glVertex2d(v[0], v[1]); }
void glVertex2iv(const GLint *v) { glVertex2i(v[0], v[1]); }
void glVertex3fv(const GLfloat *v) { vertex(v[0], v[1], v[2], 1); }
void glVertex3dv(const GLdouble *v) { glVertex3d(v[0], v[1], v[2]); }
void glVertex3iv(const GLint *v) { glVertex3i(v[0], v[1], v[2]); }
void glVertex4fv(const GLfloat *v) { vertex(v[0], v[1], v[2], v[3]); }
void glVertex4dv(const GLdouble *v) { glVertex4d(v[0], v[1], v[2], v[3]); }

// ---- Normals ----

void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    gs.normalIn[0] = x, gs.normalIn[1] = y, gs.normalIn[2] = z;
}
void glNormal3d(GLdouble x, GLdouble y, GLdouble z)
{
    glNormal3f(GLfloat(x), GLfloat(y), GLfloat(z));
}
// Integer normals map their whole range onto [-1, 1], as colours do.
void glNormal3i(GLint x, GLint y, GLint z)
{
    const double k = 2.0 / 4294967295.0;
    glNormal3f(GLfloat((2.0 * x + 1) * k / 2), GLfloat((2.0 * y + 1) * k / 2),
               GLfloat((2.0 * z + 1) * k / 2));
}
void glNormal3fv(const GLfloat *v) { glNormal3f(v[0], v[1], v[2]); }
void glNormal3dv(const GLdouble *v) { glNormal3d(v[0], v[1], v[2]); }

// ---- Colours ----

void glColor3f(GLfloat r, GLfloat g, GLfloat b) { setColor(r, g, b, 1); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { setColor(r, g, b, a); }
void glColor3d(GLdouble r, GLdouble g, GLdouble b)
{
    setColor(GLfloat(r), GLfloat(g), GLfloat(b), 1);
}
void glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a)
{
    setColor(GLfloat(r), GLfloat(g), GLfloat(b), GLfloat(a));
}
void glColor3ub(GLubyte r, GLubyte g, GLubyte b)
{
    setColor(r / 255.0f, g / 255.0f, b / 255.0f, 1);
}
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    setColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
void glColor3fv(const GLfloat *v) { setColor(v[0], v[1], v[2], 1); }
void glColor4fv(const GLfloat *v) { setColor(v[0], v[1], v[2], v[3]); }
void glColor3dv(const GLdouble *v) { glColor3d(v[0], v[1], v[2]); }
void glColor4dv(const GLdouble *v) { glColor4d(v[0], v[1], v[2], v[3]); }
void glColor3ubv(const GLubyte *v) { glColor3ub(v[0], v[1], v[2]); }
void glColor4ubv(const GLubyte *v) { glColor4ub(v[0], v[1], v[2], v[3]); }

// ---- Texture coordinates ----

void glTexCoord1f(GLfloat s) { gs.texCoord = {s, 0, 0, 1}; }
void glTexCoord2f(GLfloat s, GLfloat t) { gs.texCoord = {s, t, 0, 1}; }
void glTexCoord3f(GLfloat s, GLfloat t, GLfloat r) { gs.texCoord = {s, t, r, 1}; }
void glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q) { gs.texCoord = {s, t, r, q}; }
void glTexCoord2d(GLdouble s, GLdouble t) { glTexCoord2f(GLfloat(s), GLfloat(t)); }
void glTexCoord2i(GLint s, GLint t) { glTexCoord2f(GLfloat(s), GLfloat(t)); }
void glTexCoord2fv(const GLfloat *v) { glTexCoord2f(v[0], v[1]); }
void glTexCoord2dv(const GLdouble *v) { glTexCoord2d(v[0], v[1]); }
void glTexCoord4fv(const GLfloat *v) { glTexCoord4f(v[0], v[1], v[2], v[3]); }

} // extern "C"

// Immediate mode: the current colour, normal and texture coordinate, and glBegin ... glEnd.
//
// Each glVertex is finished at once, with the state current at that moment (matrices, lights,
// material, the colour that colour material copies): where it lands in clip space, its colour
// lit for the front face (and the back face too when both are lit), its texture coordinate
// through the texture matrix. glEnd hands the finished vertices to rasterisation.
#include <cmath>

#include "layer.h"
#include "lists.h"
#include "lighting.h"
#include "primitive.h"
#include "vertex.h"

namespace gl11 {

// Row `row` of `m` times `v`: one coordinate of the product, summed as operator* sums it.
static float rowOf(const Mat4 &m, int row, const Vec4 &v)
{
    return m.m[row] * v.x + m.m[4 + row] * v.y + m.m[8 + row] * v.z + m.m[12 + row] * v.w;
}

// With colour material on, glColor writes the material's colours that it tracks.
static void trackColor()
{
    if (!gs.colorMaterial) return;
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

// The current values and the vertex: every form of glColor, glTexCoord and glVertex comes here,
// and so a display list keeps each as one of these.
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

static void vertex(float x, float y, float z, float w)
{
    if (compiling()) return compile([=] { vertex(x, y, z, w); });
    if (!gs.inside) return; // outside glBegin/glEnd a vertex does nothing
    const Vec4 object{x, y, z, w};
    Vertex v;
    v.clip = modelviewProjection() * object;
    // Fog's distance is the eye depth's size, as Mesa 22.3 takes it for each vertex: the
    // primitive then blends it from its corners.
    v.fog = gs.fog ? std::fabs(rowOf(gs.modelview.back(), 2, object)) : 0;
    const bool eyeNeeded = gs.lighting || gs.clipPlanes != 0;
    const Vec4 eye = eyeNeeded ? gs.modelview.back() * object : Vec4{0, 0, 0, 1};
    v.eye = eye;
    if (gs.lighting) {
        const float *n = normalMatrix();
        const float *in = gs.normalIn;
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
        v.front = lightVertex(eye, normal, gs.material[0]);
        if (gs.twoSide) {
            const float back[3] = {-normal[0], -normal[1], -normal[2]};
            v.back = lightVertex(eye, back, gs.material[1]);
        } else {
            v.back = v.front;
        }
    } else {
        // Unlit, the colour is clamped as a lit one is.
        v.front = {clamp01(gs.color.x), clamp01(gs.color.y), clamp01(gs.color.z),
                   clamp01(gs.color.w)};
        v.back = v.front;
    }
    const Vec4 t = gs.textureIdentity ? gs.texCoord : gs.texture.back() * gs.texCoord;
    // The texture is looked up at (s / q, t / q); r has no use with two-dimensional textures.
    v.s = t.x, v.t = t.y, v.q = t.w;
    v.edge = gs.edgeFlag;
    gs.vertices.push_back(v);
}

} // namespace gl11

using namespace gl11;

extern "C" {

void glBegin(GLenum mode)
{
    if (compiling()) return compile([=] { glBegin(mode); });
    if (refusedBetweenBeginEnd()) return;
    if (mode > GL_POLYGON) return setError(GL_INVALID_ENUM);
    gs.inside = true;
    gs.primitive = mode;
    gs.vertices.clear();
}

void glEnd()
{
    if (compiling()) return compile([=] { glEnd(); });
    if (!gs.inside) return setError(GL_INVALID_OPERATION);
    gs.inside = false;
    assemble(gs.primitive, gs.vertices);
    gs.vertices.clear();
}

void glEdgeFlag(GLboolean flag)
{
    if (compiling()) return compile([=] { glEdgeFlag(flag); });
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

// ---- Rectangles ----
// glRect is the polygon of its four corners, counter-clockwise from the first when x1 > x0
// and y1 > y0, at z = 0; between glBegin and glEnd it is refused like glBegin itself.

static void rectangle(float x0, float y0, float x1, float y1)
{
    if (compiling()) return compile([=] { rectangle(x0, y0, x1, y1); });
    if (refusedBetweenBeginEnd()) return;
    glBegin(GL_POLYGON);
    vertex(x0, y0, 0, 1);
    vertex(x1, y0, 0, 1);
    vertex(x1, y1, 0, 1);
    vertex(x0, y1, 0, 1);
    glEnd();
}

void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) { rectangle(x1, y1, x2, y2); }
void glRectd(GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2)
{
    rectangle(GLfloat(x1), GLfloat(y1), GLfloat(x2), GLfloat(y2));
}
void glRecti(GLint x1, GLint y1, GLint x2, GLint y2)
{
    rectangle(GLfloat(x1), GLfloat(y1), GLfloat(x2), GLfloat(y2));
}
void glRects(GLshort x1, GLshort y1, GLshort x2, GLshort y2) { rectangle(x1, y1, x2, y2); }
void glRectfv(const GLfloat *v1, const GLfloat *v2) { glRectf(v1[0], v1[1], v2[0], v2[1]); }
void glRectdv(const GLdouble *v1, const GLdouble *v2) { glRectd(v1[0], v1[1], v2[0], v2[1]); }
void glRectiv(const GLint *v1, const GLint *v2) { glRecti(v1[0], v1[1], v2[0], v2[1]); }
void glRectsv(const GLshort *v1, const GLshort *v2) { glRects(v1[0], v1[1], v2[0], v2[1]); }

// ---- Normals ----

void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (compiling()) return compile([=] { glNormal3f(x, y, z); });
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

void glTexCoord1f(GLfloat s) { setTexCoord(s, 0, 0, 1); }
void glTexCoord2f(GLfloat s, GLfloat t) { setTexCoord(s, t, 0, 1); }
void glTexCoord3f(GLfloat s, GLfloat t, GLfloat r) { setTexCoord(s, t, r, 1); }
void glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q) { setTexCoord(s, t, r, q); }
void glTexCoord2d(GLdouble s, GLdouble t) { glTexCoord2f(GLfloat(s), GLfloat(t)); }
void glTexCoord2i(GLint s, GLint t) { glTexCoord2f(GLfloat(s), GLfloat(t)); }
void glTexCoord2fv(const GLfloat *v) { glTexCoord2f(v[0], v[1]); }
void glTexCoord2dv(const GLdouble *v) { glTexCoord2d(v[0], v[1]); }
void glTexCoord4fv(const GLfloat *v) { glTexCoord4f(v[0], v[1], v[2], v[3]); }

} // extern "C"

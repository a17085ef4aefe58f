// Matrix modes and stacks: glMatrixMode, glLoadIdentity, glPushMatrix, glRotatef, glOrtho...
// Every operation multiplies onto the current matrix from the right, in single precision, as
// OpenGL 1.1 does; the double-precision entry points round their arguments to float first.
// Each vertex takes the matrices as they are when it is specified, so a change draws nothing
// (layer.h's rule); what is worked out from them is worked out again when next asked for.
#include <cmath>
#include <utility>

#include "layer.h"
#include "lists.h"
#include "matrix.h"

namespace gl11 {

Mat4 Mat4::identity()
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// The product applies `b` to a vector first and `a` after it.
Mat4 operator*(const Mat4 &a, const Mat4 &b)
{
    // The result is built apart from the operands, so `top = top * m` reads the old entries
    // throughout.
    Mat4 r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    return r;
}

Vec4 operator*(const Mat4 &a, const Vec4 &v)
{
    const float *m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// The modelview stack is the default; glMatrixMode lets no mode through but the three.
static std::vector<Mat4> &currentStack()
{
    switch (gs.matrixMode) {
    case GL_PROJECTION: return gs.projection;
    case GL_TEXTURE: return gs.texture;
    default: return gs.modelview;
    }
}

static Mat4 &currentMatrix()
{
    return currentStack().back();
}

// The cached matrices are worked out again when next asked for.
static void matricesChanged()
{
    gs.mvpValid = false;
    gs.normalValid = false;
    const Mat4 &t = gs.texture.back();
    const Mat4 one = Mat4::identity();
    gs.textureIdentity = true;
    for (int i = 0; i < 16; ++i)
        gs.textureIdentity = gs.textureIdentity && t.m[i] == one.m[i];
}

const Mat4 &modelviewProjection()
{
    if (!gs.mvpValid) {
        // The model-view stands on the right, so it acts on a vertex before the projection does.
        gs.mvp = gs.projection.back() * gs.modelview.back();
        gs.mvpValid = true;
    }
    return gs.mvp;
}

// Normals go through the inverse transpose of the model-view's upper 3 x 3, so that they stay
// perpendicular to surfaces that the matrix scales unevenly.
const float *normalMatrix()
{
    if (!gs.normalValid) {
        const float *m = gs.modelview.back().m;
        // The upper 3 x 3, a[row][column].
        const double a[3][3] = {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
        const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
        const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
        const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
        const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
        // A matrix that flattens space has no inverse; its normal matrix becomes all zeros instead
        // of dividing by zero.
        const double k = det != 0 ? 1 / det : 0;
        // The inverse transpose is the cofactor matrix over the determinant; stored by rows:
        // normalEye[row] = sum over column of n[row * 3 + column] * normal[column].
        float *n = gs.normal;
        // For a scale by (2, 1, 1), c00 is 1 and the determinant 2, so n[0] is 0.5, while n[4] is
        // 2 / 2 = 1.
        n[0] = float(c00 * k);
        n[1] = float(c01 * k);
        n[2] = float(c02 * k);
        n[3] = float((a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k);
        n[4] = float((a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k);
        n[5] = float((a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k);
        n[6] = float((a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k);
        n[7] = float((a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k);
        n[8] = float((a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k);
        gs.normalValid = true;
    }
    return gs.normal;
}

static void multiply(const Mat4 &m)
{
    Mat4 &top = currentMatrix();
    top = top * m;
    matricesChanged();
}

static Mat4 fromFloats(const GLfloat *m)
{
    Mat4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = m[i];
    return r;
}

static Mat4 fromDoubles(const GLdouble *m)
{
    Mat4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = float(m[i]);
    return r;
}

// The rotation by `degrees` about the axis (x, y, z). A rotation about a coordinate axis has
// its sine and cosine placed as they are, so that its other entries are exact zeros and ones.
static Mat4 rotation(float degrees, float x, float y, float z)
{
    // The angle in radians is rounded to single precision before its sine and cosine are
    // taken, as Mesa 22.3 does: a quarter turn's cosine is then -4.37e-8, not 6.1e-17.
    const float radians = float(degrees * M_PI / 180);
    const float s = float(std::sin(double(radians))), c = float(std::cos(double(radians)));
    Mat4 r = Mat4::identity();
    float *m = r.m;
    if (x == 0 && y == 0 && z != 0) {
        const float sz = z < 0 ? -s : s;
        m[0] = c, m[1] = sz, m[4] = -sz, m[5] = c;
        return r;
    }
    if (x == 0 && z == 0 && y != 0) {
        const float sy = y < 0 ? -s : s;
        m[0] = c, m[2] = -sy, m[8] = sy, m[10] = c;
        return r;
    }
    if (y == 0 && z == 0 && x != 0) {
        const float sx = x < 0 ? -s : s;
        m[5] = c, m[6] = sx, m[9] = -sx, m[10] = c;
        return r;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) return r; // no axis, no rotation
    x /= length, y /= length, z /= length;
    const float k = 1 - c;
    m[0] = x * x * k + c, m[4] = x * y * k - z * s, m[8] = x * z * k + y * s;
    m[1] = y * x * k + z * s, m[5] = y * y * k + c, m[9] = y * z * k - x * s;
    m[2] = z * x * k - y * s, m[6] = z * y * k + x * s, m[10] = z * z * k + c;
    return r;
}

// The inverse of `m`, worked out in double by Gauss-Jordan elimination with the largest pivot
// of each column, for a projective model-view matrix (Mesa 22.3's own way with one differs in
// the last digits); the zero matrix where `m` has none. Both in OpenGL's layout, column by column.
static void inverse(const Mat4 &m, double (&out)[16])
{
    // The rows of [m | identity], eliminated until the left half is the identity.
    double rows[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            rows[r][c] = m.m[c * 4 + r];
            rows[r][4 + c] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(rows[r][c]) > std::fabs(rows[pivot][c])) pivot = r;
        if (rows[pivot][c] == 0) {
            for (double &v : out)
                v = 0;
            return;
        }
        std::swap(rows[c], rows[pivot]);
        const double scale = 1 / rows[c][c];
        for (double &v : rows[c])
            v *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c || rows[r][c] == 0) continue;
            const double factor = rows[r][c];
            for (int k = 0; k < 8; ++k)
                rows[r][k] -= factor * rows[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = rows[r][4 + c];
}

// The shapes of model-view matrix that Mesa 22.3 inverts each in a way of its own.
enum class Shape {
    rotation,   // and a translation: the columns of its 3 x 3 part of length 1, at right angles
    scale,      // and a translation: its 3 x 3 part diagonal
    affine,     // any other whose last row is 0 0 0 1
    projective, // the rest
};

static Shape affineShape(const Mat4 &matrix)
{
    const float *m = matrix.m;
    if (m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1) return Shape::projective;
    if (m[1] == 0 && m[2] == 0 && m[4] == 0 && m[6] == 0 && m[8] == 0 && m[9] == 0)
        return Shape::scale;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) {
            const float *a = m + 4 * i, *b = m + 4 * j;
            const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
            if (std::fabs(dot - (i == j ? 1.0f : 0.0f)) > 1e-5f) return Shape::affine;
        }
    return Shape::rotation;
}

// The inverse of an affine `matrix` in single precision, as Mesa 22.3 works it out for a clip
// plane (its answers to glGetClipPlane show it): a rotation by its transpose, a scale by each
// factor's reciprocal, any other by the cofactors of its 3 x 3 part over their determinant;
// the translation then carried back through that inverse. (Mesa chooses by how the matrix was
// made, which the layer does not follow: a rotation and a scale made from several calls may
// take another way there, and differ in the last digit.)
static void affineInverse(const Mat4 &matrix, float (&inv)[16])
{
    const float *m = matrix.m;
    auto at = [m](int row, int column) { return m[column * 4 + row]; };
    float r[3][3]; // the inverse's 3 x 3 part, by row and column
    switch (affineShape(matrix)) {
    case Shape::rotation:
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                r[row][column] = at(column, row);
        break;
    case Shape::scale:
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                r[row][column] = row == column ? 1.0f / at(row, row) : 0.0f;
        break;
    default: {
        const float c00 = at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
        const float c01 = at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2);
        const float c02 = at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0);
        const float determinant = at(0, 0) * c00 + at(0, 1) * c01 + at(0, 2) * c02;
        const float d = 1.0f / determinant;
        r[0][0] = c00 * d, r[1][0] = c01 * d, r[2][0] = c02 * d;
        r[0][1] = (at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2)) * d;
        r[1][1] = (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) * d;
        r[2][1] = (at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)) * d;
        r[0][2] = (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) * d;
        r[1][2] = (at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2)) * d;
        r[2][2] = (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) * d;
    }
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            inv[column * 4 + row] = r[row][column];
        inv[12 + row] = -(r[row][0] * at(0, 3) + r[row][1] * at(1, 3) + r[row][2] * at(2, 3));
        inv[row * 4 + 3] = 0;
    }
    inv[15] = 1;
}

} // namespace gl11

using namespace gl11;

extern "C" {

// A plane is placed in eye coordinates by the model-view matrix of this moment: its equation
// times the matrix's inverse, so that a point on it stays on it.
void glClipPlane(GLenum plane, const GLdouble *equation)
{
    if (compiling())
        return compile([=, values = copied(equation, 4)] { glClipPlane(plane, pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    if (plane < GL_CLIP_PLANE0 || plane >= GL_CLIP_PLANE0 + kClipPlanes)
        return setError(GL_INVALID_ENUM);
    const Mat4 &m = gs.modelview.back();
    float eye[4];
    if (affineShape(m) == Shape::projective) {
        double inv[16];
        inverse(m, inv);
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int row = 0; row < 4; ++row)
                sum += double(GLfloat(equation[row])) * inv[column * 4 + row];
            eye[column] = float(sum);
        }
    } else {
        float inv[16];
        affineInverse(m, inv);
        const float p[4] = {GLfloat(equation[0]), GLfloat(equation[1]), GLfloat(equation[2]),
                            GLfloat(equation[3])};
        for (int column = 0; column < 4; ++column) {
            const float *c = inv + 4 * column;
            eye[column] = p[0] * c[0] + p[1] * c[1] + p[2] * c[2] + p[3] * c[3];
        }
    }
    setState(gs.clipPlane[plane - GL_CLIP_PLANE0], Vec4{eye[0], eye[1], eye[2], eye[3]});
}

void glGetClipPlane(GLenum plane, GLdouble *equation)
{
    if (refusedBetweenBeginEnd()) return;
    if (plane < GL_CLIP_PLANE0 || plane >= GL_CLIP_PLANE0 + kClipPlanes)
        return setError(GL_INVALID_ENUM);
    const Vec4 &p = gs.clipPlane[plane - GL_CLIP_PLANE0];
    equation[0] = p.x, equation[1] = p.y, equation[2] = p.z, equation[3] = p.w;
}

void glMatrixMode(GLenum mode)
{
    if (compiling()) return compile([=] { glMatrixMode(mode); });
    if (refusedBetweenBeginEnd()) return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE)
        return setError(GL_INVALID_ENUM);
    setState(gs.matrixMode, mode);
}

void glLoadIdentity()
{
    if (compiling()) return compile([=] { glLoadIdentity(); });
    if (refusedBetweenBeginEnd()) return;
    currentMatrix() = Mat4::identity();
    matricesChanged();
}

void glLoadMatrixf(const GLfloat *m)
{
    if (compiling()) return compile([values = copied(m, 16)] { glLoadMatrixf(pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    currentMatrix() = fromFloats(m);
    matricesChanged();
}

void glLoadMatrixd(const GLdouble *m)
{
    if (compiling()) return compile([values = copied(m, 16)] { glLoadMatrixd(pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    currentMatrix() = fromDoubles(m);
    matricesChanged();
}

void glMultMatrixf(const GLfloat *m)
{
    if (compiling()) return compile([values = copied(m, 16)] { glMultMatrixf(pointerTo(values)); });
    if (!refusedBetweenBeginEnd()) multiply(fromFloats(m));
}

void glMultMatrixd(const GLdouble *m)
{
    if (compiling()) return compile([values = copied(m, 16)] { glMultMatrixd(pointerTo(values)); });
    if (!refusedBetweenBeginEnd()) multiply(fromDoubles(m));
}

void glPushMatrix()
{
    if (compiling()) return compile([=] { glPushMatrix(); });
    if (refusedBetweenBeginEnd()) return;
    std::vector<Mat4> &stack = currentStack();
    const std::size_t depth = gs.matrixMode == GL_MODELVIEW    ? kModelviewDepth
                              : gs.matrixMode == GL_PROJECTION ? kProjectionDepth
                                                               : kTextureDepth;
    if (stack.size() >= depth) return setError(GL_STACK_OVERFLOW);
    stack.push_back(stack.back());
}

void glPopMatrix()
{
    if (compiling()) return compile([=] { glPopMatrix(); });
    if (refusedBetweenBeginEnd()) return;
    std::vector<Mat4> &stack = currentStack();
    if (stack.size() <= 1) return setError(GL_STACK_UNDERFLOW);
    stack.pop_back();
    matricesChanged();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    if (compiling()) return compile([=] { glTranslatef(x, y, z); });
    if (refusedBetweenBeginEnd()) return;
    Mat4 t = Mat4::identity();
    t.m[12] = x, t.m[13] = y, t.m[14] = z;
    multiply(t);
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    glTranslatef(GLfloat(x), GLfloat(y), GLfloat(z));
}

// Scaling multiplies the first three columns, each by its factor, as Mesa 22.3 does: the same
// products as a multiplication by the scale matrix, and the same signs of zero.
void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    if (compiling()) return compile([=] { glScalef(x, y, z); });
    if (refusedBetweenBeginEnd()) return;
    float *m = currentMatrix().m;
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
    matricesChanged();
}

void glScaled(GLdouble x, GLdouble y, GLdouble z)
{
    glScalef(GLfloat(x), GLfloat(y), GLfloat(z));
}

void glRotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z)
{
    if (compiling()) return compile([=] { glRotatef(degrees, x, y, z); });
    if (!refusedBetweenBeginEnd()) multiply(rotation(degrees, x, y, z));
}

void glRotated(GLdouble degrees, GLdouble x, GLdouble y, GLdouble z)
{
    glRotatef(GLfloat(degrees), GLfloat(x), GLfloat(y), GLfloat(z));
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar)
{
    if (compiling()) return compile([=] { glOrtho(left, right, bottom, top, zNear, zFar); });
    if (refusedBetweenBeginEnd()) return;
    if (left == right || bottom == top || zNear == zFar) return setError(GL_INVALID_VALUE);
    Mat4 o = Mat4::identity();
    o.m[0] = float(2 / (right - left));
    o.m[5] = float(2 / (top - bottom));
    o.m[10] = float(-2 / (zFar - zNear));
    o.m[12] = float(-(right + left) / (right - left));
    o.m[13] = float(-(top + bottom) / (top - bottom));
    o.m[14] = float(-(zFar + zNear) / (zFar - zNear));
    multiply(o);
}

void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
               GLdouble zFar)
{
    if (compiling()) return compile([=] { glFrustum(left, right, bottom, top, zNear, zFar); });
    if (refusedBetweenBeginEnd()) return;
    if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar)
        return setError(GL_INVALID_VALUE);
    Mat4 f{};
    f.m[0] = float(2 * zNear / (right - left));
    f.m[5] = float(2 * zNear / (top - bottom));
    f.m[8] = float((right + left) / (right - left));
    f.m[9] = float((top + bottom) / (top - bottom));
    f.m[10] = float(-(zFar + zNear) / (zFar - zNear));
    f.m[11] = -1;
    f.m[14] = float(-2 * zFar * zNear / (zFar - zNear));
    multiply(f);
}

} // extern "C"

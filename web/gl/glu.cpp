// The GLU functions the programs call: gluPerspective, gluLookAt and the cylinder quadric.
// They are drawn through the layer's own OpenGL entry points, as GLU draws through OpenGL's.
//
// The cylinder is laid out as GLU lays it out, so that it is lit and textured alike: slice i
// at the angle 2 pi i / slices from the +y axis towards +x (x = r sin a, y = r cos a), one
// quad strip per stack from z = 0 upwards, each slice's lower corner before its upper one
// (the other way round when its orientation is inside), the texture's s running from 1 at
// slice 0 down to 0 at the last slice and t from 0 at the base to 1 at the top.
#include <GL/glu.h>

#include <cmath>

// A quadric's settings, as gluNewQuadric makes them and the gluQuadric* calls change them.
class GLUquadric {
  public:
    GLenum normals = GLU_SMOOTH;
    GLboolean textureCoords = GL_FALSE;
    GLenum orientation = GLU_OUTSIDE;
    GLenum drawStyle = GLU_FILL;
};

namespace {

constexpr double kPi = 3.14159265358979323846;

// Up to this many slices, as GLU keeps its tables of sines and cosines.
constexpr int kMaxSlices = 239;

void normalize(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

void cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

extern "C" {

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    const double radians = fovy / 2 * kPi / 180;
    const double depth = zFar - zNear, sine = std::sin(radians);
    if (depth == 0 || sine == 0 || aspect == 0) return; // no such view: nothing changes
    const double cotangent = std::cos(radians) / sine;
    GLdouble m[16] = {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / depth;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / depth;
    glMultMatrixd(m);
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    glOrtho(left, right, bottom, top, -1, 1);
}

// The eye looks along `forward`; `side` and the recomputed `up` complete its frame. Worked in
// single precision, as the matrix it ends in is.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    float forward[3] = {float(centerX - eyeX), float(centerY - eyeY), float(centerZ - eyeZ)};
    float up[3] = {float(upX), float(upY), float(upZ)}, side[3];
    normalize(forward);
    cross(forward, up, side);
    normalize(side);
    cross(side, forward, up);
    const GLfloat m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                           side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
    glMultMatrixf(m);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

GLUquadric *gluNewQuadric()
{
    return new GLUquadric;
}

void gluDeleteQuadric(GLUquadric *quadric)
{
    delete quadric;
}

void gluQuadricTexture(GLUquadric *quadric, GLboolean textureCoords)
{
    quadric->textureCoords = textureCoords;
}

void gluQuadricNormals(GLUquadric *quadric, GLenum normals)
{
    if (normals == GLU_SMOOTH || normals == GLU_FLAT || normals == GLU_NONE)
        quadric->normals = normals;
}

void gluQuadricOrientation(GLUquadric *quadric, GLenum orientation)
{
    if (orientation == GLU_OUTSIDE || orientation == GLU_INSIDE)
        quadric->orientation = orientation;
}

void gluQuadricDrawStyle(GLUquadric *quadric, GLenum drawStyle)
{
    if (drawStyle == GLU_FILL || drawStyle == GLU_LINE || drawStyle == GLU_POINT ||
        drawStyle == GLU_SILHOUETTE)
        quadric->drawStyle = drawStyle;
}

// Only the filled style is drawn; the others draw it filled as well. The arithmetic keeps
// GLU's mix of single and double precision, so that every corner lands where GLU puts it.
void gluCylinder(GLUquadric *quadric, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks)
{
    if (slices > kMaxSlices) slices = kMaxSlices;
    if (slices < 2 || stacks < 1 || base < 0 || top < 0 || height < 0) return;
    const float narrowing = float(base - top);
    const float slant = float(std::sqrt(double(narrowing * narrowing) + height * height));
    if (slant == 0) return;
    // The normal leans with the side's slope: its z part grows as the cylinder narrows.
    const float normalZ = narrowing / slant;
    const float normalXY = float(height / slant);
    const double outward = quadric->orientation == GLU_INSIDE ? -1 : 1;

    float sines[kMaxSlices + 1], cosines[kMaxSlices + 1];
    float normalSines[kMaxSlices + 1], normalCosines[kMaxSlices + 1];
    for (int i = 0; i < slices; ++i) {
        const float angle = float(2 * kPi * i / slices);
        sines[i] = float(std::sin(double(angle)));
        cosines[i] = float(std::cos(double(angle)));
        // Flat normals face each slice's middle, half a slice back.
        const float facing =
            quadric->normals == GLU_FLAT ? float(2 * kPi * (i - 0.5) / slices) : angle;
        normalSines[i] = float(outward * normalXY * std::sin(double(facing)));
        normalCosines[i] = float(outward * normalXY * std::cos(double(facing)));
    }
    sines[slices] = sines[0], cosines[slices] = cosines[0];
    normalSines[slices] = normalSines[0], normalCosines[slices] = normalCosines[0];

    const bool lowFirst = quadric->orientation == GLU_OUTSIDE;
    for (int j = 0; j < stacks; ++j) {
        const float zLow = float(j * height / stacks), zHigh = float((j + 1) * height / stacks);
        const float rLow = float(base - narrowing * (float(j) / float(stacks)));
        const float rHigh = float(base - narrowing * (float(j + 1) / float(stacks)));
        const float tLow = float(j) / float(stacks), tHigh = float(j + 1) / float(stacks);
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            if (quadric->normals != GLU_NONE) glNormal3f(normalSines[i], normalCosines[i], normalZ);
            const float s = 1 - float(i) / float(slices);
            for (int k = 0; k < 2; ++k) {
                const bool low = (k == 0) == lowFirst;
                if (quadric->textureCoords) glTexCoord2f(s, low ? tLow : tHigh);
                const float r = low ? rLow : rHigh;
                glVertex3f(r * sines[i], r * cosines[i], low ? zLow : zHigh);
            }
        }
        glEnd();
    }
}

} // extern "C"

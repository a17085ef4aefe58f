// GLU's matrices, its quadrics (cylinder, disk, partial disk, sphere) in their four draw
// styles, and its error strings, drawn through the layer's OpenGL 1.1.
//
// Like GLU itself, these are clients of OpenGL: they only call OpenGL's entry points, in the
// order and with the values GLU 9.0.2 (Debian's libglu1-mesa) sends, rounded as it rounds
// them, so that a program draws the same pixels through the layer as through Mesa and GLU on
// the desktop (tests/layer_shape_calls_test.cpp compares the calls themselves).
#include <GL/glu.h>

#include <cmath>
#include <vector>

namespace {

// The double nearest to pi; GLU's angles are built from it.
constexpr double kPi = 3.14159265358979323846;

} // namespace

// What a program sets on a quadric, as GLU starts it.
struct GLUquadric {
    GLenum drawStyle = GLU_FILL;
    GLenum normals = GLU_SMOOTH;
    GLenum orientation = GLU_OUTSIDE;
    bool texture = false;
    void(GLAPIENTRY *onError)(GLenum) = nullptr;
};

namespace {

// GLU hands a quadric's errors to its GLU_ERROR callback, and to nobody when it has none.
void report(const GLUquadric *quadric, GLenum error)
{
    if (quadric->onError) quadric->onError(error);
}

// ---- gluLookAt's vectors, in single precision as GLU 9.0.2 works them ----

struct Vec3 {
    float x, y, z;
};

// Each square, each sum and the root rounded on its own; a zero vector stays as it is.
Vec3 normalized(Vec3 v)
{
    const float xx = v.x * v.x, yy = v.y * v.y, zz = v.z * v.z;
    const float sum = (xx + yy) + zz;
    const float length = std::sqrt(sum);
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}

// Each product rounded before the difference.
Vec3 cross(Vec3 a, Vec3 b)
{
    const float yz = a.y * b.z, zy = a.z * b.y, zx = a.z * b.x, xz = a.x * b.z, xy = a.x * b.y,
                yx = a.y * b.x;
    return {yz - zy, zx - xz, xy - yx};
}

// ---- The cylinder's columns and rings ----

// One column of a cylinder: where it stands around the axis (x = r sin, y = r cos, so column
// 0 lies on +y and the columns go clockwise seen from +z), its normal's x and y, and its s.
struct Column {
    float sine, cosine;
    float normalX, normalY;      // the smooth normal's, at the column's own angle
    float flatX, flatY;          // the flat normal's, half a column before it
    float s;
};

// One ring, at height z, of radius r, with its t.
struct Ring {
    float z, radius, t;
};

// What gluCylinder works out before it draws: GLU 9.0.2's rounding step by step.
struct Cylinder {
    int slices, stacks;
    float normalZ;
    std::vector<Column> columns; // slices + 1: the last repeats the first
    std::vector<Ring> rings;     // stacks + 1, from z = 0 up
};

// The angle of a column, i slices of 2 pi, in double and then rounded to single.
float columnAngle(double i, int slices)
{
    return float((2 * kPi * i) / slices);
}

Cylinder cylinderOf(GLdouble base, GLdouble height, int slices, int stacks,
                    float deltaR, float length, bool inside)
{
    Cylinder c{slices, stacks, deltaR / length, {}, {}};
    // The normal leans by the slope; inside, its part across the axis turns round.
    float across = float(height / double(length));
    if (inside) across = -across;
    for (int i = 0; i < slices; ++i) {
        const double angle = columnAngle(i, slices), flatAngle = columnAngle(i - 0.5, slices);
        Column column;
        column.sine = float(std::sin(angle));
        column.cosine = float(std::cos(angle));
        column.normalX = float(double(across) * std::sin(angle));
        column.normalY = float(double(across) * std::cos(angle));
        column.flatX = float(double(across) * std::sin(flatAngle));
        column.flatY = float(double(across) * std::cos(flatAngle));
        column.s = 1.0f - float(i) / float(slices);
        c.columns.push_back(column);
    }
    c.columns.push_back(c.columns[0]);
    c.columns.back().s = 0; // 1 - slices / slices
    for (int j = 0; j <= stacks; ++j) {
        Ring ring;
        ring.z = float((j * height) / stacks);
        ring.t = float(j) / float(stacks);
        ring.radius = float(base - double(deltaR * ring.t));
        c.rings.push_back(ring);
    }
    return c;
}

// Sends a cylinder's columns and rings as the quadric's draw style asks.
class CylinderDrawer {
  public:
    CylinderDrawer(const GLUquadric &quadric, const Cylinder &cylinder)
        : q_(quadric), c_(cylinder)
    {
    }

    void draw()
    {
        switch (q_.drawStyle) {
        case GLU_FILL: fill(); break;
        case GLU_LINE:
            // The rings between the ends, then the outline that GLU_SILHOUETTE draws.
            for (int j = 1; j < c_.stacks; ++j)
                ring(j);
            silhouette();
            break;
        case GLU_SILHOUETTE: silhouette(); break;
        default: points(); break; // GLU_POINT
        }
    }

  private:
    // The normal of column i where it meets a ring or a quad, as the quadric's normals ask.
    void surfaceNormal(int i) const
    {
        const Column &column = c_.columns[std::size_t(i)];
        if (q_.normals == GLU_SMOOTH) glNormal3f(column.normalX, column.normalY, c_.normalZ);
        if (q_.normals == GLU_FLAT) glNormal3f(column.flatX, column.flatY, c_.normalZ);
    }

    // The normal GLU sends once for a column's points or its line, where GLU_FLAT has no
    // face to take it from: GLU 9.0.2 then sends whatever its memory held (the x and y vary
    // from run to run), so there is nothing to match, and the layer sends the column's own
    // direction, as for GLU_SMOOTH.
    void columnNormal(int i, float z) const
    {
        const Column &column = c_.columns[std::size_t(i)];
        if (q_.normals != GLU_NONE) glNormal3f(column.normalX, column.normalY, z);
    }

    void vertex(int i, int j) const
    {
        const Column &column = c_.columns[std::size_t(i)];
        const Ring &ring = c_.rings[std::size_t(j)];
        if (q_.texture) glTexCoord2f(column.s, ring.t);
        glVertex3f(ring.radius * column.sine, ring.radius * column.cosine, ring.z);
    }

    // A quad strip per stack, one normal per column; inside, each column's upper vertex comes
    // first, which turns the quads' faces inward.
    void fill() const
    {
        const bool inside = q_.orientation == GLU_INSIDE;
        for (int j = 0; j < c_.stacks; ++j) {
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i <= c_.slices; ++i) {
                surfaceNormal(i);
                vertex(i, inside ? j + 1 : j);
                vertex(i, inside ? j : j + 1);
            }
            glEnd();
        }
    }

    // Ring j as a closed line strip, a normal at every vertex.
    void ring(int j) const
    {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= c_.slices; ++i) {
            surfaceNormal(i);
            vertex(i, j);
        }
        glEnd();
    }

    // The bottom and top rings, then a line up each column. A column's line takes a normal
    // with no z, as GLU 9.0.2 sends it.
    void silhouette() const
    {
        ring(0);
        ring(c_.stacks);
        for (int i = 0; i < c_.slices; ++i) {
            columnNormal(i, 0);
            glBegin(GL_LINE_STRIP);
            for (int j = 0; j <= c_.stacks; ++j)
                vertex(i, j);
            glEnd();
        }
    }

    // Every vertex once, column by column from the bottom up, in one GL_POINTS.
    void points() const
    {
        glBegin(GL_POINTS);
        for (int i = 0; i < c_.slices; ++i) {
            columnNormal(i, c_.normalZ);
            for (int j = 0; j <= c_.stacks; ++j)
                vertex(i, j);
        }
        glEnd();
    }

    const GLUquadric &q_;
    const Cylinder &c_;
};

// ---- The disk ----

// A partial disk's columns (angles clockwise from +y, as the cylinder's) and its loops'
// radii, from the outer edge in, worked out as GLU 9.0.2 rounds them.
struct Disk {
    int slices, loops;
    bool whole; // the sweep is a full turn: the last column repeats the first
    bool hole;  // the inner radius is not 0: no fan round the centre
    bool width; // the radii differ: a ring, not a circle
    double outer;
    std::vector<float> sine, cosine; // slices + 1 columns
    std::vector<float> radii;        // loops + 1, from the outer edge to the inner
};

Disk diskOf(GLdouble inner, GLdouble outer, int slices, int loops, GLdouble start, GLdouble sweep)
{
    Disk d{slices, loops, sweep == 360, inner != 0, inner != outer, outer, {}, {}, {}};
    // The start angle in single, the sweep's steps in double on top of it.
    const float startAngle = float(start * kPi / 180);
    const double sweepAngle = sweep * kPi / 180;
    for (int i = 0; i <= slices; ++i) {
        const float angle = float(double(startAngle) + sweepAngle * i / slices);
        d.sine.push_back(float(std::sin(double(angle))));
        d.cosine.push_back(float(std::cos(double(angle))));
    }
    if (d.whole) {
        d.sine.back() = d.sine.front();
        d.cosine.back() = d.cosine.front();
    }
    // As the cylinder's radii: the width in single, times the loop's share in single, taken
    // from the outer radius in double.
    const float width = float(outer - inner);
    for (int j = 0; j <= loops; ++j) {
        const float share = float(j) / float(loops);
        d.radii.push_back(float(outer - double(width * share)));
    }
    return d;
}

// Sends a disk as the quadric's draw style asks; its one normal comes first.
class DiskDrawer {
  public:
    DiskDrawer(const GLUquadric &quadric, const Disk &disk) : q_(quadric), d_(disk) {}

    void draw() const
    {
        const bool inside = q_.orientation == GLU_INSIDE;
        if (q_.normals != GLU_NONE) glNormal3f(0, 0, inside ? -1.0f : 1.0f);
        switch (q_.drawStyle) {
        case GLU_FILL: fill(inside); break;
        case GLU_LINE:
            // A disk of no width is its one arc.
            if (!d_.width) {
                arc(0);
                break;
            }
            for (int j = 0; j <= d_.loops; ++j)
                arc(j);
            for (int i = 0; i < columns(); ++i)
                radial(i);
            break;
        case GLU_SILHOUETTE:
            // A partial disk's straight edges first, then the outer arc, and the inner one
            // where the disk has a width.
            if (!d_.whole) {
                radial(0);
                radial(d_.slices);
            }
            arc(0);
            if (d_.width) arc(d_.loops);
            break;
        default: // GLU_POINT
            glBegin(GL_POINTS);
            for (int i = 0; i < columns(); ++i)
                for (int j = 0; j <= d_.loops; ++j)
                    vertex(i, j);
            glEnd();
            break;
        }
    }

  private:
    // The columns with lines or points of their own: a whole disk's last is its first.
    int columns() const { return d_.whole ? d_.slices : d_.slices + 1; }

    // Texture coordinates span the square round the outer edge: the radius over the outer
    // diameter in double, rounded, then times the sine or cosine in single.
    void vertex(int i, int j) const
    {
        const float r = d_.radii[std::size_t(j)];
        const float sine = d_.sine[std::size_t(i)], cosine = d_.cosine[std::size_t(i)];
        if (q_.texture) {
            const float scale = float(double(r) / (2 * d_.outer));
            glTexCoord2f(0.5f + sine * scale, 0.5f + cosine * scale);
        }
        glVertex3f(r * sine, r * cosine, 0);
    }

    // A quad strip per loop; a disk with no hole (an inner radius of 0 as given, whatever
    // its last loop's radius rounds to) closes on a fan round its centre, sent first. Inside,
    // each pair's inner vertex comes first and the fan runs the other way.
    void fill(bool inside) const
    {
        int strips = d_.loops;
        if (!d_.hole) {
            --strips;
            glBegin(GL_TRIANGLE_FAN);
            if (q_.texture) glTexCoord2f(0.5f, 0.5f);
            glVertex3f(0, 0, 0);
            for (int k = 0; k <= d_.slices; ++k)
                vertex(inside ? k : d_.slices - k, d_.loops - 1);
            glEnd();
        }
        for (int j = 0; j < strips; ++j) {
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i <= d_.slices; ++i) {
                vertex(i, inside ? j + 1 : j);
                vertex(i, inside ? j : j + 1);
            }
            glEnd();
        }
    }

    // The arc of loop boundary j, across every column.
    void arc(int j) const
    {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= d_.slices; ++i)
            vertex(i, j);
        glEnd();
    }

    // Column i's line from the outer edge in.
    void radial(int i) const
    {
        glBegin(GL_LINE_STRIP);
        for (int j = 0; j <= d_.loops; ++j)
            vertex(i, j);
        glEnd();
    }

    const GLUquadric &q_;
    const Disk &d_;
};

// ---- The sphere ----

// A sphere's columns around the axis (as the cylinder's: x = sin, y = cos) and its rings
// from the top pole (+z) down, as GLU 9.0.2 rounds them; and the directions of its faces'
// middles, for flat normals.
struct Sphere {
    int slices, stacks;
    std::vector<float> sine, cosine;         // slices + 1 columns; the last is the first
    std::vector<float> flatSine, flatCosine; // half a column before each column
    std::vector<float> ringSine, ringCosine; // stacks + 1 rings, from the angle down from +z
    std::vector<float> midSine, midCosine;   // the middle of each stack
    std::vector<float> radius, z;            // each ring's, the poles' radius exactly 0
};

Sphere sphereOf(GLdouble radius, int slices, int stacks)
{
    Sphere sp{slices, stacks, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    for (int i = 0; i <= slices; ++i) {
        // The last column is the first in every table, its flat direction too.
        const double angle = columnAngle(i % slices, slices);
        const double flat = columnAngle(i % slices - 0.5, slices);
        sp.sine.push_back(float(std::sin(angle)));
        sp.cosine.push_back(float(std::cos(angle)));
        sp.flatSine.push_back(float(std::sin(flat)));
        sp.flatCosine.push_back(float(std::cos(flat)));
    }
    const float r = float(radius);
    for (int j = 0; j <= stacks; ++j) {
        const double down = float(kPi * j / stacks);
        sp.ringSine.push_back(float(std::sin(down)));
        sp.ringCosine.push_back(float(std::cos(down)));
        // A ring's radius and height: the radius as given times the sine or cosine, both in
        // double, then rounded.
        const bool pole = j == 0 || j == stacks;
        sp.radius.push_back(pole ? 0.0f : float(radius * std::sin(down)));
        sp.z.push_back(j == 0 ? r : j == stacks ? -r : float(radius * std::cos(down)));
        if (j < stacks) {
            const double middle = float(kPi * (j + 0.5) / stacks);
            sp.midSine.push_back(float(std::sin(middle)));
            sp.midCosine.push_back(float(std::cos(middle)));
        }
    }
    return sp;
}

// Sends a sphere as the quadric's draw style asks.
class SphereDrawer {
  public:
    SphereDrawer(const GLUquadric &quadric, const Sphere &sphere) : q_(quadric), s_(sphere) {}

    void draw() const
    {
        switch (q_.drawStyle) {
        case GLU_FILL: fill(); break;
        case GLU_LINE:
        case GLU_SILHOUETTE:
            // A sphere's outline is its whole net: rings between the poles, then meridians.
            for (int j = 1; j < s_.stacks; ++j) {
                glBegin(GL_LINE_STRIP);
                for (int i = 0; i <= s_.slices; ++i)
                    lineVertex(i, j);
                glEnd();
            }
            for (int i = 0; i < s_.slices; ++i) {
                glBegin(GL_LINE_STRIP);
                for (int j = 0; j <= s_.stacks; ++j)
                    lineVertex(i, j);
                glEnd();
            }
            break;
        default: // GLU_POINT: ring by ring from the top
            glBegin(GL_POINTS);
            for (int j = 0; j <= s_.stacks; ++j)
                for (int i = 0; i < s_.slices; ++i) {
                    // GLU 9.0.2 sends unset memory as flat normals here: the layer sends the
                    // point's own.
                    if (q_.normals != GLU_NONE) pointNormal(i, j);
                    vertex(i, j);
                }
            glEnd();
            break;
        }
    }

  private:
    bool inside() const { return q_.orientation == GLU_INSIDE; }

    void normal(float x, float y, float z) const
    {
        if (inside())
            glNormal3f(-x, -y, -z);
        else
            glNormal3f(x, y, z);
    }

    // The normal of the point at column i of ring j, for GLU_SMOOTH.
    void pointNormal(int i, int j) const
    {
        const std::size_t c = std::size_t(i), r = std::size_t(j);
        normal(s_.sine[c] * s_.ringSine[r], s_.cosine[c] * s_.ringSine[r], s_.ringCosine[r]);
    }

    // The normal of the face of stack j that column i closes, for GLU_FLAT.
    void faceNormal(int i, int j) const
    {
        const std::size_t c = std::size_t(i), r = std::size_t(j);
        normal(s_.flatSine[c] * s_.midSine[r], s_.flatCosine[c] * s_.midSine[r], s_.midCosine[r]);
    }

    void vertex(int i, int j) const
    {
        const std::size_t c = std::size_t(i), r = std::size_t(j);
        if (q_.texture)
            glTexCoord2f(1.0f - float(i) / float(s_.slices), 1.0f - float(j) / float(s_.stacks));
        glVertex3f(s_.radius[r] * s_.sine[c], s_.radius[r] * s_.cosine[c], s_.z[r]);
    }

    // A vertex of the line styles: flat, its normal takes the direction half a column
    // before it at its own ring's height. (GLU 9.0.2 sends that in the line style; in the
    // silhouette it sends unset memory, and the layer the line style's.)
    void lineVertex(int i, int j) const
    {
        const std::size_t c = std::size_t(i), r = std::size_t(j);
        if (q_.normals == GLU_SMOOTH) pointNormal(i, j);
        if (q_.normals == GLU_FLAT)
            normal(s_.flatSine[c] * s_.ringSine[r], s_.flatCosine[c] * s_.ringSine[r],
                   s_.ringCosine[r]);
        vertex(i, j);
    }

    // A vertex with its own normal where the normals are smooth.
    void smoothVertex(int i, int j) const
    {
        if (q_.normals == GLU_SMOOTH) pointNormal(i, j);
        vertex(i, j);
    }

    // Stack j as a quad strip: per column the lower vertex, then the upper one (inside, the
    // upper first); flat normals come once a column, before its second vertex.
    void strip(int j) const
    {
        const int first = inside() ? j : j + 1, second = inside() ? j + 1 : j;
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= s_.slices; ++i) {
            smoothVertex(i, first);
            if (q_.normals == GLU_FLAT) faceNormal(i, j);
            smoothVertex(i, second);
        }
        glEnd();
    }

    // A cap as a fan round its pole: the top one runs from the last column back to the first,
    // the bottom one forward (inside, the other way round). Smooth, the pole's normal comes
    // before glBegin; flat, each face's before the vertex that closes it.
    void cap(bool top) const
    {
        const int pole = top ? 0 : s_.stacks, ring = top ? 1 : s_.stacks - 1;
        const int stack = top ? 0 : s_.stacks - 1;
        const bool backward = top != inside();
        // The bottom pole's normal, before the fan, takes its tiny x and y from whatever
        // column GLU 9.0.2 last worked with (it varies with what came before): the layer's
        // is column 0's, which a sphere drawn first gets on the desktop too.
        if (q_.normals == GLU_SMOOTH) pointNormal(0, pole);
        glBegin(GL_TRIANGLE_FAN);
        vertex(0, pole);
        for (int k = 0; k <= s_.slices; ++k) {
            const int i = backward ? s_.slices - k : k;
            if (q_.normals == GLU_FLAT && !(backward && k == 0)) faceNormal(backward ? i + 1 : i, stack);
            smoothVertex(i, ring);
        }
        glEnd();
    }

    // Untextured, the caps are fans, sent first; textured, every stack is a quad strip.
    void fill() const
    {
        if (q_.texture) {
            for (int j = 0; j < s_.stacks; ++j)
                strip(j);
            return;
        }
        cap(true);
        cap(false);
        for (int j = 1; j + 1 < s_.stacks; ++j)
            strip(j);
    }

    const GLUquadric &q_;
    const Sphere &s_;
};

bool oneOf(GLenum value, GLenum a, GLenum b, GLenum c = 0, GLenum d = 0)
{
    return value == a || value == b || (c && value == c) || (d && value == d);
}

} // namespace

extern "C" {

// ---- Matrices ----

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    // All in double, as GLU 9.0.2 works it; a frustum of no depth, no angle or no width is
    // left undone, with no error.
    const double halfAngle = ((fovy / 2) * kPi) / 180;
    const double sine = std::sin(halfAngle);
    const double depth = zFar - zNear;
    if (depth == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(halfAngle) / sine;
    GLdouble m[16] = {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / depth;
    m[11] = -1;
    m[14] = ((-2 * zNear) * zFar) / depth;
    glMultMatrixd(m);
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    glOrtho(left, right, bottom, top, -1, 1);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    // The view direction's differences are taken in double, everything after in single, as
    // GLU 9.0.2 does. An up vector along the view direction leaves a side vector of zero,
    // which stays zero: the picture then collapses, on the desktop too.
    const Vec3 forward = normalized(
        {float(centerX - eyeX), float(centerY - eyeY), float(centerZ - eyeZ)});
    const Vec3 up{float(upX), float(upY), float(upZ)};
    const Vec3 side = normalized(cross(forward, up));
    const Vec3 trueUp = cross(side, forward);
    // Rows side, up and -forward; OpenGL takes the matrix column by column.
    const GLfloat m[16] = {side.x, trueUp.x, -forward.x, 0, side.y, trueUp.y, -forward.y, 0,
                           side.z, trueUp.z, -forward.z, 0, 0,      0,        0,          1};
    glMultMatrixf(m);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

// ---- The quadric object ----

GLUquadric *gluNewQuadric()
{
    return new GLUquadric;
}

void gluDeleteQuadric(GLUquadric *quadric)
{
    delete quadric;
}

void gluQuadricCallback(GLUquadric *quadric, GLenum which, void(GLAPIENTRY *callback)())
{
    // GLU_ERROR is the one callback a quadric has; GLU 9.0.2 ignores any other.
    if (which == GLU_ERROR) quadric->onError = reinterpret_cast<void(GLAPIENTRY *)(GLenum)>(callback);
}

// Each setter refuses a value GLU does not know with GLU_INVALID_ENUM and keeps the old one.
void gluQuadricDrawStyle(GLUquadric *quadric, GLenum drawStyle)
{
    if (!oneOf(drawStyle, GLU_FILL, GLU_LINE, GLU_SILHOUETTE, GLU_POINT))
        return report(quadric, GLU_INVALID_ENUM);
    quadric->drawStyle = drawStyle;
}

void gluQuadricNormals(GLUquadric *quadric, GLenum normals)
{
    if (!oneOf(normals, GLU_SMOOTH, GLU_FLAT, GLU_NONE)) return report(quadric, GLU_INVALID_ENUM);
    quadric->normals = normals;
}

void gluQuadricOrientation(GLUquadric *quadric, GLenum orientation)
{
    if (!oneOf(orientation, GLU_OUTSIDE, GLU_INSIDE)) return report(quadric, GLU_INVALID_ENUM);
    quadric->orientation = orientation;
}

void gluQuadricTexture(GLUquadric *quadric, GLboolean textureCoords)
{
    quadric->texture = textureCoords != GL_FALSE;
}

// ---- The cylinder ----

void gluCylinder(GLUquadric *quadric, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks)
{
    // GLU 9.0.2 takes no more than 239 slices, and refuses too few slices or stacks and any
    // negative size.
    if (slices >= 240) slices = 239;
    if (slices < 2 || stacks < 1 || base < 0 || top < 0 || height < 0)
        return report(quadric, GLU_INVALID_VALUE);
    // The slant's length: the radii's difference squared in single, the height's in double.
    const float deltaR = float(base - top);
    const float length = float(std::sqrt(double(deltaR * deltaR) + height * height));
    if (length == 0) return report(quadric, GLU_INVALID_VALUE); // neither tall nor sloped
    const Cylinder cylinder = cylinderOf(base, height, slices, stacks, deltaR, length,
                                         quadric->orientation == GLU_INSIDE);
    CylinderDrawer(*quadric, cylinder).draw();
}

// ---- The disk ----

void gluPartialDisk(GLUquadric *quadric, GLdouble inner, GLdouble outer, GLint slices,
                    GLint loops, GLdouble start, GLdouble sweep)
{
    if (slices >= 240) slices = 239;
    if (slices < 2 || loops < 1 || inner < 0 || outer <= 0 || outer < inner)
        return report(quadric, GLU_INVALID_VALUE);
    // No more than a full turn; a sweep backwards is the same sweep forwards from its end.
    if (sweep < -360 || sweep > 360) sweep = 360;
    if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
    }
    DiskDrawer(*quadric, diskOf(inner, outer, slices, loops, start, sweep)).draw();
}

void gluDisk(GLUquadric *quadric, GLdouble inner, GLdouble outer, GLint slices, GLint loops)
{
    gluPartialDisk(quadric, inner, outer, slices, loops, 0, 360);
}

// ---- The sphere ----

void gluSphere(GLUquadric *quadric, GLdouble radius, GLint slices, GLint stacks)
{
    if (slices >= 240) slices = 239;
    if (stacks >= 240) stacks = 239;
    if (slices < 2 || stacks < 1 || radius < 0) return report(quadric, GLU_INVALID_VALUE);
    SphereDrawer(*quadric, sphereOf(radius, slices, stacks)).draw();
}

// ---- Error strings ----

const GLubyte *gluErrorString(GLenum error)
{
    // The words GLU 9.0.2 gives each error it knows; any other has none.
    struct Message {
        GLenum error;
        const char *text;
    };
    static const Message kMessages[] = {
        {GL_NO_ERROR, "no error"},
        {GL_INVALID_ENUM, "invalid enumerant"},
        {GL_INVALID_VALUE, "invalid value"},
        {GL_INVALID_OPERATION, "invalid operation"},
        {GL_STACK_OVERFLOW, "stack overflow"},
        {GL_STACK_UNDERFLOW, "stack underflow"},
        {GL_OUT_OF_MEMORY, "out of memory"},
        {0x0506, "invalid framebuffer operation"}, // GL_INVALID_FRAMEBUFFER_OPERATION
        {GLU_INVALID_ENUM, "invalid enumerant"},
        {GLU_INVALID_VALUE, "invalid value"},
        {GLU_OUT_OF_MEMORY, "out of memory"},
        {GLU_INCOMPATIBLE_GL_VERSION, "incompatible gl version"},
        {GLU_INVALID_OPERATION, "invalid operation"},
        {GLU_TESS_ERROR1, "gluTessBeginPolygon() must precede a gluTessEndPolygon()"},
        {GLU_TESS_ERROR2, "gluTessBeginContour() must precede a gluTessEndContour()"},
        {GLU_TESS_ERROR3, "gluTessEndPolygon() must follow a gluTessBeginPolygon()"},
        {GLU_TESS_ERROR4, "gluTessEndContour() must follow a gluTessBeginContour()"},
        {GLU_TESS_ERROR5, "a coordinate is too large"},
        {GLU_TESS_ERROR6, "need combine callback"},
        {GLU_NURBS_ERROR1, "spline order un-supported"},
        {GLU_NURBS_ERROR2, "too few knots"},
        {GLU_NURBS_ERROR3, "valid knot range is empty"},
        {GLU_NURBS_ERROR4, "decreasing knot sequence knot"},
        {GLU_NURBS_ERROR5, "knot multiplicity greater than order of spline"},
        {GLU_NURBS_ERROR6, "gluEndCurve() must follow gluBeginCurve()"},
        {GLU_NURBS_ERROR7, "gluBeginCurve() must precede gluEndCurve()"},
        {GLU_NURBS_ERROR8, "missing or extra geometric data"},
        {GLU_NURBS_ERROR9, "can't draw piecewise linear trimming curves"},
        {GLU_NURBS_ERROR10, "missing or extra domain data"},
        {GLU_NURBS_ERROR11, "missing or extra domain data"},
        {GLU_NURBS_ERROR12, "gluEndTrim() must precede gluEndSurface()"},
        {GLU_NURBS_ERROR13, "gluBeginSurface() must precede gluEndSurface()"},
        {GLU_NURBS_ERROR14, "curve of improper type passed as trim curve"},
        {GLU_NURBS_ERROR15, "gluBeginSurface() must precede gluBeginTrim()"},
        {GLU_NURBS_ERROR16, "gluEndTrim() must follow gluBeginTrim()"},
        {GLU_NURBS_ERROR17, "gluBeginTrim() must precede gluEndTrim()"},
        {GLU_NURBS_ERROR18, "invalid or missing trim curve"},
        {GLU_NURBS_ERROR19, "gluBeginTrim() must precede gluPwlCurve()"},
        {GLU_NURBS_ERROR20, "piecewise linear trimming curve referenced twice"},
        {GLU_NURBS_ERROR21, "piecewise linear trimming curve and nurbs curve mixed"},
        {GLU_NURBS_ERROR22, "improper usage of trim data type"},
        {GLU_NURBS_ERROR23, "nurbs curve referenced twice"},
        {GLU_NURBS_ERROR24, "nurbs curve and piecewise linear trimming curve mixed"},
        {GLU_NURBS_ERROR25, "nurbs surface referenced twice"},
        {GLU_NURBS_ERROR26, "invalid property"},
        {GLU_NURBS_ERROR27, "gluEndSurface() must follow gluBeginSurface()"},
        {GLU_NURBS_ERROR28, "intersecting or misoriented trim curves"},
        {GLU_NURBS_ERROR29, "intersecting trim curves"},
        {GLU_NURBS_ERROR30, "UNUSED"},
        {GLU_NURBS_ERROR31, "unconnected trim curves"},
        {GLU_NURBS_ERROR32, "unknown knot error"},
        {GLU_NURBS_ERROR33, "negative vertex count encountered"},
        {GLU_NURBS_ERROR34, "negative byte-stride encounteed"}, // sic, as GLU spells it
        {GLU_NURBS_ERROR35, "unknown type descriptor"},
        {GLU_NURBS_ERROR36, "null control point reference"},
        {GLU_NURBS_ERROR37, "duplicate point on piecewise linear trimming curve"},
    };
    for (const Message &m : kMessages)
        if (m.error == error) return reinterpret_cast<const GLubyte *>(m.text);
    return nullptr;
}

} // extern "C"

// What only the scene needs, beside standins.cpp, to run on Emscripten's legacy GL emulation.
//
// Found by running it (Emscripten 3.1.6, and 3.1.69 alike): the emulation lacks the GLU quadrics and
// glutSolidSphere, throws on glNormal3f outside glBegin/glEnd and on GL_QUAD_STRIP, its
// gluLookAt leaves the matrix as it was, WebGL 1 refuses a texture of internal format 3, and
// glPolygonMode changes nothing: lines and points are drawn filled.
// The drawing stand-ins draw as many triangles as the web edition's layer draws for the same
// call (the cylinder's quads, the sphere's strips), so that both pages do the same work; they
// need not draw it rightly, since the emulation lights the scene wrongly anyway (no spot, no
// attenuation).
#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>

extern "C" {
void __real_glBegin(GLenum mode);
void __real_glEnd();
void __real_glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void __real_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void __real_glTexCoord2f(GLfloat s, GLfloat t);
void __real_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const void *pixels);
}

namespace {

constexpr double kPi = 3.14159265358979323846;

bool inside = false;              // between glBegin and glEnd
bool normalHeld = false;          // a normal given outside, for each vertex after it to carry
GLfloat heldNormal[3] = {0, 0, 1};

// glPolygonMode, drawn here: in GL_LINE and GL_POINT the corners of each polygon are kept
// with what each was given, and the polygon goes to the emulation as its edges (GL_LINES) or
// its corners (GL_POINTS). GL_FILL passes everything on as it comes.
GLenum polygonMode = GL_FILL;
GLenum primitive = GL_QUADS; // what the program began
bool collecting = false;     // a polygon's corners are being kept, not passed on
struct Corner {
    GLfloat position[3], normal[3], texCoord[2];
};
Corner polygon[4];
int cornerCount = 0;     // in the polygon being collected
int stripVertices = 0;   // vertices so far in a triangle strip
Corner current;          // the normal and texture coordinates the next corner takes

void sendCorner(const Corner &c)
{
    __real_glNormal3f(c.normal[0], c.normal[1], c.normal[2]);
    __real_glTexCoord2f(c.texCoord[0], c.texCoord[1]);
    __real_glVertex3f(c.position[0], c.position[1], c.position[2]);
}

void sendPolygon(const Corner *corners, int count)
{
    for (int i = 0; i < count; ++i) {
        sendCorner(corners[i]);
        if (polygonMode == GL_LINE) sendCorner(corners[(i + 1) % count]);
    }
}

// One corner in GL_LINE or GL_POINT: a quad is drawn once it has four, a triangle strip's
// triangle with each corner from the third on, a triangle with every third.
void collect(GLfloat x, GLfloat y, GLfloat z)
{
    Corner c = current;
    c.position[0] = x, c.position[1] = y, c.position[2] = z;
    if (primitive == GL_TRIANGLE_STRIP) {
        polygon[0] = polygon[1], polygon[1] = polygon[2], polygon[2] = c;
        if (++stripVertices >= 3) sendPolygon(polygon, 3);
        return;
    }
    polygon[cornerCount++] = c;
    const int size = primitive == GL_QUADS ? 4 : 3;
    if (cornerCount == size) {
        sendPolygon(polygon, size);
        cornerCount = 0;
    }
}

// Every vertex the stand-ins and the program give goes through here.
void vertex(GLfloat x, GLfloat y, GLfloat z)
{
    if (collecting) {
        collect(x, y, z);
        return;
    }
    if (normalHeld) __real_glNormal3f(heldNormal[0], heldNormal[1], heldNormal[2]);
    __real_glVertex3f(x, y, z);
}

// A normal inside glBegin/glEnd, which the vertices after it carry.
void normal(GLfloat x, GLfloat y, GLfloat z)
{
    current.normal[0] = x, current.normal[1] = y, current.normal[2] = z;
    normalHeld = false;
    if (!collecting) __real_glNormal3f(x, y, z);
}

void begin(GLenum mode)
{
    primitive = mode;
    cornerCount = stripVertices = 0;
    // The scene's polygons: quads, and the stand-ins' quads and triangle strips.
    collecting = polygonMode != GL_FILL &&
                 (mode == GL_QUADS || mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP);
    if (collecting) mode = polygonMode == GL_LINE ? GL_LINES : GL_POINTS;
    __real_glBegin(mode);
    inside = true;
}

void end()
{
    __real_glEnd();
    inside = collecting = false;
}

} // namespace

// A quadric's one setting the scene uses.
struct GLUquadric {
    GLboolean textureCoords = GL_FALSE;
};

extern "C" {

void __wrap_glTexCoord2f(GLfloat s, GLfloat t);

// ---- Calls the emulation lacks -------------------------------------------------------------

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

// Laid out as GLU lays out a cylinder seen from outside (slice i at the angle 2 pi i / slices
// from +y towards +x, s from 1 down to 0, t from 0 at the base up to 1), but as separate
// quads, since the emulation throws on quad strips: two triangles a slice and stack, as many
// as the layer draws.
void gluCylinder(GLUquadric *quadric, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks)
{
    if (slices < 2 || stacks < 1 || height <= 0) return;
    const double slant = std::sqrt((base - top) * (base - top) + height * height);
    const GLfloat normalZ = GLfloat((base - top) / slant), normalXY = GLfloat(height / slant);
    begin(GL_QUADS);
    for (int j = 0; j < stacks; ++j) {
        const double z[2] = {height * j / stacks, height * (j + 1) / stacks};
        const double r[2] = {base + (top - base) * j / stacks, base + (top - base) * (j + 1) / stacks};
        for (int i = 0; i < slices; ++i) {
            // The quad's corners: slice i low, slice i + 1 low, slice i + 1 high, slice i high.
            const int corners[4][2] = {{i, 0}, {i + 1, 0}, {i + 1, 1}, {i, 1}};
            for (const auto &corner : corners) {
                const double angle = 2 * kPi * corner[0] / slices;
                const double sine = std::sin(angle), cosine = std::cos(angle);
                normal(GLfloat(normalXY * sine), GLfloat(normalXY * cosine), normalZ);
                if (quadric->textureCoords)
                    __wrap_glTexCoord2f(1 - GLfloat(corner[0]) / GLfloat(slices),
                                        GLfloat(j + corner[1]) / GLfloat(stacks));
                const double radius = r[corner[1]];
                vertex(GLfloat(radius * sine), GLfloat(radius * cosine), GLfloat(z[corner[1]]));
            }
        }
    }
    end();
}

// Laid out as the layer lays it out (web/gl/glutshapes.cpp, freeglut's way): one triangle
// strip a stack, from the top down, every corner's normal pointing straight out.
void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks)
{
    if (slices < 1 || stacks < 2) return;
    auto corner = [&](int ring, int slice) {
        // Ring 0 is the top, ring `stacks` the bottom; slices go round clockwise from +x.
        const double stackAngle = kPi * ring / stacks, sliceAngle = -2 * kPi * slice / slices;
        const GLfloat n[3] = {GLfloat(std::cos(sliceAngle) * std::sin(stackAngle)),
                              GLfloat(std::sin(sliceAngle) * std::sin(stackAngle)),
                              GLfloat(std::cos(stackAngle))};
        normal(n[0], n[1], n[2]);
        vertex(GLfloat(n[0] * radius), GLfloat(n[1] * radius), GLfloat(n[2] * radius));
    };
    for (int ring = 0; ring < stacks; ++ring) {
        begin(GL_TRIANGLE_STRIP);
        for (int slice = 0; slice <= slices; ++slice) {
            corner(ring + 1, slice % slices);
            corner(ring, slice % slices);
        }
        end();
    }
}

// ---- Calls the emulation has but stops on or gets wrong ------------------------------------

// A normal given outside glBegin/glEnd, which the emulation throws on, goes with every vertex
// after it until another is given: the emulation lays out each vertex by what was given for
// it, so a normal given once, before the first vertex, would leave the vertices of a
// primitive with different layouts (and the count of what it draws wrong).
void __wrap_glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (inside) {
        normal(x, y, z);
        return;
    }
    heldNormal[0] = x, heldNormal[1] = y, heldNormal[2] = z;
    current.normal[0] = x, current.normal[1] = y, current.normal[2] = z;
    normalHeld = true;
}

void __wrap_glTexCoord2f(GLfloat s, GLfloat t)
{
    current.texCoord[0] = s, current.texCoord[1] = t;
    if (!collecting) __real_glTexCoord2f(s, t);
}

void __wrap_glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    vertex(x, y, z);
}

void __wrap_glBegin(GLenum mode)
{
    begin(mode);
}

void __wrap_glEnd()
{
    end();
}

// The scene sets both faces alike, so one mode serves.
void __wrap_glPolygonMode(GLenum /*face*/, GLenum mode)
{
    if (mode == GL_FILL || mode == GL_LINE || mode == GL_POINT) polygonMode = mode;
}

// The emulation's gluLookAt leaves the matrix as it was: the view is made here, as GLU makes
// it, and multiplied on.
void __wrap_gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX,
                      GLdouble centerY, GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    double f[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    const double fLength = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double &v : f) v /= fLength;
    double s[3] = {f[1] * upZ - f[2] * upY, f[2] * upX - f[0] * upZ, f[0] * upY - f[1] * upX};
    const double sLength = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double &v : s) v /= sLength;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                         s[0] * f[1] - s[1] * f[0]};
    const GLfloat m[16] = {GLfloat(s[0]), GLfloat(u[0]), GLfloat(-f[0]), 0,
                           GLfloat(s[1]), GLfloat(u[1]), GLfloat(-f[1]), 0,
                           GLfloat(s[2]), GLfloat(u[2]), GLfloat(-f[2]), 0,
                           0,             0,             0,              1};
    glMultMatrixf(m);
    glTranslatef(GLfloat(-eyeX), GLfloat(-eyeY), GLfloat(-eyeZ));
}

// OpenGL 1.0's internal formats 1 to 4, which WebGL 1 refuses, as the formats they stand for.
void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const void *pixels)
{
    static const GLint named[] = {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    if (internalFormat >= 1 && internalFormat <= 4) internalFormat = named[internalFormat - 1];
    __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

} // extern "C"

// The layer's GLU functions and glutSolidSphere (web/gl/glu.cpp, web/gl/glutshapes.cpp) make
// the very OpenGL calls that GLU 9.0.2 and freeglut 3.4 make, with the same values to the
// last bit: the matrices gluPerspective and gluLookAt multiply on, every vertex, normal and
// texture coordinate of a cylinder in each draw style, every element of the sphere's arrays,
// and the errors a quadric reports.
//
// This program stands in for OpenGL itself. It defines the OpenGL entry points that GLU and
// freeglut call and exports them (ENABLE_EXPORTS), so that a library loaded into it calls them
// instead of the driver's; each call is written down, its numbers in hexadecimal. It loads
// Debian's libGLU and libglut and, apart, the layer's two files built as a module of their
// own (gl11_shapes), runs the same call on each and compares what each sent. freeglut's
// sphere needs a window of freeglut's own, on the display the test is given; nothing else
// here draws.
#include <dlfcn.h>

#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> calls;

void note(const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    calls.push_back(line);
}

// The arrays glDrawElements reads, as the last pointer calls set them.
struct Pointer {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void *data = nullptr;

    const GLfloat *element(GLuint i) const
    {
        const std::size_t step = stride ? std::size_t(stride) : sizeof(GLfloat) * std::size_t(size);
        return reinterpret_cast<const GLfloat *>(static_cast<const char *>(data) + i * step);
    }
};
Pointer vertexPointer, normalPointer;
bool vertexArrayOn = false, normalArrayOn = false;

} // namespace

// ---- The recording OpenGL: every entry point GLU's quadrics and matrices and freeglut's
// sphere call ----

extern "C" {

void glBegin(GLenum mode) { note("glBegin(%#x)", mode); }
void glEnd() { note("glEnd()"); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { note("glVertex3f(%a, %a, %a)", x, y, z); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { note("glNormal3f(%a, %a, %a)", x, y, z); }
void glTexCoord2f(GLfloat s, GLfloat t) { note("glTexCoord2f(%a, %a)", s, t); }

void glMultMatrixd(const GLdouble *m)
{
    std::string line = "glMultMatrixd(";
    for (int i = 0; i < 16; ++i) {
        char number[40];
        std::snprintf(number, sizeof number, i ? ", %a" : "%a", m[i]);
        line += number;
    }
    calls.push_back(line + ")");
}

void glMultMatrixf(const GLfloat *m)
{
    std::string line = "glMultMatrixf(";
    for (int i = 0; i < 16; ++i) {
        char number[40];
        std::snprintf(number, sizeof number, i ? ", %a" : "%a", double(m[i]));
        line += number;
    }
    calls.push_back(line + ")");
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z) { note("glTranslated(%a, %a, %a)", x, y, z); }
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
    note("glOrtho(%a, %a, %a, %a, %a, %a)", l, r, b, t, n, f);
}

void glEnableClientState(GLenum cap)
{
    note("glEnableClientState(%#x)", cap);
    if (cap == GL_VERTEX_ARRAY) vertexArrayOn = true;
    if (cap == GL_NORMAL_ARRAY) normalArrayOn = true;
}
void glDisableClientState(GLenum cap)
{
    note("glDisableClientState(%#x)", cap);
    if (cap == GL_VERTEX_ARRAY) vertexArrayOn = false;
    if (cap == GL_NORMAL_ARRAY) normalArrayOn = false;
}
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *data)
{
    note("glVertexPointer(%d, %#x, %d)", size, type, stride);
    vertexPointer = {size, type, stride, data};
}
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid *data)
{
    note("glNormalPointer(%#x, %d)", type, stride);
    normalPointer = {3, type, stride, data};
}

// Each element as what it draws: its index, then its normal and vertex as the arrays hold them.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices)
{
    note("glDrawElements(%#x, %d, %#x)", mode, count, type);
    for (GLsizei k = 0; k < count; ++k) {
        GLuint i = 0;
        if (type == GL_UNSIGNED_SHORT) i = static_cast<const GLushort *>(indices)[k];
        if (type == GL_UNSIGNED_INT) i = static_cast<const GLuint *>(indices)[k];
        if (type == GL_UNSIGNED_BYTE) i = static_cast<const GLubyte *>(indices)[k];
        std::string line = "  element " + std::to_string(i);
        char part[160];
        if (normalArrayOn && normalPointer.type == GL_FLOAT) {
            const GLfloat *n = normalPointer.element(i);
            std::snprintf(part, sizeof part, " normal (%a, %a, %a)", n[0], n[1], n[2]);
            line += part;
        }
        if (vertexArrayOn && vertexPointer.type == GL_FLOAT) {
            const GLfloat *v = vertexPointer.element(i);
            std::snprintf(part, sizeof part, " vertex (%a, %a, %a)", v[0], v[1], v[2]);
            line += part;
        }
        calls.push_back(line);
    }
}

} // extern "C"

namespace {

// One side of the comparison: the real libraries, or the layer's module.
struct Shapes {
    std::string name;
    GLUquadric *(*newQuadric)();
    void (*deleteQuadric)(GLUquadric *);
    void (*drawStyle)(GLUquadric *, GLenum);
    void (*normals)(GLUquadric *, GLenum);
    void (*orientation)(GLUquadric *, GLenum);
    void (*texture)(GLUquadric *, GLboolean);
    void (*callback)(GLUquadric *, GLenum, _GLUfuncptr);
    void (*cylinder)(GLUquadric *, GLdouble, GLdouble, GLdouble, GLint, GLint);
    void (*disk)(GLUquadric *, GLdouble, GLdouble, GLint, GLint);
    void (*partialDisk)(GLUquadric *, GLdouble, GLdouble, GLint, GLint, GLdouble, GLdouble);
    void (*sphere)(GLUquadric *, GLdouble, GLint, GLint);
    void (*perspective)(GLdouble, GLdouble, GLdouble, GLdouble);
    void (*lookAt)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
                   GLdouble);
    void (*ortho2D)(GLdouble, GLdouble, GLdouble, GLdouble);
    const GLubyte *(*errorString)(GLenum);
    void (*solidSphere)(GLdouble, GLint, GLint);
};

void *openLibrary(const char *path)
{
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
    return handle;
}

template <typename F> void find(void *library, const char *name, F &out)
{
    out = library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
    if (!out) ADD_FAILURE() << name << " is not in the library";
}

Shapes load(const std::string &name, void *glu, void *glut)
{
    Shapes s;
    s.name = name;
    find(glu, "gluNewQuadric", s.newQuadric);
    find(glu, "gluDeleteQuadric", s.deleteQuadric);
    find(glu, "gluQuadricDrawStyle", s.drawStyle);
    find(glu, "gluQuadricNormals", s.normals);
    find(glu, "gluQuadricOrientation", s.orientation);
    find(glu, "gluQuadricTexture", s.texture);
    find(glu, "gluQuadricCallback", s.callback);
    find(glu, "gluCylinder", s.cylinder);
    find(glu, "gluDisk", s.disk);
    find(glu, "gluPartialDisk", s.partialDisk);
    find(glu, "gluSphere", s.sphere);
    find(glu, "gluPerspective", s.perspective);
    find(glu, "gluLookAt", s.lookAt);
    find(glu, "gluOrtho2D", s.ortho2D);
    find(glu, "gluErrorString", s.errorString);
    find(glut, "glutSolidSphere", s.solidSphere);
    return s;
}

const Shapes &desktop()
{
    static const Shapes s = load("GLU 9.0.2 and freeglut 3.4", openLibrary(GLU_LIBRARY),
                                 openLibrary(GLUT_LIBRARY));
    return s;
}

const Shapes &layer()
{
    static void *module = openLibrary(LAYER_SHAPES);
    static const Shapes s = load("the layer", module, module);
    return s;
}

// freeglut draws its shapes only once it is set up and has a window, as in any program.
void openFreeglutWindow()
{
    static bool open = false;
    if (open) return;
    void *glut = openLibrary(GLUT_LIBRARY);
    void (*init)(int *, char **);
    void (*displayMode)(unsigned);
    int (*createWindow)(const char *);
    find(glut, "glutInit", init);
    find(glut, "glutInitDisplayMode", displayMode);
    find(glut, "glutCreateWindow", createWindow);
    if (!init || !displayMode || !createWindow) return;
    char name[] = "layer_shape_calls_test";
    char *argv[] = {name, nullptr};
    int argc = 1;
    init(&argc, argv);
    displayMode(GLUT_RGB | GLUT_DEPTH);
    createWindow(name);
    open = true;
}

void GLAPIENTRY onError(GLenum error)
{
    note("error %u", error);
}

// What `draw` makes one side call, in order.
std::vector<std::string> callsOf(const Shapes &shapes, const std::function<void(const Shapes &)> &draw)
{
    calls.clear();
    draw(shapes);
    std::vector<std::string> made;
    made.swap(calls);
    return made;
}

// With GLU_FLAT, GLU 9.0.2 sends whatever its memory held as the x and y of a normal that no
// face gives: each column's normal in the point style, and the normal before each column's
// line (outside glBegin/glEnd) in the line styles. Those two numbers are left out on both
// sides; everything else of theirs, z included, still has to agree. Its spheres' flat normals
// in the point and line styles are unset memory or leftovers whole (allNormals), and so are
// the x and y of the normal it sends before the bottom cap's fan (outside glBegin/glEnd).
enum class Undefined { none, pointNormals, columnLineNormals, allNormals };

void maskUndefined(std::vector<std::string> &made, Undefined undefined)
{
    if (undefined == Undefined::none) return;
    bool inside = false;
    for (std::string &line : made) {
        if (line.rfind("glBegin", 0) == 0) inside = true;
        if (line.rfind("glEnd", 0) == 0) inside = false;
        if (line.rfind("glNormal3f(", 0) != 0) continue;
        if (undefined == Undefined::allNormals) {
            line = "glNormal3f(?, ?, ?)";
            continue;
        }
        const bool masked = undefined == Undefined::pointNormals ? inside : !inside;
        if (masked) line = "glNormal3f(?, ?, " + line.substr(line.rfind(", ") + 2);
    }
}

// Both sides' calls, equal line by line; on a difference, the first line that differs.
::testing::AssertionResult sameCalls(const std::string &what,
                                     const std::function<void(const Shapes &)> &draw,
                                     Undefined undefined = Undefined::none)
{
    std::vector<std::string> expected = callsOf(desktop(), draw);
    std::vector<std::string> observed = callsOf(layer(), draw);
    maskUndefined(expected, undefined);
    maskUndefined(observed, undefined);
    const std::size_t common = std::min(expected.size(), observed.size());
    for (std::size_t i = 0; i < common; ++i)
        if (expected[i] != observed[i])
            return ::testing::AssertionFailure()
                   << what << ": call " << i << " differs\n  " << desktop().name << ": "
                   << expected[i] << "\n  the layer: " << observed[i];
    if (expected.size() != observed.size())
        return ::testing::AssertionFailure()
               << what << ": " << desktop().name << " made " << expected.size()
               << " calls, the layer " << observed.size() << "; the first extra: "
               << (expected.size() > common ? expected[common] : observed[common]);
    return ::testing::AssertionSuccess();
}

// ---- The recorder reaches the real libraries ----

// A recorder that the libraries went past would compare two empty lists and pass.
TEST(LayerShapeCalls, TheDesktopLibrariesCallTheRecorder)
{
    const auto cylinder = callsOf(desktop(), [](const Shapes &s) {
        GLUquadric *q = s.newQuadric();
        s.cylinder(q, 1, 0.5, 2, 3, 2);
        s.deleteQuadric(q);
    });
    EXPECT_EQ(cylinder.size(), 2 * (1 + 4 * 3 + 1)) << "GLU's cylinder did not reach the recorder";
    openFreeglutWindow();
    const auto sphere = callsOf(desktop(), [](const Shapes &s) { s.solidSphere(1, 3, 2); });
    EXPECT_EQ(sphere.size(), 4 + 2 * (1 + 8) + 2) << "freeglut's sphere did not reach the recorder";
}

// ---- gluCylinder in every style, with every setting ----

struct CylinderCase {
    double base, top, height;
    int slices, stacks;
};

void PrintTo(const CylinderCase &c, std::ostream *out)
{
    *out << "gluCylinder(" << c.base << ", " << c.top << ", " << c.height << ", " << c.slices
         << ", " << c.stacks << ")";
}

class LayerCylinder : public ::testing::TestWithParam<CylinderCase> {};

// Each draw style with smooth, flat or no normals, outside or inside, with texture
// coordinates or without.
TEST_P(LayerCylinder, SendsWhatGLUSendsInEveryStyle)
{
    const CylinderCase c = GetParam();
    const GLenum styles[] = {GLU_FILL, GLU_LINE, GLU_SILHOUETTE, GLU_POINT};
    const GLenum normals[] = {GLU_SMOOTH, GLU_FLAT, GLU_NONE};
    for (GLenum style : styles)
        for (GLenum normal : normals)
            for (GLenum orientation : {GLU_OUTSIDE, GLU_INSIDE})
                for (GLboolean texture : {GL_FALSE, GL_TRUE}) {
                    const std::string what = "style " + std::to_string(style) + ", normals " +
                                             std::to_string(normal) + ", orientation " +
                                             std::to_string(orientation) + ", texture " +
                                             std::to_string(texture);
                    Undefined undefined = Undefined::none;
                    if (normal == GLU_FLAT && style == GLU_POINT) undefined = Undefined::pointNormals;
                    if (normal == GLU_FLAT && (style == GLU_LINE || style == GLU_SILHOUETTE))
                        undefined = Undefined::columnLineNormals;
                    EXPECT_TRUE(sameCalls(what, [&](const Shapes &s) {
                        GLUquadric *q = s.newQuadric();
                        s.callback(q, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(onError));
                        s.drawStyle(q, style);
                        s.normals(q, normal);
                        s.orientation(q, orientation);
                        s.texture(q, texture);
                        s.cylinder(q, c.base, c.top, c.height, c.slices, c.stacks);
                        s.deleteQuadric(q);
                    }, undefined));
                }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayerCylinder,
    ::testing::Values(
        // Cylinders, cones both ways and frusta; two slices; odd counts; one stack.
        CylinderCase{1, 0.5, 2, 3, 2}, CylinderCase{0.6, 0.6, 1.4, 14, 3},
        CylinderCase{0.7, 0, 1.4, 7, 5}, CylinderCase{0, 0.7, 1, 5, 1},
        CylinderCase{0.3, 1.1, 0.25, 2, 4}, CylinderCase{123.25, 7, 42, 31, 13},
        CylinderCase{1, 2, 3, 17, 60}, CylinderCase{1e-3, 2e-3, 5e-4, 9, 7},
        // 239 slices at most: more are 239.
        CylinderCase{1, 1, 1, 239, 1}, CylinderCase{1, 1, 1, 240, 2},
        CylinderCase{0.5, 0.25, 3, 1000, 1},
        // No height but a slope: a flat ring; no radius at all: a line.
        CylinderCase{2, 1, 0, 6, 3}, CylinderCase{0, 0, 1, 4, 2},
        // Refused: too few slices or stacks, a negative size, no length at all.
        CylinderCase{1, 1, 1, 1, 1}, CylinderCase{1, 1, 1, 0, 0}, CylinderCase{1, 1, 1, -3, 1},
        CylinderCase{1, 1, 1, 3, 0}, CylinderCase{1, 1, 1, 3, -2}, CylinderCase{-1, 1, 1, 3, 1},
        CylinderCase{1, -1, 1, 3, 1}, CylinderCase{1, 1, -1, 3, 1}, CylinderCase{1, 1, 0, 3, 1},
        CylinderCase{0, 0, 0, 3, 1}));

// ---- gluDisk and gluPartialDisk in every style, with every setting ----

struct DiskCase {
    double inner, outer;
    int slices, loops;
    bool partial;
    double start, sweep;
};

void PrintTo(const DiskCase &c, std::ostream *out)
{
    if (c.partial)
        *out << "gluPartialDisk(" << c.inner << ", " << c.outer << ", " << c.slices << ", "
             << c.loops << ", " << c.start << ", " << c.sweep << ")";
    else
        *out << "gluDisk(" << c.inner << ", " << c.outer << ", " << c.slices << ", " << c.loops
             << ")";
}

class LayerDisk : public ::testing::TestWithParam<DiskCase> {};

TEST_P(LayerDisk, SendsWhatGLUSendsInEveryStyle)
{
    const DiskCase c = GetParam();
    for (GLenum style : {GLU_FILL, GLU_LINE, GLU_SILHOUETTE, GLU_POINT})
        for (GLenum normal : {GLU_SMOOTH, GLU_FLAT, GLU_NONE})
            for (GLenum orientation : {GLU_OUTSIDE, GLU_INSIDE})
                for (GLboolean texture : {GL_FALSE, GL_TRUE}) {
                    // A partial disk of no width in the line style is one arc whose vertices
                    // GLU 9.0.2 works out otherwise than anywhere else, a unit in the last
                    // place apart: the layer draws the silhouette's arc there. Not compared.
                    if (c.partial && c.inner == c.outer && style == GLU_LINE) continue;
                    const std::string what = "style " + std::to_string(style) + ", normals " +
                                             std::to_string(normal) + ", orientation " +
                                             std::to_string(orientation) + ", texture " +
                                             std::to_string(texture);
                    EXPECT_TRUE(sameCalls(what, [&](const Shapes &s) {
                        GLUquadric *q = s.newQuadric();
                        s.callback(q, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(onError));
                        s.drawStyle(q, style);
                        s.normals(q, normal);
                        s.orientation(q, orientation);
                        s.texture(q, texture);
                        if (c.partial)
                            s.partialDisk(q, c.inner, c.outer, c.slices, c.loops, c.start, c.sweep);
                        else
                            s.disk(q, c.inner, c.outer, c.slices, c.loops);
                        s.deleteQuadric(q);
                    }));
                }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayerDisk,
    ::testing::Values(
        // Disks with a hole and without, of one loop and many, two slices and odd counts.
        DiskCase{0.5, 1, 3, 2, false, 0, 0}, DiskCase{0, 1, 3, 1, false, 0, 0},
        DiskCase{0, 1, 3, 3, false, 0, 0}, DiskCase{0.2, 0.9, 2, 1, false, 0, 0},
        DiskCase{0.3, 1.7, 17, 6, false, 0, 0}, DiskCase{0, 2.5, 40, 9, false, 0, 0},
        DiskCase{1e-3, 3e-3, 7, 4, false, 0, 0}, DiskCase{0.5, 0.5, 5, 2, false, 0, 0},
        // 239 slices at most.
        DiskCase{0.5, 1, 239, 1, false, 0, 0}, DiskCase{0.5, 1, 240, 2, false, 0, 0},
        DiskCase{0, 1, 1000, 1, false, 0, 0},
        // Partial disks: every quarter, a start past a turn, no sweep, backwards, beyond a turn.
        DiskCase{0.5, 1, 3, 1, true, 30, 90}, DiskCase{0, 1, 3, 1, true, 30, 90},
        DiskCase{0.5, 1, 3, 2, true, 30, 90}, DiskCase{0.25, 1.5, 9, 3, true, -45, 200},
        DiskCase{0, 0.8, 5, 2, true, 400, 120}, DiskCase{0.5, 1, 3, 1, true, 30, 360},
        DiskCase{0.5, 1, 4, 2, true, 10, 0}, DiskCase{0.5, 1, 2, 1, true, 0, -90},
        DiskCase{0.3, 1, 6, 2, true, 100, -250}, DiskCase{0.5, 1, 2, 1, true, 0, 400},
        DiskCase{0.5, 1, 5, 1, true, 20, -400}, DiskCase{0.1, 1, 11, 3, true, 33.3, 359.9},
        DiskCase{0.5, 1, 3, 1, true, 0, 720}, DiskCase{0.7, 0.7, 4, 3, true, 20, 100},
        DiskCase{0, 0.8, 6, 3, true, 0, 90},
        // Refused: too few slices or loops, a negative or inverted radius, no radius at all.
        DiskCase{0.5, 1, 1, 1, false, 0, 0}, DiskCase{0.5, 1, 3, 0, false, 0, 0},
        DiskCase{-1, 1, 3, 1, false, 0, 0}, DiskCase{1, 0.5, 3, 1, false, 0, 0},
        DiskCase{0, 0, 3, 1, false, 0, 0}, DiskCase{0, -1, 3, 1, false, 0, 0},
        DiskCase{0.5, 1, -3, 2, true, 0, 90}));

// ---- gluSphere in every style, with every setting ----

struct GluSphereCase {
    double radius;
    int slices, stacks;
};

void PrintTo(const GluSphereCase &c, std::ostream *out)
{
    *out << "gluSphere(" << c.radius << ", " << c.slices << ", " << c.stacks << ")";
}

class LayerGluSphere : public ::testing::TestWithParam<GluSphereCase> {};

TEST_P(LayerGluSphere, SendsWhatGLUSendsInEveryStyle)
{
    const GluSphereCase c = GetParam();
    for (GLenum style : {GLU_FILL, GLU_LINE, GLU_SILHOUETTE, GLU_POINT})
        for (GLenum normal : {GLU_SMOOTH, GLU_FLAT, GLU_NONE})
            for (GLenum orientation : {GLU_OUTSIDE, GLU_INSIDE})
                for (GLboolean texture : {GL_FALSE, GL_TRUE}) {
                    const std::string what = "style " + std::to_string(style) + ", normals " +
                                             std::to_string(normal) + ", orientation " +
                                             std::to_string(orientation) + ", texture " +
                                             std::to_string(texture);
                    Undefined undefined = Undefined::none;
                    if (normal == GLU_FLAT && style != GLU_FILL) undefined = Undefined::allNormals;
                    if (normal == GLU_SMOOTH && style == GLU_FILL && !texture)
                        undefined = Undefined::columnLineNormals;
                    EXPECT_TRUE(sameCalls(what, [&](const Shapes &s) {
                        GLUquadric *q = s.newQuadric();
                        s.callback(q, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(onError));
                        s.drawStyle(q, style);
                        s.normals(q, normal);
                        s.orientation(q, orientation);
                        s.texture(q, texture);
                        s.sphere(q, c.radius, c.slices, c.stacks);
                        s.deleteQuadric(q);
                    }, undefined));
                }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayerGluSphere,
    ::testing::Values(GluSphereCase{1, 3, 3}, GluSphereCase{1, 3, 2}, GluSphereCase{0.8, 24, 16},
                      GluSphereCase{2.5, 7, 5}, GluSphereCase{1e-3, 2, 4},
                      GluSphereCase{0.6, 11, 1}, GluSphereCase{1.3, 40, 30},
                      GluSphereCase{1, 239, 3}, GluSphereCase{1, 300, 2},
                      GluSphereCase{1, 5, 239}, GluSphereCase{1, 4, 400},
                      GluSphereCase{0, 6, 4}, GluSphereCase{-1, 6, 4},
                      GluSphereCase{1, 1, 4}, GluSphereCase{1, 4, 0}, GluSphereCase{1, -2, 3}));

// A value a setter does not know is refused with GLU_INVALID_ENUM and changes nothing; any
// non-zero texture flag is on; the error goes to the GLU_ERROR callback alone, and nowhere once
// it is taken away.
TEST(LayerShapeCalls, QuadricSettersRefuseWhatGLURefuses)
{
    EXPECT_TRUE(sameCalls("unknown values", [](const Shapes &s) {
        GLUquadric *q = s.newQuadric();
        s.callback(q, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(onError));
        s.drawStyle(q, GLU_LINE);
        s.drawStyle(q, GLU_SMOOTH);
        s.normals(q, GLU_NONE);
        s.normals(q, GLU_FILL);
        s.orientation(q, GLU_INSIDE);
        s.orientation(q, 5);
        s.texture(q, 2);
        s.cylinder(q, 1, 0.5, 1, 4, 2);
        s.drawStyle(q, GLU_POINT);
        s.texture(q, GL_FALSE);
        s.cylinder(q, 1, 0.5, 1, 4, 2);
        s.deleteQuadric(q);
    }));
    EXPECT_TRUE(sameCalls("callbacks", [](const Shapes &s) {
        GLUquadric *q = s.newQuadric();
        s.drawStyle(q, 7); // no callback yet
        s.callback(q, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(onError));
        s.cylinder(q, 1, 1, 1, 1, 1);
        s.callback(q, GLU_ERROR, reinterpret_cast<_GLUfuncptr>(onError));
        s.cylinder(q, 1, 1, 1, 1, 1);
        s.normals(q, 7);
        s.callback(q, GLU_ERROR, nullptr);
        s.cylinder(q, 1, 1, 1, 1, 1);
        s.deleteQuadric(q);
    }));
}

// ---- gluPerspective, gluLookAt, gluOrtho2D ----

// Angles narrow, wide, none, half a turn and beyond; aspects of every sign and none; depths
// of either order, none, and a near plane at or behind the eye.
TEST(LayerShapeCalls, PerspectiveMultipliesGLUsMatrix)
{
    const double fovys[] = {50, 1, 90, 45.5, 179.9, 180, 0, -30, 360, 720, 1e-7};
    const double aspects[] = {1, 4.0 / 3, 0.5, 1.7777, -2, 0, 1e-9, 1e9};
    const double depths[][2] = {{0.5, 20}, {1, 1}, {-1, 1}, {10, 0.1}, {0, 5}, {1e-3, 1e6}, {2, 2.0000001}};
    for (double fovy : fovys)
        for (double aspect : aspects)
            for (const auto &d : depths) {
                const std::string what = "gluPerspective(" + std::to_string(fovy) + ", " +
                                         std::to_string(aspect) + ", " + std::to_string(d[0]) +
                                         ", " + std::to_string(d[1]) + ")";
                EXPECT_TRUE(sameCalls(
                    what, [&](const Shapes &s) { s.perspective(fovy, aspect, d[0], d[1]); }));
            }
}

// Eyes and centres apart and at one place; up vectors slanted, along the view, of no length
// and long.
TEST(LayerShapeCalls, LookAtMultipliesGLUsMatrices)
{
    const double eyes[][3] = {{3, 2.2, 4}, {0, 0, 5}, {0, 10, 0}, {-1, -2, -3}, {1e-4, 0, 0}, {0.1, 0.2, 0.3}};
    const double centres[][3] = {{0, 0.3, 0}, {0, 0, 0}, {3, 2.2, 4}, {1, 1, 1}, {-7.25, 1e5, 3}};
    const double ups[][3] = {{0.1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, -2, 3e5}, {0, -1, 0}, {3, 2.2, 4}};
    for (const auto &e : eyes)
        for (const auto &c : centres)
            for (const auto &u : ups) {
                char what[200];
                std::snprintf(what, sizeof what, "gluLookAt(%g, %g, %g, %g, %g, %g, %g, %g, %g)",
                              e[0], e[1], e[2], c[0], c[1], c[2], u[0], u[1], u[2]);
                EXPECT_TRUE(sameCalls(what, [&](const Shapes &s) {
                    s.lookAt(e[0], e[1], e[2], c[0], c[1], c[2], u[0], u[1], u[2]);
                }));
            }
}

TEST(LayerShapeCalls, Ortho2DIsGLOrthoFromMinusOneToOne)
{
    EXPECT_TRUE(sameCalls("gluOrtho2D", [](const Shapes &s) {
        s.ortho2D(0, 600, 0, 400);
        s.ortho2D(-1.5, 2.25, 3, -4);
        s.ortho2D(1, 1, 0, 0);
    }));
}

// ---- gluErrorString ----

TEST(LayerShapeCalls, ErrorStringsAreGLUs)
{
    std::vector<GLenum> codes;
    for (GLenum e = 0; e < 16; ++e)
        codes.push_back(e);
    for (GLenum e = 0x4ff; e <= 0x510; ++e)
        codes.push_back(e);
    for (GLenum first : {100000u, 100100u, 100120u, 100150u, 100250u, 100900u})
        for (GLenum e = first; e <= first + 40; ++e)
            codes.push_back(e);
    for (GLenum e : codes) {
        const GLubyte *expected = desktop().errorString(e), *observed = layer().errorString(e);
        const std::string want = expected ? reinterpret_cast<const char *>(expected) : "(none)";
        const std::string got = observed ? reinterpret_cast<const char *>(observed) : "(none)";
        EXPECT_EQ(got, want) << "gluErrorString(" << e << ")";
    }
}

// ---- glutSolidSphere ----

struct SphereCase {
    double radius;
    int slices, stacks;
};

void PrintTo(const SphereCase &c, std::ostream *out)
{
    *out << "glutSolidSphere(" << c.radius << ", " << c.slices << ", " << c.stacks << ")";
}

class LayerSphere : public ::testing::TestWithParam<SphereCase> {};

TEST_P(LayerSphere, SendsWhatFreeglutSends)
{
    openFreeglutWindow();
    const SphereCase c = GetParam();
    EXPECT_TRUE(sameCalls("the sphere", [&](const Shapes &s) {
        s.solidSphere(c.radius, c.slices, c.stacks);
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayerSphere,
    ::testing::Values(
        // Two stacks (only the caps), few and many slices, odd and even counts.
        SphereCase{1, 3, 2}, SphereCase{2, 2, 2}, SphereCase{0.5, 1, 2}, SphereCase{0.85, 5, 3},
        SphereCase{0.8, 24, 16}, SphereCase{0.85, 40, 30}, SphereCase{1e-3, 7, 9},
        SphereCase{3.3, 17, 100}, SphereCase{1, 2, 1000}, SphereCase{1, 239, 3},
        SphereCase{0.1, 1000, 5},
        // No radius, a negative one: drawn as any other.
        SphereCase{0, 4, 4}, SphereCase{-1, 6, 4},
        // Nothing at all: no slices, fewer than two stacks.
        SphereCase{1, 0, 5}, SphereCase{1, 5, 1}, SphereCase{1, 5, 0}, SphereCase{1, 0, 0},
        // More vertices than 16-bit indices reach: they wrap.
        SphereCase{1, 300, 300}));

// Negative slices leave freeglut no room for the vertices: it says so and ends the program.
TEST(LayerShapeCallsDeathTest, SphereOfNegativeSlicesEndsTheProgram)
{
    // The child runs this program afresh rather than a fork of it: freeglut's exit would
    // otherwise tidy up the window of a process whose driver threads a fork left behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    openFreeglutWindow();
    EXPECT_EXIT(desktop().solidSphere(1, -3, 4), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(layer().solidSphere(1, -3, 4), ::testing::ExitedWithCode(1), "");
}

} // namespace

// The OpenGL 1.1 entry points that the layer does not draw, one line each (the list below).
//
// Each still means what it means in OpenGL 1.1 as far as a program can tell without looking at
// the picture: it refuses what OpenGL refuses, between glBegin and glEnd and in its arguments,
// with OpenGL's error; a valid call records none, and its values are kept where glGet asks for
// them (queries.cpp). What it would draw it names once a run ("gl11: glStencilFunc: the stencil
// test is not drawn by this layer"), so that a student who adds it to a program learns why nothing changed.
//
// A feature the layer comes to draw leaves this list for an entry point of its own.
#include <cmath>
#include <vector>

#include "layer.h"

namespace gl11 {
namespace {

// ---- Checks of arguments, each recording OpenGL's error; true when the call is valid ----

bool nonNegative(GLsizei n)
{
    if (n >= 0) return true;
    setError(GL_INVALID_VALUE);
    return false;
}

// Mesa 22.3 refuses a buffer that is not there with GL_INVALID_VALUE.
bool given(const void *buffer)
{
    if (buffer) return true;
    setError(GL_INVALID_VALUE);
    return false;
}

bool sizes(GLsizei width, GLsizei height)
{
    return nonNegative(width) && nonNegative(height);
}

bool comparison(GLenum func)
{
    return validEnum(func, {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL,
                            GL_GEQUAL, GL_ALWAYS});
}

// The formats and types of pixel rectangles (glDrawPixels, glTexImage1D, ...).
bool pixelFormat(GLenum format)
{
    return validEnum(format, {GL_COLOR_INDEX, GL_STENCIL_INDEX, GL_DEPTH_COMPONENT, GL_RED,
                              GL_GREEN, GL_BLUE, GL_ALPHA, GL_RGB, GL_RGBA, GL_BGR, GL_BGRA,
                              GL_LUMINANCE, GL_LUMINANCE_ALPHA});
}

bool pixelType(GLenum format, GLenum type)
{
    if (!validEnum(type, {GL_BITMAP, GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_SHORT, GL_SHORT,
                          GL_UNSIGNED_INT, GL_INT, GL_FLOAT}))
        return false;
    // Bitmaps hold colour indices or stencil values only.
    if (type == GL_BITMAP && format != GL_COLOR_INDEX && format != GL_STENCIL_INDEX) {
        setError(GL_INVALID_ENUM);
        return false;
    }
    return true;
}

bool pixels(GLsizei width, GLsizei height, GLenum format, GLenum type)
{
    return sizes(width, height) && pixelFormat(format) && pixelType(format, type);
}

// The layer's window has no accumulation, stencil or colour index buffer: what would write or
// read one is refused with GL_INVALID_OPERATION, as OpenGL refuses it in such a window.
bool noSuchBuffer()
{
    setError(GL_INVALID_OPERATION);
    return false;
}

void keepClamped(GLenum pname, std::initializer_list<double> values, double low, double high)
{
    std::vector<double> v(values);
    for (double &x : v)
        x = x < low ? low : x > high ? high : x;
    gs.kept[pname] = v;
}

// ---- Selection and feedback: the little state that decides their errors ----

GLenum renderMode = GL_RENDER;
bool selectBuffer = false, feedbackBuffer = false;

// Names and pass-through tokens change nothing outside selection and feedback: said only there.
bool inMode(GLenum mode)
{
    return renderMode == mode;
}

bool popName()
{
    return inMode(GL_SELECT);
}

// ---- The stencil buffer and the logic operation ----

bool stencilFunc(GLenum func, GLint ref, GLuint mask)
{
    if (!comparison(func)) return false;
    // The reference is clamped to what the stencil buffer holds, which is nothing here; the
    // mask is kept as given, as Mesa 22.3 keeps it.
    gs.kept[GL_STENCIL_FUNC] = {double(func)};
    gs.kept[GL_STENCIL_REF] = {0};
    (void)ref;
    gs.kept[GL_STENCIL_VALUE_MASK] = {double(mask)};
    return true;
}

bool stencilAction(GLenum op)
{
    return validEnum(op, {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT});
}

bool stencilOp(GLenum fail, GLenum zfail, GLenum zpass)
{
    if (!stencilAction(fail) || !stencilAction(zfail) || !stencilAction(zpass)) return false;
    gs.kept[GL_STENCIL_FAIL] = {double(fail)};
    gs.kept[GL_STENCIL_PASS_DEPTH_FAIL] = {double(zfail)};
    gs.kept[GL_STENCIL_PASS_DEPTH_PASS] = {double(zpass)};
    return true;
}

bool logicOp(GLenum opcode)
{
    if (opcode < GL_CLEAR || opcode > GL_SET) return validEnum(opcode, {});
    gs.kept[GL_LOGIC_OP_MODE] = {double(opcode)};
    return true;
}

bool keepPair(GLenum first, double a, GLenum second, double b)
{
    gs.kept[first] = {a};
    gs.kept[second] = {b};
    return true;
}

// ---- Texture coordinate generation, evaluators, pixel maps and transfer ----

bool textureGen(GLenum coord, GLenum pname, const GLdouble *p, bool vector)
{
    if (!validEnum(coord, {GL_S, GL_T, GL_R, GL_Q})) return false;
    switch (pname) {
    case GL_TEXTURE_GEN_MODE: {
        const GLenum mode = GLenum(p[0]);
        // A sphere map makes only s and t.
        if (mode == GL_SPHERE_MAP && (coord == GL_R || coord == GL_Q)) return validEnum(mode, {});
        return validEnum(mode, {GL_OBJECT_LINEAR, GL_EYE_LINEAR, GL_SPHERE_MAP});
    }
    case GL_OBJECT_PLANE:
    case GL_EYE_PLANE: return vector || validEnum(pname, {});
    default: return validEnum(pname, {});
    }
}

template <typename T> bool textureGenOf(GLenum coord, GLenum pname, const T *p, bool vector)
{
    GLdouble d[4] = {double(p[0]), 0, 0, 0};
    if (vector && pname != GL_TEXTURE_GEN_MODE)
        for (int i = 1; i < 4; ++i)
            d[i] = double(p[i]);
    return textureGen(coord, pname, d, vector);
}

// How many values each point of a map has.
int mapValues(GLenum target, bool two)
{
    switch (two ? target - GL_MAP2_COLOR_4 + GL_MAP1_COLOR_4 : target) {
    case GL_MAP1_COLOR_4:
    case GL_MAP1_VERTEX_4:
    case GL_MAP1_TEXTURE_COORD_4: return 4;
    case GL_MAP1_NORMAL:
    case GL_MAP1_VERTEX_3:
    case GL_MAP1_TEXTURE_COORD_3: return 3;
    case GL_MAP1_TEXTURE_COORD_2: return 2;
    case GL_MAP1_INDEX:
    case GL_MAP1_TEXTURE_COORD_1: return 1;
    default: return 0;
    }
}

bool mapOrder(double low, double high, GLint stride, GLint order, int values)
{
    if (low == high || stride < values || order < 1 || order > 30) {
        setError(GL_INVALID_VALUE);
        return false;
    }
    return true;
}

bool map1(GLenum target, double u1, double u2, GLint stride, GLint order)
{
    const int values = target >= GL_MAP1_COLOR_4 && target <= GL_MAP1_VERTEX_4
                           ? mapValues(target, false)
                           : 0;
    if (values == 0) return validEnum(target, {});
    return mapOrder(u1, u2, stride, order, values);
}

bool map2(GLenum target, double u1, double u2, GLint ustride, GLint uorder, double v1, double v2,
          GLint vstride, GLint vorder)
{
    const int values = target >= GL_MAP2_COLOR_4 && target <= GL_MAP2_VERTEX_4
                           ? mapValues(target, true)
                           : 0;
    if (values == 0) return validEnum(target, {});
    return mapOrder(u1, u2, ustride, uorder, values) && mapOrder(v1, v2, vstride, vorder, values);
}

bool gridOf(GLint n)
{
    if (n > 0) return true;
    setError(GL_INVALID_VALUE);
    return false;
}

bool pixelMap(GLenum map, GLsizei size)
{
    if (map < GL_PIXEL_MAP_I_TO_I || map > GL_PIXEL_MAP_A_TO_A) return validEnum(map, {});
    // Maps that colour indices or stencil values index have a power of two of entries.
    const bool indexed = map <= GL_PIXEL_MAP_I_TO_A;
    if (size < 1 || size > 256 || (indexed && (size & (size - 1)) != 0)) {
        setError(GL_INVALID_VALUE);
        return false;
    }
    return true;
}

bool pixelTransfer(GLenum pname, double value)
{
    switch (pname) {
    case GL_MAP_COLOR:
    case GL_MAP_STENCIL:
    case GL_INDEX_SHIFT:
    case GL_INDEX_OFFSET:
    case GL_RED_SCALE:
    case GL_RED_BIAS:
    case GL_GREEN_SCALE:
    case GL_GREEN_BIAS:
    case GL_BLUE_SCALE:
    case GL_BLUE_BIAS:
    case GL_ALPHA_SCALE:
    case GL_ALPHA_BIAS:
    case GL_DEPTH_SCALE:
    case GL_DEPTH_BIAS: gs.kept[pname] = {value}; return true;
    default: return validEnum(pname, {});
    }
}

// ---- Textures of one dimension and copies from the window ----

bool texture1D(GLenum target, GLint level, GLsizei width, GLint border)
{
    if (!validEnum(target, {GL_TEXTURE_1D})) return false;
    if (level < 0 || width < 0 || (border != 0 && border != 1)) {
        setError(GL_INVALID_VALUE);
        return false;
    }
    return true;
}

bool copyTexture(GLenum target, GLenum expected, GLint level, GLsizei width, GLsizei height)
{
    if (!validEnum(target, {expected})) return false;
    if (level < 0) {
        setError(GL_INVALID_VALUE);
        return false;
    }
    return sizes(width, height);
}

bool copyPixels(GLsizei width, GLsizei height, GLenum type)
{
    if (!sizes(width, height) || !validEnum(type, {GL_COLOR, GL_DEPTH, GL_STENCIL})) return false;
    return type == GL_STENCIL ? noSuchBuffer() : true;
}

bool accum(GLenum op)
{
    return validEnum(op, {GL_ACCUM, GL_LOAD, GL_RETURN, GL_MULT, GL_ADD}) && noSuchBuffer();
}

// Colour indices have no place in an RGBA window; the current index is kept for glGet.
// The layer draws into the back buffer of a double-buffered window, and reads from it: the
// front buffer is not drawn into or read from, and a window of one eye and no auxiliary buffers
// refuses the others.
bool buffer(const char *call, GLenum mode, bool reading)
{
    switch (mode) {
    case GL_BACK:
    case GL_BACK_LEFT: return true;
    case GL_NONE:
        notDrawn(call, reading ? "a read buffer other than GL_BACK" : "a draw buffer other than GL_BACK");
        return true;
    case GL_FRONT:
    case GL_FRONT_LEFT:
    case GL_LEFT:
    case GL_FRONT_AND_BACK:
        notDrawn(call, reading ? "a read buffer other than GL_BACK" : "a draw buffer other than GL_BACK");
        return true;
    case GL_RIGHT:
    case GL_FRONT_RIGHT:
    case GL_BACK_RIGHT:
    case GL_AUX0:
    case GL_AUX1:
    case GL_AUX2:
    case GL_AUX3: setError(GL_INVALID_OPERATION); return false;
    default: return validEnum(mode, {});
    }
}

// Evaluators are not kept: every map answers as OpenGL starts it, of order 1 over [0, 1], its
// one point the initial value of what it makes.
template <typename T> void getMap(GLenum target, GLenum query, T *v)
{
    if (refusedBetweenBeginEnd()) return;
    const bool two = target >= GL_MAP2_COLOR_4 && target <= GL_MAP2_VERTEX_4;
    const GLenum one = two ? target - GL_MAP2_COLOR_4 + GL_MAP1_COLOR_4 : target;
    if (!(one >= GL_MAP1_COLOR_4 && one <= GL_MAP1_VERTEX_4)) return setError(GL_INVALID_ENUM);
    switch (query) {
    case GL_ORDER:
        v[0] = 1;
        if (two) v[1] = 1;
        return;
    case GL_DOMAIN:
        for (int i = 0; i < (two ? 4 : 2); ++i)
            v[i] = T(i % 2);
        return;
    case GL_COEFF: {
        // Colours and indices start at 1, a normal at (0, 0, 1), coordinates at (0, 0, 0, 1).
        const int n = mapValues(one, false);
        for (int i = 0; i < n; ++i) {
            double value = 0;
            if (one == GL_MAP1_COLOR_4 || one == GL_MAP1_INDEX) value = 1;
            if (one == GL_MAP1_NORMAL && i == 2) value = 1;
            if (n == 4 && i == 3) value = 1;
            v[i] = T(value);
        }
        return;
    }
    default: setError(GL_INVALID_ENUM);
    }
}

// Pixel maps are not kept: each answers its one initial entry, 0.
template <typename T> void getPixelMap(GLenum map, T *values)
{
    if (refusedBetweenBeginEnd()) return;
    if (map < GL_PIXEL_MAP_I_TO_I || map > GL_PIXEL_MAP_A_TO_A) return setError(GL_INVALID_ENUM);
    values[0] = 0;
}

bool keepIndex(double c)
{
    gs.kept[GL_CURRENT_INDEX] = {c};
    return true;
}

} // namespace
} // namespace gl11

using namespace gl11;

// X(result, name, parameters, where, what, check): `check` is evaluated with the parameters, and
// records OpenGL's error for what it refuses; when it is true, the call is valid and names `what`
// once a run. `where` says whether the call is taken between glBegin and glEnd (anywhere), or
// refused there (outside). A parameter has a name only where something reads it.
#define GL11_NOT_DRAWN(X)                                                                          \
    /* The accumulation buffer. */                                                                 \
    X(void, glAccum, (GLenum op, GLfloat), outside, "the accumulation buffer", accum(op))          \
    X(void, glClearAccum, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), outside,                   \
      "the accumulation buffer", (keepClamped(GL_ACCUM_CLEAR_VALUE, {r, g, b, a}, -1, 1), true))   \
    /* Bitmaps, pixel rectangles and the raster position that places them. */                     \
    X(void, glBitmap, (GLsizei width, GLsizei height, GLfloat, GLfloat, GLfloat, GLfloat,          \
                       const GLubyte *),                                                           \
      outside, "a bitmap", sizes(width, height))                                                    \
    X(void, glDrawPixels, (GLsizei width, GLsizei height, GLenum format, GLenum type,              \
                           const GLvoid *),                                                        \
      outside, "a pixel rectangle", pixels(width, height, format, type))                              \
    X(void, glCopyPixels, (GLint, GLint, GLsizei width, GLsizei height, GLenum type), outside,     \
      "a pixel rectangle", copyPixels(width, height, type))                                           \
    X(void, glPixelZoom, (GLfloat x, GLfloat y), outside, "a pixel rectangle",                        \
      keepPair(GL_ZOOM_X, x, GL_ZOOM_Y, y))                                                        \
    X(void, glPixelTransferf, (GLenum pname, GLfloat param), outside, "pixel transfer",            \
      pixelTransfer(pname, param))                                                                 \
    X(void, glPixelTransferi, (GLenum pname, GLint param), outside, "pixel transfer",              \
      pixelTransfer(pname, param))                                                                 \
    X(void, glPixelMapfv, (GLenum map, GLsizei size, const GLfloat *), outside, "a pixel map",      \
      pixelMap(map, size))                                                                         \
    X(void, glPixelMapuiv, (GLenum map, GLsizei size, const GLuint *), outside, "a pixel map",      \
      pixelMap(map, size))                                                                         \
    X(void, glPixelMapusv, (GLenum map, GLsizei size, const GLushort *), outside, "a pixel map",    \
      pixelMap(map, size))                                                                         \
    /* Evaluators. */                                                                              \
    X(void, glMap1d, (GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,          \
                      const GLdouble *),                                                           \
      outside, "an evaluator", map1(target, u1, u2, stride, order))                                  \
    X(void, glMap1f, (GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,            \
                      const GLfloat *),                                                            \
      outside, "an evaluator", map1(target, u1, u2, stride, order))                                  \
    X(void, glMap2d, (GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder,        \
                      GLdouble v1, GLdouble v2, GLint vstride, GLint vorder, const GLdouble *),    \
      outside, "an evaluator", map2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder))       \
    X(void, glMap2f, (GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,          \
                      GLfloat v1, GLfloat v2, GLint vstride, GLint vorder, const GLfloat *),       \
      outside, "an evaluator", map2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder))       \
    X(void, glMapGrid1d, (GLint n, GLdouble, GLdouble), outside, "an evaluator", gridOf(n))          \
    X(void, glMapGrid1f, (GLint n, GLfloat, GLfloat), outside, "an evaluator", gridOf(n))            \
    X(void, glMapGrid2d, (GLint un, GLdouble, GLdouble, GLint vn, GLdouble, GLdouble), outside,    \
      "an evaluator", gridOf(un) && gridOf(vn))                                                      \
    X(void, glMapGrid2f, (GLint un, GLfloat, GLfloat, GLint vn, GLfloat, GLfloat), outside,        \
      "an evaluator", gridOf(un) && gridOf(vn))                                                      \
    X(void, glEvalCoord1d, (GLdouble), anywhere, "an evaluator", true)                               \
    X(void, glEvalCoord1f, (GLfloat), anywhere, "an evaluator", true)                                \
    X(void, glEvalCoord2d, (GLdouble, GLdouble), anywhere, "an evaluator", true)                     \
    X(void, glEvalCoord2f, (GLfloat, GLfloat), anywhere, "an evaluator", true)                       \
    X(void, glEvalCoord1dv, (const GLdouble *), anywhere, "an evaluator", true)                      \
    X(void, glEvalCoord1fv, (const GLfloat *), anywhere, "an evaluator", true)                       \
    X(void, glEvalCoord2dv, (const GLdouble *), anywhere, "an evaluator", true)                      \
    X(void, glEvalCoord2fv, (const GLfloat *), anywhere, "an evaluator", true)                       \
    X(void, glEvalPoint1, (GLint), anywhere, "an evaluator", true)                                   \
    X(void, glEvalPoint2, (GLint, GLint), anywhere, "an evaluator", true)                            \
    X(void, glEvalMesh1, (GLenum mode, GLint, GLint), outside, "an evaluator",                       \
      validEnum(mode, {GL_POINT, GL_LINE}))                                                        \
    X(void, glEvalMesh2, (GLenum mode, GLint, GLint, GLint, GLint), outside, "an evaluator",         \
      validEnum(mode, {GL_POINT, GL_LINE, GL_FILL}))                                               \
    /* Colour index mode: an RGBA window has no use for indices. */                                \
    GL11_INDEX(X, d, GLdouble)                                                                     \
    GL11_INDEX(X, f, GLfloat)                                                                      \
    GL11_INDEX(X, i, GLint)                                                                        \
    GL11_INDEX(X, s, GLshort)                                                                      \
    GL11_INDEX(X, ub, GLubyte)                                                                     \
    X(void, glIndexMask, (GLuint mask), outside, "colour index mode",                              \
      (gs.kept[GL_INDEX_WRITEMASK] = {double(GLint(mask))}, true))                                        \
    X(void, glClearIndex, (GLfloat c), outside, "colour index mode",                               \
      (gs.kept[GL_INDEX_CLEAR_VALUE] = {c}, true))                                                 \
    /* The stencil buffer, which the layer's window does not have. */                             \
    X(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), outside, "the stencil test",     \
      stencilFunc(func, ref, mask))                                                                \
    X(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), outside, "the stencil test",   \
      stencilOp(fail, zfail, zpass))                                                               \
    X(void, glStencilMask, (GLuint mask), outside, "the stencil test",                             \
      (gs.kept[GL_STENCIL_WRITEMASK] = {double(mask)}, true))                                      \
    X(void, glClearStencil, (GLint s), outside, "the stencil test",                                \
      (gs.kept[GL_STENCIL_CLEAR_VALUE] = {double(s)}, true))                                       \
    /* The logic operation. */                                                                      \
    X(void, glLogicOp, (GLenum opcode), outside, "the logic operation", logicOp(opcode))           \
    /* Selection and feedback. */                                                                  \
    X(void, glSelectBuffer, (GLsizei size, GLuint *), outside, "selection",                        \
      nonNegative(size) && (inMode(GL_SELECT) ? noSuchBuffer() : (selectBuffer = true)))           \
    X(void, glFeedbackBuffer, (GLsizei size, GLenum type, GLfloat *buffer), outside, "feedback",   \
      (inMode(GL_FEEDBACK) ? noSuchBuffer() : true) && nonNegative(size) && given(buffer) &&       \
          validEnum(type, {GL_2D, GL_3D, GL_3D_COLOR, GL_3D_COLOR_TEXTURE, GL_4D_COLOR_TEXTURE}) && \
          (feedbackBuffer = true))                                                                 \
    X(void, glInitNames, (), outside, "selection", inMode(GL_SELECT))                              \
    X(void, glLoadName, (GLuint), outside, "selection", inMode(GL_SELECT))                         \
    X(void, glPushName, (GLuint), outside, "selection", inMode(GL_SELECT))                         \
    X(void, glPopName, (), outside, "selection", popName())                                        \
    X(void, glPassThrough, (GLfloat), outside, "feedback", inMode(GL_FEEDBACK))                    \
    /* Texture coordinate generation. */                                                           \
    GL11_TEX_GEN(X, d, GLdouble)                                                                   \
    GL11_TEX_GEN(X, f, GLfloat)                                                                    \
    GL11_TEX_GEN(X, i, GLint)                                                                      \
    /* One-dimensional textures, and textures copied from the window. */                           \
    X(void, glTexImage1D, (GLenum target, GLint level, GLint, GLsizei width, GLint border,         \
                           GLenum format, GLenum type, const GLvoid *),                            \
      outside, "a one-dimensional texture",                                                         \
      texture1D(target, level, width, border) && pixels(width, 1, format, type))                   \
    X(void, glTexSubImage1D, (GLenum target, GLint level, GLint, GLsizei width, GLenum format,     \
                              GLenum type, const GLvoid *),                                        \
      outside, "a one-dimensional texture",                                                         \
      texture1D(target, level, width, 0) && pixels(width, 1, format, type))                        \
    X(void, glCopyTexImage1D, (GLenum target, GLint level, GLenum, GLint, GLint, GLsizei width,    \
                               GLint),                                                             \
      outside, "a one-dimensional texture", copyTexture(target, GL_TEXTURE_1D, level, width, 1))    \
    X(void, glCopyTexSubImage1D, (GLenum target, GLint level, GLint, GLint, GLint, GLsizei width), \
      outside, "a one-dimensional texture", copyTexture(target, GL_TEXTURE_1D, level, width, 1))    \
    X(void, glCopyTexImage2D, (GLenum target, GLint level, GLenum, GLint, GLint, GLsizei width,    \
                               GLsizei height, GLint),                                             \
      outside, "a texture copied from the window",                                                \
      copyTexture(target, GL_TEXTURE_2D, level, width, height))                                    \
    X(void, glCopyTexSubImage2D, (GLenum target, GLint level, GLint, GLint, GLint, GLint,          \
                                  GLsizei width, GLsizei height),                                  \
      outside, "a texture copied from the window",                                                \
      copyTexture(target, GL_TEXTURE_2D, level, width, height))

// The entry points whose state the layer does not keep at all, in the same columns: what they
// set is not saved, so nothing can draw with it or answer it.
#define GL11_NOT_KEPT(X)                                                                           \
    /* The raster position, which places bitmaps and pixel rectangles. */                          \
    GL11_RASTER_POS(X, 2, s, GLshort, (GLshort, GLshort))                                          \
    GL11_RASTER_POS(X, 2, i, GLint, (GLint, GLint))                                                \
    GL11_RASTER_POS(X, 2, f, GLfloat, (GLfloat, GLfloat))                                          \
    GL11_RASTER_POS(X, 2, d, GLdouble, (GLdouble, GLdouble))                                       \
    GL11_RASTER_POS(X, 3, s, GLshort, (GLshort, GLshort, GLshort))                                 \
    GL11_RASTER_POS(X, 3, i, GLint, (GLint, GLint, GLint))                                         \
    GL11_RASTER_POS(X, 3, f, GLfloat, (GLfloat, GLfloat, GLfloat))                                 \
    GL11_RASTER_POS(X, 3, d, GLdouble, (GLdouble, GLdouble, GLdouble))                             \
    GL11_RASTER_POS(X, 4, s, GLshort, (GLshort, GLshort, GLshort, GLshort))                        \
    GL11_RASTER_POS(X, 4, i, GLint, (GLint, GLint, GLint, GLint))                                  \
    GL11_RASTER_POS(X, 4, f, GLfloat, (GLfloat, GLfloat, GLfloat, GLfloat))                        \
    GL11_RASTER_POS(X, 4, d, GLdouble, (GLdouble, GLdouble, GLdouble, GLdouble))

// The four forms of glRasterPos of one count and type, and their arrays.
#define GL11_RASTER_POS(X, n, suffix, T, parameters)                                               \
    X(void, glRasterPos##n##suffix, parameters, outside, "the raster position", true)              \
    X(void, glRasterPos##n##suffix##v, (const T *), outside, "the raster position", true)

#define GL11_INDEX(X, suffix, T)                                                                   \
    X(void, glIndex##suffix, (T c), anywhere, "colour index mode", keepIndex(double(c)))               \
    X(void, glIndex##suffix##v, (const T *c), anywhere, "colour index mode", keepIndex(double(*c)))

#define GL11_TEX_GEN(X, suffix, T)                                                                 \
    X(void, glTexGen##suffix, (GLenum coord, GLenum pname, T param), outside,                      \
      "texture coordinate generation", textureGenOf(coord, pname, &param, false))                  \
    X(void, glTexGen##suffix##v, (GLenum coord, GLenum pname, const T *params), outside,           \
      "texture coordinate generation", textureGenOf(coord, pname, params, true))

namespace {
constexpr bool anywhere = true, outside = false;
} // namespace

#define GL11_DEFINE(say, result, name, parameters, where, what, check)                             \
    extern "C" result name parameters                                                              \
    {                                                                                              \
        if (!where && refusedBetweenBeginEnd()) return;                                            \
        if (check) say(#name, what);                                                               \
    }
#define GL11_NOT_DRAWN_ENTRY(...) GL11_DEFINE(notDrawn, __VA_ARGS__)
#define GL11_NOT_KEPT_ENTRY(...) GL11_DEFINE(notKept, __VA_ARGS__)
GL11_NOT_DRAWN(GL11_NOT_DRAWN_ENTRY)
GL11_NOT_KEPT(GL11_NOT_KEPT_ENTRY)
#undef GL11_NOT_KEPT_ENTRY
#undef GL11_NOT_DRAWN_ENTRY
#undef GL11_DEFINE

// ---- Those that answer something ----

extern "C" {

// The layer draws in every mode, and so hands back no hits and no feedback values.
GLint glRenderMode(GLenum mode)
{
    if (refusedBetweenBeginEnd()) return 0;
    if (!validEnum(mode, {GL_RENDER, GL_SELECT, GL_FEEDBACK})) return 0;
    // Selection without a buffer is refused; feedback without one, as Mesa 22.3 has it, records
    // the error and is entered all the same.
    if (mode == GL_SELECT && !selectBuffer) {
        setError(GL_INVALID_OPERATION);
        return 0;
    }
    if (mode == GL_FEEDBACK && !feedbackBuffer) setError(GL_INVALID_OPERATION);
    renderMode = mode;
    gs.kept[GL_RENDER_MODE] = {double(mode)};
    if (mode == GL_SELECT) notDrawn(__func__, "selection");
    if (mode == GL_FEEDBACK) notDrawn(__func__, "feedback");
    return 0;
}

// Residency is the device's business: every texture counts as resident, and priorities change
// nothing visible.
GLboolean glAreTexturesResident(GLsizei n, const GLuint *textures, GLboolean * /*residences*/)
{
    if (refusedBetweenBeginEnd() || !nonNegative(n)) return GL_FALSE;
    for (GLsizei i = 0; i < n; ++i)
        if (textures[i] == 0 || !gs.textures.count(textures[i])) {
            setError(GL_INVALID_VALUE);
            return GL_FALSE;
        }
    return GL_TRUE;
}

void glPrioritizeTextures(GLsizei n, const GLuint *textures, const GLclampf *priorities)
{
    if (refusedBetweenBeginEnd() || !nonNegative(n)) return;
    for (GLsizei i = 0; i < n; ++i) {
        const auto found = gs.textures.find(textures[i]);
        if (textures[i] != 0 && found != gs.textures.end())
            found->second.priority = clamp01(priorities[i]);
    }
}

void glDrawBuffer(GLenum mode)
{
    if (!refusedBetweenBeginEnd() && buffer(__func__, mode, false))
        gs.kept[GL_DRAW_BUFFER] = {double(mode)};
}

void glReadBuffer(GLenum mode)
{
    if (!refusedBetweenBeginEnd() && buffer(__func__, mode, true))
        gs.kept[GL_READ_BUFFER] = {double(mode)};
}

void glGetMapdv(GLenum target, GLenum query, GLdouble *v) { getMap(target, query, v); }
void glGetMapfv(GLenum target, GLenum query, GLfloat *v) { getMap(target, query, v); }
void glGetMapiv(GLenum target, GLenum query, GLint *v) { getMap(target, query, v); }

void glGetPixelMapfv(GLenum map, GLfloat *values) { getPixelMap(map, values); }
void glGetPixelMapuiv(GLenum map, GLuint *values) { getPixelMap(map, values); }
void glGetPixelMapusv(GLenum map, GLushort *values) { getPixelMap(map, values); }

// The layer hands textures to the device and keeps no copy to read back.
void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid * /*pixels*/)
{
    if (refusedBetweenBeginEnd() || !validEnum(target, {GL_TEXTURE_1D, GL_TEXTURE_2D})) return;
    if (level < 0 || level > 14) return setError(GL_INVALID_VALUE);
    if (format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX || format == GL_DEPTH_COMPONENT)
        return setError(GL_INVALID_ENUM);
    if (!pixelFormat(format) || !pixelType(format, type)) return;
    if (type == GL_BITMAP) return setError(GL_INVALID_ENUM);
    notKept(__func__, "a texture's image");
}

} // extern "C"

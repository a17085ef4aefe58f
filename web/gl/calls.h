// The calls a program's page can show: one table of the OpenGL, GLU and GLUT entry points that
// a program's calls reach, with what each parameter is, so that a recorded call reads as
// apitrace (Debian's apitrace 11.1) prints the same call on the desktop.
//
// Each name in the table is wrapped at link time (-Wl,--wrap=NAME, web/CMakeLists.txt): a call
// to NAME from any other object file, the program's or the layer's own GLU and GLUT, reaches
// __wrap_NAME in calls.cpp instead, which calls the real entry point as __real_NAME and, only
// while the page records, notes the call down. While it does not record, a wrapper costs one
// branch. A GL call that GLU or GLUT make is noted inside theirs.
//
// A parameter is (C type, name, kind); the kind says how its value is shown:
//   Value          a number as it is (floats with 7 digits, doubles with 16), a pointer by address
//                  (a client array's too: how much of it a draw reads is the draw's to say; and
//                  what a call writes into a buffer of pixels: apitrace keeps no copy of it)
//   Boolean        GL_FALSE or GL_TRUE (another value as a number)
//   Enum           an OpenGL enum by its name, a number where it has none; 0 is GL_ZERO, 1 GL_ONE
//   Primitive      a primitive mode: GL_POINTS, GL_LINES, ... GL_POLYGON
//   ClearMask      glClear's bits, as GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT
//   AttribMask     glPushAttrib's, named as glClear's are: GL_CURRENT_BIT | GL_LIGHTING_BIT
//   ClientAttribMask
//                  glPushClientAttrib's: GL_CLIENT_PIXEL_STORE_BIT, GL_CLIENT_ALL_ATTRIB_BITS
//   EnumByPname    the value of the pname before it: an enum where that pname takes one (the
//                  texture filters and wraps, the fog mode, the texture environment, ...), else
//                  a number
//   Vec1, Vec2, Vec3, Vec4, Matrix
//                  a pointer to 1, 2, 3, 4 or 16 values, shown as {a, b, ...}, or &a for one
//   Flag           a pointer to one GLboolean: &GL_FALSE
//   ByPname, FlagsByPname
//                  a pointer to as many values as the pname before it has (glLightfv's,
//                  glGetFloatv's, ...), or GLbooleans; what a glGet hands back is shown so,
//                  once the call has written it
//   Counted, Counted2
//                  a pointer to as many values as the count just before it, or two before it
//                  (texture names, a pixel map, the selection and feedback buffers)
//   FlagsCounted2  as many GLbooleans as the count two before it (glAreTexturesResident's)
//   ListNames      glCallLists's names: blob(N), N the bytes that many names of the type before
//                  it take
//   Indices        glDrawElements's indices: as many as the count two before, of the type before
//   Map1Points, Map2Points
//                  an evaluator's control points, from the first value to the last that the
//                  strides and orders before them reach
//   ImagePixels, Image1DPixels, Pixels, RowPixels, Bitmap
//                  the pixels of glTexImage2D, glTexImage1D, glDrawPixels and glTexSubImage2D,
//                  glTexSubImage1D, and glBitmap's bits: blob(N), N the bytes the call reads
//                  with the unpack state in force, or NULL
//   Stipple        glPolygonStipple's 32 x 32 bits, as the bytes the unpack state reads them from
//   String, Argc, Argv
//                  a C string, glutInit's &argc and its argv
//   DisplayMode    glutInitDisplayMode's bits
//   GluEnum        a GLU enum: GLU_FILL, GLU_SMOOTH, GLU_OUTSIDE, GLU_INVALID_ENUM, ... (else
//                  an OpenGL enum: gluErrorString takes OpenGL's errors too)
//   Pointee        glGetPointerv's answer: &the pointer it handed back
// and what an entry returns: None, Value, Boolean, Enum (glRenderMode's count, which apitrace
// names as an enum), Error (glGetError's) or String.
//
// An entry is X(result, C type, name, parameters...), or X0(result, C type, name) for one
// without parameters. XM marks a name that the page's build already wraps for a mend of its own
// (glutCreateWindow, whose mend shows the window's title; glutDisplayFunc in scripts/bench's
// build): a name takes one wrapper only, so there the recorder stands between the mend and the
// real entry point (see web/CMakeLists.txt).
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <string>

// GLUT's callbacks, by names that fit in the table.
using Gl11Callback = void (*)();
using Gl11ReshapeCallback = void (*)(int, int);
using Gl11KeyboardCallback = void (*)(unsigned char, int, int);
using Gl11TimerCallback = void (*)(int);

#ifdef GL11_BENCH
// Yields the bare macro name, not a call: the table writes GL11_BENCH_MENDED(X, XM)(None, void,
// glutDisplayFunc, ...), and the preprocessor, rescanning after this substitution, meets that name
// followed by the entry's own parentheses and only then expands it. Passing A for X and B for XM
// to GL11_CALLS thus gives B(None, void, glutDisplayFunc, ...) here. The choice sits in a helper
// because an #ifdef can't stand inside the body of GL11_CALLS. GL11_BENCH has to agree with the
// link: it belongs in the build where glutDisplayFunc already has a wrapper, since a second one
// for the same name would clash.
#define GL11_BENCH_MENDED(X, XM) XM
#else
// Without GL11_BENCH, glutDisplayFunc is an ordinary entry: with A for X and B for XM, the same
// table line becomes A(None, void, glutDisplayFunc, ...). Both branches take the same two
// parameters, so the table line needs no change between builds. glutCreateWindow doesn't go
// through this choice; it is XM in both. The test is made where this header is read, so every
// source file that expands the table must be compiled with the same setting, or they would
// disagree about which kind of entry this one is.
#define GL11_BENCH_MENDED(X, XM) X
#endif

// clang-format off
#define GL11_CALLS(X, X0, XM)                                                                      \
    /* ---- OpenGL: state ---- */                                                                  \
    X(None, void, glEnable, (GLenum, cap, Enum))                                                   \
    X(None, void, glDisable, (GLenum, cap, Enum))                                                  \
    X(Boolean, GLboolean, glIsEnabled, (GLenum, cap, Enum))                                        \
    X(None, void, glBlendFunc, (GLenum, sfactor, Enum), (GLenum, dfactor, Enum))                   \
    X(None, void, glDepthFunc, (GLenum, func, Enum))                                               \
    X(None, void, glDepthMask, (GLboolean, flag, Boolean))                                         \
    X(None, void, glDepthRange, (GLclampd, zNear, Value), (GLclampd, zFar, Value))                 \
    X(None, void, glColorMask, (GLboolean, red, Boolean), (GLboolean, green, Boolean),             \
      (GLboolean, blue, Boolean), (GLboolean, alpha, Boolean))                                     \
    X(None, void, glScissor, (GLint, x, Value), (GLint, y, Value), (GLsizei, width, Value),        \
      (GLsizei, height, Value))                                                                    \
    X(None, void, glViewport, (GLint, x, Value), (GLint, y, Value), (GLsizei, width, Value),       \
      (GLsizei, height, Value))                                                                    \
    X(None, void, glClearColor, (GLclampf, red, Value), (GLclampf, green, Value),                  \
      (GLclampf, blue, Value), (GLclampf, alpha, Value))                                           \
    X(None, void, glClearDepth, (GLclampd, depth, Value))                                          \
    X(None, void, glClear, (GLbitfield, mask, ClearMask))                                          \
    X(None, void, glPolygonMode, (GLenum, face, Enum), (GLenum, mode, Enum))                       \
    X(None, void, glCullFace, (GLenum, mode, Enum))                                                \
    X(None, void, glFrontFace, (GLenum, mode, Enum))                                               \
    X(None, void, glLineWidth, (GLfloat, width, Value))                                            \
    X(None, void, glPointSize, (GLfloat, size, Value))                                             \
    X(None, void, glHint, (GLenum, target, Enum), (GLenum, mode, Enum))                            \
    X0(None, void, glFlush)                                                                        \
    X0(None, void, glFinish)                                                                       \
    X0(Error, GLenum, glGetError)                                                                  \
    X(None, void, glAlphaFunc, (GLenum, func, Enum), (GLclampf, ref, Value))                       \
    X(None, void, glPolygonOffset, (GLfloat, factor, Value), (GLfloat, units, Value))              \
    X(None, void, glFogf, (GLenum, pname, Enum), (GLfloat, param, EnumByPname))                    \
    X(None, void, glFogi, (GLenum, pname, Enum), (GLint, param, EnumByPname))                      \
    X(None, void, glFogfv, (GLenum, pname, Enum), (const GLfloat *, params, ByPname))              \
    X(None, void, glFogiv, (GLenum, pname, Enum), (const GLint *, params, ByPname))                \
    X(None, void, glPushAttrib, (GLbitfield, mask, AttribMask))                                    \
    X0(None, void, glPopAttrib)                                                                    \
    X(None, void, glPushClientAttrib, (GLbitfield, mask, ClientAttribMask))                        \
    X0(None, void, glPopClientAttrib)                                                              \
    X(None, void, glClearIndex, (GLfloat, c, Value))                                               \
    X(None, void, glIndexMask, (GLuint, mask, Value))                                              \
    X(None, void, glClearStencil, (GLint, s, Value))                                               \
    X(None, void, glStencilFunc, (GLenum, func, Enum), (GLint, ref, Value), (GLuint, mask, Value)) \
    X(None, void, glStencilOp, (GLenum, fail, Enum), (GLenum, zfail, Enum), (GLenum, zpass, Enum)) \
    X(None, void, glStencilMask, (GLuint, mask, Value))                                            \
    X(None, void, glClearAccum, (GLfloat, red, Value), (GLfloat, green, Value),                    \
      (GLfloat, blue, Value), (GLfloat, alpha, Value))                                             \
    X(None, void, glAccum, (GLenum, op, Enum), (GLfloat, value, Value))                            \
    X(None, void, glLogicOp, (GLenum, opcode, Enum))                                               \
    X(None, void, glLineStipple, (GLint, factor, Value), (GLushort, pattern, Value))               \
    X(None, void, glPolygonStipple, (const GLubyte *, mask, Stipple))                              \
    X(None, void, glClipPlane, (GLenum, plane, Enum), (const GLdouble *, equation, Vec4))          \
    X(None, void, glDrawBuffer, (GLenum, buf, Enum))                                               \
    X(None, void, glReadBuffer, (GLenum, src, Enum))                                               \
    /* ---- OpenGL: what a program asks ---- */                                                    \
    X(None, void, glGetBooleanv, (GLenum, pname, Enum), (GLboolean *, data, FlagsByPname))         \
    X(None, void, glGetIntegerv, (GLenum, pname, Enum), (GLint *, data, ByPname))                  \
    X(None, void, glGetFloatv, (GLenum, pname, Enum), (GLfloat *, data, ByPname))                  \
    X(None, void, glGetDoublev, (GLenum, pname, Enum), (GLdouble *, data, ByPname))                \
    X(String, const GLubyte *, glGetString, (GLenum, name, Enum))                                  \
    X(None, void, glGetLightfv, (GLenum, light, Enum), (GLenum, pname, Enum),                      \
      (GLfloat *, params, ByPname))                                                                \
    X(None, void, glGetLightiv, (GLenum, light, Enum), (GLenum, pname, Enum),                      \
      (GLint *, params, ByPname))                                                                  \
    X(None, void, glGetMaterialfv, (GLenum, face, Enum), (GLenum, pname, Enum),                    \
      (GLfloat *, params, ByPname))                                                                \
    X(None, void, glGetMaterialiv, (GLenum, face, Enum), (GLenum, pname, Enum),                    \
      (GLint *, params, ByPname))                                                                  \
    X(None, void, glGetClipPlane, (GLenum, plane, Enum), (GLdouble *, equation, Vec4))             \
    X(None, void, glGetPolygonStipple, (GLubyte *, mask, Value))                                   \
    X(None, void, glGetTexParameterfv, (GLenum, target, Enum), (GLenum, pname, Enum),              \
      (GLfloat *, params, ByPname))                                                                \
    X(None, void, glGetTexParameteriv, (GLenum, target, Enum), (GLenum, pname, Enum),              \
      (GLint *, params, ByPname))                                                                  \
    X(None, void, glGetTexLevelParameterfv, (GLenum, target, Enum), (GLint, level, Value),         \
      (GLenum, pname, Enum), (GLfloat *, params, ByPname))                                         \
    X(None, void, glGetTexLevelParameteriv, (GLenum, target, Enum), (GLint, level, Value),         \
      (GLenum, pname, Enum), (GLint *, params, ByPname))                                           \
    X(None, void, glGetTexGendv, (GLenum, coord, Enum), (GLenum, pname, Enum),                     \
      (GLdouble *, params, ByPname))                                                               \
    X(None, void, glGetTexGenfv, (GLenum, coord, Enum), (GLenum, pname, Enum),                     \
      (GLfloat *, params, ByPname))                                                                \
    X(None, void, glGetTexGeniv, (GLenum, coord, Enum), (GLenum, pname, Enum),                     \
      (GLint *, params, ByPname))                                                                  \
    X(None, void, glGetTexImage, (GLenum, target, Enum), (GLint, level, Value),                    \
      (GLenum, format, Enum), (GLenum, type, Enum), (void *, pixels, Value))                       \
    X(None, void, glGetPixelMapfv, (GLenum, map, Enum), (GLfloat *, values, Vec1))                 \
    X(None, void, glGetPixelMapuiv, (GLenum, map, Enum), (GLuint *, values, Vec1))                 \
    X(None, void, glGetPixelMapusv, (GLenum, map, Enum), (GLushort *, values, Vec1))               \
    X(None, void, glGetMapdv, (GLenum, target, Enum), (GLenum, query, Enum),                       \
      (GLdouble *, v, Vec1))                                                                       \
    X(None, void, glGetMapfv, (GLenum, target, Enum), (GLenum, query, Enum), (GLfloat *, v, Vec1)) \
    X(None, void, glGetMapiv, (GLenum, target, Enum), (GLenum, query, Enum), (GLint *, v, Vec1))   \
    X(None, void, glReadPixels, (GLint, x, Value), (GLint, y, Value), (GLsizei, width, Value),     \
      (GLsizei, height, Value), (GLenum, format, Enum), (GLenum, type, Enum),                      \
      (void *, pixels, Value))                                                                     \
    /* ---- OpenGL: matrices ---- */                                                               \
    X(None, void, glMatrixMode, (GLenum, mode, Enum))                                              \
    X0(None, void, glLoadIdentity)                                                                 \
    X(None, void, glLoadMatrixf, (const GLfloat *, m, Matrix))                                     \
    X(None, void, glLoadMatrixd, (const GLdouble *, m, Matrix))                                    \
    X(None, void, glMultMatrixf, (const GLfloat *, m, Matrix))                                     \
    X(None, void, glMultMatrixd, (const GLdouble *, m, Matrix))                                    \
    X0(None, void, glPushMatrix)                                                                   \
    X0(None, void, glPopMatrix)                                                                    \
    X(None, void, glTranslatef, (GLfloat, x, Value), (GLfloat, y, Value), (GLfloat, z, Value))     \
    X(None, void, glTranslated, (GLdouble, x, Value), (GLdouble, y, Value), (GLdouble, z, Value))  \
    X(None, void, glScalef, (GLfloat, x, Value), (GLfloat, y, Value), (GLfloat, z, Value))         \
    X(None, void, glScaled, (GLdouble, x, Value), (GLdouble, y, Value), (GLdouble, z, Value))      \
    X(None, void, glRotatef, (GLfloat, angle, Value), (GLfloat, x, Value), (GLfloat, y, Value),    \
      (GLfloat, z, Value))                                                                         \
    X(None, void, glRotated, (GLdouble, angle, Value), (GLdouble, x, Value),                       \
      (GLdouble, y, Value), (GLdouble, z, Value))                                                  \
    X(None, void, glOrtho, (GLdouble, left, Value), (GLdouble, right, Value),                      \
      (GLdouble, bottom, Value), (GLdouble, top, Value), (GLdouble, zNear, Value),                 \
      (GLdouble, zFar, Value))                                                                     \
    X(None, void, glFrustum, (GLdouble, left, Value), (GLdouble, right, Value),                    \
      (GLdouble, bottom, Value), (GLdouble, top, Value), (GLdouble, zNear, Value),                 \
      (GLdouble, zFar, Value))                                                                     \
    /* ---- OpenGL: immediate mode ---- */                                                         \
    X(None, void, glBegin, (GLenum, mode, Primitive))                                              \
    X0(None, void, glEnd)                                                                          \
    X(None, void, glEdgeFlag, (GLboolean, flag, Boolean))                                          \
    X(None, void, glEdgeFlagv, (const GLboolean *, flag, Flag))                                    \
    X(None, void, glVertex2f, (GLfloat, x, Value), (GLfloat, y, Value))                            \
    X(None, void, glVertex2d, (GLdouble, x, Value), (GLdouble, y, Value))                          \
    X(None, void, glVertex2i, (GLint, x, Value), (GLint, y, Value))                                \
    X(None, void, glVertex2s, (GLshort, x, Value), (GLshort, y, Value))                            \
    X(None, void, glVertex3f, (GLfloat, x, Value), (GLfloat, y, Value), (GLfloat, z, Value))       \
    X(None, void, glVertex3d, (GLdouble, x, Value), (GLdouble, y, Value), (GLdouble, z, Value))    \
    X(None, void, glVertex3i, (GLint, x, Value), (GLint, y, Value), (GLint, z, Value))             \
    X(None, void, glVertex3s, (GLshort, x, Value), (GLshort, y, Value), (GLshort, z, Value))       \
    X(None, void, glVertex4f, (GLfloat, x, Value), (GLfloat, y, Value), (GLfloat, z, Value),       \
      (GLfloat, w, Value))                                                                         \
    X(None, void, glVertex4d, (GLdouble, x, Value), (GLdouble, y, Value), (GLdouble, z, Value),    \
      (GLdouble, w, Value))                                                                        \
    X(None, void, glVertex4i, (GLint, x, Value), (GLint, y, Value), (GLint, z, Value),             \
      (GLint, w, Value))                                                                           \
    X(None, void, glVertex4s, (GLshort, x, Value), (GLshort, y, Value), (GLshort, z, Value),       \
      (GLshort, w, Value))                                                                         \
    X(None, void, glVertex2fv, (const GLfloat *, v, Vec2))                                         \
    X(None, void, glVertex2dv, (const GLdouble *, v, Vec2))                                        \
    X(None, void, glVertex2iv, (const GLint *, v, Vec2))                                           \
    X(None, void, glVertex2sv, (const GLshort *, v, Vec2))                                         \
    X(None, void, glVertex3fv, (const GLfloat *, v, Vec3))                                         \
    X(None, void, glVertex3dv, (const GLdouble *, v, Vec3))                                        \
    X(None, void, glVertex3iv, (const GLint *, v, Vec3))                                           \
    X(None, void, glVertex3sv, (const GLshort *, v, Vec3))                                         \
    X(None, void, glVertex4fv, (const GLfloat *, v, Vec4))                                         \
    X(None, void, glVertex4dv, (const GLdouble *, v, Vec4))                                        \
    X(None, void, glVertex4iv, (const GLint *, v, Vec4))                                           \
    X(None, void, glVertex4sv, (const GLshort *, v, Vec4))                                         \
    X(None, void, glRectf, (GLfloat, x1, Value), (GLfloat, y1, Value), (GLfloat, x2, Value),       \
      (GLfloat, y2, Value))                                                                        \
    X(None, void, glRectd, (GLdouble, x1, Value), (GLdouble, y1, Value), (GLdouble, x2, Value),    \
      (GLdouble, y2, Value))                                                                       \
    X(None, void, glRecti, (GLint, x1, Value), (GLint, y1, Value), (GLint, x2, Value),             \
      (GLint, y2, Value))                                                                          \
    X(None, void, glRects, (GLshort, x1, Value), (GLshort, y1, Value), (GLshort, x2, Value),       \
      (GLshort, y2, Value))                                                                        \
    X(None, void, glRectfv, (const GLfloat *, v1, Vec2), (const GLfloat *, v2, Vec2))              \
    X(None, void, glRectdv, (const GLdouble *, v1, Vec2), (const GLdouble *, v2, Vec2))            \
    X(None, void, glRectiv, (const GLint *, v1, Vec2), (const GLint *, v2, Vec2))                  \
    X(None, void, glRectsv, (const GLshort *, v1, Vec2), (const GLshort *, v2, Vec2))              \
    /* The raster position, and colour indices. */                                                 \
    X(None, void, glRasterPos2f, (GLfloat, x, Value), (GLfloat, y, Value))                         \
    X(None, void, glRasterPos2d, (GLdouble, x, Value), (GLdouble, y, Value))                       \
    X(None, void, glRasterPos2i, (GLint, x, Value), (GLint, y, Value))                             \
    X(None, void, glRasterPos2s, (GLshort, x, Value), (GLshort, y, Value))                         \
    X(None, void, glRasterPos2fv, (const GLfloat *, v, Vec2))                                      \
    X(None, void, glRasterPos2dv, (const GLdouble *, v, Vec2))                                     \
    X(None, void, glRasterPos2iv, (const GLint *, v, Vec2))                                        \
    X(None, void, glRasterPos2sv, (const GLshort *, v, Vec2))                                      \
    X(None, void, glRasterPos3f, (GLfloat, x, Value), (GLfloat, y, Value), (GLfloat, z, Value))    \
    X(None, void, glRasterPos3d, (GLdouble, x, Value), (GLdouble, y, Value), (GLdouble, z, Value)) \
    X(None, void, glRasterPos3i, (GLint, x, Value), (GLint, y, Value), (GLint, z, Value))          \
    X(None, void, glRasterPos3s, (GLshort, x, Value), (GLshort, y, Value), (GLshort, z, Value))    \
    X(None, void, glRasterPos3fv, (const GLfloat *, v, Vec3))                                      \
    X(None, void, glRasterPos3dv, (const GLdouble *, v, Vec3))                                     \
    X(None, void, glRasterPos3iv, (const GLint *, v, Vec3))                                        \
    X(None, void, glRasterPos3sv, (const GLshort *, v, Vec3))                                      \
    X(None, void, glRasterPos4f, (GLfloat, x, Value), (GLfloat, y, Value), (GLfloat, z, Value),    \
      (GLfloat, w, Value))                                                                         \
    X(None, void, glRasterPos4d, (GLdouble, x, Value), (GLdouble, y, Value), (GLdouble, z, Value), \
      (GLdouble, w, Value))                                                                        \
    X(None, void, glRasterPos4i, (GLint, x, Value), (GLint, y, Value), (GLint, z, Value),          \
      (GLint, w, Value))                                                                           \
    X(None, void, glRasterPos4s, (GLshort, x, Value), (GLshort, y, Value), (GLshort, z, Value),    \
      (GLshort, w, Value))                                                                         \
    X(None, void, glRasterPos4fv, (const GLfloat *, v, Vec4))                                      \
    X(None, void, glRasterPos4dv, (const GLdouble *, v, Vec4))                                     \
    X(None, void, glRasterPos4iv, (const GLint *, v, Vec4))                                        \
    X(None, void, glRasterPos4sv, (const GLshort *, v, Vec4))                                      \
    X(None, void, glIndexf, (GLfloat, c, Value))                                                   \
    X(None, void, glIndexd, (GLdouble, c, Value))                                                  \
    X(None, void, glIndexi, (GLint, c, Value))                                                     \
    X(None, void, glIndexs, (GLshort, c, Value))                                                   \
    X(None, void, glIndexub, (GLubyte, c, Value))                                                  \
    X(None, void, glIndexfv, (const GLfloat *, c, Vec1))                                           \
    X(None, void, glIndexdv, (const GLdouble *, c, Vec1))                                          \
    X(None, void, glIndexiv, (const GLint *, c, Vec1))                                             \
    X(None, void, glIndexsv, (const GLshort *, c, Vec1))                                           \
    X(None, void, glIndexubv, (const GLubyte *, c, Vec1))                                          \
    X(None, void, glNormal3f, (GLfloat, nx, Value), (GLfloat, ny, Value), (GLfloat, nz, Value))    \
    X(None, void, glNormal3d, (GLdouble, nx, Value), (GLdouble, ny, Value),                        \
      (GLdouble, nz, Value))                                                                       \
    X(None, void, glNormal3i, (GLint, nx, Value), (GLint, ny, Value), (GLint, nz, Value))          \
    X(None, void, glNormal3b, (GLbyte, nx, Value), (GLbyte, ny, Value), (GLbyte, nz, Value))       \
    X(None, void, glNormal3s, (GLshort, nx, Value), (GLshort, ny, Value), (GLshort, nz, Value))    \
    X(None, void, glNormal3fv, (const GLfloat *, v, Vec3))                                         \
    X(None, void, glNormal3dv, (const GLdouble *, v, Vec3))                                        \
    X(None, void, glNormal3iv, (const GLint *, v, Vec3))                                           \
    X(None, void, glNormal3bv, (const GLbyte *, v, Vec3))                                          \
    X(None, void, glNormal3sv, (const GLshort *, v, Vec3))                                         \
    X(None, void, glColor3f, (GLfloat, red, Value), (GLfloat, green, Value),                       \
      (GLfloat, blue, Value))                                                                      \
    X(None, void, glColor4f, (GLfloat, red, Value), (GLfloat, green, Value),                       \
      (GLfloat, blue, Value), (GLfloat, alpha, Value))                                             \
    X(None, void, glColor3d, (GLdouble, red, Value), (GLdouble, green, Value),                     \
      (GLdouble, blue, Value))                                                                     \
    X(None, void, glColor4d, (GLdouble, red, Value), (GLdouble, green, Value),                     \
      (GLdouble, blue, Value), (GLdouble, alpha, Value))                                           \
    X(None, void, glColor3ub, (GLubyte, red, Value), (GLubyte, green, Value),                      \
      (GLubyte, blue, Value))                                                                      \
    X(None, void, glColor4ub, (GLubyte, red, Value), (GLubyte, green, Value),                      \
      (GLubyte, blue, Value), (GLubyte, alpha, Value))                                             \
    X(None, void, glColor3b, (GLbyte, red, Value), (GLbyte, green, Value), (GLbyte, blue, Value))  \
    X(None, void, glColor4b, (GLbyte, red, Value), (GLbyte, green, Value), (GLbyte, blue, Value),  \
      (GLbyte, alpha, Value))                                                                      \
    X(None, void, glColor3s, (GLshort, red, Value), (GLshort, green, Value),                       \
      (GLshort, blue, Value))                                                                      \
    X(None, void, glColor4s, (GLshort, red, Value), (GLshort, green, Value),                       \
      (GLshort, blue, Value), (GLshort, alpha, Value))                                             \
    X(None, void, glColor3i, (GLint, red, Value), (GLint, green, Value), (GLint, blue, Value))     \
    X(None, void, glColor4i, (GLint, red, Value), (GLint, green, Value), (GLint, blue, Value),     \
      (GLint, alpha, Value))                                                                       \
    X(None, void, glColor3us, (GLushort, red, Value), (GLushort, green, Value),                    \
      (GLushort, blue, Value))                                                                     \
    X(None, void, glColor4us, (GLushort, red, Value), (GLushort, green, Value),                    \
      (GLushort, blue, Value), (GLushort, alpha, Value))                                           \
    X(None, void, glColor3ui, (GLuint, red, Value), (GLuint, green, Value), (GLuint, blue, Value)) \
    X(None, void, glColor4ui, (GLuint, red, Value), (GLuint, green, Value), (GLuint, blue, Value), \
      (GLuint, alpha, Value))                                                                      \
    X(None, void, glColor3fv, (const GLfloat *, v, Vec3))                                          \
    X(None, void, glColor4fv, (const GLfloat *, v, Vec4))                                          \
    X(None, void, glColor3dv, (const GLdouble *, v, Vec3))                                         \
    X(None, void, glColor4dv, (const GLdouble *, v, Vec4))                                         \
    X(None, void, glColor3ubv, (const GLubyte *, v, Vec3))                                         \
    X(None, void, glColor4ubv, (const GLubyte *, v, Vec4))                                         \
    X(None, void, glColor3bv, (const GLbyte *, v, Vec3))                                           \
    X(None, void, glColor4bv, (const GLbyte *, v, Vec4))                                           \
    X(None, void, glColor3sv, (const GLshort *, v, Vec3))                                          \
    X(None, void, glColor4sv, (const GLshort *, v, Vec4))                                          \
    X(None, void, glColor3iv, (const GLint *, v, Vec3))                                            \
    X(None, void, glColor4iv, (const GLint *, v, Vec4))                                            \
    X(None, void, glColor3usv, (const GLushort *, v, Vec3))                                        \
    X(None, void, glColor4usv, (const GLushort *, v, Vec4))                                        \
    X(None, void, glColor3uiv, (const GLuint *, v, Vec3))                                          \
    X(None, void, glColor4uiv, (const GLuint *, v, Vec4))                                          \
    X(None, void, glTexCoord1f, (GLfloat, s, Value))                                               \
    X(None, void, glTexCoord1d, (GLdouble, s, Value))                                              \
    X(None, void, glTexCoord1i, (GLint, s, Value))                                                 \
    X(None, void, glTexCoord1s, (GLshort, s, Value))                                               \
    X(None, void, glTexCoord2f, (GLfloat, s, Value), (GLfloat, t, Value))                          \
    X(None, void, glTexCoord3f, (GLfloat, s, Value), (GLfloat, t, Value), (GLfloat, r, Value))     \
    X(None, void, glTexCoord4f, (GLfloat, s, Value), (GLfloat, t, Value), (GLfloat, r, Value),     \
      (GLfloat, q, Value))                                                                         \
    X(None, void, glTexCoord2d, (GLdouble, s, Value), (GLdouble, t, Value))                        \
    X(None, void, glTexCoord2i, (GLint, s, Value), (GLint, t, Value))                              \
    X(None, void, glTexCoord2s, (GLshort, s, Value), (GLshort, t, Value))                          \
    X(None, void, glTexCoord3d, (GLdouble, s, Value), (GLdouble, t, Value), (GLdouble, r, Value))  \
    X(None, void, glTexCoord3i, (GLint, s, Value), (GLint, t, Value), (GLint, r, Value))           \
    X(None, void, glTexCoord3s, (GLshort, s, Value), (GLshort, t, Value), (GLshort, r, Value))     \
    X(None, void, glTexCoord4d, (GLdouble, s, Value), (GLdouble, t, Value), (GLdouble, r, Value),  \
      (GLdouble, q, Value))                                                                        \
    X(None, void, glTexCoord4i, (GLint, s, Value), (GLint, t, Value), (GLint, r, Value),           \
      (GLint, q, Value))                                                                           \
    X(None, void, glTexCoord4s, (GLshort, s, Value), (GLshort, t, Value), (GLshort, r, Value),     \
      (GLshort, q, Value))                                                                         \
    X(None, void, glTexCoord2fv, (const GLfloat *, v, Vec2))                                       \
    X(None, void, glTexCoord2dv, (const GLdouble *, v, Vec2))                                      \
    X(None, void, glTexCoord4fv, (const GLfloat *, v, Vec4))                                       \
    X(None, void, glTexCoord1fv, (const GLfloat *, v, Vec1))                                       \
    X(None, void, glTexCoord1dv, (const GLdouble *, v, Vec1))                                      \
    X(None, void, glTexCoord1iv, (const GLint *, v, Vec1))                                         \
    X(None, void, glTexCoord1sv, (const GLshort *, v, Vec1))                                       \
    X(None, void, glTexCoord2iv, (const GLint *, v, Vec2))                                         \
    X(None, void, glTexCoord2sv, (const GLshort *, v, Vec2))                                       \
    X(None, void, glTexCoord3fv, (const GLfloat *, v, Vec3))                                       \
    X(None, void, glTexCoord3dv, (const GLdouble *, v, Vec3))                                      \
    X(None, void, glTexCoord3iv, (const GLint *, v, Vec3))                                         \
    X(None, void, glTexCoord3sv, (const GLshort *, v, Vec3))                                       \
    X(None, void, glTexCoord4dv, (const GLdouble *, v, Vec4))                                      \
    X(None, void, glTexCoord4iv, (const GLint *, v, Vec4))                                         \
    X(None, void, glTexCoord4sv, (const GLshort *, v, Vec4))                                       \
    /* ---- OpenGL: lighting ---- */                                                               \
    X(None, void, glLightf, (GLenum, light, Enum), (GLenum, pname, Enum),                          \
      (GLfloat, param, EnumByPname))                                                               \
    X(None, void, glLighti, (GLenum, light, Enum), (GLenum, pname, Enum),                          \
      (GLint, param, EnumByPname))                                                                 \
    X(None, void, glLightfv, (GLenum, light, Enum), (GLenum, pname, Enum),                         \
      (const GLfloat *, params, ByPname))                                                          \
    X(None, void, glLightiv, (GLenum, light, Enum), (GLenum, pname, Enum),                         \
      (const GLint *, params, ByPname))                                                            \
    X(None, void, glLightModelf, (GLenum, pname, Enum), (GLfloat, param, EnumByPname))             \
    X(None, void, glLightModeli, (GLenum, pname, Enum), (GLint, param, EnumByPname))               \
    X(None, void, glLightModelfv, (GLenum, pname, Enum), (const GLfloat *, params, ByPname))       \
    X(None, void, glLightModeliv, (GLenum, pname, Enum), (const GLint *, params, ByPname))         \
    X(None, void, glMaterialf, (GLenum, face, Enum), (GLenum, pname, Enum),                        \
      (GLfloat, param, EnumByPname))                                                               \
    X(None, void, glMateriali, (GLenum, face, Enum), (GLenum, pname, Enum),                        \
      (GLint, param, EnumByPname))                                                                 \
    X(None, void, glMaterialfv, (GLenum, face, Enum), (GLenum, pname, Enum),                       \
      (const GLfloat *, params, ByPname))                                                          \
    X(None, void, glMaterialiv, (GLenum, face, Enum), (GLenum, pname, Enum),                       \
      (const GLint *, params, ByPname))                                                            \
    X(None, void, glColorMaterial, (GLenum, face, Enum), (GLenum, mode, Enum))                     \
    X(None, void, glShadeModel, (GLenum, mode, Enum))                                              \
    /* ---- OpenGL: textures ---- */                                                               \
    X(None, void, glGenTextures, (GLsizei, n, Value), (GLuint *, textures, Counted))               \
    X(None, void, glBindTexture, (GLenum, target, Enum), (GLuint, texture, Value))                 \
    X(None, void, glDeleteTextures, (GLsizei, n, Value), (const GLuint *, textures, Counted))      \
    X(Boolean, GLboolean, glIsTexture, (GLuint, texture, Value))                                   \
    X(None, void, glTexParameteri, (GLenum, target, Enum), (GLenum, pname, Enum),                  \
      (GLint, param, EnumByPname))                                                                 \
    X(None, void, glTexParameterf, (GLenum, target, Enum), (GLenum, pname, Enum),                  \
      (GLfloat, param, EnumByPname))                                                               \
    X(None, void, glTexParameteriv, (GLenum, target, Enum), (GLenum, pname, Enum),                 \
      (const GLint *, params, ByPname))                                                            \
    X(None, void, glTexParameterfv, (GLenum, target, Enum), (GLenum, pname, Enum),                 \
      (const GLfloat *, params, ByPname))                                                          \
    X(None, void, glTexEnvi, (GLenum, target, Enum), (GLenum, pname, Enum),                        \
      (GLint, param, EnumByPname))                                                                 \
    X(None, void, glTexEnvf, (GLenum, target, Enum), (GLenum, pname, Enum),                        \
      (GLfloat, param, EnumByPname))                                                               \
    X(None, void, glTexEnviv, (GLenum, target, Enum), (GLenum, pname, Enum),                       \
      (const GLint *, params, ByPname))                                                            \
    X(None, void, glTexEnvfv, (GLenum, target, Enum), (GLenum, pname, Enum),                       \
      (const GLfloat *, params, ByPname))                                                          \
    X(None, void, glGetTexEnviv, (GLenum, target, Enum), (GLenum, pname, Enum),                    \
      (GLint *, params, ByPname))                                                                  \
    X(None, void, glGetTexEnvfv, (GLenum, target, Enum), (GLenum, pname, Enum),                    \
      (GLfloat *, params, ByPname))                                                                \
    X(None, void, glTexGeni, (GLenum, coord, Enum), (GLenum, pname, Enum),                         \
      (GLint, param, EnumByPname))                                                                 \
    X(None, void, glTexGenf, (GLenum, coord, Enum), (GLenum, pname, Enum),                         \
      (GLfloat, param, EnumByPname))                                                               \
    X(None, void, glTexGend, (GLenum, coord, Enum), (GLenum, pname, Enum),                         \
      (GLdouble, param, EnumByPname))                                                              \
    X(None, void, glTexGeniv, (GLenum, coord, Enum), (GLenum, pname, Enum),                        \
      (const GLint *, params, ByPname))                                                            \
    X(None, void, glTexGenfv, (GLenum, coord, Enum), (GLenum, pname, Enum),                        \
      (const GLfloat *, params, ByPname))                                                          \
    X(None, void, glTexGendv, (GLenum, coord, Enum), (GLenum, pname, Enum),                        \
      (const GLdouble *, params, ByPname))                                                         \
    X(None, void, glPixelStorei, (GLenum, pname, Enum), (GLint, param, EnumByPname))               \
    X(None, void, glPixelStoref, (GLenum, pname, Enum), (GLfloat, param, EnumByPname))             \
    X(None, void, glTexImage2D, (GLenum, target, Enum), (GLint, level, Value),                     \
      (GLint, internalformat, Enum), (GLsizei, width, Value), (GLsizei, height, Value),            \
      (GLint, border, Value), (GLenum, format, Enum), (GLenum, type, Enum),                        \
      (const GLvoid *, pixels, ImagePixels))                                                       \
    X(None, void, glTexSubImage2D, (GLenum, target, Enum), (GLint, level, Value),                  \
      (GLint, xoffset, Value), (GLint, yoffset, Value), (GLsizei, width, Value),                   \
      (GLsizei, height, Value), (GLenum, format, Enum), (GLenum, type, Enum),                      \
      (const GLvoid *, pixels, Pixels))                                                            \
    X(None, void, glTexImage1D, (GLenum, target, Enum), (GLint, level, Value),                     \
      (GLint, internalformat, Enum), (GLsizei, width, Value), (GLint, border, Value),              \
      (GLenum, format, Enum), (GLenum, type, Enum), (const void *, pixels, Image1DPixels))         \
    X(None, void, glTexSubImage1D, (GLenum, target, Enum), (GLint, level, Value),                  \
      (GLint, xoffset, Value), (GLsizei, width, Value), (GLenum, format, Enum),                    \
      (GLenum, type, Enum), (const void *, pixels, RowPixels))                                     \
    X(None, void, glCopyTexImage1D, (GLenum, target, Enum), (GLint, level, Value),                 \
      (GLenum, internalformat, Enum), (GLint, x, Value), (GLint, y, Value),                        \
      (GLsizei, width, Value), (GLint, border, Value))                                             \
    X(None, void, glCopyTexImage2D, (GLenum, target, Enum), (GLint, level, Value),                 \
      (GLenum, internalformat, Enum), (GLint, x, Value), (GLint, y, Value),                        \
      (GLsizei, width, Value), (GLsizei, height, Value), (GLint, border, Value))                   \
    X(None, void, glCopyTexSubImage1D, (GLenum, target, Enum), (GLint, level, Value),              \
      (GLint, xoffset, Value), (GLint, x, Value), (GLint, y, Value), (GLsizei, width, Value))      \
    X(None, void, glCopyTexSubImage2D, (GLenum, target, Enum), (GLint, level, Value),              \
      (GLint, xoffset, Value), (GLint, yoffset, Value), (GLint, x, Value), (GLint, y, Value),      \
      (GLsizei, width, Value), (GLsizei, height, Value))                                           \
    X(None, void, glPrioritizeTextures, (GLsizei, n, Value), (const GLuint *, textures, Counted),  \
      (const GLfloat *, priorities, Counted2))                                                     \
    X(Boolean, GLboolean, glAreTexturesResident, (GLsizei, n, Value),                              \
      (const GLuint *, textures, Counted), (GLboolean *, residences, FlagsCounted2))               \
    /* ---- OpenGL: display lists ---- */                                                         \
    X(Value, GLuint, glGenLists, (GLsizei, range, Value))                                          \
    X(None, void, glNewList, (GLuint, list, Value), (GLenum, mode, Enum))                          \
    X0(None, void, glEndList)                                                                      \
    X(None, void, glCallList, (GLuint, list, Value))                                               \
    X(None, void, glCallLists, (GLsizei, n, Value), (GLenum, type, Enum),                          \
      (const GLvoid *, lists, ListNames))                                                          \
    X(None, void, glListBase, (GLuint, base, Value))                                               \
    X(None, void, glDeleteLists, (GLuint, list, Value), (GLsizei, range, Value))                   \
    X(Boolean, GLboolean, glIsList, (GLuint, list, Value))                                         \
    /* ---- OpenGL: pixel rectangles and bitmaps ---- */                                           \
    X(None, void, glBitmap, (GLsizei, width, Value), (GLsizei, height, Value),                     \
      (GLfloat, xorig, Value), (GLfloat, yorig, Value), (GLfloat, xmove, Value),                   \
      (GLfloat, ymove, Value), (const GLubyte *, bitmap, Bitmap))                                  \
    X(None, void, glDrawPixels, (GLsizei, width, Value), (GLsizei, height, Value),                 \
      (GLenum, format, Enum), (GLenum, type, Enum), (const void *, pixels, Pixels))                \
    X(None, void, glCopyPixels, (GLint, x, Value), (GLint, y, Value), (GLsizei, width, Value),     \
      (GLsizei, height, Value), (GLenum, type, Enum))                                              \
    X(None, void, glPixelZoom, (GLfloat, xfactor, Value), (GLfloat, yfactor, Value))               \
    X(None, void, glPixelTransferf, (GLenum, pname, Enum), (GLfloat, param, EnumByPname))          \
    X(None, void, glPixelTransferi, (GLenum, pname, Enum), (GLint, param, EnumByPname))            \
    X(None, void, glPixelMapfv, (GLenum, map, Enum), (GLsizei, mapsize, Value),                    \
      (const GLfloat *, values, Counted))                                                          \
    X(None, void, glPixelMapuiv, (GLenum, map, Enum), (GLsizei, mapsize, Value),                   \
      (const GLuint *, values, Counted))                                                           \
    X(None, void, glPixelMapusv, (GLenum, map, Enum), (GLsizei, mapsize, Value),                   \
      (const GLushort *, values, Counted))                                                         \
    /* ---- OpenGL: evaluators ---- */                                                             \
    X(None, void, glMap1f, (GLenum, target, Enum), (GLfloat, u1, Value), (GLfloat, u2, Value),     \
      (GLint, stride, Value), (GLint, order, Value), (const GLfloat *, points, Map1Points))        \
    X(None, void, glMap1d, (GLenum, target, Enum), (GLdouble, u1, Value), (GLdouble, u2, Value),   \
      (GLint, stride, Value), (GLint, order, Value), (const GLdouble *, points, Map1Points))       \
    X(None, void, glMap2f, (GLenum, target, Enum), (GLfloat, u1, Value), (GLfloat, u2, Value),     \
      (GLint, ustride, Value), (GLint, uorder, Value), (GLfloat, v1, Value), (GLfloat, v2, Value), \
      (GLint, vstride, Value), (GLint, vorder, Value), (const GLfloat *, points, Map2Points))      \
    X(None, void, glMap2d, (GLenum, target, Enum), (GLdouble, u1, Value), (GLdouble, u2, Value),   \
      (GLint, ustride, Value), (GLint, uorder, Value), (GLdouble, v1, Value),                      \
      (GLdouble, v2, Value), (GLint, vstride, Value), (GLint, vorder, Value),                      \
      (const GLdouble *, points, Map2Points))                                                      \
    X(None, void, glMapGrid1f, (GLint, un, Value), (GLfloat, u1, Value), (GLfloat, u2, Value))     \
    X(None, void, glMapGrid1d, (GLint, un, Value), (GLdouble, u1, Value), (GLdouble, u2, Value))   \
    X(None, void, glMapGrid2f, (GLint, un, Value), (GLfloat, u1, Value), (GLfloat, u2, Value),     \
      (GLint, vn, Value), (GLfloat, v1, Value), (GLfloat, v2, Value))                              \
    X(None, void, glMapGrid2d, (GLint, un, Value), (GLdouble, u1, Value), (GLdouble, u2, Value),   \
      (GLint, vn, Value), (GLdouble, v1, Value), (GLdouble, v2, Value))                            \
    X(None, void, glEvalCoord1f, (GLfloat, u, Value))                                              \
    X(None, void, glEvalCoord1d, (GLdouble, u, Value))                                             \
    X(None, void, glEvalCoord2f, (GLfloat, u, Value), (GLfloat, v, Value))                         \
    X(None, void, glEvalCoord2d, (GLdouble, u, Value), (GLdouble, v, Value))                       \
    X(None, void, glEvalCoord1fv, (const GLfloat *, u, Vec1))                                      \
    X(None, void, glEvalCoord1dv, (const GLdouble *, u, Vec1))                                     \
    X(None, void, glEvalCoord2fv, (const GLfloat *, u, Vec2))                                      \
    X(None, void, glEvalCoord2dv, (const GLdouble *, u, Vec2))                                     \
    X(None, void, glEvalPoint1, (GLint, i, Value))                                                 \
    X(None, void, glEvalPoint2, (GLint, i, Value), (GLint, j, Value))                              \
    X(None, void, glEvalMesh1, (GLenum, mode, Enum), (GLint, i1, Value), (GLint, i2, Value))       \
    X(None, void, glEvalMesh2, (GLenum, mode, Enum), (GLint, i1, Value), (GLint, i2, Value),       \
      (GLint, j1, Value), (GLint, j2, Value))                                                      \
    /* ---- OpenGL: selection and feedback ---- */                                                 \
    X(Enum, GLint, glRenderMode, (GLenum, mode, Enum))                                             \
    X(None, void, glSelectBuffer, (GLsizei, size, Value), (GLuint *, buffer, Counted))             \
    X0(None, void, glInitNames)                                                                    \
    X(None, void, glPushName, (GLuint, name, Value))                                               \
    X(None, void, glLoadName, (GLuint, name, Value))                                               \
    X0(None, void, glPopName)                                                                      \
    X(None, void, glFeedbackBuffer, (GLsizei, size, Value), (GLenum, type, Enum),                  \
      (GLfloat *, buffer, Counted2))                                                               \
    X(None, void, glPassThrough, (GLfloat, token, Value))                                          \
    /* ---- OpenGL: vertex arrays ---- */                                                         \
    X(None, void, glEnableClientState, (GLenum, array, Enum))                                      \
    X(None, void, glDisableClientState, (GLenum, array, Enum))                                     \
    X(None, void, glVertexPointer, (GLint, size, Value), (GLenum, type, Enum),                     \
      (GLsizei, stride, Value), (const GLvoid *, pointer, Value))                                  \
    X(None, void, glNormalPointer, (GLenum, type, Enum), (GLsizei, stride, Value),                 \
      (const GLvoid *, pointer, Value))                                                            \
    X(None, void, glColorPointer, (GLint, size, Value), (GLenum, type, Enum),                      \
      (GLsizei, stride, Value), (const GLvoid *, pointer, Value))                                  \
    X(None, void, glIndexPointer, (GLenum, type, Enum), (GLsizei, stride, Value),                  \
      (const GLvoid *, pointer, Value))                                                            \
    X(None, void, glTexCoordPointer, (GLint, size, Value), (GLenum, type, Enum),                   \
      (GLsizei, stride, Value), (const GLvoid *, pointer, Value))                                  \
    X(None, void, glEdgeFlagPointer, (GLsizei, stride, Value), (const GLvoid *, pointer, Value))   \
    X(None, void, glInterleavedArrays, (GLenum, format, Enum), (GLsizei, stride, Value),           \
      (const GLvoid *, pointer, Value))                                                            \
    X(None, void, glGetPointerv, (GLenum, pname, Enum), (GLvoid **, params, Pointee))              \
    X(None, void, glArrayElement, (GLint, i, Value))                                               \
    X(None, void, glDrawArrays, (GLenum, mode, Primitive), (GLint, first, Value),                  \
      (GLsizei, count, Value))                                                                     \
    X(None, void, glDrawElements, (GLenum, mode, Primitive), (GLsizei, count, Value),              \
      (GLenum, type, Enum), (const GLvoid *, indices, Indices))                                    \
    /* ---- GLU ---- */                                                                            \
    X(None, void, gluPerspective, (GLdouble, fovy, Value), (GLdouble, aspect, Value),              \
      (GLdouble, zNear, Value), (GLdouble, zFar, Value))                                           \
    X(None, void, gluOrtho2D, (GLdouble, left, Value), (GLdouble, right, Value),                   \
      (GLdouble, bottom, Value), (GLdouble, top, Value))                                           \
    X(None, void, gluLookAt, (GLdouble, eyeX, Value), (GLdouble, eyeY, Value),                     \
      (GLdouble, eyeZ, Value), (GLdouble, centerX, Value), (GLdouble, centerY, Value),             \
      (GLdouble, centerZ, Value), (GLdouble, upX, Value), (GLdouble, upY, Value),                  \
      (GLdouble, upZ, Value))                                                                      \
    X0(Value, GLUquadric *, gluNewQuadric)                                                         \
    X(None, void, gluDeleteQuadric, (GLUquadric *, quad, Value))                                   \
    X(None, void, gluQuadricTexture, (GLUquadric *, quad, Value), (GLboolean, texture, Boolean))   \
    X(None, void, gluQuadricNormals, (GLUquadric *, quad, Value), (GLenum, normal, GluEnum))       \
    X(None, void, gluQuadricOrientation, (GLUquadric *, quad, Value),                              \
      (GLenum, orientation, GluEnum))                                                              \
    X(None, void, gluQuadricDrawStyle, (GLUquadric *, quad, Value), (GLenum, draw, GluEnum))       \
    X(None, void, gluCylinder, (GLUquadric *, quad, Value), (GLdouble, base, Value),               \
      (GLdouble, top, Value), (GLdouble, height, Value), (GLint, slices, Value),                   \
      (GLint, stacks, Value))                                                                      \
    X(None, void, gluSphere, (GLUquadric *, quad, Value), (GLdouble, radius, Value),               \
      (GLint, slices, Value), (GLint, stacks, Value))                                              \
    X(None, void, gluDisk, (GLUquadric *, quad, Value), (GLdouble, inner, Value),                  \
      (GLdouble, outer, Value), (GLint, slices, Value), (GLint, loops, Value))                     \
    X(None, void, gluPartialDisk, (GLUquadric *, quad, Value), (GLdouble, inner, Value),           \
      (GLdouble, outer, Value), (GLint, slices, Value), (GLint, loops, Value),                     \
      (GLdouble, start, Value), (GLdouble, sweep, Value))                                          \
    X(None, void, gluQuadricCallback, (GLUquadric *, quad, Value), (GLenum, which, GluEnum),       \
      (_GLUfuncptr, callback, Value))                                                              \
    X(String, const GLubyte *, gluErrorString, (GLenum, error, GluEnum))                           \
    /* ---- GLUT: what main sets up, and what a frame calls ---- */                                \
    X(None, void, glutInit, (int *, argcp, Argc), (char **, argv, Argv))                           \
    X(None, void, glutInitWindowSize, (int, width, Value), (int, height, Value))                   \
    X(None, void, glutInitWindowPosition, (int, x, Value), (int, y, Value))                        \
    X(None, void, glutInitDisplayMode, (unsigned int, mode, DisplayMode))                          \
    XM(Value, int, glutCreateWindow, (const char *, title, String))                                \
    GL11_BENCH_MENDED(X, XM)(None, void, glutDisplayFunc, (Gl11Callback, func, Value))             \
    X(None, void, glutReshapeFunc, (Gl11ReshapeCallback, func, Value))                             \
    X(None, void, glutKeyboardFunc, (Gl11KeyboardCallback, func, Value))                           \
    X(None, void, glutIdleFunc, (Gl11Callback, func, Value))                                       \
    X(None, void, glutTimerFunc, (unsigned int, millis, Value), (Gl11TimerCallback, func, Value),  \
      (int, value, Value))                                                                         \
    X0(None, void, glutMainLoop)                                                                   \
    X0(None, void, glutPostRedisplay)                                                              \
    X0(None, void, glutSwapBuffers)                                                                \
    X(None, void, glutSolidSphere, (GLdouble, radius, Value), (GLint, slices, Value),              \
      (GLint, stacks, Value))
// clang-format on

namespace gl11::calls {

// Which list is being written: none, the start-up calls (from the program's start until it
// calls glutMainLoop), or one frame (from the swap after the page asked until the next swap).
enum class Recording { none, startup, frame };

// The start-up list, and the last frame recorded, as JSON for the page (calls_browser.cpp):
//   {"calls": [[text, depth, state, shape], ...], "states": [{...}, ...]}
// text is the call as apitrace prints it (with " = result" where it returns one); depth 0 for
// a call of the program's, 1 for a GL call that a GLU or GLUT call made; state indexes
// "states", the state the call ran in; calls of the same shape differ in numbers only.
std::string startupJson();
// The counterpart of recordNextFrame(): ask, wait for frameRecorded(), then read the result here.
// Asking doesn't produce a frame at once, as recording opens at one buffer swap and closes at the
// following one. If the page asks while frame 5 is being drawn, the swap that ends frame 5 starts
// the list, frame 6 fills it, and the swap that ends frame 6 completes it. The string is returned
// by value, so the caller owns it. A call's state number counts into the "states" of the same JSON
// object, so it can't be looked up in the one startupJson() returns.
std::string frameJson();

// Records the frame after the next buffer swap; frameRecorded() is called once it is.
void recordNextFrame();

// Where the recorded frame goes: calls_browser.cpp hands it to the page; a native program
// that links the recorder defines its own.
void frameRecorded();

} // namespace gl11::calls

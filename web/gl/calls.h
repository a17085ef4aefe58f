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
//                  (a client array's too: how much of it a draw reads is the draw's to say)
//   Boolean        GL_FALSE or GL_TRUE (another value as a number)
//   Enum           an OpenGL enum by its name, a number where it has none; 0 is GL_ZERO, 1 GL_ONE
//   Primitive      a primitive mode: GL_POINTS, GL_LINES, ... GL_POLYGON
//   ClearMask      glClear's bits, as GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT
//   EnumByPname    an enum where the pname before it takes one (the texture filters and wraps),
//                  else a number
//   Vec2, Vec3, Vec4, Matrix
//                  a pointer to 2, 3, 4 or 16 values, shown as {a, b, ...}
//   LightValues, MaterialValues, LightModelValues, TexParameterValues
//                  a pointer to as many values as the pname before it takes, shown as
//                  {a, b, ...}, or &a for one
//   Names          a pointer to as many texture names as the count before it
//   Indices        glDrawElements's indices: as many as the count two before, of the type before
//   ImagePixels, SubImagePixels
//                  the pixels of glTexImage2D and glTexSubImage2D: blob(N), N the bytes the
//                  call reads with the unpack state in force, or NULL
//   String, Argc, Argv
//                  a C string, glutInit's &argc and its argv
//   DisplayMode    glutInitDisplayMode's bits
//   GluEnum        a GLU enum: GLU_FILL, GLU_SMOOTH, GLU_OUTSIDE, GLU_INVALID_ENUM, ... (else
//                  an OpenGL enum: gluErrorString takes OpenGL's errors too)
//   Pointee        glGetPointerv's answer: &the pointer it handed back
// and what an entry returns: None, Value, Boolean, Error (glGetError's) or String.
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
#define GL11_BENCH_MENDED(X, XM) XM
#else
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
    X(None, void, glVertex2fv, (const GLfloat *, v, Vec2))                                         \
    X(None, void, glVertex2dv, (const GLdouble *, v, Vec2))                                        \
    X(None, void, glVertex2iv, (const GLint *, v, Vec2))                                           \
    X(None, void, glVertex3fv, (const GLfloat *, v, Vec3))                                         \
    X(None, void, glVertex3dv, (const GLdouble *, v, Vec3))                                        \
    X(None, void, glVertex3iv, (const GLint *, v, Vec3))                                           \
    X(None, void, glVertex4fv, (const GLfloat *, v, Vec4))                                         \
    X(None, void, glVertex4dv, (const GLdouble *, v, Vec4))                                        \
    X(None, void, glNormal3f, (GLfloat, nx, Value), (GLfloat, ny, Value), (GLfloat, nz, Value))    \
    X(None, void, glNormal3d, (GLdouble, nx, Value), (GLdouble, ny, Value),                        \
      (GLdouble, nz, Value))                                                                       \
    X(None, void, glNormal3i, (GLint, nx, Value), (GLint, ny, Value), (GLint, nz, Value))          \
    X(None, void, glNormal3fv, (const GLfloat *, v, Vec3))                                         \
    X(None, void, glNormal3dv, (const GLdouble *, v, Vec3))                                        \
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
    X(None, void, glColor3fv, (const GLfloat *, v, Vec3))                                          \
    X(None, void, glColor4fv, (const GLfloat *, v, Vec4))                                          \
    X(None, void, glColor3dv, (const GLdouble *, v, Vec3))                                         \
    X(None, void, glColor4dv, (const GLdouble *, v, Vec4))                                         \
    X(None, void, glColor3ubv, (const GLubyte *, v, Vec3))                                         \
    X(None, void, glColor4ubv, (const GLubyte *, v, Vec4))                                         \
    X(None, void, glTexCoord1f, (GLfloat, s, Value))                                               \
    X(None, void, glTexCoord2f, (GLfloat, s, Value), (GLfloat, t, Value))                          \
    X(None, void, glTexCoord3f, (GLfloat, s, Value), (GLfloat, t, Value), (GLfloat, r, Value))     \
    X(None, void, glTexCoord4f, (GLfloat, s, Value), (GLfloat, t, Value), (GLfloat, r, Value),     \
      (GLfloat, q, Value))                                                                         \
    X(None, void, glTexCoord2d, (GLdouble, s, Value), (GLdouble, t, Value))                        \
    X(None, void, glTexCoord2i, (GLint, s, Value), (GLint, t, Value))                              \
    X(None, void, glTexCoord2fv, (const GLfloat *, v, Vec2))                                       \
    X(None, void, glTexCoord2dv, (const GLdouble *, v, Vec2))                                      \
    X(None, void, glTexCoord4fv, (const GLfloat *, v, Vec4))                                       \
    /* ---- OpenGL: lighting ---- */                                                               \
    X(None, void, glLightf, (GLenum, light, Enum), (GLenum, pname, Enum), (GLfloat, param, Value)) \
    X(None, void, glLighti, (GLenum, light, Enum), (GLenum, pname, Enum), (GLint, param, Value))   \
    X(None, void, glLightfv, (GLenum, light, Enum), (GLenum, pname, Enum),                         \
      (const GLfloat *, params, LightValues))                                                      \
    X(None, void, glLightiv, (GLenum, light, Enum), (GLenum, pname, Enum),                         \
      (const GLint *, params, LightValues))                                                        \
    X(None, void, glLightModelf, (GLenum, pname, Enum), (GLfloat, param, EnumByPname))             \
    X(None, void, glLightModeli, (GLenum, pname, Enum), (GLint, param, EnumByPname))               \
    X(None, void, glLightModelfv, (GLenum, pname, Enum), (const GLfloat *, params,                 \
      LightModelValues))                                                                           \
    X(None, void, glLightModeliv, (GLenum, pname, Enum), (const GLint *, params,                   \
      LightModelValues))                                                                           \
    X(None, void, glMaterialf, (GLenum, face, Enum), (GLenum, pname, Enum),                        \
      (GLfloat, param, Value))                                                                     \
    X(None, void, glMateriali, (GLenum, face, Enum), (GLenum, pname, Enum), (GLint, param, Value)) \
    X(None, void, glMaterialfv, (GLenum, face, Enum), (GLenum, pname, Enum),                       \
      (const GLfloat *, params, MaterialValues))                                                   \
    X(None, void, glMaterialiv, (GLenum, face, Enum), (GLenum, pname, Enum),                       \
      (const GLint *, params, MaterialValues))                                                     \
    X(None, void, glColorMaterial, (GLenum, face, Enum), (GLenum, mode, Enum))                     \
    X(None, void, glShadeModel, (GLenum, mode, Enum))                                              \
    /* ---- OpenGL: textures ---- */                                                               \
    X(None, void, glGenTextures, (GLsizei, n, Value), (GLuint *, textures, Names))                 \
    X(None, void, glBindTexture, (GLenum, target, Enum), (GLuint, texture, Value))                 \
    X(None, void, glDeleteTextures, (GLsizei, n, Value), (const GLuint *, textures, Names))        \
    X(Boolean, GLboolean, glIsTexture, (GLuint, texture, Value))                                   \
    X(None, void, glTexParameteri, (GLenum, target, Enum), (GLenum, pname, Enum),                  \
      (GLint, param, EnumByPname))                                                                 \
    X(None, void, glTexParameterf, (GLenum, target, Enum), (GLenum, pname, Enum),                  \
      (GLfloat, param, EnumByPname))                                                               \
    X(None, void, glTexParameteriv, (GLenum, target, Enum), (GLenum, pname, Enum),                 \
      (const GLint *, params, TexParameterValues))                                                 \
    X(None, void, glTexParameterfv, (GLenum, target, Enum), (GLenum, pname, Enum),                 \
      (const GLfloat *, params, TexParameterValues))                                               \
    X(None, void, glPixelStorei, (GLenum, pname, Enum), (GLint, param, Value))                     \
    X(None, void, glPixelStoref, (GLenum, pname, Enum), (GLfloat, param, Value))                   \
    X(None, void, glTexImage2D, (GLenum, target, Enum), (GLint, level, Value),                     \
      (GLint, internalformat, Enum), (GLsizei, width, Value), (GLsizei, height, Value),            \
      (GLint, border, Value), (GLenum, format, Enum), (GLenum, type, Enum),                        \
      (const GLvoid *, pixels, ImagePixels))                                                       \
    X(None, void, glTexSubImage2D, (GLenum, target, Enum), (GLint, level, Value),                  \
      (GLint, xoffset, Value), (GLint, yoffset, Value), (GLsizei, width, Value),                   \
      (GLsizei, height, Value), (GLenum, format, Enum), (GLenum, type, Enum),                      \
      (const GLvoid *, pixels, SubImagePixels))                                                    \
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
std::string frameJson();

// Records the frame after the next buffer swap; frameRecorded() is called once it is.
void recordNextFrame();

// Where the recorded frame goes: calls_browser.cpp hands it to the page; a native program
// that links the recorder defines its own.
void frameRecorded();

} // namespace gl11::calls

// Every entry point of the pages' table of calls (web/gl/calls.h), called with arguments that
// show each way a parameter is written: numbers of each type and size, enums in each context,
// bits, pointers by the pname or the count that says how much they hold, and pixels with the
// unpack state that says how much they read. Built twice (web/CMakeLists.txt):
// - calls_formats_mesa, against Mesa, GLU and freeglut, for apitrace to record;
// - calls_formats_layer, against the layer with the page's recorder, built natively: it prints
//   what the recorder wrote down, as JSON (calls.h, startupJson).
// The browser tests' list of calls (calls-frames.test.mjs) holds the two equal, call for call. Only
// the OpenGL calls are compared (apitrace sees no GLU call, only the OpenGL calls it makes);
// glutSolidSphere is left out, as the layer draws its strips with glBegin where freeglut
// draws them from client arrays. Both builds also take the table of enum names
// (web/gl/calls_enums.cpp), and pass each name where an enum is written.
//
// What glGet and the other queries answer is written too, so the calls ask where the layer
// answers as Mesa 22.3 does (tests/layer/queries.cpp holds it to that): mostly the state that
// OpenGL starts with, asked before it is changed, and what a refused query leaves in a
// cleared buffer. Two things are each implementation's own, and the comparison leaves them
// out: the strings glGetString answers, and the addresses of the buffers that glReadPixels,
// glGetTexImage and glGetPolygonStipple write into.
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstddef>
#include <cstring>

namespace gl11::calls {
const char *enumName(unsigned value); // calls_enums.cpp
}

#ifdef RECORDED
#include <cstdio>

#include "calls.h"

void gl11::calls::frameRecorded() {}
#endif

namespace {

const GLfloat floats[16] = {1.0f / 3, -0.0f, 1e-7f, 123456789.0f, 0.1f, 2, -3.5f, 4, 5, 6,
                            7,        8,     9,     10,           11,   16};
const GLdouble doubles[16] = {1.0 / 3, -0.0, 1e-7, 123456789.0, 0.1, 2,  -3.5, 1e300,
                              5,       6,    7,    8,           9,   10, 11,   16};
const GLint ints[16] = {1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2147483647};
const GLubyte ubytes[4] = {0, 128, 255, 7};
GLubyte pixels[4096];
GLubyte pattern[512]; // for the values of a stipple and the bits of a bitmap

void state()
{
    glGetError();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glIsEnabled(GL_LIGHTING);
    glIsEnabled(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_DST_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDepthMask(GL_TRUE);
    glDepthRange(0.25, 0.75);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glScissor(1, 2, 30, 40);
    glViewport(0, 0, 64, 64);
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_POINT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_FRONT);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glFrontFace(GL_CCW);
    glLineWidth(2.5f);
    glPointSize(15);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glFlush();
    glFinish();
}

void matrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1.5, 1.5, -1, 1);
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(floats);
    glLoadMatrixd(doubles);
    glLoadIdentity();
    glMultMatrixf(floats);
    glMultMatrixd(doubles);
    glPushMatrix();
    glPopMatrix();
    glLoadIdentity();
    glTranslatef(1.5f, -2, 0.1f);
    glTranslated(1.0 / 3, -0.0, 1e-10);
    glScalef(2, 0.5f, -1);
    glScaled(1.0 / 7, 3, 1);
    glRotatef(-90, 1, 0, 0);
    glRotated(30.5, 0, 1, 0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void immediate()
{
    const GLenum modes[] = {GL_POINTS,     GL_LINES,          GL_LINE_LOOP,    GL_LINE_STRIP,
                            GL_TRIANGLES,  GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS,
                            GL_QUAD_STRIP, GL_POLYGON};
    for (const GLenum mode : modes) {
        glBegin(mode);
        glVertex2f(0.25f, -0.5f);
        glVertex2i(1, 2);
        glVertex3f(1.0f / 3, 1e-7f, 123456789.0f);
        glVertex4f(1, 2, 3, 0.5f);
        glEnd();
    }
    glBegin(GL_TRIANGLES);
    glEdgeFlag(GL_FALSE);
    glEdgeFlag(GL_TRUE);
    glNormal3f(0, -1, 0);
    glNormal3d(1.0 / 3, 0, -1);
    glNormal3i(1, -2, 3);
    glNormal3fv(floats);
    glNormal3dv(doubles);
    glColor3f(1, 0.5f, 0);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    glColor3d(1.0 / 3, 0.5, 0);
    glColor4d(0.1, 0.2, 0.3, 0.4);
    glColor3ub(255, 128, 0);
    glColor4ub(1, 2, 3, 255);
    glColor3fv(floats);
    glColor4fv(floats);
    glColor3dv(doubles);
    glColor4dv(doubles);
    glColor3ubv(ubytes);
    glColor4ubv(ubytes);
    glTexCoord1f(0.5f);
    glTexCoord2f(0, 1);
    glTexCoord3f(1, 2, 3);
    glTexCoord4f(1, 2, 3, 4);
    glTexCoord2d(1.0 / 3, 2);
    glTexCoord2i(1, -1);
    glTexCoord2fv(floats);
    glTexCoord2dv(doubles);
    glTexCoord4fv(floats);
    glVertex2d(1.0 / 3, -2);
    glVertex2s(1, -2);
    glVertex3d(1.0 / 3, 1e-7, 123456789.0);
    glVertex3i(1, 2, 3);
    glVertex3s(-1, 2, -3);
    glVertex4d(1, 2, 3, 4);
    glVertex4i(1, 2, 3, 4);
    glVertex2fv(floats);
    glVertex2dv(doubles);
    glVertex2iv(ints);
    glVertex3fv(floats);
    glVertex3dv(doubles);
    glVertex3iv(ints);
    glVertex4fv(floats);
    glVertex4dv(doubles);
    glEnd();
    // The other forms, with the ends of their types' ranges.
    const GLbyte bytes[4] = {-128, 1, -2, 127};
    const GLshort shorts[4] = {-32768, 2, -3, 32767};
    const GLushort ushorts[4] = {65535, 0, 2, 3};
    const GLuint uints[4] = {4294967295u, 0, 2, 3};
    const GLboolean no = GL_FALSE;
    glBegin(GL_POINTS);
    glEdgeFlagv(&no);
    glVertex4s(1, -2, 3, 4);
    glVertex2sv(shorts);
    glVertex3sv(shorts);
    glVertex4iv(ints);
    glVertex4sv(shorts);
    glNormal3b(-128, 0, 127);
    glNormal3s(1, -32768, 3);
    glNormal3iv(ints);
    glNormal3bv(bytes);
    glNormal3sv(shorts);
    glColor3b(-1, 2, 127);
    glColor4b(-128, 0, 1, 127);
    glColor3s(-32768, 1, 32767);
    glColor4s(1, 2, 3, 4);
    glColor3i(-1, 2147483647, 0);
    glColor4i(1, 2, 3, -2147483647 - 1);
    glColor3us(65535, 1, 2);
    glColor4us(0, 1, 2, 65535);
    glColor3ui(4294967295u, 1, 2);
    glColor4ui(0, 1, 2, 4294967295u);
    glColor3bv(bytes);
    glColor4bv(bytes);
    glColor3sv(shorts);
    glColor4sv(shorts);
    glColor3iv(ints);
    glColor4iv(ints);
    glColor3usv(ushorts);
    glColor4usv(ushorts);
    glColor3uiv(uints);
    glColor4uiv(uints);
    glTexCoord1d(1.0 / 3);
    glTexCoord1i(-7);
    glTexCoord1s(3);
    glTexCoord2s(-1, 2);
    glTexCoord3d(0.5, 1e-7, -2);
    glTexCoord3i(1, 2, 3);
    glTexCoord3s(1, 2, 3);
    glTexCoord4d(1, 2, 3, 0.25);
    glTexCoord4i(1, 2, 3, 4);
    glTexCoord4s(1, 2, 3, 4);
    glTexCoord1fv(floats);
    glTexCoord1dv(doubles);
    glTexCoord1iv(ints);
    glTexCoord1sv(shorts);
    glTexCoord2iv(ints);
    glTexCoord2sv(shorts);
    glTexCoord3fv(floats);
    glTexCoord3dv(doubles);
    glTexCoord3iv(ints);
    glTexCoord3sv(shorts);
    glTexCoord4dv(doubles);
    glTexCoord4iv(ints);
    glTexCoord4sv(shorts);
    glIndexf(1.5f);
    glIndexd(1.0 / 3);
    glIndexi(-3);
    glIndexs(7);
    glIndexub(200);
    glIndexfv(floats);
    glIndexdv(doubles);
    glIndexiv(ints);
    glIndexsv(shorts);
    glIndexubv(ubytes + 1);
    glEnd();
    glRectf(0.5f, 1, 2, 3);
    glRectd(0.25, 1.0 / 3, 2, 3);
    glRecti(1, -2, 3, 4);
    glRects(1, 2, -3, 4);
    glRectfv(floats, floats + 2);
    glRectdv(doubles, doubles + 2);
    glRectiv(ints, ints + 2);
    glRectsv(shorts, shorts + 2);
    glRasterPos2f(0.5f, -0.25f);
    glRasterPos2d(1.0 / 3, 0);
    glRasterPos2i(1, -2);
    glRasterPos2s(3, 4);
    glRasterPos2fv(floats);
    glRasterPos2dv(doubles);
    glRasterPos2iv(ints);
    glRasterPos2sv(shorts);
    glRasterPos3f(0.5f, -0.25f, 1e-7f);
    glRasterPos3d(1.0 / 3, 0, -1);
    glRasterPos3i(1, -2, 3);
    glRasterPos3s(3, 4, 5);
    glRasterPos3fv(floats);
    glRasterPos3dv(doubles);
    glRasterPos3iv(ints);
    glRasterPos3sv(shorts);
    glRasterPos4f(0.5f, -0.25f, 0, 1);
    glRasterPos4d(1.0 / 3, 0, -1, 2);
    glRasterPos4i(1, -2, 3, 4);
    glRasterPos4s(3, 4, 5, 6);
    glRasterPos4fv(floats);
    glRasterPos4dv(doubles);
    glRasterPos4iv(ints);
    glRasterPos4sv(shorts);
    glRasterPos2i(0, 0);
}

void lighting()
{
    const GLenum lightPnames[] = {GL_AMBIENT,
                                  GL_DIFFUSE,
                                  GL_SPECULAR,
                                  GL_POSITION,
                                  GL_SPOT_DIRECTION,
                                  GL_SPOT_EXPONENT,
                                  GL_SPOT_CUTOFF,
                                  GL_CONSTANT_ATTENUATION,
                                  GL_LINEAR_ATTENUATION,
                                  GL_QUADRATIC_ATTENUATION};
    const GLfloat light[4] = {0.5f, 1, 0.25f, 1};
    for (const GLenum pname : lightPnames)
        glLightfv(GL_LIGHT1, pname, light);
    glLightiv(GL_LIGHT2, GL_POSITION, ints);
    glLightiv(GL_LIGHT7, GL_SPOT_DIRECTION, ints);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 45);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 2.5f);
    glLighti(GL_LIGHT1, GL_SPOT_EXPONENT, 3);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, light);
    glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, light);
    glLightModeliv(GL_LIGHT_MODEL_TWO_SIDE, ints);
    glLightModeliv(GL_LIGHT_MODEL_AMBIENT, ints);
    glMaterialf(GL_FRONT, GL_SHININESS, 20.5f);
    glMateriali(GL_BACK, GL_SHININESS, 60);
    const GLenum materialPnames[] = {GL_AMBIENT,      GL_DIFFUSE,   GL_SPECULAR,
                                     GL_EMISSION,     GL_SHININESS, GL_AMBIENT_AND_DIFFUSE,
                                     GL_COLOR_INDEXES};
    for (const GLenum pname : materialPnames)
        glMaterialfv(GL_FRONT_AND_BACK, pname, light);
    glMaterialiv(GL_FRONT, GL_EMISSION, ints);
    glMaterialiv(GL_BACK, GL_SHININESS, ints);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glShadeModel(GL_FLAT);
    glShadeModel(GL_SMOOTH);
}

void textures()
{
    GLuint names[2], one;
    glGenTextures(2, names);
    glGenTextures(1, &one);
    glBindTexture(GL_TEXTURE_2D, names[0]);
    glIsTexture(names[0]);
    glIsTexture(99);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLfloat(GL_REPEAT));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLfloat(GL_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 0.5f);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, ints);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, floats);
    const GLfloat nearest = GL_NEAREST;
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &nearest);
    // The bytes each image reads, with the unpack state as it goes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStoref(GL_UNPACK_ALIGNMENT, 8);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 5, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, 5, 3, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, 3, 3, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 1, 4, 3, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &one);
    glDeleteTextures(2, names);
}

// Every value below 0x8000, where OpenGL 1.0 and 1.1 have theirs, and every name of the table
// of enums above it (calls_enums.cpp), each where an enum is written: those that are no hint's
// target are refused, and the error is taken back.
void enumNames()
{
    for (unsigned value = 0; value < 0x10000; ++value)
        if (value < 0x8000 || gl11::calls::enumName(value)) glHint(value, GL_DONT_CARE);
    glGetError();
}

// The state that the layer keeps, draws with or names as not drawn, beyond what the programs
// set.
void moreState()
{
    glAlphaFunc(GL_GEQUAL, 0.5f);
    glAlphaFunc(GL_ALWAYS, 0);
    glPolygonOffset(1.5f, -2);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_MODE, GLfloat(GL_EXP));
    glFogf(GL_FOG_MODE, 2.5f);
    glFogf(GL_FOG_DENSITY, 0.5f);
    glFogi(GL_FOG_START, 2);
    glFogfv(GL_FOG_COLOR, floats);
    glFogiv(GL_FOG_COLOR, ints);
    const GLfloat exp2 = GL_EXP2;
    glFogfv(GL_FOG_MODE, &exp2);
    const GLint linear = GL_LINEAR;
    glFogiv(GL_FOG_MODE, &linear);
    glFogfv(GL_FOG_END, floats + 5);
    // Refused, and written with as many values as apitrace gives the pname in any call.
    glFogfv(GL_MODELVIEW_MATRIX, floats);
    glFogiv(GL_SPOT_DIRECTION, ints);
    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT);
    glPopAttrib();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPopAttrib();
    glPushAttrib(0);
    glPopAttrib();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPopClientAttrib();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT | GL_CLIENT_VERTEX_ARRAY_BIT);
    glPopClientAttrib();
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glPopClientAttrib();
    glClearIndex(1.5f);
    glIndexMask(0xf0);
    glClearStencil(2);
    glStencilFunc(GL_LEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_INCR, GL_REPLACE);
    glStencilMask(0xffffffffu);
    glClearAccum(0.1f, -0.2f, 0.3f, 2);
    glAccum(GL_LOAD, 0.5f);
    glLogicOp(GL_XOR);
    glLineStipple(3, 0xaaaa);
    glPolygonStipple(pattern);
    glClipPlane(GL_CLIP_PLANE1, doubles);
    glClipPlane(GL_CLIP_PLANE5, doubles + 4);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
}

// What a program can ask, each answer written as apitrace writes it once the call has run. The
// buffers start cleared, so that what a refused query leaves alone reads the same on both.
void questions()
{
    GLboolean b[16];
    GLint i[16];
    GLfloat f[16];
    GLdouble d[16];
    const auto clear = [&]() {
        std::memset(b, 0, sizeof b);
        std::memset(i, 0, sizeof i);
        std::memset(f, 0, sizeof f);
        std::memset(d, 0, sizeof d);
    };
    // A pname of each count: 16, 4, 3, 2 and 1 values; one that OpenGL 1.1 lacks and Mesa
    // answers as OpenGL starts it, and one that no OpenGL has.
    const GLenum pnames[] = {GL_MODELVIEW_MATRIX, GL_VIEWPORT, GL_COLOR_CLEAR_VALUE,
                             GL_CURRENT_NORMAL,   GL_DEPTH_RANGE, GL_POLYGON_MODE,
                             GL_MATRIX_MODE,      GL_LINE_WIDTH,  GL_LIGHTING,
                             GL_BLEND_COLOR,      0x1234};
    for (const GLenum pname : pnames) {
        clear();
        glGetBooleanv(pname, b);
        glGetIntegerv(pname, i);
        glGetFloatv(pname, f);
        glGetDoublev(pname, d);
    }
    clear();
    glGetBooleanv(GL_COLOR_WRITEMASK, b);
    glGetString(GL_VENDOR);
    glGetString(GL_RENDERER);
    glGetString(GL_VERSION);
    glGetString(0);
    glGetError();
    glGetLightfv(GL_LIGHT0, GL_POSITION, f);
    glGetLightiv(GL_LIGHT0, GL_SPOT_CUTOFF, i);
    glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, f);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, f);
    glGetMaterialiv(GL_BACK, GL_DIFFUSE, i);
    glGetClipPlane(GL_CLIP_PLANE3, d);
    glGetPolygonStipple(pixels);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, f);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, i);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, i);
    glGetTexLevelParameterfv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, f);
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, i);
    glGetTexGendv(GL_S, GL_OBJECT_PLANE, d);
    glGetTexGenfv(GL_T, GL_EYE_PLANE, f);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGetPixelMapfv(GL_PIXEL_MAP_I_TO_R, f);
    glGetPixelMapuiv(GL_PIXEL_MAP_I_TO_I, reinterpret_cast<GLuint *>(i));
    GLushort us[4] = {};
    glGetPixelMapusv(GL_PIXEL_MAP_R_TO_R, us);
    glGetMapdv(GL_MAP1_VERTEX_3, GL_ORDER, d);
    glGetMapfv(GL_MAP2_VERTEX_4, GL_COEFF, f);
    glGetMapiv(GL_MAP1_COLOR_4, GL_DOMAIN, i);
    glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGetError();
}

// The texture environment, coordinate generation, one-dimensional textures, copies from the
// window, priorities and residency.
void moreTextures()
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLfloat(GL_REPLACE));
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 2.5f);
    const GLint blend = GL_BLEND;
    glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &blend);
    const GLfloat modulate = GL_MODULATE;
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &modulate);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, floats);
    glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, ints);
    GLint mode = 0, color[4];
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    GLfloat asFloats[4];
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, asFloats);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, asFloats);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, GLfloat(GL_OBJECT_LINEAR));
    glTexGend(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGend(GL_R, GL_TEXTURE_GEN_MODE, 0.5);
    const GLint sphere = GL_SPHERE_MAP;
    glTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &sphere);
    glTexGeniv(GL_R, GL_EYE_PLANE, ints);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, floats);
    glTexGendv(GL_Q, GL_EYE_PLANE, doubles);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glTexImage1D(GL_TEXTURE_1D, 0, 4, 2, 0, GL_RGBA, GL_FLOAT, pixels);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage1D(GL_TEXTURE_1D, 0, 1, 3, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 2);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_LUMINANCE, 4, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, pixels);
    glTexSubImage1D(GL_TEXTURE_1D, 0, 0, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 0, 0, 4, 0);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 4, 4, 0);
    glCopyTexSubImage1D(GL_TEXTURE_1D, 0, 0, 0, 0, 2);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 2, 2);
    GLuint names[2];
    glGenTextures(2, names);
    glBindTexture(GL_TEXTURE_2D, names[0]);
    glBindTexture(GL_TEXTURE_2D, names[1]);
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLclampf priorities[2] = {0.5f, 2};
    glPrioritizeTextures(2, names, priorities);
    GLboolean resident[2] = {GL_FALSE, GL_TRUE};
    glAreTexturesResident(2, names, resident);
    glDeleteTextures(2, names);
}

void displayLists()
{
    const GLuint first = glGenLists(3);
    glNewList(first, GL_COMPILE);
    glEndList();
    glNewList(first + 1, GL_COMPILE_AND_EXECUTE);
    glEndList();
    glCallList(first + 1);
    const GLubyte names[3] = {0, 1, 2};
    const GLshort shorts[2] = {1, 2};
    glCallLists(3, GL_UNSIGNED_BYTE, names);
    glCallLists(2, GL_SHORT, shorts);
    glCallLists(1, GL_UNSIGNED_INT, ints);
    glCallLists(2, GL_FLOAT, floats);
    glCallLists(1, GL_2_BYTES, names);
    glCallLists(1, GL_3_BYTES, names);
    glCallLists(0, GL_4_BYTES, names);
    glListBase(first);
    glListBase(0);
    glIsList(99);
    glDeleteLists(first, 3);
    glGenLists(0);
}

// Bitmaps, pixel rectangles and what they go through, with the unpack state that says how much
// they read: skipped rows and pixels, longer rows, each alignment, and images of no rows.
void pixelRectangles()
{
    glBitmap(8, 2, 0, 0, 1, 0, pattern);
    glBitmap(3, 3, 0.5f, 0.5f, 1, 2, pattern);
    glBitmap(0, 0, 0, 0, 1, 0, nullptr);
    glDrawPixels(3, 2, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glDrawPixels(3, 2, GL_RGBA, GL_FLOAT, pixels);
    glDrawPixels(3, 2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels);
    glDrawPixels(3, 3, GL_COLOR_INDEX, GL_BITMAP, pixels);
    glDrawPixels(3, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 20);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    glBitmap(9, 3, 0, 0, 0, 0, pattern);
    glBitmap(13, 0, 0, 0, 0, 0, pattern);
    glDrawPixels(3, 2, GL_LUMINANCE, GL_SHORT, pixels);
    glDrawPixels(3, 2, GL_COLOR_INDEX, GL_BITMAP, pixels);
    glDrawPixels(0, 2, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPolygonStipple(pattern);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 9);
    glBitmap(7, 1, 0, 0, 0, 0, pattern);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glCopyPixels(0, 0, 2, 2, GL_COLOR);
    glPixelZoom(2, -1.5f);
    glPixelZoom(1, 1);
    glPixelTransferf(GL_RED_SCALE, 0.5f);
    glPixelTransferf(GL_RED_SCALE, 1);
    glPixelTransferi(GL_INDEX_SHIFT, 2);
    glPixelTransferi(GL_INDEX_SHIFT, 0);
    glPixelMapfv(GL_PIXEL_MAP_I_TO_R, 4, floats);
    glPixelMapuiv(GL_PIXEL_MAP_I_TO_G, 2, reinterpret_cast<const GLuint *>(ints));
    const GLushort map[3] = {1, 2, 65535};
    glPixelMapusv(GL_PIXEL_MAP_R_TO_R, 3, map);
    // A pname that takes an enum, where glPixelStore takes none: refused, and named.
    glPixelStorei(GL_SHADE_MODEL, GL_FLAT);
    glGetError();
}

// Evaluators: as many control points as the strides and orders reach, none where a stride is
// shorter than a point or an order below 1, or the target is no map.
void evaluators()
{
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 5, 3, floats);
    glMap1d(GL_MAP1_COLOR_4, 0, 1, 4, 2, doubles);
    glMap1f(GL_MAP1_NORMAL, 0, 1, 2, 4, floats);
    glMap1d(GL_MAP1_INDEX, 0, 1, 1, 0, doubles);
    glMap1f(0x1234, 0, 1, 3, 2, floats);
    glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 2, floats);
    glMap2d(GL_MAP2_TEXTURE_COORD_1, 0, 1, 1, 3, 0, 1, 3, 2, doubles);
    glMap2f(GL_MAP2_VERTEX_4, 0, 1, 2, 2, 0, 1, 8, 2, floats);
    glMap2d(GL_MAP2_NORMAL, 0, 1, 3, 2, 0, 1, 6, 0, doubles);
    glMapGrid1f(10, 0, 1);
    glMapGrid1d(4, 0.5, 1.0 / 3);
    glMapGrid2f(10, 0, 1, 5, 0.5f, 1);
    glMapGrid2d(2, 0, 1, 3, 0, 1);
    glEvalCoord1f(0.5f);
    glEvalCoord1d(1.0 / 3);
    glEvalCoord2f(0.25f, 1);
    glEvalCoord2d(0, 1e-7);
    glEvalCoord1fv(floats);
    glEvalCoord1dv(doubles);
    glEvalCoord2fv(floats);
    glEvalCoord2dv(doubles);
    glEvalPoint1(3);
    glEvalPoint2(3, 4);
    glEvalMesh1(GL_LINE, 0, 10);
    glEvalMesh2(GL_FILL, 0, 10, 0, 5);
    glGetError();
}

// Selection and feedback, entered and left with nothing drawn between, so that both count no
// hits and no values.
void selectionAndFeedback()
{
    static GLuint selected[8];
    glSelectBuffer(8, selected);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(3);
    glLoadName(4);
    glPopName();
    glRenderMode(GL_RENDER);
    static GLfloat fed[6];
    glFeedbackBuffer(6, GL_3D, fed);
    glRenderMode(GL_FEEDBACK);
    glRenderMode(GL_RENDER);
    glPassThrough(2.5f);
}

void arrays()
{
    static const GLfloat vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0.5f};
    static const GLfloat normals[] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    static const GLubyte colours[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128};
    static const GLfloat coordinates[] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
    static const GLboolean flags[] = {GL_TRUE, GL_FALSE, GL_TRUE};
    static const GLfloat interleaved[] = {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0};
    static const GLubyte bytes[] = {0, 1, 2};
    static const GLushort shorts[] = {2, 1, 0};
    static const GLuint uints[] = {0, 2, 1};
    GLvoid *pointer = nullptr;
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glNormalPointer(GL_FLOAT, 0, normals);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDrawArrays(GL_POINTS, 1, 2);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, bytes);
    glDrawElements(GL_TRIANGLE_STRIP, 3, GL_UNSIGNED_SHORT, shorts);
    glDrawElements(GL_LINE_LOOP, 3, GL_UNSIGNED_INT, uints);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 16, coordinates);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 3);
    glBegin(GL_TRIANGLES);
    glArrayElement(2);
    glArrayElement(0);
    glArrayElement(1);
    glEnd();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glIndexPointer(GL_INT, 0, ints);
    glEdgeFlagPointer(0, flags);
    glDrawArrays(GL_LINES, 0, 2);
    // apitrace writes no glInterleavedArrays from a program's memory, only the pointers it
    // sets, restated before each draw: the comparison leaves that to the draws above.
    glInterleavedArrays(GL_N3F_V3F, 0, interleaved);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void glu()
{
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45, 1.5, 0.1, 100);
    gluOrtho2D(0, 640, 0, 480);
    gluLookAt(0, 2, 4, 0, 1, -1, 0, 1, 0);
    gluLookAt(1.0 / 3, 5, -2, 4, 0, 7.5, 0.25, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    GLUquadric *quadric = gluNewQuadric();
    gluQuadricTexture(quadric, GL_TRUE);
    gluCylinder(quadric, 1, 0.5, 2, 6, 2);
    gluQuadricTexture(quadric, GL_FALSE);
    gluQuadricNormals(quadric, GLU_FLAT);
    gluQuadricOrientation(quadric, GLU_INSIDE);
    gluCylinder(quadric, 0.5, 0.5, 1, 3, 1);
    gluQuadricNormals(quadric, GLU_NONE);
    gluQuadricOrientation(quadric, GLU_OUTSIDE);
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluCylinder(quadric, 2, 0, 3, 4, 3);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricTexture(quadric, GL_TRUE);
    gluSphere(quadric, 1.5, 5, 3);
    gluQuadricTexture(quadric, GL_FALSE);
    gluDisk(quadric, 0.5, 1, 5, 2);
    gluPartialDisk(quadric, 0, 2, 4, 1, 30, 90);
    gluQuadricCallback(quadric, GLU_ERROR, nullptr);
    gluErrorString(GLU_INVALID_ENUM);
    gluErrorString(GL_NO_ERROR);
    gluDeleteQuadric(quadric);
}

} // namespace

int main(int argc, char **argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("calls");
    for (std::size_t k = 0; k < sizeof pattern; ++k)
        pattern[k] = GLubyte(k * 37 + 11);
    enumNames();
    state();
    questions();
    moreState();
    matrices();
    immediate();
    lighting();
    textures();
    moreTextures();
    displayLists();
    pixelRectangles();
    evaluators();
    selectionAndFeedback();
    arrays();
    glu();
#ifdef RECORDED
    std::puts(gl11::calls::startupJson().c_str());
#endif
    glutSwapBuffers(); // the end of apitrace's first frame
    return 0;
}

// Every entry point of the pages' table of calls (web/gl/calls.h), called with arguments that
// show each way a parameter is written: numbers of each type and size, enums in each context,
// bits, pointers by the pname or the count that says how much they hold, and pixels with the
// unpack state that says how much they read. Built twice (web/CMakeLists.txt):
// - calls_formats_mesa, against Mesa, GLU and freeglut, for apitrace to record;
// - calls_formats_layer, against the layer with the page's recorder, built natively: it prints
//   what the recorder wrote down, as JSON (calls.h, startupJson).
// The browser tests' list of calls (calls.test.mjs) holds the two equal, call for call. Only
// the OpenGL calls are compared (apitrace sees no GLU call, only the OpenGL calls it makes);
// glutSolidSphere is left out, as the layer draws its strips with glBegin where freeglut
// draws them from client arrays.
#include <GL/glu.h>
#include <GL/glut.h>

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
    state();
    matrices();
    immediate();
    lighting();
    textures();
    arrays();
    glu();
#ifdef RECORDED
    std::puts(gl11::calls::startupJson().c_str());
#endif
    glutSwapBuffers(); // the end of apitrace's first frame
    return 0;
}

// The drawer of the layer's feature table: draws features of OpenGL 1.1 in a 256 x 256 window,
// one case at a time, the cases that its command line names in turn, and holds each until
// "n" moves it on to the next; Escape ends it.
//
// It is built twice from this one file (tests/CMakeLists.txt): over Mesa's own fixed function
// (layer_features_mesa) and over the web edition's layer (layer_features_gl11, linked with
// gl11_native first, so that every gl*, glu* and glutSolidSphere call here lands in the layer).
// tests/layer_features_test.cpp starts both side by side on one display and compares their
// windows pixel for pixel, case by case. Each window is titled "<case> - Mesa" or
// "<case> - layer" after the case it shows.
//
// Only calls that the layer has may appear here: a call it lacked would reach the driver
// behind the layer's back and draw nothing that the layer can be judged by.
//
//   features [-geometry WxH+X+Y] [--no-depth] CASE...   draw each CASE in turn, the next on "n"
//   features --list   print every case's name, one a line
//
// --no-depth asks for a window with no depth buffer, as a program that leaves GLUT_DEPTH out
// gets one: Mesa's llvmpipe then clips in its guard-band mode.
#include <GL/glut.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#ifndef DRAWER_NAME
#error "DRAWER_NAME names the build: Mesa or layer"
#endif
#ifndef DRAWER_LEFT
#error "DRAWER_LEFT places the window"
#endif

namespace {

constexpr int kSize = 256;
constexpr float kPi = 3.14159265f;

// ---- Helpers ---------------------------------------------------------------------------------

// Sets the viewport to cell `index` of a grid of `columns` x `rows` cells over the window,
// counted row by row from the top left.
void panel(int index, int columns, int rows)
{
    const int width = kSize / columns, height = kSize / rows;
    const int column = index % columns, row = index / columns;
    glViewport(column * width, kSize - (row + 1) * height, width, height);
}

void light(GLenum which, GLenum pname, float a, float b, float c, float d)
{
    const GLfloat v[4] = {a, b, c, d};
    glLightfv(which, pname, v);
}

void material(GLenum face, GLenum pname, float a, float b, float c, float d = 1)
{
    const GLfloat v[4] = {a, b, c, d};
    glMaterialfv(face, pname, v);
}

// Every light off and every lighting setting back at OpenGL's start, so that each panel of a
// case starts from the same place.
void resetLighting()
{
    for (int i = 0; i < 8; ++i) {
        const GLenum l = GL_LIGHT0 + i;
        glDisable(l);
        const float one = i == 0 ? 1.0f : 0.0f;
        light(l, GL_AMBIENT, 0, 0, 0, 1);
        light(l, GL_DIFFUSE, one, one, one, 1);
        light(l, GL_SPECULAR, one, one, one, 1);
        light(l, GL_POSITION, 0, 0, 1, 0);
        light(l, GL_SPOT_DIRECTION, 0, 0, -1, 0);
        glLightf(l, GL_SPOT_EXPONENT, 0);
        glLightf(l, GL_SPOT_CUTOFF, 180);
        glLightf(l, GL_CONSTANT_ATTENUATION, 1);
        glLightf(l, GL_LINEAR_ATTENUATION, 0);
        glLightf(l, GL_QUADRATIC_ATTENUATION, 0);
    }
    glDisable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    material(GL_FRONT_AND_BACK, GL_AMBIENT, 0.2f, 0.2f, 0.2f);
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.8f, 0.8f, 0.8f);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0, 0, 0);
    material(GL_FRONT_AND_BACK, GL_EMISSION, 0, 0, 0);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}

// A colour that changes over the square [-1, 1]^2, for corners of a grid.
void colorAt(float x, float y)
{
    glColor4f(0.5f + 0.5f * x, 0.5f + 0.5f * y, 0.5f - 0.35f * x * y, 1);
}

// The square from (x0, y0) to (x1, y1) at z = 0, facing +z, as n x n quads: fine enough for
// lighting worked out per vertex to show its shape. `colored` gives each corner colorAt of
// its place; `textured` gives it s and t from 0 to 1 over the square.
void grid(float x0, float y0, float x1, float y1, int n, bool colored = false,
          bool textured = false)
{
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (const auto &c : corners) {
                const float u = float(c[0]) / n, v = float(c[1]) / n;
                const float x = x0 + (x1 - x0) * u, y = y0 + (y1 - y0) * v;
                if (colored) colorAt(2 * u - 1, 2 * v - 1);
                if (textured) glTexCoord2f(u, v);
                glVertex3f(x, y, 0);
            }
        }
    glEnd();
}

// The whole viewport as a grid.
void fullGrid(int n, bool colored = false, bool textured = false)
{
    grid(-1, -1, 1, 1, n, colored, textured);
}

// A quad from (x0, y0) to (x1, y1) with texture coordinates from (s0, t0) to (s1, t1).
void texturedQuad(float x0, float y0, float x1, float y1, float s0 = 0, float t0 = 0, float s1 = 1,
                  float t1 = 1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, t0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y1);
    glEnd();
}

// Six distinct colours, for the corners of primitives.
const float kPalette[8][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},       {1, 1, 0},
                              {0, 1, 1}, {1, 0, 1}, {1, 0.5f, 0.2f}, {0.4f, 0.2f, 1}};

void paletteColor(int i)
{
    glColor3fv(kPalette[i % 8]);
}

// A backdrop of stripes of four colours and alphas, so that blending shows what it mixes.
void stripes()
{
    const float colors[4][4] = {
        {0.9f, 0.9f, 0.9f, 1}, {0.1f, 0.3f, 0.8f, 0.25f}, {0.8f, 0.2f, 0.1f, 0.6f}, {0, 0, 0, 0}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 8; ++i) {
        glColor4fv(colors[i % 4]);
        const float x0 = -1 + i * 0.25f, x1 = x0 + 0.25f;
        glVertex2f(x0, -1);
        glVertex2f(x1, -1);
        glVertex2f(x1, 1);
        glVertex2f(x0, 1);
    }
    glEnd();
}

// ---- Lighting ----------------------------------------------------------------------------------

// A ball, its far side hidden by the depth test.
void sphere()
{
    glEnable(GL_DEPTH_TEST);
    glutSolidSphere(0.8, 24, 16);
    glDisable(GL_DEPTH_TEST);
}

// With no light on, only the global ambient and the emission light anything.
void globalAmbient()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    const GLfloat ambient[4] = {0.3f, 0.5f, 0.7f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    panel(0, 2, 1);
    material(GL_FRONT_AND_BACK, GL_AMBIENT, 0.9f, 0.6f, 0.3f);
    sphere();
    panel(1, 2, 1);
    // Integer colours span their whole range.
    const GLint half[4] = {0x3fffffff, 0x7fffffff, 0x1fffffff, 0x7fffffff};
    glLightModeliv(GL_LIGHT_MODEL_AMBIENT, half);
    sphere();
    glDisable(GL_LIGHTING);
}

// Light 0 starts white in its diffuse and specular parts, the others black; enabled as they
// start, light 0 shines from the viewer's side and light 1 adds nothing. The one case that
// leaves the lights as OpenGL starts them: every other case sets them all (resetLighting).
void lightDefaults()
{
    glEnable(GL_LIGHTING);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.6f, 0.6f, 0.6f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20);
    panel(0, 2, 1);
    glEnable(GL_LIGHT0);
    sphere();
    panel(1, 2, 1);
    glDisable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    sphere();
    glDisable(GL_LIGHT1);
    glDisable(GL_LIGHTING);
}

// A light's ambient part lights every side alike; a spot's cone and attenuation scale it too.
void lightAmbient()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_AMBIENT, 0.6f, 0.3f, 0.1f, 1);
    light(GL_LIGHT0, GL_DIFFUSE, 0, 0, 0, 1);
    light(GL_LIGHT0, GL_SPECULAR, 0, 0, 0, 1);
    material(GL_FRONT_AND_BACK, GL_AMBIENT, 0.9f, 0.8f, 1);
    panel(0, 2, 1);
    sphere();
    panel(1, 2, 1);
    light(GL_LIGHT0, GL_POSITION, 0, 0, 1, 1);
    light(GL_LIGHT0, GL_SPOT_DIRECTION, 0, 0, -1, 0);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 40);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.3f);
    fullGrid(24);
    glDisable(GL_LIGHTING);
}

// Diffuse light falls off with the cosine to the light, from two directional lights.
void lightDiffuse()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT3);
    light(GL_LIGHT0, GL_DIFFUSE, 0.9f, 0.7f, 0.2f, 1);
    light(GL_LIGHT0, GL_SPECULAR, 0, 0, 0, 1);
    light(GL_LIGHT0, GL_POSITION, 1, 1, 1, 0);
    light(GL_LIGHT3, GL_DIFFUSE, 0.1f, 0.3f, 0.9f, 1);
    light(GL_LIGHT3, GL_POSITION, -1, -0.2f, 0.5f, 0);
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.9f, 0.9f, 0.7f);
    sphere();
    glDisable(GL_LIGHTING);
}

// The specular highlight, coloured by the light's and the material's specular parts.
void lightSpecular()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_DIFFUSE, 0.3f, 0.3f, 0.4f, 1);
    light(GL_LIGHT0, GL_SPECULAR, 1, 0.8f, 0.6f, 1);
    light(GL_LIGHT0, GL_POSITION, -0.5f, 0.6f, 1, 0);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.9f, 0.9f, 0.5f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30);
    panel(0, 2, 1);
    sphere();
    panel(1, 2, 1);
    light(GL_LIGHT0, GL_POSITION, 0.2f, 0.3f, 0.8f, 1);
    fullGrid(24);
    glDisable(GL_LIGHTING);
}

// A positional light placed under a turned and moved model-view: it stays where that matrix
// put it when the model-view changes afterwards.
void lightPositionalPlaced()
{
    resetLighting();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -5, 5);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT2);
    light(GL_LIGHT2, GL_DIFFUSE, 1, 0.9f, 0.6f, 1);
    light(GL_LIGHT2, GL_SPECULAR, 0.5f, 0.5f, 0.5f, 1);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 1, 1, 1);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 12);
    glPushMatrix();
    glTranslatef(0.3f, -0.2f, 0.1f);
    glRotatef(40, 1, 1, 0);
    light(GL_LIGHT2, GL_POSITION, 0.5f, 0.5f, 0.6f, 1);
    glPopMatrix();
    glPushMatrix();
    glRotatef(-20, 0, 1, 0);
    fullGrid(24);
    glPopMatrix();
    glDisable(GL_LIGHTING);
}

// A directional light placed under a turned model-view: its direction turns with it.
void lightDirectionalPlaced()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    light(GL_LIGHT1, GL_DIFFUSE, 0.8f, 0.8f, 1, 1);
    light(GL_LIGHT1, GL_SPECULAR, 1, 1, 1, 1);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.8f, 0.8f, 0.8f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 25);
    glPushMatrix();
    glRotatef(60, 0, 1, 0);
    glRotatef(-30, 1, 0, 0);
    glTranslatef(3, 4, 5); // moves nothing that has no position
    light(GL_LIGHT1, GL_POSITION, 0, 0, 1, 0);
    glPopMatrix();
    sphere();
    glDisable(GL_LIGHTING);
}

// Spot lights: the cone's cut-off and the exponent's fall-off, with the direction placed by
// the model-view current when it is given.
void spotLights()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_DIFFUSE, 1, 1, 0.8f, 1);
    light(GL_LIGHT0, GL_SPECULAR, 0, 0, 0, 1);
    const struct {
        float cutoff, exponent, turn;
    } spots[4] = {{30, 0, 0}, {30, 10, 0}, {60, 40, 0}, {25, 2, 20}};
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        light(GL_LIGHT0, GL_POSITION, 0, 0, 1.5f, 1);
        glPushMatrix();
        glRotatef(spots[i].turn, 0, 0, 1);
        light(GL_LIGHT0, GL_SPOT_DIRECTION, 0.3f, 0.15f, -1, 0);
        glPopMatrix();
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, spots[i].cutoff);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, spots[i].exponent);
        fullGrid(32);
    }
    glDisable(GL_LIGHTING);
}

// Constant, linear and quadratic attenuation of a positional light, then all three.
void attenuation()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_AMBIENT, 0.2f, 0.1f, 0, 1);
    light(GL_LIGHT0, GL_SPECULAR, 0, 0, 0, 1);
    const float k[4][3] = {{2.5f, 0, 0}, {0, 1.2f, 0}, {0, 0, 0.8f}, {0.3f, 0.4f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        light(GL_LIGHT0, GL_POSITION, 0.2f, -0.3f, 0.7f, 1);
        glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, k[i][0]);
        glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, k[i][1]);
        glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, k[i][2]);
        fullGrid(24);
    }
    glDisable(GL_LIGHTING);
}

// The specular highlight on a plane seen in perspective, with the viewer at infinity and
// then at the eye.
void localViewer()
{
    resetLighting();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_DIFFUSE, 0.2f, 0.2f, 0.2f, 1);
    // Mirrored by the plane into about the direction of the eye, as seen from afar.
    light(GL_LIGHT0, GL_POSITION, 0.3f, 1, 0.1f, 0);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.6f, 0.6f, 0.5f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30);
    for (int i = 0; i < 2; ++i) {
        panel(i, 2, 1);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, i);
        glPushMatrix();
        glTranslatef(0, 0, -2);
        glRotatef(-50, 1, 0, 0);
        fullGrid(24);
        glPopMatrix();
    }
    glDisable(GL_LIGHTING);
}

// Two-sided lighting: faces turned away are lit with their normals turned round and the back
// material; without it, with the front material and the normals as given.
void twoSided()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.3f, 0.5f, 1, 0);
    material(GL_FRONT, GL_DIFFUSE, 0.9f, 0.2f, 0.1f);
    material(GL_FRONT, GL_SPECULAR, 0.5f, 0.5f, 0.5f);
    material(GL_BACK, GL_AMBIENT, 0.1f, 0.3f, 0.1f);
    material(GL_BACK, GL_DIFFUSE, 0.1f, 0.4f, 0.9f);
    material(GL_BACK, GL_EMISSION, 0.1f, 0, 0.1f);
    glMaterialf(GL_FRONT, GL_SHININESS, 10);
    GLUquadric *quadric = gluNewQuadric();
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, i % 2 == 0);
        glPushMatrix();
        if (i < 2) {
            // A front face and a back face, both with normals towards the viewer's side of
            // their own face.
            glBegin(GL_TRIANGLES);
            glNormal3f(0, 0, 1);
            glVertex2f(-0.9f, -0.8f);
            glVertex2f(-0.1f, -0.8f);
            glVertex2f(-0.5f, 0.8f);
            glNormal3f(0.2f, 0, -1);
            glVertex2f(0.1f, -0.8f);
            glVertex2f(0.5f, 0.8f);
            glVertex2f(0.9f, -0.8f);
            glEnd();
        } else {
            // An open tube seen from above its rim: the inside shows its back faces.
            glEnable(GL_DEPTH_TEST);
            glRotatef(-60, 1, 0, 0);
            glTranslatef(0, 0, -0.6f);
            gluCylinder(quadric, 0.6, 0.6, 1.2, 20, 3);
            glDisable(GL_DEPTH_TEST);
        }
        glPopMatrix();
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_LIGHTING);
}

// Colour material in each mode, and on the front faces alone: the tracked colours follow
// glColor, corner by corner.
//
// Not GL_BACK alone: there Mesa 22's own fixed function lights the back faces with colours
// that are not the vertices' (it does so with GL_AMBIENT_AND_DIFFUSE too), while the layer
// tracks them as OpenGL has it.
void colorMaterialModes()
{
    const GLenum modes[5] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION,
                             GL_AMBIENT_AND_DIFFUSE};
    for (int i = 0; i < 6; ++i) {
        resetLighting();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        light(GL_LIGHT0, GL_POSITION, 0.2f, 0.3f, 1, 1);
        light(GL_LIGHT0, GL_AMBIENT, 0.3f, 0.3f, 0.3f, 1);
        light(GL_LIGHT0, GL_DIFFUSE, 0.6f, 0.6f, 0.6f, 1);
        material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.3f, 0.3f, 0.3f);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 8);
        panel(i, 3, 2);
        if (i < 5) {
            glColorMaterial(GL_FRONT_AND_BACK, modes[i]);
            glEnable(GL_COLOR_MATERIAL);
            fullGrid(12, true);
        } else {
            // Only the front faces track the colour; the back faces keep their material.
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
            glColorMaterial(GL_FRONT, GL_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
            grid(-1, -1, 0, 1, 6, true);
            glPushMatrix();
            glRotatef(180, 0, 1, 0); // faces away, its normal too
            glTranslatef(-1, 0, 0);
            grid(0, -1, 1, 1, 6, true);
            glPopMatrix();
        }
        glDisable(GL_COLOR_MATERIAL);
    }
    glDisable(GL_LIGHTING);
}

// What colour material leaves behind: the material keeps the last tracked colour after it is
// disabled, and glMaterial does not change a colour that is being tracked.
//
// Enabling colour material also copies the current colour into the material at once; the
// layer does, but Mesa 22 draws with the material as it was until the next glColor, so no
// panel here leans on that copy.
void colorMaterialState()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    panel(0, 2, 1);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.9f, 0.3f, 0.1f);
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0, 1, 0); // tracked: no effect
    glDisable(GL_COLOR_MATERIAL);
    glColor3f(0, 0, 1); // no longer tracked
    sphere();
    panel(1, 2, 1);
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.1f, 0.2f, 0.4f);
    glColor3f(0.3f, 0.1f, 0.1f);
    glDisable(GL_COLOR_MATERIAL);
    material(GL_FRONT, GL_DIFFUSE, 0.2f, 0.8f, 0.3f); // no longer tracked: takes effect
    sphere();
    glDisable(GL_LIGHTING);
}

// Emission adds to every side; the lit alpha is the diffuse material's, shown by blending.
void emissionAndAlpha()
{
    resetLighting();
    stripes();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_DIFFUSE, 0.5f, 0.5f, 0.5f, 1);
    material(GL_FRONT_AND_BACK, GL_EMISSION, 0.3f, 0.1f, 0.4f);
    panel(0, 2, 1);
    sphere();
    panel(1, 2, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.8f, 0.8f, 0.2f, 0.4f);
    sphere();
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
}

// Shininess 0, 5, 50 and 128.
void shininess()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_DIFFUSE, 0.4f, 0.2f, 0.2f, 1);
    light(GL_LIGHT0, GL_POSITION, -0.3f, 0.4f, 1, 0);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 1, 1, 1);
    const float exponents[4] = {0, 5, 50, 128};
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, exponents[i]);
        sphere();
    }
    glDisable(GL_LIGHTING);
}

// A scaled model-view scales the normals too: brighter or darker without GL_NORMALIZE, right
// with it; and an uneven scale bends them.
void normalizeScaled()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.5f, 0.5f, 1, 0);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.5f, 0.5f, 0.5f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20);
    const float scales[4][3] = {
        {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.2f, 0.5f, 2}, {1.2f, 0.5f, 2}};
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        if (i % 2)
            glEnable(GL_NORMALIZE);
        else
            glDisable(GL_NORMALIZE);
        glPushMatrix();
        glScalef(scales[i][0], scales[i][1], scales[i][2]);
        glEnable(GL_DEPTH_TEST);
        glutSolidSphere(i < 2 ? 1.5 : 0.75, 24, 16);
        glDisable(GL_DEPTH_TEST);
        glPopMatrix();
    }
    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHTING);
}

// All eight lights at once, each of its own colour and kind.
void eightLights()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    for (int i = 0; i < 8; ++i) {
        const GLenum l = GL_LIGHT0 + i;
        glEnable(l);
        const float angle = i * 2 * kPi / 8;
        const float *c = kPalette[i];
        light(l, GL_DIFFUSE, 0.5f * c[0], 0.5f * c[1], 0.5f * c[2], 1);
        light(l, GL_SPECULAR, 0.3f * c[0], 0.3f * c[1], 0.3f * c[2], 1);
        light(l, GL_POSITION, std::cos(angle), std::sin(angle), 0.8f, float(i % 2));
    }
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 1, 1, 1);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 16);
    sphere();
    glDisable(GL_LIGHTING);
}

// ---- Shading and primitives --------------------------------------------------------------------

// Each kind of polygon primitive in a panel, every corner of its own colour: smooth shading
// blends them, flat shading takes each primitive's provoking corner.
void primitives(GLenum shading)
{
    glShadeModel(shading);
    const GLenum modes[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN,
                             GL_QUADS,     GL_QUAD_STRIP,     GL_POLYGON};
    // Corners for each, in the order the primitive takes them.
    const std::vector<std::vector<float>> corners = {
        {-0.9f, -0.8f, 0, -0.8f, -0.5f, 0.1f, 0.1f, -0.3f, 0.9f, -0.1f, 0.3f, 0.9f},
        {-0.9f, -0.6f, -0.7f, 0.6f, -0.3f, -0.7f, 0, 0.8f, 0.4f, -0.5f, 0.8f, 0.5f},
        {0, -0.9f, 0.9f, -0.3f, 0.7f, 0.5f, 0.1f, 0.9f, -0.6f, 0.6f, -0.9f, -0.2f},
        {-0.9f, -0.9f, -0.1f, -0.8f, 0, 0.1f, -0.8f, -0.1f, 0.1f, 0.1f, 0.9f, 0, 0.8f, 0.9f, 0.2f,
         0.8f},
        {-0.9f, -0.7f, -0.8f, 0.7f, -0.3f, -0.8f, -0.2f, 0.6f, 0.3f, -0.6f, 0.3f, 0.9f, 0.9f, -0.8f,
         0.8f, 0.7f},
        {0, -0.9f, 0.8f, -0.5f, 0.9f, 0.3f, 0.3f, 0.9f, -0.5f, 0.7f, -0.9f, 0.1f, -0.6f, -0.6f}};
    for (int i = 0; i < 6; ++i) {
        panel(i, 3, 2);
        glBegin(modes[i]);
        for (std::size_t k = 0; k + 1 < corners[i].size(); k += 2) {
            paletteColor(int(k / 2));
            glVertex2f(corners[i][k], corners[i][k + 1]);
        }
        glEnd();
    }
    glShadeModel(GL_SMOOTH);
}

void smoothPrimitives()
{
    primitives(GL_SMOOTH);
}

void flatPrimitives()
{
    primitives(GL_FLAT);
}

// Flat shading of lit polygons: the provoking corner's lit colour.
void flatLit()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.4f, 0.6f, 1, 0);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.6f, 0.6f, 0.6f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10);
    glShadeModel(GL_FLAT);
    sphere();
    glShadeModel(GL_SMOOTH);
    glDisable(GL_LIGHTING);
}

// The diagonal that splits a quad, which OpenGL leaves open, shows in smooth shading: a grid
// of quads inside the view volume, the same grid with one quad beyond it (which sends every
// quad of its glBegin through Mesa's clipping, and there the other diagonal), and one glBegin
// of more quads than Mesa takes in at once, the later ones reaching beyond the view volume.
void quadDiagonal()
{
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        if (i == 3) {
            // 35 rows of 35 quads: the first 4096 corners lie inside, the top rows reach out.
            glBegin(GL_QUADS);
            for (int j = 0; j < 35; ++j)
                for (int k = 0; k < 35; ++k) {
                    const int corners[4][2] = {{k, j}, {k + 1, j}, {k + 1, j + 1}, {k, j + 1}};
                    for (const auto &c : corners) {
                        paletteColor(c[0] * 3 + c[1] * 5);
                        glVertex2f(-1 + c[0] * 2.0f / 35, -1 + c[1] * 2.1f / 35);
                    }
                }
            glEnd();
            continue;
        }
        glBegin(GL_QUADS);
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) {
                const int corners[4][2] = {{k, j}, {k + 1, j}, {k + 1, j + 1}, {k, j + 1}};
                for (const auto &c : corners) {
                    paletteColor(c[0] + 2 * c[1]);
                    glVertex2f(-0.9f + c[0] * 0.45f, -0.9f + c[1] * 0.45f);
                }
            }
        if (i == 1) {
            paletteColor(0);
            glVertex2f(0.5f, 0.5f);
            glVertex2f(1.2f, 0.5f);
            glVertex2f(1.2f, 0.9f);
            glVertex2f(0.5f, 0.9f);
        }
        glEnd();
        if (i == 2) {
            // The same as the first, flat shaded: each quad in its fourth corner's colour.
            glShadeModel(GL_FLAT);
            glBegin(GL_QUADS);
            paletteColor(1);
            glVertex2f(-0.3f, -0.3f);
            paletteColor(2);
            glVertex2f(0.3f, -0.3f);
            paletteColor(3);
            glVertex2f(0.3f, 0.3f);
            paletteColor(4);
            glVertex2f(-0.3f, 0.3f);
            glEnd();
            glShadeModel(GL_SMOOTH);
        }
    }
}

// ---- Faces: polygon modes, culling, front face, edge flags -------------------------------------

// Two triangles, a quad and a pentagon, some facing the viewer (counter-clockwise) and some
// facing away, every corner of its own colour.
void facedShapes()
{
    glBegin(GL_TRIANGLES);
    paletteColor(0);
    glVertex2f(-0.9f, 0.1f);
    paletteColor(1);
    glVertex2f(-0.2f, 0.15f);
    paletteColor(2);
    glVertex2f(-0.55f, 0.9f); // counter-clockwise
    paletteColor(3);
    glVertex2f(0.1f, 0.1f);
    paletteColor(4);
    glVertex2f(0.45f, 0.85f);
    paletteColor(5);
    glVertex2f(0.9f, 0.2f); // clockwise
    glEnd();
    glBegin(GL_QUADS);
    paletteColor(6);
    glVertex2f(-0.9f, -0.9f);
    paletteColor(7);
    glVertex2f(-0.3f, -0.85f);
    paletteColor(0);
    glVertex2f(-0.25f, -0.15f);
    paletteColor(1);
    glVertex2f(-0.85f, -0.2f); // counter-clockwise
    glEnd();
    glBegin(GL_POLYGON);
    for (int i = 0; i < 5; ++i) {
        paletteColor(i + 2);
        const float angle = -i * 2 * kPi / 5; // clockwise
        glVertex2f(0.5f + 0.38f * std::cos(angle), -0.5f + 0.38f * std::sin(angle));
    }
    glEnd();
}

// Polygon modes for front and back faces apart, and with the front face turned clockwise.
void polygonModes(GLenum front, GLenum back)
{
    glPointSize(3);
    for (int i = 0; i < 2; ++i) {
        panel(i, 2, 1);
        glFrontFace(i == 0 ? GL_CCW : GL_CW);
        glPolygonMode(GL_FRONT, front);
        glPolygonMode(GL_BACK, back);
        facedShapes();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFrontFace(GL_CCW);
    glPointSize(1);
}

void polygonModePoint()
{
    polygonModes(GL_POINT, GL_FILL);
}

void polygonModeLine()
{
    polygonModes(GL_LINE, GL_FILL);
}

void polygonModeBackLine()
{
    polygonModes(GL_POINT, GL_LINE);
}

// Culling the back faces, the front faces and both, and the back faces again with the front
// face turned clockwise.
void cullFaces()
{
    glEnable(GL_CULL_FACE);
    const GLenum culled[4] = {GL_BACK, GL_FRONT, GL_FRONT_AND_BACK, GL_BACK};
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        glCullFace(culled[i]);
        glFrontFace(i == 3 ? GL_CW : GL_CCW);
        facedShapes();
    }
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
}

// Edge flags: an edge whose starting corner has its flag off is not drawn in line mode, and
// that corner is not drawn in point mode.
//
// Only for separate triangles, quads and polygons, where OpenGL takes the flags: Mesa 22
// takes them for strips and fans too, where OpenGL (and the layer) draws every edge.
void edgeFlags(GLenum mode)
{
    glPolygonMode(GL_FRONT_AND_BACK, mode);
    glPointSize(4);
    panel(0, 2, 2);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 6; ++i) {
        glEdgeFlag(i % 2 == 0);
        paletteColor(i);
        const float angle = i * 2 * kPi / 6 + 0.2f;
        glVertex2f(0.8f * std::cos(angle), 0.8f * std::sin(angle));
    }
    glEnd();
    panel(1, 2, 2);
    glBegin(GL_TRIANGLES);
    glEdgeFlag(GL_TRUE);
    glColor3f(1, 1, 0);
    glVertex2f(-0.8f, -0.8f);
    glEdgeFlag(GL_FALSE);
    glVertex2f(0.7f, -0.6f);
    glEdgeFlag(GL_TRUE);
    glVertex2f(-0.2f, 0.8f);
    glEnd();
    panel(2, 2, 2);
    glBegin(GL_QUADS);
    glColor3f(0, 1, 1);
    glEdgeFlag(GL_FALSE);
    glVertex2f(-0.8f, -0.7f);
    glEdgeFlag(GL_TRUE);
    glVertex2f(0.7f, -0.8f);
    glVertex2f(0.8f, 0.6f);
    glEdgeFlag(GL_FALSE);
    glVertex2f(-0.6f, 0.8f);
    glEnd();
    panel(3, 2, 2);
    glBegin(GL_POLYGON);
    glColor3f(1, 0.5f, 1);
    glEdgeFlag(GL_FALSE);
    glVertex2f(0, -0.8f);
    glVertex2f(0.8f, -0.3f);
    glEdgeFlag(GL_TRUE);
    glVertex2f(0.5f, 0.7f);
    glEdgeFlag(GL_FALSE);
    glVertex2f(-0.6f, 0.6f);
    glVertex2f(-0.7f, -0.4f);
    glEnd();
    glEdgeFlag(GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1);
}

void edgeFlagsLine()
{
    edgeFlags(GL_LINE);
}

void edgeFlagsPoint()
{
    edgeFlags(GL_POINT);
}

// ---- Lines -------------------------------------------------------------------------------------

// In window coordinates: one unit a pixel, (0, 0) the window's lower-left corner.
void windowCoordinates()
{
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// One-pixel lines at every angle round a circle, in steps of 5 degrees, from a centre off the
// pixel grid, smooth shaded from white at the centre.
void linesThin()
{
    windowCoordinates();
    glBegin(GL_LINES);
    for (int i = 0; i < 72; ++i) {
        const float angle = i * kPi / 36;
        const float inner = 8 + (i % 3) * 5, outer = 60 + (i % 4) * 15;
        glColor3f(1, 1, 1);
        glVertex2f(128.3f + inner * std::cos(angle), 127.6f + inner * std::sin(angle));
        paletteColor(i);
        glVertex2f(128.3f + outer * std::cos(angle), 127.6f + outer * std::sin(angle));
    }
    glEnd();
}

// Lines of widths 1 to 15 at many angles: spokes of a wheel, each of its own width.
void linesWide()
{
    windowCoordinates();
    for (int i = 0; i < 15; ++i) {
        glLineWidth(float(i + 1));
        const float angle = i * 2 * kPi / 15 + 0.1f;
        glBegin(GL_LINES);
        paletteColor(i);
        glVertex2f(128 + 20 * std::cos(angle), 128 + 20 * std::sin(angle));
        paletteColor(i + 3);
        glVertex2f(128 + 118 * std::cos(angle), 128 + 118 * std::sin(angle));
        glEnd();
    }
    glLineWidth(1);
}

// Widths 1 to 15 with their ends at fractions of a pixel, across, up and slanted.
void linesFractional()
{
    windowCoordinates();
    for (int i = 0; i < 15; ++i) {
        const float width = float(i + 1), f = 0.125f * (i % 8);
        glLineWidth(width);
        glBegin(GL_LINES);
        paletteColor(i);
        glVertex2f(6 + f, 6 + 16 * i + f);
        glVertex2f(90.5f - f, 8 + 16 * i + 2 * f);
        paletteColor(i + 1);
        glVertex2f(100 + 9 * i + f, 4.25f + f);
        glVertex2f(104 + 9 * i - f, 120.75f - f);
        paletteColor(i + 2);
        glVertex2f(100.4f + 10 * i, 135 + f);
        glVertex2f(130 + 8 * i + f, 250.6f - 3 * f);
        glEnd();
    }
    glLineWidth(1);
}

// Wide and thin lines that cross the window's edges, cut off there.
void linesClipped()
{
    glViewport(0, 0, kSize, kSize);
    const float widths[6] = {1, 2, 5, 8, 11, 15};
    for (int i = 0; i < 6; ++i) {
        glLineWidth(widths[i]);
        glBegin(GL_LINES);
        paletteColor(i);
        glVertex2f(-1.3f + 0.1f * i, -0.8f + 0.27f * i);
        glVertex2f(0.4f, 1.4f - 0.05f * i);
        paletteColor(i + 2);
        glVertex2f(1.5f, -0.9f + 0.3f * i);
        glVertex2f(-0.2f + 0.15f * i, -1.2f);
        glEnd();
    }
    glLineWidth(1);
}

// Line strips, loops and separate lines, smooth shaded and flat (a flat line takes the colour
// of its second end).
void lineShading()
{
    windowCoordinates();
    for (int flat = 0; flat < 2; ++flat) {
        glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
        const float y = flat ? 20 : 140;
        glLineWidth(flat ? 3.0f : 1.0f);
        glBegin(GL_LINES);
        for (int i = 0; i < 4; ++i) {
            paletteColor(i);
            glVertex2f(10.5f + 20 * i, y);
            paletteColor(i + 4);
            glVertex2f(20.5f + 20 * i, y + 90);
        }
        glEnd();
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < 6; ++i) {
            paletteColor(i);
            glVertex2f(100.5f + 14 * i, y + (i % 2 ? 90 : 5));
        }
        glEnd();
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 5; ++i) {
            paletteColor(i + 2);
            const float angle = i * 2 * kPi / 5;
            glVertex2f(215 + 30 * std::cos(angle), y + 45 + 40 * std::sin(angle));
        }
        glEnd();
    }
    glShadeModel(GL_SMOOTH);
    glLineWidth(1);
}

// ---- Points ------------------------------------------------------------------------------------

// Sizes 1 to 20, including sizes between whole pixels, at fractions of a pixel.
void pointSizes()
{
    windowCoordinates();
    const float fractions[4] = {0, 0.25f, 0.5f, 0.75f};
    for (int size = 1; size <= 20; ++size)
        for (int k = 0; k < 4; ++k) {
            glPointSize(float(size) + (k == 3 ? 0.5f : 0.0f));
            glBegin(GL_POINTS);
            paletteColor(size + k);
            const float x = 12 + ((size - 1) % 5) * 48 + k * 11 + fractions[k];
            const float y = 14 + ((size - 1) / 5) * 60 + k * 12 + fractions[(k + size) % 4];
            glVertex2f(x, y);
            glEnd();
        }
    glPointSize(1);
}

// Points near the edge of a viewport smaller than the window: a point whose centre lies
// inside is drawn whole, even beyond the viewport; one whose centre lies outside is not.
void pointsViewportEdge()
{
    glViewport(64, 48, 128, 160);
    for (int i = 0; i < 10; ++i) {
        glPointSize(float(2 * i + 1));
        const float in = 0.995f - 0.011f * i, out = 1.004f + 0.01f * i;
        const float along = -0.9f + 0.19f * i;
        glBegin(GL_POINTS);
        paletteColor(i);
        glVertex2f(in, along);
        glVertex2f(-in, -along);
        glVertex2f(along, in);
        glVertex2f(-along, -out);
        paletteColor(i + 3);
        glVertex2f(out, -along);
        glVertex2f(along, -in);
        glEnd();
    }
    glPointSize(1);
}

// ---- Textures ----------------------------------------------------------------------------------

// One texel of the test pattern, as four values in [0, 1]: colours that change along both
// axes and an alpha that does too, so that every component's place in the texel shows.
void patternTexel(int i, int j, int width, int height, float out[4])
{
    const float u = (i + 0.5f) / width, v = (j + 0.5f) / height;
    out[0] = u;
    out[1] = v;
    out[2] = ((i + j) % 2) ? 0.9f : 0.2f;
    out[3] = 0.25f + 0.75f * ((i * 3 + j) % 4) / 3;
}

// Packs the pattern as `format` and `type` take it, rows `rowBytes` apart, into `data` from
// `offset` bytes on.
void packPattern(int width, int height, GLenum format, GLenum type, std::size_t rowBytes,
                 std::size_t offset, std::vector<unsigned char> &data)
{
    int components = 0;
    switch (format) {
    case GL_RGB:
    case GL_BGR: components = 3; break;
    case GL_RGBA:
    case GL_BGRA: components = 4; break;
    case GL_LUMINANCE_ALPHA: components = 2; break;
    default: components = 1;
    }
    const std::size_t size = type == GL_FLOAT ? 4 : 1;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            float t[4];
            patternTexel(i, j, width, height, t);
            float c[4] = {0, 0, 0, 0};
            switch (format) {
            case GL_RGB:
            case GL_RGBA: c[0] = t[0], c[1] = t[1], c[2] = t[2], c[3] = t[3]; break;
            case GL_BGR:
            case GL_BGRA: c[0] = t[2], c[1] = t[1], c[2] = t[0], c[3] = t[3]; break;
            case GL_LUMINANCE_ALPHA: c[0] = 0.3f * t[0] + 0.6f * t[1], c[1] = t[3]; break;
            case GL_ALPHA: c[0] = t[3]; break;
            default: c[0] = 0.3f * t[0] + 0.6f * t[1] + 0.1f * t[2]; break; // luminance
            }
            unsigned char *p = &data[offset + j * rowBytes + i * components * size];
            for (int k = 0; k < components; ++k) {
                if (type == GL_FLOAT) {
                    // Some values beyond [0, 1], which the upload clamps.
                    const float value = c[k] * 1.2f - 0.1f;
                    std::memcpy(p + 4 * k, &value, 4);
                } else {
                    p[k] = static_cast<unsigned char>(std::lround(c[k] * 255));
                }
            }
        }
}

// Makes and binds a texture of the pattern, width x height, uploaded as `format` and `type`
// into `internal`, filtered nearest unless said otherwise.
GLuint patternTexture(GLint internal, GLenum format, GLenum type, int width, int height,
                      GLenum filter = GL_NEAREST)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    const int components = format == GL_RGB || format == GL_BGR     ? 3
                           : format == GL_RGBA || format == GL_BGRA ? 4
                           : format == GL_LUMINANCE_ALPHA           ? 2
                                                                    : 1;
    const std::size_t size = type == GL_FLOAT ? 4 : 1;
    const std::size_t rowBytes = (width * components * size + 3) / 4 * 4;
    std::vector<unsigned char> data(rowBytes * height);
    packPattern(width, height, format, type, rowBytes, 0, data);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, type, data.data());
    return name;
}

// The textures of the case drawn now, made once: a case draws its frame again on every expose.
std::vector<GLuint> &made()
{
    static std::vector<GLuint> textures;
    return textures;
}

// Sixteen uploads, one in each cell of a 4 x 4 grid: the formats glTexImage2D takes, into
// the internal formats OpenGL 1.1 has, as unsigned bytes or floats. Each is modulated by a
// tinted, partly transparent colour and blended over stripes, so that what each keeps of
// colour and alpha shows.
void textureFormats(GLenum type)
{
    static const struct {
        GLint internal;
        GLenum format;
    } uploads[16] = {
        {GL_RGB, GL_RGB},
        {GL_RGBA, GL_RGBA},
        {GL_RGB, GL_BGR},
        {GL_RGBA, GL_BGRA},
        {GL_LUMINANCE, GL_LUMINANCE},
        {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA},
        {GL_ALPHA, GL_ALPHA},
        {GL_INTENSITY, GL_LUMINANCE},
        {1, GL_RGBA},
        {2, GL_RGBA},
        {3, GL_RGBA},
        {4, GL_RGB},
        {GL_RGBA, GL_LUMINANCE_ALPHA},
        {GL_ALPHA, GL_RGBA},
        {GL_INTENSITY8, GL_RGBA},
        {GL_RGBA8, GL_BGRA},
    };
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (made().empty())
        for (const auto &u : uploads)
            made().push_back(patternTexture(u.internal, u.format, type, 8, 8));
    stripes();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 0.85f, 0.7f, 0.9f);
    for (int i = 0; i < 16; ++i) {
        glBindTexture(GL_TEXTURE_2D, made()[i]);
        const float x = -1 + (i % 4) * 0.5f, y = 1 - (i / 4 + 1) * 0.5f;
        texturedQuad(x + 0.03f, y + 0.03f, x + 0.47f, y + 0.47f);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void textureFormatsByte()
{
    textureFormats(GL_UNSIGNED_BYTE);
}

void textureFormatsFloat()
{
    textureFormats(GL_FLOAT);
}

// The pixel store: rows aligned to 1 and to 4 bytes with odd widths, a row length of its own,
// and rows and pixels skipped.
void textureUnpack()
{
    static const struct {
        int alignment, rowLength, skipRows, skipPixels, width, height;
        GLenum format;
    } layouts[6] = {
        {1, 0, 0, 0, 5, 3, GL_RGB},
        {4, 0, 0, 0, 5, 3, GL_RGB},
        {1, 0, 0, 0, 7, 5, GL_LUMINANCE},
        {4, 9, 2, 3, 5, 4, GL_RGB},
        {2, 11, 1, 2, 3, 5, GL_LUMINANCE_ALPHA},
        {8, 13, 3, 1, 7, 3, GL_BGRA},
    };
    if (made().empty())
        for (const auto &l : layouts) {
            const int components = l.format == GL_RGB               ? 3
                                   : l.format == GL_BGRA            ? 4
                                   : l.format == GL_LUMINANCE_ALPHA ? 2
                                                                    : 1;
            const int rowPixels = l.rowLength ? l.rowLength : l.width;
            const std::size_t rowBytes =
                (std::size_t(rowPixels) * components + l.alignment - 1) / l.alignment * l.alignment;
            // The whole memory the upload reads from, its pattern starting where the skips
            // lead; what it skips holds bytes that would show if read.
            std::vector<unsigned char> data(rowBytes * (l.height + l.skipRows) + 64, 0xa5);
            packPattern(l.width, l.height, l.format, GL_UNSIGNED_BYTE, rowBytes,
                        l.skipRows * rowBytes + std::size_t(l.skipPixels) * components, data);
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glPixelStorei(GL_UNPACK_ALIGNMENT, l.alignment);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, l.rowLength);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, l.skipRows);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, l.skipPixels);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, l.width, l.height, 0, l.format,
                         GL_UNSIGNED_BYTE, data.data());
            made().push_back(name);
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    for (int i = 0; i < 6; ++i) {
        panel(i, 3, 2);
        glBindTexture(GL_TEXTURE_2D, made()[i]);
        texturedQuad(-0.9f, -0.9f, 0.9f, 0.9f);
    }
    glDisable(GL_TEXTURE_2D);
}

// A textured floor in perspective, running from near the eye into the distance: its texels
// shrink along it, which calls on every level and filter.
void recedingFloor()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-0.2, 0.2, -0.2, 0.2, 0.3, 30);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(0, -0.5f, -1);
    glRotatef(-80, 1, 0, 0);
    texturedQuad(-2, 0, 2, 12, 0, 0, 2, 12);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Nearest and linear filters, magnifying a small texture and minifying a large one: on flat
// quads, and on a plane in perspective where both happen in one picture.
void textureFilters()
{
    if (made().empty()) {
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 64, 64));
    }
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    const struct {
        int texture;
        GLenum min, mag;
        bool perspective;
    } panels[6] = {{0, GL_NEAREST, GL_NEAREST, false}, {0, GL_NEAREST, GL_LINEAR, false},
                   {1, GL_NEAREST, GL_NEAREST, false}, {1, GL_LINEAR, GL_NEAREST, false},
                   {1, GL_LINEAR, GL_NEAREST, true},   {1, GL_NEAREST, GL_LINEAR, true}};
    for (int i = 0; i < 6; ++i) {
        panel(i, 3, 2);
        glBindTexture(GL_TEXTURE_2D, made()[panels[i].texture]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(panels[i].min));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(panels[i].mag));
        if (!panels[i].perspective) {
            const float half = panels[i].texture == 0 ? 0.9f : 0.37f;
            texturedQuad(-half, -half, half, half);
            continue;
        }
        recedingFloor();
    }
    glDisable(GL_TEXTURE_2D);
}

// GL_REPEAT, GL_CLAMP (with its border colour) and GL_CLAMP_TO_EDGE, with coordinates from -1
// to 2, filtered nearest and linear.
void textureWrap()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    const GLfloat border[4] = {0.2f, 0.9f, 0.5f, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    const GLenum wraps[3] = {GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE};
    for (int i = 0; i < 6; ++i) {
        panel(i, 3, 2);
        const GLint filter = i < 3 ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wraps[i % 3]));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wraps[(i + 1) % 3]));
        texturedQuad(-0.95f, -0.95f, 0.95f, 0.95f, -1, -0.75f, 2, 1.9f);
    }
    glDisable(GL_TEXTURE_2D);
}

// A texture that is not complete draws as if texturing were off: a mipmap filter without the
// mipmaps, a name with no image. Beside them, the same texture made complete with every
// level, and then cut short by a level of the wrong size.
void textureIncomplete()
{
    if (made().empty()) {
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        GLuint empty = 0;
        glGenTextures(1, &empty);
        made().push_back(empty);
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
        for (int k = 2; k < 4; ++k) {
            glBindTexture(GL_TEXTURE_2D, made()[k]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
            const unsigned char levels[4][3] = {
                {200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
            for (int level = 1, size = 4; size >= 1; ++level, size /= 2) {
                // The last texture's level 2 is 1 x 1 where 2 x 2 belongs.
                const int w = k == 3 && level == 2 ? 1 : size;
                std::vector<unsigned char> data(std::size_t(w) * w * 4);
                for (std::size_t b = 0; b < data.size(); b += 4)
                    std::memcpy(&data[b], levels[level - 1], 3);
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGB, w, w, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             data.data());
            }
        }
    }
    glEnable(GL_TEXTURE_2D);
    glColor3f(0.9f, 0.6f, 0.3f);
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        glBindTexture(GL_TEXTURE_2D, made()[i]);
        // Small enough that the mipmaps, where complete, take over.
        texturedQuad(-0.9f, -0.9f, -0.1f, -0.1f);
        texturedQuad(0, 0, 0.05f, 0.05f);
        texturedQuad(0.3f, 0.3f, 0.32f, 0.32f);
    }
    glDisable(GL_TEXTURE_2D);
}

// The texture matrix moves, turns and scales the coordinates, and a q of its own divides them.
void textureMatrix()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        if (i == 0) glTranslatef(0.3f, -0.2f, 0);
        if (i == 1) glRotatef(30, 0, 0, 1);
        if (i == 2) {
            glScalef(2.5f, 1.5f, 1);
            glRotatef(-15, 0, 0, 1);
        }
        glMatrixMode(GL_MODELVIEW);
        if (i < 3) {
            texturedQuad(-0.9f, -0.9f, 0.9f, 0.9f);
            continue;
        }
        // Coordinates with q: a trapezoid textured as the picture of a square.
        glBegin(GL_QUADS);
        glTexCoord4f(0, 0, 0, 1);
        glVertex2f(-0.9f, -0.9f);
        glTexCoord4f(1, 0, 0, 1);
        glVertex2f(0.9f, -0.9f);
        glTexCoord4f(0.4f, 0.4f, 0, 0.4f);
        glVertex2f(0.3f, 0.9f);
        glTexCoord4f(0, 0.4f, 0, 0.4f);
        glVertex2f(-0.3f, 0.9f);
        glEnd();
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
}

// A part of an image replaced with glTexSubImage2D.
void textureSubImage()
{
    if (made().empty()) {
        made().push_back(patternTexture(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 8, 8));
        std::vector<unsigned char> part(3 * 4 * 3);
        for (std::size_t i = 0; i < part.size(); ++i)
            part[i] = static_cast<unsigned char>(i * 23);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 2, 3, 4, 3, GL_BGR, GL_UNSIGNED_BYTE, part.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    texturedQuad(-0.9f, -0.9f, 0.9f, 0.9f);
    glDisable(GL_TEXTURE_2D);
}

// The other forms of glVertex, glColor, glNormal and glTexCoord: integers, doubles, bytes,
// arrays, and a vertex's own w, which divides its place as the projection's would.
void attributeForms()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    panel(0, 2, 2);
    glBegin(GL_TRIANGLES);
    glColor4ub(250, 120, 30, 255);
    glVertex2i(-1, -1);
    glColor3ub(20, 200, 90);
    glVertex2s(1, -1);
    const GLdouble top[3] = {0, 0.8, 0};
    glColor4d(0.2, 0.3, 0.9, 1);
    glVertex3dv(top);
    glEnd();
    panel(1, 2, 2);
    glBegin(GL_QUADS);
    const GLubyte pink[3] = {240, 100, 200};
    glColor3ubv(pink);
    glVertex4f(-0.45f, -0.45f, 0, 0.5f); // (-0.9, -0.9)
    glColor3d(0.9, 0.9, 0.2);
    glVertex4d(0.9, -0.9, 0, 1);
    const GLfloat corner[4] = {1.8f, 1.6f, 0, 2};
    glColor3f(0.2f, 0.8f, 0.9f);
    glVertex4fv(corner); // (0.9, 0.8)
    const GLint far[4] = {-3, 3, 0, 4};
    glVertex4i(far[0], far[1], far[2], far[3]);
    glEnd();
    panel(2, 2, 2);
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.3f, 0.4f, 1, 0);
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    glVertex2f(0, 0);
    const GLdouble tilted[3] = {0.5, 0.2, 0.8};
    glNormal3dv(tilted);
    glVertex2f(0.9f, -0.9f);
    glNormal3i(0x40000000, -0x20000000, 0x7fffffff);
    glVertex2f(0.9f, 0.9f);
    const GLfloat left[3] = {-0.6f, 0.1f, 0.8f};
    glNormal3fv(left);
    glVertex2f(-0.9f, 0.9f);
    glEnd();
    glDisable(GL_LIGHTING);
    panel(3, 2, 2);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2i(0, 0);
    glVertex2f(-0.9f, -0.9f);
    glTexCoord2d(1.5, 0);
    glVertex2f(0.9f, -0.9f);
    const GLfloat st[2] = {1.5f, 2};
    glTexCoord2fv(st);
    glVertex2f(0.9f, 0.9f);
    glTexCoord1f(0.25f); // t is 0
    glVertex2f(-0.9f, 0.9f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// ---- Rasterisation in depth: line ends, clipping, triangle set-up, edges -----------------------

// Sixteen directions: along both axes both ways, at exactly 45 degrees, and shallow and steep
// between them, each about three pixels long and on the 1/8 pixel grid.
const float kDirections[16][2] = {{3.25f, 0},  {3, 1.125f},   {2.5f, 2.5f},   {1.125f, 3},
                                  {0, 3.25f},  {-1.125f, 3},  {-2.5f, 2.5f},  {-3, 1.125f},
                                  {-3.25f, 0}, {-3, -1.125f}, {-2.5f, -2.5f}, {-1.125f, -3},
                                  {0, -3.25f}, {1.125f, -3},  {2.5f, -2.5f},  {3, -1.125f}};

// One-pixel lines from every place on the 1/8 pixel grid within a pixel, in each of the
// sixteen directions: 1024 short lines, one in each 8 x 8 cell, whose ends fall on pixel
// centres, pixel corners, the diamonds' edges and everywhere between.
void lineEndsSubpixel()
{
    windowCoordinates();
    glBegin(GL_LINES);
    for (int cell = 0; cell < 1024; ++cell) {
        const int sub = cell % 64;
        const float *d = kDirections[cell / 64];
        const float x = 8 * (cell % 32) + 3.5f + (sub % 8) / 8.0f;
        const float y = 8 * (cell / 32) + 3.5f + (sub / 8) / 8.0f;
        paletteColor(cell);
        glVertex2f(x, y);
        paletteColor(cell + 3);
        glVertex2f(x + d[0], y + d[1]);
    }
    glEnd();
}

// Wide lines from every place on the 1/4 pixel grid within a pixel, in each of the sixteen
// directions (half as long again): 256 lines, one in each 16 x 16 cell, of four widths in
// turn. The widths halfway between whole pixels round up.
void lineEndsWide(const float (&widths)[4])
{
    windowCoordinates();
    for (int cell = 0; cell < 256; ++cell) {
        const int sub = cell % 16, direction = cell / 16;
        const float *d = kDirections[direction];
        const float x = 16 * (cell % 16) + 7.5f + (sub % 4) / 4.0f;
        const float y = 16 * (cell / 16) + 7.5f + (sub / 4) / 4.0f;
        glLineWidth(widths[(sub + direction) % 4]);
        glBegin(GL_LINES);
        paletteColor(cell);
        glVertex2f(x, y);
        paletteColor(cell + 5);
        glVertex2f(x + 1.5f * d[0], y + 1.5f * d[1]);
        glEnd();
    }
    glLineWidth(1);
}

void lineEndsWideThin()
{
    lineEndsWide({1.5f, 2, 2.5f, 3});
}

void lineEndsWideThick()
{
    lineEndsWide({3.49f, 4.5f, 6, 8});
}

// Lines at every whole degree round four centres, each off the pixel grid in its own way,
// smooth shaded from white at the centre; in two of the four quarters wider than a pixel.
void lineAngles()
{
    windowCoordinates();
    const float centres[4][2] = {{64.3f, 192.6f}, {192.5f, 192.5f}, {64, 64}, {192.125f, 63.875f}};
    const float widths[4] = {1, 1, 2, 2.5f};
    const float inner[4] = {20, 20, 36, 44};
    for (int quarter = 0; quarter < 4; ++quarter) {
        glLineWidth(widths[quarter]);
        glBegin(GL_LINES);
        for (int i = 0; i < 90; ++i) {
            const float angle = float(4 * i + quarter) * kPi / 180;
            const float c = std::cos(angle), s = std::sin(angle);
            const float *at = centres[quarter];
            glColor3f(1, 1, 1);
            glVertex2f(at[0] + inner[quarter] * c, at[1] + inner[quarter] * s);
            paletteColor(i);
            glVertex2f(at[0] + 62 * c, at[1] + 62 * s);
        }
        glEnd();
    }
    glLineWidth(1);
}

// Lines with their ends just below whole numbers, and in window coordinates that are negative:
// the viewport reaches beyond the window's left and top edges, so these ends are inside it.
// A negative coordinate a hair below 0 lies a whole pixel from its floor: its offset from the
// pixel's centre is +0.5.
void lineEndsNegative()
{
    // Normalised x and -y times 128 are the window's column and row from its top-left corner.
    glViewport(-128, 128, 256, 256);
    const float hairs[4] = {-1e-10f, -2e-9f, -3.0e-8f, -1.5e-7f};
    const float widths[3] = {1, 2, 3};
    for (int w = 0; w < 3; ++w) {
        glLineWidth(widths[w]);
        glBegin(GL_LINES);
        for (int i = 0; i < 24; ++i) {
            const float hair = hairs[i % 4];
            const float along = (4 + 13 * i + 3 * w) / 128.0f, other = (3.3f + i % 7) / 128.0f;
            paletteColor(i + w);
            // From just left of column 0, and from just above row 0, into the window.
            if (i % 2) {
                glVertex2f(hair, -along);
                glVertex2f(other + (10 + 4 * w) / 128.0f, -along - (i % 5 - 2) / 128.0f);
            } else {
                glVertex2f(along, -hair);
                glVertex2f(along + (i % 5 - 2) / 128.0f, -other - (10 + 4 * w) / 128.0f);
            }
        }
        glEnd();
    }
    // Ends just below whole pixels beyond the window, drawn from inside it.
    glBegin(GL_LINES);
    for (int i = 0; i < 16; ++i) {
        const float below = std::nextafter(float(-(i % 4) - 1), -2.0f) / 128.0f;
        paletteColor(i);
        glVertex2f(below, -(40 + 5 * i) / 128.0f);
        glVertex2f((30 + i) / 128.0f, -(42 + 5 * i + i % 3) / 128.0f);
        glVertex2f((40 + 5 * i) / 128.0f, -below);
        glVertex2f((42 + 5 * i) / 128.0f, -(25 + i) / 128.0f);
    }
    glEnd();
    glLineWidth(1);
}

// Line ends within a few 512ths of pixel centres and pixel corners: 441 lines in 12-pixel
// cells, from every such end in every direction up to four pixels away, one to four pixels
// wide. Their corners fall exactly halfway between two steps of the 1/256 grid, where
// llvmpipe rounds away from zero, and land on pixel centres' rows and columns, where a
// step's difference decides a pixel.
void lineEndsNearTies()
{
    windowCoordinates();
    unsigned seed = 12345;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    auto near = [&](float whole) {
        return whole + (next(2) ? 0.5f : 0.0f) + (float(next(7)) - 3) / 512;
    };
    for (int cell = 0; cell < 441; ++cell) {
        const float x = 12 * float(cell % 21) + 6, y = 12 * float(cell / 21) + 6;
        glLineWidth(float(1 + next(4)));
        glBegin(GL_LINES);
        paletteColor(cell);
        glVertex2f(near(x), near(y));
        paletteColor(cell + 3);
        glVertex2f(near(x + float(next(9)) - 4), near(y + float(next(9)) - 4));
        glEnd();
    }
    glLineWidth(1);
}

// Lines whose second end lies exactly on a pixel boundary across the line and at a pixel's
// centre along it, at slopes of small denominators (1/10 to 5/6), so that their edges pass
// through pixel centres near that end: there llvmpipe counts an end on the boundary as on
// its far side when the line heads that way. Each line also turned to y-major, and run the
// other way; one and three pixels wide.
void lineEndsOnBoundaries()
{
    windowCoordinates();
    const int slopes[6][2] = {{1, 10}, {1, 5}, {1, 3}, {3, 5}, {7, 10}, {5, 6}};
    int cell = 0;
    for (const auto &slope : slopes)
        for (int eighths = 24; eighths <= 56; ++eighths) {
            if (eighths * slope[0] % slope[1]) continue; // the far end off the 1/8 grid
            const float across = float(eighths) / 8,
                        rise = float(eighths * slope[0] / slope[1]) / 8;
            for (int variant = 0; variant < 6; ++variant, ++cell) {
                // 16-pixel cells; the second end at a pixel centre across x, a row boundary.
                const float qx = 16 * float(cell % 16) + 12.5f, qy = 16 * float(cell / 16) + 12;
                const float px = qx - across, py = qy + rise; // heading right and down
                glLineWidth(variant % 2 ? 3.0f : 1.0f);
                glBegin(GL_LINES);
                paletteColor(cell);
                if (variant / 2 == 0) { // as it is
                    glVertex2f(px, py);
                    glVertex2f(qx, qy);
                } else if (variant / 2 == 1) { // turned to y-major, heading right and down
                    glVertex2f(qx - 0.5f - rise, qy + 0.5f + across);
                    glVertex2f(qx - 0.5f, qy + 0.5f);
                } else { // the other way
                    glVertex2f(qx, qy);
                    glVertex2f(px, py);
                }
                glEnd();
            }
        }
    glLineWidth(1);
}

// Many lines across every edge of viewports of odd sizes, under a perspective: each clipped
// end lands on the viewport's edge, a whole pixel, a hair to one side or the other as the
// clipped end's place is rounded, which decides the pixel it ends in. In a window without a
// depth buffer the ends beyond the viewport but within twice its size keep their place, yet
// are placed again as clipping places its ends.
void linesClipEdges()
{
    const GLint viewports[4][4] = {
        {13, 141, 101, 97}, {141, 139, 103, 99}, {11, 9, 105, 107}, {137, 13, 99, 101}};
    for (int p = 0; p < 4; ++p) {
        glViewport(viewports[p][0], viewports[p][1], viewports[p][2], viewports[p][3]);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.53, 0.47, -0.51, 0.49, 1, 9);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.01f * p, -0.02f, -2.7f);
        glRotatef(31.0f + 17 * p, 0.3f, 1, 0.1f);
        glLineWidth(p % 2 ? 2.0f : 1.0f);
        glBegin(GL_LINES);
        for (int i = 0; i < 120; ++i) {
            const float a = (3.0f * i + 0.7f * p) * kPi / 180;
            const float c = std::cos(a), s = std::sin(a);
            const float inner = 0.35f + 0.01f * (i % 7), outer = 1.2f + 0.05f * (i % 11);
            paletteColor(i);
            glVertex3f(inner * c, inner * s, 0.1f * s);
            paletteColor(i + 2);
            glVertex3f(outer * c, outer * s, -0.2f * c);
        }
        glEnd();
    }
    glLineWidth(1);
}

// A line drawn in one of sixteen viewports of odd sizes, each in a slot of 64 x 64 pixels:
// its ends in clip coordinates (x, y, w; z is 0) and its width.
struct ClippedLine {
    int slot;
    float p[3], q[3];
    float width;
};

// Lines found by searching millions of random lines from inside these viewports to beyond
// their edges: those whose clipped end, placed in the window as llvmpipe places the ends that
// clipping makes (the product and the sum rounded each on its own), covers other pixels than
// it would placed as it places a vertex the program gave (fused into one rounding). About
// one line in 60,000 is such a line. The first table is for a window with a depth buffer, the
// second for one without, where ends beyond the viewport but within twice its size are
// placed again though clipping leaves them where they are.
const ClippedLine kPlacedByClipping[] = {
    {0, {-0.558454871f, -0.745476246f, 0.946703076f}, {0.937691569f, 1.05436993f, 1.00889516f}, 3},
    {0, {-1.32388496f, -0.120406546f, 2.74595881f}, {3.07068634f, -3.17146516f, 2.4516716f}, 1},
    {0, {0.911968529f, -0.0960390493f, 1.51485348f}, {-2.927176f, -2.29888678f, 1.95646858f}, 2},
    {1, {-1.07539642f, 1.05224633f, 1.83606493f}, {-1.31619716f, -1.79897094f, 1.69452786f}, 1},
    {1, {0.638006032f, 0.191290379f, 1.80868506f}, {-1.56230044f, -1.91101348f, 1.80038917f}, 1},
    {1, {0.284770846f, 0.392838031f, 0.854318857f}, {2.22647786f, -3.20422435f, 2.81606555f}, 2},
    {2, {-1.05419016f, 1.06226182f, 2.00989413f}, {0.812543809f, -1.06761599f, 0.809904099f}, 3},
    {2,
     {-0.175829709f, 0.0237576496f, 0.891444683f},
     {-1.23061812f, -1.64546478f, 0.950012684f},
     2},
    {2, {1.2512536f, 0.00697078416f, 1.89285994f}, {-1.13918686f, 0.730012894f, 0.695594013f}, 3},
    {3, {2.27966833f, 0.542591512f, 2.70256376f}, {1.61287475f, 2.87656498f, 1.77975166f}, 2},
    {3, {-0.744582713f, 0.574194491f, 2.67883635f}, {-4.1901083f, 3.43447495f, 2.49763727f}, 2},
    {3, {0.868289471f, -0.163077205f, 1.10506356f}, {-4.29209232f, 3.13284254f, 2.520648f}, 2},
    {4, {1.17651498f, -0.683074594f, 2.04717469f}, {1.07902408f, -1.09495616f, 0.827222109f}, 3},
    {4, {0.555149257f, 0.0224561486f, 2.7613802f}, {-1.15196919f, -3.04714608f, 1.68161511f}, 3},
    {4, {1.12948263f, -1.01465082f, 2.06322312f}, {3.56934881f, 0.0620353036f, 2.86085677f}, 2},
    {5, {0.0341136679f, -0.599850833f, 0.850781083f}, {2.88880801f, 2.93900299f, 1.76811218f}, 1},
    {5,
     {-0.0737783387f, -0.390691519f, 0.694083452f},
     {-3.11472487f, -2.47710299f, 2.43940783f},
     2},
    {5, {1.83652842f, 0.799862802f, 2.43143797f}, {0.837778687f, -1.75033736f, 1.19561327f}, 1},
    {6, {-0.148847967f, 0.235555783f, 1.63096976f}, {-3.00808048f, 2.04984164f, 1.6357801f}, 2},
    {6, {0.222498715f, -0.337999791f, 0.891093254f}, {-3.77669597f, 2.11121297f, 2.47678399f}, 2},
    {6, {0.707561314f, -0.0918621421f, 2.58917093f}, {-2.20031786f, -1.65383697f, 1.28445089f}, 1},
    {7, {-1.85100245f, 0.264600158f, 2.1902318f}, {-0.669418812f, -1.49799514f, 0.940502167f}, 1},
    {7, {-0.480862886f, 0.0787287205f, 1.2317903f}, {2.5827992f, -0.865615785f, 1.51217282f}, 2},
    {7, {-0.168073848f, -0.0914745107f, 0.651523173f}, {-3.37384367f, -4.88337231f, 2.8404634f}, 3},
    {8, {0.617842019f, 0.605747223f, 1.06800914f}, {0.410656959f, -1.18870604f, 0.753500402f}, 3},
    {8, {-0.93209374f, 0.621748149f, 1.11679792f}, {-4.45267916f, -1.10628998f, 2.8612175f}, 1},
    {8, {1.33904839f, -2.25898457f, 2.69002199f}, {-3.84755373f, 3.32675171f, 2.33738923f}, 3},
    {9, {0.179787487f, -0.0944741741f, 0.601563811f}, {0.324639887f, 1.69767189f, 1.32807326f}, 1},
    {9, {-1.41141999f, -1.19780862f, 1.80918157f}, {2.81955695f, 2.98659301f, 2.21147633f}, 3},
    {9, {-1.0759207f, 0.104569629f, 1.50582647f}, {3.43949389f, -0.415497541f, 2.38731623f}, 1},
    {10,
     {-0.269581825f, -0.0660203844f, 0.556041598f},
     {-5.28493071f, 3.37206292f, 2.89569807f},
     3},
    {10, {0.663911164f, -0.591366351f, 0.852750897f}, {-2.02014923f, -1.23871005f, 1.29901385f}, 3},
    {10, {-0.894473493f, -0.51297009f, 1.08721888f}, {-2.70973706f, 4.10240793f, 2.58144641f}, 2},
    {11,
     {-0.766737819f, -0.381398708f, 0.970232904f},
     {-2.86596847f, -3.10949397f, 2.62822938f},
     2},
    {11, {1.47891903f, -1.09349859f, 1.73935413f}, {-3.00897312f, 3.41309977f, 2.27571726f}, 3},
    {11, {-1.58930314f, 1.11701286f, 2.17862177f}, {1.76955855f, -1.48976207f, 1.62091565f}, 1},
    {12, {-0.593175113f, 1.76264656f, 2.63527036f}, {2.19884086f, -1.66066158f, 1.43373346f}, 2},
    {12, {0.4031986f, -0.299460799f, 1.45118165f}, {-2.94405293f, -2.29780984f, 2.15239573f}, 2},
    {12, {-0.600670397f, -1.25677645f, 2.15419292f}, {3.70631242f, 4.4987421f, 2.65001965f}, 2},
    {13, {0.394459337f, -1.29939759f, 1.5968343f}, {1.33427334f, 1.57759738f, 1.11516058f}, 2},
    {13, {0.167265117f, 1.78101683f, 2.9603374f}, {-0.704601407f, -0.648118615f, 0.571705878f}, 2},
    {13, {1.93151832f, -1.8251791f, 2.25835705f}, {-0.540437818f, -1.05321372f, 0.584613204f}, 1},
    {14, {-0.428457767f, -1.91381669f, 2.43685699f}, {3.39381599f, -1.05113912f, 2.11827421f}, 2},
    {14, {0.593631506f, -0.0188959986f, 1.03411102f}, {1.23599553f, -1.73803663f, 1.08443952f}, 2},
    {14, {0.570093572f, -0.903139293f, 1.40833783f}, {-1.51413298f, -2.24479747f, 2.20790529f}, 2},
    {15, {-0.325680584f, -0.968174338f, 1.19639885f}, {0.99973017f, 1.45098567f, 1.06740344f}, 3},
    {15, {-0.0567676164f, 0.97550267f, 1.42946076f}, {-2.50622201f, -0.398040056f, 2.16635299f}, 1},
    {15, {2.05626893f, 0.148953855f, 2.38772941f}, {-3.91372919f, 1.35189366f, 2.37672067f}, 2},
};

// Lines found the same way inside the viewports, clipped nowhere: those whose ends, placed
// as llvmpipe places a vertex the program gave (fused), cover other pixels than they would
// placed unfused.
const ClippedLine kPlacedAsGiven[] = {
    {0, {-0.469250649f, -0.108397789f, 0.86388272f}, {1.31735146f, 1.10562313f, 1.6396209f}, 3},
    {0, {0.0732101277f, -0.163587853f, 0.766468644f}, {1.13210559f, 0.396915138f, 2.4782939f}, 1},
    {0, {0.870974839f, 0.617343962f, 1.3281641f}, {-0.598223805f, -0.413896173f, 1.98268235f}, 3},
    {1, {-0.205576554f, 0.781800091f, 1.11923289f}, {0.635738671f, -0.323824465f, 0.758777976f}, 1},
    {1, {0.454195321f, 0.00650131376f, 0.982338428f}, {0.375920117f, -1.62395144f, 2.05382204f}, 2},
    {1, {-0.248783737f, 0.774902403f, 1.62446678f}, {1.27900434f, 0.159355208f, 1.43835974f}, 3},
    {2, {-0.648173094f, -0.421664953f, 2.07472801f}, {-0.37945658f, 0.911134362f, 1.9844619f}, 2},
    {2, {-1.48078561f, -0.819563687f, 2.14174914f}, {-1.91939485f, 1.44050169f, 2.8130765f}, 3},
    {2, {-1.30964398f, 1.24942338f, 1.73930764f}, {0.785415769f, -0.300670594f, 1.08892262f}, 1},
    {3, {0.25939694f, -0.480353832f, 1.52380884f}, {-0.933129132f, 0.959089458f, 1.23670959f}, 3},
    {3, {-0.93023628f, 0.0833819658f, 2.53339386f}, {0.567959845f, 1.07050669f, 1.79315138f}, 1},
    {3, {-0.2938115f, 1.41997504f, 1.62102282f}, {0.674328148f, -0.189153478f, 1.40355814f}, 1},
    {4, {-0.494816542f, 0.120747387f, 0.734888911f}, {-1.01467991f, -0.45591709f, 1.69327319f}, 3},
    {4, {0.777161539f, -1.67350161f, 2.40773678f}, {-0.040615458f, 0.545721829f, 0.648998141f}, 1},
    {4, {-1.17501605f, 0.198982939f, 1.35482454f}, {1.32851315f, -0.494469672f, 2.71392918f}, 3},
    {5, {0.797797322f, -1.2417959f, 2.1963315f}, {2.17922544f, 2.12823129f, 2.71582937f}, 1},
    {5, {0.338232547f, -0.351867557f, 1.42736065f}, {-0.051053416f, -1.03290343f, 2.4743309f}, 2},
    {5, {0.857129931f, -0.837845981f, 1.45264626f}, {0.512422264f, 0.0820511356f, 0.584410071f}, 1},
    {6,
     {-0.215065584f, 0.571785808f, 1.91892862f},
     {0.808998942f, -0.0713125467f, 0.953727245f},
     3},
    {6, {-1.18490207f, -0.280599713f, 2.96225762f}, {-2.13512874f, -0.803845048f, 2.82609296f}, 1},
    {6, {-1.13915145f, 0.762215972f, 1.58782887f}, {1.32085633f, -2.06069231f, 2.50386953f}, 2},
    {7,
     {-0.154142261f, 0.0895781517f, 0.56803596f},
     {-0.613283575f, -0.640900373f, 0.914610624f},
     1},
    {7, {-0.589738309f, 1.78732347f, 2.1343379f}, {1.49517763f, -1.89484382f, 2.23620033f}, 2},
    {7, {1.16639829f, 1.10747206f, 1.4220587f}, {-0.858792126f, -0.148782566f, 1.06229901f}, 1},
    {8,
     {-0.395521045f, -0.317237169f, 0.550497413f},
     {-0.0193356872f, -0.671798468f, 0.839800596f},
     1},
    {8, {0.749987304f, -0.48049137f, 1.0674125f}, {-0.529686928f, 1.31897199f, 1.49733186f}, 2},
    {8, {-1.63629544f, 0.820117831f, 1.84614658f}, {0.496273726f, -0.261035144f, 0.886979401f}, 2},
    {9, {0.417531133f, 0.310358793f, 0.937265277f}, {0.950542927f, 2.10312796f, 2.85471368f}, 2},
    {9, {-1.93078494f, -1.60885215f, 2.37948966f}, {0.205430478f, -0.795484483f, 1.57863641f}, 2},
    {9, {-0.351284117f, 0.283403218f, 1.73038483f}, {-0.130478442f, -1.20175862f, 1.88161314f}, 2},
    {10, {0.186189622f, -1.0978235f, 1.90779626f}, {-0.484588504f, 1.45717895f, 2.52485275f}, 1},
    {10, {0.728740394f, -0.259848446f, 1.70280302f}, {-0.361325681f, 0.72369504f, 0.833326995f}, 2},
    {10, {-1.95350289f, 1.17558348f, 2.5534761f}, {-0.0823782831f, -1.68905604f, 2.40463066f}, 1},
    {11, {2.19473195f, 1.73593152f, 2.68064404f}, {-0.453597486f, 1.01328516f, 1.63835287f}, 2},
    {11, {0.91863215f, 1.00632548f, 1.2685082f}, {1.46298337f, -1.29109073f, 1.81096911f}, 2},
    {11, {2.21188736f, -1.55795562f, 2.68003416f}, {-0.132579491f, -0.46077165f, 0.75371629f}, 1},
    {12, {1.21805084f, 1.38123631f, 2.28795719f}, {-0.623251677f, -1.18365872f, 1.38183498f}, 2},
    {12, {2.14295006f, 0.107635438f, 2.93346906f}, {-0.387770385f, -0.390749186f, 1.99297357f}, 3},
    {12, {0.954726279f, 0.374127358f, 1.15115547f}, {-0.70051676f, 0.780452788f, 1.30524278f}, 2},
    {13, {1.11347127f, -1.88218939f, 2.26027894f}, {-0.343611389f, 0.155052319f, 0.708726406f}, 3},
    {13, {-2.37014675f, -1.53588021f, 2.77175927f}, {0.0425475501f, 0.698490858f, 0.81065762f}, 1},
    {13, {2.343086f, 2.07465935f, 2.69123936f}, {-0.967815816f, 1.62075555f, 2.34090471f}, 2},
    {14, {0.401713222f, 0.706126213f, 0.91258812f}, {2.35311937f, -0.120973289f, 2.80604434f}, 3},
    {14,
     {0.436010092f, -0.420754373f, 0.619046867f},
     {-0.302117407f, 0.391897559f, 0.597888172f},
     2},
    {14,
     {-0.546831727f, 0.443203419f, 1.04130793f},
     {0.0733662024f, -0.297780722f, 2.32168484f},
     1},
    {15, {-1.82091856f, 1.5718509f, 2.33400249f}, {-0.570157707f, 1.02817547f, 1.21574163f}, 2},
    {15, {-0.902844667f, 0.896882534f, 1.38663268f}, {-1.49330688f, 0.159270883f, 1.87451422f}, 1},
    {15, {-0.365418762f, 0.125527382f, 2.62043953f}, {0.625361323f, -1.33310103f, 2.29482937f}, 2},
};

const ClippedLine kPlacedByClippingGuardBand[] = {
    {0, {0.44183448f, 0.408509791f, 2.64230251f}, {2.36948204f, -2.11720586f, 1.99215412f}, 3},
    {0, {-0.597760499f, -0.414318919f, 1.18129563f}, {1.91652036f, 3.56467032f, 2.10570502f}, 1},
    {0, {0.327090502f, 0.139325261f, 1.52725911f}, {-0.262950569f, 1.59162807f, 1.06364405f}, 1},
    {1, {-1.60608101f, -0.454838127f, 1.80016804f}, {0.854949415f, 1.06082618f, 0.617501557f}, 1},
    {1, {-0.772465646f, -1.26587737f, 1.64538932f}, {-1.7066468f, 0.626817167f, 1.30388236f}, 1},
    {1, {-0.976817429f, 1.53317678f, 2.28548813f}, {3.60674381f, -1.36747372f, 2.80999851f}, 3},
    {2, {0.655702233f, 0.131540567f, 1.47713327f}, {1.63279784f, -1.15096343f, 1.10943079f}, 1},
    {2, {-1.12278914f, 1.80626428f, 2.69921684f}, {-2.96887636f, -4.89678574f, 2.59948659f}, 2},
    {2, {0.496465445f, 0.579005539f, 1.03242326f}, {-0.831124961f, -0.590323627f, 0.514634073f}, 1},
    {3, {-0.698082924f, -0.865350306f, 1.02533746f}, {-1.90671754f, 2.54890966f, 1.65684462f}, 1},
    {3, {0.103945009f, 0.771176517f, 1.33099878f}, {1.69700253f, -0.486115903f, 1.18127537f}, 2},
    {3, {-1.49564624f, -1.02099657f, 1.70400548f}, {0.921839535f, -1.20067334f, 1.05825567f}, 3},
    {4, {2.16990852f, 1.91887105f, 2.59813499f}, {1.72966945f, 1.37871993f, 1.44507754f}, 3},
    {4, {-0.432692975f, -0.245087445f, 0.603924036f}, {-2.43882847f, 2.91962099f, 1.80779517f}, 2},
    {4, {-0.305148214f, -0.43381691f, 0.58690685f}, {2.41404271f, 2.04920793f, 2.35985804f}, 1},
    {5, {-1.62954056f, -0.598209798f, 2.57544422f}, {0.617890596f, -1.19891441f, 0.714695811f}, 2},
    {5, {0.0232097208f, 1.69460845f, 2.0954566f}, {1.57139277f, -0.723187625f, 0.881780863f}, 1},
    {5,
     {-0.465260834f, -0.538508654f, 0.872365117f},
     {0.803219974f, 0.660167694f, 0.648735762f},
     3},
    {6, {-0.463968486f, -1.10921431f, 1.62913525f}, {-1.71276736f, 2.58442831f, 1.79688609f}, 3},
    {6, {-1.40380752f, 0.923192382f, 1.78203893f}, {0.636458933f, 2.22852159f, 2.09931803f}, 3},
    {6,
     {-0.654583573f, -0.71223706f, 0.836450219f},
     {-0.678337753f, -0.0388107002f, 0.51665777f},
     3},
    {7, {0.706502736f, -0.71500659f, 1.70752335f}, {-0.89992404f, 0.947626054f, 0.574653387f}, 3},
    {7, {0.0852650627f, -0.40770334f, 0.547886312f}, {1.51592183f, 0.494845927f, 0.86316359f}, 3},
    {7, {-0.0119752288f, 1.05131769f, 1.3898778f}, {2.39515424f, -1.6516583f, 1.43568325f}, 2},
    {8, {0.648967385f, -0.0407030843f, 1.18999267f}, {3.30506754f, -2.95036387f, 2.62862706f}, 2},
    {8, {0.790042937f, -0.899136186f, 1.2731421f}, {-0.0893865749f, 1.59020603f, 1.15970445f}, 2},
    {8, {0.88834548f, 2.28994012f, 2.91636896f}, {-0.979321659f, 1.10240889f, 0.949346066f}, 1},
    {9, {-0.828850925f, -1.39848173f, 2.14511538f}, {0.904875517f, 2.90327644f, 2.1407423f}, 1},
    {9, {-1.69427288f, 1.00525677f, 2.44213295f}, {3.39588761f, -1.07164598f, 2.92389035f}, 3},
    {9,
     {-0.976559579f, -0.815313935f, 2.01541972f},
     {-1.18338454f, -0.717645228f, 0.884613156f},
     3},
    {10, {-0.488758087f, 0.0691775903f, 2.88565445f}, {-1.90153432f, -1.94668484f, 1.05057263f}, 2},
    {10, {1.79535306f, 2.04823995f, 2.35540009f}, {1.8623184f, -0.0758632198f, 1.54130983f}, 2},
    {10, {-0.592119634f, -0.381513268f, 1.33285189f}, {1.51823103f, 4.31160593f, 2.70869327f}, 3},
    {11, {-1.54559064f, 1.04417431f, 2.95917058f}, {-2.81080389f, -2.94883037f, 1.62852538f}, 2},
    {11, {-1.64969766f, -0.618380666f, 2.29291439f}, {3.42976928f, 4.01812315f, 2.15489769f}, 3},
    {11, {1.4217422f, -1.93936527f, 2.45630789f}, {3.16328955f, 2.43790436f, 1.80899549f}, 2},
    {12, {0.638525367f, -0.611510992f, 2.24795866f}, {1.34576356f, 1.96851945f, 1.63466454f}, 2},
    {12, {2.22811341f, 1.81139946f, 2.82072163f}, {-1.20414007f, 1.49999046f, 1.3212471f}, 3},
    {12, {-0.299389005f, -2.23137403f, 2.56932449f}, {3.25405359f, 1.95896149f, 1.82050812f}, 3},
    {13, {-1.34951699f, 0.251613528f, 1.78859818f}, {-1.5079248f, -2.90528131f, 1.81686568f}, 2},
    {13, {0.124579005f, 0.955198228f, 1.96708512f}, {-2.40589523f, -2.74922657f, 1.61778402f}, 3},
    {13, {-1.18123078f, 1.69389141f, 2.6981504f}, {0.998395681f, -2.03394604f, 1.69212353f}, 2},
    {14, {-0.74728334f, 0.185909361f, 1.14298582f}, {0.0117793446f, 3.09546733f, 2.33504987f}, 3},
    {14, {1.00675309f, 1.03603315f, 1.16362476f}, {0.367505014f, -1.24377167f, 0.669353485f}, 2},
    {14, {-1.29826486f, 1.35532451f, 2.59260154f}, {-1.87698388f, -2.28972554f, 1.3092854f}, 2},
    {15,
     {-0.592315137f, 0.411586136f, 0.939408064f},
     {-0.942758858f, 0.967176437f, 0.594604611f},
     1},
    {15, {-1.86471486f, 0.929991305f, 2.4399209f}, {2.8695507f, -4.64671373f, 2.82942915f}, 3},
    {15, {-0.862001359f, 1.89287937f, 2.20120978f}, {2.46127152f, -1.22736931f, 1.76557767f}, 2},
};

void clippedEnds(const ClippedLine *lines, std::size_t count)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (std::size_t i = 0; i < count; ++i) {
        const ClippedLine &l = lines[i];
        const int slot = l.slot;
        glViewport(64 * (slot % 4) + 9 + slot % 3, 64 * (slot / 4) + 8 + slot % 5,
                   41 + 2 * (slot % 4), 43 + 2 * (slot / 4));
        glLineWidth(l.width);
        glBegin(GL_LINES);
        paletteColor(int(i));
        glVertex4f(l.p[0], l.p[1], 0, l.p[2]);
        paletteColor(int(i) + 3);
        glVertex4f(l.q[0], l.q[1], 0, l.q[2]);
        glEnd();
    }
    glLineWidth(1);
}

void linesClippedPlacement()
{
    clippedEnds(kPlacedByClipping, sizeof kPlacedByClipping / sizeof *kPlacedByClipping);
}

void linesGivenPlacement()
{
    clippedEnds(kPlacedAsGiven, sizeof kPlacedAsGiven / sizeof *kPlacedAsGiven);
}

void linesClippedPlacementGuardBand()
{
    clippedEnds(kPlacedByClippingGuardBand,
                sizeof kPlacedByClippingGuardBand / sizeof *kPlacedByClippingGuardBand);
}

// Lines along a perspective view, with texture coordinates and colours that change along
// them: a pixel's colour and texel come from the line's planes divided by its 1 / w. Smooth
// and flat, separate lines, strips and loops, one and several pixels wide, pierced by a
// slanted square at middle depth, so that the depth test shows each line's depth.
void linesTextured()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLenum modes[4] = {GL_LINES, GL_LINE_STRIP, GL_LINE_LOOP, GL_LINES};
    const float widths[4] = {1, 2.5f, 3, 1.5f};
    glEnable(GL_DEPTH_TEST);
    for (int p = 0; p < 4; ++p) {
        panel(p, 2, 2);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(50 + 10 * p, 1, 0.5, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.1f * p, -0.05f * p, -3);
        glRotatef(55 + 7 * p, 1, 0, 0);
        glRotatef(20 * p, 0, 0, 1);
        glShadeModel(p % 2 ? GL_FLAT : GL_SMOOTH);
        // The square that the lines go through.
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.3f, 0.3f, 0.35f);
        glBegin(GL_QUADS);
        glVertex3f(-1.4f, -0.6f, -0.3f);
        glVertex3f(1.4f, -0.6f, 0.3f);
        glVertex3f(1.4f, 0.6f, 0.3f);
        glVertex3f(-1.4f, 0.6f, -0.3f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glLineWidth(widths[p]);
        glBegin(modes[p]);
        for (int i = 0; i < 14; ++i) {
            const float y = -1.6f + 0.23f * i;
            for (int end = 0; end < 2; ++end) {
                const float x = end ? 1.5f - 0.07f * i : -1.5f + 0.05f * i;
                colorAt(x / 1.5f, y / 1.6f);
                glTexCoord2f(3.7f * x + 0.31f * i, 2.9f * y - 1.3f * x);
                glVertex3f(x, y + (end ? 0.11f : -0.13f) * (i % 3), 0.4f * std::sin(1.7f * x + y));
            }
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glLineWidth(1);
}

// Lines, points and triangles crossing every plane of the view volume: in four viewports
// smaller than the window, under a perspective and an orthographic projection, lines that
// cross the left, right, top, bottom, near and far planes, two planes at once, or miss the
// volume beyond two planes; lines wholly beyond one plane; wide lines whose clipped ends lie
// on the viewport's edge (they reach beyond it, unless the window has no depth buffer); ends
// beyond the viewport but within twice its size, where Mesa clips a window without a depth
// buffer; large points near the viewport's edges and far beyond them; and smooth-shaded,
// textured triangles across its edges. Drawn as it is in a window with a depth buffer and
// in one without.
void clipPlanes()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    const GLint viewports[4][4] = {
        {16, 140, 100, 100}, {150, 150, 90, 80}, {20, 20, 96, 104}, {140, 24, 104, 96}};
    for (int p = 0; p < 4; ++p) {
        glViewport(viewports[p][0], viewports[p][1], viewports[p][2], viewports[p][3]);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (p % 2)
            glFrustum(-0.6, 0.6, -0.5, 0.5, 1, 6);
        else
            glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (p % 2) {
            glTranslatef(0, 0, -2.5f);
            glRotatef(25.0f * p, 0, 1, 0);
        }
        // Smooth, textured triangles across the edges of the viewport.
        glEnable(GL_TEXTURE_2D);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 4; ++i) {
            const float a = (i * 90 + 20 * p) * kPi / 180;
            const float c = std::cos(a), s = std::sin(a);
            colorAt(c, s);
            glTexCoord2f(0, 0);
            glVertex3f(0.55f * c, 0.55f * s, -0.2f);
            colorAt(-s, c);
            glTexCoord2f(2.3f, 0.4f);
            glVertex3f(1.7f * c - 0.4f * s, 1.7f * s + 0.4f * c, 0.3f);
            colorAt(s, -c);
            glTexCoord2f(0.6f, 1.9f);
            glVertex3f(1.5f * c + 0.6f * s, 1.5f * s - 0.6f * c, 0);
        }
        glEnd();
        // Lines in every direction through and past the volume, some textured.
        for (int w = 0; w < 3; ++w) {
            const float widths[3] = {1, 4, 9};
            glLineWidth(widths[w]);
            glBegin(GL_LINES);
            for (int i = 0; i < 12; ++i) {
                const float a = (i * 30 + 11 * w + 7 * p) * kPi / 180;
                const float c = std::cos(a), s = std::sin(a);
                const float reach = 1.3f + 0.35f * (i % 4) + 0.2f * w;   // past 2w for some
                const float depth = (i % 3 - 1) * (p % 2 ? 2.5f : 1.4f); // near and far too
                const float offset = -0.5f + 0.1f * i;
                paletteColor(i + w);
                glTexCoord2f(0.1f * i, 0);
                glVertex3f(offset * s, -offset * c, -depth);
                paletteColor(i + w + 3);
                glTexCoord2f(1.7f, 0.3f * i);
                glVertex3f(reach * c + offset * s, reach * s - offset * c, depth * 0.8f);
            }
            glEnd();
        }
        glDisable(GL_TEXTURE_2D);
        glLineWidth(5);
        glBegin(GL_LINES);
        // Wholly beyond one plane: nothing, though a wide line would reach into the viewport.
        paletteColor(p);
        glVertex2f(1.03f, -0.8f);
        glVertex2f(1.01f, 0.8f);
        glVertex2f(-0.9f, -1.02f);
        glVertex2f(0.9f, -1.04f);
        // Beyond the right and the top planes, missing the volume's corner or just cutting it.
        paletteColor(p + 2);
        glVertex2f(0.8f, 1.5f);
        glVertex2f(1.5f, 0.8f);
        glVertex2f(0.7f, 1.2f);
        glVertex2f(1.2f, 0.7f);
        // Along the edge of the volume, exactly on its planes.
        paletteColor(p + 4);
        glVertex2f(-1, -0.5f);
        glVertex2f(-1, 0.5f);
        glVertex2f(-0.5f, 1);
        glVertex2f(0.5f, 1);
        glEnd();
        // Large points near and past the viewport's edges: a point whose centre is inside draws
        // whole, beyond the viewport (but for a window without a depth buffer).
        for (int i = 0; i < 10; ++i) {
            glPointSize(float(3 + 2 * i));
            const float edge = 0.97f + 0.008f * i - 0.04f * (i % 2);
            glBegin(GL_POINTS);
            paletteColor(i + p);
            glVertex2f(edge, -0.8f + 0.17f * i);
            glVertex2f(-0.8f + 0.17f * i, -edge);
            glEnd();
        }
        // Points far beyond the sides, past twice the view volume, whose squares reach a few
        // pixels into the (orthographic) viewport: drawn there only in a window without a
        // depth buffer.
        const float far[3][3] = {{1.5f, 0.85f, 60}, {2.3f, -0.2f, 140}, {-0.3f, -2.4f, 150}};
        for (const auto &f : far) {
            if (p % 2) break;
            glPointSize(f[2]);
            glBegin(GL_POINTS);
            paletteColor(p + int(f[2]));
            glVertex2f(f[0], f[1]);
            glEnd();
        }
        glPointSize(1);
    }
    glLineWidth(1);
}

// Points near and beyond the window's edges: the viewport reaches past all four, so points
// whose centres lie outside the window are still inside the view volume, and those near an
// edge show only their part inside the window. Sizes 1 to 12 and between, at fractions of
// a pixel; among them points outside the view volume, which draw nothing.
void pointsWindowEdges()
{
    glViewport(-20, -24, 300, 310); // columns -20 to 280, rows from the bottom -24 to 286
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-20, 280, -24, 286, -1, 1); // one unit a pixel, (0, 0) the window's lower left
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int i = 0; i < 48; ++i) {
        glPointSize(1 + 0.25f * (i % 45));
        const float inset = -6 + 0.37f * i, along = 8 + 5.13f * i;
        glBegin(GL_POINTS);
        paletteColor(i);
        glVertex2f(inset, along);
        glVertex2f(256 - inset, along + 1.5f);
        glVertex2f(along, inset - 0.25f);
        glVertex2f(along + 2, 256 - inset);
        glVertex2f(300, along); // beyond the view volume
        glEnd();
    }
    glPointSize(1);
}

// A texture of fine detail that repeats, so that a hair's difference in where a pixel looks
// it up picks another texel.
GLuint fineTexture()
{
    const GLuint name = patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 16, 16);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

// Small textured triangles at many places off the pixel grid, turning both ways, under four
// projections: straight on, a plane tilted away, a steep perspective and a turned one. Each
// pixel's texel comes from the planes that the layer sets up as Mesa does, whose rounding
// follows the order of the corners after the orientation test.
void trianglePlanes()
{
    if (made().empty()) made().push_back(fineTexture());
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    for (int p = 0; p < 4; ++p) {
        panel(p, 2, 2);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (p) gluPerspective(35 + 20 * p, 1.0 + 0.15 * p, 0.3, 30);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (p) {
            glTranslatef(0, 0, -2.2f);
            glRotatef(-50.0f + 12 * p, 1, 0, 0);
            glRotatef(17.0f * p, 0, 0, 1);
        }
        glBegin(GL_TRIANGLES);
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 12; ++i) {
                const float x = -1 + i / 6.0f, y = -1 + j / 6.0f;
                const float jx = 0.0123f * ((i * 7 + j * 3) % 11),
                            jy = 0.0097f * ((i * 5 + j) % 13);
                const float corners[3][2] = {{x + 0.01f + jx, y + 0.012f + jy},
                                             {x + 0.15f - jy, y + 0.03f + jx},
                                             {x + 0.05f + jy, y + 0.155f - jx}};
                // Every other triangle turns the other way.
                const int order[2][3] = {{0, 1, 2}, {1, 0, 2}};
                for (int k : order[(i + j) % 2]) {
                    glTexCoord2f(5.3f * corners[k][0] + 0.77f * corners[k][1] + 0.013f * i,
                                 4.1f * corners[k][1] - 0.61f * corners[k][0] + 0.021f * j);
                    glVertex2f(corners[k][0], corners[k][1]);
                }
            }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

// Triangles of no area among ordinary ones, in the middle of a batch: corners on one line,
// corners that coincide, a strip that doubles a vertex to turn, a quad with two corners in
// one place, a polygon with corners along a line; textured and not, filled, and as lines and
// points, where their edges and corners still show. Also lines of no length and lines and
// points wholly outside the view volume among others and alone, and a triangle cut away
// whole, among others and alone. The texture coordinates stay off texel boundaries at the
// corners (see kTexelTie in the test).
void degeneratePrimitives()
{
    if (made().empty()) made().push_back(fineTexture());
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    const GLenum modes[3] = {GL_FILL, GL_LINE, GL_POINT};
    for (int p = 0; p < 6; ++p) {
        panel(p, 3, 2);
        glPolygonMode(GL_FRONT_AND_BACK, modes[p % 3]);
        if (p >= 3) glEnable(GL_TEXTURE_2D);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 16; ++i) {
            const float x = -0.9f + 0.45f * (i % 4), y = -0.9f + 0.45f * (i / 4);
            paletteColor(i);
            glTexCoord2f(x * 3 + 0.0371f, y * 2 + 0.0533f);
            glVertex2f(x, y);
            paletteColor(i + 1);
            glTexCoord2f(x * 3 + 1.1371f, y * 2 + 0.0533f);
            glVertex2f(x + 0.3f, y + 0.05f);
            paletteColor(i + 2);
            glTexCoord2f(x * 3 + 0.0371f, y * 2 + 1.3533f);
            if (i % 3 == 1)
                glVertex2f(x + 0.15f, y + 0.025f); // on the line of the first two: no area
            else if (i % 3 == 2)
                glVertex2f(x + 0.3f, y + 0.05f); // on the second corner
            else
                glVertex2f(x + 0.1f, y + 0.35f);
        }
        // A triangle wholly outside the view volume, then one more inside.
        glVertex2f(1.5f, 1.5f);
        glVertex2f(2, 1.5f);
        glVertex2f(1.5f, 2);
        paletteColor(p);
        glVertex2f(-0.95f, 0.75f);
        glVertex2f(-0.7f, 0.75f);
        glVertex2f(-0.95f, 0.95f);
        glEnd();
        // A strip that doubles a vertex to turn back, as strips joined into one do.
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < 10; ++i) {
            const int k = i == 5 ? 4 : i; // vertex 4 twice
            paletteColor(k + 3);
            glTexCoord2f(0.4f * k + 0.0371f, 0.9f * (k % 2) + 0.0533f);
            glVertex2f(-0.9f + 0.17f * k, 0.5f + 0.15f * (k % 2));
        }
        glEnd();
        // A quad with its third and fourth corners in one place, and a polygon with three
        // corners on one line.
        glBegin(GL_QUADS);
        paletteColor(p + 1);
        glVertex2f(0.55f, 0.55f);
        glVertex2f(0.95f, 0.6f);
        glVertex2f(0.75f, 0.95f);
        glVertex2f(0.75f, 0.95f);
        glEnd();
        glBegin(GL_POLYGON);
        paletteColor(p + 2);
        glVertex2f(0.2f, -0.95f);
        glVertex2f(0.4f, -0.95f);
        glVertex2f(0.6f, -0.95f);
        glVertex2f(0.5f, -0.7f);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Lines of no length, and lines and points outside, among ordinary ones.
        glLineWidth(p % 2 ? 3.0f : 1.0f);
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < 8; ++i) {
            const int k = i == 3 || i == 4 ? 3 : i; // vertex 3 three times
            paletteColor(k);
            glVertex2f(-0.9f + 0.25f * k, -0.3f - 0.12f * (k % 2));
        }
        glEnd();
        glBegin(GL_LINES);
        for (int i = 0; i < 6; ++i) {
            paletteColor(i + 4);
            const float y = -0.45f - 0.08f * i;
            glVertex2f(i % 2 ? 1.2f : -0.9f, i % 3 == 1 ? 1.3f : y);
            glVertex2f(i % 2 ? 1.6f : -0.3f, i % 3 == 1 ? 1.5f : (i % 3 == 2 ? y : y + 0.05f));
        }
        glEnd();
        glPointSize(3);
        glBegin(GL_POINTS);
        for (int i = 0; i < 8; ++i) {
            paletteColor(i);
            glVertex2f(i % 2 ? -0.1f + 0.1f * i : 1.2f + 0.1f * i, -0.2f);
        }
        glEnd();
        // Pairs that hold nothing but what clipping cuts away, or a line of no length.
        glBegin(GL_POINTS);
        glVertex2f(0.5f, 1.5f);
        glEnd();
        glBegin(GL_LINES);
        glVertex2f(1.2f, -0.5f);
        glVertex2f(1.6f, 0.5f);
        glEnd();
        glBegin(GL_LINES);
        glVertex2f(0.3f, -0.8f);
        glVertex2f(0.3f, -0.8f);
        glEnd();
        glBegin(GL_TRIANGLES);
        glVertex2f(-1.5f, 0);
        glVertex2f(-1.2f, 0.2f);
        glVertex2f(-1.4f, 0.5f);
        glEnd();
        glPointSize(1);
    }
    glLineWidth(1);
}

// One batch of 3,600 textured, depth-tested quads, a few of which have no area: a sliver
// across the whole window, quads with all corners in one place, quads folded onto a line.
// The layer draws the batch in one go; the quads of no area must leave the others alone.
void degenerateBatch()
{
    if (made().empty()) made().push_back(fineTexture());
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    const int n = 60;
    const float d = 2.0f / n;
    for (int i = 0; i < n * n; ++i) {
        const float x = -1 + d * float(i % n), y = -1 + d * float(i / n);
        paletteColor(i);
        float c[4][2] = {{x, y}, {x + d, y}, {x + d, y + d}, {x, y + d}};
        if (i % 997 == 500) { // a sliver across the window
            const float sliver[4][2] = {{-1, -0.9f}, {1, 0.9f}, {0, 0}, {0.5f, 0.45f}};
            std::memcpy(c, sliver, sizeof c);
        } else if (i % 997 == 501) { // every corner in one place
            for (auto &k : c)
                k[0] = x, k[1] = y;
        } else if (i % 997 == 502) { // folded onto its bottom edge
            c[2][1] = c[3][1] = y;
        }
        for (const auto &k : c) {
            glTexCoord2f(k[0] * 2 + 0.03f, k[1] * 3 + 0.07f);
            glVertex3f(k[0], k[1], 0.3f * k[0] - 0.2f * k[1]);
        }
    }
    glEnd();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

// Quads whose corners fold them over, so that their two triangles overlap and face opposite
// ways: which triangle is drawn last shows where they overlap, and culling and two-sided
// lighting take each triangle's own facing. Each panel draws a quad strip of two such quads
// and a GL_QUADS quad, smooth shaded from corner to corner, in a way of drawing of its own:
// filled, flat, culled, lit on both sides, as lines, and with a corner beyond the view volume.
void twistedQuad(GLenum mode, float x, float y, float half, bool strip)
{
    // A strip's quad has its corners in the order 0 1 3 2 round its boundary: given as a square's
    // corners in order, the boundary crosses itself.
    const float corners[4][2] = {{x - half, y - half}, {x + half, y - half}, {x + half, y + half},
                                 {x - half, y + half}};
    glBegin(mode);
    for (int i = 0; i < 4; ++i) {
        paletteColor(i + (strip ? 0 : 3));
        glNormal3f(0, 0, 1);
        glVertex2f(corners[i][0], corners[i][1]);
    }
    if (strip) { // a second quad, folded the other way
        paletteColor(5);
        glVertex2f(x + half, y + 3 * half);
        paletteColor(6);
        glVertex2f(x - half, y + 2 * half);
    }
    glEnd();
}

void twistedPanel(int index)
{
    panel(index, 3, 2);
    twistedQuad(GL_QUAD_STRIP, -0.45f, -0.55f, 0.35f, true);
    twistedQuad(GL_QUADS, 0.45f, 0.0f, 0.4f, false);
    // A polygon of five corners, folded: its fan's triangles face both ways.
    glBegin(GL_POLYGON);
    const float folded[5][2] = {{0.1f, -0.9f}, {0.9f, -0.9f}, {0.1f, -0.5f}, {0.9f, -0.3f}, {0.5f, -0.8f}};
    for (int i = 0; i < 5; ++i) {
        paletteColor(i + 2);
        glVertex2fv(folded[i]);
    }
    glEnd();
}

void twistedQuads()
{
    twistedPanel(0);
    glShadeModel(GL_FLAT);
    twistedPanel(1);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    twistedPanel(2);
    glCullFace(GL_FRONT);
    twistedPanel(3);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Lit on both sides: the back faces take the back material's colour.
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    material(GL_FRONT, GL_DIFFUSE, 0.9f, 0.5f, 0.1f);
    material(GL_BACK, GL_DIFFUSE, 0.1f, 0.5f, 0.9f);
    twistedPanel(4);
    resetLighting();
    glDisable(GL_LIGHTING);
    // Stretched past the panel's sides, every primitive goes through clipping.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glScalef(1.6f, 1, 1);
    twistedPanel(5);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// The same quads as lines, and as lines with only the front faces so.
void twistedQuadsLines()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    twistedPanel(0);
    glPolygonMode(GL_BACK, GL_FILL);
    twistedPanel(1);
    glPolygonMode(GL_FRONT, GL_POINT);
    glPointSize(3);
    twistedPanel(2);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1);
}

// ---- Per-fragment operations -------------------------------------------------------------------

// A quad whose corners differ in colour and alpha, the source of the blending cases.
void blendedQuad()
{
    glBegin(GL_QUADS);
    glColor4f(1, 0.2f, 0.1f, 0.2f);
    glVertex2f(-0.8f, -0.8f);
    glColor4f(0.2f, 1, 0.3f, 0.9f);
    glVertex2f(0.8f, -0.8f);
    glColor4f(0.1f, 0.3f, 1, 0.5f);
    glVertex2f(0.8f, 0.8f);
    glColor4f(0.9f, 0.9f, 0.2f, 0);
    glVertex2f(-0.8f, 0.8f);
    glEnd();
}

// Blending functions over a backdrop of colours and alphas, the source partly transparent and
// shaded from corner to corner.
void blendFunctions()
{
    const GLenum pairs[9][2] = {{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                                {GL_ONE, GL_ONE},
                                {GL_DST_COLOR, GL_ZERO},
                                {GL_ZERO, GL_SRC_COLOR},
                                {GL_ONE_MINUS_DST_COLOR, GL_ONE},
                                {GL_SRC_ALPHA_SATURATE, GL_ONE},
                                {GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA},
                                {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA},
                                {GL_ONE_MINUS_DST_ALPHA, GL_ONE_MINUS_SRC_COLOR}};
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        stripes();
        glEnable(GL_BLEND);
        glBlendFunc(pairs[i][0], pairs[i][1]);
        blendedQuad();
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
    }
}

// Two quads that cross in depth: the first drawn with GL_LESS, the second with each of the
// eight depth functions.
void depthFunctions()
{
    const GLenum functions[8] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                 GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < 8; ++i) {
        panel(i, 4, 2);
        glDepthFunc(GL_LESS);
        glBegin(GL_QUADS);
        glColor3f(0.9f, 0.3f, 0.2f);
        glVertex3f(-0.9f, -0.9f, -0.8f);
        glVertex3f(0.5f, -0.9f, -0.8f);
        glVertex3f(0.5f, 0.5f, 0.8f);
        glVertex3f(-0.9f, 0.5f, 0.8f);
        glEnd();
        glDepthFunc(functions[i]);
        glBegin(GL_QUADS);
        glColor3f(0.2f, 0.5f, 0.9f);
        glVertex3f(-0.5f, -0.5f, 0.6f);
        glVertex3f(0.9f, -0.5f, -0.6f);
        glVertex3f(0.9f, 0.9f, -0.6f);
        glVertex3f(-0.5f, 0.9f, 0.6f);
        glEnd();
        // Half of that quad once more, in another colour: where the quad wrote its depth,
        // GL_EQUAL and its kin draw it again.
        glColor3f(0.3f, 0.9f, 0.3f);
        glBegin(GL_TRIANGLES);
        glVertex3f(-0.5f, -0.5f, 0.6f);
        glVertex3f(0.9f, -0.5f, -0.6f);
        glVertex3f(0.9f, 0.9f, -0.6f);
        glEnd();
    }
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
}

// The depth mask off: a near quad drawn without writing depth is painted over by a far one;
// and the depth range squeezes and turns round what reaches the depth buffer.
void depthMaskAndRange()
{
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        glDepthMask(i == 1 ? GL_FALSE : GL_TRUE);
        if (i == 2) glDepthRange(0.5, 1);
        if (i == 3) glDepthRange(1, 0);
        glColor3f(0.9f, 0.8f, 0.2f);
        grid(-0.8f, -0.8f, 0.4f, 0.4f, 1);
        glDepthMask(GL_TRUE);
        glDepthRange(0, 1);
        glBegin(GL_QUADS);
        glColor3f(0.2f, 0.4f, 0.9f);
        glVertex3f(-0.4f, -0.4f, 0.5f);
        glVertex3f(0.8f, -0.4f, 0.5f);
        glColor3f(0.9f, 0.2f, 0.6f);
        glVertex3f(0.8f, 0.8f, -0.5f);
        glVertex3f(-0.4f, 0.8f, -0.5f);
        glEnd();
    }
    glDisable(GL_DEPTH_TEST);
}

// The scissor box: a clear and a drawing kept inside it, a box that reaches beyond the window.
void scissorTest()
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(20, 30, 100, 70);
    glClearColor(0.8f, 0.7f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(60, 50, 170, 160);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(-1, -1);
    glColor3f(0, 1, 0);
    glVertex2f(1, -0.8f);
    glColor3f(0, 0, 1);
    glVertex2f(0, 1);
    glEnd();
    glScissor(200, -20, 100, 80);
    glPointSize(30);
    glBegin(GL_POINTS);
    glColor3f(1, 1, 1);
    glVertex2f(0.75f, -0.8f);
    glEnd();
    glPointSize(1);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.1f, 0.15f, 0.2f, 1);
}

// glClear of colour and depth: the clear depth decides what draws after it, and the colour
// mask keeps channels from the clear as from drawing.
void clearBuffers()
{
    glClearColor(0.3f, 0.6f, 0.9f, 1);
    glClearDepth(0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS); // half in front of the cleared depth, half behind it
    glColor3f(1, 0.8f, 0.2f);
    glVertex3f(-0.9f, -0.9f, -0.5f);
    glVertex3f(0.9f, -0.9f, -0.5f);
    glVertex3f(0.9f, 0.9f, 0.5f);
    glVertex3f(-0.9f, 0.9f, 0.5f);
    glEnd();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(40, 40, 60, 180);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glClearColor(0.9f, 0.9f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.1f, 0.15f, 0.2f, 1);
    glClearDepth(1);
}

// ---- Matrices and GLU --------------------------------------------------------------------------

// A small house of two quads and a triangle, every corner of its own colour.
void house()
{
    glBegin(GL_QUADS);
    paletteColor(0);
    glVertex3f(-0.5f, -0.5f, 0);
    paletteColor(1);
    glVertex3f(0.5f, -0.5f, 0);
    paletteColor(2);
    glVertex3f(0.5f, 0.2f, 0);
    paletteColor(3);
    glVertex3f(-0.5f, 0.2f, 0);
    paletteColor(4);
    glVertex3f(-0.2f, -0.5f, 0.01f);
    glVertex3f(0.1f, -0.5f, 0.01f);
    glVertex3f(0.1f, 0, 0.01f);
    glVertex3f(-0.2f, 0, 0.01f);
    glEnd();
    glBegin(GL_TRIANGLES);
    paletteColor(5);
    glVertex3f(-0.6f, 0.2f, 0);
    paletteColor(6);
    glVertex3f(0.6f, 0.2f, 0);
    paletteColor(7);
    glVertex3f(0, 0.6f, 0);
    glEnd();
}

// The model-view stack: pushes and pops around turns about slanted axes, scales and moves;
// under glOrtho, and under an off-centre glFrustum.
void matrixStack()
{
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < 2; ++i) {
        panel(i, 2, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (i == 0)
            glOrtho(-1.2, 1.4, -1.3, 1.1, -3, 3);
        else
            glFrustum(-0.4, 0.6, -0.5, 0.45, 1, 8);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (i == 1) glTranslatef(0, 0, -3);
        glPushMatrix();
        glRotatef(25, 1, 2, 3);
        glPushMatrix();
        glTranslatef(-0.4f, 0.4f, 0);
        glScalef(0.8f, 1.2f, 1);
        house();
        glPopMatrix();
        glPushMatrix();
        glTranslatef(0.5f, -0.4f, 0.2f);
        glRotated(-70, -0.3, 1, 0.2);
        glScaled(1.1, 0.7, 0.9);
        house();
        glPopMatrix();
        glPopMatrix();
        glPushMatrix();
        glTranslated(-0.5, -0.6, -0.5);
        glRotatef(200, 0, 0, -1);
        glScalef(0.5f, -0.5f, 0.5f);
        house();
        glPopMatrix();
    }
    glDisable(GL_DEPTH_TEST);
}

// gluPerspective and gluLookAt: a checkered floor and a lit ball, seen from above at a slant.
void perspectiveLookAt()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, 1, 0.5, 20);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(3, 2.2, 4, 0, 0.3, 0, 0.1, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    for (int i = -4; i < 4; ++i)
        for (int j = -4; j < 4; ++j) {
            if ((i + j) % 2)
                glColor3f(0.8f, 0.8f, 0.7f);
            else
                glColor3f(0.2f, 0.3f, 0.5f);
            glVertex3f(float(i), 0, float(j));
            glVertex3f(float(i), 0, float(j + 1));
            glVertex3f(float(i + 1), 0, float(j + 1));
            glVertex3f(float(i + 1), 0, float(j));
        }
    glEnd();
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 1, 2, 1, 0);
    glTranslatef(0, 0.8f, 0);
    sphere();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

// A lit cylinder seen from the side and above.
void litQuadric(GLUquadric *quadric, double base, double top)
{
    glPushMatrix();
    glRotatef(-65, 1, 0, 0);
    glRotatef(20, 0, 0, 1);
    glTranslatef(0, 0, -0.7f);
    gluCylinder(quadric, base, top, 1.4, 14, 3);
    glPopMatrix();
}

void quadricLighting()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, -0.5f, 0.6f, 1, 0);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.6f, 0.6f, 0.6f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 15);
    glEnable(GL_DEPTH_TEST);
}

// GLU_SMOOTH, GLU_FLAT and GLU_NONE normals (the last leaves the current normal alone).
void cylinderNormals()
{
    quadricLighting();
    GLUquadric *quadric = gluNewQuadric();
    const GLenum normals[3] = {GLU_SMOOTH, GLU_FLAT, GLU_NONE};
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        gluQuadricNormals(quadric, normals[i % 3]);
        glShadeModel(i == 3 ? GL_FLAT : GL_SMOOTH);
        glNormal3f(0.3f, 0.6f, 0.7f);
        litQuadric(quadric, 0.6, 0.6);
    }
    glShadeModel(GL_SMOOTH);
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// Outside and inside orientation, each lit on both sides, and with the back faces culled.
void cylinderOrientation()
{
    quadricLighting();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    material(GL_BACK, GL_DIFFUSE, 0.2f, 0.5f, 0.9f);
    GLUquadric *quadric = gluNewQuadric();
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        gluQuadricOrientation(quadric, i % 2 ? GLU_INSIDE : GLU_OUTSIDE);
        if (i >= 2) glEnable(GL_CULL_FACE);
        litQuadric(quadric, 0.6, 0.5);
        glDisable(GL_CULL_FACE);
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// Texture coordinates on and off, on a cylinder and a cone.
void cylinderTexture()
{
    if (made().empty())
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8, GL_LINEAR));
    quadricLighting();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    GLUquadric *quadric = gluNewQuadric();
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        glTexCoord2f(0.3f, 0.6f); // what an untextured quadric leaves in place
        gluQuadricTexture(quadric, i % 2 ? GL_FALSE : GL_TRUE);
        litQuadric(quadric, 0.6, i < 2 ? 0.6 : 0.1);
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// Cones: narrowing to a point, widening from one, and two frusta of different slopes.
void cones()
{
    quadricLighting();
    GLUquadric *quadric = gluNewQuadric();
    const double radii[4][2] = {{0.7, 0}, {0, 0.7}, {0.8, 0.3}, {0.2, 0.6}};
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        litQuadric(quadric, radii[i][0], radii[i][1]);
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// glutSolidSphere at several numbers of slices and stacks.
void spheres()
{
    quadricLighting();
    const int divisions[4][2] = {{5, 3}, {8, 6}, {16, 9}, {40, 30}};
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        glPushMatrix();
        glRotatef(30, 1, 0.5f, 0);
        glutSolidSphere(0.85, divisions[i][0], divisions[i][1]);
        glPopMatrix();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// ---- State changed between the primitives of one batch ------------------------------------------
//
// The layer collects many glBegin/glEnd pairs into one batch before it draws. A value that the
// batch draws with (blending, the depth test, the bound texture and its parameters) must draw
// what was collected before it changes; a value that each vertex or primitive takes as it is
// specified (lights, materials, the shade model, polygon modes, culling, line width, point
// size) must hold for what comes after it and not for what came before. Each case draws in one
// viewport, so that nothing but the changes it shows comes between its primitives.

// The centre of cell `i` of a grid of `columns` x `rows` cells over the square [-1, 1]^2,
// counted row by row from the top left.
float cellX(int i, int columns)
{
    return -1 + (2.0f * float(i % columns) + 1) / float(columns);
}

float cellY(int i, int columns, int rows)
{
    return 1 - (2.0f * float(i / columns) + 1) / float(rows);
}

// A square centred at (x, y), `half` wide each way, its corners of four colours and alphas.
void tile(float x, float y, float half)
{
    glBegin(GL_QUADS);
    glColor4f(1, 0.2f, 0.1f, 0.3f);
    glVertex2f(x - half, y - half);
    glColor4f(0.2f, 1, 0.3f, 0.8f);
    glVertex2f(x + half, y - half);
    glColor4f(0.1f, 0.3f, 1, 0.5f);
    glVertex2f(x + half, y + half);
    glColor4f(0.9f, 0.9f, 0.2f, 0.1f);
    glVertex2f(x - half, y + half);
    glEnd();
}

// Squares over stripes with blending on throughout, the blend function changed before each
// (once to the one it has); then two squares with blending switched off and on between them.
void betweenBlendFunctions()
{
    stripes();
    glEnable(GL_BLEND);
    const GLenum pairs[10][2] = {{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                                 {GL_ONE, GL_ONE},
                                 {GL_ONE, GL_ONE},
                                 {GL_DST_COLOR, GL_ZERO},
                                 {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA},
                                 {GL_SRC_ALPHA_SATURATE, GL_ONE},
                                 {GL_ZERO, GL_ONE_MINUS_SRC_COLOR},
                                 {GL_DST_ALPHA, GL_ONE},
                                 {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                                 {GL_ONE_MINUS_DST_COLOR, GL_ONE}};
    for (int i = 0; i < 10; ++i) {
        glBlendFunc(pairs[i][0], pairs[i][1]);
        tile(cellX(i, 4), cellY(i, 4, 3), 0.21f);
    }
    glDisable(GL_BLEND);
    tile(cellX(10, 4), cellY(10, 4, 3), 0.21f);
    glEnable(GL_BLEND);
    tile(cellX(11, 4), cellY(11, 4, 3), 0.21f);
    glDisable(GL_BLEND);
}

// A slanted quad over the window, then squares level in depth that cross it, with the depth
// test on throughout and the depth function or the mask changed before each (each alone
// between some two); last two bands across them all, just in front of the slanted quad, which
// the depth each square wrote (or did not) hides or lets through.
void betweenDepthFunctions()
{
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glColor3f(0.5f, 0.5f, 0.5f);
    glVertex3f(-1, -1, -0.9f);
    glVertex3f(1, -1, 0.9f);
    glVertex3f(1, 1, 0.9f);
    glVertex3f(-1, 1, -0.9f);
    glEnd();
    const struct {
        GLenum function;
        GLboolean mask;
    } tests[8] = {{GL_LESS, GL_TRUE},      {GL_LESS, GL_FALSE},    {GL_GREATER, GL_FALSE},
                  {GL_GREATER, GL_TRUE},   {GL_ALWAYS, GL_TRUE},   {GL_ALWAYS, GL_FALSE},
                  {GL_NOTEQUAL, GL_FALSE}, {GL_GEQUAL, GL_TRUE}};
    for (int i = 0; i < 8; ++i) {
        glDepthFunc(tests[i].function);
        glDepthMask(tests[i].mask);
        const float x = cellX(i, 4), y = cellY(i, 4, 2), z = 0.9f * x;
        glBegin(GL_QUADS);
        paletteColor(i);
        glVertex3f(x - 0.21f, y - 0.3f, z);
        glVertex3f(x + 0.21f, y - 0.3f, z);
        paletteColor(i + 3);
        glVertex3f(x + 0.21f, y + 0.3f, z);
        glVertex3f(x - 0.21f, y + 0.3f, z);
        glEnd();
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColor3f(1, 1, 1);
    for (float y : {0.4f, -0.6f}) {
        glBegin(GL_QUADS);
        glVertex3f(-1, y - 0.06f, -0.85f);
        glVertex3f(1, y - 0.06f, 0.95f);
        glVertex3f(1, y + 0.06f, 0.95f);
        glVertex3f(-1, y + 0.06f, -0.85f);
        glEnd();
    }
    glDisable(GL_DEPTH_TEST);
}

// Above, squares of three textures, bound in turn before each (once to the one bound, with
// texturing switched off), and an image changed in part between two squares of one texture;
// below, texturing on throughout, one texture whose filters, wrap modes and border colour
// change before each square, one of them a mipmap filter without mipmaps, which leaves it
// untextured.
void betweenTextures()
{
    if (made().empty()) {
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
        made().push_back(patternTexture(GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, 8, 2));
        made().push_back(patternTexture(GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 2, 8));
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 16, 16));
    }
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    const GLubyte dark = 40, light = 230;
    glBindTexture(GL_TEXTURE_2D, made()[2]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, &dark);
    const int bound[8] = {0, 1, 2, 0, 0, 1, 2, 2};
    for (int i = 0; i < 8; ++i) {
        if (i == 7)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, &light);
        glBindTexture(GL_TEXTURE_2D, made()[bound[i]]);
        if (i == 4) glDisable(GL_TEXTURE_2D);
        if (i == 5) glEnable(GL_TEXTURE_2D);
        const float x = cellX(i, 4), y = cellY(i, 4, 4);
        texturedQuad(x - 0.2f, y - 0.2f, x + 0.2f, y + 0.2f);
    }
    const struct {
        GLenum min, mag, wrapS, wrapT;
        float from, to; // the texture coordinates across the square
    } settings[8] = {
        {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT, -2, 3.1f},
        {GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_REPEAT, -2, 3.1f},
        {GL_NEAREST, GL_LINEAR, GL_REPEAT, GL_REPEAT, 0.31f, 0.62f},
        {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT, 0.31f, 0.62f},
        {GL_NEAREST, GL_LINEAR, GL_CLAMP, GL_CLAMP_TO_EDGE, -0.4f, 1.45f},
        {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, GL_REPEAT, -0.4f, 1.45f},
        {GL_NEAREST, GL_LINEAR, GL_CLAMP, GL_CLAMP, -0.4f, 1.45f},
        {GL_NEAREST, GL_LINEAR, GL_CLAMP, GL_CLAMP, -0.4f, 1.45f}, // only the border changes
    };
    glBindTexture(GL_TEXTURE_2D, made()[3]);
    const GLfloat green[4] = {0.2f, 0.9f, 0.4f, 1}, violet[4] = {0.6f, 0.2f, 0.9f, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, green);
    for (int i = 0; i < 8; ++i) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(settings[i].min));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(settings[i].mag));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(settings[i].wrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(settings[i].wrapT));
        if (i == 7) glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, violet);
        const float x = cellX(i + 8, 4), y = cellY(i + 8, 4, 4);
        const float from = settings[i].from, to = settings[i].to;
        texturedQuad(x - 0.2f, y - 0.2f, x + 0.2f, y + 0.2f, from, from, to, to);
    }
    glDisable(GL_TEXTURE_2D);
}

// Squares over stripes with, before each, the colour mask changed; then, the scissor test on
// throughout, the scissor box; then, the depth test on throughout, the depth range, which puts
// each square in front of a band or behind it.
void betweenMasks()
{
    stripes();
    const GLboolean masks[4][4] = {{GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE},
                                   {GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE},
                                   {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE},
                                   {GL_FALSE, GL_FALSE, GL_TRUE, GL_TRUE}};
    for (int i = 0; i < 4; ++i) {
        glColorMask(masks[i][0], masks[i][1], masks[i][2], masks[i][3]);
        tile(cellX(i, 4), cellY(i, 4, 3), 0.21f);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    for (int i = 4; i < 8; ++i) {
        // A box over part of the square's cell, in the window's pixels.
        const int left = 64 * (i - 4), bottom = 85;
        glScissor(left + 4 + 9 * (i - 4), bottom + 6, 30 + 5 * (i - 4), 40 - 6 * (i - 4));
        tile(cellX(i, 4), cellY(i, 4, 3), 0.21f);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    const float y = cellY(8, 4, 3);
    glBegin(GL_QUADS);
    glColor3f(0.9f, 0.9f, 0.9f);
    glVertex3f(-1, y - 0.08f, 0);
    glVertex3f(1, y - 0.08f, 0);
    glVertex3f(1, y + 0.08f, 0);
    glVertex3f(-1, y + 0.08f, 0);
    glEnd();
    const double ranges[4][2] = {{0, 0.4}, {0.6, 1}, {1, 0}, {0.45, 0.45}};
    for (int i = 8; i < 12; ++i) {
        glDepthRange(ranges[i - 8][0], ranges[i - 8][1]);
        tile(cellX(i, 4), cellY(i, 4, 3), 0.21f);
    }
    glDepthRange(0, 1);
    glDisable(GL_DEPTH_TEST);
}

// Lines and strips, one glBegin/glEnd each, the width changed before each (once to the width
// it has): each as wide as the width set before it.
void betweenLineWidths()
{
    windowCoordinates();
    const float widths[10] = {1, 4, 2, 7, 1.3f, 3, 3, 9, 2.2f, 5};
    for (int i = 0; i < 10; ++i) {
        glLineWidth(widths[i]);
        const float x = 14.3f + 24 * i;
        if (i % 3 == 0) {
            glBegin(GL_LINE_STRIP);
            paletteColor(i);
            glVertex2f(x, 10.2f);
            paletteColor(i + 1);
            glVertex2f(x + 12, 60.7f);
            paletteColor(i + 2);
            glVertex2f(x - 3, 118.4f);
            glEnd();
        } else {
            glBegin(GL_LINES);
            paletteColor(i);
            glVertex2f(x - 6, 12.6f);
            glVertex2f(x + 9, 115.1f);
            paletteColor(i + 4);
            glVertex2f(x - 8, 140.3f + i * 2);
            glVertex2f(x + 14, 130.8f + i * 9);
            glEnd();
        }
    }
    glLineWidth(1);
}

// Points, one glBegin/glEnd each, the size changed before each (once to the size it has).
void betweenPointSizes()
{
    windowCoordinates();
    const float sizes[16] = {1, 5, 2, 8, 3.3f, 11, 6, 6, 1.2f, 14, 4, 9.7f, 2, 13, 7, 3};
    for (int i = 0; i < 16; ++i) {
        glPointSize(sizes[i]);
        const float x = 20 + 64 * (i % 4) + 0.3f * (i % 3), y = 20 + 64 * (i / 4) + 0.2f * (i % 5);
        glBegin(GL_POINTS);
        paletteColor(i);
        glVertex2f(x, y);
        paletteColor(i + 1);
        glVertex2f(x + 24.5f, y + 6);
        paletteColor(i + 2);
        glVertex2f(x + 10, y + 30.25f);
        glEnd();
    }
    glPointSize(1);
}

// A quad at (x, y), `half` wide each way, turning counter-clockwise or clockwise, its corners
// of four colours.
void turningQuad(float x, float y, float half, bool clockwise, int color)
{
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        const int c = clockwise ? 3 - k : k;
        paletteColor(color + c);
        glVertex2f(x + half * corners[c][0], y + half * corners[c][1]);
    }
    glEnd();
}

// Quads facing front and back in turn, the polygon modes of either face changed before each.
void betweenPolygonModes()
{
    glPointSize(3);
    const GLenum modes[12][2] = {{GL_FILL, GL_FILL},  {GL_LINE, GL_LINE},  {GL_POINT, GL_POINT},
                                 {GL_FILL, GL_LINE},  {GL_LINE, GL_POINT}, {GL_POINT, GL_FILL},
                                 {GL_LINE, GL_FILL},  {GL_FILL, GL_POINT}, {GL_POINT, GL_LINE},
                                 {GL_LINE, GL_LINE},  {GL_FILL, GL_FILL},  {GL_POINT, GL_POINT}};
    for (int i = 0; i < 12; ++i) {
        glPolygonMode(GL_FRONT, modes[i][0]);
        glPolygonMode(GL_BACK, modes[i][1]);
        turningQuad(cellX(i, 4), cellY(i, 4, 3), 0.19f, i % 2 == 1, i);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1);
}

// Quads facing front and back in turn with culling on throughout, the culled face and the
// front face changed before each.
void betweenFaces()
{
    glEnable(GL_CULL_FACE);
    const struct {
        GLenum cull, front;
    } faces[12] = {{GL_BACK, GL_CCW},  {GL_BACK, GL_CCW},  {GL_FRONT, GL_CCW},
                   {GL_FRONT, GL_CCW}, {GL_BACK, GL_CW},   {GL_BACK, GL_CW},
                   {GL_FRONT, GL_CW},  {GL_FRONT, GL_CW},  {GL_FRONT_AND_BACK, GL_CCW},
                   {GL_BACK, GL_CCW},  {GL_FRONT, GL_CW},  {GL_BACK, GL_CCW}};
    for (int i = 0; i < 12; ++i) {
        glCullFace(faces[i].cull);
        glFrontFace(faces[i].front);
        turningQuad(cellX(i, 4), cellY(i, 4, 3), 0.19f, i % 2 == 1, i);
    }
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
}

// Triangles, quads, fans and polygons in turn, the shade model changed before each.
void betweenShadeModels()
{
    for (int i = 0; i < 12; ++i) {
        glShadeModel(i % 2 ? GL_FLAT : GL_SMOOTH);
        const float x = cellX(i, 4), y = cellY(i, 4, 3);
        const GLenum kinds[4] = {GL_TRIANGLES, GL_QUADS, GL_TRIANGLE_FAN, GL_POLYGON};
        const int corners = i % 4 == 0 ? 3 : i % 4 == 1 ? 4 : 5;
        glBegin(kinds[(i / 2 + i) % 4 == 0 ? 0 : i % 4]);
        for (int k = 0; k < corners; ++k) {
            const float angle = 2 * kPi * float(k) / float(corners) + 0.3f;
            paletteColor(i + 2 * k);
            glVertex2f(x + 0.22f * std::cos(angle), y + 0.3f * std::sin(angle));
        }
        glEnd();
    }
    glShadeModel(GL_SMOOTH);
}

// Lit grids with lighting and light 0 on throughout: before each, the light moves, turns its
// spot, narrows its cone, becomes directional, changes colour and attenuation.
void betweenLightSettings()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.4f, 0.4f, 0.4f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10);
    const struct {
        float x, y, z, w;             // the place, from the cell's centre (or a direction)
        float spot[3], cutoff, exponent;
        float diffuse[3], linear;
    } settings[6] = {
        {-0.2f, 0.1f, 0.8f, 1, {0, 0, -1}, 180, 0, {1, 0.9f, 0.7f}, 0},
        {0.15f, -0.2f, 0.6f, 1, {0, 0, -1}, 35, 4, {0.7f, 1, 0.7f}, 0},
        {0.15f, -0.2f, 0.6f, 1, {0.4f, 0.3f, -1}, 35, 4, {0.7f, 1, 0.7f}, 0},
        {0.15f, -0.2f, 0.6f, 1, {0.4f, 0.3f, -1}, 20, 0, {0.7f, 1, 0.7f}, 0},
        {0.3f, 0.5f, 1, 0, {0, 0, -1}, 180, 0, {0.6f, 0.7f, 1}, 0},
        {0, 0, 0.5f, 1, {0, 0, -1}, 180, 0, {1, 1, 1}, 1.5f},
    };
    for (int i = 0; i < 6; ++i) {
        const auto &s = settings[i];
        const float x = cellX(i, 3), y = cellY(i, 3, 2);
        if (s.w != 0)
            light(GL_LIGHT0, GL_POSITION, x + s.x, y + s.y, s.z, 1);
        else
            light(GL_LIGHT0, GL_POSITION, s.x, s.y, s.z, 0);
        light(GL_LIGHT0, GL_SPOT_DIRECTION, s.spot[0], s.spot[1], s.spot[2], 0);
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, s.cutoff);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, s.exponent);
        light(GL_LIGHT0, GL_DIFFUSE, s.diffuse[0], s.diffuse[1], s.diffuse[2], 1);
        light(GL_LIGHT0, GL_SPECULAR, s.diffuse[0], s.diffuse[1], s.diffuse[2], 1);
        glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, s.linear);
        grid(x - 0.3f, y - 0.45f, x + 0.3f, y + 0.45f, 12);
    }
    glDisable(GL_LIGHTING);
}

// Lit grids with lighting on throughout: before each, the material changes (and within one
// glBegin/glEnd, between its rows of quads), then colour material tracks one colour of it and
// another, and leaves it as it tracked it.
void betweenMaterials()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.2f, 0.4f, 1, 1);
    light(GL_LIGHT0, GL_AMBIENT, 0.3f, 0.3f, 0.3f, 1);
    light(GL_LIGHT0, GL_DIFFUSE, 0.7f, 0.7f, 0.7f, 1);
    auto cell = [](int i, bool colored) {
        const float x = cellX(i, 3), y = cellY(i, 3, 3);
        grid(x - 0.3f, y - 0.3f, x + 0.3f, y + 0.3f, 8, colored);
    };
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.9f, 0.2f, 0.1f);
    cell(0, false);
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.2f, 0.8f, 0.3f);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 1, 1, 1);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20);
    cell(1, false);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0, 0, 0);
    material(GL_FRONT_AND_BACK, GL_EMISSION, 0.3f, 0, 0.4f);
    cell(2, false);
    material(GL_FRONT_AND_BACK, GL_EMISSION, 0, 0, 0);
    material(GL_FRONT_AND_BACK, GL_AMBIENT, 0.9f, 0.9f, 0);
    cell(3, false);
    material(GL_FRONT_AND_BACK, GL_AMBIENT, 0.2f, 0.2f, 0.2f);
    // Within one glBegin/glEnd: each row of quads takes the diffuse colour given before it.
    {
        const float x = cellX(4, 3), y = cellY(4, 3, 3);
        glNormal3f(0, 0, 1);
        glBegin(GL_QUADS);
        for (int j = 0; j < 6; ++j) {
            material(GL_FRONT_AND_BACK, GL_DIFFUSE, kPalette[j][0], kPalette[j][1],
                     kPalette[j][2]);
            const float y0 = y - 0.3f + 0.1f * j, y1 = y0 + 0.1f;
            for (int k = 0; k < 6; ++k) {
                const float x0 = x - 0.3f + 0.1f * k, x1 = x0 + 0.1f;
                glVertex2f(x0, y0);
                glVertex2f(x1, y0);
                glVertex2f(x1, y1);
                glVertex2f(x0, y1);
            }
        }
        glEnd();
    }
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    cell(5, true);
    glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
    cell(6, true);
    glDisable(GL_COLOR_MATERIAL);
    cell(7, false); // the emission and the diffuse colour as last tracked
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT);
    glEnable(GL_COLOR_MATERIAL);
    cell(8, true);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
}

// Grids in turn with lighting switched off and on, a second light on and the first off, both
// faces lit (the grid turned away), and the normals of a squashed grid normalised or not.
void betweenLightingSwitches()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.3f, 0.5f, 1, 0);
    light(GL_LIGHT1, GL_POSITION, -1, -0.2f, 0.6f, 0);
    light(GL_LIGHT1, GL_DIFFUSE, 0.9f, 0.3f, 0.2f, 1);
    material(GL_BACK, GL_DIFFUSE, 0.2f, 0.4f, 0.9f);
    auto cell = [](int i, bool colored) {
        const float x = cellX(i, 3), y = cellY(i, 3, 2);
        grid(x - 0.3f, y - 0.45f, x + 0.3f, y + 0.45f, 8, colored);
    };
    cell(0, false);
    glDisable(GL_LIGHTING);
    cell(1, true);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    cell(2, false);
    glDisable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    {
        // Turned away about its own upright axis: its back faces the viewer, lit from behind
        // its normal.
        const float x = cellX(3, 3), y = cellY(3, 3, 2);
        glPushMatrix();
        glTranslatef(x, y, 0);
        glRotatef(180, 0, 1, 0);
        grid(-0.3f, -0.45f, 0.3f, 0.45f, 8);
        glPopMatrix();
    }
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glEnable(GL_LIGHT0);
    for (int i = 4; i < 6; ++i) {
        if (i == 5) glEnable(GL_NORMALIZE);
        const float x = cellX(i, 3), y = cellY(i, 3, 2);
        glPushMatrix();
        glTranslatef(x, y, 0);
        glScalef(0.3f, 0.45f, 0.25f);
        glRotatef(35, 1, 1, 0);
        grid(-1, -1, 1, 1, 8);
        glPopMatrix();
    }
    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHTING);
}

// Drawing straight after glPopMatrix, with no other matrix call between: the model-view, the
// projection and the texture matrix popped back from a pushed one that drew, and the normals
// of a lit grid with them.
//
// The texture matrix is popped back to the identity, not from it: popped from an identity back
// to a scaled matrix, Mesa 22.3's own fixed function goes on drawing with the identity until
// the texture matrix next changes, where OpenGL (and the layer) draws with the scaled one.
void afterPopMatrix()
{
    glPointSize(5);
    glLineWidth(3);
    auto shapes = [] {
        house();
        glBegin(GL_LINES);
        paletteColor(4);
        glVertex2f(-0.8f, -0.8f);
        glVertex2f(0.3f, -0.6f);
        glEnd();
        glBegin(GL_POINTS);
        paletteColor(6);
        glVertex2f(0.7f, -0.7f);
        glEnd();
    };
    panel(0, 2, 2);
    glPushMatrix();
    glTranslatef(0.35f, 0.3f, 0);
    glScalef(0.6f, 0.6f, 1);
    shapes();
    glPopMatrix();
    shapes();
    panel(1, 2, 2);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glRotatef(20, 0, 0, 1);
    glScalef(0.5f, 0.7f, 1);
    shapes();
    glPopMatrix();
    shapes();
    glMatrixMode(GL_MODELVIEW);
    panel(2, 2, 2);
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glScalef(2, 1.5f, 1);
    glRotatef(15, 0, 0, 1);
    texturedQuad(-0.9f, 0.05f, 0.9f, 0.9f);
    glPopMatrix();
    texturedQuad(-0.9f, -0.9f, 0.9f, -0.05f);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
    panel(3, 2, 2);
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.3f, 0.5f, 1, 0);
    glPushMatrix();
    glRotatef(50, 1, 0.3f, 0);
    grid(-0.9f, 0.1f, 0.9f, 0.9f, 8);
    glPopMatrix();
    grid(-0.9f, -0.9f, 0.9f, -0.1f, 8);
    glDisable(GL_LIGHTING);
    glPointSize(1);
    glLineWidth(1);
}

// ---- GLU's cylinder and matrices, GLUT's sphere, at every setting ---------------------------

// A cylinder seen from the side and above, as litQuadric places it, of any size and counts.
void slantedCylinder(GLUquadric *quadric, double base, double top, double height, int slices,
                     int stacks)
{
    glPushMatrix();
    glRotatef(-65, 1, 0, 0);
    glRotatef(20, 0, 0, 1);
    glTranslatef(0, 0, float(-height / 2));
    gluCylinder(quadric, base, top, height, slices, stacks);
    glPopMatrix();
}

// Cylinders, cones and frusta of several sizes, lit, at slice counts from 2 to past GLU's
// limit of 239 and stack counts from 1 to many.
void cylinderCounts()
{
    quadricLighting();
    GLUquadric *quadric = gluNewQuadric();
    struct Shape {
        double base, top, height;
        int slices, stacks;
    };
    const Shape shapes[9] = {{0.6, 0.6, 1.4, 2, 1},   {0.7, 0.2, 1.2, 3, 2},  {0.5, 0.5, 1, 7, 5},
                             {0.8, 0.1, 1.5, 239, 1}, {0.4, 0.8, 1.3, 240, 3}, {0.6, 0.6, 1.2, 1000, 2},
                             {0.9, 0.9, 0.4, 9, 60},  {0.2, 0.7, 0.9, 31, 13}, {0.05, 0.95, 1.6, 12, 4}};
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        const Shape &s = shapes[i];
        slantedCylinder(quadric, s.base, s.top, s.height, s.slices, s.stacks);
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// Flat normals outside and inside, under flat and smooth shading, on a cylinder and a cone; and
// no normals at all with a slanted current normal.
void cylinderFlatInside()
{
    quadricLighting();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    material(GL_BACK, GL_DIFFUSE, 0.2f, 0.5f, 0.9f);
    GLUquadric *quadric = gluNewQuadric();
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        gluQuadricNormals(quadric, i < 6 ? GLU_FLAT : GLU_NONE);
        gluQuadricOrientation(quadric, i % 2 ? GLU_INSIDE : GLU_OUTSIDE);
        glShadeModel(i % 3 == 2 ? GL_SMOOTH : GL_FLAT);
        glNormal3f(-0.4f, 0.5f, 0.8f);
        slantedCylinder(quadric, 0.7, i < 3 ? 0.7 : 0.15, 1.3, 5 + i, 1 + i % 3);
    }
    glShadeModel(GL_SMOOTH);
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// One draw style over a grid of panels: smooth and no normals (GLU's flat normals are unset
// memory in the line and point styles), outside and inside, with texture coordinates and
// without, lit and unlit.
void cylinderStyle(GLenum style)
{
    if (made().empty())
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8, GL_NEAREST));
    GLUquadric *quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, style);
    glPointSize(2);
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        quadricLighting();
        if (i >= 6) glDisable(GL_LIGHTING);
        if (i % 3 == 2) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, made()[0]);
        }
        gluQuadricNormals(quadric, i % 4 == 3 ? GLU_NONE : GLU_SMOOTH);
        gluQuadricOrientation(quadric, i % 2 ? GLU_INSIDE : GLU_OUTSIDE);
        gluQuadricTexture(quadric, i % 3 == 2 ? GL_TRUE : GL_FALSE);
        glNormal3f(0.3f, 0.6f, 0.7f);
        glColor3f(0.9f, 0.7f, 0.3f);
        const double top = i % 3 == 1 ? 0.2 : 0.65;
        slantedCylinder(quadric, 0.65, top, 1.4, 6 + 3 * i, 1 + i % 4);
        glDisable(GL_TEXTURE_2D);
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void cylinderLine() { cylinderStyle(GLU_LINE); }
void cylinderSilhouette() { cylinderStyle(GLU_SILHOUETTE); }
void cylinderPoint() { cylinderStyle(GLU_POINT); }

// Unlit, where normals do not count: every style with flat normals too, beside one another.
void cylinderStylesFlat()
{
    GLUquadric *quadric = gluNewQuadric();
    const GLenum styles[4] = {GLU_FILL, GLU_LINE, GLU_SILHOUETTE, GLU_POINT};
    gluQuadricNormals(quadric, GLU_FLAT);
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        gluQuadricDrawStyle(quadric, styles[i]);
        glColor3f(0.3f + 0.2f * i, 0.9f, 0.5f);
        slantedCylinder(quadric, 0.8, 0.4, 1.5, 11, 4);
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
}

// What GLU draws for sizes at the edge of what it takes: no height but a slope (a flat ring),
// no radius (a line), one radius zero; and what it refuses, drawn between shapes it takes, so
// that a refused call that drew anything would show.
void cylinderDegenerate()
{
    quadricLighting();
    GLUquadric *quadric = gluNewQuadric();
    const double shapes[9][5] = {{0.8, 0.3, 0, 8, 2},  {0, 0, 1.2, 6, 3},   {0.7, 0, 1.2, 9, 1},
                                 {0.6, 0.6, 1, 1, 1},  {0.6, 0.6, 1, 5, 0}, {-0.6, 0.6, 1, 5, 1},
                                 {0.6, 0.6, -1, 5, 1}, {0.6, 0.6, 0, 5, 1}, {0.6, 0.6, 1.2, 4, 1}};
    glPointSize(3);
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        gluQuadricDrawStyle(quadric, i == 1 ? GLU_LINE : GLU_FILL);
        const auto &s = shapes[i];
        slantedCylinder(quadric, s[0], s[1], s[2], int(s[3]), int(s[4]));
    }
    // An unknown style is refused and the last one kept.
    gluQuadricDrawStyle(quadric, GLU_POINT);
    gluQuadricDrawStyle(quadric, GLU_SMOOTH);
    panel(4, 3, 3);
    slantedCylinder(quadric, 0.3, 0.3, 0.8, 7, 2);
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// glutSolidSphere of several radii (one past the panel, one negative) and counts: two stacks,
// one or two slices, many of either.
void sphereCounts()
{
    quadricLighting();
    const double radii[9] = {0.3, 0.9, 1.3, 0.7, 0.8, -0.7, 0.85, 0.6, 0.75};
    const int divisions[9][2] = {{12, 8}, {3, 2}, {30, 20}, {2, 2}, {1, 2},
                                 {16, 12}, {239, 3}, {100, 80}, {4, 120}};
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        glPushMatrix();
        glRotatef(30, 1, 0.5f, 0);
        glutSolidSphere(radii[i], divisions[i][0], divisions[i][1]);
        glPopMatrix();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// The sphere leaves the current normal as it was and the client arrays off, even ones the
// program had on: the quad after it is lit by the normal set before it, and the arrays that
// were on draw nothing more.
void sphereLeavesState()
{
    quadricLighting();
    static const GLfloat quad[4][2] = {{-0.9f, -0.9f}, {0.9f, -0.9f}, {0.9f, -0.2f}, {-0.9f, -0.2f}};
    for (int i = 0; i < 2; ++i) {
        panel(i, 2, 1);
        glNormal3f(i ? -0.6f : 0.6f, 0.3f, 0.75f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glPushMatrix();
        glTranslatef(0, 0.45f, 0);
        glutSolidSphere(0.45, 14, 10);
        glPopMatrix();
        glBegin(GL_QUADS);
        for (const auto &v : quad)
            glVertex2fv(v);
        glEnd();
        glVertexPointer(2, GL_FLOAT, 0, quad);
        glTranslatef(0.1f, 0.1f, 0.5f);
        glDrawArrays(GL_QUADS, 0, 4); // off: nothing
        glLoadIdentity();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// A scene for the cameras: a checkered floor, a lit ball and a lit cone on it.
void cameraScene()
{
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    for (int i = -4; i < 4; ++i)
        for (int j = -4; j < 4; ++j) {
            if ((i + j) % 2)
                glColor3f(0.8f, 0.8f, 0.7f);
            else
                glColor3f(0.2f, 0.3f, 0.5f);
            glVertex3f(float(i), 0, float(j));
            glVertex3f(float(i), 0, float(j + 1));
            glVertex3f(float(i + 1), 0, float(j + 1));
            glVertex3f(float(i + 1), 0, float(j));
        }
    glEnd();
    quadricLighting();
    glPushMatrix();
    glTranslatef(0, 0.8f, 0);
    glutSolidSphere(0.8, 20, 14);
    glTranslatef(1.6f, -0.8f, -1);
    glRotatef(-90, 1, 0, 0);
    GLUquadric *quadric = gluNewQuadric();
    gluCylinder(quadric, 0.5, 0, 1.5, 12, 2);
    gluDeleteQuadric(quadric);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

// gluPerspective at narrow and wide angles, aspects above and below 1 and negative, near
// planes close and far; and the calls GLU leaves undone (no depth, no angle, no aspect), which
// keep the glOrtho before them.
void perspectives()
{
    const double settings[9][4] = {{50, 1.6, 0.5, 20},  {20, 0.6, 3, 12},   {120, 1, 0.1, 50},
                                   {75, 2.5, 1, 8},     {170, 0.9, 0.05, 6}, {60, -1.3, 0.5, 20},
                                   {45, 1, 5, 5},       {0, 1, 0.5, 20},     {60, 0, 0.5, 20}};
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (i >= 6) glOrtho(-5, 5, -5, 5, -10, 10); // what the undone calls leave
        const auto &s = settings[i];
        gluPerspective(s[0], s[1], s[2], s[3]);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(3, 2.2, 4, 0, 0.3, 0, 0, 1, 0);
        cameraScene();
    }
}

// gluLookAt from several eyes at several centres, with up vectors slanted, long, downward, of
// no length and along the view (which collapses the picture, on the desktop too).
void lookAts()
{
    const double views[9][9] = {
        {3, 2.2, 4, 0, 0.3, 0, 0.1, 1, 0},  {0, 6, 0.01, 0, 0, 0, 0, 1, 0},
        {-4, 1, -2, 1, 0, 1, 0, 1, 0},      {2, 5, 3, 0, 0, 0, 0, 0, -1},
        {4, 0.5, 0, 0, 0.5, 0, 0.3, -1, 0.2}, {1, 3, 5, -1, 0, -1, 0, 300, 0},
        {0, 4, 0, 0, 0, 0, 0, 1, 0},        {3, 3, 3, 0, 0, 0, 0, 0, 0},
        {3, 2, 4, 3, 2, 4, 0, 1, 0}};
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, 1, 0.3, 30);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const auto &v = views[i];
        gluLookAt(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        glPointSize(3);
        cameraScene();
        glBegin(GL_POINTS);
        glColor3f(1, 0.2f, 0.2f);
        glVertex3f(0.2f, 0.3f, 0.4f);
        glEnd();
    }
}

void rectangle(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// gluOrtho2D: a court of its own units, as the court program uses it.
void ortho2D()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 600, 0, 400);
    glMatrixMode(GL_MODELVIEW);
    glColor3f(0.9f, 0.8f, 0.2f);
    rectangle(50, 50, 550, 350);
    glColor3f(0.2f, 0.4f, 0.9f);
    rectangle(280, 0, 320, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(1, -1, 1, -1); // turned half a turn
    glMatrixMode(GL_MODELVIEW);
    glColor3f(0.8f, 0.2f, 0.3f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0.2f, 0.2f);
    glVertex2f(0.9f, 0.3f);
    glVertex2f(0.5f, 0.9f);
    glEnd();
}

// gluDisk and gluPartialDisk: with a hole and without, of one loop and many, partial sweeps
// forward, backward and past a turn; lit, textured, outside and inside, in every style.
void disksInStyle(GLenum style)
{
    if (made().empty())
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8, GL_NEAREST));
    GLUquadric *quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, style);
    glPointSize(2);
    struct Shape {
        double inner, outer;
        int slices, loops;
        double start, sweep; // a sweep of 0: the whole disk, by gluDisk
    };
    const Shape shapes[9] = {{0.3, 0.9, 12, 3, 0, 0},   {0, 0.85, 7, 2, 0, 0},
                             {0.5, 0.9, 3, 1, 0, 0},    {0.2, 0.9, 9, 4, 30, 90},
                             {0, 0.9, 11, 3, -45, 200}, {0.4, 0.8, 6, 2, 100, -250},
                             {0, 0.9, 40, 5, 400, 120}, {0.6, 0.6, 8, 2, 0, 0},
                             {0.1, 0.95, 239, 2, 20, 400}};
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        quadricLighting();
        glDisable(GL_DEPTH_TEST);
        if (i % 3 == 2) glDisable(GL_LIGHTING);
        if (i % 2) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, made()[0]);
        }
        gluQuadricTexture(quadric, i % 2 ? GL_TRUE : GL_FALSE);
        gluQuadricOrientation(quadric, i % 4 == 3 ? GLU_INSIDE : GLU_OUTSIDE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, i % 4 == 3);
        gluQuadricNormals(quadric, i == 5 ? GLU_NONE : i == 4 ? GLU_FLAT : GLU_SMOOTH);
        glColor3f(0.9f, 0.6f, 0.3f);
        glPushMatrix();
        glRotatef(-35, 1, 0.3f, 0);
        const Shape &s = shapes[i];
        if (s.sweep == 0)
            gluDisk(quadric, s.inner, s.outer, s.slices, s.loops);
        else
            gluPartialDisk(quadric, s.inner, s.outer, s.slices, s.loops, s.start, s.sweep);
        glPopMatrix();
        glDisable(GL_TEXTURE_2D);
    }
    gluDeleteQuadric(quadric);
    glDisable(GL_LIGHTING);
}

void disksFill() { disksInStyle(GLU_FILL); }
void disksLine() { disksInStyle(GLU_LINE); }
void disksSilhouette() { disksInStyle(GLU_SILHOUETTE); }
void disksPoint() { disksInStyle(GLU_POINT); }

// gluSphere: of several radii and counts, textured and not (GLU draws the caps as fans only
// without texture), smooth, flat and no normals, outside and inside, in every style; flat
// normals only where GLU's are its faces' (filled), as elsewhere they are unset memory.
void gluSpheresInStyle(GLenum style)
{
    if (made().empty())
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8, GL_NEAREST));
    GLUquadric *quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, style);
    glPointSize(2);
    const double radii[9] = {0.85, 0.6, 0.9, 0.75, 0.8, 0.3, 0.9, 0.7, 0.85};
    const int counts[9][2] = {{24, 16}, {3, 2}, {40, 30}, {7, 5}, {11, 1},
                              {12, 8},  {239, 3}, {5, 239}, {16, 12}};
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        quadricLighting();
        if (i == 8) glDisable(GL_LIGHTING);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, i == 4);
        if (i % 2) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, made()[0]);
        }
        gluQuadricTexture(quadric, i % 2 ? GL_TRUE : GL_FALSE);
        const bool flat = (i == 3 || i == 6) && style == GLU_FILL;
        gluQuadricNormals(quadric, flat ? GLU_FLAT : i == 5 ? GLU_NONE : GLU_SMOOTH);
        gluQuadricOrientation(quadric, i == 4 || i == 7 ? GLU_INSIDE : GLU_OUTSIDE);
        glShadeModel(i == 6 ? GL_FLAT : GL_SMOOTH);
        glNormal3f(0.3f, 0.5f, 0.8f);
        glColor3f(0.9f, 0.6f, 0.3f);
        glPushMatrix();
        glRotatef(-60, 1, 0.2f, 0);
        gluSphere(quadric, radii[i], counts[i][0], counts[i][1]);
        glPopMatrix();
        glDisable(GL_TEXTURE_2D);
    }
    glShadeModel(GL_SMOOTH);
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void gluSpheresFill() { gluSpheresInStyle(GLU_FILL); }
void gluSpheresLine() { gluSpheresInStyle(GLU_LINE); }
void gluSpheresPoint() { gluSpheresInStyle(GLU_POINT); }

// ---- Vertex arrays -----------------------------------------------------------------------------

std::size_t bytesOfType(GLenum type)
{
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    case GL_DOUBLE: return 8;
    default: return 4;
    }
}

template <typename T> void store(unsigned char *at, double v)
{
    const T value = T(v);
    std::memcpy(at, &value, sizeof value);
}

// `values`, `size` to an element, written as `type` with elements `stride` bytes apart (0: one
// after the other). Integer types take the values as they are, rounded to the nearest.
std::vector<unsigned char> packed(GLenum type, int size, GLsizei stride,
                                  const std::vector<double> &values)
{
    const std::size_t bytes = bytesOfType(type);
    const std::size_t step = stride ? std::size_t(stride) : bytes * std::size_t(size);
    const std::size_t count = values.size() / std::size_t(size);
    std::vector<unsigned char> out(step * count + bytes * std::size_t(size));
    for (std::size_t e = 0; e < count; ++e)
        for (std::size_t c = 0; c < std::size_t(size); ++c) {
            unsigned char *at = out.data() + e * step + c * bytes;
            const double v = values[e * std::size_t(size) + c];
            const double whole = std::floor(v + 0.5);
            switch (type) {
            case GL_BYTE: store<std::int8_t>(at, whole); break;
            case GL_UNSIGNED_BYTE: store<std::uint8_t>(at, whole); break;
            case GL_SHORT: store<std::int16_t>(at, whole); break;
            case GL_UNSIGNED_SHORT: store<std::uint16_t>(at, whole); break;
            case GL_INT: store<std::int32_t>(at, whole); break;
            case GL_UNSIGNED_INT: store<std::uint32_t>(at, whole); break;
            case GL_FLOAT: store<float>(at, v); break;
            default: store<double>(at, v); break;
            }
        }
    return out;
}

// A colour or normal component in [-1, 1] as an integer of `type` that stands for it: the
// unsigned ones span [0, 1], the signed ones [-1, 1] as (2c + 1) / (2^b - 1).
double integerFor(GLenum type, double v)
{
    switch (type) {
    case GL_BYTE: return (v * 255 - 1) / 2;
    case GL_UNSIGNED_BYTE: return v * 255;
    case GL_SHORT: return (v * 65535 - 1) / 2;
    case GL_UNSIGNED_SHORT: return v * 65535;
    case GL_INT: return (v * 4294967295.0 - 1) / 2;
    case GL_UNSIGNED_INT: return v * 4294967295.0;
    default: return v;
    }
}

std::vector<double> asType(GLenum type, std::vector<double> values)
{
    for (double &v : values)
        v = integerFor(type, v);
    return values;
}

void disableArrays()
{
    for (GLenum a : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_INDEX_ARRAY,
                     GL_TEXTURE_COORD_ARRAY, GL_EDGE_FLAG_ARRAY})
        glDisableClientState(a);
}

// Positions of every type and size, packed and with room between elements: three triangles in
// whole tenths, with w = 2 for four coordinates (which halves nothing: x and y are doubled).
void arrayVertexTypes()
{
    glScalef(0.1f, 0.1f, 0.1f);
    const double triangles[9][2] = {{0, 0}, {9, 0}, {4, 8}, {0, 0}, {-4, 8}, {-9, 0},
                                    {0, 0}, {-4, -8}, {4, -8}};
    const GLenum types[4] = {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE};
    glEnableClientState(GL_VERTEX_ARRAY);
    for (int i = 0; i < 12; ++i) {
        panel(i, 4, 3);
        const GLenum type = types[i % 4];
        const int size = 2 + i / 4;
        std::vector<double> values;
        for (const auto &p : triangles) {
            const double k = size == 4 ? 2 : 1;
            values.insert(values.end(), {p[0] * k, p[1] * k});
            if (size >= 3) values.push_back(size == 4 ? 1 : -3 + i % 3);
            if (size == 4) values.push_back(2);
        }
        const GLsizei stride = i % 2 ? GLsizei(bytesOfType(type) * std::size_t(size) + 6 + i) : 0;
        const std::vector<unsigned char> data = packed(type, size, stride, values);
        glVertexPointer(size, type, stride, data.data());
        paletteColor(i);
        glDrawArrays(GL_TRIANGLES, 0, 9);
    }
    disableArrays();
}

// Colours of every type, three and four of them (alpha shown by blending over stripes), with
// and without room between elements, on one quad each.
void arrayColorTypes()
{
    stripes();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    static const GLfloat quad[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    const std::vector<double> colors = {1, 0, 0.2, 0.9, 0.1, 1, 0.3, 0.4,
                                        0.2, 0.3, 1, 0.6, 0.9, 0.8, 0.1, 0.1};
    const GLenum types[8] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                             GL_INT,  GL_UNSIGNED_INT,  GL_FLOAT, GL_DOUBLE};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    for (int i = 0; i < 16; ++i) {
        panel(i, 4, 4);
        const GLenum type = types[i % 8];
        const int size = i < 8 ? 4 : 3;
        std::vector<double> values;
        for (int v = 0; v < 4; ++v)
            for (int c = 0; c < size; ++c)
                values.push_back(colors[std::size_t(v * 4 + c)]);
        const GLsizei stride = i % 3 == 1 ? GLsizei(bytesOfType(type) * 4 + 4) : 0;
        const std::vector<unsigned char> data = packed(type, size, stride, asType(type, values));
        glColorPointer(size, type, stride, data.data());
        glDrawArrays(GL_QUADS, 0, 4);
    }
    disableArrays();
    glDisable(GL_BLEND);
}

// A grid of quads whose corners lean their normals outward, as positions and normals of
// arrays: n x n quads, four corners each.
void leaningGrid(int n, std::vector<double> &positions, std::vector<double> &normals)
{
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (const auto &c : corners) {
                const double x = -0.9 + 1.8 * c[0] / n, y = -0.9 + 1.8 * c[1] / n;
                const double nx = 0.7 * x, ny = 0.7 * y;
                const double length = std::sqrt(nx * nx + ny * ny + 1);
                positions.insert(positions.end(), {x, y});
                normals.insert(normals.end(), {nx / length, ny / length, 1 / length});
            }
        }
}

// Normals of every type, lit with a sharp highlight that shows their last bits, with and
// without room between elements; the last panel through glArrayElement.
void arrayNormalTypes()
{
    quadricLighting();
    glDisable(GL_DEPTH_TEST);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 1, 1, 1);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 90);
    light(GL_LIGHT0, GL_POSITION, 0.2f, 0.3f, 1, 0);
    std::vector<double> positions, normals;
    leaningGrid(4, positions, normals);
    const std::vector<unsigned char> where = packed(GL_FLOAT, 2, 0, positions);
    const GLenum types[9] = {GL_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE,
                             GL_BYTE, GL_SHORT, GL_INT, GL_BYTE};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, where.data());
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        const GLenum type = types[i];
        const GLsizei stride = i >= 5 ? GLsizei(bytesOfType(type) * 3 + 2 * (i - 4)) : 0;
        const std::vector<unsigned char> data = packed(type, 3, stride, asType(type, normals));
        glNormalPointer(type, stride, data.data());
        if (i < 8) {
            glDrawArrays(GL_QUADS, 0, GLsizei(positions.size() / 2));
            continue;
        }
        glBegin(GL_QUADS);
        for (GLint k = 0; k < GLint(positions.size() / 2); ++k)
            glArrayElement(k);
        glEnd();
    }
    disableArrays();
    glDisable(GL_LIGHTING);
}

// Texture coordinates of every type and size: one, two, three (r has no use) and four (q
// divides), in texels of an 8 x 8 pattern through the texture matrix.
void arrayTexCoordTypes()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    // Whole texels, moved off the texel grid, so that no pixel lands exactly on a texel's
    // edge (where Mesa's fused arithmetic and the layer's may pick neighbours).
    glMatrixMode(GL_TEXTURE);
    glScalef(0.125f, 0.125f, 1);
    glTranslatef(0.37f, 0.21f, 0);
    glMatrixMode(GL_MODELVIEW);
    static const GLfloat quad[4][2] = {{-0.85f, -0.85f}, {0.85f, -0.85f}, {0.85f, 0.85f}, {-0.85f, 0.85f}};
    const double corners[4][2] = {{1, 1}, {7, 2}, {6, 7}, {2, 6}};
    const GLenum types[4] = {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    for (int i = 0; i < 16; ++i) {
        panel(i, 4, 4);
        const GLenum type = types[i % 4];
        const int size = 1 + i / 4;
        std::vector<double> values;
        for (int v = 0; v < 4; ++v) {
            const double q = size == 4 ? 1 + v % 2 : 1;
            values.push_back(corners[v][0] * q);
            if (size >= 2) values.push_back(corners[v][1] * q);
            if (size >= 3) values.push_back(5);
            if (size == 4) values.push_back(q);
        }
        const GLsizei stride = i % 2 ? GLsizei(bytesOfType(type) * 4 + 8) : 0;
        const std::vector<unsigned char> data = packed(type, size, stride, values);
        glTexCoordPointer(size, type, stride, data.data());
        glDrawArrays(GL_QUADS, 0, 4);
    }
    disableArrays();
    glDisable(GL_TEXTURE_2D);
}

// Every format of glInterleavedArrays, packed and with room after each element: a quad each,
// lit where the format has normals (its colours through colour material), textured where it
// has texture coordinates.
void arrayInterleaved()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
    struct Format {
        GLenum format;
        int tex, color; // texture coordinates, colour components (4 bytes when `bytes`)
        bool bytes, normal;
        int vertex;
    };
    const Format formats[14] = {
        {GL_V2F, 0, 0, false, false, 2},           {GL_V3F, 0, 0, false, false, 3},
        {GL_C4UB_V2F, 0, 4, true, false, 2},       {GL_C4UB_V3F, 0, 4, true, false, 3},
        {GL_C3F_V3F, 0, 3, false, false, 3},       {GL_N3F_V3F, 0, 0, false, true, 3},
        {GL_C4F_N3F_V3F, 0, 4, false, true, 3},    {GL_T2F_V3F, 2, 0, false, false, 3},
        {GL_T4F_V4F, 4, 0, false, false, 4},       {GL_T2F_C4UB_V3F, 2, 4, true, false, 3},
        {GL_T2F_C3F_V3F, 2, 3, false, false, 3},   {GL_T2F_N3F_V3F, 2, 0, false, true, 3},
        {GL_T2F_C4F_N3F_V3F, 2, 4, false, true, 3}, {GL_T4F_C4F_N3F_V4F, 4, 4, false, true, 4}};
    const float corners[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.7f}, {0.7f, 0.8f}, {-0.8f, 0.7f}};
    const float colors[4][4] = {{1, 0.2f, 0.1f, 1}, {0.1f, 1, 0.3f, 1}, {0.2f, 0.3f, 1, 1}, {1, 1, 0.2f, 1}};
    for (int i = 0; i < 16; ++i) {
        const Format &f = formats[i % 14];
        const bool roomy = i >= 14 || i % 2 == 1;
        panel(i, 4, 4);
        std::vector<unsigned char> data;
        std::size_t elementBytes = 0;
        for (int v = 0; v < 4; ++v) {
            std::vector<unsigned char> element;
            auto floats = [&](std::initializer_list<float> values) {
                for (float x : values) {
                    unsigned char b[4];
                    std::memcpy(b, &x, 4);
                    element.insert(element.end(), b, b + 4);
                }
            };
            const float q = v % 2 ? 2.0f : 1.0f;
            const float s = 0.1f + 0.8f * (corners[v][0] > 0), t = 0.15f + 0.7f * (corners[v][1] > 0);
            if (f.tex == 2) floats({s, t});
            if (f.tex == 4) floats({s * q, t * q, 0, q});
            if (f.bytes)
                for (int c = 0; c < 4; ++c)
                    element.push_back(static_cast<unsigned char>(colors[v][c] * 255));
            else if (f.color == 3)
                floats({colors[v][0], colors[v][1], colors[v][2]});
            else if (f.color == 4)
                floats({colors[v][0], colors[v][1], colors[v][2], colors[v][3]});
            if (f.normal) floats({0.3f * corners[v][0], 0.3f * corners[v][1], 0.9f});
            const float w = f.vertex == 4 ? 2.0f : 1.0f;
            if (f.vertex == 2) floats({corners[v][0], corners[v][1]});
            if (f.vertex == 3) floats({corners[v][0], corners[v][1], 0.1f});
            if (f.vertex == 4) floats({corners[v][0] * w, corners[v][1] * w, 0.2f, w});
            elementBytes = element.size() + (roomy ? 12 : 0);
            element.resize(elementBytes, 0xee);
            data.insert(data.end(), element.begin(), element.end());
        }
        if (f.normal) {
            quadricLighting();
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_COLOR_MATERIAL);
        }
        if (f.tex) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, made()[0]);
            // Off the texel grid, as in array_texcoord_types.
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            glTranslatef(0.0137f, 0.0071f, 0);
            glMatrixMode(GL_MODELVIEW);
        }
        paletteColor(i);
        // glInterleavedArrays turns the edge flag array off: the last two panels, in line
        // mode, would lose every edge to these flags otherwise.
        static const GLboolean noEdges[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        glEdgeFlagPointer(0, noEdges);
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
        if (i >= 14) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glInterleavedArrays(f.format, roomy ? GLsizei(elementBytes) : 0, data.data());
        glDrawArrays(GL_QUADS, 0, 4);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        disableArrays();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }
}

// glDrawElements with indices of each type, in every primitive mode, and glDrawArrays from a
// first element past 0 and of no elements at all.
void arrayElementsModes()
{
    std::vector<double> positions = {0, 0};
    std::vector<double> colors = {1, 1, 1};
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * 3.14159265358979 * (k + 0.3) / 8;
        positions.insert(positions.end(), {0.85 * std::cos(a), 0.85 * std::sin(a)});
        colors.insert(colors.end(), {double(kPalette[k][0]), double(kPalette[k][1]), double(kPalette[k][2])});
    }
    const std::vector<unsigned char> where = packed(GL_FLOAT, 2, 0, positions);
    const std::vector<unsigned char> tint = packed(GL_FLOAT, 3, 0, colors);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, where.data());
    glColorPointer(3, GL_FLOAT, 0, tint.data());
    glPointSize(4);
    glLineWidth(2);
    const std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1};
    const GLenum indexTypes[3] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_UNSIGNED_INT};
    for (int mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
        panel(mode, 4, 3);
        const GLenum type = indexTypes[mode % 3];
        // A quad strip that does not overlap itself: where a strip's quads overlap, Mesa 22.3
        // and the layer draw the two triangles of a quad in different orders.
        const std::vector<int> zigzag = {1, 2, 8, 3, 7, 4, 6, 5};
        std::vector<double> indices;
        for (int k : mode == GL_QUAD_STRIP ? zigzag : order)
            indices.push_back(mode == GL_TRIANGLE_FAN || mode == GL_POLYGON || mode == GL_QUAD_STRIP
                                  ? k
                                  : (k + mode) % 9);
        const std::vector<unsigned char> data = packed(type, 1, 0, indices);
        glDrawElements(GLenum(mode), GLsizei(indices.size()), type, data.data());
    }
    panel(10, 4, 3);
    glDrawArrays(GL_TRIANGLE_FAN, 3, 5);
    glDrawArrays(GL_TRIANGLES, 0, 0);
    panel(11, 4, 3);
    glDrawArrays(GL_LINE_LOOP, 2, 6);
    disableArrays();
}

// glArrayElement: mixed with immediate calls between glBegin and glEnd, and outside them,
// where it sets the current values as glColor and glNormal would (and its vertex does nothing).
// glDrawArrays then leaves the current values as they were, colour material's too.
// Lit without a highlight, so that no colour saturates and each shows what lights it.
void plainLighting()
{
    quadricLighting();
    glDisable(GL_DEPTH_TEST);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0, 0, 0);
}

void arrayCurrentValues()
{
    static const GLfloat positions[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    static const GLfloat colors[4][4] = {{1, 0.1f, 0.1f, 1}, {0.1f, 0.9f, 0.2f, 1}, {0.2f, 0.2f, 1, 1}, {0.9f, 0.9f, 0.1f, 1}};
    static const GLfloat normals[4][3] = {{0.6f, 0, 0.8f}, {0, 0.6f, 0.8f}, {-0.6f, 0, 0.8f}, {0, -0.6f, 0.8f}};
    static const GLfloat texCoords[4][2] = {{0.1f, 0.1f}, {0.9f, 0.2f}, {0.8f, 0.9f}, {0.2f, 0.7f}};
    static const GLboolean edges[4] = {GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE};
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
    auto arraysOn = [] {
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glColorPointer(4, GL_FLOAT, 0, colors);
        glNormalPointer(GL_FLOAT, 0, normals);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        glEdgeFlagPointer(0, edges);
        for (GLenum a : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY,
                         GL_TEXTURE_COORD_ARRAY, GL_EDGE_FLAG_ARRAY})
            glEnableClientState(a);
    };
    // What the current values draw: a quad with no values of its own, lit, textured and in
    // line mode, so that the colour, normal, texture coordinate and edge flag all show.
    auto currentQuad = [] {
        glPushMatrix();
        glScalef(0.5f, 0.5f, 1);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        glPopMatrix();
    };
    auto start = [](int i) {
        panel(i, 3, 3);
        glColor4f(0.8f, 0.5f, 0.9f, 1);
        glNormal3f(-0.3f, 0.4f, 0.866f);
        glTexCoord2f(0.45f, 0.55f);
        glEdgeFlag(GL_TRUE);
    };
    // 0: glArrayElement between glBegin and glEnd among immediate vertices.
    start(0);
    arraysOn();
    glBegin(GL_TRIANGLES);
    glArrayElement(0);
    glArrayElement(1);
    glColor3f(1, 1, 1);
    glVertex2f(0, 0.9f);
    glArrayElement(3);
    glVertex2f(-0.2f, -0.5f);
    glArrayElement(2);
    glEnd();
    disableArrays();
    // 1, 2: glArrayElement outside them, then what it left current, unlit and lit.
    for (int i = 1; i <= 2; ++i) {
        start(i);
        arraysOn();
        glArrayElement(i);
        disableArrays();
        if (i == 2) {
            plainLighting();
        }
        currentQuad();
        glDisable(GL_LIGHTING);
    }
    // 3 to 5: glDrawArrays and glDrawElements, then the current values (unlit, lit, textured).
    for (int i = 3; i <= 5; ++i) {
        start(i);
        arraysOn();
        glPushMatrix();
        glTranslatef(0.4f, 0.4f, 0);
        glScalef(0.5f, 0.5f, 1);
        if (i == 4) {
            static const GLuint order[4] = {3, 2, 1, 0};
            glDrawElements(GL_QUADS, 4, GL_UNSIGNED_INT, order);
        } else {
            glDrawArrays(GL_QUADS, 0, 4);
        }
        glPopMatrix();
        disableArrays();
        if (i == 4) {
            plainLighting();
        }
        if (i == 5) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, made()[0]);
        }
        currentQuad();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
    }
    // 6: the edge flags of the array draw the polygon's outline; the current one stays.
    start(6);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    arraysOn();
    glDrawArrays(GL_POLYGON, 0, 4);
    disableArrays();
    currentQuad();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // 7: colour material follows the array's colours while it draws, and the material is
    // what it was once the draw is over.
    start(7);
    plainLighting();
    // The material is the current colour already: whether enabling colour material copies
    // the colour in (Mesa 22.3, lit, does not after a glMaterial) changes nothing.
    material(GL_FRONT_AND_BACK, GL_AMBIENT, 0.8f, 0.5f, 0.9f);
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.8f, 0.5f, 0.9f);
    glEnable(GL_COLOR_MATERIAL);
    arraysOn();
    glPushMatrix();
    glTranslatef(0.4f, 0.4f, 0);
    glScalef(0.5f, 0.5f, 1);
    glDrawArrays(GL_QUADS, 0, 4);
    glPopMatrix();
    disableArrays();
    glDisable(GL_COLOR_MATERIAL);
    currentQuad();
    glDisable(GL_LIGHTING);
    // 8: immediate mode straight after glDrawArrays, in the same glBegin mode.
    start(8);
    arraysOn();
    glDisableClientState(GL_COLOR_ARRAY); // the current colour for every element
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    disableArrays();
    glBegin(GL_TRIANGLES);
    glColor3f(0.1f, 0.1f, 0.1f);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0, 0.5f);
    glEnd();
}

// What a draw does without the arrays it names: no vertex array draws nothing (the other
// arrays' values go nowhere); a disabled colour array leaves the current colour to every
// element; the index array has no effect in RGBA; glIsEnabled answers for each array.
void arrayDisabled()
{
    static const GLfloat positions[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    static const GLfloat colors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    static const GLfloat indices[4] = {3, 7, 1, 12};
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glColorPointer(3, GL_FLOAT, 0, colors);
    glIndexPointer(GL_FLOAT, 0, indices);
    panel(0, 2, 2);
    glColor3f(0.9f, 0.6f, 0.2f);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_QUADS, 0, 4); // no vertex array: nothing
    glBegin(GL_TRIANGLES);        // and the current colour as it was
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0, 0.5f);
    glEnd();
    panel(1, 2, 2);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_INDEX_ARRAY);
    glColor3f(0.3f, 0.8f, 0.6f);
    glDrawArrays(GL_QUADS, 0, 4);
    disableArrays();
    // glIsEnabled of each array, off then on: a cell each, white where it says on.
    const GLenum arrays[6] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                              GL_INDEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_EDGE_FLAG_ARRAY};
    for (int on = 0; on < 2; ++on)
        for (int k = 0; k < 6; ++k) {
            if (on) glEnableClientState(arrays[k]);
            const bool says = glIsEnabled(arrays[k]) == GL_TRUE;
            glDisableClientState(arrays[k]);
            panel(2 + on, 2, 2);
            glColor3f(says ? 1.0f : 0.3f, says ? 1.0f : 0.1f, 0.2f);
            rectangle(-0.9f + 0.3f * k, -0.9f, -0.7f + 0.3f * k, 0.9f);
        }
}

// What OpenGL 1.1 refuses, each call's error as a cell's colour (none dark grey, enum red,
// value green, operation blue); a refused pointer leaves the one before it, which then draws.
void arrayErrors()
{
    static const GLfloat positions[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    static const GLushort order[4] = {0, 1, 2, 3};
    void *pointer = nullptr;
    glGetError();
    std::vector<GLenum> errors;
    auto check = [&] { errors.push_back(glGetError()); };
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, -1), check();
    glDrawArrays(0x20, 0, 3), check(); // no mode, also for a newer OpenGL
    glDrawElements(GL_QUADS, 4, GL_SHORT, order), check();
    glDrawElements(GL_QUADS, -4, GL_UNSIGNED_SHORT, order), check();
    glDrawElements(0x20, 4, GL_UNSIGNED_SHORT, order), check();
    glVertexPointer(1, GL_FLOAT, 0, order), check();
    glVertexPointer(5, GL_FLOAT, 0, order), check();
    glVertexPointer(3, GL_UNSIGNED_BYTE, 0, order), check();
    glVertexPointer(3, GL_BYTE, 0, order), check();
    glVertexPointer(3, GL_FLOAT, -4, order), check();
    // Mesa 22.3 records the error for a negative stride yet takes the pointer and the stride,
    // where the layer refuses the call whole: the pointer given again draws the same on both.
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glNormalPointer(GL_UNSIGNED_BYTE, 0, order), check();
    glNormalPointer(GL_FLOAT, -1, order), check();
    glColorPointer(2, GL_FLOAT, 0, order), check();
    glColorPointer(5, GL_FLOAT, 0, order), check();
    glColorPointer(4, GL_FLOAT, -8, order), check();
    glTexCoordPointer(0, GL_FLOAT, 0, order), check();
    glTexCoordPointer(5, GL_FLOAT, 0, order), check();
    glTexCoordPointer(2, GL_BYTE, 0, order), check();
    glTexCoordPointer(2, GL_UNSIGNED_SHORT, 0, order), check();
    glIndexPointer(GL_BYTE, 0, order), check();
    glIndexPointer(GL_UNSIGNED_SHORT, 0, order), check();
    glIndexPointer(GL_UNSIGNED_BYTE, -2, order), check();
    glEdgeFlagPointer(-1, order), check();
    glEnableClientState(GL_LIGHTING), check();
    glDisableClientState(GL_TEXTURE_2D), check();
    glInterleavedArrays(GL_V3F + 0x20, 0, order), check();
    glInterleavedArrays(GL_V3F, -1, order), check();
    glGetPointerv(GL_LIGHTING, &pointer), check();
    glBegin(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, 1);
    glEnd();
    check();
    glBegin(GL_POINTS);
    glDrawElements(GL_POINTS, 1, GL_UNSIGNED_SHORT, order);
    glEnd();
    check();
    glBegin(GL_POINTS);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnd();
    check();
    glBegin(GL_POINTS);
    glVertexPointer(2, GL_FLOAT, 0, order);
    glEnd();
    check();
    glBegin(GL_POINTS);
    glInterleavedArrays(GL_V2F, 0, order);
    glEnd();
    check();
    // Accepted, to tell apart from the refused.
    glIndexPointer(GL_UNSIGNED_BYTE, 0, order), check();
    glNormalPointer(GL_BYTE, 0, order), check();
    glGetPointerv(GL_FEEDBACK_BUFFER_POINTER, &pointer), check();
    // The pointers refused above changed nothing: the quad still draws from `positions`.
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    const bool same = pointer == positions;
    glColor3f(0.9f, 0.9f, 0.9f);
    glPushMatrix();
    glTranslatef(0, -0.8f, 0);
    glScalef(0.2f, 0.15f, 1);
    glDrawArrays(GL_QUADS, 0, 4);
    glPopMatrix();
    disableArrays();
    for (std::size_t k = 0; k < errors.size(); ++k) {
        const GLenum e = errors[k];
        if (e == GL_NO_ERROR)
            glColor3f(0.3f, 0.3f, 0.3f);
        else if (e == GL_INVALID_ENUM)
            glColor3f(1, 0, 0);
        else if (e == GL_INVALID_VALUE)
            glColor3f(0, 1, 0);
        else if (e == GL_INVALID_OPERATION)
            glColor3f(0, 0, 1);
        else
            glColor3f(1, 1, 1);
        const float x = -0.95f + 0.25f * float(k % 8), y = 0.9f - 0.25f * float(k / 8);
        rectangle(x, y - 0.2f, x + 0.2f, y);
    }
    glColor3f(same ? 0.2f : 1.0f, same ? 1.0f : 0.2f, 0.2f);
    rectangle(0.6f, -0.95f, 0.9f, -0.7f);
}

// ---- The same geometry two frames running ---------------------------------------------------
// The layer draws a glBegin/glEnd pair's result of the frame before again while nothing it
// depends on has changed since (web/gl/cache.cpp). Each of these cases draws a frame, swaps, and
// draws the same geometry again with one value changed in each panel: the window shows the
// second frame, which has to be Mesa's second frame, not the layer's first. Every panel sets
// all that it draws with first, so that between the frames only its own value differs.

void beginFrame(); // as display() begins every frame

// Draws `frame` (0, then 1) twice, a swap between, each begun as every frame of display() is.
void twoFrames(void (*frame)(int))
{
    frame(0);
    glutSwapBuffers();
    beginFrame();
    frame(1);
}

// Lit grids under one light: in the second frame it is moved, its spot turned or narrowed, its
// colour and its attenuation changed, and the light model's ambient.
void framesLights(int frame)
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.4f, 0.4f, 0.4f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10);
    for (int i = 0; i < 6; ++i) {
        const bool changed = frame == 1;
        const float x = cellX(i, 3), y = cellY(i, 3, 2);
        float place[2] = {x - 0.1f, y + 0.1f}, spot[3] = {0, 0, -1}, cutoff = i < 3 ? 30 : 180;
        float diffuse[3] = {1, 0.9f, 0.7f}, linear = 0, ambient = 0.2f;
        if (changed) {
            switch (i) {
            case 0: place[0] += 0.25f; break;
            case 1: spot[0] = 0.4f, spot[1] = 0.3f; break;
            case 2: cutoff = 18; break;
            case 3: diffuse[0] = 0.3f, diffuse[1] = 0.6f, diffuse[2] = 1; break;
            case 4: linear = 1.5f; break;
            default: ambient = 0.5f; break;
            }
        }
        light(GL_LIGHT0, GL_POSITION, place[0], place[1], 0.6f, 1);
        light(GL_LIGHT0, GL_SPOT_DIRECTION, spot[0], spot[1], spot[2], 0);
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, cutoff);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 2);
        light(GL_LIGHT0, GL_DIFFUSE, diffuse[0], diffuse[1], diffuse[2], 1);
        light(GL_LIGHT0, GL_SPECULAR, diffuse[0], diffuse[1], diffuse[2], 1);
        glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, linear);
        const GLfloat model[4] = {ambient, 0.2f, 0.2f, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model);
        grid(x - 0.3f, y - 0.45f, x + 0.3f, y + 0.45f, 12);
    }
    glDisable(GL_LIGHTING);
}

// Lit grids whose material differs in the second frame: the diffuse colour, the highlight,
// the diffuse colour given between the rows of one glBegin/glEnd, the colour that colour
// material copies, the emission, and which colour colour material writes.
void framesMaterials(int frame)
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.2f, 0.4f, 1, 1);
    light(GL_LIGHT0, GL_AMBIENT, 0.3f, 0.3f, 0.3f, 1);
    const bool changed = frame == 1;
    for (int i = 0; i < 6; ++i) {
        const float x = cellX(i, 3), y = cellY(i, 3, 2);
        glDisable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        material(GL_FRONT_AND_BACK, GL_AMBIENT, 0.2f, 0.2f, 0.2f);
        material(GL_FRONT_AND_BACK, GL_DIFFUSE, changed && i == 0 ? 0.2f : 0.9f, 0.5f, 0.3f);
        material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.8f, 0.8f, 0.8f);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, changed && i == 1 ? 60 : 8);
        const float emission = changed && i == 4 ? 0.4f : 0;
        material(GL_FRONT_AND_BACK, GL_EMISSION, emission, 0, emission);
        if (i == 2) {
            // Each row of quads takes the diffuse colour given before it; the second frame
            // changes those of the first rows, not the last, which the pair ends with.
            glNormal3f(0, 0, 1);
            glBegin(GL_QUADS);
            for (int j = 0; j < 6; ++j) {
                const float *c = kPalette[(j + (changed && j < 5 ? 3 : 0)) % 8];
                material(GL_FRONT_AND_BACK, GL_DIFFUSE, c[0], c[1], c[2]);
                const float y0 = y - 0.45f + 0.15f * j, y1 = y0 + 0.15f;
                for (int k = 0; k < 4; ++k) {
                    const float x0 = x - 0.3f + 0.15f * k, x1 = x0 + 0.15f;
                    glVertex2f(x0, y0);
                    glVertex2f(x1, y0);
                    glVertex2f(x1, y1);
                    glVertex2f(x0, y1);
                }
            }
            glEnd();
            continue;
        }
        if (i == 3 || i == 5) {
            glColorMaterial(GL_FRONT_AND_BACK,
                            i == 5 && changed ? GL_EMISSION : GL_AMBIENT_AND_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
            if (i == 3 && changed)
                glColor3f(0.2f, 0.7f, 1);
            else
                glColor3f(0.8f, 0.6f, 0.1f);
        }
        grid(x - 0.3f, y - 0.45f, x + 0.3f, y + 0.45f, 8);
    }
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
}

// In the second frame one vertex of each glBegin/glEnd pair differs: a corner's colour, its
// texture coordinate, its normal (lit), its edge flag (in line mode), its place, and its w.
void framesVertices(int frame)
{
    if (made().empty()) made().push_back(fineTexture());
    resetLighting();
    light(GL_LIGHT0, GL_POSITION, 0.3f, 0.5f, 1, 1);
    const bool changed = frame == 1;
    for (int i = 0; i < 6; ++i) {
        const float x = cellX(i, 3), y = cellY(i, 3, 2);
        if (i == 1) {
            glBindTexture(GL_TEXTURE_2D, made()[0]);
            glEnable(GL_TEXTURE_2D);
        }
        (i == 2 ? glEnable : glDisable)(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glPolygonMode(GL_FRONT_AND_BACK, i == 3 ? GL_LINE : GL_FILL);
        const float corners[4][2] = {{-0.3f, -0.4f}, {0.3f, -0.4f}, {0.3f, 0.4f}, {-0.3f, 0.4f}};
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const bool last = k == 3 && changed;
            paletteColor(last && i == 0 ? 6 : k);
            glTexCoord2f(corners[k][0] * (last && i == 1 ? 3.0f : 2.0f), corners[k][1] * 2);
            glNormal3f(last && i == 2 ? 0.6f : 0, 0, 1);
            glEdgeFlag(last && i == 3 ? GL_FALSE : GL_TRUE);
            const float w = last && i == 5 ? 1.3f : 1;
            const float dx = last && i == 4 ? 0.12f : 0;
            glVertex4f((x + corners[k][0] + dx) * w, (y + corners[k][1]) * w, 0, w);
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    glEdgeFlag(GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
}

// Grids that in the second frame are drawn unlit, with a second light on, lit on both faces
// (turned away), with a local viewer, with their normals normalised (squashed), and flat.
void framesLightingSwitches(int frame)
{
    resetLighting();
    light(GL_LIGHT0, GL_POSITION, 0.3f, 0.5f, 1, 0);
    light(GL_LIGHT1, GL_POSITION, -1, -0.2f, 0.6f, 0);
    light(GL_LIGHT1, GL_DIFFUSE, 0.9f, 0.3f, 0.2f, 1);
    material(GL_BACK, GL_DIFFUSE, 0.2f, 0.4f, 0.9f);
    material(GL_FRONT_AND_BACK, GL_SPECULAR, 0.9f, 0.9f, 0.9f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 12);
    const bool changed = frame == 1;
    for (int i = 0; i < 6; ++i) {
        const float x = cellX(i, 3), y = cellY(i, 3, 2);
        (changed && i == 0 ? glDisable : glEnable)(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        (changed && i == 1 ? glEnable : glDisable)(GL_LIGHT1);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, changed && i == 2 ? 1 : 0);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, changed && i == 3 ? 1 : 0);
        (changed && i == 4 ? glEnable : glDisable)(GL_NORMALIZE);
        glShadeModel(changed && i == 5 ? GL_FLAT : GL_SMOOTH);
        glPushMatrix();
        glTranslatef(x, y, 0);
        if (i == 2) glRotatef(180, 0, 1, 0);
        if (i == 4) glScalef(0.6f, 0.6f, 0.3f), glRotatef(35, 1, 1, 0);
        grid(-0.3f, -0.45f, 0.3f, 0.45f, 8, i == 0 || i == 5);
        glPopMatrix();
    }
    glShadeModel(GL_SMOOTH);
    glDisable(GL_LIGHTING);
}

// In the second frame: a lit grid moved by the model-view matrix, a grid moved by the
// projection, a textured quad's texture matrix turned, and a lit grid turned about its normal.
void framesMatrices(int frame)
{
    if (made().empty()) made().push_back(fineTexture());
    resetLighting();
    light(GL_LIGHT0, GL_POSITION, 0.3f, 0.5f, 1, 1);
    const bool changed = frame == 1;
    for (int p = 0; p < 4; ++p) {
        panel(p, 2, 2);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(p == 1 && changed ? -1.2 : -1, 1, -1, 1, -2, 2);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        if (p == 2 && changed) glRotatef(20, 0, 0, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (p == 0 && changed) glTranslatef(0.1f, -0.05f, 0);
        if (p == 3 && changed) glRotatef(30, 0, 0, 1);
        if (p == 2) {
            glBindTexture(GL_TEXTURE_2D, made()[0]);
            glEnable(GL_TEXTURE_2D);
            glColor3f(1, 1, 1);
            texturedQuad(-0.8f, -0.8f, 0.8f, 0.8f, 0, 0, 1.5f, 1.5f);
            glDisable(GL_TEXTURE_2D);
        } else {
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            grid(-0.7f, -0.7f, 0.7f, 0.7f, 10, p == 1);
            glDisable(GL_LIGHTING);
        }
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// Textured triangles in perspective, wide lines and large points over the whole window: in the
// second frame the viewport lies a few pixels over and is smaller, which moves every place the
// layer works out in the window (the texture planes, the lines' and points' pixels).
void framesViewport(int frame)
{
    if (made().empty()) made().push_back(fineTexture());
    if (frame == 1) glViewport(3, 5, 240, 244);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 1, 0.3, 30);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -2.2f);
    glRotatef(-55, 1, 0, 0);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            const float x = -1 + i / 4.0f, y = -1 + j / 4.0f;
            const float corners[3][2] = {{x, y}, {x + 0.23f, y + 0.02f}, {x + 0.05f, y + 0.24f}};
            for (const auto &c : corners) {
                glTexCoord2f(3.1f * c[0] + 0.4f * c[1], 2.7f * c[1] - 0.3f * c[0]);
                glVertex2f(c[0], c[1]);
            }
        }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glLineWidth(3);
    glBegin(GL_LINES);
    for (int i = 0; i < 6; ++i) {
        paletteColor(i);
        glVertex2f(-0.9f + 0.3f * i, -0.9f);
        glVertex2f(-0.7f + 0.25f * i, 0.9f);
    }
    glEnd();
    glLineWidth(1);
    glPointSize(6);
    glBegin(GL_POINTS);
    for (int i = 0; i < 6; ++i) {
        paletteColor(i + 2);
        glVertex2f(-0.8f + 0.31f * i, 0.1f * i - 0.3f);
    }
    glEnd();
    glPointSize(1);
}

// In the second frame: lines wider, points larger, quads drawn as lines, a quad culled by the
// face it shows (the front face turned), one of two quads culled by the face culled, and a quad
// behind another by its depth range.
void framesRasterSettings(int frame)
{
    const bool changed = frame == 1;
    for (int i = 0; i < 6; ++i) {
        const float x = cellX(i, 3), y = cellY(i, 3, 2);
        glLineWidth(changed && i == 0 ? 3.5f : 1);
        glPointSize(changed && i == 1 ? 5 : 2);
        glPolygonMode(GL_FRONT_AND_BACK, changed && i == 2 ? GL_LINE : GL_FILL);
        (i == 3 || i == 4 ? glEnable : glDisable)(GL_CULL_FACE);
        glFrontFace(changed && i == 3 ? GL_CW : GL_CCW);
        glCullFace(changed && i == 4 ? GL_FRONT : GL_BACK);
        switch (i) {
        case 0:
            glBegin(GL_LINE_LOOP);
            for (int k = 0; k < 5; ++k) {
                paletteColor(k);
                glVertex2f(x + 0.35f * std::cos(1.3f * k), y + 0.4f * std::sin(1.3f * k));
            }
            glEnd();
            break;
        case 1:
            glBegin(GL_POINTS);
            for (int k = 0; k < 9; ++k) {
                paletteColor(k);
                glVertex2f(x - 0.3f + 0.2f * float(k % 3), y - 0.3f + 0.25f * float(k / 3));
            }
            glEnd();
            break;
        case 4:
            tile(x - 0.15f, y - 0.2f, 0.15f);
            turningQuad(x + 0.15f, y + 0.2f, 0.15f, true, 3);
            break;
        case 5:
            glEnable(GL_DEPTH_TEST);
            glColor3f(0.9f, 0.8f, 0.2f);
            rectangle(x - 0.3f, y - 0.3f, x + 0.1f, y + 0.3f);
            glDepthRange(changed ? 0.6 : 0, changed ? 1 : 0.4);
            glColor3f(0.2f, 0.4f, 0.9f);
            rectangle(x - 0.1f, y - 0.4f, x + 0.3f, y + 0.2f);
            glDepthRange(0, 1);
            glDisable(GL_DEPTH_TEST);
            break;
        default: tile(x, y, 0.3f); break;
        }
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1);
    glPointSize(1);
}

// Textured triangles in perspective: on the left the texture cannot draw in the first frame (a
// mipmap filter without the mipmaps) and can in the second, which decides whether the layer
// works out texture planes for them; on the right its filters change, which a batch reads
// when it is drawn.
void framesTexture(int frame)
{
    if (made().empty()) {
        made().push_back(fineTexture());
        made().push_back(fineTexture());
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(70, 1, 0.3, 30);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    for (int p = 0; p < 2; ++p) {
        panel(p, 2, 1);
        glBindTexture(GL_TEXTURE_2D, made()[p]);
        const GLint filter = p == 0 ? (frame == 0 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                                    : (frame == 0 ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, p == 0 ? GL_NEAREST : filter);
        glLoadIdentity();
        glTranslatef(0, 0, -2);
        glRotatef(-60, 1, 0, 0);
        glRotatef(23, 0, 0, 1);
        glBegin(GL_TRIANGLES);
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i) {
                const float x = -1.2f + i / 4.0f, y = -1.2f + j / 4.0f;
                const float corners[3][2] = {
                    {x + 0.01f, y}, {x + 0.22f, y + 0.03f}, {x + 0.04f, y + 0.21f}};
                for (const auto &c : corners) {
                    glTexCoord2f(5.3f * c[0] + 0.77f * c[1], 4.1f * c[1] - 0.61f * c[0]);
                    glVertex2f(c[0], c[1]);
                }
            }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

// One batch of each kind, in which an earlier glBegin/glEnd pair gives fewer primitives in the
// second frame and those after it stay as they were: theirs now come earlier in the batch.
void framesEarlierPair(int frame)
{
    const int corners = frame == 0 ? 9 : 5;
    glBegin(GL_TRIANGLE_FAN);
    glColor3f(0.9f, 0.9f, 0.9f);
    glVertex2f(-0.5f, 0.5f);
    for (int k = 0; k < corners - 1; ++k) {
        paletteColor(k);
        glVertex2f(-0.5f + 0.4f * std::cos(0.5f * k), 0.5f + 0.4f * std::sin(0.5f * k));
    }
    glEnd();
    grid(0.05f, 0.1f, 0.9f, 0.9f, 6, true);
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < corners; ++k) {
        paletteColor(k + 1);
        glVertex2f(-0.9f + 0.2f * k, -0.2f - 0.1f * float(k % 2));
    }
    glEnd();
    glBegin(GL_LINES);
    for (int k = 0; k < 6; ++k) {
        paletteColor(k + 3);
        glVertex2f(-0.9f + 0.3f * k, -0.9f);
        glVertex2f(-0.8f + 0.3f * k, -0.45f);
    }
    glEnd();
}

// ---- The texture environment and the alpha test ---------------------------------------------

// The bases of OpenGL 1.1's internal formats, in the order of its table of texture functions,
// and the four texture environments.
const GLint kBases[6] = {GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_INTENSITY, GL_RGB, GL_RGBA};
const GLenum kEnvironments[4] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND};

// The pattern in each base, uploaded as RGBA: every base takes what it keeps of it.
void baseTextures()
{
    if (made().empty())
        for (GLint base : kBases)
            made().push_back(patternTexture(base, GL_RGBA, GL_UNSIGNED_BYTE, 4, 4));
}

// A quad from (x0, y0) to (x1, y1), its corners of four colours and alphas, the texture over it.
void tintedQuad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glColor4f(1, 0.8f, 0.2f, 0.9f);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glColor4f(0.2f, 0.9f, 0.8f, 0.4f);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glColor4f(0.3f, 0.2f, 1, 0.7f);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glColor4f(0.9f, 0.9f, 0.9f, 0.1f);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glEnd();
}

// Every texture environment over every base: rows GL_MODULATE, GL_REPLACE, GL_DECAL and
// GL_BLEND, columns alpha, luminance, luminance-alpha, intensity, RGB and RGBA. The fragment's
// colour changes over each quad and so does its alpha, blended over stripes, so that what each
// environment keeps of the fragment's colour and alpha and of the texture's shows; GL_BLEND
// mixes in an environment colour of its own.
void textureEnvironments()
{
    baseTextures();
    stripes();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat environmentColor[4] = {0.1f, 0.7f, 0.4f, 0.8f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environmentColor);
    for (int m = 0; m < 4; ++m) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(kEnvironments[m]));
        for (int b = 0; b < 6; ++b) {
            glBindTexture(GL_TEXTURE_2D, made()[std::size_t(b)]);
            const float x = -1 + float(b) / 3, y = 1 - float(m + 1) / 2;
            tintedQuad(x + 0.02f, y + 0.03f, x + 1.0f / 3 - 0.02f, y + 0.47f);
        }
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// The environments on what the layer draws itself: wide lines (its line shader), points (its
// squares) and polygons in line mode, each mode over a luminance-alpha and an RGBA texture,
// with the environment colour given as integers.
void textureEnvironmentsLinesPoints()
{
    baseTextures();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLint environmentColor[4] = {0x6fffffff, 0x1fffffff, 0x7fffffff, 0x5fffffff};
    glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environmentColor);
    for (int m = 0; m < 4; ++m) {
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLfloat(kEnvironments[m]));
        for (int k = 0; k < 2; ++k) {
            glBindTexture(GL_TEXTURE_2D, made()[k == 0 ? 2 : 5]);
            const float y = 0.85f - 0.5f * float(m) - 0.22f * float(k);
            glLineWidth(4);
            glBegin(GL_LINES);
            glColor4f(1, 0.5f, 0.2f, 0.9f);
            glTexCoord2f(0, 0.2f);
            glVertex2f(-0.95f, y);
            glColor4f(0.2f, 0.6f, 1, 0.5f);
            glTexCoord2f(1, 0.8f);
            glVertex2f(-0.1f, y - 0.1f);
            glEnd();
            glPointSize(6);
            glBegin(GL_POINTS);
            for (int i = 0; i < 4; ++i) {
                glColor4f(0.3f + 0.2f * float(i), 0.8f, 0.4f, 0.3f + 0.2f * float(i));
                glTexCoord2f(0.125f + 0.25f * float(i), 0.6f);
                glVertex2f(0.05f + 0.12f * float(i), y);
            }
            glEnd();
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glLineWidth(2);
            tintedQuad(0.6f, y - 0.15f, 0.9f, y + 0.05f);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        }
    }
    glLineWidth(1);
    glPointSize(1);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// Squares of one batch with the environment's mode or colour changed before each (once each to
// the value it has), over an intensity texture, where both show.
void betweenTextureEnvironments()
{
    baseTextures();
    stripes();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, made()[3]);
    const GLfloat colors[3][4] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.2f, 0.9f, 0.2f}, {1, 1, 0, 0.6f}};
    const struct {
        GLenum mode;
        int color;
    } steps[12] = {{GL_BLEND, 0},   {GL_BLEND, 1},    {GL_BLEND, 1},    {GL_REPLACE, 1},
                   {GL_MODULATE, 1}, {GL_MODULATE, 1}, {GL_BLEND, 2},   {GL_DECAL, 2},
                   {GL_BLEND, 2},   {GL_BLEND, 0},    {GL_REPLACE, 0}, {GL_BLEND, 1}};
    for (int i = 0; i < 12; ++i) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(steps[i].mode));
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colors[steps[i].color]);
        const float x = cellX(i, 4), y = cellY(i, 4, 3);
        tintedQuad(x - 0.22f, y - 0.28f, x + 0.22f, y + 0.28f);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// The eight comparisons of glAlphaFunc (GL_NEVER ... GL_ALWAYS, a row each) against fragments
// whose alpha lies at the reference, a step of 1/255 to either side, and halfway between two
// steps, as alphas and as references; then a band whose alpha runs smoothly from 0 to 1, and a
// band of the pattern's alphas modulated. Each square has a colour of its own, so that which
// pass shows.
void alphaTestFunctions()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 8, 8));
    glEnable(GL_ALPHA_TEST);
    // Halfway values: 0.5 times 255 is 127.5, which rounds to 128; 0.3 times 255 is 76.5 in
    // single precision, which rounds to 76, an even number, not to 77.
    const float references[8] = {0.5f, 0.5f, 77 / 255.0f, 0.3f, 77 / 255.0f, 0.5f, 128 / 255.0f, 0.3f};
    for (int f = 0; f < 8; ++f) {
        const float r = references[f];
        glAlphaFunc(GL_NEVER + GLenum(f), r);
        const float alphas[8] = {r - 1 / 255.0f, r,     r + 0.4f / 255, r + 1 / 255.0f,
                                 0.3f,          77 / 255.0f, 0.5f,  128 / 255.0f};
        const float top = 1 - 0.25f * float(f), bottom = top - 0.2f;
        for (int i = 0; i < 8; ++i) {
            glColor4f(kPalette[i][0], kPalette[i][1], kPalette[i][2], alphas[i]);
            const float x = -1 + 0.125f * float(i);
            rectangle(x + 0.01f, bottom, x + 0.115f, top);
        }
        glBegin(GL_QUADS);
        glColor4f(1, 1, 1, 0);
        glVertex2f(0.02f, bottom);
        glColor4f(1, 1, 1, 1);
        glVertex2f(0.5f, bottom);
        glVertex2f(0.5f, top);
        glColor4f(1, 1, 1, 0);
        glVertex2f(0.02f, top);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, made()[0]);
        glColor4f(0.8f, 0.9f, 1, 0.95f);
        texturedQuad(0.55f, bottom, 0.98f, top, 0, 0, 1, 0.25f);
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0);
}

// The alpha test on wide lines, points and polygons in line mode, which the layer draws itself,
// their alphas changing along them; references beyond [0, 1], which are clamped; and the test
// under each texture environment, where the alpha it compares is the environment's.
void alphaTestLinesPoints()
{
    baseTextures();
    glEnable(GL_ALPHA_TEST);
    const struct {
        GLenum func;
        float reference;
    } tests[4] = {{GL_GREATER, 0.45f}, {GL_LEQUAL, 0.6f}, {GL_GEQUAL, -0.5f}, {GL_LESS, 1.5f}};
    for (int k = 0; k < 4; ++k) {
        glAlphaFunc(tests[k].func, tests[k].reference);
        const float y = 0.9f - 0.2f * float(k);
        glLineWidth(5);
        glBegin(GL_LINES);
        glColor4f(1, 0.4f, 0.2f, 0);
        glVertex2f(-0.95f, y);
        glColor4f(0.2f, 0.8f, 1, 1);
        glVertex2f(-0.1f, y - 0.08f);
        glEnd();
        glPointSize(5);
        glBegin(GL_POINTS);
        for (int i = 0; i < 8; ++i) {
            glColor4f(0.9f, 0.9f, 0.3f, float(i) / 7);
            glVertex2f(0.05f + 0.06f * float(i), y);
        }
        glEnd();
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glLineWidth(2);
        tintedQuad(0.6f, y - 0.15f, 0.95f, y + 0.03f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glLineWidth(1);
    glPointSize(1);
    // Every environment over the luminance-alpha texture, the test passing what is more than
    // half opaque.
    glAlphaFunc(GL_GEQUAL, 0.5f);
    glEnable(GL_TEXTURE_2D);
    const GLfloat environmentColor[4] = {0.2f, 0.4f, 0.9f, 0.6f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environmentColor);
    for (int m = 0; m < 4; ++m) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(kEnvironments[m]));
        for (int b = 0; b < 2; ++b) {
            glBindTexture(GL_TEXTURE_2D, made()[b == 0 ? 2 : 3]);
            const float x = -1 + 0.5f * float(m) + 0.25f * float(b);
            tintedQuad(x + 0.02f, -0.95f, x + 0.23f, -0.2f);
        }
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0);
}

// Squares of one batch with the alpha test's function or reference changed before each (once
// each to the value it has), and the test switched off and on between two of them.
void betweenAlphaTests()
{
    glEnable(GL_ALPHA_TEST);
    const struct {
        GLenum func;
        float reference;
    } steps[12] = {{GL_GREATER, 0.2f}, {GL_GREATER, 0.5f}, {GL_GREATER, 0.5f}, {GL_LESS, 0.5f},
                   {GL_LESS, 0.5f},    {GL_EQUAL, 0.3f},   {GL_NOTEQUAL, 0.3f}, {GL_GEQUAL, 0.6f},
                   {GL_GEQUAL, 0.6f},  {GL_LEQUAL, 0.4f},  {GL_ALWAYS, 0.4f},   {GL_NEVER, 0.4f}};
    for (int i = 0; i < 12; ++i) {
        glAlphaFunc(steps[i].func, steps[i].reference);
        if (i == 4) glDisable(GL_ALPHA_TEST);
        if (i == 5) glEnable(GL_ALPHA_TEST);
        tile(cellX(i, 4), cellY(i, 4, 3), 0.22f);
    }
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0);
}

// ---- Rectangles and polygon offset ------------------------------------------------------------

// glRect in each of its forms: floats, doubles, integers and shorts, given as two corners or as
// two vectors; corners given the other way round, which face backward and are culled; in line
// and point mode; textured with the current coordinate; lit with the current normal.
void rectangles()
{
    paletteColor(0);
    glRectf(-0.95f, 0.55f, -0.55f, 0.95f);
    paletteColor(1);
    glRectd(-0.45, 0.55, -0.05, 0.95);
    const GLfloat f0[2] = {0.05f, 0.55f}, f1[2] = {0.45f, 0.95f};
    paletteColor(2);
    glRectfv(f0, f1);
    const GLdouble d0[2] = {0.55, 0.55}, d1[2] = {0.95, 0.95};
    paletteColor(3);
    glRectdv(d0, d1);
    // The integer forms in a projection of whole pixels.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 256, 0, 256, -1, 1);
    paletteColor(4);
    glRecti(6, 134, 56, 184);
    paletteColor(5);
    glRects(70, 134, 120, 184);
    const GLint i0[2] = {134, 134}, i1[2] = {184, 184};
    paletteColor(6);
    glRectiv(i0, i1);
    const GLshort s0[2] = {250, 184}, s1[2] = {198, 134}; // right to left: facing back
    paletteColor(7);
    glRectsv(s0, s1);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Corners the other way round face back: culled, and in line mode only the front's.
    glEnable(GL_CULL_FACE);
    glColor3f(1, 1, 1);
    glRectf(-0.45f, -0.05f, -0.95f, -0.45f);
    glRectf(-0.45f, -0.45f, -0.05f, -0.05f);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_POINT);
    glPointSize(3);
    glLineWidth(2);
    paletteColor(1);
    glRectf(0.05f, -0.45f, 0.45f, -0.05f);
    paletteColor(2);
    glRectf(0.95f, -0.45f, 0.55f, -0.05f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1);
    glLineWidth(1);
    // Textured and lit: the current texture coordinate and normal hold for all four corners.
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glTexCoord2f(0.6f, 0.3f);
    glRectf(-0.95f, -0.95f, -0.55f, -0.55f);
    glDisable(GL_TEXTURE_2D);
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(0.6f, 0, 0.8f);
    glRectf(-0.45f, -0.95f, -0.05f, -0.55f);
    glDisable(GL_LIGHTING);
    // A rectangle of no area draws nothing; nor does one refused between glBegin and glEnd,
    // whose corners would join the triangle being given.
    glColor3f(1, 1, 0);
    glRectf(0.1f, -0.9f, 0.1f, -0.6f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0.55f, -0.95f);
    glRectf(0.6f, -0.9f, 0.9f, -0.6f);
    glVertex2f(0.95f, -0.95f);
    glVertex2f(0.95f, -0.55f);
    glEnd();
}

// A surface that slopes in depth, as a grid of quads: one step of x changes depth by `slope`,
// and all of it lies `shift` nearer.
void slopedGrid(float x0, float y0, float x1, float y1, float slope, int n = 3, float shift = 0)
{
    glBegin(GL_QUADS);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (const auto &c : corners) {
                const float x = x0 + (x1 - x0) * float(c[0]) / float(n);
                const float y = y0 + (y1 - y0) * float(c[1]) / float(n);
                glVertex3f(x, y, slope * x - 0.3f * y * slope + shift);
            }
        }
    glEnd();
}

// What a program draws polygon offset for: filled surfaces, some sloped, with their outline on
// top. In each panel the surface is filled with an offset (factor and units of each sign, and
// off), then drawn again in line mode over it without, under the depth test: an offset that
// pushes the fill back lets the whole outline show, one that pulls it forward hides it. (With
// the offset off, a level surface: a sloped one's lines and fill would tie in depth, where
// either may win.)
void polygonOffsetFill()
{
    glEnable(GL_DEPTH_TEST);
    const struct {
        float factor, units, slope;
        bool on;
    } panels[9] = {{1, 1, 0.6f, true},     {0, 4000, 0.6f, true},  {2, 0, 1.2f, true},
                   {-1, -4000, 0, false},  {-1, -1, 0.6f, true},   {0.5f, 2000, 0, true},
                   {-2, -3000, 1.2f, true}, {4, 0, -0.8f, true},    {0, -6000, 0, true}};
    for (int p = 0; p < 9; ++p) {
        panel(p, 3, 3);
        glPolygonOffset(panels[p].factor, panels[p].units);
        if (panels[p].on) glEnable(GL_POLYGON_OFFSET_FILL);
        glColor3f(0.2f, 0.4f, 0.8f);
        slopedGrid(-0.8f, -0.8f, 0.8f, 0.8f, panels[p].slope);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor3f(1, 0.9f, 0.3f);
        slopedGrid(-0.8f, -0.8f, 0.8f, 0.8f, panels[p].slope);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glDisable(GL_DEPTH_TEST);
    glPolygonOffset(0, 0);
}

// Polygon offset on what the layer draws itself: a surface filled without offset, then drawn
// again in line mode (wide lines too) or point mode with GL_POLYGON_OFFSET_LINE or
// GL_POLYGON_OFFSET_POINT, each way of factor and units, under GL_LESS: pulled forward, the
// outline or the corners show; pushed back, they hide.
// - The other switches leave them at the fill's depth, which for a level surface GL_LESS hides;
//   so does GL_POLYGON_OFFSET_LINE for lines of GL_LINES.
// - On a level surface at depth 0.5, 48 units pull a line one step of single precision nearer,
//   and 24 units too little to move it at all (with the depth buffer's 32 bits a unit is 2^-31,
//   and the step below 0.5 is 2^-25).
// - An offset that takes a corner beyond the depth range clamps that corner: a steep outline
//   pulled forward by 0.3 over a level fill at depth 0.1 shows as far as its clamped corners
//   say, not as far as its depths clamped pixel by pixel would.
void polygonOffsetLinesPoints()
{
    glEnable(GL_DEPTH_TEST);
    const float near = -0.3f * 2147483648.0f; // 0.3 in units of 2^-31
    const struct {
        GLenum mode, cap;
        float factor, units, width, slope, fillShift;
    } panels[15] = {
        {GL_LINE, GL_POLYGON_OFFSET_LINE, -1, -1, 1, 0.7f, 0},
        {GL_LINE, GL_POLYGON_OFFSET_LINE, 0, -4000, 1, 0.7f, 0},
        {GL_LINE, GL_POLYGON_OFFSET_LINE, 1, 4000, 1, 0.7f, 0},
        {GL_LINE, GL_POLYGON_OFFSET_LINE, -2, 0, 3, 0.7f, 0},
        {GL_LINE, GL_POLYGON_OFFSET_FILL, -2, -4000, 1, 0, 0},  // the wrong switch: no offset
        {GL_LINE, GL_POLYGON_OFFSET_POINT, -2, -4000, 1, 0, 0}, // the wrong switch: no offset
        {GL_POINT, GL_POLYGON_OFFSET_POINT, -1, -1, 4, 0.7f, 0},
        {GL_POINT, GL_POLYGON_OFFSET_POINT, 0, -4000, 3, 0.7f, 0},
        {GL_POINT, GL_POLYGON_OFFSET_POINT, 2, 4000, 3, 0.7f, 0},
        {GL_POINT, GL_POLYGON_OFFSET_LINE, -2, -4000, 3, 0, 0}, // the wrong switch: no offset
        {GL_POINT, GL_POLYGON_OFFSET_FILL, 0, -4000, 3, 0, 0},  // the wrong switch: no offset
        {GL_LINE, GL_POLYGON_OFFSET_LINE, 0, -48, 1, 0, 0},     // one step nearer
        {GL_LINE, GL_POLYGON_OFFSET_LINE, 0, -24, 1, 0, 0},     // too little to move
        {GL_LINE, GL_POLYGON_OFFSET_LINE, 0, near, 2, -1.5f, 1.6f}, // clamped at the near end
        {GL_LINE, GL_POLYGON_OFFSET_LINE, 50, 0, 2, 0.7f, 0},   // clamped at the far end
    };
    for (int p = 0; p < 15; ++p) {
        panel(p, 4, 4);
        const float slope = panels[p].slope, shift = panels[p].fillShift;
        glColor3f(0.2f, 0.4f, 0.8f);
        // The fill: the surface itself, or where it lies nearer, a level one there.
        slopedGrid(-0.8f, -0.8f, 0.8f, 0.8f, shift != 0 ? 0 : slope, 3, shift);
        glPolygonOffset(panels[p].factor, panels[p].units);
        glEnable(panels[p].cap);
        glPolygonMode(GL_FRONT_AND_BACK, panels[p].mode);
        glLineWidth(panels[p].width);
        glPointSize(panels[p].width);
        glColor3f(1, 0.9f, 0.3f);
        slopedGrid(-0.8f, -0.8f, 0.8f, 0.8f, slope);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(panels[p].cap);
    }
    // Lines of GL_LINES take no polygon offset, though its switch is on.
    panel(15, 4, 4);
    glColor3f(0.2f, 0.4f, 0.8f);
    slopedGrid(-0.8f, -0.8f, 0.8f, 0.8f, 0);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(-2, -4000);
    glColor3f(1, 0.3f, 0.3f);
    glBegin(GL_LINES);
    glVertex2f(-0.8f, 0.5f);
    glVertex2f(0.8f, 0.5f);
    glEnd();
    glDisable(GL_POLYGON_OFFSET_LINE);
    glLineWidth(1);
    glPointSize(1);
    glDisable(GL_DEPTH_TEST);
    glPolygonOffset(0, 0);
}

// Squares of one batch, the depth test on throughout, with the offset's factor, units or switch
// changed before each (once each to the value it has): each square a second time over one
// drawn without offset, which it covers where pulled forward and leaves where pushed back.
void betweenPolygonOffsets()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const struct {
        float factor, units;
        bool on;
    } steps[12] = {{0, -4000, true}, {0, 4000, true},  {0, 4000, true},  {0, 4000, false},
                   {-1, 0, true},    {1, 0, true},     {1, 0, true},     {-1, -8000, true},
                   {-1, -8000, false}, {2, 0, true},   {-2, 0, true},    {0, 0, true}};
    for (int i = 0; i < 12; ++i) {
        const float x = cellX(i, 4), y = cellY(i, 4, 3);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glColor3f(0.2f, 0.4f, 0.8f);
        slopedGrid(x - 0.2f, y - 0.25f, x + 0.2f, y + 0.25f, 0.8f, 1);
        glPolygonOffset(steps[i].factor, steps[i].units);
        if (steps[i].on) glEnable(GL_POLYGON_OFFSET_FILL);
        glColor3f(1, 0.9f, 0.3f);
        slopedGrid(x - 0.2f, y - 0.25f, x + 0.2f, y + 0.25f, 0.8f, 1);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glPolygonOffset(0, 0);
}

// ---- The attribute stacks ---------------------------------------------------------------------

void resetState(); // below, with the cases

// A small scene that shows much of the state at once: a lit, textured square with a wide
// outline, points at its corners and a second square behind it in depth.
void stateProbe()
{
    glBegin(GL_QUADS);
    glVertex3f(-0.3f, -0.3f, 0.5f);
    glVertex3f(0.9f, -0.3f, 0.5f);
    glVertex3f(0.9f, 0.9f, 0.5f);
    glVertex3f(-0.3f, 0.9f, 0.5f);
    glEnd();
    glTexCoord2f(0, 0);
    texturedQuad(-0.8f, -0.8f, 0.4f, 0.4f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-0.9f, -0.9f);
    glVertex2f(0.5f, -0.9f);
    glVertex2f(0.5f, 0.5f);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2f(-0.6f, 0.7f);
    glVertex2f(0.7f, -0.6f);
    glEnd();
}

// Every group glPushAttrib saves that the layer keeps state of, a panel each: the panel's state
// set, the group pushed, much of the state changed, the group popped, then the probe drawn.
// What the group holds comes back; what it does not hold keeps its change. The last panels
// nest pushes, push everything, and push nothing.
void attributeStack()
{
    if (made().empty()) {
        made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
        made().push_back(patternTexture(GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 2, 2));
    }
    const GLbitfield masks[16] = {GL_CURRENT_BIT,      GL_POINT_BIT,       GL_LINE_BIT,
                                  GL_POLYGON_BIT,      GL_LIGHTING_BIT,    GL_DEPTH_BUFFER_BIT,
                                  GL_VIEWPORT_BIT,     GL_TRANSFORM_BIT,   GL_ENABLE_BIT,
                                  GL_COLOR_BUFFER_BIT, GL_TEXTURE_BIT,     GL_SCISSOR_BIT,
                                  GL_LIGHTING_BIT | GL_ENABLE_BIT,         GL_ALL_ATTRIB_BITS,
                                  0,                   GL_FOG_BIT | GL_LINE_BIT};
    resetLighting();
    const GLfloat warm[4] = {1, 0.8f, 0.5f, 1}, cold[4] = {0.2f, 0.4f, 1, 1};
    for (int p = 0; p < 16; ++p) {
        panel(p, 4, 4);
        // The panel's state.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, made()[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, warm);
        glColor3f(0.9f, 0.9f, 0.9f);
        glNormal3f(0, 0, 1);
        glLineWidth(3);
        glPointSize(5);
        glEnable(GL_SCISSOR_TEST);
        GLint v[4];
        {
            const int column = p % 4, row = p / 4;
            v[0] = column * 64, v[1] = 256 - (row + 1) * 64, v[2] = 64, v[3] = 64;
        }
        glScissor(v[0] + 2, v[1] + 2, 60, 60);
        if (p == 15) {
            // Fog on already, so that its own values show when they come back.
            glEnable(GL_FOG);
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_END, 3);
            const GLfloat blue[4] = {0.1f, 0.2f, 0.9f, 1};
            glFogfv(GL_FOG_COLOR, blue);
        }
        if (p == 12) glPushAttrib(GL_COLOR_BUFFER_BIT); // nested under the panel's own
        glPushAttrib(masks[p]);
        // Much of the state changed.
        glColor3f(0.3f, 1, 0.3f);
        glNormal3f(0.7f, 0, 0.7f);
        glTexCoord2f(0.6f, 0.6f);
        glPointSize(2);
        glLineWidth(1);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glFrontFace(GL_CW);
        glCullFace(GL_FRONT);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, cold);
        glShadeModel(GL_FLAT);
        glDisable(GL_LIGHTING);
        glDepthFunc(GL_GREATER);
        glViewport(v[0] + 16, v[1] + 16, 40, 40);
        glMatrixMode(GL_PROJECTION);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D, made()[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glScissor(v[0] + 20, v[1] + 20, 30, 30);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_END, 2);
        const GLfloat red[4] = {0.9f, 0.1f, 0.1f, 1};
        glFogfv(GL_FOG_COLOR, red);
        glPopAttrib();
        if (p == 12) glPopAttrib();
        // The matrix mode that GL_TRANSFORM_BIT holds decides which matrix this moves.
        glTranslatef(0.1f, 0, 0);
        stateProbe();
        // Back to the table's own state for the next panel.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        resetState();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glShadeModel(GL_SMOOTH);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, warm);
        glDisable(GL_LIGHTING);
    }
}

// The client's stack: the pixel store and the vertex arrays pushed, changed and popped, then an
// image uploaded and arrays drawn with what came back; and pushed without a group, so that
// their changes stay.
void clientAttributeStack()
{
    static const GLfloat positions[8] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.8f, 0.8f, -0.8f, 0.8f};
    static const GLfloat otherPositions[8] = {-0.5f, -0.9f, 0.9f, -0.2f, 0.4f, 0.7f, -0.9f, 0.2f};
    static const GLubyte colors[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    // Seven bytes a row with a row length of 3 RGB texels: only an alignment of 1 reads it as
    // the rows given.
    static const GLubyte image[2 * 9] = {250, 20,  20, 20,  250, 20,  20, 20, 250,
                                         250, 250, 20, 20,  250, 250, 250, 20, 250};
    for (int p = 0; p < 4; ++p) {
        panel(p, 2, 2);
        const GLbitfield mask = p == 0   ? GL_CLIENT_PIXEL_STORE_BIT
                                : p == 1 ? GL_CLIENT_VERTEX_ARRAY_BIT
                                : p == 2 ? GL_CLIENT_ALL_ATTRIB_BITS
                                         : 0;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glPushClientAttrib(mask);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
        glVertexPointer(2, GL_FLOAT, 0, otherPositions);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
        glPopClientAttrib();
        GLuint name = 0;
        glGenTextures(1, &name);
        made().push_back(name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, image);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        static const GLfloat st[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        glTexCoordPointer(2, GL_FLOAT, 0, st);
        glDrawArrays(GL_QUADS, 0, 4);
        glDisable(GL_TEXTURE_2D);
        disableArrays();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    }
}

// Squares of one batch with pushes and pops between them: in each cell a square drawn with the
// state changed after a push, then one after the pop, which puts back values the batch draws
// with (blending, the blend function, texturing, the scissor test and box, the viewport) or
// ones that each primitive takes (the colour, the line width, the polygon mode), as the
// cell's mask says; one pop puts back what is already so.
void betweenAttributePops()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    stripes();
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    const GLbitfield masks[12] = {GL_COLOR_BUFFER_BIT, GL_ENABLE_BIT,       GL_TEXTURE_BIT,
                                  GL_CURRENT_BIT,      GL_SCISSOR_BIT,      GL_POLYGON_BIT,
                                  GL_LINE_BIT,         GL_COLOR_BUFFER_BIT, GL_VIEWPORT_BIT,
                                  GL_ENABLE_BIT,       GL_CURRENT_BIT,      GL_ALL_ATTRIB_BITS};
    glColor4f(0.9f, 0.8f, 0.2f, 0.7f);
    for (int i = 0; i < 12; ++i) {
        const float x = cellX(i, 4), y = cellY(i, 4, 3);
        glPushAttrib(masks[i]);
        if (i == 7) {
            // Pushed and popped again with nothing changed between.
            glPopAttrib();
            glPushAttrib(masks[i]);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glEnable(GL_TEXTURE_2D);
        glColor4f(0.2f, 0.3f, 0.9f, 0.5f);
        // The scissor box leaves out the cell's lowest quarter.
        const int column = i % 4, row = i / 4;
        glEnable(GL_SCISSOR_TEST);
        glScissor(column * 64, 256 - (row + 1) * 85 + 21, 64, 64);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glLineWidth(4);
        glViewport(6, -6, kSize, kSize);
        rectangle(x - 0.22f, y - 0.3f, x - 0.02f, y + 0.3f);
        glPopAttrib();
        rectangle(x + 0.02f, y - 0.3f, x + 0.22f, y + 0.3f);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_SCISSOR_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glLineWidth(1);
        glScissor(0, 0, kSize, kSize);
        glViewport(0, 0, kSize, kSize);
        glColor4f(0.9f, 0.8f, 0.2f, 0.7f);
    }
}

// ---- Display lists ----------------------------------------------------------------------------

// The lists of the case drawn now, made once (a case draws its frame again on every expose),
// and deleted with it.
GLuint &listsMade()
{
    static GLuint first = 0;
    return first;
}

// A lit, textured, coloured house in a list: state, matrices and vertices together.
void compileHouse(GLuint list, GLenum mode)
{
    glNewList(list, mode);
    glPushMatrix();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.9f, 0.6f, 0.3f);
    glScalef(0.3f, 0.3f, 0.3f);
    glRotatef(20, 0, 0, 1);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 0.5f);
    glVertex2f(-1, 0.5f);
    glEnd();
    glDisable(GL_LIGHTING);
    glColor3f(0.8f, 0.2f, 0.2f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1.2f, 0.5f);
    glVertex2f(1.2f, 0.5f);
    glVertex2f(0, 1.4f);
    glEnd();
    glPopMatrix();
    glEndList();
}

// What a course program does with display lists: a shape compiled once and called at many
// places and in many states; a list made with GL_COMPILE_AND_EXECUTE, which draws as it is
// made and again when called; lists that call lists, and one that calls itself until the
// nesting ends; glCallLists by each type of name, with the list base, and in a list, where the
// base is the one when the list runs; a list made again in place of its old one; GLUT's sphere
// and a GLU cylinder kept in a list; a list deleted, and a name never made, which draw nothing.
void displayLists()
{
    resetLighting();
    GLuint &first = listsMade();
    if (!first) {
        first = glGenLists(13);
        compileHouse(first, GL_COMPILE);
        // A list made again: only the new one stays.
        glNewList(first + 1, GL_COMPILE);
        glColor3f(1, 0, 1);
        glEndList();
        glNewList(first + 1, GL_COMPILE);
        glColor3f(0.2f, 0.9f, 0.9f);
        glEndList();
        // Lists of lists: a coloured house.
        glNewList(first + 2, GL_COMPILE);
        glCallList(first + 1);
        glCallList(first);
        glEndList();
        // A list that moves and calls itself: nesting stops it.
        glNewList(first + 3, GL_COMPILE);
        glTranslatef(0.004f, 0, 0);
        glBegin(GL_POINTS);
        glVertex2f(0, 0);
        glEnd();
        glCallList(first + 3);
        glEndList();
        // Five lists of colours, for glCallLists.
        for (GLuint k = 0; k < 5; ++k) {
            glNewList(first + 4 + k, GL_COMPILE);
            paletteColor(int(k));
            glTranslatef(0.09f, 0, 0);
            glRectf(-0.04f, -0.04f, 0.04f, 0.04f);
            glEndList();
        }
        glNewList(first + 12, GL_COMPILE); // deleted straight away
        glColor3f(1, 1, 1);
        glEndList();
        glDeleteLists(first + 12, 1);
        // glCallLists in a list takes the list base as it is when the list runs; glListBase in
        // a list sets it when the list runs.
        // GLUT's sphere and a GLU cylinder in a list, as a course program keeps its shapes:
        // the sphere's arrays are switched and pointed at once, its draws kept.
        glNewList(first + 9, GL_COMPILE);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_DEPTH_TEST);
        glutSolidSphere(0.15, 12, 8);
        glTranslatef(0.35f, 0, 0);
        glRotatef(-60, 1, 0, 0);
        GLUquadric *quadric = gluNewQuadric();
        gluCylinder(quadric, 0.12, 0.05, 0.3, 10, 3);
        gluDeleteQuadric(quadric);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEndList();
        glListBase(first + 4);
        glNewList(first + 11, GL_COMPILE);
        static const GLubyte two[2] = {0, 1};
        glCallLists(2, GL_UNSIGNED_BYTE, two);
        glListBase(first + 7);
        glCallLists(2, GL_UNSIGNED_BYTE, two);
        glEndList();
        glListBase(0);
    }
    // The house at four places, each in other state around the call.
    const float places[4][2] = {{-0.6f, 0.6f}, {0, 0.6f}, {0.6f, 0.6f}, {-0.6f, 0.05f}};
    for (int k = 0; k < 4; ++k) {
        glPushMatrix();
        glTranslatef(places[k][0], places[k][1], 0);
        if (k == 1) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        if (k == 2) glShadeModel(GL_FLAT);
        if (k == 3) glScalef(1.4f, 0.7f, 1);
        glCallList(first);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(GL_SMOOTH);
        glPopMatrix();
    }
    // Made and drawn at once: the first frame draws it as it is made, every frame calls it.
    static bool executed = false;
    glPushMatrix();
    glTranslatef(0, 0.05f, 0);
    if (!executed) {
        compileHouse(first + 10, GL_COMPILE_AND_EXECUTE);
        executed = true;
    } else {
        glCallList(first + 10);
    }
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0.6f, 0.05f, 0);
    glCallList(first + 2);
    glPopMatrix();
    // Nesting ends the list that calls itself.
    glPushMatrix();
    glTranslatef(-0.9f, -0.3f, 0);
    glPointSize(2);
    glColor3f(1, 1, 0.3f);
    glCallList(first + 3);
    glPointSize(1);
    glPopMatrix();
    // glCallLists, each type of name, from the list base.
    const GLubyte bytes[3] = {0, 2, 4};
    const GLshort shorts[2] = {1, 3};
    const GLfloat floats[2] = {4.9f, 0.3f};
    const GLubyte twoBytes[4] = {0, 1, 0, 3};
    const GLuint uints[2] = {2, 0};
    const GLbyte signedBytes[2] = {-4, 0};
    const GLubyte fourBytes[4] = {0, 0, 0, 2};
    const struct {
        GLsizei n;
        GLenum type;
        const void *names;
        GLuint base;
    } calls[7] = {{3, GL_UNSIGNED_BYTE, bytes, first + 4},  {2, GL_SHORT, shorts, first + 4},
                  {2, GL_FLOAT, floats, first + 4},         {2, GL_2_BYTES, twoBytes, first + 4},
                  {2, GL_UNSIGNED_INT, uints, first + 4},   {2, GL_BYTE, signedBytes, first + 8},
                  {1, GL_4_BYTES, fourBytes, first + 4}};
    for (int k = 0; k < 7; ++k) {
        glPushMatrix();
        glTranslatef(-1, -0.45f - 0.075f * float(k), 0);
        glListBase(calls[k].base);
        glCallLists(calls[k].n, calls[k].type, calls[k].names);
        glPopMatrix();
    }
    glPushMatrix();
    glTranslatef(-0.2f, -0.6f, 0);
    glListBase(first + 5);
    glCallList(first + 11);
    glPopMatrix();
    glListBase(0);
    glPushMatrix();
    glTranslatef(0.5f, -0.7f, 0);
    glCallList(first + 9);
    glPopMatrix();
    // A deleted list and a name that was never a list draw nothing.
    glCallList(first + 12);
    glCallList(first + 1000);
}

// What a list keeps of the program's memory, as it was when the list was made: the elements of
// the arrays a draw reads (the arrays are changed after), the calls that glArrayElement stands
// for, a texture image as the pixel store unpacked it then, the values behind a pointer. The
// pointers and switches of the arrays and the pixel store are set at once, not kept.
void displayListsMemory()
{
    GLuint &first = listsMade();
    static std::vector<GLfloat> positions, colors;
    static std::vector<GLubyte> image;
    if (!first) {
        first = glGenLists(6);
        positions = {-0.9f, 0.2f, -0.5f, 0.2f, -0.5f, 0.9f, -0.9f, 0.9f};
        colors = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0};
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions.data());
        glColorPointer(3, GL_FLOAT, 0, colors.data());
        glNewList(first, GL_COMPILE);
        glDrawArrays(GL_QUADS, 0, 4);
        static const GLubyte order[6] = {0, 1, 2, 0, 2, 3};
        glTranslatef(0.5f, 0, 0);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, order);
        static const GLushort quad[4] = {3, 0, 1, 2};
        glTranslatef(0.5f, 0, 0);
        glDrawElements(GL_QUADS, 4, GL_UNSIGNED_SHORT, quad);
        glTranslatef(0.5f, 0, 0);
        glBegin(GL_TRIANGLES);
        glArrayElement(0);
        glArrayElement(2);
        glArrayElement(3);
        glEnd();
        glEndList();
        // Changed after: the list keeps what it read.
        positions[5] = 0.5f;
        colors[0] = 0;
        // Set inside a list, these run at once: the next list draws with them.
        glNewList(first + 1, GL_COMPILE);
        glDisableClientState(GL_COLOR_ARRAY);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glEndList();
        glNewList(first + 2, GL_COMPILE);
        glColor3f(0.9f, 0.9f, 0.4f);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glEndList();
        glDisableClientState(GL_VERTEX_ARRAY);
        // An image kept as the pixel store (alignment 1) unpacked it then.
        image = {250, 20,  20, 20, 250, 20, 20,  20, 250, 250, 250, 20,
                 20,  250, 250, 99, 99, 99, 250, 20, 250, 20,  20,  20};
        GLuint texture = 0;
        glGenTextures(1, &texture);
        made().push_back(texture);
        glNewList(first + 3, GL_COMPILE);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const GLfloat border[4] = {0.2f, 0.8f, 0.3f, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glEndList();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        image[0] = 0;
        // Values behind pointers, kept: a matrix, a light and a material.
        GLfloat matrix[16] = {0.5f, 0.2f, 0, 0, -0.2f, 0.5f, 0, 0, 0, 0, 1, 0, 0.4f, -0.5f, 0, 1};
        GLfloat diffuse[4] = {0.3f, 0.9f, 0.4f, 1};
        glNewList(first + 4, GL_COMPILE);
        glMultMatrixf(matrix);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, diffuse);
        glEndList();
        matrix[12] = 0, diffuse[0] = 1;
    }
    // The arrays as they are now must not matter: point them elsewhere.
    static const GLfloat elsewhere[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    glVertexPointer(2, GL_FLOAT, 0, elsewhere);
    glColorPointer(3, GL_FLOAT, 0, elsewhere);
    glEnableClientState(GL_COLOR_ARRAY);
    glPushMatrix();
    glCallList(first);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, -0.8f, 0);
    glCallList(first + 2); // the vertex array off: nothing
    glPopMatrix();
    glCallList(first + 3);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    texturedQuad(-0.9f, -0.9f, -0.1f, -0.1f, -0.2f, 0, 1.2f, 1);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glPushMatrix();
    glCallList(first + 4);
    glNormal3f(0, 0, 1);
    glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    disableArrays();
}

// Lists called between the primitives of one batch (their state changes drawing what was
// collected first), and inside glBegin and glEnd, where a list of vertices and colours adds
// its corners and the calls it holds that OpenGL refuses there change nothing.
void betweenDisplayLists()
{
    GLuint &first = listsMade();
    if (!first) {
        first = glGenLists(4);
        glNewList(first, GL_COMPILE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glEndList();
        glNewList(first + 1, GL_COMPILE);
        glDisable(GL_BLEND);
        glEndList();
        // Two corners of a triangle, and a switch that glBegin's pair refuses.
        glNewList(first + 2, GL_COMPILE);
        glColor3f(0.2f, 0.9f, 0.3f);
        glVertex2f(0.3f, -0.9f);
        glEnable(GL_BLEND);
        glColor3f(0.2f, 0.3f, 0.9f);
        glVertex2f(0.9f, -0.9f);
        glEndList();
        glNewList(first + 3, GL_COMPILE_AND_EXECUTE);
        glEndList();
    }
    stripes();
    for (int i = 0; i < 8; ++i) {
        glCallList(first + (i % 3 == 0 ? 0 : 1));
        glCallList(first + 3); // empty
        tile(cellX(i, 4), cellY(i, 4, 3), 0.22f);
    }
    glCallList(first + 1);
    glBegin(GL_TRIANGLES);
    glColor3f(0.9f, 0.3f, 0.2f);
    glVertex2f(0.6f, -0.3f);
    glCallList(first + 2);
    glEnd();
    glDisable(GL_BLEND);
}

// ---- Fog --------------------------------------------------------------------------------------

// A floor that runs from near the eye far into the distance, under a perspective camera, with
// colours across it and texture coordinates along it (placed off the texels' boundaries, where
// the nearest texel is a tie that the last bit of the coordinate decides).
void fogFloor()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.5, 0.05, 0.5, 40);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0, -0.6f, 0);
    glBegin(GL_QUADS);
    glColor3f(1, 0.9f, 0.3f);
    glTexCoord2f(0.03f, 0.02f);
    glVertex3f(-1.3f, 0, -0.6f);
    glColor3f(0.3f, 1, 0.6f);
    glTexCoord2f(1.31f, 0.02f);
    glVertex3f(1.3f, 0, -0.6f);
    glColor3f(0.9f, 0.3f, 1);
    glTexCoord2f(1.31f, 3.17f);
    glVertex3f(1.3f, 0, -30);
    glColor3f(1, 1, 1);
    glTexCoord2f(0.03f, 3.17f);
    glVertex3f(-1.3f, 0, -30);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Lines, wide lines, points and a polygon in line mode running into the distance (ortho, the
// depth along x), which the layer draws itself.
void fogLines()
{
    glLineWidth(1);
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        paletteColor(i);
        glVertex3f(-0.9f, 0.8f - 0.12f * float(i), 1.5f);
        glVertex3f(0.9f, 0.7f - 0.12f * float(i), -9.5f);
    }
    glEnd();
    glLineWidth(4);
    glBegin(GL_LINE_STRIP);
    glColor3f(1, 1, 1);
    glVertex3f(-0.9f, 0.1f, 0);
    glVertex3f(0, 0.3f, -5);
    glVertex3f(0.9f, 0, -9);
    glEnd();
    glPointSize(5);
    glBegin(GL_POINTS);
    for (int i = 0; i < 8; ++i) {
        glColor3f(1, 0.6f, 0.2f);
        glVertex3f(-0.85f + 0.24f * float(i), -0.25f, -1.2f * float(i));
    }
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(2);
    glBegin(GL_QUADS);
    glColor3f(0.3f, 0.8f, 1);
    glVertex3f(-0.8f, -0.9f, 0);
    glVertex3f(0.8f, -0.9f, -9);
    glVertex3f(0.8f, -0.45f, -9);
    glVertex3f(-0.8f, -0.45f, 0);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1);
    glPointSize(1);
}

// Each fog mode (rows GL_LINEAR, GL_EXP and GL_EXP2) over a smooth-shaded floor in perspective,
// the textured floor under each texture environment's default and GL_REPLACE, and what the layer
// draws itself in an orthographic depth range; each row with a fog colour and reach of its own.
void fogModes()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 10);
    glMatrixMode(GL_MODELVIEW);
    const struct {
        GLint mode;
        float start, end, density;
        GLfloat color[4];
    } rows[3] = {{GL_LINEAR, 1, 25, 0, {0.6f, 0.7f, 0.8f, 1}},
                 {GL_EXP, 0, 0, 0.15f, {0.9f, 0.5f, 0.4f, 0.5f}},
                 {GL_EXP2, 0, 0, 0.12f, {0.2f, 0.3f, 0.25f, 0}}};
    glEnable(GL_FOG);
    for (int r = 0; r < 3; ++r) {
        glFogi(GL_FOG_MODE, rows[r].mode);
        glFogf(GL_FOG_START, rows[r].start);
        glFogf(GL_FOG_END, rows[r].end);
        glFogf(GL_FOG_DENSITY, rows[r].density);
        glFogfv(GL_FOG_COLOR, rows[r].color);
        panel(3 * r, 3, 3);
        fogFloor();
        panel(3 * r + 1, 3, 3);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, r == 1 ? GL_REPLACE : GL_MODULATE);
        fogFloor();
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        panel(3 * r + 2, 3, 3);
        // Linear fog over this shorter range; the last row's in perspective, where each pixel
        // of a line takes its fog coordinate as perspective has it.
        if (r == 0) glFogf(GL_FOG_END, 10);
        if (r == 2) {
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            glFrustum(-0.3, 0.3, -0.3, 0.3, 1, 30);
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glTranslatef(0, 0, -3);
            glScalef(1, 1, 1.5f);
        }
        fogLines();
        if (r == 2) {
            glPopMatrix();
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
        }
    }
    glDisable(GL_FOG);
}

// What the fog coordinate is: the size of each vertex's eye depth, as each corner has it, then
// blended over the primitive. In an orthographic view, corners in front of the eye and behind it
// at the same distance fog alike throughout; corners with w other than 1; a moved, turned and
// scaled model-view matrix; lit corners; fog that thickens toward the eye (start beyond end);
// no density; integer settings; and fog colours beyond [0, 1], which are clamped.
void fogCoordinate()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_FOG);
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1};
    glFogfv(GL_FOG_COLOR, grey);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 8);
    for (int p = 0; p < 9; ++p) {
        panel(p, 3, 3);
        glPushMatrix();
        switch (p) {
        case 1: // w other than 1: the same places, their homogeneous coordinates doubled
            glBegin(GL_QUADS);
            glColor3f(1, 0.2f, 0.2f);
            glVertex4f(-1.6f, -1.6f, 8, 2);
            glColor3f(0.2f, 1, 0.2f);
            glVertex4f(1.6f, -1.6f, 8, 2);
            glColor3f(0.2f, 0.2f, 1);
            glVertex4f(1.6f, 1.6f, -14, 2);
            glColor3f(1, 1, 0.2f);
            glVertex4f(-1.6f, 1.6f, -14, 2);
            glEnd();
            break;
        case 2: // moved, turned and scaled
            glTranslatef(0, 0, -2);
            glRotatef(50, 0, 1, 0);
            glScalef(0.6f, 0.8f, 3);
            fullGrid(4, true);
            break;
        case 3: // lit
            resetLighting();
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            glRotatef(-70, 1, 0, 0);
            glScalef(1, 3, 1);
            fullGrid(6);
            glDisable(GL_LIGHTING);
            break;
        case 4: // thicker toward the eye
            glFogf(GL_FOG_START, 9);
            glFogf(GL_FOG_END, 1);
            glRotatef(-70, 1, 0, 0);
            glScalef(1, 5, 1);
            fullGrid(4, true);
            break;
        case 5: // no density: exp fog leaves everything as it is
            glFogi(GL_FOG_MODE, GL_EXP);
            glFogf(GL_FOG_DENSITY, 0);
            glRotatef(-70, 1, 0, 0);
            fullGrid(4, true);
            break;
        case 6: { // integer settings, and a colour beyond [0, 1]
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogi(GL_FOG_START, 1);
            glFogi(GL_FOG_END, 6);
            const GLint teal[4] = {0, 0x5fffffff, 0x4fffffff, 0x7fffffff};
            glFogiv(GL_FOG_COLOR, teal);
            glRotatef(-70, 1, 0, 0);
            glScalef(1, 4, 1);
            fullGrid(4, true);
            const GLfloat beyond[4] = {1.5f, -0.5f, 0.7f, 1};
            glFogfv(GL_FOG_COLOR, beyond);
            glTranslatef(0, 0, 0.5f);
            glScalef(0.4f, 0.4f, 1);
            fullGrid(2, true);
            break;
        }
        case 7: { // in perspective, exp2, a sphere
            glFogi(GL_FOG_MODE, GL_EXP2);
            glFogf(GL_FOG_DENSITY, 0.35f);
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            gluPerspective(40, 1, 1, 20);
            glMatrixMode(GL_MODELVIEW);
            glTranslatef(0, 0, -3.5f);
            resetLighting();
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            sphere();
            glDisable(GL_LIGHTING);
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            break;
        }
        case 8: // end where it starts: the fog factor has no slope
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, 3);
            glFogf(GL_FOG_END, 3.5f);
            glRotatef(-70, 1, 0, 0);
            glScalef(1, 4, 1);
            fullGrid(4, true);
            break;
        default: // the eye's plane across the middle: corners at +5 and -5 fog alike
            glBegin(GL_QUADS);
            glColor3f(1, 0.2f, 0.2f);
            glVertex3f(-0.8f, -0.8f, 5);
            glColor3f(0.2f, 1, 0.2f);
            glVertex3f(0.8f, -0.8f, 5);
            glColor3f(0.2f, 0.2f, 1);
            glVertex3f(0.8f, 0.8f, -5);
            glColor3f(1, 1, 0.2f);
            glVertex3f(-0.8f, 0.8f, -5);
            glEnd();
        }
        glPopMatrix();
        glFogfv(GL_FOG_COLOR, grey);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 0);
        glFogf(GL_FOG_END, 8);
    }
    glDisable(GL_FOG);
}

// Squares of one batch with fog's mode, colour, reach or switch changed before each (once each
// to the value it has), blended over stripes by their alphas, which fog leaves as they are.
void betweenFogs()
{
    stripes();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 10);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_FOG);
    const GLfloat colors[2][4] = {{0.9f, 0.9f, 0.9f, 1}, {0.2f, 0.1f, 0.5f, 1}};
    const struct {
        GLint mode;
        float start, end, density;
        int color;
        bool on;
    } steps[12] = {{GL_LINEAR, 0, 6, 1, 0, true},  {GL_LINEAR, 0, 6, 1, 0, true},
                   {GL_LINEAR, 2, 6, 1, 0, true},  {GL_LINEAR, 2, 9, 1, 1, true},
                   {GL_EXP, 2, 9, 0.3f, 1, true},  {GL_EXP, 2, 9, 0.6f, 1, true},
                   {GL_EXP, 2, 9, 0.6f, 1, false}, {GL_EXP2, 2, 9, 0.6f, 0, true},
                   {GL_EXP2, 2, 9, 0.2f, 0, true}, {GL_EXP2, 2, 9, 0.2f, 1, true},
                   {GL_LINEAR, 2, 9, 0.2f, 1, true}, {GL_LINEAR, 4, 5, 0.2f, 1, true}};
    for (int i = 0; i < 12; ++i) {
        glFogi(GL_FOG_MODE, steps[i].mode);
        glFogf(GL_FOG_START, steps[i].start);
        glFogf(GL_FOG_END, steps[i].end);
        glFogf(GL_FOG_DENSITY, steps[i].density);
        glFogfv(GL_FOG_COLOR, colors[steps[i].color]);
        if (steps[i].on)
            glEnable(GL_FOG);
        else
            glDisable(GL_FOG);
        const float x = cellX(i, 4), y = cellY(i, 4, 3);
        glBegin(GL_QUADS);
        glColor4f(1, 0.3f, 0.2f, 0.9f);
        glVertex3f(x - 0.22f, y - 0.28f, 0);
        glColor4f(0.2f, 1, 0.3f, 0.3f);
        glVertex3f(x + 0.22f, y - 0.28f, -9);
        glColor4f(0.2f, 0.3f, 1, 0.6f);
        glVertex3f(x + 0.22f, y + 0.28f, -9);
        glColor4f(1, 1, 0.2f, 0.1f);
        glVertex3f(x - 0.22f, y + 0.28f, 0);
        glEnd();
    }
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
}

// ---- The program's clip planes -----------------------------------------------------------------

void clipPlane(GLenum plane, double a, double b, double c, double d)
{
    const GLdouble equation[4] = {a, b, c, d};
    glClipPlane(plane, equation);
}

// A smooth-shaded, textured square with a wide outline, points at its corners and two
// polygons in line and point mode beside it: what each clip plane cuts.
void clipProbe()
{
    glEnable(GL_TEXTURE_2D);
    texturedQuad(-0.9f, -0.9f, 0.4f, 0.4f, 0, 0, 2, 2);
    glDisable(GL_TEXTURE_2D);
    tile(-0.25f, -0.25f, 0.6f);
    glLineWidth(3);
    glBegin(GL_LINE_LOOP);
    glColor3f(1, 1, 1);
    glVertex2f(-0.95f, -0.95f);
    glColor3f(1, 0.3f, 0.3f);
    glVertex2f(0.5f, -0.95f);
    glColor3f(0.3f, 0.3f, 1);
    glVertex2f(0.5f, 0.5f);
    glEnd();
    glPointSize(5);
    glBegin(GL_POINTS);
    for (int i = 0; i < 5; ++i) {
        paletteColor(i);
        glVertex2f(-0.9f + 0.35f * float(i), 0.75f);
    }
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(2);
    tile(0.72f, 0.2f, 0.2f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    glPointSize(4);
    tile(0.72f, -0.6f, 0.2f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1);
    glPointSize(1);
}

// The program's clip planes (glClipPlane, GL_CLIP_PLANE0 ... 7, the eight that Mesa offers), a
// panel each way: one plane, of several numbers; planes placed under a model-view matrix other than the one drawn under
// (they stay where they were placed, in eye coordinates); several at once, the kept part their
// intersection; a plane that keeps nothing and one that keeps everything; under a perspective
// camera.
void userClipPlanes()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 8, 8));
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    for (int p = 0; p < 9; ++p) {
        panel(p, 3, 3);
        glPushMatrix();
        switch (p) {
        case 0: clipPlane(GL_CLIP_PLANE0, 1, 0, 0, 0.1); break; // keeps x >= -0.1
        case 1: clipPlane(GL_CLIP_PLANE1, -1, -1.3, 0, 0.3); break;
        case 2: // placed under a turn and a move, drawn under none
            glRotatef(30, 0, 0, 1);
            glTranslatef(0.2f, 0, 0);
            clipPlane(GL_CLIP_PLANE2, 0, 1, 0, 0);
            glLoadIdentity();
            break;
        case 3: // three at once
            clipPlane(GL_CLIP_PLANE3, 1, 0, 0, 0.6);
            clipPlane(GL_CLIP_PLANE4, 0, -1, 0, 0.5);
            clipPlane(GL_CLIP_PLANE5, 1, 1, 0, 0.2);
            break;
        case 4: // one that keeps nothing, one that keeps everything
            clipPlane(GL_CLIP_PLANE0, 0, 0, 0, -1);
            clipPlane(GL_CLIP_PLANE1, 0, 0, 0, 1);
            break;
        case 5: // depth decides: a plane across z, the square tilted through it
            clipPlane(GL_CLIP_PLANE1, 0, 0, 1, 0);
            glRotatef(40, 1, 1, 0);
            break;
        case 6: // all eight, an octagon
            for (int k = 0; k < 8; ++k) {
                const double angle = kPi * double(k) / 4;
                clipPlane(GL_CLIP_PLANE0 + GLenum(k), -std::cos(angle), -std::sin(angle), 0, 0.62);
            }
            break;
        case 7: { // in perspective: the plane at the eye's side of a square that recedes
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 10);
            glMatrixMode(GL_MODELVIEW);
            glTranslatef(0, 0, -2);
            glRotatef(-60, 1, 0, 0);
            clipPlane(GL_CLIP_PLANE2, 0.3, 1, 0, 0.2);
            break;
        }
        default: // placed under a scale: its equation in eye coordinates is scaled inversely
            glScalef(2, 0.5f, 1);
            clipPlane(GL_CLIP_PLANE0 + 7, 1, 1, 0, 0);
            glLoadIdentity();
        }
        const unsigned masks[9] = {1, 2, 4, 56, 3, 2, 255, 4, 128};
        for (int k = 0; k < 8; ++k)
            if (masks[p] >> k & 1) glEnable(GL_CLIP_PLANE0 + GLenum(k));
        clipProbe();
        for (int k = 0; k < 8; ++k)
            glDisable(GL_CLIP_PLANE0 + GLenum(k));
        if (p == 7) {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
        }
        glPopMatrix();
    }
}

// Squares of one batch with a clip plane switched or moved before each (once each to what it
// has): a plane's equation is taken as the primitives are given, its switch when the batch
// draws.
void betweenClipPlanes()
{
    const double cuts[12][4] = {{1, 0, 0, 0},   {1, 0, 0, 0},  {0, 1, 0, 0},  {0, 1, 0, 0},
                                {-1, 1, 0, 0},  {1, 1, 0, 0},  {1, 1, 0, 0},  {0, -1, 0, 0},
                                {0, -1, 0, 0.5}, {1, 0, 0, 0.5}, {1, 0, 0, 0.5}, {-1, 0, 0, 0}};
    const bool on[12] = {true, true, true, false, true, true, true, true, false, true, true, true};
    for (int i = 0; i < 12; ++i) {
        const float x = cellX(i, 4), y = cellY(i, 4, 3);
        // Each square's plane runs through its own middle.
        glPushMatrix();
        glTranslatef(x, y, 0);
        clipPlane(GL_CLIP_PLANE0, cuts[i][0], cuts[i][1], cuts[i][2], cuts[i][3] * 0.2);
        glPopMatrix();
        if (on[i])
            glEnable(GL_CLIP_PLANE0);
        else
            glDisable(GL_CLIP_PLANE0);
        tile(x, y, 0.22f);
    }
    glDisable(GL_CLIP_PLANE0);
}

// Polygons in point and line mode across the viewport's edges, where clipping makes corners:
// in point mode those where an edge comes back into the volume show as points, in line mode
// no edge is drawn along the volume's side. Triangles, quads and a polygon with edge flags off
// on some edges (a made corner takes its edge's flag), in panels whose viewports the shapes
// overrun on every side. Drawn in a window with a depth buffer and in one without (guard-band
// mode, where the volume's sides lie further out).
void polygonModesClipped()
{
    const GLint viewports[4][4] = {
        {20, 150, 90, 86}, {146, 150, 90, 86}, {20, 20, 90, 86}, {146, 20, 90, 86}};
    for (int p = 0; p < 4; ++p) {
        glViewport(viewports[p][0], viewports[p][1], viewports[p][2], viewports[p][3]);
        glPolygonMode(GL_FRONT_AND_BACK, p % 2 ? GL_LINE : GL_POINT);
        glPointSize(p < 2 ? 3 : 4);
        glLineWidth(p < 2 ? 1 : 2);
        glBegin(GL_TRIANGLES);
        paletteColor(0);
        glVertex2f(-0.5f, -0.5f);
        paletteColor(1);
        glVertex2f(1.7f, -0.3f);
        paletteColor(2);
        glVertex2f(-0.3f, 0.6f);
        paletteColor(3);
        glVertex2f(-1.6f, 0.2f);
        glEdgeFlag(GL_FALSE);
        glVertex2f(-0.7f, -1.5f);
        glEdgeFlag(GL_TRUE);
        paletteColor(4);
        glVertex2f(-0.6f, 0.9f);
        glEnd();
        glBegin(GL_QUADS);
        paletteColor(5);
        glVertex2f(0.2f, 0.4f);
        glVertex2f(1.3f, 0.5f);
        paletteColor(6);
        glVertex2f(1.2f, 1.4f);
        glVertex2f(0.3f, 1.3f);
        glEnd();
        glBegin(GL_POLYGON);
        for (int k = 0; k < 7; ++k) {
            paletteColor(k);
            glEdgeFlag(k % 3 ? GL_TRUE : GL_FALSE);
            const float angle = 2 * kPi * float(k) / 7;
            glVertex2f(0.3f + 1.1f * std::cos(angle), -0.6f + 0.7f * std::sin(angle));
        }
        glEdgeFlag(GL_TRUE);
        glEnd();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1);
    glLineWidth(1);
}

// ---- Line stipple -------------------------------------------------------------------------------

// A smooth-shaded line strip of `count` corners on a circle of radius `r` round (x, y).
void stippledStrip(GLenum mode, float x, float y, float r, int count, float turn)
{
    glBegin(mode);
    for (int k = 0; k < count; ++k) {
        paletteColor(k);
        const float angle = turn + 2 * kPi * float(k) / float(count);
        glVertex2f(x + r * std::cos(angle), y + r * std::sin(angle));
    }
    glEnd();
}

// Line stipple as course programs draw dashed and dotted lines: a panel per pattern and factor
// (1 to 4, and the largest, 256), each with separate lines in every direction (the counter
// starts again at each), a strip and a loop (it runs on through their corners), lines of
// several widths, textured and smooth-shaded lines, lines that the viewport's edge cuts, and
// a polygon, a quad and triangles drawn as lines (each triangle's outline from its own start).
void lineStipple()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glEnable(GL_LINE_STIPPLE);
    const struct {
        GLint factor;
        GLushort pattern;
        float width;
    } panels[9] = {{1, 0x00ff, 1},   {2, 0x0f0f, 1},  {1, 0xaaaa, 1},    {3, 0x1c47, 2},
                   {4, 0x3333, 1.5f}, {1, 0x8001, 3}, {256, 0x00ff, 1}, {2, 0xfdb5, 2.5f},
                   {1, 0x7777, 1}};
    for (int p = 0; p < 9; ++p) {
        panel(p, 3, 3);
        glLineStipple(panels[p].factor, panels[p].pattern);
        glLineWidth(panels[p].width);
        glBegin(GL_LINES);
        for (int k = 0; k < 6; ++k) {
            paletteColor(k);
            const float angle = 0.3f + kPi * float(k) / 6;
            glVertex2f(-0.55f, 0.4f);
            paletteColor(k + 2);
            glVertex2f(-0.55f + 0.42f * std::cos(angle), 0.4f + 0.5f * std::sin(angle));
        }
        glEnd();
        stippledStrip(GL_LINE_STRIP, 0.45f, 0.45f, 0.4f, 5, 0.2f);
        stippledStrip(GL_LINE_LOOP, -0.5f, -0.5f, 0.4f, 6, 0.1f);
        // Textured, and running off the viewport's edge on both sides.
        glEnable(GL_TEXTURE_2D);
        glBegin(GL_LINES);
        glColor3f(1, 1, 1);
        glTexCoord2f(0, 0.2f);
        glVertex2f(-1.3f, -0.05f);
        glTexCoord2f(2, 0.7f);
        glVertex2f(1.2f, 0.1f);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_LINES);
        glColor3f(1, 0.9f, 0.3f);
        glVertex2f(0.5f, 1.3f);
        glColor3f(0.3f, 0.9f, 1);
        glVertex2f(0.05f, -1.2f);
        glEnd();
        // Polygons drawn as lines: a quad, a polygon, a quad strip and triangles.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        tile(0.55f, -0.5f, 0.3f);
        stippledStrip(GL_POLYGON, 0.55f, -0.5f, 0.15f, 5, 0.3f);
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k < 6; ++k) {
            paletteColor(k);
            glVertex2f(-0.95f + 0.12f * float(k), k % 2 ? 0.95f : 0.85f);
            glVertex2f(-0.95f + 0.12f * float(k), 0.72f);
        }
        glEnd();
        glBegin(GL_TRIANGLES);
        glColor3f(0.9f, 0.9f, 0.9f);
        glVertex2f(0.1f, -0.9f);
        glVertex2f(0.3f, -0.95f);
        glVertex2f(0.2f, -0.6f);
        glEnd();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glLineWidth(1);
    glDisable(GL_LINE_STIPPLE);
}

// Stippled lines under a perspective camera, lit and textured, where each piece the pattern
// keeps takes its colours and texture coordinates from along the line; stippled lines with
// depth, one behind the other; and a display list of stippled lines.
void lineStippleDepth()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(2, 0x33ff);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 20);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(0, -0.5f, -2);
    glLineWidth(2);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    for (int k = 0; k < 8; ++k) {
        paletteColor(k);
        glTexCoord2f(0, 0.1f * float(k));
        glVertex3f(-1.2f + 0.3f * float(k), 0, 0.5f);
        paletteColor(k + 3);
        glTexCoord2f(3, 0.5f);
        glVertex3f(-0.4f + 0.1f * float(k), 0.3f, -12);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // In depth: a stippled line behind a solid one and in front of another.
    glEnable(GL_DEPTH_TEST);
    glLineWidth(3);
    for (int k = 0; k < 3; ++k) {
        if (k == 1)
            glEnable(GL_LINE_STIPPLE);
        else
            glDisable(GL_LINE_STIPPLE);
        glBegin(GL_LINES);
        paletteColor(k);
        glVertex3f(-0.9f, 0.6f + 0.05f * float(k), 0.5f - 0.5f * float(k));
        glVertex3f(0.9f, 0.8f - 0.05f * float(k), -0.5f + 0.5f * float(k));
        glEnd();
    }
    glDisable(GL_DEPTH_TEST);
    // A display list keeps the pattern's calls, which set it when the list runs.
    GLuint &first = listsMade();
    if (!first) {
        first = glGenLists(1);
        glNewList(first, GL_COMPILE);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x0f0f);
        stippledStrip(GL_LINE_LOOP, 0.6f, -0.6f, 0.3f, 7, 0.5f);
        glEndList();
    }
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1);
    glCallList(first);
    glDisable(GL_LINE_STIPPLE);
}

// Lines of one batch with the pattern, its factor or its switch changed between them (once each
// to what it has), and a change between the two glBegin/glEnd pairs of a strip.
void betweenLineStipples()
{
    const struct {
        GLint factor;
        GLushort pattern;
        bool on;
    } steps[8] = {{1, 0x00ff, true}, {1, 0x00ff, true}, {2, 0x00ff, true}, {2, 0x0f0f, true},
                  {2, 0x0f0f, false}, {3, 0x0f0f, true}, {1, 0xcccc, true}, {4, 0xcccc, true}};
    for (int i = 0; i < 8; ++i) {
        glLineStipple(steps[i].factor, steps[i].pattern);
        if (steps[i].on)
            glEnable(GL_LINE_STIPPLE);
        else
            glDisable(GL_LINE_STIPPLE);
        glLineWidth(float(1 + i % 3));
        glBegin(GL_LINE_STRIP);
        paletteColor(i);
        glVertex2f(-0.9f, 0.85f - 0.22f * float(i));
        paletteColor(i + 1);
        glVertex2f(0.9f, 0.8f - 0.22f * float(i));
        glEnd();
    }
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1);
}

// ---- Polygon stipple ----------------------------------------------------------------------------

// A pattern of 32 rows of 4 bytes that tells its rows and columns apart: each row a run of set
// bits whose start and length change with the row.
void stipplePattern(GLubyte (&mask)[128], int seed)
{
    for (int y = 0; y < 32; ++y) {
        const unsigned row = (0xf0c3a51fu * unsigned(y + seed)) ^ (0x1u << ((y * 7 + seed) % 32));
        for (int k = 0; k < 4; ++k)
            mask[y * 4 + k] = GLubyte(row >> (24 - 8 * k));
    }
}

// Polygon stipple (glPolygonStipple, GL_POLYGON_STIPPLE): filled polygons of every kind, smooth,
// textured and lit, through a pattern fixed to the window, which repeats every 32 pixels from
// its lower left; the same pattern unpacked with the least significant bit first, from rows of
// their own length and alignment, with rows and pixels skipped; polygons in line and point mode
// and lines and points, which the pattern leaves alone; a pattern kept in a display list as it
// was unpacked then.
void polygonStipple()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    GLubyte mask[128];
    stipplePattern(mask, 3);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(mask);
    panel(0, 2, 2);
    tile(-0.4f, 0.4f, 0.5f);
    glEnable(GL_TEXTURE_2D);
    texturedQuad(0, -0.9f, 0.9f, 0.9f);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLE_FAN);
    for (int k = 0; k < 7; ++k) {
        paletteColor(k);
        const float angle = 2 * kPi * float(k) / 7;
        glVertex2f(-0.45f + 0.4f * std::cos(angle), -0.5f + 0.4f * std::sin(angle));
    }
    glEnd();
    panel(1, 2, 2);
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    sphere();
    glDisable(GL_LIGHTING);
    // Unpacked otherwise: least significant bit first, from rows of 6 bytes aligned to 8, two
    // rows and 5 pixels skipped.
    panel(2, 2, 2);
    std::vector<GLubyte> wide(8 * 40, 0x5a);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int pixel = x + 5; // skipped pixels come first
            GLubyte &byte = wide[std::size_t((y + 2) * 8 + pixel / 8)];
            const bool on = mask[y * 4 + x / 8] >> (7 - x % 8) & 1;
            byte = GLubyte(on ? byte | (1 << (pixel % 8)) : byte & ~(1 << (pixel % 8)));
        }
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 48);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 5);
    glPolygonStipple(wide.data());
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    tile(-0.3f, 0.3f, 0.6f);
    // What the pattern leaves alone: outlines, corners, lines and points.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(2);
    tile(0.55f, 0.5f, 0.35f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    glPointSize(4);
    tile(0.55f, -0.5f, 0.35f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_LINES);
    glColor3f(1, 1, 1);
    glVertex2f(-0.9f, -0.8f);
    glVertex2f(0.2f, -0.5f);
    glEnd();
    glPointSize(1);
    glLineWidth(1);
    // Kept in a display list as unpacked when the list was made.
    panel(3, 2, 2);
    GLuint &first = listsMade();
    if (!first) {
        first = glGenLists(1);
        GLubyte other[128];
        stipplePattern(other, 11);
        glNewList(first, GL_COMPILE);
        glPolygonStipple(other);
        glEndList();
    }
    glCallList(first);
    tile(0, 0, 0.9f);
    glDisable(GL_POLYGON_STIPPLE);
}

// Squares of one batch with the pattern or its switch changed before each (once each to what
// it has).
void betweenPolygonStipples()
{
    GLubyte masks[3][128];
    for (int k = 0; k < 3; ++k)
        stipplePattern(masks[k], 5 * k + 1);
    const int patterns[8] = {0, 0, 1, 1, 2, 2, 0, 1};
    const bool on[8] = {true, true, true, false, true, true, true, true};
    for (int i = 0; i < 8; ++i) {
        glPolygonStipple(masks[patterns[i]]);
        if (on[i])
            glEnable(GL_POLYGON_STIPPLE);
        else
            glDisable(GL_POLYGON_STIPPLE);
        tile(cellX(i, 4), cellY(i, 4, 2), 0.22f);
    }
    glDisable(GL_POLYGON_STIPPLE);
}

// ---- The cases -------------------------------------------------------------------------------

// ---- Every value of the calls the layer draws ----------------------------------------------------

// Every source factor with every destination factor the layer draws, a cell each, over the
// stripes of colours and alphas. (GL_SRC_ALPHA_SATURATE as the destination WebGL 2 does not
// take: the layer says so, and it is left out here.)
void blendFactorPairs()
{
    const GLenum factors[11] = {GL_ZERO,          GL_ONE,           GL_SRC_COLOR,
                                GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                GL_SRC_ALPHA,     GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
                                GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};
    for (int source = 0; source < 11; ++source)
        for (int destination = 0; destination < 10; ++destination) {
            panel(source * 10 + destination, 10, 11);
            stripes();
            glEnable(GL_BLEND);
            glBlendFunc(factors[source], factors[destination]);
            blendedQuad();
            glDisable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ZERO);
        }
}

// Each polygon mode of the front faces with each of the back faces: a quad facing each way, a
// strip whose triangles alternate, and a fan.
void polygonModePairs()
{
    const GLenum modes[3] = {GL_POINT, GL_LINE, GL_FILL};
    glPointSize(2);
    for (int front = 0; front < 3; ++front)
        for (int back = 0; back < 3; ++back) {
            panel(front * 3 + back, 3, 3);
            glPolygonMode(GL_FRONT, modes[front]);
            glPolygonMode(GL_BACK, modes[back]);
            turningQuad(-0.5f, 0.5f, 0.35f, false, 0);
            turningQuad(0.5f, 0.5f, 0.35f, true, 3);
            // Its fourth triangle has no area: three corners on one line (exactly, in every
            // precision), which faces neither way.
            glBegin(GL_TRIANGLE_STRIP);
            for (int i = 0; i < 6; ++i) {
                paletteColor(i);
                glVertex2f(-0.9f + 0.3f * float(i), i % 2 ? -0.125f : -0.5f + 0.09375f * float(i));
            }
            glEnd();
            glBegin(GL_TRIANGLE_FAN);
            paletteColor(6);
            glVertex2f(0.4f, -0.6f);
            for (int i = 0; i < 5; ++i) {
                paletteColor(i);
                const float a = 0.8f * float(i) + 0.3f;
                glVertex2f(0.4f + 0.45f * std::cos(a) * (i == 2 ? -1.0f : 1.0f),
                           -0.6f + 0.35f * std::sin(a));
            }
            glEnd();
        }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1);
}

// All sixteen colour masks over the stripes, each with a clear of part of its cell too.
void colorMasks()
{
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < 16; ++i) {
        panel(i, 4, 4);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        stripes();
        glColorMask(i & 1 ? GL_TRUE : GL_FALSE, i & 2 ? GL_TRUE : GL_FALSE,
                    i & 4 ? GL_TRUE : GL_FALSE, i & 8 ? GL_TRUE : GL_FALSE);
        const int column = i % 4, row = i / 4;
        glScissor(column * 64 + 40, 256 - (row + 1) * 64 + 40, 20, 20);
        glClearColor(0.9f, 0.5f, 0.2f, 0.7f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_TRIANGLES);
        glColor4f(0.2f, 0.9f, 0.6f, 0.4f);
        glVertex2f(-0.9f, -0.9f);
        glColor4f(1, 0.1f, 0.8f, 1);
        glVertex2f(0.6f, -0.9f);
        glColor4f(0.1f, 0.2f, 1, 0.1f);
        glVertex2f(-0.9f, 0.6f);
        glEnd();
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glScissor(0, 0, kSize, kSize);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.1f, 0.15f, 0.2f, 1);
}

// A quad whose four corners take their colours through one form of glColor each, a cell for
// each form: every type, with three values and with four, given one by one and as an array.
// Signed values below 0 clamp to 0; the values reach each type's largest.
template <typename T> void colorCell(int cell, void (*three)(T, T, T), void (*four)(T, T, T, T),
                                     void (*threeV)(const T *), void (*fourV)(const T *),
                                     const T (&values)[4][4])
{
    panel(cell, 6, 6);
    glBegin(GL_QUADS);
    const float corners[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    for (int k = 0; k < 4; ++k) {
        const T *v = values[k];
        switch (k) {
        case 0: three(v[0], v[1], v[2]); break;
        case 1: four(v[0], v[1], v[2], v[3]); break;
        case 2: threeV(v); break;
        default: fourV(v);
        }
        glVertex2fv(corners[k]);
    }
    glEnd();
}

void colorForms()
{
    glEnable(GL_BLEND); // the alpha of the four-value forms shows
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLbyte b[4][4] = {{127, 64, 10, 127}, {-20, 100, 127, 90}, {30, -128, 60, 0}, {127, 127, 0, 50}};
    const GLubyte ub[4][4] = {{255, 128, 10, 255}, {0, 200, 255, 180}, {60, 1, 120, 0}, {254, 255, 0, 99}};
    const GLshort sh[4][4] = {{32767, 16000, 1000, 32767}, {-500, 25000, 32767, 20000}, {8000, -32768, 12000, 0}, {32767, 32766, 0, 9000}};
    const GLushort us[4][4] = {{65535, 32768, 1000, 65535}, {0, 50000, 65535, 40000}, {16000, 1, 30000, 0}, {65534, 65535, 0, 20000}};
    const GLint in[4][4] = {{2147483647, 1073741823, 50000000, 2147483647}, {-70000, 1700000000, 2147483647, 1500000000}, {400000000, -2147483647 - 1, 900000000, 0}, {2147483647, 2147483646, 0, 600000000}};
    const GLuint ui[4][4] = {{4294967295u, 2147483648u, 100000000u, 4294967295u}, {0, 3000000000u, 4294967295u, 2500000000u}, {800000000u, 1, 1600000000u, 0}, {4294967294u, 4294967295u, 0, 1000000000u}};
    const GLfloat f[4][4] = {{1, 0.5f, 0.04f, 1}, {-0.1f, 0.8f, 1.3f, 0.7f}, {0.25f, 0, 0.5f, 0}, {1, 0.99f, 0, 0.4f}};
    const GLdouble d[4][4] = {{1, 0.5, 0.04, 1}, {-0.1, 0.8, 1.3, 0.7}, {0.25, 0, 0.5, 0}, {1, 0.99, 0, 0.4}};
    colorCell<GLbyte>(0, glColor3b, glColor4b, glColor3bv, glColor4bv, b);
    colorCell<GLubyte>(1, glColor3ub, glColor4ub, glColor3ubv, glColor4ubv, ub);
    colorCell<GLshort>(2, glColor3s, glColor4s, glColor3sv, glColor4sv, sh);
    colorCell<GLushort>(3, glColor3us, glColor4us, glColor3usv, glColor4usv, us);
    colorCell<GLint>(4, glColor3i, glColor4i, glColor3iv, glColor4iv, in);
    colorCell<GLuint>(5, glColor3ui, glColor4ui, glColor3uiv, glColor4uiv, ui);
    colorCell<GLfloat>(6, glColor3f, glColor4f, glColor3fv, glColor4fv, f);
    colorCell<GLdouble>(7, glColor3d, glColor4d, glColor3dv, glColor4dv, d);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    // The same colours lit, through colour material: integer colours reach the material too.
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    colorCell<GLbyte>(8, glColor3b, glColor4b, glColor3bv, glColor4bv, b);
    colorCell<GLshort>(9, glColor3s, glColor4s, glColor3sv, glColor4sv, sh);
    colorCell<GLuint>(10, glColor3ui, glColor4ui, glColor3uiv, glColor4uiv, ui);
    glDisable(GL_COLOR_MATERIAL);
    // Normals of every type, lit by a light from the side, so that their directions show.
    light(GL_LIGHT0, GL_POSITION, 0.7f, 0.3f, 0.6f, 0);
    panel(11, 6, 6);
    glColor3f(1, 1, 1);
    const float corners[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    for (int form = 0; form < 10; ++form) {
        panel(12 + form, 6, 6);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const float x = 0.8f * float(k % 2 ? 1 : -1), y = 0.5f * float(k / 2 ? 1 : -1);
            switch (form) {
            case 0: glNormal3b(GLbyte(x * 127), GLbyte(y * 127), 100); break;
            case 1: {
                const GLbyte v[3] = {GLbyte(x * 100), GLbyte(y * 120), 90};
                glNormal3bv(v);
                break;
            }
            case 2: glNormal3s(GLshort(x * 32767), GLshort(y * 30000), 20000); break;
            case 3: {
                const GLshort v[3] = {GLshort(x * 20000), GLshort(y * 32767), 32767};
                glNormal3sv(v);
                break;
            }
            case 4: glNormal3i(GLint(x * 2147483647.0f), GLint(y * 1e9f), 1500000000); break;
            case 5: {
                const GLint v[3] = {GLint(x * 1e9f), GLint(y * 2e9f), 2000000000};
                glNormal3iv(v);
                break;
            }
            case 6: glNormal3f(x, y, 0.7f); break;
            case 7: {
                const GLfloat v[3] = {x, y, 0.4f};
                glNormal3fv(v);
                break;
            }
            case 8: glNormal3d(x, y, 0.9); break;
            default: {
                const GLdouble v[3] = {x, y, 0.2};
                glNormal3dv(v);
            }
            }
            glVertex2fv(corners[k]);
        }
        glEnd();
    }
    resetLighting();
    glDisable(GL_LIGHTING);
}

// Positions and texture coordinates in every form: a vertex of each count and type, and a
// texture coordinate of each count and type, with its q where it has one.
void coordinateForms()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    // Vertices: a fan of 24 triangles round the middle, each corner in another form.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(0.1f, 0.1f, 0.1f);
    panel(0, 2, 2);
    glBegin(GL_TRIANGLES);
    for (int form = 0; form < 24; ++form) {
        paletteColor(form);
        const int x = form % 6 * 3 - 8, y = form / 6 * 4 - 8;
        const GLshort s3[3] = {GLshort(x + 2), GLshort(y), 0};
        const GLint i4[4] = {2 * (x + 1), 2 * (y + 3), 0, 2};
        const GLdouble d2[2] = {x + 0.5, y + 3.5};
        switch (form % 12) {
        case 0: glVertex2s(GLshort(x), GLshort(y)); break;
        case 1: glVertex3sv(s3); break;
        case 2: glVertex4s(GLshort(x), GLshort(y + 3), 0, 1); break;
        case 3: glVertex2i(x, y); break;
        case 4: glVertex3i(x + 2, y, 0); break;
        case 5: glVertex4iv(i4); break;
        case 6: glVertex2d(x, y); break;
        case 7: glVertex3d(x + 2.25, y, 0); break;
        case 8: glVertex2dv(d2); break;
        case 9: glVertex2sv(s3); break;
        case 10: glVertex3f(float(x + 2), float(y) - 0.5f, 0); break;
        default: glVertex4d(x, y + 3, 0, 1);
        }
        glVertex2f(float(x) + 2.5f, float(y) + 1);
        glVertex2f(float(x) + 1, float(y) + 3);
    }
    glEnd();
    glPopMatrix();
    // Texture coordinates: quads whose corners take theirs in each form.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glColor3f(1, 1, 1);
    for (int form = 0; form < 3; ++form) {
        panel(1 + form, 2, 2);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const float s = k % 3 ? 1.5f : -0.25f, t = k / 2 ? 1.25f : 0;
            switch (form * 4 + k) {
            case 0: glTexCoord1s(2); break;
            case 1: glTexCoord2s(1, 2); break;
            case 2: glTexCoord3i(2, 3, 7); break;
            case 3: glTexCoord4i(0, 2, 5, 2); break;
            case 4: glTexCoord1d(s); break;
            case 5: glTexCoord2d(s, t); break;
            case 6: glTexCoord3f(s, t, 0.5f); break;
            case 7: glTexCoord4f(s, t, 0, 1.5f); break;
            case 8: {
                const GLshort v[4] = {-1, 1, 0, 2};
                glTexCoord4sv(v);
                break;
            }
            case 9: {
                const GLint v[2] = {3, 1};
                glTexCoord2iv(v);
                break;
            }
            case 10: {
                const GLfloat v[3] = {s, t, 9};
                glTexCoord3fv(v);
                break;
            }
            default: {
                const GLdouble v[4] = {s, t, 0, 0.75};
                glTexCoord4dv(v);
            }
            }
            // Off the panel's diagonals, whose pixel centres would put texel ties on the quads'
            // own diagonal.
            const float corners[4][2] = {{-0.8f, -0.75f}, {0.77f, -0.8f}, {0.8f, 0.79f}, {-0.74f, 0.8f}};
            glVertex2fv(corners[k]);
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

// glRect in each type, with its corners given either way round, and as arrays: the polygon of
// its four corners, which faces away when its first corner is not the lower left.
void rects()
{
    glEnable(GL_CULL_FACE);
    for (int i = 0; i < 8; ++i) {
        panel(i, 4, 2);
        paletteColor(i);
        switch (i) {
        case 0: glRects(-1, -1, 1, 1); break;
        case 1: glRecti(1, 1, -1, 0); break; // clockwise: culled
        case 2: glRectf(-0.7f, -0.4f, 0.6f, 0.9f); break;
        case 3: glRectd(0.8, -0.9, -0.3, 0.2); break; // clockwise: culled
        case 4: {
            const GLshort a[2] = {-1, -1}, b[2] = {0, 1};
            glRectsv(a, b);
            break;
        }
        case 5: {
            const GLint a[2] = {0, -1}, b[2] = {1, 0};
            glRectiv(a, b);
            break;
        }
        case 6: {
            const GLfloat a[2] = {-0.35f, -0.6f}, b[2] = {0.55f, 0.45f};
            glRectfv(a, b);
            break;
        }
        default: {
            const GLdouble a[2] = {-0.9, 0.1}, b[2] = {0.2, 0.95};
            glRectdv(a, b);
        }
        }
    }
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    panel(1, 4, 2);
    glColor3f(0.9f, 0.9f, 0.9f);
    glRecti(1, 1, -1, 0); // now its face is the one kept
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

// glRotate about each axis both ways, about slanted and unnormalised axes, about no axis at
// all, by large and negative angles, in single and double precision.
void rotations()
{
    glEnable(GL_DEPTH_TEST);
    const float turns[12][4] = {{30, 1, 0, 0},      {-50, 0, 1, 0},   {75, 0, 0, 1},
                                {90, -1, 0, 0},     {180, 0, -1, 0},  {270, 0, 0, -2},
                                {33, 1, 1, 1},      {-140, 0.2f, -3, 7}, {725, 1, 2, 0},
                                {45, 0, 0, 0},      {0, 1, 0, 0},     {-360, 0.5f, 0.5f, 0}};
    for (int i = 0; i < 12; ++i) {
        panel(i, 4, 3);
        glPushMatrix();
        if (i % 2)
            glRotated(turns[i][0], turns[i][1], turns[i][2], turns[i][3]);
        else
            glRotatef(turns[i][0], turns[i][1], turns[i][2], turns[i][3]);
        house();
        glPopMatrix();
    }
    glDisable(GL_DEPTH_TEST);
}

// glOrtho and glFrustum with odd extents: mirrored, lopsided, thin, deep, and with their
// planes the other way round.
void oddProjections()
{
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < 9; ++i) {
        panel(i, 3, 3);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        switch (i) {
        case 0: glMatrixMode(GL_PROJECTION); glOrtho(1, -1, -1, 1, -1, 1); break;
        case 1: glMatrixMode(GL_PROJECTION); glOrtho(-0.3, 1.7, 0.9, -0.6, 2, -2); break;
        case 2: glMatrixMode(GL_PROJECTION); glOrtho(-0.7, 0.7, -0.01, 0.01, -1, 1); break;
        case 3: glMatrixMode(GL_PROJECTION); glOrtho(-4, 4, -3, 5, -1000, 1000); break;
        case 4: glMatrixMode(GL_PROJECTION); glFrustum(-0.1, 0.5, -0.3, 0.2, 0.5, 3); break;
        case 5: glMatrixMode(GL_PROJECTION); glFrustum(0.2, -0.2, -0.2, 0.2, 1, 100); break;
        case 6: glMatrixMode(GL_PROJECTION); glFrustum(-0.02, 0.02, -0.2, 0.2, 0.1, 5); break;
        case 7: glMatrixMode(GL_PROJECTION); glFrustum(-1, 1, -1, 1, 0.001, 1e6); break;
        default: glMatrixMode(GL_PROJECTION); glFrustum(-0.5, 0.5, -0.5, 0.5, 3, 1); break;
        }
        glMatrixMode(GL_MODELVIEW);
        if (i >= 4) glTranslatef(0, 0, -1.6f);
        glRotatef(20, 1, 1, 0);
        house();
    }
    glDisable(GL_DEPTH_TEST);
}

// The stacks filled to their depth, a push beyond it refused and a pop below the bottom
// refused, each drawn after: the model-view with a move at each level, the texture stack with
// a turn, the projection with a scale.
void stacksToTheirDepth()
{
    if (made().empty()) made().push_back(patternTexture(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 4, 4));
    panel(0, 2, 2);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 1; i < 32; ++i) {
        glPushMatrix();
        glTranslatef(0.02f, 0.01f, 0);
    }
    glPushMatrix(); // beyond the depth: refused, the matrix stays
    glTranslatef(-0.6f, -0.6f, 0);
    house();
    for (int i = 1; i < 32; ++i)
        glPopMatrix();
    glPopMatrix(); // below the bottom: refused
    glTranslatef(0.4f, 0.4f, 0);
    house();
    glLoadIdentity();
    panel(1, 2, 2);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glColor3f(1, 1, 1);
    glMatrixMode(GL_TEXTURE);
    for (int i = 1; i < 10; ++i) {
        glPushMatrix();
        glRotatef(4, 0, 0, 1);
    }
    glPushMatrix(); // beyond the depth
    glScalef(1.5f, 1, 1);
    texturedQuad(-0.9f, -0.9f, 0.9f, 0.9f);
    for (int i = 1; i < 11; ++i)
        glPopMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
    panel(2, 2, 2);
    glMatrixMode(GL_PROJECTION);
    for (int i = 1; i < 32; ++i) {
        glPushMatrix();
        glScalef(0.98f, 1, 1);
    }
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    house();
    glMatrixMode(GL_PROJECTION);
    for (int i = 1; i < 33; ++i)
        glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    panel(3, 2, 2);
    glRotatef(10, 0, 0, 1);
    house();
    glLoadIdentity();
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Lights and materials given in their integer forms, every parameter: colours spanning the
// integers' range, places and directions taken as they are, the spot, the attenuation, the
// shininess and the light model.
void integerLighting()
{
    resetLighting();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < 4; ++i) {
        panel(i, 2, 2);
        const GLint half = 0x3fffffff, full = 0x7fffffff;
        const GLint diffuse[4] = {full, half, half / 2, full}, ambient[4] = {half / 4, 0, half / 3, full};
        const GLint specular[4] = {half, full, full, full};
        glLightiv(GL_LIGHT1, GL_DIFFUSE, diffuse);
        glLightiv(GL_LIGHT1, GL_AMBIENT, ambient);
        glLightiv(GL_LIGHT1, GL_SPECULAR, specular);
        const GLint position[4] = {1 - i, 2, 3, i == 3 ? 0 : 1};
        glLightiv(GL_LIGHT1, GL_POSITION, position);
        const GLint direction[3] = {-1 + i, -2, -3};
        glLightiv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
        glLighti(GL_LIGHT1, GL_SPOT_CUTOFF, i == 0 ? 180 : 20 + 10 * i);
        glLighti(GL_LIGHT1, GL_SPOT_EXPONENT, 3 * i);
        glLighti(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1);
        glLighti(GL_LIGHT1, GL_LINEAR_ATTENUATION, i % 2);
        glLighti(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, i / 2);
        const GLint emission[4] = {half / 8, 0, 0, full}, shine[4] = {full, full, half, full};
        glMaterialiv(GL_FRONT, GL_EMISSION, emission);
        glMaterialiv(GL_FRONT, GL_SPECULAR, shine);
        glMateriali(GL_FRONT, GL_SHININESS, 10 + 30 * i);
        const GLint both[4] = {half, full, half, full};
        glMaterialiv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, both);
        const GLint model[4] = {half / 5, half / 5, half / 2, full};
        glLightModeliv(GL_LIGHT_MODEL_AMBIENT, model);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, i % 2);
        glutSolidSphere(0.8, 24, 16);
    }
    glDisable(GL_DEPTH_TEST);
    resetLighting();
    glDisable(GL_LIGHTING);
}

// Colour material switched on after a glMaterial call: as Mesa 22.3 draws it, the material
// keeps what glMaterial gave it, unless something came between that settles the current values
// (a glBegin/glEnd, a query, glColorMaterial), as in the other panels; and switched on with
// nothing set since, the material takes the current colour.
void colorMaterialAfterMaterial()
{
    const GLfloat green[4] = {0, 1, 0, 1};
    for (int i = 0; i < 6; ++i) {
        resetLighting();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        panel(i, 3, 2);
        glColor3f(1, 0.2f, 0.1f);
        switch (i) {
        case 0: glMaterialfv(GL_FRONT, GL_DIFFUSE, green); break;
        case 1: break;
        case 2:
            glMaterialfv(GL_FRONT, GL_DIFFUSE, green);
            glBegin(GL_POINTS);
            glEnd();
            break;
        case 3: {
            glMaterialfv(GL_FRONT, GL_DIFFUSE, green);
            GLfloat current[4];
            glGetFloatv(GL_CURRENT_COLOR, current);
            break;
        }
        case 4:
            glMaterialfv(GL_FRONT, GL_SPECULAR, green);
            glMaterialf(GL_FRONT, GL_SHININESS, 5);
            break;
        default: glMaterialfv(GL_BACK, GL_DIFFUSE, green);
        }
        glEnable(GL_COLOR_MATERIAL);
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glVertex2f(-0.8f, -0.8f);
        glVertex2f(0.8f, -0.8f);
        glVertex2f(0.8f, 0.8f);
        glVertex2f(-0.8f, 0.8f);
        glEnd();
        glDisable(GL_COLOR_MATERIAL);
    }
    resetLighting();
    glDisable(GL_LIGHTING);
}

// Every minifying filter, the mipmapped ones over levels of distinct colours, on a floor that
// runs into the distance, and both magnifying filters up close.
void textureMipmapFilters()
{
    if (made().empty()) {
        GLuint name;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows of three bytes a texel, packed
        for (int level = 0, size = 16; size >= 1; ++level, size /= 2) {
            std::vector<GLubyte> texels(std::size_t(size * size) * 3);
            for (int i = 0; i < size * size; ++i) {
                const bool dark = (i % size + i / size) % 2 != 0;
                texels[std::size_t(i) * 3] = GLubyte(level * 50 % 256);
                texels[std::size_t(i) * 3 + 1] = GLubyte(dark ? 40 : 220);
                texels[std::size_t(i) * 3 + 2] = GLubyte(255 - level * 40);
            }
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         texels.data());
        }
        made().push_back(name);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glColor3f(1, 1, 1);
    const GLenum minFilters[6] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST,
                                  GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
                                  GL_LINEAR_MIPMAP_LINEAR};
    for (int i = 0; i < 8; ++i) {
        panel(i, 4, 2);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilters[i % 6]));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, i == 7 ? GL_NEAREST : GL_LINEAR);
        if (i >= 6) { // up close
            texturedQuad(-0.9f, -0.9f, 0.9f, 0.9f, 0.1f, 0.2f, 0.4f, 0.45f);
            continue;
        }
        recedingFloor();
    }
    glDisable(GL_TEXTURE_2D);
}

// Polygon offset over a sloped grid, the same grid drawn again over it as lines, points or a
// fill: the offset of lines switched on in the second frame; its units and its factor
// changed; the units of points and of a fill changed; and lines whose offset stays as it was,
// drawn again from what the device kept, with their depths moved.
void framesPolygonOffset(int frame)
{
    glEnable(GL_DEPTH_TEST);
    const struct {
        GLenum mode, cap;
        float factor[2], units[2];
    } panels[6] = {
        {GL_LINE, GL_POLYGON_OFFSET_LINE, {-1, -1}, {-1, -1}},
        {GL_LINE, GL_POLYGON_OFFSET_LINE, {0, 0}, {0, -4000}},
        {GL_LINE, GL_POLYGON_OFFSET_LINE, {0, -2}, {0, 0}},
        {GL_POINT, GL_POLYGON_OFFSET_POINT, {0, 0}, {0, -4000}},
        {GL_FILL, GL_POLYGON_OFFSET_FILL, {0, 0}, {4000, -4000}},
        {GL_LINE, GL_POLYGON_OFFSET_LINE, {-1, -1}, {-1, -1}},
    };
    for (int p = 0; p < 6; ++p) {
        panel(p, 3, 2);
        glColor3f(0.2f, 0.4f, 0.8f);
        slopedGrid(-0.8f, -0.8f, 0.8f, 0.8f, 0.7f);
        glPolygonOffset(panels[p].factor[frame], panels[p].units[frame]);
        (p != 0 || frame == 1 ? glEnable : glDisable)(panels[p].cap);
        glPolygonMode(GL_FRONT_AND_BACK, panels[p].mode);
        glPointSize(3);
        glColor3f(1, 0.9f, 0.3f);
        slopedGrid(-0.8f, -0.8f, 0.8f, 0.8f, 0.7f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(panels[p].cap);
    }
    glPointSize(1);
    glDisable(GL_DEPTH_TEST);
    glPolygonOffset(0, 0);
}

struct Case {
    const char *name;
    void (*draw)();
};

// ---- The same geometry two frames running, under the features' state ----------------------
// As the frames_* cases above, for what the texture environment, the alpha test, fog, the
// program's clip planes, line stipple and display lists add: each panel changes one of their
// values between the frames, and the second frame has to be Mesa's.

// A grid of coloured quads filling the panel, their rows going away from the eye (z from 0 at
// the bottom to -1.8 at the top), each corner's alpha rising across; the texture coordinate
// puts no texel's edge on a pixel centre, nor the alpha tests' references on one.
void deepQuads()
{
    glBegin(GL_QUADS);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const float x0 = -0.9f + 0.45f * i, y0 = -0.9f + 0.45f * j;
            const float corners[4][2] = {{0, 0}, {0.45f, 0}, {0.45f, 0.45f}, {0, 0.45f}};
            for (int k = 0; k < 4; ++k) {
                const float x = x0 + corners[k][0], y = y0 + corners[k][1];
                const float *c = kPalette[(i + 2 * j + k) % 8];
                glColor4f(c[0], c[1], c[2], (x + 1) / 2);
                glTexCoord2f(1.37f * (x + 1) + 0.011f, 1.29f * (y + 1) + 0.017f);
                glVertex3f(x, y, -0.9f * (y + 1));
            }
        }
    glEnd();
}

// A star of lines and a ring of points over the panel, going away from the eye as deepQuads.
void deepLines(float width)
{
    glLineWidth(width);
    glPointSize(3);
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 7; ++k) {
        const float angle = 2 * kPi * float(3 * k % 7) / 7, x = 0.85f * std::cos(angle),
                    y = 0.85f * std::sin(angle);
        paletteColor(k);
        glColor4f(kPalette[k % 8][0], kPalette[k % 8][1], kPalette[k % 8][2], (x + 1) / 2);
        glTexCoord2f(x * 2, y * 2);
        glVertex3f(x, y, -0.9f * (y + 1));
    }
    glEnd();
    glBegin(GL_POINTS);
    for (int k = 0; k < 12; ++k) {
        const float angle = 2 * kPi * float(k) / 12, x = 0.5f * std::cos(angle),
                    y = 0.5f * std::sin(angle);
        glColor4f(kPalette[k % 8][0], kPalette[k % 8][1], kPalette[k % 8][2], (x + 1) / 2);
        glVertex3f(x, y, -0.9f * (y + 1));
    }
    glEnd();
    glLineWidth(1);
    glPointSize(1);
}

// Fog over the quads: switched on in the second frame; its mode, density, end and colour
// changed; and over lines and points, its end changed. The last two panels, quads and lines,
// stay as they were: drawn again from what the device kept, with their fog coordinates.
void framesFog(int frame)
{
    for (int i = 0; i < 8; ++i) {
        const bool changed = frame == 1 && i < 6;
        panel(i, 4, 2);
        (i != 0 || changed ? glEnable : glDisable)(GL_FOG);
        glFogi(GL_FOG_MODE, i == 1 && changed ? GL_EXP : i == 1 || i == 3 || i == 5 || i == 7 ? GL_LINEAR
                                                                                    : GL_EXP);
        glFogf(GL_FOG_DENSITY, i == 2 && changed ? 1.4f : 0.7f);
        glFogf(GL_FOG_START, 0.1f);
        glFogf(GL_FOG_END, (i == 3 || i == 5) && changed ? 1.1f : 2.0f);
        const GLfloat color[4] = {0.7f, i == 4 && changed ? 0.2f : 0.7f, 0.8f, 1};
        glFogfv(GL_FOG_COLOR, color);
        if (i == 5 || i == 7)
            deepLines(2);
        else
            deepQuads();
    }
    glDisable(GL_FOG);
}

// The program's clip plane through the middle of a panel: switched on in the second frame;
// moved; the same equation given under another model-view matrix; and over lines, points and
// a polygon drawn as lines, moved. The last two panels, quads and lines, stay as they were:
// drawn again from what the device kept, with their distances from the plane.
void framesClipPlanes(int frame)
{
    for (int i = 0; i < 8; ++i) {
        const bool changed = frame == 1 && i < 6;
        panel(i, 4, 2);
        // No pixel centre on the plane, where Mesa's fill rule of the clipped triangle decides.
        const float at = changed && i != 0 ? 0.2913f : -0.1171f;
        glPushMatrix();
        if (i == 2) glTranslatef(at, 0, 0);
        const GLdouble plane[4] = {1, 0.37, 0, i == 2 ? 0.0 : -double(at)};
        glClipPlane(GL_CLIP_PLANE0, plane);
        glPopMatrix();
        (i != 0 || changed ? glEnable : glDisable)(GL_CLIP_PLANE0);
        if (i == 5) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        if (i == 3 || i == 4 || i == 7) {
            deepLines(i == 4 ? 3 : 1);
        } else {
            deepQuads();
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glDisable(GL_CLIP_PLANE0);
}

// The alpha test over quads whose alpha rises across: switched on in the second frame; its
// function and its reference changed; over lines and points, the reference changed; and a
// panel where nothing changes.
void framesAlphaTest(int frame)
{
    const bool changed = frame == 1;
    for (int i = 0; i < 6; ++i) {
        panel(i, 3, 2);
        (i != 0 || changed ? glEnable : glDisable)(GL_ALPHA_TEST);
        const GLenum function = i == 1 && changed ? GL_LESS : GL_GREATER;
        glAlphaFunc(function, (i == 2 || i == 4) && changed ? 0.71f : 0.41f);
        // Flat, each line and point of one alpha, none of them near a reference: a smooth
        // line's alpha passes a reference on a pixel the layer and Mesa may round apart.
        glShadeModel(i == 4 ? GL_FLAT : GL_SMOOTH);
        if (i == 4)
            deepLines(2);
        else
            deepQuads();
    }
    glShadeModel(GL_SMOOTH);
    glDisable(GL_ALPHA_TEST);
}

// A textured panel under each change of the texture environment: GL_MODULATE to GL_REPLACE,
// to GL_DECAL, GL_BLEND's colour, GL_REPLACE to GL_BLEND, and textured lines and points from
// GL_MODULATE to GL_REPLACE; the texture's alpha varies, so that every mode draws otherwise.
void framesTextureEnvironment(int frame)
{
    if (made().empty()) made().push_back(patternTexture(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 4, 4));
    const bool changed = frame == 1;
    glBindTexture(GL_TEXTURE_2D, made()[0]);
    glEnable(GL_TEXTURE_2D);
    const GLenum first[6] = {GL_MODULATE, GL_MODULATE, GL_BLEND, GL_REPLACE, GL_MODULATE,
                             GL_DECAL};
    const GLenum second[6] = {GL_REPLACE, GL_DECAL, GL_BLEND, GL_BLEND, GL_REPLACE, GL_DECAL};
    for (int i = 0; i < 6; ++i) {
        panel(i, 3, 2);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(changed ? second[i] : first[i]));
        const GLfloat color[4] = {0.2f, i == 2 && changed ? 0.9f : 0.4f, 0.7f, 0.5f};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        if (i == 4)
            deepLines(3);
        else
            deepQuads();
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
}

// Line stipple: switched on in the second frame; its pattern and its factor changed; the
// pattern of a strip, of a polygon drawn as lines and of wide lines changed.
void framesLineStipple(int frame)
{
    const bool changed = frame == 1;
    for (int i = 0; i < 6; ++i) {
        panel(i, 3, 2);
        (i != 0 || changed ? glEnable : glDisable)(GL_LINE_STIPPLE);
        const bool patterned = changed && (i == 1 || i == 3 || i == 4 || i == 5);
        glLineStipple(i == 2 && changed ? 3 : 1, patterned ? 0x3c3c : 0x0f0f);
        if (i == 3) {
            glBegin(GL_LINE_STRIP);
            for (int k = 0; k < 8; ++k) {
                paletteColor(k);
                glVertex2f(-0.9f + 0.25f * k, 0.6f * std::sin(1.1f * k));
            }
            glEnd();
        } else if (i == 4) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            deepQuads();
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        } else {
            deepLines(i == 5 ? 3 : 1);
        }
    }
    glDisable(GL_LINE_STIPPLE);
}

// Display lists called in both frames, each list made again every frame: the current colour
// changed before a list that sets none; the model-view matrix it is called under moved; a list
// made again with one vertex moved; a list calling a list made again with another colour; the
// line width it is called with changed; and a lit list that stays as it was.
void framesDisplayLists(int frame)
{
    resetLighting();
    GLuint &first = listsMade();
    if (!first) first = glGenLists(7);
    const bool changed = frame == 1;
    const auto quads = [](float corner) {
        glBegin(GL_QUADS);
        for (int k = 0; k < 9; ++k) {
            const float x = -0.9f + 0.6f * float(k % 3), y = -0.9f + 0.6f * float(k / 3);
            glVertex2f(x, y);
            glVertex2f(x + 0.5f, y);
            glVertex2f(k == 8 ? corner : x + 0.5f, y + 0.5f);
            glVertex2f(x, y + 0.5f);
        }
        glEnd();
    };
    glNewList(first, GL_COMPILE);
    quads(0.8f);
    glEndList();
    glNewList(first + 1, GL_COMPILE);
    glColor3f(0.3f, 0.8f, 0.5f);
    quads(0.8f);
    glEndList();
    glNewList(first + 2, GL_COMPILE);
    glColor3f(0.9f, 0.5f, 0.2f);
    quads(changed ? 0.95f : 0.8f);
    glEndList();
    glNewList(first + 3, GL_COMPILE);
    glColor3f(changed ? 0.2f : 0.9f, 0.4f, 0.9f);
    glEndList();
    glNewList(first + 4, GL_COMPILE);
    glCallList(first + 3);
    quads(0.8f);
    glEndList();
    glNewList(first + 5, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 5; ++k) {
        paletteColor(k);
        glVertex2f(0.8f * std::cos(2.5f * k), 0.8f * std::sin(2.5f * k));
    }
    glEnd();
    glEndList();
    glNewList(first + 6, GL_COMPILE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    light(GL_LIGHT0, GL_POSITION, 0.3f, 0.4f, 1, 0);
    material(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.8f, 0.7f, 0.3f);
    glNormal3f(0, 0, 1);
    quads(0.8f);
    glDisable(GL_LIGHTING);
    glEndList();
    for (int i = 0; i < 6; ++i) {
        panel(i, 3, 2);
        glColor3f(changed && i == 0 ? 0.2f : 0.9f, 0.9f, 0.3f);
        glPushMatrix();
        if (i == 1 && changed) glTranslatef(0.07f, -0.05f, 0);
        glLineWidth(i == 4 && changed ? 3 : 1);
        const GLuint list[6] = {first, first + 1, first + 2, first + 4, first + 5, first + 6};
        glCallList(list[i]);
        glLineWidth(1);
        glPopMatrix();
    }
}

const Case kCases[] = {
    {"global_ambient", globalAmbient},
    {"light_defaults", lightDefaults},
    {"light_ambient", lightAmbient},
    {"light_diffuse", lightDiffuse},
    {"light_specular", lightSpecular},
    {"light_positional_placed", lightPositionalPlaced},
    {"light_directional_placed", lightDirectionalPlaced},
    {"spot", spotLights},
    {"attenuation", attenuation},
    {"local_viewer", localViewer},
    {"two_sided", twoSided},
    {"color_material_modes", colorMaterialModes},
    {"color_material_state", colorMaterialState},
    {"emission_alpha", emissionAndAlpha},
    {"shininess", shininess},
    {"normalize", normalizeScaled},
    {"eight_lights", eightLights},
    {"smooth_primitives", smoothPrimitives},
    {"flat_primitives", flatPrimitives},
    {"flat_lit", flatLit},
    {"quad_diagonal", quadDiagonal},
    {"attribute_forms", attributeForms},
    {"polygon_mode_point", polygonModePoint},
    {"polygon_mode_line", polygonModeLine},
    {"polygon_mode_back_line", polygonModeBackLine},
    {"cull_face", cullFaces},
    {"edge_flags_line", edgeFlagsLine},
    {"edge_flags_point", edgeFlagsPoint},
    {"lines_thin", linesThin},
    {"lines_wide", linesWide},
    {"lines_fractional", linesFractional},
    {"lines_clipped", linesClipped},
    {"line_shading", lineShading},
    {"point_sizes", pointSizes},
    {"points_viewport_edge", pointsViewportEdge},
    {"line_ends_subpixel", lineEndsSubpixel},
    {"line_ends_wide_thin", lineEndsWideThin},
    {"line_ends_wide_thick", lineEndsWideThick},
    {"line_angles", lineAngles},
    {"line_ends_negative", lineEndsNegative},
    {"line_ends_near_ties", lineEndsNearTies},
    {"line_ends_on_boundaries", lineEndsOnBoundaries},
    {"lines_textured", linesTextured},
    {"clip_planes", clipPlanes},
    {"clip_planes_guard_band", clipPlanes},
    {"lines_clip_edges", linesClipEdges},
    {"lines_clip_edges_guard_band", linesClipEdges},
    {"lines_given_placement", linesGivenPlacement},
    {"lines_clipped_placement", linesClippedPlacement},
    {"lines_clipped_placement_guard_band", linesClippedPlacementGuardBand},
    {"points_window_edges", pointsWindowEdges},
    {"triangle_planes", trianglePlanes},
    {"degenerate_primitives", degeneratePrimitives},
    {"degenerate_batch", degenerateBatch},
    {"texture_formats_byte", textureFormatsByte},
    {"texture_formats_float", textureFormatsFloat},
    {"texture_unpack", textureUnpack},
    {"texture_filters", textureFilters},
    {"texture_wrap", textureWrap},
    {"texture_incomplete", textureIncomplete},
    {"texture_matrix", textureMatrix},
    {"texture_subimage", textureSubImage},
    {"blend_factor_pairs", blendFactorPairs},
    {"polygon_mode_pairs", polygonModePairs},
    {"color_masks", colorMasks},
    {"color_forms", colorForms},
    {"coordinate_forms", coordinateForms},
    {"rects", rects},
    {"rotations", rotations},
    {"odd_projections", oddProjections},
    {"stacks_to_their_depth", stacksToTheirDepth},
    {"integer_lighting", integerLighting},
    {"color_material_after_material", colorMaterialAfterMaterial},
    {"texture_mipmap_filters", textureMipmapFilters},
    {"twisted_quads", twistedQuads},
    {"twisted_quads_lines", twistedQuadsLines},
    {"blend_functions", blendFunctions},
    {"depth_functions", depthFunctions},
    {"depth_mask_range", depthMaskAndRange},
    {"scissor", scissorTest},
    {"clear", clearBuffers},
    {"matrix_stack", matrixStack},
    {"perspective_lookat", perspectiveLookAt},
    {"cylinder_normals", cylinderNormals},
    {"cylinder_orientation", cylinderOrientation},
    {"cylinder_texture", cylinderTexture},
    {"cones", cones},
    {"spheres", spheres},
    {"between_blend_functions", betweenBlendFunctions},
    {"between_depth_functions", betweenDepthFunctions},
    {"between_masks", betweenMasks},
    {"between_textures", betweenTextures},
    {"between_line_widths", betweenLineWidths},
    {"between_point_sizes", betweenPointSizes},
    {"between_polygon_modes", betweenPolygonModes},
    {"between_faces", betweenFaces},
    {"between_shade_models", betweenShadeModels},
    {"between_light_settings", betweenLightSettings},
    {"between_materials", betweenMaterials},
    {"between_lighting_switches", betweenLightingSwitches},
    {"after_pop_matrix", afterPopMatrix},
    {"cylinder_counts", cylinderCounts},
    {"cylinder_flat_inside", cylinderFlatInside},
    {"cylinder_line", cylinderLine},
    {"cylinder_silhouette", cylinderSilhouette},
    {"cylinder_point", cylinderPoint},
    {"cylinder_styles_flat", cylinderStylesFlat},
    {"cylinder_degenerate", cylinderDegenerate},
    {"sphere_counts", sphereCounts},
    {"sphere_leaves_state", sphereLeavesState},
    {"perspectives", perspectives},
    {"look_ats", lookAts},
    {"ortho_2d", ortho2D},
    {"disks_fill", disksFill},
    {"disks_line", disksLine},
    {"disks_silhouette", disksSilhouette},
    {"disks_point", disksPoint},
    {"glu_spheres_fill", gluSpheresFill},
    {"glu_spheres_line", gluSpheresLine},
    {"glu_spheres_point", gluSpheresPoint},
    {"array_vertex_types", arrayVertexTypes},
    {"array_color_types", arrayColorTypes},
    {"array_normal_types", arrayNormalTypes},
    {"array_texcoord_types", arrayTexCoordTypes},
    {"array_interleaved", arrayInterleaved},
    {"array_elements_modes", arrayElementsModes},
    {"array_current_values", arrayCurrentValues},
    {"array_disabled", arrayDisabled},
    {"array_errors", arrayErrors},
    {"frames_vertices", [] { twoFrames(framesVertices); }},
    {"frames_lights", [] { twoFrames(framesLights); }},
    {"frames_materials", [] { twoFrames(framesMaterials); }},
    {"frames_lighting_switches", [] { twoFrames(framesLightingSwitches); }},
    {"frames_matrices", [] { twoFrames(framesMatrices); }},
    {"frames_viewport", [] { twoFrames(framesViewport); }},
    {"frames_raster_settings", [] { twoFrames(framesRasterSettings); }},
    {"frames_texture", [] { twoFrames(framesTexture); }},
    {"frames_earlier_pair", [] { twoFrames(framesEarlierPair); }},
    {"frames_fog", [] { twoFrames(framesFog); }},
    {"frames_clip_planes", [] { twoFrames(framesClipPlanes); }},
    {"frames_alpha_test", [] { twoFrames(framesAlphaTest); }},
    {"frames_texture_environment", [] { twoFrames(framesTextureEnvironment); }},
    {"frames_line_stipple", [] { twoFrames(framesLineStipple); }},
    {"frames_display_lists", [] { twoFrames(framesDisplayLists); }},
    {"frames_polygon_offset", [] { twoFrames(framesPolygonOffset); }},
    {"texture_environments", textureEnvironments},
    {"texture_environments_lines_points", textureEnvironmentsLinesPoints},
    {"between_texture_environments", betweenTextureEnvironments},
    {"alpha_test_functions", alphaTestFunctions},
    {"alpha_test_lines_points", alphaTestLinesPoints},
    {"between_alpha_tests", betweenAlphaTests},
    {"rectangles", rectangles},
    {"polygon_offset_fill", polygonOffsetFill},
    {"polygon_offset_lines_points", polygonOffsetLinesPoints},
    {"between_polygon_offsets", betweenPolygonOffsets},
    {"attribute_stack", attributeStack},
    {"client_attribute_stack", clientAttributeStack},
    {"between_attribute_pops", betweenAttributePops},
    {"display_lists", displayLists},
    {"display_lists_memory", displayListsMemory},
    {"between_display_lists", betweenDisplayLists},
    {"fog_modes", fogModes},
    {"fog_coordinate", fogCoordinate},
    {"between_fogs", betweenFogs},
    {"user_clip_planes", userClipPlanes},
    {"between_clip_planes", betweenClipPlanes},
    {"polygon_modes_clipped", polygonModesClipped},
    {"polygon_modes_clipped_guard_band", polygonModesClipped},
    {"line_stipple", lineStipple},
    {"line_stipple_depth", lineStippleDepth},
    {"between_line_stipples", betweenLineStipples},
    {"polygon_stipple", polygonStipple},
    {"between_polygon_stipples", betweenPolygonStipples},
};

// The cases to draw, in turn, and the one drawn now.
std::vector<const Case *> cases;
std::size_t at = 0;
std::string shownTitle;

// What any case may change, back to where OpenGL starts it, so that each case draws as it would
// in a process of its own. The lights and materials are left alone: every case that lights
// anything sets them itself (resetLighting), and the one that shows how they start is drawn in
// a process of its own.
void resetState()
{
    const GLenum switches[] = {GL_LIGHTING,   GL_COLOR_MATERIAL, GL_NORMALIZE,   GL_CULL_FACE,
                               GL_TEXTURE_2D, GL_BLEND,          GL_DEPTH_TEST,  GL_SCISSOR_TEST,
                               GL_ALPHA_TEST, GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE,
                               GL_POLYGON_OFFSET_POINT, GL_FOG, GL_CLIP_PLANE0, GL_CLIP_PLANE1,
                               GL_CLIP_PLANE2, GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5,
                               GL_CLIP_PLANE0 + 6, GL_CLIP_PLANE0 + 7, GL_LINE_STIPPLE,
                               GL_POLYGON_STIPPLE};
    for (GLenum cap : switches)
        glDisable(cap);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glLineWidth(1);
    glPointSize(1);
    glEdgeFlag(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDepthRange(0, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glScissor(0, 0, kSize, kSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const GLfloat transparentBlack[4] = {0, 0, 0, 0};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, transparentBlack);
    glAlphaFunc(GL_ALWAYS, 0);
    glPolygonOffset(0, 0);
    glLineStipple(1, 0xffff);
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 1);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    const GLfloat clear[4] = {0, 0, 0, 0};
    glFogfv(GL_FOG_COLOR, clear);
    disableArrays();
}

// Every frame starts from the same place, so that a frame drawn again on an expose is the same:
// the square from -1 to 1 fills the viewport, and of two points the one of greater z is nearer.
void beginFrame()
{
    resetState();
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.1f, 0.15f, 0.2f, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);
}

// The window takes the case's title once its picture is out, so that a reader who sees the
// title sees that case's picture.
void display()
{
    beginFrame();
    cases[at]->draw();
    glutSwapBuffers();
    const std::string title = std::string(cases[at]->name) + " - " DRAWER_NAME;
    if (title != shownTitle) glutSetWindowTitle(title.c_str());
    shownTitle = title;
}

// "n" moves on to the next case; Escape ends.
void keyboard(unsigned char key, int /*x*/, int /*y*/)
{
    if (key == 27) std::exit(0);
    if (key != 'n' || at + 1 >= cases.size()) return;
    ++at;
    // The textures and lists of the case before are of no more use.
    if (!made().empty()) glDeleteTextures(GLsizei(made().size()), made().data());
    made().clear();
    if (listsMade()) glDeleteLists(listsMade(), 1000);
    listsMade() = 0;
    glutPostRedisplay();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Case &c : kCases)
            std::printf("%s\n", c.name);
        return 0;
    }
    // Before glutInit, so that a -geometry on the command line wins: a drawer started beside
    // others may be placed elsewhere.
    glutInitWindowSize(kSize, kSize);
    glutInitWindowPosition(DRAWER_LEFT, 0);
    glutInit(&argc, argv);
    // What draws: the test asks, since some cases follow one version of Mesa's rules.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        glutCreateWindow("version - " DRAWER_NAME);
        std::printf("%s\n", reinterpret_cast<const char *>(glGetString(GL_VERSION)));
        return 0;
    }
    bool depth = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-depth") == 0) {
            depth = false;
            continue;
        }
        const Case *named = nullptr;
        for (const Case &c : kCases)
            if (std::strcmp(argv[i], c.name) == 0) named = &c;
        if (!named) {
            std::fprintf(stderr, "%s: no case %s\n", argv[0], argv[i]);
            return 2;
        }
        cases.push_back(named);
    }
    if (cases.empty()) {
        std::fprintf(stderr, "usage: %s CASE... | --list | --version\n", argv[0]);
        return 2;
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | (depth ? GLUT_DEPTH : 0));
    glutCreateWindow((std::string(cases[0]->name) + " - " DRAWER_NAME).c_str());
    shownTitle = std::string(cases[0]->name) + " - " DRAWER_NAME;
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
    glutMainLoop();
    return 0;
}

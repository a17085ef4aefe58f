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
//   features [-geometry WxH+X+Y] CASE...   draw each CASE in turn, the next on "n"
//   features --list   print every case's name, one a line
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

// ---- Per-fragment operations -------------------------------------------------------------------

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

// ---- The cases -------------------------------------------------------------------------------

struct Case {
    const char *name;
    void (*draw)();
};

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
    {"texture_formats_byte", textureFormatsByte},
    {"texture_formats_float", textureFormatsFloat},
    {"texture_unpack", textureUnpack},
    {"texture_filters", textureFilters},
    {"texture_wrap", textureWrap},
    {"texture_incomplete", textureIncomplete},
    {"texture_matrix", textureMatrix},
    {"texture_subimage", textureSubImage},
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
    const GLenum switches[] = {GL_LIGHTING,   GL_COLOR_MATERIAL, GL_NORMALIZE,  GL_CULL_FACE,
                               GL_TEXTURE_2D, GL_BLEND,          GL_DEPTH_TEST, GL_SCISSOR_TEST};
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
    glBindTexture(GL_TEXTURE_2D, 0);
    disableArrays();
}

// Every frame starts from the same place, so that a frame drawn again on an expose is the same:
// the square from -1 to 1 fills the viewport, and of two points the one of greater z is nearer.
// The window takes the case's title once its picture is out, so that a reader who sees the
// title sees that case's picture.
void display()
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
    // The textures of the case before are of no more use.
    if (!made().empty()) glDeleteTextures(GLsizei(made().size()), made().data());
    made().clear();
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
    for (int i = 1; i < argc; ++i) {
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
        std::fprintf(stderr, "usage: %s CASE... | --list\n", argv[0]);
        return 2;
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
    glutCreateWindow((std::string(cases[0]->name) + " - " DRAWER_NAME).c_str());
    shownTitle = std::string(cases[0]->name) + " - " DRAWER_NAME;
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard);
    glutMainLoop();
    return 0;
}

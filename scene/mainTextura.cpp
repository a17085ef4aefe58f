// zantrel: a camera walking through a small textured scene, and a shot at a target, in a window
// titled "Movimento da Camera na Cena".
//
// A wooden floor, a glass plane overhead, an upright glass cylinder and a target square, lit by
// one spot light hanging over the middle. The camera starts on the cylinder's wall looking
// down the z axis towards the target; a shot flies level at the eye's height, and one that
// reaches the target switches it between its two pictures.
//
// It reads four pictures from the folder it runs in: "glass.bmp", "wood.bmp", "timao.bmp" and
// "Target.tga"; without them it ends at once with status 1.
//
// Keys (letters in lower case only):
//   8 / 5      step forward / back along the view
//   4 / 6      turn left / right by 5 degrees
//   s / a      up / down by one unit
//   d          fire the shot (again: it starts over from the eye)
//   o / i / u  draw points / lines / filled surfaces
//   k / l      spot light on / off
//   q, Escape  quit

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __APPLE__
#include <GLUT/glut.h> // Apple's GLUT framework
#else
#include <GL/glut.h>
#endif

#include "auxbmp.h"

// ---- State -----------------------------------------------------------------------------------

// The one shot: where it was fired from and how far it goes per step.
struct Tiro {
    GLfloat pX, pY, pZ; // the eye at the moment of firing; pY is its height all along
    GLfloat dX, dY, dZ; // one step; the flight is level, so dY goes unused
    GLint n;            // steps flown since firing
    GLint draw;         // non-zero while in flight: drawn and tested against the target
};

// A picture read from a TGA file, as handed to GL.
struct TextureImage {
    GLubyte *imageData; // kept, like the texture, until the process ends
    GLuint bpp;         // 24 or 32
    GLuint width;
    GLuint height;
    GLuint texID;
};

// The target: a square 2 x targetHalfWidth wide and targetHeight high. Its hit box is as wide
// and as high, and reaches targetHalfDepth in front of the square and behind it.
static const GLfloat targetHalfWidth = 3;
static const GLfloat targetHeight = 3;
static const GLfloat targetHalfDepth = 3;

// The shot's pace: the first step this long after firing, then one step each stepMs.
static const unsigned firstStepMs = 200;
static const unsigned stepMs = 100;
static const GLint shotSteps = 10; // the flight ends at the first tick after the last step

GLuint texture[3]; // "glass.bmp", "wood.bmp", "timao.bmp"

// The camera: eye and look-at point. The look-at point lies one unit lower than the eye, and
// no key changes that, so the view always looks down at the same slope.
GLfloat cX = 0, cY = 2, cZ = 4;
GLfloat dX = 0, dY = 1, dZ = -1;
GLfloat teta = 5; // degrees per turn key

int flagTarget = 0; // 0: the target shows "Target.tga"; otherwise "timao.bmp"
Tiro tiro;
// Every shot fired so far. GLUT cannot cancel a timer, so each tick carries the count its
// shot was fired with: the ticks of an earlier shot find a newer count and stop.
int tirosDisparados = 0;

// Quirk: room for ten pictures, though only entry 0 is ever filled, with "Target.tga".
TextureImage textures[10];

static const GLfloat light_ambient[] = {0.6f, 0.6f, 0.6f, 1.0f};
static const GLfloat light_diffuse0[] = {0.8f, 0.8f, 0.8f, 1.0f};
static const GLfloat light_specular0[] = {0.8f, 0.8f, 0.8f, 1.0f};
static const GLfloat mat_specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
static const GLfloat spot_position[] = {0.0f, 15.0f, 0.0f, 1.0f};
static const GLfloat spot_direction[] = {0.0f, -1.0f, 0.0f};

// ---- Loading the pictures --------------------------------------------------------------------

// Reads an uncompressed true-colour TGA of 24 or 32 bits and makes a texture of it. Anything
// else is refused with everything undone: file closed, nothing allocated, no texture name.
static bool LoadTGA(TextureImage *textureA, const char *filename)
{
    // Type 2 with no ID, no colour map and origin 0, 0: the only kind we read.
    const GLubyte TGAheader[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    GLubyte TGAcompare[12];
    GLubyte header[6];
    GLenum type = GL_RGBA;

    FILE *file = fopen(filename, "rb");
    if (file == nullptr) return false;
    if (fread(TGAcompare, 1, sizeof TGAcompare, file) != sizeof TGAcompare ||
        memcmp(TGAheader, TGAcompare, sizeof TGAheader) != 0 ||
        fread(header, 1, sizeof header, file) != sizeof header) {
        fclose(file);
        return false;
    }

    textureA->width = header[1] * 256 + header[0];
    textureA->height = header[3] * 256 + header[2];
    if (textureA->width == 0 || textureA->height == 0 || (header[4] != 24 && header[4] != 32)) {
        fclose(file);
        return false;
    }
    textureA->bpp = header[4];
    const std::size_t bytesPerPixel = textureA->bpp / 8;
    // In size_t, because 65535 x 65535 x 4 does not fit in 32 bits.
    const std::size_t imageSize = std::size_t(textureA->width) * textureA->height * bytesPerPixel;

    textureA->imageData = static_cast<GLubyte *>(malloc(imageSize));
    if (textureA->imageData == nullptr) {
        fclose(file);
        return false;
    }
    if (fread(textureA->imageData, 1, imageSize, file) != imageSize) {
        free(textureA->imageData);
        textureA->imageData = nullptr;
        fclose(file);
        return false;
    }

    // The file stores B, G, R(, A); GL wants R, G, B(, A).
    for (std::size_t i = 0; i < imageSize; i += bytesPerPixel) {
        GLubyte blue = textureA->imageData[i];
        textureA->imageData[i] = textureA->imageData[i + 2];
        textureA->imageData[i + 2] = blue;
    }
    fclose(file);

    glGenTextures(1, &textureA->texID);
    glBindTexture(GL_TEXTURE_2D, textureA->texID);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (textureA->bpp == 24) type = GL_RGB;
    // Rows are packed with no gap, whatever their length.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Quirk: the descriptor's origin bit goes unread, so a TGA stored top-down shows upside down.
    glTexImage2D(GL_TEXTURE_2D, 0, type, textureA->width, textureA->height, 0, type,
                 GL_UNSIGNED_BYTE, textureA->imageData);
    return true;
}

// Hands the file to the BMP reader only when it exists.
static AUX_RGBImageRec *LoadBMP(const char *Filename)
{
    if (Filename == nullptr) return nullptr;
    // Quirk: opened only to see that it opens; a missing file then never reaches the reader.
    FILE *File = fopen(Filename, "r");
    if (File == nullptr) return nullptr;
    fclose(File);
    return auxDIBImageLoadA(Filename);
}

static void uploadBMP(AUX_RGBImageRec *image, GLuint name)
{
    glBindTexture(GL_TEXTURE_2D, name);
    // Quirk: nearest, with no mipmaps, so distant tiles shimmer; mipmaps would smooth them out.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // BMP rows of 3 x width bytes, packed with no gap
    // Quirk: internal format 3 is OpenGL 1.0's way to say GL_RGB; the texture is the same.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->sizeX, image->sizeY, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image->data);
}

static void release(AUX_RGBImageRec *image)
{
    if (image->data) free(image->data);
    free(image);
}

// Makes the three BMP textures. Without the glass picture nothing is tried further; a missing
// wood or wheel picture still lets the others load, but the result is 0 either way.
static int LoadGLTextures()
{
    int Status = 0;
    AUX_RGBImageRec *image = LoadBMP("glass.bmp");
    if (image == nullptr) return 0;

    Status = 1;
    glGenTextures(3, texture);
    uploadBMP(image, texture[0]);
    release(image);

    if ((image = LoadBMP("wood.bmp")) != nullptr) {
        uploadBMP(image, texture[1]);
        release(image);
    } else {
        Status = 0;
    }
    if ((image = LoadBMP("timao.bmp")) != nullptr) {
        uploadBMP(image, texture[2]);
        release(image);
    } else {
        Status = 0;
    }
    return Status;
}

// ---- Drawing ---------------------------------------------------------------------------------

// The view set-up, run by a reshape and by every camera key.
// Quirk: the camera rides in the projection matrix, not the model-view, so the spot stays put.
// The spot was placed once, while the model-view matrix was the identity; with the camera in
// the model-view matrix it would have to be placed again after every camera change.
static void posicionaCamera()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Quirk: aspect fixed at 1.0, not width / height: made for a square window, it stretches.
    gluPerspective(60, 1.0, 1.0, 500);
    gluLookAt(cX, cY, cZ, dX, dY, dZ, 0, 1, 0);
}

// Where the shot stands now, rounded once from double so that the sphere and the hit test
// agree on it.
static GLfloat shotX()
{
    return GLfloat(tiro.pX + double(tiro.n) * tiro.dX);
}

static GLfloat shotZ()
{
    return GLfloat(tiro.pZ + double(tiro.n) * tiro.dZ);
}

// A square of side 2 TAM in the plane y = 0, as D x D tiles that each show the whole picture.
static void DesenhaChao(GLfloat TAM, GLfloat D)
{
    if (D <= 0) return; // the loops below would never end
    // Quirk: a floor faces up; (0, -1, 0) faces away from the spot, which adds only its ambient.
    glNormal3f(0, -1, 0);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    for (GLfloat x = -TAM; x < TAM; x += D) {
        for (GLfloat z = -TAM; z < TAM; z += D) {
            glTexCoord2f(0, 0);
            glVertex3f(x, 0, z);
            glTexCoord2f(1, 0);
            glVertex3f(x + D, 0, z);
            glTexCoord2f(1, 1);
            glVertex3f(x + D, 0, z + D);
            glTexCoord2f(0, 1);
            glVertex3f(x, 0, z + D);
        }
    }
    glEnd();
}

// The target, its bottom edge centred on (x, y, z). A shot in flight inside the box around it
// switches its picture and ends; the square itself shows the picture bound before the test.
// Quirk: a hit test belongs in the timer, not the drawing; here it sees the shot where it is drawn.
static void drawTarget(GLfloat x, GLfloat y, GLfloat z)
{
    if (tiro.draw) {
        GLfloat aX = shotX();
        GLfloat aZ = shotZ();
        if (tiro.pY >= y && tiro.pY <= y + targetHeight && aZ >= z - targetHalfDepth &&
            aZ <= z + targetHalfDepth && aX >= x - targetHalfWidth && aX <= x + targetHalfWidth) {
            flagTarget = !flagTarget;
            tiro.draw = 0;
        }
    }
    // Quirk: no normal or colour of its own: lit with the (0, -1, 0) and white the glass left.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x - targetHalfWidth, y, z);
    glTexCoord2f(1, 0);
    glVertex3f(x + targetHalfWidth, y, z);
    glTexCoord2f(1, 1);
    glVertex3f(x + targetHalfWidth, y + targetHeight, z);
    glTexCoord2f(0, 1);
    glVertex3f(x - targetHalfWidth, y + targetHeight, z);
    glEnd();
}

// Floor, overhead glass, target, cylinder, shot: a see-through corner of the target shows only
// what was drawn before it.
static void display()
{
    // Quirk: a clear colour is usually set once at start-up; every frame here sets it anew.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A camera key leaves the projection matrix selected.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);

    glBindTexture(GL_TEXTURE_2D, texture[1]);
    glLoadIdentity();
    DesenhaChao(100, 5);

    glBindTexture(GL_TEXTURE_2D, texture[0]);
    glLoadIdentity();
    glTranslatef(0, 10, 0);
    DesenhaChao(10, 1);

    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, flagTarget == 0 ? textures[0].texID : texture[2]);
    drawTarget(0, 0, -20);

    glBindTexture(GL_TEXTURE_2D, texture[0]);
    glLoadIdentity();
    glRotatef(-90, 1, 0, 0); // the quadric stands along z; the scene's up is y
    // Quirk: a quadric is usually made once; made and freed here, none outlives the frame.
    GLUquadricObj *q = gluNewQuadric();
    gluQuadricTexture(q, GL_TRUE);
    gluCylinder(q, 4, 4, 5, 40, 40);
    gluDeleteQuadric(q);

    glDisable(GL_TEXTURE_2D);

    if (tiro.draw) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(shotX(), tiro.pY, shotZ());
        glColor3f(1, 0.5f, 0);
        glutSolidSphere(0.4, 40, 40);
    }
    glutSwapBuffers();
}

// Quirk: redraws without pause, though the keys and the shot's ticks ask for each redraw they need.
static void idle()
{
    glutPostRedisplay();
}

// The viewport follows the window; the picture does not (see the view set-up's aspect ratio).
static void resize(int width, int height)
{
    glViewport(0, 0, width, height);
    posicionaCamera();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// ---- Input -----------------------------------------------------------------------------------

// Moves eye and look-at point together by one horizontal view offset (sign +1 or -1).
static void step(int sign)
{
    GLfloat sx = dX - cX;
    GLfloat sz = dZ - cZ;
    cX = cX + sign * sx;
    cZ = cZ + sign * sz;
    dX = dX + sign * sx;
    dZ = dZ + sign * sz;
    posicionaCamera();
}

// Turns the horizontal view offset about the eye by `degrees`, counter-clockwise seen from
// above. 72 turns of 5 degrees fall about 0.18 degrees short of a full circle.
static void turn(GLfloat degrees)
{
    GLfloat ax = dX - cX;
    GLfloat az = dZ - cZ;
    // Quirk: pi taken as 3.14, not M_PI; kept, as every place the camera reaches depends on it.
    double phi = degrees * 3.14 / 180;
    dX = GLfloat(ax * cos(phi) + az * sin(phi));
    dZ = GLfloat(az * cos(phi) - ax * sin(phi));
    dX = dX + cX;
    dZ = dZ + cZ;
    posicionaCamera();
}

static void rise(GLfloat amount)
{
    dY = dY + amount;
    cY = cY + amount;
    posicionaCamera();
}

// One step of the shot a tick; the chain ends at the first tick after the last step. A hit
// does not end it, but the shot is no longer drawn.
static void timer(int value)
{
    if (value != tirosDisparados) return; // a tick of a shot fired before the current one
    if (tiro.n >= shotSteps) {
        tiro.draw = 0;
        return;
    }
    tiro.n = tiro.n + 1;
    glutPostRedisplay();
    glutTimerFunc(stepMs, timer, value);
}

// The shot leaves the eye along the horizontal view offset. Firing again restarts it; the
// older shot's ticks then find a stale count and stop, so the new one keeps the normal pace.
static void fire()
{
    tiro.pX = cX;
    tiro.pY = cY;
    tiro.pZ = cZ;
    tiro.dX = dX - cX;
    tiro.dZ = dZ - cZ;
    tiro.n = 0;
    tiro.draw = 1;
    glutTimerFunc(firstStepMs, timer, ++tirosDisparados);
}

// Every key but the quit keys asks for a redraw, whether it changed anything or not.
static void key(unsigned char key, int /*x*/, int /*y*/)
{
    switch (key) {
    case 27:
    case 'q': exit(0);
    case 'o': glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
    case 'i': glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    case 'u': glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    case 'k': glEnable(GL_LIGHT1); break;
    case 'l': glDisable(GL_LIGHT1); break;
    case '5': step(-1); break;
    case '8': step(+1); break;
    case '4': turn(teta); break;
    case '6': turn(-teta); break;
    case 'a': rise(-1); break;
    case 's': rise(+1); break;
    case 'd': fire(); break;
    default: break;
    }
    glutPostRedisplay();
}

// ---- Start-up --------------------------------------------------------------------------------

int main(int argc, char **argv)
{
    glutInit(&argc, argv);
    // Quirk: after glutInit, overriding any -geometry: a square window suits the aspect of 1.0.
    glutInitWindowSize(400, 400);
    glutInitWindowPosition(10, 10);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutCreateWindow("Movimento da Camera na Cena");

    glutReshapeFunc(resize);
    glutDisplayFunc(display);
    glutKeyboardFunc(key);
    glutIdleFunc(idle);

    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);

    tiro.pX = tiro.pY = tiro.pZ = -10;
    tiro.draw = 0;

    // Set while the model-view matrix is the identity: the spot hangs fixed in the world.
    glLightfv(GL_LIGHT1, GL_AMBIENT, light_ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, light_diffuse0);
    glLightfv(GL_LIGHT1, GL_SPECULAR, light_specular0);
    glLightfv(GL_LIGHT1, GL_POSITION, spot_position);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, spot_direction);
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 40);
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 2);

    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, mat_specular);
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 60);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, light_ambient);

    // Quirk: blending is usually on only around see-through things; here it is on all along.
    // Only the target's picture has alpha, and as the target is drawn before the cylinder, its
    // clear corners show only the floor and the glass plane.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);

    // Quirk: never released (no glDeleteTextures, no free of the TGA's pixels); exit frees all.
    if (!LoadGLTextures()) exit(1);
    if (!LoadTGA(&textures[0], "Target.tga")) exit(1);

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);

    glutMainLoop();
    return 0;
}

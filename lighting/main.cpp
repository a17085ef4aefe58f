// quorvel: one white square under a red, a green and a blue light, in a window titled
// "OpenGL - Utilizando Luz".
//
// The red light stands to the right of the square, the green one to the left and the blue one
// above it, all three positional and on the viewer's side; each corner therefore takes the hue
// of the lights nearest to it, over the dim grey of the global ambient. Switching lighting off
// leaves the square white on white.
//
// Keys (letters in lower case only):
//   l        lighting on / off
//   0 1 2    the red, green, blue light on / off
//   q w      turn the square +5 / -5 degrees about x
//   a s      turn the square +5 / -5 degrees about y
//   z x      turn the square +5 / -5 degrees about z
//   Escape   quit

#ifdef __APPLE__
#include <GLUT/glut.h> // Apple's GLUT framework
#else
#include <GL/glut.h>
#endif

#include <cstdlib>

// ---- State -----------------------------------------------------------------------------------

// What is switched on: lighting as a whole, then the red, green and blue light. The GL enables
// are always derived from these, so they are the one truth about what is lit.
int L = 1;
int L0 = 1;
int L1 = 1;
int L2 = 1;

static const GLfloat turnStep = 5; // degrees per turn key

// The global ambient is the only light that reaches the square when every light is off.
static const GLfloat light_ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};

// Each light shines one pure hue, diffuse and specular alike. Their ambient stays OpenGL's
// black, so a light adds nothing where it does not shine.
static const GLfloat light_diffuse0[] = {0.7f, 0.0f, 0.0f, 1.0f};
static const GLfloat light_specular0[] = {0.7f, 0.0f, 0.0f, 1.0f};
static const GLfloat light_position0[] = {1.0f, 0.0f, 1.0f, 1.0f}; // right, in front

static const GLfloat light_diffuse1[] = {0.0f, 0.7f, 0.0f, 1.0f};
static const GLfloat light_specular1[] = {0.0f, 0.7f, 0.0f, 1.0f};
static const GLfloat light_position1[] = {-1.0f, 0.0f, 1.0f, 1.0f}; // left, in front

static const GLfloat light_diffuse2[] = {0.0f, 0.0f, 0.7f, 1.0f};
static const GLfloat light_specular2[] = {0.0f, 0.0f, 0.7f, 1.0f};
static const GLfloat light_position2[] = {0.0f, 1.0f, 1.0f, 1.0f}; // above, in front

static const GLfloat mat_specular[] = {1.0f, 1.0f, 1.0f, 1.0f};

// ---- Drawing ---------------------------------------------------------------------------------

// No matrix is set here: the turns stay in the projection matrix, where the keys put them.
static void display()
{
    // Quirk: a clear colour is usually set once at start-up; every frame here sets it anew.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Counter-clockwise seen from the viewer.
    // Quirk: no glNormal3f or glColor3f: the square is lit with OpenGL's (0, 0, 1) and white.
    // Quirk: texture coordinates with texturing off change nothing; they wait for a picture.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-0.5f, -0.5f, 0);
    glTexCoord2f(1, 0);
    glVertex3f(0.5f, -0.5f, 0);
    glTexCoord2f(1, 1);
    glVertex3f(0.5f, 0.5f, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-0.5f, 0.5f, 0);
    glEnd();

    glutSwapBuffers();
}

// Quirk: redraws without pause, though only a key changes the picture, and it asks for a redraw.
static void idle()
{
    glutPostRedisplay();
}

// The viewing box, rebuilt from scratch on every reshape.
// Quirk: no glViewport(0, 0, width, height), so the picture keeps the window's first size.
// It stays anchored at the lower-left corner whatever size the window takes later.
static void resize(int /*width*/, int /*height*/)
{
    glMatrixMode(GL_PROJECTION);
    // Quirk: the shade model is start-up state; here each reshape sets OpenGL's default again.
    glShadeModel(GL_SMOOTH);
    // Quirk: the turns live only in this matrix, not in variables, so each reshape drops them.
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
}

// ---- Input -----------------------------------------------------------------------------------

// Each key flips one switch or adds one turn; then the enables follow the switches.
static void key(unsigned char key, int /*x*/, int /*y*/)
{
    // Quirk: turns go in the projection matrix, not the model-view, so the lights never see them.
    // Turning changes where and in what shape the square is shown, never how it is lit. The
    // projection matrix is the current one since the first reshape.
    switch (key) {
    case 27: exit(0);
    case '0': L0 = L0 == 0 ? 1 : 0; break;
    case '1': L1 = L1 == 0 ? 1 : 0; break;
    case '2': L2 = L2 == 0 ? 1 : 0; break;
    case 'l': L = L == 0 ? 1 : 0; break;
    case 'q': glRotatef(turnStep, 1, 0, 0); break;
    case 'w': glRotatef(-turnStep, 1, 0, 0); break;
    case 'a': glRotatef(turnStep, 0, 1, 0); break;
    case 's': glRotatef(-turnStep, 0, 1, 0); break;
    case 'z': glRotatef(turnStep, 0, 0, 1); break;
    case 'x': glRotatef(-turnStep, 0, 0, 1); break;
    default: break;
    }

    // Re-derived after every key, so the enables can never drift from the switches.
    if (L != 0)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    if (L0 != 0)
        glEnable(GL_LIGHT0);
    else
        glDisable(GL_LIGHT0);
    if (L1 != 0)
        glEnable(GL_LIGHT1);
    else
        glDisable(GL_LIGHT1);
    if (L2 != 0)
        glEnable(GL_LIGHT2);
    else
        glDisable(GL_LIGHT2);
    glutPostRedisplay();
}

// ---- Start-up --------------------------------------------------------------------------------

int main(int argc, char **argv)
{
    // Quirk: before glutInit, so a -geometry on the command line wins over these. As the
    // viewport never follows the window, that is the one way to choose the picture's size.
    glutInitWindowSize(640, 480);
    glutInitWindowPosition(40, 40);
    glutInit(&argc, argv);
    // Quirk: a depth buffer, cleared every frame, though one flat square never tests depth.
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("OpenGL - Utilizando Luz");

    glutReshapeFunc(resize);
    glutDisplayFunc(display);
    glutKeyboardFunc(key);
    glutIdleFunc(idle);

    // The same set that the four switches, all 1, describe.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT2);

    // The model-view matrix is still the identity, so the positions are taken as they stand,
    // in eye coordinates, and never move again.
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light_diffuse0);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light_specular0);
    glLightfv(GL_LIGHT0, GL_POSITION, light_position0);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, light_diffuse1);
    glLightfv(GL_LIGHT1, GL_SPECULAR, light_specular1);
    glLightfv(GL_LIGHT1, GL_POSITION, light_position1);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, light_diffuse2);
    glLightfv(GL_LIGHT2, GL_SPECULAR, light_specular2);
    glLightfv(GL_LIGHT2, GL_POSITION, light_position2);

    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, mat_specular);
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 60);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, light_ambient);

    glutMainLoop();
    return 0;
}

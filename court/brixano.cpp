// brixano: a ball court in white on black, in a window titled "QUADRIVO".
//
// The outline of a court, two paddles that never move, and a square ball that a 10-millisecond
// timer carries back and forth between them along one row. Nothing reacts to the ball: it
// turns at fixed points just inside the paddles.
//
// Keys:
//   Escape   quit
//   (every other key is ignored)

#ifdef __APPLE__
#include <GLUT/glut.h> // Apple's GLUT framework
#else
#include <GL/glut.h>
#endif

#include <cstdlib>

// Quirk: no function here is `static`: the court keeps the bare shape of a first GLUT program.

// ---- State -----------------------------------------------------------------------------------

// The court is 600 x 400 units, one unit a pixel in the window as it opens.
static const int courtWidth = 600;
static const int courtHeight = 400;

// The offsets at which the ball turns: its centre at x = 490 and x = 110, just inside the
// paddles, so that its edge overlaps each paddle's stroke by 5 units.
static const int rightTurn = 290;
static const int leftTurn = -90;
static const unsigned tickMs = 10; // one unit of travel per tick

// 1 carries the ball to the right; anything else to the left. Only 0 and 1 are ever stored.
int direcao = 1;
// The ball's offset from x = 200, in court units; it sweeps from leftTurn to rightTurn.
int movebola = 0;

// ---- Drawing ---------------------------------------------------------------------------------

// The outline, the two paddles and the ball, all in white.
void display()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glLineWidth(15);

    // The corners sit just inside the window, so part of each thick stroke is cut off by the
    // window's edge.
    glBegin(GL_LINE_LOOP);
    glVertex2i(2, 2);
    glVertex2i(599, 2);
    glVertex2i(599, 399);
    glVertex2i(2, 399);
    glEnd();

    glBegin(GL_LINES);
    glVertex2i(100, 190);
    glVertex2i(100, 240);
    glVertex2i(500, 190);
    glVertex2i(500, 240);
    glEnd();

    // Point smoothing stays off, so the 15-pixel point is a square ball.
    glPointSize(15);
    glBegin(GL_POINTS);
    glVertex2i(movebola + 200, 210);
    glEnd();

    glutSwapBuffers();
}

// ---- Input -----------------------------------------------------------------------------------

// Any key but Escape is deliberately a no-op: not even a redraw.
void keyboard(unsigned char key, int /*x*/, int /*y*/)
{
    if (key == 27) exit(0);
}

// The timer: one unit per tick, so the turning offsets are met exactly.
// Quirk: not paced by elapsed time, so a late tick slows the ball rather than make it jump.
void bola(int /*value*/)
{
    if (direcao == 1) {
        movebola++;
        if (movebola == rightTurn) direcao = 0;
    } else {
        movebola--;
        if (movebola == leftTurn) direcao = 1;
    }
    glutPostRedisplay();
    // A GLUT timer fires once, so the ball keeps moving only if each tick books the next.
    glutTimerFunc(tickMs, bola, 1);
}

// ---- Start-up --------------------------------------------------------------------------------

// The court's coordinates, black behind them.
void init()
{
    glClearColor(0, 0, 0, 0);
    // Quirk: the box goes to the model-view, not the projection; unlit, it draws the same.
    // No glMatrixMode comes first; the projection stays the identity, and neither matrix is
    // touched again.
    glOrtho(0, courtWidth, 0, courtHeight, -1, 1);
}

int main(int argc, char **argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    // Quirk: after glutInit, overriding any -geometry: the window opens at the court's size.
    glutInitWindowSize(courtWidth, courtHeight);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("QUADRIVO");
    init();
    // Quirk: no reshape callback to keep the court's shape: GLUT's default viewport stretches it.
    glutDisplayFunc(display);
    glutTimerFunc(tickMs, bola, 1);
    glutKeyboardFunc(keyboard);
    glutMainLoop();
    return 0;
}

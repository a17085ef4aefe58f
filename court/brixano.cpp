// QUADRIVO: a ball court in white on black. The outline of the court, two paddles that never
// move, and a square ball that a 10-millisecond timer carries back and forth between them
// along one row. Nothing reacts to the ball: it turns at fixed points just inside the paddles.
//
// Keys:
//   Esc   quit
//   (every other key is ignored)

#include <GL/glut.h>

#include <cstdlib>

// 1 carries the ball to the right; anything else to the left. Only 0 and 1 are ever stored.
int direcao = 1;
// The ball's offset from x = 200, in court units; it sweeps between -90 and 290.
int movebola = 0;

// The court is 600 x 400 units, one unit a pixel in the window as it opens. There is no
// reshape callback, so GLUT's default viewport stretches the same court over any window.
void init()
{
    glClearColor(0, 0, 0, 0);
    // The model-view matrix is still current here, so the court's box lands in it and the
    // projection stays the identity; nothing touches either matrix again.
    glOrtho(0, 600, 0, 400, -1, 1);
}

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

// Any key but Escape is deliberately a no-op: not even a redraw.
void keyboard(unsigned char key, int, int)
{
    if (key == 27) exit(0);
}

// One unit per tick, however late the tick comes: a slow machine slows the ball down and
// never makes it jump. The turning offsets are met exactly because the step is 1.
void bola(int)
{
    if (direcao == 1) {
        movebola++;
        if (movebola == 290) direcao = 0;
    } else {
        movebola--;
        if (movebola == -90) direcao = 1;
    }
    glutPostRedisplay();
    // A GLUT timer fires once, so the ball keeps moving only if each tick books the next.
    glutTimerFunc(10, bola, 1);
}

int main(int argc, char **argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    // Set after glutInit has read the command line, so a -geometry there is overridden.
    glutInitWindowSize(600, 400);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("QUADRIVO");
    init();
    glutDisplayFunc(display);
    glutTimerFunc(10, bola, 1);
    glutKeyboardFunc(keyboard);
    glutMainLoop();
    return 0;
}

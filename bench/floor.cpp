// The floor under a program's frame loop and start-up: a window of the same size, place and
// display mode that only clears and swaps, as fast as GLUT's idle loop lets it. Whatever a
// program's frame costs on top of this is the cost of its own drawing.
//
// Usage: benchfloor WIDTH HEIGHT X Y MODE TITLE [TICK_MS]
//   MODE: GLUT display mode bits, as a number. With TICK_MS, frames come from a timer that
//   re-arms itself TICK_MS after each tick, as the court's does, instead of the idle loop:
//   the floor of the court's pace.
// Keys: q or Escape quit.

#include <cstdlib>

#include <GL/glut.h>

GLbitfield clearMask = GL_COLOR_BUFFER_BIT;

void display()
{
    glClear(clearMask);
    glutSwapBuffers();
}

void idle()
{
    glutPostRedisplay();
}

int tickMs = 0;

void tick(int)
{
    glutPostRedisplay();
    glutTimerFunc(unsigned(tickMs), tick, 0);
}

void key(unsigned char key, int, int)
{
    if (key == 27 || key == 'q') exit(0);
}

int main(int argc, char **argv)
{
    glutInit(&argc, argv);
    if (argc != 7 && argc != 8) return 2;
    const unsigned mode = unsigned(std::atoi(argv[5]));
    glutInitWindowSize(std::atoi(argv[1]), std::atoi(argv[2]));
    glutInitWindowPosition(std::atoi(argv[3]), std::atoi(argv[4]));
    glutInitDisplayMode(mode);
    glutCreateWindow(argv[6]);
    // A depth buffer is cleared too when there is one, as the programs that have one do.
    if (mode & GLUT_DEPTH) clearMask |= GL_DEPTH_BUFFER_BIT;
    glutDisplayFunc(display);
    if (argc == 8) {
        tickMs = std::atoi(argv[7]);
        glutTimerFunc(unsigned(tickMs), tick, 0);
    } else {
        glutIdleFunc(idle);
    }
    glutKeyboardFunc(key);
    glutMainLoop();
    return 0;
}

// A window that leaks one block from its own display callback, as a forgotten free in one of
// our programs would: the sanitizer build's leak check must report it, whatever tests/lsan.supp
// holds back from the GL driver. It draws like our programs (a GLUT window, fixed-function GL)
// and quits on Escape, through exit(0) as they do, so the check runs as it does after them.
#include <cstdlib>

#include <GL/glut.h>

namespace {

// The size of the block, which the leak check's test finds in the report.
constexpr std::size_t leakedBytes = 4242;

// Holds the block only until the next statement forgets it; volatile, so that the optimiser
// keeps the allocation that nothing reads.
void *volatile lastBlock = nullptr;

void leakOnFirstFrame()
{
    static bool leaked = false;
    if (!leaked) {
        leaked = true;
        lastBlock = std::malloc(leakedBytes);
        lastBlock = nullptr;
    }
    glClearColor(0.2f, 0.6f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

void quitOnEscape(unsigned char key, int /*x*/, int /*y*/)
{
    if (key == 27) std::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    glutInit(&argc, argv);
    glutInitWindowSize(200, 100);
    glutInitWindowPosition(20, 20);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutCreateWindow("sanitizer: leaks");
    glutDisplayFunc(leakOnFirstFrame);
    glutKeyboardFunc(quitOnEscape);
    glutMainLoop();
    return 0;
}

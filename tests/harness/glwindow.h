// A real GL context for in-process tests: one GLUT window, made once per test process, on
// the X server named by $DISPLAY. Tests that include a program's source call its functions
// with this context current, as GLUT would.
#pragma once

#include <GL/glut.h>

namespace xt {

inline void ensureGlutWindow(int width = 400, int height = 400,
                             unsigned mode = GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH)
{
    static bool made = false;
    if (made) return;
    made = true;
    static char name[] = "gl-test";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(0, 0);
    glutInitDisplayMode(mode);
    glutCreateWindow("in-process test");
}

} // namespace xt

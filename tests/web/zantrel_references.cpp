// The scene's references: for each NAME=KEYS, the shot fired after KEYS, frame by frame, as
// the Linux build draws it. NAME-00.png is the still picture after KEYS; then one picture for
// each step of the flight, the frame in which it ends (a hit or the last step), and the frame
// after it (the target switched, after a hit). The browser must show them in this order.
#include <GL/glut.h>

#include "references.h"

#define glutMainLoop referenceLoop
#define glutSwapBuffers keepFrameThenSwap
#define main zantrel_main
#include "../../scene/mainTextura.cpp"
#undef main
#undef glutSwapBuffers
#undef glutMainLoop

#include <cstdio>

int main(int argc, char **argv)
{
    return ref::run(argc, argv, zantrel_main);
}

void referenceLoop()
{
    // Each case starts where the program starts; the shot's timer never runs here, its steps
    // are taken by calling the program's timer as GLUT would.
    const GLfloat start[] = {cX, cY, cZ, dX, dY, dZ};
    const int startTarget = flagTarget;
    for (const ref::Case &shot : ref::cases()) {
        cX = start[0], cY = start[1], cZ = start[2];
        dX = start[3], dY = start[4], dZ = start[5];
        flagTarget = startTarget;
        tiro.draw = 0;
        resize(400, 400); // GLUT's first reshape
        for (char c : shot.keys) key(static_cast<unsigned char>(c), 0, 0);
        int frame = 0;
        const auto save = [&] {
            char suffix[8];
            std::snprintf(suffix, sizeof suffix, "-%02d", frame++);
            ref::saveFrame(shot.name + suffix);
        };
        display();
        save();
        key('d', 0, 0);
        while (tiro.draw) {
            display();
            save();
            if (tiro.draw) timer(tirosDisparados);
        }
        display();
        save();
    }
    std::exit(0);
}

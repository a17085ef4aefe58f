// The lighting square's references: for each NAME=KEYS, NAME.png, the picture after KEYS
// typed into the program as it starts, as the Linux build draws it.
#include <GL/glut.h>

#include "references.h"

#define glutMainLoop referenceLoop
#define glutSwapBuffers keepFrameThenSwap
#define main quorvel_main
#include "../../lighting/main.cpp"
#undef main
#undef glutSwapBuffers
#undef glutMainLoop

int main(int argc, char **argv)
{
    return ref::run(argc, argv, quorvel_main);
}

void referenceLoop()
{
    for (const ref::Case &keys : ref::cases()) {
        // The program as it starts: every switch on, the projection without turns (the first
        // reshape), and the enables derived from the switches by a key that changes nothing.
        L = L0 = L1 = L2 = 1;
        resize(640, 480);
        key(' ', 0, 0);
        for (char c : keys.keys) key(static_cast<unsigned char>(c), 0, 0);
        display();
        ref::saveFrame(keys.name);
    }
    std::exit(0);
}

// The court's references: for each X given, ball-X.png, the court with the ball's centre at
// x = X (110 to 490), as the Linux build draws it. The ball gets there through the program's
// own timer callback, tick by tick from the program's start; only the frames asked for are
// drawn.
#include <GL/glut.h>

#include "references.h"

#define glutMainLoop referenceLoop
#define glutSwapBuffers keepFrameThenSwap
#define main brixano_main
#include "../../court/brixano.cpp"
#undef main
#undef glutSwapBuffers
#undef glutMainLoop

#include <cstdio>
#include <set>
#include <string>

int main(int argc, char **argv)
{
    return ref::run(argc, argv, brixano_main);
}

void referenceLoop()
{
    std::set<int> wanted;
    for (const ref::Case &place : ref::cases()) {
        const int x = std::atoi(place.name.c_str());
        if (x < leftTurn + 200 || x > rightTurn + 200) {
            std::fprintf(stderr, "the ball never reaches x = %s\n", place.name.c_str());
            std::exit(2);
        }
        wanted.insert(x);
    }
    // From the start to the right turn and back to the left one: every place, once at least.
    for (int tick = 0; tick <= rightTurn + (rightTurn - leftTurn) && !wanted.empty(); ++tick) {
        if (wanted.erase(movebola + 200)) {
            display();
            ref::saveFrame("ball-" + std::to_string(movebola + 200));
        }
        bola(1);
    }
    std::exit(0);
}

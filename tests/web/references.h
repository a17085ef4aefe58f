// The browser tests' references: what the Linux build draws for the states that the tests meet
// in a page (tests/web/README in DEVELOPERS.md, "The browser tests").
//
// Each reference tool includes one program's source with its `main` renamed, as the in-process
// tests do, and takes over two of GLUT's names: glutMainLoop, so that the program's own main
// sets everything up exactly as it would and then hands over to the tool instead of waiting
// for events; and glutSwapBuffers, so that each frame the program shows is kept.
#pragma once

#include <string>
#include <vector>

// Stands in for glutMainLoop: walks the program through the states and saves each frame.
void referenceLoop();
// Stands in for glutSwapBuffers: keeps the frame, then swaps.
void keepFrameThenSwap();

namespace ref {

// Saves the last frame the program showed as OUT/NAME.png; ends the tool with status 1 when
// it cannot.
void saveFrame(const std::string &name);

// The tool's main: `TOOL OUT [NAME[=KEYS]]...`. Remembers the folder OUT and the named key
// groups, moves to the folder the programs run in (where the scene's pictures are), and calls
// the program's main, which ends in referenceLoop. Returns the tool's exit status.
int run(int argc, char **argv, int (*programMain)(int, char **));

// The NAME[=KEYS] arguments, in their order.
struct Case {
    std::string name, keys;
};
const std::vector<Case> &cases();

} // namespace ref

// The desktop's calls for the browser tests of the page's list of calls (calls-*.test.mjs): one
// program's own source, built against Mesa, GLU and freeglut as on the desktop, driven through
// its callbacks as freeglut drives them, for apitrace to record:
//
//   apitrace trace --api gl -o OUT.trace TOOL RUN_DIR [KEYS]...
//
// The program's main runs as it is, up to glutMainLoop, which this tool takes over: it swaps
// once, so that the trace's first frame holds main's calls alone, then draws the first frame
// after the window's first reshape. Then for each group of KEYS: each key goes to the
// program's keyboard callback and a frame is drawn; then its timers run, one tick after the
// other in the order they fall due, a frame after each tick, until none is pending (at most
// kTicks: the court's ball never stops). A last frame ends the trace: the one the program
// settled on. Every frame is the program's display
// callback (after its idle callback, where it has one), which swaps through freeglut.
//
// The programs run from RUN_DIR, where the scene's pictures are.
#include <GL/glut.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

void (*display)() = nullptr;
void (*reshape)(int, int) = nullptr;
void (*keyboard)(unsigned char, int, int) = nullptr;
void (*idle)() = nullptr;
// Pending timers by the virtual time they fall due at, then by the order they were set.
std::multimap<unsigned long, std::pair<void (*)(int), int>> timers;
unsigned long now = 0;

void displayFunc(void (*callback)())
{
    display = callback;
}
void reshapeFunc(void (*callback)(int, int))
{
    reshape = callback;
}
void keyboardFunc(void (*callback)(unsigned char, int, int))
{
    keyboard = callback;
}
void idleFunc(void (*callback)())
{
    idle = callback;
}
void timerFunc(unsigned millis, void (*callback)(int), int value)
{
    timers.emplace(now + millis, std::make_pair(callback, value));
}

void mainLoop();

} // namespace desktop

#define glutDisplayFunc desktop::displayFunc
#define glutReshapeFunc desktop::reshapeFunc
#define glutKeyboardFunc desktop::keyboardFunc
#define glutIdleFunc desktop::idleFunc
#define glutTimerFunc desktop::timerFunc
#define glutMainLoop desktop::mainLoop
#define main program_main
#include PROGRAM_SOURCE
#undef main
#undef glutMainLoop
#undef glutTimerFunc
#undef glutIdleFunc
#undef glutKeyboardFunc
#undef glutReshapeFunc
#undef glutDisplayFunc

namespace desktop {

// The court's ball runs back and forth in 760 ticks: a few more see every place of it.
constexpr int kTicks = 800;

std::vector<std::string> groups;

void frame()
{
    if (idle) idle();
    display();
}

void runTimers()
{
    for (int tick = 0; tick < kTicks && !timers.empty(); ++tick) {
        const auto next = timers.begin();
        now = next->first;
        const auto [callback, value] = next->second;
        timers.erase(next);
        callback(value);
        frame();
    }
}

void mainLoop()
{
    glutSwapBuffers(); // the end of main's calls in the trace
    const int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    if (reshape)
        reshape(width, height);
    else
        glViewport(0, 0, width, height); // what freeglut does without a reshape callback
    frame();
    runTimers();
    for (const std::string &keys : groups) {
        for (const char key : keys) {
            if (keyboard) keyboard(static_cast<unsigned char>(key), 0, 0);
            frame();
        }
        runTimers();
    }
    frame();
    std::exit(0);
}

} // namespace desktop

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RUN_DIR [KEYS]...\n", argv[0]);
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "no run folder %s\n", argv[1]);
        return 2;
    }
    desktop::groups.assign(argv + 2, argv + argc);
    char name[] = "calls";
    char *programArgv[] = {name, nullptr};
    return program_main(1, programArgv);
}

// zantrel's shot under a key storm, in-process: however often "d" is pressed among 10,000
// random keys, at most one timer chain advances the shot at any moment, and a shot fired
// right after the storm flies at the normal pace of one step per tick.
//
// glutTimerFunc is routed through a seam that keeps the list of pending ticks, so the test
// sees each tick's value (the shot count it was registered with) before GLUT runs it, and
// whether a tick of an earlier shot's chain moved the current shot.
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <GL/glut.h>

void countingTimerFunc(unsigned int msecs, void (*callback)(int), int value);
#define glutTimerFunc countingTimerFunc
#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main
#undef glutTimerFunc

#include <GL/freeglut_ext.h>
#include <gtest/gtest.h>

#include "scene_pictures.h"
#include "xapp.h"

namespace {

std::vector<int> pendingTicks; // the value of every registered tick not yet run
void (*tickCallback)(int) = nullptr;

int staleAdvances = 0; // ticks of an earlier shot's chain that moved the current shot

void runTick(int value)
{
    pendingTicks.erase(std::find(pendingTicks.begin(), pendingTicks.end(), value));
    const GLint stepBefore = tiro.n;
    tickCallback(value);
    if (value != tirosDisparados && tiro.n != stepBefore) ++staleAdvances;
}

// Pending ticks that carry the newest shot count: each of them would advance the shot.
long advancingChains()
{
    return std::count(pendingTicks.begin(), pendingTicks.end(), tirosDisparados);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(ShotChains, AStormLeavesAtMostOneChainAdvancingTheShot)
{
    loadScenePictures();
    std::mt19937 random(4);
    std::uniform_int_distribution<int> printable(' ', '~');
    int fired = 0;
    for (int typed = 0; typed < 10000;) {
        const char c = char(printable(random));
        if (c == 'q') continue; // the scene's quit key
        ++typed;
        fired += c == 'd';
        key(static_cast<unsigned char>(c), 0, 0);
        ASSERT_LE(advancingChains(), 1) << "after key " << typed << " '" << c << "'";
        glutMainLoopEvent(); // runs the ticks that are due and draws a frame
        ASSERT_LE(advancingChains(), 1) << "after the events that followed key " << typed;
        ASSERT_EQ(staleAdvances, 0) << "an earlier shot's chain moved the shot, by key " << typed;
    }
    ASSERT_GT(fired, 50) << "the storm should fire many shots";

    // Fired at once, while the storm's last chains may still be pending: a chain that
    // advanced alongside would run the ten steps in about half the time and skip steps.
    key('d', 0, 0);
    const auto start = std::chrono::steady_clock::now();
    int lastStep = 0, largestJump = 0;
    while (tiro.n < 10 && secondsSince(start) < 10) {
        glutMainLoopEvent();
        ASSERT_LE(advancingChains(), 1);
        largestJump = std::max(largestJump, tiro.n - lastStep);
        lastStep = tiro.n;
        usleep(1000);
    }
    const double flight = secondsSince(start);
    EXPECT_EQ(tiro.n, 10);
    EXPECT_EQ(largestJump, 1) << "a step was passed over";
    // Ten steps take 1.1 s at the normal pace; two chains would take about 0.6 s.
    EXPECT_GE(flight, 0.9) << "the shot flew too fast";
    EXPECT_LE(flight, 5.0) << "the shot flew far too slowly";
}

} // namespace

void countingTimerFunc(unsigned int msecs, void (*callback)(int), int value)
{
    tickCallback = callback;
    pendingTicks.push_back(value);
    glutTimerFunc(msecs, runTick, value);
}

// zantrel's shot under a storm of keys, in-process: whatever is typed, at most one timer chain
// advances the shot at any moment, no tick of an earlier shot moves the current one, and a
// shot fired right after the storm takes its ten steps at the normal pace.
//
// The storm is every character GLUT can hand to the keyboard callback once (less the quit
// keys), then a short random run in which "d" comes often. glutTimerFunc is routed through a
// seam that keeps the pending ticks on a clock of the test's own: each key comes a random
// number of milliseconds after the one before, and the ticks due by then run first, in the
// order GLUT runs them. So the ticks interleave with the keys as in real time, the test sees
// each tick's value (the shot count it was registered with) before it runs, and the run takes
// no longer than its frames take to draw.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <GL/glut.h>

void clockedTimerFunc(unsigned int msecs, void (*callback)(int), int value);
#define glutTimerFunc clockedTimerFunc
#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main
#undef glutTimerFunc

#include <gtest/gtest.h>

#include "scene_pictures.h"
#include "xapp.h"

namespace {

struct Tick {
    long due;   // on the test's clock, in milliseconds
    long order; // ticks due at the same moment run in the order they were registered
    void (*callback)(int);
    int value;
};

long now = 0;
long registrations = 0;
std::vector<Tick> pendingTicks;

int staleAdvances = 0; // ticks of an earlier shot's chain that moved the current shot

// Pending ticks that carry the newest shot count: each of them would advance the shot.
long advancingChains()
{
    return std::count_if(pendingTicks.begin(), pendingTicks.end(),
                         [](const Tick &tick) { return tick.value == tirosDisparados; });
}

// Moves the clock on to `until`, running each tick that falls due on the way and drawing a
// frame after it, as the program's idle redraw would: the frame is where a hit is tested, and
// only a tick or a new shot moves the shot.
void runClockTo(long until)
{
    for (;;) {
        const auto next = std::min_element(
            pendingTicks.begin(), pendingTicks.end(), [](const Tick &a, const Tick &b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        if (next == pendingTicks.end() || next->due > until) break;
        const Tick tick = *next;
        pendingTicks.erase(next);
        now = tick.due;
        const GLint stepBefore = tiro.n;
        tick.callback(tick.value);
        if (tick.value != tirosDisparados && tiro.n != stepBefore) ++staleAdvances;
        display();
    }
    now = until;
}

// Every character the keyboard callback can be handed, each once, less the quit keys "q" and
// Escape; then a random run of them in which about one key in eight is "d".
std::string storm(unsigned seed, int randomRun)
{
    std::string every;
    for (int code = 0; code < 256; ++code)
        if (code != 'q' && code != 27) every += char(code);
    std::mt19937 random(seed);
    std::shuffle(every.begin(), every.end(), random);
    std::string keys = every;
    std::uniform_int_distribution<std::size_t> pick(0, every.size() - 1);
    std::bernoulli_distribution fire(1.0 / 8);
    for (int i = 0; i < randomRun; ++i)
        keys += fire(random) ? 'd' : every[pick(random)];
    return keys;
}

TEST(ShotChains, AStormLeavesAtMostOneChainAdvancingTheShot)
{
    loadScenePictures();
    resize(8, 8); // the camera, as the window's first reshape sets it
    std::mt19937 random(4);
    // Mostly quick keys, now and then a pause long enough for a shot to fly part or all of
    // its way before the next key.
    std::bernoulli_distribution pause(1.0 / 10);
    std::uniform_int_distribution<long> quick(0, 20), slow(0, 1500);

    const std::string keys = storm(4, 1000);
    int fired = 0;
    for (std::size_t typed = 0; typed < keys.size(); ++typed) {
        const unsigned char c = static_cast<unsigned char>(keys[typed]);
        runClockTo(now + (pause(random) ? slow(random) : quick(random)));
        ASSERT_LE(advancingChains(), 1) << "before key " << typed << " (" << int(c) << ")";
        fired += c == 'd';
        key(c, 0, 0);
        // A new shot is tested at its first position; no other key moves the shot.
        if (c == 'd') display();
        ASSERT_LE(advancingChains(), 1) << "after key " << typed << " (" << int(c) << ")";
        ASSERT_EQ(staleAdvances, 0) << "an earlier shot's chain moved the shot, by key " << typed;
    }
    ASSERT_GT(fired, 50) << "the storm should fire many shots";

    // Fired at once, while the storm's last chains may still be pending: a chain that
    // advanced alongside would take steps early or pass over some.
    key('d', 0, 0);
    const long firedAt = now;
    std::vector<long> stepTimes;
    while (tiro.n < 10 && now - firedAt < 5000) {
        const GLint stepBefore = tiro.n;
        runClockTo(now + 1);
        ASSERT_LE(advancingChains(), 1);
        ASSERT_LE(tiro.n - stepBefore, 1) << "a step was passed over at " << now - firedAt << " ms";
        if (tiro.n != stepBefore) stepTimes.push_back(now - firedAt);
    }
    EXPECT_EQ(tiro.n, 10);
    EXPECT_EQ(staleAdvances, 0);
    // The first step 200 ms after firing, the others 100 ms apart.
    const std::vector<long> normalPace = {200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100};
    EXPECT_EQ(stepTimes, normalPace) << "milliseconds after firing at which the shot stepped";
    // The chain ends at the first tick after the tenth step, 1200 ms after firing.
    runClockTo(firedAt + 1300);
    EXPECT_EQ(tiro.n, 10);
    EXPECT_EQ(tiro.draw, 0) << "still in flight 1300 ms after firing";
    EXPECT_EQ(advancingChains(), 0) << "ticks still pending 1300 ms after firing";
}

} // namespace

void clockedTimerFunc(unsigned int msecs, void (*callback)(int), int value)
{
    pendingTicks.push_back({now + long(msecs), registrations++, callback, value});
}

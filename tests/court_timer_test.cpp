// brixano's timer, in-process: the delay the program asks GLUT for, checked where it asks.
// Start-up books the first tick 10 ms on, and every tick books the next 10 ms on, so the ball
// moves one unit each 10 ms. glutTimerFunc is routed through a seam that records each booking,
// and glutMainLoop through one that returns at once, so main runs to its end here and the
// window it opened can be asked how it draws.
#include <string>
#include <vector>

#include "timerseam.h"

void returnAtOnce();
#define glutMainLoop returnAtOnce
#define main brixano_main
#include "../court/brixano.cpp"
#undef main
#undef glutMainLoop
#undef glutTimerFunc

#include <gtest/gtest.h>

namespace {

using xt::booked;
using xt::Booking;

// Runs the program's start-up once in this process (GLUT may be set up only once) and keeps
// what it booked.
const std::vector<Booking> &startUp()
{
    static const std::vector<Booking> atStart = [] {
        static char name[] = "brixano";
        static char *argv[] = {name, nullptr};
        int argc = 1;
        booked.clear();
        EXPECT_EQ(brixano_main(argc, argv), 0);
        return booked;
    }();
    return atStart;
}

TEST(CourtTimer, StartUpBooksTheFirstTick10msOn)
{
    const std::vector<Booking> &atStart = startUp();
    ASSERT_EQ(atStart.size(), 1u);
    EXPECT_EQ(atStart[0].msecs, 10u);
    EXPECT_EQ(atStart[0].callback, &bola);
}

// A single-buffered window would show each frame while it is drawn: the court cleared to black
// and drawn again a hundred times a second, flickering.
TEST(CourtTimer, StartUpOpensADoubleBufferedWindow)
{
    startUp();
    EXPECT_EQ(glutGet(GLUT_WINDOW_DOUBLEBUFFER), 1);
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_EQ(doubleBuffered, GL_TRUE);
}

// Through a turn at each end, every tick books exactly one next tick, 10 ms on.
TEST(CourtTimer, EveryTickBooksTheNext10msOn)
{
    startUp();
    direcao = 1;
    movebola = 0;
    booked.clear();
    const int ticks = 290 + 380 + 5;
    for (int tick = 1; tick <= ticks; ++tick) {
        bola(1);
        ASSERT_EQ(booked.size(), std::size_t(tick)) << "tick " << tick;
        ASSERT_EQ(booked.back().msecs, 10u) << "tick " << tick << " at x = " << 200 + movebola;
        ASSERT_EQ(booked.back().callback, &bola) << "tick " << tick;
    }
}

} // namespace

void returnAtOnce() {}

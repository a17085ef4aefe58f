// zantrel's shot timer, in-process: the delays the program asks GLUT for, checked where it
// asks. "d" books the first step 200 ms on; each step books the next 100 ms on; the tick that
// finds step ten done books nothing and ends the flight. glutTimerFunc is routed through a
// seam that records each booking instead of handing it to GLUT, and the test delivers the
// ticks itself, so no clock is involved.
#include <string>
#include <vector>

#include "timerseam.h"

#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main
#undef glutTimerFunc

#include <gtest/gtest.h>

#include "glwindow.h"

namespace {

using xt::booked;
using xt::Booking;

class ShotTimer : public ::testing::Test {
  protected:
    void SetUp() override
    {
        xt::ensureGlutWindow(); // the keys and ticks ask GLUT for redisplays
        ::cX = 0, ::cY = 2, ::cZ = 4;
        ::dX = 0, ::dY = 1, ::dZ = -1;
        flagTarget = 0;
        tiro = Tiro{};
        tiro.pX = tiro.pY = tiro.pZ = -10;
        resize(400, 400);
        booked.clear();
    }
};

TEST_F(ShotTimer, FiringBooksTheFirstStep200msOn)
{
    key('d', 0, 0);
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].msecs, 200u);
    EXPECT_EQ(booked[0].callback, &timer);
    EXPECT_EQ(tiro.n, 0) << "no step before the first tick";
}

TEST_F(ShotTimer, EachStepBooksTheNext100msOnAndTheTickAfterStepTenNone)
{
    key('4', 0, 0); // turned a little: the flight passes beside the target and runs its course
    key('4', 0, 0);
    key('d', 0, 0);
    for (int step = 1; step <= 10; ++step) {
        ASSERT_EQ(booked.size(), std::size_t(step)) << "one booking for each tick so far";
        const Booking due = booked.back();
        due.callback(due.value); // GLUT runs the tick
        ASSERT_EQ(tiro.n, step);
        ASSERT_EQ(booked.size(), std::size_t(step + 1)) << "step " << step << " booked no next";
        EXPECT_EQ(booked.back().msecs, 100u) << "after step " << step;
        EXPECT_EQ(booked.back().callback, &timer) << "after step " << step;
    }
    const Booking last = booked.back();
    last.callback(last.value);
    EXPECT_EQ(booked.size(), 11u) << "the tick after step ten booked another";
    EXPECT_EQ(tiro.n, 10);
    EXPECT_EQ(tiro.draw, 0) << "the flight is over";
}

// Only "d" books a tick: no other key starts or touches a timer.
TEST_F(ShotTimer, NoOtherKeyBooksATick)
{
    for (int c = 0; c < 256; ++c) {
        if (c == 'd' || c == 'q' || c == 27) continue; // the quit keys end the process
        key(static_cast<unsigned char>(c), 0, 0);
        EXPECT_TRUE(booked.empty()) << "key " << c << " booked a tick";
        booked.clear();
    }
}

} // namespace

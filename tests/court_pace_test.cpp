// brixano's ball at the pace a person sees: one unit a tick, a tick each 10 ms, so about 100
// court units (pixels) a second. Read from every picture the court swaps (xt::Capture::frames)
// against the timer ticks it really got: each picture's ball stands one unit further for each
// tick, so a ball that skips or stops fails. A busy machine runs ticks late, never early, so the
// ticks can be held to at most about one each 10 ms of the court's own clock: a ball twice as
// fast fails, while one slowed by a busy machine does not. The exact delay each tick books is
// checked in-process (court_timer_test.cpp).
#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "xapp.h"

namespace {

using namespace std::chrono_literals;

// The ball's centre column on its row (210 up from the bottom) while it runs clear of the
// paddles: a white run 15 pixels wide between them.
std::optional<int> ballColumn(const xt::Image &image)
{
    int first = -1, last = -1;
    for (int x = 108; x <= 491; ++x) {
        const xt::Rgb p = image.atGl(x, 210);
        if (p.r >= 250 && p.g >= 250 && p.b >= 250) {
            if (first < 0) first = x;
            last = x;
        }
    }
    if (first <= 108 || last >= 491 || last - first + 1 != 15) return std::nullopt;
    return (first + last) / 2;
}

// In its first leg the ball runs right from x = 200 and turns only at 490, after 290 ticks: a
// hundred ticks from whenever the window shows hold no turn unless the window was very late.
TEST(CourtPace, TheBallRunsOneUnitATickAndATickTakesAboutTenMilliseconds)
{
    xt::XApp app(xt::runDir() + "/brixano", {}, xt::runDir(), xt::Capture::frames);
    ASSERT_TRUE(app.waitForWindow("QUADRIVO")) << app.output();
    app.follow();
    std::vector<xt::Frame> seen;
    xt::Frame frame;
    ASSERT_TRUE(app.nextFrame(frame));
    const std::uint64_t firstTicks = frame.ticks;
    ASSERT_LT(firstTicks, 180u)
        << "the window showed too late to see a hundred ticks of the first leg";
    for (;;) {
        if (ballColumn(frame.image)) seen.push_back(frame);
        if (frame.ticks >= firstTicks + 100) break;
        ASSERT_TRUE(app.nextFrame(frame, 30s));
    }
    ASSERT_GE(seen.size(), 50u) << "the ball was seen in too few pictures";

    std::ostringstream trace;
    for (const xt::Frame &f : seen)
        trace << *ballColumn(f.image) << "@tick" << f.ticks << " ";
    // A picture after n ticks shows the ball n units right of where it started.
    for (const xt::Frame &f : seen)
        ASSERT_EQ(*ballColumn(f.image), 200 + int(f.ticks))
            << "the ball does not move one unit a tick: " << trace.str();
    // A tick each 10 ms at the most: a hundred ticks take at least about a second of the
    // court's own clock (a little more, as each tick books the next one after it ran).
    const double seconds = seen.back().seconds - seen.front().seconds;
    const double ticksPerSecond = double(seen.back().ticks - seen.front().ticks) / seconds;
    EXPECT_LE(ticksPerSecond, 150) << "the ball runs too fast: " << trace.str();
}

} // namespace

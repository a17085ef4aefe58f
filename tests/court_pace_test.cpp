// brixano's ball at the pace a person sees: one unit a tick, a tick each 10 ms, so about 100
// court units (pixels) a second. Read from the real window against the clock, loosely: a ball
// twice as fast fails, and so does one far too slow, while a busy machine that delays some
// ticks does not. The exact delay is checked in-process (court_timer_test.cpp).
#include <chrono>
#include <optional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "xapp.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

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

// In its first leg the ball runs right from x = 200 and turns only at 490, 2.9 s on: a second
// of it, from whenever the window shows, holds no turn even at twice the pace.
TEST(CourtPace, TheBallRunsAboutOneHundredUnitsASecond)
{
    xt::XApp app(xt::runDir() + "/brixano", {}, xt::runDir());
    ASSERT_TRUE(app.waitForWindow("QUADRIVO")) << app.output();
    struct Sighting {
        double seconds;
        int column;
    };
    std::vector<Sighting> seen;
    const auto start = Clock::now();
    while (Clock::now() - start < 1s) {
        const auto before = Clock::now();
        const xt::Image image = app.grab();
        const auto after = Clock::now();
        // The picture was read somewhere within the grab: take its middle.
        const double at =
            std::chrono::duration<double>(before - start + (after - before) / 2).count();
        if (auto column = ballColumn(image)) seen.push_back({at, *column});
    }
    ASSERT_GE(seen.size(), 5u) << "the ball was seen too seldom to time it";

    std::ostringstream trace;
    for (const Sighting &s : seen)
        trace << s.column << "@" << int(s.seconds * 1000) << "ms ";
    for (std::size_t i = 1; i < seen.size(); ++i)
        ASSERT_GE(seen[i].column, seen[i - 1].column)
            << "the ball turned within its first leg: " << trace.str();
    // The least-squares slope of column against time: units a second.
    double st = 0, sx = 0, stt = 0, stx = 0;
    for (const Sighting &s : seen) {
        st += s.seconds, sx += s.column;
        stt += s.seconds * s.seconds, stx += s.seconds * s.column;
    }
    const double n = double(seen.size());
    const double pace = (n * stx - st * sx) / (n * stt - st * st);
    // Nominally 100 (a little less, as each tick books the next one after it ran).
    EXPECT_LE(pace, 150) << "the ball runs too fast: " << trace.str();
    EXPECT_GE(pace, 30) << "the ball runs far too slowly: " << trace.str();
}

} // namespace

// brixano as a person meets it: its window, the court in white on black, the moving ball,
// and the keys. Court positions are given as pixel columns and rows counted up from the
// bottom, as the court's own units are (one unit a pixel while the window keeps its size).
//
// The ball is followed in every picture the court swaps (xt::Capture::frames), each against
// the timer ticks the court had run before it: a busy machine runs the ticks late and the ball
// goes slower, which is right; a ball that skips a column, stops or leaves its row is wrong.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;
using xt::Image;
using xt::kBlack;
using xt::kWhite;

const char *const kTitle = "QUADRIVO";

// For scanning: a plain answer, where a probe would save the window at every miss.
bool white(const Image &image, int x, int row)
{
    const xt::Rgb pixel = image.atGl(x, row);
    const int low = 255 - xt::kTolerance;
    return pixel.r >= low && pixel.g >= low && pixel.b >= low;
}

// Inclusive pixel ranges, rows counted from the bottom.
::testing::AssertionResult courtRect(const Image &image, int left, int bottom, int right, int top,
                                     xt::Rgb colour)
{
    return xt::rectNear(image, left, image.height - 1 - top, right - left + 1, top - bottom + 1,
                        colour);
}

// The ball's centre column on its row, between the paddles. Nothing when no ball-sized white
// run is there: at a turn the ball overlaps a paddle and its edge cannot be told apart.
std::optional<int> ballColumn(const Image &image)
{
    int first = -1, last = -1;
    for (int x = 108; x <= 491; ++x)
        if (white(image, x, 210)) {
            if (first < 0) first = x;
            last = x;
        }
    const int width = last - first + 1;
    if (first <= 108 || last >= 491 || width < 14 || width > 16) return std::nullopt;
    return (first + last) / 2;
}

// The centre row of the white run in `column` near the ball's row.
std::optional<int> ballRow(const Image &image, int column)
{
    int first = -1, last = -1;
    for (int row = 180; row <= 250; ++row)
        if (white(image, column, row)) {
            if (first < 0) first = row;
            last = row;
        }
    if (first < 0 || last - first + 1 < 14 || last - first + 1 > 16) return std::nullopt;
    return (first + last) / 2;
}

// Where the ball's centre stands after `ticks` ticks: it starts at x = 200, moves one unit a
// tick to the right, turns at 490 and at 110.
int columnAfter(std::uint64_t ticks)
{
    // A whole run, right from 200 to 490, back to 110 and right to 200 again, is 760 ticks.
    const int along = int(ticks % 760);
    if (along <= 290) return 200 + along;
    if (along <= 670) return 490 - (along - 290);
    return 110 + (along - 670);
}

// The fixed part of the picture: outline, paddles, and black court where the ball never goes.
void expectCourt(const Image &image)
{
    ASSERT_EQ(image.width, 600);
    ASSERT_EQ(image.height, 400);
    // The outline's 15-pixel strokes, partly cut off by the window's edges.
    EXPECT_TRUE(courtRect(image, 2, 20, 6, 380, kWhite)) << "left side";
    EXPECT_TRUE(courtRect(image, 20, 2, 580, 6, kWhite)) << "bottom side";
    EXPECT_TRUE(courtRect(image, 593, 20, 597, 380, kWhite)) << "right side";
    EXPECT_TRUE(courtRect(image, 20, 393, 580, 397, kWhite)) << "top side";
    // Paddles: strokes about x = 100 and x = 500, from y = 190 to y = 240.
    EXPECT_TRUE(courtRect(image, 96, 194, 104, 236, kWhite)) << "left paddle";
    EXPECT_TRUE(courtRect(image, 496, 194, 504, 236, kWhite)) << "right paddle";
    EXPECT_TRUE(courtRect(image, 20, 20, 80, 380, kBlack)) << "beside the left paddle";
    EXPECT_TRUE(courtRect(image, 520, 20, 580, 380, kBlack)) << "beside the right paddle";
    EXPECT_TRUE(courtRect(image, 115, 20, 485, 180, kBlack)) << "below the ball's row";
    EXPECT_TRUE(courtRect(image, 115, 250, 485, 380, kBlack)) << "above the ball's row";
    EXPECT_TRUE(courtRect(image, 96, 160, 104, 180, kBlack)) << "under the left paddle";
    EXPECT_TRUE(courtRect(image, 496, 250, 504, 270, kBlack)) << "over the right paddle";
}

class CourtWindow : public ::testing::Test {
  protected:
    void launch(const std::vector<std::string> &args = {})
    {
        app = std::make_unique<xt::XApp>(xt::runDir() + "/brixano", args, xt::runDir(),
                                         xt::Capture::frames);
        ASSERT_TRUE(app->waitForWindow(kTitle)) << app->output();
    }

    // A picture in which the ball is clear of the paddles; waits out the moment of a turn.
    Image grabWithBall(std::optional<int> &column)
    {
        Image image;
        xt::waitUntil(
            [&] {
                image = app->grab();
                column = ballColumn(image);
                return column.has_value();
            },
            3s);
        return image;
    }

    // Follows the ball through every picture the court swaps until it has had `ticks` more
    // timer ticks: in each, wherever it is clear of the paddles, the ball stands on its row
    // at the column its ticks put it, and it must be seen moving at least 10 columns. How
    // long that takes does not matter: a busy machine delays the ticks.
    ::testing::AssertionResult ballFollowsItsTicks(std::uint64_t ticks)
    {
        app->follow();
        ::testing::AssertionResult result = followBall(ticks);
        // Else the court would wait in its swap for the test to take its next picture.
        app->stopFollowing();
        return result;
    }

    ::testing::AssertionResult followBall(std::uint64_t ticks)
    {
        xt::Frame frame;
        ::testing::AssertionResult next = app->nextFrame(frame);
        if (!next) return next;
        const std::uint64_t until = frame.ticks + ticks;
        int low = 1000, high = -1, seen = 0;
        for (;;) {
            if (const auto column = ballColumn(frame.image)) {
                ++seen;
                low = std::min(low, *column);
                high = std::max(high, *column);
                if (*column != columnAfter(frame.ticks))
                    return ::testing::AssertionFailure()
                           << "after " << frame.ticks << " ticks the ball stands at column "
                           << *column << ", not " << columnAfter(frame.ticks)
                           << "; picture saved as " << xt::saveForInspection(frame.image);
                if (ballRow(frame.image, *column) != 210)
                    return ::testing::AssertionFailure()
                           << "the ball left its row at column " << *column << "; picture saved as "
                           << xt::saveForInspection(frame.image);
            }
            if (frame.ticks >= until) break;
            next = app->nextFrame(frame, 30s);
            if (!next) return next;
        }
        if (seen < 2) return ::testing::AssertionFailure() << "the ball was not seen";
        if (high - low < 10)
            return ::testing::AssertionFailure()
                   << "the ball stayed between columns " << low << " and " << high;
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<xt::XApp> app;
};

class CourtGeometry : public CourtWindow,
                      public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(CourtGeometry, WindowIs600By400At100And100)
{
    ASSERT_NO_FATAL_FAILURE(launch(GetParam()));
    const xt::Geometry where = app->geometry();
    EXPECT_EQ(where.x, 100);
    EXPECT_EQ(where.y, 100);
    EXPECT_EQ(where.width, 600);
    EXPECT_EQ(where.height, 400);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CourtGeometry,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"-geometry", "300x200+50+50"}),
                         [](const auto &instance) {
                             return instance.param.empty() ? "none" : "geometry";
                         });

TEST_F(CourtWindow, OutlinePaddlesAndBallAreWhiteOnBlack)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<int> column;
    const Image image = grabWithBall(column);
    ASSERT_TRUE(column) << "no ball on row 210; window saved as " << xt::saveForInspection(image);
    expectCourt(image);
    EXPECT_TRUE(courtRect(image, *column - 4, 205, *column + 4, 215, kWhite)) << "ball";
    // Clear of the ball on both sides of its row and above and below it.
    EXPECT_TRUE(courtRect(image, *column - 4, 222, *column + 4, 230, kBlack)) << "over the ball";
    EXPECT_TRUE(courtRect(image, *column - 4, 190, *column + 4, 198, kBlack)) << "under the ball";
}

TEST_F(CourtWindow, BallMovesAlongItsRowBetweenThePaddles)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    // Across a turn: it runs right from 200 and turns at 490 after 290 ticks.
    EXPECT_TRUE(ballFollowsItsTicks(400));
}

// Every character a keyboard types but Escape, in one launch, a class at a time; after each
// class the program still runs, the ball still moves and the court is as it was, so that a
// key of one class cannot hide behind a key of another that undoes it.
TEST_F(CourtWindow, EveryKeyButEscapeChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::string keys = xt::everyTypedCharacter("\x1b");
    struct KeyClass {
        const char *name;
        int (*contains)(int);
    };
    const KeyClass classes[] = {{"lower-case letters", std::islower},
                                {"upper-case letters", std::isupper},
                                {"digits", std::isdigit},
                                {"space", [](int c) { return int(c == ' '); }},
                                {"punctuation", std::ispunct},
                                {"control characters", std::iscntrl}};
    std::size_t typed = 0;
    for (const KeyClass &keyClass : classes) {
        SCOPED_TRACE(std::string("after the ") + keyClass.name);
        std::string chosen;
        std::copy_if(keys.begin(), keys.end(), std::back_inserter(chosen),
                     [&](char c) { return keyClass.contains(static_cast<unsigned char>(c)) != 0; });
        app->type(chosen);
        typed += chosen.size();
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(app->running()) << "ended with status " << app->waitExit(0ms).value_or(-1);
        EXPECT_TRUE(ballFollowsItsTicks(50));
        std::optional<int> column;
        const Image image = grabWithBall(column);
        EXPECT_TRUE(column) << "no ball";
        expectCourt(image);
    }
    EXPECT_EQ(typed, keys.size()) << "a character in no class was never typed";
}

enum class Quit { Escape, CloseWindow };

void PrintTo(Quit way, std::ostream *out)
{
    *out << (way == Quit::Escape ? "Escape" : "closing the window");
}

class CourtQuits : public CourtWindow, public ::testing::WithParamInterface<Quit> {};

TEST_P(CourtQuits, WithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    if (GetParam() == Quit::Escape)
        app->type("\x1b");
    else
        app->closeWindow();
    EXPECT_EQ(app->waitExit(3s), 0) << app->output();
    EXPECT_TRUE(xt::waitUntil([] { return !xt::windowExists(kTitle); }, 3s));
}

INSTANTIATE_TEST_SUITE_P(Ways, CourtQuits, ::testing::Values(Quit::Escape, Quit::CloseWindow),
                         [](const auto &instance) {
                             return instance.param == Quit::Escape ? "Escape" : "CloseWindow";
                         });

// No reshape of its own: the court is stretched with the window, the strokes are not.
TEST_F(CourtWindow, ResizedWindowStretchesTheCourtButNotTheStrokes)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    app->resize(300, 200);
    Image image;
    // Half size: the left paddle now stands about x = 50, from y = 95 to y = 120.
    const bool redrawn = xt::waitUntil(
        [&] {
            image = app->grab();
            return image.width == 300 && image.height == 200 && white(image, 50, 117);
        },
        3s);
    ASSERT_TRUE(redrawn) << "no redraw at 300 x 200; window saved as "
                         << xt::saveForInspection(image);
    // Above the ball's reach (y 98 to 112), the paddles are still 15 pixels wide.
    EXPECT_TRUE(courtRect(image, 45, 114, 55, 118, kWhite)) << "left paddle";
    EXPECT_TRUE(courtRect(image, 245, 114, 255, 118, kWhite)) << "right paddle";
    EXPECT_TRUE(courtRect(image, 36, 114, 40, 118, kBlack)) << "left of the left paddle";
    EXPECT_TRUE(courtRect(image, 60, 114, 64, 118, kBlack)) << "right of the left paddle";
    EXPECT_TRUE(courtRect(image, 1, 20, 5, 180, kWhite)) << "left side";
    EXPECT_TRUE(courtRect(image, 20, 193, 280, 197, kWhite)) << "top side";
    EXPECT_TRUE(courtRect(image, 70, 130, 230, 180, kBlack)) << "court";
}

} // namespace

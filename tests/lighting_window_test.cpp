// quorvel as a person meets it: its window, the lit square, and what the keys and a resize do
// to the picture, read from the window's pixels.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;

const std::string kTitle = "OpenGL - Utilizando Luz";

// The square in the first 640 x 480 picture, in X's pixel positions (row 0 at the top): the
// orthographic box of side 2 fills the window, so the square of side 1 covers the middle half.
constexpr int kLeft = 160, kRight = 480, kTop = 120, kBottom = 360;
// How far from an edge a probe stays, so that it never lands on one.
constexpr int kInset = 4;

// What fixed-function lighting gives at a corner of the unturned square (normal (0, 0, 1),
// viewer far away along z, white colour material, specular white with shininess 60) for the
// lights that are on: the global ambient plus, per light, its diffuse and specular share.
xt::Rgb litCorner(double x, double y, bool red, bool green, bool blue)
{
    struct Light {
        bool on;
        double x, y; // every light stands at z = 1
        int channel;
    };
    const Light lights[] = {{red, 1, 0, 0}, {green, -1, 0, 1}, {blue, 0, 1, 2}};
    double colour[3] = {0.2, 0.2, 0.2};
    for (const Light &light : lights) {
        if (!light.on) continue;
        const double dx = light.x - x, dy = light.y - y, dz = 1;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double diffuse = dz / length;
        // The half-way vector between the light's direction and the viewer's (0, 0, 1).
        const double hx = dx / length, hy = dy / length, hz = dz / length + 1;
        const double specular = std::pow(hz / std::sqrt(hx * hx + hy * hy + hz * hz), 60);
        colour[light.channel] += 0.7 * (diffuse + specular);
    }
    auto byte = [](double c) { return int(std::lround(std::min(c, 1.0) * 255)); };
    return {byte(colour[0]), byte(colour[1]), byte(colour[2])};
}

bool isWhite(xt::Rgb c)
{
    return c.r >= 255 - xt::kTolerance && c.g >= 255 - xt::kTolerance &&
           c.b >= 255 - xt::kTolerance;
}

int nonWhitePixels(const xt::Image &image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            count += isWhite(image.at(x, y)) ? 0 : 1;
    return count;
}

// Cheap enough to poll with: whether two pictures agree within the probe's tolerance.
bool alike(const xt::Image &a, const xt::Image &b)
{
    if (a.width != b.width || a.height != b.height) return false;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        if (std::abs(a.rgb[i] - b.rgb[i]) > xt::kTolerance) return false;
    return true;
}

// The same, with the first disagreeing pixel reported (and both pictures saved) on failure.
::testing::AssertionResult samePicture(const xt::Image &expected, const xt::Image &actual)
{
    if (expected.width != actual.width || expected.height != actual.height)
        return ::testing::AssertionFailure()
               << "sizes differ: expected " << expected.width << " x " << expected.height
               << ", got " << actual.width << " x " << actual.height;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (!xt::near(actual.at(x, y), expected.at(x, y)))
                return xt::pixelNear(actual, x, y, expected.at(x, y))
                       << " (expected picture saved as "
                       << xt::saveForInspection(expected, "expected") << ")";
    return ::testing::AssertionSuccess();
}

// Per channel, how far a probe 4 pixels in from a corner may be from the corner's own colour:
// smooth shading changes the colour by less than a step per pixel there.
constexpr int kCornerTolerance = 6;

// Where the probe near each corner of the unturned square sits, and the corner's place on the
// square (its vertex, in the square's own units).
struct Corner {
    const char *name;
    int x, y;
    double squareX, squareY;
};
const Corner kCorners[] = {
    {"top left", kLeft + kInset, kTop + kInset, -0.5, 0.5},
    {"top right", kRight - 1 - kInset, kTop + kInset, 0.5, 0.5},
    {"bottom left", kLeft + kInset, kBottom - 1 - kInset, -0.5, -0.5},
    {"bottom right", kRight - 1 - kInset, kBottom - 1 - kInset, 0.5, -0.5},
};

// Every pixel of the rectangle has `value` in one channel (0 red, 1 green, 2 blue).
::testing::AssertionResult channelEverywhere(const xt::Image &image, int x, int y, int width,
                                             int height, int channel, int value)
{
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) {
            const xt::Rgb c = image.at(column, row);
            const int observed = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            if (std::abs(observed - value) > xt::kTolerance)
                return ::testing::AssertionFailure()
                       << "channel " << channel << " at (" << column << ", " << row
                       << "): expected " << value << ", observed " << observed
                       << "; window saved as " << xt::saveForInspection(image);
        }
    return ::testing::AssertionSuccess();
}

// The inside of the square, clear of its edges.
constexpr int kInsideX = kLeft + kInset, kInsideY = kTop + kInset;
constexpr int kInsideWidth = kRight - kLeft - 2 * kInset,
              kInsideHeight = kBottom - kTop - 2 * kInset;

class QuorvelWindow : public ::testing::Test {
  protected:
    // Starts the program (again, when it already runs) and keeps its first picture.
    void start(const std::vector<std::string> &args = {})
    {
        app.reset();
        app = std::make_unique<xt::XApp>(xt::runDir() + "/quorvel", args, xt::runDir());
        ASSERT_TRUE(app->waitForWindow(kTitle)) << app->output();
        first = waitForPicture([](const xt::Image &) { return true; });
    }

    // Polls the window until its picture satisfies `ready` and has settled; returns the last
    // picture taken. Settled means two grabs in a row agree: a grab can land while a frame is
    // still being copied to the window, half new and half old, and that is no picture anyone
    // would see for long.
    xt::Image waitForPicture(const std::function<bool(const xt::Image &)> &ready,
                             xt::Millis timeout = 5s)
    {
        xt::Image before, now;
        xt::waitUntil(
            [&] {
                before = std::move(now);
                now = app->grab();
                return now.rgb == before.rgb && ready(now);
            },
            timeout);
        return now;
    }

    xt::Image waitForFirstPicture()
    {
        return waitForPicture([&](const xt::Image &now) { return alike(first, now); });
    }

    std::unique_ptr<xt::XApp> app;
    xt::Image first;
};

TEST_F(QuorvelWindow, OpensItsWindowWhereTheCommandLineSaysElse640x480At40x40)
{
    struct Case {
        std::vector<std::string> args;
        xt::Geometry expected;
    };
    const Case cases[] = {
        {{}, {40, 40, 640, 480}},
        {{"-geometry", "320x240+60+70"}, {60, 70, 320, 240}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.args.size() << " arguments");
        ASSERT_NO_FATAL_FAILURE(start(c.args));
        const xt::Geometry g = app->geometry();
        EXPECT_EQ(c.expected.x, g.x);
        EXPECT_EQ(c.expected.y, g.y);
        EXPECT_EQ(c.expected.width, g.width);
        EXPECT_EQ(c.expected.height, g.height);
    }
}

TEST_F(QuorvelWindow, TheSquareIsTheMiddle320x240OnWhite)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(640, first.width);
    ASSERT_EQ(480, first.height);
    // The white around it, up to a few pixels from each edge.
    EXPECT_TRUE(xt::rectNear(first, 0, 0, 640, kTop - kInset, xt::kWhite));
    EXPECT_TRUE(xt::rectNear(first, 0, kBottom + kInset, 640, 480 - kBottom - kInset, xt::kWhite));
    EXPECT_TRUE(xt::rectNear(first, 0, 0, kLeft - kInset, 480, xt::kWhite));
    EXPECT_TRUE(xt::rectNear(first, kRight + kInset, 0, 640 - kRight - kInset, 480, xt::kWhite));
    // No white anywhere inside it, right up to a few pixels from each edge.
    int white = 0;
    for (int y = kInsideY; y < kInsideY + kInsideHeight; ++y)
        for (int x = kInsideX; x < kInsideX + kInsideWidth; ++x)
            white += isWhite(first.at(x, y));
    EXPECT_EQ(0, white) << "white pixels inside the square; window saved as "
                        << xt::saveForInspection(first);
}

// Red stands to the right, green to the left, blue above: each corner shows the lights nearest
// to it over the grey of the global ambient.
TEST_F(QuorvelWindow, EachCornerTakesTheHueOfTheLightsNearestToIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    for (const Corner &corner : kCorners) {
        SCOPED_TRACE(corner.name);
        const xt::Rgb seen = first.at(corner.x, corner.y);
        EXPECT_TRUE(xt::pixelNear(first, corner.x, corner.y,
                                  litCorner(corner.squareX, corner.squareY, true, true, true),
                                  kCornerTolerance));
        // The same, as a person would say it.
        const bool right = corner.squareX > 0, top = corner.squareY > 0;
        EXPECT_EQ(right, seen.r > seen.g + 40);
        EXPECT_EQ(!right, seen.g > seen.r + 40);
        EXPECT_EQ(top, seen.b > std::min(seen.r, seen.g) + 40);
    }
}

TEST_F(QuorvelWindow, LightingOffHidesTheSquareAndOnBringsItBackAsTheSwitchesSay)
{
    ASSERT_NO_FATAL_FAILURE(start());
    app->type("l");
    xt::Image now = waitForPicture([](const xt::Image &p) { return nonWhitePixels(p) == 0; });
    EXPECT_TRUE(xt::rectNear(now, 0, 0, 640, 480, xt::kWhite));

    app->type("l");
    EXPECT_TRUE(samePicture(first, waitForFirstPicture()));

    // A light switched off while lighting is off stays off when lighting comes back.
    app->type("l0");
    now = waitForPicture([](const xt::Image &p) { return nonWhitePixels(p) == 0; });
    EXPECT_TRUE(xt::rectNear(now, 0, 0, 640, 480, xt::kWhite));
    app->type("l");
    now = waitForPicture([](const xt::Image &p) { return nonWhitePixels(p) > 0; });
    EXPECT_TRUE(channelEverywhere(now, kInsideX, kInsideY, kInsideWidth, kInsideHeight, 0, 51));
}

// A light that is off adds nothing: its channel falls to the global ambient's 51 over the
// whole square, and with all three off the square is that flat grey.
TEST_F(QuorvelWindow, EachLightOffLeavesItsChannelAtTheAmbientGrey)
{
    struct Case {
        std::string keys;
        bool red, green, blue;
    };
    const Case cases[] = {
        {"0", false, true, true},
        {"1", true, false, true},
        {"2", true, true, false},
        {"012", false, false, false},
    };
    ASSERT_NO_FATAL_FAILURE(start());
    for (const Case &c : cases) {
        SCOPED_TRACE("keys \"" + c.keys + "\"");
        const Corner &probe = kCorners[3];
        const xt::Rgb expected = litCorner(probe.squareX, probe.squareY, c.red, c.green, c.blue);
        app->type(c.keys);
        const xt::Image now = waitForPicture([&](const xt::Image &p) {
            return xt::near(p.at(probe.x, probe.y), expected, kCornerTolerance);
        });
        for (const Corner &corner : kCorners) {
            SCOPED_TRACE(corner.name);
            EXPECT_TRUE(
                xt::pixelNear(now, corner.x, corner.y,
                              litCorner(corner.squareX, corner.squareY, c.red, c.green, c.blue),
                              kCornerTolerance));
        }
        const bool on[] = {c.red, c.green, c.blue};
        for (int channel = 0; channel < 3; ++channel) {
            if (!on[channel]) {
                EXPECT_TRUE(channelEverywhere(now, kInsideX, kInsideY, kInsideWidth, kInsideHeight,
                                              channel, 51));
            }
        }
        if (!c.red && !c.green && !c.blue) {
            EXPECT_TRUE(
                xt::rectNear(now, kInsideX, kInsideY, kInsideWidth, kInsideHeight, {51, 51, 51}));
        }
        EXPECT_TRUE(xt::rectNear(now, 0, 0, 640, kTop - kInset, xt::kWhite));

        app->type(c.keys); // switched back on
        EXPECT_TRUE(samePicture(first, waitForFirstPicture()));
    }
}

// Half a turn shows the square from behind, lit as the front; the other half brings back the
// very first picture.
TEST_F(QuorvelWindow, SeventyTwoStepsOfOneKeyBringBackTheStartPicture)
{
    struct Case {
        char key;
        // The square's corner that half a turn brings to the window's top left.
        double squareX, squareY;
    };
    const Case cases[] = {
        {'q', -0.5, -0.5}, {'w', -0.5, -0.5}, // about x: upside down
        {'a', 0.5, 0.5},   {'s', 0.5, 0.5},   // about y: left for right
        {'z', 0.5, -0.5},  {'x', 0.5, -0.5},  // about z: both
    };
    ASSERT_NO_FATAL_FAILURE(start());
    const Corner &topLeft = kCorners[0];
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "key '" << c.key << "'");
        const xt::Rgb turned = litCorner(c.squareX, c.squareY, true, true, true);
        app->type(std::string(36, c.key));
        const xt::Image half = waitForPicture([&](const xt::Image &p) {
            return xt::near(p.at(topLeft.x, topLeft.y), turned, kCornerTolerance);
        });
        EXPECT_TRUE(xt::pixelNear(half, topLeft.x, topLeft.y, turned, kCornerTolerance));

        app->type(std::string(36, c.key));
        EXPECT_TRUE(samePicture(first, waitForFirstPicture()));
    }
}

TEST_F(QuorvelWindow, EighteenStepsAboutXOrYShowTheSquareEdgeOn)
{
    struct Case {
        char key, back;
    };
    const Case cases[] = {{'q', 'w'}, {'w', 'q'}, {'a', 's'}, {'s', 'a'}};
    // At most a line across the square's width or height is left.
    constexpr int kLine = 2 * (kRight - kLeft);
    ASSERT_NO_FATAL_FAILURE(start());
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "key '" << c.key << "'");
        app->type(std::string(18, c.key));
        const xt::Image now =
            waitForPicture([](const xt::Image &p) { return nonWhitePixels(p) <= kLine; });
        EXPECT_LE(nonWhitePixels(now), kLine)
            << "window saved as " << xt::saveForInspection(now, std::string(1, c.key));

        app->type(std::string(18, c.back));
        EXPECT_TRUE(samePicture(first, waitForFirstPicture()));
    }
}

// The drawing keeps the window's first 640 x 480 area at its lower left, and the square comes
// back unturned.
TEST_F(QuorvelWindow, AResizeDropsTheTurnsAndKeepsTheDrawingAtTheLowerLeft)
{
    ASSERT_NO_FATAL_FAILURE(start());
    app->type("aaaaaa");
    waitForPicture([&](const xt::Image &p) { return !alike(first, p); });

    app->resize(800, 600);
    xt::Image expected;
    expected.width = 800;
    expected.height = 600;
    expected.rgb.assign(800 * 600 * 3, 255);
    for (int y = 0; y < 480; ++y)
        std::copy_n(&first.rgb[3 * y * 640], 3 * 640, &expected.rgb[3 * ((y + 120) * 800)]);
    const xt::Image now = waitForPicture([&](const xt::Image &p) { return alike(expected, p); });
    EXPECT_TRUE(samePicture(expected, now));
    // The square's centre: the middle of the lower-left 640 x 480, not of the window.
    EXPECT_FALSE(isWhite(now.at(320, 360)));
    EXPECT_TRUE(isWhite(now.at(kLeft - kInset, 360)));
    EXPECT_TRUE(isWhite(now.at(320, kTop + 120 - kInset)));
}

TEST_F(QuorvelWindow, KeysWithoutAnActionChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Nine of each, so that a turn by any of them would be plain to see, and in an order in
    // which turns would not cancel out. Typed before an "l": once the square vanishes, all of
    // them have been handled.
    std::string keys;
    for (char k : std::string("QAZWSX"))
        keys += std::string(9, k);
    app->type(keys + "L3e ");
    app->type("l");
    const xt::Image hidden =
        waitForPicture([](const xt::Image &p) { return nonWhitePixels(p) == 0; });
    EXPECT_EQ(0, nonWhitePixels(hidden)) << "window saved as " << xt::saveForInspection(hidden);
    app->type("l");
    EXPECT_TRUE(samePicture(first, waitForFirstPicture()));
}

TEST_F(QuorvelWindow, EscapeOrClosingTheWindowEndsWithStatusZero)
{
    struct Case {
        const char *name;
        std::function<void(xt::XApp &)> quit;
    };
    const Case cases[] = {
        {"Escape", [](xt::XApp &a) { a.type("\x1b"); }},
        {"close", [](xt::XApp &a) { a.closeWindow(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start());
        c.quit(*app);
        EXPECT_EQ(0, app->waitExit(5s));
    }
}

} // namespace

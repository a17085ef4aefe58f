// A storm of keys typed into each program: every character a keyboard types once, short of
// the quit keys, then a short random run of them. Whatever a person mashes on the keyboard,
// the program keeps running, still answers its keys, and ends with status 0 when its window
// is closed (in the sanitizer build, without a report).
//
// The storm is random but repeatable (a fixed seed). Where a program's keys change what is
// seen, the test types the storm's inverse afterwards, so that the answer to a known key is
// read from a known picture.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "xapp.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRandomRun = 1000;

// Every character a keyboard types, less the program's quit keys, once each in a shuffled
// order; then a random run of the same characters.
std::string storm(const std::string &quitKeys, unsigned seed)
{
    std::string every = xt::everyTypedCharacter(quitKeys);
    std::mt19937 random(seed);
    std::shuffle(every.begin(), every.end(), random);
    std::uniform_int_distribution<std::size_t> pick(0, every.size() - 1);
    std::string chars = every;
    for (int i = 0; i < kRandomRun; ++i)
        chars += every[pick(random)];
    return chars;
}

// The keys of `typed` that have an inverse, undone last first.
std::string inverse(const std::string &typed, const std::map<char, char> &inverses)
{
    std::string undo;
    for (auto c = typed.rbegin(); c != typed.rend(); ++c) {
        const auto found = inverses.find(*c);
        if (found != inverses.end()) undo += found->second;
    }
    return undo;
}

bool white(xt::Rgb c)
{
    return c.r >= 250 && c.g >= 250 && c.b >= 250;
}

// The share of white pixels in the band of rows [top, bottom).
double whiteShare(const xt::Image &image, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x)
            count += white(image.at(x, y));
    return double(count) / (double(bottom - top) * image.width);
}

void closeAndExpectStatusZero(xt::XApp &app)
{
    app.closeWindow();
    const std::optional<int> status = app.waitExit(10s);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after its window was closed";
    EXPECT_EQ(*status, 0) << app.output();
    EXPECT_FALSE(xt::sanitizerReport(app.output())) << app.output();
}

TEST(KeyStorm, SceneKeepsRunningAndAnswering)
{
    xt::XApp app(xt::runDir() + "/zantrel", {}, xt::runDir());
    ASSERT_TRUE(app.waitForWindow("Movimento da Camera na Cena"));

    const std::string keys = storm("q\x1b", 1);
    app.type(keys, 1ms);
    // Back to the start camera, filled surfaces under the spot; the last shots fly out.
    app.type(
        inverse(keys, {{'8', '5'}, {'5', '8'}, {'4', '6'}, {'6', '4'}, {'a', 's'}, {'s', 'a'}}) +
        "uk");
    ASSERT_TRUE(app.running()) << app.output();

    // From the start camera the floor fills the lowest rows. Drawn as lines it is mostly the
    // white background between the tiles' edges; drawn filled, mostly wood.
    const int height = app.geometry().height;
    auto floorWhite = [&] { return whiteShare(app.grab(), height * 3 / 4, height); };
    EXPECT_TRUE(xt::waitUntil([&] { return floorWhite() < 0.2; }, 10s))
        << "floor not filled after the storm: " << floorWhite() << " of it white";
    app.type("i");
    EXPECT_TRUE(xt::waitUntil([&] { return floorWhite() > 0.5; }, 5s))
        << "'i' did not turn the floor into lines: " << floorWhite() << " of it white";
    app.type("u");
    EXPECT_TRUE(xt::waitUntil([&] { return floorWhite() < 0.2; }, 5s))
        << "'u' did not fill the floor again: " << floorWhite() << " of it white";

    closeAndExpectStatusZero(app);
}

TEST(KeyStorm, LightingDemoKeepsRunningAndAnswering)
{
    xt::XApp app(xt::runDir() + "/quorvel");
    ASSERT_TRUE(app.waitForWindow("OpenGL - Utilizando Luz"));

    const std::string keys = storm("\x1b", 2);
    app.type(keys, 1ms);
    // Turns undone, and every switch that the storm left off switched on again.
    std::string restore =
        inverse(keys, {{'q', 'w'}, {'w', 'q'}, {'a', 's'}, {'s', 'a'}, {'z', 'x'}, {'x', 'z'}});
    for (char toggle : {'l', '0', '1', '2'})
        if (std::count(keys.begin(), keys.end(), toggle) % 2) restore += toggle;
    app.type(restore);
    ASSERT_TRUE(app.running()) << app.output();

    // The square's middle is lit in colour while lighting is on, and white on white when off.
    const xt::Geometry window = app.geometry();
    auto middleWhite = [&] { return white(app.grab().at(window.width / 2, window.height / 2)); };
    EXPECT_TRUE(xt::waitUntil([&] { return !middleWhite(); }, 10s)) << "no lit square";
    app.type("l");
    EXPECT_TRUE(xt::waitUntil(middleWhite, 5s)) << "'l' did not switch lighting off";
    app.type("l");
    EXPECT_TRUE(xt::waitUntil([&] { return !middleWhite(); }, 5s))
        << "'l' did not switch lighting on again";

    closeAndExpectStatusZero(app);
}

TEST(KeyStorm, CourtKeepsRunningAndMoving)
{
    xt::XApp app(xt::runDir() + "/brixano", {}, ".", xt::Capture::frames);
    ASSERT_TRUE(app.waitForWindow("QUADRIVO"));

    app.type(storm("\x1b", 3), 1ms);
    ASSERT_TRUE(app.running()) << app.output();

    // The court has no key to answer but Escape; what it must keep doing is move the ball: ten
    // ticks on, however long a busy machine takes to run them, it shows a new picture.
    app.follow();
    xt::Frame first, later;
    ASSERT_TRUE(app.nextFrame(first));
    ASSERT_TRUE(
        app.frameWhere([&](const xt::Frame &f) { return f.ticks >= first.ticks + 10; }, later, 30s))
        << "the ball stopped after the storm";
    EXPECT_NE(later.image.rgb, first.image.rgb) << "ten ticks on, the court shows the same";
    app.stopFollowing();

    closeAndExpectStatusZero(app);
}

} // namespace

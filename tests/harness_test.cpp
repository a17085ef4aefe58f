// The harness's own promises, each provoked once: a test that ends its process early fails, a
// wait for a window says why the window is not there, a program dies with a killed test and
// is never signalled after it was reaped, typing delivers every character as typed, and the
// probes tell a colour within the tolerance from one a step beyond it, in every channel.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;

const std::string kWindow = FIXTURE_WINDOW; // see harness/fixtures/fixture_window.cpp
const std::string kTests = FIXTURE_TESTS;   // see harness/fixtures/fixture_tests.cpp

struct EndCase {
    const char *test; // in the fixture tests
    int status;
    const char *says;
};

void PrintTo(const EndCase &c, std::ostream *out)
{
    *out << c.test;
}

class TestProcessEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(TestProcessEnd, StatusSaysWhetherTheTestFinished)
{
    const EndCase c = GetParam();
    xt::XApp run(kTests, {std::string("--gtest_filter=") + c.test});
    const std::optional<int> status = run.waitExit(30s);
    ASSERT_TRUE(status.has_value()) << "still running after 30 s:\n" << run.output();
    EXPECT_EQ(*status, c.status) << run.output();
    EXPECT_NE(run.output().find(c.says), std::string::npos) << "expected \"" << c.says << "\" in:\n"
                                                            << run.output();
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, TestProcessEnd,
    ::testing::Values(
        EndCase{"Fixture.Passes", 0, "[  PASSED  ] 1 test"},
        EndCase{"Fixture.CallsExitWithStatusZero", EXIT_FAILURE,
                "Fixture.CallsExitWithStatusZero ended the test process before the test finished"},
        EndCase{"Fixture.ExpectsAnExitInADeathTest", 0, "[  PASSED  ] 1 test"}),
    [](const auto &instance) { return std::string(instance.param.test).substr(8); });

struct WaitCase {
    const char *name;
    std::string program;
    std::vector<std::string> args;
    std::string title;
    // A window the program shows first, so that a wait bound to fail need not be long to be
    // fair on a slow machine; empty when the wait starts at once.
    std::string shownFirst;
    xt::Millis timeout;
    const char *says; // nothing when the wait must succeed
};

void PrintTo(const WaitCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WindowWait, SucceedsOnlyOnceAFrameHasLanded)
{
    const WaitCase c = GetParam();
    xt::XApp app(c.program, c.args);
    if (!c.shownFirst.empty()) {
        ASSERT_TRUE(xt::waitUntil([&] { return xt::windowExists(c.shownFirst); }, 30s))
            << "no window \"" << c.shownFirst << "\" within 30 s:\n"
            << app.output();
    }
    const ::testing::AssertionResult result = app.waitForWindow(c.title, c.timeout);
    if (!c.says) {
        EXPECT_TRUE(result);
        return;
    }
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.says), std::string::npos)
        << "expected \"" << c.says << "\" in: " << result.message();
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, WindowWait,
    ::testing::Values(WaitCase{"Drawn", kWindow, {}, "harness: echo", "", 30s, nullptr},
                      WaitCase{"NeverDrawn",
                               kWindow,
                               {"--never-draw"},
                               "harness: never draws",
                               "harness: never draws",
                               2s,
                               "appeared but drew no frame within 2.0 s"},
                      WaitCase{"OtherTitle",
                               kWindow,
                               {},
                               "harness: no such window",
                               "harness: echo",
                               1s,
                               "did not appear within 1.0 s"},
                      WaitCase{"NoWindowAtAll",
                               "/bin/true",
                               {},
                               "harness: echo",
                               "",
                               30s,
                               "ended with status 0 before the window \"harness: echo\" appeared"}),
    [](const auto &instance) { return std::string(instance.param.name); });

// The number written after `label` in `text`, once it is there.
std::optional<int> numberAfter(const std::string &text, const std::string &label)
{
    const auto at = text.find(label);
    if (at == std::string::npos) return std::nullopt;
    int number = 0;
    if (!(std::istringstream(text.substr(at + label.size())) >> number)) return std::nullopt;
    return number;
}

// As ctest does on a timeout: the test process is killed, and nothing of it runs any more.
TEST(ChildProgram, DiesWithAKilledTest)
{
    // Orphans of our children become ours, so that the program can be seen to end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    xt::XApp test(kTests, {"--gtest_filter=Fixture.HoldsAProgramUntilKilled"});
    std::optional<int> started;
    xt::waitUntil(
        [&] { return (started = numberAfter(test.output(), "program ")) || !test.running(); }, 60s);
    ASSERT_TRUE(started) << "the test started no program:\n" << test.output();
    const pid_t program = *started;

    kill(test.pid(), SIGKILL);
    int status = 0;
    const bool ended =
        xt::waitUntil([&] { return waitpid(program, &status, WNOHANG) == program; }, 5s);
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "the program went on running after its test was killed";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// Its process id stays taken while the XApp lives, so the kill that ends a test cannot reach
// a process that was given the id after it.
TEST(ChildProgram, StaysUnreapedUntilItsXAppIsGone)
{
    pid_t pid = 0;
    {
        xt::XApp app("/bin/true");
        ASSERT_EQ(app.waitExit(20s), 0);
        pid = app.pid();
        EXPECT_EQ(kill(pid, 0), 0) << "the ended program's id was given up";
        EXPECT_FALSE(app.running());
        EXPECT_EQ(app.waitExit(0ms), 0) << "the status read a second time";
    }
    errno = 0;
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "not reaped when its XApp went";
}

TEST(Typing, DeliversEveryCharacterAsTyped)
{
    xt::XApp app(kWindow);
    ASSERT_TRUE(app.waitForWindow("harness: echo"));
    const std::string typed = xt::everyTypedCharacter();
    ASSERT_EQ(typed.size(), 128u);
    app.type(typed, 1ms);
    std::string expected;
    for (char c : typed)
        expected += std::to_string(int(static_cast<unsigned char>(c))) + "\n";
    EXPECT_TRUE(xt::waitUntil([&] { return app.output().size() >= expected.size(); }, 20s));
    EXPECT_EQ(app.output(), expected);

    // And all in one go, in order, with no gap between the keys.
    app.type(typed, 0ms);
    expected += expected;
    EXPECT_TRUE(xt::waitUntil([&] { return app.output().size() >= expected.size(); }, 20s));
    EXPECT_EQ(app.output(), expected);
}

// ---- Following frames -------------------------------------------------------------------------

// The number a frame of the counting fixture was cleared with.
int frameNumber(const xt::Frame &frame)
{
    const xt::Rgb colour = frame.image.at(0, 0);
    return colour.r + 256 * colour.g;
}

// Once a key starts it, the fixture swaps a new frame as fast as it can; the test takes each one
// slowly, yet sees all of them in order, each at the swap after the one before, and the window
// shows the last.
TEST(Frames, EveryFrameIsSeenThoughTheTestIsSlow)
{
    xt::XApp app(kWindow, {"--count", "300"}, ".", xt::Capture::frames);
    ASSERT_TRUE(app.waitForWindow("harness: counts frames"));
    app.follow();
    app.type(" ");
    xt::Frame frame;
    std::uint64_t swap = 0;
    for (int expected = 1; expected <= 300; ++expected) {
        if (expected % 10 == 0) std::this_thread::sleep_for(20ms); // slower than the fixture
        ASSERT_TRUE(app.nextFrame(frame));
        ASSERT_EQ(frameNumber(frame), expected);
        if (expected > 1) {
            EXPECT_EQ(frame.swap, swap + 1) << "frame " << expected;
        }
        swap = frame.swap;
        EXPECT_EQ(frame.image.width, 200);
        EXPECT_EQ(frame.image.height, 100);
    }
    // The window shows what the capture handed over last.
    xt::Image shown;
    EXPECT_TRUE(xt::waitUntil([&] { return (shown = app.grab()).rgb == frame.image.rgb; }, 5s))
        << "the window shows " << xt::saveForInspection(shown, "window")
        << ", the last frame handed over was " << xt::saveForInspection(frame.image, "last");
    EXPECT_FALSE(app.nextFrame(frame, 200ms)) << "a frame after the last";
}

struct FrameFailureCase {
    const char *name;
    std::vector<std::string> args;
    xt::Millis wait; // for each picture
    const char *says;
};

void PrintTo(const FrameFailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class FrameFailure : public ::testing::TestWithParam<FrameFailureCase> {};

// Following a program that never draws, or that ends, fails, saying which.
TEST_P(FrameFailure, IsLoud)
{
    const FrameFailureCase &c = GetParam();
    xt::XApp app(kWindow, c.args, ".", xt::Capture::frames);
    app.follow();
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    xt::Frame frame;
    for (int i = 0; i < 100 && result; ++i)
        result = app.nextFrame(frame, c.wait);
    ASSERT_FALSE(result) << "100 frames from a fixture that draws fewer";
    EXPECT_NE(std::string(result.message()).find(c.says), std::string::npos)
        << "expected \"" << c.says << "\" in: " << result.message();
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, FrameFailure,
    // A program under the sanitizers takes seconds to end: its leak check runs first.
    ::testing::Values(
        FrameFailureCase{"NeverSwaps", {"--never-draw"}, 2s, "it swapped 0 times meanwhile"},
        FrameFailureCase{"EndsEarly", {"--end-after", "5"}, 30s, "ended with status 4"}),
    [](const auto &instance) { return std::string(instance.param.name); });

// Without Capture::frames there is nothing to follow, and a test that asks fails.
TEST(Frames, WithoutCaptureFailLoudly)
{
    xt::XApp app(kWindow);
    ASSERT_TRUE(app.waitForWindow("harness: echo"));
    app.follow();
    xt::Frame frame;
    const ::testing::AssertionResult result = app.nextFrame(frame, 1s);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("not started with Capture::frames"),
              std::string::npos)
        << result.message();
}

// The capture reads the back buffer with GL state of its own and puts back the program's: a
// fixture that keeps odd pack, transfer and read-buffer state checks it before every frame.
TEST(Frames, TheProgramsGlStateIsLeftAlone)
{
    xt::XApp app(kWindow, {"--odd-state", "100"}, ".", xt::Capture::frames);
    ASSERT_TRUE(app.waitForWindow("harness: counts frames"));
    app.follow();
    app.type(" ");
    xt::Frame frame;
    ASSERT_TRUE(app.frameWhere([](const xt::Frame &f) { return frameNumber(f) == 100; }, frame))
        << app.output();
    // Captured with the plain transfer state: the red scale of 0.5 the program set is not in it.
    EXPECT_EQ(frame.image.at(0, 0).r, 100);
    EXPECT_TRUE(app.running()) << app.output();
    EXPECT_EQ(app.output(), "");
}

// ---- Probes ------------------------------------------------------------------------------------

// A 4 x 3 picture of one colour, with the pixel at (2, 1) changed by `step` in one channel.
xt::Image pictureWithOnePixelOff(xt::Rgb colour, int channel, int step)
{
    xt::Image image;
    image.width = 4;
    image.height = 3;
    for (int i = 0; i < image.width * image.height; ++i)
        image.rgb.insert(image.rgb.end(),
                         {std::uint8_t(colour.r), std::uint8_t(colour.g), std::uint8_t(colour.b)});
    image.rgb[3 * (1 * image.width + 2) + channel] += step;
    return image;
}

// In each channel, up and down: kTolerance off still matches, one more does not, for a pixel,
// a rectangle over it and a whole-picture count alike.
TEST(Probes, AcceptTheToleranceAndNotAStepBeyondInEveryChannel)
{
    const xt::Rgb colour{100, 150, 200};
    const xt::Image reference = pictureWithOnePixelOff(colour, 0, 0);
    for (int channel = 0; channel < 3; ++channel)
        for (int sign : {1, -1}) {
            SCOPED_TRACE(::testing::Message() << "channel " << channel << ", sign " << sign);
            for (int step : {xt::kTolerance, xt::kTolerance + 1}) {
                const bool within = step <= xt::kTolerance;
                const xt::Image image = pictureWithOnePixelOff(colour, channel, sign * step);
                EXPECT_EQ(xt::near(image.at(2, 1), colour), within) << "step " << step;
                EXPECT_EQ(bool(xt::pixelNear(image, 2, 1, colour)), within) << "step " << step;
                EXPECT_EQ(bool(xt::rectNear(image, 1, 0, 3, 3, colour)), within) << "step " << step;
                EXPECT_EQ(xt::countDifferingPixels(image, reference), within ? 0 : 1)
                    << "step " << step;
            }
        }
    // A failing probe saves the window named after the test, beside the log: such a file reads
    // back whole.
    const std::string saved = xt::saveForInspection(reference);
    EXPECT_EQ(xt::loadPng(saved).width, 4) << saved;
    std::remove(saved.c_str());
}

} // namespace

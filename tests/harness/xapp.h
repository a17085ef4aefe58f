// The X test harness: starts one of our programs, finds its window, types into it and
// reads its pixels, the way a person at the screen would meet it.
//
// Everything here talks to the X server named by $DISPLAY (scripts/test starts virtual ones,
// one per test running at the time). The server runs no window manager, so the harness gives
// the window input focus itself and sends WM_DELETE_WINDOW itself when it closes a window.
//
// The harness paints the server's root window in kBackdrop, a colour none of the programs
// draws a whole row of: a new window shows it until its program's first frame lands, because
// GLUT's windows have no background of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/types.h>

struct framecapture_shared;

namespace xt {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// What a window shows where its program has drawn nothing yet.
inline constexpr Rgb kBackdrop{90, 30, 120};

// A window's pixels, top row first, as X delivers them: (0, 0) is the top-left corner.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // tightly packed R, G, B

    Rgb at(int x, int y) const;
    // GL's view of the same pixel: y counted up from the bottom row.
    Rgb atGl(int x, int yFromBottom) const { return at(x, height - 1 - yFromBottom); }
    bool savePng(const std::string &path) const;
};

// One picture that a program started with Capture::frames swapped, as the frame capture handed
// it over (see XApp::nextFrame).
struct Frame {
    std::uint64_t swap = 0;  // the program's swap, counted from its start, that first showed it
    std::uint64_t ticks = 0; // GLUT timer callbacks the program had run before that swap
    std::uint64_t keys = 0;  // keyboard callbacks it had run before that swap
    double seconds = 0;      // the program's monotonic clock when that swap began
    Image image;             // top row first, as grab() gives it
};

// What a program started with Capture::frames has done so far, counted as it goes.
struct Counters {
    std::uint64_t swaps = 0, ticks = 0, timersPending = 0, keys = 0;
};

// Whether XApp preloads the frame capture (framecapture.c) into the program. Only a program
// that links GL and GLUT dynamically on Linux can have it: not one under Wine.
enum class Capture { none, frames };

struct Geometry {
    int x, y;          // top-left corner of the client area on the root window
    int width, height; // client area
};

// One running program and its window. The destructor kills the program (and anything it
// started) if it is still running, so a failing test never leaves a process behind; and the
// program is killed as well when the test process ends in any other way (a crash, a timeout),
// so it cannot go on drawing and slow down every test after it.
class XApp {
  public:
    // Starts `program` with `args` in the folder `workdir`. The program's stdout and stderr
    // are kept in memory-backed files readable through output(). A relative `program` is
    // looked up from the caller's folder first, then from `workdir`.
    XApp(const std::string &program, const std::vector<std::string> &args = {},
         const std::string &workdir = ".", Capture capture = Capture::none);
    ~XApp();
    XApp(const XApp &) = delete;
    XApp &operator=(const XApp &) = delete;

    // Waits until a mapped, viewable window with this exact title (WM_NAME) exists and its
    // first frame has landed in full: no row of it shows kBackdrop any more. Fails, saying
    // which, when no such window appears, when it appears but no frame comes, or when the
    // program ends first, all within `timeout`. Only windows created after this XApp started
    // count, so a window left by an earlier program is never taken for this one's. An empty
    // title accepts any of them.
    [[nodiscard]] ::testing::AssertionResult waitForWindow(const std::string &title,
                                                           Millis timeout = 20s);

    Geometry geometry() const;

    // Types each character as a person would on a US keyboard: key press and release through
    // XTest, with Shift for characters that need it. Escape ("\x1b"), Tab, Return ("\r"),
    // Backspace and Delete ("\x7f") have keys of their own; the other control characters are
    // typed with Ctrl ("\x01" is Ctrl+A, "\n" Ctrl+J, "\0" Ctrl+@). Gives the window input
    // focus first. With a gap of 0 every key goes out in one request, so the program reads
    // them all at once however busy the machine: nothing it does on a clock can fall between.
    void type(const std::string &chars, Millis gap = 5ms);

    // The window's current pixels, read through memory shared with the X server where it
    // offers that, else with XGetImage.
    Image grab() const;

    // ---- Following frames (only with Capture::frames) ----
    //
    // A grab sees whatever the window holds at that moment, and a picture that stands for 10 ms
    // may never be grabbed on a busy machine. With Capture::frames the program itself hands
    // over every picture it swaps, in order, read from its back buffer just before the swap;
    // a picture equal to the one before it is not handed over again. When the test takes
    // pictures more slowly than the program swaps them, the program waits in its swap (a
    // program slowed down, as by a busy machine), so no picture is ever missed.

    bool capturing() const { return shared_ != nullptr; }
    // The program's swaps, timer ticks, pending timers and handled keys, now. All zero without
    // Capture::frames, or before the program has loaded the capture.
    Counters counters() const;
    // From the program's next swap on, nextFrame hands over its pictures: the first in full,
    // then each that differs from the one before. Pictures of an earlier following are dropped.
    void follow();
    // The program no longer hands over pictures, nor waits for the test to take them.
    void stopFollowing();
    // The next picture of the following, in the order the program swapped them. Fails, saying
    // which, when the program was not started with Capture::frames or never loaded the
    // capture, when it ends first, when no new picture comes within `timeout` (saying how many
    // swaps it made meanwhile: none is a program that stopped drawing), or when the capture had
    // to drop a picture because the test took none for a long time.
    [[nodiscard]] ::testing::AssertionResult nextFrame(Frame &frame, Millis timeout = 10s);
    // Takes every picture until the program has settled: it has handled `keys` keys in all (see
    // counters()), no timer of its is pending, and it has swapped twice since, so that each
    // picture it drew before has been taken. Appends them to `frames` (none when the picture
    // has not changed since the last one taken); fails as nextFrame, when the program does not
    // settle within `timeout`, and when the following has handed over no picture at all. For a
    // program that redraws on its own (the scene and the lighting demonstration do), not for the
    // court, whose timer never ends.
    [[nodiscard]] ::testing::AssertionResult
    framesUntilSettled(std::vector<Frame> &frames, std::uint64_t keys = 0, Millis timeout = 20s);
    // Takes pictures until one satisfies `wanted`, which then is `frame`; fails as nextFrame.
    [[nodiscard]] ::testing::AssertionResult
    frameWhere(const std::function<bool(const Frame &)> &wanted, Frame &frame,
               Millis timeout = 10s);

    // Asks the window to close, as a window manager does (WM_DELETE_WINDOW).
    void closeWindow();

    // Resizes the window's client area; waits until the server reports the new size.
    void resize(int width, int height);

    // The exit status once the process has ended (128 + signal number for a signal), or
    // nothing when it is still running after `timeout`.
    std::optional<int> waitExit(Millis timeout = 5s);

    // An ended program stays a zombie until this XApp is destroyed, so that its process
    // group id cannot be handed to another process before the destructor's kill.
    bool running();
    pid_t pid() const { return pid_; }
    // What the program wrote to stdout and stderr so far.
    std::string output() const;

  private:
    bool takeFrame(Frame &frame, std::string &fault);
    ::testing::AssertionResult followingFault(std::uint64_t swapsBefore, Millis timeout,
                                              bool settling);

    std::string program_;
    pid_t pid_ = -1;
    int status_ = -1; // the exit status as waitExit gives it, once the program has ended
    unsigned long window_ = 0;
    int outputFd_ = -1;
    unsigned long startedAt_ = 0;                  // windows created after this mark are candidates
    struct framecapture_shared *shared_ = nullptr; // with Capture::frames: see framecapture.h
    std::size_t sharedBytes_ = 0;
    std::uint64_t following_ = 0; // the following that nextFrame hands over
    std::uint64_t followings_ = 0;
    std::uint64_t handedOver_ = 0; // pictures of the current following taken so far
    std::uint64_t lostBefore_ = 0;
};

// Every character a keyboard types, once each and in code order: the 128 ASCII codes, less
// `except` (a program's quit keys).
std::string everyTypedCharacter(const std::string &except = "");

// Polls `ready` every few milliseconds until it holds or `timeout` runs out.
bool waitUntil(const std::function<bool()> &ready, Millis timeout);

// Whether a window with this title exists at all right now.
bool windowExists(const std::string &title);

// Whether a program's output holds a sanitizer's report ("ERROR: AddressSanitizer: ...",
// "runtime error: ..."), as opposed to a mere warning such as a refused allocation. An XApp
// whose program reported fails the test when it is destroyed.
bool sanitizerReport(const std::string &output);

// The folder of the built programs and pictures (build/bin), known to the tests at build
// time; and a folder of the test's own for fixtures and saved pictures.
std::string runDir();

} // namespace xt

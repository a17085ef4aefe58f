// Pixel probes in the style of the GL conformance suites: compare a pixel or a rectangle
// with an expected colour, per channel within a small tolerance, and report expected and
// observed values with the position. A window whose pixels disagree is saved as a PNG
// beside the test log (the test's working folder), named after the test. Whole frames are
// compared with reference pictures the same way, with a small allowance for edges, and a
// window is read only once its picture holds still.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xapp.h"

namespace xt {

// About 3/255 per channel: rounding in the software rasteriser, never a visible change.
constexpr int kTolerance = 3;

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// Whether every channel of `observed` lies within `tolerance` of `expected`: the probes' test,
// for code that polls or counts and reports by itself.
bool near(Rgb observed, Rgb expected, int tolerance = kTolerance);

// Positions are X's: (0, 0) is the window's top-left pixel.
::testing::AssertionResult pixelNear(const Image &image, int x, int y, Rgb expected,
                                     int tolerance = kTolerance);
::testing::AssertionResult rectNear(const Image &image, int x, int y, int width, int height,
                                    Rgb expected, int tolerance = kTolerance);

// Saves `image` as <suite>.<test>[-suffix].png in the working folder and returns the path.
std::string saveForInspection(const Image &image, const std::string &suffix = "");

// ---- Whole pictures ---------------------------------------------------------------------------

// A rectangle in X's positions.
struct Rect {
    int x, y, width, height;
    bool contains(int px, int py) const
    {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// Reads an 8-bit PNG (grey, RGB, with or without alpha) as RGB; an empty image (width 0)
// when the file is missing or not such a PNG.
Image loadPng(const std::string &path);

// How many pixels outside `masks` differ by more than `tolerance` in some channel; every
// pixel counts as differing when the sizes differ.
int countDifferingPixels(const Image &a, const Image &b, const std::vector<Rect> &masks = {},
                         int tolerance = kTolerance);

// Whole-frame comparison with a reference picture: passes when the sizes agree and at most
// `allowed` pixels outside `masks` differ beyond the tolerance (rasterisation may move an edge
// by a pixel). On failure the observed window and a picture of where they differ (differing
// pixels red, the rest the reference greyed) are saved beside the test log.
::testing::AssertionResult matchesReference(const Image &observed, const Image &reference,
                                            int allowed, const std::vector<Rect> &masks = {},
                                            int tolerance = kTolerance);

// ---- Waiting for a picture -------------------------------------------------------------------

using Grab = std::function<Image()>;

// Grabs until two grabs in a row agree exactly, which a frame caught half-copied never does
// with its neighbours; an empty image after `timeout`.
Image steadyPicture(const Grab &grab, Millis timeout = 5s);

// Grabs until the picture has stayed exactly the same for `still`: a program that redraws the
// same frame over and over has settled. An empty image after `timeout`.
Image stillPicture(const Grab &grab, Millis still = 400ms, Millis timeout = 10s);

// Grabs until the picture differs from `before`; false after `timeout`.
bool waitForChange(const Grab &grab, const Image &before, Millis timeout = 3s);

// Types each group of keys into `app` once its window holds still, waits for the group's effect
// to show (for up to `change`) and the window to hold still again, and returns that last still
// picture. An empty image when the window never held still or a group changed nothing; `why`
// then says which. A program started with Capture::frames is not timed at all: each group is
// typed once the program has settled (every key handled, no timer pending, and two swaps
// since), and the picture is the one it settles on after the last group, which its
// window must show too; `still` and `change` do not apply.
Image stillAfterKeys(XApp &app, const std::vector<std::string> &groups, const Grab &grab,
                     std::string &why, Millis still = 400ms, Millis change = 3s);

} // namespace xt

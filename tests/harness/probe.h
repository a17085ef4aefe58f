// Pixel probes in the style of the GL conformance suites: compare a pixel or a rectangle
// with an expected colour, per channel within a small tolerance, and report expected and
// observed values with the position. A window whose pixels disagree is saved as a PNG
// beside the test log (the test's working folder), named after the test.
#pragma once

#include <gtest/gtest.h>

#include "xapp.h"

namespace xt {

// About 3/255 per channel: rounding in the software rasteriser, never a visible change.
constexpr int kTolerance = 3;

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// Positions are X's: (0, 0) is the window's top-left pixel.
::testing::AssertionResult pixelNear(const Image &image, int x, int y, Rgb expected,
                                     int tolerance = kTolerance);
::testing::AssertionResult rectNear(const Image &image, int x, int y, int width, int height,
                                    Rgb expected, int tolerance = kTolerance);

// Saves `image` as <suite>.<test>[-suffix].png in the working folder and returns the path.
std::string saveForInspection(const Image &image, const std::string &suffix = "");

} // namespace xt

// How the tests of the web edition's OpenGL layer measure a picture the layer drew against one
// that Mesa drew (tests/layer_features_test.cpp, tests/layer_docs_pictures_test.cpp): the
// pixels that differ in some channel by more than a small tolerance, and the largest
// difference.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "probe.h"
#include "xapp.h"

namespace layer {

// A pixel differs when one of its channels does by more than this: the lighting equation
// worked in another order, or a texel blended in another precision, lands on the next step
// now and then, never further.
constexpr int kTolerance = 1;

struct Difference {
    int pixels = 0, largest = 0;
};

inline Difference differenceOf(const xt::Image &a, const xt::Image &b,
                               const std::vector<xt::Rect> &masks = {})
{
    Difference d;
    d.pixels = xt::countDifferingPixels(a, b, masks, kTolerance);
    if (a.width != b.width || a.height != b.height) return d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (std::any_of(masks.begin(), masks.end(),
                            [&](const xt::Rect &m) { return m.contains(x, y); }))
                continue;
            const xt::Rgb p = a.at(x, y), q = b.at(x, y);
            d.largest = std::max(
                {d.largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return d;
}

inline std::string describe(const Difference &d, const xt::Image &image)
{
    std::ostringstream out;
    out << d.pixels << " of " << image.width * image.height << " pixels differ by more than "
        << kTolerance << "/255 (" << 100.0 * d.pixels / std::max(1, image.width * image.height)
        << "%), the largest difference " << d.largest << "/255";
    return out.str();
}

} // namespace layer

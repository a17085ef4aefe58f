// Pixel probes: see probe.h.
#include "probe.h"

#include <cstdlib>
#include <sstream>

#include <unistd.h>

namespace xt {

namespace {

bool near(Rgb observed, Rgb expected, int tolerance)
{
    return std::abs(observed.r - expected.r) <= tolerance &&
           std::abs(observed.g - expected.g) <= tolerance &&
           std::abs(observed.b - expected.b) <= tolerance;
}

std::string text(Rgb colour)
{
    std::ostringstream out;
    out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
    return out.str();
}

bool inside(const Image &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

} // namespace

::testing::AssertionResult pixelNear(const Image &image, int x, int y, Rgb expected, int tolerance)
{
    if (!inside(image, x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the "
                                             << image.width << " x " << image.height << " image";
    const Rgb observed = image.at(x, y);
    if (near(observed, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << "): expected " << text(expected) << " +/- "
           << tolerance << ", observed " << text(observed) << "; window saved as "
           << saveForInspection(image);
}

::testing::AssertionResult rectNear(const Image &image, int x, int y, int width, int height,
                                    Rgb expected, int tolerance)
{
    if (!inside(image, x, y) || !inside(image, x + width - 1, y + height - 1))
        return ::testing::AssertionFailure()
               << "rectangle " << width << " x " << height << " at (" << x << ", " << y
               << ") does not fit the " << image.width << " x " << image.height << " image";
    int disagreeing = 0, firstX = 0, firstY = 0;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (!near(image.at(column, row), expected, tolerance) && disagreeing++ == 0) {
                firstX = column;
                firstY = row;
            }
    if (!disagreeing) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rectangle " << width << " x " << height << " at (" << x << ", " << y
           << "): expected " << text(expected) << " +/- " << tolerance << ", but " << disagreeing
           << " of " << width * height << " pixels disagree, the first at (" << firstX << ", "
           << firstY << ") observed " << text(image.at(firstX, firstY)) << "; window saved as "
           << saveForInspection(image);
}

std::string saveForInspection(const Image &image, const std::string &suffix)
{
    std::string name = "xt";
    if (const auto *test = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    if (!suffix.empty()) name += "-" + suffix;
    // Parameterised tests have slashes in their names; a file name must not.
    for (char &c : name)
        if (c == '/') c = '_';
    char folder[4096];
    const std::string path =
        (getcwd(folder, sizeof folder) ? std::string(folder) + "/" : "") + name + ".png";
    if (!image.savePng(path)) return path + " (could not be written)";
    return path;
}

} // namespace xt

// Pixel probes: see probe.h.
#include "probe.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include <unistd.h>

// Only PNG, and with internal linkage, so that a test may compile a copy of stb_image of its
// own beside it (the shot's window test reads the wheel's BMP file with one).
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace xt {

// Each channel is judged on its own and the bound is inclusive: with a tolerance of 8, an observed
// 200 matches an expected 208 but not 209, however well the other two channels agree.
bool near(Rgb observed, Rgb expected, int tolerance)
{
    return std::abs(observed.r - expected.r) <= tolerance &&
           std::abs(observed.g - expected.g) <= tolerance &&
           std::abs(observed.b - expected.b) <= tolerance;
}

namespace {

std::string text(Rgb colour)
{
    std::ostringstream out;
    out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
    return out.str();
}

// The upper bounds are exclusive: in an image 400 wide, x = 399 is the last column inside. The
// probes ask this before they read a pixel.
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
    // Two opposite corners are enough, since the rectangle is aligned with the image. The -1 gives
    // the last pixel covered: x = 10 with width 5 ends at column 14.
    if (!inside(image, x, y) || !inside(image, x + width - 1, y + height - 1))
        return ::testing::AssertionFailure()
               << "rectangle " << width << " x " << height << " at (" << x << ", " << y
               << ") does not fit the " << image.width << " x " << image.height << " image";
    int disagreeing = 0, firstX = 0, firstY = 0;
    // The increment sits behind the &&, so it runs for every disagreeing pixel, while the body
    // runs for the first one only. Rows are the outer loop, so "first" means the lowest row index,
    // then the lowest column.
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

// Names the file after the running test, or "xt" outside one. Two pictures saved by one test with
// the same suffix get the same path, hence the suffix where both must survive. A failed write is
// told in the returned text, so callers can stream the result straight into their message.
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
    // If getcwd fails, the path is just the file name, relative to the working directory.
    const std::string path =
        (getcwd(folder, sizeof folder) ? std::string(folder) + "/" : "") + name + ".png";
    if (!image.savePng(path)) return path + " (could not be written)";
    return path;
}

// A file that can't be decoded gives an Image with no pixels, which matchesReference reports as a
// missing reference.
Image loadPng(const std::string &path)
{
    Image image;
    int width = 0, height = 0, channels = 0;
    // The final 3 makes stb_image deliver RGB whatever the file holds, so the buffer is width *
    // height * 3 bytes; channels receives the file's own count and plays no part in the size.
    stbi_uc *pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels) return image;
    image.width = width;
    image.height = height;
    image.rgb.assign(pixels, pixels + std::size_t(width) * height * 3);
    stbi_image_free(pixels);
    return image;
}

namespace {

bool masked(const std::vector<Rect> &masks, int x, int y)
{
    return std::any_of(masks.begin(), masks.end(),
                       [&](const Rect &mask) { return mask.contains(x, y); });
}

} // namespace

int countDifferingPixels(const Image &a, const Image &b, const std::vector<Rect> &masks,
                         int tolerance)
{
    // Pictures of different sizes can't be compared pixel by pixel, so the larger area is the
    // count and the masks are ignored: 400 x 400 against 300 x 300 gives 160000.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
        return std::max(a.width * a.height, b.width * b.height);
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!near(a.at(x, y), b.at(x, y), tolerance) && !masked(masks, x, y)) ++count;
    return count;
}

::testing::AssertionResult matchesReference(const Image &observed, const Image &reference,
                                            int allowed, const std::vector<Rect> &masks,
                                            int tolerance)
{
    if (reference.width == 0) return ::testing::AssertionFailure() << "no reference picture";
    if (observed.width != reference.width || observed.height != reference.height)
        return ::testing::AssertionFailure()
               << "the window is " << observed.width << " x " << observed.height
               << ", the reference " << reference.width << " x " << reference.height
               << "; window saved as " << saveForInspection(observed);
    const int differing = countDifferingPixels(observed, reference, masks, tolerance);
    if (differing <= allowed) return ::testing::AssertionSuccess();

    // Where they differ, in red over the reference in grey; masked parts in dark blue.
    Image difference = reference;
    // With allowed at 0 or more, getting this far means at least one unmasked pixel differs, so
    // the loop below sets both before the message reads that pixel.
    int firstX = -1, firstY = -1;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            std::uint8_t *p = &difference.rgb[3 * (std::size_t(y) * reference.width + x)];
            const Rgb r = reference.at(x, y);
            // Half the average brightness, lifted by 128: black becomes 128 and white 255, pale
            // enough for the red and the dark blue to stand out.
            const int grey = (r.r + r.g + r.b) / 6 + 128;
            // The mask is tested first, so a masked pixel that differs is blue and never becomes
            // the first difference, in step with countDifferingPixels.
            if (masked(masks, x, y)) {
                p[0] = p[1] = 0, p[2] = 96;
            } else if (!near(observed.at(x, y), r, tolerance)) {
                p[0] = 255, p[1] = p[2] = 0;
                if (firstX < 0) firstX = x, firstY = y;
            } else {
                p[0] = p[1] = p[2] = std::uint8_t(grey);
            }
        }
    return ::testing::AssertionFailure()
           << differing << " of " << reference.width * reference.height
           << " pixels differ from the reference by more than " << tolerance << " (at most "
           << allowed << " may), the first at (" << firstX << ", " << firstY << "): expected "
           << text(reference.at(firstX, firstY)) << ", observed "
           << text(observed.at(firstX, firstY)) << "; window saved as "
           << saveForInspection(observed) << ", the difference as "
           << saveForInspection(difference, "difference");
}

// Settles for two equal, non-empty grabs in a row, however short the time between them;
// stillPicture asks for a whole period. A timeout gives an empty Image.
Image steadyPicture(const Grab &grab, Millis timeout)
{
    Image previous = grab(), now;
    const bool steady = waitUntil(
        [&] {
            now = grab();
            // Returning before the move below leaves now intact for the caller.
            if (now.width > 0 && now.rgb == previous.rgb) return true;
            previous = std::move(now);
            return false;
        },
        timeout);
    return steady ? now : Image{};
}

Image stillPicture(const Grab &grab, Millis still, Millis timeout)
{
    using Clock = std::chrono::steady_clock;
    Image held = grab();
    auto since = Clock::now();
    const bool settled = waitUntil(
        [&] {
            Image now = grab();
            // Any change, or an empty grab, restarts the period: with still at 300 ms, a change
            // after 250 ms means another full 300 ms. The timeout must therefore be longer than
            // still.
            if (now.width == 0 || now.rgb != held.rgb) {
                held = std::move(now);
                since = Clock::now();
                return false;
            }
            return Clock::now() - since >= still;
        },
        timeout);
    return settled ? held : Image{};
}

bool waitForChange(const Grab &grab, const Image &before, Millis timeout)
{
    return waitUntil(
        [&] {
            const Image now = grab();
            // A failed, empty grab also differs from before, but must not pass for a change.
            return now.width > 0 && now.rgb != before.rgb;
        },
        timeout);
}

namespace {

// stillAfterKeys for a program that hands over its pictures: it has settled when it has
// handled every key typed, no timer of its is pending and it swapped twice more, which holds on
// a busy machine as on an idle one, however long a frame takes.
Image settledAfterKeys(XApp &app, const std::vector<std::string> &groups, const Grab &grab,
                       std::string &why)
{
    // A new following makes the capture forget its previous picture, so the next swap is delivered
    // even if nothing moved, and there is a first picture to compare with.
    app.follow();
    std::vector<Frame> frames;
    ::testing::AssertionResult settled = app.framesUntilSettled(frames, app.counters().keys);
    if (!settled) {
        why = std::string("the program never settled: ") + settled.message();
        return Image{};
    }
    for (const std::string &group : groups) {
        // A copy, because frames grows while the program settles.
        const Image before = frames.back().image;
        // Read before typing, as the program may handle a key at once. Each character counts as
        // one key: 3 handled so far and a group of two make 5.
        const std::uint64_t keys = app.counters().keys + group.size();
        app.type(group);
        settled = app.framesUntilSettled(frames, keys, 30s);
        if (!settled) {
            why = "the program never settled after \"" + group + "\": " + settled.message();
            return Image{};
        }
        // Only the end state counts: a group whose animation returns to the starting picture is
        // reported as changing nothing.
        if (frames.back().image.rgb == before.rgb) {
            why = "typing \"" + group + "\" changed nothing in the window";
            return Image{};
        }
        // The last picture stays as the next group's starting point; the rest are dropped.
        frames.erase(frames.begin(), frames.end() - 1);
    }
    // Nothing below takes pictures from the ring, and a full ring would hold a following program
    // in its swap.
    app.stopFollowing();
    // What the program swapped last is what its window shows.
    const Image shown = steadyPicture(grab);
    // A steadyPicture that timed out is empty, so it fails here as well.
    if (shown.rgb != frames.back().image.rgb) {
        why = "the window shows " + saveForInspection(shown, "window") +
              ", but the program's last picture is " +
              saveForInspection(frames.back().image, "swapped");
        return Image{};
    }
    return shown;
}

} // namespace

Image stillAfterKeys(XApp &app, const std::vector<std::string> &groups, const Grab &grab,
                     std::string &why, Millis still, Millis change)
{
    // With the capture, still and change go unused, since settling is judged by counters rather
    // than by the clock.
    if (app.capturing()) return settledAfterKeys(app, groups, grab, why);
    Image picture = stillPicture(grab, still);
    if (picture.width == 0) {
        why = "the window never held still";
        return picture;
    }
    for (const std::string &group : groups) {
        app.type(group);
        // The change must be seen first: a program that has not yet reacted also holds still, and
        // stillPicture would return the old picture.
        if (!waitForChange(grab, picture, change)) {
            why = "typing \"" + group + "\" changed nothing in the window";
            return Image{};
        }
        picture = stillPicture(grab, still);
        if (picture.width == 0) {
            why = "the window never held still after \"" + group + "\"";
            return picture;
        }
    }
    return picture;
}

} // namespace xt

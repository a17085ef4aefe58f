// zantrel as a person meets it: the window, what the start camera shows, the target coming
// into view and switching its picture when shot, the polygon-mode and light keys, quitting,
// pictures missing at start-up, a target picture of the user's own, and a stretched window.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "probe.h"
#include "xapp.h"

namespace {

using namespace std::chrono_literals;
using xt::Image;
using xt::Rgb;

const char *const kTitle = "Movimento da Camera na Cena";
const char *const kPictures[] = {"glass.bmp", "wood.bmp", "timao.bmp", "Target.tga"};

// A new folder holding copies of the run folder's pictures but `leftOut`, for a test that
// leaves that one missing or puts a picture of its own in its place.
void copyPicturesBut(const std::string &leftOut, std::string &folder)
{
    char pattern[] = "/tmp/zantrel-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    for (const char *name : kPictures) {
        if (name == leftOut) continue;
        std::ifstream from(xt::runDir() + "/" + name, std::ios::binary);
        std::ofstream(folder + "/" + name, std::ios::binary) << from.rdbuf();
    }
}

void removeFolder(const std::string &folder)
{
    EXPECT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
}

std::unique_ptr<xt::XApp> start(const std::string &folder = xt::runDir(),
                                const std::vector<std::string> &args = {})
{
    auto app =
        std::make_unique<xt::XApp>(xt::runDir() + "/zantrel", args, folder, xt::Capture::frames);
    EXPECT_TRUE(app->waitForWindow(kTitle)) << app->output();
    return app;
}

// The target's red, as the scene lights it; nothing else in the scene is this red.
bool targetRed(Rgb p)
{
    return p.r >= 90 && 3 * p.g < p.r && 3 * p.b < p.r;
}

int redPixels(const Image &image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            count += targetRed(image.at(x, y));
    return count;
}

struct Point {
    int x, y; // X's pixel position: (0, 0) at the top left
};

// Where the camera (eye, look-at point, up +y, 60 degrees high, aspect ratio 1) puts the world
// point (px, py, pz) in a window of the given size.
Point project(const double eye[3], const double centre[3], double px, double py, double pz,
              int width = 400, int height = 400)
{
    double f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double &c : f)
        c /= fl;
    double s[3] = {-f[2], 0, f[0]}; // f x (0, 1, 0)
    double sl = std::sqrt(s[0] * s[0] + s[2] * s[2]);
    s[0] /= sl, s[2] /= sl;
    double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    double v[3] = {px - eye[0], py - eye[1], pz - eye[2]};
    double depth = f[0] * v[0] + f[1] * v[1] + f[2] * v[2];
    double across = (s[0] * v[0] + s[1] * v[1] + s[2] * v[2]) / depth / std::tan(M_PI / 6);
    double up = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / depth / std::tan(M_PI / 6);
    return {int(std::lround((across + 1) / 2 * width)),
            int(std::lround(height - (up + 1) / 2 * height))};
}

// After "88" the eye is at (0, 2, -6), looking at (0, 1, -11). The target stands 6 x 3 at
// z = -20; a point of its picture (s, t) lies at (-3 + 6 s, 3 t, -20).
const double kEye88[3] = {0, 2, -6}, kCentre88[3] = {0, 1, -11};

Point onTarget(double s, double t, int width = 400)
{
    return project(kEye88, kCentre88, -3 + 6 * s, 3 * t, -20, width);
}

// Middles of the bullseye's rings along its horizontal axis, in picture units (the outer
// ring ends at 126 / 256 of the picture from the centre, in five rings).
const double kRing = 126.0 / 256 / 5;
const double kBullseye = 0.5, kWhiteRing1 = 0.5 + 1.5 * kRing, kRedRing2 = 0.5 + 2.5 * kRing,
             kWhiteRing3 = 0.5 - 3.5 * kRing, kRedRing4 = 0.5 + 4.5 * kRing;

// ---- The window --------------------------------------------------------------------------

TEST(SceneWindow, Is400By400AtTenTenWhateverTheCommandLineSays)
{
    for (const auto &args :
         {std::vector<std::string>{}, std::vector<std::string>{"-geometry", "200x200+50+50"}}) {
        auto app = start(xt::runDir(), args);
        const xt::Geometry g = app->geometry();
        EXPECT_EQ(g.x, 10) << args.size();
        EXPECT_EQ(g.y, 10) << args.size();
        EXPECT_EQ(g.width, 400) << args.size();
        EXPECT_EQ(g.height, 400) << args.size();
    }
}

// The eye stands on the glass cylinder's wall, so the first frame looks through the inside of
// the cylinder: glass above the wooden floor, and the far wall hides the target.
TEST(SceneWindow, FirstFrameIsTheCylindersInsideAboveTheFloor)
{
    auto app = start();
    const Image image = app->grab();
    EXPECT_EQ(redPixels(image), 0)
        << "target colours seen; window saved as " << xt::saveForInspection(image);
    int notGlass = 0, notWood = 0;
    for (int x = 0; x < 400; ++x) {
        for (int y = 0; y < 150; ++y) {
            const Rgb p = image.at(x, y);
            notGlass += !(p.b > p.r && p.r > 100); // pale and cool
        }
        for (int y = 330; y < 400; ++y) {
            const Rgb p = image.at(x, y);
            notWood += !(p.r > p.g && p.g > p.b + 15); // warm brown
        }
    }
    EXPECT_EQ(notGlass, 0) << "above: not all glass; window saved as "
                           << xt::saveForInspection(image, "glass");
    EXPECT_EQ(notWood, 0) << "below: not all wood; window saved as "
                          << xt::saveForInspection(image, "wood");
}

// Two steps forward leave the cylinder behind; the target's corners are transparent and show
// the white beyond it.
TEST(SceneWindow, TwoStepsForwardShowTheTargetWithSeeThroughCorners)
{
    auto app = start();
    app->type("88");
    Image image;
    ASSERT_TRUE(xt::waitUntil(
        [&] {
            image = app->grab();
            return redPixels(image) > 1000;
        },
        3s))
        << "no target in view; window saved as " << xt::saveForInspection(image);
    for (double s : {kBullseye, kRedRing2, kRedRing4}) {
        const Point p = onTarget(s, 0.5);
        EXPECT_TRUE(targetRed(image.at(p.x, p.y))) << "red ring at (" << p.x << ", " << p.y << ")";
    }
    for (double s : {kWhiteRing1, kWhiteRing3}) {
        const Point p = onTarget(s, 0.5);
        const Rgb c = image.at(p.x, p.y);
        EXPECT_TRUE(c.r > 100 && std::abs(c.r - c.g) < 12 && std::abs(c.r - c.b) < 12)
            << "white ring at (" << p.x << ", " << p.y << ") is (" << c.r << ", " << c.g << ", "
            << c.b << ")";
    }
    for (double s : {0.04, 0.96}) {
        const Point corner = onTarget(s, 0.94);
        EXPECT_TRUE(xt::pixelNear(image, corner.x, corner.y, xt::kWhite)) << "upper corner";
    }
}

// Followed in every picture the scene swaps: from two steps forward the shot's third step lies
// in the box around the target. The hit is found while that step is drawn, in the picture after
// the shot's third tick, and the target shows its other picture from the very next swap on,
// however late a busy machine runs the ticks. A second shot, once the first has ended, brings
// the bullseye back the same way.
TEST(SceneWindow, AShotSwitchesTheTargetAndASecondSwitchesItBack)
{
    auto app = start();
    const Point centre = onTarget(kBullseye, 0.5);
    app->follow();
    app->type("88");
    xt::Frame frame;
    ASSERT_TRUE(
        app->frameWhere([](const xt::Frame &f) { return redPixels(f.image) > 1000; }, frame))
        << "no target in view";

    for (const char *shot : {"first", "second"}) {
        SCOPED_TRACE(std::string("the ") + shot + " shot");
        const bool bullseyeBefore = targetRed(frame.image.at(centre.x, centre.y));
        const xt::Counters before = app->counters();
        ASSERT_EQ(before.timersPending, 0u) << "a shot still flies";
        app->type("d");
        const auto switched = [&](const xt::Frame &f) {
            return bullseyeBefore
                       ? redPixels(f.image) == 0
                       : targetRed(f.image.at(centre.x, centre.y)) && redPixels(f.image) > 1000;
        };
        xt::Frame last = frame; // the picture before the one taken
        ASSERT_TRUE(app->frameWhere(
            [&](const xt::Frame &f) {
                if (switched(f)) return true;
                last = f;
                return false;
            },
            frame, 30s))
            << "the target kept its picture; the last picture saved as "
            << xt::saveForInspection(frame.image, shot);
        EXPECT_EQ(last.ticks - before.ticks, 3u)
            << "the target switched after a picture of another step than the third; it is saved as "
            << xt::saveForInspection(last.image, std::string(shot) + "-before");
        EXPECT_EQ(frame.swap, last.swap + 1) << "the switch did not show at the next swap";
        // The ship's wheel after the first: its hub sits where the bullseye was.
        EXPECT_NE(targetRed(frame.image.at(centre.x, centre.y)), bullseyeBefore);
        // The shot's chain runs out before the next one is fired.
        std::vector<xt::Frame> rest;
        ASSERT_TRUE(app->framesUntilSettled(rest, before.keys + 1));
        if (!rest.empty()) frame = rest.back();
        EXPECT_TRUE(switched(frame)) << "the target switched again as the shot flew on";
    }
    // What the scene swapped last is what its window shows.
    app->stopFollowing();
    const Image shown = xt::stillPicture([&] { return app->grab(); });
    EXPECT_EQ(shown.rgb, frame.image.rgb) << "window saved as " << xt::saveForInspection(shown);
}

// ---- Drawing keys -------------------------------------------------------------------------

int whitePixelsBelowMiddle(const Image &image)
{
    int count = 0;
    for (int y = image.height / 2; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = image.at(x, y);
            count += p.r == 255 && p.g == 255 && p.b == 255;
        }
    return count;
}

TEST(SceneWindow, LinesShowTheGridAndFillRestoresThePicture)
{
    auto app = start();
    const Image filled = app->grab();
    EXPECT_EQ(whitePixelsBelowMiddle(filled), 0);
    app->type("i");
    Image lines;
    // Mostly the white behind, crossed by the floor's and the cylinder's lines.
    EXPECT_TRUE(xt::waitUntil(
        [&] {
            lines = app->grab();
            return whitePixelsBelowMiddle(lines) > 400 * 200 / 2;
        },
        3s))
        << "window saved as " << xt::saveForInspection(lines, "lines");
    EXPECT_LT(whitePixelsBelowMiddle(lines), 400 * 200 * 99 / 100) << "no lines drawn";
    app->type("u");
    Image again;
    EXPECT_TRUE(xt::waitUntil(
        [&] {
            again = app->grab();
            return xt::countDifferingPixels(again, filled) == 0;
        },
        3s))
        << xt::countDifferingPixels(again, filled) << " pixels differ; window saved as "
        << xt::saveForInspection(again, "filled");
}

double brightness(const Image &image, int top, int bottom)
{
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = image.at(x, y);
            sum += p.r + p.g + p.b;
        }
    return sum / (3.0 * image.width * (bottom - top));
}

// The floor near the eye lies in the spot's cone. Without the spot only the ambient light of
// 0.6 is left, where spot and ambient together saturate.
TEST(SceneWindow, SpotOffDimsToTheAmbientAndOnRestoresExactly)
{
    auto app = start();
    const Image lit = app->grab();
    app->type("l");
    Image dim;
    EXPECT_TRUE(xt::waitUntil(
        [&] {
            dim = app->grab();
            return brightness(dim, 360, 400) < 0.7 * brightness(lit, 360, 400);
        },
        3s))
        << "the floor did not dim; window saved as " << xt::saveForInspection(dim, "dim");
    app->type("k");
    Image again;
    EXPECT_TRUE(xt::waitUntil(
        [&] {
            again = app->grab();
            return xt::countDifferingPixels(again, lit) == 0;
        },
        3s))
        << xt::countDifferingPixels(again, lit) << " pixels differ; window saved as "
        << xt::saveForInspection(again, "lit");
}

// ---- Ending --------------------------------------------------------------------------------

class QuitKey : public ::testing::TestWithParam<std::string> {};

TEST_P(QuitKey, EndsWithStatusZero)
{
    auto app = start();
    app->type(GetParam());
    EXPECT_EQ(app->waitExit(5s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitKey, ::testing::Values("q", "\x1b"),
                         [](const auto &test) { return test.param == "q" ? "q" : "Escape"; });

TEST(SceneWindow, ClosingTheWindowEndsWithStatusZero)
{
    auto app = start();
    app->closeWindow();
    EXPECT_EQ(app->waitExit(5s), std::optional<int>(0));
}

struct BadPicture {
    const char *file;
    bool missing; // otherwise present but not a picture the program reads
};

void PrintTo(const BadPicture &c, std::ostream *out)
{
    *out << c.file << (c.missing ? " missing" : " refused");
}

class PictureTrouble : public ::testing::TestWithParam<BadPicture> {};

TEST_P(PictureTrouble, EndsWithStatusOneAndLeavesNoWindow)
{
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(copyPicturesBut(GetParam().file, folder));
    if (!GetParam().missing) std::ofstream(folder + "/" + GetParam().file) << "not a picture\n";

    xt::XApp app(xt::runDir() + "/zantrel", {}, folder);
    EXPECT_EQ(app.waitExit(10s), std::optional<int>(1)) << app.output();
    EXPECT_TRUE(xt::waitUntil([] { return !xt::windowExists(kTitle); }, 3s));
    // The program says nothing; only the BMP reader may name the file it refused.
    const std::string said = app.output();
    if (GetParam().missing || std::string(GetParam().file) == "Target.tga")
        EXPECT_EQ(said, "");
    else
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    removeFolder(folder);
}

INSTANTIATE_TEST_SUITE_P(
    EachPicture, PictureTrouble,
    ::testing::Values(BadPicture{"glass.bmp", true}, BadPicture{"wood.bmp", true},
                      BadPicture{"timao.bmp", true}, BadPicture{"Target.tga", true},
                      BadPicture{"glass.bmp", false}, BadPicture{"wood.bmp", false},
                      BadPicture{"timao.bmp", false}, BadPicture{"Target.tga", false}),
    [](const auto &test) {
        std::string name = test.param.file;
        name = name.substr(0, name.find('.'));
        return name + (test.param.missing ? "Missing" : "Refused");
    });

// ---- A target picture of the user's own ----------------------------------------------------

// A 32-bit "Target.tga" of 64 x 32, stored bottom row first: the lower half red on the left and
// blue on the right, the upper half green but wholly transparent. Unlike the bullseye it is
// neither mirror- nor upside-down-symmetric, and its see-through half is large.
std::string ownTarget()
{
    std::string tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 32, 0, 32, 8};
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 64; ++column) {
            if (row >= 16)
                tga += std::string{0, char(255), 0, 0}; // B, G, R, A
            else if (column < 32)
                tga += std::string{0, 0, char(255), char(255)};
            else
                tga += std::string{char(255), 0, 0, char(255)};
        }
    return tga;
}

// Seen from the front, the picture stands upright and unmirrored, its clear half showing the
// white behind the target. Seen from behind, with the cylinder farther along the same line,
// the clear half still shows only the white: the target is drawn before the cylinder, so the
// cylinder stays hidden behind it. Far outside the spot's cone, the ambient 0.6 alone lights
// the target: red (153, 0, 0) and blue (0, 0, 153).
TEST(SceneWindow, AnOwnTargetPictureStandsUprightAndItsClearPartHidesTheCylinder)
{
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(copyPicturesBut("Target.tga", folder));
    std::ofstream(folder + "/Target.tga", std::ios::binary) << ownTarget();
    auto app = start(folder);
    const xt::Grab grab = [&] { return app->grab(); };
    std::string why;
    const xt::Rgb red{153, 0, 0}, blue{0, 0, 153};

    const Image front = xt::stillAfterKeys(*app, {"88"}, grab, why);
    ASSERT_GT(front.width, 0) << why;
    struct Probe {
        double s, t;
        xt::Rgb colour;
        const char *what;
    };
    for (const Probe &p :
         {Probe{0.25, 0.25, red, "lower left"}, Probe{0.75, 0.25, blue, "lower right"},
          Probe{0.25, 0.75, xt::kWhite, "upper left, clear"},
          Probe{0.75, 0.75, xt::kWhite, "upper right, clear"}}) {
        const Point at = onTarget(p.s, p.t);
        EXPECT_TRUE(xt::rectNear(front, at.x - 3, at.y - 3, 7, 7, p.colour))
            << "from the front, " << p.what;
    }

    // Four more steps put the eye 6 units behind the target; 36 turns left face it again.
    const Image behind = xt::stillAfterKeys(*app, {"8888", std::string(36, '4')}, grab, why);
    ASSERT_GT(behind.width, 0) << why;
    const double eye[3] = {0, 2, -26};
    const double turned = 36 * 5 * 3.14 / 180;
    const double centre[3] = {-5 * std::sin(turned), 1, -26 - 5 * std::cos(turned)};
    // The cylinder's near wall at height 2.5, seen through the target's clear half.
    const Point wall = project(eye, centre, 0, 2.5, -4);
    const Point lower = project(eye, centre, -1.5, 0.75, -20); // s = 0.25, t = 0.25
    EXPECT_TRUE(xt::rectNear(behind, wall.x - 3, wall.y - 3, 7, 7, xt::kWhite))
        << "the cylinder shows through the clear half";
    EXPECT_TRUE(xt::rectNear(behind, lower.x - 3, lower.y - 3, 7, 7, red))
        << "from behind, lower left";
    app.reset();
    removeFolder(folder);
}

// ---- A wider window ------------------------------------------------------------------------

// The aspect ratio stays 1.0: at 800 x 400 the same picture is stretched to twice its width,
// so pixel (2x, y) shows what (x, y) showed. Probed inside flat colours only: the rings and
// the white above the target.
TEST(SceneWindow, AWiderWindowStretchesThePicture)
{
    auto app = start();
    app->type("88");
    Image narrow;
    ASSERT_TRUE(xt::waitUntil(
        [&] {
            narrow = app->grab();
            return redPixels(narrow) > 1000;
        },
        3s));
    const int narrowRed = redPixels(narrow);
    app->resize(800, 400);
    Image wide;
    ASSERT_TRUE(xt::waitUntil(
        [&] {
            wide = app->grab();
            // Drawn anew at the new size: the target is twice as wide, so twice as red.
            return wide.width == 800 && redPixels(wide) > 19 * narrowRed / 10;
        },
        3s));
    std::vector<Point> points;
    for (double s : {kBullseye, kWhiteRing1, kRedRing2, kWhiteRing3, kRedRing4})
        points.push_back(onTarget(s, 0.5));
    points.push_back(onTarget(0.5, 1.6)); // the white above
    points.push_back({30, 40});
    for (const Point &p : points) {
        const Rgb expected = narrow.at(p.x, p.y);
        EXPECT_TRUE(xt::pixelNear(wide, 2 * p.x, p.y, expected))
            << "narrow (" << p.x << ", " << p.y << ")";
    }
}

} // namespace

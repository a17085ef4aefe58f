// zantrel's shot as a person sees it, in the real window: the orange ball where its flight puts
// it at each step, at the size a sphere of radius 0.4 has there, in the order of the steps and
// in the ball's own colour; and the target after a hit, showing the ship's wheel of
// "timao.bmp" texel for texel, lit as the target is lit.
//
// What the window should show is worked out here from the scene's own numbers: the camera
// (60 degrees high, aspect ratio 1, near plane 1), the keys' arithmetic, the shot's steps, the
// ambient light of 0.6 that alone lights whatever lies outside the spot's cone.
#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "probe.h"
#include "xapp.h"

// The wheel's picture, read here on its own: a BMP from the run folder.
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

using namespace std::chrono_literals;
using xt::Image;
using xt::Rgb;

const char *const kTitle = "Movimento da Camera na Cena";
constexpr int kSize = 400; // the window

struct Vec {
    double x, y, z;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator*(double k) const { return {x * k, y * k, z * k}; }
    double dot(Vec o) const { return x * o.x + y * o.y + z * o.z; }
    Vec cross(Vec o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    Vec unit() const { return *this * (1 / std::sqrt(dot(*this))); }
};

// The scene's camera, kept in single precision as the program keeps it.
struct Camera {
    float cX = 0, cY = 2, cZ = 4, dX = 0, dY = 1, dZ = -1;

    // "6": a turn of 5 degrees to the right, with pi taken as 3.14.
    void turnRight()
    {
        const float ax = dX - cX, az = dZ - cZ;
        const double phi = -5 * 3.14 / 180;
        dX = float(ax * std::cos(phi) + az * std::sin(phi));
        dZ = float(az * std::cos(phi) - ax * std::sin(phi));
        dX = dX + cX;
        dZ = dZ + cZ;
    }
    void up()
    {
        dY = dY + 1;
        cY = cY + 1;
    }
    void forward()
    {
        const float sx = dX - cX, sz = dZ - cZ;
        cX = cX + sx, cZ = cZ + sz, dX = dX + sx, dZ = dZ + sz;
    }
};

// What the camera does with the world: rays through pixels and pixels of points.
struct View {
    Vec eye, f, s, u;
    double t = std::tan(30 * M_PI / 180); // half of the 60 degrees, on both axes (aspect 1)

    explicit View(const Camera &c)
    {
        eye = {c.cX, c.cY, c.cZ};
        f = (Vec{c.dX, c.dY, c.dZ} - eye).unit();
        s = f.cross({0, 1, 0}).unit();
        u = s.cross(f);
    }
    // The direction through the centre of pixel (x, y), X's positions.
    Vec ray(int x, int y) const
    {
        const double nx = (x + 0.5) / (kSize / 2.0) - 1, ny = 1 - (y + 0.5) / (kSize / 2.0);
        return (f + s * (nx * t) + u * (ny * t)).unit();
    }
    // Where a point lands, in X's pixel coordinates (fractional).
    void project(Vec p, double &x, double &y) const
    {
        const Vec v = p - eye;
        const double depth = v.dot(f);
        x = (v.dot(s) / depth / t + 1) * kSize / 2;
        y = (1 - v.dot(u) / depth / t) * kSize / 2;
    }
};

// The pixels whose centres see the sphere of radius 0.4 at `centre`.
std::vector<bool> sphereMask(const View &view, Vec centre)
{
    std::vector<bool> mask(kSize * kSize, false);
    const double r = 0.4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vec d = view.ray(x, y), v = centre - view.eye;
            const double along = v.dot(d);
            if (along > 1 && v.dot(v) - along * along <= r * r) mask[y * kSize + x] = true;
        }
    return mask;
}

int count(const std::vector<bool> &mask)
{
    return int(std::count(mask.begin(), mask.end(), true));
}

int symmetricDifference(const std::vector<bool> &a, const std::vector<bool> &b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

std::vector<bool> differences(const Image &frame, const Image &background)
{
    std::vector<bool> mask(kSize * kSize, false);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            mask[y * kSize + x] = !xt::near(frame.at(x, y), background.at(x, y));
    return mask;
}

std::unique_ptr<xt::XApp> start()
{
    auto app = std::make_unique<xt::XApp>(xt::runDir() + "/zantrel", std::vector<std::string>{},
                                          xt::runDir(), xt::Capture::frames);
    EXPECT_TRUE(app->waitForWindow(kTitle)) << app->output();
    return app;
}

// ---- The flight -------------------------------------------------------------------------------

// Turned round to face away from the cylinder and the target, the shot flies ten steps over
// the open floor. Right after firing, the eye rises three units ("sss"): the ball keeps the
// height it was fired at, so from above each step shows at a place and size of its own.
TEST(SceneShotWindow, TheBallIsDrawnWhereEachStepOfItsFlightPutsIt)
{
    auto app = start();
    Camera camera;
    for (int i = 0; i < 36; ++i)
        camera.turnRight();
    const Camera firedFrom = camera;
    for (int i = 0; i < 3; ++i)
        camera.up();
    const View view(camera);

    // The ten steps' spheres, as the window should show them from the raised eye.
    const float stepX = firedFrom.dX - firedFrom.cX, stepZ = firedFrom.dZ - firedFrom.cZ;
    const auto centreAtStep = [&](int n) {
        return Vec{float(firedFrom.cX + double(n) * stepX), firedFrom.cY,
                   float(firedFrom.cZ + double(n) * stepZ)};
    };
    std::vector<std::vector<bool>> steps;
    for (int n = 0; n <= 10; ++n)
        steps.push_back(sphereMask(view, centreAtStep(n)));
    ASSERT_EQ(count(steps[0]), 0) << "step 0 lies below the eye, out of sight";

    const xt::Grab grab = [&] { return app->grab(); };
    std::string why;
    ASSERT_GT(xt::stillAfterKeys(*app, {std::string(36, '6')}, grab, why).width, 0) << why;

    // Every picture the program swaps from firing until it has settled again after the flight:
    // its shot's chain of ticks has ended and it has handled the four keys. In one go: were the
    // rise to reach the program after the first step, that step would show from the lower eye.
    const xt::Counters before = app->counters();
    ASSERT_EQ(before.timersPending, 0u) << "a timer runs before the shot";
    app->follow();
    app->type("dsss", 0ms);
    std::vector<xt::Frame> frames;
    ASSERT_TRUE(app->framesUntilSettled(frames, before.keys + 4));
    const Image background = frames.back().image; // the flight is over: the raised view alone
    ASSERT_TRUE(app->running());
    // What the program swapped is what its window shows.
    const Image shown = xt::stillPicture(grab);
    ASSERT_EQ(shown.rgb, background.rgb)
        << "the window shows " << xt::saveForInspection(shown, "window")
        << ", the program's last picture is " << xt::saveForInspection(background, "swapped");
    // Each picture: the raised view alone, the view still rising, or the ball at one step.
    std::vector<int> sightings;
    std::vector<int> ticksAtSightings;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::vector<bool> seen = differences(frames[i].image, background);
        const int differing = count(seen);
        if (differing == 0) continue;
        if (differing > kSize * kSize / 8) {
            EXPECT_TRUE(sightings.empty())
                << "the whole view changed after the ball was seen; "
                << "window saved as "
                << xt::saveForInspection(frames[i].image, "frame" + std::to_string(i));
            continue;
        }
        int best = -1, bestDifference = 0;
        for (int n = 1; n <= 10; ++n) {
            const int d = symmetricDifference(seen, steps[n]);
            if (best < 0 || d < bestDifference) best = n, bestDifference = d;
        }
        // The sphere is drawn as 40 x 40 facets, so its outline may fall a pixel inside the
        // true sphere's here and there: up to a quarter of the outline's length.
        const int outline = int(std::sqrt(M_PI * count(steps[best])) / 2 + 3);
        EXPECT_LE(bestDifference, outline)
            << "something other than the ball at a step of its flight; nearest is step " << best
            << " (" << count(seen) << " pixels seen, " << count(steps[best])
            << " expected); window saved as "
            << xt::saveForInspection(frames[i].image, "frame" + std::to_string(i));
        if (bestDifference > outline) continue;
        sightings.push_back(best);
        ticksAtSightings.push_back(int(frames[i].ticks - before.ticks));

        // Outside the spot's cone (every step but the first) only the ambient 0.6 lights the
        // ball: (1, 0.5, 0) becomes a flat (153, 77, 0) well inside its outline.
        if (best < 2) continue;
        double cx = 0, cy = 0;
        view.project(centreAtStep(best), cx, cy);
        const double radius = std::sqrt(count(steps[best]) / M_PI);
        int inside = 0, wrong = 0;
        Rgb firstWrong{};
        for (int y = int(cy - radius); y <= int(cy + radius); ++y)
            for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) >= radius - 2) continue;
                ++inside;
                if (!xt::near(frames[i].image.at(x, y), {153, 77, 0}) && wrong++ == 0)
                    firstWrong = frames[i].image.at(x, y);
            }
        EXPECT_EQ(wrong, 0) << wrong << " of " << inside << " pixels inside the ball at step "
                            << best << " are not (153, 77, 0), the first (" << firstWrong.r << ", "
                            << firstWrong.g << ", " << firstWrong.b << "); window saved as "
                            << xt::saveForInspection(frames[i].image, "frame" + std::to_string(i));
    }
    // Every picture the program swapped was seen, so each step shows once, in order, and at the
    // tick that made it: step n after the shot's n-th tick, however late the ticks came.
    std::ostringstream order;
    for (std::size_t i = 0; i < sightings.size(); ++i)
        order << sightings[i] << "@tick" << ticksAtSightings[i] << " ";
    std::vector<int> expected;
    for (int n = 1; n <= 10; ++n)
        expected.push_back(n);
    EXPECT_EQ(sightings, expected) << "steps seen in order: " << order.str();
    EXPECT_EQ(ticksAtSightings, expected) << "steps seen in order: " << order.str();
    EXPECT_EQ(app->counters().ticks - before.ticks, 11u)
        << "the shot's chain: a tick for each of the ten steps and one that ends it";
}

// ---- The target after a hit -----------------------------------------------------------------

// After a hit the target shows "timao.bmp": each pixel its texel (nearest filtering), times
// the ambient 0.6 that alone lights the target, far outside the spot's cone. Probed only where
// the texel's neighbours share its colour, so that a pixel centre falling a hair to one side
// cannot matter.
TEST(SceneShotWindow, AHitTargetShowsTheWheelsOwnColours)
{
    int width = 0, height = 0, channels = 0;
    // Freed however the test ends, so that a failing check adds no leak report of its own.
    const std::unique_ptr<stbi_uc, void (*)(void *)> wheel(
        stbi_load((xt::runDir() + "/timao.bmp").c_str(), &width, &height, &channels, 3),
        stbi_image_free);
    ASSERT_NE(wheel, nullptr) << "timao.bmp in " << xt::runDir();
    // Rows counted from the picture's bottom, as GL's t coordinate counts them.
    auto texel = [&](int i, int j) {
        const stbi_uc *p = wheel.get() + 3 * (std::size_t(height - 1 - j) * width + i);
        return Rgb{p[0], p[1], p[2]};
    };

    auto app = start();
    const xt::Grab grab = [&] { return app->grab(); };
    std::string why;
    const Image hit = xt::stillAfterKeys(*app, {"88", "d"}, grab, why);
    ASSERT_GT(hit.width, 0) << why;

    Camera camera;
    camera.forward();
    camera.forward();
    const View view(camera);
    int probed = 0, wrong = 0;
    std::string first;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Where the pixel's ray meets the target's plane z = -20, in its picture.
            const Vec d = view.ray(x, y);
            const double along = (-20 - view.eye.z) / d.z;
            const Vec p = view.eye + d * along;
            const double s = (p.x + 3) / 6, t = p.y / 3;
            if (s < 0.02 || s > 0.98 || t < 0.03 || t > 0.97) continue; // clear of its edges
            const int i = int(s * width), j = int(t * height);
            const Rgb c = texel(i, j);
            bool even = true;
            for (int dj = -2; dj <= 2; ++dj)
                for (int di = -2; di <= 2; ++di)
                    even = even && xt::near(texel(std::clamp(i + di, 0, width - 1),
                                                  std::clamp(j + dj, 0, height - 1)),
                                            c);
            if (!even) continue;
            ++probed;
            const Rgb expected{int(std::lround(c.r * 0.6)), int(std::lround(c.g * 0.6)),
                               int(std::lround(c.b * 0.6))};
            if (!xt::near(hit.at(x, y), expected) && wrong++ == 0) {
                std::ostringstream out;
                out << "(" << x << ", " << y << ") shows (" << hit.at(x, y).r << ", "
                    << hit.at(x, y).g << ", " << hit.at(x, y).b << "), texel (" << i << ", " << j
                    << ") lit by 0.6 is (" << expected.r << ", " << expected.g << ", " << expected.b
                    << ")";
                first = out.str();
            }
        }
    EXPECT_GT(probed, 2000) << "too few even places on the target to probe";
    EXPECT_EQ(wrong, 0) << wrong << " of " << probed << " pixels disagree, the first " << first
                        << "; window saved as " << xt::saveForInspection(hit);
}

} // namespace

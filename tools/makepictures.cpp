// makepictures: paints the four pictures that zantrel reads and writes them into one folder.
//
//   makepictures FOLDER
//
// "wood.bmp" (the floor's planks), "glass.bmp" (the glass overhead and the cylinder),
// "timao.bmp" (a ship's wheel, the target's second picture) and "Target.tga" (a bullseye whose
// corners are transparent). Everything is computed from fixed numbers, so every build writes
// the same bytes.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr int kSize = 256;

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

double smooth(double t)
{
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

// A fixed pseudo-random value in [0, 1) for each lattice point.
double lattice(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffff) / double(0x1000000);
}

// Smooth value noise in [0, 1), and a sum of octaves of it for natural-looking variation.
double noise(double x, double y)
{
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    double fx = smooth(x - ix), fy = smooth(y - iy);
    double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * fx;
    double bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

double fractal(double x, double y)
{
    double sum = 0, weight = 0.5;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * noise(x, y);
        x *= 2;
        y *= 2;
        weight /= 2;
    }
    return sum / 0.9375;
}

// Pixels top row first, as stb_image_write expects them.
struct Picture {
    int channels;
    std::vector<unsigned char> bytes;

    explicit Picture(int channelCount)
        : channels(channelCount), bytes(std::size_t(kSize) * kSize * channelCount)
    {
    }

    void set(int x, int y, Colour c, int alpha = 255)
    {
        unsigned char *p = &bytes[(std::size_t(y) * kSize + x) * channels];
        p[0] = (unsigned char)std::lround(clamp01(c.r / 255) * 255);
        p[1] = (unsigned char)std::lround(clamp01(c.g / 255) * 255);
        p[2] = (unsigned char)std::lround(clamp01(c.b / 255) * 255);
        if (channels == 4) p[3] = (unsigned char)alpha;
    }
};

// Four planks running across, each its own shade, with wavy grain, fine fibres, a dark seam
// between planks and a butt joint at a different place in each.
Picture wood()
{
    const Colour light{178, 122, 70}, dark{122, 74, 38}, seam{58, 34, 18};
    Picture picture(3);
    const int plankHeight = kSize / 4;
    for (int y = 0; y < kSize; ++y) {
        int plank = y / plankHeight, inPlank = y % plankHeight;
        int joint = (plank * 97 + 40) % kSize;
        for (int x = 0; x < kSize; ++x) {
            Colour c;
            if (inPlank < 2 || std::abs(x - joint) < 1) {
                c = seam;
            } else {
                // Grain runs along the plank: slow change across x, fast across y.
                double warp = fractal(x / 110.0 + plank * 11, y / 22.0) * 4;
                double rings = inPlank * 0.11 + warp + plank * 1.7;
                double band = std::pow(0.5 + 0.5 * std::sin(rings * 3.1), 3);
                double fibre = noise(x / 14.0, y * 1.3 + plank * 50) - 0.5;
                c = mix(light, dark, clamp01(band * 0.75 + fibre * 0.25));
                double shade = 0.9 + 0.1 * lattice(plank, 7) - (inPlank < 4 ? 0.12 : 0);
                c = {c.r * shade, c.g * shade, c.b * shade};
            }
            picture.set(x, y, c);
        }
    }
    return picture;
}

// Pale, cool glass: a soft diagonal gradient crossed by a few bright streaks.
Picture glass()
{
    const Colour deep{176, 204, 220}, pale{214, 234, 242}, shine{247, 252, 255};
    Picture picture(3);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double along = (x + y) / double(2 * kSize);
            Colour c = mix(pale, deep, along + (fractal(x / 64.0, y / 64.0) - 0.5) * 0.4);
            double across = x - y * 0.55 + fractal(x / 90.0, y / 90.0 + 3) * 40;
            double broad = std::pow(0.5 + 0.5 * std::sin(across * 0.045), 18);
            double fine = std::pow(0.5 + 0.5 * std::sin(across * 0.21 + 1.3), 40);
            c = mix(c, shine, clamp01(broad * 0.8 + fine * 0.45));
            picture.set(x, y, c);
        }
    }
    return picture;
}

// How much of a ship's wheel covers the point (x, y), and how lit it is there: a rim, a hub
// and eight spokes that run on past the rim into handles with round knobs.
bool wheelAt(double x, double y, double *lit)
{
    const double pi = 3.14159265358979;
    double dx = x - kSize / 2.0, dy = y - kSize / 2.0;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r <= 20) { // the hub
        *lit = 0.75 + 0.25 * (1 - r / 20) - (r > 16 ? 0.25 : 0) - (r < 5 ? 0.35 : 0);
        return true;
    }
    if (r >= 70 && r <= 84) { // the rim, rounded by its shading
        *lit = 0.55 + 0.45 * std::sin((r - 70) / 14 * pi);
        return true;
    }
    double angle = std::atan2(dy, dx);
    double nearest = std::round(angle / (pi / 4)) * (pi / 4);
    double offset = std::abs(r * std::sin(angle - nearest)); // distance from the spoke's axis
    double along = r * std::cos(angle - nearest);
    double knobCentre = 110;
    double knob = std::hypot(along - knobCentre, offset);
    if (knob <= 9) {
        *lit = 0.6 + 0.4 * (1 - knob / 9);
        return true;
    }
    double halfWidth = along < 84 ? 5 : 4 + 2 * std::sin((along - 84) / 26 * pi);
    if (along <= knobCentre && offset <= halfWidth) {
        *lit = 0.6 + 0.4 * std::cos(offset / halfWidth * pi / 2);
        return true;
    }
    return false;
}

Picture timao()
{
    const Colour ground{238, 228, 202}, woodDark{92, 52, 24}, woodLight{160, 102, 52};
    const Colour brass{212, 170, 70};
    Picture picture(3);
    const int samples = 4; // per side: smooth edges
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
                    double lit;
                    Colour c = ground;
                    if (wheelAt(px, py, &lit)) {
                        double r = std::hypot(px - kSize / 2.0, py - kSize / 2.0);
                        c = r < 9 ? mix(woodDark, brass, lit) : mix(woodDark, woodLight, lit);
                    }
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            const double n = samples * samples;
            picture.set(x, y, {sum.r / n, sum.g / n, sum.b / n});
        }
    }
    return picture;
}

// Red and white rings. Outside the outer ring alpha is 0; the colour there repeats the outer
// red, so GL's linear filtering leaves no dark fringe along the edge.
Picture target()
{
    const Colour red{204, 28, 36}, white{246, 244, 238};
    const double outer = 126, ringWidth = outer / 5;
    Picture picture(4);
    const int samples = 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double r = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0);
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    double rs = std::hypot(x + (sx + 0.5) / samples - kSize / 2.0,
                                           y + (sy + 0.5) / samples - kSize / 2.0);
                    int ring = rs >= outer ? 4 : int(rs / ringWidth);
                    Colour c = ring % 2 == 0 ? red : white;
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            const double n = samples * samples;
            picture.set(x, y, {sum.r / n, sum.g / n, sum.b / n}, r < outer ? 255 : 0);
        }
    }
    return picture;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makepictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // zantrel reads only uncompressed TGA.
    stbi_write_tga_with_rle = 0;
    bool written =
        stbi_write_bmp((folder + "/wood.bmp").c_str(), kSize, kSize, 3, wood().bytes.data()) &&
        stbi_write_bmp((folder + "/glass.bmp").c_str(), kSize, kSize, 3, glass().bytes.data()) &&
        stbi_write_bmp((folder + "/timao.bmp").c_str(), kSize, kSize, 3, timao().bytes.data()) &&
        stbi_write_tga((folder + "/Target.tga").c_str(), kSize, kSize, 4, target().bytes.data());
    if (!written) {
        std::fprintf(stderr, "makepictures: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

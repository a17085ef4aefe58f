// Lines as llvmpipe of Mesa 22.3.6 rasterises them, whatever the browser's rasteriser would do.
//
// OpenGL leaves much of a line's shape to the implementation: which pixel an end on a pixel
// corner takes, which row a line exactly between two rows falls in. The desktop build draws
// through llvmpipe, so the layer covers the pixels llvmpipe covers with its lines that are
// not smooth, stippled or multisampled:
//
// - Positions are in the window as the driver keeps it, rows counted from the top. Half a
//   pixel comes off every position, which puts pixel centres at whole numbers, and the line's
//   corners go on a grid of 1/256 pixel.
// - A line runs along its major axis, the one it spans more of (x when it spans as much of
//   both). It is a parallelogram a whole number of pixels wide, its ends cut square to the
//   major axis.
// - The diamond-exit rule decides whether the pixels of the two ends are drawn: the first
//   when the line leaves the diamond inscribed in it, the last when the line does not end
//   inside its diamond. Where the parallelogram laid from end to end decides otherwise, that
//   end moves along the major axis to the edge of its pixel.
// - The line shader covers a pixel when its centre lies inside all four edges (draw.cpp),
//   in the same whole numbers; depth, 1 / w and the attributes times 1 / w are planes that
//   change only along the major axis.
//
// One set-up serves both major axes: it works on each end's coordinates along the major and
// the minor axis. Every step is single precision and rounds on its own, as llvmpipe's steps
// do; each product stands in a statement of its own, so that no compiler fuses it with a sum.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lines.h"

namespace gl11 {
namespace {

// ---- The line in its own frame -------------------------------------------------------------

// Where a position lies within its pixel along one axis: the fraction of the pixel from its
// near edge (0 up to 1; a negative position just below a whole number can give exactly 1, as
// its difference from its floor rounds up) and the offset from the pixel's centre.
struct InPixel {
    float fraction, offset;
};

InPixel inPixel(float at)
{
    const float fraction = at - std::floor(at);
    return {fraction, fraction - 0.5f};
}

// The line's two axes. llvmpipe's rules for a y-major line are its rules for an x-major line
// with x and y swapped and both axes turned round: where the rules look at the sign of an
// offset or an extent, a y-major line looks at it times -1, its `turn`. Fractions, crossings
// and moves are worked out on the values as they are, as llvmpipe rounds them.
struct Frame {
    bool xMajor;
    float turn;                     // 1 for an x-major line, -1 for a y-major one
    float extentMajor, extentMinor; // the first end minus the second, along each axis
    float slope;                    // extentMinor / extentMajor
    // The line runs the way its turned major axis grows: an x-major line to the right, a
    // y-major line up the window. Its corners are then listed from its second end.
    bool forward;
};

Frame frameOf(float dx, float dy)
{
    Frame f;
    f.xMajor = std::fabs(dx) >= std::fabs(dy); // a line at exactly 45 degrees is x-major
    f.turn = f.xMajor ? 1.0f : -1.0f;
    f.extentMajor = f.xMajor ? dx : dy;
    f.extentMinor = f.xMajor ? dy : dx;
    f.slope = f.extentMinor / f.extentMajor;
    f.forward = f.turn * f.extentMajor < 0;
    return f;
}

// Sign tests in the line's frame; a zero of either sign passes both.
bool atLeastZero(const Frame &f, float v)
{
    return f.turn * v >= 0;
}

bool atMostZero(const Frame &f, float v)
{
    return f.turn * v <= 0;
}

// One end along the line's axes.
struct End {
    float major, minor;
    InPixel alongMajor, alongMinor;
};

End endOf(const Frame &f, const WindowEnd &e)
{
    const float major = f.xMajor ? e.x : e.y, minor = f.xMajor ? e.y : e.x;
    return {major, minor, inPixel(major), inPixel(minor)};
}

// The sum of an end's distances from its pixel's centre along both axes: under 0.5, the end
// lies inside the pixel's diamond (a sum of exactly 0.5 lies on its edge, not inside).
bool insideDiamond(float majorOffset, float minorOffset)
{
    return std::fabs(majorOffset) + std::fabs(minorOffset) < 0.5f;
}

// Where the line crosses the line through the end pixel's centre across the major axis,
// as a fraction of the pixel along the minor axis.
float crossing(const Frame &f, const End &e)
{
    const float across = e.alongMajor.offset * f.slope;
    return e.alongMinor.fraction + across;
}

// ---- The diamond-exit decisions ------------------------------------------------------------
// Each decision is a list of tests, the first that applies deciding, as llvmpipe of Mesa
// 22.3.6 decides.

// S: whether the start pixel is drawn.
bool startDrawn(const Frame &f, const End &p)
{
    // The start lies inside its pixel's diamond: the line leaves the diamond.
    if (insideDiamond(p.alongMajor.offset, p.alongMinor.offset)) return true;
    // The start lies past its pixel's centre along the way the line runs (on the centre
    // counts as past for a line running forward): the line never reaches the diamond again.
    if (atLeastZero(f, p.alongMajor.offset) == f.forward) return false;
    // The start lies on the side of the centre that the line heads away from across the
    // major axis: the line runs through the diamond and out of it.
    if (atMostZero(f, p.alongMinor.offset) != atLeastZero(f, f.extentMinor)) return true;
    // Otherwise the line leaves the diamond when it crosses the centre's line inside the pixel.
    const float u = crossing(f, p);
    return 0 < u && u < 1;
}

// E: whether the end pixel is drawn.
bool endDrawn(const Frame &f, const End &q)
{
    // An end exactly on the boundary of two pixels across the major axis, of a line heading
    // toward greater minor coordinates, counts as on the far edge of the pixel the line comes
    // through (offset +0.5), not on the near edge of the next one.
    const float minorOffset =
        q.alongMinor.offset == -0.5f && f.extentMinor < 0 ? 0.5f : q.alongMinor.offset;
    // The line ends inside the end pixel's diamond: the pixel is left to the next line.
    if (insideDiamond(q.alongMajor.offset, minorOffset)) return false;
    // The end lies short of its pixel's centre along the way the line runs (on the centre
    // counts as short for a line running backward): the line stops before the diamond.
    if (atLeastZero(f, q.alongMajor.offset) != f.forward) return false;
    // The end lies past the centre across the major axis, on the side the line heads toward:
    // the line has crossed the diamond.
    if (atMostZero(f, minorOffset) == atLeastZero(f, f.extentMinor)) return true;
    // Otherwise the line has passed the diamond when it crosses the centre's line inside the
    // pixel; llvmpipe lets a y-major line's end cross exactly on the pixel's near edge too.
    const float u = crossing(f, q);
    return (f.xMajor ? 0 < u : 0 <= u) && u < 1;
}

// S0 and E0: whether the parallelogram laid from end to end, before any end moves, already
// covers the start pixel or the end pixel, as llvmpipe judges it.
bool startCovered(const Frame &f, const End &p)
{
    return atMostZero(f, p.alongMajor.offset) == f.forward;
}

bool endCovered(const Frame &f, const End &q)
{
    return atLeastZero(f, q.alongMajor.offset) == f.forward || q.alongMajor.offset == 0;
}

// ---- Moves and corners ---------------------------------------------------------------------

// How far an end moves when its decision and its flag differ: along the major axis to the
// edge of its pixel that the line comes in through, and across by the slope's share of that.
struct Move {
    float major = 0, minor = 0;
};

Move moveToEdge(const Frame &f, const End &e)
{
    const float edge = f.extentMajor < 0 ? -0.5f : 0.5f; // behind the end as the line runs
    Move m;
    m.major = edge - e.alongMajor.offset;
    m.minor = m.major * f.slope;
    return m;
}

// An end that moves where the decisions say.
Move moveOf(const Frame &f, const End &e, bool drawn, bool covered)
{
    return drawn == covered ? Move() : moveToEdge(f, e);
}

// A whole number from a float that may lie beyond int's range: the nearest of
// -2^30 ... 2^30, toward zero; positions so far off cover nothing that a window shows.
int wholeToward0(float v)
{
    constexpr float kLimit = 1073741824.0f; // 2^30
    return int(std::max(-kLimit, std::min(kLimit, v)));
}

// A corner coordinate in 1/256 pixel, as llvmpipe of Mesa 22.3.6 rounds line corners: to the
// nearest, halves away from zero (256 times the position is exact; the half is added in
// single precision and then cut toward zero).
int lineGrid(float at)
{
    const float scaled = 256 * at;
    return wholeToward0(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

// An end's place on the grid once moved, half a pixel taken off: along the major axis and
// the minor one.
struct GridPoint {
    int major, minor;
};

GridPoint onGrid(const End &e, const Move &m)
{
    const float major = e.major + m.major, minor = e.minor + m.minor;
    return {lineGrid(major - 0.5f), lineGrid(minor - 0.5f)};
}

// The line's width in whole pixels, as llvmpipe of Mesa 22.3.6 takes it: clamped to 1 ... 255
// and rounded with halves up (2.5 is 3 pixels, 3.49 is 3).
int widthInPixels(float width)
{
    const float clamped = width >= 1 ? std::min(width, 255.0f) : 1.0f; // NaN too is 1
    return int(clamped + 0.5f);
}

// ---- The attribute planes ------------------------------------------------------------------

// What every plane of one line shares: the plane grows along the major axis by the
// attribute's change between the ends times `gain` / (the line's length squared), and is
// valued at the centre of pixel (0, 0) from the first end's value at the first end.
struct Along {
    bool xMajor;
    float gain; // the major extent times (1 + slope^2)
    float inverseLengthSquared;
    float firstAtGrid; // the first end's major coordinate, half a pixel off
};

// A plane (value at pixel (0, 0), change a pixel across, a row down) through the values at
// the two ends as llvmpipe of Mesa 22.3.6 sets it up.
void planeThrough(const Along &a, float atFirst, float atSecond, GLfloat (&plane)[3])
{
    const float change = atFirst - atSecond;
    const float scaled = change * a.gain;
    const float gradient = scaled * a.inverseLengthSquared;
    const float fromOrigin = gradient * a.firstAtGrid;
    plane[0] = atFirst - fromOrigin;
    plane[1] = a.xMajor ? gradient : 0.0f;
    plane[2] = a.xMajor ? 0.0f : gradient;
}

// Floor and ceiling of a / 256 for whole numbers of either sign.
std::int64_t pixelFloor(std::int64_t a)
{
    return a >= 0 ? a / 256 : -((-a + 255) / 256);
}

std::int64_t pixelCeiling(std::int64_t a)
{
    return -pixelFloor(-a);
}

GLint clampedToInt(std::int64_t v)
{
    return GLint(std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, v)));
}

// ---- What the device rasterises ------------------------------------------------------------

// The quadrilateral the device rasterises for a line whose parallelogram runs from `u` to `v`
// along the major axis, `half` (1/256 pixel) to either side across it: the device reaches its
// pixels and the line shader decides each of them, by the line's four edges and its box. A
// slanting line covers a small part of its box, and the device would run the shader for every
// pixel of it; so where it is smaller, the device draws the parallelogram itself, widened by
// half a pixel on every side: every pixel centre the line may cover then lies at least a
// quarter of a pixel inside it, far more than the device's placing of corners on its own grid
// (1/16 pixel or finer) can take away. Two triangles that share a diagonal reach each pixel
// once, as the box's two do.
void setShape(LineRecord &out, bool xMajor, const GridPoint &u, const GridPoint &v, int half)
{
    const GLint *box = out.box;
    auto corner = [&out](int k, double x, double y) {
        out.shape[2 * k] = float(x);
        out.shape[2 * k + 1] = float(y);
    };
    auto wholeBox = [&] {
        corner(0, box[0], box[1]);
        corner(1, box[2], box[1]);
        corner(2, box[2], box[3]);
        corner(3, box[0], box[3]);
    };
    constexpr double kWidening = 128; // half a pixel, in 1/256 pixel
    const double along = double(v.major) - double(u.major);
    const double boxArea = double(box[2] - box[0]) * double(box[3] - box[1]) * 65536;
    const double shapeArea = (std::fabs(along) + 2 * kWidening) * (2 * (half + kWidening));
    if (along == 0 || !(shapeArea < boxArea)) return wholeBox();
    // The quarter of a pixel to spare holds for a slope of up to 1, as along a major axis.
    const double slope = (double(v.minor) - double(u.minor)) / along;
    if (!(std::fabs(slope) <= 1)) return wholeBox();
    // Each end moves out along the line by the widening's share of the major axis.
    const double outward = along > 0 ? kWidening : -kWidening;
    const double ends[2][2] = {{u.major - outward, u.minor - outward * slope},
                               {v.major + outward, v.minor + outward * slope}};
    const double across = half + kWidening;
    const double corners[4][2] = {{ends[0][0], ends[0][1] - across},
                                  {ends[1][0], ends[1][1] - across},
                                  {ends[1][0], ends[1][1] + across},
                                  {ends[0][0], ends[0][1] + across}};
    // A pixel centre lies at a whole number of the grid's pixels; the device's pixel (x, y) has
    // its centre at (x + 0.5, y + 0.5). Far beyond the window, where single precision could
    // not hold the corners to a small part of a pixel, the box serves.
    double placed[4][2];
    for (int k = 0; k < 4; ++k) {
        const double major = corners[k][0] / 256 + 0.5, minor = corners[k][1] / 256 + 0.5;
        placed[k][0] = xMajor ? major : minor;
        placed[k][1] = xMajor ? minor : major;
        if (!(std::fabs(placed[k][0]) < 65536 && std::fabs(placed[k][1]) < 65536))
            return wholeBox();
    }
    for (int k = 0; k < 4; ++k)
        corner(k, placed[k][0], placed[k][1]);
}

} // namespace

bool lineRecord(const WindowEnd &first, const WindowEnd &second, float width, bool flat,
                const Vec4 &flatColor, const PixelRect &limits, LineRecord &out,
                GLfloat (*fog)[3])
{
    if (!std::isfinite(first.x) || !std::isfinite(first.y) || !std::isfinite(second.x) ||
        !std::isfinite(second.y))
        return false;

    // A line of no length draws nothing.
    const float dx = first.x - second.x, dy = first.y - second.y;
    const float dxSquared = dx * dx, dySquared = dy * dy;
    const float lengthSquared = dxSquared + dySquared;
    if (lengthSquared == 0) return false;

    const Frame f = frameOf(dx, dy);
    const End p = endOf(f, first), q = endOf(f, second);

    // The diamond-exit rule at both ends, and the moves where it and the plain parallelogram
    // disagree.
    const Move startMove = moveOf(f, p, startDrawn(f, p), startCovered(f, p));
    const Move endMove = moveOf(f, q, endDrawn(f, q), endCovered(f, q));
    const GridPoint start = onGrid(p, startMove), end = onGrid(q, endMove);

    // The corners, counter-clockwise on the screen: U's two, then V's, each end's corners
    // half the width to either side across the major axis.
    const GridPoint &u = f.forward ? end : start, &v = f.forward ? start : end;
    const int half = 128 * widthInPixels(width);
    const GridPoint corners[4] = {{u.major, u.minor - half},
                                  {v.major, v.minor - half},
                                  {v.major, v.minor + half},
                                  {u.major, u.minor + half}};
    std::int64_t x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        x[k] = f.xMajor ? corners[k].major : corners[k].minor;
        y[k] = f.xMajor ? corners[k].minor : corners[k].major;
    }

    // The pixels whose centres the parallelogram may hold, within the limits.
    const std::int64_t x0 = pixelCeiling(*std::min_element(x, x + 4)),
                       x1 = pixelFloor(*std::max_element(x, x + 4)) + 1,
                       y0 = pixelCeiling(*std::min_element(y, y + 4)),
                       y1 = pixelFloor(*std::max_element(y, y + 4)) + 1;
    out.box[0] = clampedToInt(std::max<std::int64_t>(x0, limits.x0));
    out.box[1] = clampedToInt(std::max<std::int64_t>(y0, limits.y0));
    out.box[2] = clampedToInt(std::min<std::int64_t>(x1, limits.x1));
    out.box[3] = clampedToInt(std::min<std::int64_t>(y1, limits.y1));
    if (out.box[0] >= out.box[2] || out.box[1] >= out.box[3]) return false;

    // The corners from the box's first pixel, which keeps the shader's numbers small.
    out.origin[0] = out.box[0];
    out.origin[1] = out.box[1];
    out.origin[2] = flat ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        out.cornerX[k] = clampedToInt(x[k] - 256 * std::int64_t(out.origin[0]));
        out.cornerY[k] = clampedToInt(y[k] - 256 * std::int64_t(out.origin[1]));
    }
    setShape(out, f.xMajor, u, v, half);

    // Depth and 1 / w as they are; the colours and texture coordinates times 1 / w (a flat
    // colour as it is, the same everywhere).
    const float slopeSquared = f.slope * f.slope;
    const float growth = 1 + slopeSquared;
    const Along along{f.xMajor, f.extentMajor * growth, 1 / lengthSquared,
                      (f.xMajor ? first.x : first.y) - 0.5f};
    planeThrough(along, first.z, second.z, out.planes[0]);
    planeThrough(along, first.oneOverW, second.oneOverW, out.planes[1]);
    for (int i = 0; i < 7; ++i) {
        GLfloat(&plane)[3] = out.planes[2 + i];
        if (flat && i < 4) {
            const float color[4] = {flatColor.x, flatColor.y, flatColor.z, flatColor.w};
            plane[0] = color[i];
            plane[1] = plane[2] = 0;
            continue;
        }
        const float atFirst = first.attributes[i] * first.oneOverW;
        const float atSecond = second.attributes[i] * second.oneOverW;
        planeThrough(along, atFirst, atSecond, plane);
    }
    if (fog) {
        const float atFirst = first.attributes[7] * first.oneOverW;
        const float atSecond = second.attributes[7] * second.oneOverW;
        planeThrough(along, atFirst, atSecond, *fog);
    }
    return true;
}

} // namespace gl11

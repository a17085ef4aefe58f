// Lines as Mesa's software rasteriser draws them, whatever the browser's rasteriser would do.
//
// OpenGL leaves much of a line's shape to the implementation: which pixel an end on a pixel
// corner takes, which row a line exactly between two rows falls in. The desktop build draws
// through Mesa (llvmpipe), so the layer covers the pixels Mesa covers:
//
// - The window is taken as the driver keeps it, rows counted from the top, and every
//   position on a grid of 1/256 pixel, with pixel (x, y) the one whose centre is (x, y) once
//   half a pixel is taken off every position.
// - A line that runs more across than up is a parallelogram `width` rows high (a whole number
//   of rows); its ends are cut straight down. An end is moved by half a pixel along the line
//   where the "diamond exit" rule says so: the line's first pixel is drawn when the line
//   leaves the diamond inscribed in the start pixel, its last one when it does not end
//   inside the diamond of the end pixel. Lines that run more up than across are the same,
//   with x and y swapped.
// - A pixel is covered when its centre lies inside all four edges; a centre on an edge counts
//   for the edges that run up the left side or along the bottom (as seen with rows counted
//   from the top): the line shader does this with the same whole numbers (draw.cpp).
// - Depth, 1 / w, and the colour and texture coordinate times 1 / w are planes that change
//   only along the line's longer axis; a pixel's colour is its colour plane over its 1 / w.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "lines.h"

namespace gl11 {
namespace {

// 1/256 pixel units, rounded to the nearest (an exact half to the even neighbour).
int snap(float at)
{
    return int(std::lrint(256.0f * at));
}

bool nonNegative(float v)
{
    return v >= 0;
}

float fraction(float v)
{
    return v - std::floor(v);
}

// Whether the line's first pixel is drawn, by the diamond exit rule. `major` and `minor` are
// the end's offsets from its pixel's centre along the longer axis and the shorter one, `d`
// and `e` the line's extent along them (first end minus second), `slope` = e / d.
bool drawsStart(float major, float minor, float d, float e, float position, float slope,
                bool acrossMajor)
{
    if (std::fabs(major) + std::fabs(minor) < 0.5f) return true;
    if (acrossMajor) {
        if (nonNegative(major) == nonNegative(-d)) return false;
        if (nonNegative(-minor) != nonNegative(e)) return true;
    } else {
        if (nonNegative(-major) == nonNegative(e)) return false;
        if (nonNegative(minor) != nonNegative(-d)) return true;
    }
    const float crossing = fraction(position) + major * slope;
    return crossing < 1 && crossing > 0;
}

} // namespace

bool lineInstance(const WindowEnd &first, const WindowEnd &second, float lineWidth, bool flat,
                  const Vec4 &flatColor, LineInstance &out)
{
    const WindowEnd *v1 = &first, *v2 = &second;
    float dx = v1->x - v2->x, dy = v1->y - v2->y;
    const float area = dx * dx + dy * dy;
    if (area == 0) return false;
    const float perArea = 1.0f / area;
    const int fixedWidth = int(std::lrint(std::max(1.0f, lineWidth))) * 256;

    float x1diff = v1->x - std::floor(v1->x) - 0.5f, y1diff = v1->y - std::floor(v1->y) - 0.5f;
    float x2diff = v2->x - std::floor(v2->x) - 0.5f, y2diff = v2->y - std::floor(v2->y) - 0.5f;
    float xOffset = 0, yOffset = 0, xOffsetEnd = 0, yOffsetEnd = 0;
    // The planes change along the longer axis only.
    float planeDx = dx, planeDy = dy;
    int x[4], y[4];
    const int half = fixedWidth / 2;

    if (std::fabs(dx) >= std::fabs(dy)) {
        const float dydx = dy / dx;
        if (y2diff == -0.5f && dy < 0) y2diff = 0.5f;
        const bool drawStart = drawsStart(x1diff, y1diff, dx, dy, v1->y, dydx, true);
        // The end: drawn unless the line ends inside its diamond, by the same tests.
        bool drawEnd;
        if (std::fabs(x2diff) + std::fabs(y2diff) < 0.5f)
            drawEnd = false;
        else if (nonNegative(x2diff) != nonNegative(-dx))
            drawEnd = false;
        else if (nonNegative(-y2diff) == nonNegative(dy))
            drawEnd = true;
        else {
            const float crossing = fraction(v2->y) + x2diff * dydx;
            drawEnd = crossing < 1 && crossing > 0;
        }
        const bool willDrawStart = nonNegative(-x1diff) != nonNegative(dx);
        const bool willDrawEnd = nonNegative(x2diff) == nonNegative(-dx) || x2diff == 0;
        planeDx *= 1 + dydx * dydx;
        planeDy = 0;
        if (dx < 0) {
            std::swap(v1, v2);
            if (willDrawStart != drawStart) {
                xOffsetEnd = -x1diff - 0.5f;
                yOffsetEnd = xOffsetEnd * dydx;
            }
            if (willDrawEnd != drawEnd) {
                xOffset = -x2diff - 0.5f;
                yOffset = xOffset * dydx;
            }
        } else {
            if (willDrawStart != drawStart) {
                xOffset = -x1diff + 0.5f;
                yOffset = xOffset * dydx;
            }
            if (willDrawEnd != drawEnd) {
                xOffsetEnd = -x2diff + 0.5f;
                yOffsetEnd = xOffsetEnd * dydx;
            }
        }
        x[0] = x[3] = snap(v1->x + xOffset - 0.5f);
        x[1] = x[2] = snap(v2->x + xOffsetEnd - 0.5f);
        y[0] = snap(v1->y + yOffset - 0.5f) - half;
        y[1] = snap(v2->y + yOffsetEnd - 0.5f) - half;
        y[2] = snap(v2->y + yOffsetEnd - 0.5f) + half;
        y[3] = snap(v1->y + yOffset - 0.5f) + half;
    } else {
        const float dxdy = dx / dy;
        if (x2diff == -0.5f && dx < 0) x2diff = 0.5f;
        const bool drawStart = drawsStart(y1diff, x1diff, dx, dy, v1->x, dxdy, false);
        bool drawEnd;
        if (std::fabs(x2diff) + std::fabs(y2diff) < 0.5f)
            drawEnd = false;
        else if (nonNegative(-y2diff) != nonNegative(dy))
            drawEnd = false;
        else if (nonNegative(x2diff) == nonNegative(-dx))
            drawEnd = true;
        else {
            const float crossing = fraction(v2->x) + y2diff * dxdy;
            drawEnd = crossing < 1 && crossing >= 0;
        }
        const bool willDrawStart = nonNegative(y1diff) == nonNegative(dy);
        const bool willDrawEnd = nonNegative(-y2diff) == nonNegative(dy) || y2diff == 0;
        planeDx = 0;
        planeDy *= 1 + dxdy * dxdy;
        if (dy > 0) {
            std::swap(v1, v2);
            if (willDrawStart != drawStart) {
                yOffsetEnd = -y1diff + 0.5f;
                xOffsetEnd = yOffsetEnd * dxdy;
            }
            if (willDrawEnd != drawEnd) {
                yOffset = -y2diff + 0.5f;
                xOffset = yOffset * dxdy;
            }
        } else {
            if (willDrawStart != drawStart) {
                yOffset = -y1diff - 0.5f;
                xOffset = yOffset * dxdy;
            }
            if (willDrawEnd != drawEnd) {
                yOffsetEnd = -y2diff - 0.5f;
                xOffsetEnd = yOffsetEnd * dxdy;
            }
        }
        x[0] = snap(v1->x + xOffset - 0.5f) - half;
        x[1] = snap(v2->x + xOffsetEnd - 0.5f) - half;
        x[2] = snap(v2->x + xOffsetEnd - 0.5f) + half;
        x[3] = snap(v1->x + xOffset - 0.5f) + half;
        y[0] = y[3] = snap(v1->y + yOffset - 0.5f);
        y[1] = y[2] = snap(v2->y + yOffsetEnd - 0.5f);
    }

    // The pixels the parallelogram may cover, and the corners measured from its first one.
    const int minX = std::min({x[0], x[1], x[2], x[3]}), maxX = std::max({x[0], x[1], x[2], x[3]});
    const int minY = std::min({y[0], y[1], y[2], y[3]}), maxY = std::max({y[0], y[1], y[2], y[3]});
    out.box[0] = minX >> 8;
    out.box[1] = minY >> 8;
    out.box[2] = (maxX >> 8) + 2;
    out.box[3] = (maxY >> 8) + 2;
    out.origin[0] = out.box[0];
    out.origin[1] = out.box[1];
    out.origin[2] = flat ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        out.cornerX[i] = x[i] - out.box[0] * 256;
        out.cornerY[i] = y[i] - out.box[1] * 256;
    }

    // The planes, from the ends as they came (the swap above is for the corners only).
    auto plane = [&](float a1, float a2, float *p) {
        const float da21 = a1 - a2;
        const float perX = da21 * planeDx * perArea, perY = da21 * planeDy * perArea;
        p[0] = a1 - (perX * (first.x - 0.5f) + perY * (first.y - 0.5f));
        p[1] = perX;
        p[2] = perY;
    };
    plane(first.z, second.z, out.planes[0]);
    plane(first.oneOverW, second.oneOverW, out.planes[1]);
    for (int i = 0; i < 7; ++i) {
        if (flat && i < 4) {
            const float c = (&flatColor.x)[i];
            out.planes[2 + i][0] = c, out.planes[2 + i][1] = 0, out.planes[2 + i][2] = 0;
            continue;
        }
        plane(first.attributes[i] * first.oneOverW, second.attributes[i] * second.oneOverW,
              out.planes[2 + i]);
    }
    return true;
}

} // namespace gl11

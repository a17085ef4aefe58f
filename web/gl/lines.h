// Lines as Mesa's software rasteriser draws them (lines.cpp).
#pragma once

#include "draw.h"

namespace gl11 {

// What a line interpolates from end to end: red, green, blue, alpha, s, t, q and the fog
// coordinate.
constexpr int kLineAttributes = 8;

// One end of a line in the window as the driver keeps it: x across, y in rows from the top,
// depth, 1 / w, and its attributes (as they are, not yet times 1 / w).
struct WindowEnd {
    float x, y, z, oneOverW;
    float attributes[kLineAttributes];
};

// A rectangle of whole pixels in the window's own layout (rows from the top): columns x0 up
// to x1 and rows y0 up to y1, the first of each included and the last not.
struct PixelRect {
    int x0, y0, x1, y1;
};

// The line from `first` to `second`, `width` pixels wide, for the line shader, writing no
// pixel outside `limits`; false when it covers no pixel there for certain (no length, or
// nothing inside the limits). A flat-shaded line takes `flatColor` throughout. Where `fog` is
// given, it takes the plane of the fog coordinate times 1 / w (the line's extras, draw.h).
bool lineRecord(const WindowEnd &first, const WindowEnd &second, float width, bool flat,
                const Vec4 &flatColor, const PixelRect &limits, LineRecord &out,
                GLfloat (*fog)[3] = nullptr);

} // namespace gl11

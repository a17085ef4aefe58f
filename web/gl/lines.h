// Lines as Mesa's software rasteriser draws them (lines.cpp).
#pragma once

#include "draw.h"

namespace gl11 {

// One end of a line in the window as the driver keeps it: x across, y in rows from the top,
// depth, 1 / w, and red, green, blue, alpha, s, t and q.
struct WindowEnd {
    float x, y, z, oneOverW;
    float attributes[7];
};

// The line from `first` to `second`, `width` pixels wide, for the line shader; false when it
// has no length. A flat-shaded line takes `flatColor` throughout.
bool lineInstance(const WindowEnd &first, const WindowEnd &second, float width, bool flat,
                  const Vec4 &flatColor, LineInstance &out);

} // namespace gl11

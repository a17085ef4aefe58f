// Immediate mode: the current values and the vertices of glBegin ... glEnd (vertex.cpp).
#pragma once

#include "matrix.h"

namespace gl11 {

// A vertex once the per-vertex work is done: where it lands in clip space, its colours lit
// for either face, its texture coordinate (s, t, q) after the texture matrix, and its fog
// coordinate, the distance from the eye that fog takes (where fog is on), and where it lies in
// eye coordinates (where clip planes are on, which measure their distances there).
struct Vertex {
    Vec4 clip;
    float fog;
    Vec4 eye;
    Vec4 front, back;
    float s, t, q;
    bool edge; // starts an edge of the polygon's boundary (glEdgeFlag)
};

// With colour material on, the material's colours that it tracks take the current colour; called
// whenever what it tracks changes (glEnable, glColorMaterial), as OpenGL does.
void colorMaterialChanged();

} // namespace gl11

// Immediate mode: the current values and the vertices of glBegin ... glEnd (vertex.cpp).
#pragma once

#include "matrix.h"

namespace gl11 {

// A vertex once the per-vertex work is done: where it lands in clip space, its colours lit
// for either face, and its texture coordinate (s, t, q) after the texture matrix.
struct Vertex {
    Vec4 clip;
    Vec4 front, back;
    float s, t, q;
    bool edge; // starts an edge of the polygon's boundary (glEdgeFlag)
};

// With colour material on, the material's colours that it tracks take the current colour; called
// whenever what it tracks changes (glEnable, glColorMaterial), as OpenGL does.
void colorMaterialChanged();

struct Material;
struct VertexInput;

// The per-vertex work for one vertex of a glBegin/glEnd pair, with the state of the moment
// (matrices, lights, switches) and `material` (front, back): where it lands in clip space, its
// colours lit for either face, its texture coordinate through the texture matrix.
Vertex finishVertex(const VertexInput &given, const Material *material);

} // namespace gl11

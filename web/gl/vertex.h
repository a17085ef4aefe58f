// Immediate mode: the current values and the vertices of glBegin ... glEnd (vertex.cpp).
#pragma once

#include "matrix.h"

namespace gl11 {

// A vertex once the per-vertex work is done: where it lands in clip space, its colours lit
// for either face, its texture coordinate (s, t, q) after the texture matrix, and where it
// lies in eye coordinates (where clip planes or fog are on: the planes measure their
// distances there, and fog the eye depth).
struct Vertex {
    Vec4 clip;
    Vec4 eye;
    Vec4 front, back;
    float s, t, q;
    bool edge; // starts an edge of the polygon's boundary (glEdgeFlag)
};

// A vertex's fog coordinate, where fog is on: its eye depth's size, as Mesa 22.3 takes it for
// each vertex (the primitive then blends it from its corners).
inline float fogOf(const Vertex &v)
{
    return v.eye.z < 0 ? -v.eye.z : v.eye.z;
}

// With colour material on, the material's colours that it tracks take the current colour; called
// whenever what it tracks changes (glColorMaterial), as OpenGL does.
void colorMaterialChanged();

struct Material;
struct VertexInput;

// The per-vertex work for one vertex of a glBegin/glEnd pair, with the state of the moment
// (matrices, lights, switches) and `material` (front, back): where it lands in clip space, its
// colours lit for either face, its texture coordinate through the texture matrix.
Vertex finishVertex(const VertexInput &given, const Material *material);

// Colour material switched on or off (glEnable, glDisable). Switched on, the tracked colours
// take the current colour, except that, as Mesa 22.3 draws it, a part that glMaterial set since
// the current values were last settled keeps what glMaterial gave it: Mesa applies those calls
// only when it settles its current values, after the copy.
void colorMaterialSwitched(bool on);

// Where Mesa 22.3 brings its current values up to date, which ends what colorMaterialSwitched
// keeps: glBegin, the queries, glColorMaterial, glDisable(GL_COLOR_MATERIAL).
void settleCurrentValues();

} // namespace gl11

// A glBegin/glEnd pair's finished primitives, kept on the device from one frame to the next
// (cache.cpp, which states the rule).
#pragma once

#include <GL/gl.h>

#include <cstdint>

namespace gl11 {

// What one glVertex hands the vertex work: the position given and the current values it takes,
// the material by its place among those the pair has seen. Plain words, compared bit for bit.
struct VertexInput {
    float position[4];
    float color[4];
    float normal[3];
    float texCoord[4];
    std::uint32_t edge;
    std::uint32_t material;
    std::uint32_t unused; // always 0: a whole number of eight bytes, compared eight at a time
};

// The calls of immediate mode, as vertex.cpp and lighting.cpp hand them on.
void pairBegun(GLenum mode);                          // glBegin took the mode
void vertexGiven(float x, float y, float z, float w); // a glVertex between glBegin and glEnd
void materialChanged();                               // a material colour, between the two
void pairEnded();                                     // glEnd: the pair is drawn

// The frame has been swapped: the next pair is the next frame's first.
void frameEnded();

// Nothing drawn before is drawn again from what was kept of it.
void forgetPairs();

} // namespace gl11

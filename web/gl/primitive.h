// Rasterisation: from the finished vertices of a glBegin/glEnd pair to the batches (primitive.cpp).
#pragma once

#include <GL/gl.h>

#include <vector>

#include "vertex.h"

namespace gl11 {

// Hands the vertices of one glBegin/glEnd pair to rasterisation, as primitives of `mode`.
void assemble(GLenum mode, const std::vector<Vertex> &vertices);

} // namespace gl11

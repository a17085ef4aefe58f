// OpenGL 1.1's vertex arrays (arrays.cpp): what the rest of the layer asks of them.
#pragma once

#include <GL/gl.h>

namespace gl11 {

// Whether `cap` names a client array (GL_VERTEX_ARRAY, ...); if so, `enabled` says whether it
// is on, for glIsEnabled.
bool clientArrayState(GLenum cap, bool &enabled);

} // namespace gl11

// OpenGL 1.1's vertex arrays (arrays.cpp): what the rest of the layer asks of them.
#pragma once

#include <GL/gl.h>

namespace gl11 {

// Whether `cap` names a client array (GL_VERTEX_ARRAY, ...); if so, `enabled` says whether it
// is on, for glIsEnabled.
bool clientArrayState(GLenum cap, bool &enabled);

// An array's layout as glGet reports it.
struct ArrayLayout {
    bool enabled;
    GLint size;
    GLenum type;
    GLsizei stride;
};

// The layout of the client array `cap`; false when `cap` names none.
bool clientArrayLayout(GLenum cap, ArrayLayout &layout);

// Switches the client array `cap` on or off, as glEnable and glDisable do with Mesa 22.3; false
// when `cap` names none.
bool setClientArray(GLenum cap, bool on);

} // namespace gl11

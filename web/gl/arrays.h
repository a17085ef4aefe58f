// OpenGL 1.1's vertex arrays (arrays.cpp): what the rest of the layer asks of them.
#pragma once

#include <GL/gl.h>

namespace gl11 {

// One client array as a program describes it: enabled, and its layout.
struct ClientArray {
    bool enabled = false;
    GLint size;
    GLenum type;
    GLsizei stride = 0; // as given: 0 means the elements lie one after the other
    const void *pointer = nullptr;

    ClientArray(GLint initialSize, GLenum initialType) : size(initialSize), type(initialType) {}
};

// The six arrays (GL_CLIENT_VERTEX_ARRAY_BIT), each as OpenGL 1.1 starts it.
struct ClientArrays {
    ClientArray vertex{4, GL_FLOAT}, normal{3, GL_FLOAT}, color{4, GL_FLOAT}, index{1, GL_FLOAT},
        texCoord{4, GL_FLOAT}, edgeFlag{1, GL_UNSIGNED_BYTE};
};

// The arrays as they are, and all six set at once (glPushClientAttrib, glPopClientAttrib).
const ClientArrays &clientArrays();
void setClientArrays(const ClientArrays &arrays);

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

// The state of the one OpenGL context the layer serves, its errors, and the refusal between
// glBegin and glEnd (layer.h).
#include "layer.h"

namespace gl11 {

State gs;

void setError(GLenum error)
{
    if (gs.error == GL_NO_ERROR) gs.error = error;
}

bool refusedBetweenBeginEnd()
{
    if (!gs.inside) return false;
    setError(GL_INVALID_OPERATION);
    return true;
}

} // namespace gl11

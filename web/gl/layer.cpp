// The state of the one OpenGL context the layer serves (layer.h), and its errors.
#include "layer.h"

namespace gl11 {

State gs;

void setError(GLenum error)
{
    if (gs.error == GL_NO_ERROR) gs.error = error;
}

} // namespace gl11

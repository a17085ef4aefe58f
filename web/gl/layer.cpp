// The state of the one OpenGL context the layer serves, its errors, and the refusal between
// glBegin and glEnd (layer.h).
#include "layer.h"

#include <cstdio>
#include <set>
#include <string>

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

static void sayOnce(const char *call, const char *what, const char *verb)
{
    static std::set<std::string> said;
    if (!said.insert(what).second) return;
    std::fprintf(stderr, "gl11: %s: %s is not %s by this layer\n", call, what, verb);
}

void notDrawn(const char *call, const char *what)
{
    sayOnce(call, what, "drawn");
}

void notKept(const char *call, const char *what)
{
    sayOnce(call, what, "kept");
}

bool validEnum(GLenum value, std::initializer_list<GLenum> values)
{
    for (GLenum v : values)
        if (v == value) return true;
    setError(GL_INVALID_ENUM);
    return false;
}

} // namespace gl11

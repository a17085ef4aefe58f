// The device in the browser: Emscripten's WebGL 2 functions. It offers each under a second
// name, emscripten_gl..., for layers such as this one that define the OpenGL names themselves.
// Its headers declare them, so a call whose types differ from device.h's list does not build.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include "device.h"

namespace gl11 {

// The definition behind the extern in device.h. device_native.cpp defines the same name, so a
// program links one of the two. Having static storage, it starts with null pointers, and nothing
// may be called through it before loadDevice has run.
Device dev;

bool loadDevice()
{
#define GL11_TAKE(result, name, parameters) dev.name = emscripten_gl##name;
    GL11_DEVICE_CALLS(GL11_TAKE)
#undef GL11_TAKE
    return true;
}

} // namespace gl11

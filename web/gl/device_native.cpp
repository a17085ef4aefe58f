// The device for the tests: the real driver's entry points, asked for by name, so that the
// layer draws on the same rasteriser as the driver's own fixed function.
//
// A program linked with the layer defines glEnable, glBegin and the rest itself, and so does
// the layer for freeglut, which calls glViewport and glFlush; glXGetProcAddress still hands
// out the driver's own. glutSwapBuffers draws what the layer has collected, then swaps
// through freeglut.
#include <GL/glx.h>
#include <GL/glut.h>

#include <dlfcn.h>

#include <cstdio>

#include "device.h"
#include "draw.h"

namespace gl11 {

Device dev;

template <typename Function> static bool load(Function &f, const char *name)
{
    f = reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name)));
    if (!f) std::fprintf(stderr, "gl11: the driver has no %s\n", name);
    return f != nullptr;
}

bool loadDevice()
{
    bool ok = true;
#define GL11_LOAD(result, name, parameters) ok = load(dev.name, "gl" #name) && ok;
    GL11_DEVICE_CALLS(GL11_LOAD)
#undef GL11_LOAD
    return ok;
}

} // namespace gl11

extern "C" void glutSwapBuffers()
{
    gl11::endFrame();
    using Swap = void (*)();
    static const Swap swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    if (swap) swap();
}

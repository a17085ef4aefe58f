// Switches and settings: glEnable, blending, the depth test, the viewport, clearing, polygon
// modes, line width and point size, glFlush, glGetError.
//
// Whatever the device does per fragment is mirrored there only when a batch is drawn; a
// change to it draws what was collected under the old setting first.
#include <GL/glut.h>

#include "arrays.h"
#include "device.h"
#include "layer.h"

namespace gl11 {

bool deviceReady();
void applyDeviceState();
void colorMaterialChanged();

void drawableSize(int &width, int &height)
{
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
}

namespace {

// Sets a switch that the device mirrors: what was collected under the old value is drawn
// first.
void setDrawn(bool &flag, bool on)
{
    if (flag == on) return;
    flush();
    flag = on;
}

void enable(GLenum cap, bool on)
{
    if (gs.inside) return setError(GL_INVALID_OPERATION);
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) {
        gs.lights[cap - GL_LIGHT0].enabled = on;
        return;
    }
    switch (cap) {
    case GL_LIGHTING: gs.lighting = on; break;
    case GL_COLOR_MATERIAL:
        gs.colorMaterial = on;
        if (on) colorMaterialChanged(); // the material takes the current colour at once
        break;
    case GL_NORMALIZE: gs.normalize = on; break;
    case GL_CULL_FACE: gs.cullFace = on; break;
    case GL_TEXTURE_2D: setDrawn(gs.texture2D, on); break;
    case GL_BLEND: setDrawn(gs.blend, on); break;
    case GL_DEPTH_TEST: setDrawn(gs.depthTest, on); break;
    case GL_SCISSOR_TEST: setDrawn(gs.scissorTest, on); break;
    case GL_ALPHA_TEST: gs.alphaTest = on; break; // not drawn: see the layer's notes
    case GL_DITHER: break; // eight bits a channel leave nothing to dither
    default: break;        // features the layer does not draw
    }
}

bool isEnabled(GLenum cap)
{
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) return gs.lights[cap - GL_LIGHT0].enabled;
    switch (cap) {
    case GL_LIGHTING: return gs.lighting;
    case GL_COLOR_MATERIAL: return gs.colorMaterial;
    case GL_NORMALIZE: return gs.normalize;
    case GL_CULL_FACE: return gs.cullFace;
    case GL_TEXTURE_2D: return gs.texture2D;
    case GL_BLEND: return gs.blend;
    case GL_DEPTH_TEST: return gs.depthTest;
    case GL_SCISSOR_TEST: return gs.scissorTest;
    case GL_ALPHA_TEST: return gs.alphaTest;
    case GL_DITHER: return true;
    default: {
        bool enabled = false;
        clientArrayState(cap, enabled); // the client arrays answer here too
        return enabled;
    }
    }
}

bool validBlendFactor(GLenum f, bool source)
{
    switch (f) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA: return true;
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA_SATURATE: return source;
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR: return !source;
    default: return false;
    }
}

float clamp01(float v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

} // namespace

} // namespace gl11

using namespace gl11;

extern "C" {

void glEnable(GLenum cap)
{
    enable(cap, true);
}

void glDisable(GLenum cap)
{
    enable(cap, false);
}

GLboolean glIsEnabled(GLenum cap)
{
    return isEnabled(cap) ? GL_TRUE : GL_FALSE;
}

void glBlendFunc(GLenum source, GLenum destination)
{
    if (!validBlendFactor(source, true) || !validBlendFactor(destination, false))
        return setError(GL_INVALID_ENUM);
    if (source == gs.blendSrc && destination == gs.blendDst) return;
    flush();
    gs.blendSrc = source;
    gs.blendDst = destination;
}

void glDepthFunc(GLenum func)
{
    if (func < GL_NEVER || func > GL_ALWAYS) return setError(GL_INVALID_ENUM);
    if (func == gs.depthFunc) return;
    flush();
    gs.depthFunc = func;
}

void glDepthMask(GLboolean flag)
{
    if (flag == gs.depthMask) return;
    flush();
    gs.depthMask = flag;
}

void glDepthRange(GLclampd zNear, GLclampd zFar)
{
    flush();
    gs.depthRange[0] = clamp01(GLfloat(zNear));
    gs.depthRange[1] = clamp01(GLfloat(zFar));
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    flush();
    gs.colorMask[0] = r, gs.colorMask[1] = g, gs.colorMask[2] = b, gs.colorMask[3] = a;
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (width < 0 || height < 0) return setError(GL_INVALID_VALUE);
    flush();
    gs.scissor[0] = x, gs.scissor[1] = y, gs.scissor[2] = width, gs.scissor[3] = height;
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (width < 0 || height < 0) return setError(GL_INVALID_VALUE);
    if (gs.viewportKnown && x == gs.viewport[0] && y == gs.viewport[1] &&
        width == gs.viewport[2] && height == gs.viewport[3])
        return;
    flush();
    gs.viewport[0] = x, gs.viewport[1] = y, gs.viewport[2] = width, gs.viewport[3] = height;
    gs.viewportKnown = true;
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    gs.clearColor[0] = clamp01(r), gs.clearColor[1] = clamp01(g);
    gs.clearColor[2] = clamp01(b), gs.clearColor[3] = clamp01(a);
}

void glClearDepth(GLclampd depth)
{
    gs.clearDepth = clamp01(GLfloat(depth));
}

void glClear(GLbitfield mask)
{
    if (gs.inside) return setError(GL_INVALID_OPERATION);
    if (mask & ~GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                           GL_ACCUM_BUFFER_BIT))
        return setError(GL_INVALID_VALUE);
    if (!deviceReady()) return;
    // Clearing honours the scissor box and the colour and depth masks, as drawing does.
    applyDeviceState();
    dev.ClearColor(gs.clearColor[0], gs.clearColor[1], gs.clearColor[2], gs.clearColor[3]);
    dev.ClearDepthf(gs.clearDepth);
    dev.Clear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

void glPolygonMode(GLenum face, GLenum mode)
{
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) return setError(GL_INVALID_ENUM);
    if (face != GL_BACK) gs.polygonMode[0] = mode;
    if (face != GL_FRONT) gs.polygonMode[1] = mode;
}

void glCullFace(GLenum mode)
{
    if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    gs.cullFaceMode = mode;
}

void glFrontFace(GLenum mode)
{
    if (mode != GL_CW && mode != GL_CCW) return setError(GL_INVALID_ENUM);
    gs.frontFace = mode;
}

void glLineWidth(GLfloat width)
{
    if (width <= 0) return setError(GL_INVALID_VALUE);
    gs.lineWidth = width;
}

void glPointSize(GLfloat size)
{
    if (size <= 0) return setError(GL_INVALID_VALUE);
    gs.pointSize = size;
}

void glHint(GLenum /*target*/, GLenum /*mode*/) {}

void glFlush()
{
    if (deviceReady()) dev.Flush();
}

void glFinish()
{
    if (deviceReady()) dev.Finish();
}

GLenum glGetError()
{
    const GLenum error = gs.error;
    gs.error = GL_NO_ERROR;
    return error;
}

} // extern "C"

// Switches and settings: glEnable, blending, the depth test, the viewport, clearing, polygon
// modes, line width and point size, glFlush, glGetError.
//
// Whatever the device does per fragment is mirrored there only when a batch is drawn: those
// values change through setBatchState, which draws what was collected under the old value
// first; the others through setState (layer.h says which is which).
#include "arrays.h"
#include "device.h"
#include "draw.h"
#include "layer.h"
#include "vertex.h"

namespace gl11 {

namespace {

void enable(GLenum cap, bool on)
{
    if (refusedBetweenBeginEnd()) return;
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) {
        setState(gs.lights[cap - GL_LIGHT0].enabled, on);
        return;
    }
    switch (cap) {
    case GL_LIGHTING: setState(gs.lighting, on); break;
    case GL_COLOR_MATERIAL:
        // The material takes the current colour at once.
        if (setState(gs.colorMaterial, on) && on) colorMaterialChanged();
        break;
    case GL_NORMALIZE: setState(gs.normalize, on); break;
    case GL_CULL_FACE: setState(gs.cullFace, on); break;
    case GL_TEXTURE_2D: setBatchState(gs.texture2D, on); break;
    case GL_BLEND: setBatchState(gs.blend, on); break;
    case GL_DEPTH_TEST: setBatchState(gs.depthTest, on); break;
    case GL_SCISSOR_TEST: setBatchState(gs.scissorTest, on); break;
    case GL_ALPHA_TEST: gs.alphaTest = on; break; // kept for glIsEnabled, not drawn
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
    if (refusedBetweenBeginEnd()) return GL_FALSE;
    return isEnabled(cap) ? GL_TRUE : GL_FALSE;
}

void glBlendFunc(GLenum source, GLenum destination)
{
    if (refusedBetweenBeginEnd()) return;
    if (!validBlendFactor(source, true) || !validBlendFactor(destination, false))
        return setError(GL_INVALID_ENUM);
    setBatchState(gs.blendSrc, source);
    setBatchState(gs.blendDst, destination);
}

void glDepthFunc(GLenum func)
{
    if (refusedBetweenBeginEnd()) return;
    if (func < GL_NEVER || func > GL_ALWAYS) return setError(GL_INVALID_ENUM);
    setBatchState(gs.depthFunc, func);
}

void glDepthMask(GLboolean flag)
{
    if (refusedBetweenBeginEnd()) return;
    setBatchState(gs.depthMask, flag);
}

void glDepthRange(GLclampd zNear, GLclampd zFar)
{
    if (refusedBetweenBeginEnd()) return;
    const GLfloat range[2] = {clamp01(GLfloat(zNear)), clamp01(GLfloat(zFar))};
    setBatchState(gs.depthRange, range);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    if (refusedBetweenBeginEnd()) return;
    const GLboolean mask[4] = {r, g, b, a};
    setBatchState(gs.colorMask, mask);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (refusedBetweenBeginEnd()) return;
    if (width < 0 || height < 0) return setError(GL_INVALID_VALUE);
    const GLint box[4] = {x, y, width, height};
    setBatchState(gs.scissor, box);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (refusedBetweenBeginEnd()) return;
    if (width < 0 || height < 0) return setError(GL_INVALID_VALUE);
    // Until the program sets one, the viewport is the window's, which the device tells once it
    // draws; a batch collected before must draw through that one.
    if (!gs.viewportKnown) {
        flush();
        gs.viewportKnown = true;
    }
    const GLint box[4] = {x, y, width, height};
    setBatchState(gs.viewport, box);
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    if (refusedBetweenBeginEnd()) return;
    const GLfloat color[4] = {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    setState(gs.clearColor, color);
}

void glClearDepth(GLclampd depth)
{
    if (refusedBetweenBeginEnd()) return;
    setState(gs.clearDepth, clamp01(GLfloat(depth)));
}

void glClear(GLbitfield mask)
{
    if (refusedBetweenBeginEnd()) return;
    if (mask & ~GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                           GL_ACCUM_BUFFER_BIT))
        return setError(GL_INVALID_VALUE);
    if (!deviceReady()) return;
    // Clearing honours the scissor box and the colour and depth masks, as drawing does.
    deviceClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

void glPolygonMode(GLenum face, GLenum mode)
{
    if (refusedBetweenBeginEnd()) return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) return setError(GL_INVALID_ENUM);
    if (face != GL_BACK) setState(gs.polygonMode[0], mode);
    if (face != GL_FRONT) setState(gs.polygonMode[1], mode);
}

void glCullFace(GLenum mode)
{
    if (refusedBetweenBeginEnd()) return;
    if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    setState(gs.cullFaceMode, mode);
}

void glFrontFace(GLenum mode)
{
    if (refusedBetweenBeginEnd()) return;
    if (mode != GL_CW && mode != GL_CCW) return setError(GL_INVALID_ENUM);
    setState(gs.frontFace, mode);
}

void glLineWidth(GLfloat width)
{
    if (refusedBetweenBeginEnd()) return;
    if (width <= 0) return setError(GL_INVALID_VALUE);
    setState(gs.lineWidth, width);
}

void glPointSize(GLfloat size)
{
    if (refusedBetweenBeginEnd()) return;
    if (size <= 0) return setError(GL_INVALID_VALUE);
    setState(gs.pointSize, size);
}

void glHint(GLenum /*target*/, GLenum /*mode*/)
{
    refusedBetweenBeginEnd();
}

void glFlush()
{
    if (refusedBetweenBeginEnd()) return;
    if (deviceReady()) dev.Flush();
}

void glFinish()
{
    if (refusedBetweenBeginEnd()) return;
    if (deviceReady()) dev.Finish();
}

// Between glBegin and glEnd it reports no error, and records its own.
GLenum glGetError()
{
    if (refusedBetweenBeginEnd()) return GL_NO_ERROR;
    const GLenum error = gs.error;
    gs.error = GL_NO_ERROR;
    return error;
}

} // extern "C"

// Switches and settings: glEnable, blending, the depth test, the viewport, clearing, polygon
// modes, line width and point size, glFlush, glGetError.
//
// Whatever the device does per fragment is mirrored there only when a batch is drawn: those
// values change through setBatchState, which draws what was collected under the old value
// first; the others through setState (layer.h says which is which).
#include <algorithm>

#include "arrays.h"
#include "device.h"
#include "draw.h"
#include "layer.h"
#include "vertex.h"

namespace gl11 {

namespace {

// The switches of OpenGL 1.1 that the layer does not draw, and what each would draw. They are
// kept, so that glIsEnabled answers, and a program that switches one on hears once what it
// misses; switched off, nothing is missed.
struct NotDrawnSwitch {
    GLenum first, last; // a range of switches of one kind
    const char *what;
};
constexpr NotDrawnSwitch kNotDrawn[] = {
    {GL_ALPHA_TEST, GL_ALPHA_TEST, "the alpha test"},
    {GL_AUTO_NORMAL, GL_AUTO_NORMAL, "an evaluator"},
    {GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4, "an evaluator"},
    {GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4, "an evaluator"},
    {GL_CLIP_PLANE0, GL_CLIP_PLANE0 + kClipPlanes - 1, "a user clip plane"},
    {GL_COLOR_LOGIC_OP, GL_COLOR_LOGIC_OP, "the logic operation"},
    {GL_INDEX_LOGIC_OP, GL_INDEX_LOGIC_OP, "colour index mode"},
    {GL_FOG, GL_FOG, "fog"},
    {GL_LINE_SMOOTH, GL_LINE_SMOOTH, "antialiasing"},
    {GL_POINT_SMOOTH, GL_POINT_SMOOTH, "antialiasing"},
    {GL_POLYGON_SMOOTH, GL_POLYGON_SMOOTH, "antialiasing"},
    {GL_LINE_STIPPLE, GL_LINE_STIPPLE, "line stipple"},
    {GL_POLYGON_STIPPLE, GL_POLYGON_STIPPLE, "polygon stipple"},
    {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_FILL, "polygon offset"},
    {GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_LINE, "polygon offset"},
    {GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_POINT, "polygon offset"},
    {GL_STENCIL_TEST, GL_STENCIL_TEST, "the stencil test"},
    {GL_TEXTURE_1D, GL_TEXTURE_1D, "a one-dimensional texture"},
    {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_Q, "texture coordinate generation"},
};

const NotDrawnSwitch *notDrawnSwitch(GLenum cap)
{
    for (const NotDrawnSwitch &s : kNotDrawn)
        if (cap >= s.first && cap <= s.last) return &s;
    return nullptr;
}

void enable(const char *call, GLenum cap, bool on)
{
    if (refusedBetweenBeginEnd()) return;
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) {
        setState(gs.lights[cap - GL_LIGHT0].enabled, on);
        return;
    }
    switch (cap) {
    case GL_LIGHTING: setState(gs.lighting, on); break;
    case GL_COLOR_MATERIAL:
        // The material takes the current colour at once (see colorMaterialSwitched).
        if (setState(gs.colorMaterial, on)) colorMaterialSwitched(on);
        break;
    case GL_NORMALIZE: setState(gs.normalize, on); break;
    case GL_CULL_FACE: setState(gs.cullFace, on); break;
    case GL_TEXTURE_2D: setBatchState(gs.texture2D, on); break;
    case GL_BLEND: setBatchState(gs.blend, on); break;
    case GL_DEPTH_TEST: setBatchState(gs.depthTest, on); break;
    case GL_SCISSOR_TEST: setBatchState(gs.scissorTest, on); break;
    case GL_ALPHA_TEST:
        gs.alphaTest = on;
        if (on) notDrawn(call, "the alpha test");
        break;
    case GL_DITHER: gs.dither = on; break; // eight bits a channel leave nothing to dither
    default: {
        // Mesa 22.3 takes the client arrays here too, as glEnableClientState would.
        if (setClientArray(cap, on)) return;
        const NotDrawnSwitch *other = notDrawnSwitch(cap);
        if (!other) return setError(GL_INVALID_ENUM);
        if (on) {
            gs.otherSwitches.insert(cap);
            notDrawn(call, other->what);
        } else {
            gs.otherSwitches.erase(cap);
        }
    }
    }
}

} // namespace

// Whether `cap` is on; false, with GL_INVALID_ENUM, for what OpenGL 1.1 has no switch of.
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
    case GL_DITHER: return gs.dither;
    default: {
        bool enabled = false;
        if (clientArrayState(cap, enabled)) return enabled; // the client arrays answer too
        if (notDrawnSwitch(cap)) return gs.otherSwitches.count(cap) > 0;
        setError(GL_INVALID_ENUM);
        return false;
    }
    }
}

namespace {

// The factors Mesa 22.3 takes on either side: OpenGL 1.1's, and the colours of the other side
// too, as later OpenGL has them.
bool validBlendFactor(GLenum f)
{
    switch (f) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA_SATURATE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR: return true;
    default: return false;
    }
}

} // namespace

} // namespace gl11

using namespace gl11;

extern "C" {

void glEnable(GLenum cap)
{
    enable(__func__, cap, true);
}

void glDisable(GLenum cap)
{
    enable(__func__, cap, false);
}

GLboolean glIsEnabled(GLenum cap)
{
    if (refusedBetweenBeginEnd()) return GL_FALSE;
    return isEnabled(cap) ? GL_TRUE : GL_FALSE;
}

void glBlendFunc(GLenum source, GLenum destination)
{
    if (refusedBetweenBeginEnd()) return;
    if (!validBlendFactor(source) || !validBlendFactor(destination))
        return setError(GL_INVALID_ENUM);
    // WebGL 2 takes GL_SRC_ALPHA_SATURATE as the source factor only.
    if (destination == GL_SRC_ALPHA_SATURATE)
        notDrawn(__func__, "GL_SRC_ALPHA_SATURATE as the destination factor");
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
    const auto on = [](GLboolean v) { return v ? GLboolean(GL_TRUE) : GLboolean(GL_FALSE); };
    const GLboolean mask[4] = {on(r), on(g), on(b), on(a)};
    setBatchState(gs.colorMask, mask);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (refusedBetweenBeginEnd()) return;
    if (width < 0 || height < 0) return setError(GL_INVALID_VALUE);
    const GLint box[4] = {x, y, width, height};
    setBatchState(gs.scissor, box);
    gs.scissorKnown = true;
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (refusedBetweenBeginEnd()) return;
    if (width < 0 || height < 0) return setError(GL_INVALID_VALUE);
    // No wider or taller than Mesa 22.3's largest viewport.
    width = std::min(width, kLargestViewport);
    height = std::min(height, kLargestViewport);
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
    // glGet answers with the value as given, in double, as Mesa 22.3 keeps it.
    gs.kept[GL_DEPTH_CLEAR_VALUE] = {depth < 0 ? 0.0 : depth > 1 ? 1.0 : depth};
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

// Hints change nothing that the layer or Mesa's llvmpipe draws; they are kept for glGet.
void glHint(GLenum target, GLenum mode)
{
    if (refusedBetweenBeginEnd()) return;
    if (!validEnum(mode, {GL_FASTEST, GL_NICEST, GL_DONT_CARE})) return;
    GLenum *hint = nullptr;
    switch (target) {
    case GL_PERSPECTIVE_CORRECTION_HINT: hint = &gs.hints[0]; break;
    case GL_POINT_SMOOTH_HINT: hint = &gs.hints[1]; break;
    case GL_LINE_SMOOTH_HINT: hint = &gs.hints[2]; break;
    case GL_POLYGON_SMOOTH_HINT: hint = &gs.hints[3]; break;
    case GL_FOG_HINT: hint = &gs.hints[4]; break;
    default: return setError(GL_INVALID_ENUM);
    }
    setState(*hint, mode);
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

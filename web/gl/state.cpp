// Switches and settings: glEnable, blending, the alpha and depth tests, the viewport, clearing,
// polygon modes, line width and point size, glFlush, glGetError.
//
// Whatever the device does per fragment is mirrored there only when a batch is drawn: those
// values change through setBatchState, which draws what was collected under the old value
// first; the others through setState (layer.h says which is which).
#include <algorithm>
#include <cstddef>

#include "arrays.h"
#include "device.h"
#include "draw.h"
#include "layer.h"
#include "lists.h"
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
    {GL_AUTO_NORMAL, GL_AUTO_NORMAL, "an evaluator"},
    {GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4, "an evaluator"},
    {GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4, "an evaluator"},
    {GL_COLOR_LOGIC_OP, GL_COLOR_LOGIC_OP, "the logic operation"},
    {GL_INDEX_LOGIC_OP, GL_INDEX_LOGIC_OP, "colour index mode"},
    {GL_LINE_SMOOTH, GL_LINE_SMOOTH, "antialiasing"},
    {GL_POINT_SMOOTH, GL_POINT_SMOOTH, "antialiasing"},
    {GL_POLYGON_SMOOTH, GL_POLYGON_SMOOTH, "antialiasing"},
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

} // namespace

bool setSwitch(const char *call, GLenum cap, bool on)
{
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) {
        setState(gs.lights[cap - GL_LIGHT0].enabled, on);
        return true;
    }
    if (cap >= GL_CLIP_PLANE0 && cap < GL_CLIP_PLANE0 + kClipPlanes) {
        const unsigned bit = 1u << (cap - GL_CLIP_PLANE0);
        setBatchState(gs.clipPlanes, on ? gs.clipPlanes | bit : gs.clipPlanes & ~bit);
        return true;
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
    case GL_ALPHA_TEST: setBatchState(gs.alphaTest, on); break;
    case GL_FOG: setBatchState(gs.fog, on); break;
    case GL_LINE_STIPPLE: setState(gs.lineStipple, on); break;
    case GL_POLYGON_STIPPLE: setBatchState(gs.polygonStipple, on); break;
    case GL_POLYGON_OFFSET_FILL: setBatchState(gs.offsetFill, on); break;
    case GL_POLYGON_OFFSET_LINE: setState(gs.offsetLine, on); break;
    case GL_POLYGON_OFFSET_POINT: setState(gs.offsetPoint, on); break;
    case GL_DITHER: gs.dither = on; break; // eight bits a channel leave nothing to dither
    default: {
        // Mesa 22.3 takes the client arrays here too, as glEnableClientState would.
        if (setClientArray(cap, on)) return true;
        const NotDrawnSwitch *other = notDrawnSwitch(cap);
        if (!other) return false;
        if (on) {
            gs.otherSwitches.insert(cap);
            notDrawn(call, other->what);
        } else {
            gs.otherSwitches.erase(cap);
        }
    }
    }
    return true;
}

namespace {

void enable(const char *call, GLenum cap, bool on)
{
    if (refusedBetweenBeginEnd()) return;
    if (!setSwitch(call, cap, on)) setError(GL_INVALID_ENUM);
}

} // namespace

// Whether `cap` is on; false, with GL_INVALID_ENUM, for what OpenGL 1.1 has no switch of.
bool isEnabled(GLenum cap)
{
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLights) return gs.lights[cap - GL_LIGHT0].enabled;
    if (cap >= GL_CLIP_PLANE0 && cap < GL_CLIP_PLANE0 + kClipPlanes)
        return gs.clipPlanes >> (cap - GL_CLIP_PLANE0) & 1;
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
    case GL_FOG: return gs.fog;
    case GL_LINE_STIPPLE: return gs.lineStipple;
    case GL_POLYGON_STIPPLE: return gs.polygonStipple;
    case GL_POLYGON_OFFSET_FILL: return gs.offsetFill;
    case GL_POLYGON_OFFSET_LINE: return gs.offsetLine;
    case GL_POLYGON_OFFSET_POINT: return gs.offsetPoint;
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
    if (compiling()) return compile([=] { glEnable(cap); });
    enable(__func__, cap, true);
}

void glDisable(GLenum cap)
{
    if (compiling()) return compile([=] { glDisable(cap); });
    enable(__func__, cap, false);
}

GLboolean glIsEnabled(GLenum cap)
{
    if (refusedBetweenBeginEnd()) return GL_FALSE;
    return isEnabled(cap) ? GL_TRUE : GL_FALSE;
}

void glBlendFunc(GLenum source, GLenum destination)
{
    if (compiling()) return compile([=] { glBlendFunc(source, destination); });
    if (refusedBetweenBeginEnd()) return;
    if (!validBlendFactor(source) || !validBlendFactor(destination))
        return setError(GL_INVALID_ENUM);
    // WebGL 2 takes GL_SRC_ALPHA_SATURATE as the source factor only.
    if (destination == GL_SRC_ALPHA_SATURATE)
        notDrawn(__func__, "GL_SRC_ALPHA_SATURATE as the destination factor");
    setBatchState(gs.blendSrc, source);
    setBatchState(gs.blendDst, destination);
}

void glAlphaFunc(GLenum func, GLclampf ref)
{
    if (compiling()) return compile([=] { glAlphaFunc(func, ref); });
    if (refusedBetweenBeginEnd()) return;
    if (func < GL_NEVER || func > GL_ALWAYS) return setError(GL_INVALID_ENUM);
    setBatchState(gs.alphaFunc, func);
    setBatchState(gs.alphaRef, clamp01(ref));
}

void glDepthFunc(GLenum func)
{
    if (compiling()) return compile([=] { glDepthFunc(func); });
    if (refusedBetweenBeginEnd()) return;
    if (func < GL_NEVER || func > GL_ALWAYS) return setError(GL_INVALID_ENUM);
    setBatchState(gs.depthFunc, func);
}

void glDepthMask(GLboolean flag)
{
    if (compiling()) return compile([=] { glDepthMask(flag); });
    if (refusedBetweenBeginEnd()) return;
    setBatchState(gs.depthMask, flag);
}

void glDepthRange(GLclampd zNear, GLclampd zFar)
{
    if (compiling()) return compile([=] { glDepthRange(zNear, zFar); });
    if (refusedBetweenBeginEnd()) return;
    const GLfloat range[2] = {clamp01(GLfloat(zNear)), clamp01(GLfloat(zFar))};
    setBatchState(gs.depthRange, range);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    if (compiling()) return compile([=] { glColorMask(r, g, b, a); });
    if (refusedBetweenBeginEnd()) return;
    const auto on = [](GLboolean v) { return v ? GLboolean(GL_TRUE) : GLboolean(GL_FALSE); };
    const GLboolean mask[4] = {on(r), on(g), on(b), on(a)};
    setBatchState(gs.colorMask, mask);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (compiling()) return compile([=] { glScissor(x, y, width, height); });
    if (refusedBetweenBeginEnd()) return;
    if (width < 0 || height < 0) return setError(GL_INVALID_VALUE);
    const GLint box[4] = {x, y, width, height};
    setBatchState(gs.scissor, box);
    gs.scissorKnown = true;
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (compiling()) return compile([=] { glViewport(x, y, width, height); });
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
    if (compiling()) return compile([=] { glClearColor(r, g, b, a); });
    if (refusedBetweenBeginEnd()) return;
    const GLfloat color[4] = {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    setState(gs.clearColor, color);
}

void glClearDepth(GLclampd depth)
{
    if (compiling()) return compile([=] { glClearDepth(depth); });
    if (refusedBetweenBeginEnd()) return;
    setState(gs.clearDepth, clamp01(GLfloat(depth)));
    // glGet answers with the value as given, in double, as Mesa 22.3 keeps it.
    gs.kept[GL_DEPTH_CLEAR_VALUE] = {depth < 0 ? 0.0 : depth > 1 ? 1.0 : depth};
}

void glClear(GLbitfield mask)
{
    if (compiling()) return compile([=] { glClear(mask); });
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
    if (compiling()) return compile([=] { glPolygonMode(face, mode); });
    if (refusedBetweenBeginEnd()) return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) return setError(GL_INVALID_ENUM);
    if (face != GL_BACK) setState(gs.polygonMode[0], mode);
    if (face != GL_FRONT) setState(gs.polygonMode[1], mode);
}

void glCullFace(GLenum mode)
{
    if (compiling()) return compile([=] { glCullFace(mode); });
    if (refusedBetweenBeginEnd()) return;
    if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    setState(gs.cullFaceMode, mode);
}

void glFrontFace(GLenum mode)
{
    if (compiling()) return compile([=] { glFrontFace(mode); });
    if (refusedBetweenBeginEnd()) return;
    if (mode != GL_CW && mode != GL_CCW) return setError(GL_INVALID_ENUM);
    setState(gs.frontFace, mode);
}

void glLineWidth(GLfloat width)
{
    if (compiling()) return compile([=] { glLineWidth(width); });
    if (refusedBetweenBeginEnd()) return;
    if (width <= 0) return setError(GL_INVALID_VALUE);
    setState(gs.lineWidth, width);
}

// Taken by each line as it is made, as glLineWidth is: the factor clamped to 1 ... 256.
void glLineStipple(GLint factor, GLushort pattern)
{
    if (compiling()) return compile([=] { glLineStipple(factor, pattern); });
    if (refusedBetweenBeginEnd()) return;
    setState(gs.stippleFactor, std::max(1, std::min(256, factor)));
    setState(gs.stipplePattern, pattern);
}

// The pattern as a 32 x 32 bitmap, read as the pixel store unpacks bitmaps: rows padded to the
// alignment, the row length and the skipped rows and pixels in bits, each byte's highest bit
// first unless GL_UNPACK_LSB_FIRST says otherwise.
static void unpackStipple(const GLubyte *mask, GLuint (&rows)[32])
{
    const std::size_t rowBits = gs.unpackRowLength > 0 ? std::size_t(gs.unpackRowLength) : 32;
    const std::size_t alignment = std::size_t(gs.unpackAlignment);
    const std::size_t rowBytes = ((rowBits + 7) / 8 + alignment - 1) / alignment * alignment;
    for (int y = 0; y < 32; ++y) {
        rows[y] = 0;
        for (int x = 0; x < 32; ++x) {
            const std::size_t bit = std::size_t(gs.unpackSkipPixels + x);
            const GLubyte byte = mask[(std::size_t(gs.unpackSkipRows) + y) * rowBytes + bit / 8];
            const int shift = gs.unpackLsbFirst ? int(bit % 8) : 7 - int(bit % 8);
            rows[y] |= GLuint(byte >> shift & 1) << (31 - x);
        }
    }
}

// The pattern once unpacked, read when a batch is drawn.
static void setStipple(const GLuint (&rows)[32])
{
    if (refusedBetweenBeginEnd()) return;
    setBatchState(gs.stippleRows, rows);
}

void glPolygonStipple(const GLubyte *mask)
{
    GLuint rows[32];
    unpackStipple(mask, rows);
    // A display list keeps the pattern as the pixel store unpacks it now.
    if (compiling()) {
        struct Rows {
            GLuint rows[32];
        } kept;
        std::copy(rows, rows + 32, kept.rows);
        return compile([kept] { setStipple(kept.rows); });
    }
    setStipple(rows);
}

void glPointSize(GLfloat size)
{
    if (compiling()) return compile([=] { glPointSize(size); });
    if (refusedBetweenBeginEnd()) return;
    if (size <= 0) return setError(GL_INVALID_VALUE);
    setState(gs.pointSize, size);
}

// ---- Fog ----
// Read when a batch is drawn (shaders.cpp), and by each vertex while it is on (vertex.cpp).

static void setFog(GLenum pname, const GLfloat *p)
{
    if (refusedBetweenBeginEnd()) return;
    switch (pname) {
    case GL_FOG_MODE: {
        const GLenum mode = GLenum(GLint(p[0]));
        if (mode != GL_LINEAR && mode != GL_EXP && mode != GL_EXP2) return setError(GL_INVALID_ENUM);
        setBatchState(gs.fogMode, mode);
        break;
    }
    case GL_FOG_DENSITY:
        if (p[0] < 0) return setError(GL_INVALID_VALUE);
        setBatchState(gs.fogDensity, p[0]);
        break;
    case GL_FOG_START: setBatchState(gs.fogStart, p[0]); break;
    case GL_FOG_END: setBatchState(gs.fogEnd, p[0]); break;
    case GL_FOG_INDEX: setState(gs.fogIndex, p[0]); break; // colour indices draw nothing here
    case GL_FOG_COLOR: {
        const GLfloat color[4] = {clamp01(p[0]), clamp01(p[1]), clamp01(p[2]), clamp01(p[3])};
        setBatchState(gs.fogColor, color);
        break;
    }
    default: setError(GL_INVALID_ENUM);
    }
}

void glFogfv(GLenum pname, const GLfloat *params)
{
    if (compiling())
        return compile([=, values = copied(params, pname == GL_FOG_COLOR ? 4 : 1)] {
            glFogfv(pname, pointerTo(values));
        });
    setFog(pname, params);
}

void glFogiv(GLenum pname, const GLint *params)
{
    if (compiling())
        return compile([=, values = copied(params, pname == GL_FOG_COLOR ? 4 : 1)] {
            glFogiv(pname, pointerTo(values));
        });
    if (refusedBetweenBeginEnd()) return;
    GLfloat p[4] = {GLfloat(params[0]), 0, 0, 0};
    if (pname == GL_FOG_COLOR) {
        // Integer colours map their whole range onto [-1, 1].
        for (int i = 0; i < 4; ++i)
            p[i] = GLfloat((2.0 * params[i] + 1) / 4294967295.0);
    }
    setFog(pname, p);
}

// The scalar forms take only the values of one number.
void glFogf(GLenum pname, GLfloat param)
{
    if (compiling()) return compile([=] { glFogf(pname, param); });
    if (refusedBetweenBeginEnd()) return;
    if (pname == GL_FOG_COLOR) return setError(GL_INVALID_ENUM);
    setFog(pname, &param);
}

void glFogi(GLenum pname, GLint param)
{
    if (compiling()) return compile([=] { glFogi(pname, param); });
    if (refusedBetweenBeginEnd()) return;
    if (pname == GL_FOG_COLOR) return setError(GL_INVALID_ENUM);
    const GLfloat value = GLfloat(param);
    setFog(pname, &value);
}

// Filled polygons draw with it on the device; the layer's lines and points of polygons take it
// at glEnd: so it is batch state for both.
void glPolygonOffset(GLfloat factor, GLfloat units)
{
    if (compiling()) return compile([=] { glPolygonOffset(factor, units); });
    if (refusedBetweenBeginEnd()) return;
    setBatchState(gs.offsetFactor, factor);
    setBatchState(gs.offsetUnits, units);
}

// Hints change nothing that the layer or Mesa's llvmpipe draws; they are kept for glGet.
void glHint(GLenum target, GLenum mode)
{
    if (compiling()) return compile([=] { glHint(target, mode); });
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

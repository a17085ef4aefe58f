// The attribute stacks: glPushAttrib and glPopAttrib for the server's groups of state,
// glPushClientAttrib and glPopClientAttrib for the client's.
//
// Each group is saved as the values it holds and put back through the same setters as its own
// entry points (layer.h's rule): a value that the collected primitives draw with draws them
// first, and one that comes back as it is changes nothing. What the layer keeps of what it does
// not draw (the stencil buffer's settings, pixel transfer, the logic operation, the hints, the
// switches of kNotDrawn) is saved and put back with its group too, so that glGet answers after
// glPopAttrib as on Mesa 22.3. Both stacks are 16 deep, as Mesa 22.3's are.
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "arrays.h"
#include "layer.h"
#include "lists.h"
#include "lighting.h"
#include "texture.h"
#include "vertex.h"

namespace gl11 {
namespace {

constexpr std::size_t kAttribDepth = 16;

// Every switch of GL_ENABLE_BIT that the layer keeps.
struct Enables {
    bool alphaTest, blend, colorMaterial, cullFace, depthTest, fog, lighting, normalize;
    bool offsetFill, offsetLine, offsetPoint, scissorTest, texture2D;
    bool lights[kLights];
    unsigned clipPlanes;
    bool lineStipple, polygonStipple, dither;
};

// The bound texture's parameters and the texture environment (GL_TEXTURE_BIT).
struct TextureGroup {
    bool texture2D;
    GLuint bound;
    Texture parameters; // of the texture bound: its filters, wraps and border
    GLenum environmentMode;
    GLfloat environmentColor[4];
};

// What one glPushAttrib saved: the groups its mask names, each with its values. The values of
// groups it does not name are left as they were.
struct Saved {
    GLbitfield mask;
    // GL_CURRENT_BIT
    Vec4 color, texCoord;
    float normal[3];
    bool edgeFlag;
    // GL_POINT_BIT, GL_LINE_BIT
    GLfloat pointSize, lineWidth;
    bool lineStipple;
    GLint stippleFactor;
    GLushort stipplePattern;
    // GL_POLYGON_BIT, GL_POLYGON_STIPPLE_BIT
    bool cullFace, offsetFill, offsetLine, offsetPoint, polygonStipple;
    GLuint stippleRows[32];
    GLenum cullFaceMode, frontFace, polygonMode[2];
    GLfloat offsetFactor, offsetUnits;
    // GL_LIGHTING_BIT
    bool lighting, colorMaterial, localViewer, twoSide;
    Light lights[kLights];
    Material material[2];
    Vec4 lightModelAmbient;
    GLenum colorMaterialFace, colorMaterialMode, shadeModel;
    // GL_FOG_BIT
    bool fog;
    GLenum fogMode;
    GLfloat fogDensity, fogStart, fogEnd, fogIndex, fogColor[4];
    // GL_DEPTH_BUFFER_BIT
    bool depthTest;
    GLenum depthFunc;
    GLfloat clearDepth;
    GLboolean depthMask;
    // GL_VIEWPORT_BIT
    GLint viewport[4];
    GLfloat depthRange[2];
    // GL_TRANSFORM_BIT
    GLenum matrixMode;
    bool normalize;
    Vec4 clipPlane[kClipPlanes];
    unsigned clipPlanes;
    // GL_ENABLE_BIT
    Enables enables;
    // GL_COLOR_BUFFER_BIT
    bool alphaTest, blend, dither;
    GLenum alphaFunc, blendSrc, blendDst;
    GLfloat alphaRef, clearColor[4];
    GLboolean colorMask[4];
    // GL_TEXTURE_BIT
    TextureGroup texture;
    // GL_SCISSOR_BIT
    bool scissorTest;
    GLint scissor[4];
    // GL_LIST_BIT
    GLuint listBase;
    // GL_HINT_BIT
    GLenum hints[5];
    // What is kept of what the layer does not draw, for every group: the values glGet answers
    // and the switches that are on.
    std::map<GLenum, std::vector<double>> kept;
    std::set<GLenum> otherSwitches;
};

std::vector<Saved> attribStack;

Enables enablesNow()
{
    Enables e{gs.alphaTest,  gs.blend,       gs.colorMaterial, gs.cullFace, gs.depthTest,
              gs.fog,        gs.lighting,    gs.normalize,     gs.offsetFill, gs.offsetLine,
              gs.offsetPoint, gs.scissorTest, gs.texture2D,     {},           gs.clipPlanes,
              gs.lineStipple, gs.polygonStipple, gs.dither};
    for (int i = 0; i < kLights; ++i)
        e.lights[i] = gs.lights[i].enabled;
    return e;
}

// The switches back as glEnable and glDisable set them: colour material switched on takes the
// current colour at once.
void restore(const Enables &e)
{
    const struct {
        GLenum cap;
        bool on;
    } switches[] = {{GL_ALPHA_TEST, e.alphaTest},
                    {GL_BLEND, e.blend},
                    {GL_COLOR_MATERIAL, e.colorMaterial},
                    {GL_CULL_FACE, e.cullFace},
                    {GL_DEPTH_TEST, e.depthTest},
                    {GL_FOG, e.fog},
                    {GL_LIGHTING, e.lighting},
                    {GL_NORMALIZE, e.normalize},
                    {GL_POLYGON_OFFSET_FILL, e.offsetFill},
                    {GL_POLYGON_OFFSET_LINE, e.offsetLine},
                    {GL_POLYGON_OFFSET_POINT, e.offsetPoint},
                    {GL_SCISSOR_TEST, e.scissorTest},
                    {GL_TEXTURE_2D, e.texture2D},
                    {GL_LINE_STIPPLE, e.lineStipple},
                    {GL_POLYGON_STIPPLE, e.polygonStipple}};
    for (const auto &s : switches)
        setSwitch("glPopAttrib", s.cap, s.on);
    for (int i = 0; i < kLights; ++i)
        setSwitch("glPopAttrib", GL_LIGHT0 + GLenum(i), e.lights[i]);
    setBatchState(gs.clipPlanes, e.clipPlanes);
    gs.dither = e.dither;
}

// The groups besides GL_ENABLE_BIT that hold each switch the layer does not draw.
GLbitfield groupsOfOtherSwitch(GLenum cap)
{
    switch (cap) {
    case GL_POINT_SMOOTH: return GL_POINT_BIT;
    case GL_LINE_SMOOTH: return GL_LINE_BIT;
    case GL_POLYGON_SMOOTH: return GL_POLYGON_BIT;
    case GL_COLOR_LOGIC_OP:
    case GL_INDEX_LOGIC_OP: return GL_COLOR_BUFFER_BIT;
    case GL_STENCIL_TEST: return GL_STENCIL_BUFFER_BIT;
    case GL_TEXTURE_1D:
    case GL_TEXTURE_GEN_S:
    case GL_TEXTURE_GEN_T:
    case GL_TEXTURE_GEN_R:
    case GL_TEXTURE_GEN_Q: return GL_TEXTURE_BIT;
    default: return GL_EVAL_BIT; // the evaluators' maps and GL_AUTO_NORMAL
    }
}

// The group of each value kept for glGet of what the layer does not draw (notdrawn.cpp).
GLbitfield groupOfKept(GLenum pname)
{
    switch (pname) {
    case GL_CURRENT_INDEX: return GL_CURRENT_BIT;
    case GL_DEPTH_CLEAR_VALUE: return GL_DEPTH_BUFFER_BIT;
    case GL_DRAW_BUFFER:
    case GL_INDEX_WRITEMASK:
    case GL_INDEX_CLEAR_VALUE:
    case GL_LOGIC_OP_MODE: return GL_COLOR_BUFFER_BIT;
    case GL_STENCIL_FUNC:
    case GL_STENCIL_REF:
    case GL_STENCIL_VALUE_MASK:
    case GL_STENCIL_FAIL:
    case GL_STENCIL_PASS_DEPTH_FAIL:
    case GL_STENCIL_PASS_DEPTH_PASS:
    case GL_STENCIL_WRITEMASK:
    case GL_STENCIL_CLEAR_VALUE: return GL_STENCIL_BUFFER_BIT;
    case GL_ACCUM_CLEAR_VALUE: return GL_ACCUM_BUFFER_BIT;
    case GL_READ_BUFFER:
    case GL_ZOOM_X:
    case GL_ZOOM_Y:
    case GL_MAP_COLOR:
    case GL_MAP_STENCIL:
    case GL_INDEX_SHIFT:
    case GL_INDEX_OFFSET:
    case GL_RED_SCALE:
    case GL_RED_BIAS:
    case GL_GREEN_SCALE:
    case GL_GREEN_BIAS:
    case GL_BLUE_SCALE:
    case GL_BLUE_BIAS:
    case GL_ALPHA_SCALE:
    case GL_ALPHA_BIAS:
    case GL_DEPTH_SCALE:
    case GL_DEPTH_BIAS: return GL_PIXEL_MODE_BIT;
    default: return 0; // the render mode, which no group holds
    }
}

Saved save(GLbitfield mask)
{
    Saved s{};
    s.mask = mask;
    if (mask & GL_CURRENT_BIT) {
        s.color = gs.color;
        s.texCoord = gs.texCoord;
        std::copy(gs.normalIn, gs.normalIn + 3, s.normal);
        s.edgeFlag = gs.edgeFlag;
    }
    if (mask & GL_POINT_BIT) s.pointSize = gs.pointSize;
    if (mask & GL_LINE_BIT) {
        s.lineWidth = gs.lineWidth, s.lineStipple = gs.lineStipple;
        s.stippleFactor = gs.stippleFactor, s.stipplePattern = gs.stipplePattern;
    }
    if (mask & GL_POLYGON_STIPPLE_BIT) std::copy(gs.stippleRows, gs.stippleRows + 32, s.stippleRows);
    if (mask & GL_POLYGON_BIT) {
        s.cullFace = gs.cullFace;
        s.cullFaceMode = gs.cullFaceMode;
        s.frontFace = gs.frontFace;
        s.polygonMode[0] = gs.polygonMode[0], s.polygonMode[1] = gs.polygonMode[1];
        s.offsetFill = gs.offsetFill, s.offsetLine = gs.offsetLine, s.offsetPoint = gs.offsetPoint;
        s.offsetFactor = gs.offsetFactor, s.offsetUnits = gs.offsetUnits;
        s.polygonStipple = gs.polygonStipple;
    }
    if (mask & GL_LIGHTING_BIT) {
        s.lighting = gs.lighting;
        std::copy(gs.lights, gs.lights + kLights, s.lights);
        s.material[0] = gs.material[0], s.material[1] = gs.material[1];
        s.lightModelAmbient = gs.lightModelAmbient;
        s.localViewer = gs.localViewer, s.twoSide = gs.twoSide;
        s.colorMaterial = gs.colorMaterial;
        s.colorMaterialFace = gs.colorMaterialFace, s.colorMaterialMode = gs.colorMaterialMode;
        s.shadeModel = gs.shadeModel;
    }
    if (mask & GL_FOG_BIT) {
        s.fog = gs.fog, s.fogMode = gs.fogMode, s.fogDensity = gs.fogDensity;
        s.fogStart = gs.fogStart, s.fogEnd = gs.fogEnd, s.fogIndex = gs.fogIndex;
        std::copy(gs.fogColor, gs.fogColor + 4, s.fogColor);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        s.depthTest = gs.depthTest, s.depthFunc = gs.depthFunc;
        s.clearDepth = gs.clearDepth, s.depthMask = gs.depthMask;
    }
    if (mask & GL_VIEWPORT_BIT) {
        std::copy(gs.viewport, gs.viewport + 4, s.viewport);
        s.depthRange[0] = gs.depthRange[0], s.depthRange[1] = gs.depthRange[1];
    }
    if (mask & GL_TRANSFORM_BIT) {
        s.matrixMode = gs.matrixMode, s.normalize = gs.normalize;
        std::copy(gs.clipPlane, gs.clipPlane + kClipPlanes, s.clipPlane);
        s.clipPlanes = gs.clipPlanes;
    }
    if (mask & GL_ENABLE_BIT) s.enables = enablesNow();
    if (mask & GL_COLOR_BUFFER_BIT) {
        s.alphaTest = gs.alphaTest, s.alphaFunc = gs.alphaFunc, s.alphaRef = gs.alphaRef;
        s.blend = gs.blend, s.blendSrc = gs.blendSrc, s.blendDst = gs.blendDst;
        std::copy(gs.clearColor, gs.clearColor + 4, s.clearColor);
        std::copy(gs.colorMask, gs.colorMask + 4, s.colorMask);
        s.dither = gs.dither;
    }
    if (mask & GL_TEXTURE_BIT) {
        TextureGroup &t = s.texture;
        t.texture2D = gs.texture2D;
        t.bound = gs.boundTexture;
        const Texture &bound = gs.textures[gs.boundTexture];
        t.parameters.minFilter = bound.minFilter, t.parameters.magFilter = bound.magFilter;
        t.parameters.wrapS = bound.wrapS, t.parameters.wrapT = bound.wrapT;
        std::copy(bound.border, bound.border + 4, t.parameters.border);
        t.environmentMode = gs.textureEnvMode;
        std::copy(gs.textureEnvColor, gs.textureEnvColor + 4, t.environmentColor);
    }
    if (mask & GL_SCISSOR_BIT) {
        s.scissorTest = gs.scissorTest;
        std::copy(gs.scissor, gs.scissor + 4, s.scissor);
    }
    if (mask & GL_LIST_BIT) s.listBase = gs.listBase;
    if (mask & GL_HINT_BIT) std::copy(gs.hints, gs.hints + 5, s.hints);
    for (const auto &entry : gs.kept)
        if (groupOfKept(entry.first) & mask) s.kept.insert(entry);
    for (GLenum cap : gs.otherSwitches)
        if ((groupsOfOtherSwitch(cap) | GL_ENABLE_BIT) & mask) s.otherSwitches.insert(cap);
    return s;
}

// The values kept of what is not drawn, back as the groups of `mask` held them: those set
// since are forgotten, so that glGet answers what it answered before.
void restoreKept(const Saved &s, GLbitfield mask)
{
    for (auto at = gs.kept.begin(); at != gs.kept.end();)
        at = groupOfKept(at->first) & mask ? gs.kept.erase(at) : std::next(at);
    for (const auto &entry : s.kept)
        gs.kept.insert(entry);
    for (auto at = gs.otherSwitches.begin(); at != gs.otherSwitches.end();)
        at = (groupsOfOtherSwitch(*at) | GL_ENABLE_BIT) & mask ? gs.otherSwitches.erase(at)
                                                               : std::next(at);
    for (GLenum cap : s.otherSwitches)
        gs.otherSwitches.insert(cap);
}

void restore(const Saved &s)
{
    const GLbitfield mask = s.mask;
    if (mask & GL_CURRENT_BIT) {
        gs.color = s.color;
        gs.texCoord = s.texCoord;
        std::copy(s.normal, s.normal + 3, gs.normalIn);
        gs.edgeFlag = s.edgeFlag;
    }
    if (mask & GL_POINT_BIT) setState(gs.pointSize, s.pointSize);
    if (mask & GL_LINE_BIT) {
        setState(gs.lineWidth, s.lineWidth);
        setState(gs.lineStipple, s.lineStipple);
        setState(gs.stippleFactor, s.stippleFactor);
        setState(gs.stipplePattern, s.stipplePattern);
    }
    if (mask & GL_POLYGON_STIPPLE_BIT) setBatchState(gs.stippleRows, s.stippleRows);
    // The switches first, so that the groups' own values below have the last word (colour
    // material switched on takes the current colour, which the lighting group then puts back).
    if (mask & GL_ENABLE_BIT) restore(s.enables);
    if (mask & GL_POLYGON_BIT) {
        setState(gs.cullFace, s.cullFace);
        setState(gs.cullFaceMode, s.cullFaceMode);
        setState(gs.frontFace, s.frontFace);
        setState(gs.polygonMode, s.polygonMode);
        setBatchState(gs.offsetFill, s.offsetFill);
        setState(gs.offsetLine, s.offsetLine);
        setState(gs.offsetPoint, s.offsetPoint);
        setBatchState(gs.offsetFactor, s.offsetFactor);
        setBatchState(gs.offsetUnits, s.offsetUnits);
        setBatchState(gs.polygonStipple, s.polygonStipple);
    }
    if (mask & GL_LIGHTING_BIT) {
        setState(gs.lighting, s.lighting);
        std::copy(s.lights, s.lights + kLights, gs.lights);
        gs.material[0] = s.material[0], gs.material[1] = s.material[1];
        setState(gs.lightModelAmbient, s.lightModelAmbient);
        setState(gs.localViewer, s.localViewer);
        setState(gs.twoSide, s.twoSide);
        setState(gs.colorMaterial, s.colorMaterial);
        setState(gs.colorMaterialFace, s.colorMaterialFace);
        setState(gs.colorMaterialMode, s.colorMaterialMode);
        setState(gs.shadeModel, s.shadeModel);
    }
    if (mask & GL_FOG_BIT) {
        setBatchState(gs.fog, s.fog);
        setBatchState(gs.fogMode, s.fogMode);
        setBatchState(gs.fogDensity, s.fogDensity);
        setBatchState(gs.fogStart, s.fogStart);
        setBatchState(gs.fogEnd, s.fogEnd);
        setState(gs.fogIndex, s.fogIndex);
        setBatchState(gs.fogColor, s.fogColor);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        setBatchState(gs.depthTest, s.depthTest);
        setBatchState(gs.depthFunc, s.depthFunc);
        setState(gs.clearDepth, s.clearDepth);
        setBatchState(gs.depthMask, s.depthMask);
    }
    if (mask & GL_VIEWPORT_BIT) {
        setBatchState(gs.viewport, s.viewport);
        setBatchState(gs.depthRange, s.depthRange);
    }
    if (mask & GL_TRANSFORM_BIT) {
        setState(gs.matrixMode, s.matrixMode);
        setState(gs.normalize, s.normalize);
        std::copy(s.clipPlane, s.clipPlane + kClipPlanes, gs.clipPlane);
        setBatchState(gs.clipPlanes, s.clipPlanes);
    }
    if (mask & GL_COLOR_BUFFER_BIT) {
        setBatchState(gs.alphaTest, s.alphaTest);
        setBatchState(gs.alphaFunc, s.alphaFunc);
        setBatchState(gs.alphaRef, s.alphaRef);
        setBatchState(gs.blend, s.blend);
        setBatchState(gs.blendSrc, s.blendSrc);
        setBatchState(gs.blendDst, s.blendDst);
        setState(gs.clearColor, s.clearColor);
        setBatchState(gs.colorMask, s.colorMask);
        gs.dither = s.dither;
    }
    if (mask & GL_TEXTURE_BIT) {
        // The texture bound then is bound again (made anew if it was deleted since), and takes
        // back the parameters it had.
        const TextureGroup &t = s.texture;
        setBatchState(gs.texture2D, t.texture2D);
        if (setBatchState(gs.boundTexture, t.bound)) gs.textures[t.bound];
        setBoundTextureParameters(t.parameters);
        setBatchState(gs.textureEnvMode, t.environmentMode);
        setBatchState(gs.textureEnvColor, t.environmentColor);
    }
    if (mask & GL_SCISSOR_BIT) {
        setBatchState(gs.scissorTest, s.scissorTest);
        setBatchState(gs.scissor, s.scissor);
    }
    if (mask & GL_LIST_BIT) setState(gs.listBase, s.listBase);
    if (mask & GL_HINT_BIT) std::copy(s.hints, s.hints + 5, gs.hints);
    restoreKept(s, mask);
}

// ---- The client's stack ----

struct SavedClient {
    GLbitfield mask;
    GLint unpackAlignment, unpackRowLength, unpackSkipRows, unpackSkipPixels;
    GLboolean unpackSwapBytes, unpackLsbFirst;
    GLint packAlignment, packRowLength, packSkipRows, packSkipPixels;
    GLboolean packSwapBytes, packLsbFirst;
    ClientArrays arrays;
};

std::vector<SavedClient> clientStack;

} // namespace

int attribStackDepth(bool client)
{
    return int(client ? clientStack.size() : attribStack.size());
}

} // namespace gl11

using namespace gl11;

extern "C" {

void glPushAttrib(GLbitfield mask)
{
    if (compiling()) return compile([=] { glPushAttrib(mask); });
    if (refusedBetweenBeginEnd()) return;
    if (attribStack.size() >= kAttribDepth) return setError(GL_STACK_OVERFLOW);
    attribStack.push_back(save(mask));
}

void glPopAttrib()
{
    if (compiling()) return compile([=] { glPopAttrib(); });
    if (refusedBetweenBeginEnd()) return;
    if (attribStack.empty()) return setError(GL_STACK_UNDERFLOW);
    const Saved saved = attribStack.back();
    attribStack.pop_back();
    restore(saved);
}

void glPushClientAttrib(GLbitfield mask)
{
    if (refusedBetweenBeginEnd()) return;
    if (clientStack.size() >= kAttribDepth) return setError(GL_STACK_OVERFLOW);
    SavedClient s{};
    s.mask = mask;
    if (mask & GL_CLIENT_PIXEL_STORE_BIT) {
        s.unpackAlignment = gs.unpackAlignment, s.unpackRowLength = gs.unpackRowLength;
        s.unpackSkipRows = gs.unpackSkipRows, s.unpackSkipPixels = gs.unpackSkipPixels;
        s.unpackSwapBytes = gs.unpackSwapBytes, s.unpackLsbFirst = gs.unpackLsbFirst;
        s.packAlignment = gs.packAlignment, s.packRowLength = gs.packRowLength;
        s.packSkipRows = gs.packSkipRows, s.packSkipPixels = gs.packSkipPixels;
        s.packSwapBytes = gs.packSwapBytes, s.packLsbFirst = gs.packLsbFirst;
    }
    if (mask & GL_CLIENT_VERTEX_ARRAY_BIT) s.arrays = clientArrays();
    clientStack.push_back(s);
}

void glPopClientAttrib()
{
    if (refusedBetweenBeginEnd()) return;
    if (clientStack.empty()) return setError(GL_STACK_UNDERFLOW);
    const SavedClient s = clientStack.back();
    clientStack.pop_back();
    if (s.mask & GL_CLIENT_PIXEL_STORE_BIT) {
        gs.unpackAlignment = s.unpackAlignment, gs.unpackRowLength = s.unpackRowLength;
        gs.unpackSkipRows = s.unpackSkipRows, gs.unpackSkipPixels = s.unpackSkipPixels;
        gs.unpackSwapBytes = s.unpackSwapBytes, gs.unpackLsbFirst = s.unpackLsbFirst;
        gs.packAlignment = s.packAlignment, gs.packRowLength = s.packRowLength;
        gs.packSkipRows = s.packSkipRows, gs.packSkipPixels = s.packSkipPixels;
        gs.packSwapBytes = s.packSwapBytes, gs.packLsbFirst = s.packLsbFirst;
    }
    if (s.mask & GL_CLIENT_VERTEX_ARRAY_BIT) setClientArrays(s.arrays);
}

} // extern "C"

// OpenGL 1.1's fixed function, drawn through WebGL 2: the state the layer's files share.
//
// The layer does per vertex, on the processor, what an OpenGL 1.1 implementation does per
// vertex: the model-view and projection matrices, the lighting equation, the texture matrix.
// It then hands WebGL 2 finished triangles and lines in clip space, with one colour and one
// texture coordinate per vertex, and a shader that interpolates, samples, applies the texture
// environment and the alpha test, each in a variant of its own.
// What WebGL cannot draw as OpenGL 1.1 does (quads, polygons in line or point mode, lines
// wider than one pixel, points of any size) the layer turns into triangles and lines itself,
// covering the pixels that OpenGL's own rules pick. A glBegin/glEnd pair that is given again
// in the next frame as it was, with everything its result depends on as it was, is drawn from
// what the device still holds of it (cache.cpp states the rule).
//
// The entry points keep OpenGL's C names and meaning, so a program written for OpenGL 1.1
// builds against this layer unchanged.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <set>
#include <type_traits>
#include <vector>

#include "draw.h"
#include "lighting.h"
#include "matrix.h"
#include "texture.h"
#include "vertex.h"

// Where each part lives, and the header that declares what it offers the others:
//   layer.h, layer.cpp    the state below, errors, and the rule every entry point keeps
//   matrix.h, .cpp        matrix modes and stacks, and the matrices the vertex work uses
//   vertex.h, .cpp        immediate mode: current values, glBegin ... glEnd, per-vertex work
//   cache.h, .cpp         a glBegin/glEnd pair's result kept from one frame to the next, and
//                         the rule by which it is drawn again
//   lighting.h, .cpp      lights, materials, the lighting equation
//   texture.h, .cpp       texture objects, their images and parameters, the texture
//                         environment, the pixel store
//   state.cpp             switches and settings: glEnable, blending, depth, viewport, clear...
//   attributes.cpp        the attribute stacks: glPushAttrib, glPushClientAttrib and their pops
//   lists.h, .cpp         display lists: which calls a list keeps, and how it runs them
//   primitive.h, .cpp     rasterisation: faces, polygon modes, points, line clipping
//   lines.h, .cpp         lines as Mesa's software rasteriser covers pixels
//   draw.h, .cpp          batches, kept by their place in the frame, and the device's copy of
//                         the per-fragment state
//   shaders.h, .cpp       the device's two shaders and the key that picks their variants: the
//                         texture, its environment and the alpha test
//   device.h              the WebGL 2 calls the layer draws with, filled by device_browser.cpp
//                         in the browser and device_native.cpp for the tests, and counted by
//                         bench_browser.cpp in the bench build (BENCH=ON)
//   queries.cpp           glGet*, glGetString, glReadPixels and the other questions a program
//                         asks of the state, and the values kept only to answer them
//   notdrawn.cpp          the OpenGL 1.1 entry points the layer does not draw: each checks its
//                         arguments as OpenGL does and says once what it does not draw
//   glu.cpp, glutshapes.cpp, glut_browser.cpp: GLU, GLUT's sphere and GLUT's mends, which
//                         offer only OpenGL's own names (<GL/glu.h>, <GL/glut.h>)
//
// Every OpenGL 1.1 entry point is defined by one of these files, so that no call of a program
// reaches the driver (natively) or Emscripten's own WebGL functions (in the browser) behind the
// layer's back.

namespace gl11 {

constexpr int kLights = 8;
constexpr int kClipPlanes = 8; // as many as Mesa 22.3 offers (GL_MAX_CLIP_PLANES)
// The widest and tallest viewport, as Mesa 22.3 has it.
constexpr GLsizei kLargestViewport = 16384;

// Every plain value of the context: all that OpenGL keeps but the matrix stacks, the texture
// objects and what changes nothing drawn. A value the layer adds goes here, whoever reads it: a
// glBegin/glEnd pair's finished primitives are drawn again from last frame only while all of
// these are as they were then (cache.h), so a value here can never be missed by that
// comparison. It must stay a plain record, compared byte for byte.
struct Values {
    // Matrices: the mode here, the stacks in State.
    GLenum matrixMode = GL_MODELVIEW;

    // Current values and the primitive being specified.
    Vec4 color{1, 1, 1, 1};
    float normalIn[3] = {0, 0, 1};
    Vec4 texCoord{0, 0, 0, 1};
    bool edgeFlag = true;
    GLenum primitive = 0; // between glBegin and glEnd, its mode; else 0
    bool inside = false;
    // Drawing the quads of glDrawElements, which Mesa 22.3 splits from the second corner to
    // the fourth whatever their shading (arrays.cpp, primitive.cpp).
    bool elementQuads = false;

    // Lighting.
    bool lighting = false;
    // Light 0 starts with white diffuse and specular parts; the others with black ones.
    Light lights[kLights] = {Light{{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};
    Material material[2]; // front, back
    Vec4 lightModelAmbient{0.2f, 0.2f, 0.2f, 1};
    bool localViewer = false, twoSide = false;
    bool colorMaterial = false;
    // The material's parts that glMaterial set outside glBegin/glEnd since current values were
    // last settled (settleCurrentValues, vertex.h), as MaterialPart bits (lighting.h), by face.
    unsigned materialWritten[2] = {0, 0};
    GLenum colorMaterialFace = GL_FRONT_AND_BACK, colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    bool normalize = false;
    GLenum shadeModel = GL_SMOOTH;

    // The program's clip planes, in eye coordinates as glClipPlane placed them, and which are
    // on: bit k for GL_CLIP_PLANE0 + k.
    Vec4 clipPlane[kClipPlanes] = {};
    unsigned clipPlanes = 0;

    // Rasterisation.
    GLenum polygonMode[2] = {GL_FILL, GL_FILL}; // front, back
    bool cullFace = false;
    GLenum cullFaceMode = GL_BACK, frontFace = GL_CCW;
    GLfloat lineWidth = 1, pointSize = 1;
    // Polygon stipple: the pattern's 32 rows from the window's bottom, pixel x of a row in bit
    // 31 - x (shaders.cpp).
    bool polygonStipple = false;
    GLuint stippleRows[32] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu};
    // Line stipple, which the layer draws as the pieces of each line that the pattern keeps.
    bool lineStipple = false;
    GLint stippleFactor = 1;
    GLushort stipplePattern = 0xffff;
    // Polygon offset: the device's for filled polygons, the layer's own for their lines and
    // points (primitive.cpp).
    bool offsetFill = false, offsetLine = false, offsetPoint = false;
    GLfloat offsetFactor = 0, offsetUnits = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    bool viewportKnown = false; // the context's first viewport is the window's size
    GLfloat depthRange[2] = {0, 1};

    // Per-fragment operations, mirrored on the device when a batch is drawn.
    bool blend = false, depthTest = false, alphaTest = false, scissorTest = false;
    GLenum alphaFunc = GL_ALWAYS;
    GLfloat alphaRef = 0; // clamped to [0, 1]
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO;
    GLenum depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint scissor[4] = {0, 0, 0, 0};
    bool scissorKnown = false; // the context's first scissor box is the window's too
    bool dither = true;        // kept for glIsEnabled: nothing is dithered
    GLfloat clearColor[4] = {0, 0, 0, 0};
    GLfloat clearDepth = 1;

    // Fog, drawn by the shaders from each vertex's eye depth (shaders.cpp).
    bool fog = false;
    GLenum fogMode = GL_EXP;
    GLfloat fogDensity = 1, fogStart = 0, fogEnd = 1, fogIndex = 0;
    GLfloat fogColor[4] = {0, 0, 0, 0}; // clamped to [0, 1]

    // Textures: which is bound, its environment and how images are unpacked; the objects in
    // State.
    bool texture2D = false;
    GLuint boundTexture = 0;
    GLuint nextTextureName = 1;
    GLenum textureEnvMode = GL_MODULATE;
    GLfloat textureEnvColor[4] = {0, 0, 0, 0}; // clamped to [0, 1]
    GLint unpackAlignment = 4, unpackRowLength = 0, unpackSkipRows = 0, unpackSkipPixels = 0;
    GLboolean unpackSwapBytes = GL_FALSE, unpackLsbFirst = GL_FALSE;
    // How glReadPixels packs what it reads.
    GLint packAlignment = 4, packRowLength = 0, packSkipRows = 0, packSkipPixels = 0;
    GLboolean packSwapBytes = GL_FALSE, packLsbFirst = GL_FALSE;

    // The hints (perspective correction, point, line and polygon smoothing, fog), kept for
    // glGet: they change nothing the layer draws.
    GLenum hints[5] = {GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE};

    // Display lists (lists.cpp): the list being made (0 for none) and how, and the base that
    // glCallLists adds to its names. `compiling` says that calls go into the list: it is off
    // while a call of GL_COMPILE_AND_EXECUTE runs.
    GLuint listIndex = 0;
    GLenum listMode = 0;
    bool compiling = false;
    GLuint listBase = 0;
    int listDepth = 0; // lists running, one inside another (primitive.cpp splits their quads)

    GLenum error = GL_NO_ERROR;
};
static_assert(std::is_trivially_copyable<Values>::value,
              "Values is compared byte for byte: what is not a plain value goes into State");

// The context: its plain values, and what is not one. Whatever is added here and is read by
// the vertex work or the assembly of a glBegin/glEnd pair must also join the cache's key
// (cache.cpp), which takes the tops of the matrix stacks and whether a texture draws.
struct State : Values {
    std::vector<Mat4> modelview{Mat4::identity()}, projection{Mat4::identity()},
        texture{Mat4::identity()};
    std::map<GLuint, Texture> textures; // name 0 is the default texture

    // Settings that change nothing the layer draws, kept for glIsEnabled and glGet: the
    // switches of kNotDrawn (state.cpp) that are on.
    std::set<GLenum> otherSwitches;
    // What the entry points that the layer does not draw were given (notdrawn.cpp), by the
    // name glGet asks for it with; until then glGet answers OpenGL's initial value.
    std::map<GLenum, std::vector<double>> kept;

    // Worked out from the matrices when first needed, and kept until they change.
    bool mvpValid = false, normalValid = false;
    Mat4 mvp;        // projection * model-view, for positions
    float normal[9]; // the model-view's inverse transpose, upper 3 x 3, for normals
    bool textureIdentity = true;

    // The finished vertices of the glBegin/glEnd pair being assembled.
    std::vector<Vertex> vertices;
};

extern State gs; // layer.cpp

// Records an error as glGetError reports it: the first one since it was last read.
void setError(GLenum error);

// Says, once a run, that `what` is not drawn by this layer, naming the entry point that first
// asked for it: "gl11: glStencilFunc: the stencil test is not drawn by this layer" on stderr,
// which the page shows in its output. A call that changes nothing visible says nothing.
void notDrawn(const char *call, const char *what);

// The same for what the layer does not keep at all: "gl11: glRasterPos2f: the raster position
// is not kept by this layer".
void notKept(const char *call, const char *what);

// Whether `value` is one of `values`; if not, records GL_INVALID_ENUM. For the checks of
// arguments that OpenGL refuses with that error.
bool validEnum(GLenum value, std::initializer_list<GLenum> values);

// A colour or depth value as OpenGL clamps it, to [0, 1].
inline float clamp01(float v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// ---- The rule every entry point keeps ----
//
// 0. While a display list is being made, an entry point that OpenGL 1.1 compiles into lists
//    starts with
//        if (compiling()) return compile([=] { <the same call> });
//    (lists.h), what its pointers point to copied for as many values as it reads; those that
//    OpenGL runs at once (queries, client state, names, glFlush) have no such line.
// 1. Between glBegin and glEnd OpenGL 1.1 takes only what describes vertices: glVertex,
//    glColor, glIndex, glNormal, glTexCoord, glEvalCoord, glEvalPoint, glMaterial,
//    glEdgeFlag, glCallList(s) and glArrayElement. Every other entry point starts with
//        if (refusedBetweenBeginEnd()) return;
//    which there records GL_INVALID_OPERATION: the call changes nothing, not even the error
//    its arguments would make.
// 2. Arguments that OpenGL refuses record their error, and the call changes nothing.
// 3. A value changes through one of two setters, by when it is read:
//    - setBatchState: the batch reads it when it is drawn, on the device (blending, the depth
//      test, the scissor box, the colour mask, the viewport, texturing). The primitives
//      collected so far must draw with the old value, so the batch is drawn first (flush).
//    - setState: what comes after takes it as it is specified: each vertex (matrices, lights,
//      the material, lighting itself), each primitive at glEnd (the shade model, polygon
//      modes, culling, line width, point size) or a later call (the clear colour, the pixel
//      store). What was collected holds what it took already: nothing is drawn.
//    Both do nothing, and draw nothing, when the value is the one it has; both say whether it
//    changed, for values worked out from it.

// Whether the switch `cap` is on (glIsEnabled, glGet); false, with GL_INVALID_ENUM, where OpenGL
// 1.1 has no such switch (state.cpp).
bool isEnabled(GLenum cap);

// True between glBegin and glEnd, where it records GL_INVALID_OPERATION.
bool refusedBetweenBeginEnd();

// Turns a capability on or off as glEnable and glDisable do, once they took the call, for
// `call` (which names what it does not draw); false where OpenGL 1.1 has no such switch
// (state.cpp). glPopAttrib puts switches back through it.
bool setSwitch(const char *call, GLenum cap, bool on);

// How many groups the attribute stack holds, or the client's (attributes.cpp).
int attribStackDepth(bool client);

template <typename T> bool setState(T &value, const T &to)
{
    if (value == to) return false;
    value = to;
    return true;
}

template <typename T, std::size_t N> bool setState(T (&value)[N], const T (&to)[N])
{
    if (std::equal(value, value + N, to)) return false;
    std::copy(to, to + N, value);
    return true;
}

template <typename T> bool setBatchState(T &value, const T &to)
{
    if (value == to) return false;
    flush();
    value = to;
    return true;
}

template <typename T, std::size_t N> bool setBatchState(T (&value)[N], const T (&to)[N])
{
    if (std::equal(value, value + N, to)) return false;
    flush();
    std::copy(to, to + N, value);
    return true;
}

} // namespace gl11

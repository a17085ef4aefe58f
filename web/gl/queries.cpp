// The questions a program asks of the state: glGet in its four types, glIsEnabled's partner
// glGetString, the lights, materials, textures and texture environment, and glReadPixels.
//
// Every value OpenGL 1.1 lets glGet ask for is answered: from the layer's own state, from what
// the entry points it does not draw were given (State::kept), or with OpenGL's initial value
// where nothing could have changed it. Limits are Mesa 22.3's (llvmpipe), which the layer
// matches, or the device's where it decides them (the bits of the window's buffers).
//
// A value converts between the four types as OpenGL 1.1 has it and as Mesa 22.3 rounds:
// booleans from anything but 0 are true; integers from colours, normals and depth values map
// 1 to the largest integer and -1 to the one above the smallest, truncated toward 0 (beyond
// them Mesa 22.3 answers the smallest integer); other floating-point values are rounded to the
// nearest integer, halves away from 0.
#include <cmath>
#include <cstring>
#include <vector>

#include "arrays.h"
#include "device.h"
#include "draw.h"
#include "layer.h"
#include "vertex.h"

namespace gl11 {
namespace {

// How a value converts to the other types of query.
enum class Kind {
    boolean, // GL_TRUE or GL_FALSE
    integer, // a count, a size, an enumerant, a bit mask
    real,    // rounded to an integer
    unit,    // a colour, a normal or a depth: mapped onto the integers' range
};

struct Answer {
    Kind kind = Kind::integer;
    int count = 0;
    double v[16] = {};

    void add(double value) { v[count++] = value; }
};

GLint toInteger(Kind kind, double v)
{
    if (kind == Kind::unit) {
        const double mapped = v * 2147483647.0;
        if (!(mapped > -2147483649.0 && mapped < 2147483648.0)) return GLint(0x80000000u);
        return GLint(mapped);
    }
    if (kind == Kind::real) return GLint(std::lround(v));
    return GLint(static_cast<long long>(v));
}

// The values kept for `pname` by an entry point the layer does not draw, or `initial`.
void keptOr(Answer &a, GLenum pname, Kind kind, std::initializer_list<double> initial)
{
    a.kind = kind;
    const auto found = gs.kept.find(pname);
    if (found != gs.kept.end()) {
        for (double v : found->second)
            a.add(v);
        return;
    }
    for (double v : initial)
        a.add(v);
}

void values(Answer &a, Kind kind, std::initializer_list<double> vs)
{
    a.kind = kind;
    for (double v : vs)
        a.add(v);
}

void vector4(Answer &a, Kind kind, const Vec4 &v)
{
    values(a, kind, {v.x, v.y, v.z, v.w});
}

// Mesa 22.3 maps a matrix's entries onto the integers' range as it does colours.
void matrix(Answer &a, const std::vector<Mat4> &stack)
{
    a.kind = Kind::unit;
    for (float v : stack.back().m)
        a.add(v);
}

GLint deviceValue(GLenum pname)
{
    GLint value = 0;
    if (prepareDevice()) dev.GetIntegerv(pname, &value);
    return value;
}

bool arrayAnswer(GLenum pname, Answer &a)
{
    struct Row {
        GLenum pname, array;
        int field; // 0 enabled, 1 size, 2 type, 3 stride
    };
    static const Row kRows[] = {
        {GL_VERTEX_ARRAY, GL_VERTEX_ARRAY, 0},
        {GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY, 1},
        {GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY, 2},
        {GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY, 3},
        {GL_NORMAL_ARRAY, GL_NORMAL_ARRAY, 0},
        {GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY, 2},
        {GL_NORMAL_ARRAY_STRIDE, GL_NORMAL_ARRAY, 3},
        {GL_COLOR_ARRAY, GL_COLOR_ARRAY, 0},
        {GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY, 1},
        {GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY, 2},
        {GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY, 3},
        {GL_INDEX_ARRAY, GL_INDEX_ARRAY, 0},
        {GL_INDEX_ARRAY_TYPE, GL_INDEX_ARRAY, 2},
        {GL_INDEX_ARRAY_STRIDE, GL_INDEX_ARRAY, 3},
        {GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY, 0},
        {GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY, 1},
        {GL_TEXTURE_COORD_ARRAY_TYPE, GL_TEXTURE_COORD_ARRAY, 2},
        {GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY, 3},
        {GL_EDGE_FLAG_ARRAY, GL_EDGE_FLAG_ARRAY, 0},
        {GL_EDGE_FLAG_ARRAY_STRIDE, GL_EDGE_FLAG_ARRAY, 3},
    };
    for (const Row &row : kRows) {
        if (row.pname != pname) continue;
        ArrayLayout layout{};
        clientArrayLayout(row.array, layout);
        const double field[4] = {layout.enabled ? 1.0 : 0.0, double(layout.size),
                                 double(layout.type), double(layout.stride)};
        values(a, row.field == 0 ? Kind::boolean : Kind::integer, {field[row.field]});
        return true;
    }
    return false;
}

// The switches that glGet also answers for, as glIsEnabled does.
bool isSwitch(GLenum pname)
{
    switch (pname) {
    case GL_ALPHA_TEST:
    case GL_AUTO_NORMAL:
    case GL_BLEND:
    case GL_COLOR_LOGIC_OP:
    case GL_COLOR_MATERIAL:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_DITHER:
    case GL_FOG:
    case GL_INDEX_LOGIC_OP:
    case GL_LIGHTING:
    case GL_LINE_SMOOTH:
    case GL_LINE_STIPPLE:
    case GL_NORMALIZE:
    case GL_POINT_SMOOTH:
    case GL_POLYGON_OFFSET_FILL:
    case GL_POLYGON_OFFSET_LINE:
    case GL_POLYGON_OFFSET_POINT:
    case GL_POLYGON_SMOOTH:
    case GL_POLYGON_STIPPLE:
    case GL_SCISSOR_TEST:
    case GL_STENCIL_TEST:
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
    case GL_TEXTURE_GEN_S:
    case GL_TEXTURE_GEN_T:
    case GL_TEXTURE_GEN_R:
    case GL_TEXTURE_GEN_Q: return true;
    default:
        return (pname >= GL_LIGHT0 && pname < GL_LIGHT0 + kLights) ||
               (pname >= GL_CLIP_PLANE0 && pname < GL_CLIP_PLANE0 + kClipPlanes) ||
               (pname >= GL_MAP1_COLOR_4 && pname <= GL_MAP1_VERTEX_4) ||
               (pname >= GL_MAP2_COLOR_4 && pname <= GL_MAP2_VERTEX_4);
    }
}

// What glGet answers for `pname`; false for a name OpenGL 1.1 does not have.
bool answer(GLenum pname, Answer &a)
{
    if (isSwitch(pname)) {
        values(a, Kind::boolean, {isEnabled(pname) ? 1.0 : 0.0});
        return true;
    }
    if (arrayAnswer(pname, a)) return true;
    const Kind B = Kind::boolean, I = Kind::integer, R = Kind::real, U = Kind::unit;
    switch (pname) {
    // Current values.
    case GL_CURRENT_COLOR: vector4(a, U, gs.color); break;
    case GL_CURRENT_NORMAL: values(a, U, {gs.normalIn[0], gs.normalIn[1], gs.normalIn[2]}); break;
    case GL_CURRENT_TEXTURE_COORDS: vector4(a, R, gs.texCoord); break;
    case GL_CURRENT_INDEX: keptOr(a, pname, R, {1}); break;
    case GL_EDGE_FLAG: values(a, B, {gs.edgeFlag ? 1.0 : 0.0}); break;
    // The raster position, which nothing moves here.
    case GL_CURRENT_RASTER_POSITION: values(a, R, {0, 0, 0, 1}); break;
    case GL_CURRENT_RASTER_COLOR: values(a, U, {1, 1, 1, 1}); break;
    case GL_CURRENT_RASTER_INDEX: values(a, R, {1}); break;
    case GL_CURRENT_RASTER_TEXTURE_COORDS: values(a, R, {0, 0, 0, 1}); break;
    case GL_CURRENT_RASTER_POSITION_VALID: values(a, B, {1}); break;
    case GL_CURRENT_RASTER_DISTANCE: values(a, R, {0}); break;
    // Matrices and the viewport.
    case GL_MATRIX_MODE: values(a, I, {double(gs.matrixMode)}); break;
    case GL_MODELVIEW_MATRIX: matrix(a, gs.modelview); break;
    case GL_PROJECTION_MATRIX: matrix(a, gs.projection); break;
    case GL_TEXTURE_MATRIX: matrix(a, gs.texture); break;
    case GL_MODELVIEW_STACK_DEPTH: values(a, I, {double(gs.modelview.size())}); break;
    case GL_PROJECTION_STACK_DEPTH: values(a, I, {double(gs.projection.size())}); break;
    case GL_TEXTURE_STACK_DEPTH: values(a, I, {double(gs.texture.size())}); break;
    case GL_VIEWPORT:
        prepareDevice(); // until a program sets it, the window's
        values(a, I, {double(gs.viewport[0]), double(gs.viewport[1]), double(gs.viewport[2]),
                      double(gs.viewport[3])});
        break;
    case GL_DEPTH_RANGE: values(a, U, {gs.depthRange[0], gs.depthRange[1]}); break;
    // Lighting and shading.
    case GL_SHADE_MODEL: values(a, I, {double(gs.shadeModel)}); break;
    case GL_COLOR_MATERIAL_FACE: values(a, I, {double(gs.colorMaterialFace)}); break;
    case GL_COLOR_MATERIAL_PARAMETER: values(a, I, {double(gs.colorMaterialMode)}); break;
    case GL_LIGHT_MODEL_AMBIENT: vector4(a, U, gs.lightModelAmbient); break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER: values(a, B, {gs.localViewer ? 1.0 : 0.0}); break;
    case GL_LIGHT_MODEL_TWO_SIDE: values(a, B, {gs.twoSide ? 1.0 : 0.0}); break;
    // Fog.
    case GL_FOG_COLOR:
        values(a, U, {gs.fogColor[0], gs.fogColor[1], gs.fogColor[2], gs.fogColor[3]});
        break;
    case GL_FOG_INDEX: values(a, R, {gs.fogIndex}); break;
    case GL_FOG_DENSITY: values(a, R, {gs.fogDensity}); break;
    case GL_FOG_START: values(a, R, {gs.fogStart}); break;
    case GL_FOG_END: values(a, R, {gs.fogEnd}); break;
    case GL_FOG_MODE: values(a, I, {double(gs.fogMode)}); break;
    // Rasterisation.
    case GL_POINT_SIZE: values(a, R, {gs.pointSize}); break;
    case GL_LINE_WIDTH: values(a, R, {gs.lineWidth}); break;
    case GL_LINE_STIPPLE_PATTERN: values(a, I, {double(gs.stipplePattern)}); break;
    case GL_LINE_STIPPLE_REPEAT: values(a, I, {double(gs.stippleFactor)}); break;
    case GL_CULL_FACE_MODE: values(a, I, {double(gs.cullFaceMode)}); break;
    case GL_FRONT_FACE: values(a, I, {double(gs.frontFace)}); break;
    case GL_POLYGON_MODE:
        values(a, I, {double(gs.polygonMode[0]), double(gs.polygonMode[1])});
        break;
    case GL_POLYGON_OFFSET_FACTOR: values(a, R, {gs.offsetFactor}); break;
    case GL_POLYGON_OFFSET_UNITS: values(a, R, {gs.offsetUnits}); break;
    // Textures.
    case GL_TEXTURE_BINDING_1D: values(a, I, {0}); break;
    case GL_TEXTURE_BINDING_2D: values(a, I, {double(gs.boundTexture)}); break;
    // Per-fragment operations.
    case GL_SCISSOR_BOX:
        prepareDevice(); // until a program sets it, the window's
        values(a, I, {double(gs.scissor[0]), double(gs.scissor[1]), double(gs.scissor[2]),
                      double(gs.scissor[3])});
        break;
    case GL_ALPHA_TEST_FUNC: values(a, I, {double(gs.alphaFunc)}); break;
    case GL_ALPHA_TEST_REF: values(a, U, {gs.alphaRef}); break;
    case GL_STENCIL_FUNC: keptOr(a, pname, I, {GL_ALWAYS}); break;
    // Mesa 22.3 keeps eight bits of each stencil mask, whatever the window's stencil bits.
    case GL_STENCIL_VALUE_MASK:
    case GL_STENCIL_WRITEMASK: keptOr(a, pname, I, {255}); break;
    case GL_STENCIL_REF:
    case GL_STENCIL_CLEAR_VALUE: keptOr(a, pname, I, {0}); break;
    case GL_STENCIL_FAIL:
    case GL_STENCIL_PASS_DEPTH_FAIL:
    case GL_STENCIL_PASS_DEPTH_PASS: keptOr(a, pname, I, {GL_KEEP}); break;
    case GL_DEPTH_FUNC: values(a, I, {double(gs.depthFunc)}); break;
    case GL_BLEND_SRC: values(a, I, {double(gs.blendSrc)}); break;
    case GL_BLEND_DST: values(a, I, {double(gs.blendDst)}); break;
    case GL_LOGIC_OP_MODE: keptOr(a, pname, I, {GL_COPY}); break;
    // The frame buffer.
    case GL_DRAW_BUFFER: keptOr(a, pname, I, {GL_BACK}); break;
    case GL_READ_BUFFER: keptOr(a, pname, I, {GL_BACK}); break;
    case GL_INDEX_WRITEMASK: keptOr(a, pname, I, {-1}); break; // every bit, as a signed integer
    case GL_COLOR_WRITEMASK:
        values(a, B, {double(gs.colorMask[0]), double(gs.colorMask[1]), double(gs.colorMask[2]),
                      double(gs.colorMask[3])});
        break;
    case GL_DEPTH_WRITEMASK: values(a, B, {double(gs.depthMask)}); break;
    case GL_COLOR_CLEAR_VALUE:
        values(a, U, {gs.clearColor[0], gs.clearColor[1], gs.clearColor[2], gs.clearColor[3]});
        break;
    case GL_INDEX_CLEAR_VALUE: keptOr(a, pname, R, {0}); break;
    case GL_DEPTH_CLEAR_VALUE: keptOr(a, pname, U, {1}); break;
    case GL_ACCUM_CLEAR_VALUE: keptOr(a, pname, U, {0, 0, 0, 0}); break;
    // The pixel store, transfer and zoom.
    case GL_UNPACK_SWAP_BYTES: values(a, B, {double(gs.unpackSwapBytes)}); break;
    case GL_UNPACK_LSB_FIRST: values(a, B, {double(gs.unpackLsbFirst)}); break;
    case GL_UNPACK_ROW_LENGTH: values(a, I, {double(gs.unpackRowLength)}); break;
    case GL_UNPACK_SKIP_ROWS: values(a, I, {double(gs.unpackSkipRows)}); break;
    case GL_UNPACK_SKIP_PIXELS: values(a, I, {double(gs.unpackSkipPixels)}); break;
    case GL_UNPACK_ALIGNMENT: values(a, I, {double(gs.unpackAlignment)}); break;
    case GL_PACK_SWAP_BYTES: values(a, B, {double(gs.packSwapBytes)}); break;
    case GL_PACK_LSB_FIRST: values(a, B, {double(gs.packLsbFirst)}); break;
    case GL_PACK_ROW_LENGTH: values(a, I, {double(gs.packRowLength)}); break;
    case GL_PACK_SKIP_ROWS: values(a, I, {double(gs.packSkipRows)}); break;
    case GL_PACK_SKIP_PIXELS: values(a, I, {double(gs.packSkipPixels)}); break;
    case GL_PACK_ALIGNMENT: values(a, I, {double(gs.packAlignment)}); break;
    case GL_MAP_COLOR:
    case GL_MAP_STENCIL: keptOr(a, pname, B, {0}); break;
    case GL_INDEX_SHIFT:
    case GL_INDEX_OFFSET: keptOr(a, pname, I, {0}); break;
    case GL_RED_SCALE:
    case GL_GREEN_SCALE:
    case GL_BLUE_SCALE:
    case GL_ALPHA_SCALE:
    case GL_DEPTH_SCALE:
    case GL_ZOOM_X:
    case GL_ZOOM_Y: keptOr(a, pname, R, {1}); break;
    case GL_RED_BIAS:
    case GL_GREEN_BIAS:
    case GL_BLUE_BIAS:
    case GL_ALPHA_BIAS:
    case GL_DEPTH_BIAS: keptOr(a, pname, R, {0}); break;
    case GL_PIXEL_MAP_I_TO_I_SIZE:
    case GL_PIXEL_MAP_S_TO_S_SIZE:
    case GL_PIXEL_MAP_I_TO_R_SIZE:
    case GL_PIXEL_MAP_I_TO_G_SIZE:
    case GL_PIXEL_MAP_I_TO_B_SIZE:
    case GL_PIXEL_MAP_I_TO_A_SIZE:
    case GL_PIXEL_MAP_R_TO_R_SIZE:
    case GL_PIXEL_MAP_G_TO_G_SIZE:
    case GL_PIXEL_MAP_B_TO_B_SIZE:
    case GL_PIXEL_MAP_A_TO_A_SIZE: values(a, I, {1}); break;
    // Evaluators.
    case GL_MAP1_GRID_DOMAIN: values(a, R, {0, 1}); break;
    case GL_MAP2_GRID_DOMAIN: values(a, R, {0, 1, 0, 1}); break;
    case GL_MAP1_GRID_SEGMENTS: values(a, I, {1}); break;
    case GL_MAP2_GRID_SEGMENTS: values(a, I, {1, 1}); break;
    // Hints.
    case GL_PERSPECTIVE_CORRECTION_HINT: values(a, I, {double(gs.hints[0])}); break;
    case GL_POINT_SMOOTH_HINT: values(a, I, {double(gs.hints[1])}); break;
    case GL_LINE_SMOOTH_HINT: values(a, I, {double(gs.hints[2])}); break;
    case GL_POLYGON_SMOOTH_HINT: values(a, I, {double(gs.hints[3])}); break;
    case GL_FOG_HINT: values(a, I, {double(gs.hints[4])}); break;
    // Display lists, the attribute stacks, selection and feedback.
    case GL_LIST_BASE: values(a, I, {double(gs.listBase)}); break;
    case GL_LIST_INDEX: values(a, I, {double(gs.listIndex)}); break;
    case GL_LIST_MODE: values(a, I, {double(gs.listMode)}); break;
    case GL_ATTRIB_STACK_DEPTH: values(a, I, {double(attribStackDepth(false))}); break;
    case GL_CLIENT_ATTRIB_STACK_DEPTH: values(a, I, {double(attribStackDepth(true))}); break;
    case GL_NAME_STACK_DEPTH: values(a, I, {0}); break;
    case GL_RENDER_MODE: keptOr(a, pname, I, {GL_RENDER}); break;
    // Limits, as Mesa 22.3's llvmpipe has them, and the window's buffers, as the device does.
    case GL_MAX_LIGHTS: values(a, I, {kLights}); break;
    case GL_MAX_CLIP_PLANES: values(a, I, {kClipPlanes}); break;
    case GL_MAX_MODELVIEW_STACK_DEPTH: values(a, I, {kModelviewDepth}); break;
    case GL_MAX_PROJECTION_STACK_DEPTH: values(a, I, {kProjectionDepth}); break;
    case GL_MAX_TEXTURE_STACK_DEPTH: values(a, I, {kTextureDepth}); break;
    case GL_MAX_ATTRIB_STACK_DEPTH:
    case GL_MAX_CLIENT_ATTRIB_STACK_DEPTH: values(a, I, {16}); break;
    case GL_MAX_NAME_STACK_DEPTH:
    case GL_MAX_LIST_NESTING: values(a, I, {64}); break;
    case GL_MAX_EVAL_ORDER: values(a, I, {30}); break;
    case GL_MAX_PIXEL_MAP_TABLE: values(a, I, {256}); break;
    case GL_MAX_TEXTURE_SIZE: values(a, I, {16384}); break; // what glTexImage2D takes
    case GL_MAX_VIEWPORT_DIMS: values(a, I, {kLargestViewport, kLargestViewport}); break;
    case GL_SUBPIXEL_BITS: values(a, I, {8}); break;
    case GL_POINT_SIZE_RANGE:
    case GL_LINE_WIDTH_RANGE: values(a, R, {1, 255}); break;
    case GL_POINT_SIZE_GRANULARITY:
    case GL_LINE_WIDTH_GRANULARITY: values(a, R, {0.1f}); break;
    case GL_RED_BITS:
    case GL_GREEN_BITS:
    case GL_BLUE_BITS:
    case GL_ALPHA_BITS:
    case GL_DEPTH_BITS:
    case GL_STENCIL_BITS: values(a, I, {double(deviceValue(pname))}); break;
    case GL_INDEX_BITS:
    case GL_ACCUM_RED_BITS:
    case GL_ACCUM_GREEN_BITS:
    case GL_ACCUM_BLUE_BITS:
    case GL_ACCUM_ALPHA_BITS:
    case GL_AUX_BUFFERS: values(a, I, {0}); break;
    case GL_RGBA_MODE:
    case GL_DOUBLEBUFFER: values(a, B, {1}); break;
    case GL_INDEX_MODE:
    case GL_STEREO: values(a, B, {0}); break;
    default: return false;
    }
    return true;
}

// The answer for glGet of any type, or null, with the error recorded.
bool ask(GLenum pname, Answer &a)
{
    if (refusedBetweenBeginEnd()) return false;
    flush(); // what was collected is drawn before anything is answered
    settleCurrentValues();
    if (answer(pname, a)) return true;
    setError(GL_INVALID_ENUM);
    return false;
}

// ---- Lights, materials, textures ----

Vec4 *lightColor(Light &light, GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT: return &light.ambient;
    case GL_DIFFUSE: return &light.diffuse;
    case GL_SPECULAR: return &light.specular;
    case GL_POSITION: return &light.position;
    default: return nullptr;
    }
}

// A light's value; integers truncate all but colours, as Mesa 22.3 does for lights.
bool lightAnswer(GLenum which, GLenum pname, Answer &a)
{
    if (refusedBetweenBeginEnd()) return false;
    if (which < GL_LIGHT0 || which >= GL_LIGHT0 + kLights) return validEnum(which, {});
    Light &light = gs.lights[which - GL_LIGHT0];
    if (const Vec4 *v = lightColor(light, pname)) {
        vector4(a, pname == GL_POSITION ? Kind::integer : Kind::unit, *v);
        return true;
    }
    switch (pname) {
    case GL_SPOT_DIRECTION:
        values(a, Kind::integer,
               {light.spotDirection[0], light.spotDirection[1], light.spotDirection[2]});
        return true;
    case GL_SPOT_EXPONENT: values(a, Kind::integer, {light.spotExponent}); return true;
    case GL_SPOT_CUTOFF: values(a, Kind::integer, {light.spotCutoff}); return true;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        values(a, Kind::integer, {light.attenuation[pname - GL_CONSTANT_ATTENUATION]});
        return true;
    default: return validEnum(pname, {});
    }
}

bool materialAnswer(GLenum face, GLenum pname, Answer &a)
{
    if (refusedBetweenBeginEnd()) return false;
    if (!validEnum(face, {GL_FRONT, GL_BACK})) return false;
    settleCurrentValues();
    const Material &m = gs.material[face == GL_FRONT ? 0 : 1];
    switch (pname) {
    case GL_AMBIENT: vector4(a, Kind::unit, m.ambient); return true;
    case GL_DIFFUSE: vector4(a, Kind::unit, m.diffuse); return true;
    case GL_SPECULAR: vector4(a, Kind::unit, m.specular); return true;
    case GL_EMISSION: vector4(a, Kind::unit, m.emission); return true;
    case GL_SHININESS: values(a, Kind::real, {m.shininess}); return true;
    case GL_COLOR_INDEXES: values(a, Kind::real, {0, 1, 1}); return true;
    default: return validEnum(pname, {});
    }
}

bool textureTarget(GLenum target)
{
    return validEnum(target, {GL_TEXTURE_1D, GL_TEXTURE_2D});
}

bool textureParameterAnswer(GLenum target, GLenum pname, Answer &a)
{
    if (refusedBetweenBeginEnd() || !textureTarget(target)) return false;
    // The one-dimensional texture is never given anything: it answers as OpenGL starts it.
    static const Texture kInitial;
    const Texture &t = target == GL_TEXTURE_2D ? gs.textures[gs.boundTexture] : kInitial;
    switch (pname) {
    case GL_TEXTURE_MIN_FILTER: values(a, Kind::integer, {double(t.minFilter)}); return true;
    case GL_TEXTURE_MAG_FILTER: values(a, Kind::integer, {double(t.magFilter)}); return true;
    case GL_TEXTURE_WRAP_S: values(a, Kind::integer, {double(t.wrapS)}); return true;
    case GL_TEXTURE_WRAP_T: values(a, Kind::integer, {double(t.wrapT)}); return true;
    case GL_TEXTURE_BORDER_COLOR:
        values(a, Kind::unit, {t.border[0], t.border[1], t.border[2], t.border[3]});
        return true;
    case GL_TEXTURE_PRIORITY: values(a, Kind::unit, {t.priority}); return true;
    case GL_TEXTURE_RESIDENT: values(a, Kind::boolean, {1}); return true;
    default: return validEnum(pname, {});
    }
}

bool textureLevelAnswer(GLenum target, GLint level, GLenum pname, Answer &a)
{
    if (refusedBetweenBeginEnd() || !textureTarget(target)) return false;
    if (level < 0 || level > 14) { // levels down from 16384
        setError(GL_INVALID_VALUE);
        return false;
    }
    static const Texture::Level kNone;
    const Texture &t = gs.textures[gs.boundTexture];
    const Texture::Level &l = target == GL_TEXTURE_2D && std::size_t(level) < t.levels.size()
                                  ? t.levels[std::size_t(level)]
                                  : kNone;
    // The layer keeps eight bits of each component its format has.
    const bool given = l.width > 0 || l.height > 0;
    const auto bits = [&](std::initializer_list<GLenum> bases) {
        for (GLenum b : bases)
            if (given && l.base == b) return 8.0;
        return 0.0;
    };
    switch (pname) {
    // The layer keeps only the image inside a border, as Mesa 22.3 does: the border is gone.
    case GL_TEXTURE_WIDTH: values(a, Kind::integer, {double(l.width)}); break;
    case GL_TEXTURE_HEIGHT: values(a, Kind::integer, {double(l.height)}); break;
    case GL_TEXTURE_BORDER: values(a, Kind::integer, {0}); break;
    // A level not given an image answers GL_RGBA, as Mesa 22.3 does.
    case GL_TEXTURE_INTERNAL_FORMAT:
        values(a, Kind::integer, {double(given ? l.internalFormat : GL_RGBA)});
        break;
    case GL_TEXTURE_RED_SIZE:
    case GL_TEXTURE_GREEN_SIZE:
    case GL_TEXTURE_BLUE_SIZE: values(a, Kind::integer, {bits({GL_RGB, GL_RGBA})}); break;
    case GL_TEXTURE_ALPHA_SIZE:
        values(a, Kind::integer, {bits({GL_RGBA, GL_ALPHA, GL_LUMINANCE_ALPHA})});
        break;
    case GL_TEXTURE_LUMINANCE_SIZE:
        values(a, Kind::integer, {bits({GL_LUMINANCE, GL_LUMINANCE_ALPHA})});
        break;
    case GL_TEXTURE_INTENSITY_SIZE: values(a, Kind::integer, {bits({GL_INTENSITY})}); break;
    default: return validEnum(pname, {});
    }
    return true;
}

bool textureEnvironmentAnswer(GLenum target, GLenum pname, Answer &a)
{
    if (refusedBetweenBeginEnd() || !validEnum(target, {GL_TEXTURE_ENV})) return false;
    switch (pname) {
    case GL_TEXTURE_ENV_MODE: values(a, Kind::integer, {double(gs.textureEnvMode)}); return true;
    case GL_TEXTURE_ENV_COLOR: {
        const GLfloat *c = gs.textureEnvColor;
        values(a, Kind::unit, {c[0], c[1], c[2], c[3]});
        return true;
    }
    default: return validEnum(pname, {});
    }
}

// Texture coordinate generation is not kept: its values are OpenGL's initial ones.
bool textureGenAnswer(GLenum coord, GLenum pname, Answer &a)
{
    if (refusedBetweenBeginEnd() || !validEnum(coord, {GL_S, GL_T, GL_R, GL_Q})) return false;
    switch (pname) {
    case GL_TEXTURE_GEN_MODE: values(a, Kind::integer, {GL_EYE_LINEAR}); return true;
    case GL_OBJECT_PLANE:
    case GL_EYE_PLANE:
        values(a, Kind::real,
               {coord == GL_S ? 1.0 : 0.0, coord == GL_T ? 1.0 : 0.0, 0, 0});
        return true;
    default: return validEnum(pname, {});
    }
}

// ---- Writing answers out ----

void write(const Answer &a, GLboolean *out)
{
    for (int i = 0; i < a.count; ++i)
        out[i] = a.v[i] != 0 ? GL_TRUE : GL_FALSE;
}

void write(const Answer &a, GLint *out)
{
    for (int i = 0; i < a.count; ++i)
        out[i] = toInteger(a.kind, a.v[i]);
}

void write(const Answer &a, GLfloat *out)
{
    for (int i = 0; i < a.count; ++i)
        out[i] = GLfloat(a.v[i]);
}

void write(const Answer &a, GLdouble *out)
{
    for (int i = 0; i < a.count; ++i)
        out[i] = a.v[i];
}

// ---- glReadPixels ----

// One component of what is read, as the type asks for it: a value in [0, 1] taken to the
// type's range and rounded, as Mesa 22.3 converts the window's bytes (a signed type takes its
// positive half); floats are the byte times 1/255 in single precision, as Mesa has them.
void putComponent(unsigned char *to, GLenum type, double v, float asFloat, bool swap)
{
    auto store = [&](auto value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        if (swap)
            for (std::size_t i = 0; i < sizeof value / 2; ++i)
                std::swap(bytes[i], bytes[sizeof value - 1 - i]);
        std::memcpy(to, bytes, sizeof value);
    };
    switch (type) {
    case GL_UNSIGNED_BYTE: return store(GLubyte(std::lround(v * 255)));
    case GL_BYTE: return store(GLbyte(std::lround(v * 127)));
    case GL_UNSIGNED_SHORT: return store(GLushort(std::lround(v * 65535)));
    case GL_SHORT: return store(GLshort(std::lround(v * 32767)));
    case GL_UNSIGNED_INT: return store(GLuint(std::llround(v * 4294967295.0)));
    case GL_INT: return store(GLint(std::llround(v * 2147483647.0)));
    default: return store(asFloat); // GL_FLOAT
    }
}

} // namespace
} // namespace gl11

using namespace gl11;

extern "C" {

void glGetBooleanv(GLenum pname, GLboolean *params)
{
    Answer a;
    if (ask(pname, a)) write(a, params);
}

void glGetIntegerv(GLenum pname, GLint *params)
{
    Answer a;
    if (ask(pname, a)) write(a, params);
}

void glGetFloatv(GLenum pname, GLfloat *params)
{
    Answer a;
    if (ask(pname, a)) write(a, params);
}

void glGetDoublev(GLenum pname, GLdouble *params)
{
    Answer a;
    if (ask(pname, a)) write(a, params);
}

void glGetLightfv(GLenum light, GLenum pname, GLfloat *params)
{
    Answer a;
    if (lightAnswer(light, pname, a)) write(a, params);
}

void glGetLightiv(GLenum light, GLenum pname, GLint *params)
{
    Answer a;
    if (lightAnswer(light, pname, a)) write(a, params);
}

void glGetMaterialfv(GLenum face, GLenum pname, GLfloat *params)
{
    Answer a;
    if (materialAnswer(face, pname, a)) write(a, params);
}

void glGetMaterialiv(GLenum face, GLenum pname, GLint *params)
{
    Answer a;
    if (materialAnswer(face, pname, a)) write(a, params);
}

void glGetTexParameterfv(GLenum target, GLenum pname, GLfloat *params)
{
    Answer a;
    if (textureParameterAnswer(target, pname, a)) write(a, params);
}

void glGetTexParameteriv(GLenum target, GLenum pname, GLint *params)
{
    Answer a;
    if (textureParameterAnswer(target, pname, a)) write(a, params);
}

void glGetTexLevelParameterfv(GLenum target, GLint level, GLenum pname, GLfloat *params)
{
    Answer a;
    if (textureLevelAnswer(target, level, pname, a)) write(a, params);
}

void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint *params)
{
    Answer a;
    if (textureLevelAnswer(target, level, pname, a)) write(a, params);
}

void glGetTexEnvfv(GLenum target, GLenum pname, GLfloat *params)
{
    Answer a;
    if (textureEnvironmentAnswer(target, pname, a)) write(a, params);
}

void glGetTexEnviv(GLenum target, GLenum pname, GLint *params)
{
    Answer a;
    if (textureEnvironmentAnswer(target, pname, a)) write(a, params);
}

void glGetTexGendv(GLenum coord, GLenum pname, GLdouble *params)
{
    Answer a;
    if (textureGenAnswer(coord, pname, a)) write(a, params);
}

void glGetTexGenfv(GLenum coord, GLenum pname, GLfloat *params)
{
    Answer a;
    if (textureGenAnswer(coord, pname, a)) write(a, params);
}

void glGetTexGeniv(GLenum coord, GLenum pname, GLint *params)
{
    Answer a;
    if (textureGenAnswer(coord, pname, a)) write(a, params);
}

// The pattern packed as the pack store packs a bitmap: rows padded to the alignment, the row
// length and the skipped rows and pixels in bits, each byte's highest bit first unless
// GL_PACK_LSB_FIRST says otherwise. The bytes that hold a row's bits are written whole, the
// skipped bits before it and those after it 0, as Mesa 22.3 writes them.
void glGetPolygonStipple(GLubyte *mask)
{
    if (refusedBetweenBeginEnd()) return;
    if (!mask) return; // nowhere to write: Mesa 22.3 writes nothing
    const std::size_t rowBits = gs.packRowLength > 0 ? std::size_t(gs.packRowLength) : 32;
    const std::size_t alignment = std::size_t(gs.packAlignment);
    const std::size_t rowBytes = ((rowBits + 7) / 8 + alignment - 1) / alignment * alignment;
    const std::size_t skip = std::size_t(gs.packSkipPixels);
    for (int y = 0; y < 32; ++y) {
        GLubyte *row = mask + (std::size_t(gs.packSkipRows) + std::size_t(y)) * rowBytes;
        for (std::size_t byte = skip / 8; byte <= (skip + 31) / 8; ++byte)
            row[byte] = 0;
        for (int x = 0; x < 32; ++x) {
            const std::size_t bit = skip + std::size_t(x);
            const int shift = gs.packLsbFirst ? int(bit % 8) : 7 - int(bit % 8);
            if (gs.stippleRows[y] >> (31 - x) & 1) row[bit / 8] = GLubyte(row[bit / 8] | 1 << shift);
        }
    }
}

const GLubyte *glGetString(GLenum name)
{
    if (refusedBetweenBeginEnd()) return nullptr;
    const char *text = nullptr;
    switch (name) {
    case GL_VENDOR: text = "gl11"; break;
    case GL_RENDERER: text = "OpenGL 1.1 over WebGL 2 (the web edition's layer)"; break;
    case GL_VERSION: text = "1.1 gl11"; break;
    case GL_EXTENSIONS: text = ""; break;
    default: setError(GL_INVALID_ENUM); return nullptr;
    }
    return reinterpret_cast<const GLubyte *>(text);
}

// Reads the window after drawing what was collected, in any format and type OpenGL 1.1 takes,
// packed as the pack store says, the bottom row first.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid *pixels)
{
    if (refusedBetweenBeginEnd()) return;
    if (width < 0 || height < 0) return setError(GL_INVALID_VALUE);
    if (!validEnum(type, {GL_BITMAP, GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_SHORT, GL_SHORT,
                          GL_UNSIGNED_INT, GL_INT, GL_FLOAT}))
        return;
    // A format that no type goes with is refused as an operation, as Mesa 22.3 refuses it.
    switch (format) {
    case GL_COLOR_INDEX:
    case GL_STENCIL_INDEX:
    case GL_DEPTH_COMPONENT:
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_RGB:
    case GL_RGBA:
    case GL_BGR:
    case GL_BGRA:
    case GL_LUMINANCE:
    case GL_LUMINANCE_ALPHA: break;
    default: return setError(GL_INVALID_OPERATION);
    }
    if (type == GL_BITMAP && format != GL_COLOR_INDEX && format != GL_STENCIL_INDEX)
        return setError(GL_INVALID_ENUM);
    // An RGBA window has no colour indices, and the layer's no stencil buffer.
    if (format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX) return setError(GL_INVALID_OPERATION);
    if (format == GL_DEPTH_COMPONENT) return notDrawn(__func__, "reading the depth buffer");
    // Without a buffer there is nowhere to write, and Mesa 22.3 writes nothing.
    if (!pixels || !deviceReady() || width == 0 || height == 0) return;
    // Only the window's own pixels are read; what lies beyond it is left as it was.
    const BatchValues &drawable = batchValues();
    const GLint x0 = std::max(x, 0), y0 = std::max(y, 0);
    const GLint x1 = std::min(x + width, drawable.width), y1 = std::min(y + height, drawable.height);
    if (x0 >= x1 || y0 >= y1) return;
    const GLsizei w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> window(std::size_t(w) * std::size_t(h) * 4);
    dev.ReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    const bool opaque = deviceValue(GL_ALPHA_BITS) == 0; // no alpha in the window reads as 1
    const int components = componentsOf(format), size = sizeOf(type);
    const std::size_t rowPixels = gs.packRowLength > 0 ? std::size_t(gs.packRowLength) : width;
    std::size_t rowBytes = rowPixels * components * size;
    const std::size_t alignment = std::size_t(gs.packAlignment);
    if (std::size_t(size) < alignment) rowBytes = (rowBytes + alignment - 1) / alignment * alignment;
    unsigned char *start = static_cast<unsigned char *>(pixels) + gs.packSkipRows * rowBytes +
                           std::size_t(gs.packSkipPixels) * components * size;
    const bool swap = gs.packSwapBytes != GL_FALSE;
    for (GLsizei row = 0; row < h; ++row)
        for (GLsizei column = 0; column < w; ++column) {
            const unsigned char *p = &window[(std::size_t(row) * w + column) * 4];
            const unsigned char a = opaque ? 255 : p[3];
            // Each component as a value in [0, 1] and as Mesa's float; luminance is the sum of
            // the colours, at most 1.
            double v[4];
            float f[4];
            const auto take = [&](int i, unsigned char c) {
                v[i] = c / 255.0;
                f[i] = c * (1.0f / 255.0f);
            };
            switch (format) {
            case GL_RED: take(0, p[0]); break;
            case GL_GREEN: take(0, p[1]); break;
            case GL_BLUE: take(0, p[2]); break;
            case GL_ALPHA: take(0, a); break;
            case GL_LUMINANCE:
            case GL_LUMINANCE_ALPHA:
                f[0] = std::min(1.0f, p[0] * (1.0f / 255.0f) + p[1] * (1.0f / 255.0f) +
                                          p[2] * (1.0f / 255.0f));
                v[0] = f[0];
                if (format == GL_LUMINANCE_ALPHA) take(1, a);
                break;
            case GL_RGB: take(0, p[0]), take(1, p[1]), take(2, p[2]); break;
            case GL_BGR: take(0, p[2]), take(1, p[1]), take(2, p[0]); break;
            case GL_BGRA: take(0, p[2]), take(1, p[1]), take(2, p[0]), take(3, a); break;
            default: take(0, p[0]), take(1, p[1]), take(2, p[2]), take(3, a); break; // GL_RGBA
            }
            unsigned char *to = start + std::size_t(row + y0 - y) * rowBytes +
                                std::size_t(column + x0 - x) * components * size;
            for (int i = 0; i < components; ++i)
                putComponent(to + i * size, type, v[i], f[i], swap);
        }
}

} // extern "C"

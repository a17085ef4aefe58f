// The recorder behind the page's list of calls (calls.h): a wrapper for every entry point of the
// table, the text of a call as apitrace 11.1 prints it, and the state each call ran in, as far
// as the layer keeps it.
//
// While nothing is recorded a wrapper tests one flag and calls the real entry point. The
// start-up list is written from the program's start until it calls glutMainLoop; a frame, once
// the page asks, from the next buffer swap until the one after it, that swap included.
#include "calls.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "layer.h"

namespace gl11::calls {

const char *enumName(unsigned value); // calls_enums.cpp

namespace {

// The kinds of calls.h's table.
// clang-format off
enum class Kind {
    Value, Boolean, Enum, Primitive, ClearMask, AttribMask, ClientAttribMask, EnumByPname, Vec1,
    Vec2, Vec3, Vec4, Matrix, Flag, ByPname, FlagsByPname, Counted, Counted2, FlagsCounted2,
    ListNames, Indices, Map1Points, Map2Points, ImagePixels, Image1DPixels, Pixels, RowPixels,
    Bitmap, Stipple, String, Argc, Argv, DisplayMode, GluEnum, Pointee
};
// clang-format on
enum class Result { None, Value, Boolean, Enum, Error, String };

// What a call is to the list: an OpenGL call, a GLU or GLUT call (whose GL calls are noted
// inside it), or one of the two GLUT calls that end a list.
enum class Role { gl, library, mainLoop, swap };

constexpr bool startsWith(const char *text, const char *prefix)
{
    return *prefix == 0 || (*text == *prefix && startsWith(text + 1, prefix + 1));
}
constexpr bool same(const char *a, const char *b)
{
    return *a == *b && (*a == 0 || same(a + 1, b + 1));
}
constexpr Role roleOf(const char *name)
{
    return same(name, "glutMainLoop")      ? Role::mainLoop
           : same(name, "glutSwapBuffers") ? Role::swap
           : startsWith(name, "glu")       ? Role::library
                                           : Role::gl;
}

struct Entry {
    const char *name;
    Result result;
    Role role;
    const Kind *kinds; // one a parameter
};

// ---- One argument, as the wrapper got it ----

struct Arg {
    enum class Type { Int, Unsigned, Float, Double, Pointer } type;
    // What a pointer points to.
    enum class Points {
        Nothing, Floats, Doubles, Ints, Unsigneds, Shorts, Ushorts, Bytes, Ubytes, Chars, Strings,
        Code
    };
    Points points = Points::Nothing;
    long long i = 0; // Int and Unsigned
    double d = 0;    // Float and Double
    const void *p = nullptr;
};

Arg arg(int v)
{
    return {Arg::Type::Int, {}, v};
}
Arg arg(unsigned v)
{
    return {Arg::Type::Unsigned, {}, v};
}
Arg arg(short v)
{
    return {Arg::Type::Int, {}, v};
}
Arg arg(unsigned short v)
{
    return {Arg::Type::Unsigned, {}, v};
}
Arg arg(signed char v)
{
    return {Arg::Type::Int, {}, v};
}
Arg arg(unsigned char v)
{
    return {Arg::Type::Unsigned, {}, v};
}
Arg arg(float v)
{
    return {Arg::Type::Float, {}, 0, v};
}
Arg arg(double v)
{
    return {Arg::Type::Double, {}, 0, v};
}
Arg pointer(const void *p, Arg::Points points)
{
    return {Arg::Type::Pointer, points, 0, 0, p};
}
Arg arg(const void *p)
{
    return pointer(p, Arg::Points::Nothing);
}
Arg arg(const float *p)
{
    return pointer(p, Arg::Points::Floats);
}
Arg arg(const double *p)
{
    return pointer(p, Arg::Points::Doubles);
}
Arg arg(const int *p)
{
    return pointer(p, Arg::Points::Ints);
}
Arg arg(const unsigned *p)
{
    return pointer(p, Arg::Points::Unsigneds);
}
Arg arg(const short *p)
{
    return pointer(p, Arg::Points::Shorts);
}
Arg arg(const unsigned short *p)
{
    return pointer(p, Arg::Points::Ushorts);
}
Arg arg(const signed char *p)
{
    return pointer(p, Arg::Points::Bytes);
}
Arg arg(const unsigned char *p)
{
    return pointer(p, Arg::Points::Ubytes);
}
Arg arg(const char *p)
{
    return pointer(p, Arg::Points::Chars);
}
Arg arg(char **p)
{
    return pointer(p, Arg::Points::Strings);
}
template <typename R, typename... A> Arg arg(R (*f)(A...))
{
    Arg a = pointer(nullptr, Arg::Points::Code);
    a.i = static_cast<long long>(reinterpret_cast<std::uintptr_t>(f));
    return a;
}

// ---- The text of a call ----

// The call's text, and its shape: the text with every number in it written as "#", so that
// calls of one shape differ in their numbers only.
struct Text {
    std::string text, shape;

    void word(const char *w)
    {
        text += w;
        shape += w;
    }
    void number(const char *n)
    {
        text += n;
        shape += '#';
    }
    template <typename... T> void numberf(const char *format, T... values)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, values...);
        number(buffer);
    }
};

// Floats with 7 significant digits and doubles with 16, as apitrace writes them.
void writeFloat(Text &out, double v)
{
    out.numberf("%.7g", v);
}
void writeDouble(Text &out, double v)
{
    out.numberf("%.16g", v);
}
void writeAddress(Text &out, std::uintptr_t address)
{
    if (address == 0)
        out.word("NULL");
    else
        out.numberf("0x%llx", static_cast<unsigned long long>(address));
}

void writeNumber(Text &out, const Arg &a)
{
    switch (a.type) {
    case Arg::Type::Int: out.numberf("%lld", a.i); break;
    case Arg::Type::Unsigned: out.numberf("%llu", static_cast<unsigned long long>(a.i)); break;
    case Arg::Type::Float: writeFloat(out, a.d); break;
    case Arg::Type::Double: writeDouble(out, a.d); break;
    case Arg::Type::Pointer:
        writeAddress(out, a.points == Arg::Points::Code ? std::uintptr_t(a.i)
                                                        : reinterpret_cast<std::uintptr_t>(a.p));
        break;
    }
}

void writeEnum(Text &out, long long value)
{
    const char *name = value >= 0 && value <= 0xffffffffLL ? enumName(unsigned(value)) : nullptr;
    if (name)
        out.word(name);
    else
        out.numberf("%lld", value);
}

void writeBoolean(Text &out, long long value)
{
    if (value == GL_FALSE)
        out.word("GL_FALSE");
    else if (value == GL_TRUE)
        out.word("GL_TRUE");
    else
        out.numberf("%lld", value);
}

void writePrimitive(Text &out, long long value)
{
    static const char *const modes[] = {
        "GL_POINTS",         "GL_LINES",        "GL_LINE_LOOP", "GL_LINE_STRIP", "GL_TRIANGLES",
        "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",     "GL_QUAD_STRIP", "GL_POLYGON"};
    if (value >= 0 && value < long(std::size(modes)))
        out.word(modes[value]);
    else
        writeEnum(out, value);
}

// Bits by their names, in this order, each taking its bits away; what stays is written in hex.
struct Bit {
    unsigned long long bits;
    const char *name;
};
template <std::size_t N> void writeBits(Text &out, unsigned long long value, const Bit (&bits)[N])
{
    if (value == 0) {
        out.word("0x0");
        return;
    }
    bool first = true;
    for (const Bit &bit : bits) {
        if ((value & bit.bits) != bit.bits) continue;
        if (!first) out.word(" | ");
        out.word(bit.name);
        value &= ~bit.bits;
        first = false;
    }
    if (value) {
        if (!first) out.word(" | ");
        out.numberf("0x%llx", value);
    }
}

// glClear's mask is named with the attribute bits, as apitrace names it.
void writeClearMask(Text &out, unsigned long long value)
{
    static const Bit bits[] = {{0x000fffff, "GL_ALL_ATTRIB_BITS"},
                               {GL_CURRENT_BIT, "GL_CURRENT_BIT"},
                               {GL_POINT_BIT, "GL_POINT_BIT"},
                               {GL_LINE_BIT, "GL_LINE_BIT"},
                               {GL_POLYGON_BIT, "GL_POLYGON_BIT"},
                               {GL_POLYGON_STIPPLE_BIT, "GL_POLYGON_STIPPLE_BIT"},
                               {GL_PIXEL_MODE_BIT, "GL_PIXEL_MODE_BIT"},
                               {GL_LIGHTING_BIT, "GL_LIGHTING_BIT"},
                               {GL_FOG_BIT, "GL_FOG_BIT"},
                               {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
                               {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"},
                               {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
                               {GL_VIEWPORT_BIT, "GL_VIEWPORT_BIT"},
                               {GL_TRANSFORM_BIT, "GL_TRANSFORM_BIT"},
                               {GL_ENABLE_BIT, "GL_ENABLE_BIT"},
                               {GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
                               {GL_HINT_BIT, "GL_HINT_BIT"},
                               {GL_EVAL_BIT, "GL_EVAL_BIT"},
                               {GL_LIST_BIT, "GL_LIST_BIT"},
                               {GL_TEXTURE_BIT, "GL_TEXTURE_BIT"},
                               {GL_SCISSOR_BIT, "GL_SCISSOR_BIT"},
                               {0x20000000, "GL_MULTISAMPLE_BIT"}};
    writeBits(out, value, bits);
}

// glPushClientAttrib's mask, as apitrace names it.
void writeClientAttribMask(Text &out, unsigned long long value)
{
    static const Bit bits[] = {{0xffffffff, "GL_CLIENT_ALL_ATTRIB_BITS"},
                               {GL_CLIENT_PIXEL_STORE_BIT, "GL_CLIENT_PIXEL_STORE_BIT"},
                               {GL_CLIENT_VERTEX_ARRAY_BIT, "GL_CLIENT_VERTEX_ARRAY_BIT"}};
    writeBits(out, value, bits);
}

// GLUT's display mode: its zero-valued modes (GLUT_RGB, GLUT_SINGLE) are named where the bit
// that would choose the other is clear.
void writeDisplayMode(Text &out, unsigned long long value)
{
    out.word(value & GLUT_INDEX ? "GLUT_INDEX" : "GLUT_RGB");
    out.word(value & GLUT_DOUBLE ? " | GLUT_DOUBLE" : " | GLUT_SINGLE");
    value &= ~static_cast<unsigned long long>(GLUT_INDEX | GLUT_DOUBLE);
    if (value == 0) return;
    static const Bit bits[] = {{GLUT_ACCUM, "GLUT_ACCUM"},
                               {GLUT_ALPHA, "GLUT_ALPHA"},
                               {GLUT_DEPTH, "GLUT_DEPTH"},
                               {GLUT_STENCIL, "GLUT_STENCIL"},
                               {GLUT_MULTISAMPLE, "GLUT_MULTISAMPLE"},
                               {GLUT_STEREO, "GLUT_STEREO"},
                               {GLUT_LUMINANCE, "GLUT_LUMINANCE"}};
    out.word(" | ");
    writeBits(out, value, bits);
}

void writeGluEnum(Text &out, long long value)
{
    static const struct {
        long long value;
        const char *name;
    } names[] = {{GLU_SMOOTH, "GLU_SMOOTH"},
                 {GLU_FLAT, "GLU_FLAT"},
                 {GLU_NONE, "GLU_NONE"},
                 {GLU_POINT, "GLU_POINT"},
                 {GLU_LINE, "GLU_LINE"},
                 {GLU_FILL, "GLU_FILL"},
                 {GLU_SILHOUETTE, "GLU_SILHOUETTE"},
                 {GLU_OUTSIDE, "GLU_OUTSIDE"},
                 {GLU_INSIDE, "GLU_INSIDE"},
                 {GLU_ERROR, "GLU_ERROR"},
                 {GLU_INVALID_ENUM, "GLU_INVALID_ENUM"},
                 {GLU_INVALID_VALUE, "GLU_INVALID_VALUE"},
                 {GLU_OUT_OF_MEMORY, "GLU_OUT_OF_MEMORY"},
                 {GLU_INVALID_OPERATION, "GLU_INVALID_OPERATION"}};
    for (const auto &n : names)
        if (n.value == value) return out.word(n.name);
    writeEnum(out, value);
}

void writeString(Text &out, const char *s)
{
    if (!s) return out.word("NULL");
    std::string quoted = "\"";
    for (; *s; ++s) {
        if (*s == '"' || *s == '\\') quoted += '\\';
        quoted += *s;
    }
    quoted += '"';
    out.word(quoted.c_str());
}

// `count` values from a pointer, as {a, b, ...}; one as &a, none as {}. Flags are GLboolean's,
// named as Boolean names them.
void writeValues(Text &out, const Arg &a, long long count, bool flags = false)
{
    if (!a.p) return out.word("NULL");
    if (count == 1)
        out.word("&");
    else
        out.word("{");
    for (long long k = 0; k < count; ++k) {
        if (k) out.word(", ");
        switch (a.points) {
        case Arg::Points::Floats: writeFloat(out, static_cast<const float *>(a.p)[k]); break;
        case Arg::Points::Doubles: writeDouble(out, static_cast<const double *>(a.p)[k]); break;
        case Arg::Points::Ints: out.numberf("%d", static_cast<const int *>(a.p)[k]); break;
        case Arg::Points::Unsigneds:
            out.numberf("%u", static_cast<const unsigned *>(a.p)[k]);
            break;
        case Arg::Points::Shorts: out.numberf("%d", static_cast<const short *>(a.p)[k]); break;
        case Arg::Points::Ushorts:
            out.numberf("%u", unsigned(static_cast<const unsigned short *>(a.p)[k]));
            break;
        case Arg::Points::Bytes:
            out.numberf("%d", int(static_cast<const signed char *>(a.p)[k]));
            break;
        case Arg::Points::Ubytes: {
            const unsigned value = static_cast<const unsigned char *>(a.p)[k];
            if (flags)
                writeBoolean(out, value);
            else
                out.numberf("%u", value);
            break;
        }
        default: out.word("?"); break;
        }
    }
    if (count != 1) out.word("}");
}

// How many values a pointer holds where the pname before it says: one table for every call
// that takes a pname and a pointer (glGet in its four types, glLight, glMaterial, glLightModel,
// glTexParameter, glTexEnv, glTexGen, glFog, their glGet partners and glGetTexLevelParameter),
// whichever call it is and whether the pname suits it, as apitrace 11.1 counts them, found by
// tracing every name of calls_enums.cpp with each. A pname it does not list has one value.
long long pnameValues(long long pname)
{
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
    case GL_COLOR_MATRIX:
    case GL_TRANSPOSE_MODELVIEW_MATRIX:
    case GL_TRANSPOSE_PROJECTION_MATRIX:
    case GL_TRANSPOSE_TEXTURE_MATRIX:
    case GL_TRANSPOSE_COLOR_MATRIX: return 16;
    case GL_CURRENT_COLOR:
    case GL_CURRENT_TEXTURE_COORDS:
    case GL_CURRENT_RASTER_COLOR:
    case GL_CURRENT_RASTER_TEXTURE_COORDS:
    case GL_CURRENT_RASTER_POSITION:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_FOG_COLOR:
    case GL_ACCUM_CLEAR_VALUE:
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK:
    case GL_MAP2_GRID_DOMAIN:
    case GL_TEXTURE_BORDER_COLOR:
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_TEXTURE_ENV_COLOR:
    case GL_OBJECT_PLANE:
    case GL_EYE_PLANE:
    case GL_BLEND_COLOR:
    case GL_CONVOLUTION_FILTER_SCALE:
    case GL_CONVOLUTION_FILTER_BIAS:
    case GL_COLOR_TABLE_SCALE:
    case GL_COLOR_TABLE_BIAS:
    case GL_CONVOLUTION_BORDER_COLOR: return 4;
    case GL_CURRENT_NORMAL:
    case GL_SPOT_DIRECTION:
    case GL_COLOR_INDEXES: return 3;
    case GL_POINT_SIZE_RANGE:
    case GL_LINE_WIDTH_RANGE:
    case GL_POLYGON_MODE:
    case GL_DEPTH_RANGE:
    case GL_MAX_VIEWPORT_DIMS:
    case GL_MAP1_GRID_DOMAIN:
    case GL_MAP2_GRID_SEGMENTS:
    case GL_ALIASED_POINT_SIZE_RANGE:
    case GL_ALIASED_LINE_WIDTH_RANGE: return 2;
    // apitrace asks the driver how many formats it has; the layer has none.
    case GL_COMPRESSED_TEXTURE_FORMATS: return 0;
    default: return 1;
    }
}

// The pnames whose one value apitrace 11.1 names as an enum, in any call that takes a pname and
// a value (glTexParameteri, glFogf, glPixelStorei, glLightf, ...), found as pnameValues was.
// What such a call hands back through a pointer, and a pointer's values, stay numbers.
bool takesEnum(long long pname)
{
    switch (pname) {
    case GL_LIST_MODE:
    case GL_POLYGON_MODE:
    case GL_CULL_FACE_MODE:
    case GL_FRONT_FACE:
    case GL_SHADE_MODEL:
    case GL_COLOR_MATERIAL_FACE:
    case GL_COLOR_MATERIAL_PARAMETER:
    case GL_FOG_MODE:
    case GL_DEPTH_FUNC:
    case GL_STENCIL_FUNC:
    case GL_STENCIL_FAIL:
    case GL_STENCIL_PASS_DEPTH_FAIL:
    case GL_STENCIL_PASS_DEPTH_PASS:
    case GL_MATRIX_MODE:
    case GL_ALPHA_TEST_FUNC:
    case GL_BLEND_DST:
    case GL_BLEND_SRC:
    case GL_LOGIC_OP_MODE:
    case GL_DRAW_BUFFER:
    case GL_READ_BUFFER:
    case GL_RENDER_MODE:
    case GL_PERSPECTIVE_CORRECTION_HINT:
    case GL_POINT_SMOOTH_HINT:
    case GL_LINE_SMOOTH_HINT:
    case GL_POLYGON_SMOOTH_HINT:
    case GL_FOG_HINT:
    case GL_FEEDBACK_BUFFER_TYPE:
    case GL_TEXTURE_INTERNAL_FORMAT:
    case GL_TEXTURE_ENV_MODE:
    case GL_TEXTURE_GEN_MODE:
    case GL_TEXTURE_MAG_FILTER:
    case GL_TEXTURE_MIN_FILTER:
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
    case GL_TEXTURE_WRAP_R:
    case GL_BLEND_EQUATION:
    case GL_CONVOLUTION_BORDER_MODE:
    case GL_CONVOLUTION_FORMAT:
    case GL_HISTOGRAM_FORMAT:
    case GL_MINMAX_FORMAT:
    case GL_COLOR_TABLE_FORMAT:
    case GL_VERTEX_ARRAY_TYPE:
    case GL_NORMAL_ARRAY_TYPE:
    case GL_COLOR_ARRAY_TYPE:
    case GL_INDEX_ARRAY_TYPE:
    case GL_TEXTURE_COORD_ARRAY_TYPE:
    case GL_LIGHT_MODEL_COLOR_CONTROL:
    case GL_ACTIVE_TEXTURE:
    case GL_CLIENT_ACTIVE_TEXTURE:
    case GL_TEXTURE_COMPRESSION_HINT:
    case GL_COMBINE_RGB:
    case GL_COMBINE_ALPHA:
    case GL_SOURCE0_RGB:
    case GL_SOURCE1_RGB:
    case GL_SOURCE2_RGB:
    case GL_SOURCE0_ALPHA:
    case GL_SOURCE1_ALPHA:
    case GL_SOURCE2_ALPHA:
    case GL_OPERAND0_RGB:
    case GL_OPERAND1_RGB:
    case GL_OPERAND2_RGB:
    case GL_OPERAND0_ALPHA:
    case GL_OPERAND1_ALPHA:
    case GL_OPERAND2_ALPHA:
    case GL_COMPRESSED_TEXTURE_FORMATS: return true;
    default: return false;
    }
}

void writeByPname(Text &out, const Arg &a, long long pname)
{
    if (!takesEnum(pname)) return writeNumber(out, a);
    if (a.type == Arg::Type::Float || a.type == Arg::Type::Double) {
        // An enum given as a float is named where it is a whole number.
        if (a.d != std::floor(a.d) || !std::isfinite(a.d)) return writeNumber(out, a);
        return writeEnum(out, static_cast<long long>(a.d));
    }
    writeEnum(out, a.i);
}

// The bits a pixel takes in this format and type, one for a bitmap whatever the format; 0
// where neither is known.
long long pixelBits(long long format, long long type)
{
    switch (type) {
    case GL_BITMAP: return 1;
    case GL_UNSIGNED_BYTE_3_3_2:
    case GL_UNSIGNED_BYTE_2_3_3_REV: return 8;
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_5_6_5_REV:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_4_4_4_4_REV:
    case GL_UNSIGNED_SHORT_5_5_5_1:
    case GL_UNSIGNED_SHORT_1_5_5_5_REV: return 16;
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV:
    case GL_UNSIGNED_INT_10_10_10_2:
    case GL_UNSIGNED_INT_2_10_10_10_REV: return 32;
    default: break;
    }
    long long components = 0;
    switch (format) {
    case GL_COLOR_INDEX:
    case GL_STENCIL_INDEX:
    case GL_DEPTH_COMPONENT:
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_LUMINANCE: components = 1; break;
    case GL_LUMINANCE_ALPHA: components = 2; break;
    case GL_RGB:
    case GL_BGR: components = 3; break;
    case GL_RGBA:
    case GL_BGRA: components = 4; break;
    default: return 0;
    }
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE: return 8 * components;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT: return 16 * components;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT: return 32 * components;
    default: return 0;
    }
}

// The bytes an image of width x height reads from its pointer with the unpack state in force,
// as apitrace 11.1 counts them: whole rows padded to the alignment, the rows skipped, then the
// last row's skipped pixels and its own, each in whole bytes. An image of no rows still reads
// one; a size below zero reads nothing.
long long imageBytes(long long width, long long height, long long format, long long type)
{
    const long long bits = pixelBits(format, type);
    if (width < 0 || height < 0 || bits == 0) return 0;
    const auto bytes = [bits](long long pixels) { return (pixels * bits + 7) / 8; };
    const long long alignment = gs.unpackAlignment > 0 ? gs.unpackAlignment : 1;
    const long long row = bytes(gs.unpackRowLength > 0 ? gs.unpackRowLength : width);
    const long long stride = (row + alignment - 1) / alignment * alignment;
    const long long rows = gs.unpackSkipRows + (height > 0 ? height : 1) - 1;
    return rows * stride + bytes(gs.unpackSkipPixels) + bytes(width);
}

void writeBlob(Text &out, const Arg &pointer, long long size)
{
    if (!pointer.p) return out.word("NULL");
    out.word("blob(");
    out.numberf("%lld", size);
    out.word(")");
}

// glDrawElements's indices and glCallLists's names: as many as `count` of `type` take.
long long elementBytes(long long count, long long type)
{
    long long size = 0;
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: size = 1; break;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_2_BYTES: size = 2; break;
    case GL_3_BYTES: size = 3; break;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
    case GL_4_BYTES: size = 4; break;
    case GL_DOUBLE: size = 8; break;
    default: break;
    }
    return count > 0 ? count * size : 0;
}

// How many values each point of an evaluator's map has, by its target (GL_MAP1_... or, with
// `two`, GL_MAP2_...); 0 for a target that is no map.
long long mapComponents(long long target, bool two)
{
    static const long long components[] = {4, 1, 3, 1, 2, 3, 4, 3, 4};
    const long long first = two ? GL_MAP2_COLOR_4 : GL_MAP1_COLOR_4;
    const long long at = target - first;
    return at >= 0 && at < long(std::size(components)) ? components[at] : 0;
}

// The values of a map's points as apitrace 11.1 counts them: up to the last value of the last
// point, the strides between; none where a stride is shorter than a point or an order below 1.
long long map1Values(long long target, long long stride, long long order)
{
    const long long k = mapComponents(target, false);
    if (k == 0 || stride < k || order < 1) return 0;
    return (order - 1) * stride + k;
}
long long map2Values(long long target, long long ustride, long long uorder, long long vstride,
                     long long vorder)
{
    const long long k = mapComponents(target, true);
    if (k == 0 || ustride < k || vstride < k || uorder < 1 || vorder < 1) return 0;
    return (uorder - 1) * ustride + (vorder - 1) * vstride + k;
}

void writeArgv(Text &out, const Arg &argv, long long count)
{
    if (!argv.p) return out.word("NULL");
    out.word("{");
    for (long long k = 0; k < count; ++k) {
        if (k) out.word(", ");
        writeString(out, static_cast<char *const *>(argv.p)[k]);
    }
    out.word("}");
}

long long positive(long long n)
{
    return n > 0 ? n : 0;
}

// Argument k of a call, by its kind; the kinds that depend on other arguments look at them.
void writeArg(Text &out, Kind kind, const Arg *args, int k)
{
    const Arg &a = args[k];
    const auto back = [&](int n) { return args[k - n].i; };
    switch (kind) {
    case Kind::Value: return writeNumber(out, a);
    case Kind::Boolean: return writeBoolean(out, a.i);
    case Kind::Enum: return writeEnum(out, a.i);
    case Kind::Primitive: return writePrimitive(out, a.i);
    case Kind::ClearMask:
    case Kind::AttribMask: return writeClearMask(out, static_cast<unsigned long long>(a.i));
    case Kind::ClientAttribMask:
        return writeClientAttribMask(out, static_cast<unsigned long long>(a.i));
    case Kind::EnumByPname: return writeByPname(out, a, back(1));
    case Kind::Vec1: return writeValues(out, a, 1);
    case Kind::Vec2: return writeValues(out, a, 2);
    case Kind::Vec3: return writeValues(out, a, 3);
    case Kind::Vec4: return writeValues(out, a, 4);
    case Kind::Matrix: return writeValues(out, a, 16);
    case Kind::Flag: return writeValues(out, a, 1, true);
    case Kind::ByPname: return writeValues(out, a, pnameValues(back(1)));
    case Kind::FlagsByPname: return writeValues(out, a, pnameValues(back(1)), true);
    case Kind::Counted: return writeValues(out, a, positive(back(1)));
    case Kind::Counted2: return writeValues(out, a, positive(back(2)));
    case Kind::FlagsCounted2: return writeValues(out, a, positive(back(2)), true);
    // glCallLists(n, type, lists), glDrawElements(mode, count, type, indices)
    case Kind::ListNames:
    case Kind::Indices: return writeBlob(out, a, elementBytes(back(2), back(1)));
    // glMap1(target, u1, u2, stride, order, points)
    case Kind::Map1Points: return writeValues(out, a, map1Values(back(5), back(2), back(1)));
    // glMap2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points)
    case Kind::Map2Points:
        return writeValues(out, a, map2Values(back(9), back(6), back(5), back(2), back(1)));
    // glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels)
    case Kind::ImagePixels:
        return writeBlob(out, a, imageBytes(back(5), back(4), back(2), back(1)));
    // glTexImage1D(target, level, internalformat, width, border, format, type, pixels)
    case Kind::Image1DPixels: return writeBlob(out, a, imageBytes(back(4), 1, back(2), back(1)));
    // glDrawPixels(width, height, format, type, pixels), glTexSubImage2D(..., width, height,
    // format, type, pixels)
    case Kind::Pixels: return writeBlob(out, a, imageBytes(back(4), back(3), back(2), back(1)));
    // glTexSubImage1D(target, level, xoffset, width, format, type, pixels)
    case Kind::RowPixels: return writeBlob(out, a, imageBytes(back(3), 1, back(2), back(1)));
    // glBitmap(width, height, xorig, yorig, xmove, ymove, bitmap)
    case Kind::Bitmap:
        return writeBlob(out, a, imageBytes(back(6), back(5), GL_COLOR_INDEX, GL_BITMAP));
    // glPolygonStipple's 32 x 32 bitmap, its bytes as values.
    case Kind::Stipple: return writeValues(out, a, imageBytes(32, 32, GL_COLOR_INDEX, GL_BITMAP));
    case Kind::String: return writeString(out, static_cast<const char *>(a.p));
    case Kind::Argc:
        if (!a.p) return out.word("NULL");
        out.word("&");
        return out.numberf("%d", *static_cast<const int *>(a.p));
    case Kind::Argv:
        return writeArgv(out, a, args[k - 1].p ? *static_cast<const int *>(args[k - 1].p) : 0);
    case Kind::DisplayMode: return writeDisplayMode(out, static_cast<unsigned long long>(a.i));
    case Kind::GluEnum: return writeGluEnum(out, a.i);
    case Kind::Pointee:
        if (!a.p) return out.word("NULL");
        out.word("&");
        return writeAddress(out,
                            reinterpret_cast<std::uintptr_t>(*static_cast<void *const *>(a.p)));
    }
}

template <typename R> void writeResult(Text &out, Result result, R value)
{
    if (result == Result::None) return;
    out.word(" = ");
    const Arg a = arg(value);
    switch (result) {
    case Result::Boolean: return writeBoolean(out, a.i);
    // glRenderMode's count, which apitrace names as an enum: GL_ZERO, GL_ONE, 2, ...
    case Result::Enum: return writeEnum(out, a.i);
    case Result::Error:
        if (a.i == GL_NO_ERROR) return out.word("GL_NO_ERROR");
        return writeEnum(out, a.i);
    case Result::String: return writeString(out, static_cast<const char *>(a.p));
    default: return writeNumber(out, a);
    }
}

// ---- The state a call ran in ----

// What the layer keeps that a call's reader asks about, copied while recording only. Lights
// that are off, and the spot of a light that is no spot, stay zero, so that two states compare
// equal byte for byte when they show the same.
struct State {
    GLenum matrixMode;
    int modelviewDepth, projectionDepth;
    float modelview[16], projection[16];
    bool lighting;
    bool lightOn[kLights];
    float lightPosition[kLights][4];
    bool spot[kLights];
    float spotDirection[kLights][3];
    float spotCutoff[kLights];
    bool texture2D;
    GLuint texture;
    GLenum polygonMode[2];
};

void takeState(State &s)
{
    std::memset(&s, 0, sizeof s);
    s.matrixMode = gs.matrixMode;
    s.modelviewDepth = int(gs.modelview.size());
    s.projectionDepth = int(gs.projection.size());
    std::memcpy(s.modelview, gs.modelview.back().m, sizeof s.modelview);
    std::memcpy(s.projection, gs.projection.back().m, sizeof s.projection);
    s.lighting = gs.lighting;
    for (int i = 0; i < kLights; ++i) {
        const Light &light = gs.lights[i];
        if (!light.enabled) continue;
        s.lightOn[i] = true;
        const Vec4 &p = light.position;
        s.lightPosition[i][0] = p.x, s.lightPosition[i][1] = p.y;
        s.lightPosition[i][2] = p.z, s.lightPosition[i][3] = p.w;
        if (light.spotCutoff != 180) {
            s.spot[i] = true;
            std::memcpy(s.spotDirection[i], light.spotDirection, sizeof s.spotDirection[i]);
            s.spotCutoff[i] = light.spotCutoff;
        }
    }
    s.texture2D = gs.texture2D;
    s.texture = gs.boundTexture;
    s.polygonMode[0] = gs.polygonMode[0];
    s.polygonMode[1] = gs.polygonMode[1];
}

// ---- The lists ----

struct Call {
    std::string text;
    int depth, state, shape;
};

struct List {
    std::vector<Call> calls;
    std::vector<State> states;
    std::unordered_map<std::string, int> shapes;

    void clear()
    {
        calls.clear();
        states.clear();
        shapes.clear();
    }
};

// The lists outlive the program: its exit runs the destructors of what is static, and the
// page still reads what main did before it ended.
List &startup = *new List;
List &frame = *new List;
List *writing = &startup; // the list being written, or nullptr
bool active = true;       // a list is being written, or a frame is asked for: the one test
bool asked = false;       // a frame is asked for, to begin after the next swap
int libraryDepth = 0;     // GLU and GLUT calls under way
bool insideGL = false;    // an OpenGL call under way: what it calls is the layer's, not noted

void update()
{
    active = writing != nullptr || asked;
}

// Opens the call's line in the list being written, before the call runs.
std::size_t open()
{
    State now;
    takeState(now);
    List &list = *writing;
    if (list.states.empty() || std::memcmp(&now, &list.states.back(), sizeof now) != 0)
        list.states.push_back(now);
    list.calls.push_back({std::string(), libraryDepth, int(list.states.size()) - 1, 0});
    return list.calls.size() - 1;
}

// Writes the call's text into its line once the call has run (what it returns and what it
// handed back through its pointers are known then).
template <std::size_t N, typename R>
void close(List &list, std::size_t line, const Entry &entry, const std::array<Arg, N> &args,
           const R *result)
{
    Text out;
    out.word(entry.name);
    out.word("(");
    for (std::size_t k = 0; k < N; ++k) {
        if (k) out.word(", ");
        writeArg(out, entry.kinds[k], args.data(), int(k));
    }
    out.word(")");
    if (result) writeResult(out, entry.result, *result);
    Call &call = list.calls[line];
    call.text = std::move(out.text);
    const auto shape = list.shapes.emplace(std::move(out.shape), int(list.shapes.size()));
    call.shape = shape.first->second;
}

void endStartup()
{
    writing = nullptr;
    update();
}

void startFrame()
{
    asked = false;
    frame.clear();
    writing = &frame;
    update();
}

void endFrame()
{
    writing = nullptr;
    update();
    if (asked) startFrame(); // asked again while this one was written: the next one too
    frameRecorded();
}

// The slow path of every wrapper: the call, noted down where a list is being written.
template <typename R, typename... A>
[[gnu::noinline, gnu::cold]] R record(const Entry &entry, R (*real)(A...), A... values)
{
    constexpr bool returns = !std::is_void_v<R>;
    if (!writing || insideGL) {
        // Only a frame asked for: it begins after this swap.
        if constexpr (returns) {
            return real(values...);
        } else {
            real(values...);
            if (entry.role == Role::swap && asked && !insideGL) startFrame();
            return;
        }
    }
    List &list = *writing;
    const std::size_t line = open();
    const std::array<Arg, sizeof...(A)> args{arg(values)...};
    if (entry.role == Role::mainLoop) {
        // It does not return in the page: the start-up list ends as it begins.
        close(list, line, entry, args, static_cast<const int *>(nullptr));
        endStartup();
        return real(values...);
    }
    const bool gl = entry.role == Role::gl;
    if (gl)
        insideGL = true;
    else
        ++libraryDepth;
    const auto finish = [&]() {
        if (gl)
            insideGL = false;
        else
            --libraryDepth;
    };
    if constexpr (returns) {
        const R result = real(values...);
        finish();
        close(list, line, entry, args, &result);
        return result;
    } else {
        real(values...);
        finish();
        close(list, line, entry, args, static_cast<const int *>(nullptr));
        if (entry.role == Role::swap && writing == &frame) endFrame();
    }
}

// ---- JSON for the page ----

void jsonString(std::string &out, const std::string &text)
{
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x",
                          unsigned(static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void jsonNumbers(std::string &out, const float *values, int count)
{
    out += '[';
    for (int k = 0; k < count; ++k) {
        if (k) out += ',';
        Text number;
        writeFloat(number, values[k]);
        jsonString(out, number.text);
    }
    out += ']';
}

void jsonEnum(std::string &out, GLenum value)
{
    Text name;
    writeEnum(name, value);
    jsonString(out, name.text);
}

void jsonState(std::string &out, const State &s)
{
    out += "{\"matrixMode\":";
    jsonEnum(out, s.matrixMode);
    out += ",\"modelview\":";
    jsonNumbers(out, s.modelview, 16);
    out += ",\"modelviewDepth\":" + std::to_string(s.modelviewDepth);
    out += ",\"projection\":";
    jsonNumbers(out, s.projection, 16);
    out += ",\"projectionDepth\":" + std::to_string(s.projectionDepth);
    out += std::string(",\"lighting\":") + (s.lighting ? "true" : "false");
    out += ",\"lights\":[";
    bool first = true;
    for (int i = 0; i < kLights; ++i) {
        if (!s.lightOn[i]) continue;
        if (!first) out += ',';
        first = false;
        out += "{\"light\":";
        jsonEnum(out, GL_LIGHT0 + i);
        out += ",\"position\":";
        jsonNumbers(out, s.lightPosition[i], 4);
        if (s.spot[i]) {
            out += ",\"spotDirection\":";
            jsonNumbers(out, s.spotDirection[i], 3);
            Text cutoff;
            writeFloat(cutoff, s.spotCutoff[i]);
            out += ",\"spotCutoff\":";
            jsonString(out, cutoff.text);
        }
        out += '}';
    }
    out += std::string("],\"texture2D\":") + (s.texture2D ? "true" : "false");
    out += ",\"texture\":" + std::to_string(s.texture);
    out += ",\"polygonMode\":[";
    jsonEnum(out, s.polygonMode[0]);
    out += ',';
    jsonEnum(out, s.polygonMode[1]);
    out += "]}";
}

std::string json(const List &list)
{
    std::string out = "{\"calls\":[";
    for (std::size_t k = 0; k < list.calls.size(); ++k) {
        const Call &call = list.calls[k];
        if (k) out += ',';
        out += '[';
        jsonString(out, call.text);
        out += ',' + std::to_string(call.depth) + ',' + std::to_string(call.state) + ',' +
               std::to_string(call.shape) + ']';
    }
    out += "],\"states\":[";
    for (std::size_t k = 0; k < list.states.size(); ++k) {
        if (k) out += ',';
        jsonState(out, list.states[k]);
    }
    out += "]}";
    return out;
}

} // namespace

std::string startupJson()
{
    return json(startup);
}

std::string frameJson()
{
    return json(frame);
}

void recordNextFrame()
{
    asked = true;
    update();
}

// ---- The wrappers ----

// GL11_MAP(M, (a...), (b...), ...) is M(a...), M(b...), ...: up to ten parameters.
#define GL11_CAT_(a, b) a##b
#define GL11_CAT(a, b) GL11_CAT_(a, b)
#define GL11_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, n, ...) n
#define GL11_COUNT(...) GL11_COUNT_(__VA_ARGS__, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define GL11_MAP(M, ...) GL11_CAT(GL11_MAP, GL11_COUNT(__VA_ARGS__))(M, __VA_ARGS__)
#define GL11_MAP1(M, a) M a
#define GL11_MAP2(M, a, ...) M a, GL11_MAP1(M, __VA_ARGS__)
#define GL11_MAP3(M, a, ...) M a, GL11_MAP2(M, __VA_ARGS__)
#define GL11_MAP4(M, a, ...) M a, GL11_MAP3(M, __VA_ARGS__)
#define GL11_MAP5(M, a, ...) M a, GL11_MAP4(M, __VA_ARGS__)
#define GL11_MAP6(M, a, ...) M a, GL11_MAP5(M, __VA_ARGS__)
#define GL11_MAP7(M, a, ...) M a, GL11_MAP6(M, __VA_ARGS__)
#define GL11_MAP8(M, a, ...) M a, GL11_MAP7(M, __VA_ARGS__)
#define GL11_MAP9(M, a, ...) M a, GL11_MAP8(M, __VA_ARGS__)
#define GL11_MAP10(M, a, ...) M a, GL11_MAP9(M, __VA_ARGS__)
#define GL11_DECLARE(type, name, kind) type name
#define GL11_NAME(type, name, kind) name
#define GL11_KIND(type, name, kind) Kind::kind

// A wrapper named `wrapper` for `name`: the real entry point is __real_name, which the linker
// points at name.
#define GL11_WRAPPER(wrapper, result, type, name, ...)                                             \
    type __real_##name(GL11_MAP(GL11_DECLARE, __VA_ARGS__));                                       \
    type wrapper(GL11_MAP(GL11_DECLARE, __VA_ARGS__))                                              \
    {                                                                                              \
        static constexpr Kind kinds[] = {GL11_MAP(GL11_KIND, __VA_ARGS__)};                        \
        static constexpr Entry entry{#name, Result::result, roleOf(#name), kinds};                 \
        if (__builtin_expect(!active, 1)) return __real_##name(GL11_MAP(GL11_NAME, __VA_ARGS__));  \
        return record(entry, __real_##name, GL11_MAP(GL11_NAME, __VA_ARGS__));                     \
    }
#define GL11_WRAPPER0(wrapper, result, type, name)                                                 \
    type __real_##name();                                                                          \
    type wrapper()                                                                                 \
    {                                                                                              \
        static constexpr Entry entry{#name, Result::result, roleOf(#name), nullptr};               \
        if (__builtin_expect(!active, 1)) return __real_##name();                                  \
        return record(entry, __real_##name);                                                       \
    }

#define GL11_WRAP(result, type, name, ...)                                                         \
    GL11_WRAPPER(__wrap_##name, result, type, name, __VA_ARGS__)
#define GL11_WRAP0(result, type, name) GL11_WRAPPER0(__wrap_##name, result, type, name)
// In the page's build a mend of the layer's own wraps the name already and calls the recorder
// as gl11Recorded_NAME; elsewhere the name is wrapped as any other.
#ifdef __EMSCRIPTEN__
#define GL11_WRAP_MENDED(result, type, name, ...)                                                  \
    GL11_WRAPPER(gl11Recorded_##name, result, type, name, __VA_ARGS__)
#else
#define GL11_WRAP_MENDED GL11_WRAP
#endif

extern "C" {
GL11_CALLS(GL11_WRAP, GL11_WRAP0, GL11_WRAP_MENDED)
}

// Every name of the table, referred to once here, so that the linker knows it from this file
// too and wraps it even where the program never calls it (a GLUT call that only Emscripten's
// JavaScript defines would otherwise stay an unknown __real_NAME).
using AnyFunction = void (*)();
#define GL11_REFER(result, type, name, ...) reinterpret_cast<AnyFunction>(&name),
#define GL11_REFER0(result, type, name) reinterpret_cast<AnyFunction>(&name),
[[maybe_unused]] __attribute__((used))
const AnyFunction tableNames[] = {GL11_CALLS(GL11_REFER, GL11_REFER0, GL11_REFER)};

} // namespace gl11::calls

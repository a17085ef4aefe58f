// OpenGL 1.1's vertex arrays: the six client arrays, their pointers, and the draws that read
// them (glArrayElement, glDrawArrays, glDrawElements, glInterleavedArrays).
//
// An element of the arrays is drawn as the immediate-mode calls it stands for: its edge flag,
// texture coordinate, colour and normal, each where its array is enabled, then its vertex.
// glArrayElement makes exactly those calls, so it changes the current values as they would,
// inside glBegin/glEnd or outside. glDrawArrays and glDrawElements are one glBegin/glEnd of
// such elements; afterwards the current colour, normal, texture coordinate, edge flag and the
// material that colour material tracks are what they were before the draw, as Mesa 22.3
// leaves them.
//
// The layer draws in RGBA only, where colour indices have no effect: the index array is kept
// and reported like the others but never read, as in any RGBA window.
#include "arrays.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "layer.h"
#include "lists.h"

namespace gl11 {

namespace {

ClientArrays arrays;
ClientArray &vertexArray = arrays.vertex, &normalArray = arrays.normal, &colorArray = arrays.color,
            &indexArray = arrays.index, &texCoordArray = arrays.texCoord,
            &edgeFlagArray = arrays.edgeFlag;

ClientArray *arrayOf(GLenum cap)
{
    switch (cap) {
    case GL_VERTEX_ARRAY: return &vertexArray;
    case GL_NORMAL_ARRAY: return &normalArray;
    case GL_COLOR_ARRAY: return &colorArray;
    case GL_INDEX_ARRAY: return &indexArray;
    case GL_TEXTURE_COORD_ARRAY: return &texCoordArray;
    case GL_EDGE_FLAG_ARRAY: return &edgeFlagArray;
    default: return nullptr;
    }
}

std::size_t bytesOf(GLenum type)
{
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT: return 4;
    case GL_DOUBLE: return 8;
    default: return 0;
    }
}

// The types each array takes, as OpenGL 1.1 lists them.
bool oneOf(GLenum type, std::initializer_list<GLenum> types)
{
    for (GLenum t : types)
        if (type == t) return true;
    return false;
}

// Sets an array's layout once its arguments passed: what OpenGL 1.1 refuses records an error
// and changes nothing. No pointer may change between glBegin and glEnd.
void point(ClientArray &array, GLint size, bool sizeOk, GLenum type, bool typeOk, GLsizei stride,
           const void *pointer)
{
    if (refusedBetweenBeginEnd()) return;
    if (!sizeOk || stride < 0) return setError(GL_INVALID_VALUE);
    if (!typeOk) return setError(GL_INVALID_ENUM);
    array.size = size;
    array.type = type;
    array.stride = stride;
    array.pointer = pointer;
}

template <typename T> double load(const unsigned char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return double(value);
}

// Component `c` of element `i`, as it comes: a position or texture coordinate keeps its value.
double raw(const ClientArray &array, GLint i, int c)
{
    const std::size_t size = bytesOf(array.type);
    const std::size_t step = array.stride ? std::size_t(array.stride) : size * std::size_t(array.size);
    const unsigned char *at =
        static_cast<const unsigned char *>(array.pointer) + std::size_t(i) * step + size * std::size_t(c);
    switch (array.type) {
    case GL_BYTE: return load<std::int8_t>(at);
    case GL_UNSIGNED_BYTE: return load<std::uint8_t>(at);
    case GL_SHORT: return load<std::int16_t>(at);
    case GL_UNSIGNED_SHORT: return load<std::uint16_t>(at);
    case GL_INT: return load<std::int32_t>(at);
    case GL_UNSIGNED_INT: return load<std::uint32_t>(at);
    case GL_FLOAT: return load<float>(at);
    default: return load<double>(at);
    }
}

// How signed integers map onto [-1, 1]: as OpenGL 1.1 converts them, (2c + 1) / (2^b - 1), or
// as c / (2^(b-1) - 1), the most negative value clamped to -1.
enum class Signed { wholeRange, centred };

// A colour or normal component: unsigned integers map their whole range onto [0, 1], signed
// ones onto [-1, 1] as `rule` says.
float normalized(const ClientArray &array, GLint i, int c, Signed rule)
{
    const double v = raw(array, i, c);
    auto fromSigned = [&](double largest) {
        if (rule == Signed::wholeRange) return float((2 * v + 1) / (2 * largest + 1));
        const double centred = v / largest;
        return float(centred < -1 ? -1 : centred);
    };
    switch (array.type) {
    case GL_BYTE: return fromSigned(127);
    case GL_UNSIGNED_BYTE: return float(v / 255.0);
    case GL_SHORT: return fromSigned(32767);
    case GL_UNSIGNED_SHORT: return float(v / 65535.0);
    case GL_INT: return fromSigned(2147483647);
    case GL_UNSIGNED_INT: return float(v / 4294967295.0);
    default: return float(v);
    }
}

// The four coordinates of a position or texture coordinate given with `size` of them: the
// missing ones are 0, and the last 1.
void coordinates(const ClientArray &array, GLint i, float out[4])
{
    out[0] = out[1] = out[2] = 0;
    out[3] = 1;
    for (int c = 0; c < array.size; ++c)
        out[c] = float(raw(array, i, c));
}

// Element `i`, as the immediate-mode calls it stands for. glArrayElement converts signed
// colours and normals as glColor and glNormal do; Mesa 22.3's glDrawArrays and glDrawElements
// fetch them centred (`drawn`), which a lit or blended picture shows in its last bits.
void arrayElement(GLint i, bool drawn)
{
    const Signed rule = drawn ? Signed::centred : Signed::wholeRange;
    if (edgeFlagArray.enabled) {
        GLboolean flag;
        const std::size_t step = edgeFlagArray.stride ? std::size_t(edgeFlagArray.stride) : 1;
        std::memcpy(&flag, static_cast<const unsigned char *>(edgeFlagArray.pointer) + std::size_t(i) * step, 1);
        glEdgeFlag(flag);
    }
    if (texCoordArray.enabled) {
        float t[4];
        coordinates(texCoordArray, i, t);
        glTexCoord4f(t[0], t[1], t[2], t[3]);
    }
    if (colorArray.enabled) {
        const float alpha = colorArray.size == 4 ? normalized(colorArray, i, 3, rule) : 1.0f;
        glColor4f(normalized(colorArray, i, 0, rule), normalized(colorArray, i, 1, rule),
                  normalized(colorArray, i, 2, rule), alpha);
    }
    if (normalArray.enabled)
        glNormal3f(normalized(normalArray, i, 0, rule), normalized(normalArray, i, 1, rule),
                   normalized(normalArray, i, 2, rule));
    if (vertexArray.enabled) {
        float v[4];
        coordinates(vertexArray, i, v);
        glVertex4f(v[0], v[1], v[2], v[3]);
    }
}

// What a draw of whole arrays leaves as it found, on Mesa 22.3: the current values, and the
// material that colour material makes the colours of the elements write.
struct CurrentValues {
    Vec4 color;
    float normal[3];
    Vec4 texCoord;
    bool edgeFlag;
    Material material[2];

    CurrentValues()
        : color(gs.color), normal{gs.normalIn[0], gs.normalIn[1], gs.normalIn[2]},
          texCoord(gs.texCoord), edgeFlag(gs.edgeFlag), material{gs.material[0], gs.material[1]}
    {
    }
    void restore() const
    {
        gs.color = color;
        std::memcpy(gs.normalIn, normal, sizeof normal);
        gs.texCoord = texCoord;
        gs.edgeFlag = edgeFlag;
        gs.material[0] = material[0];
        gs.material[1] = material[1];
    }
};

// Whether a draw of `count` elements as `mode` may go ahead; if not, the error is recorded.
bool drawable(GLenum mode, GLsizei count)
{
    if (refusedBetweenBeginEnd()) return false;
    if (mode > GL_POLYGON) {
        setError(GL_INVALID_ENUM);
        return false;
    }
    if (count < 0) {
        setError(GL_INVALID_VALUE);
        return false;
    }
    return true;
}

// One glBegin/glEnd of the elements that `index` names in turn. Without the vertex array
// there is nothing to draw, and Mesa 22.3 then changes nothing either. Quads that come by
// index Mesa 22.3 splits from their second corner to their fourth, also where it would split
// the same quads from glDrawArrays or glBegin/glEnd from the first to the third.
template <typename IndexOf>
void drawElements(GLenum mode, GLsizei count, IndexOf index, bool indexed)
{
    if (!vertexArray.enabled) return;
    const CurrentValues before;
    glBegin(mode);
    for (GLsizei k = 0; k < count; ++k)
        arrayElement(index(k), true);
    gs.elementQuads = indexed && mode == GL_QUADS;
    glEnd();
    gs.elementQuads = false;
    before.restore();
}

// A draw of arrays as a display list keeps it (lists.h): the elements it reads from each enabled
// array, copied in the order it reads them, then drawn again from the copies as the same draw,
// so that it leaves the current values as a draw does (and draws nothing where the vertex
// array was off). The arrays in force when it runs again are put back afterwards.
struct KeptDraw {
    GLenum mode;
    GLsizei count;
    bool indexed;
    ClientArrays arrays; // as the draw found them, each enabled one pointing into `elements`
    std::shared_ptr<std::vector<std::vector<unsigned char>>> elements;

    void operator()() const
    {
        if (!drawable(mode, count)) return;
        const ClientArrays now = clientArrays();
        setClientArrays(arrays);
        drawElements(mode, count, [](GLsizei k) { return GLint(k); }, indexed);
        setClientArrays(now);
    }
};

// The kept draw of the elements that `index` names in turn.
template <typename IndexOf> KeptDraw keptDraw(GLenum mode, GLsizei count, IndexOf index, bool indexed)
{
    KeptDraw kept{mode, count, indexed, clientArrays(),
                  std::make_shared<std::vector<std::vector<unsigned char>>>()};
    ClientArray *copies[] = {&kept.arrays.vertex,   &kept.arrays.normal,   &kept.arrays.color,
                             &kept.arrays.index,    &kept.arrays.texCoord, &kept.arrays.edgeFlag};
    for (ClientArray *copy : copies) {
        if (!copy->enabled) continue;
        const std::size_t element = copy == &kept.arrays.edgeFlag
                                        ? 1
                                        : bytesOf(copy->type) * std::size_t(copy->size);
        const std::size_t step = copy->stride ? std::size_t(copy->stride) : element;
        std::vector<unsigned char> bytes(element * std::size_t(count));
        for (GLsizei k = 0; k < count; ++k)
            std::memcpy(&bytes[std::size_t(k) * element],
                        static_cast<const unsigned char *>(copy->pointer) +
                            std::size_t(index(k)) * step,
                        element);
        kept.elements->push_back(std::move(bytes));
        copy->stride = 0;
        copy->pointer = kept.elements->back().data();
    }
    return kept;
}

template <typename T> GLint indexAt(const void *indices, GLsizei k)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char *>(indices) + std::size_t(k) * sizeof value,
                sizeof value);
    return GLint(value);
}

// glInterleavedArrays' formats: which arrays each holds, their sizes, the colour's type and
// where each part starts in an element, in bytes; and the element's size when packed.
struct Interleaved {
    GLenum format;
    GLint texSize, colorSize, vertexSize; // 0: not in the format
    bool normal;
    GLenum colorType;
    int colorAt, normalAt, vertexAt, packed;
};

constexpr int f = sizeof(GLfloat);
constexpr int c = 4 * sizeof(GLubyte); // four bytes of colour, a whole number of floats
const Interleaved kInterleaved[] = {
    {GL_V2F, 0, 0, 2, false, 0, 0, 0, 0, 2 * f},
    {GL_V3F, 0, 0, 3, false, 0, 0, 0, 0, 3 * f},
    {GL_C4UB_V2F, 0, 4, 2, false, GL_UNSIGNED_BYTE, 0, 0, c, c + 2 * f},
    {GL_C4UB_V3F, 0, 4, 3, false, GL_UNSIGNED_BYTE, 0, 0, c, c + 3 * f},
    {GL_C3F_V3F, 0, 3, 3, false, GL_FLOAT, 0, 0, 3 * f, 6 * f},
    {GL_N3F_V3F, 0, 0, 3, true, 0, 0, 0, 3 * f, 6 * f},
    {GL_C4F_N3F_V3F, 0, 4, 3, true, GL_FLOAT, 0, 4 * f, 7 * f, 10 * f},
    {GL_T2F_V3F, 2, 0, 3, false, 0, 0, 0, 2 * f, 5 * f},
    {GL_T4F_V4F, 4, 0, 4, false, 0, 0, 0, 4 * f, 8 * f},
    {GL_T2F_C4UB_V3F, 2, 4, 3, false, GL_UNSIGNED_BYTE, 2 * f, 0, c + 2 * f, c + 5 * f},
    {GL_T2F_C3F_V3F, 2, 3, 3, false, GL_FLOAT, 2 * f, 0, 5 * f, 8 * f},
    {GL_T2F_N3F_V3F, 2, 0, 3, true, 0, 0, 2 * f, 5 * f, 8 * f},
    {GL_T2F_C4F_N3F_V3F, 2, 4, 3, true, GL_FLOAT, 2 * f, 6 * f, 9 * f, 12 * f},
    {GL_T4F_C4F_N3F_V4F, 4, 4, 4, true, GL_FLOAT, 4 * f, 8 * f, 11 * f, 15 * f},
};

void set(ClientArray &array, bool on, GLint size, GLenum type, GLsizei stride, const void *base,
         int offset)
{
    array.enabled = on;
    if (!on) return;
    array.size = size;
    array.type = type;
    array.stride = stride;
    array.pointer = static_cast<const unsigned char *>(base) + offset;
}

void clientState(GLenum cap, bool on)
{
    if (refusedBetweenBeginEnd()) return;
    ClientArray *array = arrayOf(cap);
    if (!array) return setError(GL_INVALID_ENUM);
    array->enabled = on;
}

} // namespace

const ClientArrays &clientArrays()
{
    return arrays;
}

void setClientArrays(const ClientArrays &to)
{
    arrays = to;
}

bool clientArrayState(GLenum cap, bool &enabled)
{
    const ClientArray *array = arrayOf(cap);
    if (array) enabled = array->enabled;
    return array != nullptr;
}

bool clientArrayLayout(GLenum cap, ArrayLayout &layout)
{
    const ClientArray *array = arrayOf(cap);
    if (array) layout = {array->enabled, array->size, array->type, array->stride};
    return array != nullptr;
}

bool setClientArray(GLenum cap, bool on)
{
    ClientArray *array = arrayOf(cap);
    if (array) array->enabled = on;
    return array != nullptr;
}

} // namespace gl11

using namespace gl11;

extern "C" {

void glEnableClientState(GLenum cap)
{
    clientState(cap, true);
}

void glDisableClientState(GLenum cap)
{
    clientState(cap, false);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer)
{
    point(vertexArray, size, size >= 2 && size <= 4, type,
          oneOf(type, {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE}), stride, pointer);
}

void glNormalPointer(GLenum type, GLsizei stride, const GLvoid *pointer)
{
    point(normalArray, 3, true, type, oneOf(type, {GL_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE}),
          stride, pointer);
}

void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer)
{
    point(colorArray, size, size == 3 || size == 4, type,
          oneOf(type, {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_INT,
                       GL_UNSIGNED_INT, GL_FLOAT, GL_DOUBLE}),
          stride, pointer);
}

void glIndexPointer(GLenum type, GLsizei stride, const GLvoid *pointer)
{
    point(indexArray, 1, true, type,
          oneOf(type, {GL_UNSIGNED_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE}), stride, pointer);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer)
{
    point(texCoordArray, size, size >= 1 && size <= 4, type,
          oneOf(type, {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE}), stride, pointer);
}

void glEdgeFlagPointer(GLsizei stride, const GLvoid *pointer)
{
    point(edgeFlagArray, 1, true, GL_UNSIGNED_BYTE, true, stride, pointer);
}

void glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid *pointer)
{
    if (refusedBetweenBeginEnd()) return;
    const Interleaved *layout = nullptr;
    for (const Interleaved &candidate : kInterleaved)
        if (candidate.format == format) layout = &candidate;
    if (!layout) return setError(GL_INVALID_ENUM);
    if (stride < 0) return setError(GL_INVALID_VALUE);
    const GLsizei step = stride ? stride : layout->packed;
    edgeFlagArray.enabled = false;
    indexArray.enabled = false;
    set(texCoordArray, layout->texSize > 0, layout->texSize, GL_FLOAT, step, pointer, 0);
    set(colorArray, layout->colorSize > 0, layout->colorSize, layout->colorType, step, pointer,
        layout->colorAt);
    set(normalArray, layout->normal, 3, GL_FLOAT, step, pointer, layout->normalAt);
    set(vertexArray, true, layout->vertexSize, GL_FLOAT, step, pointer, layout->vertexAt);
}

void glGetPointerv(GLenum pname, GLvoid **params)
{
    if (refusedBetweenBeginEnd()) return;
    const ClientArray *array = nullptr;
    switch (pname) {
    case GL_VERTEX_ARRAY_POINTER: array = &vertexArray; break;
    case GL_NORMAL_ARRAY_POINTER: array = &normalArray; break;
    case GL_COLOR_ARRAY_POINTER: array = &colorArray; break;
    case GL_INDEX_ARRAY_POINTER: array = &indexArray; break;
    case GL_TEXTURE_COORD_ARRAY_POINTER: array = &texCoordArray; break;
    case GL_EDGE_FLAG_ARRAY_POINTER: array = &edgeFlagArray; break;
    // The layer has no feedback or selection: their buffers are never set.
    case GL_FEEDBACK_BUFFER_POINTER:
    case GL_SELECTION_BUFFER_POINTER: *params = nullptr; return;
    default: return setError(GL_INVALID_ENUM);
    }
    *params = const_cast<GLvoid *>(array->pointer);
}

// In a display list, the calls it stands for, each kept as it is made.
void glArrayElement(GLint i)
{
    arrayElement(i, false);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (compiling()) {
        if (mode > GL_POLYGON || count < 0) return compile([=] { glDrawArrays(mode, first, count); });
        return compile(keptDraw(mode, count, [first](GLsizei k) { return first + k; }, false));
    }
    if (!drawable(mode, count)) return;
    drawElements(mode, count, [first](GLsizei k) { return first + k; }, false);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices)
{
    if (compiling()) {
        const bool valid = mode <= GL_POLYGON && count >= 0 &&
                           (type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_SHORT ||
                            type == GL_UNSIGNED_INT);
        if (!valid) return compile([=] { glDrawElements(mode, count, type, nullptr); });
        const auto index = [=](GLsizei k) {
            return type == GL_UNSIGNED_BYTE    ? indexAt<GLubyte>(indices, k)
                   : type == GL_UNSIGNED_SHORT ? indexAt<GLushort>(indices, k)
                                               : indexAt<GLuint>(indices, k);
        };
        return compile(keptDraw(mode, count, index, true));
    }
    if (!drawable(mode, count)) return;
    switch (type) {
    case GL_UNSIGNED_BYTE:
        return drawElements(
            mode, count, [indices](GLsizei k) { return indexAt<GLubyte>(indices, k); }, true);
    case GL_UNSIGNED_SHORT:
        return drawElements(
            mode, count, [indices](GLsizei k) { return indexAt<GLushort>(indices, k); }, true);
    case GL_UNSIGNED_INT:
        return drawElements(
            mode, count, [indices](GLsizei k) { return indexAt<GLuint>(indices, k); }, true);
    default: return setError(GL_INVALID_ENUM);
    }
}

} // extern "C"

// The device side: the batches that collect primitives, the shaders' variants that draw them
// (shaders.h), and the mirror of the program's per-fragment state on the device (draw.h).
//
// A batch is known by its place in the frame (the first drawn since the swap, the second...),
// and what was put into it stays, with its copy in a buffer of the device, until something is
// put in the same place of a later frame: a pair that finds its primitives where they were
// (putAgain, cache.cpp) sends nothing, and the device's copy is brought up to date only where
// something new was put, when the batch is drawn.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>

#include <GL/glut.h>

#include "cache.h"
#include "device.h"
#include "draw.h"
#include "layer.h"
#include "shaders.h"
#include "texture.h"

namespace gl11 {
namespace {

// ---- The shaders' variants ----

struct Program {
    GLuint id = 0;
    GLint size = -1, border = -1, window = -1, environmentColor = -1, alphaReference = -1;
    GLint fogColor = -1, fogParameters = -1, stipple = -1;
    // The uniforms as last set, so that a batch sets only what changed since.
    GLint size2[2] = {-1, -1};
    GLfloat border4[4] = {-1, -1, -1, -1};
    float window2[2] = {-1, -1};
    GLfloat environmentColor4[4] = {-1, -1, -1, -1};
    GLint alphaReference1 = -1;
    GLfloat fogColor4[4] = {-1, -1, -1, -1}; // the fourth stays -1: the shader takes three
    GLfloat fogParameters4[4] = {-1, -1, -1, -1};
    GLint stipple32[32] = {}; // as the device holds it; set once the variant first draws
    bool stippleSet = false;
};

// The two shaders, triangles and lines, each with its variants by way of texturing (their
// inputs have fixed places, the same in every variant); for lines, also the indices that make
// two triangles of each line's four corners.
struct Pipeline {
    Shader shader;
    GLuint indices = 0;
    GLsizei indexedLines = 0; // lines the indices hold
    std::map<ShaderKey, Program> variants;
    bool failed = false; // a variant did not link: the shaders are not for this device
    // The extras' inputs (draw.h): `extrasInputs` from `extrasInput` on, four values each, the
    // last of what is left; `extras` values a corner.
    GLuint extrasInput = 0;
    GLuint extrasInputs = 1;
    int extras = 0;
};

// ---- Batches and the device's state ----

// A line goes to the device as four corners, each the line's record, in plain words.
static_assert(std::is_trivially_copyable<LineRecord>::value &&
                  sizeof(LineRecord) % sizeof(float) == 0,
              "a line record goes to the device as it is, in words");
constexpr std::size_t kLineWords = sizeof(LineRecord) / sizeof(float);

// One place of the frame's batches, kept from frame to frame.
struct Slot {
    std::vector<float> words;    // what was put in this place, as the device takes it
    GLuint buffer = 0;           // the device's copy
    std::size_t deviceWords = 0; // how many words the device's copy holds
    // The words that changed since the device's copy was last brought up to date.
    std::size_t changedFrom = SIZE_MAX, changedTo = 0;
    GLuint vertexArrays[2] = {0, 0}; // its buffer as triangle corners, and as line corners
    // The corners' extras (draw.h), where its batch has them: a corner's at the corner's own
    // place among them, kept and brought up to the device as the words are.
    std::vector<float> extras;
    GLuint extrasBuffer = 0;
    std::size_t deviceExtras = 0;
    std::size_t extrasFrom = SIZE_MAX, extrasTo = 0;
    bool extrasOn[2] = {false, false}; // whether each vertex array reads them
};

// A frame of more batches than this keeps only the first ones; those after it share one place,
// never taken as kept, since each of them puts something else there.
constexpr std::size_t kKeptSlots = 1024;

struct Batch {
    Kind kind = Kind::none;
    std::size_t slot = 0; // its place among the frame's batches
    std::size_t used = 0; // the words put into it so far
    bool extras = false;  // its primitives have their extras (fog or a clip plane is on)
} batch;
std::vector<Slot> slots;

Slot &currentSlot()
{
    const std::size_t place = std::min(batch.slot, kKeptSlots);
    if (slots.size() <= place) slots.resize(place + 1);
    return slots[place];
}

// The pair whose primitives are being put (startPlacing), and where they went.
struct {
    bool on = false;
    Placement placed;
} placing;

// The batch's values (batchValues), once asked for.
struct {
    BatchValues values{nullptr, 0, 0};
    bool known = false;
} shared;

// The device's state as last set, so that a batch sets only what changed since.
struct DeviceState {
    bool ready = false;
    bool failed = false;
    Pipeline triangles{Shader::triangles, 0, 0, {}, false, 7, 3, kTriangleExtras};
    Pipeline lines{Shader::lines, 0, 0, {}, false, 15, 1, kLineExtras};
    Program *current = nullptr;
    GLuint vertexArray = 0;
    GLint viewport[4] = {-1, -1, -1, -1};
    GLfloat depthRange[2] = {0, 1};
    bool blend = false, depthTest = false, scissorTest = false, offsetFill = false;
    GLfloat offset[2] = {0, 0}; // factor, units
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO, depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint scissor[4] = {-1, -1, -1, -1};
    GLfloat clearColor[4] = {0, 0, 0, 0};
    GLfloat clearDepth = 1;
    GLuint texture = 0;
} ds;

GLuint compile(GLenum type, const std::string &source)
{
    const GLuint shader = dev.CreateShader(type);
    const char *text = source.c_str();
    dev.ShaderSource(shader, 1, &text, nullptr);
    dev.CompileShader(shader);
    GLint ok = 0;
    dev.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        dev.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "gl11: a shader does not compile: %s\n", log);
    }
    return shader;
}

bool link(Program &p, Shader shader, const ShaderKey &key)
{
    p.id = dev.CreateProgram();
    dev.AttachShader(p.id, compile(GL_VERTEX_SHADER, vertexShader(shader, key)));
    dev.AttachShader(p.id, compile(GL_FRAGMENT_SHADER, fragmentShader(shader, key)));
    dev.LinkProgram(p.id);
    GLint ok = 0;
    dev.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        dev.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        std::fprintf(stderr, "gl11: the shaders do not link: %s\n", log);
        return false;
    }
    dev.UseProgram(p.id);
    ds.current = &p;
    dev.Uniform1i(dev.GetUniformLocation(p.id, "picture"), 0);
    const GLint one = dev.GetUniformLocation(p.id, "one");
    if (one >= 0) dev.Uniform1f(one, 1);
    p.size = dev.GetUniformLocation(p.id, "size");
    p.border = dev.GetUniformLocation(p.id, "border");
    p.window = dev.GetUniformLocation(p.id, "window");
    p.environmentColor = dev.GetUniformLocation(p.id, "environmentColor");
    p.alphaReference = dev.GetUniformLocation(p.id, "alphaReference");
    p.fogColor = dev.GetUniformLocation(p.id, "fogColor");
    p.fogParameters = dev.GetUniformLocation(p.id, "fogParameters");
    p.stipple = dev.GetUniformLocation(p.id, "stipple");
    return true;
}

// The pipeline's variant for a way of texturing, made the first time it is asked for; null
// when it cannot be made.
Program *variant(Pipeline &pipeline, const ShaderKey &key)
{
    auto found = pipeline.variants.find(key);
    if (found != pipeline.variants.end()) return &found->second;
    if (pipeline.failed) return nullptr;
    Program &p = pipeline.variants[key];
    if (!link(p, pipeline.shader, key)) {
        pipeline.variants.erase(key);
        pipeline.failed = true;
        return nullptr;
    }
    return &p;
}

void describeTriangleVertices()
{
    const GLsizei stride = kTriangleFloats * sizeof(float);
    // Position, colour, texture coordinate, then the planes of s, t, q (and whether they
    // hold) and 1 / w.
    const int sizes[] = {4, 4, 3, 3, 3, 4, 3};
    int offset = 0;
    for (GLuint i = 0; i < 7; ++i) {
        dev.EnableVertexAttribArray(i);
        dev.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void *>(offset * sizeof(float)));
        offset += sizes[i];
    }
}

void describeLineCorners()
{
    const GLsizei stride = sizeof(LineRecord);
    const std::size_t ints[] = {offsetof(LineRecord, box), offsetof(LineRecord, origin),
                                offsetof(LineRecord, cornerX), offsetof(LineRecord, cornerY)};
    const GLint intSizes[] = {4, 3, 4, 4};
    for (GLuint i = 0; i < 4; ++i) {
        dev.EnableVertexAttribArray(i);
        dev.VertexAttribIPointer(i, intSizes[i], GL_INT, stride, reinterpret_cast<void *>(ints[i]));
    }
    for (GLuint i = 0; i < 9; ++i) {
        const std::size_t at = offsetof(LineRecord, planes) + i * 3 * sizeof(GLfloat);
        dev.EnableVertexAttribArray(4 + i);
        dev.VertexAttribPointer(4 + i, 3, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void *>(at));
    }
    // The shape's four corners, two to an input.
    for (GLuint i = 0; i < 2; ++i) {
        const std::size_t at = offsetof(LineRecord, shape) + i * 4 * sizeof(GLfloat);
        dev.EnableVertexAttribArray(13 + i);
        dev.VertexAttribPointer(13 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void *>(at));
    }
}

// Indices for at least `lines` lines, bound to the vertex array that is: corners 0, 1, 2 and
// 0, 2, 3 of each. The same for every frame, so made again only for a batch of more lines.
void indexLines(Pipeline &pipeline, GLsizei lines)
{
    if (lines <= pipeline.indexedLines) return;
    if (!pipeline.indices) dev.GenBuffers(1, &pipeline.indices);
    dev.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, pipeline.indices);
    const GLsizei count = std::max(lines, 2 * pipeline.indexedLines);
    std::vector<GLuint> indices;
    indices.reserve(std::size_t(count) * 6);
    for (GLuint first = 0; first < GLuint(count) * 4; first += 4)
        for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(first + corner);
    dev.BufferData(GL_ELEMENT_ARRAY_BUFFER, std::ptrdiff_t(indices.size() * sizeof(GLuint)),
                   indices.data(), GL_STATIC_DRAW);
    pipeline.indexedLines = count;
}

void setCapability(GLenum cap, bool on, bool &shadow)
{
    if (on == shadow) return;
    (on ? dev.Enable : dev.Disable)(cap);
    shadow = on;
}

// The variant that draws the batch.
bool use(Kind kind, const ShaderKey &key)
{
    Pipeline &pipeline = kind == Kind::lines ? ds.lines : ds.triangles;
    Program *p = variant(pipeline, key);
    if (!p) return false;
    if (ds.current != p) dev.UseProgram(p->id);
    ds.current = p;
    return true;
}

// Brings the device's copy `buffer` (holding `deviceCount` values) up to date with the first
// `used` of `values`, of which those from `from` to `to` changed since it last was: only what
// changed is sent, unless the whole is new. Nothing is marked changed afterwards.
void upload(GLuint buffer, const std::vector<float> &values, std::size_t used,
            std::size_t &deviceCount, std::size_t &from, std::size_t &to)
{
    const std::size_t end = std::min(to, used);
    if (deviceCount < used || (from == 0 && end == used)) {
        dev.BindBuffer(GL_ARRAY_BUFFER, buffer);
        dev.BufferData(GL_ARRAY_BUFFER, std::ptrdiff_t(used * sizeof(float)), values.data(),
                       GL_DYNAMIC_DRAW);
        deviceCount = used;
    } else if (from < end) {
        dev.BindBuffer(GL_ARRAY_BUFFER, buffer);
        dev.BufferSubData(GL_ARRAY_BUFFER, std::ptrdiff_t(from * sizeof(float)),
                          std::ptrdiff_t((end - from) * sizeof(float)), values.data() + from);
    }
    // What changed beyond this frame's values no pair of this frame put there: none will be
    // taken as kept.
    from = SIZE_MAX, to = 0;
}

// The extras' inputs of `pipeline`, read from `buffer`, left off (vertex arrays start so).
void describeExtras(const Pipeline &pipeline, GLuint buffer)
{
    dev.BindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = GLsizei(pipeline.extras * sizeof(float));
    for (GLuint k = 0; k < pipeline.extrasInputs; ++k) {
        const int values = std::min(4, pipeline.extras - 4 * int(k));
        dev.VertexAttribPointer(pipeline.extrasInput + k, values, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void *>(4 * k * sizeof(float)));
    }
}

// The slot's buffer on the device, as corners of `kind`, bound with its vertex array, and up
// to date with the words the batch has put; its extras the same, read where the batch has them.
void bindSlot(Slot &slot, Kind kind)
{
    const bool lines = kind == Kind::lines;
    const Pipeline &pipeline = lines ? ds.lines : ds.triangles;
    GLuint &vertexArray = slot.vertexArrays[lines ? 1 : 0];
    if (!slot.buffer) {
        dev.GenBuffers(1, &slot.buffer);
        slot.deviceWords = 0;
    }
    if (!slot.extrasBuffer) {
        dev.GenBuffers(1, &slot.extrasBuffer);
        slot.deviceExtras = 0;
    }
    if (!vertexArray) {
        dev.GenVertexArrays(1, &vertexArray);
        dev.BindVertexArray(ds.vertexArray = vertexArray);
        describeExtras(pipeline, slot.extrasBuffer);
        slot.extrasOn[lines ? 1 : 0] = false;
        dev.BindBuffer(GL_ARRAY_BUFFER, slot.buffer);
        (lines ? describeLineCorners : describeTriangleVertices)();
        if (lines && ds.lines.indices) dev.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ds.lines.indices);
    }
    if (ds.vertexArray != vertexArray) dev.BindVertexArray(ds.vertexArray = vertexArray);
    upload(slot.buffer, slot.words, batch.used, slot.deviceWords, slot.changedFrom,
           slot.changedTo);
    bool &extrasOn = slot.extrasOn[lines ? 1 : 0];
    if (batch.extras) {
        const std::size_t corners = batch.used / (lines ? kLineWords : kTriangleFloats);
        upload(slot.extrasBuffer, slot.extras, corners * std::size_t(pipeline.extras),
               slot.deviceExtras, slot.extrasFrom, slot.extrasTo);
    }
    if (batch.extras != extrasOn) {
        for (GLuint k = 0; k < pipeline.extrasInputs; ++k)
            (batch.extras ? dev.EnableVertexAttribArray
                          : dev.DisableVertexAttribArray)(pipeline.extrasInput + k);
        extrasOn = batch.extras;
    }
}

// The program's per-fragment state on the device, and the viewport that a batch of `kind`
// draws through.
void applyFragmentState(Kind kind)
{
    // Lines and points are placed in the window's own coordinates, and OpenGL draws them
    // beyond its viewport too: the device's viewport covers the whole window for them.
    GLint viewport[4] = {gs.viewport[0], gs.viewport[1], gs.viewport[2], gs.viewport[3]};
    if (kind != Kind::triangles) {
        viewport[0] = viewport[1] = 0;
        viewport[2] = batchValues().width, viewport[3] = batchValues().height;
    }
    if (viewport[0] != ds.viewport[0] || viewport[1] != ds.viewport[1] ||
        viewport[2] != ds.viewport[2] || viewport[3] != ds.viewport[3]) {
        dev.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        for (int i = 0; i < 4; ++i)
            ds.viewport[i] = viewport[i];
    }
    if (gs.depthRange[0] != ds.depthRange[0] || gs.depthRange[1] != ds.depthRange[1]) {
        dev.DepthRangef(gs.depthRange[0], gs.depthRange[1]);
        ds.depthRange[0] = gs.depthRange[0], ds.depthRange[1] = gs.depthRange[1];
    }
    setCapability(GL_BLEND, gs.blend, ds.blend);
    if (gs.blendSrc != ds.blendSrc || gs.blendDst != ds.blendDst) {
        // A destination factor WebGL 2 refuses draws as the first one (glBlendFunc says so).
        dev.BlendFunc(gs.blendSrc, gs.blendDst == GL_SRC_ALPHA_SATURATE ? GL_ZERO : gs.blendDst);
        ds.blendSrc = gs.blendSrc, ds.blendDst = gs.blendDst;
    }
    setCapability(GL_DEPTH_TEST, gs.depthTest, ds.depthTest);
    if (gs.depthFunc != ds.depthFunc) dev.DepthFunc(ds.depthFunc = gs.depthFunc);
    if (gs.depthMask != ds.depthMask) dev.DepthMask(ds.depthMask = gs.depthMask);
    // The device offsets the polygons it fills; the layer has offset its lines and points.
    setCapability(GL_POLYGON_OFFSET_FILL, gs.offsetFill && kind == Kind::triangles, ds.offsetFill);
    if (ds.offsetFill && (gs.offsetFactor != ds.offset[0] || gs.offsetUnits != ds.offset[1])) {
        dev.PolygonOffset(gs.offsetFactor, gs.offsetUnits);
        ds.offset[0] = gs.offsetFactor, ds.offset[1] = gs.offsetUnits;
    }
    setCapability(GL_SCISSOR_TEST, gs.scissorTest, ds.scissorTest);
    if (gs.scissorTest && (gs.scissor[0] != ds.scissor[0] || gs.scissor[1] != ds.scissor[1] ||
                           gs.scissor[2] != ds.scissor[2] || gs.scissor[3] != ds.scissor[3])) {
        dev.Scissor(gs.scissor[0], gs.scissor[1], gs.scissor[2], gs.scissor[3]);
        for (int i = 0; i < 4; ++i)
            ds.scissor[i] = gs.scissor[i];
    }
    if (gs.colorMask[0] != ds.colorMask[0] || gs.colorMask[1] != ds.colorMask[1] ||
        gs.colorMask[2] != ds.colorMask[2] || gs.colorMask[3] != ds.colorMask[3]) {
        dev.ColorMask(gs.colorMask[0], gs.colorMask[1], gs.colorMask[2], gs.colorMask[3]);
        for (int i = 0; i < 4; ++i)
            ds.colorMask[i] = gs.colorMask[i];
    }
}

// Sets a vec4 uniform of the variant that draws, unless it holds the value already.
void setUniform4(GLint location, GLfloat (&shadow)[4], const GLfloat (&value)[4])
{
    if (std::equal(value, value + 4, shadow)) return;
    std::copy(value, value + 4, shadow);
    dev.Uniform4f(location, value[0], value[1], value[2], value[3]);
}

// The reference of the alpha test, as the shader compares with it: in 255ths, rounded to the
// nearest with ties to even, as llvmpipe of Mesa 22.3 rounds it to the colour buffer's bits.
GLint alphaReference()
{
    const float scaled = gs.alphaRef * 255.0f;
    return GLint(std::nearbyint(scaled));
}

// Fog's parameters as the shaders take them: for GL_LINEAR, 1 / (end - start) and end times
// it, as Mesa 22.3 works them out; for GL_EXP and GL_EXP2, the density.
void fogParameters(GLfloat (&out)[4])
{
    out[0] = gs.fogDensity, out[1] = 0, out[2] = 0, out[3] = 0;
    if (gs.fogMode != GL_LINEAR) return;
    const float span = gs.fogEnd - gs.fogStart;
    out[0] = 1 / span;
    out[1] = gs.fogEnd * out[0];
}

// Everything a batch of `kind` draws with; false when its shader cannot be made.
bool applyState(Kind kind)
{
    const BatchValues &values = batchValues();
    const Texture *texture = values.texture;
    ShaderKey key = shaderKeyOf(texture);
    // Lines and points were clipped by the program's planes as they were made; only filled
    // polygons take the polygon stipple.
    if (kind == Kind::triangles) {
        key.clipPlanes = gs.clipPlanes;
        key.polygonStipple = gs.polygonStipple;
    }
    if (!use(kind, key)) return false;
    Program &p = *ds.current;
    applyFragmentState(kind);
    if (key.polygonStipple) {
        GLint rows[32];
        for (int i = 0; i < 32; ++i)
            rows[i] = GLint(gs.stippleRows[i]);
        if (!p.stippleSet || !std::equal(rows, rows + 32, p.stipple32)) {
            std::copy(rows, rows + 32, p.stipple32);
            p.stippleSet = true;
            dev.Uniform1iv(p.stipple, 32, rows);
        }
    }
    if (key.fog != Fog::off) {
        const GLfloat color[4] = {gs.fogColor[0], gs.fogColor[1], gs.fogColor[2], -1};
        if (!std::equal(color, color + 4, p.fogColor4)) {
            std::copy(color, color + 4, p.fogColor4);
            dev.Uniform3f(p.fogColor, color[0], color[1], color[2]);
        }
        GLfloat parameters[4];
        fogParameters(parameters);
        if (!std::equal(parameters, parameters + 4, p.fogParameters4)) {
            std::copy(parameters, parameters + 4, p.fogParameters4);
            dev.Uniform2f(p.fogParameters, parameters[0], parameters[1]);
        }
    }
    if (key.alphaTest != AlphaTest::off && p.alphaReference1 != alphaReference())
        dev.Uniform1i(p.alphaReference, p.alphaReference1 = alphaReference());
    if (key.environment == Environment::blend)
        setUniform4(p.environmentColor, p.environmentColor4, gs.textureEnvColor);
    const int width = values.width, height = values.height;
    if (p.window2[0] != float(width) || p.window2[1] != float(height)) {
        p.window2[0] = float(width), p.window2[1] = float(height);
        dev.Uniform2f(p.window, p.window2[0], p.window2[1]);
    }
    if (!texture) return true;
    const GLuint device = deviceTextureOf(*texture);
    if (device != ds.texture) dev.BindTexture(GL_TEXTURE_2D, ds.texture = device);
    const Texture::Level &level = texture->levels[0];
    if (level.storedWidth != p.size2[0] || level.storedHeight != p.size2[1]) {
        p.size2[0] = level.storedWidth, p.size2[1] = level.storedHeight;
        dev.Uniform2i(p.size, p.size2[0], p.size2[1]);
    }
    setUniform4(p.border, p.border4, texture->border);
    return true;
}

} // namespace

bool prepareDevice()
{
    if (ds.ready || ds.failed) return ds.ready;
    // The untextured variants are made now, so that shaders this device cannot take show at
    // once; the others when first drawn with.
    if (!loadDevice() || !variant(ds.lines, ShaderKey()) || !variant(ds.triangles, ShaderKey())) {
        ds.failed = true;
        return false;
    }
    dev.ActiveTexture(GL_TEXTURE0);
    // A context starts with its viewport and scissor box on the whole window, which the device
    // has as its viewport until the layer first sets one there; the program may have set
    // either already.
    GLint window[4];
    dev.GetIntegerv(GL_VIEWPORT, window);
    if (!gs.viewportKnown) std::copy(window, window + 4, gs.viewport);
    if (!gs.scissorKnown) std::copy(window, window + 4, gs.scissor);
    gs.viewportKnown = gs.scissorKnown = true;
    ds.ready = true;
    return true;
}

void forgetDevice()
{
    // A new context holds none of the old one's objects and starts in OpenGL's defaults, as
    // these shadows do. What was collected is the program's, and is drawn in the new one.
    ds = DeviceState();
    shared.known = false;
    forgetDeviceTextures();
    // The batches' words stay, and go to the new context whole when next drawn.
    for (Slot &slot : slots) {
        slot.buffer = 0;
        slot.vertexArrays[0] = slot.vertexArrays[1] = 0;
        slot.deviceWords = 0;
        slot.extrasBuffer = 0;
        slot.deviceExtras = 0;
    }
}

void drawableSize(int &width, int &height)
{
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
}

const BatchValues &batchValues()
{
    if (!shared.known) {
        shared.values.texture = activeTexture();
        drawableSize(shared.values.width, shared.values.height);
        shared.known = true;
    }
    return shared.values;
}

void begin(Kind kind)
{
    if (batch.kind != kind) {
        flush();
        batch.kind = kind;
    }
    Placement &placed = placing.placed;
    if (!placing.on || (placed.parts > 0 && placed.kind == kind)) return;
    if (++placed.parts == 1) {
        placed.kind = kind;
        placed.batch = batch.slot;
        placed.from = batch.used;
    }
}

// Puts `count` words into the batch.
static void store(const float *words, std::size_t count)
{
    Slot &slot = currentSlot();
    const std::size_t at = batch.used;
    if (slot.words.size() < at + count) slot.words.resize(at + count);
    std::memcpy(slot.words.data() + at, words, count * sizeof(float));
    slot.changedFrom = std::min(slot.changedFrom, at);
    slot.changedTo = std::max(slot.changedTo, at + count);
    batch.used += count;
    if (placing.on && placing.placed.parts == 1) placing.placed.count += count;
}

void put(const Vec4 &position, const Vec4 &color, float s, float t, float q,
         const Planes &planes)
{
    const float v[kTriangleFloats] = {
        position.x,  position.y,  position.z,  position.w,  color.x,     color.y,     color.z,
        color.w,     s,           t,           q,           planes.s[0], planes.s[1], planes.s[2],
        planes.t[0], planes.t[1], planes.t[2], planes.q[0], planes.q[1], planes.q[2],
        planes.hold ? 1.0f : 0.0f, planes.w[0], planes.w[1], planes.w[2]};
    store(v, kTriangleFloats);
}

void put(const LineRecord &line)
{
    float words[kLineWords];
    std::memcpy(words, &line, sizeof line);
    for (int corner = 0; corner < 4; ++corner) // each corner of its shape takes the whole line
        store(words, kLineWords);
}

// Into the slot, at the place of the corners put last: one for a triangle's corner, the four
// of a line's shape for a line.
void putExtras(const float *values, int count)
{
    Slot &slot = currentSlot();
    const bool lines = batch.kind == Kind::lines;
    const std::size_t size = std::size_t(count);
    const std::size_t end = batch.used / (lines ? kLineWords : kTriangleFloats) * size;
    const std::size_t at = end - (lines ? 4 : 1) * size;
    if (slot.extras.size() < end) slot.extras.resize(end);
    for (std::size_t to = at; to < end; to += size)
        std::memcpy(slot.extras.data() + to, values, size * sizeof(float));
    slot.extrasFrom = std::min(slot.extrasFrom, at);
    slot.extrasTo = std::max(slot.extrasTo, end);
    batch.extras = true;
    if (placing.on) placing.placed.extras = true;
}

// Draws what the batch holds with the state it was collected under, which is the state now.
static void drawBatch()
{
    if (batch.used == 0 || !prepareDevice() || !applyState(batch.kind)) return;
    Slot &slot = currentSlot();
    bindSlot(slot, batch.kind);
    if (batch.kind == Kind::lines) {
        const GLsizei lineCount = GLsizei(batch.used / (4 * kLineWords));
        indexLines(ds.lines, lineCount);
        dev.DrawElements(GL_TRIANGLES, 6 * lineCount, GL_UNSIGNED_INT, nullptr);
    } else {
        dev.DrawArrays(GL_TRIANGLES, 0, GLsizei(batch.used / kTriangleFloats));
    }
}

void flush()
{
    drawBatch();
    if (batch.used > 0) {
        ++batch.slot;
        batch.used = 0;
        batch.extras = false;
    }
    shared.known = false; // the next batch may draw with other values
}

void endFrame()
{
    flush();
    batch = Batch();
    frameEnded();
}

void startPlacing()
{
    placing.on = true;
    placing.placed = Placement();
}

Placement stopPlacing()
{
    placing.on = false;
    return placing.placed;
}

bool putAgain(const Placement &placed)
{
    if (placed.parts != 1) return placed.parts == 0;
    begin(placed.kind);
    // The words are still there only where no other batch of this frame or the last shared
    // the place, and this batch has put nothing over them yet.
    if (batch.slot != placed.batch || batch.slot >= kKeptSlots || batch.used != placed.from)
        return false;
    const Slot &slot = currentSlot();
    if (slot.words.size() < placed.from + placed.count) return false;
    if (placed.extras) {
        const bool lines = placed.kind == Kind::lines;
        const std::size_t corners =
            (placed.from + placed.count) / (lines ? kLineWords : kTriangleFloats);
        if (slot.extras.size() < corners * std::size_t(lines ? kLineExtras : kTriangleExtras))
            return false;
        batch.extras = true;
    }
    batch.used += placed.count;
    return true;
}

bool deviceReady()
{
    flush();
    return prepareDevice();
}

void deviceBindTexture(GLuint texture)
{
    if (texture != ds.texture) dev.BindTexture(GL_TEXTURE_2D, ds.texture = texture);
}

void deviceClear(GLbitfield mask)
{
    applyFragmentState(Kind::triangles);
    const GLfloat *color = gs.clearColor;
    if (!std::equal(color, color + 4, ds.clearColor)) {
        dev.ClearColor(color[0], color[1], color[2], color[3]);
        std::copy(color, color + 4, ds.clearColor);
    }
    if (gs.clearDepth != ds.clearDepth) dev.ClearDepthf(ds.clearDepth = gs.clearDepth);
    dev.Clear(mask);
}

} // namespace gl11

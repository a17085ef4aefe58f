// The device side: the batches that collect primitives, the shaders' variants that draw them
// (shaders.h), and the mirror of the program's per-fragment state on the device (draw.h).
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

#include <GL/glut.h>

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
    GLint size = -1, border = -1, window = -1;
    // The uniforms as last set, so that a batch sets only what changed since.
    GLint size2[2] = {-1, -1};
    GLfloat border4[4] = {-1, -1, -1, -1};
    float window2[2] = {-1, -1};
};

// The two shaders, triangles and lines, each with its variants by way of texturing, and the
// vertex array and buffer that all of its variants draw from (their inputs have fixed places);
// for lines, also the indices that make two triangles of each line's four corners.
struct Pipeline {
    Shader shader;
    GLuint vertexArray = 0, buffer = 0;
    GLuint indices = 0;
    GLsizei indexedLines = 0; // lines the indices hold
    std::map<ShaderKey, Program> variants;
    bool failed = false; // a variant did not link: the shaders are not for this device
};

// ---- Batches and the device's state ----

struct Batch {
    Kind kind = Kind::none;
    std::vector<float> triangles;
    std::vector<LineRecord> lines;
} batch;

// The batch's values (batchValues), once asked for.
struct {
    BatchValues values{nullptr, 0, 0};
    bool known = false;
} shared;

// The device's state as last set, so that a batch sets only what changed since.
struct DeviceState {
    bool ready = false;
    bool failed = false;
    Pipeline triangles{Shader::triangles, 0, 0, 0, 0, {}, false};
    Pipeline lines{Shader::lines, 0, 0, 0, 0, {}, false};
    Program *current = nullptr;
    GLuint vertexArray = 0;
    GLint viewport[4] = {-1, -1, -1, -1};
    GLfloat depthRange[2] = {0, 1};
    bool blend = false, depthTest = false, scissorTest = false;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO, depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint scissor[4] = {-1, -1, -1, -1};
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
    dev.AttachShader(p.id, compile(GL_VERTEX_SHADER, vertexShader(shader)));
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
    p.size = dev.GetUniformLocation(p.id, "size");
    p.border = dev.GetUniformLocation(p.id, "border");
    p.window = dev.GetUniformLocation(p.id, "window");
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

// The pipeline's vertex array and buffer, with its inputs described by `describe`.
void makeVertexArray(Pipeline &pipeline, void (*describe)())
{
    dev.GenVertexArrays(1, &pipeline.vertexArray);
    dev.BindVertexArray(ds.vertexArray = pipeline.vertexArray);
    dev.GenBuffers(1, &pipeline.buffer);
    dev.BindBuffer(GL_ARRAY_BUFFER, pipeline.buffer);
    describe();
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

// Indices for at least `lines` lines in the lines' vertex array (bound): corners 0, 1, 2 and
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

// The variant that draws the batch, with the vertex array its kind draws from.
bool use(Kind kind, const ShaderKey &key)
{
    Pipeline &pipeline = kind == Kind::lines ? ds.lines : ds.triangles;
    Program *p = variant(pipeline, key);
    if (!p) return false;
    if (ds.current != p) dev.UseProgram(p->id);
    ds.current = p;
    if (ds.vertexArray != pipeline.vertexArray) {
        dev.BindVertexArray(ds.vertexArray = pipeline.vertexArray);
        dev.BindBuffer(GL_ARRAY_BUFFER, pipeline.buffer);
    }
    return true;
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
        dev.BlendFunc(gs.blendSrc, gs.blendDst);
        ds.blendSrc = gs.blendSrc, ds.blendDst = gs.blendDst;
    }
    setCapability(GL_DEPTH_TEST, gs.depthTest, ds.depthTest);
    if (gs.depthFunc != ds.depthFunc) dev.DepthFunc(ds.depthFunc = gs.depthFunc);
    if (gs.depthMask != ds.depthMask) dev.DepthMask(ds.depthMask = gs.depthMask);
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

// Everything a batch of `kind` draws with; false when its shader cannot be made.
bool applyState(Kind kind)
{
    const BatchValues &values = batchValues();
    const Texture *texture = values.texture;
    if (!use(kind, shaderKeyOf(texture))) return false;
    Program &p = *ds.current;
    applyFragmentState(kind);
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
    const GLfloat *border = texture->border;
    if (border[0] != p.border4[0] || border[1] != p.border4[1] || border[2] != p.border4[2] ||
        border[3] != p.border4[3]) {
        for (int i = 0; i < 4; ++i)
            p.border4[i] = border[i];
        dev.Uniform4f(p.border, border[0], border[1], border[2], border[3]);
    }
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
    makeVertexArray(ds.lines, describeLineCorners);
    makeVertexArray(ds.triangles, describeTriangleVertices);
    dev.ActiveTexture(GL_TEXTURE0);
    // A context starts with its viewport and scissor box on the whole window.
    if (!gs.viewportKnown) {
        dev.GetIntegerv(GL_VIEWPORT, gs.viewport);
        for (int i = 0; i < 4; ++i)
            gs.scissor[i] = gs.viewport[i];
        gs.viewportKnown = true;
    }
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
}

void put(const Vec4 &position, const Vec4 &color, float s, float t, float q,
         const Planes &planes)
{
    const float v[kTriangleFloats] = {
        position.x,  position.y,  position.z,  position.w,  color.x,     color.y,     color.z,
        color.w,     s,           t,           q,           planes.s[0], planes.s[1], planes.s[2],
        planes.t[0], planes.t[1], planes.t[2], planes.q[0], planes.q[1], planes.q[2],
        planes.hold ? 1.0f : 0.0f, planes.w[0], planes.w[1], planes.w[2]};
    batch.triangles.insert(batch.triangles.end(), v, v + kTriangleFloats);
}

void put(const LineRecord &line)
{
    batch.lines.insert(batch.lines.end(), 4, line); // one for each corner of its shape
}

// Draws what the batch holds with the state it was collected under, which is the state now.
static void drawBatch()
{
    const bool lines = batch.kind == Kind::lines;
    if ((lines ? batch.lines.empty() : batch.triangles.empty()) || !prepareDevice()) {
        batch.triangles.clear();
        batch.lines.clear();
        return;
    }
    if (!applyState(batch.kind)) {
        batch.triangles.clear();
        batch.lines.clear();
        return;
    }
    if (lines) {
        dev.BufferData(GL_ARRAY_BUFFER, std::ptrdiff_t(batch.lines.size() * sizeof(LineRecord)),
                       batch.lines.data(), GL_STREAM_DRAW);
        const GLsizei lineCount = GLsizei(batch.lines.size() / 4);
        indexLines(ds.lines, lineCount);
        dev.DrawElements(GL_TRIANGLES, 6 * lineCount, GL_UNSIGNED_INT, nullptr);
        batch.lines.clear();
    } else {
        dev.BufferData(GL_ARRAY_BUFFER, std::ptrdiff_t(batch.triangles.size() * sizeof(float)),
                       batch.triangles.data(), GL_STREAM_DRAW);
        dev.DrawArrays(GL_TRIANGLES, 0, GLsizei(batch.triangles.size() / kTriangleFloats));
        batch.triangles.clear();
    }
}

void flush()
{
    drawBatch();
    shared.known = false; // the next batch may draw with other values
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

void applyDeviceState()
{
    applyFragmentState(Kind::triangles);
}

} // namespace gl11

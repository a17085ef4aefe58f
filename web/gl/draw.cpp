// The device side: the batches that collect primitives, the shaders' variants that draw them
// (shaders.h), and the mirror of the program's per-fragment state on the device (draw.h).
#include <algorithm>
#include <cmath>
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

// The two shaders, triangles and lines, each with its variants by way of texturing, and the
// vertex array and buffer that all of its variants draw from (their inputs have fixed places).
struct Pipeline {
    Shader shader;
    GLuint vertexArray = 0, buffer = 0;
    std::map<ShaderKey, Program> variants;
    bool failed = false; // a variant did not link: the shaders are not for this device
    // The extras' buffer and inputs (draw.h), which are on only while a batch draws with them:
    // `extrasInputs` from `extrasInput` on, four values each.
    GLuint extrasBuffer = 0;
    GLuint extrasInput = 0;
    bool extrasOn = false;
    GLuint extrasInputs = 1;
};

// ---- Batches and the device's state ----

struct Batch {
    Kind kind = Kind::none;
    std::vector<float> triangles;
    std::vector<LineInstance> lines;
    std::vector<float> extras; // where fog or a clip plane is on, for each corner or line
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
    Pipeline triangles{Shader::triangles, 0, 0, {}, false, 0, 7, false, 3};
    Pipeline lines{Shader::lines, 0, 0, {}, false, 0, 13, false, 1};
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

// The pipeline's vertex array and buffer, with its inputs described by `describe`; then its
// extras' buffer and input, `extras` values a corner or an instance, left off.
void makeVertexArray(Pipeline &pipeline, void (*describe)(), int extras, GLuint divisor)
{
    dev.GenVertexArrays(1, &pipeline.vertexArray);
    dev.BindVertexArray(ds.vertexArray = pipeline.vertexArray);
    dev.GenBuffers(1, &pipeline.extrasBuffer);
    dev.BindBuffer(GL_ARRAY_BUFFER, pipeline.extrasBuffer);
    for (GLuint k = 0; k < pipeline.extrasInputs; ++k) {
        const GLuint input = pipeline.extrasInput + k;
        const int values = std::min(4, extras - 4 * int(k));
        dev.VertexAttribPointer(input, values, GL_FLOAT, GL_FALSE, GLsizei(extras * sizeof(float)),
                                reinterpret_cast<void *>(4 * k * sizeof(float)));
        if (divisor) dev.VertexAttribDivisor(input, divisor);
    }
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

void describeLineInstances()
{
    const GLsizei stride = sizeof(LineInstance);
    const std::size_t ints[] = {offsetof(LineInstance, box), offsetof(LineInstance, origin),
                                offsetof(LineInstance, cornerX), offsetof(LineInstance, cornerY)};
    const GLint intSizes[] = {4, 3, 4, 4};
    for (GLuint i = 0; i < 4; ++i) {
        dev.EnableVertexAttribArray(i);
        dev.VertexAttribIPointer(i, intSizes[i], GL_INT, stride, reinterpret_cast<void *>(ints[i]));
        dev.VertexAttribDivisor(i, 1);
    }
    for (GLuint i = 0; i < 9; ++i) {
        const std::size_t at = offsetof(LineInstance, planes) + i * 3 * sizeof(GLfloat);
        dev.EnableVertexAttribArray(4 + i);
        dev.VertexAttribPointer(4 + i, 3, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void *>(at));
        dev.VertexAttribDivisor(4 + i, 1);
    }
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
    makeVertexArray(ds.lines, describeLineInstances, kLineExtras, 1);
    makeVertexArray(ds.triangles, describeTriangleVertices, kTriangleExtras, 0);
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

void put(const LineInstance &line)
{
    batch.lines.push_back(line);
}

// One value at a time: a range inserted here too would take the triangles' own insert out of
// line, which costs every batch.
void putExtras(const float *values, int count)
{
    for (int i = 0; i < count; ++i)
        batch.extras.push_back(values[i]);
}

// The pipeline's extras on or off, and where on, the batch's in their buffer.
static void applyExtras(Pipeline &pipeline, bool on)
{
    if (on) {
        dev.BindBuffer(GL_ARRAY_BUFFER, pipeline.extrasBuffer);
        dev.BufferData(GL_ARRAY_BUFFER, std::ptrdiff_t(batch.extras.size() * sizeof(float)),
                       batch.extras.data(), GL_STREAM_DRAW);
        dev.BindBuffer(GL_ARRAY_BUFFER, pipeline.buffer);
    }
    if (on == pipeline.extrasOn) return;
    for (GLuint k = 0; k < pipeline.extrasInputs; ++k)
        (on ? dev.EnableVertexAttribArray : dev.DisableVertexAttribArray)(pipeline.extrasInput + k);
    pipeline.extrasOn = on;
}

// Draws what the batch holds with the state it was collected under, which is the state now.
static void drawBatch()
{
    const bool lines = batch.kind == Kind::lines;
    if ((lines ? batch.lines.empty() : batch.triangles.empty()) || !prepareDevice() ||
        !applyState(batch.kind)) {
        batch.triangles.clear();
        batch.lines.clear();
        batch.extras.clear();
        return;
    }
    applyExtras(lines ? ds.lines : ds.triangles, !batch.extras.empty());
    batch.extras.clear();
    if (lines) {
        dev.BufferData(GL_ARRAY_BUFFER, std::ptrdiff_t(batch.lines.size() * sizeof(LineInstance)),
                       batch.lines.data(), GL_STREAM_DRAW);
        dev.DrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(batch.lines.size()));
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

// The device side: the two shaders, the batches that collect primitives, and the mirror of
// the program's per-fragment state on the device (draw.h).
#include <cstddef>
#include <cstdio>
#include <string>

#include "device.h"
#include "draw.h"

namespace gl11 {
namespace {

// ---- The shaders ----

// Both shaders end alike: the colour, times the texture looked up at (s / q, t / q), OpenGL's
// default texture environment GL_MODULATE. Every texture is held as RGBA with its format's
// missing parts filled so that this one product is right for all of them (texture.cpp).
//
// They filter the texture themselves, texel by texel, as OpenGL 1.1 describes nearest and
// linear filtering and its wrap modes: a sampler may work out which texel a coordinate falls
// in with fewer bits than the coordinate has, and where a distant floor shows many texels in
// one pixel, a texel apart from OpenGL's choice shows. Mipmapped textures are left to the
// sampler.
const char *const kTexturing = R"(
uniform sampler2D picture;
uniform bool texturing;
uniform ivec2 size;     // level 0's width and height
uniform ivec2 filters;  // minification, magnification: 0 nearest, 1 linear, 2 mipmapped
uniform ivec2 wraps;    // s, t: 0 GL_REPEAT, 1 GL_CLAMP, 2 GL_CLAMP_TO_EDGE
uniform vec4 border;
out vec4 fragColor;

// The texel at (i, j), wrapped; GL_CLAMP's texels beyond the edge are the border colour.
vec4 texel(ivec2 at)
{
    for (int k = 0; k < 2; ++k) {
        int n = size[k];
        if (wraps[k] == 0) at[k] = ((at[k] % n) + n) % n;
        else if (wraps[k] == 2) at[k] = clamp(at[k], 0, n - 1);
        else if (at[k] < 0 || at[k] >= n) return border;
    }
    return texelFetch(picture, at, 0);
}

vec4 filtered(vec2 st, int mode)
{
    vec2 where = st;
    for (int k = 0; k < 2; ++k)
        if (wraps[k] != 0) where[k] = clamp(where[k], 0.0, 1.0);
    vec2 u = where * vec2(size);
    if (mode == 0) {
        ivec2 at = ivec2(floor(u));
        // GL_CLAMP's coordinate 1 is the last texel's, not the border's.
        for (int k = 0; k < 2; ++k)
            if (wraps[k] == 1) at[k] = min(at[k], size[k] - 1);
        return texel(at);
    }
    vec2 corner = u - 0.5;
    ivec2 at = ivec2(floor(corner));
    vec2 f = corner - floor(corner);
    vec4 below = mix(texel(at), texel(at + ivec2(1, 0)), f.x);
    vec4 above = mix(texel(at + ivec2(0, 1)), texel(at + ivec2(1, 1)), f.x);
    return mix(below, above, f.y);
}

// The colour times the texture at (s, t, q), the filter picked by how many texels one
// pixel spans: more than one, minified; else magnified. Called by every pixel, so that the
// rates of change it reads exist.
vec4 textured(vec4 color, vec3 stq)
{
    vec2 st = stq.xy * (1.0 / stq.z); // as Mesa does it: times the reciprocal
    vec2 dx = dFdx(st) * vec2(size), dy = dFdy(st) * vec2(size);
    float scale = max(dot(dx, dx), dot(dy, dy));
    if (!texturing) return color;
    int mode = scale > 1.0 ? filters[0] : filters[1];
    return color * (mode == 2 ? textureProj(picture, stq) : filtered(st, mode));
}
)";

const char *const kTriangleVertex = R"(#version 300 es
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec3 texCoord;
layout(location = 3) in vec3 planeS;
layout(location = 4) in vec3 planeT;
layout(location = 5) in vec4 planeQ;
layout(location = 6) in vec3 planeW;
out vec4 vColor;
out vec3 vTexCoord;
flat out vec3 vPlaneS;
flat out vec3 vPlaneT;
flat out vec4 vPlaneQ;
flat out vec3 vPlaneW;
void main()
{
    gl_Position = position;
    vColor = color;
    vTexCoord = texCoord;
    vPlaneS = planeS;
    vPlaneT = planeT;
    vPlaneQ = planeQ;
    vPlaneW = planeW;
}
)";

const char *const kTriangleFragment = R"(
in vec4 vColor;
in vec3 vTexCoord;
flat in vec3 vPlaneS;
flat in vec3 vPlaneT;
flat in vec4 vPlaneQ; // its w is 1 where the planes hold, 0 where the coordinate is interpolated
flat in vec3 vPlaneW;
uniform vec2 window;

float plane(vec3 p, vec2 at)
{
    return p.x + p.y * at.x + p.z * at.y;
}

void main()
{
    vec3 stq = vTexCoord;
    if (vPlaneQ.w != 0.0) {
        // As Mesa does it, at the pixel counted in rows from the top: each of s / w, t / w and
        // q / w times w.
        vec2 pixel = vec2(gl_FragCoord.x - 0.5, window.y - 0.5 - gl_FragCoord.y);
        float w = 1.0 / plane(vPlaneW, pixel);
        stq = vec3(plane(vPlaneS, pixel), plane(vPlaneT, pixel), plane(vPlaneQ.xyz, pixel)) * w;
    }
    fragColor = textured(vColor, stq);
}
)";

// A line's rectangle: six corners of two triangles, made from its box, in the window's own
// layout (rows from the top) turned into the device's.
const char *const kLineVertex = R"(#version 300 es
layout(location = 0) in ivec4 box;
layout(location = 1) in ivec3 origin;
layout(location = 2) in ivec4 cornerX;
layout(location = 3) in ivec4 cornerY;
layout(location = 4) in vec3 planeZ;
layout(location = 5) in vec3 planeW;
layout(location = 6) in vec3 planeR;
layout(location = 7) in vec3 planeG;
layout(location = 8) in vec3 planeB;
layout(location = 9) in vec3 planeA;
layout(location = 10) in vec3 planeS;
layout(location = 11) in vec3 planeT;
layout(location = 12) in vec3 planeQ;
uniform vec2 window;
flat out ivec3 vOrigin;
flat out ivec4 vCornerX, vCornerY;
flat out vec3 vPlaneZ, vPlaneW, vPlaneR, vPlaneG, vPlaneB, vPlaneA, vPlaneS, vPlaneT, vPlaneQ;
void main()
{
    int k = gl_VertexID;
    float x = float(k == 1 || k == 2 || k == 4 ? box.z : box.x);
    float y = float(k == 2 || k == 4 || k == 5 ? box.w : box.y);
    gl_Position = vec4(2.0 * x / window.x - 1.0, 1.0 - 2.0 * y / window.y, 0.0, 1.0);
    vOrigin = origin;
    vCornerX = cornerX;
    vCornerY = cornerY;
    vPlaneZ = planeZ;
    vPlaneW = planeW;
    vPlaneR = planeR;
    vPlaneG = planeG;
    vPlaneB = planeB;
    vPlaneA = planeA;
    vPlaneS = planeS;
    vPlaneT = planeT;
    vPlaneQ = planeQ;
}
)";

// Whether the line covers the pixel: inside all four edges of its parallelogram, each an
// edge function of whole numbers in 1/256 pixel, a pixel on an edge counting for the edges
// that run up the left or along the bottom. The products can exceed 32 bits; each corner is
// split into whole pixels and the 1/256 parts, so that only the sum that decides the sign is
// formed exactly, and only when it is small enough to need it.
const char *const kLineFragment = R"(
uniform vec2 window;
flat in ivec3 vOrigin;
flat in ivec4 vCornerX, vCornerY;
flat in vec3 vPlaneZ, vPlaneW, vPlaneR, vPlaneG, vPlaneB, vPlaneA, vPlaneS, vPlaneT, vPlaneQ;

float plane(vec3 p, vec2 at)
{
    return p.x + p.y * at.x + p.z * at.y;
}

bool covers(ivec2 p)
{
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        int dcdx = vCornerY[i] - vCornerY[j], dcdy = vCornerX[i] - vCornerX[j];
        int bias = dcdx < 0 || (dcdx == 0 && dcdy < 0) ? 1 : 0;
        int wholeX = vCornerX[i] >> 8, partX = vCornerX[i] & 255;
        int wholeY = vCornerY[i] >> 8, partY = vCornerY[i] & 255;
        int whole = dcdx * (wholeX - p.x) - dcdy * (wholeY - p.y);
        int part = dcdx * partX - dcdy * partY + bias;
        if (whole > (1 << 21)) continue;
        if (whole < -(1 << 21) || whole * 256 + part <= 0) return false;
    }
    return true;
}

void main()
{
    // The pixel in the window's own layout, rows from the top.
    ivec2 pixel = ivec2(int(gl_FragCoord.x), int(window.y) - 1 - int(gl_FragCoord.y));
    vec2 at = vec2(pixel);
    float w = 1.0 / plane(vPlaneW, at);
    vec4 color = vOrigin.z == 1 ? vec4(vPlaneR.x, vPlaneG.x, vPlaneB.x, vPlaneA.x)
                                : vec4(plane(vPlaneR, at), plane(vPlaneG, at), plane(vPlaneB, at),
                                       plane(vPlaneA, at)) * w;
    vec3 stq = vec3(plane(vPlaneS, at), plane(vPlaneT, at), plane(vPlaneQ, at)) * w;
    vec4 result = textured(color, stq);
    if (!covers(pixel - vOrigin.xy)) discard;
    gl_FragDepth = plane(vPlaneZ, at);
    fragColor = result;
}
)";

const char *const kFragmentHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

struct Program {
    GLuint id = 0;
    GLint texturing = -1, size = -1, filters = -1, wraps = -1, border = -1, window = -1;
    GLuint vertexArray = 0, buffer = 0;
    int texturingOn = -1;
    const Texture *described = nullptr; // the texture the filtering uniforms describe
    unsigned describedVersion = 0;
    float window2[2] = {-1, -1};
};

// ---- Batches and the device's state ----

struct Batch {
    Kind kind = Kind::none;
    std::vector<float> triangles;
    std::vector<LineInstance> lines;
} batch;

// The device's state as last set, so that a batch sets only what changed since.
struct DeviceState {
    bool ready = false;
    bool failed = false;
    Program triangles, lines;
    const Program *current = nullptr;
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

bool link(Program &p, const char *vertex, const char *fragment)
{
    p.id = dev.CreateProgram();
    dev.AttachShader(p.id, compile(GL_VERTEX_SHADER, vertex));
    dev.AttachShader(p.id, compile(GL_FRAGMENT_SHADER,
                                   std::string(kFragmentHeader) + kTexturing + fragment));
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
    dev.Uniform1i(dev.GetUniformLocation(p.id, "picture"), 0);
    p.texturing = dev.GetUniformLocation(p.id, "texturing");
    p.size = dev.GetUniformLocation(p.id, "size");
    p.filters = dev.GetUniformLocation(p.id, "filters");
    p.wraps = dev.GetUniformLocation(p.id, "wraps");
    p.border = dev.GetUniformLocation(p.id, "border");
    p.window = dev.GetUniformLocation(p.id, "window");
    dev.GenVertexArrays(1, &p.vertexArray);
    dev.BindVertexArray(p.vertexArray);
    dev.GenBuffers(1, &p.buffer);
    dev.BindBuffer(GL_ARRAY_BUFFER, p.buffer);
    return true;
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

void use(Program &p)
{
    if (ds.current == &p) return;
    dev.UseProgram(p.id);
    dev.BindVertexArray(p.vertexArray);
    dev.BindBuffer(GL_ARRAY_BUFFER, p.buffer);
    ds.current = &p;
}

void applyState(Kind kind)
{
    Program &p = kind == Kind::lines ? ds.lines : ds.triangles;
    use(p);
    // Lines and points are placed in the window's own coordinates, and OpenGL draws them
    // beyond its viewport too: the device's viewport covers the whole window for them.
    GLint viewport[4] = {gs.viewport[0], gs.viewport[1], gs.viewport[2], gs.viewport[3]};
    if (kind != Kind::triangles) {
        viewport[0] = viewport[1] = 0;
        drawableSize(viewport[2], viewport[3]);
    }
    if (viewport[0] != ds.viewport[0] || viewport[1] != ds.viewport[1] ||
        viewport[2] != ds.viewport[2] || viewport[3] != ds.viewport[3]) {
        dev.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        for (int i = 0; i < 4; ++i)
            ds.viewport[i] = viewport[i];
    }
    int width = 0, height = 0;
    drawableSize(width, height);
    if (p.window2[0] != float(width) || p.window2[1] != float(height)) {
        p.window2[0] = float(width), p.window2[1] = float(height);
        dev.Uniform2f(p.window, p.window2[0], p.window2[1]);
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
    const Texture *texture = activeTexture();
    const int texturingOn = texture ? 1 : 0;
    if (texturingOn != p.texturingOn) dev.Uniform1i(p.texturing, p.texturingOn = texturingOn);
    if (texture && texture->device != ds.texture)
        dev.BindTexture(GL_TEXTURE_2D, ds.texture = texture->device);
    if (texture && (texture != p.described || texture->version != p.describedVersion)) {
        auto filter = [](GLenum f) { return f == GL_NEAREST ? 0 : f == GL_LINEAR ? 1 : 2; };
        auto wrap = [](GLenum w) { return w == GL_REPEAT ? 0 : w == GL_CLAMP ? 1 : 2; };
        dev.Uniform2i(p.size, texture->levels[0].storedWidth, texture->levels[0].storedHeight);
        dev.Uniform2i(p.filters, filter(texture->minFilter), filter(texture->magFilter));
        dev.Uniform2i(p.wraps, wrap(texture->wrapS), wrap(texture->wrapT));
        dev.Uniform4f(p.border, texture->border[0], texture->border[1], texture->border[2],
                      texture->border[3]);
        p.described = texture;
        p.describedVersion = texture->version;
    }
}

} // namespace

bool prepareDevice()
{
    if (ds.ready || ds.failed) return ds.ready;
    if (!loadDevice() || !link(ds.lines, kLineVertex, kLineFragment)) {
        ds.failed = true;
        return false;
    }
    describeLineInstances();
    if (!link(ds.triangles, kTriangleVertex, kTriangleFragment)) {
        ds.failed = true;
        return false;
    }
    describeTriangleVertices();
    ds.current = &ds.triangles;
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

int drawableHeight()
{
    int width = 0, height = 0;
    drawableSize(width, height);
    return height;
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

void flush()
{
    const bool lines = batch.kind == Kind::lines;
    if ((lines ? batch.lines.empty() : batch.triangles.empty()) || !prepareDevice()) {
        batch.triangles.clear();
        batch.lines.clear();
        return;
    }
    applyState(batch.kind);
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

// For the rest of the layer: the device, ready to take a call of its own, with nothing
// collected left to draw with the state it is about to change.
bool deviceReady()
{
    flush();
    return prepareDevice();
}

void deviceBindTexture(GLuint texture)
{
    if (texture != ds.texture) dev.BindTexture(GL_TEXTURE_2D, ds.texture = texture);
}

// Sets the device's per-fragment state as the program has it, for a clear.
void applyDeviceState()
{
    applyState(Kind::triangles);
}

} // namespace gl11

// The device side: the two shaders, the batches that collect primitives, and the mirror of
// the program's per-fragment state on the device (draw.h).
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

#include <GL/glut.h>

#include "device.h"
#include "draw.h"
#include "layer.h"
#include "texture.h"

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
//
// Each way of texturing is a shader of its own, made when a batch first draws that way
// (variantDefines): whether there is a texture, its filters (0 nearest, 1 linear, 2
// mipmapped) and its wrap modes (0 GL_REPEAT, 1 GL_CLAMP, 2 GL_CLAMP_TO_EDGE) are fixed when
// it compiles. A renderer on the processor, as a browser's fallback is, runs every way of a
// branch on a value it cannot see through, for every pixel: one shader that chose among them
// by uniforms drew the scene many times slower, with the same pixels.
const char *const kTexturing = R"(
uniform sampler2D picture;
uniform ivec2 size;     // level 0's width and height
uniform vec4 border;
out vec4 fragColor;

// The texel at (i, j), wrapped; GL_CLAMP's texels beyond the edge are the border colour.
vec4 texel(ivec2 at)
{
#if WRAP_S == 0
    at.x = ((at.x % size.x) + size.x) % size.x;
#elif WRAP_S == 2
    at.x = clamp(at.x, 0, size.x - 1);
#else
    if (at.x < 0 || at.x >= size.x) return border;
#endif
#if WRAP_T == 0
    at.y = ((at.y % size.y) + size.y) % size.y;
#elif WRAP_T == 2
    at.y = clamp(at.y, 0, size.y - 1);
#else
    if (at.y < 0 || at.y >= size.y) return border;
#endif
    return texelFetch(picture, at, 0);
}

// (s, t) in texels, clamped to the texture where it does not repeat.
vec2 inTexels(vec2 st)
{
#if WRAP_S != 0
    st.x = clamp(st.x, 0.0, 1.0);
#endif
#if WRAP_T != 0
    st.y = clamp(st.y, 0.0, 1.0);
#endif
    return st * vec2(size);
}

vec4 nearest(vec2 st)
{
    ivec2 at = ivec2(floor(inTexels(st)));
    // GL_CLAMP's coordinate 1 is the last texel's, not the border's.
#if WRAP_S == 1
    at.x = min(at.x, size.x - 1);
#endif
#if WRAP_T == 1
    at.y = min(at.y, size.y - 1);
#endif
    return texel(at);
}

vec4 linear(vec2 st)
{
    vec2 corner = inTexels(st) - 0.5;
    ivec2 at = ivec2(floor(corner));
    vec2 f = corner - floor(corner);
    vec4 below = mix(texel(at), texel(at + ivec2(1, 0)), f.x);
    vec4 above = mix(texel(at + ivec2(0, 1)), texel(at + ivec2(1, 1)), f.x);
    return mix(below, above, f.y);
}

vec4 filtered(vec3 stq, vec2 st, int mode)
{
    if (mode == 0) return nearest(st);
    if (mode == 1) return linear(st);
    return textureProj(picture, stq);
}

// The colour times the texture at (s, t, q). Where the two filters differ, the one picked by
// how many texels one pixel spans: more than one, minified; else magnified. Called by every
// pixel, so that the rates of change it reads exist.
vec4 textured(vec4 color, vec3 stq)
{
#if TEXTURING
    vec2 st = stq.xy * (1.0 / stq.z); // as Mesa does it: times the reciprocal
#if MIN_FILTER == MAG_FILTER
    return color * filtered(stq, st, MIN_FILTER);
#else
    vec2 dx = dFdx(st) * vec2(size), dy = dFdy(st) * vec2(size);
    float scale = max(dot(dx, dx), dot(dy, dy));
    return color * filtered(stq, st, scale > 1.0 ? MIN_FILTER : MAG_FILTER);
#endif
#else
    return color;
#endif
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
    GLint size = -1, border = -1, window = -1;
    // The uniforms as last set, so that a batch sets only what changed since.
    GLint size2[2] = {-1, -1};
    GLfloat border4[4] = {-1, -1, -1, -1};
    float window2[2] = {-1, -1};
};

// The two shaders, triangles and lines, each with its variants by way of texturing, and the
// vertex array and buffer that all of its variants draw from (their inputs have fixed places).
struct Pipeline {
    const char *vertex, *fragment;
    GLuint vertexArray = 0, buffer = 0;
    std::map<int, Program> variants;
    bool failed = false; // a variant did not link: the shaders are not for this device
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
    Pipeline triangles{kTriangleVertex, kTriangleFragment, 0, 0, {}, false};
    Pipeline lines{kLineVertex, kLineFragment, 0, 0, {}, false};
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

// The way a texture draws, as one number: 0 without a texture, else 1 + the filters and wrap
// modes, each of three kinds.
int wayOf(const Texture *texture)
{
    if (!texture) return 0;
    auto filter = [](GLenum f) { return f == GL_NEAREST ? 0 : f == GL_LINEAR ? 1 : 2; };
    auto wrap = [](GLenum w) { return w == GL_REPEAT ? 0 : w == GL_CLAMP ? 1 : 2; };
    return 1 + filter(texture->minFilter) + 3 * filter(texture->magFilter) +
           9 * wrap(texture->wrapS) + 27 * wrap(texture->wrapT);
}

// The shader's defines for a way of texturing (kTexturing).
std::string variantDefines(int way)
{
    const int texturing = way ? 1 : 0;
    const int code = way ? way - 1 : 0;
    return "#define TEXTURING " + std::to_string(texturing) + "\n#define MIN_FILTER " +
           std::to_string(code % 3) + "\n#define MAG_FILTER " + std::to_string(code / 3 % 3) +
           "\n#define WRAP_S " + std::to_string(code / 9 % 3) + "\n#define WRAP_T " +
           std::to_string(code / 27 % 3) + "\n";
}

bool link(Program &p, const char *vertex, const char *fragment, int way)
{
    p.id = dev.CreateProgram();
    dev.AttachShader(p.id, compile(GL_VERTEX_SHADER, vertex));
    dev.AttachShader(p.id, compile(GL_FRAGMENT_SHADER, std::string(kFragmentHeader) +
                                                           variantDefines(way) + kTexturing +
                                                           fragment));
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
Program *variant(Pipeline &pipeline, int way)
{
    auto found = pipeline.variants.find(way);
    if (found != pipeline.variants.end()) return &found->second;
    if (pipeline.failed) return nullptr;
    Program &p = pipeline.variants[way];
    if (!link(p, pipeline.vertex, pipeline.fragment, way)) {
        pipeline.variants.erase(way);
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
bool use(Kind kind, int way)
{
    Pipeline &pipeline = kind == Kind::lines ? ds.lines : ds.triangles;
    Program *p = variant(pipeline, way);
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
        drawableSize(viewport[2], viewport[3]);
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
    const Texture *texture = activeTexture();
    if (!use(kind, wayOf(texture))) return false;
    Program &p = *ds.current;
    applyFragmentState(kind);
    int width = 0, height = 0;
    drawableSize(width, height);
    if (p.window2[0] != float(width) || p.window2[1] != float(height)) {
        p.window2[0] = float(width), p.window2[1] = float(height);
        dev.Uniform2f(p.window, p.window2[0], p.window2[1]);
    }
    if (!texture) return true;
    if (texture->device != ds.texture) dev.BindTexture(GL_TEXTURE_2D, ds.texture = texture->device);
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
    if (!loadDevice() || !variant(ds.lines, 0) || !variant(ds.triangles, 0)) {
        ds.failed = true;
        return false;
    }
    makeVertexArray(ds.lines, describeLineInstances);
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

void drawableSize(int &width, int &height)
{
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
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
    if (!applyState(batch.kind)) {
        batch.triangles.clear();
        batch.lines.clear();
        return;
    }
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

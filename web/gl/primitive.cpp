// Rasterisation: from the finished vertices of a glBegin/glEnd pair to what WebGL 2 draws.
//
// WebGL draws triangles, and lines one pixel wide; OpenGL 1.1 has more. Here:
// - polygons (triangles, quads, strips, fans, GL_POLYGON) are faced, culled and then drawn as
//   their polygon mode says: filled, as triangles; as lines, only the edges of their boundary
//   (a quad shows its outline, never the diagonal that splits it into triangles); as points,
//   their corners;
// - lines one pixel wide go to WebGL as lines; wider ones are clipped here and drawn as the
//   parallelograms that OpenGL's aliased wide lines cover: a line that runs more across than
//   up is a column of `width` pixels at each of its columns, and the other way round;
// - points of every size are the squares of pixels that OpenGL's aliased points cover.
// Lines and points are placed in window coordinates, so their squares and columns fall on
// whole pixels exactly as OpenGL's rules pick them, whatever rasteriser draws the triangles.
//
// Primitives collect in one batch until something changes how they are drawn (a texture,
// blending, the depth test, the viewport): then the batch goes to WebGL in one draw call.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "device.h"
#include "layer.h"

namespace gl11 {
namespace {

// What the device draws: triangles or lines in clip space, within the viewport; or
// triangles in the window's own coordinates (points and wide lines), with the device's
// viewport set to the whole window, as OpenGL rasterises those beyond its viewport too.
enum class Kind { none, triangles, lines, windowTriangles };

// One vertex as the device takes it: position, colour, texture coordinate (s, t, q), and for
// a triangle, the planes of s, t, q and 1 / w over the window (see trianglePlanes).
constexpr int kFloats = 24;

struct Batch {
    Kind kind = Kind::none;
    std::vector<float> data;
} batch;

// The device's state as last set, so that a batch sets only what changed since.
struct DeviceState {
    bool ready = false;
    bool failed = false;
    GLuint program = 0, vertexArray = 0, buffer = 0;
    // The shader's uniforms' locations.
    GLint texturing = -1, size = -1, filters = -1, wraps = -1, border = -1, rows = -1;
    int rowsSet = -1; // the window height last given to the shader
    GLint viewport[4] = {-1, -1, -1, -1};
    GLfloat depthRange[2] = {0, 1};
    bool blend = false, depthTest = false, scissorTest = false;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO, depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint scissor[4] = {-1, -1, -1, -1};
    GLuint texture = 0;
    int texturingOn = -1;
    const Texture *described = nullptr; // the texture the filtering uniforms describe
    unsigned describedVersion = 0;
} ds;

// The shader interpolates what the layer worked out per vertex, looks the texture up at
// (s / q, t / q) and multiplies: OpenGL's default texture environment, GL_MODULATE. Every
// texture is held as RGBA with its format's missing parts filled so that this one product
// is right for all of them (texture.cpp).
//
// It filters the texture itself, texel by texel, as OpenGL 1.1 describes nearest and linear
// filtering and its wrap modes: a sampler may work out which texel a coordinate falls in
// with fewer bits than the coordinate has, and where a distant floor shows many texels in
// one pixel, a texel's width apart from OpenGL's choice shows. Mipmapped textures are left
// to the sampler.
const char *const kVertexShader = R"(#version 300 es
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

const char *const kFragmentShader = R"(#version 300 es
precision highp float;
precision highp int;
in vec4 vColor;
in vec3 vTexCoord;
flat in vec3 vPlaneS;
flat in vec3 vPlaneT;
flat in vec4 vPlaneQ; // its w is 1 where the planes hold, 0 where the coordinate is interpolated
flat in vec3 vPlaneW;
uniform sampler2D picture;
uniform bool texturing;
uniform ivec2 size;     // level 0's width and height
uniform ivec2 filters;  // minification, magnification: 0 nearest, 1 linear, 2 mipmapped
uniform ivec2 wraps;    // s, t: 0 GL_REPEAT, 1 GL_CLAMP, 2 GL_CLAMP_TO_EDGE
uniform vec4 border;
uniform int rows;       // the window's height: the planes count rows from the top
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

void main()
{
    vec2 st = vTexCoord.xy / vTexCoord.z;
    if (vPlaneQ.w != 0.0) {
        // As Mesa does it: each of s / w, t / w and q / w times w, then s and t times 1 / q.
        vec2 pixel = vec2(gl_FragCoord.x - 0.5, float(rows) - 0.5 - gl_FragCoord.y);
        float w = 1.0 / (vPlaneW.x + vPlaneW.y * pixel.x + vPlaneW.z * pixel.y);
        float q = (vPlaneQ.x + vPlaneQ.y * pixel.x + vPlaneQ.z * pixel.y) * w;
        st = vec2((vPlaneS.x + vPlaneS.y * pixel.x + vPlaneS.z * pixel.y) * w,
                  (vPlaneT.x + vPlaneT.y * pixel.x + vPlaneT.z * pixel.y) * w) * (1.0 / q);
    }
    // How many texels one pixel spans: minified beyond one, magnified below.
    vec2 dx = dFdx(st) * vec2(size), dy = dFdy(st) * vec2(size);
    float scale = max(dot(dx, dx), dot(dy, dy));
    vec4 color = vColor;
    if (texturing) {
        int mode = scale > 1.0 ? filters[0] : filters[1];
        color *= mode == 2 ? textureProj(picture, vTexCoord) : filtered(st, mode);
    }
    fragColor = color;
}
)";

GLuint compile(GLenum type, const char *source)
{
    const GLuint shader = dev.CreateShader(type);
    dev.ShaderSource(shader, 1, &source, nullptr);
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

bool prepareDevice()
{
    if (ds.ready || ds.failed) return ds.ready;
    if (!loadDevice()) {
        ds.failed = true;
        return false;
    }
    ds.program = dev.CreateProgram();
    dev.AttachShader(ds.program, compile(GL_VERTEX_SHADER, kVertexShader));
    dev.AttachShader(ds.program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    dev.LinkProgram(ds.program);
    GLint ok = 0;
    dev.GetProgramiv(ds.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        dev.GetProgramInfoLog(ds.program, sizeof log, nullptr, log);
        std::fprintf(stderr, "gl11: the shaders do not link: %s\n", log);
        ds.failed = true;
        return false;
    }
    dev.UseProgram(ds.program);
    dev.Uniform1i(dev.GetUniformLocation(ds.program, "picture"), 0);
    ds.texturing = dev.GetUniformLocation(ds.program, "texturing");
    ds.size = dev.GetUniformLocation(ds.program, "size");
    ds.filters = dev.GetUniformLocation(ds.program, "filters");
    ds.wraps = dev.GetUniformLocation(ds.program, "wraps");
    ds.border = dev.GetUniformLocation(ds.program, "border");
    ds.rows = dev.GetUniformLocation(ds.program, "rows");

    dev.GenVertexArrays(1, &ds.vertexArray);
    dev.BindVertexArray(ds.vertexArray);
    dev.GenBuffers(1, &ds.buffer);
    dev.BindBuffer(GL_ARRAY_BUFFER, ds.buffer);
    const GLsizei stride = kFloats * sizeof(float);
    dev.EnableVertexAttribArray(0);
    dev.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    dev.EnableVertexAttribArray(1);
    dev.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void *>(4 * sizeof(float)));
    // Texture coordinate, then the four planes.
    const int sizes[] = {3, 3, 3, 4, 3};
    int offset = 8;
    for (GLuint i = 0; i < 5; ++i) {
        dev.EnableVertexAttribArray(2 + i);
        dev.VertexAttribPointer(2 + i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void *>(offset * sizeof(float)));
        offset += sizes[i];
    }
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

void setCapability(GLenum cap, bool on, bool &shadow)
{
    if (on == shadow) return;
    (on ? dev.Enable : dev.Disable)(cap);
    shadow = on;
}

void applyState(Kind kind)
{
    GLint viewport[4] = {gs.viewport[0], gs.viewport[1], gs.viewport[2], gs.viewport[3]};
    if (kind == Kind::windowTriangles) {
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
    const Texture *texture = activeTexture();
    int width = 0, height = 0;
    drawableSize(width, height);
    if (height != ds.rowsSet) dev.Uniform1i(ds.rows, ds.rowsSet = height);
    const int texturingOn = texture ? 1 : 0;
    if (texturingOn != ds.texturingOn) dev.Uniform1i(ds.texturing, ds.texturingOn = texturingOn);
    if (texture && texture->device != ds.texture)
        dev.BindTexture(GL_TEXTURE_2D, ds.texture = texture->device);
    if (texture && (texture != ds.described || texture->version != ds.describedVersion)) {
        auto filter = [](GLenum f) { return f == GL_NEAREST ? 0 : f == GL_LINEAR ? 1 : 2; };
        auto wrap = [](GLenum w) { return w == GL_REPEAT ? 0 : w == GL_CLAMP ? 1 : 2; };
        dev.Uniform2i(ds.size, texture->levels[0].width, texture->levels[0].height);
        dev.Uniform2i(ds.filters, filter(texture->minFilter), filter(texture->magFilter));
        dev.Uniform2i(ds.wraps, wrap(texture->wrapS), wrap(texture->wrapT));
        dev.Uniform4f(ds.border, texture->border[0], texture->border[1], texture->border[2],
                      texture->border[3]);
        ds.described = texture;
        ds.describedVersion = texture->version;
    }
}

// Starts collecting primitives of `kind`, drawing what was collected of another kind first.
void begin(Kind kind)
{
    if (batch.kind != kind) {
        flush();
        batch.kind = kind;
    }
}

// The planes of s, t, q and 1 / w over a triangle; where they do not hold, the shader
// interpolates.
struct Planes {
    float s[3], t[3], q[3], w[3];
    bool hold = false;
};

void put(const Vec4 &position, const Vec4 &color, float s, float t, float q,
         const Planes &planes = Planes())
{
    const float v[kFloats] = {position.x, position.y, position.z, position.w, color.x, color.y,
                              color.z, color.w, s, t, q, planes.s[0], planes.s[1], planes.s[2],
                              planes.t[0], planes.t[1], planes.t[2], planes.q[0], planes.q[1],
                              planes.q[2], planes.hold ? 1.0f : 0.0f, planes.w[0],
                              planes.w[1], planes.w[2]};
    batch.data.insert(batch.data.end(), v, v + kFloats);
}

// Where a texture is looked up in a triangle decides which texel a pixel shows, and far off,
// where one pixel spans many texels, a hair's difference picks another. Rasterisers work
// the coordinate out of the triangle's corners as they placed them in the window, and they
// place them on grids of different fineness (Mesa's llvmpipe to 1/256 of a pixel, a WebGL
// implementation to as little as 1/16). So the layer works out the planes itself, from the
// corners where OpenGL's viewport transform puts them, as Mesa does: s / w, t / w and q / w
// are each a plane over the window, valued at the first corner's pixel centre and changing
// by so much a pixel across and down (Mesa counts rows from the top); the shader evaluates
// them at each pixel's centre.
// A triangle with a corner at or behind the eye (w <= 0) keeps the interpolated coordinate.
Planes trianglePlanes(const Vertex &a, const Vertex &b, const Vertex &c)
{
    Planes p;
    if (!activeTexture() || a.clip.w <= 0 || b.clip.w <= 0 || c.clip.w <= 0) return p;
    // Mesa draws a window with its rows counted from the top: its viewport transform turns y
    // round, with the window's height.
    int width = 0, height = 0;
    drawableSize(width, height);
    const float scaleX = gs.viewport[2] * 0.5f, scaleY = -(gs.viewport[3] * 0.5f);
    const float moveX = gs.viewport[0] + gs.viewport[2] * 0.5f;
    const float moveY = float(height) - gs.viewport[3] * 0.5f - float(gs.viewport[1]);
    const Vertex *v[3] = {&a, &b, &c};
    float x[3], y[3], oneOverW[3];
    for (int i = 0; i < 3; ++i) {
        oneOverW[i] = 1.0f / v[i]->clip.w;
        x[i] = std::fma(v[i]->clip.x * oneOverW[i], scaleX, moveX);
        y[i] = std::fma(v[i]->clip.y * oneOverW[i], scaleY, moveY);
    }
    // A triangle that turns clockwise there (as one that turns counter-clockwise in OpenGL's
    // window does) has its first two corners swapped before the planes are worked out from the
    // first; which way it turns is judged on the corners taken to 1/256 of a pixel.
    std::int64_t fixedX[3], fixedY[3];
    for (int i = 0; i < 3; ++i) {
        fixedX[i] = std::lrint((x[i] - 0.5f) * 256.0f);
        fixedY[i] = std::lrint((y[i] - 0.5f) * 256.0f);
    }
    const std::int64_t turn = (fixedX[0] - fixedX[1]) * (fixedY[2] - fixedY[0]) -
                              (fixedX[2] - fixedX[0]) * (fixedY[0] - fixedY[1]);
    if (turn == 0) return p; // not drawn at all
    int order[3] = {0, 1, 2};
    if (turn < 0) std::swap(order[0], order[1]);
    const float x0 = x[order[0]], x1 = x[order[1]], x2 = x[order[2]];
    const float y0 = y[order[0]], y1 = y[order[1]], y2 = y[order[2]];
    const float dx01 = x0 - x1, dy01 = y0 - y1;
    const float dx20 = x2 - x0, dy20 = y2 - y0;
    const float area = dx01 * dy20 - dy01 * dx20;
    if (area == 0) return p;
    const float perArea = 1.0f / area;
    const float dy20a = dy20 * perArea, dy01a = dy01 * perArea;
    const float dx20a = dx20 * perArea, dx01a = dx01 * perArea;
    const float cx = x0 - 0.5f, cy = y0 - 0.5f; // the first corner, from a pixel's centre
    auto plane = [&](const float value[3], float out[3]) {
        const float a0 = value ? value[order[0]] * oneOverW[order[0]] : oneOverW[order[0]];
        const float a1 = value ? value[order[1]] * oneOverW[order[1]] : oneOverW[order[1]];
        const float a2 = value ? value[order[2]] * oneOverW[order[2]] : oneOverW[order[2]];
        const float da01 = a0 - a1, da20 = a2 - a0;
        const float perX = da01 * dy20a - da20 * dy01a;
        const float perY = da20 * dx01a - da01 * dx20a;
        out[0] = a0 - (perX * cx + perY * cy); // at the window's first pixel, top left
        out[1] = perX;
        out[2] = perY;
    };
    const float s[3] = {a.s, b.s, c.s}, t[3] = {a.t, b.t, c.t}, q[3] = {a.q, b.q, c.q};
    plane(s, p.s);
    plane(t, p.t);
    plane(q, p.q);
    plane(nullptr, p.w);
    p.hold = true;
    return p;
}

void put(const Vertex &v, const Vec4 &color, const Planes &planes = Planes())
{
    put(v.clip, color, v.s, v.t, v.q, planes);
}

// ---- Window coordinates ----

struct Window {
    float x, y, z; // x and y in pixels from the lower-left corner; z as the clip space's z / w
};

// Where a clip-space position lands in the window. Rasterisers take vertices to a grid of
// 1/256 pixel before they cover anything; so does this, so that a point meant for a whole
// pixel is not a hair short of it.
Window toWindow(const Vec4 &clip)
{
    prepareDevice(); // the viewport the context started with
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    auto snap = [](float v) { return std::round(v * 256) / 256; };
    return {snap((x + 1) * gs.viewport[2] / 2 + gs.viewport[0]),
            snap((y + 1) * gs.viewport[3] / 2 + gs.viewport[1]), clip.z / clip.w};
}

// The pixel boundary at which a span whose edge lies at `at` starts or ends: a span covers
// the pixels whose centres lie in [start, end), so an edge that falls on a centre takes that
// pixel at its start and leaves it at its end. Placed on a boundary, between two centres, the
// edge leaves no rasteriser a choice.
float boundary(float at)
{
    return std::ceil(at - 0.5f);
}

// A position in the window as the window-coordinate batch takes it: in the device's
// normalised coordinates over the whole window, scaled by `w`, so that what lies between two
// such positions is interpolated with the perspective of the vertices they came from.
Vec4 fromWindow(float x, float y, float z, float w)
{
    int width = 0, height = 0;
    drawableSize(width, height);
    return {(2 * x / width - 1) * w, (2 * y / height - 1) * w, z * w, w};
}

// ---- Points ----

// The first of the `size` pixels that an aliased point covers along one axis: a square
// centred on the pixel that holds the point when the size is odd, or on the pixel corner
// nearest to it when the size is even.
float firstPixel(float at, int size)
{
    return size % 2 ? std::floor(at) - float(size - 1) / 2 : std::floor(at + 0.5f) - size / 2;
}

int rasterSize(float size)
{
    const int rounded = int(std::lround(size));
    return rounded < 1 ? 1 : rounded;
}

// How many pixels wide an aliased point of `size` is: OpenGL rounds the size to a whole
// number, and where it lies halfway the layer rounds down, as Mesa does (it takes the size to
// 1/256 of a pixel first); at least one pixel, and no more than Mesa's widest, 255.
int pointPixels(float size)
{
    const long fixed = std::lrint(std::min(size, 255.0f) * 256);
    return int(std::max(1L, (fixed + 127) / 256));
}

void point(const Vertex &v, const Vec4 &color)
{
    const Vec4 &c = v.clip;
    // A point whose centre lies outside the view volume is not drawn at all, though its
    // square would reach into it.
    if (!(c.w > 0 && -c.w <= c.x && c.x <= c.w && -c.w <= c.y && c.y <= c.w && -c.w <= c.z &&
          c.z <= c.w))
        return;
    const Window at = toWindow(c);
    const int size = pointPixels(gs.pointSize);
    const float x0 = firstPixel(at.x, size), y0 = firstPixel(at.y, size);
    const float x1 = x0 + size, y1 = y0 + size;
    begin(Kind::windowTriangles);
    const Vec4 corners[4] = {fromWindow(x0, y0, at.z, 1), fromWindow(x1, y0, at.z, 1),
                             fromWindow(x1, y1, at.z, 1), fromWindow(x0, y1, at.z, 1)};
    const float s = v.s, t = v.t, q = v.q;
    for (int i : {0, 1, 2, 0, 2, 3})
        put(corners[i], color, s, t, q);
}

// ---- Lines ----

struct LineEnd {
    Vec4 clip;
    Vec4 color;
    float s, t, q;
};

LineEnd mix(const LineEnd &a, const LineEnd &b, float k)
{
    auto lerp = [k](float x, float y) { return x + (y - x) * k; };
    return {{lerp(a.clip.x, b.clip.x), lerp(a.clip.y, b.clip.y), lerp(a.clip.z, b.clip.z),
             lerp(a.clip.w, b.clip.w)},
            {lerp(a.color.x, b.color.x), lerp(a.color.y, b.color.y), lerp(a.color.z, b.color.z),
             lerp(a.color.w, b.color.w)},
            lerp(a.s, b.s),
            lerp(a.t, b.t),
            lerp(a.q, b.q)};
}

// Clips the segment to the view volume; false when nothing of it is left.
bool clipLine(LineEnd &a, LineEnd &b)
{
    float enter = 0, leave = 1;
    const Vec4 p = a.clip, q = b.clip;
    // The distances of both ends inside each of the six planes.
    const float inside[6][2] = {{p.w + p.x, q.w + q.x}, {p.w - p.x, q.w - q.x},
                                {p.w + p.y, q.w + q.y}, {p.w - p.y, q.w - q.y},
                                {p.w + p.z, q.w + q.z}, {p.w - p.z, q.w - q.z}};
    for (const auto &d : inside) {
        if (d[0] < 0 && d[1] < 0) return false;
        if (d[0] < 0) enter = std::max(enter, d[0] / (d[0] - d[1]));
        if (d[1] < 0) leave = std::min(leave, d[0] / (d[0] - d[1]));
    }
    if (enter > leave) return false;
    const LineEnd from = a, to = b;
    if (enter > 0) a = mix(from, to, enter);
    if (leave < 1) b = mix(from, to, leave);
    return true;
}

void wideLine(LineEnd a, LineEnd b, int width)
{
    if (!clipLine(a, b) || a.clip.w <= 0 || b.clip.w <= 0) return;
    Window p = toWindow(a.clip), q = toWindow(b.clip);
    // More across than up: each column is `width` pixels high; else each row as wide. The
    // sums below are written for the first case; the second swaps x and y.
    const bool across = std::fabs(q.x - p.x) >= std::fabs(q.y - p.y);
    float px = across ? p.x : p.y, py = across ? p.y : p.x;
    float qx = across ? q.x : q.y, qy = across ? q.y : q.x;
    if (px == qx) return; // no length: nothing to draw
    // The columns between the ends, and the line's height at each end column's boundary.
    const float slope = (qy - py) / (qx - px);
    const float pxAt = boundary(px), qxAt = boundary(qx);
    py += slope * (pxAt - px);
    qy += slope * (qxAt - qx);
    const float half = width / 2.0f;
    // A level line's top and bottom fall on boundaries too.
    auto below = [&](float y) { return slope == 0 ? boundary(y - half) : y - half; };
    auto above = [&](float y) { return slope == 0 ? boundary(y + half) : y + half; };
    const float corner[4][2] = {
        {pxAt, below(py)}, {qxAt, below(qy)}, {qxAt, above(qy)}, {pxAt, above(py)}};
    begin(Kind::windowTriangles);
    const LineEnd *ends[4] = {&a, &b, &b, &a};
    const Window *at[4] = {&p, &q, &q, &p};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const float x = across ? corner[i][0] : corner[i][1];
        const float y = across ? corner[i][1] : corner[i][0];
        const LineEnd &e = *ends[i];
        put(fromWindow(x, y, at[i]->z, e.clip.w), e.color, e.s, e.t, e.q);
    }
}

void line(const Vertex &a, const Vertex &b, const Vec4 &colorA, const Vec4 &colorB)
{
    const int width = rasterSize(gs.lineWidth);
    if (width == 1) {
        begin(Kind::lines);
        put(a, colorA);
        put(b, colorB);
        return;
    }
    wideLine({a.clip, colorA, a.s, a.t, a.q}, {b.clip, colorB, b.s, b.t, b.q}, width);
}

// ---- Polygons ----

// One triangle of a polygon, by its corners' places in the polygon, and which of its edges lie
// on the polygon's boundary: bit k for the edge from corner k to corner k + 1 (bit 2 closes
// the triangle, from corner 2 back to corner 0).
struct Triangle {
    int corner[3];
    unsigned boundary;
};

// Twice the signed area of the triangles as they land in the window, worked out in clip
// space (each triangle's determinant of x, y and w), so that it holds for the part in front of
// the eye even when a corner lies behind it.
float signedArea(const Vertex *const *v, const Triangle *triangles, int count)
{
    float area = 0;
    for (int i = 0; i < count; ++i) {
        const Vec4 &a = v[triangles[i].corner[0]]->clip, &b = v[triangles[i].corner[1]]->clip,
                   &c = v[triangles[i].corner[2]]->clip;
        area += a.x * (b.y * c.w - b.w * c.y) - a.y * (b.x * c.w - b.w * c.x) +
                a.w * (b.x * c.y - b.y * c.x);
    }
    return area;
}

// One polygon: its `n` corners and the triangles it is drawn as. `provoking` is the corner
// whose colour a flat-shaded polygon takes; `edgeFlags` says whether the corners' edge flags
// count (independent triangles, quads and GL_POLYGON) or not (strips and fans).
//
// The triangles, and the order in which a polygon drawn as lines or points visits them, are
// Mesa's, so that where lines meet or cross the same one is drawn last: each triangle in
// turn, and in it the boundary edges from corner 2 to 0, 0 to 1 and 1 to 2. Which diagonal
// splits a quad is Mesa's too (see splitSecondToFourth); the colours of a smooth-shaded quad
// blend along it.
void polygon(const Vertex *const *v, int n, const Triangle *triangles, int count, int provoking,
             bool edgeFlags)
{
    bool front = true;
    const bool lightBothFaces = gs.lighting && gs.twoSide;
    if (gs.cullFace || lightBothFaces || gs.polygonMode[0] != gs.polygonMode[1]) {
        const float area = signedArea(v, triangles, count);
        front = area == 0 || (area > 0) == (gs.frontFace == GL_CCW);
    }
    if (gs.cullFace && (gs.cullFaceMode == GL_FRONT_AND_BACK ||
                        (gs.cullFaceMode == GL_FRONT) == front))
        return;

    Vec4 colors[8];
    std::vector<Vec4> many;
    Vec4 *color = colors;
    if (n > 8) {
        many.resize(n);
        color = many.data();
    }
    for (int i = 0; i < n; ++i) {
        const Vertex &corner = gs.shadeModel == GL_FLAT ? *v[provoking] : *v[i];
        color[i] = front || !lightBothFaces ? corner.front : corner.back;
    }

    const GLenum mode = gs.polygonMode[front ? 0 : 1];
    if (mode == GL_FILL) begin(Kind::triangles);
    for (int t = 0; t < count; ++t) {
        const int *c = triangles[t].corner;
        const unsigned boundary = triangles[t].boundary;
        if (mode == GL_FILL) {
            const Planes planes = trianglePlanes(*v[c[0]], *v[c[1]], *v[c[2]]);
            for (int k = 0; k < 3; ++k)
                put(*v[c[k]], color[c[k]], planes);
        } else if (mode == GL_LINE) {
            for (int k : {2, 0, 1}) {
                const int from = c[k], to = c[(k + 1) % 3];
                if ((boundary >> k & 1) && (!edgeFlags || v[from]->edge))
                    line(*v[from], *v[to], color[from], color[to]);
            }
        } else {
            for (int k = 0; k < 3; ++k)
                if ((boundary >> k & 1) && (!edgeFlags || v[c[k]]->edge))
                    point(*v[c[k]], color[c[k]]);
        }
    }
}

constexpr unsigned kAllEdges = 7;

// Whether a corner lies beyond the view volume, as llvmpipe tests it before it draws: a
// coordinate that is not a number counts as beyond.
bool beyondViewVolume(const Vec4 &c)
{
    return !(c.x <= c.w) || !(c.x + c.w >= 0) || !(c.y <= c.w) || !(c.y + c.w >= 0) ||
           !(c.z <= c.w) || !(c.z + c.w >= 0);
}

// How many vertices of one glBegin/glEnd pair llvmpipe takes in at a time, and decides for at
// once whether they go through its drawing stages.
constexpr int kMesaSegment = 4096;

// Which diagonal splits the quads of `count` corners from `first` on: the one from the second
// corner to the fourth, or from the first to the third. OpenGL leaves it open; the layer
// splits as Mesa's llvmpipe does, so that smooth-shaded quads blend alike. llvmpipe takes the
// first to the third when it draws the quads straight away, and the second to the fourth when
// they are flat shaded or go through its stages of polygon modes or clipping, which the whole
// segment does when one corner of it lies beyond the view volume. (Mesa also joins the quads
// of glBegin/glEnd pairs that nothing else comes between into one segment; the layer decides
// for each pair alone.)
bool splitSecondToFourth(const Vertex *v, int first, int count)
{
    if (gs.shadeModel == GL_FLAT || gs.polygonMode[0] != GL_FILL ||
        gs.polygonMode[1] != GL_FILL)
        return true;
    for (int i = first; i < first + count; ++i)
        if (beyondViewVolume(v[i].clip)) return true;
    return false;
}

} // namespace

void assemble(GLenum mode, const std::vector<Vertex> &vertices)
{
    const int n = int(vertices.size());
    const Vertex *v = vertices.data();
    const bool flat = gs.shadeModel == GL_FLAT;
    // A line's colour, flat shaded, is its second end's.
    auto segment = [&](const Vertex &a, const Vertex &b) {
        line(a, b, flat ? b.front : a.front, b.front);
    };
    // A triangle of a strip or fan: all its edges are drawn in line mode, and its last corner
    // colours it when flat shaded.
    auto triangle = [&](int a, int b, int c, bool edgeFlags) {
        const Vertex *t[3] = {&v[a], &v[b], &v[c]};
        const Triangle one{{0, 1, 2}, kAllEdges};
        polygon(t, 3, &one, 1, 2, edgeFlags);
    };
    switch (mode) {
    case GL_POINTS:
        for (int i = 0; i < n; ++i)
            point(v[i], v[i].front);
        break;
    case GL_LINES:
        for (int i = 0; i + 1 < n; i += 2)
            segment(v[i], v[i + 1]);
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (int i = 0; i + 1 < n; ++i)
            segment(v[i], v[i + 1]);
        if (mode == GL_LINE_LOOP && n > 1) segment(v[n - 1], v[0]);
        break;
    case GL_TRIANGLES:
        for (int i = 0; i + 2 < n; i += 3)
            triangle(i, i + 1, i + 2, true);
        break;
    case GL_TRIANGLE_STRIP:
        // Every other triangle is taken in reverse, so that all face the same way.
        for (int i = 0; i + 2 < n; ++i)
            triangle(i % 2 ? i + 1 : i, i % 2 ? i : i + 1, i + 2, false);
        break;
    case GL_TRIANGLE_FAN:
        for (int i = 1; i + 1 < n; ++i)
            triangle(0, i, i + 1, false);
        break;
    case GL_QUADS: {
        const Triangle secondToFourth[2] = {{{0, 1, 3}, 1 | 4}, {{1, 2, 3}, 1 | 2}};
        const Triangle firstToThird[2] = {{{0, 1, 2}, 1 | 2}, {{0, 2, 3}, 2 | 4}};
        const int whole = n - n % 4; // corners of whole quads
        for (int first = 0; first < whole; first += kMesaSegment) {
            const int count = std::min(kMesaSegment, whole - first);
            const Triangle *split =
                splitSecondToFourth(v, first, count) ? secondToFourth : firstToThird;
            for (int i = first; i < first + count; i += 4) {
                const Vertex *q[4] = {&v[i], &v[i + 1], &v[i + 2], &v[i + 3]};
                polygon(q, 4, split, 2, 3, true);
            }
        }
        break;
    }
    case GL_QUAD_STRIP: {
        // Quad i has the strip's corners 2i to 2i + 3, split along 2i to 2i + 3.
        const Triangle split[2] = {{{2, 0, 3}, 1 | 4}, {{0, 1, 3}, 1 | 2}};
        for (int i = 0; i + 3 < n; i += 2) {
            const Vertex *q[4] = {&v[i], &v[i + 1], &v[i + 2], &v[i + 3]};
            polygon(q, 4, split, 2, 3, false);
        }
        break;
    }
    case GL_POLYGON:
        if (n >= 3) {
            // A fan round the first corner, which closes every triangle.
            std::vector<const Vertex *> corners(n);
            std::vector<Triangle> fan(n - 2);
            for (int i = 0; i < n; ++i)
                corners[i] = &v[i];
            for (int i = 0; i + 2 < n; ++i)
                fan[i] = {{i + 1, i + 2, 0}, 1u | (i == 0 ? 4u : 0u) | (i + 3 == n ? 2u : 0u)};
            polygon(corners.data(), n, fan.data(), n - 2, 0, true);
        }
        break;
    default: break;
    }
}

void flush()
{
    if (batch.data.empty() || !prepareDevice()) {
        batch.data.clear();
        return;
    }
    applyState(batch.kind);
    dev.BindBuffer(GL_ARRAY_BUFFER, ds.buffer);
    dev.BufferData(GL_ARRAY_BUFFER, std::ptrdiff_t(batch.data.size() * sizeof(float)),
                   batch.data.data(), GL_STREAM_DRAW);
    dev.DrawArrays(batch.kind == Kind::lines ? GL_LINES : GL_TRIANGLES, 0,
                   GLsizei(batch.data.size() / kFloats));
    batch.data.clear();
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

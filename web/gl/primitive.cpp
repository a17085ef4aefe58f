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
#include <cstdio>

#include "device.h"
#include "layer.h"

namespace gl11 {
namespace {

// What the device draws: triangles or lines in clip space, within the viewport; or
// triangles in the window's own coordinates (points and wide lines), with the device's
// viewport set to the whole window, as OpenGL rasterises those beyond its viewport too.
enum class Kind { none, triangles, lines, windowTriangles };

// One vertex as the device takes it: position, colour, texture coordinate (s, t, q).
constexpr int kFloats = 11;

struct Batch {
    Kind kind = Kind::none;
    std::vector<float> data;
} batch;

// The device's state as last set, so that a batch sets only what changed since.
struct DeviceState {
    bool ready = false;
    bool failed = false;
    GLuint program = 0, vertexArray = 0, buffer = 0;
    GLint texturing = -1; // the shader's uniform location
    GLint viewport[4] = {-1, -1, -1, -1};
    GLfloat depthRange[2] = {0, 1};
    bool blend = false, depthTest = false, scissorTest = false;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO, depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint scissor[4] = {-1, -1, -1, -1};
    GLuint texture = 0;
    int texturingOn = -1;
} ds;

// The shader only interpolates what the layer worked out per vertex, looks the texture up at
// (s / q, t / q) and multiplies: OpenGL's default texture environment, GL_MODULATE. Every
// texture is held as RGBA with its format's missing parts filled so that this one product
// is right for all of them (texture.cpp).
const char *const kVertexShader = R"(#version 300 es
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec3 texCoord;
out vec4 vColor;
out vec3 vTexCoord;
void main()
{
    gl_Position = position;
    vColor = color;
    vTexCoord = texCoord;
}
)";

const char *const kFragmentShader = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec3 vTexCoord;
uniform sampler2D picture;
uniform bool texturing;
out vec4 fragColor;
void main()
{
    fragColor = texturing ? vColor * textureProj(picture, vTexCoord) : vColor;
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
    dev.EnableVertexAttribArray(2);
    dev.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void *>(8 * sizeof(float)));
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
    const int texturingOn = texture ? 1 : 0;
    if (texturingOn != ds.texturingOn) dev.Uniform1i(ds.texturing, ds.texturingOn = texturingOn);
    if (texture && texture->device != ds.texture)
        dev.BindTexture(GL_TEXTURE_2D, ds.texture = texture->device);
}

// Starts collecting primitives of `kind`, drawing what was collected of another kind first.
void begin(Kind kind)
{
    if (batch.kind != kind) {
        flush();
        batch.kind = kind;
    }
}

void put(const Vec4 &position, const Vec4 &color, float s, float t, float q)
{
    const float v[kFloats] = {position.x, position.y, position.z, position.w, color.x, color.y,
                              color.z,    color.w,    s,          t,          q};
    batch.data.insert(batch.data.end(), v, v + kFloats);
}

void put(const Vertex &v, const Vec4 &color)
{
    put(v.clip, color, v.s, v.t, v.q);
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

void point(const Vertex &v, const Vec4 &color)
{
    const Vec4 &c = v.clip;
    // A point whose centre lies outside the view volume is not drawn at all, though its
    // square would reach into it.
    if (!(c.w > 0 && -c.w <= c.x && c.x <= c.w && -c.w <= c.y && c.y <= c.w && -c.w <= c.z &&
          c.z <= c.w))
        return;
    const Window at = toWindow(c);
    const int size = rasterSize(gs.pointSize);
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

// Twice the signed area of the polygon as it lands in the window, worked out in clip space
// (each fan triangle's determinant of x, y and w), so that it holds for the part in front of
// the eye even when a corner lies behind it.
float signedArea(const Vertex *const *v, int n)
{
    float area = 0;
    for (int i = 1; i + 1 < n; ++i) {
        const Vec4 &a = v[0]->clip, &b = v[i]->clip, &c = v[i + 1]->clip;
        area += a.x * (b.y * c.w - b.w * c.y) - a.y * (b.x * c.w - b.w * c.x) +
                a.w * (b.x * c.y - b.y * c.x);
    }
    return area;
}

// One polygon of `n` corners. `provoking` is the corner whose colour a flat-shaded polygon
// takes; `edgeFlags` says whether the corners' edge flags pick the boundary (independent
// triangles, quads and GL_POLYGON) or every edge is boundary (strips and fans).
void polygon(const Vertex *const *v, int n, int provoking, bool edgeFlags, bool quad)
{
    bool front = true;
    const bool lightBothFaces = gs.lighting && gs.twoSide;
    if (gs.cullFace || lightBothFaces || gs.polygonMode[0] != gs.polygonMode[1]) {
        const float area = signedArea(v, n);
        front = (area > 0) == (gs.frontFace == GL_CCW);
        if (area == 0) front = true;
    }
    if (gs.cullFace && (gs.cullFaceMode == GL_FRONT_AND_BACK ||
                        (gs.cullFaceMode == GL_FRONT) == front))
        return;

    Vec4 colors[64];
    std::vector<Vec4> many;
    Vec4 *color = colors;
    if (n > 64) {
        many.resize(n);
        color = many.data();
    }
    for (int i = 0; i < n; ++i) {
        const Vertex &corner = gs.shadeModel == GL_FLAT ? *v[provoking] : *v[i];
        color[i] = front || !lightBothFaces ? corner.front : corner.back;
    }

    // The triangles the polygon is drawn as: a quad is split along the diagonal from its
    // second corner to its fourth, any other polygon fanned out from its first corner. Which
    // diagonal matters: the colours of a smooth-shaded quad blend along it.
    auto corner = [&](int triangle, int k) {
        if (quad) return triangle == 0 ? (k == 2 ? 3 : k) : k + 1;
        return k == 0 ? 0 : triangle + k;
    };
    const GLenum mode = gs.polygonMode[front ? 0 : 1];
    if (mode == GL_FILL) {
        begin(Kind::triangles);
        for (int i = 0; i + 2 < n; ++i)
            for (int k = 0; k < 3; ++k)
                put(*v[corner(i, k)], color[corner(i, k)]);
    } else if (mode == GL_LINE) {
        // Each triangle's edges in turn, those on the polygon's boundary only.
        for (int i = 0; i + 2 < n; ++i)
            for (int k = 0; k < 3; ++k) {
                const int a = corner(i, k), b = corner(i, (k + 1) % 3);
                if (b != (a + 1) % n && a != (b + 1) % n) continue; // a diagonal
                const int start = b == (a + 1) % n ? a : b;      // the boundary edge's first corner
                if (edgeFlags && !v[start]->edge) continue;
                line(*v[a], *v[b], color[a], color[b]);
            }
    } else {
        for (int i = 0; i < n; ++i)
            if (!edgeFlags || v[i]->edge) point(*v[i], color[i]);
    }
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
        for (int i = 0; i + 2 < n; i += 3) {
            const Vertex *t[3] = {&v[i], &v[i + 1], &v[i + 2]};
            polygon(t, 3, 2, true, false);
        }
        break;
    case GL_TRIANGLE_STRIP:
        // Every other triangle is taken in reverse, so that all face the same way.
        for (int i = 0; i + 2 < n; ++i) {
            const Vertex *t[3] = {&v[i % 2 ? i + 1 : i], &v[i % 2 ? i : i + 1], &v[i + 2]};
            polygon(t, 3, 2, false, false);
        }
        break;
    case GL_TRIANGLE_FAN:
        for (int i = 1; i + 1 < n; ++i) {
            const Vertex *t[3] = {&v[0], &v[i], &v[i + 1]};
            polygon(t, 3, 2, false, false);
        }
        break;
    case GL_QUADS:
        for (int i = 0; i + 3 < n; i += 4) {
            const Vertex *q[4] = {&v[i], &v[i + 1], &v[i + 2], &v[i + 3]};
            polygon(q, 4, 3, true, true);
        }
        break;
    case GL_QUAD_STRIP:
        // Quad i has the corners 2i, 2i + 1, 2i + 3 and 2i + 2, in that order round it.
        for (int i = 0; i + 3 < n; i += 2) {
            const Vertex *q[4] = {&v[i], &v[i + 1], &v[i + 3], &v[i + 2]};
            polygon(q, 4, 2, false, true);
        }
        break;
    case GL_POLYGON:
        if (n >= 3) {
            std::vector<const Vertex *> corners(n);
            for (int i = 0; i < n; ++i)
                corners[i] = &v[i];
            polygon(corners.data(), n, 0, true, false);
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

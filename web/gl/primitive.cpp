// Rasterisation: from the finished vertices of a glBegin/glEnd pair to what WebGL 2 draws.
//
// WebGL draws triangles; OpenGL 1.1 has more. Here:
// - polygons (triangles, quads, strips, fans, GL_POLYGON) are faced, culled and then drawn as
//   their polygon mode says: filled, as triangles; as lines, only the edges of their boundary
//   (a quad shows its outline, never the diagonal that splits it into triangles); as points,
//   their corners;
// - lines of every width are clipped to the view volume here and drawn as Mesa draws them
//   (lines.cpp);
// - points of every size are the squares of pixels that OpenGL's aliased points cover,
//   placed on whole pixels, so that no rasteriser has a choice to make.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "draw.h"
#include "lines.h"

namespace gl11 {
namespace {

// Where a texture is looked up in a triangle decides which texel a pixel shows, and far off,
// where one pixel spans many texels, a hair's difference picks another. Rasterisers work
// the coordinate out of the triangle's corners as they placed them in the window, and they
// place them on grids of different fineness (Mesa's llvmpipe to 1/256 of a pixel, a WebGL
// implementation to as little as 1/16). So the layer works out the planes itself, from the
// corners where OpenGL's viewport transform puts them, as Mesa does: s / w, t / w, q / w and
// 1 / w are each a plane over the window, valued at the first corner's pixel centre and
// changing by so much a pixel across and down (Mesa counts rows from the top); the shader
// evaluates them at each pixel's centre.
// A triangle with a corner at or behind the eye (w <= 0) keeps the interpolated coordinate.
Planes trianglePlanes(const Vertex &a, const Vertex &b, const Vertex &c)
{
    Planes p;
    if (!activeTexture() || a.clip.w <= 0 || b.clip.w <= 0 || c.clip.w <= 0) return p;
    // Mesa draws a window with its rows counted from the top: its viewport transform turns y
    // round, with the window's height.
    const float scaleX = gs.viewport[2] * 0.5f, scaleY = -(gs.viewport[3] * 0.5f);
    const float moveX = gs.viewport[0] + gs.viewport[2] * 0.5f;
    const float moveY = float(drawableHeight()) - gs.viewport[3] * 0.5f - float(gs.viewport[1]);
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

// Where a clip-space position lands in the window as the driver keeps it (rows counted from
// the top), worked out as Mesa's viewport transform does it, in single precision: with a
// fused multiply-add for a vertex as the program gave it, and without for one that clipping
// made (Mesa places those in other code).
WindowEnd toWindow(const Vec4 &clip, const Vec4 &color, float s, float t, float q,
                   bool clipped = false)
{
    prepareDevice(); // the viewport the context started with
    const float oneOverW = 1.0f / clip.w;
    const float scaleX = gs.viewport[2] * 0.5f, scaleY = gs.viewport[3] * 0.5f;
    const float moveX = gs.viewport[0] + scaleX;
    const float moveY = float(drawableHeight()) - (gs.viewport[1] + scaleY);
    const float scaleZ = (gs.depthRange[1] - gs.depthRange[0]) * 0.5f;
    const float moveZ = gs.depthRange[0] + scaleZ;
    auto place = [clipped](float v, float scale, float move) {
        return clipped ? v * scale + move : std::fma(v, scale, move);
    };
    return {place(clip.x * oneOverW, scaleX, moveX),
            place(clip.y * oneOverW, -scaleY, moveY),
            place(clip.z * oneOverW, scaleZ, moveZ),
            oneOverW,
            {color.x, color.y, color.z, color.w, s, t, q}};
}

// A position in the window (rows counted from the top) as the window-coordinate batch takes
// it: in the device's normalised coordinates over the whole window.
Vec4 fromWindow(float x, float rowsFromTop, float depth)
{
    int width = 0, height = 0;
    drawableSize(width, height);
    // The device's depth range maps -1 to 1 onto the program's depth range.
    const float range = gs.depthRange[1] - gs.depthRange[0];
    const float z = range != 0 ? (depth - gs.depthRange[0]) / range * 2 - 1 : 0;
    return {2 * x / width - 1, 1 - 2 * rowsFromTop / height, z, 1};
}

// ---- Points ----

// The first of the `size` pixels that an aliased point covers along one axis: a square
// centred on the pixel that holds the point when the size is odd, or on the pixel corner
// nearest to it when the size is even. Positions are taken to 1/256 pixel first, as the
// rasteriser takes them, and rows are counted from the top, where a point exactly on a row
// boundary belongs to the row above it.
int firstPixel(float at, int size, bool row)
{
    const int fixed = int(std::lrint(256.0f * at)) - (row ? 1 : 0);
    return size % 2 ? (fixed >> 8) - (size - 1) / 2 : ((fixed + 128) >> 8) - size / 2;
}

void point(const Vertex &v, const Vec4 &color)
{
    const Vec4 &c = v.clip;
    // A point whose centre lies outside the view volume is not drawn at all, though its
    // square would reach into it.
    if (!(c.w > 0 && -c.w <= c.x && c.x <= c.w && -c.w <= c.y && c.y <= c.w && -c.w <= c.z &&
          c.z <= c.w))
        return;
    const WindowEnd at = toWindow(c, color, v.s, v.t, v.q);
    // The size in whole pixels: OpenGL rounds it, and where it lies halfway this rounds
    // down, as Mesa does (it takes the size to 1/256 of a pixel first); no wider than Mesa's
    // widest, 255.
    const int size = std::max(1, (int(std::lrint(256.0f * std::min(gs.pointSize, 255.0f))) + 127) >> 8);
    const float x0 = float(firstPixel(at.x, size, false)), y0 = float(firstPixel(at.y, size, true));
    const float x1 = x0 + size, y1 = y0 + size;
    begin(Kind::windowTriangles);
    const Vec4 corners[4] = {fromWindow(x0, y0, at.z), fromWindow(x1, y0, at.z),
                             fromWindow(x1, y1, at.z), fromWindow(x0, y1, at.z)};
    for (int i : {0, 1, 2, 0, 2, 3})
        put(corners[i], color, v.s, v.t, v.q);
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

// Clips the segment to the view volume; false when nothing of it is left. As Mesa clips:
// each end that lies outside moves in from where it is, by the largest share of the line that
// any plane cuts off on its side, so that an end inside keeps its values exactly.
bool clipLine(LineEnd &a, LineEnd &b, bool &aMoved, bool &bMoved)
{
    float cutA = 0, cutB = 0;
    const Vec4 p = a.clip, q = b.clip;
    // The distances of both ends inside each of the six planes.
    const float inside[6][2] = {{p.w + p.x, q.w + q.x}, {p.w - p.x, q.w - q.x},
                                {p.w + p.y, q.w + q.y}, {p.w - p.y, q.w - q.y},
                                {p.w + p.z, q.w + q.z}, {p.w - p.z, q.w - q.z}};
    for (const auto &d : inside) {
        if (d[0] < 0 && d[1] < 0) return false;
        if (d[1] < 0) cutB = std::max(cutB, d[1] / (d[1] - d[0]));
        if (d[0] < 0) cutA = std::max(cutA, d[0] / (d[0] - d[1]));
        if (cutA + cutB >= 1) return false;
    }
    const LineEnd from = a, to = b;
    aMoved = cutA > 0, bMoved = cutB > 0;
    if (aMoved) a = mix(from, to, cutA);
    if (bMoved) b = mix(to, from, cutB);
    return true;
}

// A line from `a` to `b`, its ends coloured `colorA` and `colorB`; flat shaded, it takes
// `colorB` throughout.
void line(const Vertex &a, const Vertex &b, const Vec4 &colorA, const Vec4 &colorB)
{
    LineEnd p{a.clip, colorA, a.s, a.t, a.q}, q{b.clip, colorB, b.s, b.t, b.q};
    bool pMoved = false, qMoved = false;
    if (!clipLine(p, q, pMoved, qMoved) || p.clip.w <= 0 || q.clip.w <= 0) return;
    LineInstance instance;
    if (!lineInstance(toWindow(p.clip, p.color, p.s, p.t, p.q, pMoved),
                      toWindow(q.clip, q.color, q.s, q.t, q.q, qMoved), gs.lineWidth,
                      gs.shadeModel == GL_FLAT, colorB, instance))
        return;
    begin(Kind::lines);
    put(instance);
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
    if (gs.elementQuads || gs.shadeModel == GL_FLAT || gs.polygonMode[0] != GL_FILL ||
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

} // namespace gl11

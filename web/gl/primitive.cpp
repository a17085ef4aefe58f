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
//
// Where the window places a vertex, how a line is clipped and which triangles are drawn at
// all follow llvmpipe of Mesa 22.3.6, the desktop's renderer, step by step in single
// precision: each product stands in a statement of its own, so that no compiler fuses it
// with a sum, and the one multiply-add that llvmpipe fuses is written as std::fma.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "device.h"
#include "draw.h"
#include "layer.h"
#include "lines.h"
#include "primitive.h"

namespace gl11 {
namespace {

// ---- What a glBegin/glEnd pair reads -------------------------------------------------------

// The window transform as llvmpipe of Mesa 22.3.6 sets it up: a position in the window is
// its normalised coordinate times `scale` plus `move`, rows counted from the top.
struct WindowTransform {
    float scaleX, moveX, scaleY, moveY, scaleZ, moveZ;
};

WindowTransform windowTransform(int windowHeight)
{
    const GLint *v = gs.viewport;
    WindowTransform t;
    t.scaleX = 0.5f * float(v[2]);
    t.moveX = t.scaleX + float(v[0]);
    const float halfHeight = 0.5f * float(v[3]);
    t.scaleY = -halfHeight;
    const float top = halfHeight + float(v[1]);
    t.moveY = float(windowHeight) - top;
    // Half the depth range's span and its middle, exact in double and rounded once.
    const double nearer = gs.depthRange[0], farther = gs.depthRange[1];
    t.scaleZ = float(0.5 * (farther - nearer));
    t.moveZ = float(0.5 * (nearer + farther));
    return t;
}

// Whether llvmpipe of Mesa 22.3.6 clips in its guard-band mode, as it does for a window with
// neither a depth nor a stencil buffer (a plain X window, as GLUT makes one without
// GLUT_DEPTH or GLUT_STENCIL; the layer's windows are single-sampled, 8 bits a channel, with
// one viewport, as that mode also asks): lines are then clipped at twice the view volume,
// and no primitive draws outside the viewport. The window's buffers never change, so the
// device is asked once; a device that cannot say counts as having a depth buffer.
bool guardBandWindow()
{
    static const bool guardBand = [] {
        GLint depth = 1, stencil = 1;
        if (prepareDevice()) {
            dev.GetIntegerv(GL_DEPTH_BITS, &depth);
            dev.GetIntegerv(GL_STENCIL_BITS, &stencil);
        }
        return depth == 0 && stencil == 0;
    }();
    return guardBand;
}

// The pixels that lines and points may write: the window's, and in guard-band mode only the
// viewport's (columns vx ... vx + vw - 1, and from the top rows H - vy - vh ... H - vy - 1).
PixelRect pixelLimits(bool guardBand, int width, int height)
{
    if (!guardBand) return {0, 0, width, height};
    const GLint *v = gs.viewport;
    return {std::max(0, v[0]), std::max(0, height - v[1] - v[3]), std::min(width, v[0] + v[2]),
            std::min(height, height - v[1])};
}

// What every primitive of one glBegin/glEnd pair reads and none of them changes, fetched once
// for the pair.
struct PairValues {
    const Texture *texture; // the texture that draws, or none
    int width, height;      // the drawable's
    WindowTransform window;
    bool guardBand;
    PixelRect limits;
};

PairValues pairValues()
{
    PairValues pair;
    const bool guardBand = guardBandWindow(); // makes the device ready, so asks it first
    const BatchValues &batch = batchValues();
    pair.texture = batch.texture;
    pair.width = batch.width;
    pair.height = batch.height;
    pair.window = windowTransform(pair.height);
    pair.guardBand = guardBand;
    pair.limits = pixelLimits(guardBand, pair.width, pair.height);
    return pair;
}

// ---- Window coordinates --------------------------------------------------------------------

// Where a clip-space position lands in the window, with its 1 / w.
struct Placed {
    float x, y, z, oneOverW;
};

// A vertex as the program gave it, placed as llvmpipe of Mesa 22.3.6 places it on a
// processor with FMA, as the desktop's is: each normalised coordinate times its scale plus
// its move, fused into one rounding.
Placed placeGiven(const Vec4 &clip, const WindowTransform &t)
{
    const float oneOverW = 1 / clip.w;
    const float x = clip.x * oneOverW, y = clip.y * oneOverW, z = clip.z * oneOverW;
    return {std::fma(x, t.scaleX, t.moveX), std::fma(y, t.scaleY, t.moveY),
            std::fma(z, t.scaleZ, t.moveZ), oneOverW};
}

// An end that clipping made, placed as Mesa 22.3.6's draw module places it: the product and
// the sum rounded each on its own.
Placed placeMade(const Vec4 &clip, const WindowTransform &t)
{
    const float oneOverW = 1 / clip.w;
    const float x = clip.x * oneOverW, y = clip.y * oneOverW, z = clip.z * oneOverW;
    const float scaledX = x * t.scaleX, scaledY = y * t.scaleY, scaledZ = z * t.scaleZ;
    return {scaledX + t.moveX, scaledY + t.moveY, scaledZ + t.moveZ, oneOverW};
}

// A position in the window (rows counted from the top) as the window-coordinate batch takes
// it: in the device's normalised coordinates over the whole window.
Vec4 fromWindow(float x, float rowsFromTop, float depth, const PairValues &pair)
{
    // The device's depth range maps -1 to 1 onto the program's depth range.
    const float range = gs.depthRange[1] - gs.depthRange[0];
    const float z = range != 0 ? (depth - gs.depthRange[0]) / range * 2 - 1 : 0;
    return {2 * x / pair.width - 1, 1 - 2 * rowsFromTop / pair.height, z, 1};
}

// ---- Points --------------------------------------------------------------------------------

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

// Whether a point is drawn at all, as llvmpipe of Mesa 22.3.6 decides by its centre: in front
// of the eye and between the depth planes, and in normal mode within the view volume, though
// its square would reach into it. In guard-band mode a point beyond the viewport's sides
// still draws the part of its square inside the viewport.
bool pointDrawn(const Vec4 &c, bool guardBand)
{
    const bool inDepth = c.w > 0 && -c.w <= c.z && c.z <= c.w;
    return inDepth && (guardBand || (-c.w <= c.x && c.x <= c.w && -c.w <= c.y && c.y <= c.w));
}

void point(const Vertex &v, const Vec4 &color, const PairValues &pair)
{
    if (!pointDrawn(v.clip, pair.guardBand)) return;
    const Placed at = placeGiven(v.clip, pair.window);
    // The size in whole pixels: OpenGL rounds it, and where it lies halfway this rounds
    // down, as Mesa does (it takes the size to 1/256 of a pixel first); no wider than Mesa's
    // widest, 255.
    const int size = std::max(1, (int(std::lrint(256.0f * std::min(gs.pointSize, 255.0f))) + 127) >> 8);
    // A square that cannot reach the pixels a point may write (so far off, in guard-band
    // mode, that its place overflows a whole number) draws nothing.
    const PixelRect &limits = pair.limits;
    if (!(at.x > float(limits.x0 - size) && at.x < float(limits.x1 + size) &&
          at.y > float(limits.y0 - size) && at.y < float(limits.y1 + size)))
        return;
    const int first[2] = {firstPixel(at.x, size, false), firstPixel(at.y, size, true)};
    // The square, within the pixels a point may write (in guard-band mode, the viewport's).
    const float x0 = float(std::max(first[0], pair.limits.x0)),
                y0 = float(std::max(first[1], pair.limits.y0)),
                x1 = float(std::min(first[0] + size, pair.limits.x1)),
                y1 = float(std::min(first[1] + size, pair.limits.y1));
    if (x0 >= x1 || y0 >= y1) return;
    begin(Kind::windowTriangles);
    const Vec4 corners[4] = {fromWindow(x0, y0, at.z, pair), fromWindow(x1, y0, at.z, pair),
                             fromWindow(x1, y1, at.z, pair), fromWindow(x0, y1, at.z, pair)};
    for (int i : {0, 1, 2, 0, 2, 3})
        put(corners[i], color, v.s, v.t, v.q);
}

// ---- Line clipping -------------------------------------------------------------------------
// As Mesa 22.3.6's draw module clips lines for llvmpipe.

// An end of a line in clip space, with what is interpolated along it: red, green, blue,
// alpha, s, t and q.
struct ClipEnd {
    Vec4 clip;
    float attributes[7];
};

constexpr int kColorAttributes = 4;

// The view volume's six planes, a bit each for an end beyond it: x > w, x + w < 0, y > w,
// y + w < 0, z + w < 0 and z > w, each in single precision; a comparison with NaN counts as
// beyond. These are the viewport's planes in both clipping modes.
unsigned outcode(const Vec4 &c)
{
    const float xw = c.x + c.w, yw = c.y + c.w, zw = c.z + c.w;
    return (!(c.x <= c.w) ? 1u : 0u) | (!(xw >= 0) ? 2u : 0u) | (!(c.y <= c.w) ? 4u : 0u) |
           (!(yw >= 0) ? 8u : 0u) | (!(zw >= 0) ? 16u : 0u) | (!(c.z <= c.w) ? 32u : 0u);
}

// An end's signed distance from plane `plane` (its bit's place), positive inside. In
// guard-band mode the x and y planes lie at twice the view volume.
float distance(const Vec4 &c, int plane, bool guardBand)
{
    const float x = guardBand ? 0.5f * c.x : c.x, y = guardBand ? 0.5f * c.y : c.y;
    switch (plane) {
    case 0: return c.w - x;
    case 1: return x + c.w;
    case 2: return c.w - y;
    case 3: return y + c.w;
    case 4: return c.z + c.w;
    default: return c.w - c.z;
    }
}

// The two cut fractions of a segment that crosses the planes of `planes`: how much of the
// line each end gives up, the most that any one plane cuts off on its side. False when the
// planes leave nothing, or a distance is not a finite number.
bool cutFractions(const Vec4 &p, const Vec4 &q, unsigned planes, bool guardBand, float &cutP,
                  float &cutQ)
{
    cutP = cutQ = 0;
    for (int plane = 0; plane < 6; ++plane) {
        if (!(planes >> plane & 1)) continue;
        const float toP = distance(p, plane, guardBand), toQ = distance(q, plane, guardBand);
        if (!std::isfinite(toP) || !std::isfinite(toQ)) return false;
        if (toQ < 0) cutQ = std::max(cutQ, toQ / (toQ - toP));
        if (toP < 0) cutP = std::max(cutP, toP / (toP - toQ));
        if (cutP + cutQ >= 1) return false;
    }
    return true;
}

// One value of an end moved in from `from` toward `toward` by the fraction `cut`.
float cutValue(float from, float toward, float cut)
{
    const float span = toward - from;
    const float share = cut * span;
    return from + share;
}

// An end remade by clipping, from the two ends as they were. A flat-shaded line's new end
// takes its colour from the line's second end, which gives a flat line its colour.
ClipEnd remade(const ClipEnd &from, const ClipEnd &toward, float cut, const ClipEnd &second,
               bool flat)
{
    ClipEnd e;
    e.clip = {cutValue(from.clip.x, toward.clip.x, cut), cutValue(from.clip.y, toward.clip.y, cut),
              cutValue(from.clip.z, toward.clip.z, cut), cutValue(from.clip.w, toward.clip.w, cut)};
    for (int i = 0; i < 7; ++i)
        e.attributes[i] = flat && i < kColorAttributes
                              ? second.attributes[i]
                              : cutValue(from.attributes[i], toward.attributes[i], cut);
    return e;
}

// Clips the segment from `p` to `q`; false when nothing of it is left. Each end beyond the
// view volume is remade and says so (`pMade`, `qMade`), even where its cut is 0, as happens
// in guard-band mode to an end beyond the viewport but inside the guard band; an end inside
// keeps its values exactly.
bool clipLine(ClipEnd &p, ClipEnd &q, bool guardBand, bool flat, bool &pMade, bool &qMade)
{
    const unsigned codeP = outcode(p.clip), codeQ = outcode(q.clip);
    pMade = codeP != 0;
    qMade = codeQ != 0;
    if (!pMade && !qMade) return true;
    if (codeP & codeQ) return false; // both beyond the same plane
    float cutP = 0, cutQ = 0;
    if (!cutFractions(p.clip, q.clip, codeP | codeQ, guardBand, cutP, cutQ)) return false;
    const ClipEnd oldP = p, oldQ = q;
    if (pMade) p = remade(oldP, oldQ, cutP, oldQ, flat);
    if (qMade) q = remade(oldQ, oldP, cutQ, oldQ, flat);
    return true;
}

// ---- Lines ---------------------------------------------------------------------------------

// A line end in the window: as the program gave it, or as clipping made it.
WindowEnd windowEnd(const ClipEnd &end, bool made, const WindowTransform &t)
{
    const Placed at = made ? placeMade(end.clip, t) : placeGiven(end.clip, t);
    WindowEnd e{at.x, at.y, at.z, at.oneOverW, {}};
    std::copy(end.attributes, end.attributes + 7, e.attributes);
    return e;
}

// A line from `a` to `b`, its ends coloured `colorA` and `colorB`; flat shaded, it takes
// `colorB` throughout.
void line(const Vertex &a, const Vertex &b, const Vec4 &colorA, const Vec4 &colorB,
          const PairValues &pair)
{
    ClipEnd p{a.clip, {colorA.x, colorA.y, colorA.z, colorA.w, a.s, a.t, a.q}},
        q{b.clip, {colorB.x, colorB.y, colorB.z, colorB.w, b.s, b.t, b.q}};
    const bool flat = gs.shadeModel == GL_FLAT;
    bool pMade = false, qMade = false;
    if (!clipLine(p, q, pair.guardBand, flat, pMade, qMade)) return;
    LineRecord record;
    if (!lineRecord(windowEnd(p, pMade, pair.window), windowEnd(q, qMade, pair.window),
                    gs.lineWidth, flat, colorB, pair.limits, record))
        return;
    begin(Kind::lines);
    put(record);
}

// ---- Filled triangles ----------------------------------------------------------------------

// A corner's place for the orientation test, as llvmpipe of Mesa 22.3.6 snaps triangle
// corners: half a pixel off, in 1/256 pixel, to the nearest with ties to even.
std::int64_t triangleGrid(float at)
{
    const float centred = at - 0.5f;
    return std::int64_t(std::nearbyint(centred * 256)); // the default rounding: ties to even
}

// How a triangle is drawn, as llvmpipe of Mesa 22.3.6 sets it up from its corners' places in
// the window.
struct Setup {
    bool drawn = true;
    int order[3] = {0, 1, 2}; // the corners as the planes take them
};

// Twice the triangle's area on the 1/256 grid, positive for corners counter-clockwise on the
// screen, decides: none, and the triangle is not drawn at all; clockwise, and the first two
// corners swap, so that the last, which colours a flat triangle, keeps its place. The layer
// asks where llvmpipe meets the corners as they are: each in front of the eye and within
// 2^22 pixels of the window, where the products stay exact in 64 bits.
Setup setupOf(const Placed (&at)[3], const Vertex *const (&corner)[3])
{
    Setup s;
    std::int64_t x[3], y[3];
    for (int k = 0; k < 3; ++k) {
        constexpr float kReach = 4194304.0f; // 2^22 pixels
        if (!(corner[k]->clip.w > 0) || !(std::fabs(at[k].x) < kReach) ||
            !(std::fabs(at[k].y) < kReach))
            return s;
        x[k] = triangleGrid(at[k].x);
        y[k] = triangleGrid(at[k].y);
    }
    const std::int64_t area = (x[0] - x[1]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[0] - y[1]);
    s.drawn = area != 0;
    if (area < 0) {
        s.order[0] = 1;
        s.order[1] = 0;
    }
    return s;
}

// Where a texture is looked up in a triangle decides which texel a pixel shows, and far off,
// where one pixel spans many texels, a hair's difference picks another. Rasterisers work the
// coordinate out of the triangle's corners as they placed them in the window, on grids of
// different fineness (llvmpipe on 1/256 of a pixel, a WebGL implementation on as little as
// 1/16). So the layer sets up the planes itself, as llvmpipe of Mesa 22.3.6 does, from the
// corners in the order of the orientation test: s / w, t / w, q / w and 1 / w are each a
// plane over the window, valued at the centre of pixel (0, 0) and changing by so much a pixel
// across and a row down (rows counted from the top); the shader evaluates them at each
// pixel's centre.
Planes texturePlanes(const Placed (&at)[3], const Vertex *const (&corner)[3], const int (&order)[3])
{
    const Placed &p0 = at[order[0]], &p1 = at[order[1]], &p2 = at[order[2]];
    const float x0 = p0.x - 0.5f, y0 = p0.y - 0.5f;
    const float dx01 = p0.x - p1.x, dy01 = p0.y - p1.y, dx20 = p2.x - p0.x, dy20 = p2.y - p0.y;
    const float e = dx01 * dy20, f = dy01 * dx20;
    const float r = 1 / (e - f);
    const float dx20r = dx20 * r, dy20r = dy20 * r, dx01r = dx01 * r, dy01r = dy01 * r;
    // The plane through the values at the three corners, in the order taken.
    auto plane = [&](const float(&value)[3], float(&out)[3]) {
        const float a0 = value[order[0]], a1 = value[order[1]], a2 = value[order[2]];
        const float d01 = a0 - a1, d20 = a2 - a0;
        const float acrossFrom01 = d01 * dy20r, acrossFrom20 = d20 * dy01r;
        const float across = acrossFrom01 - acrossFrom20;
        const float downFrom20 = d20 * dx01r, downFrom01 = d01 * dx20r;
        const float down = downFrom20 - downFrom01;
        const float alongX = across * x0, alongY = down * y0;
        const float fromOrigin = alongX + alongY;
        out[0] = a0 - fromOrigin;
        out[1] = across;
        out[2] = down;
    };
    Planes planes;
    float s[3], t[3], q[3], w[3];
    for (int k = 0; k < 3; ++k) {
        const float oneOverW = at[k].oneOverW;
        s[k] = corner[k]->s * oneOverW;
        t[k] = corner[k]->t * oneOverW;
        q[k] = corner[k]->q * oneOverW;
        w[k] = oneOverW;
    }
    plane(s, planes.s);
    plane(t, planes.t);
    plane(q, planes.q);
    plane(w, planes.w);
    planes.hold = true;
    return planes;
}

void put(const Vertex &v, const Vec4 &color, const Planes &planes = Planes())
{
    put(v.clip, color, v.s, v.t, v.q, planes);
}

// The planes of the view volume that a corner lies strictly beyond, a bit each: x > w,
// x + w < 0, y > w, y + w < 0, z + w < 0, z > w. A coordinate that is not a number lies beyond
// none of them.
unsigned strictlyBeyond(const Vec4 &c)
{
    const float xw = c.x + c.w, yw = c.y + c.w, zw = c.z + c.w;
    return (c.x > c.w ? 1u : 0u) | (xw < 0 ? 2u : 0u) | (c.y > c.w ? 4u : 0u) | (yw < 0 ? 8u : 0u) |
           (zw < 0 ? 16u : 0u) | (c.z > c.w ? 32u : 0u);
}

// One filled triangle, its corners coloured `color`. A triangle with a corner at or behind
// the eye (w <= 0) keeps the interpolated texture coordinate, and is left to the device.
//
// A triangle whose three corners lie beyond one plane of the view volume has no point inside
// it, and every rasteriser clips it away whole: it is not sent at all. Most of the scene's
// floor lies beside or behind the camera, and so cost the device its vertices for nothing.
void fillTriangle(const Vertex *const (&corner)[3], const Vec4 *const (&color)[3],
                  const PairValues &pair)
{
    if (strictlyBeyond(corner[0]->clip) & strictlyBeyond(corner[1]->clip) &
        strictlyBeyond(corner[2]->clip))
        return;
    Placed at[3];
    for (int k = 0; k < 3; ++k)
        at[k] = placeGiven(corner[k]->clip, pair.window);
    const Setup setup = setupOf(at, corner);
    if (!setup.drawn) return;
    const bool planesHold =
        pair.texture && corner[0]->clip.w > 0 && corner[1]->clip.w > 0 && corner[2]->clip.w > 0;
    const Planes planes = planesHold ? texturePlanes(at, corner, setup.order) : Planes();
    for (int k = 0; k < 3; ++k)
        put(*corner[k], *color[k], planes);
}

// ---- Polygons ------------------------------------------------------------------------------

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

// One polygon: its corners and the triangles it is drawn as. `provoking` is the corner
// whose colour a flat-shaded polygon takes; `edgeFlags` says whether the corners' edge flags
// count (independent triangles, quads and GL_POLYGON) or not (strips and fans).
//
// The triangles, and the order in which a polygon drawn as lines or points visits them, are
// Mesa's, so that where lines meet or cross the same one is drawn last: each triangle in
// turn, and in it the boundary edges from corner 2 to 0, 0 to 1 and 1 to 2. Which diagonal
// splits a quad is Mesa's too (see splitSecondToFourth); the colours of a smooth-shaded quad
// blend along it.
void polygon(const Vertex *const *v, const Triangle *triangles, int count, int provoking,
             bool edgeFlags, const PairValues &pair)
{
    const bool lightBothFaces = gs.lighting && gs.twoSide;
    const bool faced = gs.cullFace || lightBothFaces || gs.polygonMode[0] != gs.polygonMode[1];
    for (int t = 0; t < count; ++t) {
        const int *c = triangles[t].corner;
        // Each triangle faces the way its own corners turn, as llvmpipe of Mesa 22.3 decides it:
        // a polygon that folds over or is not flat shows both faces. One of no area turns
        // neither way, and counts as clockwise.
        bool front = true;
        if (faced) {
            const float area = signedArea(v, &triangles[t], 1);
            front = (area > 0) == (gs.frontFace == GL_CCW);
        }
        if (gs.cullFace && (gs.cullFaceMode == GL_FRONT_AND_BACK ||
                            (gs.cullFaceMode == GL_FRONT) == front))
            continue;
        Vec4 color[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex &corner = gs.shadeModel == GL_FLAT ? *v[provoking] : *v[c[k]];
            color[k] = front || !lightBothFaces ? corner.front : corner.back;
        }
        const unsigned boundary = triangles[t].boundary;
        const GLenum mode = gs.polygonMode[front ? 0 : 1];
        if (mode == GL_FILL) {
            begin(Kind::triangles);
            const Vertex *const corners[3] = {v[c[0]], v[c[1]], v[c[2]]};
            const Vec4 *const cornerColors[3] = {&color[0], &color[1], &color[2]};
            fillTriangle(corners, cornerColors, pair);
        } else if (mode == GL_LINE) {
            for (int k : {2, 0, 1}) {
                const int from = c[k], to = c[(k + 1) % 3];
                if ((boundary >> k & 1) && (!edgeFlags || v[from]->edge))
                    line(*v[from], *v[to], color[k], color[(k + 1) % 3], pair);
            }
        } else {
            for (int k = 0; k < 3; ++k)
                if ((boundary >> k & 1) && (!edgeFlags || v[c[k]]->edge))
                    point(*v[c[k]], color[k], pair);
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
    const PairValues pair = pairValues();
    // A line's colour, flat shaded, is its second end's.
    auto segment = [&](const Vertex &a, const Vertex &b) {
        line(a, b, flat ? b.front : a.front, b.front, pair);
    };
    // A triangle of a strip or fan: all its edges are drawn in line mode, and its last corner
    // colours it when flat shaded.
    auto triangle = [&](int a, int b, int c, bool edgeFlags) {
        const Vertex *t[3] = {&v[a], &v[b], &v[c]};
        const Triangle one{{0, 1, 2}, kAllEdges};
        polygon(t, &one, 1, 2, edgeFlags, pair);
    };
    switch (mode) {
    case GL_POINTS:
        for (int i = 0; i < n; ++i)
            point(v[i], v[i].front, pair);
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
                polygon(q, split, 2, 3, true, pair);
            }
        }
        break;
    }
    case GL_QUAD_STRIP: {
        // Quad i has the strip's corners 2i to 2i + 3 (a, b, c, d), split along a to d. Where
        // its triangles overlap (a strip that twists) the one drawn last shows: llvmpipe of
        // Mesa 22.3 draws (a, b, d) first when it draws the quads straight away, and (c, a, d)
        // first when they go through its stages (as splitSecondToFourth tells).
        const Triangle throughStages[2] = {{{2, 0, 3}, 1 | 4}, {{0, 1, 3}, 1 | 2}};
        const Triangle straightAway[2] = {{{0, 1, 3}, 1 | 2}, {{2, 0, 3}, 1 | 4}};
        const Triangle *split = splitSecondToFourth(v, 0, n) ? throughStages : straightAway;
        for (int i = 0; i + 3 < n; i += 2) {
            const Vertex *q[4] = {&v[i], &v[i + 1], &v[i + 2], &v[i + 3]};
            polygon(q, split, 2, 3, false, pair);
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
            polygon(corners.data(), fan.data(), n - 2, 0, true, pair);
        }
        break;
    default: break;
    }
}

} // namespace gl11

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

// The smallest step of depth that polygon offset's units count in, as llvmpipe of Mesa 22.3.6
// takes it for the window's depth buffer: 2 / 2^bits (2^-23 for 24 bits, 2^-31 for 32). Asked
// of the device once, as the window's buffers never change.
float depthUnit()
{
    static const float unit = [] {
        GLint bits = 24;
        if (prepareDevice()) dev.GetIntegerv(GL_DEPTH_BITS, &bits);
        return bits > 0 ? std::ldexp(1.0f, 1 - bits) : 0.0f;
    }();
    return unit;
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
    bool extras; // whether primitives put their extras (draw.h): fog or a clip plane is on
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
    pair.extras = gs.fog || gs.clipPlanes != 0;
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

// ---- The program's clip planes -------------------------------------------------------------

// A vertex's signed distance from clip plane `k` (positive on the side kept): the plane's
// equation at the vertex's eye position.
float clipDistance(const Vertex &v, int k)
{
    const Vec4 &p = gs.clipPlane[k];
    return p.x * v.eye.x + p.y * v.eye.y + p.z * v.eye.z + p.w * v.eye.w;
}

// Whether a vertex lies on the kept side of every clip plane that is on.
bool insideClipPlanes(const Vertex &v)
{
    for (int k = 0; k < kClipPlanes; ++k)
        if ((gs.clipPlanes >> k & 1) && !(clipDistance(v, k) >= 0)) return false;
    return true;
}

// A triangle corner's extras (draw.h): its fog coordinate and its distances from the clip
// planes, which the shader blends over the triangle, keeping what lies on the kept side of
// each (as Mesa 22.3 keeps what its clipping of the triangle leaves).
void putCornerExtras(const Vertex &v)
{
    float extras[kTriangleExtras] = {fogOf(v)};
    for (int k = 0; k < kClipPlanes; ++k)
        if (gs.clipPlanes >> k & 1) extras[1 + k] = clipDistance(v, k);
    putExtras(extras, kTriangleExtras);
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

// Moves a depth by a polygon's offset (polygonOffset below), as Mesa 22.3.6 moves the corners
// of a polygon drawn as lines or points: the sum clamped to [0, 1].
float offsetDepth(float depth, const float *offset)
{
    return offset ? clamp01(depth + *offset) : depth;
}

// A point at a vertex; `offset`, where given, moves its depth (a polygon's corner in point mode).
// What a point is drawn from: its place in clip space, as given or as clipping made it, its
// texture coordinate and its fog coordinate.
struct PointSource {
    Vec4 clip;
    bool made;
    float s, t, q, fog;
};

void drawPoint(const PointSource &v, const Vec4 &color, const PairValues &pair, const float *offset)
{
    // A corner that clipping made lies on the volume's edge already, as Mesa 22.3 draws it.
    if (!v.made && !pointDrawn(v.clip, pair.guardBand)) return;
    Placed at = v.made ? placeMade(v.clip, pair.window) : placeGiven(v.clip, pair.window);
    at.z = offsetDepth(at.z, offset);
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
    // A point's extras: its fog coordinate (it is clipped already: no distances).
    const float extras[kTriangleExtras] = {v.fog};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        put(corners[i], color, v.s, v.t, v.q);
        if (pair.extras) putExtras(extras, kTriangleExtras);
    }
}

// A point at a vertex, where it lies on the kept side of the program's clip planes; `offset`,
// where given, moves its depth (a polygon's corner in point mode).
void point(const Vertex &v, const Vec4 &color, const PairValues &pair,
           const float *offset = nullptr)
{
    if (!insideClipPlanes(v)) return;
    drawPoint({v.clip, false, v.s, v.t, v.q, fogOf(v)}, color, pair, offset);
}

// Whether a corner lies beyond the view volume, as llvmpipe tests it before it draws: a
// coordinate that is not a number counts as beyond.
bool beyondViewVolume(const Vec4 &c)
{
    return !(c.x <= c.w) || !(c.x + c.w >= 0) || !(c.y <= c.w) || !(c.y + c.w >= 0) ||
           !(c.z <= c.w) || !(c.z + c.w >= 0);
}

// ---- Line clipping -------------------------------------------------------------------------
// As Mesa 22.3.6's draw module clips lines for llvmpipe.

// An end of a line in clip space, with what is interpolated along it: red, green, blue,
// alpha, s, t, q and the fog coordinate.
struct ClipEnd {
    Vec4 clip;
    float attributes[kLineAttributes];
    float user[kClipPlanes]; // the distances from the program's clip planes that are on
    bool made = false;       // made by clipping a polygon by them (clippedOutline)
};

// A vertex as an end of a line, in `color`, with its distances from the clip planes.
ClipEnd clipEnd(const Vertex &v, const Vec4 &color)
{
    ClipEnd e{v.clip, {color.x, color.y, color.z, color.w, v.s, v.t, v.q, fogOf(v)}, {}};
    for (int k = 0; k < kClipPlanes; ++k)
        if (gs.clipPlanes >> k & 1) e.user[k] = clipDistance(v, k);
    return e;
}

constexpr int kColorAttributes = 4;

// The view volume's six planes, a bit each for an end beyond it: x > w, x + w < 0, y > w,
// y + w < 0, z + w < 0 and z > w, each in single precision; a comparison with NaN counts as
// beyond. These are the viewport's planes in both clipping modes. Then a bit for each of the
// program's clip planes that is on, for an end on its far side (bits 6 to 13).
unsigned outcode(const ClipEnd &end, bool userPlanes)
{
    const Vec4 &c = end.clip;
    const float xw = c.x + c.w, yw = c.y + c.w, zw = c.z + c.w;
    unsigned code = (!(c.x <= c.w) ? 1u : 0u) | (!(xw >= 0) ? 2u : 0u) |
                    (!(c.y <= c.w) ? 4u : 0u) | (!(yw >= 0) ? 8u : 0u) |
                    (!(zw >= 0) ? 16u : 0u) | (!(c.z <= c.w) ? 32u : 0u);
    for (int k = 0; k < kClipPlanes && userPlanes; ++k)
        if ((gs.clipPlanes >> k & 1) && !(end.user[k] >= 0)) code |= 64u << k;
    return code;
}

// An end's signed distance from plane `plane` (its bit's place), positive inside. In
// guard-band mode the x and y planes lie at twice the view volume.
float distance(const ClipEnd &end, int plane, bool guardBand)
{
    if (plane >= 6) return end.user[plane - 6];
    const Vec4 &c = end.clip;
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
bool cutFractions(const ClipEnd &p, const ClipEnd &q, unsigned planes, bool guardBand,
                  float &cutP, float &cutQ)
{
    cutP = cutQ = 0;
    for (int plane = 0; plane < 6 + kClipPlanes; ++plane) {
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
    ClipEnd e{};
    e.clip = {cutValue(from.clip.x, toward.clip.x, cut), cutValue(from.clip.y, toward.clip.y, cut),
              cutValue(from.clip.z, toward.clip.z, cut), cutValue(from.clip.w, toward.clip.w, cut)};
    for (int i = 0; i < kLineAttributes; ++i)
        e.attributes[i] = flat && i < kColorAttributes
                              ? second.attributes[i]
                              : cutValue(from.attributes[i], toward.attributes[i], cut);
    return e;
}

// Clips the segment from `p` to `q` (by the program's planes too where `userPlanes`); false
// when nothing of it is left. Each end beyond the view volume is remade and says so (`pMade`,
// `qMade`), even where its cut is 0, as happens in guard-band mode to an end beyond the
// viewport but inside the guard band; an end inside keeps its values exactly.
bool clipLine(ClipEnd &p, ClipEnd &q, bool guardBand, bool flat, bool userPlanes, bool &pMade,
              bool &qMade)
{
    const unsigned codeP = outcode(p, userPlanes), codeQ = outcode(q, userPlanes);
    pMade = codeP != 0;
    qMade = codeQ != 0;
    if (!pMade && !qMade) return true;
    if (codeP & codeQ) return false; // both beyond the same plane
    float cutP = 0, cutQ = 0;
    if (!cutFractions(p, q, codeP | codeQ, guardBand, cutP, cutQ)) return false;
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
    std::copy(end.attributes, end.attributes + kLineAttributes, e.attributes);
    return e;
}

// One line's record for the line shader, from `first` to `second`.
void putLine(const WindowEnd &first, const WindowEnd &second, bool flat, const Vec4 &colorB,
             const PairValues &pair)
{
    LineRecord record;
    GLfloat fogPlane[kLineExtras];
    const bool extras = pair.extras;
    if (!lineRecord(first, second, gs.lineWidth, flat, colorB, pair.limits, record,
                    extras ? &fogPlane : nullptr))
        return;
    begin(Kind::lines);
    put(record);
    if (extras) putExtras(fogPlane, kLineExtras);
}

// ---- Line stipple --------------------------------------------------------------------------
// As Mesa 22.3 stipples a line: the pattern's counter steps once for each whole pixel of the
// line's length along its major axis, from its first end on; each run of steps whose bits are
// on is drawn as a line of its own, from the end moved in by the run's first step to the end
// moved in by its last (or the second end), each rasterised as any line is. The counter goes on
// from line to line along a strip or a loop (by the whole number of steps each line took, its
// length rounded up), and from edge to edge of a polygon drawn as lines, the triangles of a quad
// or of GL_POLYGON alike; it starts again at each glBegin, at each line of GL_LINES and at each
// polygon (each triangle of GL_TRIANGLES, of a strip or a fan).

int stippleCounter = 0;

// The end `t` of the way from `a` to `b`, every value moved alike.
WindowEnd along(const WindowEnd &a, const WindowEnd &b, float t)
{
    const auto at = [t](float from, float to) {
        const float span = to - from;
        const float share = t * span;
        return from + share;
    };
    WindowEnd e{at(a.x, b.x), at(a.y, b.y), at(a.z, b.z), at(a.oneOverW, b.oneOverW), {}};
    for (int i = 0; i < kLineAttributes; ++i)
        e.attributes[i] = at(a.attributes[i], b.attributes[i]);
    return e;
}

void putStippledLine(const WindowEnd &first, const WindowEnd &second, bool flat,
                     const Vec4 &colorB, const PairValues &pair)
{
    const float dx = second.x - first.x, dy = second.y - first.y;
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    if (!(length > 0)) return;
    const float stepsUp = std::ceil(length);
    const int steps = stepsUp < 1e6f ? int(stepsUp) : 1000000; // a line far longer than any window
    const auto kept = [&](int step) {
        return gs.stipplePattern >> ((stippleCounter + step) / gs.stippleFactor & 15) & 1;
    };
    for (int run = 0; run < steps;) {
        const bool on = kept(run);
        int end = run;
        while (end < steps && kept(end) == on)
            ++end;
        if (on) {
            const float from = float(run) / length, to = std::min(1.0f, float(end) / length);
            putLine(along(first, second, from), along(first, second, to), flat, colorB, pair);
        }
        run = end;
    }
    stippleCounter += steps;
}

// The line from `p` to `q`, clipped (by the program's planes too where `userPlanes`); flat
// shaded, it takes `colorB` throughout. `offset`, where given, moves the depth of both ends (a
// polygon's edge in line mode).
void drawLine(ClipEnd p, ClipEnd q, const Vec4 &colorB, const PairValues &pair,
              const float *offset, bool userPlanes)
{
    const bool flat = gs.shadeModel == GL_FLAT;
    bool pMade = false, qMade = false;
    if (!clipLine(p, q, pair.guardBand, flat, userPlanes, pMade, qMade)) return;
    pMade = pMade || p.made;
    qMade = qMade || q.made;
    WindowEnd first = windowEnd(p, pMade, pair.window), second = windowEnd(q, qMade, pair.window);
    first.z = offsetDepth(first.z, offset);
    second.z = offsetDepth(second.z, offset);
    if (gs.lineStipple)
        putStippledLine(first, second, flat, colorB, pair);
    else
        putLine(first, second, flat, colorB, pair);
}

// A line from `a` to `b`, its ends coloured `colorA` and `colorB`; flat shaded, it takes
// `colorB` throughout.
void line(const Vertex &a, const Vertex &b, const Vec4 &colorA, const Vec4 &colorB,
          const PairValues &pair, const float *offset = nullptr)
{
    drawLine(clipEnd(a, colorA), clipEnd(b, colorB), colorB, pair, offset, true);
}

// One triangle of a polygon drawn as lines or points, clipped as Mesa 22.3 clips it before it
// draws its edges or corners: plane by plane, each edge that crosses a plane cut where it
// crosses, so that the kept part gains corners on the plane and, between them, an edge along
// it. An edge along one of the program's clip planes is drawn, and so is the corner it starts
// from; one along the view volume's is not (as the edges and corners the triangle had are
// drawn where `drawn` says so, edge k from corner k). A made corner is moved from the far end
// of its edge toward the near one, as a clipped line's end is. The view volume's planes clip
// first, then the program's. What is left is drawn as Mesa 22.3 draws it, as a fan of
// triangles from its first corner, each triangle's edges from its last corner to its first,
// first to second and second to last, only those on the boundary: where two edges meet on a
// pixel, the one drawn last colours it.
void clippedOutline(const Vertex *const (&corner)[3], const Vec4 *const (&color)[3],
                    const bool (&drawn)[3], GLenum mode, const PairValues &pair,
                    const float *offset)
{
    struct Corner {
        ClipEnd end;
        bool drawn; // the edge from this corner to the next, or this corner in point mode
    };
    std::vector<Corner> polygon;
    for (int k = 0; k < 3; ++k)
        polygon.push_back({clipEnd(*corner[k], *color[k]), drawn[k]});
    const bool flat = gs.shadeModel == GL_FLAT;
    // The view volume's planes and then the program's: 0 to 5, and 6 to 13.
    for (int plane = 0; plane < 6 + kClipPlanes; ++plane) {
        const bool user = plane >= 6;
        if (user && !(gs.clipPlanes >> (plane - 6) & 1)) continue;
        std::vector<Corner> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Corner &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
            const float toA = distance(a.end, plane, pair.guardBand),
                        toB = distance(b.end, plane, pair.guardBand);
            const bool inA = toA >= 0, inB = toB >= 0;
            if (inA) kept.push_back(a);
            if (inA == inB) continue;
            const Corner &in = inA ? a : b, &out = inA ? b : a;
            const float toOut = inA ? toB : toA, toIn = inA ? toA : toB;
            const float cut = toOut / (toOut - toIn);
            Corner made{remade(out.end, in.end, cut, b.end, flat), inA ? user : a.drawn};
            for (int k = 0; k < kClipPlanes; ++k)
                made.end.user[k] = cutValue(out.end.user[k], in.end.user[k], cut);
            made.end.made = true;
            kept.push_back(made);
        }
        polygon = kept;
        if (polygon.size() < 3) return;
    }
    const std::size_t n = polygon.size();
    // The boundary edge from corner j to the next, or in point mode corner j.
    const auto draw = [&](std::size_t j) {
        const Corner &a = polygon[j], &b = polygon[(j + 1) % n];
        if (!a.drawn) return;
        const float *at = a.end.attributes, *bt = b.end.attributes;
        if (mode == GL_LINE)
            drawLine(a.end, b.end, Vec4{bt[0], bt[1], bt[2], bt[3]}, pair, offset, false);
        else
            drawPoint({a.end.clip, a.end.made, at[4], at[5], at[6], at[7]},
                      Vec4{at[0], at[1], at[2], at[3]}, pair, offset);
    };
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (i + 2 == n) draw(n - 1); // from the fan's last corner back to its first
        if (i == 1) draw(0);
        draw(i);
    }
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
    for (int k = 0; k < 3; ++k) {
        put(corner[k]->clip, *color[k], corner[k]->s, corner[k]->t, corner[k]->q, planes);
        if (pair.extras) putCornerExtras(*corner[k]);
    }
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

// The depth offset of one triangle of a polygon (glPolygonOffset): its factor times the
// triangle's steepest change of window depth along x or y, plus its units times the depth
// buffer's step, as Mesa 22.3.6 works it out for each triangle from its corners in the window.
float polygonOffset(const Vertex &a, const Vertex &b, const Vertex &c, const PairValues &pair)
{
    const Placed p = placeGiven(a.clip, pair.window), q = placeGiven(b.clip, pair.window),
                 r = placeGiven(c.clip, pair.window);
    const float ax = p.x - r.x, ay = p.y - r.y, az = p.z - r.z;
    const float bx = q.x - r.x, by = q.y - r.y, bz = q.z - r.z;
    const float ab = ax * by, ba = ay * bx;
    const float area = ab - ba;
    float steepest = 0;
    if (area != 0) {
        const float yz = ay * bz, zy = az * by, zx = az * bx, xz = ax * bz;
        const float acrossX = (yz - zy) / area, acrossY = (zx - xz) / area;
        steepest = std::max(std::fabs(acrossX), std::fabs(acrossY));
    }
    const float bySlope = gs.offsetFactor * steepest, byUnits = gs.offsetUnits * depthUnit();
    return bySlope + byUnits;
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
    stippleCounter = 0; // each polygon's outline is stippled from its own start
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
        } else {
            // Polygon offset moves each triangle's edges or corners by the triangle's own.
            const bool offsetOn = mode == GL_LINE ? gs.offsetLine : gs.offsetPoint;
            const float offset = offsetOn ? polygonOffset(*v[c[0]], *v[c[1]], *v[c[2]], pair) : 0;
            const float *moved = offsetOn ? &offset : nullptr;
            // Clipping of the triangle itself: by the program's planes, or by the view
            // volume's where a corner lies beyond it.
            const bool beyond = beyondViewVolume(v[c[0]]->clip) ||
                                beyondViewVolume(v[c[1]]->clip) || beyondViewVolume(v[c[2]]->clip);
            if (gs.clipPlanes != 0 || beyond) {
                const Vertex *const corners[3] = {v[c[0]], v[c[1]], v[c[2]]};
                const Vec4 *const cornerColors[3] = {&color[0], &color[1], &color[2]};
                bool drawn[3];
                for (int k = 0; k < 3; ++k)
                    drawn[k] = (boundary >> k & 1) && (!edgeFlags || v[c[k]]->edge);
                clippedOutline(corners, cornerColors, drawn, mode, pair, moved);
            } else if (mode == GL_LINE) {
                for (int k : {2, 0, 1}) {
                    const int from = c[k], to = c[(k + 1) % 3];
                    if ((boundary >> k & 1) && (!edgeFlags || v[from]->edge))
                        line(*v[from], *v[to], color[k], color[(k + 1) % 3], pair, moved);
                }
            } else {
                for (int k = 0; k < 3; ++k)
                    if ((boundary >> k & 1) && (!edgeFlags || v[c[k]]->edge))
                        point(*v[c[k]], color[k], pair, moved);
            }
        }
    }
}

constexpr unsigned kAllEdges = 7;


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
// for each pair alone.) A corner on the far side of one of the program's clip planes sends the
// segment through clipping as well, and polygon stipple sends every segment through its stage.
// Mesa 22.3 splits quads that a display list draws from the second corner to the fourth too,
// as it does those that come by index.
bool splitSecondToFourth(const Vertex *v, int first, int count)
{
    if (gs.elementQuads || gs.listDepth > 0 || gs.shadeModel == GL_FLAT ||
        gs.polygonMode[0] != GL_FILL || gs.polygonMode[1] != GL_FILL || gs.polygonStipple)
        return true;
    for (int i = first; i < first + count; ++i)
        if (beyondViewVolume(v[i].clip) || (gs.clipPlanes != 0 && !insideClipPlanes(v[i])))
            return true;
    return false;
}

} // namespace

void assemble(GLenum mode, const std::vector<Vertex> &vertices)
{
    stippleCounter = 0;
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
        for (int i = 0; i + 1 < n; i += 2) {
            stippleCounter = 0;
            segment(v[i], v[i + 1]);
        }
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

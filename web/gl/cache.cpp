// A glBegin/glEnd pair's finished primitives, kept on the device from one frame to the next.
//
// A program drawing a still picture gives the same pairs every frame, with the same vertices
// and the same state: the layer would transform and light every vertex again, work out the
// texture planes of every triangle and send them all to the device, to draw what the device
// already holds. So each pair is known by its place in the frame (the first since the swap,
// the second, ...), and what it put into the batches stays there, on the device too
// (draw.cpp), until the same place of a later frame is filled with something else.
//
// The rule: the pair at a place draws last frame's result again, doing nothing and sending
// nothing, only when everything that result was made of is as it was, bit for bit:
// - the mode, and every vertex: its position and the current values it took (colour, normal,
//   texture coordinate, edge flag), in the same order, and the material of each, which
//   glMaterial and colour material may change between glBegin and glEnd;
// - every plain value of the context at glEnd (Values, layer.h: matrices' mode, lights,
//   material, switches, shade model, polygon modes, culling, line width, point size,
//   viewport, depth range, and all else, some of which no pair reads), the tops of the three
//   matrix stacks, whether a texture draws (which decides the texture planes) and the
//   drawable's size;
// - and its primitives are still where they were put, with their extras where fog or a clip
//   plane is on (draw.h): the batch being collected is the one at the place they went into
//   last frame, as far on as it was then, and nothing was put over them since (putAgain,
//   draw.h). Only a pair whose primitives went into one batch is
//   drawn so; one that changed kinds within it (lines and filled polygons mixed) is always
//   drawn afresh.
// What a batch draws with on the device (the texture and its parameters, blending, depth,
// the scissor box, the colour mask) is set afresh for every batch as ever, and is no part of
// what is kept. Anything else, even a value the result does not depend on, means the pair is
// drawn afresh, and its new result is kept in its place. A comparison that misses a value
// would show last frame's picture: hence every plain value, not a list of those that matter.
#include "cache.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "draw.h"
#include "layer.h"
#include "primitive.h"
#include "vertex.h"

namespace gl11 {
namespace {

// A frame of more pairs than this keeps only the first ones.
constexpr std::size_t kKeptPairs = std::size_t(1) << 16;

struct Materials {
    Material face[2]; // front, back
};

// What a pair's result depends on besides its vertices and their materials. Made in zeroed
// memory and compared byte for byte, the gaps between fields too, which hold the bytes of the
// context's own.
struct Key {
    Values values;
    Mat4 modelview, projection, texture;
    std::int32_t textured, width, height;
};
static_assert(std::is_trivially_copyable<Key>::value, "a key is compared byte for byte");

struct Pair {
    std::uint64_t frame = 0; // the frame it was last drawn in; 0 for none
    GLenum mode = 0;
    std::vector<VertexInput> inputs;
    std::vector<Materials> materials;
    Key key;
    Placement placed;
};

struct Cache {
    std::vector<Pair> pairs; // by place in the frame
    std::size_t next = 0;    // the place of the pair being specified
    std::uint64_t frame = 1;

    // The pair being specified. While its vertices are those of last frame's pair at its
    // place (`last`), they are only counted; from the first that differs, they are kept here.
    Pair *last = nullptr;
    bool matching = false;
    std::size_t matched = 0;
    std::vector<VertexInput> inputs;
    std::vector<Materials> materials;
    bool materialPending = false;
} cache;

bool same(const VertexInput &a, const VertexInput &b)
{
    static_assert(sizeof(VertexInput) % 8 == 0, "compared in eight bytes at a time");
    std::uint64_t x[sizeof(VertexInput) / 8], y[sizeof(VertexInput) / 8];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    for (std::size_t i = 0; i < sizeof x / 8; ++i)
        if (x[i] != y[i]) return false;
    return true;
}

template <typename T> bool sameBytes(const std::vector<T> &a, const std::vector<T> &b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void makeKey(Key &key)
{
    std::memset(static_cast<void *>(&key), 0, sizeof key);
    std::memcpy(&key.values, static_cast<const Values *>(&gs), sizeof(Values));
    key.modelview = gs.modelview.back();
    key.projection = gs.projection.back();
    key.texture = gs.texture.back();
    const BatchValues &batch = batchValues();
    key.textured = batch.texture != nullptr;
    key.width = batch.width;
    key.height = batch.height;
}

// Finishes the vertices and hands them to rasterisation, noting where the primitives went.
Placement drawAfresh(GLenum mode, const std::vector<VertexInput> &inputs,
                     const std::vector<Materials> &materials)
{
    gs.vertices.clear();
    for (const VertexInput &in : inputs)
        gs.vertices.push_back(finishVertex(in, materials[in.material].face));
    startPlacing();
    assemble(mode, gs.vertices);
    gs.vertices.clear();
    return stopPlacing();
}

} // namespace

void pairBegun(GLenum mode)
{
    Cache &c = cache;
    Pair *last = c.next < c.pairs.size() ? &c.pairs[c.next] : nullptr;
    c.last = last && last->frame + 1 == c.frame && last->mode == mode ? last : nullptr;
    c.matching = c.last != nullptr;
    c.matched = 0;
    c.inputs.clear();
    c.materials.clear();
    c.materialPending = true; // the first vertex takes the material of the moment
}

void materialChanged()
{
    cache.materialPending = true;
}

void vertexGiven(float x, float y, float z, float w)
{
    Cache &c = cache;
    if (c.materialPending) {
        c.materials.push_back({{gs.material[0], gs.material[1]}});
        c.materialPending = false;
    }
    VertexInput in;
    in.position[0] = x, in.position[1] = y, in.position[2] = z, in.position[3] = w;
    std::memcpy(in.color, &gs.color, sizeof in.color);
    std::memcpy(in.normal, gs.normalIn, sizeof in.normal);
    std::memcpy(in.texCoord, &gs.texCoord, sizeof in.texCoord);
    in.edge = gs.edgeFlag ? 1 : 0;
    in.material = std::uint32_t(c.materials.size() - 1);
    in.unused = 0;
    if (c.matching) {
        if (c.matched < c.last->inputs.size() && same(in, c.last->inputs[c.matched])) {
            ++c.matched;
            return;
        }
        c.matching = false;
        c.inputs.assign(c.last->inputs.begin(), c.last->inputs.begin() + long(c.matched));
    }
    c.inputs.push_back(in);
}

void pairEnded()
{
    Cache &c = cache;
    // The device ready first, as the assembly makes it: the viewport it starts with is known.
    prepareDevice();
    Key key;
    makeKey(key);
    Pair *last = c.last;
    const bool allMatched = c.matching && c.matched == last->inputs.size();
    if (allMatched && sameBytes(c.materials, last->materials) &&
        std::memcmp(&key, &last->key, sizeof key) == 0 && putAgain(last->placed)) {
        last->frame = c.frame;
        ++c.next;
        return;
    }
    // Drawn afresh. While the vertices matched, they are last frame's: those it had so far.
    if (c.matching) {
        last->inputs.resize(c.matched);
        c.inputs.swap(last->inputs);
    }
    const Placement placed = drawAfresh(gs.primitive, c.inputs, c.materials);
    if (c.next < kKeptPairs) {
        if (c.pairs.size() <= c.next) c.pairs.resize(c.next + 1);
        Pair &kept = c.pairs[c.next];
        kept.frame = c.frame;
        kept.mode = gs.primitive;
        kept.inputs.swap(c.inputs);
        kept.materials.swap(c.materials);
        std::memcpy(static_cast<void *>(&kept.key), &key, sizeof key); // the gaps too
        kept.placed = placed;
    }
    ++c.next;
}

void frameEnded()
{
    ++cache.frame;
    cache.next = 0;
}

void forgetPairs()
{
    cache.pairs.clear();
    cache.next = 0;
    ++cache.frame;
}

} // namespace gl11

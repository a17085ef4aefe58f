// How the layer's primitives reach WebGL 2: collected in batches, drawn by two shaders.
//
// - Triangles go in clip space, with a colour and a texture coordinate per corner, and for
//   textured triangles the planes of the texture coordinate over the window (trianglePlanes).
//   Points go the same way, as squares placed in window coordinates.
// - Lines of every width go as one quadrilateral each, its four corners each carrying the
//   line's own description: the box that may hold their pixels, or where that is smaller the
//   parallelogram the line covers, widened; the line shader decides pixel by pixel whether the
//   line covers it, by the same integer arithmetic as Mesa's rasteriser, and works out depth,
//   colour and texture coordinate from the line's planes (lines.cpp). They are drawn by index,
//   not as instances of one quadrilateral: SwiftShader draws each instance as a draw of its
//   own, which made a frame of the scene's lines ten times slower.
#pragma once

#include <GL/gl.h>

#include <cstddef>

#include "matrix.h"
#include "texture.h"

namespace gl11 {

// A WebGL triangle corner: position, colour, texture coordinate (s, t, q), and the planes of
// s / w, t / w, q / w and 1 / w over the window, valued at the window's first pixel centre
// and changing by so much a pixel across and down, rows counted from the top (one float says
// whether they hold).
constexpr int kTriangleFloats = 24;

struct Planes {
    float s[3] = {0, 0, 0}, t[3] = {0, 0, 0}, q[3] = {0, 0, 0}, w[3] = {0, 0, 0};
    bool hold = false;
};

// One line as the line shader takes it, at each corner of its shape. Positions are in the
// window's own layout as the driver keeps it, rows counted from the top, in 1/256 of a pixel;
// pixel (x, y) is the one whose centre lies at (x + 0.5, y + 0.5).
struct LineRecord {
    GLint box[4]; // the pixels that may be covered: x0, y0 inclusive, x1, y1 exclusive
    // The four corners of the quadrilateral that the device rasterises for the line (x, y in
    // pixels, rows from the top), split along the diagonal from the first to the third: it
    // reaches every pixel of the box that the line covers, each once (lines.cpp).
    GLfloat shape[8];
    GLint origin[3];  // the pixel the corners are measured from; then 1 for a flat colour
    GLint cornerX[4]; // the parallelogram's corners, in 1/256 pixel from the origin
    GLint cornerY[4];
    // Planes over the window, each (value at pixel 0, change a pixel across, a row down):
    // depth, 1 / w, then red, green, blue, alpha, s, t and q, each times 1 / w (for a flat
    // colour, the colour itself).
    GLfloat planes[9][3];
};

// What only some batches need, in a buffer of its own that the others neither fill nor read
// (so that a feature that is off costs nothing): for each triangle corner, the fog coordinate
// and the distances from the eight clip planes, and three more values that nothing reads; for
// each line, the fog coordinate's plane over the window, times 1 / w (lines are clipped before),
// at each of the four corners of its shape, as the line's record is. They are kept in the
// batch's place with its words (Placement), so that a pair drawn again has them too.
constexpr int kTriangleExtras = 12;
constexpr int kLineExtras = 3;

enum class Kind { none, triangles, windowTriangles, lines };

// Starts collecting primitives of `kind`, drawing what was collected of another kind first.
void begin(Kind kind);

// A triangle corner, for the kinds triangles (clip space) and windowTriangles.
void put(const Vec4 &position, const Vec4 &color, float s, float t, float q,
         const Planes &planes = Planes());

// A line, for the kind lines.
void put(const LineRecord &line);

// The extras of the triangle corner or line put last, where fog or a clip plane is on:
// kTriangleExtras or kLineExtras values.
void putExtras(const float *values, int count);

// Draws what has been collected so far. Anything that changes how collected primitives are
// drawn (a texture, blending, depth, the viewport) calls this before the change.
void flush();

// Draws what has been collected, and starts the next frame: the swap.
void endFrame();

// Where the primitives of one glBegin/glEnd pair went, so that the same pair next frame can
// ask whether they are still there (cache.cpp). A batch is known by its place among the
// frame's batches; what it holds is kept from one frame to the next, on the device too, until
// something else is put in its place.
struct Placement {
    int parts = 0; // the batches they went into, one for each kind begun; 0: none
    // The first of them: its kind, its place in the frame, and what the pair put into it, in
    // the words it goes to the device in.
    Kind kind = Kind::none;
    std::size_t batch = 0;
    std::size_t from = 0, count = 0;
    bool extras = false; // they have their extras, in the slot's extras at the same corners
};

// From here the primitives put are one pair's, until stopPlacing says where they went.
void startPlacing();
Placement stopPlacing();

// Begins `placed.kind` and, where the batch being collected is the one that the primitives
// went into last frame and has come as far as they were put then, takes them as put again,
// untouched, and says so. Otherwise nothing is put, and it says false.
bool putAgain(const Placement &placed);

// The device, ready for calls: the shaders made, the viewport the context started with known.
bool prepareDevice();

// Forgets every device object and all the device state the layer mirrors, as a lost context
// takes them away: the next call that needs the device makes them again in the new context
// (shaders, vertex arrays, buffers, each texture from its kept images), and sets the state
// afresh from the program's. What the program set stays as it was.
void forgetDevice();

// The device, ready to take a call of its own, with nothing collected left to draw with the
// state that the call is about to change: flush, then prepareDevice.
bool deviceReady();

// Binds `texture`, a WebGL texture, on the device, unless it is bound already.
void deviceBindTexture(GLuint texture);

// Clears the buffers of `mask` as the program has set the device up: its per-fragment state
// (the scissor box, the masks), its clear colour and depth.
void deviceClear(GLbitfield mask);

// The drawable's size in pixels, from the window system (two calls into it).
void drawableSize(int &width, int &height);

// What every primitive of a batch draws with that takes work to find out: worked out when the
// batch first asks, kept until it is drawn. Whatever changes them draws the batch first
// (flush), so that the next batch asks afresh; within one batch they hold.
struct BatchValues {
    const Texture *texture; // activeTexture(): the texture the batch draws with, or null
    int width, height;      // drawableSize(); rows of the driver's layout count from the top
};
const BatchValues &batchValues();

} // namespace gl11

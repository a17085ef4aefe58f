// The BMP reader behind auxDIBImageLoadA: our own decoder of the whole BMP family, because no
// library at hand reads all of it. It reads
//   - headers: OS/2 1.x (12 bytes), OS/2 2.x (16 to 64 bytes), Windows 40, 52, 56, 108 and 124;
//     whatever a header holds beyond what is read here (resolution, colour space, profiles) is
//     skipped, and anything between the headers and the pixels too;
//   - 1, 2, 4 and 8 bits with a palette of any length; 16 and 32 bits with default or given
//     channel masks, each channel scaled to 0..255 with rounding; 24 bits;
//   - no compression, bit fields, alpha bit fields (alpha ignored), RLE8, RLE4, and OS/2's RLE24;
//   - bottom-up and top-down (negative height) pictures, the RLE ones bottom-up only.
// Choices where files go astray, for pictures in the wild load wherever they can:
//   - a palette index beyond the palette gives black;
//   - pixels that RLE data skips (delta, early end of line or of picture) take palette entry 0;
//   - RLE data that ends before its end-of-picture mark ends the decoding: what was decoded
//     stays, the rest takes palette entry 0;
//   - an RLE run that would leave its row, or the picture, loses the pixels beyond the edge
//     and the decoding goes on: encoders pad a row of odd width with a pixel of their own
//     (ImageMagick does), and nothing is ever written outside the picture;
//   - the palette never reaches into the pixels: where the pixel offset comes first, it is
//     shorter than the header says (OS/2 1.x files give its length no other way).
// The sizes in the file header and in biSizeImage are never trusted; the file's real length is.

#include "auxbmp.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::int64_t kMaxSide = 16384;

std::uint32_t le16(const unsigned char *p)
{
    return p[0] | p[1] << 8;
}

std::uint32_t le32(const unsigned char *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

bool readBytes(std::FILE *file, void *into, std::size_t count)
{
    return std::fread(into, 1, count, file) == count;
}

struct Rgb {
    unsigned char r, g, b;
};

// One channel of a 16- or 32-bit pixel: its bits, shifted down, hold 0..max.
struct Channel {
    int shift = 0;
    std::uint32_t max = 0;

    unsigned char operator()(std::uint32_t pixel) const
    {
        if (max == 0) return 0;
        const std::uint64_t value = (pixel >> shift) & max;
        return (unsigned char)((value * 255 + max / 2) / max);
    }
};

// Refuses a mask with a gap: no writer makes one, and no scale fits it.
bool channelOf(std::uint32_t mask, Channel &channel)
{
    channel = Channel{};
    if (mask == 0) return true;
    while (!(mask & 1)) {
        mask >>= 1;
        ++channel.shift;
    }
    channel.max = mask;
    return (std::uint64_t(mask) & (std::uint64_t(mask) + 1)) == 0;
}

enum class Coding { Plain, Rle4, Rle8, Rle24 };

// What the headers say about the pixels.
struct Layout {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int depth = 0;
    Coding coding = Coding::Plain;
    Rgb palette[256] = {}; // entries the file does not give stay black
    Channel red, green, blue;
    std::uint32_t pixelOffset = 0;
};

// ---- Headers ----------------------------------------------------------------------------------

// Which coding a compression field names, for a picture of `depth` bits. OS/2 2.x headers give
// 3 and 4 meanings of their own. Returns the reason for a refusal, or null.
const char *codingOf(std::uint32_t compression, bool os2, int depth, Coding &coding)
{
    coding = Coding::Plain;
    bool fits = false;
    if (os2 && compression == 3) return "Huffman-compressed pictures are not supported";
    if (os2 && compression > 4) return "unknown compression";
    if (os2 && compression == 4) {
        coding = Coding::Rle24;
        fits = depth == 24;
    } else {
        switch (compression) {
        case 0:
            fits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ||
                   depth == 24 || depth == 32;
            break;
        case 1: coding = Coding::Rle8, fits = depth == 8; break;
        case 2: coding = Coding::Rle4, fits = depth == 4; break;
        case 3: // bit fields
        case 6: // alpha bit fields
            fits = depth == 16 || depth == 32;
            break;
        case 4:
        case 5: return "JPEG or PNG inside a BMP is not supported";
        default: return "unknown compression";
        }
    }
    return fits ? nullptr : "a depth that its compression does not allow";
}

const char *readHeaders(std::FILE *file, Layout &out)
{
    unsigned char head[14];
    if (!readBytes(file, head, sizeof head) || head[0] != 'B' || head[1] != 'M')
        return "not a BMP picture";
    out.pixelOffset = le32(head + 10);

    // The info header. Masks that follow a 40-byte header are read to where longer headers
    // keep theirs; fields that a short header leaves out read as 0.
    unsigned char info[124 + 16] = {};
    if (!readBytes(file, info, 4)) return "file cut short in its headers";
    const std::uint32_t size = le32(info);
    const bool windows = size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
    const bool os2 = !windows && size >= 16 && size <= 64;
    if (size != 12 && !windows && !os2) return "unknown header size";
    if (!readBytes(file, info + 4, size - 4)) return "file cut short in its headers";

    std::uint32_t planes, compression = 0, paletteCount = 0;
    if (size == 12) { // OS/2 1.x: 16-bit sides, never compressed or top-down
        out.width = le16(info + 4);
        out.height = le16(info + 6);
        planes = le16(info + 8);
        out.depth = int(le16(info + 10));
    } else {
        out.width = std::int32_t(le32(info + 4));
        out.height = std::int32_t(le32(info + 8));
        planes = le16(info + 12);
        out.depth = int(le16(info + 14));
        compression = le32(info + 16);
        paletteCount = le32(info + 32);
    }
    out.topDown = out.height < 0;
    if (out.topDown) out.height = -out.height;
    if (out.width == 0 || out.height == 0) return "a side of 0 pixels";
    if (out.width < 0) return "a negative width";
    if (out.width > kMaxSide || out.height > kMaxSide) return "a side above 16384 pixels";
    if (planes != 1) return "planes other than 1";
    if (const char *reason = codingOf(compression, os2, out.depth, out.coding)) return reason;
    if (out.topDown && out.coding != Coding::Plain) return "an RLE picture cannot be top-down";

    // Channel masks: given after a 40-byte header or inside a longer one, with bit fields only.
    std::uint32_t masks[3] = {0x7c00, 0x03e0, 0x001f}; // 16 bits: 5-5-5
    if (out.depth == 32) masks[0] = 0xff0000, masks[1] = 0xff00, masks[2] = 0xff;
    std::uint32_t headersEnd = 14 + size;
    if (windows && (compression == 3 || compression == 6)) {
        if (size == 40) {
            const std::uint32_t extra = compression == 3 ? 12 : 16;
            if (!readBytes(file, info + 40, extra)) return "file cut short in its headers";
            headersEnd += extra;
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = le32(info + 40 + 4 * i);
    }
    if (!channelOf(masks[0], out.red) || !channelOf(masks[1], out.green) ||
        !channelOf(masks[2], out.blue))
        return "a bit field mask with a gap";
    if (out.pixelOffset < headersEnd) return "pixel data that starts inside the headers";

    if (out.depth > 8) return nullptr; // a palette here is legal, and of no use
    // The palette: 2^depth entries unless the header gives fewer, and never into the pixels.
    const std::uint32_t entrySize = size == 12 ? 3 : 4;
    std::uint32_t count = 1u << out.depth;
    if (paletteCount != 0 && paletteCount < count) count = paletteCount;
    const std::uint32_t room = (out.pixelOffset - headersEnd) / entrySize;
    if (room < count) count = room;
    unsigned char entries[256 * 4];
    if (!readBytes(file, entries, count * entrySize)) return "file cut short in its palette";
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char *bgr = entries + i * entrySize;
        out.palette[i] = {bgr[2], bgr[1], bgr[0]};
    }
    return nullptr;
}

// ---- Pixels -----------------------------------------------------------------------------------

// One stored row of plain or bit-field pixels into R, G, B bytes.
void convertRow(const Layout &layout, const unsigned char *in, unsigned char *out)
{
    const std::int64_t width = layout.width;
    switch (layout.depth) {
    case 24:
        for (std::int64_t x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        break;
    case 16:
    case 32:
        for (std::int64_t x = 0; x < width; ++x, out += 3) {
            const std::uint32_t pixel = layout.depth == 16 ? le16(in + 2 * x) : le32(in + 4 * x);
            out[0] = layout.red(pixel);
            out[1] = layout.green(pixel);
            out[2] = layout.blue(pixel);
        }
        break;
    default: { // indices of 1, 2, 4 or 8 bits, the leftmost pixel in the highest bits
        const int depth = layout.depth;
        const unsigned mask = (1u << depth) - 1;
        for (std::int64_t x = 0; x < width; ++x, out += 3) {
            const std::int64_t bit = x * depth;
            const unsigned index = in[bit / 8] >> (8 - depth - bit % 8) & mask;
            const Rgb colour = layout.palette[index];
            out[0] = colour.r, out[1] = colour.g, out[2] = colour.b;
        }
    }
    }
}

// Bytes a stored row of plain pixels takes: rows are padded to 4 bytes.
std::int64_t strideOf(const Layout &layout)
{
    return (layout.width * layout.depth + 31) / 32 * 4;
}

// Plain rows, bottom row first unless the picture is top-down.
const char *decodePlain(std::FILE *file, const Layout &layout, unsigned char *pixels)
{
    std::vector<unsigned char> row(strideOf(layout));
    for (std::int64_t y = 0; y < layout.height; ++y) {
        if (!readBytes(file, row.data(), row.size())) return "cannot read the file";
        const std::int64_t line = layout.topDown ? layout.height - 1 - y : y;
        convertRow(layout, row.data(), pixels + line * layout.width * 3);
    }
    return nullptr;
}

// The colour of pixel i of a run whose stored bytes start at `bytes`. In a repeated run the
// same byte (or the same three, in RLE24) stands for every pixel; RLE4 alternates its two
// nibbles, high first.
Rgb runPixel(const Layout &layout, const unsigned char *bytes, int i, bool repeated)
{
    switch (layout.coding) {
    case Coding::Rle4: {
        const unsigned char pair = bytes[repeated ? 0 : i / 2];
        return layout.palette[i % 2 ? pair & 15 : pair >> 4];
    }
    case Coding::Rle8: return layout.palette[bytes[repeated ? 0 : i]];
    default: {
        const unsigned char *bgr = bytes + (repeated ? 0 : 3 * i);
        return {bgr[2], bgr[1], bgr[0]};
    }
    }
}

// RLE data, bottom row first: pairs of (count, value) for a run of one value, or an escape
// (0, code): end of line, end of picture, a delta move, or an absolute run of `code` pixels
// stored one by one and padded to 16 bits. Pixels beyond the picture's edges are dropped;
// data that ends early ends the decoding; the pixels not reached keep palette entry 0.
void decodeRle(std::FILE *file, const Layout &layout, unsigned char *pixels)
{
    // Every pixel starts in palette entry 0: one pixel, then copies of what is filled so far.
    const std::int64_t size = 3 * layout.width * layout.height;
    const Rgb entryZero = layout.palette[0];
    pixels[0] = entryZero.r;
    pixels[1] = entryZero.g;
    pixels[2] = entryZero.b;
    for (std::int64_t filled = 3; filled < size; filled *= 2)
        std::memcpy(pixels + filled, pixels, std::min(filled, size - filled));
    const bool rle24 = layout.coding == Coding::Rle24;
    std::int64_t x = 0, y = 0;
    // Writes a run of `count` pixels at the current place, as far as the row reaches.
    auto put = [&](const unsigned char *bytes, int count, bool repeated) {
        const std::int64_t room = y < layout.height ? layout.width - x : 0;
        for (int i = 0; i < count && i < room; ++i) {
            const Rgb colour = runPixel(layout, bytes, i, repeated);
            unsigned char *out = pixels + 3 * (y * layout.width + x + i);
            out[0] = colour.r, out[1] = colour.g, out[2] = colour.b;
        }
        x += count;
    };
    unsigned char pair[2], bytes[255 * 3 + 1];
    while (readBytes(file, pair, 2)) {
        const int count = pair[0], code = pair[1];
        if (count > 0) {
            bytes[0] = pair[1];
            if (rle24 && !readBytes(file, bytes + 1, 2)) return; // blue, then green and red
            put(bytes, count, true);
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of picture
            return;
        } else if (code == 2) { // move right and up
            unsigned char delta[2];
            if (!readBytes(file, delta, 2)) return;
            x += delta[0];
            y += delta[1];
        } else {
            const int stored = layout.coding == Coding::Rle4 ? (code + 1) / 2
                               : rle24                       ? 3 * code
                                                             : code;
            if (!readBytes(file, bytes, stored + stored % 2)) return;
            put(bytes, code, false);
        }
    }
}

const char *load(std::FILE *file, AUX_RGBImageRec *&image)
{
    Layout layout;
    if (const char *reason = readHeaders(file, layout)) return reason;
    if (std::fseek(file, 0, SEEK_END) != 0) return "cannot read the file";
    const std::int64_t fileLength = std::ftell(file);
    if (fileLength < 0 || std::fseek(file, layout.pixelOffset, SEEK_SET) != 0)
        return "cannot read the file";
    // Plain rows have a fixed size: the file must hold them all before a byte is allocated.
    if (layout.coding == Coding::Plain &&
        fileLength - layout.pixelOffset < strideOf(layout) * layout.height)
        return "pixel data shorter than the header promises";

    image = static_cast<AUX_RGBImageRec *>(std::malloc(sizeof(AUX_RGBImageRec)));
    if (!image) return "out of memory";
    image->sizeX = GLint(layout.width);
    image->sizeY = GLint(layout.height);
    image->data = static_cast<unsigned char *>(std::malloc(layout.width * layout.height * 3));
    const char *reason = "out of memory";
    if (image->data) {
        reason = nullptr;
        if (layout.coding == Coding::Plain)
            reason = decodePlain(file, layout, image->data);
        else
            decodeRle(file, layout, image->data);
    }
    if (reason) {
        std::free(image->data);
        std::free(image);
        image = nullptr;
    }
    return reason;
}

} // namespace

AUX_RGBImageRec *auxDIBImageLoadA(const char *filename)
{
    std::FILE *file = std::fopen(filename, "rb");
    const char *reason = "cannot open the file";
    AUX_RGBImageRec *image = nullptr;
    if (file) {
        reason = load(file, image);
        std::fclose(file);
    }
    if (reason) std::fprintf(stderr, "auxDIBImageLoadA: %s: %s\n", filename, reason);
    return image;
}

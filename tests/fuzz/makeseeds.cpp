// makeseeds: writes the starting corpus of the picture-loader fuzzers.
//
//   makeseeds FOLDER   ->   FOLDER/tga/*.tga and FOLDER/bmp/*.bmp
//
// Small pictures, valid and broken, that reach each branch of the loaders early: the fuzzer
// then mutates from there instead of guessing headers byte by byte. Valid 24-bit BMPs come
// from stb_image_write; every other variant is laid out by hand, byte by byte, because a
// broken file is exactly what no writer library makes.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

using Bytes = std::vector<std::uint8_t>;

// Both put helpers store the low byte first, the order TGA and BMP use, whatever the byte order of
// the machine. Bits above the sixteenth are dropped: 0x1234 becomes 34 12.
static void put16(Bytes &out, unsigned value)
{
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

// Palette entries go through here too, so 0x102030 is stored as 30 20 10 00: blue 0x30, green
// 0x20, red 0x10 and a zero.
static void put32(Bytes &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back((value >> shift) & 0xff);
}

static bool save(const std::string &path, const Bytes &bytes)
{
    // An existing file of that name is overwritten.
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts because buffered bytes may reach the disk only here, and a full disk shows up
    // then.
    return std::fclose(file) == 0 && ok;
}

// ---- TGA ------------------------------------------------------------------------------------

struct TgaHeader {
    // The defaults describe an uncompressed 2 x 2 picture of 24 bits, so a seed sets only the
    // fields in which it differs.
    std::uint8_t idLength = 0, colourMapType = 0, imageType = 2;
    unsigned mapFirst = 0, mapLength = 0;
    std::uint8_t mapEntrySize = 0;
    unsigned xOrigin = 0, yOrigin = 0, width = 2, height = 2;
    std::uint8_t depth = 24, descriptor = 0;
};

// Lays out the 18 header bytes in file order and then exactly pixelBytes bytes of pattern. The
// count is not checked against the header, which is what lets a seed promise more or less than it
// holds. An image id or colour map has no bytes of its own here: the caller counts them into
// pixelBytes.
static Bytes tga(const TgaHeader &h, std::size_t pixelBytes)
{
    Bytes out{h.idLength, h.colourMapType, h.imageType};
    put16(out, h.mapFirst);
    put16(out, h.mapLength);
    out.push_back(h.mapEntrySize);
    put16(out, h.xOrigin);
    put16(out, h.yOrigin);
    put16(out, h.width);
    put16(out, h.height);
    out.push_back(h.depth);
    out.push_back(h.descriptor);
    // Neighbouring bytes differ, and the pattern repeats only after 256 bytes: 11, 48, 85 and so
    // on, wrapping at 256, so byte 7 is 270 - 256 = 14.
    for (std::size_t i = 0; i < pixelBytes; ++i)
        out.push_back(std::uint8_t(i * 37 + 11));
    return out;
}

// Pixel data only, without image id or colour map: 2 x 2 at 24 bits gives 12. The cast keeps the
// product out of 32-bit arithmetic where size_t is wider.
static std::size_t fullSize(const TgaHeader &h)
{
    return std::size_t(h.width) * h.height * (h.depth / 8);
}

static bool writeTgaSeeds(const std::string &dir)
{
    struct Seed {
        const char *name;
        TgaHeader header;
        // An explicit count is needed where the header's own promise is no use: the image id seed
        // has 4 + 12 = 16 bytes, the colour map seed 2 x 3 + 12 = 18, and the huge header would
        // ask for over 12 GB.
        long pixelBytes; // -1: as many as the header promises
        const char *tail;
    };
    TgaHeader rgb24, rgb32, oddRows, topLeft, rle, mapped, withId, origin, depth16, noWidth, huge;
    rgb32.depth = 32;
    rgb32.descriptor = 8;
    oddRows.width = 3;
    oddRows.height = 5;
    topLeft.descriptor = 0x20;
    rle.imageType = 10;
    mapped.colourMapType = 1;
    mapped.mapLength = 2;
    mapped.mapEntrySize = 24;
    withId.idLength = 4;
    origin.xOrigin = 1;
    depth16.depth = 16;
    noWidth.width = 0;
    huge.width = huge.height = 65535;
    const Seed seeds[] = {
        {"valid24", rgb24, -1, ""},
        {"valid32", rgb32, -1, ""},
        {"odd-rows", oddRows, -1, ""},
        {"top-left", topLeft, -1, ""},
        {"with-footer", rgb24, -1, "TRUEVISION-XFILE.\0"},
        {"one-byte-short", rgb32, 15, ""},
        {"header-only", rgb24, 0, ""},
        {"rle", rle, 12, ""},
        {"colour-map", mapped, 18, ""},
        {"image-id", withId, 16, ""},
        {"origin", origin, -1, ""},
        {"depth16", depth16, -1, ""},
        {"zero-width", noWidth, 12, ""},
        {"huge-header", huge, 64, ""},
    };
    for (const Seed &seed : seeds) {
        // The sign is tested before the conversion to an unsigned count, where -1 would become an
        // enormous size.
        std::size_t count = seed.pixelBytes < 0 ? fullSize(seed.header) : seed.pixelBytes;
        Bytes bytes = tga(seed.header, count);
        for (const char *c = seed.tail; *c; ++c)
            bytes.push_back(std::uint8_t(*c));
        if (!save(dir + "/" + seed.name + ".tga", bytes)) return false;
    }
    // Shorter than the two headers together.
    Bytes stub = tga(rgb24, 0);
    // Fifteen of the 18 header bytes: the cut falls inside the height, after its low byte.
    stub.resize(15);
    return save(dir + "/cut-in-header.tga", stub);
}

// ---- BMP ------------------------------------------------------------------------------------

struct Bmp {
    // Written as the header's first field, and also decides in bmp() how the header is laid out
    // and where the masks go.
    std::uint32_t headerSize = 40;      // 12: OS/2 1.x; 16 to 64: OS/2 2.x; 40 to 124: Windows
    std::int32_t width = 2, height = 2; // negative height: top-down
    unsigned bitsPerPixel = 24;
    // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields (Huffman in OS/2 2.x), 4 RLE24 in OS/2 2.x,
    // 6 alpha bit fields
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette; // B, G, R, 0 packed little-endian (OS/2 1.x: 3 bytes)
    std::vector<std::uint32_t> masks;   // inside a header of 52 bytes or more, else after it
    Bytes gap;                          // between the palette and the pixels
    Bytes pixels;                       // rows as stored, padding included
};

// Builds the header apart from what follows it, because the pixel offset in the file header can be
// computed only once both sizes are known. Nothing checks that the pixels suit the width, height
// or depth.
static Bytes bmp(const Bmp &b)
{
    Bytes info;
    put32(info, b.headerSize);
    // This header has 16-bit sizes and ends after the bit depth: 4 + 2 + 2 + 2 + 2 = 12 bytes,
    // with no room for a compression or a palette count.
    if (b.headerSize == 12) {
        put16(info, unsigned(b.width));
        put16(info, unsigned(b.height));
        put16(info, 1);
        put16(info, b.bitsPerPixel);
    } else {
        put32(info, std::uint32_t(b.width));
        put32(info, std::uint32_t(b.height));
        put16(info, 1);
        put16(info, b.bitsPerPixel);
        put32(info, b.compression);
        put32(info, std::uint32_t(b.pixels.size()));
        put32(info, 2835);
        put32(info, 2835);
        put32(info, std::uint32_t(b.palette.size()));
        put32(info, 0);
    }
    Bytes afterHeader;
    // The 40 bytes written so far are followed directly by the masks in a longer header, so three
    // masks fill one of 52 bytes and four fill one of 56. With a 40-byte header the masks stand
    // between header and palette.
    for (std::size_t i = 0; i < b.masks.size(); ++i)
        put32(b.headerSize >= 52 ? info : afterHeader, b.masks[i]);
    // Fits the header to its declared size in both directions: a 16-byte one is cut right after
    // the bit depth, losing its compression field, and one of 64, 108 or 124 bytes is filled up
    // with zeros. It must come after the masks, or they would land behind the filling.
    info.resize(b.headerSize, 0);
    for (std::uint32_t entry : b.palette) {
        put32(afterHeader, entry);
        // Drops the zero fourth byte, which leaves blue, green and red: 0xff0000 is stored as 00
        // 00 ff.
        if (b.headerSize == 12) afterHeader.pop_back();
    }
    afterHeader.insert(afterHeader.end(), b.gap.begin(), b.gap.end());

    // The 14 is the file header written below: 2 + 4 + 4 + 4. The gap is counted in, so two
    // palette entries and a gap of five give 14 + 40 + 8 + 5 = 67.
    const std::uint32_t offset = 14 + std::uint32_t(info.size() + afterHeader.size());
    Bytes out{'B', 'M'};
    // Counts the bytes really present, so in a truncated seed only the width and height contradict
    // the data.
    put32(out, offset + std::uint32_t(b.pixels.size()));
    put32(out, 0);
    put32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), afterHeader.begin(), afterHeader.end());
    out.insert(out.end(), b.pixels.begin(), b.pixels.end());
    return out;
}

// Rows of `rowBytes` pixel bytes padded to four, filled with a pattern.
static Bytes rows(int rowBytes, int count)
{
    // Rounds up to a multiple of four: 6 bytes give 8, 3 give 4, and 8 stay 8. The padding bytes
    // stay zero.
    int stride = (rowBytes + 3) / 4 * 4;
    Bytes out(std::size_t(stride) * count, 0);
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < rowBytes; ++x)
            out[std::size_t(y) * stride + x] = std::uint8_t(x * 29 + y * 53);
    return out;
}

// stb_image_write hands the file over in pieces, so each call must append to the Bytes behind
// context, not replace them.
static void appendBytes(void *context, void *data, int size)
{
    auto *out = static_cast<Bytes *>(context);
    auto *bytes = static_cast<std::uint8_t *>(data);
    out->insert(out->end(), bytes, bytes + size);
}

static bool writeBmpSeeds(const std::string &dir)
{
    // Valid 24-bit pictures as a writer library makes them, one with padded rows.
    for (int width : {2, 3}) {
        std::vector<std::uint8_t> rgb(std::size_t(width) * 3 * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = std::uint8_t(i * 41);
        Bytes out;
        if (!stbi_write_bmp_to_func(appendBytes, &out, width, 3, 3, rgb.data())) return false;
        if (!save(dir + "/stb-" + std::to_string(width) + "x3.bmp", out)) return false;
    }

    const std::vector<std::uint32_t> grey2 = {0x000000, 0xffffff};
    std::vector<std::uint32_t> grey16, grey256;
    // Repeats the index in each colour: 7 gives 0x777777 and 15 gives 0xffffff.
    for (std::uint32_t i = 0; i < 16; ++i)
        grey16.push_back(i * 0x111111);
    for (std::uint32_t i = 0; i < 256; ++i)
        grey256.push_back(i * 0x010101);

    struct Seed {
        const char *name;
        Bmp picture;
    };
    // Each push_back copies b, so b can be changed for the next seed. Where b is not reset with
    // Bmp{}, the next seed inherits the fields it does not set, and the order of these blocks
    // matters.
    std::vector<Seed> seeds;
    Bmp b;
    b.pixels = rows(6, 2);
    seeds.push_back({"plain24", b});
    b.height = -2;
    seeds.push_back({"top-down24", b});

    b = Bmp{};
    // Nine pixels of one bit need a second byte, of which only the top bit is used.
    b.width = 9;
    b.height = 2;
    b.bitsPerPixel = 1;
    b.palette = grey2;
    b.pixels = rows(2, 2);
    seeds.push_back({"palette1", b});

    b = Bmp{};
    b.width = 3;
    b.bitsPerPixel = 4;
    b.palette = grey16;
    b.pixels = rows(2, 2);
    seeds.push_back({"palette4", b});

    b = Bmp{};
    b.width = 3;
    b.bitsPerPixel = 8;
    b.palette = grey256;
    b.pixels = rows(3, 2);
    seeds.push_back({"palette8", b});

    b.compression = 1; // RLE8: two runs and an end of picture
    b.pixels = {3, 7, 0, 0, 3, 9, 0, 1};
    seeds.push_back({"rle8", b});

    b = Bmp{};
    b.bitsPerPixel = 16;
    // Three masks after a 40-byte header move the pixels to offset 14 + 40 + 12 = 66.
    b.compression = 3;
    b.masks = {0xf800, 0x07e0, 0x001f};
    b.pixels = rows(4, 2);
    seeds.push_back({"bitfields565", b});

    b = Bmp{};
    b.bitsPerPixel = 32;
    b.compression = 3;
    b.masks = {0x00ff0000, 0x0000ff00, 0x000000ff};
    b.pixels = rows(8, 2);
    seeds.push_back({"bitfields32", b});

    b = Bmp{};
    b.pixels = rows(6, 2);
    // Of the 16 bytes, the last row loses its two padding bytes and one byte of its last pixel.
    b.pixels.resize(b.pixels.size() - 3);
    seeds.push_back({"truncated24", b});

    b = Bmp{};
    // Promises 60000 x 60000 x 3 = 10.8 billion bytes, more than 32 bits can count, with 16
    // present.
    b.width = b.height = 60000;
    b.pixels = rows(6, 2);
    seeds.push_back({"huge-header", b});

    b = Bmp{};
    b.height = 3000;
    b.compression = 0xfefffefb; // unknown, and negative as a signed int
    b.pixels = rows(6, 2);
    seeds.push_back({"unknown-compression", b});

    b = Bmp{};
    b.width = 0;
    b.pixels = {};
    seeds.push_back({"zero-width", b});

    b = Bmp{};
    b.bitsPerPixel = 8;
    b.palette = {0x102030};
    // The stored indices are 0 and 29, then 53 and 82; only the 0 has an entry.
    b.pixels = rows(2, 2); // indices past the one-entry palette
    seeds.push_back({"short-palette", b});

    b = Bmp{};
    b.width = 5;
    b.bitsPerPixel = 2;
    b.palette = {0x0000ff, 0x00ff00, 0xff0000, 0xffffff};
    b.pixels = rows(2, 2);
    seeds.push_back({"palette2", b});

    b = Bmp{};
    b.palette = {0x010203, 0x040506};
    b.gap = {9, 9, 9, 9, 9};
    b.pixels = rows(6, 2);
    seeds.push_back({"plain24-palette-and-gap", b});

    // RLE with every escape: a run, an absolute run of odd length (padded), end of line, a
    // delta, and end of picture; then a run that leaves its row, and data cut short.
    b = Bmp{};
    b.width = 5;
    b.height = 3;
    b.bitsPerPixel = 8;
    b.compression = 1;
    b.palette = {0x000000, 0xff0000, 0x00ff00, 0x0000ff};
    // Two pixels of index 1, then 2, 3, 1 and a padding byte, fill the row of five. After the end
    // of line the delta moves one right and one up, and two pixels of index 3 land in columns 1
    // and 2 of the last row.
    b.pixels = {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 2, 3, 0, 0, 0, 1};
    seeds.push_back({"rle8-escapes", b});
    // Seven pixels in a row of five.
    b.pixels = {7, 1, 0, 0, 3, 2, 0, 1};
    seeds.push_back({"rle8-overrun", b});
    // The absolute run announces five indices and the data ends after one.
    b.pixels = {2, 1, 0, 5, 1};
    seeds.push_back({"rle8-cut", b});
    b.bitsPerPixel = 4;
    b.compression = 2;
    // Runs count pixels, not bytes: 3 with 0x12 alternates the two halves as 1, 2, 1, and the five
    // absolute pixels take three bytes, plus one of padding.
    b.pixels = {3, 0x12, 0, 5, 0x31, 0x20, 0x10, 0, 0, 0, 0, 2, 1, 1, 2, 0x33, 0, 0, 0, 1};
    seeds.push_back({"rle4-escapes", b});

    b = Bmp{};
    b.bitsPerPixel = 16;
    b.compression = 6; // alpha bit fields: four masks
    b.masks = {0x0f00, 0x00f0, 0x000f, 0xf000};
    b.pixels = rows(4, 2);
    seeds.push_back({"alpha-bitfields4444", b});

    b = Bmp{};
    b.height = -2;
    b.bitsPerPixel = 32;
    b.compression = 3;
    b.masks = {0x3ff00000, 0x000ffc00, 0x000003ff};
    b.pixels = rows(8, 2);
    seeds.push_back({"bitfields101010-top-down", b});

    // Each header size, with what it carries.
    b = Bmp{};
    b.headerSize = 12;
    b.pixels = rows(6, 2);
    seeds.push_back({"os2v1-24", b});
    b.bitsPerPixel = 8;
    b.width = 3;
    b.palette = {0xff0000, 0x00ff00, 0x0000ff};
    // Two rows of three indices, each with a zero of padding.
    b.pixels = {0, 1, 2, 0, 2, 1, 0, 0};
    seeds.push_back({"os2v1-palette8", b});

    b = Bmp{};
    b.headerSize = 64;
    b.width = 3;
    b.bitsPerPixel = 4;
    b.palette = grey16;
    b.pixels = rows(2, 2);
    seeds.push_back({"os2v2-palette4", b});
    b = Bmp{};
    b.headerSize = 16;
    b.pixels = rows(6, 2);
    seeds.push_back({"os2v2-short-header24", b});
    b = Bmp{};
    b.headerSize = 64;
    b.width = 4;
    b.compression = 4; // RLE24
    // A run is a count and one pixel of three bytes. The absolute run of three pixels has nine
    // bytes, so one of padding follows.
    b.pixels = {2, 1, 2, 3, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 4, 9, 9, 9, 0, 1};
    seeds.push_back({"os2v2-rle24", b});
    b.bitsPerPixel = 1;
    // The same number means bit fields under a Windows header; the 64-byte header, kept from the
    // seed before, makes the difference.
    b.compression = 3; // Huffman 1D
    b.palette = grey2;
    b.pixels = {0x55, 0xaa, 0x55, 0xaa};
    seeds.push_back({"os2v2-huffman", b});

    b = Bmp{};
    // The masks now lie inside the header at the same file position as in bitfields565, so the two
    // files differ only in the header size field.
    b.headerSize = 52;
    b.bitsPerPixel = 16;
    b.compression = 3;
    b.masks = {0xf800, 0x07e0, 0x001f};
    b.pixels = rows(4, 2);
    seeds.push_back({"v2-bitfields565", b});
    b.headerSize = 56;
    b.bitsPerPixel = 32;
    b.compression = 6;
    b.masks = {0xff, 0xff00, 0xff0000, 0xff000000};
    b.pixels = rows(8, 2);
    seeds.push_back({"v3-alpha-bitfields32", b});
    // Keeps the four masks, depth and pixels of the seed before; the rest of the header is zeros.
    b.headerSize = 108;
    b.compression = 3;
    seeds.push_back({"v4-bitfields32", b});
    b = Bmp{};
    b.headerSize = 124;
    b.gap = Bytes(16, 0xee); // where a profile would sit
    b.pixels = rows(6, 2);
    seeds.push_back({"v5-24", b});

    for (const Seed &seed : seeds)
        if (!save(dir + "/" + seed.name + ".bmp", bmp(seed.picture))) return false;

    Bytes cut = bmp(seeds.front().picture);
    // Leaves the 14-byte file header and six bytes of the next: its size and the low half of the
    // width.
    cut.resize(20);
    return save(dir + "/cut-in-header.bmp", cut);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeseeds FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    // The root comes first because mkdir makes no parent folders. Its result is not looked at: a
    // folder that already exists is fine, and one that could not be made shows when the first save
    // into it fails.
    for (const std::string &dir : {root, root + "/tga", root + "/bmp"})
        mkdir(dir.c_str(), 0755);
    if (!writeTgaSeeds(root + "/tga") || !writeBmpSeeds(root + "/bmp")) {
        std::fprintf(stderr, "makeseeds: cannot write into %s\n", root.c_str());
        return 1;
    }
    return 0;
}

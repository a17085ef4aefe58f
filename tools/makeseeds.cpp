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

// Appends the low byte first, the order both TGA and BMP use: 2835 (0x0b13) becomes 13 0b. Bits
// above the sixteenth are dropped silently, so 65535 is the largest value that survives.
static void put16(Bytes &out, unsigned value)
{
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

// Low byte first as well: 54 becomes 36 00 00 00. A signed field arrives cast to unsigned and
// keeps its two's complement bits.
static void put32(Bytes &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back((value >> shift) & 0xff);
}

// Replaces an existing file of that name. False when the file cannot be opened, is written short
// or fails to close.
static bool save(const std::string &path, const Bytes &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, since buffered bytes may only reach the disk here.
    return std::fclose(file) == 0 && ok;
}

// ---- TGA ------------------------------------------------------------------------------------

struct TgaHeader {
    // The defaults describe a valid picture: uncompressed true colour, 2 x 2 pixels of 24 bits. A
    // seed therefore sets only the fields in which it differs.
    std::uint8_t idLength = 0, colourMapType = 0, imageType = 2;
    unsigned mapFirst = 0, mapLength = 0;
    std::uint8_t mapEntrySize = 0;
    unsigned xOrigin = 0, yOrigin = 0, width = 2, height = 2;
    std::uint8_t depth = 24, descriptor = 0;
};

// Lays out the 18-byte header field by field, since writing the struct itself would include its
// padding and wider integers. pixelBytes counts everything after the header, so an image id or
// colour map must be included in it; nothing compares it with the header.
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
    // The pattern wraps at 256: 11, 48, 85 and so on. As 37 is odd, it repeats only after 256
    // bytes, so misplaced pixels show.
    for (std::size_t i = 0; i < pixelBytes; ++i) out.push_back(std::uint8_t(i * 37 + 11));
    return out;
}

// Pixel bytes the header promises, without image id or colour map: 2 x 2 at 24 bits gives 12, 3 x
// 5 gives 45. The cast comes first so that the product is computed in size_t.
static std::size_t fullSize(const TgaHeader &h)
{
    return std::size_t(h.width) * h.height * (h.depth / 8);
}

static bool writeTgaSeeds(const std::string &dir)
{
    struct Seed {
        const char *name;
        TgaHeader header;
        long pixelBytes; // -1: as many as the header promises
        const char *tail;
    };
    TgaHeader rgb24, rgb32, oddRows, topLeft, rle, mapped, withId, origin, depth16, noWidth,
        huge;
    rgb32.depth = 32;
    // The low four bits of the descriptor give the alpha bits per pixel: eight in a 32-bit
    // picture.
    rgb32.descriptor = 8;
    oddRows.width = 3;
    oddRows.height = 5;
    // Bit 5 says that the first row stored is the top one.
    topLeft.descriptor = 0x20;
    // Run-length encoded true colour. The pattern's first byte, 11, reads as a raw packet of 12
    // pixels, more than the picture's four and more than the file holds.
    rle.imageType = 10;
    mapped.colourMapType = 1;
    mapped.mapLength = 2;
    // Two entries of 24 bits take 6 bytes; with 12 of pixels that makes the 18 given in the table
    // below.
    mapped.mapEntrySize = 24;
    withId.idLength = 4;
    origin.xOrigin = 1;
    depth16.depth = 16;
    noWidth.width = 0;
    // The largest size the fields can hold promises almost 13 GB, so this seed needs an explicit
    // byte count: with -1, tga() would try to build it all.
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
        std::size_t count = seed.pixelBytes < 0 ? fullSize(seed.header) : seed.pixelBytes;
        Bytes bytes = tga(seed.header, count);
        for (const char *c = seed.tail; *c; ++c) bytes.push_back(std::uint8_t(*c));
        if (!save(dir + "/" + seed.name + ".tga", bytes)) return false;
    }
    // Shorter than the two headers together.
    Bytes stub = tga(rgb24, 0);
    // Of the header's 18 bytes 15 remain, so the file ends between the two bytes of the height.
    stub.resize(15);
    return save(dir + "/cut-in-header.tga", stub);
}

// ---- BMP ------------------------------------------------------------------------------------

struct Bmp {
    // The defaults describe a plain 2 x 2 picture of 24 bits, but pixels starts empty and must be
    // set by each seed. bmp() never checks it against width, height or depth, which lets a seed
    // contradict its own header.
    std::int32_t width = 2, height = 2; // negative height: top-down
    unsigned bitsPerPixel = 24;
    std::uint32_t compression = 0; // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    std::vector<std::uint32_t> palette;   // B, G, R, 0 packed little-endian
    std::vector<std::uint32_t> masks;     // red, green, blue (after the 40-byte header)
    Bytes pixels;                         // rows as stored, padding included
};

static Bytes bmp(const Bmp &b)
{
    // Where the pixels start: 54 without masks or palette, 66 with three masks, 1078 with 256
    // palette entries. It must agree with what is written before the pixels below.
    std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(b.masks.size() + b.palette.size());
    Bytes out{'B', 'M'};
    // The size fields follow the bytes really present, so a truncated seed is consistent about its
    // length and wrong only about its picture.
    put32(out, offset + std::uint32_t(b.pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(b.width));
    put32(out, std::uint32_t(b.height));
    put16(out, 1);
    put16(out, b.bitsPerPixel);
    put32(out, b.compression);
    put32(out, std::uint32_t(b.pixels.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, std::uint32_t(b.palette.size()));
    put32(out, 0);
    for (std::uint32_t mask : b.masks) put32(out, mask);
    for (std::uint32_t entry : b.palette) put32(out, entry);
    out.insert(out.end(), b.pixels.begin(), b.pixels.end());
    return out;
}

// Rows of `rowBytes` pixel bytes padded to four, filled with a pattern.
static Bytes rows(int rowBytes, int count)
{
    // Rounds up to a multiple of four: 6 becomes 8, 3 becomes 4, and 8 stays 8. The padding keeps
    // the zeros it is created with.
    int stride = (rowBytes + 3) / 4 * 4;
    Bytes out(std::size_t(stride) * count, 0);
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < rowBytes; ++x) out[std::size_t(y) * stride + x] = std::uint8_t(x * 29 + y * 53);
    return out;
}

// Callback for stb_image_write, which may deliver a file in several pieces; each is added to the
// Bytes that context points to.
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
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 41);
        Bytes out;
        if (!stbi_write_bmp_to_func(appendBytes, &out, width, 3, 3, rgb.data())) return false;
        if (!save(dir + "/stb-" + std::to_string(width) + "x3.bmp", out)) return false;
    }

    const std::vector<std::uint32_t> grey2 = {0x000000, 0xffffff};
    std::vector<std::uint32_t> grey16, grey256;
    // Equal digits give equal blue, green and red: entry 5 is 0x555555, entry 15 white.
    for (std::uint32_t i = 0; i < 16; ++i) grey16.push_back(i * 0x111111);
    for (std::uint32_t i = 0; i < 256; ++i) grey256.push_back(i * 0x010101);

    struct Seed {
        const char *name;
        Bmp picture;
    };
    std::vector<Seed> seeds;
    Bmp b;
    b.pixels = rows(6, 2);
    seeds.push_back({"plain24", b});
    // Same bytes as plain24, but now the first stored row is the top one.
    b.height = -2;
    seeds.push_back({"top-down24", b});

    b = Bmp{};
    // Nine pixels of one bit need two bytes a row, the second used for a single bit.
    b.width = 9;
    b.height = 2;
    b.bitsPerPixel = 1;
    b.palette = grey2;
    b.pixels = rows(2, 2);
    seeds.push_back({"palette1", b});

    // Starting again from the defaults keeps the palette, depth and compression of the previous
    // seed out of this one.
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

    // Builds on palette8, keeping its 3 x 2 size and its palette. The bytes mean three pixels of
    // index 7, end of row, three of index 9, end of picture.
    b.compression = 1; // RLE8: two runs and an end of picture
    b.pixels = {3, 7, 0, 0, 3, 9, 0, 1};
    seeds.push_back({"rle8", b});

    b = Bmp{};
    b.bitsPerPixel = 16;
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
    // The last two of the 16 bytes are only padding; cutting three also takes a byte of the last
    // pixel.
    b.pixels.resize(b.pixels.size() - 3);
    seeds.push_back({"truncated24", b});

    b = Bmp{};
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
    // rows(2, 2) gives the indices 0, 29, 53 and 82, of which only 0 has an entry.
    b.palette = {0x102030};
    b.pixels = rows(2, 2); // indices past the one-entry palette
    seeds.push_back({"short-palette", b});

    for (const Seed &seed : seeds)
        if (!save(dir + "/" + seed.name + ".bmp", bmp(seed.picture))) return false;

    Bytes cut = bmp(seeds.front().picture);
    // Leaves the 14-byte file header and six bytes of the next one, ending halfway through the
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
    // The root must come first, as mkdir makes one level at a time. Results are ignored because a
    // folder left from an earlier run also makes mkdir fail; a folder that is really missing shows
    // up when the first file is saved.
    for (const std::string &dir : {root, root + "/tga", root + "/bmp"}) mkdir(dir.c_str(), 0755);
    if (!writeTgaSeeds(root + "/tga") || !writeBmpSeeds(root + "/bmp")) {
        std::fprintf(stderr, "makeseeds: cannot write into %s\n", root.c_str());
        return 1;
    }
    return 0;
}

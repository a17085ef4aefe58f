// The scene's BMP reader (scene/auxbmp.cpp), in-process: tiny files laid out here byte by
// byte, one per kind of BMP and per documented choice, compared pixel for pixel; every
// refusal with its reason on stderr; and pictures that a real encoder, ImageMagick's convert,
// writes from a source picture made here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "auxbmp.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream &operator<<(std::ostream &out, const Rgb &c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Rgb K{0, 0, 0}, W{255, 255, 255}, R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, Y{255, 255, 0},
    C{0, 255, 255}, M{255, 0, 255};

void put16(Bytes &out, unsigned value)
{
    out.push_back(value & 255);
    out.push_back(value >> 8 & 255);
}

void put32(Bytes &out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void writeFile(const std::string &path, const Bytes &bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Palette entries as a file stores them: B, G, R and a zero byte (OS/2 1.x: no zero byte).
Bytes entries(const std::vector<Rgb> &colours, int entrySize = 4)
{
    Bytes out;
    for (const Rgb &c : colours) {
        out.insert(out.end(), {(unsigned char)c.b, (unsigned char)c.g, (unsigned char)c.r});
        if (entrySize == 4) out.push_back(0);
    }
    return out;
}

// A BMP file, field by field. Left alone, the fields make a valid 2 x 2 24-bit picture with
// a 40-byte header; each case changes what it is about.
struct BmpFile {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2, height = 2; // a negative height: top-down
    unsigned planes = 1, depth = 24;
    std::uint32_t compression = 0, coloursUsed = 0;
    std::vector<std::uint32_t> masks; // in a header of 52 bytes or more, else after it
    Bytes palette;                    // entries as stored
    Bytes gap;                        // anything between the palette and the pixels
    Bytes pixels;                     // rows as stored, padding included
    std::int64_t offset = -1;         // the pixel offset field; -1: where the pixels are
    std::int64_t fileSize = -1;       // the file size field; -1: the real size
    std::int64_t imageSize = -1;      // biSizeImage; -1: the pixels' size

    Bytes bytes() const
    {
        Bytes info;
        put32(info, headerSize);
        if (headerSize == 12) {
            put16(info, std::uint32_t(width));
            put16(info, std::uint32_t(height));
            put16(info, planes);
            put16(info, depth);
        } else {
            put32(info, std::uint32_t(width));
            put32(info, std::uint32_t(height));
            put16(info, planes);
            put16(info, depth);
            put32(info, compression);
            put32(info, imageSize < 0 ? std::uint32_t(pixels.size()) : std::uint32_t(imageSize));
            put32(info, 2835); // resolution, never read
            put32(info, 2835);
            put32(info, coloursUsed);
            put32(info, 0);
        }
        Bytes afterHeader;
        if (headerSize >= 52) {
            for (int i = 0; i < 4; ++i)
                put32(info, i < int(masks.size()) ? masks[i] : 0);
            // The rest of a V4 or V5 header: colour space, end points, gamma, intent and a
            // profile's place, none of which the reader uses.
            while (info.size() < 124)
                info.push_back((unsigned char)(info.size() * 7 + 1));
        } else {
            for (std::uint32_t mask : masks)
                put32(afterHeader, mask);
        }
        info.resize(headerSize < 12 ? 12 : headerSize, 0);

        const std::size_t start =
            14 + info.size() + afterHeader.size() + palette.size() + gap.size();
        Bytes out{'B', 'M'};
        put32(out, fileSize < 0 ? std::uint32_t(start + pixels.size()) : std::uint32_t(fileSize));
        put32(out, 0);
        put32(out, offset < 0 ? std::uint32_t(start) : std::uint32_t(offset));
        for (const Bytes *part :
             std::initializer_list<const Bytes *>{&info, &afterHeader, &palette, &gap, &pixels})
            out.insert(out.end(), part->begin(), part->end());
        return out;
    }
};

// Every test runs in a fresh empty folder of its own.
class InFolder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        char pattern[] = "/tmp/bmp-reader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // Loads the file and hands back its pixels, bottom row first; what the reader printed
    // goes to `printed`.
    static bool load(const std::string &name, int &width, int &height, std::vector<Rgb> &pixels,
                     std::string &printed)
    {
        ::testing::internal::CaptureStderr();
        AUX_RGBImageRec *image = auxDIBImageLoadA(name.c_str());
        printed = ::testing::internal::GetCapturedStderr();
        if (!image) return false;
        width = image->sizeX;
        height = image->sizeY;
        pixels.clear();
        for (int i = 0; i < width * height; ++i) {
            const unsigned char *p = image->data + 3 * i;
            pixels.push_back({p[0], p[1], p[2]});
        }
        std::free(image->data);
        std::free(image);
        return true;
    }

  private:
    fs::path folder_, previous_;
};

// ---- Files laid out byte by byte ----------------------------------------------------------------

struct Accepted {
    const char *name;
    BmpFile file;
    int width, height;
    std::vector<Rgb> pixels; // bottom row first
};

void PrintTo(const Accepted &c, std::ostream *out)
{
    *out << c.name;
}

class BmpReads : public InFolder, public ::testing::WithParamInterface<Accepted> {};

TEST_P(BmpReads, EveryPixelAsTheFileDescribesIt)
{
    const Accepted &c = GetParam();
    writeFile("picture.bmp", c.file.bytes());
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::string printed;
    ASSERT_TRUE(load("picture.bmp", width, height, pixels, printed)) << printed;
    EXPECT_EQ(printed, "");
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    for (int i = 0; i < width * height; ++i)
        EXPECT_EQ(pixels[i], c.pixels[i])
            << "pixel " << i % width << " of row " << i / width << " from the bottom";
}

// 24 bits, 2 x 2: rows of 6 bytes padded to 8, the bottom row (red, green) first.
const Bytes kRows24{0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};

BmpFile plain24()
{
    BmpFile f;
    f.pixels = kRows24;
    return f;
}

BmpFile indexed(unsigned depth, int width, int height, const std::vector<Rgb> &palette,
                const Bytes &pixels, std::uint32_t coloursUsed = 0)
{
    BmpFile f;
    f.depth = depth;
    f.width = width;
    f.height = height;
    f.palette = entries(palette);
    f.coloursUsed = coloursUsed;
    f.pixels = pixels;
    return f;
}

BmpFile packed(unsigned depth, std::uint32_t compression, std::vector<std::uint32_t> masks,
               int width, int height, const Bytes &pixels, std::uint32_t headerSize = 40)
{
    BmpFile f;
    f.headerSize = headerSize;
    f.depth = depth;
    f.compression = compression;
    f.masks = std::move(masks);
    f.width = width;
    f.height = height;
    f.pixels = pixels;
    return f;
}

std::vector<Rgb> grey256()
{
    std::vector<Rgb> out;
    for (int i = 0; i < 256; ++i)
        out.push_back({i, 255 - i, i / 2});
    return out;
}

BmpFile topDown(BmpFile f)
{
    f.height = -f.height;
    return f;
}

BmpFile os2(BmpFile f, std::uint32_t headerSize)
{
    f.headerSize = headerSize;
    return f;
}

BmpFile withPaletteAndGap(BmpFile f)
{
    f.palette = entries({M, C});
    f.coloursUsed = 2;
    f.gap = {1, 2, 3, 4, 5};
    return f;
}

BmpFile withWrongSizes(BmpFile f)
{
    f.fileSize = 0;
    f.imageSize = 0xffffffff;
    return f;
}

BmpFile rle(unsigned depth, std::uint32_t compression, int width, int height,
            const std::vector<Rgb> &palette, const Bytes &data, std::uint32_t headerSize = 40)
{
    BmpFile f = indexed(depth, width, height, palette, data, std::uint32_t(palette.size()));
    f.compression = compression;
    f.headerSize = headerSize;
    return f;
}

// OS/2 1.x: a 12-byte header and palette entries of 3 bytes, as many as fit before the pixels.
BmpFile os2v1(unsigned depth, int width, int height, const std::vector<Rgb> &palette,
              const Bytes &pixels)
{
    BmpFile f = indexed(depth, width, height, {}, pixels);
    f.headerSize = 12;
    f.palette = entries(palette, 3);
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, BmpReads,
    ::testing::Values(
        Accepted{"Plain24", plain24(), 2, 2, {R, G, B, W}},
        Accepted{"TopDown24", topDown(plain24()), 2, 2, {B, W, R, G}},
        // The pixels start at the offset, after a colour table and a gap that 24 bits
        // does not need.
        Accepted{"Plain24WithPaletteAndGap", withPaletteAndGap(plain24()), 2, 2, {R, G, B, W}},
        Accepted{"Plain24WithWrongSizeFields", withWrongSizes(plain24()), 2, 2, {R, G, B, W}},
        // Nine pixels across two bytes: the leftmost pixel in the highest bit.
        Accepted{"Depth1",
                 indexed(1, 9, 1, {Y, C}, {0x9a, 0x80, 0, 0}),
                 9,
                 1,
                 {C, Y, Y, C, C, Y, C, Y, C}},
        Accepted{"Depth1PaletteLargerThanNeeded",
                 indexed(1, 2, 1, {Y, C, M, W}, {0x40, 0, 0, 0}, 4),
                 2,
                 1,
                 {Y, C}},
        Accepted{"Depth2", indexed(2, 5, 1, {R, G, B, W}, {0x1b, 0x80, 0, 0}), 5, 1,
                 {R, G, B, W, B}},
        // Three palette entries by biClrUsed; the high nibble is the left pixel.
        Accepted{"Depth4ShortPalette",
                 indexed(4, 3, 2, {R, G, B}, {0x20, 0x10, 0, 0, 0x11, 0x20, 0, 0}, 3),
                 3,
                 2,
                 {B, R, G, G, G, B}},
        Accepted{"Depth8",
                 indexed(8, 3, 1, grey256(), {0, 128, 255, 0}),
                 3,
                 1,
                 {{0, 255, 0}, {128, 127, 64}, {255, 0, 127}}},
        Accepted{"Depth8TopDown",
                 topDown(indexed(8, 1, 3, {R, G, B}, {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, 3)),
                 1,
                 3,
                 {B, G, R}},
        // biClrUsed far beyond 256: the palette ends where the pixels start.
        Accepted{"Depth8AbsurdPaletteCount",
                 indexed(8, 2, 1, {R, G}, {1, 0, 0, 0}, 0xffffffff),
                 2,
                 1,
                 {G, R}},
        // 5-5-5 with the top bit unused; 16 of 31 scales to 132 (131.6 rounded).
        Accepted{"Depth16Default555",
                 packed(16, 0, {}, 3, 1, {0x00, 0x7c, 0xe0, 0x83, 0x10, 0x00, 0, 0}),
                 3,
                 1,
                 {R, G, {0, 0, 132}}},
        Accepted{"Depth16BitFields565",
                 packed(16, 3, {0xf800, 0x07e0, 0x001f}, 3, 1,
                        {0x00, 0xf8, 0xe0, 0x07, 0x20, 0x00, 0, 0}),
                 3,
                 1,
                 {R, G, {0, 4, 0}}},
        // Alpha bit fields: a fourth mask follows the header, and alpha plays no part.
        Accepted{"Depth16AlphaBitFields4444",
                 packed(16, 6, {0x0f00, 0x00f0, 0x000f, 0xf000}, 2, 1, {0x23, 0xf1, 0x00, 0x0f}),
                 2,
                 1,
                 {{17, 34, 51}, R}},
        // The fourth byte is unused.
        Accepted{"Depth32Default888",
                 packed(32, 0, {}, 2, 1, {10, 20, 30, 99, 1, 2, 3, 0}),
                 2,
                 1,
                 {{30, 20, 10}, {3, 2, 1}}},
        // 512 of 1023 is 127.6 and 3 of 1023 is 0.75: both round up.
        Accepted{"Depth32BitFields101010",
                 packed(32, 3, {0x3ff00000, 0x000ffc00, 0x000003ff}, 1, 1,
                        {0x03, 0x00, 0xf8, 0x3f}),
                 1,
                 1,
                 {{255, 128, 1}}},
        Accepted{"Depth32BitFields111",
                 packed(32, 3, {4, 2, 1}, 2, 1, {5, 0, 0, 0, 2, 0, 0, 0}),
                 2,
                 1,
                 {M, G}},
        Accepted{"Depth32BitFieldsTopDown",
                 topDown(packed(32, 3, {0xff, 0xff00, 0xff0000}, 1, 2,
                                {255, 0, 0, 0, 0, 0, 255, 0})),
                 1,
                 2,
                 {B, R}},
        Accepted{"V2Header52MasksInside",
                 packed(16, 3, {0xf800, 0x07e0, 0x001f}, 2, 1, {0xff, 0xff, 0x1f, 0x00}, 52),
                 2,
                 1,
                 {W, B}},
        Accepted{"V3Header56AlphaMaskInside",
                 packed(32, 6, {0xff, 0xff00, 0xff0000, 0xff000000}, 1, 1, {10, 20, 30, 40}, 56),
                 1,
                 1,
                 {{10, 20, 30}}},
        Accepted{"V4Header108MasksInside",
                 packed(32, 3, {0xff000000, 0xff0000, 0xff00}, 1, 1, {0, 30, 20, 10}, 108),
                 1,
                 1,
                 {{10, 20, 30}}},
        // Masks count only with bit fields: without, 16 bits are 5-5-5 whatever they say.
        Accepted{"V4Header108MasksUnusedWithoutBitFields",
                 packed(16, 0, {0xf800, 0x07e0, 0x001f}, 1, 1, {0x00, 0x7c, 0, 0}, 108),
                 1,
                 1,
                 {R}},
        // A profile would sit in the gap; colour space fields hold bytes of no meaning.
        Accepted{"V5Header124", [] {
                     BmpFile f = plain24();
                     f.headerSize = 124;
                     f.gap = Bytes(40, 0xee);
                     return f;
                 }(),
                 2, 2, {R, G, B, W}},
        Accepted{"Depth16WithPaletteIgnored", withPaletteAndGap(packed(16, 0, {}, 1, 1,
                                                                       {0x1f, 0x00, 0, 0})),
                 1, 1, {B}},
        Accepted{"Os2v1Depth24", [] {
                     BmpFile f = plain24();
                     f.headerSize = 12;
                     return f;
                 }(),
                 2, 2, {R, G, B, W}},
        Accepted{"Os2v1Depth1", os2v1(1, 3, 1, {Y, C}, {0x40, 0, 0, 0}), 3, 1, {Y, C, Y}},
        // Three entries of three bytes: the pixel offset alone tells the palette's length.
        Accepted{"Os2v1Depth8ShortPalette", os2v1(8, 3, 1, {R, G, B}, {2, 0, 1, 0}), 3, 1,
                 {B, R, G}},
        Accepted{"Os2v2Header64Depth4",
                 os2(indexed(4, 2, 1, {R, G}, {0x10, 0, 0, 0}, 2), 64),
                 2,
                 1,
                 {G, R}},
        Accepted{"Os2v2Header16Depth24", os2(plain24(), 16), 2, 2, {R, G, B, W}},
        // OS/2's RLE24: a run of two reds, then three pixels stored one by one (9 bytes,
        // padded to 10).
        Accepted{"Os2v2Rle24",
                 rle(24, 4, 5, 1, {},
                     {2, 0, 0, 255, 0, 3, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 1}, 64),
                 5,
                 1,
                 {R, R, G, B, W}},
        // One green, an absolute run of three (padded), end of line; a run of four blues,
        // end of line, end of picture.
        Accepted{"Rle8",
                 rle(8, 1, 4, 2, {R, G, B, W},
                     {1, 1, 0, 3, 2, 3, 0, 0, 0, 0, 4, 2, 0, 0, 0, 1}),
                 4,
                 2,
                 {G, B, W, R, B, B, B, B}},
        // Rows of odd width padded with one more pixel each, as ImageMagick writes them.
        Accepted{"Rle8RowsPaddedToEvenWidth",
                 rle(8, 1, 3, 2, {K, R, G}, {1, 1, 1, 2, 1, 1, 1, 0, 0, 0, 3, 2, 1, 0, 0, 0, 0, 1}),
                 3,
                 2,
                 {R, G, R, G, G, G}},
        Accepted{"Rle8Delta",
                 rle(8, 1, 3, 2, {K, R, G}, {1, 1, 0, 2, 1, 1, 1, 2, 0, 1}),
                 3,
                 2,
                 {R, K, K, K, K, G}},
        // A run alternates its two nibbles, high first; an absolute run of five nibbles takes
        // three bytes, padded to four.
        Accepted{"Rle4",
                 rle(4, 2, 5, 2, {R, G, B, W},
                     {3, 0x12, 2, 0x30, 0, 0, 0, 5, 0x31, 0x20, 0x10, 0, 0, 1}),
                 5,
                 2,
                 {G, B, G, W, R, W, G, B, R, G}},
        Accepted{"Rle4Delta",
                 rle(4, 2, 3, 2, {K, R, G}, {0, 2, 2, 1, 1, 0x20, 0, 1}),
                 3,
                 2,
                 {K, K, K, K, K, G}}),
    [](const auto &test) { return std::string(test.param.name); });

// What the reader makes of files that go astray in ways files in the wild do.
INSTANTIATE_TEST_SUITE_P(
    Choices, BmpReads,
    ::testing::Values(
        Accepted{"IndexBeyondThePaletteIsBlack",
                 indexed(8, 3, 1, {R, G}, {1, 5, 255, 0}, 2),
                 3,
                 1,
                 {G, K, K}},
        // biClrUsed ends the palette before the pixel offset does: what lies between is no
        // palette entry.
        Accepted{"IndexBeyondAPaletteBeforeAGapIsBlack",
                 [] {
                     BmpFile f = indexed(4, 3, 1, {R, G}, {0x01, 0x20, 0, 0}, 2);
                     f.gap = entries({Y, C});
                     return f;
                 }(),
                 3,
                 1,
                 {R, G, K}},
        Accepted{"IndexBeyondTheRlePaletteIsBlack",
                 rle(8, 1, 2, 1, {R, G}, {1, 1, 1, 9, 0, 1}),
                 2,
                 1,
                 {G, K}},
        // Palette entry 0 is yellow here, so that it cannot pass for memory left at zero.
        Accepted{"SkippedByDeltaTakesEntryZero",
                 rle(8, 1, 3, 2, {Y, R}, {0, 2, 2, 1, 1, 1, 0, 1}),
                 3,
                 2,
                 {Y, Y, Y, Y, Y, R}},
        Accepted{"SkippedByEarlyEndOfLineTakesEntryZero",
                 rle(8, 1, 3, 2, {Y, R}, {1, 1, 0, 0, 3, 1, 0, 1}),
                 3,
                 2,
                 {R, Y, Y, R, R, R}},
        Accepted{"SkippedByEarlyEndOfPictureTakesEntryZero",
                 rle(4, 2, 3, 2, {Y, R}, {2, 0x11, 0, 1}),
                 3,
                 2,
                 {R, R, Y, Y, Y, Y}},
        Accepted{"RleDataEndingEarlyKeepsWhatItDecoded",
                 rle(8, 1, 3, 2, {Y, R}, {2, 1}),
                 3,
                 2,
                 {R, R, Y, Y, Y, Y}},
        Accepted{"RleAbsoluteRunCutShortIsDropped",
                 rle(8, 1, 3, 1, {Y, R}, {1, 1, 0, 3, 1}),
                 3,
                 1,
                 {R, Y, Y}},
        // The run of five would leave its row of three: what fits stays, the rest is lost,
        // and the next row is decoded as usual.
        Accepted{"RunLeavingItsRowLosesWhatIsBeyond",
                 rle(8, 1, 3, 2, {Y, R, G}, {5, 1, 0, 0, 3, 2, 0, 1}),
                 3,
                 2,
                 {R, R, R, G, G, G}},
        Accepted{"AbsoluteRunLeavingItsRowLosesWhatIsBeyond",
                 rle(4, 2, 3, 2, {Y, R, G}, {0, 4, 0x12, 0x21, 0, 0, 3, 0x22, 0, 1}),
                 3,
                 2,
                 {R, G, G, G, G, G}},
        // Runs after a delta above the top row land nowhere.
        Accepted{"DeltaOutOfThePictureDropsWhatFollows",
                 rle(8, 1, 2, 2, {Y, R}, {1, 1, 0, 2, 0, 5, 1, 1, 0, 1}),
                 2,
                 2,
                 {R, Y, Y, Y}},
        Accepted{"RlePictureWithNoDataIsAllEntryZero", rle(8, 1, 2, 1, {Y, R}, {}), 2, 1, {Y, Y}}),
    [](const auto &test) { return std::string(test.param.name); });

// The largest picture there is, 16384 x 16384, from a few bytes of RLE: a pixel in the
// bottom-left corner, deltas up to the top-right corner, a pixel there, and the end.
TEST_F(InFolder, TheLargestPictureLoadsToItsCorners)
{
    Bytes data{1, 1};
    for (int i = 0; i < 64; ++i)
        data.insert(data.end(), {0, 2, 255, 255});
    data.insert(data.end(), {0, 2, 62, 63, 1, 2, 0, 1});
    writeFile("picture.bmp", rle(8, 1, 16384, 16384, {Y, R, G}, data).bytes());

    AUX_RGBImageRec *image = auxDIBImageLoadA("picture.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sizeX, 16384);
    EXPECT_EQ(image->sizeY, 16384);
    auto pixel = [&](std::int64_t x, std::int64_t y) {
        const unsigned char *p = image->data + 3 * (y * 16384 + x);
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0, 0), R);
    EXPECT_EQ(pixel(16383, 16383), G);
    EXPECT_EQ(pixel(16382, 16383), Y);
    EXPECT_EQ(pixel(8000, 9000), Y);
    std::free(image->data);
    std::free(image);
}

// ---- Refusals ---------------------------------------------------------------------------------

struct Refused {
    const char *name;
    Bytes file;
    const char *reason;
};

void PrintTo(const Refused &c, std::ostream *out)
{
    *out << c.name;
}

class BmpRefuses : public InFolder, public ::testing::WithParamInterface<Refused> {};

TEST_P(BmpRefuses, WithOneLineNamingTheFileAndTheReason)
{
    const Refused &c = GetParam();
    writeFile("picture.bmp", c.file);
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::string printed;
    EXPECT_FALSE(load("picture.bmp", width, height, pixels, printed));
    EXPECT_EQ(printed, std::string("auxDIBImageLoadA: picture.bmp: ") + c.reason + "\n");
}

Bytes cut(Bytes bytes, std::size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

Bytes firstBytes(Bytes bytes, std::size_t count)
{
    bytes.resize(count);
    return bytes;
}

Bytes withByte(Bytes bytes, std::size_t offset, unsigned char value)
{
    bytes[offset] = value;
    return bytes;
}

Bytes withField32(Bytes bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = value >> (8 * i) & 255;
    return bytes;
}

template <typename Change> Bytes changed(BmpFile file, Change change)
{
    change(file);
    return file.bytes();
}

const char *const kNotBmp = "not a BMP picture";
const char *const kCutHeaders = "file cut short in its headers";
const char *const kZeroSide = "a side of 0 pixels";
const char *const kLargeSide = "a side above 16384 pixels";
const char *const kDepth = "a depth that its compression does not allow";
const char *const kShort = "pixel data shorter than the header promises";
const char *const kUnknownCompression = "unknown compression";
const char *const kTopDownRle = "an RLE picture cannot be top-down";

std::vector<Refused> refusals()
{
    const BmpFile good = plain24();
    const Bytes rle8 = rle(8, 1, 2, 1, {R, G}, {2, 1, 0, 1}).bytes();
    return {
        {"Empty", {}, kNotBmp},
        {"NotABmp",
         {'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         kNotBmp},
        {"Os2BitmapArray", withByte(good.bytes(), 1, 'A'), kNotBmp},
        {"CutInTheFileHeader", firstBytes(good.bytes(), 10), kNotBmp},
        {"CutBeforeTheHeaderSize", firstBytes(good.bytes(), 16), kCutHeaders},
        {"CutInTheInfoHeader", firstBytes(good.bytes(), 30), kCutHeaders},
        {"CutInTheMasks",
         firstBytes(packed(16, 3, {0xf800, 0x07e0, 0x001f}, 1, 1, {0, 0, 0, 0}).bytes(), 60),
         kCutHeaders},
        {"CutInThePalette", firstBytes(indexed(8, 1, 1, {R, G, B}, {0, 0, 0, 0}, 3).bytes(), 60),
         "file cut short in its palette"},
        {"HeaderSize0", changed(good, [](BmpFile &f) { f.headerSize = 0; }), "unknown header size"},
        {"HeaderSize8", changed(good, [](BmpFile &f) { f.headerSize = 8; }), "unknown header size"},
        {"HeaderSize100", changed(good, [](BmpFile &f) { f.headerSize = 100; }),
         "unknown header size"},
        {"HeaderSizeHuge", withField32(good.bytes(), 14, 0xffffffff), "unknown header size"},
        {"ZeroWidth", changed(good, [](BmpFile &f) { f.width = 0; }), kZeroSide},
        {"ZeroHeight", changed(good, [](BmpFile &f) { f.height = 0; }), kZeroSide},
        {"Os2v1ZeroWidth", changed(good, [](BmpFile &f) { f.headerSize = 12, f.width = 0; }),
         kZeroSide},
        {"NegativeWidth", changed(good, [](BmpFile &f) { f.width = -2; }), "a negative width"},
        {"TooWide", changed(good, [](BmpFile &f) { f.width = 16385; }), kLargeSide},
        {"TooTall", changed(good, [](BmpFile &f) { f.height = 16385; }), kLargeSide},
        {"TooTallTopDown", changed(good, [](BmpFile &f) { f.height = -16385; }), kLargeSide},
        {"HeightOfIntMin", changed(good, [](BmpFile &f) { f.height = INT32_MIN; }), kLargeSide},
        {"HugeBothWays", changed(good, [](BmpFile &f) { f.width = f.height = 0x7fffffff; }),
         kLargeSide},
        {"Os2v1TooWide", changed(good, [](BmpFile &f) { f.headerSize = 12, f.width = 16385; }),
         kLargeSide},
        {"Planes0", changed(good, [](BmpFile &f) { f.planes = 0; }), "planes other than 1"},
        {"Planes2", changed(good, [](BmpFile &f) { f.planes = 2; }), "planes other than 1"},
        {"Depth0", changed(good, [](BmpFile &f) { f.depth = 0; }), kDepth},
        {"Depth3", changed(good, [](BmpFile &f) { f.depth = 3; }), kDepth},
        {"Depth64", changed(good, [](BmpFile &f) { f.depth = 64; }), kDepth},
        {"Rle8OfDepth24", changed(good, [](BmpFile &f) { f.compression = 1; }), kDepth},
        {"Rle4OfDepth8", withField32(rle8, 30, 2), kDepth},
        {"BitFieldsOfDepth24",
         changed(good,
                 [](BmpFile &f) {
                     f.compression = 3, f.masks = {0xff0000, 0xff00, 0xff};
                 }),
         kDepth},
        {"BitFieldsOfDepth8", withField32(rle8, 30, 3), kDepth},
        {"Rle24OfDepth8",
         withField32(os2(indexed(8, 1, 1, {R}, {0, 0, 0, 0}, 1), 64).bytes(), 30, 4), kDepth},
        {"Jpeg", changed(good, [](BmpFile &f) { f.compression = 4, f.depth = 0; }),
         "JPEG or PNG inside a BMP is not supported"},
        {"Png", changed(good, [](BmpFile &f) { f.compression = 5, f.depth = 0; }),
         "JPEG or PNG inside a BMP is not supported"},
        {"Rle24InAWindowsHeader", changed(good, [](BmpFile &f) { f.compression = 4; }),
         "JPEG or PNG inside a BMP is not supported"},
        {"Os2Huffman", os2(rle(1, 3, 8, 1, {K, W}, {0x55, 0x55, 0, 0}), 64).bytes(),
         "Huffman-compressed pictures are not supported"},
        {"Os2Compression6", changed(os2(good, 64), [](BmpFile &f) { f.compression = 6; }),
         kUnknownCompression},
        {"Compression7", changed(good, [](BmpFile &f) { f.compression = 7; }), kUnknownCompression},
        {"CompressionNegative", changed(good, [](BmpFile &f) { f.compression = 0xfefffefb; }),
         kUnknownCompression},
        {"UnknownCompressionAndShort",
         changed(good, [](BmpFile &f) { f.compression = 0xfefffefb, f.height = 10000; }),
         kUnknownCompression},
        {"TopDownRle8", withField32(rle8, 22, std::uint32_t(-1)), kTopDownRle},
        {"TopDownRle4", topDown(rle(4, 2, 2, 1, {R, G}, {2, 0x01, 0, 1})).bytes(), kTopDownRle},
        {"MaskWithAGap", packed(16, 3, {0x0f0f, 0x00f0, 0x0000}, 1, 1, {0, 0, 0, 0}).bytes(),
         "a bit field mask with a gap"},
        {"OffsetInsideTheFileHeader", changed(good, [](BmpFile &f) { f.offset = 10; }),
         "pixel data that starts inside the headers"},
        {"OffsetInsideTheMasks",
         changed(packed(16, 3, {0xf800, 0x07e0, 0x001f}, 1, 1, {0, 0, 0, 0}),
                 [](BmpFile &f) { f.offset = 58; }),
         "pixel data that starts inside the headers"},
        // Alpha bit fields put four masks after a 40-byte header, not three.
        {"OffsetInsideTheAlphaMasks",
         changed(packed(16, 6, {0x0f00, 0x00f0, 0x000f, 0xf000}, 1, 1, {0, 0, 0, 0}),
                 [](BmpFile &f) { f.offset = 14 + 40 + 12; }),
         "pixel data that starts inside the headers"},
        {"OneByteShort", cut(good.bytes(), 1), kShort},
        {"LastRowMissing", cut(good.bytes(), 8), kShort},
        {"TallerThanTheFile", changed(good, [](BmpFile &f) { f.height = 10000; }), kShort},
        {"OffsetBeyondTheFile", changed(good, [](BmpFile &f) { f.offset = 1000; }), kShort},
        {"Depth1OneByteShort", cut(indexed(1, 9, 1, {Y, C}, {0x9a, 0x80, 0, 0}).bytes(), 1),
         kShort},
        // An allocation of 805 MB would follow if the header were believed.
        {"LargestPictureWithNoPixels",
         changed(good, [](BmpFile &f) { f.width = f.height = 16384, f.pixels.clear(); }), kShort},
    };
}

INSTANTIATE_TEST_SUITE_P(Refused, BmpRefuses, ::testing::ValuesIn(refusals()),
                         [](const auto &test) { return std::string(test.param.name); });

TEST_F(InFolder, AMissingFileIsRefusedWithItsReason)
{
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::string printed;
    EXPECT_FALSE(load("nothing-here.bmp", width, height, pixels, printed));
    EXPECT_EQ(printed, "auxDIBImageLoadA: nothing-here.bmp: cannot open the file\n");
}

TEST_F(InFolder, AFolderIsRefused)
{
    fs::create_directory("folder.bmp");
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::string printed;
    EXPECT_FALSE(load("folder.bmp", width, height, pixels, printed));
    EXPECT_EQ(printed, "auxDIBImageLoadA: folder.bmp: not a BMP picture\n");
}

// ---- Round trips through a small encoder ------------------------------------------------------

// A BMP file with a 40-byte header: `indices` pick from `colours`, bottom row first. Depths
// below 16 store the indices with `colours` as the palette; the others store the colours
// themselves.
Bytes bmp(int width, int height, int depth, const std::vector<Rgb> &colours,
          const std::vector<int> &indices, bool topDown = false)
{
    BmpFile file;
    file.width = width;
    file.height = topDown ? -height : height;
    file.depth = unsigned(depth);
    if (depth < 16) {
        file.coloursUsed = std::uint32_t(colours.size());
        file.palette = entries(colours);
    }
    const int rowBytes = (width * depth + 31) / 32 * 4;
    for (int r = 0; r < height; ++r) {
        const int row = topDown ? height - 1 - r : r; // the file's r-th row
        Bytes bytes(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const int index = indices[row * width + x];
            const Rgb c = colours[index];
            switch (depth) {
            case 1: bytes[x / 8] |= index << (7 - x % 8); break;
            case 4: bytes[x / 2] |= index << (x % 2 ? 0 : 4); break;
            case 8: bytes[x] = index; break;
            case 16: {
                const unsigned v = (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3;
                bytes[2 * x] = v & 255;
                bytes[2 * x + 1] = v >> 8;
                break;
            }
            case 24:
            case 32:
                bytes[x * depth / 8] = c.b;
                bytes[x * depth / 8 + 1] = c.g;
                bytes[x * depth / 8 + 2] = c.r;
                break;
            }
        }
        file.pixels.insert(file.pixels.end(), bytes.begin(), bytes.end());
    }
    return file.bytes();
}

// Full and empty channels only, which a 5-bit channel holds exactly too.
const std::vector<Rgb> kColours{R, G, B, Y, W, K};

struct BmpVariant {
    const char *name;
    int depth;
    bool topDown;
    std::vector<int> indices; // 3 x 2, bottom row first
};

void PrintTo(const BmpVariant &c, std::ostream *out)
{
    *out << c.name;
}

class BmpReaderTest : public InFolder, public ::testing::WithParamInterface<BmpVariant> {};

TEST_P(BmpReaderTest, DeliversRgbRowsBottomFirst)
{
    const BmpVariant &c = GetParam();
    writeFile("picture.bmp", bmp(3, 2, c.depth, kColours, c.indices, c.topDown));

    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::string printed;
    ASSERT_TRUE(load("picture.bmp", width, height, pixels, printed)) << printed;
    EXPECT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pixels[i], kColours[c.indices[i]])
            << "pixel " << i % 3 << ", row " << i / 3 << " from the bottom";
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpReaderTest,
                         ::testing::Values(BmpVariant{"Depth1", 1, false, {0, 1, 1, 1, 0, 0}},
                                           BmpVariant{"Depth4", 4, false, {0, 1, 2, 3, 4, 5}},
                                           BmpVariant{"Depth8", 8, false, {5, 4, 3, 2, 1, 0}},
                                           BmpVariant{"Depth16", 16, false, {0, 1, 2, 3, 4, 5}},
                                           BmpVariant{"Depth24", 24, false, {0, 1, 2, 3, 4, 5}},
                                           BmpVariant{"Depth32", 32, false, {0, 1, 2, 3, 4, 5}},
                                           BmpVariant{"TopDown24", 24, true, {0, 1, 2, 3, 4, 5}},
                                           BmpVariant{"TopDown8", 8, true, {2, 0, 1, 5, 3, 4}}),
                         [](const auto &test) { return std::string(test.param.name); });

// ---- Pictures that a real encoder writes -------------------------------------------------------

// ImageMagick's command, found on the PATH: ImageMagick 7 calls it magick and may keep convert
// only as a compatibility name; ImageMagick 6 has convert alone. Empty when neither is there.
std::string imageMagick()
{
    std::string path;
    if (FILE *found = popen("command -v magick || command -v convert", "r")) {
        char line[4096];
        if (std::fgets(line, sizeof line, found)) path = line;
        pclose(found);
    }
    while (!path.empty() && path.back() == '\n')
        path.pop_back();
    return path;
}

enum class Content { Random, TwoColours, FourColours, Runs };

struct Encoded {
    const char *name;
    Content content;
    bool alpha;          // the source has an alpha channel, of random values
    int bits[3];         // bits the BMP keeps of red, green and blue
    const char *options; // for ImageMagick, before the output
    const char *format;  // ImageMagick's name of the BMP kind it writes
    std::uint32_t headerSize, depth, compression; // what the file must turn out to be
};

void PrintTo(const Encoded &c, std::ostream *out)
{
    *out << c.name;
}

// A source picture, top row first as PAM stores it. Every value is one that the BMP's depth
// holds exactly, as round(k * 255 / (2^bits - 1)), so that any loss is the reader's.
struct Source {
    int width, height;
    std::vector<Rgb> pixels;
    std::vector<int> alpha;
};

Source makeSource(const Encoded &c)
{
    std::mt19937 random(20240917);
    // Only values k * 255 / max that are whole or were rounded up: an encoder that rounds
    // and one that truncates both store k, which the reader scales back to the same value.
    auto channel = [&](int bits) {
        const int max = (1 << bits) - 1;
        for (;;) {
            const int k = int(random() % (max + 1)), rest = k * 255 % max;
            if (rest == 0 || 2 * rest >= max) return (k * 255 + max / 2) / max;
        }
    };
    auto colour = [&] { return Rgb{channel(c.bits[0]), channel(c.bits[1]), channel(c.bits[2])}; };
    const int colourCount = c.content == Content::TwoColours    ? 2
                            : c.content == Content::FourColours ? 4
                                                                : 20;
    std::vector<Rgb> colours;
    for (int i = 0; i < colourCount; ++i)
        colours.push_back(colour());

    Source out{c.content == Content::Runs ? 13 : 7, 5, {}, {}};
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            Rgb pixel = colours[random() % colours.size()];
            if (c.content == Content::Random) pixel = colour();
            // Runs of three, then single pixels: both kinds of RLE run.
            if (c.content == Content::Runs && x < 9) pixel = colours[(x / 3 + y) % colours.size()];
            out.pixels.push_back(pixel);
            out.alpha.push_back(int(random() % 256));
        }
    }
    return out;
}

void writePam(const std::string &path, const Source &source, bool alpha)
{
    std::string text = "P7\nWIDTH " + std::to_string(source.width) + "\nHEIGHT " +
                       std::to_string(source.height) + "\nDEPTH " + (alpha ? "4" : "3") +
                       "\nMAXVAL 255\nTUPLTYPE " + (alpha ? "RGB_ALPHA" : "RGB") + "\nENDHDR\n";
    Bytes bytes(text.begin(), text.end());
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        const Rgb &p = source.pixels[i];
        bytes.insert(bytes.end(), {(unsigned char)p.r, (unsigned char)p.g, (unsigned char)p.b});
        if (alpha) bytes.push_back((unsigned char)source.alpha[i]);
    }
    writeFile(path, bytes);
}

class BmpReadsWhatImageMagickWrites : public InFolder,
                                      public ::testing::WithParamInterface<Encoded> {};

TEST_P(BmpReadsWhatImageMagickWrites, EveryPixelOfTheSource)
{
    // scripts/test makes sure that ImageMagick is there: without it this test would pass
    // having read nothing.
    const std::string convert = imageMagick();
    ASSERT_FALSE(convert.empty()) << "ImageMagick (magick or convert) is not on the PATH";
    const Encoded &c = GetParam();
    const Source source = makeSource(c);
    writePam("source.pam", source, c.alpha);
    const std::string command =
        convert + " source.pam " + c.options + " " + c.format + ":picture.bmp 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The encoder wrote the kind this case is about.
    const Bytes file = readFile("picture.bmp");
    ASSERT_GE(file.size(), 34u);
    const std::uint32_t headerSize = file[14] | file[15] << 8;
    EXPECT_EQ(headerSize, c.headerSize);
    EXPECT_EQ(std::uint32_t(file[headerSize == 12 ? 24 : 28]), c.depth);
    EXPECT_EQ(headerSize == 12 ? 0u : std::uint32_t(file[30]), c.compression);

    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    std::string printed;
    ASSERT_TRUE(load("picture.bmp", width, height, pixels, printed)) << printed;
    ASSERT_EQ(width, source.width);
    ASSERT_EQ(height, source.height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(pixels[y * width + x], source.pixels[(height - 1 - y) * width + x])
                << "pixel " << x << " of row " << y << " from the bottom";
}

// One row per kind, read as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, BmpReadsWhatImageMagickWrites, ::testing::Values(
    Encoded{"Bmp3Depth24",             Content::Random,      false, {8, 8, 8}, "",                             "BMP3", 40,  24, 0},
    Encoded{"Bmp2Depth24",             Content::Random,      false, {8, 8, 8}, "",                             "BMP2", 12,  24, 0},
    Encoded{"V5Depth24",               Content::Random,      false, {8, 8, 8}, "",                             "BMP",  124, 24, 0},
    Encoded{"Bmp3Depth32WithAlpha",    Content::Random,      true,  {8, 8, 8}, "-define bmp3:alpha=true",      "BMP3", 40,  32, 0},
    Encoded{"V5Depth32AlphaBitFields", Content::Random,      true,  {8, 8, 8}, "",                             "BMP",  124, 32, 3},
    Encoded{"V5Rgb555",                Content::Random,      false, {5, 5, 5}, "-define bmp:subtype=RGB555",   "BMP",  124, 16, 3},
    Encoded{"V5Rgb565",                Content::Random,      false, {5, 6, 5}, "-define bmp:subtype=RGB565",   "BMP",  124, 16, 3},
    Encoded{"V5Argb4444",              Content::Random,      true,  {4, 4, 4}, "-define bmp:subtype=ARGB4444", "BMP",  124, 16, 3},
    Encoded{"V5Argb1555",              Content::Random,      true,  {5, 5, 5}, "-define bmp:subtype=ARGB1555", "BMP",  124, 16, 3},
    Encoded{"Bmp3Palette1",            Content::TwoColours,  false, {8, 8, 8}, "-type Palette",                "BMP3", 40,  1,  0},
    Encoded{"Bmp3Palette4",            Content::FourColours, false, {8, 8, 8}, "-type Palette",                "BMP3", 40,  4,  0},
    Encoded{"Bmp3Palette8",            Content::Random,      false, {8, 8, 8}, "-type Palette -compress None", "BMP3", 40,  8,  0},
    Encoded{"Bmp3Rle8",                Content::Runs,        false, {8, 8, 8}, "-type Palette -compress RLE",  "BMP3", 40,  8,  1},
    Encoded{"V5Rle8",                  Content::Runs,        false, {8, 8, 8}, "-type Palette -compress RLE",  "BMP",  124, 8,  1},
    Encoded{"Bmp2Palette1",            Content::TwoColours,  false, {8, 8, 8}, "-type Palette",                "BMP2", 12,  1,  0},
    Encoded{"Bmp2Palette4",            Content::FourColours, false, {8, 8, 8}, "-type Palette",                "BMP2", 12,  4,  0},
    Encoded{"Bmp2Palette8",            Content::Random,      false, {8, 8, 8}, "-type Palette",                "BMP2", 12,  8,  0}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

} // namespace

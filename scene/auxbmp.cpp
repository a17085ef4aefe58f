// The BMP reader behind auxDIBImageLoadA. stb_image does the decoding; what is ours are two
// refusals that stb would not make: a side so large that its allocation alone would hurt,
// and a file cut short, which stb would fill up with invented rows.

#include "auxbmp.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define STBI_ONLY_BMP
#define STBI_MAX_DIMENSIONS 16384
// The caller releases what we hand out with free(), so stb must allocate with malloc.
#define STBI_MALLOC(size) malloc(size)
#define STBI_REALLOC(pointer, size) realloc(pointer, size)
#define STBI_FREE(pointer) free(pointer)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

constexpr long kMaxSide = STBI_MAX_DIMENSIONS;

std::uint32_t le16(const unsigned char *p)
{
    return p[0] | p[1] << 8;
}

std::uint32_t le32(const unsigned char *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

// Looks at the headers only. Returns null when the picture may be decoded, else the reason.
const char *refusal(std::FILE *file)
{
    unsigned char head[34] = {};
    std::size_t got = std::fread(head, 1, sizeof head, file);
    if (got < 26 || head[0] != 'B' || head[1] != 'M') return "not a BMP picture";

    std::uint32_t offset = le32(head + 10);
    std::uint32_t infoSize = le32(head + 14);
    long width, height;
    std::uint32_t bitsPerPixel, compression;
    if (infoSize == 12) { // the old OS/2 header: 16-bit sides, never compressed
        width = le16(head + 18);
        height = le16(head + 20);
        bitsPerPixel = le16(head + 24);
        compression = 0;
    } else {
        if (got < sizeof head) return "not a BMP picture";
        width = std::int32_t(le32(head + 18));
        height = std::int32_t(le32(head + 22)); // negative for a top-down picture
        bitsPerPixel = le16(head + 28);
        compression = le32(head + 30);
    }
    if (height < 0) height = -height;
    if (width < 0 || width > kMaxSide || height > kMaxSide) return "picture too large";

    // stb reads the field as a signed int and decodes any negative value as plain pixels,
    // which would slip past the length check below: only plain, RLE and bit fields go on.
    if (compression > 3) return "unknown compression";
    // Plain and bit-field pixels have a fixed size, so the file must hold every row.
    if (compression == 0 || compression == 3) {
        long long rowBytes = (width * (long long)bitsPerPixel + 31) / 32 * 4;
        long long needed = offset + rowBytes * height;
        if (std::fseek(file, 0, SEEK_END) != 0) return "cannot read the file";
        if (std::ftell(file) < needed) return "pixel data shorter than the header promises";
    }
    return nullptr;
}

AUX_RGBImageRec *refuse(const char *filename, const char *reason)
{
    std::fprintf(stderr, "auxDIBImageLoadA: %s: %s\n", filename, reason);
    return nullptr;
}

} // namespace

AUX_RGBImageRec *auxDIBImageLoadA(const char *filename)
{
    std::FILE *file = std::fopen(filename, "rb");
    if (!file) return refuse(filename, "cannot open the file");
    const char *reason = refusal(file);
    std::fclose(file);
    if (reason) return refuse(filename, reason);

    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1); // GL wants the bottom row first
    unsigned char *pixels = stbi_load(filename, &width, &height, &channels, 3);
    if (!pixels) return refuse(filename, stbi_failure_reason());

    auto *image = static_cast<AUX_RGBImageRec *>(std::malloc(sizeof(AUX_RGBImageRec)));
    if (!image) {
        std::free(pixels);
        return refuse(filename, "out of memory");
    }
    image->sizeX = width;
    image->sizeY = height;
    image->data = pixels;
    return image;
}

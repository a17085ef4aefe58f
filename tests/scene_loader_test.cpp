// zantrel's picture loading, in-process with a real GL context: LoadTGA over small TGA files
// made here, LoadBMP and LoadGLTextures over folders with pictures missing. What reaches GL is
// read back from the texture itself. The BMP reader alone is tested in bmp_reader_test.cpp.
//
// Two link seams (see tests/CMakeLists.txt) let the tests see what the loaders do behind
// their results: every fopen is recorded, and calls of the BMP reader are counted.
#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "glwindow.h"

namespace {

std::vector<std::string> &openedFiles()
{
    static std::vector<std::string> names;
    return names;
}

int readerCalls = 0;

} // namespace

extern "C" {
FILE *__real_fopen(const char *name, const char *mode);
FILE *__wrap_fopen(const char *name, const char *mode)
{
    openedFiles().push_back(name);
    return __real_fopen(name, mode);
}

AUX_RGBImageRec *__real_auxDIBImageLoadA(const char *filename);
AUX_RGBImageRec *__wrap_auxDIBImageLoadA(const char *filename)
{
    ++readerCalls;
    return __real_auxDIBImageLoadA(filename);
}
}

namespace {

using Bytes = std::vector<unsigned char>;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream &operator<<(std::ostream &out, const Rgba &c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

void writeFile(const std::string &path, const Bytes &bytes)
{
    FILE *file = __real_fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

int openDescriptors()
{
    int count = 0;
    DIR *fds = opendir("/proc/self/fd");
    while (readdir(fds))
        ++count;
    closedir(fds);
    return count;
}

// Level 0 of a texture as GL holds it, bottom row first, as RGBA.
std::vector<Rgba> texels(GLuint name, int *width = nullptr, int *height = nullptr)
{
    glBindTexture(GL_TEXTURE_2D, name);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (width) *width = w;
    if (height) *height = h;
    Bytes raw(std::size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!raw.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<Rgba> out;
    for (std::size_t i = 0; i < raw.size(); i += 4)
        out.push_back({raw[i], raw[i + 1], raw[i + 2], raw[i + 3]});
    return out;
}

// The name the next glGenTextures would give: taken and kept, so later tests get fresh ones.
GLuint nextTextureName()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

// Every test runs in a fresh empty folder of its own, as zantrel runs in its picture folder.
class InFolder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        xt::ensureGlutWindow();
        char pattern[] = "/tmp/zantrel-loader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous_ = here;
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        openedFiles().clear();
        readerCalls = 0;
        // GL's own start value: rows aligned to 4 bytes, which the loaders must change.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(previous_.c_str()), 0);
        std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    bool opened(const std::string &name) const
    {
        for (const std::string &each : openedFiles())
            if (each == name) return true;
        return false;
    }

  private:
    std::string folder_, previous_;
};

// ---- TGA ---------------------------------------------------------------------------------------

// An uncompressed true-colour TGA with no ID, no colour map and origin 0, 0.
struct Tga {
    int width = 1, height = 1, depth = 24, descriptor = 0;
    Bytes pixels;
    Bytes after; // anything behind the pixel data

    Bytes bytes() const
    {
        Bytes out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        Bytes rest{(unsigned char)(width & 255),  (unsigned char)(width >> 8),
                   (unsigned char)(height & 255), (unsigned char)(height >> 8),
                   (unsigned char)depth,          (unsigned char)descriptor};
        out.insert(out.end(), rest.begin(), rest.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        out.insert(out.end(), after.begin(), after.end());
        return out;
    }
};

struct TgaLoad {
    const char *name;
    Tga file;
    std::vector<Rgba> expected; // bottom row first, as GL holds them
};

void PrintTo(const TgaLoad &c, std::ostream *out)
{
    *out << c.name;
}

class LoadTgaTest : public InFolder, public ::testing::WithParamInterface<TgaLoad> {};

TEST_P(LoadTgaTest, ArrivesInGlWithRedAndBlueExchanged)
{
    const TgaLoad &c = GetParam();
    writeFile("picture.tga", c.file.bytes());
    const int descriptors = openDescriptors();

    TextureImage image{};
    ASSERT_TRUE(LoadTGA(&image, "picture.tga"));
    EXPECT_EQ(openDescriptors(), descriptors) << "the file was left open";
    EXPECT_EQ(image.bpp, GLuint(c.file.depth));
    EXPECT_EQ(image.width, GLuint(c.file.width));
    EXPECT_EQ(image.height, GLuint(c.file.height));
    EXPECT_TRUE(glIsTexture(image.texID));
    int width = 0, height = 0;
    EXPECT_EQ(texels(image.texID, &width, &height), c.expected);
    EXPECT_EQ(width, c.file.width);
    EXPECT_EQ(height, c.file.height);
    // Smooth both ways, unlike the BMP textures: the target's rings keep round edges up close.
    GLint minFilter = 0, magFilter = 0;
    glBindTexture(GL_TEXTURE_2D, image.texID);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    free(image.imageData);
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, LoadTgaTest,
    ::testing::Values(
        TgaLoad{"Depth24", {1, 1, 24, 0, {10, 20, 30}, {}}, {{30, 20, 10, 255}}},
        TgaLoad{"Depth32KeepsAlpha", {1, 1, 32, 8, {10, 20, 30, 40}, {}}, {{30, 20, 10, 40}}},
        // Rows of 6 bytes: a row alignment of 4 would shift the second row.
        TgaLoad{"TwoByTwoRowByRow",
                {2, 2, 24, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}},
                {{3, 2, 1, 255}, {6, 5, 4, 255}, {9, 8, 7, 255}, {12, 11, 10, 255}}},
        TgaLoad{"ThreeWideDepth32",
                {3, 1, 32, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}},
                {{3, 2, 1, 4}, {7, 6, 5, 8}, {11, 10, 9, 12}}},
        // A footer such as TGA 2.0 writes is never read.
        TgaLoad{"BytesAfterThePixels",
                {1, 1, 24, 0, {10, 20, 30}, Bytes(26, 0xAB)},
                {{30, 20, 10, 255}}},
        // Rows go up in stored order: a top-left picture comes out upside down.
        TgaLoad{"TopLeftOriginInStoredOrder",
                {1, 2, 24, 0x20, {10, 20, 30, 40, 50, 60}, {}},
                {{30, 20, 10, 255}, {60, 50, 40, 255}}}),
    [](const auto &test) { return std::string(test.param.name); });

struct TgaRefusal {
    const char *name;
    Bytes file; // empty: no file at all
};

void PrintTo(const TgaRefusal &c, std::ostream *out)
{
    *out << c.name;
}

Bytes tgaWith(int offset, unsigned char value)
{
    Bytes bytes = Tga{2, 1, 24, 0, Bytes(6, 7), {}}.bytes();
    bytes[offset] = value;
    return bytes;
}

class LoadTgaRefusal : public InFolder, public ::testing::WithParamInterface<TgaRefusal> {};

TEST_P(LoadTgaRefusal, UndoesEverything)
{
    const TgaRefusal &c = GetParam();
    if (!c.file.empty()) writeFile("picture.tga", c.file);
    const GLuint before = nextTextureName();
    const int descriptors = openDescriptors();

    TextureImage image{};
    EXPECT_FALSE(LoadTGA(&image, "picture.tga"));

    EXPECT_EQ(openDescriptors(), descriptors) << "the file was left open";
    EXPECT_EQ(image.imageData, nullptr);
    EXPECT_EQ(image.texID, 0u);
    EXPECT_EQ(nextTextureName(), before + 1) << "a texture name was generated";
    EXPECT_FALSE(glIsTexture(before + 1));
    // Nothing allocated is left behind: the sanitizer build and valgrind see to that.
}

INSTANTIATE_TEST_SUITE_P(
    Refused, LoadTgaRefusal,
    ::testing::Values(
        TgaRefusal{"NoFile", {}}, TgaRefusal{"ShortHeader", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
        TgaRefusal{"HeaderCutAfterTwelveBytes", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
        TgaRefusal{"WithImageId", tgaWith(0, 4)}, TgaRefusal{"ColourMapped", tgaWith(1, 1)},
        TgaRefusal{"RunLengthEncoded", tgaWith(2, 10)},
        TgaRefusal{"ColourMapLength", tgaWith(5, 1)}, TgaRefusal{"XOrigin", tgaWith(8, 1)},
        TgaRefusal{"YOrigin", tgaWith(11, 1)},
        TgaRefusal{"ZeroWidth", Tga{0, 1, 24, 0, Bytes(6, 7), {}}.bytes()},
        TgaRefusal{"ZeroHeight", Tga{1, 0, 24, 0, Bytes(6, 7), {}}.bytes()},
        TgaRefusal{"Depth8", Tga{2, 1, 8, 0, Bytes(6, 7), {}}.bytes()},
        TgaRefusal{"Depth16", Tga{2, 1, 16, 0, Bytes(6, 7), {}}.bytes()},
        TgaRefusal{"OnePixelByteShort", Tga{2, 2, 32, 8, Bytes(15, 7), {}}.bytes()}),
    [](const auto &test) { return std::string(test.param.name); });

// ---- LoadBMP and LoadGLTextures ----------------------------------------------------------------

// A 24-bit BMP file, written by stb_image_write as the build writes the scene's own pictures:
// `indices` pick from `colours`, bottom row first. The reader itself, over every kind of BMP,
// is tested in bmp_reader_test.cpp.
Bytes bmp(int width, int height, const std::vector<Rgba> &colours, const std::vector<int> &indices)
{
    Bytes rgb; // top row first, as stb_image_write takes it
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = colours[indices[y * width + x]];
            rgb.insert(rgb.end(), {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b});
        }
    Bytes out;
    const auto append = [](void *to, void *data, int size) {
        const auto *bytes = static_cast<const unsigned char *>(data);
        static_cast<Bytes *>(to)->insert(static_cast<Bytes *>(to)->end(), bytes, bytes + size);
    };
    if (!stbi_write_bmp_to_func(append, &out, width, height, 3, rgb.data())) std::abort();
    return out;
}

// Full and empty channels only.
const std::vector<Rgba> kColours{{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},
                                 {255, 255, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};

Bytes cut(Bytes bytes, std::size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

const Bytes kGood = bmp(3, 2, kColours, {0, 1, 2, 3, 4, 5});

TEST_F(InFolder, LoadBmpWithoutANameGivesNullAndLeavesTheReaderAlone)
{
    EXPECT_EQ(LoadBMP(nullptr), nullptr);
    EXPECT_EQ(readerCalls, 0);
    EXPECT_TRUE(openedFiles().empty());
}

TEST_F(InFolder, LoadBmpOfAMissingFileGivesNullWithoutCallingTheReader)
{
    EXPECT_EQ(LoadBMP("missing.bmp"), nullptr);
    EXPECT_EQ(readerCalls, 0);
}

TEST_F(InFolder, LoadBmpHandsAnExistingFileToTheReader)
{
    writeFile("picture.bmp", kGood);
    const int descriptors = openDescriptors();
    AUX_RGBImageRec *image = LoadBMP("picture.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(openDescriptors(), descriptors) << "a file was left open";
    EXPECT_EQ(readerCalls, 1);
    EXPECT_EQ(image->sizeX, 3);
    free(image->data);
    free(image);
}

TEST_F(InFolder, LoadBmpPassesOnTheReadersRefusal)
{
    writeFile("picture.bmp", cut(kGood, 1));
    EXPECT_EQ(LoadBMP("picture.bmp"), nullptr);
    EXPECT_EQ(readerCalls, 1);
}

// Three different pictures, each 3 x 2: rows of 9 bytes, which a 4-byte row alignment would
// misread.
const std::vector<int> kGlass{0, 1, 2, 3, 4, 5}, kWood{5, 4, 3, 2, 1, 0}, kTimao{2, 2, 0, 1, 1, 4};

void writeBmp(const char *name, const std::vector<int> &indices)
{
    writeFile(name, bmp(3, 2, kColours, indices));
}

void expectPicture(GLuint name, const std::vector<int> &indices)
{
    std::vector<Rgba> want;
    for (int index : indices)
        want.push_back(kColours[index]);
    int width = 0, height = 0;
    EXPECT_EQ(texels(name, &width, &height), want) << "texture " << name;
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
}

TEST_F(InFolder, LoadGlTexturesUploadsAllThreeIntact)
{
    writeBmp("glass.bmp", kGlass);
    writeBmp("wood.bmp", kWood);
    writeBmp("timao.bmp", kTimao);
    texture[0] = texture[1] = texture[2] = 0;
    const int descriptors = openDescriptors();

    EXPECT_EQ(LoadGLTextures(), 1);
    EXPECT_EQ(openDescriptors(), descriptors) << "a file was left open";
    expectPicture(texture[0], kGlass);
    expectPicture(texture[1], kWood);
    expectPicture(texture[2], kTimao);
    for (GLuint name : texture) {
        GLint minFilter = 0, magFilter = 0;
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, GL_NEAREST) << "texture " << name;
        EXPECT_EQ(magFilter, GL_NEAREST) << "texture " << name;
    }
}

TEST_F(InFolder, LoadGlTexturesWithoutGlassTriesNothingElse)
{
    writeBmp("wood.bmp", kWood);
    writeBmp("timao.bmp", kTimao);
    texture[0] = texture[1] = texture[2] = 0;
    const GLuint before = nextTextureName();

    EXPECT_EQ(LoadGLTextures(), 0);

    EXPECT_EQ(texture[0], 0u);
    EXPECT_EQ(texture[1], 0u);
    EXPECT_EQ(texture[2], 0u);
    EXPECT_EQ(nextTextureName(), before + 1) << "texture names were generated";
    EXPECT_FALSE(opened("wood.bmp"));
    EXPECT_FALSE(opened("timao.bmp"));
    EXPECT_EQ(readerCalls, 0);
}

TEST_F(InFolder, LoadGlTexturesWithoutWoodStillUploadsTheOthers)
{
    writeBmp("glass.bmp", kGlass);
    writeBmp("timao.bmp", kTimao);
    texture[0] = texture[1] = texture[2] = 0;

    EXPECT_EQ(LoadGLTextures(), 0);

    expectPicture(texture[0], kGlass);
    expectPicture(texture[2], kTimao);
    EXPECT_NE(texture[1], 0u);
    EXPECT_FALSE(glIsTexture(texture[1])) << "the wood's name got an image";
}

TEST_F(InFolder, LoadGlTexturesWithARefusedTimaoReportsFailure)
{
    writeBmp("glass.bmp", kGlass);
    writeBmp("wood.bmp", kWood);
    writeFile("timao.bmp", cut(bmp(3, 2, kColours, kTimao), 1));
    texture[0] = texture[1] = texture[2] = 0;

    EXPECT_EQ(LoadGLTextures(), 0);
    expectPicture(texture[0], kGlass);
    expectPicture(texture[1], kWood);
}

} // namespace

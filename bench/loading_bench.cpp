// zantrel's picture loading, each step against the floor it can reach: LoadTGA on a 4096 x 4096
// 32-bit picture and LoadGLTextures on three 1024 x 1024 pictures, beside the raw cost of
// reading the same bytes from the page cache into fresh memory. The upload alone, the BMP
// reader alone and the TGA's byte swap alone tell file, conversion and driver apart;
// stb_image on the same BMP files shows what a library decoder takes for them.
//
// Runs with a real GL context on the X server named by $DISPLAY. The pictures are made here,
// in a folder of their own, and read once before timing so they sit in the page cache.
// Usage: loading_bench [--renderer] [benchmark flags]; $BENCH_TABLE names a file for the
// Markdown table of medians.
#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
// stb_image, which the scene once used for BMP files: its figure stands beside our reader's.
#define STBI_ONLY_BMP
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "glwindow.h"

namespace {

constexpr int kTgaSide = 4096;
constexpr int kBmpSide = 1024;
const char *const kBmpNames[] = {"glass.bmp", "wood.bmp", "timao.bmp"};
std::string folder;

// Pixels that no stage can take a short cut through.
std::vector<unsigned char> noise(std::size_t bytes)
{
    std::vector<unsigned char> out(bytes);
    std::uint32_t state = 2463534242u;
    for (auto &byte : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<unsigned char>(state);
    }
    return out;
}

std::string tgaPath()
{
    return folder + "/Target.tga";
}

void makePictures()
{
    char name[] = "/tmp/loading-bench-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    folder = name;

    const std::size_t tgaBytes = std::size_t(kTgaSide) * kTgaSide * 4;
    // Uncompressed true colour, no ID, no colour map, origin 0, 0; the sides, 32 bits, 8 of alpha.
    const unsigned char lo = kTgaSide & 0xff, hi = kTgaSide >> 8;
    const unsigned char header[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, lo, hi, lo, hi, 32, 8};
    std::ofstream tga(tgaPath(), std::ios::binary);
    tga.write(reinterpret_cast<const char *>(header), sizeof header);
    const auto pixels = noise(tgaBytes);
    tga.write(reinterpret_cast<const char *>(pixels.data()), std::streamsize(pixels.size()));
    tga.close();

    const auto rgb = noise(std::size_t(kBmpSide) * kBmpSide * 3);
    for (const char *bmp : kBmpNames)
        if (!stbi_write_bmp((folder + "/" + bmp).c_str(), kBmpSide, kBmpSide, 3, rgb.data()))
            std::abort();
    // LoadGLTextures opens its pictures by bare name.
    if (chdir(folder.c_str()) != 0) std::abort();
}

void removePictures()
{
    for (const char *bmp : kBmpNames)
        std::remove((folder + "/" + bmp).c_str());
    std::remove(tgaPath().c_str());
    rmdir(folder.c_str());
}

// The floor of loading a file: its bytes from the page cache into freshly allocated memory,
// which pays the same first-touch page faults as a loader's own malloc'd array.
std::size_t readWhole(const std::string &path)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    const off_t size = lseek(fd, 0, SEEK_END);
    lseek(fd, 0, SEEK_SET);
    auto *bytes = static_cast<unsigned char *>(std::malloc(std::size_t(size)));
    std::size_t got = 0;
    while (got < std::size_t(size)) {
        const ssize_t n = read(fd, bytes + got, std::size_t(size) - got);
        if (n <= 0) std::abort();
        got += std::size_t(n);
    }
    close(fd);
    benchmark::DoNotOptimize(bytes);
    benchmark::ClobberMemory();
    std::free(bytes);
    return got;
}

void rawReadTga(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readWhole(tgaPath()));
}

void loadTga(benchmark::State &state)
{
    for (auto _ : state) {
        TextureImage image{};
        if (!LoadTGA(&image, tgaPath().c_str())) state.SkipWithError("LoadTGA failed");
        glFinish();
        state.PauseTiming();
        glDeleteTextures(1, &image.texID);
        std::free(image.imageData);
        state.ResumeTiming();
    }
}

// The same exchange of the first and third byte of every pixel, over bytes already in memory:
// what the conversion alone costs. The stride comes from the depth at run time, as in LoadTGA;
// the compiler makes slower code of a loop whose stride it knows to be 4.
void byteSwapTga(benchmark::State &state)
{
    auto pixels = noise(std::size_t(kTgaSide) * kTgaSide * 4);
    const std::size_t bytesPerPixel = std::size_t(state.range(0)) / 8;
    for (auto _ : state) {
        for (std::size_t i = 0; i < pixels.size(); i += bytesPerPixel) {
            const unsigned char blue = pixels[i];
            pixels[i] = pixels[i + 2];
            pixels[i + 2] = blue;
        }
        benchmark::ClobberMemory();
    }
}

GLuint uploadOne(GLenum format, GLint internal, int side, const unsigned char *pixels, GLint filter)
{
    GLuint name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, side, side, 0, format, GL_UNSIGNED_BYTE, pixels);
    glFinish();
    return name;
}

void uploadTga(benchmark::State &state)
{
    const auto pixels = noise(std::size_t(kTgaSide) * kTgaSide * 4);
    for (auto _ : state) {
        GLuint name = uploadOne(GL_RGBA, GL_RGBA, kTgaSide, pixels.data(), GL_LINEAR);
        state.PauseTiming();
        glDeleteTextures(1, &name);
        state.ResumeTiming();
    }
}

void rawReadBmps(benchmark::State &state)
{
    for (auto _ : state)
        for (const char *bmp : kBmpNames)
            benchmark::DoNotOptimize(readWhole(bmp));
}

void loadGlTextures(benchmark::State &state)
{
    for (auto _ : state) {
        if (!LoadGLTextures()) state.SkipWithError("LoadGLTextures failed");
        glFinish();
        state.PauseTiming();
        glDeleteTextures(3, texture);
        state.ResumeTiming();
    }
}

void bmpReader(benchmark::State &state)
{
    for (auto _ : state) {
        for (const char *bmp : kBmpNames) {
            AUX_RGBImageRec *image = auxDIBImageLoadA(bmp);
            if (!image) {
                state.SkipWithError("BMP reader failed");
                return; // the loop must not go on after a skip
            }
            benchmark::DoNotOptimize(image->data);
            std::free(image->data);
            std::free(image);
        }
    }
}

// The same pictures through stb_image, turned bottom row first as our reader delivers them.
void stbBmpReader(benchmark::State &state)
{
    stbi_set_flip_vertically_on_load(1);
    for (auto _ : state) {
        for (const char *bmp : kBmpNames) {
            int width = 0, height = 0, channels = 0;
            unsigned char *pixels = stbi_load(bmp, &width, &height, &channels, 3);
            if (!pixels) {
                state.SkipWithError("stb_image failed");
                return;
            }
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        }
    }
}

void uploadBmps(benchmark::State &state)
{
    const auto pixels = noise(std::size_t(kBmpSide) * kBmpSide * 3);
    for (auto _ : state) {
        GLuint names[3];
        for (GLuint &name : names)
            name = uploadOne(GL_RGB, 3, kBmpSide, pixels.data(), GL_NEAREST);
        state.PauseTiming();
        glDeleteTextures(3, names);
        state.ResumeTiming();
    }
}

// Keeps the console output and remembers each benchmark's median for the table.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medianMs;
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports)
            if (run.aggregate_name == "median")
                medianMs[run.run_name.function_name] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(reports);
    }
};

void writeTable(const std::map<std::string, double> &ms, const char *path)
{
    FILE *out = std::fopen(path, "w");
    if (!out) return;
    auto row = [&](const char *what, const char *name, const char *floorName) {
        const double t = ms.at(name), floor = ms.at(floorName);
        std::fprintf(out, "| %s | %.1f | %.2f |\n", what, t, t / floor);
    };
    const double tgaRest =
        ms.at("LoadTGA") - ms.at("read TGA bytes") - ms.at("upload 4096x4096 RGBA");
    const double bmpRest =
        ms.at("LoadGLTextures") - ms.at("BMP reader x3") - ms.at("upload 3 x 1024x1024 RGB");
    std::fprintf(out, "| step | ms (median of 5) | against the raw read |\n|---|---:|---:|\n");
    row("`LoadTGA`, 4096 x 4096, 32 bits (64 MiB)", "LoadTGA", "read TGA bytes");
    row("raw read of its bytes from the page cache", "read TGA bytes", "read TGA bytes");
    row("its byte swap alone, in memory", "byte swap 4096x4096x4", "read TGA bytes");
    row("its upload alone (`glTexImage2D`, `GL_RGBA`)", "upload 4096x4096 RGBA", "read TGA bytes");
    std::fprintf(out, "| `LoadTGA` less read and upload (swap and the rest) | %.1f | %.2f |\n",
                 tgaRest, tgaRest / ms.at("read TGA bytes"));
    row("`LoadGLTextures`, 3 x 1024 x 1024, 24 bits (9 MiB)", "LoadGLTextures",
        "read BMP bytes x3");
    row("raw read of their bytes from the page cache", "read BMP bytes x3", "read BMP bytes x3");
    row("the BMP reader alone (file and conversion)", "BMP reader x3", "read BMP bytes x3");
    row("stb_image on the same files, for comparison", "stb_image BMP x3", "read BMP bytes x3");
    row("their upload alone (`glTexImage2D`, 3 components)", "upload 3 x 1024x1024 RGB",
        "read BMP bytes x3");
    std::fprintf(out, "| `LoadGLTextures` less reader and upload | %.1f | %.2f |\n", bmpRest,
                 bmpRest / ms.at("read BMP bytes x3"));
    std::fclose(out);
}

} // namespace

int main(int argc, char **argv)
{
    xt::ensureGlutWindow();
    if (argc > 1 && std::strcmp(argv[1], "--renderer") == 0) {
        std::printf("%s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
        return 0;
    }
    makePictures();
    readWhole(tgaPath()); // into the page cache

    const std::pair<const char *, void (*)(benchmark::State &)> cases[] = {
        {"read TGA bytes", rawReadTga},
        {"LoadTGA", loadTga},
        {"byte swap 4096x4096x4", byteSwapTga},
        {"upload 4096x4096 RGBA", uploadTga},
        {"read BMP bytes x3", rawReadBmps},
        {"LoadGLTextures", loadGlTextures},
        {"BMP reader x3", bmpReader},
        {"stb_image BMP x3", stbBmpReader},
        {"upload 3 x 1024x1024 RGB", uploadBmps},
    };
    for (const auto &[name, run] : cases)
        benchmark::RegisterBenchmark(name, run)
            ->Arg(32) // bits a pixel; only the byte swap reads it
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);

    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const char *table = std::getenv("BENCH_TABLE")) writeTable(reporter.medianMs, table);
    removePictures();
    return 0;
}

// libFuzzer target: the BMP reader as LoadBMP calls it, and the upload that LoadGLTextures
// makes of what it returns.
//
// The bytes become a file in the working folder, because the reader takes a file name. One
// GLUT window, made before the first input, keeps a GL context current for the whole process.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sanitizer/asan_interface.h>
#include <unistd.h>

#define main zantrel_main
#include "../../scene/mainTextura.cpp"
#undef main

#include "glwindow.h"

// A global, which the compiler must keep up to date: the reads that feed it cannot be left out.
unsigned checksum = 0;

// The window is made here, outside any input's time limit: on a busy machine a driver's first
// context can take longer to set up than an input may run.
extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    xt::ensureGlutWindow(16, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::string name = "fuzz-input-" + std::to_string(getpid()) + ".bmp";
    static GLuint uploadName = 0;
    if (uploadName == 0) glGenTextures(1, &uploadName);

    std::FILE *file = std::fopen(name.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (AUX_RGBImageRec *image = LoadBMP(name.c_str())) {
        // Every byte the record promises must lie in its block: AddressSanitizer's shadow
        // memory says so for the whole region at once, where reading each byte of a picture
        // of 16384 x 16384 would cost seconds an input. The first and last bytes are read too,
        // so that a wrong pointer shows as the usual report.
        const std::size_t bytes = std::size_t(image->sizeX) * std::size_t(image->sizeY) * 3;
        if (const void *bad = __asan_region_is_poisoned(image->data, bytes)) {
            std::fprintf(stderr, "record data shorter than %zu bytes: byte %td is outside\n", bytes,
                         static_cast<const unsigned char *>(bad) - image->data);
            std::abort();
        }
        checksum += image->data[0] + image->data[bytes - 1];
        // Upload and release exactly as LoadGLTextures does: one name is enough, reused. A
        // few bytes of RLE data can describe a picture of 16384 x 16384, which loads; its
        // upload only has llvmpipe fill a gigabyte for seconds, telling nothing about the
        // reader, so pictures of more than 2048 x 2048 pixels stay out of GL.
        if (bytes <= std::size_t(2048) * 2048 * 3) uploadBMP(image, uploadName);
        release(image);
    }
    std::remove(name.c_str());
    return 0;
}

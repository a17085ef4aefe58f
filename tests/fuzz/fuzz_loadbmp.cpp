// libFuzzer target: the BMP reader as LoadBMP calls it, and the upload that LoadGLTextures
// makes of what it returns.
//
// The bytes become a file in the working folder, because the reader takes a file name. One
// GLUT window, made on the first input, keeps a GL context current for the whole process.

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#define main zantrel_main
#include "../../scene/mainTextura.cpp"
#undef main

#include "glwindow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    xt::ensureGlutWindow(16, 16);
    static const std::string name = "fuzz-input-" + std::to_string(getpid()) + ".bmp";
    static GLuint uploadName = 0;
    if (uploadName == 0) glGenTextures(1, &uploadName);

    std::FILE *file = std::fopen(name.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (AUX_RGBImageRec *image = LoadBMP(name.c_str())) {
        // Upload and release exactly as LoadGLTextures does: one name is enough, reused.
        uploadBMP(image, uploadName);
        release(image);
    }
    std::remove(name.c_str());
    return 0;
}

// libFuzzer target: LoadTGA on any bytes, the upload to GL included.
//
// The bytes become a file in the working folder, because LoadTGA reads a named file and
// nothing else. One GLUT window, made before the first input, keeps a GL context current for the
// whole process, as zantrel's window does at start-up.

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#define main zantrel_main
#include "../../scene/mainTextura.cpp"
#undef main

#include "glwindow.h"

// The window is made here, outside any input's time limit: on a busy machine a driver's first
// context can take longer to set up than an input may run.
extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    xt::ensureGlutWindow(16, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::string name = "fuzz-input-" + std::to_string(getpid()) + ".tga";

    std::FILE *file = std::fopen(name.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    TextureImage image{};
    if (LoadTGA(&image, name.c_str())) {
        // zantrel keeps its one picture for good; here a thousand loads would pile up.
        std::free(image.imageData);
        glDeleteTextures(1, &image.texID);
    }
    std::remove(name.c_str());
    return 0;
}

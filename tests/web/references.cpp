// What the reference tools share: the kept frame, the PNG files, the command line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/glut.h>
#include <stb_image_write.h>
#include <unistd.h>

#include "references.h"
#include "xapp.h"

namespace {

std::string outDir;
std::vector<ref::Case> namedKeys;
xt::Image lastFrame;

} // namespace

void keepFrameThenSwap()
{
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    std::vector<unsigned char> rows(std::size_t(width) * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows run from the bottom, a picture's from the top.
    lastFrame.width = width;
    lastFrame.height = height;
    lastFrame.rgb.resize(rows.size());
    const std::size_t stride = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[std::size_t(height - 1 - y) * stride], stride,
                    &lastFrame.rgb[std::size_t(y) * stride]);
    glutSwapBuffers();
}

namespace ref {

void saveFrame(const std::string &name)
{
    const std::string path = outDir + "/" + name + ".png";
    if (lastFrame.width == 0 || !lastFrame.savePng(path)) {
        std::fprintf(stderr, "could not save %s\n", path.c_str());
        std::exit(1);
    }
}

const std::vector<Case> &cases()
{
    return namedKeys;
}

int run(int argc, char **argv, int (*programMain)(int, char **))
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT [NAME[=KEYS]]...\n", argv[0]);
        return 2;
    }
    char *absolute = realpath(argv[1], nullptr);
    if (absolute == nullptr) {
        std::fprintf(stderr, "no folder %s\n", argv[1]);
        return 2;
    }
    outDir = absolute;
    // The court alone has hundreds of references, each written anew at every run: quick to
    // write counts more than small.
    stbi_write_png_compression_level = 1;
    std::free(absolute);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto equals = arg.find('=');
        if (equals == std::string::npos)
            namedKeys.push_back({arg, ""});
        else
            namedKeys.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
    }
    // A test that gives the scene pictures of its own names their folder.
    const char *pictures = std::getenv("REFERENCES_RUN_DIR");
    const std::string folder = pictures && *pictures ? pictures : xt::runDir();
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "no run folder %s\n", folder.c_str());
        return 1;
    }
    char name[] = "reference";
    char *programArgv[] = {name, nullptr};
    return programMain(1, programArgv);
}

} // namespace ref

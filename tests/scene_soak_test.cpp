// zantrel drawn for 10,000 frames: neither its heap nor its GL objects grow. Every frame makes
// and releases a GLU quadric; one that were kept, or any other allocation or GL name left
// behind each frame, adds up to far more than the allowance here over the run.
//
// The frames go to a tiny window: the geometry of each frame still runs in full, only the
// pixels to fill are few, which keeps the run short. (In the sanitizer build, whose allocator
// glibc's figures do not see, LeakSanitizer watches every test that draws frames instead.)
#include <cstddef>
#include <cstdio>

#include <malloc.h>

#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main

#include <gtest/gtest.h>

#include <GL/freeglut_ext.h>

#include "scene_pictures.h"
#include "xapp.h"

namespace {

constexpr int kFrames = 10000;

// Bytes handed out by malloc and not yet freed: in the arenas, and in blocks of their own
// for the large ones. Both count, because glibc moves a block of a size it has seen freed
// from the one kind to the other (the driver frees and takes again one of 512 KiB early on).
std::size_t bytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The name GL hands out next for a texture and for a display list. GL gives the lowest names
// not in use, more or less: names kept each frame push these up by one a frame.
struct NextNames {
    GLuint texture, list;
};

NextNames nextNames()
{
    NextNames next{};
    glGenTextures(1, &next.texture);
    glDeleteTextures(1, &next.texture);
    next.list = glGenLists(1);
    glDeleteLists(next.list, 1);
    return next;
}

// The program's start-up, as far as drawing needs it: the pictures, the depth test and the spot.
void loadScene()
{
    loadScenePictures();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    resize(8, 8);
}

void drawFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        display();
        // Let freeglut answer the X server now and then, as its main loop would.
        if (i % 1000 == 0) glutMainLoopEvent();
    }
    glFinish();
}

TEST(SceneSoak, TenThousandFramesKeepHeapAndGlNamesFlat)
{
    loadScene();
    // A shot in flight adds the sphere to every frame.
    tiro.draw = 1;
    tiro.pY = 20; // above the target's box, so it never hits and stays in flight

    drawFrames(1000); // the driver's caches settle in the first frames
    const std::size_t before = bytesInUse();
    const NextNames namesBefore = nextNames();
    drawFrames(kFrames);
    const std::size_t after = bytesInUse();
    const NextNames namesAfter = nextNames();

    // The smallest block malloc hands out takes 32 bytes of the heap (a quadric's is one), so
    // even one such block kept a frame adds 320,000 bytes over the run. The allowance is well
    // under that, and far above what the driver shuffles between frames: a block of 64 KiB
    // now and then, and less than 10 KiB over the run on the whole.
    const std::size_t allowed = 128 * 1024;
    EXPECT_LE(after, before + allowed) << "in use before: " << before << " bytes, after: " << after;
    // A name kept a frame would move the next name on by 10,000.
    EXPECT_LE(namesAfter.texture, namesBefore.texture + 100)
        << "texture names handed out over the run: from " << namesBefore.texture << " to "
        << namesAfter.texture;
    EXPECT_LE(namesAfter.list, namesBefore.list + 100)
        << "display list names handed out over the run: from " << namesBefore.list << " to "
        << namesAfter.list;
    std::printf("heap in use: %zu bytes after the warm-up, %zu after %d frames; next texture "
                "name %u then %u, next list %u then %u\n",
                before, after, kFrames, namesBefore.texture, namesAfter.texture, namesBefore.list,
                namesAfter.list);
}

} // namespace

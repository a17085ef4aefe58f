// zantrel drawn for 100,000 frames: the memory in use stays flat. Every frame makes and
// releases a GLU quadric; one that were kept would add up to megabytes here.
//
// The frames go to a tiny window: the geometry of each frame still runs in full, only the
// pixels to fill are few, which keeps the run short in the sanitizer build.
#include <cstddef>
#include <cstdio>

#include <malloc.h>
#include <unistd.h>

#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main

#include <gtest/gtest.h>

#include <GL/freeglut_ext.h>

#include "scene_pictures.h"
#include "xapp.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SOAK_UNDER_ASAN
// From the sanitizer runtime's allocator interface; g++ ships the runtime but not the header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes handed out by malloc and not yet freed. ASan keeps its own heap, which glibc's
// statistics do not see.
std::size_t bytesInUse()
{
#ifdef SOAK_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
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

TEST(SceneSoak, AHundredThousandFramesKeepTheMemoryFlat)
{
    loadScene();
    // A shot in flight adds the sphere to every frame.
    tiro.draw = 1;
    tiro.pY = 20; // above the target's box, so it never hits and stays in flight

    drawFrames(2000); // the driver's caches settle in the first frames
    const std::size_t before = bytesInUse();
    drawFrames(98000);
    const std::size_t after = bytesInUse();

    // A kept quadric is some tens of bytes a frame, megabytes over the run; what the driver
    // may still shuffle between frames is far below that.
    const std::size_t allowed = 256 * 1024;
    EXPECT_LE(after, before + allowed) << "in use before: " << before << " bytes, after: " << after;
    std::printf("memory in use: %zu bytes after the warm-up, %zu after 100000 frames\n", before,
                after);
}

} // namespace

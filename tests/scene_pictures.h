// For in-process tests of the scene: include after scene/mainTextura.cpp. Makes a small GLUT
// window with the scene's callbacks and loads the four pictures from the run folder, as the
// program's start-up does before its main loop.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include "glwindow.h"
#include "xapp.h"

inline void loadScenePictures()
{
    xt::ensureGlutWindow(8, 8);
    glutDisplayFunc(display);
    glutReshapeFunc(resize);
    ASSERT_EQ(chdir(xt::runDir().c_str()), 0) << xt::runDir();
    ASSERT_TRUE(LoadGLTextures());
    ASSERT_TRUE(LoadTGA(&textures[0], "Target.tga"));
}

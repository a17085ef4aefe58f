// zantrel's start-up, in-process: main runs as the program runs it, in the run folder with its
// four pictures, up to the moment it would hand over to GLUT's main loop; the test then reads
// what main left behind in GL and in the program's state. Most of the lighting shows on screen
// only in a small place and for a moment (the spot's diffuse and specular colours and the
// material's shine light only the ball, and only while it flies inside the spot's cone), so it
// is read here, where main sets it.
#include <array>

#include <unistd.h>

#include <GL/glut.h>

struct MainLoopReached {};
[[noreturn]] void stopAtTheMainLoop()
{
    throw MainLoopReached{};
}
#define glutMainLoop stopAtTheMainLoop
#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main
#undef glutMainLoop

#include <gtest/gtest.h>

#include "xapp.h"

namespace {

// Runs main once in this process, in the folder where the build put the pictures.
void startScene()
{
    static bool started = false;
    if (started) return;
    started = true;
    ASSERT_EQ(chdir(xt::runDir().c_str()), 0) << xt::runDir();
    static char name[] = "zantrel";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    EXPECT_THROW(zantrel_main(argc, argv), MainLoopReached) << "main did not reach its main loop";
}

using Four = std::array<GLfloat, 4>;

Four light(GLenum what)
{
    Four value{};
    glGetLightfv(GL_LIGHT1, what, value.data());
    return value;
}

TEST(SceneStartUp, HangsOneSpotOverTheMiddlePointingStraightDown)
{
    startScene();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0)) << "the spot is the only light";
    EXPECT_EQ(light(GL_AMBIENT), (Four{0.6f, 0.6f, 0.6f, 1}));
    EXPECT_EQ(light(GL_DIFFUSE), (Four{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_EQ(light(GL_SPECULAR), (Four{0.8f, 0.8f, 0.8f, 1}));
    // Placed while the model-view matrix was the identity: world coordinates.
    EXPECT_EQ(light(GL_POSITION), (Four{0, 15, 0, 1}));
    Four direction{};
    glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction.data());
    EXPECT_EQ(direction, (Four{0, -1, 0, 0}));
    GLfloat cutoff = 0, exponent = 0, constant = 0, linear = 0, quadratic = 0;
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    glGetLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
    glGetLightfv(GL_LIGHT1, GL_CONSTANT_ATTENUATION, &constant);
    glGetLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, &linear);
    glGetLightfv(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, &quadratic);
    EXPECT_EQ(cutoff, 40);
    EXPECT_EQ(exponent, 2);
    EXPECT_EQ(constant, 1) << "no fall-off with distance";
    EXPECT_EQ(linear, 0);
    EXPECT_EQ(quadratic, 0);
    Four ambient{};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    EXPECT_EQ(ambient, (Four{0.6f, 0.6f, 0.6f, 1}));
}

// Colour material gives every object its ambient and diffuse colour; the specular colour and
// the shine are the material's own, the same on both sides.
TEST(SceneStartUp, GivesTheMaterialAWhiteShineOnBothSides)
{
    startScene();
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    GLint face = 0, parameter = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    EXPECT_EQ(face, GL_FRONT_AND_BACK);
    EXPECT_EQ(parameter, GL_AMBIENT_AND_DIFFUSE);
    for (GLenum side : {GL_FRONT, GL_BACK}) {
        Four specular{};
        GLfloat shininess = 0;
        glGetMaterialfv(side, GL_SPECULAR, specular.data());
        glGetMaterialfv(side, GL_SHININESS, &shininess);
        EXPECT_EQ(specular, (Four{1, 1, 1, 1})) << (side == GL_FRONT ? "front" : "back");
        EXPECT_EQ(shininess, 60) << (side == GL_FRONT ? "front" : "back");
    }
}

TEST(SceneStartUp, BlendsTestsDepthAndTexturesFromTheFirstFrame)
{
    startScene();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glutGet(GLUT_WINDOW_DOUBLEBUFFER));
    EXPECT_GT(glutGet(GLUT_WINDOW_DEPTH_SIZE), 0);
}

// Four pictures under four names of their own; the shot at rest and the camera at its start.
TEST(SceneStartUp, LoadsFourPicturesAndPutsTheShotAtRest)
{
    startScene();
    const GLuint names[] = {texture[0], texture[1], texture[2], textures[0].texID};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(glIsTexture(names[i])) << "picture " << i;
        for (int j = 0; j < i; ++j)
            EXPECT_NE(names[i], names[j]) << "pictures " << j << " and " << i;
    }
    EXPECT_EQ(tiro.pX, -10);
    EXPECT_EQ(tiro.pY, -10);
    EXPECT_EQ(tiro.pZ, -10);
    EXPECT_EQ(tiro.draw, 0);
    EXPECT_EQ(flagTarget, 0);
    const std::array<GLfloat, 7> camera{cX, cY, cZ, dX, dY, dZ, teta};
    EXPECT_EQ(camera, (std::array<GLfloat, 7>{0, 2, 4, 0, 1, -1, 5}));
}

} // namespace

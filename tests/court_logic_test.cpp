// brixano's exact numbers: the ball's travel tick by tick through its own timer callback, and
// where the court's box lands among the matrices. The program's source is included with its
// main renamed, so the test drives the same state and callbacks that GLUT drives.
#define main brixano_main
#include "../court/brixano.cpp"
#undef main

#include <gtest/gtest.h>

#include "glwindow.h"

namespace {

struct Travel {
    int ticks;
    int ballX; // centre of the ball after that many ticks
};

void PrintTo(const Travel &travel, std::ostream *out)
{
    *out << travel.ticks << " ticks, x = " << travel.ballX;
}

class CourtTravel : public ::testing::TestWithParam<Travel> {
  protected:
    void SetUp() override
    {
        // bola asks GLUT for a redisplay and its next tick, which needs a window.
        xt::ensureGlutWindow();
        direcao = 1;
        movebola = 0;
    }
};

TEST_P(CourtTravel, BallCentreAfterTicks)
{
    for (int tick = 0; tick < GetParam().ticks; ++tick) bola(1);
    EXPECT_EQ(200 + movebola, GetParam().ballX) << "after " << GetParam().ticks << " ticks";
}

// Right to 490 in the first 290 ticks, then 380 ticks a leg between 490 and 110, turning
// on the tick that reaches the end.
INSTANTIATE_TEST_SUITE_P(Ticks, CourtTravel,
                         ::testing::Values(Travel{0, 200}, Travel{1, 201}, Travel{290, 490},
                                           Travel{291, 489}, Travel{290 + 380, 110},
                                           Travel{290 + 380 + 1, 111},
                                           Travel{290 + 2 * 380, 490},
                                           Travel{290 + 2 * 380 + 1, 489}),
                         [](const auto &instance) { return "after" + std::to_string(instance.param.ticks); });

TEST(CourtMatrices, BoxIsInTheModelViewAndProjectionStaysIdentity)
{
    xt::ensureGlutWindow();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW); // as a fresh context starts
    glLoadIdentity();
    init();

    // glOrtho(0, 600, 0, 400, -1, 1), column by column.
    const GLfloat box[16] = {2.0f / 600, 0, 0, 0, 0, 2.0f / 400, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    GLfloat modelView[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(modelView[i], box[i]) << "model-view element " << i;
        EXPECT_FLOAT_EQ(projection[i], i % 5 == 0 ? 1.0f : 0.0f) << "projection element " << i;
    }
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    for (GLfloat channel : clear) EXPECT_EQ(channel, 0.0f) << "clear colour is not black";
}

} // namespace

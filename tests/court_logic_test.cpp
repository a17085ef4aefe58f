// brixano's exact numbers: the ball's travel tick by tick through its own timer callback, where
// each frame draws the ball, and where the court's box lands among the matrices. The program's
// source is included with its main renamed, so the test drives the same state and callbacks
// that GLUT drives; its buffer swap goes through a seam that keeps the frame it shows.
#include <vector>

#include <GL/glut.h>

void keepFrameThenSwap();
#define glutSwapBuffers keepFrameThenSwap
#define main brixano_main
#include "../court/brixano.cpp"
#undef main
#undef glutSwapBuffers

#include <gtest/gtest.h>

#include "glwindow.h"

namespace {

// The program's own start, taken before any test changes it: the travel below runs from there.
const int startDirection = direcao;
const int startOffset = movebola;

// The court's size, so that one court unit is one pixel, as in the window the program opens.
void courtWindow()
{
    xt::ensureGlutWindow(600, 400, GLUT_DOUBLE | GLUT_RGB);
}

// The program's init, from both matrices the identity and the model-view selected, as a fresh
// context starts: init multiplies its box onto whatever matrix is current.
void initFromFreshMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    init();
}

// The last frame display() showed, rows from the bottom, one byte a pixel (its red channel:
// everything drawn is white on black).
std::vector<unsigned char> shown;

bool whiteAt(int x, int row)
{
    return shown[std::size_t(row) * 600 + std::size_t(x)] >= 250;
}

// Where the white run through (x, row) ends in the direction (dx, drow): its last column when
// it runs along the row, its last row when it runs up or down the column.
int whiteRunEnd(int x, int row, int dx, int drow)
{
    while (x + dx >= 0 && x + dx < 600 && row + drow >= 0 && row + drow < 400 &&
           whiteAt(x + dx, row + drow))
        x += dx, row += drow;
    return dx != 0 ? x : row;
}

struct Travel {
    int ticks;
    int ballX; // centre of the ball after that many ticks
    // The paddle the ball's square then overlaps: -1 the left, 1 the right, 0 neither.
    int touches;
};

void PrintTo(const Travel &travel, std::ostream *out)
{
    *out << travel.ticks << " ticks, x = " << travel.ballX;
}

class CourtTravel : public ::testing::TestWithParam<Travel> {
  protected:
    void SetUp() override
    {
        // bola asks GLUT for a redisplay and its next tick, which needs a window. Each test
        // starts from the ball the parameter's ticks carried from the program's own start.
        courtWindow();
        direcao = startDirection;
        movebola = startOffset;
        for (int tick = 0; tick < GetParam().ticks; ++tick)
            bola(1);
    }
};

TEST_P(CourtTravel, BallCentreAfterTicks)
{
    EXPECT_EQ(200 + movebola, GetParam().ballX) << "after " << GetParam().ticks << " ticks";
}

// Where the frame after those ticks shows the ball: centred on its column, on row 210.
TEST_P(CourtTravel, FrameShowsTheBallThere)
{
    initFromFreshMatrices();
    display();
    ASSERT_EQ(shown.size(), 600u * 400u);

    const int x = GetParam().ballX;
    ASSERT_TRUE(whiteAt(x, 210)) << "no ball at x = " << x;
    const int from = whiteRunEnd(x, 210, -1, 0), to = whiteRunEnd(x, 210, 1, 0);
    // The ball's square is 15 pixels, 7 on either side of its centre; where it overlaps a
    // paddle, the white run goes on into the paddle's stroke about x = 100 or x = 500.
    if (GetParam().touches < 0)
        EXPECT_LE(from, 100) << "the ball at x = " << x << " does not reach the left paddle";
    else
        EXPECT_EQ(from, x - 7) << "left edge of the ball at x = " << x;
    if (GetParam().touches > 0)
        EXPECT_GE(to, 500) << "the ball at x = " << x << " does not reach the right paddle";
    else
        EXPECT_EQ(to, x + 7) << "right edge of the ball at x = " << x;
    EXPECT_EQ(whiteRunEnd(x, 210, 0, -1), 203) << "the ball's lowest row";
    EXPECT_EQ(whiteRunEnd(x, 210, 0, 1), 217) << "the ball's highest row";
}

// Right to 490 in the first 290 ticks, then 380 ticks a leg between 490 and 110, turning
// on the tick that reaches the end. At a turn, and a tick either side of it, the ball's
// square overlaps the paddle's stroke.
INSTANTIATE_TEST_SUITE_P(
    Ticks, CourtTravel,
    ::testing::Values(Travel{0, 200, 0}, Travel{1, 201, 0}, Travel{290, 490, 1},
                      Travel{291, 489, 1}, Travel{290 + 380, 110, -1},
                      Travel{290 + 380 + 1, 111, -1}, Travel{290 + 2 * 380, 490, 1},
                      Travel{290 + 2 * 380 + 1, 489, 1}),
    [](const auto &instance) { return "after" + std::to_string(instance.param.ticks); });

TEST(CourtStart, TheBallStartsAtX200HeadingRight)
{
    EXPECT_EQ(startOffset, 0);
    EXPECT_EQ(startDirection, 1);
}

TEST(CourtMatrices, BoxIsInTheModelViewAndProjectionStaysIdentity)
{
    courtWindow();
    initFromFreshMatrices();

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
    for (GLfloat channel : clear)
        EXPECT_EQ(channel, 0.0f) << "clear colour is not black";
}

} // namespace

void keepFrameThenSwap()
{
    shown.assign(600u * 400u, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 600, 400, GL_RED, GL_UNSIGNED_BYTE, shown.data());
    glutSwapBuffers();
}

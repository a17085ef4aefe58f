// zantrel's camera keys, tiled squares and shot, in-process with a real GL context: exact camera
// values after each key, the matrices the keys leave behind, how the picture lies on each tile
// of the floor and the glass plane and where they end, and the shot's flight driven tick by tick
// the way GLUT drives it, with a frame drawn after every tick.
#define main zantrel_main
#include "../scene/mainTextura.cpp"
#undef main

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "glwindow.h"

namespace {

struct Camera {
    GLfloat cX, cY, cZ, dX, dY, dZ;
};

Camera camera()
{
    return {::cX, ::cY, ::cZ, ::dX, ::dY, ::dZ};
}

void type(const std::string &keys)
{
    for (char c : keys)
        key((unsigned char)c, 0, 0);
}

using Matrix = std::array<GLfloat, 16>;

Matrix projection()
{
    Matrix m{};
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    return m;
}

// What the view set-up must load for this camera, built here with the same GLU calls.
Matrix projectionFor(const Camera &c)
{
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(60, 1.0, 1.0, 500);
    gluLookAt(c.cX, c.cY, c.cZ, c.dX, c.dY, c.dZ, 0, 1, 0);
    Matrix m = projection();
    glPopMatrix();
    glMatrixMode(mode);
    return m;
}

// The state at start-up, as main and the first reshape leave it.
class Scene : public ::testing::Test {
  protected:
    void SetUp() override
    {
        xt::ensureGlutWindow();
        ::cX = 0, ::cY = 2, ::cZ = 4;
        ::dX = 0, ::dY = 1, ::dZ = -1;
        flagTarget = 0;
        tiro = Tiro{};
        tiro.pX = tiro.pY = tiro.pZ = -10;
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_LIGHT1);
        resize(400, 400);
    }
};

// ---- Camera --------------------------------------------------------------------------------

struct CameraCase {
    const char *name;
    std::string keys;
    Camera expected;
    float tolerance; // 0: exact
};

void PrintTo(const CameraCase &c, std::ostream *out)
{
    *out << c.name;
}

class CameraKeys : public Scene, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraKeys, MoveTheCameraAndLoadItIntoTheProjection)
{
    const CameraCase &c = GetParam();
    type(c.keys);
    const Camera got = camera();
    const std::array<GLfloat, 6> want{c.expected.cX, c.expected.cY, c.expected.cZ,
                                      c.expected.dX, c.expected.dY, c.expected.dZ};
    const std::array<GLfloat, 6> have{got.cX, got.cY, got.cZ, got.dX, got.dY, got.dZ};
    const char *names[] = {"cX", "cY", "cZ", "dX", "dY", "dZ"};
    for (int i = 0; i < 6; ++i) {
        if (c.tolerance == 0)
            EXPECT_EQ(have[i], want[i]) << names[i];
        else
            EXPECT_NEAR(have[i], want[i], c.tolerance) << names[i];
    }
    EXPECT_EQ(projection(), projectionFor(got));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION) << "a camera key leaves the projection matrix selected";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CameraKeys,
    ::testing::Values(
        CameraCase{"Forward", "8", {0, 2, -1, 0, 1, -6}, 0},
        CameraCase{"Back", "5", {0, 2, 9, 0, 1, 4}, 0},
        CameraCase{"ForwardThenBack", "85", {0, 2, 4, 0, 1, -1}, 0},
        CameraCase{"Left", "4", {0, 2, 4, -0.43556f, 1, -0.98099f}, 1e-5f},
        CameraCase{"LeftThenRight", "46", {0, 2, 4, 0, 1, -1}, 1e-5f},
        CameraCase{"Right", "6", {0, 2, 4, 0.43556f, 1, -0.98099f}, 1e-5f},
        // Pi taken as 3.14: 72 turns fall about 0.18 degrees short of a full circle.
        CameraCase{"SeventyTwoLeft", std::string(72, '4'), {0, 2, 4, 0.0159f, 1, -1.0f}, 5e-4f},
        // Forward after a quarter turn left goes along -x.
        CameraCase{"QuarterLeftThenForward",
                   std::string(18, '4') + "8",
                   {-5.0f, 2, 3.99602f, -10.0f, 1, 3.99204f},
                   1e-4f},
        CameraCase{"UpTwice", "ss", {0, 4, 4, 0, 3, -1}, 0},
        CameraCase{"DownTwice", "aa", {0, 0, 4, 0, -1, -1}, 0},
        CameraCase{"BelowTheFloor", "aaaa", {0, -2, 4, 0, -3, -1}, 0}),
    [](const auto &test) { return std::string(test.param.name); });

TEST_F(Scene, SeventyTwoLeftTurnsEndSlightlyRightOfTheStart)
{
    type(std::string(72, '4'));
    EXPECT_GT(::dX, 0.01f);
    EXPECT_NEAR(::dX, 0.016f, 0.001f);
    EXPECT_NEAR(::dZ, -1.000f, 0.001f);
}

TEST_F(Scene, KeysOutsideTheTableChangeNothing)
{
    const Camera before = camera();
    const Matrix matrix = projection();
    for (char c : std::string("QDSAIOUKL2790 .,xXzZ\t\r")) {
        key((unsigned char)c, 0, 0);
        const Camera after = camera();
        EXPECT_TRUE(after.cX == before.cX && after.cY == before.cY && after.cZ == before.cZ &&
                    after.dX == before.dX && after.dY == before.dY && after.dZ == before.dZ)
            << "key '" << c << "' moved the camera";
        EXPECT_EQ(projection(), matrix) << "key '" << c << "'";
        EXPECT_EQ(tiro.draw, 0) << "key '" << c << "' fired";
        EXPECT_TRUE(glIsEnabled(GL_LIGHT1)) << "key '" << c << "'";
        GLint modes[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(modes[0], GL_FILL) << "key '" << c << "'";
    }
}

struct StateKey {
    char key;
    GLenum polygonMode;
    bool light;
    bool fires;
};

// How a case reads in test listings, in place of its raw bytes.
void PrintTo(const StateKey &c, std::ostream *out)
{
    *out << "key '" << c.key << "'";
}

class StateKeys : public Scene, public ::testing::WithParamInterface<StateKey> {};

TEST_P(StateKeys, ChangeTheirStateAndLeaveTheProjectionAlone)
{
    const StateKey &c = GetParam();
    type("4s8"); // away from the start, so a reload of the start camera would show
    const Camera before = camera();
    const Matrix matrix = projection();
    if (c.key == 'k') glDisable(GL_LIGHT1);

    key((unsigned char)c.key, 0, 0);

    EXPECT_EQ(projection(), matrix);
    EXPECT_EQ(camera().dX, before.dX);
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(GLenum(modes[0]), c.polygonMode);
    EXPECT_EQ(GLenum(modes[1]), c.polygonMode);
    EXPECT_EQ(bool(glIsEnabled(GL_LIGHT1)), c.light);
    EXPECT_EQ(tiro.draw != 0, c.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StateKeys,
    ::testing::Values(StateKey{'o', GL_POINT, true, false}, StateKey{'i', GL_LINE, true, false},
                      StateKey{'u', GL_FILL, true, false}, StateKey{'k', GL_FILL, true, false},
                      StateKey{'l', GL_FILL, false, false}, StateKey{'d', GL_FILL, true, true}),
    [](const auto &test) { return std::string(1, test.param.key); });

TEST_F(Scene, ResizeKeepsTheAspectRatioAtOne)
{
    type("8");
    resize(800, 400);
    EXPECT_EQ(projection(), projectionFor(camera()));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 400);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

// ---- The tiled squares, from straight above ----------------------------------------------------

// A 2 x 2 picture with one colour a quadrant, in GL's (s, t): red at low s and t, green at high
// s, blue at high t, yellow at both. The quadrant a point of a tile shows tells how the picture
// lies on that tile.
const GLubyte kQuadrants[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};

struct Texel {
    int r, g, b;
    bool operator==(const Texel &o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream &operator<<(std::ostream &out, const Texel &c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Texel quadrant(double s, double t)
{
    const GLubyte *p = kQuadrants + 3 * ((t < 0.5 ? 0 : 2) + (s < 0.5 ? 0 : 1));
    return {p[0], p[1], p[2]};
}

// Draws one tiled square unlit and untextured but for the quadrant picture, on black, seen
// from straight above with x to the right and z downwards, `reach` units from the middle to
// each side of the 400 x 400 window. Returns the colour at each asked world point (x, z).
class FromAbove {
  public:
    FromAbove(GLfloat tam, GLfloat d, double reach) : reach_(reach)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-reach, reach, -reach, reach, -1, 1);
        glRotatef(90, 1, 0, 0); // the plane y = 0 faces the viewer, z grows downwards
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, kQuadrants);
        glEnable(GL_TEXTURE_2D);
        glColor3f(0.5f, 0.5f, 0.5f); // the square must set its own white
        DesenhaChao(tam, d);
        glFinish();
    }
    ~FromAbove()
    {
        glDeleteTextures(1, &name_);
        glPopAttrib();
    }
    Texel at(double x, double z) const
    {
        const int px = int((x / reach_ + 1) / 2 * 400), py = int((-z / reach_ + 1) / 2 * 400);
        GLubyte rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

  private:
    double reach_;
    GLuint name_ = 0;
};

struct TiledSquare {
    const char *name;
    GLfloat tam, d;
};

void PrintTo(const TiledSquare &c, std::ostream *out)
{
    *out << c.name;
}

class TiledSquares : public Scene, public ::testing::WithParamInterface<TiledSquare> {};

// Each tile shows the whole picture, s along +x and t along +z; the square ends at -TAM and
// +TAM on both axes, the first and last tiles included and nothing beyond.
TEST_P(TiledSquares, ShowThePictureOnEveryTileAndEndAtTheirSize)
{
    const TiledSquare &c = GetParam();
    const FromAbove view(c.tam, c.d, 1.2 * c.tam);
    const int tiles = int(2 * c.tam / c.d);
    for (int i : {0, 1, tiles / 2, tiles - 1})
        for (int j : {0, tiles / 2 - 1, tiles - 1})
            for (double s : {0.25, 0.75})
                for (double t : {0.25, 0.75}) {
                    const double x = -c.tam + (i + s) * c.d, z = -c.tam + (j + t) * c.d;
                    EXPECT_EQ(view.at(x, z), quadrant(s, t))
                        << "tile " << i << ", " << j << " at (s, t) = (" << s << ", " << t
                        << "), world (" << x << ", 0, " << z << ")";
                }
    const double out = c.tam + c.d / 4, middle = c.d / 4;
    for (const auto &[x, z] : {std::pair{out, middle}, std::pair{-out, middle},
                               std::pair{middle, out}, std::pair{middle, -out}})
        EXPECT_EQ(view.at(x, z), (Texel{0, 0, 0}))
            << "beyond the square at (" << x << ", 0, " << z << ")";
}

INSTANTIATE_TEST_SUITE_P(OfTheFrame, TiledSquares,
                         ::testing::Values(TiledSquare{"Floor", 100, 5},
                                           TiledSquare{"GlassPlane", 10, 1}),
                         [](const auto &test) { return std::string(test.param.name); });

// A step or a size of 0 or less draws nothing, and returns.
TEST_F(Scene, ATiledSquareOfNoSizeOrNoStepDrawsNothing)
{
    for (const TiledSquare &c : {TiledSquare{"NoStep", 10, 0}, TiledSquare{"NegativeStep", 10, -1},
                                 TiledSquare{"NoSize", 0, 1}}) {
        const FromAbove view(c.tam, c.d, 12);
        for (double x : {-9.5, -0.5, 0.5, 9.5})
            EXPECT_EQ(view.at(x, x), (Texel{0, 0, 0}))
                << c.name << " at (" << x << ", 0, " << x << ")";
    }
}

// ---- Shot ----------------------------------------------------------------------------------

// One tick of the newest shot's timer chain, as GLUT would deliver it.
void tick()
{
    timer(tirosDisparados);
}

// Fires from the current camera and flies the shot as GLUT would: a frame at firing and one
// after every tick. Returns the step at which the target was hit, or -1 when the flight ended
// without a hit.
int flyShot()
{
    const int before = flagTarget;
    type("d");
    for (int ticks = 0; ticks < 30; ++ticks) {
        display();
        if (flagTarget != before) return tiro.n;
        tick();
        if (!tiro.draw) return -1;
    }
    ADD_FAILURE() << "the flight never ended";
    return -2;
}

struct ShotCase {
    const char *name;
    std::string keys; // pressed before firing
    int hitStep;      // -1: a miss
};

void PrintTo(const ShotCase &c, std::ostream *out)
{
    *out << c.name;
}

class Shot : public Scene, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Shot, HitsAtItsStepOrMisses)
{
    const ShotCase &c = GetParam();
    type(c.keys);
    EXPECT_EQ(flyShot(), c.hitStep);
    EXPECT_EQ(flagTarget, c.hitStep >= 0 ? 1 : 0);
    EXPECT_EQ(tiro.draw, 0);
}

INSTANTIATE_TEST_SUITE_P(
    FromTheCamera, Shot,
    ::testing::Values(ShotCase{"StartCamera", "", 5}, ShotCase{"HeightThreeOnTheTopEdge", "s", 5},
                      ShotCase{"HeightFourAbove", "ss", -1},
                      ShotCase{"HeightZeroOnTheBottomEdge", "aa", 5},
                      ShotCase{"HeightMinusOneBelow", "aaa", -1}, ShotCase{"OneBack", "5", 6},
                      ShotCase{"TwoBack", "55", 7}, ShotCase{"ThreeBack", "555", 8},
                      ShotCase{"FourBack", "5555", 9}, ShotCase{"FiveBack", "55555", 10},
                      ShotCase{"SixBackOutOfRange", "555555", -1},
                      ShotCase{"FiveForwardInsideTheBox", "88888", 0},
                      ShotCase{"TurnedAQuarterAway", std::string(18, '4'), -1},
                      ShotCase{"TurnedRoundAway", std::string(36, '6'), -1},
                      // One turn bends step 5 to x = -2.2, still inside the box; two
                      // turns either way bend it to x = -4.3 or 4.3, beside the box.
                      ShotCase{"TurnedOnce", "4", 5},
                      ShotCase{"TurnedTwiceLeftPassesBeside", "44", -1},
                      ShotCase{"TurnedTwiceRightPassesBeside", "66", -1}),
    [](const auto &test) { return std::string(test.param.name); });

// The hit box, face by face: x from -3 to 3, height from 0 to 3 and z from -23 to -17, every
// bound included, and the nearest single-precision value beyond each bound outside. The shot
// is put in flight at a chosen place and one frame is drawn, which runs the test. One test
// runs the whole table: a row costs a frame, a test of its own would cost a process.
struct BoxCase {
    const char *name;
    GLfloat x, y, z; // where the shot was fired from; y is its height
    bool hit;
    GLfloat stepX = 0, stepZ = 0; // one step, and the steps flown, when it got there in flight
    GLint steps = 0;
};

GLfloat beyond(GLfloat bound, GLfloat outwards)
{
    return std::nextafter(bound, outwards);
}

const BoxCase kBoxCases[] = {
    {"Middle", 0, 1.5f, -20, true},
    {"OnTheLeftFace", -3, 1.5f, -20, true},
    {"JustLeftOfIt", beyond(-3, -4), 1.5f, -20, false},
    {"OnTheRightFace", 3, 1.5f, -20, true},
    {"JustRightOfIt", beyond(3, 4), 1.5f, -20, false},
    {"OnTheNearFace", 0, 1.5f, -17, true},
    {"JustNearerThanIt", 0, 1.5f, beyond(-17, 0), false},
    {"OnTheFarFace", 0, 1.5f, -23, true},
    {"JustFartherThanIt", 0, 1.5f, beyond(-23, -24), false},
    {"OnTheFloor", 0, 0, -20, true},
    {"JustBelowIt", 0, beyond(0, -1), -20, false},
    {"OnTheTop", 0, 3, -20, true},
    {"JustAboveIt", 0, beyond(3, 4), -20, false},
    {"InTheNearLowerLeftCorner", -3, 0, -17, true},
    {"InTheFarUpperRightCorner", 3, 3, -23, true},
    {"BesideTheTargetAtItsDepth", 4, 1.5f, -20, false},
    {"BehindTheTarget", 0, 1.5f, -26, false},
    // In flight the place is the start plus the steps flown: 1 + 8 x 0.25 reaches the right
    // face, one step more passes it.
    {"StepsOntoTheRightFace", 1, 1.5f, -20, true, 0.25f, 0, 8},
    {"StepsPastTheRightFace", 1, 1.5f, -20, false, 0.25f, 0, 9},
    {"StepsOntoTheNearFace", 0, 1.5f, -1, true, 0, -2, 8},
    {"StepsShortOfTheNearFace", 0, 1.5f, -1, false, 0, -2, 7},
};

TEST_F(Scene, TheHitBoxHoldsInsideAndOnEveryFaceAndNotJustBeyond)
{
    for (const BoxCase &c : kBoxCases) {
        SCOPED_TRACE(c.name);
        flagTarget = 0;
        tiro = Tiro{};
        tiro.pX = c.x, tiro.pY = c.y, tiro.pZ = c.z;
        tiro.dX = c.stepX, tiro.dZ = c.stepZ;
        tiro.n = c.steps;
        tiro.draw = 1;
        display();
        EXPECT_EQ(flagTarget, c.hit ? 1 : 0);
        EXPECT_EQ(tiro.draw, c.hit ? 0 : 1) << "a hit ends the shot, a miss leaves it in flight";
    }
}

TEST_F(Scene, ASecondHitSwitchesThePictureBack)
{
    EXPECT_EQ(flyShot(), 5);
    EXPECT_EQ(flagTarget, 1);
    EXPECT_EQ(flyShot(), 5);
    EXPECT_EQ(flagTarget, 0);
}

TEST_F(Scene, FiringCopiesTheEyeAndTheViewOffset)
{
    type("4s");
    type("d");
    EXPECT_EQ(tiro.pX, ::cX);
    EXPECT_EQ(tiro.pY, ::cY);
    EXPECT_EQ(tiro.pZ, ::cZ);
    EXPECT_EQ(tiro.dX, ::dX - ::cX);
    EXPECT_EQ(tiro.dZ, ::dZ - ::cZ);
    EXPECT_EQ(tiro.n, 0);
    EXPECT_EQ(tiro.draw, 1);
}

TEST_F(Scene, AFlightEndsAtTheFirstTickAfterStepTen)
{
    type(std::string(36, '4') + "d"); // away from the target
    for (int step = 1; step <= 10; ++step) {
        tick();
        ASSERT_EQ(tiro.n, step);
        ASSERT_EQ(tiro.draw, 1) << "at step " << step;
    }
    tick();
    EXPECT_EQ(tiro.n, 10);
    EXPECT_EQ(tiro.draw, 0);
}

TEST_F(Scene, NoShotNoHitAndNoChange)
{
    tiro.pX = 0, tiro.pY = 1, tiro.pZ = -20; // inside the box, but not in flight
    display();
    display();
    EXPECT_EQ(flagTarget, 0);
}

// A second shot fired mid-flight starts over from the current camera at step 0, and the
// ticks of the first shot's chain end that chain without moving the new shot.
TEST_F(Scene, ARefireFliesAtTheNormalPaceAndStillHits)
{
    type(std::string(18, '4') + "d"); // a first shot, away from the target
    const int firstChain = tirosDisparados;
    tick();
    tick();
    ASSERT_EQ(tiro.n, 2);
    type(std::string(18, '6') + "d"); // facing the target again
    ASSERT_EQ(tiro.n, 0);

    std::string stepsTested;
    int hitStep = -1;
    for (int ticks = 0; ticks < 12 && hitStep < 0; ++ticks) {
        display();
        stepsTested += std::to_string(tiro.n);
        if (flagTarget) hitStep = tiro.n;
        timer(firstChain); // the old chain falls due too, and must not move the shot
        tick();
    }
    EXPECT_EQ(hitStep, 5);
    EXPECT_EQ(stepsTested, "012345") << "every step drawn and tested once";
}

TEST_F(Scene, AStaleTickEndsItsChainWithoutTouchingTheShot)
{
    type("d");
    const int firstChain = tirosDisparados;
    type("d");
    tiro.n = 3;
    timer(firstChain);
    EXPECT_EQ(tiro.n, 3);
    EXPECT_EQ(tiro.draw, 1);
    tick();
    EXPECT_EQ(tiro.n, 4);
}

} // namespace

// quorvel's exact state, in-process: what main sets up, what each key does to the switches,
// the enables and the projection matrix, what a reshape keeps and drops, and which callbacks
// ask for a frame. The program's own main runs, with a real window and GL context; only its
// endless event loop is left out, and the tests then call the callbacks the way GLUT would.

#include <GL/glut.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

// main's last step would never return; everything before it is what the tests look at.
static void skipMainLoop() {}
// Every frame the program asks for is counted on its way to GLUT, and the idle callback it
// registers is kept.
static int redisplays = 0;
static void countRedisplay();
static void (*registeredIdle)() = nullptr;
static void keepIdle(void (*callback)());
#define glutMainLoop() skipMainLoop()
#define glutPostRedisplay() countRedisplay()
#define glutIdleFunc keepIdle
#define main quorvel_main
#include "../lighting/main.cpp"
#undef main
#undef glutIdleFunc
#undef glutPostRedisplay
#undef glutMainLoop

static void countRedisplay()
{
    ++redisplays;
    glutPostRedisplay();
}

static void keepIdle(void (*callback)())
{
    registeredIdle = callback;
    glutIdleFunc(callback);
}

namespace {

// Column-major, as OpenGL keeps its matrices.
using Matrix = std::vector<float>;

Matrix current(GLenum which)
{
    Matrix m(16);
    glGetFloatv(which, m.data());
    return m;
}

Matrix multiply(const Matrix &a, const Matrix &b)
{
    Matrix m(16, 0.0f);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                m[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return m;
}

const Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// glOrtho(-1, 1, -1, 1, -1, 1): only z is flipped.
const Matrix kOrtho = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// A turn about one of the axes, worked out by hand rather than asked of OpenGL.
Matrix turn(double degrees, int axis)
{
    const double rad = degrees * M_PI / 180.0;
    const float c = float(std::cos(rad)), s = float(std::sin(rad));
    Matrix m = kIdentity;
    const int i = (axis + 1) % 3, j = (axis + 2) % 3; // the plane the turn happens in
    m[i * 4 + i] = c;
    m[j * 4 + j] = c;
    m[i * 4 + j] = s;  // column i, row j
    m[j * 4 + i] = -s; // column j, row i
    return m;
}

::testing::AssertionResult matrixNear(const Matrix &expected, const Matrix &actual,
                                      float tolerance = 1e-5f)
{
    for (int k = 0; k < 16; ++k) {
        if (std::fabs(expected[k] - actual[k]) > tolerance) {
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            failure << "element " << k << " (column " << k / 4 << ", row " << k % 4
                    << "): expected " << expected[k] << ", got " << actual[k] << "\nexpected:";
            for (float v : expected)
                failure << ' ' << v;
            failure << "\nactual:  ";
            for (float v : actual)
                failure << ' ' << v;
            return failure;
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<float> floats(std::initializer_list<float> values)
{
    return values;
}

std::vector<float> lightValue(GLenum light, GLenum name)
{
    std::vector<float> v(4);
    glGetLightfv(light, name, v.data());
    return v;
}

bool enabled(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

const GLenum kSwitched[] = {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2};

// What main leaves behind, taken before any test can change it.
struct StartUp {
    bool colorMaterial, lighting, light0, light1, light2;
    bool light3, depthTest, texture2d, cullFace;
    GLint matrixMode;
    Matrix projection, modelview;
    GLint viewport[4];
};
StartUp startUp;

void startOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    static char name[] = "quorvel";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    quorvel_main(argc, argv);

    startUp = {enabled(GL_COLOR_MATERIAL),
               enabled(GL_LIGHTING),
               enabled(GL_LIGHT0),
               enabled(GL_LIGHT1),
               enabled(GL_LIGHT2),
               enabled(GL_LIGHT3),
               enabled(GL_DEPTH_TEST),
               enabled(GL_TEXTURE_2D),
               enabled(GL_CULL_FACE),
               0,
               current(GL_PROJECTION_MATRIX),
               current(GL_MODELVIEW_MATRIX),
               {0, 0, 0, 0}};
    glGetIntegerv(GL_MATRIX_MODE, &startUp.matrixMode);
    glGetIntegerv(GL_VIEWPORT, startUp.viewport);
}

class Quorvel : public ::testing::Test {
  protected:
    void SetUp() override
    {
        startOnce();
        // Every test starts from the program's start state: switches on, lights on, and the
        // reshape GLUT sends before the first frame.
        L = L0 = L1 = L2 = 1;
        for (GLenum capability : kSwitched)
            glEnable(capability);
        resize(640, 480);
    }
};

TEST_F(Quorvel, StartsWithColourMaterialLightingAndThreeLightsOnly)
{
    startOnce();
    EXPECT_TRUE(startUp.colorMaterial);
    EXPECT_TRUE(startUp.lighting);
    EXPECT_TRUE(startUp.light0);
    EXPECT_TRUE(startUp.light1);
    EXPECT_TRUE(startUp.light2);
    EXPECT_FALSE(startUp.light3);
    EXPECT_FALSE(startUp.depthTest);
    EXPECT_FALSE(startUp.texture2d);
    EXPECT_FALSE(startUp.cullFace);
    // A frame drawn where it is seen would flicker, white and square, as fast as frames come.
    // Asked for as well as got: where no single-buffered visual with a depth buffer exists
    // (Mesa's in Xvfb), GLUT falls back to a double-buffered one.
    EXPECT_TRUE(glutGet(GLUT_INIT_DISPLAY_MODE) & GLUT_DOUBLE);
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_EQ(GL_TRUE, doubleBuffered);
    EXPECT_EQ(1, L);
    EXPECT_EQ(1, L0);
    EXPECT_EQ(1, L1);
    EXPECT_EQ(1, L2);
    // main chooses no matrix and turns nothing: the reshape does the viewing set-up.
    EXPECT_EQ(GL_MODELVIEW, startUp.matrixMode);
    EXPECT_TRUE(matrixNear(kIdentity, startUp.projection));
    EXPECT_TRUE(matrixNear(kIdentity, startUp.modelview));
    // The viewport the rest of the run keeps: the window's first size.
    EXPECT_EQ(0, startUp.viewport[0]);
    EXPECT_EQ(0, startUp.viewport[1]);
    EXPECT_EQ(640, startUp.viewport[2]);
    EXPECT_EQ(480, startUp.viewport[3]);
}

TEST_F(Quorvel, EachLightHasItsHueItsPlaceAndNoAmbient)
{
    struct Case {
        GLenum light;
        std::vector<float> colour, position;
    };
    const Case cases[] = {
        {GL_LIGHT0, floats({0.7f, 0, 0, 1}), floats({1, 0, 1, 1})},  // red, right
        {GL_LIGHT1, floats({0, 0.7f, 0, 1}), floats({-1, 0, 1, 1})}, // green, left
        {GL_LIGHT2, floats({0, 0, 0.7f, 1}), floats({0, 1, 1, 1})},  // blue, above
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "light " << c.light - GL_LIGHT0);
        EXPECT_EQ(c.colour, lightValue(c.light, GL_DIFFUSE));
        EXPECT_EQ(c.colour, lightValue(c.light, GL_SPECULAR));
        // Set while the model-view matrix was the identity: eye coordinates as written.
        EXPECT_EQ(c.position, lightValue(c.light, GL_POSITION));
        EXPECT_EQ(floats({0, 0, 0, 1}), lightValue(c.light, GL_AMBIENT));
    }
}

TEST_F(Quorvel, MaterialIsShinyWhiteOnBothFacesUnderADimGreyAmbient)
{
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        SCOPED_TRACE(face == GL_FRONT ? "front" : "back");
        std::vector<float> specular(4);
        glGetMaterialfv(face, GL_SPECULAR, specular.data());
        EXPECT_EQ(floats({1, 1, 1, 1}), specular);
        GLfloat shininess = 0;
        glGetMaterialfv(face, GL_SHININESS, &shininess);
        EXPECT_EQ(60.0f, shininess);
    }
    std::vector<float> ambient(4);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    EXPECT_EQ(floats({0.2f, 0.2f, 0.2f, 1}), ambient);

    // The current colour, white, is what the lights and the ambient reflect from.
    GLint face = 0, parameter = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    EXPECT_EQ(GL_FRONT_AND_BACK, face);
    EXPECT_EQ(GL_AMBIENT_AND_DIFFUSE, parameter);
    GLboolean twoSided = GL_TRUE;
    glGetBooleanv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(GL_FALSE, twoSided);
}

TEST_F(Quorvel, EachSwitchKeyTogglesItsOwnCapabilityOnly)
{
    struct Case {
        unsigned char key;
        int *lightSwitch;
        GLenum capability;
    };
    const Case cases[] = {
        {'l', &L, GL_LIGHTING},
        {'0', &L0, GL_LIGHT0},
        {'1', &L1, GL_LIGHT1},
        {'2', &L2, GL_LIGHT2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "key '" << c.key << "'");
        key(c.key, 0, 0);
        EXPECT_EQ(0, *c.lightSwitch);
        EXPECT_FALSE(enabled(c.capability));
        for (const Case &other : cases) {
            if (&other == &c) continue;
            EXPECT_EQ(1, *other.lightSwitch);
            EXPECT_TRUE(enabled(other.capability));
        }
        key(c.key, 0, 0);
        EXPECT_EQ(1, *c.lightSwitch);
        EXPECT_TRUE(enabled(c.capability));
    }
}

TEST_F(Quorvel, UpperCaseAndUnknownKeysTouchNoSwitchAndNoMatrix)
{
    for (unsigned char k : {'L', 'Q', 'W', 'A', 'S', 'Z', 'X', '3', ' ', 'e'}) {
        SCOPED_TRACE(::testing::Message() << "key '" << k << "'");
        key(k, 0, 0);
        EXPECT_EQ(1, L);
        EXPECT_EQ(1, L0);
        EXPECT_EQ(1, L1);
        EXPECT_EQ(1, L2);
        for (GLenum capability : kSwitched)
            EXPECT_TRUE(enabled(capability));
        EXPECT_TRUE(matrixNear(kOrtho, current(GL_PROJECTION_MATRIX)));
    }
}

// Whatever changed the enables behind the switches' back, the next key puts them right.
TEST_F(Quorvel, EveryKeyRederivesTheEnablesFromTheSwitches)
{
    for (unsigned char k : {'Q', 'q', '0'}) {
        SCOPED_TRACE(::testing::Message() << "key '" << k << "'");
        L = 0;
        L1 = 0;
        L0 = k == '0' ? 0 : 1; // '0' itself turns L0 back on
        L2 = 1;
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT1);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT2);
        key(k, 0, 0);
        EXPECT_FALSE(enabled(GL_LIGHTING));
        EXPECT_TRUE(enabled(GL_LIGHT0));
        EXPECT_FALSE(enabled(GL_LIGHT1));
        EXPECT_TRUE(enabled(GL_LIGHT2));
    }
}

TEST_F(Quorvel, RotationKeysTurnTheProjectionFiveDegreesAboutTheirAxis)
{
    struct Case {
        unsigned char key;
        double degrees;
        int axis; // 0 x, 1 y, 2 z
    };
    const Case cases[] = {
        {'q', 5, 0}, {'w', -5, 0}, {'a', 5, 1}, {'s', -5, 1}, {'z', 5, 2}, {'x', -5, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "key '" << c.key << "'");
        resize(640, 480);
        key(c.key, 0, 0);
        EXPECT_TRUE(
            matrixNear(multiply(kOrtho, turn(c.degrees, c.axis)), current(GL_PROJECTION_MATRIX)));
        // A second press turns on from where the first left off.
        key(c.key, 0, 0);
        EXPECT_TRUE(matrixNear(multiply(kOrtho, turn(2 * c.degrees, c.axis)),
                               current(GL_PROJECTION_MATRIX)));
        EXPECT_TRUE(matrixNear(kIdentity, current(GL_MODELVIEW_MATRIX)));
    }
}

TEST_F(Quorvel, TurnsPileUpInKeyOrderAndOppositeKeysCancel)
{
    key('q', 0, 0);
    key('a', 0, 0);
    EXPECT_TRUE(matrixNear(multiply(multiply(kOrtho, turn(5, 0)), turn(5, 1)),
                           current(GL_PROJECTION_MATRIX)));

    for (const char *pair : {"qw", "as", "zx", "wq"}) {
        SCOPED_TRACE(pair);
        resize(640, 480);
        key(pair[0], 0, 0);
        key(pair[1], 0, 0);
        EXPECT_TRUE(matrixNear(kOrtho, current(GL_PROJECTION_MATRIX)));
    }

    resize(640, 480);
    for (int press = 0; press < 72; ++press)
        key('z', 0, 0);
    EXPECT_TRUE(matrixNear(kOrtho, current(GL_PROJECTION_MATRIX), 1e-4f));
}

TEST_F(Quorvel, AReshapeDropsTheTurnsAndKeepsTheFirstViewport)
{
    const int sizes[][2] = {{800, 600}, {200, 100}, {640, 480}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
        key('q', 0, 0);
        key('a', 0, 0);
        key('z', 0, 0);
        key('0', 0, 0);
        glMatrixMode(GL_MODELVIEW);
        glShadeModel(GL_FLAT);
        resize(size[0], size[1]);

        EXPECT_TRUE(matrixNear(kOrtho, current(GL_PROJECTION_MATRIX)));
        EXPECT_TRUE(matrixNear(kIdentity, current(GL_MODELVIEW_MATRIX)));
        GLint mode = 0, shading = 0, viewport[4] = {};
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_SHADE_MODEL, &shading);
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(GL_PROJECTION, mode);
        EXPECT_EQ(GL_SMOOTH, shading);
        EXPECT_EQ(0, viewport[0]);
        EXPECT_EQ(0, viewport[1]);
        EXPECT_EQ(640, viewport[2]);
        EXPECT_EQ(480, viewport[3]);
        // The switches outlive a reshape.
        EXPECT_EQ(0, L0);
        key('0', 0, 0);
    }
}

// Frames come without pause from the idle callback, which is what the frame-rate benchmark
// measures; and every key asks for a frame of its own, so that what it changed is shown
// without waiting on the idle loop.
TEST_F(Quorvel, IdleAndEveryKeyButEscapeAskForAFrame)
{
    EXPECT_EQ(&idle, registeredIdle) << "main registers no idle callback of its own";
    redisplays = 0;
    idle();
    EXPECT_EQ(1, redisplays) << "idle";
    for (unsigned char k : {'l', '0', '1', '2', 'q', 'w', 'a', 's', 'z', 'x', 'Q', ' '}) {
        SCOPED_TRACE(::testing::Message() << "key '" << k << "'");
        redisplays = 0;
        key(k, 0, 0);
        EXPECT_EQ(1, redisplays);
    }
}

TEST_F(Quorvel, AFrameClearsToWhiteAndLeavesMatricesColourAndNormalAlone)
{
    key('q', 0, 0);
    const Matrix turned = current(GL_PROJECTION_MATRIX);
    glClearColor(0, 0, 0, 0);
    display();
    display();

    std::vector<float> clear(4), colour(4), normal(3);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    glGetFloatv(GL_CURRENT_NORMAL, normal.data());
    EXPECT_EQ(floats({1, 1, 1, 1}), clear);
    EXPECT_EQ(floats({1, 1, 1, 1}), colour);
    EXPECT_EQ(floats({0, 0, 1}), normal);
    // Frames do not turn the square further: only keys do.
    EXPECT_TRUE(matrixNear(turned, current(GL_PROJECTION_MATRIX)));
    EXPECT_TRUE(matrixNear(kIdentity, current(GL_MODELVIEW_MATRIX)));
    EXPECT_FALSE(enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
}

} // namespace

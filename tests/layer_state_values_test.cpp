// What the web edition's layer hands back for the values a program sets, and the errors it
// records, for the entry points whose exact numbers a picture cannot show: in-process, with a
// real window and GL context. Built twice (tests/CMakeLists.txt), over the layer and over
// Mesa, from the same table: the values each row expects are Mesa's own, so that the Mesa
// build shows they are right and the layer's build that the layer gives the same.
#include <GL/glut.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Values {
    const char *name;
    std::function<void()> set;                 // the calls that set (or fail to set) a value
    GLenum error;                              // the error they record, or GL_NO_ERROR
    std::function<std::vector<double>()> get;  // the values read back afterwards
    std::vector<double> expected;
};

void PrintTo(const Values &values, std::ostream *out)
{
    *out << values.name;
}

std::vector<double> textureEnvironmentColor()
{
    GLfloat color[4];
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    return {color[0], color[1], color[2], color[3]};
}

std::vector<double> textureEnvironmentColorAsIntegers()
{
    GLint color[4];
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    return {double(color[0]), double(color[1]), double(color[2]), double(color[3])};
}

std::vector<double> textureEnvironmentMode()
{
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    GLfloat asFloat = 0;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &asFloat);
    return {double(mode), asFloat};
}

void setColor(float r, float g, float b, float a)
{
    const GLfloat color[4] = {r, g, b, a};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
}

const std::vector<Values> kValues = {
    // The texture environment.
    {"environment_starts_modulating", [] {}, GL_NO_ERROR, textureEnvironmentMode,
     {GL_MODULATE, GL_MODULATE}},
    {"environment_color_starts_clear", [] {}, GL_NO_ERROR, textureEnvironmentColor, {0, 0, 0, 0}},
    {"environment_mode_each",
     [] {
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
     },
     GL_NO_ERROR, textureEnvironmentMode, {GL_BLEND, GL_BLEND}},
    // A float mode is cut to a whole number, as an enum takes it.
    {"environment_mode_from_float",
     [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLfloat(GL_DECAL) + 0.4f); }, GL_NO_ERROR,
     textureEnvironmentMode, {GL_DECAL, GL_DECAL}},
    {"environment_mode_from_vectors",
     [] {
         const GLint replace = GL_REPLACE;
         glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &replace);
         const GLfloat decal = GL_DECAL;
         glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &decal);
     },
     GL_NO_ERROR, textureEnvironmentMode, {GL_DECAL, GL_DECAL}},
    {"environment_mode_refused",
     [] {
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_NEAREST);
     },
     GL_INVALID_ENUM, textureEnvironmentMode, {GL_REPLACE, GL_REPLACE}},
    {"environment_target_refused",
     [] { glTexEnvi(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, GL_DECAL); }, GL_INVALID_ENUM,
     textureEnvironmentMode, {GL_MODULATE, GL_MODULATE}},
    {"environment_parameter_refused",
     [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_MIN_FILTER, GL_DECAL); }, GL_INVALID_ENUM,
     textureEnvironmentMode, {GL_MODULATE, GL_MODULATE}},
    // The colour is clamped to [0, 1] when it is set.
    {"environment_color_clamped", [] { setColor(-1, 2, 0.5f, 1); }, GL_NO_ERROR,
     textureEnvironmentColor, {0, 1, 0.5, 1}},
    // Integers span [-1, 1], their largest value 1: (2c + 1) / (2^32 - 1).
    {"environment_color_from_integers",
     [] {
         const GLint color[4] = {0x7fffffff, 0, 0x3fffffff, -0x7fffffff};
         glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
     },
     GL_NO_ERROR, textureEnvironmentColor, {1, GLfloat(1 / 4294967295.0), 0.5, 0}},
    // Read as integers, 1 is the largest one and the rest in proportion, toward zero.
    {"environment_color_as_integers", [] { setColor(0.5f, 1, 0, 0.25f); }, GL_NO_ERROR,
     textureEnvironmentColorAsIntegers, {1073741823, 2147483647, 0, 536870911}},
    {"environment_query_refused",
     [] {
         GLint mode = 5;
         glGetTexEnviv(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, &mode);
     },
     GL_INVALID_ENUM, textureEnvironmentMode, {GL_MODULATE, GL_MODULATE}},
};

// The switches a row may have set: whether blending and the depth test are on.
std::vector<double> switches()
{
    return {double(glIsEnabled(GL_BLEND)), double(glIsEnabled(GL_DEPTH_TEST))};
}

void pushes(int count, GLbitfield mask)
{
    for (int i = 0; i < count; ++i)
        glPushAttrib(mask);
}

const std::vector<Values> kStacks = {
    // The attribute stacks: 16 deep, as Mesa's.
    {"attributes_sixteen_deep", [] { pushes(16, GL_ENABLE_BIT); }, GL_NO_ERROR, switches, {0, 0}},
    {"attributes_overflow",
     [] {
         pushes(16, GL_ENABLE_BIT);
         glEnable(GL_BLEND);
         glPushAttrib(GL_ENABLE_BIT); // refused: the pop below takes back the 16th push
         glEnable(GL_DEPTH_TEST);
         glPopAttrib();
     },
     GL_STACK_OVERFLOW, switches, {0, 0}},
    {"attributes_underflow", [] { glPopAttrib(); }, GL_STACK_UNDERFLOW, switches, {0, 0}},
    {"attributes_pop_what_was_pushed",
     [] {
         glEnable(GL_BLEND);
         glPushAttrib(GL_DEPTH_BUFFER_BIT);
         glDisable(GL_BLEND);
         glEnable(GL_DEPTH_TEST);
         glPopAttrib();
     },
     GL_NO_ERROR, switches, {0, 0}},
    {"attributes_nothing_pushed",
     [] {
         glPushAttrib(0);
         glEnable(GL_BLEND);
         glPopAttrib();
     },
     GL_NO_ERROR, switches, {1, 0}},
    {"client_attributes_overflow",
     [] {
         for (int i = 0; i < 17; ++i)
             glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
     },
     GL_STACK_OVERFLOW, switches, {0, 0}},
    {"client_attributes_underflow", [] { glPopClientAttrib(); }, GL_STACK_UNDERFLOW, switches,
     {0, 0}},
};

// The names a row of lists works with: list(1) ... list(6), after every name made a list
// before the row (glGenLists hands out names after the greatest ever made, which a process that
// runs many rows has made many of).
GLuint origin = 0;

GLuint list(GLuint k)
{
    return origin + k;
}

// Whether each of list(1) ... list(6) is a list.
std::vector<double> listNames()
{
    std::vector<double> used;
    for (GLuint k = 1; k <= 6; ++k)
        used.push_back(glIsList(list(k)));
    return used;
}

void emptyList(GLuint name)
{
    glNewList(name, GL_COMPILE);
    glEndList();
}

// Whether fog is on.
std::vector<double> fogSwitch()
{
    return {double(glIsEnabled(GL_FOG))};
}

const std::vector<Values> kFog = {
    {"fog_switched_on", [] { glEnable(GL_FOG); }, GL_NO_ERROR, fogSwitch, {1}},
    {"fog_density_refused", [] { glFogf(GL_FOG_DENSITY, -1); }, GL_INVALID_VALUE, fogSwitch, {0}},
    {"fog_mode_refused", [] { glFogi(GL_FOG_MODE, GL_NEAREST); }, GL_INVALID_ENUM, fogSwitch, {0}},
    {"fog_mode_from_float", [] { glFogf(GL_FOG_MODE, GLfloat(GL_EXP2)); }, GL_NO_ERROR, fogSwitch,
     {0}},
    {"fog_parameter_refused", [] { glFogf(GL_FOG_HINT, 1); }, GL_INVALID_ENUM, fogSwitch, {0}},
    {"fog_kept_by_its_group",
     [] {
         glPushAttrib(GL_FOG_BIT);
         glEnable(GL_FOG);
         glPopAttrib();
     },
     GL_NO_ERROR, fogSwitch, {0}},
};

// Clip plane 1's equation in eye coordinates, and whether it is on.
std::vector<double> clipPlaneOne()
{
    GLdouble equation[4] = {0, 0, 0, 0};
    glGetClipPlane(GL_CLIP_PLANE1, equation);
    return {equation[0], equation[1], equation[2], equation[3], double(glIsEnabled(GL_CLIP_PLANE1))};
}

void setClipPlaneOne(double a, double b, double c, double d)
{
    const GLdouble equation[4] = {a, b, c, d};
    glClipPlane(GL_CLIP_PLANE1, equation);
}

const std::vector<Values> kClipPlanes = {
    {"clip_plane_starts_zero", [] {}, GL_NO_ERROR, clipPlaneOne, {0, 0, 0, 0, 0}},
    {"clip_plane_as_given", [] { setClipPlaneOne(1, -0.5, 0.25, 2); }, GL_NO_ERROR, clipPlaneOne,
     {1, -0.5, 0.25, 2, 0}},
    // Placed by the model-view matrix's inverse: a move shifts the plane's constant, a scale
    // divides its normal.
    {"clip_plane_moved",
     [] {
         glTranslatef(2, 0, 0);
         setClipPlaneOne(1, 0, 0, 0);
     },
     GL_NO_ERROR, clipPlaneOne, {1, 0, 0, -2, 0}},
    {"clip_plane_scaled",
     [] {
         glScalef(2, 4, 1);
         setClipPlaneOne(1, 1, 0, 3);
     },
     GL_NO_ERROR, clipPlaneOne, {0.5, 0.25, 0, 3, 0}},
    {"clip_plane_switched_on", [] { glEnable(GL_CLIP_PLANE1); }, GL_NO_ERROR, clipPlaneOne,
     {0, 0, 0, 0, 1}},
    {"clip_plane_kept_by_its_group",
     [] {
         glPushAttrib(GL_TRANSFORM_BIT);
         glEnable(GL_CLIP_PLANE1);
         setClipPlaneOne(1, 2, 3, 4);
         glPopAttrib();
     },
     GL_NO_ERROR, clipPlaneOne, {0, 0, 0, 0, 0}},
    {"clip_plane_refused",
     [] {
         setClipPlaneOne(1, 0, 0, 0);
         const GLdouble other[4] = {0, 1, 0, 0};
         glClipPlane(GL_CLIP_PLANE0 + 8, other); // Mesa's and the layer's eight are 0 ... 7
     },
     GL_INVALID_ENUM, clipPlaneOne, {1, 0, 0, 0, 0}},
};

const std::vector<Values> kLists = {
    // glGenLists hands out the first names in a row that no list has, each an empty list.
    {"lists_generated", [] { EXPECT_EQ(glGenLists(3), list(1)); }, GL_NO_ERROR, listNames,
     {1, 1, 1, 0, 0, 0}},
    // After the greatest name ever made a list, even where names below it are free.
    {"lists_generated_after_those_made",
     [] {
         emptyList(list(2));
         EXPECT_EQ(glGenLists(2), list(3));
         EXPECT_EQ(glGenLists(1), list(5));
         glDeleteLists(list(4), 2);
         EXPECT_EQ(glGenLists(1), list(6));
     },
     GL_NO_ERROR, listNames, {0, 1, 1, 0, 0, 1}},
    {"lists_generated_none", [] { EXPECT_EQ(glGenLists(0), 0u); }, GL_NO_ERROR, listNames,
     {0, 0, 0, 0, 0, 0}},
    {"lists_generated_refused", [] { EXPECT_EQ(glGenLists(-1), 0u); }, GL_INVALID_VALUE,
     listNames, {0, 0, 0, 0, 0, 0}},
    // A name becomes a list at glEndList, not before.
    {"list_made_at_its_end",
     [] {
         glNewList(list(4), GL_COMPILE);
         EXPECT_EQ(glIsList(list(4)), GL_FALSE);
         glEndList();
     },
     GL_NO_ERROR, listNames, {0, 0, 0, 1, 0, 0}},
    {"lists_deleted",
     [] {
         for (GLuint k = 1; k <= 6; ++k)
             emptyList(list(k));
         glDeleteLists(list(2), 3);
         glDeleteLists(list(6), 0);
     },
     GL_NO_ERROR, listNames, {1, 0, 0, 0, 1, 1}},
    {"lists_deleted_refused",
     [] {
         emptyList(list(1));
         glDeleteLists(list(1), -1);
     },
     GL_INVALID_VALUE, listNames, {1, 0, 0, 0, 0, 0}},
    {"list_zero_refused", [] { glNewList(0, GL_COMPILE); }, GL_INVALID_VALUE, listNames,
     {0, 0, 0, 0, 0, 0}},
    {"list_mode_refused", [] { glNewList(list(1), GL_COMPILE + 5); }, GL_INVALID_ENUM, listNames,
     {0, 0, 0, 0, 0, 0}},
    // One list at a time: the second glNewList is refused, the first goes on.
    {"list_inside_list_refused",
     [] {
         glNewList(list(1), GL_COMPILE);
         glNewList(list(2), GL_COMPILE);
         glEndList();
     },
     GL_INVALID_OPERATION, listNames, {1, 0, 0, 0, 0, 0}},
    {"list_end_refused", [] { glEndList(); }, GL_INVALID_OPERATION, listNames,
     {0, 0, 0, 0, 0, 0}},
    // A kept call reports its error when the list runs, not when it is made.
    {"list_errors_when_run",
     [] {
         glNewList(list(1), GL_COMPILE);
         glDepthFunc(0x1234);
         glEndList();
         EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
         glCallList(list(1));
     },
     GL_INVALID_ENUM, listNames, {1, 0, 0, 0, 0, 0}},
    {"list_errors_at_once_when_executed",
     [] {
         glNewList(list(1), GL_COMPILE_AND_EXECUTE);
         glDepthFunc(0x1234);
         EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
         glEndList();
         glCallList(list(1));
     },
     GL_INVALID_ENUM, listNames, {1, 0, 0, 0, 0, 0}},
    // What a list runs is what it kept: a switch set in it, none of those that run at once.
    {"list_keeps_switches",
     [] {
         glNewList(list(1), GL_COMPILE);
         glEnable(GL_BLEND);
         glEndList();
         EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
         glCallList(list(1));
     },
     GL_NO_ERROR, switches, {1, 0}},
    {"list_calls_refused_between_begin_and_end",
     [] {
         glNewList(list(1), GL_COMPILE);
         glEnable(GL_BLEND);
         glEndList();
         glBegin(GL_POINTS);
         glCallList(list(1));
         glEnd();
     },
     GL_INVALID_OPERATION, switches, {0, 0}},
    {"list_calls_refused_kinds",
     [] {
         glCallLists(-1, GL_UNSIGNED_BYTE, nullptr);
         EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
         glCallLists(1, GL_DOUBLE, nullptr);
     },
     GL_INVALID_ENUM, listNames, {0, 0, 0, 0, 0, 0}},
};

class StateValues : public ::testing::TestWithParam<Values> {
  protected:
    static void SetUpTestSuite()
    {
        static bool open = false;
        if (open) return;
        int argc = 1;
        char name[] = "layer_state_values_test";
        char *argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
        glutInitWindowSize(32, 32);
        glutCreateWindow(name);
        open = true;
    }

    void SetUp() override
    {
        origin = glGenLists(1);
        glDeleteLists(origin, 1);
    }

    // Every value a row may set, back where OpenGL starts it, and the stacks empty.
    void TearDown() override
    {
        for (int i = 0; i < 17; ++i) {
            glPopAttrib();
            glPopClientAttrib();
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        glDeleteLists(origin, 10);
        glLoadIdentity();
        setClipPlaneOne(0, 0, 0, 0);
        glDisable(GL_CLIP_PLANE1);
        glDisable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_EXP);
        glFogf(GL_FOG_DENSITY, 1);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        setColor(0, 0, 0, 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the reset's own calls";
    }
};

TEST_P(StateValues, AreWhatMesaHandsBack)
{
    const Values &values = GetParam();
    while (glGetError() != GL_NO_ERROR) {
    }
    values.set();
    EXPECT_EQ(glGetError(), values.error);
    const std::vector<double> got = values.get();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "reading the values back";
    ASSERT_EQ(got.size(), values.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], values.expected[i]) << "value " << i;
}

std::string valuesName(const ::testing::TestParamInfo<Values> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, StateValues, ::testing::ValuesIn(kValues), valuesName);
INSTANTIATE_TEST_SUITE_P(Stacks, StateValues, ::testing::ValuesIn(kStacks), valuesName);
INSTANTIATE_TEST_SUITE_P(Lists, StateValues, ::testing::ValuesIn(kLists), valuesName);
INSTANTIATE_TEST_SUITE_P(Fog, StateValues, ::testing::ValuesIn(kFog), valuesName);
INSTANTIATE_TEST_SUITE_P(ClipPlanes, StateValues, ::testing::ValuesIn(kClipPlanes), valuesName);

} // namespace

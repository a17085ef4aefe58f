// Between glBegin and glEnd OpenGL 1.1 takes only what describes vertices (glVertex, glColor,
// glIndex, glNormal, glTexCoord, glEvalCoord, glEvalPoint, glMaterial, glEdgeFlag,
// glCallList(s), glArrayElement); any other call records GL_INVALID_OPERATION and does nothing.
// Here every other entry point of the web edition's layer is called there, once each, in-process
// with a real window and GL context.
//
// Built twice (tests/CMakeLists.txt): over the layer (LAYER_STATE), where the layer's whole state
// is compared field by field before and after the refused call, and each call is also shown to
// change that state when it is made outside glBegin/glEnd, so that no row passes for a call that
// changes nothing anyway; and over Mesa, which shows that the errors asked of the layer are
// OpenGL's own. Both compare the window's pixels before and after.
#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef LAYER_STATE
#include "device.h"
#include "draw.h"
#include "layer.h"
#endif

namespace {

constexpr int kSize = 32;

// What a call changes when OpenGL takes it: the state, the window's pixels, or neither (it asks
// or hints, or draws what was collected, and nothing was).
enum class Changes { state, pixels, nothing };

struct Refused {
    const char *name;
    std::function<void()> call;
    Changes changes = Changes::state;
};

// The texture that every test makes afresh, for the calls that name one.
GLuint texture = 0;

// Where glGenTextures writes its names: a refused call writes none.
constexpr GLuint kUnwritten = 77;
// What a query that is refused leaves where it would write.
constexpr GLint kUnwrittenValue = 55;
GLuint generated[2];

void PrintTo(const Refused &refused, std::ostream *out)
{
    *out << refused.name;
}

const GLfloat kMatrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0.5f, 0, 0, 1};
const GLdouble kMatrixD[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0.5, 0, 0, 1};
const GLfloat kRed[4] = {1, 0, 0, 1};
const GLint kHalf[4] = {0x3fffffff, 0x3fffffff, 0x3fffffff, 0x7fffffff};
const GLubyte kPixels[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};

const std::vector<Refused> kRefused = {
    // Switches and settings.
    {"glEnable", [] { glEnable(GL_BLEND); }},
    {"glDisable", [] { glDisable(GL_NORMALIZE); }},
    {"glIsEnabled", [] { EXPECT_EQ(glIsEnabled(GL_NORMALIZE), GL_FALSE); }, Changes::nothing},
    {"glBlendFunc", [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }},
    {"glAlphaFunc", [] { glAlphaFunc(GL_GREATER, 0.5f); }},
    {"glDepthFunc", [] { glDepthFunc(GL_ALWAYS); }},
    {"glDepthMask", [] { glDepthMask(GL_FALSE); }},
    {"glDepthRange", [] { glDepthRange(0.25, 0.75); }},
    {"glColorMask", [] { glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE); }},
    {"glScissor", [] { glScissor(1, 2, 3, 4); }},
    {"glViewport", [] { glViewport(1, 2, 3, 4); }},
    {"glClearColor", [] { glClearColor(0, 1, 0, 1); }},
    {"glClearDepth", [] { glClearDepth(0.5); }},
    {"glClear", [] { glClear(GL_COLOR_BUFFER_BIT); }, Changes::pixels},
    {"glPolygonMode", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }},
    {"glCullFace", [] { glCullFace(GL_FRONT); }},
    {"glFrontFace", [] { glFrontFace(GL_CW); }},
    {"glLineWidth", [] { glLineWidth(3); }},
    {"glPointSize", [] { glPointSize(4); }},
    {"glPolygonOffset", [] { glPolygonOffset(1, 2); }},
    {"glLineStipple", [] { glLineStipple(3, 0x0f0f); }},
    {"glPolygonStipple",
     [] {
         GLubyte mask[128] = {};
         glPolygonStipple(mask);
     }},
    {"glClipPlane",
     [] {
         const GLdouble plane[4] = {1, 2, 3, 4};
         glClipPlane(GL_CLIP_PLANE1, plane);
     }},
    {"glGetClipPlane",
     [] {
         GLdouble plane[4] = {kUnwrittenValue, 0, 0, 0};
         glGetClipPlane(GL_CLIP_PLANE1, plane);
         EXPECT_EQ(plane[0], kUnwrittenValue);
     },
     Changes::nothing},
    {"glFogf", [] { glFogf(GL_FOG_DENSITY, 0.5f); }},
    {"glFogi", [] { glFogi(GL_FOG_MODE, GL_LINEAR); }},
    {"glFogfv", [] { glFogfv(GL_FOG_COLOR, kRed); }},
    {"glFogiv", [] { glFogiv(GL_FOG_COLOR, kHalf); }},
    // Its corners would otherwise join the primitive being given.
    {"glRectf", [] { glRectf(-0.5f, -0.5f, 0.5f, 0.5f); }, Changes::pixels},
    {"glRecti", [] { glRecti(-1, -1, 1, 1); }, Changes::pixels},
    {"glHint", [] { glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); }, Changes::nothing},
    {"glFlush", [] { glFlush(); }, Changes::nothing},
    {"glFinish", [] { glFinish(); }, Changes::nothing},
    // It reports no error there, and records its own.
    {"glGetError", [] { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }, Changes::nothing},
    // Matrices; the fixture has pushed one, moved, on the model-view stack.
    {"glMatrixMode", [] { glMatrixMode(GL_PROJECTION); }},
    {"glLoadIdentity", [] { glLoadIdentity(); }},
    {"glLoadMatrixf", [] { glLoadMatrixf(kMatrix); }},
    {"glLoadMatrixd", [] { glLoadMatrixd(kMatrixD); }},
    {"glMultMatrixf", [] { glMultMatrixf(kMatrix); }},
    {"glMultMatrixd", [] { glMultMatrixd(kMatrixD); }},
    {"glPushMatrix", [] { glPushMatrix(); }},
    {"glPopMatrix", [] { glPopMatrix(); }},
    {"glTranslatef", [] { glTranslatef(1, 2, 3); }},
    {"glTranslated", [] { glTranslated(1, 2, 3); }},
    {"glScalef", [] { glScalef(1, 2, 3); }},
    {"glScaled", [] { glScaled(1, 2, 3); }},
    {"glRotatef", [] { glRotatef(30, 0, 0, 1); }},
    {"glRotated", [] { glRotated(30, 1, 1, 0); }},
    {"glOrtho", [] { glOrtho(-2, 2, -2, 2, -2, 2); }},
    {"glFrustum", [] { glFrustum(-1, 1, -1, 1, 1, 3); }},
    // GLU, through the OpenGL calls it makes.
    {"gluOrtho2D", [] { gluOrtho2D(-2, 2, -2, 2); }},
    {"gluPerspective", [] { gluPerspective(60, 1.5, 1, 10); }},
    {"gluLookAt", [] { gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0); }},
    // Lighting.
    {"glLightfv", [] { glLightfv(GL_LIGHT1, GL_DIFFUSE, kRed); }},
    {"glLightiv", [] { glLightiv(GL_LIGHT1, GL_AMBIENT, kHalf); }},
    {"glLightf", [] { glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 30); }},
    {"glLighti", [] { glLighti(GL_LIGHT0, GL_SPOT_EXPONENT, 8); }},
    {"glLightModelfv", [] { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kRed); }},
    {"glLightModeliv", [] { glLightModeliv(GL_LIGHT_MODEL_AMBIENT, kHalf); }},
    {"glLightModelf", [] { glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1); }},
    {"glLightModeli", [] { glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1); }},
    {"glColorMaterial", [] { glColorMaterial(GL_FRONT, GL_EMISSION); }},
    {"glShadeModel", [] { glShadeModel(GL_FLAT); }},
    // Textures and the pixel store.
    {"glGenTextures", [] { glGenTextures(2, generated); }},
    {"glBindTexture", [] { glBindTexture(GL_TEXTURE_2D, 0); }},
    {"glDeleteTextures", [] { glDeleteTextures(1, &texture); }},
    {"glIsTexture", [] { EXPECT_EQ(glIsTexture(texture), GL_FALSE); }, Changes::nothing},
    {"glTexParameteri", [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR); }},
    {"glTexParameterf",
     [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLfloat(GL_NEAREST)); }},
    {"glTexParameteriv",
     [] {
         const GLint wrap = GL_CLAMP;
         glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
     }},
    {"glTexParameterfv", [] { glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kRed); }},
    {"glTexEnvi", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); }},
    {"glTexEnvf", [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLfloat(GL_REPLACE)); }},
    {"glTexEnviv", [] { glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kHalf); }},
    {"glTexEnvfv", [] { glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kRed); }},
    {"glGetTexEnviv",
     [] {
         GLint mode = kUnwrittenValue;
         glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
         EXPECT_EQ(mode, kUnwrittenValue);
     },
     Changes::nothing},
    {"glGetTexEnvfv",
     [] {
         GLfloat color[4] = {kUnwrittenValue, kUnwrittenValue, kUnwrittenValue, kUnwrittenValue};
         glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
         EXPECT_EQ(color[0], kUnwrittenValue);
     },
     Changes::nothing},
    {"glPixelStorei", [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); }},
    {"glPixelStoref", [] { glPixelStoref(GL_UNPACK_ROW_LENGTH, 3); }},
    {"glTexImage2D",
     [] { glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kPixels); }},
    // A change to the image is not a change to the state, but it draws otherwise; a texture
    // drawn with it shows the difference.
    {"glTexSubImage2D",
     [] { glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, kPixels + 12); },
     Changes::pixels},
    // The attribute stacks, which are not the layer's state: pushing changes none of it, and
    // the fixture has pushed nothing to pop.
    {"glPushAttrib", [] { glPushAttrib(GL_ALL_ATTRIB_BITS); }, Changes::nothing},
    {"glPopAttrib", [] { glPopAttrib(); }, Changes::nothing},
    {"glPushClientAttrib", [] { glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS); }, Changes::nothing},
    {"glPopClientAttrib", [] { glPopClientAttrib(); }, Changes::nothing},
    // Display lists: glCallList and glCallLists are taken there; these are not.
    {"glNewList", [] { glNewList(5, GL_COMPILE); }},
    {"glEndList", [] { glEndList(); }, Changes::nothing},
    {"glListBase", [] { glListBase(3); }},
    {"glGenLists", [] { EXPECT_EQ(glGenLists(2), 0u); }, Changes::nothing},
    {"glDeleteLists", [] { glDeleteLists(1, 5); }, Changes::nothing},
    {"glIsList", [] { EXPECT_EQ(glIsList(1), GL_FALSE); }, Changes::nothing},
    // A second glBegin, which would start a primitive of its own.
    {"glBegin", [] { glBegin(GL_LINES); }},
};

// The window and its GL context, made once for every test of the process.
void openWindow()
{
    static bool open = false;
    if (open) return;
    int argc = 1;
    char name[] = "layer_begin_end_test";
    char *argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(kSize, kSize);
    glutCreateWindow(name);
    open = true;
}

// The window's pixels, once everything drawn so far has reached them.
std::vector<unsigned char> windowPixels()
{
    glFinish();
    std::vector<unsigned char> pixels(4 * kSize * kSize);
#ifdef LAYER_STATE
    gl11::dev.ReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
#else
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
#endif
    return pixels;
}

// The square over the window, textured where texturing is on.
void square()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

#ifdef LAYER_STATE
// The layer's state, a line for each value, so that a difference names what changed. What is
// worked out from it and kept only to save work (the matrices' products) is left out, and so is
// the error, which a refused call changes by design.
std::vector<std::string> describe(const gl11::State &s)
{
    std::vector<std::string> lines;
    auto add = [&](const std::string &name, auto... values) {
        std::ostringstream line;
        line.precision(9);
        line << name << ":";
        ((line << " " << values), ...);
        lines.push_back(line.str());
    };
    auto addVec = [&](const std::string &name, const gl11::Vec4 &v) { add(name, v.x, v.y, v.z, v.w); };
    auto addStack = [&](const std::string &name, const std::vector<gl11::Mat4> &stack) {
        for (std::size_t i = 0; i < stack.size(); ++i) {
            std::ostringstream line;
            line << name << "[" << i << "]:";
            for (float v : stack[i].m)
                line << " " << v;
            lines.push_back(line.str());
        }
    };
    add("matrixMode", s.matrixMode);
    addStack("modelview", s.modelview);
    addStack("projection", s.projection);
    addStack("texture", s.texture);
    addVec("color", s.color);
    add("normal", s.normalIn[0], s.normalIn[1], s.normalIn[2]);
    addVec("texCoord", s.texCoord);
    add("edgeFlag", s.edgeFlag);
    add("primitive", s.primitive, "inside", s.inside, "vertices", s.vertices.size());
    add("lighting", s.lighting);
    for (int i = 0; i < gl11::kLights; ++i) {
        const gl11::Light &l = s.lights[i];
        const std::string n = "light" + std::to_string(i) + ".";
        addVec(n + "ambient", l.ambient);
        addVec(n + "diffuse", l.diffuse);
        addVec(n + "specular", l.specular);
        addVec(n + "position", l.position);
        add(n + "spot", l.spotDirection[0], l.spotDirection[1], l.spotDirection[2],
            l.spotExponent, l.spotCutoff);
        add(n + "attenuation", l.attenuation[0], l.attenuation[1], l.attenuation[2]);
        add(n + "enabled", l.enabled);
    }
    for (int face = 0; face < 2; ++face) {
        const gl11::Material &m = s.material[face];
        const std::string n = face ? "back." : "front.";
        addVec(n + "ambient", m.ambient);
        addVec(n + "diffuse", m.diffuse);
        addVec(n + "specular", m.specular);
        addVec(n + "emission", m.emission);
        add(n + "shininess", m.shininess);
    }
    addVec("lightModelAmbient", s.lightModelAmbient);
    add("localViewer", s.localViewer, "twoSide", s.twoSide);
    add("colorMaterial", s.colorMaterial, s.colorMaterialFace, s.colorMaterialMode);
    add("normalize", s.normalize, "shadeModel", s.shadeModel);
    add("polygonMode", s.polygonMode[0], s.polygonMode[1]);
    add("cullFace", s.cullFace, s.cullFaceMode, "frontFace", s.frontFace);
    add("lineWidth", s.lineWidth, "pointSize", s.pointSize);
    add("fog", s.fog, s.fogMode, s.fogDensity, s.fogStart, s.fogEnd, s.fogIndex, s.fogColor[0],
        s.fogColor[1], s.fogColor[2], s.fogColor[3]);
    for (int k = 0; k < gl11::kClipPlanes; ++k)
        addVec("clipPlane" + std::to_string(k), s.clipPlane[k]);
    add("clipPlanes", s.clipPlanes);
    add("stipple", s.lineStipple, s.stippleFactor, s.stipplePattern, s.polygonStipple);
    add("stippleRows", s.stippleRows[0], s.stippleRows[1], s.stippleRows[31]);
    add("polygonOffset", s.offsetFill, s.offsetLine, s.offsetPoint, s.offsetFactor,
        s.offsetUnits);
    add("viewport", s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3], s.viewportKnown);
    add("depthRange", s.depthRange[0], s.depthRange[1]);
    add("blend", s.blend, s.blendSrc, s.blendDst);
    add("depthTest", s.depthTest, s.depthFunc, "depthMask", int(s.depthMask));
    add("alphaTest", s.alphaTest, s.alphaFunc, s.alphaRef);
    add("colorMask", int(s.colorMask[0]), int(s.colorMask[1]), int(s.colorMask[2]),
        int(s.colorMask[3]));
    add("scissor", s.scissorTest, s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    add("clearColor", s.clearColor[0], s.clearColor[1], s.clearColor[2], s.clearColor[3]);
    add("clearDepth", s.clearDepth);
    add("texture2D", s.texture2D, "bound", s.boundTexture, "next", s.nextTextureName);
    add("textureEnv", s.textureEnvMode, s.textureEnvColor[0], s.textureEnvColor[1],
        s.textureEnvColor[2], s.textureEnvColor[3]);
    for (const auto &[name, t] : s.textures) {
        const std::string n = "texture" + std::to_string(name) + ".";
        add(n + "filters", t.minFilter, t.magFilter, "wrap", t.wrapS, t.wrapT);
        add(n + "border", t.border[0], t.border[1], t.border[2], t.border[3]);
        for (std::size_t i = 0; i < t.levels.size(); ++i)
            add(n + "level" + std::to_string(i), t.levels[i].width, t.levels[i].height,
                t.levels[i].base);
    }
    add("lists", s.listIndex, s.listMode, s.compiling, s.listBase, s.listDepth);
    add("unpack", s.unpackAlignment, s.unpackRowLength, s.unpackSkipRows, s.unpackSkipPixels,
        int(s.unpackSwapBytes), int(s.unpackLsbFirst));
    return lines;
}

// The lines of `after` that differ from `before`'s, as "before -> after"; empty when none does.
std::string changes(const std::vector<std::string> &before, const std::vector<std::string> &after)
{
    std::string text;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const std::string was = i < before.size() ? before[i] : "(none)";
        const std::string is = i < after.size() ? after[i] : "(none)";
        if (was != is) text += "\n  " + was + "  ->  " + is;
    }
    return text;
}
#endif

class BetweenBeginEnd : public ::testing::TestWithParam<Refused> {
  protected:
    static void SetUpTestSuite() { openWindow(); }

    // A state that each call of the table would change: a pushed and moved model-view matrix,
    // a switch on, a texture bound with an image, the window cleared to one colour and the
    // clear colour set to another; the square drawn with the texture.
    void SetUp() override
    {
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPushMatrix();
        glTranslatef(0.5f, 0, 0);
        glEnable(GL_NORMALIZE);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kPixels);
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0.8f, 0.1f, 0.1f, 1);
        glEnable(GL_TEXTURE_2D);
        glPushMatrix();
        glLoadIdentity();
        square();
        glPopMatrix();
        glDisable(GL_TEXTURE_2D);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        glDeleteTextures(1, &texture);
        glDisable(GL_NORMALIZE);
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the fixture's own calls";
    }

    // The pixels a textured square draws over the window, as the state has it now.
    static std::vector<unsigned char> textureDrawn()
    {
        glEnable(GL_TEXTURE_2D);
        glPushMatrix();
        glLoadIdentity();
        square();
        glPopMatrix();
        glDisable(GL_TEXTURE_2D);
        return windowPixels();
    }
};

TEST_P(BetweenBeginEnd, RecordsInvalidOperationAndChangesNothing)
{
    const Refused &refused = GetParam();
    const std::vector<unsigned char> pixels = windowPixels();
    generated[0] = generated[1] = kUnwritten;
    glBegin(GL_TRIANGLES);
#ifdef LAYER_STATE
    const std::vector<std::string> before = describe(gl11::gs);
#endif
    refused.call();
#ifdef LAYER_STATE
    const std::string changed = changes(before, describe(gl11::gs));
    EXPECT_TRUE(changed.empty()) << refused.name << " changed the layer's state:" << changed;
#endif
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "one error, reported once";
    EXPECT_TRUE(windowPixels() == pixels) << refused.name << " changed the window's pixels";
    EXPECT_TRUE(textureDrawn() == pixels) << refused.name << " changed the texture's image";
    EXPECT_EQ(generated[0], kUnwritten) << refused.name << " handed out a name";
    EXPECT_EQ(generated[1], kUnwritten) << refused.name << " handed out a name";
}

std::string callName(const ::testing::TestParamInfo<Refused> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BetweenBeginEnd, ::testing::ValuesIn(kRefused), callName);

#ifdef LAYER_STATE
// The calls of the table that change something when OpenGL takes them.
std::vector<Refused> changing()
{
    std::vector<Refused> calls;
    for (const Refused &refused : kRefused)
        if (refused.changes != Changes::nothing) calls.push_back(refused);
    return calls;
}

// The same call outside glBegin/glEnd is taken, and changes what the table says: so the test
// above would see a call that went through. The layer's state is put back afterwards.
class OutsideBeginEnd : public BetweenBeginEnd {};

TEST_P(OutsideBeginEnd, TheCallIsTakenAndChangesWhatItShould)
{
    const Refused &refused = GetParam();
    if (std::string(refused.name) == "glBegin") {
        glBegin(GL_LINES);
        EXPECT_EQ(gl11::gs.primitive, GLenum(GL_LINES));
        glEnd();
        return;
    }
    const gl11::State saved = gl11::gs;
    const std::vector<std::string> before = describe(gl11::gs);
    const std::vector<unsigned char> pixels = windowPixels();
    refused.call();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    if (refused.changes == Changes::state)
        EXPECT_FALSE(changes(before, describe(gl11::gs)).empty())
            << refused.name << " changed nothing";
    else
        EXPECT_FALSE(windowPixels() == pixels && textureDrawn() == pixels)
            << refused.name << " changed no pixel";
    gl11::flush();
    gl11::gs = saved;
}

INSTANTIATE_TEST_SUITE_P(Table, OutsideBeginEnd, ::testing::ValuesIn(changing()), callName);
#endif

// What describes vertices is taken there, and changes the vertices after it.
TEST(BetweenBeginEndVertexCalls, AreTaken)
{
    openWindow();
    const GLfloat green[4] = {0, 1, 0, 1};
    glBegin(GL_TRIANGLES);
    glColor3f(0.5f, 0.25f, 1);
    glNormal3f(0, 1, 0);
    glTexCoord2f(0.5f, 0.5f);
    glEdgeFlag(GL_FALSE);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, green);
    glMaterialf(GL_FRONT, GL_SHININESS, 5);
    glVertex3f(0, 0, 0);
    glVertex2f(1, 0);
    glVertex4f(0, 1, 0, 1);
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
#ifdef LAYER_STATE
    EXPECT_EQ(gl11::gs.color, (gl11::Vec4{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(gl11::gs.normalIn[1], 1);
    EXPECT_EQ(gl11::gs.texCoord, (gl11::Vec4{0.5f, 0.5f, 0, 1}));
    EXPECT_FALSE(gl11::gs.edgeFlag);
    EXPECT_EQ(gl11::gs.material[0].diffuse, (gl11::Vec4{0, 1, 0, 1}));
    EXPECT_EQ(gl11::gs.material[0].shininess, 5);
#endif
    glColor3f(1, 1, 1);
    glEdgeFlag(GL_TRUE);
    const GLfloat gray[4] = {0.8f, 0.8f, 0.8f, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, gray);
    glMaterialf(GL_FRONT, GL_SHININESS, 0);
}

// glEnd without glBegin is refused too.
TEST(BetweenBeginEndVertexCalls, EndWithoutBegin)
{
    openWindow();
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
}

} // namespace

// The rule every setter of the web edition's layer keeps (web/gl/layer.h), in-process over the
// layer with a real window and GL context, counting the device's draw calls (one a batch):
// - a value the batch draws with draws what was collected before it changes;
// - a value that vertices and primitives take as they are specified draws nothing;
// - a call that gives a value the one it has draws nothing, of either kind.
// That the primitives before and after such a change draw as Mesa draws them is the feature
// table's part (tests/layer/features.cpp, the between_* cases).
#include <GL/glut.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device.h"
#include "layer.h"

namespace {

// The side of the window in pixels. The viewport and scissor box cases use it for the value they
// keep, so a full-window rectangle is both the state the fixture starts with and the one those
// cases return to.
constexpr int kSize = 32;

// Never reset: a test takes a snapshot of it and compares differences, so draws made by earlier
// cases or during set-up don't matter.
int draws = 0; // the device's draw calls so far
// The device's own functions, saved by SetUpTestSuite before the counting ones take their places.
// Both are null until then, and the counting functions call through them.
void (*drawArrays)(GLenum, GLint, GLsizei) = nullptr;
void (*drawElements)(GLenum, GLsizei, GLenum, const void *) = nullptr;

// Counts, then passes the call on unchanged, so the batch still reaches the real context and
// glGetError can report what that draw did.
void countedDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    ++draws;
    drawArrays(mode, first, count);
}

void countedDrawElements(GLenum mode, GLsizei count, GLenum type, const void *indices)
{
    ++draws;
    drawElements(mode, count, type, indices);
}

// Filled by SetUpTestSuite. The setters in kSetters name this array inside their lambdas, so they
// read it when a test runs and not when the table is built, when both names are still 0.
GLuint textures[2];

// One row of the table. The test runs keep, collects a triangle, runs keep again, then change, and
// last undo. All rows share one GL context, so what undo leaves behind is what the next case
// starts from.
struct Setter {
    const char *name;
    std::function<void()> keep;   // gives the value it has; null where every call changes it
    std::function<void()> change; // gives another value
    // Decides when the one draw is expected: true means during change, false means only at the
    // glFinish after it.
    bool batch;                   // a value the batch draws with: the batch is drawn first
    // Does nothing unless a row gives its own. Rows such as border_color and light_position do
    // without: the changed value stays, and their keep sets the first one again before anything is
    // counted.
    std::function<void()> undo = [] {};
};

// GoogleTest finds this by argument-dependent lookup and shows the name in failure messages, where
// it would otherwise print the object's bytes.
void PrintTo(const Setter &setter, std::ostream *out)
{
    *out << setter.name;
}

// Four floats each, as the vector setters that take them read four. They serve as any two
// differing values, not only as colours: light_position passes kGreen and kRed as positions with w
// = 1.
const GLfloat kRed[4] = {1, 0, 0, 1}, kGreen[4] = {0, 1, 0, 1}, kClear[4] = {0, 0, 0, 0};
// All zeros is the equation OpenGL starts a clip plane with. Every point then gives 0, which
// counts as inside, so the clip_plane row can switch the plane on without cutting the triangle
// away.
const GLdouble kPlane[4] = {0, 0, 0, 0}, kOtherPlane[4] = {1, 0, 0, 0.5};

// Polygon stipple patterns: all on, as OpenGL starts it, and every other bit.
struct Pattern {
    // OpenGL's stipple is 32 by 32 bits, which is 32 * 32 / 8 = 128 bytes.
    GLubyte bytes[128];
    explicit Pattern(GLubyte each)
    {
        for (GLubyte &b : bytes)
            b = each;
    }
    // Lets a Pattern be handed straight to glPolygonStipple.
    operator const GLubyte *() const { return bytes; }
};
const Pattern kAllOn(0xff), kHalfOn(0xaa);
// Two rows of two RGBA texels. A row is 8 bytes, so an unpack alignment of 4 or of 1 reads the
// same data. The texture_subimage row takes only the first texel, 200, 10, 10, 255, and puts it at
// (1, 1), over 9, 9, 9, 255.
const GLubyte kTexels[4 * 4] = {200, 10, 10, 255, 10, 200, 10, 255, 10, 10, 200, 255, 9, 9, 9, 255};

// A switch, first off: switched off again (kept) and on (changed).
Setter toggle(const char *name, GLenum cap, bool batch)
{
    // The lambdas copy cap because they outlive this call. Undo is the same as keep, so the switch
    // is off again for the cases that follow.
    return {name, [cap] { glDisable(cap); }, [cap] { glEnable(cap); }, batch,
            [cap] { glDisable(cap); }};
}

// A texture parameter of the bound texture, set to `was` and then to `is`.
Setter parameter(const char *name, GLenum pname, GLint was, GLint is)
{
    // Acts on whichever texture is bound, so it relies on textures[0] being bound between cases.
    // The batch flag is fixed at true because every parameter set through here is one the batch is
    // drawn with.
    return {name, [=] { glTexParameteri(GL_TEXTURE_2D, pname, was); },
            [=] { glTexParameteri(GL_TEXTURE_2D, pname, is); }, true,
            [=] { glTexParameteri(GL_TEXTURE_2D, pname, was); }};
}

// Names become test names, so each must be unique and hold only letters, digits and underscores.
// Where one call sets several values, rows change one argument at a time: blend_source goes from
// (GL_ONE, GL_ZERO) to (GL_SRC_ALPHA, GL_ZERO) and blend_destination to (GL_ONE, GL_ONE), so a
// comparison that overlooked either argument would fail its own row. A null keep skips the check
// that an equal value draws nothing.
const std::vector<Setter> kSetters = {
    // Read when the batch is drawn.
    toggle("blend", GL_BLEND, true),
    toggle("depth_test", GL_DEPTH_TEST, true),
    toggle("scissor_test", GL_SCISSOR_TEST, true),
    toggle("texture_2d", GL_TEXTURE_2D, true),
    {"blend_source", [] { glBlendFunc(GL_ONE, GL_ZERO); }, [] { glBlendFunc(GL_SRC_ALPHA, GL_ZERO); },
     true, [] { glBlendFunc(GL_ONE, GL_ZERO); }},
    {"blend_destination", [] { glBlendFunc(GL_ONE, GL_ZERO); }, [] { glBlendFunc(GL_ONE, GL_ONE); },
     true, [] { glBlendFunc(GL_ONE, GL_ZERO); }},
    {"depth_function", [] { glDepthFunc(GL_LESS); }, [] { glDepthFunc(GL_GEQUAL); }, true,
     [] { glDepthFunc(GL_LESS); }},
    {"depth_mask", [] { glDepthMask(GL_TRUE); }, [] { glDepthMask(GL_FALSE); }, true,
     [] { glDepthMask(GL_TRUE); }},
    {"depth_range", [] { glDepthRange(0, 1); }, [] { glDepthRange(0.2, 0.7); }, true,
     [] { glDepthRange(0, 1); }},
    {"color_mask", [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); },
     [] { glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE); }, true,
     [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }},
    {"scissor_box", [] { glScissor(0, 0, kSize, kSize); }, [] { glScissor(2, 3, 10, 12); }, true,
     [] { glScissor(0, 0, kSize, kSize); }},
    {"viewport", [] { glViewport(0, 0, kSize, kSize); }, [] { glViewport(4, 4, 20, 20); }, true,
     [] { glViewport(0, 0, kSize, kSize); }},
    {"bound_texture", [] { glBindTexture(GL_TEXTURE_2D, textures[0]); },
     [] { glBindTexture(GL_TEXTURE_2D, textures[1]); }, true,
     [] { glBindTexture(GL_TEXTURE_2D, textures[0]); }},
    parameter("min_filter", GL_TEXTURE_MIN_FILTER, GL_NEAREST, GL_LINEAR),
    parameter("mag_filter", GL_TEXTURE_MAG_FILTER, GL_LINEAR, GL_NEAREST),
    parameter("wrap_s", GL_TEXTURE_WRAP_S, GL_REPEAT, GL_CLAMP),
    parameter("wrap_t", GL_TEXTURE_WRAP_T, GL_REPEAT, GL_CLAMP_TO_EDGE),
    {"border_color", [] { glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kRed); },
     [] { glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kGreen); }, true},
    {"texture_environment_mode",
     [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); },
     [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); }, true,
     [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }},
    {"texture_environment_color", [] { glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kClear); },
     [] { glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kRed); }, true,
     [] { glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kClear); }},
    toggle("alpha_test", GL_ALPHA_TEST, true),
    {"alpha_function", [] { glAlphaFunc(GL_ALWAYS, 0); }, [] { glAlphaFunc(GL_GEQUAL, 0); }, true,
     [] { glAlphaFunc(GL_ALWAYS, 0); }},
    {"alpha_reference", [] { glAlphaFunc(GL_ALWAYS, 0); }, [] { glAlphaFunc(GL_ALWAYS, 0.5f); },
     true, [] { glAlphaFunc(GL_ALWAYS, 0); }},
    toggle("polygon_offset_fill", GL_POLYGON_OFFSET_FILL, true),
    toggle("fog", GL_FOG, true),
    toggle("clip_plane", GL_CLIP_PLANE3, true),
    toggle("polygon_stipple", GL_POLYGON_STIPPLE, true),
    {"polygon_stipple_pattern", [] { glPolygonStipple(kAllOn); },
     [] { glPolygonStipple(kHalfOn); }, true, [] { glPolygonStipple(kAllOn); }},
    {"fog_mode", [] { glFogi(GL_FOG_MODE, GL_EXP); }, [] { glFogi(GL_FOG_MODE, GL_LINEAR); }, true,
     [] { glFogi(GL_FOG_MODE, GL_EXP); }},
    {"fog_density", [] { glFogf(GL_FOG_DENSITY, 1); }, [] { glFogf(GL_FOG_DENSITY, 0.5f); }, true,
     [] { glFogf(GL_FOG_DENSITY, 1); }},
    {"fog_start", [] { glFogf(GL_FOG_START, 0); }, [] { glFogf(GL_FOG_START, 2); }, true,
     [] { glFogf(GL_FOG_START, 0); }},
    {"fog_end", [] { glFogf(GL_FOG_END, 1); }, [] { glFogf(GL_FOG_END, 5); }, true,
     [] { glFogf(GL_FOG_END, 1); }},
    {"fog_color", [] { glFogfv(GL_FOG_COLOR, kClear); }, [] { glFogfv(GL_FOG_COLOR, kRed); }, true,
     [] { glFogfv(GL_FOG_COLOR, kClear); }},
    {"polygon_offset_factor", [] { glPolygonOffset(0, 0); }, [] { glPolygonOffset(1, 0); }, true,
     [] { glPolygonOffset(0, 0); }},
    {"polygon_offset_units", [] { glPolygonOffset(0, 0); }, [] { glPolygonOffset(0, 2); }, true,
     [] { glPolygonOffset(0, 0); }},
    {"texture_image", nullptr,
     [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels); },
     true},
    {"texture_subimage", nullptr,
     [] { glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, kTexels); },
     true},
    // Taken by each vertex or primitive as it is specified.
    toggle("lighting", GL_LIGHTING, false),
    toggle("light", GL_LIGHT3, false),
    toggle("cull_face", GL_CULL_FACE, false),
    toggle("normalize", GL_NORMALIZE, false),
    toggle("color_material", GL_COLOR_MATERIAL, false),
    toggle("polygon_offset_line", GL_POLYGON_OFFSET_LINE, false),
    toggle("line_stipple", GL_LINE_STIPPLE, false),
    {"line_stipple_pattern", [] { glLineStipple(1, 0xffff); }, [] { glLineStipple(2, 0x0f0f); },
     false, [] { glLineStipple(1, 0xffff); }},
    toggle("polygon_offset_point", GL_POLYGON_OFFSET_POINT, false),
    {"line_width", [] { glLineWidth(1); }, [] { glLineWidth(3.5f); }, false,
     [] { glLineWidth(1); }},
    {"point_size", [] { glPointSize(1); }, [] { glPointSize(6); }, false, [] { glPointSize(1); }},
    {"polygon_mode", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); },
     [] { glPolygonMode(GL_BACK, GL_LINE); }, false,
     [] { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }},
    {"culled_face", [] { glCullFace(GL_BACK); }, [] { glCullFace(GL_FRONT); }, false,
     [] { glCullFace(GL_BACK); }},
    {"front_face", [] { glFrontFace(GL_CCW); }, [] { glFrontFace(GL_CW); }, false,
     [] { glFrontFace(GL_CCW); }},
    {"shade_model", [] { glShadeModel(GL_SMOOTH); }, [] { glShadeModel(GL_FLAT); }, false,
     [] { glShadeModel(GL_SMOOTH); }},
    {"light_position", [] { glLightfv(GL_LIGHT3, GL_POSITION, kGreen); },
     [] { glLightfv(GL_LIGHT3, GL_POSITION, kRed); }, false},
    {"spot_cutoff", [] { glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 180); },
     [] { glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 40); }, false,
     [] { glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 180); }},
    {"light_model", [] { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kGreen); },
     [] { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kRed); }, false},
    {"material", [] { glMaterialfv(GL_FRONT, GL_EMISSION, kGreen); },
     [] { glMaterialfv(GL_FRONT, GL_EMISSION, kRed); }, false},
    {"color_material_mode", [] { glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE); },
     [] { glColorMaterial(GL_FRONT, GL_SPECULAR); }, false,
     [] { glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE); }},
    {"matrix_mode", [] { glMatrixMode(GL_MODELVIEW); }, [] { glMatrixMode(GL_PROJECTION); }, false,
     [] { glMatrixMode(GL_MODELVIEW); }},
    {"matrix", nullptr, [] { glTranslatef(0.1f, 0, 0); }, false, [] { glLoadIdentity(); }},
    {"clip_plane_equation", [] { glClipPlane(GL_CLIP_PLANE3, kPlane); },
     [] { glClipPlane(GL_CLIP_PLANE3, kOtherPlane); }, false,
     [] { glClipPlane(GL_CLIP_PLANE3, kPlane); }},
    {"clear_color", [] { glClearColor(0, 0, 0, 0); }, [] { glClearColor(0.5f, 0, 0, 1); }, false,
     [] { glClearColor(0, 0, 0, 0); }},
    {"clear_depth", [] { glClearDepth(1); }, [] { glClearDepth(0.5); }, false,
     [] { glClearDepth(1); }},
    {"pixel_store", [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 4); },
     [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); }, false,
     [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 4); }},
};

// One triangle, collected into the batch and not drawn yet.
void collectTriangle()
{
    // The primitive has to be closed by glEnd before a setter runs, since OpenGL refuses state
    // changes such as glEnable between glBegin and glEnd.
    glBegin(GL_TRIANGLES);
    glTexCoord2f(0, 0);
    glVertex2f(-0.8f, -0.8f);
    glTexCoord2f(1, 0);
    glVertex2f(0.8f, -0.7f);
    glTexCoord2f(0.5f, 1);
    glVertex2f(0, 0.8f);
    glEnd();
}

// There is no set-up for each test: window, context, textures and counters are made once and
// shared, which is why every case has to leave the state usable for the next.
class Setters : public ::testing::TestWithParam<Setter> {
  protected:
    static void SetUpTestSuite()
    {
        // GoogleTest may run this again, as when tests are repeated. Without the guard the second
        // run would save the counting functions as the device's own, and they would then call
        // themselves without end.
        static bool open = false;
        if (open) return;
        int argc = 1;
        // A writable array, because glutInit takes char ** and not pointers to constant text.
        char name[] = "layer_setters_test";
        char *argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
        glutInitWindowSize(kSize, kSize);
        glutCreateWindow(name);
        // Needs the context that glutCreateWindow has just made current. On failure the macro
        // returns from this function, so open stays false and the device's functions are not
        // replaced.
        ASSERT_TRUE(gl11::prepareDevice());
        drawArrays = gl11::dev.DrawArrays;
        drawElements = gl11::dev.DrawElements;
        gl11::dev.DrawArrays = countedDrawArrays;
        gl11::dev.DrawElements = countedDrawElements;
        glGenTextures(2, textures);
        for (GLuint texture : textures) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
            // OpenGL's initial minifying filter reads mipmaps, and with only level 0 loaded the
            // texture would be incomplete and not applied.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        }
        // The loop leaves textures[1] bound, while the texture rows start from textures[0].
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glViewport(0, 0, kSize, kSize);
        glScissor(0, 0, kSize, kSize);
        glFinish();
        open = true;
    }
};

TEST_P(Setters, DrawTheBatchFirstOnlyWhenTheBatchDrawsWithWhatChanges)
{
    const Setter &setter = GetParam();
    // Brings the value to a known start, whatever an earlier case left, so that the second keep
    // really repeats it and change really differs.
    if (setter.keep) setter.keep();
    // Empties the batch, so that the only thing waiting afterwards is this test's triangle.
    glFinish();
    collectTriangle();
    // Taken once the triangle is collected. Had glEnd already drawn it, that draw would be counted
    // in here and the total checked at the end would fall one short.
    const int collected = draws;
    if (setter.keep) {
        setter.keep();
        EXPECT_EQ(draws, collected) << "a value set to the one it had drew the batch";
    }
    setter.change();
    // If collected is 7, the blend row must read 8 here and stay at 8 after glFinish, which has
    // nothing left to draw; the lighting row must still read 7 here and reach 8 only with
    // glFinish.
    EXPECT_EQ(draws, collected + (setter.batch ? 1 : 0))
        << (setter.batch ? "the batch was not drawn before the value it draws with changed"
                         : "a value that primitives take as they are specified drew the batch");
    glFinish();
    EXPECT_EQ(draws, collected + 1) << "the triangle was drawn once in all";
    // A setter refused with an error changes nothing and so draws nothing, which a row with batch
    // false would otherwise accept as a pass.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Reached even when a check above failed, since EXPECT macros don't leave the test; an ASSERT
    // there would hand the changed state to the next case. An error raised here stays pending and
    // shows up in the next case's glGetError.
    setter.undo();
    glFinish();
}

std::string setterName(const ::testing::TestParamInfo<Setter> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Setters, ::testing::ValuesIn(kSetters), setterName);

} // namespace

// The rule by which the web edition's layer draws a glBegin/glEnd pair's result of the frame
// before again (web/gl/cache.cpp), in-process over the layer with a real window and GL
// context, counting what reaches the device's buffers:
// - a frame drawn again as it was sends nothing, and draws the same batches;
// - once any value that a pair's result depends on changes, by one bit where it is a number,
//   the pairs are drawn afresh and sent again, and the frame after that sends nothing again.
// That the pictures are right is the feature table's part (tests/layer/features.cpp, the
// frames_* cases, against Mesa); this shows what pictures cannot: changes too small to see,
// and those that llvmpipe draws the same either way (whether a texture draws decides the
// texture planes, which only a browser's rasteriser shows).
#include <GL/freeglut.h> // glutMainLoopEvent, for the window's new size

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device.h"
#include "draw.h"
#include "layer.h"

namespace {

constexpr int kSize = 48;

// What the device was handed since the counts were last read.
long draws = 0, bytes = 0;
gl11::Device real;

void countedDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    ++draws;
    real.DrawArrays(mode, first, count);
}

void countedDrawElements(GLenum mode, GLsizei count, GLenum type, const void *indices)
{
    ++draws;
    real.DrawElements(mode, count, type, indices);
}

void countedBufferData(GLenum target, std::ptrdiff_t size, const void *data, GLenum usage)
{
    if (target == GL_ARRAY_BUFFER) bytes += long(size);
    real.BufferData(target, size, data, usage);
}

void countedBufferSubData(GLenum target, std::ptrdiff_t offset, std::ptrdiff_t size,
                          const void *data)
{
    if (target == GL_ARRAY_BUFFER) bytes += long(size);
    real.BufferSubData(target, offset, size, data);
}

GLuint texture = 0;
const GLubyte kTexels[4 * 4] = {200, 10, 10, 255, 10, 200, 10, 255, 10, 10, 200, 255, 9, 9, 9, 255};

float oneBitMore(float v)
{
    return std::nextafter(v, 2 * std::fabs(v) + 1);
}

// What the frame draws, each of its values as `v` has it, so that a change can alter any one.
struct Values {
    GLfloat modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLfloat projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    GLfloat textureMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLfloat light[4] = {0.2f, 0.3f, 1, 1};
    GLfloat diffuse[4] = {0.8f, 0.6f, 0.4f, 1};
    GLfloat rowDiffuse[4] = {0.3f, 0.9f, 0.5f, 1}; // given between the grid's rows
    GLfloat color[4] = {0.9f, 0.8f, 0.7f, 1};
    GLfloat normal[3] = {0, 0, 1};
    GLfloat texCoord = 0.25f;
    GLfloat corner = 0.5f; // the grid's far corner
    GLboolean edge = GL_TRUE;
};
Values v;

// A lit, textured grid of quads, the diffuse colour changed between its rows; a line loop and
// points, all in one frame.
void drawFrame()
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(v.projection);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(v.textureMatrix);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, v.light);
    glLoadMatrixf(v.modelview);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v.diffuse);
    glColor4fv(v.color);
    glNormal3fv(v.normal);
    glEdgeFlag(v.edge);
    glBegin(GL_QUADS);
    for (int j = 0; j < 4; ++j) {
        if (j == 2) glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v.rowDiffuse);
        for (int i = 0; i < 4; ++i) {
            const float x = -0.9f + 0.35f * i, y = -0.9f + 0.35f * j;
            const float far = i == 3 && j == 3 ? v.corner : x + 0.35f;
            glTexCoord2f(v.texCoord, 0);
            glVertex2f(x, y);
            glTexCoord2f(1, 0);
            glVertex2f(far, y);
            glTexCoord2f(1, 1);
            glVertex2f(far, y + 0.35f);
            glTexCoord2f(0, 1);
            glVertex2f(x, y + 0.35f);
        }
    }
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex2f(-0.5f, -0.6f);
    glVertex2f(0.6f, -0.4f);
    glVertex2f(0.1f, 0.7f);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2f(-0.7f, 0.7f);
    glVertex2f(0.7f, 0.7f);
    glEnd();
}

// One frame, swapped; what it handed the device.
struct Sent {
    long draws, bytes;
};

Sent frame()
{
    draws = bytes = 0;
    drawFrame();
    glutSwapBuffers();
    return {draws, bytes};
}

void setUpState()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glViewport(0, 0, kSize, kSize);
    glDepthRange(0, 1);
    glLineWidth(1);
    glPointSize(3);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    glDisable(GL_COLOR_MATERIAL);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
    glDisable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 1);
    const GLfloat black[4] = {0, 0, 0, 0};
    glFogfv(GL_FOG_COLOR, black);
    const GLdouble nowhere[4] = {0, 0, 0, 0};
    glDisable(GL_CLIP_PLANE0);
    glClipPlane(GL_CLIP_PLANE0, nowhere);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, black);
    glDisable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xffff);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(0, 0);
    v = Values();
}

void noDisplay() {}

class LayerCache : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        static bool open = false;
        if (open) return;
        int argc = 1;
        char name[] = "layer_cache_test";
        char *argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
        glutInitWindowSize(kSize, kSize);
        glutCreateWindow(name);
        glutDisplayFunc(noDisplay);
        ASSERT_TRUE(gl11::prepareDevice());
        real = gl11::dev;
        gl11::dev.DrawArrays = countedDrawArrays;
        gl11::dev.DrawElements = countedDrawElements;
        gl11::dev.BufferData = countedBufferData;
        gl11::dev.BufferSubData = countedBufferSubData;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
        open = true;
    }

    void SetUp() override { setUpState(); }
};

TEST_F(LayerCache, AFrameDrawnAgainAsItWasSendsNothing)
{
    const Sent first = frame();
    EXPECT_GT(first.bytes, 0) << "the first frame sent nothing: the counter is not in the way";
    EXPECT_GT(first.draws, 2) << "the frame draws triangles, lines and points, a batch each";
    for (int i = 0; i < 3; ++i) {
        const Sent again = frame();
        EXPECT_EQ(again.bytes, 0) << "frame " << i + 2 << " was the same, yet sent something";
        EXPECT_EQ(again.draws, first.draws) << "frame " << i + 2 << " drew other batches";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// One value the frame's result depends on, changed between two frames.
struct Change {
    const char *name;
    std::function<void()> change;
};

void PrintTo(const Change &change, std::ostream *out)
{
    *out << change.name;
}

const std::vector<Change> kChanges = {
    // Numbers, by one bit.
    {"modelview_matrix", [] { v.modelview[5] = oneBitMore(v.modelview[5]); }},
    {"projection_matrix", [] { v.projection[12] = oneBitMore(0.0f); }},
    {"texture_matrix", [] { v.textureMatrix[0] = oneBitMore(v.textureMatrix[0]); }},
    {"light_position", [] { v.light[0] = oneBitMore(v.light[0]); }},
    {"material", [] { v.diffuse[1] = oneBitMore(v.diffuse[1]); }},
    {"material_within_the_pair", [] { v.rowDiffuse[2] = oneBitMore(v.rowDiffuse[2]); }},
    {"colour", [] { v.color[2] = oneBitMore(v.color[2]); }},
    {"normal", [] { v.normal[1] = oneBitMore(0.0f); }},
    {"texture_coordinate", [] { v.texCoord = oneBitMore(v.texCoord); }},
    {"vertex", [] { v.corner = oneBitMore(v.corner); }},
    {"depth_range", [] { glDepthRange(0, oneBitMore(0.75f)); }},
    {"line_width", [] { glLineWidth(oneBitMore(1)); }},
    {"point_size", [] { glPointSize(oneBitMore(3)); }},
    {"spot_cutoff", [] { glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 89); }},
    {"light_model_ambient",
     [] {
         const GLfloat ambient[4] = {0.2f, oneBitMore(0.2f), 0.2f, 1};
         glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
     }},
    {"viewport", [] { glViewport(0, 0, kSize - 1, kSize); }},
    {"fog_density", [] { glFogf(GL_FOG_DENSITY, oneBitMore(1)); }},
    {"fog_colour",
     [] {
         const GLfloat color[4] = {0, oneBitMore(0), 0, 0};
         glFogfv(GL_FOG_COLOR, color);
     }},
    {"clip_plane",
     [] {
         const GLdouble plane[4] = {0, 0, 0, double(oneBitMore(0))};
         glClipPlane(GL_CLIP_PLANE0, plane);
     }},
    {"alpha_reference", [] { glAlphaFunc(GL_ALWAYS, oneBitMore(0)); }},
    {"texture_environment_colour",
     [] {
         const GLfloat color[4] = {0, 0, oneBitMore(0), 0};
         glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
     }},
    {"polygon_offset", [] { glPolygonOffset(0, oneBitMore(0)); }},
    // Switches and modes.
    {"edge_flag", [] { v.edge = GL_FALSE; }},
    {"lighting", [] { glDisable(GL_LIGHTING); }},
    {"light_switch", [] { glEnable(GL_LIGHT1); }},
    {"two_sided_lighting", [] { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1); }},
    {"local_viewer", [] { glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1); }},
    {"normalize", [] { glEnable(GL_NORMALIZE); }},
    {"colour_material", [] { glEnable(GL_COLOR_MATERIAL); }},
    {"shade_model", [] { glShadeModel(GL_FLAT); }},
    {"polygon_mode", [] { glPolygonMode(GL_BACK, GL_LINE); }},
    {"cull_face", [] { glEnable(GL_CULL_FACE); }},
    {"front_face", [] { glFrontFace(GL_CW); }},
    {"fog", [] { glEnable(GL_FOG); }},
    {"fog_mode", [] { glFogi(GL_FOG_MODE, GL_LINEAR); }},
    {"clip_plane_switch", [] { glEnable(GL_CLIP_PLANE0); }},
    {"alpha_test", [] { glEnable(GL_ALPHA_TEST); }},
    {"alpha_function", [] { glAlphaFunc(GL_GEQUAL, 0); }},
    {"texture_environment", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); }},
    {"line_stipple", [] { glEnable(GL_LINE_STIPPLE); }},
    {"line_stipple_pattern", [] { glLineStipple(1, 0xfffe); }},
    {"polygon_stipple", [] { glEnable(GL_POLYGON_STIPPLE); }},
    {"polygon_offset_lines", [] { glEnable(GL_POLYGON_OFFSET_LINE); }},
    // Whether a texture draws, which decides the texture planes of every triangle: the texture
    // made incomplete, and texturing switched off.
    {"texture_completeness",
     [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST); }},
    {"texturing", [] { glDisable(GL_TEXTURE_2D); }},
    // The drawable: a window of another size places every line and point elsewhere.
    {"window_size",
     [] {
         glutReshapeWindow(kSize + 8, kSize);
         for (int i = 0; i < 200 && glutGet(GLUT_WINDOW_WIDTH) != kSize + 8; ++i)
             glutMainLoopEvent();
     }},
};

class LayerCacheChange : public LayerCache, public ::testing::WithParamInterface<Change> {};

TEST_P(LayerCacheChange, DrawsThePairsAfreshAndThenKeepsThemAgain)
{
    frame();
    ASSERT_EQ(frame().bytes, 0) << "the frame drawn again as it was sent something";
    GetParam().change();
    const Sent changed = frame();
    EXPECT_GT(changed.bytes, 0) << "after the change the frame was drawn from what was kept";
    EXPECT_EQ(frame().bytes, 0) << "the changed frame, drawn again as it was, sent something";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    if (glutGet(GLUT_WINDOW_WIDTH) != kSize) {
        glutReshapeWindow(kSize, kSize);
        for (int i = 0; i < 200 && glutGet(GLUT_WINDOW_WIDTH) != kSize; ++i)
            glutMainLoopEvent();
    }
}

std::string changeName(const ::testing::TestParamInfo<Change> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, LayerCacheChange, ::testing::ValuesIn(kChanges), changeName);

// The frame given as a display list, made once and called every frame: the calls it replays are
// the pairs' as ever, kept while they and the state they are called in are as they were.
TEST_F(LayerCache, AListCalledEachFrameIsKeptAsItsPairsAre)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    drawFrame();
    glEndList();
    const auto listFrame = [list] {
        draws = bytes = 0;
        glCallList(list);
        glutSwapBuffers();
        return Sent{draws, bytes};
    };
    const Sent first = listFrame();
    EXPECT_GT(first.bytes, 0);
    EXPECT_EQ(listFrame().bytes, 0) << "the list called again as it was sent something";
    glLineWidth(2); // outside the list, which sets none
    EXPECT_GT(listFrame().bytes, 0) << "the list under another line width was drawn as kept";
    EXPECT_EQ(listFrame().bytes, 0);
    // Made again with one vertex moved: what it draws is new.
    v.corner = oneBitMore(v.corner);
    glNewList(list, GL_COMPILE);
    drawFrame();
    glEndList();
    EXPECT_GT(listFrame().bytes, 0) << "the list made again was drawn as it was before";
    EXPECT_EQ(listFrame().bytes, 0);
    glDeleteLists(list, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A lost context takes the device's buffers: the frame after it sends everything again, from
// what the layer kept, and the frame after that nothing.
TEST_F(LayerCache, AfterALostContextSendsEverythingOnceAgain)
{
    const Sent first = frame();
    frame();
    gl11::forgetDevice();
    // The device is loaded again, as a new context's would be: the counters go in once more.
    ASSERT_TRUE(gl11::prepareDevice());
    real = gl11::dev;
    gl11::dev.DrawArrays = countedDrawArrays;
    gl11::dev.DrawElements = countedDrawElements;
    gl11::dev.BufferData = countedBufferData;
    gl11::dev.BufferSubData = countedBufferSubData;
    const Sent restored = frame();
    EXPECT_EQ(restored.bytes, first.bytes) << "the frame after the loss did not send it all again";
    EXPECT_EQ(restored.draws, first.draws);
    EXPECT_EQ(frame().bytes, 0);
}

} // namespace

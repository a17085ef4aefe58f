// The asker of the layer's query table: sets OpenGL 1.1's state case by case in a small window
// and prints every answer a program can get back (glGet in its four types, glIsEnabled,
// glGetLight, glGetMaterial, glGetTexParameter, glGetTexLevelParameter, glGetTexEnv,
// glGetPointerv, glReadPixels) and every error its calls record (glGetError), a line each.
//
// It is built twice from this one file (tests/CMakeLists.txt): over Mesa (layer_queries_mesa)
// and over the web edition's layer (layer_queries_gl11, linked with gl11_native first).
// tests/layer_queries_test.cpp runs both and compares their lines case by case: where OpenGL
// leaves an answer to the implementation, the layer answers as Mesa 22.3 does.
//
//   queries CASE...   run each case in turn, in one window, and print what it is answered
//   queries --list    print every case's name, one a line
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The side of the window in pixels, also used for the viewport that quadrants() and the viewport
// case set. The rectangles of the read_pixels case rest on it: with 32 the four colours meet at
// pixel 16, so (0, 20) lies in the upper left quadrant, (31, 31) is the window's last pixel, and a
// rectangle starting at (-1, 31) reaches past two of its edges. Another size would move those
// answers.
constexpr int kSize = 32;

// ---- What is asked, and how its answer is printed ----

using Ask = std::function<void()>;

// Prints and clears the error left by calls that have no ask of their own. glGetError takes the
// recorded error away as it answers, so main() calls this between a case's set and its first ask;
// an error left standing would be printed as that ask's. The line is printed for 0x0 too, so the
// number of lines does not depend on whether anything failed.
void error(const char *after)
{
    std::printf("  error after %s: 0x%x\n", after, glGetError());
}

// glGet of `pname` in all four types, `count` values each, then the error.
Ask get(const char *name, GLenum pname, int count)
{
    // The question is only put together here and is asked when main() runs the case, so the
    // closure copies what it needs. `name` is copied as a pointer and must outlive the table; the
    // GET macro passes a string literal, which does.
    return [=] {
        // Sixteen values hold the longest answer asked for, a 4 by 4 matrix. OpenGL writes as many
        // values as `pname` has, whatever `count` says, so the arrays must fit the state and
        // `count` settles just how many are printed. A `count` above 16 would read past them.
        GLboolean b[16];
        GLint i[16];
        GLfloat f[16];
        GLdouble d[16];
        // A GLboolean is one byte, so this sets each entry to 7, which is neither GL_FALSE nor
        // GL_TRUE. An entry the query leaves alone prints as 7 and cannot be taken for an answer.
        std::memset(b, 7, sizeof b);
        // The same mark for the other three types. When a name is refused and nothing is written,
        // the line shows -7 with the error beside it, instead of whatever was on the stack, which
        // could differ from run to run.
        for (int k = 0; k < 16; ++k)
            i[k] = -7, f[k] = -7, d[k] = -7;
        glGetBooleanv(pname, b);
        // The error is read after each form and before the next one, so that it belongs to that
        // form. Read once at the end, it would not tell which of the four calls was refused.
        const GLenum eb = glGetError();
        glGetIntegerv(pname, i);
        const GLenum ei = glGetError();
        glGetFloatv(pname, f);
        const GLenum ef = glGetError();
        glGetDoublev(pname, d);
        const GLenum ed = glGetError();
        // Printing starts after the four queries are done, and the line is built in pieces that
        // end with the newline after the errors. A case of the table may hold many of these lines,
        // and the test compares them as text, so a change of wording here must reach both
        // programs, which it does as long as they are built from this source.
        std::printf("  %s: booleans", name);
        for (int k = 0; k < count; ++k)
            std::printf(" %d", int(b[k]));
        // The integer form is where conversions show. OpenGL maps colours, normals and depths
        // linearly onto the whole integer range, so a colour component of 1 answers 2147483647,
        // while other floating-point state is rounded to a whole number. Asking the same name in
        // all four types checks which of the two rules is used.
        std::printf("; integers");
        for (int k = 0; k < count; ++k)
            std::printf(" %d", i[k]);
        std::printf("; floats");
        // Nine significant digits tell any two floats apart, so equal text means equal values:
        // 0.2f prints as 0.200000003. Fewer digits could hide a difference in the last bit.
        for (int k = 0; k < count; ++k)
            std::printf(" %.9g", double(f[k]));
        std::printf("; doubles");
        // Seventeen digits do the same for a double. They also show a value that was held as a
        // float and widened: 0.2f comes out as 0.20000000298023224, where a double 0.2 would print
        // 0.20000000000000001.
        for (int k = 0; k < count; ++k)
            std::printf(" %.17g", d[k]);
        // The errors stand in the order of the calls: booleans, integers, floats, doubles. They
        // are in hexadecimal as the GL headers write them, so a name that is not known reads
        // 0x500, GL_INVALID_ENUM.
        std::printf("; errors 0x%x 0x%x 0x%x 0x%x\n", eb, ei, ef, ed);
    };
}
// The # operator takes the argument as it is written, before macros are replaced, so the line is
// labelled GL_FOG and not with its number. The value itself is worked out when the table is built,
// not when the question is asked.
#define GET(pname, count) get(#pname, pname, count)

// A query of a float and an integer form, such as glGetLightfv and glGetLightiv.
template <typename F, typename I>
Ask getPair(const std::string &name, int count, F floats, I integers)
{
    // Both callables and the label are copied into the closure. The label is a std::string because
    // the callers join it from two parts and their temporary is gone by the time the case runs. As
    // the closure is not mutable, `floats` and `integers` are called as const objects, which a
    // plain lambda allows.
    return [=] {
        // These arrays follow the rule of get(): they must hold all that the query writes, and
        // `count` governs printing alone. The longest answers asked through here are colours and
        // positions of four values.
        GLfloat f[16];
        GLint i[16];
        // The mark -7 again, for a query that writes nothing. It is a poor mark for state that can
        // itself be -7, so the errors at the end of the line settle the matter.
        for (int k = 0; k < 16; ++k)
            f[k] = -7, i[k] = -7;
        // The float form goes first and its error is fetched before the integer form is called, so
        // that a refusal by one form alone can be seen.
        floats(f);
        const GLenum ef = glGetError();
        integers(i);
        const GLenum ei = glGetError();
        std::printf("  %s: floats", name.c_str());
        // After an error the values are still printed, unlike in texLevel(). A light that does not
        // exist, such as GL_LIGHT0 + 8, therefore also checks that the query leaves the caller's
        // memory as it was, which shows as four times -7.
        for (int k = 0; k < count; ++k)
            std::printf(" %.9g", double(f[k]));
        std::printf("; integers");
        // Integer answers of colours use the full integer range, while values such as a cutoff
        // angle or a position are rounded. The cases set fractions such as 45.6 and 2.5 to make
        // the rounding visible here.
        for (int k = 0; k < count; ++k)
            std::printf(" %d", i[k]);
        std::printf("; errors 0x%x 0x%x\n", ef, ei);
    };
}

// Asks one light for one parameter. A light's position and spot direction come back in eye
// coordinates, as the model-view matrix made them when they were set, so the matrix at the time of
// asking does not matter.
Ask light(const char *name, GLenum which, GLenum pname, int count)
{
    // The callables copy `which` and `pname`, and getPair() gives them its arrays. A `count`
    // smaller than the parameter's own leaves values that nobody compares; a larger one prints
    // marks of -7 behind the answer.
    return getPair(std::string("light ") + name, count,
                   [=](GLfloat *f) { glGetLightfv(which, pname, f); },
                   [=](GLint *i) { glGetLightiv(which, pname, i); });
}
// Neighbouring string literals are joined by the compiler, so LIGHT(GL_LIGHT0, GL_AMBIENT, 4) is
// labelled "light GL_LIGHT0 GL_AMBIENT". An expression keeps its form: GL_LIGHT0 + 8 is printed
// that way and not as a sum.
#define LIGHT(which, pname, count) light(#which " " #pname, which, pname, count)

// Asks one face's material. OpenGL keeps front and back apart and answers for one of them at a
// time; GL_FRONT_AND_BACK is good for setting but not for asking, and the materials case asks with
// it for the error.
Ask material(const char *name, GLenum face, GLenum pname, int count)
{
    return getPair(std::string("material ") + name, count,
                   [=](GLfloat *f) { glGetMaterialfv(face, pname, f); },
                   [=](GLint *i) { glGetMaterialiv(face, pname, i); });
}
#define MATERIAL(face, pname, count) material(#face " " #pname, face, pname, count)

// Asks the texture that is bound to `target` when the question is run, not when the table is
// built. The same line can thus answer for the default texture in one case and for a texture
// object in another.
Ask texParameter(const char *name, GLenum target, GLenum pname, int count)
{
    // Filters and wrap modes are enumerants, and both forms answer with the same number. The
    // border colour and the priority are fractions, and there the integer form uses the linear
    // mapping onto the integer range.
    return getPair(std::string("texture parameter ") + name, count,
                   [=](GLfloat *f) { glGetTexParameterfv(target, pname, f); },
                   [=](GLint *i) { glGetTexParameteriv(target, pname, i); });
}
#define TEX_PARAMETER(target, pname, count) texParameter(#target " " #pname, target, pname, count)

// Where Mesa 22.3 refuses a level or a name, its float form writes a value it never set (0 in
// one build, 48 in another): after an error only the errors are compared.
Ask texLevel(const char *name, GLenum target, GLint level, GLenum pname)
{
    // Asks a single number about one image of a texture, in two forms. After an 8 by 4 image is
    // loaded as level 0, the width reads "texture level GL_TEXTURE_2D GL_TEXTURE_WIDTH 0: floats
    // 8; integers 8; errors 0x0 0x0". It does not go through getPair(), which would print the
    // values after an error too.
    return [=] {
        GLfloat f = -7;
        GLint i = -7;
        glGetTexLevelParameterfv(target, level, pname, &f);
        const GLenum ef = glGetError();
        glGetTexLevelParameteriv(target, level, pname, &i);
        const GLenum ei = glGetError();
        std::printf("  texture level %s %d: ", name, level);
        // Both forms must have succeeded before either value is printed, so an error in one of
        // them drops both. The errors follow in any case, and the line keeps its newline.
        if (ef == GL_NO_ERROR && ei == GL_NO_ERROR)
            std::printf("floats %.9g; integers %d; ", double(f), i);
        std::printf("errors 0x%x 0x%x\n", ef, ei);
    };
}
// The level sits between target and name in the call, as in glGetTexLevelParameter, but is printed
// behind them, because it is a number passed on at run time and not part of the joined label.
#define TEX_LEVEL(target, level, pname) texLevel(#target " " #pname, target, level, pname)

// Asks the texture environment, which belongs to the context and not to the texture bound. The
// mode is an enumerant and prints in decimal: GL_MODULATE, 0x2100, shows as 8448 in both forms.
Ask texEnv(const char *name, GLenum target, GLenum pname, int count)
{
    return getPair(std::string("texture environment ") + name, count,
                   [=](GLfloat *f) { glGetTexEnvfv(target, pname, f); },
                   [=](GLint *i) { glGetTexEnviv(target, pname, i); });
}
#define TEX_ENV(target, pname, count) texEnv(#target " " #pname, target, pname, count)

// Asks whether a switch is on. A refused name also answers GL_FALSE, so 0 alone does not tell a
// switch that is off from one that does not exist; the error on the same line does.
Ask enabled(const char *name, GLenum cap)
{
    return [=] {
        // This has to be a statement of its own. The order in which a function's arguments are
        // evaluated is not fixed, so inside the printf glGetError could run before glIsEnabled and
        // the error would slip to a later line.
        const GLboolean on = glIsEnabled(cap);
        std::printf("  glIsEnabled(%s): %d, error 0x%x\n", name, int(on), glGetError());
    };
}
#define ENABLED(cap) enabled(#cap, cap)

// glReadPixels of a rectangle in a format and type, its bytes in hexadecimal, into memory
// first filled with 0xcd so that what it leaves alone shows.
Ask readPixels(const char *name, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
               std::size_t bytes)
{
    // `bytes` must cover what glReadPixels writes under the pack settings then in force, since
    // OpenGL is not told the size. With alignment 8, row length 3 and one row and one pixel
    // skipped, a row of GL_RGB bytes takes 9, rounded up to 16. The first pixel lies at 16 + 3 =
    // 19, the third row starts at 51 and ends at 57, within the 64 the case gives.
    return [=] {
        std::vector<unsigned char> out(bytes, 0xcd);
        // Coordinates count from the window's lower left corner. The memory is never null here, as
        // the sizes in the table are above zero; the read_pixels case asks about a null buffer
        // with a plain DO.
        glReadPixels(x, y, w, h, format, type, out.data());
        std::printf("  glReadPixels %s:", name);
        // Bytes are shown in memory order, so for the wider types the machine's byte order shows
        // as well: a 16-bit 1 reads 01 00 on a little-endian machine. The case that turns on
        // GL_PACK_SWAP_BYTES relies on this. The bytes are unsigned, so two digits are enough for
        // each.
        for (unsigned char c : out)
            std::printf(" %02x", c);
        std::printf("; error 0x%x\n", glGetError());
    };
}
// The label has the format and type but not the rectangle. Two reads of the same format at
// different places print the same label and are told apart by their order in the case alone.
#define READ(x, y, w, h, format, type, bytes)                                                      \
    readPixels(#format " " #type, x, y, w, h, format, type, bytes)

// A call, and the error it records.
Ask call(const char *name, std::function<void()> f)
{
    // Runs a piece of code and prints the error it leaves. An error stays recorded until
    // glGetError fetches it, and later ones do not replace it, so a piece with several commands
    // tells of the first failure. That is why the calls expected to fail mostly stand in a DO of
    // their own.
    return [=] {
        // Whatever `f` prints by itself comes out before the line with its text and error. A DO
        // that ends with a printf of an answer therefore gives two lines, the answer first.
        f();
        // The pieces that open glBegin also close it before they return, and so this glGetError
        // runs outside the pair. Between glBegin and glEnd it would be an error itself and answer
        // 0.
        std::printf("  %s: error 0x%x\n", name, glGetError());
    };
}
// Variadic because the commas of an array initialiser would otherwise split the code into several
// arguments. The text becomes the label, with line breaks and runs of blanks shrunk to one space,
// and a \n inside a string stays two characters, so a long block still prints on one line. For
// example, DO(glPointSize(0)) prints "glPointSize(0): error 0x501". The lambda captures nothing,
// so the code can use just its own locals and names of static storage such as kColor and
// textureName.
#define DO(...) call(#__VA_ARGS__, [] { __VA_ARGS__; })

// glGetString: whether it answers and its error (the words are the implementation's own).
Ask string(const char *name, GLenum which)
{
    return [=] {
        // Fetched before the printf for the reason given in enabled(): its error must exist by the
        // time glGetError is called. A name that is no string, such as GL_LINE, answers null and
        // is printed as "none".
        const GLubyte *text = glGetString(which);
        std::printf("  glGetString(%s): %s, error 0x%x\n", name, text ? "words" : "none", glGetError());
    };
}
#define STRING(which) string(#which, which)

Ask pointer(const char *name, GLenum pname, const void *expected)
{
    // An address differs from run to run, so it is not printed but compared with the one the case
    // set. `expected` must therefore be the address of something that lives as long as the table,
    // as kColor does.
    return [=] {
        // Address 1 is neither null nor the address of anything set here. If the query refuses the
        // name and leaves `p` alone, the line says "another", and so a refusal looks different
        // from a null answer. With `expected` null, a null answer counts as "as set", as that
        // comparison comes first.
        void *p = reinterpret_cast<void *>(1);
        glGetPointerv(pname, &p);
        std::printf("  glGetPointerv(%s): %s, error 0x%x\n", name,
                    p == expected ? "as set" : p ? "another" : "null", glGetError());
    };
}
#define POINTER(pname, expected) pointer(#pname, pname, expected)

// glClipPlane of one plane under the model-view matrix as it is, and glGetClipPlane's answer.
Ask clipPlane()
{
    // OpenGL turns a plane by the inverse of the model-view matrix when it is given and keeps the
    // result, so the answer is the plane in eye coordinates. Under the identity it is 1 2 -1 0.5.
    // After glTranslatef(1, 0, 0), x becomes x - 1 in the plane's equation, and the answer is 1 2
    // -1 -0.5.
    return [] {
        const GLdouble plane[4] = {1, 2, -1, 0.5};
        // The plane is set but not switched on, so it cuts nothing that is drawn. The matrix must
        // be in place before this call; changing it afterwards does not move the plane.
        glClipPlane(GL_CLIP_PLANE2, plane);
        // Marks as elsewhere. The answer is printed with nine digits although it is a double, so
        // differences beyond the precision of a float do not show.
        GLdouble e[4] = {-7, -7, -7, -7};
        glGetClipPlane(GL_CLIP_PLANE2, e);
        std::printf("  clip plane: %.9g %.9g %.9g %.9g, error 0x%x\n", e[0], e[1], e[2], e[3],
                    glGetError());
    };
}
#define CLIP_PLANE() clipPlane()

// One row of the table. main() runs `set` first, then the asks from front to back. The order
// inside `asks` carries meaning, because most DO entries change the state that the entries behind
// them read. All cases named in one run share a window and its state, so many of them end by
// putting back what they changed.
struct Case {
    // Matched whole against the words of the command line, so it must be unique and have no blanks
    // that a shell would split.
    const char *name;
    // It may not be left empty: calling an empty std::function throws std::bad_function_call. A
    // case with nothing to prepare gives a lambda with no body.
    std::function<void()> set; // what the case does first; errors it records are printed
    // Mixes questions and calls freely, as both are an Ask. Each runs once for each time its case
    // is named on the command line.
    std::vector<Ask> asks;
};

// ---- The cases ----

const GLfloat kColor[4] = {0.2f, -0.5f, 1.5f, 0.25f};
// Points for the evaluators' maps, more than any of them reads.
const GLfloat kPoints[128] = {};
// The same for glMap2d, which takes doubles. Its 2 by 2 points of four values, with strides 4 and
// 8, would end at index 4 + 8 + 3 = 15. The longest map tried with the floats has order 31 and
// stride 3, which makes 93 values, so both arrays leave room.
const GLdouble kPointsD[128] = {};

// A picture of four quadrants in distinct colours, for glReadPixels.
void quadrants()
{
    // Sets what the picture depends on instead of trusting the start state, as an earlier case in
    // the same window may have changed it. The viewport comes first: the read positions are right
    // only if the picture fills the window.
    glViewport(0, 0, kSize, kSize);
    // With both matrices the identity, the corners given to glRectf are already clip coordinates
    // from -1 to 1, and 0 falls on the middle of the window. The matrix mode is left at
    // GL_MODELVIEW.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Lighting and texturing would replace or change the plain colours, blending would mix them
    // with what was there, and the depth and scissor tests could drop parts of the rectangles.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // A mask left by another case would keep old values in some channels, and the bytes read back
    // would then depend on that case.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // In the line or point mode the rectangles would be drawn as outlines or corners, and the
    // pixels asked for inside them would stay as they were.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // In channels of eight bits the third colour is exactly 51, 102, 153, or 33 66 99 in
    // hexadecimal, so rounding cannot make a difference. Its three channels also tell red, green
    // and blue apart when they are read singly. Their sum is 1.2, which makes GL_LUMINANCE clamp
    // to 1, and the sum of 3 for white does so as well.
    const float colors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0.2f, 0.4f, 0.6f}, {1, 1, 1}};
    // The low bit of `q` picks the column and the high bit the row: 0 is lower left, red; 1 lower
    // right, green; 2 upper left, the mixed colour; 3 upper right, white. Reading 2 by 3 pixels
    // from (14, 14) thus gives two rows of red and, at row 16, one of the mixed colour.
    for (int q = 0; q < 4; ++q) {
        const float x = q % 2 ? 0.0f : -1.0f, y = q / 2 ? 0.0f : -1.0f;
        // The form with three components sets alpha to 1. The current colour stays white after the
        // last round, until a later call changes it.
        glColor3fv(colors[q]);
        // One unit is half the window, 16 pixels. The rectangles share edges but no pixels, so the
        // order of drawing does not show. Nothing swaps the buffers afterwards, and the picture
        // stays in the back buffer, where it is read.
        glRectf(x, y, x + 1, y + 1);
    }
}

// The name the textures case works with. It stands outside the table because the code in a DO
// captures nothing. It is 0 until that case's set has run, and deleting the texture does not reset
// it, so glIsTexture can be asked about the dead name afterwards.
GLuint textureName = 0;

const std::vector<Case> &cases()
{
    // Built at the first call and kept for the life of the program, so the pointers main() takes
    // into it stay good. Building it makes no OpenGL call: it stores closures, and the names and
    // counts given to the macros are worked out here, while the code inside a DO waits until its
    // case runs. That is what lets --list work without a window. A new entry must respect its
    // neighbours: a DO placed between a call and the GET behind it can change what that GET sees.
    static const std::vector<Case> kCases = {
        // Everything as OpenGL starts it, but for what only drawing shows.
        {"initial",
         [] {},
         {GET(GL_CURRENT_COLOR, 4), GET(GL_CURRENT_INDEX, 1), GET(GL_CURRENT_NORMAL, 3),
          GET(GL_CURRENT_TEXTURE_COORDS, 4), GET(GL_EDGE_FLAG, 1),
          GET(GL_CURRENT_RASTER_POSITION, 4), GET(GL_CURRENT_RASTER_COLOR, 4),
          GET(GL_CURRENT_RASTER_INDEX, 1), GET(GL_CURRENT_RASTER_TEXTURE_COORDS, 4),
          GET(GL_CURRENT_RASTER_POSITION_VALID, 1), GET(GL_CURRENT_RASTER_DISTANCE, 1),
          GET(GL_VERTEX_ARRAY, 1), GET(GL_VERTEX_ARRAY_SIZE, 1), GET(GL_VERTEX_ARRAY_TYPE, 1),
          GET(GL_VERTEX_ARRAY_STRIDE, 1), GET(GL_NORMAL_ARRAY, 1), GET(GL_NORMAL_ARRAY_TYPE, 1),
          GET(GL_NORMAL_ARRAY_STRIDE, 1), GET(GL_COLOR_ARRAY, 1), GET(GL_COLOR_ARRAY_SIZE, 1),
          GET(GL_COLOR_ARRAY_TYPE, 1), GET(GL_COLOR_ARRAY_STRIDE, 1), GET(GL_INDEX_ARRAY, 1),
          GET(GL_INDEX_ARRAY_TYPE, 1), GET(GL_INDEX_ARRAY_STRIDE, 1),
          GET(GL_TEXTURE_COORD_ARRAY, 1), GET(GL_TEXTURE_COORD_ARRAY_SIZE, 1),
          GET(GL_TEXTURE_COORD_ARRAY_TYPE, 1), GET(GL_TEXTURE_COORD_ARRAY_STRIDE, 1),
          GET(GL_EDGE_FLAG_ARRAY, 1), GET(GL_EDGE_FLAG_ARRAY_STRIDE, 1),
          GET(GL_MODELVIEW_MATRIX, 16), GET(GL_PROJECTION_MATRIX, 16), GET(GL_TEXTURE_MATRIX, 16),
          GET(GL_VIEWPORT, 4), GET(GL_DEPTH_RANGE, 2), GET(GL_MODELVIEW_STACK_DEPTH, 1),
          GET(GL_PROJECTION_STACK_DEPTH, 1), GET(GL_TEXTURE_STACK_DEPTH, 1),
          GET(GL_MATRIX_MODE, 1), GET(GL_NORMALIZE, 1), GET(GL_CLIP_PLANE0, 1),
          GET(GL_CLIP_PLANE5, 1), GET(GL_FOG_COLOR, 4), GET(GL_FOG_INDEX, 1),
          GET(GL_FOG_DENSITY, 1), GET(GL_FOG_START, 1), GET(GL_FOG_END, 1), GET(GL_FOG_MODE, 1),
          GET(GL_FOG, 1), GET(GL_SHADE_MODEL, 1), GET(GL_LIGHTING, 1), GET(GL_COLOR_MATERIAL, 1),
          GET(GL_COLOR_MATERIAL_PARAMETER, 1), GET(GL_COLOR_MATERIAL_FACE, 1),
          GET(GL_LIGHT_MODEL_AMBIENT, 4), GET(GL_LIGHT_MODEL_LOCAL_VIEWER, 1),
          GET(GL_LIGHT_MODEL_TWO_SIDE, 1), GET(GL_LIGHT0, 1), GET(GL_LIGHT7, 1),
          GET(GL_POINT_SIZE, 1), GET(GL_POINT_SMOOTH, 1), GET(GL_LINE_WIDTH, 1),
          GET(GL_LINE_SMOOTH, 1), GET(GL_LINE_STIPPLE_PATTERN, 1), GET(GL_LINE_STIPPLE_REPEAT, 1),
          GET(GL_LINE_STIPPLE, 1), GET(GL_CULL_FACE, 1), GET(GL_CULL_FACE_MODE, 1),
          GET(GL_FRONT_FACE, 1), GET(GL_POLYGON_SMOOTH, 1), GET(GL_POLYGON_MODE, 2),
          GET(GL_POLYGON_OFFSET_FACTOR, 1), GET(GL_POLYGON_OFFSET_UNITS, 1),
          GET(GL_POLYGON_OFFSET_POINT, 1), GET(GL_POLYGON_OFFSET_LINE, 1),
          GET(GL_POLYGON_OFFSET_FILL, 1), GET(GL_POLYGON_STIPPLE, 1), GET(GL_TEXTURE_1D, 1),
          GET(GL_TEXTURE_2D, 1), GET(GL_TEXTURE_BINDING_1D, 1), GET(GL_TEXTURE_BINDING_2D, 1),
          GET(GL_TEXTURE_GEN_S, 1), GET(GL_TEXTURE_GEN_Q, 1), GET(GL_SCISSOR_TEST, 1),
          GET(GL_SCISSOR_BOX, 4), GET(GL_ALPHA_TEST, 1), GET(GL_ALPHA_TEST_FUNC, 1),
          GET(GL_ALPHA_TEST_REF, 1), GET(GL_STENCIL_TEST, 1), GET(GL_STENCIL_FUNC, 1),
          GET(GL_STENCIL_VALUE_MASK, 1), GET(GL_STENCIL_REF, 1), GET(GL_STENCIL_FAIL, 1),
          GET(GL_STENCIL_PASS_DEPTH_FAIL, 1), GET(GL_STENCIL_PASS_DEPTH_PASS, 1),
          GET(GL_DEPTH_TEST, 1), GET(GL_DEPTH_FUNC, 1), GET(GL_BLEND, 1), GET(GL_BLEND_SRC, 1),
          GET(GL_BLEND_DST, 1), GET(GL_DITHER, 1), GET(GL_INDEX_LOGIC_OP, 1),
          GET(GL_COLOR_LOGIC_OP, 1), GET(GL_LOGIC_OP_MODE, 1), GET(GL_DRAW_BUFFER, 1),
          GET(GL_INDEX_WRITEMASK, 1), GET(GL_COLOR_WRITEMASK, 4), GET(GL_DEPTH_WRITEMASK, 1),
          GET(GL_STENCIL_WRITEMASK, 1), GET(GL_COLOR_CLEAR_VALUE, 4), GET(GL_INDEX_CLEAR_VALUE, 1),
          GET(GL_DEPTH_CLEAR_VALUE, 1), GET(GL_STENCIL_CLEAR_VALUE, 1),
          GET(GL_ACCUM_CLEAR_VALUE, 4), GET(GL_UNPACK_SWAP_BYTES, 1), GET(GL_UNPACK_LSB_FIRST, 1),
          GET(GL_UNPACK_ROW_LENGTH, 1), GET(GL_UNPACK_SKIP_ROWS, 1),
          GET(GL_UNPACK_SKIP_PIXELS, 1), GET(GL_UNPACK_ALIGNMENT, 1), GET(GL_PACK_SWAP_BYTES, 1),
          GET(GL_PACK_LSB_FIRST, 1), GET(GL_PACK_ROW_LENGTH, 1), GET(GL_PACK_SKIP_ROWS, 1),
          GET(GL_PACK_SKIP_PIXELS, 1), GET(GL_PACK_ALIGNMENT, 1), GET(GL_MAP_COLOR, 1),
          GET(GL_MAP_STENCIL, 1), GET(GL_INDEX_SHIFT, 1), GET(GL_INDEX_OFFSET, 1),
          GET(GL_RED_SCALE, 1), GET(GL_RED_BIAS, 1), GET(GL_ALPHA_SCALE, 1), GET(GL_DEPTH_BIAS, 1),
          GET(GL_ZOOM_X, 1), GET(GL_ZOOM_Y, 1), GET(GL_PIXEL_MAP_I_TO_I_SIZE, 1),
          GET(GL_PIXEL_MAP_A_TO_A_SIZE, 1), GET(GL_READ_BUFFER, 1), GET(GL_MAP1_VERTEX_3, 1),
          GET(GL_MAP2_COLOR_4, 1), GET(GL_MAP1_GRID_DOMAIN, 2), GET(GL_MAP2_GRID_DOMAIN, 4),
          GET(GL_MAP1_GRID_SEGMENTS, 1), GET(GL_MAP2_GRID_SEGMENTS, 2), GET(GL_AUTO_NORMAL, 1),
          GET(GL_PERSPECTIVE_CORRECTION_HINT, 1), GET(GL_POINT_SMOOTH_HINT, 1),
          GET(GL_LINE_SMOOTH_HINT, 1), GET(GL_POLYGON_SMOOTH_HINT, 1), GET(GL_FOG_HINT, 1),
          GET(GL_MAX_LIGHTS, 1), GET(GL_MAX_CLIP_PLANES, 1), GET(GL_MAX_MODELVIEW_STACK_DEPTH, 1),
          GET(GL_MAX_PROJECTION_STACK_DEPTH, 1), GET(GL_MAX_TEXTURE_STACK_DEPTH, 1),
          GET(GL_SUBPIXEL_BITS, 1), GET(GL_MAX_TEXTURE_SIZE, 1), GET(GL_MAX_PIXEL_MAP_TABLE, 1),
          GET(GL_MAX_NAME_STACK_DEPTH, 1), GET(GL_MAX_LIST_NESTING, 1), GET(GL_MAX_EVAL_ORDER, 1),
          GET(GL_MAX_VIEWPORT_DIMS, 2), GET(GL_MAX_ATTRIB_STACK_DEPTH, 1),
          GET(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, 1), GET(GL_AUX_BUFFERS, 1), GET(GL_RGBA_MODE, 1),
          GET(GL_INDEX_MODE, 1), GET(GL_DOUBLEBUFFER, 1), GET(GL_STEREO, 1),
          GET(GL_POINT_SIZE_RANGE, 2), GET(GL_POINT_SIZE_GRANULARITY, 1),
          GET(GL_LINE_WIDTH_RANGE, 2), GET(GL_LINE_WIDTH_GRANULARITY, 1), GET(GL_RED_BITS, 1),
          GET(GL_GREEN_BITS, 1), GET(GL_BLUE_BITS, 1), GET(GL_ALPHA_BITS, 1), GET(GL_INDEX_BITS, 1),
          GET(GL_DEPTH_BITS, 1), GET(GL_STENCIL_BITS, 1), GET(GL_ACCUM_RED_BITS, 1),
          GET(GL_LIST_BASE, 1), GET(GL_LIST_INDEX, 1), GET(GL_LIST_MODE, 1),
          GET(GL_ATTRIB_STACK_DEPTH, 1), GET(GL_CLIENT_ATTRIB_STACK_DEPTH, 1),
          GET(GL_NAME_STACK_DEPTH, 1), GET(GL_RENDER_MODE, 1), LIGHT(GL_LIGHT0, GL_AMBIENT, 4),
          LIGHT(GL_LIGHT0, GL_DIFFUSE, 4), LIGHT(GL_LIGHT1, GL_DIFFUSE, 4),
          LIGHT(GL_LIGHT1, GL_SPECULAR, 4), LIGHT(GL_LIGHT2, GL_POSITION, 4),
          LIGHT(GL_LIGHT2, GL_SPOT_DIRECTION, 3), LIGHT(GL_LIGHT3, GL_SPOT_EXPONENT, 1),
          LIGHT(GL_LIGHT3, GL_SPOT_CUTOFF, 1), LIGHT(GL_LIGHT4, GL_CONSTANT_ATTENUATION, 1),
          LIGHT(GL_LIGHT4, GL_LINEAR_ATTENUATION, 1), LIGHT(GL_LIGHT4, GL_QUADRATIC_ATTENUATION, 1),
          MATERIAL(GL_FRONT, GL_AMBIENT, 4), MATERIAL(GL_FRONT, GL_DIFFUSE, 4),
          MATERIAL(GL_BACK, GL_SPECULAR, 4), MATERIAL(GL_BACK, GL_EMISSION, 4),
          MATERIAL(GL_FRONT, GL_SHININESS, 1), MATERIAL(GL_FRONT, GL_COLOR_INDEXES, 3),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 1),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 1),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 1),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 1),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 4),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 1),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_RESIDENT, 1),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_BORDER),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT),
          TEX_ENV(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 1),
          TEX_ENV(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 4), ENABLED(GL_DITHER), ENABLED(GL_FOG),
          ENABLED(GL_VERTEX_ARRAY)}},
        // ---- Current values, every form ----
        {"colors",
         [] {},
         {DO(glColor4f(0.2f, -0.5f, 1.5f, 0.1f)), GET(GL_CURRENT_COLOR, 4),
          DO(glColor3b(-128, 0, 127)), GET(GL_CURRENT_COLOR, 4), DO(glColor4b(-1, 1, 64, -64)),
          GET(GL_CURRENT_COLOR, 4), DO(glColor3s(-32768, 1, 32767)), GET(GL_CURRENT_COLOR, 4),
          DO(glColor4s(-2, 2, 1000, -1000)), GET(GL_CURRENT_COLOR, 4),
          DO(glColor3i(-2147483647 - 1, 0, 2147483647)), GET(GL_CURRENT_COLOR, 4),
          DO(glColor4i(1073741823, -1, 7, -7)), GET(GL_CURRENT_COLOR, 4),
          DO(glColor3ui(0, 2147483648u, 4294967295u)), GET(GL_CURRENT_COLOR, 4),
          DO(glColor4ui(1, 3, 5, 7)), GET(GL_CURRENT_COLOR, 4), DO(glColor3us(0, 32768, 65535)),
          GET(GL_CURRENT_COLOR, 4), DO(glColor4us(1, 2, 3, 4)), GET(GL_CURRENT_COLOR, 4),
          DO(glColor3ub(0, 128, 255)), GET(GL_CURRENT_COLOR, 4), DO(glColor4ub(1, 2, 3, 4)),
          GET(GL_CURRENT_COLOR, 4), DO(glColor3d(0.1, 0.7, 2.0)), GET(GL_CURRENT_COLOR, 4),
          DO(glColor4d(0.3, -0.2, 0.9, 0.5)), GET(GL_CURRENT_COLOR, 4), DO({
              const GLbyte v[4] = {5, -5, 100, -100};
              glColor4bv(v);
          }),
          GET(GL_CURRENT_COLOR, 4), DO({
              const GLshort v[3] = {300, -300, 9};
              glColor3sv(v);
          }),
          GET(GL_CURRENT_COLOR, 4), DO({
              const GLuint v[4] = {10, 20, 4000000000u, 1};
              glColor4uiv(v);
          }),
          GET(GL_CURRENT_COLOR, 4), DO({
              const GLushort v[3] = {7, 70, 700};
              glColor3usv(v);
          }),
          GET(GL_CURRENT_COLOR, 4), DO(glColor4fv(kColor)), GET(GL_CURRENT_COLOR, 4)}},
        {"normals_tex_coords_edge_flags",
         [] {},
         {DO(glNormal3b(-128, 0, 127)), GET(GL_CURRENT_NORMAL, 3), DO(glNormal3s(-32768, 1, 32767)),
          GET(GL_CURRENT_NORMAL, 3), DO(glNormal3i(-2147483647 - 1, 1, 2147483647)),
          GET(GL_CURRENT_NORMAL, 3), DO(glNormal3f(0.3f, 2, -0.6f)), GET(GL_CURRENT_NORMAL, 3),
          DO(glNormal3d(0.25, -0.125, 0.5)), GET(GL_CURRENT_NORMAL, 3), DO({
              const GLbyte v[3] = {1, 2, 3};
              glNormal3bv(v);
          }),
          GET(GL_CURRENT_NORMAL, 3), DO({
              const GLint v[3] = {-5, 50, 500};
              glNormal3iv(v);
          }),
          GET(GL_CURRENT_NORMAL, 3), DO(glTexCoord1s(3)), GET(GL_CURRENT_TEXTURE_COORDS, 4),
          DO(glTexCoord2i(-4, 5)), GET(GL_CURRENT_TEXTURE_COORDS, 4), DO(glTexCoord3d(0.5, 1.5, 2.5)),
          GET(GL_CURRENT_TEXTURE_COORDS, 4), DO(glTexCoord4f(1, 2, 3, 4)),
          GET(GL_CURRENT_TEXTURE_COORDS, 4), DO(glTexCoord1d(7.5)), GET(GL_CURRENT_TEXTURE_COORDS, 4),
          DO({
              const GLdouble v[3] = {0.1, 0.2, 0.3};
              glTexCoord3dv(v);
          }),
          GET(GL_CURRENT_TEXTURE_COORDS, 4), DO({
              const GLshort v[4] = {1, -2, 3, -4};
              glTexCoord4sv(v);
          }),
          GET(GL_CURRENT_TEXTURE_COORDS, 4), DO(glEdgeFlag(GL_FALSE)), GET(GL_EDGE_FLAG, 1), DO({
              const GLboolean on = GL_TRUE;
              glEdgeFlagv(&on);
          }),
          GET(GL_EDGE_FLAG, 1), DO(glIndexi(5)), GET(GL_CURRENT_INDEX, 1), DO(glIndexf(2.5f)),
          GET(GL_CURRENT_INDEX, 1)}},
        // Inside glBegin/glEnd the current values change too, and what is refused there records
        // GL_INVALID_OPERATION.
        {"between_begin_end",
         [] {},
         {DO(glBegin(GL_POINTS); glColor3f(0.5f, 0.25f, 1); glTexCoord2f(5, 6); glVertex2f(0, 0);
             glIndexi(3); glEnd()),
          GET(GL_CURRENT_COLOR, 4), GET(GL_CURRENT_TEXTURE_COORDS, 4),
          DO(glBegin(GL_POINTS); glFogf(GL_FOG_DENSITY, 2); glEnd()), GET(GL_FOG_DENSITY, 1),
          DO(glBegin(GL_POINTS); glCallList(1); glEvalCoord1f(0); glEvalPoint1(0); glEnd()),
          DO(glBegin(GL_POINTS); glAlphaFunc(GL_LESS, 0.5f); glEnd()), GET(GL_ALPHA_TEST_FUNC, 1),
          DO(glBegin(GL_POINTS); glRectf(0, 0, 1, 1); glEnd()),
          DO(glBegin(GL_POINTS); glHint(GL_FOG_HINT, GL_NICEST); glEnd()), GET(GL_FOG_HINT, 1),
          DO(glBegin(GL_POINTS); glPushAttrib(GL_ALL_ATTRIB_BITS); glEnd()),
          GET(GL_ATTRIB_STACK_DEPTH, 1), DO(glBegin(GL_POINTS); glGetError(); glEnd()),
          DO(glBegin(GL_POINTS); glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
             glEnd()),
          DO(glBegin(GL_POINTS); glGetString(GL_VERSION); glEnd()),
          DO(glBegin(GL_POINTS); glNewList(1, GL_COMPILE); glEnd()), GET(GL_LIST_INDEX, 1),
          DO(glBegin(GL_POINTS); glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); glEnd()),
          TEX_ENV(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 1),
          DO(glBegin(GL_POINTS); glDrawBuffer(GL_FRONT); glEnd()), GET(GL_DRAW_BUFFER, 1),
          DO(glBegin(GL_POINTS); glEnable(GL_FOG); glEnd()), GET(GL_FOG, 1),
          DO(glBegin(GL_POINTS); glIsEnabled(GL_FOG); glEnd())}},
        // ---- Matrices ----
        {"matrices",
         [] {
             // The glRotatef, glTranslated and other calls of this case act on the matrix selected
             // here. GL_MODELVIEW_MATRIX is asked after them, so with another mode left from
             // before, the answers would not show the calls at all. Matrices are answered column
             // by column: after glTranslated(0.5, -2.5, 3.25) the last four values are 0.5 -2.5
             // 3.25 1.
             glMatrixMode(GL_MODELVIEW);
             // The matrix commands multiply into what is there, so the first rotation needs a
             // clean start; later entries load the identity themselves. The glMultMatrixf entry
             // builds on the matrix 1 to 16 on purpose. Its last column is 0.75 times the first
             // column, minus half the second, plus the fourth: 0.75 - 2.5 + 13 = 11.25 at the top,
             // then 12.5, 13.75 and 15. Multiplying in the other order would give other numbers.
             glLoadIdentity();
         },
         {DO(glRotatef(30, 1, 0, 0)), GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity();
                                                                        glRotatef(-45, 0, 1, 0)),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity(); glRotated(200, 0, 0, -3)),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity(); glRotatef(33, 1, 2, 3)),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity(); glRotatef(10, 0, 0, 0)),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity(); glTranslated(0.5, -2.5, 3.25)),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity(); glScaled(0.5, -2.5, 3.25)),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity(); glOrtho(-3, 5, 1, 2, 0.5, 100)),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity(); glFrustum(-1, 3, -2, 0.5, 0.25, 40)),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glOrtho(1, 1, 0, 1, 0, 1)),
          DO(glFrustum(-1, 1, -1, 1, 0, 1)), DO(glFrustum(-1, 1, -1, 1, 2, 2)),
          DO(glFrustum(-1, 1, -1, 1, -1, 2)), GET(GL_MODELVIEW_MATRIX, 16), DO({
              const GLdouble m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
              glLoadMatrixd(m);
          }),
          GET(GL_MODELVIEW_MATRIX, 16), DO({
              const GLfloat m[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, 0.75f, -0.5f, 0, 1};
              glMultMatrixf(m);
          }),
          GET(GL_MODELVIEW_MATRIX, 16), DO(glMatrixMode(GL_COLOR)), GET(GL_MATRIX_MODE, 1),
          DO(glMatrixMode(GL_TEXTURE); glLoadIdentity(); glScalef(2, 3, 4)),
          GET(GL_TEXTURE_MATRIX, 16), GET(GL_MODELVIEW_MATRIX, 16),
          DO(glMatrixMode(GL_PROJECTION); glLoadIdentity(); gluPerspective(50, 1.5, 1, 20)),
          GET(GL_PROJECTION_MATRIX, 16),
          DO(glLoadIdentity(); gluLookAt(1, 2, 3, 0, 0, 0, 0, 1, 0)), GET(GL_PROJECTION_MATRIX, 16),
          DO(glLoadIdentity(); gluOrtho2D(0, 600, 0, 400)), GET(GL_PROJECTION_MATRIX, 16),
          DO(glLoadIdentity(); glMatrixMode(GL_TEXTURE); glLoadIdentity();
             glMatrixMode(GL_MODELVIEW); glLoadIdentity())}},
        // Each stack to its depth, one push beyond, and popped back beyond its bottom.
        {"matrix_stacks",
         [] {},
         {DO(for (int i = 0; i < 31; ++i) { glTranslatef(1, 0, 0); glPushMatrix(); }),
          GET(GL_MODELVIEW_STACK_DEPTH, 1), DO(glPushMatrix()), GET(GL_MODELVIEW_STACK_DEPTH, 1),
          DO(for (int i = 0; i < 31; ++i) glPopMatrix()), GET(GL_MODELVIEW_STACK_DEPTH, 1),
          DO(glPopMatrix()), GET(GL_MODELVIEW_MATRIX, 16), DO(glLoadIdentity()),
          DO(glMatrixMode(GL_PROJECTION); for (int i = 0; i < 31; ++i) glPushMatrix()),
          GET(GL_PROJECTION_STACK_DEPTH, 1), DO(glPushMatrix()),
          DO(for (int i = 0; i < 32; ++i) glPopMatrix()), GET(GL_PROJECTION_STACK_DEPTH, 1),
          DO(glMatrixMode(GL_TEXTURE); for (int i = 0; i < 9; ++i) glPushMatrix()),
          GET(GL_TEXTURE_STACK_DEPTH, 1), DO(glPushMatrix()),
          DO(for (int i = 0; i < 10; ++i) glPopMatrix()), GET(GL_TEXTURE_STACK_DEPTH, 1),
          DO(glMatrixMode(GL_MODELVIEW))}},
        // ---- Viewport, scissor box, depth range, clear values ----
        {"viewport_scissor_depth",
         [] {},
         {DO(glViewport(2, 3, 20, 10)), GET(GL_VIEWPORT, 4), GET(GL_SCISSOR_BOX, 4),
          DO(glViewport(0, 0, -1, 5)), DO(glViewport(-5, -6, 100000, 7)), GET(GL_VIEWPORT, 4),
          DO(glScissor(1, 2, -3, 4)), DO(glScissor(-1, 2, 3, 4)), GET(GL_SCISSOR_BOX, 4),
          DO(glDepthRange(-0.5, 2)), GET(GL_DEPTH_RANGE, 2), DO(glDepthRange(0.3, 0.1)),
          GET(GL_DEPTH_RANGE, 2), DO(glClearDepth(0.3)), GET(GL_DEPTH_CLEAR_VALUE, 1),
          DO(glClearDepth(7)), GET(GL_DEPTH_CLEAR_VALUE, 1), DO(glClearColor(0.3f, 2, -1, 0.5f)),
          GET(GL_COLOR_CLEAR_VALUE, 4), DO(glClear(0x4000000)), DO(glClear(GL_ACCUM_BUFFER_BIT)),
          DO(glClear(GL_STENCIL_BUFFER_BIT)), DO(glClearIndex(3)), GET(GL_INDEX_CLEAR_VALUE, 1),
          DO(glClearStencil(9)), GET(GL_STENCIL_CLEAR_VALUE, 1), DO(glClearAccum(0.5f, 2, -2, 0)),
          GET(GL_ACCUM_CLEAR_VALUE, 4), DO(glViewport(0, 0, kSize, kSize);
                                           glScissor(0, 0, kSize, kSize); glDepthRange(0, 1))}},
        // ---- Switches ----
        {"switches",
         [] {},
         {DO(glEnable(GL_NORMALIZE); glEnable(GL_DITHER); glDisable(GL_DITHER)),
          ENABLED(GL_NORMALIZE), ENABLED(GL_DITHER), GET(GL_DITHER, 1), DO(glEnable(0x1234)),
          ENABLED(0x1234), DO(glDisable(GL_LINE)), DO(glEnable(GL_VERTEX_ARRAY)),
          ENABLED(GL_VERTEX_ARRAY), GET(GL_VERTEX_ARRAY, 1), DO(glDisable(GL_VERTEX_ARRAY)),
          DO(glEnable(GL_FOG); glEnable(GL_ALPHA_TEST); glEnable(GL_STENCIL_TEST);
             glEnable(GL_LINE_STIPPLE); glEnable(GL_POLYGON_OFFSET_FILL); glEnable(GL_CLIP_PLANE3);
             glEnable(GL_TEXTURE_GEN_S); glEnable(GL_MAP2_VERTEX_3); glEnable(GL_LINE_SMOOTH);
             glEnable(GL_COLOR_LOGIC_OP); glEnable(GL_TEXTURE_1D); glEnable(GL_POLYGON_STIPPLE);
             glEnable(GL_AUTO_NORMAL); glEnable(GL_LIGHT7)),
          ENABLED(GL_FOG), ENABLED(GL_ALPHA_TEST), ENABLED(GL_STENCIL_TEST),
          ENABLED(GL_LINE_STIPPLE), ENABLED(GL_POLYGON_OFFSET_FILL), ENABLED(GL_CLIP_PLANE3),
          enabled("GL_CLIP_PLANE0 + 7", GL_CLIP_PLANE0 + 7), ENABLED(GL_TEXTURE_GEN_S), ENABLED(GL_MAP2_VERTEX_3),
          ENABLED(GL_LINE_SMOOTH), ENABLED(GL_COLOR_LOGIC_OP), ENABLED(GL_TEXTURE_1D),
          ENABLED(GL_POLYGON_STIPPLE), ENABLED(GL_AUTO_NORMAL), ENABLED(GL_LIGHT7),
          GET(GL_CLIP_PLANE3, 1), GET(GL_TEXTURE_GEN_S, 1), GET(GL_MAP2_VERTEX_3, 1),
          DO(glEnable(GL_CLIP_PLANE0 + 8)), DO(glEnable(GL_LIGHT0 + 8)),
          DO(glDisable(GL_FOG); glDisable(GL_ALPHA_TEST); glDisable(GL_STENCIL_TEST);
             glDisable(GL_LINE_STIPPLE); glDisable(GL_POLYGON_OFFSET_FILL);
             glDisable(GL_CLIP_PLANE3); glDisable(GL_TEXTURE_GEN_S); glDisable(GL_MAP2_VERTEX_3);
             glDisable(GL_LINE_SMOOTH); glDisable(GL_COLOR_LOGIC_OP); glDisable(GL_TEXTURE_1D);
             glDisable(GL_POLYGON_STIPPLE); glDisable(GL_AUTO_NORMAL); glDisable(GL_LIGHT7);
             glDisable(GL_NORMALIZE); glEnable(GL_DITHER)),
          ENABLED(GL_FOG), ENABLED(GL_LIGHT7)}},
        // ---- Lights, the light model, materials, colour material ----
        {"lights",
         [] {
             // A light's position goes through the model-view matrix as it is when set, so that
             // matrix must be the one selected. The first entry translates by (1, 0, 0) and turns
             // by 90 degrees about z. The point (1.6, -2.5, 3.5) is turned first, to (2.5, 1.6,
             // 3.5), and then moved, so the position answers about 3.5 1.6 3.5 1.
             glMatrixMode(GL_MODELVIEW);
             // Without this the two matrix calls of the first entry would add to those of an
             // earlier case. The spot direction is set while they still hold and is turned but not
             // moved: (0, 1, -1) becomes about (-1, 0, -1). The identity is loaded again in that
             // same entry, after the direction, and so the later position (3, -4, 5, 0) is kept as
             // given.
             glLoadIdentity();
         },
         {DO({
              const GLfloat p[4] = {1.6f, -2.5f, 3.5f, 1};
              glTranslatef(1, 0, 0);
              glRotatef(90, 0, 0, 1);
              glLightfv(GL_LIGHT1, GL_POSITION, p);
          }),
          LIGHT(GL_LIGHT1, GL_POSITION, 4), DO({
              const GLfloat d[3] = {0, 1, -1};
              glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, d);
              glLoadIdentity();
          }),
          LIGHT(GL_LIGHT1, GL_SPOT_DIRECTION, 3), DO(glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 45.6f)),
          LIGHT(GL_LIGHT1, GL_SPOT_CUTOFF, 1), DO(glLighti(GL_LIGHT1, GL_SPOT_EXPONENT, 100)),
          LIGHT(GL_LIGHT1, GL_SPOT_EXPONENT, 1), DO(glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 2.5f)),
          LIGHT(GL_LIGHT1, GL_SPOT_EXPONENT, 1), DO(glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 129)),
          DO(glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, -1)), DO(glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 91)),
          DO(glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, -1)), DO(glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 180)),
          LIGHT(GL_LIGHT1, GL_SPOT_CUTOFF, 1), DO(glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, -1)),
          DO(glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.75f)),
          LIGHT(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 1),
          DO(glLighti(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 3)),
          LIGHT(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1), 
          DO(glLightf(GL_LIGHT0 + 8, GL_SPOT_CUTOFF, 1)), DO(glLightf(GL_LIGHT1, GL_SHININESS, 1)),
          DO({
              const GLfloat a[4] = {0.5f, -0.25f, 0.2f, 1};
              glLightfv(GL_LIGHT1, GL_AMBIENT, a);
          }),
          LIGHT(GL_LIGHT1, GL_AMBIENT, 4), DO({
              const GLint a[4] = {0x3fffffff, -0x3fffffff, 0x7fffffff, 0};
              glLightiv(GL_LIGHT2, GL_DIFFUSE, a);
          }),
          LIGHT(GL_LIGHT2, GL_DIFFUSE, 4), DO({
              const GLint p[4] = {3, -4, 5, 0};
              glLightiv(GL_LIGHT2, GL_POSITION, p);
          }),
          LIGHT(GL_LIGHT2, GL_POSITION, 4), LIGHT(GL_LIGHT0 + 8, GL_DIFFUSE, 4),
          LIGHT(GL_LIGHT1, GL_SHININESS, 1), DO({
              const GLfloat a[4] = {0.3f, -2, 0.5f, 1};
              glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a);
          }),
          GET(GL_LIGHT_MODEL_AMBIENT, 4), DO({
              const GLint a[4] = {0x3fffffff, 0, -0x7fffffff, 0x7fffffff};
              glLightModeliv(GL_LIGHT_MODEL_AMBIENT, a);
          }),
          GET(GL_LIGHT_MODEL_AMBIENT, 4), DO(glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.5f)),
          GET(GL_LIGHT_MODEL_TWO_SIDE, 1), DO(glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 7)),
          GET(GL_LIGHT_MODEL_LOCAL_VIEWER, 1), 
          DO(glLightModeli(GL_LIGHT_MODEL_TWO_SIDE + 7, 1)),
          DO(glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0); glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0))}},
        {"materials",
         [] {},
         {DO({
              const GLfloat d[4] = {0.5f, -0.25f, 0.2f, 1};
              glMaterialfv(GL_FRONT, GL_DIFFUSE, d);
          }),
          MATERIAL(GL_FRONT, GL_DIFFUSE, 4), MATERIAL(GL_BACK, GL_DIFFUSE, 4), DO({
              const GLint e[4] = {0x3fffffff, 0, 0, 0x7fffffff};
              glMaterialiv(GL_BACK, GL_EMISSION, e);
          }),
          MATERIAL(GL_BACK, GL_EMISSION, 4), DO({
              const GLfloat c[4] = {0.1f, 0.2f, 0.3f, 0.4f};
              glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
          }),
          MATERIAL(GL_FRONT, GL_AMBIENT, 4), MATERIAL(GL_BACK, GL_DIFFUSE, 4),
          DO(glMaterialf(GL_FRONT, GL_SHININESS, 2.5f)), MATERIAL(GL_FRONT, GL_SHININESS, 1),
          DO(glMateriali(GL_BACK, GL_SHININESS, 128)), MATERIAL(GL_BACK, GL_SHININESS, 1),
          DO(glMaterialf(GL_FRONT, GL_SHININESS, 129)), DO(glMaterialf(GL_FRONT, GL_SHININESS, -1)),
           DO(glMaterialf(GL_LEFT, GL_SHININESS, 1)),
          DO(glMaterialfv(GL_FRONT, GL_POSITION, kColor)), MATERIAL(GL_FRONT_AND_BACK, GL_AMBIENT, 4),
          MATERIAL(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 4), MATERIAL(GL_FRONT, GL_POSITION, 4),
          MATERIAL(GL_FRONT, GL_COLOR_INDEXES, 3)}},
        {"color_material",
         [] {
             // A known colour to begin with. Switching colour material on copies the current
             // colour into the tracked parameter at once, and not just at the next glColor, so a
             // colour left by an earlier case could get into the materials.
             glColor4f(1, 1, 1, 1);
             // OpenGL starts with an ambient of 0.2 and a diffuse of 0.8. Giving both 0.8 makes a
             // start that does not depend on what an earlier case set, and one in which an ambient
             // reset to its default could be told from one left alone.
             const GLfloat gray[4] = {0.8f, 0.8f, 0.8f, 1};
             // Set before colour material is on, as glMaterial has no effect on a parameter that
             // follows the colour. The last part of the case turns this round: the colour is blue,
             // the front diffuse is then set to kColor, and switching colour material on
             // afterwards overwrites it, so it answers 0 0 1 1.
             glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, gray);
         },
         {DO(glColorMaterial(GL_BACK, GL_SPECULAR)), GET(GL_COLOR_MATERIAL_FACE, 1),
          GET(GL_COLOR_MATERIAL_PARAMETER, 1), DO(glColorMaterial(GL_LEFT, GL_SPECULAR)),
          DO(glColorMaterial(GL_FRONT, GL_SHININESS)), GET(GL_COLOR_MATERIAL_PARAMETER, 1),
          DO(glEnable(GL_COLOR_MATERIAL); glColor3f(0.25f, 0.5f, 0.75f)),
          MATERIAL(GL_BACK, GL_SPECULAR, 4), MATERIAL(GL_FRONT, GL_SPECULAR, 4),
          DO(glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION)), MATERIAL(GL_FRONT, GL_EMISSION, 4),
          DO(glMaterialfv(GL_FRONT, GL_EMISSION, kColor)), MATERIAL(GL_FRONT, GL_EMISSION, 4),
          DO(glDisable(GL_COLOR_MATERIAL); glColor3f(1, 0, 0)), MATERIAL(GL_FRONT, GL_EMISSION, 4),
          // A material set after the colour, then colour material switched on.
          DO(glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE); glColor3f(0, 0, 1);
             glMaterialfv(GL_FRONT, GL_DIFFUSE, kColor); glEnable(GL_COLOR_MATERIAL)),
          MATERIAL(GL_FRONT, GL_DIFFUSE, 4), MATERIAL(GL_FRONT, GL_AMBIENT, 4),
          MATERIAL(GL_BACK, GL_DIFFUSE, 4), DO(glDisable(GL_COLOR_MATERIAL))}},
        // ---- Rasterisation settings ----
        {"raster_settings",
         [] {},
         {DO(glPointSize(0.4f)), GET(GL_POINT_SIZE, 1), DO(glPointSize(0)), DO(glPointSize(-1)),
          DO(glLineWidth(2.5f)), GET(GL_LINE_WIDTH, 1), DO(glLineWidth(300.5f)),
          GET(GL_LINE_WIDTH, 1), DO(glLineWidth(0)), GET(GL_LINE_WIDTH, 1),
          DO(glPolygonMode(GL_FRONT, GL_LINE)), GET(GL_POLYGON_MODE, 2),
          DO(glPolygonMode(GL_BACK, GL_POINT)), GET(GL_POLYGON_MODE, 2),
          DO(glPolygonMode(GL_LEFT, GL_FILL)), DO(glPolygonMode(GL_FRONT, GL_LINES)),
          DO(glPolygonMode(GL_FRONT_AND_BACK, GL_FILL)), GET(GL_POLYGON_MODE, 2),
          DO(glCullFace(GL_FRONT_AND_BACK)), GET(GL_CULL_FACE_MODE, 1), DO(glCullFace(GL_LEFT)),
          DO(glFrontFace(GL_CW)), GET(GL_FRONT_FACE, 1), DO(glFrontFace(GL_FRONT)),
          DO(glShadeModel(GL_FLAT)), GET(GL_SHADE_MODEL, 1), DO(glShadeModel(GL_LINE)),
          DO(glShadeModel(GL_SMOOTH); glCullFace(GL_BACK); glFrontFace(GL_CCW); glLineWidth(1);
             glPointSize(1))}},
        // ---- Per-fragment settings and hints ----
        {"fragment_settings",
         [] {},
         {DO(glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_COLOR)), GET(GL_BLEND_SRC, 1),
          GET(GL_BLEND_DST, 1), DO(glBlendFunc(GL_SRC_COLOR, GL_ONE)),
          DO(glBlendFunc(GL_ONE, GL_DST_COLOR)), DO(glBlendFunc(GL_ONE, GL_SRC_ALPHA_SATURATE)),
          DO(glBlendFunc(GL_ONE, GL_ZERO)), GET(GL_BLEND_SRC, 1), DO(glDepthFunc(GL_GEQUAL)),
          GET(GL_DEPTH_FUNC, 1), DO(glDepthFunc(GL_NEVER - 1)), DO(glDepthFunc(GL_ALWAYS + 1)),
          DO(glDepthMask(GL_FALSE)), GET(GL_DEPTH_WRITEMASK, 1), 
          DO(glColorMask(GL_FALSE, 2, GL_TRUE, GL_FALSE)),
          GET(GL_COLOR_WRITEMASK, 4), DO(glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST)),
          DO(glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST)), DO(glHint(GL_LINE_SMOOTH_HINT, GL_NICEST)),
          DO(glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST)), DO(glHint(GL_FOG_HINT, GL_NICEST)),
          GET(GL_PERSPECTIVE_CORRECTION_HINT, 1), GET(GL_POINT_SMOOTH_HINT, 1),
          GET(GL_LINE_SMOOTH_HINT, 1), GET(GL_POLYGON_SMOOTH_HINT, 1), GET(GL_FOG_HINT, 1),
          DO(glHint(GL_FOG_HINT, 0x1234)), DO(glHint(0x1234, GL_NICEST)), GET(GL_FOG_HINT, 1),
          DO(glDepthFunc(GL_LESS); glDepthMask(GL_TRUE); glColorMask(1, 1, 1, 1);
             glHint(GL_FOG_HINT, GL_DONT_CARE))}},
        // ---- The pixel store ----
        {"pixel_store",
         [] {},
         {DO(glPixelStorei(GL_UNPACK_ALIGNMENT, 2); glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
             glPixelStorei(GL_UNPACK_SKIP_ROWS, 3); glPixelStorei(GL_UNPACK_SKIP_PIXELS, 4);
             glPixelStorei(GL_UNPACK_SWAP_BYTES, 5); glPixelStorei(GL_UNPACK_LSB_FIRST, 1);
             glPixelStorei(GL_PACK_ALIGNMENT, 8); glPixelStoref(GL_PACK_ROW_LENGTH, 9.4f);
             glPixelStorei(GL_PACK_SKIP_ROWS, 1); glPixelStorei(GL_PACK_SKIP_PIXELS, 2);
             glPixelStorei(GL_PACK_SWAP_BYTES, 1); glPixelStorei(GL_PACK_LSB_FIRST, 1)),
          GET(GL_UNPACK_ALIGNMENT, 1), GET(GL_UNPACK_ROW_LENGTH, 1), GET(GL_UNPACK_SKIP_ROWS, 1),
          GET(GL_UNPACK_SKIP_PIXELS, 1), GET(GL_UNPACK_SWAP_BYTES, 1), GET(GL_UNPACK_LSB_FIRST, 1),
          GET(GL_PACK_ALIGNMENT, 1), GET(GL_PACK_ROW_LENGTH, 1), GET(GL_PACK_SKIP_ROWS, 1),
          GET(GL_PACK_SKIP_PIXELS, 1), GET(GL_PACK_SWAP_BYTES, 1), GET(GL_PACK_LSB_FIRST, 1),
          DO(glPixelStorei(GL_PACK_ALIGNMENT, 3)), DO(glPixelStorei(GL_UNPACK_ALIGNMENT, 0)),
          DO(glPixelStorei(GL_PACK_ROW_LENGTH, -1)), DO(glPixelStorei(GL_UNPACK_SKIP_ROWS, -2)),
          DO(glPixelStorei(GL_TEXTURE_2D, 1)),
          DO(glPixelStorei(GL_UNPACK_ALIGNMENT, 4); glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
             glPixelStorei(GL_UNPACK_SKIP_ROWS, 0); glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
             glPixelStorei(GL_UNPACK_SWAP_BYTES, 0); glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
             glPixelStorei(GL_PACK_ALIGNMENT, 4); glPixelStorei(GL_PACK_ROW_LENGTH, 0);
             glPixelStorei(GL_PACK_SKIP_ROWS, 0); glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
             glPixelStorei(GL_PACK_SWAP_BYTES, 0); glPixelStorei(GL_PACK_LSB_FIRST, 0))}},


        // ---- Textures ----
        {"textures",
         [] {
             // The name is made at run time, and the first GET of the case prints it as the
             // binding, so its number is compared as well. With a texture of its own the case
             // leaves the default 2D texture as it was.
             glGenTextures(1, &textureName);
             // The 2D parameters and images of the case go to this texture until it is deleted
             // near the end, which also sets the binding back to 0. Its levels are 8 by 4, 4 by 2
             // and 2 by 1. The fourth is 3 by 3 with a border of 1, that is 1 by 1 inside: the
             // width asked includes the border, 1 + 2 = 3. The 128 bytes of `texels` are just what
             // level 0 needs, 8 * 4 pixels of four bytes.
             glBindTexture(GL_TEXTURE_2D, textureName);
         },
         {GET(GL_TEXTURE_BINDING_2D, 1), DO(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                                            GL_LINEAR_MIPMAP_NEAREST)),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 1),
          DO(glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 1),
          DO(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP)),
          DO(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 1),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 1),
          DO(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR_MIPMAP_LINEAR)),
          DO(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_REPEAT)),
          DO(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_LINEAR)),
          DO(glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT)),
          DO(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BORDER, 1)),
          DO(glTexParameteri(GL_TEXTURE_2D + 1, GL_TEXTURE_WRAP_S, GL_REPEAT)),
          DO(glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kColor)),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 4), DO({
              const GLint c[4] = {0x3fffffff, -5, 0x7fffffff, 0};
              glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, c);
          }),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 4),
          DO(glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 0.5f)),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 1),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_RESIDENT, 1),
          TEX_PARAMETER(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, 1),
          TEX_PARAMETER(GL_TEXTURE_2D, GL_TEXTURE_WIDTH, 1), DO({
              const GLubyte texels[4 * 8 * 4] = {};
              glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
              glTexImage2D(GL_TEXTURE_2D, 1, GL_LUMINANCE_ALPHA, 4, 2, 0, GL_LUMINANCE_ALPHA,
                           GL_UNSIGNED_BYTE, texels);
              glTexImage2D(GL_TEXTURE_2D, 2, 1, 2, 1, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
              glTexImage2D(GL_TEXTURE_2D, 3, GL_ALPHA, 3, 3, 1, GL_ALPHA, GL_UNSIGNED_BYTE, texels);
          }),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE),
          TEX_LEVEL(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH),
          TEX_LEVEL(GL_TEXTURE_2D, 1, GL_TEXTURE_INTERNAL_FORMAT),
          TEX_LEVEL(GL_TEXTURE_2D, 1, GL_TEXTURE_LUMINANCE_SIZE),
          TEX_LEVEL(GL_TEXTURE_2D, 1, GL_TEXTURE_ALPHA_SIZE),
          TEX_LEVEL(GL_TEXTURE_2D, 1, GL_TEXTURE_RED_SIZE),
          TEX_LEVEL(GL_TEXTURE_2D, 2, GL_TEXTURE_INTERNAL_FORMAT),
          TEX_LEVEL(GL_TEXTURE_2D, 2, GL_TEXTURE_LUMINANCE_SIZE),
          TEX_LEVEL(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH), TEX_LEVEL(GL_TEXTURE_2D, 3, GL_TEXTURE_BORDER),
          TEX_LEVEL(GL_TEXTURE_2D, 3, GL_TEXTURE_ALPHA_SIZE),
          TEX_LEVEL(GL_TEXTURE_2D, 3, GL_TEXTURE_INTENSITY_SIZE),
          TEX_LEVEL(GL_TEXTURE_2D, 4, GL_TEXTURE_WIDTH), TEX_LEVEL(GL_TEXTURE_2D, -1, GL_TEXTURE_WIDTH),
          TEX_LEVEL(GL_TEXTURE_2D, 15, GL_TEXTURE_WIDTH),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_MIN_FILTER),
          TEX_LEVEL(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH), TEX_LEVEL(GL_TEXTURE_ENV, 0, GL_TEXTURE_WIDTH),
          DO(glTexImage2D(GL_TEXTURE_2D, 0, 5, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          DO(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 2, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          DO(glTexImage2D(GL_TEXTURE_2D, -1, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          DO(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, -1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          DO(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_DOUBLE, nullptr)),
          DO(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB + 50, GL_UNSIGNED_BYTE, nullptr)),
          DO(glTexImage2D(GL_TEXTURE_1D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          DO(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 16385, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          TEX_LEVEL(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH),
          DO(glTexSubImage2D(GL_TEXTURE_2D, 0, 6, 2, 3, 1, GL_RGB, GL_UNSIGNED_BYTE, kColor)),
          DO(glTexSubImage2D(GL_TEXTURE_2D, 0, -1, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, kColor)),
          DO(glTexSubImage2D(GL_TEXTURE_2D, 5, 0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, kColor)),
          DO(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGB, GL_BITMAP, kColor)),
          DO(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, kColor)),
          DO(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE)),
          TEX_ENV(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 1),
          DO(glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL)),
          TEX_ENV(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 1),
          DO(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_LINE)),
          DO(glTexEnvi(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, GL_MODULATE)),
          DO(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_2D, GL_MODULATE)),
          DO(glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kColor)),
          TEX_ENV(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 4), DO({
              const GLint c[4] = {0x3fffffff, -5, 0x7fffffff, 0};
              glTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
          }),
          TEX_ENV(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 4), TEX_ENV(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, 1),
          DO(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)), DO({
              GLuint names[3] = {0, 0, 0};
              glGenTextures(3, names);
              std::printf("  glGenTextures: %s\n",
                          names[0] && names[1] && names[2] && names[0] != names[1] ? "three names"
                                                                                : "not three");
          }),
          DO(glGenTextures(-1, nullptr)), DO(glDeleteTextures(-1, nullptr)),
          DO(glBindTexture(GL_TEXTURE_1D + 7, 0)), DO({
              std::printf("  glIsTexture: %d %d %d\n", glIsTexture(textureName), glIsTexture(0),
                          glIsTexture(99999));
          }),
          DO(glDeleteTextures(1, &textureName)), GET(GL_TEXTURE_BINDING_2D, 1),
          DO(std::printf("  glIsTexture: %d\n", glIsTexture(textureName))), DO({
              const GLuint t[2] = {1, 99999};
              GLboolean resident[2] = {7, 7};
              std::printf("  glAreTexturesResident: %d\n", glAreTexturesResident(2, t, resident));
          }),
          DO(glPrioritizeTextures(-1, nullptr, nullptr))}},
        // ---- What the layer does not draw: its checks, and what it keeps for glGet ----
        {"not_drawn_settings",
         [] {},
         {DO(glAlphaFunc(GL_GEQUAL, 1.5f)), GET(GL_ALPHA_TEST_FUNC, 1), GET(GL_ALPHA_TEST_REF, 1),
          DO(glAlphaFunc(GL_LINE, 0)), DO(glAlphaFunc(GL_ALWAYS, 0)),
          DO(glFogi(GL_FOG_MODE, GL_LINEAR)), GET(GL_FOG_MODE, 1), DO(glFogf(GL_FOG_DENSITY, 0.25f)),
          GET(GL_FOG_DENSITY, 1), DO(glFogf(GL_FOG_DENSITY, -1)), DO(glFogf(GL_FOG_START, -2)),
          DO(glFogi(GL_FOG_END, 9)), GET(GL_FOG_START, 1), GET(GL_FOG_END, 1),
          DO(glFogfv(GL_FOG_COLOR, kColor)), GET(GL_FOG_COLOR, 4), DO({
              const GLint c[4] = {0x3fffffff, -5, 0x7fffffff, 0};
              glFogiv(GL_FOG_COLOR, c);
          }),
          GET(GL_FOG_COLOR, 4), DO(glFogf(GL_FOG_INDEX, 3)), GET(GL_FOG_INDEX, 1),
          DO(glFogi(GL_FOG_MODE, GL_LINE)), DO(glFogi(GL_FOG_COLOR + 7, 1)),
          DO(glFogi(GL_FOG_MODE, GL_EXP)), DO(glFogf(GL_FOG_DENSITY, 1)), DO(glFogf(GL_FOG_START, 0)),
          DO(glFogf(GL_FOG_END, 1)), DO(glStencilFunc(GL_LEQUAL, 3, 0x1f3)), GET(GL_STENCIL_FUNC, 1),
          GET(GL_STENCIL_REF, 1), GET(GL_STENCIL_VALUE_MASK, 1), DO(glStencilFunc(GL_LINE, 0, 0)),
          DO(glStencilOp(GL_ZERO, GL_INVERT, GL_INCR)), GET(GL_STENCIL_FAIL, 1),
          GET(GL_STENCIL_PASS_DEPTH_FAIL, 1), GET(GL_STENCIL_PASS_DEPTH_PASS, 1),
          DO(glStencilOp(GL_KEEP, GL_KEEP, GL_LINE)), DO(glStencilMask(0x1f3)),
          GET(GL_STENCIL_WRITEMASK, 1), DO(glLogicOp(GL_XOR)), GET(GL_LOGIC_OP_MODE, 1),
          DO(glLogicOp(GL_LINE)), DO(glLineStipple(0, 0xf0f0)), GET(GL_LINE_STIPPLE_REPEAT, 1),
          GET(GL_LINE_STIPPLE_PATTERN, 1), DO(glLineStipple(300, 0x1234)),
          GET(GL_LINE_STIPPLE_REPEAT, 1), DO(glPolygonOffset(1.5f, -2)),
          GET(GL_POLYGON_OFFSET_FACTOR, 1), GET(GL_POLYGON_OFFSET_UNITS, 1), DO(glIndexMask(5)),
          GET(GL_INDEX_WRITEMASK, 1), DO(glPixelZoom(2, -0.5f)), GET(GL_ZOOM_X, 1), GET(GL_ZOOM_Y, 1),
          DO(glPixelTransferf(GL_RED_SCALE, 0.5f)), GET(GL_RED_SCALE, 1),
          DO(glPixelTransferi(GL_INDEX_SHIFT, 2)), GET(GL_INDEX_SHIFT, 1),
          DO(glPixelTransferi(GL_MAP_COLOR, 1)), GET(GL_MAP_COLOR, 1),
          DO(glPixelTransferf(GL_LINE, 1)), DO(glPixelTransferf(GL_RED_SCALE, 1);
                                              glPixelTransferi(GL_INDEX_SHIFT, 0);
                                              glPixelTransferi(GL_MAP_COLOR, 0)),
          DO({
              const GLfloat map[3] = {0, 0.5f, 1};
              glPixelMapfv(GL_PIXEL_MAP_I_TO_R, 3, map);
          }),
          DO({
              const GLfloat map[3] = {0, 0.5f, 1};
              glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 0, map);
          }),
          DO({
              const GLuint map[1] = {0};
              glPixelMapuiv(GL_LINE, 1, map);
          }),
          DO(glClipPlane(GL_CLIP_PLANE0 + 8, nullptr)), DO(glRenderMode(GL_LINE)),
          DO(glRenderMode(GL_SELECT)), DO(glRenderMode(GL_FEEDBACK)), GET(GL_RENDER_MODE, 1),
          DO(glSelectBuffer(-1, nullptr)), DO(glFeedbackBuffer(4, GL_LINE, nullptr)),
          DO(glRenderMode(GL_RENDER)), DO(glFeedbackBuffer(4, GL_LINE, nullptr)), DO({
              static GLfloat feedback[4];
              glFeedbackBuffer(4, GL_LINE, feedback);
          }),
          DO(glPopName()), DO(glLoadName(3)), DO(glPushAttrib(GL_ALL_ATTRIB_BITS)),
          GET(GL_ATTRIB_STACK_DEPTH, 1), DO(glPopAttrib()), DO(glPopAttrib()),
          DO(glPopClientAttrib()), DO(glDrawBuffer(GL_LINE)), DO(glDrawBuffer(GL_AUX0)),
          DO(glDrawBuffer(GL_RIGHT)), DO(glDrawBuffer(GL_BACK_LEFT)), GET(GL_DRAW_BUFFER, 1),
          DO(glDrawBuffer(GL_BACK)), DO(glReadBuffer(GL_NONE)), DO(glReadBuffer(GL_FRONT_AND_BACK)),
          DO(glReadBuffer(GL_BACK)), GET(GL_READ_BUFFER, 1), DO(glAccum(GL_LINE, 1)),
          DO(glAccum(GL_ACCUM, 1)), DO(glBitmap(-1, 1, 0, 0, 0, 0, nullptr)),
          DO(glDrawPixels(1, -1, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          DO(glDrawPixels(1, 1, GL_LINE, GL_UNSIGNED_BYTE, nullptr)),
          DO(glDrawPixels(1, 1, GL_RGB, GL_BITMAP, nullptr)),
          DO(glCopyPixels(0, 0, 1, 1, GL_LINE)), DO(glCopyPixels(0, 0, -1, 1, GL_COLOR)),
          DO(glNewList(0, GL_COMPILE)), DO(glNewList(1, GL_LINE)), DO(glEndList()),
          DO(glCallLists(-1, GL_BYTE, nullptr)), DO(glCallLists(0, GL_LINE, nullptr)),
          DO(glDeleteLists(1, -1)), DO(std::printf("  glGenLists(0): %u\n", glGenLists(0))),
          DO(glGenLists(-1)), DO(std::printf("  glIsList(1): %d\n", glIsList(1))),
          DO(glListBase(7)), GET(GL_LIST_BASE, 1), DO(glListBase(0)),
          DO(glMap1f(GL_LINE, 0, 1, 3, 2, kPoints)), DO(glMap1f(GL_MAP1_VERTEX_3, 0, 0, 3, 2, kPoints)),
          DO(glMap1f(GL_MAP1_VERTEX_3, 0, 1, 2, 2, kPoints)),
          DO(glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 0, kPoints)),
          DO(glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 31, kPoints)),
          DO(glMap2d(GL_MAP2_VERTEX_4, 0, 1, 4, 2, 0, 0, 8, 2, kPointsD)),
          DO(glMapGrid1f(0, 0, 1)), DO(glMapGrid2d(2, 0, 1, -1, 0, 1)), DO(glEvalMesh1(GL_FILL, 0, 1)),
          DO(glEvalMesh2(GL_LINES, 0, 1, 0, 1)), DO({
              GLfloat v[4] = {-7, -7, -7, -7};
              glGetMapfv(GL_MAP1_COLOR_4, GL_COEFF, v);
              std::printf("  map coefficients %g %g %g %g\n", double(v[0]), double(v[1]),
                          double(v[2]), double(v[3]));
              GLint order[2] = {-7, -7};
              glGetMapiv(GL_MAP2_NORMAL, GL_ORDER, order);
              GLdouble domain[4] = {-7, -7, -7, -7};
              glGetMapdv(GL_MAP2_VERTEX_3, GL_DOMAIN, domain);
              std::printf("  map order %d %d domain %g %g %g %g\n", order[0], order[1], domain[0],
                          domain[1], domain[2], domain[3]);
          }),
          DO({
              GLint v[1];
              glGetMapiv(GL_LINE, GL_ORDER, v);
          }),
          DO({
              GLint v[1];
              glGetMapiv(GL_MAP1_INDEX, GL_LINE, v);
          }),
          DO(glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP)),
          DO(glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP)),
          DO(glTexGeni(GL_LINE, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR)),
          DO(glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_LINE)),
          DO(glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR)), DO({
              GLfloat plane[4] = {-7, -7, -7, -7};
              glGetTexGenfv(GL_T, GL_OBJECT_PLANE, plane);
              GLint mode = -7;
              glGetTexGeniv(GL_Q, GL_TEXTURE_GEN_MODE, &mode);
              std::printf("  texture generation plane %g %g %g %g mode 0x%x\n", double(plane[0]),
                          double(plane[1]), double(plane[2]), double(plane[3]), mode);
          }),
          DO(glTexImage1D(GL_TEXTURE_2D, 0, GL_RGB, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          DO(glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, -1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr)),
          DO(glCopyTexImage2D(GL_TEXTURE_1D, 0, GL_RGB, 0, 0, 1, 1, 0)),
          DO(glCopyTexSubImage2D(GL_TEXTURE_2D, -1, 0, 0, 0, 0, 1, 1)),
          DO(glHint(GL_FOG_HINT, GL_DONT_CARE))}},
        // ---- The attribute stacks, display lists, clip planes and the polygon stipple ----
        // What glPopAttrib puts back includes what is kept of what the layer does not draw.
        {"stacks_lists_planes_stipple",
         [] {},
         {DO(glPushAttrib(GL_STENCIL_BUFFER_BIT | GL_PIXEL_MODE_BIT | GL_HINT_BIT |
                          GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_CURRENT_BIT |
                          GL_LINE_BIT | GL_FOG_BIT | GL_POLYGON_BIT)),
          GET(GL_ATTRIB_STACK_DEPTH, 1),
          DO(glStencilFunc(GL_LESS, 1, 0xf); glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
             glClearStencil(3); glPixelZoom(2, 3); glPixelTransferf(GL_RED_SCALE, 4);
             glHint(GL_FOG_HINT, GL_NICEST); glLogicOp(GL_XOR); glEnable(GL_STENCIL_TEST);
             glEnable(GL_LINE_SMOOTH); glEnable(GL_COLOR_LOGIC_OP); glDisable(GL_DITHER);
             glClearAccum(0.5f, 0.25f, 0, 1); glIndexi(4); glDrawBuffer(GL_FRONT);
             glLineStipple(3, 0x0f0f); glEnable(GL_LINE_STIPPLE); glFogi(GL_FOG_MODE, GL_LINEAR);
             glFogf(GL_FOG_END, 5); glPolygonOffset(2, 3); glEnable(GL_POLYGON_OFFSET_LINE);
             glAlphaFunc(GL_LESS, 0.75f); glEnable(GL_POLYGON_SMOOTH)),
          GET(GL_STENCIL_FUNC, 1), GET(GL_ZOOM_X, 1), GET(GL_FOG_HINT, 1), GET(GL_DITHER, 1),
          DO(glPopAttrib()), GET(GL_ATTRIB_STACK_DEPTH, 1), GET(GL_STENCIL_FUNC, 1),
          GET(GL_STENCIL_REF, 1), GET(GL_STENCIL_VALUE_MASK, 1), GET(GL_STENCIL_FAIL, 1),
          GET(GL_STENCIL_CLEAR_VALUE, 1), GET(GL_ZOOM_X, 1), GET(GL_ZOOM_Y, 1),
          GET(GL_RED_SCALE, 1), GET(GL_FOG_HINT, 1), GET(GL_LOGIC_OP_MODE, 1),
          ENABLED(GL_STENCIL_TEST), ENABLED(GL_LINE_SMOOTH), ENABLED(GL_COLOR_LOGIC_OP),
          ENABLED(GL_DITHER), ENABLED(GL_POLYGON_SMOOTH), GET(GL_ACCUM_CLEAR_VALUE, 4),
          GET(GL_CURRENT_INDEX, 1), GET(GL_DRAW_BUFFER, 1), GET(GL_LINE_STIPPLE_PATTERN, 1),
          GET(GL_LINE_STIPPLE_REPEAT, 1), ENABLED(GL_LINE_STIPPLE), GET(GL_FOG_MODE, 1),
          GET(GL_FOG_END, 1), GET(GL_POLYGON_OFFSET_FACTOR, 1), GET(GL_POLYGON_OFFSET_UNITS, 1),
          ENABLED(GL_POLYGON_OFFSET_LINE), GET(GL_ALPHA_TEST_FUNC, 1), GET(GL_ALPHA_TEST_REF, 1),
          // Groups not pushed keep what was set since.
          DO(glPushAttrib(GL_LIGHTING_BIT); glEnable(GL_STENCIL_TEST); glPixelZoom(5, 5);
             glPopAttrib()),
          ENABLED(GL_STENCIL_TEST), GET(GL_ZOOM_X, 1),
          DO(glPushAttrib(GL_ENABLE_BIT); glDisable(GL_STENCIL_TEST); glEnable(GL_TEXTURE_GEN_S);
             glEnable(GL_MAP1_VERTEX_3); glPopAttrib()),
          ENABLED(GL_STENCIL_TEST), ENABLED(GL_TEXTURE_GEN_S), ENABLED(GL_MAP1_VERTEX_3),
          DO(glDisable(GL_STENCIL_TEST); glPixelZoom(1, 1)),
          DO(for (int i = 0; i < 17; ++i) glPushAttrib(GL_CURRENT_BIT)),
          GET(GL_ATTRIB_STACK_DEPTH, 1), DO(for (int i = 0; i < 17; ++i) glPopAttrib()),
          DO(glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT); glPixelStorei(GL_PACK_ALIGNMENT, 8);
             glPixelStorei(GL_PACK_SKIP_ROWS, 2); glPixelStorei(GL_UNPACK_LSB_FIRST, 1)),
          GET(GL_CLIENT_ATTRIB_STACK_DEPTH, 1), DO(glPopClientAttrib()),
          GET(GL_CLIENT_ATTRIB_STACK_DEPTH, 1), GET(GL_PACK_ALIGNMENT, 1),
          GET(GL_PACK_SKIP_ROWS, 1), GET(GL_UNPACK_LSB_FIRST, 1), DO(glPopClientAttrib()),
          // A list being made answers its name and mode; the queries run at once.
          DO(glNewList(5, GL_COMPILE)), GET(GL_LIST_INDEX, 1), GET(GL_LIST_MODE, 1),
          DO(glNewList(6, GL_COMPILE)), DO(glEndList()), GET(GL_LIST_INDEX, 1),
          DO(std::printf("  glIsList: %d %d\n", glIsList(5), glIsList(6))), DO(glEndList()),
          DO(glNewList(7, GL_COMPILE_AND_EXECUTE)), GET(GL_LIST_MODE, 1), DO(glEndList()),
          DO(glListBase(3)), GET(GL_LIST_BASE, 1), DO(glListBase(0)),
          DO(glCallLists(1, GL_2_BYTES + 9, nullptr)), DO(glDeleteLists(5, 3)),
          DO({
              GLdouble e[4] = {-7, -7, -7, -7};
              glGetClipPlane(GL_CLIP_PLANE0 + 8, e);
          }),
          // The pattern as given, then packed as the pack store says.
          DO({
              GLubyte mask[128];
              for (int i = 0; i < 128; ++i)
                  mask[i] = GLubyte(i * 37 + 5);
              glPolygonStipple(mask);
          }),
          DO({
              GLubyte out[128];
              std::memset(out, 0xcd, sizeof out);
              glGetPolygonStipple(out);
              std::printf("  polygon stipple:");
              for (GLubyte b : out)
                  std::printf(" %02x", b);
              std::printf("\n");
          }),
          DO({
              glPixelStorei(GL_PACK_ALIGNMENT, 8);
              glPixelStorei(GL_PACK_ROW_LENGTH, 45);
              glPixelStorei(GL_PACK_SKIP_PIXELS, 3);
              glPixelStorei(GL_PACK_SKIP_ROWS, 1);
              glPixelStorei(GL_PACK_LSB_FIRST, 1);
              GLubyte out[8 * 34];
              std::memset(out, 0xcd, sizeof out);
              glGetPolygonStipple(out);
              std::printf("  polygon stipple packed:");
              for (GLubyte b : out)
                  std::printf(" %02x", b);
              std::printf("\n");
              glPixelStorei(GL_PACK_ALIGNMENT, 4);
              glPixelStorei(GL_PACK_ROW_LENGTH, 0);
              glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
              glPixelStorei(GL_PACK_SKIP_ROWS, 0);
              glPixelStorei(GL_PACK_LSB_FIRST, 0);
          }),
          DO({
              GLubyte all[128];
              std::memset(all, 0xff, sizeof all);
              glPolygonStipple(all);
          })}},
        // ---- glReadPixels of a picture, in every format and type, and packed ----
        {"read_pixels",
         [] { quadrants(); },
         {READ(0, 0, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, 8), READ(31, 31, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, 4),
          READ(20, 0, 2, 1, GL_BGRA, GL_UNSIGNED_BYTE, 8), READ(20, 0, 1, 1, GL_BGR, GL_UNSIGNED_BYTE, 3),
          READ(0, 20, 1, 1, GL_RED, GL_UNSIGNED_BYTE, 1), READ(0, 20, 1, 1, GL_GREEN, GL_UNSIGNED_BYTE, 1),
          READ(0, 20, 1, 1, GL_BLUE, GL_UNSIGNED_BYTE, 1), READ(0, 20, 1, 1, GL_ALPHA, GL_UNSIGNED_BYTE, 1),
          READ(0, 20, 1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1),
          READ(31, 31, 1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1),
          READ(0, 20, 1, 1, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2),
          READ(0, 20, 1, 1, GL_RGBA, GL_BYTE, 4), READ(0, 20, 1, 1, GL_RGBA, GL_UNSIGNED_SHORT, 8),
          READ(0, 20, 1, 1, GL_RGBA, GL_SHORT, 8), READ(0, 20, 1, 1, GL_RGBA, GL_UNSIGNED_INT, 16),
          READ(0, 20, 1, 1, GL_RGBA, GL_INT, 16), READ(0, 20, 1, 1, GL_RGBA, GL_FLOAT, 16),
          READ(31, 31, 1, 1, GL_RGBA, GL_BYTE, 4), READ(31, 31, 1, 1, GL_RGBA, GL_SHORT, 8),
          READ(31, 31, 1, 1, GL_RGBA, GL_INT, 16), READ(0, 0, 1, 1, GL_RGBA, GL_INT, 16),
          READ(0, 0, 1, 1, GL_RGBA, GL_SHORT, 8), READ(0, 0, 1, 1, GL_RGBA, GL_BYTE, 4),
          READ(0, 0, 1, 1, GL_LUMINANCE, GL_FLOAT, 4),
          READ(0, 0, 1, 1, GL_LINE, GL_UNSIGNED_BYTE, 4), READ(0, 0, 1, 1, 0x1234, GL_UNSIGNED_BYTE, 4),
          READ(0, 0, 1, 1, GL_RGB, GL_LINE, 4),
          READ(0, 0, 1, 1, GL_RGB, GL_DOUBLE, 8), READ(0, 0, 1, 1, GL_RGB, GL_BITMAP, 4),
          READ(0, 0, 1, 1, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, 4),
          READ(0, 0, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, 4),
          READ(0, 0, -1, 1, GL_RGB, GL_UNSIGNED_BYTE, 4),
          // No buffer to write into: nothing is written, and no error.
          DO(glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, nullptr)),
          DO(glGetPolygonStipple(nullptr)),
          DO(glPixelStorei(GL_PACK_ALIGNMENT, 8); glPixelStorei(GL_PACK_ROW_LENGTH, 3);
             glPixelStorei(GL_PACK_SKIP_ROWS, 1); glPixelStorei(GL_PACK_SKIP_PIXELS, 1)),
          READ(14, 14, 2, 3, GL_RGB, GL_UNSIGNED_BYTE, 64),
          DO(glPixelStorei(GL_PACK_ALIGNMENT, 1); glPixelStorei(GL_PACK_SWAP_BYTES, 1)),
          READ(14, 14, 2, 2, GL_RGB, GL_UNSIGNED_SHORT, 64),
          DO(glPixelStorei(GL_PACK_ALIGNMENT, 4); glPixelStorei(GL_PACK_ROW_LENGTH, 0);
             glPixelStorei(GL_PACK_SKIP_ROWS, 0); glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
             glPixelStorei(GL_PACK_SWAP_BYTES, 0)),
          // What is collected and not yet drawn is drawn before it is read.
          DO(glColor3f(0.5f, 0.5f, 0.5f); glRectf(-1, -1, 1, 1)),
          READ(5, 5, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, 3),
          // The window's pixels beyond its edges are not read.
          READ(-1, 31, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, 12)}},
        // ---- Vertex arrays, strings ----
        {"arrays_and_strings",
         [] {},
         {DO({
              static const GLfloat v[12] = {};
              glVertexPointer(3, GL_FLOAT, 12, v);
          }),
          GET(GL_VERTEX_ARRAY_SIZE, 1), GET(GL_VERTEX_ARRAY_STRIDE, 1), GET(GL_VERTEX_ARRAY_TYPE, 1),
          DO(glColorPointer(3, GL_UNSIGNED_SHORT, 0, kColor)), GET(GL_COLOR_ARRAY_TYPE, 1),
          POINTER(GL_COLOR_ARRAY_POINTER, kColor), DO(glColorPointer(2, GL_FLOAT, 0, kColor)),
          DO(glColorPointer(3, GL_FLOAT, -1, kColor)), DO(glNormalPointer(GL_UNSIGNED_BYTE, 0, kColor)),
          DO(glTexCoordPointer(5, GL_FLOAT, 0, kColor)), DO(glEnableClientState(GL_LINE)),
          DO(glInterleavedArrays(GL_T2F_C4UB_V3F, 0, kColor)), GET(GL_TEXTURE_COORD_ARRAY, 1),
          GET(GL_COLOR_ARRAY, 1), GET(GL_COLOR_ARRAY_SIZE, 1), GET(GL_COLOR_ARRAY_TYPE, 1),
          GET(GL_COLOR_ARRAY_STRIDE, 1), GET(GL_VERTEX_ARRAY_STRIDE, 1),
          DO(glInterleavedArrays(GL_LINE, 0, kColor)), DO(glDrawArrays(GL_POLYGON + 100, 0, 1)),
          DO(glDrawArrays(GL_POINTS, 0, -1)), DO(glDrawElements(GL_POINTS, 1, GL_FLOAT, kColor)),
          DO(glDisableClientState(GL_TEXTURE_COORD_ARRAY); glDisableClientState(GL_COLOR_ARRAY);
             glDisableClientState(GL_VERTEX_ARRAY)),
          POINTER(GL_LINE, nullptr), STRING(GL_VENDOR), STRING(GL_RENDERER), STRING(GL_VERSION),
          STRING(GL_EXTENSIONS), STRING(GL_LINE)}},

        // Drawn fresh, each in a process of its own: a plane is kept in eye coordinates,
        // through the inverse of the model-view matrix then, which Mesa 22.3 works out by how the
        // matrices of the process were made: once a scale was made, or a rotation, its way
        // lingers past glLoadIdentity. Rotations first, then a rotation with a scale; and a
        // scale alone.
        {"clip_planes_turned",
         [] { glMatrixMode(GL_MODELVIEW); },
         {DO(glLoadIdentity(); glTranslatef(1, -2, 0.5f); glRotatef(33, 1, 2, 3)), CLIP_PLANE(),
          DO(glLoadIdentity(); gluLookAt(0.3, -2, 5, 0.1, 0.2, 0, 0, 1, 0);
             glRotatef(17, 1, 1, 0)),
          CLIP_PLANE(), DO(glLoadIdentity(); glRotatef(20, 0, 0, 1); glScalef(1.5f, 0.7f, 2);
                           glTranslatef(0.3f, 0.2f, 0.1f)),
          CLIP_PLANE(), DO(glLoadIdentity(); glRotatef(20, 0, 0, 1); glScalef(3, 7, 1);
                           glTranslatef(0.3f, 0.2f, 0)),
          CLIP_PLANE(), DO(glLoadIdentity(); glClipPlane(GL_CLIP_PLANE2 + 7, nullptr))}},
        {"clip_planes_scaled",
         [] { glMatrixMode(GL_MODELVIEW); },
         {DO(glLoadIdentity(); glTranslatef(0.7f, 1.3f, -2.9f); glScalef(3, 7, 0.3f)),
          CLIP_PLANE(), DO(glLoadIdentity())}},
        // Drawn fresh, in a process of its own: a viewport set before anything was drawn leaves
        // the scissor box on the whole window.
        {"viewport_before_drawing",
         [] { glViewport(2, 3, 20, 10); },
         {GET(GL_SCISSOR_BOX, 4), GET(GL_VIEWPORT, 4)}},
        // The implementation's own words, which differ: the test reads them from each side.
        {"words",
         [] {},
         {[] {
             // A bare lambda serves as the ask, since call() would add a line with an error. Each
             // name is printed as its number, from 0x1f00 for the vendor to 0x1f03 for the
             // extensions, and the quotes mark where the words begin and end. Each of these four
             // must have an answer, because %s needs a string.
             for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_EXTENSIONS})
                 std::printf("  0x%x: \"%s\"\n", name,
                             reinterpret_cast<const char *>(glGetString(name)));
         }}},
    };
    // A reference and not a copy: main() goes through the table anew for each word of the command
    // line and keeps a pointer to the case it finds.
    return kCases;
}

} // namespace

// Runs the cases named, in the order given, and leaves judging to whoever reads the output. It
// returns 0 when all of them ran, and 2 at the first name that is not in the table.
int main(int argc, char **argv)
{
    // Comes before anything of GLUT, so listing the cases needs no display. It holds for --list as
    // the one argument; together with other words it is looked up as a case name and refused.
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Case &c : cases())
            std::printf("%s\n", c.name);
        return 0;
    }
    // GLUT allows the first window's size to be set before glutInit, which can then change it if
    // the command line has a -geometry option. The reads of pixels count on kSize, so that option
    // does not go with them.
    glutInitWindowSize(kSize, kSize);
    // Takes GLUT's own options out of `argv` and lowers `argc` to match, so the loop below meets
    // just the words that are left.
    glutInit(&argc, argv);
    // Two colour buffers and a depth buffer are asked for, but no stencil, accumulation or alpha.
    // The initial case prints the bits of each, so a change here changes answers as well as the
    // drawing.
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    // Makes the OpenGL context and makes it current; the calls of the cases need one. glutMainLoop
    // is never entered, so no callback runs and nothing draws between the asks.
    glutCreateWindow("queries");
    // All cases of one run share the window and the state left by those before, so their order can
    // matter. The cases marked as needing a process of their own should be the sole name on the
    // command line. With no names at all, the window is made and the program ends with 0.
    for (int i = 1; i < argc; ++i) {
        const Case *found = nullptr;
        // The search does not stop at a match, so of two cases with the same name the later one
        // would be run and the earlier never.
        for (const Case &c : cases())
            if (std::strcmp(argv[i], c.name) == 0) found = &c;
        if (!found) {
            // Goes to stderr so that the output to be compared holds nothing but answers. Cases
            // named before the unknown one have already run, and their lines are already out.
            std::fprintf(stderr, "%s: no case %s\n", argv[0], argv[i]);
            return 2;
        }
        // The heading by which the output can be split into cases. The lines below it start with
        // two spaces, so it cannot be mistaken for one of them.
        std::printf("== %s\n", found->name);
        found->set();
        // Fetches the error of `set` before the first ask, and with it any error still standing
        // from before the case. When all went well the line ends in 0x0.
        error("the case's calls");
        // Strictly in the order of the table, as the questions read the state that the calls
        // before them left.
        for (const Ask &ask : found->asks)
            ask();
        // Output to a pipe is held back until its buffer is full. Flushing after each case keeps
        // the finished ones if a later case crashes, and the last heading that came out helps to
        // tell how far the run got.
        std::fflush(stdout);
    }
    // Recorded OpenGL errors do not change this: here they are answers like the others, and many
    // entries provoke them on purpose.
    return 0;
}

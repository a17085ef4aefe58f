// GLUT's solid sphere, as freeglut 3.4 (Debian's libglut3.12) draws it in a desktop OpenGL
// context: through OpenGL 1.1's client arrays, one triangle strip per stack, with the same
// vertices, normals and calls. Like freeglut, it is a client of OpenGL and calls nothing but
// OpenGL's entry points.
#include <GL/glut.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The single-precision number nearest to pi, which freeglut builds its angles from.
constexpr float kPi = 3.14159265358979323846f;

// The sines and cosines of `count` steps of `step` radians, single-precision angles whose
// sines and cosines are taken in double: entry 0 is (0, 1), and entry `count` is `last`.
struct Circle {
    std::vector<float> sine, cosine;
};

Circle stepsOf(float step, int count, float lastSine, float lastCosine)
{
    Circle c;
    c.sine.push_back(0);
    c.cosine.push_back(1);
    for (int k = 1; k < count; ++k) {
        const float angle = step * float(k);
        c.sine.push_back(float(std::sin(double(angle))));
        c.cosine.push_back(float(std::cos(double(angle))));
    }
    c.sine.push_back(lastSine);
    c.cosine.push_back(lastCosine);
    return c;
}

} // namespace

extern "C" void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks)
{
    // freeglut 3.4 draws nothing with no slices or fewer than two stacks, and ends the
    // program when negative slices leave it no room for the vertices.
    if (slices == 0 || stacks < 2) return;
    if (slices < 0) {
        std::fprintf(stderr, "glutSolidSphere: no room for a sphere of %d slices\n", slices);
        std::exit(1);
    }
    const float r = float(radius);
    // Around the axis the angle runs clockwise as seen from +z; the last entry closes the
    // circle on the first. Down from the top the angle runs over half a circle, to (0, -1).
    const Circle around = stepsOf(2 * kPi / float(-slices), slices, 0, 1);
    const Circle down = stepsOf(kPi / float(stacks), stacks, 0, -1);

    // The top, the rings between from the top down, the bottom. The normals are the points
    // of the unit sphere, not normalised again.
    const int count = slices * (stacks - 1) + 2;
    std::vector<GLfloat> positions, normals;
    positions.reserve(std::size_t(count) * 3);
    normals.reserve(std::size_t(count) * 3);
    auto add = [&](float x, float y, float z) {
        normals.insert(normals.end(), {x, y, z});
        positions.insert(positions.end(), {x * r, y * r, z * r});
    };
    // The poles are placed at (0, 0, r) and (0, 0, -r) themselves, not scaled: with a
    // negative radius their x and y stay +0.
    auto pole = [&](float z) {
        normals.insert(normals.end(), {0, 0, z});
        positions.insert(positions.end(), {0, 0, z * r});
    };
    pole(1);
    for (int i = 1; i < stacks; ++i)
        for (int j = 0; j < slices; ++j)
            add(around.cosine[std::size_t(j)] * down.sine[std::size_t(i)],
                around.sine[std::size_t(j)] * down.sine[std::size_t(i)], down.cosine[std::size_t(i)]);
    pole(-1);

    // freeglut's indices are 16 bits wide: beyond 65535 vertices they wrap, and it says so.
    if (count > 65535)
        std::fprintf(stderr, "glutSolidSphere: too many slices or stacks requested, indices will wrap\n");
    const int last = count - 1;
    auto ring = [slices](int i, int j) { return 1 + (i - 1) * slices + j % slices; };

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    // A strip per stack, from the top cap down to the bottom cap: for each column, the vertex
    // of the lower ring, then that of the upper one; the last column closes on the first.
    std::vector<GLushort> strip(2 * std::size_t(slices + 1));
    for (int s = 0; s < stacks; ++s) {
        for (int j = 0; j <= slices; ++j) {
            const int lower = s == stacks - 1 ? last : ring(s + 1, j);
            const int upper = s == 0 ? 0 : ring(s, j);
            strip[2 * std::size_t(j)] = GLushort(lower);
            strip[2 * std::size_t(j) + 1] = GLushort(upper);
        }
        glDrawElements(GL_TRIANGLE_STRIP, GLsizei(strip.size()), GL_UNSIGNED_SHORT, strip.data());
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

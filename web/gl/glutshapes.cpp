// glutSolidSphere, laid out as freeglut lays it out, so that it is lit alike, facet for facet.
//
// The sphere's axis is z. Its corners lie on `stacks - 1` rings between the top (0, 0, r) and
// the bottom (0, 0, -r), each ring of `slices` corners going round clockwise seen from the
// top, from the +x axis; every corner's normal points straight out. Each stack is one
// triangle strip, from the top down: the top and bottom stacks pair each ring corner with the
// pole, the others pair each corner of the lower ring with the one above it.
#include <GL/glut.h>

#include <cmath>
#include <vector>

namespace {

// sin and cos at `n` even steps round a circle (half a circle when `half`), going the other
// way when n is negative; one more entry closes the loop. Steps are taken in single
// precision, as freeglut takes them.
void circle(int n, bool half, std::vector<float> &sines, std::vector<float> &cosines)
{
    const int size = std::abs(n);
    const float step = (half ? 1 : 2) * float(M_PI) / float(n == 0 ? 1 : n);
    sines.assign(size + 1, 0);
    cosines.assign(size + 1, 1);
    for (int i = 1; i < size; ++i) {
        sines[i] = float(std::sin(double(step * float(i))));
        cosines[i] = float(std::cos(double(step * float(i))));
    }
    if (half) {
        sines[size] = 0;
        cosines[size] = -1;
    } else {
        sines[size] = sines[0];
        cosines[size] = cosines[0];
    }
}

} // namespace

extern "C" void glutSolidSphere(GLdouble radiusIn, GLint slices, GLint stacks)
{
    if (slices == 0 || stacks < 2) return;
    const float radius = float(radiusIn);
    std::vector<float> sinSlice, cosSlice, sinStack, cosStack;
    circle(-slices, false, sinSlice, cosSlice);
    circle(stacks, true, sinStack, cosStack);

    // Corner 0 is the top, then the rings from the top down, then the bottom.
    const int corners = slices * (stacks - 1) + 2;
    std::vector<float> normals(3 * std::size_t(corners));
    normals[0] = 0, normals[1] = 0, normals[2] = 1;
    for (int i = 1; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            float *n = &normals[3 * std::size_t(1 + (i - 1) * slices + j)];
            n[0] = cosSlice[j] * sinStack[i];
            n[1] = sinSlice[j] * sinStack[i];
            n[2] = cosStack[i];
        }
    float *bottom = &normals[3 * std::size_t(corners - 1)];
    bottom[0] = 0, bottom[1] = 0, bottom[2] = -1;

    auto corner = [&](int k) {
        const float *n = &normals[3 * std::size_t(k)];
        glNormal3f(n[0], n[1], n[2]);
        glVertex3f(n[0] * radius, n[1] * radius, n[2] * radius);
    };
    // The top stack: each corner of the first ring, then the top.
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j <= slices; ++j) {
        corner(1 + j % slices);
        corner(0);
    }
    glEnd();
    for (int i = 0; i < stacks - 2; ++i) {
        const int ring = 1 + i * slices; // the upper ring of this stack
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j <= slices; ++j) {
            corner(ring + slices + j % slices);
            corner(ring + j % slices);
        }
        glEnd();
    }
    const int last = 1 + (stacks - 2) * slices;
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j <= slices; ++j) {
        corner(corners - 1);
        corner(last + j % slices);
    }
    glEnd();
}

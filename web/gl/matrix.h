// The layer's arithmetic types, and the matrices as the vertex work needs them (matrix.cpp).
#pragma once

namespace gl11 {

struct Vec4 {
    float x, y, z, w;
};
inline bool operator==(const Vec4 &a, const Vec4 &b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A 4 x 4 matrix as OpenGL keeps it: column by column, m[column * 4 + row].
struct Mat4 {
    float m[16];
    static Mat4 identity();
};
Mat4 operator*(const Mat4 &a, const Mat4 &b);
Vec4 operator*(const Mat4 &a, const Vec4 &v);

// Matrix stacks as deep as Mesa 22.3 makes them.
constexpr int kModelviewDepth = 32;
constexpr int kProjectionDepth = 32;
constexpr int kTextureDepth = 10;

// projection * model-view, for positions; worked out again only after a matrix changed.
const Mat4 &modelviewProjection();

// The model-view's inverse transpose, upper 3 x 3, by rows, for normals; worked out again only
// after the model-view changed.
const float *normalMatrix();

} // namespace gl11

// OpenGL 1.1's fixed function, drawn through WebGL 2: the state the layer's files share.
//
// The layer does per vertex, on the processor, what an OpenGL 1.1 implementation does per
// vertex: the model-view and projection matrices, the lighting equation, the texture matrix.
// It then hands WebGL 2 finished triangles and lines in clip space, with one colour and one
// texture coordinate per vertex, and a shader that only interpolates, samples and modulates.
// What WebGL cannot draw as OpenGL 1.1 does (quads, polygons in line or point mode, lines
// wider than one pixel, points of any size) the layer turns into triangles and lines itself,
// covering the pixels that OpenGL's own rules pick.
//
// The entry points keep OpenGL's C names and meaning, so a program written for OpenGL 1.1
// builds against this layer unchanged.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <vector>

namespace gl11 {

struct Vec4 {
    float x, y, z, w;
};

// A 4 x 4 matrix as OpenGL keeps it: column by column, m[column * 4 + row].
struct Mat4 {
    float m[16];
    static Mat4 identity();
};
Mat4 operator*(const Mat4 &a, const Mat4 &b);
Vec4 operator*(const Mat4 &a, const Vec4 &v);

struct Light {
    Vec4 ambient{0, 0, 0, 1};
    Vec4 diffuse{0, 0, 0, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 position{0, 0, 1, 0}; // in eye coordinates, as placed by glLightfv
    float spotDirection[3] = {0, 0, -1}; // in eye coordinates too
    float spotExponent = 0;
    float spotCutoff = 180;
    float attenuation[3] = {1, 0, 0}; // constant, linear, quadratic
    bool enabled = false;
};

struct Material {
    Vec4 ambient{0.2f, 0.2f, 0.2f, 1};
    Vec4 diffuse{0.8f, 0.8f, 0.8f, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 emission{0, 0, 0, 1};
    float shininess = 0;
};

// A vertex once the per-vertex work is done: where it lands in clip space, its colours lit
// for either face, and its texture coordinate (s, t, q) after the texture matrix.
struct Vertex {
    Vec4 clip;
    Vec4 front, back;
    float s, t, q;
    bool edge; // starts an edge of the polygon's boundary (glEdgeFlag)
};

// One texture object, as the program sees it, and the WebGL texture that holds its pixels.
struct Texture {
    GLuint device = 0;
    struct Level {
        GLsizei width = 0, height = 0;
        GLenum base = 0; // the internal format's base: GL_RGB, GL_RGBA, GL_LUMINANCE, ...
        // The size WebGL holds: smaller than the given one where the browser takes no more.
        GLsizei storedWidth = 0, storedHeight = 0;
    };
    std::vector<Level> levels; // by level of detail; a level not yet given has width 0
    GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    GLfloat border[4] = {0, 0, 0, 0};
    unsigned version = 0; // changes with every image and parameter, for the shader's copy
    bool complete() const;
};

// Matrix stacks no deeper than OpenGL 1.1 implementations commonly offer.
constexpr int kModelviewDepth = 32;
constexpr int kProjectionDepth = 32;
constexpr int kTextureDepth = 32;
constexpr int kLights = 8;

struct State {
    // Matrices.
    GLenum matrixMode = GL_MODELVIEW;
    std::vector<Mat4> modelview{Mat4::identity()}, projection{Mat4::identity()},
        texture{Mat4::identity()};
    bool mvpValid = false, normalValid = false;
    Mat4 mvp;           // projection * model-view, for positions
    float normal[9];    // the model-view's inverse transpose, upper 3 x 3, for normals
    bool textureIdentity = true;

    // Current values and the primitive being specified.
    Vec4 color{1, 1, 1, 1};
    float normalIn[3] = {0, 0, 1};
    Vec4 texCoord{0, 0, 0, 1};
    bool edgeFlag = true;
    GLenum primitive = 0; // between glBegin and glEnd, its mode; else 0
    bool inside = false;
    // Drawing the quads of glDrawElements, which Mesa 22.3 splits from the second corner to
    // the fourth whatever their shading (arrays.cpp, primitive.cpp).
    bool elementQuads = false;
    std::vector<Vertex> vertices;

    // Lighting.
    bool lighting = false;
    // Light 0 starts with white diffuse and specular parts; the others with black ones.
    Light lights[kLights] = {Light{{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};
    Material material[2]; // front, back
    Vec4 lightModelAmbient{0.2f, 0.2f, 0.2f, 1};
    bool localViewer = false, twoSide = false;
    bool colorMaterial = false;
    GLenum colorMaterialFace = GL_FRONT_AND_BACK, colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    bool normalize = false;
    GLenum shadeModel = GL_SMOOTH;

    // Rasterisation.
    GLenum polygonMode[2] = {GL_FILL, GL_FILL}; // front, back
    bool cullFace = false;
    GLenum cullFaceMode = GL_BACK, frontFace = GL_CCW;
    GLfloat lineWidth = 1, pointSize = 1;
    GLint viewport[4] = {0, 0, 0, 0};
    bool viewportKnown = false; // the context's first viewport is the window's size
    GLfloat depthRange[2] = {0, 1};

    // Per-fragment operations, mirrored on the device when a batch is drawn.
    bool blend = false, depthTest = false, alphaTest = false, scissorTest = false;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO;
    GLenum depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLint scissor[4] = {0, 0, 0, 0};
    GLfloat clearColor[4] = {0, 0, 0, 0};
    GLfloat clearDepth = 1;

    // Textures.
    bool texture2D = false;
    GLuint boundTexture = 0;
    std::map<GLuint, Texture> textures; // name 0 is the default texture
    GLuint nextTextureName = 1;
    GLint unpackAlignment = 4, unpackRowLength = 0, unpackSkipRows = 0, unpackSkipPixels = 0;
    GLboolean unpackSwapBytes = GL_FALSE, unpackLsbFirst = GL_FALSE;

    GLenum error = GL_NO_ERROR;
};

extern State gs;

// Records an error as glGetError reports it: the first one since it was last read.
void setError(GLenum error);

// The matrices as the vertex work needs them, kept up to date after any change.
const Mat4 &modelviewProjection();
const float *normalMatrix();
Mat4 &currentMatrix();
void matricesChanged();

// Lights one vertex (eye position and eye normal) with a material; the result is clamped.
Vec4 lightVertex(const Vec4 &eye, const float normal[3], const Material &material);

// Hands the vertices of one glBegin/glEnd pair to rasterisation, as primitives of `mode`.
void assemble(GLenum mode, const std::vector<Vertex> &vertices);

// Draws what has been collected so far. Anything that changes how collected primitives are
// drawn (a texture, blending, depth, the viewport) calls this before the change.
void flush();

// The texture that draws now: the bound one when texturing is on and it is complete.
const Texture *activeTexture();

// The drawable's size in pixels, from the window system.
void drawableSize(int &width, int &height);

} // namespace gl11

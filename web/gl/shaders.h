// The device's shaders (shaders.cpp): one for triangles and points, one for lines, each in
// variants by way of texturing and of the per-fragment work that OpenGL 1.1 does in them.
//
// Each way is a variant of its own, made when a batch first draws that way: whether there is
// a texture, its filters and wrap modes, the texture environment, the alpha test (the
// ShaderKey) are fixed when it compiles. A renderer on the processor, as a browser's fallback
// is, runs every way of a branch on a value it cannot see through, for every pixel: one
// shader that chose among them by uniforms drew the scene many times slower, with the same
// pixels. So a feature that is off costs its variant no work at all.
#pragma once

#include <GL/gl.h>

#include <string>

namespace gl11 {

struct Texture;

enum class Shader { triangles, lines };

// A texture's filter and wrap modes as the shaders tell them apart. The values are the numbers
// the shaders' own #if tests compare with.
enum class Filter { nearest = 0, linear = 1, mipmapped = 2 };
enum class Wrap { repeat = 0, clamp = 1, clampToEdge = 2 }; // GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE

// The texture environment (GL_TEXTURE_ENV_MODE), and the base of the texture's internal format,
// which the environments other than GL_MODULATE need (texture.cpp holds every base as RGBA so
// that GL_MODULATE's one product needs none).
enum class Environment { modulate = 0, replace = 1, decal = 2, blend = 3 };
enum class Base { rgba = 0, rgb = 1, alpha = 2, luminance = 3, luminanceAlpha = 4, intensity = 5 };

// The alpha test's function: off (also for GL_ALWAYS, which passes everything), or the
// comparison a fragment's alpha must pass, in the order of the GL_NEVER ... GL_GEQUAL enums.
enum class AlphaTest { off = 0, never, less, equal, lequal, greater, notequal, gequal };

// Fog: off, or its mode.
enum class Fog { off = 0, linear = 1, exp = 2, exp2 = 3 };

// Which variant of a shader draws. Without texturing the texture's fields keep their first
// values, and with GL_MODULATE the base keeps its own, so that every untextured batch shares
// one variant, and so does every modulated texture of the same filters and wraps.
struct ShaderKey {
    bool texturing = false;
    Filter minFilter = Filter::nearest, magFilter = Filter::nearest;
    Wrap wrapS = Wrap::repeat, wrapT = Wrap::repeat;
    // A side that repeats and is a power of two texels long: its texel is found with a mask
    // rather than a remainder, the same texel at far less cost on a renderer on the processor,
    // which divides whole numbers one pixel at a time. False for every side that does not
    // repeat.
    bool powerOfTwoS = false, powerOfTwoT = false;
    Environment environment = Environment::modulate;
    Base base = Base::rgba;
    AlphaTest alphaTest = AlphaTest::off;
    Fog fog = Fog::off;
    unsigned clipPlanes = 0; // bit k for the program's clip plane k that is on (triangles only)
    bool polygonStipple = false; // filled polygons only (triangles)
};
bool operator<(const ShaderKey &a, const ShaderKey &b); // for a map of variants

// The key that a batch draws with, from the program's state now and the texture that draws
// (null for none).
ShaderKey shaderKeyOf(const Texture *texture);

// A shader's sources for the variant `key`: its vertex shader (which differs only where the
// variant takes extras, draw.h) and its fragment shader.
std::string vertexShader(Shader shader, const ShaderKey &key);
std::string fragmentShader(Shader shader, const ShaderKey &key);

} // namespace gl11

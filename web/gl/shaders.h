// The device's shaders (shaders.cpp): one for triangles and points, one for lines, each in
// variants by way of texturing.
//
// Each way of texturing is a variant of its own, made when a batch first draws that way:
// whether there is a texture, its filters and its wrap modes (the ShaderKey) are fixed when it
// compiles. A renderer on the processor, as a browser's fallback is, runs every way of a
// branch on a value it cannot see through, for every pixel: one shader that chose among them
// by uniforms drew the scene many times slower, with the same pixels.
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

// Which variant of a shader draws. Without texturing the other fields keep their first values,
// so that every untextured batch shares one variant.
struct ShaderKey {
    bool texturing = false;
    Filter minFilter = Filter::nearest, magFilter = Filter::nearest;
    Wrap wrapS = Wrap::repeat, wrapT = Wrap::repeat;
    // A side that repeats and is a power of two texels long: its texel is found with a mask
    // rather than a remainder, the same texel at far less cost on a renderer on the processor,
    // which divides whole numbers one pixel at a time. False for every side that does not
    // repeat.
    bool powerOfTwoS = false, powerOfTwoT = false;
};
bool operator<(const ShaderKey &a, const ShaderKey &b); // for a map of variants

// The key that a texture draws with; for none, the untextured one.
ShaderKey shaderKeyOf(const Texture *texture);

// A shader's sources: its vertex shader, the same for every variant, and the fragment shader of
// the variant `key`.
const char *vertexShader(Shader shader);
std::string fragmentShader(Shader shader, const ShaderKey &key);

} // namespace gl11

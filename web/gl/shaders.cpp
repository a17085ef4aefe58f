// The device's two shaders, for triangles and for lines (shaders.h), as GLSL ES 3.00 text.
//
// Both shaders end alike: the colour and the texture looked up at (s / q, t / q) combined by
// the texture environment, then the alpha test. Every texture is held as RGBA with its
// format's missing parts filled so that OpenGL's default environment, GL_MODULATE, is one
// product for all of them (texture.cpp); the other environments take the base of the format
// from the shader key, and read only the parts that it has.
//
// They filter the texture themselves, texel by texel, as OpenGL 1.1 describes nearest and
// linear filtering and its wrap modes: a sampler may work out which texel a coordinate falls
// in with fewer bits than the coordinate has, and where a distant floor shows many texels in
// one pixel, a texel apart from OpenGL's choice shows. Mipmapped textures are left to the
// sampler.
#include <string>
#include <tuple>

#include "layer.h"
#include "shaders.h"
#include "texture.h"

namespace gl11 {
namespace {

const char *const kFragmentCommon = R"(
uniform sampler2D picture;
uniform ivec2 size;     // level 0's width and height
uniform vec4 border;
out vec4 fragColor;

// The texel at (i, j), wrapped; GL_CLAMP's texels beyond the edge are the border colour.
vec4 texel(ivec2 at)
{
#if WRAP_S == 0 && POWER_OF_TWO_S
    at.x &= size.x - 1;
#elif WRAP_S == 0
    at.x = ((at.x % size.x) + size.x) % size.x;
#elif WRAP_S == 2
    at.x = clamp(at.x, 0, size.x - 1);
#else
    if (at.x < 0 || at.x >= size.x) return border;
#endif
#if WRAP_T == 0 && POWER_OF_TWO_T
    at.y &= size.y - 1;
#elif WRAP_T == 0
    at.y = ((at.y % size.y) + size.y) % size.y;
#elif WRAP_T == 2
    at.y = clamp(at.y, 0, size.y - 1);
#else
    if (at.y < 0 || at.y >= size.y) return border;
#endif
    return texelFetch(picture, at, 0);
}

// (s, t) in texels, clamped to the texture where it does not repeat.
vec2 inTexels(vec2 st)
{
#if WRAP_S != 0
    st.x = clamp(st.x, 0.0, 1.0);
#endif
#if WRAP_T != 0
    st.y = clamp(st.y, 0.0, 1.0);
#endif
    return st * vec2(size);
}

vec4 nearest(vec2 st)
{
    ivec2 at = ivec2(floor(inTexels(st)));
    // GL_CLAMP's coordinate 1 is the last texel's, not the border's.
#if WRAP_S == 1
    at.x = min(at.x, size.x - 1);
#endif
#if WRAP_T == 1
    at.y = min(at.y, size.y - 1);
#endif
    return texel(at);
}

vec4 linear(vec2 st)
{
    vec2 corner = inTexels(st) - 0.5;
    ivec2 at = ivec2(floor(corner));
    vec2 f = corner - floor(corner);
    vec4 below = mix(texel(at), texel(at + ivec2(1, 0)), f.x);
    vec4 above = mix(texel(at + ivec2(0, 1)), texel(at + ivec2(1, 1)), f.x);
    return mix(below, above, f.y);
}

vec4 filtered(vec3 stq, vec2 st, int mode)
{
    if (mode == 0) return nearest(st);
    if (mode == 1) return linear(st);
    return textureProj(picture, stq);
}

#if (TEXTURING && ENVIRONMENT >= 2) || FOG != 0
uniform float one; // 1, which no compiler can see through

// from * (1 - by) + to * by, as Mesa 22.3 mixes them: both products rounded, then their sum.
// Each product goes through a multiplication by `one` before the sum, so that a compiler that
// fuses a product with the sum after it fuses only that exact multiplication.
vec4 mixed(vec4 from, vec4 to, vec4 by)
{
    vec4 kept = from * (1.0 - by), taken = to * by;
    return kept * one + taken * one;
}
#endif

#if TEXTURING
#if ENVIRONMENT == 3
uniform vec4 environmentColor; // GL_TEXTURE_ENV_COLOR
#endif
#if ENVIRONMENT >= 2
// A texel as Mesa 22.3 reads one for its texture environment: its 8 bits times the single
// float nearest 1 / 255. (A device's own conversion may differ in the last bit; GL_MODULATE
// keeps it, within a step of Mesa's.)
vec4 asMesaReads(vec4 t)
{
    return round(t * 255.0) * (1.0 / 255.0);
}
#endif

// The fragment's colour after the texture environment, for the texel `t` as texture.cpp holds
// it: alpha textures as (1, 1, 1, A), luminance as (L, L, L, 1), luminance-alpha as
// (L, L, L, A), intensity as (I, I, I, I), RGB as (R, G, B, 1).
vec4 environment(vec4 color, vec4 t)
{
#if ENVIRONMENT == 0 // GL_MODULATE, the same product for every base
    return color * t;
#elif ENVIRONMENT == 1 // GL_REPLACE
#if BASE == 2
    return vec4(color.rgb, t.a);
#elif BASE == 1 || BASE == 3
    return vec4(t.rgb, color.a);
#else
    return t;
#endif
#elif ENVIRONMENT == 2 // GL_DECAL
    t = asMesaReads(t);
#if BASE == 0
    return vec4(mixed(color, t, vec4(t.a)).rgb, color.a);
#elif BASE == 1
    return vec4(t.rgb, color.a);
#else
    return color; // OpenGL leaves it open for these bases; Mesa 22.3 keeps the fragment's colour
#endif
#else // GL_BLEND
    t = asMesaReads(t);
#if BASE == 2
    return vec4(color.rgb, color.a * t.a);
#elif BASE == 5
    return mixed(color, environmentColor, t);
#else
    return vec4(mixed(color, environmentColor, t).rgb, color.a * t.a);
#endif
#endif
}
#endif

// The colour after the texture environment with the texture at (s, t, q). Where the two
// filters differ, the one picked by how many texels one pixel spans: more than one, minified;
// else magnified. Called by every pixel, so that the rates of change it reads exist.
vec4 textured(vec4 color, vec3 stq)
{
#if TEXTURING
    vec2 st = stq.xy * (1.0 / stq.z); // as Mesa does it: times the reciprocal
#if MIN_FILTER == MAG_FILTER
    return environment(color, filtered(stq, st, MIN_FILTER));
#else
    vec2 dx = dFdx(st) * vec2(size), dy = dFdy(st) * vec2(size);
    float scale = max(dot(dx, dx), dot(dy, dy));
    return environment(color, filtered(stq, st, scale > 1.0 ? MIN_FILTER : MAG_FILTER));
#endif
#else
    return color;
#endif
}

#if FOG != 0
uniform vec3 fogColor;
uniform vec2 fogParameters; // GL_LINEAR: 1 / (end - start) and end times it; else the density

// The colour with fog over it, at fog coordinate c (the eye distance, blended from the
// corners): the fog factor f as Mesa 22.3 works it out, the colour f times its own and 1 - f
// times fog's; alpha as it is.
vec4 fogged(vec4 color, float c)
{
#if FOG == 1
    // end / (end - start) - c / (end - start), the quotient's product rounded on its own
    float f = fogParameters.y - (c * fogParameters.x) * one;
#elif FOG == 2
    float f = exp(-(fogParameters.x * c));
#else
    float scaled = fogParameters.x * c;
    float f = exp(-(scaled * scaled));
#endif
    f = clamp(f, 0.0, 1.0);
    return vec4(mixed(vec4(fogColor, 0.0), color, vec4(f)).rgb, color.a);
}
#endif

#if ALPHA_TEST != 0
uniform int alphaReference; // the reference value in 255ths, rounded as the alpha is

// Whether a fragment of `alpha` passes the alpha test. llvmpipe of Mesa 22.3 compares in the
// colour buffer's eight bits: the alpha and the reference each clamped, times 255 and rounded
// to the nearest, ties to even, so that an alpha of 0.5 equals a reference of 128 / 255.
bool alphaPasses(float alpha)
{
    int a = int(roundEven(clamp(alpha, 0.0, 1.0) * 255.0));
#if ALPHA_TEST == 1
    return false;
#elif ALPHA_TEST == 2
    return a < alphaReference;
#elif ALPHA_TEST == 3
    return a == alphaReference;
#elif ALPHA_TEST == 4
    return a <= alphaReference;
#elif ALPHA_TEST == 5
    return a > alphaReference;
#elif ALPHA_TEST == 6
    return a != alphaReference;
#else
    return a >= alphaReference;
#endif
}
#endif
)";

const char *const kTriangleVertex = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec3 texCoord;
layout(location = 3) in vec3 planeS;
layout(location = 4) in vec3 planeT;
layout(location = 5) in vec4 planeQ;
layout(location = 6) in vec3 planeW;
out vec4 vColor;
out vec3 vTexCoord;
flat out vec3 vPlaneS;
flat out vec3 vPlaneT;
flat out vec4 vPlaneQ;
flat out vec3 vPlaneW;
#if FOG != 0 || CLIP_PLANES != 0
// The extras (draw.h): the fog coordinate, then the distances from the clip planes.
layout(location = 7) in vec4 extrasA;
#endif
#if FOG != 0
out float vFog;
#endif
#if CLIP_PLANES != 0
layout(location = 8) in vec4 extrasB;
layout(location = 9) in float extrasC;
out vec3 vDistanceA;
out vec4 vDistanceB;
out float vDistanceC;
#endif
void main()
{
    gl_Position = position;
    vColor = color;
    vTexCoord = texCoord;
    vPlaneS = planeS;
    vPlaneT = planeT;
    vPlaneQ = planeQ;
    vPlaneW = planeW;
#if FOG != 0
    vFog = extrasA.x;
#endif
#if CLIP_PLANES != 0
    vDistanceA = extrasA.yzw;
    vDistanceB = extrasB;
    vDistanceC = extrasC;
#endif
}
)";

const char *const kTriangleFragment = R"(
in vec4 vColor;
in vec3 vTexCoord;
flat in vec3 vPlaneS;
flat in vec3 vPlaneT;
flat in vec4 vPlaneQ; // its w is 1 where the planes hold, 0 where the coordinate is interpolated
flat in vec3 vPlaneW;
#if FOG != 0
in float vFog;
#endif
#if CLIP_PLANES != 0
in vec3 vDistanceA;
in vec4 vDistanceB;
in float vDistanceC;
#endif
#if POLYGON_STIPPLE
// The pattern's rows from the window's bottom, pixel x of a row in bit 31 - x.
uniform int stipple[32];
#endif
uniform vec2 window;

float plane(vec3 p, vec2 at)
{
    return p.x + p.y * at.x + p.z * at.y;
}

void main()
{
#if POLYGON_STIPPLE
    // The pattern repeats every 32 pixels across the window and up it, from its lower left.
    ivec2 inPattern = ivec2(gl_FragCoord.xy) & 31;
    if (((stipple[inPattern.y] >> (31 - inPattern.x)) & 1) == 0) discard;
#endif
#if CLIP_PLANES != 0
    // What lies on the far side of a clip plane that is on, blended from the corners'
    // distances, is clipped away.
    float distances[8] = float[8](vDistanceA.x, vDistanceA.y, vDistanceA.z, vDistanceB.x,
                                  vDistanceB.y, vDistanceB.z, vDistanceB.w, vDistanceC);
    for (int k = 0; k < 8; ++k)
        if ((CLIP_PLANES >> k & 1) != 0 && distances[k] < 0.0) discard;
#endif
    vec3 stq = vTexCoord;
    if (vPlaneQ.w != 0.0) {
        // As Mesa does it, at the pixel counted in rows from the top: each of s / w, t / w and
        // q / w times w.
        vec2 pixel = vec2(gl_FragCoord.x - 0.5, window.y - 0.5 - gl_FragCoord.y);
        float w = 1.0 / plane(vPlaneW, pixel);
        stq = vec3(plane(vPlaneS, pixel), plane(vPlaneT, pixel), plane(vPlaneQ.xyz, pixel)) * w;
    }
    fragColor = textured(vColor, stq);
#if FOG != 0
    fragColor = fogged(fragColor, vFog);
#endif
#if ALPHA_TEST != 0
    if (!alphaPasses(fragColor.a)) discard;
#endif
}
)";

// A corner of a line's shape (its box, or the parallelogram it covers, widened), the shape's
// corner by its place among the line's four (its index), in the window's own layout (rows
// from the top) turned into the device's.
const char *const kLineVertex = R"(
layout(location = 0) in ivec4 box;
layout(location = 1) in ivec3 origin;
layout(location = 2) in ivec4 cornerX;
layout(location = 3) in ivec4 cornerY;
layout(location = 4) in vec3 planeZ;
layout(location = 5) in vec3 planeW;
layout(location = 6) in vec3 planeR;
layout(location = 7) in vec3 planeG;
layout(location = 8) in vec3 planeB;
layout(location = 9) in vec3 planeA;
layout(location = 10) in vec3 planeS;
layout(location = 11) in vec3 planeT;
layout(location = 12) in vec3 planeQ;
layout(location = 13) in vec4 shape01; // the shape's corners 0 and 1
layout(location = 14) in vec4 shape23; // and 2 and 3
uniform vec2 window;
// Packed into as few outputs as they fit: llvmpipe of Mesa 22.3 with 128-bit vectors
// (LP_NATIVE_VECTOR_WIDTH=128) wrote past its own buffers drawing these lines with fifteen
// outputs besides the position (malloc then ended the program), and draws them with fourteen.
// The pixel the corners are measured from, then the box's end (exclusive).
flat out ivec4 vBox;
flat out ivec4 vEdgeAcross, vEdgeDown, vEdgeAt, vEdgePart;
// Depth's plane, then 1 for a flat colour; the planes of red, green, blue and alpha in turn,
// three vec4 for four vec3; those of s, t, q and 1 / w the same.
flat out vec4 vPlaneZ;
flat out vec4 vColorPlanes[3];
flat out vec4 vTexturePlanes[3];

// The parallelogram's four edges, from each corner to the next, as the coverage test takes
// them (kLineFragment): what of each does not depend on the pixel, worked out here once.
void edges()
{
    ivec4 nextX = cornerX.yzwx, nextY = cornerY.yzwx;
    ivec4 dcdx = cornerY - nextY, dcdy = cornerX - nextX;
    ivec4 bias = ivec4(lessThan(dcdx, ivec4(0))) |
                 (ivec4(equal(dcdx, ivec4(0))) & ivec4(lessThan(dcdy, ivec4(0))));
    vEdgeAcross = dcdx;
    vEdgeDown = dcdy;
    vEdgeAt = dcdx * (cornerX >> 8) - dcdy * (cornerY >> 8);
    vEdgePart = dcdx * (cornerX & 255) - dcdy * (cornerY & 255) + bias;
}

#if FOG != 0
layout(location = 15) in vec3 planeFog;
flat out vec3 vPlaneFog;
#endif
void main()
{
    int c = gl_VertexID % 4;
    vec2 at = c == 0 ? shape01.xy : c == 1 ? shape01.zw : c == 2 ? shape23.xy : shape23.zw;
    float x = at.x, y = at.y;
    gl_Position = vec4(2.0 * x / window.x - 1.0, 1.0 - 2.0 * y / window.y, 0.0, 1.0);
    vBox = ivec4(origin.xy, box.zw);
    edges();
    vPlaneZ = vec4(planeZ, float(origin.z));
    vColorPlanes[0] = vec4(planeR, planeG.x);
    vColorPlanes[1] = vec4(planeG.yz, planeB.xy);
    vColorPlanes[2] = vec4(planeB.z, planeA);
    vTexturePlanes[0] = vec4(planeS, planeT.x);
    vTexturePlanes[1] = vec4(planeT.yz, planeQ.xy);
    vTexturePlanes[2] = vec4(planeQ.z, planeW);
#if FOG != 0
    vPlaneFog = planeFog;
#endif
}
)";

// Whether the line covers the pixel: inside all four edges of its parallelogram, each an
// edge function of whole numbers in 1/256 pixel, a pixel on an edge counting for the edges
// that run up the left or along the bottom. The products can exceed 32 bits; each corner is
// split into whole pixels and the 1/256 parts, so that only the sum that decides the sign is
// formed exactly, and only when it is small enough to need it. Of an edge from corner (x, y),
// dcdx (y minus the next corner's) and dcdy (x minus the next's), the pixel's part is
//     whole = dcdx * (x / 256 - p.x) - dcdy * (y / 256 - p.y)
//           = (dcdx * (x / 256) - dcdy * (y / 256)) - dcdx * p.x + dcdy * p.y,
// the same 32 bits either way, as whole numbers wrap; the vertex shader works out the rest
// once a line (edges()). Only a pixel of the box is written: the device's shape may reach
// beyond it.
const char *const kLineFragment = R"(
uniform vec2 window;
flat in ivec4 vBox;
flat in ivec4 vEdgeAcross, vEdgeDown, vEdgeAt, vEdgePart;
flat in vec4 vPlaneZ;
flat in vec4 vColorPlanes[3];
flat in vec4 vTexturePlanes[3];
#if FOG != 0
flat in vec3 vPlaneFog;
#endif

float plane(vec3 p, vec2 at)
{
    return p.x + p.y * at.x + p.z * at.y;
}

// All four edges at once: an edge is passed far inside it, or near enough to need the 1/256
// parts and inside by them. (Where `whole` is far beyond either way, its product with 256
// wraps, and goes unread.)
bool covers(ivec2 p)
{
    ivec4 whole = vEdgeAt - vEdgeAcross * p.x + vEdgeDown * p.y;
    ivec4 far = ivec4(greaterThan(whole, ivec4(1 << 21)));
    ivec4 near = ivec4(greaterThanEqual(whole, ivec4(-(1 << 21))));
    ivec4 by = ivec4(greaterThan(whole * 256 + vEdgePart, ivec4(0)));
    return all(equal(far | (near & by), ivec4(1)));
}

void main()
{
    // The pixel in the window's own layout, rows from the top.
    ivec2 pixel = ivec2(int(gl_FragCoord.x), int(window.y) - 1 - int(gl_FragCoord.y));
    vec2 at = vec2(pixel);
    vec4 c0 = vColorPlanes[0], c1 = vColorPlanes[1], c2 = vColorPlanes[2];
    vec4 t0 = vTexturePlanes[0], t1 = vTexturePlanes[1], t2 = vTexturePlanes[2];
    vec3 vPlaneR = c0.xyz, vPlaneG = vec3(c0.w, c1.xy), vPlaneB = vec3(c1.zw, c2.x),
         vPlaneA = c2.yzw;
    vec3 vPlaneS = t0.xyz, vPlaneT = vec3(t0.w, t1.xy), vPlaneQ = vec3(t1.zw, t2.x),
         vPlaneW = t2.yzw;
    ivec2 origin = vBox.xy;
    float w = 1.0 / plane(vPlaneW, at);
    vec4 color = vPlaneZ.w == 1.0 ? vec4(vPlaneR.x, vPlaneG.x, vPlaneB.x, vPlaneA.x)
                                : vec4(plane(vPlaneR, at), plane(vPlaneG, at), plane(vPlaneB, at),
                                       plane(vPlaneA, at)) * w;
    vec3 stq = vec3(plane(vPlaneS, at), plane(vPlaneT, at), plane(vPlaneQ, at)) * w;
    vec4 result = textured(color, stq);
    bool inBox = all(greaterThanEqual(pixel, origin)) && all(lessThan(pixel, vBox.zw));
    if (!inBox || !covers(pixel - origin)) discard;
#if FOG != 0
    result = fogged(result, plane(vPlaneFog, at) * w);
#endif
#if ALPHA_TEST != 0
    if (!alphaPasses(result.a)) discard;
#endif
    gl_FragDepth = plane(vPlaneZ.xyz, at);
    fragColor = result;
}
)";

const char *const kFragmentHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// The shader's defines for a key: numbers, as the #if tests of kFragmentCommon read them.
std::string defines(const ShaderKey &key)
{
    auto define = [](const char *name, int value) {
        return "#define " + std::string(name) + " " + std::to_string(value) + "\n";
    };
    return define("TEXTURING", key.texturing ? 1 : 0) +
           define("MIN_FILTER", static_cast<int>(key.minFilter)) +
           define("MAG_FILTER", static_cast<int>(key.magFilter)) +
           define("WRAP_S", static_cast<int>(key.wrapS)) +
           define("WRAP_T", static_cast<int>(key.wrapT)) +
           define("POWER_OF_TWO_S", key.powerOfTwoS ? 1 : 0) +
           define("POWER_OF_TWO_T", key.powerOfTwoT ? 1 : 0) +
           define("ENVIRONMENT", static_cast<int>(key.environment)) +
           define("BASE", static_cast<int>(key.base)) +
           define("ALPHA_TEST", static_cast<int>(key.alphaTest)) +
           define("FOG", static_cast<int>(key.fog)) +
           define("CLIP_PLANES", static_cast<int>(key.clipPlanes)) +
           define("POLYGON_STIPPLE", key.polygonStipple ? 1 : 0);
}

Filter filterOf(GLenum filter)
{
    switch (filter) {
    case GL_NEAREST: return Filter::nearest;
    case GL_LINEAR: return Filter::linear;
    default: return Filter::mipmapped;
    }
}

Wrap wrapOf(GLenum wrap)
{
    switch (wrap) {
    case GL_REPEAT: return Wrap::repeat;
    case GL_CLAMP: return Wrap::clamp;
    default: return Wrap::clampToEdge;
    }
}

Environment environmentOf(GLenum mode)
{
    switch (mode) {
    case GL_REPLACE: return Environment::replace;
    case GL_DECAL: return Environment::decal;
    case GL_BLEND: return Environment::blend;
    default: return Environment::modulate;
    }
}

Base baseOf(GLenum base)
{
    switch (base) {
    case GL_RGB: return Base::rgb;
    case GL_ALPHA: return Base::alpha;
    case GL_LUMINANCE: return Base::luminance;
    case GL_LUMINANCE_ALPHA: return Base::luminanceAlpha;
    case GL_INTENSITY: return Base::intensity;
    default: return Base::rgba;
    }
}

} // namespace

bool operator<(const ShaderKey &a, const ShaderKey &b)
{
    auto fields = [](const ShaderKey &k) {
        return std::make_tuple(k.texturing, k.minFilter, k.magFilter, k.wrapS, k.wrapT,
                               k.powerOfTwoS, k.powerOfTwoT, k.environment, k.base,
                               k.alphaTest, k.fog, k.clipPlanes, k.polygonStipple);
    };
    return fields(a) < fields(b);
}

ShaderKey shaderKeyOf(const Texture *texture)
{
    ShaderKey key;
    if (gs.alphaTest && gs.alphaFunc != GL_ALWAYS)
        key.alphaTest = static_cast<AlphaTest>(gs.alphaFunc - GL_NEVER + 1);
    if (gs.fog)
        key.fog = gs.fogMode == GL_LINEAR ? Fog::linear : gs.fogMode == GL_EXP ? Fog::exp : Fog::exp2;
    if (!texture) return key;
    key.texturing = true;
    key.minFilter = filterOf(texture->minFilter);
    key.magFilter = filterOf(texture->magFilter);
    key.wrapS = wrapOf(texture->wrapS);
    key.wrapT = wrapOf(texture->wrapT);
    // The size the shader wraps by is the one WebGL holds (its `size` uniform).
    const Texture::Level &level = texture->levels[0];
    auto powerOfTwo = [](GLsizei n) { return n > 0 && (n & (n - 1)) == 0; };
    key.powerOfTwoS = key.wrapS == Wrap::repeat && powerOfTwo(level.storedWidth);
    key.powerOfTwoT = key.wrapT == Wrap::repeat && powerOfTwo(level.storedHeight);
    key.environment = environmentOf(gs.textureEnvMode);
    if (key.environment != Environment::modulate) key.base = baseOf(texture->levels[0].base);
    return key;
}

std::string vertexShader(Shader shader, const ShaderKey &key)
{
    return "#version 300 es\n" + defines(key) +
           (shader == Shader::lines ? kLineVertex : kTriangleVertex);
}

std::string fragmentShader(Shader shader, const ShaderKey &key)
{
    return kFragmentHeader + defines(key) + kFragmentCommon +
           (shader == Shader::lines ? kLineFragment : kTriangleFragment);
}

} // namespace gl11

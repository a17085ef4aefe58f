// Texture objects, their images and parameters, and the pixel store that unpacks images.
//
// WebGL takes fewer image layouts than OpenGL 1.1 (no BGR order, no luminance in a sized
// format, no rows padded to an alignment of 1 with RGB bytes and a row length of their own),
// so every image is converted here, as OpenGL's pixel transfer would read it, into RGBA
// bytes. The internal format's base decides what of it the texture keeps, and the parts it
// lacks are filled so that the shader's one product, the default texture environment
// GL_MODULATE, comes out right for every base:
//   GL_ALPHA            (1, 1, 1, A)    colour unchanged, alpha times A
//   GL_LUMINANCE        (L, L, L, 1)    colour times L, alpha unchanged
//   GL_LUMINANCE_ALPHA  (L, L, L, A)
//   GL_INTENSITY        (I, I, I, I)
//   GL_RGB              (R, G, B, 1)
//   GL_RGBA             (R, G, B, A)
// A texture that is not complete (no image, or a mipmap filter without every level) draws
// as if texturing were off, as OpenGL 1.1 has it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "device.h"
#include "draw.h"
#include "layer.h"
#include "lists.h"
#include "texture.h"

namespace gl11 {

namespace {

// The largest side the desktop's driver (Mesa's llvmpipe) takes; beyond it glTexImage2D is
// refused there, and so it is here.
constexpr GLsizei kLargestTexture = 16384;

bool mipmapped(GLenum filter)
{
    return filter != GL_NEAREST && filter != GL_LINEAR;
}

// The base of an internal format, or 0 when OpenGL 1.1 has no such format.
GLenum baseOf(GLint internal)
{
    switch (internal) {
    case 1:
    case GL_LUMINANCE:
    case GL_LUMINANCE4:
    case GL_LUMINANCE8:
    case GL_LUMINANCE12:
    case GL_LUMINANCE16: return GL_LUMINANCE;
    case 2:
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE4_ALPHA4:
    case GL_LUMINANCE6_ALPHA2:
    case GL_LUMINANCE8_ALPHA8:
    case GL_LUMINANCE12_ALPHA4:
    case GL_LUMINANCE12_ALPHA12:
    case GL_LUMINANCE16_ALPHA16: return GL_LUMINANCE_ALPHA;
    case 3:
    case GL_RGB:
    case GL_R3_G3_B2:
    case GL_RGB4:
    case GL_RGB5:
    case GL_RGB8:
    case GL_RGB10:
    case GL_RGB12:
    case GL_RGB16: return GL_RGB;
    case 4:
    case GL_RGBA:
    case GL_RGBA2:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_RGBA12:
    case GL_RGBA16: return GL_RGBA;
    case GL_ALPHA:
    case GL_ALPHA4:
    case GL_ALPHA8:
    case GL_ALPHA12:
    case GL_ALPHA16: return GL_ALPHA;
    case GL_INTENSITY:
    case GL_INTENSITY4:
    case GL_INTENSITY8:
    case GL_INTENSITY12:
    case GL_INTENSITY16: return GL_INTENSITY;
    default: return 0;
    }
}


// One component of the image, as a value in [0, 1] (or [-1, 1] for signed types).
float component(const unsigned char *p, GLenum type)
{
    auto read = [p](auto value) {
        std::memcpy(&value, p, sizeof value);
        if (gs.unpackSwapBytes && sizeof value > 1) {
            unsigned char bytes[sizeof value];
            std::memcpy(bytes, &value, sizeof value);
            for (std::size_t i = 0; i < sizeof value / 2; ++i)
                std::swap(bytes[i], bytes[sizeof value - 1 - i]);
            std::memcpy(&value, bytes, sizeof value);
        }
        return value;
    };
    switch (type) {
    case GL_UNSIGNED_BYTE: return *p / 255.0f;
    case GL_BYTE: return (2 * float(GLbyte(*p)) + 1) / 255;
    case GL_UNSIGNED_SHORT: return read(GLushort()) / 65535.0f;
    case GL_SHORT: return (2 * float(read(GLshort())) + 1) / 65535;
    case GL_UNSIGNED_INT: return float(read(GLuint()) / 4294967295.0);
    case GL_INT: return float((2.0 * read(GLint()) + 1) / 4294967295.0);
    default: return read(GLfloat());
    }
}

unsigned char toByte(float v)
{
    return static_cast<unsigned char>(std::lround(clamp01(v) * 255));
}

// An image in RGBA bytes, in memory that may be refused: a picture can be larger than the
// browser's memory allows, and OpenGL's answer to that is GL_OUT_OF_MEMORY, not a crash.
struct Rgba {
    std::unique_ptr<unsigned char, void (*)(void *)> bytes{nullptr, std::free};
    GLsizei width = 0, height = 0;
    bool allocate(GLsizei w, GLsizei h)
    {
        width = w, height = h;
        bytes.reset(static_cast<unsigned char *>(std::calloc(std::size_t(w) * h + 1, 4)));
        if (!bytes) setError(GL_OUT_OF_MEMORY);
        return bytes != nullptr;
    }
};

// Converts the width x height image that starts `skip` pixels into each row and column of the
// program's memory (a texture's border), as the pixel store unpacks it, into RGBA bytes for a
// texture of `base`. False, with the error set, for a layout OpenGL 1.1 refuses or memory
// that is refused.
bool convert(GLsizei width, GLsizei height, GLsizei skip, GLenum format, GLenum type,
             const void *pixels, GLenum base, Rgba &out)
{
    const int components = componentsOf(format), size = sizeOf(type);
    if (components == 0 || size == 0) {
        setError(GL_INVALID_ENUM);
        return false;
    }
    if (!out.allocate(width, height)) return false;
    if (!pixels) return true; // an image of undefined content: zeros will do
    // Rows start at multiples of the alignment, unless a component is already that large.
    const std::size_t rowPixels = gs.unpackRowLength > 0 ? gs.unpackRowLength : width + 2 * skip;
    std::size_t rowBytes = rowPixels * components * size;
    const std::size_t alignment = gs.unpackAlignment;
    if (std::size_t(size) < alignment) rowBytes = (rowBytes + alignment - 1) / alignment * alignment;
    const auto *start = static_cast<const unsigned char *>(pixels) +
                        (gs.unpackSkipRows + skip) * rowBytes +
                        std::size_t(gs.unpackSkipPixels + skip) * components * size;
    // Bytes in the colour orders the loaders hand over go straight across.
    const bool bytes = type == GL_UNSIGNED_BYTE && (format == GL_RGB || format == GL_RGBA ||
                                                    format == GL_BGR || format == GL_BGRA) &&
                       (base == GL_RGB || base == GL_RGBA);
    const bool bgr = format == GL_BGR || format == GL_BGRA;
    for (GLsizei y = 0; y < height; ++y) {
        const unsigned char *row = start + y * rowBytes;
        unsigned char *to = out.bytes.get() + std::size_t(y) * width * 4;
        if (bytes) {
            for (GLsizei x = 0; x < width; ++x, to += 4) {
                const unsigned char *p = row + std::size_t(x) * components;
                to[0] = p[bgr ? 2 : 0];
                to[1] = p[1];
                to[2] = p[bgr ? 0 : 2];
                to[3] = components == 4 && base == GL_RGBA ? p[3] : 255;
            }
            continue;
        }
        for (GLsizei x = 0; x < width; ++x, to += 4) {
            const unsigned char *p = row + std::size_t(x) * components * size;
            // The pixel as RGBA values: missing colours 0, missing alpha 1, luminance in all
            // three colours.
            float rgba[4] = {0, 0, 0, 1};
            float c[4];
            for (int i = 0; i < components; ++i)
                c[i] = component(p + i * size, type);
            switch (format) {
            case GL_RED: rgba[0] = c[0]; break;
            case GL_GREEN: rgba[1] = c[0]; break;
            case GL_BLUE: rgba[2] = c[0]; break;
            case GL_ALPHA: rgba[3] = c[0]; break;
            case GL_LUMINANCE: rgba[0] = rgba[1] = rgba[2] = c[0]; break;
            case GL_LUMINANCE_ALPHA:
                rgba[0] = rgba[1] = rgba[2] = c[0];
                rgba[3] = c[1];
                break;
            case GL_RGB:
            case GL_RGBA:
                for (int i = 0; i < components; ++i)
                    rgba[i] = c[i];
                break;
            default: // GL_BGR, GL_BGRA
                rgba[0] = c[2], rgba[1] = c[1], rgba[2] = c[0];
                if (components == 4) rgba[3] = c[3];
            }
            // What the texture keeps of it (luminance and intensity are taken from red).
            const unsigned char r = toByte(rgba[0]), g = toByte(rgba[1]), b = toByte(rgba[2]),
                                a = toByte(rgba[3]);
            switch (base) {
            case GL_ALPHA: to[0] = to[1] = to[2] = 255, to[3] = a; break;
            case GL_LUMINANCE: to[0] = to[1] = to[2] = r, to[3] = 255; break;
            case GL_LUMINANCE_ALPHA: to[0] = to[1] = to[2] = r, to[3] = a; break;
            case GL_INTENSITY: to[0] = to[1] = to[2] = to[3] = r; break;
            case GL_RGB: to[0] = r, to[1] = g, to[2] = b, to[3] = 255; break;
            default: to[0] = r, to[1] = g, to[2] = b, to[3] = a;
            }
        }
    }
    return true;
}

// The bytes from `pixels` on that convert() reads for a width x height image `skip` pixels into
// each row and column, with the pixel store as it is: 0 where it reads none.
std::size_t bytesRead(GLsizei width, GLsizei height, GLsizei skip, GLenum format, GLenum type)
{
    const int components = componentsOf(format), size = sizeOf(type);
    if (components == 0 || size == 0 || width <= 0 || height <= 0) return 0;
    const std::size_t rowPixels = gs.unpackRowLength > 0 ? gs.unpackRowLength : width + 2 * skip;
    std::size_t rowBytes = rowPixels * components * size;
    const std::size_t alignment = gs.unpackAlignment;
    if (std::size_t(size) < alignment) rowBytes = (rowBytes + alignment - 1) / alignment * alignment;
    const std::size_t pixelBytes = std::size_t(components) * size;
    return (gs.unpackSkipRows + skip + height - 1) * rowBytes +
           (gs.unpackSkipPixels + skip + width) * pixelBytes;
}

// An image call as a display list keeps it: the bytes it reads, copied, and the pixel store
// that says how they are laid out, put in place while the call runs again.
template <typename Call> Command keptImage(const void *pixels, std::size_t bytes, Call call)
{
    const std::vector<unsigned char> image = copied(static_cast<const unsigned char *>(pixels), bytes);
    const bool given = pixels != nullptr;
    const GLint store[4] = {gs.unpackAlignment, gs.unpackRowLength, gs.unpackSkipRows,
                            gs.unpackSkipPixels};
    const GLboolean swapBytes = gs.unpackSwapBytes;
    return [=] {
        GLint *const now[4] = {&gs.unpackAlignment, &gs.unpackRowLength, &gs.unpackSkipRows,
                               &gs.unpackSkipPixels};
        GLint was[4];
        for (int i = 0; i < 4; ++i)
            was[i] = *now[i], *now[i] = store[i];
        const GLboolean swapWas = gs.unpackSwapBytes;
        gs.unpackSwapBytes = swapBytes;
        // A kept image of no bytes still counts as given, not as an image of undefined content.
        static const unsigned char none = 0;
        call(given ? (image.empty() ? &none : image.data()) : nullptr);
        for (int i = 0; i < 4; ++i)
            *now[i] = was[i];
        gs.unpackSwapBytes = swapWas;
    };
}

// Halves the image, each texel the mean of the four it covers (the last row or column of an
// odd size taken twice), until it fits in `limit` a side. The desktop's driver takes
// pictures of up to 16384 pixels a side, a browser's often only 8192 or 4096: a picture
// that the desktop shows should show here too, a little less sharp, rather than not at all.
bool shrinkToFit(Rgba &image, GLint limit)
{
    while (image.width > limit || image.height > limit) {
        Rgba half;
        const GLsizei w = std::max(1, image.width / 2), h = std::max(1, image.height / 2);
        if (!half.allocate(w, h)) return false;
        const unsigned char *from = image.bytes.get();
        for (GLsizei y = 0; y < h; ++y)
            for (GLsizei x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            const GLsizei sx = std::min(image.width - 1, 2 * x + dx);
                            const GLsizei sy = std::min(image.height - 1, 2 * y + dy);
                            sum += from[(std::size_t(sy) * image.width + sx) * 4 + c];
                        }
                    half.bytes.get()[(std::size_t(y) * w + x) * 4 + c] =
                        static_cast<unsigned char>((sum + 2) / 4);
                }
        image = std::move(half);
    }
    return true;
}

// The device's own wrapping serves only mipmapped textures, which its sampler filters; the
// shader wraps the others itself, GL_CLAMP's border colour included.
GLint deviceWrap(GLenum wrap)
{
    return wrap == GL_REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

Texture *bound()
{
    return &gs.textures[gs.boundTexture];
}

// The WebGL texture behind `t`, made when first needed.
GLuint deviceTexture(Texture &t)
{
    if (t.device == 0) {
        dev.GenTextures(1, &t.device);
        deviceBindTexture(t.device);
        dev.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(t.minFilter));
        dev.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(t.magFilter));
        dev.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, deviceWrap(t.wrapS));
        dev.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, deviceWrap(t.wrapT));
        // Made again after a lost context: its images come back from the kept copies. (Made
        // for the first time, it has none yet.)
        for (std::size_t level = 0; level < t.levels.size(); ++level) {
            const Texture::Level &l = t.levels[level];
            if (l.pixels)
                dev.TexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, l.storedWidth,
                               l.storedHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, l.pixels.get());
        }
    }
    deviceBindTexture(t.device);
    return t.device;
}

void setParameter(const char *call, GLenum target, GLenum pname, GLint value)
{
    if (refusedBetweenBeginEnd()) return;
    if (target != GL_TEXTURE_2D && target != GL_TEXTURE_1D) return setError(GL_INVALID_ENUM);
    // The one-dimensional texture is not drawn: its parameters are checked, and kept nowhere.
    static Texture oneDimensional;
    Texture &t = target == GL_TEXTURE_2D ? *bound() : oneDimensional;
    switch (pname) {
    case GL_TEXTURE_MIN_FILTER:
        if (value != GL_NEAREST && value != GL_LINEAR && value != GL_NEAREST_MIPMAP_NEAREST &&
            value != GL_LINEAR_MIPMAP_NEAREST && value != GL_NEAREST_MIPMAP_LINEAR &&
            value != GL_LINEAR_MIPMAP_LINEAR)
            return setError(GL_INVALID_ENUM);
        break;
    case GL_TEXTURE_MAG_FILTER:
        if (value != GL_NEAREST && value != GL_LINEAR) return setError(GL_INVALID_ENUM);
        break;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
        if (value != GL_REPEAT && value != GL_CLAMP && value != GL_CLAMP_TO_EDGE)
            return setError(GL_INVALID_ENUM);
        break;
    case GL_TEXTURE_PRIORITY: // a hint about residency, which WebGL leaves to itself
        t.priority = clamp01(GLfloat(value));
        return;
    default: return setError(GL_INVALID_ENUM);
    }
    if (target == GL_TEXTURE_1D) return notDrawn(call, "a one-dimensional texture");
    GLenum &parameter = pname == GL_TEXTURE_MIN_FILTER   ? t.minFilter
                        : pname == GL_TEXTURE_MAG_FILTER ? t.magFilter
                        : pname == GL_TEXTURE_WRAP_S     ? t.wrapS
                                                         : t.wrapT;
    if (!setBatchState(parameter, GLenum(value))) return;
    if (!prepareDevice()) return;
    deviceTexture(t);
    const bool wrap = pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T;
    dev.TexParameteri(GL_TEXTURE_2D, pname, wrap ? deviceWrap(GLenum(value)) : value);
}

} // namespace

// How many components a pixel of `format` has, or 0 for a format that is not taken here.
int componentsOf(GLenum format)
{
    switch (format) {
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_LUMINANCE: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB:
    case GL_BGR: return 3;
    case GL_RGBA:
    case GL_BGRA: return 4;
    default: return 0;
    }
}

// How many bytes a component of `type` takes, or 0 for a type that is not taken here.
int sizeOf(GLenum type)
{
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE: return 1;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT: return 2;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT: return 4;
    default: return 0;
    }
}

bool Texture::complete() const
{
    if (levels.empty() || levels[0].width == 0 || levels[0].height == 0) return false;
    if (!mipmapped(minFilter)) return true;
    // Every level down to 1 x 1, each half the one before, all of one base.
    GLsizei w = levels[0].width, h = levels[0].height;
    for (std::size_t i = 1;; ++i) {
        if (w == 1 && h == 1) return true;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        if (i >= levels.size() || levels[i].width != w || levels[i].height != h ||
            levels[i].base != levels[0].base)
            return false;
    }
}

static void setBorder(GLenum target, const GLfloat color[4])
{
    if (refusedBetweenBeginEnd()) return;
    if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
    const GLfloat clamped[4] = {clamp01(color[0]), clamp01(color[1]), clamp01(color[2]),
                                clamp01(color[3])};
    setBatchState(gs.textures[gs.boundTexture].border, clamped);
}

void setBoundTextureParameters(const Texture &p)
{
    setParameter("glPopAttrib", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(p.minFilter));
    setParameter("glPopAttrib", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(p.magFilter));
    setParameter("glPopAttrib", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(p.wrapS));
    setParameter("glPopAttrib", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(p.wrapT));
    setBorder(GL_TEXTURE_2D, p.border);
}

GLuint deviceTextureOf(const Texture &t)
{
    if (t.device != 0) return t.device;
    // Every texture lives in gs.textures, which is not const: only the batch sees it so.
    return deviceTexture(const_cast<Texture &>(t));
}

void forgetDeviceTextures()
{
    for (auto &entry : gs.textures)
        entry.second.device = 0;
}

const Texture *activeTexture()
{
    if (!gs.texture2D) return nullptr;
    const auto found = gs.textures.find(gs.boundTexture);
    if (found == gs.textures.end() || !found->second.complete()) return nullptr;
    return &found->second;
}

} // namespace gl11

using namespace gl11;

extern "C" {

void glGenTextures(GLsizei n, GLuint *textures)
{
    if (refusedBetweenBeginEnd()) return;
    if (n < 0) return setError(GL_INVALID_VALUE);
    for (GLsizei i = 0; i < n; ++i) {
        while (gs.textures.count(gs.nextTextureName))
            ++gs.nextTextureName;
        textures[i] = gs.nextTextureName++;
    }
}

void glBindTexture(GLenum target, GLuint texture)
{
    if (compiling()) return compile([=] { glBindTexture(target, texture); });
    if (refusedBetweenBeginEnd()) return;
    if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
    if (setBatchState(gs.boundTexture, texture))
        gs.textures[texture]; // binding a new name makes its texture
}

void glDeleteTextures(GLsizei n, const GLuint *textures)
{
    if (refusedBetweenBeginEnd()) return;
    if (n < 0) return setError(GL_INVALID_VALUE);
    for (GLsizei i = 0; i < n; ++i) {
        if (textures[i] == 0) continue;
        const auto found = gs.textures.find(textures[i]);
        if (found == gs.textures.end()) continue;
        // What was collected may draw with it.
        flush();
        if (found->second.device != 0) {
            deviceBindTexture(0);
            dev.DeleteTextures(1, &found->second.device);
        }
        gs.textures.erase(found);
        if (gs.boundTexture == textures[i]) gs.boundTexture = 0;
    }
}

GLboolean glIsTexture(GLuint texture)
{
    if (refusedBetweenBeginEnd()) return GL_FALSE;
    return texture != 0 && gs.textures.count(texture) ? GL_TRUE : GL_FALSE;
}

void glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    if (compiling()) return compile([=] { glTexParameteri(target, pname, param); });
    setParameter(__func__, target, pname, param);
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param)
{
    if (compiling()) return compile([=] { glTexParameterf(target, pname, param); });
    if (refusedBetweenBeginEnd()) return;
    if (pname == GL_TEXTURE_PRIORITY) {
        if (target != GL_TEXTURE_2D && target != GL_TEXTURE_1D) return setError(GL_INVALID_ENUM);
        if (target == GL_TEXTURE_2D) bound()->priority = clamp01(param);
        return;
    }
    setParameter(__func__, target, pname, GLint(param));
}


void glTexParameteriv(GLenum target, GLenum pname, const GLint *params)
{
    if (compiling()) return compile([=, values = copied(params, pname == GL_TEXTURE_BORDER_COLOR ? 4 : 1)] { glTexParameteriv(target, pname, pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    if (pname == GL_TEXTURE_BORDER_COLOR) {
        GLfloat color[4];
        for (int i = 0; i < 4; ++i)
            color[i] = GLfloat((2.0 * params[i] + 1) / 4294967295.0);
        return setBorder(target, color);
    }
    setParameter(__func__, target, pname, params[0]);
}

void glTexParameterfv(GLenum target, GLenum pname, const GLfloat *params)
{
    if (compiling()) return compile([=, values = copied(params, pname == GL_TEXTURE_BORDER_COLOR ? 4 : 1)] { glTexParameterfv(target, pname, pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    if (pname == GL_TEXTURE_BORDER_COLOR) return setBorder(target, params);
    glTexParameterf(target, pname, params[0]);
}

// ---- The texture environment ----
// How a fragment's colour and the texture combine (shaders.cpp), read when a batch is drawn.

static bool validEnvironment(GLenum mode)
{
    return mode == GL_MODULATE || mode == GL_REPLACE || mode == GL_DECAL || mode == GL_BLEND;
}

// The one value of GL_TEXTURE_ENV_MODE, from the scalar or the vector forms.
static void setEnvironmentMode(GLenum target, GLenum pname, GLenum mode)
{
    if (target != GL_TEXTURE_ENV || pname != GL_TEXTURE_ENV_MODE) return setError(GL_INVALID_ENUM);
    if (!validEnvironment(mode)) return setError(GL_INVALID_ENUM);
    setBatchState(gs.textureEnvMode, mode);
}

static void setEnvironmentColor(const GLfloat color[4])
{
    const GLfloat clamped[4] = {clamp01(color[0]), clamp01(color[1]), clamp01(color[2]),
                                clamp01(color[3])};
    setBatchState(gs.textureEnvColor, clamped);
}

void glTexEnvi(GLenum target, GLenum pname, GLint param)
{
    if (compiling()) return compile([=] { glTexEnvi(target, pname, param); });
    if (refusedBetweenBeginEnd()) return;
    setEnvironmentMode(target, pname, GLenum(param));
}

void glTexEnvf(GLenum target, GLenum pname, GLfloat param)
{
    if (compiling()) return compile([=] { glTexEnvf(target, pname, param); });
    if (refusedBetweenBeginEnd()) return;
    setEnvironmentMode(target, pname, GLenum(GLint(param)));
}

void glTexEnvfv(GLenum target, GLenum pname, const GLfloat *params)
{
    if (compiling()) return compile([=, values = copied(params, pname == GL_TEXTURE_ENV_COLOR ? 4 : 1)] { glTexEnvfv(target, pname, pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    if (target == GL_TEXTURE_ENV && pname == GL_TEXTURE_ENV_COLOR) return setEnvironmentColor(params);
    setEnvironmentMode(target, pname, GLenum(GLint(params[0])));
}

void glTexEnviv(GLenum target, GLenum pname, const GLint *params)
{
    if (compiling()) return compile([=, values = copied(params, pname == GL_TEXTURE_ENV_COLOR ? 4 : 1)] { glTexEnviv(target, pname, pointerTo(values)); });
    if (refusedBetweenBeginEnd()) return;
    if (target == GL_TEXTURE_ENV && pname == GL_TEXTURE_ENV_COLOR) {
        // Integer colours map their whole range onto [-1, 1].
        GLfloat color[4];
        for (int i = 0; i < 4; ++i)
            color[i] = GLfloat((2.0 * params[i] + 1) / 4294967295.0);
        return setEnvironmentColor(color);
    }
    setEnvironmentMode(target, pname, GLenum(params[0]));
}

void glPixelStorei(GLenum pname, GLint param)
{
    if (refusedBetweenBeginEnd()) return;
    // The unpack store is read by the next glTexImage2D or glTexSubImage2D.
    const GLboolean flag = param != 0 ? GL_TRUE : GL_FALSE;
    switch (pname) {
    case GL_UNPACK_ALIGNMENT:
        if (param != 1 && param != 2 && param != 4 && param != 8) return setError(GL_INVALID_VALUE);
        setState(gs.unpackAlignment, param);
        break;
    case GL_UNPACK_ROW_LENGTH:
    case GL_UNPACK_SKIP_ROWS:
    case GL_UNPACK_SKIP_PIXELS:
        if (param < 0) return setError(GL_INVALID_VALUE);
        setState(pname == GL_UNPACK_ROW_LENGTH  ? gs.unpackRowLength
                 : pname == GL_UNPACK_SKIP_ROWS ? gs.unpackSkipRows
                                                : gs.unpackSkipPixels,
                 param);
        break;
    case GL_UNPACK_SWAP_BYTES: setState(gs.unpackSwapBytes, flag); break;
    case GL_UNPACK_LSB_FIRST: setState(gs.unpackLsbFirst, flag); break;
    // The pack store is read by glReadPixels.
    case GL_PACK_ALIGNMENT:
        if (param != 1 && param != 2 && param != 4 && param != 8) return setError(GL_INVALID_VALUE);
        setState(gs.packAlignment, param);
        break;
    case GL_PACK_ROW_LENGTH:
    case GL_PACK_SKIP_ROWS:
    case GL_PACK_SKIP_PIXELS:
        if (param < 0) return setError(GL_INVALID_VALUE);
        setState(pname == GL_PACK_ROW_LENGTH  ? gs.packRowLength
                 : pname == GL_PACK_SKIP_ROWS ? gs.packSkipRows
                                              : gs.packSkipPixels,
                 param);
        break;
    case GL_PACK_SWAP_BYTES: setState(gs.packSwapBytes, flag); break;
    case GL_PACK_LSB_FIRST: setState(gs.packLsbFirst, flag); break;
    default: setError(GL_INVALID_ENUM);
    }
}

void glPixelStoref(GLenum pname, GLfloat param)
{
    glPixelStorei(pname, GLint(param));
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid *pixels)
{
    if (compiling()) {
        const GLsizei skip = border == 1 ? 1 : 0;
        return compile(keptImage(
            pixels, bytesRead(width - 2 * skip, height - 2 * skip, skip, format, type),
            [=](const void *image) {
                glTexImage2D(target, level, internalFormat, width, height, border, format, type,
                             image);
            }));
    }
    if (refusedBetweenBeginEnd()) return;
    if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
    const GLenum base = baseOf(internalFormat);
    if (base == 0) return setError(GL_INVALID_VALUE);
    if (level < 0 || width < 0 || height < 0 || (border != 0 && border != 1))
        return setError(GL_INVALID_VALUE);
    if (!deviceReady()) return;
    // A border of one texel round the image: WebGL has none, so only the image inside it
    // is kept.
    const GLsizei inner = 2 * border;
    const GLsizei w = width - inner, h = height - inner;
    if (w < 0 || h < 0 || w > kLargestTexture || h > kLargestTexture)
        return setError(GL_INVALID_VALUE);
    Rgba image;
    if (!convert(w, h, border, format, type, pixels, base, image)) return;
    GLint deviceLargest = 0;
    dev.GetIntegerv(GL_MAX_TEXTURE_SIZE, &deviceLargest);
    if (!shrinkToFit(image, deviceLargest)) return;
    Texture &t = *bound();
    if (t.levels.size() <= std::size_t(level)) t.levels.resize(level + 1);
    t.levels[level] = {w, h, base, internalFormat, border, image.width, image.height, nullptr};
    deviceTexture(t);
    dev.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.bytes.get());
    t.levels[level].pixels = std::shared_ptr<unsigned char>(image.bytes.release(), std::free);
}

void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const GLvoid *pixels)
{
    if (compiling())
        return compile(keptImage(pixels, bytesRead(width, height, 0, format, type),
                                 [=](const void *image) {
                                     glTexSubImage2D(target, level, x, y, width, height, format,
                                                     type, image);
                                 }));
    if (refusedBetweenBeginEnd()) return;
    if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
    Texture &t = *bound();
    if (level < 0 || std::size_t(level) >= t.levels.size() || t.levels[level].width == 0)
        return setError(GL_INVALID_OPERATION);
    const Texture::Level &l = t.levels[level];
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > l.width || y + height > l.height)
        return setError(GL_INVALID_VALUE);
    if (!deviceReady()) return;
    // A texture kept smaller than given is not updated in part.
    if (l.storedWidth != l.width || l.storedHeight != l.height) return;
    Rgba image;
    if (!convert(width, height, 0, format, type, pixels, l.base, image) || width == 0 ||
        height == 0)
        return;
    deviceTexture(t);
    dev.TexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                      image.bytes.get());
    if (unsigned char *kept = t.levels[level].pixels.get()) {
        const std::size_t row = std::size_t(width) * 4;
        for (GLsizei r = 0; r < height; ++r)
            std::memcpy(kept + (std::size_t(y + r) * std::size_t(l.storedWidth) + std::size_t(x)) * 4,
                        image.bytes.get() + std::size_t(r) * row, row);
    }
}

} // extern "C"

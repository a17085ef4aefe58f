// Texture objects (texture.cpp).
#pragma once

#include <GL/gl.h>

#include <memory>
#include <vector>

namespace gl11 {

// One texture object, as the program sees it, and the WebGL texture that holds its pixels.
struct Texture {
    GLuint device = 0;
    struct Level {
        GLsizei width = 0, height = 0;
        GLenum base = 0; // the internal format's base: GL_RGB, GL_RGBA, GL_LUMINANCE, ...
        GLint internalFormat = 1; // as the program gave it, for glGetTexLevelParameter
        GLint border = 0;         // the width of the border given round the image, 0 or 1
        // The size WebGL holds: smaller than the given one where the browser takes no more.
        GLsizei storedWidth = 0, storedHeight = 0;
        // What WebGL was given (storedWidth x storedHeight, RGBA, rows as given): kept so that
        // the texture can be made again when the browser takes the context away and gives a
        // new one back.
        std::shared_ptr<unsigned char> pixels;
    };
    std::vector<Level> levels; // by level of detail; a level not yet given has width 0
    GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    GLfloat border[4] = {0, 0, 0, 0};
    GLfloat priority = 1; // a hint about residency, kept for glGetTexParameter
    bool complete() const;
};

// How many components a pixel of `format` has, and how many bytes a component of `type` takes,
// for the formats and types of pixel rectangles that the layer reads and writes; 0 for others.
int componentsOf(GLenum format);
int sizeOf(GLenum type);

// The texture that draws now: the bound one when texturing is on and it is complete; else null.
const Texture *activeTexture();

// Gives the bound texture the filters, wraps and border of `parameters`, as glTexParameter
// would, one by one (glPopAttrib).
void setBoundTextureParameters(const Texture &parameters);

// The WebGL texture that holds `t`'s images, bound; made again with its kept images where a
// lost context took it away.
GLuint deviceTextureOf(const Texture &t);

// Forgets every texture's WebGL texture, gone with a lost context: each is made again, with
// its kept images, when it is next bound.
void forgetDeviceTextures();

} // namespace gl11

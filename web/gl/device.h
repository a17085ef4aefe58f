// The few WebGL 2 calls the layer draws with, as a table of functions.
//
// The layer defines the OpenGL 1.1 entry points itself (glBegin, glEnable, glTexImage2D...),
// so it cannot call the underlying GL by those same names. In the browser the table holds
// Emscripten's WebGL functions, which it also offers under the names emscripten_glEnable and
// so on (device_browser.cpp); built natively for the tests, it holds the real driver's entry
// points, asked for by name through glXGetProcAddress (device_native.cpp), so that Mesa's own
// fixed function and this layer can draw the same program on the same rasteriser.
#pragma once

#include <GL/gl.h>

#include <cstddef> // std::ptrdiff_t, in BufferData

namespace gl11 {

// Every call, once: X(result, name, (parameter types)), each expanded where the table is
// declared (Device below), filled (device_browser.cpp, device_native.cpp) or counted
// (bench_browser.cpp). Only what a WebGL 2 context offers, with its types: nothing here may need
// desktop OpenGL. The name is the call's without its "gl".
#define GL11_DEVICE_CALLS(X)                                                                       \
    X(void, ActiveTexture, (GLenum))                                                               \
    X(void, AttachShader, (GLuint, GLuint))                                                        \
    X(void, BindAttribLocation, (GLuint, GLuint, const char *))                                    \
    X(void, BindBuffer, (GLenum, GLuint))                                                          \
    X(void, BindTexture, (GLenum, GLuint))                                                         \
    X(void, BindVertexArray, (GLuint))                                                             \
    X(void, BlendFunc, (GLenum, GLenum))                                                           \
    X(void, BufferData, (GLenum, std::ptrdiff_t, const void *, GLenum))                            \
    X(void, BufferSubData, (GLenum, std::ptrdiff_t, std::ptrdiff_t, const void *))                 \
    X(void, Clear, (GLbitfield))                                                                   \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                      \
    X(void, ClearDepthf, (GLfloat))                                                                \
    X(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                               \
    X(void, CompileShader, (GLuint))                                                               \
    X(GLuint, CreateProgram, ())                                                                   \
    X(GLuint, CreateShader, (GLenum))                                                              \
    X(void, DeleteTextures, (GLsizei, const GLuint *))                                             \
    X(void, DepthFunc, (GLenum))                                                                   \
    X(void, DepthMask, (GLboolean))                                                                \
    X(void, DepthRangef, (GLfloat, GLfloat))                                                       \
    X(void, Disable, (GLenum))                                                                     \
    X(void, DisableVertexAttribArray, (GLuint))                                                    \
    X(void, DrawArrays, (GLenum, GLint, GLsizei))                                                  \
    X(void, DrawElements, (GLenum, GLsizei, GLenum, const void *))                                 \
    X(void, Enable, (GLenum))                                                                      \
    X(void, EnableVertexAttribArray, (GLuint))                                                     \
    X(void, Finish, ())                                                                            \
    X(void, Flush, ())                                                                             \
    X(void, GenBuffers, (GLsizei, GLuint *))                                                       \
    X(void, GenTextures, (GLsizei, GLuint *))                                                      \
    X(void, GenVertexArrays, (GLsizei, GLuint *))                                                  \
    X(void, GetIntegerv, (GLenum, GLint *))                                                        \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei *, char *))                               \
    X(void, GetProgramiv, (GLuint, GLenum, GLint *))                                               \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei *, char *))                                \
    X(void, GetShaderiv, (GLuint, GLenum, GLint *))                                                \
    X(GLint, GetUniformLocation, (GLuint, const char *))                                           \
    X(void, LinkProgram, (GLuint))                                                                 \
    X(void, PixelStorei, (GLenum, GLint))                                                          \
    X(void, PolygonOffset, (GLfloat, GLfloat))                                                     \
    X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *))                  \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                             \
    X(void, ShaderSource, (GLuint, GLsizei, const char *const *, const GLint *))                   \
    X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,            \
        const void *))                                                                             \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                                \
    X(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,         \
        const void *))                                                                             \
    X(void, Uniform1f, (GLint, GLfloat))                                                           \
    X(void, Uniform1i, (GLint, GLint))                                                             \
    X(void, Uniform1iv, (GLint, GLsizei, const GLint *))                                           \
    X(void, Uniform2f, (GLint, GLfloat, GLfloat))                                                  \
    X(void, Uniform2i, (GLint, GLint, GLint))                                                      \
    X(void, Uniform3f, (GLint, GLfloat, GLfloat, GLfloat))                                         \
    X(void, Uniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                                \
    X(void, UseProgram, (GLuint))                                                                  \
    X(void, VertexAttribIPointer, (GLuint, GLint, GLenum, GLsizei, const void *))                  \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void *))        \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))

struct Device {
#define GL11_DEVICE_MEMBER(result, name, parameters) result(*name) parameters;
    GL11_DEVICE_CALLS(GL11_DEVICE_MEMBER)
#undef GL11_DEVICE_MEMBER
};

extern Device dev;

// Fills `dev` for the current context. Called once, when the layer first draws; false when
// an entry point is missing, after one line on stderr naming it.
bool loadDevice();

} // namespace gl11

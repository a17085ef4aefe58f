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

#include <cstddef>

namespace gl11 {

// Only what a WebGL 2 context offers, with its types: nothing here may need desktop OpenGL.
struct Device {
    void (*ActiveTexture)(GLenum);
    void (*AttachShader)(GLuint, GLuint);
    void (*BindAttribLocation)(GLuint, GLuint, const char *);
    void (*BindBuffer)(GLenum, GLuint);
    void (*BindTexture)(GLenum, GLuint);
    void (*BindVertexArray)(GLuint);
    void (*BlendFunc)(GLenum, GLenum);
    void (*BufferData)(GLenum, std::ptrdiff_t, const void *, GLenum);
    void (*Clear)(GLbitfield);
    void (*ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void (*ClearDepthf)(GLfloat);
    void (*ColorMask)(GLboolean, GLboolean, GLboolean, GLboolean);
    void (*CompileShader)(GLuint);
    GLuint (*CreateProgram)();
    GLuint (*CreateShader)(GLenum);
    void (*DeleteTextures)(GLsizei, const GLuint *);
    void (*DepthFunc)(GLenum);
    void (*DepthMask)(GLboolean);
    void (*DepthRangef)(GLfloat, GLfloat);
    void (*Disable)(GLenum);
    void (*DrawArrays)(GLenum, GLint, GLsizei);
    void (*DrawArraysInstanced)(GLenum, GLint, GLsizei, GLsizei);
    void (*Enable)(GLenum);
    void (*EnableVertexAttribArray)(GLuint);
    void (*Finish)();
    void (*Flush)();
    void (*GenBuffers)(GLsizei, GLuint *);
    void (*GenTextures)(GLsizei, GLuint *);
    void (*GenVertexArrays)(GLsizei, GLuint *);
    void (*GetIntegerv)(GLenum, GLint *);
    void (*GetProgramInfoLog)(GLuint, GLsizei, GLsizei *, char *);
    void (*GetProgramiv)(GLuint, GLenum, GLint *);
    void (*GetShaderInfoLog)(GLuint, GLsizei, GLsizei *, char *);
    void (*GetShaderiv)(GLuint, GLenum, GLint *);
    GLint (*GetUniformLocation)(GLuint, const char *);
    void (*LinkProgram)(GLuint);
    void (*PixelStorei)(GLenum, GLint);
    void (*ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);
    void (*Scissor)(GLint, GLint, GLsizei, GLsizei);
    void (*ShaderSource)(GLuint, GLsizei, const char *const *, const GLint *);
    void (*TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                       const void *);
    void (*TexParameteri)(GLenum, GLenum, GLint);
    void (*TexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                          const void *);
    void (*Uniform1i)(GLint, GLint);
    void (*Uniform2f)(GLint, GLfloat, GLfloat);
    void (*Uniform2i)(GLint, GLint, GLint);
    void (*Uniform4f)(GLint, GLfloat, GLfloat, GLfloat, GLfloat);
    void (*UseProgram)(GLuint);
    void (*VertexAttribDivisor)(GLuint, GLuint);
    void (*VertexAttribIPointer)(GLuint, GLint, GLenum, GLsizei, const void *);
    void (*VertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void *);
    void (*Viewport)(GLint, GLint, GLsizei, GLsizei);
};

extern Device dev;

// Fills `dev` for the current context. Called once, when the layer first draws; false when
// an entry point is missing, after one line on stderr naming it.
bool loadDevice();

} // namespace gl11

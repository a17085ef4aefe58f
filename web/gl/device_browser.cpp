// The device in the browser: Emscripten's WebGL 2 functions. It offers each under a second
// name, emscripten_gl..., for layers such as this one that define the OpenGL names themselves.
#include <cstddef>

#include "device.h"

extern "C" {
// These declarations are written by hand, and C linkage means the names carry no types. Each must
// match its member of Device exactly, because loadDevice assigns without a cast and function
// pointer types do not convert: a difference between the two stops the compilation. A signature
// wrong in both places would pass the compiler, and WebAssembly checks signatures when a function
// is called through a pointer.
void emscripten_glActiveTexture(GLenum);
void emscripten_glAttachShader(GLuint, GLuint);
void emscripten_glBindAttribLocation(GLuint, GLuint, const char *);
void emscripten_glBindBuffer(GLenum, GLuint);
void emscripten_glBindTexture(GLenum, GLuint);
void emscripten_glBindVertexArray(GLuint);
void emscripten_glBlendFunc(GLenum, GLenum);
void emscripten_glBufferData(GLenum, std::ptrdiff_t, const void *, GLenum);
void emscripten_glClear(GLbitfield);
void emscripten_glClearColor(GLfloat, GLfloat, GLfloat, GLfloat);
// The depth calls take floats, as in OpenGL ES; the double versions of desktop OpenGL do not exist
// in WebGL.
void emscripten_glClearDepthf(GLfloat);
void emscripten_glColorMask(GLboolean, GLboolean, GLboolean, GLboolean);
void emscripten_glCompileShader(GLuint);
GLuint emscripten_glCreateProgram();
GLuint emscripten_glCreateShader(GLenum);
void emscripten_glDeleteTextures(GLsizei, const GLuint *);
void emscripten_glDepthFunc(GLenum);
void emscripten_glDepthMask(GLboolean);
void emscripten_glDepthRangef(GLfloat, GLfloat);
void emscripten_glDisable(GLenum);
void emscripten_glDrawArrays(GLenum, GLint, GLsizei);
void emscripten_glDrawArraysInstanced(GLenum, GLint, GLsizei, GLsizei);
void emscripten_glEnable(GLenum);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glFinish();
void emscripten_glFlush();
void emscripten_glGenBuffers(GLsizei, GLuint *);
void emscripten_glGenTextures(GLsizei, GLuint *);
void emscripten_glGenVertexArrays(GLsizei, GLuint *);
void emscripten_glGetIntegerv(GLenum, GLint *);
void emscripten_glGetProgramInfoLog(GLuint, GLsizei, GLsizei *, char *);
void emscripten_glGetProgramiv(GLuint, GLenum, GLint *);
void emscripten_glGetShaderInfoLog(GLuint, GLsizei, GLsizei *, char *);
void emscripten_glGetShaderiv(GLuint, GLenum, GLint *);
GLint emscripten_glGetUniformLocation(GLuint, const char *);
void emscripten_glLinkProgram(GLuint);
void emscripten_glPixelStorei(GLenum, GLint);
void emscripten_glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);
void emscripten_glScissor(GLint, GLint, GLsizei, GLsizei);
void emscripten_glShaderSource(GLuint, GLsizei, const char *const *, const GLint *);
void emscripten_glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void *);
void emscripten_glTexParameteri(GLenum, GLenum, GLint);
void emscripten_glTexSubImage2D(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void *);
void emscripten_glUniform1i(GLint, GLint);
void emscripten_glUniform2f(GLint, GLfloat, GLfloat);
void emscripten_glUniform2i(GLint, GLint, GLint);
void emscripten_glUniform4f(GLint, GLfloat, GLfloat, GLfloat, GLfloat);
void emscripten_glUseProgram(GLuint);
void emscripten_glVertexAttribDivisor(GLuint, GLuint);
// Unlike the call below it has no normalise flag: the values reach the shader as integers, without
// conversion to float.
void emscripten_glVertexAttribIPointer(GLuint, GLint, GLenum, GLsizei, const void *);
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void *);
void emscripten_glViewport(GLint, GLint, GLsizei, GLsizei);
}

namespace gl11 {

// The definition behind the extern in device.h. device_native.cpp defines the same name, so a
// program links one of the two. Having static storage, it starts with null pointers, and nothing
// may be called through it before loadDevice has run.
Device dev;

// Nothing is looked up at run time: the linker resolves these names, so there is no failure to
// report and the result is always true. A second call would put the plain functions back over the
// bench's counting ones, and countDeviceCalls would not install those again, since it returns
// early once it has saved a copy.
bool loadDevice()
{
    // The order of the assignments does not matter, but their completeness does: the compiler does
    // not notice a forgotten member, which would stay null until the layer calls it. A new device
    // call needs its declaration above, its line here, its member in device.h, its LOAD in
    // device_native.cpp and its entry in the bench's list.
    dev.ActiveTexture = emscripten_glActiveTexture;
    dev.AttachShader = emscripten_glAttachShader;
    dev.BindAttribLocation = emscripten_glBindAttribLocation;
    dev.BindBuffer = emscripten_glBindBuffer;
    dev.BindTexture = emscripten_glBindTexture;
    dev.BindVertexArray = emscripten_glBindVertexArray;
    dev.BlendFunc = emscripten_glBlendFunc;
    dev.BufferData = emscripten_glBufferData;
    dev.Clear = emscripten_glClear;
    dev.ClearColor = emscripten_glClearColor;
    dev.ClearDepthf = emscripten_glClearDepthf;
    dev.ColorMask = emscripten_glColorMask;
    dev.CompileShader = emscripten_glCompileShader;
    dev.CreateProgram = emscripten_glCreateProgram;
    dev.CreateShader = emscripten_glCreateShader;
    dev.DeleteTextures = emscripten_glDeleteTextures;
    dev.DepthFunc = emscripten_glDepthFunc;
    dev.DepthMask = emscripten_glDepthMask;
    dev.DepthRangef = emscripten_glDepthRangef;
    dev.Disable = emscripten_glDisable;
    // This pointer also serves as the sign that the table is filled: gl11BenchFrames runs no
    // frames while it is null.
    dev.DrawArrays = emscripten_glDrawArrays;
    dev.DrawArraysInstanced = emscripten_glDrawArraysInstanced;
    dev.Enable = emscripten_glEnable;
    dev.EnableVertexAttribArray = emscripten_glEnableVertexAttribArray;
    dev.Finish = emscripten_glFinish;
    dev.Flush = emscripten_glFlush;
    dev.GenBuffers = emscripten_glGenBuffers;
    dev.GenTextures = emscripten_glGenTextures;
    dev.GenVertexArrays = emscripten_glGenVertexArrays;
    dev.GetIntegerv = emscripten_glGetIntegerv;
    dev.GetProgramInfoLog = emscripten_glGetProgramInfoLog;
    dev.GetProgramiv = emscripten_glGetProgramiv;
    dev.GetShaderInfoLog = emscripten_glGetShaderInfoLog;
    dev.GetShaderiv = emscripten_glGetShaderiv;
    dev.GetUniformLocation = emscripten_glGetUniformLocation;
    dev.LinkProgram = emscripten_glLinkProgram;
    dev.PixelStorei = emscripten_glPixelStorei;
    // The bench reads its pixel through its saved copy of the table, so that read is not counted
    // among the layer's calls.
    dev.ReadPixels = emscripten_glReadPixels;
    dev.Scissor = emscripten_glScissor;
    dev.ShaderSource = emscripten_glShaderSource;
    dev.TexImage2D = emscripten_glTexImage2D;
    dev.TexParameteri = emscripten_glTexParameteri;
    dev.TexSubImage2D = emscripten_glTexSubImage2D;
    dev.Uniform1i = emscripten_glUniform1i;
    dev.Uniform2f = emscripten_glUniform2f;
    dev.Uniform2i = emscripten_glUniform2i;
    dev.Uniform4f = emscripten_glUniform4f;
    dev.UseProgram = emscripten_glUseProgram;
    dev.VertexAttribDivisor = emscripten_glVertexAttribDivisor;
    dev.VertexAttribIPointer = emscripten_glVertexAttribIPointer;
    dev.VertexAttribPointer = emscripten_glVertexAttribPointer;
    dev.Viewport = emscripten_glViewport;
    return true;
}

} // namespace gl11

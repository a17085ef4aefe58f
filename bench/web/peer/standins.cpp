// What the scene and the lighting program need, as they are, to run on Emscripten's own
// legacy GL emulation (-sLEGACY_GL_EMULATION over WebGL 1): the peer that scripts/bench
// measures the web edition against. Never shipped. This file serves both programs;
// scene_standins.cpp adds what only the scene needs.
//
// Each stand-in is here because running the programs on the emulation showed it missing or
// stopping (Emscripten 3.1.6 of Debian 12; bench/notes.md says what 3.1.69 of Debian 13
// does). The emulation lacks glLightf and glMateriali; it throws on every parameter of a spot
// (glLightfv: "TODO" for GL_SPOT_DIRECTION, GL_SPOT_EXPONENT and GL_SPOT_CUTOFF), which ends
// main without a word, before glutMainLoop.
//
// The calls the emulation has but gets wrong are taken over with the linker's --wrap
// (CMakeLists.txt beside this file): the program's call reaches __wrap_NAME, and
// __real_NAME is the emulation's own. A program is linked with the wraps of the calls it
// makes: __real_NAME finds the emulation's NAME only where the program calls NAME itself.
#include <GL/glut.h>
#include <emscripten.h>

extern "C" {
void __real_glLightfv(GLenum light, GLenum name, const GLfloat *values);
void __real_glutSwapBuffers();
void __real_glutMainLoop();
}

namespace {

EM_JS(void, frameSwapped, (), {
    if (Module['onFrame']) Module['onFrame']();
});

EM_JS(void, mainLoopReached, (), {
    if (Module['onMainLoop']) Module['onMainLoop']();
});

} // namespace

extern "C" {

void __wrap_glLightfv(GLenum light, GLenum name, const GLfloat *values);

// ---- Calls the emulation lacks -------------------------------------------------------------

void glLightf(GLenum light, GLenum name, GLfloat value)
{
    __wrap_glLightfv(light, name, &value);
}

void glMateriali(GLenum face, GLenum name, GLint value)
{
    const GLfloat asFloat = GLfloat(value);
    glMaterialfv(face, name, &asFloat);
}

// ---- Calls the emulation has but stops on or gets wrong ------------------------------------

// It throws on a spot's parameters: they are dropped, and the light shines every way.
void __wrap_glLightfv(GLenum light, GLenum name, const GLfloat *values)
{
    if (name == GL_SPOT_DIRECTION || name == GL_SPOT_EXPONENT || name == GL_SPOT_CUTOFF) return;
    __real_glLightfv(light, name, values);
}

// The page hears that main has set everything up: where the emulation throws in main, it
// never gets here, and the page says so rather than measure a half-made program.
void __wrap_glutMainLoop()
{
    mainLoopReached();
    __real_glutMainLoop();
}

// The page counts the frames swapped, as the web edition's page does (Module.onFrame).
void __wrap_glutSwapBuffers()
{
    __real_glutSwapBuffers();
    frameSwapped();
}

} // extern "C"

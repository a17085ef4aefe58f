// Our stand-in for the GLAUX image reader of the platform the scene was first written on:
// it reads a Windows BMP file into the record GLAUX hands out. Not part of the scene's story,
// so it lives beside the program rather than in it.
#pragma once

#ifdef __APPLE__
#include <OpenGL/gl.h>
#else
#include <GL/gl.h>
#endif

// One picture: sizeX * sizeY pixels of R, G, B bytes, rows packed with no gap, the bottom row
// first (the row order of a bottom-up BMP and of GL's textures).
struct AUX_RGBImageRec {
    GLint sizeX, sizeY;
    unsigned char *data;
};

// Reads `filename`, a BMP picture of any kind in the family (auxbmp.cpp lists them, and what
// it makes of files that go astray). Returns a record that the caller frees with free(), its
// data first; or null, after one line on stderr naming the file and the reason, when the file
// is not a BMP picture this reader can show. GLAUX is a C library, so the name keeps C linkage.
extern "C" AUX_RGBImageRec *auxDIBImageLoadA(const char *filename);

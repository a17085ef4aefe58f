// Our stand-in for the GLAUX image reader of the platform the scene was first written on:
// it reads a Windows BMP file into the record GLAUX hands out. Not part of the scene's story,
// so it lives beside the program rather than in it.
#pragma once

#include <GL/gl.h>

// One picture: sizeX * sizeY pixels of R, G, B bytes, rows packed with no gap, the bottom row
// first (the row order of a bottom-up BMP and of GL's textures).
struct AUX_RGBImageRec {
    GLint sizeX, sizeY;
    unsigned char *data;
};

// Reads `filename` whatever depth it stores (1, 4, 8, 16, 24 or 32 bits, bottom-up or
// top-down). Returns a record that the caller frees with free(), its data first; or null when
// the file is not a BMP picture this reader can show in full. GLAUX is a C library, so the
// name keeps C linkage.
extern "C" AUX_RGBImageRec *auxDIBImageLoadA(const char *filename);

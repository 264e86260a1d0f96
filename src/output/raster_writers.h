// The JPEG, Targa and TIFF raster writers.  Each takes the packed pixel
// block (bottom row first, red in bits 0-7) and writes three 8-bit samples
// per pixel, grey three times for black and white.  A file is written whole
// under a temporary name and renamed into place, or not at all.
#pragma once

#include <cstdint>

// 0; 1 when the file cannot be opened; -1 after a JPEG library error (its
// message shown in the error box).
int glsavejpeg(int color, int width, int height, const char *file, const uint32_t *pixels,
               int quality);
// 0, or 1 when the file cannot be opened or a write fails.
int glsavetarga(int color, int width, int height, const char *file, const uint32_t *pixels);
// 0, or 1.
int glsavetiff(int color, int width, int height, const char *file, const uint32_t *pixels);
// The 8-bit (r, g, b) or (grey, grey, grey) samples of row y of the block.
void raster_rgb_row(int color, int width, const uint32_t *pixels, int y, unsigned char *out);

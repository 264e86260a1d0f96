// The PICT writer: a version-2 picture of one pixel-map opcode (packed-bits
// grey rows for black and white, direct-bits rows of three planes for
// colour) after 512 zero bytes; big-endian.
#pragma once

#include <cstdint>

// Raster writer: 0, or 1 after its messages on standard error.
int glsavepict(int color, int width, int height, const char *file, const uint32_t *pixels);
// PackBits of n bytes into out (room for n + n / 127 + 2 bytes); the
// encoded length.
int pict_packbits(const unsigned char *in, int n, unsigned char *out);

// Pixel-row conversions shared by the raster writers.  A packed pixel is one
// 32-bit word: red bits 0-7, green 8-15, blue 16-23, alpha 24-31; a sample
// row holds one 16-bit value 0..255 per pixel.  Rows may be converted in
// place where an output is also an input.
#pragma once

#include <cstdint>

struct Sgi_image_rec;

#define MAXIMAGEWIDTH 8192  // widest picture any raster writer takes

void cpacktorgb(const uint32_t *packed, uint16_t *red, uint16_t *green, uint16_t *blue, int n);
void cpacktorgba(const uint32_t *packed, uint16_t *red, uint16_t *green, uint16_t *blue,
                 uint16_t *alpha, int n);
void rgbtocpack(const uint16_t *red, const uint16_t *green, const uint16_t *blue, uint32_t *packed,
                int n);
void rgbatocpack(const uint16_t *red, const uint16_t *green, const uint16_t *blue,
                 const uint16_t *alpha, uint32_t *packed, int n);
// grey = (79 red + 156 green + 21 blue) / 256, truncated.
void rgbrowtobw(const uint16_t *red, const uint16_t *green, const uint16_t *blue, uint16_t *grey,
                int n);
// Packs (n - 1) / 8 + 1 bytes, first pixel in the top bit, 1 = sample below
// 128; reads whole groups of 8 samples (the input padded to a multiple of 8).
int rowtobits(const uint16_t *samples, unsigned char *bytes, int n);
// Row y of an image opened for reading, as grey.
void getbwrow(Sgi_image_rec *image, uint16_t *grey, int y);
// Ordered dither in place to 0 or 255 (row y of the picture).
void ditherrow(uint16_t *samples, int y, int n);
// byte[i] = low byte of sample[i]; 0.
int s2c(const uint16_t *samples, unsigned char *bytes, int n);
float flerp(float a, float b, float t);
int ilerp(int a, int b, float t);

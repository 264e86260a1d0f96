// Pixel-row conversions (see pixel_rows.h).  Only getbwrow keeps state: its
// three rows, reallocated when a wider image comes.
#include "output/pixel_rows.h"

#include <cstdlib>

#include "output/sgi_image.h"

// Converts rows of pixels between packed words, 16-bit samples, grey, single bits and bytes. The
// functions are plain loops over the samples of one row and leave the buffers to the caller. The
// exception is getbwrow, which reads the channels through getrow into rows of its own and folds
// them with rgbrowtobw.
void cpacktorgb(const uint32_t *packed, uint16_t *red, uint16_t *green, uint16_t *blue, int n) {
  for (int i = 0; i < n; i++) {
    const uint32_t p = packed[i];
    red[i] = p & 0xff;
    green[i] = (p >> 8) & 0xff;
    blue[i] = (p >> 16) & 0xff;
  }
}

void cpacktorgba(const uint32_t *packed, uint16_t *red, uint16_t *green, uint16_t *blue,
                 uint16_t *alpha, int n) {
  for (int i = 0; i < n; i++) {
    const uint32_t p = packed[i];
    red[i] = p & 0xff;
    green[i] = (p >> 8) & 0xff;
    blue[i] = (p >> 16) & 0xff;
    alpha[i] = (p >> 24) & 0xff;
  }
}

// The samples are added in without a mask, so they must not exceed 255: a red of 256 would add 1
// to green.
void rgbtocpack(const uint16_t *red, const uint16_t *green, const uint16_t *blue, uint32_t *packed,
                int n) {
  for (int i = 0; i < n; i++)
    packed[i] = (uint32_t)red[i] + ((uint32_t)green[i] << 8) + ((uint32_t)blue[i] << 16) +
                0xFF000000u;
}

void rgbatocpack(const uint16_t *red, const uint16_t *green, const uint16_t *blue,
                 const uint16_t *alpha, uint32_t *packed, int n) {
  for (int i = 0; i < n; i++)
    packed[i] = (uint32_t)red[i] + ((uint32_t)green[i] << 8) + ((uint32_t)blue[i] << 16) +
                ((uint32_t)alpha[i] << 24);
}

// The weights sum to 256, so white stays 255; pure red gives 79 * 255 >> 8 = 78.
void rgbrowtobw(const uint16_t *red, const uint16_t *green, const uint16_t *blue, uint16_t *grey,
                int n) {
  for (int i = 0; i < n; i++)
    grey[i] = (uint16_t)((79u * red[i] + 156u * green[i] + 21u * blue[i]) >> 8);
}

// n 10 gives 9 / 8 + 1 = 2 bytes, the second made from samples 8 to 15.
int rowtobits(const uint16_t *samples, unsigned char *bytes, int n) {
  const int count = (n - 1) / 8 + 1;
  for (int b = 0; b < count; b++) {
    unsigned char v = 0;
    for (int k = 0; k < 8; k++)
      if (samples[8 * b + k] < 128) v |= (unsigned char)(0x80 >> k);
    bytes[b] = v;
  }
  return count;
}

void getbwrow(Sgi_image_rec *image, uint16_t *grey, int y) {
  static uint16_t *rows[3] = {nullptr, nullptr, nullptr};  // channels 0..2 of the last row read
  static int width = 0;                                      // samples each row holds
  // An image with fewer than three channels is taken as grey already and read straight into the
  // caller's row.
  if (image->zsize < 3) {
    getrow(image, grey, y, 0);
    return;
  }
  if (image->xsize > width) {
    for (uint16_t *&r : rows) {
      free(r);
      r = (uint16_t *)malloc(sizeof(uint16_t) * image->xsize);
    }
    // If one allocation fails, width drops to 0, so the next call frees what was obtained and
    // tries again; this call leaves grey untouched.
    width = rows[0] && rows[1] && rows[2] ? image->xsize : 0;
    if (!width) return;
  }
  for (int z = 0; z < 3; z++) getrow(image, rows[z], y, z);
  rgbrowtobw(rows[0], rows[1], rows[2], grey, image->xsize);
}

static const unsigned char Dither_matrix[8][8] = {
    {0, 8, 36, 44, 2, 10, 38, 46},  {16, 24, 52, 60, 18, 26, 54, 62},
    {32, 40, 4, 12, 34, 42, 6, 14}, {48, 56, 20, 28, 50, 58, 22, 30},
    {3, 11, 39, 47, 1, 9, 37, 45},  {19, 27, 55, 63, 17, 25, 53, 61},
    {35, 43, 7, 15, 33, 41, 5, 13}, {51, 59, 23, 31, 49, 57, 21, 29}};

// Scales a sample to 0..65 and lights the pixel when the matrix entry is below that. 128 gives
// 8320 / 255 = 32, so entries 0 to 31 light it; 0 never lights, and 252 or more always does.
// Columns are counted from the right end of the row, and y must not be negative.
void ditherrow(uint16_t *samples, int y, int n) {
  for (int i = 0; i < n; i++) {
    const int c = samples[i] * 65 / 255;
    if (c >= 64)
      samples[i] = 255;
    else
      samples[i] = Dither_matrix[y % 8][(n - 1 - i) % 8] < c ? 255 : 0;
  }
}

int s2c(const uint16_t *samples, unsigned char *bytes, int n) {
  for (int i = 0; i < n; i++) bytes[i] = (unsigned char)(samples[i] & 0xff);
  return 0;
}

float flerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }

// Truncates toward zero: halfway between 0 and 3 gives 1.
int ilerp(int a, int b, float t) { return (int)(a * (1.0f - t) + b * t); }

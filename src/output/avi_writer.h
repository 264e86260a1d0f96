// Uncompressed AVI (RIFF) movies of one video stream: a 216-byte header
// computed from the declared frame count F and frame size S, F "00dc"
// frame chunks (blue first, bottom row first), then an "idx1" index.
// Little-endian.
#pragma once

#include <cstdio>

#define AVI_HEADER_BYTES 216

// Pixel types: 0 = 24-bit (rows padded to 4 bytes), 1 = 32-bit.
// Stores S in *size; returns the row bytes. Computed in 64 bits: a caller
// checks that the movie fits the header's 32-bit sizes before using them.
long long avi_image_size(int pixel_type, int width, int height, long long *size);
// Writes the header for frame_count frames at the current position: 0, or -1.
int avi_write_header(FILE *fp, int pixel_type, int index, int frame_count, int fps, int width,
                     int height);
// Appends one frame chunk: 0, or -1.
int avi_write_image(FILE *fp, int pixel_type, const unsigned char *pixels, int width, int height);
// Appends the index of frame_count frames: 0, or -1.
int avi_end_file(FILE *fp, int pixel_type, int frame_count, int width, int height);
// Exchanges red and blue in place (RGB rows padded to 4 bytes; RGBA packed).
void avi_swap_RGB(unsigned char *pixels, int width, int height);
void avi_swap_RGBA(unsigned char *pixels, int width, int height);

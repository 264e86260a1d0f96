// The raster PostScript writer: the pixels read back from a graphics
// window as a one-page PostScript or EPS file that carries the picture as a
// sampled image (grey `image` for black and white, RGB `colorimage` with
// three separate data strings for colour), in hexadecimal rows of 70
// characters, under a small prologue that lets level-1 printers without
// `colorimage` print colour pages in grey.  The interleaved, CMYK and
// proxy forms are facilities of the same writer that the image save does
// not select.
#pragma once

#include <cstdint>
#include <cstdio>

// How the page is laid out and what form the image takes.
struct Ps_image_layout_rec {
  float xres, yres;      // dots per inch override, used only when positive (-1 unset)
  float res_unit;        // divisor applied to both resolutions
  float printable_w;     // points (540 = 7.5 inch)
  float printable_h;     // points (720 = 10 inch)
  float margin_x;        // points from the left page edge
  float margin_y;        // points from the bottom page edge
  float scale;           // multiplies the fitted size, 0 < scale <= 1
  int bits;              // bits per sample: 1, 2, 4 or 8
  int eps;               // 1: the first line names EPSF-3.0
  int color_model;       // 1 grey, 2 RGB, 3 CMYK
  int planar;            // 1: one interleaved data string; other: one string per component
  int proxy;             // 1: a grey proxy image of at most 50 pixels instead of the page
  int landscape;         // 0 portrait, 1 landscape
  const char *title;     // "%%Title:" text
};

// The page of colour (1) or black and white (0) pixels, portrait (0) or
// landscape (1), PostScript (eps 0) or EPS (eps 1), width x height packed
// pixels bottom row first, at the page scale Pagesf.  The file is written
// whole under a temporary name and renamed into place: 0.  1 after the
// message on standard error, the file as it was.
int glsaveps(int color, int landscape, int eps, int width, int height, const char *file,
             const uint32_t *pixels);

// The page text of the picture on fp: 0, or 1 when a row cannot be written
// (bits per sample not 1, 2, 4 or 8; a width above 8192).
int putpsimage(FILE *fp, const Ps_image_layout_rec *layout, int width, int height,
               const uint32_t *pixels);

// 0 (as the program uses it): hexadecimal rows.  1: raw-byte rows, read
// with readstring after an operator line ending in a carriage return.
extern int Ps_raw_bytes;

// The transfer curve at x (0..1): contrast a, then the power gamma.
float transcurve(float a, float gamma, float x);

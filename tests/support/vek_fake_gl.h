// A stand-in for the GL entry points of the vector-print library: a test
// chooses the GL viewport, the colour mode and the feedback values the next
// capture returns (hand-made values reach what Mesa never gives, such as
// colour-index mode or polygons of any corner count).
#pragma once

#include <GL/gl.h>

#include <vector>

#include "output/vek_internal.h"

namespace qtest {

struct Vek_fake_rec {
  GLint viewport[4] = {0, 0, 640, 480};
  bool rgba = true;
  std::vector<float> feedback;     // what the next capture returns
  bool overflow = false;           // the next capture overflows
  float *buffer = nullptr;         // the capture's value array
  GLsizei buffer_size = 0;         // as given to glFeedbackBuffer
  std::vector<short> index_pixels; // colour-index read-back, row by row
  std::vector<float> pass_through; // values passed outside a capture's end
  float raster[3] = {0, 0, 0};     // the current raster position (window x, y, z)
  bool raster_valid = false;       // and whether it is valid (vekText skips an invalid one)
  float color[4] = {0, 0, 0, 1};   // the current colour
  float line_width = 1, point_size = 1;
  GLint stipple_repeat = 1, stipple_pattern = 0xFFFF;
};
extern Vek_fake_rec Vek_fake;

// The colour the stand-in reads back at window pixel (x, y) in RGB mode.
void fake_window_rgb(int x, int y, unsigned char rgb[3]);

// The table of the stand-in, for Vek_gl.
Vek_gl_rec vek_fake_gl();

// Feedback tokens as floats.
extern const float Tok_pass, Tok_point, Tok_line, Tok_polygon;
// Appends a vertex of 7 values: x, y, z and the colour r, g, b (alpha 1).
void fb_vertex(std::vector<float> &v, float x, float y, float z, float r = 0.5f, float g = 0.5f,
               float b = 0.5f);
// Appends a polygon token with its corners, each (x, y, z) in one colour.
void fb_polygon(std::vector<float> &v, const std::vector<float> &xyz, const float rgb[3]);

}  // namespace qtest

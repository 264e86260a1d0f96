// A back end of the vector-print library for tests: it writes a short text
// line per member call into the page's stream (so the file shows the order
// of the output) and keeps what each call was given.
#pragma once

#include <string>
#include <vector>

#include "output/vek_internal.h"

namespace qtest {

// One primitive as drawPrim saw it.
struct Vek_drawn_prim {
  int buffer_kind;          // kind of its feedback buffer
  int kind;                 // VEK_PRIM_*
  int culled;
  float min_depth, max_depth;
  unsigned int edge_mask;   // edged polygons
  float edge_color[3];      // edged polygons
  int vertices;             // polygons: vertex count; line 2, point 1
  std::vector<float> xyz;   // window x, y, z of each vertex (z 0 for 2-D buffers)
  std::string text;         // text markers
  float rgb[3];             // colour of the first vertex (colour buffers of RGBA feedback)
};

struct Vek_recorder_rec {
  std::vector<std::string> calls;   // "pageHeader", "setStyle 0.25", ...
  std::vector<Vek_drawn_prim> prims;
  int fail_draw_image = 0;          // drawImage returns 0
};
extern Vek_recorder_rec Vek_recorder;

// Makes the recorder the back end of device (16..19), empties what it
// recorded; vek_recorder_remove puts the previous back end back.
void vek_recorder_install(int device);
void vek_recorder_remove();

// The lines of a text file, and of a text (without their line ends).
std::vector<std::string> file_lines(const std::string &path);
std::vector<std::string> text_lines(const std::string &text);

}  // namespace qtest

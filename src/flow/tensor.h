// Tensor glyph parts: at every node the case server gives, the three
// principal directions of a tensor variable (major, middle, minor) drawn as
// lines through the node, coloured and sized by tension or compression,
// with optional arrow tips at both ends.
//
// A glyph part (type 16) holds its source parts (children), node_count
// nodes in coords (rows 1..N) and nine floats per node in tensors: the x,
// y, z of the major direction, then of the middle, then of the minor one.
//
// Wire (on the channel of the glyph part's case):
//   "tensor glyph" (12 bytes)  int server id of the tensor variable (slot
//                              50); int n; int n, n server part numbers;
//                              int n, n element representations
//                              -> int status (-1 failure, nothing follows);
//                              int N; when N > 0: x, y, z of the nodes as
//                              three float arrays (count, values), then nine
//                              float arrays, array k holding value k of
//                              every node (k = 3 x direction + component)
#pragma once

// The settings the glyphs read from a part's 108 attribute slots.
enum {
  TG_VARIABLE = 50,        // tensor variable id
  TG_COLOR_BY = 51,        // 0 part colour, 1 by direction
  TG_COMPRESSION_RGB = 52, // 52..54
  TG_TENSION_RGB = 55,     // 55..57
  TG_WIDTH_BY = 58,        // 0 part width, 1 by direction
  TG_COMPRESSION_WIDTH = 59,
  TG_TENSION_WIDTH = 60,
  TG_SHOW_TENSION = 61,
  TG_SHOW_COMPRESSION = 62,
  TG_SHOW_MAJOR = 63,      // 63..65 major, middle, minor
  TG_SCALE = 78,
  TG_TIP_SHAPE = 83,       // 0 none, 1 normal, 2 triangle
  TG_TIP_SIZE = 85
};

// Most glyph nodes one reply may announce; more breaks the reply off.
#define TENSOR_GLYPH_MAX_NODES 20000000

// Makes one glyph part per case holding any of the count parts listed
// (groups stand for their members), with the 108 creation slots attr, named
// name or after its reply.  Redraws and reports the parts made as the
// newest created.  1 when at least one part was made, else -1.
int tensor_glyphs(int count, const int *numbers, const float *attr, const char *name);
// Recomputes the active glyph part at table index i from the source parts
// that still exist and rebuilds its display object; an inactive one is
// left alone.  The result of the exchange (1 or -1) is not needed by the
// part refresh that calls this, so none is returned.
void modify_tensor_glyph(int i);
// Builds the line display object of glyph part number n (its GL list, or
// its recorded object with the own display list in use), puts a visible
// part on the drawn list and stores the vertex count; nothing for a number
// that names no glyph part.
void make_tensor_glyphs(int n);

// Emits the glyph lines of the part at table index i through the display
// funnel (into whatever object is open); the vertex count.
int build_tensor_glyph_lines(int i);
// The glyph lines of the part at table index i as an export writes them:
// two rows of the VRML buffer per line segment, from its first row, each
// with the colour the segment is drawn in.  The row count, or -1 when the
// buffer could not grow (the rows put so far stay).
int vrml_tensor_glyph(int i);
// Whether direction v is in tension: its first non-zero component (x, then
// y, then z) is positive, or all three are 0.
bool tensor_direction_is_tension(const float v[3]);

// The vertex buffer the VRML line-object writer fills from parts that are
// not drawn from plain geometry (vector arrows): rows of x, y, z with a
// parallel row of red, green, blue per vertex, two rows per line segment.
// The writer sizes it before asking a part for its vertices; the producers
// append through vrml_buffer_put, which grows the rows when a producer
// needs more than the writer reserved, so nothing is ever written past
// them.  The scene file itself is written by the VRML writer, which is not
// built yet: until then only the buffer exists.
#pragma once

#include <vector>

struct Vrml_info_rec {
  std::vector<float> vertices;  // 3 floats per row
  std::vector<float> colors;    // 3 floats per row, 0..1
};

extern Vrml_info_rec Vrml_info;
extern int Vrml_vector_arrow_num_vertex;  // next free row of Vrml_info (rows in use)

// Makes room for at least rows rows (kept rows stay).  1, or -1 when the
// memory cannot be had.
int vrml_buffer_reserve(int rows);
// Appends a vertex with colour rgb at row Vrml_vector_arrow_num_vertex and
// advances it.  The row's index, or -1 when the buffer cannot grow.
int vrml_buffer_put(const float xyz[3], const float rgb[3]);
// Sets the colour of rows first..Vrml_vector_arrow_num_vertex-1.
void vrml_buffer_color_from(int first, const float rgb[3]);
// Frees the rows and sets the count to 0.
void vrml_buffer_free();

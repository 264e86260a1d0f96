// The VRML vertex buffer (see vrml_buffer.h).  Owns Vrml_info and the row
// count; the rows live in two vectors that only grow until freed.
#include "output/vrml_buffer.h"

#include <new>

#include "base/screen.h"

Vrml_info_rec Vrml_info;
int Vrml_vector_arrow_num_vertex = 0;

int vrml_buffer_reserve(int rows) {
  if (rows < 0) return -1;
  const size_t want = 3 * (size_t)rows;
  if (Vrml_info.vertices.size() >= want) return 1;
  try {
    Vrml_info.vertices.resize(want, 0.0f);
    Vrml_info.colors.resize(want, 0.0f);
  } catch (const std::bad_alloc &) {
    report_alloc_failure(__LINE__, "vrml_buffer", "vrml_buffer_reserve");
    return -1;
  }
  return 1;
}

int vrml_buffer_put(const float xyz[3], const float rgb[3]) {
  const int row = Vrml_vector_arrow_num_vertex;
  if (row < 0) return -1;
  if (3 * (size_t)(row + 1) > Vrml_info.vertices.size() &&
      vrml_buffer_reserve(row < 32 ? 64 : 2 * row) != 1)
    return -1;
  for (int c = 0; c < 3; c++) {
    Vrml_info.vertices[3 * (size_t)row + c] = xyz[c];
    Vrml_info.colors[3 * (size_t)row + c] = rgb[c];
  }
  Vrml_vector_arrow_num_vertex = row + 1;
  return row;
}

void vrml_buffer_color_from(int first, const float rgb[3]) {
  if (first < 0) first = 0;
  for (int row = first; row < Vrml_vector_arrow_num_vertex; row++)
    for (int c = 0; c < 3; c++) Vrml_info.colors[3 * (size_t)row + c] = rgb[c];
}

void vrml_buffer_free() {
  std::vector<float>().swap(Vrml_info.vertices);
  std::vector<float>().swap(Vrml_info.colors);
  Vrml_vector_arrow_num_vertex = 0;
}

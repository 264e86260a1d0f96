// The VRML shape buffer (see vrml_buffer.h).  Owns Vrml_info, its point
// capacity and the arrow generator's row count.
#include "output/vrml_buffer.h"

#include <cstdio>
#include <cstring>

#include "base/alloc_gate.h"
#include "base/screen.h"

// Keeps point rows and colour rows in two blocks that grow separately, each with its own capacity.
// Callers either size the blocks and fill them directly, or append through vrml_buffer_put, which
// writes at the next free row and reserves more when either block is short. A capacity is raised
// only after its block has grown, so a failed call never claims rows that are missing.
Vrml_info_rec Vrml_info;
int Vrml_point_capacity = 0;
int Vrml_vector_arrow_num_vertex = 0;

namespace {

// Grows rows of 3 floats from `have` to `want` rows (new rows zero); false
// after the report, the block unchanged.
bool grow_rows(float **rows, int have, int want, const char *what, const char *routine) {
  if (want <= have) return true;
  void *p = gate_realloc(*rows, sizeof(float) * 3 * (size_t)want);
  if (!p) {
    report_alloc_failure(__LINE__, "read", routine);
    fprintf(stderr, "E>%s: %s %d Vrml_info->%s.\n", routine, have ? "D2REALLOCing" : "D2CALLOCing",
            want, what);
    return false;
  }
  *rows = static_cast<float *>(p);
  // Growing from 4 to 6 rows clears the 6 floats from index 12 on.
  memset(*rows + 3 * (size_t)have, 0, sizeof(float) * 3 * (size_t)(want - have));
  return true;
}

}  // namespace

int vrml_info_alloc(int needed, int extra, int color_rows) {
  if (needed < 0 || extra < 0) return -1;
  // color_rows is not looked at when the point rows already suffice; a caller that needs more
  // colour rows must also call vrml_info_color_realloc.
  if (Vrml_point_capacity >= needed && Vrml_info.vertices) return 1;
  if (needed == 0 && extra == 0) return 1;
  const long want = (long)needed + extra;
  // Three floats a row: at most 715827882 rows keep the float count within int range.
  if (want > 0x7fffffffL / 3) return -1;
  if (!grow_rows(&Vrml_info.vertices, Vrml_point_capacity, (int)want, "coords", "vrml_info_alloc()"))
    return -1;
  const int colours = color_rows > 0 ? color_rows : (int)want;
  if (!grow_rows(&Vrml_info.colors, Vrml_info.color_capacity, colours, "color", "vrml_info_alloc()"))
    return -1;
  if (colours > Vrml_info.color_capacity) Vrml_info.color_capacity = colours;
  Vrml_point_capacity = (int)want;
  return 1;
}

int vrml_info_color_realloc(int count) {
  if (count < 0 || count > 0x7fffffff / 3) return -1;
  if (!grow_rows(&Vrml_info.colors, Vrml_info.color_capacity, count, "color",
                 "vrml_info_color_realloc()"))
    return -1;
  if (count > Vrml_info.color_capacity) Vrml_info.color_capacity = count;
  return 1;
}

void vrml_info_dealloc() {
  gate_free(Vrml_info.vertices);
  gate_free(Vrml_info.colors);
  // The material is cleared too, so store_vrml_info has to run again before the next shape is
  // printed.
  memset(&Vrml_info, 0, sizeof Vrml_info);
  Vrml_point_capacity = 0;
  Vrml_vector_arrow_num_vertex = 0;
}

int vrml_buffer_reserve(int rows) {
  if (rows < 0) return -1;
  if (rows <= Vrml_point_capacity && rows <= Vrml_info.color_capacity) return 1;
  if (vrml_info_alloc(rows, 0, 0) != 1) return -1;
  // Brings the colour rows level even when vrml_info_alloc returned early.
  return vrml_info_color_realloc(Vrml_point_capacity);
}

int vrml_buffer_put(const float xyz[3], const float rgb[3]) {
  const int row = Vrml_vector_arrow_num_vertex;
  if (row < 0) return -1;
  if (row + 1 > Vrml_point_capacity || row + 1 > Vrml_info.color_capacity) {
    // Doubling keeps regrowth rare: row 0 reserves 64 rows, row 64 reserves 128.
    if (vrml_buffer_reserve(row < 32 ? 64 : 2 * row) != 1) return -1;
  }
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

void vrml_buffer_free() { vrml_info_dealloc(); }

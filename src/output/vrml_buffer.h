// The shape buffer of the VRML writers: the material of the part being
// written and the rows its shapes gather before they are printed (points by
// point number, colours by point number or in element order), also filled
// by the arrow generator (two rows per arrow line segment, through
// vrml_buffer_put).  One record, Vrml_info, created on first use and
// released after every time-step group.  Rows only grow until released;
// every growth goes through the allocation gate, so a failure is reported
// and leaves the record as it was, and nothing is written past the rows.
#pragma once

struct Vrml_info_rec {
  float ambient[3];      // material ambient triple; the printed intensity is its mean
  float diffuse[3];      // the part colour, 0..1
  float specular[3];     // specular colour, 0..1
  float emissive[3];     // emissive colour (0 0 0 as the scene writer stores it)
  float shininess;       // 0..1
  float transparency;    // 0..1
  int point_count;       // points of the current shape
  float *vertices;       // point rows, 3 floats each, point_capacity rows (null when none)
  float *colors;         // colour rows, 3 floats each, color_capacity rows (null when none)
  int color_capacity;    // colour rows held
  int color_count;       // colours appended in element order (per-element colouring)
};

extern Vrml_info_rec Vrml_info;
extern int Vrml_point_capacity;           // point rows held; 0 while the record holds none
extern int Vrml_vector_arrow_num_vertex;  // next free row of the arrow generator (rows in use)

// Makes room for at least needed point rows; when it grows, the capacity
// becomes needed + extra and the colour rows follow: color_rows rows when
// that is above 0, else as many as point rows.  Kept rows keep their
// contents, new rows are zero.  1, or -1 after the allocation report (the
// record then keeps the rows it had).
int vrml_info_alloc(int needed, int extra, int color_rows);
// Makes room for count colour rows (never shrinks).  1, or -1.
int vrml_info_color_realloc(int count);
// Frees every row; the capacities and counts become 0.
void vrml_info_dealloc();

// The arrow generator's side: room for at least rows point and colour rows.
int vrml_buffer_reserve(int rows);
// Appends a vertex with colour rgb at row Vrml_vector_arrow_num_vertex and
// advances it.  The row's index, or -1 when the buffer cannot grow.
int vrml_buffer_put(const float xyz[3], const float rgb[3]);
// Sets the colour of rows first..Vrml_vector_arrow_num_vertex-1.
void vrml_buffer_color_from(int first, const float rgb[3]);
// Frees the rows and sets the count to 0 (vrml_info_dealloc).
void vrml_buffer_free();

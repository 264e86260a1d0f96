// VRML shape writers (see vrml_shapes.h).  Keep nothing between calls but
// the shape buffer, whose rows the scene writer releases after each group,
// and the per-shape marks of which point rows were filled.
#include "output/vrml_shapes.h"

#include <cstring>
#include <vector>

#include "base/matrix.h"
#include "anim/timeset.h"
#include "flow/arrows.h"
#include "flow/tensor.h"
#include "flow/vctarrow.h"
#include "model/frames.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "output/vrml_buffer.h"
#include "parts/elem_coord.h"
#include "render/fringe.h"
#include "render/part_pass.h"
#include "render/solid_shared.h"

namespace {

std::vector<char> Filled;    // per point row of the current shape: 1 once a point went there
std::vector<float> Corners;  // one element's node positions, 3 floats each
std::vector<float> Colours;  // one element's node colours, 3 floats each

typedef float (*Rows)[3];
Rows rows(std::vector<float> &v) { return reinterpret_cast<Rows>(v.data()); }

// What one shape writer call works on.
struct Shape_job {
  FILE *fp;
  int part;         // the part written (the caller's index)
  int work;         // the part whose geometry is written: itself or its ribbon/tube
  int temporary;    // the temporary ribbon or tube part, 0 when none
  int mirror[3];
  int base;         // point number of the first row: 1, or 0 for arrow vertices
  Fringe_setup f;
  bool coloured = false;
  bool per_element = false;
  int palette_type = 0;  // the type given to the fringe routine
  float offset = 0;      // trace offset factor for two-node elements
  bool displaced = true; // false when the displacement has no value now
};

// A new shape's rows: count points, all zero and not filled.
void clear_points(int count) {
  Vrml_info.point_count = count;
  if (Vrml_info.vertices) memset(Vrml_info.vertices, 0, sizeof(float) * 3 * (size_t)count);
  Filled.assign((size_t)count, 0);
  Vrml_info.color_count = 0;
}

// Appends one per-element colour, growing the colour rows by a fifth.
bool append_colour(const float rgb[3]) {
  if (Vrml_info.color_count >= Vrml_info.color_capacity) {
    int want = (int)(Vrml_info.color_capacity * 1.2);
    if (want < Vrml_info.color_count + 1) want = Vrml_info.color_count + 1;
    if (vrml_info_color_realloc(want) != 1) return false;
  }
  memcpy(Vrml_info.colors + 3 * (size_t)Vrml_info.color_count, rgb, 3 * sizeof(float));
  Vrml_info.color_count++;
  return true;
}

// Element e of the work part: node positions into Corners and, when
// coloured, node colours into Colours; *visible and *in_range the fringe
// routine's verdicts (1 and 1 without colouring).
void load_element(const Shape_job &j, int e, int n, int *visible, int *in_range) {
  const Part_rec *p = parts[j.work];
  if (Corners.size() < 3 * (size_t)(n + 1)) {
    Corners.resize(3 * (size_t)(n + 1));
    Colours.resize(3 * (size_t)(n + 1));
  }
  get_elem_coord(j.work, e, Corners.data(), j.displaced);
  *visible = *in_range = 1;
  if (!j.coloured) return;
  const Fringe_setup &f = j.f;
  const float *a = p->attributes;
  const float part_rgb[3] = {a[SLOT_RGB_R], a[SLOT_RGB_G], a[SLOT_RGB_B]};
  int corners = 1;
  float centre[3], centre_value = 0;
  get_fring_color(j.work, f.key, f.component, f.per_node ? 1 : 0, f.var_id, f.var_type,
                  j.palette_type, f.w[0], f.w[1], f.w[2], f.magnitude ? 1 : 0,
                  f.undefined_display, f.per_node ? p->elem_offsets[e] : e, n, rows(Colours),
                  &corners, centre, &centre_value, 0, 0, in_range, visible, 0, f.limit, f.lo,
                  f.hi, part_rgb, rows(Corners));
}

// Per-vertex colours go to the colour rows at the point numbers: as many
// colour rows as point rows (an earlier shape may have sized them for its
// elements).
bool per_vertex_room(const Shape_job &j, int rows) {
  return !j.coloured || j.per_element || vrml_info_color_realloc(rows) == 1;
}

// Stores the element's points (and per-vertex colours) at their point rows.
void store_points(const Shape_job &j, int e, int n) {
  const Part_rec *p = parts[j.work];
  const int *nodes = p->connectivity + p->elem_offsets[e];
  const bool shift = n == 2 && j.offset != 0.0f && p->point_vectors;
  for (int k = 0; k < n; k++) {
    const int row = nodes[k] - j.base;
    if (row < 0 || row >= Vrml_info.point_count) continue;
    float *v = Vrml_info.vertices + 3 * (size_t)row;
    memcpy(v, &Corners[3 * (size_t)k], 3 * sizeof(float));
    if (shift && nodes[k] >= 1 && nodes[k] <= p->node_count)
      for (int c = 0; c < 3; c++) v[c] += p->point_vectors[nodes[k]][c] * j.offset;
    if (j.coloured && !j.per_element)
      memcpy(Vrml_info.colors + 3 * (size_t)row, &Colours[3 * (size_t)k], 3 * sizeof(float));
    Filled[(size_t)row] = 1;
  }
}

// ---- printing -------------------------------------------------------------------------

void write_vrml_appearance(const Shape_job &j, bool lines) {
  const Vrml_info_rec &v = Vrml_info;
  fprintf(j.fp,
          "              appearance Appearance {\n                material Material {\n"
          "                  ambientIntensity %g\n                  specularColor %g %g %g\n"
          "                  shininess     %g\n                  transparency  %g\n",
          (v.ambient[0] + v.ambient[1] + v.ambient[2]) / 3.0f, v.specular[0], v.specular[1],
          v.specular[2], v.shininess, v.transparency);
  const float *emissive = lines ? v.diffuse : v.emissive;
  fprintf(j.fp, "                  emissiveColor %g %g %g\n", emissive[0], emissive[1], emissive[2]);
  if (!j.coloured)
    fprintf(j.fp, "                  diffuseColor %g %g %g\n", v.diffuse[0], v.diffuse[1],
            v.diffuse[2]);
  fprintf(j.fp, "                }\n              } # end appearance Appearance \n");
}

// The colour node of count colour rows from row first.
void write_vrml_colors(FILE *fp, int first, int count) {
  fprintf(fp, "                color Color {\n                  color [\n");
  for (int k = 0; k < count; k++) {
    const float *c = Vrml_info.colors + 3 * (size_t)(first + k);
    fprintf(fp, "                    %g %g %g%c\n", c[0], c[1], c[2], k + 1 < count ? ',' : ' ');
  }
  fprintf(fp, "                  ]\n                } # end color Color\n");
}

// colorPerVertex and the colour node: per element the count colours from
// first of the appended list, per vertex one per point.
void write_shape_colours(const Shape_job &j, int first, int count) {
  if (!j.coloured) {
    fprintf(j.fp, "                colorPerVertex FALSE\n");
  } else if (j.per_element) {
    fprintf(j.fp, "                colorPerVertex FALSE\n");
    write_vrml_colors(j.fp, first, count);
  } else {
    fprintf(j.fp, "                colorPerVertex TRUE\n");
    write_vrml_colors(j.fp, 0, Vrml_info.point_count);
  }
}

// The point rows as displayed: frame, its local transformation in the
// current viewport, the mirror in the frame's own axes.
void write_vrml_coords(const Shape_job &j, float box_min[3], float box_max[3], int *first) {
  char label[4] = "XYZ";
  for (int c = 0; c < 3; c++)
    if (j.mirror[c] == 1) label[c] = '_';
  const Frame_rec *frame = part_frame(j.part);
  float scale[16], a[16], b[16], m[16];
  int4x4(scale);
  for (int c = 0; c < 3; c++) scale[5 * c] = (float)j.mirror[c];
  mul4x4(frame->to_frame, scale, a);
  mul4x4(a, frame->to_global, b);
  mul4x4(b, frame->combined[pass_viewport()], m);
  fprintf(j.fp, "                coord Coordinate { # %s\n                  point [\n", label);
  const int count = Vrml_info.point_count;
  for (int k = 0; k < count; k++) {
    float p[3];
    memcpy(p, Vrml_info.vertices + 3 * (size_t)k, sizeof p);
    if (Filled[(size_t)k]) {
      tmpts(p, m);
      for (int c = 0; c < 3; c++) {
        if (*first) {
          box_min[c] = box_max[c] = p[c];
        } else {
          if (p[c] < box_min[c]) box_min[c] = p[c];
          if (p[c] > box_max[c]) box_max[c] = p[c];
        }
      }
      *first = 0;
    }
    fprintf(j.fp, "                    %g %g %g%c\n", p[0], p[1], p[2], k + 1 < count ? ',' : ' ');
  }
  fprintf(j.fp, "                  ]\n                } # end coord Coordinate %s\n", label);
}

void shape_open(const Shape_job &j, bool lines) {
  const Part_rec *p = parts[j.part];
  fprintf(j.fp, "            Shape {         # %d %s mirror %d %d %d\n", p->number, p->name,
          j.mirror[0], j.mirror[1], j.mirror[2]);
  write_vrml_appearance(j, lines);
  fprintf(j.fp, lines ? "              geometry IndexedLineSet {\n"
                      : "              geometry IndexedFaceSet {\n");
}

void shape_close(const Shape_job &j, const char *geometry_end) {
  const Part_rec *p = parts[j.part];
  fprintf(j.fp, "%s", geometry_end);
  fprintf(j.fp, "            } # end Shape %d %s mirror %d %d %d\n", p->number, p->name,
          j.mirror[0], j.mirror[1], j.mirror[2]);
}

// ---- common start ---------------------------------------------------------------------

// The job of part i; false when the part's colours leave nothing to draw.
bool start_job(Shape_job *j, FILE *fp, int i, int fx, int fy, int fz, bool solid, bool arrow) {
  j->fp = fp;
  j->part = j->work = i;
  j->temporary = 0;
  j->mirror[0] = fx;
  j->mirror[1] = fy;
  j->mirror[2] = fz;
  j->base = arrow ? 0 : 1;
  if (!arrow) {
    j->temporary = trace_geometry(i);
    if (j->temporary) j->work = j->temporary;
  }
  const Part_rec *p = parts[j->work];
  if (p->type == PART_TRACE) j->offset = p->attributes[65];
  if (!fringe_setup(j->work, j->f, !arrow)) {
    remove_temporary_part(j->temporary);
    return false;
  }
  j->coloured = j->f.on;
  if (solid) {
    j->per_element = j->coloured && (!j->f.per_node || j->f.constant);
    j->palette_type = j->f.palette_type == 1 ? 0 : j->f.palette_type;
  } else {
    j->per_element = j->coloured && !j->f.per_node;
    j->palette_type = 0;
    // A displacement variable with no value at the current time would move
    // the lines by vectors of another time: the whole part is written
    // undisplaced.
    const int dv = our_rint(p->attributes[SLOT_DISPLACE_BY]);
    j->displaced = dv < 0 || check_variable_exists_at_current_time(dv, j->work) != 1;
  }
  if (arrow) {
    // A glyph's lines carry their own colours, by direction or the part's.
    j->coloured = j->coloured || p->type == PART_TENSOR ||
                  our_rint(parts[i]->attributes[ARROW_SLOT_TIP_SHAPE]) == 3;
    j->per_element = false;  // the generator colours every vertex
  }
  return true;
}

}  // namespace

int store_vrml_info(const float ambient[3], const float diffuse[3], const float specular[3],
                    const float emissive[3], float shininess, float transparency) {
  memcpy(Vrml_info.ambient, ambient, sizeof Vrml_info.ambient);
  memcpy(Vrml_info.diffuse, diffuse, sizeof Vrml_info.diffuse);
  memcpy(Vrml_info.specular, specular, sizeof Vrml_info.specular);
  memcpy(Vrml_info.emissive, emissive, sizeof Vrml_info.emissive);
  Vrml_info.shininess = shininess;
  Vrml_info.transparency = transparency;
  return 1;
}

int add_vrml_line_object(FILE *fp, int i, int fx, int fy, int fz, float box_min[3],
                         float box_max[3], int *first) {
  if (i < 0 || i >= Num_p_loaded || !parts[i] || !parts[i]->attributes) return 1;
  // Arrows and tensor glyphs are lines their generators make, not elements.
  const bool arrow = parts[i]->type == PART_ARROW || parts[i]->type == PART_TENSOR;
  if (!arrow && parts[i]->node_count <= 0) return 1;
  Shape_job j;
  if (!start_job(&j, fp, i, fx, fy, fz, false, arrow)) return 1;
  const Part_rec *p = parts[j.work];
  int result = 1;
  std::vector<char> gathered;
  bool drawn = arrow;
  if (arrow) {
    if (parts[i]->type == PART_TENSOR) {
      if (vrml_tensor_glyph(i) < 0) return -1;
    } else {
      vrml_vector_arrow(i);
    }
    const int v = Vrml_vector_arrow_num_vertex;
    if (v < 2) return 1;
    Vrml_info.point_count = v;
    Filled.assign((size_t)v, 1);
  } else {
    if (vrml_info_alloc(p->node_count + 1, 0, j.per_element ? p->element_count : 0) != 1 ||
        !per_vertex_room(j, p->node_count + 1)) {
      remove_temporary_part(j.temporary);
      return -1;
    }
    clear_points(p->node_count);
    gathered.assign((size_t)p->element_count, 0);
    const float *a = p->attributes;
    for (int e = 0; e < p->element_count && result == 1; e++) {
      const int n = p->elem_offsets[e + 1] - p->elem_offsets[e];
      if (n < 1) continue;
      int visible, in_range;
      load_element(j, e, n, &visible, &in_range);
      if (!visible) continue;
      drawn = true;
      if (!((n == 2 && a[SLOT_VIS_LINE] == 1.0f) || (n > 2 && a[SLOT_VIS_ELT] == 1.0f))) continue;
      store_points(j, e, n);
      if (j.per_element && !append_colour(&Colours[0])) result = -1;
      gathered[(size_t)e] = 1;
    }
  }
  if (drawn && result == 1) {
    shape_open(j, true);
    write_shape_colours(j, 0, Vrml_info.color_count);
    write_vrml_coords(j, box_min, box_max, first);
    fprintf(fp, "                coordIndex [\n");
    if (arrow) {
      const int pairs = Vrml_info.point_count / 2;
      for (int k = 0; k < pairs; k++)
        fprintf(fp, "        %d,%d,-1%c\n", 2 * k, 2 * k + 1, k + 1 < pairs ? ',' : ' ');
    } else {
      for (int e = 0; e < p->element_count; e++) {
        if (!gathered[(size_t)e]) continue;
        const int *nodes = p->connectivity + p->elem_offsets[e];
        const int n = p->elem_offsets[e + 1] - p->elem_offsets[e];
        const char end = e + 1 == p->element_count ? ' ' : ',';
        if (n == 2) {
          fprintf(fp, "        %d,%d,-1%c\n", nodes[0] - j.base, nodes[1] - j.base, end);
        } else {
          fprintf(fp, "        ");
          for (int k = 0; k < n; k++) fprintf(fp, "%d,", nodes[k] - j.base);
          fprintf(fp, "%d,-1%c\n", nodes[0] - j.base, end);
        }
      }
    }
    shape_close(j, "                ] # end coordIndex\n              } # end geometry IndexedLineSet\n");
  }
  remove_temporary_part(j.temporary);
  return result;
}

int add_vrml_solid_object(FILE *fp, int i, int fx, int fy, int fz, float box_min[3],
                          float box_max[3], int *first) {
  if (i < 0 || i >= Num_p_loaded || !parts[i] || !parts[i]->attributes) return 1;
  if (parts[i]->node_count <= 0) return 1;
  Shape_job j;
  if (!start_job(&j, fp, i, fx, fy, fz, true, false)) return 1;
  const Part_rec *p = parts[j.work];
  const float *a = p->attributes;
  int result = 1;
  if (j.per_element) {
    long rows = 0;
    for (int e = 0; e < p->element_count; e++) {
      const int n = p->elem_offsets[e + 1] - p->elem_offsets[e];
      rows += n <= 4 ? 1 : n;
    }
    rows -= 1;
    if (rows <= 0) rows = p->node_count + 1;
    if (rows > 0x7fffffffL / 3 || vrml_info_color_realloc((int)rows) != 1) result = -1;
  }
  if (result == 1 && (vrml_info_alloc(p->node_count + 1, 0, -1) != 1 || !per_vertex_room(j, p->node_count + 1)))
    result = -1;
  if (result != 1) {
    remove_temporary_part(j.temporary);
    return -1;
  }
  clear_points(p->node_count);
  std::vector<char> line_of((size_t)p->element_count, 0), face_of((size_t)p->element_count, 0);
  int lines = 0, faces = 0;
  // Pass 1: the two-node elements; pass 2: the faces.
  for (int pass = 1; pass <= 2 && result == 1; pass++) {
    for (int e = 0; e < p->element_count && result == 1; e++) {
      const int n = p->elem_offsets[e + 1] - p->elem_offsets[e];
      if (pass == 1 ? n != 2 : n <= 2) continue;
      if (a[pass == 1 ? SLOT_VIS_LINE : SLOT_VIS_ELT] != 1.0f) continue;
      int visible, in_range;
      load_element(j, e, n, &visible, &in_range);
      if (!visible) continue;
      if (!(in_range || (pass == 2 && j.f.limit == 1))) continue;
      store_points(j, e, n);
      if (j.per_element && !append_colour(&Colours[0])) result = -1;
      if (pass == 1) {
        line_of[(size_t)e] = 1;
        lines++;
      } else {
        face_of[(size_t)e] = 1;
        faces++;
      }
    }
  }
  if (result == 1 && lines > 0) {
    shape_open(j, true);
    write_shape_colours(j, 0, lines);
    write_vrml_coords(j, box_min, box_max, first);
    fprintf(fp, "                coordIndex [\n");
    int k = 0;
    for (int e = 0; e < p->element_count; e++) {
      if (!line_of[(size_t)e]) continue;
      const int *nodes = p->connectivity + p->elem_offsets[e];
      fprintf(fp, "%c\n        %d,%d,-1", k++ ? ',' : ' ', nodes[0] - j.base, nodes[1] - j.base);
    }
    shape_close(j, "                ] # end coordIndex\n              } # end IndexedLineSet\n");
  }
  if (result == 1 && faces > 0) {
    shape_open(j, false);
    write_shape_colours(j, lines, faces);
    fprintf(fp, "                solid FALSE\n");
    write_vrml_coords(j, box_min, box_max, first);
    fprintf(fp, "                coordIndex [\n");
    int k = 0;
    for (int e = 0; e < p->element_count; e++) {
      if (!face_of[(size_t)e]) continue;
      const int *nodes = p->connectivity + p->elem_offsets[e];
      const int n = p->elem_offsets[e + 1] - p->elem_offsets[e];
      fprintf(fp, "%c\n        ", k++ ? ',' : ' ');
      for (int c = 0; c < n; c++) fprintf(fp, "%d,", nodes[c] - j.base);
      fprintf(fp, "-1");
    }
    shape_close(j, "                ] # end coordIndex\n              } # end IndexedLineSet\n");
  }
  remove_temporary_part(j.temporary);
  return result;
}

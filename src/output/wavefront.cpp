// Wavefront export (see wavefront.h).  Keeps its three work arrays between
// calls (vertex rows, fringe colour rows, the material of each vertex),
// grown through the allocation gate when a call needs more.
#include "output/wavefront.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "base/alloc_gate.h"
#include "base/screen.h"
#include "base/whole_file.h"
#include "client/version.h"
#include "flow/tensor.h"
#include "flow/vctarrow.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "palette/fringe_colors.h"
#include "output/vrml_buffer.h"
#include "render/active.h"

namespace {

// Exports the active parts as a material file and then an object file. wave_disobj first runs the
// line generators and keeps their points, counts the vertices, sizes the work arrays and fills
// them while it writes the materials; the object file is then printed from those arrays. Each pass
// walks the parts through each_active, and a part must yield the same vertex count in all of them,
// because line and face indices are running offsets into one vertex list. colouring decides
// whether a part's nodes get fringe materials or the part keeps its own colour.
float *Vertex_rows = nullptr;  // 3 floats per vertex
float *Fringe_rows = nullptr;  // 3 floats per fringe material, in material order
int *Vertex_material = nullptr;  // per vertex: fringe material number, 0 none
long Capacity = 0;               // entries of each array

// Largest difference per component at which two colours share a material: 0.500 and 0.508 do,
// 0.500 and 0.516 do not.
const float COLOUR_MATCH = 0.01f;

// Growing frees before it allocates, so earlier rows are lost and the call must come before any
// row is filled. If one allocation fails, all three arrays are dropped and Capacity goes back to
// 0, so that a later call allocates afresh instead of using a partial set.
bool arrays_for(long total) {
  if (total <= Capacity) return true;
  gate_free(Vertex_rows);
  gate_free(Fringe_rows);
  gate_free(Vertex_material);
  Vertex_rows = static_cast<float *>(gate_calloc((size_t)total, 3 * sizeof(float)));
  // A vertex adds at most one fringe material, so total rows are enough here too.
  Fringe_rows = static_cast<float *>(gate_calloc((size_t)total, 3 * sizeof(float)));
  Vertex_material = static_cast<int *>(gate_calloc((size_t)total, sizeof(int)));
  if (Vertex_rows && Fringe_rows && Vertex_material) {
    Capacity = total;
    return true;
  }
  report_alloc_failure(__LINE__, "disobj", " ");
  gate_free(Vertex_rows);
  gate_free(Fringe_rows);
  gate_free(Vertex_material);
  Vertex_rows = Fringe_rows = nullptr;
  Vertex_material = nullptr;
  Capacity = 0;
  return false;
}

// The colouring of a part: its palette when it is coloured by a variable
// whose values it holds.
struct Obj_colouring {
  bool on = false;
  int key = 0, component = 0, var_type = 0, var_id = -1, magnitude = 0;
  float w[3] = {0, 0, 0};
};

// Returns with on still false at the first condition that fails. The vertex pass and the group
// pass of wave_disobj both call it and rely on the same answer, or a group's colouring would not
// fit its vertices.
Obj_colouring colouring(const Part_rec *p) {
  Obj_colouring c;
  const float *a = p->attributes;
  c.key = our_rint(a[SLOT_COLORBY_PALETTE]);
  c.component = our_rint(a[SLOT_COLORBY_SUBPALETTE]);
  if (!Fringt || c.key == 0) return c;
  int type = 0, limit = 0, scale = 0, undefined = 0, levels = 0;
  float values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
  char name[256] = "", format[256] = "";
  if (palette(c.key, c.component, 0, name, &c.var_type, &c.var_id, &c.w[0], &c.w[1], &c.w[2], &type,
              &limit, &scale, &undefined, &levels, values, colors, legend, format) == -1)
    return c;
  // Tested before the id indexes scalars or vectors. A palette can name a variable this part holds
  // no values for; the part is then drawn in its own colour.
  const bool in_range = c.var_id >= 0 && c.var_id < Var_array_size;
  if (c.var_type == 0 && !(in_range && p->scalars && p->scalars[c.var_id])) return c;
  if (c.var_type == 1 && !(in_range && p->vectors && p->vectors[c.var_id])) return c;
  // Weights 0, 0, 0 set the flag; 0, 0, 1 leave it 0.
  c.magnitude = c.w[0] == 0.0f && c.w[1] == 0.0f && c.w[2] == 0.0f;
  c.on = true;
  return c;
}

// The lines of a part whose generator makes them (vector arrows, tensor
// glyphs: no elements of their own), as the VRML export gets them: two
// points per segment.  False when the part is no such part.
bool generated_lines(int i, const Part_rec *p, std::vector<float> *xyz) {
  xyz->clear();
  if (p->type != PART_ARROW && p->type != PART_TENSOR) return false;
  if (p->type == PART_TENSOR)
    vrml_tensor_glyph(i);
  else
    vrml_vector_arrow(i);
  // A last point without a partner is dropped: 7 points give 6 rows.
  const int rows = Vrml_vector_arrow_num_vertex & ~1;
  // The generator leaves its points in the shared shape buffer, so they are copied out before that
  // buffer is freed.
  if (rows > 0 && Vrml_info.vertices) xyz->assign(Vrml_info.vertices, Vrml_info.vertices + 3 * rows);
  vrml_buffer_free();
  // True even when no point was made: the part then has an empty entry in lines, and its nodes are
  // not exported in place of the missing lines.
  return true;
}

// The active parts that exist, in list order.
template <typename Fn>
void each_active(Fn fn) {
  for (int k = 0; k < Num_active_objects; k++) {
    const int i = Active_objects[k];
    if (i >= 0 && i < Num_p_loaded && parts[i] && parts[i]->attributes) fn(i, parts[i]);
  }
}

// Opens the whole file name+ext; null after the report.
FILE *open_file(Whole_file *w, const std::string &path) {
  FILE *fp = nullptr;
  if (whole_file_open(w, path.c_str()) == 0) fp = whole_file_stream(w);
  if (!fp) {
    disperr(whole_file_failure_text(w, path.c_str(), errno).c_str());
    whole_file_discard(w);
  }
  return fp;
}

int commit(Whole_file *w, FILE *fp) {
  // The stream's error flag stays set once a write has failed, so one test here covers the fprintf
  // calls before it, which go unchecked.
  const bool ok = !ferror(fp);
  if (ok && whole_file_commit(w) == 0) return 1;
  whole_file_discard(w);
  fprintf(stderr, "E>wave_disobj: writing wavefront output file `%s'.\n", w->target.c_str());
  return -1;
}

}  // namespace

int wave_disobj(const char *name) {
  if (!name || !*name) return -1;
  if (Num_active_objects <= 0) {
    fprintf(stderr, "N>  No wavefront file output due to no visible parts.\n");
    return -1;
  }
  std::map<int, std::vector<float>> lines;  // generated lines by part index
  // Runs before the counting, which depends on it, and keeps the points so that count and
  // coordinates come from the same run of the generator.
  each_active([&](int i, const Part_rec *p) {
    std::vector<float> xyz;
    if (generated_lines(i, p, &xyz)) lines[i] = xyz;
  });
  // The vertices part i adds: its generated points, else its nodes.
  auto vertices_of = [&lines](int i, const Part_rec *p) -> long {
    if (lines.count(i)) return (long)lines[i].size() / 3;
    return p->node_count > 0 ? p->node_count : 0;
  };
  long total = 0;
  // Counted before a file is opened, so an export with nothing to write stops without touching
  // either file.
  each_active([&](int i, const Part_rec *p) { total += vertices_of(i, p); });
  if (total == 0) {
    fprintf(stderr, "N>  No wavefront file output due to no coordinates in parts.\n");
    return -1;
  }
  const std::string base = name;
  Whole_file mtl_file;
  FILE *mtl = open_file(&mtl_file, base + ".mtl");
  if (!mtl) return -1;
  if (!arrays_for(total)) return -1;
  each_active([&](int, const Part_rec *p) {
    const float *a = p->attributes;
    fprintf(mtl, "newmtl quivane_mat_part_%d\nKd %f %f %f\nillum 1\n\n", p->number, a[SLOT_RGB_R],
            a[SLOT_RGB_G], a[SLOT_RGB_B]);
  });
  // Vertices and the fringe materials of their colours.
  long v = 0;
  // Runs on across the parts, so nodes of different parts share a material when their colours
  // match.
  int materials = 0;
  each_active([&](int i, const Part_rec *p) {
    if (lines.count(i)) {
      const std::vector<float> &xyz = lines[i];
      memcpy(Vertex_rows + 3 * v, xyz.data(), sizeof(float) * xyz.size());
      for (size_t k = 0; k < xyz.size() / 3; k++) Vertex_material[v++] = 0;
      return;
    }
    const float *a = p->attributes;
    const Obj_colouring c = colouring(p);
    int dv = our_rint(a[SLOT_DISPLACE_BY]);
    // -1 turns displacement off when the slot names no vector variable this part holds.
    if (dv < 0 || dv >= Var_array_size || !p->vectors || !p->vectors[dv]) dv = -1;
    const float factor = a[SLOT_DISPLACE_FACTOR];
    // Nodes count from 1 within the part, v from 0 over all parts. v advances in the loop header,
    // so the continue below still uses up a vertex row.
    for (int j = 1; j <= p->node_count; j++, v++) {
      float *out = Vertex_rows + 3 * v;
      for (int k = 0; k < 3; k++) out[k] = p->coords[j][k];
      // A node beyond the vector array, or with an Undefined first component, stays at its model
      // position. Otherwise a coordinate of 1.0 with component 0.2 and factor 5 becomes 2.0.
      if (dv >= 0 && j < part_array_capacity(i, PA_VECTORS, dv) && p->vectors[dv][j][0] != Undefined)
        for (int k = 0; k < 3; k++) out[k] += p->vectors[dv][j][k] * factor;
      Vertex_material[v] = 0;
      if (!c.on) continue;
      float rgb[3], value = 0;
      node_fringe_color(i, j, c.var_type, c.magnitude, c.w[0], c.w[1], c.w[2], c.key, c.component,
                        c.var_id, rgb, 0, &value);
      int m = 0;
      // The lowest-numbered match wins. Each comparison is with the colour that started the
      // material, not the last one matched, so a slow gradient cannot drift through a single
      // material.
      for (int k = 0; k < materials && m == 0; k++) {
        const float *f = Fringe_rows + 3 * k;
        if (std::fabs(f[0] - rgb[0]) <= COLOUR_MATCH && std::fabs(f[1] - rgb[1]) <= COLOUR_MATCH &&
            std::fabs(f[2] - rgb[2]) <= COLOUR_MATCH)
          m = k + 1;
      }
      if (m == 0) {
        // Numbers start at 1 because 0 means no material; the colour of material m is therefore in
        // row m - 1.
        m = ++materials;
        memcpy(Fringe_rows + 3 * (m - 1), rgb, sizeof rgb);
        fprintf(mtl, "newmtl quivane_mat_%d\nKd %f %f %f\nillum 1\n\n", m, rgb[0], rgb[1], rgb[2]);
      }
      Vertex_material[v] = m;
    }
  });
  if (commit(&mtl_file, mtl) < 0) return -1;

  Whole_file obj_file;
  FILE *obj = open_file(&obj_file, base + ".obj");
  if (!obj) return -1;
  time_t now = time(nullptr);
  char when[64] = "";
  ctime_r(&now, when);
  // ctime_r ends its text with a newline, which would push the rest of the header line out of the
  // comment.
  when[strcspn(when, "\n")] = '\0';
  const size_t slash = base.rfind('/');
  // The object file names its material file without the directory, as both are written side by
  // side: out/ship gives ship.mtl.
  const std::string leaf = slash == std::string::npos ? base : base.substr(slash + 1);
  fprintf(obj, "#\n# Written %s by Quivane %s\n#\n", when, QUIVANE_VERSION_STRING);
  fprintf(obj, "mtllib %s.mtl\n", leaf.c_str());
  fprintf(obj, "\n\n# Coordinate array\n");
  for (long k = 0; k < total; k++) {
    // The material line precedes its vertex. Vertices numbered 0 get none; the group of their part
    // names the part's material instead.
    if (Vertex_material[k] != 0) fprintf(obj, "usemtl quivane_mat_%d\n", Vertex_material[k]);
    const float *p = Vertex_rows + 3 * k;
    fprintf(obj, "v %f %f %f\n", p[0], p[1], p[2]);
  }
  fprintf(obj, "\n\n");
  // Vertices printed for the parts before this one. If the first part has 8, node 1 of the second
  // is vertex 9, since both node numbers and file indices start at 1.
  long first = 0;
  each_active([&](int i, const Part_rec *p) {
    const float *a = p->attributes;
    fprintf(obj, "#\n# Part # %d - %s\n#\ng Part_%d\n", p->number, p->name, p->number);
    if (colouring(p).on && !lines.count(i))
      fprintf(obj, "c_interp on\n");
    else
      fprintf(obj, "c_interp off\nusemtl quivane_mat_part_%d\n", p->number);
    if (lines.count(i)) {
      const long points = vertices_of(i, p);
      // Consecutive points pair up into separate segments: with first = 8 the lines are 9 10, then
      // 11 12.
      for (long k = 0; k + 1 < points; k += 2) fprintf(obj, "l %ld %ld\n", first + k + 1, first + k + 2);
      fprintf(obj, "\n");
      first += points;
      return;
    }
    for (int e = 0; e < p->element_count; e++) {
      // An element's nodes end where the next one's begin, so elem_offsets needs element_count + 1
      // entries.
      const int n = p->elem_offsets[e + 1] - p->elem_offsets[e];
      const int *nodes = p->connectivity + p->elem_offsets[e];
      const bool bar = n == 2 && a[SLOT_VIS_LINE] == 1.0f;
      const bool face = n > 2 && a[SLOT_VIS_ELT] == 1.0f;
      // Elements with fewer than two nodes match neither kind and are left out.
      if (!bar && !face) continue;
      // One node number out of range drops the whole element; written out, it would point at
      // another part's vertex or at none.
      bool inside = true;
      for (int k = 0; k < n; k++) inside = inside && nodes[k] >= 1 && nodes[k] <= p->node_count;
      if (!inside) continue;
      fprintf(obj, "%s", bar ? "l" : "f");
      for (int k = 0; k < n; k++) fprintf(obj, " %ld", first + nodes[k]);
      fprintf(obj, "\n");
    }
    fprintf(obj, "\n");
    // Moves on by the count vertices_of gave, whether or not elements were skipped, to stay in
    // step with the vertex list.
    first += p->node_count > 0 ? p->node_count : 0;
  });
  return commit(&obj_file, obj);
}

// Tensor glyph parts (see tensor.h).  The part records come from the
// created-part road; this module asks the case server for the glyph nodes
// and directions, stores them and draws them.  A reply is read whole
// before anything is created or changed, so a broken one leaves the part
// table as it was.
#include "flow/tensor.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/matrix.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "client/conect.h"
#include "derived/derived_road.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/part_delete.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/display_list.h"
#include "output/vrml_buffer.h"
#include "view/view_matrix.h"

namespace {

const char *const Source = "tensor";  // the allocation reports' file name

bool is_on(const float *a, int slot) { return a[slot] == 1.0f; }

// The server id, on the current case, of client variable id; -1 none.
int server_variable_id(int id) {
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return Variables[r].server_id[Case_num];
  return -1;
}

// The source parts of one request: client numbers, server numbers and
// element representations, in list order.
struct Sources {
  std::vector<int> clients, servers, reps;
  void add(const Part_rec *p) {
    clients.push_back(p->number);
    servers.push_back(derived_server_part(p->number));
    reps.push_back((int)p->attributes[SLOT_ELT_REP]);
  }
};

// One reply: the node count and, when positive, 12 arrays of N values
// (x, y, z, then the nine direction components).
struct Glyph_reply {
  int status = -1;
  int nodes = 0;
  std::vector<float> arrays[12];
};

bool comm_error(const char *what) {
  fprintf(stderr, "Communication error in tensor glyph: %s\n", what);
  return false;
}

// Sends the request for the sources of variable slot 50 of attr and reads
// the reply whole; false when the link broke or the reply is malformed.
bool exchange(int ch, const float *attr, const Sources &s, Glyph_reply *r) {
  const int n = (int)s.servers.size();
  if (ccsstr(ch, "tensor glyph", 12) != 0 ||
      ccsint(ch, server_variable_id(our_rint(attr[TG_VARIABLE]))) != 0 || ccsint(ch, n) != 0 ||
      ccsinn(ch, s.servers.data(), n) != 0 || ccsinn(ch, s.reps.data(), n) != 0)
    return comm_error("request not sent");
  if (ccrint(ch, 1, &r->status) != 0) return comm_error("no status");
  if (r->status == -1) return true;
  if (ccrint(ch, 1, &r->nodes) != 0) return comm_error("no node count");
  if (r->nodes < 0 || r->nodes > TENSOR_GLYPH_MAX_NODES)
    return comm_error("node count out of range");
  if (r->nodes == 0) return true;
  for (auto &a : r->arrays) {
    a.resize((size_t)r->nodes);
    int got = 0;
    if (ccrfln(ch, 1, a.data(), r->nodes, &got) != 0 || got != r->nodes)
      return comm_error("array shorter than the node count");
  }
  return true;
}

// Stores the reply's nodes and directions in the part at index i.
bool store(int i, const Glyph_reply &r) {
  Part_rec *p = parts[i];
  const int n = r.nodes;
  if (n > 0) {
    resize_part_array(i, PA_COORDS, n + 1, 0);
    resize_part_array(i, PA_TENSORS, n + 1, 0);
    if (part_array_capacity(i, PA_COORDS, 0) < n + 1 ||
        part_array_capacity(i, PA_TENSORS, 0) < n + 1) {
      report_alloc_failure(__LINE__, Source, "tensor_glyphs");
      p->node_count = 0;
      return false;
    }
    for (int k = 0; k < n; k++) {
      for (int c = 0; c < 3; c++) p->coords[k + 1][c] = r.arrays[c][(size_t)k];
      float *t = p->tensors + 9 * (size_t)(k + 1);
      for (int v = 0; v < 9; v++) t[v] = r.arrays[3 + v][(size_t)k];
    }
  }
  p->node_count = n;
  p->element_count = 0;
  p->structured = 0;
  return true;
}

// One "tensor glyph" exchange for the sources s on case c.  With create
// set, the glyph part numbered number is made (frame -1 keeps slot 0 of
// attr); otherwise it exists and keeps its name unless name is given.  1,
// or -1 when the server refused or the reply broke off (nothing made).
int tensor_glyph_request(int number, int c, int frame, const float *attr, const char *name,
                         const Sources &s, bool create) {
  Derived_case_switch in_case(c);
  Glyph_reply r;
  if (!exchange(Isockt[c], attr, s, &r) || r.status == -1) return -1;
  const char *title = name ? name : r.nodes > 0 ? "Tensor Glyph" : "Tensor Glyph - empty";
  if (create) {
    if (!derived_make_record(number, title, PART_TENSOR, c, s.clients, attr,
                             frame != -1 ? frame : (int)attr[SLOT_FRAME]))
      return -1;
  } else {
    derived_name_part(number, title);
    Part_rec *p = part_by_number(number);
    resize_part_array(Part_cross[number], PA_CHILDREN, (int)s.clients.size(), 0);
    if (part_array_capacity(Part_cross[number], PA_CHILDREN, 0) >= (int)s.clients.size()) {
      if (!s.clients.empty())
        memcpy(p->children, s.clients.data(), sizeof(int) * s.clients.size());
      p->children_count = (int)s.clients.size();
    }
  }
  return store(Part_cross[number], r) ? 1 : -1;
}

// ---- drawing ------------------------------------------------------------------------

// While the glyph lines are gathered for an export, the drawing steps go
// into the VRML buffer (two rows per line segment) in place of the funnel.
struct Glyph_gather {
  bool on = false;
  int primitive = GL_LINES;  // of the open begin
  int in_primitive = 0;      // vertices since it
  float last[3] = {0, 0, 0};
  float rgb[3] = {1, 1, 1};  // the current colour
  bool failed = false;       // the buffer could not grow
};
Glyph_gather Gather;

void gather_vertex(const float v[3]) {
  Glyph_gather &g = Gather;
  const bool closes = g.primitive == GL_LINES ? g.in_primitive % 2 == 1 : g.in_primitive > 0;
  if (closes && (vrml_buffer_put(g.last, g.rgb) < 0 || vrml_buffer_put(v, g.rgb) < 0))
    g.failed = true;
  memcpy(g.last, v, sizeof g.last);
  g.in_primitive++;
}

void op(int part, int code, int i1 = 0, float f1 = 0, float f2 = 0, float f3 = 0) {
  if (!Gather.on) {
    quivane_opengl(part, 0, 0, code, i1, 0, f1, f2, f3, 0);
    return;
  }
  if (code == DL_BEGIN) {
    Gather.primitive = i1;
    Gather.in_primitive = 0;
  } else if (code == DL_COLOR3) {
    Gather.rgb[0] = f1, Gather.rgb[1] = f2, Gather.rgb[2] = f3;
  } else if (code == DL_VERTEX) {
    const float v[3] = {f1, f2, f3};
    gather_vertex(v);
  }
}

void vertex(int part, const float v[3]) { op(part, DL_VERTEX, 0, v[0], v[1], v[2]); }

// m applied to vector v without its translation.
void turn(const float m[16], float v[3]) {
  const float x = v[0], y = v[1], z = v[2];
  for (int c = 0; c < 3; c++) v[c] = x * m[c] + y * m[4 + c] + z * m[8 + c];
}

float length(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// One half of a glyph: the line from node p along v scaled, and its tip;
// the vertex count.
int draw_tensor_half_glyph(int part, const float p[3], const float v[3], bool tension,
                           const float *a, const float m[16]) {
  if (length(v) <= 1e-7f) return 0;
  const float f = a[TG_SCALE];
  const float e[3] = {p[0] + f * v[0], p[1] + f * v[1], p[2] + f * v[2]};
  op(part, DL_BEGIN, GL_LINES);
  vertex(part, p);
  vertex(part, e);
  op(part, DL_END);
  const int shape = our_rint(a[TG_TIP_SHAPE]);
  if (shape != 1 && shape != 2) return 2;
  const float d[3] = {e[0] - p[0], e[1] - p[1], e[2] - p[2]};
  const float z = a[TG_TIP_SIZE];
  const float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
  float barb[4][3];  // a, b, c, e
  if ((ay <= ax && ax >= az) || (ay >= ax && ay >= az)) {
    const float s[2][3] = {{-z * d[1], z * d[0], 0}, {z * d[1], -z * d[0], 0}};
    memcpy(barb, s, sizeof s);
  } else {
    const float s[2][3] = {{0, -z * d[2], z * d[1]}, {0, z * d[2], -z * d[1]}};
    memcpy(barb, s, sizeof s);
  }
  float k[3] = {z * d[0], z * d[1], z * d[2]};
  int barbs = 2;
  if (shape == 2) {
    const float l = length(barb[0]);
    if (l <= 1e-6f) return 2;
    float c[3];
    cross_p(d, barb[0], c);
    const float cl = length(c);
    if (cl <= 0.0f) return 2;
    for (int q = 0; q < 3; q++) {
      barb[2][q] = c[q] * l / cl;
      barb[3][q] = -barb[2][q];
    }
    barbs = 4;
  }
  for (int b = 0; b < barbs; b++) {
    if (!tension)
      for (float &x : barb[b]) x = -x;
    turn(m, barb[b]);
  }
  turn(m, k);
  const float sign = tension ? -1.0f : 1.0f;
  const float base[3] = {e[0] + sign * k[0], e[1] + sign * k[1], e[2] + sign * k[2]};
  float at[4][3];
  for (int b = 0; b < barbs; b++)
    for (int q = 0; q < 3; q++) at[b][q] = base[q] + barb[b][q];
  if (shape == 1) {
    op(part, DL_BEGIN, GL_LINES);
    vertex(part, e);
    vertex(part, at[0]);
    vertex(part, e);
    vertex(part, at[1]);
    op(part, DL_END);
    return 6;
  }
  op(part, DL_BEGIN, GL_LINE_STRIP);
  vertex(part, e);
  vertex(part, at[0]);
  vertex(part, at[1]);
  vertex(part, e);
  vertex(part, at[2]);
  vertex(part, at[3]);
  vertex(part, e);
  op(part, DL_END);
  return 9;
}

// One direction of a node: its colour and width by tension, then both
// halves; the vertex count.
int draw_tensor_direction(int part, const float p[3], const float v[3], bool tension,
                          const float *a, const float m[16]) {
  if (is_on(a, TG_COLOR_BY)) {
    const int rgb = tension ? TG_TENSION_RGB : TG_COMPRESSION_RGB;
    op(part, DL_COLOR3, 0, a[rgb], a[rgb + 1], a[rgb + 2]);
  }
  if (is_on(a, TG_WIDTH_BY))
    op(part, DL_LINE_WIDTH, 0, a[tension ? TG_TENSION_WIDTH : TG_COMPRESSION_WIDTH]);
  const float back[3] = {-v[0], -v[1], -v[2]};
  return draw_tensor_half_glyph(part, p, v, tension, a, m) +
         draw_tensor_half_glyph(part, p, back, tension, a, m);
}

}  // namespace

bool tensor_direction_is_tension(const float v[3]) {
  for (int c = 0; c < 3; c++)
    if (v[c] != 0.0f) return v[c] > 0.0f;
  return true;
}

int build_tensor_glyph_lines(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i] || !parts[i]->attributes) return 0;
  const Part_rec *p = parts[i];
  const float *a = p->attributes;
  float scale[16], rotation[16], translation[16];
  ctm_transforms(scale, rotation, translation, 0);
  if (inv4x4(scale) < 0) int4x4(scale);
  int count = 0;
  for (int n = 1; n <= p->node_count && p->coords && p->tensors; n++) {
    const float *t = p->tensors + 9 * (size_t)n;
    for (int d = 0; d < 3; d++) {
      if (!is_on(a, TG_SHOW_MAJOR + d)) continue;
      const float *v = t + 3 * d;
      const bool tension = tensor_direction_is_tension(v);
      if ((tension && is_on(a, TG_SHOW_TENSION)) || (!tension && is_on(a, TG_SHOW_COMPRESSION)))
        count += draw_tensor_direction(i, p->coords[n], v, tension, a, scale);
    }
  }
  return count;
}

int vrml_tensor_glyph(int i) {
  Vrml_vector_arrow_num_vertex = 0;
  if (i < 0 || i >= Num_p_loaded || !parts[i] || parts[i]->type != PART_TENSOR ||
      !parts[i]->attributes)
    return 0;
  const float *a = parts[i]->attributes;
  Gather = Glyph_gather{};
  Gather.on = true;
  memcpy(Gather.rgb, a + SLOT_RGB_R, sizeof Gather.rgb);
  build_tensor_glyph_lines(i);
  const bool failed = Gather.failed;
  Gather = Glyph_gather{};
  return failed ? -1 : Vrml_vector_arrow_num_vertex;
}

void make_tensor_glyphs(int n) {
  Part_rec *p = part_by_number(n);
  if (!p || p->type != PART_TENSOR || !p->attributes) return;
  const int i = Part_cross[n];
  const int switched = display_lists_context_enter();
  if (p->bbox_list > 0) p->bbox_list = -p->bbox_list;
  if (Quivane_display_list || (p->line_list && glIsList(p->line_list)))
    delete_display_lists_for_part(i, 0, 0);
  else
    p->line_list = 0;
  display_object_open(i, 0);
  const int count = build_tensor_glyph_lines(i);
  display_object_close(i, 0);
  p->line_object_size = count;
  if (p->attributes[SLOT_VISIBLE] == 1.0f) actobj(n);
  display_lists_context_leave(switched);
}

int tensor_glyphs(int count, const int *numbers, const float *attr, const char *name) {
  if (!attr || count <= 0 || !numbers) return -1;
  const std::vector<int> list = derived_expand(count, numbers);
  if (list.empty()) return -1;
  std::vector<int> made;
  for (int c = 0; c < MAX_CASES; c++) {
    Sources s;
    int frame = 0;
    for (int number : list) {
      const Part_rec *p = part_by_number(number);
      if (!p || p->case_index != c || !p->attributes) continue;
      const int f = (int)p->attributes[SLOT_FRAME];
      if (s.clients.empty())
        frame = f;
      else if (f != frame)
        frame = -1;
      s.add(p);
    }
    if (s.clients.empty()) continue;
    const std::vector<int> number = derived_new_numbers(1);
    if (number.empty()) {
      derived_no_number();
      continue;
    }
    // Only a part that was made is reported: a refused request leaves its
    // number free and nothing to select.
    tensor_glyph_request(number[0], c, frame, attr, name, s, true);
    if (!part_by_number(number[0])) continue;
    made.push_back(number[0]);
    make_tensor_glyphs(number[0]);
  }
  derived_redraw();
  derived_remember(made);
  return made.empty() ? -1 : 1;
}

void modify_tensor_glyph(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i] || parts[i]->type != PART_TENSOR ||
      !parts[i]->attributes)
    return;
  Part_rec *p = parts[i];
  if (our_rint(p->attributes[SLOT_ACTIVE]) == 0) return;
  Sources s;
  for (int k = 0; p->children && k < p->children_count; k++) {
    const Part_rec *src = part_by_number(p->children[k]);
    if (src && src->attributes) s.add(src);
  }
  const int number = p->number;
  const std::string name = p->name;
  derived_dependency_begin(number);
  tensor_glyph_request(number, p->case_index, -1, p->attributes, name.c_str(), s, false);
  part_name_follow_geometry(number);
  derived_dependency_end();
  make_tensor_glyphs(number);
}

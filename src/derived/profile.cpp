// Profile parts (see profile.h).  This module owns the node-normal work
// arrays of one case's build (normal x, y, z and a hit count per parent
// node number), sized when a case's build starts; it fills the profile
// records of the part table through resize_part_array and their own fields.
#include "derived/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "anim/timeset.h"
#include "base/vector3.h"
#include "client/cases.h"
#include "derived/contour.h"
#include "derived/derived_road.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "palette/palette_range.h"
#include "parts/part_delete.h"

namespace {

// Turns two-node bars into filled strips whose width follows a variable. profile_plot and
// modify_profile both lead to profile_plot_build, which gathers the parents of a case and hands
// them to build_case; that appends one parent after another to the same record through
// profile_add_parent. The four arrays here are refilled by profile_node_normals for each parent
// and read back while its bars are displaced, so their contents hold for one parent at a time.
// make_objects must come after the record is filled.
std::vector<float> Normal_x, Normal_y, Normal_z;  // per parent node number
std::vector<int> Normal_hits;                      // normals added at the node

// Parts of these types are dropped from the selection without a message, so a profile is not built
// on another profile.
bool never_a_parent(int type) {
  return type == PART_DISCRETE || type == PART_PROFILE || type == PART_ARROW ||
         type == PART_TENSOR;
}

// The record a copy stands for (its source), else the part itself.
const Part_rec *source_of(const Part_rec *p) {
  // A copy whose source cannot be found stands for itself, and a null p comes back as null, so
  // callers test the result.
  const Part_rec *r = p && p->copy_of > 0 ? part_by_number(p->copy_of) : nullptr;
  return r ? r : p;
}

// A zero vector means that no bar gave the node an in-plane direction: none touches it, or those
// that do run along the plane normal.
bool has_normal(int n) {
  return Normal_x[n] != 0.0f || Normal_y[n] != 0.0f || Normal_z[n] != 0.0f;
}

// How the variable's values are read on one parent.
struct Reading {
  // A type other than 0 and 1 is read from the node coordinates, which need no variable array on
  // the parent.
  int type = 2;            // 0 scalar, 1 vector, else coordinates
  int id = -1;
  bool per_element = false;
  float c[3] = {0, 0, 0};  // projection direction; 0 0 0 = length
  const Part_rec *p = nullptr;
};

float project(const Reading &r, const float *x) {
  // The direction is not normalised, so its length scales the result: (2, 0, 0) on the vector (3,
  // 4, 0) gives 6, while (0, 0, 0) gives the length 5.
  if (r.c[0] == 0.0f && r.c[1] == 0.0f && r.c[2] == 0.0f)
    return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  return x[0] * r.c[0] + x[1] * r.c[1] + x[2] * r.c[2];
}

// The value at node `node` of element e; false when it is undefined.
bool value_at(const Reading &r, int e, int node, float *v) {
  // Elements count from 0 and nodes from 1. With per-element values both ends of a bar read the
  // same entry, so its displaced edge has the same distance at both ends.
  const int at = r.per_element ? e : node;
  if (r.type == 0) {
    *v = r.p->scalars[r.id][at];
    return *v != Undefined;
  }
  if (r.type == 1) {
    const float *x = r.p->vectors[r.id][at];
    *v = project(r, x);
    // The first component decides for the whole vector. *v has been written by now even when the
    // answer is false, so the caller must test the result before using it.
    return x[0] != Undefined;
  }
  *v = project(r, r.p->coords[node]);
  return true;
}

// One variable the new elements carry.
struct Carried {
  int id;
  bool vector;
  bool per_element;  // one value per new element
  bool held;         // the parent holds it (else the new entries are undefined)
};

// The id is checked against the array size before either table is indexed, and a missing table
// counts as not held.
bool holds_array(const Part_rec *p, int id, bool vector) {
  if (id < 0 || id >= Var_array_size) return false;
  return vector ? p->vectors && p->vectors[id] : p->scalars && p->scalars[id];
}

// Grows kind k of the profile (index i) to n entries; false when it did not.
bool grow(int i, int k, int n, int v) {
  // Success is judged by the capacity afterwards. v is the variable id for the scalar and vector
  // kinds and 0 for the others.
  resize_part_array(i, k, n, v);
  return part_array_capacity(i, k, v) >= n;
}

void make_objects(int number) {
  if (Derived_road_calls.make_part) Derived_road_calls.make_part(number);
  if (Derived_road_calls.make_part_solid) Derived_road_calls.make_part_solid(number);
}

// Whether every parent (a copy standing for its source when substitute is
// set) is made of two-node elements only; prints the refusal when not.
bool one_dimensional(const std::vector<int> &parents, bool substitute) {
  for (int n : parents) {
    const Part_rec *p = part_by_number(n);
    const Part_rec *s = substitute ? source_of(p) : p;
    // Comparing counts lets a part without elements pass (0 equals 0); a number with no record is
    // passed over.
    if (s && count_two_node_elements(s->number) != s->element_count) {
      printf("The parts must only contain 1D elements!\n");
      fflush(stdout);
      return false;
    }
  }
  return true;
}

// Adds the parents to the profile part at table index i: 1, or -1 after
// "error building profile".  m is one more than the largest parent node
// count (of the sources, with substitute set).
int build_case(int i, const std::vector<int> &parents, bool substitute) {
  // Node numbers start at 1, so a parent of 100 nodes needs work arrays of 101 entries. One size
  // serves all parents of the build.
  int m = 0;
  for (int n : parents) {
    const Part_rec *p = part_by_number(n);
    if (substitute) p = source_of(p);
    if (p) m = std::max(m, p->node_count + 1);
  }
  const int number = parts[i]->number;
  // The first parent that fails ends the build. What earlier parents added is still in the record
  // then, and it is up to the caller to remove it.
  for (int n : parents)
    if (profile_add_parent(n, number, parts[i]->attributes, m) == -1) {
      printf("error building profile\n");
      fflush(stdout);
      return -1;
    }
  return 1;
}


}  // namespace

int count_two_node_elements(int n) {
  const Part_rec *p = part_by_number(n);
  if (!p || !p->elem_offsets) return 0;
  int count = 0;
  for (int e = 0; e < p->element_count; e++)
    count += p->elem_offsets[e + 1] - p->elem_offsets[e] == 2;
  return count;
}

// The arrays are cleared before the index is checked, so a bad index leaves zero normals and not
// those of the previous parent.
void profile_node_normals(int m, int i, const float n[3]) {
  m = std::max(m, 0);
  Normal_x.assign((size_t)m, 0.0f);
  Normal_y.assign((size_t)m, 0.0f);
  Normal_z.assign((size_t)m, 0.0f);
  Normal_hits.assign((size_t)m, 0);
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  const Part_rec *p = parts[i];
  if (!p->elem_offsets || !p->connectivity || !p->coords) return;
  for (int e = 0; e < p->element_count; e++) {
    if (p->elem_offsets[e + 1] - p->elem_offsets[e] < 2) continue;
    const int *ends = p->connectivity + p->elem_offsets[e];
    const int e1 = ends[0], e2 = ends[1];
    // The node numbers index both the work arrays and the coordinates, so they must fit m as well
    // as the part's own node count.
    if (e1 < 1 || e2 < 1 || e1 >= m || e2 >= m || e1 > p->node_count || e2 > p->node_count)
      continue;
    float d[3];
    for (int c = 0; c < 3; c++) d[c] = p->coords[e2][c] - p->coords[e1][c];
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) continue;
    normlz(d);
    // The cross product of plane normal and bar direction lies in the plane, at right angles to
    // the bar: n (0, 0, 1) and d (1, 0, 0) give (0, 1, 0). A bar along n gives zero, which counts
    // as a hit but adds no direction.
    float w[3] = {n[1] * d[2] - n[2] * d[1], n[2] * d[0] - n[0] * d[2], n[0] * d[1] - n[1] * d[0]};
    if (w[0] != 0.0f || w[1] != 0.0f || w[2] != 0.0f) normlz(w);
    for (int node : {e1, e2}) {
      // Bars that meet at a node may be numbered in opposite directions and so yield opposite
      // vectors. Flipping against the sum so far keeps them from cancelling. The flipped w also
      // goes on to the bar's second node.
      const float dot = w[0] * Normal_x[node] + w[1] * Normal_y[node] + w[2] * Normal_z[node];
      if (Normal_hits[node] > 0 && dot < 0)
        for (float &x : w) x = -x;
      Normal_x[node] += w[0];
      Normal_y[node] += w[1];
      Normal_z[node] += w[2];
      Normal_hits[node]++;
    }
  }
  // The average is brought back to unit length, because the displacement multiplies it by a
  // distance in model units.
  for (int k = 0; k < m; k++) {
    if (Normal_hits[k] <= 0) continue;
    float v[3] = {Normal_x[k] / Normal_hits[k], Normal_y[k] / Normal_hits[k],
                  Normal_z[k] / Normal_hits[k]};
    if (v[0] != 0.0f || v[1] != 0.0f || v[2] != 0.0f) normlz(v);
    Normal_x[k] = v[0], Normal_y[k] = v[1], Normal_z[k] = v[2];
  }
}

int profile_add_parent(int parent, int profile, float *attr, int m) {
  const int pi = parent > 0 && parent < MAX_PART_NUMBER ? Part_cross[parent] : -1;
  const int fi = profile > 0 && profile < MAX_PART_NUMBER ? Part_cross[profile] : -1;
  if (pi < 0 || fi < 0 || !attr) return -1;
  const Part_rec *p = parts[pi];
  const float offset = attr[PROFILE_SLOT_OFFSET], s = attr[PROFILE_SLOT_SCALE];
  Reading r;
  r.id = our_rint(attr[SLOT_CREATE_VARIABLE]);
  const int row = r.id >= 0 ? variable_id_to_list(r.id) : -1;
  // This and the next returns of 1 leave the profile as it is and let the build go on with the
  // next parent; -1 would end the whole build.
  if (row < 0) return 1;  // no variable: nothing to show
  r.type = Variables[row].type;
  // attr is the profile's own attribute array when called from build_case, so the type found here
  // is stored with the part.
  attr[PROFILE_SLOT_VARTYPE] = (float)r.type;
  if (check_variable_exists_at_current_time(r.id, pi) == 1) return 1;
  if (!p->var_defined || r.id >= Var_array_size || p->var_defined[r.id] == 0) return 1;
  r.p = p;
  r.per_element = Variables[row].order == 1 && part_can_have_zero_order(pi);
  for (int c = 0; c < 3; c++) r.c[c] = attr[PROFILE_SLOT_COMPONENT + c];
  if ((r.type == 0 || r.type == 1) && !holds_array(p, r.id, r.type == 1)) return 1;

  // The orientation plane: its normal and its centre.
  const float *c1 = &attr[PROFILE_SLOT_CORNER1], *c2 = c1 + 3, *c3 = c1 + 6;
  float g[3], u[3], w[3];
  for (int c = 0; c < 3; c++) {
    // The fourth corner of the parallelogram is c1 + c3 - c2, and g is the mean of all four.
    // Corners (0, 1, 0), (0, 0, 0) and (1, 0, 0) give the fourth corner (1, 1, 0) and the centre
    // (0.5, 0.5, 0).
    g[c] = 0.25f * (c1[c] + c2[c] + c3[c] + (c1[c] + c3[c] - c2[c]));
    u[c] = c1[c] - c2[c];
    w[c] = c3[c] - c2[c];
  }
  float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  // Corners on one line, or two that coincide, span no plane and have no normal to work with.
  if (n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f) return -1;
  normlz(n);
  profile_node_normals(m, pi, n);
  if (!p->elem_offsets || !p->connectivity || !p->coords) return -1;

  // First pass: the elements that qualify, and the room they need.
  struct Bar {
    int e, N, O;
    float v, h;
  };
  std::vector<Bar> bars;
  int new_nodes = 0, new_elems = 0, new_conn = 0;
  for (int e = 0; e < p->element_count; e++) {
    if (p->elem_offsets[e + 1] - p->elem_offsets[e] != 2) continue;
    const int N = p->connectivity[p->elem_offsets[e]], O = p->connectivity[p->elem_offsets[e] + 1];
    if (N < 1 || O < 1 || N >= m || O >= m || N > p->node_count || O > p->node_count) continue;
    if (!has_normal(N) || !has_normal(O)) continue;
    Bar b{e, N, O, 0, 0};
    // An undefined value at either end drops the whole bar, since the strip needs a distance at
    // both nodes.
    if (!value_at(r, e, N, &b.v) || !value_at(r, e, O, &b.h)) continue;
    bars.push_back(b);
    const float x = b.v + offset, y = b.h + offset;
    // The scale is left out because a non-zero factor keeps or swaps both signs together. With a
    // scale of zero the filling finds no crossing and uses less than the room counted here.
    const bool crossing = (x < 0 && y > 0) || (x > 0 && y < 0);
    // A crossing bar takes five nodes and three elements (a line and two triangles, 2 + 3 + 3
    // entries); another takes four nodes and two elements (a line and a quad, 2 + 4 entries).
    new_nodes += crossing ? 5 : 4;
    new_elems += crossing ? 3 : 2;
    new_conn += crossing ? 2 + 3 + 3 : 2 + 4;
  }
  if (bars.empty()) {
    printf("No new elements to add to the profile part!\n");
    fflush(stdout);
    return -1;
  }

  // The variables the new elements carry: what the parent holds, and what
  // earlier parents gave the profile.
  Part_rec *f = parts[fi];
  std::vector<Carried> vars;
  for (int q = 0; q < Var_avail_cnt; q++) {
    const Variable_rec &v = Variables[q];
    if (v.id < 0 || v.id >= Var_array_size) continue;
    // Vector is tried before scalar and the loop stops at the first match, so a variable is
    // carried once. One that only the profile holds still needs entries for the new nodes or
    // elements, which are then set to Undefined.
    for (bool vector : {true, false}) {
      const bool held = holds_array(p, v.id, vector);
      if (held || holds_array(f, v.id, vector)) {
        vars.push_back({v.id, vector, v.order == 1 && part_can_have_zero_order(pi), held});
        break;
      }
    }
  }
  const int node_base = f->node_count, elem_base = f->element_count;
  const int conn_base = f->elem_offsets && elem_base > 0 ? f->elem_offsets[elem_base] : 0;
  const bool first = node_base == 0;
  // The extra entry is for index 0, which node numbers starting at 1 leave unused. Growth comes
  // before the filling and the counts change last, so a failure here leaves the record's counts as
  // they were.
  if (!grow(fi, PA_COORDS, node_base + new_nodes + 1, 0)) {
    printf(first ? "Failed to allocated coords.\n" : "Failed to reallocate coords.\n");
    return -1;
  }
  if (!grow(fi, PA_OFFSETS, elem_base + new_elems + 1, 0) ||
      !grow(fi, PA_CONNECT, conn_base + new_conn, 0)) {
    printf("Failed to allocate elments stuff.\n");
    return -1;
  }
  for (const Carried &c : vars) {
    const int need = c.per_element ? elem_base + new_elems : node_base + new_nodes + 1;
    if (!grow(fi, c.vector ? PA_VECTORS : PA_SCALARS, need, c.id)) {
      printf(c.vector ? "Failed to allocated vectors.\n" : "Failed to allocatescalars\n");
      return -1;
    }
  }
  // The arrays were grown through the table index, so the record is fetched again before it is
  // written.
  f = parts[fi];
  if (elem_base == 0) f->elem_offsets[0] = 0;

  // Second pass: the displaced points and the filling.
  int node = node_base, elem = elem_base, conn = conn_base;
  // Appends an element and closes it by writing the end offset, which is also the start of the
  // next one; offsets therefore need one entry more than there are elements.
  auto add_elem = [&](std::initializer_list<int> nodes) {
    for (int k : nodes) f->connectivity[conn++] = k;
    f->elem_offsets[++elem] = conn;
  };
  for (const Bar &b : bars) {
    const float a = (b.v + offset) * s, h = (b.h + offset) * s;
    const float *xn = p->coords[b.N], *xo = p->coords[b.O];
    float pn[3], po[3];
    for (int end = 0; end < 2; end++) {
      const int k = end ? b.O : b.N;
      const float *x = end ? xo : xn;
      const float value = end ? h : a;
      float d[3] = {Normal_x[k], Normal_y[k], Normal_z[k]};
      float t[3] = {g[0] - x[0], g[1] - x[1], g[2] - x[2]};
      if (t[0] != 0.0f || t[1] != 0.0f || t[2] != 0.0f) normlz(t);
      // t points from the node to the plane centre, so a positive dw means that d points toward
      // it. With the centre at the origin, a node at (2, 0, 0) and d (-1, 0, 0), the value 3 flips
      // d and lands at (5, 0, 0); -3 keeps d and lands at (-1, 0, 0).
      const float dw = d[0] * t[0] + d[1] * t[1] + d[2] * t[2];
      // positive values away from the plane centre, negative toward it
      if ((dw < 0 && value < 0) || (dw > 0 && value > 0))
        for (float &q : d) q = -q;
      float *out = end ? po : pn;
      for (int c = 0; c < 3; c++) out[c] = x[c] + std::fabs(value) * d[c];
    }
    const bool crossing = (a > 0 && h < 0) || (a < 0 && h > 0);
    const float sum = std::fabs(a) + std::fabs(h);
    // The curve meets the bar at the fraction t from the first node. Distances 3 and -1 give t = 3
    // / 4, so Z lies three quarters of the way along. A value of exactly zero at one end is no
    // crossing.
    const float t = crossing && sum > 0 ? std::fabs(a) / sum : 0.0f;
    const int XN = node + 1, XO = node + 2, PO = node + 3, PN = node + 4, Z = node + 5;
    const float *points[5] = {xn, xo, po, pn, nullptr};
    float z[3];
    for (int c = 0; c < 3; c++) z[c] = xn[c] + t * (xo[c] - xn[c]);
    points[4] = z;
    const int made = crossing ? 5 : 4;
    for (int k = 0; k < made; k++)
      for (int c = 0; c < 3; c++) f->coords[node + 1 + k][c] = points[k][c];
    const int first_elem = elem;
    // The displaced edge comes first as a two-node element of its own, then the filling.
    add_elem({PO, PN});
    if (crossing) {
      add_elem({XN, Z, PN});
      add_elem({Z, PO, XO});
    } else {
      add_elem({XN, XO, PO, PN});
    }
    // Values: the first node's at X_N and P_N, the second's at X_O and
    // P_O, interpolated at Z; per-element values from the parent element.
    for (const Carried &c : vars) {
      const int id = c.id;
      if (c.per_element) {
        for (int k = first_elem; k < elem; k++) {
          if (c.vector)
            for (int x = 0; x < 3; x++)
              f->vectors[id][k][x] = c.held ? p->vectors[id][b.e][x] : Undefined;
          else
            f->scalars[id][k] = c.held ? p->scalars[id][b.e] : Undefined;
        }
        continue;
      }
      const int width = c.vector ? 3 : 1;
      for (int x = 0; x < width; x++) {
        float vn = Undefined, vo = Undefined, vz = Undefined;
        if (c.held) {
          vn = c.vector ? p->vectors[id][b.N][x] : p->scalars[id][b.N];
          vo = c.vector ? p->vectors[id][b.O][x] : p->scalars[id][b.O];
          vz = vn + t * (vo - vn);
        }
        // The order must match points above: both bar nodes, then the displaced second and first
        // node, then Z.
        const float at[5] = {vn, vo, vo, vn, vz};
        for (int k = 0; k < made; k++) {
          if (c.vector)
            f->vectors[id][node + 1 + k][x] = at[k];
          else
            f->scalars[id][node + 1 + k] = at[k];
        }
      }
    }
    node += made;
  }
  f->node_count = node;
  f->element_count = elem;
  return 1;
}

// The creation (rebuild false) or the rebuild of the part at table index
// index (any index, 0 too).
static int profile_plot_build(int count, const int *numbers, const float *attr, int index,
                              const char *name, bool rebuild) {
  const int saved = Case_num;
  std::vector<int> made;
  int result = 1;
  if (rebuild) {
    // An index that holds no profile, or whose case is not active, is no error: nothing is rebuilt
    // and 1 is returned.
    if (index < 0 || index >= Num_p_loaded || !parts[index] ||
        parts[index]->type != PART_PROFILE)
      return 1;
    Part_rec *f = parts[index];
    const int c = f->case_index;
    if (c < 0 || c >= MAX_CASES || !Case_info[c].active) return 1;
    Derived_case_switch in_case(c);
    // Zero counts make build_case append from the start again. If the parents no longer qualify,
    // the part stays empty, and its objects are made anew all the same.
    f->node_count = 0;
    f->element_count = 0;
    std::vector<int> parents(f->children, f->children + (f->children ? f->children_count : 0));
    result = one_dimensional(parents, false) ? build_case(index, parents, false) : -1;
    make_objects(f->number);
  } else {
    const std::vector<int> selected = derived_expand(count, numbers);
    for (int c = 0; c < MAX_CASES && result == 1; c++) {
      if (!Case_info[c].active) continue;
      Derived_case_switch in_case(c);
      std::vector<int> parents;
      int frame = 0;
      for (int n : selected) {
        const Part_rec *p = part_by_number(n);
        if (!p || p->case_index != c || p->group || never_a_parent(p->type)) continue;
        const int fr = (int)p->attributes[SLOT_FRAME];
        // The new part takes the frame its parents share. Frames 2 and 2 give 2; frames 2 and 3
        // give -1, which falls back to the frame slot of attr.
        if (parents.empty()) frame = fr;
        else if (fr != frame) frame = -1;
        parents.push_back(n);
      }
      if (parents.empty()) continue;
      if (!one_dimensional(parents, true)) {
        result = -1;
        break;
      }
      const std::vector<int> number = derived_new_numbers(1);
      // Running out of part numbers is reported but is not a failure, so the result stays 1.
      if (number.empty()) {
        derived_no_number();
        continue;
      }
      Part_rec *f = derived_make_record(number[0], name && name[0] ? name : "Profile part",
                                        PART_PROFILE, c, parents, attr,
                                        frame != -1 ? frame : (int)attr[SLOT_FRAME]);
      if (!f) continue;
      const int i = Part_cross[number[0]];
      if (build_case(i, parents, true) != 1) {
        // A half-built part does not stay.
        delete_part_stuff(Part_cross[number[0]]);
        result = -1;
        break;
      }
      made.push_back(number[0]);
      make_objects(number[0]);
    }
  }
  derived_redraw();
  // The case is put back after the redraw, and parts finished before a failure are still passed to
  // derived_remember.
  Case_num = saved;
  derived_remember(made);
  return result;
}

// Index 0 means creation here, so the profile at table index 0 can be rebuilt through
// modify_profile but not through this call.
int profile_plot(int count, const int *numbers, const float *attr, int index, const char *name) {
  return profile_plot_build(count, numbers, attr, index, name, index > 0);
}

// Calls the builder directly with rebuild set, so that table index 0 is not taken for a creation.
static void rebuild_in_place(int i) {
  profile_plot_build(0, nullptr, parts[i]->attributes, i, nullptr, true);
}

void modify_profile(int i) {
  derived_client_rebuild(i, PART_PROFILE, rebuild_in_place, make_objects);
}

void default_profile_size(int var_id, float cx, float cy, float cz, float *scale,
                          float *offset) {
  if (!scale || !offset) return;
  *scale = 1.0f;
  const int row = var_id >= 0 ? variable_id_to_list(var_id) : -1;
  const int type = row >= 0 ? Variables[row].type : -1;
  float lo = 0, hi = 0;
  if (type == 0) {
    get_scalar_min_max(var_id, &lo, &hi);
  } else if (type == 1) {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0, m0 = 0, m1 = 0;
    get_vector_min_max(var_id, &x0, &x1, &y0, &y1, &z0, &z1, &m0, &m1);
    // The same convention as in project: an all-zero direction stands for the vector's length, so
    // the range of the magnitude is used.
    if (cx != 0.0f || cy != 0.0f || cz != 0.0f) {
      lo = x0 * cx + y0 * cy + z0 * cz;
      hi = x1 * cx + y1 * cy + z1 * cz;
    } else {
      lo = m0, hi = m1;
    }
  }
  float b[6] = {0}, smallest = 0, largest = 0;
  get_coord_min_max(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &smallest, &largest);
  const float L = std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
  // The larger absolute value sets the size. With L = 10 and a scalar range of 0 to 2 the scale is
  // 10 / (20 * 2) = 0.25, and the value 2 is drawn 0.5 high, a twentieth of L.
  const float m = std::max(std::fabs(lo), std::fabs(hi));
  // An all-zero variable keeps scale 1: there is no largest value to size.
  if (type == 0) {
    if (m > 0) *scale = L / (20 * m);
    *offset = -lo;
  } else if (type == 1) {
    if (m > 0) *scale = L / (20 * m);
    *offset = *scale * -lo;
  } else if (type == 2) {
    *scale = L / 20;
    *offset = *scale * -L;
  }
  // Negating a minimum of 0 gives -0.0, which compares equal to 0; the assignment turns it into
  // plain 0.
  if (*offset == 0.0f) *offset = 0.0f;
}

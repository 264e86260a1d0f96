// Contour-line parts (see contour.h).  This module owns no table: it fills
// the contour records of the part table through resize_part_array and the
// records' own fields.  The working data of one parent's build (the
// contour values, the face's points, the edge-node cache) lives for that
// build only.
#include "derived/contour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "anim/timeset.h"
#include "client/cases.h"
#include "derived/derived_road.h"
#include "derived/profile.h"
#include "flow/vctarrow.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/part_copy.h"
#include "render/fringe.h"
#include "render/smooth.h"

void (*Derived_arrow_rebuild)(int i, int old_type, int new_type, int recompute) =
    modify_vector_arrow;

namespace {

constexpr int GROW = 200;             // entries added to a growing array
constexpr int NODE_ROOM = 6;          // free node rows wanted before a level value
constexpr int BAR_ROOM = 3;           // free bars wanted before a level value
constexpr float FLAT_EDGE = 1e-7f;    // an edge whose ends differ less lies on the level
constexpr int ARROW_TYPE_SLOT = 82;   // vector arrow: arrow type

// Part types that are never contoured.
bool never_a_parent(int type) {
  return type == PART_CONTOUR || type == PART_DISCRETE || type == PART_TRACE ||
         type == PART_PROFILE || type == PART_ARROW || type == PART_TENSOR;
}

// What a parent's build reads of the palette of the contoured variable.
struct Levels {
  int var_type = 0;          // PAL_VAR_*
  int var_id = -1;           // -1: a palette of no variable
  float w[3] = {0, 0, 0};    // component weights
  bool magnitude = true;     // all three weights 0
  std::vector<float> values; // the contour values, ascending
  std::vector<short> tags;   // per value: its palette level index, -1 for a sub-level
  float first = 0, last = 0; // first and last level used
};

// One active variable whose values the contour carries: every variable
// one of its parents holds.  A parent without it gives its lines undefined
// values of it.
struct Carried {
  int id;
  bool vector;       // three floats a value
  bool per_element;  // one value per element (per bar on the contour)
  bool held;         // the parent being built holds it
};

// The record whose capacities describe a part's arrays: a copy's arrays
// belong to its source.
const Part_rec *owner_of(const Part_rec *p) {
  if (p->copy_of > 0) {
    const Part_rec *r = part_by_number(p->copy_of);
    if (r) return r;
  }
  return p;
}

// Whether array v (scalars or vectors) of the part holds at least n values.
bool holds(const Part_rec *p, int id, bool vector, int n) {
  if (id < 0 || id >= Var_array_size) return false;
  if (vector ? !(p->vectors && p->vectors[id]) : !(p->scalars && p->scalars[id])) return false;
  const Part_rec *o = owner_of(p);
  const int *caps = vector ? o->vector_caps : o->scalar_caps;
  return caps && caps[id] >= n;
}

// The contour values of a build from the palette, or false when the
// parent contributes nothing.
bool read_levels(const float *a, Levels *lv) {
  const int row = variable_id_to_list(our_rint(a[SLOT_CREATE_VARIABLE]));
  if (row < 0) return false;
  char name[PALETTE_NAME_LEN];
  int type = 0, limit = 0, scale = 0, undefined = 0, n = 0;
  float values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3];
  if (palette(Variables[row].palette_id, our_rint(a[CONTOUR_SLOT_COMPONENT]), 0, name,
              &lv->var_type, &lv->var_id, &lv->w[0], &lv->w[1], &lv->w[2], &type, &limit,
              &scale, &undefined, &n, values, colors, nullptr, nullptr) != 1)
    return false;
  if (n < PALETTE_MIN_LEVELS || n > PALETTE_LEVELS) return false;
  // A banded palette's outermost values are band edges, not lines.
  const int from = type == PAL_BANDED ? 1 : 0, to = type == PAL_BANDED ? n - 2 : n - 1;
  if (from > to) return false;
  int s = (int)a[CONTOUR_SLOT_SUBLEVELS];
  s = std::max(0, std::min(s, CONTOUR_MAX_SUBLEVELS));
  for (int j = from; j <= to; j++) {
    lv->values.push_back(values[j]);
    lv->tags.push_back((short)j);
    if (j == to) break;
    for (int k = 1; k <= s; k++) {
      lv->values.push_back(values[j] + k * (values[j + 1] - values[j]) / (s + 1));
      lv->tags.push_back(-1);
    }
  }
  lv->first = values[from];
  lv->last = values[to];
  lv->magnitude = lv->w[0] == 0.0f && lv->w[1] == 0.0f && lv->w[2] == 0.0f;
  return true;
}

// One parent's build into the contour part.
class Parent_build {
 public:
  Parent_build(int out, int parent, Levels lv, std::vector<Carried> vars)
      : oi_(out), pi_(parent), lv_(std::move(lv)), vars_(std::move(vars)) {}
  // false when an array could not grow (the build stops there).
  bool run();

 private:
  Part_rec *out() const { return parts[oi_]; }
  const Part_rec *par() const { return parts[pi_]; }
  bool value_of(int node, float *v) const;
  bool grow();
  bool face(int e, int m, const int *nodes, const std::vector<float> &lift);
  int cached_node(int lo, int hi, float level);
  int copy_point(int j);
  void add_bar(int a, int b, short tag, int e);

  int oi_, pi_;
  Levels lv_;
  std::vector<Carried> vars_;
  // The face's point set: coordinates, contoured value, id, and the values
  // of the carried variables (three floats room each).
  int m_ = 0;
  std::vector<float> xyz_, val_, pv_;
  std::vector<int> id_;
  // The edge-node cache: a chain per smaller point id; entries from 1.
  std::vector<int> heads_, larger_, node_, next_;
  std::vector<float> level_;
  int node_cap_ = 0, bar_cap_ = 0;
};

bool Parent_build::value_of(int node, float *v) const {
  const Part_rec *p = par();
  const float *x;
  switch (lv_.var_type) {
    case PAL_VAR_SCALAR: *v = p->scalars[lv_.var_id][node]; break;
    case PAL_VAR_VECTOR:
    case PAL_VAR_COORDS:
      x = lv_.var_type == PAL_VAR_VECTOR ? p->vectors[lv_.var_id][node] : p->coords[node];
      *v = lv_.magnitude ? std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2])
                         : lv_.w[0] * x[0] + lv_.w[1] * x[1] + lv_.w[2] * x[2];
      break;
    default: return false;
  }
  return *v != Undefined && std::isfinite(*v);
}

// The variables carried (see Carried) for the parents listed.
std::vector<Carried> carried_variables(const Part_rec *o) {
  std::vector<Carried> out;
  for (int r = 0; r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    if (!v.active || (v.type != 0 && v.type != 1) || v.id < 0 || v.id >= Var_array_size)
      continue;
    for (int k = 0; k < o->children_count; k++) {
      const Part_rec *p = part_by_number(o->children[k]);
      if (!p || p->group) continue;
      const int n = v.order == 1 ? p->element_count : p->node_count + 1;
      if (holds(p, v.id, v.type == 1, n)) {
        out.push_back({v.id, v.type == 1, v.order == 1, false});
        break;
      }
    }
  }
  return out;
}

// Grows the node arrays (coordinates, per-node values) and the bar arrays
// (offsets, connectivity, tags, per-bar values) by GROW when fewer than
// NODE_ROOM rows or BAR_ROOM bars are free.
bool Parent_build::grow() {
  Part_rec *o = out();
  if (node_cap_ - o->node_count - 1 < NODE_ROOM) {
    const int want = std::max(node_cap_, o->node_count + 1) + GROW;
    resize_part_array(oi_, PA_COORDS, want, 0);
    bool ok = part_array_capacity(oi_, PA_COORDS, 0) >= want;
    for (const Carried &c : vars_) {
      if (c.per_element) continue;
      const int k = c.vector ? PA_VECTORS : PA_SCALARS;
      resize_part_array(oi_, k, want, c.id);
      ok = ok && part_array_capacity(oi_, k, c.id) >= want;
    }
    if (!ok) return false;
    node_cap_ = want;
  }
  if (bar_cap_ - o->element_count - 1 < BAR_ROOM) {
    const int want = std::max(bar_cap_, o->element_count + 1) + GROW;
    resize_part_array(oi_, PA_OFFSETS, want, 0);
    resize_part_array(oi_, PA_CONNECT, 2 * want, 0);
    resize_part_array(oi_, PA_CONTOUR_FLAGS, want, 0);
    bool ok = part_array_capacity(oi_, PA_OFFSETS, 0) >= want &&
              part_array_capacity(oi_, PA_CONNECT, 0) >= 2 * want &&
              part_array_capacity(oi_, PA_CONTOUR_FLAGS, 0) >= want;
    for (const Carried &c : vars_) {
      if (!c.per_element) continue;
      const int k = c.vector ? PA_VECTORS : PA_SCALARS;
      resize_part_array(oi_, k, want, c.id);
      ok = ok && part_array_capacity(oi_, k, c.id) >= want;
    }
    if (!ok) return false;
    for (int b = o->element_count + 1; b < want; b++) o->elem_offsets[b] = 0;
    o->elem_offsets[o->element_count] = 2 * o->element_count;
    bar_cap_ = want;
  }
  return true;
}

// The contour node of the crossing on edge (lo, hi) at level, made when the
// cache has none; its number.
int Parent_build::cached_node(int lo, int hi, float level) {
  for (int e = heads_[lo]; e > 0; e = next_[e])
    if (larger_[e] == hi && level_[e] == level) return node_[e];
  const int made = out()->node_count + 1;
  const int e = (int)larger_.size();
  larger_.push_back(hi);
  level_.push_back(level);
  node_.push_back(made);
  next_.push_back(-1);
  if (heads_[lo] == 0) {
    heads_[lo] = e;
  } else {
    int last = heads_[lo];
    while (next_[last] > 0) last = next_[last];
    next_[last] = e;
  }
  return -made;  // negative: new, to be filled by the caller
}

// A new contour node that copies point j; its number.
int Parent_build::copy_point(int j) {
  Part_rec *o = out();
  const int n = ++o->node_count;
  for (int c = 0; c < 3; c++) o->coords[n][c] = xyz_[3 * j + c];
  const size_t nv = vars_.size();
  for (size_t v = 0; v < nv; v++) {
    if (vars_[v].per_element) continue;
    const float *x = &pv_[(j * nv + v) * 3];
    if (vars_[v].vector)
      for (int c = 0; c < 3; c++) o->vectors[vars_[v].id][n][c] = x[c];
    else
      o->scalars[vars_[v].id][n] = x[0];
  }
  return n;
}

void Parent_build::add_bar(int a, int b, short tag, int e) {
  Part_rec *o = out();
  const int k = o->element_count++;
  o->connectivity[2 * k] = a;
  o->connectivity[2 * k + 1] = b;
  o->elem_offsets[k + 1] = o->elem_offsets[k] + 2;
  o->contour_seg_flags[k] = tag;
  const Part_rec *p = par();
  for (const Carried &c : vars_) {
    if (!c.per_element) continue;
    if (c.vector)
      for (int x = 0; x < 3; x++)
        o->vectors[c.id][k][x] = c.held ? p->vectors[c.id][e][x] : Undefined;
    else
      o->scalars[c.id][k] = c.held ? p->scalars[c.id][e] : Undefined;
  }
}

// The level crossings of face e (m nodes): false when an array could not grow.
bool Parent_build::face(int e, int m, const int *nodes, const std::vector<float> &lift) {
  const Part_rec *p = par();
  const size_t nv = vars_.size();
  m_ = m;
  xyz_.assign(3 * (m + 1), 0.0f);
  val_.assign(m + 1, 0.0f);
  id_.assign(m + 1, 0);
  pv_.assign((m + 1) * nv * 3, 0.0f);
  for (int j = 0; j < m; j++) {
    const int n = nodes[j];
    for (int c = 0; c < 3; c++) xyz_[3 * j + c] = p->coords[n][c] + lift[3 * j + c];
    value_of(n, &val_[j]);
    id_[j] = n;
    for (size_t v = 0; v < nv; v++) {
      const Carried &c = vars_[v];
      if (c.per_element) continue;
      float *x = &pv_[(j * nv + v) * 3];
      if (!c.held)
        x[0] = x[1] = x[2] = Undefined;
      else if (c.vector)
        for (int k = 0; k < 3; k++) x[k] = p->vectors[c.id][n][k];
      else
        x[0] = p->scalars[c.id][n];
    }
  }
  // The centre: weighted sum of the face points (mid-side nodes of 8- and
  // 6-node faces weigh more than the corners).
  float wa = 1.0f / m, wb = 1.0f / m;
  if (m == 8) wa = -0.25f, wb = 0.5f;
  if (m == 6) wa = -0.1111111f, wb = 0.4444444f;
  const int centre = m;
  for (int j = 0; j < m; j++) {
    const float w = j % 2 == 0 ? wa : wb;
    for (int c = 0; c < 3; c++) xyz_[3 * centre + c] += w * xyz_[3 * j + c];
    val_[centre] += w * val_[j];
    for (size_t v = 0; v < nv * 3; v++) pv_[centre * nv * 3 + v] += w * pv_[j * nv * 3 + v];
  }
  id_[centre] = p->node_count + e + 1;
  for (size_t v = 0; v < nv; v++)
    if (!vars_[v].held)
      for (int k = 0; k < 3; k++) pv_[(centre * nv + v) * 3 + k] = Undefined;

  Part_rec *o = out();
  for (int i = 0; i < m; i++) {
    const int corner[3] = {i, i + 1 == m ? 0 : i + 1, centre};
    for (size_t L = 0; L < lv_.values.size(); L++) {
      if (!grow()) return false;
      const float level = lv_.values[L];
      const float *v = val_.data();
      if (v[corner[0]] == v[corner[1]] && v[corner[1]] == v[corner[2]]) continue;
      int crossing[3], crossings = 0;
      for (int k = 0; k < 3; k++) {
        const int a = corner[k], b = corner[(k + 1) % 3];
        if (level < std::min(v[a], v[b]) || level > std::max(v[a], v[b])) continue;
        if (std::fabs(v[b] - v[a]) < FLAT_EDGE) {
          // The edge lies on the level: a bar of its own two new nodes.
          const int na = copy_point(a), nb = copy_point(b);
          add_bar(na, nb, lv_.tags[L], e);
          continue;
        }
        const float t = (level - v[a]) / (v[b] - v[a]);
        if (std::fabs(t) == 1.0f) continue;  // the next edge starts there
        int n = cached_node(std::min(id_[a], id_[b]), std::max(id_[a], id_[b]), level);
        if (n < 0) {
          n = ++o->node_count;
          for (int c = 0; c < 3; c++)
            o->coords[n][c] = xyz_[3 * a + c] + t * (xyz_[3 * b + c] - xyz_[3 * a + c]);
          for (size_t q = 0; q < nv; q++) {
            const Carried &c = vars_[q];
            if (c.per_element) continue;
            const float *xa = &pv_[(a * nv + q) * 3], *xb = &pv_[(b * nv + q) * 3];
            if (c.vector)
              for (int x = 0; x < 3; x++) o->vectors[c.id][n][x] = xa[x] + t * (xb[x] - xa[x]);
            else
              o->scalars[c.id][n] = xa[0] + t * (xb[0] - xa[0]);
          }
        }
        crossing[crossings++] = n;
      }
      for (int k = 0; k + 1 < crossings; k += 2)
        add_bar(crossing[k], crossing[k + 1], lv_.tags[L], e);
    }
  }
  return true;
}

bool Parent_build::run() {
  const Part_rec *p = par();
  node_cap_ = part_array_capacity(oi_, PA_COORDS, 0);
  bar_cap_ = std::min(part_array_capacity(oi_, PA_OFFSETS, 0),
                      part_array_capacity(oi_, PA_CONTOUR_FLAGS, 0));
  bar_cap_ = std::min(bar_cap_, part_array_capacity(oi_, PA_CONNECT, 0) / 2);
  for (Carried &c : vars_) {
    c.held = holds(p, c.id, c.vector, c.per_element ? p->element_count : p->node_count + 1);
    if (c.held && out()->var_defined) out()->var_defined[c.id] = 1;
    const int k = c.vector ? PA_VECTORS : PA_SCALARS;
    if (c.per_element)
      bar_cap_ = std::min(bar_cap_, part_array_capacity(oi_, k, c.id));
    else
      node_cap_ = std::min(node_cap_, part_array_capacity(oi_, k, c.id));
  }
  if (!p->elem_offsets || !p->connectivity || !p->coords) return true;

  // Per-element variables are not contoured (their values have no node to sit on).
  if (lv_.var_type != PAL_VAR_COORDS && lv_.var_id >= 0) {
    const int row = variable_id_to_list(lv_.var_id);
    if (row >= 0 && Variables[row].order == 1) return true;
  }

  const float offset = parts[oi_]->attributes[CONTOUR_SLOT_OFFSET];
  const bool lifted = offset != 0.0f;
  std::vector<float> normals;
  if (lifted) {
    if (!smooth_begin(pi_)) return true;
    for (int e = 0; e < p->element_count; e++) {
      const int m = p->elem_offsets[e + 1] - p->elem_offsets[e];
      if (m <= 2) continue;
      const int *nodes = p->connectivity + p->elem_offsets[e];
      bool inside = true;
      for (int j = 0; j < m; j++) inside = inside && nodes[j] >= 1 && nodes[j] <= p->node_count;
      if (!inside) continue;
      normals.assign(3 * (size_t)m, 0.0f);
      get_normal(m, pi_, nodes, -1, 0.0f, reinterpret_cast<float(*)[3]>(normals.data()));
      for (int j = 0; j < m; j++) smooth_add(&normals[3 * j], nodes[j]);
    }
    smooth_them(pi_);
  }

  heads_.assign((size_t)p->node_count + p->element_count + 2, 0);
  larger_.assign(1, 0);
  level_.assign(1, 0.0f);
  node_.assign(1, 0);
  next_.assign(1, -1);
  bool ok = true;
  std::vector<float> vals(CONTOUR_FACE_NODES), lift(3 * CONTOUR_FACE_NODES);
  for (int e = 0; ok && e < p->element_count; e++) {
    const int m = p->elem_offsets[e + 1] - p->elem_offsets[e];
    // Faces beyond the point set's room are left out.
    if (m < 3 || m > CONTOUR_FACE_NODES) continue;
    const int *nodes = p->connectivity + p->elem_offsets[e];
    bool keep = true;
    int below = 0, above = 0, same = 0, band0 = -1, same_band = 0;
    for (int j = 0; keep && j < m; j++) {
      keep = nodes[j] >= 1 && nodes[j] <= p->node_count && value_of(nodes[j], &vals[j]);
      if (!keep) break;
      below += vals[j] < lv_.first;
      above += vals[j] > lv_.last;
      same += vals[j] == vals[0];
      const int band = (int)(std::lower_bound(lv_.values.begin(), lv_.values.end(), vals[j]) -
                             lv_.values.begin());
      if (j == 0) band0 = band;
      same_band += band == band0;
    }
    if (!keep || same == m || below == m || above == m || same_band == m) continue;
    for (int j = 0; j < m; j++) {
      float nrm[1][3] = {{0, 0, 0}};
      if (lifted) smooth_get(1, &nodes[j], nrm);
      for (int c = 0; c < 3; c++) lift[3 * j + c] = offset * nrm[0][c];
    }
    ok = face(e, m, nodes, lift);
  }
  if (lifted) smooth_end();
  return ok;
}

// Builds the contour part at index oi from its parents; redraw and naming
// are the caller's.
void build_contour(int oi) {
  Part_rec *o = parts[oi];
  o->node_count = 0;
  o->element_count = 0;
  o->contour_labels_placed = 0;
  const int np = o->children_count;
  resize_part_array(oi, PA_TRACE_C, np, 0);
  resize_part_array(oi, PA_TRACE_D, np, 0);
  if (part_array_capacity(oi, PA_TRACE_C, 0) < np || part_array_capacity(oi, PA_TRACE_D, 0) < np)
    return;
  const std::vector<Carried> vars = carried_variables(o);
  for (int k = 0; k < np; k++) {
    const int nodes = o->node_count, bars = o->element_count;
    const int pi = Part_cross[o->children[k] > 0 && o->children[k] < MAX_PART_NUMBER
                                  ? o->children[k] : 0];
    Levels lv;
    bool contributes = pi >= 0 && pi < Num_p_loaded && parts[pi] && !parts[pi]->group &&
                       read_levels(o->attributes, &lv) &&
                       check_variable_exists_at_current_time(lv.var_id, pi) != 1 &&
                       our_rint(o->attributes[SLOT_ELT_REP]) != ELT_REP_NOT_LOADED;
    if (contributes) {
      const Part_rec *p = parts[pi];
      const int id = lv.var_id;
      if (id != -1 && !(p->var_defined && id >= 0 && id < Var_array_size && p->var_defined[id]))
        contributes = false;
      else if (lv.var_type == PAL_VAR_SCALAR)
        contributes = holds(p, id, false, p->node_count + 1);
      else if (lv.var_type == PAL_VAR_VECTOR)
        contributes = holds(p, id, true, p->node_count + 1);
      else
        contributes = lv.var_type == PAL_VAR_COORDS;
    }
    if (contributes && !Parent_build(oi, pi, std::move(lv), vars).run()) {
      fprintf(stderr, "E> contour part %d: no room for its lines.\n", o->number);
      contributes = false;
    }
    o = parts[oi];
    o->trace_c[k] = o->node_count - nodes;
    o->trace_d[k] = o->element_count - bars;
  }
  if (o->elem_offsets) o->elem_offsets[0] = 0;
}

}  // namespace

void derived_copy_take_over(Part_rec *c, const Part_rec *r) {
  share_source_data(c, r);
  c->trace_c = r->trace_c;
  c->trace_d = r->trace_d;
  c->contour_labels_placed = r->contour_labels_placed;
}

void derived_client_rebuild(int i, int type, void (*rebuild)(int i),
                            void (*objects)(int number)) {
  if (i < 0 || i >= Num_p_loaded || !parts[i] || parts[i]->group || parts[i]->type != type)
    return;
  Part_rec *p = parts[i];
  if (p->copy_of > 0) {
    // A copy has nothing of its own to compute: it shows its source's.
    const Part_rec *r = part_by_number(p->copy_of);
    if (!r || r->copy_of > 0) return;
    derived_copy_take_over(p, r);
    objects(p->number);
    return;
  }
  if (our_rint(p->attributes[SLOT_ACTIVE]) == 0) return;
  p->node_count = 0;
  p->element_count = 0;
  p->line_rebuild_pending = 0;
  rebuild(i);
  p = parts[i];
  const int number = p->number;
  part_name_follow_geometry(number);
  for (int k = 0; k < Num_p_loaded; k++) {
    Part_rec *c = parts[k];
    if (!c || c->group || c->copy_of != number) continue;
    derived_copy_take_over(c, p);
    objects(c->number);
  }
  // The parts made from it, once per time it is among their parents.
  for (int want : {PART_ARROW, PART_PROFILE}) {
    if (want == PART_PROFILE && type != PART_CONTOUR) continue;
    for (int k = 0; k < Num_p_loaded; k++) {
      const Part_rec *d = parts[k];
      if (!d || d->group || d->type != want) continue;
      for (int q = 0; d->children && q < d->children_count; q++) {
        if (d->children[q] != number) continue;
        const int arrow = our_rint(d->attributes[ARROW_TYPE_SLOT]);
        if (want == PART_ARROW)
          Derived_arrow_rebuild(k, arrow, arrow, 1);
        else
          modify_profile(k);
      }
    }
  }
}

namespace {

void make_line_object(int number) {
  if (Derived_road_calls.make_part) Derived_road_calls.make_part(number);
}


}  // namespace

// The creation (rebuild false) or the rebuild of the part at table index
// index (any index, 0 too).
static int contour_build(int count, const int *numbers, const float *attr, int index,
                         const char *desc, bool rebuild) {
  const int saved = Case_num;
  std::vector<int> made;
  if (rebuild) {
    if (index < 0 || index >= Num_p_loaded || !parts[index] ||
        parts[index]->type != PART_CONTOUR)
      return 1;
    const int c = parts[index]->case_index;
    if (c >= 0 && c < MAX_CASES && Case_info[c].active) {
      Derived_case_switch in_case(c);
      build_contour(index);
      make_line_object(parts[index]->number);
    }
  } else {
    const std::vector<int> selected = derived_expand(count, numbers);
    for (int c = 0; c < MAX_CASES; c++) {
      if (!Case_info[c].active) continue;
      Derived_case_switch in_case(c);
      std::vector<int> parents;
      int frame = 0;
      bool common = true;
      for (int n : selected) {
        const Part_rec *p = part_by_number(n);
        if (!p || p->case_index != c || p->group || never_a_parent(p->type)) continue;
        const int f = (int)p->attributes[SLOT_FRAME];
        if (parents.empty()) frame = f;
        common = common && f == frame;
        parents.push_back(n);
      }
      if (parents.empty()) continue;
      const std::vector<int> number = derived_new_numbers(1);
      if (number.empty()) {
        derived_no_number();
        continue;
      }
      const char *name = desc && desc[0] ? desc : "Contour part";
      Part_rec *p = derived_make_record(number[0], name, PART_CONTOUR, c, parents, attr,
                                        common ? frame : (int)attr[SLOT_FRAME]);
      if (!p) continue;
      made.push_back(number[0]);
      const int i = Part_cross[number[0]];
      build_contour(i);
      if (!(desc && desc[0]) && parts[i]->element_count == 0)
        derived_name_part(number[0], "Contour part - empty");
      make_line_object(number[0]);
    }
  }
  derived_redraw();
  Case_num = saved;
  derived_remember(made);
  return 1;
}

int contour(int count, const int *numbers, const float *attr, int index, const char *desc) {
  return contour_build(count, numbers, attr, index, desc, index > 0);
}

static void rebuild_in_place(int i) {
  contour_build(0, nullptr, parts[i]->attributes, i, nullptr, true);
}

void modify_contour(int i) {
  derived_client_rebuild(i, PART_CONTOUR, rebuild_in_place, make_line_object);
}

int check_variable_for_contour_generation(int var_id) {
  const int row = variable_id_to_list(var_id);
  if (row < 0) return 0;
  return Variables[row].order == 1 ? 0 : 1;
}

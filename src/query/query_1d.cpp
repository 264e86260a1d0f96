// The 1-D part distance query (see query_1d.h).  The node-indexed work
// arrays below are kept between calls and only grow, because a query that
// follows an interactive clip is computed again on every frame of the
// drag; each call clears the entries it uses.  Nothing else outlives a
// call.
#include "query/query_1d.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/testcmd.h"
#include "derived/realtime_buffers.h"
#include "model/frames.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "query/query_create.h"

namespace {

// Work arrays, indexed by node number 0..N.
std::vector<short> Hit_count;          // line elements using the node; 0 once placed
std::vector<int> Neighbours;           // two per node: the first two nodes joined to it
std::vector<float> Elem_sum;           // element-located values: sum per node
std::vector<short> Elem_hits;          // and how many defined values made it

// The geometry and values one computation reads: the part record or the
// realtime clip surface.
struct Line_mesh {
  int nodes = 0, elements = 0;
  // Normal mode.
  const Part_rec *part = nullptr;
  // Following mode: node ids per element.
  int per_element = 0;
  bool vector = false, per_elem_values = false;
  const float *scalars = nullptr;      // by node number or by element
  const float (*vectors)[3] = nullptr;

  float coord(int node, int c) const {
    return part ? part->coords[node][c] : Realtime_temp_coord[c][node];
  }
  // The two end nodes of element e: 2 for a line, 1 when it names one
  // node, 0 when it names none, 3 when it names more than two (normal
  // mode: lists more than two).  a gets the first id, b the first that
  // differs from it (a again when every id is a).
  int ends(int e, int *a, int *b) const {
    if (part) {
      const int from = part->elem_offsets[e], to = part->elem_offsets[e + 1];
      const int n = to - from;
      if (n > 2) return 3;
      if (n <= 0) return 0;
      *a = abs(part->connectivity[from]);
      *b = n == 2 ? abs(part->connectivity[from + 1]) : *a;
      return n;
    }
    const int *ids = Realtime_temp_con + (size_t)per_element * e;
    *a = *b = ids[0];
    int distinct = 1;
    for (int k = 1; k < per_element; k++) {
      if (ids[k] == *a || (distinct == 2 && ids[k] == *b)) continue;
      if (distinct == 2) return 3;
      *b = ids[k];
      distinct = 2;
    }
    return distinct;
  }
  // The value stored at node or element k: a scalar, or a vector's
  // magnitude (Undefined when its x is).
  float value(int k) const {
    if (!vector) return scalars[k];
    const float *v = vectors[k];
    if (v[0] == Undefined) return Undefined;
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  }
};

bool node_ok(const Line_mesh &m, int n) { return n >= 1 && n <= m.nodes; }

// Checks 1 and 2 in normal mode: the part and its values.  1, -1 or -2.
int read_part(const float *a, const Variable_rec &v, Line_mesh *m) {
  const int number = our_rint(a[QC_PART_ID]);
  const Part_rec *p = part_by_number(number);
  if (!p || p->group) return QUERY_ERR_NOT_QUERYABLE;
  switch (p->type) {
    case PART_DISCRETE:
    case PART_PROFILE:
    case PART_ARROW:
    case PART_ELEVATED:
    case PART_DEVELOPED:
    case PART_TENSOR:
      return QUERY_ERR_NOT_QUERYABLE;
    default:
      break;
  }
  if (!p->attributes || our_rint(p->attributes[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED)
    return QUERY_ERR_NOT_QUERYABLE;
  if (p->node_count < 0 || p->element_count < 0 ||
      (p->element_count > 0 && (!p->elem_offsets || !p->connectivity)) ||
      (p->node_count > 0 && !p->coords))
    return QUERY_ERR_NOT_QUERYABLE;
  m->part = p;
  m->nodes = p->node_count;
  m->elements = p->element_count;
  const int id = v.id, index = Part_cross[number];
  if (id < 0 || id >= Var_array_size) return QUERY_ERR_NO_VARIABLE;
  // Values per node are kept by node number, per element from element 0.
  const int need = m->per_elem_values ? m->elements : m->nodes + 1;
  if (m->vector) {
    if (!p->vectors || !p->vectors[id] || part_array_capacity(index, PA_VECTORS, id) < need)
      return QUERY_ERR_NO_VARIABLE;
    m->vectors = p->vectors[id];
  } else {
    if (!p->scalars || !p->scalars[id] || part_array_capacity(index, PA_SCALARS, id) < need)
      return QUERY_ERR_NO_VARIABLE;
    m->scalars = p->scalars[id];
  }
  // The connectivity must lie inside its array and name held nodes.
  for (int e = 0; e < m->elements; e++) {
    const int from = p->elem_offsets[e], to = p->elem_offsets[e + 1];
    if (from < 0 || to < from || to > part_array_capacity(index, PA_CONNECT, 0))
      return QUERY_ERR_NOT_QUERYABLE;
    for (int k = from; k < to && to - from <= 2; k++)
      if (!node_ok(*m, abs(p->connectivity[k]))) return QUERY_ERR_NOT_QUERYABLE;
  }
  return QUERY_OK;
}

// The same in following mode, over the clip surface last received.
int read_clip(int size, Line_mesh *m) {
  m->per_element = size;
  m->nodes = Realtime_clip_many_array[0];
  m->elements = Realtime_clip_many_array[1];
  if (m->nodes < 0 || m->elements < 0 || size < 2 || size > 4 ||
      (long long)m->nodes + 1 > Realtime_big_temp_coord ||
      (long long)size * m->elements > Realtime_big_temp_con)
    return QUERY_ERR_NOT_QUERYABLE;
  const long long need = m->per_elem_values ? m->elements : (long long)m->nodes + 1;
  if (m->vector) {
    if (!Realtime_temp_vector || need > Realtime_big_temp_vector) return QUERY_ERR_NO_VARIABLE;
    m->vectors = Realtime_temp_vector;
  } else {
    if (!Realtime_temp_scalar || need > Realtime_big_temp_scalar) return QUERY_ERR_NO_VARIABLE;
    m->scalars = Realtime_temp_scalar;
  }
  for (long long k = 0; k < (long long)size * m->elements; k++)
    if (!node_ok(*m, Realtime_temp_con[k])) return QUERY_ERR_NOT_QUERYABLE;
  return QUERY_OK;
}

// Adds b as a neighbour of a.
void join(int a, int b) {
  int *n = &Neighbours[2 * (size_t)a];
  if (Hit_count[a] == 0) {
    n[0] = b;
  } else if (Hit_count[a] == 1) {
    if (b < n[0]) {
      n[1] = n[0];
      n[0] = b;
    } else {
      n[1] = b;
    }
  }
  Hit_count[a]++;
}

// Steps 4 to 6: the element check and the linking.  P (> 0) or -3 / -4.
int link(const Line_mesh &m) {
  const size_t rows = (size_t)m.nodes + 1;
  if (Hit_count.size() < rows) {
    Hit_count.resize(rows);
    Neighbours.resize(2 * rows);
  }
  std::fill(Hit_count.begin(), Hit_count.begin() + (long)rows, (short)0);
  std::fill(Neighbours.begin(), Neighbours.begin() + 2 * (long)rows, 0);
  int a = 0, b = 0;
  for (int e = 0; e < m.elements; e++)
    if (m.ends(e, &a, &b) == 3) return QUERY_ERR_NOT_1D;
  for (int e = 0; e < m.elements; e++) {
    if (m.ends(e, &a, &b) != 2) continue;
    // A hit count above 2 is refused below; stop counting before a short overflows.
    if (Hit_count[a] > 2 || Hit_count[b] > 2) return QUERY_ERR_BRANCHED;
    join(a, b);
    join(b, a);
  }
  int placed = 0;
  for (int n = 1; n <= m.nodes; n++) {
    if (Hit_count[n] > 2) return QUERY_ERR_BRANCHED;
    if (Hit_count[n] > 0) placed++;
  }
  return placed > 0 ? placed : QUERY_ERR_BRANCHED;
}

// Step 7: element values averaged onto their end nodes.
void average_element_values(const Line_mesh &m) {
  const size_t rows = (size_t)m.nodes + 1;
  if (Elem_sum.size() < rows) {
    Elem_sum.resize(rows);
    Elem_hits.resize(rows);
  }
  std::fill(Elem_sum.begin(), Elem_sum.begin() + (long)rows, 0.0f);
  std::fill(Elem_hits.begin(), Elem_hits.begin() + (long)rows, (short)0);
  int a = 0, b = 0;
  for (int e = 0; e < m.elements; e++) {
    const int ends = m.ends(e, &a, &b);
    if (m.part ? ends != 2 : ends < 1) continue;
    const float v = m.value(e);
    if (v == Undefined) continue;
    Elem_sum[a] += v;
    Elem_sum[b] += v;
    Elem_hits[a]++;
    Elem_hits[b]++;
  }
  for (size_t n = 0; n < rows; n++)
    if (Elem_hits[n] != 0) Elem_sum[n] /= Elem_hits[n];
}

// The measure distance_in compares start nodes by: x, y, z, or the
// distance from the origin.
float measure(const Line_mesh &m, int n, int in) {
  if (in >= 0 && in <= 2) return m.coord(n, in);
  const float x = m.coord(n, 0), y = m.coord(n, 1), z = m.coord(n, 2);
  return std::sqrt(x * x + y * y + z * z);
}

// The distance from node p to node n by distance_in: the signed difference
// in x, y or z, or the straight length; 0 for another value.
float travelled(const Line_mesh &m, int p, int n, int in) {
  if (in >= 0 && in <= 2) return m.coord(n, in) - m.coord(p, in);
  if (in != 3) return 0.0f;
  const float dx = m.coord(n, 0) - m.coord(p, 0), dy = m.coord(n, 1) - m.coord(p, 1),
              dz = m.coord(n, 2) - m.coord(p, 2);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The curve being built.
struct Chains {
  std::vector<float> x, y;
  std::vector<int> segments;
  int first_node = 0;            // first node placed, 0 before
  bool location_written = false;
  float location[3] = {0, 0, 0};
};

// Step 9 for one pass: the chains whose start nodes have the hit count
// wanted (1 ends, 2 loops, 0 any nonzero).
void walk_pass(const Line_mesh &m, int pass, int in, bool cord, Chains *c) {
  while ((int)c->segments.size() < QUERY_1D_MAX_SEGMENTS) {
    int start = 0;
    float best = 0;
    for (int n = 1; n <= m.nodes; n++) {
      const short h = Hit_count[n];
      const bool candidate = cord ? h != 0 : pass == 0 ? h == 1 : h == 2;
      if (!candidate) continue;
      if (start == 0) {
        start = n;
        best = in >= 0 && in <= 3 ? measure(m, n, in) : 0;
      } else if (in >= 0 && in <= 3) {
        const float v = measure(m, n, in);
        if (v < best) start = n, best = v;
      }
    }
    if (start == 0) return;
    // The marker stands at a chain start of the first pass; a part of
    // closed loops alone places it at the start of its first loop.
    if (pass == 0 || !c->location_written) {
      for (int k = 0; k < 3; k++) c->location[k] = m.coord(start, k);
      c->location_written = true;
    }
    float w = 0;
    if (c->first_node != 0) w = travelled(m, c->first_node, start, in);
    else c->first_node = start;
    const size_t from = c->x.size();
    float lo = 0, hi = 0;
    for (int n = start, prev = 0; n != 0;) {
      if (prev != 0) w += travelled(m, prev, n, in);
      const float v = m.per_elem_values ? Elem_sum[n] : m.value(n);
      c->x.push_back(w);
      c->y.push_back(v);
      if (w < lo) lo = w;
      if (w > hi) hi = w;
      Hit_count[n] = 0;
      const int *nb = &Neighbours[2 * (size_t)n];
      prev = n;
      n = Hit_count[nb[0]] != 0 ? nb[0] : Hit_count[nb[1]] != 0 ? nb[1] : 0;
    }
    if (cord && in >= 0 && in <= 2 && hi - lo != 0.0f)
      for (size_t k = from; k < c->x.size(); k++) c->x[k] /= hi - lo;
    for (size_t k = from; k < c->y.size(); k++) {
      if (k == from || (c->y[k] == Undefined) != (c->y[k - 1] == Undefined))
        c->segments.push_back(0);
      c->segments.back()++;
    }
  }
}

// Step 11: the lowest and highest defined value in curve order (the first
// occurrence wins) and their x; zeros when no value is defined.
void extremes(Query_rec *q) {
  int lo = -1, hi = -1;
  for (int i = 0; i < q->num_points; i++) {
    const float y = q->y_res[i];
    if (y == Undefined) continue;
    if (lo < 0 || y < q->y_res[lo]) lo = i;
    if (hi < 0 || y > q->y_res[hi]) hi = i;
  }
  q->min_value = lo < 0 ? 0 : q->y_res[lo];
  q->max_value = hi < 0 ? 0 : q->y_res[hi];
  q->min_location[0] = q->curve_min_x = lo < 0 ? 0 : q->x_res[lo];
  q->max_location[0] = q->curve_max_x = hi < 0 ? 0 : q->x_res[hi];
  q->curve_min_y = q->min_value;
  q->curve_max_y = q->max_value;
}

}  // namespace

int query_1d_part(float attributes[QUERY_CREATE_ATTRIBUTES], int var_row, int position,
                  const char *description, int follow_size) {
  if (!Variables || var_row < 0 || var_row >= Var_avail_cnt) return QUERY_ERR_NOT_QUERYABLE;
  const Variable_rec &v = Variables[var_row];
  if ((v.type != 0 && v.type != 1) || (v.order != 1 && v.order != 4))
    return QUERY_ERR_NO_VARIABLE;
  Query_rec *q = nullptr;
  if (position != -1) {
    q = query_at(position);
    if (!q) return QUERY_ERR_NOT_QUERYABLE;
  }
  Line_mesh m;
  m.vector = v.type == 1;
  m.per_elem_values = v.order == 1;
  const int read = follow_size > 0 ? read_clip(follow_size, &m) : read_part(attributes, v, &m);
  if (read != QUERY_OK) return read;
  if (q) q->location_state = 0;
  const int placed = link(m);
  if (placed < 0) return placed;
  if (m.per_elem_values) average_element_values(m);

  // The curve is built apart, then stored; only a failed growth is left.
  const int in = our_rint(attributes[QC_DISTANCE_IN]) == attributes[QC_DISTANCE_IN]
                     ? our_rint(attributes[QC_DISTANCE_IN])
                     : -1;
  const bool cord = Do_cord_distance != 0;
  Chains c;
  int state = 0;
  for (int pass = 0; pass < (cord ? 1 : 2); pass++) {
    state++;
    walk_pass(m, pass, in, cord, &c);
  }

  const bool made = !q;
  if (made) {
    char desc[QUERY_TEXT];
    snprintf(desc, sizeof desc, "%s", description ? description : "");
    if (!desc[0])
      snprintf(desc, sizeof desc, "Distance vs. %s for part %d", v.name,
               our_rint(attributes[QC_PART_ID]));
    int frame = 0;
    get_current_frame_selected(&frame);
    if (new_query(create_new_query_id(), attributes, 0, nullptr, desc, "Distance", v.name,
                  frame) != 1)
      return QUERY_ERR_NOT_QUERYABLE;
    q = Query_last;
  }
  const int n = (int)c.x.size(), segments = (int)c.segments.size();
  if (query_grow_points(q, n > placed ? n : placed) != 1 ||
      query_grow_segments(q, segments) != 1) {
    if (made) delete_query(how_many_query_entities() - 1);
    return QUERY_ERR_NOT_QUERYABLE;
  }
  q->location_state = state;
  if (c.location_written) memcpy(q->location_xyz, c.location, sizeof q->location_xyz);
  q->num_points = n;
  if (n > 0) {
    memcpy(q->x_res, c.x.data(), sizeof(float) * (size_t)n);
    memcpy(q->y_res, c.y.data(), sizeof(float) * (size_t)n);
  }
  q->num_segments = segments;
  if (segments > 0) memcpy(q->num_per_segment, c.segments.data(), sizeof(int) * (size_t)segments);
  extremes(q);
  q->log_x_state = q->log_y_state = -1;
  return QUERY_OK;
}

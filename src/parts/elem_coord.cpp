// Element node positions (see elem_coord.h).
#include "parts/elem_coord.h"

#include <cmath>

#include "parts/attribute.h"
#include "parts/read.h"
#include "render/fringe.h"
#include "model/variables.h"

// Any early return leaves out untouched, so a caller must not read it after passing a bad index or
// a part without coordinates.
void get_elem_coord(int i, int e, float *out, bool displaced) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  const Part_rec *p = parts[i];
  if (e < 0 || e >= p->element_count || !p->elem_offsets || !p->connectivity || !p->coords) return;
  const float *a = p->attributes;
  int v = our_rint(a[SLOT_DISPLACE_BY]);
  if (!displaced || v < 0 || v >= Var_array_size || !p->vectors || !p->vectors[v]) v = -1;
  const int v_cap = v >= 0 ? part_array_capacity(i, PA_VECTORS, v) : 0;
  // The load factor enters only here; displaced_positions_finite tests the full, unscaled factor.
  const float D = a[SLOT_DISPLACE_FACTOR] * fringe_load_factor();
  const float S = a[SLOT_SHRINK];
  const float *centre = S != 0.0f && p->shrink_points && e < p->cap14 ? p->shrink_points[e] : nullptr;
  for (int k = p->elem_offsets[e], j = 0; k < p->elem_offsets[e + 1]; k++, j++) {
    int node = p->connectivity[k];
    float *q = out + 3 * j;
    // A node number outside the part is drawn at the origin, never read.
    if (node < 1 || node > p->node_count) {
      q[0] = q[1] = q[2] = 0.0f;
      continue;
    }
    for (int c = 0; c < 3; c++) q[c] = p->coords[node][c];
    // Shrinking comes before displacement, so the vector is not scaled by it: coordinate 2 with
    // centre 4 and S 0.25 gives 2.5, then D times the vector is added.
    if (centre)
      for (int c = 0; c < 3; c++) q[c] += (centre[c] - q[c]) * S;
    if (v >= 0 && node < v_cap && p->vectors[v][node][0] != Undefined)
      for (int c = 0; c < 3; c++) q[c] += D * p->vectors[v][node][c];
  }
}

bool displaced_positions_finite(int i, int *node) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return true;
  const Part_rec *p = parts[i];
  const float *a = p->attributes;
  if (!a || !p->coords) return true;
  const int v = our_rint(a[SLOT_DISPLACE_BY]);
  // Without a usable displacement variable no node moves, which counts as drawable.
  if (v < 0 || v >= Var_array_size || !p->vectors || !p->vectors[v]) return true;
  const int v_cap = part_array_capacity(i, PA_VECTORS, v);
  const float D = a[SLOT_DISPLACE_FACTOR];
  // Node numbers start at 1 and index the rows directly; nodes at or past v_cap have no vector and
  // stay where they are.
  for (int k = 1; k <= p->node_count && k < v_cap; k++) {
    if (p->vectors[v][k][0] == Undefined) continue;
    for (int c = 0; c < 3; c++) {
      // In double: a product beyond float's range is caught, not rounded to infinity.
      const double at = (double)p->coords[k][c] + (double)D * (double)p->vectors[v][k][c];
      // Both tests are needed: a NaN passes the size comparison, while 1e30 times 1e10 is finite
      // in double yet far beyond the limit.
      if (!std::isfinite(at) || std::fabs(at) > DRAWABLE_COORD_MAX) {
        *node = k;
        return false;
      }
    }
  }
  return true;
}

// Point location and interpolation for mapping values between cases (see
// calc_casemap.h). The source's simplices and nodes are bucketed once in
// grids of about one simplex (node) per cell, so that locating a point
// looks at a few simplices, and building is linear in the source.
#include "compute/calc_casemap.h"

#include <algorithm>
#include <cmath>

#include "compute/calc_integrals.h"

namespace {

// Caps the grid at 128 cubed, or 2,097,152 buckets, so bucket numbers fit an int; a larger source
// just puts more items in each bucket.
const int GRID_MAX = 128;  // cells along one direction at most

// One piece of an element: c holds node indices within the part, and only the first size entries
// count (2 line, 3 triangle, 4 tetrahedron).
struct Simplex {
  int part, elem, size;
  int c[4];
  double tol;  // surface and line simplices: how far off a point may lie
};

// A uniform grid of buckets over a box, holding item numbers.
struct Grid {
  double lo[3] = {0, 0, 0}, cell[3] = {1, 1, 1};
  int dims[3] = {1, 1, 1};
  std::vector<int> start, items;  // bucket b holds items[start[b] .. start[b+1]-1]

  // Cells follow the longest side of the box, with a flat side padded to a thousandth of it so
  // that no cell has zero width. For 500 items in a box of 2 x 1 x 0, side is about 7.94 and dims
  // become 8, 4, 1, with cells of 0.25, 0.25 and 0.002.
  void shape(const double l[3], const double h[3], long count) {
    const double side = std::cbrt((double)std::max(1L, count));
    double ext[3], big = 0;
    for (int a = 0; a < 3; a++) big = std::max(big, ext[a] = h[a] - l[a]);
    if (big <= 0) big = 1;
    for (int a = 0; a < 3; a++) {
      ext[a] = std::max(ext[a], big * 1e-3);
      dims[a] = std::max(1, std::min(GRID_MAX, (int)std::ceil(side * ext[a] / big)));
      cell[a] = ext[a] / dims[a];
      lo[a] = l[a];
    }
  }
  // Clamping puts coordinates outside the box into the border cells. It also keeps the upper face
  // inside: with lo 0, cell 0.25 and 8 cells, x = 2 gives 8 and is pulled back to 7.
  int axis(double x, int a) const {
    return std::max(0, std::min(dims[a] - 1, (int)std::floor((x - lo[a]) / cell[a])));
  }
  int bucket(int i, int j, int k) const { return (k * dims[1] + j) * dims[0] + i; }
  // Fills the buckets from boxes: item t covers box(t, lo, hi).
  template <class B>
  void fill(long count, B box) {
    const int cells = dims[0] * dims[1] * dims[2];
    start.assign((size_t)cells + 1, 0);
    // The first pass counts and the second places, so box must give the same answer both times.
    // Counts are kept one slot up, which lets the running sum turn them into offsets: counts 2, 0,
    // 1 become start 0, 2, 2, 3. Items end up in rising order within a bucket.
    for (int pass = 0; pass < 2; pass++) {
      std::vector<int> at;
      if (pass == 1) {
        for (int b = 0; b < cells; b++) start[b + 1] += start[b];
        items.resize(start[cells]);
        at.assign(start.begin(), start.end() - 1);
      }
      for (long t = 0; t < count; t++) {
        double l[3], h[3];
        box(t, l, h);
        int a0[3], a1[3];
        for (int a = 0; a < 3; a++) a0[a] = axis(l[a], a), a1[a] = axis(h[a], a);
        for (int k = a0[2]; k <= a1[2]; k++)
          for (int j = a0[1]; j <= a1[1]; j++)
            for (int i = a0[0]; i <= a1[0]; i++) {
              const int b = bucket(i, j, k);
              if (pass == 0)
                start[b + 1]++;
              else
                items[at[b]++] = (int)t;
            }
      }
    }
  }
};

double dot3(const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

struct Calc_locator_rec {
  std::vector<const Ds_part_rec *> parts;
  std::vector<Simplex> simplices;
  std::vector<std::pair<int, int>> nodes;  // (part, node)
  // Items of sgrid index simplices and items of ngrid index nodes, so neither list may be
  // reordered once the grids are filled.
  Grid sgrid, ngrid;
  double lo[3], hi[3], margin = 0;

  void corner(const Simplex &s, int j, double out[3]) const {
    const Ds_part_rec &p = *parts[s.part];
    out[0] = p.x[s.c[j]], out[1] = p.y[s.c[j]], out[2] = p.z[s.c[j]];
  }
  void node_at(int k, double out[3]) const {
    const Ds_part_rec &p = *parts[nodes[k].first];
    const int i = nodes[k].second;
    out[0] = p.x[i], out[1] = p.y[i], out[2] = p.z[i];
  }
};

std::shared_ptr<Calc_locator_rec> calc_locator(const std::vector<const Ds_part_rec *> &parts) {
  auto loc = std::make_shared<Calc_locator_rec>();
  // Must be set before the elements are walked, since corner() reads coordinates through it.
  loc->parts = parts;
  for (int a = 0; a < 3; a++) loc->lo[a] = 1e300, loc->hi[a] = -1e300;
  for (int pi = 0; pi < (int)parts.size(); pi++) {
    const Ds_part_rec &p = *parts[pi];
    for (size_t i = 0; i < p.x.size(); i++) {
      const double x[3] = {p.x[i], p.y[i], p.z[i]};
      for (int a = 0; a < 3; a++) loc->lo[a] = std::min(loc->lo[a], x[a]), loc->hi[a] = std::max(loc->hi[a], x[a]);
      loc->nodes.push_back({pi, (int)i});
    }
    calc_each_element(p, [&](int e, int type, const int *nd, int n) {
      int c[CALC_MAX_SIMPLICES][4];
      const int size = calc_simplices(type, nd, n, c);
      // Single points have no edge to interpolate along; their nodes can still be found as nearest
      // nodes.
      if (size < 2) return;
      for (int k = 0; k < calc_simplex_count(type, n); k++) {
        Simplex s{pi, e, size, {c[k][0], c[k][1], size > 2 ? c[k][2] : 0, size > 3 ? c[k][3] : 0}, 0};
        // The tolerance is a hundredth of the longest edge: a triangle with sides 3, 4, 5 accepts
        // points up to 0.05 off its plane. Tetrahedra keep 0.
        if (size < 4) {
          double longest = 0, a[3], b[3];
          for (int u = 0; u < size; u++)
            for (int v = u + 1; v < size; v++) {
              loc->corner(s, u, a);
              loc->corner(s, v, b);
              const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
              longest = std::max(longest, std::sqrt(dot3(d, d)));
            }
          s.tol = 0.01 * longest;
        }
        loc->simplices.push_back(s);
      }
    });
  }
  // With no nodes the box is still inverted and the grids unfilled; calc_locate tests for this
  // before using either.
  if (loc->nodes.empty()) return loc;
  double d[3];
  for (int a = 0; a < 3; a++) d[a] = loc->hi[a] - loc->lo[a];
  loc->margin = 0.01 * std::sqrt(dot3(d, d));
  loc->sgrid.shape(loc->lo, loc->hi, (long)loc->simplices.size());
  loc->sgrid.fill((long)loc->simplices.size(), [&](long t, double *l, double *h) {
    const Simplex &s = loc->simplices[t];
    for (int a = 0; a < 3; a++) l[a] = 1e300, h[a] = -1e300;
    for (int j = 0; j < s.size; j++) {
      double x[3];
      loc->corner(s, j, x);
      // Widening by tol enters the simplex in each bucket from which a point could still be
      // accepted, which is why calc_locate needs to look in one bucket only.
      for (int a = 0; a < 3; a++) l[a] = std::min(l[a], x[a] - s.tol), h[a] = std::max(h[a], x[a] + s.tol);
    }
  });
  loc->ngrid.shape(loc->lo, loc->hi, (long)loc->nodes.size());
  loc->ngrid.fill((long)loc->nodes.size(), [&](long t, double *l, double *h) {
    loc->node_at((int)t, l);
    for (int a = 0; a < 3; a++) h[a] = l[a];
  });
  return loc;
}

// Barycentric weights of x in a simplex (volume: in it; surface or line:
// at its foot); the distance of x from that foot (0 for a volume).
static bool weights(const Calc_locator_rec &loc, const Simplex &s, const double x[3], double w[4],
                    double *off) {
  double p[4][3] = {};
  for (int j = 0; j < s.size && j < 4; j++) loc.corner(s, j, p[j]);
  // Slack for rounding, so that a point on a face shared by two simplices is not refused by both.
  const double eps = 1e-9;
  double e[3][3], r[3] = {x[0] - p[0][0], x[1] - p[0][1], x[2] - p[0][2]};
  for (int j = 1; j < s.size; j++)
    for (int a = 0; a < 3; a++) e[j - 1][a] = p[j][a] - p[0][a];
  *off = 0;
  if (s.size == 4) {
    // Solve r = e0 l1 + e1 l2 + e2 l3 by Cramer's rule.
    auto det = [](const double *a, const double *b, const double *c) {
      return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
             a[2] * (b[0] * c[1] - b[1] * c[0]);
    };
    const double D = det(e[0], e[1], e[2]);
    // A flattened tetrahedron has no unique weights and is passed over, as are a collapsed
    // triangle and a zero-length line below.
    if (D == 0) return false;
    w[1] = det(r, e[1], e[2]) / D;
    w[2] = det(e[0], r, e[2]) / D;
    w[3] = det(e[0], e[1], r) / D;
  } else if (s.size == 3) {
    // Least squares in the triangle's plane.
    const double a = dot3(e[0], e[0]), b = dot3(e[0], e[1]), c = dot3(e[1], e[1]);
    const double D = a * c - b * b;
    if (D == 0) return false;
    const double u = dot3(r, e[0]), v = dot3(r, e[1]);
    w[1] = (c * u - b * v) / D;
    w[2] = (a * v - b * u) / D;
  } else {
    const double a = dot3(e[0], e[0]);
    if (a == 0) return false;
    w[1] = dot3(r, e[0]) / a;
  }
  // Corner 0 takes the remainder, so the weights sum to one and a constant field is reproduced up
  // to rounding.
  w[0] = 1;
  for (int j = 1; j < s.size; j++) w[0] -= w[j];
  for (int j = 0; j < s.size; j++)
    if (w[j] < -eps) return false;
  if (s.size < 4) {
    double foot[3] = {p[0][0], p[0][1], p[0][2]};
    for (int j = 1; j < s.size; j++)
      for (int a = 0; a < 3; a++) foot[a] += w[j] * e[j - 1][a];
    const double d[3] = {x[0] - foot[0], x[1] - foot[1], x[2] - foot[2]};
    *off = std::sqrt(dot3(d, d));
    if (*off > s.tol) return false;
  }
  return true;
}

void calc_locate(const Calc_locator_rec &loc, const double x[3], Calc_where_rec *out) {
  *out = Calc_where_rec();
  if (loc.nodes.empty()) return;
  for (int a = 0; a < 3; a++)
    if (x[a] < loc.lo[a] - loc.margin || x[a] > loc.hi[a] + loc.margin) return;
  const Grid &g = loc.sgrid;
  double best_off = 1e300;
  if (!g.start.empty()) {
    const int b = g.bucket(g.axis(x[0], 0), g.axis(x[1], 1), g.axis(x[2], 2));
    for (int k = g.start[b]; k < g.start[b + 1]; k++) {
      // Equal offsets keep the simplex met first, the lowest numbered, because the comparison
      // below is strict.
      const Simplex &s = loc.simplices[g.items[k]];
      double w[4], off;
      if (!weights(loc, s, x, w, &off)) continue;
      // A volume wins at once; of surfaces and lines the nearest.
      if (s.size == 4 || off < best_off) {
        best_off = s.size == 4 ? -1 : off;
        out->part = s.part;
        out->element = s.elem;
        out->nodes = s.size;
        for (int j = 0; j < s.size; j++) out->node[j] = s.c[j], out->weight[j] = w[j];
        if (s.size == 4) return;
      }
    }
    if (out->part >= 0) return;
  }
  // The nearest node: rings of buckets round the point's, until no nearer
  // node can lie beyond the ring.
  const Grid &n = loc.ngrid;
  const int c[3] = {n.axis(x[0], 0), n.axis(x[1], 1), n.axis(x[2], 2)};
  // The smallest cell width gives a lower bound on distance that holds in whichever direction a
  // ring is crossed.
  const double step = std::min(n.cell[0], std::min(n.cell[1], n.cell[2]));
  const int rings = std::max(n.dims[0], std::max(n.dims[1], n.dims[2]));
  double best = 1e300;
  int found = -1;
  for (int r = 0; r <= rings; r++) {
    // Nodes in ring r are at least (r - 1) * step away, and best is a squared distance. With step
    // 0.25 and a node found at 0.3, ring 2 is still searched (0.25) and ring 3 is not (0.5).
    if (found >= 0 && (r - 1) * step > std::sqrt(best)) break;
    for (int k = c[2] - r; k <= c[2] + r; k++)
      for (int j = c[1] - r; j <= c[1] + r; j++)
        for (int i = c[0] - r; i <= c[0] + r; i++) {
          if (i < 0 || j < 0 || k < 0 || i >= n.dims[0] || j >= n.dims[1] || k >= n.dims[2]) continue;
          // Visits just the shell of the cube; its inside was covered by smaller r.
          if (std::max(std::abs(i - c[0]), std::max(std::abs(j - c[1]), std::abs(k - c[2]))) != r) continue;
          const int b = n.bucket(i, j, k);
          for (int q = n.start[b]; q < n.start[b + 1]; q++) {
            double y[3];
            loc.node_at(n.items[q], y);
            const double d[3] = {x[0] - y[0], x[1] - y[1], x[2] - y[2]};
            const double dd = dot3(d, d);
            // Ties go to the lowest node number, so the result does not depend on the order in
            // which buckets are visited.
            if (dd < best || (dd == best && n.items[q] < found)) best = dd, found = n.items[q];
          }
        }
  }
  if (found < 0) return;
  // The element stays -1 here, which makes calc_mapped_value refuse element fields for such a
  // point.
  out->part = loc.nodes[found].first;
  out->nodes = 1;
  out->node[0] = loc.nodes[found].second;
  out->weight[0] = 1;
}

bool calc_mapped_value(const Calc_where_rec &w, const float *field, int count, int comps,
                       bool at_elements, float *out) {
  if (w.part < 0 || !field) return false;
  if (at_elements) {
    if (w.element < 0 || w.element >= count) return false;
    // Element values are taken as constant over the element, without weights. With count 100,
    // component 1 of element 7 is field[107].
    for (int c = 0; c < comps; c++) out[c] = field[(size_t)c * count + w.element];
    return true;
  }
  for (int c = 0; c < comps; c++) {
    double v = 0;
    for (int j = 0; j < w.nodes; j++) {
      // The same nodes are checked for each component, so a bad index is caught during the first
      // one, before out is written.
      if (w.node[j] < 0 || w.node[j] >= count) return false;
      v += w.weight[j] * field[(size_t)c * count + w.node[j]];
    }
    out[c] = (float)v;
  }
  return true;
}

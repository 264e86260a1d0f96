// Point location: shape functions of the element types, their inversion by
// Newton's method, and the binned (and for blocks walked) cell search. The
// module keeps each part's locator in the part (Ds_part_rec::locator), read
// and filled only by loc_part_locator.
#include "compute/locate_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const double INSIDE_EPS = 1e-6;  // parametric margin of "inside"
const double SURFACE_EPS = 0.05;  // distance from a surface cell, per cell size, still on it
                                 // (a trace's step leaves a curved surface a little)

// Parametric centre of each shape, where Newton's method starts.
const double Centre[6][3] = {{0.25, 0.25, 0.25}, {0.5, 0.5, 0.2}, {1 / 3.0, 1 / 3.0, 0.5},
                             {0.5, 0.5, 0.5},    {1 / 3.0, 1 / 3.0, 0}, {0.5, 0.5, 0}};

int shape_dim(int shape) { return shape == LOC_TRI || shape == LOC_QUAD ? 2 : 3; }

int shape_of_type(int type) {
  switch (type) {
    case DS_TETRA4: case DS_TETRA10: return LOC_TET;
    case DS_PYRAMID5: case DS_PYRAMID13: return LOC_PYRAMID;
    case DS_PENTA6: case DS_PENTA15: return LOC_WEDGE;
    case DS_HEXA8: case DS_HEXA20: return LOC_HEX;
    case DS_TRIA3: case DS_TRIA6: return LOC_TRI;
    case DS_QUAD4: case DS_QUAD8: return LOC_QUAD;
    default: return LOC_NONE;
  }
}

bool in_shape(int shape, const double p[3], double e) {
  auto unit = [e](double v) { return v >= -e && v <= 1 + e; };
  switch (shape) {
    case LOC_TET: return p[0] >= -e && p[1] >= -e && p[2] >= -e && p[0] + p[1] + p[2] <= 1 + e;
    case LOC_WEDGE: return p[0] >= -e && p[1] >= -e && p[0] + p[1] <= 1 + e && unit(p[2]);
    case LOC_TRI: return p[0] >= -e && p[1] >= -e && p[0] + p[1] <= 1 + e;
    case LOC_QUAD: return unit(p[0]) && unit(p[1]);
    default: return unit(p[0]) && unit(p[1]) && unit(p[2]);
  }
}

// The Newton iteration of loc_parametric calls the helpers below a few times
// for each cell it evaluates (the bulk of locating a trace's points): they
// are inlined into it, the same operations in the same order.
#define LOC_INLINE inline __attribute__((always_inline))

LOC_INLINE double det3(const double a[3][3]) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
         a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// Whether a 3x3 matrix is regular against its scale; *d its determinant.
LOC_INLINE bool regular3(const double a[3][3], double *d) {
  double scale = 0;
  *d = det3(a);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) scale = std::max(scale, std::fabs(a[i][j]));
  return std::fabs(*d) > 1e-14 * scale * scale * scale;
}

// The inverse of a 3x3 matrix; false when singular against its scale.
LOC_INLINE bool invert3(const double a[3][3], double inv[3][3]) {
  double d;
  if (!regular3(a, &d)) return false;
  // The cofactors first, then the nine quotients in one loop, which the
  // compiler makes a few vector divisions (each quotient as rounded alone).
  double cof[9];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      cof[3 * i + j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
    }
  double *out = &inv[0][0];
  for (int k = 0; k < 9; k++) out[k] = cof[k] / d;
  return true;
}

}  // namespace

namespace {

// The weights of a shape fixed at compile time, so that the loops over its
// corners unroll; the sums keep their order, so the numbers are the same.
template <int Shape>
LOC_INLINE int shape_weights(const double p[3], double w[8], double dw[8][3]) {
  const double r = p[0], s = p[1], t = p[2];
  switch (Shape) {
    case LOC_TET: {
      const double ww[4] = {1 - r - s - t, r, s, t};
      const double d[4][3] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
      for (int i = 0; i < 4; i++) {
        w[i] = ww[i];
        for (int c = 0; c < 3; c++) dw[i][c] = d[i][c];
      }
      return 4;
    }
    case LOC_TRI: {
      const double ww[3] = {1 - r - s, r, s};
      const double d[3][3] = {{-1, -1, 0}, {1, 0, 0}, {0, 1, 0}};
      for (int i = 0; i < 3; i++) {
        w[i] = ww[i];
        for (int c = 0; c < 3; c++) dw[i][c] = d[i][c];
      }
      return 3;
    }
    case LOC_QUAD: {
      const double a[4] = {1 - r, r, r, 1 - r}, b[4] = {1 - s, 1 - s, s, s};
      const double da[4] = {-1, 1, 1, -1}, db[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; i++) {
        w[i] = a[i] * b[i];
        dw[i][0] = da[i] * b[i];
        dw[i][1] = a[i] * db[i];
        dw[i][2] = 0;
      }
      return 4;
    }
    case LOC_WEDGE: {
      const double tri[3] = {1 - r - s, r, s};
      const double dtri[3][2] = {{-1, -1}, {1, 0}, {0, 1}};
      for (int i = 0; i < 6; i++) {
        const int b = i % 3;
        const double h = i < 3 ? 1 - t : t, dh = i < 3 ? -1 : 1;
        w[i] = tri[b] * h;
        dw[i][0] = dtri[b][0] * h;
        dw[i][1] = dtri[b][1] * h;
        dw[i][2] = tri[b] * dh;
      }
      return 6;
    }
    case LOC_PYRAMID:
    case LOC_HEX: {
      // The base quadrilateral's weights times (1 - t); a pyramid's apex
      // takes t, a hexahedron's top face the base weights times t.
      const double a[4] = {1 - r, r, r, 1 - r}, b[4] = {1 - s, 1 - s, s, s};
      const double da[4] = {-1, 1, 1, -1}, db[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; i++) {
        w[i] = a[i] * b[i] * (1 - t);
        dw[i][0] = da[i] * b[i] * (1 - t);
        dw[i][1] = a[i] * db[i] * (1 - t);
        dw[i][2] = -a[i] * b[i];
      }
      if (Shape == LOC_PYRAMID) {
        w[4] = t;
        dw[4][0] = dw[4][1] = 0;
        dw[4][2] = 1;
        return 5;
      }
      for (int i = 0; i < 4; i++) {
        w[4 + i] = a[i] * b[i] * t;
        dw[4 + i][0] = da[i] * b[i] * t;
        dw[4 + i][1] = a[i] * db[i] * t;
        dw[4 + i][2] = a[i] * b[i];
      }
      return 8;
    }
    default: return 0;
  }
}

}  // namespace

int loc_shape_weights(int shape, const double p[3], double w[8], double dw[8][3]) {
  switch (shape) {
    case LOC_TET: return shape_weights<LOC_TET>(p, w, dw);
    case LOC_PYRAMID: return shape_weights<LOC_PYRAMID>(p, w, dw);
    case LOC_WEDGE: return shape_weights<LOC_WEDGE>(p, w, dw);
    case LOC_HEX: return shape_weights<LOC_HEX>(p, w, dw);
    case LOC_TRI: return shape_weights<LOC_TRI>(p, w, dw);
    case LOC_QUAD: return shape_weights<LOC_QUAD>(p, w, dw);
    default: return 0;
  }
}

namespace {

// Corners of each shape.
constexpr int Corners[6] = {4, 5, 6, 8, 3, 4};

// The sums of a cell's corners x (n of them) at weights w with gradients
// dw: out[c] = start[c] + w[i] x[i][c] over i and jac[c][d] = 0 + x[i][c]
// dw[i][d] over i, each in the order of the corners, two sums at a time (a
// pair of doubles: each multiplied and added as alone, the same numbers).
typedef double Loc_pair __attribute__((vector_size(16)));
template <int n>
LOC_INLINE void sums(const double (*x)[3], const double w[8], const double dw[8][3], const double start[3],
                     double out[3], double jac[3][3]) {
  for (int c = 0; c < 3; c++) {
    Loc_pair j01 = {0, 0}, j2f = {0, start[c]};
    for (int i = 0; i < n; i++) {
      const Loc_pair xc = {x[i][c], x[i][c]};
      const Loc_pair d01 = {dw[i][0], dw[i][1]}, d2w = {dw[i][2], w[i]};
      j01 += xc * d01;
      j2f += xc * d2w;
    }
    jac[c][0] = j01[0];
    jac[c][1] = j01[1];
    jac[c][2] = j2f[0];
    out[c] = j2f[1];
  }
}

// loc_parametric of a shape fixed at compile time. With only_inside, a
// volume cell that does not hold the point gets its parametric coordinates
// alone (the weights and gradients left out; the same failures reported);
// a cell that holds it gets everything.
template <int Shape>
bool parametric(const double (*x)[3], const double pt[3], Loc_hit_rec *hit, bool *inside,
                double *off, bool only_inside = false) {
  const bool surface = shape_dim(Shape) == 2;
  double p[3] = {Centre[Shape][0], Centre[Shape][1], Centre[Shape][2]};
  double w[8], dw[8][3], jac[3][3], inv[3][3];
  constexpr int n = Corners[Shape];
  bool settled = false;
  for (int it = 0; it < 40 && !settled; it++) {
    shape_weights<Shape>(p, w, dw);
    const double offset[3] = {-pt[0], -pt[1], -pt[2]};
    double f[3];
    sums<n>(x, w, dw, offset, f, jac);
    double dp[3] = {0, 0, 0};
    if (surface) {
      // Gauss-Newton in the two parametric directions: the nearest point.
      double a = 0, b = 0, d = 0, g0 = 0, g1 = 0;
      for (int c = 0; c < 3; c++) {
        a += jac[c][0] * jac[c][0];
        b += jac[c][0] * jac[c][1];
        d += jac[c][1] * jac[c][1];
        g0 += jac[c][0] * f[c];
        g1 += jac[c][1] * f[c];
      }
      double det = a * d - b * b;
      if (!(det > 1e-14 * (a * d))) return false;
      dp[0] = -(d * g0 - b * g1) / det;
      dp[1] = -(a * g1 - b * g0) / det;
    } else {
      if (!invert3(jac, inv)) return false;
      for (int d = 0; d < 3; d++) dp[d] = -(inv[d][0] * f[0] + inv[d][1] * f[1] + inv[d][2] * f[2]);
    }
    double step = 0;
    for (int d = 0; d < 3; d++) {
      p[d] += dp[d];
      step = std::max(step, std::fabs(dp[d]));
    }
    if (!(std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2]) < 1e6)) return false;
    settled = step < 1e-12;
  }
  // Weights and gradients at the solution.
  shape_weights<Shape>(p, w, dw);
  if (only_inside && !surface && !(settled && in_shape(Shape, p, INSIDE_EPS))) {
    // Outside: the Jacobian at the solution only checked as the inversion below would.
    for (int c = 0; c < 3; c++) {
      jac[c][0] = jac[c][1] = jac[c][2] = 0;
      for (int i = 0; i < n; i++)
        for (int d = 0; d < 3; d++) jac[c][d] += x[i][c] * dw[i][d];
    }
    double det;
    if (!regular3(jac, &det)) return false;
    for (int d = 0; d < 3; d++) hit->pc[d] = p[d];
    return true;
  }
  const double origin[3] = {0, 0, 0};
  double pos[3];
  sums<n>(x, w, dw, origin, pos, jac);
  double lo[3], hi[3];
  for (int c = 0; c < 3; c++) {
    lo[c] = hi[c] = x[0][c];
    for (int i = 1; i < n; i++) {
      lo[c] = std::min(lo[c], x[i][c]);
      hi[c] = std::max(hi[c], x[i][c]);
    }
  }
  hit->size = std::max(hi[0] - lo[0], std::max(hi[1] - lo[1], hi[2] - lo[2]));
  for (int c = 0; c < 3; c++) hit->normal[c] = 0;
  if (surface) {
    // The plane's normal completes the Jacobian; gradients lie in the plane.
    double nx = jac[1][0] * jac[2][1] - jac[2][0] * jac[1][1];
    double ny = jac[2][0] * jac[0][1] - jac[0][0] * jac[2][1];
    double nz = jac[0][0] * jac[1][1] - jac[1][0] * jac[0][1];
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 0)) return false;
    hit->normal[0] = nx / len;
    hit->normal[1] = ny / len;
    hit->normal[2] = nz / len;
    for (int c = 0; c < 3; c++) jac[c][2] = hit->normal[c];
    *off = std::sqrt((pos[0] - pt[0]) * (pos[0] - pt[0]) + (pos[1] - pt[1]) * (pos[1] - pt[1]) +
                     (pos[2] - pt[2]) * (pos[2] - pt[2]));
  }
  if (!invert3(jac, inv)) return false;
  hit->n = n;
  for (int i = 0; i < n; i++) {
    hit->w[i] = w[i];
    for (int c = 0; c < 3; c++)
      hit->dw[i][c] = dw[i][0] * inv[0][c] + dw[i][1] * inv[1][c] + dw[i][2] * inv[2][c];
  }
  for (int d = 0; d < 3; d++) hit->pc[d] = p[d];
  *inside = settled && in_shape(Shape, p, INSIDE_EPS) &&
            (!surface || *off <= SURFACE_EPS * std::max(hit->size, 1e-30));
  return true;
}

}  // namespace

namespace {

bool parametric_of(int shape, const double (*x)[3], const double pt[3], Loc_hit_rec *hit,
                   bool *inside, double *off, bool only_inside) {
  *inside = false;
  *off = 0;
  switch (shape) {
    case LOC_TET: return parametric<LOC_TET>(x, pt, hit, inside, off, only_inside);
    case LOC_PYRAMID: return parametric<LOC_PYRAMID>(x, pt, hit, inside, off, only_inside);
    case LOC_WEDGE: return parametric<LOC_WEDGE>(x, pt, hit, inside, off, only_inside);
    case LOC_HEX: return parametric<LOC_HEX>(x, pt, hit, inside, off, only_inside);
    case LOC_TRI: return parametric<LOC_TRI>(x, pt, hit, inside, off, only_inside);
    case LOC_QUAD: return parametric<LOC_QUAD>(x, pt, hit, inside, off, only_inside);
    default: return false;
  }
}

}  // namespace

bool loc_parametric(int shape, const double (*x)[3], const double pt[3], Loc_hit_rec *hit,
                    bool *inside, double *off) {
  return parametric_of(shape, x, pt, hit, inside, off, false);
}

// ---- the locator ---------------------------------------------------------------

Loc_locator::Loc_locator(const Ds_part_rec &p) : p_(p) {
  if (p.structured) {
    const int d = ds_block_dims(p);
    if (d < 2) return;
    dim_ = d;
    block_ = true;
    for (int a = 0; a < 3; a++) nc_[a] = p.ijk[a] > 1 ? p.ijk[a] - 1 : 1;
    corner_count_ = ds_cell_corners(p, 0, corner_step_);  // cell 0: the corners' steps
    const int all = nc_[0] * nc_[1] * nc_[2];
    if (ds_domain_drops(p)) {
      cell_of_block_.assign(all, -1);
      int v[8];
      for (int c = 0; c < all; c++)
        if (ds_cell_kept(p, v, ds_cell_corners(p, c, v))) {
          cell_of_block_[c] = (int)block_cell_.size();
          block_cell_.push_back(c);
        }
      cell_count_ = (int)block_cell_.size();
    } else {
      cell_count_ = all;
    }
    build_chunks();
    return;
  } else {
    off_ = &p.elem_off;
    conn_ = &p.elem_conn;
    int best = 0;
    for (unsigned char t : p.elem_type)
      if (shape_of_type(t) != LOC_NONE) best = std::max(best, Ds_elem_types[t].dim);
    dim_ = best;
    for (size_t e = 0; e < p.elem_type.size(); e++) {
      int s = shape_of_type(p.elem_type[e]);
      if (s == LOC_NONE || Ds_elem_types[p.elem_type[e]].dim != best) continue;
      elems_.push_back((int)e);
      shape_.push_back((unsigned char)s);
      value_index_.push_back((int)e);
    }
    cell_count_ = (int)elems_.size();
  }
  build_bins(cell_count_, [this](int c, float b[6]) { cell_box(c, b); });
}

Loc_locator::Loc_locator(const Ds_part_rec &p, const Ds_rep_rec &rep, const Ds_ints &origins)
    : p_(p) {
  off_ = &rep.offsets;
  conn_ = &rep.conn;
  for (int e = 0; e < rep.elements(); e++) {
    int n = rep.offsets[e + 1] - rep.offsets[e];
    if (n != 3 && n != 4) continue;
    elems_.push_back(e);
    shape_.push_back(n == 3 ? LOC_TRI : LOC_QUAD);
    value_index_.push_back(e < (int)origins.size() ? origins[e] : -1);
  }
  cell_count_ = (int)elems_.size();
  dim_ = cell_count_ ? 2 : 0;
  build_bins(cell_count_, [this](int c, float b[6]) { cell_box(c, b); });
}

int Loc_locator::corners_of(int c, int nodes[8], int *shape) const {
  if (block_) {
    // ds_cell_corners, its steps found once.
    const int bc = block_cell_.empty() ? c : block_cell_[c];
    const int base = bc % nc_[0] + bc / nc_[0] % nc_[1] * p_.ijk[0] +
                     bc / (nc_[0] * nc_[1]) * (p_.ijk[0] * p_.ijk[1]);
    *shape = dim_ == 3 ? LOC_HEX : LOC_QUAD;
    for (int q = 0; q < corner_count_; q++) nodes[q] = base + corner_step_[q];
    return corner_count_;
  }
  *shape = shape_[c];
  const int e = elems_[c], from = (*off_)[e];
  double w[8], dw[8][3];
  const double centre[3] = {0, 0, 0};
  int n = loc_shape_weights(*shape, centre, w, dw);
  for (int i = 0; i < n; i++) nodes[i] = (*conn_)[from + i];
  return n;
}

bool Loc_locator::eval(int c, const double x[3], Loc_hit_rec *hit, bool *inside) const {
  return eval(c, x, hit, inside, false);
}

bool Loc_locator::eval(int c, const double x[3], Loc_hit_rec *hit, bool *inside,
                       bool only_inside) const {
  *inside = false;
  if (c < 0 || c >= cell_count_) return false;
  int nodes[8], shape = LOC_NONE;
  int n = corners_of(c, nodes, &shape);
  // The coordinate arrays once for the corners (each a check of the array's
  // state when indexed one value at a time).
  const float *xs = p_.x.data(), *ys = p_.y.data(), *zs = p_.z.data();
  double corners[8][3];
  for (int i = 0; i < n; i++) {
    corners[i][0] = xs[nodes[i]];
    corners[i][1] = ys[nodes[i]];
    corners[i][2] = zs[nodes[i]];
  }
  double off = 0;
  if (!parametric_of(shape, corners, x, hit, inside, &off, only_inside)) return false;
  hit->cell = c;
  for (int i = 0; i < n; i++) hit->nodes[i] = nodes[i];
  if (block_)
    hit->value_index = p_.cut && !block_cell_.empty() ? c : (block_cell_.empty() ? c : block_cell_[c]);
  else
    hit->value_index = value_index_[c];
  return true;
}

double Loc_locator::margin(const float b[6]) const {
  return (1e-6 + (dim_ == 2 ? SURFACE_EPS : 0)) * std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
}

bool Loc_locator::try_cell(int c, const double x[3], Loc_hit_rec *hit, bool *inside) const {
  float b[6];
  cell_box(c, b);
  const double m = margin(b);
  if (x[0] < b[0] - m || x[0] > b[1] + m || x[1] < b[2] - m || x[1] > b[3] + m ||
      x[2] < b[4] - m || x[2] > b[5] + m) {
    *inside = false;
    return false;
  }
  return eval(c, x, hit, inside);
}

// A block walk: from cell `from`, one cell at a time toward the point along
// the directions whose parametric coordinate lies outside the cell. A cell
// the caller has evaluated already (a hint) is not evaluated again: its
// parametric coordinates set the first move.
bool Loc_locator::walk(const double x[3], int bc, Loc_hit_rec *hit,
                       const Loc_hit_rec *first) const {
  int at[3] = {bc % nc_[0], bc / nc_[0] % nc_[1], bc / (nc_[0] * nc_[1])};
  int used[3], d = 0;
  for (int a = 0; a < 3; a++)
    if (p_.ijk[a] > 1) used[d++] = a;
  const int limit = 2 * (nc_[0] + nc_[1] + nc_[2]) + 8;
  for (int step = 0; step < limit; step++) {
    int cell = at[0] + nc_[0] * (at[1] + nc_[1] * at[2]);
    int c = cell_of_block_.empty() ? cell : cell_of_block_[cell];
    bool inside = false;
    Loc_hit_rec h;
    double pc[3];
    if (step == 0 && first) {
      for (int a = 0; a < 3; a++) pc[a] = first->pc[a];
    } else if (c >= 0) {
      if (!eval(c, x, &h, &inside, true)) return false;
      if (inside) {
        *hit = h;
        return true;
      }
    } else {
      // A dropped cell: its parametric coordinates still point the way.
      int nodes[8], shape = LOC_NONE;
      int n = ds_cell_corners(p_, cell, nodes);
      shape = dim_ == 3 ? LOC_HEX : LOC_QUAD;
      double corners[8][3], off = 0;
      for (int i = 0; i < n; i++) {
        corners[i][0] = p_.x[nodes[i]];
        corners[i][1] = p_.y[nodes[i]];
        corners[i][2] = p_.z[nodes[i]];
      }
      if (!loc_parametric(shape, corners, x, &h, &inside, &off)) return false;
      if (inside) return false;
    }
    if (!(step == 0 && first))
      for (int a = 0; a < 3; a++) pc[a] = h.pc[a];
    bool moved = false;
    for (int u = 0; u < d; u++) {
      const int a = used[u];
      if (pc[u] < -INSIDE_EPS && at[a] > 0) {
        at[a]--;
        moved = true;
      } else if (pc[u] > 1 + INSIDE_EPS && at[a] < nc_[a] - 1) {
        at[a]++;
        moved = true;
      }
    }
    if (!moved) return false;
  }
  return false;
}

bool Loc_locator::find(const double x[3], int hint, Loc_hit_rec *hit) const {
  if (cell_count_ == 0) return false;
  bool inside = false;
  if (hint >= 0 && hint < cell_count_ && eval(hint, x, hit, &inside, true)) {
    if (inside) return true;
    // The walk moves on from the hint's evaluation (a degenerate hint
    // cell stops a walk from it at once).
    if (block_ && walk(x, block_cell_.empty() ? hint : block_cell_[hint], hit, hit)) return true;
  }
  int b[3];
  for (int a = 0; a < 3; a++) {
    // A point within a cell's margin beyond the part's box (on its outer
    // surface, or a little off a flat surface part) is in the edge bins.
    double f = (x[a] - lo_[a]) / step_[a];
    const double reach = reach_ / step_[a] + 1e-9;
    if (!(f >= -reach && f <= nb_[a] + reach)) return false;
    b[a] = std::min(nb_[a] - 1, std::max(0, (int)f));
  }
  const int bin = b[0] + nb_[0] * (b[1] + nb_[1] * b[2]);
  if (block_) {
    // Each chunk whose box holds the point: a walk from its middle cell.
    for (int k = bin_at_[bin]; k < bin_at_[bin + 1]; k++) {
      const int q = bin_list_[k];
      const float *bx = &chunk_box_[6 * (size_t)q];
      const double m = margin(bx);
      if (x[0] < bx[0] - m || x[0] > bx[1] + m || x[1] < bx[2] - m || x[1] > bx[3] + m ||
          x[2] < bx[4] - m || x[2] > bx[5] + m)
        continue;
      const int at[3] = {q % nch_[0], q / nch_[0] % nch_[1], q / (nch_[0] * nch_[1])};
      int mid[3];
      for (int a = 0; a < 3; a++) mid[a] = std::min(nc_[a] - 1, at[a] * CHUNK + CHUNK / 2);
      if (walk(x, mid[0] + nc_[0] * (mid[1] + nc_[1] * mid[2]), hit)) return true;
    }
    return false;
  }
  // On a surface the nearest cell holding the point wins.
  double best = -1;
  Loc_hit_rec h;
  for (int k = bin_at_[bin]; k < bin_at_[bin + 1]; k++) {
    const int c = bin_list_[k];
    if (!try_cell(c, x, &h, &inside) || !inside) continue;
    if (dim_ != 2) {
      *hit = h;
      return true;
    }
    double off = 0;
    for (int i = 0; i < h.n; i++) {
      const double pos[3] = {p_.x[h.nodes[i]], p_.y[h.nodes[i]], p_.z[h.nodes[i]]};
      for (int cc = 0; cc < 3; cc++) off += h.w[i] * (pos[cc] - x[cc]) * h.normal[cc];
    }
    off = std::fabs(off);
    if (best < 0 || off < best) {
      best = off;
      *hit = h;
    }
  }
  return best >= 0;
}

void Loc_locator::cell_box(int c, float b[6]) const {
  int nodes[8], shape;
  const int k = corners_of(c, nodes, &shape);
  b[0] = b[1] = p_.x[nodes[0]];
  b[2] = b[3] = p_.y[nodes[0]];
  b[4] = b[5] = p_.z[nodes[0]];
  for (int i = 1; i < k; i++) {
    const float v[3] = {p_.x[nodes[i]], p_.y[nodes[i]], p_.z[nodes[i]]};
    for (int a = 0; a < 3; a++) {
      b[2 * a] = std::min(b[2 * a], v[a]);
      b[2 * a + 1] = std::max(b[2 * a + 1], v[a]);
    }
  }
}

namespace {

// The least and the largest of n floats (numbers alone: a NaN is passed
// over; +inf and -inf when there is none), in lanes that do not wait on
// each other: the order does not change a minimum or a maximum.
void float_range(const float *v, size_t n, float *lo, float *hi) {
  constexpr int L = 8;
  float l[L], h[L];
  for (int k = 0; k < L; k++) {
    l[k] = INFINITY;
    h[k] = -INFINITY;
  }
  size_t i = 0;
  for (; i + L <= n; i += L)
    for (int k = 0; k < L; k++) {
      l[k] = std::min(l[k], v[i + k]);
      h[k] = std::max(h[k], v[i + k]);
    }
  for (; i < n; i++) {
    l[0] = std::min(l[0], v[i]);
    h[0] = std::max(h[0], v[i]);
  }
  for (int k = 1; k < L; k++) {
    l[0] = std::min(l[0], l[k]);
    h[0] = std::max(h[0], h[k]);
  }
  *lo = l[0];
  *hi = h[0];
}

}  // namespace

void Loc_locator::node_range(double lo[3], double hi[3]) const {
  // A block's chunks hold all its nodes: their boxes give the range, unless
  // one starts at a coordinate that is not a number (its box is then not
  // the range of the numbers in it).
  const size_t boxes = chunk_box_.size() / 6;
  bool from_chunks = block_ && boxes > 0;
  for (size_t k = 0; k < 6 * boxes && from_chunks; k++) from_chunks = !std::isnan(chunk_box_[k]);
  const Ds_coords *xyz[3] = {&p_.x, &p_.y, &p_.z};
  for (int a = 0; a < 3; a++) {
    float l = INFINITY, h = -INFINITY;
    if (from_chunks) {
      for (size_t q = 0; q < boxes; q++) {
        l = std::min(l, chunk_box_[6 * q + 2 * a]);
        h = std::max(h, chunk_box_[6 * q + 2 * a + 1]);
      }
    } else {
      float_range(xyz[a]->data(), xyz[a]->size(), &l, &h);
    }
    lo[a] = std::min(1e300, (double)l);
    hi[a] = std::max(-1e300, (double)h);
  }
}

// The bins over the items (cells, or a block's chunks) whose boxes box(k)
// gives: about one bin per four items over the box of the part's nodes.
template <class Box>
void Loc_locator::build_bins(int n, Box box) {
  if (n == 0) {
    bin_at_.assign(2, 0);
    return;
  }
  double lo[3], hi[3];
  node_range(lo, hi);
  double ext[3], span = 0;
  for (int a = 0; a < 3; a++) {
    ext[a] = hi[a] - lo[a];
    span = std::max(span, ext[a]);
  }
  int spanned = 0;
  double volume = 1;
  for (int a = 0; a < 3; a++)
    if (ext[a] > 1e-6 * span) {
      spanned++;
      volume *= ext[a];
    }
  const double target = std::max(1.0, std::min(n / 4.0, 4e6));
  const double h = spanned ? std::pow(volume / target, 1.0 / spanned) : 1;
  for (int a = 0; a < 3; a++) {
    nb_[a] = ext[a] > 1e-6 * span && h > 0
                 ? (int)std::min(1024.0, std::max(1.0, std::ceil(ext[a] / h)))
                 : 1;
    lo_[a] = lo[a] - 1e-9 * span;
    step_[a] = std::max((ext[a] + 2e-9 * span) / nb_[a], 1e-30);
  }
  const long bins = (long)nb_[0] * nb_[1] * nb_[2];
  auto each_bin = [&](int k, auto visit) {
    float b[6];
    box(k, b);
    // Binned with the margin its cells accept, so a point that close to
    // an item is looked for in it.
    const double m = margin(b);
    reach_ = std::max(reach_, m);
    for (int a = 0; a < 3; a++) {
      b[2 * a] = (float)(b[2 * a] - m);
      b[2 * a + 1] = (float)(b[2 * a + 1] + m);
    }
    int r0[3], r1[3];
    for (int a = 0; a < 3; a++) {
      r0[a] = std::min(nb_[a] - 1, std::max(0, (int)((b[2 * a] - lo_[a]) / step_[a])));
      r1[a] = std::min(nb_[a] - 1, std::max(0, (int)((b[2 * a + 1] - lo_[a]) / step_[a])));
    }
    for (int z = r0[2]; z <= r1[2]; z++)
      for (int y = r0[1]; y <= r1[1]; y++)
        for (int x = r0[0]; x <= r1[0]; x++) visit(x + nb_[0] * (y + (long)nb_[1] * z));
  };
  bin_at_.assign(bins + 1, 0);
  for (int k = 0; k < n; k++) each_bin(k, [this](long b) { bin_at_[b + 1]++; });
  for (long b = 0; b < bins; b++) bin_at_[b + 1] += bin_at_[b];
  bin_list_.assign(bin_at_[bins], 0);
  std::vector<int> fill(bin_at_.begin(), bin_at_.end() - 1);
  for (int k = 0; k < n; k++) each_bin(k, [&](long b) { bin_list_[fill[b]++] = k; });
}

// A block's chunks: CHUNK cells a side (fewer at the far ends), with the
// boxes of their nodes.
void Loc_locator::build_chunks() {
  int used[3] = {0, 0, 0};
  for (int a = 0; a < 3; a++) {
    used[a] = p_.ijk[a] > 1;
    nch_[a] = used[a] ? (nc_[a] + CHUNK - 1) / CHUNK : 1;
  }
  const int chunks = nch_[0] * nch_[1] * nch_[2];
  chunk_box_.assign(6 * (size_t)chunks, 0.0f);
  const int ni = p_.ijk[0], nj = p_.ijk[1];
#pragma omp parallel for schedule(static) if (chunks > 256)
  for (int q = 0; q < chunks; q++) {
    const int at[3] = {q % nch_[0], q / nch_[0] % nch_[1], q / (nch_[0] * nch_[1])};
    int from[3], to[3];
    for (int a = 0; a < 3; a++) {
      from[a] = at[a] * CHUNK;
      to[a] = used[a] ? std::min(from[a] + CHUNK, nc_[a]) : 0;
    }
    // From the first node, then every node in order (the first again
    // changes nothing), held in locals: the box is not read back from memory
    // the coordinates might share.
    const float *xyz[3] = {p_.x.data(), p_.y.data(), p_.z.data()};
    const long first = from[0] + (long)ni * (from[1] + (long)nj * from[2]);
    float lo[3], hi[3];
    for (int a = 0; a < 3; a++) lo[a] = hi[a] = xyz[a][first];
    for (int k = from[2]; k <= to[2]; k++)
      for (int j = from[1]; j <= to[1]; j++)
        for (int i = from[0]; i <= to[0]; i++) {
          const long node = i + (long)ni * (j + (long)nj * k);
          for (int a = 0; a < 3; a++) {
            const float v = xyz[a][node];
            lo[a] = std::min(lo[a], v);
            hi[a] = std::max(hi[a], v);
          }
        }
    float *b = &chunk_box_[6 * (size_t)q];
    for (int a = 0; a < 3; a++) {
      b[2 * a] = lo[a];
      b[2 * a + 1] = hi[a];
    }
  }
  build_bins(chunks, [this](int q, float b[6]) {
    for (int k = 0; k < 6; k++) b[k] = chunk_box_[6 * (size_t)q + k];
  });
}

// ---- kept locators -----------------------------------------------------------------

namespace {

struct Kept_rec {
  const Ds_part_rec *part;
  unsigned generation;
  const float *x;
  size_t nodes, elems;
  uint64_t print;
  std::unique_ptr<Loc_locator> loc;
};

// A fingerprint of the part's geometry: its counts and the coordinates of
// up to 64 nodes spread over it, so that another part made at the same
// place in memory is not taken for the one a locator was built for.
uint64_t fingerprint(const Ds_part_rec &p) {
  uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
  mix(p.x.size());
  mix(p.elem_conn.size());
  mix((uint64_t)p.ijk[0] << 40 ^ (uint64_t)p.ijk[1] << 20 ^ (uint64_t)p.ijk[2]);
  const size_t n = p.x.size();
  for (size_t k = 0; n && k < 64; k++) {
    const size_t i = k * (n - 1) / 63;
    uint32_t b[3];
    memcpy(&b[0], &p.x[i], 4);
    memcpy(&b[1], &p.y[i], 4);
    memcpy(&b[2], &p.z[i], 4);
    mix(b[0]);
    mix(b[1]);
    mix(b[2]);
  }
  return h;
}

}  // namespace

const Loc_locator &loc_part_locator(const Ds_part_rec &p) {
  const size_t elems = p.structured ? (size_t)ds_elem_count(p) : p.elem_type.size();
  const uint64_t print = fingerprint(p);
  Kept_rec *k = static_cast<Kept_rec *>(p.locator.get());
  // A part moved to another place keeps the locator of its old place: the
  // locator refers to the part, so it is built again.
  if (!k || k->part != &p || k->generation != p.generation || k->x != p.x.data() ||
      k->nodes != p.x.size() || k->elems != elems || k->print != print) {
    p.locator.reset();  // the old locator's memory goes before the new one is built
    auto kept = std::make_shared<Kept_rec>();
    kept->loc.reset(new Loc_locator(p));
    kept->part = &p;
    kept->generation = p.generation;
    kept->x = p.x.data();
    kept->nodes = p.x.size();
    kept->elems = elems;
    kept->print = print;
    k = kept.get();
    p.locator = std::move(kept);
  }
  return *k->loc;
}

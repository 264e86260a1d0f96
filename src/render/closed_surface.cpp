// What the solid builder learnt of each part's solid object: whether its
// faces close round a volume, turned outward, and their box.  Kept here per
// part record, replaced at every build, dropped when the record goes.
#include "render/closed_surface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "model/part_attr.h"
#include "model/part_table.h"

namespace {

// The geometry arrays a note was made from.
struct Geometry {
  int node_count = 0, element_count = 0;
  const int *elem_offsets = nullptr, *connectivity = nullptr;
  float **coords = nullptr;
  explicit Geometry(const Part_rec *p = nullptr) {
    if (!p) return;
    node_count = p->node_count, element_count = p->element_count;
    elem_offsets = p->elem_offsets, connectivity = p->connectivity, coords = p->coords;
  }
  bool same(const Part_rec *p) const {
    return p->node_count == node_count && p->element_count == element_count &&
           p->elem_offsets == elem_offsets && p->connectivity == connectivity &&
           p->coords == coords;
  }
};

struct Closure : Geometry {
  float box[6];
};
// Parts whose current solid object is a closed surface turned outward.
std::unordered_map<const Part_rec *, Closure> Closed;
// Parts whose current solid object is their faces where their nodes are.
std::unordered_map<const Part_rec *, Geometry> In_place;

}  // namespace

int surface_closure(int node_count, int element_count, const int *elem_offsets,
                    const int *connectivity, float *const *coords, float box[6]) {
  if (node_count <= 0 || element_count <= 0 || !elem_offsets || !connectivity || !coords) return 0;
  // Directed edges a -> b of every face, gathered by a (counting sort).
  std::vector<int> start((size_t)node_count + 2, 0);
  long faces = 0;
  for (int e = 0; e < element_count; e++) {
    const int from = elem_offsets[e], n = elem_offsets[e + 1] - from;
    if (n < 3) continue;
    faces++;
    for (int k = 0; k < n; k++) {
      const int a = connectivity[from + k];
      if (a < 1 || a > node_count) return 0;
      start[a + 1]++;
    }
  }
  if (faces == 0) return 0;
  for (int a = 1; a <= node_count + 1; a++) start[a] += start[a - 1];
  std::vector<int> to(start[node_count + 1]);
  std::vector<int> fill(start.begin(), start.end() - 1);
  double volume = 0;
  bool first = true;
  for (int e = 0; e < element_count; e++) {
    const int from = elem_offsets[e], n = elem_offsets[e + 1] - from;
    if (n < 3) continue;
    const int *v = connectivity + from;
    const float *p0 = coords[v[0]];
    for (int k = 0; k < n; k++) {
      to[fill[v[k]]++] = v[(k + 1) % n];
      const float *c = coords[v[k]];
      for (int d = 0; d < 3; d++) {
        if (first || c[d] < box[2 * d]) box[2 * d] = c[d];
        if (first || c[d] > box[2 * d + 1]) box[2 * d + 1] = c[d];
      }
      first = false;
    }
    // Six times the signed volume of the fan's tetrahedra with the origin.
    for (int k = 1; k + 1 < n; k++) {
      const float *p1 = coords[v[k]], *p2 = coords[v[k + 1]];
      volume += (double)p0[0] * ((double)p1[1] * p2[2] - (double)p1[2] * p2[1]) +
                (double)p0[1] * ((double)p1[2] * p2[0] - (double)p1[0] * p2[2]) +
                (double)p0[2] * ((double)p1[0] * p2[1] - (double)p1[1] * p2[0]);
    }
  }
  // Each edge a -> b once, and b -> a once: the ends of each node's edges
  // sorted, a repeat is its neighbour and the way back is searched for.
  for (int a = 1; a <= node_count; a++) std::sort(to.begin() + start[a], to.begin() + start[a + 1]);
  for (int a = 1; a <= node_count; a++)
    for (int s = start[a]; s < start[a + 1]; s++) {
      const int b = to[s];
      if (s > start[a] && to[s - 1] == b) return 0;
      auto back = std::equal_range(to.begin() + start[b], to.begin() + start[b + 1], a);
      if (back.second - back.first != 1) return 0;
    }
  return volume > 0 ? 1 : volume < 0 ? -1 : 0;
}

int cull_face_for(const float m[16]) {
  // The sign of the determinant says whether the transformation keeps the
  // turn of a face's corners on the screen or reverses it (a mirroring).  A
  // plain projection has a negative one: it takes the right-handed eye space
  // into left-handed clip space, z growing away from the eye.  Expanded along
  // the first column (m is column-major, element (row, col) at m[col*4+row]).
  auto at = [m](int row, int col) { return (double)m[col * 4 + row]; };
  double det = 0;
  for (int c = 0; c < 4; c++) {
    int r[3], k = 0;
    for (int i = 0; i < 4; i++)
      if (i != c) r[k++] = i;
    const double minor =
        at(r[0], 1) * (at(r[1], 2) * at(r[2], 3) - at(r[1], 3) * at(r[2], 2)) -
        at(r[0], 2) * (at(r[1], 1) * at(r[2], 3) - at(r[1], 3) * at(r[2], 1)) +
        at(r[0], 3) * (at(r[1], 1) * at(r[2], 2) - at(r[1], 2) * at(r[2], 1));
    det += (c % 2 ? -1 : 1) * at(c, 0) * minor;
  }
  return det < 0 ? GL_BACK : det > 0 ? GL_FRONT : 0;
}

bool box_beyond_near_plane(const float m[16], const float box[6]) {
  for (int c = 0; c < 8; c++) {
    const float x = box[c & 1], y = box[2 + ((c >> 1) & 1)], z = box[4 + ((c >> 2) & 1)];
    // Clip coordinates z and w; the near plane is z = -w.
    const double zc = (double)m[2] * x + (double)m[6] * y + (double)m[10] * z + m[14];
    const double wc = (double)m[3] * x + (double)m[7] * y + (double)m[11] * z + m[15];
    if (!(zc + wc > 1e-6 * (wc < 0 ? -wc : wc))) return false;
  }
  return true;
}

void closed_surface_note(const Part_rec *p, bool all_faces_whole, bool in_place) {
  Closed.erase(p);
  In_place.erase(p);
  if (p && in_place) In_place[p] = Geometry(p);
  if (!p || !all_faces_whole || p->type != PART_MODEL || !p->attributes) return;
  const int rep = our_rint(p->attributes[SLOT_ELT_REP]);
  if (rep != ELT_REP_3D_BORDER_2D_FULL && rep != ELT_REP_BORDER) return;
  Closure c;
  static_cast<Geometry &>(c) = Geometry(p);
  if (surface_closure(p->node_count, p->element_count, p->elem_offsets, p->connectivity, p->coords,
                      c.box) == 1)
    Closed[p] = c;
}

static const Closure *noted(const Part_rec *p) {
  auto at = Closed.find(p);
  return at == Closed.end() || !at->second.same(p) ? nullptr : &at->second;
}

bool closed_surface_noted(const Part_rec *p) { return noted(p) != nullptr; }

int closed_surface_cull_face(const Part_rec *p) {
  const Closure *c = noted(p);
  if (!c) return 0;
  GLint planes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  for (int k = 0; k < planes && k < 8; k++)
    if (glIsEnabled(GL_CLIP_PLANE0 + k)) return 0;
  float mv[16], pr[16], mvp[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++) {
      float s = 0;
      for (int k = 0; k < 4; k++) s += pr[k * 4 + r] * mv[c * 4 + k];
      mvp[c * 4 + r] = s;
    }
  return box_beyond_near_plane(mvp, c->box) ? cull_face_for(mvp) : 0;
}

// ---- parts hidden inside a closed surface ---------------------------------------------

namespace {

double distance2(const double *a, const double *b) {
  double s = 0;
  for (int d = 0; d < 3; d++) s += (a[d] - b[d]) * (a[d] - b[d]);
  return s;
}

// Squared distance from q to the triangle a b c (its nearest point found by
// the region of the triangle's plane q falls in).
double triangle_distance2(const double *q, const double *a, const double *b, const double *c) {
  double ab[3], ac[3], aq[3], near[3];
  for (int d = 0; d < 3; d++) ab[d] = b[d] - a[d], ac[d] = c[d] - a[d], aq[d] = q[d] - a[d];
  auto dot = [](const double *u, const double *v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
  auto at = [&](double s, double t) {
    for (int d = 0; d < 3; d++) near[d] = a[d] + s * ab[d] + t * ac[d];
    return distance2(q, near);
  };
  const double d1 = dot(ab, aq), d2 = dot(ac, aq);
  if (d1 <= 0 && d2 <= 0) return distance2(q, a);
  double bq[3], cq[3];
  for (int d = 0; d < 3; d++) bq[d] = q[d] - b[d], cq[d] = q[d] - c[d];
  const double d3 = dot(ab, bq), d4 = dot(ac, bq);
  if (d3 >= 0 && d4 <= d3) return distance2(q, b);
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return at(d1 / (d1 - d3), 0);
  const double d5 = dot(ab, cq), d6 = dot(ac, cq);
  if (d6 >= 0 && d5 <= d6) return distance2(q, c);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return at(0, d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    for (int d = 0; d < 3; d++) near[d] = b[d] + w * (c[d] - b[d]);
    return distance2(q, near);
  }
  const double den = 1 / (va + vb + vc);
  return at(vb * den, vc * den);
}

// The triangles of a closed surface (each face a fan from its first
// corner, as it is drawn) in cells of a grid over its box, for the question
// whether a point lies within a distance of the surface.
struct Surface_grid {
  const Part_rec *part = nullptr;
  Geometry geometry;
  double lo[3] = {0, 0, 0}, size[3] = {1, 1, 1};
  int n[3] = {1, 1, 1};
  std::vector<int> start, tri;  // per cell its triangles' corners, 3 node numbers each
  float **coords = nullptr;

  void make(const Part_rec *p, const float box[6]) {
    part = p;
    geometry = Geometry(p);
    coords = p->coords;
    long count = 0;
    for (int e = 0; e < p->element_count; e++)
      count += std::max(0, p->elem_offsets[e + 1] - p->elem_offsets[e] - 2);
    const double side = std::cbrt(std::max(1.0, (double)count / 4));
    double span[3], most = 0;
    for (int d = 0; d < 3; d++) span[d] = box[2 * d + 1] - box[2 * d], most = std::max(most, span[d]);
    for (int d = 0; d < 3; d++) {
      n[d] = most > 0 ? std::max(1, std::min(256, (int)std::ceil(side * span[d] / most))) : 1;
      // A margin round the box: points just outside it still find its cells.
      lo[d] = box[2 * d] - 1e-3 * most - 1e-30;
      size[d] = (span[d] + 2e-3 * most + 2e-30) / n[d];
    }
    std::vector<int> cells;  // cell, then the triangle's three corners
    start.assign((size_t)n[0] * n[1] * n[2] + 1, 0);
    std::vector<int> corners;
    for (int e = 0; e < p->element_count; e++) {
      const int from = p->elem_offsets[e], k = p->elem_offsets[e + 1] - from;
      const int *v = p->connectivity + from;
      for (int t = 1; t + 1 < k; t++) {
        const int c3[3] = {v[0], v[t], v[t + 1]};
        int a[3], b[3];
        for (int d = 0; d < 3; d++) {
          double mn = coords[c3[0]][d], mx = mn;
          for (int j = 1; j < 3; j++) mn = std::min(mn, (double)coords[c3[j]][d]), mx = std::max(mx, (double)coords[c3[j]][d]);
          a[d] = cell_of(d, mn), b[d] = cell_of(d, mx);
        }
        for (int x = a[0]; x <= b[0]; x++)
          for (int y = a[1]; y <= b[1]; y++)
            for (int z = a[2]; z <= b[2]; z++) {
              const int cell = (z * n[1] + y) * n[0] + x;
              start[cell + 1]++;
              corners.insert(corners.end(), {cell, c3[0], c3[1], c3[2]});
            }
      }
    }
    for (size_t c = 1; c < start.size(); c++) start[c] += start[c - 1];
    tri.assign(3 * (size_t)start.back(), 0);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (size_t k = 0; k < corners.size(); k += 4) {
      const int at = fill[corners[k]]++;
      for (int j = 0; j < 3; j++) tri[3 * (size_t)at + j] = corners[k + 1 + j];
    }
  }
  int cell_of(int d, double x) const {
    const int c = (int)std::floor((x - lo[d]) / size[d]);
    return std::max(0, std::min(n[d] - 1, c));
  }
  // Whether q lies within within of a triangle of the surface.
  bool near(const double *q, double within) const {
    int a[3], b[3];
    for (int d = 0; d < 3; d++) a[d] = cell_of(d, q[d] - within), b[d] = cell_of(d, q[d] + within);
    const double limit = within * within;
    for (int x = a[0]; x <= b[0]; x++)
      for (int y = a[1]; y <= b[1]; y++)
        for (int z = a[2]; z <= b[2]; z++) {
          const int cell = (z * n[1] + y) * n[0] + x;
          for (int t = start[cell]; t < start[cell + 1]; t++) {
            double v[3][3];
            for (int j = 0; j < 3; j++)
              for (int d = 0; d < 3; d++) v[j][d] = coords[tri[3 * (size_t)t + j]][d];
            if (triangle_distance2(q, v[0], v[1], v[2]) <= limit) return true;
          }
        }
    return false;
  }
};

// The last closed surface asked about (the parts inside one border are
// asked about one after another).
Surface_grid Last_surface;

struct Inside_answer {
  Geometry child, parent;
  const Part_rec *parent_part;
  bool inside;
};
std::unordered_map<const Part_rec *, Inside_answer> Inside_answers;

bool find_inside(const Part_rec *c, const Part_rec *p, const Closure &closure) {
  if (c->node_count <= 0 || c->element_count <= 0 || !c->coords || !c->elem_offsets ||
      !c->connectivity)
    return false;
  const float *box = closure.box;
  double most = 0;
  for (int d = 0; d < 3; d++) most = std::max(most, (double)box[2 * d + 1] - box[2 * d]);
  // Nodes the cutting put on the surface are there to a rounding of their
  // coordinates.
  const double on = 1e-5 * most + 1e-30;
  for (int n = 1; n <= c->node_count; n++)
    for (int d = 0; d < 3; d++) {
      const float x = c->coords[n][d];
      if (!(x >= box[2 * d] - on && x <= box[2 * d + 1] + on)) return false;
    }
  if (Last_surface.part != p || !Last_surface.geometry.same(p) ||
      Last_surface.coords != p->coords)
    Last_surface.make(p, box);
  std::vector<char> node_on((size_t)c->node_count + 1, -1);
  auto node_on_surface = [&](int v) {
    if (node_on[v] < 0) {
      const double q[3] = {c->coords[v][0], c->coords[v][1], c->coords[v][2]};
      node_on[v] = Last_surface.near(q, on);
    }
    return node_on[v] == 1;
  };
  for (int e = 0; e < c->element_count; e++) {
    const int from = c->elem_offsets[e], k = c->elem_offsets[e + 1] - from;
    // Bars and points (a cut of a surface) lie in the surface they were cut from.
    if (k < 3) return false;
    const int *v = c->connectivity + from;
    bool all_on = true;
    double centre[3] = {0, 0, 0}, longest = 0;
    for (int j = 0; j < k; j++) {
      if (v[j] < 1 || v[j] > c->node_count) return false;
      if (all_on && !node_on_surface(v[j])) all_on = false;
      const float *a = c->coords[v[j]], *b = c->coords[v[(j + 1) % k]];
      double da[3] = {a[0], a[1], a[2]}, db[3] = {b[0], b[1], b[2]};
      longest = std::max(longest, distance2(da, db));
      for (int d = 0; d < 3; d++) centre[d] += a[d] / k;
    }
    // A face whose corners and middle are on the surface lies in it (the
    // middle of a face of four corners out of one plane is off either of
    // the triangles the surface draws it with by a little).
    if (all_on && Last_surface.near(centre, on + 0.05 * std::sqrt(longest))) return false;
  }
  return true;
}

}  // namespace

bool inside_closed_surface(const Part_rec *c, const Part_rec *p) {
  if (!c || !p || c == p || (c->type != PART_ISOSURFACE && c->type != PART_CLIP)) return false;
  if (c->children_count != 1 || !c->children || c->children[0] != p->number ||
      c->case_index != p->case_index)
    return false;
  auto placed = In_place.find(c);
  if (placed == In_place.end() || !placed->second.same(c)) return false;
  const Closure *closure = noted(p);
  if (!closure) return false;
  auto known = Inside_answers.find(c);
  if (known != Inside_answers.end() && known->second.parent_part == p &&
      known->second.child.same(c) && known->second.parent.same(p))
    return known->second.inside;
  const bool inside = find_inside(c, p, *closure);
  Inside_answers[c] = {Geometry(c), Geometry(p), p, inside};
  return inside;
}

// Subsets, developed and elevated surfaces (see derived_surfaces.h).
#include "compute/derived_surfaces.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "compute/compute.h"

namespace {

// Builds surface meshes whose nodes are single nodes of a parent part, and reshapes them.
// dv_surface_mesh and dv_subset_mesh renumber the parent nodes in use into a compact Dv_mesh,
// adding elements through add_element. dv_develop, dv_node_normals and dv_elevate take such a
// mesh; the first two read coordinates through v[0] of its nodes, so they need the part the mesh
// came from. dv_develop repeats none of the checks in dv_develop_ok, which therefore has to accept
// the settings first.
unsigned char polygon_type(int n) { return n == 3 ? DS_TRIA3 : n == 4 ? DS_QUAD4 : DS_NSIDED; }

// conn grows before off is pushed, because the new end offset is conn's size; off starts as {0}
// and so stays one longer than type and src.
void add_element(Dv_mesh *m, unsigned char type, const int *nodes, int n, int src) {
  m->conn.insert(m->conn.end(), nodes, nodes + n);
  m->type.push_back(type);
  m->off.push_back((int)m->conn.size());
  m->src.push_back(src);
}

// A vector of zero length is left as it is, so a caller can still test it for zero.
void unit(double *v) {
  double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l > 0)
    for (int d = 0; d < 3; d++) v[d] /= l;
}

}  // namespace

void dv_surface_mesh(Ds_part_rec *p, Dv_mesh *m) {
  *m = Dv_mesh();
  const Ds_rep_rec *rep = ds_rep(p, DS_REP_3D_BORDER_2D_FULL, 0);
  Ds_ints origin;
  // index is looked up by the part's node numbers and src needs an origin, so without a usable
  // representation the mesh stays empty.
  if (!rep || !rep->x.empty() || !ds_rep_origins(*p, *rep, &origin)) return;
  std::vector<int> index(ds_node_count(*p), -1);
  for (int e = 0; e < rep->elements(); e++) {
    const int n = rep->offsets[e + 1] - rep->offsets[e];
    // The loop that adds elements skips bars and points by the same test; were the two to differ,
    // it would meet nodes still at -1.
    if (n < 3) continue;
    for (int k = rep->offsets[e]; k < rep->offsets[e + 1]; k++) index[rep->conn[k]] = 0;
  }
  // Numbering in a pass of its own gives rising node order whatever the element order: marked
  // nodes 7, 2 and 5 become 2, 0 and 1.
  for (size_t k = 0; k < index.size(); k++)
    if (index[k] == 0) {
      index[k] = (int)m->nodes.size();
      m->nodes.push_back(dv_segment_point((int)k, (int)k, 0));
    }
  std::vector<int> c;
  for (int e = 0; e < rep->elements(); e++) {
    const int n = rep->offsets[e + 1] - rep->offsets[e];
    if (n < 3) continue;
    c.clear();
    for (int k = rep->offsets[e]; k < rep->offsets[e + 1]; k++) c.push_back(index[rep->conn[k]]);
    add_element(m, polygon_type(n), c.data(), n, origin[e]);
  }
}

// Items end at a comma or a line break; blank ones are skipped and not counted, so "1,,x" fails
// with bad_item 2. "2,4-6" gives 1, 3, 4, 5. Duplicates are kept, and on failure out still holds
// the items before the bad one.
bool dv_ranges(const std::string &text, std::vector<int> *out, int *bad_item) {
  out->clear();
  int item = 0;
  size_t at = 0;
  auto number = [](const std::string &s, long *v) {
    bool digit = false;
    long r = 0;
    for (char ch : s) {
      if (ch == ' ' || ch == '\t') continue;
      // The bound is tested before multiplying, so r ends at 1000000009 at most, which fits a
      // 32-bit long.
      if (!isdigit((unsigned char)ch) || r > 100000000) return false;
      r = r * 10 + (ch - '0');
      digit = true;
    }
    *v = r;
    return digit;
  };
  while (at <= text.size()) {
    size_t comma = text.find_first_of(",\n", at);
    std::string s = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    at = comma == std::string::npos ? text.size() + 1 : comma + 1;
    if (s.find_first_not_of(" \t") == std::string::npos) continue;
    item++;
    size_t dash = s.find('-');
    long a = 0, b = 0;
    // Without a dash, substr takes the whole item; a leading minus leaves an empty first number,
    // which fails.
    bool ok = number(s.substr(0, dash), &a) && a >= 1;
    if (ok && dash != std::string::npos) ok = number(s.substr(dash + 1), &b) && b >= a;
    if (!ok) {
      *bad_item = item;
      return false;
    }
    if (dash == std::string::npos) b = a;
    // The cap limits what one text can allocate; numbers past it are dropped without an error.
    for (long k = a; k <= b && out->size() < 50000000; k++) out->push_back((int)(k - 1));
  }
  return true;
}

// Nodes are numbered on first use: node() looks k up in index and adds it when new, so elements
// sharing a corner share the mesh node. An element listed twice is added twice.
void dv_subset_mesh(const Ds_part_rec &p, const std::vector<int> &nodes,
                    const std::vector<int> &elems, Dv_mesh *m) {
  *m = Dv_mesh();
  const int pn = ds_node_count(p), slots = dv_element_slots(p);
  std::vector<int> value_index;
  dv_value_index(p, &value_index);
  std::vector<int> index(pn, -1);
  auto node = [&](int k) {
    if (index[k] < 0) {
      index[k] = (int)m->nodes.size();
      m->nodes.push_back(dv_segment_point(k, k, 0));
    }
    return index[k];
  };
  int c[64];
  std::vector<int> mine;
  for (int e : elems) {
    if (e < 0 || e >= slots) continue;
    const int src = value_index.empty() ? e : value_index[e];
    const int n = dv_corners(p, e, c);
    // Tested before node() runs, so that a cell the domain drops leaves no stray nodes behind.
    if (src < 0 || n <= 0) continue;
    mine.clear();
    for (int q = 0; q < n; q++) mine.push_back(node(c[q]));
    unsigned char t;
    if (p.structured) {
      static const unsigned char By_corners[9] = {DS_POINT, DS_POINT, DS_BAR2, DS_POINT, DS_QUAD4,
                                                  DS_POINT, DS_POINT, DS_POINT, DS_HEXA8};
      t = By_corners[n];
    } else {
      // Indexed by element type, so the order must match Ds_elem_type. Quadratic types map to
      // their linear ones, since the element is made from its corners.
      static const unsigned char Linear[DS_ELEM_TYPES] = {
          DS_POINT,   DS_BAR2,  DS_BAR2,  DS_TRIA3, DS_TRIA3, DS_QUAD4, DS_QUAD4, DS_TETRA4,
          DS_TETRA4,  DS_PYRAMID5, DS_PYRAMID5, DS_PENTA6, DS_PENTA6, DS_HEXA8, DS_HEXA8, DS_NSIDED};
      t = Linear[p.elem_type[e]];
    }
    add_element(m, t, mine.data(), n, src);
  }
  // Runs after the elements, so their nodes come first and a node they already use is not added
  // again.
  for (int k : nodes)
    if (k >= 0 && k < pn) node(k);
}

bool dv_develop_ok(const Dv_develop_rec &d, std::string *why) {
  double a[3] = {d.axis[0], d.axis[1], d.axis[2]}, s[3] = {d.seam[0], d.seam[1], d.seam[2]};
  unit(a);
  // With the axis at unit length, taking along * a away leaves the seam's part square to the axis:
  // seam (1, 0, 1) and axis (0, 0, 1) give (1, 0, 0).
  const double along = s[0] * a[0] + s[1] * a[1] + s[2] * a[2];
  for (int k = 0; k < 3; k++) s[k] -= along * a[k];
  if (a[0] == 0 && a[1] == 0 && a[2] == 0) return *why = "zero axis", false;
  if (std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) < 1e-6)
    return *why = "seam along the axis", false;
  static const int Codes[] = {0, 1, 2, 4, 5};
  if (std::find(std::begin(Codes), std::end(Codes), d.projection) == std::end(Codes))
    return *why = "projection " + std::to_string(d.projection) + " unknown", false;
  return true;
}

void dv_develop(const Ds_part_rec &p, const Dv_mesh &surface, const Dv_develop_rec &d,
                Dv_mesh *out, std::vector<float> *u, std::vector<float> *v) {
  double a[3] = {d.axis[0], d.axis[1], d.axis[2]}, s[3] = {d.seam[0], d.seam[1], d.seam[2]}, t[3];
  unit(a);
  const double along = s[0] * a[0] + s[1] * a[1] + s[2] * a[2];
  for (int k = 0; k < 3; k++) s[k] -= along * a[k];
  unit(s);
  // t = a x s completes a right-handed frame: axis z and seam x give t = y, so a point on +y has
  // theta pi/2.
  t[0] = a[1] * s[2] - a[2] * s[1];
  t[1] = a[2] * s[0] - a[0] * s[2];
  t[2] = a[0] * s[1] - a[1] * s[0];
  // Meridian length at axial distance z along the profile (z, r pairs).
  auto meridian = [&](double z) {
    const std::vector<float> &pr = d.profile;
    if (pr.size() < 4) return z;
    double m = 0;
    // Outside the profile the length runs on at unit slope. Points (0, 1) and (3, 5) make a
    // segment of hypot(3, 4) = 5: z = 1.5 gives 2.5, z = -1 gives -1 and z = 4 gives 5 + 4 - 3 =
    // 6.
    if (z <= pr[0]) return z - pr[0];
    for (size_t k = 2; k + 1 < pr.size(); k += 2) {
      const double z0 = pr[k - 2], r0 = pr[k - 1], z1 = pr[k], r1 = pr[k + 1];
      const double seg = std::hypot(z1 - z0, r1 - r0);
      if (z <= z1) return m + (z1 > z0 ? (z - z0) / (z1 - z0) : 1.0) * seg;
      m += seg;
    }
    return m + z - pr[pr.size() - 2];
  };
  const int n = (int)surface.nodes.size();
  std::vector<double> coord[3];  // r, theta, z of each surface node
  for (auto &c : coord) c.resize(n);
  for (int k = 0; k < n; k++) {
    const int pn = surface.nodes[k].v[0];
    const double q[3] = {p.x[pn] - (double)d.origin[0], p.y[pn] - (double)d.origin[1],
                         p.z[pn] - (double)d.origin[2]};
    const double z = q[0] * a[0] + q[1] * a[1] + q[2] * a[2];
    const double x = q[0] * s[0] + q[1] * s[1] + q[2] * s[2], y = q[0] * t[0] + q[1] * t[1] + q[2] * t[2];
    double th = std::atan2(y, x);
    // Moves the jump in atan2 from the far side round to the seam, where the straddling test below
    // expects it.
    if (th < 0) th += 2 * M_PI;
    coord[0][k] = std::hypot(x, y);
    coord[1][k] = th;
    coord[2][k] = z;
  }
  // Elements that straddle the seam take copies of their nodes on the near
  // side, a turn further round.
  *out = surface;
  // theta grows along with out->nodes, while coord keeps the surface's own angles for the tests in
  // the loop.
  std::vector<double> theta = coord[1];
  std::map<int, int> turned;
  std::vector<int> turned_from;  // surface node of each copy
  for (int e = 0; e < surface.elements(); e++) {
    double lo = 10, hi = -10;
    for (int q = surface.off[e]; q < surface.off[e + 1]; q++)
      lo = std::min(lo, coord[1][surface.conn[q]]), hi = std::max(hi, coord[1][surface.conn[q]]);
    // Spanning more than half a turn is taken as crossing the seam. With angles 0.1 and 6.2 the
    // span is 6.1: the node at 0.1 gets a copy at 6.38, and the element then runs from 6.2 to
    // 6.38.
    if (hi - lo <= M_PI) continue;
    for (int q = surface.off[e]; q < surface.off[e + 1]; q++) {
      const int k = surface.conn[q];
      if (coord[1][k] >= M_PI) continue;
      // One copy per node is shared by the elements that cross there, so they stay joined.
      auto it = turned.find(k);
      if (it == turned.end()) {
        it = turned.emplace(k, (int)out->nodes.size()).first;
        out->nodes.push_back(surface.nodes[k]);
        turned_from.push_back(k);
        theta.push_back(coord[1][k] + 2 * M_PI);
      }
      out->conn[q] = it->second;
    }
  }
  const int m = (int)out->nodes.size();
  u->resize(m);
  v->resize(m);
  for (int k = 0; k < m; k++) {
    // Copies follow the n surface nodes in the order of turned_from; r and z come from the node
    // copied, the angle from theta.
    const int src = k < n ? k : turned_from[k - n];
    const double r = coord[0][src], th = theta[k], z = coord[2][src], mm = meridian(z);
    double first = 0, second = 0;
    switch (d.projection) {
      case 0: first = r, second = z; break;
      case 1: first = th, second = z; break;
      case 2: first = mm, second = th; break;
      case 4: first = mm, second = r; break;
      default: first = th, second = r; break;
    }
    (*u)[k] = (float)(first * d.scale[0]);
    (*v)[k] = (float)(second * d.scale[1]);
  }
}

// Sums the elements' normals unscaled, so larger elements weigh more. Neighbours wound in opposite
// directions work against each other, so the winding should agree.
void dv_node_normals(const Ds_part_rec &p, const Dv_mesh &surface, std::vector<float> *n) {
  const int nodes = (int)surface.nodes.size();
  std::vector<double> sum(3 * (size_t)nodes, 0.0);
  for (int e = 0; e < surface.elements(); e++) {
    const int from = surface.off[e], cnt = surface.off[e + 1] - from;
    double nn[3] = {0, 0, 0};
    // Newell's normal: its length is twice the polygon's area.
    for (int q = 0; q < cnt; q++) {
      const int a = surface.nodes[surface.conn[from + q]].v[0];
      const int b = surface.nodes[surface.conn[from + (q + 1) % cnt]].v[0];
      // The unit square (0,0), (1,0), (1,1), (0,1) at z = 0 sums to (0, 0, 2), along +z.
      nn[0] += ((double)p.y[a] - p.y[b]) * ((double)p.z[a] + p.z[b]);
      nn[1] += ((double)p.z[a] - p.z[b]) * ((double)p.x[a] + p.x[b]);
      nn[2] += ((double)p.x[a] - p.x[b]) * ((double)p.y[a] + p.y[b]);
    }
    for (int q = 0; q < cnt; q++)
      for (int d = 0; d < 3; d++) sum[3 * (size_t)surface.conn[from + q] + d] += nn[d];
  }
  n->assign(3 * (size_t)nodes, 0.0f);
  for (int k = 0; k < nodes; k++) {
    double *s = &sum[3 * (size_t)k];
    // A node without elements, or whose normals cancel out, keeps a zero normal.
    unit(s);
    for (int d = 0; d < 3; d++) (*n)[3 * (size_t)k + d] = (float)s[d];
  }
}

void dv_elevate(const Dv_mesh &surface, bool top, bool walls, Dv_mesh *out) {
  *out = Dv_mesh();
  const int n = (int)surface.nodes.size();
  out->nodes = surface.nodes;
  if (top)
    for (int e = 0; e < surface.elements(); e++)
      add_element(out, surface.type[e], &surface.conn[surface.off[e]],
                  surface.off[e + 1] - surface.off[e], surface.src[e]);
  if (!walls) return;
  // The base copy of node k is k + n, which the wall corners below rely on.
  out->nodes.insert(out->nodes.end(), surface.nodes.begin(), surface.nodes.end());
  // Border edges: those of one element; each gets a wall facing out.
  std::map<std::pair<int, int>, int> uses;
  for (int e = 0; e < surface.elements(); e++) {
    const int from = surface.off[e], cnt = surface.off[e + 1] - from;
    for (int q = 0; q < cnt; q++) {
      int a = surface.conn[from + q], b = surface.conn[from + (q + 1) % cnt];
      // Keyed by the sorted ends, because neighbours usually run along a shared edge in opposite
      // directions.
      uses[{std::min(a, b), std::max(a, b)}]++;
    }
  }
  for (int e = 0; e < surface.elements(); e++) {
    const int from = surface.off[e], cnt = surface.off[e + 1] - from;
    for (int q = 0; q < cnt; q++) {
      int a = surface.conn[from + q], b = surface.conn[from + (q + 1) % cnt];
      if (uses[{std::min(a, b), std::max(a, b)}] != 1) continue;
      // The wall runs from b to a along the raised edge, against the element's own direction. For
      // an element anticlockwise from above with a = (0,0) and b = (1,0), the interior lies
      // towards +y and the wall faces -y.
      const int wall[4] = {a + n, b + n, b, a};
      add_element(out, DS_QUAD4, wall, 4, surface.src[e]);
    }
  }
}

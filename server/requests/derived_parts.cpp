// Parts the server derives from the parts it holds, under numbers the client
// gives: clips by a tool, isosurfaces and isovolumes. A derived part is held
// among the parts made for the client, so that "minm", "minm_many",
// "loadp_many" and "load results" answer it as any other part; it is
// unstructured, its nodes placed on the parents' edges with every
// variable's values interpolated there (element values taken from the
// element each new element lies in), at every step the parents hold. How
// each was made is kept here by number, to move its tool or value, and in
// the calculator's registry, whose dependency list makes it again when what
// it was made from changes.
//
//   "clip"               <- int code, int I2, int I3, int I4; float array
//                           P1[3], P2[3], P3[3]; extras by code: 3 cylinder,
//                           4 cone, 5 sphere: float radius or half-angle; 6
//                           revolution tool, 7 revolved part: float array
//                           distances[10], float array radii[10], int part;
//                           8 quadric: float array coefficients[10]; 15 box:
//                           int inside, float array infinite[6]; then int
//                           domain (1 intersect, 3 inside, 4 outside), int n,
//                           int array parents[n], int m, int array numbers[m].
//                           No reply. Intersect and box make one part of all
//                           parents; inside and outside one per parent
//   "change clip coords" <- float array P1[3], P2[3], P3[3], float radius,
//                           int part, int flag; no reply
//   "isosurf"            <- int variable type (0 scalar, 1 vector, 2
//                           coordinate), int variable, floats component x y z,
//                           float value, int frame type, float array
//                           matrix[16], int n, int array parents[n], int part;
//                           no reply
//   "isosolid"           as "isosurf" with int constraint (13 low: value >=
//                           min, 12 high: value <= max, 14 band) and float
//                           array {min, max} in place of the value
//   "change iso value"   <- float value, int part, int flag; no reply
//   "part info one"      <- int part -> int status (0; -1 when the part is
//                           not held or has no elements), then unless -1 its
//                           name string
//   "ijk_sweep_make"     <- int parent, int part, int 1 create / 0 again,
//                           nine ints singly: I min, I max, J min, J max, K
//                           min, K max (0-based), I, J, K steps -> int status
//                           (-1: not made). The structured parent's nodes
//                           over that range, cells of its domain
//   "change ijk coord"   <- the nine ints, int part, int flag; no reply
//   The fast requests ("sort iso list", "clipfast", "sweepfast",
//   "isofast_c", "isofast_l"), "subset part", "devsurf" and "elevsurf" are
//   described where they are answered.
//
// Tools (P1..P3 in global coordinates): plane codes 0 and 1 through three
// corners, inside where (P2 - P1) x (P3 - P1) points away from; cylinder
// and cone from origin P1 along axis P2, the cone's apex at P1; sphere
// centre P1; revolution profile along axis P2 from P1 (the revolved part's
// nodes give the profile); quadric x2 y2 z2 xy yz xz x y z = c9; box from
// P1 to P2 with unbounded sides flagged. A vector quantity is the component
// along (x, y, z), its length when that is zero. A bad request (a variable
// the case lacks, a degenerate tool, a parent not held) makes an empty
// part, which "part info one" reports as -1; the log says why.
#include <omp.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/compute.h"
#include "compute/derived_mesh.h"
#include "compute/derived_surfaces.h"
#include "compute/derived_tools.h"
#include "requests/developer.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int LIST_LIMIT = 5000;
const int DOMAIN_INTERSECT = 1, DOMAIN_INSIDE = 3, DOMAIN_OUTSIDE = 4;
const int ISO_HIGH = 12, ISO_LOW = 13, ISO_BAND = 14;

enum Derived_kind { CLIP, ISO_SURFACE, ISO_VOLUME, SWEEP, SUBSET, DEVELOPED, ELEVATED };

// How one derived part is made.
struct Derived_def {
  int kind = CLIP;
  std::vector<int> parents;
  // clip
  Dv_tool_rec tool;
  int domain = DOMAIN_INTERSECT;
  // iso
  int var_type = 0, var = -1;
  float dir[3] = {0, 0, 0};
  float value = 0;
  int constraint = ISO_BAND;
  float limits[2] = {0, 0};
  int frame_type = 0;
  float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // sweep: min, max, step for I, J, K, 1-based
  int range[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  // subset: per parent, its chosen nodes and elements (0-based)
  std::vector<std::vector<int>> sub_nodes, sub_elems;
  // developed surface, and the 1-D part its meridian follows (0 none)
  Dv_develop_rec dev;
  int profile_part = 0;
  // elevated surface: the quantity (var_type, var, dir) plus offset, times scale
  float scale = 1, offset = 0;
  int top = 1, walls = 0;
  std::string name;
  int made_step = -1;  // the step it was last made at; -1 not made
};
std::map<int, Derived_def> Defs;  // by part number

int threads() { return Srv_thread_count > 0 ? Srv_thread_count : omp_get_max_threads(); }

// The step whose values the derived parts are made from; -1 when it could
// not be made present.
int value_step() {
  if (Srv_case.times.empty()) return 0;
  int s = srv_current_step();
  return srv_load_step(s) == 0 ? s : -1;
}

template <class T>
std::string listed(const std::vector<T> &v) {
  std::string s;
  for (const T &x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
  return s;
}

bool read_ints(int ch, std::vector<int> *out) {
  std::vector<int> buf(LIST_LIMIT);
  int n = 0;
  if (ccrinn_keep(ch, 1, buf.data(), LIST_LIMIT, &n) != 0) return false;
  buf.resize(std::min(std::max(n, 0), LIST_LIMIT));
  *out = std::move(buf);
  return true;
}

// A counted float array of want values; false on a link failure. A
// shorter or longer one is read whole and flagged in *ok.
bool read_floats(int ch, float *out, int want, bool *ok) {
  float buf[64];
  int n = 0;
  if (ccrfln(ch, 1, buf, 64, &n) != 0) return false;
  if (n != want) *ok = false;
  for (int k = 0; k < want; k++) out[k] = k < n ? buf[k] : 0.0f;
  return true;
}

// Scratch g grown to n values, unwritten. A new block is taken on small
// pages: the quantity of a cut or surface is made for one request and freed
// after it (release_scratch), and fresh huge pages each time cost more to
// fault in than the cut itself. What g held is not kept.
void grow_scratch(Ds_floats *g, size_t n) {
  if (n > g->capacity()) {
    g->clear();  // nothing copied over to the new block
    ds_grow_unfilled(g, n);
    ds_big_small_pages(g->data(), g->capacity() * sizeof(float));
    return;
  }
  ds_grow_unfilled(g, n);
}

// The function over part p whose zero set or negative side the part is
// made of; false with why when it cannot be had.
// Every branch that succeeds writes all n values, so g grows unzeroed.
bool field_of(const Derived_def &d, int step, const Ds_part_rec &p, Ds_floats *g,
              std::string *why) {
  const int n = ds_node_count(p);
  grow_scratch(g, (size_t)n);
  if (d.kind == CLIP) {
    dv_tool_field(d.tool, p.x.data(), p.y.data(), p.z.data(), n, threads(), g->data());
    return true;
  }
  if (d.var_type == 2) {
    dv_coordinate_field(p.x.data(), p.y.data(), p.z.data(), n, d.frame_type, d.matrix, d.dir,
                        threads(), g->data());
  } else {
    if (d.var < 0 || d.var >= (int)Srv_case.vars.size()) return *why = "no variable", false;
    const Ds_var_rec &v = Srv_case.vars[d.var];
    const bool vec = v.kind == DS_VECTOR || v.kind == DS_COMPLEX_VECTOR;
    const bool sca = v.kind == DS_SCALAR || v.kind == DS_COMPLEX_SCALAR;
    if ((d.var_type == 0 && !sca) || (d.var_type == 1 && !vec) || d.var_type < 0 ||
        d.var_type > 2 || v.where == DS_AT_CASE)
      return *why = "variable " + std::to_string(d.var) + " is not of the type asked", false;
    Ds_field_rec scratch;
    const Ds_field_rec *f = step < 0 ? nullptr : ds_values(Srv_case, p, d.var, step, &scratch);
    const bool at_nodes = v.where == DS_AT_NODES;
    const int comps = vec ? 3 : 1;
    const size_t have = at_nodes ? (size_t)n : (size_t)ds_elem_count(p);
    if (!f || f->data.size() < comps * have)
      return *why = "no values of variable " + std::to_string(d.var) + " on part " +
                    std::to_string(p.number),
             false;
    dv_node_scalar(p, f->data.data(), comps, at_nodes, d.dir, threads(), g);
  }
  if (d.kind == ELEVATED) return true;
  if (d.kind == ISO_SURFACE) {
    for (float &v : *g) v -= d.value;
  } else {
    const float lo = d.limits[0], hi = d.limits[1];
    for (float &v : *g) {
      float low = lo - v, high = v - hi;
      v = d.constraint == ISO_LOW ? low : d.constraint == ISO_HIGH ? high : std::max(low, high);
    }
  }
  return true;
}

// The values an isosurface of a scalar at the nodes is made from, where
// they are held (or computed into scratch, for a variable the server
// derives); null when its quantity must be made (field_of). Values not
// made yet that can be had for a few nodes alone (a file's variable not
// read whole) are made into g for this request instead of kept whole with
// the part: the new part's own values come from the few parent nodes it
// lies between, and a later request that needs them whole reads them then.
const float *iso_values_in_place(const Derived_def &d, int step, const Ds_part_rec &p,
                                 Ds_field_rec *scratch, Ds_floats *g) {
  if (d.kind != ISO_SURFACE || d.var_type != 0 || step < 0 || d.var < 0 ||
      d.var >= (int)Srv_case.vars.size())
    return nullptr;
  const Ds_var_rec &v = Srv_case.vars[d.var];
  if ((v.kind != DS_SCALAR && v.kind != DS_COMPLEX_SCALAR) || v.where != DS_AT_NODES)
    return nullptr;
  const Ds_field_rec *f = ds_values(Srv_case, p, d.var, step, scratch);
  if (!f || f->data.size() < (size_t)ds_node_count(p)) return nullptr;
  if (f->data.offers_values_at()) {
    grow_scratch(g, f->data.size());
    if (f->data.made_into(g)) return g->data();
  }
  return f->data.data();
}

// What "sort iso list" keeps for a part's fast updates: each parent's
// quantity at its nodes for an isosurface, and the surface made last by
// "isofast_c" for "isofast_l".
struct Fast_cache {
  std::vector<Ds_floats> quantity;  // per parent, per node; empty: not kept
  int step = -1;                             // the step it was taken at
  Ds_part_rec surface;
  bool made = false;
};
std::map<int, Fast_cache> Fast;  // by part number

// Scratch of the cuts and surfaces: the quantity over the largest parent's
// nodes (one float a node) and the meshes cut from each parent, kept from
// one request to the next so that their pages are not faulted in again for
// each (the meshes are the size of the surface, and an interactive clip or
// isosurface makes one at every step). A part made whole releases the
// quantity: it is the size of a variable of the parent, and it comes on
// small pages (grow_scratch), which are cheap to fault in again.
struct Cut_scratch {
  Ds_floats quantity, cut_quantity;
  std::vector<Dv_mesh> meshes;
};
Cut_scratch Scratch;

void release_scratch() {
  Ds_floats().swap(Scratch.quantity);
  Ds_floats().swap(Scratch.cut_quantity);
}

// The parts cut by a tool (the zero set, or a side by mode), made into one
// part with the variables only lists (all when null).
void cut_parts(const std::vector<const Ds_part_rec *> &parts, const Dv_tool_rec &t, Dv_mode mode,
               const std::vector<int> *only, Ds_part_rec *out) {
  std::vector<Dv_mesh> meshes(parts.size());
  std::vector<Dv_piece> pieces;
  for (size_t k = 0; k < parts.size(); k++) {
    const Ds_part_rec &p = *parts[k];
    Ds_floats &g = Scratch.cut_quantity;  // written whole below
    grow_scratch(&g, p.x.size());
    dv_tool_field(t, p.x.data(), p.y.data(), p.z.data(), (int)g.size(), threads(), g.data());
    dv_build(p, g.data(), mode, threads(), &meshes[k]);
    pieces.push_back({&p, &meshes[k]});
  }
  Ds_part_rec made;
  dv_assemble(Srv_case, pieces, threads(), &made, only);
  *out = std::move(made);
}

// The parts joined into one, nodes and elements as they are.
void join_parts(const std::vector<Ds_part_rec> &parts, const std::vector<int> *only,
                Ds_part_rec *out) {
  std::vector<Dv_mesh> meshes(parts.size());
  std::vector<Dv_piece> pieces;
  for (size_t k = 0; k < parts.size(); k++) {
    const Ds_part_rec &p = parts[k];
    Dv_mesh &m = meshes[k];
    for (int n = 0; n < ds_node_count(p); n++) m.nodes.push_back(dv_segment_point(n, n, 0));
    m.type = p.elem_type;
    m.off = p.elem_off;
    m.conn = p.elem_conn;
    for (int e = 0; e < (int)p.elem_type.size(); e++) m.src.push_back(e);
    pieces.push_back({&p, &m});
  }
  dv_assemble(Srv_case, pieces, threads(), out, only);
}

// A plane through corner c with normal along +/- axis d, as a tool.
Dv_tool_rec axis_plane(int d, float at, bool up) {
  Dv_tool_rec t;
  t.code = DV_MESH_PLANE;
  t.p[0][d] = t.p[1][d] = t.p[2][d] = at;
  t.p[up ? 1 : 2][(d + 1) % 3] = 1;
  t.p[up ? 2 : 1][(d + 2) % 3] = 1;
  return t;
}

// The box's bounded sides as planes whose inside is the box's.
std::vector<Dv_tool_rec> box_sides(const Dv_tool_rec &b) {
  std::vector<Dv_tool_rec> sides;
  for (int d = 0; d < 3; d++) {
    if (!b.infinite[d]) sides.push_back(axis_plane(d, b.p[0][d], false));
    if (!b.infinite[d + 3]) sides.push_back(axis_plane(d, b.p[1][d], true));
  }
  return sides;
}

// The four planes through the edges of a bounded plane (corners P1, P2, P3
// and P1 + P3 - P2), upright on it, their insides toward its middle.
std::vector<Dv_tool_rec> plane_sides(const Dv_tool_rec &t) {
  float c[4][3], n[3], mid[3];
  for (int d = 0; d < 3; d++) {
    for (int k = 0; k < 3; k++) c[k][d] = t.p[k][d];
    c[3][d] = t.p[0][d] + t.p[2][d] - t.p[1][d];
    mid[d] = 0.5f * (t.p[0][d] + t.p[2][d]);
  }
  float e1[3], e2[3];
  for (int d = 0; d < 3; d++) e1[d] = c[1][d] - c[0][d], e2[d] = c[2][d] - c[0][d];
  n[0] = e1[1] * e2[2] - e1[2] * e2[1];
  n[1] = e1[2] * e2[0] - e1[0] * e2[2];
  n[2] = e1[0] * e2[1] - e1[1] * e2[0];
  std::vector<Dv_tool_rec> sides;
  for (int k = 0; k < 4; k++) {
    Dv_tool_rec s;
    s.code = DV_MESH_PLANE;
    for (int d = 0; d < 3; d++) {
      s.p[0][d] = c[k][d];
      s.p[1][d] = c[(k + 1) % 4][d];
      s.p[2][d] = c[k][d] + n[d];
    }
    float g = 0;
    dv_tool_field(s, &mid[0], &mid[1], &mid[2], 1, 1, &g);
    if (g > 0) std::swap(s.p[1], s.p[2]);
    sides.push_back(s);
  }
  return sides;
}

// A clip made by cutting with planes one after another: a box (its sides
// exactly, edges and corners included) and a bounded plane's surface.
// false when the tool is not made so.
bool chained_clip(const Derived_def &d, const std::vector<const Ds_part_rec *> &parents,
                  const std::vector<int> *only, Ds_part_rec *out) {
  const Dv_tool_rec &t = d.tool;
  auto keep_all = [&](std::vector<const Ds_part_rec *> from, const std::vector<Dv_tool_rec> &sides,
                      size_t skip, Ds_part_rec *kept) {
    Ds_part_rec cur;
    bool any = false;
    for (size_t k = 0; k < sides.size(); k++) {
      if (k == skip) continue;
      Ds_part_rec next;
      cut_parts(any ? std::vector<const Ds_part_rec *>{&cur} : from, sides[k], DV_KEEP, only,
                &next);
      cur = std::move(next);
      any = true;
    }
    if (any) *kept = std::move(cur);
    return any;
  };
  const bool plane = t.code == DV_MESH_PLANE || t.code == DV_GRID_PLANE;
  if (plane && t.finite && d.domain == DOMAIN_INTERSECT) {
    Ds_part_rec surface;
    cut_parts(parents, t, DV_SURFACE, only, &surface);
    keep_all({&surface}, plane_sides(t), (size_t)-1, out);
    return true;
  }
  if (t.code != DV_BOX) return false;
  std::vector<Dv_tool_rec> sides = box_sides(t);
  if (sides.empty()) return false;
  if (d.domain == DOMAIN_INSIDE) {
    keep_all(parents, sides, (size_t)-1, out);
    return true;
  }
  std::vector<Ds_part_rec> pieces;
  if (d.domain == DOMAIN_OUTSIDE) {
    // Peeled side by side: what lies beyond each side of what is left.
    Ds_part_rec rest;
    for (size_t k = 0; k < sides.size(); k++) {
      std::vector<const Ds_part_rec *> from = k ? std::vector<const Ds_part_rec *>{&rest} : parents;
      Ds_part_rec beyond, within;
      cut_parts(from, sides[k], DV_KEEP_UP, only, &beyond);
      cut_parts(from, sides[k], DV_KEEP, only, &within);
      pieces.push_back(std::move(beyond));
      rest = std::move(within);
    }
  } else {
    // Each side's face: the side's zero set within the others.
    for (size_t k = 0; k < sides.size(); k++) {
      Ds_part_rec within, face;
      if (keep_all(parents, sides, k, &within))
        cut_parts({&within}, sides[k], DV_SURFACE, only, &face);
      else
        cut_parts(parents, sides[k], DV_SURFACE, only, &face);
      pieces.push_back(std::move(face));
    }
  }
  join_parts(pieces, only, out);
  return true;
}

// A line's points, or a bounded plane's grid of points, where the parents
// hold them (the first parent that holds a point gives it): bars between
// neighbours on the line, quadrilaterals of four neighbours on the grid.
bool probed_clip(const Derived_def &d, const std::vector<const Ds_part_rec *> &parents,
                 const std::vector<int> *only, Ds_part_rec *out, std::string *why) {
  const Dv_tool_rec &t = d.tool;
  const bool line = t.code == DV_LINE;
  const int nu = line ? t.count : t.count, nv = line ? 1 : t.grid_y;
  if (nu < 2 || (!line && nv < 2) || (long long)nu * nv > 4000000)
    return *why = "grid of " + std::to_string(nu) + " x " + std::to_string(nv) + " points", false;
  const int n = nu * nv;
  std::vector<float> x(n), y(n), z(n);
  for (int j = 0; j < nv; j++)
    for (int i = 0; i < nu; i++) {
      const double u = (double)i / (nu - 1), v = nv > 1 ? (double)j / (nv - 1) : 0;
      float *q[3] = {&x[i + nu * j], &y[i + nu * j], &z[i + nu * j]};
      for (int c = 0; c < 3; c++)
        *q[c] = (float)(t.p[0][c] + u * ((double)t.p[1][c] - t.p[0][c]) +
                        (line ? 0.0 : v * ((double)t.p[2][c] - t.p[1][c])));
    }
  // Which parent holds each point, and where.
  std::vector<int> owner(n, -1), elem(n, -1), index(n, -1);
  std::vector<Dv_point> where(n);
  for (size_t k = 0; k < parents.size(); k++) {
    std::vector<Dv_point> at;
    std::vector<int> in;
    dv_probe(*parents[k], x.data(), y.data(), z.data(), n, threads(), &at, &in);
    for (int q = 0; q < n; q++)
      if (owner[q] < 0 && in[q] >= 0) owner[q] = (int)k, elem[q] = in[q], where[q] = at[q];
  }
  // Nodes by parent in point order; elements in the piece of their first
  // point, their other corners counted from that piece's first node.
  std::vector<Dv_mesh> meshes(parents.size());
  std::vector<int> base(parents.size() + 1, 0);
  for (int q = 0; q < n; q++)
    if (owner[q] >= 0) {
      index[q] = (int)meshes[owner[q]].nodes.size();
      meshes[owner[q]].nodes.push_back(where[q]);
    }
  for (size_t k = 0; k < parents.size(); k++) base[k + 1] = base[k] + (int)meshes[k].nodes.size();
  auto add = [&](std::vector<int> qs) {
    for (int q : qs)
      if (owner[q] < 0) return;
    Dv_mesh &m = meshes[owner[qs[0]]];
    const int shift = base[owner[qs[0]]];
    for (int q : qs) m.conn.push_back(base[owner[q]] + index[q] - shift);
    m.type.push_back(qs.size() == 2 ? DS_BAR2 : DS_QUAD4);
    m.off.push_back((int)m.conn.size());
    m.src.push_back(elem[qs[0]]);
  };
  for (int j = 0; j < nv; j++)
    for (int i = 0; i + 1 < nu; i++) {
      if (line) add({i, i + 1});
      else if (j + 1 < nv) add({i + nu * j, i + 1 + nu * j, i + 1 + nu * (j + 1), i + nu * (j + 1)});
    }
  std::vector<Dv_piece> pieces;
  for (size_t k = 0; k < parents.size(); k++) pieces.push_back({parents[k], &meshes[k]});
  dv_assemble(Srv_case, pieces, threads(), out, only);
  return true;
}

// Subsets, developed and elevated surfaces of the parents.
bool build_surface(const Derived_def &d, int step, const std::vector<Ds_part_rec *> &parents,
                   const std::vector<int> *only, Ds_part_rec *out, std::string *why) {
  std::vector<Dv_mesh> meshes(parents.size());
  std::vector<Dv_piece> pieces;
  std::vector<float> u, v;
  std::vector<std::vector<float>> lift(parents.size());  // elevated: per parent, per raised node
  std::vector<std::vector<float>> normals(parents.size());
  for (size_t k = 0; k < parents.size(); k++) {
    Ds_part_rec &p = *parents[k];
    if (d.kind == SUBSET) {
      dv_subset_mesh(p, d.sub_nodes[k], d.sub_elems[k], &meshes[k]);
    } else if (d.kind == DEVELOPED) {
      Dv_develop_rec dev = d.dev;
      if (!dv_develop_ok(dev, why)) return false;
      if (d.profile_part > 0) {
        const Ds_part_rec *line = held_part(d.profile_part);
        if (!line) return *why = "part " + std::to_string(d.profile_part) + " not held", false;
        double a[3] = {dev.axis[0], dev.axis[1], dev.axis[2]};
        double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        std::vector<std::pair<float, float>> zr;
        for (size_t q = 0; q < line->x.size(); q++) {
          double r[3] = {line->x[q] - (double)dev.origin[0], line->y[q] - (double)dev.origin[1],
                         line->z[q] - (double)dev.origin[2]};
          double z = (r[0] * a[0] + r[1] * a[1] + r[2] * a[2]) / l;
          double rr = r[0] * r[0] + r[1] * r[1] + r[2] * r[2] - z * z;
          zr.push_back({(float)z, (float)std::sqrt(rr > 0 ? rr : 0)});
        }
        std::sort(zr.begin(), zr.end());
        for (auto &q : zr) dev.profile.push_back(q.first), dev.profile.push_back(q.second);
      }
      Dv_mesh surface;
      dv_surface_mesh(&p, &surface);
      dv_develop(p, surface, dev, &meshes[k], &u, &v);
    } else {
      Dv_mesh surface;
      dv_surface_mesh(&p, &surface);
      Ds_floats f;
      if (!field_of(d, step, p, &f, why)) return false;
      dv_elevate(surface, d.top != 0, d.walls != 0, &meshes[k]);
      dv_node_normals(p, surface, &normals[k]);
      for (const Dv_point &pt : surface.nodes) lift[k].push_back(d.scale * (f[pt.v[0]] + d.offset));
    }
    pieces.push_back({parents[k], &meshes[k]});
  }
  dv_assemble(Srv_case, pieces, threads(), out, only);
  Ds_floats &ox = out->x.edit(), &oy = out->y.edit(), &oz = out->z.edit();
  if (d.kind == DEVELOPED) {
    for (size_t k = 0; k < u.size() && k < ox.size(); k++) {
      ox[k] = u[k];
      oy[k] = v[k];
      oz[k] = 0;
    }
  } else if (d.kind == ELEVATED) {
    size_t base = 0;
    for (size_t k = 0; k < parents.size(); k++) {
      for (size_t q = 0; q < lift[k].size(); q++) {
        const float *nn = &normals[k][3 * q];
        ox[base + q] += nn[0] * lift[k][q];
        oy[base + q] += nn[1] * lift[k][q];
        oz[base + q] += nn[2] * lift[k][q];
      }
      base += meshes[k].nodes.size();
    }
  }
  return true;
}

// Raw isosurfaces: every element corner its own node, so that no node is
// shared between the elements of the surface.
void unshare_nodes(Dv_mesh *m) {
  std::vector<Dv_point> nodes;
  nodes.reserve(m->conn.size());
  for (size_t c = 0; c < m->conn.size(); c++) {
    nodes.push_back(m->nodes[m->conn[c]]);
    m->conn[c] = (int)c;
  }
  m->nodes.swap(nodes);
}

// The parent's nodes (0-based, along I, J and K) that a sweep's range
// takes. The range counts in the indexes of the block of the files the
// parent was made from, which the parent may cover only in part or step
// over (1..9 by 3 holds the block's nodes 1, 4, 7 and 9); an index the
// parent steps over is left out, but a single layer it steps over is
// taken as the parent's nearest (5 as 4; 8, as near 7 as 9, as 9). false
// when the range reaches outside the parent's or takes none of its nodes
// along a direction.
bool sweep_nodes(const Ds_part_rec &p, const int r[9], std::vector<int> ax[3]) {
  int covers[9], source = -1;
  for (int a = 0; a < 3; a++) {
    covers[3 * a] = 1;
    covers[3 * a + 1] = std::max(p.ijk[a], 1);
    covers[3 * a + 2] = 1;
  }
  if (p.cut) srv_made_source(p.number, &source, covers);
  for (int a = 0; a < 3; a++) {
    const int lo = r[3 * a], hi = r[3 * a + 1], step = r[3 * a + 2];
    const int *c = covers + 3 * a;
    if (step < 1 || lo < c[0] || lo > hi || hi > c[1]) return false;
    ax[a].clear();
    const int n = ds_range_count(lo, hi, step);
    for (int l = 0; l < n; l++) {
      const int at = ds_range_sample(c[0], c[1], c[2], ds_range_index(lo, hi, step, l));
      if (at >= 0 && at < std::max(p.ijk[a], 1) && (ax[a].empty() || at > ax[a].back()))
        ax[a].push_back(at);
    }
    if (ax[a].empty() && lo == hi) {
      const int n = std::min(ds_range_count(c[0], c[1], c[2]), std::max(p.ijk[a], 1));
      for (int l = 0; l < n && ax[a].empty(); l++) {
        const int below = ds_range_index(c[0], c[1], c[2], l);
        const int above = l + 1 < n ? ds_range_index(c[0], c[1], c[2], l + 1) : below;
        if (lo > below && lo < above) ax[a].push_back(lo - below < above - lo ? l : l + 1);
      }
    }
    if (ax[a].empty()) return false;
  }
  return true;
}

// The part d makes at step, into out: its geometry and the variables only
// lists (all when null); the cache's quantity stands in for the variable's
// when given. false with why when it cannot be made.
bool build(Derived_def &d, int step, const std::vector<int> *only, const Fast_cache *cache,
           Ds_part_rec *out, std::string *why) {
  if (d.kind == CLIP && !dv_tool_ok(d.tool, why)) return false;
  if (d.kind == CLIP && d.tool.code == DV_REVOLVED_PART) {
    Ds_part_rec *r = held_part(d.tool.revolved);
    if (!r || !dv_profile_from_part(*r, &d.tool)) return *why = "revolved part without a profile", false;
  }
  std::vector<Ds_part_rec *> parents;
  for (int n : d.parents) {
    srv_made_values(n);
    Ds_part_rec *p = held_part(n);
    if (!p) return *why = "part " + std::to_string(n) + " not held", false;
    parents.push_back(p);
  }
  if (d.kind == SWEEP) {
    const Ds_part_rec &p = *parents[0];
    std::vector<int> ax[3];
    bool ok = p.structured && sweep_nodes(p, d.range, ax);
    if (!ok) return *why = "range not within structured part " + std::to_string(p.number), false;
    ds_cut_block_nodes(p, ax, p.domain, out);
    ds_cut_values_nodes(Srv_case, p, ax, out);
    return true;
  }
  if (d.kind == SUBSET || d.kind == DEVELOPED || d.kind == ELEVATED)
    return build_surface(d, step, parents, only, out, why);
  if (d.kind == CLIP) {
    std::vector<const Ds_part_rec *> from(parents.begin(), parents.end());
    if (d.tool.code == DV_LINE || d.tool.code == DV_GRID_PLANE)
      return probed_clip(d, from, only, out, why);
    if (chained_clip(d, from, only, out)) return true;
  }
  Dv_mode mode = d.kind == ISO_SURFACE || (d.kind == CLIP && d.domain == DOMAIN_INTERSECT)
                     ? DV_SURFACE
                     : d.kind == CLIP && d.domain == DOMAIN_OUTSIDE ? DV_KEEP_UP : DV_KEEP;
  std::vector<Dv_mesh> &meshes = Scratch.meshes;
  if (meshes.size() < parents.size()) meshes.resize(parents.size());
  std::vector<Dv_piece> pieces;
  Ds_floats &g = Scratch.quantity;
  for (size_t k = 0; k < parents.size(); k++) {
    // An isosurface's quantity minus its value, read in place where the
    // quantity is held: the kept quantity of a fast update, or a scalar's
    // values at the nodes.
    Ds_field_rec scratch;
    const float *in_place = nullptr;
    if (cache && k < cache->quantity.size() && !cache->quantity[k].empty())
      in_place = cache->quantity[k].data();
    else
      in_place = iso_values_in_place(d, step, *parents[k], &scratch, &g);
    if (in_place) {
      dv_build(*parents[k], in_place, mode, threads(), &meshes[k], d.value);
    } else {
      if (!field_of(d, step, *parents[k], &g, why)) return false;
      dv_build(*parents[k], g.data(), mode, threads(), &meshes[k]);
    }
    if (d.kind == ISO_SURFACE && Srv_dev.raw_isos) unshare_nodes(&meshes[k]);
    pieces.push_back({parents[k], &meshes[k]});
  }
  dv_assemble(Srv_case, pieces, threads(), out, only);
  return true;
}

// Makes part number from its definition at the current step: its
// geometry and values replace what the number held. The element count, or
// -1 with the reason logged.
int make_at(int number, int step) {
  Derived_def &d = Defs[number];
  std::string why;
  // What the number held gives its arrays to the new part (unless it is a
  // parent of it): no new pages to clear when a part is made again.
  Ds_part_rec made;
  if (std::find(d.parents.begin(), d.parents.end(), number) == d.parents.end())
    for (Ds_part_rec &p : Srv_made_parts)
      if (p.number == number) {
        made = std::move(p);
        break;
      }
  bool ok = build(d, step, nullptr, nullptr, &made, &why);
  release_scratch();
  d.made_step = step;
  if (!ok) made = Ds_part_rec();
  made.number = number;
  made.name = d.name;
  int elems = ok ? ds_elem_count(made) : -1;
  srv_hold_made_part(std::move(made));
  if (!ok) srv_log("derived part %d: %s", number, why.c_str());
  return elems;
}

int make(int number) { return make_at(number, value_step()); }

// Keeps how part number is made, for the requests that change it and for
// the dependency list, which makes it again when what it is made from
// changes (a time change included).
void define(int number, const Derived_def &d) {
  Defs[number] = d;
  Fast.erase(number);
  std::vector<int> parts = d.parents, vars;
  if (d.kind == CLIP && d.tool.code == DV_REVOLVED_PART) parts.push_back(d.tool.revolved);
  if (d.kind == DEVELOPED && d.profile_part > 0) parts.push_back(d.profile_part);
  if ((d.kind == ISO_SURFACE || d.kind == ISO_VOLUME || d.kind == ELEVATED) && d.var_type != 2 &&
      d.var >= 0)
    vars.push_back(d.var);
  srv_calc_register_part(number, parts, vars, [number](int step, std::string *err) {
    if (!Defs.count(number)) return *err = "no longer made", -1;
    if (make_at(number, step) >= 0) return 0;
    return *err = "not made again (the request log says why)", -1;
  });
}

// A refused request's part: held empty ("part info one" says -1), with no
// way of being made again.
void hold_empty(int number) {
  if (number <= 0) return;
  srv_derived_forget(number);
  Ds_part_rec empty;
  empty.number = number;
  srv_hold_made_part(std::move(empty));
}

const char *tool_name(int code) {
  static const char *Names[] = {"plane", "grid plane", "line",     "cylinder", "cone",
                                "sphere", "revolution", "revolved part", "quadric"};
  if (code >= 0 && code <= DV_QUADRIC) return Names[code];
  return code == DV_BOX ? "box" : "tool";
}

// A name of at most the model's length: what, then the first parent's name.
std::string derived_name(const std::string &what, const std::vector<int> &parents) {
  const Ds_part_rec *p = parents.empty() ? nullptr : held_part(parents[0]);
  std::string s = p ? what + " of " + p->name : what;
  return s.substr(0, DS_PART_NAME_MAX);
}

// Whether what d makes changes from step to step: everything of a case
// whose geometry changes, and what is made from a variable's values (an
// isosurface's or isovolume's quantity, an elevated surface's height).
bool follows_time(const Derived_def &d) {
  if (Srv_case.geometry_changes) return true;
  return (d.kind == ISO_SURFACE || d.kind == ISO_VOLUME || d.kind == ELEVATED) && d.var_type != 2;
}

}  // namespace

void srv_derived_follow_step(int step) {
  std::vector<int> stale;
  for (const auto &kv : Defs)
    if (kv.second.made_step >= 0 && kv.second.made_step != step && follows_time(kv.second))
      stale.push_back(kv.first);
  srv_calc_remake_parts(stale, step);
}

void srv_derived_forget(int number) {
  Defs.erase(number);
  Fast.erase(number);
  srv_calc_forget_part(number);
}

int srv_clip(int ch) {
  int code = 0, i2 = 0, i3 = 0, i4 = 0, domain = 0;
  bool ok = true;
  Dv_tool_rec t;
  if (ccrint(ch, 1, &code) != 0 || ccrint(ch, 1, &i2) != 0 || ccrint(ch, 1, &i3) != 0 ||
      ccrint(ch, 1, &i4) != 0)
    return -1;
  for (auto &pt : t.p)
    if (!read_floats(ch, pt, 3, &ok)) return -1;
  t.code = code;
  t.finite = i2;
  t.count = i3;
  t.grid_y = i4;
  int box_inside = 1;  // the box's own copy of the domain; the domain decides
  if (code == DV_CYLINDER || code == DV_CONE || code == DV_SPHERE) {
    if (ccrflt(ch, 1, &t.value) != 0) return -1;
  } else if (code == DV_REVOLUTION || code == DV_REVOLVED_PART) {
    if (!read_floats(ch, t.dist, 10, &ok) || !read_floats(ch, t.radii, 10, &ok) ||
        ccrint(ch, 1, &t.revolved) != 0)
      return -1;
  } else if (code == DV_QUADRIC) {
    if (!read_floats(ch, t.coef, 10, &ok)) return -1;
  } else if (code == DV_BOX) {
    if (ccrint(ch, 1, &box_inside) != 0 || !read_floats(ch, t.infinite, 6, &ok)) return -1;
  }
  int n = 0, m = 0;
  std::vector<int> parents, numbers;
  if (ccrint(ch, 1, &domain) != 0 || ccrint(ch, 1, &n) != 0 || !read_ints(ch, &parents) ||
      ccrint(ch, 1, &m) != 0 || !read_ints(ch, &numbers))
    return -1;
  const bool per_parent = code != DV_BOX && (domain == DOMAIN_INSIDE || domain == DOMAIN_OUTSIDE);
  const size_t want = per_parent ? parents.size() : 1;
  ok = ok && n == (int)parents.size() && m == (int)numbers.size() && numbers.size() == want &&
       !parents.empty() &&
       (domain == DOMAIN_INTERSECT || domain == DOMAIN_INSIDE || domain == DOMAIN_OUTSIDE);
  for (int k : numbers) ok = ok && k > 0;
  if (!ok) {
    srv_log("clip code %d domain %d parents %s numbers %s -> refused", code, domain,
            listed(parents).c_str(), listed(numbers).c_str());
    for (int k : numbers) hold_empty(k);
    return 0;
  }
  std::string log;
  for (size_t k = 0; k < numbers.size(); k++) {
    Derived_def d;
    d.kind = CLIP;
    d.tool = t;
    d.domain = domain;
    d.parents = per_parent ? std::vector<int>{parents[k]} : parents;
    const char *side = domain == DOMAIN_INSIDE ? " +" : domain == DOMAIN_OUTSIDE ? " -" : "";
    d.name = derived_name(std::string(tool_name(code)) + " clip" + side, d.parents);
    define(numbers[k], d);
    log += " " + std::to_string(numbers[k]) + ":" + std::to_string(make(numbers[k]));
  }
  srv_log("clip code %d domain %d parents %s ->%s", code, domain, listed(parents).c_str(),
          log.c_str());
  return 0;
}

int srv_change_clip_coords(int ch) {
  float p[3][3], radius = 0;
  bool ok = true;
  int number = 0, flag = 0;
  for (auto &pt : p)
    if (!read_floats(ch, pt, 3, &ok)) return -1;
  if (ccrflt(ch, 1, &radius) != 0 || ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &flag) != 0)
    return -1;
  auto it = Defs.find(number);
  if (!ok || it == Defs.end() || it->second.kind != CLIP) {
    srv_log("change clip coords %d -> refused", number);
    return 0;
  }
  Dv_tool_rec &t = it->second.tool;
  switch (t.code) {
    case DV_QUADRIC:
      // The stored coefficients, nine of them, as the part keeps them.
      for (int k = 0; k < 9; k++) t.coef[k] = p[k / 3][k % 3];
      break;
    case DV_REVOLUTION:
    case DV_REVOLVED_PART:
      std::copy(&p[0][0], &p[0][0] + 6, &t.p[0][0]);
      break;
    case DV_SPHERE:
      std::copy(&p[0][0], &p[0][0] + 9, &t.p[0][0]);
      t.value = radius;
      break;
    case DV_CYLINDER:
    case DV_CONE:
      std::copy(&p[0][0], &p[0][0] + 9, &t.p[0][0]);
      t.value = radius;
      break;
    default:
      std::copy(&p[0][0], &p[0][0] + 9, &t.p[0][0]);
      break;
  }
  int elems = make(number);
  srv_log("change clip coords %d flag %d -> %d", number, flag, elems);
  return 0;
}

static int iso_request(int ch, bool solid) {
  Derived_def d;
  d.kind = solid ? ISO_VOLUME : ISO_SURFACE;
  bool ok = true;
  int n = 0, number = 0;
  if (ccrint(ch, 1, &d.var_type) != 0 || ccrint(ch, 1, &d.var) != 0) return -1;
  for (float &c : d.dir)
    if (ccrflt(ch, 1, &c) != 0) return -1;
  if (solid) {
    if (ccrint(ch, 1, &d.constraint) != 0 || !read_floats(ch, d.limits, 2, &ok)) return -1;
  } else if (ccrflt(ch, 1, &d.value) != 0) {
    return -1;
  }
  if (ccrint(ch, 1, &d.frame_type) != 0 || !read_floats(ch, d.matrix, 16, &ok) ||
      ccrint(ch, 1, &n) != 0 || !read_ints(ch, &d.parents) || ccrint(ch, 1, &number) != 0)
    return -1;
  const char *what = solid ? "isosolid" : "isosurf";
  ok = ok && n == (int)d.parents.size() && !d.parents.empty() && number > 0;
  if (solid)
    ok = ok && (d.constraint == ISO_LOW || d.constraint == ISO_HIGH ||
                (d.constraint == ISO_BAND && d.limits[0] <= d.limits[1]));
  if (!ok) {
    srv_log("%s %d: parents %s -> refused", what, number, listed(d.parents).c_str());
    hold_empty(number);
    return 0;
  }
  d.name = derived_name(solid ? "isovolume" : "isosurface", d.parents);
  define(number, d);
  int elems = make(number);
  if (solid)
    srv_log("%s %d: type %d variable %d constraint %d limits %g %g parents %s -> %d", what, number,
            d.var_type, d.var, d.constraint, d.limits[0], d.limits[1], listed(d.parents).c_str(),
            elems);
  else
    srv_log("%s %d: type %d variable %d value %g parents %s -> %d", what, number, d.var_type, d.var,
            d.value, listed(d.parents).c_str(), elems);
  return 0;
}

int srv_isosurf(int ch) { return iso_request(ch, false); }
int srv_isosolid(int ch) { return iso_request(ch, true); }

int srv_change_iso_value(int ch) {
  float value = 0;
  int number = 0, flag = 0;
  if (ccrflt(ch, 1, &value) != 0 || ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &flag) != 0)
    return -1;
  auto it = Defs.find(number);
  if (it == Defs.end() || it->second.kind != ISO_SURFACE) {
    srv_log("change iso value %d -> refused", number);
    return 0;
  }
  it->second.value = value;
  srv_log("change iso value %d %g flag %d -> %d", number, value, flag, make(number));
  return 0;
}

int srv_part_info_one(int ch) {
  int number = 0;
  if (ccrint(ch, 1, &number) != 0) return -1;
  const Ds_part_rec *p = held_part(number);
  const bool empty = !p || ds_elem_count(*p) == 0;
  srv_log("part info one %d -> %s", number, empty ? "-1" : p->name.c_str());
  if (empty) return ccsint(ch, -1) == 0 ? 0 : -1;
  std::string name = p->name.substr(0, 79);
  return ccsint(ch, 0) == 0 && ccsstr(ch, name.data(), (int)name.size()) == 0 ? 0 : -1;
}

// ---- IJK sweeps ---------------------------------------------------------------

namespace {

// Nine ints sent singly (ranges 0-based, then steps) into a 1-based range.
bool read_range(int ch, int r[9]) {
  int v[9];
  for (int &x : v)
    if (ccrint(ch, 1, &x) != 0) return false;
  for (int a = 0; a < 3; a++) {
    r[a * 3] = v[a * 2] + 1;
    r[a * 3 + 1] = v[a * 2 + 1] + 1;
    r[a * 3 + 2] = v[6 + a];
  }
  return true;
}

std::string range_text(const int r[9]) {
  std::string s;
  for (int k = 0; k < 9; k++) s += (k ? " " : "") + std::to_string(r[k]);
  return s;
}

}  // namespace

int srv_ijk_sweep_make(int ch) {
  int parent = 0, number = 0, create = 0;
  Derived_def d;
  d.kind = SWEEP;
  if (ccrint(ch, 1, &parent) != 0 || ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &create) != 0 ||
      !read_range(ch, d.range))
    return -1;
  d.parents = {parent};
  d.name = derived_name("sweep", d.parents);
  int elems = -1;
  if (number > 0) {
    define(number, d);
    elems = make(number);
  }
  srv_log("ijk_sweep_make %d %s parent %d range %s -> %d", number, create ? "create" : "again",
          parent, range_text(d.range).c_str(), elems);
  return ccsint(ch, elems < 0 ? -1 : 0) == 0 ? 0 : -1;
}

int srv_change_ijk_coord(int ch) {
  int r[9], number = 0, flag = 0;
  if (!read_range(ch, r) || ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &flag) != 0) return -1;
  auto it = Defs.find(number);
  if (it == Defs.end() || it->second.kind != SWEEP) {
    srv_log("change ijk coord %d -> refused", number);
    return 0;
  }
  std::copy(r, r + 9, it->second.range);
  srv_log("change ijk coord %d range %s flag %d -> %d", number, range_text(r).c_str(), flag,
          make(number));
  return 0;
}

// ---- subsets, developed and elevated surfaces ---------------------------------
//
//   "subset part" <- int n, int part, int text length L -> int 0 (-1: a
//                    length the server will not take; nothing follows)
//                 <- int array parents[n], string of L bytes: entries
//                    "part_num P nodes: RANGES elems: RANGES" (ranges as
//                    "1,3,100-250", 1-based) -> int 0, or -1 when the text
//                    names no part or a range is not one
//   "devsurf"     <- float array origin[3], axis[3], seam[3], int projection
//                    (0 (r,z), 1 (theta,z), 2 (m,theta), 4 (m,r), 5
//                    (theta,r)), int 1-D part (0 none), float u scale, float
//                    v scale, int part, int parent -> int status (-1 not made).
//                    Theta in radians from the seam round the axis; m the
//                    length along the 1-D part's meridian, else the axial
//                    distance; the surface cut open along the seam
//   "elevsurf"    <- int variable type, int variable, int walls, int
//                    surface, floats component x y z, float scale, float
//                    offset, int n, int array parents[n], int part -> int
//                    status (-1 not made). Each node raised along its normal
//                    by (value + offset) x scale, as a profile is drawn:
//                    the offset is in the variable's units, so the default
//                    offset (minus the minimum) puts the lowest value on the
//                    parent; walls down from the border

namespace {

const int TEXT_LIMIT = 1 << 24;

// The entries of a subset text: part number, node ranges, element ranges.
struct Subset_entry {
  int part = 0;
  std::string nodes, elems;
};

size_t find_nocase(const std::string &s, const std::string &what, size_t from) {
  for (size_t k = from; k + what.size() <= s.size(); k++)
    if (strncasecmp(s.c_str() + k, what.c_str(), what.size()) == 0) return k;
  return std::string::npos;
}

std::vector<Subset_entry> subset_entries(const std::string &text) {
  std::vector<Subset_entry> out;
  size_t at = find_nocase(text, "part_num", 0);
  while (at != std::string::npos) {
    size_t next = std::min(find_nocase(text, "part_num", at + 8), find_nocase(text, "part_des", at + 8));
    std::string entry = text.substr(at + 8, next == std::string::npos ? std::string::npos : next - at - 8);
    Subset_entry e;
    size_t nodes = find_nocase(entry, "nodes", 0), elems = find_nocase(entry, "elems:", 0);
    e.part = atoi(entry.substr(0, nodes).c_str());
    if (nodes != std::string::npos) {
      size_t from = entry.find(':', nodes);
      from = from == std::string::npos ? nodes + 5 : from + 1;
      e.nodes = entry.substr(from, elems == std::string::npos || elems < from ? std::string::npos : elems - from);
    }
    if (elems != std::string::npos) e.elems = entry.substr(elems + 6);
    out.push_back(e);
    at = next;
  }
  return out;
}

}  // namespace

int srv_subset_part(int ch) {
  int n = 0, number = 0, len = 0;
  if (ccrint(ch, 1, &n) != 0 || ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &len) != 0) return -1;
  if (len < 0 || len > TEXT_LIMIT) {
    srv_log("subset part %d: text of %d bytes refused", number, len);
    return ccsint(ch, -1) == 0 ? 0 : -1;
  }
  std::vector<int> parents;
  std::vector<char> buf((size_t)len + 1);
  int got = 0;
  if (ccsint(ch, 0) != 0 || !read_ints(ch, &parents) ||
      ccrstr_keep(ch, 1, buf.data(), len + 1, &got) != 0)
    return -1;
  const std::string text(buf.data(), (size_t)std::min(std::max(got, 0), len));
  Derived_def d;
  d.kind = SUBSET;
  std::string why;
  for (const Subset_entry &e : subset_entries(text)) {
    std::vector<int> nodes, elems;
    int bad = 0;
    if (!dv_ranges(e.nodes, &nodes, &bad)) {
      why = "part " + std::to_string(e.part) + " node item " + std::to_string(bad);
      break;
    }
    if (!dv_ranges(e.elems, &elems, &bad)) {
      why = "part " + std::to_string(e.part) + " element item " + std::to_string(bad);
      break;
    }
    d.parents.push_back(e.part);
    d.sub_nodes.push_back(nodes);
    d.sub_elems.push_back(elems);
  }
  if (why.empty() && (d.parents.empty() || number <= 0)) why = "no part named";
  int elems = -1;
  if (why.empty()) {
    d.name = derived_name("subset", d.parents);
    define(number, d);
    elems = make(number);
  }
  srv_log("subset part %d: parents %s text \"%s\" -> %s", number, listed(parents).c_str(),
          text.substr(0, 200).c_str(), why.empty() ? std::to_string(elems).c_str() : why.c_str());
  return ccsint(ch, why.empty() && elems >= 0 ? 0 : -1) == 0 ? 0 : -1;
}

int srv_devsurf(int ch) {
  Derived_def d;
  d.kind = DEVELOPED;
  bool ok = true;
  int parent = 0, number = 0;
  if (!read_floats(ch, d.dev.origin, 3, &ok) || !read_floats(ch, d.dev.axis, 3, &ok) ||
      !read_floats(ch, d.dev.seam, 3, &ok) || ccrint(ch, 1, &d.dev.projection) != 0 ||
      ccrint(ch, 1, &d.profile_part) != 0 || ccrflt(ch, 1, &d.dev.scale[0]) != 0 ||
      ccrflt(ch, 1, &d.dev.scale[1]) != 0 || ccrint(ch, 1, &number) != 0 ||
      ccrint(ch, 1, &parent) != 0)
    return -1;
  d.parents = {parent};
  int elems = -1;
  if (ok && number > 0) {
    d.name = derived_name("developed", d.parents);
    define(number, d);
    elems = make(number);
  }
  srv_log("devsurf %d: parent %d projection %d seam %g %g %g -> %d", number, parent,
          d.dev.projection, d.dev.seam[0], d.dev.seam[1], d.dev.seam[2], elems);
  return ccsint(ch, elems < 0 ? -1 : 0) == 0 ? 0 : -1;
}

int srv_elevsurf(int ch) {
  Derived_def d;
  d.kind = ELEVATED;
  int n = 0, number = 0;
  if (ccrint(ch, 1, &d.var_type) != 0 || ccrint(ch, 1, &d.var) != 0 || ccrint(ch, 1, &d.walls) != 0 ||
      ccrint(ch, 1, &d.top) != 0)
    return -1;
  for (float &c : d.dir)
    if (ccrflt(ch, 1, &c) != 0) return -1;
  if (ccrflt(ch, 1, &d.scale) != 0 || ccrflt(ch, 1, &d.offset) != 0 || ccrint(ch, 1, &n) != 0 ||
      !read_ints(ch, &d.parents) || ccrint(ch, 1, &number) != 0)
    return -1;
  int elems = -1;
  const bool ok = number > 0 && n == (int)d.parents.size() && !d.parents.empty() && (d.top || d.walls);
  if (ok) {
    d.name = derived_name("elevated", d.parents);
    define(number, d);
    elems = make(number);
  }
  srv_log("elevsurf %d: variable %d scale %g offset %g surface %d walls %d parents %s -> %s", number,
          d.var, d.scale, d.offset, d.top, d.walls, listed(d.parents).c_str(),
          ok ? std::to_string(elems).c_str() : "refused");
  return ccsint(ch, elems < 0 ? -1 : 0) == 0 ? 0 : -1;
}

// ---- fast surfaces ------------------------------------------------------------
//
//   "sort iso list" <- int part -> int 0 (-1: no derived part of that number).
//                      An isosurface keeps its quantity at the parents'
//                      nodes, for the fast requests that follow
//   "clipfast"      <- int part, float array {P1[3], P2[3], P3[3], radius},
//                      int scalar id, int vector id; the part's clip surface
//                      with the tool moved there (not kept)
//                   -> int status (-1: not made; nothing follows); int
//                      array {nodes N, elements E, connectivity length L};
//                      when E > 0: float 2-D array 3 x N (x, y, z rows), int
//                      array of L 1-based nodes (E triangles, bars of a
//                      surface parent), int status 0; then, for an id other
//                      than -1, the scalar's values (count, floats: one per
//                      node, or per element for a variable at elements) and
//                      the vector's (int 3, count, x's, y's, z's)
//   "sweepfast"     <- int array {parent, part, I min, I max, J min, J max,
//                      K min, K max (0-based), I, J, K steps}, int scalar
//                      id, int vector id -> as "clipfast": the layer's
//                      quadrilaterals (bars when one other axis is one layer)
//   "isofast_c"     <- int part, float value -> int 0 when the surface at
//                      that value is made (-1 not made); kept for
//   "isofast_l"     <- int part, int scalar id, int vector id -> as
//                      "clipfast" without the leading status

namespace {

// Values of variable var on transient part t at step, as the fast replies
// carry them: one block of count values per component.
bool transient_values(const Ds_part_rec &t, int var, int step, int comps, std::vector<float> *out,
                      int *count) {
  if (var < 0 || var >= (int)Srv_case.vars.size()) return false;
  const Ds_var_rec &v = Srv_case.vars[var];
  Ds_field_rec scratch;
  const Ds_field_rec *f = ds_values(Srv_case, t, var, step, &scratch);
  *count = v.where == DS_AT_NODES ? ds_node_count(t) : ds_elem_count(t);
  if (!f || (int)f->data.size() < comps * *count || ds_var_components(v.kind) < comps) return false;
  out->assign(f->data.begin(), f->data.begin() + (size_t)comps * *count);
  return true;
}

// The surface t as the fast requests send it, after a leading status when
// asked: counts, coordinate rows, connectivity, a status and the values.
int send_transient(int ch, const Ds_part_rec &t, int sid, int vid, int step, bool lead) {
  if (lead && ccsint(ch, 0) != 0) return -1;
  std::vector<int> conn;
  int elems = 0;
  Ds_part_rec *tp = const_cast<Ds_part_rec *>(&t);
  if (t.structured) {
    const Ds_rep_rec *r = ds_rep(tp, DS_REP_FULL, 0);
    if (r) {
      conn.assign(r->conn.begin(), r->conn.end());
      elems = r->elements();
    }
  } else {
    conn.assign(t.elem_conn.begin(), t.elem_conn.end());
    elems = (int)t.elem_type.size();
  }
  for (int &v : conn) v += 1;
  const int nodes = ds_node_count(t);
  int counts[3] = {nodes, elems, (int)conn.size()};
  if (ccsinn(ch, counts, 3) != 0) return -1;
  if (elems == 0) return 0;
  // Sent, not changed: the send primitive only reads its rows.
  float *rows[3] = {const_cast<float *>(tp->x.data()), const_cast<float *>(tp->y.data()),
                    const_cast<float *>(tp->z.data())};
  if (ccsfl2(ch, rows, 3, nodes) != 0 || ccsinn(ch, conn.data(), (int)conn.size()) != 0 ||
      ccsint(ch, 0) != 0)
    return -1;
  std::vector<float> v;
  int n = 0;
  if (sid != -1) {
    if (!transient_values(t, sid, step, 1, &v, &n)) v.assign(n = nodes, Srv_undefined);
    if (ccsnscl(ch, v.data(), n) != 0) return -1;
  }
  if (vid != -1) {
    if (!transient_values(t, vid, step, 3, &v, &n)) v.assign(3 * (size_t)(n = nodes), Srv_undefined);
    std::vector<float> triples(3 * (size_t)n);
    for (int k = 0; k < n; k++)
      for (int c = 0; c < 3; c++) triples[3 * (size_t)k + c] = v[(size_t)c * n + k];
    if (ccsnvec(ch, triples.data(), n) != 0) return -1;
  }
  return 0;
}

// The variables a transient surface carries: the ids asked and what the
// server derives them from.
std::vector<int> carried(int sid, int vid) {
  std::vector<int> only;
  for (int id : {sid, vid})
    if (id >= 0 && id < (int)Srv_case.vars.size()) {
      only.push_back(id);
      if (Srv_case.vars[id].complex_of >= 0) only.push_back(Srv_case.vars[id].complex_of);
    }
  return only;
}

}  // namespace

int srv_sort_iso_list(int ch) {
  int number = 0;
  if (ccrint(ch, 1, &number) != 0) return -1;
  auto it = Defs.find(number);
  int status = it == Defs.end() ? -1 : 0;
  if (status == 0) {
    Fast_cache &c = Fast[number];
    c = Fast_cache();
    Derived_def &d = it->second;
    c.step = value_step();
    if (d.kind == ISO_SURFACE) {
      // The quantity less the value 0: what the walk compares with each value.
      Derived_def at_zero = d;
      at_zero.value = 0;
      for (int n : d.parents) {
        srv_made_values(n);
        const Ds_part_rec *p = held_part(n);
        Ds_floats g;
        std::string why;
        if (!p || !field_of(at_zero, c.step, *p, &g, &why)) g.clear();
        c.quantity.push_back(std::move(g));
      }
    }
  }
  srv_log("sort iso list %d -> %d", number, status);
  return ccsint(ch, status) == 0 ? 0 : -1;
}

int srv_isofast_c(int ch) {
  int number = 0;
  float value = 0;
  if (ccrint(ch, 1, &number) != 0 || ccrflt(ch, 1, &value) != 0) return -1;
  auto it = Defs.find(number);
  std::string why = "no isosurface";
  bool ok = false;
  if (it != Defs.end() && it->second.kind == ISO_SURFACE) {
    Fast_cache &c = Fast[number];
    Derived_def d = it->second;
    d.value = value;
    const int step = value_step();
    const Fast_cache *use = c.step == step ? &c : nullptr;
    ok = build(d, step, nullptr, use, &c.surface, &why);
    c.made = ok;
  }
  srv_log("isofast_c %d %g -> %s", number, value, ok ? std::to_string(ds_elem_count(Fast[number].surface)).c_str() : why.c_str());
  return ccsint(ch, ok ? 0 : -1) == 0 ? 0 : -1;
}

int srv_isofast_l(int ch) {
  int number = 0, sid = -1, vid = -1;
  if (ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &sid) != 0 || ccrint(ch, 1, &vid) != 0)
    return -1;
  auto it = Fast.find(number);
  static const Ds_part_rec None;
  const Ds_part_rec &t = it != Fast.end() && it->second.made ? it->second.surface : None;
  srv_log("isofast_l %d scalar %d vector %d -> %d", number, sid, vid, ds_elem_count(t));
  return send_transient(ch, t, sid, vid, value_step(), false);
}

int srv_clipfast(int ch) {
  int number = 0, sid = -1, vid = -1;
  float pos[10];
  bool ok = true;
  if (ccrint(ch, 1, &number) != 0 || !read_floats(ch, pos, 10, &ok) || ccrint(ch, 1, &sid) != 0 ||
      ccrint(ch, 1, &vid) != 0)
    return -1;
  auto it = Defs.find(number);
  std::string why = "no clip part";
  static Ds_part_rec t;  // the surface sent; its arrays are used again next time
  const int step = value_step();
  if (ok && it != Defs.end() && it->second.kind == CLIP) {
    Derived_def d = it->second;
    std::copy(pos, pos + 9, &d.tool.p[0][0]);
    if (d.tool.code == DV_CYLINDER || d.tool.code == DV_CONE || d.tool.code == DV_SPHERE)
      d.tool.value = pos[9];
    const std::vector<int> only = carried(sid, vid);
    ok = build(d, step, &only, nullptr, &t, &why);
  } else {
    ok = false;
  }
  srv_log("clipfast %d -> %s", number, ok ? std::to_string(ds_elem_count(t)).c_str() : why.c_str());
  if (!ok) return ccsint(ch, -1) == 0 ? 0 : -1;
  return send_transient(ch, t, sid, vid, step, true);
}

int srv_sweepfast(int ch) {
  std::vector<int> a;
  int sid = -1, vid = -1;
  if (!read_ints(ch, &a) || ccrint(ch, 1, &sid) != 0 || ccrint(ch, 1, &vid) != 0) return -1;
  std::string why = "not 11 values";
  bool ok = a.size() == 11;
  Ds_part_rec t;  // a cut block: made whole each time
  const int step = value_step();
  if (ok) {
    Derived_def d;
    d.kind = SWEEP;
    d.parents = {a[0]};
    for (int k = 0; k < 3; k++) {
      d.range[k * 3] = a[2 + 2 * k] + 1;
      d.range[k * 3 + 1] = a[3 + 2 * k] + 1;
      d.range[k * 3 + 2] = a[8 + k];
    }
    ok = build(d, step, nullptr, nullptr, &t, &why);
  }
  srv_log("sweepfast %s -> %s", listed(a).c_str(), ok ? std::to_string(ds_elem_count(t)).c_str() : why.c_str());
  if (!ok) return ccsint(ch, -1) == 0 ? 0 : -1;
  return send_transient(ch, t, sid, vid, step, true);
}


// The marching and cutting engine of the derived parts (see derived_mesh.h).
// The walk goes over fixed chunks of elements; each chunk gathers its
// elements with their points as keys, the keys are sorted and merged once,
// and each chunk then numbers its corners by the merged keys. Chunks are the
// same whatever the thread count, and are joined in their order.
#include "compute/derived_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "compute/compute.h"
#include "compute/locate_cells.h"

namespace {

const int CHUNK = 4096;  // element slots per chunk of the walk
// Crossings nearer an end of their segment than this fraction are the end
// itself: pieces thinner than that would have no reliable orientation.
const float SNAP = 1e-6f;

using Key = uint64_t;
Key key_of(int a, int b) {
  if (a > b) std::swap(a, b);
  return ((Key)(uint32_t)a << 32) | (uint32_t)b;
}
int key_a(Key k) { return (int)(k >> 32); }
int key_b(Key k) { return (int)(k & 0xffffffffu); }

Ds_elem_type linear(int t) {
  switch (t) {
    case DS_BAR3: return DS_BAR2;
    case DS_TRIA6: return DS_TRIA3;
    case DS_QUAD8: return DS_QUAD4;
    case DS_TETRA10: return DS_TETRA4;
    case DS_PYRAMID13: return DS_PYRAMID5;
    case DS_PENTA15: return DS_PENTA6;
    case DS_HEXA20: return DS_HEXA8;
    default: return (Ds_elem_type)t;
  }
}

int cells_of(const Ds_part_rec &p) {
  int n = 1;
  for (int a = 0; a < 3; a++) n *= p.ijk[a] > 1 ? p.ijk[a] - 1 : 1;
  return ds_node_count(p) > 0 ? n : 0;
}

// A simplex: dim + 1 points (virtual ids).
struct Simplex {
  int dim;
  int v[4];
};

// Splits quad (a, b, c, d) along the diagonal from its lowest node.
void split_quad(int a, int b, int c, int d, int tri[2][3]) {
  int lo = std::min(std::min(a, b), std::min(c, d));
  if (lo == a || lo == c) {
    int t[2][3] = {{a, b, c}, {a, c, d}};
    memcpy(tri, t, sizeof t);
  } else {
    int t[2][3] = {{a, b, d}, {b, c, d}};
    memcpy(tri, t, sizeof t);
  }
}

// The simplices of element e (type t, corners c of n) into out; their count.
// centre: the virtual id of the element's centre.
int simplices(int t, bool block, const int *c, int n, int centre, Simplex *out) {
  int k = 0;
  auto tet = [&](int a, int b, int cc, int d) { out[k++] = {3, {a, b, cc, d}}; };
  auto tri = [&](int a, int b, int cc) { out[k++] = {2, {a, b, cc, 0}}; };
  auto faces_to_centre = [&](const int (*f)[4], int nf) {
    for (int q = 0; q < nf; q++) {
      if (f[q][3] < 0) {
        tet(c[f[q][0]], c[f[q][1]], c[f[q][2]], centre);
        continue;
      }
      int tr[2][3];
      split_quad(c[f[q][0]], c[f[q][1]], c[f[q][2]], c[f[q][3]], tr);
      for (auto &x : tr) tet(x[0], x[1], x[2], centre);
    }
  };
  switch (linear(t)) {
    case DS_POINT: out[k++] = {0, {c[0], 0, 0, 0}}; break;
    case DS_BAR2: out[k++] = {1, {c[0], c[1], 0, 0}}; break;
    case DS_TRIA3: tri(c[0], c[1], c[2]); break;
    case DS_QUAD4:
      if (block) {
        tri(c[0], c[1], c[2]);
        tri(c[0], c[2], c[3]);
      } else {
        int tr[2][3];
        split_quad(c[0], c[1], c[2], c[3], tr);
        for (auto &x : tr) tri(x[0], x[1], x[2]);
      }
      break;
    case DS_NSIDED: {
      int lo = 0;
      for (int q = 1; q < n; q++)
        if (c[q] < c[lo]) lo = q;
      for (int q = 1; q + 1 < n; q++) tri(c[lo], c[(lo + q) % n], c[(lo + q + 1) % n]);
      break;
    }
    case DS_TETRA4: tet(c[0], c[1], c[2], c[3]); break;
    case DS_PYRAMID5: {
      int tr[2][3];
      split_quad(c[0], c[1], c[2], c[3], tr);
      for (auto &x : tr) tet(x[0], x[1], x[2], c[4]);
      break;
    }
    case DS_PENTA6: {
      static const int F[5][4] = {{0, 2, 1, -1}, {3, 4, 5, -1}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
      faces_to_centre(F, 5);
      break;
    }
    case DS_HEXA8:
      if (block) {
        // Six tetrahedra round the diagonal from lattice corner 0 to 7: a
        // lattice corner's bits are its I, J, K steps.
        static const int Q[8] = {0, 1, 3, 2, 4, 5, 7, 6};
        static const int P[6][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
        for (auto &pp : P) {
          int b1 = 1 << pp[0], b2 = b1 | (1 << pp[1]);
          tet(c[Q[0]], c[Q[b1]], c[Q[b2]], c[Q[7]]);
        }
      } else {
        static const int F[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        faces_to_centre(F, 6);
      }
      break;
    default: break;
  }
  return k;
}

// What a chunk of the walk made.
struct Chunk {
  std::vector<Key> keys;  // corner keys of its elements, in order
  std::vector<unsigned char> type;
  std::vector<int> size, src;
};

// The parent as the walk sees it: corners, centres, g and positions of
// virtual points.
struct Walker {
  const Ds_part_rec &p;
  const float *g;
  int nodes;
  bool block;
  bool drop_flat;           // leave out elements and simplices where g is zero all over
  bool lattice;             // a 3-D block that keeps every cell
  // Lattice, for a surface: per row of nodes (j + nj k), the cells along it
  // that the surface may cross (see Row_span).
  struct Row_span {
    int lo, hi;         // first I edge where g changes sign, one past the last; lo > hi: none
    unsigned char ends; // bit 0: g > 0 at the row's first node, bit 1: at its last
  };
  std::vector<Row_span> rows;
  std::vector<int> vindex;  // element slot -> element value index

  float shift = 0;           // the function is g[k] - shift
  float tiny = 0;            // |g| at or below this is zero
  bool negate = false;      // the walk sees -g
  bool cubes = false;       // surfaces of hexahedra by the cube table, not by simplices

  int corners(int e, int *out) const { return dv_corners(p, e, out); }
  // g at node k as the walk sees it.
  float val(int k) const {
    const float v = g[k] - shift;
    return std::fabs(v) <= tiny ? 0.0f : negate ? -v : v;
  }
  float gv(int v) const {
    if (v < nodes) return val(v);
    int c[64];
    int n = corners(v - nodes, c);
    double s = 0;
    for (int q = 0; q < n; q++) s += val(c[q]);
    return n ? (float)(s / n) : 0.0f;
  }
  void pos(int v, float out[3]) const {
    if (v < nodes) {
      out[0] = p.x[v];
      out[1] = p.y[v];
      out[2] = p.z[v];
      return;
    }
    int c[64];
    int n = corners(v - nodes, c);
    double s[3] = {0, 0, 0};
    for (int q = 0; q < n; q++) {
      s[0] += p.x[c[q]];
      s[1] += p.y[c[q]];
      s[2] += p.z[c[q]];
    }
    for (int d = 0; d < 3; d++) out[d] = n ? (float)(s[d] / n) : 0.0f;
  }
};

float frac(float ga, float gb) {
  float d = ga - gb;
  return d != 0 ? ga / d : 0.5f;
}

// A point known by key, with the g of its ends as the walk computed them.
struct Pt {
  Key key;
  float xyz[3];
};

void sub(const float *a, const float *b, float *o) {
  for (int d = 0; d < 3; d++) o[d] = a[d] - b[d];
}
void cross(const float *a, const float *b, float *o) {
  o[0] = a[1] * b[2] - a[2] * b[1];
  o[1] = a[2] * b[0] - a[0] * b[2];
  o[2] = a[0] * b[1] - a[1] * b[0];
}
float dot(const float *a, const float *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Whether triangle a b c (right hand) faces along dir.
bool facing(const float *a, const float *b, const float *c, const float *dir) {
  float e1[3], e2[3], nn[3];
  sub(b, a, e1);
  sub(c, a, e2);
  cross(e1, e2, nn);
  return dot(nn, dir) >= 0;
}

struct Emitter {
  const Walker &w;
  Chunk &out;
  const int *v;     // simplex points
  const float *gs;  // their g
  float xyz[4][3];  // their positions

  // The point of the segment between simplex points i (g <= 0) and o (g > 0)
  // where g is zero; the point i itself when its g is zero.
  Pt cut(int i, int o) const {
    // A crossing within SNAP of an end is that end: the choice depends on
    // the segment alone, so every element that has it makes the same point.
    const float ti = frac(gs[i], gs[o]);
    if (ti <= SNAP) return at(i);
    if (ti >= 1 - SNAP) return at(o);
    Pt r;
    r.key = key_of(v[i], v[o]);
    for (int d = 0; d < 3; d++) r.xyz[d] = xyz[i][d] + ti * (xyz[o][d] - xyz[i][d]);
    return r;
  }
  Pt at(int i) const {
    Pt r;
    r.key = key_of(v[i], v[i]);
    memcpy(r.xyz, xyz[i], sizeof r.xyz);
    return r;
  }
  void put(unsigned char t, const Pt *pts, int n, int src) {
    for (int q = 0; q < n; q++) out.keys.push_back(pts[q].key);
    out.type.push_back(t);
    out.size.push_back(n);
    out.src.push_back(src);
  }
};

// Drops points equal to the one before them (cyclically); the count left.
int unique_cycle(Pt *pts, int n) {
  int m = 0;
  for (int q = 0; q < n; q++)
    if (m == 0 || pts[q].key != pts[m - 1].key) pts[m++] = pts[q];
  while (m > 1 && pts[m - 1].key == pts[0].key) m--;
  return m;
}

bool distinct(const Pt *pts, int n) {
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++)
      if (pts[a].key == pts[b].key) return false;
  return true;
}

// Triangles of the zero set in a tetrahedron, bars in a triangle, points in
// a bar; triangles face the side where g rises.
void surface(Emitter &em, int dim, int src) {
  const float *g = em.gs;
  int above[4], below[4], na = 0, nb = 0;
  for (int q = 0; q <= dim; q++) (g[q] > 0 ? above[na++] : below[nb++]) = q;
  if (na == 0 || nb == 0) return;
  if (dim == 1) {
    Pt p = em.cut(below[0], above[0]);
    em.put(DS_POINT, &p, 1, src);
    return;
  }
  if (dim == 2) {
    Pt p[2];
    if (na == 1) {
      p[0] = em.cut(below[0], above[0]);
      p[1] = em.cut(below[1], above[0]);
    } else {
      p[0] = em.cut(below[0], above[0]);
      p[1] = em.cut(below[0], above[1]);
    }
    if (p[0].key != p[1].key) em.put(DS_BAR2, p, 2, src);
    return;
  }
  Pt poly[4];
  int n = 0;
  if (na == 1) {
    for (int q = 0; q < 3; q++) poly[n++] = em.cut(below[q], above[0]);
  } else if (nb == 1) {
    for (int q = 0; q < 3; q++) poly[n++] = em.cut(below[0], above[q]);
  } else {
    int a = above[0], b = above[1], c = below[0], d = below[1];
    poly[n++] = em.cut(c, a);
    poly[n++] = em.cut(d, a);
    poly[n++] = em.cut(d, b);
    poly[n++] = em.cut(c, b);
  }
  n = unique_cycle(poly, n);
  if (n < 3) return;
  // The side where g rises, from the simplex's own points.
  float up[3] = {0, 0, 0};
  for (int q = 0; q < na; q++)
    for (int d = 0; d < 3; d++) up[d] += em.xyz[above[q]][d] / (float)na;
  for (int q = 0; q < nb; q++)
    for (int d = 0; d < 3; d++) up[d] -= em.xyz[below[q]][d] / (float)nb;
  for (int q = 1; q + 1 < n; q++) {
    Pt t[3] = {poly[0], poly[q], poly[q + 1]};
    if (!distinct(t, 3)) continue;
    if (!facing(t[0].xyz, t[1].xyz, t[2].xyz, up)) std::swap(t[1], t[2]);
    em.put(DS_TRIA3, t, 3, src);
  }
}

void put_tet(Emitter &em, Pt *t, int src) {
  if (!distinct(t, 4)) return;
  float e3[3];
  sub(t[3].xyz, t[0].xyz, e3);
  if (!facing(t[0].xyz, t[1].xyz, t[2].xyz, e3)) std::swap(t[1], t[2]);
  em.put(DS_TETRA4, t, 4, src);
}

// A wedge (base 0 1 2, top 3 4 5 over them); one whose points meet goes as
// the tetrahedra it still holds.
void put_wedge(Emitter &em, Pt *w, int src) {
  if (!distinct(w, 6)) {
    static const int T[3][4] = {{0, 1, 2, 5}, {0, 1, 5, 4}, {0, 4, 5, 3}};
    for (auto &tt : T) {
      Pt t[4] = {w[tt[0]], w[tt[1]], w[tt[2]], w[tt[3]]};
      put_tet(em, t, src);
    }
    return;
  }
  float up[3];
  for (int d = 0; d < 3; d++)
    up[d] = w[3].xyz[d] + w[4].xyz[d] + w[5].xyz[d] - w[0].xyz[d] - w[1].xyz[d] - w[2].xyz[d];
  if (!facing(w[0].xyz, w[1].xyz, w[2].xyz, up)) {
    std::swap(w[1], w[2]);
    std::swap(w[4], w[5]);
  }
  em.put(DS_PENTA6, w, 6, src);
}

// The part of a simplex where g <= 0.
void keep(Emitter &em, int dim, int src) {
  const float *g = em.gs;
  int in[4], out[4], ni = 0, no = 0;
  bool flat = true;
  for (int q = 0; q <= dim; q++) {
    (g[q] <= 0 ? in[ni++] : out[no++]) = q;
    flat = flat && g[q] == 0;
  }
  if (ni == 0 || (flat && em.w.drop_flat)) return;
  if (dim == 0) {
    Pt p = em.at(0);
    em.put(DS_POINT, &p, 1, src);
    return;
  }
  if (dim == 1) {
    Pt b[2] = {g[0] <= 0 ? em.at(0) : em.cut(1, 0), g[1] <= 0 ? em.at(1) : em.cut(0, 1)};
    if (b[0].key != b[1].key) em.put(DS_BAR2, b, 2, src);
    return;
  }
  if (dim == 2) {
    // Round the triangle, keeping its orientation.
    Pt poly[4];
    int n = 0;
    for (int q = 0; q < 3; q++) {
      int nx = (q + 1) % 3;
      bool qi = g[q] <= 0, xi = g[nx] <= 0;
      if (qi) poly[n++] = em.at(q);
      if (qi != xi) poly[n++] = qi ? em.cut(q, nx) : em.cut(nx, q);
    }
    n = unique_cycle(poly, n);
    if (n == 3) em.put(DS_TRIA3, poly, 3, src);
    if (n == 4) em.put(DS_QUAD4, poly, 4, src);
    return;
  }
  if (ni == 4) {
    Pt t[4] = {em.at(0), em.at(1), em.at(2), em.at(3)};
    put_tet(em, t, src);
  } else if (ni == 1) {
    int a = in[0];
    Pt t[4] = {em.at(a), em.cut(a, out[0]), em.cut(a, out[1]), em.cut(a, out[2])};
    put_tet(em, t, src);
  } else if (ni == 3) {
    int d = out[0];
    Pt w[6] = {em.at(in[0]), em.at(in[1]), em.at(in[2]),
               em.cut(in[0], d), em.cut(in[1], d), em.cut(in[2], d)};
    put_wedge(em, w, src);
  } else {
    int a = in[0], b = in[1], c = out[0], d = out[1];
    Pt w[6] = {em.at(a), em.cut(a, c), em.cut(a, d), em.at(b), em.cut(b, c), em.cut(b, d)};
    put_wedge(em, w, src);
  }
}

// Marching cubes. A hexahedron's corners 0-3 go round its base and 4-7 round
// its top above them; a case is the set of corners where g > 0 (bit q for
// corner q). The table is made once from the faces: on each face the zero
// set joins the crossings of its edges in pairs, and where a face's corners
// alternate in sign each corner with g > 0 is cut off on its own. The
// choice depends on the face's corners alone, so the two cells of a face
// make the same segments there and the surface has no cracks. Each segment
// is oriented so that g rises to the left of it seen from outside the
// cell; chained, the segments close into loops whose right-hand normal
// points where g rises, and each loop of n crossings gives n - 2 triangles.
struct Cube_case {
  unsigned char loops;    // number of loops (at most 4: each has 3 or more of the 12 edges)
  unsigned char len[12];  // crossings in each
  unsigned char edge[12]; // the loops' edges, one loop after the other
};

const unsigned char Cube_edge[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

std::array<Cube_case, 256> make_cube_table() {
  // Corners on the unit cube, faces with their outward normals.
  auto corner = [](int q, int d) {
    const int x = (q & 1) ^ ((q >> 1) & 1), y = (q >> 1) & 1, z = (q >> 2) & 1;
    return (float)(d == 0 ? x : d == 1 ? y : z);
  };
  static const int Face[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  auto edge_of = [](int a, int b) {
    for (int e = 0; e < 12; e++)
      if ((Cube_edge[e][0] == a && Cube_edge[e][1] == b) || (Cube_edge[e][0] == b && Cube_edge[e][1] == a))
        return e;
    return -1;
  };
  auto mid = [&](int e, float *o) {
    for (int d = 0; d < 3; d++) o[d] = 0.5f * (corner(Cube_edge[e][0], d) + corner(Cube_edge[e][1], d));
  };
  std::array<Cube_case, 256> table{};
  for (int m = 0; m < 256; m++) {
    int next[12];
    std::fill(next, next + 12, -1);
    for (const auto &f : Face) {
      // The outward normal: from the cube's centre to the face's.
      float nrm[3] = {-0.5f, -0.5f, -0.5f};
      for (int d = 0; d < 3; d++)
        for (int q = 0; q < 4; q++) nrm[d] += 0.25f * corner(f[q], d);
      // Segments: each corner with g > 0 and a neighbour of the other sign
      // cut off alone where the face is ambiguous, else the one crossing pair.
      int cuts[4], nc = 0;
      for (int q = 0; q < 4; q++)
        if (((m >> f[q]) & 1) != ((m >> f[(q + 1) % 4]) & 1)) cuts[nc++] = q;
      int seg[2][2], ns = 0, pos_corner[2];
      if (nc == 2) {
        seg[0][0] = edge_of(f[cuts[0]], f[(cuts[0] + 1) % 4]);
        seg[0][1] = edge_of(f[cuts[1]], f[(cuts[1] + 1) % 4]);
        pos_corner[0] = -1;
        for (int q = 0; q < 4; q++)
          if ((m >> f[q]) & 1) pos_corner[0] = f[q];
        ns = 1;
      } else if (nc == 4) {
        for (int q = 0; q < 4; q++) {
          if (!((m >> f[q]) & 1)) continue;
          seg[ns][0] = edge_of(f[(q + 3) % 4], f[q]);
          seg[ns][1] = edge_of(f[q], f[(q + 1) % 4]);
          pos_corner[ns++] = f[q];
        }
      }
      for (int s = 0; s < ns; s++) {
        float a[3], b[3], ab[3], side[3], to[3];
        mid(seg[s][0], a);
        mid(seg[s][1], b);
        sub(b, a, ab);
        cross(nrm, ab, side);
        for (int d = 0; d < 3; d++) to[d] = corner(pos_corner[s], d) - a[d];
        if (dot(side, to) > 0)
          next[seg[s][0]] = seg[s][1];
        else
          next[seg[s][1]] = seg[s][0];
      }
    }
    Cube_case &c = table[m];
    bool done[12] = {false};
    int at = 0;
    for (int e = 0; e < 12; e++) {
      if (next[e] < 0 || done[e]) continue;
      int n = 0;
      for (int k = e; k >= 0 && !done[k]; k = next[k]) {
        done[k] = true;
        c.edge[at + n++] = (unsigned char)k;
      }
      c.len[c.loops++] = (unsigned char)n;
      at += n;
    }
  }
  return table;
}

const std::array<Cube_case, 256> &cube_table() {
  static const std::array<Cube_case, 256> table = make_cube_table();
  return table;
}

// The triangles of a loop of point keys (right hand as they go): points
// met twice split it into smaller loops, loops of fewer than three points
// give nothing, so that no triangle repeats a point or another triangle.
void put_loop(Chunk *out, const Key *k, int n, bool flip, int src) {
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++) {
      if (k[a] != k[b]) continue;
      Key rest[12];
      int m = 0;
      for (int q = b; q < n; q++) rest[m++] = k[q];
      for (int q = 0; q < a; q++) rest[m++] = k[q];
      put_loop(out, k + a, b - a, flip, src);
      put_loop(out, rest, m, flip, src);
      return;
    }
  for (int q = 1; q + 1 < n; q++) {
    out->keys.push_back(k[0]);
    out->keys.push_back(k[flip ? q + 1 : q]);
    out->keys.push_back(k[flip ? q : q + 1]);
    out->type.push_back(DS_TRIA3);
    out->size.push_back(3);
    out->src.push_back(src);
  }
}

// The zero set of g in hexahedron c (corners in the order above) by the cube
// table; the triangles face where g rises, turned for a left-handed cell.
void cube_surface(const Walker &w, const int *c, int src, Chunk *out) {
  float v[8];
  int m = 0;
  for (int q = 0; q < 8; q++) {
    v[q] = w.val(c[q]);
    m |= (v[q] > 0) << q;
  }
  const Cube_case &cc = cube_table()[m];
  if (!cc.loops) return;
  // The cell's handedness from its mean edge directions.
  const Ds_part_rec &p = w.p;
  float ax[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  static const signed char Sign[3][8] = {{-1, 1, 1, -1, -1, 1, 1, -1},
                                         {-1, -1, 1, 1, -1, -1, 1, 1},
                                         {-1, -1, -1, -1, 1, 1, 1, 1}};
  for (int q = 0; q < 8; q++) {
    const float at[3] = {p.x[c[q]], p.y[c[q]], p.z[c[q]]};
    for (int a = 0; a < 3; a++)
      for (int d = 0; d < 3; d++) ax[a][d] += Sign[a][q] * at[d];
  }
  float n[3];
  cross(ax[0], ax[1], n);
  const bool flip = dot(n, ax[2]) < 0;
  Key k[12];
  int at = 0;
  for (int l = 0; l < cc.loops; l++) {
    for (int q = 0; q < cc.len[l]; q++) {
      const unsigned char *e = Cube_edge[cc.edge[at + q]];
      // From the end where g <= 0 to the one where g > 0; a crossing within
      // SNAP of an end is that end, as for simplices.
      const int i = v[e[0]] > 0 ? e[1] : e[0], o = v[e[0]] > 0 ? e[0] : e[1];
      const float t = frac(v[i], v[o]);
      k[q] = t <= SNAP ? key_of(c[i], c[i]) : t >= 1 - SNAP ? key_of(c[o], c[o]) : key_of(c[i], c[o]);
    }
    put_loop(out, k, cc.len[l], flip, src);
    at += cc.len[l];
  }
}

// Whether no cell of p lies just beyond face v[n] of the element with
// corners c[nc] (of dimension dim): the point a hundredth of the way from
// the face's middle outwards, away from the element's middle. The part's
// locator is got on the first call. A locator of another dimension (a
// part mixing volumes and surfaces) cannot tell: the face is then taken.
bool nothing_across(const Ds_part_rec &p, int dim, const int *c, int nc, const int *v, int n,
                    const Loc_locator **locator) {
  if (!*locator) *locator = &loc_part_locator(p);
  const Loc_locator &loc = **locator;
  if (loc.dim() != dim || loc.cells() == 0) return true;
  double ec[3] = {0, 0, 0}, fc[3] = {0, 0, 0};
  for (int q = 0; q < nc; q++) {
    ec[0] += p.x[c[q]] / nc;
    ec[1] += p.y[c[q]] / nc;
    ec[2] += p.z[c[q]] / nc;
  }
  for (int q = 0; q < n; q++) {
    fc[0] += p.x[v[q]] / n;
    fc[1] += p.y[v[q]] / n;
    fc[2] += p.z[v[q]] / n;
  }
  double probe[3];
  for (int d = 0; d < 3; d++) probe[d] = fc[d] + 0.01 * (fc[d] - ec[d]);
  Loc_hit_rec hit;
  return !loc.find(probe, -1, &hit);
}

// The zero set where it lies on the part's border: a border face (of a
// volume) or edge (of a surface) whose corners are all zero, of an element
// with a corner below zero and none above. The walk takes the zero set
// between an element's corners above zero and those at or below it, so
// that of two elements sharing a face only the one above makes it; on the
// border no element lies above, and a tool or value on the part's last
// layer of nodes would make nothing there. Faces face outwards, where g
// rises; edges become bars.
//
// A face the border lists is not always on the part's border: where the
// part was itself cut (a box's side taken within its other sides), two
// neighbours may split the face they share in different ways, and neither
// half is matched. Each face found is therefore looked across, a little
// beyond its middle, for a cell of the part; where one lies there, the
// walk makes the zero set from that side, or it lies between elements at
// or below zero, and the face is left out.
void border_zeros(const Walker &w, Chunk *out) {
  const Ds_part_rec &p = w.p;
  bool zero = false;
  for (int k = 0; k < w.nodes && !zero; k++) zero = w.val(k) == 0;
  if (!zero) return;
  Ds_rep_rec border;
  Ds_ints origin;
  ds_rep_made(p, DS_REP_BORDER, &border, &origin);
  // Element slot of each element value index (they differ where a cut
  // block's domain drops cells).
  std::vector<int> slot_of;
  if (!w.vindex.empty()) {
    for (size_t e = 0; e < w.vindex.size(); e++)
      if (w.vindex[e] >= 0) {
        if ((int)slot_of.size() <= w.vindex[e]) slot_of.resize(w.vindex[e] + 1, -1);
        slot_of[w.vindex[e]] = (int)e;
      }
  }
  const int block_dim = p.structured ? ds_block_dims(p) : 0;
  const Loc_locator *across = nullptr;  // built for the first face found
  for (int f = 0; f < border.elements() && f < (int)origin.size(); f++) {
    const int src = origin[f];
    if (src < 0) continue;
    const int e = slot_of.empty() ? src : src < (int)slot_of.size() ? slot_of[src] : -1;
    if (e < 0 || e >= dv_element_slots(p)) continue;
    const int dim = p.structured ? block_dim : Ds_elem_types[p.elem_type[e]].dim;
    const int *v = border.conn.data() + border.offsets[f];
    const int n = border.offsets[f + 1] - border.offsets[f];
    if (dim < 2 || n < dim || n > 12) continue;
    bool flat = true;
    for (int q = 0; q < n && flat; q++) flat = w.val(v[q]) == 0;
    if (!flat) continue;
    int c[64];
    const int nc = w.corners(e, c);
    bool below = false, above = false;
    for (int q = 0; q < nc; q++) {
      const float g = w.val(c[q]);
      below = below || g < 0;
      above = above || g > 0;
    }
    if (!below || above) continue;
    if (!nothing_across(p, dim, c, nc, v, n, &across)) continue;
    Key k[12];
    for (int q = 0; q < n; q++) k[q] = key_of(v[q], v[q]);
    if (dim == 3) {
      put_loop(out, k, n, false, src);
    } else if (v[0] != v[1]) {
      out->keys.push_back(k[0]);
      out->keys.push_back(k[1]);
      out->type.push_back(DS_BAR2);
      out->size.push_back(2);
      out->src.push_back(src);
    }
  }
}

// Element e (whose values are at src) with its corners c[n], of type t.
void walk_element(const Walker &w, Dv_mode mode, int e, int src, const int *c, int n, int t,
                  Chunk *out) {
  bool pos = false, neg = false, below = false;
  for (int q = 0; q < n; q++) {
    const float v = w.val(c[q]);
    (v > 0 ? pos : neg) = true;
    below = below || v < 0;
  }
  if (mode == DV_SURFACE && (!pos || !neg)) return;
  if (mode == DV_KEEP && !neg) return;
  if (mode == DV_SURFACE && t == DS_HEXA8 && w.cubes) {
    cube_surface(w, c, src, out);
    return;
  }
  if (mode == DV_KEEP && !pos) {
    if (!below && w.drop_flat) return;
    // Wholly kept: the element as it is.
    for (int q = 0; q < n; q++) out->keys.push_back(key_of(c[q], c[q]));
    out->type.push_back((unsigned char)t);
    out->size.push_back(n);
    out->src.push_back(src);
    return;
  }
  Simplex sx[16];
  int ns = simplices(t, w.block, c, n, w.nodes + e, sx);
  for (int s = 0; s < ns; s++) {
    float gs[4];
    Emitter em{w, *out, sx[s].v, gs, {}};
    for (int q = 0; q <= sx[s].dim; q++) {
      gs[q] = w.gv(sx[s].v[q]);
      w.pos(sx[s].v[q], em.xyz[q]);
    }
    if (mode == DV_SURFACE)
      surface(em, sx[s].dim, src);
    else
      keep(em, sx[s].dim, src);
  }
}

void walk_chunk(const Walker &w, Dv_mode mode, int from, int to, Chunk *out) {
  const Ds_part_rec &p = w.p;
  if (w.lattice) {
    // A whole 3-D block: corners from the cell's place, stepped along. For a
    // surface, each row of cells goes only over the cells that its four rows
    // of nodes leave between their first and last change of sign: before the
    // first, each row has the sign of its first node all along, and where
    // the four agree no cell there is crossed; likewise after the last.
    const int ni = p.ijk[0], nj = p.ijk[1], ci = ni - 1, cj = nj - 1, layer = ni * nj;
    int i = from % ci, j = from / ci % cj, k = from / (ci * cj);
    for (int e = from; e < to;) {
      // The cells of this row within the chunk: i .. end - 1, walked from
      // first to last.
      const int end = std::min(ci, i + (to - e));
      int first = i, last = end;
      if (mode == DV_SURFACE) {
        const int row = j + nj * k;
        const Walker::Row_span *r[4] = {&w.rows[row], &w.rows[row + 1], &w.rows[row + nj],
                                        &w.rows[row + nj + 1]};
        int lo = ci, hi = 0;
        unsigned char all = 3, any = 0;
        for (const Walker::Row_span *q : r) {
          lo = std::min(lo, q->lo);
          hi = std::max(hi, q->hi);
          all &= q->ends;
          any |= q->ends;
        }
        if ((all & 1) == (any & 1)) first = std::max(first, lo);
        if ((all & 2) == (any & 2)) last = std::min(last, hi);
      }
      for (int c0 = first; c0 < last; c0++) {
        const int b = c0 + ni * (j + nj * k);
        const int c[8] = {b, b + 1, b + 1 + ni, b + ni, b + layer, b + 1 + layer, b + 1 + ni + layer,
                          b + ni + layer};
        walk_element(w, mode, e + c0 - i, e + c0 - i, c, 8, DS_HEXA8, out);
      }
      e += end - i;
      i = end;
      if (i == ci) {
        i = 0;
        if (++j == cj) j = 0, k++;
      }
    }
    return;
  }
  int c[64];
  for (int e = from; e < to; e++) {
    int src = w.vindex.empty() ? e : w.vindex[e];
    if (src < 0) continue;
    int n = w.corners(e, c);
    if (n <= 0) continue;
    int t;
    if (w.block) {
      static const Ds_elem_type By_corners[9] = {DS_POINT, DS_POINT, DS_BAR2, DS_POINT, DS_QUAD4,
                                                 DS_POINT, DS_POINT, DS_POINT, DS_HEXA8};
      t = By_corners[n];
      if (!ds_cell_kept(p, c, n)) continue;
    } else {
      t = linear(p.elem_type[e]);
    }
    walk_element(w, mode, e, src, c, n, t, out);
  }
}

// The sorted distinct keys of the chunks, merged pairwise in rounds.
std::vector<Key> merged_keys(std::vector<Chunk> &chunks, int threads) {
  const int n = (int)chunks.size();
  std::vector<std::vector<Key>> runs(n);
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int i = 0; i < n; i++) {
    runs[i] = chunks[i].keys;
    std::sort(runs[i].begin(), runs[i].end());
    runs[i].erase(std::unique(runs[i].begin(), runs[i].end()), runs[i].end());
  }
  for (int width = 1; width < n; width *= 2) {
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
    for (int i = 0; i < n; i += 2 * width) {
      if (i + width >= n) continue;
      std::vector<Key> m(runs[i].size() + runs[i + width].size());
      auto end = std::merge(runs[i].begin(), runs[i].end(), runs[i + width].begin(),
                            runs[i + width].end(), m.begin());
      m.erase(std::unique(m.begin(), end), m.end());
      runs[i].swap(m);
      std::vector<Key>().swap(runs[i + width]);
    }
  }
  return n ? std::move(runs[0]) : std::vector<Key>();
}

}  // namespace

int dv_element_slots(const Ds_part_rec &p) {
  return p.structured ? cells_of(p) : (int)p.elem_type.size();
}

int dv_corners(const Ds_part_rec &p, int e, int out[64]) {
  if (p.structured) return ds_cell_corners(p, e, out);
  int from = p.elem_off[e], to = p.elem_off[e + 1];
  int n = std::min(to - from, 64);
  for (int q = 0; q < n; q++) out[q] = p.elem_conn[from + q];
  return n;
}

void dv_value_index(const Ds_part_rec &p, std::vector<int> *index) {
  index->clear();
  if (!p.structured || !p.cut || !ds_domain_drops(p)) return;
  std::vector<int> kept;
  ds_kept_cells(p, &kept);
  index->assign(cells_of(p), -1);
  for (size_t k = 0; k < kept.size(); k++) (*index)[kept[k]] = (int)k;
}

void dv_build(const Ds_part_rec &p, const float *g, Dv_mode mode, int threads, Dv_mesh *out,
              float shift) {
  // The arrays of what out held are used again: no new pages to clear.
  out->nodes.clear();
  out->type.clear();
  out->off.assign(1, 0);
  out->conn.clear();
  out->src.clear();
  if (threads < 1) threads = 1;
  // Values within a millionth of the largest of zero are zero: rounding
  // leaves points that lie on the surface a little to either side of it,
  // which would make pieces of no thickness between them. The side g >= 0
  // is the side -g <= 0, its flat places left to the other.
  const int nodes = ds_node_count(p);
  const bool up = mode == DV_KEEP_UP;
  float big = 0;
  for (int k = 0; k < nodes; k++)
    if (std::isfinite(g[k] - shift)) big = std::max(big, std::fabs(g[k] - shift));
  if (up) mode = DV_KEEP;
  const bool lattice = p.structured && ds_block_dims(p) == 3 && p.ijk[0] > 1 && p.ijk[1] > 1 &&
                       p.ijk[2] > 1 && !ds_domain_drops(p);
  Walker w{p, g, nodes, p.structured != 0, up, lattice, {}, {}};
  w.shift = shift;
  w.tiny = big * 1e-6f;
  w.negate = up;
  // Hexahedra go by the cube table where every volume element of the part
  // is one: a face shared with a wedge or pyramid is split into triangles
  // there, and the two sides would then cut it differently.
  w.cubes = mode == DV_SURFACE;
  if (!p.structured)
    for (unsigned char t : p.elem_type) {
      const Ds_elem_type lt = linear(t);
      if (lt == DS_TETRA4 || lt == DS_PYRAMID5 || lt == DS_PENTA6) {
        w.cubes = false;
        break;
      }
    }
  if (lattice && mode == DV_SURFACE) {
    const int ni = p.ijk[0], rows = p.ijk[1] * p.ijk[2];
    w.rows.resize(rows);
#pragma omp parallel for num_threads(threads) schedule(static)
    for (int r = 0; r < rows; r++) {
      const int at = r * ni;
      Walker::Row_span span{ni, -1, 0};
      bool before = w.val(at) > 0;
      for (int i = 1; i < ni; i++) {
        const bool now = w.val(at + i) > 0;
        if (now != before) {
          span.lo = std::min(span.lo, i - 1);
          span.hi = i;
        }
        before = now;
      }
      span.ends = (unsigned char)((w.val(at) > 0) | (before << 1));
      w.rows[r] = span;
    }
  }
  dv_value_index(p, &w.vindex);
  const int slots = dv_element_slots(p);
  const int walked = (slots + CHUNK - 1) / CHUNK;
  std::vector<Chunk> chunks(walked + (mode == DV_SURFACE ? 1 : 0));
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int i = 0; i < walked; i++)
    walk_chunk(w, mode, i * CHUNK, std::min(slots, (i + 1) * CHUNK), &chunks[i]);
  if (mode == DV_SURFACE) border_zeros(w, &chunks[walked]);
  const int nchunks = (int)chunks.size();
  std::vector<Key> keys = merged_keys(chunks, threads);
  // Nodes in key order.
  out->nodes.resize(keys.size());
#pragma omp parallel for num_threads(threads) schedule(static) if (keys.size() > 65536)
  for (size_t k = 0; k < keys.size(); k++) {
    int a = key_a(keys[k]), b = key_b(keys[k]);
    out->nodes[k] = dv_segment_point(a, b, a == b ? 0.0f : frac(w.gv(a), w.gv(b)));
  }
  // Elements in chunk order, their corners numbered by the keys.
  std::vector<size_t> elem_at(nchunks + 1, 0), conn_at(nchunks + 1, 0);
  for (int i = 0; i < nchunks; i++) {
    elem_at[i + 1] = elem_at[i] + chunks[i].type.size();
    conn_at[i + 1] = conn_at[i] + chunks[i].keys.size();
  }
  out->type.resize(elem_at[nchunks]);
  out->src.resize(elem_at[nchunks]);
  out->off.resize(elem_at[nchunks] + 1);
  out->conn.resize(conn_at[nchunks]);
  out->off[0] = 0;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int i = 0; i < nchunks; i++) {
    const Chunk &ch = chunks[i];
    size_t e0 = elem_at[i], c0 = conn_at[i];
    for (size_t k = 0; k < ch.keys.size(); k++)
      out->conn[c0 + k] =
          (int)(std::lower_bound(keys.begin(), keys.end(), ch.keys[k]) - keys.begin());
    size_t at = c0;
    for (size_t e = 0; e < ch.type.size(); e++) {
      out->type[e0 + e] = ch.type[e];
      out->src[e0 + e] = ch.src[e];
      at += ch.size[e];
      out->off[e0 + e + 1] = (int)at;
    }
  }
}

namespace {

// v at point (a, b, t) of parent p: nodes' values, or the mean over an
// element's corners for a centre.
float at_point(const Ds_part_rec &p, int nodes, const float *v, int a) {
  if (a < nodes) return v[a];
  int c[64];
  int n = dv_corners(p, a - nodes, c);
  double s = 0;
  for (int q = 0; q < n; q++) s += v[c[q]];
  return n ? (float)(s / n) : 0.0f;
}

float interp(const Ds_part_rec &p, int nodes, const float *v, const Dv_point &pt) {
  float va = at_point(p, nodes, v, pt.v[0]);
  if (pt.v[1] < 0) return va;
  float vb = at_point(p, nodes, v, pt.v[1]);
  if (pt.v[2] < 0) return va + pt.w[1] * (vb - va);
  double s = (double)pt.w[0] * va + (double)pt.w[1] * vb;
  for (int k = 2; k < 4 && pt.v[k] >= 0; k++) s += (double)pt.w[k] * at_point(p, nodes, v, pt.v[k]);
  return (float)s;
}

// Whether a piece has a node placed at an element's centre (whose value
// needs the parent's elements).
bool centres(const Dv_piece &pc) {
  const int pn = ds_node_count(*pc.parent);
  for (const Dv_point &pt : pc.mesh->nodes)
    for (int k = 0; k < 4 && pt.v[k] >= 0; k++)
      if (pt.v[k] >= pn) return true;
  return false;
}

// A piece's nodes as places between its parent's nodes, kept for values
// interpolated after the parent and the piece have gone.
struct Node_places {
  int parent_nodes;
  std::vector<Dv_point> points;
};

std::shared_ptr<const std::vector<Node_places>> places_of(const std::vector<Dv_piece> &pieces) {
  auto all = std::make_shared<std::vector<Node_places>>();
  for (const Dv_piece &pc : pieces) all->push_back({ds_node_count(*pc.parent), pc.mesh->nodes});
  return all;
}

// Interpolates src (one value per node of parent, which has parent_nodes)
// at the places pts into dst.
void spread_nodes(const Ds_part_rec &parent, int parent_nodes, const std::vector<Dv_point> &pts,
                  const float *src, float *dst, int threads) {
  const long n = (long)pts.size();
#pragma omp parallel for num_threads(threads) schedule(static) if (n > 65536)
  for (long k = 0; k < n; k++) dst[k] = interp(parent, parent_nodes, src, pts[k]);
}

// Interpolates the comps components of values not made yet, of a parent
// with parent_nodes nodes, at the places pts into dst (component k at dst +
// k * stride): from the parent nodes the places lie between alone, made for
// those nodes where the values can be (values_at), else from them all.
void spread_later(const Ds_values &from, int parent_nodes, const std::vector<Dv_point> &pts, int comps,
                  float *dst, size_t stride, int threads) {
  const Ds_part_rec none;  // no place at an element's centre: never looked at
  std::vector<int> used;
  for (const Dv_point &pt : pts)
    for (int k = 0; k < 4 && pt.v[k] >= 0; k++) used.push_back(pt.v[k]);
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  Ds_floats some;
  ds_grow_unfilled(&some, (size_t)comps * used.size());
  if (!from.values_at(used.data(), used.size(), some.data())) {
    for (int k = 0; k < comps; k++)
      spread_nodes(none, parent_nodes, pts, from.data() + (size_t)k * parent_nodes, dst + (size_t)k * stride, threads);
    return;
  }
  // The same places, between the listed nodes.
  std::vector<Dv_point> listed(pts);
  for (Dv_point &pt : listed)
    for (int k = 0; k < 4 && pt.v[k] >= 0; k++)
      pt.v[k] = (int)(std::lower_bound(used.begin(), used.end(), pt.v[k]) - used.begin());
  const int m = (int)used.size();
  for (int k = 0; k < comps; k++)
    spread_nodes(none, m, listed, some.data() + (size_t)k * m, dst + (size_t)k * stride, threads);
}

}  // namespace

void dv_assemble(const Ds_case_rec &c, const std::vector<Dv_piece> &pieces, int threads,
                 Ds_part_rec *out, const std::vector<int> *only) {
  if (threads < 1) threads = 1;
  out->structured = 0;
  out->cut = 0;
  out->iblank.clear();
  std::fill(out->ijk, out->ijk + 3, 0);
  size_t nodes = 0, elems = 0, conn = 0;
  for (const Dv_piece &pc : pieces) {
    nodes += pc.mesh->nodes.size();
    elems += pc.mesh->type.size();
    conn += pc.mesh->conn.size();
  }
  // Every node's coordinates and every value are interpolated into place
  // below: the arrays grow without being zeroed first, and arrays shared
  // with another part are not copied.
  ds_grow_unfilled(&out->x.rewrite(), nodes);
  ds_grow_unfilled(&out->y.rewrite(), nodes);
  ds_grow_unfilled(&out->z.rewrite(), nodes);
  out->elem_type.clear();
  out->elem_type.reserve(elems);
  out->elem_off.assign(1, 0);
  out->elem_off.reserve(elems + 1);
  out->elem_conn.clear();
  out->elem_conn.reserve(conn);
  // Interpolates the component arrays src (one per node of the piece's
  // parent) into dst at the piece's nodes from node base on.
  auto spread = [&](const Dv_piece &pc, const float *src, float *dst) {
    spread_nodes(*pc.parent, ds_node_count(*pc.parent), pc.mesh->nodes, src, dst, threads);
  };
  std::shared_ptr<const std::vector<Node_places>> places;  // made for the first value made later
  size_t base = 0;
  for (const Dv_piece &pc : pieces) {
    spread(pc, pc.parent->x.data(), out->x.edit().data() + base);
    spread(pc, pc.parent->y.data(), out->y.edit().data() + base);
    spread(pc, pc.parent->z.data(), out->z.edit().data() + base);
    const Dv_mesh &m = *pc.mesh;
    out->elem_type.insert(out->elem_type.end(), m.type.begin(), m.type.end());
    const int shift = out->elem_off.back();
    for (size_t e = 1; e < m.off.size(); e++) out->elem_off.push_back(m.off[e] + shift);
    for (int v : m.conn) out->elem_conn.push_back(v + (int)base);
    base += m.nodes.size();
  }
  // Values of every variable at every step all parents hold.
  // Fields out held are emptied, their arrays kept for the values made now.
  out->values.resize(c.vars.size());
  for (auto &steps : out->values)
    for (Ds_field_rec &f : steps) f.data.clear();
  for (size_t v = 0; v < c.vars.size(); v++) {
    if (only && std::find(only->begin(), only->end(), (int)v) == only->end()) continue;
    const Ds_var_rec &var = c.vars[v];
    if (var.where == DS_AT_CASE || var.computed == 2) continue;
    const int comps = ds_var_components(var.kind);
    const bool at_nodes = var.where == DS_AT_NODES;
    size_t steps = 0;
    for (const Dv_piece &pc : pieces)
      steps = std::max(steps, v < pc.parent->values.size() ? pc.parent->values[v].size() : 0);
    for (size_t s = 0; s < steps; s++) {
      bool all = !pieces.empty(), later = at_nodes;
      for (const Dv_piece &pc : pieces) {
        const Ds_field_rec *f = ds_field_if(*pc.parent, (int)v, (int)s);
        size_t have = at_nodes ? (size_t)ds_node_count(*pc.parent) : (size_t)ds_elem_count(*pc.parent);
        all = all && f && f->data.size() >= (size_t)comps * have;
        later = later && all && f->data.pending() && !centres(pc);
      }
      if (!all) continue;
      const size_t count = at_nodes ? nodes : elems;
      if (out->values[v].size() <= s) out->values[v].resize(s + 1);
      if (later) {
        // Node values the parents have not made yet (a file's values not
        // read): interpolated when first read, from the same arrays, and
        // from the parent nodes they lie between alone where those can be
        // made alone: the parents' values are not made whole for them.
        if (!places) places = places_of(pieces);
        std::vector<Ds_values> from;
        for (const Dv_piece &pc : pieces) from.push_back(ds_field_if(*pc.parent, (int)v, (int)s)->data);
        out->values[v][s].data = Ds_values::later(
            (size_t)comps * count, [places, from, comps, count, threads](Ds_floats *d) {
              ds_grow_unfilled(d, (size_t)comps * count);
              size_t nb = 0;
              for (size_t q = 0; q < from.size(); q++) {
                const Node_places &pl = (*places)[q];
                spread_later(from[q], pl.parent_nodes, pl.points, comps, d->data() + nb, count, threads);
                nb += pl.points.size();
              }
            });
        continue;
      }
      Ds_floats &d = out->values[v][s].data.rewrite();
      ds_grow_unfilled(&d, (size_t)comps * count);
      size_t nb = 0, eb = 0;
      for (const Dv_piece &pc : pieces) {
        const Ds_values &f = ds_field_if(*pc.parent, (int)v, (int)s)->data;
        const size_t have =
            at_nodes ? (size_t)ds_node_count(*pc.parent) : (size_t)ds_elem_count(*pc.parent);
        for (int k = 0; k < comps; k++) {
          const float *from = f.data() + (size_t)k * have;
          if (at_nodes) {
            spread(pc, from, d.data() + (size_t)k * count + nb);
          } else {
            float *to = d.data() + (size_t)k * count + eb;
            const Ds_ints &src = pc.mesh->src;
            for (size_t e = 0; e < src.size(); e++)
              to[e] = (size_t)src[e] < have ? from[src[e]] : 0.0f;
          }
        }
        nb += pc.mesh->nodes.size();
        eb += pc.mesh->type.size();
      }
    }
  }
  out->generation++;
  ds_part_changed(out);
}

void dv_node_scalar(const Ds_part_rec &p, const float *f, int comps, bool at_nodes,
                    const float dir[3], int threads, Ds_floats *out) {
  const int nodes = ds_node_count(p);
  const bool length = dir[0] == 0 && dir[1] == 0 && dir[2] == 0;
  auto scalar = [&](const float *base, size_t count, size_t k) {
    if (comps < 3) return base[k];
    float a = base[k], b = base[count + k], c = base[2 * count + k];
    if (length) return std::sqrt(a * a + b * b + c * c);
    return a * dir[0] + b * dir[1] + c * dir[2];
  };
  ds_grow_unfilled(out, (size_t)nodes);
  if (at_nodes) {
#pragma omp parallel for num_threads(threads < 1 ? 1 : threads) schedule(static) if (nodes > 65536)
    for (int k = 0; k < nodes; k++) (*out)[k] = scalar(f, (size_t)nodes, (size_t)k);
    return;
  }
  // Element values averaged over the elements round each node.
  const int count = ds_elem_count(p);
  std::vector<int> vindex;
  dv_value_index(p, &vindex);
  std::vector<double> sum(nodes, 0.0);
  std::vector<int> n(nodes, 0);
  const int slots = dv_element_slots(p);
  int c[64];
  for (int e = 0; e < slots; e++) {
    int idx = vindex.empty() ? e : vindex[e];
    if (idx < 0 || idx >= count) continue;
    float v = scalar(f, (size_t)count, (size_t)idx);
    int m = dv_corners(p, e, c);
    for (int q = 0; q < m; q++) {
      sum[c[q]] += v;
      n[c[q]]++;
    }
  }
  for (int k = 0; k < nodes; k++) (*out)[k] = n[k] ? (float)(sum[k] / n[k]) : 0.0f;
}

namespace {

// Barycentric weights of q in the tetrahedron a b c d; false when it lies
// outside (beyond a millionth) or the tetrahedron is flat.
bool tet_weights(const float a[3], const float b[3], const float c[3], const float d[3],
                 const double q[3], float w[4]) {
  double e[3][3], r[3];
  for (int k = 0; k < 3; k++) {
    e[0][k] = (double)b[k] - a[k];
    e[1][k] = (double)c[k] - a[k];
    e[2][k] = (double)d[k] - a[k];
    r[k] = q[k] - a[k];
  }
  auto det = [](const double *u, const double *v, const double *t) {
    return u[0] * (v[1] * t[2] - v[2] * t[1]) - u[1] * (v[0] * t[2] - v[2] * t[0]) +
           u[2] * (v[0] * t[1] - v[1] * t[0]);
  };
  const double D = det(e[0], e[1], e[2]);
  if (D == 0 || !std::isfinite(D)) return false;
  const double l1 = det(r, e[1], e[2]) / D, l2 = det(e[0], r, e[2]) / D, l3 = det(e[0], e[1], r) / D;
  const double l0 = 1 - l1 - l2 - l3, tol = -1e-6;
  if (l0 < tol || l1 < tol || l2 < tol || l3 < tol) return false;
  w[0] = (float)l0, w[1] = (float)l1, w[2] = (float)l2, w[3] = (float)l3;
  return true;
}

struct Hit {
  int point, elem;
  Dv_point at;
};

}  // namespace

void dv_probe(const Ds_part_rec &p, const float *x, const float *y, const float *z, int n,
              int threads, std::vector<Dv_point> *at, std::vector<int> *elem) {
  const Dv_point none = {{-1, -1, -1, -1}, {0, 0, 0, 0}};
  at->assign(n, none);
  elem->assign(n, -1);
  const int slots = dv_element_slots(p), nodes = ds_node_count(p);
  if (n <= 0 || slots <= 0) return;
  if (threads < 1) threads = 1;
  // The points in bins about the size of an element, sorted by bin.
  double lo[3] = {x[0], y[0], z[0]}, hi[3] = {x[0], y[0], z[0]};
  for (int k = 0; k < n; k++) {
    const double q[3] = {x[k], y[k], z[k]};
    for (int d = 0; d < 3; d++) lo[d] = std::min(lo[d], q[d]), hi[d] = std::max(hi[d], q[d]);
  }
  float ext[6];
  ds_extents(p, ext);
  double size = 0;
  for (int d = 0; d < 3; d++) size = std::max(size, (double)ext[2 * d + 1] - ext[2 * d]);
  const long long span = 1 << 20;
  double bin = std::max(size / std::max(1.0, std::cbrt((double)slots)), 1e-30);
  for (int d = 0; d < 3; d++) bin = std::max(bin, (hi[d] - lo[d]) / (double)(span - 2));
  auto bin_of = [&](double v, int d) { return (long long)std::floor((v - lo[d]) / bin); };
  const long long last[3] = {bin_of(hi[0], 0), bin_of(hi[1], 1), bin_of(hi[2], 2)};
  auto key = [&](long long i, long long j, long long k) { return (i * span + j) * span + k; };
  std::vector<std::pair<long long, int>> binned(n);
  for (int k = 0; k < n; k++)
    binned[k] = {key(bin_of(x[k], 0), bin_of(y[k], 1), bin_of(z[k], 2)), k};
  std::sort(binned.begin(), binned.end());
  Walker w{p, nullptr, nodes, p.structured != 0, false, false, {}, {}};
  dv_value_index(p, &w.vindex);
  const int nchunks = (slots + CHUNK - 1) / CHUNK;
  std::vector<std::vector<Hit>> hits(nchunks);
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int ch = 0; ch < nchunks; ch++) {
    int c[64];
    Simplex sx[16];
    for (int e = ch * CHUNK; e < std::min(slots, (ch + 1) * CHUNK); e++) {
      if (!w.vindex.empty() && w.vindex[e] < 0) continue;
      const int m = w.corners(e, c);
      if (m <= 0 || (p.structured && !ds_cell_kept(p, c, m))) continue;
      double elo[3] = {1e300, 1e300, 1e300}, ehi[3] = {-1e300, -1e300, -1e300};
      for (int q = 0; q < m; q++) {
        const double v[3] = {p.x[c[q]], p.y[c[q]], p.z[c[q]]};
        for (int d = 0; d < 3; d++) elo[d] = std::min(elo[d], v[d]), ehi[d] = std::max(ehi[d], v[d]);
      }
      bool meets = true;
      for (int d = 0; d < 3; d++) meets = meets && elo[d] <= hi[d] && ehi[d] >= lo[d];
      if (!meets) continue;
      const int t = p.structured ? (m == 8 ? DS_HEXA8 : DS_POINT) : linear(p.elem_type[e]);
      const int ns = simplices(t, w.block, c, m, nodes + e, sx);
      float xyz[4][3];
      const long long b0[3] = {bin_of(elo[0], 0), bin_of(elo[1], 1), bin_of(elo[2], 2)};
      const long long b1[3] = {std::min(bin_of(ehi[0], 0), last[0]), std::min(bin_of(ehi[1], 1), last[1]),
                               std::min(bin_of(ehi[2], 2), last[2])};
      for (long long i = std::max(b0[0], 0LL); i <= b1[0]; i++)
        for (long long j = std::max(b0[1], 0LL); j <= b1[1]; j++) {
          auto from = std::lower_bound(binned.begin(), binned.end(),
                                       std::make_pair(key(i, j, std::max(b0[2], 0LL)), -1));
          for (auto it = from; it != binned.end() && it->first <= key(i, j, b1[2]); ++it) {
            const int k = it->second;
            const double q[3] = {x[k], y[k], z[k]};
            bool in = true;
            for (int d = 0; d < 3; d++) in = in && q[d] >= elo[d] && q[d] <= ehi[d];
            for (int s = 0; in && s < ns; s++) {
              if (sx[s].dim != 3) continue;
              for (int v = 0; v < 4; v++) w.pos(sx[s].v[v], xyz[v]);
              Dv_point pt;
              if (!tet_weights(xyz[0], xyz[1], xyz[2], xyz[3], q, pt.w)) continue;
              for (int v = 0; v < 4; v++) pt.v[v] = sx[s].v[v];
              hits[ch].push_back({k, w.vindex.empty() ? e : w.vindex[e], pt});
              break;
            }
          }
        }
    }
  }
  for (const auto &list : hits)
    for (const Hit &h : list)
      if ((*elem)[h.point] < 0) {
        (*elem)[h.point] = h.elem;
        (*at)[h.point] = h.at;
      }
}

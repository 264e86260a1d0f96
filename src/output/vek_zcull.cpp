// Depth culling and partition of the vector-print library, both on the
// depth-sorted buffers (kinds 34 and 35) of a flush.
//
// The z-cull rasterises every line and polygon into a coarse software
// z-buffer over the GL viewport (its cell count the viewport's pixels times
// the page's z-cull resolution) and keeps the culled flag only on those
// that own no cell at the end; the back ends then leave them out.  The
// z-buffer lives for one call.
//
// The partition cuts a primitive along the plane of another (or along the
// screen line of an edge) so that the depth sort can order the pieces.  It
// works in static pools of 64 chain nodes and 8 pieces, overwritten by the
// next partition call; a cut that would need more is not made.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "output/vek_internal.h"

// ---- z-cull -----------------------------------------------------------------------

namespace {

const double Far_cells = 1.0e6;  // a mapped coordinate beyond this is not rasterised

struct Zbuffer {
  int w, h;
  float *depth;
  Vek_prim_rec **owner;
  Vek_prim_rec *prim;  // the primitive being rasterised
  bool touched;        // a span of it had a cell inside the buffer

  void write(int x, int y, float z) {
    if (x < 0 || x >= w || y < 0 || y >= h) return;
    const size_t k = (size_t)y * w + x;
    if (z < depth[k]) {
      depth[k] = z;
      owner[k] = prim;
    }
  }
};

struct Mapped {
  double x, y, z;
};

// Bresenham with the depth stepped along the major axis.
void raster_line(Zbuffer &zb, const Mapped &a, const Mapped &b) {
  const int x0 = (int)std::floor(a.x + 0.5), y0 = (int)std::floor(a.y + 0.5);
  const int x1 = (int)std::floor(b.x + 0.5), y1 = (int)std::floor(b.y + 0.5);
  const int dx = x1 - x0, dy = y1 - y0;
  const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  const int ax = std::abs(dx), ay = std::abs(dy);
  double z = a.z;
  int x = x0, y = y0;
  if (2 * ay < 2 * ax) {
    const double dz = (b.z - a.z) / ax;
    int e = -ax;
    for (;;) {
      e += 2 * ay;
      zb.write(x, y, (float)z);
      if (x == x1) break;
      if (e >= 0) {
        y += sy;
        e -= 2 * ax;
      }
      x += sx;
      z += dz;
    }
  } else {
    const double dz = ay ? (b.z - a.z) / ay : 0.0;
    int e = -ay;
    for (;;) {
      e += 2 * ax;
      zb.write(x, y, (float)z);
      if (y == y1) break;
      if (e >= 0) {
        x += sx;
        e -= 2 * ay;
      }
      y += sy;
      z += dz;
    }
  }
}

// One edge of a polygon chain at the current scanline.
struct Scan_edge {
  double x, z, dxdy, dzdy;
  int end;  // the scanline where the edge stops

  void setup(const Mapped &a, const Mapped &b, int i) {
    const double dy = b.y - a.y;
    const double inverse = dy != 0.0 ? 1.0 / dy : 1.0;
    dxdy = (b.x - a.x) * inverse;
    dzdy = (b.z - a.z) * inverse;
    const double t = i + 0.5 - a.y;
    x = a.x + t * dxdy;
    z = a.z + t * dzdy;
    end = (int)std::floor(b.y + 0.5);
  }
  void step() {
    x += dxdy;
    z += dzdy;
  }
};

void span(Zbuffer &zb, int row, double xa, double za, double xb, double zb_) {
  if (xb < xa) {
    std::swap(xa, xb);
    std::swap(za, zb_);
  }
  const int c0 = (int)std::ceil(xa - 0.5), c1 = (int)std::floor(xb - 0.5);
  if (c1 < c0) return;
  const double dz = xb != xa ? (zb_ - za) / (xb - xa) : zb_ - za;
  if (row < 0 || row >= zb.h || c1 < 0 || c0 >= zb.w) return;
  const int first = std::max(c0, 0), last = std::min(c1, zb.w - 1);
  zb.touched = true;
  double z = za + (first + 0.5 - xa) * dz;
  for (int c = first; c <= last; c++, z += dz) zb.write(c, row, (float)z);
}

// Scan conversion of a polygon of any vertex count: two chains from the
// lowest vertex, one walking down the vertex order, one up.
void raster_polygon(Zbuffer &zb, const Mapped *v, int n) {
  int start = 0;
  for (int k = 1; k < n; k++)
    if (v[k].y < v[start].y) start = k;
  int i = (int)std::ceil(v[start].y - 0.5);
  Scan_edge left{}, right{};
  left.end = right.end = INT_MIN;
  int li = start, ri = start, remaining = n;
  for (;;) {
    while (left.end <= i && remaining > 0) {
      const int next = (li - 1 + n) % n;
      left.setup(v[li], v[next], i);
      li = next;
      remaining--;
    }
    while (right.end <= i && remaining > 0) {
      const int next = (ri + 1) % n;
      right.setup(v[ri], v[next], i);
      ri = next;
      remaining--;
    }
    if (left.end <= i || right.end <= i) break;
    for (; i < left.end && i < right.end; i++) {
      span(zb, i, left.x, left.z, right.x, right.z);
      left.step();
      right.step();
    }
  }
}

}  // namespace

int vekrZcull(Vek_context_rec *ctx) {
  if (!ctx->buffers || ctx->current_buffer < 0) return 1;
  const float vx = ctx->gl_viewport[0], vy = ctx->gl_viewport[1];
  const float vw = ctx->gl_viewport[2], vh = ctx->gl_viewport[3];
  const int w = (int)(vw * ctx->zcull_res), h = (int)(vh * ctx->zcull_res);
  Zbuffer zb{std::max(w, 0), std::max(h, 0), nullptr, nullptr, nullptr, false};
  const size_t cells = (size_t)zb.w * (size_t)zb.h;
  zb.depth = (float *)vekrMalloc(cells * sizeof(float));
  zb.owner = (Vek_prim_rec **)vekrMalloc(cells * sizeof(Vek_prim_rec *));
  if (!zb.depth || !zb.owner) {
    vekrFree(zb.depth);
    vekrFree(zb.owner);
    return 0;
  }
  for (size_t k = 0; k < cells; k++) {
    zb.depth[k] = 2.0f;
    zb.owner[k] = nullptr;
  }
  const double sx = vw > 0.0f ? zb.w / (double)vw : 0.0, sy = vh > 0.0f ? zb.h / (double)vh : 0.0;
  Mapped *mapped = nullptr;
  int mapped_room = 0;
  bool ok = true;
  for (int b = 0; b <= ctx->current_buffer && ok; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    if (buf->filled == 0 || (buf->kind != VEK_3D && buf->kind != VEK_3D_COLOR)) continue;
    const int pv = buf->per_vertex;
    for (int p = 0; p < buf->prim_count; p++) {
      Vek_prim_rec *prim = buf->prim_table[p];
      if (prim->kind != VEK_PRIM_LINE && prim->kind != VEK_PRIM_POLYGON &&
          prim->kind != VEK_PRIM_EDGED_POLYGON)
        continue;
      const int n = prim->kind == VEK_PRIM_LINE ? 2 : vekrPolyCount(prim);
      if (n <= 0) continue;
      if (n > mapped_room) {
        Mapped *grown = (Mapped *)vekrRealloc(mapped, (size_t)n * sizeof(Mapped));
        if (!grown) {
          ok = false;
          break;
        }
        mapped = grown;
        mapped_room = n;
      }
      const float *v = prim->kind == VEK_PRIM_LINE ? (const float *)prim->data
                                                   : vekrPolyVertices(prim);
      bool sane = true;
      for (int k = 0; k < n; k++) {
        const float *q = v + (size_t)k * pv;
        mapped[k] = Mapped{q[0] * sx + vx * sx, q[1] * sy + vy * sy, q[2]};
        sane = sane && std::fabs(mapped[k].x) < Far_cells && std::fabs(mapped[k].y) < Far_cells &&
               std::isfinite(mapped[k].z);
      }
      if (!sane) {
        // Far outside any window (GL clips what it gives): drawn, not rasterised.
        prim->culled = 0;
        continue;
      }
      zb.prim = prim;
      zb.touched = false;
      if (prim->kind == VEK_PRIM_LINE) {
        raster_line(zb, mapped[0], mapped[1]);
      } else {
        raster_polygon(zb, mapped, n);
        if (!zb.touched) {
          // Too small for a cell centre, or outside: drawn all the same.
          prim->culled = 0;
          ctx->page_status = 8;
        }
      }
    }
  }
  if (ok)
    for (size_t k = 0; k < cells; k++)
      if (zb.owner[k]) zb.owner[k]->culled = 0;
  vekrFree(mapped);
  vekrFree(zb.depth);
  vekrFree(zb.owner);
  return ok ? 1 : 0;
}

// ---- partition --------------------------------------------------------------------

namespace {

const int Pool_nodes = 64, Pool_pieces = 8;
Vek_part_node_rec Nodes[Pool_nodes];
Vek_piece_rec Pieces[Pool_pieces];
int Nodes_used, Pieces_used;
bool Pool_full;  // a request went past a pool

const double Side_tolerance = 1e-6;
const double Same_point = 1e-5;

void reset_pools() {
  Nodes_used = Pieces_used = 0;
  Pool_full = false;
}

Vek_part_node_rec *new_node(const Vek_part_node_rec *copy = nullptr) {
  if (Nodes_used == Pool_nodes) {
    Pool_full = true;
    return nullptr;
  }
  Vek_part_node_rec *n = &Nodes[Nodes_used++];
  *n = copy ? *copy : Vek_part_node_rec{};
  n->next = nullptr;
  return n;
}

Vek_piece_rec *new_piece(unsigned char kind, Vek_prim_rec *source) {
  if (Pieces_used == Pool_pieces) {
    Pool_full = true;
    return nullptr;
  }
  Vek_piece_rec *p = &Pieces[Pieces_used++];
  *p = Vek_piece_rec{kind, 0, nullptr, source};
  return p;
}

bool is_polygon(const Vek_prim_rec *p) {
  return p->kind == VEK_PRIM_POLYGON || p->kind == VEK_PRIM_EDGED_POLYGON;
}

Vek_part_node_rec *vertex_node(const float *v, int pv, int edge) {
  Vek_part_node_rec *n = new_node();
  if (!n) return nullptr;
  n->x = v[0];
  n->y = v[1];
  n->z = v[2];
  if (pv >= 7) {
    n->r = v[3];
    n->g = v[4];
    n->b = v[5];
  } else if (pv == 4) {
    n->r = v[3];
  }
  n->edge = edge;
  return n;
}

// The chain of a primitive as one piece: a line's two ends, or a
// polygon's vertices and a closing node.  Null when the pool is full.
Vek_piece_rec *chain_piece(Vek_prim_rec *prim, int pv) {
  Vek_piece_rec *piece = new_piece(prim->kind, prim);
  if (!piece) return nullptr;
  const bool line = prim->kind == VEK_PRIM_LINE;
  const float *v = line ? (const float *)prim->data : vekrPolyVertices(prim);
  const int n = line ? 2 : vekrPolyCount(prim);
  const unsigned int mask =
      prim->kind == VEK_PRIM_EDGED_POLYGON ? ((Vek_group_poly_rec *)prim->data)->edge_mask : ~0u;
  Vek_part_node_rec *last = nullptr;
  for (int k = 0; k < n; k++) {
    Vek_part_node_rec *node = vertex_node(v + (size_t)k * pv, pv, k >= 32 || ((mask >> k) & 1u));
    if (!node) return nullptr;
    if (last)
      last->next = node;
    else
      piece->chain = node;
    last = node;
  }
  if (!line && piece->chain) {
    Vek_part_node_rec *closing = new_node(piece->chain);
    if (!closing) return nullptr;
    last->next = closing;
  }
  piece->count = n;
  return piece;
}

int side_of(const Vek_part_node_rec *n, const double pl[4]) {
  const double s = pl[0] * n->x + pl[1] * n->y + pl[2] * n->z + pl[3];
  return s < -Side_tolerance ? -1 : s > Side_tolerance ? 1 : 0;
}

// Classifies the chain's nodes against the plane and inserts a node where
// an edge crosses it.  1 when a node was inserted, 0 when none, -1 when the
// pool ran out.
int split_chain(Vek_piece_rec *piece, const double pl[4]) {
  for (Vek_part_node_rec *n = piece->chain; n; n = n->next) n->side = side_of(n, pl);
  int inserted = 0;
  for (Vek_part_node_rec *n = piece->chain; n && n->next; n = n->next) {
    Vek_part_node_rec *m = n->next;
    if (n->side == 0 || m->side == 0 || n->side == m->side) continue;
    const double den = pl[0] * (m->x - n->x) + pl[1] * (m->y - n->y) + pl[2] * (m->z - n->z);
    if (den == 0.0) continue;
    const double t = -(pl[3] + pl[0] * n->x + pl[1] * n->y + pl[2] * n->z) / den;
    Vek_part_node_rec *c = new_node();
    if (!c) return -1;
    c->x = n->x + t * (m->x - n->x);
    c->y = n->y + t * (m->y - n->y);
    c->z = n->z + t * (m->z - n->z);
    c->r = (float)((1 - t) * n->r + t * m->r);
    c->g = (float)((1 - t) * n->g + t * m->g);
    c->b = (float)((1 - t) * n->b + t * m->b);
    c->side = 0;
    c->edge = n->edge;
    c->next = m;
    n->next = c;
    n = c;
    piece->count++;
    inserted = 1;
  }
  return inserted;
}

bool near_point(const Vek_part_node_rec *a, const Vek_part_node_rec *b) {
  return std::fabs(a->x - b->x) <= Same_point && std::fabs(a->y - b->y) <= Same_point &&
         std::fabs(a->z - b->z) <= Same_point;
}

// Drops every node that repeats the one before it (never the closing node).
void drop_repeats(Vek_piece_rec *piece) {
  Vek_part_node_rec *n = piece->chain;
  while (n && n->next && n->next->next) {
    if (near_point(n, n->next)) {
      n->next = n->next->next;
      piece->count--;
    } else {
      n = n->next;
    }
  }
}

// A line cut at its inserted node: two pieces.
bool cut_line(Vek_piece_rec *piece) {
  Vek_part_node_rec *m = piece->chain->next;
  if (!m || !m->next) return true;
  Vek_piece_rec *second = new_piece(piece->kind, piece->source);
  Vek_part_node_rec *copy = new_node(m);
  if (!second || !copy) return false;
  copy->next = m->next;
  m->next = nullptr;
  second->chain = copy;
  second->count = 2;
  piece->count = 2;
  return true;
}

// Cuts pieces of more than 5 vertices into pieces of at most 5: the first
// 4 vertices stay, the 4th to the last and the 1st go on; the two new
// edges are not drawn.
bool limit_vertices(Vek_piece_rec *piece) {
  while (piece->count > 5) {
    Vek_part_node_rec *v[4];
    Vek_part_node_rec *n = piece->chain;
    for (int k = 0; k < 4; k++, n = n->next) v[k] = n;
    Vek_part_node_rec *closing_first = new_node(v[0]);
    Vek_part_node_rec *fourth = new_node(v[3]);
    Vek_part_node_rec *closing_fourth = new_node(v[3]);
    Vek_piece_rec *second = new_piece(piece->kind, piece->source);
    if (!closing_first || !fourth || !closing_fourth || !second) return false;
    Vek_part_node_rec *old_closing = v[3];
    while (old_closing->next) old_closing = old_closing->next;
    fourth->next = v[3]->next;
    old_closing->edge = 0;  // the 1st vertex's edge back to the 4th
    old_closing->next = closing_fourth;
    second->chain = fourth;
    second->count = piece->count - 2;
    v[3]->edge = 0;
    v[3]->next = closing_first;
    piece->count = 4;
    piece = second;
  }
  return true;
}

// A polygon cut along its nodes on the plane: from a node on the plane
// that leaves it, the nodes off the plane up to the next node on it go to
// a second piece; the cut edge is not drawn on either piece.
bool cut_polygon(Vek_piece_rec *piece) {
  Vek_part_node_rec *s1 = nullptr;
  for (Vek_part_node_rec *n = piece->chain; n && n->next; n = n->next)
    if (n->side == 0 && n->next->side != 0) {
      s1 = n;
      break;
    }
  if (!s1) return true;
  Vek_part_node_rec *s2 = s1->next;
  int moved = 0;
  Vek_part_node_rec *last_moved = s1;
  while (s2 && s2->side != 0) {
    last_moved = s2;
    s2 = s2->next;
    moved++;
  }
  if (!s2) return true;
  Vek_piece_rec *second = new_piece(piece->kind, piece->source);
  Vek_part_node_rec *s1_copy = new_node(s1), *s2_copy = new_node(s2), *closing = new_node(s1);
  if (!second || !s1_copy || !s2_copy || !closing) return false;
  s1_copy->next = s1->next;
  last_moved->next = s2_copy;
  s2_copy->edge = 0;
  s2_copy->next = closing;
  second->chain = s1_copy;
  second->count = moved + 2;
  s1->edge = 0;
  s1->next = s2;
  piece->count -= moved;
  drop_repeats(piece);
  drop_repeats(second);
  return limit_vertices(piece) && limit_vertices(second);
}

int useful_pieces() {
  int useful = 0;
  for (int k = 0; k < Pieces_used; k++)
    useful += Pieces[k].kind == VEK_PRIM_LINE || Pieces[k].count > 2;
  return useful;
}

// Splits one primitive by a plane.  1 cut, 0 not cut, -1 the pools ran out.
int split_primitive(Vek_prim_rec *prim, int pv, const double plane[4]) {
  const int first_piece = Pieces_used;
  Vek_piece_rec *piece = chain_piece(prim, pv);
  if (!piece) return -1;
  const int inserted = split_chain(piece, plane);
  if (inserted < 0) return -1;
  if (inserted == 0) {
    Pieces_used = first_piece;  // the whole primitive is no piece
    return 0;
  }
  const bool ok = prim->kind == VEK_PRIM_LINE ? cut_line(piece) : cut_polygon(piece);
  return ok && !Pool_full ? 1 : -1;
}

}  // namespace

int vekrPartition(Vek_prim_rec *a, int pva, const double plane_a[4], Vek_prim_rec *b, int pvb,
                  const double plane_b[4], Vek_piece_rec **pieces) {
  reset_pools();
  int cut = 0;
  if (is_polygon(b)) {
    const int r = split_primitive(a, pva, plane_b);
    if (r < 0) return -1;
    cut += r;
  }
  if (is_polygon(a)) {
    const int r = split_primitive(b, pvb, plane_a);
    if (r < 0) return -1;
    cut += r;
  }
  if (cut == 0 || useful_pieces() <= 1) return -1;
  *pieces = Pieces;
  return Pieces_used;
}

int vekrEdgePartition(Vek_prim_rec *p, int pv, const Vek_point_rec &e1, const Vek_point_rec &e2,
                      Vek_piece_rec **pieces) {
  reset_pools();
  const double u[3] = {e1.x - e2.x, e1.y - e2.y, -1.0 - e2.z};
  const double w[3] = {e2.x - e1.x, e2.y - e1.y, e2.z - e1.z};
  auto tiny = [](const double *v) {
    return std::fabs(v[0]) < 1e-5 && std::fabs(v[1]) < 1e-5 && std::fabs(v[2]) < 1e-5;
  };
  if (tiny(u) || tiny(w) || !is_polygon(p)) return -1;
  double pl[4] = {w[1] * u[2] - u[1] * w[2], w[2] * u[0] - u[2] * w[0], w[0] * u[1] - u[0] * w[1],
                  0.0};
  const double len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
  if (len != 0.0)
    for (int k = 0; k < 3; k++) pl[k] /= len;
  pl[3] = -(pl[0] * e1.x + pl[1] * e1.y + pl[2] * e1.z);
  if (split_primitive(p, pv, pl) != 1) return -1;
  if (useful_pieces() <= 1) return -1;
  *pieces = Pieces;
  return Pieces_used;
}

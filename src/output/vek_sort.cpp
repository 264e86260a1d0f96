// The depth sort of the vector-print library: the primitives of the
// depth-sorted buffers (kinds 34 and 35) are merged into one list by their
// far depth and drawn back to front; before a line or polygon is drawn it
// is tested against every primitive that overlaps it in depth, a primitive
// that must come first is moved to the front, and two that overlap
// cyclically or pierce each other are split (vek_zcull.cpp) so that the
// pieces can be ordered.
//
// The candidates a primitive is tested against are found through a grid
// of cells over the screen, in levels whose cells double in size up to a
// single one: each line and polygon not yet drawn is filed under the few
// cells its screen extent covers at the finest level where they are few,
// and the head is tested only against those of its own cells at every
// level that reach into its depth range and whose extents overlap its
// own, in the order of the list.  The list behind the head stays sorted by
// far depth, newer insertions first among equal depths, so that order is
// that of the depth and the node's `order`; the first candidate the
// overlap test reorders or splits is the one a walk along the whole depth
// range would have found, and the page is the walk's.
//
// Owns, for one flush, the node list (an array for the buffers'
// primitives plus one block per split piece), its head and tail, the
// screen grid and the scratch vertex lists of the tests; all of it is
// freed before the flush returns.  While the sort runs, the x and y of the
// lines and polygons are divided by the shorter side of the GL viewport
// (so that the tests and the eye point work in a unit square) and
// multiplied back just before each primitive is drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "output/vek_internal.h"

namespace {

const float Unset = 1000000.0f;
const double Side_tolerance = 1e-6;
const double Plane_degenerate = 0.00001;
const int Grid_side = 1024;   // cells along a side of the grid's finest level at most
const int Grid_levels = 12;   // levels of the grid at most (1024 cells halved to 1)
const long Spread_cells = 4;  // a node goes to the finest level where it covers so many cells

// A node filed under a cell, with copies of its far depth and extent so
// that a search passes over most entries without reading the node.
struct Grid_entry {
  Vek_sort_node_rec *node;
  float depth, xmin, ymin, xmax, ymax;
};

// The nodes filed under one cell of the screen grid; those drawn or
// replaced are dropped as searches meet them.
struct Grid_cell {
  Grid_entry *items;
  int count, room;
};

struct Sort_state {
  Vek_context_rec *ctx;
  Vek_sort_node_rec *nodes;   // n + 1 nodes, node 0 before the first
  Vek_sort_node_rec *head;    // the current candidate
  Vek_sort_node_rec *tail;    // the node before the head
  void **pieces;              // the blocks of the split pieces
  int piece_count, piece_room;
  Vek_point_rec *pv, *qv;     // vertex lists of the two primitives under test
  int pv_room, qv_room;
  int *marks;                 // boundary marks of vertexInside
  int marks_room;
  double eye[3];
  long budget;                // reorders and splits left before the order is taken as it is
  long total;                 // nodes of the array after node 0
  long long inserted;         // the order given to the node inserted last
  bool grid;                  // the screen grid is built and kept
  Grid_cell *cells;           // the cells of every level, each level row by row
  long cell_count;
  int levels;                 // the last level has a single cell
  int level_w[Grid_levels], level_h[Grid_levels];
  long level_at[Grid_levels];  // the level's first cell
  long level_filed[Grid_levels];  // entries ever filed at the level (a search skips none)
  double grid_x0, grid_y0, grid_sx, grid_sy;  // finest column = (x - x0) * sx
  Vek_sort_node_rec **found;  // the candidates of one search
  int found_room;
  unsigned long long search;  // the number of the current search
  long *live_at;              // for node k of the array, the last node at or before it
                              // not yet drawn or replaced (0: none), as a union-find
};
Sort_state Sort;

bool is_polygon(const Vek_prim_rec *p) {
  return p->kind == VEK_PRIM_POLYGON || p->kind == VEK_PRIM_EDGED_POLYGON;
}
bool has_vertices(const Vek_prim_rec *p) { return p->kind == VEK_PRIM_LINE || is_polygon(p); }
// The node keeps its primitive's far depth and replaced flag beside the
// links, so that walking the list reads the nodes alone.
bool dead(const Vek_sort_node_rec *n) { return n->dead != 0; }

// A piece too small to draw is dropped and leaves its source in place.
bool piece_kept(const Vek_piece_rec *piece) {
  return piece->kind == VEK_PRIM_LINE ? piece->count == 2 : piece->count >= 3;
}

// Grows the array to hold `need` items, at least doubling it.
template <class T>
bool room(T **array, int *have, int need) {
  if (need <= *have) return true;
  const int want = std::max(need, 2 * *have);
  T *grown = (T *)vekrRealloc(*array, (size_t)want * sizeof(T));
  if (!grown) return false;
  *array = grown;
  *have = want;
  return true;
}

double side_value(const double pl[4], const Vek_point_rec &p) {
  return pl[0] * p.x + pl[1] * p.y + pl[2] * p.z + pl[3];
}

// Some vertex of the list lies strictly on the side of the plane whose
// sign is `sign` (that of the eye, or its opposite).
bool any_strictly_on(const double pl[4], double sign, const Vek_point_rec *v, int n) {
  for (int k = 0; k < n; k++) {
    const double s = side_value(pl, v[k]);
    if ((sign > 0 && s > Side_tolerance) || (sign < 0 && s < -Side_tolerance)) return true;
  }
  return false;
}

double cross2(const Vek_point_rec &a, const Vek_point_rec &b, const Vek_point_rec &p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
int side2(double c) { return c < -Side_tolerance ? -1 : c > Side_tolerance ? 1 : 0; }

Vek_sort_node_rec fresh_node(unsigned char piece, float depth, Vek_prim_rec *prim,
                             Vek_fb_buf_rec *buf) {
  return Vek_sort_node_rec{piece, 0, 0, depth, prim, buf, Unset, 0, 0, 0, nullptr, nullptr,
                           0, 0, 0};
}

// Moves q, found behind the head just after `before`, to the front (as
// vekrMoveToFront).
void move_to_front(Vek_sort_node_rec *before, Vek_sort_node_rec *q);

void retire(Vek_sort_node_rec *n);

void advance() {
  Sort.head->passed = 1;
  retire(Sort.head);
  Sort.tail = Sort.head;
  Sort.head = Sort.head->next;
}

// ---- the screen grid ----------------------------------------------------------

void grid_release() {
  for (long k = 0; k < Sort.cell_count; k++) vekrFree(Sort.cells[k].items);
  vekrFree(Sort.cells);
  Sort.cells = nullptr;
  Sort.cell_count = 0;
  vekrFree(Sort.found);
  Sort.found = nullptr;
  Sort.found_room = 0;
  vekrFree(Sort.live_at);
  Sort.live_at = nullptr;
  Sort.grid = false;
}

bool cell_add(Grid_cell *cell, Vek_sort_node_rec *node) {
  if (!room(&cell->items, &cell->room, cell->count + 1)) return false;
  cell->items[cell->count++] =
      Grid_entry{node, node->depth, node->xmin, node->ymin, node->xmax, node->ymax};
  return true;
}

// The column or row of a coordinate at the finest level, clamped to the
// grid: the mapping never decreases, so extents that overlap share a cell.
int cell_of(float v, double origin, double scale, int cells) {
  const double c = std::floor(((double)v - origin) * scale);
  if (!(c > 0.0)) return 0;
  return c > cells - 1 ? cells - 1 : (int)c;
}

bool extent_empty(const Vek_sort_node_rec *n) {
  return !(n->xmin <= n->xmax && n->ymin <= n->ymax);
}

// The cells of the finest level an extent covers: columns
// span[0]..span[1], rows span[2]..span[3].  A cell of a level holds two by
// two of the level below: at level l the span is this one shifted by l.
void cell_span(const Vek_sort_node_rec *n, int span[4]) {
  const int w = Sort.level_w[0], h = Sort.level_h[0];
  span[0] = cell_of(n->xmin, Sort.grid_x0, Sort.grid_sx, w);
  span[1] = cell_of(n->xmax, Sort.grid_x0, Sort.grid_sx, w);
  span[2] = cell_of(n->ymin, Sort.grid_y0, Sort.grid_sy, h);
  span[3] = cell_of(n->ymax, Sort.grid_y0, Sort.grid_sy, h);
}

Grid_cell *cell_at(int level, int x, int y) {
  return &Sort.cells[Sort.level_at[level] + (long)y * Sort.level_w[level] + x];
}

// Files a line or polygon under its cells at the finest level where it
// covers few (one without an extent under the coarsest level's single
// cell); false when memory ran out.
bool grid_add(Vek_sort_node_rec *node) {
  if (!has_vertices(node->prim)) return true;
  if (node->xmin == Unset) vekrExtent2D(node, node->buf->per_vertex);
  const int top = Sort.levels - 1;
  if (extent_empty(node)) {
    Sort.level_filed[top]++;
    return cell_add(cell_at(top, 0, 0), node);
  }
  int span[4], level = 0;
  cell_span(node, span);
  auto covered = [&](int l) {
    return (long)((span[1] >> l) - (span[0] >> l) + 1) * ((span[3] >> l) - (span[2] >> l) + 1);
  };
  while (level < top && covered(level) > Spread_cells) level++;
  Sort.level_filed[level]++;
  for (int y = span[2] >> level; y <= span[3] >> level; y++)
    for (int x = span[0] >> level; x <= span[1] >> level; x++)
      if (!cell_add(cell_at(level, x, y), node)) return false;
  return true;
}

// Builds the grid over the extents of the list's lines and polygons, its
// finest level about one cell for each.  Without it (a depth that is not a
// number leaves the list unsorted, or memory ran out) the walks along the
// list serve.
void grid_build(long total) {
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  long filed = 0;
  for (long k = 1; k <= total; k++) {
    Vek_sort_node_rec *n = &Sort.nodes[k];
    if (std::isnan(n->depth)) return;
    if (!has_vertices(n->prim)) continue;
    vekrExtent2D(n, n->buf->per_vertex);
    if (extent_empty(n) || !std::isfinite(n->xmin) || !std::isfinite(n->xmax) ||
        !std::isfinite(n->ymin) || !std::isfinite(n->ymax))
      continue;
    x0 = std::min(x0, (double)n->xmin);
    x1 = std::max(x1, (double)n->xmax);
    y0 = std::min(y0, (double)n->ymin);
    y1 = std::max(y1, (double)n->ymax);
    filed++;
  }
  const double w = filed ? x1 - x0 : 0.0, h = filed ? y1 - y0 : 0.0;
  auto side = [](double cells) {
    return (int)std::max(1.0, std::min((double)Grid_side, std::ceil(cells)));
  };
  int gw = 1, gh = 1;
  if (w > 0.0 && h > 0.0) {
    gw = side(std::sqrt(filed * w / h));
    gh = side(std::sqrt(filed * h / w));
  } else {
    gw = w > 0.0 ? side((double)filed) : 1;
    gh = h > 0.0 ? side((double)filed) : 1;
  }
  Sort.grid_x0 = filed ? x0 : 0.0;
  Sort.grid_y0 = filed ? y0 : 0.0;
  Sort.grid_sx = w > 0.0 ? gw / w : 0.0;
  Sort.grid_sy = h > 0.0 ? gh / h : 0.0;
  long cells = 0;
  Sort.levels = 0;
  for (;;) {
    const int l = Sort.levels++;
    Sort.level_w[l] = ((gw - 1) >> l) + 1;
    Sort.level_h[l] = ((gh - 1) >> l) + 1;
    Sort.level_at[l] = cells;
    cells += (long)Sort.level_w[l] * Sort.level_h[l];
    if (Sort.level_w[l] == 1 && Sort.level_h[l] == 1) break;
  }
  Sort.cells = (Grid_cell *)vekrMalloc((size_t)cells * sizeof(Grid_cell));
  Sort.live_at = (long *)vekrMalloc((size_t)(total + 1) * sizeof(long));
  if (!Sort.cells || !Sort.live_at) {
    grid_release();
    return;
  }
  Sort.cell_count = cells;
  for (long k = 0; k < cells; k++) Sort.cells[k] = Grid_cell{};
  for (long k = 0; k <= total; k++) Sort.live_at[k] = k;
  Sort.grid = true;
  for (long k = 1; k <= total; k++)
    if (!grid_add(&Sort.nodes[k])) {
      grid_release();
      return;
    }
}

// The node k of the array and those before it no longer start an insertion walk.
long live_at(long k) {
  long root = k;
  while (Sort.live_at[root] != root) root = Sort.live_at[root];
  while (Sort.live_at[k] != root) {
    const long next = Sort.live_at[k];
    Sort.live_at[k] = root;
    k = next;
  }
  return root;
}

// A node drawn or replaced: never again a candidate nor the start of an
// insertion walk.
void retire(Vek_sort_node_rec *n) {
  if (!Sort.grid || n->piece) return;
  const long k = n - Sort.nodes;
  if (Sort.live_at[k] == k) Sort.live_at[k] = k - 1;
}

// Where an insertion walk for a node of depth `depth` may start instead of
// the head: the last node of the array in front of it in depth not yet
// drawn or replaced, which lies behind the head and before the place.
Vek_sort_node_rec *insertion_start(Vek_sort_node_rec *head, float depth) {
  if (!Sort.grid) return head;
  const Vek_sort_node_rec *first = Sort.nodes + 1, *end = Sort.nodes + Sort.total + 1;
  long k = std::partition_point(first, end, [depth](const Vek_sort_node_rec &n) {
             return n.depth > depth;
           }) - Sort.nodes - 1;
  k = live_at(k);
  if (k > 0 && &Sort.nodes[k] == head) k = live_at(k - 1);
  return k > 0 ? &Sort.nodes[k] : head;
}

// A polygon can hide or be hidden by a line or polygon, a line only by a polygon.
bool may_hide(bool p_polygon, const Vek_prim_rec *q) {
  return p_polygon ? has_vertices(q) : is_polygon(q);
}

// The list's order behind the head: far depth first, then the newer
// insertion.
bool listed_before(const Vek_sort_node_rec *a, const Vek_sort_node_rec *b) {
  return a->depth > b->depth || (a->depth == b->depth && a->order > b->order);
}

// The head tested against the candidates of its cells in the list's order
// until one is reordered or split: the test's result, the candidate in
// *conflict.  False when memory for the candidates ran out (the grid is
// then given up).
bool grid_search(Vek_context_rec *ctx, Vek_sort_node_rec *head, int *result,
                 Vek_sort_node_rec **conflict) {
  const unsigned long long search = ++Sort.search;
  head->seen = search;
  const bool p_polygon = is_polygon(head->prim);
  const float p_least = head->prim->min_depth;
  const float xmin = head->xmin, xmax = head->xmax, ymin = head->ymin, ymax = head->ymax;
  int found = 0;
  auto gather = [&](Grid_cell *cell) {
    for (int k = 0; k < cell->count;) {
      const Grid_entry &e = cell->items[k];
      if (e.depth <= p_least || xmax < e.xmin || e.xmax < xmin || ymax < e.ymin ||
          e.ymax < ymin) {
        k++;
        continue;
      }
      Vek_sort_node_rec *q = e.node;
      if (q->passed || q->dead) {
        cell->items[k] = cell->items[--cell->count];
        continue;
      }
      k++;
      if (q->seen == search) continue;
      q->seen = search;
      if (!may_hide(p_polygon, q->prim)) continue;
      if (!room(&Sort.found, &Sort.found_room, found + 1)) return false;
      Sort.found[found++] = q;
    }
    return true;
  };
  int span[4];
  cell_span(head, span);
  bool ok = true;
  for (int level = 0; ok && level < Sort.levels; level++)
    for (int y = span[2] >> level; ok && Sort.level_filed[level] && y <= span[3] >> level; y++)
      for (int x = span[0] >> level; ok && x <= span[1] >> level; x++)
        ok = gather(cell_at(level, x, y));
  if (!ok) {
    grid_release();
    return false;
  }
  // Most searches end at one of the first candidates: they are taken from
  // a heap in the list's order rather than all sorted.
  auto later = [](const Vek_sort_node_rec *a, const Vek_sort_node_rec *b) {
    return listed_before(b, a);
  };
  std::make_heap(Sort.found, Sort.found + found, later);
  *result = 1;
  // A split may give the grid up (Sort.found freed) before the test returns.
  for (int left = found; left > 0 && *result == 1; left--) {
    *conflict = Sort.found[0];
    std::pop_heap(Sort.found, Sort.found + left, later);
    *result = vekrOverlapTest(ctx, head, *conflict);
  }
  return true;
}

// The same along the list: every candidate from the head to the first
// that lies wholly behind it.
int walk_search(Vek_context_rec *ctx, Vek_sort_node_rec *head, Vek_sort_node_rec **conflict) {
  // A pair the overlap test passes at once (neither a polygon, Q
  // without vertices, or screen extents apart) is passed over here
  // without the call.
  const bool p_polygon = is_polygon(head->prim);
  const float p_least = head->prim->min_depth;
  const float xmin = head->xmin, xmax = head->xmax, ymin = head->ymin, ymax = head->ymax;
  for (Vek_sort_node_rec *q = head->next; q; q = q->next) {
    if (q->dead) continue;
    if (q->depth <= p_least) break;
    if (q->xmin == Unset) vekrExtent2D(q, q->buf->per_vertex);
    if (xmax < q->xmin || q->xmax < xmin || ymax < q->ymin || q->ymax < ymin) continue;
    if (!may_hide(p_polygon, q->prim)) continue;
    const int result = vekrOverlapTest(ctx, head, q);
    if (result != 1) {
      *conflict = q;
      return result;
    }
  }
  return 1;
}

// Adds every piece of a split as a primitive; -1 when memory ran out.
int add_pieces(Vek_piece_rec *pieces, int count, Vek_sort_node_rec *p, Vek_sort_node_rec *q) {
  for (int k = 0; k < count; k++) {
    Vek_sort_node_rec *from = pieces[k].source == p->prim ? p : q;
    if (piece_kept(&pieces[k])) {
      from->dead = 1;
      retire(from);
    }
    if (!vekrAddPiece(&pieces[k], from->prim, from->buf)) return -1;
  }
  return 2;
}

void release_pieces() {
  for (int k = 0; k < Sort.piece_count; k++) vekrFree(Sort.pieces[k]);
  vekrFree(Sort.pieces);
  vekrFree(Sort.nodes);
  vekrFree(Sort.pv);
  vekrFree(Sort.qv);
  vekrFree(Sort.marks);
  grid_release();
  Vek_context_rec *ctx = Sort.ctx;
  Sort = Sort_state{};
  Sort.ctx = ctx;
}

// Counts, scales and sorts the primitives of the depth-sorted buffers and
// merges them into the node list.
int prepare(Vek_context_rec *ctx) {
  const int nb = ctx->current_buffer + 1;
  long total = 0;
  int *counted = (int *)vekrMalloc((size_t)(nb > 0 ? nb : 1) * sizeof(int));
  if (!counted) return 0;
  for (int b = 0; b < nb; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    counted[b] = 0;
    if (buf->kind == VEK_2D || buf->kind == VEK_2D_COLOR || buf->prim_count == 0) {
      buf->position = -1;
      continue;
    }
    buf->position = 0;
    for (int i = 0; i < buf->prim_count; i++) {
      Vek_prim_rec *prim = buf->prim_table[i];
      if (ctx->zcull && prim->culled) continue;
      if (has_vertices(prim)) vekrScaleXY(ctx->inverse_sort_scale, prim, buf->per_vertex);
      counted[b]++;
    }
    total += counted[b];
    std::stable_sort(buf->prim_table, buf->prim_table + buf->prim_count,
                     [](const Vek_prim_rec *x, const Vek_prim_rec *y) {
                       return vekrCompareDepth(x, y) < 0;
                     });
  }
  if (total == 0) {
    vekrFree(counted);
    return 1;
  }
  Sort.nodes = (Vek_sort_node_rec *)vekrMalloc((size_t)(total + 1) * sizeof(Vek_sort_node_rec));
  if (!Sort.nodes) {
    vekrFree(counted);
    return 0;
  }
  Sort.nodes[0] = fresh_node(0, Unset, nullptr, nullptr);
  Sort.nodes[0].passed = 1;
  // A buffer's position passes over the primitives the z-cull left out.
  auto skip_culled = [ctx](Vek_fb_buf_rec *buf) {
    if (!ctx->zcull || buf->position < 0) return;
    while (buf->position < buf->prim_count && buf->prim_table[buf->position]->culled)
      buf->position++;
    if (buf->position >= buf->prim_count) buf->position = -1;
  };
  for (int b = 0; b < nb; b++) skip_culled(ctx->buffers[b]);
  Vek_merge_rec merge;
  if (!vekrMergeStart(ctx, &merge)) {
    vekrFree(counted);
    return 0;
  }
  long filled = 0;
  for (;;) {
    Vek_fb_buf_rec *best = vekrMergeTop(ctx, &merge);
    if (!best || filled == total) break;
    Vek_prim_rec *prim = best->prim_table[best->position];
    if (++best->position >= best->prim_count) best->position = -1;
    skip_culled(best);
    vekrMergeMoved(ctx, &merge);
    prim->culled = 0;
    Vek_sort_node_rec &node = Sort.nodes[++filled];
    node = fresh_node(0, prim->max_depth, prim, best);
    node.prev = &Sort.nodes[filled - 1];
    node.order = -filled;
    Sort.nodes[filled - 1].next = &node;
  }
  vekrMergeEnd(&merge);
  for (int b = 0; b < nb; b++) {
    Vek_fb_buf_rec *buf = ctx->buffers[b];
    if (buf->kind == VEK_2D || buf->kind == VEK_2D_COLOR || buf->prim_count == 0) continue;
    // The primitives now hang on the nodes; the records stay with the buffer.
    vekrFree(buf->prim_table);
    buf->prim_table = nullptr;
    buf->prim_count = counted[b];
  }
  vekrFree(counted);
  Sort.tail = &Sort.nodes[0];
  Sort.head = Sort.nodes[0].next;
  Sort.budget = 64 * total + 256;
  Sort.total = total;
  grid_build(total);
  return 1;
}

// The next primitive of the depth order: 1 with it, 0 when none is left,
// -1 when memory ran out.
int next_sorted(Vek_context_rec *ctx, Vek_fb_buf_rec **out_buf, Vek_prim_rec **out_prim) {
  while (Sort.head) {
    Vek_sort_node_rec *head = Sort.head;
    Vek_prim_rec *p = head->prim;
    if (dead(head)) {
      advance();
      continue;
    }
    int result = 1;
    Vek_sort_node_rec *conflict = nullptr;
    if (has_vertices(p) && Sort.budget > 0) {
      if (head->xmin == Unset) vekrExtent2D(head, head->buf->per_vertex);
      // A head without an extent may still meet the widest candidates: the walk finds them.
      if (!(Sort.grid && !extent_empty(head) && grid_search(ctx, head, &result, &conflict)))
        result = walk_search(ctx, head, &conflict);
      if (result < 0) return -1;
    }
    if (result == 1) {
      if (has_vertices(p)) vekrScaleXY(ctx->sort_scale, p, head->buf->per_vertex);
      *out_buf = head->buf;
      *out_prim = p;
      advance();
      return 1;
    }
    Sort.budget--;
    if (result == 0) move_to_front(conflict->prev, conflict);
  }
  return 0;
}

}  // namespace

int vekrGenerateSorted(Vek_context_rec *ctx) {
  const float vw = ctx->gl_viewport[2], vh = ctx->gl_viewport[3];
  const float s = std::min(vw, vh);
  ctx->sort_scale = s > 0.0f ? s : 1.0f;
  ctx->inverse_sort_scale = 1.0f / ctx->sort_scale;
  Sort = Sort_state{};
  Sort.ctx = ctx;
  Sort.eye[0] = 0.5;
  Sort.eye[1] = 0.5;
  Sort.eye[2] = -1000.0;
  const int result = vekrDrawBuffers(ctx, prepare, next_sorted, false);
  release_pieces();
  return result;
}

int vekrCompareDepth(const Vek_prim_rec *a, const Vek_prim_rec *b) {
  if (a->max_depth > b->max_depth) return -1;
  if (a->max_depth < b->max_depth) return 1;
  const bool a_text = a->kind == VEK_PRIM_TEXT, b_text = b->kind == VEK_PRIM_TEXT;
  const bool a_before = a->kind == VEK_PRIM_LINE || is_polygon(a);
  const bool b_before = b->kind == VEK_PRIM_LINE || is_polygon(b);
  if (a_before && b_text) return -1;
  if (a_text && b_before) return 1;
  return 0;
}

int vekrOverlapTest(Vek_context_rec *, Vek_sort_node_rec *pn, Vek_sort_node_rec *qn) {
  Vek_prim_rec *p = pn->prim, *q = qn->prim;
  const int ppv = pn->buf->per_vertex, qpv = qn->buf->per_vertex;
  // 1. Only a polygon can hide or be hidden; points are never reordered.
  if (!is_polygon(p) && !is_polygon(q)) return 1;
  if (q->kind == VEK_PRIM_POINT) return 1;
  if (!has_vertices(p) || !has_vertices(q)) return 1;
  const int np = vekrPrimVertexCount(p), nq = vekrPrimVertexCount(q);
  if ((is_polygon(p) && np < 3) || (is_polygon(q) && nq < 3) || np < 2 || nq < 2) return 1;
  // 2. Disjoint on the screen.
  if (pn->xmin == Unset) vekrExtent2D(pn, ppv);
  if (qn->xmin == Unset) vekrExtent2D(qn, qpv);
  if (pn->xmax < qn->xmin || qn->xmax < pn->xmin || pn->ymax < qn->ymin || qn->ymax < pn->ymin)
    return 1;
  // 3. P nowhere in front of Q's plane.
  if (!room(&Sort.pv, &Sort.pv_room, np + 1) || !room(&Sort.qv, &Sort.qv_room, nq + 1) ||
      !room(&Sort.marks, &Sort.marks_room, std::max(np, nq) + 1))
    return -1;
  Vek_point_rec *pv = Sort.pv, *qv = Sort.qv;
  vekrCopyVertices(p, ppv, pv);
  const Vek_point_rec eye{Sort.eye[0], Sort.eye[1], Sort.eye[2]};
  double plane_q[4] = {0, 0, 0, 0}, plane_p[4] = {0, 0, 0, 0};
  if (is_polygon(q)) {
    if (!vekrPlane(q, qpv, plane_q)) return 1;
    const double h = side_value(plane_q, eye);
    if (h == 0.0) return 1;
    if (!any_strictly_on(plane_q, h, pv, np)) return 1;
  }
  // 4. Q nowhere behind P's plane.
  vekrCopyVertices(q, qpv, qv);
  double hp = 0.0;
  if (is_polygon(p)) {
    if (!vekrPlane(p, ppv, plane_p)) return 1;
    hp = side_value(plane_p, eye);
    if (hp == 0.0) return 1;
    if (!any_strictly_on(plane_p, -hp, qv, nq)) return 1;
  }
  // 5. Q already moved once and crossed by an edge of P: split Q there.
  Vek_piece_rec *pieces = nullptr;
  int e1 = -1;
  bool q_split_failed = false, p_split_failed = false;
  if (is_polygon(q)) {
    e1 = vekrFindCrossingEdge(pv, np, qv, nq);
    if (e1 >= 0 && qn->moved) {
      const int n = vekrEdgePartition(q, qpv, pv[e1], pv[e1 + 1], &pieces);
      if (n > 0) return add_pieces(pieces, n, pn, qn);
      q_split_failed = true;
    }
  }
  // 6. The same for P along an edge of Q.
  if (is_polygon(p)) {
    const int e2 = vekrFindCrossingEdge(qv, nq, pv, np);
    if (e2 >= 0 && qn->moved) {
      const int n = vekrEdgePartition(p, ppv, qv[e2], qv[e2 + 1], &pieces);
      if (n > 0) {
        if (add_pieces(pieces, n, pn, qn) < 0) return -1;
        advance();
        return 2;
      }
      p_split_failed = true;
    }
    if ((e1 < 0 && e2 < 0) || (e1 >= 0 && q_split_failed) || (e2 >= 0 && p_split_failed)) return 1;
  }
  // 7. Q lies behind P: Q first.
  if (is_polygon(p) && !any_strictly_on(plane_p, hp, qv, nq)) return 0;
  // 8. P lies in front of Q: Q first.
  if (is_polygon(q)) {
    const double hq = side_value(plane_q, eye);
    if (!any_strictly_on(plane_q, -hq, pv, np)) return 0;
  }
  // 9. They pierce each other: cut both along the other's plane.
  const int n = vekrPartition(p, ppv, plane_p, q, qpv, plane_q, &pieces);
  if (n < 0) return 1;
  if (add_pieces(pieces, n, pn, qn) < 0) return -1;
  if (p->culled) advance();
  return 2;
}

void vekrMoveToFront(Vek_sort_node_rec *q) {
  Vek_sort_node_rec *before = Sort.head;
  while (before && before->next != q) before = before->next;
  if (!before) return;  // not behind the head
  move_to_front(before, q);
}

namespace {

void move_to_front(Vek_sort_node_rec *before, Vek_sort_node_rec *q) {
  Vek_sort_node_rec *p = Sort.head;
  before->next = q->next;
  if (q->next) q->next->prev = before;
  // Q goes in front of P, and P out of the list to be inserted again.
  Sort.tail->next = q;
  q->prev = Sort.tail;
  q->moved = 1;
  Sort.head = q;
  q->next = p->next;
  if (q->next) q->next->prev = q;
  vekrInsertByDepth(q, p);
}

}  // namespace

void vekrInsertByDepth(Vek_sort_node_rec *start, Vek_sort_node_rec *node) {
  if (start == Sort.head) start = insertion_start(start, node->depth);
  Vek_sort_node_rec *before = start, *at = start->next;
  while (at && (dead(at) || at->depth > node->depth)) {
    before = at;
    at = at->next;
  }
  node->next = at;
  if (at) at->prev = node;
  before->next = node;
  node->prev = before;
  node->order = ++Sort.inserted;
}

int vekrAddPiece(Vek_piece_rec *piece, Vek_prim_rec *source, Vek_fb_buf_rec *buf) {
  const bool line = piece->kind == VEK_PRIM_LINE;
  if (!piece_kept(piece)) return 1;
  if (!room(&Sort.pieces, &Sort.piece_room, Sort.piece_count + 1)) return 0;
  const int pv = buf->per_vertex;
  const bool edged = piece->kind == VEK_PRIM_EDGED_POLYGON;
  const size_t floats = (size_t)(line ? 0 : 1) + (size_t)piece->count * pv;
  const size_t align = alignof(std::max_align_t);
  auto up = [&](size_t n) { return (n + align - 1) / align * align; };
  const size_t at_prim = up(sizeof(Vek_sort_node_rec));
  const size_t at_group = at_prim + up(sizeof(Vek_prim_rec));
  const size_t at_data = at_group + (edged ? up(sizeof(Vek_group_poly_rec)) : 0);
  char *block = (char *)vekrMalloc(at_data + floats * sizeof(float));
  if (!block) return 0;
  Sort.pieces[Sort.piece_count++] = block;
  auto *node = (Vek_sort_node_rec *)block;
  auto *prim = (Vek_prim_rec *)(block + at_prim);
  float *data = (float *)(block + at_data);
  source->culled = 1;  // replaced by its pieces
  *prim = Vek_prim_rec{piece->kind, 0, Unset, -Unset, nullptr};
  float *v = data;
  if (!line) *v++ = (float)piece->count;
  unsigned int mask = ~0u;
  int k = 0;
  for (const Vek_part_node_rec *n = piece->chain; n && k < piece->count; n = n->next, k++) {
    v[0] = (float)n->x;
    v[1] = (float)n->y;
    v[2] = (float)n->z;
    if (pv == 4) v[3] = n->r;
    if (pv >= 7) {
      v[3] = n->r;
      v[4] = n->g;
      v[5] = n->b;
      v[6] = 1.0f;
    }
    prim->min_depth = std::min(prim->min_depth, v[2]);
    prim->max_depth = std::max(prim->max_depth, v[2]);
    if (!n->edge && k < 32) mask &= ~(1u << k);
    v += pv;
  }
  if (edged) {
    auto *group = (Vek_group_poly_rec *)(block + at_group);
    const Vek_group_poly_rec *from = (const Vek_group_poly_rec *)source->data;
    *group = Vek_group_poly_rec{mask, data, {from->color[0], from->color[1], from->color[2]}};
    prim->data = group;
  } else {
    prim->data = data;
  }
  *node = fresh_node(1, prim->max_depth, prim, buf);
  vekrInsertByDepth(Sort.head ? Sort.head : &Sort.nodes[0], node);
  if (Sort.grid && !grid_add(node)) grid_release();
  return 1;
}

// ---- geometric tests --------------------------------------------------------------

int vekrFindCrossingEdge(const Vek_point_rec *a, int na, const Vek_point_rec *b, int nb) {
  int *marks = Sort.marks;
  int local[64];
  if (!marks || Sort.marks_room < na + 1) {
    if (na + 1 > 64) return -1;
    marks = local;
  }
  const int inside = vekrVertexInside(a, na, b, nb, marks);
  if (inside >= 0) return inside;
  const int edges = na == 2 ? 1 : na;
  for (int i = 0; i < edges; i++)
    for (int j = 0; j < nb; j++)
      if (vekrSegmentsCross(a[i], a[i + 1], b[j], b[j + 1])) return i;
  for (int i = 0; i < edges; i++)
    if (marks[i] && marks[i + 1] && vekrChordInside(a[i], a[i + 1], b, nb)) return i;
  return -1;
}

int vekrVertexInside(const Vek_point_rec *a, int na, const Vek_point_rec *b, int nb, int *marks) {
  for (int k = 0; k < na; k++) {
    bool on = false, negative = false, nonnegative = false;
    for (int j = 0; j < nb; j++) {
      if (vekrPointOnSegment(a[k], b[j], b[j + 1])) on = true;
      if (side2(cross2(b[j], b[j + 1], a[k])) < 0)
        negative = true;
      else
        nonnegative = true;
    }
    marks[k] = on ? 1 : 0;
    if (!on && !(negative && nonnegative)) return k;
  }
  if (na != 2) marks[na] = marks[0];
  return -1;
}

int vekrSegmentsCross(const Vek_point_rec &a, const Vek_point_rec &b, const Vek_point_rec &c,
                      const Vek_point_rec &d) {
  const int sc = side2(cross2(a, b, c)), sd = side2(cross2(a, b, d));
  if (sc == 0 || sd == 0 || sc == sd) return 0;
  const int sa = side2(cross2(c, d, a)), sb = side2(cross2(c, d, b));
  return sa != 0 && sb != 0 && sa != sb ? 1 : 0;
}

int vekrChordInside(const Vek_point_rec &a, const Vek_point_rec &b, const Vek_point_rec *poly,
                    int n) {
  for (int j = 0; j < n; j++)
    if (vekrPointOnSegment(a, poly[j], poly[j + 1]) && vekrPointOnSegment(b, poly[j], poly[j + 1]))
      return 0;
  for (int j = 0; j < n; j++)
    if (vekrPointOnSegment(a, poly[j], poly[j + 1])) return 1;
  return 0;
}

int vekrPointOnSegment(const Vek_point_rec &p, const Vek_point_rec &s0, const Vek_point_rec &s1) {
  auto fix = [](double v) {
    const double scaled = v * 1000000.0;
    const double limit = 4.0e15;  // far inside 64 bits, and products stay in 128
    return (int64_t)std::max(-limit, std::min(limit, scaled));
  };
  const int64_t px = fix(p.x), py = fix(p.y), ax = fix(s0.x), ay = fix(s0.y), bx = fix(s1.x),
                by = fix(s1.y);
  const __int128 cross = (__int128)(bx - ax) * (py - ay) - (__int128)(by - ay) * (px - ax);
  const __int128 magnitude = cross < 0 ? -cross : cross;
  const int64_t extent = std::max(bx > ax ? bx - ax : ax - bx, by > ay ? by - ay : ay - by);
  if (!(magnitude < extent)) return 0;
  if (px < std::min(ax, bx) || px > std::max(ax, bx)) return 0;
  if (py < std::min(ay, by) || py > std::max(ay, by)) return 0;
  return 1;
}

int vekrPlane(const Vek_prim_rec *prim, int per_vertex, double plane[4]) {
  if (!is_polygon(prim) || vekrPolyCount(prim) < 3) return 0;
  const float *v = vekrPolyVertices(prim);
  const double a[3] = {v[0], v[1], v[2]};
  const double b[3] = {v[per_vertex], v[per_vertex + 1], v[per_vertex + 2]};
  const double c[3] = {v[2 * per_vertex], v[2 * per_vertex + 1], v[2 * per_vertex + 2]};
  const double ba[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double cb[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
  auto tiny = [](const double *d) {
    return std::fabs(d[0]) <= Plane_degenerate && std::fabs(d[1]) <= Plane_degenerate &&
           std::fabs(d[2]) <= Plane_degenerate;
  };
  if (tiny(cb) || tiny(ba)) return 0;
  double n[3] = {ba[1] * cb[2] - ba[2] * cb[1], ba[2] * cb[0] - ba[0] * cb[2],
                 ba[0] * cb[1] - ba[1] * cb[0]};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len != 0.0)
    for (double &x : n) x /= len;
  plane[0] = n[0];
  plane[1] = n[1];
  plane[2] = n[2];
  plane[3] = -(n[0] * a[0] + n[1] * a[1] + n[2] * a[2]);
  return 1;
}

void vekrExtent2D(Vek_sort_node_rec *node, int per_vertex) {
  node->xmin = node->ymin = Unset;
  node->xmax = node->ymax = -Unset;
  const Vek_prim_rec *prim = node->prim;
  if (!has_vertices(prim)) return;
  const int n = vekrPrimVertexCount(prim);
  const float *v = prim->kind == VEK_PRIM_LINE ? (const float *)prim->data : vekrPolyVertices(prim);
  for (int k = 0; k < n; k++, v += per_vertex) {
    node->xmin = std::min(node->xmin, v[0]);
    node->xmax = std::max(node->xmax, v[0]);
    node->ymin = std::min(node->ymin, v[1]);
    node->ymax = std::max(node->ymax, v[1]);
  }
}

void vekrScaleXY(float factor, Vek_prim_rec *prim, int per_vertex) {
  const int n = vekrPrimVertexCount(prim);
  float *v = prim->kind == VEK_PRIM_LINE ? (float *)prim->data : vekrPolyVertices(prim);
  for (int k = 0; k < n; k++, v += per_vertex) {
    v[0] *= factor;
    v[1] *= factor;
  }
}

int vekrCopyVertices(const Vek_prim_rec *prim, int per_vertex, Vek_point_rec *out) {
  const int n = vekrPrimVertexCount(prim);
  const float *v = prim->kind == VEK_PRIM_LINE ? (const float *)prim->data : vekrPolyVertices(prim);
  for (int k = 0; k < n; k++, v += per_vertex) out[k] = Vek_point_rec{v[0], v[1], v[2]};
  if (n > 0) out[n] = out[0];
  return n;
}

int vekrPrimVertexCount(const Vek_prim_rec *prim) {
  if (prim->kind == VEK_PRIM_LINE) return 2;
  if (is_polygon(prim)) return std::max(0, vekrPolyCount(prim));
  return 0;
}

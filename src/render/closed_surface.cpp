// What the solid builder learnt of each part's solid object: whether its
// faces close round a volume, turned outward, and their box.  Kept here per
// part record, replaced at every build, dropped when the record goes.
#include "render/closed_surface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "model/part_attr.h"
#include "model/part_table.h"

namespace {

struct Closure {
  float box[6];
  // The geometry the note was made from.
  int node_count, element_count;
  const int *elem_offsets, *connectivity;
  float **coords;
  bool same(const Part_rec *p) const {
    return p->node_count == node_count && p->element_count == element_count &&
           p->elem_offsets == elem_offsets && p->connectivity == connectivity &&
           p->coords == coords;
  }
};
// Parts whose current solid object is a closed surface turned outward.
std::unordered_map<const Part_rec *, Closure> Closed;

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

void closed_surface_note(const Part_rec *p, bool all_faces_whole) {
  Closed.erase(p);
  if (!p || !all_faces_whole || p->type != PART_MODEL || !p->attributes) return;
  const int rep = our_rint(p->attributes[SLOT_ELT_REP]);
  if (rep != ELT_REP_3D_BORDER_2D_FULL && rep != ELT_REP_BORDER) return;
  Closure c = {{0, 0, 0, 0, 0, 0}, p->node_count, p->element_count, p->elem_offsets,
               p->connectivity, p->coords};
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

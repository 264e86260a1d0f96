// Element representations of a part, assembled from the faces and edges of
// faces.cpp and kept in the part (Ds_part_rec::reps) until its generation
// changes. Volume elements become faces, surfaces stay polygons or become
// their edges, lines and points pass through as they are.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "compute/compute.h"
#include "compute/faces.h"

// The twelve edges of the part's box, over eight nodes of its own; they come
// from no element.
static void bounding_box(const Ds_part_rec &p, Ds_rep_rec *r, Ds_ints *origin) {
  float e[6];
  ds_extents(p, e);
  for (int c = 0; c < 8; c++) {
    r->x.push_back(e[c & 1]);
    r->y.push_back(e[2 + ((c >> 1) & 1)]);
    r->z.push_back(e[4 + ((c >> 2) & 1)]);
  }
  for (int a = 0; a < 8; a++)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(a & bit)) {
        int v[2] = {a, a | bit};
        rep_add(r, v, 2);
        if (origin) origin->push_back(-1);
      }
}

// Elements of an unstructured part with the dimension wanted, as they are.
// Counted first, so that the arrays are allocated once at their sizes
// rather than grown a face at a time (an isosurface of a few hundred
// thousand triangles otherwise spent most of its transfer's start here).
static void elements_of_dim(const Ds_part_rec &p, int dim, Ds_rep_rec *out, Ds_ints *origin) {
  size_t count = 0, entries = 0;
  for (size_t e = 0; e < p.elem_type.size(); e++)
    if (Ds_elem_types[p.elem_type[e]].dim == dim) {
      count++;
      entries += (size_t)(p.elem_off[e + 1] - p.elem_off[e]);
    }
  if (count == 0) return;
  out->conn.reserve(out->conn.size() + entries);
  out->offsets.reserve(out->offsets.size() + count);
  if (origin) origin->reserve(origin->size() + count);
  for (size_t e = 0; e < p.elem_type.size(); e++)
    if (Ds_elem_types[p.elem_type[e]].dim == dim) {
      rep_add(out, p.elem_conn.data() + p.elem_off[e], p.elem_off[e + 1] - p.elem_off[e]);
      if (origin) origin->push_back((int)e);
    }
}

// Appends src's origins to origin (when origins are traced).
static void append_origins(Ds_ints *origin, const Ds_ints &src) {
  if (origin) origin->insert(origin->end(), src.begin(), src.end());
}

// Volume faces (border or all), and surfaces: what each representation
// shows of them, with the origins of what it shows when origin is given.
static void show_surface(const Ds_part_rec &p, const Ds_rep_rec &faces, const Ds_ints &face_from,
                         const Ds_rep_rec &shells, const Ds_ints &shell_from, int kind,
                         float angle, Ds_rep_rec *r, Ds_ints *origin) {
  switch (kind) {
    case DS_REP_FEATURE_ANGLE:
      surface_edges(p, faces, true, angle, r, &face_from, origin);
      surface_edges(p, shells, true, angle, r, &shell_from, origin);
      break;
    case DS_REP_BORDER:
      rep_append(r, faces);
      append_origins(origin, face_from);
      surface_edges(p, shells, false, 0, r, &shell_from, origin);
      break;
    default:
      rep_append(r, faces);
      append_origins(origin, face_from);
      rep_append(r, shells);
      append_origins(origin, shell_from);
  }
}

// A cut block that drops cells holds element values for its kept cells
// only: cell numbers become positions among them.
static void cells_to_elements(const Ds_part_rec &p, Ds_ints *origin) {
  if (!origin) return;
  std::vector<int> kept;
  ds_kept_cells(p, &kept);
  if (kept.empty() && !(p.cut && ds_domain_drops(p))) return;
  for (int &o : *origin) {
    auto at = std::lower_bound(kept.begin(), kept.end(), o);
    o = at != kept.end() && *at == o ? (int)(at - kept.begin()) : -1;
  }
}

// Builds representation kind of p into r; with origin, also the element
// each of its elements came from.
static void build(const Ds_part_rec &p, int kind, float angle, Ds_rep_rec *r, Ds_ints *origin) {
  r->kind = kind;
  r->angle = kind == DS_REP_FEATURE_ANGLE ? angle : 0;
  r->offsets.assign(1, 0);
  if (kind == DS_REP_BOUNDING_BOX) {
    bounding_box(p, r, origin);
    return;
  }
  Ds_rep_rec faces, shells;
  Ds_ints face_from, shell_from;
  Ds_ints *face_o = origin ? &face_from : nullptr, *shell_o = origin ? &shell_from : nullptr;
  faces.offsets.assign(1, 0);
  shells.offsets.assign(1, 0);
  if (p.structured) {
    if (ds_block_dims(p) == 3) {
      block_faces(p, kind != DS_REP_FULL, &faces, face_o);
    } else if (ds_block_dims(p) == 2) {
      block_cells(p, &shells, shell_o);
    } else {
      block_cells(p, r, origin);
      cells_to_elements(p, origin);
      return;
    }
    show_surface(p, faces, face_from, shells, shell_from, kind, angle, r, origin);
    cells_to_elements(p, origin);
    return;
  }
  volume_faces(p, kind != DS_REP_FULL, &faces, face_o);
  elements_of_dim(p, 2, &shells, shell_o);
  show_surface(p, faces, face_from, shells, shell_from, kind, angle, r, origin);
  elements_of_dim(p, 1, r, origin);
  elements_of_dim(p, 0, r, origin);
}

const Ds_rep_rec *ds_rep(Ds_part_rec *p, int kind, float feature_angle) {
  if (kind < DS_REP_3D_BORDER_2D_FULL || kind > DS_REP_BOUNDING_BOX || kind == DS_REP_NOT_LOADED)
    return nullptr;
  if (p->reps_generation != p->generation) {
    p->reps.clear();
    p->reps_generation = p->generation;
  }
  auto &reps = p->reps;
  for (const auto &r : reps)
    if (r->kind == kind && (kind != DS_REP_FEATURE_ANGLE || r->angle == feature_angle))
      return r.get();
  reps.erase(std::remove_if(reps.begin(), reps.end(),
                            [kind](const std::unique_ptr<Ds_rep_rec> &r) { return r->kind == kind; }),
             reps.end());
  auto r = std::make_unique<Ds_rep_rec>();
  build(*p, kind, feature_angle, r.get(), nullptr);
  reps.push_back(std::move(r));
  return reps.back().get();
}

void ds_rep_made(const Ds_part_rec &p, int kind, Ds_rep_rec *r, Ds_ints *origin) {
  *r = Ds_rep_rec();
  origin->clear();
  build(p, kind, 0, r, origin);
}

bool ds_rep_origins(const Ds_part_rec &p, const Ds_rep_rec &rep, Ds_ints *origin) {
  origin->clear();
  if (rep.kind < DS_REP_3D_BORDER_2D_FULL || rep.kind > DS_REP_BOUNDING_BOX ||
      rep.kind == DS_REP_NOT_LOADED)
    return false;
  Ds_rep_rec again;
  build(p, rep.kind, rep.angle, &again, origin);
  return again.elements() == rep.elements() && (int)origin->size() == rep.elements();
}


bool ds_rep_node_subset(const Ds_part_rec &p, const Ds_rep_rec &rep, Ds_ints *used) {
  used->clear();
  const int n = ds_node_count(p);
  if (!rep.x.empty() || rep.kind == DS_REP_FULL || rep.kind == DS_REP_BOUNDING_BOX ||
      rep.elements() == 0 || n <= 0)
    return false;
  // A bit a node: an eighth of the memory of a byte a node, and the nodes
  // held are found a word of 64 at a time (a border holds a few per cent).
  std::vector<uint64_t> held(((size_t)n + 63) / 64, 0);
  for (int v : rep.conn)
    if (v >= 0 && v < n) held[(size_t)v >> 6] |= uint64_t(1) << (v & 63);
  size_t count = 0;
  for (uint64_t w : held) count += (size_t)__builtin_popcountll(w);
  if (count == (size_t)n) return false;
  ds_grow_unfilled(used, count);
  size_t k = 0;
  for (size_t w = 0; w < held.size(); w++)
    for (uint64_t bits = held[w]; bits; bits &= bits - 1)
      (*used)[k++] = (int)(w * 64 + (size_t)__builtin_ctzll(bits));
  return true;
}

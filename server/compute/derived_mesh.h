// Parts derived from a part and a scalar function g over its nodes: the
// surface where g is zero (isosurfaces, clip surfaces) and the region where
// g <= 0 cut exactly at that surface (clip sides, isovolumes).
//
// Every element is split into simplices whose shared faces are split alike
// on both sides, so that what is made has no cracks: a structured block's
// cells into six tetrahedra around the cell's lattice diagonal, a
// pyramid's base along its diagonal from its lowest node, a hexahedron's or
// wedge's faces likewise joined to the element's centre, quadrilaterals and
// polygons into triangles from their lowest node. Marching over the
// simplices gives triangles of tetrahedra, bars of triangles and points of
// bars; cutting them gives tetrahedra and wedges, triangles and
// quadrilaterals, bars. Elements wholly in the region are kept whole.
// Surfaces of hexahedra (the cells of a block, and the hexahedra of a part
// whose volume elements are all hexahedra) go by a table of the cube's
// cases instead: one polygon of three to twelve crossings per loop of the
// surface in a cell, its n points giving n - 2 triangles, with ambiguous
// faces resolved by their corners alone so that neighbours agree.
//
// A new node lies on the segment between two points of the parent (a node,
// or an element's centre: the mean of its corners), named by a key; a
// crossing within a millionth of a segment's end is that end, so that no
// node is made twice and no piece is thinner than that. Nodes are numbered in key order and elements in element order: the
// result does not depend on the thread count.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

// A point of the parent: ids below the part's node count are its nodes,
// id = nodes + e is the centre of element e. A point made of up to four
// points with weights: one point (v[1] < 0); a segment's point, t = w[1]
// from v[0] to v[1] (v[2] < 0); a point within a tetrahedron.
struct Dv_point {
  int v[4];
  float w[4];
};
inline Dv_point dv_segment_point(int a, int b, float t) {
  if (a == b) return {{a, -1, -1, -1}, {1, 0, 0, 0}};
  return {{a, b, -1, -1}, {1 - t, t, 0, 0}};
}

// What a part contributes to a derived part, in the parent's terms.
struct Dv_mesh {
  std::vector<Dv_point> nodes;
  std::vector<unsigned char> type;  // Ds_elem_type per element (linear types)
  Ds_ints off{0};                   // element starts into conn, one more than elements
  Ds_ints conn;                     // 0-based into nodes
  Ds_ints src;                      // element of the parent each element comes from
  int elements() const { return (int)type.size(); }
};

enum Dv_mode {
  DV_SURFACE,  // the zero set of g
  DV_KEEP,     // the region g <= 0
  DV_KEEP_UP,  // the region g >= 0 without what DV_KEEP keeps where g is
               // zero all over: the two sides share no volume
};

// The mesh of p by mode, on threads threads, for the function g[k] - shift
// at node k (g one value per node of p): a variable's own values and an
// isosurface's value serve without a copy of the difference.
void dv_build(const Ds_part_rec &p, const float *g, Dv_mode mode, int threads, Dv_mesh *out,
              float shift = 0);

// The values of an element's corners or of a part's node field at a point of
// the mesh: v[node], or the mean over the element's corners for a centre.
// Corners of element e of p into out (at most 64); their count.
int dv_corners(const Ds_part_rec &p, int e, int out[64]);
// Elements (cells of a block) that dv_build walks: their count.
int dv_element_slots(const Ds_part_rec &p);
// Index of element slot e among p's element values (a cut block counts the
// cells its domain keeps); -1 for a cell the domain drops.
void dv_value_index(const Ds_part_rec &p, std::vector<int> *index);

// One parent and what it contributes.
struct Dv_piece {
  const Ds_part_rec *parent;
  const Dv_mesh *mesh;
};

// The unstructured part made of the pieces: nodes placed by interpolating
// the parents' coordinates, every variable of c whose values every parent
// holds at a step given there too (node values interpolated, element values
// taken from the source element). Replaces out's geometry and values; only
// the variables listed in only when it is given.
void dv_assemble(const Ds_case_rec &c, const std::vector<Dv_piece> &pieces, int threads,
                 Ds_part_rec *out, const std::vector<int> *only = nullptr);

// Where the n points (x, y, z) lie in p's volume elements: for each, the
// point of p there (v[0] = -1 where none holds it), and the element found
// (the lowest that holds it; -1 none).
void dv_probe(const Ds_part_rec &p, const float *x, const float *y, const float *z, int n,
              int threads, std::vector<Dv_point> *at, std::vector<int> *elem);

// Node values of variable field f (comps components of count values each, at
// nodes or elements of p) as one scalar per node of p: the component along
// dir, or the length when dir is zero (one component: the value itself);
// element values are averaged over the elements around each node.  out is
// grown without zeroing (every node's value is written) in the model's bulk
// storage.
void dv_node_scalar(const Ds_part_rec &p, const float *f, int comps, bool at_nodes,
                    const float dir[3], int threads, Ds_floats *out);

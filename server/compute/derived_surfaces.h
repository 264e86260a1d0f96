// Surfaces derived from a part's surface: the surface itself as a mesh of
// the engine (its surface elements, and the border faces of its volumes),
// chosen nodes and elements of it (subsets), its development onto a plane,
// and its elevation along its normals.
#pragma once

#include <string>
#include <vector>

#include "compute/derived_mesh.h"

// The part's border faces of volumes and its surface elements as they are,
// over the nodes they use (in node order), each from its element.
void dv_surface_mesh(Ds_part_rec *p, Dv_mesh *m);

// Chosen nodes and elements of p (0-based, in the order given; numbers
// beyond the part are left out): the elements with their corners, the
// nodes alone where no chosen element has them.
void dv_subset_mesh(const Ds_part_rec &p, const std::vector<int> &nodes,
                    const std::vector<int> &elems, Dv_mesh *m);

// Ranges "1,3,100-250" (1-based, blanks allowed) as 0-based numbers, in the
// order given; false with the item (1-based) that is not a number or a
// rising range.
bool dv_ranges(const std::string &text, std::vector<int> *out, int *bad_item);

// How a surface is developed.
struct Dv_develop_rec {
  float origin[3] = {0, 0, 0};
  float axis[3] = {0, 0, 1};
  float seam[3] = {1, 0, 0};   // the half-plane the surface is cut open along
  int projection = 1;          // 0 (r,z), 1 (theta,z), 2 (m,theta), 4 (m,r), 5 (theta,r)
  float scale[2] = {1, 1};     // u, v
  std::vector<float> profile;  // meridian points (z, r pairs, rising z) for m; empty: m = z
};

// Whether the settings develop anything; why not into why.
bool dv_develop_ok(const Dv_develop_rec &d, std::string *why);

// The mesh of a surface (nodes as dv_surface_mesh gives them) developed:
// elements that straddle the seam get copies of their nodes on the seam's
// far side. The developed coordinates of every node of out go to u and v
// (theta in radians from the seam, round the axis by the right hand).
void dv_develop(const Ds_part_rec &p, const Dv_mesh &surface, const Dv_develop_rec &d,
                Dv_mesh *out, std::vector<float> *u, std::vector<float> *v);

// The elements of an elevated surface: the raised surface when top, and
// walls from its border edges down to the surface when walls. The nodes of
// out are the surface's, to be raised by the caller, then (with walls) the
// surface's again at the base.
void dv_elevate(const Dv_mesh &surface, bool top, bool walls, Dv_mesh *out);
// Unit normal at each node of surface (mean of its elements' area normals).
void dv_node_normals(const Ds_part_rec &p, const Dv_mesh &surface, std::vector<float> *n);

// Parts and fields for the trace and glyph tests: a block cut into
// tetrahedra, barycentric coordinates, and vector fields given by formulas
// at the nodes.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "model/model.h"

namespace qtest {

// The cells of a structured block, each cut into six tetrahedra around its
// diagonal from corner 0 to corner 6 (the cuts of neighbouring cells meet
// on their shared faces).
Ds_part_rec tet_mesh(const Ds_part_rec &block);
// Barycentric coordinates of x in the tetrahedron of nodes n[0..3] of p.
void barycentric(const Ds_part_rec &p, const int *n, const double x[3], double b[4]);
// Moves every node of p by (dx, dy, dz).
void shift(Ds_part_rec *p, float dx, float dy, float dz);
// A vector field at p's nodes from a formula, component-major (all x, all y, all z).
std::vector<float> node_field(const Ds_part_rec &p,
                              const std::function<std::array<double, 3>(double, double, double)> &f);

}  // namespace qtest

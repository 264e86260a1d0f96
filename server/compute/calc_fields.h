// The calculator's numerics on one part: field operators (gradients and
// what is made from them, node/element conversions, normals, stream
// function), tensor functions and the flow quantities of a solution's
// density, total energy and velocity. Pure functions of the part and the
// value arrays; no wire, no case. Arrays are component-major like the
// model's fields: component c of item i at [c * n + i].
//
// Parallel loops take the thread count (0: as many as OpenMP gives); each
// item is computed alone, so results do not depend on it.
#pragma once

#include <vector>

#include "model/model.h"

// ---- element helpers -------------------------------------------------------
// Corner nodes of element e (a structured block's e-th cell, of its kept
// cells when cut); their count. cells: ds_kept_cells of the part.
int calc_elem_corners(const Ds_part_rec &p, const std::vector<int> &cells, int e, int out[8]);

// ---- gradients ---------------------------------------------------------------
// The gradient of each of comps node fields: out[(c * 3 + d) * n + i] is
// d(in_c)/dx_d at node i (n nodes). IJK blocks: central differences along
// the grid lines (one-sided at borders and next to blanked nodes), turned
// into x, y, z derivatives through the lines' directions; unstructured
// parts: least squares over the nodes that share an element with the node.
// Directions a part does not span (a surface's normal) get 0.
void calc_gradient(const Ds_part_rec &p, int comps, const float *in, float *out, int threads);
// The same gradients at the k nodes listed only: out[(c * 3 + d) * k + j]
// is d(in_c)/dx_d at node nodes[j], the value calc_gradient gives there.
void calc_gradient_at(const Ds_part_rec &p, int comps, const float *in, const int *nodes, long k,
                      float *out, int threads);

// Divergence (n values) and curl (3n) of a node vector field v (3n), from
// its gradients as calc_gradient finds them.
void calc_divergence(const Ds_part_rec &p, const float *v, float *out, int threads);
void calc_curl(const Ds_part_rec &p, const float *v, float *out, int threads);

// ---- node and element values -----------------------------------------------
// Element value: mean of its corners' values. Node value: mean of the values
// of the elements it is a corner of (0 for a node of none).
void calc_node_to_elem(const Ds_part_rec &p, int comps, const float *in, float *out);
void calc_elem_to_node(const Ds_part_rec &p, int comps, const float *in, float *out);
// Area vector (area times unit normal, by the corner order) of each surface
// element; zero for elements that are not surfaces. 3 * elements.
void calc_area_vectors(const Ds_part_rec &p, float *out);

// Stream function of a planar flow in the x-y plane: d(psi)/dy = rho u,
// d(psi)/dx = -rho v, integrated along the edges from the first node of
// each connected piece (0 there). rho: per node, or null for 1.
void calc_stream(const Ds_part_rec &p, const float *vel, const float *rho, float rho_number,
                 float *out);

// ---- tensors ---------------------------------------------------------------
// Eigenvalues of a symmetric 3x3 matrix (xx yy zz xy yz xz), falling, and
// unit eigenvectors vec[k] for val[k], signed as sym_principal_axes signs
// them; all undefined (NaN) when a component is not a number.
void calc_sym_eigen(const double a[6], double val[3], double vec[3][3]);
double calc_von_mises(const double a[6]);
double calc_tresca(const double a[6]);
double calc_determinant(const double a[6]);

// ---- flow quantities ---------------------------------------------------------
// Inputs of one item: density, total energy per unit volume, velocity,
// ratio of specific heats, and the four freestream/gas numbers of the
// function's layout.
struct Calc_flow_in {
  double rho, energy, u, v, w, gamma;
  double f1, f2, f3, f4;
};
// Codes 31 to 53 of the thermodynamic functions; false for another code.
bool calc_thermo_known(int code);
double calc_thermo(int code, const Calc_flow_in &q);
// Static pressure (gamma - 1)(E - rho |V|^2 / 2).
double calc_pressure(const Calc_flow_in &q);

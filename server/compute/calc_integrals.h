// Integrals, measures and extrema of a part's field, for the calculator's
// functions that make one number of a set of parts (area, length, volume,
// maximum, minimum, spatial mean, integrals, flow and its relatives) and the
// flow rate through a surface. Nothing here knows the wire: the request
// handlers gather the parts and values and sum what these return.
//
// Every sum is taken in double over fixed chunks of elements, each chunk on
// one thread, and the chunks added in their order, so that a result does not
// depend on the number of threads.
#pragma once

#include "model/model.h"

// One variable's values on one part as the functions read them: count items
// (nodes or elements) per component, comps components (1 or 3) one after
// another. comp picks what is read of a vector: 0, 1, 2 a component, 3 the
// magnitude; a scalar is read as it is. Values equal to undefined are no
// values: items holding one are left out.
struct Calc_field_rec {
  const float *data = nullptr;  // null: the constant 1 everywhere
  int count = 0;                // nodes or elements
  int comps = 1;
  bool at_elements = false;
  int comp = 3;
  float undefined = 0;
  bool defined(int item) const;
  double at(int item) const;     // the scalar read at an item
  void vec(int item, double out[3]) const;  // a vector's three components
};

// Measures and integrals of a part by element dimension (1 lines, 2
// surfaces, 3 volumes): measure[d] is the length, area or volume of its
// elements of dimension d, integral[d] the integral of the field over them.
// Elements of several dimensions in one part are each summed at their own.
struct Calc_sums_rec {
  double measure[4] = {0, 0, 0, 0};
  double integral[4] = {0, 0, 0, 0};
};
// Integrates f (null: the constant 1) over the part's elements on threads
// threads (0: as many as OpenMP gives). Elements with a corner (or an
// element value) that is undefined are left out of both sums.
void calc_integrate(const Ds_part_rec &p, const Calc_field_rec *f, int threads, Calc_sums_rec *out);

// The area of the part's surface: its 2D elements and the border faces of
// its volume elements.
double calc_surface_area(Ds_part_rec *p, int threads);

// Over the part's surface elements (2D) and, where there are none, its line
// elements (1D), oriented by the direction dir (elements whose normal points
// against it are turned round; a zero dir keeps them as they are): the sums
// of  the flux of vector field v, v . n dA (flux);
//      a scalar field s times a component of the normal, s n_c dA (coef,
//        comp 0..2; s null: not summed);
//      s (v . n) dA and (v . n) dA weighted by a density field rho (or the
//        number rho_value when rho is null) (mass_flux, mass);
// A line element's normal is the part of dir across it (in the plane of a
// 2D model, the direction in that plane across the line).
struct Calc_flux_rec {
  double flux = 0;
  double coef = 0;
  double mass_flux = 0;  // integral of rho s (v . n)
  double mass = 0;       // integral of rho (v . n)
};
void calc_surface_flux(const Ds_part_rec &p, const double dir[3], const Calc_field_rec *v,
                       const Calc_field_rec *s, int coef_comp, const Calc_field_rec *rho,
                       double rho_value, int threads, Calc_flux_rec *out);

// The normal stress on the part's surface elements, integrated:
// the sum of (-p + 2 mu dvn/dn) dA, where for an incompressible flow the
// normal stretching dvn/dn is minus the surface divergence of the velocity,
// taken exactly on each linear triangle. p and mu are fields or numbers
// (a null field takes the number).
double calc_normal_constraint(const Ds_part_rec &p, const Calc_field_rec *pres, double pres_value,
                              const Calc_field_rec *vel, const Calc_field_rec *visc,
                              double visc_value, int threads);

// The unit normal at each node (at_elements: each element) of the part's
// surface elements (where it has none, its line elements), oriented by dir
// as for calc_surface_flux: at a node the area-weighted mean of the normals
// of the elements round it, zero where no such element touches it;
// component-major.
void calc_normals(const Ds_part_rec &p, const double dir[3], bool at_elements, Ds_floats *normals);

// The moment about point c of the vector field f taken as forces at its
// items (nodes, or element centroids for element values): the sum of
// (x - c) x F.
void calc_moment(const Ds_part_rec &p, const Calc_field_rec &f, const double c[3], int threads,
                 double out[3]);

// The largest (want_max) or smallest value read of the field and the item
// holding it (the first such in item order); false when no item is defined.
bool calc_extreme(const Calc_field_rec &f, bool want_max, int threads, double *value, int *item);

// The simplices an element is split into for linear work: bars, triangles
// or tetrahedra (the return value: 2, 3 or 4 corners each; 0 for a point).
// Quadrilaterals split along their 0-2 diagonal, polygons fan from their
// first corner, pyramids and wedges into two and three tetrahedra, and
// hexahedra into six round their 0-6 diagonal. calc_simplex_count gives how
// many (a polygon of more than CALC_MAX_SIMPLICES + 2 corners is cut there).
enum { CALC_MAX_SIMPLICES = 64 };
int calc_simplex_count(int type, int n);
int calc_simplices(int type, const int *nd, int n, int out[][4]);

// For each element of the part in element-value order: its index among the
// element values, its type (Ds_elem_type) and its corner nodes. Cells a
// structured block's iblank domain leaves out are not visited.
template <class F>
void calc_each_element(const Ds_part_rec &p, F visit);

// ---- inline ----
template <class F>
void calc_each_element(const Ds_part_rec &p, F visit) {
  if (!p.structured) {
    const int n = (int)p.elem_type.size();
    for (int e = 0; e < n; e++)
      visit(e, (int)p.elem_type[e], p.elem_conn.data() + p.elem_off[e], p.elem_off[e + 1] - p.elem_off[e]);
    return;
  }
  static const Ds_elem_type by_corners[9] = {DS_POINT, DS_POINT, DS_BAR2, DS_POINT, DS_QUAD4,
                                             DS_POINT, DS_POINT, DS_POINT, DS_HEXA8};
  int corners[8];
  if (p.cut && ds_domain_drops(p)) {
    std::vector<int> kept;
    ds_kept_cells(p, &kept);
    for (int e = 0; e < (int)kept.size(); e++) {
      int n = ds_cell_corners(p, kept[e], corners);
      visit(e, (int)by_corners[n], (const int *)corners, n);
    }
    return;
  }
  const int cells = ds_elem_count(p);
  for (int c = 0; c < cells; c++) {
    int n = ds_cell_corners(p, c, corners);
    if (ds_cell_kept(p, corners, n)) visit(c, (int)by_corners[n], (const int *)corners, n);
  }
}

// Values of a variable at points in space, at nodes and at elements of the
// parts the server holds: what the query, probe and information requests
// answer. A point is found in the first of the given parts whose cells hold
// it (compute/locate_cells: a part's locator is built once and kept until
// the part changes) and the variable is interpolated there by the cell's
// shape functions, so that on a face two cells share both give the same
// value. Values per element are the element's own.
//
// Sampling many points runs in parallel over the points; each point's
// result has its own slot, so the results do not depend on the thread
// count.
#pragma once

#include <vector>

#include "compute/locate_cells.h"
#include "model/model.h"

// One variable's values on one part: component-major, count values a
// component (the part's nodes or elements).
struct Probe_field_rec {
  const float *data = nullptr;
  int comps = 0;       // 0: the part holds no values of the variable
  size_t count = 0;
  bool at_nodes = true;
};

// A part to probe: the part, its locator (null for a part whose elements
// hold no volume or surface cell) and the variable's values on it.
struct Probe_part_rec {
  const Ds_part_rec *part = nullptr;
  const Loc_locator *loc = nullptr;
  Probe_field_rec field;
};

// Where a point was found: the index of the part in the list given and the
// cell's corners and weights. part -1: in none.
struct Probe_where_rec {
  int part = -1;
  Loc_hit_rec hit;
};

enum { PROBE_MAX_COMPS = 9 };

// Finds point x in the first part of the list whose cells hold it.
bool probe_locate(const std::vector<Probe_part_rec> &parts, const double x[3],
                  Probe_where_rec *where);
// The field's values at a located point (comps of them into out): the
// corner values weighted, or the element's value. false when the part
// holds no values, or one of those used is the undefined value.
bool probe_value(const Probe_field_rec &f, const Loc_hit_rec &hit, float undefined,
                 float out[PROBE_MAX_COMPS]);
// The node of the cell nearest the point (a 0-based node of the part).
int probe_closest_node(const Ds_part_rec &p, const Loc_hit_rec &hit, const double x[3]);

// One sample of a line or a point list.
struct Probe_sample_rec {
  Probe_where_rec where;
  float value[PROBE_MAX_COMPS];
  bool defined = false;
};
// Locates and evaluates n points (xyz row by row) with up to threads
// threads (0 or less: as many as the machine has), each into its slot of out.
void probe_points(const std::vector<Probe_part_rec> &parts, const double *xyz, int n,
                  float undefined, int threads, std::vector<Probe_sample_rec> *out);

// The single value a curve shows for values of a variable of the kind: a
// scalar itself, a vector its magnitude, a complex scalar its modulus, a
// complex vector the magnitude of its real part, a tensor its first
// component.
float probe_curve_value(Ds_var_kind kind, const float *v);

// The corner nodes (0-based) of element e of p: an unstructured part's own
// list, a block's cell e (a cut block's e-th kept cell, given cells as
// ds_kept_cells makes them). The element type code.
int probe_element_nodes(const Ds_part_rec &p, int e, const std::vector<int> &cells,
                        std::vector<int> *nodes);
// The elements of p next to element e: those sharing a face with a volume
// element, an edge with a surface element, a node otherwise (a block's
// cells: the cells across its faces), rising.
void probe_neighbours(const Ds_part_rec &p, int e, const std::vector<int> &cells,
                      std::vector<int> *out);
// The elements of p that use node n (0-based), rising.
void probe_node_elements(const Ds_part_rec &p, int n, const std::vector<int> &cells,
                         std::vector<int> *out);

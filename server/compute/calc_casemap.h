// Mapping values from the parts of one case onto points of another: the
// points are located in the source's elements (split into simplices as
// calc_simplices splits them) through a uniform grid of buckets, and the
// source's values interpolated there. Nothing here knows the wire.
//
// A point inside a volume simplex takes the linear interpolation of its
// corners. Otherwise a point within a small distance (a hundredth of the
// local element size) of a surface or line simplex takes the interpolation
// at its foot there. Otherwise a point inside the source's box (widened by
// a hundredth of its diagonal) takes the value of the nearest source node,
// which covers boundaries that the two meshes draw a little differently;
// a point beyond that gets no value.
#pragma once

#include <memory>
#include <vector>

#include "model/model.h"

struct Calc_locator_rec;

// Where a point was found: the source part (index into the parts given),
// up to four nodes with weights, the element holding it (its value index,
// -1 when the point took the nearest node).
struct Calc_where_rec {
  int part = -1;  // -1: no value
  int element = -1;
  int nodes = 0;
  int node[4] = {0, 0, 0, 0};
  double weight[4] = {0, 0, 0, 0};
};

// A locator over the parts (which must outlive it and stay unchanged).
std::shared_ptr<Calc_locator_rec> calc_locator(const std::vector<const Ds_part_rec *> &parts);
void calc_locate(const Calc_locator_rec &loc, const double x[3], Calc_where_rec *out);

// The value of a field (comps components, count items per component,
// component-major; at nodes or elements) at a located point into out
// (comps values); false where the point has no value or an element field
// has no element there.
bool calc_mapped_value(const Calc_where_rec &w, const float *field, int count, int comps,
                       bool at_elements, float *out);

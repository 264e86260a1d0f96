/*
 * Walks the parts of a case and appends a text for each check that fails, going on afterwards so
 * that one call can report several faults. The length of a part's x array is the node count the
 * other checks measure against.
 */
#include "case_consistency.h"

#include <cmath>
#include <sstream>

namespace qtest {

std::string case_inconsistency(const Ds_case_rec &c) {
  std::ostringstream o;
  for (const Ds_part_rec &p : c.parts) {
    size_t n = p.x.size();
    if (n == 0 && p.structured) o << p.name << ": a block of no nodes; ";
    if (p.y.size() != n || p.z.size() != n) o << p.name << ": coordinate arrays differ; ";
    for (const Ds_coords *a : {&p.x, &p.y, &p.z})
      for (float v : *a)
        if (!std::isfinite(v)) {
          o << p.name << ": a coordinate is " << v << "; ";
          break;
        }
    if (p.structured) {
      if ((size_t)p.ijk[0] * p.ijk[1] * p.ijk[2] != n) o << p.name << ": ijk do not make its nodes; ";
      if (!p.iblank.empty() && p.iblank.size() != n) o << p.name << ": iblank size; ";
    } else {
      // An empty offset array already fails the first test, as its size cannot be one more than
      // another, so back() is reached only when there is an entry.
      if (p.elem_off.size() != p.elem_type.size() + 1 || (size_t)p.elem_off.back() != p.elem_conn.size())
        o << p.name << ": element offsets; ";
      for (int v : p.elem_conn)
        if (v < 0 || (size_t)v >= n) {
          o << p.name << ": node " << v << " of " << n << "; ";
          break;
        }
    }
    for (size_t v = 0; v < c.vars.size() && v < p.values.size(); v++)
      for (const Ds_field_rec &f : p.values[v]) {
        if (f.data.empty()) continue;
        // With 8 nodes, a nodal variable of three components needs 24 values.
        size_t per = c.vars[v].where == DS_AT_NODES ? n : (size_t)ds_elem_count(p);
        if (f.data.size() != per * ds_var_components(c.vars[v].kind))
          o << p.name << ": " << c.vars[v].name << " holds " << f.data.size() << " values; ";
      }
  }
  return o.str();
}

}  // namespace qtest

// Shared pieces of the calculator tests: a variable row on cases 0 and 1,
// and scripted steps joined in order.
#pragma once

#include <cstdio>
#include <vector>

#include "case_peer.h"
#include "model/variables.h"

namespace qtest {

// A row of the variable table with server ids on cases 0 and 1 (-1: not there).
inline Variable_rec calc_var_row(const char *name, int type, int id, int sid0, int sid1 = -1,
                                 int computed = 0, int order = 4) {
  Variable_rec v{};
  snprintf(v.name, sizeof v.name, "%s", name);
  v.type = type;
  v.id = id;
  v.uniq_id = id;
  v.order = order;
  v.complex_id = -1;
  v.computed = computed;
  for (int &s : v.server_id) s = -1;
  for (int &s : v.model_timeset) s = -1;
  v.server_id[0] = sid0;
  v.server_id[1] = sid1;
  return v;
}

// Two scripts, one after the other.
inline std::vector<CaseStep> operator+(std::vector<CaseStep> a, const std::vector<CaseStep> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace qtest

// A variable table of a test's own: its rows live here and stand in
// Variables while the object lives; the table found at construction is put
// back at destruction.
#pragma once

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/variables.h"

namespace qtest {

// A row of type and id (its unique id too) on every case, real valued,
// active or not; every other field 0.
inline Variable_rec variable_row(const char *name, int type, int id, int active) {
  Variable_rec v;
  memset(&v, 0, sizeof v);
  snprintf(v.name, sizeof v.name, "%s", name);
  v.type = type;
  v.id = id;
  v.uniq_id = id;
  v.active = active;
  v.real_valued = 1;
  for (int &s : v.server_id) s = 0;
  return v;
}

class TestVariables {
 public:
  // The per-case counts belong to the table: kept and put back with it.
  TestVariables() : saved_(Variables), saved_cnt_(Var_avail_cnt) {
    memcpy(saved_case_cnt_, Var_caseavail_cnt, sizeof saved_case_cnt_);
  }
  ~TestVariables() {
    Variables = saved_;
    Var_avail_cnt = saved_cnt_;
    memcpy(Var_caseavail_cnt, saved_case_cnt_, sizeof saved_case_cnt_);
    Var_values_changes++;  // another table: the ranges kept for this one are stale
  }
  TestVariables(const TestVariables &) = delete;
  TestVariables &operator=(const TestVariables &) = delete;
  // Starts from the rows in Variables now (none when it is empty).
  void copy_current() {
    rows_.assign(Variables, Variables + (Variables ? Var_avail_cnt : 0));
    publish();
  }
  void clear() {
    rows_.clear();
    publish();
  }
  // Appends a row; its index.
  int add(const Variable_rec &row) {
    rows_.push_back(row);
    publish();
    return (int)rows_.size() - 1;
  }

 private:
  void publish() {
    Variables = rows_.empty() ? nullptr : rows_.data();
    Var_avail_cnt = (int)rows_.size();
    Var_values_changes++;
  }
  std::vector<Variable_rec> rows_;
  Variable_rec *saved_;
  int saved_cnt_;
  int saved_case_cnt_[MAX_CASES];
};

}  // namespace qtest

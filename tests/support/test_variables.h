// A variable table of a test's own: its rows live here and stand in
// Variables while the object lives; the table found at construction is put
// back at destruction.
#pragma once

#include <vector>

#include "model/variables.h"

namespace qtest {

class TestVariables {
 public:
  TestVariables() : saved_(Variables), saved_cnt_(Var_avail_cnt) {}
  ~TestVariables() {
    Variables = saved_;
    Var_avail_cnt = saved_cnt_;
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
  }
  std::vector<Variable_rec> rows_;
  Variable_rec *saved_;
  int saved_cnt_;
};

}  // namespace qtest

// Shared pieces of the calculator tests: a variable row on cases 0 and 1,
// and scripted steps joined in order.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "case_peer.h"
#include "client/command_dlog.h"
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

// Runs one command line; its result, with what went to standard output
// and error.
inline int captured_line(const std::string &text, std::string *out, std::string *err) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int rc = cmd_process(text.c_str());
  *out = testing::internal::GetCapturedStdout();
  *err = testing::internal::GetCapturedStderr();
  return rc;
}

// Frees the definitions the code under test stored in the rows.
inline void free_computed_definitions() {
  for (int r = 0; r < Var_avail_cnt; r++) {
    free(Variables[r].expression);
    free(Variables[r].computed_parts);
    Variables[r].expression = nullptr;
    Variables[r].computed_parts = nullptr;
  }
}

// A command line that must fail, and the message it must show.
struct Refused_line {
  const char *line, *message;
};
// Runs each line: it fails and its message reaches standard error.
inline void expect_refused(const std::vector<Refused_line> &cases) {
  for (const Refused_line &c : cases) {
    SCOPED_TRACE(c.line);
    std::string out, err;
    EXPECT_LT(captured_line(c.line, &out, &err), 0);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// The part check of a call on part 1 alone, the part confirmed.
inline std::vector<CaseStep> part1_confirmed() {
  return {{str("check back parts") + i32(1), i32(0)}, {ints({1}), ints({1})}};
}

// Two scripts, one after the other.
inline std::vector<CaseStep> operator+(std::vector<CaseStep> a, const std::vector<CaseStep> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace qtest

// Shared pieces of the query tests: an empty query and plotter list, a
// variable table of two variables, case servers played by scripted peers,
// and the bytes of a line-tool exchange.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "model/variables.h"
#include "query/axis.h"
#include "query/plotter.h"
#include "query/query.h"
#include "query/query_create.h"

namespace qtest {

const float Undef = -0x1p63f;  // the stand-in's undefined value, -2^63
const int Var_p = 4;           // client id of the scalar "P"
const int Var_t = 9;           // client id of the scalar "T"

class QueryTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    query_list_reset();
    plotter_list_reset();
    query_defaults_init();
    plotter_defaults_init(0);
    log_axis_ticks_reset();
    kept_undefined_ = Undefined;
    Undefined = Undef;
    kept_no_update_ = Play_file_no_update;
    Play_file_no_update = 1;  // no drawing in these tests
    vars_.resize(2);
    const int ids[2] = {Var_p, Var_t};
    const char *names[2] = {"P", "T"};
    for (int k = 0; k < 2; k++) {
      memset(&vars_[k], 0, sizeof vars_[k]);
      snprintf(vars_[k].name, sizeof vars_[k].name, "%s", names[k]);
      vars_[k].id = ids[k];
      for (int c = 0; c < MAX_CASES; c++) vars_[k].server_id[c] = -1;
      vars_[k].server_id[0] = 30 + k;
      vars_[k].server_id[1] = 40 + k;
      vars_[k].order = 4;
    }
    kept_vars_ = Variables;
    kept_count_ = Var_avail_cnt;
    Variables = vars_.data();
    Var_avail_cnt = 2;
  }
  void TearDown() override {
    query_list_reset();
    plotter_list_reset();
    Variables = kept_vars_;
    Var_avail_cnt = kept_count_;
    Undefined = kept_undefined_;
    Play_file_no_update = kept_no_update_;
    PartsTest::TearDown();
  }
  // Creation attributes of a line-tool query of variable var from (0,0,0)
  // to (4,0,0) with n samples.
  static std::vector<float> line_attributes(int var, int n) {
    std::vector<float> a(Query_create_defaults, Query_create_defaults + QUERY_CREATE_ATTRIBUTES);
    a[QC_TYPE] = QUERY_DISTANCE;
    a[QC_DIST_CONSTRAIN] = QUERY_LINE_TOOL;
    a[QC_VARIABLE] = (float)var;
    a[QC_SAMPLES] = (float)n;
    a[QC_POINT2] = 4;
    return a;
  }
  // A record appended directly, with curve values y at x = 0, 1, 2 ...
  static Query_rec *curve(const char *desc, const std::vector<float> &y, int var = Var_p) {
    std::vector<float> a = line_attributes(var, (int)y.size());
    char text[QUERY_TEXT];
    snprintf(text, sizeof text, "%s", desc);
    EXPECT_EQ(new_query(create_new_query_id(), a.data(), 0, nullptr, text, "Distance", "P", 0), 1);
    Query_rec *q = Query_last;
    EXPECT_EQ(query_grow_points(q, (int)y.size()), 1);
    q->num_points = (int)y.size();
    for (size_t k = 0; k < y.size(); k++) {
      q->x_res[k] = (float)k;
      q->y_res[k] = y[k];
    }
    EXPECT_EQ(query_split_segments(q), 1);
    compute_query_ranges(q);
    return q;
  }

  std::vector<Variable_rec> vars_;

 private:
  Variable_rec *kept_vars_ = nullptr;
  int kept_count_ = 0;
  float kept_undefined_ = 0;
  int kept_no_update_ = 0;
};

// A query test that keeps the error-box texts (without their "ERROR: "
// mark) and records into a user record file of its own.
class RecordedQueryTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    errors().clear();
    screen_ = Screen_ops{};
    screen_.error = [](const char *text, int) {
      const char mark[] = "ERROR: ";
      errors().push_back(strncmp(text, mark, sizeof mark - 1) == 0 ? text + sizeof mark - 1 : text);
      return 1;
    };
    kept_screen_ = screen_installed();
    screen_install(&screen_);
    kept_recording_[0] = Recrdr, kept_recording_[1] = Recrdr_backup;
    Recrdr_backup = 0;
    Recrdr = 1;
    record_ = dir_.file("user.rec");
    ASSERT_EQ(cmd_recordto(record_.c_str()), 1);
  }
  void TearDown() override {
    cmd_record_off();
    Recrdr = kept_recording_[0], Recrdr_backup = kept_recording_[1];
    screen_install(kept_screen_);
    QueryTest::TearDown();
  }
  static std::vector<std::string> &errors() {
    static std::vector<std::string> shown;
    return shown;
  }
  // What was recorded since the record file was opened, without its
  // version line.
  std::string recorded() const {
    const std::string all = read_file(record_);
    const size_t eol = all.find('\n');
    return eol == std::string::npos ? "" : all.substr(eol + 1);
  }

  TempDir dir_{"qrecorded"};
  std::string record_;

 private:
  Screen_ops screen_;
  const Screen_ops *kept_screen_ = nullptr;
  int kept_recording_[2] = {0, 0};
};

// The request of a line-tool query from (0,0,0) to (4,0,0).
inline Bytes line_request(const std::vector<int> &parts, int samples, int server_var) {
  Bytes b = str("query several points") + i32((int)parts.size());
  if (!parts.empty()) b = b + ints(parts);
  return b + floats({0, 0, 0}) + floats({4, 0, 0}) + i32(samples) + i32(server_var);
}

// A successful reply: distances, values and the 8 statistics.
inline Bytes line_reply(const std::vector<float> &x, const std::vector<float> &y,
                        const std::vector<float> &stats) {
  return i32(1) + floats(x) + floats(y) + floats(stats);
}

}  // namespace qtest

// "query_ent_var:" lines without a server: block staging and what each
// line stages, the checks and refusals with their messages, attribute
// changes of existing queries and of the defaults, and the lines the
// attribute recorder writes for the query slots (points, variable, part).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "query/plot_cmds.h"
#include "query/query_ent_cmds.h"
#include "query/query_time.h"
#include "query_fixture.h"

namespace {

using namespace qtest;

class QueryEntCmds : public RecordedQueryTest {
 protected:
  void SetUp() override {
    RecordedQueryTest::SetUp();
    intrquery_cmd_reset();
    plot_working_lists_clear();
  }
  void TearDown() override {
    intrquery_cmd_reset();
    plot_working_lists_clear();
    RecordedQueryTest::TearDown();
  }
  static int line(const std::string &text) { return cmd_process(text.c_str()) == -1 ? -1 : 1; }
  static float dflt(int slot) { return Query_create_defaults[slot]; }
};

TEST_F(QueryEntCmds, LinesStageTheirSlotsIntoTheDefaults) {
  struct {
    std::vector<const char *> lines;
    int slot;
    std::vector<float> values;
  } cases[] = {
      // Outside a block the type applies at once, and the constraint then
      // follows the defaults' type.
      {{"query_ent_var: type time", "query_ent_var: constrain max"}, QC_TIME_CONSTRAIN, {8}},
      {{"query_ent_var: type distance", "query_ent_var: constrain line_tool"}, QC_DIST_CONSTRAIN, {1}},
      {{"query_ent_var: begin", "query_ent_var: type time", "query_ent_var: constrain element",
        "query_ent_var: end"},
       QC_TIME_CONSTRAIN, {6}},
      {{"query_ent_var: id 12"}, QC_NODE_ID, {12}},
      {{"query_ent_var: time_step_begin 3"}, QC_BEGIN_SIMTIME, {3}},
      {{"query_ent_var: line_loc 1 1 2 3"}, QC_POINT1, {1, 2, 3}},
      {{"query_ent_var: line_loc 3 4 5 6"}, QC_POINT2, {4, 5, 6}},
      {{"query_ent_var: cursor_loc 7 8 9"}, QC_POINT1, {7, 8, 9}},
      {{"query_ent_var: ijk 2 3 4"}, QC_IJK, {2, 3, 4}},
      {{"query_ent_var: sample_by FFT"}, QC_SAMPLE_BY, {1}},
      {{"query_ent_var: distance_in all"}, QC_DISTANCE_IN, {3}},
      {{"query_ent_var: variable T"}, QC_VARIABLE, {(float)Var_t}},
      {{"query_ent_var: modify_begin", "query_ent_var: marker_size 0.5",
        "query_ent_var: modify_end"},
       QC_MARKER_SIZE, {0.5f}},
      // A hidden marker keeps no size.
      {{"query_ent_var: marker_visible OFF"}, QC_MARKER_SIZE, {-99}},
  };
  for (const auto &c : cases) {
    for (const char *l : c.lines) ASSERT_EQ(line(l), 1) << l;
    for (size_t k = 0; k < c.values.size(); k++)
      EXPECT_FLOAT_EQ(dflt(c.slot + (int)k), c.values[k]) << c.lines.back() << " " << k;
  }
  EXPECT_TRUE(errors().empty()) << errors().front();

  // Inside a block nothing reaches the defaults until the block closes.
  ASSERT_EQ(line("query_ent_var: begin"), 1);
  ASSERT_EQ(line("query_ent_var: node_id 99"), 1);
  ASSERT_EQ(line("query_ent_var: description   Leading blanks"), 1);
  EXPECT_FLOAT_EQ(dflt(QC_NODE_ID), 12);
  EXPECT_STREQ(Query_default_description, "");
  ASSERT_EQ(line("query_ent_var: end"), 1);
  EXPECT_FLOAT_EQ(dflt(QC_NODE_ID), 99);
  EXPECT_STREQ(Query_default_description, "Leading blanks");
}

TEST_F(QueryEntCmds, RefusalsKeepTheDefaults) {
  model_part(1, "a", 0);
  struct {
    const char *line;
    int result;
    const char *message;
  } cases[] = {
      // (after the category's own "Illegal command.")
      {"query_ent_var: frobnicate", -1, "query_ent_var: frobnicate - There is no such keyword."},
      {"query_ent_var: variable none", -1, "query: variable - Bad parameter"},
      {"query_ent_var: variable Q", -1, "query: variable - Bad variable name."},
      {"query_ent_var: data01 1", -1, " Bad parameter"},
      {"query_ent_var: 1 1 2 3", -1, " Bad parameter"},
      {"query_ent_var: type sometimes", -1, " Bad parameter"},
      // (after the category's own " Bad parameter")
      {"query_ent_var: node_id twelve", -1,
       "query_ent_var: node_id - Bad parameter: \"twelve\" is not a number."},
      // A value the checks refuse fails its line too: a played file stops.
      {"query_ent_var: part_id 77", -1, "Part specified for query does not exist."},
      {"query_ent_var: #_of_sample_pts 0", -1, "Number of Sample Points must be > 1."},
  };
  ASSERT_EQ(line("query_ent_var: type distance"), 1);
  const std::vector<float> was(Query_create_defaults, Query_create_defaults + QUERY_CREATE_ATTRIBUTES);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    errors().clear();
    EXPECT_EQ(line(c.line), c.result);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), c.message);
    EXPECT_EQ(std::vector<float>(Query_create_defaults, Query_create_defaults + QUERY_CREATE_ATTRIBUTES),
              was);
  }
  // Two samples span a distance; one is refused there but is a curve over time.
  errors().clear();
  ASSERT_EQ(line("query_ent_var: #_of_sample_pts 1"), -1);
  EXPECT_EQ(errors(), std::vector<std::string>{"Number of Sample Points must be > 1."});
  ASSERT_EQ(line("query_ent_var: #_of_sample_pts 2"), 1);
  EXPECT_FLOAT_EQ(dflt(QC_SAMPLES), 2);
  ASSERT_EQ(line("query_ent_var: type time"), 1);
  ASSERT_EQ(line("query_ent_var: #_of_sample_pts 1"), 1);
  EXPECT_FLOAT_EQ(dflt(QC_SAMPLES), 1);
  ASSERT_EQ(line("query_ent_var: part_id 1"), 1);
  EXPECT_FLOAT_EQ(dflt(QC_PART_ID), 1);
}

TEST_F(QueryEntCmds, ModifyBlockChangesTheWorkingCurvesOnly) {
  curve("a", {1, 2});
  curve("b", {1, 2});
  // Curves read from a file are not computed again, so a change only stores.
  for (Query_rec *q = First_query; q; q = q->next) q->create_attr[QC_TYPE] = QUERY_FROM_FILE;
  ASSERT_NE(cmd_process("curve: select_begin"), -1);
  ASSERT_NE(cmd_process(" 1"), -1);
  ASSERT_NE(cmd_process("curve: select_end"), -1);
  const float size = dflt(QC_MARKER_SIZE);
  for (const char *l : {"query_ent_var: modify_begin", "query_ent_var: marker_rgb 0.5 0.25 0",
                        "query_ent_var: description New default", "query_ent_var: modify_end"})
    ASSERT_EQ(line(l), 1) << l;
  EXPECT_FLOAT_EQ(query_at(1)->create_attr[QC_MARKER_RGB + 1], 0.25f);
  EXPECT_FLOAT_EQ(query_at(0)->create_attr[QC_MARKER_RGB + 1], 1.0f);
  EXPECT_FLOAT_EQ(dflt(QC_MARKER_RGB + 1), 1.0f);
  EXPECT_FLOAT_EQ(dflt(QC_MARKER_SIZE), size);
  // The description always goes to the defaults.
  EXPECT_STREQ(Query_default_description, "New default");
  EXPECT_STREQ(query_at(1)->description, "b");
  // "end" writes the defaults even with working curves.
  ASSERT_EQ(line("query_ent_var: begin"), 1);
  ASSERT_EQ(line("query_ent_var: elem_id 5"), 1);
  ASSERT_EQ(line("query_ent_var: end"), 1);
  EXPECT_FLOAT_EQ(dflt(QC_ELEM_ID), 5);
  EXPECT_NE(query_at(1)->create_attr[QC_ELEM_ID], 5);
}

// The least number of samples is that of each query changed, whatever
// type the defaults have: one sample is a curve over time or read from a
// file, not a distance.
TEST_F(QueryEntCmds, SampleCountIsCheckedByTheTypeOfEachQueryChanged) {
  curve("along", {1, 2});
  curve("from a file", {1, 2});
  query_at(1)->create_attr[QC_TYPE] = QUERY_FROM_FILE;  // stored only, never computed again
  auto work_on = [](int position) {
    ASSERT_NE(cmd_process("curve: select_begin"), -1);
    ASSERT_NE(cmd_process((" " + std::to_string(position)).c_str()), -1);
    ASSERT_NE(cmd_process("curve: select_end"), -1);
  };
  // Defaults over time, a distance changed: refused, nothing stored.
  ASSERT_EQ(line("query_ent_var: type time"), 1);
  work_on(0);
  errors().clear();
  EXPECT_EQ(line("query_ent_var: #_of_sample_pts 1"), -1);
  EXPECT_EQ(errors(), std::vector<std::string>{"Number of Sample Points must be > 1."});
  EXPECT_FLOAT_EQ(query_at(0)->create_attr[QC_SAMPLES], 2);
  // Defaults of a distance, a file curve changed: taken.
  ASSERT_NE(cmd_process("curve: select_default"), -1);
  ASSERT_EQ(line("query_ent_var: type distance"), 1);
  work_on(1);
  errors().clear();
  EXPECT_EQ(line("query_ent_var: #_of_sample_pts 1"), 1);
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_FLOAT_EQ(query_at(1)->create_attr[QC_SAMPLES], 1);
}

TEST_F(QueryEntCmds, RecorderWritesPointsVariableAndPartLines) {
  model_part(3, "wall", 0);
  vars_[0].active = 1;
  vars_[1].active = 0;
  const int cat = cmd_find_category("query_ent_var:");
  ASSERT_GE(cat, 0);
  struct {
    const char *what;
    std::vector<int> flagged;
    std::vector<std::pair<int, float>> values;
    int by_number;
    const char *lines;
  } cases[] = {
      {"line tool, both points",
       {9, 10, 11, 12, 13, 14},
       {{QC_TYPE, 0}, {QC_DIST_CONSTRAIN, 1}, {9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 5}, {14, 6}},
       1,
       "query_ent_var: line_loc 1 1.0000e+00 2.0000e+00 3.0000e+00\n"
       "query_ent_var: line_loc 2 4.0000e+00 5.0000e+00 6.0000e+00\n"},
      {"line tool, one slot of the second point",
       {13},
       {{QC_TYPE, 0}, {QC_DIST_CONSTRAIN, 1}, {12, 4}, {13, 5}, {14, 6}},
       1,
       "query_ent_var: line_loc 2 4.0000e+00 5.0000e+00 6.0000e+00\n"},
      {"point over time",
       {10, 11, 12},
       {{QC_TYPE, 1}, {QC_TIME_CONSTRAIN, 5}, {9, 7}, {10, 8}, {11, 9}},
       1,
       "query_ent_var: cursor_loc 7.0000e+00 8.0000e+00 9.0000e+00\n"},
      {"create lines of a node query",
       {0, 2, 6, 8, 17, 24},
       {{QC_TYPE, 1}, {QC_TIME_CONSTRAIN, 3}, {QC_SAMPLES, 20}, {QC_NODE_ID, 12},
        {QC_VARIABLE, (float)Var_p}, {24, 1}, {25, 0}, {26, 0}},
       1,
       "query_ent_var: type time\n"
       "query_ent_var: #_of_sample_pts 20\n"
       "query_ent_var: constrain node\n"
       "query_ent_var: node_id 12\n"
       "query_ent_var: variable P\n"
       "query_ent_var: marker_rgb 1.0000e+00 0.0000e+00 0.0000e+00\n"},
      {"inactive variable", {17}, {{QC_VARIABLE, (float)Var_t}}, 1, "query_ent_var: variable \n"},
      {"part by number", {22}, {{QC_PART_ID, 3}}, 1, "query_ent_var: part_id 3\n"},
      {"part by name", {22}, {{QC_PART_ID, 3}}, 0, "query_ent_var: part_idbyname wall\n"},
      {"no such part", {22}, {{QC_PART_ID, 8}}, 0, ""},
  };
  const int kept_by_number = Cmd_record_parts_by_number;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    float saved[QUERY_CREATE_ATTRIBUTES], newv[QUERY_CREATE_ATTRIBUTES];
    int flags[QUERY_CREATE_ATTRIBUTES] = {};
    memcpy(newv, Query_create_defaults, sizeof newv);
    for (const auto &v : c.values) newv[v.first] = v.second;
    memcpy(saved, newv, sizeof saved);
    for (int s : c.flagged) flags[s] = 1;
    Cmd_record_parts_by_number = c.by_number;
    const std::string before = recorded();
    cmd_setrec_at(saved, newv, QUERY_CREATE_ATTRIBUTES, cat, flags, 1);
    EXPECT_EQ(recorded().substr(before.size()), c.lines);
  }
  Cmd_record_parts_by_number = kept_by_number;
}

}  // namespace

// Queries over time answered by the real stand-in server on a three-step
// legacy-VTK series (times 1, 2, 3) whose node scalar is f = t x: a node
// query gives t x at that node for each step and at the times between,
// the highest value over the part is 2 t, and the node curve written to a
// curve file comes back with the same points; the same queries, a plotter
// and a curve file made by command lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model_case.h"
#include "query/plot_cmds.h"
#include "query/plotter.h"
#include "query/query.h"
#include "query/query_create.h"
#include "query/query_ent_cmds.h"
#include "query/query_report.h"
#include "variables/var_time.h"
#include "variables/variables.h"

namespace {

class TimeQueryModel : public testing::Test {
 protected:
  void SetUp() override {
    kept_screen_ = screen_installed();
    screen_install(nullptr);
    variables_.keep();
    query_list_reset();
    model_ = std::make_unique<qtest::ModelCase>(qtest::test_data() + "/vtk/grow/grow_0000.vtk");
    ASSERT_TRUE(model_->ok());
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(Time_tot_steps, 3);
    ASSERT_EQ(get_the_results(), 1);
    const int row = varindx_by_name("f");
    ASSERT_GE(row, 0);
    var_id_ = Variables[row].id;
    for (int i = 0; i < Num_p_loaded; i++) parts_.push_back(parts[i]->number);
  }
  void TearDown() override {
    query_list_reset();
    model_.reset();
    variables_.restore();
    qtest::forget_time_line();
    screen_install(kept_screen_);
  }
  // A query over time of f from time 1 to 3 in n samples.
  int over_time(int constrain, int node, int n) {
    float a[QUERY_CREATE_ATTRIBUTES];
    memcpy(a, Query_create_defaults, sizeof a);
    a[QC_TYPE] = QUERY_OVER_TIME;
    a[QC_TIME_CONSTRAIN] = (float)constrain;
    a[QC_VARIABLE] = (float)var_id_;
    a[QC_SAMPLES] = (float)n;
    a[QC_BEGIN_SIMTIME] = 1;
    a[QC_END_SIMTIME] = 3;
    a[QC_SAMPLE_BY] = 0;
    a[QC_NODE_ID] = (float)node;
    a[QC_MARKER_VISIBLE] = 0;
    return create_query((int)parts_.size(), parts_.data(), a, -1, "");
  }

  const Screen_ops *kept_screen_ = nullptr;
  qtest::Variables_kept variables_;
  std::unique_ptr<qtest::ModelCase> model_;
  std::vector<int> parts_;
  int var_id_ = -1;
};

TEST_F(TimeQueryModel, NodeCurveFollowsTheFieldAtEachStep) {
  // Node 3 lies at x = 2 (the grid's nodes run along x first), node 2 at x = 1.
  struct {
    int node, n;
    float x;
    std::vector<float> times;
  } cases[] = {
      {3, 3, 2, {1, 2, 3}},
      {2, 5, 1, {1, 1.5f, 2, 2.5f, 3}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.node);
    ASSERT_EQ(over_time(QUERY_AT_NODE, c.node, c.n), QUERY_OK);
    const Query_rec *q = Query_last;
    ASSERT_EQ(q->num_points, c.n);
    for (int k = 0; k < c.n; k++) {
      EXPECT_NEAR(q->x_res[k], c.times[k], 1e-5) << k;
      EXPECT_NEAR(q->y_res[k], c.times[k] * c.x, 1e-4) << k;
    }
    EXPECT_EQ(q->num_segments, 1);
    EXPECT_NEAR(q->max_value, 3 * c.x, 1e-4);
    EXPECT_NEAR(q->x_at_max, 3, 1e-5);
    EXPECT_NEAR(q->min_value, c.x, 1e-4);
  }
  EXPECT_STREQ(query_at(0)->description, "Time vs. f for Node 3");

  // The highest value over the part at each step: 2 t, the last at time 3.
  ASSERT_EQ(over_time(QUERY_MAXIMUM, 0, 3), QUERY_OK);
  const Query_rec *m = Query_last;
  EXPECT_STREQ(m->description, "Time vs. Maximum f");
  ASSERT_EQ(m->num_points, 3);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(m->y_res[k], 2.0 * (k + 1), 1e-4) << k;
  EXPECT_NEAR(m->min_value, 6, 1e-4);
  EXPECT_NEAR(m->x_at_min, 3, 1e-5);

  // A node the part does not have: the server cannot complete it.
  EXPECT_EQ(over_time(QUERY_AT_NODE, 999, 3), QUERY_ERR_NODE);
  EXPECT_EQ(how_many_query_entities(), 3);

  // The first curve through a curve file and back.
  qtest::TempDir dir("qtimefile");
  const int first = 0;
  ASSERT_EQ(query_report_raw(1, &first, dir.file("node.xy").c_str(), 0), 1);
  ASSERT_EQ(query_report_raw(0, nullptr, dir.file("node.xy").c_str(), 1), 1);
  const Query_rec *was = query_at(0), *back = Query_last;
  EXPECT_EQ(our_rint(back->create_attr[QC_TYPE]), QUERY_FROM_FILE);
  EXPECT_STREQ(back->x_label, "Time");
  EXPECT_STREQ(back->y_label, "f");
  ASSERT_EQ(back->num_points, was->num_points);
  for (int k = 0; k < was->num_points; k++) {
    EXPECT_FLOAT_EQ(back->x_res[k], was->x_res[k]) << k;
    EXPECT_NEAR(back->y_res[k], was->y_res[k], 1e-5) << k;
  }
}

// The create sequence a query panel records, replayed as command lines:
// the node curve t x, a plotter of its own for it, and the curve through a
// curve file.
TEST_F(TimeQueryModel, RecordedCreateSequenceMakesTheNodeCurve) {
  // Lines as the command dialog runs them, from empty working lists.
  plotter_list_reset();
  plot_working_lists_clear();
  intrquery_cmd_reset();
  auto run = [](const std::string &line) {
    ASSERT_NE(cmd_process_and_refresh(line.c_str()), -1) << line;
  };
  ASSERT_FALSE(parts_.empty());
  std::string ids;
  for (int p : parts_) ids += " " + std::to_string(p);
  // Node 3 lies at x = 2: f = 2 t at times 1, 1.5, 2, 2.5, 3.
  for (const std::string &l :
       {std::string("part: select_begin"), ids, std::string("part: select_end"),
        std::string("query_ent_var: begin"), std::string("query_ent_var: description Node three"),
        std::string("query_ent_var: type time"), std::string("query_ent_var: constrain node"),
        std::string("query_ent_var: node_id 3"), std::string("query_ent_var: #_of_sample_pts 5"),
        std::string("query_ent_var: begin_simtime 1"), std::string("query_ent_var: end_simtime 3"),
        std::string("query_ent_var: marker_visible OFF"), std::string("query_ent_var: variable f"),
        std::string("query_ent_var: end"), std::string("query_ent_var: query")})
    run(l);
  ASSERT_EQ(how_many_query_entities(), 1);
  const Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "Node three");
  ASSERT_EQ(q->num_points, 5);
  for (int k = 0; k < 5; k++) {
    EXPECT_NEAR(q->x_res[k], 1 + 0.5 * k, 1e-5) << k;
    EXPECT_NEAR(q->y_res[k], 2 * (1 + 0.5 * k), 1e-4) << k;
  }

  // The curve on a new plotter of its own, then through a curve file.
  qtest::TempDir dir("qcmdmodel");
  const std::string file = dir.file("c.txt");
  for (const std::string &l :
       {std::string("curve: select_begin"), std::string(" 0"), std::string("curve: select_end"),
        std::string("curve: assign rescale Node plot"), "curve: save xy_data " + file,
        "curve: load " + file})
    run(l);
  ASSERT_EQ(how_many_plotters(), 1);
  EXPECT_STREQ(plotter_at(0)->name, "Node plot");
  EXPECT_EQ(query_at(0)->on_plotter[0], 1);
  EXPECT_LE(plotter_at(0)->attributes[PLT_AXIS_Y_MIN], 2.0f);
  EXPECT_GE(plotter_at(0)->attributes[PLT_AXIS_Y_MAX], 6.0f);
  ASSERT_EQ(how_many_query_entities(), 2);
  const Query_rec *back = query_at(1);
  EXPECT_EQ(our_rint(back->create_attr[QC_TYPE]), QUERY_FROM_FILE);
  ASSERT_EQ(back->num_points, 5);
  for (int k = 0; k < 5; k++) EXPECT_NEAR(back->y_res[k], q->y_res[k], 1e-4) << k;

  // With a working curve a line changes that curve; with none, the
  // defaults.  A node the part does not have: the server cannot complete
  // it, the line fails and no query is added.
  run("query_ent_var: node_id 999");
  EXPECT_FLOAT_EQ(Query_create_defaults[QC_NODE_ID], 3);
  run("curve: select_default");
  run("query_ent_var: node_id 999");
  EXPECT_EQ(cmd_process("query_ent_var: query"), -1);
  EXPECT_EQ(how_many_query_entities(), 2);
  plotter_list_reset();
  plot_working_lists_clear();
  intrquery_cmd_reset();
  query_defaults_init();
}

}  // namespace

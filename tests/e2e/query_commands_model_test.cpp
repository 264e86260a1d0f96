// Query, curve and plot lines answered by the real stand-in server on a
// three-step legacy-VTK series (times 1, 2, 3) whose node scalar is f = t x:
// the create sequence a query panel records makes the node curve t x, a
// plotter takes it, and the curve written to a curve file and read back
// has the same points.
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
#include "query/query_ent_cmds.h"
#include "variables/var_time.h"
#include "variables/variables.h"

namespace {

class QueryCommandsModel : public testing::Test {
 protected:
  void SetUp() override {
    kept_screen_ = screen_installed();
    screen_install(nullptr);
    variables_.keep();
    query_list_reset();
    plotter_list_reset();
    plot_working_lists_clear();
    intrquery_cmd_reset();
    query_defaults_init();
    model_ = std::make_unique<qtest::ModelCase>(qtest::test_data() + "/vtk/grow/grow_0000.vtk");
    ASSERT_TRUE(model_->ok());
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(Time_tot_steps, 3);
    ASSERT_EQ(get_the_results(), 1);
    for (int i = 0; i < Num_p_loaded; i++) parts_.push_back(parts[i]->number);
  }
  void TearDown() override {
    query_list_reset();
    plotter_list_reset();
    plot_working_lists_clear();
    intrquery_cmd_reset();
    query_defaults_init();
    model_.reset();
    variables_.restore();
    free(Time_steps);
    Time_steps = nullptr;
    Time_tot_steps = 0;
    screen_install(kept_screen_);
  }
  static void run(const std::string &line) {
    ASSERT_NE(cmd_process_and_refresh(line.c_str()), -1) << line;
  }

  const Screen_ops *kept_screen_ = nullptr;
  qtest::Variables_kept variables_;
  std::unique_ptr<qtest::ModelCase> model_;
  std::vector<int> parts_;
};

TEST_F(QueryCommandsModel, RecordedCreateSequenceMakesTheNodeCurve) {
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
}

}  // namespace

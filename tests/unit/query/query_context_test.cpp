// Queries and plotters written into a context file and played back: the
// query's create sequence asks the server again with the same parts, and
// the plotter comes back with its texts, its attributes and its curve.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "case_peer.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "query/plot_cmds.h"
#include "query/query_context.h"
#include "query/query_ent_cmds.h"
#include "query_fixture.h"

namespace {

using namespace qtest;

// Fixture for writing a context file and playing it back. The recorder's switches are globals that
// outlive a test, so SetUp keeps the values it changes and TearDown puts them back.
class QueryContext : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    plot_working_lists_clear();
    intrquery_cmd_reset();
    kept_recrdr_ = Recrdr;
    kept_backup_ = Recrdr_backup;
    Recrdr_backup = 0;  // no session record file
    kept_by_number_ = Cmd_record_parts_by_number;
    Cmd_record_parts_by_number = 1;
    vars_[0].active = 1;
  }
  void TearDown() override {
    Recrdr = kept_recrdr_;
    Recrdr_backup = kept_backup_;
    Cmd_record_parts_by_number = kept_by_number_;
    // The state this fixture added is cleared before the base class tears down, the reverse of the
    // order in SetUp.
    plot_working_lists_clear();
    intrquery_cmd_reset();
    QueryTest::TearDown();
  }
  // The lines query_context_record writes into a context file.
  std::vector<std::string> context_lines() {
    // Recrdr is still 1 when this returns, while Context_file is null again, so a caller that goes
    // on to run commands must switch recording off first.
    const std::string path = dir_.file("ctx");
    Context_file = fopen(path.c_str(), "w");
    EXPECT_NE(Context_file, nullptr);
    Recrdr = 1;
    query_context_record();
    fclose(Context_file);
    Context_file = nullptr;
    std::vector<std::string> lines;
    std::istringstream in(read_file(path));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  TempDir dir_{"qcontext"};

 private:
  int kept_recrdr_ = 0, kept_backup_ = 0, kept_by_number_ = 0;
};

TEST_F(QueryContext, QueriesAndPlottersComeBackFromTheirLines) {
  model_part(1, "a", 0);
  model_part(2, "b", 0);
  CaseLink &c0 = connect_case(0);
  const std::vector<float> x5 = {0, 1, 2, 3, 4}, y5 = {1, 2, 3, 4, 5};
  const std::vector<float> stats = {1, 0, 0, 0, 5, 4, 0, 0};
  // The same exchange is scripted twice: once for the create_query below and once for the query
  // that the played-back lines ask for. A replay that lost the part, the sample count or the
  // variable would not match the second request.
  ScriptedCase s0(&c0.peer, {{line_request({1}, 5, 30), line_reply(x5, y5, stats)},
                             {line_request({1}, 5, 30), line_reply(x5, y5, stats)}});
  std::vector<float> a = line_attributes(Var_p, 5);
  ASSERT_EQ(create_query(1, std::vector<int>{1}.data(), a.data(), -1, "Along the tool"), QUERY_OK);
  // A second curve of a type that has no create sequence to repeat. Recording skips it with the
  // note checked below, so only one query is expected after the replay.
  curve("from a file", {3, 1})->create_attr[QC_TYPE] = QUERY_FROM_FILE;
  ASSERT_EQ(make_new_plotter("Tool plot", "Pressure", "", ""), 1);
  // A plotter with empty texts next to the full one: both must come back, in the same order.
  ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  Plotter_rec *p = plotter_at(0);
  p->attributes[PLT_WIDTH] = 0.5f;
  p->attributes[PLT_GRID_RGB + 1] = 0.25f;
  p->attributes[PLT_AXIS_X_NUMGRID] = 7;
  p->attributes[PLT_AXIS_X_LOGGRID] = 3;
  // The doubled percent sign is for snprintf; the stored format is "%.2e".
  snprintf(p->y_label_format, PLOTTER_FORMAT, "%%.2e");
  query_at(0)->on_plotter[0] = 1;

  testing::internal::CaptureStderr();
  const std::vector<std::string> lines = context_lines();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "N> The curve 'from a file' read from a file is not written to the context file.\n");
  // These 21 lines reach from the part selection to the first new_plot. What follows is checked by
  // its effect in the replay, not by its text.
  const std::vector<std::string> head(lines.begin(), lines.begin() + 21);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "part: select_begin", " 1", "part: select_end", "query_ent_var: begin",
                      "query_ent_var: description Along the tool", "query_ent_var: type distance",
                      "query_ent_var: #_of_sample_pts 5", "query_ent_var: constrain line_tool",
                      "query_ent_var: line_loc 1 0.0000e+00 0.0000e+00 0.0000e+00",
                      "query_ent_var: line_loc 2 4.0000e+00 0.0000e+00 0.0000e+00",
                      "query_ent_var: distance_in all", "query_ent_var: frame 0",
                      "query_ent_var: variable P", "query_ent_var: marker_visible ON",
                      "query_ent_var: marker_rgb 1.0000e+00 1.0000e+00 1.0000e+00",
                      "query_ent_var: end", "query_ent_var: query",
                      "curve: select_begin", " 0", "curve: select_end", "plot: new_plot"}));
  int numgrid_lines = 0;
  // rfind with position 0 is a prefix test, and the space at the end keeps longer keywords from
  // matching.
  for (const std::string &l : lines) numgrid_lines += l.rfind("plot: axis_x_numgrid ", 0) == 0;
  EXPECT_EQ(numgrid_lines, 2);  // one per plotter: the logarithmic count has no line

  // Played into an empty client: the query is asked for again and the
  // plotters come back (the logarithmic count keeps its default).
  const Plotter_rec was = *plotter_at(0);
  const Plotter_rec was2 = *plotter_at(1);
  query_list_reset();
  plotter_list_reset();
  plot_working_lists_clear();
  int failed = 0;
  // context_lines left recording on; the replayed commands must not be recorded themselves.
  Recrdr = 0;
  {
    ClientCall call(this, [&] {
      // A refused line adds 1 and the loop goes on, so the total counts all refused lines and not
      // just the first.
      for (const std::string &l : lines) failed += cmd_process_and_refresh(l.c_str()) == -1;
    });
    EXPECT_EQ(s0.finish(), "");
  }
  EXPECT_EQ(failed, 0);
  ASSERT_EQ(how_many_query_entities(), 1);
  EXPECT_STREQ(query_at(0)->description, "Along the tool");
  EXPECT_EQ(query_at(0)->on_plotter[0], 1);
  EXPECT_EQ(query_at(0)->on_plotter[1], 0);
  ASSERT_EQ(how_many_plotters(), 2);
  for (const Plotter_rec *w : {&was, &was2}) {
    const Plotter_rec *now = plotter_at(w == &was ? 0 : 1);
    for (int s = 0; s < PLOTTER_ATTRIBUTES; s++) {
      // This slot is left out because plotter 0 had it set to 3 and no line carries that value;
      // the last check of the test covers it.
      if (s != PLT_AXIS_X_LOGGRID) {
        EXPECT_FLOAT_EQ(now->attributes[s], w->attributes[s]) << s;
      }
    }
    EXPECT_STREQ(now->name, w->name);
    EXPECT_STREQ(now->title, w->title);
    EXPECT_STREQ(now->y_label_format, w->y_label_format);
  }
  EXPECT_FLOAT_EQ(plotter_at(0)->attributes[PLT_AXIS_X_LOGGRID], 10);
}

}  // namespace

// "plot:" and "curve:" lines through the command language: a played command
// file that makes a plotter, selects, assigns, saves and loads curves, with
// the selection lines it records; the plotter checks and refusals with
// their messages (a refused line changes nothing); the defaults addressed
// with nothing selected; curve assignment, deletion, renaming and files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "harness.h"
#include "query/plot_cmds.h"
#include "query/query_saverestore.h"
#include "query_fixture.h"

namespace {

using namespace qtest;

class PlotCmds : public RecordedQueryTest {
 protected:
  void SetUp() override {
    RecordedQueryTest::SetUp();
    plot_working_lists_clear();
  }
  void TearDown() override {
    plot_working_lists_clear();
    RecordedQueryTest::TearDown();
  }
  // A typed line: processed and refreshed.  1 or -1.
  static int line(const std::string &text) {
    return cmd_process_and_refresh(text.c_str()) == -1 ? -1 : 1;
  }
  static std::string error_text() {
    std::string all;
    for (const std::string &e : errors()) all += e + "\n";
    return all;
  }
  static std::vector<float> slots(int i) {
    const Plotter_rec *p = plotter_at(i);
    return p ? std::vector<float>(p->attributes, p->attributes + PLOTTER_ATTRIBUTES)
             : std::vector<float>();
  }
};

TEST_F(PlotCmds, PlayedFileMakesAPlotterAssignsSavesAndLoadsCurves) {
  curve("inlet", {1, 2, 3});
  curve("outlet", {4, 8, 6});
  const std::string c = dir_.file("c.txt");
  const std::string file = dir_.file("plot.cmd");
  write_file(file, "VERSION 7.10\n"
                   "plot: new_plot\n"
                   "curve: select_begin\n"
                   " 1\n"
                   "curve: select_end\n"
                   "curve: assign rescale Comparison\n"
                   "curve: save xy_data " + c + "\n"
                   "curve: load " + c + "\n"
                   "plot: width 0.005\n"
                   "plot: height 0.5\n");
  cmdplay(file.c_str(), 0);

  // The width line failed and stopped the file: no plotter took a width or
  // the height of the line after it.
  EXPECT_EQ(error_text(), "Illegal width, should be in range: [0.01, 1].\n");
  ASSERT_EQ(how_many_plotters(), 2);
  for (int i = 0; i < 2; i++) {
    EXPECT_FLOAT_EQ(slots(i)[PLT_WIDTH], 0.4f) << i;
    EXPECT_FLOAT_EQ(slots(i)[PLT_HEIGHT], 0.3f) << i;
  }
  EXPECT_STREQ(plotter_at(0)->name, "Plotter 1");
  const Plotter_rec *cmp = plotter_at(1);
  EXPECT_STREQ(cmp->name, "Comparison");
  EXPECT_STREQ(cmp->title, "Comparison");
  EXPECT_STREQ(cmp->x_title, "Distance");
  EXPECT_STREQ(cmp->y_title, "P");
  // Rescaled to the outlet curve alone (x 0..2, y 4..8).
  EXPECT_LE(cmp->attributes[PLT_AXIS_Y_MIN], 4.0f);
  EXPECT_GE(cmp->attributes[PLT_AXIS_Y_MAX], 8.0f);
  EXPECT_EQ(query_at(1)->on_plotter[1], 1);
  EXPECT_EQ(query_at(0)->on_plotter[1], 0);

  // The saved curve came back as a third query, a curve read from a file.
  ASSERT_EQ(how_many_query_entities(), 3);
  const Query_rec *back = query_at(2);
  EXPECT_EQ(our_rint(back->create_attr[QC_TYPE]), QUERY_FROM_FILE);
  EXPECT_STREQ(back->description, "outlet ->> 0003");
  ASSERT_EQ(back->num_points, 3);
  EXPECT_FLOAT_EQ(back->y_res[1], 8.0f);

  // Each played line is recorded as it runs; the new plotter's selection
  // (with the curve the fixture selected) is recorded by new_plot, and the
  // lists the file left once playback stopped by the refresh after it; the
  // refused width line as a comment, so that the record replays past it.
  EXPECT_EQ(recorded(),
            "plot: select_begin\n 0\nplot: select_end\n"
            "curve: select_begin\n 1\ncurve: select_end\n"
            "plot: new_plot\n"
            "curve: select_begin\n 1\ncurve: select_end\n"
            "curve: assign rescale Comparison\n"
            "curve: save xy_data " + c + "\n"
            "curve: load " + c + "\n"
            "plot: select_begin\n 1\nplot: select_end\n"
            "curve: select_begin\n 2\ncurve: select_end\n"
            "# refused: plot: width 0.005\n");
}

TEST_F(PlotCmds, SelectionsAreRecordedTenPositionsToALine) {
  for (int k = 0; k < PLOTTER_MAX; k++) ASSERT_EQ(line("plot: new_plot"), 1) << k;
  EXPECT_EQ(line("plot: new_plot"), -1);
  EXPECT_EQ(errors().back(), "Sorry, the maximum number of plotters has been reached.");
  EXPECT_EQ(how_many_plotters(), PLOTTER_MAX);

  // Positions past the list and repeats are dropped from a selection.
  ASSERT_EQ(line("plot: select_begin"), 1);
  ASSERT_EQ(line(" 0 1 2 3 4 5 6 7 8 9 10 11 12 40 -1 3"), 1);
  ASSERT_EQ(line("plot: select_end"), 1);
  EXPECT_EQ(Plot_wrking_plotcnt, 13);
  ASSERT_EQ(line("plot: select_all"), 1);
  EXPECT_EQ(Plot_wrking_plotcnt, PLOTTER_MAX);

  // Typed selections record nothing more; one a dialog made is written as
  // the begin line, lines of ten and the end line.
  const std::string typed = recorded();
  EXPECT_EQ(typed.find("select_all"), std::string::npos);
  std::vector<int> thirteen;
  for (int k = 0; k < 13; k++) thirteen.push_back(k);
  int n = 13;
  current_selected_plotters(&n, thirteen.data(), 1);
  plot_icons_refresh_lists();
  EXPECT_EQ(recorded().substr(typed.size()),
            "plot: select_begin\n 0 1 2 3 4 5 6 7 8 9\n 10 11 12\nplot: select_end\n");
  n = 0;
  current_selected_plotters(&n, thirteen.data(), 1);
  plot_icons_refresh_lists();
  plot_icons_refresh_lists();
  EXPECT_EQ(recorded().substr(typed.size()),
            "plot: select_begin\n 0 1 2 3 4 5 6 7 8 9\n 10 11 12\nplot: select_end\n"
            "plot: select_default\n");
}

TEST_F(PlotCmds, RefusedLinesShowTheirMessageAndChangeNothing) {
  ASSERT_EQ(line("plot: new_plot"), 1);
  struct {
    const char *line, *message;
  } cases[] = {
      {"plot: width 0.005", "Illegal width, should be in range: [0.01, 1]."},
      {"plot: axis_y_labelsize 250", "Illegal axis label size, should be in range: [1, 200]."},
      {"plot: axis_x_numgrid -1", "Illegal number of axis gradations, should not be negative."},
      {"plot: grid_rgb 1 1.5 0", "Illegal RGB color component, should be in range: [0, 1]."},
      {"plot: background_type opaque", "plot: Bad command parameter"},
      {"plot: axis_x_labelformat", "plot: Bad format."},
      {"plot: axis_x_labelformat %s", "plot: Bad format."},
      {"plot: axis_y_labelformat %f %f", "plot: Bad format."},
      {"plot: axis_y_labelformat %.3f...........................", "plot: Bad format."},
      {"plot: delete", "plot:  Bad command parameter"},
      {"plot: save x", "plot:  Bad command parameter"},
      {"plot: 1 0 0 0", "plot:  Bad command parameter"},
      // (after the category's own "plot:  Bad command parameter")
      {"plot: axis_linewidth two", "plot: axis_linewidth - Bad parameter: \"two\" is not a number."},
      // (after the category's own "Illegal plot command.")
      {"plot: frobnicate", "plot: frobnicate - There is no such keyword."},
      {"curve: save text x.txt", "curve: Bad command parameter"},
      {"curve: assign", "curve: assign - Bad command parameter"},
      {"curve: assign sometimes", "curve: assign - Bad rescale/no_rescale command parameter"},
      {"curve: desc", "curve: desc - Bad command parameter"},
      {"curve: 2 0 0 0", "curve:  Bad command parameter"},
      {"curve: frobnicate", "curve: frobnicate - There is no such keyword."},
  };
  const std::vector<float> was = slots(0);
  const std::string format = plotter_at(0)->x_label_format;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    errors().clear();
    EXPECT_EQ(line(c.line), -1);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), c.message);
    EXPECT_EQ(slots(0), was);
    EXPECT_EQ(plotter_at(0)->x_label_format, format);
  }
}

TEST_F(PlotCmds, AcceptedLinesSetTheirSlotsOnTheWorkingPlotters) {
  for (int k = 0; k < 3; k++) ASSERT_EQ(line("plot: new_plot"), 1);
  ASSERT_EQ(line("plot: select_begin"), 1);
  ASSERT_EQ(line(" 0 2"), 1);
  ASSERT_EQ(line("plot: select_end"), 1);
  struct {
    const char *line;
    int slot;  // -1: no slot changes
    std::vector<float> values;
  } cases[] = {
      {"plot: axis_x_numgrid 0", PLT_AXIS_X_NUMGRID, {0}},
      {"plot: background_type Solid", PLT_BACKGROUND_TYPE, {1}},
      {"plot: grid_rgb 0.5 0.25 0", PLT_GRID_RGB, {0.5f, 0.25f, 0}},
      {"plot: axis_y_scale logarithmic", PLT_AXIS_Y_SCALE, {1}},
      {"plot: visible off", PLT_VISIBLE, {0}},
      {"plot: axis_linewidth 3", PLT_AXIS_LINEWIDTH, {3}},
      {"plot: graph_titles ON", -1, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<float> want[3] = {slots(0), slots(1), slots(2)};
    for (int i : {0, 2})
      for (size_t k = 0; k < c.values.size(); k++) want[i][c.slot + k] = c.values[k];
    ASSERT_EQ(line(c.line), 1) << error_text();
    for (int i = 0; i < 3; i++) EXPECT_EQ(slots(i), want[i]) << i;
  }
  ASSERT_EQ(line("plot: plot_desc Inlet plot"), 1);
  ASSERT_EQ(line("plot: axis_y_labelformat %.2f s"), 1);
  for (int i : {0, 2}) {
    EXPECT_STREQ(plotter_at(i)->name, "Inlet plot");
    EXPECT_STREQ(plotter_at(i)->y_label_format, "%.2f s");
  }
  EXPECT_STREQ(plotter_at(1)->name, "Plotter 2");
}

TEST_F(PlotCmds, WithNothingSelectedLinesChangeTheDefaults) {
  ASSERT_EQ(line("plot: new_plot"), 1);
  ASSERT_EQ(line("plot: select_default"), 1);
  EXPECT_EQ(plotter_at(0)->selected, 0);
  ASSERT_EQ(line("plot: axis_rgb 1 0 0"), 1);
  ASSERT_EQ(line("plot: plot_title Pressure"), 1);
  ASSERT_EQ(line("plot: axis_x_labelformat %.1e"), 1);
  EXPECT_FLOAT_EQ(slots(0)[PLT_AXIS_RGB + 1], 1.0f);
  EXPECT_STREQ(plotter_at(0)->title, "TITLE");
  ASSERT_EQ(line("plot: new_plot"), 1);
  EXPECT_EQ(slots(1)[PLT_AXIS_RGB], 1.0f);
  EXPECT_EQ(slots(1)[PLT_AXIS_RGB + 1], 0.0f);
  EXPECT_STREQ(plotter_at(1)->title, "TITLE");
  EXPECT_STREQ(plotter_at(1)->x_label_format, "%.1e");

  // Curves: the display defaults of new curves.
  ASSERT_EQ(line("curve: select_default"), 1);
  ASSERT_EQ(line("curve: line_style dash"), 1);
  EXPECT_FLOAT_EQ(Query_display_defaults[QD_LINE_STYLE], 2.0f);
}

TEST_F(PlotCmds, CurvesAssignedDeletedRenamedAndSaved) {
  for (const char *d : {"a", "b", "c", "d", "e"}) curve(d, {1, 2});
  for (int k = 0; k < 2; k++) ASSERT_EQ(line("plot: new_plot"), 1);
  ASSERT_EQ(line("plot: select_begin"), 1);
  ASSERT_EQ(line(" 1"), 1);
  ASSERT_EQ(line("plot: select_end"), 1);
  ASSERT_EQ(line("curve: select_begin"), 1);
  ASSERT_EQ(line(" 0 2"), 1);
  ASSERT_EQ(line("curve: select_end"), 1);
  query_at(0)->on_plotter[0] = 1;
  ASSERT_EQ(line("curve: assign no_rescale"), 1);
  for (int q : {0, 2}) {
    EXPECT_EQ(query_at(q)->on_plotter[0], 0) << q;
    EXPECT_EQ(query_at(q)->on_plotter[1], 1) << q;
  }
  ASSERT_EQ(line("curve: marker circle"), 1);
  EXPECT_FLOAT_EQ(query_at(2)->display_attr[QD_MARKER], 2.0f);
  EXPECT_FLOAT_EQ(query_at(1)->display_attr[QD_MARKER], Query_display_defaults[QD_MARKER]);

  // Renaming: one curve at a time, to a name no other curve has.
  ASSERT_EQ(line("curve: desc renamed"), 1);
  EXPECT_EQ(errors().back(), "Curve query items must have unique names. You\ncan only "
                                "change the name of one curve at a time.");
  ASSERT_EQ(line("curve: select_begin"), 1);
  ASSERT_EQ(line(" 2"), 1);
  ASSERT_EQ(line("curve: select_end"), 1);
  ASSERT_EQ(line("curve: desc d"), 1);
  EXPECT_EQ(errors().back(), "Curve query item name already exists. Please choose another name.");
  ASSERT_EQ(line("curve: desc renamed c"), 1);
  EXPECT_STREQ(query_at(2)->description, "renamed c");

  // A formatted report of the working curve.
  const std::string report = dir_.file("c.txt");
  ASSERT_EQ(line("curve: save formatted " + report), 1);
  EXPECT_NE(read_file(report).find("renamed c"), std::string::npos);

  // Deleting an unordered list with a repeat and a position past the end:
  // the highest first, each once.
  ASSERT_EQ(line("curve: select_begin"), 1);
  ASSERT_EQ(line(" 3 1 3 9"), 1);
  ASSERT_EQ(line("curve: select_end"), 1);
  ASSERT_EQ(line("curve: delete"), 1);
  ASSERT_EQ(how_many_query_entities(), 3);
  EXPECT_STREQ(query_at(0)->description, "a");
  EXPECT_STREQ(query_at(1)->description, "renamed c");
  EXPECT_STREQ(query_at(2)->description, "e");
  EXPECT_EQ(Plot_wrking_curvecnt, 0);
}

TEST_F(PlotCmds, NewPlottersStopAtTheLimitWhenCurvesAskForTheirOwn) {
  curve("a", {1, 2});
  curve("b", {1, 2});
  for (int k = 0; k < PLOTTER_MAX - 1; k++) ASSERT_EQ(line("plot: new_plot"), 1);
  ASSERT_EQ(line("curve: select_all"), 1);
  ASSERT_EQ(Plot_wrking_curvecnt, 2);
  EXPECT_EQ(line("curve: assign rescale Comparison"), -1);
  EXPECT_EQ(errors().back(),
            "Can't create new plotter.  Maximum number of plotters has been reached.");
  EXPECT_EQ(how_many_plotters(), PLOTTER_MAX);
  EXPECT_STREQ(plotter_at(PLOTTER_MAX - 1)->name, "Comparison");
  EXPECT_EQ(query_at(0)->on_plotter[PLOTTER_MAX - 1], 1);
}

TEST_F(PlotCmds, TypedCurveSelectionSelectsAndRecordsNothing) {
  curve("a", {1, 2});
  curve("b", {1, 2});
  ASSERT_EQ(line("curve: select_default"), 1);
  const std::string before = recorded();
  ASSERT_EQ(line("curve: select_begin"), 1);
  ASSERT_EQ(line(" 1"), 1);
  ASSERT_EQ(line("curve: select_end"), 1);
  EXPECT_EQ(query_at(1)->selected, 1);
  EXPECT_EQ(query_at(0)->selected, 0);
  EXPECT_EQ(recorded(), before);
}

TEST_F(PlotCmds, CurveFilesRefusedWithTheirMessagesAndRecordedFromTheDialogs) {
  curve("a", {1, 2});
  const std::string garbage = dir_.file("garbage.txt");
  write_file(garbage, "2\nonly one curve\n");
  struct {
    std::string line, message;
  } cases[] = {
      {"curve: load " + dir_.file("missing.txt"),
       "Could not read '" + dir_.file("missing.txt") + "': it does not exist. " +
           "Problem opening or reading from curve XY data file '" + dir_.file("missing.txt") + "'."},
      {"curve: load " + garbage,
       "Problem opening or reading from curve XY data file '" + garbage + "'."},
      {"curve: save xy_data " + dir_.file("no/such/dir.txt"),
       "File '" + dir_.file("no/such/dir.txt") + "' cannot be created: its folder does not exist. " +
           "Problem opening or writing to file '" + dir_.file("no/such/dir.txt") + "'."},
  };
  // Long messages are broken into lines at blanks: compared as one line.
  auto flat = [](std::string s) {
    for (char &ch : s)
      if (ch == '\n') ch = ' ';
    return s;
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    errors().clear();
    EXPECT_EQ(line(c.line), -1);
    EXPECT_EQ(flat(error_text()), c.message + " ");
    EXPECT_EQ(how_many_query_entities(), 1);
  }
  // An empty name saves nothing and succeeds.
  EXPECT_EQ(line("curve: save xy_data"), 1);

  // The panel's save and load record the lines that repeat them, with the
  // name as typed.
  const std::string typed = recorded();
  const std::string file = dir_.file("c.txt");
  const int first = 0;
  ASSERT_EQ(intrquery_saverestore_curve(1, 1, &first, file.c_str(), 0, 0), 1);
  ASSERT_EQ(intrquery_saverestore_curve(0, 0, nullptr, file.c_str(), 0, 0), 1);
  EXPECT_EQ(recorded().substr(typed.size()),
            "curve: save xy_data " + file + "\ncurve: load " + file + "\n");
  EXPECT_EQ(how_many_query_entities(), 2);
}

TEST_F(PlotCmds, DialogActionsRecordTheirLines) {
  curve("a", {1, 2});
  curve("b", {1, 2});
  ASSERT_EQ(plot_new(0), 1);
  ASSERT_EQ(plot_new(0), 1);
  plot_selectall(0);
  plot_selectall(1);
  ASSERT_EQ(plot_delete(), 1);  // no screen: the question is answered Okay
  EXPECT_EQ(how_many_plotters(), 0);
  EXPECT_EQ(recorded(),
            "plot: new_plot\n"
            "plot: select_begin\n 0\nplot: select_end\n"
            "curve: select_begin\n 1\ncurve: select_end\n"
            "plot: new_plot\n"
            "plot: select_begin\n 1\nplot: select_end\n"
            "plot: select_all\n"
            "plot: select_begin\n 0 1\nplot: select_end\n"
            "curve: select_all\n"
            "curve: select_begin\n 0 1\ncurve: select_end\n"
            "plot: delete_plot\nplot: select_default\n");
}

}  // namespace

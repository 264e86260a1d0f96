// Plotter and curve attribute changes as the plot dialogs and icons make
// them: which slots a control sets on the working plotters or the defaults,
// the lines recorded, refusals that change nothing and refill the dialog,
// the default-edit notice, and axis label formats from the format chooser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "palette/numformat.h"
#include "query/plot_attr.h"
#include "query_fixture.h"

namespace {

using namespace qtest;

// Fixture that swaps the dialog callbacks for recorders, so a test can count refills and notices
// without any dialog. The callbacks, the number format table and the working lists are
// process-wide, so SetUp saves or resets them and TearDown puts them back for the next test.
class PlotAttr : public RecordedQueryTest {
 protected:
  void SetUp() override {
    RecordedQueryTest::SetUp();
    plot_working_lists_clear();
    // Copied before the two callbacks below are replaced; taken later, the copy would hold the
    // recorders and TearDown would restore those.
    kept_calls_ = Plot_dialog_calls;
    // The lambdas capture nothing, so what they record lives in the function statics refills() and
    // notices(), not in the fixture object.
    Plot_dialog_calls.plotter_refill = [](int which) { refills().push_back(which); };
    Plot_dialog_calls.defedit_notice = [] { notices()++; };
    // The statics outlive each test, so counts left by an earlier one have to be dropped here.
    refills().clear();
    notices() = 0;
    Default_plotedit_notify = 1;
    // The byte count comes from the kept array, so its NUMBER_FORMAT_ROWS + 1 rows must not
    // outgrow the table itself.
    memcpy(kept_formats_, Number_formats, sizeof kept_formats_);
  }
  void TearDown() override {
    memcpy(Number_formats, kept_formats_, sizeof kept_formats_);
    Default_plotedit_notify = 1;
    Plot_dialog_calls = kept_calls_;
    plot_working_lists_clear();
    RecordedQueryTest::TearDown();
  }
  static std::vector<int> &refills() {
    static std::vector<int> r;
    return r;
  }
  static int &notices() {
    static int n = 0;
    return n;
  }
  // n plotters, the ones named selected and working.
  static void plotters(int n, const std::vector<int> &working) {
    // An ASSERT in a helper ends only the helper; the calling test runs on after a failure here.
    for (int i = 0; i < n; i++) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
    // Clears whatever selection making the plotters left, so that only the indices in working
    // count.
    for (int i = 0; i < n; i++) plotter_at(i)->selected = 0;
    for (int i : working) plotter_at(i)->selected = 1;
    // Rebuilds the working lists from the selected flags. This can itself record selection lines,
    // which is why tests take their start offset after calling plotters().
    plot_icons_refresh_lists();
  }

 private:
  Plot_dialog_calls_rec kept_calls_{};
  Number_format_rec kept_formats_[NUMBER_FORMAT_ROWS + 1];
};

// Runs each control against fresh plotters. An origin control sets one slot when several plotters
// work, but the pair when only one does: PLT_ORIGIN_Y with {0.25, 0.75} fills slot 1 with 0.25 and
// slot 2 with 0.75, although the control named is Y.
TEST_F(PlotAttr, ControlsSetTheirSlotsOnEveryWorkingPlotterAndRecordOnce) {
  struct Case {
    const char *what;
    int plotters;
    std::vector<int> working;
    int first;
    std::vector<float> values;
    std::vector<std::pair<int, float>> set;  // slot, value on every working plotter
    std::vector<int> kept;                   // slots left as they were
    std::string lines;
  };
  const std::vector<Case> cases = {
      {"origin x with two working", 2, {0, 1}, PLT_ORIGIN_X, {0.5f}, {{1, 0.5f}}, {2},
       "plot: origin_x 5.0000e-01\n"},
      {"origin with one working sets the pair", 2, {1}, PLT_ORIGIN_Y, {0.25f, 0.75f},
       {{1, 0.25f}, {2, 0.75f}}, {}, "plot: origin_x 2.5000e-01\nplot: origin_y 7.5000e-01\n"},
      {"legend text size with two working", 3, {0, 2}, PLT_LEGEND_TEXTSIZE, {40},
       {{34, 40}}, {}, "plot: legend_textsize 4.0000e+01\n"},
      {"y axis origin", 1, {0}, PLT_AXIS_Y_ORIGIN, {0.3f}, {{60, 0.3f}}, {39},
       "plot: axis_y_origin 3.0000e-01\n"},
      {"axis minimum sets both ends, unordered", 1, {0}, PLT_AXIS_X_MIN, {10, 0},
       {{41, 10}, {42, 0}}, {}, "plot: axis_x_min 1.0000e+01\nplot: axis_x_max 0.0000e+00\n"},
      {"grid line style", 2, {0, 1}, PLT_GRID_LINETYPE, {1}, {{22, 1}}, {},
       "plot: grid_linetype dotted\n"},
  };
  for (const Case &c : cases) {
    // Starts each case from an empty list, so the indices in working count from 0 again.
    plotter_list_reset();
    refills().clear();
    plotters(c.plotters, c.working);
    std::vector<std::vector<float>> before;
    for (int i = 0; i < c.plotters; i++)
      before.emplace_back(plotter_at(i)->attributes, plotter_at(i)->attributes + PLOTTER_ATTRIBUTES);
    const size_t start = recorded().size();
    EXPECT_EQ(plot_attr_updt(c.first, c.values.data(), PLOT_REFILL_PLOTTER), 1) << c.what;
    // One line per slot set, not per plotter: 40 put on plotters 0 and 2 gives a single
    // legend_textsize line.
    EXPECT_EQ(recorded().substr(start), c.lines) << c.what;
    for (int i = 0; i < c.plotters; i++) {
      const bool working = std::find(c.working.begin(), c.working.end(), i) != c.working.end();
      const float *a = plotter_at(i)->attributes;
      // A plotter that is not working must keep its earlier value; in the legend case plotter 1
      // keeps its own slot 34.
      for (auto [slot, v] : c.set)
        EXPECT_FLOAT_EQ(a[slot], working ? v : before[i][slot]) << c.what << " plotter " << i;
      for (int slot : c.kept) EXPECT_FLOAT_EQ(a[slot], before[i][slot]) << c.what;
    }
    // A successful change also asks for exactly one refill, with the dialog code passed in.
    EXPECT_EQ(refills(), std::vector<int>{PLOT_REFILL_PLOTTER}) << c.what;
    EXPECT_EQ(notices(), 0) << c.what;
  }
}

TEST_F(PlotAttr, RefusedValueChangesNothingAndRefillsTheDialog) {
  plotters(2, {0, 1});
  const std::vector<float> before(plotter_at(0)->attributes,
                                  plotter_at(0)->attributes + PLOTTER_ATTRIBUTES);
  const size_t start = recorded().size();
  // Only the middle component is out of range; the valid 0.2 before it must not be stored either.
  const float grid[3] = {0.2f, 1.5f, 0.2f};
  EXPECT_EQ(plot_attr_updt(PLT_GRID_RGB, grid, PLOT_REFILL_AXIS), 0);
  EXPECT_EQ(errors(),
            std::vector<std::string>{"Illegal RGB color component, should be in range: [0, 1]."});
  EXPECT_EQ(std::vector<float>(plotter_at(0)->attributes,
                               plotter_at(0)->attributes + PLOTTER_ATTRIBUTES),
            before);
  EXPECT_EQ(recorded().substr(start), "");
  EXPECT_EQ(refills(), std::vector<int>{PLOT_REFILL_AXIS});
}

TEST_F(PlotAttr, DefaultChangesShowTheNoticeUntilDismissedForGood) {
  const float width = 3;
  const size_t start = recorded().size();
  // No plotter exists, so the working list is empty and the change goes to the defaults.
  ASSERT_EQ(plot_attr_updt(PLT_AXIS_LINEWIDTH, &width, PLOT_REFILL_AXIS), 1);
  EXPECT_EQ(recorded().substr(start), "plot: axis_linewidth 3\n");
  EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_AXIS_LINEWIDTH], 3);
  EXPECT_EQ(notices(), 1);
  // Argument 0 leaves the notice on, so the next default change raises the count to 2.
  plot_defedit_mesgok(0);  // "Okay"
  const float visible = 0;
  ASSERT_EQ(plot_attr_updt(PLT_VISIBLE, &visible, PLOT_REFILL_PLOTTER), 1);
  EXPECT_EQ(notices(), 2);
  EXPECT_EQ(plot_generic_visible(), 0);
  plot_defedit_mesgok(1);  // "Okay and Do Not Notify Again."
  const float two = 2;
  ASSERT_EQ(plot_attr_updt(PLT_AXIS_LINEWIDTH, &two, PLOT_REFILL_AXIS), 1);
  // Still 2: argument 1 switched the notice off, though the default was changed.
  EXPECT_EQ(notices(), 2);
  // A change of a selected plotter never shows it.
  Default_plotedit_notify = 1;
  // The notice is on again by now, so a count that stays at 2 is due to the selected plotter.
  plotters(1, {0});
  ASSERT_EQ(plot_attr_updt(PLT_AXIS_LINEWIDTH, &width, PLOT_REFILL_AXIS), 1);
  EXPECT_EQ(notices(), 2);
}

TEST_F(PlotAttr, LabelFormatsAndTheFormatChooser) {
  plotters(2, {0, 1});
  size_t start = recorded().size();
  // Row 4 ("%.2f"... any float row) replaced and applied to the X axis only.
  const int row = 2;  // "%12.5e", a floating-point row
  ASSERT_EQ(Number_formats[row].kind, NUMFORMAT_FLOAT);
  EXPECT_EQ(plot_axisformat_modify(row, "%.2f", 0), 1);
  EXPECT_STREQ(Number_formats[row].format, "%.2f");
  for (int i = 0; i < 2; i++) {
    EXPECT_STREQ(plotter_at(i)->x_label_format, "%.2f");
    EXPECT_STREQ(plotter_at(i)->y_label_format, "%g");
  }
  // The recorded row counts from one: index 2 is written as 3.
  EXPECT_EQ(recorded().substr(start), "format: replace 3 %.2f\nplot: axis_x_labelformat %.2f\n");

  // "%d" over a float row: the table refuses and the row's format is applied again.
  start = recorded().size();
  plotter_at(0)->y_label_format[0] = '\0';
  // Differs from the row's "%.2f", so finding "%.2f" afterwards proves the format was applied
  // again.
  strcpy(plotter_at(0)->y_label_format, "%e");
  // Returns 1 although the table refused "%d", because applying the row's old format succeeded;
  // only the plot line is recorded.
  EXPECT_EQ(plot_axisformat_modify(row, "%d", 1), 1);
  EXPECT_STREQ(Number_formats[row].format, "%.2f");
  EXPECT_STREQ(plotter_at(0)->y_label_format, "%.2f");
  EXPECT_FALSE(errors().empty());
  EXPECT_EQ(recorded().substr(start), "plot: axis_y_labelformat %.2f\n");

  // Formats printf could not take safely are refused and change nothing.
  for (const char *bad : {"%s", "%n", "%f %f", "%d", "", "abc"}) {
    // Emptied on each pass, so the exact comparisons below see one message and one refill.
    errors().clear();
    refills().clear();
    EXPECT_EQ(plot_axislblformatattr_updt(bad, 0), 0) << bad;
    EXPECT_EQ(errors(), std::vector<std::string>{"plot: Bad format."}) << bad;
    EXPECT_STREQ(plotter_at(1)->x_label_format, "%.2f") << bad;
    EXPECT_EQ(refills(), std::vector<int>{PLOT_REFILL_AXIS}) << bad;
  }
  // An integer row cannot be an axis label format.
  EXPECT_EQ(plot_axisformat_choose(7, 0), 0);
  // The index just past the last row gives -1, unlike the 0 for a row of the wrong kind.
  EXPECT_EQ(plot_axisformat_choose(NUMBER_FORMAT_ROWS, 0), -1);
}

TEST_F(PlotAttr, TitlesAndCurveAttributes) {
  plotters(2, {0, 1});
  curve("a", {1, 2});
  curve("b", {3, 4});
  size_t start = recorded().size();
  // The second argument picks the axis: 1 is Y, 0 is X.
  EXPECT_EQ(plot_axistitleattr_updt("Pressure", 1), 1);
  EXPECT_EQ(plot_titleattr_updt("Inlet"), 1);
  for (int i = 0; i < 2; i++) {
    EXPECT_STREQ(plotter_at(i)->y_title, "Pressure");
    EXPECT_STREQ(plotter_at(i)->title, "Inlet");
  }
  EXPECT_EQ(recorded().substr(start), "plot: axis_y_title Pressure\nplot: plot_title Inlet\n");

  for (Query_rec *q = First_query; q; q = q->next) q->selected = 1;
  // Setting the flags is not enough; the curves become working only once the lists are refreshed.
  // The offset is taken afterwards to leave selection lines out.
  plot_icons_refresh_lists();
  start = recorded().size();
  const float marker = 2, rgb[3] = {1, 0, 0.5f};
  EXPECT_EQ(plot_curveattr_updt(QD_MARKER, &marker), 1);
  EXPECT_EQ(plot_curveattr_updt(QD_RGB, rgb), 1);
  EXPECT_EQ(recorded().substr(start),
            "curve: marker circle\ncurve: rgb 1.0000e+00 0.0000e+00 5.0000e-01\n");
  for (Query_rec *q = First_query; q; q = q->next) {
    EXPECT_FLOAT_EQ(q->display_attr[QD_MARKER], 2);
    // The colour fills three consecutive slots from QD_RGB, so the last one shows that the whole
    // triple was copied.
    EXPECT_FLOAT_EQ(q->display_attr[QD_RGB + 2], 0.5f);
  }
}

}  // namespace

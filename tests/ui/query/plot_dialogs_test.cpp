// The plot attribute dialogs in the real main window: opened from the plot
// panel's icons, looked at on a full and on a small screen (widgets at their
// preferred sizes, filled fields, a capture that is not blank), and used
// through their real fields, menus and lists: a refused value comes back,
// the Y-Axis page shifts its slots, the format chooser edits the shared
// table, and a default edit shows the notice until it is dismissed for good.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/ToggleBG.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "client/command_dlog.h"
#include "inproc_main_window.h"
#include "model/tools.h"
#include "palette/numformat.h"
#include "query/plot_attr.h"
#include "query/query.h"
#include "query/ui/plot_dialogs.h"
#include "query/ui/plot_panel.h"
#include "record_capture.h"
#include "ui/color_chooser.h"
#include "window_survey.h"
#include "xt_shell.h"

namespace {

// Opens the plot dialogs through the callbacks behind their icons, operates their widgets by name
// and compares plotter attributes, defaults, recorded command lines and error text with what the
// edit should have caused. The fixture resets the plotters, the defaults and the working lists
// around each test, and plotters() then decides which plotters an edit reaches; with none, the
// edits go to the defaults. Data passes from a widget to the shared tables and back into the
// field, so the tests read both ends. Pending error text has to be emptied before a test begins.
Widget plot_widget(Widget dialog, const char *name) {
  Widget w = dialog ? XtNameToWidget(dialog, (std::string("*") + name).c_str()) : nullptr;
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Managed is weaker than visible: a managed dialog may not be on the screen yet, which is why
// look() waits for the shell separately. A null widget counts as down, so a dialog not yet created
// can be asked about.
bool is_up(Widget w) { return w && XtIsManaged(w); }

class PlotDialogs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    start();
  }
  // Kept apart from SetUp because the small-screen test has to run it again after asking for its
  // own main window.
  void start() {
    plotter_list_reset();
    plotter_defaults_init(0);
    plot_working_lists_clear();
    // The format chooser writes into this table, so a copy is taken before a test can edit it and
    // TearDown copies it back.
    memcpy(kept_formats_, Number_formats, sizeof kept_formats_);
    kept_mode_ = Current_mode;
    Current_mode = 4;
    Default_plotedit_notify = 1;
    qtest::xt_take_error();
  }
  void TearDown() override {
    // A test opens some of these dialogs and not others, so a pointer may be null; the open ones
    // are taken down before the plotter data behind them is reset.
    for (Widget d : {Plotattr_dialog, Plotcrvattr_dialog, Plotaxisattr_dialog,
                     Plotaxisformat_dialog, Plot_selectall_dialog, Plot_defeditnotify_dialog,
                     Colorselect_dialog})
      if (d) XtUnmanageChild(d);
    qtest::xt_take_error();
    memcpy(Number_formats, kept_formats_, sizeof kept_formats_);
    plotter_list_reset();
    plotter_defaults_init(0);
    plot_working_lists_clear();
    Current_mode = kept_mode_;
    Default_plotedit_notify = 1;
  }
  // n plotters, the ones named selected, the working lists read afresh.
  static void plotters(int n, const std::vector<int> &working) {
    for (int i = 0; i < n; i++) ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
    // Clearing the flags on all n first makes the selection exactly the working list, whatever
    // state a new plotter starts in. The refresh comes last because it reads these flags.
    for (int i = 0; i < n; i++) plotter_at(i)->selected = 0;
    for (int i : working) plotter_at(i)->selected = 1;
    plot_icons_refresh_lists();
  }
  // Waits until dialog shows, then surveys it and captures it to file.
  static void look(Widget dialog, const std::string &what, const std::string &ppm) {
    Widget shell = XtParent(dialog);
    ASSERT_TRUE(qtest::inproc_wait_for([shell] { return qtest::shell_viewable(shell); })) << what;
    // Drawn: more than its background and a shadow shows (a dialog shown
    // again draws later than one shown the first time).
    EXPECT_TRUE(qtest::inproc_wait_for(
        [dialog] { return qtest::screen_colours(dialog).size() > 2; }, 10000))
        << what;
    EXPECT_EQ(qtest::survey_window(shell), std::vector<std::string>{}) << what;
    // This second count also writes the picture to ppm. A blank dialog with a plain border would
    // give at most two colours, hence the limit.
    EXPECT_GT(qtest::screen_colours(dialog, ppm).size(), 2u) << what;
    const qtest::WidgetBox box = qtest::widget_box(shell);
    EXPECT_GE(box.x, 0) << what;
    EXPECT_GE(box.y, 0) << what;
  }
  // Opens every dialog from its icon and looks at each page.
  void open_all(const std::string &size) {
    plotters(1, {0});
    const std::string dir = testing::TempDir();
    plot_plotattr_manageCB(nullptr, nullptr, nullptr);
    ASSERT_TRUE(is_up(Plotattr_dialog));
    // Xt hands a callback one pointer of client data, so the page number is carried in it as a
    // long. On the axis dialog 0 is the general page, 1 the X axis and 101 the Y axis.
    for (long page : {4L, 3L, 0L}) {
      plot_manage_attrformCB(nullptr, (XtPointer)page, nullptr);
      look(Plotattr_dialog, size + " plotter page " + std::to_string(page),
           dir + "plotattr" + std::to_string(page) + "_" + size + ".ppm");
    }
    plot_curveattr_manageCB(nullptr, nullptr, nullptr);
    look(Plotcrvattr_dialog, size + " curve", dir + "curveattr_" + size + ".ppm");
    plot_axisattr_manageCB(nullptr, nullptr, nullptr);
    plot_manage_axisattrformCB(nullptr, (XtPointer)0L, nullptr);
    look(Plotaxisattr_dialog, size + " axis general", dir + "axisgen_" + size + ".ppm");
    plot_manage_axisattrformCB(nullptr, (XtPointer)101L, nullptr);
    look(Plotaxisattr_dialog, size + " axis y", dir + "axisy_" + size + ".ppm");
    qtest::xt_activate(plot_widget(Plotaxisattr_dialog, "PlotAxisFormatChoosePushBG"));
    ASSERT_TRUE(is_up(Plotaxisformat_dialog));
    look(Plotaxisformat_dialog, size + " format", dir + "axisformat_" + size + ".ppm");
    EXPECT_EQ(XmListGetKbdItemPos(Plotaxisformat_list) >= 0, true);
    int items = 0;
    XtVaGetValues(Plotaxisformat_list, XmNitemCount, &items, nullptr);
    EXPECT_EQ(items, NUMBER_FORMAT_ROWS);
    plot_selectall_manageCB(nullptr, nullptr, nullptr);
    look(Plot_selectall_dialog, size + " select all", dir + "selectall_" + size + ".ppm");
  }

  // Its size sets how many bytes both memcpy calls move, so Number_formats must hold at least
  // NUMBER_FORMAT_ROWS + 1 entries.
  Number_format_rec kept_formats_[NUMBER_FORMAT_ROWS + 1];
  int kept_mode_ = 0;
};

TEST_F(PlotDialogs, OpenOnAFullScreen) { open_all("1280x1024"); }

TEST_F(PlotDialogs, OpenOnASmallScreen) {
  if (qtest::inproc_test_ran_alone(1024, 768, {"-smallscreen"})) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, {"-smallscreen"}));
  start();
  open_all("1024x768");
}

TEST_F(PlotDialogs, PlotterDialogPagesAndRefusedWidth) {
  plotters(2, {0, 1});
  // Stored before the dialog opens, because the G field is filled from the plotter: slot
  // PLT_LEGEND_RGB + 1 is green and 0.25 reads back as the text 0.25.
  plotter_at(0)->attributes[PLT_LEGEND_RGB + 1] = 0.25f;
  plot_plotattr_manageCB(nullptr, nullptr, nullptr);
  plot_manage_attrformCB(nullptr, (XtPointer)4L, nullptr);
  EXPECT_FALSE(is_up(Plotattr_forms[5])) << "no colour row on the Position page";
  plot_manage_attrformCB(nullptr, (XtPointer)3L, nullptr);
  EXPECT_TRUE(is_up(Plotattr_forms[5]));
  EXPECT_EQ(qtest::xt_field_text(plot_widget(Plotattr_dialog, "PlotGText")), "0.25");

  // Two working plotters: Origin X alone changes, on both.
  const float y0 = plotter_at(0)->attributes[PLT_ORIGIN_Y];
  plot_manage_attrformCB(nullptr, (XtPointer)4L, nullptr);
  const std::string rec = qtest::recorded_lines(
      [] { qtest::xt_enter_text(plot_widget(Plotattr_dialog, "PlotOriginXText"), "0.5"); });
  EXPECT_EQ(rec, "plot: origin_x 5.0000e-01\n");
  for (int i = 0; i < 2; i++) EXPECT_FLOAT_EQ(plotter_at(i)->attributes[PLT_ORIGIN_X], 0.5f);
  EXPECT_FLOAT_EQ(plotter_at(0)->attributes[PLT_ORIGIN_Y], y0);

  // Read before the bad entry, so the test does not depend on the default width. 0 lies below the
  // lower limit of 0.01, and the field must return to this text.
  const std::string width = qtest::xt_field_text(plot_widget(Plotattr_dialog, "PlotWidthText"));
  qtest::xt_enter_text(plot_widget(Plotattr_dialog, "PlotWidthText"), "0");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Illegal width, should be in range: [0.01, 1].");
  EXPECT_EQ(qtest::xt_field_text(plot_widget(Plotattr_dialog, "PlotWidthText")), width);
}

TEST_F(PlotDialogs, AxisDialogShiftsForYAndRestoresRefusedColour) {
  plotters(1, {0});
  plot_axisattr_manageCB(nullptr, nullptr, nullptr);
  plot_manage_axisattrformCB(nullptr, (XtPointer)101L, nullptr);
  // The field's name mentions no axis: the page chosen with 101 is what sends 0.3 to the Y slot
  // and puts axis_y in the command.
  std::string rec = qtest::recorded_lines(
      [] { qtest::xt_enter_text(plot_widget(Plotaxisattr_dialog, "PlotAxisOriginText"), "0.3"); });
  EXPECT_EQ(rec, "plot: axis_y_origin 3.0000e-01\n");
  EXPECT_FLOAT_EQ(plotter_at(0)->attributes[PLT_AXIS_Y_ORIGIN], 0.3f);
  EXPECT_EQ(qtest::xt_field_text(plot_widget(Plotaxisattr_dialog, "PlotAxisOriginText")), "0.300");

  // Auto Axis Scaling after the Y page: slot 38 and the toggle keeps its state.
  plot_manage_axisattrformCB(nullptr, (XtPointer)0L, nullptr);
  Widget autos = plot_widget(Plotaxisattr_dialog, "PlotAxisAutoScale");
  // The starting state is read rather than assumed, so the toggle is flipped whichever way it
  // stood: from on, 0 is stored; from off, 1.
  const bool was = XmToggleButtonGadgetGetState(autos);
  qtest::xt_toggle(autos, !was);
  EXPECT_FLOAT_EQ(plotter_at(0)->attributes[PLT_AUTO_SCALE], was ? 0.0f : 1.0f);
  EXPECT_EQ((bool)XmToggleButtonGadgetGetState(autos), !was);

  // A grid colour component of 1.5 is refused and the field shows the stored value.
  Widget g = plot_widget(Plotaxisattr_dialog, "PlotAxisGridGText");
  const std::string stored = qtest::xt_field_text(g);
  qtest::xt_enter_text(g, "1.5");
  EXPECT_EQ(qtest::xt_take_error(),
            "ERROR: Illegal RGB color component, should be in range: [0, 1].");
  EXPECT_EQ(qtest::xt_field_text(g), stored);

  // Swap Min/Max stores them swapped, unordered.
  plot_manage_axisattrformCB(nullptr, (XtPointer)1L, nullptr);
  qtest::xt_enter_text(plot_widget(Plotaxisattr_dialog, "PlotAxisMinText"), "0");
  qtest::xt_enter_text(plot_widget(Plotaxisattr_dialog, "PlotAxisMaxText"), "10");
  qtest::xt_activate(plot_widget(Plotaxisattr_dialog, "PlotAxisSwapPushBG"));
  EXPECT_FLOAT_EQ(plotter_at(0)->attributes[PLT_AXIS_X_MIN], 10);
  EXPECT_FLOAT_EQ(plotter_at(0)->attributes[PLT_AXIS_X_MAX], 0);
}

TEST_F(PlotDialogs, FormatChooserReplacesAndAppliesOrReappliesTheOldFormat) {
  plotters(1, {0});
  plot_axisattr_manageCB(nullptr, nullptr, nullptr);
  plot_manage_axisattrformCB(nullptr, (XtPointer)1L, nullptr);  // X-Axis
  qtest::xt_activate(plot_widget(Plotaxisattr_dialog, "PlotAxisFormatChoosePushBG"));
  const int row = 3;  // "%12.5e", a floating-point entry
  // List positions start at 1, so row 3 is Number_formats[2]. Passing True makes Motif run the
  // list's selection callback, and without it the plotter's format would stay as it was.
  XmListSelectPos(Plotaxisformat_list, row, True);
  EXPECT_STREQ(plotter_at(0)->x_label_format, Number_formats[row - 1].format);

  std::string rec = qtest::recorded_lines(
      [] { qtest::xt_enter_text(Plotaxisformat_text, "%.2f"); });
  // A single entry does two things in this order: row 3 of the table is replaced, then the new
  // format is applied to the working plotter.
  EXPECT_EQ(rec, "format: replace 3 %.2f\nplot: axis_x_labelformat %.2f\n");
  EXPECT_STREQ(plotter_at(0)->x_label_format, "%.2f");
  EXPECT_STREQ(plotter_at(0)->y_label_format, "%g") << "the X page's axis only";
  EXPECT_EQ(qtest::xt_field_text(plot_widget(Plotaxisattr_dialog, "PlotAxisFormatText")), "%.2f");

  // Changed behind the dialog's back so the next check means something: if the plotter still held
  // %.2f, leaving it alone would look the same as applying it again.
  strcpy(plotter_at(0)->x_label_format, "%e");
  qtest::xt_enter_text(Plotaxisformat_text, "%d");
  EXPECT_NE(qtest::xt_take_error(), "");
  EXPECT_STREQ(Number_formats[row - 1].format, "%.2f");
  EXPECT_STREQ(plotter_at(0)->x_label_format, "%.2f") << "the old format applied again";
  EXPECT_EQ(qtest::xt_field_text(Plotaxisformat_text), "%.2f");

  // A format printf cannot take safely, typed in the axis dialog: refused, field restored.
  qtest::xt_enter_text(plot_widget(Plotaxisattr_dialog, "PlotAxisFormatText"), "%s");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: plot: Bad format.");
  EXPECT_EQ(qtest::xt_field_text(plot_widget(Plotaxisattr_dialog, "PlotAxisFormatText")), "%.2f");
}

TEST_F(PlotDialogs, DefaultEditShowsTheNoticeUntilDismissedForGood) {
  // No plotter is made in this test, so the working list is empty and the edits fall through to
  // the defaults.
  plot_axisattr_manageCB(nullptr, nullptr, nullptr);
  plot_manage_axisattrformCB(nullptr, (XtPointer)0L, nullptr);
  const std::string rec =
      qtest::recorded_lines([] { qtest::xt_activate(Plotaxisattr_linew_menu[2].widget); });
  EXPECT_EQ(rec, "plot: axis_linewidth 3\n");
  EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_AXIS_LINEWIDTH], 3);
  ASSERT_TRUE(is_up(Plot_defeditnotify_dialog));
  // Okay closes the notice for this once; the visibility edit below brings it up again.
  qtest::xt_activate(plot_widget(Plot_defeditnotify_dialog, "PlotDefEdNotifyOkayPushBG"));
  EXPECT_FALSE(is_up(Plot_defeditnotify_dialog));
  plot_vis_chngCB(nullptr, nullptr, nullptr);  // the Visibility icon: the defaults again
  EXPECT_EQ(Plot_vis_icon_state, 0);
  EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_VISIBLE], 0);
  EXPECT_EQ(Qedit_graph_tbl[0].state, 0) << "the icon shows it";
  ASSERT_TRUE(is_up(Plot_defeditnotify_dialog));
  // This button also stops later notices, so the line width edit after it leaves the dialog down.
  // The fixture sets Default_plotedit_notify back to 1 for the next test.
  qtest::xt_activate(plot_widget(Plot_defeditnotify_dialog, "PlotDefEdNotifyOkayAndPushBG"));
  EXPECT_FALSE(is_up(Plot_defeditnotify_dialog));
  qtest::xt_activate(Plotaxisattr_linew_menu[1].widget);
  EXPECT_FALSE(is_up(Plot_defeditnotify_dialog));
  plot_vis_chngCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(Qedit_graph_tbl[0].state, 1);
}

TEST_F(PlotDialogs, CurveDialogEditsTheCurveDefaultsWithoutNotice) {
  // The fixture keeps no copy of the curve defaults, so the test makes one and puts it back at the
  // end.
  float kept[QUERY_DISPLAY_ATTRIBUTES];
  memcpy(kept, Query_display_defaults, sizeof kept);
  plot_curveattr_manageCB(nullptr, nullptr, nullptr);
  std::string rec =
      qtest::recorded_lines([] { qtest::xt_activate(Plotcrvattr_marker_menu[2].widget); });
  EXPECT_EQ(rec, "curve: marker circle\n");
  EXPECT_FLOAT_EQ(Query_display_defaults[QD_MARKER], 2);
  rec = qtest::recorded_lines(
      [] { qtest::xt_enter_text(plot_widget(Plotcrvattr_dialog, "PlotCurveGText"), "0.5"); });
  EXPECT_EQ(qtest::split_lines(rec).size(), 1u) << rec;
  EXPECT_EQ(rec.rfind("curve: rgb ", 0), 0u) << rec;
  EXPECT_FLOAT_EQ(Query_display_defaults[QD_RGB + 1], 0.5f);
  EXPECT_EQ(qtest::xt_field_text(plot_widget(Plotcrvattr_dialog, "PlotCurveGText")), "0.50");
  EXPECT_FALSE(is_up(Plot_defeditnotify_dialog));
  memcpy(Query_display_defaults, kept, sizeof kept);
}

}  // namespace

// The solution time panel and the Timeset Details dialog as real widgets in
// the real main window, over the numbered legacy-VTK series vtk/moving
// (times 0.5, 1, 1.5, 2) read by the real stand-in server: the plus arrow
// clicked with the real pointer moves to the next step, records it and
// makes it active on the server; a dragged slider shows the step under it
// and makes it active when released; and a time set whose rule leaves it
// undefined at the current time is drawn with the red "UNDEFINED" marker.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <string>

#include "anim/soltime.h"
#include "anim/timeset.h"
#include "anim/ui/qintr_soltime_intf.h"
#include "app/ui/feature_icons.h"
#include "client/command_dlog.h"
#include "editor_marks.h"
#include "pointer_acts.h"
#include "harness.h"
#include "ui/menus.h"
#include "inproc_main_window.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "model_window_test.h"
#include "variables/var_time.h"
#include "record_capture.h"
#include "screenshot.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "xtest_pointer.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"

namespace {

class SoltimePanelModel : public qtest::ModelResultsTest {
 protected:
  SoltimePanelModel() { data_file_ = "/vtk/moving/moving_0000.vtk"; }
  void SetUp() override {
    ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    ASSERT_EQ(get_time_steps(0), 1);
    ASSERT_EQ(Time_tot_steps, 4);
    Soltime_showtype = 0;
    Soltime_timtype = 0;
    Soltime_increment = 1.0f;
    ASSERT_EQ(soltime_zoomout(), 1);
    ASSERT_EQ(main_feature_manage(14, 1), 1);
    ASSERT_NE(Feature_tbl[14].panel, nullptr);
    settle();
  }
  void TearDown() override {
    // The time line and time sets of this model go with it.
    timeset_bkup(nullptr, 4);
    soltime_bkup(nullptr, 4);
    free(Time_steps);
    Time_steps = nullptr;
    Time_tot_steps = 0;
    ModelResultsTest::TearDown();
  }
  std::string log() const {
    return model_->servers().log_of(model_->servers().started().front());
  }
  static std::string field(Widget w) {
    char *t = XmTextFieldGetString(w);
    std::string s = t;
    XtFree(t);
    return s;
  }
  // Every event the X server has for the client dispatched.
  static void settle() {
    for (;;) {
      XSync(XtDisplay(Main_menubar), False);
      if (!XtAppPending(App_con)) return;
      XtAppProcessEvent(App_con, XtIMAll);
    }
  }
  // A click of the real pointer in the middle of w.
  static void click(Widget w) {
    const qtest::WidgetBox b = qtest::widget_box(w);
    ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", std::to_string(b.x + b.w / 2),
                                std::to_string(b.y + b.h / 2), "click", "1"}));
  }
};

TEST_F(SoltimePanelModel, PlusArrowAndSliderMakeTheirStepActive) {
  ASSERT_EQ(soltime_update_time(2.0f, 1), 1);
  soltime_init_sect();
  EXPECT_EQ(field(Featintr_soltimcur_text), "     2");
  EXPECT_EQ(qtest::xt_label_text(Featintr_soltimrestime_lbl),
            "Steps(0-3) Simulation(5.0000e-01-2.0000e+00)");

  const std::string lines = qtest::recorded_lines([] {
    click(Featintr_soltimplus_aro);
    qtest::inproc_wait_for([] { return Soltime_curstep == 3.0f; }, 10000);
  });
  EXPECT_EQ(Soltime_curstep, 3.0f);
  EXPECT_EQ(lines, "solution_time: current_step 3.000000\nsolution_time: update_to_current\n");
  EXPECT_TRUE(qtest::in_order(log(), {"active time 2 -> step 3 time 2"})) << log();
  EXPECT_EQ(field(Featintr_soltimcur_text), "     3");
  int slider = -1;
  XmScaleGetValue(Featintr_soltim_scale, &slider);
  EXPECT_EQ(slider, 100);

  // Dragged to 34 over steps 0..3: step 1 (1.02 rounded) shows; nothing is
  // active until the slider is let go.
  XmScaleCallbackStruct drag{};
  drag.reason = XmCR_DRAG;
  drag.value = 34;
  qtest::xt_callbacks(Featintr_soltim_scale, XmNdragCallback, &drag);
  EXPECT_EQ(field(Featintr_soltimcur_text), "     1");
  EXPECT_EQ(Soltime_curstep, 3.0f);
  XmScaleCallbackStruct release = drag;
  release.reason = XmCR_VALUE_CHANGED;
  qtest::xt_callbacks(Featintr_soltim_scale, XmNvalueChangedCallback, &release);
  EXPECT_EQ(Soltime_curstep, 1.0f);
  EXPECT_EQ(Current_time, 1.0f);
  EXPECT_TRUE(qtest::in_order(log(), {"active time 2 -> step 3", "active time 1 -> step 1 time 1"}))
      << log();

  // A step beyond the time line typed in: the refusal of the solution time.
  qtest::xt_enter_text(Featintr_soltimcur_text, "7");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Specified time out of time step range.");
  qtest::xt_enter_text(Featintr_soltimcur_text, "-1");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Value must be greater than 0.");
  EXPECT_EQ(Soltime_curstep, 1.0f);
}

// A refused number names its field as the panel shows it: the two lines of
// "Step Arrow\nIncrement" read as two words, not glued into one.
TEST_F(SoltimePanelModel, RefusedIncrementNamesItsFieldAsShown) {
  qtest::scroll_into_view(Featintr_soltimincr_text);
  ASSERT_TRUE(qtest::type_into(Featintr_soltimincr_text, "nan"));
  ASSERT_TRUE(qtest::inproc_events_handled());
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Step Arrow Increment: \"nan\" is not a number.");
  EXPECT_EQ(Soltime_increment, 1.0f);
}

// The range label tells the time line the panel works over whenever the
// line changes after the panel was built: here the panel was built and
// filled over the four steps, then the number of cycles typed into it
// rebuilds the line.
TEST_F(SoltimePanelModel, RangeLabelFollowsTheTimeLine) {
  EXPECT_EQ(qtest::xt_label_text(Featintr_soltimrestime_lbl),
            "Steps(0-3) Simulation(5.0000e-01-2.0000e+00)");
  qtest::xt_enter_text(Featintr_soltimcycle_text, "2");
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(Time_tot_steps, 8);
  EXPECT_EQ(qtest::xt_label_text(Featintr_soltimrestime_lbl),
            "Steps(0-7) Simulation(5.0000e-01-4.0000e+00)");
}

TEST_F(SoltimePanelModel, UndefinedTimesetIsMarkedRedInItsGraph) {
  intrsoltim_timeset_detailsCB(nullptr, nullptr, nullptr);
  ASSERT_NE(Featintr_timesetdetail_dialog, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Featintr_timesetdetail_dialog); }));
  const auto rows = qtest::xm_list_items(Featintr_timesetwhich_list);
  ASSERT_GE(rows.size(), 1u);
  EXPECT_NE(rows[0].find("( 1/C1)-"), std::string::npos) << rows[0];
  // Every time set's rule between its steps becomes "undefined" through
  // the Modify menus; the recorded lines name the sets.
  XmListSelectPos(Featintr_timesetwhich_list, 1, True);
  XtarvOptionMenuSetState(Featintr_timesetrange_optmen, Featintr_timesetrange_menu, 0, 1);
  const std::string lines = qtest::recorded_lines([] {
    XtarvOptionMenuSetState(Featintr_timesetglobaldefn_optmen, Featintr_timesetglobaldefn_menu, 5, 1);
  });
  EXPECT_EQ(lines, "solution_time: timeset_select 1 \nsolution_time: timeset_between undefined\n"
                   "solution_time: timeset_update\n");
  EXPECT_EQ(XtarvOptionMenuCurrentState(Featintr_timesetglobaldefn_optmen,
                                        Featintr_timesetglobaldefn_menu), 0);
  // Continuous time between two steps: the set has no time there.
  Soltime_timtype = 1;
  Soltime_showtype = 1;
  ASSERT_EQ(soltime_update_time(1.25f, 0), 1);
  float now = 0;
  int count = 0;
  ASSERT_EQ(timeset_attributes(0, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                               &now, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(now, Undefined);
  EXPECT_EQ(qtest::xt_label_text(Featintr_timesetsoltime_lbl),
            "**** Current Simulation Time = 1.2500e+00 ****");
  settle();
  draw_timeset_area_gl();
  qtest::TempDir dir("graph");
  const std::string shot = dir.path() + "/graph.ppm";
  const auto colours = qtest::screen_colours(Featintr_timesetscale_garea[0], shot);
  EXPECT_TRUE(colours.count(0xff0000)) << "no red marker";
  EXPECT_TRUE(colours.count(0x00ff00)) << "no green ticks";
  // The range's two labels stand under the axis, whole: white text in the
  // bottom band's left and right quarters, none in the outermost columns.
  const qtest::Pixels graph = qtest::read_pixels(shot);
  ASSERT_TRUE(graph.ok());
  auto white_in = [&](int x0, int x1) {
    int n = 0;
    for (int y = graph.h * 3 / 4; y < graph.h; y++)
      for (int x = x0; x < x1; x++) n += graph.at(x, y)[0] > 128 && graph.at(x, y)[2] > 128;
    return n;
  };
  EXPECT_GT(white_in(0, graph.w / 4), 10) << "no lower range label";
  EXPECT_GT(white_in(graph.w * 3 / 4, graph.w), 10) << "no upper range label";
  EXPECT_EQ(white_in(0, 1) + white_in(graph.w - 1, graph.w), 0) << "a label runs over an edge";
  const auto faults = qtest::survey_window(XtParent(Featintr_timesetdetail_dialog));
  std::string f;
  for (const auto &s : faults) f += s + "\n";
  EXPECT_EQ(f, "");
  intrsoltim_timesetdetails_closeCB(nullptr, nullptr, nullptr);
}

// The time set the series' variables are defined on lists them under
// "Defined For / Model Variables" in its graph, as the stand-in reports
// them (the list is matched by the variables' ids, not the server's
// numbers); the geometry's time set reads "All Model Geometry".
TEST_F(SoltimePanelModel, EachGraphSaysWhatItsTimesetIsDefinedFor) {
  // As a read does it: the time sets first, then the variables on them.
  ASSERT_EQ(get_the_results(), 1);
  intrsoltim_timeset_detailsCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Featintr_timesetdetail_dialog); }));
  std::string shown;
  int variables_sets = 0;
  for (int t = 0; t < Timeset_cnt; t++) {
    XmListDeselectAllItems(Featintr_timesetwhich_list);
    XmListSelectPos(Featintr_timesetwhich_list, t + 1, True);
    settle();
    shown += qtest::xt_label_text(Featintr_timesetscale_deflbl[0]) + ":";
    for (const std::string &r : qtest::xm_list_items(Featintr_timesetscale_deflist[0]))
      shown += " " + r;
    shown += "\n";
    int kind = -1;
    timeset_attributes(t, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, &kind, nullptr);
    variables_sets += kind == TIMESET_MODEL_VARIABLES;
  }
  EXPECT_GE(variables_sets, 1);
  EXPECT_NE(shown.find("Defined For: All Model Geometry\n"), std::string::npos) << shown;
  // The label's first line, then the variables defined on the set: the
  // two fields and the constant of the series.
  EXPECT_NE(shown.find("Defined For: height cell_id scale\n"), std::string::npos) << shown;
  // What a person sees of the list: its rows on the screen.
  const auto faults = qtest::survey_window(XtParent(Featintr_timesetdetail_dialog));
  std::string f;
  for (const auto &x : faults) f += x + "\n";
  EXPECT_EQ(f, "");
  intrsoltim_timesetdetails_closeCB(nullptr, nullptr, nullptr);
}

// "Update Selected Timeset(s)" takes the rules graph 1's menus show: the
// changed one is recorded and sent to the server.
TEST_F(SoltimePanelModel, UpdateSendsTheRuleTheGraphMenuShows) {
  intrsoltim_timeset_detailsCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Featintr_timesetdetail_dialog); }));
  XmListDeselectAllItems(Featintr_timesetwhich_list);
  XmListSelectPos(Featintr_timesetwhich_list, 1, True);
  ASSERT_TRUE(XtIsManaged(Featintr_timesetscale_forms[0]));
  EXPECT_FALSE(XtIsManaged(Featintr_timesetscale_forms[1]));
  const int shown = XtarvOptionMenuCurrentState(Featintr_timesetbetwdefn_optmen[0],
                                                Featintr_timesetbetwdefn_menu[0]);
  // The row after the one shown: another rule (rows: right, left, interpolate, nearest, undefined).
  const int pick = shown == 2 ? 3 : 2;
  const char *word = pick == 2 ? "interpolate" : "nearest";
  const int code = pick == 2 ? 1 : 2;
  XtarvOptionMenuSetState(Featintr_timesetbetwdefn_optmen[0], Featintr_timesetbetwdefn_menu[0], pick, 1);
  auto rule = [] {
    float d[3];
    char n[TIMESET_NAME_LEN];
    int l[5], b[5], r[5], c = 0;
    return timeset_partialattributes(0, d, n, l, b, r, &c, 0) == 1 ? (int)d[1] : -1;
  };
  const std::string lines = qtest::recorded_lines([&] {
    click(XtNameToWidget(Featintr_timesetdetail_dialog, "*QIntrTimesetApply"));
    qtest::inproc_wait_for([&] { return rule() == code; }, 10000);
  });
  EXPECT_EQ(lines, std::string("solution_time: timeset_select 1\nsolution_time: timeset_between ") +
                       word + "\nsolution_time: timeset_update\n");
  EXPECT_EQ(rule(), code);
  EXPECT_NE(log().find("set timespan info: set"), std::string::npos) << log();
  intrsoltim_timesetdetails_closeCB(nullptr, nullptr, nullptr);
}

}  // namespace

// The Trace Animation Settings dialog in the real main window: filled from
// the settings in force (and refilled after an "anim_traces:" line), edits
// recorded and stored, refusals shown with their exact text while nothing
// changes, the sensitivity rules, the head variable menu and Get Defaults.
#include <gtest/gtest.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <string>

#include "client/command_dlog.h"
#include "flow/anim_trace.h"
#include "flow/ui/traceanim_dialog.h"
#include "inproc_main_window.h"
#include "model/time_steps.h"
#include "record_capture.h"
#include "test_variables.h"
#include "ui/color_chooser.h"
#include "ui/general_windep.h"
#include "ui/menus.h"
#include "variables/variables_dlog.h"
#include "xt_shell.h"

namespace {

class TraceAnimDialog : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    ani_trace_attribute(saved_, 0);
    steps_ = Time_tot_steps;
    times_ = Time_steps;
    Time_tot_steps = 1;
    ani_trace_reset_settings(1);
    float s[ANIM_TRACE_SETTINGS];
    ani_trace_attribute(s, 0);
    s[AT_LINE_WIDTH] = 3;
    s[AT_PARTICLE_TIME] = 2.5f;
    s[AT_SET_MAX_TIME] = 1;
    s[AT_MAX_TIME] = 40;
    s[AT_COLOR_BY] = 1;
    s[AT_RGB] = 0.25f, s[AT_RGB + 1] = 0.5f, s[AT_RGB + 2] = 0.75f;
    s[AT_HEAD_DETAIL] = 4;
    ani_trace_attribute(s, 1);
    traceanim_dialog_manageinit();
    ASSERT_NE(Traceanim_dialog, nullptr);
    ASSERT_TRUE(XtIsManaged(Traceanim_dialog));
  }
  void TearDown() override {
    qtest::xt_take_error();
    if (Traceanim_dialog) XtUnmanageChild(Traceanim_dialog);
    Time_tot_steps = steps_;
    Time_steps = times_;
    ani_trace_attribute(saved_, 1);
  }
  static float setting(int k) {
    float s[ANIM_TRACE_SETTINGS];
    ani_trace_attribute(s, 0);
    return s[k];
  }
  static bool sensitive(Widget w) { return XtIsSensitive(w); }
  float saved_[ANIM_TRACE_SETTINGS];
  int steps_ = 0;
  float (*times_)[2] = nullptr;
};

TEST_F(TraceAnimDialog, OpensFilledFromTheSettings) {
  char *title = nullptr;
  XtVaGetValues(XtParent(Traceanim_dialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Trace Animation Settings");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_linewidth_text), "3");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_tracertime_text), "2.5000e+00");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_maxtime_text), "4.0000e+01");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_red_text), "0.25");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_blu_text), "0.75");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_hddetail_text), " 4");
  EXPECT_TRUE(XmToggleButtonGetState(Traceanim_maxtime_tggl));
  EXPECT_FALSE(XmToggleButtonGetState(Traceanim_pulse_tggl));
  EXPECT_EQ(XtarvOptionMenuCurrentState(Traceanim_colorby_optmen, Traceanim_color_menu), 1);
  // The rules: max time on, pulses off, constant colour, no head.
  EXPECT_TRUE(sensitive(Traceanim_maxtime_text));
  EXPECT_FALSE(sensitive(Traceanim_interval_text));
  EXPECT_FALSE(sensitive(Traceanim_interval_label));
  EXPECT_TRUE(sensitive(Traceanim_red_text));
  EXPECT_TRUE(sensitive(Traceanim_mix_button));
  EXPECT_FALSE(sensitive(Traceanim_hdscale_text));
  EXPECT_FALSE(sensitive(Traceanim_hdsizeby_optmen));
  EXPECT_FALSE(sensitive(Traceanim_hdrepvar_dynoptmen.optmenu));
  // One time step: no start time to edit.
  EXPECT_EQ(qtest::xt_field_text(Traceanim_start_text), "NO_STEPS");
  EXPECT_FALSE(sensitive(Traceanim_start_text));

  // A command line refreshes the shown dialog; with steps the start time shows.
  float steps[3][2] = {{1, 0}, {2, 0.5f}, {3, 1}};
  Time_steps = steps;
  Time_tot_steps = 3;
  for (const char *line : {"anim_traces: line_width 7", "anim_traces: start_time 0.5",
                           "anim_traces: color_by calculated_color"})
    EXPECT_GE(cmd_process_and_refresh(line), 0) << line;
  EXPECT_EQ(qtest::xt_field_text(Traceanim_linewidth_text), "7");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_start_text), "5.0000e-01");
  EXPECT_TRUE(sensitive(Traceanim_start_text));
  EXPECT_EQ(XtarvOptionMenuCurrentState(Traceanim_colorby_optmen, Traceanim_color_menu), 0);
  EXPECT_FALSE(sensitive(Traceanim_grn_text));
}

TEST_F(TraceAnimDialog, AnEditIsRecordedAndStored) {
  std::string rec =
      qtest::recorded_lines([] { qtest::xt_enter_text(Traceanim_linewidth_text, "12"); });
  EXPECT_EQ(rec, "anim_traces: line_width 1.2000e+01\n");
  EXPECT_EQ(setting(AT_LINE_WIDTH), 12.0f);
  EXPECT_EQ(qtest::xt_field_text(Traceanim_linewidth_text), "12");
  // Multiple Pulses on: recorded, and the pulse interval becomes editable.
  rec = qtest::recorded_lines([] { qtest::xt_toggle(Traceanim_pulse_tggl, True); });
  EXPECT_EQ(rec, "anim_traces: multiple_pulses ON\n");
  EXPECT_EQ(setting(AT_MULTIPLE_PULSES), 1.0f);
  EXPECT_TRUE(sensitive(Traceanim_interval_text));
  EXPECT_TRUE(sensitive(Traceanim_interval_label));
  // The colour fields are one setting.
  rec = qtest::recorded_lines([] { qtest::xt_enter_text(Traceanim_grn_text, "1"); });
  EXPECT_EQ(rec, "anim_traces: RGB 2.5000e-01 1.0000e+00 7.5000e-01\n");
  // Spheres: the head fields and Size By become editable.
  rec = qtest::recorded_lines([] { qtest::xt_activate(Traceanim_hdreptype_menu[1].widget); });
  EXPECT_EQ(rec, "anim_traces: head_type sphere\n");
  EXPECT_TRUE(sensitive(Traceanim_hdscale_text));
  EXPECT_TRUE(sensitive(Traceanim_hdsizeby_optmen));
}

TEST_F(TraceAnimDialog, ARefusedValueChangesNothing) {
  std::string rec =
      qtest::recorded_lines([] { qtest::xt_enter_text(Traceanim_linewidth_text, "0"); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Value for Line Width must be >= 1 and < 100.");
  EXPECT_EQ(setting(AT_LINE_WIDTH), 3.0f);
  // The typed text stays for the user to correct.
  EXPECT_EQ(qtest::xt_field_text(Traceanim_linewidth_text), "0");
  // The head's settings are offered once a head is chosen.
  qtest::xt_activate(Traceanim_hdreptype_menu[1].widget);  // Spheres
  rec = qtest::recorded_lines([] { qtest::xt_enter_text(Traceanim_hddetail_text, "11"); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(qtest::xt_take_error(),
            "ERROR: Value for head representation detail level must be >= 2 and <= 10.");
  EXPECT_EQ(setting(AT_HEAD_DETAIL), 4.0f);
  // The max time's field, after its toggle, is named by the toggle.
  qtest::xt_toggle(Traceanim_maxtime_tggl, True);
  rec = qtest::recorded_lines([] { qtest::xt_enter_text(Traceanim_maxtime_text, "abc"); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Max Time: \"abc\" is not a number.");
  // An emptied field is no value: ignored, without a word.
  rec = qtest::recorded_lines([] { qtest::xt_enter_text(Traceanim_tracertime_text, ""); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(setting(AT_PARTICLE_TIME), 2.5f);
}

TEST_F(TraceAnimDialog, SizeByListsTheActiveVariablesOfItsKind) {
  qtest::TestVariables vars;
  vars.clear();
  // The head's settings are offered once a head is chosen.
  qtest::xt_activate(Traceanim_hdreptype_menu[1].widget);  // Spheres
  // No active scalar: refused; the menu keeps showing Scalar until refilled.
  XtarvOptionMenuSetState(Traceanim_hdsizeby_optmen, Traceanim_hdrepsizby_menu, 1, 1);
  EXPECT_EQ(qtest::xt_take_whole_error(),
            "ERROR: No scalar variables currently activated. Please activate the one you wish "
            "to use.");
  EXPECT_EQ(setting(AT_HEAD_SIZE_BY), 0.0f);
  EXPECT_EQ(XtarvOptionMenuCurrentState(Traceanim_hdsizeby_optmen, Traceanim_hdrepsizby_menu), 1);

  vars.add(qtest::variable_row("pres", 0, 7, 1));
  vars.add(qtest::variable_row("vel", 1, 5, 1));
  vars.add(qtest::variable_row("temp", 0, 8, 1));
  // The variable code marks the menu for rebuilding when the variables change.
  ASSERT_NE(Var_neighbour_calls.traceanim_menu_stale, nullptr);
  Var_neighbour_calls.traceanim_menu_stale();
  std::string rec =
      qtest::recorded_lines([] { qtest::xt_activate(Traceanim_hdrepsizby_menu[1].widget); });
  EXPECT_EQ(rec,
            "anim_traces: head_size_by scalar\n"
            "anim_traces: head_variable pres\n"
            "anim_traces: head_variable pres\n");
  Dyn_option_menu_rec &m = Traceanim_hdrepvar_dynoptmen;
  ASSERT_GE(m.count, 2);
  EXPECT_TRUE(sensitive(m.optmenu));
  EXPECT_EQ(qtest::xt_label_text(m.rows[0].widget), "pres");
  EXPECT_EQ(qtest::xt_label_text(m.rows[1].widget), "temp");
  EXPECT_EQ(XtarvOptionMenuCurrentState(m.optmenu, m.rows), 0);
  // The second scalar.
  rec = qtest::recorded_lines([&] { qtest::xt_activate(m.rows[1].widget); });
  EXPECT_EQ(rec,
            "anim_traces: head_variable temp\n"
            "anim_traces: head_variable temp\n");
  EXPECT_EQ(setting(AT_HEAD_VARIABLE), 8.0f);
  EXPECT_EQ(XtarvOptionMenuCurrentState(m.optmenu, m.rows), 1);
  // A vector component lists the vectors.
  qtest::xt_activate(Traceanim_hdrepsizby_menu[2].widget);
  EXPECT_EQ(qtest::xt_label_text(m.rows[0].widget), "vel");
  EXPECT_EQ(setting(AT_HEAD_VARIABLE), 5.0f);
  // Back to constant: nothing to list.
  qtest::xt_activate(Traceanim_hdrepsizby_menu[0].widget);
  EXPECT_FALSE(sensitive(m.optmenu));
}

TEST_F(TraceAnimDialog, GetDefaultsWithoutAnimatedTracesChangesNoField) {
  std::string rec =
      qtest::recorded_lines([] { qtest::xt_activate(Traceanim_defaults_button); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(qtest::xt_take_whole_error(),
            "ERROR: Please make sure the 'Animate' toggle is on for at least one particle trace "
            "part.  Defaults are based on the trace(s).");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_tracertime_text), "2.5000e+00");
  EXPECT_EQ(qtest::xt_field_text(Traceanim_maxtime_text), "4.0000e+01");
  EXPECT_EQ(setting(AT_MAX_TIME), 40.0f);
}

// "Mix..." starts the chooser from the colour fields; its apply records the
// chosen colour as a Return in a colour field would.
TEST_F(TraceAnimDialog, MixAppliesTheChoosersColour) {
  qtest::xt_activate(Traceanim_mix_button);
  ASSERT_NE(Colorselect_dialog, nullptr);
  float r = 0, g = 0, b = 0;
  rgb_popup_color_values(&r, &g, &b, 0);
  EXPECT_FLOAT_EQ(g, 0.5f);
  r = 0.2f, g = 0.4f, b = 0.6f;
  rgb_popup_color_values(&r, &g, &b, 1);
  std::string rec = qtest::recorded_lines([] { colorsel_applyCB(nullptr, nullptr, nullptr); });
  XtUnmanageChild(Colorselect_dialog);
  EXPECT_EQ(rec, "anim_traces: RGB 2.0000e-01 4.0000e-01 6.0000e-01\n");
  EXPECT_FLOAT_EQ(setting(AT_RGB + 1), 0.4f);
  EXPECT_EQ(qtest::xt_field_text(Traceanim_blu_text), "0.60");
}

TEST_F(TraceAnimDialog, CloseHidesIt) {
  qtest::xt_activate(XtNameToWidget(Traceanim_dialog, "*TraceAnimClosePushBG"));
  EXPECT_FALSE(XtIsManaged(Traceanim_dialog));
  // Hidden, it is not refilled.
  EXPECT_GE(cmd_process_and_refresh("anim_traces: line_width 9"), 0);
  EXPECT_EQ(qtest::xt_field_text(Traceanim_linewidth_text), "3");
}

}  // namespace

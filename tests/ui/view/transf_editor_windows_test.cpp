// The Transformation Editor's windows built on the in-process main window
// and driven through their real controls: the "Editor Function" modes with
// their titles, sections and action icons, the slider and the limit field,
// the frame list, and the reset dialog's constraint toggles.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui/transf_buttons.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "interact/support.h"
#include "interact/ui/tools_menu.h"
#include "record_capture.h"
#include "render/display_toggles.h"
#include "transf_editor_open.h"
#include "ui/mainwin_state.h"
#include "ui/menus.h"
#include "view/frames.h"
#include "view/observer.h"
#include "view/transf_editor.h"
#include "view/ui/frame_panel.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/transf_feedback_windep.h"
#include "view/ui/transf_tool_sections.h"
#include "view/ui/viewer_section.h"
#include "view/ui/viewport_panel.h"
#include "view/ui/zclip_section.h"
#include "view/viewports.h"
#include "xt_shell.h"

namespace {

using qtest::recorded_lines;

// The editor's shell title.
std::string title_of(Widget dialog) {
  char *title = nullptr;
  XtVaGetValues(XtParent(dialog), XmNtitle, &title, nullptr);
  return title ? title : "";
}

bool managed(Widget w) { return w && XtIsManaged(w); }

// The "Editor Function" toggle labelled label.
Widget mode_toggle(const char *label) {
  for (const Menu_item_rec &r : Transf_mode_menu)
    if (r.kind == XtarvTOGGLEBUTTON && std::string(r.label) == label) return r.widget;
  return nullptr;
}

// Chooses a mode as a click on its toggle does.
void choose(const char *label) {
  Widget w = mode_toggle(label);
  ASSERT_NE(w, nullptr) << label;
  qtest::xt_toggle(w, True);
}

// The labels of the "Editor Function" toggles that are on.
std::vector<std::string> toggles_on() {
  std::vector<std::string> on;
  for (const Menu_item_rec &r : Transf_mode_menu)
    if (r.kind == XtarvTOGGLEBUTTON && XmToggleButtonGetState(r.widget)) on.push_back(r.label);
  return on;
}

// Which of the five action icons (rotate, translate, zoom, band zoom,
// scale) are sensitive.
std::vector<int> sensitive_icons() {
  std::vector<int> s;
  for (int r = 0; r < 5; r++) s.push_back(XtIsSensitive(Qedit_transfbut_tbl[r].button) ? 1 : 0);
  return s;
}

Widget reset_icon() {
  for (const Transf_button_rec &r : Qedit_transfbut_tbl)
    if (r.action == 6) return r.button;
  return nullptr;
}

int scale_resource(const char *name) {
  int v = 0;
  XtVaGetValues(Transf_scale, name, &v, nullptr);
  return v;
}

// Every tool off, every view of the tools following, nothing recorded.
void tools_switch_off() {
  for (int kind : {3, 4, 5, 6}) widget_toggle(kind, 0);
}

class TransfEditorWindows : public testing::Test {
 protected:
  void SetUp() override {
    // Rotating in the global mode, then the Edit menu's entry.
    ASSERT_TRUE(qtest::open_transformation_editor());
    // The frame location section's stand-in while the frame dialogs build
    // none.
    if (!Frame_feedback_form)
      Frame_feedback_form = XtCreateWidget("FrameLocStandIn", xmFormWidgetClass,
                                           XtParent(Feedback_label), nullptr, 0);
  }
  void TearDown() override {
    if (Transformation_dialog) choose("Global Transform");
    tools_switch_off();
    qtest::xt_take_error();
  }
};

TEST_F(TransfEditorWindows, OpensInTheGlobalModeWithTheViewportChooser) {
  if (qtest::test_ran_alone()) return;  // the editor as a run first shows it
  EXPECT_EQ(title_of(Transformation_dialog), "Transformation Editor (Global Transform)");
  EXPECT_EQ(toggles_on(), std::vector<std::string>{"Global Transform"});
  EXPECT_TRUE(managed(Transf_main_form));
  EXPECT_TRUE(managed(Transf_whichvp_lbl));
  EXPECT_TRUE(managed(Transf_linktransf_tggl));
  EXPECT_FALSE(managed(XtParent(Transf_whichframe_list)));
  EXPECT_FALSE(managed(Feedback_label));
  for (Widget w : {Feedback_cursor_form, Feedback_line_form, Feedback_plane_form,
                   Feedback_quadric_form, Zclip_main_form, Viewer_main_form})
    EXPECT_FALSE(managed(w)) << XtName(w);
  EXPECT_EQ(qtest::xt_label_text(Transf_curmode_lbl), "Current Transformation Mode:(Rotate)");
  // Before the first fill the column labels hold their placeholder.
  for (Widget w : {Feedback_cur_lbl[0], Feedback_lin_lbl[2], Feedback_pln_lbl[1]})
    EXPECT_EQ(qtest::xt_label_text(w), "XX");
  // "Close" hides the editor; the Edit menu's entry shows the same one again.
  const Widget editor = Transformation_dialog;
  qtest::xt_activate(XtNameToWidget(editor, "TransfClose"));
  EXPECT_FALSE(managed(editor));
  transf_dialog_manageinitCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(Transformation_dialog, editor);
  EXPECT_TRUE(managed(editor));
}

TEST_F(TransfEditorWindows, CursorWhileRotatingMakesTranslateTheOnlyAction) {
  const std::string rec = recorded_lines([] { choose("Cursor"); });
  EXPECT_EQ(rec,
            "view_transf: function cursor\ntools: cursor ON\nview_transf: action translate\n");
  EXPECT_EQ(title_of(Transformation_dialog), "Transformation Editor (Cursor Tool)");
  EXPECT_EQ(toggles_on(), std::vector<std::string>{"Cursor"});
  EXPECT_EQ(sensitive_icons(), (std::vector<int>{0, 1, 0, 0, 0}));
  EXPECT_EQ(Curson, 1);
  EXPECT_TRUE(managed(Feedback_cursor_form));
  EXPECT_TRUE(managed(Feedback_label));
  EXPECT_FALSE(managed(Feedback_line_form));
  EXPECT_TRUE(managed(XtParent(Transf_whichframe_list)));
  EXPECT_FALSE(managed(Transf_whichvp_lbl));
  const char *letters[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; i++) EXPECT_EQ(qtest::xt_label_text(Feedback_cur_lbl[i]), letters[i]);
  EXPECT_EQ(qtest::xt_label_text(Transf_curmode_lbl), "Current Transformation Mode:(Translate)");
}

// A tool mode switches its tool on as the Tools menu does: the Tools menu
// and the main window's toggles show it on, the "tools:" line is recorded
// once, and the main window's toggle then switches it off.
TEST_F(TransfEditorWindows, ToolModesSwitchTheirToolOnInEveryView) {
  struct Case {
    const char *mode;
    int tools_row;     // Tools menu row
    Widget *main;      // the main window's toggle, null for the quadrics
    const char *line;  // the tool's line
  } cases[] = {
      {"Cursor", 0, &Main_cursor_tggl, "tools: cursor ON"},
      {"Line", 1, &Main_line_tggl, "tools: line ON"},
      {"Plane", 2, &Main_plane_tggl, "tools: plane ON"},
      {"Cylinder", 4, nullptr, "tools: quadric cylinder"},
      {"Sphere", 5, nullptr, "tools: quadric sphere"},
      {"Cone", 6, nullptr, "tools: quadric cone"},
      {"Revolution", 7, nullptr, "tools: quadric revolution"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    choose("Global Transform");
    tools_switch_off();
    const std::string rec = recorded_lines([&] { choose(c.mode); });
    const std::string line = std::string(c.line) + "\n";
    EXPECT_NE(rec.find(line), std::string::npos) << rec;
    EXPECT_EQ(rec.find(line), rec.rfind(line)) << rec;
    EXPECT_TRUE(XmToggleButtonGetState(Tools_menu[c.tools_row].widget));
    if (!c.main) continue;
    EXPECT_TRUE(XmToggleButtonGetState(*c.main));
    // A click on the main window's toggle now switches the tool off.
    const std::string off = recorded_lines([&] { qtest::xt_toggle(*c.main, False); });
    EXPECT_NE(off.find(std::string(c.line, strlen(c.line) - 2) + "OFF\n"), std::string::npos)
        << off;
    EXPECT_FALSE(XmToggleButtonGetState(Tools_menu[c.tools_row].widget));
  }
}

TEST_F(TransfEditorWindows, DefinitionShowsTheFrameLocationAndLocksReset) {
  EXPECT_TRUE(XtIsSensitive(reset_icon()));
  choose("Definition");
  EXPECT_EQ(title_of(Transformation_dialog), "Transformation Editor (Frame Definition)");
  EXPECT_TRUE(managed(Frame_feedback_form));
  for (Widget w : {Feedback_cursor_form, Feedback_line_form, Feedback_plane_form,
                   Feedback_quadric_form})
    EXPECT_FALSE(managed(w)) << XtName(w);
  EXPECT_FALSE(managed(Feedback_label));
  EXPECT_FALSE(XtIsSensitive(reset_icon()));
  EXPECT_EQ(sensitive_icons(), (std::vector<int>{1, 1, 0, 0, 0}));
  choose("Plane");
  EXPECT_TRUE(XtIsSensitive(reset_icon()));
  EXPECT_FALSE(managed(Frame_feedback_form));
  EXPECT_TRUE(managed(Feedback_plane_form));
}

// The quadric mode that the clip, trace and query panels ask for names the
// current quadric tool; without one it is refused and nothing changes.
TEST_F(TransfEditorWindows, QuadricModeFollowsTheCurrentQuadricTool) {
  Curve_clip_tool = 0;
  std::string rec = recorded_lines([] { transf_dialog_managesetmodeinit(5); });
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: No Quadric Tool chosen, mode cannot be Quadric.");
  EXPECT_EQ(rec, "");
  EXPECT_EQ(title_of(Transformation_dialog), "Transformation Editor (Global Transform)");
  EXPECT_EQ(What_trans, 0);
  EXPECT_FALSE(managed(Feedback_quadric_form));

  Curve_clip_tool = 2;
  rec = recorded_lines([] { transf_dialog_managesetmodeinit(5); });
  EXPECT_EQ(rec.rfind("view_transf: function sphere\n", 0), 0u) << rec;
  EXPECT_EQ(title_of(Transformation_dialog), "Transformation Editor (Sphere Tool)");
  EXPECT_EQ(What_trans, 7);
  EXPECT_EQ(toggles_on(), std::vector<std::string>{"Sphere"});
  EXPECT_TRUE(managed(Feedback_quadric_form));
  Curve_clip_tool = 0;
}

TEST_F(TransfEditorWindows, ZClipAndViewerModesShowOnlyTheirSection) {
  std::string rec = recorded_lines([] { choose("Z-Clip"); });
  EXPECT_EQ(rec, "view_transf: function global\n");
  EXPECT_EQ(title_of(Transformation_dialog), "Transformation Editor (Z-Clip)");
  EXPECT_FALSE(managed(Transf_main_form));
  EXPECT_TRUE(managed(Zclip_main_form));
  EXPECT_FALSE(managed(Viewer_main_form));
  EXPECT_EQ(What_trans, 0);

  choose("Look At/Look From");
  EXPECT_EQ(title_of(Transformation_dialog), "Transformation Editor (Look At/Look From)");
  EXPECT_FALSE(managed(Transf_main_form));
  EXPECT_FALSE(managed(Zclip_main_form));
  EXPECT_TRUE(managed(Viewer_main_form));
  EXPECT_EQ(toggles_on(), std::vector<std::string>{"Look At/Look From"});
}

TEST_F(TransfEditorWindows, SliderFollowsTheActionAndAZeroLimitIsRefused) {
  const struct {
    int icon;           // row of Qedit_transfbut_tbl
    const char *limit;  // typed into the limit field first, or null
    int end, decimals;
  } cases[] = {
      {0, nullptr, 90, 0},  // rotate: -90..90 degrees
      {1, "0.05", 50, 3},   // translate: -0.050..0.050
      {4, nullptr, 100, 2}, // scale: -1.00..1.00
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Qedit_transfbut_tbl[c.icon].label);
    qtest::xt_activate(Qedit_transfbut_tbl[c.icon].button);
    if (c.limit) qtest::xt_enter_text(Transf_scalelimit_text, c.limit);
    EXPECT_EQ(scale_resource(XmNminimum), -c.end);
    EXPECT_EQ(scale_resource(XmNmaximum), c.end);
    EXPECT_EQ(scale_resource(XmNdecimalPoints), c.decimals);
    EXPECT_EQ(scale_resource(XmNvalue), 0);
  }
  qtest::xt_activate(Qedit_transfbut_tbl[0].button);
  // A letter entered as the increment is refused: no step, nothing stored.
  const float increment = Vewvalues[0];
  std::string rec = recorded_lines([] { qtest::xt_enter_text(Transf_scaleincr_text, "x"); });
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Increment: \"x\" is not a number.");
  EXPECT_EQ(rec, "");
  EXPECT_EQ(Vewvalues[0], increment);
  Vewvalues[0] = 1.0f;
  rec = recorded_lines([] { qtest::xt_enter_text(Transf_scalelimit_text, "0"); });
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: The transformation increment limit must be > 0.");
  EXPECT_EQ(rec, "");
  EXPECT_EQ(Vewvalues[1], 90.0f);
  EXPECT_EQ(scale_resource(XmNminimum), -90);
  EXPECT_EQ(scale_resource(XmNmaximum), 90);
}

TEST_F(TransfEditorWindows, FrameListShowsTheFramesAndSelectsThem) {
  choose("Transform");
  EXPECT_EQ(title_of(Transformation_dialog), "Transformation Editor (Frame Transform)");
  int items = 0;
  XtVaGetValues(Transf_whichframe_list, XmNitemCount, &items, nullptr);
  ASSERT_GE(Num_frames, 1);
  EXPECT_EQ(items, Num_frames);
  XmListSelectPos(Transf_whichframe_list, 1, True);
  int count = 0, numbers[MAX_FRAMES];
  current_selected_frames(&count, numbers, 0);
  int first = -1;
  char name[FRAME_NAME_LEN];
  getframe(0, &first, name);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(numbers[0], first);
  // A refresh keeps the selection shown.
  transf_dialog_init();
  int *positions = nullptr, selected = 0;
  ASSERT_TRUE(XmListGetSelectedPos(Transf_whichframe_list, &positions, &selected));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(positions[0], 1);
  XtFree(reinterpret_cast<char *>(positions));
}

TEST_F(TransfEditorWindows, ResetDialogKeepsOneConstraintToggleSet) {
  qtest::xt_activate(reset_icon());
  ASSERT_TRUE(managed(Transf_redowhichviewp_dialog));
  EXPECT_EQ(title_of(Transf_redowhichviewp_dialog), "Reset Tools and Viewport(s)");
  ASSERT_EQ(Reset_tools_constraint, 0);
  EXPECT_TRUE(XmToggleButtonGetState(Transf_redobyglobal_tggl));
  EXPECT_FALSE(XmToggleButtonGetState(Transf_redobycurviewp_tggl));
  // Clearing the set toggle sets it again.
  std::string rec =
      recorded_lines([] { qtest::xt_toggle(Transf_redobyglobal_tggl, False); });
  EXPECT_EQ(rec, "");
  EXPECT_TRUE(XmToggleButtonGetState(Transf_redobyglobal_tggl));
  EXPECT_EQ(Reset_tools_constraint, 0);
  // Setting the other one moves the constraint.
  rec = recorded_lines([] { qtest::xt_toggle(Transf_redobycurviewp_tggl, True); });
  EXPECT_EQ(rec, "view_transf: reset_tool_constrain by_viewport\n");
  EXPECT_FALSE(XmToggleButtonGetState(Transf_redobyglobal_tggl));
  EXPECT_EQ(Reset_tools_constraint, 1);
  transf_redo_closeCB(nullptr, nullptr, nullptr);
  EXPECT_FALSE(managed(Transf_redowhichviewp_dialog));
  transf_resettool_constraint(0, 1);
}

}  // namespace

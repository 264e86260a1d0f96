// The Prefs pulldown and its mouse/key dialog in the real main window: the
// dialog shows the roles in force and which button picks, refuses a
// setting without any Transf. Action button (the menu shows the role in
// force again), takes the others at once and writes the mouse map on Save
// As Default; it is looked at on a full and on a small screen.  The
// pulldown's interface toggles save the general preferences and follow
// "prefs:" lines; its performance toggles record their lines.
#include <gtest/gtest.h>

#include <Xm/ToggleB.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/main_toggles.h"
#include "app/ui/main_window.h"
#include "app/ui/qedit_icons.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "interact/mouse_roles.h"
#include "record_capture.h"
#include "render/display_toggles.h"
#include "state/iconbar_files.h"
#include "state/prefs.h"
#include "ui/balloon_help.h"
#include "state/ui/iconpanel.h"
#include "state/ui/mousekey_dialog.h"
#include "ui/menus.h"
#include "window_survey.h"
#include "xt_shell.h"

namespace {

Widget prefs_row(const std::string &label) {
  for (const Menu_item_rec &r : Prefs_menu)
    if (r.label && label == r.label) return r.widget;
  return nullptr;
}

std::string label_text(Widget w) {
  XmString s = nullptr;
  XtVaGetValues(w, XmNlabelString, &s, nullptr);
  char *t = static_cast<char *>(
      XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  std::string text = t ? t : "";
  XtFree(t);
  XmStringFree(s);
  return text;
}

// The role shown by an option menu of the dialog (row index).
int shown_row(Widget optmen, Menu_item_rec *rows) {
  return XtarvOptionMenuCurrentState(optmen, rows);
}

class PrefsMenu : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    graphics_mouse_definition(&keep_[0], &keep_[1], &keep_[2], &keep_[3], 0);
    int roles[4] = {10, 1, 4, 11};
    graphics_mouse_definition(&roles[0], &roles[1], &roles[2], &roles[3], 1);
    keep_tips_ = Balloon_help, keep_frame_ = Frame_mode_allowed, keep_view_ = View_mode_allowed;
  }
  void TearDown() override {
    if (Gwin_mskeypref_dialog) XtUnmanageChild(Gwin_mskeypref_dialog);
    qtest::xt_take_error();
    graphics_mouse_definition(&keep_[0], &keep_[1], &keep_[2], &keep_[3], 1);
    // The interface toggles as they were, through their rows, so that the
    // buttons they show or hide and the balloons follow, also after a test
    // stopped half-way through its changes.
    const struct {
      const char *row;
      int now, kept;
    } toggles[] = {{"Tool Tips", Balloon_help, keep_tips_},
                   {"Frame Mode Allowed", Frame_mode_allowed, keep_frame_},
                   {"View Mode Allowed", View_mode_allowed, keep_view_}};
    for (const auto &t : toggles)
      if (t.now != t.kept && prefs_row(t.row)) qtest::xt_toggle(prefs_row(t.row), t.kept != 0);
  }

  // Opens the dialog from the pulldown and looks at it on the screen.
  void open_and_look(const std::string &size) {
    Widget row = prefs_row("Mouse/Keys...");
    ASSERT_NE(row, nullptr);
    qtest::xt_activate(row);
    ASSERT_NE(Gwin_mskeypref_dialog, nullptr);
    Widget shell = XtParent(Gwin_mskeypref_dialog);
    ASSERT_TRUE(qtest::inproc_wait_for([shell] { return qtest::shell_viewable(shell); }));
    // Drawn: its widgets' exposures handled (a loaded server takes a while).
    qtest::inproc_wait_for([] { return qtest::screen_colours(Gwin_mskeypref_dialog).size() > 2; },
                           30000);
    EXPECT_EQ(qtest::survey_window(shell), std::vector<std::string>{}) << size;
    EXPECT_GT(qtest::screen_colours(Gwin_mskeypref_dialog).size(), 2u) << size;
    const qtest::WidgetBox box = qtest::widget_box(shell);
    EXPECT_GE(box.x, 0) << size;
    EXPECT_GE(box.y, 0) << size;
    EXPECT_EQ(label_text(Gwin_mskeyprefpick_lbl), "Picking is accomplished using the 'p' key.");
  }

  int keep_[4] = {};
  int keep_tips_ = 1, keep_frame_ = 1, keep_view_ = 1;
};

TEST_F(PrefsMenu, MouseKeyDialogRefusesPickWithoutTransfActionAndSaves) {
  open_and_look("1280x1024");
  // Left to Pick while neither other button is Transf. Action: refused.
  qtest::xt_activate(Gwin_mskeyprefleft_menu[4].widget);
  EXPECT_EQ(qtest::xt_take_error(),
            "ERROR: Error setting mouse.  Must have at least one mouse that is set to 'Transf. "
            "Action'.");
  EXPECT_EQ(shown_row(Gwin_mskeyprefleft_optmen, Gwin_mskeyprefleft_menu), 0) << "Transf. Action";
  EXPECT_EQ(Left_Mouse_Setting, MOUSE_ROLE_ACTION);
  // Middle to Transf. Action, then Left to Pick: taken at once.
  qtest::xt_activate(Gwin_mskeyprefmiddle_menu[0].widget);
  qtest::xt_activate(Gwin_mskeyprefleft_menu[4].widget);
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(Left_Mouse_Setting, MOUSE_ROLE_PICK);
  EXPECT_EQ(Middle_Mouse_Setting, MOUSE_ROLE_ACTION);
  EXPECT_EQ(label_text(Gwin_mskeyprefpick_lbl),
            "Picking is accomplished using the left mouse button.");
  // Save As Default writes the user's mouse map and closes the dialog.
  const std::string map = prefs_user_path("quivane.mouse.map");
  unlink(map.c_str());
  qtest::xt_activate(XtNameToWidget(Gwin_mskeypref_dialog, "*GwinMsKeySavePushBG"));
  EXPECT_EQ(qtest::read_file(map), "11 10 4 11\n");
  EXPECT_FALSE(XtIsManaged(Gwin_mskeypref_dialog));
  // Reopened, it shows the roles in force.
  qtest::xt_activate(prefs_row("Mouse/Keys..."));
  EXPECT_EQ(shown_row(Gwin_mskeyprefleft_optmen, Gwin_mskeyprefleft_menu), 4);
  EXPECT_EQ(shown_row(Gwin_mskeyprefmiddle_optmen, Gwin_mskeyprefmiddle_menu), 0);
}

TEST_F(PrefsMenu, MouseKeyDialogOnASmallScreen) {
  if (qtest::inproc_test_ran_alone(1024, 768, {"-smallscreen"})) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, {"-smallscreen"}));
  open_and_look("1024x768");
}

TEST_F(PrefsMenu, InterfaceTogglesSaveAndFollowPrefsLines) {
  const std::string path = prefs_user_path(GENERAL_PREFS_FILE);
  Widget tips = prefs_row("Tool Tips");
  ASSERT_NE(tips, nullptr);
  ASSERT_NE(Main_tooltips_tggl, nullptr);
  Balloon_help = 1;
  prefs_init();
  main_tooltiptggl_init();
  unlink(path.c_str());
  qtest::xt_toggle(tips, False);
  EXPECT_EQ(Balloon_help, 0);
  EXPECT_FALSE(XmToggleButtonGetState(Main_tooltips_tggl)) << "the main window's toggle follows";
  EXPECT_EQ(qtest::read_file(path), general_prefs_text());
  EXPECT_NE(qtest::read_file(path).find("\nprefs: tool_tips OFF\n"), std::string::npos);
  qtest::xt_toggle(Main_tooltips_tggl, True);
  EXPECT_EQ(Balloon_help, 1);
  EXPECT_TRUE(XmToggleButtonGetState(tips)) << "and the other way round";

  // Frame Mode Allowed shows and hides the Frame mode button.
  Widget frame_row = prefs_row("Frame Mode Allowed");
  Widget frame_button = Qedit_selectbut_tbl[4].button;
  const int keep_frame = Frame_mode_allowed, keep_view = View_mode_allowed;
  qtest::xt_toggle(frame_row, False);
  EXPECT_FALSE(XtIsManaged(frame_button));
  EXPECT_NE(qtest::read_file(path).find("\nprefs: frame_mode_allowed OFF\n"), std::string::npos);
  qtest::xt_toggle(frame_row, True);
  EXPECT_TRUE(XtIsManaged(frame_button));

  // A "prefs:" line hides the View mode button; the pulldown follows.
  EXPECT_GE(cmd_process_and_refresh("prefs: view_mode_allowed OFF"), 0);
  EXPECT_FALSE(XtIsManaged(Qedit_selectbut_tbl[5].button));
  EXPECT_FALSE(XmToggleButtonGetState(prefs_row("View Mode Allowed")));
  EXPECT_GE(cmd_process_and_refresh("prefs: view_mode_allowed ON"), 0);
  EXPECT_TRUE(XtIsManaged(Qedit_selectbut_tbl[5].button));
  Frame_mode_allowed = keep_frame, View_mode_allowed = keep_view;
  iconpanel_save_generalpref();
}

TEST_F(PrefsMenu, CullLinesIsRecordedNotSaved) {
  const std::string path = prefs_user_path(GENERAL_PREFS_FILE);
  unlink(path.c_str());
  Widget cull = prefs_row("Cull Lines");
  ASSERT_NE(cull, nullptr);
  int keep = 0;
  toggle_culled_lines(&keep, 0);
  const std::string lines = qtest::recorded_lines([cull] {
    qtest::xt_toggle(cull, True);
  });
  EXPECT_EQ(lines, "prefs: cull_lines ON\n");
  int now = 0;
  toggle_culled_lines(&now, 0);
  EXPECT_EQ(now, 1);
  EXPECT_EQ(qtest::read_file(path), "") << "performance settings are not saved in the file";
  toggle_culled_lines(&keep, 1);
  prefs_init();
}

// The feature bar's own table read from a user's file naming only the
// Calculator: it goes first, the other seventeen follow in table order, and
// its balloon help becomes the file's description.
TEST_F(PrefsMenu, UserIconFileOrdersTheFeatureTable) {
  Feature_rec kept[FEATURE_ROWS];
  memcpy(kept, Feature_tbl, sizeof kept);
  const std::string help = balloon_help_text(FEATURE_CALCULATOR);
  const std::string path = prefs_user_path("quivane_feat_panel.def");
  qtest::write_file(path, "Version 7.10\n#Menu ID\n#---\n"
                          "FEAT_CALC   'Calculator'                 ON  1 'Sums\\nand more'\n");
  iconpanel_get_startup_prefs();
  unlink(path.c_str());
  EXPECT_EQ(Feature_tbl[FEATURE_CALCULATOR].order, 1);
  for (int i = 0; i < FEATURE_CALCULATOR; i++) EXPECT_EQ(Feature_tbl[i].order, i + 2) << i;
  EXPECT_STREQ(balloon_help_text(FEATURE_CALCULATOR), "Sums\nand more");
  memcpy(Feature_tbl, kept, sizeof kept);
  snprintf(balloon_help_row(FEATURE_CALCULATOR), BALLOON_TEXT, "%s", help.c_str());
}

}  // namespace

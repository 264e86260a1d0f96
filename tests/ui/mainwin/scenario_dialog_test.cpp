// The real main window's File > Save > Scenario...: the "Save Scenario"
// dialog with its fields, an empty directory that saves nothing, a save
// that writes the directory and records the description block and the
// "save_scenario" line (a long description cut into recorded lines), a
// note saved into the scenario, and " Clear "; with keyframes, a flipbook
// and trace animation the dialog offers the three toggles, records their
// states, and the scenario holds the animations they choose.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <X11/Xlib.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "client/command_dlog.h"
#include "flipbook_pages.h"
#include "flow/anim_trace.h"
#include "harness.h"
#include "kept_value.h"
#include "model/keyframes.h"
#include "inproc_main_window.h"
#include "record_capture.h"
#include "state/scenario.h"
#include "state/ui/file_menu.h"
#include "state/ui/scenario_dialog.h"
#include "window_survey.h"
#include "xt_shell.h"

namespace {

class ScenarioDialog : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    qtest::xt_take_error();
  }
  void TearDown() override {
    if (File_savescenario_dialog && XtIsManaged(File_savescenario_dialog))
      XtUnmanageChild(File_savescenario_dialog);
    // The keyframes and flipbook pages a test made go with it: the dialog
    // would offer their animations to every later test.
    int keyframes = 0;
    get_number_of_keyframes_defined(&keyframes);
    if (keyframes > 0) {
      EXPECT_GE(cmd_process("anim_keyframe: delete_back_to 0"), 0);
    }
    if (Animation_attr.global[ANIM_KEYFRAMING] == 1.0f) {
      EXPECT_GE(cmd_process("anim_keyframe: keyframing OFF"), 0);
    }
    if (flipbook_is_loaded()) {
      EXPECT_GE(cmd_process("anim_flipbook: delete_all_pages"), 0);
    }
    qtest::xt_take_error();
  }
  Widget named(const char *name) { return XtNameToWidget(File_savescenario_dialog, name); }
  qtest::TempDir dir_{"scendlg"};
};

TEST_F(ScenarioDialog, SaveWritesTheDirectoryAndRecordsTheLinesThatRepeatIt) {
  qtest::xt_activate(File_menu[9].widget);
  ASSERT_NE(File_savescenario_dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(File_savescenario_dialog));
  char *title = nullptr;
  XtVaGetValues(XtParent(File_savescenario_dialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Save Scenario");
  EXPECT_EQ(named("*ScenarioDirectoryText"), File_savescenariodir_text);
  EXPECT_EQ(named("*ScenarioDescriptText"), File_savescenariodesc_text);
  EXPECT_EQ(named("*ScenarioNoteSubjectText"), File_savescenarionotesubj_text);
  for (const char *n : {"*ScenarioSelectButton", "*Save Scenario", "*ScenarioAddViewButton", "* Save Note ",
                        "* Clear ", "* Close ", "*Help"})
    EXPECT_NE(named(n), nullptr) << n;
  // No keyframes, flipbook or trace animation: no animation is offered.
  for (const char *n :
       {"*ScenarioFeatKeyfToggle", "*ScenarioFeatFlipToggle", "*ScenarioFeatPTrcToggle"}) {
    ASSERT_NE(named(n), nullptr) << n;
    EXPECT_FALSE(XtIsManaged(named(n))) << n;
  }

  // An empty directory saves nothing and says nothing (the dialog keeps
  // the directory typed last, as an earlier test may have left it).
  XmTextFieldSetString(File_savescenariodir_text, const_cast<char *>(""));
  EXPECT_EQ(qtest::recorded_lines([&] { qtest::xt_activate(named("*Save Scenario")); }), "");
  EXPECT_EQ(qtest::xt_take_error(), "");

  const std::string dir = dir_.file("shot");
  XmTextFieldSetString(File_savescenariodir_text, const_cast<char *>((dir + "/").c_str()));
  const std::string desc(400, 'w');
  XmTextSetString(File_savescenariodesc_text, const_cast<char *>(desc.c_str()));
  std::vector<std::string> lines = qtest::split_lines(
      qtest::recorded_lines([&] { qtest::xt_activate(named("*Save Scenario")); }));
  EXPECT_EQ(qtest::xt_take_error(), "");
  std::vector<std::string> want = {"file: scenario_desc_begin", std::string(323, 'w'),
                                   std::string(77, 'w'), "file: scenario_desc_end",
                                   "file: save_scenario " + dir};
  // (the context writer may note its own save as a comment line)
  std::vector<std::string> got;
  for (const std::string &l : lines)
    if (l[0] != '#') got.push_back(l);
  EXPECT_EQ(got, want);
  struct stat st;
  for (const char *ext : {".gls", ".dsc", ".ctx", ".jpg"})
    EXPECT_EQ(stat((dir + "/shot" + ext).c_str(), &st), 0) << ext;
  EXPECT_EQ(qtest::read_file(dir + "/shot.dsc"), desc + "\n");

  // A note into the saved scenario, then Clear.
  XmTextFieldSetString(File_savescenarionotesubj_text, const_cast<char *>("Wake"));
  XmTextSetString(File_savescenarionote_text, const_cast<char *>("Vortex at x = 2"));
  qtest::xt_activate(named("* Save Note "));
  EXPECT_EQ(qtest::xt_take_error(), "");
  const std::string notes = qtest::read_file(dir + "/shot.gln");
  EXPECT_NE(notes.find("Scenario Note Subject: Wake\nVortex at x = 2\n"), std::string::npos)
      << notes;
  qtest::xt_activate(named("* Clear "));
  EXPECT_EQ(qtest::xt_field_text(File_savescenarionotesubj_text), "");
  char *note = XmTextGetString(File_savescenarionote_text);
  EXPECT_STREQ(note, "");
  XtFree(note);
  EXPECT_EQ(qtest::xt_field_text(File_savescenariodir_text), dir + "/");
  // A note without a subject is refused.
  qtest::xt_activate(named("* Save Note "));
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Please enter a subject.");
  qtest::xt_activate(named("* Close "));
  EXPECT_FALSE(XtIsManaged(File_savescenario_dialog));
}

// The header's three animation flags of a scenario file.
std::vector<int> header_flags(const std::string &gls) {
  const std::string b = qtest::read_file(gls);
  std::vector<int> f;
  for (size_t at = 4; at < 16 && b.size() >= 20; at += 4)
    f.push_back((unsigned char)b[at] << 24 | (unsigned char)b[at + 1] << 16 |
                (unsigned char)b[at + 2] << 8 | (unsigned char)b[at + 3]);
  return f;
}

TEST_F(ScenarioDialog, OfferedAnimationsAreSavedAsTheirTogglesSayAndRecorded) {
  qtest::Kept<int> kept_anitrt(Anitrt);
  for (const char *l : {"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
                        "anim_keyframe: create_keyframe", "anim_flipbook: run_type off"})
    ASSERT_GE(cmd_process(l), 0) << l << qtest::xt_take_error();
  qtest::write_file(dir_.file("two.pages"), qtest::two_pixel_pages());
  ASSERT_GE(cmd_process(("anim_flipbook: restore_images " + dir_.file("two.pages")).c_str()), 0)
      << qtest::xt_take_error();
  Anitrt = 1;

  qtest::xt_activate(File_menu[9].widget);
  ASSERT_TRUE(XtIsManaged(File_savescenario_dialog));
  const char *const toggles[3] = {"*ScenarioFeatKeyfToggle", "*ScenarioFeatFlipToggle",
                                  "*ScenarioFeatPTrcToggle"};
  for (const char *n : toggles) {
    ASSERT_NE(named(n), nullptr) << n;
    EXPECT_TRUE(XtIsManaged(named(n))) << n << " offered";
  }
  // On screen with the toggles shown: every widget in place and drawn.
  ASSERT_TRUE(qtest::inproc_wait_for(
      [] { return qtest::shell_viewable(XtParent(File_savescenario_dialog)); }));
  // Every exposure handled, then the survey and what the screen shows.
  qtest::inproc_wait_for([] {
    XSync(XtDisplay(File_savescenario_dialog), False);
    return !XtAppPending(XtWidgetToApplicationContext(File_savescenario_dialog));
  });
  EXPECT_EQ(qtest::survey_window(File_savescenario_dialog), std::vector<std::string>());
  EXPECT_GT(qtest::screen_colours(File_savescenario_dialog, dir_.file("offered.ppm")).size(), 3u)
      << "the dialog looks blank";

  // Each toggle state in turn: the recorded flag lines (one for each
  // animation offered), the header flags, and a replay of the recorded
  // lines.  The trace animation's clock runs on between the save and the
  // replay, so while it is offered the replay is compared by its header and
  // size; without it the replay writes the same file byte for byte.
  const struct {
    const char *name;
    bool trace_on;  // the trace animation exists
    bool on[3];
  } cases[] = {{"nokeyf", true, {false, true, true}}, {"keyfonly", false, {true, false, false}}};
  for (const auto &c : cases) {
    Anitrt = c.trace_on ? 1 : 0;
    qtest::xt_activate(File_menu[9].widget);
    EXPECT_EQ(XtIsManaged(named(toggles[2])), c.trace_on) << c.name;
    const std::string dir = dir_.file(c.name);
    XmTextFieldSetString(File_savescenariodir_text, const_cast<char *>(dir.c_str()));
    XmTextSetString(File_savescenariodesc_text, const_cast<char *>("Two keyframes"));
    for (int k = 0; k < 3; k++) XmToggleButtonSetState(named(toggles[k]), c.on[k], False);
    std::vector<std::string> got;
    for (const std::string &l : qtest::split_lines(qtest::recorded_lines(
             [&] { qtest::xt_activate(named("*Save Scenario")); })))
      if (l[0] != '#') got.push_back(l);
    EXPECT_EQ(qtest::xt_take_error(), "") << c.name;
    auto on_off = [&](int k) { return std::string(c.on[k] ? " ON" : " OFF"); };
    std::vector<std::string> want = {"file: scenario_desc_begin", "Two keyframes",
                                     "file: scenario_desc_end",
                                     "file: scenario_keyframe_anim" + on_off(0),
                                     "file: scenario_flipbook_anim" + on_off(1)};
    if (c.trace_on) want.push_back("file: scenario_trace_anim" + on_off(2));
    want.push_back("file: save_scenario " + dir);
    EXPECT_EQ(got, want) << c.name;
    const std::string gls = dir + "/" + c.name + ".gls";
    const std::vector<int> flags = {c.on[0], c.on[1], c.on[2] && c.trace_on};
    EXPECT_EQ(header_flags(gls), flags) << c.name;
    const std::string saved = qtest::read_file(gls);
    const std::string desc = qtest::read_file(dir + "/" + c.name + ".dsc");
    EXPECT_EQ(desc, "Two keyframes\n");
    ASSERT_EQ(unlink(gls.c_str()), 0);
    for (const std::string &l : got)
      ASSERT_GE(cmd_process(l.c_str()), 0) << l << qtest::xt_take_error();
    const std::string again = qtest::read_file(gls);
    EXPECT_EQ(header_flags(gls), flags) << c.name << " replayed";
    EXPECT_EQ(again.size(), saved.size()) << c.name;
    if (!c.trace_on) {
      EXPECT_TRUE(again == saved) << c.name << ": the replay wrote another scenario file";
    }
    // Each block starts a new description: the replay writes the same one.
    EXPECT_EQ(qtest::read_file(dir + "/" + c.name + ".dsc"), desc) << c.name;
  }
  qtest::xt_activate(named("* Close "));
}

}  // namespace

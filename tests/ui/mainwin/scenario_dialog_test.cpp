// The real main window's File > Save > Scenario...: the "Save Scenario"
// dialog with its fields, an empty directory that saves nothing, a save
// that writes the directory and records the description block and the
// "save_scenario" line (a long description cut into recorded lines), a
// note saved into the scenario, and " Clear ".
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <X11/Xlib.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "harness.h"
#include "inproc_main_window.h"
#include "record_capture.h"
#include "state/scenario.h"
#include "state/ui/file_menu.h"
#include "state/ui/scenario_dialog.h"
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

  // An empty directory saves nothing and says nothing.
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

}  // namespace

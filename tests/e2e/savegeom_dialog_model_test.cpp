// The Save Geometric Entities dialog as real widgets in the real main window
// with the mixed-element model on the real stand-in server: the format
// menu sets the directions and the binary toggle, and Okay with VRML
// writes the shown parts' scene and records the "savegeom:" lines that,
// replayed, write the same file again; the maximum size it shows, left as
// it is, is one that Okay accepts.
#include <gtest/gtest.h>

#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>

#include "client/command_dlog.h"
#include "ui/menus.h"  // before editor_marks.h, which uses its rows
#include "editor_marks.h"
#include "harness.h"
#include "kept_value.h"
#include "state/ui/file_menu.h"
#include "inproc_main_window.h"
#include "model/part_table.h"
#include "model_window_test.h"
#include "output/savegeom.h"
#include "output/ui/savegeom_dlog.h"
#include "parts/read.h"
#include "record_capture.h"
#include "render/active.h"
#include "ui/widget_helpers.h"
#include "window_survey.h"

namespace {

class SavegeomDialogModel : public qtest::ModelWindowTest {
 protected:
  // The stand-in's free space, the limit: one whose two-decimal form rounds up.
  void SetUp() override {
    setenv("QUIVANE7_SERVER_FREE_MB", "76449.359375", 1);
    ModelWindowTest::SetUp();
    unsetenv("QUIVANE7_SERVER_FREE_MB");
    if (HasFatalFailure()) return;
    reset_server_maxfilesize();
    Recrdr = 0;
    for (int i = 0; i < Num_p_loaded; i++) actobj(parts[i]->number);
    file_save_geometricCB(nullptr, nullptr, nullptr);
    ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Save_geom_dialog); }));
  }
  void TearDown() override {
    savegeom_cancelCB(nullptr, nullptr, nullptr);
    // The dialog keeps its format and binary toggle from one opening to the
    // next: they are put back as the first opening shows them.
    if (Save_geom_dialog) {
      XtarvOptionMenuSetState(Save_geomformat_optmen, Save_geomformat_menu, 0, 1);
      XmToggleButtonSetState(Save_geombin_tggl, True, False);
    }
    reset_active_objects();
    ModelWindowTest::TearDown();
  }
  // The first line a label shows.
  static std::string first_line(const char *text) { return std::string(text).substr(0, std::string(text).find('\n')); }
  static std::string label_of(Widget w) {
    XmString s = nullptr;
    XtVaGetValues(w, XmNlabelString, &s, nullptr);
    char *t = nullptr;
    XmStringGetLtoR(s, (char *)XmFONTLIST_DEFAULT_TAG, &t);
    std::string out = t ? t : "";
    XtFree(t);
    XmStringFree(s);
    return out;
  }
};

TEST_F(SavegeomDialogModel, VrmlOkayWritesTheSceneAndRecordsItsLines) {
  // The first opening shows the case format with binary on.
  EXPECT_EQ(label_of(Save_geomdirect_label), first_line(Savegeom_case_directions));
  EXPECT_TRUE(XmToggleButtonGetState(Save_geombin_tggl));
  EXPECT_TRUE(XtIsSensitive(Save_geombin_tggl));
  XtarvOptionMenuSetState(Save_geomformat_optmen, Save_geomformat_menu, 1, 1);
  EXPECT_EQ(label_of(Save_geomdirect_label), first_line(Savegeom_vrml_directions));
  EXPECT_FALSE(XtIsSensitive(Save_geombin_tggl));
  EXPECT_FALSE(XtIsSensitive(Save_geomfilesize_text));  // single file is off
  ASSERT_GT(Num_active_objects, 0);

  qtest::TempDir files("qgeomdlg");
  const std::string prefix = files.file("scene");
  XmTextFieldSetString(Save_geomprefix_text, const_cast<char *>(prefix.c_str()));
  XmTextFieldSetString(Save_geomfilesize_text, const_cast<char *>("10"));
  const std::string lines = qtest::recorded_lines([] { savegeom_okayCB(nullptr, nullptr, nullptr); });
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_FALSE(XtIsManaged(Save_geom_dialog));
  const std::string first = qtest::read_file(prefix + ".wrl");
  EXPECT_EQ(qtest::count_of(first, "DEF Part"), Num_active_objects);
  EXPECT_EQ(lines, "savegeom: format vrml\nsavegeom: binary ON\nsavegeom: single_file OFF\n"
                   "savegeom: save_geometric_entities " + prefix + "\n");
  // The recorded lines write the same scene again, whatever range of
  // steps lines for an earlier model's longer time line left.
  ASSERT_EQ(remove((prefix + ".wrl").c_str()), 0);
  qtest::Kept<Savegeom_settings_rec> settings{Savegeom_settings};
  Savegeom_settings.begin_step = 1;
  Savegeom_settings.end_step = 3;
  for (const std::string &l : qtest::split_lines(lines)) ASSERT_GE(cmd_process(l.c_str()), 0) << l;
  const std::string again = qtest::read_file(prefix + ".wrl");
  EXPECT_EQ(again.substr(again.find("Background")), first.substr(first.find("Background")));
}

// The size field, greyed while single file is off (and with the time
// controls while there is one time step), still takes part in Okay: the
// limit it shows must pass the check against the server's limit.
TEST_F(SavegeomDialogModel, OkayWithTheShownMaximumSizeSaves) {
  char *shown = XmTextFieldGetString(Save_geomfilesize_text);
  EXPECT_STREQ(shown, "76449.35");
  XtFree(shown);
  XtarvOptionMenuSetState(Save_geomformat_optmen, Save_geomformat_menu, 1, 1);
  qtest::TempDir files("qgeomsize");
  const std::string prefix = files.file("shown");
  XmTextFieldSetString(Save_geomprefix_text, const_cast<char *>(prefix.c_str()));
  savegeom_okayCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_NE(qtest::read_file(prefix + ".wrl").find("#VRML V2.0"), std::string::npos);
}

}  // namespace

// The context entries of the real main window's File menu: Save > Context...
// shows "Save Current Context", whose Okay refuses an empty name and writes
// the context named in its field, recording the save as a comment; Restore >
// Context... plays the file chosen in the File Selection and records only
// its own line, and refuses a name it cannot read.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <X11/Xlib.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

#include "harness.h"
#include "inproc_main_window.h"
#include "model/palette.h"
#include "record_capture.h"
#include "state/ui/context_dialog.h"
#include "state/ui/file_menu.h"
#include "ui/file_select.h"
#include "xt_shell.h"

namespace {

class ContextDialog : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    qtest::xt_take_error();
    // The context saved holds the whole scene: a palette an earlier test
    // left without its variable would be saved and fail its lines when
    // played, and the failing line would wait for the user.
    remove_all_palettes();
  }
  void TearDown() override {
    for (Widget d : {Context_save_dialog, Fileselect_dialog})
      if (d && XtIsManaged(d)) XtUnmanageChild(d);
    qtest::xt_take_error();
  }
  qtest::TempDir dir_{"ctxdlg"};
};

TEST_F(ContextDialog, OkaySavesTheNamedContextAndRestoreRecordsItsOwnLine) {
  qtest::xt_activate(File_menu[6].widget);
  ASSERT_NE(Context_save_dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(Context_save_dialog));
  char *title = nullptr;
  XtVaGetValues(XtParent(Context_save_dialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Save Current Context");
  EXPECT_EQ(XtNameToWidget(Context_save_dialog, "ContextFileText"), Context_filename_text);
  EXPECT_NE(XtNameToWidget(Context_save_dialog, "ContextSelectFile"), nullptr);
  EXPECT_EQ(qtest::xt_field_text(Context_filename_text), "");

  // An empty name saves nothing.
  qtest::xt_activate(XtNameToWidget(Context_save_dialog, "ContextSaveOk"));
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Enter the name of the context file to save.");

  qtest::xt_activate(File_menu[6].widget);
  const std::string ctx = dir_.file("scene.ctx");
  XmTextFieldSetString(Context_filename_text, const_cast<char *>(ctx.c_str()));
  std::vector<std::string> saved = qtest::split_lines(qtest::recorded_lines(
      [] { qtest::xt_activate(XtNameToWidget(Context_save_dialog, "ContextSaveOk")); }));
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_FALSE(XtIsManaged(Context_save_dialog)) << "Okay hides the dialog";
  EXPECT_EQ(saved, (std::vector<std::string>{"#file: save_context " + ctx}));
  const std::string text = qtest::read_file(ctx);
  EXPECT_EQ(text.rfind("VERSION 7.100000\n", 0), 0u) << text;
  EXPECT_FALSE(qtest::read_file(ctx + "_view").empty());
  EXPECT_EQ(qtest::xt_field_text(Context_filename_text), ctx) << "the field keeps the name";

  qtest::xt_activate(File_menu[11].widget);
  ASSERT_NE(Fileselect_dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(Fileselect_dialog));
  fsel_set_text(Fileselect_file_text, ctx);
  std::vector<std::string> restored =
      qtest::split_lines(qtest::recorded_lines([] { qtest::xt_activate(Fileselect_okay_but); }));
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_FALSE(XtIsManaged(Fileselect_dialog));
  EXPECT_EQ(restored, (std::vector<std::string>{"file: restore_context " + ctx}));

  // A name that cannot be read is refused with its message.
  qtest::xt_activate(File_menu[11].widget);
  const std::string missing = dir_.file("missing.ctx");
  fsel_set_text(Fileselect_file_text, missing);
  qtest::xt_activate(Fileselect_okay_but);
  // Read whole: the box breaks the text after 75 characters, which a long
  // temporary folder reaches.
  EXPECT_EQ(qtest::xt_take_whole_error(), "ERROR: File '" + missing + "' cannot be read.");
}

}  // namespace

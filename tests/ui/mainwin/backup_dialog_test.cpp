// The full backup's entries in the real main window: File > Save > Full
// Backup... refuses before any server was connected and while interactive
// creation runs, else shows "Save Full Backup Archive" with its proposed
// names, and its Okay saves an archive with the names typed (here a session
// without a case server: the client archive and the information file);
// File > Restore > Full Backup... restores the file chosen in the File
// Selection; a shown dialog stops a backup, naming it.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <X11/Xlib.h>
#include <Xm/TextF.h>

#include <regex>
#include <string>

#include "app/ui/main_toggles.h"
#include "app/ui/qedit_icons.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "harness.h"
#include "fresh_variables.h"
#include "inproc_main_window.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "state/full_backup.h"
#include "state/ui/backup_dialog.h"
#include "state/ui/file_menu.h"
#include "state/ui/winpos.h"
#include "ui/connect_dialog.h"
#include "ui/file_select.h"
#include "ui/widgen.h"
#include "xt_shell.h"

namespace {

std::string text_of(Widget field) {
  char *v = XmTextFieldGetString(field);
  std::string s = v ? v : "";
  XtFree(v);
  return s;
}

class BackupDialog : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    qtest::xt_take_error();
    dismiss_registry_dialogs();
    keep_once_ = Connected_server_once;
    keep_mode_ = Current_mode;
    for (int c = 0; c < MAX_CASES; c++) keep_active_[c] = Case_info[c].active;
    // The variable table of a session without data, whatever table and
    // per-case counts earlier tests left: the archive holds both.
    variables_.keep();
  }
  void TearDown() override {
    Connected_server_once = keep_once_;
    for (int c = 0; c < MAX_CASES; c++) Case_info[c].active = keep_active_[c];
    Do_realtime_clips = -1;
    // A backup switches to Part mode.
    if (Current_mode != keep_mode_) qedit_switch_iconpanel_windep(keep_mode_, 0);
    for (Widget d : {Bkup_save_dialog, Connect_dialog, Fileselect_dialog})
      if (d && XtIsManaged(d)) XtUnmanageChild(d);
    qtest::xt_take_error();
    variables_.restore();
  }
  qtest::TempDir dir_{"bkupdlg"};
  qtest::Variables_kept variables_;

 private:
  // A backup refuses while a window of the dialog registry is up (a form
  // dialog managed): those an earlier test of the process left up, on any
  // X connection, are taken down, the large part list by its own close,
  // which gives the main window its lists back. The main windows (shells)
  // stay.
  static void dismiss_registry_dialogs() {
    if (Main_large_partlist_dialog && XtIsManaged(Main_large_partlist_dialog)) main_partlargelist_close();
    for (const Widgen_rec &row : Widgen_tbl) {
      Widget w = row.widget ? *row.widget : nullptr;
      if (w && !XtIsShell(w) && XtIsManaged(w)) XtUnmanageChild(w);
    }
  }

  int keep_once_ = 0;
  int keep_mode_ = 0;
  int keep_active_[MAX_CASES] = {};
};

TEST_F(BackupDialog, TheSaveDialogNeedsAServerOnceAndNoInteractiveCreation) {
  Connected_server_once = 0;
  qtest::xt_activate(File_menu[7].widget);
  EXPECT_EQ(qtest::xt_take_error(),
            "ERROR: Must be connected to the server to do this backup operation.");
  EXPECT_TRUE(!Bkup_save_dialog || !XtIsManaged(Bkup_save_dialog));
  Connected_server_once = 1;
  Do_realtime_clips = 0;
  qtest::xt_activate(File_menu[7].widget);
  EXPECT_NE(qtest::xt_take_error().find("All interactive part creation must be off to do a Full"),
            std::string::npos);
  EXPECT_TRUE(!Bkup_save_dialog || !XtIsManaged(Bkup_save_dialog));
}

TEST_F(BackupDialog, OkayInTheDialogSavesWithTheNamesTyped) {
  Connected_server_once = 1;
  for (int c = 0; c < MAX_CASES; c++) Case_info[c].active = 0;  // no case server to ask
  qtest::xt_activate(File_menu[7].widget);
  EXPECT_EQ(qtest::xt_take_error(), "");
  ASSERT_NE(Bkup_save_dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(Bkup_save_dialog));
  char *title = nullptr;
  XtVaGetValues(XtParent(Bkup_save_dialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Save Full Backup Archive");
  EXPECT_TRUE(std::regex_match(text_of(Bkup_saveinfofile_text),
                               std::regex("quivane[0-9]{4}_[0-9]{4}\\.archive")))
      << text_of(Bkup_saveinfofile_text);
  EXPECT_EQ(text_of(Bkup_savefendfile_text), ".");
  EXPECT_EQ(text_of(Bkup_savebendfile_text), ".");
  for (const char *b : {"BkupSaveInfoFileButton", "BkupSaveClientDirButton", "BkupSaveServerDirButton"})
    EXPECT_NE(XtNameToWidget(Bkup_save_dialog, (std::string("*") + b).c_str()), nullptr) << b;

  const std::string info = dir_.file("dlg.archive");
  XmTextFieldSetString(Bkup_saveinfofile_text, const_cast<char *>(info.c_str()));
  XmTextFieldSetString(Bkup_savefendfile_text, const_cast<char *>(dir_.path().c_str()));
  qtest::xt_activate(XtNameToWidget(Bkup_save_dialog, "BkupSaveOk"));
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(Command_proc_err, 0);
  EXPECT_FALSE(XtIsManaged(Bkup_save_dialog)) << "the save hides the dialog";
  const std::string text = qtest::read_file(info);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex("\nclient (.*quivane[0-9_]+\\.clientbkup)\n")))
      << text;
  EXPECT_EQ(m[1].str().substr(0, dir_.path().size()), dir_.path()) << "the client directory typed";
  EXPECT_GT(qtest::read_file(m[1].str()).size(), 62u) << "the client archive";

  // The restore chosen in the File Selection reads it back.
  qtest::xt_activate(File_menu[12].widget);
  ASSERT_NE(Fileselect_dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(Fileselect_dialog));
  fsel_set_text(Fileselect_file_text, info);
  qtest::xt_activate(Fileselect_okay_but);
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(Command_proc_err, 0);
  EXPECT_FALSE(XtIsManaged(Fileselect_dialog));
}

TEST_F(BackupDialog, AShownDialogStopsABackupAndIsNamed) {
  EXPECT_EQ(check_dialog_state(), 1);
  qtest::xt_activate(File_menu[1].widget);  // Connect Server...
  ASSERT_NE(Connect_dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(Connect_dialog));
  EXPECT_EQ(check_dialog_state(), -1);
  // The box shows its first line; the dialog is named on the next one
  // (the text is checked whole in tests/unit/state/winpos_file_test.cpp).
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: To do a backup operation all dialogs must be dismissed.");
  Connected_server_once = 1;
  const std::string info = dir_.file("never.archive");
  snprintf(Bkup_autorestore_name, sizeof Bkup_autorestore_name, "%s", info.c_str());
  Command_proc_err = 0;
  bkup_saverestore_doit(2, 0);
  EXPECT_EQ(Command_proc_err, 1) << "refused while the dialog is up";
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: To do a backup operation all dialogs must be dismissed.");
}

}  // namespace

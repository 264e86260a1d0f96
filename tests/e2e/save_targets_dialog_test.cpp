// The saves reached only from a window, each made through its window in the
// client's main window built in this process, against every kind of target
// (save_targets.h): the Command dialog's Record field, Prefs > Save Window
// Positions, a general preference changed from the Prefs menu, the Data
// Reader Preferences' Save, a colour cell set in the Color Selector, the
// mouse button roles and the icon panels' preferences saved as defaults,
// and the message window's Save Text To File.  A link stays a link and the file it
// names is written, a file keeps its mode; a FIFO, a directory, a device and
// a missing folder are refused with an error box that says what the target
// is, and are left as they were.  The saves made by command lines are walked
// by save_targets_test.cpp.
#include <gtest/gtest.h>

#include <Xm/Xm.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "client/startup.h"
#include "data/reader_prefs.h"
#include "data/ui/readerpref_dialog.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "save_targets.h"
#include "model/tools.h"
#include "state/prefs.h"
#include "state/ui/file_menu.h"
#include "state/ui/iconpanel.h"
#include "state/winpos.h"
#include "app/ui/iconbar_prefs.h"
#include "state/iconbar_files.h"
#include "state/ui/mousekey_dialog.h"
#include "ui/color_chooser.h"
#include "ui/command_dialog.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/message_window.h"
#include "xt_shell.h"

namespace {

using qtest::SaveTarget;

Widget prefs_row(const char *label) {
  for (const Menu_item_rec &r : Prefs_menu)
    if (r.label && std::string(r.label) == label) return r.widget;
  return nullptr;
}

// Presses Okay in each "already exists" question shown while it lives: the
// saves ask before a file is replaced.
class OkayQuestions {
 public:
  OkayQuestions() { arm(); }
  ~OkayQuestions() { *alive_ = false; }

 private:
  void arm() {
    std::shared_ptr<bool> alive = alive_;
    qtest::xt_app_when(App_con, [alive] { return !*alive || (Warn_dialog && XtIsManaged(Warn_dialog)); },
                   [this, alive] {
                     if (!*alive) return;
                     qtest::xt_activate(XmMessageBoxGetChild(Warn_dialog, XmDIALOG_OK_BUTTON));
                     arm();
                   });
  }
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The user's home for a save that writes there, put back when done.
class HomeAt {
 public:
  explicit HomeAt(const std::string &home) {
    memcpy(saved_, User_home_directory, sizeof saved_);
    snprintf(User_home_directory, HOME_DIR_TEXT, "%s", home.c_str());
  }
  ~HomeAt() { memcpy(User_home_directory, saved_, sizeof saved_); }

 private:
  char saved_[HOME_DIR_TEXT];
};

// The name typed into the File Selection dialog the last step brought up, then its Okay.
void choose_file(const std::string &path) {
  ASSERT_TRUE(Fileselect_dialog && XtIsManaged(Fileselect_dialog)) << "no File Selection dialog";
  XmTextFieldSetString(Fileselect_file_text, const_cast<char *>(path.c_str()));
  qtest::xt_activate(Fileselect_okay_but);
}

struct DialogSave {
  const char *name;
  // The file written for a save whose place (a folder) is base.
  std::function<std::string(const std::string &base)> written;
  // The save, made through its window, into base.
  std::function<void(const std::string &base)> save;
};

TEST(SaveTargetsDialogs, EverySaveFromAWindowAgainstEveryKindOfTarget) {
  ASSERT_TRUE(qtest::inproc_main_window());
  // The Command dialog shown, as File > Command... shows it.
  ASSERT_TRUE(qtest::xt_activate(File_menu[0].widget));
  ASSERT_NE(Cmd_record_tggl, nullptr);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  qtest::TempDir work("qsavedlg");
  // The window positions go to a copy in the current folder when there is one.
  ASSERT_EQ(chdir(work.path().c_str()), 0);

  const std::string prefs_dir = std::string("/") + Quivane_resource_directory + "/";
  const std::vector<DialogSave> saves = {
      {"command record (Command dialog's Record field)",
       [](const std::string &b) { return b + "/record.cmd"; },
       [](const std::string &b) {
         XmTextFieldSetString(Cmd_recordfile_text, const_cast<char *>((b + "/record.cmd").c_str()));
         qtest::xt_toggle(Cmd_record_tggl, True);
         choose_file(b + "/record.cmd");
         cmd_entry_execute_motif("view_transf: rotate 1 0 0");
         qtest::xt_toggle(Cmd_record_tggl, False);
       }},
      {"window positions (Prefs > Save Window Positions)",
       [prefs_dir](const std::string &b) { return b + prefs_dir + WINPOS_FILE; },
       [](const std::string &b) {
         HomeAt home(b);
         qtest::xt_activate(prefs_row("Save Window Positions"));
       }},
      {"general preferences (Prefs > Plane Tool Filled)",
       [prefs_dir](const std::string &b) { return b + prefs_dir + GENERAL_PREFS_FILE; },
       [](const std::string &b) {
         HomeAt home(b);
         Widget w = prefs_row("Plane Tool Filled");
         const Boolean was = XmToggleButtonGetState(w);
         const int solid = Plane_solid;
         qtest::xt_toggle(w, !was);
         XmToggleButtonSetState(w, was, False);  // the setting as it was, not saved again
         Plane_solid = solid;
       }},
      {"reader preferences (Data Reader Preferences' Save)",
       [prefs_dir](const std::string &b) { return b + prefs_dir + READER_PREF_FILE; },
       [](const std::string &b) {
         HomeAt home(b);
         gen_datareaderpref_dialog();
         XtManageChild(Data_readerpref_dialog);
         qtest::xt_activate(XtNameToWidget(Data_readerpref_dialog, "*DataReadPrefSavePushBG"));
       }},
      {"colour cells (a cell pressed with Change Color Cell on)",
       [prefs_dir](const std::string &b) { return b + prefs_dir + COLORSEL_CELL_FILE; },
       [](const std::string &b) {
         HomeAt home(b);
         // The press as the mix area takes it, at the middle of the grid's
         // first cell.
         Colorsel_layout_rec l{};
         colorsel_layout(300, 200, 0, 40, &l);
         Colorselect_set_colorcell = 1;
         colorsel_pick(&l, COLORSEL_GRID, l.grid_left + 1, l.grid_top - 1);
         Colorselect_set_colorcell = 0;
       }},
      {"mouse button roles (Mouse And Keyboard preferences' Save As Default)",
       [prefs_dir](const std::string &b) { return b + prefs_dir + "quivane.mouse.map"; },
       [](const std::string &b) {
         HomeAt home(b);
         gwinpref_mousekey_manageCB(nullptr, nullptr, nullptr);
         qtest::xt_activate(XtNameToWidget(Gwin_mskeypref_dialog, "*GwinMsKeySavePushBG"));
       }},
      {"icon panel preferences (Icon Panel Preferences' Save As Default, the Main Feature bar)",
       [prefs_dir](const std::string &b) { return b + prefs_dir + Iconbar_tbl[0].file; },
       [](const std::string &b) {
         HomeAt home(b);
         iconpanel_pref_manageCB(nullptr, nullptr, nullptr);
         qtest::xt_activate(XtNameToWidget(Iconpanel_pref_dialog, "*IconPnlPrefSavePushBG"));
         XtUnmanageChild(Iconpanel_pref_dialog);
       }},
      {"message text (message window's Save Text To File)",
       [](const std::string &b) { return b + "/messages.txt"; },
       [](const std::string &b) {
         main_messagewintext_saveCB(nullptr, nullptr, nullptr);
         choose_file(b + "/messages.txt");
       }},
  };

  std::vector<std::string> walked;
  int row = 0;
  for (const DialogSave &s : saves) {
    for (const SaveTarget &t : qtest::save_targets()) {
      SCOPED_TRACE(std::string(s.name) + " into " + t.name);
      const std::string folder = work.file("s" + std::to_string(row++));
      ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
      const std::string base = t.missing_folder() ? folder + "/no-such-folder" : folder;
      const std::string at = s.written(base);
      if (!t.missing_folder()) qtest::make_parents(at, folder);
      const qtest::TargetState made = qtest::make_target(t, at, true);
      qtest::xt_take_whole_error();
      {
        OkayQuestions okay;
        s.save(base);
      }
      const std::string said = qtest::xt_take_whole_error();
      qtest::expect_target_outcome(t, made, said.empty(), said);
      if (Fileselect_dialog && XtIsManaged(Fileselect_dialog)) XtUnmanageChild(Fileselect_dialog);
    }
    walked.push_back(s.name);
  }
  ASSERT_EQ(chdir(here), 0);
  std::string list;
  for (const std::string &n : walked) list += "  " + n + "\n";
  printf("Saves from windows walked, each into %zu kinds of target:\n%s",
         qtest::save_targets().size(), list.c_str());
}

}  // namespace

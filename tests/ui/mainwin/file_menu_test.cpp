// The File menu of the real main window: its rows in order as the menu
// shows them (labels, mnemonics, the two submenus, every row sensitive),
// the rows that open the command, connection, image, geometry and
// data dialogs (the data rows without a server), and the quit confirmation
// that Cancel leaves.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <X11/Xlib.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>

#include <string>
#include <vector>

#include "app/ui/main_window.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/cmd_play.h"
#include "client/conect.h"
#include "client/startup.h"
#include "inproc_main_window.h"
#include "output/ui/image_dialogs.h"
#include "output/ui/savegeom_dlog.h"
#include "model/case_files.h"
#include "state/ui/file_menu.h"
#include "ui/command_dialog.h"
#include "ui/connect_dialog.h"
#include "ui/file_select.h"
#include "ui/interf_init.h"
#include "xt_shell.h"

namespace {

// One entry as the menu shows it; the rows of a submenu follow their
// cascade with depth 1.
struct Entry {
  std::string label;
  char mnemonic;
  bool sensitive;
  int depth;
  bool operator==(const Entry &o) const {
    return label == o.label && mnemonic == o.mnemonic && sensitive == o.sensitive &&
           depth == o.depth;
  }
};

std::ostream &operator<<(std::ostream &os, const Entry &e) {
  return os << "{\"" << e.label << "\" '" << e.mnemonic << "' "
            << (e.sensitive ? "sensitive" : "insensitive") << " depth " << e.depth << "}";
}

Widget submenu_of(Widget cascade) {
  Widget pane = nullptr;
  XtVaGetValues(cascade, XmNsubMenuId, &pane, nullptr);
  return pane;
}

// The entries of a pulldown pane in the order they are shown, submenus
// walked in place (tear-off controls are not children).
void walk(Widget pane, int depth, std::vector<Entry> *out) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++) {
    if (!XtIsManaged(kids[i])) continue;
    KeySym mn = 0;
    XtVaGetValues(kids[i], XmNmnemonic, &mn, nullptr);
    out->push_back({qtest::xt_label_text(kids[i]), static_cast<char>(mn),
                    XtIsSensitive(kids[i]) == True, depth});
    if (Widget sub = submenu_of(kids[i])) walk(sub, depth + 1, out);
  }
}

class FileMenu : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(qtest::inproc_main_window()); }
  void TearDown() override {
    qtest::xt_take_error();
    for (Widget d : {Command_dialog, Connect_dialog, Fileselect_dialog, File_quit_dialog})
      if (d && XtIsManaged(d)) XtUnmanageChild(d);
  }
};

TEST_F(FileMenu, RowsInTheirOrderWithMnemonicsAndTheLaterOnesInsensitive) {
  Widget file = qtest::main_menu_cascade("File");
  ASSERT_NE(file, nullptr);
  KeySym mn = 0;
  XtVaGetValues(file, XmNmnemonic, &mn, nullptr);
  EXPECT_EQ(mn, (KeySym)'F');
  std::vector<Entry> shown;
  walk(submenu_of(file), 0, &shown);
  const std::vector<Entry> want = {
      {"Command...", 'C', true, 0},
      {"Connect Server...", 'o', true, 0},
      {"Data (Reader)...", 'D', true, 0},
      {"Data (Part Loader)...", 'a', true, 0},
      {"Print/Save Image...", 'P', true, 0},
      {"Save", 'B', true, 0},
      {"Context...", 'C', true, 1},
      {"Full Backup...", 'F', true, 1},
      {"Geometric Entities...", 'G', true, 1},
      {"Scenario...", 'S', true, 1},
      {"Restore", 'B', true, 0},
      {"Context...", 'C', true, 1},
      {"Full Backup...", 'F', true, 1},
      {"Quit...", 'Q', true, 0},
  };
  EXPECT_EQ(shown, want);
}

TEST_F(FileMenu, RowsOpenTheCommandConnectionAndDataDialogs) {
  // "Command..." shows the dialog and brings its fields up to date.
  qtest::xt_activate(File_menu[0].widget);
  ASSERT_NE(Command_dialog, nullptr);
  const int kept_delay = Cmd_play_delay_time;
  Cmd_play_delay_time = 37;
  qtest::xt_activate(File_menu[0].widget);
  EXPECT_TRUE(XtIsManaged(Command_dialog));
  EXPECT_EQ(qtest::xt_field_text(Cmd_delay_text), "  37");
  Cmd_play_delay_time = kept_delay;

  qtest::xt_activate(File_menu[1].widget);
  ASSERT_NE(Connect_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Connect_dialog));

  // The image and geometry rows build their dialogs, fill and show them.
  qtest::xt_activate(File_menu[4].widget);
  ASSERT_NE(Imagesavprnt_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Imagesavprnt_dialog));
  XtUnmanageChild(Imagesavprnt_dialog);
  qtest::xt_activate(File_menu[8].widget);
  ASSERT_NE(Save_geom_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Save_geom_dialog));
  XtUnmanageChild(Save_geom_dialog);
  EXPECT_EQ(qtest::xt_take_error(), "");

  // The data rows need a server and data read: without them they say so
  // (with a server the reader's file selection opens: tests/e2e).
  ASSERT_EQ(Online[Case_num + 1], 0);
  qtest::xt_activate(File_menu[2].widget);
  EXPECT_EQ(qtest::xt_take_error(),
            "ERROR: File Select: Must be connected to the server to select files.");
  ASSERT_EQ(Gexist[Case_num], 0);
  qtest::xt_activate(File_menu[3].widget);
  EXPECT_EQ(qtest::xt_take_error(),
            "ERROR: Must have data read in before bring up the part builder.");
}

// Clicked while command lines run (a played file or a driven line serves
// the menu between its steps), the row asks all the same.
TEST_F(FileMenu, QuitAsksAlsoWhileCommandLinesRun) {
  ASSERT_NE(File_quit_dialog, nullptr) << "built with the menu";
  ASSERT_FALSE(XtIsManaged(File_quit_dialog));
  // A quit that began is refused at its first step, so the test lives on.
  static int quits = 0;
  const Startup_calls_rec kept = Startup_calls;
  Startup_calls.quit_prepare = [] { return ++quits, -1; };
  screen_commands_begin();
  qtest::xt_activate(File_menu[13].widget);
  const bool asked = XtIsManaged(File_quit_dialog);
  screen_commands_end();
  Startup_calls = kept;
  EXPECT_EQ(quits, 0) << "the quit began without asking";
  ASSERT_TRUE(asked);
  qtest::xt_activate(XtNameToWidget(File_quit_dialog, "Cancel"));
  EXPECT_FALSE(XtIsManaged(File_quit_dialog));
}

TEST_F(FileMenu, QuitAsksAndCancelKeepsTheRunGoing) {
  ASSERT_NE(File_quit_dialog, nullptr) << "built with the menu";
  EXPECT_FALSE(XtIsManaged(File_quit_dialog));
  qtest::xt_activate(File_menu[13].widget);
  ASSERT_TRUE(XtIsManaged(File_quit_dialog));
  char *title = nullptr;
  XtVaGetValues(XtParent(File_quit_dialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Quit Confirmation");
  EXPECT_EQ(qtest::xt_label_text(XtNameToWidget(File_quit_dialog, "QuitLabel")),
            "Do you really want to exit?");
  Widget mark = XtNameToWidget(File_quit_dialog, "QuitPixmapLabel");
  ASSERT_NE(mark, nullptr);
  unsigned char type = 0;
  Pixmap pm = 0;
  XtVaGetValues(mark, XmNlabelType, &type, XmNlabelPixmap, &pm, nullptr);
  EXPECT_EQ(type, XmPIXMAP);
  Window root;
  int px, py;
  unsigned int pw = 0, ph = 0, border, depth;
  ASSERT_TRUE(XGetGeometry(XtDisplay(mark), pm, &root, &px, &py, &pw, &ph, &border, &depth));
  EXPECT_EQ(pw * 100 + ph, 2222u) << "the question mark is 22 x 22";
  ASSERT_NE(XtNameToWidget(File_quit_dialog, "Yes"), nullptr);
  qtest::xt_activate(XtNameToWidget(File_quit_dialog, "Cancel"));
  EXPECT_FALSE(XtIsManaged(File_quit_dialog));
}

}  // namespace

// The Help pulldown on a real X server: its entries start the viewer
// stand-in under the installation directory with the window geometry and
// the topic's document as separate arguments (also when the directory holds
// blanks and shell characters), a missing topic gives the error box, and the
// version and information dialogs are built once.
#include <gtest/gtest.h>

#include <Xm/RowColumn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xutil.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/ui/iconbar_prefs.h"
#include "client/startup.h"
#include "harness.h"
#include "ui/command_dialog.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/maker_info.h"
#include "ui/menus.h"
#include "kept_value.h"
#include "screenshot.h"
#include "xt_shell.h"

namespace {

class HelpMenu : public testing::Test {
 protected:
  void SetUp() override {
    s = &qtest::xt_shell();
    ASSERT_TRUE(s->ok);
    // This suite's own menu bar, built once; the Help menu of a main window
    // an earlier test built is not this bar's.
    if (!menubar) {
      menubar = XmCreateMenuBar(s->form, const_cast<char *>("mainMenuBar"), nullptr, 0);
      XtManageChild(menubar);
      create_help_interf(menubar);
    }
    log = dir.file("viewer.log");
    setenv("QUIVANE7_HELP_VIEWER_LOG", log.c_str(), 1);
    home_ = std::make_unique<qtest::Kept<decltype(Quivane_home_directory)>>(Quivane_home_directory);
    small_ = std::make_unique<qtest::Kept<int>>(Small_screen);
  }
  // Lines the viewer logged, once n of them are there (each write of the
  // log looked at; a minute at most).
  std::string viewer_lines(int n) {
    qtest::wait_for_files({dir.path()}, [this, n] { return qtest::count_of(qtest::read_file(log), "\n") >= n; },
                          60000);
    return qtest::read_file(log);
  }
  void TearDown() override { unsetenv("QUIVANE7_HELP_VIEWER_LOG"); }
  qtest::XtShell *s = nullptr;
  static Widget menubar;
  qtest::TempDir dir{"qhelp"};
  // The installation and the screen size the tests point the help at,
  // kept once the shell is up.
  std::unique_ptr<qtest::Kept<decltype(Quivane_home_directory)>> home_;
  std::unique_ptr<qtest::Kept<int>> small_;
  std::string log;
};

Widget HelpMenu::menubar = nullptr;

// An installation directory holding only the viewer stand-in.
std::string make_installation(const std::string &root) {
  std::string bin = root + "/doc/Acrobat/bin";
  for (std::string d : {root, root + "/doc", root + "/doc/Acrobat", bin}) mkdir(d.c_str(), 0755);
  std::string viewer = bin + "/acroread";
  qtest::write_file(viewer, qtest::read_file(qtest::source_home() + "/bin/acroread"));
  chmod(viewer.c_str(), 0755);
  return root;
}

TEST_F(HelpMenu, EntriesStartTheViewerWithOneArgumentPerPath) {
  Widget help = nullptr;
  XtVaGetValues(menubar, XmNmenuHelpWidget, &help, nullptr);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(qtest::xt_label_text(help), "Help");

  const std::string tricky = make_installation(dir.path() + "/inst dir;$(touch pwned)&'q\"");
  struct Case {
    const char *name;
    std::string home;
    int small_screen;
    int row;
    std::string logged;
  } cases[] = {
      {"installed stand-in", qtest::source_home(), 0, 7,
       "<-geometry><984x984+0+0><" + qtest::source_home() + "/doc/OnlineHelp/UM-IX.pdf>"},
      {"small screen", qtest::source_home(), 1, 7,
       "<-geometry><984x745+0+0><" + qtest::source_home() + "/doc/OnlineHelp/UM-IX.pdf>"},
      {"release notes", qtest::source_home(), 0, 0,
       "<-geometry><984x984+0+0><" + qtest::source_home() + "/doc/OnlineHelp/release_notes.pdf>"},
      {"blanks and shell characters", tricky, 0, 8,
       "<-geometry><984x984+0+0><" + tricky + "/doc/OnlineHelp/UM-Lic-SM-Agr.pdf>"},
  };
  int n = 0;
  std::string expected;
  for (const Case &c : cases) {
    snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", c.home.c_str());
    Small_screen = c.small_screen;
    qtest::xt_activate(Help_menu[c.row].widget);
    expected += c.logged + "\n";
    EXPECT_EQ(viewer_lines(++n), expected) << c.name;
  }
  Small_screen = 0;
  struct stat st;
  EXPECT_NE(stat("pwned", &st), 0);
  EXPECT_NE(stat((dir.path() + "/pwned").c_str(), &st), 0);
  EXPECT_NE(access((qtest::source_home() + "/doc/OnlineHelp/UM-IX.pdf").c_str(), R_OK), -1);
}

TEST_F(HelpMenu, DialogHelpButtonsShowTheirOwnTopics) {
  snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", qtest::source_home().c_str());
  Small_screen = 0;
  cmd_gen_interf();
  gen_iconpanelpref_dialog();
  ASSERT_NE(Command_dialog, nullptr);
  ASSERT_NE(Iconpanel_pref_dialog, nullptr);
  struct Case {
    Widget dialog;
    const char *button;
    const char *topic;
  } cases[] = {
      {Command_dialog, "*Help", "HT-Save-CmdFile"},
      {Iconpanel_pref_dialog, "IconPnlPrefHelpPushBG", "HT-Config-IconBar"},
  };
  int n = 0;
  std::string expected;
  for (const Case &c : cases) {
    Widget help = XtNameToWidget(c.dialog, c.button);
    ASSERT_NE(help, nullptr) << c.topic;
    // The person presses Help in the dialog on the screen.
    const std::vector<Widget> shown = qtest::show_where_it_lies(help);
    ASSERT_TRUE(qtest::xt_wait_for([help] { return qtest::why_not_pressable(help).empty(); }))
        << c.topic << ": " << qtest::why_not_pressable(help);
    qtest::xt_activate(help);
    for (auto w = shown.rbegin(); w != shown.rend(); ++w) XtUnmanageChild(*w);
    expected += "<-geometry><984x984+0+0><" + qtest::source_home() + "/doc/OnlineHelp/" + c.topic +
                ".pdf>\n";
    EXPECT_EQ(viewer_lines(++n), expected) << c.topic;
  }
}

TEST_F(HelpMenu, NoTopicGivesTheErrorBox) {
  info_manCB(nullptr, nullptr, nullptr);
  ASSERT_NE(Disperr_errlabel, nullptr);
  // Taken down once read: a box left up would be the next test's error.
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Help information is not currently available for this area.");
  // A topic asked for afterwards starts the one viewer the log shows: a
  // viewer the missing topic had started would have been started first.
  snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", qtest::source_home().c_str());
  Small_screen = 0;
  qtest::xt_activate(Help_menu[0].widget);
  EXPECT_EQ(viewer_lines(1), "<-geometry><984x984+0+0><" + qtest::source_home() +
                                 "/doc/OnlineHelp/release_notes.pdf>\n");
}

// A viewer that cannot start is said in the error box, not only on standard
// error: the viewer program the script names is not installed, or the
// installation has no viewer script at all.
TEST_F(HelpMenu, AMissingViewerIsSaidInTheErrorBox) {
  const char *before = getenv("QUIVANE7_HELP_VIEWER");
  std::string kept = before ? before : "";
  const std::string home_before = Quivane_home_directory;
  const std::string bare = dir.path() + "/bare";
  mkdir(bare.c_str(), 0755);
  struct Case {
    const char *name;
    std::string home;
    const char *viewer;
    std::string error;
  } cases[] = {
      {"viewer program not installed", qtest::source_home(), "qvn-no-such-viewer",
       "ERROR: The PDF viewer \"qvn-no-such-viewer\" that shows the help documents is not "
       "installed: install xpdf, or name another viewer in QUIVANE7_HELP_VIEWER."},
      {"no viewer script", bare, "none",
       "ERROR: The help viewer " + bare + "/doc/Acrobat/bin/acroread cannot be started: No such "
       "file or directory."},
  };
  for (const Case &c : cases) {
    snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", c.home.c_str());
    setenv("QUIVANE7_HELP_VIEWER", c.viewer, 1);
    qtest::xt_activate(Help_menu[6].widget);  // "User Manual Table of Contents..."
    EXPECT_EQ(qtest::xt_take_whole_error(), c.error) << c.name;
  }
  if (before)
    setenv("QUIVANE7_HELP_VIEWER", kept.c_str(), 1);
  else
    unsetenv("QUIVANE7_HELP_VIEWER");
  snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", home_before.c_str());
}

// The top-level window of class window_class, at least min_width pixels
// wide and whose name holds name_part, mapped on the display watched (its
// root's structure events selected before the request): waits for its map
// event, at most 60 s times the patience.  None when none came.
Window wait_for_mapped(Display *watch, const std::string &window_class, int min_width,
                       const std::string &name_part) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qtest::patient_ms(60000));
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(watch)) {
      XEvent e;
      XNextEvent(watch, &e);
      if (e.type != MapNotify) continue;
      XClassHint hint{};
      if (!XGetClassHint(watch, e.xmap.window, &hint)) continue;
      bool found = hint.res_class && window_class == hint.res_class;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
      char *name = nullptr;
      if (found && XFetchName(watch, e.xmap.window, &name) && name) {
        found = std::string(name).find(name_part) != std::string::npos;
        XFree(name);
      } else {
        found = false;
      }
      XWindowAttributes at;
      if (found && XGetWindowAttributes(watch, e.xmap.window, &at) && at.width >= min_width)
        return e.xmap.window;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(watch), &fds);
    timeval tv{0, 200000};
    select(ConnectionNumber(watch) + 1, &fds, nullptr, nullptr, &tv);
  }
  return None;
}

// Dark (text) and light (paper) pixels of a window as the screen shows it.
void count_ink(Display *dpy, Window w, long *dark, long *light) {
  *dark = *light = 0;
  XWindowAttributes at;
  if (!XGetWindowAttributes(dpy, w, &at)) return;
  XImage *img = XGetImage(dpy, w, 0, 0, at.width, at.height, AllPlanes, ZPixmap);
  if (!img) return;
  for (int y = 0; y < at.height; y++)
    for (int x = 0; x < at.width; x++) {
      unsigned long p = XGetPixel(img, x, y);
      int sum = ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
      if (sum < 150) ++*dark;
      if (sum > 700) ++*light;
    }
  XDestroyImage(img);
}

TEST_F(HelpMenu, ATopicOpensInTheViewerWithItsPageOnScreen) {
  Display *watch = XOpenDisplay(nullptr);
  ASSERT_NE(watch, nullptr);
  XSelectInput(watch, DefaultRootWindow(watch), SubstructureNotifyMask);
  XSync(watch, False);
  snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", qtest::source_home().c_str());
  Small_screen = 0;
  // The installed viewer itself, as a user's client starts it.
  const char *before = getenv("QUIVANE7_HELP_VIEWER");
  std::string kept = before ? before : "";
  unsetenv("QUIVANE7_HELP_VIEWER");
  qtest::xt_activate(Help_menu[6].widget);  // "User Manual Table of Contents..."
  if (before) setenv("QUIVANE7_HELP_VIEWER", kept.c_str(), 1);

  EXPECT_EQ(viewer_lines(1),
            "<-geometry><984x984+0+0><" + qtest::source_home() + "/doc/OnlineHelp/UM-TOC.pdf>\n");
  // The viewer maps the document's window, named after it, once it has read
  // the document.
  Window viewer = wait_for_mapped(watch, "Xpdf", 900, "UM-TOC.pdf");
  ASSERT_NE(viewer, None) << "the PDF viewer's window showing UM-TOC.pdf was not mapped";
  XWindowAttributes at;
  ASSERT_TRUE(XGetWindowAttributes(watch, viewer, &at));
  EXPECT_EQ(at.width, 984);
  EXPECT_EQ(at.height, 984);
  // The page is painted as the viewer handles the window's first exposure;
  // another program's painting sends this connection no event: the window
  // is looked at again each time the X server reports a drawing, until it
  // shows text, dark on light.
  long dark = 0, light = 0;
  qtest::wait_for_screen(DisplayString(watch), [&] {
    count_ink(watch, viewer, &dark, &light);
    return dark > 500 && light > 50000;
  }, 60000);
  EXPECT_GT(dark, 500) << "no text on the viewer's page";
  EXPECT_GT(light, 50000) << "no page in the viewer's window";
  XKillClient(watch, viewer);
  XCloseDisplay(watch);
}

TEST_F(HelpMenu, VersionAndInformationDialogsAreBuiltOnce) {
  qtest::xt_activate(Help_menu[9].widget);
  ASSERT_NE(Version_dialog, nullptr);
  Widget first = Version_dialog;
  EXPECT_TRUE(XtIsManaged(Version_dialog));
  EXPECT_EQ(qtest::xt_label_text(XtNameToWidget(Version_dialog, "Version1Label")), "Quivane Version 7.1.0");
  qtest::xt_activate(XtNameToWidget(Version_dialog, "Close"));
  EXPECT_FALSE(XtIsManaged(Version_dialog));
  qtest::xt_activate(Help_menu[9].widget);
  EXPECT_EQ(Version_dialog, first);
  EXPECT_TRUE(XtIsManaged(Version_dialog));
  qtest::xt_activate(XtNameToWidget(Version_dialog, "Close"));

  qtest::xt_activate(Help_menu[10].widget);
  ASSERT_NE(Cominfo_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Cominfo_dialog));
  EXPECT_EQ(qtest::xt_label_text(XtNameToWidget(Cominfo_dialog, "ComInfo1Label")),
            "******** ZUB Information ********");
  EXPECT_EQ(qtest::xt_label_text(XtNameToWidget(Cominfo_dialog, "ComInfo9Label")), "*** Support");
  qtest::xt_activate(XtNameToWidget(Cominfo_dialog, "Close"));
  EXPECT_FALSE(XtIsManaged(Cominfo_dialog));
}

}  // namespace

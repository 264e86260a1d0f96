// The window-positions file between two runs: Prefs > General User
// Interface > Save Window Positions in a main window writes the windows as
// they are, the sections' states after the marker; a new start of the real
// client (its own Xvfb, no window manager) reads that file before its first
// window and places its main window by it, the window manager's offsets
// applied as at every start; and a place saved by hand comes back at every
// start after, saved again and again.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <regex>
#include <string>

#include "client/startup.h"
#include "client_proc.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "state/ui/iconpanel.h"
#include "state/winpos.h"
#include "ui/command_dialog.h"
#include "ui/menus.h"
#include "toplevel_windows.h"
#include "user_client.h"
#include "xtest_pointer.h"
#include "xt_shell.h"

namespace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The viewable top-level window titled "Quivane" on the display, once it
// shows (a minute at most, woken by the windows' map events); false when it
// never does.
bool main_window_rect(const std::string &display, Rect *r) {
  qtest::Toplevel_rect t;
  if (!qtest::wait_for_viewable_window(display, "Quivane", &t, 60000)) return false;
  *r = Rect{t.x, t.y, t.width, t.height};
  return true;
}

Widget prefs_row(const char *label) {
  for (const Menu_item_rec &r : Prefs_menu)
    if (r.label && std::string(r.label) == label) return r.widget;
  return nullptr;
}

TEST(WindowPositions, SavedPositionsPlaceTheMainWindowAtTheNextStart) {
  // The Command dialog stands for a dialog not built yet: once an earlier
  // test of this process built it, the test runs in a process of its own.
  if (Command_dialog && qtest::test_ran_alone()) return;
  ASSERT_TRUE(qtest::inproc_main_window());
  qtest::TempDir home("qwinpos");
  ASSERT_EQ(mkdir(home.file(".quivane7").c_str(), 0700), 0);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(home.path().c_str()), 0);  // no copy in the current directory
  char saved_home[HOME_DIR_TEXT];
  memcpy(saved_home, User_home_directory, sizeof saved_home);
  snprintf(User_home_directory, HOME_DIR_TEXT, "%s", home.path().c_str());
  Widget save = prefs_row("Save Window Positions");
  ASSERT_NE(save, nullptr);
  qtest::xt_activate(save);
  EXPECT_EQ(qtest::xt_take_error(), "");
  memcpy(User_home_directory, saved_home, sizeof saved_home);
  ASSERT_EQ(chdir(here), 0);

  const std::string file = home.file(".quivane7/quivane7.winpos.default");
  std::string text = qtest::read_file(file);
  EXPECT_TRUE(std::regex_search(text, std::regex("^fontsize: [0-9]+\n"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\nQuivane: [0-9]+x[0-9]+\\+[0-9]+\\+[0-9]+\n")))
      << "the main window as it is: " << text;
  EXPECT_NE(text.find("\nCommand: 0+682\n"), std::string::npos) << "a dialog not built: " << text;
  EXPECT_EQ(text.find("Legend Visibility"), std::string::npos) << "no size, no place: no line";
  const size_t marker = text.find("---Section Expansion Information---\n");
  ASSERT_NE(marker, std::string::npos) << text;
  EXPECT_NE(text.find("File Selection->Cases: ", marker), std::string::npos) << text;

  // The main window moved and sized by hand in the file, for the new start.
  text = std::regex_replace(text, std::regex("\nQuivane: [^\n]*\n"), "\nQuivane: 800x700+132+40\n");
  qtest::write_file(file, text);
  qtest::Xvfb xvfb;
  ASSERT_TRUE(xvfb.ok());
  std::unique_ptr<qtest::RunningProgram> client(qtest::start_client({}, xvfb.display(), home.path()));
  ASSERT_TRUE(client && client->started());
  Rect r;
  ASSERT_TRUE(main_window_rect(xvfb.display(), &r)) << client->err();
  // The offsets of the window manager this machine runs (none when none is known).
  int wm = query_win_manager_windep();
  if (wm < 0) wm = WM_NONE;
  const int x = 132 + Wmanagers[wm].xoffset >= 0 ? 132 + Wmanagers[wm].xoffset : 132;
  const int y = 40 + Wmanagers[wm].yoffset >= 0 ? 40 + Wmanagers[wm].yoffset : 40;
  EXPECT_EQ(r.x, x) << client->err();
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.w, 800);
  EXPECT_EQ(r.h, 700);
}

// When the file at path was last written (0 when there is none).
long long written_at(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return (long long)st.st_ino * 1000000007LL + st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

// Prefs > General User Interface > Save Window Positions in the client
// on display as a person chooses it (Prefs is sixth in the menu bar, 269
// pixels from the window's left edge in the client's fonts), the question
// before an existing file is replaced answered with Okay; true once the file
// has been written anew, to its end.
bool save_positions_by_menu(const std::string &display, const std::string &file) {
  const std::string main_window = qtest::shown_window(display, "Quivane");
  if (main_window.empty()) return false;
  const long long before = written_at(file);
  if (!qtest::menu_row_by_mnemonic(display, main_window, 269, 10, "i") ||
      !qtest::xdotool_on(display, {"key", "w"}))
    return false;
  if (before) {
    const std::string question = qtest::shown_window(display, "Warning");
    if (question.empty() || !qtest::xdotool_on(display, {"key", "Return"})) return false;
  }
  return qtest::wait_for_files({file.substr(0, file.rfind('/'))}, [&] {
    if (written_at(file) == before) return false;
    const std::string text = qtest::read_file(file);
    const size_t marker = text.find("---Section Expansion Information---\n");
    return marker != std::string::npos && std::regex_search(text.substr(marker), std::regex("(open|closed)\n$"));
  }, 60000);
}

TEST(WindowPositions, APlaceSavedComesBackAtEveryStartAfter) {
  // No window manager runs on the client's own X server: nothing moves its
  // windows from the places they are given.
  qtest::TempDir home("qwinposhome");
  ASSERT_EQ(mkdir(home.file(".quivane7").c_str(), 0700), 0);
  const std::string file = home.file(".quivane7/quivane7.winpos.default");
  qtest::UserStart start;
  start.case_file = "";
  start.home_dir = home.path();
  for (int run = 0; run < 4; run++) {
    SCOPED_TRACE("start " + std::to_string(run + 1));
    qtest::UserClient c("VERSION 7.1\n", start);
    ASSERT_TRUE(c.xvfb.ok());
    const std::string display = c.xvfb.display();
    Rect r;
    ASSERT_TRUE(main_window_rect(display, &r)) << c.client->err();
    if (run == 0) {
      // The main window moved by hand to a place of its own (its height
      // is the screen's but one pixel: a pixel down, it still fits).
      const std::string id = qtest::shown_window(display, "Quivane");
      ASSERT_TRUE(qtest::xdotool_on(display, {"windowmove", "--sync", id, "200", "1"}));
      ASSERT_TRUE(main_window_rect(display, &r));
      ASSERT_EQ(r.x * 10000 + r.y, 200 * 10000 + 1) << "the move took";
    } else {
      EXPECT_EQ(r.x, 200) << qtest::read_file(file);
      EXPECT_EQ(r.y, 1) << qtest::read_file(file);
    }
    if (run < 3) {
      ASSERT_TRUE(save_positions_by_menu(display, file)) << c.client->err();
    }
  }
}

}  // namespace

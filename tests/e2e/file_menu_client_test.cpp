// The File menu with a real stand-in server: "Data (Reader)..." opens the
// reader's file selection once a server is connected (the client's window
// in process), and File > Quit... in the real client with two cases,
// chosen with the pointer and the keyboard on its own X server and
// confirmed with Return, ends the client with status 0, tells both servers
// to exit (none is left running) and removes the session record, in every
// edit mode and with the pointer resting over the graphics area as the
// confirmation closes, and with a surface pick armed as the pointer goes
// onto the graphics area from Yes; an "exit:" line of a command file does
// the same without asking.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client/conect.h"
#include "forked.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "screenshot.h"
#include "state/ui/file_menu.h"
#include "ui/file_select.h"
#include "xtest_pointer.h"
#include "xt_shell.h"

namespace {

TEST(FileMenuInProcess, DataReaderRowOpensTheFileSelectionWithAServer) {
  ASSERT_TRUE(qtest::inproc_main_window());
  qtest::CaseServers servers;
  // The servers' FIFOs go to their own directory, which goes with them.
  const char *tmpdir = getenv("TMPDIR");
  const std::string saved = tmpdir ? tmpdir : "";
  setenv("TMPDIR", servers.tmp_dir().c_str(), 1);
  const int connected = qtest::connect_first_case(servers);
  if (connected == 1) {
    qtest::xt_activate(File_menu[2].widget);
    EXPECT_EQ(qtest::xt_take_error(), "");
    ASSERT_NE(Fileselect_dialog, nullptr);
    EXPECT_TRUE(XtIsManaged(Fileselect_dialog));
    EXPECT_TRUE(XtIsManaged(Fileselect_interf_form)) << "with the reader's data section";
    XtUnmanageChild(Fileselect_dialog);
  }
  for (int c = 0; c < MAX_CASES; c++) quit_server(c);
  if (tmpdir)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(connected, 1);
}

// The real client on its own X server, started as a user starts it (no
// command driver): a local stand-in server reads the mixed model, a command
// file builds its parts and adds a second case with a server of its own
// (then whatever more lines are given).
class FileMenuQuit : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(xvfb_.ok()); }
  void start(const std::string &more_lines = "",
             const std::map<std::string, std::string> &env = {}) {
    qtest::write_file(home_.file("build.cmd"),
                      "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
                      "data_partbuild: create\ndata_partbuild: end\ncase: add Case 2\n" +
                          more_lines);
    client_ = qtest::start_user_client(
        servers_, xvfb_.display(), home_.path(),
        {"-ports", std::to_string(qtest::free_tcp_port()), "-c", "-case",
         qtest::test_data() + "/vtk/mixed.vtk", "-p", home_.file("build.cmd")},
        qtest::source_home(), env);
    ASSERT_TRUE(client_ && client_->started());
  }
  // Every server the client started ended, the last request each got "Exit".
  void expect_every_server_told_to_exit() {
    const std::vector<pid_t> started = servers_.started();
    EXPECT_EQ(started.size(), 2u);
    for (pid_t pid : started) {
      EXPECT_TRUE(qtest::wait_gone(pid, 30000)) << "server " << pid << " is left";
      const std::string log = servers_.log_of(pid);
      ASSERT_GE(log.size(), 5u) << log;
      EXPECT_EQ(log.substr(log.size() - 5), "Exit\n") << "the last request server " << pid << " got";
    }
  }
  // xdotool on the client's X server; its standard output.
  std::string xdotool(const std::vector<std::string> &words, bool *ok) {
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    qtest::RunOptions o;
    o.env["DISPLAY"] = xvfb_.display();
    qtest::RunResult r = qtest::run_program(argv, o);
    *ok = r.status == 0;
    if (!*ok) ADD_FAILURE() << "xdotool " << words.front() << ": " << r.status << " " << r.err;
    return r.out;
  }
  // The id of the shown top-level window titled exactly title, waited for.
  std::string window(const std::string &title) {
    bool ok = false;
    std::string out =
        xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"}, &ok);
    return ok ? out.substr(0, out.find('\n')) : "";
  }
  // File > Quit... chosen with the real pointer and keys: "File" stands
  // first in the menu bar at the main window's top left, its "Quit..." row
  // answers its mnemonic.  The confirmation's window, "" when none shows.
  std::string open_quit_confirmation(const std::string &main_window) {
    return qtest::menu_row_by_mnemonic(xvfb_.display(), main_window, 15, 10, "q")
               ? window("Quit Confirmation")
               : "";
  }
  // True once the start file has been played through (its last line stands
  // in the session record, looked at again at each write of it) and the
  // graphics area shows the model (more than one colour, looked at again
  // after each drawing on the screen); a minute at most for each.
  bool model_drawn() {
    const auto played = [&] {
      const std::string record = qtest::session_record_name(client_->err());
      return !record.empty() &&
             qtest::read_file(record).find("case: add Case 2\n") != std::string::npos;
    };
    if (!qtest::wait_for_files({servers_.tmp_dir()}, played, 60000)) return false;
    const std::string shot = home_.file("graphics.ppm");
    return qtest::wait_for_screen(xvfb_.display(), [&] {
      std::set<unsigned long> colours;
      int w = 0, h = 0;
      return qtest::graphics_window_ppm(xvfb_.display(), shot, &colours, &w, &h) &&
             colours.size() > 1;
    }, 60000);
  }
  qtest::Xvfb xvfb_;
  qtest::TempDir home_{"qfilequit"};
  qtest::CaseServers servers_;
  std::unique_ptr<qtest::RunningProgram> client_;
};

// The regular files of dir whose names begin with "quivane_" (the session
// record is one such file).
std::vector<std::string> session_records(const std::string &dir) {
  std::vector<std::string> found;
  DIR *d = opendir(dir.c_str());
  if (!d) return found;
  while (struct dirent *e = readdir(d)) {
    std::string name = e->d_name;
    struct stat st;
    if (name.rfind("quivane_", 0) == 0 && stat((dir + "/" + name).c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
      found.push_back(name);
  }
  closedir(d);
  return found;
}

TEST_F(FileMenuQuit, QuitEndsTheClientAndEveryServerItStarted) {
  start();
  ASSERT_TRUE(servers_.wait_started(2)) << client_->err();
  ASSERT_TRUE(model_drawn()) << client_->out() << client_->err();
  EXPECT_EQ(session_records(servers_.tmp_dir()).size(), 1u) << "the session is recorded";
  const std::string main_window = window("Quivane");
  ASSERT_FALSE(main_window.empty());
  bool ok = false;
  const std::string confirm = open_quit_confirmation(main_window);
  ASSERT_FALSE(confirm.empty()) << "the confirmation is shown";
  EXPECT_TRUE(client_->running()) << "nothing ends before the answer";
  xdotool({"windowfocus", "--sync", confirm}, &ok);
  ASSERT_TRUE(ok);
  xdotool({"key", "Return"}, &ok);
  ASSERT_TRUE(ok);

  EXPECT_EQ(client_->wait_exit(std::chrono::milliseconds(qtest::patient_ms(30000))), 0)
      << client_->err();
  expect_every_server_told_to_exit();
  EXPECT_TRUE(session_records(servers_.tmp_dir()).empty()) << "the session record is removed";
}

// Quit in each edit mode, the pointer resting over the graphics area when
// the confirmation closes: the window under the pointer then gets an enter,
// which must not hold the quit in the mode's loop until the pointer leaves.
class FileMenuQuitInMode : public FileMenuQuit, public testing::WithParamInterface<int> {};

TEST_P(FileMenuQuitInMode, QuitEndsAtOnceWithThePointerOverTheGraphicsArea) {
  const int mode = GetParam();  // the mode selector: 0 part, 1 annot, 2 plot, 3 viewport
  start();
  ASSERT_TRUE(servers_.wait_started(2)) << client_->err();
  ASSERT_TRUE(model_drawn()) << client_->out() << client_->err();
  const std::string main_window = window("Quivane");
  ASSERT_FALSE(main_window.empty());
  bool ok = false;
  if (mode != 0) {
    int x = 0, y = 0;
    ASSERT_TRUE(qtest::mode_selector(xvfb_.display(), mode, &x, &y));
    xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}, &ok);
    ASSERT_TRUE(ok);
    xdotool({"click", "1"}, &ok);
    ASSERT_TRUE(ok);
  }
  int gx = 0, gy = 0, gw = 0, gh = 0;
  ASSERT_TRUE(qtest::graphics_window_rect(xvfb_.display(), &gx, &gy, &gw, &gh));
  // The mode's loop runs while the pointer is in the graphics area; the
  // pointer then goes to File > Quit....
  xdotool({"mousemove", "--sync", std::to_string(gx + gw / 2), std::to_string(gy + gh / 2)}, &ok);
  ASSERT_TRUE(ok);
  const std::string confirm = open_quit_confirmation(main_window);
  ASSERT_FALSE(confirm.empty()) << "the confirmation is shown";
  // The confirmation over the graphics area, the pointer on it.
  const int cx = gx + gw / 4, cy = gy + gh / 4;
  xdotool({"windowmove", "--sync", confirm, std::to_string(cx), std::to_string(cy)}, &ok);
  ASSERT_TRUE(ok);
  xdotool({"mousemove", "--sync", std::to_string(cx + 20), std::to_string(cy + 20)}, &ok);
  ASSERT_TRUE(ok);
  xdotool({"windowfocus", "--sync", confirm}, &ok);
  ASSERT_TRUE(ok);
  xdotool({"key", "Return"}, &ok);
  ASSERT_TRUE(ok);

  EXPECT_EQ(client_->wait_exit(std::chrono::milliseconds(qtest::patient_ms(20000))), 0)
      << "the client did not end with the pointer resting over the graphics area\n"
      << client_->err();
  expect_every_server_told_to_exit();
}

std::string mode_name(const testing::TestParamInfo<int> &i) {
  static const char *const names[] = {"Part", "Annot", "Plot", "VPort"};
  return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(EveryMode, FileMenuQuitInMode, testing::Values(0, 1, 2, 3), mode_name);

// Quit with a surface pick armed from the trace quick panel (Pick Surface,
// then Create with the velocity): the pick starts when the pointer next
// enters the graphics area, which a person's pointer does as Yes closes the
// confirmation.  It must not start then, holding the quit until the pointer
// leaves.  Every armed pick (from a point, a rake, a net; the quick panel
// or the detail editor) starts at that one door, the area's enter, and no
// other pointer loop starts from Quit's last events: the interaction loop
// with its picks and drags is started by the main loop alone.
class FileMenuQuitWithPickArmed : public FileMenuQuit {
 protected:
  // Presses the shown widget name with the real pointer at its middle;
  // false when it did not show.
  bool press(const std::string &name) {
    qtest::WidgetPlace at;
    if (!qtest::wait_for_widget_place(places_, name, &at, 30000)) {
      ADD_FAILURE() << name << " is not shown";
      return false;
    }
    return press_at(at.x + at.w / 2, at.y + at.h / 2);
  }
  // A press at x, y.  A move with --sync onto the place the pointer has
  // would wait for a motion that never comes: the pointer stays there.
  bool press_at(int x, int y) {
    bool ok = false;
    const std::string now = xdotool({"getmouselocation", "--shell"}, &ok);
    if (ok && now.rfind("X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n", 0) != 0)
      xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}, &ok);
    if (ok) xdotool({"click", "1"}, &ok);
    return ok;
  }
  // Shows the panel's widget name: the scrolled area holding the panel's
  // list (the tall one over it: the feature icons' is a row) is scrolled
  // down, a press of its arrow at a time, until the widget lies inside
  // what the area shows.
  bool scroll_to(const std::string &name) {
    qtest::WidgetPlace list, area;
    if (!qtest::wait_for_widget_place(places_, List, &list, 30000) ||
        !qtest::wait_for_widget_place(places_, "ClipWindow", &area, 30000,
                                      [&](const qtest::WidgetPlace &p) {
                                        return p.x <= list.x && list.x < p.x + p.w &&
                                               p.h > 100;
                                      })) {
      ADD_FAILURE() << "no scrolled area holds " << List;
      return false;
    }
    const auto inside = [&](const qtest::WidgetPlace &p) {
      return p.y >= area.y && p.y + p.h <= area.y + area.h;
    };
    qtest::WidgetPlace at;
    for (int k = 0; k < 40; k++) {
      if (!qtest::wait_for_widget_place(places_, name, &at, 30000)) break;
      if (inside(at)) return true;
      if (at.y < area.y) break;
      qtest::WidgetPlace bar;
      if (!qtest::wait_for_widget_place(places_, "VertScrollBar", &bar, 30000,
                                        [&](const qtest::WidgetPlace &p) {
                                          return p.x >= area.x + area.w - 4 && p.y <= area.y + 4;
                                        }) ||
          !press_at(bar.x + bar.w / 2, bar.y + bar.h - bar.w / 2))
        break;
      // The area scrolled: the widget moved up.
      const int was = at.y;
      if (!qtest::wait_for_widget_place(places_, name, &at, 30000,
                                        [&](const qtest::WidgetPlace &p) { return p.y < was; }))
        break;
    }
    ADD_FAILURE() << name << " at " << at.x << "," << at.y << " " << at.w << "x" << at.h
                  << " not brought into the area " << area.x << "," << area.y << " " << area.w
                  << "x" << area.h;
    return false;
  }
  std::string places_ = home_.file("places.txt");
  // The panel's variable list, velocity its first row.
  static constexpr const char *List = "PartIntrTrcVarList";
};

TEST_F(FileMenuQuitWithPickArmed, QuitEndsAtOnceWithThePointerOverTheGraphicsArea) {
  if (qtest::under_address_sanitizer()) GTEST_SKIP() << "the widget places are not preloaded";
  start("", qtest::widget_places_env(places_));
  ASSERT_TRUE(servers_.wait_started(2)) << client_->err();
  ASSERT_TRUE(model_drawn()) << client_->out() << client_->err();
  const std::string main_window = window("Quivane");
  ASSERT_FALSE(main_window.empty());
  // The first part (the block) selected in the main list, its panel shown.
  qtest::WidgetPlace parts;
  ASSERT_TRUE(qtest::wait_for_widget_place(places_, "mainpartList", &parts, 30000));
  ASSERT_TRUE(press_at(parts.x + parts.w / 2, parts.y + 10));
  ASSERT_TRUE(press("feature3"));  // the traces' icon
  // The list's first row: the velocity, the model's one vector.
  qtest::WidgetPlace list;
  ASSERT_TRUE(qtest::wait_for_widget_place(places_, List, &list, 30000));
  ASSERT_TRUE(press_at(list.x + list.w / 2, list.y + 10));
  ASSERT_TRUE(scroll_to("PartIntrTrcPickToggle") && press("PartIntrTrcPickToggle"));
  ASSERT_TRUE(scroll_to("PartIntrTrcCreatButton") && press("PartIntrTrcCreatButton"));
  // File > Quit..., its confirmation moved off the graphics area (its going
  // then uncovers none of it), Yes clicked and the pointer moved onto the
  // graphics area at once, as a person does: the pointer enters the area
  // while Quit still handles its last events.
  int gx = 0, gy = 0, gw = 0, gh = 0;
  ASSERT_TRUE(qtest::graphics_window_rect(xvfb_.display(), &gx, &gy, &gw, &gh));
  const std::string confirm = open_quit_confirmation(main_window);
  ASSERT_FALSE(confirm.empty()) << "the confirmation is shown";
  qtest::WidgetPlace dialog;
  ASSERT_TRUE(qtest::wait_for_widget_place(places_, "QuitDialog", &dialog, 30000));
  // Right of the area when the screen has room there, else left of it,
  // else under it.
  int cx = gx + gw + 8, cy = gy;
  if (cx + dialog.w > 1280) cx = gx - dialog.w - 8;
  if (cx < 0) cx = gx, cy = gy + gh + 8;
  bool ok = false;
  xdotool({"windowmove", "--sync", confirm, std::to_string(cx), std::to_string(cy)}, &ok);
  ASSERT_TRUE(ok);
  const auto off_the_area = [&](const qtest::WidgetPlace &p) {
    return p.x >= gx + gw || p.x + p.w <= gx || p.y >= gy + gh;
  };
  ASSERT_TRUE(qtest::wait_for_widget_place(places_, "QuitDialog", &dialog, 30000, off_the_area))
      << "the confirmation still stands over the graphics area";
  qtest::WidgetPlace yes;
  ASSERT_TRUE(qtest::wait_for_widget_place(places_, "Yes", &yes, 30000, off_the_area));
  xdotool({"mousemove", "--sync", std::to_string(yes.x + yes.w / 2),
           std::to_string(yes.y + yes.h / 2)}, &ok);
  ASSERT_TRUE(ok);
  xdotool({"click", "1", "mousemove", std::to_string(gx + gw / 2), std::to_string(gy + gh / 2)},
          &ok);
  ASSERT_TRUE(ok);
  // The client ends however long a loaded machine takes; one still running
  // after that is held by the pick: it is killed and the test fails.
  const int status = client_->wait_exit(std::chrono::milliseconds(qtest::patient_ms(30000)));
  if (client_->running()) client_->stop(SIGKILL);
  EXPECT_EQ(status, 0) << "the client did not end with the pointer resting over the graphics area\n"
                       << client_->err();
  expect_every_server_told_to_exit();
  EXPECT_TRUE(session_records(servers_.tmp_dir()).empty()) << "the session record is removed";
}

// An "exit:" line of a played command file quits without asking, as the
// confirmation was left (both toggles off).
TEST_F(FileMenuQuit, AnExitLineEndsTheClientAndEveryServer) {
  start("exit:\n");
  EXPECT_EQ(client_->wait_exit(std::chrono::seconds(60)), 0) << client_->err();
  expect_every_server_told_to_exit();
  EXPECT_TRUE(session_records(servers_.tmp_dir()).empty()) << "the session record is removed";
  EXPECT_NE(client_->err().find("Executed an 'exit' command."), std::string::npos) << client_->err();
}

}  // namespace

// A person's road through the client: the real main window of this process
// at the screen size asked for, the real stand-in server connected as the
// first case with nothing read, driven by the real pointer and keys (XTest)
// on its widgets and its graphics area.  The session record the client
// keeps is begun afresh with the road, so at its end it holds the road's
// lines alone; played in a fresh client on a fresh stand-in (a UserClient
// at the same screen size) it must answer every line without error and give
// the same picture and the same files.  With QJOURNEY_TRACE set each
// click, choice, capture and the replay are noted on standard error with
// the time since the road began.
//
// A suite of roads derives from JourneyTest and is instantiated as
// INSTANTIATE_TEST_SUITE_P(Screens, Journey<Name>, testing::Values(
// Journey_large, Journey_small), journey_screen_name): the suites named
// Screens/Journey<Name> are screen suites (QUIVANE_SCREEN_SUITES).
#pragma once

#include <X11/Intrinsic.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_servers.h"
#include "harness.h"
#include "screenshot.h"
#include "user_client.h"

namespace qtest {

// A screen a road runs at: its size and the client's options for it.
struct JourneyScreen {
  const char *name;  // in the test's name
  int width, height;
  std::vector<std::string> args;
};
// Its name, in a failure's message.
void PrintTo(const JourneyScreen &s, std::ostream *os);
// 1280 x 1024; 1024 x 768 with -smallscreen; the README's set-up at 1024 x
// 768 with -smallscreen and a detached display on the same screen placed by
// -mgdpos 500x768+524+0 ("$DISPLAY" stands for the client's own display).
extern const JourneyScreen Journey_large, Journey_small, Journey_detached;
// The screen's name, for INSTANTIATE_TEST_SUITE_P.
std::string journey_screen_name(const testing::TestParamInfo<JourneyScreen> &info);

// The lines of text (each with its line feed) that keep accepts, in order.
std::string lines_where(const std::string &text, const std::function<bool(const std::string &)> &keep);

class JourneyTest : public testing::TestWithParam<JourneyScreen> {
 protected:
  // The main window at the parameter's screen; when this process's window
  // is of another screen the test runs alone in a new process and alone()
  // is true: the test body then returns at once.  Then: nothing loaded, one
  // viewport, a stand-in connected as case 1, the session record begun
  // afresh (recording on), and the road's working folder made.
  void SetUp() override;
  void TearDown() override;
  bool alone() const { return alone_; }

 public:
  // ---- the pointer and the keys (XTest), each followed by the client's
  // handling of what it caused (settle) ----
  // A click of button 1 in the middle of w (a widget or a gadget).
  static void click(Widget w);
  // A click on row (1 = first) of a list; with ctrl, added to the selection.
  static void click_row(Widget list, int row, bool ctrl = false);
  // Rows first to last selected: a click on the first, a ctrl-click on
  // each further one.
  static void click_rows(Widget list, int first, int last);
  // The list's row whose text ends in tail clicked (ctrl: added); false
  // when no row does.
  static bool click_row_ending(Widget list, const std::string &tail, bool ctrl = false);
  // A menu bar entry chosen: a click on the menu's cascade (by its label,
  // "File"), then on each entry of the path ("Data (Reader)...", or a
  // cascade then its entry).
  static void menu(const std::string &menu_label, const std::vector<std::string> &path);
  // An option menu's row chosen: a click on its button, then on the row
  // whose label is given.
  static void choose(Widget option_menu, const std::string &label);
  // A text field emptied and text typed into it, with Return when enter.
  static void type_into(Widget field, const std::string &text, bool enter = true);
  // The pointer put on pixel (column, row up) of the graphics area, where
  // the client's interaction loop takes it over (as its main loop starts
  // the loop when the pointer enters); next is called at each pointer read
  // of the loop with button 1 and the pixel read, may act (type a key), and
  // returns true when done: the pointer then leaves the area, which ends
  // the loop.  False when the loop did not run or next never returned true.
  // dpy: the display whose graphics area (1: the detached display).
  static bool in_graphics_loop(int column, int row_up,
                               const std::function<bool(int b1, int column, int row)> &next,
                               int dpy = 0);
  // A drag with button 1 in the graphics area, through the client's
  // interaction loop as in_graphics_loop: pressed on the first pixel
  // (column, row up) of points, moved onto each further one and let go on
  // the last, each step taken once the loop has read the state the step
  // before left.  False when the loop did not see the whole drag.  held,
  // when given, runs once before the release, with the button down on the
  // last pixel and what the loop drew for the move there on the screen.
  static bool drag_in_graphics(const std::vector<std::pair<int, int>> &points, int dpy = 0,
                               const std::function<void()> &held = nullptr);
  // A feature's icon clicked (Feature_tbl row id), the icon strip first
  // scrolled with its arrows until the icon shows.
  static void feature(int id);
  // fn run from the client's event loop once shown() holds, while a modal
  // wait of the client dispatches events: to answer a prompt or a question
  // a click brings up, once it is up.
  static void meanwhile(std::function<bool()> shown, std::function<void()> fn);
  // Keys typed (xdotool key names, "Return", "p") wherever the pointer is,
  // or for the widget into once it has the focus (keys_to_widget).
  static void keys(const std::vector<std::string> &names, Widget into = nullptr);
  // The pointer put on pixel (column, row counted up from the bottom) of
  // display 0's graphics area, and the client seeing it there.
  static void pointer_on_graphics_at(int column, int row_up);
  // Every event the X server has for the client handled.
  static void settle();
  // Events handled until pred() holds or timeout_ms passes.
  static bool wait_for(const std::function<bool()> &pred, int timeout_ms = 10000);

  // ---- what shows ----
  // The text of a label, button or text field.
  static std::string text_of(Widget w);
  // The first widget under root named name that shows (nullptr when none).
  static Widget showing(Widget root, const std::string &name);
  // Whether the shell of w is up.
  static bool up(Widget w);
  // The graphics area as the screen shows it once it no longer changes,
  // kept as <name>.ppm in the working folder.
  Pixels graphics(const std::string &name);
  // Pixels of p within the box (fractions of its width and height, from
  // the bottom-left) whose colour pred accepts.
  static long count_pixels(const Pixels &p, float x0, float y0, float x1, float y1,
                           const std::function<bool(const unsigned char *)> &pred);
  // ---- the session record and its replay ----
  // The session record so far (its VERSION line first).
  static std::string record();
  // The pixels of a and b whose colours differ by more than levels in a
  // channel (-1 when they cannot be compared).
  static long pixels_off(const Pixels &a, const Pixels &b, int levels);
  // The session record's lines played in a fresh client at the same
  // screen, on a fresh stand-in started with no data: every line must play
  // without error, its graphics area must settle on want but for a few
  // pixels (smoothed edges: at most one in 2000 off by more than 16 levels),
  // and each file named (written by the road and kept by keep_file) must
  // come out byte-equal, or equal once the lines for which stamp holds (a
  // time stamp) are left out of both.  Adds failures.
  void expect_replay(const Pixels &want, const std::vector<std::string> &files = {},
                     const std::function<bool(const std::string &line)> &stamp = {});
  // As expect_replay, with lines (a VERSION line first) in place of the
  // session record.
  void expect_played(const std::string &lines, const Pixels &want,
                     const std::vector<std::string> &files = {},
                     const std::function<bool(const std::string &line)> &stamp = {});
  // A fresh client at the road's screen (-c and the screen's options) on
  // its own display, home and stand-in, nothing read, its driver linked and
  // playing without delay; null (with a failure) when it did not start.
  std::unique_ptr<DrivenClient> fresh_driven_client() const;
  // Keeps the bytes of a file the road wrote, to be compared with the
  // replay's, and removes it so that the replay writes it anew.
  void keep_file(const std::string &path);

  // The road's working folder (files it writes go here).
  std::string work(const std::string &name) const { return work_->file(name); }

 protected:
  static void click_row(Widget list, int row, bool, const char *modifier);
  bool alone_ = false;
  std::unique_ptr<CaseServers> servers_;
  std::unique_ptr<TempDir> work_;
  std::map<std::string, std::string> kept_;
};

}  // namespace qtest

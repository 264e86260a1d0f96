// The client's whole main window built inside the test process, on a
// private X server, by the same start-up steps as the program (global
// defaults, interf_init), so that a test can press its real widgets and
// read their state directly.  HOME is a fresh temporary directory.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <string>
#include <vector>

namespace qtest {

// Builds and realises the main window on the first call; true when it is up.
bool inproc_main_window();
// The same on a private Xvfb of width x height, the client started with the
// options args (for example "-smallscreen"); only the first call of either
// form builds, later calls return whether the window is up.
bool inproc_main_window(int width, int height, const std::vector<std::string> &args);
// A process builds one main window.  For a window of another screen or
// other options than the one this process built, or than the full screen
// the other tests of the process want: runs the current test alone in a new
// process of this program (which builds the window asked for), adds a
// failure with its output unless it passed, and returns true: the caller
// then returns.  False when the window asked for is (or can be) built here.
bool inproc_test_ran_alone(int width, int height, const std::vector<std::string> &args);
// Whether w (a dialog the client builds once per process) was built on
// another X connection of this process than the main window's, by a test
// of a bare shell: a test that needs it on the main window's screen then
// runs alone (test_ran_alone).  Call after inproc_main_window.
bool inproc_built_elsewhere(Widget w);
// The X server of the main window this process built; "" before one is.
std::string inproc_display();
// Dispatches the client's events until pred() holds or timeout_ms passes.
bool inproc_wait_for(const std::function<bool()> &pred, int timeout_ms = 5000);
// The same as the client's main loop runs it: after each event, the work
// the main loop starts (the loop of the edit mode an enter asked for).
bool inproc_main_loop_for(const std::function<bool()> &pred, int timeout_ms = 5000);
// Dispatches the client's events until every X event the server had sent
// it when called (those of programs that have finished sending, xdotool's
// among them) has been handled; false when that takes over timeout_ms.
bool inproc_events_handled(int timeout_ms = 30000);
// Runs fn from a timer of the client's application context after delay_ms,
// while a modal wait of the code under test dispatches events.
void inproc_after(int delay_ms, std::function<void()> fn);
// Runs fn from the client's event loop once pred() holds (see xt_when): an
// answer given to a window a modal wait shows, once it shows.
void inproc_when(std::function<bool()> pred, std::function<void()> fn);

// The main window's menu-bar cascade labelled label ("File", "Edit" ...);
// null before the window is built or when no cascade has that label.
Widget main_menu_cascade(const std::string &label);

// Where the shell of w is on the screen, borders included.
struct ScreenRect {
  int x, y, w, h;
};
ScreenRect shell_on_screen(Widget w);
// Whether the shell of w is mapped and viewable.
bool shell_viewable(Widget w);
// The pixels of the main window's status line as the X server shows them.
std::vector<unsigned long> status_line_pixels();

}  // namespace qtest

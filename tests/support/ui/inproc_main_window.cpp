#include "inproc_main_window.h"

#include <X11/Intrinsic.h>
#include <Xm/DialogS.h>
#include <Xm/Xm.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/graphics_windows.h"
#include "app/ui/interf_start.h"
#include "app/ui/main_window.h"
#include "app/ui/screen_motif.h"
#include "client/startup.h"
#include "harness.h"
#include "render/display.h"
#include "ui/event_loop.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "ui/screen_query.h"
#include "view/viewports.h"
#include "xt_shell.h"

namespace qtest {

bool inproc_main_window() { return inproc_main_window(1280, 1024, {}); }

// The screen size and options of the main window this process built; empty
// until one is built.
static std::vector<std::string> Built_as;

static std::vector<std::string> window_key(int width, int height,
                                           const std::vector<std::string> &args) {
  std::vector<std::string> key = {std::to_string(width), std::to_string(height)};
  key.insert(key.end(), args.begin(), args.end());
  return key;
}

bool inproc_test_ran_alone(int width, int height, const std::vector<std::string> &args) {
  if (Built_as == window_key(width, height, args)) return false;
  // Built here only by a process that runs no other test: the tests after
  // it would otherwise find a main window made for this one.
  return test_ran_alone();
}

// The bounds of display 0's graphics area as the window's resize sets them,
// and the viewports laid out on them when they change.
static void graphics_bounds_of_window() {
  if (!Gwxwidget[0] || !XtIsRealized(Gwxwidget[0])) return;
  int x = 0, y = 0, w = 0, h = 0;
  get_win_location(XtWindow(Gwxwidget[0]), &x, &y, &w, &h, 0);
  int x0 = x, x1 = x + w - 1, y0 = y, y1 = y + h - 1;
  if (grasal(&x0, &x1, &y0, &y1, 0, 1)) viewport_all_resize();
}

// Waits until none of shells (but an application shell, which stays) is
// viewable, then until the events their going sent (the exposures of what
// they covered) are handled.
static void closed(const std::vector<Widget> &shells) {
  if (shells.empty()) return;
  inproc_wait_for([&shells] {
    for (Widget w : shells)
      if (!XtIsApplicationShell(w) && shell_viewable(w)) return false;
    return true;
  });
  inproc_events_handled();
}

// Every window an earlier test left showing on the main window's screen
// (a dialog, a posted menu, the message window) is closed: it would cover
// the widgets and pictures of the next test and take its pointer.  The
// main window and its detached graphics window stay.  A test of the bare
// shell that opened it on this server (an earlier test pointed DISPLAY
// here) leaves its dialogs over the window too: they are closed on the
// shell's connection, and the shell goes beneath the main window.
static void close_left_windows() {
  Display *dpy = Dpys[0], *bare = xt_shell_display();
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned int n = 0;
  if (!dpy || !XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n)) return;
  if (bare && (bare == dpy || std::string(DisplayString(bare)) != DisplayString(dpy))) bare = nullptr;
  std::vector<Widget> left;
  for (unsigned int i = 0; i < n; i++) {
    Widget w = XtWindowToWidget(dpy, kids[i]);
    if (!w && bare) w = XtWindowToWidget(bare, kids[i]);
    XWindowAttributes wa;
    if (w && XtIsShell(w) && w != Main_win[0] && w != Main_win[1] &&
        XGetWindowAttributes(dpy, kids[i], &wa) && wa.map_state == IsViewable)
      left.push_back(w);
  }
  if (kids) XFree(kids);
  for (Widget shell : left) {
    // The bare shell itself stays for its own tests, beneath the main
    // window: a test may have grown it over the graphics area.
    if (XtIsApplicationShell(shell)) {
      XLowerWindow(XtDisplay(shell), XtWindow(shell));
      continue;
    }
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(shell, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    if (XmIsDialogShell(shell) && count > 0)
      XtUnmanageChild(children[0]);
    else
      XtPopdown(shell);
  }
  if (bare) XSync(bare, False);
  closed(left);
}

static std::string Inproc_display;  // the main window's server, once started

bool inproc_main_window(int width, int height, const std::vector<std::string> &args) {
  static std::unique_ptr<Xvfb> server;
  static std::unique_ptr<TempDir> home;
  static bool up = false;
  static DisplayGlobals globals;
  if (up) {
    // Tests of a bare shell in the same process point the client's display
    // globals and screen at their shell: this window's are put back.
    display_globals_use(&globals);
    screen_motif_install();
    // Tests drawing into GL windows of their own set the graphics area's
    // bounds to their window: this window's are put back.
    graphics_bounds_of_window();
    // Programs a test runs against the window (xdotool, import) find its
    // server, whichever server an earlier test pointed DISPLAY at.
    setenv("DISPLAY", server->display().c_str(), 1);
    // An error box an earlier test left up is modal: it would keep pointer
    // crossings and presses from every other widget of the window.
    if (Err_dialog && XtIsManaged(Err_dialog)) {
      unmanage_disperr(nullptr, nullptr, nullptr);
      closed({Err_dialog});
    }
    close_left_windows();
    // A test that unmapped the main window (iconified it, took it away)
    // leaves it unmapped: it shows again, and takes the pointer's
    // crossings, before the next test.
    XWindowAttributes wa;
    if (Main_win[0] && XtIsRealized(Main_win[0]) &&
        XGetWindowAttributes(Dpys[0], XtWindow(Main_win[0]), &wa) && wa.map_state != IsViewable) {
      XMapRaised(Dpys[0], XtWindow(Main_win[0]));
      inproc_wait_for([] {
        XWindowAttributes now;
        return XGetWindowAttributes(Dpys[0], XtWindow(Main_win[0]), &now) && now.map_state == IsViewable;
      });
    }
    return true;
  }
  if (!server) {
    server = std::make_unique<Xvfb>(width, height);
    home = std::make_unique<TempDir>("qinproc");
  }
  if (!server->ok()) return false;
  Inproc_display = server->display();
  setenv("DISPLAY", server->display().c_str(), 1);
  setenv("HOME", home->path().c_str(), 1);
  main_set_installation_directory(source_home().c_str());
  general_globals_init();
  main_make_resource_directory();  // the per-user directory in the temporary HOME
  // The argument vector lives as long as the process: the toolkit keeps it.
  static std::vector<std::string> words;
  static std::vector<char *> argv;
  words.assign(1, "quivane7");
  words.insert(words.end(), args.begin(), args.end());
  // "$DISPLAY" names the window's own server (a detached display on it).
  for (std::string &w : words)
    if (w == "$DISPLAY") w = server->display();
  for (std::string &w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  // The start-up chooses this connection's visuals afresh.
  display_globals_use(nullptr);
  Visinfo[0] = Visinfo_stereo[0] = nullptr;
  Main_color_map = 0;
  interf_init(static_cast<int>(words.size()), argv.data());
  up = Main_control_form != nullptr;
  Built_as = window_key(width, height, args);
  display_globals_use(&globals, true);
  if (up) inproc_wait_for([] { return XtIsRealized(Main_control_form) && XtWindow(Main_control_form); });
  // Up means drawn: the graphics area's first expose has run (on a loaded
  // machine it comes well after the window is made).
  if (up) inproc_wait_for([] { return Gwin_first_exposed[0] != 0; }, 15000);
  // And every event sent by then handled: the other windows' exposures.
  if (up) inproc_events_handled();
  return up;
}

bool inproc_built_elsewhere(Widget w) { return w && Dpys[0] && XtDisplay(w) != Dpys[0]; }

std::string inproc_display() { return Inproc_display; }

// The steps of the event loop until pred holds: an event dispatched, and
// with main_loop what the main loop does after each.
static bool event_steps(const std::function<bool()> &pred, int timeout_ms, bool main_loop) {
  timeout_ms = patient_ms(timeout_ms);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return wait_timed_out(timeout_ms);
    XSync(Dpys[0], False);
    if (!XtAppPending(App_con)) XtAppAddTimeOut(App_con, 10, [](XtPointer, XtIntervalId *) {}, nullptr);
    XtAppProcessEvent(App_con, XtIMAll);
    if (main_loop && Main_loop_after_event) Main_loop_after_event();
  }
  return true;
}

bool inproc_wait_for(const std::function<bool()> &pred, int timeout_ms) {
  return event_steps(pred, timeout_ms, false);
}

bool inproc_main_loop_for(const std::function<bool()> &pred, int timeout_ms) {
  return event_steps(pred, timeout_ms, true);
}

bool inproc_events_handled(int timeout_ms) {
  return inproc_wait_for([] { return x_events_handled(Dpys[0], App_con); }, timeout_ms);
}

void inproc_after(int delay_ms, std::function<void()> fn) {
  xt_app_after(App_con, delay_ms, std::move(fn));
}

void inproc_when(std::function<bool()> pred, std::function<void()> fn) {
  xt_app_when(App_con, std::move(pred), std::move(fn));
}

ScreenRect shell_on_screen(Widget w) {
  while (!XtIsShell(w)) w = XtParent(w);
  Display *dpy = XtDisplay(w);
  XWindowAttributes wa;
  XGetWindowAttributes(dpy, XtWindow(w), &wa);
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(dpy, XtWindow(w), wa.root, -wa.border_width, -wa.border_width, &rx, &ry,
                        &child);
  return ScreenRect{rx, ry, wa.width + 2 * wa.border_width, wa.height + 2 * wa.border_width};
}

bool shell_viewable(Widget w) {
  while (!XtIsShell(w)) w = XtParent(w);
  XWindowAttributes wa;
  return XtIsRealized(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &wa) &&
         wa.map_state == IsViewable;
}

std::vector<unsigned long> status_line_pixels() {
  Display *dpy = XtDisplay(Main_status);
  Window win = XtWindow(Main_status);
  XWindowAttributes wa;
  XGetWindowAttributes(dpy, win, &wa);
  XImage *img = XGetImage(dpy, win, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
  std::vector<unsigned long> px;
  for (int y = 0; img && y < wa.height; y++)
    for (int x = 0; x < wa.width; x++) px.push_back(XGetPixel(img, x, y));
  if (img) XDestroyImage(img);
  return px;
}

Widget main_menu_cascade(const std::string &label) {
  if (!Main_menubar) return nullptr;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(Main_menubar, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++)
    if (xt_label_text(kids[i]) == label) return kids[i];
  return nullptr;
}

}  // namespace qtest

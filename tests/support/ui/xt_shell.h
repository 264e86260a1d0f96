// A bare application shell realised on the test X server, so that the
// interface helpers can be exercised as real widgets.  It stands where the
// main window will be: Main_win[0] is the shell, Main_control_form and
// Main_intf[0] its form "mainForm", App_con and Dpys[0] its context and
// display.  Uses $DISPLAY, or a private Xvfb when DISPLAY is unset.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <functional>
#include <vector>
#include <string>
#include <vector>

namespace qtest {

struct XtShell {
  bool ok = false;
  XtAppContext app = nullptr;
  Display *dpy = nullptr;
  Widget shell = nullptr;
  Widget form = nullptr;
};

// The shell of this process, created and realised on the first call.  Every
// call points the client's display globals at the shell again (see
// display_globals_use).
XtShell &xt_shell();
// The shell's X connection once xt_shell has opened it, else null (without
// opening it or putting its display globals in place).
Display *xt_shell_display();
// Whether w (a dialog the client builds once per process) was built on
// another X connection of this process than the shell's, by a test of the
// in-process main window: this shell's event loop never handles its events,
// so a test that needs it here runs alone (test_ran_alone).
bool xt_built_elsewhere(Widget w);

// The client's globals that belong to one X connection: application
// context, display, shell and form, GL visuals and colormap.  The bare shell
// and the in-process main window of a test process sit on different X
// servers; each keeps its own set, and the one a test uses is put in place.
struct DisplayGlobals {
  XtAppContext app = nullptr;
  Display *dpy = nullptr;
  Widget shell = nullptr, intf = nullptr, form = nullptr;
  XVisualInfo *visual = nullptr, *stereo_visual = nullptr;
  Colormap colormap = 0;
  // The interface fonts loaded on this connection (a test of a bare shell
  // loads its own; the main window's must come back with it).
  char **fontlist = nullptr;
  int num_fonts = 0, *fontsizes = nullptr, dindx = -1;
  XFontStruct *menufontstruct = nullptr;
  int menu_font_width = 0, menu_font_size = 0;
  XmFontList menufont = nullptr, lmenufont = nullptr;
  // The message boxes the client builds once and keeps (the error box and
  // its label, the warning, working and message boxes): built on this
  // connection, only its event loop handles their events, so a box another
  // connection's test built is never pressed here.
  Widget err_dialog = nullptr, err_label = nullptr, warn_dialog = nullptr;
  Widget work_dialog = nullptr, work_nonmodal_dialog = nullptr, usermesg_dialog = nullptr;
  // The frame-mode notices, likewise: one a bare shell's test brought up
  // and left standing was taken for the main window's and never answered.
  Widget frame_mode_notice = nullptr, frame_location_notice = nullptr,
         frame_glbvis_notice = nullptr;
};
// Makes g the set in use: the globals as they stand are first kept in the
// set that was in use (what its tests chose since, such as a visual, stays
// with it); then g is put in place, or with take, g takes the globals as
// they stand.  A null g keeps them and leaves no fonts loaded and no
// message boxes built (before a new connection sets its own).
void display_globals_use(DisplayGlobals *g, bool take = false);

// Dispatches events until pred() holds or timeout_ms passes; pred()'s value.
bool xt_wait_for(const std::function<bool()> &pred, int timeout_ms = 5000);
// Dispatches the shell's events until every X event the server had sent
// it when called (those of programs that have finished sending among them)
// has been handled; false when that takes over timeout_ms.
bool xt_events_handled(int timeout_ms = 30000);
// Whether app has handled every X event the server had sent dpy by now
// (the connection is synced first): the test of the waits above.
bool x_events_handled(Display *dpy, XtAppContext app);

// Runs fn from a timer of the application context after delay_ms, while a
// modal wait of the code under test dispatches events.
void xt_after(int delay_ms, std::function<void()> fn);
// The same on any application context.
void xt_app_after(XtAppContext app, int delay_ms, std::function<void()> fn);
// Runs fn from a timer of the application context once pred() holds,
// looked at every few milliseconds while the code under test dispatches
// events: a press made when the state it expects is reached, however long
// that takes.  xt_when_cancel() drops every look still pending; a look
// made in one test is dropped in any later one (no look outlives what its
// lambdas refer to).
void xt_when(std::function<bool()> pred, std::function<void()> fn);
// The same on any application context.
void xt_app_when(XtAppContext app, std::function<bool()> pred, std::function<void()> fn);
void xt_when_cancel();

// The presses below run a widget's callbacks as a person's hand would, and
// refuse where no hand could: each first asks why_not_pressable, and when
// there is a reason fails the test naming the widget and the reason, runs
// nothing and returns false.  A person cannot press a widget that is greyed
// (it or an ancestor insensitive), hidden (it or an ancestor not managed)
// or not on the screen (its window not viewable); a row of a pulldown or
// popup menu is reached through the button that posts its menu, which must
// be pressable in turn; a text field that is not editable takes no typing.
// "" when a person could press w now.
std::string why_not_pressable(Widget w);
// Shows w where it lies, as the window that holds it shows it: w and each
// hidden parent managed up to its shell, a shell of its own popped up.
// Returns what it managed, for the test to hide again (last first).
std::vector<Widget> show_where_it_lies(Widget w);
// w's names from its shell down, to say which widget a refusal is about.
std::string widget_names(Widget w);

// Activates a push button (widget or gadget) as a click would.
bool xt_activate(Widget button);

// The text of a text field, and typing text into one followed by Return
// (its activate callbacks run with an activate reason).
std::string xt_field_text(Widget field);
bool xt_enter_text(Widget field, const char *text);

// A toggle button (widget or gadget) set to state with its value-changed
// callbacks run, as a click that leaves it so does.  A toggle set without
// its callbacks to arrange a fixture is no press: set it directly.
bool xt_toggle(Widget toggle, bool state);

// Every closed section of the windows shown (a registered section whose
// arrow points right) opened with its arrow, as a person opens the section
// holding what they reach for; sections inside sections too.  How many
// were opened.
int open_sections();

// callback (XmNactivateCallback, XmNvalueChangedCallback, XmNdragCallback,
// ...) of w run with data, as the person's act that makes it: the press,
// drag or typing the other helpers have no word for.
bool xt_callbacks(Widget w, const char *callback, XtPointer data = nullptr);

// Sends a dialog's shell the window manager's close (WM_DELETE_WINDOW);
// its protocol callback runs when the events are next dispatched.
void xt_wm_close(Widget dialog);

// Text of a label's or button's labelString.
std::string xt_label_text(Widget w);

// The text of the error box when it is shown ("ERROR: ..."), which is then
// taken down; "" when no error is shown.
std::string xt_take_error();
// The whole text of the error box, every line of a long text with its break
// read as a blank, which is then taken down; "" when no error is shown.
std::string xt_take_whole_error();
// What fn told the person, wherever the client put it: its standard error
// (where the error box goes while no main window is up) and the whole text
// of the error box when one shows (then taken down), so a test reads a
// refusal alike whether or not an earlier test of its process built the
// main window.
std::string said_by(const std::function<void()> &fn);

// The shell ready for the main window's pieces: its colours read and the
// installation directory set to the source tree's home.  False without a shell.
bool xt_ui_shell();

}  // namespace qtest

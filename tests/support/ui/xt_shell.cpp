// GoogleTest before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "xt_shell.h"

#include <Xm/DialogS.h>

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/MessageB.h>
#include <Xm/MenuShell.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <Xm/Xm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ui/screen_motif.h"
#include "client/startup.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"
#include "view/ui/frame_notices.h"

namespace qtest {

static DisplayGlobals *In_use = nullptr;

// The display globals as they stand.
static DisplayGlobals globals_now() {
  return DisplayGlobals{App_con,      Dpys[0],        Main_win[0],     Main_intf[0],
                        Main_control_form, Visinfo[0], Visinfo_stereo[0], Main_color_map,
                        Fontlist,     Num_fonts,      Fontsizes,       Dindx,
                        Menufontstruct, Menu_font_width, Menu_font_size, Menufont,
                        Lmenufont,    Err_dialog,     Disperr_errlabel, Warn_dialog,
                        Work_dialog,  Work_nonmodal_dialog, Usermesg_dialog,
                        Frame_transfnotify_dialog, Frame_locationinfo_dialog,
                        Frame_glbvsframeinfo_dialog};
}

void display_globals_use(DisplayGlobals *g, bool take) {
  if (In_use) *In_use = globals_now();
  if (In_use && !g) {
    // The fonts kept belong to the set kept: a new connection starts
    // without any, so that its first font loading does not free them.
    Fontlist = nullptr, Num_fonts = 0, Fontsizes = nullptr, Dindx = -1;
    Menufontstruct = nullptr, Menu_font_width = 0, Menufont = Lmenufont = nullptr;
    // Nor does it find the boxes of the set kept: it builds its own.
    Err_dialog = Disperr_errlabel = Warn_dialog = nullptr;
    Work_dialog = Work_nonmodal_dialog = Usermesg_dialog = nullptr;
    Frame_transfnotify_dialog = Frame_locationinfo_dialog = Frame_glbvsframeinfo_dialog = nullptr;
  }
  In_use = g;
  if (!g) return;
  if (take) {
    *g = globals_now();
    return;
  }
  App_con = g->app;
  Dpys[0] = g->dpy;
  Main_win[0] = g->shell;
  Main_intf[0] = g->intf;
  Main_control_form = g->form;
  Visinfo[0] = g->visual;
  Visinfo_stereo[0] = g->stereo_visual;
  Main_color_map = g->colormap;
  Fontlist = g->fontlist;
  Num_fonts = g->num_fonts;
  Fontsizes = g->fontsizes;
  Dindx = g->dindx;
  Menufontstruct = g->menufontstruct;
  Menu_font_width = g->menu_font_width;
  Menu_font_size = g->menu_font_size;
  Menufont = g->menufont;
  Lmenufont = g->lmenufont;
  Err_dialog = g->err_dialog;
  Disperr_errlabel = g->err_label;
  Warn_dialog = g->warn_dialog;
  Work_dialog = g->work_dialog;
  Work_nonmodal_dialog = g->work_nonmodal_dialog;
  Usermesg_dialog = g->usermesg_dialog;
  Frame_transfnotify_dialog = g->frame_mode_notice;
  Frame_locationinfo_dialog = g->frame_location_notice;
  Frame_glbvsframeinfo_dialog = g->frame_glbvis_notice;
}

static Display *Shell_display = nullptr;

Display *xt_shell_display() { return Shell_display; }

bool xt_built_elsewhere(Widget w) { return w && XtDisplay(w) != xt_shell().dpy; }

XtShell &xt_shell() {
  static XtShell s;
  static DisplayGlobals globals;
  static std::unique_ptr<Xvfb> private_server;
  if (s.ok) {
    display_globals_use(&globals);
    return s;
  }
  // The shell stands on the X server of the process's own main window when
  // one is up, else on one of its own, whatever DISPLAY the process was
  // given: a server shared with the run's other test processes also holds
  // their windows, which may cover a window a test reads the pixels of,
  // take the PRIMARY selection from a field a test types into, or remap a
  // key for a moment.  Programs a test starts (xdotool, import) follow
  // DISPLAY to it.
  const char *display = getenv("DISPLAY");
  const std::string main_window = inproc_display();
  if (main_window.empty() || !display || main_window != display) {
    private_server = std::make_unique<Xvfb>();
    if (!private_server->ok()) return s;
    setenv("DISPLAY", private_server->display().c_str(), 1);
  }
  XtToolkitInitialize();
  s.app = XtCreateApplicationContext();
  static int argc = 1;
  static char arg0[] = "quivane7-test";
  static char *argv[] = {arg0, nullptr};
  s.dpy = XtOpenDisplay(s.app, nullptr, "quivane7", "Quivane", nullptr, 0, &argc, argv);
  if (!s.dpy) return s;
  // As the client's start does on its displays.
  text_cursor_with_focus(s.dpy);
  s.shell = XtVaAppCreateShell("quivane7", "Quivane", applicationShellWidgetClass, s.dpy,
                               XmNwidth, 400, XmNheight, 300, XmNx, 20, XmNy, 20, nullptr);
  s.form = XtVaCreateManagedWidget("mainForm", xmFormWidgetClass, s.shell, nullptr);
  XtRealizeWidget(s.shell);
  // No visual, colormap or font is chosen on this connection yet.
  display_globals_use(nullptr);
  globals = globals_now();
  globals.app = s.app, globals.dpy = s.dpy;
  globals.shell = s.shell, globals.intf = s.form, globals.form = s.form;
  globals.visual = globals.stereo_visual = nullptr;
  globals.colormap = 0;
  display_globals_use(&globals);
  screen_motif_install();
  s.ok = true;
  Shell_display = s.dpy;
  // Shown, and its first exposures handled.
  xt_wait_for([] {
    XWindowAttributes wa;
    return XGetWindowAttributes(s.dpy, XtWindow(s.shell), &wa) && wa.map_state == IsViewable;
  });
  xt_events_handled();
  return s;
}

bool xt_wait_for(const std::function<bool()> &pred, int timeout_ms) {
  XtShell &s = xt_shell();
  timeout_ms = patient_ms(timeout_ms);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return wait_timed_out(timeout_ms);
    XSync(s.dpy, False);
    // A short timer bounds the blocking wait when nothing is queued.
    if (!XtAppPending(s.app)) XtAppAddTimeOut(s.app, 10, [](XtPointer, XtIntervalId *) {}, nullptr);
    XtAppProcessEvent(s.app, XtIMAll);
  }
  return true;
}

bool x_events_handled(Display *dpy, XtAppContext app) {
  XSync(dpy, False);
  return !(XtAppPending(app) & XtIMXEvent);
}

bool xt_events_handled(int timeout_ms) {
  return xt_wait_for([] { return x_events_handled(xt_shell().dpy, xt_shell().app); }, timeout_ms);
}

namespace {
void run_timer(XtPointer p, XtIntervalId *) {
  std::unique_ptr<std::function<void()>> fn(static_cast<std::function<void()> *>(p));
  (*fn)();
}
}  // namespace

void xt_app_after(XtAppContext app, int delay_ms, std::function<void()> fn) {
  XtAppAddTimeOut(app, static_cast<unsigned long>(delay_ms), run_timer,
                  new std::function<void()>(std::move(fn)));
}

void xt_after(int delay_ms, std::function<void()> fn) {
  xt_app_after(xt_shell().app, delay_ms, std::move(fn));
}

namespace {
int When_generation = 0;  // raised by xt_when_cancel: older looks stop

void when_look(XtAppContext app, int delay_ms, int generation, const testing::TestInfo *test,
               std::function<bool()> pred, std::function<void()> fn) {
  xt_app_after(app, delay_ms, [app, generation, test, pred = std::move(pred), fn = std::move(fn)]() mutable {
    // A look outlives neither a cancel nor the test that made it: what its
    // lambdas refer to may be gone.
    if (generation != When_generation ||
        test != testing::UnitTest::GetInstance()->current_test_info())
      return;
    if (pred())
      fn();
    else
      when_look(app, 5, generation, test, std::move(pred), std::move(fn));
  });
}
}  // namespace

void xt_app_when(XtAppContext app, std::function<bool()> pred, std::function<void()> fn) {
  when_look(app, 0, When_generation, testing::UnitTest::GetInstance()->current_test_info(),
            std::move(pred), std::move(fn));
}

void xt_when(std::function<bool()> pred, std::function<void()> fn) {
  xt_app_when(xt_shell().app, std::move(pred), std::move(fn));
}

void xt_when_cancel() { When_generation++; }

std::string widget_names(Widget w) {
  std::string path;
  for (Widget a = w; a; a = XtParent(a)) {
    path = std::string(XtName(a)) + (path.empty() ? "" : "/") + path;
    if (XtIsShell(a)) break;
  }
  return path;
}

namespace {

bool own_sensitive(Widget w) {
  Boolean on = True;
  XtVaGetValues(w, XmNsensitive, &on, nullptr);
  return on;
}

// The menu pane of a pulldown or popup menu w lies in, else null.
Widget menu_pane_of(Widget w) {
  for (Widget a = w; a && !XtIsShell(a); a = XtParent(a))
    if (XmIsRowColumn(a) && XtParent(a) && XmIsMenuShell(XtParent(a))) return a;
  return nullptr;
}

std::string why_not(Widget w, int depth) {
  if (!w) return "there is no such widget";
  if (depth > 8) return "its menu is posted from nowhere a person reaches";
  for (Widget a = w; a && !XtIsShell(a); a = XtParent(a)) {
    const std::string which = a == w ? "it" : "its ancestor " + std::string(XtName(a));
    if (!own_sensitive(a)) return which + " is greyed (insensitive)";
    // A menu's pane is managed only while the menu is posted.
    if (a == menu_pane_of(a)) break;
    if (!XtIsManaged(a)) return which + " is hidden (not managed)";
  }
  if (XmIsTextField(w) || XmIsText(w)) {
    Boolean editable = True;
    XtVaGetValues(w, XmNeditable, &editable, nullptr);
    if (!editable) return "it is a field a person cannot type into (not editable)";
  }
  // A menu's rows are reached through a button that posts the menu.
  if (Widget pane = menu_pane_of(w)) {
    WidgetList from = nullptr;
    int count = 0;
    XtVaGetValues(pane, XmNpostFromList, &from, XmNpostFromCount, &count, nullptr);
    std::string first;
    for (int k = 0; k < count; k++) {
      const std::string why = why_not(from[k], depth + 1);
      if (why.empty()) return "";
      if (first.empty()) first = "its menu's button " + std::string(XtName(from[k])) + ": " + why;
    }
    // A popup menu posted by the program's own handler names no widget.
    unsigned char type = XmMENU_PULLDOWN;
    XtVaGetValues(pane, XmNrowColumnType, &type, nullptr);
    if (count == 0 && type == XmMENU_POPUP) return "";
    return first.empty() ? "its menu is posted from no button" : first;
  }
  Widget holder = XtIsWidget(w) ? w : XtParent(w);
  if (!XtIsRealized(holder)) return "its window was never shown";
  XWindowAttributes wa;
  if (!XGetWindowAttributes(XtDisplay(holder), XtWindow(holder), &wa) || wa.map_state != IsViewable)
    return "it is not on the screen (its window is not viewable)";
  return "";
}

// Whether a person could do what act names to w now; a test fails otherwise.
bool pressable(Widget w, const char *act) {
  const std::string why = why_not(w, 0);
  if (why.empty()) return true;
  ADD_FAILURE() << act << ": a person could not do this to " << (w ? widget_names(w) : "(none)")
                << ": " << why;
  return false;
}

}  // namespace

std::string why_not_pressable(Widget w) { return why_not(w, 0); }

std::vector<Widget> show_where_it_lies(Widget w) {
  std::vector<Widget> chain, managed;
  Widget shell = w;
  for (; shell && !XtIsShell(shell); shell = XtParent(shell)) chain.push_back(shell);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!XtIsManaged(*it)) {
      XtManageChild(*it);
      managed.push_back(*it);
    }
  if (shell && !XmIsDialogShell(shell)) XtPopup(shell, XtGrabNone);
  return managed;
}

bool xt_activate(Widget button) {
  if (!pressable(button, "xt_activate")) return false;
  XmPushButtonCallbackStruct cbs{};
  cbs.reason = XmCR_ACTIVATE;
  cbs.click_count = 1;
  XtCallCallbacks(button, XmNactivateCallback, &cbs);
  return true;
}

bool xt_toggle(Widget toggle, bool state) {
  if (!pressable(toggle, "xt_toggle")) return false;
  if (XmIsToggleButtonGadget(toggle))
    XmToggleButtonGadgetSetState(toggle, state ? True : False, True);
  else
    XmToggleButtonSetState(toggle, state ? True : False, True);
  return true;
}

bool xt_callbacks(Widget w, const char *callback, XtPointer data) {
  if (!pressable(w, callback)) return false;
  XtCallCallbacks(w, callback, data);
  return true;
}

int open_sections() {
  int opened = 0;
  // A section opened may show an arrow of a section inside it.
  for (int pass = 0, before = -1; pass < 3 && opened != before; pass++) {
    before = opened;
    for (int s = 0; s < SECTINFO_ROWS; s++) {
      Widget arrow = Sectinfo_tbl[s].expander;
      if (!arrow) continue;
      unsigned char direction = XmARROW_DOWN;
      XtVaGetValues(arrow, XmNarrowDirection, &direction, nullptr);
      if (direction == XmARROW_DOWN || !why_not(arrow, 0).empty()) continue;
      xt_activate(arrow);
      opened++;
    }
  }
  return opened;
}

std::string xt_label_text(Widget w) {
  XmString s = nullptr;
  XtVaGetValues(w, XmNlabelString, &s, nullptr);
  if (!s) return "";
  char *text = nullptr;
  XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text);
  XmStringFree(s);
  std::string out = text ? text : "";
  XtFree(text);
  return out;
}

std::string xt_take_error() {
  if (!Err_dialog || !XtIsManaged(Err_dialog)) return "";
  std::string text = xt_label_text(Disperr_errlabel);
  XtUnmanageChild(Err_dialog);
  return text;
}

std::string xt_take_whole_error() {
  if (!Err_dialog || !XtIsManaged(Err_dialog)) return "";
  XmString s = nullptr;
  XtVaGetValues(Disperr_errlabel, XmNlabelString, &s, nullptr);
  std::string out;
  XmStringContext context = nullptr;
  if (s && XmStringInitContext(&context, s)) {
    char *text = nullptr;
    XmStringCharSet tag = nullptr;
    XmStringDirection direction;
    Boolean separator = False;
    while (XmStringGetNextSegment(context, &text, &tag, &direction, &separator)) {
      out += text ? text : "";
      if (separator) out += ' ';
      XtFree(text);
      XtFree(tag);
    }
    XmStringFreeContext(context);
  }
  if (s) XmStringFree(s);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  XtUnmanageChild(Err_dialog);
  return out;
}

std::string said_by(const std::function<void()> &fn) {
  xt_take_whole_error();  // a box an earlier step left is not this one's
  testing::internal::CaptureStderr();
  fn();
  std::string said = testing::internal::GetCapturedStderr();
  const std::string box = xt_take_whole_error();
  if (!box.empty()) said += (said.empty() || said.back() == '\n' ? "" : "\n") + box + "\n";
  return said;
}

bool xt_ui_shell() {
  XtShell &s = xt_shell();
  if (!s.ok) return false;
  // An earlier test of the process may have put a screen of its own (or
  // none) in place: the Motif screen is this shell's again.
  screen_motif_install();
  get_needed_ui_colors();
  snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", source_home().c_str());
  // An error box an earlier test left up would be taken for one of the
  // next test's.
  xt_take_error();
  return true;
}

void xt_wm_close(Widget dialog) {
  Display *dpy = XtDisplay(dialog);
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = XtWindow(XtParent(dialog));
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, ev.xclient.window, False, NoEventMask, &ev);
  XFlush(dpy);
}

std::string xt_field_text(Widget field) {
  char *text = XmTextFieldGetString(field);
  std::string s = text ? text : "";
  XtFree(text);
  return s;
}

bool xt_enter_text(Widget field, const char *text) {
  if (!pressable(field, "xt_enter_text")) return false;
  XmTextFieldSetString(field, const_cast<char *>(text));
  XmAnyCallbackStruct cbs{};
  cbs.reason = XmCR_ACTIVATE;
  XtCallCallbacks(field, XmNactivateCallback, &cbs);
  return true;
}

}  // namespace qtest

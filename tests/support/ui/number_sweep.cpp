// The sweep over number fields (see number_sweep.h).
#include "number_sweep.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include <Xm/BulletinB.h>
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/DialogS.h>
#include <Xm/MessageB.h>
#include <Xm/RowColumn.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <map>
#include <set>

#include "harness.h"
#include "record_capture.h"
#include "window_survey.h"
#include "ui/general_windep.h"
#include "ui/number_field.h"
#include "xt_shell.h"

namespace {

// How many times the program has read each text field's text, other than
// through the field reader, since the count was last cleared: the sweep
// tells a press that read a field by another way from one that did not.
std::map<Widget, long> Text_reads;

template <typename F>
F real_getter(const char *name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The toolkit's two ways to take a field's text, counted on the way.
extern "C" char *XmTextFieldGetString(Widget w) {
  static const auto real = real_getter<char *(*)(Widget)>("XmTextFieldGetString");
  if (!number_field_reading()) Text_reads[w]++;
  return real(w);
}
extern "C" char *XmTextGetString(Widget w) {
  static const auto real = real_getter<char *(*)(Widget)>("XmTextGetString");
  if (!number_field_reading()) Text_reads[w]++;
  return real(w);
}

namespace qtest {

namespace {

void walk(Widget w, std::vector<Widget> *out) {
  if (!w || (!XtIsManaged(w) && !XtIsShell(w))) return;
  if (XmIsTextField(w) || XmIsText(w)) {
    Boolean editable = False;
    XtVaGetValues(w, XmNeditable, &editable, nullptr);
    if (editable && number_field_shows(w)) out->push_back(w);
    return;
  }
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) walk(kids[k], out);
}

std::string plain_label(Widget w) {
  std::string label = xt_label_text(w);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  while (!label.empty() && label.front() == ' ') label.erase(0, 1);
  return label;
}

void walk_buttons(Widget w, std::vector<Widget> *out) {
  static const std::set<std::string> Actions = {"Create", "Apply", "Apply Changes", "Okay", "OK",
                                                "Update", "Load All",
                                                "Create And Load Structured Part"};
  if (!w || (!XtIsManaged(w) && !XtIsShell(w))) return;
  if (XmIsPushButton(w) || XmIsPushButtonGadget(w)) {
    if (Actions.count(plain_label(w)) && number_field_shows(w)) out->push_back(w);
    return;
  }
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) walk_buttons(kids[k], out);
}

// Buttons that close their window or open the help viewer: they read no
// field, and the window must stay up for the presses after them.
bool closes_or_helps(Widget w) {
  static const std::set<std::string> Labels = {"Close", "Cancel", "Dismiss", "Quit", "Done"};
  const std::string label = plain_label(w);
  return Labels.count(label) || label.rfind("Help", 0) == 0;
}

// The push buttons of a pulldown and of the pulldowns it cascades to.
void menu_rows(Widget pane, std::vector<Press> *out) {
  if (!pane) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) {
    if (!XtIsManaged(kids[k]) || !XtIsSensitive(kids[k])) continue;
    if (XmIsCascadeButton(kids[k]) || XmIsCascadeButtonGadget(kids[k])) {
      Widget sub = nullptr;
      XtVaGetValues(kids[k], XmNsubMenuId, &sub, nullptr);
      menu_rows(sub, out);
    } else if ((XmIsPushButton(kids[k]) || XmIsPushButtonGadget(kids[k])) &&
               !closes_or_helps(kids[k])) {
      out->push_back({kids[k], nullptr});
    }
  }
}

void walk_presses(Widget w, std::vector<Press> *out) {
  if (!w || (!XtIsManaged(w) && !XtIsShell(w))) return;
  if (XmIsPushButton(w) || XmIsPushButtonGadget(w)) {
    if (number_field_shows(w) && !closes_or_helps(w)) out->push_back({w, nullptr});
    return;
  }
  if (XmIsRowColumn(w) && number_field_shows(w)) {
    unsigned char type = 0;
    XtVaGetValues(w, XmNrowColumnType, &type, nullptr);
    if (type == XmMENU_OPTION) {
      // Each row of an option menu, chosen as a person chooses it; the row
      // shown before is chosen again after another.
      Widget pane = nullptr;
      XtVaGetValues(w, XmNsubMenuId, &pane, nullptr);
      std::vector<Press> rows;
      menu_rows(pane, &rows);
      for (Press &r : rows) r.option = w;
      out->insert(out->end(), rows.begin(), rows.end());
      return;
    }
  }
  if ((XmIsCascadeButton(w) || XmIsCascadeButtonGadget(w)) && number_field_shows(w)) {
    Widget pane = nullptr;
    XtVaGetValues(w, XmNsubMenuId, &pane, nullptr);
    menu_rows(pane, out);
    return;
  }
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) walk_presses(kids[k], out);
}

Bool stamp_of(Display *, XEvent *ev, XPointer window) {
  return ev->type == PropertyNotify && ev->xproperty.window == *reinterpret_cast<Window *>(window);
}

// The X server's time now: the stamp of a property change on a window of
// our own, waited for as the event it is.  A key event stamped with the
// last time this process saw may be older than the time another client, or
// a widget of ours through a fresh stamp, took the PRIMARY selection: the
// server then refuses the field's select-all, its delete-selection deletes
// nothing and the typed keys land beside the old text.
Time server_time(Display *dpy) {
  static Display *made_on = nullptr;
  static Window stamp = None;
  if (made_on != dpy) {
    stamp = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(dpy, stamp, PropertyChangeMask);
    made_on = dpy;
  }
  const Atom name = XInternAtom(dpy, "QTEST_SERVER_TIME", False);
  XChangeProperty(dpy, stamp, name, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent ev;
  XIfEvent(dpy, &ev, stamp_of, reinterpret_cast<XPointer>(&stamp));
  return ev.xproperty.time;
}

// A key event on the field, as the field's actions get from a person, at
// the server's time now.
XEvent key_event(Widget field) {
  XEvent ev{};
  ev.xkey.type = KeyPress;
  ev.xkey.display = XtDisplay(field);
  ev.xkey.window = XtWindow(field);
  ev.xkey.root = DefaultRootWindow(XtDisplay(field));
  ev.xkey.time = server_time(XtDisplay(field));
  ev.xkey.same_screen = True;
  return ev;
}

void goneCB(Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }

// What a person typing text into field gets: a field of a set length takes
// no more characters than it holds ("1e999" into four places is "1e99").
std::string typable(Widget field, const std::string &text) {
  int most = 0;
  XtVaGetValues(field, XmNmaxLength, &most, nullptr);
  return most > 0 && text.size() > (size_t)most ? text.substr(0, (size_t)most) : text;
}

}  // namespace

const std::vector<std::string> &number_refusal_values() {
  static const std::vector<std::string> Values = {"0"};
  return Values;
}

const std::vector<std::string> &number_sweep_values() {
  static const std::vector<std::string> Values = {"abc", "nan", "1e999", ""};
  return Values;
}

std::vector<Widget> text_fields_shown(Widget root) {
  std::vector<Widget> out;
  walk(root, &out);
  return out;
}

namespace {

// Types text into field as its keys, each read by the field's self-insert;
// true when the field then holds text.
bool type_keys(Widget field, XEvent ev, const std::string &text) {
  XtCallActionProc(field, "select-all", &ev, nullptr, 0);
  XtCallActionProc(field, "delete-selection", &ev, nullptr, 0);
  Display *dpy = XtDisplay(field);
  for (char c : text) {
    const KeySym sym = (KeySym)(unsigned char)c;
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    if (!code) return false;
    ev.xkey.keycode = code;
    ev.xkey.state = XkbKeycodeToKeysym(dpy, code, 0, 0) == sym ? 0 : ShiftMask;
    XtCallActionProc(field, "self-insert", &ev, nullptr, 0);
  }
  return number_field_text(field) == text;
}

}  // namespace

bool type_as_user(Widget field, const std::string &text) {
  if (type_keys(field, key_event(field), text)) return true;
  // The X server's key map is shared by the tests of a run: another
  // test's xdotool may have remapped a key for a moment, so that a key
  // gave another character or none gives this one.  The map is taken in
  // again from the server and the keys typed once more.
  // A remapping still in force when the map is taken in is waited out: the
  // keys are typed again when the server next says the map changed (the
  // other test putting its key back), not after a pause.
  Display *dpy = XtDisplay(field);
  const auto next_mapping = [dpy] {
    const int limit_ms = qtest::patient_ms(10000);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
      XEvent mapping;
      if (XCheckTypedEvent(dpy, MappingNotify, &mapping)) {
        XRefreshKeyboardMapping(&mapping.xmapping);
        while (XCheckTypedEvent(dpy, MappingNotify, &mapping)) XRefreshKeyboardMapping(&mapping.xmapping);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, (int)left);
      XEventsQueued(dpy, QueuedAfterReading);
    }
  };
  XSync(dpy, False);
  XEvent mapping;
  while (XCheckTypedEvent(dpy, MappingNotify, &mapping)) XRefreshKeyboardMapping(&mapping.xmapping);
  if (type_keys(field, key_event(field), text)) return true;
  for (int again = 0; again < 3 && next_mapping(); again++)
    if (type_keys(field, key_event(field), text)) return true;
  // A text widget also takes the text through its insert-string action,
  // which takes a key event as a key press does: the field and the reader
  // see an edit by the user, not a value the program set.
  if (!XmIsText(field)) return false;
  XEvent ev = key_event(field);
  XtCallActionProc(field, "select-all", &ev, nullptr, 0);
  XtCallActionProc(field, "delete-selection", &ev, nullptr, 0);
  String param = const_cast<String>(text.c_str());
  if (!text.empty()) XtCallActionProc(field, "insert-string", &ev, &param, 1);
  return number_field_text(field) == text;
}

std::vector<Widget> action_buttons(Widget root) {
  std::vector<Widget> out;
  walk_buttons(root, &out);
  return out;
}

void press(Widget w) {
  if (XmIsTextField(w) || XmIsText(w)) {
    XEvent ev = key_event(w);
    XtCallActionProc(w, "activate", &ev, nullptr, 0);
    return;
  }
  xt_activate(w);
}

namespace {

// The press widgets destroyed since they were walked (a press may rebuild
// its window's rows): they are not pressed.
std::set<Widget> Destroyed;

void destroyedCB(Widget w, XtPointer, XtPointer) { Destroyed.insert(w); }

}  // namespace

std::vector<Press> window_presses(Widget root) {
  std::vector<Press> out;
  walk_presses(root, &out);
  for (const Press &p : out) {
    Destroyed.erase(p.w);
    XtAddCallback(p.w, XmNdestroyCallback, destroyedCB, nullptr);
  }
  return out;
}

namespace {

// The client's top-level shells that show now (the error box aside: a
// refusal's message is taken by the sweep).
std::set<Widget> shells_up(Display *dpy) {
  std::set<Widget> out;
  Window root, parent, *kids = nullptr;
  unsigned int n = 0;
  XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n);
  for (unsigned int i = 0; i < n; i++) {
    XWindowAttributes wa;
    Widget w = XtWindowToWidget(dpy, kids[i]);
    if (w && XtIsShell(w) && XGetWindowAttributes(dpy, kids[i], &wa) && wa.map_state == IsViewable)
      out.insert(w);
  }
  if (kids) XFree(kids);
  if (Err_dialog) out.erase(XtParent(Err_dialog));
  return out;
}

// Closes a window a press opened as a person does: its Cancel button where
// it has one (which also ends a wait for its answer); a message box with
// no Cancel (a notice that waits for its OK) its OK; else it is taken down.
void close_shell(Widget shell) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(shell, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  Widget cancel = nullptr;
  if (n > 0 && XmIsBulletinBoard(kids[0])) XtVaGetValues(kids[0], XmNcancelButton, &cancel, nullptr);
  if (n > 0 && XmIsMessageBox(kids[0]) && !(cancel && XtIsManaged(cancel)))
    cancel = XmMessageBoxGetChild(kids[0], XmDIALOG_OK_BUTTON);
  if (cancel && XtIsManaged(cancel) && XtIsSensitive(cancel)) xt_activate(cancel);
  if (XmIsDialogShell(shell) && n > 0 && XtIsManaged(kids[0]))
    XtUnmanageChild(kids[0]);
  else if (!XmIsDialogShell(shell))
    XtPopdown(shell);
}

// While a press runs: every window it opens is closed once it shows, so
// that a press that waits for an answer in a window of its own ends.
struct Closer {
  Display *dpy;
  XtAppContext app;
  std::set<Widget> before;
  XtIntervalId timer = 0;
  Widget keep;  // the window swept
  static void tick(XtPointer self, XtIntervalId *) {
    auto *c = static_cast<Closer *>(self);
    c->timer = 0;
    c->close_new();
    c->timer = XtAppAddTimeOut(c->app, 20, tick, c);
  }
  void close_new() {
    for (Widget shell : shells_up(dpy))
      if (!before.count(shell) && shell != keep) close_shell(shell);
  }
  Closer(Widget field, Widget window) : dpy(XtDisplay(field)), app(XtWidgetToApplicationContext(field)) {
    keep = window;
    while (keep && !XtIsShell(keep)) keep = XtParent(keep);
    before = shells_up(dpy);
    timer = XtAppAddTimeOut(app, 20, tick, this);
  }
  ~Closer() {
    if (timer) XtRemoveTimeOut(timer);
    // What the press opened at its end, once the server has shown it.
    XSync(dpy, False);
    while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
    close_new();
  }
};

// Shows again the window of field where a press took it down: each of its
// parents managed, up to its shell.
void show_again(Widget field) {
  std::vector<Widget> chain;
  for (Widget p = field; p && !XtIsShell(p); p = XtParent(p)) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!XtIsManaged(*it)) XtManageChild(*it);
}

std::string press_name(const Press &p, Widget root) {
  if (XmIsTextField(p.w) || XmIsText(p.w)) return "Enter";
  const std::string label = plain_label(p.w);
  std::string name = "\"" + (label.empty() ? std::string(XtName(p.w)) : label) + "\"";
  if (p.option) name = "the row " + name + " of " + widget_path(p.option, root);
  return name;
}

// The row an option menu shows.
Widget option_row(Widget option) {
  Widget row = nullptr;
  if (option) XtVaGetValues(option, XmNmenuHistory, &row, nullptr);
  return row;
}

}  // namespace

std::vector<Press> presses_that_read(Widget root, const std::vector<Widget> &fields,
                                     const std::vector<Press> &presses) {
  std::vector<Press> out;
  for (const Press &p : presses) {
    if (Destroyed.count(p.w)) continue;
    // The window an earlier press took down is shown again first.
    for (Widget f : fields)
      if (!number_field_shows(f)) show_again(f);
    // A greyed or hidden control is what a person meets: no press.
    if (!why_not_pressable(p.w).empty()) continue;
    if (getenv("QTEST_SWEEP_TRACE")) fprintf(stderr, "sweep: tries %s\n", press_name(p, root).c_str());
    std::vector<std::string> good;
    bool typed = true;
    for (Widget f : fields) {
      good.push_back(number_field_text(f));
      typed = type_as_user(f, "abc") && typed;
    }
    xt_take_error();
    number_field_clear_refused();
    Text_reads.clear();
    const Widget shown_row = option_row(p.option);
    bool read = false;
    recorded_lines([&] {
      Closer closer(fields.empty() ? p.w : fields[0], root);
      press(p.w);
      for (Widget f : fields) read = read || Text_reads[f] > 0;
      read = read || number_field_last_refused();
      xt_take_whole_error();
    });
    if (p.undo && std::any_of(fields.begin(), fields.end(),
                              [](Widget f) { return !number_field_shows(f); })) {
      xt_activate(p.undo);
      xt_take_error();
    }
    for (size_t k = 0; k < fields.size(); k++) number_field_set_text(fields[k], good[k]);
    if (p.option && shown_row && shown_row != p.w) {
      xt_activate(shown_row);
      xt_take_error();
    }
    if (read || !typed) out.push_back(p);
  }
  return out;
}

void sweep_number_field(const std::string &window, Widget root, Widget field,
                        const std::vector<Widget> &actions, Number_sweep *sweep) {
  std::vector<Press> presses;
  for (Widget a : actions) presses.push_back({a, nullptr});
  sweep_number_field_pressing(window, root, field, presses, sweep);
}

namespace {

// Whether the field shows the value held: the same number (or, for a text
// that is none, the same text) as good.
bool shows_held(Widget field, const std::string &good) {
  const std::string shown = number_field_text(field);
  char *end_shown = nullptr, *end_good = nullptr;
  const double a = strtod(shown.c_str(), &end_shown), b = strtod(good.c_str(), &end_good);
  if (end_shown == shown.c_str() || end_good == good.c_str()) return shown == good;
  return a == b || std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

void read_back_after_refusal(const std::string &name, Widget root, Widget field,
                             const std::string &good, bool *gone, Number_sweep *sweep) {
  for (const std::string &value : number_refusal_values()) {
    if (!number_field_shows(field)) show_again(field);
    if (!why_not_pressable(field).empty() || !type_as_user(field, value)) continue;
    const std::string at = name + " given \"" + value + "\": Enter: ";
    xt_take_error();
    std::string error;
    {
      Closer closer(field, root);
      press(field);
      error = xt_take_whole_error();
    }
    if (*gone) {
      sweep->faults.push_back(at + "taken: the window closed");
      return;
    }
    if (!error.empty()) {
      sweep->refusals_read.push_back(name + " given \"" + value + "\"");
      if (!shows_held(field, good))
        sweep->faults.push_back(at + "refused (" + error.substr(0, error.find('\n')) +
                                ") but the field shows \"" + number_field_text(field) +
                                "\", not the value held \"" + good + "\"");
      number_field_set_text(field, good);
      continue;
    }
    // Taken: the value held before is given back as a person gives it.
    if (type_as_user(field, good)) {
      Closer closer(field, root);
      press(field);
      xt_take_whole_error();
    }
    if (*gone) return;
    number_field_set_text(field, good);
  }
}

void sweep_number_field_pressing(const std::string &window, Widget root, Widget field,
                                 const std::vector<Press> &given, Number_sweep *sweep) {
  const std::string label = number_field_label(field);
  const std::string name = window + ": " + widget_path(field, root) + " (" +
                           (label.empty() ? "no label" : label) + ")";
  sweep->walked.push_back(name);
  const std::string good = number_field_text(field);
  // A press that takes the value may close the window and destroy the field.
  bool gone = false;
  XtAddCallback(field, XmNdestroyCallback, goneCB, &gone);
  // Enter in the field, then each press in turn.
  std::vector<Press> presses = {{field, nullptr}};
  presses.insert(presses.end(), given.begin(), given.end());
  const bool blank = good.find_first_not_of(" \t\n") == std::string::npos;
  for (const std::string &given_text : number_sweep_values()) {
    const std::string value = typable(field, given_text);
    // An empty text typed into a field that waits empty for its value
    // (a part to add, a node to show) is no edit.
    if (value.empty() && blank) continue;
    const std::string at = name + " given \"" + value + "\": ";
    int refused = 0, tried = 0;
    bool typable_here = true;
    for (const Press &p : presses) {
      if (gone) break;
      if (Destroyed.count(p.w)) continue;
      // The window an earlier press took down is shown again first.
      if (!number_field_shows(field)) show_again(field);
      // A greyed or hidden control is what a person meets: no press.
      if (const std::string why = why_not_pressable(p.w); !why.empty()) {
        if (getenv("QTEST_SWEEP_TRACE"))
          fprintf(stderr, "sweep: %s%s left: %s\n", at.c_str(), press_name(p, root).c_str(), why.c_str());
        continue;
      }
      // A field an earlier press greyed or hid takes no keys from a person.
      if (const std::string why = why_not_pressable(field); !why.empty()) {
        if (getenv("QTEST_SWEEP_TRACE"))
          fprintf(stderr, "sweep: %s%s left: the field: %s\n", at.c_str(), press_name(p, root).c_str(), why.c_str());
        continue;
      }
      tried++;
      if (!type_as_user(field, value)) {
        // A field that filters its keys never holds the text.
        typable_here = false;
        break;
      }
      const std::string pressed = at + press_name(p, root) + ": ";
      if (getenv("QTEST_SWEEP_TRACE")) fprintf(stderr, "sweep: %s\n", pressed.c_str());
      const Widget shown_row = option_row(p.option);
      xt_take_error();
      number_field_clear_refused();
      Text_reads.clear();
      const int made = sweep->made ? sweep->made() : 0;
      std::string error;
      long reads = 0;
      const std::string recorded = recorded_lines([&] {
        Closer closer(field, root);
        press(p.w);
        reads = Text_reads[field];
        error = xt_take_whole_error();
      });
      if (gone) {
        sweep->faults.push_back(pressed + "taken: the window closed" +
                                (error.empty() ? "" : " saying " + error));
        break;
      }
      if (number_field_last_refused() == field) {
        refused++;
        if (label.empty() ? error.rfind("ERROR: The field", 0) == 0
                          : error.rfind("ERROR: " + label + ":", 0) != 0)
          sweep->faults.push_back(pressed + "the message does not name the field: " + error);
        if (!value.empty() && error.find("\"" + value + "\"") == std::string::npos)
          sweep->faults.push_back(pressed + "the message does not name the value: " + error);
        if (number_field_text(field) != good)
          sweep->faults.push_back(pressed + "the field shows \"" + number_field_text(field) +
                                  "\", not \"" + good + "\"");
        if (!recorded.empty()) sweep->faults.push_back(pressed + "recorded " + recorded);
        if (sweep->made && sweep->made() != made) sweep->faults.push_back(pressed + "made something");
      } else if (reads > 0) {
        // The press read the field's text and went on without the field
        // reader's refusal: the value was taken by another way.
        sweep->faults.push_back(pressed + "read the field without the field reader" +
                                (error.empty() ? "" : ", saying " + error) +
                                (recorded.empty() ? "" : ", recording " + recorded));
      }
      if (p.undo && !number_field_shows(field)) {
        xt_activate(p.undo);
        xt_take_error();
      }
      number_field_set_text(field, good);
      // A row of an option menu chosen in place of the one it showed: the
      // window gets its face back.
      if (p.option && shown_row && shown_row != p.w) {
        xt_activate(shown_row);
        xt_take_error();
      }
    }
    if (gone) return;
    if (!typable_here) {
      number_field_set_text(field, good);
      continue;
    }
    // An emptied field may be left as no value yet, without a word (the
    // derived parts' quick panels ignore it).
    if (tried == 0)
      sweep->out_of_reach.push_back(name + " given \"" + value + "\"");
    else if (refused == 0 && !value.empty())
      sweep->faults.push_back(at + "taken without a word by every press");
    number_field_set_text(field, good);
  }
  if (!gone && !blank) read_back_after_refusal(name, root, field, good, &gone, sweep);
  XtRemoveCallback(field, XmNdestroyCallback, goneCB, &gone);
}

}  // namespace qtest

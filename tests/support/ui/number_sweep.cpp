// The sweep over number fields (see number_sweep.h).
#include "number_sweep.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include <poll.h>

#include <chrono>
#include <set>

#include "harness.h"
#include "record_capture.h"
#include "window_survey.h"
#include "ui/number_field.h"
#include "xt_shell.h"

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

void walk_buttons(Widget w, std::vector<Widget> *out) {
  static const std::set<std::string> Actions = {"Create", "Apply", "Apply Changes", "Okay", "OK",
                                                "Update", "Load All",
                                                "Create And Load Structured Part"};
  if (!w || (!XtIsManaged(w) && !XtIsShell(w))) return;
  if (XmIsPushButton(w) || XmIsPushButtonGadget(w)) {
    std::string label = xt_label_text(w);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    while (!label.empty() && label.front() == ' ') label.erase(0, 1);
    if (Actions.count(label) && number_field_shows(w)) out->push_back(w);
    return;
  }
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) walk_buttons(kids[k], out);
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

void sweep_number_field(const std::string &window, Widget root, Widget field,
                        const std::vector<Widget> &actions, Number_sweep *sweep) {
  const std::string label = number_field_label(field);
  const std::string name = window + ": " + widget_path(field, root) + " (" +
                           (label.empty() ? "no label" : label) + ")";
  sweep->walked.push_back(name);
  const std::string good = number_field_text(field);
  // A press that takes the value may close the window and destroy the field.
  bool gone = false;
  XtAddCallback(field, XmNdestroyCallback, goneCB, &gone);
  std::vector<Widget> presses = actions;
  if (presses.empty()) presses.push_back(field);
  const bool blank = good.find_first_not_of(" \t\n") == std::string::npos;
  for (const std::string &given : number_sweep_values()) {
    const std::string value = typable(field, given);
    // An empty text typed into a field that waits empty for its value
    // (a part to add, a node to show) is no edit.
    if (value.empty() && blank) continue;
    const std::string at = name + " given \"" + value + "\": ";
    if (!type_as_user(field, value)) {
      // A field that filters its keys never holds the text.
      number_field_set_text(field, good);
      continue;
    }
    xt_take_error();
    number_field_clear_refused();
    const int made = sweep->made ? sweep->made() : 0;
    std::string error;
    const std::string recorded = recorded_lines([&] {
      for (Widget p : presses) {
        if (gone) break;
        press(p);
        error = xt_take_whole_error();
        if (!error.empty()) break;
      }
    });
    if (gone) {
      sweep->faults.push_back(at + "taken: the window closed" +
                              (error.empty() ? "" : " saying " + error));
      return;
    }
    if (error.empty()) {
      sweep->faults.push_back(at + "taken without a word");
    } else {
      if (number_field_last_refused() != field)
        sweep->faults.push_back(at + "refused elsewhere than by the field reader: " + error);
      if (label.empty() ? error.rfind("ERROR: The field", 0) == 0
                        : error.rfind("ERROR: " + label + ":", 0) != 0)
        sweep->faults.push_back(at + "the message does not name the field: " + error);
      if (!value.empty() && error.find("\"" + value + "\"") == std::string::npos)
        sweep->faults.push_back(at + "the message does not name the value: " + error);
    }
    if (number_field_text(field) != good)
      sweep->faults.push_back(at + "the field shows \"" + number_field_text(field) + "\", not \"" + good +
                              "\"");
    if (!recorded.empty()) sweep->faults.push_back(at + "recorded " + recorded);
    if (sweep->made && sweep->made() != made) sweep->faults.push_back(at + "made something");
    number_field_set_text(field, good);
  }
  XtRemoveCallback(field, XmNdestroyCallback, goneCB, &gone);
}

}  // namespace qtest

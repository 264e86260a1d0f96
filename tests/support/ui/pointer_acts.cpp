// GoogleTest before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "pointer_acts.h"

#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushBGP.h>
#include <Xm/PushBP.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <cstring>
#include <memory>

#include "base/hooks.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/value_slider.h"
#include "window_survey.h"
#include "xt_shell.h"
#include "xm_lists.h"
#include "xtest_pointer.h"

namespace qtest {

namespace {

// Where w is on the screen as the X server has it (a shell just placed
// may not have told the toolkit yet); a gadget in its parent's window.
WidgetBox screen_box(Widget w) {
  Widget holder = XtIsWidget(w) ? w : XtParent(w);
  Position gx = 0, gy = 0;
  if (!XtIsWidget(w)) XtVaGetValues(w, XmNx, &gx, XmNy, &gy, nullptr);
  Display *dpy = XtDisplay(holder);
  XSync(dpy, False);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(dpy, XtWindow(holder), DefaultRootWindow(dpy), gx, gy, &rx, &ry, &child);
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
  return WidgetBox{rx, ry, width, height};
}

std::vector<std::string> middle_of(Widget w) {
  const WidgetBox b = screen_box(w);
  return {"mousemove", "--sync", std::to_string(b.x + b.w / 2), std::to_string(b.y + b.h / 2)};
}

Widget row_labelled(Widget pane, const std::string &label) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++)
    if (xm_label_text(kids[k]) == label) return kids[k];
  return nullptr;
}

// The scroll bar that shows a slider's trough and thumb.
Widget bar_of(Widget slider) { return value_slider_bar(slider); }

// The trough of a slider on the screen: its left and right pixels (root
// columns), its middle row, and where the bar's own value range lies.
struct Trough {
  int x0 = 0, x1 = 0, y = 0;
  int min = 0, max = 1, value = 0, size = 0;
  int x_of(double bar_value) const {
    return x0 + (int)((bar_value - min) * (x1 - x0) / (max - min > 0 ? max - min : 1));
  }
  int thumb_x() const { return x_of(value + size / 2.0); }
};

Trough trough_of(Widget slider) {
  Widget bar = bar_of(slider);
  Trough t;
  Dimension ht = 0, st = 0, bw = 0;
  XtVaGetValues(bar, XmNminimum, &t.min, XmNmaximum, &t.max, XmNvalue, &t.value, XmNsliderSize,
                &t.size, XmNhighlightThickness, &ht, XmNshadowThickness, &st, XmNborderWidth, &bw,
                nullptr);
  const WidgetBox b = screen_box(bar);
  const int edge = ht + st;
  (void)bw;
  t.x0 = b.x + edge;
  t.x1 = b.x + b.w - edge;
  t.y = b.y + b.h / 2;
  return t;
}

// The columns of the screen where w shows: within the clip window of each
// scrolled area that holds it (an area narrower than w shows a part of it).
std::pair<int, int> shown_columns(Widget w, int x0, int x1) {
  for (Widget a = XtParent(w); a && !XtIsShell(a); a = XtParent(a)) {
    if (!XmIsScrolledWindow(a)) continue;
    Widget clip = nullptr;
    XtVaGetValues(a, XmNclipWindow, &clip, nullptr);
    if (!clip) continue;
    const WidgetBox c = screen_box(clip);
    x0 = std::max(x0, c.x + 2);
    x1 = std::min(x1, c.x + c.w - 3);
  }
  return {x0, x1};
}

std::vector<std::string> at(int x, int y) {
  return {"mousemove", "--sync", std::to_string(x), std::to_string(y)};
}

}  // namespace

bool events_and_timers_handled() {
  if (!inproc_events_handled()) return false;
  // Two turns of timers of no delay: the second comes after any the first
  // turn's work added.
  int turns = 0;
  inproc_after(0, [&turns] {
    turns = 1;
    inproc_after(0, [&turns] { turns = 2; });
  });
  return inproc_wait_for([&turns] { return turns == 2; }) &&
         inproc_wait_for([] { return redraw_soon_waiting() == 0; }) && inproc_events_handled();
}

int slider_value(Widget slider) {
  int v = 0;
  if (XmIsScale(slider))
    XmScaleGetValue(slider, &v);
  else
    XtVaGetValues(slider, XmNvalue, &v, nullptr);
  return v;
}

void slider_ends(Widget slider, int *min, int *max) {
  XtVaGetValues(slider, XmNminimum, min, XmNmaximum, max, nullptr);
  if (!XmIsScale(slider)) {
    int size = 0;
    XtVaGetValues(slider, XmNsliderSize, &size, nullptr);
    *max -= size;
  }
}

bool slider_trough_hold(Widget slider, int *end, int wait_ms) {
  scroll_into_view(slider);
  int mn = 0, mx = 0;
  slider_ends(slider, &mn, &mx);
  const Trough t = trough_of(slider);
  const bool right = slider_value(slider) < (mn + mx) / 2.0;
  // Near the trough's end, or where a scrolled area cuts the trough off, as
  // far from the thumb as it shows.
  const std::pair<int, int> shown = shown_columns(slider, t.x0 + 2, t.x1 - 2);
  const int x = right ? shown.second : shown.first;
  std::vector<std::string> press = at(x, t.y);
  press.insert(press.end(), {"mousedown", "1"});
  if (!xdotool(press)) return false;
  // The thumb steps towards the pointer until it lies under it.
  const bool there = inproc_wait_for(
      [slider, x] {
        const Trough now = trough_of(slider);
        return now.x_of(now.value) <= x + 1 && x - 1 <= now.x_of(now.value + now.size);
      },
      wait_ms);
  const bool up = xdotool({"mouseup", "1"});
  // The release handled: a step that came before it still counts.
  const bool handled = events_and_timers_handled();
  *end = slider_value(slider);
  return handled && up && there;
}

bool slider_drag(Widget slider, double fraction, const std::function<void()> &each_step) {
  scroll_into_view(slider);
  const int before = slider_value(slider);
  const Trough t = trough_of(slider);
  std::vector<std::string> words = at(t.thumb_x(), t.y);
  words.insert(words.end(), {"mousedown", "1"});
  if (!xdotool(words)) return false;
  // Across in a few steps, as a hand moves.
  const int to = t.x0 + (int)(fraction * (t.x1 - t.x0));
  bool ok = true;
  for (int k = 1; k <= 4 && ok; k++) {
    ok = xdotool(at(t.thumb_x() + (to - t.thumb_x()) * k / 4, t.y));
    inproc_events_handled();
    if (ok && each_step) each_step();
  }
  const bool up = xdotool({"mouseup", "1"});
  return events_and_timers_handled() && ok && up && slider_value(slider) != before;
}

void scroll_into_view(Widget w) {
  for (Widget a = XtParent(w); a && !XtIsShell(a); a = XtParent(a))
    if (XmIsScrolledWindow(a)) {
      unsigned char policy = XmAPPLICATION_DEFINED;
      XtVaGetValues(a, XmNscrollingPolicy, &policy, nullptr);
      if (policy == XmAUTOMATIC) XmScrollVisible(a, XtIsWidget(w) ? w : XtParent(w), 4, 4);
    }
  inproc_events_handled();
}

bool click_widget(Widget w) {
  if (!w) return false;
  scroll_into_view(w);
  std::vector<std::string> words = middle_of(w);
  words.insert(words.end(), {"click", "1"});
  const bool ok = xdotool(words);
  return inproc_events_handled() && ok;
}

bool click_list_row(Widget list, int position) {
  if (!list) return false;
  XmListSetPos(list, position);
  scroll_into_view(list);
  Position x = 0, y = 0;
  Dimension w = 0, h = 0;
  if (!XmListPosToBounds(list, position, &x, &y, &w, &h)) return false;
  const WidgetBox b = screen_box(list);
  const bool ok = xdotool({"mousemove", "--sync", std::to_string(b.x + x + w / 2),
                           std::to_string(b.y + y + h / 2), "click", "1"});
  return inproc_events_handled() && ok;
}

namespace {

// A row of a menu pane armed: the menu has seen the pointer on it (or, in
// a menu posted by a click, the press on it), and a release there picks it.
bool row_armed(Widget row) {
  if (XmIsPushButtonGadget(row)) return PBG_Armed(row);
  if (XmIsPushButton(row)) return reinterpret_cast<XmPushButtonWidget>(row)->pushbutton.armed;
  return true;
}

// What a press at the pointer met, for a failure's word: the top-level
// window under it and the windows showing.
std::string under_pointer(Display *dpy) {
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask);
  Widget w = child ? XtWindowToWidget(dpy, child) : nullptr;
  std::string out = "the pointer at " + std::to_string(rx) + "," + std::to_string(ry) + " over " +
                    (w ? XtName(w) : child ? "a window of another client" : "the root window");
  if (mask & Button1Mask) out += ", button 1 held";
  std::string showing;
  Window r = 0, parent = 0, *kids = nullptr;
  unsigned int n = 0;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &r, &parent, &kids, &n)) {
    for (unsigned int i = 0; i < n; i++) {
      Widget k = XtWindowToWidget(dpy, kids[i]);
      XWindowAttributes wa;
      if (k && XGetWindowAttributes(dpy, kids[i], &wa) && wa.map_state == IsViewable)
        showing += std::string(showing.empty() ? "" : ", ") + XtName(k);
    }
    if (kids) XFree(kids);
  }
  return out + "; showing: " + showing;
}

// Button 1 pressed on the row of a posted menu once the menu has it armed
// under the pointer, and let go there.
bool press_row(Widget row) {
  std::vector<std::string> words = middle_of(row);
  words.insert(words.end(), {"mousedown", "1"});
  const bool down = xdotool(words);
  const bool armed = down && inproc_wait_for([row] { return row_armed(row); });
  const bool up = xdotool({"mouseup", "1"});
  return events_and_timers_handled() && down && armed && up;
}

}  // namespace

bool choose_option(Widget option_menu, const std::string &label) {
  Widget pane = nullptr;
  if (option_menu) XtVaGetValues(option_menu, XmNsubMenuId, &pane, nullptr);
  Widget row = pane ? row_labelled(pane, label) : nullptr;
  if (!row) return false;
  Widget button = XmOptionButtonGadget(option_menu);
  Display *dpy = XtDisplay(option_menu);
  const auto said = [&](const std::string &what) {
    fprintf(stderr, "choose_option %s \"%s\": %s (%s; the button shows \"%s\")\n",
            XtName(option_menu), label.c_str(), what.c_str(), under_pointer(dpy).c_str(),
            xm_label_text(button).c_str());
    return false;
  };
  // Each step once the client has handled what the one before sent: a
  // press that comes while an earlier menu or box is still up on the
  // server lands on that one.
  if (!events_and_timers_handled()) return said("the client did not handle its events");
  if (shell_viewable(pane)) return said("its menu is up before the press");
  scroll_into_view(button);
  // The pointer onto the button, its crossing handled, then pressed.
  if (!xdotool(middle_of(button)) || !events_and_timers_handled())
    return said("the pointer did not come onto its button");
  if (!xdotool({"mousedown", "1"})) return said("xdotool did not press");
  if (!inproc_wait_for([pane] { return shell_viewable(pane); })) {
    xdotool({"mouseup", "1"});
    events_and_timers_handled();
    return said("its menu did not come up");
  }
  // The menu takes a release that comes within the multi-click time of the
  // press that posted it for a click: it stays up, and a row let go in that
  // time is not picked either.  The press's server time is no later than now.
  const auto let_go_from =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(XtGetMultiClickTime(dpy) + 20);
  // Posted: the row it showed is armed under the pointer.
  events_and_timers_handled();
  // Moved onto the row in steps, as a hand moves, so that the menu sees
  // the pointer cross into it, each step handled; let go there once the
  // menu has the row armed.
  const WidgetBox from = screen_box(button), to = screen_box(row);
  const int x0 = from.x + from.w / 2, y0 = from.y + from.h / 2;
  const int x1 = to.x + to.w / 2, y1 = to.y + to.h / 2;
  for (int k = 1; k <= 4; k++)
    if (!xdotool(at(x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4)) || !events_and_timers_handled())
      return said("the pointer did not come onto the row");
  const bool armed = inproc_wait_for([row] { return row_armed(row); });
  // As a hand that drags down a menu does, held past the click time.
  inproc_wait_for([let_go_from] { return std::chrono::steady_clock::now() >= let_go_from; },
                  XtGetMultiClickTime(dpy) + 5000);
  if (!xdotool({"mouseup", "1"}) || !events_and_timers_handled())
    return said("xdotool did not let go");
  // Let go soon after the press, the menu takes it for a click and stays
  // up: the row is then pressed and let go, as a person does.
  if (shell_viewable(pane) && !press_row(row)) return said("the row was not armed under the press");
  if (!inproc_wait_for([pane] { return !shell_viewable(pane); })) {
    said("its menu stayed up after the row was let go");
    // Taken down as a person does, so that the next press finds no menu.
    xdotool({"key", "Escape"});
    inproc_wait_for([pane] { return !shell_viewable(pane); });
    events_and_timers_handled();
    return false;
  }
  if (!events_and_timers_handled()) return said("the client did not handle the pick");
  if (xm_label_text(button) != label)
    said(armed ? "the row was let go armed, and not taken" : "the row was never armed");
  return xm_label_text(button) == label;
}

bool type_into(Widget field, const std::string &text, bool enter) {
  if (!click_widget(field)) return false;
  // Home and Shift+End select the whole text, which the typing replaces.
  bool ok = xdotool({"key", "Home", "shift+End"});
  // "--" ends xdotool's options, so that a text such as "-5" is typed as it stands.
  ok = ok && (text.empty() ? xdotool({"key", "BackSpace"}) : xdotool({"type", "--", text}));
  if (enter) ok = ok && xdotool({"key", "Return"});
  return inproc_events_handled() && ok;
}

namespace {

// One answer of the warning box's question, across its looks.
struct Answer {
  int button = 0;
  std::function<void()> seen;
  bool asked = false;
  int clicks = 0;
  std::chrono::steady_clock::time_point next, limit;
};

// The answer's next look: once the question is asked and the time of the
// look has come (a look is made with the test, and dropped with it).
void answer_look(const std::shared_ptr<Answer> &a) {
  inproc_when(
      [a] {
        return Warn_dialog && XtIsManaged(Warn_dialog) && std::chrono::steady_clock::now() >= a->next;
      },
      [a] {
        if (!a->asked) {
          a->asked = true;
          a->limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(30000));
          if (a->seen) a->seen();
        }
        Widget button = XmMessageBoxGetChild(Warn_dialog, a->button);
        const bool here = XtDisplay(Warn_dialog) == Dpys[0];
        const bool pressable = here && button && XtIsManaged(button) && XtIsSensitive(button) &&
                               shell_viewable(Warn_dialog);
        if (pressable) {
          a->clicks++;
          click_widget(button);
          // The press ends the modal wait once its callback has run.
          if (Xproc_done) return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < a->limit) {
          // Looked at again at once after a click that did not take; a box
          // not shown yet, after a moment.
          a->next = pressable ? now : now + std::chrono::milliseconds(20);
          answer_look(a);
          return;
        }
        ADD_FAILURE() << "the question \""
                      << xm_label_text(XmMessageBoxGetChild(Warn_dialog, XmDIALOG_MESSAGE_LABEL))
                      << "\" is still unanswered after " << a->clicks << " click(s) on "
                      << (button ? XtName(button) : "its button") << " ("
                      << (!here                         ? "built on another X connection than the main window's"
                          : shell_viewable(Warn_dialog) ? "shown on the screen"
                                                        : "never shown on the screen")
                      << ")";
        // Ended so that the code under test and the run go on.
        if (button) xt_activate(button);
      });
}

}  // namespace

void answer_warning_when_up(int button, std::function<void()> seen) {
  auto a = std::make_shared<Answer>();
  a->button = button;
  a->seen = std::move(seen);
  answer_look(a);
}

std::string field_text(Widget w) {
  char *t = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

}  // namespace qtest

// Value sliders (see value_slider.h).  Each slider owns one Slider_state,
// made when its callbacks are registered and freed with the widget.
//
// The slider's own reports are only noted where they come (inside the scroll
// bar's actions and its repeat timer) and handed to the caller from a timer
// of the main loop.  The caller's work may go to a case server and wait for
// it, handling X events meanwhile: done inside the scroll bar's repeat timer,
// that wait could handle the button's release before the timer had armed its
// next turn, which then nothing removed, and a click in the trough stepped
// the thumb, moved the part and recorded it for ever.
#include "ui/value_slider.h"

#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrollBarP.h>

#include <algorithm>
#include <vector>

namespace {

// What the slider reported, in order, not yet handed on.
struct Report {
  enum Kind { DRAG, CHANGED, RELEASED } kind;
  int value;    // the slider's value it reported (not for RELEASED)
  bool held;    // a button was down in it when it came
};

struct Slider_state {
  Widget slider;
  XtCallbackProc move, end;
  XtPointer client;
  bool pending = false;  // moved since the last end: an end is owed
  bool held = false;     // the last movement came while a button was held
  int last = 0;          // the value of the last movement
  bool ended = false;    // the last movement's gesture has ended
  std::vector<Report> reports;  // noted, waiting for deliver
  XtIntervalId deliver = 0;     // the timer that hands them on, 0 none
  bool delivering = false;      // the caller's work is running
  unsigned long released = 0;   // the serial of the last release the bar was given
};

int value_of(Widget w) {
  int v = 0;
  if (XmIsScale(w))
    XmScaleGetValue(w, &v);
  else
    XtVaGetValues(w, XmNvalue, &v, nullptr);
  return v;
}

// Whether button 1 or 2 (the ones that move a thumb) is down now.
bool button_held(Widget w) {
  if (!XtIsRealized(w)) return false;
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(XtDisplay(w), XtWindow(w), &root, &child, &rx, &ry, &wx, &wy, &mask);
  return (mask & (Button1Mask | Button2Mask)) != 0;
}

void call(Slider_state *s, XtCallbackProc cb, int reason, int value) {
  XmScaleCallbackStruct cbs{};
  cbs.reason = reason;
  cbs.value = value;
  cb(s->slider, s->client, &cbs);
}

void moved(Slider_state *s, int value) {
  s->pending = true;
  s->ended = false;
  s->last = value;
  call(s, s->move, XmCR_DRAG, value);
}

void ended(Slider_state *s) {
  if (!s->pending) return;
  s->pending = false;
  s->held = false;
  s->ended = true;
  call(s, s->end, XmCR_VALUE_CHANGED, s->last);
}

// The value a change reports (scale and scroll bar reports hold it in the
// same place), else the slider's own.
int reported(Widget w, XtPointer call) {
  return call ? static_cast<XmScaleCallbackStruct *>(call)->value : value_of(w);
}

void changed(Slider_state *s, int value, bool held) {
  if (held) {
    // A step of a press held in the trough: the end waits for the release.
    if (!s->pending || !s->held || value != s->last) moved(s, value);
    s->held = true;
    return;
  }
  // The value a gesture just ended at, reported again by the release.
  if (!s->pending && s->ended && value == s->last) return;
  if (!s->pending || value != s->last) moved(s, value);
  ended(s);
}

// Hands on every report noted, in order.
void deliver(Slider_state *s) {
  s->delivering = true;
  while (!s->reports.empty()) {
    const Report r = s->reports.front();
    s->reports.erase(s->reports.begin());
    // Of several movements in a row only the last one is worth the work.
    if (r.kind == Report::DRAG && !s->reports.empty() && s->reports.front().kind == Report::DRAG)
      continue;
    if (r.kind == Report::DRAG) {
      s->held = true;
      moved(s, r.value);
    } else if (r.kind == Report::CHANGED) {
      changed(s, r.value, r.held);
    } else {
      ended(s);
    }
  }
  s->delivering = false;
}

void deliverTO(XtPointer client, XtIntervalId *) {
  auto *s = static_cast<Slider_state *>(client);
  s->deliver = 0;
  if (s->delivering) {
    // A wait inside the caller's work handles events: the rest comes after it.
    s->deliver = XtAppAddTimeOut(XtWidgetToApplicationContext(s->slider), 10, deliverTO, s);
    return;
  }
  deliver(s);
}

// A report made while a button is held in the slider comes from inside the
// scroll bar's own action or repeat timer, and the release from its event:
// their work waits for the main loop, as do the reports after them.  Any
// other (a key, a change the program makes) is handed on at once.
void note(Slider_state *s, Report r) {
  s->reports.push_back(r);
  if (r.held || r.kind == Report::RELEASED || s->delivering || s->deliver || s->reports.size() > 1) {
    if (!s->deliver)
      s->deliver = XtAppAddTimeOut(XtWidgetToApplicationContext(s->slider), 0, deliverTO, s);
    return;
  }
  deliver(s);
}

void dragCB(Widget w, XtPointer client, XtPointer call) {
  note(static_cast<Slider_state *>(client), {Report::DRAG, reported(w, call), button_held(w)});
}

void changedCB(Widget w, XtPointer client, XtPointer call) {
  note(static_cast<Slider_state *>(client), {Report::CHANGED, reported(w, call), button_held(w)});
}

// The button let go: the end comes once the slider's own handling of the
// release (which may report the change first) is noted.
void releaseEH(Widget, XtPointer client, XEvent *ev, Boolean *) {
  auto *s = static_cast<Slider_state *>(client);
  s->released = ev->xany.serial;
  note(s, {Report::RELEASED, 0, false});
}

// The value sliders, and the dispatcher of button releases that was there
// before ours.  A message box that comes up while a button is held in a
// slider (a refused movement, by a press in the trough or a drag of the
// thumb) holds the pointer's events for itself, and the toolkit then throws
// the release away: the scroll bar, never told, would step its thumb on for
// ever, and the gesture would never end, its caller never putting the thumb
// back nor readying for the next one.  Once a release of a button that moves
// a thumb has been dispatched, a slider whose scroll bar still repeats or
// drags, or whose gesture has not ended, and that was not given the release,
// is told of it: the scroll bar as by the release itself, and the caller
// with the end.
std::vector<Slider_state *> Sliders;
XtEventDispatchProc Release_dispatcher = nullptr;

Boolean releaseDP(XEvent *ev) {
  const Boolean handled = Release_dispatcher ? Release_dispatcher(ev) : False;
  if (ev->xbutton.button != Button1 && ev->xbutton.button != Button2) return handled;
  for (Slider_state *s : std::vector<Slider_state *>(Sliders)) {
    Widget bar = value_slider_bar(s->slider);
    if (!XmIsScrollBar(bar) || XtDisplay(bar) != ev->xany.display) continue;
    if (std::find(Sliders.begin(), Sliders.end(), s) == Sliders.end()) continue;  // gone meanwhile
    if (s->released == ev->xany.serial) continue;
    auto *sb = reinterpret_cast<XmScrollBarWidget>(bar);
    const bool gesture = s->pending || !s->reports.empty();
    if (!sb->scrollBar.timer && !sb->scrollBar.sliding_on && !gesture) continue;
    XtCallActionProc(bar, "Release", ev, nullptr, 0);
    // The end of a drag it reports may have run the caller's work.
    if (std::find(Sliders.begin(), Sliders.end(), s) == Sliders.end()) continue;
    if (sb->scrollBar.timer) {
      XtRemoveTimeOut(sb->scrollBar.timer);
      sb->scrollBar.timer = 0;
    }
    s->released = ev->xany.serial;
    note(s, {Report::RELEASED, 0, false});
  }
  return handled;
}

void watch_releases(Slider_state *s) {
  Sliders.push_back(s);
  XtEventDispatchProc old =
      XtSetEventDispatcher(XtDisplay(s->slider), ButtonRelease, releaseDP);
  if (old != releaseDP) Release_dispatcher = old;
}

void destroyCB(Widget, XtPointer client, XtPointer) {
  auto *s = static_cast<Slider_state *>(client);
  Sliders.erase(std::remove(Sliders.begin(), Sliders.end(), s), Sliders.end());
  if (s->deliver) XtRemoveTimeOut(s->deliver);
  delete s;
}

}  // namespace

void value_slider_callbacks(Widget w, XtCallbackProc move, XtCallbackProc end, XtPointer client) {
  if (!w || !move || !end) return;
  auto *s = new Slider_state{w, move, end, client};
  XtAddCallback(w, XmNdragCallback, dragCB, s);
  XtAddCallback(w, XmNvalueChangedCallback, changedCB, s);
  XtAddCallback(w, XmNdestroyCallback, destroyCB, s);
  // The button events go to the scroll bar that a scale holds.
  XtAddEventHandler(value_slider_bar(w), ButtonReleaseMask, False, releaseEH, s);
  watch_releases(s);
}

Widget value_slider_bar(Widget w) {
  if (!w || !XmIsScale(w)) return w;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++)
    if (XmIsScrollBar(kids[k])) return kids[k];
  return w;
}

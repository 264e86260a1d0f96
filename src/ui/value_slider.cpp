// Value sliders (see value_slider.h).  Each slider owns one Slider_state,
// made when its callbacks are registered and freed with the widget.
#include "ui/value_slider.h"

#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>

namespace {

struct Slider_state {
  Widget slider;
  XtCallbackProc move, end;
  XtPointer client;
  bool pending = false;  // moved since the last end: an end is owed
  bool held = false;     // the last movement came while a button was held
  int last = 0;          // the value of the last movement
  XtIntervalId finish = 0;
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
  s->last = value;
  call(s, s->move, XmCR_DRAG, value);
}

void ended(Slider_state *s) {
  if (!s->pending) return;
  s->pending = false;
  s->held = false;
  call(s, s->end, XmCR_VALUE_CHANGED, s->last);
}

// The value a change reports (scale and scroll bar reports hold it in the
// same place), else the slider's own.
int reported(Widget w, XtPointer call) {
  return call ? static_cast<XmScaleCallbackStruct *>(call)->value : value_of(w);
}

void dragCB(Widget w, XtPointer client, XtPointer call) {
  auto *s = static_cast<Slider_state *>(client);
  s->held = true;
  moved(s, reported(w, call));
}

void changedCB(Widget w, XtPointer client, XtPointer call) {
  auto *s = static_cast<Slider_state *>(client);
  const int value = reported(w, call);
  if (button_held(w)) {
    // A step of a press held in the trough: the end waits for the release.
    if (!s->pending || !s->held || value != s->last) moved(s, value);
    s->held = true;
    return;
  }
  if (!s->pending || value != s->last) moved(s, value);
  ended(s);
}

void finishTO(XtPointer client, XtIntervalId *) {
  auto *s = static_cast<Slider_state *>(client);
  s->finish = 0;
  ended(s);
}

// The button let go: the end comes once the slider's own handling of the
// release (which may report the change first) is over.
void releaseEH(Widget, XtPointer client, XEvent *, Boolean *) {
  auto *s = static_cast<Slider_state *>(client);
  if (s->pending && !s->finish)
    s->finish = XtAppAddTimeOut(XtWidgetToApplicationContext(s->slider), 0, finishTO, s);
}

void destroyCB(Widget, XtPointer client, XtPointer) {
  auto *s = static_cast<Slider_state *>(client);
  if (s->finish) XtRemoveTimeOut(s->finish);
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
  Widget target = w;
  if (XmIsScale(w)) {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal k = 0; k < n; k++)
      if (XmIsScrollBar(kids[k])) target = kids[k];
  }
  XtAddEventHandler(target, ButtonReleaseMask, False, releaseEH, s);
}

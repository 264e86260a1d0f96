// The window-system side of the surface pick run (see surf_emitter_windep.h):
// the events of display 0 sorted as the run wants them, and the pointer.
#include "flow/ui/surf_emitter_windep.h"

#include <X11/Intrinsic.h>
#include <poll.h>

#include "flow/surf_emitter.h"
#include "ui/event_loop.h"
#include "ui/interf_init.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"

namespace {

// Waits up to 2 ms for the display connection, so that polling the
// pointer does not take a whole core.
void idle(Display *d) {
  XFlush(d);
  pollfd p = {ConnectionNumber(d), POLLIN, 0};
  poll(&p, 1, 2);
}

int next_event() {
  Display *d = Dpys[Dpy_input];
  if (!d || !Gwxmain[Dpy_input]) return SURF_EVENT_FINISH;
  if (!XPending(d)) {
    // A leave that an event pass of the run (a pick's trace computation)
    // dispatched is not seen here again: the pointer outside ends the run.
    if (input_pointer_left_graphics()) return SURF_EVENT_FINISH;
    idle(d);
    return SURF_EVENT_NONE;
  }
  XEvent ev;
  XPeekEvent(d, &ev);
  const Window gwin = Gwxmain[Dpy_input];
  switch (ev.type) {
    case Expose:
      if (ev.xexpose.window == gwin) return SURF_EVENT_FINISH;  // left for the main loop
      XNextEvent(d, &ev);
      XtDispatchEvent(&ev);
      return SURF_EVENT_SERVED;
    case EnterNotify:
      XNextEvent(d, &ev);
      return ev.xcrossing.window == gwin ? SURF_EVENT_SERVED : SURF_EVENT_FINISH;
    case LeaveNotify:
      XNextEvent(d, &ev);
      return SURF_EVENT_FINISH;
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
      XNextEvent(d, &ev);  // the buttons are polled; keys do nothing here
      return SURF_EVENT_SERVED;
    default:
      XNextEvent(d, &ev);
      XtDispatchEvent(&ev);
      return SURF_EVENT_SERVED;
  }
}

// The pointer in the frame of the pixel bounds of the graphics window it
// acts in: screen pixels, rows counted up from the bottom of the screen.
int pointer(int *b1, int *b2, int *b3, int *x, int *y) {
  return get_input_pointer(b1, b2, b3, x, y);
}

}  // namespace

void surf_emitter_windep_install() {
  Surf_emitter_windep.next_event = next_event;
  Surf_emitter_windep.pointer = pointer;
}

// The pointer and the waits of the surface-line pick run (see
// surface_line_windep.h).
#include "query/ui/surface_line_windep.h"

#include <X11/Intrinsic.h>
#include <poll.h>

#include "query/surface_line.h"
#include "ui/interf_init.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"

namespace {

// The pointer in the frame of the pixel bounds of the graphics window it
// acts in (Dpy_input): screen
// pixels, rows counted up from the bottom of the screen.
int pointer(int *b1, int *b2, int *b3, int *x, int *y) {
  return get_input_pointer(b1, b2, b3, x, y);
}

// Serves what is pending, dropping pointer and key input (the run polls
// the buttons; a press must not also start an interaction afterwards),
// then waits up to 2 ms for the display connection, so that polling the
// pointer does not take a whole core.
void idle() {
  Display *d = Dpys[Dpy_input];
  if (!d) return;
  while (XPending(d)) {
    XEvent ev;
    XNextEvent(d, &ev);
    switch (ev.type) {
      case ButtonPress:
      case ButtonRelease:
      case MotionNotify:
      case KeyPress:
      case KeyRelease:
        break;
      default:
        XtDispatchEvent(&ev);
        break;
    }
  }
  XFlush(d);
  pollfd p = {ConnectionNumber(d), POLLIN, 0};
  poll(&p, 1, 2);
}

}  // namespace

void surface_line_windep_install() {
  Surface_line_windep.pointer = pointer;
  Surface_line_windep.idle = idle;
}

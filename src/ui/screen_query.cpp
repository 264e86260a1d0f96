// Pointer, screen and window queries; no state of its own.
#include "ui/screen_query.h"

#include <X11/Intrinsic.h>

#include "base/run_ending.h"
#include "model/tools.h"
#include "ui/event_loop.h"
#include "ui/mainwin_state.h"

// Answers pointer, button and geometry questions by asking the X server on each call. The pointer
// queries all go through get_mouse_info, which also turns X's top-down rows into y-up ones.
// get_win_location needs no position request: it compares one pointer reading in screen
// coordinates with one in window coordinates.
static Window main_shell_window(int dpy) {
  Widget shell = Main_win[dpy];
  return shell && XtIsRealized(shell) ? XtWindow(shell) : 0;
}

int get_mouse_info(Window win, int *b1, int *b2, int *b3, int *x, int *y, int dpy) {
  Display *d = Dpys[dpy];
  if (!d) return 0;
  bool screen = win == 0;
  // A screen query uses only root coordinates, so whichever window of that screen is at hand will
  // do: the shell, else the graphics window, else the root.
  if (screen) win = main_shell_window(dpy) ? main_shell_window(dpy) : Gwxmain[dpy];
  if (!win) win = DefaultRootWindow(d);
  Window root, child;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  Bool same = XQueryPointer(d, win, &root, &child, &rx, &ry, &wx, &wy, &mask);
  modifier_keys_from_state(mask);
  *b1 = (mask & Button1Mask) ? 1 : 0;
  *b2 = (mask & Button2Mask) ? 1 : 0;
  *b3 = (mask & Button3Mask) ? 1 : 0;
  // Once Quit is under way the pointer serves nobody: a loop waiting for a
  // release or for the pointer sees the buttons up and the pointer gone.
  if (screen_run_ending()) {
    *b1 = *b2 = *b3 = 0;
    same = False;
  }
  if (screen) {
    *x = rx;
    *y = DisplayHeight(d, DefaultScreen(d)) - ry - 1;
    return same ? 1 : 0;
  }
  XWindowAttributes wa;
  if (!XGetWindowAttributes(d, win, &wa)) return 0;
  if (!same) return 0;
  *x = wx;
  *y = wa.height - wy - 1;
  // In a window 200 high, wy 199 gives y 0 and counts as inside; wy 200 gives y -1 and returns 0,
  // with x and y still written.
  return wx >= 0 && wx < wa.width && wy >= 0 && wy < wa.height ? 1 : 0;
}

int get_input_pointer(int *b1, int *b2, int *b3, int *x, int *y) {
  const int d = Dpy_input;
  if (d < 0 || d >= MAX_DISPLAYS || !Dpys[d] || !Gwxmain[d]) return 0;
  // The result is dropped: 1 from here says that the display and its graphics window exist, not
  // that the pointer is on the screen.
  get_mouse_info(0, b1, b2, b3, x, y, d);
  return 1;
}

bool input_pointer_left_graphics() {
  const int d = Dpy_input;
  if (d < 0 || d >= MAX_DISPLAYS || !Dpys[d] || !Gwxmain[d]) return true;
  int b1 = 0, b2 = 0, b3 = 0, x, y;
  return !get_mouse_info(Gwxmain[d], &b1, &b2, &b3, &x, &y, d) && !first_button_held(b1, b2, b3);
}

void get_pointer_in_window(Window win, int *x, int *y, int dpy) {
  int b1, b2, b3;
  get_mouse_info(win, &b1, &b2, &b3, x, y, dpy);
}

void get_x_screensize(int *width, int *height, int dpy) {
  Display *d = Dpys[dpy];
  if (!d) return;
  *width = DisplayWidth(d, DefaultScreen(d));
  *height = DisplayHeight(d, DefaultScreen(d));
}

// An X error handler gets no client data, so the flag has to be file-wide.
static int Query_failed = 0;
static int note_query_error(Display *, XErrorEvent *) {
  Query_failed = 1;
  return 0;
}

int get_win_size(Window win, int *width, int *height, int dpy) {
  Display *d = Dpys[dpy];
  if (!d) return -1;
  if (win == 0) win = main_shell_window(dpy);
  if (win == 0) return -1;
  // A window that is gone must not end the program through the default
  // error handler: catch the error for the length of the query.
  XSync(d, False);
  // Cleared after the XSync, so errors of earlier requests have gone to the previous handler and
  // don't count against this query.
  Query_failed = 0;
  XErrorHandler previous = XSetErrorHandler(note_query_error);
  XWindowAttributes wa;
  Status ok = XGetWindowAttributes(d, win, &wa);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (!ok || Query_failed) return -1;
  *width = wa.width;
  *height = wa.height;
  return 1;
}

void get_win_location(Window win, int *x, int *y, int *width, int *height, int dpy) {
  // A pbuffer is no window with a place on the screen, so its stored size and a zero origin stand
  // in.
  if (Pbuffer_rendering && win != 0 && win == Gwxmainpbuf[dpy]) {
    *x = *y = 0;
    *width = Pbuffer_width;
    *height = Pbuffer_height;
    return;
  }
  int b1, b2, b3, sx = 0, sy = 0, wx = 0, wy = 0;
  get_mouse_info(0, &b1, &b2, &b3, &sx, &sy, dpy);
  // Pointer at (500, 600) on the screen and (100, 50) in the window puts the corner at (400, 550).
  get_pointer_in_window(win, &wx, &wy, dpy);
  *x = sx - wx;
  *y = sy - wy;
  get_win_size(win, width, height, dpy);
}

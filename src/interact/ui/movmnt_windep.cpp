// The window-system side of the interaction loop (Movmnt_windep, see
// interact/movmnt.h): the pointer of display 0's main graphics window, the
// events of its display peeked, taken and dispatched (and the other
// display's served meanwhile), its key events
// translated into key codes, the idle wait on the display connection, the
// status area and the graphics window's GL context.
#include "interact/ui/movmnt_windep.h"

#include <X11/Intrinsic.h>
#include <poll.h>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/extdriver.h"
#include "interact/movmnt.h"
#include "interact/stereo.h"
#include "ui/event_loop.h"
#include "ui/interf_init.h"
#include "ui/general_windep.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"

namespace {

// The display whose graphics window the pointer acts in, and that window.
Display *display() { return Dpys[Dpy_input]; }
Window graphics_window() { return Gwxmain[Dpy_input]; }

// The pointer in the frame of the graphics window's pixel bounds (grasal):
// screen pixels, rows counted up from the bottom of the screen.
int pointer(int *b1, int *b2, int *b3, int *x, int *y) {
  return get_input_pointer(b1, b2, b3, x, y);
}

// A key event belongs to the graphics window when it was sent there or to
// one of its ancestors, whose keyboard focus the enter handler gave it.
int graphics_key(const XEvent &ev) {
  if (ev.type != KeyPress && ev.type != KeyRelease) return 0;
  if (ev.xkey.window == graphics_window()) return 1;
  Widget w = XtWindowToWidget(ev.xkey.display, ev.xkey.window);
  for (Widget g = Gwxwidget[Dpy_input]; w && g; g = XtParent(g))
    if (g == w) return 1;
  return 0;
}

// The other display (the main one while the pointer acts in the detached
// display, and back); null with one display.
Display *other_display() { return Dpy_cnt == 2 ? Dpys[1 - Dpy_input] : nullptr; }

// The other display's events are handled while the run holds this one, as
// the program's loop handles them: its windows repaint and take what is
// sent to them.  An expose of its graphics window (whose first one runs
// the start-up tasks: the driver link, the command file) is left for the
// program's loop and ends the run; the loop starts it again while the
// pointer rests here.  True when such an expose waits.
bool serve_other_display() {
  Display *o = other_display();
  const Window gwin = Gwxmain[1 - Dpy_input];
  while (o && XPending(o)) {
    XEvent ev;
    XPeekEvent(o, &ev);
    if (ev.type == Expose && ev.xexpose.window == gwin) return true;
    XNextEvent(o, &ev);
    XtDispatchEvent(&ev);
  }
  return false;
}

int peek(Movmnt_event *out) {
  if (serve_other_display()) {
    *out = Movmnt_event();
    out->kind = MOVMNT_EV_END;
    return 1;
  }
  Display *d = display();
  if (!d || !XPending(d)) return 0;
  XEvent ev;
  XPeekEvent(d, &ev);
  const Window gwin = graphics_window();
  *out = Movmnt_event();
  switch (ev.type) {
    case Expose:
      out->kind = ev.xexpose.window == gwin ? MOVMNT_EV_END : MOVMNT_EV_EXPOSE_OTHER;
      break;
    case EnterNotify:
      out->kind = ev.xcrossing.window == gwin ? MOVMNT_EV_ENTER_GWIN : MOVMNT_EV_END;
      break;
    case LeaveNotify:
      out->kind = ev.xcrossing.window == gwin ? MOVMNT_EV_END : MOVMNT_EV_OTHER;
      break;
    case ButtonPress:
      out->kind = MOVMNT_EV_BUTTON;
      out->button = (int)ev.xbutton.button;
      break;
    case KeyPress:
    case KeyRelease:
      if (!graphics_key(ev)) {
        out->kind = MOVMNT_EV_OTHER;
        break;
      }
      out->kind = MOVMNT_EV_KEY;
      out->key_kind = ev.type == KeyPress ? 2 : 3;
      if (decipher_this_keyboard_event(ev.xkey, &out->code) != 1) out->code = -1;
      break;
    default:
      out->kind = MOVMNT_EV_OTHER;
      break;
  }
  return 1;
}

void take(int dispatch) {
  Display *d = display();
  if (!d || !XPending(d)) return;
  XEvent ev;
  XNextEvent(d, &ev);
  if (dispatch) XtDispatchEvent(&ev);
}

Bool is_graphics_key(Display *, XEvent *ev, XPointer) { return graphics_key(*ev) ? True : False; }

int next_key(int *code, int *kind) {
  Display *d = display();
  if (!d) return 0;
  XEvent ev;
  if (!XCheckIfEvent(d, &ev, is_graphics_key, nullptr)) return 0;
  *kind = ev.type == KeyPress ? 2 : 3;
  return decipher_this_keyboard_event(ev.xkey, code) == 1 ? 1 : -1;
}

void drain(int dispatch) {
  Display *d = display();
  if (!d) return;
  while (XPending(d)) {
    XEvent ev;
    XNextEvent(d, &ev);
    if (dispatch && ev.type != ConfigureNotify) XtDispatchEvent(&ev);
  }
}

// The driver link, the listener for the next driver and the timers are
// served before anything else, also while events of the display are
// pending: a pointer resting in the graphics window keeps events coming,
// and they must not starve the other sources.
int wait(int ms, int serve) {
  Display *d = display();
  if (!d) return 0;
  XFlush(d);
  if (serve && App_con) {
    const XtInputMask other = XtAppPending(App_con) & (XtIMAlternateInput | XtIMTimer);
    if (other) {
      XtAppProcessEvent(App_con, other);
      return 1;
    }
  }
  if (ms <= 0 || XPending(d)) return 0;
  // A line from the driver, or a new driver, ends the wait at once: it is
  // served on the next cycle instead of after the whole wait (which made
  // every driven line wait while the pointer rested in the window).  Not
  // while a driven line runs: the next one waits for its turn.
  struct pollfd p[4] = {{ConnectionNumber(d), POLLIN, 0}};
  nfds_t n = 1;
  if (Display *o = other_display()) {
    if (XPending(o)) return 0;
    p[n++] = {ConnectionNumber(o), POLLIN, 0};
  }
  if (serve && !Cmd_driver_line_busy) {
    // A link whose lines are held (not watched) would wake the wait at once
    // for a line nobody reads yet.
    const int link = Cmd_drive_extapp == 0 && Cmd_driver_sock != CMD_DRIVER_NO_LINK &&
                             Cmd_driver_inputid
                         ? ccpgfd(Cmd_driver_sock)
                         : -1;
    const int listener = connect_extcmddriver_listener_fd();
    if (link >= 0) p[n++] = {link, POLLIN, 0};
    if (listener >= 0) p[n++] = {listener, POLLIN, 0};
  }
  poll(p, n, ms);
  return 0;
}

void status(const char *text) {
  if (text)
    set_working(text);
  else
    unset_working();
}

void gl_current() {
  int code = 0, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
}

void sync_display() {
  if (display()) XSync(display(), False);
}

void discard_events() { drain(0); }

}  // namespace

void movmnt_windep_install() {
  Stereo_windep = {sync_display, discard_events};
  Movmnt_windep = {pointer,  peek,   take,       next_key,
                   drain,    wait,   status,     gl_current,
                   &Quivane_cntrlkey_down, &Quivane_altkey_down, &Quivane_spacekey_down};
}

// What the viewport-editing loop and the background colour editor ask of
// the window system: the pointer, the cursor, the next event of the main
// display, the editor window's size and the colour chooser.  Installed by
// viewport_windep_install (viewport_move_windep_install).
#include <poll.h>

#include "model/tools.h"
#include "ui/color_chooser.h"
#include "ui/event_loop.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"
#include "view/background_editor.h"
#include "view/viewport_move.h"

// The pointer in the frame of the pixel bounds of the graphics window it
// acts in (Dpy_input).
static int move_pointer(int *x, int *y, int *left, int *control) {
  int b1 = 0, b2 = 0, b3 = 0;
  if (!get_mouse_info(0, &b1, &b2, &b3, x, y, Dpy_input)) return 0;
  *left = first_button_held(b1, b2, b3);
  *control = Quivane_cntrlkey_down;
  return 1;
}

static void move_cursor(int shape) { set_cursor_icon(shape, 0); }

static void track_key(int code, int press) {
  if (code == KEY_CODE_ALT) Quivane_altkey_down = press;
  if (code == KEY_CODE_CONTROL) Quivane_cntrlkey_down = press;
  if (code == 32) Quivane_spacekey_down = press;
}

// Sleeps on the connection of the display the pointer acts in until it has an event to read or ms
// milliseconds have passed, so a loop whose pointer rests takes no core and
// still wakes at the next motion, button or key event.
static void move_rest(int ms) {
  Display *d = Dpys[Dpy_input];
  if (!d || XPending(d)) return;
  struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
  poll(&p, 1, ms);
}

// How long a loop whose pointer rests waits for an event before it reads
// the pointer again (the pointer's motion is not always selected).
static const int MOVE_REST_MS = 10;

static int move_next_event(int *key, int *press) {
  Display *d = Dpys[Dpy_input];
  const Window gwin = Gwxmain[Dpy_input];
  if (!App_con || !d) return VP_EVENT_CROSSING;
  if (!XtAppPending(App_con)) {
    if (input_pointer_left_graphics()) return VP_EVENT_CROSSING;
    move_rest(MOVE_REST_MS);
    return VP_EVENT_NONE;
  }
  int kind = 0, code = 0;
  int r = inque_keyboard_event(gwin, &code, &kind, Dpy_input);
  if (r != 0) {
    *press = kind == KeyPress ? 1 : 0;
    *key = r == 1 ? code : 0;
    track_key(*key, *press);
    return VP_EVENT_KEY;
  }
  if (XPending(d)) {
    XEvent ev;
    XPeekEvent(d, &ev);
    // The pointer leaving the window ends the loop.  An enter only says the
    // pointer is in it, where the loop serves it: a loop that started (on
    // a request made while the pointer was in the window) before the enter
    // of the pointer's coming back was handled takes the enter and goes on.
    if (ev.type == EnterNotify && ev.xcrossing.window == gwin) {
      XNextEvent(d, &ev);
      return VP_EVENT_OTHER;
    }
    if (ev.type == LeaveNotify && ev.xcrossing.window == gwin) {
      XNextEvent(d, &ev);
      return VP_EVENT_CROSSING;
    }
  }
  XtAppProcessEvent(App_con, XtIMAll);
  return VP_EVENT_OTHER;
}

static int editor_size(int *width, int *height) {
  return Backgrviewcolorwin && get_win_size(Backgrviewcolorwin, width, height, 0) == 1 &&
                 *width > 0 && *height > 0
             ? 1
             : 0;
}

static int editor_pointer(int *x, int *y, int *left) {
  if (!Backgrviewcolorwin) return 0;
  int wx, wy, ww, wh, b1 = 0, b2 = 0, b3 = 0, px = 0, py = 0;
  get_win_location(Backgrviewcolorwin, &wx, &wy, &ww, &wh, 0);
  get_mouse_info(0, &b1, &b2, &b3, &px, &py, 0);
  *x = px - wx;
  *y = py - wy;
  *left = first_button_held(b1, b2, b3);
  return 1;
}

static void editor_chooser_color(float r, float g, float b) { rgb_popup_color_values(&r, &g, &b, 1); }

void manage_background_editor(Widget, XtPointer, XtPointer) { manage_background_editor(); }

void viewport_move_windep_install() {
  Viewport_move_windep.pointer = move_pointer;
  Viewport_move_windep.cursor = move_cursor;
  Viewport_move_windep.next_event = move_next_event;
  Viewport_move_windep.rest = move_rest;
  Background_editor_windep.size = editor_size;
  Background_editor_windep.pointer = editor_pointer;
  Background_editor_windep.chooser_color = editor_chooser_color;
}

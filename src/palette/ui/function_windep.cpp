// The palette editor's drawing areas (see function_windep.h).
#include "palette/ui/function_windep.h"

#include <Xm/Text.h>

#include <cmath>

#include "interact/mouse_roles.h"
#include "model/tools.h"
#include "palette/function.h"
#include "palette/ui/fncedt_section.h"
#include "platform/glw.h"
#include "ui/file_select.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"

// Connects the palette editor's logic to its two drawing windows. function_windep_install fills
// the Fncedt_windows table with the area and pointer routines and then installs the editor
// section. A press in the histogram window runs its own event loop until the release, passing each
// change of the level range to hist_drag_step. The File Selection routines share with_file_name,
// which drops an empty name before a save or restore starts.
static Window window_of(int code) {
  return code == FUNX_HIST_WINDOW ? Funxhistwin : code == FUNX_LEGEND_WINDOW ? Funxwin : 0;
}

static int area(int code, int *x, int *y, int *width, int *height) {
  const Window win = window_of(code);
  // With no window for the code the four outputs stay untouched, so a caller must test the result
  // before using them.
  if (!win) return 0;
  get_win_location(win, x, y, width, height, 0);
  return 1;
}

static int pointer(int, int *x, int *y, int *b1, int *b2, int *b3) {
  return get_mouse_info(0, b1, b2, b3, x, y, 0);
}

void function_windep_install() {
  Fncedt_windows.area = area;
  Fncedt_windows.pointer = pointer;
  fncedt_section_install();
}

// Whether a press of button counts as the left button's drag.
static bool drags(unsigned button) {
  return first_button_held(button == Button1, button == Button2, button == Button3);
}

void manage_function_histogram(Widget, XtPointer, XtPointer call) {
  auto *cb = static_cast<GLwDrawingAreaCallbackStruct *>(call);
  XEvent *press = cb ? cb->event : nullptr;
  float lo = 0, hi = 0;
  if (!press || press->type != ButtonPress || !Funxhistwin || Fncedt_wrking_pal.key == -1 ||
      !histogram_shown_range(&lo, &hi))
    return;
  int x0, y0, w, h;
  get_win_location(Funxhistwin, &x0, &y0, &w, &h, 0);
  const Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
  const Hist_drag_rec drag = drags(press->xbutton.button)
                                 ? hist_drag_begin(press->xbutton.x, w, lo, hi, p.values[0],
                                                   p.values[p.levels - 1])
                                 : Hist_drag_rec{HIST_DRAG_NONE, lo, hi, w, 0, 0, 0};
  bool changed = false;
  if (drag.kind != HIST_DRAG_NONE) {
    Display *dpy = press->xbutton.display;
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, Funxhistwin, &wa);
    const long mask = ButtonMotionMask | ButtonReleaseMask;
    // XSelectInput replaces this client's whole mask, so the existing bits are kept in the new
    // one.
    XSelectInput(dpy, Funxhistwin, wa.your_event_mask | mask);
    float first = drag.first, last = drag.last;
    // The press holds the pointer on this window until the release, so
    // the loop blocks on the window's own motion and release events.
    for (;;) {
      XEvent ev;
      XWindowEvent(dpy, Funxhistwin, mask, &ev);
      // Skips to the newest queued motion so that slow redraws don't lag behind the pointer; a
      // release ends the skipping and is handled below.
      while (ev.type == MotionNotify && XCheckWindowEvent(dpy, Funxhistwin, mask, &ev)) {
      }
      const int x = ev.type == MotionNotify ? ev.xmotion.x : ev.xbutton.x;
      // X counts y from the top; the height scale needs it from the bottom.
      const int y = h - (ev.type == MotionNotify ? ev.xmotion.y : ev.xbutton.y);
      if (drag.kind == HIST_DRAG_SCALE) {
        Funxhist_vscale = hist_drag_scale(y, h);
        Funxhist_hold = 1;
        draw_function_histgram_gl(lo, hi, 0);
        Funxhist_hold = 0;
      } else {
        float nf = first, nl = last;
        hist_drag_values(drag, x, &nf, &nl);
        if (nf != first || nl != last) {
          first = nf, last = nl;
          hist_drag_step(first, last);
          changed = true;
        }
      }
      // Tested last, so the release position still takes effect.
      if (ev.type == ButtonRelease) break;
    }
  }
  // A scale drag or a press without movement changes no level and skips this call.
  if (changed) hist_drag_end();
  update_function_hist();
}

// The name in the File Selection dialog's field; "" when there is none.
static void with_file_name(void (*use)(const char *)) {
  if (!Fileselect_file_text) return;
  // The returned text is a copy owned here, hence the XtFree after use.
  char *text = XmTextGetString(Fileselect_file_text);
  if (text && *text) use(text);
  XtFree(text);
}

void fncedt_getfile_saveselpalettes() {
  with_file_name([](const char *name) { fncedt_save(0, name, 0, 0); });
}
void fncedt_getfile_saveallpalettes() {
  with_file_name([](const char *name) { fncedt_save(1, name, 0, 0); });
}
void fncedt_getfile_restorepalettes() {
  with_file_name([](const char *name) { fncedt_restore(name); });
}

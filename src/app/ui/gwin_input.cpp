// Graphics window input.  Keeps the event loop's space and Alt key flags
// (the Control flag the event loop keeps itself); reads Current_mode and Last_current_mode of the
// interaction state and sets Last_current_mode on every entry.
#include "app/ui/gwin_input.h"

#include <GL/gl.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>

#include <cstdio>

#include "anim/animate.h"
#include "anim/timeset.h"
#include "base/run_ending.h"
#include "flow/surf_emitter.h"
#include "interact/movmnt.h"
#include "interact/ui/tools_menu.h"
#include "palette/annotate.h"
#include "palette/function.h"
#include "palette/ui/function_windep.h"
#include "platform/glw.h"
#include "query/plotter.h"
#include "state/globals_bkup.h"
#include "ui/color_chooser.h"
#include "ui/interf_init.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"
#include "view/ui/viewer_section.h"
#include "view/ui/viewport_panel.h"
#include "view/ui/zclip_section.h"
#include "view/viewports.h"

// An enter event asks for the loop of the current edit mode (the
// interaction loop, or the annotation, plotter or viewport move loop); the
// main loop starts it (gwin_start_interaction) once the event's dispatch is
// over.  So an enter seen while a command file plays, a server connects or
// the program ends (the quit lets pending events run before it exits, among
// them the enter a closing dialog over the graphics area leaves) never holds
// that operation until the pointer leaves.
static int Interaction_requested = 0;

// The interaction loop serves the pointer in the window unless the current
// edit mode or a load in progress takes the window's input.
static bool interaction_wanted() {
  return Current_mode != 3 && Current_mode != 4 && Current_mode != 5 &&
         Surf_restricted_emitter == 0 && !Loading_flipbook && !Loading_flippix;
}

static void run_mode_loop() {
  if (Current_mode == 5)
    viewport_move_manage(3);
  else if (Current_mode == 4)
    plotter_move_manage(3);
  else if (Current_mode == 3)
    annotation_move_manage(3);
  else if (interaction_wanted())
    movmnt(&Vewglb, What_trans);
}

// The edit mode whose loop an enter asks for takes the window's input.
static bool mode_loop_wanted() {
  return Current_mode == 3 || Current_mode == 4 || Current_mode == 5;
}

void gwin_start_interaction() {
  if (!Interaction_requested) return;
  Interaction_requested = 0;
  if (screen_run_ending()) return;
  int b1, b2, b3, x, y;
  // The pointer may have left again while the request waited.
  const int d = Dpy_input;
  if (get_mouse_info(Gwxmain[d], &b1, &b2, &b3, &x, &y, d) != 1) return;
  run_mode_loop();
  // A mode's screen is drawn afresh (its frozen scene taken) the first time
  // its loop runs after another mode's: the mode counts as drawn after it,
  // and only then (a pointer that passed through the window before its
  // request was served ran no loop and drew nothing).
  Last_current_mode = Current_mode;
}

void gwin_leaveECB(Widget, XtPointer, XEvent *, Boolean *) { Interaction_requested = 0; }

// Whether the pointer rests in display dpy's main graphics window itself,
// not in a window (a dialog, a menu) lying over it.
static bool pointer_rests_in_graphics(int dpy) {
  Display *d = Dpys[dpy];
  if (!d || !Gwxmain[dpy]) return false;
  Window w = DefaultRootWindow(d);
  for (int depth = 0; depth < 64; depth++) {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(d, w, &root, &child, &rx, &ry, &wx, &wy, &mask)) return false;
    if (child == None) return w == Gwxmain[dpy];
    w = child;
  }
  return false;
}

void gwin_resume_interaction() {
  if (!interaction_wanted()) return;
  for (int d = 0; d < Dpy_cnt && d < MAX_DISPLAYS; d++)
    if (pointer_rests_in_graphics(d)) {
      Dpy_input = d;
      Interaction_requested = 1;
      return;
    }
}

// The display whose graphics window w is.
static int display_of(Widget w) {
  return w && Dpy_cnt == 2 && Dpys[1] && XtDisplay(w) == Dpys[1] ? 1 : 0;
}

void gwin_enterECB(Widget w, XtPointer, XEvent *, Boolean *) {
  // Every pointer and key action of the graphics area works in the window
  // the pointer is in, at that window's own pixels.
  const int d = display_of(w);
  Dpy_input = d;
  if (Main_win[d] && Gwxwidget[d]) XtSetKeyboardFocus(Main_win[d], Gwxwidget[d]);
  if (Last_current_mode == 5 && Current_mode != 5)
    copy_to_backbuffer();
  else if (Last_current_mode == 3 && Current_mode != 3)
    Place_text = 0;
  const bool mode_loop = mode_loop_wanted();
  // A surface pick armed from a panel starts at once: it ends on any event
  // it does not serve (a leave, an expose, an enter elsewhere).
  if (!mode_loop && Surf_restricted_emitter != 0)
    create_surf_emitter();
  else if (mode_loop || interaction_wanted())
    Interaction_requested = 1;
  for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError())
    fprintf(stderr, "GL error %d has occured\n", (int)err);
  if (!mode_loop) Last_current_mode = Current_mode;
}

void gwin_track_key_state(int type, unsigned long keysym) {
  if (type != KeyPress && type != KeyRelease) return;
  int down = type == KeyPress ? 1 : 0;
  if (keysym == XK_space)
    Quivane_spacekey_down = down;
  else if (keysym == XK_Control_L || keysym == XK_Control_R)
    Quivane_cntrlkey_down = down;
  else if (keysym == XK_Alt_L || keysym == XK_Alt_R)
    Quivane_altkey_down = down;
}

static XEvent *event_of(XtPointer call) {
  auto *cb = static_cast<GLwDrawingAreaCallbackStruct *>(call);
  return cb ? cb->event : nullptr;
}

void gwin_inputCB(Widget, XtPointer, XtPointer call) {
  XEvent *ev = event_of(call);
  if (!ev || (ev->type != KeyPress && ev->type != KeyRelease)) return;
  char c;
  KeySym keysym = NoSymbol;
  XLookupString(&ev->xkey, &c, 1, &keysym, nullptr);
  gwin_track_key_state(ev->type, keysym);
}

static int is(XtPointer call, int type) {
  XEvent *ev = event_of(call);
  return ev && ev->type == type;
}

void gwinvarlgnd_inputCB(Widget, XtPointer, XtPointer call) {
  if (!is(call, ButtonRelease)) return;
  int level = function_legend_level();
  if (level != 0) fncedt_palcurlev_set(level);
}

void gwinvarhist_inputCB(Widget w, XtPointer client, XtPointer call) {
  if (is(call, ButtonPress)) manage_function_histogram(w, client, call);
}

void gwincolselpatch_inputCB(Widget, XtPointer, XtPointer) {}

void gwincolselmix_inputCB(Widget w, XtPointer client, XtPointer call) {
  if (!is(call, ButtonPress)) return;
  set_colorselmix_win_locat();
  manage_popup_color_chooser(w, client, call);
}

void gwin_partviewportvis_inputCB(Widget, XtPointer, XtPointer call) {
  if (is(call, ButtonPress)) manage_part_viewport_vis_gl(4);
}

void gwin_caseviewportvis_inputCB(Widget, XtPointer, XtPointer call) {
  if (!is(call, ButtonPress)) return;
  manage_part_viewport_vis_gl(14);
  draw_part_viewport_vis_gl(14);
}

void gwin_qedpartviewportvis_inputCB(Widget, XtPointer, XtPointer call) {
  if (!is(call, ButtonPress)) return;
  manage_part_viewport_vis_gl(10);
  draw_part_viewport_vis_gl(10);
}

// A pick in either viewport chooser redraws both.
static void viewport_chooser_pick(int code, XtPointer client, XtPointer call) {
  if (!is(call, ButtonPress)) return;
  manage_selected_viewport_chooser_gl(code, client, call);
  draw_selected_viewport_chooser_gl(5);
  draw_selected_viewport_chooser_gl(18);
}

void gwin_transfwhichredo_inputCB(Widget, XtPointer client, XtPointer call) {
  viewport_chooser_pick(18, client, call);
}

void gwin_transfviewportsel_inputCB(Widget, XtPointer client, XtPointer call) {
  viewport_chooser_pick(5, client, call);
}

void gwin_viewpcolor_inputCB(Widget w, XtPointer client, XtPointer call) {
  if (is(call, ButtonPress)) manage_background_editor(w, client, call);
}

void gwin_zclip_inputCB(Widget w, XtPointer client, XtPointer call) {
  if (is(call, ButtonPress)) manage_zclip_gl(w, client, call);
}

void gwin_viewer_inputCB(Widget w, XtPointer client, XtPointer call) {
  if (is(call, ButtonPress)) manage_viewer_gl(w, client, call);
}

void gwin_transfrevtool_inputCB(Widget w, XtPointer client, XtPointer call) {
  if (is(call, ButtonPress)) manage_revtool_gl(w, client, call);
}

void gwin_timeset_inputCB(Widget w, XtPointer, XtPointer call) {
  if (!is(call, ButtonPress)) return;
  for (int i = 0; i < TIMESET_SCALES; i++)
    if (Featintr_timesetscale_garea[i] == w) manage_timeset_gl(i);
}

// Dialog placement, screen fitting, keyboard defaults and the pieces of form
// dialogs (see dialog_frame.h).
// Keeps the set of shells that carry the screen-fitting hook.
#include "ui/dialog_frame.h"

#include <X11/Intrinsic.h>
#include <Xm/BulletinB.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/keep_clear.h"

#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"

void pointer_on_screen(Widget over, int *px, int *py) {
  *px = *py = 0;
  if (!over) return;
  // Over a window not yet made, the pointer is read over its screen's root.
  Window win = XtIsRealized(over) ? XtWindow(over) : RootWindowOfScreen(XtScreen(over));
  Window root, child;
  int rx = 0, ry = 0, wx, wy;
  unsigned int mask;
  if (XQueryPointer(XtDisplay(over), win, &root, &child, &rx, &ry, &wx, &wy, &mask)) {
    *px = rx;
    *py = ry;
  }
}

static int apply_rule(int base, int offset, Place_rule rule) {
  if (rule == PLACE_REDUCE_WITH_ROOM) return base > offset ? base - offset : base;
  if (rule == PLACE_FREE) return base - offset;
  return base - offset > 0 ? base - offset : 0;
}

void place_near_pointer(Widget over, int left, int up, Place_rule rule_x, Place_rule rule_y,
                        Position *x, Position *y) {
  // The pointer is read in root coordinates, the coordinates a shell's
  // place is given in: no window's position is added to it.
  int px = 0, py = 0;
  pointer_on_screen(over, &px, &py);
  *x = static_cast<Position>(apply_rule(px, left, rule_x));
  *y = static_cast<Position>(apply_rule(py, up, rule_y));
}

void fit_rectangle(int sw, int sh, int width, int height, int *x, int *y) {
  *x = onto_screen_axis(*x, width, sw);
  *y = onto_screen_axis(*y, height, sh);
}

static std::set<Widget> Fitted_shells;
static const double Beside_min_fraction = 0.75;  // narrowed beside a window to no less  // shells that carry the hook below

static void fit_shellCB(Widget shell, XtPointer, XtPointer) {
  Position x = 0, y = 0;
  Dimension w = 0, h = 0, b = 0;
  XtVaGetValues(shell, XmNx, &x, XmNy, &y, XmNwidth, &w, XmNheight, &h, XmNborderWidth, &b,
                nullptr);
  Screen *s = XtScreen(shell);
  int nx = x, ny = y;
  fit_rectangle(WidthOfScreen(s), HeightOfScreen(s), w + 2 * b, h + 2 * b, &nx, &ny);
  if (nx != x || ny != y)
    XtVaSetValues(shell, XmNx, static_cast<Position>(nx), XmNy, static_cast<Position>(ny), nullptr);
}

static void forget_shellCB(Widget shell, XtPointer, XtPointer) { Fitted_shells.erase(shell); }

void fit_on_screen(Widget dialog) {
  Widget shell = dialog;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  if (shell) fit_shellCB(shell, nullptr, nullptr);
}

void keep_on_screen(Widget dialog) {
  Widget shell = dialog;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  if (!shell || Fitted_shells.count(shell)) return;
  Fitted_shells.insert(shell);
  XtAddCallback(shell, XmNpopupCallback, fit_shellCB, nullptr);
  XtAddCallback(shell, XmNdestroyCallback, forget_shellCB, nullptr);
}

// The window that holds w's window directly under the root: the window
// manager's frame around it, or the window itself without one.
static Window frame_of(Display *dpy, Window w) {
  for (;;) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return w;
    if (kids) XFree(kids);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
}

struct Outer {
  int x, y, w, h;           // the frame on the screen
  int left, right, top, bottom;  // the frame's edges around the window
};

static bool outer_of(Widget shell, Outer *o) {
  if (!shell || !XtIsRealized(shell)) return false;
  Display *dpy = XtDisplay(shell);
  Window win = XtWindow(shell), frame = frame_of(dpy, win);
  XWindowAttributes wa, fa;
  if (!XGetWindowAttributes(dpy, win, &wa) || !XGetWindowAttributes(dpy, frame, &fa)) return false;
  if (wa.map_state != IsViewable) return false;
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(dpy, win, wa.root, 0, 0, &rx, &ry, &child);
  o->x = fa.x;
  o->y = fa.y;
  o->w = fa.width + 2 * fa.border_width;
  o->h = fa.height + 2 * fa.border_width;
  o->left = rx - fa.x;
  o->top = ry - fa.y;
  o->right = o->w - wa.width - o->left;
  o->bottom = o->h - wa.height - o->top;
  return true;
}

// The detached display's shell that dialogs keep clear of (null: none).
static Widget Detached_shell = nullptr;

// The detached display's window on the screen, when it is kept clear of
// and shows.
static bool detached_outer(Outer *o) { return Detached_shell && outer_of(Detached_shell, o); }

static void place_besideCB(Widget shell, XtPointer other_p, XtPointer) {
  XtRemoveCallback(shell, XmNpopupCallback, place_besideCB, other_p);  // the first showing only
  Outer main;
  if (!outer_of(static_cast<Widget>(other_p), &main)) return;
  Position x = 0, y = 0;
  Dimension w = 0, h = 0, b = 0;
  XtVaGetValues(shell, XmNx, &x, XmNy, &y, XmNwidth, &w, XmNheight, &h, XmNborderWidth, &b,
                nullptr);
  // Its frame as large as the one around the other window.
  int ow = w + 2 * b + main.left + main.right, oh = h + 2 * b + main.top + main.bottom;
  bool overlaps = x < main.x + main.w && main.x < x + ow && y < main.y + main.h && main.y < y + oh;
  if (!overlaps) return;
  int sw = WidthOfScreen(XtScreen(shell));
  // A side's room ends at the screen's edge, or at the detached display
  // standing on that side across the dialog's rows.
  int left_end = 0, right_end = sw;
  Outer d;
  if (detached_outer(&d) && d.y < y + oh && y < d.y + d.h) {
    if (d.x + d.w <= main.x) left_end = std::max(left_end, d.x + d.w);
    if (d.x >= main.x + main.w) right_end = std::min(right_end, d.x);
  }
  int room_left = main.x - left_end, room_right = right_end - (main.x + main.w);
  int frame_w = ow - w;  // frame edges and borders around the width
  int nx, nw = w;
  if (room_left >= ow) {
    nx = main.x - ow;
  } else if (room_right >= ow) {
    nx = main.x + main.w;
  } else {
    // Neither side holds it: the side with more room, narrowed to it when
    // that leaves most of the dialog (its wide rows scroll), else as it is.
    bool left = room_left >= room_right;
    int room = left ? room_left : room_right;
    if (room - frame_w >= Beside_min_fraction * w) nw = room - frame_w;
    nx = left ? main.x - (nw + frame_w) : right_end - (nw + frame_w);
  }
  // A window manager places the frame at the position asked for (north-west
  // gravity); without one the frame is the window.
  if (nw != w)
    XtVaSetValues(shell, XmNx, static_cast<Position>(nx), XmNwidth, static_cast<Dimension>(nw),
                  nullptr);
  else
    XtVaSetValues(shell, XmNx, static_cast<Position>(nx), nullptr);
}

// Run after the shell's pop-up callbacks (its own placement and the screen
// fitting), before it is mapped.
static void keep_clear_of_detached(Widget shell) {
  Boolean unmanaged_by_wm = False;
  XtVaGetValues(shell, XmNoverrideRedirect, &unmanaged_by_wm, nullptr);
  Outer d;
  if (unmanaged_by_wm || !detached_outer(&d)) return;
  // A shell first shown takes its size from its child as it is realized
  // (which its showing does next).
  if (!XtIsRealized(shell)) XtRealizeWidget(shell);
  Position x = 0, y = 0;
  Dimension w = 0, h = 0, b = 0;
  XtVaGetValues(shell, XmNx, &x, XmNy, &y, XmNwidth, &w, XmNheight, &h, XmNborderWidth, &b,
                nullptr);
  // Its frame as large as the one around the display's window; once shown,
  // the frame as the screen has it.
  Screen_box box{x, y, w + 2 * b + d.left + d.right, h + 2 * b + d.top + d.bottom};
  Outer shown;
  if (outer_of(shell, &shown)) box = Screen_box{shown.x, shown.y, shown.w, shown.h};
  Screen *s = XtScreen(shell);
  if (keep_box_clear(&box, WidthOfScreen(s), HeightOfScreen(s), Screen_box{d.x, d.y, d.w, d.h}))
    XtVaSetValues(shell, XmNx, static_cast<Position>(box.x), XmNy, static_cast<Position>(box.y),
                  nullptr);
}

// Shells moved or sized while shown, waiting for their look once the
// events of the moment (the toolkit's own placing among them) are handled.
static std::set<Widget> Clear_pending;

static void keep_clear_laterCB(XtPointer shell_p, XtIntervalId *) {
  Widget shell = static_cast<Widget>(shell_p);
  if (Clear_pending.erase(shell)) keep_clear_of_detached(shell);
}

static void forget_pendingCB(Widget shell, XtPointer, XtPointer) { Clear_pending.erase(shell); }

// A shown dialog that grows (a page of other widgets) or that the toolkit
// places as it maps it keeps clear as well.
static void keep_clear_resizedECB(Widget shell, XtPointer, XEvent *ev, Boolean *) {
  if (ev->type != ConfigureNotify && ev->type != MapNotify) return;
  if (!Clear_pending.insert(shell).second) return;
  XtAppAddTimeOut(XtWidgetToApplicationContext(shell), 0, keep_clear_laterCB, shell);
}

static void shell_madeCB(Widget, XtPointer, XtPointer call) {
  Widget w = static_cast<XtCreateHookDataRec *>(call)->widget;
  if (!XtIsShell(w) || XtIsOverrideShell(w)) return;
  XtCreatePopupChildProc own = nullptr;
  XtVaGetValues(w, XtNcreatePopupChildProc, &own, nullptr);
  if (!own) XtVaSetValues(w, XtNcreatePopupChildProc, keep_clear_of_detached, nullptr);
  XtAddEventHandler(w, StructureNotifyMask, False, keep_clear_resizedECB, nullptr);
  XtAddCallback(w, XmNdestroyCallback, forget_pendingCB, nullptr);
}

void dialogs_keep_clear_of(Display *dpy, Widget detached) {
  static Display *hooked = nullptr;
  Detached_shell = detached;
  if (!dpy || !detached || hooked == dpy) return;
  hooked = dpy;
  XtAddCallback(XtHooksOfDisplay(dpy), XtNcreateHook, shell_madeCB, nullptr);
}

static Widget shell_of(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

void stand_below_reach(Widget dialog, Widget other, Widget reach) {
  Widget shell = shell_of(dialog);
  Outer me, main;
  if (!shell || !reach || !XtIsRealized(reach) || !outer_of(shell, &me) ||
      !outer_of(shell_of(other), &main))
    return;
  Display *dpy = XtDisplay(reach);
  int rx = 0, ry = 0;
  Window child;
  Dimension rh = 0;
  XtVaGetValues(reach, XmNheight, &rh, nullptr);
  XTranslateCoordinates(dpy, XtWindow(reach), DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
  const int bottom = ry + rh;
  const bool across = me.x < main.x + main.w && main.x < me.x + me.w;
  if (!across || me.y + me.h <= main.y) return;
  const int sh = HeightOfScreen(XtScreen(shell));
  Dimension h = 0;
  XtVaGetValues(shell, XmNheight, &h, nullptr);
  const int y = std::max(me.y, bottom);
  const int room = sh - y - me.top - me.bottom;
  if (y == me.y && !(room > 0 && room < h)) return;
  Widget_args a;
  a.set(XmNy, static_cast<Position>(y));
  if (room > 0 && room < h) a.set(XmNheight, static_cast<Dimension>(room));
  XtSetValues(shell, a.list(), a.count());
}

// How much wider each scrolled area under w that scrolls its work area
// must be to show that area whole: the largest shortfall.
static int work_area_shortfall(Widget w) {
  if (!XtIsComposite(w) || !XtIsManaged(w)) return 0;
  int most = 0;
  if (XmIsScrolledWindow(w)) {
    unsigned char policy = XmAPPLICATION_DEFINED;
    Widget work = nullptr, clip = nullptr;
    XtVaGetValues(w, XmNscrollingPolicy, &policy, XmNworkWindow, &work, XmNclipWindow, &clip,
                  nullptr);
    if (policy == XmAUTOMATIC && work && clip && XtIsManaged(work)) {
      XtWidgetGeometry pref{};
      XtQueryGeometry(work, nullptr, &pref);
      // The work area's own width, not the clip's that it may be stretched to.
      Dimension cw = 0;
      XtVaGetValues(clip, XmNwidth, &cw, nullptr);
      if (pref.request_mode & CWWidth) most = std::max(most, (int)pref.width - (int)cw);
    }
  }
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) most = std::max(most, work_area_shortfall(kids[k]));
  return most;
}

void widen_to_hold_work_areas(Widget dialog, Widget under) {
  Widget shell = shell_of(dialog);
  Outer me;
  if (!shell || !under || !outer_of(shell, &me)) return;
  const int extra = work_area_shortfall(under);
  if (extra <= 0) return;
  const int sw = WidthOfScreen(XtScreen(shell));
  Dimension w = 0;
  XtVaGetValues(shell, XmNwidth, &w, nullptr);
  const int most = sw - me.left - me.right;
  const int nw = std::min<int>(w + extra, most);
  if (nw <= w) return;
  Widget_args a;
  a.set(XmNwidth, static_cast<Dimension>(nw));
  if (me.x + nw + me.left + me.right > sw) a.set(XmNx, static_cast<Position>(sw - nw - me.left - me.right));
  XtSetValues(shell, a.list(), a.count());
  // Widened, it stays clear of the detached display as it was placed.
  keep_clear_of_detached(shell);
}

static void work_resizedECB(Widget, XtPointer fit, XEvent *ev, Boolean *) {
  if (ev->type == ConfigureNotify) reinterpret_cast<void (*)()>(fit)();
}

void on_work_area_resize(Widget w, void (*fit)()) {
  if (!w || !XtIsComposite(w)) return;
  if (XmIsScrolledWindow(w)) {
    unsigned char policy = XmAPPLICATION_DEFINED;
    Widget work = nullptr;
    XtVaGetValues(w, XmNscrollingPolicy, &policy, XmNworkWindow, &work, nullptr);
    if (policy == XmAUTOMATIC && work && XtIsWidget(work))
      XtAddEventHandler(work, StructureNotifyMask, False, work_resizedECB,
                        reinterpret_cast<XtPointer>(fit));
  }
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) on_work_area_resize(kids[k], fit);
}

void place_beside(Widget dialog, Widget other) {
  Widget shell = dialog;
  while (shell && !XtIsShell(shell)) shell = XtParent(shell);
  if (!shell || !other) return;
  // Before the screen fitting (callbacks run in the order added), which
  // then sees the new place.
  XtAddCallback(shell, XmNpopupCallback, place_besideCB, other);
  keep_on_screen(shell);
}

// A dialog with a default button gives every push button in it room for
// the default's shadow, which grows their margins; the buttons laid out
// before are brought up to the size that room needs.
static void push_buttons_to_preferred_size(Widget w) {
  if (XmIsPushButton(w) || XmIsPushButtonGadget(w)) {
    XtWidgetGeometry pref{};
    XtQueryGeometry(w, nullptr, &pref);
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    if ((pref.request_mode & CWWidth) && pref.width > width)
      XtVaSetValues(w, XmNwidth, pref.width, nullptr);
    if ((pref.request_mode & CWHeight) && pref.height > height)
      XtVaSetValues(w, XmNheight, pref.height, nullptr);
    return;
  }
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) push_buttons_to_preferred_size(kids[k]);
}

void dialog_keys(Widget dialog, Widget default_button, Widget cancel_button) {
  if (!dialog || !XmIsBulletinBoard(dialog)) return;
  if (default_button) XtVaSetValues(dialog, XmNdefaultButton, default_button, nullptr);
  if (cancel_button) XtVaSetValues(dialog, XmNcancelButton, cancel_button, nullptr);
  if (default_button) push_buttons_to_preferred_size(dialog);
}

// ---- pieces of form dialogs -------------------------------------------------------

Widget near_pointer_form_dialog(const char *name, const char *title, int left, int up,
                         XtCallbackProc close, XtPointer close_data, bool auto_unmanage) {
  Position x, y;
  place_near_pointer(Main_win[0], left * Menu_font_width, up * Menu_font_size, PLACE_CLAMP,
                     PLACE_CLAMP, &x, &y);
  XmString t = qvn_xmstring(title);
  Widget_args da;
  da.set(XmNdialogTitle, t).set(XmNx, x).set(XmNy, y);
  da.set(XmNdefaultPosition, False).set(XmNautoUnmanage, auto_unmanage ? True : False);
  da.set(XmNdeleteResponse, XmDO_NOTHING);
  Widget d = XmCreateFormDialog(Main_win[0], const_cast<char *>(name), da.list(), da.count());
  XmStringFree(t);
  Widget shell = XtParent(d);
  Atom del = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, del, close, close_data);
  // Placed by the pointer, it may reach past the screen's edge once its
  // contents are laid out (a dialog opened low on a 1024 x 768 screen hid
  // its last rows and its Close): it is kept inside the screen when shown.
  keep_on_screen(d);
  return d;
}

Widget dialog_column(Widget parent, const char *name) {
  Widget_args a;
  a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 5);
  a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  a.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  a.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  a.set(XmNorientation, XmVERTICAL);
  return XtCreateManagedWidget(name, xmRowColumnWidgetClass, parent, a.list(), a.count());
}

Widget dialog_row(Widget parent, const char *name) {
  Widget_args a;
  a.set(XmNorientation, XmHORIZONTAL);
  return XtCreateManagedWidget(name, xmRowColumnWidgetClass, parent, a.list(), a.count());
}

Widget dialog_label_gadget(Widget parent, const char *name, const char *text) {
  XmString s = qvn_xmstring(text);
  Widget_args a;
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmLabelGadgetClass, parent, a.list(), a.count());
  XmStringFree(s);
  return w;
}

Widget text_on_enter(Widget field, XtCallbackProc cb, long client) {
  XtAddCallback(field, XmNactivateCallback, cb, (XtPointer)client);
  XtAddCallback(field, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(field, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  return field;
}

Widget dialog_toggle(Widget parent, const char *name, const char *label, XtCallbackProc cb,
                     long client) {
  XmString s = qvn_xmstring(label);
  Widget_args a;
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmToggleButtonGadgetClass, parent, a.list(), a.count());
  XmStringFree(s);
  XtAddCallback(w, XmNvalueChangedCallback, cb, (XtPointer)client);
  return w;
}

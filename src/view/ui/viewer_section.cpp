// The viewer section of the Transformation Editor (see viewer_section.h).
// Widgets only: the callbacks read fields and call the viewer logic, the
// refresher shows the viewer; the drag loop polls the pointer and hands
// each position to the logic.
#include "view/ui/viewer_section.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/tools.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/screen_query.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "view/observer.h"
#include "view/transf_editor.h"
#include "view/ui/transf_dialog.h"
#include "view/viewer_state.h"

// Lays out a form of number fields, plane toggles, a lock menu and a drawing area, and ties them
// to the viewer logic in both directions. User input goes out through the callbacks, each widget
// carrying a small code as client data that tells the logic what changed. The logic comes back
// through three hooks that viewer_windep_install sets, one of which refills the widgets from the
// viewer's state. The widget globals are the shared state: transf_gen_viewer_sect sets them, and
// the refreshers test for null or unmanaged widgets so that they may run earlier.
Widget Viewer_main_form = nullptr;
Widget Viewer_at_xtext = nullptr, Viewer_at_ytext = nullptr, Viewer_at_ztext = nullptr;
Widget Viewer_fm_xtext = nullptr, Viewer_fm_ytext = nullptr, Viewer_fm_ztext = nullptr;
Widget Viewer_xyaxis_tggl = nullptr, Viewer_yzaxis_tggl = nullptr, Viewer_xzaxis_tggl = nullptr;
Widget Viewer_dist_text = nullptr;
Widget Viewer_cntrl_optmen = nullptr;

// The client data of each entry is both its position here and its lock value, since dialog_init
// passes Viewer_window.lock (0 to 2) to select the entry. Reordering the entries means renumbering
// them: lock 2 has to stay at "Together".
Menu_item_rec Viewer_cntrl_menu[3] = {
    {"None", 'N', viewer_viewlock_chngCB, (XtPointer)0, XtarvPUSHBUTTON, 0, nullptr},
    {"Distance", 'D', viewer_viewlock_chngCB, (XtPointer)1, XtarvPUSHBUTTON, 0, nullptr},
    {"Together", 'T', viewer_viewlock_chngCB, (XtPointer)2, XtarvPUSHBUTTON, 0, nullptr},
};

// ---- building -------------------------------------------------------------------------

static Widget label(Widget parent, const char *name, const char *text) {
  return XtarvCreateLabel(parent, name, text);
}

// client is the code viewer_textattr_chngCB switches on: 1 for look-at, 0 for look-from, anything
// else for the distance. The three fields of a point share one code, so Enter in any of them
// submits the whole point.
static Widget text_field(Widget parent, const char *name, long client) {
  Widget w = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNcolumns, 11,
                                     nullptr);
  XtAddCallback(w, XmNactivateCallback, viewer_textattr_chngCB, (XtPointer)client);
  XtAddCallback(w, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(w, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  return w;
}

static Widget toggle(Widget parent, const char *name, const char *text, long plane) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  Widget w = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, XmNlabelString, s,
                                     nullptr);
  // The toggle keeps its own copy of the label string, so this one is released as soon as the
  // widget exists.
  XmStringFree(s);
  XtAddCallback(w, XmNvalueChangedCallback, viewer_viewplane_chngCB, (XtPointer)plane);
  return w;
}

// Attaches w below top (the form's top when null), at the left edge.
static void below(Widget w, Widget top) {
  // With a null top the attachment is to the form, and the null XmNtopWidget then plays no part.
  XtVaSetValues(w, XmNtopAttachment, top ? XmATTACH_WIDGET : XmATTACH_FORM, XmNtopWidget, top,
                XmNtopOffset, 4, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 4, nullptr);
}

static Widget row_column(Widget parent, const char *name) {
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmHORIZONTAL, nullptr);
}

// A point's label "<name>Label" below top, then its frame "<name>Frame" with a
// row-column "<name>RowColumn" of the fields "<name>XText" .. "<name>ZText"
// (client data what); returns the frame.
static Widget point_group(Widget form, Widget top, const char *name, const char *text, long what,
                          Widget &x, Widget &y, Widget &z) {
  // Xt turns widget names into quarks on creation, so the temporary strings built from n need not
  // outlive each call.
  const std::string n = name;
  Widget lbl = label(form, (n + "Label").c_str(), text);
  below(lbl, top);
  Widget frame =
      XtVaCreateManagedWidget((n + "Frame").c_str(), xmFrameWidgetClass, form, nullptr);
  below(frame, lbl);
  Widget rc = row_column(frame, (n + "RowColumn").c_str());
  x = text_field(rc, (n + "XText").c_str(), what);
  y = text_field(rc, (n + "YText").c_str(), what);
  z = text_field(rc, (n + "ZText").c_str(), what);
  // Named in the reader's refusals by the group's label and the axis.
  const std::string t = text;
  number_field_name(x, (t + " X").c_str());
  number_field_name(y, (t + " Y").c_str());
  number_field_name(z, (t + " Z").c_str());
  return frame;
}

// The form is a chain from top to bottom: every part is hung below the one made before it, so a
// new part has to be created between its neighbours and the next one attached to it.
Widget transf_gen_viewer_sect(Widget parent) {
  Widget form = XtVaCreateManagedWidget("TransfViewerForm", xmFormWidgetClass, parent, nullptr);
  Viewer_main_form = form;

  Widget frame = XtVaCreateManagedWidget("ViewerGwinFrame", xmFrameWidgetClass, form, nullptr);
  below(frame, nullptr);
  // The drawing area scales with the menu font's line height. Without a font the height is taken
  // as 13, giving an area 104 pixels wide and 91 high.
  const int font = Menufontstruct ? Menufontstruct->ascent + Menufontstruct->descent : 13;
  Arg args[2];
  XtSetArg(args[0], XmNwidth, 8 * font);
  XtSetArg(args[1], XmNheight, 7 * font);
  gwin_viewer_create(frame, args, 2);

  Widget at_frame = point_group(form, frame, "ViewerLookAt", "Look At", 1, Viewer_at_xtext,
                                Viewer_at_ytext, Viewer_at_ztext);

  Widget xyz = row_column(form, "ViewerLabelRowColumn");
  below(xyz, at_frame);
  label(xyz, "ViewerXLabel", "X");
  label(xyz, "ViewerYLabel", "Y");
  label(xyz, "ViewerZLabel", "Z");

  Widget fm_frame = point_group(form, xyz, "ViewerLookFrom", "Look From", 0, Viewer_fm_xtext,
                                Viewer_fm_ytext, Viewer_fm_ztext);

  Widget planes = row_column(form, "ViewerPlaneRowColumn");
  below(planes, fm_frame);
  // These plane numbers are also the indices of the array in refresh_whichplane, and the two must
  // agree.
  Viewer_xyaxis_tggl = toggle(planes, "ViewerXYAxisToggle", "X-Y Plane", 1);
  Viewer_yzaxis_tggl = toggle(planes, "ViewerYZAxisToggle", "Y-Z Plane", 2);
  Viewer_xzaxis_tggl = toggle(planes, "ViewerXZAxisToggle", "X-Z Plane", 0);

  Widget dist_lbl = label(form, "ViewerDistLabel", "Distance       ");
  below(dist_lbl, planes);
  Viewer_dist_text = text_field(form, "ViewerDistText", 3);
  // The field hangs from the same widget as its label, which puts the two side by side.
  XtVaSetValues(Viewer_dist_text, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, planes,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, dist_lbl, nullptr);

  Viewer_cntrl_optmen = XtarvCreateOptionMenu(form, "ViewerCntrl", "Viewer Area \nControl Lock",
                                              nullptr, 0, Viewer_cntrl_menu, 3, 0);
  below(Viewer_cntrl_optmen, Viewer_dist_text);
  XtManageChild(Viewer_cntrl_optmen);

  XmString s = XmStringCreateLocalized(const_cast<char *>("Redraw Viewer Area Above"));
  Widget redraw = XtVaCreateManagedWidget("ViewerRedraw", xmPushButtonWidgetClass, form,
                                          XmNlabelString, s, nullptr);
  XmStringFree(s);
  below(redraw, Viewer_cntrl_optmen);
  XtAddCallback(redraw, XmNactivateCallback, viewer_gwin_redrawCB, nullptr);
  return form;
}

// ---- refreshers -----------------------------------------------------------------------

static void show_value(Widget field, float value) {
  if (!field) return;
  char text[32];
  // Even a negative float fits the 11 columns: -12.5 becomes "-1.2500e+01", exactly 11 characters.
  snprintf(text, sizeof text, "%.4e", (double)value);
  XmTextFieldSetString(field, text);
}

// The seven fields from the current viewport's viewer, while the editor is shown.
static void refresh_lookatdist() {
  if (!Transformation_dialog || !XtIsManaged(Transformation_dialog)) return;
  // The frame display first, its selection kept.
  transf_frame_refresh();
  float at[3], from[3], view[16], distance = 0.0f;
  // The view matrix is filled in by the call but not shown; only the two points and the distance
  // are.
  view_param(at, from, view, &distance, 0);
  Widget at_fields[3] = {Viewer_at_xtext, Viewer_at_ytext, Viewer_at_ztext};
  Widget fm_fields[3] = {Viewer_fm_xtext, Viewer_fm_ytext, Viewer_fm_ztext};
  for (int i = 0; i < 3; i++) {
    show_value(at_fields[i], at[i]);
    show_value(fm_fields[i], from[i]);
  }
  show_value(Viewer_dist_text, distance);
}

// Makes the toggles act as a radio group: plane 1 sets X-Y and clears the others, and a number
// outside 0 to 2 clears all three. The final False suppresses the value-changed callback, which
// would otherwise call back into the viewer logic.
static void refresh_whichplane(int plane) {
  const Widget toggles[3] = {Viewer_xzaxis_tggl, Viewer_xyaxis_tggl, Viewer_yzaxis_tggl};
  for (int p = 0; p < 3; p++)
    if (toggles[p]) XmToggleButtonSetState(toggles[p], p == plane ? True : False, False);
}

static void dialog_init() {
  if (!Viewer_main_form || !XtIsManaged(Viewer_main_form)) return;
  refresh_lookatdist();
  refresh_whichplane(Viewer_window.plane);
  // A lock value out of range leaves the menu as it stands.
  if (Viewer_cntrl_optmen && Viewer_window.lock >= 0 && Viewer_window.lock <= 2)
    XtarvOptionMenuSetState(Viewer_cntrl_optmen, Viewer_cntrl_menu, Viewer_window.lock, 0);
}

// Returns 1 only when the window exists and its size could be read; w and h count only then.
static int area(int *w, int *h) {
  if (!Viewer_view_widget || !Viewer_view_win) return 0;
  return get_win_size(Viewer_view_win, w, h, 0) == 1 ? 1 : 0;
}

// The pointer over the graphics area it acts in (Dpy_input), in its pixels.
static int pointer(int *x, int *y) {
  const int d = Dpy_input;
  if (!Gwxmain[d]) return 0;
  int b1 = 0, b2 = 0, b3 = 0;
  return get_mouse_info(Gwxmain[d], &b1, &b2, &b3, x, y, d) == 1 ? 1 : 0;
}

// The three functions are static, so these assignments are how the viewer logic reaches them.
void viewer_windep_install() {
  viewer_dialog_init_windep = dialog_init;
  viewer_area_windep = area;
  viewer_pointer_windep = pointer;
}

// ---- callbacks ------------------------------------------------------------------------

void viewer_textattr_chngCB(Widget, XtPointer client, XtPointer) {
  // The cast goes through long because a pointer may be wider than int.
  const int what = (int)(long)client;
  float values[3] = {0, 0, 0};
  // One reader serves all the fields of a group, so a single refused field fails ok() and no part
  // of the point is applied.
  Field_reader f;
  auto field_value = [&f](Widget w) { return f.read(w); };
  if (what == 1) {
    values[0] = field_value(Viewer_at_xtext);
    values[1] = field_value(Viewer_at_ytext);
    values[2] = field_value(Viewer_at_ztext);
  } else if (what == 0) {
    values[0] = field_value(Viewer_fm_xtext);
    values[1] = field_value(Viewer_fm_ytext);
    values[2] = field_value(Viewer_fm_ztext);
  } else {
    // The distance travels in values[0], with the other two left at 0.
    values[0] = field_value(Viewer_dist_text);
  }
  if (f.ok()) viewer_attr_updt(what, values, 0);
}

// The toggle's new state is not looked at: switching it on or off passes the same plane number.
void viewer_viewplane_chngCB(Widget, XtPointer client, XtPointer) {
  viewer_viewplane_chng((int)(long)client);
}

void viewer_viewlock_chngCB(Widget, XtPointer client, XtPointer) {
  int lock = (int)(long)client;
  viewer_which_lock(&lock, 1);
}

void viewer_gwin_redrawCB(Widget, XtPointer, XtPointer) { viewer_gwin_redraw(); }

// ---- the window's mouse -------------------------------------------------------------

// Whether the (counted) first button is down, and the pointer in the window.
static int first_button_down(int *x, int *y) {
  int b1 = 0, b2 = 0, b3 = 0;
  get_mouse_info(Viewer_view_win, &b1, &b2, &b3, x, y, 0);
  return first_button_held(b1, b2, b3);
}
// The drag reads the pointer only through this variable. A replacement must at some point return
// 0, since the drag loop has no other exit.
int (*Viewer_drag_pointer)(int *x, int *y) = first_button_down;

static bool first_button(int *x, int *y) { return Viewer_drag_pointer(x, y) != 0; }

// Runs a whole drag within one call, as begin, moves and end. If the button is already up on
// entry, no drag starts. The window size is read once and used for every move.
void manage_viewer_gl(Widget, XtPointer, XtPointer) {
  int w = 0, h = 0, x = 0, y = 0;
  if (!area(&w, &h)) return;
  if (!first_button(&x, &y)) return;
  Viewer_drag drag = viewer_drag_begin(x, y);
  int last_x = x, last_y = y;
  while (first_button(&x, &y)) {
    // Moves are passed on only when the position changed, so holding the pointer still causes no
    // repeated work.
    if (x != last_x || y != last_y) {
      viewer_drag_move(&drag, x, y, w, h);
      last_x = x;
      last_y = y;
    }
    // Waits 10 milliseconds between polls, at most about 100 a second, so the loop does not take
    // up the processor.
    usleep(10000);
  }
  // Also reached when the pointer never moved, so a plain click still pairs its begin with an end.
  viewer_drag_end(&drag);
}

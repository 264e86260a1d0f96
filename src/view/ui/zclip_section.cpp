// The z-clip section of the Transformation Editor (see zclip_section.h).
// Widgets only: the callbacks read a field and call the z-clip logic, the
// refreshers show its state; the drag loop polls the pointer and hands the
// arithmetic to the logic.
#include "view/ui/zclip_section.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "model/tools.h"
#include "ui/number_field.h"
#include "ui/screen_query.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"
#include "ui/window_codes.h"
#include "view/viewer_state.h"
#include "view/viewports.h"
#include "view/zclip.h"

// Builds the z-clip controls and keeps them in step with the z-clip logic. Building stores the
// widgets in the globals below, which the refreshers and callbacks then share. Typed values and
// the toggle go from a callback to the logic, and the logic reaches back through the hooks set by
// zclip_windep_install. A mouse press in the z-clip window runs a polling loop that moves one
// marker until the button is released, then records the result once.
Widget Zclip_main_form = nullptr;
Widget Zclip_float_tggl = nullptr;
Widget Zclip_min_lbl = nullptr, Zclip_min_text = nullptr;
Widget Zclip_viewfront_lbl = nullptr, Zclip_viewback_lbl = nullptr;
Widget Zclip_front_lbl = nullptr, Zclip_front_text = nullptr;
Widget Zclip_back_lbl = nullptr, Zclip_back_text = nullptr;

// ---- building -------------------------------------------------------------------------

static Widget label(Widget parent, const char *name, const char *text) {
  return XtarvCreateLabel(parent, name, text);
}

// The client value reaches cb unchanged, so one callback can serve several fields. The focus pair
// is added to each field made here, which keeps keyboard focus handling the same for them.
static Widget text_field(Widget parent, const char *name, XtCallbackProc cb, XtPointer client) {
  Widget w = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNcolumns, 12,
                                     nullptr);
  XtAddCallback(w, XmNactivateCallback, cb, client);
  XtAddCallback(w, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(w, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  return w;
}

// Attaches w below top (the form's top when null) and to the left edge, or
// to the right of left when given.
static void place(Widget w, Widget top, Widget left, int right_edge = 0) {
  // A null top turns the attachment into one to the form itself, so the null XmNtopWidget has no
  // effect.
  XtVaSetValues(w, XmNtopAttachment, top ? XmATTACH_WIDGET : XmATTACH_FORM, XmNtopWidget, top,
                XmNtopOffset, 4, nullptr);
  // right_edge wins over left: such a widget gets no left attachment and keeps its own width at
  // the right side, as the "Back" label over the window does.
  if (right_edge)
    XtVaSetValues(w, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 4, nullptr);
  else if (left)
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left, XmNleftOffset, 6,
                  nullptr);
  else
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 4, nullptr);
}

Widget transf_gen_zclip_sect(Widget parent) {
  Widget form = XtVaCreateManagedWidget("TransfZclipForm", xmFormWidgetClass, parent, nullptr);
  Zclip_main_form = form;

  XmString s = XmStringCreateLocalized(const_cast<char *>("Float Z-Clip Planes With Transform."));
  Zclip_float_tggl = XtVaCreateManagedWidget("ZclipFloatToggle", xmToggleButtonWidgetClass, form,
                                             XmNlabelString, s, nullptr);
  // The toggle keeps its own copy of the label, so the string must be freed here or it would leak.
  XmStringFree(s);
  place(Zclip_float_tggl, nullptr, nullptr);
  // The 2 is handed on as the first argument of zclip_tgglattr_updt, the same code the
  // "zclip_float" command uses.
  XtAddCallback(Zclip_float_tggl, XmNvalueChangedCallback, zclip_tgglattr_chngCB, (XtPointer)2);

  Zclip_min_lbl = label(form, "ZclipMinLabel", "Minimum Z Value");
  place(Zclip_min_lbl, Zclip_float_tggl, nullptr);
  Zclip_min_text = text_field(form, "TransfZclipFrontText", zclip_mintextattr_chngCB, nullptr);
  place(Zclip_min_text, Zclip_float_tggl, Zclip_min_lbl);

  Zclip_viewfront_lbl = label(form, "ZclipFrntLabel", "Front");
  place(Zclip_viewfront_lbl, Zclip_min_text, nullptr);
  Zclip_viewback_lbl = label(form, "ZclipBackLabel", "Back");
  place(Zclip_viewback_lbl, Zclip_min_text, nullptr, 1);

  Widget frame = XtVaCreateManagedWidget("ZclipGwinFrame", xmFrameWidgetClass, form, nullptr);
  place(frame, Zclip_viewfront_lbl, nullptr);
  // The window is sized in menu characters, with stand-by metrics when no menu font is loaded: 44
  // * 8 = 352 pixels wide and 3 * 13 = 39 high.
  int font_w = Menu_font_width > 0 ? Menu_font_width : 8;
  int font_h = Menufontstruct ? Menufontstruct->ascent + Menufontstruct->descent : 13;
  Arg args[2];
  XtSetArg(args[0], XmNwidth, 44 * font_w);
  XtSetArg(args[1], XmNheight, 3 * font_h);
  gwin_zclip_create(frame, args, 2);

  Widget dist_lbl = label(form, "TransfZclipDistLabel", "Plane Distance");
  place(dist_lbl, frame, nullptr);
  Widget dist_frame =
      XtVaCreateManagedWidget("TransfZclipDistFrame", xmFrameWidgetClass, form, nullptr);
  place(dist_frame, dist_lbl, nullptr);
  Widget dist = XtVaCreateManagedWidget("TransfZclipDistForm", xmFormWidgetClass, dist_frame,
                                        nullptr);
  Zclip_front_lbl = label(dist, "TransfZclipFrontLabel", "Front");
  place(Zclip_front_lbl, nullptr, nullptr);
  // Client data picks the plane in zclip_textattr_chngCB: 0 for this front field, 1 for the back
  // field below.
  Zclip_front_text = text_field(dist, "TransfZclipFrontText", zclip_textattr_chngCB, (XtPointer)0);
  place(Zclip_front_text, nullptr, Zclip_front_lbl);
  Zclip_back_lbl = label(dist, "TransfZclipBackLabel", "Back");
  place(Zclip_back_lbl, nullptr, Zclip_front_text);
  Zclip_back_text = text_field(dist, "TransfZclipBackText", zclip_textattr_chngCB, (XtPointer)1);
  place(Zclip_back_text, nullptr, Zclip_back_lbl);

  s = XmStringCreateLocalized(const_cast<char *>("Redraw Z-Clip Area Above"));
  Widget redraw = XtVaCreateManagedWidget("ZclipRedrawButton", xmPushButtonWidgetClass, form,
                                          XmNlabelString, s, nullptr);
  XmStringFree(s);
  place(redraw, dist_frame, nullptr);
  XtAddCallback(redraw, XmNactivateCallback, zclip_gwin_redrawCB, nullptr);
  return form;
}

// ---- refreshers -----------------------------------------------------------------------

static bool section_shown() { return Zclip_main_form && XtIsManaged(Zclip_main_form); }

static void show_value(Widget field, float value) {
  char text[32];
  // Four decimals with an exponent: 0.5 shows as 5.0000e-01. A float needs at most 11 characters
  // this way, such as -1.2346e+38, so it fits both the buffer and the 12 columns.
  snprintf(text, sizeof text, "%.4e", (double)value);
  XmTextFieldSetString(field, text);
}

static void planetext_refresh(float front, float back) {
  // An unmanaged section is left as it is; dialog_init reads the planes afresh when it next runs
  // with the section shown.
  if (!section_shown()) return;
  show_value(Zclip_front_text, front);
  show_value(Zclip_back_text, back);
}

// With floating on, the minimum applies and the planes are the rule's: the
// plane fields are read-only and the window inactive; off, the reverse.
static void dialog_init() {
  if (!section_shown()) return;
  float front, back;
  zclipp_locat(&front, &back, 0);
  planetext_refresh(front, back);
  // The last False keeps the toggle from calling its value-changed callback; with True, a mere
  // refresh would run zclip_tgglattr_updt again.
  XmToggleButtonSetState(Zclip_float_tggl, Floating_z_planes ? True : False, False);
  show_value(Zclip_min_text, Zclip_float_minimum);
  const Boolean on = Floating_z_planes ? True : False, off = on ? False : True;
  XtSetSensitive(Zclip_min_text, on);
  XtSetSensitive(Zclip_min_lbl, on);
  XmTextFieldSetEditable(Zclip_front_text, off);
  XmTextFieldSetEditable(Zclip_back_text, off);
  for (Widget w : {Zclip_front_lbl, Zclip_back_lbl, Zclip_viewfront_lbl, Zclip_viewback_lbl,
                   Zclip_view_widget})
    if (w) XtSetSensitive(w, off);
}

// The widget alone is not enough: the mouse and size queries below need the X window too.
static int area_exists() { return Zclip_view_widget && Zclip_view_win ? 1 : 0; }

// Until this has run, the logic's three hooks do not lead to this section, so its changes would
// not show here.
void zclip_windep_install() {
  zclip_area_windep = area_exists;
  zclip_dialog_init_windep = dialog_init;
  zclip_planetext_refresh_windep = planetext_refresh;
}

// ---- callbacks ------------------------------------------------------------------------

void zclip_textattr_chngCB(Widget w, XtPointer client, XtPointer) {
  float value = 0.0f;
  // Text that does not give a number changes nothing in the logic. The closing 0 marks the change
  // as made in the dialog, where the command processor passes 1.
  if (number_field_float(w, nullptr, &value)) zclip_attr_updt((int)(long)client, &value, 0);
}

void zclip_mintextattr_chngCB(Widget w, XtPointer, XtPointer) {
  float value = 0.0f;
  if (number_field_float(w, nullptr, &value)) zclip_minattr_updt(value, 0);
}

void zclip_tgglattr_chngCB(Widget w, XtPointer client, XtPointer) {
  // The state travels as a float because the logic takes the same value array from typed commands.
  float state = XmToggleButtonGetState(w) ? 1.0f : 0.0f;
  zclip_tgglattr_updt((int)(long)client, &state, 0);
}

void zclip_gwin_redrawCB(Widget, XtPointer, XtPointer) { zclip_gwin_redraw(); }

// ---- the window's mouse -------------------------------------------------------------

// Whether the (counted) first button is down, and the pointer's column.
static bool first_button(int *x, int *y) {
  int b1 = 0, b2 = 0, b3 = 0;
  get_mouse_info(Zclip_view_win, &b1, &b2, &b3, x, y, 0);
  return first_button_held(b1, b2, b3);
}

// Drags marker mode (1 front, 2 back) while the button is held; records
// the plane's distance when it is let go.
static void drag(int mode, int *x, int w) {
  // Only front and back are used after zcladj fills these; the other four are there because it
  // returns them too.
  float front, back, fp, bp, smin, smax;
  int y = 0;
  // This loop holds the caller until the button is released, so no other event is handled by it
  // meanwhile; drawing and field updates are therefore done inside it.
  while (first_button(x, &y)) {
    float t = zclip_drag_position(mode, *x, w);
    float now = mode == 1 ? Zclip_window.front_pos : Zclip_window.back_pos;
    // A still pointer, or one whose column maps to the same position, causes no redraw and no
    // flicker of the fields.
    if (t != now) {
      zcladj(mode, t, &front, &back, &fp, &bp, &smin, &smax);
      draw_zclipp_area_gl();
      zclip_planetext_refresh(front, back);
    }
    // Waits 10 ms between polls, at most about 100 a second, so a held button does not keep the
    // processor busy.
    usleep(10000);
  }
  // One record for the whole drag, taken from the distances now in Zclip_window; the places passed
  // on the way are not recorded.
  zclip_record_cmd(mode == 1 ? 1 : 0, mode == 1 ? Zclip_window.front : Zclip_window.back);
}

void manage_zclip_gl(Widget, XtPointer, XtPointer) {
  if (!area_exists()) return;
  int w = 0, h = 0, x = 0, y = 0;
  // The width turns a pointer column into a marker position, so a window without width cannot be
  // dragged in.
  if (get_win_size(Zclip_view_win, &w, &h, 0) != 1 || w <= 0) return;
  // Also fetches the press position that both marker tests need.
  if (!first_button(&x, &y)) return;
  // The front marker is tried first. Its drag updates x, so the back marker is then tested at the
  // column where the pointer was last read.
  if (zclip_press_marker(1, x, y, w, h)) drag(1, &x, w);
  if (zclip_press_marker(2, x, y, w, h)) drag(2, &x, w);
}

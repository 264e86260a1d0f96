// The variables panel of the Feature Detail Editor: the available list with
// its activation buttons, and the scrolled column of the transient
// response, palette summary and variable creation sections.  The creation
// section is the calculator: name and working expression, keypad, general
// and math function lists, active variables and the guided entry's
// feedback.  Callbacks are trampolines into the variables logic.
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PanedW.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Protocols.h>
#include <Xm/AtomMgr.h>
#include <Xm/Form.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/screen.h"
#include "client/interf_settings.h"
#include "model/part_attr.h"
#include "model/realtime.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/mainwin_state.h"
#include "ui/interf_init.h"
#include "ui/message_window.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/value_slider.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"
#include "model/variables.h"
#include "variables/var_activate.h"
#include "variables/var_calc_guide.h"
#include "variables/var_calc_lib.h"
#include "variables/var_evaluate.h"
#include "variables/var_extcfd.h"
#include "variables/var_transresp.h"
#include "variables/variables_dlog.h"

// Builds the Motif widgets of the variables panel and of a separate extended CFD dialog, and joins
// them to the logic behind them. Control runs both ways: callbacks unpack their Motif arguments
// and call the logic, while the logic reaches the widgets through functions that the builders
// store in Var_calc_dialog_calls, Var_transresp_windep and Var_extcfd_windep. The widget pointers
// defined here start null and are filled as the builders run, which is why many helpers test them
// first. Within a builder the order of creation matters, since an attachment can only name a
// widget that already exists.
Widget Var_avail_form = nullptr;
Widget Var_apply_button = nullptr;
Widget Var_transrespinfo_form = nullptr;
Widget Var_transresp_phase = nullptr;
Widget Var_transrespphase_scale = nullptr;
Widget Var_sumpalinfo_form = nullptr;
Widget Var_create_form = nullptr;
Widget Var_create_newvname = nullptr;
Widget Var_eval_btn = nullptr;
Widget Var_create_genfnclist = nullptr;
Widget Var_create_mthfnclist = nullptr;
Widget Var_create_fdbk = nullptr;
Widget Var_fdbkokay_but = nullptr;
Widget Var_calc_form = nullptr;
Widget Var_calc_btns[VAR_CALC_KEYS] = {};
// Hook that fills the palette summary section. var_build_panel calls it with the section's empty
// form, so it must be set before the panel is built; while it is null the section gets no contents
// there.
Widget (*Var_sumpal_section_builder)(Widget form) = nullptr;

// ---- callbacks -------------------------------------------------------------------------

static void var_avail_selectCB(Widget, XtPointer, XtPointer) { var_avail_select(0); }
static void var_activeCB(Widget, XtPointer, XtPointer) { var_active(0, 0); }
static void var_allactiveCB(Widget, XtPointer, XtPointer) { var_active_all(0); }
// Refuses while any interactive part creation is on. Do_realtime_clips counts as off only at -1,
// so a value of 0 blocks too, whereas the other two flags block when they are nonzero.
static void var_deactiveCB(Widget, XtPointer, XtPointer) {
  if (Do_realtime_iso || Do_realtime_clips != -1 || Realtime_traces) {
    disperr("All interactive part creation must be off to deactivate variables.\nPlease check "
            "Isosurfaces, Clips, and Particle Traces.        ");
    return;
  }
  var_deactive(0, 0);
}
static void var_exp_clearCB(Widget, XtPointer, XtPointer) { var_exp_clear(); }
static void var_evaluateCB(Widget, XtPointer, XtPointer) { var_evaluate(0); }
// Motif counts list positions from 1 and the position is passed on as it stands. The list is
// filled from Nvc_defs in table order, so position 1 stands for Nvc_defs[0].
static void var_select_genfncCB(Widget, XtPointer, XtPointer call) {
  var_select_genfnc(static_cast<XmListCallbackStruct *>(call)->item_position);
}
// Turns the row into the function's name: row 1 is Nvc_math[0]. The range test keeps a position
// outside 1 to NVC_MATH from indexing beyond the names.
static void var_select_mthfncCB(Widget, XtPointer, XtPointer call) {
  int pos = static_cast<XmListCallbackStruct *>(call)->item_position;
  if (pos >= 1 && pos <= NVC_MATH) var_select_mthfnc(Nvc_math[pos - 1]);
}
// Shared by the active variables list and the feedback's Okay button. The last argument tells them
// apart: true when the list made the call, false for the button.
static void var_create_directionsCB(Widget w, XtPointer, XtPointer) {
  var_create_directions(0, 0, w == Var_create_actvvarlist);
}
// The key's code travels inside the client data pointer, where build_create put it, so these casts
// undo the ones made there.
static void var_calc_selectCB(Widget, XtPointer client, XtPointer) {
  var_calc_select((int)(intptr_t)client);
}

// ---- the fields as the logic reads them --------------------------------------------------

static std::string Expression_text, Name_text;  // copies of the fields last read

// Reads a text widget into a string kept here, so the Motif copy can be freed at once and the
// caller has nothing to free. The returned pointer holds until the same field is read again. A
// field that is not built yet gives null, an empty one gives an empty string.
static const char *field(Widget w, std::string *copy) {
  if (!w) return nullptr;
  char *t = XmTextGetString(w);
  *copy = t ? t : "";
  XtFree(t);
  return copy->c_str();
}
// The expression and the name have a buffer each, so a caller can hold both pointers at the same
// time.
static const char *expression() { return field(Var_create_wrkexp, &Expression_text); }
static const char *new_name() { return field(Var_create_newvname, &Name_text); }
// Puts text in at the cursor and moves the cursor behind it, so that successive insertions follow
// one another. With the cursor at 4, a text of 5 characters leaves it at 9.
static void insert(const char *text) {
  if (!Var_create_wrkexp) return;
  XmTextPosition at = XmTextGetInsertionPosition(Var_create_wrkexp);
  XmTextInsert(Var_create_wrkexp, at, const_cast<char *>(text));
  XmTextSetInsertionPosition(Var_create_wrkexp, at + (XmTextPosition)strlen(text));
}
// Gives 1 only when the call succeeds with 1 and counts at least one part. Just the count is of
// use, so both arrays are freed here; they start null, which free accepts, for the case that the
// hook is not set.
static int parts_selected() {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  int got = part_selected_parts_windep ? part_selected_parts_windep(0, &count, &internal, &numbers)
                                       : 0;
  free(internal);
  free(numbers);
  return got == 1 && count > 0;
}
// A null argument leaves its field alone while an empty string clears it, so a caller can change
// one of the three without touching the others.
static void set_fields(const char *expr, const char *name, const char *feedback) {
  if (expr && Var_create_wrkexp) {
    XmTextSetString(Var_create_wrkexp, const_cast<char *>(expr));
    // XmTextSetString puts the cursor at the start of the text. It is moved to the end so that the
    // next insert appends to the expression.
    XmTextSetInsertionPosition(Var_create_wrkexp, XmTextGetLastPosition(Var_create_wrkexp));
  }
  if (name && Var_create_newvname) XmTextSetString(Var_create_newvname, const_cast<char *>(name));
  if (feedback && Var_create_fdbk) XmTextSetString(Var_create_fdbk, const_cast<char *>(feedback));
}
// Takes the highlight off the three creation lists, passing over those not built yet, so that an
// earlier pick no longer looks chosen.
static void deselect_lists() {
  for (Widget w : {Var_create_actvvarlist, Var_create_mthfnclist, Var_create_genfnclist})
    if (w) XmListDeselectAllItems(w);
}
// Brings the widgets up to date after an evaluation. With clear set the expression is emptied and
// the list highlights stay; without it the expression stays and the highlights go. var_dialog_init
// runs only while the Variables dialog is managed, and a negative new_row means that there is no
// row to select.
static void evaluated(int clear, int new_row) {
  if (clear && Var_create_wrkexp) XmTextSetString(Var_create_wrkexp, const_cast<char *>(""));
  if (!clear) deselect_lists();
  if (Variables_dialog && XtIsManaged(Variables_dialog)) var_dialog_init();
  // The available list holds every variable (kind 5): the new one's row there.
  if (new_row >= 0) var_select_in_list(0, new_row, 5, Var_listbycase, 0);
}

// ---- building ----------------------------------------------------------------------------

static Widget label(Widget parent, const char *name, const char *text, Widget_args a) {
  XmString s = qvn_xmstring(text);
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmLabelWidgetClass, parent, a.list(), a.count());
  // The label widget keeps its own copy of the string, so this one has to be freed here.
  XmStringFree(s);
  return w;
}

// client comes back unchanged as the callback's client data, and what it holds is a matter between
// caller and callback: the keypad passes a number in it, the SET buttons a field widget and Help a
// string.
static Widget button(Widget parent, const char *name, const char *text, XtCallbackProc cb,
                     XtPointer client, Widget_args a) {
  Widget w = XtarvCreateButton(parent, name, text, XtarvPUSHBUTTON, ' ', cb, client, a.list(),
                               a.count());
  XtManageChild(w);
  return w;
}

// Makes one bordered section. The frame is the result, for the caller to place, show or hide; the
// form inside it comes back through *form, for the caller to fill.
static Widget frame(Widget parent, const char *frame_name, const char *form_name, Widget *form) {
  Widget_args a;
  a.set(XmNshadowThickness, 4).set(XmNborderWidth, 2);
  Widget f = XtCreateManagedWidget(frame_name, xmFrameWidgetClass, parent, a.list(), a.count());
  *form = XtCreateManagedWidget(form_name, xmFormWidgetClass, f, nullptr, 0);
  return f;
}

// The caller's arguments decide size, edit mode and place; what is common to the fields is added
// here. The cursor starts hidden, and the two focus callbacks run when the field gains and loses
// the keyboard.
static Widget text_field(Widget parent, const char *name, Widget_args a) {
  a.set(XmNcursorPositionVisible, False).font();
  Widget w = XtCreateManagedWidget(name, xmTextWidgetClass, parent, a.list(), a.count());
  XtAddCallback(w, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(w, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  return w;
}

// Returns the list itself and not the scrolled window that Motif creates around it. Whatever is to
// be placed next to the list must attach to XtParent of the result. The constant size policy keeps
// long items from widening the list; they are reached by scrolling.
static Widget scrolled_list(Widget parent, const char *name, Widget_args a, XtCallbackProc cb,
                            bool multiple) {
  a.set(XmNselectionPolicy, multiple ? XmEXTENDED_SELECT : XmSINGLE_SELECT)
      .set(XmNlistSizePolicy, XmCONSTANT)
      .set(XmNscrollBarDisplayPolicy, XmSTATIC)
      .font();
  Widget w = XmCreateScrolledList(parent, const_cast<char *>(name), a.list(), a.count());
  XtManageChild(w);
  // Without a callback the list merely holds its selection. The CFD dialog uses it that way, and
  // its SET buttons ask for the selected row when pressed.
  if (cb) {
    XtAddCallback(w, multiple ? XmNextendedSelectionCallback : XmNsingleSelectionCallback, cb,
                  nullptr);
    // The single selection callback is added as well, so cb runs whichever of the two reasons the
    // list reports.
    if (multiple) XtAddCallback(w, XmNsingleSelectionCallback, cb, nullptr);
  }
  return w;
}

// The scale has no decimal places, so its integer value is the angle in degrees as it stands: 90
// is passed on as 90.0.
static void var_cplxtransresp_movmntCB(Widget, XtPointer, XtPointer call) {
  var_cplxtransresp_movmnt((float)static_cast<XmScaleCallbackStruct *>(call)->value);
}
static void var_cplxtransresp_chngCB(Widget, XtPointer, XtPointer call) {
  var_cplxtransresp_chng((float)static_cast<XmScaleCallbackStruct *>(call)->value, 0);
}
// A typed angle takes both of the slider's steps, first movement and then change. Text that
// number_field_float refuses returns before either of them, so no new angle reaches the logic.
static void var_cplxtransrespval_chngCB(Widget w, XtPointer, XtPointer) {
  float angle = 0.0f;
  if (!number_field_float(w, nullptr, &angle)) return;
  var_cplxtransresp_movmnt(angle);
  var_cplxtransresp_chng(angle, 0);
}

// Hides the whole section by unmanaging its frame, and the column then gives its space to the
// sections below. Asking twice for the same state does nothing, as does asking before the frame
// exists.
static void transresp_show(int on) {
  if (!Var_transresp_frame) return;
  if (on && !XtIsManaged(Var_transresp_frame)) XtManageChild(Var_transresp_frame);
  if (!on && XtIsManaged(Var_transresp_frame)) XtUnmanageChild(Var_transresp_frame);
}
// 180 is shown as 1.8000e+02, which is 10 characters and just the length the field lets a user
// type. A negative angle needs 11 and still shows in full, because that limit does not apply to
// XmTextSetString.
static void transresp_field(float angle) {
  char text[32];
  snprintf(text, sizeof text, "%.4e", angle);
  if (Var_transresp_phase) XmTextSetString(Var_transresp_phase, text);
}
// The scale holds 0 to 360: an angle outside (typed, or from a command)
// shows at the nearer end.
static void transresp_scale(int degrees) {
  // Only the slider is limited: for an angle of 400 it stands at 360, while transresp_field would
  // still write 4.0000e+02.
  if (Var_transrespphase_scale)
    XmScaleSetValue(Var_transrespphase_scale, degrees < 0 ? 0 : degrees > 360 ? 360 : degrees);
}

// Lays out a title, then a row with label, field and range hint, then the slider across the form's
// width. Both ways of entering an angle lead to the same two functions of the logic, and the
// logic's own updates come back through Var_transresp_windep.
static void build_transresp(Widget form) {
  Widget title = label(form, "VarTransLabel", "Complex Transient Response           ",
                       Widget_args().attach(XmNtopAttachment, XmATTACH_FORM)
                           .attach(XmNleftAttachment, XmATTACH_FORM)
                           .set(XmNforeground, Section_color.pixel));
  Widget phase = label(form, "VarTransRespPhaseLabel", "Phase Angle",
                       Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, title)
                           .attach(XmNleftAttachment, XmATTACH_FORM));
  Var_transresp_phase = text_field(
      form, "VarTransRespPhaseText",
      Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, title)
          .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, phase, XmNleftOffset, 5)
          .set(XmNcolumns, 11).set(XmNmaxLength, 10).set(XmNmarginHeight, 2)
          .set(XmNeditMode, XmSINGLE_LINE_EDIT));
  // The section's title and the field's label both stand before it: named
  // here, a refused angle's message says which field it was.
  number_field_name(Var_transresp_phase, "Phase Angle");
  label(form, "VarTransRespPhaseLabel", "(0-360)",
        Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, title)
            .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Var_transresp_phase));
  Widget_args s;
  // With zero decimal points one step of the scale is one degree. The starting value of 180
  // belongs to the widget alone, until transresp_scale sets another. Traversal is off, so the Tab
  // key passes the slider by.
  s.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Var_transresp_phase)
      .attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 3)
      .attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 3)
      .set(XmNorientation, XmHORIZONTAL).set(XmNheight, 17).set(XmNscaleHeight, 17)
      .set(XmNminimum, 0).set(XmNmaximum, 360).set(XmNdecimalPoints, 0)
      .set(XmNprocessingDirection, XmMAX_ON_RIGHT).set(XmNvalue, 180)
      .set(XmNtraversalOn, False);
  Var_transrespphase_scale =
      XtCreateManagedWidget("VarTransRespPhaseScale", xmScaleWidgetClass, form, s.list(), s.count());
  value_slider_callbacks(Var_transrespphase_scale, var_cplxtransresp_movmntCB,
                         var_cplxtransresp_chngCB);
  // In a single-line field Enter fires this callback, and that is when the typed angle is read.
  XtAddCallback(Var_transresp_phase, XmNactivateCallback, var_cplxtransrespval_chngCB, nullptr);
  // The entries are assigned by position, so they must keep the order of the struct's members:
  // show, field, scale.
  Var_transresp_windep = {transresp_show, transresp_field, transresp_scale};
}

// A titled list of the creation section below Evaluate: on the form's left
// edge (left null, the title 18 pixels in) or right of the list left (the
// title 25 pixels, the list 7 pixels away).
static Widget list_column(Widget form, const char *label_name, const char *title,
                          const char *list_name, Widget left, int width, XtCallbackProc cb) {
  Widget_args t;
  // The titles of all three lists hang below the Evaluate button, so Var_eval_btn must be set
  // before the first call.
  t.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Var_eval_btn);
  // Either way the title starts 18 pixels to the right of its list's edge: 18 - 0 at the form's
  // edge, 25 - 7 beside another list.
  if (left)
    t.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left, XmNleftOffset, 25);
  else
    t.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 18);
  Widget head = label(form, label_name, title, t);
  Widget_args l;
  l.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, head);
  // left has to be the neighbour's scrolled window, not its list: a form can attach a child only
  // to the form itself or to another of its children.
  if (left)
    l.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left, XmNleftOffset, 7);
  else
    l.attach(XmNleftAttachment, XmATTACH_FORM);
  l.set(XmNwidth, width).set(XmNvisibleItemCount, 6);
  return scrolled_list(form, list_name, l, cb, false);
}

// Builds the calculator from the top down: name, expression, Clear and Evaluate, three lists,
// feedback with its Okay button, and the keypad. The rows hang from one another, so the order of
// creation cannot be changed freely. The two function lists are filled here once from fixed
// tables; the active variables list is left empty.
static void build_create(Widget form) {
  // Falls back to 8 pixels when no font width is known, so that the list widths stay usable:
  // General then gets 16 * 8 = 128 pixels.
  const int fw = Menu_font_width > 0 ? Menu_font_width : 8;
  Widget name_label = label(form, "VarCreateNameLabel", "Variable Name",
                            Widget_args().attach(XmNtopAttachment, XmATTACH_FORM)
                                .attach(XmNleftAttachment, XmATTACH_FORM));
  Var_create_newvname = text_field(
      form, "VarNewNameText",
      Widget_args().attach(XmNtopAttachment, XmATTACH_FORM)
          .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, name_label, XmNleftOffset, 5)
          .attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5)
          .set(XmNcolumns, 20).set(XmNmaxLength, 19).set(XmNmarginHeight, 2)
          .set(XmNeditMode, XmSINGLE_LINE_EDIT));
  Widget exp_label = label(form, "VarCreateWrkExpLabel", "Working\nExpression",
                           Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                                Var_create_newvname)
                               .attach(XmNleftAttachment, XmATTACH_FORM));
  // Word wrap works only in multi-line mode, and the two together let a long expression run over
  // the three rows. The limit of 265 characters holds for typing, not for an expression that
  // set_fields writes.
  Var_create_wrkexp = text_field(
      form, "VarCreateWrkExpText",
      Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Var_create_newvname)
          .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, exp_label, XmNleftOffset, 5)
          .attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 2)
          .set(XmNeditMode, XmMULTI_LINE_EDIT).set(XmNrows, 3).set(XmNwordWrap, True)
          .set(XmNmaxLength, 265).set(XmNmarginHeight, 2));
  button(form, "VarCreateClr", "Clear", var_exp_clearCB, nullptr,
         Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Var_create_wrkexp)
             .attach(XmNleftAttachment, XmATTACH_FORM)
             .attach(XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, Var_create_wrkexp));
  // The OPPOSITE attachments line the button up with both edges of the expression field, which
  // leaves Clear the space to the left, under the label.
  Var_eval_btn = button(
      form, "VarCreateEval", "E v a l u a t e", var_evaluateCB, nullptr,
      Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Var_create_wrkexp)
          .attach(XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, Var_create_wrkexp)
          .attach(XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET, XmNrightWidget,
                  Var_create_wrkexp));
  Var_create_genfnclist = list_column(form, "VarCreateGenFncLabel", "General",
                                      "VarGenFncScrolledList", nullptr, 16 * fw, var_select_genfncCB);
  Var_create_mthfnclist =
      list_column(form, "VarCreateMthFncLabel", "Math", "VarGenMthScrolledList",
                  XtParent(Var_create_genfnclist), 10 * fw, var_select_mthfncCB);
  Var_create_actvvarlist =
      list_column(form, "VarCreateActVarLabel", "Active Variables", "VarActvVarScrolledList",
                  XtParent(Var_create_mthfnclist), 19 * fw, var_create_directionsCB);
  Widget act_sw = XtParent(Var_create_actvvarlist);
  Widget fdbk_label = label(form, "VarCreateFdbkLabel", "Feedback",
                            Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                                 act_sw, XmNtopOffset, 3)
                                .attach(XmNleftAttachment, XmATTACH_FORM));
  Var_fdbkokay_but = button(
      form, "VarCreateOk", "Okay", var_create_directionsCB, nullptr,
      Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, act_sw, XmNtopOffset,
                           3)
          .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, fdbk_label, XmNleftOffset, 5)
          .attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5));
  Widget_args f;
  // Below the Okay button, the taller of the feedback row.
  f.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Var_fdbkokay_but, XmNtopOffset, 3)
      .attach(XmNleftAttachment, XmATTACH_FORM)
      .attach(XmNrightAttachment, XmATTACH_FORM)
      .set(XmNrows, 4).set(XmNeditable, False).set(XmNeditMode, XmMULTI_LINE_EDIT)
      .set(XmNscrollVertical, False).set(XmNscrollHorizontal, True).set(XmNshadowThickness, 1)
      .set(XmNmarginHeight, 2).set(XmNcursorPositionVisible, False).font();
  // As with the scrolled lists, the result is the text widget inside a scrolled window of its own,
  // which is why the keypad's form attaches to XtParent. Users cannot edit the text; set_fields
  // writes it.
  Var_create_fdbk = XmCreateScrolledText(form, const_cast<char *>("VarCreateFdbkText"), f.list(),
                                         f.count());
  XtManageChild(Var_create_fdbk);
  Widget_args c;
  c.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, XtParent(Var_create_fdbk),
           XmNtopOffset, 3)
      .attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5)
      .attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  Var_calc_form = XtCreateManagedWidget("VarCalcForm", xmFormWidgetClass, form, c.list(), c.count());
  Widget_args r;
  // With horizontal orientation XmNnumColumns counts rows, so the 25 keys, created row by row,
  // fill five rows of five. XmPACK_COLUMN also gives them all the same size.
  r.attach(XmNtopAttachment, XmATTACH_FORM).attach(XmNleftAttachment, XmATTACH_FORM)
      .set(XmNmarginWidth, 0).set(XmNmarginHeight, 0).set(XmNspacing, 1)
      .set(XmNpacking, XmPACK_COLUMN).set(XmNnumColumns, 5).set(XmNorientation, XmHORIZONTAL);
  Widget keys =
      XtCreateManagedWidget("VarCreateRowColumn", xmRowColumnWidgetClass, Var_calc_form, r.list(),
                            r.count());
  // Keys outside the number block keep a border of the same width but in the background colour of
  // Main_textport, so that it does not stand out. The pixel stays 0 when that widget does not
  // exist.
  Pixel plain = 0;
  if (Main_textport) XtVaGetValues(Main_textport, XmNbackground, &plain, nullptr);
  for (int row = 0; row < 5; row++)
    for (int col = 0; col < 5; col++) {
      // Codes count in tens per row while the button array counts in fives: the key in row 2,
      // column 3 has code 23 and sits at index 5 * 2 + 3 = 13.
      const int code = 10 * row + col;
      const char *sym = var_calc_symbol(code);
      const int len = (int)strlen(sym);
      // Places the symbol slightly left of centre in six blanks. One character gets (6 - 1) / 2 -
      // 1 = 1 blank before it; five characters would give -1, which is raised to 0. The copy
      // leaves out the symbol's NUL, so the blanks behind it stay and keep the width. A symbol may
      // have at most 7 characters, as text holds 8 with the NUL.
      int lead = (6 - len) / 2 - 1;
      if (lead < 0) lead = 0;
      char text[8] = "      ";
      memcpy(text + lead, sym, len);
      // The first three columns below the top row, 12 of the 25 keys, are set off by a border in
      // the section colour.
      const bool number = row >= 1 && col <= 2;
      Widget_args k;
      k.set(XmNborderWidth, 2).set(XmNborderColor, number ? Section_color.pixel : plain);
      Var_calc_btns[5 * row + col] = button(keys, "VarCalc", text, var_calc_selectCB,
                                            (XtPointer)(intptr_t)code, k);
    }
  // The table ends at the entry whose syntax is null. Position 0 appends, so the rows keep table
  // order; they must not be sorted or added to, since the callback passes on nothing but the row
  // number.
  for (int r2 = 0; Nvc_defs[r2].syntax; r2++) {
    XmString s = qvn_xmstring(Nvc_defs[r2].syntax);
    XmListAddItemUnselected(Var_create_genfnclist, s, 0);
    XmStringFree(s);
  }
  // The same rule holds here: var_select_mthfncCB finds the name in Nvc_math by its row, so list
  // and table must run in step.
  for (int m = 0; Nvc_math[m]; m++) {
    XmString s = qvn_xmstring(Nvc_math[m]);
    XmListAddItemUnselected(Var_create_mthfnclist, s, 0);
    XmStringFree(s);
  }
}

// Builds two panes, the available list with its buttons above and the scrolled sections with Close
// and Apply Changes below, and returns the paned window that holds them. The global pointers and
// the calculator's call table refer to the panel built last, so a second call would turn them to
// the new panel.
Widget var_build_panel(Widget parent, XtCallbackProc closecb, XtCallbackProc applycb) {
  // Heights are given in multiples of the font size, so they grow with it. With the fallback of 13
  // the upper pane asks for 13 * 13 = 169 pixels and the scrolled sections for 37 * 13 = 481.
  const int fs = Menu_font_size > 0 ? Menu_font_size : 13;
  const int fw = Menu_font_width > 0 ? Menu_font_width : 8;
  Widget_args p;
  p.attach(XmNtopAttachment, XmATTACH_FORM).attach(XmNbottomAttachment, XmATTACH_FORM)
      .attach(XmNleftAttachment, XmATTACH_FORM).attach(XmNrightAttachment, XmATTACH_FORM);
  Widget paned =
      XtCreateManagedWidget("VarDetEdPanedWin", xmPanedWindowWidgetClass, parent, p.list(), p.count());

  Widget_args fa;
  fa.set(XmNheight, 13 * fs);
  Var_avail_form = XtCreateManagedWidget("VarAvailForm", xmFormWidgetClass, paned, fa.list(),
                                         fa.count());
  // The row of buttons under the list fits the editor's width: narrow gaps.
  const int gap = 2;
  // The row's anchor: the other three buttons take their top edge from this one. The space left
  // below it makes room for the second text line of the Extended CFD button, which reaches further
  // down.
  Widget act = button(Var_avail_form, "VarActv", "Activate", var_activeCB, nullptr,
                      Widget_args().attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr,
                                           XmNbottomOffset, fs + 5)
                          .attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr,
                                  XmNleftOffset, gap));
  Widget all = button(Var_avail_form, "VarActvAll", "Activate All", var_allactiveCB, nullptr,
                      Widget_args().attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
                                           XmNtopWidget, act)
                          .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, act,
                                  XmNleftOffset, gap));
  Widget deact = button(Var_avail_form, "VarDeactv", "Deactivate", var_deactiveCB, nullptr,
                        Widget_args().attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
                                             XmNtopWidget, act)
                            .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, all,
                                    XmNleftOffset, gap));
  button(Var_avail_form, "VarExtCFD", "Extended CFD\nVariables...", var_extendcfd_manageCB, nullptr,
                      Widget_args().attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
                                           XmNtopWidget, act)
                          .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, deact,
                                  XmNleftOffset, gap));
  Widget head = label(Var_avail_form, "VarListLabel", "Available Variable    Type    Result          ",
                      Widget_args().attach(XmNtopAttachment, XmATTACH_FORM)
                          .attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr,
                                  XmNleftOffset, 18));
  Widget_args la;
  // Held between the heading and the button row, the list takes up whatever height the pane gains
  // when the user moves the sash. The buttons therefore have to be created before it.
  la.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, head)
      .attach(XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, all)
      .attach(XmNleftAttachment, XmATTACH_FORM)
      .attach(XmNrightAttachment, XmATTACH_FORM);
  if (Menufont) la.set(XmNfontList, Menufont);
  // This is the one list with multiple selection, so var_avail_selectCB is attached to both
  // selection callbacks.
  Var_avail_list = scrolled_list(Var_avail_form, "VarScrolledList", la, var_avail_selectCB, true);

  Widget_args aa;
  // With the fallback font width of 8 this comes to 35 * 8 + 95 = 375 pixels.
  aa.set(XmNwidth, 35 * fw + 95);
  Widget attr = XtCreateManagedWidget("VarAttrForm", xmFormWidgetClass, paned, aa.list(), aa.count());
  button(attr, "VarDetEdClose", "Close", closecb, nullptr,
         Widget_args().attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr,
                              XmNbottomOffset, 1)
             .attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5));
  Widget_args ap;
  ap.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 1)
      .attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  // Made directly rather than through button(), which passes a blank where this call passes 'A'.
  // It must exist before the scrolled window, whose bottom edge attaches to it.
  Var_apply_button = XtarvCreateButton(attr, "DetailEdApply", "Apply Changes", XtarvPUSHBUTTON,
                                       'A', applycb, nullptr, ap.list(), ap.count());
  XtManageChild(Var_apply_button);
  Widget_args sw;
  // The automatic policy leaves the scrolling of the column to Motif, and the static display
  // policy keeps the scroll bars in view even when the contents fit.
  sw.set(XmNheight, 37 * fs)
      .attach(XmNtopAttachment, XmATTACH_FORM)
      .attach(XmNleftAttachment, XmATTACH_FORM)
      .attach(XmNrightAttachment, XmATTACH_FORM)
      .attach(XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, Var_apply_button)
      .set(XmNscrollingPolicy, XmAUTOMATIC).set(XmNscrollBarDisplayPolicy, XmSTATIC)
      .set(XmNspacing, 0);
  Widget scroll = XtCreateManagedWidget("VarDetEdAttrScrolledWin", xmScrolledWindowWidgetClass,
                                        attr, sw.list(), sw.count());
  Widget_args rc;
  // Tight packing lets each section keep its own height and closes the gap when transresp_show
  // hides a frame.
  rc.set(XmNorientation, XmVERTICAL).set(XmNmarginWidth, 0).set(XmNmarginHeight, 0)
      .set(XmNspacing, 1).set(XmNpacking, XmPACK_TIGHT);
  Widget column = XtCreateManagedWidget("VarDetEdAttrRowColumn", xmRowColumnWidgetClass, scroll,
                                        rc.list(), rc.count());
  XtVaSetValues(scroll, XmNworkWindow, column, nullptr);
  // The column stacks its children in the order they are created, so the order of these three
  // sections in the code is their order on the screen.
  Var_transresp_frame = frame(column, "VarTransRespFrame", "VarTransRespForm",
                              &Var_transrespinfo_form);
  build_transresp(Var_transrespinfo_form);
  Var_sumpalinfo_frame = frame(column, "VarSumPalFrame", "VarSumPalForm", &Var_sumpalinfo_form);
  if (Var_sumpal_section_builder) Var_sumpal_section_builder(Var_sumpalinfo_form);
  Var_create_frame = frame(column, "VarCreateFrame", "VarCreateForm", &Var_create_form);
  build_create(Var_create_form);

  // The calculator logic reaches the fields through these functions and needs no Motif of its own.
  // They are handed over last, when the widgets they work on have been built.
  Var_calc_dialog_calls.expression = expression;
  Var_calc_dialog_calls.new_name = new_name;
  Var_calc_dialog_calls.insert = insert;
  Var_calc_dialog_calls.parts_selected = parts_selected;
  Var_calc_dialog_calls.set_fields = set_fields;
  Var_calc_dialog_calls.deselect_lists = deselect_lists;
  Var_calc_dialog_calls.evaluated = evaluated;
  return paned;
}

// ---- the "Extended CFD Variable Settings" dialog --------------------------------------------

Widget Varcfd_dialog = nullptr;
// One call of var_gen_extendcfdvardialog sets all of these, so a non-null Varcfd_dialog means that
// the others exist too. The functions below rely on that and test none of the others.
Widget Varcfd_avail_list = nullptr;
// The first five, density to velocity, can be filled from the list with a SET button. The last
// four have no such button, and cfd_apply checks them as numbers.
Widget Varcfd_dens_text = nullptr, Varcfd_totlener_text = nullptr, Varcfd_ratiospec_text = nullptr,
       Varcfd_momn_text = nullptr, Varcfd_velo_text = nullptr, Varcfd_freemach_text = nullptr,
       Varcfd_gas_text = nullptr, Varcfd_freedens_text = nullptr, Varcfd_freespdsnd_text = nullptr;
Widget Varcfd_showextvars_tggl = nullptr;

// out must have room for EXTCFD_TEXT bytes. A longer text is cut to fit, NUL included, and a null
// from Motif becomes an empty string.
static void field_text(Widget w, char *out) {
  char *t = XmTextGetString(w);
  snprintf(out, EXTCFD_TEXT, "%s", t ? t : "");
  XtFree(t);
}

// Fills the list, the nine fields and the toggle from the current variables and settings. It
// returns at once while the dialog is hidden, so whoever opens the dialog has to manage it first
// and fill it afterwards.
static void cfd_init() {
  if (!Varcfd_dialog || !XtIsManaged(Varcfd_dialog)) return;
  std::vector<std::string> names;
  // With Var_listbycase set, a variable is listed only if the current case has it, that is, if its
  // server_id there is not -1; otherwise every variable is listed. The loop ends at once while the
  // Variables table is null.
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (!Var_listbycase || Variables[r].server_id[Case_num] != -1) names.push_back(Variables[r].name);
  // Emptying the list also drops its selection, so after a refill a variable must be picked again
  // before SET works.
  XmListDeleteAllItems(Varcfd_avail_list);
  for (const std::string &n : names) {
    XmString s = qvn_xmstring(n.c_str());
    XmListAddItemUnselected(Varcfd_avail_list, s, 0);
    XmStringFree(s);
  }
  Extcfd_fields f;
  extcfd_fields_from_settings(&f);
  const std::pair<Widget, const char *> fill[] = {
      {Varcfd_dens_text, f.density},  {Varcfd_totlener_text, f.energy}, {Varcfd_ratiospec_text, f.ratio},
      {Varcfd_momn_text, f.momentum}, {Varcfd_velo_text, f.velocity},   {Varcfd_freemach_text, f.mach},
      {Varcfd_gas_text, f.gas},       {Varcfd_freedens_text, f.freedens},
      {Varcfd_freespdsnd_text, f.freesound}};
  for (const auto &p : fill) XmTextSetString(p.first, const_cast<char *>(p.second));
  // The final False keeps the toggle from notifying its value callbacks about a change made by
  // code.
  XmToggleButtonSetState(Varcfd_showextvars_tggl, f.show ? True : False, False);
}

// Gathers the whole dialog into one structure and hands it over in a single call, so the nine
// texts and the toggle are applied together. The result is -1 when a number is refused, otherwise
// whatever extcfd_apply_fields returns.
static int cfd_apply() {
  // The free-stream numbers are read first, typed without Enter too: the
  // first refused names its field and nothing is applied.
  Field_reader numbers;
  for (Widget w : {Varcfd_freemach_text, Varcfd_gas_text, Varcfd_freedens_text, Varcfd_freespdsnd_text})
    numbers.read(w);
  if (!numbers.ok()) return -1;
  Extcfd_fields f;
  // These five are not checked as numbers, because they may hold a variable's name; the text goes
  // on as it was typed.
  field_text(Varcfd_dens_text, f.density);
  field_text(Varcfd_totlener_text, f.energy);
  field_text(Varcfd_ratiospec_text, f.ratio);
  field_text(Varcfd_momn_text, f.momentum);
  field_text(Varcfd_velo_text, f.velocity);
  field_text(Varcfd_freemach_text, f.mach);
  field_text(Varcfd_gas_text, f.gas);
  field_text(Varcfd_freedens_text, f.freedens);
  field_text(Varcfd_freespdsnd_text, f.freesound);
  f.show = XmToggleButtonGetState(Varcfd_showextvars_tggl) ? 1 : 0;
  return extcfd_apply_fields(f);
}

// On -1 the dialog stays open with its text in place, so the user can correct the entry and press
// Okay again.
static void var_extendcfd_applyCB(Widget, XtPointer, XtPointer) {
  if (cfd_apply() != -1) XtUnmanageChild(Varcfd_dialog);
}
// Serves the Cancel button and the window manager's close alike. The dialog is only hidden, not
// destroyed, and nothing typed in it is applied.
static void var_extendcfd_cancelCB(Widget, XtPointer, XtPointer) { XtUnmanageChild(Varcfd_dialog); }
// A "SET" button: the one variable selected in the dialog's list into its row's field.
static void var_extendcfd_setCB(Widget, XtPointer client, XtPointer) {
  int *positions = nullptr, count = 0;
  // With nothing selected the call returns False; the count is then forced to 0 so that one test
  // covers none and several. positions is still null in that case, which XtFree accepts.
  if (!XmListGetSelectedPos(Varcfd_avail_list, &positions, &count)) count = 0;
  if (count != 1) {
    XtFree(reinterpret_cast<char *>(positions));
    disperr("Must have one variable used for SET at a time.");
    return;
  }
  XmStringTable items = nullptr;
  // XmNitems yields the list's own table and not a copy, so items must not be freed, unlike text
  // and positions.
  XtVaGetValues(Varcfd_avail_list, XmNitems, &items, nullptr);
  char *text = nullptr;
  // Positions start at 1 and the table at 0, so the third row is items[2]. If the item cannot be
  // converted to plain text, the field keeps what it had.
  if (items && XmStringGetLtoR(items[positions[0] - 1], XmFONTLIST_DEFAULT_TAG, &text) && text)
    XmTextSetString(static_cast<Widget>(client), text);
  XtFree(text);
  XtFree(reinterpret_cast<char *>(positions));
}

// A label below above (offset apart) and its text field of columns beside
// it: right of the label (left_offset apart) for the first of a column
// (*first null, then set), else aligned with *first.  The label.
static Widget labelled_field(Widget parent, const char *label_name, const char *text,
                             const char *field_name, Widget above, int offset, int columns,
                             int left_offset, Widget *first, Widget *field) {
  Widget l = label(parent, label_name, text,
                   Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above,
                                        XmNtopOffset, offset)
                       .attach(XmNleftAttachment, XmATTACH_FORM));
  Widget_args fa;
  // The typing limit is one less than the width, so a field of 20 columns takes 19 characters.
  fa.attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, l)
      .set(XmNcolumns, columns).set(XmNmaxLength, columns - 1).set(XmNmarginHeight, 2)
      .set(XmNeditMode, XmSINGLE_LINE_EDIT);
  // Later fields take their left edge from the first one and not from their own label, which keeps
  // the column straight. The blanks in the Density label push that edge out for its column.
  if (*first)
    fa.attach(XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, *first);
  else
    fa.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, l, XmNleftOffset, left_offset);
  *field = text_field(parent, field_name, fa);
  if (!*first) *first = *field;
  return l;
}

// Builds the dialog without showing it: the frame with the list and five SET rows on top, then the
// four free-stream fields, the toggle and the buttons. The values are left to cfd_init.
static void var_gen_extendcfdvardialog() {
  const int fw = Menu_font_width > 0 ? Menu_font_width : 8;
  Widget_args da;
  // With autoUnmanage on, any button would close the dialog, and Okay could not keep it open after
  // a refused number. XmDO_NOTHING likewise leaves the window manager's close to the callback
  // added below.
  da.set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  // A dialog needs a parent, so at least one of these two widgets must exist by now.
  Widget shell_parent = Main_menubar ? Main_menubar : Variables_dialog;
  Varcfd_dialog = XmCreateFormDialog(shell_parent, const_cast<char *>("VarCFDDialog"), da.list(), da.count());
  XtVaSetValues(XtParent(Varcfd_dialog), XmNtitle, "Extended CFD Variable Settings", nullptr);
  Atom close = XmInternAtom(XtDisplay(Varcfd_dialog), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(XtParent(Varcfd_dialog), close, var_extendcfd_cancelCB, nullptr);
  Widget form;
  Widget fr = frame(Varcfd_dialog, "VarCFDAvailFrame", "VarCFDAvailForm", &form);
  // frame() sets no attachments of its own, so the frame's place in the dialog is given
  // afterwards.
  XtVaSetValues(fr, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  Widget head = label(form, "VarCFDListLabel",
                      "Select a variable and then select   \nthe appropriate SET button below.",
                      Widget_args().attach(XmNtopAttachment, XmATTACH_FORM)
                          .attach(XmNleftAttachment, XmATTACH_FORM));
  Widget_args la;
  la.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, head)
      .attach(XmNleftAttachment, XmATTACH_FORM)
      .attach(XmNrightAttachment, XmATTACH_FORM)
      .set(XmNvisibleItemCount, 6);
  Varcfd_avail_list = scrolled_list(form, "VarCFDScrolledList", la, nullptr, false);
  // One row of the upper part: its texts, its widget names, the gap above it and the global that
  // receives the field. Going through a pointer to the global lets cfd_init and cfd_apply find the
  // widget later. Table order is screen order.
  struct Role {
    const char *label_name, *text, *field_name;
    Widget *field;
    int offset;
  } roles[] = {{"VarCFDDensLabel", "Density                    \n(Can be a constant)", "VarCFDDensText", &Varcfd_dens_text, 4},
               {"VarCFDTotlLabel", "Total Energy Per\nUnit Volume      ", "VarCFDTotlEnerText", &Varcfd_totlener_text, 10},
               {"VarCFDRatioSpecLabel", "Ratio of Specific Heats\n(Can be a constant)", "VarCFDRatioSpecText", &Varcfd_ratiospec_text, 10},
               {"VarCFDMomeLabel", "Momentum\n-- OR --", "VarCFDMomnText", &Varcfd_momn_text, 10},
               {"VarCFDVeloLabel", "Velocity", "VarCFDVeloText", &Varcfd_velo_text, 3}};
  Widget above = XtParent(Varcfd_avail_list), first_field = nullptr;
  for (const Role &r : roles) {
    Widget l = labelled_field(form, r.label_name, r.text, r.field_name, above, r.offset, 20,
                              4 * fw, &first_field, r.field);
    // The row's own field goes along as client data, so one callback can serve all five buttons.
    // labelled_field has just set *r.field, which must happen before this line reads it.
    Widget set = button(form, "VarCFDSet", "SET", var_extendcfd_setCB, *r.field,
                        Widget_args().attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, l)
                            .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, *r.field));
    // The next row goes below the taller of the label (two lines for some
    // roles) and the button.
    XtWidgetGeometry label_size{}, set_size{};
    // The dialog has not been laid out yet, so the preferred sizes are asked for instead of the
    // current ones. When both are equally high the button is taken.
    XtQueryGeometry(l, nullptr, &label_size);
    XtQueryGeometry(set, nullptr, &set_size);
    above = label_size.height > set_size.height ? l : set;
  }
  // Like Role but without a gap or a SET button, since these values are typed in.
  struct Free {
    const char *label_name, *text, *field_name;
    Widget *field;
  } frees[] = {{"VarCFDFreeMachLabel", "Freestream Mach #", "VarCFDFreeMachText", &Varcfd_freemach_text},
               {"VarCFDGasLabel", "Gas Constant", "VarCFDGasText", &Varcfd_gas_text},
               {"VarCFDFreeDensLabel", "Freestream Density", "VarCFDFreeDensText", &Varcfd_freedens_text},
               {"VarCFDFreeSpdsndLabel", "Freestream Speed\nof Sound              ", "VarCFDFreeSpdsndText",
                &Varcfd_freespdsnd_text}};
  // Starts a new column directly in the dialog, under the frame. Resetting first_field to null
  // gives these fields a left edge of their own; the earlier one lies inside another form and
  // could not be attached to.
  above = fr;
  first_field = nullptr;
  for (const Free &r : frees) {
    // Eleven columns allow 10 typed characters, against 19 in the fields above.
    labelled_field(Varcfd_dialog, r.label_name, r.text, r.field_name, above, 3, 11, fw,
                   &first_field, r.field);
    above = *r.field;
  }
  // This label is broken over two lines and padded with blanks, so the field gets a name on one
  // line for the message about a refused number.
  number_field_name(Varcfd_freespdsnd_text, "Freestream Speed of Sound");
  XmString t = qvn_xmstring("Show Extended CFD Variables");
  Widget_args ta;
  ta.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, 15)
      .attach(XmNleftAttachment, XmATTACH_FORM)
      .set(XmNlabelString, t).set(XmNset, False).font();
  Varcfd_showextvars_tggl = XtCreateManagedWidget("VarCFDShowExtVarToggle", xmToggleButtonWidgetClass,
                                                  Varcfd_dialog, ta.list(), ta.count());
  XmStringFree(t);
  Widget okay = button(Varcfd_dialog, "VarCFDClose", "Okay", var_extendcfd_applyCB, nullptr,
                       Widget_args().attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                                            Varcfd_showextvars_tggl, XmNtopOffset, 15)
                           .attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 2));
  button(Varcfd_dialog, "VarCFDClose", "Cancel", var_extendcfd_cancelCB, nullptr,
         Widget_args().attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, okay)
             .attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, okay, XmNleftOffset, 20));
  button(Varcfd_dialog, "VarCFDHelp", "Help", info_manCB, const_cast<char *>("HT-Var-Create"),
         Widget_args().attach(XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, okay)
             .attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5));
  Var_dialog_lists[4] = Varcfd_avail_list;
  // Set last, because cfd_init uses the widgets without testing them.
  Var_extcfd_windep.init = cfd_init;
}

// "Extended CFD\nVariables...": the dialog, built on first use, shown and filled.
void var_extendcfd_manageCB(Widget, XtPointer, XtPointer) {
  if (!Varcfd_dialog) var_gen_extendcfdvardialog();
  XtManageChild(Varcfd_dialog);
  // Comes after XtManageChild because cfd_init does nothing for a dialog that is not managed.
  var_extendcfddialog_init();
}

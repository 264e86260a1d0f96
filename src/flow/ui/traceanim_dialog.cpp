// The "Trace Animation Settings" dialog (see traceanim_dialog.h).  Owns the
// dialog's widget holders, its option-menu rows and the head variable menu
// with the variable kind it lists; the settings themselves are read from
// flow/anim_trace.h and every edit is handed to flow/traceanim_dlog.h.
#include "flow/ui/traceanim_dialog.h"

#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/command_dlog.h"
#include "flow/anim_trace.h"
#include "flow/traceanim_cmds.h"
#include "flow/traceanim_dlog.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "ui/color_chooser.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/mainwin_state.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"
#include "variables/variables_dlog.h"

// Builds the trace animation dialog once, fills it from the current settings and turns each edit
// into a setting change. Filling runs from ani_trace_attribute through traceanim_dialog_init to
// the widgets, without firing their callbacks. Edits run the other way: a callback reads its
// widget and hands a setting index with float values to traceanim_attr_chng. The index or menu
// value travels as callback client data, so a few callbacks serve many widgets. The dialog must be
// built and managed before traceanim_dialog_init does anything, and the head variable menu is
// refilled only when its rebuild mark is set.
Widget Traceanim_dialog = nullptr;
// Null until traceanim_gen_dialog has run; the sensitivity routines accept that, while the filling
// code relies on the dialog having been built.
Widget Traceanim_linewidth_text = nullptr, Traceanim_tracertime_text = nullptr,
       Traceanim_tracerdelta_text = nullptr, Traceanim_start_text = nullptr,
       Traceanim_maxtime_tggl = nullptr, Traceanim_maxtime_text = nullptr,
       Traceanim_pulse_tggl = nullptr, Traceanim_interval_label = nullptr,
       Traceanim_interval_text = nullptr, Traceanim_colorby_optmen = nullptr,
       Traceanim_red_text = nullptr, Traceanim_grn_text = nullptr, Traceanim_blu_text = nullptr,
       Traceanim_mix_button = nullptr, Traceanim_sync_tggl = nullptr,
       Traceanim_hdtype_optmen = nullptr, Traceanim_hddetail_text = nullptr,
       Traceanim_hdscale_text = nullptr, Traceanim_hdsizeby_optmen = nullptr,
       Traceanim_defaults_button = nullptr;

// The value is stored as the row's client data, which the callback receives and which show_value
// and shown_value use to translate between rows and settings.
#define ROW(label, mnemonic, cb, value) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
Menu_item_rec Traceanim_color_menu[2] = {ROW("Trace Color", 'T', traceanim_colorby_chngCB, 0),
                                         ROW("Constant", 'C', traceanim_colorby_chngCB, 1)};
Menu_item_rec Traceanim_hdreptype_menu[2] = {ROW("None", 'N', traceanim_hdreptype_chngCB, 0),
                                             ROW("Spheres", 'S', traceanim_hdreptype_chngCB, 1)};
Menu_item_rec Traceanim_hdrepsizby_menu[6] = {
    ROW("Constant", 'C', traceanim_hdsizeby_chngCB, 0),
    ROW("Scalar", 'S', traceanim_hdsizeby_chngCB, 1),
    ROW("Vector Mag", 'V', traceanim_hdsizeby_chngCB, 2),
    ROW("Vector X", 'X', traceanim_hdsizeby_chngCB, 3),
    ROW("Vector Y", 'Y', traceanim_hdsizeby_chngCB, 4),
    ROW("Vector Z", 'Z', traceanim_hdsizeby_chngCB, 5)};
#undef ROW

// Has no rows and no menu widget until build_head_section makes them, so code that touches the
// menu tests both pointers first.
Dyn_option_menu_rec Traceanim_hdrepvar_dynoptmen = {0, 1, nullptr, "Variable",
                                                    traceanim_hdsizebyvar_chngCB, nullptr};

namespace {

// The same name goes to the row creation, the menu widget and the later refill in
// traceanim_hdrepsiz_sens, so the three must stay in step.
const char Hdrepvar_name[] = "TraceAnimTracerHeadSizeVar";
// Starting at -1 makes the first size choice that needs a variable differ from it, which forces
// the list to be filled.
int Hdrepvar_kind = -1;  // kind of variable the head variable menu lists: -1 none, 0, 1
// Kept so that traceanim_hdreptyp_sens can dim the labels together with their fields.
Widget Hddetail_label = nullptr, Hdscale_label = nullptr;

void set_sensitive(Widget w, int on) {
  // A null widget is skipped, so the sensitivity routines can be called before the dialog is
  // built.
  if (w) XtSetSensitive(w, on ? True : False);
}

void set_text(Widget field, const char *format, double value) {
  // The widest text comes from "%.2f" with a float near -3.4e38: a sign, 39 digits, the point and
  // 2 decimals make 43 characters, which fit in 48.
  char text[48];
  snprintf(text, sizeof text, format, value);
  XmTextFieldSetString(field, text);
}

void set_int(Widget field, const char *format, float value) {
  char text[24];
  // Settings are held as floats, but the formats used here are integer ones, so the value must
  // become an int before it is passed to snprintf.
  snprintf(text, sizeof text, format, cmd_value_int(value));
  XmTextFieldSetString(field, text);
}

// Shows the row of value without its callback; a value no row has (a
// setting restored from elsewhere) shows the first row.
void show_value(Widget optmenu, Menu_item_rec *rows, int nrows, int value) {
  int row = 0;
  for (int i = 0; i < nrows; i++)
    if ((long)rows[i].client_data == value) row = i;
  XtarvOptionMenuSetState(optmenu, rows, row, 0);
}

// The value of the row an option menu shows.
int shown_value(Widget optmenu, Menu_item_rec *rows, int nrows) {
  const int row = XtarvOptionMenuCurrentState(optmenu, rows);
  // A row outside the table gives 0, which is also the value of the first row in both menus read
  // this way.
  return row >= 0 && row < nrows ? (int)(long)rows[row].client_data : 0;
}

// A text field of the dialog whose Return applies setting index.
Widget field(Widget parent, const char *name, int columns, long index) {
  Widget_args a;
  a.set(XmNcolumns, columns).set(XmNmarginHeight, 2).font();
  Widget f = XtCreateManagedWidget(name, xmTextFieldWidgetClass, parent, a.list(), a.count());
  // The setting index becomes the callback's client data, which is how traceanim_text_chngCB knows
  // which setting a field belongs to.
  return text_on_enter(f, traceanim_text_chngCB, index);
}

// A toggle whose change applies setting index.
Widget toggle(Widget parent, const char *name, const char *label, long index) {
  return dialog_toggle(parent, name, label, traceanim_tggl_chngCB, index);
}

// An input row (label gadget and field in a form of its own); Return in
// the field calls cb with client.
Widget input(Widget parent, const char *name, const char *label, int columns, Widget *label_out,
             XtCallbackProc cb, long client) {
  Widget f = nullptr;
  // label_out may be null: the colour inputs pass none because their labels are not dimmed with
  // the fields.
  XtarvCreateInputForm(parent, name, label, columns, 32, 0, 5, label_out, &f, 1, 0, nullptr, 0);
  XtAddCallback(f, XmNactivateCallback, cb, (XtPointer)client);
  return f;
}

Widget option_menu(Widget parent, const char *name, const char *label, Menu_item_rec *rows,
                   int nrows) {
  Widget m = XtarvCreateOptionMenu(parent, name, label, nullptr, 0, rows, nrows, 0);
  XtManageChild(m);
  return m;
}

void build_head_section(Widget column) {
  Widget inner = nullptr;
  gen_holdform(column, "TraceAnimTracerHead", "Tracer Head Representation", 10, &inner, nullptr,
               0);
  Widget col = dialog_column(inner, "TraceAnimTracerHeadColumn");
  Traceanim_hdtype_optmen =
      option_menu(col, "TraceAnimTracerHeadType", "Type", Traceanim_hdreptype_menu, 2);
  Widget row = dialog_row(col, "TraceAnimTracerHeadRow");
  Traceanim_hddetail_text = input(row, "TraceAnimTracerHeadDetail", "Detail", 3, &Hddetail_label,
                                  traceanim_text_chngCB, AT_HEAD_DETAIL);
  Traceanim_hdscale_text = input(row, "TraceAnimTracerHeadScale", "Scale", 10, &Hdscale_label,
                                 traceanim_text_chngCB, AT_HEAD_SCALE);
  Traceanim_hdsizeby_optmen =
      option_menu(col, "TraceAnimTracerHeadSize", "Size By", Traceanim_hdrepsizby_menu, 6);
  Dyn_option_menu_rec &m = Traceanim_hdrepvar_dynoptmen;
  // The menu starts with a single row, since the variables to list depend on the "Size By" choice.
  // If no row can be made, optmenu stays null and the routines that use this menu leave it alone.
  if (XtarvCreateDynMenuInfo(Hdrepvar_name, Optmenu_def_none, 1, &m.rows) > 0) {
    m.rows[0].callback = traceanim_hdsizebyvar_chngCB;
    m.count = 1;
    // Marks the single starting row as out of date, so the first "Size By" value that needs a
    // variable replaces it with the real list.
    m.rebuild = 1;
    m.optmenu = option_menu(col, Hdrepvar_name, m.label, m.rows, 1);
  }
}

}  // namespace

void traceanim_gen_dialog(Widget parent) {
  // A second call leaves the existing dialog alone, so the widget holders are never overwritten by
  // another set.
  if (Traceanim_dialog || !parent) return;
  XmString title = qvn_xmstring("Trace Animation Settings");
  Widget_args da;
  // Without autoUnmanage off, Motif would take the dialog down when one of its buttons is pressed.
  // The delete response is switched off so that closing from the window frame goes through
  // traceanim_closeCB, added below, and the dialog is not destroyed.
  da.set(XmNdialogTitle, title).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  Traceanim_dialog =
      XmCreateFormDialog(parent, const_cast<char *>("TraceAnimForm"), da.list(), da.count());
  XmStringFree(title);
  // XmCreateFormDialog returns the form, but window manager protocols belong to the shell around
  // it.
  Widget shell = XtParent(Traceanim_dialog);
  Atom del = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, del, traceanim_closeCB, nullptr);

  Widget col = dialog_column(Traceanim_dialog, "TraceAnimColumn");
  Widget row = dialog_row(col, "TraceAnimLineWidthRow");
  dialog_label_gadget(row, "TraceAnimLineWidthLabel", "Line Width");
  Traceanim_linewidth_text = field(row, "TraceAnimLineWidthText", 4, AT_LINE_WIDTH);
  row = dialog_row(col, "TraceAnimTracerRow");
  dialog_label_gadget(row, "TraceAnimTracerTimeLabel", "Tracer Time\n(Length)");
  Traceanim_tracertime_text = field(row, "TraceAnimTracerTimeText", 11, AT_PARTICLE_TIME);
  dialog_label_gadget(row, "TraceAnimTracerDeltaLabel", "Tracer Delta\n(Speed)");
  Traceanim_tracerdelta_text = field(row, "TraceAnimTracerDeltaText", 11, AT_DELTA_TIME);
  row = dialog_row(col, "TraceAnimStartRow");
  dialog_label_gadget(row, "TraceAnimStartLabel", "Start Time");
  Traceanim_start_text = field(row, "TraceAnimStartText", 11, AT_START_TIME);
  row = dialog_row(col, "TraceAnimMaxTimeRow");
  // The toggle and the field beside it are two separate settings: AT_SET_MAX_TIME switches the
  // limit on or off and AT_MAX_TIME holds its value. The pulse toggle and its interval are paired
  // in the same way.
  Traceanim_maxtime_tggl = toggle(row, "TraceAnimTracerMaxTimeToggle", "Max Time", AT_SET_MAX_TIME);
  Traceanim_maxtime_text = field(row, "TraceAnimTracerMaxTimeText", 11, AT_MAX_TIME);
  row = dialog_row(col, "TraceAnimPulseRow");
  Traceanim_pulse_tggl =
      toggle(row, "TraceAnimTracerPulseToggle", "Multiple Pulses", AT_MULTIPLE_PULSES);
  Traceanim_interval_label =
      dialog_label_gadget(row, "TraceAnimTracerIntervalLabel", "Pulse Interval");
  Traceanim_interval_text = field(row, "TraceAnimTracerIntervalText", 11, AT_PULSE_INTERVAL);

  row = dialog_row(col, "TraceAnimColorRow");
  Traceanim_colorby_optmen = option_menu(row, "TraceAnim", "Color By", Traceanim_color_menu, 2);
  // The client value is 0 for all three because the colour callback ignores it and rereads the
  // three fields together.
  Traceanim_red_text = input(row, "TraceAnimRed", "R", 4, nullptr, traceanim_rgbvalue_chngCB, 0);
  Traceanim_grn_text = input(row, "TraceAnimGrn", "G", 4, nullptr, traceanim_rgbvalue_chngCB, 0);
  Traceanim_blu_text = input(row, "TraceAnimBlu", "B", 4, nullptr, traceanim_rgbvalue_chngCB, 0);
  Traceanim_mix_button = XtarvCreateButton(row, "TraceAnimMixButton", "Mix...", XtarvPUSHBUTTON,
                                           ' ', traceanim_rgb_selectCB, nullptr, nullptr, 0);
  Traceanim_sync_tggl = toggle(col, "TraceAnimSyncToggle", "Sync To Transient", AT_SYNC);
  build_head_section(col);

  row = dialog_row(col, "TraceAnimButtonRow");
  Widget close = XtarvCreateButton(row, "TraceAnimClose", "Close", XtarvPUSHBUTTON, ' ',
                                   traceanim_closeCB, nullptr, nullptr, 0);
  Traceanim_defaults_button =
      XtarvCreateButton(row, "TraceAnimDefaults", "Get Defaults", XtarvPUSHBUTTON, ' ',
                        traceanim_getdefaultsCB, nullptr, nullptr, 0);
  XtarvCreateButton(row, "TraceAnimHelp", "Help", XtarvPUSHBUTTON, ' ', info_manCB,
                    const_cast<char *>("HT-Anim-Traces"), nullptr, 0);
  // Comes after the button row because it needs the Close button made there.
  dialog_keys(Traceanim_dialog, nullptr, close);
  keep_on_screen(Traceanim_dialog);
}

void traceanim_dialog_manageinit() {
  if (!Traceanim_dialog) traceanim_gen_dialog(Main_menubar);
  // Tested again because building does nothing when there is no main menu bar to serve as parent.
  if (!Traceanim_dialog) return;
  // Must come before the filling: traceanim_dialog_init returns at once for an unmanaged dialog,
  // which would leave the fields empty or stale.
  XtManageChild(Traceanim_dialog);
  // Filled before it first shows: what a person sees, and any edit, starts
  // from the settings.
  traceanim_dialog_init();
  check_for_events();
}

// ---- sensitivity -------------------------------------------------------------------------

void traceanim_colby_sens(int color_by) {
  // The colour fields and the Mix button work only for value 1, "Constant"; with "Trace Color"
  // they are dimmed but keep their text.
  for (Widget w : {Traceanim_red_text, Traceanim_grn_text, Traceanim_blu_text, Traceanim_mix_button})
    set_sensitive(w, color_by == 1);
}

void traceanim_hdreptyp_sens(int head_type) {
  // Any type other than 0, "None", enables the head controls. The variable menu is not among them:
  // its sensitivity follows "Size By" alone, in traceanim_hdrepsiz_sens.
  for (Widget w : {Traceanim_hddetail_text, Hddetail_label, Traceanim_hdscale_text, Hdscale_label,
                   Traceanim_hdsizeby_optmen})
    set_sensitive(w, head_type != 0);
}

void traceanim_hdrepsiz_sens(int size_by) {
  Dyn_option_menu_rec &m = Traceanim_hdrepvar_dynoptmen;
  const int kind = traceanim_sizeby_kind(size_by);
  // A list of one kind of variable is useless for the other, so a change of kind marks it for a
  // refill. The mark is set before the early return below, so it is kept even while there is no
  // menu.
  if (kind != Hdrepvar_kind) m.rebuild = 1;
  if (!m.optmenu || !m.rows) return;
  // A "Size By" value that needs no variable has a negative kind; the old rows then stay and the
  // mark waits until a kind is needed.
  if (kind >= 0 && m.rebuild)
    var_actvar_reset_windep(Hdrepvar_name, Var_listbycase, -1, kind, &m, kind, 1000);
  // Row positions may mean other variables after a refill, so the menu goes back to its first row.
  // A caller that wants the current variable shown must select it afterwards, as
  // traceanim_dialog_init does.
  XtarvOptionMenuSetState(m.optmenu, m.rows, 0, 0);
  set_sensitive(m.optmenu, kind >= 0);
  // Recorded even when it is -1, so going from a scalar to "Constant" and back to a scalar refills
  // the list once more.
  Hdrepvar_kind = kind;
}

void traceanim_maxtime_sens(int on) { set_sensitive(Traceanim_maxtime_text, on); }

void traceanim_multpulse_sens(int on) {
  set_sensitive(Traceanim_interval_label, on);
  set_sensitive(Traceanim_interval_text, on);
}

// Only sets the mark; the rows are refilled the next time traceanim_hdrepsiz_sens runs with a size
// that needs a variable. It touches no widget, so it can be called before the dialog exists.
void traceanim_var_updtneeded() { Traceanim_hdrepvar_dynoptmen.rebuild = 1; }

// ---- filling -----------------------------------------------------------------------------

void traceanim_dialog_init() {
  // Updates that arrive while the dialog is closed are dropped, which loses nothing because
  // traceanim_dialog_manageinit fills it again on opening.
  if (!Traceanim_dialog || !XtIsManaged(Traceanim_dialog)) return;
  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  // The last argument, False, keeps the toggle from calling traceanim_tggl_chngCB, so filling the
  // dialog does not send the settings back as edits.
  XmToggleButtonSetState(Traceanim_maxtime_tggl, s[AT_SET_MAX_TIME] == 1.0f, False);
  traceanim_maxtime_sens(s[AT_SET_MAX_TIME] == 1.0f);
  XmToggleButtonSetState(Traceanim_pulse_tggl, s[AT_MULTIPLE_PULSES] == 1.0f, False);
  traceanim_multpulse_sens(s[AT_MULTIPLE_PULSES] == 1.0f);
  XmToggleButtonSetState(Traceanim_sync_tggl, s[AT_SYNC] == 1.0f, False);
  const int color_by = cmd_value_int(s[AT_COLOR_BY]);
  show_value(Traceanim_colorby_optmen, Traceanim_color_menu, 2, color_by);
  traceanim_colby_sens(color_by);
  const int head_type = cmd_value_int(s[AT_HEAD_TYPE]);
  show_value(Traceanim_hdtype_optmen, Traceanim_hdreptype_menu, 2, head_type);
  traceanim_hdreptyp_sens(head_type);
  const int size_by = cmd_value_int(s[AT_HEAD_SIZE_BY]);
  show_value(Traceanim_hdsizeby_optmen, Traceanim_hdrepsizby_menu, 6, size_by);
  // Has to run before the variable lookup at the end: it may refill the variable menu and puts it
  // on its first row, which would undo an earlier selection.
  traceanim_hdrepsiz_sens(size_by);

  set_int(Traceanim_linewidth_text, "%d", s[AT_LINE_WIDTH]);
  set_text(Traceanim_tracertime_text, "%.4e", s[AT_PARTICLE_TIME]);
  set_text(Traceanim_tracerdelta_text, "%.4e", s[AT_DELTA_TIME]);
  set_text(Traceanim_maxtime_text, "%.4e", s[AT_MAX_TIME]);
  set_text(Traceanim_interval_text, "%.4e", s[AT_PULSE_INTERVAL]);
  // The colour takes three settings in a row from AT_RGB: red, green and blue.
  // traceanim_rgbvalue_apply sends them back in the same order.
  set_text(Traceanim_red_text, "%.2f", s[AT_RGB]);
  set_text(Traceanim_grn_text, "%.2f", s[AT_RGB + 1]);
  set_text(Traceanim_blu_text, "%.2f", s[AT_RGB + 2]);
  set_int(Traceanim_hddetail_text, "%2d", s[AT_HEAD_DETAIL]);
  set_text(Traceanim_hdscale_text, "%.4e", s[AT_HEAD_SCALE]);
  // The start time is editable while there are time steps to start from.
  const bool steps = Time_tot_steps > 1;
  if (steps)
    set_text(Traceanim_start_text, "%.4e", s[AT_START_TIME]);
  else
    XmTextFieldSetString(Traceanim_start_text, const_cast<char *>("NO_STEPS"));
  set_sensitive(Traceanim_start_text, steps);

  const int kind = traceanim_sizeby_kind(size_by);
  const Dyn_option_menu_rec &m = Traceanim_hdrepvar_dynoptmen;
  // With no variable needed, or no menu to show it in, the first row chosen by
  // traceanim_hdrepsiz_sens stays.
  if (kind < 0 || !m.optmenu || !m.rows) return;
  const int id = cmd_value_int(s[AT_HEAD_VARIABLE]);
  // The setting holds a variable id, not a menu row, so the variable is looked up first. Both id
  // and type must match, so a variable of the other kind left in the setting is not shown.
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id && Variables[r].type == kind) {
      // A variable that is not active leaves the menu on its first row, and the search ends there.
      if (Variables[r].active != 1) return;
      const int pos = var_pos_from_uniqid(Variables[r].uniq_id, kind, Var_listbycase);
      // The position is checked against the rows the menu holds now, since it comes from the
      // variable list and not from the menu.
      if (pos >= 0 && pos < m.count) XtarvOptionMenuSetState(m.optmenu, m.rows, pos, 0);
      return;
    }
}

// ---- callbacks ---------------------------------------------------------------------------

void traceanim_text_chngCB(Widget w, XtPointer index, XtPointer) {
  double v = 0.0;
  // The max time's field stands after its toggle, which names it.
  const char *name = w == Traceanim_maxtime_text ? "Max Time" : nullptr;
  // An emptied field is no value yet: it changes nothing and says nothing.
  if (number_field_read(w, name, float_range(), &v, true) != 1) return;
  // Reached only when a number was read, so a refused entry leaves the setting as it was.
  const float f = (float)v;
  traceanim_attr_chng((int)(long)index, &f, 0);
}

void traceanim_tggl_chngCB(Widget w, XtPointer index, XtPointer) {
  // Gives exactly 1 or 0, the values traceanim_dialog_init compares with when it sets the toggles.
  const float v = XmToggleButtonGetState(w) ? 1.0f : 0.0f;
  traceanim_attr_chng((int)(long)index, &v, 0);
}

// An option menu row's value applied to setting index.
static void apply_row_value(int index, XtPointer value) {
  // A pointer cannot be cast straight to float, so the row's value goes through long first.
  const float v = (float)(long)value;
  traceanim_attr_chng(index, &v, 0);
}

void traceanim_colorby_chngCB(Widget, XtPointer value, XtPointer) {
  apply_row_value(AT_COLOR_BY, value);
}

void traceanim_hdreptype_chngCB(Widget, XtPointer value, XtPointer) {
  apply_row_value(AT_HEAD_TYPE, value);
}

void traceanim_hdsizeby_chngCB(Widget, XtPointer value, XtPointer) {
  apply_row_value(AT_HEAD_SIZE_BY, value);
}

void traceanim_hdsizebyvar_chngCB(Widget, XtPointer item, XtPointer) {
  // Row data counts from 0 but the setting change takes positions from 1: the first row, with 0,
  // is sent as 1. traceanim_get_defaults adds the same 1.
  const float pos = (float)((long)item + 1);
  traceanim_attr_chng(AT_HEAD_VARIABLE, &pos, 0);
}

void traceanim_rgbvalue_apply() {
  Field_reader f;
  // The initializers run from left to right, so the fields are read in the order red, green, blue.
  const float rgb[3] = {f.read(Traceanim_red_text), f.read(Traceanim_grn_text),
                        f.read(Traceanim_blu_text)};
  // The colour is sent as a whole or not at all: one refused field keeps the other two from being
  // applied.
  if (f.ok()) traceanim_attr_chng(AT_RGB, rgb, 0);
}

void traceanim_rgbvalue_chngCB(Widget, XtPointer, XtPointer) { traceanim_rgbvalue_apply(); }

// Handed to colorselect_from_fields as its function to call. It rereads the three text fields, so
// a chosen colour has to be in them by the time this runs.
void traceanim_rgbselect_apply() { traceanim_rgbvalue_apply(); }

void traceanim_rgb_selectCB(Widget, XtPointer, XtPointer) {
  const Widget fields[3] = {Traceanim_red_text, Traceanim_grn_text, Traceanim_blu_text};
  colorselect_from_fields(Traceanim_dialog, fields, traceanim_rgbselect_apply, 1, 2);
}

void traceanim_get_defaults() {
  if (!Traceanim_dialog) return;
  const Dyn_option_menu_rec &m = Traceanim_hdrepvar_dynoptmen;
  // Stays 0 when there is no menu or no valid row, which cannot be mistaken for a variable because
  // real positions start at 1.
  int var_pos = 0;
  if (m.optmenu && m.rows) {
    const int row = XtarvOptionMenuCurrentState(m.optmenu, m.rows);
    if (row >= 0 && row < m.count) var_pos = (int)(long)m.rows[row].client_data + 1;
  }
  float s[ANIM_TRACE_SETTINGS];
  // The head type and size are taken from what the menus show, not from the stored settings. On a
  // zero result the array is not used and the fields keep their text.
  if (!traceanim_defaults_chng(shown_value(Traceanim_hdtype_optmen, Traceanim_hdreptype_menu, 2),
                               shown_value(Traceanim_hdsizeby_optmen, Traceanim_hdrepsizby_menu, 6),
                               var_pos, s))
    return;
  set_text(Traceanim_tracertime_text, "%.4e", s[AT_PARTICLE_TIME]);
  set_text(Traceanim_tracerdelta_text, "%.4e", s[AT_DELTA_TIME]);
  // Without time steps the field keeps the "NO_STEPS" text that traceanim_dialog_init put there.
  if (Time_tot_steps > 1) set_text(Traceanim_start_text, "%.4e", s[AT_START_TIME]);
  set_text(Traceanim_maxtime_text, "%.4e", s[AT_MAX_TIME]);
  set_text(Traceanim_interval_text, "%.4e", s[AT_PULSE_INTERVAL]);
  // Only the times and the head scale are refreshed; line width, detail, colour, toggles and menus
  // keep what they show.
  set_text(Traceanim_hdscale_text, "%.4e", s[AT_HEAD_SCALE]);
}

void traceanim_getdefaultsCB(Widget, XtPointer, XtPointer) { traceanim_get_defaults(); }

void traceanim_closeCB(Widget, XtPointer, XtPointer) {
  // The dialog is only hidden. Its widgets survive, so the next opening reuses them and just fills
  // them again.
  if (Traceanim_dialog) XtUnmanageChild(Traceanim_dialog);
}

void traceanim_dialog_install() {
  // The hooks may fire at any time after this, even before the dialog is built:
  // traceanim_dialog_init returns when there is no managed dialog, and traceanim_var_updtneeded
  // only sets a mark.
  traceanim_dialog_init_windep = traceanim_dialog_init;
  Var_neighbour_calls.traceanim_menu_stale = traceanim_var_updtneeded;
  Var_neighbour_calls.traceanim_dialog_init = traceanim_dialog_init;
}

// Particle-trace quick-interaction panel and its two dialogs (see
// trace_panel.h).
#include "flow/ui/trace_panel.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "derived/ui/section_widgets.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "flow/trace_dlog.h"
#include "flow/trace_panel.h"
#include "flow/ui/flow_panels.h"
#include "flow/ui/traceanim_dialog.h"
#include "flow/ui/trace_section.h"
#include "flow/ui/trace_widgets.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "ui/feature_panels.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"
#include "variables/variables.h"
#include "view/transf_editor.h"

// Builds the trace panel and its two dialogs once, fills their controls from a part's attribute
// array, and turns each edit into a call to the trace logic. Most controls carry an attribute slot
// number as client data, so a few shared callbacks can pass slot and value to intrtrace_attr_chng,
// while emitter counts go through intrtrace_emitter_chng. In the other direction the logic reaches
// the panel through the hooks that trace_ui_install puts into Trace_ui[TRACE_UI_PANEL]. The
// widgets are kept in globals that stay null until built, and Form decides whether the panel
// exists. Building must come before filling, an order intrtrace_geninit_sect keeps.
#define ROW(label, cb, value) {label, ' ', cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// The client value of a row is the number stored in the attribute slot: choosing "Path" sends 1,
// which intrtrace_type_chngCB writes to slot 45 as 1.0. In this menu and the next two the value
// equals the row index, so a slot value can also select the row.
Menu_item_rec Featintr_tracetype_menu[2] = {ROW("Stream", intrtrace_type_chngCB, 0),
                                            ROW("Path", intrtrace_type_chngCB, 1)};
Menu_item_rec Featintr_tracedir_menu[3] = {ROW("+", intrtrace_direction_chngCB, 0),
                                           ROW("-", intrtrace_direction_chngCB, 1),
                                           ROW("+/-", intrtrace_direction_chngCB, 2)};
Menu_item_rec Featintr_tracerep_menu[3] = {ROW("Line", intrtrace_represent_chngCB, 0),
                                           ROW("Ribbon", intrtrace_represent_chngCB, 1),
                                           ROW("Square Tubes", intrtrace_represent_chngCB, 2)};
// Values and row indexes part here: "Part" is row 3 but has the value 4. Code that holds an "Emit
// From" value must therefore go through trace_emitfrom_row before it sets this menu, as
// show_entity does.
Menu_item_rec Featintr_traceemitfrom_menu[4] = {
    ROW("Cursor", intrtrace_emitfrom_chngCB, 0), ROW("Line", intrtrace_emitfrom_chngCB, 1),
    ROW("Plane", intrtrace_emitfrom_chngCB, 2), ROW("Part", intrtrace_emitfrom_chngCB, 4)};
#undef ROW

Widget Featintr_tracetype_optmen = nullptr, Featintr_traceanimate_tggl = nullptr;
Widget Featintr_traceemitattr_form = nullptr, Featintr_traceemitfrom_optmen = nullptr;
Widget Featintr_tracepicksrf_tggl = nullptr, Featintr_traceinteract_tggl = nullptr;
// Indexed by the "Emit From" value and not by the menu row, so it needs five entries for four
// rows; no row has the value 3.
Widget Featintr_traceemit_attrform[5] = {};
Widget Featintr_tracelinept_text = nullptr, Featintr_traceplnptx_text = nullptr,
       Featintr_traceplnpty_text = nullptr;
Widget Featintr_tracepartid_text = nullptr, Featintr_tracepartdensity_text = nullptr;
Widget Featintr_tracevar_list = nullptr;
Widget Featintr_traceemitdetail_dialog = nullptr, Featintr_tracedir_optmen = nullptr;
Widget Featintr_traceemittottime_text = nullptr, Featintr_traceemitcurtime_tggl = nullptr;
Widget Featintr_traceemitdetstart_text = nullptr, Featintr_traceemitdetdelta_text = nullptr;
Widget Featintr_traceshowas_dialog = nullptr, Featintr_tracerep_optmen = nullptr;
Widget Featintr_traceshowasrwidth_text = nullptr;

namespace {

// Serves as the built flag: exists reports it to the logic, intrtrace_gen_sect returns it instead
// of building again, and intrtrace_init_sect does nothing while it is null.
Widget Form = nullptr;  // "PartIntrTrcForm", null until built

// Holds the addresses of the widget variables, not their values, because they are still null when
// this constant is initialised. The shared emitter routines thus see the widgets as soon as
// intrtrace_gen_sect has stored them.
const Trace_emit_widgets Emit = {&Featintr_traceemitfrom_optmen, Featintr_traceemitfrom_menu,
                                 Featintr_traceemit_attrform,    &Featintr_tracelinept_text,
                                 &Featintr_traceplnptx_text,     &Featintr_traceplnpty_text,
                                 &Featintr_tracepartid_text};

// ---- the hooks of the logic -----------------------------------------------------------

int exists() { return Form ? 1 : 0; }

// Greys the whole emitter block through its row column; Xt makes the descendants of an insensitive
// widget insensitive too, so the fields need no calls of their own.
void form_sensitive(int on) { trace_sens(Featintr_traceemitattr_form, on != 0); }

// Ignores a value without a menu row and a panel that is not built. The entity form is switched by
// a direct call with switch_tool 0, so showing an emitter does not change the tool on display,
// whereas a pick by the user passes 1. The counts are written last, into the form that has just
// been chosen.
void show_entity(int emit_from, int count1, int count2) {
  const int r = trace_emitfrom_row(emit_from);
  if (r < 0 || !Featintr_traceemitfrom_optmen) return;
  XtarvOptionMenuSetState(Featintr_traceemitfrom_optmen, Featintr_traceemitfrom_menu, r, 0);
  intrtrace_emitfrom_chng(emit_from, 0);
  trace_show_counts(Emit, emit_from, count1, count2);
}

// Answers 0 while the toggle does not exist, so the logic may ask before the panel is built.
int interactive() {
  return Featintr_traceinteract_tggl && XmToggleButtonGetState(Featintr_traceinteract_tggl) ? 1 : 0;
}

// The last argument False suppresses the toggle's callback. The logic can correct the display this
// way without starting trace_interactive_emitter again.
void set_interactive(int on) {
  if (Featintr_traceinteract_tggl)
    XmToggleButtonSetState(Featintr_traceinteract_tggl, on ? True : False, False);
}

// Set without notification because the panel and the editor mirror each other: each one's callback
// calls the other's hook, and a notifying hook would send the change straight back.
void pick_surface(int on) {
  if (Featintr_tracepicksrf_tggl)
    XmToggleButtonSetState(Featintr_tracepicksrf_tggl, on ? True : False, False);
}

// One reader serves both places: flag 0 takes the emitter fields of the editor section, and other
// values take those of this panel.
int emit_fields(int flag, int *emit_from, int *count1, int *count2) {
  return flag == 0 ? trace_section_emit_fields(emit_from, count1, count2)
                   : trace_read_emit_fields(Emit, emit_from, count1, count2);
}

// A form dialog of the main window whose window-manager close hides it.
Widget form_dialog(Widget parent, const char *name, const char *title) {
  Arg a[3];
  // The title string is ours to free, which is done once the dialog has been created, since Motif
  // keeps its own copy of the resource.
  XmString t = XmStringCreateLocalized(const_cast<char *>(title));
  XtSetArg(a[0], XmNdialogTitle, t);
  // Motif's default would take the dialog down when a button in it is activated. With False it
  // stays up until its Close callback unmanages it.
  XtSetArg(a[1], XmNautoUnmanage, False);
  // Closing from the window manager only unmaps the dialog. The widgets survive, so the global
  // handles stay valid and the same dialog can be shown again.
  XtSetArg(a[2], XmNdeleteResponse, XmUNMAP);
  // Returns the form inside the dialog shell, not the shell itself. Managing that form pops the
  // dialog up and unmanaging it takes it down, which is what the settings and close callbacks do.
  Widget d = XmCreateFormDialog(parent, const_cast<char *>(name), a, 3);
  XmStringFree(t);
  return d;
}

Widget column(Widget form, const char *name) {
  // Attached on all four sides, so the column follows the size of the dialog.
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, form, XmNorientation, XmVERTICAL,
                                 XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                 XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                 XmNbottomAttachment, XmATTACH_FORM, nullptr);
}

// The table row of the variable with that id, -1 none.
int row_of_id(int id) {
  // Attributes name a variable by id while the list works with table rows, hence this search. The
  // test of Variables within the loop condition makes a missing table give -1 like an unknown id.
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return r;
  return -1;
}

}  // namespace

// ---- building ------------------------------------------------------------------------

Widget intrtrace_gen_emitdetaildialog(Widget parent) {
  // The dialog is built once; later calls return the existing one and ignore their parent
  // argument.
  if (Featintr_traceemitdetail_dialog) return Featintr_traceemitdetail_dialog;
  Widget d = form_dialog(parent, "PartIntrTrcEmitDetForm", "Emission Detail Attributes");
  Widget col = column(d, "PartIntrTrcEmitDetColumn");
  Featintr_tracedir_optmen = XtarvCreateOptionMenu(col, "PartIntrTrc", "Direction", nullptr, 0,
                                                   Featintr_tracedir_menu, 3, 0);
  // The trailing 95 is the attribute slot. It comes back to intrtrace_text_chngCB as client data,
  // so a new numeric field needs only its slot here and no callback of its own.
  Featintr_traceemittottime_text =
      trace_input(col, "PartIntrTrcTotalTime", "Total Time Limit", intrtrace_text_chngCB, 95);
  Featintr_traceemitcurtime_tggl = section_toggle(col, "PartIntrTrcCurTimeToggle",
                                                  "Emit At Current Time", intrtrace_tggl_chngCB, 102);
  const char *const names[2][2] = {{"PartIntrTrcEmitDetStartLabel", "PartIntrTrcEmitDetStartText"},
                                   {"PartIntrTrcEmitDeltaLabel", "PartIntrTrcEmitDeltaText"}};
  const char *const labels[2] = {"Emission Time Start", "Emission Time Delta"};
  Widget *fields[2] = {&Featintr_traceemitdetstart_text, &Featintr_traceemitdetdelta_text};
  for (int k = 0; k < 2; k++) {
    XtarvCreateLabel(col, names[k][0], labels[k]);
    Widget f = XtVaCreateManagedWidget(names[k][1], xmTextFieldWidgetClass, col, XmNcolumns, 11,
                                       nullptr);
    // Slot 99 for the start field (k = 0) and 100 for the delta field (k = 1). The order of names,
    // labels and fields above must match this, or a value would land in the wrong slot. The value
    // is sent on activation, that is when Return is pressed.
    XtAddCallback(f, XmNactivateCallback, intrtrace_text_chngCB, (XtPointer)(long)(99 + k));
    XtAddCallback(f, XmNfocusCallback, XtarvTextFocus, nullptr);
    XtAddCallback(f, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
    *fields[k] = f;
  }
  section_button(col, "PartIntrTrcEmitDetClose", "Close", intrtrace_emitdetattr_closeCB, 0);
  // Stored last, when the controls are in place; intrtrace_init_emitdetailsect takes a non-null
  // handle as leave to fill them.
  Featintr_traceemitdetail_dialog = d;
  return d;
}

Widget intrtrace_gen_showasdialog(Widget parent) {
  if (Featintr_traceshowas_dialog) return Featintr_traceshowas_dialog;
  Widget d = form_dialog(parent, "PartIntrTrcShowAsForm", "Trace Show As Attributes");
  Widget col = column(d, "PartIntrTrcShowAsColumn");
  Featintr_tracerep_optmen = XtarvCreateOptionMenu(col, "PartIntrTrcRep", "Show\nAs", nullptr, 0,
                                                   Featintr_tracerep_menu, 3, 0);
  // Slot 98 holds the width, and the menu above it writes slot 97 through its own callback.
  Featintr_traceshowasrwidth_text =
      trace_input(col, "PartIntrTrcShowAsRibWidth", "Width", intrtrace_text_chngCB, 98);
  section_button(col, "PartIntrTrcShowAsClose", "Close", intrtrace_showasattr_closeCB, 0);
  Featintr_traceshowas_dialog = d;
  return d;
}

Widget intrtrace_gen_sect(Widget parent) {
  // A second call returns the panel already built. The form is created unmanaged and handed to
  // feature_panel_register at the end.
  if (Form) return Form;
  Form = XmCreateForm(parent, const_cast<char *>("PartIntrTrcForm"), nullptr, 0);
  Widget col = XtVaCreateManagedWidget("PartIntrTrcColumn", xmRowColumnWidgetClass, Form,
                                       XmNorientation, XmVERTICAL, nullptr);
  XtarvCreateLabel(col, "PartIntrTrcVarLabel", "Select a Variable");
  Featintr_tracevar_list =
      var_panel_list(col, "PartIntrTrcVarList", TRACE_PANEL_FEATURE, TRACE_PANEL_LIST_KIND);
  Featintr_tracetype_optmen = XtarvCreateOptionMenu(col, "PartIntrTrc", "Type ", nullptr, 0,
                                                    Featintr_tracetype_menu, 2, 0);
  section_button(col, "PartIntrTrcRepDetailButton", "Show As...", intrtrace_showasattr_settingsCB, 0);
  // Animate is slot 90. It shares intrtrace_tggl_chngCB with the "Emit At Current Time" toggle of
  // the dialog, which passes 102.
  Featintr_traceanimate_tggl =
      section_toggle(col, "PartIntrTrcAnimToggle", "Animate", intrtrace_tggl_chngCB, 90);
  section_button(col, "PartIntrTrcAnimDetailButton", "Animate...", intrtrace_traceani_settingsCB, 0);

  Widget frame = XtVaCreateManagedWidget("PartIntrTrcEmitFrame", xmFrameWidgetClass, col, nullptr);
  // Kept in a global because form_sensitive greys this block as a unit; whatever is created inside
  // it is disabled along with the emitters.
  Featintr_traceemitattr_form = XtVaCreateManagedWidget(
      "PartIntrTrcEmitForm", xmRowColumnWidgetClass, frame, XmNorientation, XmVERTICAL, nullptr);
  Widget ef = Featintr_traceemitattr_form;
  Featintr_traceemitfrom_optmen = XtarvCreateOptionMenu(ef, "PartIntrTrcEmitFrom", "Emit\nFrom",
                                                        nullptr, 0, Featintr_traceemitfrom_menu, 4, 0);
  section_button(ef, "PartIntrTrcEmitDet", "Emit...", intrtrace_emitdetattr_settingsCB, 0);
  // Client data 0 is no slot here. This toggle and the next have callbacks of their own that do
  // not look at it.
  Featintr_tracepicksrf_tggl =
      section_toggle(ef, "PartIntrTrcPickToggle", "Pick Surface", intrtrace_picksurface_chngCB, 0);
  Featintr_traceinteract_tggl = section_toggle(ef, "PartIntrTrcInteractToggle",
                                               "Interactive\nEmitter", intrtrace_interactive_emitterCB, 0);
  Widget rc = XtVaCreateManagedWidget("PartIntrTrcRowCol", xmRowColumnWidgetClass, ef,
                                      XmNorientation, XmVERTICAL, nullptr);
  // The index is the "Emit From" value. Line and Plane share a widget name, so X resources written
  // for that name apply to both forms; entry 3 just keeps Part at index 4.
  static const char *const Form_names[5] = {"PartIntrTrcCursEmitForm", "PartIntrTrcLineEmitForm",
                                            "PartIntrTrcLineEmitForm", "PartIntrTrcNoEmitForm",
                                            "PartIntrTrcPartEmitForm"};
  // Created unmanaged, since one form at a time is to be visible; trace_manage_entity_form makes
  // the choice.
  for (int k = 0; k < 5; k++)
    Featintr_traceemit_attrform[k] = XtVaCreateWidget(Form_names[k], xmRowColumnWidgetClass, rc,
                                                      XmNorientation, XmVERTICAL, nullptr);
  Widget *f = Featintr_traceemit_attrform;
  section_button(f[0], "PartIntrTrcCursorLoc", "Tool Location...", intrtrace_toollocation_manageCB, 0);
  Featintr_tracelinept_text =
      trace_input(f[1], "PartIntrTrcLinePts", "# Points", intrtrace_lineemitter_chngCB, 0, 4);
  // Starting counts, 6 points for a line and 4 in each direction for a plane, give the emitter
  // fields readable numbers before any emitter has been shown.
  XmTextFieldSetString(Featintr_tracelinept_text, const_cast<char *>("6"));
  section_button(f[1], "PartIntrTrcLineLoc", "Tool Location...", intrtrace_toollocation_manageCB, 0);
  Featintr_traceplnptx_text =
      trace_input(f[2], "PartIntrTrcLinePtsX", "# Points X", intrtrace_planeemitter_chngCB, 0, 4);
  Featintr_traceplnpty_text = trace_input(f[2], "PartIntrTrcLinePtsY", "Y", intrtrace_planeemitter_chngCB, 0, 4);
  XmTextFieldSetString(Featintr_traceplnptx_text, const_cast<char *>("4"));
  XmTextFieldSetString(Featintr_traceplnpty_text, const_cast<char *>("4"));
  section_button(f[2], "PartIntrTrcLineLoc", "Tool Location...", intrtrace_toollocation_manageCB, 0);
  Featintr_tracepartid_text =
      trace_input(f[4], "PartIntrTrcPartId", "Part ID", intrtrace_partemitter_chngCB, 0, 5);
  // Shares its callback with the Part ID field. Both pass 0, so intrtrace_partemitter_chngCB tells
  // them apart by comparing the widget with this handle.
  Featintr_tracepartdensity_text =
      trace_input(f[4], "PartIntrTrcPartDensity", "Density", intrtrace_partemitter_chngCB, 0);
  // Starts on the Cursor form, matching the first menu row. The 0 keeps building the panel from
  // bringing up a tool.
  intrtrace_emitfrom_chng(0, 0);

  // The 1 reaches intrtrace_create unchanged as its first argument.
  section_button(col, "PartIntrTrcCreatButton", "      Create      ", intrtrace_createCB, 1);
  section_button(col, "PartIntrTrcHelpButton", "  Help...  ", info_manCB, (long)"HT-Viz-Traces");
  // The dialogs are made along with the panel, so the "..." buttons find them ready. They belong
  // to the main window if there is one, otherwise to the panel's parent.
  intrtrace_gen_emitdetaildialog(Main_win[0] ? Main_win[0] : parent);
  intrtrace_gen_showasdialog(Main_win[0] ? Main_win[0] : parent);
  feature_panel_register(TRACE_PANEL_FEATURE, Form);
  return Form;
}

// ---- filling -------------------------------------------------------------------------

void intrtrace_init_sect(int count, int *numbers) {
  if (!Form || count < 1 || !numbers) return;
  // The first number alone supplies the values shown; the full list is used only for the emitter
  // list further down. The number -1 stands for the default settings.
  const int part = numbers[0];
  float a[PART_ATTR_SLOTS];
  // On failure the panel keeps its former contents, because no control has been touched yet.
  if (part_attributes(part, PART_TRACE, a, nullptr, nullptr, nullptr, 0) != 1) return;
  var_mainlist_updt();
  // A nonzero slot 63 means surface restriction. Such a trace has its type menu and Pick Surface
  // greyed.
  const bool restricted = a[63] != 0.0f;
  trace_set_menu(Featintr_tracetype_optmen, Featintr_tracetype_menu, 2, a[45]);
  // A path needs more than one time step, so with Time_tot_steps at 1 only "Stream" can be chosen.
  trace_sens(Featintr_tracetype_menu[1].widget, Time_tot_steps > 1);
  trace_sens(Featintr_tracetype_optmen, !restricted);
  trace_sens(Featintr_tracepicksrf_tggl, !restricted);
  // Flag 1 addresses the Direction menu of this panel's dialog, not the editor's. Its rows exist
  // by now because intrtrace_gen_sect also builds the dialogs.
  trace_type_sens((int)a[45], 1);
  // Restriction forces surface picking on, and does so with notification so that the logic and the
  // editor follow. Otherwise the toggle just copies the shared state silently.
  if (restricted)
    XmToggleButtonSetState(Featintr_tracepicksrf_tggl, True, True);
  else
    pick_surface(Traceintr_pick_surface);
  XmToggleButtonSetState(Featintr_traceanimate_tggl, a[90] != 0.0f ? True : False, False);
  intrtrace_emitterlist_refresh(count, numbers);
  trace_set_text(Featintr_tracepartdensity_text, "%f", a[103]);
  // For the defaults the user's selection in the variable list is left alone, since the next
  // Create reads it. For a real part the old highlight is cleared before the row of the variable
  // in slot 50 is shown.
  if (part != -1) {
    XmListDeselectAllItems(Featintr_tracevar_list);
    var_panel_list_show_row(Featintr_tracevar_list, TRACE_PANEL_LIST_KIND, row_of_id((int)a[50]));
  }
  // A copy is filled like any other part, then the whole form is greyed. As the user could no
  // longer switch the interactive emitter off, realtime tracing is ended and the toggle cleared
  // here.
  const bool copy = part_is_a_copy(part);
  XtSetSensitive(Form, copy ? False : True);
  if (copy) {
    end_realtime_traces();
    set_interactive(0);
  }
}

int intrtrace_geninit_sect(Widget parent, int count, int *, int *numbers) {
  // Fails only when there is neither a panel nor a parent to build one in.
  if (!parent && !Form) return 0;
  if (!Form) intrtrace_gen_sect(parent);
  // The parts are shown only if every one is a trace; the loop stops at the first that is not.
  // With parts 3 and 5 selected and 5 of another type, the panel shows the defaults. A lone -1
  // already means the defaults, so its type is not asked for.
  bool traces = count > 0 && numbers && !(count == 1 && numbers[0] == -1);
  for (int k = 0; traces && k < count; k++) traces = get_part_type(numbers[k]) == PART_TRACE;
  int defaults = -1;
  if (traces)
    intrtrace_init_sect(count, numbers);
  else
    intrtrace_init_sect(1, &defaults);
  return 1;
}

void intrtrace_init_emitdetailsect(const float *attr) {
  if (!Featintr_traceemitdetail_dialog) return;
  float a[PART_ATTR_SLOTS];
  // A null argument is replaced by the local array, which lives until the fields are filled. If
  // the settings cannot be had, the dialog keeps its old values.
  if (!attr) {
    if (intrtrace_dialog_settings(a) != 1) return;
    attr = a;
  }
  trace_set_menu(Featintr_tracedir_optmen, Featintr_tracedir_menu, 3, attr[96]);
  trace_set_text(Featintr_traceemittottime_text, "%10.4e", attr[95]);
  trace_set_text(Featintr_traceemitdetstart_text, "%10.4e", attr[99]);
  trace_set_text(Featintr_traceemitdetdelta_text, "%10.4e", attr[100]);
  XmToggleButtonSetState(Featintr_traceemitcurtime_tggl, attr[102] != 0.0f ? True : False, False);
  // The start time can be edited only while "Emit At Current Time" is off; the delta stays
  // editable in both cases.
  trace_sens(Featintr_traceemitdetstart_text, attr[102] == 0.0f);
}

void intrtrace_init_showassect(const float *attr) {
  if (!Featintr_traceshowas_dialog) return;
  float a[PART_ATTR_SLOTS];
  if (!attr) {
    if (intrtrace_dialog_settings(a) != 1) return;
    attr = a;
  }
  trace_set_menu(Featintr_tracerep_optmen, Featintr_tracerep_menu, 3, attr[97]);
  // Surface restriction locks the representation menu but not the width.
  trace_sens(Featintr_tracerep_optmen, attr[63] == 0.0f);
  trace_set_text(Featintr_traceshowasrwidth_text, "%10.4e", attr[98]);
}

void intrtrace_emitfrom_chng(int value, int switch_tool) {
  trace_manage_entity_form(Emit, value);
  // Cursor, Line and Plane (0 to 2) have a tool of the same number. Part (4) has none, so the
  // tools stay as they are.
  if (switch_tool && value >= 0 && value <= 2) tools_manage_oneatatime(value);
}

// ---- callbacks -----------------------------------------------------------------------------

void intrtrace_emitfrom_chngCB(Widget, XtPointer client, XtPointer) {
  // A pick by the user also switches the tool, hence the 1; the filling code passes 0.
  intrtrace_emitfrom_chng((int)(long)client, 1);
}

void intrtrace_createCB(Widget, XtPointer client, XtPointer) {
  int selected = 0;
  // The selection is read at the moment of the click, both the row and the selected value that
  // comes back through the pointer, and handed on together with the button's client value.
  const int row =
      var_panel_list_selected_row(Featintr_tracevar_list, TRACE_PANEL_LIST_KIND, &selected);
  intrtrace_create((int)(long)client, selected, row);
}

void intrtrace_type_chngCB(Widget, XtPointer client, XtPointer) {
  intrtrace_attr_chng(45, (float)(long)client);
}

void intrtrace_direction_chngCB(Widget, XtPointer client, XtPointer) {
  intrtrace_attr_chng(96, (float)(long)client);
}

void intrtrace_represent_chngCB(Widget, XtPointer client, XtPointer) {
  intrtrace_attr_chng(97, (float)(long)client);
}

void intrtrace_text_chngCB(Widget w, XtPointer client, XtPointer) {
  double v = 0.0;
  if (number_field_read(w, nullptr, float_range(), &v, true) == 1)
    intrtrace_attr_chng((int)(long)client, (float)v);
}

void intrtrace_tggl_chngCB(Widget w, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  const bool on = XmToggleButtonGetState(w);
  // The start time field follows this toggle at once, by the same rule as in
  // intrtrace_init_emitdetailsect.
  if (slot == 102) trace_sens(Featintr_traceemitdetstart_text, !on);
  intrtrace_attr_chng(slot, on ? 1.0f : 0.0f);
}

void intrtrace_traceani_settingsCB(Widget, XtPointer, XtPointer) { traceanim_dialog_manageinit(); }

void intrtrace_emitdetattr_settingsCB(Widget, XtPointer, XtPointer) {
  // Refilled at every opening and before it is managed, so the dialog comes up with the settings
  // of the present selection.
  intrtrace_init_emitdetailsect(nullptr);
  if (Featintr_traceemitdetail_dialog) XtManageChild(Featintr_traceemitdetail_dialog);
}

void intrtrace_emitdetattr_closeCB(Widget, XtPointer, XtPointer) {
  // Only unmanaged, never destroyed; the next opening reuses the same widgets.
  if (Featintr_traceemitdetail_dialog) XtUnmanageChild(Featintr_traceemitdetail_dialog);
}

void intrtrace_showasattr_settingsCB(Widget, XtPointer, XtPointer) {
  intrtrace_init_showassect(nullptr);
  if (Featintr_traceshowas_dialog) XtManageChild(Featintr_traceshowas_dialog);
}

void intrtrace_showasattr_closeCB(Widget, XtPointer, XtPointer) {
  if (Featintr_traceshowas_dialog) XtUnmanageChild(Featintr_traceshowas_dialog);
}

void intrtrace_toollocation_manageCB(Widget, XtPointer, XtPointer) {
  int from = 0, n = 0, m = 0;
  trace_read_emit_fields(Emit, &from, &n, &m);
  transf_dialog_managesetmodeinit(from == 0 ? 2 : from == 1 ? 3 : from == 2 ? 4 : 0);
  transf_dialog_init();
}

void intrtrace_lineemitter_chngCB(Widget, XtPointer, XtPointer) {
  double n = 0.0;
  // A line has one count, so the second argument is 0. An entry that is not a valid whole number
  // changes nothing.
  if (number_field_read(Featintr_tracelinept_text, nullptr, whole_range(), &n, true) == 1)
    intrtrace_emitter_chng(EMIT_RAKE, (int)n, 0);
}

void intrtrace_planeemitter_chngCB(Widget, XtPointer, XtPointer) {
  double x = 0.0, y = 0.0;
  // Either field triggers this, and both are read because the emitter takes the two counts
  // together. If one is invalid nothing is sent, so a half-valid pair cannot reach the logic.
  if (number_field_read(Featintr_traceplnptx_text, nullptr, whole_range(), &x, true) == 1 &&
      number_field_read(Featintr_traceplnpty_text, nullptr, whole_range(), &y, true) == 1)
    intrtrace_emitter_chng(EMIT_NET, (int)x, (int)y);
}

void intrtrace_partemitter_chngCB(Widget w, XtPointer, XtPointer) {
  const bool density = w == Featintr_tracepartdensity_text;
  double v = 0.0;
  // Density is a real number and goes to attribute slot 103; a part id must be whole and changes
  // the emitter itself.
  if (number_field_read(w, nullptr, density ? float_range() : whole_range(), &v, true) != 1) return;
  if (density)
    intrtrace_attr_chng(103, (float)v);
  else
    intrtrace_emitter_chng(EMIT_PART, (int)v, 0);
}

void intrtrace_interactive_emitterCB(Widget, XtPointer, XtPointer) {
  // The -1 takes the place of the list position that the editor passes. The toggle's state is not
  // passed either; the interactive hook lets the logic read it.
  trace_interactive_emitter(TRACE_LIST_MAIN, -1, 0);
}

void intrtrace_picksurface_chngCB(Widget w, XtPointer, XtPointer) {
  const int on = XmToggleButtonGetState(w) ? 1 : 0;
  intrtrace_picksurface_chng(on);
  // The editor's toggle is brought into line after the logic knows the change. The tests cover
  // hooks that are not installed and an editor section that is not built yet.
  const Trace_ui_hooks &editor = Trace_ui[TRACE_UI_EDITOR];
  if (editor.exists && editor.exists() && editor.pick_surface) editor.pick_surface(on);
}

void trace_ui_install() {
  // Installs the editor's hooks first and then the panel's. The panel sets no list_fill,
  // list_select, show or unmark, so callers must test those before use. Only function pointers are
  // stored, so no widget has to exist at this point.
  trace_section_install();
  Trace_ui_hooks &h = Trace_ui[TRACE_UI_PANEL];
  h.exists = exists;
  h.emitter_form_sensitive = form_sensitive;
  h.show_entity = show_entity;
  h.interactive = interactive;
  h.set_interactive = set_interactive;
  h.pick_surface = pick_surface;
  trace_emit_fields_windep = emit_fields;
}

// The particle-trace section of the part detail editor (see trace_section.h).
#include "flow/ui/trace_section.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "derived/derived_road.h"
#include "derived/ui/section_widgets.h"
#include "flow/emitters.h"
#include "flow/trace_dlog.h"
#include "flow/ui/trace_panel.h"
#include "flow/ui/trace_widgets.h"
#include "flow/ui/trace_windep.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "parts/ui/part_detedit_windep.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"

// Builds the trace section of the part editor, shows a part's attributes in it, and passes edits
// to trace_createattr_apply by slot number or, for emitters, to the emitter logic by list
// position. The logic calls back through the hooks in Trace_ui[TRACE_UI_EDITOR]: show fills the
// controls, list_fill and list_select drive the emitter list, and unmark clears the sign of a
// pending change. The immediate mode of the editor decides whether some callbacks adjust dependent
// controls themselves. The widget globals stay null until trace_gen_createsect runs, and
// Trace_create_mainform tells whether it has.
Widget Trace_create_mainform = nullptr;
Widget Trace_type_frame = nullptr, Trace_type_optmen = nullptr;
Widget Trace_rep_frame = nullptr, Trace_rep_optmen = nullptr;
Widget Trace_ribbonwidth_text = nullptr;
Widget Trace_emitattr_form = nullptr;
Widget Trace_emit_list = nullptr;
Widget Trace_emitfrom_optmen = nullptr;
// Indexed by the "Emit From" value, so Part uses entry 4 although it is the fourth menu row; entry
// 3 matches no row.
Widget Trace_emit_attrform[5] = {};
Widget Trace_linept_text = nullptr, Trace_plnptx_text = nullptr, Trace_plnpty_text = nullptr;
Widget Trace_partid_text = nullptr, Trace_partdensity_text = nullptr;
Widget Trace_interact_tggl = nullptr;
Widget Trace_dir_frame = nullptr, Trace_dir_optmen = nullptr;
Widget Trace_tottime_text = nullptr, Trace_emitcurtime_tggl = nullptr,
       Trace_starttime_text = nullptr, Trace_deltatime_text = nullptr;
Widget Trace_srfrest_tggl = nullptr, Trace_picksrf_tggl = nullptr;
Widget Trace_srfrestveloff_lbl = nullptr, Trace_srfrestveloff_text = nullptr;
Widget Trace_srfrestdispoff_lbl = nullptr, Trace_srfrestdispoff_text = nullptr;
Widget Trace_timstpdet_form = nullptr;
Widget Trace_minsteps_text = nullptr, Trace_rotangle_text = nullptr,
       Trace_minangle_text = nullptr, Trace_maxangle_text = nullptr;

#define ROW(label, cb, value) {label, ' ', cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// As in the other menus, a row's client value is what goes into the slot: "Pathline" sends 1,
// stored as 1.0 in slot 45.
Menu_item_rec Trace_type_menu[2] = {ROW("Streamline", trace_type_chngCB, 0),
                                    ROW("Pathline", trace_type_chngCB, 1)};
// The rows after "+" are enabled and disabled one by one through their widget member; see
// trace_type_sens, which relies on this order.
Menu_item_rec Trace_dir_menu[3] = {ROW("+", trace_direction_chngCB, 0),
                                   ROW("-", trace_direction_chngCB, 1),
                                   ROW("+/-", trace_direction_chngCB, 2)};
Menu_item_rec Trace_rep_menu[3] = {ROW("Line", trace_represent_chngCB, 0),
                                   ROW("Ribbon", trace_represent_chngCB, 1),
                                   ROW("Square Tubes", trace_represent_chngCB, 2)};
// Part has the value 4 at row 3, so a stored value must be turned into a row with
// trace_emitfrom_row before the menu is set.
Menu_item_rec Trace_emitfrom_menu[4] = {
    ROW("Cursor", trace_emitfrom_chngCB, 0), ROW("Line", trace_emitfrom_chngCB, 1),
    ROW("Plane", trace_emitfrom_chngCB, 2), ROW("Part", trace_emitfrom_chngCB, 4)};
#undef ROW

namespace {

bool immediate() { return derived_editor_immediate(); }

// The selected entries of the emitter list as positions from 0.
std::vector<int> selected_entries() {
  std::vector<int> out;
  int *pos = nullptr, n = 0;
  // Motif counts list positions from 1 and the logic from 0, so selected positions 2 and 4 come
  // back as 1 and 3. The array is allocated by XmListGetSelectedPos and has to be released with
  // XtFree. With no list or no selection the result is empty, which callers take as nothing to do.
  if (Trace_emit_list && XmListGetSelectedPos(Trace_emit_list, &pos, &n) && pos) {
    for (int k = 0; k < n; k++) out.push_back(pos[k] - 1);
    XtFree(reinterpret_cast<char *>(pos));
  }
  return out;
}

// Stores addresses of the widget variables because the widgets do not exist yet at initialisation;
// the shared emitter routines read them later.
const Trace_emit_widgets Emit = {&Trace_emitfrom_optmen, Trace_emitfrom_menu, Trace_emit_attrform,
                                 &Trace_linept_text,     &Trace_plnptx_text,  &Trace_plnpty_text,
                                 &Trace_partid_text};

// The offsets follow Surface Restrict; Pick Surface and the type and Show
// As menus are for unrestricted traces.
void surface_restrict_sens(bool restricted) {
  // The labels are greyed together with their fields, which is why trace_input hands them out when
  // the section is built.
  for (Widget w : {Trace_srfrestveloff_lbl, Trace_srfrestveloff_text, Trace_srfrestdispoff_lbl,
                   Trace_srfrestdispoff_text})
    trace_sens(w, restricted);
}

// ---- the hooks of the logic ----------------------------------------------------------

int exists() { return Trace_create_mainform ? 1 : 0; }

void list_fill(int count, char *const *texts) {
  if (!Trace_emit_list) return;
  // The list is replaced as a whole, so the selection is gone afterwards as well. A null texts
  // leaves it empty whatever the count.
  XmListDeleteAllItems(Trace_emit_list);
  for (int k = 0; k < count && texts; k++) {
    XmString s = XmStringCreateLocalized(texts[k]);
    // Position 0 means append, which keeps the order of texts: entry k sits at list position k +
    // 1, and selected_entries relies on that. The list copies the string, so it is freed at once.
    XmListAddItemUnselected(Trace_emit_list, s, 0);
    XmStringFree(s);
  }
}

void list_select(int position) {
  if (!Trace_emit_list) return;
  XmListDeselectAllItems(Trace_emit_list);
  // Takes a position from 0, so entry 0 becomes Motif's position 1. The True runs the selection
  // callback, and trace_emitattr_refreshCB then has the logic refresh the emitter's fields as
  // after a click.
  XmListSelectPos(Trace_emit_list, position + 1, True);
}

// Greys everything inside the emitter column, including direction and the emission times, since
// these are its descendants.
void form_sensitive(int on) { trace_sens(Trace_emitattr_form, on != 0); }

void show_entity(int emit_from, int count1, int count2) {
  const int r = trace_emitfrom_row(emit_from);
  if (r < 0 || !Trace_emitfrom_optmen) return;
  // Unlike the panel's hook, this one makes no call of its own to switch the entity form, and it
  // passes 1 as the last argument where the panel passes 0. Check both when changing either.
  XtarvOptionMenuSetState(Trace_emitfrom_optmen, Trace_emitfrom_menu, r, 1);
  trace_show_counts(Emit, emit_from, count1, count2);
}

int interactive() {
  // Gives 0 as long as the toggle has not been built.
  return Trace_interact_tggl && XmToggleButtonGetState(Trace_interact_tggl) ? 1 : 0;
}

void set_interactive(int on) {
  // No notification, so that resetting the toggle from within its own callback, as
  // trace_interactive_emitterCB does, does not call that callback again.
  if (Trace_interact_tggl) XmToggleButtonSetState(Trace_interact_tggl, on ? True : False, False);
}

void pick_surface(int on) {
  // Silent for the same reason as in the panel: the callbacks of the two toggles update each other
  // through these hooks.
  if (Trace_picksrf_tggl) XmToggleButtonSetState(Trace_picksrf_tggl, on ? True : False, False);
}

void show(const float *a) {
  if (!Trace_create_mainform || !a) return;
  // Slot 63 governs a group of controls: the two offsets are usable only when it is set, the type,
  // Show As and Pick Surface only when it is not.
  const bool restricted = a[63] != 0.0f;
  XmToggleButtonSetState(Trace_srfrest_tggl, restricted ? True : False, False);
  trace_set_text(Trace_srfrestveloff_text, "%10.4e", a[64]);
  trace_set_text(Trace_srfrestdispoff_text, "%10.4e", a[65]);
  surface_restrict_sens(restricted);
  trace_set_menu(Trace_type_optmen, Trace_type_menu, 2, a[45]);
  // Pathlines need several time steps, so this row is greyed for a model with a single one.
  trace_sens(Trace_type_menu[1].widget, Time_tot_steps > 1);
  trace_sens(Trace_type_optmen, !restricted);
  // Flag 0 selects the editor's own Direction menu.
  trace_type_sens((int)a[45], 0);
  trace_sens(Trace_picksrf_tggl, !restricted);
  // A restricted trace requires surface picking, so the toggle is turned on with notification and
  // its callback can inform the logic and the panel. In the other case it takes over the state
  // shared with the panel without a callback.
  if (restricted)
    XmToggleButtonSetState(Trace_picksrf_tggl, True, True);
  else
    XmToggleButtonSetState(Trace_picksrf_tggl, Traceintr_pick_surface ? True : False, False);
  // Min Steps is a count kept in a float slot, so it is cut to an integer for display; the angles
  // keep one decimal.
  trace_set_int(Trace_minsteps_text, "%3d", (int)a[91]);
  trace_set_text(Trace_minangle_text, "%5.1f", a[92]);
  trace_set_text(Trace_maxangle_text, "%5.1f", a[93]);
  trace_set_text(Trace_rotangle_text, "%5.1f", a[94]);
  trace_set_text(Trace_partdensity_text, "%f", a[103]);
  XmToggleButtonSetState(Trace_emitcurtime_tggl, a[102] != 0.0f ? True : False, False);
  // A start time has no use while emission is tied to the current time, so the field is open only
  // when slot 102 is 0.
  trace_sens(Trace_starttime_text, a[102] == 0.0f);
  trace_set_text(Trace_starttime_text, "%.4e", a[99]);
  trace_set_text(Trace_deltatime_text, "%.4e", a[100]);
  trace_set_text(Trace_tottime_text, "%10.4e", a[95]);
  trace_set_menu(Trace_rep_optmen, Trace_rep_menu, 3, a[97]);
  trace_sens(Trace_rep_optmen, !restricted);
  trace_set_text(Trace_ribbonwidth_text, "%10.4e", a[98]);
  trace_set_menu(Trace_dir_optmen, Trace_dir_menu, 3, a[96]);
}

// Finds the widget that carries the change mark of a slot. For the three menus (45, 96, 97) this
// is the surrounding frame, because menu_apply marks the frame. A slot not listed gives null, and
// unmark then does nothing.
Widget control_of(int slot) {
  switch (slot) {
    case 45: return Trace_type_frame;
    case 64: return Trace_srfrestveloff_text;
    case 65: return Trace_srfrestdispoff_text;
    case 91: return Trace_minsteps_text;
    case 92: return Trace_minangle_text;
    case 93: return Trace_maxangle_text;
    case 94: return Trace_rotangle_text;
    case 95: return Trace_tottime_text;
    case 96: return Trace_dir_frame;
    case 97: return Trace_rep_frame;
    case 98: return Trace_ribbonwidth_text;
    case 99: return Trace_starttime_text;
    case 100: return Trace_deltatime_text;
    case 102: return Trace_emitcurtime_tggl;
    case 103: return Trace_partdensity_text;
    default: return nullptr;
  }
}

void unmark(int slot) {
  Widget w = control_of(slot);
  if (!w) return;
  // The style must suit the kind of widget: 0 for the menu frames, 2 for the toggle of slot 102, 1
  // for text fields. Slot 97 thus gives 0 and slot 98 gives 1. A new menu or toggle in control_of
  // needs its case here too.
  const int style = slot == 45 || slot == 96 || slot == 97 ? 0 : slot == 102 ? 2 : 1;
  XtarvIndicateChange(w, 0, style);
}

// A menu's new value for slot, its frame marked outside immediate mode.
void menu_apply(Widget frame, int slot, long value) {
  // The mark is set before the value is applied, so the logic can clear it through unmark while
  // handling the change.
  section_mark_unless_immediate(frame, 0);
  float v = (float)value;
  trace_createattr_apply(slot, &v);
}

// An entity count field changed: the selected entry takes the counts.
void counts_changed(int kind, Widget first, Widget second) {
  // Counts belong to one emitter, so without a selection there is nothing to change, and with
  // several selected only the first takes them.
  const std::vector<int> sel = selected_entries();
  if (sel.empty()) return;
  // Stays 0 for kinds with a single count, whose callers pass a null second field. Both reads must
  // succeed before anything is sent, so an invalid Y leaves X unchanged as well.
  double a = 0.0, b = 0.0;
  if (number_field_read(first, nullptr, whole_range(), &a, true) != 1) return;
  if (second && number_field_read(second, nullptr, whole_range(), &b, true) != 1) return;
  trace_emitter_chng(sel[0], kind, (int)a, (int)b);
}

}  // namespace

// ---- callbacks ---------------------------------------------------------------------------

void trace_text_chngCB(Widget w, XtPointer client, XtPointer) {
  float v = 0.0f;
  // Stops when the helper reports no usable change. Otherwise the value goes to the slot given as
  // client data, so all plain number fields of the section can share this callback.
  if (!section_changed_value(w, &v)) return;
  trace_createattr_apply((int)(long)client, &v);
}

void trace_tggl_chngCB(Widget w, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  float v = 0.0f;
  if (!section_changed_value(w, &v)) return;
  const bool on = v != 0.0f;
  // Outside immediate mode the start field is adjusted here. In immediate mode this callback
  // leaves it alone; show sets it from slot 102.
  if (slot == 102 && !immediate()) trace_sens(Trace_starttime_text, !on);
  // Surface Restrict pulls Pick Surface on and then locks it; switching it off unlocks the toggle
  // but leaves it on. The notification runs trace_picksurface_chngCB, so the pick state reaches
  // the logic before slot 63 is applied.
  if (slot == 63) {
    if (on) XmToggleButtonSetState(Trace_picksrf_tggl, True, True);
    trace_sens(Trace_picksrf_tggl, !on);
  }
  trace_createattr_apply(slot, &v);
}

void trace_type_chngCB(Widget, XtPointer client, XtPointer) {
  menu_apply(Trace_type_frame, 45, (long)client);
  // Direction depends on the type, so its rows are adjusted here when the value is not applied at
  // once. In immediate mode this is left to show, which makes the same call.
  if (!immediate()) trace_type_sens((int)(long)client, 0);
}

void trace_direction_chngCB(Widget, XtPointer client, XtPointer) {
  menu_apply(Trace_dir_frame, 96, (long)client);
}

void trace_represent_chngCB(Widget, XtPointer client, XtPointer) {
  menu_apply(Trace_rep_frame, 97, (long)client);
}

void trace_emitattr_refreshCB(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  // The position in the call data counts from 1 and is passed on from 0: a click on the first
  // emitter gives 0.
  if (cbs) trace_emitattr_refresh(cbs->item_position - 1, TRACE_LIST_EDITOR);
}

void trace_lineemitter_chngCB(Widget, XtPointer, XtPointer) {
  // A line has one count field; the null second widget makes counts_changed send 0 for the other.
  counts_changed(EMIT_RAKE, Trace_linept_text, nullptr);
}

void trace_planeemitter_chngCB(Widget, XtPointer, XtPointer) {
  // Editing X or Y sends both, as the emitter takes them as a pair.
  counts_changed(EMIT_NET, Trace_plnptx_text, Trace_plnpty_text);
}

void trace_partemitter_chngCB(Widget, XtPointer, XtPointer) {
  // The part id travels in the place of the first count. Density does not pass through here; in
  // this section it is a plain attribute field for slot 103.
  counts_changed(EMIT_PART, Trace_partid_text, nullptr);
}

void trace_interactive_emitterCB(Widget, XtPointer, XtPointer) {
  const std::vector<int> sel = selected_entries();
  // The toggle has already flipped when this runs, so a refusal must set it back or it would claim
  // an interactive emitter that does not exist.
  if (sel.empty()) {
    disperr("Please select an emitter to make interactive.");
    set_interactive(0);
    return;
  }
  // Only the first selected emitter becomes interactive.
  trace_interactive_emitter(TRACE_LIST_EDITOR, sel[0], 0);
}

void trace_emit_addCB(Widget, XtPointer, XtPointer) { trace_create_add_emitter(); }

void trace_emit_deleteCB(Widget, XtPointer, XtPointer) {
  // Several emitters can go in one call, with positions from 0. The array belongs to the local
  // vector and is valid only for the length of the call.
  const std::vector<int> sel = selected_entries();
  if (!sel.empty()) trace_emit_delete((int)sel.size(), sel.data(), TRACE_LIST_EDITOR);
}

void trace_emitfrom_chngCB(Widget, XtPointer client, XtPointer) {
  // Only swaps the visible entity form. The selected emitter is not changed and, unlike in the
  // panel, no tool is brought up.
  trace_manage_entity_form(Emit, (int)(long)client);
}

void trace_timstpexpand_routCB(Widget w, XtPointer, XtPointer) {
  // The 1 is the row of this group in Sectinfo_tbl, the same one trace_gen_createsect reads. The
  // last argument is 0 for a click and 1 for the call made while building.
  XtarvSectExpandRout(w, 1, &Trace_timstpdet_form, 0);
}

void trace_picksurface_chngCB(Widget w, XtPointer, XtPointer) {
  const int on = XmToggleButtonGetState(w) ? 1 : 0;
  intrtrace_picksurface_chng(on);
  // Mirrors the toggle to the panel once the logic has been told. The checks allow for a panel
  // without hooks or one that is not built.
  const Trace_ui_hooks &panel = Trace_ui[TRACE_UI_PANEL];
  if (panel.exists && panel.exists() && panel.pick_surface) panel.pick_surface(on);
}

// ---- the section ---------------------------------------------------------------------------

void trace_type_sens(int type, int flag) {
  // Flag 0 means the editor's menu, others the one in the panel's dialog. Only the rows "-" and
  // "+/-" are switched: type 0, streamlines, enables them, and for pathlines "+" alone remains.
  Menu_item_rec *rows = flag == 0 ? Trace_dir_menu : Featintr_tracedir_menu;
  for (int k = 1; k < 3; k++) trace_sens(rows[k].widget, type == 0);
}

// Lets the panel's emit_fields read this section's controls, since Emit is visible only within
// this file.
int trace_section_emit_fields(int *emit_from, int *count1, int *count2) {
  return trace_read_emit_fields(Emit, emit_from, count1, count2);
}

Widget trace_gen_createsect(Widget parent) {
  // Built once; a later call returns the same form whatever parent it names. The form is returned
  // unmanaged.
  if (Trace_create_mainform) return Trace_create_mainform;
  Widget form = XtVaCreateWidget("TrcDetEdCrForm", xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmVERTICAL, nullptr);
  Trace_create_mainform = form;
  // The menu is set inside a frame of its own because the frame is what shows that its value was
  // changed; control_of returns these frames.
  Trace_type_frame = section_mark_frame(form, "TrcDetEdTypeFrame");
  Trace_type_optmen = XtarvCreateOptionMenu(Trace_type_frame, "TrcDetEdCrType", "Type", nullptr, 0,
                                            Trace_type_menu, 2, 0);
  Trace_rep_frame = section_mark_frame(form, "TrcDetEdRepFrame");
  Trace_rep_optmen = XtarvCreateOptionMenu(Trace_rep_frame, "TrcDetEdCrRep", "Show As", nullptr, 0,
                                           Trace_rep_menu, 3, 0);
  // The last number is the attribute slot, handed to trace_text_chngCB as client data. The same
  // holds for the other fields that use this callback.
  Trace_ribbonwidth_text = trace_input(form, "TrcDetEdCrRibWidth", "Ribbon\nWidth", trace_text_chngCB, 98);

  // Emitter Information
  Widget inner = nullptr;
  gen_holdform(form, "TrcDetEdCrEmit", "Emitter Information", 2, &inner, nullptr, 0);
  // Left unmanaged until its children are there, so the column is laid out once instead of after
  // each addition.
  Trace_emitattr_form = XtVaCreateWidget("TrcDetEdCrEmitForm", xmRowColumnWidgetClass, inner,
                                         XmNorientation, XmVERTICAL, nullptr);
  Widget ef = Trace_emitattr_form;
  XtarvCreateLabel(ef, "TrcDetEdCrEmitLabel", "Emitters");
  Arg la[3];
  XtSetArg(la[0], XmNvisibleItemCount, 4);
  // Extended selection allows several emitters to be deleted together. The callback added below
  // has to be the extended one, as Motif calls a different list callback for each policy.
  XtSetArg(la[1], XmNselectionPolicy, XmEXTENDED_SELECT);
  XtSetArg(la[2], XmNlistSizePolicy, XmCONSTANT);
  Trace_emit_list = XmCreateScrolledList(ef, const_cast<char *>("TrcDetEdCrEmitList"), la, 3);
  XtAddCallback(Trace_emit_list, XmNextendedSelectionCallback, trace_emitattr_refreshCB, nullptr);
  XtManageChild(Trace_emit_list);
  Trace_emitfrom_optmen = XtarvCreateOptionMenu(ef, "TrcDetEdCrEmitFrom", "Emit\nFrom", nullptr, 0,
                                                Trace_emitfrom_menu, 4, 0);
  XtManageChild(Trace_emitfrom_optmen);
  Widget rc = XtVaCreateManagedWidget("TrcDetEdCrRowCol", xmRowColumnWidgetClass, ef,
                                      XmNorientation, XmVERTICAL, nullptr);
  // Same scheme as in the panel: index by "Emit From" value, a shared name for Line and Plane, and
  // a filler at 3.
  static const char *const Form_names[5] = {"TrcDetEdCrCursEmitForm", "TrcDetEdCrLineEmitForm",
                                            "TrcDetEdCrLineEmitForm", "TrcDetEdCrNoEmitForm",
                                            "TrcDetEdCrPartEmitForm"};
  for (int k = 0; k < 5; k++)
    Trace_emit_attrform[k] = XtVaCreateWidget(Form_names[k], xmRowColumnWidgetClass, rc,
                                              XmNorientation, XmVERTICAL, nullptr);
  Trace_linept_text = trace_input(Trace_emit_attrform[1], "TrcDetEdCrLinePts", "# Points",
                            trace_lineemitter_chngCB, 0, 4);
  // The starting counts of 6 for a line and 4 by 4 for a plane mean that Add Emit finds numbers in
  // the fields from the outset.
  XmTextFieldSetString(Trace_linept_text, const_cast<char *>("6"));
  Trace_plnptx_text = trace_input(Trace_emit_attrform[2], "TrcDetEdCrLinePtsX", "# Points X",
                            trace_planeemitter_chngCB, 0, 4);
  Trace_plnpty_text = trace_input(Trace_emit_attrform[2], "TrcDetEdCrLinePtsY", "Y",
                            trace_planeemitter_chngCB, 0, 4);
  XmTextFieldSetString(Trace_plnptx_text, const_cast<char *>("4"));
  XmTextFieldSetString(Trace_plnpty_text, const_cast<char *>("4"));
  // Client data 0, because the id is part of an emitter and not an attribute slot; the density
  // field below does pass its slot, 103.
  Trace_partid_text = trace_input(Trace_emit_attrform[4], "TrcDetEdCrPartID", "Part ID",
                            trace_partemitter_chngCB, 0, 5);
  Trace_partdensity_text =
      trace_input(Trace_emit_attrform[4], "TrcDetEdCrPartDensity", "Density", trace_text_chngCB, 103);
  // Cursor is the first menu row, so its form is the one to show at the start.
  trace_manage_entity_form(Emit, 0);
  Trace_interact_tggl = section_toggle(ef, "TrcDetEdCrInteractToggle", "Interactive\nEmitter",
                                       trace_interactive_emitterCB, 0);
  Widget buttons = XtVaCreateManagedWidget("TrcDetEdCrEmitButtons", xmRowColumnWidgetClass, ef,
                                           XmNorientation, XmHORIZONTAL, nullptr);
  section_button(buttons, "TrcDetEdCrAddEmitButton", "Add Emit", trace_emit_addCB, 0);
  section_button(buttons, "TrcDetEdCrDeleteButton", "Delete Emit", trace_emit_deleteCB, 0);
  // Direction and the time fields that follow are placed in the emitter column, so form_sensitive
  // disables them along with the list.
  Trace_dir_frame = section_mark_frame(ef, "TrcDetEdDirectFrame");
  Trace_dir_optmen = XtarvCreateOptionMenu(Trace_dir_frame, "TrcDetEdCrDirect", "Direction",
                                           nullptr, 0, Trace_dir_menu, 3, 0);
  Trace_tottime_text = trace_input(ef, "TrcDetEdCrTotTime", "Total Time\nLimit", trace_text_chngCB, 95);
  Trace_emitcurtime_tggl = section_toggle(ef, "PartIntrTrcCurTimeToggle", "Emit At Current Time",
                                          trace_tggl_chngCB, 102);
  Trace_starttime_text =
      trace_input(ef, "TrcDetEdCrStartTime", "Emission\nTime Start", trace_text_chngCB, 99);
  Trace_deltatime_text = trace_input(ef, "TrcDetEdCrDeltaTime", "Time\nDelta", trace_text_chngCB, 100);
  // The column is complete, so it can now take part in the layout. This must precede the size
  // query below, which depends on its contents.
  XtManageChild(ef);
  // The holding form laid its frame out while the frame was empty: the
  // frame takes the height its filled column needs.
  XtWidgetGeometry pref{};
  // A null proposal asks the frame for the size it would like. The height is used only if
  // request_mode flags it, since the other fields of the answer need not be filled in.
  XtQueryGeometry(XtParent(inner), nullptr, &pref);
  if (pref.request_mode & CWHeight) XtVaSetValues(XtParent(inner), XmNheight, pref.height, nullptr);

  // Surface restriction
  Trace_srfrest_tggl =
      section_toggle(form, "TrcDetEdCrSrfRestTggl", "Surface Restrict", trace_tggl_chngCB, 63);
  // Not an attribute, so it passes no slot; its callback sets a state that the panel shares.
  Trace_picksrf_tggl =
      section_toggle(form, "TrcDetEdCrPickToggle", "Pick Surface", trace_picksurface_chngCB, 0);
  // The last argument returns the label, which surface_restrict_sens needs in order to grey it
  // with the field.
  Trace_srfrestveloff_text = trace_input(form, "TrcDetEdCrSrfRestVelOff", "Variable\nOffset",
                                   trace_text_chngCB, 64, 11, &Trace_srfrestveloff_lbl);
  Trace_srfrestdispoff_text = trace_input(form, "TrcDetEdCrSrfRestDispOff", "Display\nOffset",
                                    trace_text_chngCB, 65, 11, &Trace_srfrestdispoff_lbl);

  // Time Step Determination, opened as its row of Sectinfo_tbl says
  Widget frame = XtVaCreateManagedWidget("TrcDetEdCrTimeDetFrame", xmFrameWidgetClass, form, nullptr);
  Widget column = XtVaCreateManagedWidget("TrcDetEdCrTimeDetRowColumn", xmRowColumnWidgetClass,
                                          frame, XmNorientation, XmVERTICAL, nullptr);
  Widget head = XtVaCreateManagedWidget("TrcDetEdCrTimeDetArrowForm", xmRowColumnWidgetClass,
                                        column, XmNorientation, XmHORIZONTAL, nullptr);
  // The arrow points down for an open group and right for a closed one, so it agrees from the
  // start with the state that XtarvSectExpandRout is asked to set up below.
  const int open = Sectinfo_tbl[1].open;
  Trace_timstpdet_arobut = XtVaCreateManagedWidget(
      "TrcDetEdCrTimeDetArrowButton", xmArrowButtonWidgetClass, head, XmNarrowDirection,
      open ? XmARROW_DOWN : XmARROW_RIGHT, nullptr);
  XtAddCallback(Trace_timstpdet_arobut, XmNactivateCallback, trace_timstpexpand_routCB, nullptr);
  Widget title = XtarvCreateLabel(head, "TrcDetEdCrTimeDetArrowLabel", "     Time Step Determination");
  XtVaSetValues(title, XmNforeground, Section_color.pixel, nullptr);
  // The table keeps the arrow button of this group, so the new widget has to be entered in the
  // same row 1.
  Sectinfo_tbl[1].expander = Trace_timstpdet_arobut;
  Trace_timstpdet_form = XtVaCreateWidget("TrcDetEdCrTimeDetForm", xmRowColumnWidgetClass, column,
                                          XmNorientation, XmVERTICAL, nullptr);
  // The order on screen is not the order of the slots: Rot Angle is 94 and stands before Min Angle
  // 92 and Max Angle 93. Go by the number at the end when adding or moving a field.
  Trace_minsteps_text =
      trace_input(Trace_timstpdet_form, "TrcDetEdCrTimeDetMinStep", "Min Steps", trace_text_chngCB, 91);
  Trace_rotangle_text =
      trace_input(Trace_timstpdet_form, "TrcDetEdCrTimeDetRotAngle", "Rot Angle", trace_text_chngCB, 94);
  Trace_minangle_text =
      trace_input(Trace_timstpdet_form, "TrcDetEdCrTimeDetMinAngle", "Min Angle", trace_text_chngCB, 92);
  Trace_maxangle_text =
      trace_input(Trace_timstpdet_form, "TrcDetEdCrTimeDetMaxAngle", "Max Angle", trace_text_chngCB, 93);
  XtarvSectExpandRout(Trace_timstpdet_arobut, 1, &Trace_timstpdet_form, 1);
  return form;
}

// Registers the builder and all of the editor's hooks. Only addresses are stored, so this can run
// before any widget exists; the logic is expected to ask exists before it counts on the controls.
// Unlike the panel, the editor also supplies list_fill, list_select, show and unmark, because it
// holds the emitter list and the marks for changed values.
void trace_section_install() {
  Part_create_sect_builder[5] = trace_gen_createsect;  // feature row of particle traces
  Trace_ui_hooks &h = Trace_ui[TRACE_UI_EDITOR];
  h.exists = exists;
  h.list_fill = list_fill;
  h.list_select = list_select;
  h.emitter_form_sensitive = form_sensitive;
  h.show_entity = show_entity;
  h.interactive = interactive;
  h.set_interactive = set_interactive;
  h.pick_surface = pick_surface;
  h.show = show;
  h.unmark = unmark;
}

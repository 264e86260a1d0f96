// Isosurface quick-interaction panel (see iso_panel.h).
#include "derived/ui/iso_panel.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "derived/iso.h"
#include "derived/iso_interactive.h"
#include "derived/iso_panel.h"
#include "derived/quick_panels.h"
#include "derived/ui/derived_panels.h"
#include "derived/ui/quick_panel_widgets.h"
#include "derived/ui/section_widgets.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "ui/feature_panels.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/number_field.h"
#include "ui/value_slider.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_table.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"

// Runs the isosurface quick panel: builds its widgets, fills them from the first part of the list
// it is given and turns user input into calls to the panel logic. Range and delta texts are stored
// in Iso_interactive_controls[0] before intriso_interactive_action is called, since that call
// carries only a code. State comes back through the show hook, where interactive_show copies the
// record into the widgets. intriso_gen_sect has to run first, because intriso_init_sect returns at
// once while Form is null.
Menu_item_rec Featintr_isointract_menu[4] = {
    {"Off", 'O', intriso_interactive_chngCB, (XtPointer)0L, 1, 0, nullptr},
    {"Manual", 'M', intriso_interactive_chngCB, (XtPointer)1L, 1, 0, nullptr},
    {"Auto", 'A', intriso_interactive_chngCB, (XtPointer)2L, 1, 0, nullptr},
    {"Auto Cycle", 'C', intriso_interactive_chngCB, (XtPointer)3L, 1, 0, nullptr}};
Widget Featintr_isovar_list = nullptr;
Widget Featintr_isoval_text = nullptr;
Widget Featintr_isodelta_text = nullptr;
Widget Featintr_isoslider = nullptr;
Widget Featintr_isomin_text = nullptr, Featintr_isomax_text = nullptr;

namespace {

Widget Form = nullptr;
Widget Interact_optmen = nullptr, Delta_lbl = nullptr, Min_lbl = nullptr, Max_lbl = nullptr;
// The show hook that was installed before this panel's own. Targets other than 0 are handed on to
// it, so several sets of controls can share the single hook.
void (*Previous_show)(int) = nullptr;

// Makes a labelled field whose callback runs on activation, that is, when Enter is pressed. Pass
// null for label_out when the label's sensitivity never has to follow the field's, as for Value.
Widget input(Widget parent, const char *name, const char *label, XtCallbackProc cb,
             Widget *label_out) {
  Widget l = nullptr, f = nullptr;
  XtarvCreateInputForm(parent, name, label, 11, 11, 0, 2, &l, &f, 1, 0, nullptr, 0);
  XtAddCallback(f, XmNactivateCallback, cb, nullptr);
  if (label_out) *label_out = l;
  return f;
}

// The panel's controls follow Iso_interactive_controls[0].
void interactive_show(int target) {
  if (target != 0) {
    if (Previous_show) Previous_show(target);
    return;
  }
  if (!Form) return;
  const Iso_interactive_controls_rec &c = Iso_interactive_controls[0];
  // A mode outside 0 to 3 has no row in the menu, so the option shown is then left as it was.
  if (c.mode >= 0 && c.mode < 4)
    XtarvOptionMenuSetState(Interact_optmen, Featintr_isointract_menu, c.mode, 0);
  XtSetSensitive(Interact_optmen, c.menu_sensitive ? True : False);
  for (Widget w : {Featintr_isomin_text, Min_lbl, Featintr_isomax_text, Max_lbl})
    if (w) XtSetSensitive(w, c.range_sensitive ? True : False);
  XtSetSensitive(Featintr_isoslider, c.slider_sensitive ? True : False);
  XtSetSensitive(Featintr_isodelta_text, c.delta_sensitive ? True : False);
  if (Delta_lbl) XtSetSensitive(Delta_lbl, c.delta_sensitive ? True : False);
  // The record is clamped to the limits the scale was created with, as Motif does not accept a
  // value outside them: 130 becomes 100 and -250 becomes -100.
  XmScaleSetValue(Featintr_isoslider, c.slider < -100 ? -100 : c.slider > 100 ? 100 : c.slider);
  XmTextFieldSetString(Featintr_isomin_text, const_cast<char *>(c.min.c_str()));
  XmTextFieldSetString(Featintr_isomax_text, const_cast<char *>(c.max.c_str()));
  XmTextFieldSetString(Featintr_isodelta_text, const_cast<char *>(c.delta.c_str()));
  // The value an interactive change has moved the part to.
  if (!c.value.empty()) XmTextFieldSetString(Featintr_isoval_text, const_cast<char *>(c.value.c_str()));
}

// Returns 1 only when the lookup succeeds and finds at least one part. The internal numbers are
// not needed and are freed here, while the array left in numbers passes to the caller.
int main_selection(int *count, int **numbers) {
  int *internal = nullptr;
  const int got = part_selected_parts_windep
                      ? part_selected_parts_windep(0, count, &internal, numbers)
                      : 0;
  free(internal);
  // The count is read only after got has proved to be 1, so the caller's variable need not be set
  // when the lookup hook is absent or fails.
  return got == 1 && *count > 0 ? 1 : 0;
}

}  // namespace

Widget intriso_gen_sect(Widget parent) {
  Widget col = quick_panel_column(parent, "PartIntrIsoForm", "PartIntrIso", &Form);
  Featintr_isovar_list =
      quick_var_list(col, "PartIntrIso", ISO_PANEL_FEATURE, ISO_PANEL_LIST_KIND);

  Featintr_isoval_text = input(col, "PartIntrIsoVal", "Value", intriso_value_chngCB, nullptr);
  Interact_optmen = XtarvCreateOptionMenu(col, "PartIntrIso", "Interactive", nullptr, 0,
                                          Featintr_isointract_menu, 4, 0);
  XtManageChild(Interact_optmen);
  Featintr_isodelta_text =
      input(col, "PartsIntrIsoDelta", "Auto \nDelta", intriso_interautodelta_chngCB, &Delta_lbl);
  // Two decimal points affect only the display. The scale still works in whole numbers, so a
  // slider showing 0.25 hands 25 to the callbacks.
  Featintr_isoslider = XtVaCreateManagedWidget(
      "PartsIntrIsoScale", xmScaleWidgetClass, col, XmNorientation, XmHORIZONTAL, XmNminimum, -100,
      XmNmaximum, 100, XmNdecimalPoints, 2, XmNvalue, 0, XmNshowValue, True, nullptr);
  value_slider_callbacks(Featintr_isoslider, intriso_interslider_movmntCB, intriso_interslider_chngCB);
  Featintr_isomin_text = input(col, "PartIntrIsoMin", "Range:   Min",
                               intriso_intersliderrange_chngCB, &Min_lbl);
  Featintr_isomax_text =
      input(col, "PartIntrIsoMax", "Max", intriso_intersliderrange_chngCB, &Max_lbl);
  for (Widget t : {Featintr_isodelta_text, Featintr_isomin_text, Featintr_isomax_text}) {
    XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
    XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  }
  quick_action_buttons(col, "PartIntrIsoCreat", intriso_createCB, "PartIntrIsoChngVar",
                       intriso_var_chngCB, "PartIntrIsoHelp", "HT-Viz-Isosurface");

  // On a second build the hook may already be interactive_show. Saving it as its own predecessor
  // would make any target other than 0 call itself without end.
  if (Iso_interactive_calls.show != interactive_show) Previous_show = Iso_interactive_calls.show;
  Iso_interactive_calls.show = interactive_show;
  // A selection hook that is already set takes precedence and is kept.
  if (!Iso_interactive_calls.main_selection) Iso_interactive_calls.main_selection = main_selection;
  Iso_interactive_controls[0].built = 1;
  feature_panel_register(ISO_PANEL_FEATURE, Form);
  return Form;
}

void intriso_init_sect(int count, int *numbers) {
  if (!Form || count < 1 || !numbers) return;
  const int part = numbers[0];
  float attr[PART_ATTR_SLOTS];
  // Without isosurface attributes for the part, the panel keeps what it showed before.
  if (part_attributes(part, PART_ISOSURFACE, attr, nullptr, nullptr, nullptr, 0) != 1) return;
  var_mainlist_updt();
  char buf[32];
  // Gives five significant digits, so 0.5 appears as 5.0000e-01.
  snprintf(buf, sizeof buf, "%.4e", attr[ISO_SLOT_VALUE]);
  XmTextFieldSetString(Featintr_isoval_text, buf);
  // For part number -1 the value is still shown, but the selection in the variable list is not
  // touched.
  if (part != -1)
    quick_var_show(Featintr_isovar_list, ISO_PANEL_LIST_KIND, (int)attr[ISO_SLOT_VARIABLE]);
  Iso_interactive_controls[0].managed = 1;
  iso_interactive_init(0, numbers, count);
  // An insensitive form blocks input to all the controls inside it, whatever sensitivity
  // interactive_show gave them one by one. A part that is a copy can therefore be viewed here but
  // not edited.
  XtSetSensitive(Form, part_is_a_copy(part) ? False : True);
}

int intriso_geninit_sect(Widget parent, int count, int *, int *numbers) {
  return quick_geninit(parent, Form, count, numbers, PART_ISOSURFACE, intriso_gen_sect, intriso_init_sect);
}

void intriso_createCB(Widget, XtPointer, XtPointer) {
  int row = -1;
  const int selected = quick_var_picked(ISO_PANEL_FEATURE, ISO_PANEL_LIST_KIND, &row);
  float value = 0.0f;
  // Nothing is created unless the Value field holds a number. The variable picked in the list is
  // read first but has no effect until then.
  if (!number_field_float(Featintr_isoval_text, "Value", &value)) return;
  intriso_create(selected, row, value);
}

void intriso_var_chngCB(Widget, XtPointer, XtPointer) {
  int row = -1;
  const int selected = quick_var_picked(ISO_PANEL_FEATURE, ISO_PANEL_LIST_KIND, &row);
  intriso_var_chng(selected, row);
}

void intriso_value_chngCB(Widget w, XtPointer, XtPointer) {
  quick_field_chng(PART_ISOSURFACE, ISO_SLOT_VALUE, w);
}

void intriso_interactive_chngCB(Widget, XtPointer mode, XtPointer) {
  // The first argument says what changed: 0 for the mode, 1 for the range, 2 for the delta. The
  // second carries the mode picked, 0 to 3, and is 0 for the other two.
  intriso_interactive_action(0, (int)(long)mode);
}

void intriso_intersliderrange_chngCB(Widget, XtPointer, XtPointer) {
  // Both fields are checked before either is stored, so a bad maximum cannot leave a new minimum
  // paired with the old maximum in the record.
  if (!number_field_check(Featintr_isomin_text, float_range(), true) ||
      !number_field_check(Featintr_isomax_text, float_range(), true))
    return;
  Iso_interactive_controls[0].min = quick_text(Featintr_isomin_text);
  Iso_interactive_controls[0].max = quick_text(Featintr_isomax_text);
  intriso_interactive_action(1, 0);
}

void intriso_interautodelta_chngCB(Widget, XtPointer, XtPointer) {
  if (!number_field_check(Featintr_isodelta_text, float_range(), true)) return;
  // The delta is kept as text, as the record holds strings that interactive_show writes back
  // unchanged.
  Iso_interactive_controls[0].delta = quick_text(Featintr_isodelta_text);
  intriso_interactive_action(2, 0);
}

void intriso_interslider_movmntCB(Widget w, XtPointer, XtPointer) {
  int v = 0;
  XmScaleGetValue(w, &v);
  intriso_interslider_movmnt(v);
}

void intriso_interslider_chngCB(Widget w, XtPointer, XtPointer) {
  int v = 0;
  XmScaleGetValue(w, &v);
  intriso_interslider_chng(v);
}

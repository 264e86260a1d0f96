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
#include "derived/ui/derived_panels.h"
#include "derived/ui/section_widgets.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "ui/feature_panels.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_table.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"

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
void (*Previous_show)(int) = nullptr;

Widget input(Widget parent, const char *name, const char *label, XtCallbackProc cb,
             Widget *label_out) {
  Widget l = nullptr, f = nullptr;
  XtarvCreateInputForm(parent, name, label, 11, 11, 0, 2, &l, &f, 1, 0, nullptr, 0);
  XtAddCallback(f, XmNactivateCallback, cb, nullptr);
  if (label_out) *label_out = l;
  return f;
}

std::string text_of(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// The panel's controls follow Iso_interactive_controls[0].
void interactive_show(int target) {
  if (target != 0) {
    if (Previous_show) Previous_show(target);
    return;
  }
  if (!Form) return;
  const Iso_interactive_controls_rec &c = Iso_interactive_controls[0];
  if (c.mode >= 0 && c.mode < 4)
    XtarvOptionMenuSetState(Interact_optmen, Featintr_isointract_menu, c.mode, 0);
  XtSetSensitive(Interact_optmen, c.menu_sensitive ? True : False);
  for (Widget w : {Featintr_isomin_text, Min_lbl, Featintr_isomax_text, Max_lbl})
    if (w) XtSetSensitive(w, c.range_sensitive ? True : False);
  XtSetSensitive(Featintr_isoslider, c.slider_sensitive ? True : False);
  XtSetSensitive(Featintr_isodelta_text, c.delta_sensitive ? True : False);
  if (Delta_lbl) XtSetSensitive(Delta_lbl, c.delta_sensitive ? True : False);
  XmScaleSetValue(Featintr_isoslider, c.slider < -100 ? -100 : c.slider > 100 ? 100 : c.slider);
  XmTextFieldSetString(Featintr_isomin_text, const_cast<char *>(c.min.c_str()));
  XmTextFieldSetString(Featintr_isomax_text, const_cast<char *>(c.max.c_str()));
  XmTextFieldSetString(Featintr_isodelta_text, const_cast<char *>(c.delta.c_str()));
}

int main_selection(int *count, int **numbers) {
  int *internal = nullptr;
  const int got = part_selected_parts_windep
                      ? part_selected_parts_windep(0, count, &internal, numbers)
                      : 0;
  free(internal);
  return got == 1 && *count > 0 ? 1 : 0;
}

// A selection in the variable list forgets the recorded variable selection.
void varlist_selectCB(Widget, XtPointer, XtPointer) { var_rec_selvarnames(0, nullptr, -1); }

// The list's selection: how many items, and the one's table row.
int picked(int *row) {
  int single = -1, *several = nullptr, count = 0;
  const int got = var_index_from_list(6 + ISO_PANEL_FEATURE, ISO_PANEL_LIST_KIND, Var_listbycase,
                                      &single, &several, &count);
  free(several);
  *row = single;
  return got < 0 ? 0 : count;
}

}  // namespace

Widget intriso_gen_sect(Widget parent) {
  Form = XmCreateForm(parent, const_cast<char *>("PartIntrIsoForm"), nullptr, 0);
  Widget col = XtVaCreateManagedWidget("PartIntrIsoColumn", xmRowColumnWidgetClass, Form,
                                       XmNorientation, XmVERTICAL, nullptr);
  XtarvCreateLabel(col, "PartIntrIsoVarLabel", "Select a Variable");
  Arg a[4];
  Cardinal n = 0;
  XtSetArg(a[n], XmNvisibleItemCount, 6); n++;
  XtSetArg(a[n], XmNselectionPolicy, XmEXTENDED_SELECT); n++;
  XtSetArg(a[n], XmNlistSizePolicy, XmCONSTANT); n++;
  Featintr_isovar_list = XmCreateScrolledList(col, const_cast<char *>("PartIntrIsoVarList"), a, n);
  XtAddCallback(Featintr_isovar_list, XmNextendedSelectionCallback, varlist_selectCB, nullptr);
  XtManageChild(Featintr_isovar_list);
  Main_var_lists[ISO_PANEL_FEATURE] = Featintr_isovar_list;
  Main_var_liststype[ISO_PANEL_FEATURE] = ISO_PANEL_LIST_KIND;

  Featintr_isoval_text = input(col, "PartIntrIsoVal", "Value", intriso_value_chngCB, nullptr);
  Interact_optmen = XtarvCreateOptionMenu(col, "PartIntrIso", "Interactive", nullptr, 0,
                                          Featintr_isointract_menu, 4, 0);
  XtManageChild(Interact_optmen);
  Featintr_isodelta_text =
      input(col, "PartsIntrIsoDelta", "Auto \nDelta", intriso_interautodelta_chngCB, &Delta_lbl);
  Featintr_isoslider = XtVaCreateManagedWidget(
      "PartsIntrIsoScale", xmScaleWidgetClass, col, XmNorientation, XmHORIZONTAL, XmNminimum, -100,
      XmNmaximum, 100, XmNdecimalPoints, 2, XmNvalue, 0, XmNshowValue, True, nullptr);
  XtAddCallback(Featintr_isoslider, XmNdragCallback, intriso_interslider_movmntCB, nullptr);
  XtAddCallback(Featintr_isoslider, XmNvalueChangedCallback, intriso_interslider_chngCB, nullptr);
  Featintr_isomin_text = input(col, "PartIntrIsoMin", "Range:   Min",
                               intriso_intersliderrange_chngCB, &Min_lbl);
  Featintr_isomax_text =
      input(col, "PartIntrIsoMax", "Max", intriso_intersliderrange_chngCB, &Max_lbl);
  for (Widget t : {Featintr_isodelta_text, Featintr_isomin_text, Featintr_isomax_text}) {
    XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
    XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  }
  section_button(col, "PartIntrIsoCreat", "      Create      ", intriso_createCB, 0);
  section_button(col, "PartIntrIsoChngVar", "  Apply New Variable  ", intriso_var_chngCB, 0);
  section_button(col, "PartIntrIsoHelp", "  Help...  ", info_manCB, (long)"HT-Viz-Isosurface");

  if (Iso_interactive_calls.show != interactive_show) Previous_show = Iso_interactive_calls.show;
  Iso_interactive_calls.show = interactive_show;
  if (!Iso_interactive_calls.main_selection) Iso_interactive_calls.main_selection = main_selection;
  Iso_interactive_controls[0].built = 1;
  feature_panel_register(ISO_PANEL_FEATURE, Form);
  return Form;
}

void intriso_init_sect(int count, int *numbers) {
  if (!Form || count < 1 || !numbers) return;
  const int part = numbers[0];
  float attr[PART_ATTR_SLOTS];
  if (part_attributes(part, PART_ISOSURFACE, attr, nullptr, nullptr, nullptr, 0) != 1) return;
  var_mainlist_updt();
  char buf[32];
  snprintf(buf, sizeof buf, "%.4e", attr[ISO_SLOT_VALUE]);
  XmTextFieldSetString(Featintr_isoval_text, buf);
  if (part != -1) {
    XmListDeselectAllItems(Featintr_isovar_list);
    const int id = (int)attr[ISO_SLOT_VARIABLE];
    int uniq = -1;
    for (int r = 0; Variables && r < Var_avail_cnt; r++)
      if (Variables[r].id == id) {
        if (Variables[r].active) uniq = Variables[r].uniq_id;
        break;
      }
    const int pos = uniq >= 0 ? var_pos_from_uniqid(uniq, ISO_PANEL_LIST_KIND, Var_listbycase) : -1;
    const int item = pos >= 0 ? pos + 1 : 1;
    XmListSelectPos(Featintr_isovar_list, item, False);
    XmListSetPos(Featintr_isovar_list, item);
  }
  Iso_interactive_controls[0].managed = 1;
  iso_interactive_init(0, numbers, count);
  XtSetSensitive(Form, is_part_a_copy(part) <= 0 ? True : False);
}

int intriso_geninit_sect(Widget parent, int count, int *, int *numbers) {
  if (!parent && !Form) return 0;
  if (!Form) intriso_gen_sect(parent);
  bool all_iso = count > 0 && numbers && !(count == 1 && numbers[0] == -1);
  for (int k = 0; all_iso && k < count; k++)
    if (get_part_type(numbers[k]) != PART_ISOSURFACE) all_iso = false;
  int defaults = -1;
  if (all_iso)
    intriso_init_sect(count, numbers);
  else
    intriso_init_sect(1, &defaults);
  return 1;
}

void intriso_createCB(Widget, XtPointer, XtPointer) {
  int row = -1;
  const int selected = picked(&row);
  intriso_create(selected, row, text_of(Featintr_isoval_text).c_str());
}

void intriso_var_chngCB(Widget, XtPointer, XtPointer) {
  int row = -1;
  const int selected = picked(&row);
  intriso_var_chng(selected, row);
}

void intriso_value_chngCB(Widget w, XtPointer, XtPointer) { intriso_value_chng(text_of(w).c_str()); }

void intriso_interactive_chngCB(Widget, XtPointer mode, XtPointer) {
  intriso_interactive_action(0, (int)(long)mode);
}

void intriso_intersliderrange_chngCB(Widget, XtPointer, XtPointer) {
  Iso_interactive_controls[0].min = text_of(Featintr_isomin_text);
  Iso_interactive_controls[0].max = text_of(Featintr_isomax_text);
  intriso_interactive_action(1, 0);
}

void intriso_interautodelta_chngCB(Widget, XtPointer, XtPointer) {
  Iso_interactive_controls[0].delta = text_of(Featintr_isodelta_text);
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

// Displace panel (see displace.h).
#include "parts/ui/displace.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>

#include "app/ui/feature_icons.h"
#include "app/ui/main_toggles.h"
#include "parts/attribute.h"
#include "parts/qedit_part.h"
#include "parts/read.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/panel_layout.h"
#include "ui/textc_windep.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_table.h"

// The panel is one set of widgets that gen_sect builds once and intrdisplace_init_sect refills on
// later openings. The callbacks read the widgets back when they fire and pass plain values on, so
// no pending choice is kept here.
#define DISPLACE_FEATURE 11  // row of Feature_tbl and of the panels' variable lists
#define DISPLACE_LIST_KIND 5 // the list shows every variable

// The client data reaches intrdisplace_by_chng as its first argument. XtarvOptionMenuSetState is
// given 0 for a variable and 1 for none, the reverse of the client data, so it goes by the order
// of these rows.
Menu_item_rec Featintr_dispby_menu[2] = {
    {"Variable", 'V', intrdisplace_by_chngCB, (XtPointer)1L, 1, 0, nullptr},
    {"None", 'N', intrdisplace_by_chngCB, (XtPointer)0L, 1, 0, nullptr}};
Widget Featintr_dispby_optmen = nullptr;
Widget Featintr_dispfactor_text = nullptr;
Widget Featintr_dispvar_list = nullptr;
// Also serves as the "already built" test of the two functions that fill the panel.
static Widget Disp_form = nullptr;

// Builds from top to bottom, because each panel_below call names the widget above as its anchor,
// which must exist by then.
static void gen_sect(Widget parent) {
  Disp_form = XmCreateForm(parent, const_cast<char *>("PartIntrDispForm"), nullptr, 0);
  Featintr_dispby_optmen = XtarvCreateOptionMenu(Disp_form, "PartIntrDisp", "Displace By", nullptr,
                                                 0, Featintr_dispby_menu, 2, 0);
  panel_below(Featintr_dispby_optmen, nullptr);
  XtManageChild(Featintr_dispby_optmen);

  Featintr_dispvar_list =
      var_panel_list(Disp_form, "PartIntrDispVarList", DISPLACE_FEATURE, DISPLACE_LIST_KIND);
  XtAddCallback(Featintr_dispvar_list, XmNsingleSelectionCallback, main_varlist_selectCB, nullptr);
  XtAddCallback(Featintr_dispvar_list, XmNdefaultActionCallback, main_varlist_selectdblCB, nullptr);
  // The list's parent is placed, not the list itself, and the factor row below anchors to the same
  // parent; the two calls must agree.
  panel_below(XtParent(Featintr_dispvar_list), Featintr_dispby_optmen);

  Widget row = XtVaCreateManagedWidget("PartIntrDispFactRow", xmRowColumnWidgetClass, Disp_form,
                                       XmNorientation, XmHORIZONTAL, nullptr);
  panel_below(row, XtParent(Featintr_dispvar_list));
  XmString s = qvn_xmstring("Displacement Factor");
  XtVaCreateManagedWidget("PartIntrDispFactLabel", xmLabelGadgetClass, row, XmNlabelString, s,
                          nullptr);
  XmStringFree(s);
  Featintr_dispfactor_text = XtVaCreateManagedWidget("PartIntrDispFact", xmTextFieldWidgetClass,
                                                     row, XmNcolumns, 12, nullptr);
  XtAddCallback(Featintr_dispfactor_text, XmNactivateCallback, intrdisplace_factor_chngCB, nullptr);

  // Shares the menu's callback with client data 1, so pressing it equals choosing "Variable" again
  // with whatever row is selected by then.
  Widget apply = panel_button(Disp_form, "PartIntrDispUpdtButton", "  Apply New Variable  ",
                              intrdisplace_by_chngCB, (XtPointer)1L);
  panel_below(apply, row);
  Widget help = panel_button(Disp_form, "PartIntrUpdtHelpButton", "  Help...  ", info_manCB,
                             (XtPointer) "HT-Viz-Displacement");
  panel_below(help, apply);
  Feature_tbl[DISPLACE_FEATURE].panel = Disp_form;
}

// Finds inactive variables too, so the caller tests active itself; -1 means no table or no such
// id.
static int row_of_id(int id) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return r;
  return -1;
}

void intrdisplace_init_sect(int part) {
  if (!Disp_form) return;
  float a[PART_ATTR_SLOTS];
  // If the attributes can't be read, the panel keeps what it showed before.
  if (part_attributes(part < 0 ? -1 : part, 0, a, nullptr, nullptr, nullptr, 0) != 1) return;
  var_panel_list_fill(Featintr_dispvar_list, DISPLACE_LIST_KIND);
  const int id = our_rint(a[SLOT_DISPLACE_BY]);
  // For the defaults, or a part without a displacing variable, the list stays as
  // var_panel_list_fill left it.
  if (part != -1 && id != -1) {
    XmListDeselectAllItems(Featintr_dispvar_list);
    const int row = row_of_id(id);
    var_panel_list_show_row(Featintr_dispvar_list, DISPLACE_LIST_KIND,
                            row >= 0 && Variables[row].active ? row : -1);
  }
  XtarvOptionMenuSetState(Featintr_dispby_optmen, Featintr_dispby_menu, id != -1 ? 0 : 1, 0);
  char buf[32];
  // For example 1.5 shows as 1.5000e+00, ten characters in a field of twelve columns.
  snprintf(buf, sizeof buf, "%.4e", a[SLOT_DISPLACE_FACTOR]);
  XmTextFieldSetString(Featintr_dispfactor_text, buf);
}

// Once the panel exists, parent is ignored and the call only refills it.
int intrdisplace_geninit_sect(Widget parent, int count, int *, int *numbers) {
  if (!parent && !Disp_form) return 0;
  if (!Disp_form) gen_sect(parent);
  intrdisplace_init_sect(count > 0 && numbers ? numbers[0] : -1);
  return 1;
}

void intrdisplace_by_chngCB(Widget, XtPointer value, XtPointer) {
  int count = 0;
  // The selection is read even for "None"; intrdisplace_by_chng gets value, count and row
  // together.
  const int row = var_panel_list_selected_row(Featintr_dispvar_list, DISPLACE_LIST_KIND, &count);
  intrdisplace_by_chng((int)(long)value, count, row);
}

void intrdisplace_factor_chngCB(Widget w, XtPointer, XtPointer) {
  if (!number_field_check(w)) return;
  char *text = XmTextFieldGetString(w);
  intrdisplace_factor_chng(text);
  // XmTextFieldGetString hands out an allocated copy that the caller must free with XtFree.
  XtFree(text);
}

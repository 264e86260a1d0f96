// Color panel (see color_panel.h).
#include "palette/ui/color_panel.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>

#include "model/part_table.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "palette/color_quick.h"
#include "parts/attribute.h"
#include "ui/color_chooser.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/menus.h"
#include "ui/number_field.h"
#include "ui/panel_layout.h"
#include "variables/ui/variables_windep.h"

// Builds the colour form once, fills it from one part's attributes and turns the user's actions
// into calls on the colouring logic. The variable path ends in intrclr_type_chng, which reads the
// list and the component menu afresh, and the constant path ends in intrclr_rgbselect_apply, which
// checks the three fields and passes their text on. The widgets are file-scope state that the
// callbacks read directly, so the form has to be built before it is filled or acted on; Clr_form
// being null marks the unbuilt state.
#define COLOR_FEATURE 0    // the feature's row among the panels' variable lists
#define COLOR_LIST_KIND 11 // the variables a part can be coloured by

// Row order and client data run opposite ways: "Variable" is row 0 but carries 1, "Constant Color"
// is row 1 but carries 0. Calls that set or read the menu's state use the row, the callback uses
// the client data.
Menu_item_rec Featintr_colby_menu[2] = {
    {"Variable", 'V', intrclr_type_chngCB, (XtPointer)1L, 1, 0, nullptr},
    {"Constant Color", 'C', intrclr_type_chngCB, (XtPointer)0L, 1, 0, nullptr}};
// Here the row and the client data agree, so a stored component of 2 can be used directly as the
// menu state and shows "Y".
Menu_item_rec Featintr_colbyvctcmp_menu[4] = {
    {"Magnitude", 'M', intrclr_vctcmp_chngCB, (XtPointer)0L, 1, 0, nullptr},
    {"X", 'X', intrclr_vctcmp_chngCB, (XtPointer)1L, 1, 0, nullptr},
    {"Y", 'Y', intrclr_vctcmp_chngCB, (XtPointer)2L, 1, 0, nullptr},
    {"Z", 'Z', intrclr_vctcmp_chngCB, (XtPointer)3L, 1, 0, nullptr}};
Widget Featintr_colby_optmen = nullptr;
Widget Featintr_colbyvctcmp_optmen = nullptr;
Widget Featintr_colmix_button = nullptr;
Widget Featintr_colred_text = nullptr, Featintr_colgrn_text = nullptr,
       Featintr_colblu_text = nullptr;
Widget Featintr_colvar_list = nullptr;
static Widget Clr_form = nullptr;

// One labelled colour field row.
// The widest widget of the panel's first column, which the second follows.
static Widget Left_column = nullptr;

// Returns the row, not the field, because the next colour row is placed under it. Left_column must
// already be set when this runs.
static Widget rgb_row(Widget parent, Widget above, const char *name, const char *label,
                      Widget *field) {
  char rowname[48];
  snprintf(rowname, sizeof rowname, "%sRow", name);
  Widget row = XtVaCreateManagedWidget(rowname, xmRowColumnWidgetClass, parent, XmNorientation,
                                       XmHORIZONTAL, XmNmarginHeight, 0, nullptr);
  panel_beside(row, above, Left_column);
  XmString s = qvn_xmstring(label);
  XtVaCreateManagedWidget("PartIntrClrLabel", xmLabelGadgetClass, row, XmNlabelString, s, nullptr);
  // The label gadget keeps its own copy of the string, so this one is released at once.
  XmStringFree(s);
  *field = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, row, XmNcolumns, 6, nullptr);
  XtAddCallback(*field, XmNactivateCallback, intrclr_rgbvalue_chngCB, nullptr);
  return row;
}

Widget intrclr_gen_sect(Widget parent) {
  Clr_form = XmCreateForm(parent, const_cast<char *>("PartIntrClrForm"), nullptr, 0);
  Featintr_colby_optmen = XtarvCreateOptionMenu(Clr_form, "PartIntrClr", "Color By", nullptr, 0,
                                                Featintr_colby_menu, 2, 0);
  panel_below(Featintr_colby_optmen, nullptr);
  XtManageChild(Featintr_colby_optmen);
  Featintr_colbyvctcmp_optmen =
      XtarvCreateOptionMenu(Clr_form, "PartIntrClrVct", "Vector\nComponent", nullptr, 0,
                            Featintr_colbyvctcmp_menu, 4, 0);
  panel_below(Featintr_colbyvctcmp_optmen, Featintr_colby_optmen);
  XtManageChild(Featintr_colbyvctcmp_optmen);

  // The list is placed through its parent, which is the widget that sits in the form; the list
  // itself is what gets filled and selected.
  Featintr_colvar_list =
      var_panel_list(Clr_form, "PartIntrColorVarList", COLOR_FEATURE, COLOR_LIST_KIND);
  panel_below(XtParent(Featintr_colvar_list), Featintr_colbyvctcmp_optmen);

  // "Mix..." and the colour rows in a second column, Apply and Help in a
  // third, so that the whole panel shows in the interaction area without
  // scrolling.
  Left_column = panel_widest(
      {Featintr_colby_optmen, Featintr_colbyvctcmp_optmen, XtParent(Featintr_colvar_list)});
  Featintr_colmix_button = panel_button(Clr_form, "PartIntrClrMixButton", "Mix...",
                                  intrclr_rgb_selectCB, nullptr);
  panel_beside(Featintr_colmix_button, nullptr, Left_column);
  Widget red = rgb_row(Clr_form, Featintr_colmix_button, "PartIntrClrRed", "R",
                       &Featintr_colred_text);
  Widget green = rgb_row(Clr_form, red, "PartIntrClrGrn", "G", &Featintr_colgrn_text);
  Widget blue = rgb_row(Clr_form, green, "PartIntrClrBlu", "B", &Featintr_colblu_text);
  Widget middle = panel_widest({Featintr_colmix_button, red, green, blue});
  // Shares the callback and client data of the "Variable" row, so pressing it applies whatever row
  // the list has selected at that moment.
  Widget apply = panel_button(Clr_form, "PartIntrClrUpdtButton", "  Apply New Variable  ",
                        intrclr_type_chngCB, (XtPointer)1L);
  panel_beside(apply, nullptr, middle);
  Widget help = panel_button(Clr_form, "PartIntrClrHelpButton", "  Help...  ", info_manCB,
                       (XtPointer) "HT-Part-Color");
  panel_beside(help, apply, middle);
  return Clr_form;
}

// Two decimals are shown, so 0.333 appears as "0.33", and a later Return in a colour field applies
// 0.33.
static void show_value(Widget field, float value) {
  char buf[32];
  snprintf(buf, sizeof buf, "%4.2f", value);
  XmTextFieldSetString(field, buf);
}

void intrclr_init_sect(int part) {
  if (!Clr_form) return;
  float a[PART_ATTR_SLOTS];
  // When the attributes can't be read the panel keeps what it showed before.
  if (part_attributes(part < 0 ? -1 : part, 0, a, nullptr, nullptr, nullptr, 0) != 1) return;
  var_panel_list_fill(Featintr_colvar_list, COLOR_LIST_KIND);
  // The palette id is held as a float and rounded back to an integer; 0 stands for the constant
  // colour.
  const int key = our_rint(a[SLOT_COLORBY_PALETTE]);
  XmListDeselectAllItems(Featintr_colvar_list);
  if (key != 0) {
    XtarvOptionMenuSetState(Featintr_colby_optmen, Featintr_colby_menu, 0, 0);
    int row = -1;
    // The search stops at the first match and is skipped for the defaults (-1), where row stays -1
    // and no variable is highlighted.
    for (int r = 0; part != -1 && Variables && r < Var_avail_cnt && row < 0; r++)
      if (Variables[r].palette_id == key) row = r;
    if (row >= 0 && Variables[row].active)
      var_panel_list_show_row(Featintr_colvar_list, COLOR_LIST_KIND, row);
    const int sub = our_rint(a[SLOT_COLORBY_SUBPALETTE]);
    if (row >= 0 && (Variables[row].type == 1 || Variables[row].type == 6) && sub >= 0 && sub <= 3)
      XtarvOptionMenuSetState(Featintr_colbyvctcmp_optmen, Featintr_colbyvctcmp_menu, sub, 0);
  } else {
    XtarvOptionMenuSetState(Featintr_colby_optmen, Featintr_colby_menu, 1, 0);
  }
  show_value(Featintr_colred_text, a[SLOT_RGB_R]);
  show_value(Featintr_colgrn_text, a[SLOT_RGB_G]);
  show_value(Featintr_colblu_text, a[SLOT_RGB_B]);
}

// Once the form exists a null parent is accepted and the call just refills it.
int intrclr_geninit_sect(Widget parent, int count, int *, int *numbers) {
  if (!parent && !Clr_form) return 0;
  // The main window takes the new form as the feature's panel and gives
  // its variable list the shared list callbacks.
  if (!Clr_form) intrclr_gen_sect(parent);
  intrclr_init_sect(count > 0 && numbers ? numbers[0] : -1);
  return 1;
}

void intrclr_type_chng(int what) {
  int count = 0;
  const int row = var_panel_list_selected_row(Featintr_colvar_list, COLOR_LIST_KIND, &count);
  const int component =
      Featintr_colbyvctcmp_optmen
          ? XtarvOptionMenuCurrentState(Featintr_colbyvctcmp_optmen, Featintr_colbyvctcmp_menu)
          : 0;
  // This is the four-argument overload, not a recursion. A missing menu or an unknown state has
  // become component 0, "Magnitude".
  intrclr_type_chng(what, count, row, component < 0 ? 0 : component);
}

void intrclr_type_chngCB(Widget, XtPointer what, XtPointer) { intrclr_type_chng((int)(long)what); }

void intrclr_vctcmp_chngCB(Widget, XtPointer, XtPointer) {
  // State 0 is the "Variable" row. While the constant colour is shown, a new component changes
  // nothing but the menu.
  if (XtarvOptionMenuCurrentState(Featintr_colby_optmen, Featintr_colby_menu) == 0)
    intrclr_type_chng(1);
}

void intrclr_rgbselect_apply() {
  Field_reader f;
  for (Widget w : {Featintr_colred_text, Featintr_colgrn_text, Featintr_colblu_text})
    f.read(w, float_range(0.0, 1.0));
  // One reader covers the three fields, so a single bad entry, such as 1.5 in green, stops the
  // whole colour.
  if (!f.ok()) return;
  char *r = XmTextFieldGetString(Featintr_colred_text);
  char *g = XmTextFieldGetString(Featintr_colgrn_text);
  char *b = XmTextFieldGetString(Featintr_colblu_text);
  intrclr_rgbvalue_apply(r, g, b);
  // The strings are allocated by Motif and belong to this function, so they are freed after the
  // apply has used them.
  XtFree(r);
  XtFree(g);
  XtFree(b);
}

void intrclr_rgbvalue_chngCB(Widget, XtPointer, XtPointer) { intrclr_rgbselect_apply(); }

void intrclr_rgb_selectCB(Widget, XtPointer, XtPointer) {
  Widget f[3] = {Featintr_colred_text, Featintr_colgrn_text, Featintr_colblu_text};
  colorselect_from_fields(Clr_form, f, intrclr_rgbselect_apply, 0, 0);
}

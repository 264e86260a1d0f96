// Subset quick-interaction panel (see subset_panel.h).
#include "derived/ui/subset_panel.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

#include "derived/quick_panels.h"
#include "derived/subset_panel.h"
#include "derived/ui/derived_panels.h"
#include "derived/ui/section_widgets.h"
#include "model/part_table.h"
#include "ui/feature_panels.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/number_field.h"

// Builds the form for making and changing subset parts and ties it to the logic in both
// directions. Widget callbacks pass list positions, typed text and button presses to the
// intrsubset_ functions, while the hooks stored in Subset_panel_calls give that logic access to
// the list, the range text, the chosen kind and the form's sensitivity. The widget pointers are
// shared by the whole file and stay null until intrsubset_gen_sect has run, which is why the hooks
// test them. intrsubset_geninit_sect builds the form on first use and then loads it from the
// selected parts or from defaults.
#define SUBSET_FEATURE 10  // the feature id of the panel

// The client data of a row is the kind that intrsubset_showwhich_chngCB compares with Show, so the
// two numbers must agree with the SUBSET_SHOW_ constants.
Menu_item_rec Featintr_subsetwhich_menu[2] = {
    {"Elements", 'E', intrsubset_showwhich_chngCB, (XtPointer)1L, 1, 0, nullptr},
    {"Nodes", 'N', intrsubset_showwhich_chngCB, (XtPointer)2L, 1, 0, nullptr}};
Widget Featintr_subsetfrom_list = nullptr;
Widget Featintr_subsetadd_text = nullptr;
Widget Featintr_subsetwhich_text = nullptr;

namespace {

// Besides being the parent of the panel's widgets, this pointer tells intrsubset_geninit_sect
// whether the panel has been built.
Widget Form = nullptr;
Widget Which_optmen = nullptr;
// The kind the Show menu stands on. The menu callback changes it, and building the panel sets it
// back to elements.
int Show = SUBSET_SHOW_ELEMENTS;

// Stacks w under above with a gap of 5, or at the top of the form when above is null. Both must be
// direct children of the same form, so a scrolled list or text is placed through its XtParent, the
// scrolled window around it.
void below(Widget w, Widget above) {
  XtVaSetValues(w, XmNtopAttachment, above ? XmATTACH_WIDGET : XmATTACH_FORM, XmNtopWidget, above,
                XmNtopOffset, 5, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
}

void fill_rows(Widget list, const std::vector<std::string> &rows) {
  if (!list) return;
  XmListDeleteAllItems(list);
  for (const std::string &r : rows) {
    XmString s = qvn_xmstring(r.c_str());
    // Position 0 appends, so the rows keep the vector's order and rows[0] becomes list position 1.
    // The list copies the item, hence the XmStringFree after it.
    XmListAddItemUnselected(list, s, 0);
    XmStringFree(s);
  }
}

void hook_fill(const std::vector<std::string> &rows) { fill_rows(Featintr_subsetfrom_list, rows); }
void hook_choose(int row) {
  // False keeps the selection callback from running, so a row chosen by the logic does not come
  // back to it as a user's choice. List positions count from 1.
  if (Featintr_subsetfrom_list) XmListSelectPos(Featintr_subsetfrom_list, row, False);
}
std::string hook_text() {
  if (!Featintr_subsetwhich_text) return "";
  // Motif returns an allocated copy, which is moved into a std::string before it is released with
  // XtFree.
  char *t = XmTextGetString(Featintr_subsetwhich_text);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}
void hook_set_text(const char *t) {
  // The panel listens to this text's focus callback and not to value changes, so text set by the
  // logic is not reported back as an edit.
  if (Featintr_subsetwhich_text) XmTextSetString(Featintr_subsetwhich_text, const_cast<char *>(t));
}
int hook_show() { return Show; }
void hook_sensitive(int on) {
  // Insensitivity passes down the widget tree, so one call on the form covers its fields and
  // buttons.
  if (Form) XtSetSensitive(Form, on ? True : False);
}

}  // namespace

void intrsubset_refresh_frompartlist(Widget list, const Subset_linfo_rec *head) {
  // subset_list_rows decides which entries are shown and how they read, so the panel's logic and
  // the detail editor can share the same filling code for different lists.
  std::vector<std::string> rows;
  subset_list_rows(head, &rows, nullptr);
  fill_rows(list, rows);
}

Widget intrsubset_gen_sect(Widget parent) {
  Form = XmCreateForm(parent, const_cast<char *>("PartIntrSubsForm"), nullptr, 0);
  Widget from = section_label(Form, "PartIntrSubsFromLabel", "From Part");
  below(from, nullptr);
  Arg a[3];
  Cardinal n = 0;
  XtSetArg(a[n], XmNvisibleItemCount, 4); n++;
  XtSetArg(a[n], XmNselectionPolicy, XmSINGLE_SELECT); n++;
  XtSetArg(a[n], XmNlistSizePolicy, XmCONSTANT); n++;
  Featintr_subsetfrom_list =
      XmCreateScrolledList(Form, const_cast<char *>("PartIntrSubsFromList"), a, n);
  XtAddCallback(Featintr_subsetfrom_list, XmNsingleSelectionCallback,
                intrsubset_frompart_selectCB, nullptr);
  // The form lays out the scrolled window that XmCreateScrolledList put around the list, so the
  // attachments belong on that parent. The same holds for the range text below.
  below(XtParent(Featintr_subsetfrom_list), from);
  XtManageChild(Featintr_subsetfrom_list);

  Widget add_row = XtVaCreateManagedWidget("PartIntrSubsAddRow", xmRowColumnWidgetClass, Form,
                                           XmNorientation, XmHORIZONTAL, nullptr);
  below(add_row, XtParent(Featintr_subsetfrom_list));
  section_label(add_row, "PartIntrSubsAddLabel", "Add Part");
  Featintr_subsetadd_text = XtVaCreateManagedWidget("PartIntrSubsAddText", xmTextFieldWidgetClass,
                                                    add_row, XmNcolumns, 6, nullptr);
  number_field_on_enter(Featintr_subsetadd_text, intrsubset_add_frompartCB, nullptr, whole_range());
  Widget del = section_button(Form, "PartIntrSubsDelete", "Delete Part", intrsubset_delete_frompartCB,
                              0);
  below(del, add_row);

  Which_optmen = XtarvCreateOptionMenu(Form, "PartIntrSubsWhich", "Show", nullptr, 0,
                                       Featintr_subsetwhich_menu, 2, 0);
  below(Which_optmen, del);
  XtManageChild(Which_optmen);
  Widget ex = section_label(Form, "PartIntrSubsExLabel", "(Ex.1,3,100-250)");
  below(ex, Which_optmen);
  // The counter is reused for the second argument array and must start from 0 again.
  n = 0;
  Arg t[4];
  XtSetArg(t[n], XmNeditMode, XmMULTI_LINE_EDIT); n++;
  XtSetArg(t[n], XmNwordWrap, True); n++;
  XtSetArg(t[n], XmNrows, 4); n++;
  XtSetArg(t[n], XmNcolumns, 24); n++;
  Featintr_subsetwhich_text =
      XmCreateScrolledText(Form, const_cast<char *>("PartIntrSubsWhichText"), t, n);
  // The logic hears of a possible edit when the field gains the focus, not at each key, and can
  // fetch the text through hook_text.
  XtAddCallback(Featintr_subsetwhich_text, XmNfocusCallback, intrsubset_text_modifyCB, nullptr);
  below(XtParent(Featintr_subsetwhich_text), ex);
  XtManageChild(Featintr_subsetwhich_text);
  // The list keeps the width it is given (it is empty when built): as wide
  // as the range text, so that its entries show whole.
  XtVaSetValues(XtParent(Featintr_subsetfrom_list), XmNrightAttachment, XmATTACH_OPPOSITE_WIDGET,
                XmNrightWidget, XtParent(Featintr_subsetwhich_text), nullptr);

  Widget create = section_button(Form, "PartIntrSubsCreat", "      Create      ", intrsubset_createCB,
                                 0);
  below(create, XtParent(Featintr_subsetwhich_text));
  Widget update = section_button(Form, "PartIntrSubsUpdt", "    Update    ", intrsubset_updateCB, 0);
  below(update, create);
  // Here the client number is the address of a string literal. The literal lives as long as the
  // program, so the pointer remains valid for later presses.
  Widget help = section_button(Form, "PartIntrSubsHelp", "  Help...  ", info_manCB,
                               (long)"HT-Viz-SubsetParts");
  below(help, update);

  // The hooks are installed once the widgets they use exist. They share one set of widget
  // pointers, so a second build would redirect them to the new panel.
  Subset_panel_calls.list_fill = hook_fill;
  Subset_panel_calls.list_choose = hook_choose;
  Subset_panel_calls.text_get = hook_text;
  Subset_panel_calls.text_set = hook_set_text;
  Subset_panel_calls.show_kind = hook_show;
  Subset_panel_calls.sensitive = hook_sensitive;
  Show = SUBSET_SHOW_ELEMENTS;
  feature_panel_register(SUBSET_FEATURE, Form);
  return Form;
}

int intrsubset_geninit_sect(Widget parent, int count, int *, int *numbers) {
  // Without a form and without a parent to build one in there is nothing to set up, and 0 reports
  // that. Once the form exists, parent is no longer used.
  if (!parent && !Form) return 0;
  if (!Form) intrsubset_gen_sect(parent);
  const int defaults = -1;
  // The selection is loaded when quick_all_of_type accepts its numbers as subset parts. Otherwise
  // the panel is set up with the single number -1, which stands for the defaults.
  if (quick_all_of_type(count, numbers, PART_SUBSET))
    intrsubset_init_sect(count, numbers);
  else
    intrsubset_init_sect(1, &defaults);
  return 1;
}

void intrsubset_frompart_selectCB(Widget, XtPointer, XtPointer call) {
  auto *cb = static_cast<XmListCallbackStruct *>(call);
  // Motif counts item_position from 1, the same counting hook_choose uses.
  if (cb) intrsubset_frompart_select(cb->item_position, 1);
}

void intrsubset_add_frompartCB(Widget w, XtPointer, XtPointer) {
  // The text is an allocated copy, so it is freed after the logic has finished with it.
  char *text = XmTextFieldGetString(w);
  intrsubset_add_frompart(text);
  XtFree(text);
}

void intrsubset_delete_frompartCB(Widget, XtPointer, XtPointer) { intrsubset_delete_frompart(); }

void intrsubset_showwhich_chngCB(Widget, XtPointer value, XtPointer) {
  const int kind = (int)(long)value;
  // Choosing the entry already shown changes nothing, so the logic is not asked to switch.
  if (kind == Show) return;
  // Show is updated before the logic runs, because hook_show would otherwise still report the old
  // kind during the call.
  Show = kind;
  intrsubset_showwhich_chng(kind);
}

void intrsubset_text_modifyCB(Widget, XtPointer, XtPointer) { intrsubset_text_modify(); }
// A part number typed into "Add Part" without Enter is added first, as
// Enter adds it; a number refused stops the action.
void intrsubset_createCB(Widget, XtPointer, XtPointer) {
  if (number_fields_enter_edited(Form)) intrsubset_create();
}
void intrsubset_updateCB(Widget, XtPointer, XtPointer) {
  if (number_fields_enter_edited(Form)) intrsubset_update();
}

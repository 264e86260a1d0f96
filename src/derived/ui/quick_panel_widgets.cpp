// Shared builders of the derived quick panels (see quick_panel_widgets.h).
#include "derived/ui/quick_panel_widgets.h"

#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <string>

#include "derived/quick_panels.h"
#include "derived/ui/section_widgets.h"
#include "model/variables.h"
#include "ui/help_menu.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "variables/ui/variables_windep.h"
#include "variables/var_table.h"
#include "variables/variables_dlog.h"

namespace {

// A selection in a panel's list forgets the recorded variable selection.
void varlist_selectCB(Widget, XtPointer, XtPointer) { var_rec_selvarnames(0, nullptr, -1); }

}  // namespace

Widget quick_panel_column(Widget parent, const char *form_name, const char *prefix, Widget *form) {
  *form = XmCreateForm(parent, const_cast<char *>(form_name), nullptr, 0);
  // The joined name is a temporary that lives until the end of this full expression, long enough
  // for the creation call.
  return XtVaCreateManagedWidget((std::string(prefix) + "Column").c_str(), xmRowColumnWidgetClass,
                                 *form, XmNorientation, XmVERTICAL, nullptr);
}

Widget quick_var_list(Widget column, const char *prefix, int entry, int kind) {
  const std::string p = prefix;
  return quick_var_list_named(column, (p + "VarLabel").c_str(), "Select a Variable",
                              (p + "VarList").c_str(), entry, kind);
}

Widget quick_var_list_named(Widget column, const char *label_name, const char *label,
                            const char *list_name, int entry, int kind) {
  XtarvCreateLabel(column, label_name, label);
  Arg a[3];
  Cardinal n = 0;
  XtSetArg(a[n], XmNvisibleItemCount, 6); n++;
  XtSetArg(a[n], XmNselectionPolicy, XmEXTENDED_SELECT); n++;
  XtSetArg(a[n], XmNlistSizePolicy, XmCONSTANT); n++;
  Widget list = XmCreateScrolledList(column, const_cast<char *>(list_name), a, n);
  XtAddCallback(list, XmNextendedSelectionCallback, varlist_selectCB, nullptr);
  XtManageChild(list);
  // Both arrays are indexed by entry and have to be set together, since the kind says what the
  // list at that index shows.
  Main_var_lists[entry] = list;
  Main_var_liststype[entry] = kind;
  return list;
}

int quick_var_picked(int entry, int kind, int *row) {
  int single = -1, *several = nullptr, count = 0;
  // The panel lists are addressed from 6 upwards in this call, so entry 8 is asked for as 14. The
  // array it may return in several is not needed and is freed here; free accepts null.
  const int got = var_index_from_list(6 + entry, kind, Var_listbycase, &single, &several, &count);
  free(several);
  *row = count == 1 ? single : -1;
  return got < 0 ? 0 : count;
}

// Goes from the variable's id to its unique id, from there to its place in the list, and then to a
// Motif item number.
void quick_var_show(Widget list, int kind, int var_id) {
  if (!list) return;
  XmListDeselectAllItems(list);
  int uniq = -1;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == var_id) {
      // An inactive variable leaves uniq at -1 and still ends the search, so the first row is
      // shown instead.
      if (Variables[r].active) uniq = Variables[r].uniq_id;
      break;
    }
  const int pos = uniq >= 0 ? var_pos_from_uniqid(uniq, kind, Var_listbycase) : -1;
  // Places count from 0 and Motif items from 1: place 3 becomes item 4, and a variable not found
  // becomes item 1.
  const int item = pos >= 0 ? pos + 1 : 1;
  int items = 0;
  XtVaGetValues(list, XmNitemCount, &items, nullptr);
  // In an empty list item 1 is already past the end, so nothing is selected.
  if (item > items) return;
  // False keeps the selection callback from running, so showing a part's variable does not make
  // varlist_selectCB forget the recorded selection.
  XmListSelectPos(list, item, False);
  XmListSetPos(list, item);
}

std::string quick_text(Widget w) {
  char *t = w ? XmTextFieldGetString(w) : nullptr;
  std::string s = t ? t : "";
  // Motif hands over an allocated copy, which is released once the string holds the text; XtFree
  // accepts null.
  XtFree(t);
  return s;
}

void quick_field_chng(int type, int slot, Widget field) {
  double v = 0.0;
  // Only a result of 1 is applied; with any other the slot keeps its value.
  if (number_field_read(field, nullptr, float_range(), &v, true) == 1) quick_value_chng(type, slot, (float)v);
}

bool quick_fields_read(std::initializer_list<Quick_field> fields, std::vector<Quick_slot> *out) {
  Field_reader f;
  for (const Quick_field &q : fields) {
    // A field the panel hides for the settings chosen is not the user's.
    if (!q.field || !XtIsManaged(q.field) || !XtIsSensitive(q.field)) continue;
    const float v = f.read(q.field, q.range);
    // Fields read before the refused one are already in out, so a caller has to drop the list on
    // false.
    if (!f.ok()) return false;
    out->push_back({q.slot, v});
  }
  return true;
}

void quick_action_buttons(Widget column, const char *create, XtCallbackProc create_cb,
                          const char *chngvar, XtCallbackProc chngvar_cb, const char *help,
                          const char *topic) {
  section_button(column, create, "      Create      ", create_cb, 0);
  if (chngvar) section_button(column, chngvar, "  Apply New Variable  ", chngvar_cb, 0);
  // The topic's address itself becomes the client data, so the string has to live as long as the
  // button; a literal does.
  section_button(column, help, "  Help...  ", info_manCB, (long)topic);
}

int quick_geninit(Widget parent, Widget form, int count, int *numbers, int type,
                  Widget (*gen)(Widget), void (*init)(int, int *)) {
  if (!parent && !form) return 0;
  // The local form stays null after gen, so init has to find the new panel through its own state.
  if (!form) gen(parent);
  int defaults = -1;
  if (quick_all_of_type(count, numbers, type))
    init(count, numbers);
  else
    init(1, &defaults);
  return 1;
}

// Builders the derived features' quick-interaction panels share: the
// panel's form with its column, the "Select a Variable" list kept among the
// main window's panel variable lists, the variable the list picked, the
// list showing a part's variable, and the Create / Apply New Variable /
// Help buttons.
#pragma once

#include <X11/Intrinsic.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "derived/quick_panels.h"

// An unmanaged form named form_name in parent holding a managed vertical
// row column prefix + "Column" (returned); the form into *form.
Widget quick_panel_column(Widget parent, const char *form_name, const char *prefix, Widget *form);
// The label prefix + "VarLabel" "Select a Variable" and the scrolled list
// prefix + "VarList" (returned), kept as panel entry's variable list
// showing kind.
Widget quick_var_list(Widget column, const char *prefix, int entry, int kind);
// The same with the label's and the list's names and the label's text given.
Widget quick_var_list_named(Widget column, const char *label_name, const char *label,
                            const char *list_name, int entry, int kind);
// How many items of panel entry's list (of kind) are selected; the one's
// variable table row into *row (-1 unless exactly one).
int quick_var_picked(int entry, int kind, int *row);
// list (of kind) shows the variable of id selected, without notification,
// scrolled to it, every other item deselected; its first row when the
// variable is not listed or not active (none in an empty list).
void quick_var_show(Widget list, int kind, int var_id);
// The text of a text field.
std::string quick_text(Widget w);
// A value field of slot of the panel of type activated: its number applied
// to the selected parts of type (or the defaults); an emptied field changes
// nothing and says nothing (the user has not given a value yet); a text
// that is not a number is refused, and the field shows its last good value
// again (number_field.h).
void quick_field_chng(int type, int slot, Widget field);
// A number field of a quick panel and the slot its number sets.
struct Quick_field {
  Widget field;
  int slot;
  Number_range range = float_range();
};
// What a panel's number fields show, read when its Create is pressed
// (typed without Enter too): each field shown, through the shared field
// reader, into out with its slot.  False at the first field refused (an
// empty one too): its message is shown, it gets its last good value back,
// and nothing is to be made.
bool quick_fields_read(std::initializer_list<Quick_field> fields, std::vector<Quick_slot> *out);
// The buttons "      Create      " (name create), "  Apply New Variable  "
// (chngvar; none when null) and "  Help...  " (help) with topic.
void quick_action_buttons(Widget column, const char *create, XtCallbackProc create_cb,
                          const char *chngvar, XtCallbackProc chngvar_cb, const char *help,
                          const char *topic);
// A panel builder of the feature table: nothing without a parent and a
// panel (form null); the panel built by gen on first use; then filled by
// init from the list when it names parts all of type, else from the type's
// defaults (-1).  1, or 0 when nothing was built.
int quick_geninit(Widget parent, Widget form, int count, int *numbers, int type,
                  Widget (*gen)(Widget), void (*init)(int, int *));

// What the quick-interaction panels of the derived features share: the
// variable a panel's list picked checked for a creation, Create from the
// main list's selection with that variable, Apply New Variable, and one changed field or toggle applied at once
// through the shared quick apply (intr_part_apply.h).  The Motif panels
// live in derived/ui; these functions never touch a widget.
#pragma once

// The variable checks of a panel: PART refuses time variables and
// constants; CONTOUR also refuses element-centred variables, and names
// contours in its constant message.
enum Quick_var_rule { QUICK_VAR_PART = 0, QUICK_VAR_CONTOUR = 1 };

// The variable table row a panel's list picked (selected: how many items
// are selected, row: the one's table row) checked by rule: its id, or -1
// after the message.  The variable becomes Data_variable_name and is
// activated on the servers when it is not active yet.
int quick_variable_pick(int selected, int row, int rule);

// A setting a creation flags besides the variable (slot and value).
struct Quick_slot {
  int slot;
  float value;
};

// Parts of type created from count parents (a dialog action, recorded)
// from the type's defaults with the settings set flagged, then the lists
// refreshed and the new parts selected.
void quick_create_parts(int type, int count, int *numbers, const Quick_slot *set, int nset);
// Create: parts of type from the main list's selection, from the type's
// defaults with the picked variable in slot 50 and the extra settings (at
// most 8), flagged, as a dialog action (recorded), then the lists refreshed and the
// new parts selected.  1, or -1 after the message with nothing created.
int quick_create(int type, int selected, int row, int rule, const Quick_slot *extra = nullptr,
                 int nextra = 0);
// Apply New Variable: the picked variable into pending slot 50, applied to
// the selected parts of type or the type's defaults.  1, or -1.
int quick_var_chng(int type, int selected, int row, int rule);
// A value field of slot activated with the number it holds: applied (1,
// or -1 when the check refused it).
int quick_value_chng(int type, int slot, float value);
// A toggle of slot changed to on (1.0) or off (0.0), applied.  1, or -1.
int quick_toggle_chng(int type, int slot, int on);
// Get Default of the profile and elevated-surface panels: the default
// scale and offset (intrgenpart_scale_default) into *scale and *offset,
// the offset pending in offset_slot with its flag.  1, or -1 after the
// message with nothing written; the caller shows both and applies the
// scale field's text, which carries the offset with it.
int quick_scale_default(int type, int offset_slot, float *scale, float *offset);
// n values into pending slots slot.. (flagged), applied.  1, or -1.
int quick_values_apply(int type, int slot, int n, const float *values);
// True when the list names parts that are all of type (false for the
// single entry -1, the defaults): a panel then shows them, else the
// type's defaults.
bool quick_all_of_type(int count, const int *numbers, int type);

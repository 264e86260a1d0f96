// The logic the vector arrow and tensor glyph quick-interaction panels
// share: which part fills a panel, Create and Apply New Variable with the
// variable picked in the panel's list.  An edited panel field is applied
// at once through the derived features' quick panel logic
// (quick_values_apply, quick_value_chng).  The Motif panels are
// flow/ui/vctarrow_panel and flow/ui/tensor_panel.
#pragma once

#include "derived/quick_panels.h"

// What differs between the panels.
struct Flow_panel_kind {
  int type;                // part type: PART_ARROW or PART_TENSOR
  int feature;             // feature row; the panel's list is code 6 + feature
  int list_kind;           // the kind of variables the list shows
  int var_type;            // the variable type a creation needs
  const char *wrong_type;  // the message for another type
};
extern const Flow_panel_kind Vctarrow_panel_kind;  // vectors, "Please select a VECTOR variable."
extern const Flow_panel_kind Tensor_panel_kind;    // tensors, "Please select a TENSOR variable."

// The part a panel of type is filled from for the selection (count
// numbers): the first when every one is of type, -1 (the defaults) when
// one is not or the selection is the single marker -1; -2 for count 0
// (nothing filled).
int flow_panel_fill_part(int type, int count, const int *numbers);
// The same for the main list's selection; none selected gives -1.
int flow_panel_selected_part(int type);
// The items picked in the panel's list: their count, the one's table row
// into *row (-1 otherwise).
int flow_panel_picked(const Flow_panel_kind &k, int *row);

// The variable of table row `row` when exactly one (selected) is picked
// and it has the kind's type: its name goes to Data_variable_name and it
// is activated when it is not; its id, or -1 after the message.
int flow_panel_variable(const Flow_panel_kind &k, int selected, int row);
// Create: parts of the kind's type from the main list's selection with
// that variable, the extra settings (the panel's typed numbers) and every
// other setting from the type's defaults.  1, or -1 after the message.
int flow_panel_create(const Flow_panel_kind &k, int selected, int row,
                      const Quick_slot *extra = nullptr, int nextra = 0);
// Apply New Variable.  1, or -1 after the message.
int flow_panel_var_chng(const Flow_panel_kind &k, int selected, int row);

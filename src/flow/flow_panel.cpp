// Logic of the arrow and tensor quick-interaction panels (see flow_panel.h).
#include "flow/flow_panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "derived/intr_part_apply.h"
#include "derived/quick_panels.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "variables/variables_dlog.h"

// The panel's list code is 6 + feature, so feature 5 gives list 11 here and feature 6 gives list
// 12 for tensors. list_kind goes to the list query, while var_type is compared with the picked
// variable's type.
const Flow_panel_kind Vctarrow_panel_kind = {PART_ARROW, 5, 2, 1,
                                             "Please select a VECTOR variable."};
const Flow_panel_kind Tensor_panel_kind = {PART_TENSOR, 6, 9, 4,
                                           "Please select a TENSOR variable."};

namespace {

enum { SLOT_VARIABLE = 50 };

}  // namespace

int flow_panel_fill_part(int type, int count, const int *numbers) {
  if (count <= 0 || !numbers) return -2;
  // A lone -1 is a marker and not a part number, so it is answered before the loop looks up types.
  if (count == 1 && numbers[0] == -1) return -1;
  for (int k = 0; k < count; k++)
    if (get_part_type(numbers[k]) != type) return -1;
  return numbers[0];
}

int flow_panel_selected_part(int type) {
  int *numbers = nullptr;
  const int count = intrgenpart_main_selection(&numbers);
  // An empty selection gives -1 here, meaning the defaults; passing count 0 on would give -2,
  // which fills nothing.
  const int part = count ? flow_panel_fill_part(type, count, numbers) : -1;
  free(numbers);
  return part;
}

int flow_panel_picked(const Flow_panel_kind &k, int *row) {
  int single = -1, *several = nullptr, count = 0;
  const int got = var_index_from_list(6 + k.feature, k.list_kind, Var_listbycase, &single,
                                      &several, &count);
  free(several);
  *row = count == 1 ? single : -1;
  // A failed query counts as nothing picked, which flow_panel_variable then refuses because
  // selected is not 1.
  return got < 0 ? 0 : count;
}

int flow_panel_variable(const Flow_panel_kind &k, int selected, int row) {
  if (selected != 1 || !Variables || row < 0 || row >= Var_avail_cnt) {
    disperr("Please select 1 variable to create with.");
    return -1;
  }
  Variable_rec &v = Variables[row];
  if (v.type != k.var_type) {
    disperr(k.wrong_type);
    return -1;
  }
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", v.name);
  if (!v.active) var_active(1, 0);
  return v.id;
}

int flow_panel_create(const Flow_panel_kind &k, int selected, int row, const Quick_slot *extra,
                      int nextra) {
  int *numbers = nullptr;
  const int count = intrgenpart_main_selection(&numbers);
  if (!count) {
    free(numbers);
    disperr("Please select a part to create with.  This part will be the parent part.");
    return -1;
  }
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS];
  char desc[PART_DESC_TEXT] = "";
  char *creation = nullptr;
  part_attributes(-1, k.type, base, nullptr, desc, &creation, 0);
  // A refused variable gives -1 and skips the creation, but control still reaches the frees of
  // creation and numbers below.
  const int id = flow_panel_variable(k, selected, row);
  if (id >= 0) {
    // base keeps the type's defaults while values takes the changes, and flags marks each slot set
    // here; part_create gets all three.
    memcpy(values, base, sizeof values);
    int flags[PART_ATTR_SLOTS] = {};
    values[SLOT_VARIABLE] = (float)id;
    flags[SLOT_VARIABLE] = 1;
    // Extras are written after the variable, so an extra for slot 50 would replace the id; slots
    // outside 0 to PART_ATTR_SLOTS - 1 are skipped.
    for (int e = 0; extra && e < nextra; e++)
      if (extra[e].slot >= 0 && extra[e].slot < PART_ATTR_SLOTS) {
        values[extra[e].slot] = extra[e].value;
        flags[extra[e].slot] = 1;
      }
    part_create(k.type, count, numbers, 0, base, values, desc, creation, flags, 0, 0);
    part_refresh_after_create(k.type, 0);
  }
  free(creation);
  free(numbers);
  return id >= 0 ? 1 : -1;
}

int flow_panel_var_chng(const Flow_panel_kind &k, int selected, int row) {
  const int id = flow_panel_variable(k, selected, row);
  if (id < 0) return -1;
  const float v = (float)id;
  // Only the variable's slot is handed on, as a single float.
  return quick_values_apply(k.type, SLOT_VARIABLE, 1, &v);
}

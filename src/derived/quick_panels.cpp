// Shared logic of the derived features' quick panels (see quick_panels.h).
// Owns nothing: it reads the main list's selection and the variable table
// and writes the command-side pending change (Part_mod_attr and its flags).
#include "derived/quick_panels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "derived/contour.h"
#include "derived/intr_part_apply.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"

// Turns one action in a quick panel into either new parts or a change of settings. A creation runs
// from quick_create through quick_variable_pick to quick_create_parts, which merges the picked
// variable and the extra settings into the type's defaults. A change ends in quick_values_apply,
// which stores values and flags in the pending arrays and then applies them. A picked variable is
// checked before anything is stored or created, so a refused pick leaves pending slots and parts
// as they were.
int quick_variable_pick(int selected, int row, int rule) {
  if (selected != 1 || !Variables || row < 0 || row >= Var_avail_cnt) {
    disperr("Please select 1 variable to create with.");
    return -1;
  }
  Variable_rec &v = Variables[row];
  if (v.type == 3) {
    disperr("Time variable can only be used for particle traces.");
    return -1;
  }
  // Constants skip this test so that they reach their own message below instead of the one about
  // element centered variables.
  if (rule == QUICK_VAR_CONTOUR && v.type != -1 && !check_variable_for_contour_generation(v.id)) {
    disperr("Element centered variables can't be used to create contours.");
    return -1;
  }
  if (v.type == -1) {
    disperr(rule == QUICK_VAR_CONTOUR ? "Constant variables can't be used to create contours."
                                      : "Constant variables can't be used for part creation.");
    return -1;
  }
  // The name is set before var_active, whose arguments do not say which variable is meant; a name
  // longer than the buffer is cut.
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", v.name);
  if (!v.active) var_active(1, 0);
  return v.id;
}

void quick_create_parts(int type, int count, int *numbers, const Quick_slot *set, int nset) {
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS];
  char desc[PART_DESC_TEXT] = "";
  // base keeps the plain defaults while values takes the settings, so part_create gets both, with
  // flags marking the slots that were set.
  part_attributes(-1, type, base, nullptr, desc, nullptr, 0);
  memcpy(values, base, sizeof values);
  int flags[PART_ATTR_SLOTS] = {};
  for (int k = 0; set && k < nset; k++)
    if (set[k].slot >= 0 && set[k].slot < PART_ATTR_SLOTS) {
      values[set[k].slot] = set[k].value;
      flags[set[k].slot] = 1;
    }
  part_create(type, count, numbers, 0, base, values, desc, nullptr, flags, 0, 0);
  part_refresh_after_create(type, 1);
}

int quick_create(int type, int selected, int row, int rule, const Quick_slot *extra, int nextra) {
  int *numbers = nullptr;
  const int count = intrgenpart_main_selection(&numbers);
  if (!count) {
    disperr("Please select a part to create with.  This part will be the parent part.");
    return -1;
  }
  const int id = quick_variable_pick(selected, row, rule);
  if (id < 0) {
    free(numbers);
    return -1;
  }
  Quick_slot set[1 + 8];
  // Entry 0 of set belongs to the variable, which leaves eight for the extras: nextra 10 gives n
  // 8, and -1 gives 0. extra must hold at least n entries.
  const int n = nextra > 8 ? 8 : nextra < 0 ? 0 : nextra;
  set[0] = {SLOT_CREATE_VARIABLE, (float)id};
  for (int k = 0; k < n; k++) set[1 + k] = extra[k];
  quick_create_parts(type, count, numbers, set, 1 + n);
  free(numbers);
  return 1;
}

int quick_var_chng(int type, int selected, int row, int rule) {
  const int id = quick_variable_pick(selected, row, rule);
  if (id < 0) return -1;
  const float v = (float)id;
  return quick_values_apply(type, SLOT_CREATE_VARIABLE, 1, &v);
}

int quick_value_chng(int type, int slot, float value) {
  return quick_values_apply(type, slot, 1, &value);
}

int quick_toggle_chng(int type, int slot, int on) {
  const float v = on ? 1.0f : 0.0f;
  return quick_values_apply(type, slot, 1, &v);
}

int quick_scale_default(int type, int offset_slot, float *scale, float *offset) {
  float s = 1.0f, o = 0.0f;
  if (intrgenpart_scale_default(type, &s, &o) != 1) return -1;
  *scale = s;
  *offset = o;
  // Nothing is applied here: the offset waits in its slot for a later apply of the type.
  Part_mod_attr[offset_slot] = o;
  Part_modchng_flags[offset_slot] = 1;
  return 1;
}

int quick_values_apply(int type, int slot, int n, const float *values) {
  // The whole run must fit before the first write: slot 47 with n 3 fills 47, 48 and 49, while a
  // run past the last slot stores nothing.
  if (slot < 0 || n < 1 || slot + n > PART_ATTR_SLOTS || !values) return -1;
  for (int k = 0; k < n; k++) {
    Part_mod_attr[slot + k] = values[k];
    Part_modchng_flags[slot + k] = 1;
  }
  return intrgenpart_attr_apply(type);
}

bool quick_all_of_type(int count, const int *numbers, int type) {
  if (count < 1 || !numbers || (count == 1 && numbers[0] == -1)) return false;
  for (int k = 0; k < count; k++)
    if (get_part_type(numbers[k]) != type) return false;
  return true;
}

// Color quick panel logic (see color_quick.h).
#include "palette/color_quick.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/screen.h"
#include "derived/intr_part_apply.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/qedit_part.h"

namespace {

// Recolours parts by putting values into Part_mod_attr, raising the matching Part_modchng_flags
// and passing both on to be applied. intrclr_type_chng settles the variable and its palette first,
// so each refusal returns before a slot is written. intrclr_rgbvalue_apply checks nothing itself
// and returns the verdict of the shared apply. Both functions use the same pending arrays.
enum { VAR_VECTOR = 1, VAR_TIME = 3, VAR_COMPLEX_VECTOR = 6, VAR_CONSTANT = -1 };

// Whether every part numbered in list is a particle trace.
bool all_traces(const std::vector<int> &list) {
  // An empty list passes, while a number without a part record fails.
  for (int number : list) {
    const Part_rec *p = part_by_number(number);
    if (!p || p->type != PART_TRACE) return false;
  }
  return true;
}

}  // namespace

int intrclr_type_chng(int what, int selected, int var_row, int component) {
  std::vector<int> list;
  // Any result other than 1 sends the change to the part defaults, with defaults_flag 1.
  const bool any_selected = qedit_selection_or_all_defaults(&list) == 1;
  const int defaults_flag = any_selected ? 0 : 1;
  float key = 0.0f, sub = 0.0f;
  if (what == 1) {
    if (selected != 1 || !Variables || var_row < 0 || var_row >= Var_avail_cnt) {
      disperr("Please select 1 variable to color by.");
      return -1;
    }
    const Variable_rec &v = Variables[var_row];
    if (v.type == VAR_TIME) {
      if (!any_selected) {
        disperr("All part defaults can not be set to color by Time\n"
                "since this variable can only be used for Particle Traces.");
        return -1;
      }
      if (!all_traces(list)) {
        disperr("Only particle trace parts can be colored by a Time variable.");
        return -1;
      }
    }
    if (v.type == VAR_CONSTANT) {
      disperr("Constant variables can't be used to color.");
      return -1;
    }
    snprintf(Data_variable_name, sizeof Data_variable_name, "%s", v.name);
    // The palette key comes with the activation, which may gather the
    // table afresh: the row is looked up again by name.  A failed
    // activation has told the user and leaves the parts as they were.
    if (!v.active) {
      if (var_active(1, 0) < 0) return -1;
      var_row = varindx_by_name(Data_variable_name);
      if (var_row < 0 || !Variables[var_row].active) return -1;
    }
    // Read again by row because v may refer to a table that the activation has replaced.
    const Variable_rec &now = Variables[var_row];
    if (now.palette_id <= 0) {
      disperr("The variable has no palette to color by.");
      return -1;
    }
    key = (float)now.palette_id;
    // Component 2 of a vector stores 2.0; a scalar, or a component outside 0 to 3, stores 0.0.
    if ((now.type == VAR_VECTOR || now.type == VAR_COMPLEX_VECTOR) && component >= 0 &&
        component <= 3)
      sub = (float)component;
    Part_mod_attr[SLOT_COLORBY_SUBPALETTE] = sub;
    Part_modchng_flags[SLOT_COLORBY_SUBPALETTE] = 1;
  }
  // For the constant colour the key is still 0 here, and the subpalette slot stays unflagged.
  Part_mod_attr[SLOT_COLORBY_PALETTE] = key;
  Part_modchng_flags[SLOT_COLORBY_PALETTE] = 1;
  part_apply(PART_SRC_QINTR, PART_MODEL, defaults_flag, Part_mod_attr, Part_modchng_flags,
             Part_mod_desc, 0, nullptr, (int)list.size(), list.data(), 0, 0);
  return 1;
}

int intrclr_rgbvalue_apply(const char *red, const char *green, const char *blue) {
  const char *texts[3] = {red, green, blue};
  for (int c = 0; c < 3; c++) {
    // The colour slots are consecutive, so c = 2 reaches blue. A null text counts as 0.
    Part_mod_attr[SLOT_RGB_R + c] = texts[c] ? (float)atof(texts[c]) : 0.0f;
    Part_modchng_flags[SLOT_RGB_R + c] = 1;
  }
  return intrgenpart_attr_apply(PART_MODEL);
}

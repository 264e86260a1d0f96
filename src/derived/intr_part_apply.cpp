// Quick-interaction apply and default scale (see intr_part_apply.h).
#include "derived/intr_part_apply.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "client/cmd_tables.h"
#include "derived/elevsurf.h"
#include "derived/profile.h"
#include "flow/arrows.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"
#include "variables/variables_dlog.h"

namespace {

enum { SLOT_VAR_TYPE = 46, SLOT_COMP_X = 47, SLOT_COMP_Y = 48, SLOT_COMP_Z = 49,
       SLOT_VAR_ID = 50 };

// The main list's selection, or {-1} with *defaults set when nothing is
// selected, an entry is -1, or (for any_type false) a part is not of type.
std::vector<int> quick_targets(int type, bool any_type, int *defaults) {
  std::vector<int> list = intr_selected_parts();
  *defaults = list.empty();
  for (int n : list)
    if (n == -1 || (!any_type && get_part_type(n) != type)) {
      *defaults = 1;
      break;
    }
  if (*defaults) list.assign(1, -1);
  return list;
}

// The pending change as the check sees it on each target: the target's
// settings with the flagged slots replaced, so that a rule over two slots
// (the surface and side walls of an elevated surface) judges what the part
// would hold.  False after the check's message.
bool change_passes(const Part_rout_rec &rout, int type, const std::vector<int> &targets) {
  for (int n : targets) {
    float merged[PART_ATTR_SLOTS];
    if (part_attributes(n, type, merged, nullptr, nullptr, nullptr, 0) != 1)
      memcpy(merged, Part_mod_attr, sizeof merged);
    for (int s = 0; s < PART_ATTR_SLOTS; s++)
      if (Part_modchng_flags[s]) merged[s] = Part_mod_attr[s];
    if (!rout.check_values(108, Part_modchng_flags, merged)) return false;
  }
  return true;
}

// Feature panel whose variable list a default scale of type reads.
int scale_panel(int type) {
  switch (type) {
    case PART_PROFILE: return 8;
    case PART_ARROW: return 5;
    case PART_ELEVATED: return 7;
    default: return -1;
  }
}

}  // namespace

int intrgenpart_main_selection(int **numbers) {
  int count = 0, *internal = nullptr;
  *numbers = nullptr;
  const int got = part_selected_parts_windep
                      ? part_selected_parts_windep(0, &count, &internal, numbers)
                      : 0;
  free(internal);
  if (got != 1 || count <= 0 || !*numbers) {
    free(*numbers);
    *numbers = nullptr;
    return 0;
  }
  return count;
}

std::vector<int> intr_selected_parts() {
  int *numbers = nullptr;
  const int count = intrgenpart_main_selection(&numbers);
  std::vector<int> list(numbers, numbers + count);
  free(numbers);
  return list;
}

int intrgenpart_attr_apply(int type) {
  if (type < 0 || type >= PART_ROUT_ROWS) return -1;
  const Part_rout_rec &rout = Part_rout[type];
  int defaults = 0;
  std::vector<int> targets = quick_targets(type, type == PART_MODEL, &defaults);
  if (rout.check_values && !change_passes(rout, type, targets)) {
    // The refused change is dropped, and the panel shows the parts as they
    // are again: a change kept pending would be judged again with every
    // later edit of the panel and refused with it.
    part_clear_chngflags(Part_modchng_flags);
    if (Part_apply_windep.partinterf_refresh) Part_apply_windep.partinterf_refresh(type, 0, 1);
    return -1;
  }
  if (defaults) part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
  part_apply(PART_SRC_QINTR, type, defaults, Part_mod_attr, Part_modchng_flags, Part_mod_desc, 0,
             Part_mod_subsetdesc, (int)targets.size(), targets.data(), 0, 0);
  // A defaults change must not stand for a selection: the next selection
  // of parts is recorded in full.
  if (defaults) part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
  part_clear_chngflags(Part_modchng_flags);
  return 1;
}

int intrgenpart_scale_default(int type, float *first, float *second) {
  const int panel = scale_panel(type);
  if (panel < 0 || !first) return -1;
  int defaults = 0;
  std::vector<int> targets = quick_targets(type, false, &defaults);
  float attr[PART_ATTR_SLOTS] = {};
  char desc[PART_DESC_TEXT] = "";
  if (part_attributes(targets[0], type, attr, nullptr, desc, nullptr, 0) != 1) {
    disperr("Error allocating parts to calculate defaults.");
    return -1;
  }
  if (defaults) {
    int single = -1, *several = nullptr, count = 0;
    const int got = var_index_from_list(6 + panel, Main_var_liststype[panel], Var_listbycase,
                                        &single, &several, &count);
    free(several);
    if (got != 1 || !Variables || single < 0 || single >= Var_avail_cnt) {
      disperr("Please select one variable first.");
      return -1;
    }
    if (type == PART_ARROW && Variables[single].type != 1) {
      disperr("Variable for vector arrows must be a Vector.");
      return -1;
    }
    snprintf(Data_variable_name, sizeof Data_variable_name, "%s", Variables[single].name);
    if (!Variables[single].active) {
      // Activation gathers the table again and refreshes every variable
      // list, which clears the panel's choice: the variable is found again
      // by name and chosen again, so that Create takes it.
      var_active(1, 0);
      single = varindx_by_name(Data_variable_name);
      if (single < 0) return -1;
      var_select_in_list(6 + panel, single, Main_var_liststype[panel], Var_listbycase, 0);
    }
    attr[SLOT_VAR_TYPE] = (float)Variables[single].type;
    attr[SLOT_VAR_ID] = (float)Variables[single].id;
  }
  const int var = (int)attr[SLOT_VAR_ID];
  const float cx = std::trunc(attr[SLOT_COMP_X]), cy = std::trunc(attr[SLOT_COMP_Y]),
              cz = std::trunc(attr[SLOT_COMP_Z]);
  float scale = 0.0f, offset = 0.0f;
  if (type == PART_PROFILE)
    default_profile_size(var, cx, cy, cz, &scale, &offset);
  else if (type == PART_ELEVATED)
    default_elev_surf_size(var, cx, cy, cz, &scale, &offset);
  else
    default_arrow_size((int)targets.size(), targets.data(), var, &scale);
  *first = scale;
  if (second && type != PART_ARROW) *second = offset;
  return 1;
}

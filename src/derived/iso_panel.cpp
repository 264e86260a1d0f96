// Isosurface quick-interaction panel logic (see iso_panel.h).
#include "derived/iso_panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "derived/intr_part_apply.h"
#include "derived/iso.h"
#include "derived/iso_interactive.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"

int Isointr_need_partlistreinit = 1;
int *Isointr_part_list = nullptr;
int Isointr_part_cnt = 0;

namespace {

const char *const No_iso_part = "Must have an Isosurface part selected.";

void refresh_editor() {
  if (Part_apply_windep.editor_up && Part_apply_windep.editor_up() &&
      Part_apply_windep.editor_reinit)
    Part_apply_windep.editor_reinit(Part_wrking_cnt, Part_wrking_intnumber, Part_wrking_extnumber);
}

}  // namespace

int intriso_variable_pick(int selected, int row) {
  if (selected != 1 || !Variables || row < 0 || row >= Var_avail_cnt) {
    disperr("Please select 1 variable to create with.");
    return -1;
  }
  Variable_rec &v = Variables[row];
  if (v.type == 3) {
    disperr("Time variable can only be used for particle traces.");
    return -1;
  }
  if (v.type == -1) {
    disperr("Constant variables can't be used for part creation.");
    return -1;
  }
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", v.name);
  if (!v.active) var_active(1, 0);
  return v.id;
}

int intriso_create(int selected, int row, const char *value_text) {
  int *numbers = nullptr;
  const int count = intrgenpart_main_selection(&numbers);
  if (!count) {
    disperr("Please select a part to create with.  This part will be the parent part.");
    return -1;
  }
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS];
  char desc[PART_DESC_TEXT] = "";
  part_attributes(-1, PART_ISOSURFACE, base, nullptr, desc, nullptr, 0);
  const int id = intriso_variable_pick(selected, row);
  if (id < 0) {
    free(numbers);
    return -1;
  }
  memcpy(values, base, sizeof values);
  int flags[PART_ATTR_SLOTS] = {};
  values[ISO_SLOT_TYPE] = 0.0f;
  values[ISO_SLOT_VARIABLE] = (float)id;
  values[ISO_SLOT_VALUE] = value_text ? (float)atof(value_text) : 0.0f;
  flags[ISO_SLOT_TYPE] = flags[ISO_SLOT_VARIABLE] = flags[ISO_SLOT_VALUE] = 1;
  part_create(PART_ISOSURFACE, count, numbers, 0, base, values, desc, nullptr, flags, 0, 0);
  part_refresh_after_create(PART_ISOSURFACE, 1);
  free(numbers);
  return 1;
}

int intriso_var_chng(int selected, int row) {
  const int id = intriso_variable_pick(selected, row);
  if (id < 0) return -1;
  Part_mod_attr[ISO_SLOT_VARIABLE] = (float)id;
  Part_modchng_flags[ISO_SLOT_VARIABLE] = 1;
  return intrgenpart_attr_apply(PART_ISOSURFACE);
}

int intriso_value_chng(const char *text) {
  if (!text || !text[0]) return 0;
  Part_mod_attr[ISO_SLOT_VALUE] = (float)atof(text);
  Part_modchng_flags[ISO_SLOT_VALUE] = 1;
  return intrgenpart_attr_apply(PART_ISOSURFACE);
}

int intriso_interactive_action(int what, int mode) {
  int *numbers = nullptr;
  const int count = intrgenpart_main_selection(&numbers);
  if (!count) {
    disperr(No_iso_part);
    return -1;
  }
  if (what == 0)
    iso_interactive_chng(0, mode, numbers, count, 0);
  else if (what == 1)
    iso_intersliderrange_chng(0, numbers, count, 0);
  else
    iso_interautodelta_chng(0, numbers, count, 0);
  free(numbers);
  refresh_editor();
  return 1;
}

int intriso_interslider_movmnt(int value) {
  if (Isointr_need_partlistreinit) {
    free(Isointr_part_list);
    Isointr_part_cnt = intrgenpart_main_selection(&Isointr_part_list);
    if (!Isointr_part_cnt) {
      disperr(No_iso_part);
      return -1;
    }
    Isointr_need_partlistreinit = 0;
  }
  iso_interslider_movmnt(0, value, Isointr_part_list, Isointr_part_cnt);
  return 1;
}

void intriso_interslider_chng(int value) {
  // A click without a drag moves the value once first.
  if (Isointr_need_partlistreinit && intriso_interslider_movmnt(value) != 1) return;
  iso_interslider_changed(0, Isointr_part_list, Isointr_part_cnt, 2);
  free(Isointr_part_list);
  Isointr_part_list = nullptr;
  Isointr_part_cnt = 0;
  Isointr_need_partlistreinit = 1;
}

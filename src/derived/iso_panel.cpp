// Isosurface quick-interaction panel logic (see iso_panel.h).
#include "derived/iso_panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "derived/intr_part_apply.h"
#include "derived/iso.h"
#include "derived/iso_interactive.h"
#include "derived/quick_panels.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"

// Carries out the quick panel's actions on isosurfaces. Creation and changes of variable or value
// go to the shared quick panel functions, while interactive settings go to target 0 of the
// interactive controls. Menu and field actions take the selection afresh; a slider drag takes it
// once, keeps it in these globals across its movements and drops it on release.
int Isointr_need_partlistreinit = 1;
int *Isointr_part_list = nullptr;
int Isointr_part_cnt = 0;

namespace {

const char *const No_iso_part = "Must have an Isosurface part selected.";

// Both hooks are optional, so each pointer is tested before its call.
void refresh_editor() {
  if (Part_apply_windep.editor_up && Part_apply_windep.editor_up() &&
      Part_apply_windep.editor_reinit)
    Part_apply_windep.editor_reinit(Part_wrking_cnt, Part_wrking_intnumber, Part_wrking_extnumber);
}

}  // namespace

int intriso_variable_pick(int selected, int row) {
  return quick_variable_pick(selected, row, QUICK_VAR_PART);
}

int intriso_create(int selected, int row, float value) {
  // Type 0 makes a surface; interactive mode is written only to parts of that type.
  const Quick_slot extra[2] = {{ISO_SLOT_TYPE, 0.0f}, {ISO_SLOT_VALUE, value}};
  return quick_create(PART_ISOSURFACE, selected, row, QUICK_VAR_PART, extra, 2);
}

int intriso_var_chng(int selected, int row) {
  return quick_var_chng(PART_ISOSURFACE, selected, row, QUICK_VAR_PART);
}

int intriso_value_chng(float value) {
  return quick_value_chng(PART_ISOSURFACE, ISO_SLOT_VALUE, value);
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
    // Cleared only after a non-empty selection, so that a failed start selects again at the next
    // movement.
    Isointr_need_partlistreinit = 0;
  }
  iso_interslider_movmnt(0, value, Isointr_part_list, Isointr_part_cnt);
  return 1;
}

void intriso_interslider_chng(int value) {
  // A click without a drag moves the value once first.
  if (Isointr_need_partlistreinit && intriso_interslider_movmnt(value) != 1) return;
  iso_interslider_changed(0, Isointr_part_list, Isointr_part_cnt, 2);
  // The drag's list is owned here until release; setting the flag again makes the next drag read
  // the new selection.
  free(Isointr_part_list);
  Isointr_part_list = nullptr;
  Isointr_part_cnt = 0;
  Isointr_need_partlistreinit = 1;
}

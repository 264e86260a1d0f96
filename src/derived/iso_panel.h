// The isosurface quick-interaction panel's logic: creating isosurfaces of
// the main list's selection, changing the variable and value of the
// selected isosurfaces, the interactive controls of the quick panel
// (target 0 of iso_interactive.h) and the slider's drag over the parts
// selected at its first movement.  The Motif panel is derived/ui/iso_panel.
#pragma once

#define ISO_PANEL_FEATURE 2  // feature id, and the panel's variable list (kind 13)
#define ISO_PANEL_LIST_KIND 13

extern int Isointr_need_partlistreinit;  // 1 until a slider drag took its parts
extern int *Isointr_part_list;           // the parts a slider drag works on (heap)
extern int Isointr_part_cnt;

// The variable table row the panel's list names (selected: how many items
// are selected, row: the one's row) checked for an isosurface: its id, or
// -1 after the message.  A variable not active yet is activated.
int intriso_variable_pick(int selected, int row);
// Create: isosurfaces of the selected parts with that variable and the
// value.  1, or -1 after the message.
int intriso_create(int selected, int row, float value);
// Apply New Variable.  1, or -1 after the message.
int intriso_var_chng(int selected, int row);
// The value field activated with its number.
int intriso_value_chng(float value);
// The interactive menu (what 0, with the mode), the range fields (1) and
// the delta field (2) for the selected parts.  1, or -1 with nothing
// selected ("Must have an Isosurface part selected.").
int intriso_interactive_action(int what, int mode);
// The slider moved to value (-100..100) or was released there.
int intriso_interslider_movmnt(int value);
void intriso_interslider_chng(int value);

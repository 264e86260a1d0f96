// The common apply of the quick-interaction panels: one pending change of
// the command side (Part_mod_attr and its flags) applied to the parts
// selected in the main part list, or to a part type's defaults; and the
// default scale of the profile, vector arrow and elevated-surface panels.
#pragma once

#include <vector>

// The main part list's selection: its count (0 with none) and its part
// numbers in a heap list the caller frees (null with none).
int intrgenpart_main_selection(int **numbers);
// The same as a list (empty: none).
std::vector<int> intr_selected_parts();

// Checks the pending change with the type's check routine on each target
// (its settings with the flagged slots replaced), then applies it through
// part_apply (source 2).  The target is the main list's selection
// when every selected part is of the type (any type for type 0, the model
// type of the colour and quick-edit controls); otherwise, or with nothing
// selected, the defaults of the type, and the selection recorder forgets
// its last selection.  1 with the flags cleared, or -1 when the check
// refused the change: the flags stay, so the next apply carries it again.
int intrgenpart_attr_apply(int type);

// Default scale (and offset) of type 7 (profile), 8 (vector arrow) or 9
// (elevated surface) for the selected parts of that type, or for the
// variable picked in the type's panel list when the defaults are the
// target.  Writes first (and second for 7 and 9) and returns 1, or returns
// -1 after an error box without writing.
int intrgenpart_scale_default(int type, float *first, float *second);

// Logic of the Color quick panel: colouring the parts selected in the main
// part list (or, with none selected, every part type's defaults) by a
// variable's palette with a vector component, or by their constant colour.
// Changes go through the pending attributes and part_apply, so they are
// recorded as "part:" lines and the parts are rebuilt and redrawn there.
#pragma once

// what 1: colour by the variable of table row var_row (selected: how many
// variables the panel's list has selected), with component (0 magnitude,
// 1 X, 2 Y, 3 Z; used for vectors and complex vectors only); an inactive
// variable is activated first.  what 0: colour by the constant colour.
// 1, or -1 after an error box (nothing applied).
int intrclr_type_chng(int what, int selected, int var_row, int component);
// The three typed colour values (atof; not a number gives 0) as slots 41 to
// 43 of the selection (or the model part defaults), through the quick
// panels' shared apply.  1, or -1 when refused.
int intrclr_rgbvalue_apply(const char *red, const char *green, const char *blue);

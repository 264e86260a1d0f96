// The calculator section's keypad, function lists and guided entry of a
// general function's arguments: what each key and list selection puts into
// the working expression, and the prompt the feedback field shows for the
// next argument.  The widgets are in variables/ui; they reach the fields
// through Var_calc_dialog_calls (var_calc_lib.h).
#pragma once

#define VAR_CALC_KEYS 25  // keypad keys, five rows of five

extern const char *const Var_calc_symbols[VAR_CALC_KEYS];
extern int Calc_guide_function;  // row of Nvc_defs whose arguments are entered
extern int Calc_guide_count;     // arguments entered so far
extern int Calc_guide_waiting;   // 1 while the next argument is awaited

// The symbol of key code 10 x row + column ("" for another code).
const char *var_calc_symbol(int code);
// Inserts the symbol of key code at the expression's insertion point.
void var_calc_select(int code);
// Inserts the math function name and "(".
void var_select_mthfnc(const char *name);
// The general function at list position pos (from 1) chosen: the name and
// expression fields set, the guide started.
void var_select_genfnc(int pos);
// One step of the guide: reset 1 (Clear) forgets it; start > 0 (the
// general list) begins row start - 1; otherwise (Okay, or a selection in
// the active list: from_actvlist 1) the next argument is checked and
// inserted.
void var_create_directions(int start, int reset, int from_actvlist);
// Clear: the expression and name emptied, the lists deselected, the guide reset.
void var_exp_clear();

// Evaluation of one calculator line, NAME = EXPRESSION or an expression
// alone: a general-function call goes to do_func (var_genfunc.h), any
// other text to the servers as a math expression ("compute_math"); the
// outcome is reported, the line recorded, the new variable gathered and
// activated and its definition stored so that it can be computed again.
#pragma once

// The line a command evaluates (heap, owned by the "variables:" processor
// and by var_recompute while they run); null when none.
extern char *Expression;

// Evaluates Expression (from_command 1) or the calculator dialog's fields
// (0).  1, or -1 with Command_proc_err set (a dialog whose overwrite
// question was cancelled gives 0 and no error mark).
int var_evaluate(int from_command);
// Has the case servers compute the math expression over the parts (none:
// the current case alone), the result named name ("" none), replacing
// variable over_id of over_type (-1, -1 none).  *result_type and *value
// receive the first successful case's result.  A Calc_result_code.
int do_math(const char *name, int part_count, const int *parts, const char *expression,
            int over_id, int over_type, int *result_type, float *value);
// Evaluates the stored definition of the active computed variable id again
// with the current command selection; 1, or -1.
int var_recompute(int id);
// Fills the calculator section with the definition of the variable at row
// (its expression, name and parts), or clears it (clear, or a variable
// that is not computed).
void var_createsect_init(int row, int clear);

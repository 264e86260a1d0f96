// The calculator's library of general functions: the 75 rows of Nvc_defs
// (syntax, help text, the code sent to the servers, result kind, parameter
// prompts, codes and dialog actions), the math function names, the prompt
// texts, the look-up of a function by the text in front of its "(", and the
// parser that splits a call into the parameters the general-function
// requests take (var_genfunc.h).
#pragma once

#define NVC_FUNCTIONS 75      // rows of Nvc_defs before its ending row
#define NVC_PROMPTS 59        // texts of Nvc_gen_prompts
#define NVC_MATH 14           // names of Nvc_math before its null entry
#define NVC_PARAM_TEXT 52     // a parameter's text, blanks dropped: 51 characters and the NUL

// Calc_param_kind: what a parsed parameter holds.
enum {
  CALC_KIND_SCALAR = 0,     // a scalar or complex scalar variable
  CALC_KIND_VECTOR = 1,     // a vector or complex vector variable
  CALC_KIND_NUMBER = 3,     // a typed number (or a constant's value)
  CALC_KIND_COMPONENT = 9,  // 0 [X], 1 [Y], 2 [Z], 3 magnitude
  CALC_KIND_OMITTED = 10,   // an optional number left out (value -1)
  CALC_KIND_TENSOR = 11     // a tensor variable
};

// Result kinds of a row.
enum { CALC_RESULT_CONSTANT = -1, CALC_RESULT_SCALAR = 0, CALC_RESULT_VECTOR = 1,
       CALC_RESULT_TENSOR = 4, CALC_RESULT_AS_INPUT = 100 };

// The dialog action run for a parameter the user entered, with its
// parameter code: it checks and inserts the parameter; 1, or -1 when it is
// not acceptable yet.
typedef int (*Calc_list_cback)(int code);

struct Calc_function_rec {
  const char *syntax;           // the call as written, "Max(part,variable,component)"
  const char *description;      // help shown while the parameters are entered
  int code;                     // function code sent to the servers, 0..76 (7 and 22 unused)
  int flag;                     // 1
  int result;                   // CALC_RESULT_*
  int nparams;                  // parameters, the leading part list included
  const int *prompts;           // per parameter: index into Nvc_gen_prompts
  const int *params;            // per parameter: Calc_param_code
  const Calc_list_cback *cbacks;  // per parameter: the dialog action
};

extern const Calc_function_rec Nvc_defs[NVC_FUNCTIONS + 1];  // ends with a row of zeros
extern const char *const Nvc_math[NVC_MATH + 1];             // ends with null
extern const char *const Nvc_gen_prompts[NVC_PROMPTS];

// What the calculator section of the variables dialog lends the logic: its
// fields and lists.  The dialog fills these when it is built; unfilled
// entries behave as a dialog that does not exist (empty fields, nothing
// shown).
struct Var_calc_dialog_calls_rec {
  // The working expression and the new name (owned by the dialog, valid
  // until the next call), or null.
  const char *(*expression)();
  const char *(*new_name)();
  // Inserts text at the cursor and puts the cursor behind it.
  void (*insert)(const char *text);
  // Whether the main part list has a selection.
  int (*parts_selected)();
  // Fills the working expression (insertion point at its end), the new
  // name and the feedback text; null leaves a field as it is.
  void (*set_fields)(const char *expression, const char *name, const char *feedback);
  // Deselects every item of the active-variable, math and general lists.
  void (*deselect_lists)();
  // After a successful evaluation: clear 1 empties the working expression,
  // 0 only deselects the variable and function lists; new_row is the row of
  // a new named variable (-1 none) to make current in the available list.
  void (*evaluated)(int clear, int new_row);
};
extern Var_calc_dialog_calls_rec Var_calc_dialog_calls;

// Row of Nvc_defs called by text (the text in front of its first "(", matched
// with the beginning of each syntax text, case counting), or -1.
int var_checkfor_genfunc(const char *text);
// Splits the call text of row into its parameters.  part_count null: part
// parameters are accepted without gathering parts.  The arrays (one entry
// per parameter of the row) and the part list are the caller's to free.
// 1, or -1 after showing the reason (nothing left allocated).
int var_parse_gen_func(const char *text, int row, int *part_count, int **parts, int *nparams,
                       float **values, int **kinds, int **types, int from_command);
// Checks the parameter at position pos (0 the part list) and fills its
// entries (pos - 1) of values, kinds and types; 1 or -1 after showing why.
int var_check_genfunc_param(int row, int pos, const char *text, int *part_count, int **parts,
                            float *values, int *kinds, int *types, int from_command);
// 1 when parameter code accepts a variable of type; else -1, and with show
// 1 the message.
int var_check_variable(int code, int type, int show);
// The dialog action of a part parameter: after "," or "(" the working
// expression gets "plist" (parts selected in the main part list) or
// "allplist"; 1.
int var_create_getparts();
// The parameter actions of the rows: parts (var_create_getparts), a
// component (accepted as typed), a variable from the calculator's active
// list checked against the code (var_select_actvar), a typed number.
int var_calc_pick_parts(int code);
int var_calc_pick_component(int code);
int var_calc_pick_variable(int code);
int var_calc_pick_none(int code);
// Marks the variable option menus of the part dialogs and the trace
// animation's head-variable menu for rebuilding; 1.
int var_info_updtneeded();

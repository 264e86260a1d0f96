// Keypad, function lists and guided argument entry of the calculator
// section (see var_calc_guide.h).  Owns the guide's three counters; the
// fields belong to the dialog.
#include "variables/var_calc_guide.h"

#include <string>

#include "variables/var_calc_lib.h"
#include "variables/variables_dlog.h"

// Turns keypad and list choices into expression text and leads the user through the arguments of a
// general function. Choosing a function writes its name and "(" and starts the guide; each later
// step runs the callback of the argument that is due, adds "," or ")", and shows the next prompt.
// The three counters below carry the state between steps, and Clear sets them to 0.
const char *const Var_calc_symbols[VAR_CALC_KEYS] = {
    "[X]", "[Y]", "[Z]", "^", "(",  "7", "8", "9", "/", ")", "4", "5", "6",
    "*",   "[",   "1",   "2", "3",  "-", "]", "0", ".", "e", "+", "PI"};
int Calc_guide_function = 0;
int Calc_guide_count = 0;
int Calc_guide_waiting = 0;

#define VAR_PROMPT_COMPONENT 16   // the argument is a vector component
#define VAR_PROMPT_TENSOR_PART 43 // the argument is one of six tensor components

static void insert(const char *text) {
  if (text && text[0] && Var_calc_dialog_calls.insert) Var_calc_dialog_calls.insert(text);
}

static void set_fields(const char *expression, const char *name, const char *feedback) {
  if (Var_calc_dialog_calls.set_fields) Var_calc_dialog_calls.set_fields(expression, name, feedback);
}

const char *var_calc_symbol(int code) {
  // Code 23 is row 2, column 3, so index 5 * 2 + 3 = 13, the "*" key.
  const int row = code / 10, col = code % 10;
  if (code < 0 || row > 4 || col > 4) return "";
  return Var_calc_symbols[5 * row + col];
}

void var_calc_select(int code) { insert(var_calc_symbol(code)); }

void var_select_mthfnc(const char *name) {
  if (!name || !name[0]) return;
  insert((std::string(name) + "(").c_str());
}

void var_select_genfnc(int pos) {
  if (pos < 1 || pos > NVC_FUNCTIONS) return;
  const Calc_function_rec &f = Nvc_defs[pos - 1];
  const char *n = Var_calc_dialog_calls.new_name ? Var_calc_dialog_calls.new_name() : nullptr;
  const char *e = Var_calc_dialog_calls.expression ? Var_calc_dialog_calls.expression() : nullptr;
  const bool has_name = n && n[0], has_expr = e && e[0];
  std::string name(f.syntax);
  name = name.substr(0, name.find('('));
  // A name the user typed is kept while the expression is still empty.
  set_fields((name + "(").c_str(), !has_name || has_expr ? name.c_str() : nullptr, nullptr);
  var_create_directions(pos, 0, 0);
}

static void show_prompt() {
  const Calc_function_rec &f = Nvc_defs[Calc_guide_function];
  std::string text;
  // Once the count reaches nparams the text stays empty, which clears the last prompt.
  if (Calc_guide_count < f.nparams)
    text = std::string(f.description) + "\n\n" + Nvc_gen_prompts[f.prompts[Calc_guide_count]];
  set_fields(nullptr, nullptr, text.c_str());
}

void var_create_directions(int start, int reset, int from_actvlist) {
  if (reset) {
    Calc_guide_function = Calc_guide_count = Calc_guide_waiting = 0;
    set_fields(nullptr, nullptr, "");
    return;
  }
  if (start > 0 && start <= NVC_FUNCTIONS) {
    Calc_guide_function = start - 1;
    Calc_guide_waiting = 1;
    Calc_guide_count = 0;
    show_prompt();
    return;
  }
  if (!Calc_guide_waiting && from_actvlist) {
    var_select_actvar(8);  // a free operand: any variable but Time
    return;
  }
  // Okay before any function was chosen (or after Clear): nothing to enter.
  if (!Calc_guide_waiting && Calc_guide_count == 0) return;
  const Calc_function_rec &f = Nvc_defs[Calc_guide_function];
  Calc_guide_count++;
  if (Calc_guide_count >= 1 && Calc_guide_count <= f.nparams) {
    const int k = Calc_guide_count - 1;
    // A refused argument takes the count back, so the next step tries the same one again.
    if (f.cbacks[k](f.params[k]) == -1) {
      Calc_guide_count--;
      Calc_guide_waiting = 1;
      return;
    }
    if (Calc_guide_count == f.nparams) {
      insert(")");
      Calc_guide_waiting = 0;
    } else if (f.prompts[Calc_guide_count] == VAR_PROMPT_COMPONENT) {
      // For "Max(plist,p" the count is 2 and the component is next. A vector gets ","; a scalar
      // has no component, so ")" closes the call and the extra step brings the count to nparams,
      // 3.
      if (Vartype_last_picked == 1) {
        insert(",");
        Calc_guide_waiting = 1;
      } else {
        insert(")");
        Calc_guide_waiting = 0;
        Calc_guide_count++;
      }
    } else if (f.prompts[Calc_guide_count] == VAR_PROMPT_TENSOR_PART) {
      // A whole tensor stands for all six components: the count goes from 2 to 7, the nparams of
      // TensorTresca, and the five remaining prompts are skipped.
      if (Vartype_last_picked == 4) {
        insert(")");
        Calc_guide_waiting = 0;
        Calc_guide_count += 5;
      } else {
        insert(",");
        Calc_guide_waiting = 1;
      }
    } else {
      insert(",");
      Calc_guide_waiting = 1;
    }
  }
  show_prompt();
}

// The guide is reset last, which also empties the feedback field.
void var_exp_clear() {
  set_fields("", "", nullptr);
  if (Var_calc_dialog_calls.deselect_lists) Var_calc_dialog_calls.deselect_lists();
  var_create_directions(0, 1, 0);
}

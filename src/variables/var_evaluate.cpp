// Calculator evaluation (see var_evaluate.h).  Owns Expression.  One
// evaluation runs start to end within var_evaluate; a failed one leaves no
// variable, no recorded line and no stored definition behind.
#include "variables/var_evaluate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/cmd_tables.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"
#include "variables/var_calc_lib.h"
#include "variables/var_dependency.h"
#include "variables/var_gather.h"
#include "variables/var_genfunc.h"
#include "variables/var_table.h"

// The command line that var_evaluate reads when called from a command; null is treated as an empty
// line. var_recompute swaps in a line of its own and puts the old pointer back afterwards.
char *Expression = nullptr;

#define VAR_TABLE_LIMIT 300  // rows the variable table may hold before a new name is refused

// ---- compute_math ---------------------------------------------------------------------

// The "compute_math" exchange on case Case_num: a Calc_result_code, and on
// 0 the result type (and a constant's value).
static int compute_math(const char *name, const std::vector<int> &parts, const char *expression,
                        int over_sid, int over_type, int *type, float *value) {
  Calc_wire w(Isockt[Case_num]);
  w.kw("compute_math");
  w.i((int)parts.size());
  // The server answers the part count before it gets the numbers; -1 here ends the exchange with
  // nothing more sent.
  if (w.ri() == -1) return CALC_REFUSED;
  if (!parts.empty()) w.ints(parts.data(), (int)parts.size());
  w.str(expression, 0);
  const bool named = name && name[0];
  // A named result sends 1 and the name and waits for a reply; an unnamed one sends 0 and must not
  // wait. A nonzero reply means the name is taken, unless w.ok shows that the exchange itself
  // failed.
  if (named) {
    w.i(1);
    w.str(name, 0);
    if (w.ri() != 0) return w.ok ? CALC_NAME_IN_USE : CALC_FAILED;
  } else {
    w.i(0);
  }
  w.i(over_sid);
  w.i(over_type);
  int v = w.ri();
  if (!w.ok) return CALC_FAILED;
  if (v == 1) return CALC_COMPLEX;
  if (v == 2) return CALC_MEASURED;
  if (w.ri() != 0) return w.ok ? CALC_UNKNOWN_NAMES : CALC_FAILED;
  v = w.ri();
  if (!w.ok) return CALC_FAILED;
  // Here 1 means go on, unlike the status replies around it where 0 does; any other value is
  // handed back as the result code.
  if (v != 1) return v;
  w.ri();
  int result = w.ri(), valid = w.ri(), node = w.ri(), further = w.ri();
  if (!w.ok) return CALC_FAILED;
  // A replaced variable must keep its type: an expression yielding a vector (1) cannot overwrite a
  // scalar (0). Without a variable to replace, over_sid is -1 and the test is skipped.
  if (over_sid != -1 && result != over_type) return CALC_REPLACE_TYPE;
  if (((result == 0 || result == 1) && valid == 0) || (node != 0 && valid == 0))
    return CALC_NEEDS_PARTS;
  if (further != 0) return further;
  *type = result;
  // Scalars and vectors need a name to be stored under. An unnamed constant goes on, since its
  // value can simply be shown.
  if (!named && result == 0) return CALC_NEEDS_NAME_SCALAR;
  if (!named && result == 1) return CALC_NEEDS_NAME_VECTOR;
  // A new variable brings three more status replies, an overwritten one two. Reading the wrong
  // number would put the constant's value below out of step.
  for (int k = 0; k < (over_sid == -1 ? 3 : 2); k++) {
    v = w.ri();
    if (!w.ok) return CALC_FAILED;
    if (v != 0) return v;
  }
  if (result == -1) *value = w.rf();
  return w.ok ? 0 : CALC_FAILED;
}

int do_math(const char *name, int part_count, const int *parts, const char *expression,
            int over_id, int over_type, int *result_type, float *value) {
  *result_type = -1;
  *value = 0.0f;
  std::vector<int> list = calc_part_list(part_count, parts);
  const bool with_parts = part_count > 0;
  // The cases to ask: the current one without parts, else those holding
  // the parts (one when they all lie in one case).
  int first_case = 0, last_case = MAX_CASES - 1;
  if (!with_parts) {
    first_case = last_case = Case_num;
  } else {
    int only = -2;
    // Here only is -2 before a part is found, a case index while the parts agree, and -1 once they
    // differ. Parts on cases 0 and 0 give 0, so one case is asked; parts on 0 and 2 give -1 and
    // the full range stays.
    for (int n : list) {
      Part_rec *p = n > 0 && n < MAX_PART_NUMBER ? part_by_number(n) : nullptr;
      if (!p) continue;
      only = only == -2 ? p->case_index : only == p->case_index ? only : -1;
    }
    if (only >= 0) first_case = last_case = only;
  }
  // The loop moves the global Case_num because compute_math picks its channel by it; it must be
  // put back before the function returns.
  const int keep_case = Case_num;
  int first_code = -1, ok_case = -1;
  float ok_value = 0.0f;
  int ok_type = -1;
  for (int c = first_case; c <= last_case && c >= 0 && c < MAX_CASES; c++) {
    if (ok_case >= 0 && ok_type == -1) break;  // a constant stops the asking
    if (!Case_info[c].active) continue;
    std::vector<int> mine;
    for (int n : list) {
      Part_rec *p = n > 0 && n < MAX_PART_NUMBER ? part_by_number(n) : nullptr;
      // Discrete parts are left out of the request, so a case that holds nothing else is skipped.
      if (p && p->case_index == c && p->type != PART_DISCRETE) mine.push_back(n);
    }
    int code = CALC_FAILED;
    if (!mine.empty()) {
      std::vector<int> flags(mine.size());
      Case_num = c;
      std::vector<int> kept;
      // The server flags which parts it can use, and the unflagged ones are removed. A result of 0
      // or less leaves kept empty and is recorded as a failure of the exchange, not as unusable
      // parts.
      const int checked = check_back_parts((int)mine.size(), mine.data(), flags.data());
      if (checked > 0)
        for (size_t k = 0; k < mine.size(); k++)
          if (flags[k]) kept.push_back(mine[k]);
      if (kept.empty()) {
        // Parts the server takes none of (a particle trace) are said, never
        // passed over in silence.
        if (first_code == -1) first_code = checked > 0 ? CALC_NO_USABLE_PARTS : CALC_FAILED;
        continue;
      }
      mine.swap(kept);
    } else if (with_parts) {
      continue;
    }
    Case_num = c;
    // Online is indexed from 1 and the case arrays from 0, hence c + 1 beside Isockt[c].
    if (!Online[c + 1] || ccbroken(Isockt[c])) {
      if (first_code == -1) first_code = code;
      continue;
    }
    int over_sid = -1;
    if (over_id != -1) {
      // Looked up inside the loop, after Case_num is set, because the same variable has a
      // different server id on each case. One this case lacks is sent as -1, which means no
      // replacement.
      over_sid = calc_server_id((float)over_id);
      if (over_sid < 0) over_sid = -1;
    }
    int type = -1;
    float v = 0.0f;
    code = compute_math(name, mine, expression, over_sid, over_type, &type, &v);
    if (first_code == -1) first_code = code;
    // Type and value come from the first case that succeeds. Later cases are still asked unless
    // the result is a constant, so that the variable is computed on their parts too.
    if (code == 0 && ok_case < 0) {
      ok_case = c;
      ok_type = type;
      ok_value = type == -1 ? v : 0.0f;
    }
  }
  Case_num = keep_case;
  // One success outweighs failures elsewhere; the kept code is reported when no case succeeded.
  if (ok_case < 0) return first_code == -1 ? CALC_FAILED : first_code;
  *result_type = ok_type;
  *value = ok_value;
  // What was made from the overwritten variable has to follow its new values: the list is set to
  // the variable, widened to its dependants and then executed.
  if (over_id != -1) {
    set_dependency_to_variable(over_type, over_id);
    update_var_part_dependency();
    execute_and_update_dependency();
  }
  return ok_type == -1 && !(name && name[0]) ? CALC_CONSTANT_SHOWN : CALC_OK;
}

// ---- one line ---------------------------------------------------------------------------

static int failed(const char *message) {
  // Reports and returns -1 in one step, so that callers can leave with it directly. The flag must
  // be set as well, because var_recompute judges the outcome by Command_proc_err and not by the
  // return value.
  if (message && message[0]) disperr(message);
  Command_proc_err = 1;
  return -1;
}

static std::string trimmed(const std::string &s) {
  // Strips blanks but not tabs: "  a b " has its first other character at 2 and its last at 4,
  // which gives the 3 characters "a b". A string of blanks becomes empty.
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The parts of a math expression: the command's selection, or the main
// part list's (which may be empty).  false after the message.
static bool math_parts(int from_command, std::vector<int> *out) {
  if (from_command) {
    if (Cmd_part_wrking_cnt <= 0 || !Cmd_part_wrking_extnumber) {
      disperr("No parts selected for variable creation.");
      return false;
    }
    out->assign(Cmd_part_wrking_extnumber, Cmd_part_wrking_extnumber + Cmd_part_wrking_cnt);
    return true;
  }
  // An empty selection is no error here, unlike for a command: out stays empty and do_math then
  // asks the current case without parts. Both arrays are released here once the numbers are
  // copied.
  int count = 0, *internal = nullptr, *numbers = nullptr;
  if (part_selected_parts_windep &&
      part_selected_parts_windep(0, &count, &internal, &numbers) == 1 && count > 0 && numbers)
    out->assign(numbers, numbers + count);
  free(internal);
  free(numbers);
  return true;
}

int var_evaluate(int from_command) {
  if (Case_num < 0 || Case_num >= MAX_CASES || !Online[Case_num + 1])
    return failed("Variable Evaluate: Must be connected to the server.");
  std::string name, expr;
  if (from_command) {
    std::string line = Expression ? Expression : "";
    size_t start = line.find_first_not_of(' ');
    line = start == std::string::npos ? "" : line.substr(start);
    // The first equals sign splits the line: "speed = 2*x" gives the name "speed" and the
    // expression "2*x". Without one the whole line is the expression and no name is set.
    size_t eq = line.find('=');
    if (eq != std::string::npos) {
      name = trimmed(line.substr(0, eq));
      if (name.empty()) return failed("Expression syntax incorrect. No variable name.");
      expr = line.substr(eq + 1);
      size_t s = expr.find_first_not_of(' ');
      expr = s == std::string::npos ? "" : expr.substr(s);
    } else {
      expr = line;
    }
    if (expr.empty()) return failed("No expression specified.");
  } else {
    const Var_calc_dialog_calls_rec &d = Var_calc_dialog_calls;
    const char *e = d.expression ? d.expression() : nullptr;
    if (!e || !e[0]) return failed("Please enter an expression in the Working Expression area.");
    expr = e;
    const char *n = d.new_name ? d.new_name() : nullptr;
    name = trimmed(n ? n : "");
  }
  int over_id = -1, over_type = -1, over_computed = -1;
  if (!name.empty()) {
    if (check_for_reserve_chars(name.c_str())) {
      reserve_char_error();
      Command_proc_err = 1;
      return -1;
    }
    if (name.size() > VAR_NAME_LEN - 1)
      return failed("Variable names must not be longer than 19 characters.");
    int r = varindx_by_name(name.c_str());
    if (r >= 0) {
      int type = 0;
      if (varinfo(r, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr) < 0)
        return failed("Error getting variable info.");
      over_computed = Variables[r].computed;
      if (over_computed == 0)
        return failed("Only 'Computed' variables can be overwritten. The\nvariable name "
                      "specified is for a 'Given' variable.");
      // Declining is not a failure, so 0 is returned and Command_proc_err is left alone. Commands
      // overwrite without asking.
      if (over_computed == 1 && !from_command &&
          !warn("Variable already exists and will be overwritten."))
        return 0;
      over_id = Variables[r].id;
      over_type = type;
    } else if (Var_avail_cnt >= VAR_TABLE_LIMIT) {
      return failed("Sorry, you have reached the maximum number of variables         \nallowed.  "
                    "Please remove any newly created variables that you do \nnot need by "
                    "deactivating them and then try the evaluation again.");
    }
  }
  // Line breaks become blanks because the expression is recorded below as part of a single command
  // line.
  for (char &ch : expr)
    if (ch == '\n') ch = ' ';
  // A row of 0 or more selects a general function, parsed here and run by do_func; otherwise the
  // text goes to the server as plain math through do_math.
  const int row = var_checkfor_genfunc(expr.c_str());
  int np = 0, nparams = 0, *plist = nullptr, *kinds = nullptr, *types = nullptr;
  float *values = nullptr;
  std::vector<int> parts;
  if (row >= 0) {
    const int result = Nvc_defs[row].result;
    if (name.empty() && result != CALC_RESULT_CONSTANT)
      return failed("Functions that don't produce a constant must\nhave a variable description.  "
                    "Please enter one.");
    // Checked before anything is sent, so a mismatch leaves the old variable untouched. A function
    // whose result follows its input is refused here just for a constant; plain math gets its type
    // check in compute_math.
    if (over_id != -1 && ((result == 0 && over_type != 0) || (result == 1 && over_type != 1) ||
                          (result == CALC_RESULT_AS_INPUT && over_type == -1)))
      return failed(calc_result_message(CALC_REPLACE_TYPE));
    if (var_parse_gen_func(expr.c_str(), row, &np, &plist, &nparams, &values, &kinds, &types,
                           from_command) < 0) {
      Command_proc_err = 1;
      return -1;
    }
    // Copied because plist is freed right after the call, while the parts are still needed for
    // recording and for the stored definition.
    parts.assign(plist, plist + np);
  } else if (!math_parts(from_command, &parts)) {
    Command_proc_err = 1;
    return -1;
  }
  set_working_cursor("**Working...**");
  int code;
  int result_type = -1;
  float value = 0.0f;
  const char *nm = name.empty() ? nullptr : name.c_str();
  if (row >= 0) {
    if (parts.empty()) {
      // The negative code keeps the error branch below from showing a second message after this
      // one.
      code = -1;
      disperr("Parts not selected to evaluate function.");
    } else {
      code = do_func(Nvc_defs[row].code, nm, np, plist, nparams, kinds, values, over_id, &value);
      if (code == CALC_CONSTANT_SHOWN) result_type = -1;
    }
  } else {
    code = do_math(name.c_str(), (int)parts.size(), parts.data(), expr.c_str(), over_id,
                   over_type, &result_type, &value);
  }
  free(plist);
  free(values);
  free(kinds);
  free(types);
  if (code == CALC_OK) {
    char text[1200];
    // The precision cuts the expression at 1000 characters, which leaves room in the 1200 for the
    // words or number around it.
    snprintf(text, sizeof text, "Executed equation/function %.1000s.", expr.c_str());
    caddtxt(text);
  } else if (code == CALC_CONSTANT_SHOWN) {
    char text[1200];
    if (value == Undefined)
      snprintf(text, sizeof text, "%.1000s = Undefined", expr.c_str());
    else
      snprintf(text, sizeof text, "%.1000s = %12.4e", expr.c_str(), value);
    // Into the working expression; without the dialog, into the message
    // window, so that the value is seen.
    if (Var_calc_dialog_calls.set_fields)
      Var_calc_dialog_calls.set_fields(text, nullptr, nullptr);
    else
      caddtxt(text);
  }
  if (code != CALC_OK && code != CALC_CONSTANT_SHOWN) {
    unset_working_cursor();
    // Codes of 0 or less and CALC_REFUSED get no message here, but the command is still marked as
    // failed.
    if (code > 0 && code != CALC_REFUSED) disperr(calc_result_message(code));
    Command_proc_err = 1;
    return -1;
  }
  if (!from_command && Recrdr == 1) {
    const int cat = cmd_find_category("variables:");
    // The part selection is recorded before the evaluate line, because a replayed command takes
    // its parts from the selection made before it.
    if (!parts.empty()) part_rec_selparts(cat, (int)parts.size(), parts.data(), 0);
    std::string line = name.empty() ? "variables: evaluate " + expr
                                    : "variables: evaluate " + name + " = " + expr;
    cmdrec(line.c_str());
  }
  int new_row = -1;
  if (!name.empty()) {
    // A new name has to be entered in the table, and so does one whose row has computed 2. The row
    // is then looked up by name again, since a new variable had none before.
    if (over_id == -1 || over_computed == 2) {
      if (new_variable(name.c_str()) < 0) disperr("Error, couldn't find new variable to activate it.");
    }
    int r = varindx_by_name(name.c_str());
    if (r >= 0) {
      int count = (int)parts.size();
      int *pl = parts.empty() ? nullptr : parts.data();
      char *e = const_cast<char *>(expr.c_str());
      // The last argument 1 stores the parts and expression; var_recompute and var_createsect_init
      // pass 0 to read them back.
      if (varinfo_computed(r, &count, &pl, &e, 1) < 0)
        disperr("Error setting variable part and expression information.");
      if (over_id == -1) new_row = r;
    }
  }
  // A constant just written into the working expression stays there to be
  // read; otherwise a general function or a named line empties the field.
  if (Var_calc_dialog_calls.evaluated)
    Var_calc_dialog_calls.evaluated(code != CALC_CONSTANT_SHOWN && (row >= 0 || !name.empty()),
                                    new_row);
  unset_working_cursor();
  return 1;
}

int var_recompute(int id) {
  int r = -1;
  // The row must be active as well as match the id; an inactive variable is treated like an
  // unknown one and gives -1.
  for (int k = 0; Variables && k < Var_avail_cnt; k++)
    if (Variables[k].id == id && Variables[k].active) r = k;
  if (r < 0 || Variables[r].computed != 1) return -1;
  int count = 0, *parts = nullptr;
  char *expr = nullptr;
  if (varinfo_computed(r, &count, &parts, &expr, 0) < 0 || !expr) {
    free(parts);
    free(expr);
    disperr("var_recompute: Variable recompute failed, memory allocation problem.");
    return -1;
  }
  // Rebuilding the line as "name = expression" sends var_evaluate down its overwrite path, since
  // the name is already in the table. Calling it as a command avoids both the question and the
  // recording.
  std::string line = std::string(Variables[r].name) + " = " + expr;
  free(parts);
  free(expr);
  char *keep = Expression;
  Expression = strdup(line.c_str());
  if (!Expression) {
    Expression = keep;
    disperr("var_recompute: Variable recompute failed, memory allocation problem.");
    return -1;
  }
  // Cleared first so that the flag tested at the end reflects this evaluation and not an earlier
  // command.
  Command_proc_err = 0;
  var_evaluate(1);
  free(Expression);
  Expression = keep;
  return Command_proc_err ? -1 : 1;
}

void var_createsect_init(int row, int clear) {
  auto set = Var_calc_dialog_calls.set_fields;
  if (!set) return;
  // A given variable has no expression to show, so its fields are emptied just as for a clear
  // request or a row outside the table.
  if (clear || !Variables || row < 0 || row >= Var_avail_cnt || Variables[row].computed == 0) {
    set("", "", "");
    return;
  }
  int count = 0, *parts = nullptr;
  char *expr = nullptr;
  if (varinfo_computed(row, &count, &parts, &expr, 0) < 0) {
    disperr("Error getting variable part and expression information.");
    return;
  }
  std::string feedback;
  if (count > 0) {
    feedback = "Parts used to create variable were:\n";
    for (int k = 0; k < count; k++) {
      char entry[40];
      // A stored part number of -1 stands for all parts and is shown as words.
      if (parts[k] == -1)
        snprintf(entry, sizeof entry, "%s ", "All Existing Parts");
      else
        snprintf(entry, sizeof entry, "%d ", parts[k]);
      feedback += entry;
      // Breaks the list after 16 entries and then after every 15 more, that is after entries 16,
      // 31, 46 and so on.
      if (k + 1 == 16 || (k + 1 > 16 && (k + 1 - 16) % 15 == 0)) feedback += "\n";
    }
  }
  set(expr ? expr : "", Variables[row].name, feedback.c_str());
  free(parts);
  free(expr);
}

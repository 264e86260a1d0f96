// The "variables:" category: activation and deactivation by name,
// evaluating calculator lines, the working variable selection that later
// lines of other categories act on (by names between select_varname_begin
// and select_varname_end, or from the detail editor's list), the phase
// angle of a transient response variable and the constants files.  Owns
// the name selection mode; the working selection itself is defined with
// the constants files (var_bkup.h).
#include "variables/variables_cmdproc.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "client/context_map.h"
#include "model/variables.h"
#include "variables/var_activate.h"
#include "variables/var_bkup.h"
#include "variables/var_evaluate.h"
#include "variables/var_extcfd.h"
#include "variables/var_transresp.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"

// Carries out the lines of the "variables:" category. var_cmdproc receives the id that Cmds_vars
// gives a keyword, has a value asked for where the keyword needs one, and passes the text to a
// helper. Between select_varname_begin and select_varname_end the lines go to name_line instead,
// which appends variable ids to the working selection shared with other categories. Errors pass
// through fail, which sets Command_proc_err; helpers that call code reporting only through that
// flag clear it first and read it afterwards.
int Cmd_var_byname_mode = 0;

namespace {

// Each value is the id of a row in Cmds_vars and a case in var_cmdproc's switch, so a new keyword
// needs an entry in all three places.
enum {
  VARS_ACTIVATE = 0, VARS_DEACTIVATE = 1, VARS_SET_WORKING = 2, VARS_EVALUATE = 3,
  VARS_SELECT_BEGIN = 4, VARS_SELECT_END = 5, VARS_VARNAME_BEGIN = 6, VARS_VARNAME_END = 7,
  VARS_MAINLIST_SELECT = 8, VARS_MODIFY_PARAMETER = 9, VARS_SAVE_CONSTANTS = 10,
  VARS_SAVE_ALL_CONSTANTS = 11, VARS_ACTIVATE_ALL = 12
};

const Cmd_option_rec Set_wrking[] = {
    {"recreate_if_needed", 1}, {"do_not_recreate", 0}, {"to_none", 2}, {"", -99}};

#define WORKING_GROWTH 5  // ids the working selection grows by

// A null message is for failures already shown or answered by the user. The fixed -1 lets a caller
// fail and return in one statement.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// name_line returns this index for a line it has taken, which var_cmdproc turns into 1.
int variables_category() { return cmd_find_category("variables:"); }

// Appends id to the working selection; false (the selection emptied) when
// the array cannot grow.
bool append_working(int id) {
  // Grows in steps: with 5 ids in an array of 5, the next id makes room for 10. A null array
  // starts at 5 whatever size was recorded.
  if (Cmd_var_wrking_cnt >= Cmd_var_wrking_arraysize || !Cmd_var_wrking_extnumber) {
    const int size = Cmd_var_wrking_extnumber ? Cmd_var_wrking_arraysize + WORKING_GROWTH : WORKING_GROWTH;
    int *grown = static_cast<int *>(realloc(Cmd_var_wrking_extnumber, sizeof(int) * (size_t)size));
    if (!grown) {
      report_alloc_failure(__LINE__, __FILE__, "var_cmdproc");
      // A failed realloc leaves the old block allocated, so it is freed here and the pointer,
      // count and size are reset together.
      free(Cmd_var_wrking_extnumber);
      Cmd_var_wrking_extnumber = nullptr;
      Cmd_var_wrking_cnt = Cmd_var_wrking_arraysize = 0;
      return false;
    }
    Cmd_var_wrking_extnumber = grown;
    Cmd_var_wrking_arraysize = size;
  }
  Cmd_var_wrking_extnumber[Cmd_var_wrking_cnt++] = id;
  return true;
}

// The flag and the line hook must change together: either one left set would still send later
// lines to name_line.
void end_name_mode() {
  Cmd_var_byname_mode = 0;
  Cmd_line_taker = nullptr;
}

// The "select_varname_end" line of this category ("variables:" written or
// continued).
bool is_name_end(const char *line) {
  const char *p = line + strspn(line, " \t");
  if (strncasecmp(p, "variables:", 10) == 0) p += 10;
  p += strspn(p, " \t");
  const size_t n = strlen("select_varname_end");
  // The keyword must be followed by a blank or the end of the line, so a variable called
  // "select_varname_end2" still counts as a name.
  return strncasecmp(p, "select_varname_end", n) == 0 && (p[n] == '\0' || isspace((unsigned char)p[n]));
}

// A line in the name selection mode: the whole line names a variable.
int name_line(const char *line) {
  // Left untaken so that it can reach var_cmdproc as a keyword line, whose VARS_VARNAME_END case
  // turns the mode off.
  if (is_name_end(line)) return CMD_LINE_NOT_TAKEN;
  std::string name = line;
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  if (name.compare(0, 2, "??") == 0) {
    // A note to whoever plays the file: shown, then the playback pauses.
    std::string text;
    for (size_t k = 2; k < name.size(); k++) {
      if (name[k] == '\\' && k + 1 < name.size()) {
        text += ' ';
        text += '\n';
        k++;
      } else {
        text += name[k];
      }
    }
    screen_usermesg(text.c_str(), 0, 0);
    cmd_playinterrupt();
    return variables_category();
  }
  const int r = varindx_by_command_name(name.c_str());
  if (r < 0) {
    // An unknown name ends the mode, so the following lines are read as commands again; ids taken
    // from earlier lines stay in the selection.
    end_name_mode();
    return fail("variables: selection - Variable doesn't exist.");
  }
  if (!append_working(Variables[r].id)) {
    end_name_mode();
    return fail("Error allocating memory for variable selection.");
  }
  return variables_category();
}

// The variable name of an "activate" or "deactivate" line into
// Data_variable_name: its first 19 characters without trailing blanks
// (both keywords alike, so that a padded name is found by either).
void take_name(const char *params) {
  if (strlen(params) >= 21) fputs("Variable name too long, adjusting it's length.\n", stderr);
  snprintf(Data_variable_name, sizeof Data_variable_name, "%.19s", params);
  // Trimmed after the cut, since cutting at 19 characters can itself leave blanks at the end.
  for (size_t n = strlen(Data_variable_name); n > 0 && Data_variable_name[n - 1] == ' '; n--)
    Data_variable_name[n - 1] = '\0';
}

bool contains(const std::string &s, const char *what) { return s.find(what) != std::string::npos; }

// A file written before "Pres" and "Temperature" took velocity: such a
// definition still naming momentum is shown to the user first.  true when
// the line may be evaluated.
bool old_form_accepted(const std::string &expr) {
  // Only lines played from a file older than 6.1 are examined. The small addition absorbs float
  // rounding: a version read as 6.0996 still counts as 6.1.
  if (Cmd_play_level <= 0 || Current_cmdfile_version + 0.0005f >= 6.1f) return true;
  const size_t eq = expr.find('=');
  if (eq == std::string::npos) return true;
  const char *p = expr.c_str() + eq + 1;
  while (*p == ' ') p++;
  const bool old_function = strncasecmp(p, "Pres", 4) == 0 || strncasecmp(p, "Temperature", 11) == 0;
  // "P=Pres(1,rho,momentum)" reaches the question, having a comma and no velocity;
  // "P=Pres(1,rho,velocity)" is accepted here. Velocity is looked for in three spellings because
  // contains minds the case.
  if (!old_function || contains(expr, "velocity") || contains(expr, "Velocity") ||
      contains(expr, "VELOCITY") || !contains(expr, ","))
    return true;
  return warn("The function definition changed for Pres() and Temperature(). \nThey now both take "
              "velocity instead of momentum.  Your old command\nlanguage may still be using "
              "momentum.  The best solution is for\nyou to go to the variable calculator and "
              "create this variable \nwith the new definition.  Then you can select continue in "
              "the \ncommand dialog to execute the rest of the command language. At\nthe end of "
              "your session with Quivane you can resave the new   \ncommand language and use the "
              "new command file instead of this one.\nHowever, you will have to edit the new "
              "command file and take out\nthe bad command using Pres(...,momentum,...) or "
              "Temperature(...).\nYou can just execute this command, but Momentum will be used "
              "as\nVelocity.  Do you still want to execute this command?") != 0;
}

int evaluate(const char *params) {
  if (!params[0]) return fail("variables: No expression specified.");
  if (!old_form_accepted(params)) return fail(nullptr);
  // The text travels to var_evaluate in the global Expression, not as an argument. This function
  // makes the copy, then frees it and clears the pointer, so that no later code meets a stale
  // expression.
  Expression = strdup(params);
  if (!Expression) {
    report_alloc_failure(__LINE__, __FILE__, "var_cmdproc");
    return fail("var_cmdprod: Couldn't allocate memory for command.");
  }
  // The outcome is read from this flag alone, so a failure left by an earlier line would otherwise
  // fail this one too.
  Command_proc_err = 0;
  var_evaluate(1);
  free(Expression);
  Expression = nullptr;
  return Command_proc_err ? -1 : 1;
}

int mainlist_select() {
  int single = -1, *several = nullptr, n = 0;
  if (var_index_from_list(0, 5, Var_listbycase, &single, &several, &n) < 0) {
    // On an error the old selection is dropped as well, so later lines cannot act on variables
    // that are no longer the ones selected.
    free(Cmd_var_wrking_extnumber);
    Cmd_var_wrking_extnumber = nullptr;
    Cmd_var_wrking_cnt = Cmd_var_wrking_arraysize = 0;
    return fail("Error getting variable(s) selected in Detail Editor available variable list.");
  }
  // Grows to exactly the number selected; a larger array from before is reused.
  if (n > Cmd_var_wrking_arraysize) {
    int *grown = static_cast<int *>(realloc(Cmd_var_wrking_extnumber, sizeof(int) * (size_t)n));
    if (!grown) {
      free(several);
      free(Cmd_var_wrking_extnumber);
      Cmd_var_wrking_extnumber = nullptr;
      Cmd_var_wrking_cnt = Cmd_var_wrking_arraysize = 0;
      report_alloc_failure(__LINE__, __FILE__, "var_cmdproc");
      return fail("Error allocating memory for command variable selection.");
    }
    Cmd_var_wrking_extnumber = grown;
    Cmd_var_wrking_arraysize = n;
  }
  // For one selected row the list gives only single and several stays null. With nothing selected
  // the loop is skipped, the count becomes 0 and the command still succeeds.
  for (int k = 0; k < n; k++) Cmd_var_wrking_extnumber[k] = Variables[several ? several[k] : single].id;
  Cmd_var_wrking_cnt = n;
  free(several);
  return 1;
}

// "NAME param N=VALUE": the variable, the parameter number (only the phase
// angle can change) and a signed value, the whole of the text after the
// "=" (the blanks around it skipped), read as a number or refused by name.
int modify_parameter(const char *params, int cat_index, const char *keyword) {
  if (!params[0]) return fail("variables: No variable modification information specified.");
  std::string name;
  const char *p = "";
  const int r = command_variable(params, &name, &p);
  if (!*p) return fail("variables: Incorrect variable modification information specified.");
  if (r < 0) return fail("variable: The variable doesn't exist.");
  // Must be set before the recompute, because var_cplxtransresp_chng returns without doing
  // anything while the id is -1.
  Transresp_var_id = Variables[r].id;
  while (*p && !isdigit((unsigned char)*p)) p++;
  if (!*p) return fail("variables: Incorrect variable modification parameter specified.");
  while (isdigit((unsigned char)*p)) p++;
  p += strspn(p, " \t");
  if (*p == '=') p++;
  // For "resp param 3=-45.5" the scan stops at the 3, passes the digits and the "=", and leaves
  // "-45.5". The parameter number is passed over, not compared, and the sign is kept because only
  // the text after it is the value.
  std::string value = p + strspn(p, " \t");
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  if (value.empty()) return fail("variables: Incorrect variable modification value specified.");
  double angle = 0.0;
  // The range is limited to that of a float because the angle is cast to one in the call below.
  if (cmd_word_number(cat_index, keyword, value, float_range(), &angle) < 0)
    return fail("variables: Incorrect variable modification value specified.");
  // var_cplxtransresp_chng returns nothing, so its failure is visible only in this flag.
  Command_proc_err = 0;
  var_cplxtransresp_chng((float)angle, 1);
  free(Expression);
  Expression = nullptr;
  return Command_proc_err ? -1 : 1;
}

}  // namespace

const Cmd_keyword_rec Cmds_vars[] = {
    {"activate", 1, 's', 0, VARS_ACTIVATE, nullptr},
    {"deactivate", 1, 's', 0, VARS_DEACTIVATE, nullptr},
    {"set_working", 2, 's', 0, VARS_SET_WORKING, Set_wrking},
    {"evaluate", 1, 's', 0, VARS_EVALUATE, nullptr},
    {"select_begin", 0, 'b', 0, VARS_SELECT_BEGIN, nullptr},
    {"select_end", 0, 'e', 0, VARS_SELECT_END, nullptr},
    {"select_varname_begin", 0, 'z', 0, VARS_VARNAME_BEGIN, nullptr},
    {"select_varname_end", 0, 'z', 0, VARS_VARNAME_END, nullptr},
    {"get_mainvarlist_select", 0, 'z', 0, VARS_MAINLIST_SELECT, nullptr},
    {"modify_parameter", 1, 's', 0, VARS_MODIFY_PARAMETER, nullptr},
    {"save_constants", 1, 's', 0, VARS_SAVE_CONSTANTS, nullptr},
    {"save_all_constants", 1, 's', 0, VARS_SAVE_ALL_CONSTANTS, nullptr},
    {"activate_all", 0, 'z', 0, VARS_ACTIVATE_ALL, nullptr},
    CMD_KEYWORD_END};

int var_recname_from_id(int var_id, char *name, int size) {
  // A size of 0 or less gives -1 with name untouched. Inactive rows are passed over even when
  // their id matches.
  for (int r = 0; Variables && r < Var_avail_cnt && size > 0; r++)
    if (Variables[r].id == var_id && Variables[r].active) {
      snprintf(name, (size_t)size, "%s", Variables[r].name);
      return 1;
    }
  return -1;
}

int var_cmdproc(CMD_PROC_PARAMS) {
  (void)category, (void)kw_row, (void)ids, (void)nids;
  // Tested before the switch, so that in this mode a line reading "activate" is taken as a
  // variable's name. Only the end keyword gets past.
  if (Cmd_var_byname_mode && cmd_id != VARS_VARNAME_END) {
    const int r = name_line(line);
    return r == CMD_LINE_NOT_TAKEN || r >= 0 ? 1 : -1;
  }
  const char *text = params ? params : "";
  char *answer = nullptr;
  // These keywords cannot work without a value, so one may be asked for. The text can then come
  // from answer, which is why answer is freed only after the switch.
  const bool asks = cmd_id == VARS_ACTIVATE || cmd_id == VARS_DEACTIVATE || cmd_id == VARS_EVALUATE ||
                    cmd_id == VARS_MODIFY_PARAMETER || cmd_id == VARS_SAVE_CONSTANTS ||
                    cmd_id == VARS_SAVE_ALL_CONSTANTS;
  if (asks && cmd_param_asked(&text, &answer, Cmd_no_value_entered) < 0) return fail(nullptr);
  int result = 1;
  switch (cmd_id) {
    case VARS_ACTIVATE:
    case VARS_DEACTIVATE:
      if (!text[0]) {
        result = cmd_bad_parameter(cat_index, keyword);
        break;
      }
      take_name(text);
      if (cmd_id == VARS_ACTIVATE) {
        Command_proc_err = 0;
        if (var_active(1, 1) < 0) result = fail(nullptr);
        break;
      }
      // Unlike var_active above, var_deactive is judged by the flag and not by a return value, so
      // the flag has to be cleared first.
      Command_proc_err = 0;
      var_deactive(1, 0);
      result = Command_proc_err ? -1 : 1;
      break;
    case VARS_SET_WORKING:
    case VARS_SELECT_BEGIN:
    case VARS_SELECT_END:
      break;
    case VARS_EVALUATE: result = evaluate(text); break;
    case VARS_VARNAME_BEGIN:
      // Only the count goes to 0; the array stays allocated and is filled again by the name lines.
      Cmd_var_wrking_cnt = 0;
      Cmd_var_byname_mode = 1;
      Cmd_line_taker = name_line;
      break;
    case VARS_VARNAME_END: end_name_mode(); break;
    case VARS_MAINLIST_SELECT: result = mainlist_select(); break;
    case VARS_MODIFY_PARAMETER: result = modify_parameter(text, cat_index, keyword); break;
    case VARS_SAVE_CONSTANTS:
    case VARS_SAVE_ALL_CONSTANTS:
      if (!text[0])
        result = fail("No file specified to save constant variables to.");
      else if (var_save_constants(cmd_id == VARS_SAVE_ALL_CONSTANTS, text, 1) < 0)
        result = fail(nullptr);
      break;
    case VARS_ACTIVATE_ALL: var_active_all(1); break;
    default: result = fail("variables: Command does not exist.");
  }
  free(answer);
  return result;
}

void var_ref(int cat_index) {
  var_dialog_refresh();
  // An index outside the table still refreshes the editor but clears no flag.
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
}

void variables_install_commands() {
  // The name has to match the one variables_category looks up, colon included.
  cmd_category_install("variables:", var_cmdproc, var_cmdproc, nullptr, var_ref, Cmds_vars);
  cmd_category_install("varextcfd:", varcfd_cmdproc, varcfd_cmdproc, nullptr, varcfd_ref,
                       Cmds_cfdvars);
}

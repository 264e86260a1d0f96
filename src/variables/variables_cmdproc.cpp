// The "variables:" category: activation, deactivation, activating every
// variable and evaluating a calculator line.  The calculator's category "varextcfd:" keeps the shared
// refusal until the extended functions exist.
#include "variables/variables_cmdproc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "model/variables.h"
#include "variables/var_activate.h"
#include "variables/var_evaluate.h"

enum { VARS_ACTIVATE = 0, VARS_DEACTIVATE = 1, VARS_EVALUATE = 3, VARS_ACTIVATE_ALL = 12 };

const Cmd_keyword_rec Cmds_vars[] = {{"activate", 1, 's', 0, VARS_ACTIVATE, nullptr},
                                     {"deactivate", 1, 's', 0, VARS_DEACTIVATE, nullptr},
                                     {"evaluate", 1, 's', 0, VARS_EVALUATE, nullptr},
                                     {"activate_all", 0, 'z', 0, VARS_ACTIVATE_ALL, nullptr},
                                     CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_cfdvars[] = {CMD_KEYWORD_END};

int var_recname_from_id(int var_id, char *name, int size) {
  for (int r = 0; Variables && r < Var_avail_cnt && size > 0; r++)
    if (Variables[r].id == var_id && Variables[r].active) {
      snprintf(name, (size_t)size, "%s", Variables[r].name);
      return 1;
    }
  return -1;
}

// The variable name of an "activate" or "deactivate" line into
// Data_variable_name: its first 19 characters without trailing blanks
// (both keywords alike, so that a padded name is found by either).
static void take_name(const char *params) {
  if (strlen(params) >= 21) fputs("Variable name too long, adjusting it's length.\n", stderr);
  snprintf(Data_variable_name, sizeof Data_variable_name, "%.19s", params);
  for (size_t n = strlen(Data_variable_name); n > 0 && Data_variable_name[n - 1] == ' '; n--)
    Data_variable_name[n - 1] = '\0';
}

int var_cmdproc(CMD_PROC_PARAMS) {
  (void)line, (void)category, (void)kw_row, (void)ids, (void)nids;
  switch (cmd_id) {
    case VARS_ACTIVATE:
    case VARS_DEACTIVATE:
      if (!params || !params[0]) return cmd_bad_parameter(cat_index, keyword);
      take_name(params);
      if (cmd_id == VARS_ACTIVATE) {
        var_active(1, 1);
        return 1;
      }
      Command_proc_err = 0;
      var_deactive(1, 0);
      return Command_proc_err ? -1 : 1;
    case VARS_EVALUATE: {
      if (!params || !params[0]) {
        disperr("variables: No expression specified.");
        Command_proc_err = 1;
        return -1;
      }
      Expression = strdup(params);
      if (!Expression) {
        report_alloc_failure(__LINE__, __FILE__, "var_cmdproc");
        disperr("var_cmdprod: Couldn't allocate memory for command.");
        Command_proc_err = 1;
        return -1;
      }
      Command_proc_err = 0;
      var_evaluate(1);
      free(Expression);
      Expression = nullptr;
      return Command_proc_err ? -1 : 1;
    }
    case VARS_ACTIVATE_ALL:
      var_active_all(1);
      return 1;
    default:
      disperr("variables: Command does not exist.");
      Command_proc_err = 1;
      return -1;
  }
}

void variables_install_commands() {
  cmd_category_install("variables:", var_cmdproc, var_cmdproc, nullptr, nullptr, Cmds_vars);
  cmd_category_install("varextcfd:", nullptr, nullptr, nullptr, nullptr, Cmds_cfdvars);
}

// Placeholder command categories of Variables and calculator: nothing is loaded, so its categories
// keep the shared refusal and refresh; variables_install_commands puts only its keyword tables
// into Cmds_cat.
#include "variables/variables_cmdproc.h"

const Cmd_keyword_rec Cmds_vars[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_cfdvars[] = {CMD_KEYWORD_END};

int var_recname_from_id(int, char *, int) { return -1; }

void variables_install_commands() {
  cmd_category_install("variables:", nullptr, nullptr, nullptr, nullptr, Cmds_vars);
  cmd_category_install("varextcfd:", nullptr, nullptr, nullptr, nullptr, Cmds_cfdvars);
}

// Placeholder command categories of Saving and restoring state: nothing is loaded, so its
// categories keep the shared refusal and refresh; state_install_commands puts only its keyword
// tables into Cmds_cat.
#include "state/state_cmdproc.h"

const Cmd_keyword_rec Cmds_file[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_prefs[] = {CMD_KEYWORD_END};

void state_install_commands() {
  cmd_category_install("file:", nullptr, nullptr, nullptr, nullptr, Cmds_file);
  cmd_category_install("prefs:", nullptr, nullptr, nullptr, nullptr, Cmds_prefs);
}

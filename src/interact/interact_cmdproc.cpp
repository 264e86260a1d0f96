// Placeholder command categories of Interaction and tools: nothing is loaded, so its categories
// keep the shared refusal and refresh; interact_install_commands puts only its keyword tables into
// Cmds_cat.
#include "interact/interact_cmdproc.h"

const Cmd_keyword_rec Cmds_tools[] = {CMD_KEYWORD_END};

void interact_install_commands() {
  cmd_category_install("tools:", nullptr, nullptr, nullptr, nullptr, Cmds_tools);
}

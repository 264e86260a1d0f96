// Placeholder command categories of Image, movie, print and geometry output: nothing is loaded, so
// its categories keep the shared refusal and refresh; output_install_commands puts only its
// keyword tables into Cmds_cat.
#include "output/output_cmdproc.h"

const Cmd_keyword_rec Cmds_savegeom[] = {CMD_KEYWORD_END};

void output_install_commands() {
  cmd_category_install("savegeom:", nullptr, nullptr, nullptr, nullptr, Cmds_savegeom);
}

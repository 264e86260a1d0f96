// The command categories of Image, movie, print and geometry output that
// this folder installs into Cmds_cat.
#include "output/output_cmdproc.h"

#include "output/savegeom.h"

void output_install_commands() {
  cmd_category_install("savegeom:", savegeom_cmdproc, nullptr, nullptr, savegeom_ref, Cmds_savegeom);
}

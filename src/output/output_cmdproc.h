// The command categories of Image, movie, print and geometry output: the
// install function that puts their processors and keyword tables into
// Cmds_cat ("savegeom:" is output/savegeom's).
#pragma once

#include "client/cmd_tables.h"

// Installs this folder's rows of Cmds_cat; called once by app_init.
void output_install_commands();

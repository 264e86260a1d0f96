// The command categories of Interaction and tools: the keyword tables and the install function
// that puts them into Cmds_cat ("tools:" with its processor in tools.h).
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_tools[];

// Installs this folder's rows of Cmds_cat; called once by app_init.
void interact_install_commands();

// The command categories of Interaction and tools: the keyword tables and the install function
// that puts them into Cmds_cat. Until this subsystem is built its categories keep the shared
// refusal (cmd_refuse_unbuilt), which answers every keyword with the category's " - Bad parameter"
// message, and its keyword tables are empty, so every keyword is unknown.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_tools[];

// Installs this folder's rows of Cmds_cat; called once by app_init.
void interact_install_commands();

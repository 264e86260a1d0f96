// The command categories of Variables and calculator: the keyword tables and the install function
// that puts them into Cmds_cat. Until this subsystem is built its categories keep the shared
// refusal (cmd_refuse_unbuilt), which answers every keyword with the category's " - Bad parameter"
// message, and its keyword tables are empty, so every keyword is unknown.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_vars[];
extern const Cmd_keyword_rec Cmds_cfdvars[];

// The name under which a part attribute holding a variable id is recorded:
// the variable's own name when it is active (matched through its unique id).
// 1 with the name copied (at most size-1 characters), -1 when no variable
// matches; no variable is loaded yet.
int var_recname_from_id(int var_id, char *name, int size);

// Installs this folder's rows of Cmds_cat; called once by app_init.
void variables_install_commands();

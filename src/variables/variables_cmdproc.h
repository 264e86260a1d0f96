// The command categories of Variables and calculator: the keyword tables, the "variables:"
// processor and the install function that puts them into Cmds_cat. "varextcfd:" keeps the
// shared refusal (cmd_refuse_unbuilt) and an empty keyword table until its functions exist.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_vars[];
extern const Cmd_keyword_rec Cmds_cfdvars[];

// The name under which a part attribute holding a variable id is recorded:
// the variable's own name when it is active (matched through its unique id).
// 1 with the name copied (at most size-1 characters), -1 when no variable
// matches.
int var_recname_from_id(int var_id, char *name, int size);

// "variables:" lines: "activate" and "deactivate" a named variable (nothing recorded),
// "evaluate" a calculator line, "activate_all"; 1, or -1 with Command_proc_err set.
int var_cmdproc(CMD_PROC_PARAMS);

// Installs this folder's rows of Cmds_cat; called once by app_init.
void variables_install_commands();

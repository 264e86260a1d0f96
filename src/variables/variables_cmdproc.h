// The command categories of Variables and calculator: the "variables:"
// keyword table and processor, the install function that puts it and the
// "varextcfd:" row (var_extcfd.h) into Cmds_cat.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_vars[];
// 1 from "select_varname_begin" until "select_varname_end" or a failed name
// line: every line but the end line names a variable of the working selection.
extern int Cmd_var_byname_mode;

// The name under which a part attribute holding a variable id is recorded:
// the variable's own name when it is active (matched through its unique id).
// 1 with the name copied (at most size-1 characters), -1 when no variable
// matches.
int var_recname_from_id(int var_id, char *name, int size);

// "variables:" lines; 1, or -1 after the error box with Command_proc_err set.
int var_cmdproc(CMD_PROC_PARAMS);
// Refreshes the variables detail editor and clears the category's
// refresh-pending flag.
void var_ref(int cat_index);

// Installs this folder's rows of Cmds_cat; called once by app_init.
void variables_install_commands();

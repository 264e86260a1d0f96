// The command categories of Vector arrows, tensors and particle traces: the keyword tables and the
// install function that puts them into Cmds_cat. Until this subsystem is built its categories keep
// the shared refusal (cmd_refuse_unbuilt), which answers every keyword with the category's
// " - Bad parameter" message, and its keyword tables are empty, so every keyword is unknown.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_ptrace[];
extern const Cmd_keyword_rec Cmds_vctarrow[];
extern const Cmd_keyword_rec Cmds_atrace[];
extern const Cmd_keyword_rec Cmds_tensor[];
extern const Cmd_keyword_rec Cmds_ptrace_emitter[];

// Installs this folder's rows of Cmds_cat; called once by app_init.
void flow_install_commands();

// The command categories of Clips and derived surfaces: the keyword tables and the install
// function that puts them into Cmds_cat. Until this subsystem is built its categories keep the
// shared refusal (cmd_refuse_unbuilt), which answers every keyword with the category's
// " - Bad parameter" message, and its keyword tables are empty, so every keyword is unknown.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_contour[];
extern const Cmd_keyword_rec Cmds_profile[];
extern const Cmd_keyword_rec Cmds_elevsrf[];
extern const Cmd_keyword_rec Cmds_devsrf[];
extern const Cmd_keyword_rec Cmds_subset[];
extern const Cmd_keyword_rec Cmds_dpart[];

// Installs this folder's rows of Cmds_cat; called once by app_init.
void derived_install_commands();

// The command categories of Palettes, legends and annotation: the keyword tables and the install
// function that puts them into Cmds_cat. Until this subsystem is built its categories keep the
// shared refusal (cmd_refuse_unbuilt), which answers every keyword with the category's
// " - Bad parameter" message, and its keyword tables are empty, so every keyword is unknown.
#pragma once

#include "client/cmd_tables.h"
#include "model/palette.h"  // getpaltype, which the part recorder names palettes with

extern const Cmd_keyword_rec Cmds_text[];
extern const Cmd_keyword_rec Cmds_line[];
extern const Cmd_keyword_rec Cmds_legend[];
extern const Cmd_keyword_rec Cmds_logo[];
extern const Cmd_keyword_rec Cmds_func[];
extern const Cmd_keyword_rec Cmds_anno[];
extern const Cmd_keyword_rec Cmds_format[];
// Command ids of the "format:" rows (shared with "shell:"): both rows carry 0.
enum Format_cmd_id { FORMAT_REPLACE = 0, FORMAT_TYPE = 0 };
extern const Cmd_keyword_rec Cmds_baccol[];

// Installs this folder's rows of Cmds_cat; called once by app_init.
void palette_install_commands();

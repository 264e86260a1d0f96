// The command categories of Palettes, legends and annotation: the keyword tables and the install
// function that puts them into Cmds_cat. Until this subsystem is built its categories keep the
// shared refusal (cmd_refuse_unbuilt), which answers every keyword with the category's
// " - Bad parameter" message, and its keyword tables are empty, so every keyword is unknown.
#pragma once

#include "client/cmd_tables.h"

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

// Names the variable of a palette (key = the attribute value) and component
// into name, which is left unchanged when there is none; its type into *type.
// No palette exists yet: name unchanged, type -1, result -1.
int getpaltype(int palette_key, int component, char *name, int *type);

// Installs this folder's rows of Cmds_cat; called once by app_init.
void palette_install_commands();

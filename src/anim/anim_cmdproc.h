// The command categories of Animation and time: the keyword tables and the install function that
// puts them into Cmds_cat. "solution_time:" has its processor (anim/soltime.h), "anim_flipbook:"
// its own (anim/flipbook_cmds.h); the keyframe, recorder and screen categories keep the shared
// refusal (cmd_refuse_unbuilt), which
// answers every keyword with the category's " - Bad parameter" message, and their keyword tables
// are empty, so every keyword is unknown.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_flip[];
extern const Cmd_keyword_rec Cmds_keyf[];
extern const Cmd_keyword_rec Cmds_screen[];
extern const Cmd_keyword_rec Cmds_record[];
extern const Cmd_keyword_rec Cmds_soltime[];

// Installs this folder's rows of Cmds_cat; called once by app_init.
void anim_install_commands();

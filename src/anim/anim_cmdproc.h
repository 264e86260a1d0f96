// The command categories of Animation and time: the keyword tables and the install function that
// puts them into Cmds_cat with their processors (anim/soltime.h, anim/flipbook_cmds.h,
// anim/keyframe_cmds.h), and the folder's developer "test:" keywords.
#pragma once

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_flip[];
extern const Cmd_keyword_rec Cmds_keyf[];
extern const Cmd_keyword_rec Cmds_screen[];
extern const Cmd_keyword_rec Cmds_record[];
extern const Cmd_keyword_rec Cmds_soltime[];

// Installs this folder's rows of Cmds_cat; called once by app_init.
void anim_install_commands();

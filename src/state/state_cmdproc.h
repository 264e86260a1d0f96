// The command categories of Saving and restoring state: the keyword tables and the install
// function that puts them into Cmds_cat.  Of "file:" the full backup by name is built
// ("save_full_backup" and "restore_full_backup" with the information file's name); its other
// keywords keep the shared " - Bad parameter" refusal.  The "prefs:" category lives
// with the preferences (state/prefs.h).
#pragma once

#include "client/cmd_tables.h"

enum { FILE_SAVE_FULL_BACKUP = 1, FILE_RESTORE_FULL_BACKUP = 2 };

extern const Cmd_keyword_rec Cmds_file[];

// Processor of "file:".
int file_cmdproc(CMD_PROC_PARAMS);

// Installs this folder's rows of Cmds_cat; called once by app_init.
void state_install_commands();

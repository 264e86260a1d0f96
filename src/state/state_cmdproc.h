// The command categories of Saving and restoring state: the keyword tables and the install
// function that puts them into Cmds_cat.  Of "file:" the full backup by name is built
// ("save_full_backup" and "restore_full_backup" with the information file's name) and the
// context files ("save_context", "restore_context" with the context file's name); its other
// keywords keep the shared " - Bad parameter" refusal.  Of "prefs:" the heads-up macro
// panel switch "macro_panel" is built; its other keywords are refused the same way.
#pragma once

#include "client/cmd_tables.h"

enum {
  FILE_SAVE_FULL_BACKUP = 1,
  FILE_RESTORE_FULL_BACKUP = 2,
  FILE_RESTORE_CONTEXT = 28,
  FILE_SAVE_CONTEXT = 29
};
enum { PREFS_MACRO_PANEL = 0 };

extern const Cmd_keyword_rec Cmds_file[];
extern const Cmd_keyword_rec Cmds_prefs[];

// Processor of "file:".
int file_cmdproc(CMD_PROC_PARAMS);
// Processor of "prefs:".
int prefs_cmdproc(CMD_PROC_PARAMS);

// Installs this folder's rows of Cmds_cat; called once by app_init.
void state_install_commands();

// Full backup archives.
#pragma once
#include "client/conect.h"  // quit_server

#include "model/backup.h"

// Mode 3 with flag 1 restores the full backup archive named in
// Bkup_autorestore_name; 1, or -1 with an error box and Command_proc_err = 1.
int bkup_saverestore_doit(int mode, int flag);
// Resets every archive section to its defaults.
void file_backup_reinitializeall();

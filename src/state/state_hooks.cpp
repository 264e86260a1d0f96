// The state folder's hooks (see state_hooks.h).
#include "state/state_hooks.h"

#include "base/hooks.h"
#include "client/command_dlog.h"
#include "client/startup.h"
#include "state/backup.h"
#include "state/full_backup.h"
#include "state/quit.h"

// Runs after the parts folder freed the slot: Case_cnt counts what is left.
static void reset_when_no_case(int) {
  if (Case_cnt == 0) file_backup_reinitializeall();
}

static void restore_archive_at_start() {
  Command_proc_err = 0;
  bkup_saverestore_doit(3, 1);
}

void state_install_hooks() {
  hook_add(&Hooks.case_removed, reset_when_no_case);
  Startup_calls.restore_archive = restore_archive_at_start;
  Startup_calls.quit_prepare = quit_prepare;
}

// Full backup archives. An archive needs the servers of its cases; none can
// be connected yet, so every backup fails as it does without a server.
#include "state/backup.h"

#include <cstdio>

#include "client/command_dlog.h"
#include "data/data_bkup.h"
#include "base/bkup_section.h"
#include "base/screen.h"
#include "render/active.h"
// reader state section
#include "parts/read_bkup.h"
// viewports, frames and view transforms sections
#include "view/view_bkup.h"
// viewer editor section
#include "view/observer.h"

int bkup_saverestore_doit(int, int) {
  disperr("Must be connected to the server to do backups.");
  Command_proc_err = 1;
  return -1;
}

// The archive sections that exist so far.
void file_backup_reinitializeall() {
  command_bkup(nullptr, BKUP_RESET);
  connect_bkup(nullptr, BKUP_RESET);
  disobj_bkup(nullptr, BKUP_RESET);
  data_interf_bkup(nullptr, BKUP_RESET);
  // reader state section
  read_bkup(nullptr, BKUP_RESET);
  // viewports, frames and view transforms sections
  frames_bkup(nullptr, BKUP_RESET);
  transforms_bkup(nullptr, BKUP_RESET);
  viewports_bkup(nullptr, BKUP_RESET);
  // viewer editor section
  observer_bkup(nullptr, BKUP_RESET);
}

// The parts folder's hooks (see parts_hooks.h).
#include "parts/parts_hooks.h"

#include "base/hooks.h"
#include "client/cases.h"
#include "parts/delete_case_client.h"
#include "parts/part_deteditor.h"
#include "parts/parts_cmdproc.h"

// The case's parts, its variable column and its file names go, and its slot
// becomes free.
static void drop_case(int slot) { delete_case_client(slot); }

// The Part editor's list follows a change of the case table (case_changed 0)
// only when it lists all cases, a change of the current case (1) only when
// it lists the current case.
static void part_lists(int case_changed) {
  if ((Part_listbytype == 1) == (case_changed != 0)) part_list_refresh();
}

void parts_install_hooks() {
  hook_add(&Hooks.case_removed, drop_case);
  Case_calls.part_lists = part_lists;
  Case_calls.part_editor = part_refresh;
}

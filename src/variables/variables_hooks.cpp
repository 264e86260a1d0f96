// The variables folder's hooks (see variables_hooks.h).
#include "variables/variables_hooks.h"

#include "base/hooks.h"
#include "client/command_dlog.h"
#include "data/part_create.h"
#include "variables/var_transfer.h"
#include "variables/variables.h"
#include "variables/variables_cmdproc.h"

// The variable lists follow a change of the case table (case_changed 0), and
// a change of the current case (1) when they list its variables only.
static void variable_lists(int case_changed) {
  if (!case_changed || Var_listbycase) var_reset_interface();
}

static void reset(int) { initialize_connection_map(); }

// A part-builder run that began at record from made parts: they get the
// values of the active variables.
static void new_parts(int from) {
  Newparts_first_index = from;
  newpart_results();
}

void variables_install_hooks() {
  Case_calls.variable_lists = variable_lists;
  hook_add(&Hooks.reset, reset);
  Cmd_partatt_calls.variable_name = var_recname_from_id;
  Data_newpart_results = new_parts;
}

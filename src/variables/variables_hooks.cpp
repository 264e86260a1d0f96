// The variables folder's hooks (see variables_hooks.h).
#include "variables/variables_hooks.h"

#include <cstdlib>

#include "base/hooks.h"
#include "client/command_dlog.h"
#include "data/part_create.h"
#include "model/palette.h"
#include "model/variables.h"
#include "parts/parts_cmdproc.h"
#include "variables/var_dependency.h"
#include "variables/var_evaluate.h"
#include "variables/var_gather.h"
#include "variables/var_transfer.h"
#include "variables/var_transresp.h"
#include "variables/variables.h"
#include "variables/variables_cmdproc.h"
#include "variables/variables_dlog.h"

// The variable lists follow a change of the case table (case_changed 0), and
// a change of the current case (1) when they list its variables only.
static void variable_lists(int case_changed) {
  if (!case_changed || Var_listbycase) var_reset_interface();
}

static void reset(int) { initialize_connection_map(); }

// Runs after the parts folder dropped the case and freed its slot: the table
// is read again from the cases left.  When only Coordinates and Time remain,
// every palette goes and the table is emptied; the next read makes the two
// rows and their palettes anew.
static void case_removed(int) {
  if (!Variables || Var_avail_cnt == 0) return;
  variable_reset_major();
  if (Var_avail_cnt != 2) return;
  remove_all_palettes();
  for (int r = 0; r < Var_avail_cnt; r++) {
    free(Variables[r].computed_parts);
    free(Variables[r].expression);
  }
  free(Variables);
  Variables = nullptr;
  Var_avail_time = Var_avail_coord = Var_avail_cnt = 0;
  for (int &n : Var_caseavail_cnt) n = 0;
  var_reset_interface();
}

// 1 when an active variable has values to load into parts: one that is
// neither the Coordinates nor the Time pseudo-variable.
static int active_results_exist() {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].active && Variables[r].type != 2 && Variables[r].type != 3) return 1;
  return 0;
}

// A part-builder run that began at record from made parts: they get the
// values of the active variables.
static void new_parts(int from) {
  Newparts_first_index = from;
  newpart_results();
}

// A variable chosen in the available list shows its definition in the
// calculator section (-1 clears it).
static void calculator_section(int row) { var_createsect_init(row, row < 0); }

// The selection of exactly one variable fills the transient response
// section; any other selection hides it.
static void transresp_section(int row, int show) { var_transphasesect_init(row, !show); }

void variables_install_hooks() {
  Var_neighbour_calls.transresp_section = transresp_section;
  Var_neighbour_calls.calculator_section = calculator_section;
  Case_calls.variable_lists = variable_lists;
  hook_add(&Hooks.reset, reset);
  hook_add(&Hooks.case_removed, case_removed);
  Cmd_partatt_calls.variable_name = var_recname_from_id;
  Data_active_results_exist = active_results_exist;
  Data_newpart_results = new_parts;
  Data_dependency_begin = dependency_begin_part;
  Data_dependency_end = dependency_end;
}

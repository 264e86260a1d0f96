// The query folder's hooks (see query_hooks.h).
#include "query/query_hooks.h"

#include "anim/flipbook.h"
#include "base/hooks.h"
#include "parts/part_delete.h"
#include "query/axis.h"
#include "query/plot_record.h"
#include "query/plotter.h"
#include "query/plot_cmds.h"
#include "query/probe.h"
#include "query/query.h"
#include "query/query_ent_cmds.h"
#include "query/query_context.h"
#include "state/context.h"
#include "variables/var_dependency.h"

namespace {

// Empties both lists before the query and plotter defaults are set again, then drops the working
// state kept beside them. The hook's int argument is ignored.
void reset(int) {
  query_list_reset();
  plotter_list_reset();
  query_defaults_init();
  plotter_defaults_init(0);
  log_axis_ticks_reset();
  plotter_lists_forget();
  plot_working_lists_clear();
  // Without this a "query_ent_var:" block opened before the reset would still count as open after
  // its queries are gone.
  intrquery_cmd_reset();
}

}  // namespace

void query_install_hooks() {
  hook_add(&Hooks.reset, reset);
  // Unlike reset, which goes through hook_add, these entries are plain assignments: a later one to
  // the same entry replaces it.
  Part_delete_calls.update_query_after_part_change = update_query_after_part_change;
  Var_dependency_calls.update_queries = update_query_by_dependency_list;
  Flipbook_neighbours.plotter_objects = curve_object_on_plotter;
  Context_calls.queryplotter = query_context_record;
  probe_install_hooks();
}

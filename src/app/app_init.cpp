// Calls each folder's install functions, lowest layer first. The folders
// never register themselves: the core is a static library, and objects that
// only register would be dropped by the linker.
#include "app/app_init.h"

// ---- command categories: includes
#include "render/render_cmdproc.h"
#include "view/view_cmdproc.h"
#include "data/data_cmdproc.h"
#include "parts/parts_cmdproc.h"
#include "interact/interact_cmdproc.h"
#include "variables/variables_cmdproc.h"
#include "palette/palette_cmdproc.h"
#include "derived/derived_cmdproc.h"
#include "flow/anim_trace.h"
#include "flow/emitter_file.h"
#include "flow/flow_cmdproc.h"
#include "query/plotter_bkup.h"
#include "query/query_access.h"
#include "query/query_cmdproc.h"
#include "anim/anim_cmdproc.h"
#include "output/output_cmdproc.h"
#include "output/support_bkup.h"
#include "state/state_cmdproc.h"
// ---- end

// ---- part routines: includes
#include "derived/derived_rout.h"
#include "flow/flow_rout.h"
// ---- end

// ---- redraw: includes
#include "anim/anim_redraw.h"
#include "anim/keyframe_file.h"
#include "anim/flipbook_bkup.h"
#include "derived/derived_redraw.h"
#include "flow/flow_redraw.h"
#include "flow/surf_emitter.h"
#include "interact/interact_redraw.h"
#include "palette/palette_redraw.h"
#include "query/query_redraw.h"
#include "render/redraw.h"
// ---- end

// ---- hooks: includes
#include "app/hook_tables.h"
#include "client/cases.h"
#include "model/realtime.h"
#include "model/solution_time.h"
#include "anim/anim_hooks.h"
#include "app/test_lines.h"
#include "data/data_hooks.h"
#include "interact/interact_hooks.h"
#include "palette/palette_hooks.h"
#include "parts/parts_hooks.h"
#include "query/query_hooks.h"
#include "render/render_hooks.h"
#include "state/state_hooks.h"
#include "variables/variables_hooks.h"
#include "view/view_hooks.h"
// ---- end

// ---- archive sections: includes
#include "anim/soltime.h"
#include "anim/timeset.h"
#include "derived/clip_cmds.h"
#include "interact/line_tool.h"
#include "interact/plane_tool.h"
#include "interact/quadric_tools.h"
#include "interact/revolution_tool.h"
#include "palette/annotate.h"
#include "palette/palette_file.h"
#include "state/backup.h"
#include "variables/var_bkup.h"
// ---- end

void app_init() {
  static bool done = false;
  if (done) return;
  done = true;

  // ---- command categories
  render_install_commands();
  view_install_commands();
  data_install_commands();
  parts_install_commands();
  interact_install_commands();
  variables_install_commands();
  palette_install_commands();
  derived_install_commands();
  flow_install_commands();
  query_install_commands();
  anim_install_commands();
  output_install_commands();
  state_install_commands();
  // ---- end

  // ---- part routines
  derived_install_part_routines();
  flow_install_part_routines();
  // ---- end

  // ---- redraw
  render_install_redraw();
  interact_install_redraw();
  palette_install_redraw();
  derived_install_redraw();
  flow_install_redraw();
  query_install_redraw();
  anim_install_redraw();
  // ---- end

  // ---- hooks
  // Within a slot the functions run in the order added here.
  // case_removed: parts (drops the case, frees its slot), data (empties its
  // reading text), anim (its time sets), variables (reads the table again;
  // with no variable left the palettes go), state (resets the archive
  // sections once no case is left), flow (an armed surface pick).
  // reset: view (increments, viewports), data, anim, variables, query (queries
  // and plotters), flow (an armed surface pick).  part_deleted: flow (a
  // surface pick armed over the part).
  render_install_hooks();
  test_lines_install();
  view_install_hooks();
  parts_install_hooks();
  data_install_hooks();
  interact_install_hooks();
  anim_install_hooks();
  surf_pick_install_hooks();
  variables_install_hooks();
  palette_install_hooks();
  query_install_hooks();
  state_install_hooks();
  // The case table asks the shared tables above it through these.
  Case_calls.creation_running = interactive_creation_running;
  Case_calls.time_line_after_replace = soltime_after_case_replace;
  Case_calls.time_line_after_delete = soltime_clamp_to_time_line;
  // Every table of function pointers, for the check of slots left empty.
  hook_tables_install();
  // ---- end

  // ---- archive sections of the feature folders (rows of Bkup_tbl)
  bkup_section_install("timesets", timeset_bkup);
  bkup_section_install("variables frontend", variables_bkup);
  bkup_section_install("soltime interface", soltime_bkup);
  bkup_section_install("animate_view", animate_bkup);
  bkup_section_install("line_view", line_bkup);
  bkup_section_install("plane_view", plane_bkup);
  bkup_section_install("cylinder_view", cylinder_bkup);
  bkup_section_install("sphere_view", sphere_bkup);
  bkup_section_install("cone_view", cone_bkup);
  bkup_section_install("revtool_view", revtool_bkup);
  bkup_section_install("plotters_view", plotter_bkup);
  bkup_section_install("quadric_view", quadric_bkup);
  bkup_section_install("clip interface", clip_bkup);
  bkup_section_install("function_view", function_bkup);
  bkup_section_install("annotate_view", annotate_bkup);
  bkup_section_install("support_view", support_bkup);
  bkup_section_install("transient_view", transient_bkup);
  bkup_section_install("emitters_view", emitters_bkup);
  bkup_section_install("anim_trace_view", anim_trace_bkup);
  bkup_section_install("query_view", query_bkup);
  Bkup_vector_palettes_archive = initialize_vector_palettes_archive;
  // ---- end
}

// Registers every table of function pointers through which a lower layer
// calls the layers above it, with the slots that may stay empty once the
// program is up and why (see hook_table_register in base/hooks.h).  A table
// is registered here, where every folder's header may be read; the slots
// are filled by the folders' installs and the Motif layer's set-up.
#include "app/hook_tables.h"

#include "base/hooks.h"
#include "anim/anim_window.h"
#include "anim/flipbook.h"
#include "anim/keyframe_cmds.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "client/startup.h"
#include "data/data_section.h"
#include "data/estet_loader.h"
#include "data/estet_vctbld.h"
#include "data/generic_loader.h"
#include "data/n3s_loader.h"
#include "data/plot3d_loader.h"
#include "data/reader_prefs.h"
#include "derived/clip_interactive.h"
#include "derived/clip_panel.h"
#include "derived/clip_section.h"
#include "derived/contour_cmds.h"
#include "derived/derived_road.h"
#include "derived/devsrf_cmds.h"
#include "derived/elevsrf_cmds.h"
#include "derived/iso_interactive.h"
#include "derived/iso_section.h"
#include "derived/profile_cmds.h"
#include "derived/subset_cmds.h"
#include "derived/subset_panel.h"
#include "flow/surf_emitter.h"
#include "flow/tensor_cmds.h"
#include "flow/trace_dlog.h"
#include "flow/vctarrow_cmds.h"
#include "interact/movmnt.h"
#include "interact/stereo.h"
#include "interact/tools.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "model/realtime.h"
#include "model/solution_time.h"
#include "output/vek_internal.h"
#include "palette/annot_text.h"
#include "palette/annotate.h"
#include "palette/fncedt_dlog.h"
#include "palette/fringe_colors.h"
#include "palette/function.h"
#include "parts/modatr.h"
#include "parts/part_apply.h"
#include "parts/part_delete.h"
#include "parts/part_deteditor.h"
#include "parts/part_list_ops.h"
#include "parts/qedit_part.h"
#include "query/plot_cmds.h"
#include "query/probe.h"
#include "query/query_panel_calls.h"
#include "query/surface_line.h"
#include "render/redraw_passes.h"
#include "state/context.h"
#include "state/full_backup.h"
#include "state/prefs.h"
#include "state/quit.h"
#include "variables/var_calc_lib.h"
#include "variables/var_dependency.h"
#include "variables/var_extcfd.h"
#include "variables/var_table.h"
#include "variables/var_transresp.h"
#include "variables/variables_dlog.h"
#include "view/background_editor.h"
#include "view/frame_logic.h"
#include "view/transf_editor.h"
#include "view/transf_feedback.h"
#include "view/viewp_cmdproc.h"
#include "view/viewport_move.h"
#include "view/viewport_select.h"

// The common reasons: a slot that a section fills when it is first built,
// and one whose filler does not exist yet.
static const char *const Section_built = "filled when its section of the detail editor is first built";
// Must stay above the arrays below, whose initialisers read this pointer while the file's statics
// are set up in order. The words NOT FILLED YET also open the one reason written out by hand in
// Modatr_calls_optional, so a search for them finds both kinds of row.
static const char *const Unfilled = "NOT FILLED YET: nothing sets it, so a call does nothing";

// The slots that may stay empty once the program is up, and why: most are
// filled by a panel or section when it is first built; "NOT FILLED YET"
// names a slot whose filler does not exist, and what is missing.
static const Hook_optional_rec Flipbook_neighbours_optional[] = {
    HOOK_OPTIONAL(Flipbook_calls, progress, "filled when the flipbook panel is first built"),
    HOOK_OPTIONAL(Flipbook_calls, refresh_frame, "filled when the flipbook panel is first built"),
    HOOK_OPTIONAL(Flipbook_calls, redraw, "empty means the real redraw of the graphics windows; tests put their own"),
};
// These slots wait for the user to open the keyframe panel, so a session that runs from commands
// alone can end with them still empty. Code that calls through them has to allow for that.
static const Hook_optional_rec Keyf_panel_calls_optional[] = {
    HOOK_OPTIONAL(Keyf_panel_calls_rec, main_sections, "filled when the keyframe panel is first built"),
    HOOK_OPTIONAL(Keyf_panel_calls_rec, recorder, "filled when the keyframe panel is first built"),
    HOOK_OPTIONAL(Keyf_panel_calls_rec, window, "filled when the keyframe panel is first built"),
    HOOK_OPTIONAL(Keyf_panel_calls_rec, hold, "filled when the keyframe panel is first built"),
};
// The offsets are taken from Generic_loader_windep_rec, the record type that the Plot3d list
// further down uses as well. If Estet_loader_windep is ever given a record type of its own, the
// type in each of these rows must change with it.
static const Hook_optional_rec Estet_loader_windep_optional[] = {
    HOOK_OPTIONAL(Generic_loader_windep_rec, structured, Unfilled),
    HOOK_OPTIONAL(Generic_loader_windep_rec, show_kind, Unfilled),
    HOOK_OPTIONAL(Generic_loader_windep_rec, set_parts, Unfilled),
    HOOK_OPTIONAL(Generic_loader_windep_rec, range_sensitive, Unfilled),
};
static const Hook_optional_rec Datareadpref_windep_optional[] = {
    HOOK_OPTIONAL(Datareadpref_windep_rec, shown, Unfilled),
    HOOK_OPTIONAL(Datareadpref_windep_rec, fill_list, Unfilled),
    HOOK_OPTIONAL(Datareadpref_windep_rec, set_default, Unfilled),
    HOOK_OPTIONAL(Datareadpref_windep_rec, get_default, Unfilled),
};
// The show slot has two possible fillers, the clip panel and the clip section, and whichever is
// built first ends the wait. Code that uses it cannot conclude from a filled slot which of the two
// exists.
static const Hook_optional_rec Clip_interactive_calls_optional[] = {
    HOOK_OPTIONAL(Clip_interactive_hooks, show, "filled when the clip panel or section is first built"),
    HOOK_OPTIONAL(Clip_interactive_hooks, busy, Unfilled),
};
// The text, menu and sensitivity slots wait for the clip section, not for the panel that the table
// is named after. Opening the panel alone therefore leaves them empty.
static const Hook_optional_rec Clip_panel_calls_optional[] = {
    HOOK_OPTIONAL(Clip_panel_hooks, set_text, "filled when the clip section is first built"),
    HOOK_OPTIONAL(Clip_panel_hooks, get_text, "filled when the clip section is first built"),
    HOOK_OPTIONAL(Clip_panel_hooks, set_menu, "filled when the clip section is first built"),
    HOOK_OPTIONAL(Clip_panel_hooks, sensitive, "filled when the clip section is first built"),
    HOOK_OPTIONAL(Clip_panel_hooks, show_form, Unfilled),
    HOOK_OPTIONAL(Clip_panel_hooks, read_number, Unfilled),
};
// Seven slots come with the section, while panel_ijk_axes comes with the clip panel. The two clip
// lists thus cross: with only the panel built, panel_ijk_axes is set here but set_text is still
// empty; with only the section built it is the other way round.
static const Hook_optional_rec Clip_section_calls_optional[] = {
    HOOK_OPTIONAL(Clip_section_hooks, set_text, Section_built),
    HOOK_OPTIONAL(Clip_section_hooks, read_number, Section_built),
    HOOK_OPTIONAL(Clip_section_hooks, set_menu, Section_built),
    HOOK_OPTIONAL(Clip_section_hooks, mark, Section_built),
    HOOK_OPTIONAL(Clip_section_hooks, sensitive, Section_built),
    HOOK_OPTIONAL(Clip_section_hooks, show_kind, Section_built),
    HOOK_OPTIONAL(Clip_section_hooks, rev_lists, Section_built),
    HOOK_OPTIONAL(Clip_section_hooks, panel_ijk_axes, "filled when the clip panel is first built"),
};
// First of five lists over the same record, Derived_section_hooks. Each part type keeps its own
// list because the reasons differ from section to section, even though the same four slots are
// named in all five.
static const Hook_optional_rec Tensor_section_calls_optional[] = {
    HOOK_OPTIONAL(Derived_section_hooks, show, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, unmark, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, sensitive, Unfilled),
    HOOK_OPTIONAL(Derived_section_hooks, label, Unfilled),
};
// The vector arrow section supplies all four slots when it is built, so one reason serves every
// row, unlike the other four lists over this record.
static const Hook_optional_rec Vctarrow_section_calls_optional[] = {
    HOOK_OPTIONAL(Derived_section_hooks, show, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, unmark, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, sensitive, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, label, Section_built),
};
// Here building the section also supplies sensitive, which the tensor, profile and elevated
// surface lists give a different reason for. The label row differs from the three above it.
static const Hook_optional_rec Contour_section_calls_optional[] = {
    HOOK_OPTIONAL(Derived_section_hooks, show, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, unmark, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, sensitive, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, label, Unfilled),
};
// Row for row the same as the tensor list, but kept apart so that a change in what the profile
// section fills touches this table's reasons and no other's.
static const Hook_optional_rec Profile_section_calls_optional[] = {
    HOOK_OPTIONAL(Derived_section_hooks, show, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, unmark, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, sensitive, Unfilled),
    HOOK_OPTIONAL(Derived_section_hooks, label, Unfilled),
};
static const Hook_optional_rec Elevsrf_section_calls_optional[] = {
    HOOK_OPTIONAL(Derived_section_hooks, show, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, unmark, Section_built),
    HOOK_OPTIONAL(Derived_section_hooks, sensitive, Unfilled),
    HOOK_OPTIONAL(Derived_section_hooks, label, Unfilled),
};
// Developed surfaces have a record of their own with other slots, so these rows cannot be
// exchanged with the Derived_section_hooks lists. They share one moment: before the section is
// first built, each of the six may be empty.
static const Hook_optional_rec Devsrf_section_calls_optional[] = {
    HOOK_OPTIONAL(Devsrf_section_hooks, show_vectors, Section_built),
    HOOK_OPTIONAL(Devsrf_section_hooks, show_seam, Section_built),
    HOOK_OPTIONAL(Devsrf_section_hooks, show_settings, Section_built),
    HOOK_OPTIONAL(Devsrf_section_hooks, mark_changed, Section_built),
    HOOK_OPTIONAL(Devsrf_section_hooks, unmark, Section_built),
    HOOK_OPTIONAL(Devsrf_section_hooks, slider_reset, Section_built),
};
// The first three rows wait for different events: show for the panel or the section,
// main_selection for the panel, editor_shows_iso for the section. With only the section built,
// show and editor_shows_iso are set and main_selection is still empty, so one filled slot says
// nothing about the next.
static const Hook_optional_rec Iso_interactive_calls_optional[] = {
    HOOK_OPTIONAL(Iso_interactive_hooks, show, "filled when the isosurface panel or section is first built"),
    HOOK_OPTIONAL(Iso_interactive_hooks, main_selection, "filled when the isosurface panel is first built"),
    HOOK_OPTIONAL(Iso_interactive_hooks, editor_shows_iso, Section_built),
    HOOK_OPTIONAL(Iso_interactive_hooks, redraw, Unfilled),
};
// An isosurface can be changed by command before the detail editor has ever shown this section,
// and these five slots may then be empty.
static const Hook_optional_rec Iso_section_calls_optional[] = {
    HOOK_OPTIONAL(Iso_section_hooks, set_text, Section_built),
    HOOK_OPTIONAL(Iso_section_hooks, set_menu, Section_built),
    HOOK_OPTIONAL(Iso_section_hooks, mark, Section_built),
    HOOK_OPTIONAL(Iso_section_hooks, layout, Section_built),
    HOOK_OPTIONAL(Iso_section_hooks, bounds_sensitive, Section_built),
};
// These slots belong to the quick panel, not to the detail editor, so the reason is written out
// here instead of using Section_built, which would name the wrong window.
static const Hook_optional_rec Subset_panel_calls_optional[] = {
    HOOK_OPTIONAL(Subset_panel_hooks, list_fill, "filled when the subset panel is first built"),
    HOOK_OPTIONAL(Subset_panel_hooks, list_choose, "filled when the subset panel is first built"),
    HOOK_OPTIONAL(Subset_panel_hooks, text_get, "filled when the subset panel is first built"),
    HOOK_OPTIONAL(Subset_panel_hooks, text_set, "filled when the subset panel is first built"),
    HOOK_OPTIONAL(Subset_panel_hooks, show_kind, "filled when the subset panel is first built"),
    HOOK_OPTIONAL(Subset_panel_hooks, sensitive, "filled when the subset panel is first built"),
};
// Trace_ui is an array with entry 0 for the section and entry 1 for the panel, so each slot needs
// two rows. The offset counts from the start of the array: show of entry 1 lies at
// sizeof(Trace_ui_hooks) plus the offset of show. Without that added size both rows would point
// into entry 0. A third entry would need rows with 2 * sizeof.
static const Hook_optional_rec Trace_ui_optional[] = {
    {offsetof(Trace_ui_hooks, list_fill) + 0 * sizeof(Trace_ui_hooks), "list_fill", "filled when the trace section (entry 0) or panel (entry 1) is first built"},
    {offsetof(Trace_ui_hooks, list_fill) + 1 * sizeof(Trace_ui_hooks), "list_fill", "filled when the trace section (entry 0) or panel (entry 1) is first built"},
    {offsetof(Trace_ui_hooks, list_select) + 0 * sizeof(Trace_ui_hooks), "list_select", "filled when the trace section (entry 0) or panel (entry 1) is first built"},
    {offsetof(Trace_ui_hooks, list_select) + 1 * sizeof(Trace_ui_hooks), "list_select", "filled when the trace section (entry 0) or panel (entry 1) is first built"},
    {offsetof(Trace_ui_hooks, show) + 0 * sizeof(Trace_ui_hooks), "show", "filled when the trace section (entry 0) or panel (entry 1) is first built"},
    {offsetof(Trace_ui_hooks, show) + 1 * sizeof(Trace_ui_hooks), "show", "filled when the trace section (entry 0) or panel (entry 1) is first built"},
    {offsetof(Trace_ui_hooks, unmark) + 0 * sizeof(Trace_ui_hooks), "unmark", "filled when the trace section (entry 0) or panel (entry 1) is first built"},
    {offsetof(Trace_ui_hooks, unmark) + 1 * sizeof(Trace_ui_hooks), "unmark", "filled when the trace section (entry 0) or panel (entry 1) is first built"},
};
// intrsoltim_geninit_sect builds the panel on first use, so the solution time can change by
// command or by a case being replaced while refresh is still empty.
static const Hook_optional_rec Soltime_calls_optional[] = {
    HOOK_OPTIONAL(Soltime_calls_rec, refresh, "filled when the solution time panel is first built"),
};
static const Hook_optional_rec Modatr_calls_optional[] = {
    HOOK_OPTIONAL(Modatr_hooks, initialize_iso_real_atts, "NOT FILLED YET: its call gives no part number, which initialize_iso_real_atts needs"),
};
static const Hook_optional_rec Part_apply_windep_optional[] = {
    HOOK_OPTIONAL(Part_apply_windep_hooks, mainprt_scroll_last, Unfilled),
};
static const Hook_optional_rec Part_list_calls_optional[] = {
    HOOK_OPTIONAL(Part_list_hooks, dependency_save, Unfilled),
    HOOK_OPTIONAL(Part_list_hooks, dependency_restore_update, Unfilled),
};
// Both slots wait for the probe query panel. A probe made by command before the panel is opened
// can meet them empty.
static const Hook_optional_rec Probe_windep_optional[] = {
    HOOK_OPTIONAL(Probe_windep_rec, listing, "filled when the probe query panel is first built"),
    HOOK_OPTIONAL(Probe_windep_rec, refresh, "filled when the probe query panel is first built"),
};
// The calculator is one section among several in the detail editor, so the reason names it;
// Section_built would say just "its section". All seven rows wait for that one moment.
static const Hook_optional_rec Var_calc_dialog_calls_optional[] = {
    HOOK_OPTIONAL(Var_calc_dialog_calls_rec, expression, "filled when the calculator section of the detail editor is first built"),
    HOOK_OPTIONAL(Var_calc_dialog_calls_rec, new_name, "filled when the calculator section of the detail editor is first built"),
    HOOK_OPTIONAL(Var_calc_dialog_calls_rec, insert, "filled when the calculator section of the detail editor is first built"),
    HOOK_OPTIONAL(Var_calc_dialog_calls_rec, parts_selected, "filled when the calculator section of the detail editor is first built"),
    HOOK_OPTIONAL(Var_calc_dialog_calls_rec, set_fields, "filled when the calculator section of the detail editor is first built"),
    HOOK_OPTIONAL(Var_calc_dialog_calls_rec, deselect_lists, "filled when the calculator section of the detail editor is first built"),
    HOOK_OPTIONAL(Var_calc_dialog_calls_rec, evaluated, "filled when the calculator section of the detail editor is first built"),
};
// The show slot waits for the variables section, the same moment that fills init in
// Var_extcfd_windep_optional at the end of these lists. A change to when that section is built
// concerns both.
static const Hook_optional_rec Var_transresp_windep_optional[] = {
    HOOK_OPTIONAL(Var_transresp_windep_rec, show, "filled when the variables section of the detail editor is first built"),
    HOOK_OPTIONAL(Var_transresp_windep_rec, set_field, Unfilled),
    HOOK_OPTIONAL(Var_transresp_windep_rec, set_scale, Unfilled),
};
static const Hook_optional_rec Frame_windep_optional[] = {
    HOOK_OPTIONAL(Frame_windep_hooks, transf_frames, Unfilled),
};

// The same four rows as Estet_loader_windep_optional, over the same record type. They are separate
// lists for separate tables, so a slot that gains a filler in one loader leaves the other loader's
// row as it is.
static const Hook_optional_rec Plot3d_loader_windep_optional[] = {
    HOOK_OPTIONAL(Generic_loader_windep_rec, structured, Unfilled),
    HOOK_OPTIONAL(Generic_loader_windep_rec, show_kind, Unfilled),
    HOOK_OPTIONAL(Generic_loader_windep_rec, set_parts, Unfilled),
    HOOK_OPTIONAL(Generic_loader_windep_rec, range_sensitive, Unfilled),
};
static const Hook_optional_rec Var_extcfd_windep_optional[] = {
    HOOK_OPTIONAL(Var_extcfd_windep_rec, init, "filled when the variables section of the detail editor is first built"),
};

// app_init calls this as the last of its hook steps, behind its own done flag; there is no guard
// here, so a second direct call would register each table again. Each name is a string typed by
// hand to match the variable, so renaming a table means changing both, and its optional list if it
// has one.
void hook_tables_install() {
  // The form with two arguments gives no list of excuses: each slot of such a table is expected to
  // be filled once the program is up.
  hook_table_register("Anim_window", Anim_window);
  // With a third argument, the slots listed there may stay empty and the table's other slots are
  // still expected to be filled. The list's offsets must come from the type of the table beside
  // it, here Flipbook_calls.
  hook_table_register("Flipbook_neighbours", Flipbook_neighbours, Flipbook_neighbours_optional);
  hook_table_register("Keyf_panel_calls", Keyf_panel_calls, Keyf_panel_calls_optional);
  hook_table_register("Case_windep", Case_windep);
  // app_init assigns creation_running, time_line_after_replace and time_line_after_delete just
  // before it calls this function. The table has no optional list, so dropping one of those
  // assignments would leave an empty slot that nothing excuses.
  hook_table_register("Case_calls", Case_calls);
  hook_table_register("Cmd_partatt_calls", Cmd_partatt_calls);
  hook_table_register("Cmd_windep", Cmd_windep);
  hook_table_register("Startup_calls", Startup_calls);
  hook_table_register("Data_loader_windep", Data_loader_windep);
  hook_table_register("Estet_loader_extras", Estet_loader_extras);
  hook_table_register("Estet_vctbld_windep", Estet_vctbld_windep);
  hook_table_register("Estet_loader_windep", Estet_loader_windep, Estet_loader_windep_optional);
  // Registered without a list, although the Estet and Plot3d loader tables have one. An excuse
  // belongs to a single table, so the rows given for those two excuse nothing here.
  hook_table_register("Generic_loader_windep", Generic_loader_windep);
  hook_table_register("Datareadpref_windep", Datareadpref_windep, Datareadpref_windep_optional);
  hook_table_register("N3s_loader_windep", N3s_loader_windep);
  // A different table from Plot3d_loader_windep on the next line; the optional list there does not
  // cover this one.
  hook_table_register("Plot3d_read_windep", Plot3d_read_windep);
  hook_table_register("Plot3d_loader_windep", Plot3d_loader_windep, Plot3d_loader_windep_optional);
  hook_table_register("Clip_interactive_calls", Clip_interactive_calls, Clip_interactive_calls_optional);
  hook_table_register("Clip_panel_calls", Clip_panel_calls, Clip_panel_calls_optional);
  hook_table_register("Clip_section_calls", Clip_section_calls, Clip_section_calls_optional);
  hook_table_register("Derived_road_calls", Derived_road_calls);
  hook_table_register("Tensor_section_calls", Tensor_section_calls, Tensor_section_calls_optional);
  // The five tables from Tensor to Elevsrf use lists of the same shape. A list passed to the wrong
  // one would still name show, unmark, sensitive and label, so the mistake would show just as a
  // wrong reason, for example label of the vector arrows no longer said to come with its section.
  hook_table_register("Vctarrow_section_calls", Vctarrow_section_calls, Vctarrow_section_calls_optional);
  hook_table_register("Contour_section_calls", Contour_section_calls, Contour_section_calls_optional);
  hook_table_register("Profile_section_calls", Profile_section_calls, Profile_section_calls_optional);
  hook_table_register("Elevsrf_section_calls", Elevsrf_section_calls, Elevsrf_section_calls_optional);
  hook_table_register("Devsrf_section_calls", Devsrf_section_calls, Devsrf_section_calls_optional);
  hook_table_register("Iso_interactive_calls", Iso_interactive_calls, Iso_interactive_calls_optional);
  hook_table_register("Iso_section_calls", Iso_section_calls, Iso_section_calls_optional);
  // Unlike most section tables around it, this one has no list, so its slots have to be filled
  // during start-up and cannot wait until the section is built.
  hook_table_register("Subset_section_calls", Subset_section_calls);
  hook_table_register("Subset_panel_calls", Subset_panel_calls, Subset_panel_calls_optional);
  hook_table_register("Surf_emitter_windep", Surf_emitter_windep);
  // One name covers both entries of the array, which is why the rows of Trace_ui_optional carry
  // the entry in their offsets.
  hook_table_register("Trace_ui", Trace_ui, Trace_ui_optional);
  hook_table_register("Movmnt_tool_hooks", Movmnt_tool_hooks);
  hook_table_register("Stereo_windep", Stereo_windep);
  hook_table_register("Annot_calls", Annot_calls);
  hook_table_register("Palette_calls", Palette_calls);
  hook_table_register("Realtime_end", Realtime_end);
  hook_table_register("Realtime_current", Realtime_current);
  hook_table_register("Realtime_follow", Realtime_follow);
  // Just refresh is excused. Any other slot of Soltime_calls has to be set without relying on the
  // panel having been opened.
  hook_table_register("Soltime_calls", Soltime_calls, Soltime_calls_optional);
  hook_table_register("Vek_gl", Vek_gl);
  hook_table_register("Annot_text_windep", Annot_text_windep);
  hook_table_register("Annot_windep", Annot_windep);
  hook_table_register("Fncedt_section", Fncedt_section);
  hook_table_register("Fringe_rebuild_calls", Fringe_rebuild_calls);
  hook_table_register("Fncedt_windows", Fncedt_windows);
  hook_table_register("Modatr_calls", Modatr_calls, Modatr_calls_optional);
  hook_table_register("Part_apply_windep", Part_apply_windep, Part_apply_windep_optional);
  hook_table_register("Part_delete_calls", Part_delete_calls);
  hook_table_register("Part_rout", Part_rout);
  hook_table_register("Part_detedit_windep", Part_detedit_windep);
  hook_table_register("Part_list_calls", Part_list_calls, Part_list_calls_optional);
  hook_table_register("Qedit_part_windep", Qedit_part_windep);
  hook_table_register("Plot_dialog_calls", Plot_dialog_calls);
  hook_table_register("Probe_windep", Probe_windep, Probe_windep_optional);
  // No slot is excused here, in contrast to Probe_windep above: whatever fills this table must do
  // so at start-up and not when a query panel is first opened.
  hook_table_register("Query_panel_calls", Query_panel_calls);
  hook_table_register("Surface_line_windep", Surface_line_windep);
  hook_table_register("Redraw_current_calls", Redraw_current_calls);
  hook_table_register("Context_calls", Context_calls);
  hook_table_register("Bkup_windep", Bkup_windep);
  hook_table_register("Prefs_windep", Prefs_windep);
  hook_table_register("Quit_windep", Quit_windep);
  // The calculator's table has late slots, while Var_palette_calls, Var_windep and
  // Var_neighbour_calls below have none. A new slot in one of those three needs a filler at
  // start-up, or a list of its own with the reason.
  hook_table_register("Var_calc_dialog_calls", Var_calc_dialog_calls, Var_calc_dialog_calls_optional);
  hook_table_register("Var_palette_calls", Var_palette_calls);
  hook_table_register("Var_transresp_windep", Var_transresp_windep, Var_transresp_windep_optional);
  hook_table_register("Var_windep", Var_windep);
  hook_table_register("Var_neighbour_calls", Var_neighbour_calls);
  hook_table_register("Background_editor_windep", Background_editor_windep);
  hook_table_register("Frame_windep", Frame_windep, Frame_windep_optional);
  hook_table_register("Transf_editor_windep", Transf_editor_windep);
  hook_table_register("Transf_feedback_windep", Transf_feedback_windep);
  hook_table_register("Viewp_windep", Viewp_windep);
  hook_table_register("Viewport_move_windep", Viewport_move_windep);
  hook_table_register("Viewport_chooser_windep", Viewport_chooser_windep);
  hook_table_register("Tools_menu_windep", Tools_menu_windep);
  hook_table_register("Var_dependency_calls", Var_dependency_calls);
  // A new table needs its header among the includes, a line in this function and, if a slot is
  // filled later than start-up, an optional list defined above and passed as the third argument.
  hook_table_register("Var_extcfd_windep", Var_extcfd_windep, Var_extcfd_windep_optional);
}

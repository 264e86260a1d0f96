// The request table of the stand-in server: each keyword the client may send
// and the one handler that reads the rest of the request and writes the
// reply. A handler returns 0 to go on serving, 1 to end the session cleanly,
// -1 when the link failed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/model.h"

struct Ds_part_rec;
struct Ds_rep_rec;
struct Ds_calc_registry;
struct Ds_calc_rec;

struct Srv_request_rec {
  const char *keyword;     // as the client sends it, without a NUL
  int (*handler)(int ch);  // reads the request's values, writes the reply
};

// The table entry for a keyword of len bytes, or null.
const Srv_request_rec *srv_find_request(const char *keyword, int len);

// Handlers, grouped by the module whose requests they answer.
int srv_ccp_get_host(int ch);
int srv_ccp_get_cwd(int ch);
int srv_ccp_set_cwd(int ch);
int srv_get_file_listing(int ch);
int srv_exit(int ch);
int srv_part_info(int ch);
int srv_minm(int ch);
int srv_minm_many(int ch);
int srv_loadp_many(int ch);
int srv_max_file_size(int ch);
int srv_velocity_offset(int ch);
int srv_delete_feature(int ch);
int srv_shrink(int ch);
int srv_delete(int ch);
// A copy of a part's geometry and values under another number and name.
Ds_part_rec copy_held_part(const Ds_part_rec &p, int number, const std::string &name);
// The representation kind of part number as "loadp_many" sends it (at the
// feature angle the part was last loaded with), before a group's shared
// faces are taken out; when they are, *kept lists the elements of it that
// are sent, else it is null. Null when the part is not held. With used, the
// part's nodes sent with it when not all of them (ds_rep_node_subset), else
// empty.
const Ds_rep_rec *srv_sent_rep(int number, int kind, const std::vector<int> **kept,
                               Ds_ints *used = nullptr);
// Parts made from other parts (extracts, iblank parts, periodic instances).
int srv_extract_part(int ch);
int srv_bnd_part(int ch);
int srv_periodicity(int ch);
int srv_remove_boundary_for_group(int ch);
int srv_check_match(int ch);
int srv_get_node_labels(int ch);
int srv_get_elem_labels(int ch);
// "set_threads" <- int count (1..32, else refused); no reply.  The count is kept in Srv_thread_count:
// the most threads the server's parallel loops use (0, until the client says:
// as many as the machine has).
extern int Srv_thread_count;
int srv_set_threads(int ch);
// The part the server holds under this number (made by a loader request,
// or of the loaded dataset); null when none.
Ds_part_rec *held_part(int number);
int srv_set_file_path(int ch);
int srv_set_data_type(int ch);
int srv_use_part_numbers(int ch);
int srv_read_casefile(int ch);
int srv_send_userd_files(int ch);
int srv_read_geom(int ch);
int srv_read_result(int ch);
int srv_read_error(int ch);
int srv_read_notes(int ch);
int srv_get_free_mach_number(int ch);
int srv_read_meas(int ch);
int srv_build_measured_part(int ch);
int srv_get_userd_reader(int ch);
int srv_get_bnd_list(int ch);
int srv_refresh_pbuild(int ch);
int srv_plot3d_test(int ch);
int srv_swapbytes(int ch);
int srv_painfull_n3s(int ch);
int srv_create_quivane_parts(int ch);
int srv_create_userd_parts(int ch);
int srv_create_plot3d_part(int ch);
int srv_create_estet_part(int ch);
int srv_create_n3s_part(int ch);
int srv_stop_n3s_parts(int ch);
int srv_stop_estet_parts(int ch);
int srv_stop_plot3d_parts(int ch);
int srv_stop_quivane_parts(int ch);
int srv_stop_userd_parts(int ch);
int srv_update_struct_parts(int ch);
int srv_orig_avail_scalars(int ch);
int srv_combine_to_vector(int ch);
int srv_finish_vector_combine(int ch);
// Value ranges and histograms of a variable, extents over steps (ranges.cpp).
int srv_sminm(int ch);
int srv_srange(int ch);
int srv_vminm(int ch);
int srv_vrange(int ch);
int srv_minm_range(int ch);
int srv_histo_static(int ch);
int srv_histo_dynamic(int ch);
// The description lines of the case and its variables (strings.cpp).
int srv_send_strings(int ch);
// The calculator's part checks and its integrals and extrema (calc_integrals.cpp).
int srv_check_back_parts(int ch);
int srv_check_back_part_vars(int ch);
int srv_compute_area(int ch);
int srv_compute_length(int ch);
int srv_compute_volume(int ch);
int srv_compute_max_variable(int ch);
int srv_compute_min_variable(int ch);
int srv_spatial_mean(int ch);
int srv_line_integral(int ch);
int srv_surface_integral(int ch);
int srv_volume_integral(int ch);
int srv_compute_flow(int ch);
int srv_compute_coef(int ch);
int srv_compute_mass_flux_avg(int ch);
int srv_compute_flow_rate(int ch);
int srv_compute_moment(int ch);
int srv_compute_norm_const(int ch);
// Math expressions (calc_math.cpp).
int srv_compute_math(int ch);
// Links between two servers and the variable mapped over them (calc_casemap.cpp).
int srv_return_hostname(int ch);
int srv_compq_server_listen(int ch);
int srv_compq_server_connect(int ch);
int srv_compute_comp_query(int ch);

#include <vector>
// The client's part map of its last "use part numbers" (5000 entries, -1 free).
const std::vector<int> &srv_client_part_map();
// Gives a part made from a range of a structured part its values, cut from
// the source's when first needed; nothing for other parts.
void srv_made_values(int number);
// Holds a part made whole by a request of another group (the measured
// particles) among the parts made for the client, replacing one of its number.
void srv_hold_made_part(Ds_part_rec part);
// Forgets one part made for the client, with what it was made from; false
// when no such part was made.
bool srv_made_part_forget(int number);
// Forgets the parts made for the client (a new geometry was read).
void srv_made_parts_clear();
// The case's geometry moved to another step: every made part that is an
// offered part, or a range of one, is made again from that part at the
// new step, under its number and name.
void srv_made_parts_follow_geometry();

// Activation of variables and transfer of their values (transfer.cpp).
int srv_add_scalar(int ch);
int srv_add_vector(int ch);
int srv_add_tensor(int ch);
int srv_delete_scalar(int ch);
int srv_delete_vector(int ch);
int srv_delete_tensor(int ch);
int srv_delete_constant(int ch);
int srv_load_1_constant(int ch);
int srv_load_scalar_parts(int ch);
int srv_load_vector_parts(int ch);
int srv_load_results(int ch);
int srv_update_result_no_recompute(int ch);

// The step of the loaded case at the server's active time: the one whose
// values and geometry requests are answered from.
int srv_current_step();
// Time requests (time.cpp).
int srv_get_time_steps(int ch);
int srv_active_time(int ch);
int srv_update_result(int ch);
int srv_set_time_cycles(int ch);
int srv_set_timespan_info(int ch);
// The server's id of the time set a variable of Srv_case is defined over
// (the case's steps), or -1 when it has no steps.
int srv_var_timeset(int var);

// The value the server answers where a value is undefined (a time outside
// a time set, a variable without a value): -2^63, which no result takes
// and which the portable float code carries exactly.
extern const float Srv_undefined;
// Variable requests (variables.cpp).
int srv_send_undef_value(int ch);
int srv_get_case_variables(int ch);
int srv_get_results(int ch);
int srv_send_nvc_timeset_id(int ch);
// Adds to Srv_case, once each, the modulus and the argument rows (computed
// 2) of every complex variable. Idempotent; called by the variable
// requests before they list the variables.
void srv_offer_complex_parts();
// Particle traces (trace_requests.cpp).
int srv_traces(int ch);
int srv_fast_trace_start(int ch);
int srv_ftrace(int ch);
int srv_fast_trace_end(int ch);
// The pages a traces request read of values still to be made are kept for
// the next one; after every request this drops them once they can no
// longer serve (another current step, a step read or a case loaded since,
// their values made whole or held by nothing else).
void srv_trace_pages_prune();
// Traces of the measured particles (trace_requests.cpp) over the measured
// steps kept by "read meas" (reading.cpp): the particles of built part
// number, null when number is no measured part held; the numbers of those
// held, rising.
struct Sand_series_rec;
int srv_create_sand_traces(int ch);
const Sand_series_rec *srv_measured_series(int number);
// Gives each measured part held the particles of its measured step at time
// t (the last at or before it).
void srv_measured_follow_time(float t);
// The server's active time (time.cpp).
float srv_active_time_now();
std::vector<int> srv_measured_numbers();
// Arrows, element centres and tensor glyphs (arrows.cpp).
int srv_arrows(int ch);
int srv_cntloc(int ch);
int srv_tensor_glyph(int ch);
// Standard flow functions (flow_functions.cpp).
int srv_check_plot3d_standard_functions(int ch);
int srv_extend_plot3d_standard_functions(int ch);
int srv_contract_plot3d_standard_functions(int ch);
// Whether variable var of Srv_case is offered to the client: false for a
// flow function row withdrawn by "contract_plot3d_standard_functions".
bool srv_var_offered(int var);

// Queries at points, nodes and elements, part and dataset information, the
// probe's requests (queries.cpp), and queries over time (query_time.cpp).
int srv_query_several_points(int ch);
int srv_query_points_line_surface(int ch);
int srv_point_info(int ch);
int srv_node_info(int ch);
int srv_element_info(int ch);
int srv_seekpart_info(int ch);
int srv_dataset_info(int ch);
int srv_point_get_query(int ch);
int srv_point_get_node(int ch);
int srv_return_xyz_given_node(int ch);
int srv_return_xyz_given_elem(int ch);
int srv_return_xyz_given_ijk(int ch);
int srv_node_query(int ch);
int srv_query_point_over_time(int ch);
int srv_query_elem_over_time(int ch);
int srv_query_variable(int ch);
// Geometry export, the animation bracket and the computed order (geom_export.cpp).
int srv_write_geom(int ch);
int srv_front_animate_on(int ch);
int srv_front_animate_off(int ch);
int srv_send_computed_order(int ch);
// A part made for the client from a block of the case: the block's
// position among the case's parts and the range taken (I min, max, step,
// J ..., K ...; the whole block for a part made whole). false for any
// other part.
bool srv_made_source(int number, int *source, int range[9]);

// Parts derived by a tool or a value (derived_parts.cpp).
// Forgets how part number was made, and what was kept for its fast
// updates (a deleted part): the dependency list no longer makes it again.
void srv_derived_forget(int number);
// The derived parts made at another step than step from what changes with
// time (a variable's values, a geometry that moves), and the parts made
// from them, made again at step: after the client made a new time current.
void srv_derived_follow_step(int step);
int srv_clip(int ch);
int srv_change_clip_coords(int ch);
int srv_isosurf(int ch);
int srv_isosolid(int ch);
int srv_change_iso_value(int ch);
int srv_part_info_one(int ch);
int srv_ijk_sweep_make(int ch);
int srv_change_ijk_coord(int ch);
int srv_sort_iso_list(int ch);
int srv_clipfast(int ch);
int srv_sweepfast(int ch);
int srv_isofast_c(int ch);
int srv_isofast_l(int ch);
int srv_subset_part(int ch);
int srv_devsurf(int ch);
int srv_elevsurf(int ch);

// The test option -stall: 1 when the server is to stop in the middle of the
// value named what ("version", "ccp_set_cwd").
int srv_stalls_at(const char *what);
// Sends the first 2 bytes of the int value (the length of a string, or the
// int itself) on ch and then waits, the link open, until killed.
[[noreturn]] void srv_stall(int ch, int value);

// The calculator's computed results and what they were made from
// (calc_depend.cpp; records in model/computed.h).
// The registry of Srv_case, started again when another dataset is read.
Ds_calc_registry *srv_calc();
// Makes a computed variable of Srv_case and its values at the current step
// (ds_calc_define): a new row named name, or the computed row repl taken
// over. The id, or -1 with err and nothing made.
int srv_calc_define(const std::string &name, Ds_var_kind kind, Ds_var_where where, int repl,
                    Ds_calc_rec def, std::string *err);
// Deletes a computed variable (ds_calc_delete); false when var is none.
bool srv_calc_delete(int var);
bool srv_calc_deleted(int var);
// Makes the values of the computed variables at step s (called whenever a
// step is made present; nothing while the registry itself is making values).
void srv_calc_at_step(int step);
// The calculator's values at a step whose parts were dropped are gone.
void srv_calc_step_dropped(int step);
// Records how derived part number part is made again at a step from the
// parts and variables it was made from, for the dependency list; forgets it.
void srv_calc_register_part(int part, std::vector<int> from_parts, std::vector<int> from_vars,
                            std::function<int(int step, std::string *err)> remake);
void srv_calc_forget_part(int part);
// Makes the derived parts listed, and the parts and computed variables made
// from them, again at step, in the order they are made from one another.
void srv_calc_remake_parts(const std::vector<int> &parts, int step);
int srv_part_var_depend(int ch);
int srv_var_depend_info(int ch);
int srv_execute_dependency_list(int ch);
int srv_check_nvc_exists(int ch);
int srv_var_depend_list(int ch);
// The calculator's field, complex, tensor and flow functions (calc_functions.cpp).
int srv_compute_divergence(int ch);
int srv_compute_speed(int ch);
int srv_compute_vorticity(int ch);
int srv_compute_rcyl(int ch);
int srv_compute_curl(int ch);
int srv_compute_norm_vector(int ch);
int srv_compute_modulus(int ch);
int srv_compute_argument(int ch);
int srv_compute_real(int ch);
int srv_compute_imag(int ch);
int srv_compute_conjugate(int ch);
int srv_compute_gradient(int ch);
int srv_compute_kinenergy(int ch);
int srv_compute_merge(int ch);
int srv_compute_stream(int ch);
int srv_compute_temp(int ch);
int srv_compute_tpressure(int ch);
int srv_compute_velocity(int ch);
int srv_compute_pressure(int ch);
int srv_compute_fluidshear(int ch);
int srv_compute_max_fluid_shear(int ch);
int srv_compute_offset_var(int ch);
int srv_compute_complex(int ch);
int srv_compute_transient_response(int ch);
int srv_compute_von_mises(int ch);
int srv_compute_tresca(int ch);
int srv_compute_determinant(int ch);
int srv_compute_tensor(int ch);
int srv_compute_tensor_component(int ch);
int srv_compute_eigenvalue(int ch);
int srv_compute_eigenvector(int ch);
int srv_compute_elem_from_node(int ch);
int srv_compute_node_from_elem(int ch);
int srv_compute_normal(int ch);
int srv_compute_force(int ch);
int srv_compute_temporal_mean(int ch);
int srv_compute_plot3d_scalar(int ch);

// The server's archive ("data backup", backup.cpp) as lines "key value",
// the value the rest of the line. Each holder of state adds its own keys and
// takes them back; a restore that cannot use a line says why in err and
// returns false. The reading state comes back first (it reads the case's
// files again), then the parts made from them, then the computed variables
// (made again from their definitions, in the order of their ids, so that
// each comes after what it is made from), then the active variables.
#include <string>
#include <utility>
using Srv_archive = std::vector<std::pair<std::string, std::string>>;
void srv_reading_archive(Srv_archive *a);
bool srv_reading_unarchive(const Srv_archive &a, std::string *err);
void srv_made_archive(Srv_archive *a);
bool srv_made_unarchive(const Srv_archive &a, std::string *err);
void srv_computed_archive(Srv_archive *a);
// Makes row id, the next the case may add: the rows between its last and id
// were computed variables deleted before a save, kept as deleted rows. false
// with err when the case holds row id already.
bool srv_calc_free_row(int id, std::string *err);
// Makes computed variable name at row id again from the values of the
// request that made it (a Ds_calc_rec's recipe). false with err.
bool srv_functions_remake(int id, const std::string &name, const std::string &recipe, std::string *err);
// The values a constant of the calculator that measures or reduces parts
// (a size, a highest or lowest value, an integral or a mean) is made from,
// as an archive keeps them; "" for any other variable.
std::string srv_constant_recipe(const Ds_calc_rec &def);
// Makes such a constant name at row id again from its recipe. false with err.
bool srv_constant_remake(int id, const std::string &name, const std::string &recipe, std::string *err);
// Comes after the case's files are read: the flow function rows offered
// again at their ids ("flow_function" lines, flow_functions.cpp), and the
// computed variables made again, those that defined an offered row once
// what they are made from is there.
bool srv_computed_unarchive(const Srv_archive &a, std::string *err);
// The offered flow function rows of an archive; one line of them offered
// again at its row (false with err); whether row id is an offered flow
// function row the calculator has not defined yet.
void srv_flow_functions_archive(Srv_archive *a);
bool srv_flow_function_unarchive(const std::string &line, std::string *err);
bool srv_flow_function_row(int id);
void srv_active_archive(Srv_archive *a);
bool srv_active_unarchive(const Srv_archive &a, std::string *err);
int srv_data_backup(int ch);
// The text "read error" answers next (reading.cpp).
void srv_set_refusal(const std::string &why);
int srv_get_userd_index(int ch);

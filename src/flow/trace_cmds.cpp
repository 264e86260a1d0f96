// The "ptrace:" commands (see trace_cmds.h).  This module owns the open
// context group, its name counter and the command entity selection; the
// pending settings belong to the part subsystem, the groups to the emitter
// module.
#include "flow/trace_cmds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/derived_road.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "flow/trace_dlog.h"
#include "flow/vctarrow.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"
#include "render/display.h"

// trace_cmdrec looks this number up at every call and writes nothing when no part with emitter
// groups answers to it, so it must be set before slot 89 is recorded.
int Context_partnum = -1;
int (*trace_update_realtime_emitter)(int part, int entity) = nullptr;

namespace {

// The number beside a word is what trace_cmdproc ends up storing in the slot: "pathline" puts 1
// into slot 45, the value slot_refusal looks for when it asks for more than one time step.
const Cmd_option_rec Trace_types[] = {{"streamline", 0}, {"pathline", 1}, {"", -99}};
const Cmd_option_rec Directions[] = {{"+", 0}, {"-", 1}, {"+/-", 2}, {"", -99}};
const Cmd_option_rec Representations[] = {
    {"line", 0}, {"ribbon", 1}, {"square_tubes", 2}, {"", -99}};

// A filler row. It has no keyword of its own, but it keeps the rows after it at the index that,
// plus 45, gives their slot; removing one would shift each later setting to the wrong slot.
#define NONE CMD_KEYWORD_NONE

}  // namespace

// Position matters twice here. Rows 0..58 are found by slot number minus 45, and the fifth field
// is the id trace_cmdproc switches on, which equals the row except for the three component rows,
// which share id 2. A new keyword therefore belongs after the last row and before the end mark,
// with a matching case in trace_cmdproc.
const Cmd_keyword_rec Cmds_ptrace[] = {
    {"type", 1, 's', 0, 0, Trace_types},                  // 0 (slot 45)
    NONE,                                                 // 1 (46)
    {"component", 3, 'f', 0, 2, nullptr},                 // 2 (47..49)
    {"1", 3, 'f', 0, 2, nullptr},
    {"2", 3, 'f', 0, 2, nullptr},
    {"variable", 1, 'v', 0, 5, nullptr},                  // 5 (50)
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,  // 6..17 (51..62)
    {"surface_restricted", 1, 'n', 0, 18, nullptr},       // 18 (63)
    {"variable_offset", 1, 'f', 0, 19, nullptr},          // 19 (64)
    {"display_offset", 1, 'f', 0, 20, nullptr},           // 20 (65)
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,  // 21..32
    NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,        // 33..43 (..88)
    {"dummy_chng_slot", 0, 'u', 0, 44, nullptr},          // 44 (89): the entities
    {"animate", 1, 'n', 0, 45, nullptr},                  // 45 (90)
    {"min_steps", 1, 'f', 0, 46, nullptr},                // 46 (91)
    {"min_angle", 1, 'f', 0, 47, nullptr},
    {"max_angle", 1, 'f', 0, 48, nullptr},
    {"rot_angle", 1, 'f', 0, 49, nullptr},
    {"total_time", 1, 'f', 0, 50, nullptr},               // 50 (95)
    {"trace_direction", 1, 's', 0, 51, Directions},       // 51 (96)
    {"representation", 1, 's', 0, 52, Representations},   // 52 (97)
    {"ribbon_width", 1, 'f', 0, 53, nullptr},
    {"start_time", 1, 'f', 0, 54, nullptr},
    {"delta_time", 1, 'f', 0, 55, nullptr},               // 55 (100)
    NONE,                                                 // 56 (101)
    {"emit_at_current_time", 1, 'n', 0, 57, nullptr},     // 57 (102)
    {"emit_density", 1, 'f', 0, 58, nullptr},             // 58 (103)
    {"create", 0, 'z', 0, 59, nullptr},
    {"create_pt", 0, 'z', 0, 60, nullptr},
    {"create_rake", 1, 'd', 0, 61, nullptr},
    {"create_net", 2, 'd', 0, 62, nullptr},
    {"create_part", 1, 'd', 0, 63, nullptr},
    {"add_pt", 0, 'z', 0, 64, nullptr},
    {"add_rake", 1, 'd', 0, 65, nullptr},
    {"add_net", 2, 'd', 0, 66, nullptr},
    {"add_part", 1, 'd', 0, 67, nullptr},
    {"create_surface_pt", 2, 'f', 0, 68, nullptr},
    {"create_surface_rake", 5, 'f', 0, 69, nullptr},
    {"create_surface_net", 6, 'f', 0, 70, nullptr},
    {"add_surface_pt", 2, 'f', 0, 71, nullptr},
    {"add_surface_rake", 5, 'f', 0, 72, nullptr},
    {"add_surface_net", 6, 'f', 0, 73, nullptr},
    {"delete_emitter", 0, 'z', 0, 74, nullptr},
    {"select_emitter_begin", 0, 'b', 0, 75, nullptr},
    {"select_emitter_end", 0, 'e', 0, 76, nullptr},
    {"select_begin", 0, 'b', 0, 77, nullptr},
    {"select_end", 0, 'e', 0, 78, nullptr},
    {"select_default", 0, 'z', 0, 79, nullptr},
    {"begin", 0, 'z', 0, 80, nullptr},
    {"end", 0, 'z', 0, 81, nullptr},
    {"select_emitname_begin", 0, 'z', 0, 82, nullptr},
    {"select_emitname_end", 0, 'z', 0, 83, nullptr},
    {"modify_rakeemit_points", 2, 'd', 0, 84, nullptr},
    {"modify_netemit_points", 3, 'd', 0, 85, nullptr},
    {"modify_partemit_num", 2, 'd', 0, 86, nullptr},
    {"modify_emit_totoolloc", 2, 'd', 0, 87, nullptr},
    {"elt_point", 3, 'f', 0, 88, nullptr},
    {"elt_rake", 7, 'f', 0, 89, nullptr},
    {"elt_net", 11, 'f', 0, 90, nullptr},
    {"elt_part", 1, 'd', 0, 91, nullptr},
    {"elt_surface_point", 2, 'f', 0, 92, nullptr},
    {"elt_surface_rake", 5, 'f', 0, 93, nullptr},
    {"elt_surface_net", 6, 'f', 0, 94, nullptr},
    {"elt_partbyname", 1, 'p', 0, 95, nullptr},
    CMD_KEYWORD_END,
};

namespace {

// Kept as the group's id and not as its list position; context_group and "create" ask find_emitter
// for the current position whenever they need one. Both "create" and "begin" set it back to 0.
int Context_group_id = 0;     // open context group's id, 0 none
// Goes up only after new_emitter has succeeded and is not reset by "begin" or "create", so a later
// group does not get an earlier number again: Contextgroup0, then Contextgroup1.
int Context_group_count = 0;  // names made so far: "Contextgroup%d" with it
// Filled by "select_emitter_end", which sorts it and drops duplicates, and emptied by every
// deletion that reaches the store, whether or not it succeeds.
std::vector<int> Entity_selection;  // command entity selection, ascending positions

// Returns -1 so that a caller can report and leave in one statement. A null message still sets
// Command_proc_err but displays nothing from here.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// The bad-value messages of the attribute rows, by row.
const char *attribute_message(int row) {
  // The result also serves as a test: trace_cmdproc takes a row with a message for a settings row.
  // Rows 5 and 57 have none and are named there by id. A new settings row without a message here,
  // and not named there, would fall through to the command switch and be refused as bad data.
  switch (row) {
    case 0: return "ptrace: type - Bad parameter";
    case 2: return "ptrace: component - Bad parameter";
    case 18: return "ptrace: surface restricted - Bad parameter";
    case 19: return "ptrace: surface restr. velocity offset - Bad parameter";
    case 20: return "ptrace: surface restr. distance offset - Bad parameter";
    case 45: return "ptrace: animate - Bad parameter";
    case 46: return "ptrace: min steps - Bad parameter";
    case 47: return "ptrace: min angle - Bad parameter";
    case 48: return "ptrace: max angle - Bad parameter";
    case 49: return "ptrace: rotate angle - Bad parameter";
    case 50: return "ptrace: total time - Bad parameter";
    case 51: return "ptrace: trace direction - Bad parameter";
    case 52: return "ptrace: representation - Bad parameter";
    case 53: return "ptrace: ribbon width - Bad parameter";
    case 54: return "ptrace: start time - Bad parameter";
    case 55: return "ptrace: delta time - Bad parameter";
    case 58: return "ptrace: emit density- Bad parameter";
    default: return nullptr;
  }
}

// The variable named by the line into slot 50.
int take_variable(const char *params) {
  char s[CMD_MAXPARAMS + 1];
  if (cmd_param_text(params, s, sizeof s, Cmd_no_value_entered) < 0) return fail(nullptr);
  // Three outcomes are kept apart. The word "none" in any letter case becomes -1 and is stored; -2
  // from the lookup fails without a message from here; any other negative id is reported as an
  // unknown variable. The second comparison with "none" below is what lets the deliberate -1
  // through.
  const int id = strcasecmp(s, "none") == 0 ? -1 : varid_for_creation_line(s);
  if (id == -2) return fail(nullptr);
  if (id < 0 && strcasecmp(s, "none") != 0) return fail("ptrace: The variable doesn't exist.");
  // The id travels as a float like every other setting, and trace_check_createvalues rounds it
  // back with our_rint. A stored -1 is refused there once slot 50 is tested.
  Part_mod_attr[50] = (float)id;
  Part_modchng_flags[50] = 1;
  return 1;
}

// The command-selected parts, groups left as they are; empty for the
// defaults selection.
std::vector<int> selected_parts() {
  std::vector<int> out;
  // The array pointer is tested in the loop condition, so a count without an array yields an empty
  // list. Entries of zero or below are skipped, which is how the defaults selection comes out
  // empty.
  for (int k = 0; k < Cmd_part_wrking_cnt && Cmd_part_wrking_extnumber; k++)
    if (Cmd_part_wrking_extnumber[k] > 0) out.push_back(Cmd_part_wrking_extnumber[k]);
  return out;
}

// The parents of trace part number n (its creation list).
std::vector<int> parents_of(int n) {
  int count = 0, *list = nullptr;
  std::vector<int> out;
  // The list is handed over to this function and freed below on success and failure alike. A
  // failed lookup gives an empty vector: create_with_entity refuses that, while the adding
  // functions pass it on as it is.
  if (get_created_part_list(n, &count, &list) == 1 && list) out.assign(list, list + count);
  free(list);
  return out;
}

// Fills s, which must have room for PART_ATTR_SLOTS floats, with the settings held under part
// number -1. Creations start from these when they do not copy an existing trace part.
void trace_defaults(float *s) { part_attributes(-1, PART_TRACE, s, nullptr, nullptr, nullptr, 0); }

// After a creating line: the main part list follows; the line fails with
// message when ok is false.
int creation_result(bool ok, const char *message) {
  // Runs before the success test, so the list and the cursor are put right after a failed creation
  // too. Each caller has set the working cursor beforehand and relies on this function to take it
  // down.
  if (Part_apply_windep.mainprt_list_refresh) Part_apply_windep.mainprt_list_refresh();
  unset_working_cursor();
  if (!ok) return fail(message);
  // Even when the caller saw success, an error flagged by the code it called makes the line fail.
  // This works because trace_cmdproc clears the flag at the start of each line.
  return Command_proc_err ? -1 : 1;
}

// "create_pt", "create_rake", "create_net" and "create_part".
int create_with_entity(int id, int kind, int n, int m) {
  // The first selected part decides between two roads. If it is a trace part, and the keyword is
  // not "create_part", the new trace copies its settings and is made from its parents; otherwise
  // the selected parts are the parents and the defaults are the settings. With trace part 7
  // selected, made from parts 2 and 3, "create_rake 10" makes another trace from 2 and 3 with the
  // settings of 7.
  std::vector<int> sel = selected_parts();
  if (sel.empty()) return fail("ptrace: No parent parts to create from.");
  std::vector<int> parents = sel;
  float s[PART_ATTR_SLOTS];
  const Part_rec *first = part_by_number(sel[0]);
  if (id != 63 && first && first->type == PART_TRACE) {
    if (first->group) return fail("ptrace: Can't create from grouped particle trace parts.");
    parents = parents_of(first->number);
    if (parents.empty()) return fail("ptrace: No parent parts to create from.");
    // Copied into a local array, so quick_trace works on settings of its own and not on the record
    // of the part that served as the model.
    memcpy(s, first->attributes, sizeof s);
  } else {
    trace_defaults(s);
  }
  // Tested before the working cursor goes up, because this return does not pass through
  // creation_result, which takes the cursor down.
  if (trace_variable_missing(s)) return fail(nullptr);
  set_working_cursor("**Creating Traces**");
  // A return of 1 alone does not count as success: the number of loaded parts must also have
  // grown, or the line is answered as having created nothing.
  const int before = Num_p_loaded;
  // The leading 0 and null ask for a new part; add_entity passes 1 and the part number instead.
  // The closing 0 means no surface picking, the place where the dialog passes
  // Traceintr_pick_surface.
  const int r = quick_trace(0, nullptr, (int)parents.size(), parents.data(), kind, n, m, s, 0);
  return creation_result(r == 1 && Num_p_loaded > before,
                         "ptrace: No particle trace part was created.");
}

// The trace part the "add_" keywords add to: the first selected part.
const Part_rec *part_to_add_to(const char *keyword) {
  // Looks at the first selected part only and ignores the rest. When it returns null the message
  // has been shown and the error flag set, so callers just return -1 and must not report again.
  std::vector<int> sel = selected_parts();
  const Part_rec *p = sel.empty() ? nullptr : part_by_number(sel[0]);
  char msg[96];
  if (!p) {
    snprintf(msg, sizeof msg, "ptrace: %s - Trace part to add to doesn't exist.", keyword);
  } else if (p->type != PART_TRACE) {
    snprintf(msg, sizeof msg, "ptrace: %s - part to add to isn't a trace part.", keyword);
  } else if (p->group) {
    snprintf(msg, sizeof msg, "ptrace: Can't add to grouped particle trace parts.");
  } else {
    return p;
  }
  fail(msg);
  return nullptr;
}

// The new entity joins a part that keeps its own parents and settings, so both are read from the
// part and handed back unchanged. No part is added, so the part count is not compared here as it
// is for creations.
int add_entity(const char *keyword, int kind, int n, int m) {
  const Part_rec *p = part_to_add_to(keyword);
  if (!p) return -1;
  const int number = p->number;
  std::vector<int> parents = parents_of(number);
  float s[PART_ATTR_SLOTS];
  memcpy(s, p->attributes, sizeof s);
  set_working_cursor("**Creating Traces**");
  const int r = quick_trace(1, &number, (int)parents.size(), parents.data(), kind, n, m, s, 0);
  return creation_result(r == 1, "ptrace: No emitter was added to the trace part.");
}

// Surface entities from display fractions: v holds the counts and then
// the positions as the keyword gives them.
int surface_entity(int id, const float *v) {
  // Ids 68..70 create and 71..73 add, both in the order point, rake, net, so the remainder by 3
  // gives the kind. For id 72, (72 - 68) % 3 is 1, a rake, and id >= 71 makes it an addition. This
  // depends on the row order and on the three surface kinds having consecutive values.
  const int kind = EMIT_SURF_POINT + (id - 68) % 3;
  const bool add = id >= 71;
  const int n = kind == EMIT_SURF_POINT ? 0 : (int)v[0];
  const int m = kind == EMIT_SURF_NET ? (int)v[1] : kind == EMIT_SURF_RAKE ? 1 : 0;
  // Skips the counts to reach the fractions. A point has none, so its 2 values are all position; a
  // rake has 1 count before 4 fractions; a net has 2 counts before 4 fractions.
  const float *pos = v + (kind == EMIT_SURF_POINT ? 0 : kind == EMIT_SURF_RAKE ? 1 : 2);
  static const char *const Add_words[3] = {"add_surface_pt", "add_surface_rake",
                                           "add_surface_net"};
  float s[PART_ATTR_SLOTS];
  std::vector<int> parents;
  int number = -1;
  if (add) {
    const Part_rec *p = part_to_add_to(Add_words[kind - EMIT_SURF_POINT]);
    if (!p) return -1;
    number = p->number;
    parents = parents_of(number);
    memcpy(s, p->attributes, sizeof s);
  } else {
    // Unlike create_with_entity, a selected trace part is not replaced by its parents here: the
    // selected parts are used directly, with the default settings.
    parents = selected_parts();
    if (parents.empty()) return fail("ptrace: No parent parts to create from.");
    trace_defaults(s);
    if (trace_variable_missing(s)) return fail(nullptr);
  }
  set_working_cursor("**Creating Traces**");
  const int before = Num_p_loaded;
  const int r = quick_trace_bydetail(add ? 1 : 0, add ? &number : nullptr, (int)parents.size(),
                                     parents.data(), kind, n, m, pos, s);
  // Adding to a part leaves Num_p_loaded as it was, so growth is demanded only of a creation.
  return creation_result(r == 1 && (add || Num_p_loaded > before),
                         "ptrace: No part surface lies under the given positions.");
}

// The open context group's list position, opening one when none is.
int context_group() {
  int pos = -1;
  // A remembered id whose group can no longer be found is not an error; the code goes on and opens
  // a new group in its place.
  if (Context_group_id > 0 && find_emitter(Context_group_id, nullptr, &pos) == 1) return pos;
  char name[EMITTER_NAME_LEN];
  snprintf(name, sizeof name, "Contextgroup%d", Context_group_count);
  if (new_emitter(&pos, name) != 1) return -1;
  Context_group_count++;
  // list_to_unique_emitter turns a list position into an id in place. It works on a copy, because
  // the caller still needs the position that is returned below.
  int id = pos;
  list_to_unique_emitter(&id);
  Context_group_id = id;
  return pos;
}

// Reads one "elt_" line and adds its entity to the open context group. Nothing is traced yet; a
// later "create" takes the whole group.
int element_line(int id, int cat_index, int kw_row, const char *params) {
  // Eleven is the size of the largest row, "elt_net": two counts and nine coordinates. A longer
  // row would need this array enlarged.
  float v[11] = {0};
  // A part given by name is turned into its number and then handled as "elt_part", so
  // trace_cmdnew_emitelem needs no case for row 95.
  if (id == 95) {
    char name[CMD_MAXPARAMS + 1];
    if (cmd_param_text(params, name, sizeof name, Cmd_no_value_entered) < 0) return fail(nullptr);
    const int number = return_partnumforcase_given_description(name);
    if (number < 0 || !part_by_number(number)) return fail("trace_cmdproc: Part doesn't exist.");
    v[0] = (float)number;
    id = 91;
  } else if (cmd_process_params(cat_index, kw_row, params, v) < 0) {
    return fail("trace_cmdproc: Parameters of the command were incorrect.");
  }
  // Surface entities' fractions are of the window the line names.
  const bool surface = id >= 92 && id <= 94;
  // The window is named after the row's own values, so nvalues tells where to look for it. For the
  // other kinds display 0 is used and the line is not searched.
  const int dpy = surface ? pick_display_after(params, Cmds_ptrace[kw_row].nvalues) : 0;
  if (dpy < 0) return fail("trace_cmdproc: Parameters of the command were incorrect.");
  // Not mentioned again below: what counts is that it lives until the function returns, so that
  // the entity is added while the chosen display is in force.
  const Pick_display in(dpy);
  // The group is opened only after the values have been read, so a malformed line does not create
  // one. If the entity is refused afterwards, the group stays open for the next "elt_" line.
  const int pos = context_group();
  if (pos < 0 || trace_cmdnew_emitelem(pos, id, v) < 0)
    return fail("trace_cmdproc: Could not add new emitter element.");
  return 1;
}

// Works on the first selected part and on the positions left by "select_emitter_end". Both
// selections must be in place before "delete_emitter" arrives.
int delete_selected_entities() {
  std::vector<int> sel = selected_parts();
  if (sel.empty()) return fail("No particle trace parts selected to delete emitters from.");
  if (Entity_selection.empty()) return fail("No emitters selected to delete from particle trace part.");
  set_working_cursor("**Working...**");
  const int r = delete_emitters_from_part(sel[0], (int)Entity_selection.size(),
                                          Entity_selection.data());
  unset_working_cursor();
  // Dropped even after a failure. Positions count along the part's entity list, so after deleting
  // 1 the old 2 becomes 1, and a kept selection would point at other entities.
  Entity_selection.clear();
  if (r != 1) return fail("Error deleting emitter from particle trace part.");
  return 1;
}

// Serves the rake, net and part keywords alike. The first value is the entity's position and the
// others are its new counts; "modify_rakeemit_points 2 15" gives entity 2 a count of 15, and m
// stays 0 because v starts zeroed.
int modify_entity(int cat_index, int kw_row, const char *params) {
  float v[3] = {0, 0, 0};
  if (cmd_process_params(cat_index, kw_row, params, v) < 0)
    return fail("ptrace: rake emitter modification - Bad parameter");
  std::vector<int> sel = selected_parts();
  if (sel.empty()) return fail("No parts selected by commands to act on.");
  const Part_rec *p = part_by_number(sel[0]);
  if (p && p->group) return fail("ptrace: rake emitter modification - Can't change a group part.");
  int kind = 0, n = 0, m = 0;
  const int position = (int)v[0];
  // The last argument chooses the direction: 0 reads the entity, 1 writes it. The reading call
  // comes first to refuse a position that does not exist and to fetch the kind that the writing
  // call passes back.
  if (emitter_entity_detail(sel[0], position, &kind, &n, &m, 0) != 1)
    return fail("ptrace: rake emitter modification - Bad emitter");
  n = (int)v[1];
  m = (int)v[2];
  set_working_cursor("**Working...**");
  const int r = emitter_entity_detail(sel[0], position, &kind, &n, &m, 1);
  unset_working_cursor();
  if (r != 1) return fail("ptrace: rake emitter modification - Bad emitter");
  return 1;
}

}  // namespace

// Splits the flat value list into counts and coordinates. "elt_rake" has its count in v[0] and two
// points of three coordinates from v + 1; "elt_net" has two counts and three points from v + 2.
// The array must hold as many values as the row declares, since nothing here checks its length.
int trace_cmdnew_emitelem(int pos, int row, const float *v) {
  switch (row) {
    case 88:
      return add_bydetailto_emitter(pos, EMIT_POINT, 1, 1, v);
    case 89:
      return add_bydetailto_emitter(pos, EMIT_RAKE, (int)v[0], 0, v + 1);
    case 90:
      return add_bydetailto_emitter(pos, EMIT_NET, (int)v[0], (int)v[1], v + 2);
    case 91:
      // A part entity has no coordinates, so it goes through the plain call. Its first count is
      // the number of the part to emit from, which is how trace_cmdrec reads it back.
      return add_to_emitter(pos, EMIT_PART, (int)v[0], 0);
    case 92:
      return add_bydetailto_emitter(pos, EMIT_SURF_POINT, 0, 0, v);
    case 93:
      return add_bydetailto_emitter(pos, EMIT_SURF_RAKE, (int)v[0], 1, v + 1);
    case 94:
      return add_bydetailto_emitter(pos, EMIT_SURF_NET, (int)v[0], (int)v[1], v + 2);
    default:
      return -1;
  }
}

// Carries out one command line. Settings rows are written to the pending arrays and applied; the
// other rows go to the switch by id. Both kw_row and id are needed: messages and value counts hang
// on the row, cases and slots on the id.
int trace_cmdproc(const char *, const char *, const char *keyword, const char *params,
                  int cat_index, int kw_row, int id, const int *ids, int nids) {
  if (kw_row == CMD_NOT_FOUND) return fail("Illegal command.");
  Command_proc_err = 0;
  if (!params) params = "";
  float v[11] = {0};
  if (const char *msg = attribute_message(kw_row); msg || id == 5 || id == 57) {
    if (id == 5) {
      if (take_variable(params) < 0) return -1;
    } else if (id == 0 || id == 51 || id == 52) {
      const int o = cmd_process_strparams(params, cat_index, kw_row);
      if (o < 0) return fail(msg);
      // Id plus 45 is the slot, so "representation ribbon", id 52 with option 1, stores 1 in slot
      // 97. The flag beside it marks the slot as changed.
      Part_mod_attr[id + 45] = (float)o;
      Part_modchng_flags[id + 45] = 1;
    } else {
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return fail(msg);
      // The "component" line carries three weights for slots 47..49; each of the other settings
      // handled here fills one slot.
      const int n = id == 2 ? 3 : 1;
      for (int k = 0; k < n; k++) {
        Part_mod_attr[id + 45 + k] = v[k];
        Part_modchng_flags[id + 45 + k] = 1;
      }
    }
    // The value is already in the pending arrays at this point; trace_check_createvalues goes
    // along as the test of the ranges and of the rules between slots.
    return derived_cmd_apply(PART_TRACE, trace_check_createvalues);
  }
  switch (id) {
    case 59: {
      float base[PART_ATTR_SLOTS];
      trace_defaults(base);
      set_working_cursor("**Creating Traces**");
      // The group is passed through Trace_create_group, which trace_parts_create picks up. The id
      // is cleared whether or not the group was found, so the next "elt_" line opens a fresh one.
      // Without a group the variable stays -1 and trace_parts_create makes an empty group.
      if (Context_group_id > 0) {
        int pos = -1;
        if (find_emitter(Context_group_id, nullptr, &pos) == 1) Trace_create_group = pos;
        Context_group_id = 0;
      }
      const int r = derived_cmd_create(PART_TRACE, base);
      // trace_parts_create resets this as well, but a creation that fails before getting there
      // would otherwise leave the group waiting for the next one.
      Trace_create_group = -1;
      unset_working_cursor();
      return r;
    }
    case 60: return create_with_entity(id, EMIT_POINT, 0, 0);
    case 61: case 62: case 63: case 65: case 66: case 67: {
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) {
        char msg[96];
        snprintf(msg, sizeof msg, "ptrace: %s - Bad parameter", keyword);
        return fail(msg);
      }
      // Rows with a single value leave v[1] at its initial 0, so m is 0 for them. For the part
      // keywords n is a part number and not a count.
      const int n = (int)v[0], m = (int)v[1];
      if (id == 61) return create_with_entity(id, EMIT_RAKE, n, 0);
      if (id == 62) return create_with_entity(id, EMIT_NET, n, m);
      if (id == 63) return create_with_entity(id, EMIT_PART, n, 0);
      if (id == 65) return add_entity("add_rake", EMIT_RAKE, n, 0);
      if (id == 66) return add_entity("add_net", EMIT_NET, n, m);
      return add_entity("add_part", EMIT_PART, n, 0);
    }
    case 64: return add_entity("add_pt", EMIT_POINT, 0, 0);
    case 68: case 69: case 70: case 71: case 72: case 73: {
      // The fractions are of the window the line names (the main one when
      // it names none).
      const int dpy = pick_display_after(params, Cmds_ptrace[kw_row].nvalues);
      if (dpy < 0 || cmd_process_params(cat_index, kw_row, params, v) < 0) {
        char msg[96];
        snprintf(msg, sizeof msg, "ptrace: %s - Bad parameter", Cmds_ptrace[kw_row].keyword);
        return fail(msg);
      }
      const Pick_display in(dpy);
      return surface_entity(id, v);
    }
    case 74: return delete_selected_entities();
    case 76:
      // A null ids counts as an empty selection. The deletion wants ascending, distinct positions,
      // so 3 1 3 is kept as 1 3.
      Entity_selection.assign(ids, ids + (ids ? nids : 0));
      std::sort(Entity_selection.begin(), Entity_selection.end());
      Entity_selection.erase(std::unique(Entity_selection.begin(), Entity_selection.end()),
                             Entity_selection.end());
      return 1;
    case 79:
      return derived_cmd_select_default(PART_TRACE, "trace_dlog", "trace_cmdproc") < 0 ? -1 : 1;
    case 80:
      derived_cmd_begin();
      // Forgets a group left open by earlier "elt_" lines, so the entities that follow are
      // collected in a new one. The old group itself is not deleted here.
      Context_group_id = 0;
      return 1;
    case 81: return 1;
    case 84: case 85: case 86: return modify_entity(cat_index, kw_row, params);
    case 87: {
      if (cmd_process_params(cat_index, kw_row, params, v) < 0)
        return fail("ptrace: rake emitter modification - Bad parameter");
      // The hook is filled by the interactive traces and may be null, so it has to be tested
      // before the call.
      if (!trace_update_realtime_emitter)
        return fail("ptrace: modify_emit_totoolloc - Interactive traces are not available.");
      // A part or entity that is not there moves nothing: said, not answered as done.
      return trace_update_realtime_emitter((int)v[0], (int)v[1]) < 0
                 ? fail("ptrace: rake emitter modification - Bad emitter")
                 : 1;
    }
    case 88: case 89: case 90: case 91: case 92: case 93: case 94: case 95:
      return element_line(id, cat_index, kw_row, params);
    default:
      return fail("Bad data passed to trace_cmdproc()");
  }
}

// ---- recorders ----------------------------------------------------------------------

int trace_cmdrec(int, int, const char *, int slot, float *, float *, const char *, int *) {
  // Slot 89 belongs to row 44, "dummy_chng_slot", since 89 - 45 is 44. It stands for the entities
  // as a whole, which no single value could describe.
  if (slot != 89) {
    disperr("Error recording Particle Trace attributes. Contact support.");
    return 0;
  }
  const Part_rec *p = part_by_number(Context_partnum);
  if (!p || !p->emitter_group_ids) return 0;
  char line[512];
  for (int k = 0; k < p->emitter_group_count; k++) {
    Emitter_group_rec *g = nullptr;
    // A group that cannot be found is passed over, and the entities of the remaining groups are
    // still written.
    if (find_emitter(p->emitter_group_ids[k], &g, nullptr) != 1) continue;
    for (const Emitter_entity_rec *e = g->entities; e; e = e->next) {
      const float(*q)[3] = e->p;
      // A surface entity's pixels are of the window it was picked in; its
      // line names that window after the fractions.
      const Pick_display in(e->display);
      // The limits are inclusive, so 0..1023 gives a width of 1024. The starting values describe
      // an empty window, and the lower bound of 1 keeps the divisions below from dividing by zero.
      int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
      grasal(&x0, &x1, &y0, &y1, Dpy_input, 0);
      const float w = (float)std::max(1, x1 - x0 + 1), h = (float)std::max(1, y1 - y0 + 1);
      const char *tail = pick_display_tail();
      // Emptied for every entity. A kind without a case, or a source part that no longer exists,
      // then leaves nothing to record; otherwise the previous entity's line would be written
      // again.
      line[0] = 0;
      switch (e->kind) {
        case EMIT_POINT:
          // Nine significant digits are enough for a single-precision value to be read back
          // exactly, so replaying the line gives the same coordinates.
          snprintf(line, sizeof line, "ptrace: elt_point %.9g %.9g %.9g", q[0][0], q[0][1], q[0][2]);
          break;
        case EMIT_RAKE:
          snprintf(line, sizeof line, "ptrace: elt_rake %d %.9g %.9g %.9g %.9g %.9g %.9g",
                   e->count1, q[0][0], q[0][1], q[0][2], q[1][0], q[1][1], q[1][2]);
          break;
        case EMIT_NET:
          snprintf(line, sizeof line,
                   "ptrace: elt_net %d %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g", e->count1,
                   e->count2, q[0][0], q[0][1], q[0][2], q[1][0], q[1][1], q[1][2], q[2][0],
                   q[2][1], q[2][2]);
          break;
        case EMIT_PART: {
          const Part_rec *src = part_by_number(e->count1);
          if (!src) break;
          // The number is written only when recording by number is chosen and no context file is
          // being written. Otherwise the name goes out, and element_line looks it up when the line
          // is replayed.
          if (Cmd_record_parts_by_number && !Context_file)
            snprintf(line, sizeof line, "ptrace: elt_part %d", e->count1);
          else
            snprintf(line, sizeof line, "ptrace: elt_partbyname %s", src->name);
          break;
        }
        case EMIT_SURF_POINT: {
          // A picked point keeps whole pixels, one given by fractions keeps
          // the fractions: the line carries fractions either way.
          const bool pixels = q[0][0] > 1.0f || q[0][1] > 1.0f;
          snprintf(line, sizeof line, "ptrace: elt_surface_point %.9g %.9g%s",
                   pixels ? q[0][0] / w : q[0][0], pixels ? q[0][1] / h : q[0][1], tail);
          break;
        }
        case EMIT_SURF_RAKE:
          snprintf(line, sizeof line, "ptrace: elt_surface_rake %d %.9g %.9g %.9g %.9g%s",
                   e->count1, q[0][0] / w, q[0][1] / h, q[1][0] / w, q[1][1] / h, tail);
          break;
        case EMIT_SURF_NET:
          snprintf(line, sizeof line, "ptrace: elt_surface_net %d %d %.9g %.9g %.9g %.9g%s",
                   e->count1, e->count2, q[0][0] / w, q[0][1] / h, q[1][0] / w, q[1][1] / h,
                   tail);
          break;
        default:
          break;
      }
      if (line[0]) cmdrec(line);
    }
  }
  return 0;
}

void trace_emitter_chng_rec(int list, int part, int position, int kind, int value1, int value2) {
  if (!Recrdr) return;
  // The part selection is written first because, on replay, modify_entity acts on the first
  // selected part.
  part_rec_selparts(CMD_CAT_PART, 1, &part, list);
  char line[96];
  if (kind == EMIT_RAKE)
    snprintf(line, sizeof line, "ptrace: modify_rakeemit_points %d %d", position, value1);
  else if (kind == EMIT_NET)
    snprintf(line, sizeof line, "ptrace: modify_netemit_points %d %d %d", position, value1, value2);
  else if (kind == EMIT_PART)
    snprintf(line, sizeof line, "ptrace: modify_partemit_num %d %d", position, value1);
  else
    return;
  cmdrec(line);
}

void trace_rec_selemitters(int count, const int *positions) {
  if (!Recrdr) return;
  cmdrec("ptrace: select_emitter_begin");
  std::string line;
  for (int k = 0; k < count; k++) {
    line += " " + std::to_string(positions[k]);
    // Writes a line after every tenth position and after the last one: 12 positions give a line of
    // ten and a line of two. A count of 0 leaves just the begin and end lines.
    if ((k + 1) % 10 == 0 || k == count - 1) {
      cmdrec(line.c_str());
      line.clear();
    }
  }
  cmdrec("ptrace: select_emitter_end");
}

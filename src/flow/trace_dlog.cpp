// Particle-trace creation settings (see trace_dlog.h).  This module owns
// the Pick Surface flag and the group a command creation takes; the
// settings themselves belong to the part subsystem's pending arrays.
#include "flow/trace_dlog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/derived_road.h"
#include "flow/emitters.h"
#include "flow/trace_cmds.h"
#include "flow/trace.h"
#include "flow/trace_panel.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "parts/part_record.h"
#include "flow/vctarrow.h"

// Read by trace_prompt to decide which message appears, and passed to quick_trace so that it waits
// for a pick. The two have to see the same value during one creation.
int Traceintr_pick_surface = 0;
// A list position valid for one creation, or -1 for none. The "create" command sets it just before
// the creation and trace_parts_create takes it.
int Trace_create_group = -1;
// Indexed by TRACE_UI_EDITOR and TRACE_UI_PANEL. The hooks start out null, so each one is tested
// before it is called and the commands can run with no dialog present.
Trace_ui_hooks Trace_ui[2] = {};

void intrtrace_picksurface_chng(int flag) { Traceintr_pick_surface = flag; }

namespace {

// Both bounds are allowed values. The message is shown as it stands, so a changed bound needs its
// text changed too.
struct Range_rule {
  int slot;
  float lo, hi;
  const char *message;
};

// The ranges of the trace settings, inclusive, in slot order.
const Range_rule Rules[] = {
    {91, 2.0f, 20.0f, "Minimum steps must be in range: [2, 20]."},
    {92, 0.00001f, 90.0f, "Minimum angle must be in range: [0, 90]."},
    {93, 0.00001f, 90.0f, "Maximum angle must be in range: [0, 90]."},
    {94, 1.0f, 90.0f, "Rotational angle must be in range: [1, 90]."},
    {99, 0.0f, 3.4e38f, "Start time must be > 0"},
    {100, 0.0f, 3.4e38f, "Delta time must be > 0"},
    {103, 1e-38f, 1.0f, "Emit Density must be > 0 and <= 1.0"},
};

// The type of the active variable of that id, -1 none.
int active_variable_type(int id) {
  // A missing variable table ends the loop at once, and an inactive variable counts as not found;
  // both give -1.
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id && Variables[r].active) return Variables[r].type;
  return -1;
}

// The component rule of a coordinates variable: each weight 0 or 1, at
// most one of them 1.
const char *const No_variable = "Must have a variable selected for this trace operation.";

// Looks at slots 47..49 together. The weights 1 0 0 and 0 0 0 pass, 0.5 0 0 gets the first message
// and 1 1 0 the second.
const char *component_refusal(const float *a) {
  int ones = 0;
  for (int k = 47; k <= 49; k++) {
    if (a[k] != 0.0f && a[k] != 1.0f)
      return "When using coordinates, the components must be either 0.0(OFF) or 1.0(ON).";
    ones += a[k] == 1.0f;
  }
  return ones > 1 ? "When using coordinates, only one component can have\n"
                    "a value of 1.0, which means to use that component."
                  : nullptr;
}

// Returns the reason why slot s is refused, or null. Only changed slots are judged, by their
// flags. The rules that depend on other state come first: pathlines need several time steps, and
// component weights are restricted only when the chosen variable has type 2.
const char *slot_refusal(int s, const int *flags, const float *a, int var_type) {
  if (s == 45 && flags[45] && our_rint(a[45]) == 1 && Time_tot_steps <= 1)
    return "Pathlines are used for transient simulations\nand therefore require more than one "
           "time step.";
  if (s == 47 && flags[50] && var_type == 2) return component_refusal(a);
  if (s == 50 && flags[50] && our_rint(a[50]) == -1) return No_variable;
  // Written as "not inside the range" so that a NaN, which fails every comparison, is refused as
  // well. For slot 91 a value of 2 passes and 1 is refused.
  for (const Range_rule &r : Rules)
    if (r.slot == s && flags[s] && !(a[s] >= r.lo && a[s] <= r.hi)) return r.message;
  return nullptr;
}

}  // namespace

// Returns 1 when the settings may be used and 0 after showing the first refusal. Slot 108 stands
// for all of them, 45..107; any other number tests that one slot. With either array missing there
// is nothing to test and the answer is 1.
int trace_check_createvalues(int slot, int *flags, float *a) {
  if (!flags || !a) return 1;
  const int var_type = flags[50] ? active_variable_type(our_rint(a[50])) : -1;
  const int first = slot == 108 ? 45 : slot, last = slot == 108 ? 107 : slot;
  for (int s = first; s <= last; s++) {
    // The three components are tested together with the variable.
    const int at = slot != 108 && s >= 48 && s <= 49 ? 47 : s;
    if (const char *msg = slot_refusal(at, flags, a, var_type)) {
      disperr(msg);
      return 0;
    }
    // Slot 47 has answered for all three components, so the full pass goes on with 50.
    if (slot == 108 && s == 47) s = 49;
  }
  return 1;
}

// Tests a finished set of settings, with no pending values or flags to lay over it. The command
// creations use it before they start any work.
int trace_variable_missing(const float *settings) {
  return derived_variable_missing(settings, nullptr, nullptr, No_variable) ? 1 : 0;
}

// Sets, tests and, on refusal, takes back. The working arrays are saved whole, flags included, so
// a refused value leaves no trace and derived_editor_apply is not reached.
void trace_createattr_apply(int slot, float *values) {
  if (slot < 45 || slot >= PART_ATTR_SLOTS || !values) return;
  float saved[PART_ATTR_SLOTS];
  int saved_flags[PART_ATTR_SLOTS];
  memcpy(saved, Part_wrking_attr, sizeof saved);
  memcpy(saved_flags, Part_wrkingchng_flags, sizeof saved_flags);
  // Any of the three component slots stands for all of them: slot 48 gives first 47 and n 3, so
  // values must then hold three numbers, beginning with the one for slot 47.
  const int first = slot >= 47 && slot <= 49 ? 47 : slot, n = first == 47 ? 3 : 1;
  for (int k = 0; k < n; k++) {
    Part_wrking_attr[first + k] = values[k];
    Part_wrkingchng_flags[first + k] = 1;
  }
  if (!trace_check_createvalues(first, Part_wrkingchng_flags, Part_wrking_attr)) {
    memcpy(Part_wrking_attr, saved, sizeof saved);
    memcpy(Part_wrkingchng_flags, saved_flags, sizeof saved_flags);
    return;
  }
  derived_editor_apply();
}

void trace_parts_create(int defaults_flag, int count, int *numbers, float *base, float *values,
                        char *desc, char *creation, int *flags, int from_command) {
  (void)defaults_flag;
  (void)creation;
  // Taken and reset before any of the early returns, so that a creation that fails cannot leave
  // its group behind for the next one.
  int pos = Trace_create_group;
  Trace_create_group = -1;
  // The function returns nothing, so failures are passed on through Part_create_error.
  if (!base || !values || !flags) {
    Part_create_error = 1;
    return;
  }
  // No variable, named or inherited from the defaults (a refused
  // "variable" line leaves the slot unset): nothing goes to the server.
  if (derived_variable_missing(base, values, flags, No_variable)) {
    Part_create_error = 1;
    return;
  }
  // Changed values are laid over the base settings, and from here on base is the complete set used
  // for the creation.
  for (int s = 0; s < PART_ATTR_SLOTS; s++)
    if (flags[s]) base[s] = values[s];
  if (!from_command) {
    // The editor's road: the section's emitter choice makes the entity.
    int kind = 0, n = 0, m = 0;
    // The emitter choice is read before the cursor or a pick message goes up, so an invalid choice
    // ends the creation with nothing to undo.
    if (trace_get_emit_info(0, &kind, &n, &m) < 0) {
      Part_create_error = 1;
      return;
    }
    const bool picking = trace_prompt(kind, "**Working...**");
    const int made_before = Num_p_loaded;
    quick_trace(0, nullptr, count, numbers, kind, n, m, base, Traceintr_pick_surface);
    // While picking, no part is expected yet, so an unchanged count is a failure only when the
    // entity was to be made at once.
    if (!picking && Num_p_loaded == made_before) Part_create_error = 1;
    if (!derived_editor_immediate()) trace_clear_changeindicators(base, flags);
    if (picking || !Recrdr) return;
    // The settings are recorded ahead of the creating line, so they are in place when "create_" is
    // replayed.
    cmd_setrec_partatt(-1, base, values, "", desc ? desc : "", PART_ATTR_SLOTS,
                       Part_cat_map[PART_TRACE], nullptr, flags, 0, 0, 0);
    trace_rec_entity("create", kind, n, m);
    return;
  }
  // A command: the open context group, else a new group with no entity
  // that later "add_" lines fill.
  if (pos < 0) {
    char name[EMITTER_NAME_LEN] = "";
    if (new_emitter(&pos, name) != 1) {
      disperr("Error encountered while creating particle traces.");
      Part_create_error = 1;
      return;
    }
  }
  if (particle_traces(count, numbers, 1, &pos, base, 0, desc) < 1) Part_create_error = 1;
}

// A part emitter takes its points from a part and needs no pick, so it gets the working cursor
// even with Pick Surface on. The result tells the caller that the entity is still to come, so it
// must neither record nor finish yet.
bool trace_prompt(int kind, const char *working) {
  const bool picking = Traceintr_pick_surface && kind != EMIT_PART;
  if (picking)
    trace_display_pick_message(kind);
  else
    set_working_cursor(working);
  return picking;
}

// The verb is "create" or "add", which together with the kind gives a keyword of Cmds_ptrace:
// "add" with a 5 by 4 net gives "ptrace: add_net 5 4". A surface kind matches none of the tests
// and records nothing.
void trace_rec_entity(const char *verb, int kind, int n, int m) {
  if (!Recrdr) return;
  char line[64] = "";
  if (kind == EMIT_POINT) snprintf(line, sizeof line, "ptrace: %s_pt", verb);
  if (kind == EMIT_RAKE) snprintf(line, sizeof line, "ptrace: %s_rake %d", verb, n);
  if (kind == EMIT_NET) snprintf(line, sizeof line, "ptrace: %s_net %d %d", verb, n, m);
  if (kind == EMIT_PART) snprintf(line, sizeof line, "ptrace: %s_part %d", verb, n);
  if (line[0]) cmdrec(line);
}

void trace_display_pick_message(int kind) {
  static const char *const Texts[3] = {
      "***Pick Surface For A Point Trace is ON***\n\nPlease move cursor into the Main View "
      "window.  Pick a\npoint on the surface to create each trace.  When you \nhave finished "
      "move the cursor out of the Main View.  ",
      "***Pick Surface For A Rake Trace is ON***\n\nPlease move cursor into the Main View "
      "window.  Click\nand drag the cursor to define a rake of traces.     \n",
      "***Pick Surface For A Net Trace is ON***\n\nPlease move cursor into the Main View "
      "window.  Click\nand drag the cursor to define a net of traces.      \n"};
  // Guards the index below. Point, rake and net must keep consecutive values, in the order of the
  // texts.
  if (kind < EMIT_POINT || kind > EMIT_NET) return;
  set_working_cursor("**Picking...**");
  const int on = 1;
  work_nonmodal(&on, Texts[kind - EMIT_POINT]);
}

// Takes down the message that trace_display_pick_message put up, through the same call with the
// flag at 0. The cursor is left to the caller.
void trace_srfrestrict_done() {
  const int off = 0;
  work_nonmodal(&off, "");
}

int (*trace_emit_fields_windep)(int flag, int *emit_from, int *count1, int *count2) = nullptr;

// Turns the "Emit From" form into an entity kind and counts, returning 1 or -1. For a part, n is
// the part number. The kind is written only on success, so it must not be used after -1.
int trace_get_emit_info(int flag, int *kind, int *n, int *m) {
  int from = -1, c1 = 0, c2 = 0;
  if (!trace_emit_fields_windep || !trace_emit_fields_windep(flag, &from, &c1, &c2)) return -1;
  *n = *m = 0;
  switch (from) {
    case 0:
      *kind = EMIT_POINT;
      return 1;
    case 1:
      // Leaves the switch for the shared message at the end, which tells line from plane by the
      // menu value. The part cases report their own errors, and an unknown menu value returns
      // without one.
      if (c1 < 2) break;
      *kind = EMIT_RAKE, *n = c1;
      return 1;
    case 2:
      if (c1 < 2 || c2 < 2) break;
      *kind = EMIT_NET, *n = c1, *m = c2;
      return 1;
    case 4: {
      // The number comes from a form field, so it goes through partxid_check before the part is
      // looked up.
      const Part_rec *p = partxid_check(c1) >= 0 ? part_by_number(c1) : nullptr;
      if (!p) {
        disperr("Specified part to emit from does not exist.");
        return -1;
      }
      if (p->group) {
        disperr("Grouped parts cannot be used as emitters.");
        return -1;
      }
      *kind = EMIT_PART, *n = c1;
      return 1;
    }
    default:
      return -1;
  }
  disperr(from == 1 ? "Must specify 2 or more points to emit from a line."
                    : "Must specify 2 or more points for X and Y to emit from a plane.");
  return -1;
}

// ---- the emitter list ---------------------------------------------------------------

namespace {

// Any list code other than the editor's leads to the panel.
const Trace_ui_hooks &ui_of_list(int list) {
  return Trace_ui[list == TRACE_LIST_EDITOR ? TRACE_UI_EDITOR : TRACE_UI_PANEL];
}

// Needs both the hook and its consent: the hook may be filled while the interface itself does not
// exist.
bool ui_exists(const Trace_ui_hooks &h) { return h.exists && h.exists(); }

}  // namespace

std::vector<int> trace_list_selection(int list) {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  std::vector<int> out;
  // The hook allocates both arrays and they are freed here on every path, since free accepts null.
  // Failure and an empty selection look the same to the caller: an empty vector.
  if (part_selected_parts_windep &&
      part_selected_parts_windep(list, &count, &internal, &numbers) == 1 && numbers && count > 0)
    out.assign(numbers, numbers + count);
  free(internal);
  free(numbers);
  return out;
}

namespace {

std::vector<int> list_selection(int list) { return trace_list_selection(list); }

// The one non-group part selected in list code list, or -1.
int one_real_selected(int list) {
  // Returns -1 for no selection, several parts, a group or an unknown number, so callers need only
  // one test.
  const std::vector<int> sel = list_selection(list);
  if (sel.size() != 1) return -1;
  const Part_rec *p = part_by_number(sel[0]);
  return p && !p->group ? sel[0] : -1;
}

// "Menu value" of an entity kind in the "Emit From" menus.
int emit_from_of(int kind) {
  // These are the menu values trace_get_emit_info reads, where 4 is a part and 3 is not used.
  // Surface kinds share the value of the plain kind of the same shape.
  switch (kind) {
    case EMIT_RAKE: case EMIT_SURF_RAKE: return 1;
    case EMIT_NET: case EMIT_SURF_NET: return 2;
    case EMIT_PART: return 4;
    default: return 0;
  }
}

bool is_surface_kind(int kind) { return kind >= EMIT_SURF_POINT && kind <= EMIT_SURF_NET; }

// The interactive check of an interface (see trace_checkandreset_interactive).
void check_interactive(int ui, int e) {
  const Trace_ui_hooks &h = Trace_ui[ui];
  // Does nothing unless the toggle is on. The open run is ended first, then either started again
  // on entity e or, with no entity to show, switched off at the toggle.
  if (!ui_exists(h) || !h.interactive || !h.interactive()) return;
  end_realtime_traces();
  if (e >= 0) {
    trace_interactive_emitter(ui == TRACE_UI_EDITOR ? TRACE_LIST_EDITOR : 0, e, 0);
  } else if (h.set_interactive) {
    h.set_interactive(0);
  }
}

// Both toggles show whether an interactive run is open.
void interactive_toggles_follow_run() {
  // Reads the state from Realtime_traces and not from the toggles, so both interfaces agree after
  // a refused start as well.
  for (const Trace_ui_hooks &h : Trace_ui)
    if (ui_exists(h) && h.set_interactive) h.set_interactive(Realtime_traces != 0);
}

// Refused changes of an entity's counts: the message, or null when the
// counts fit the kind.
const char *count_refusal(int kind, int count1, int count2) {
  if (kind == EMIT_RAKE && count1 < 2) return "Must specify 2 or more points to emit from a line.";
  if (kind == EMIT_NET && (count1 < 2 || count2 < 2))
    return "Must specify 2 or more points for X and Y to emit from a plane.";
  if (kind == EMIT_PART) {
    // For a part, count1 is a part number and not a number of points, so it is tested for
    // existence and for not being a group.
    const Part_rec *p = partxid_check(count1) >= 0 ? part_by_number(count1) : nullptr;
    if (!p) return "Specified part to emit from does not exist.";
    if (p->group) return "Grouped parts cannot be used as emitters.";
  }
  return nullptr;
}

}  // namespace

void trace_emitter_list_show(int ui, int count, const int *numbers) {
  const Trace_ui_hooks &h = Trace_ui[ui];
  if (!ui_exists(h) || count < 1 || !numbers) return;
  // Groups are replaced by their members, so the result can be longer than the input; the buffer
  // has room for every possible part number.
  std::vector<int> real(MAX_PART_NUMBER);
  const int n = part_expand_groups_to_realids(numbers, count, real.data());
  // Cleared before anything else, so the list stays empty when several parts are selected.
  if (h.list_fill) h.list_fill(0, nullptr);
  int entities = 0;
  if (n == 1 && real[0] != -1) {
    char **texts = nullptr;
    if (get_emitter_entity_list(real[0], &entities, &texts) != 1) {
      disperr("Could not get list of emitters for this part.");
      return;
    }
    // The texts belong to this function once the call has succeeded, and they are released with a
    // single free after the list has been filled.
    if (h.list_fill) h.list_fill(entities, texts);
    free(texts);
  }
  if (h.emitter_form_sensitive) h.emitter_form_sensitive(n <= 1);
  const int list = ui == TRACE_UI_EDITOR ? TRACE_LIST_EDITOR : TRACE_LIST_MAIN;
  // The last entity is chosen: with 3 entities, position 2. With none, the refresh gets -1, which
  // only ends an interactive run.
  if (entities > 0 && h.list_select)
    h.list_select(entities - 1);  // which shows that entity
  else
    trace_emitattr_refresh(entities - 1, list);
  if (ui == TRACE_UI_EDITOR && n >= 1 && part_is_a_copy(real[0])) {
    end_realtime_traces();
    if (h.set_interactive) h.set_interactive(0);
  }
}

void trace_emitterlist_refresh(int count, const int *numbers) {
  trace_emitter_list_show(TRACE_UI_EDITOR, count, numbers);
}

void trace_emitattr_refresh(int e, int list) {
  const int ui = list == TRACE_LIST_EDITOR ? TRACE_UI_EDITOR : TRACE_UI_PANEL;
  // With no entity to show, the fields are left as they are and only the interactive run is looked
  // at.
  if (e < 0) {
    check_interactive(ui, -1);
    return;
  }
  const int part = one_real_selected(list);
  int kind = 0, n = 0, m = 0;
  if (part < 0 || emitter_entity_detail(part, e, &kind, &n, &m, 0) != 1) return;
  const Trace_ui_hooks &h = ui_of_list(list);
  if (h.show_entity) h.show_entity(emit_from_of(kind), n, m);
  check_interactive(ui, e);
}

// Changes an entity's counts and records the change, returning 1 or -1. The entity is read first,
// since its stored kind, and not the form, decides what is allowed.
int trace_entity_counts(int list, int part, int e, int kind, int count1, int count2) {
  int own = 0, n = 0, m = 0;
  if (emitter_entity_detail(part, e, &own, &n, &m, 0) != 1) return -1;
  if (is_surface_kind(own)) {
    disperr("Emitters created using Pick Surface can not be changed.");
    return -1;
  }
  // A field of another kind's form does not apply to this entity.
  if (kind != own) return -1;
  // The second count matters only for a net; the other kinds pass a harmless 1 here and store 0
  // below.
  if (const char *msg = count_refusal(own, count1, own == EMIT_NET ? count2 : 1)) {
    disperr(msg);
    return -1;
  }
  n = count1;
  m = own == EMIT_NET ? count2 : 0;
  if (emitter_entity_detail(part, e, &own, &n, &m, 1) != 1) {
    disperr("Emitters created using Pick Surface can not be changed.");
    return -1;
  }
  // Recorded only after the store has accepted the change, so a replay does not repeat a refused
  // one.
  trace_emitter_chng_rec(list, part, e, own, count1, count2);
  return 1;
}

void trace_emitter_chng(int e, int kind, int count1, int count2) {
  const int part = one_real_selected(TRACE_LIST_EDITOR);
  if (part < 0 || e < 0) return;
  // A running interactive trace is restarted only after a real change, so that it picks up the new
  // counts.
  if (trace_entity_counts(TRACE_LIST_EDITOR, part, e, kind, count1, count2) == 1)
    trace_checkandreset_interactive(e);
}

void trace_emit_delete(int count, const int *positions, int list) {
  const std::vector<int> sel = list_selection(list);
  if (sel.empty() || count < 1 || !positions) return;
  const Part_rec *p = part_by_number(sel[0]);
  if (sel.size() > 1 || !p || p->group) {
    disperr("Can't delete emitters from more than one part or a part group.");
    return;
  }
  // Ascending and distinct, as the store deletes them.
  std::vector<int> at(positions, positions + count);
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  const int part = sel[0];
  // The positions are sorted and there is at least one, so testing the smallest covers them all
  // for negative values.
  if (at.front() < 0 || delete_emitters_from_part(part, (int)at.size(), at.data()) != 1) {
    disperr("Error deleting emitter from part.");
    return;
  }
  // A replay needs this order: delete_selected_entities takes the part from the first selection
  // and the positions from the second.
  if (Recrdr) {
    part_rec_selparts(CMD_CAT_PART, 1, &part, list);
    trace_rec_selemitters((int)at.size(), at.data());
    cmdrec("ptrace: delete_emitter");
  }
  if (list == TRACE_LIST_EDITOR)
    trace_emitterlist_refresh(Part_wrking_cnt, Part_wrking_extnumber);
  else
    intrtrace_emitterlist_refresh(1, &part);
}

void trace_create_add_emitter() {
  int kind = 0, n = 0, m = 0;
  if (trace_get_emit_info(0, &kind, &n, &m) < 0) return;
  const std::vector<int> sel = list_selection(TRACE_LIST_EDITOR);
  if (sel.empty()) {
    disperr("Please select a particle trace part to add another emitter to.");
    return;
  }
  const int part = sel[0];
  const Part_rec *p = part_by_number(part);
  if (sel.size() != 1 || !p || p->group || p->type != PART_TRACE) {
    disperr("Please select a particle trace part to add another emitter to.");
    return;
  }
  const bool picking = trace_prompt(kind, "**Working...**");
  float s[PART_ATTR_SLOTS];
  memcpy(s, p->attributes, sizeof s);
  int pcount = 0, *parents = nullptr;
  // The entity is added with the part's own parents and settings, as add_entity does for commands.
  // The list is allocated by the call and freed after quick_trace has used it.
  get_created_part_list(part, &pcount, &parents);
  const int r = quick_trace(1, &part, pcount, parents, kind, n, m, s, Traceintr_pick_surface);
  free(parents);
  // The selection is recorded for both roads, the "add_" line only when the entity was made here
  // and now.
  if (Recrdr) part_rec_selparts(CMD_CAT_PART, 1, &part, TRACE_LIST_EDITOR);
  // With a pick pending, the message and the picking cursor must stay up, so the refresh and the
  // cursor reset are skipped.
  if (picking) return;
  if (r == 1) trace_rec_entity("add", kind, n, m);
  trace_emitterlist_refresh(Part_wrking_cnt, Part_wrking_extnumber);
  unset_working_cursor();
}

// Starts or ends the interactive run after a toggle changed. The other interface's toggle is set
// to match first, because both show the same single run.
void trace_interactive_emitter(int ui_code, int e, int) {
  const int ui = ui_code == TRACE_LIST_EDITOR ? TRACE_UI_EDITOR : TRACE_UI_PANEL;
  const Trace_ui_hooks &me = Trace_ui[ui], &other = Trace_ui[1 - ui];
  const int on = me.interactive && me.interactive() ? 1 : 0;
  if (ui_exists(other) && other.set_interactive) other.set_interactive(on);
  if (!on) {
    end_realtime_traces();
    return;
  }
  static const char *const Refusals[6] = {
      "Interactive emitter can only contain one emitter element.",
      "Interactive emitter can only be for a streamline particle trace, not a pathline.",
      "Interactive emitter can not be a part emitter element.",
      "Interactive emitter must be at the current time step.",
      "Interactive emitter must only contain one emitter element.",
      "Interactive emitter is not used in any existing particle trace part."};
  const std::vector<int> sel = list_selection(ui_code);
  const Part_rec *p = sel.size() == 1 ? part_by_number(sel[0]) : nullptr;
  const char *refusal = nullptr;
  if (sel.empty())
    refusal = "Please select an existing trace part to make interactive.";
  else if (sel.size() > 1)
    refusal = "Please select only one trace part to make interactive.";
  else if (!p || p->group)
    refusal = "Part groups are not allowed to be made interactive.";
  else if (p->type != PART_TRACE)
    refusal = "Only particle trace parts can be made interactive.";
  if (!refusal) {
    // The editor names the entity; the panel takes the part's last one, so 3 entities give
    // position 2.
    const int entity = ui == TRACE_UI_EDITOR ? e : get_number_emitters_in_part(sel[0]) - 1;
    const int r = start_realtime_traces(sel[0], entity);
    // Codes -1 to -6 pick messages 0 to 5: -3 becomes index 2, the part emitter text. Anything
    // lower also gets the last message, which keeps the index inside the table.
    if (r < 0) refusal = Refusals[r < -6 ? 5 : -r - 1];
  }
  if (refusal) disperr(refusal);
  // A refusal starts nothing: the toggles show whether a run is open.
  interactive_toggles_follow_run();
}

void trace_checkandreset_interactive(int e) { check_interactive(TRACE_UI_EDITOR, e); }
void intrtrace_checkandreset_interactive(int e) { check_interactive(TRACE_UI_PANEL, e); }

// ---- the detail editor's section ----------------------------------------------------

void trace_parts_init(float *attr, char *desc) {
  if (Part_default && desc) desc[0] = '\0';
  const Trace_ui_hooks &h = Trace_ui[TRACE_UI_EDITOR];
  if (attr && h.show) h.show(attr);
  trace_emitterlist_refresh(Part_wrking_cnt, Part_wrking_extnumber);
  // Has to follow the refresh, which judges by the number of real parts: a group with one member
  // counts as one and would leave the form enabled. This switches it off for groups and for
  // several selected parts.
  if (h.emitter_form_sensitive && Part_wrking_cnt >= 1 && Part_wrking_extnumber) {
    const Part_rec *p = part_by_number(Part_wrking_extnumber[0]);
    if (Part_wrking_cnt > 1 || (p && p->group)) h.emitter_form_sensitive(0);
  }
  part_detedit_sections_init(attr, desc);
}

void trace_clear_changeindicators(float *, int *flags) {
  static const int Marked[] = {45, 47, 48, 49, 50, 64, 65, 91, 92, 93, 94, 95,
                               96, 97, 98, 99, 100, 102, 103};
  const Trace_ui_hooks &h = Trace_ui[TRACE_UI_EDITOR];
  if (!ui_exists(h) || !h.unmark || !flags) return;
  // Only these slots are offered to the unmark hook, and only when flagged as changed. The flags
  // themselves stay as they are.
  for (int s : Marked)
    if (flags[s] == 1) h.unmark(s);
}

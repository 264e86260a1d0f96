// Particle-trace creation settings (see trace_dlog.h).  This module owns
// the Pick Surface flag and the group a command creation takes; the
// settings themselves belong to the part subsystem's pending arrays.
#include "flow/trace_dlog.h"

#include <cstring>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/derived_road.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "parts/part_apply.h"

int Traceintr_pick_surface = 0;
int Trace_create_group = -1;
void (*intrtrace_emitterlist_refresh_windep)(int mode, int part) = nullptr;

void intrtrace_picksurface_chng(int flag) { Traceintr_pick_surface = flag; }

namespace {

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
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id && Variables[r].active) return Variables[r].type;
  return -1;
}

// The component rule of a coordinates variable: each weight 0 or 1, at
// most one of them 1.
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

const char *slot_refusal(int s, const int *flags, const float *a, int var_type) {
  if (s == 45 && flags[45] && our_rint(a[45]) == 1 && Time_tot_steps <= 1)
    return "Pathlines are used for transient simulations\nand therefore require more than one "
           "time step.";
  if (s == 47 && flags[50] && var_type == 2) return component_refusal(a);
  if (s == 50 && flags[50] && our_rint(a[50]) == -1)
    return "Must have a variable selected for this trace operation.";
  for (const Range_rule &r : Rules)
    if (r.slot == s && flags[s] && !(a[s] >= r.lo && a[s] <= r.hi)) return r.message;
  return nullptr;
}

}  // namespace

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
    if (slot == 108 && s == 47) s = 49;
  }
  return 1;
}

void trace_createattr_apply(int slot, float *values) {
  if (slot < 45 || slot >= PART_ATTR_SLOTS || !values) return;
  float saved[PART_ATTR_SLOTS];
  int saved_flags[PART_ATTR_SLOTS];
  memcpy(saved, Part_wrking_attr, sizeof saved);
  memcpy(saved_flags, Part_wrkingchng_flags, sizeof saved_flags);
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
  int pos = Trace_create_group;
  Trace_create_group = -1;
  if (!base || !values || !flags) {
    Part_create_error = 1;
    return;
  }
  for (int s = 0; s < PART_ATTR_SLOTS; s++)
    if (flags[s]) base[s] = values[s];
  if (!from_command) {
    // The editor's road: the section's emitter choice makes the entity.
    int kind = 0, n = 0, m = 0;
    if (trace_get_emit_info(0, &kind, &n, &m) < 0) {
      Part_create_error = 1;
      return;
    }
    const bool picking = Traceintr_pick_surface && kind != EMIT_PART;
    if (picking)
      trace_display_pick_message(kind);
    else
      set_working_cursor("**Working...**");
    const int made_before = Num_p_loaded;
    quick_trace(0, nullptr, count, numbers, kind, n, m, base, Traceintr_pick_surface);
    if (!picking && Num_p_loaded == made_before) Part_create_error = 1;
    if (picking || !Recrdr) return;
    cmd_setrec_partatt(-1, base, values, "", desc ? desc : "", PART_ATTR_SLOTS,
                       Part_cat_map[PART_TRACE], nullptr, flags, 0, 0, 0);
    char line[64] = "";
    if (kind == EMIT_POINT) snprintf(line, sizeof line, "ptrace: create_pt");
    if (kind == EMIT_RAKE) snprintf(line, sizeof line, "ptrace: create_rake %d", n);
    if (kind == EMIT_NET) snprintf(line, sizeof line, "ptrace: create_net %d %d", n, m);
    if (kind == EMIT_PART) snprintf(line, sizeof line, "ptrace: create_part %d", n);
    if (line[0]) cmdrec(line);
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

void trace_display_pick_message(int kind) {
  static const char *const Texts[3] = {
      "***Pick Surface For A Point Trace is ON***\n\nPlease move cursor into the Main View "
      "window.  Pick a\npoint on the surface to create each trace.  When you \nhave finished "
      "move the cursor out of the Main View.  ",
      "***Pick Surface For A Rake Trace is ON***\n\nPlease move cursor into the Main View "
      "window.  Click\nand drag the cursor to define a rake of traces.     \n",
      "***Pick Surface For A Net Trace is ON***\n\nPlease move cursor into the Main View "
      "window.  Click\nand drag the cursor to define a net of traces.      \n"};
  if (kind < EMIT_POINT || kind > EMIT_NET) return;
  set_working_cursor("**Picking...**");
  const int on = 1;
  work_nonmodal(&on, Texts[kind - EMIT_POINT]);
}

void trace_srfrestrict_done() {
  const int off = 0;
  work_nonmodal(&off, "");
}

void intrtrace_emitterlist_refresh(int mode, int part) {
  if (intrtrace_emitterlist_refresh_windep) intrtrace_emitterlist_refresh_windep(mode, part);
}

int (*trace_emit_fields_windep)(int flag, int *emit_from, int *count1, int *count2) = nullptr;

int trace_get_emit_info(int flag, int *kind, int *n, int *m) {
  int from = -1, c1 = 0, c2 = 0;
  if (!trace_emit_fields_windep || !trace_emit_fields_windep(flag, &from, &c1, &c2)) return -1;
  *n = *m = 0;
  switch (from) {
    case 0:
      *kind = EMIT_POINT;
      return 1;
    case 1:
      if (c1 < 2) break;
      *kind = EMIT_RAKE, *n = c1;
      return 1;
    case 2:
      if (c1 < 2 || c2 < 2) break;
      *kind = EMIT_NET, *n = c1, *m = c2;
      return 1;
    case 4: {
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

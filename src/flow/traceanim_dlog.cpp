// The trace animation dialog's edits (see traceanim_dlog.h).  Owns nothing:
// the settings belong to the trace animation (anim_trace.h) and are read
// and stored whole; the dialog is refilled through the hook that the
// category's refresh uses (traceanim_cmds.h).
#include "flow/traceanim_dlog.h"

#include <cmath>
#include <cstring>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "flow/anim_trace.h"
#include "flow/traceanim_cmds.h"
#include "model/variables.h"

namespace {

const char Anim_category[] = "anim_traces:";

// The id of the variable at 1-based position pos among the active
// variables of kind, in the order the menus list them; -1 when none.
int variable_at(int pos, int kind) {
  if (kind < 0) return -1;
  const int r = var_index_from_pos(pos, kind, Var_listbycase);
  return r < 0 ? -1 : Variables[r].id;
}

// The active variables of kind that the menus list, counted over the table
// as it is now (a count kept from an earlier listing may be stale).
int active_count(int kind) {
  int n = 0;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (var_in_kind(r, kind, Var_listbycase)) n++;
  return n;
}

// The head variable for size-by: the first active variable of its kind,
// into *id; 0 after reporting that there is none.
int first_head_variable(int size_by, float *id) {
  const int kind = traceanim_sizeby_kind(size_by);
  const bool scalar = kind == 0;
  if (active_count(kind) < 1) {
    disperr(scalar ? "No scalar variables currently activated.\nPlease activate the one you wish "
                     "to use."
                   : "No vector variables currently activated.\nPlease activate the one you wish "
                     "to use.");
    return 0;
  }
  const int v = variable_at(1, kind);
  if (v < 0) {
    disperr(scalar ? "Must have a Scalar variable activated to size by."
                   : "Must have a Vector variable activated to size by.");
    return 0;
  }
  *id = (float)v;
  return 1;
}

void record_changes(float *cur, float *next) {
  const int cat = cmd_find_category(Anim_category);
  if (cat >= 0) cmd_setrec_at(cur, next, ANIM_TRACE_SETTINGS, cat, nullptr, 0);
}

}  // namespace

int traceanim_sizeby_kind(int size_by) {
  if (size_by == 1) return 0;
  if (size_by >= 2 && size_by <= 5) return 1;
  return -1;
}

int traceanim_attr_chng(int index, const float *values, int) {
  if (index < 0 || index >= ANIM_TRACE_SETTINGS || !values) return 0;
  const int count = index == AT_RGB ? 3 : 1;
  for (int k = 0; k < count; k++)
    if (!std::isfinite(values[k])) {
      disperr("Value is not a finite number.");
      return 0;
    }
  float cur[ANIM_TRACE_SETTINGS], next[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(cur, 0);
  ani_trace_attribute(next, 0);
  const float old_size_by = cur[AT_HEAD_SIZE_BY], old_variable = cur[AT_HEAD_VARIABLE];
  const float v = values[0];
  if (index == AT_RGB) {
    memcpy(&next[AT_RGB], values, 3 * sizeof(float));
  } else if (index == AT_HEAD_SIZE_BY) {
    const int size_by = cmd_value_int(v);
    if (traceanim_sizeby_kind(size_by) >= 0 && !first_head_variable(size_by, &next[AT_HEAD_VARIABLE]))
      return 0;
    next[AT_HEAD_SIZE_BY] = v;
  } else if (index == AT_HEAD_VARIABLE) {
    const int pos = cmd_value_int(v);
    if (pos > TRACEANIM_VARPOS_PLACEHOLDER) {
      if (pos == TRACEANIM_VARPOS_NONE) next[AT_HEAD_VARIABLE] = -1;
    } else {
      const int id =
          variable_at(pos, traceanim_sizeby_kind(cmd_value_int(next[AT_HEAD_SIZE_BY])));
      if (id < 0) {
        disperr("Error matching variable, call support.");
        return 0;
      }
      next[AT_HEAD_VARIABLE] = (float)id;
    }
  } else {
    next[index] = v;
  }
  if (!traceanim_check_values(index, next)) return 0;
  record_changes(cur, next);
  // The head variable goes with its size-by on replay: recorded once more
  // whenever either changed.
  if (Recrdr == 1 && next[AT_HEAD_SIZE_BY] != 0 &&
      (next[AT_HEAD_SIZE_BY] != old_size_by || next[AT_HEAD_VARIABLE] != old_variable))
    traceanim_cmdrec(0, CMD_NO_COMMAND, Anim_category, AT_HEAD_VARIABLE, cur, next, nullptr,
                     nullptr);
  ani_trace_attribute(next, 1);
  if (traceanim_dialog_init_windep) traceanim_dialog_init_windep();
  return 1;
}

int traceanim_defaults_chng(int head_type, int size_by, int var_pos, float *out) {
  float cur[ANIM_TRACE_SETTINGS], next[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(cur, 0);
  ani_trace_attribute(next, 0);
  next[AT_HEAD_TYPE] = (float)head_type;
  next[AT_HEAD_SIZE_BY] = (float)size_by;
  const int kind = traceanim_sizeby_kind(size_by);
  if (size_by != 0) {
    const int id = variable_at(var_pos, kind);
    if (id < 0) {
      disperr(kind == 0 ? "Must have a Scalar variable activated to size by."
                        : "Must have a Vector variable activated to size by.");
      return 0;
    }
    next[AT_HEAD_VARIABLE] = (float)id;
  }
  // Values the computation leaves alone keep what is set now.
  float pt = next[AT_PARTICLE_TIME], dt = next[AT_DELTA_TIME], st = next[AT_START_TIME];
  float mt = next[AT_MAX_TIME], pi = next[AT_PULSE_INTERVAL], hs = next[AT_HEAD_SCALE];
  if (!default_ani_trace(next, &pt, &dt, &st, &mt, &pi, &hs)) {
    disperr("Please make sure the 'Animate' toggle is on for at least one particle trace part.  "
            "Defaults are based on the trace(s).");
    return 0;
  }
  if (st == -99.0f) st = next[AT_START_TIME];  // the animated parts hold no times
  next[AT_PARTICLE_TIME] = pt, next[AT_DELTA_TIME] = dt, next[AT_START_TIME] = st;
  next[AT_MAX_TIME] = mt, next[AT_PULSE_INTERVAL] = pi, next[AT_HEAD_SCALE] = hs;
  if (out) memcpy(out, next, sizeof next);
  record_changes(cur, next);
  ani_trace_attribute(next, 1);
  return 1;
}

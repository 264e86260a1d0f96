// The "anim_traces:" commands (see traceanim_cmds.h).  The settings belong
// to the trace animation (anim_trace.h); this module only checks and
// stores them whole.
#include "flow/traceanim_cmds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "flow/anim_trace.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "render/display_toggles.h"

void (*traceanim_dialog_init_windep)() = nullptr;

namespace {

// The numbers are the values stored in the settings record, and the row with -99 closes each list.
const Cmd_option_rec Color_by[] = {{"constant_color", 1}, {"calculated_color", 0}, {"", -99}};
const Cmd_option_rec Head_types[] = {{"none", 0}, {"sphere", 1}, {"", -99}};
// Code 1 needs a scalar variable and codes 2 to 5 a vector one; the dialog's traceanim_sizeby_kind
// relies on this numbering.
const Cmd_option_rec Size_by[] = {{"constant", 0},     {"scalar", 1},       {"vector_mag", 2},
                                  {"vector_xcomp", 3}, {"vector_ycomp", 4}, {"vector_zcomp", 5},
                                  {"", -99}};

// Marks the command as failed and gives the processor's error result. A null message skips the
// box, as after traceanim_check_values, which has already shown its own.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

}  // namespace

// The processor uses the row number as the slot in the settings record, so rows may not be moved,
// added or dropped without changing the AT_ indices. The rows "1g" and "2b" keep the colour's
// second and third slots occupied, so that "sync_to_transient" falls on slot 12.
const Cmd_keyword_rec Cmds_atrace[] = {
    {"line_width", 1, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"particle_time", 1, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"delta_time", 1, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"start_time", 1, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"set_max_time", 1, 'n', 1, CMD_NO_COMMAND, nullptr},
    {"max_time", 1, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"multiple_pulses", 1, 'n', 1, CMD_NO_COMMAND, nullptr},
    {"pulse_interval", 1, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"color_by", 1, 's', 1, CMD_NO_COMMAND, Color_by},
    {"RGB", 3, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"1g", 3, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"2b", 3, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"sync_to_transient", 1, 'n', 1, CMD_NO_COMMAND, nullptr},
    {"head_type", 1, 's', 1, CMD_NO_COMMAND, Head_types},
    {"head_detail", 1, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"head_scale", 1, 'f', 1, CMD_NO_COMMAND, nullptr},
    {"head_size_by", 1, 's', 1, CMD_NO_COMMAND, Size_by},
    {"head_variable", 1, 'u', 1, CMD_NO_COMMAND, nullptr},
    CMD_KEYWORD_END,
};

namespace {

// Returns null when the setting passes, else the message. The message may lie in buf, so it must
// be used before the caller's buffer goes away.
const char *refusal(int index, const float *s, char *buf, size_t size) {
  const float v = s[index];
  switch (index) {
    case AT_LINE_WIDTH:
      return v < 1 || v > 99 ? "Value for Line Width must be >= 1 and < 100." : nullptr;
    case AT_PARTICLE_TIME:
      return v < 0 ? "Value for Particle Time must be > 0." : nullptr;
    case AT_DELTA_TIME:
      return v < 0 ? "Value for Delta Time must be > 0." : nullptr;
    case AT_START_TIME:
      // The limits come from the time step table, so with fewer than two steps or no table there
      // is nothing to check against.
      if (Time_tot_steps <= 1 || !Time_steps || v >= 0) return nullptr;
      snprintf(buf, size, "Animated Particle Start Time must be >= %f && <= %f.", Time_steps[0][1],
               Time_steps[Time_tot_steps - 1][1]);
      return buf;
    case AT_MAX_TIME:
      return v < 0 ? "Value for Max Time must be > 0." : nullptr;
    case AT_PULSE_INTERVAL:
      return v < 0 ? "Value for Pulse Interval must be > 0." : nullptr;
    case AT_RGB:
    case AT_RGB + 1:
    case AT_RGB + 2:
      // Any one of the colour slots checks all three, so s must be the whole record and not a
      // single value.
      for (int k = AT_RGB; k < AT_RGB + 3; k++)
        if (s[k] < 0 || s[k] > 1) return "Values for R, G, & B must be >= 0 and <= 1.";
      return nullptr;
    case AT_HEAD_DETAIL:
      return v < 2 || v > 10
                 ? "Value for head representation detail level must be >= 2 and <= 10."
                 : nullptr;
    // The remaining slots, such as the toggles and the option codes, have no range check here.
    default:
      return nullptr;
  }
}

}  // namespace

int traceanim_check_values(int index, const float *settings) {
  char buf[128];
  // An index equal to the number of settings selects them all, 0 to 17; any other index gives a
  // loop of one pass.
  const int first = index == ANIM_TRACE_SETTINGS ? 0 : index;
  const int last = index == ANIM_TRACE_SETTINGS ? ANIM_TRACE_SETTINGS - 1 : index;
  for (int k = first; k <= last; k++)
    if (const char *msg = refusal(k, settings, buf, sizeof buf)) {
      disperr(msg);
      return 0;
    }
  return 1;
}

// Handles one command line: words without a table row come first, then a table keyword changes its
// slot in a copy of the settings, which is checked as a whole and only then stored. Any failure
// returns before the store, so the settings in use stay as they were.
int traceanim_cmdproc(const char *, const char *, const char *keyword, const char *params,
                      int cat_index, int kw_row, int, const int *ids, int nids) {
  if (!params) params = "";
  if (kw_row == CMD_NOT_FOUND) {
    if (keyword && strcasecmp(keyword, "select_end") == 0) {
      // Only checks the selection and stores nothing; the first id that is missing or is not a
      // trace part ends the command.
      for (int k = 0; k < nids && ids; k++) {
        char msg[96];
        const Part_rec *p = part_by_number(ids[k]);
        if (!p) {
          snprintf(msg, sizeof msg, "anim_traces: Part %d does not exist.", ids[k]);
          return fail(msg);
        }
        if (p->type != PART_TRACE) {
          snprintf(msg, sizeof msg, "anim_traces: Part %d is not a particle trace part.", ids[k]);
          return fail(msg);
        }
      }
      return 1;
    }
    if (keyword && strcasecmp(keyword, "animate_traces") == 0) {
      cmd_keyword_taken();
      char word[CMD_MAXPARAMS + 1];
      if (cmd_param_text(params, word, sizeof word, Cmd_no_value_entered) < 0) return fail(nullptr);
      // Any word other than "on", in either case, switches the animation off.
      animt_toggle(strcasecmp(word, "on") == 0 ? 1 : 0);
      return 1;
    }
    return fail("anim_traces: The command does not exist.");
  }
  float s[ANIM_TRACE_SETTINGS];
  // The last argument 0 reads the settings and 1 stores them. Starting from the current record
  // keeps the slots this command does not name.
  ani_trace_attribute(s, 0);
  if (kw_row == AT_COLOR_BY || kw_row == AT_HEAD_TYPE || kw_row == AT_HEAD_SIZE_BY) {
    const int o = cmd_process_strparams(params, cat_index, kw_row);
    if (o < 0) return fail("anim_traces: Incorrect parameter.");
    // The colour choice is reduced to 0 or 1, while the head options are stored as their table
    // code.
    s[kw_row] = kw_row == AT_COLOR_BY ? (o == 1 ? 1.0f : 0.0f) : (float)o;
  } else if (kw_row == AT_HEAD_VARIABLE) {
    char name[CMD_MAXPARAMS + 1];
    if (cmd_param_text(params, name, sizeof name, Cmd_no_value_entered) < 0) return fail(nullptr);
    // The command carries a name, but the setting holds the variable's id as a float.
    const int id = varid_by_command_name(name);
    if (id < 0) return fail("anim_traces: The variable doesn't exist.");
    s[AT_HEAD_VARIABLE] = (float)id;
  } else if (kw_row >= 0 && kw_row < ANIM_TRACE_SETTINGS) {
    // The colour's continuation rows fill the colour from its first slot.
    const int at = kw_row > AT_RGB && kw_row <= AT_RGB + 2 ? AT_RGB : kw_row;
    // The three colour rows each take 3 values. Written from its own slot, "2b" would run on into
    // "sync_to_transient" and "head_type"; starting at the red slot keeps them inside the colour.
    if (cmd_process_params(cat_index, kw_row, params, &s[at]) < 0)
      return fail("Parameters of the command were incorrect.");
  } else {
    return fail("anim_traces: The command does not exist.");
  }
  if (!traceanim_check_values(ANIM_TRACE_SETTINGS, s)) return fail(nullptr);
  ani_trace_attribute(s, 1);
  return 1;
}

int traceanim_cmdrec(int, int, const char *category, int slot, float *, float *newv,
                     const char *, int *) {
  // Slots other than the head variable are refused with an error box, since only this one needs an
  // id turned into a name.
  if (slot != AT_HEAD_VARIABLE || !newv) {
    disperr("Error recording Trace Animation attributes. Contact support.");
    return 0;
  }
  const char *name = "";
  // Taken from the new settings because the dialog records before it stores them. The name is
  // written, not the id, since the command is read back by name.
  const int id = (int)newv[AT_HEAD_VARIABLE];
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id && Variables[r].active) {
      // Table rows with the same uniq_id count as one variable, so the name is looked up through
      // that and not from the matching row alone.
      const int uniq = Variables[r].uniq_id;
      for (int q = 0; q < Var_avail_cnt; q++)
        if (Variables[q].uniq_id == uniq) name = Variables[q].name;
      break;
    }
  char line[256];
  snprintf(line, sizeof line, "%s %s %s", category ? category : "anim_traces:", "head_variable",
           name);
  cmdrec(line);
  return 0;
}

void traceanim_ref(int cat_index) {
  // Without windows the hook is null and only the category's refresh state is cleared.
  if (traceanim_dialog_init_windep) traceanim_dialog_init_windep();
  cmd_clear_refresh(cat_index);
}

// The extended CFD settings and the servers' extended function list (see
// var_extcfd.h).  Owns the settings, their command copy and
// Extcfd_functions_on; the settings change only through
// plot3d_extended_variables, the flag only through
// extended_plot3d_functions_state.
#include "variables/var_extcfd.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "model/variables.h"
#include "variables/var_gather.h"
#include "variables/var_notcomputed.h"
#include "variables/variables.h"
#include "variables/variables_cmdproc.h"

// Keeps one set of flow settings, variable ids plus constants, and tells the case servers to add
// or withdraw the quantities derived from them. The dialog and the command lines each edit a copy,
// which replaces the kept set in one assignment. Ids are looked up in the variable table at each
// use, as rows move when the table is rebuilt. Switching on runs from the state function through a
// check with the servers to the extend request, a fresh reading of the table and last the flag.
// The settings must therefore be stored before the switch is thrown.
int Extcfd_functions_on = 0;
Var_extcfd_windep_rec Var_extcfd_windep = {};

namespace {

// Positional: the five ids, then the six floats ending with the ratio constant. The order must
// follow the fields of Extcfd_settings_rec.
const Extcfd_settings_rec Start = {-1, -1, -1, -1, -1, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.4f};
Extcfd_settings_rec Settings = Start;
Extcfd_settings_rec Cmd_settings = {};  // what "varextcfd:" lines edit until "modify_end"

// Sent where a variable name is expected when the role has no row in the table.
const char *const Constant_value = "constant_value";

// CFD_MACH to CFD_FREESOUND must stay consecutive and in this order: varcfd_cmdproc subtracts
// CFD_MACH to index its list of targets.
enum {
  CFD_DENSITY = 0, CFD_MOMENTUM = 1, CFD_VELOCITY = 2, CFD_ENERGY = 3, CFD_RATIO = 4,
  CFD_MACH = 5, CFD_GAS = 6, CFD_FREEDENS = 7, CFD_FREESOUND = 8,
  CFD_MODIFY_BEGIN = 9, CFD_MODIFY_END = 10, CFD_SHOW = 11
};

// Table row of variable id, -1 when no row holds it (a variable that left
// the table counts as unset).
int row_of(int id) {
  // A negative id never enters the loop, so an unset role gives -1 whatever the table holds.
  for (int r = 0; id >= 0 && Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return r;
  return -1;
}

// The rows of the density, energy, momentum and velocity settings.
struct Rows {
  int density, energy, momentum, velocity;
};
// The result is good only until the table is rebuilt, so it is worked out afresh for each
// operation and not kept. The ratio has no place here because neither server request carries it.
Rows rows_of(const Extcfd_settings_rec &s) {
  return {row_of(s.density_id), row_of(s.energy_id), row_of(s.momentum_id), row_of(s.velocity_id)};
}

// The row is tested first, as -1 must not index the table. A server_id of -1 means that the case
// does not have the variable.
bool has_id(int r, int c) { return r >= 0 && Variables[r].server_id[c] != -1; }

// Case c takes part: connected, the energy and the momentum or velocity on it.
bool takes_part(const Rows &w, int c) {
  // Density is not required, since it may be given as a constant.
  return Case_info[c].active && has_id(w.energy, c) && (has_id(w.momentum, c) || has_id(w.velocity, c));
}

// Returns the channel's result, 0 for success, so that callers can chain it with the other sends.
int send_name(int ch, int r) {
  const char *name = r >= 0 ? Variables[r].name : Constant_value;
  return ccsstr(ch, name, (int)strlen(name));
}

// With a null message only the error mark is set and no box is shown. The -1 lets a caller return
// the call directly.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// The longest keyword, freestream_speed_sound, with a full dialog field of 19 characters takes 11
// + 22 + 1 + 19 = 53 characters, well inside the buffer.
void record(const char *keyword, const char *value) {
  char line[128];
  snprintf(line, sizeof line, "varextcfd: %s %s", keyword, value);
  cmdrec(line);
}

void record_float(const char *keyword, float value) { record(keyword, real_text(value, "%f").c); }

// A field naming a variable: its id, else -1.
int id_named(const char *text) {
  int r = varindx_by_name(text);
  return r >= 0 ? Variables[r].id : -1;
}

// A density or ratio field: a variable (*id), or a number (*id -1, *value).
bool variable_or_number(const char *text, int *id, float *value) {
  // The name is tried first, so a variable called "1.4" would win over the number 1.4.
  int v = id_named(text);
  if (v >= 0) {
    *id = v;
    // *value is left alone, so the constant stored earlier survives while a variable holds the
    // role.
    return true;
  }
  double f = 0.0;
  if (read_number_text(text, float_range(), &f) != NUMBER_TEXT_OK) return false;
  *id = -1;
  *value = (float)f;
  return true;
}

// A free-stream field, labelled label: false after its refusal.
bool number_field(const char *label, const char *text, float *value) {
  double v = 0.0;
  if (!read_number_answer(label, text, float_range(), &v)) return false;
  *value = (float)v;
  return true;
}

}  // namespace

// Mode 0 copies the settings out, mode 1 copies them in, and any other mode does nothing. Null
// pointers are skipped, so a caller can pass mach alone and touch just that setting. Ids are
// stored unchecked, and the servers are not told.
void plot3d_extended_variables(int *density, int *energy, int *ratio, int *momentum, int *velocity,
                               float *mach, float *gas, float *freedens, float *freesound,
                               float *density_const, float *ratio_const, int mode) {
  // ids and mine are paired by position, as are values and kept below; a change of order in one
  // needs the same change in its partner.
  int *ids[5] = {density, energy, ratio, momentum, velocity};
  int *mine[5] = {&Settings.density_id, &Settings.energy_id, &Settings.ratio_id,
                  &Settings.momentum_id, &Settings.velocity_id};
  float *values[6] = {mach, gas, freedens, freesound, density_const, ratio_const};
  float *kept[6] = {&Settings.freestream_mach, &Settings.gas_constant,
                    &Settings.freestream_density, &Settings.freestream_sound,
                    &Settings.density_constant, &Settings.ratio_constant};
  if (mode != 0 && mode != 1) return;
  for (int k = 0; k < 5; k++)
    if (ids[k]) mode == 0 ? (void)(*ids[k] = *mine[k]) : (void)(*mine[k] = *ids[k]);
  for (int k = 0; k < 6; k++)
    if (values[k]) mode == 0 ? (void)(*values[k] = *kept[k]) : (void)(*kept[k] = *values[k]);
}

// Leaves the command copy and Extcfd_functions_on as they are.
void extcfd_settings_reset() { Settings = Start; }

// Mode 0 reads the flag, mode 1 switches; another mode changes nothing and still gives 1. A failed
// switch-on returns -1 with the flag unchanged.
int extended_plot3d_functions_state(int *state, int mode) {
  if (!state) return -1;
  if (mode == 0) {
    *state = Extcfd_functions_on;
    return 1;
  }
  if (mode != 1) return 1;
  // Reduced to 0 or 1 so that the comparison with the flag holds: a state of 5 counts as on.
  const int want = *state ? 1 : 0;
  if (want == Extcfd_functions_on) return 1;
  if (want) {
    int r = extend_plot3d_functions();
    if (r != 1) return r;
  } else {
    contract_plot3d_functions();
  }
  // Set only after the servers were addressed and the table was read again, so during that reading
  // the flag still has its old value.
  Extcfd_functions_on = want;
  return 1;
}

void extcfd_functions_on_from_table() {
  int on = 0;
  // The loop stops at the first match; with no table the flag becomes 0.
  for (int r = 0; Variables && r < Var_avail_cnt && !on; r++)
    on = Variables[r].computed != 0 && extcfd_function_code(Variables[r].name) >= 0;
  Extcfd_functions_on = on;
}

int plot3d_extended_variables_available() {
  const Rows w = rows_of(Settings);
  if (w.energy < 0 || (w.momentum < 0 && w.velocity < 0)) return 0;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!takes_part(w, c)) continue;
    // "check_plot3d_standard_functions": density (or "constant_value"),
    // total energy, momentum and velocity names (or "constant_value");
    // reply int, non-zero when the server can offer the functions.
    const int ch = Isockt[c];
    int can = 0;
    // The sends must keep this order, with the reply read last; the chain stops at the first
    // failure, and that case then counts as a no. The number 31 is the length of the request
    // without its NUL.
    if (ccsstr(ch, "check_plot3d_standard_functions", 31) != 0 || send_name(ch, w.density) != 0 ||
        send_name(ch, w.energy) != 0 || send_name(ch, w.momentum) != 0 ||
        send_name(ch, w.velocity) != 0 || ccrint(ch, 1, &can) != 0)
      continue;
    if (can) return 1;
  }
  return 0;
}

int extend_plot3d_functions() {
  // Asked again on every call, because the settings or the table may have changed since an earlier
  // check.
  if (!plot3d_extended_variables_available()) return -1;
  const Rows w = rows_of(Settings);
  for (int c = 0; c < MAX_CASES; c++) {
    if (!takes_part(w, c)) continue;
    // "extend_plot3d_standard_functions": int the reference variable's
    // server id (the total energy, or the last of momentum, velocity and
    // density that is set and per element), int array of the server ids of
    // the total energy, then of the momentum, velocity and density that are
    // set.  No reply.
    int reference = Variables[w.energy].server_id[c];
    std::vector<int> ids = {reference};
    // Momentum, velocity, density is the order of the array, and a later per-element variable
    // replaces the reference. With energy 3, momentum 5 per node and density 7 per element, ids
    // becomes 3, 5, 7 and reference 7.
    for (int r : {w.momentum, w.velocity, w.density}) {
      if (r < 0) continue;
      ids.push_back(Variables[r].server_id[c]);
      if (Variables[r].order == 1) reference = Variables[r].server_id[c];
    }
    const int ch = Isockt[c];
    // The array goes out only if both earlier sends succeeded; a failure here does not stop the
    // remaining cases.
    if (ccsstr(ch, "extend_plot3d_standard_functions", 32) == 0 && ccsint(ch, reference) == 0)
      ccsinn(ch, ids.data(), (int)ids.size());
  }
  // Rebuilds the table, so the rows in w must not be used after this call.
  variable_reset_major();
  return 1;
}

int contract_plot3d_functions() {
  // Each connected case is told, without takes_part, so switching off does not depend on what the
  // settings name now.
  for (int c = 0; c < MAX_CASES; c++)
    if (Case_info[c].active) ccsstr(Isockt[c], "contract_plot3d_standard_functions", 34);
  variable_reset_major();
  return 1;
}

// ---- the dialog's logic ------------------------------------------------------------------

void extcfd_fields_from_settings(Extcfd_fields *f) {
  *f = Extcfd_fields{};
  // An id whose row has left the table is shown like an unset one: as the constant if there is
  // one, else as the empty text from the clearing above. A constant of 1.4 reads "1.4000e+00".
  auto name_or = [](char *out, int id, const float *value) {
    int r = row_of(id);
    if (r >= 0)
      snprintf(out, EXTCFD_TEXT, "%s", Variables[r].name);
    else if (value)
      snprintf(out, EXTCFD_TEXT, "%.4e", *value);
  };
  name_or(f->density, Settings.density_id, &Settings.density_constant);
  name_or(f->energy, Settings.energy_id, nullptr);
  name_or(f->ratio, Settings.ratio_id, &Settings.ratio_constant);
  name_or(f->momentum, Settings.momentum_id, nullptr);
  name_or(f->velocity, Settings.velocity_id, nullptr);
  snprintf(f->mach, EXTCFD_TEXT, "%.4e", Settings.freestream_mach);
  snprintf(f->gas, EXTCFD_TEXT, "%.4e", Settings.gas_constant);
  snprintf(f->freedens, EXTCFD_TEXT, "%.4e", Settings.freestream_density);
  snprintf(f->freesound, EXTCFD_TEXT, "%.4e", Settings.freestream_sound);
  f->show = Extcfd_functions_on;
}

// Fields are checked into a copy, and any refusal returns before Settings is touched or a line
// recorded. The toggle comes last, as switching on reads the stored settings.
int extcfd_apply_fields(const Extcfd_fields &f) {
  // Starting from the current settings keeps a constant whose field now names a variable.
  Extcfd_settings_rec s = Settings;
  if (!variable_or_number(f.density, &s.density_id, &s.density_constant)) {
    disperr("Density field does not match a variable and is not a floating point number.");
    return -1;
  }
  s.energy_id = id_named(f.energy);
  if (s.energy_id < 0) {
    disperr("Total Energy Per Unit Volume field does not match a variable.");
    return -1;
  }
  if (!variable_or_number(f.ratio, &s.ratio_id, &s.ratio_constant)) {
    disperr("Ratio of Specific Heats field does not match a variable and is not a floating point "
            "number.");
    return -1;
  }
  s.momentum_id = id_named(f.momentum);
  s.velocity_id = id_named(f.velocity);
  // An id of -1 stands for any text that matches no variable, so one matching field out of the two
  // is enough.
  if (s.momentum_id < 0 && s.velocity_id < 0) {
    disperr("Both Momentum and Velocity fields do not match a variable.  Must specify one or the "
            "other.");
    return -1;
  }
  if (s.momentum_id >= 0 && s.velocity_id >= 0) {
    disperr("Must specify only Momentum or Velocity, not both.");
    return -1;
  }
  if (!number_field("Freestream Mach #", f.mach, &s.freestream_mach) ||
      !number_field("Gas Constant", f.gas, &s.gas_constant) ||
      !number_field("Freestream Density", f.freedens, &s.freestream_density) ||
      !number_field("Freestream Speed of Sound", f.freesound, &s.freestream_sound))
    return -1;
  const Extcfd_settings_rec &o = Settings;
  // A role counts as changed if either its id or its constant differs, so going from one constant
  // to another is noticed though the id stays -1.
  const bool density = s.density_id != o.density_id || s.density_constant != o.density_constant;
  const bool ratio = s.ratio_id != o.ratio_id || s.ratio_constant != o.ratio_constant;
  const bool momentum = s.momentum_id != o.momentum_id, velocity = s.velocity_id != o.velocity_id;
  const bool energy = s.energy_id != o.energy_id;
  const bool mach = s.freestream_mach != o.freestream_mach, gas = s.gas_constant != o.gas_constant;
  const bool fdens = s.freestream_density != o.freestream_density;
  const bool fsound = s.freestream_sound != o.freestream_sound;
  if (density || ratio || momentum || velocity || energy || mach || gas || fdens || fsound) {
    // Only differences are recorded, which suffices because modify_begin loads the current
    // settings into the command copy on replay.
    cmdrec("varextcfd: modify_begin");
    if (density) s.density_id < 0 ? record_float("density", s.density_constant) : record("density", f.density);
    if (ratio)
      s.ratio_id < 0 ? record_float("ratio_of_spec_heat", s.ratio_constant)
                     : record("ratio_of_spec_heat", f.ratio);
    // A role that was cleared gets no line. Changing from momentum to velocity sets both flags but
    // records only the velocity line, and role_line clears the momentum when that line is
    // replayed.
    if (momentum && s.momentum_id >= 0) record("momentum", f.momentum);
    if (velocity && s.velocity_id >= 0) record("velocity", f.velocity);
    if (energy) record("total_energy", f.energy);
    if (mach) record_float("freestream_mach", s.freestream_mach);
    if (gas) record_float("gas_constant", s.gas_constant);
    if (fdens) record_float("freestream_density", s.freestream_density);
    if (fsound) record_float("freestream_speed_sound", s.freestream_sound);
    cmdrec("varextcfd: modify_end");
    // Stored before the toggle is handled; if switching on then fails, the new settings stay.
    Settings = s;
  }
  const int show = f.show ? 1 : 0;
  if (show == Extcfd_functions_on) return 1;
  int state = show;
  if (extended_plot3d_functions_state(&state, 1) == -1) {
    disperr("All variables have not been set correctly or do not exist.");
    return -1;
  }
  // Recorded only after the switch succeeded and after modify_end, so that a replay has the
  // settings in place first.
  record("show_extended", show ? "ON" : "OFF");
  return 1;
}

void var_extendcfddialog_init() {
  if (Var_extcfd_windep.init) Var_extcfd_windep.init();
}

// ---- "varextcfd:" ------------------------------------------------------------------------

const Cmd_keyword_rec Cmds_cfdvars[] = {{"density", 1, 's', 0, CFD_DENSITY, nullptr},
                                       {"momentum", 1, 's', 0, CFD_MOMENTUM, nullptr},
                                       {"velocity", 1, 's', 0, CFD_VELOCITY, nullptr},
                                       {"total_energy", 1, 's', 0, CFD_ENERGY, nullptr},
                                       {"ratio_of_spec_heat", 1, 's', 0, CFD_RATIO, nullptr},
                                       {"freestream_mach", 1, 'f', 0, CFD_MACH, nullptr},
                                       {"gas_constant", 1, 'f', 0, CFD_GAS, nullptr},
                                       {"freestream_density", 1, 'f', 0, CFD_FREEDENS, nullptr},
                                       {"freestream_speed_sound", 1, 'f', 0, CFD_FREESOUND, nullptr},
                                       {"modify_begin", 0, 'z', 0, CFD_MODIFY_BEGIN, nullptr},
                                       {"modify_end", 0, 'z', 0, CFD_MODIFY_END, nullptr},
                                       {"show_extended", 1, 'n', 0, CFD_SHOW, nullptr},
                                       CMD_KEYWORD_END};

// A role's line: a variable name (table, then the context file's names),
// or, for the density and the ratio, a number.
static int role_line(int cat_index, const char *keyword, int cmd_id, const char *params) {
  char *answer = nullptr;
  // params may point into answer after this call, so answer is freed only at the end, once params
  // is no longer used.
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return fail(nullptr);
  const int r = varindx_by_command_name(params);
  int result = 1;
  if (r >= 0) {
    const int id = Variables[r].id;
    // Only the id changes; the constant of a density or ratio stays in the copy.
    switch (cmd_id) {
      case CFD_DENSITY: Cmd_settings.density_id = id; break;
      case CFD_RATIO: Cmd_settings.ratio_id = id; break;
      case CFD_ENERGY: Cmd_settings.energy_id = id; break;
      // Momentum and velocity are one role: naming one clears the other, so
      // that a replayed change from one to the other leaves one set.
      case CFD_MOMENTUM: Cmd_settings.momentum_id = id; Cmd_settings.velocity_id = -1; break;
      default: Cmd_settings.velocity_id = id; Cmd_settings.momentum_id = -1; break;
    }
  } else if (cmd_id == CFD_MOMENTUM || cmd_id == CFD_VELOCITY || cmd_id == CFD_ENERGY) {
    result = fail("varextcfd: Variable does not exist.");
  } else {
    int id = -1;
    float value = 0;
    if (!variable_or_number(params, &id, &value)) {
      result = fail("varextcfd: Error in variable name or value.");
      // Neither a variable nor a number: the value is named.
      double v = 0.0;
      cmd_word_number(cat_index, keyword, params, float_range(), &v);
    } else if (cmd_id == CFD_DENSITY) {
      // The id has to be cleared along with storing the number, since the constant counts only
      // while the id is -1.
      Cmd_settings.density_id = -1;
      Cmd_settings.density_constant = value;
    } else {
      Cmd_settings.ratio_id = -1;
      Cmd_settings.ratio_constant = value;
    }
  }
  free(answer);
  return result;
}

int varcfd_cmdproc(CMD_PROC_PARAMS) {
  (void)line, (void)category, (void)ids, (void)nids;
  switch (cmd_id) {
    case CFD_DENSITY: case CFD_MOMENTUM: case CFD_VELOCITY: case CFD_ENERGY: case CFD_RATIO:
      return role_line(cat_index, keyword, cmd_id, params ? params : "");
    case CFD_MACH: case CFD_GAS: case CFD_FREEDENS: case CFD_FREESOUND: {
      float v = 0;
      if (cmd_process_params(cat_index, kw_row, params ? params : "", &v) != 1)
        return fail("varextcfd: Bad parameter");
      // Same order as the enum: CFD_FREEDENS gives 7 - 5 = 2, the freestream density.
      float *to[] = {&Cmd_settings.freestream_mach, &Cmd_settings.gas_constant,
                     &Cmd_settings.freestream_density, &Cmd_settings.freestream_sound};
      *to[cmd_id - CFD_MACH] = v;
      return 1;
    }
    // Restarts the copy from the stored settings, dropping edits that no modify_end has stored.
    case CFD_MODIFY_BEGIN: Cmd_settings = Settings; return 1;
    // Stores the copy without checking it and sends nothing to the servers.
    case CFD_MODIFY_END: Settings = Cmd_settings; return 1;
    // Works from the stored settings, not the command copy, so edits count here only after
    // modify_end.
    case CFD_SHOW: {
      float v = 0;
      if (cmd_process_params(cat_index, kw_row, params ? params : "", &v) != 1)
        return fail("varextcfd: Bad parameter");
      int state = v != 0.0f;
      if (extended_plot3d_functions_state(&state, 1) == -1)
        return fail("varextcfd: All variables have not been set correctly or do not exist.");
      return 1;
    }
    default: return fail("varextcfd: Command does not exist.");
  }
}

void varcfd_ref(int cat_index) {
  var_extendcfddialog_init();
  // The index is checked before it reaches Cmds_cat; an index out of range still refreshes the
  // dialog.
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
}

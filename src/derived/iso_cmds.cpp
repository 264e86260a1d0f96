// Isosurface creation settings and the "isos:" commands (see iso_cmds.h).
// The settings are slots 46..58 of the pending arrays of the part
// subsystem (command side Part_mod_attr, dialog side Part_wrking_attr) and
// of every iso part; this module writes the pending ones and hands them to
// part_create and part_apply.
#include "derived/iso_cmds.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/derived_road.h"
#include "derived/iso.h"
#include "derived/iso_realtime.h"
#include "derived/iso_section.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"

namespace {

// The number paired with a word is what the parser hands back: a constraint goes into slot 58 and
// from there to the server in send_iso, while an interactive word gives the mode passed to
// iso_realtime_attributes. The entry with an empty word and -99 closes a table.
const Cmd_option_rec Var_types[] = {{"scalar", 0}, {"vector", 1}, {"coordinate", 2}, {"time", 3}, {"", -99}};
const Cmd_option_rec Iso_types[] = {{"isosurface", 0}, {"isovolume", 1}, {"", -99}};
const Cmd_option_rec Constraints[] = {{"low", ISO_LOW}, {"band", ISO_BAND}, {"high", ISO_HIGH}, {"", -99}};
const Cmd_option_rec Interactive[] = {{"off", 0}, {"manual", 1}, {"auto", 2}, {"auto_cycle", 3}, {"", -99}};

// Raises the command error flag and returns -1, so that a caller can report and leave in one
// statement. A null message raises the flag without an error box.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// One float of the line into slot, flagged; the line's own message on failure.
int take_floats(int cat_index, int kw_row, const char *params, int slot, int n,
                const char *message) {
  // v holds three floats, so n may be at most 3. The line is parsed before a slot is touched, so a
  // bad line leaves the pending change as it was.
  float v[3] = {0, 0, 0};
  if (cmd_process_params(cat_index, kw_row, params, v) < 0) return fail(message);
  for (int k = 0; k < n; k++) {
    // For "component", slot 47 with n = 3 fills and flags 47, 48 and 49. The flag is what makes a
    // pending value count; an unflagged slot keeps the part's own setting.
    Part_mod_attr[slot + k] = v[k];
    Part_modchng_flags[slot + k] = 1;
  }
  return 1;
}

// Turns the option word into its number through the table of the keyword's row. A negative result
// counts as failure, so a usable option needs a number of 0 or more.
int take_option(int cat_index, int kw_row, const char *params, int slot, const char *message) {
  const int v = cmd_process_strparams(params, cat_index, kw_row);
  if (v < 0) return fail(message);
  Part_mod_attr[slot] = (float)v;
  Part_modchng_flags[slot] = 1;
  return 1;
}

// The word "none" is stored as -1 with its flag set, which is the combination
// iso_check_createvalues refuses. A lookup result of -2 fails without a message from here; any
// other negative id gets the box below.
int take_variable(const char *params) {
  char s[CMD_MAXPARAMS + 1];
  if (cmd_param_text(params, s, sizeof s, Cmd_no_value_entered) < 0) return fail(nullptr);
  if (strcasecmp(s, "none") == 0) {
    Part_mod_attr[ISO_SLOT_VARIABLE] = -1;
    Part_modchng_flags[ISO_SLOT_VARIABLE] = 1;
    return 1;
  }
  const int id = varid_for_creation_line(s);
  if (id == -2) return fail(nullptr);
  if (id < 0) return fail("variable: The variable doesn't exist.");
  Part_mod_attr[ISO_SLOT_VARIABLE] = (float)id;
  Part_modchng_flags[ISO_SLOT_VARIABLE] = 1;
  return 1;
}

}  // namespace

// The fifth field is the id iso_cmdproc switches on, so a number changed here must be changed in
// its case there too. "component", "1" and "2" share id 2 and therefore fill the same three slots.
const Cmd_keyword_rec Cmds_isos[] = {
    CMD_KEYWORD_NONE,
    {"var_type", 1, 's', 0, 1, Var_types},
    {"component", 3, 'f', 0, 2, nullptr},
    {"1", 3, 'f', 0, 2, nullptr},
    {"2", 3, 'f', 0, 2, nullptr},
    {"variable", 1, 'v', 0, 5, nullptr},
    CMD_KEYWORD_NONE,
    {"value", 1, 'f', 0, 7, nullptr},
    {"anim_delta", 1, 'f', 0, 8, nullptr},
    CMD_KEYWORD_NONE,
    {"type", 1, 's', 0, 10, Iso_types},
    {"min", 1, 'f', 0, 11, nullptr},
    {"max", 1, 'f', 0, 12, nullptr},
    {"constraint", 1, 's', 0, 13, Constraints},
    {"create", 0, 'z', 0, 14, nullptr},
    {"select_default", 0, 'z', 0, 15, nullptr},
    {"begin", 0, 'z', 0, 16, nullptr},
    {"end", 0, 'z', 0, 17, nullptr},
    {"interactive_type", 1, 's', 0, 18, Interactive},
    {"interactive_auto_delta", 1, 'f', 0, 19, nullptr},
    {"interactive_rangemin", 1, 'f', 0, 20, nullptr},
    {"interactive_rangemax", 1, 'f', 0, 21, nullptr},
    CMD_KEYWORD_END,
};

// Judges the array as it would stand after the change: a must hold full settings, not just the
// flagged ones, because the angle rules combine the variable, component, frame and value slots.
int iso_check_createvalues(int slot, int *flags, float *a) {
  const bool all = slot == 108;
  // The variable's type, when it is being set and is active.
  int type = -1;
  // With the variable slot unflagged, or the variable inactive, type stays -1 and the angle limits
  // below do not apply.
  if (flags[ISO_SLOT_VARIABLE] && Variables) {
    const int id = our_rint(a[ISO_SLOT_VARIABLE]);
    for (int r = 0; r < Var_avail_cnt; r++)
      if (Variables[r].id == id && Variables[r].active) type = Variables[r].type;
  }
  // For a coordinate variable the value is an angle when the matching component is set. In a frame
  // of type 2 with component (0, 0, 1), a value of 200 skips the theta test, since slot 48 is 0,
  // and is refused as phi; with (0, 1, 0) the same 200 passes as theta.
  if ((all || slot == ISO_SLOT_COMPONENT) && type == 2 &&
      (flags[47] || flags[48] || flags[49] || flags[ISO_SLOT_VARIABLE])) {
    const int frame_type = get_frame_type(our_rint(a[SLOT_FRAME]));
    const float v = a[ISO_SLOT_VALUE];
    if ((frame_type == 1 || frame_type == 2) && a[48] != 0 && (v < -360 || v > 360)) {
      disperr("Theta value must be in range [-360, 360].");
      return 0;
    }
    if (frame_type == 2 && a[49] != 0 && (v < -180 || v > 180)) {
      disperr("Phi value must be in range [-180, 180].");
      return 0;
    }
  }
  // An id of -1 is refused just when it is part of the change; settings that already lack a
  // variable do not block an edit of another slot.
  if ((all || slot == ISO_SLOT_VARIABLE) && flags[ISO_SLOT_VARIABLE] &&
      a[ISO_SLOT_VARIABLE] == -1) {
    disperr("Must have a variable selected for this isosurface operation.");
    return 0;
  }
  return 1;
}

void iso_parts_create(int, int count, int *numbers, float *base, float *values, char *desc,
                      char *creation, int *flags, int from_command) {
  // This comes before iso_surf because the engine is given base alone: flagged values not yet
  // merged into it would be missing from the new parts.
  cmd_setrec_partatt(-1, base, values, "", desc, PART_ATTR_SLOTS, Part_cat_map[PART_ISOSURFACE],
                     creation, flags, 0, from_command, 0);
  // iso_surf returns 1 when the parents expand to nothing, so an empty list is no error here.
  // After a failure the change marks are left standing.
  if (iso_surf(count, numbers, base, desc) < 0) {
    disperr("Error encountered while creating isosurface");
    Part_create_error = 1;
    return;
  }
  // A missing editor_immediate hook counts as immediate mode being off, and the marks are cleared.
  if (!Part_apply_windep.editor_immediate || !Part_apply_windep.editor_immediate())
    iso_clear_changeindicators(values, flags);
}

// values must hold as many floats as the slot stands for: three for 47, two for 56 (minimum and
// maximum, slots 56 and 57), otherwise one.
void iso_createattr_apply(int slot, float *values) {
  float saved[PART_ATTR_SLOTS];
  memcpy(saved, Part_wrking_attr, sizeof saved);
  const int n = slot == ISO_SLOT_COMPONENT ? 3 : slot == ISO_SLOT_MIN ? 2 : 1;
  for (int k = 0; k < n; k++) {
    Part_wrking_attr[slot + k] = values[k];
    Part_wrkingchng_flags[slot + k] = 1;
  }
  // The check reads the working array itself, so the new values have to be in place first; a
  // refusal puts the earlier values back and nothing is applied.
  if (!iso_check_createvalues(slot, Part_wrkingchng_flags, Part_wrking_attr)) {
    memcpy(Part_wrking_attr, saved, sizeof saved);
    return;
  }
  derived_editor_apply();
}

// Keywords that change a setting leave the switch by break and share the apply at the end, while
// "create", "begin" and the interactive keywords return on their own.
int iso_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                int kw_row, int id, const int *, int) {
  if (kw_row == CMD_NOT_FOUND) return fail("Illegal command.");
  Command_proc_err = 0;
  if (!params) params = "";
  switch (id) {
    case 2:
      if (take_floats(cat_index, kw_row, params, ISO_SLOT_COMPONENT, 3, "component: Bad parameter") < 0)
        return -1;
      break;
    case 5:
      if (take_variable(params) < 0) return -1;
      break;
    case 7:
      if (take_floats(cat_index, kw_row, params, ISO_SLOT_VALUE, 1, "value: Bad parameter") < 0) return -1;
      break;
    case 8:
      if (take_floats(cat_index, kw_row, params, 53, 1, "animation delta: Bad parameter") < 0) return -1;
      break;
    case 10:
    case 13:
      if (take_option(cat_index, kw_row, params, id == 10 ? ISO_SLOT_TYPE : ISO_SLOT_CONSTRAINT,
                      "iso type: Bad parameter") < 0)
        return -1;
      break;
    case 11:
    case 12:
      if (take_floats(cat_index, kw_row, params, id == 11 ? ISO_SLOT_MIN : ISO_SLOT_MAX, 1,
                      "value: Bad parameter") < 0)
        return -1;
      break;
    // Part number -1 asks for the type's defaults, which are the base the creation starts from.
    case 14: {
      float base[PART_ATTR_SLOTS];
      part_attributes(-1, PART_ISOSURFACE, base, nullptr, nullptr, nullptr, 0);
      return derived_cmd_create(PART_ISOSURFACE, base);
    }
    case 15:
      if (derived_cmd_select_default(PART_ISOSURFACE, "isosrf_dlog", "iso_cmdproc") < 0) return -1;
      break;
    case 16:
      derived_cmd_begin();
      return 1;
    // "end" sets nothing itself; it goes straight on to the shared apply.
    case 17:
      break;
    case 18: case 19: case 20: case 21: {
      float v[1] = {0};
      int mode = id == 18 ? cmd_process_strparams(params, cat_index, kw_row) : 0;
      if (mode < 0 || (id != 18 && cmd_process_params(cat_index, kw_row, params, v) < 0))
        return fail("iso interactive: Bad parameter");
      // Only switching an interactive mode on is held back by interactive clips; "off" passes this
      // test.
      if (id == 18 && mode != 0 && Do_realtime_clips != -1)
        return fail("Must turn off interactive clips before doing interactive iso surfaces.");
      if (Cmd_part_wrking_cnt <= 0 || !Cmd_part_wrking_extnumber)
        return fail("No parts selected by commands to act on.");
      // The interactive settings of the command-selected isosurfaces.
      static const int Which[4] = {1, 5, 3, 4};
      // One value is passed for minimum, maximum and delta, because the selector tells which is
      // meant. "interactive_rangemax" has id 21, so Which[3] = 4 picks the maximum; ids 18, 19 and
      // 20 give 1 (mode), 5 (delta) and 3 (minimum).
      float value = v[0];
      if (iso_realtime_attributes(Cmd_part_wrking_extnumber, Cmd_part_wrking_cnt, &mode, &value,
                                  &value, &value, Which[id - 18], 1) == -2)
        return fail("Must turn off interactive clips before doing interactive iso surfaces.");
      return 1;
    }
    default:
      return fail("Bad data passed to iso_cmdproc()");
  }
  return derived_cmd_apply(PART_ISOSURFACE, iso_check_createvalues);
}

// Profile parts: the part routines and the "profile:" commands (see
// profile_cmds.h).
#include "derived/profile_cmds.h"

#include <cstdio>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/profile.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"

// Connects profile parts to the detail editor and to the command language. Edits made in the
// section reach the pending attributes through profile_createattr_apply, and commands reach them
// through profile_cmdproc, with profile_check_createvalues passed along on both routes as the test
// for a missing variable. profile_parts_create then runs profile_plot between derived_create_begin
// and derived_create_end. The keyword table, the settings in profile_cmdproc and the attribute
// slots depend on each other's numbering, so they have to be changed together.
Derived_section_hooks Profile_section_calls = {};

namespace {

const Cmd_option_rec Var_types[] = {{"scalar", 0}, {"vector", 1}, {"coordinate", 2}, {"time", 3}, {"", -99}};

// Slots whose changed marks the section clears. The variable type (46) and the from point (72 to
// 74) are not among them.
const int Marked_slots[] = {47, 48, 49, SLOT_CREATE_VARIABLE, PROFILE_SLOT_OFFSET,
                            63, 64, 65, 66, 67, 68, 69, 70, 71, PROFILE_SLOT_SCALE};

// A null message still sets the error flag but shows nothing. The -1 lets callers report and
// return in one statement.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// "in_plane k x y z": corner k of 1..3 into its three slots, flagged.
int in_plane(int cat_index, int kw_row, const char *params) {
  // Holds the corner number followed by x, y and z. Both checks come before the first write, so a
  // bad command leaves the pending attributes untouched.
  float v[4] = {0, 0, 0, 0};
  if (cmd_process_params(cat_index, kw_row, params ? params : "", v) < 0)
    return fail("plane: Bad parameter");
  // The corner number truncated; only 1, 2 and 3 name a corner.
  if (!(v[0] >= 1.0f && v[0] < 4.0f)) return fail("plane: Bad parameter");
  const int k = (int)v[0];
  for (int c = 0; c < 3; c++) {
    // Corner 1 starts at 60 + 3 = 63 and corner 3 ends at 60 + 9 + 2 = 71. The flag beside each
    // value marks the slot as changed.
    Part_mod_attr[60 + 3 * k + c] = v[1 + c];
    Part_modchng_flags[60 + 3 * k + c] = 1;
  }
  return 1;
}

}  // namespace

// Fills rows that have no keyword, so that the rows after them keep their positions.
#define PROF_DOT {".", 0, 'z', 0, CMD_NO_COMMAND, nullptr}
// Up to scale_factor, a row's position plus 45 is its attribute slot: variable is row 5 for slot
// 50, scale_factor row 33 for slot 78. Adding or removing a row shifts the rest. The fifth field
// is the id that profile_cmdproc and its settings match on.
const Cmd_keyword_rec Cmds_profile[] = {
    {".", 0, 'z', 0, 0, nullptr},                      // 0 (45)
    {"var_type", 1, 's', 0, 0, Var_types},             // 1 (46)
    {"component", 3, 'f', 0, 1, nullptr},              // 2 (47)
    {"1", 3, 'f', 0, 1, nullptr},
    {"2", 3, 'f', 0, 1, nullptr},
    {"variable", 1, 'v', 0, 4, nullptr},               // 5 (50)
    {"offset", 1, 'f', 0, 5, nullptr},                 // 6 (51)
    PROF_DOT, PROF_DOT, PROF_DOT, PROF_DOT, PROF_DOT,  // 7-11
    PROF_DOT, PROF_DOT, PROF_DOT, PROF_DOT, PROF_DOT,  // 12-16
    PROF_DOT,                                          // 17
    {"in_plane 1", 3, 'f', 0, 17, nullptr},            // 18 (63)
    {"1", 3, 'f', 0, 17, nullptr},
    {"2", 3, 'f', 0, 17, nullptr},
    {"in_plane 2", 3, 'f', 0, 20, nullptr},            // 21 (66)
    {"1", 3, 'f', 0, 20, nullptr},
    {"2", 3, 'f', 0, 20, nullptr},
    {"in_plane 3", 3, 'f', 0, 23, nullptr},            // 24 (69)
    {"1", 3, 'f', 0, 23, nullptr},
    {"2", 3, 'f', 0, 23, nullptr},
    {"from_point", 3, 'f', 0, 26, nullptr},            // 27 (72)
    {"1", 3, 'f', 0, 26, nullptr},
    {"2", 3, 'f', 0, 26, nullptr},
    {"in_plane", 4, 'f', 0, 29, nullptr},              // 30 (75)
    PROF_DOT, PROF_DOT,                                // 31-32
    {"scale_factor", 1, 'f', 0, 33, nullptr},          // 33 (78)
    {"create", 0, 'z', 0, 34, nullptr},
    {"select_default", 0, 'z', 0, 35, nullptr},
    {"begin", 0, 'z', 0, 36, nullptr},
    {"end", 0, 'z', 0, 37, nullptr},
    CMD_KEYWORD_END,
};
#undef PROF_DOT

// ---- part routines -------------------------------------------------------------------

void profile_parts_init(float *attr, char *desc) {
  // The description is blanked only while Part_default is set; otherwise the text passed in
  // reaches the shared sections unchanged.
  if (Part_default && desc) desc[0] = '\0';
  if (Profile_section_calls.show) Profile_section_calls.show(attr);
  part_detedit_sections_init(attr, desc);
}

int profile_check_createvalues(int slot, int *flags, float *a) {
  // Slot 108 is one past the last attribute slot (107) and is tested like the variable slot
  // itself. The refusal needs the changed flag as well as the value -1, so an untouched variable
  // slot passes.
  if ((slot == 108 || slot == SLOT_CREATE_VARIABLE) && flags[SLOT_CREATE_VARIABLE] &&
      (int)a[SLOT_CREATE_VARIABLE] == -1) {
    disperr("Must have a variable selected for this profile operation.");
    return 0;
  }
  return 1;
}

void profile_parts_create(int, int count, int *numbers, float *base, float *values, char *desc,
                          char *creation, int *flags, int from_command) {
  if (!derived_create_begin(PART_PROFILE, base, values, desc, creation, flags, from_command,
                            "Must have a variable selected for this profile operation."))
    return;
  // Index 0 asks for new parts, and desc becomes their name; an empty one gives the default name.
  const int r = profile_plot(count, numbers, base, 0, desc);
  if (r < -1) {
    char message[96];
    snprintf(message, sizeof message, "%d elements parallel to plane normal; they may look odd.",
             -(r + 1));
    disperr(message);
  }
  derived_create_end(r == -1 ? -1 : 1, "Error encountered while creating profile plot",
                     profile_clear_changeindicators, base, flags);
}

void profile_createattr_apply(int slot, float *values) {
  if (slot == PROFILE_SLOT_COMPONENT)
    derived_editor_store(slot, 3, values, profile_check_createvalues, Profile_section_calls);
  else if (slot >= PROFILE_SLOT_CORNER1 && slot <= PROFILE_SLOT_CORNER1 + 8)
    derived_editor_store(PROFILE_SLOT_CORNER1, 9, values, profile_check_createvalues,
                         Profile_section_calls);
  else
    derived_editor_store(slot, 1, values, profile_check_createvalues, Profile_section_calls);
}

void profile_clear_changeindicators(float *, int *flags) {
  derived_section_unmark(Profile_section_calls, Marked_slots, flags);
}

// ---- commands ------------------------------------------------------------------------

int profile_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                    int kw_row, int id, const int *, int) {
  // Each entry gives a command id, the first slot, the number of values and the message for bad
  // parameters. The ids must agree with the fifth field of the keyword table.
  static const Derived_setting Settings[] = {
      {1, PROFILE_SLOT_COMPONENT, 3, "component: Bad parameter"},
      {4, SLOT_CREATE_VARIABLE, 1, nullptr},
      {5, PROFILE_SLOT_OFFSET, 1, "offset: Bad parameter"},
      {26, PROFILE_SLOT_FROM_POINT, 3, "from point: Bad parameter"},
      {33, PROFILE_SLOT_SCALE, 1, "scale factor: Bad parameter"},
  };
  // 34 is the id of the create keyword in Cmds_profile.
  static const Derived_category Profile = {
      PART_PROFILE, Cmds_profile, Settings, (int)(sizeof Settings / sizeof Settings[0]), 34,
      profile_check_createvalues, "profile_dlog", "profile_cmdproc",
      "Bad data passed to profile_cmdproc()", false};
  // The in_plane form with a corner number is handled here because its first parameter picks the
  // slots, while a settings entry has a fixed first slot. The error flag is cleared beforehand
  // since in_plane sets it only on failure.
  if (id == 29 && kw_row != CMD_NOT_FOUND) {
    Command_proc_err = 0;
    if (in_plane(cat_index, kw_row, params) < 0) return -1;
    return derived_cmd_apply(PART_PROFILE, profile_check_createvalues);
  }
  return derived_category_cmdproc(Profile, params, cat_index, kw_row, id);
}

// Developed surfaces: the part routines, the section logic and the
// "devsrf:" commands (see devsrf_cmds.h).
#include "derived/devsrf_cmds.h"

#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/derived_road.h"
#include "derived/devsurf.h"
#include "flow/vctarrow.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"

// The quick panel's slider code sets and clears this same variable, so its meaning must stay the
// same in both places.
int Devsrf_initscl_flag = 0;
// All entries start as null, and the code here tests each pointer before calling it, so commands
// and section logic also run without a display.
Devsrf_section_hooks Devsrf_section_calls = {};

namespace {

// The number beside a name is what goes into slot 72, so "m,r" is stored as 4. Numbers must not be
// negative, because the command takes a negative result as an unknown name. The empty name ends
// the list.
const Cmd_option_rec Projections[] = {{"r,z", 0},  {"theta,z", 1}, {"m,theta", 2},
                                      {"m,r", 4},  {"theta,r", 5}, {"", -99}};

// Returns -1 so that a command can report and leave in one statement. With a null message only the
// error flag is set.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// A missing hook counts as not immediate, so changes are then marked and wait.
bool immediate() {
  return Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate();
}

void mark(int slot) {
  if (!immediate() && Devsrf_section_calls.mark_changed) Devsrf_section_calls.mark_changed(slot);
}

}  // namespace

#define DEVSRF_DOT CMD_KEYWORD_NONE
// The processor uses the row number as an index here and switches on the id. For the vectors and
// scale factors with ids 0 to 12 the id is the slot minus 63: "seam_vector" has id 6 and fills
// slots 69..71. The rows "1" and "2" repeat the id of the vector above them, so all three
// spellings reach the same slots. Id 17 is a second way to set the u factor.
const Cmd_keyword_rec Cmds_devsrf[] = {
    DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT,
    DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT,
    DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT, DEVSRF_DOT,
    {"origin", 3, 'f', 0, 0, nullptr},
    {"1", 3, 'f', 0, 0, nullptr},
    {"2", 3, 'f', 0, 0, nullptr},
    {"axis", 3, 'f', 0, 3, nullptr},
    {"1", 3, 'f', 0, 3, nullptr},
    {"2", 3, 'f', 0, 3, nullptr},
    {"seam_vector", 3, 'f', 0, 6, nullptr},
    {"1", 3, 'f', 0, 6, nullptr},
    {"2", 3, 'f', 0, 6, nullptr},
    {"projection", 1, 's', 0, 9, Projections},
    {"part", 1, 'd', 0, 10, nullptr},
    {"scale_factor_u", 1, 'f', 0, 11, nullptr},
    {"scale_factor_v", 1, 'f', 0, 12, nullptr},
    {"create", 0, 'z', 0, 13, nullptr},
    {"select_default", 0, 'z', 0, 14, nullptr},
    {"begin", 0, 'z', 0, 15, nullptr},
    {"end", 0, 'z', 0, 16, nullptr},
    {"scale_factor", 1, 'f', 0, 17, nullptr},
    CMD_KEYWORD_END,
};
#undef DEVSRF_DOT

// ---- part routines -------------------------------------------------------------------

void devsrf_parts_init(float *attr, char *desc) {
  if (Part_default && desc) desc[0] = '\0';
  if (Devsrf_section_calls.show_settings) Devsrf_section_calls.show_settings(attr);
  if (Devsrf_section_calls.show_vectors)
    Devsrf_section_calls.show_vectors(&attr[DEV_SLOT_ORIGIN], &attr[DEV_SLOT_AXIS],
                                      &attr[DEV_SLOT_SEAM]);
  part_detedit_sections_init(attr, desc);
}

// Looks only at flagged values, so a zero that nobody set passes. A call for any slot other than
// 74, 75 or 108 returns 1 without looking at the values. The test is for exactly 0.0, so small and
// negative factors are accepted.
int devsrf_check_createvalues(int slot, int *flags, float *a) {
  // Only the scale factors have a rule; "all" stops at the last slot.
  for (int s : {DEV_SLOT_SCALE_U, DEV_SLOT_SCALE_V}) {
    if (slot != 108 && slot != s) continue;
    if (flags[s] && a[s] == 0.0f) {
      disperr("Illegal theta scale factor, can't be 0.0");
      return 0;
    }
  }
  return 1;
}

void devsrf_parts_create(int, int count, int *numbers, float *base, float *values, char *desc,
                         char *creation, int *flags, int from_command) {
  cmd_setrec_partatt(-1, base, values, "", desc, PART_ATTR_SLOTS, Part_cat_map[PART_DEVELOPED],
                     creation, flags, 0, from_command, 0);
  // Only the first number is used, as the single parent. With count below 1 or a null list the
  // call is skipped and the same error is reported. Index 0 lets the new surface get a viewport of
  // its own.
  if (count < 1 || !numbers || developed_surface(numbers[0], base, 0, desc) < 0) {
    disperr("Error encountered while creating Developed Surface part.");
    Part_create_error = 1;
  }
  // In immediate mode mark() sets no change marks, so there are none to take away.
  if (!immediate()) devsrf_clear_changeindicators(base, flags);
}

// Writes the value into the working slots, checks it and applies it. The section routines also use
// this to send off working values they stored beforehand, since the apply takes no list of its
// own.
void devsrf_createattr_apply(int slot, float *values) {
  float saved[PART_ATTR_SLOTS];
  memcpy(saved, Part_wrking_attr, sizeof saved);
  int n = 0;
  // A vector is named by its first slot and brings three values, the other settings one. Any other
  // slot leaves n at 0: nothing is written, but the check and the apply still run.
  if (slot == DEV_SLOT_ORIGIN || slot == DEV_SLOT_AXIS || slot == DEV_SLOT_SEAM) n = 3;
  else if (slot == DEV_SLOT_PROJECTION || slot == DEV_SLOT_SCALE_U || slot == DEV_SLOT_SCALE_V) n = 1;
  for (int k = 0; k < n; k++) {
    Part_wrking_attr[slot + k] = values[k];
    // The flag must be set before the check below, which skips unflagged values; otherwise a zero
    // scale factor would get through.
    Part_wrkingchng_flags[slot + k] = 1;
  }
  if (!devsrf_check_createvalues(slot, Part_wrkingchng_flags, Part_wrking_attr)) {
    // After a refusal the working values are as they were on entry, and nothing is applied.
    memcpy(Part_wrking_attr, saved, sizeof saved);
    return;
  }
  derived_editor_apply();
}

void devsrf_clear_changeindicators(float *, int *flags) {
  if (!flags || !Devsrf_section_calls.unmark) return;
  // A vector is tested and unmarked by its first slot alone, which works because the code here
  // flags its three slots together.
  for (int s : {DEV_SLOT_ORIGIN, DEV_SLOT_AXIS, DEV_SLOT_SEAM, DEV_SLOT_PROJECTION,
                DEV_SLOT_SCALE_U, DEV_SLOT_SCALE_V})
    if (flags[s]) Devsrf_section_calls.unmark(s);
}

// ---- commands ------------------------------------------------------------------------

int devsrf_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                   int kw_row, int id, const int *, int) {
  // This has to come first, because the default branch below uses kw_row as an index into
  // Cmds_devsrf.
  if (kw_row == CMD_NOT_FOUND) return fail("Illegal command.");
  Command_proc_err = 0;
  if (!params) params = "";
  switch (id) {
    case 9: {
      const int v = cmd_process_strparams(params, cat_index, kw_row);
      if (v < 0) return fail("devsrf: Bad projection type");
      Part_mod_attr[DEV_SLOT_PROJECTION] = (float)v;
      Part_modchng_flags[DEV_SLOT_PROJECTION] = 1;
      break;
    }
    case 13: {
      float base[PART_ATTR_SLOTS];
      // Part -1 with a type asks for the defaults of that type, which become the base of the new
      // surface. The case returns by itself, so the apply at the end is not run after a creation.
      part_attributes(-1, PART_DEVELOPED, base, nullptr, nullptr, nullptr, 0);
      return derived_cmd_create(PART_DEVELOPED, base);
    }
    case 14:
      if (derived_cmd_select_default(PART_DEVELOPED, "devsrf_dlog", "devsrf_cmdproc") < 0) return -1;
      break;
    case 15:
      derived_cmd_begin();
      return 1;
    case 16:
      // Adds no value of its own and goes straight to the common apply below, whereas "begin"
      // returns without reaching it.
      break;
    default: {
      float v[3] = {0, 0, 0};
      // Keywords that take no value are refused before parsing. The array v has room for three
      // floats, the largest count in the table, so a row with more values would need a larger one.
      if (Cmds_devsrf[kw_row].nvalues < 1 || cmd_process_params(cat_index, kw_row, params, v) < 0)
        return fail("devsrf: Bad parameter");
      int slot = -1, n = 1;
      // The id is also the offset from slot 63: "axis" has id 3 and writes slots 66, 67 and 68.
      if (id == 0 || id == 3 || id == 6) slot = DEV_SLOT_ORIGIN + id, n = 3;
      else if (id == 11 || id == 17) slot = DEV_SLOT_SCALE_U;
      else if (id == 12) slot = DEV_SLOT_SCALE_V;
      // An id without a slot stops here, before any pending value or flag is touched.
      if (slot < 0) return fail("Bad data passed to devsrf_cmdproc()");
      for (int k = 0; k < n; k++) {
        Part_mod_attr[slot + k] = v[k];
        Part_modchng_flags[slot + k] = 1;
      }
    }
  }
  return derived_cmd_apply(PART_DEVELOPED, devsrf_check_createvalues);
}

// ---- section logic -------------------------------------------------------------------

namespace {

// Messages of the parent search, by caller.
enum { FOR_DEFAULTS = 0, FOR_SLIDER = 1, FOR_SEAM = 2 };

// The parent the section's seam and defaults work on: the part selected in
// the main part list while the editor edits nothing or the defaults,
// otherwise the parent of the editor's one developed surface.  The parent
// number; -1 after the message; -2 silently (a part of another type).
// *from_main tells where it came from.
int find_parent(int caller, bool *from_main) {
  *from_main = Part_wrking_cnt <= 0 || !Part_wrking_extnumber || Part_wrking_extnumber[0] == -1;
  const char *group_msg = "Only 1 part is allowed for this operation.  Grouped parts are made of more than 1 part.";
  if (*from_main) {
    int count = 0, *internal = nullptr, *numbers = nullptr;
    const int got = part_selected_parts_windep ? part_selected_parts_windep(0, &count, &internal, &numbers) : 0;
    // The number is copied out before both lists are freed; this function owns them after the
    // call.
    const int n = got == 1 && count >= 1 && numbers ? numbers[0] : -1;
    free(internal);
    free(numbers);
    if (got != 1 || count < 1) {
      disperr(caller == FOR_SLIDER ? "Please select the parent part from the main parts list."
                                   : "Please select the parent part from the \nMain part list to get it's defaults.");
      return -1;
    }
    if (count > 1) {
      disperr(caller == FOR_SLIDER ? "Please select only one parent part from the Main part list."
                                   : "Please select only one parent part from the \nMain part list to get it's defaults.");
      return -1;
    }
    const Part_rec *p = part_by_number(n);
    // Groups are refused for the slider and the arrows but accepted for the defaults, where
    // default_dev_surf falls back on the type's own settings for a parent that is not a quadric
    // clip.
    if (caller != FOR_DEFAULTS && p && p->group) {
      disperr(group_msg);
      return -1;
    }
    return n;
  }
  if (Part_wrking_cnt > 1) {
    disperr(caller == FOR_DEFAULTS
                ? "Please select only one developed surface part from the \nParts list above to get defaults of it's parent part."
            : caller == FOR_SLIDER
                ? "Please select only one part from the Parts list above."
                : "Please select only one part from the \nPartslist above to get defaults from it's parent part.");
    return -1;
  }
  const Part_rec *p = part_by_number(Part_wrking_extnumber[0]);
  if (!p) return -2;
  if (p->group) {
    disperr(caller == FOR_DEFAULTS ? "Grouped parts can not be used for Get Default." : group_msg);
    return -1;
  }
  if (p->type != PART_DEVELOPED) return -2;
  int count = 0, *list = nullptr;
  // The list holds the parts this surface was created from, and its first entry is taken as the
  // parent. Without one the search ends silently with -2.
  if (get_created_part_list(p->number, &count, &list) < 0 || count < 1) {
    free(list);
    return -2;
  }
  const int parent = list[0];
  free(list);
  return parent;
}

// A clip parent of a quadric kind whose own origin and axis the seam takes.
bool quadric_clip(int n) {
  const Part_rec *p = part_by_number(n);
  if (!p || p->type != PART_CLIP) return false;
  const int kind = our_rint(p->attributes[CLIP_SLOT_KIND]);
  // Relies on the tool kinds from cylinder to revolution being consecutive numbers.
  return kind >= CLIP_TOOL_CYLINDER && kind <= CLIP_TOOL_REVOLUTION;
}

// Hands out copies because the seam routines write into the vectors they are given; the working
// slots change only when a caller stores the result.
void working_vectors(float o[3], float a[3], float s[3]) {
  memcpy(o, &Part_wrking_attr[DEV_SLOT_ORIGIN], 3 * sizeof(float));
  memcpy(a, &Part_wrking_attr[DEV_SLOT_AXIS], 3 * sizeof(float));
  memcpy(s, &Part_wrking_attr[DEV_SLOT_SEAM], 3 * sizeof(float));
}

// Axis and seam into the working slots 66..71, flagged.
void store_axis_and_seam(const float a[3], const float s[3]) {
  // The origin is left out; callers that apply it pass it to devsrf_createattr_apply.
  for (int k = 0; k < 3; k++) {
    Part_wrking_attr[DEV_SLOT_AXIS + k] = a[k];
    Part_wrking_attr[DEV_SLOT_SEAM + k] = s[k];
    Part_wrkingchng_flags[DEV_SLOT_AXIS + k] = Part_wrkingchng_flags[DEV_SLOT_SEAM + k] = 1;
  }
}

void show(const float o[3], const float a[3], const float s[3]) {
  if (Devsrf_section_calls.show_vectors) Devsrf_section_calls.show_vectors(o, a, s);
}

}  // namespace

int devsrf_get_defaults() {
  bool from_main = false;
  const int parent = find_parent(FOR_DEFAULTS, &from_main);
  // Only -1, where a message was shown, is passed on as a failure. The silent -2 becomes 1.
  if (parent < 0) return parent == -1 ? -1 : 1;
  float o[3], a[3], s[3];
  default_dev_surf(parent, o, a, s);
  show(o, a, s);
  // Stored and flagged before the origin is applied below, so that one apply carries all nine
  // values and the surface is not rebuilt once per vector.
  store_axis_and_seam(a, s);
  mark(DEV_SLOT_ORIGIN);
  mark(DEV_SLOT_AXIS);
  mark(DEV_SLOT_SEAM);
  devsrf_createattr_apply(DEV_SLOT_ORIGIN, o);
  return 1;
}

int devsrf_slider_movmnt(float angle) {
  bool from_main = false;
  const int parent = find_parent(FOR_SLIDER, &from_main);
  if (parent < 0) return parent == -1 ? -1 : 1;
  float o[3], a[3], s[3];
  working_vectors(o, a, s);
  // The seam is prepared once per drag, which fixes Seam_current_vector as the starting direction.
  // For a loaded parent each movement turns that vector by the full angle, so positions 5 and then
  // 12 give 12 degrees from the start, not 17.
  if (!Devsrf_initscl_flag) {
    initialize_show_seam_line(o, a, s, parent);
    Devsrf_initscl_flag = 1;
  }
  show_the_seam_line(o, a, s, parent, angle);
  // Kept in the working slots without a flag or an apply, so dragging does not rebuild the
  // surface; the release does that.
  memcpy(&Part_wrking_attr[DEV_SLOT_SEAM], s, sizeof s);
  if (Devsrf_section_calls.show_seam) Devsrf_section_calls.show_seam(s);
  return 1;
}

void devsrf_slider_chng() {
  if (Devsrf_section_calls.slider_reset) Devsrf_section_calls.slider_reset();
  // The flag is read before it is cleared, since it is the only sign that a movement reached the
  // seam. Clearing it makes the next drag prepare its seam afresh.
  const bool dragged = Devsrf_initscl_flag != 0;
  Devsrf_initscl_flag = 0;
  if (!dragged) return;  // no movement reached the seam: nothing turned
  mark(DEV_SLOT_SEAM);
  float s[3];
  memcpy(s, &Part_wrking_attr[DEV_SLOT_SEAM], sizeof s);
  devsrf_createattr_apply(DEV_SLOT_SEAM, s);
}

int devsrf_seamincvalue_chng(int code) {
  bool from_main = false;
  const int parent = find_parent(FOR_SEAM, &from_main);
  if (parent < 0) return parent == -1 ? -1 : 1;
  float o[3], a[3], s[3];
  working_vectors(o, a, s);
  const bool clip_parent = from_main && quadric_clip(parent);
  if (clip_parent) {
    // Only the clip's origin and axis are wanted. Its default seam is dropped so that repeated
    // arrow clicks keep turning the working seam.
    float unused[3];
    default_dev_surf(parent, o, a, unused);
  }
  // The seam is shown on the parent of the editor's surface or on such a clip.
  const int shown_on = !from_main || clip_parent ? parent : -1;
  // Makes the seam a unit vector at right angles to the axis and draws it at 0 degrees. With -1 it
  // is drawn from the given vectors alone, without a part's frame or tool shape.
  initialize_show_seam_line(o, a, s, shown_on);
  // "Show Cutting Seam" ends here: the vectors were local copies, so no working value changes.
  if (code == 2) return 1;
  show_the_seam_line(o, a, s, shown_on, code == 1 ? 1.0f : -1.0f);
  show(o, a, s);
  store_axis_and_seam(a, s);
  if (immediate()) {
    // Axis and seam already lie flagged in the working slots, so applying the origin sends all
    // three together. Otherwise the fields are only marked and nothing is applied yet.
    devsrf_createattr_apply(DEV_SLOT_ORIGIN, o);
  } else {
    mark(DEV_SLOT_ORIGIN);
    mark(DEV_SLOT_AXIS);
    mark(DEV_SLOT_SEAM);
  }
  return 1;
}

// The part creation and change pipeline (see part_apply.h).  It owns the
// routine table Part_rout (each part type's folder installs its row), the
// category and slot-count maps, both sides' pending descriptions and part
// lists, and the command-side values and flags.  part_apply always ends with
// every change flag it was handed cleared; part_create leaves the flags to
// its callers.
#include "parts/part_apply.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/command_dlog.h"
#include "base/screen.h"
#include "parts/attribute.h"
#include "parts/create_prepare.h"
#include "parts/modatr.h"
#include "parts/model_rout.h"
#include "parts/part_record.h"
#include "parts/part_server.h"
#include "parts/read.h"
#include "model/variables.h"
#include "view/frames.h"
#include "view/viewports.h"

char Part_wrking_desc[PART_DESC_TEXT] = "";
// Heap text handed over on Create: part_setupcreate_and_doit takes the pointer, sets this to null
// and frees the text after part_create.
char *Part_wrking_createdesc = nullptr;
int Part_wrking_cnt = 0;
int *Part_wrking_intnumber = nullptr;
int *Part_wrking_extnumber = nullptr;
int Part_default = 0;

// These hold one side's pending change at a time: part_pending_line_bracket swaps the values,
// flags and description between the panels and the command line. Part_mod_subsetdesc is not
// swapped.
float Part_mod_attr[PART_ATTR_SLOTS] = {};
int Part_modchng_flags[PART_ATTR_SLOTS] = {};
char Part_mod_desc[PART_DESC_TEXT] = "";
int Part_modchng_desc_flag = 0;
char *Part_mod_subsetdesc = nullptr;
int Cmd_part_wrking_cnt = 0;
int *Cmd_part_wrking_extnumber = nullptr;
int Cmd_part_wrking_defaulttype = 0;
int Cmd_partbatchmod_mode = 0;

int Part_create_error = 0;
char Quivane_errbuf[QUIVANE_ERRBUF] = "";
Part_apply_windep_hooks Part_apply_windep = {};

void part_dummyclear_changeindicators(float *, int *) {}

namespace {
struct Pending_change {
  float attr[PART_ATTR_SLOTS];
  int flags[PART_ATTR_SLOTS];
  char desc[PART_DESC_TEXT];
  int desc_flag;
};
Pending_change Command_side, Panel_side;
bool Command_side_made = false;

void take_pending(Pending_change *into) {
  memcpy(into->attr, Part_mod_attr, sizeof into->attr);
  memcpy(into->flags, Part_modchng_flags, sizeof into->flags);
  memcpy(into->desc, Part_mod_desc, sizeof into->desc);
  into->desc_flag = Part_modchng_desc_flag;
}

void give_pending(const Pending_change &from) {
  memcpy(Part_mod_attr, from.attr, sizeof from.attr);
  memcpy(Part_modchng_flags, from.flags, sizeof from.flags);
  memcpy(Part_mod_desc, from.desc, sizeof from.desc);
  Part_modchng_desc_flag = from.desc_flag;
}
}  // namespace

// Calls must come in pairs. Entering parks the panel's pending change and brings in the command
// side's; leaving does the reverse, so flags set by one side are not applied by the other.
// Entering twice in a row would save the command side's values as the panel's and lose the panel's
// own.
void part_pending_line_bracket(int entering) {
  if (entering) {
    take_pending(&Panel_side);
    if (!Command_side_made) {
      // The first line starts from the panel's values, but with no flag and no description, so
      // nothing the panel has pending counts as changed by the command line.
      Command_side = Panel_side;
      memset(Command_side.flags, 0, sizeof Command_side.flags);
      Command_side.desc[0] = '\0';
      Command_side.desc_flag = 0;
      Command_side_made = true;
    }
    give_pending(Command_side);
  } else {
    take_pending(&Command_side);
    give_pending(Panel_side);
  }
}

// Only model parts' routines are this folder's own; the folders of the
// other part types install theirs (part_rout_install) at start-up.
Part_rout_rec Part_rout[PART_ROUT_ROWS] = {
    PART_ROUT_ROW(model),
    {},
    {},
    // discrete particles: made like model parts; their checks come with the isosurfaces'
    {model_parts_init, nullptr, model_parts_create, nullptr, part_dummyclear_changeindicators},
};

// Null members leave the row's present routine in place, so a row may be filled in parts, but a
// routine cannot be removed this way. A type outside the table ends the program.
void part_rout_install(int type, const Part_rout_rec &rout) {
  if (type < 0 || type >= PART_ROUT_ROWS) {
    fprintf(stderr, "part_rout_install: no part type %d\n", type);
    abort();
  }
  Part_rout_rec &row = Part_rout[type];
  if (rout.init) row.init = rout.init;
  if (rout.check_values) row.check_values = rout.check_values;
  if (rout.create) row.create = rout.create;
  if (rout.apply_attr) row.apply_attr = rout.apply_attr;
  if (rout.clear_changes) row.clear_changes = rout.clear_changes;
}

const int Part_cat_map[PART_ROUT_ROWS] = {24, 2, 3, 4, 12, 5, 7, 6, 10, 11, 45, 9, 9, 9, 5, 55, 56};
const int Part_natt[PART_ROUT_ROWS] = {108, 108, 108, 108, 43, 108, 108, 108, 108,
                                       108, 108, -1,  -1,  -1,  -1, 108, 108};

int (*Part_subset_create_prepare)(int apply) = nullptr;

// Setting Part_create_error makes part_create stop after the create routine returns, and keeps it
// from adding its own message that no part was made.
void part_create_unavailable(const char *feature) {
  char msg[96];
  snprintf(msg, sizeof msg, "%s parts are not available in this build.", feature);
  disperr(msg);
  Part_create_error = 1;
}

void part_clear_chngflags(int *flags) {
  if (flags) memset(flags, 0, PART_ATTR_SLOTS * sizeof(int));
}

// The values in Part_mod_attr stay; with their flags cleared they no longer count as changes. The
// subset text is owned here, so it is freed and its pointer set to null, which lets the call be
// repeated.
void part_mod_clear() {
  part_clear_chngflags(Part_modchng_flags);
  Part_mod_desc[0] = '\0';
  Part_modchng_desc_flag = 0;
  free(Part_mod_subsetdesc);
  Part_mod_subsetdesc = nullptr;
}

// A count of zero or less empties the selection but keeps the buffer for reuse. If realloc fails,
// the old list and count still stand, as neither has been touched. The numbers must not point into
// the present list, which realloc may move before the copy.
int cmd_part_selection_set(int count, const int *numbers) {
  if (count <= 0) {
    Cmd_part_wrking_cnt = 0;
    return 1;
  }
  int *list = static_cast<int *>(realloc(Cmd_part_wrking_extnumber, sizeof(int) * (size_t)count));
  if (!list) return -1;
  Cmd_part_wrking_extnumber = list;
  memcpy(list, numbers, sizeof(int) * (size_t)count);
  Cmd_part_wrking_cnt = count;
  return 1;
}

// ---- range checks ----------------------------------------------------------------

namespace {
struct Range_check {
  int slot;
  float lo, hi;
  const char *message;
};
}  // namespace

static const Range_check Ranges[] = {
    {12, 2.0f, 10.0f, "Illegal detail level, should be in range: [2, 10]."},
    {24, 1.0f, 20.0f, "Illegal line width, should be in range: [1, 20]."},
    {30, 0.0f, 1.0f, "Illegal Diff float, should be in range: [0.0, 1.0]."},
    {31, 1.0f, 100.0f, "Illegal Shin float, should be in range: [1.0, 100.0]."},
    {32, 0.0f, 1.0f, "Illegal H Int float, should be in range: [0.0, 1.0]."},
    {34, 0.0f, 180.0f, "Illegal feature angle, should be in range: [0, 180]."},
    {35, 0.0f, 1.0f, "Illegal shrink factor, should be in range: [0.0, 1.0]."},
    {41, 0.0f, 1.0f, "Illegal red component, should be in range: [0.0, 1.0]."},
    {42, 0.0f, 1.0f, "Illegal green component, should be in range: [0.0, 1.0]."},
    {43, 0.0f, 1.0f, "Illegal blue component, should be in range: [0.0, 1.0]."},
    {44, 0.0f, 1.0f, "Illegal transparency value, should be in range: [0.0, 1.0]."},
};

// Frame 0, the global frame, always exists.
static bool frame_exists(int f) {
  if (f == 0) return true;
  int number = 0;
  char name[64];
  for (int k = 0; k < Num_frames; k++)
    if (frame_get(k, &number, name) == 1 && number == f) return true;
  return false;
}

// Slot 108 checks the whole array, another slot just itself, and either way an unflagged slot is
// passed over. The first failure shows its message, clears that slot's own flag and leaves the
// rest flagged. For example, slot 12 flagged with 11 exceeds 10, so flags[12] becomes 0 and the
// result is 0.
int part_check_values(int slot, int *flags, const float *values) {
  if (!flags || !values) return 1;
  auto wanted = [&](int s) { return (slot == 108 || slot == s) && flags[s]; };
  if (wanted(SLOT_FRAME) && !frame_exists((int)values[SLOT_FRAME])) {
    disperr("Bad frame number entered in Ref. Frame field.");
    flags[SLOT_FRAME] = 0;
    return 0;
  }
  for (const Range_check &r : Ranges) {
    if (!wanted(r.slot)) continue;
    float v = values[r.slot];
    if (v < r.lo || v > r.hi) {
      disperr(r.message);
      flags[r.slot] = 0;
      return 0;
    }
  }
  return 1;
}

// ---- part_apply ------------------------------------------------------------------

namespace {
// One call of part_apply: what its failure paths and its clean-up share.
struct Apply_call {
  int type;
  float *values;
  int *flags;
  int desc_flag;
  int from_command;
};
}  // namespace

// Indicators are cleared when the editor holds changes back and the call is not a command's. Both
// clearing routines are given the flags, so they run before the flags are zeroed, which happens on
// each path.
static void clean_up(const Apply_call &c) {
  int immediate = Part_apply_windep.editor_immediate ? Part_apply_windep.editor_immediate() : 1;
  if (!immediate && !c.from_command) {
    part_clear_changeindicators(c.flags, c.desc_flag);
    if (c.type >= 0 && c.type < PART_ROUT_ROWS && Part_rout[c.type].clear_changes)
      Part_rout[c.type].clear_changes(c.values, c.flags);
  }
  part_clear_chngflags(c.flags);
}

// A refused change: the message (if any), the refresh, the clean-up.  On
// the command path the line fails.
static void refuse(const Apply_call &c, const char *message) {
  // Returning is left to the caller. The working cursor goes before the message box, and clean_up
  // comes last and clears the flags, so a refused change does not stay pending.
  if (c.from_command) Command_proc_err = 1;
  unset_working_cursor();
  if (message) disperr(message);
  if (Part_apply_windep.editor_refresh) Part_apply_windep.editor_refresh();
  clean_up(c);
}

static bool line_part(int type) {
  return type == PART_CONTOUR || type == PART_TRACE || type == PART_PROFILE || type == PART_ARROW;
}

// Step 4: element representations that may not change.  The message, or null.
static const char *representation_guard(const std::vector<int> &list, int type) {
  // Entries -1 and -2 are defaults, with no part to ask, so they are judged by the type of the
  // call; real parts are judged by their own type. One bad entry refuses the whole change before
  // anything is applied.
  for (int e : list) {
    if (e == -1 || e == -2) {
      if (line_part(type))
        return "Can not change element representation of\ntraces, contours, arrows or profiles "
               "defaults.";
      continue;
    }
    if (part_is_a_copy(e)) return "Can not change element representation of a copy part.";
    if (line_part(get_part_type(e)))
      return "Can not change element representation of\ntraces, contours, arrows or profiles.";
  }
  return nullptr;
}

// The kind of the variable that owns a palette, or -1.
static int palette_variable_kind(int palette, int component) {
  if (!Modatr_calls.palette_variable) return -1;
  int id = Modatr_calls.palette_variable(palette, component);
  if (id < 0 || !Variables) return -1;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return Variables[r].type;
  return -1;
}

// Step 6: an elevated surface keeps its sidewalls or its surface.
static bool sidewalls_or_surface(const std::vector<int> &list, int type, const float *values,
                                 const int *flags) {
  for (int e : list) {
    float cur[PART_ATTR_SLOTS];
    char desc[PART_NAME_TEXT];
    char *creation = nullptr;
    if (part_attributes(e, type, cur, nullptr, desc, &creation, 0) < 0) continue;
    free(creation);
    // Switching one off is judged by what the entry now holds in the other: slot 100 set to 0 is
    // refused when slot 99 is already 0.
    if ((flags[100] && values[100] == 0.0f && cur[99] == 0.0f) ||
        (flags[99] && values[99] == 0.0f && cur[100] == 0.0f))
      return false;
  }
  return true;
}

static const char *const Ijk_slot_text[4] = {"Dimension 2 Min", "Dimension 2 Max",
                                             "Dimension 3 Min", "Dimension 3 Max"};

// Step 8.3: an ijk clip's step and ranges checked against its parent.
static void clip_ijk_repair(int entry, const float *cur, float *values, const int *flags) {
  if (!Modatr_calls.check_valid_ijk_value) return;
  // The tool that counts is the one after the change: the flagged value if there is one, else the
  // entry's own.
  float tool = flags[SLOT_CLIP_TOOL] ? values[SLOT_CLIP_TOOL] : cur[SLOT_CLIP_TOOL];
  if (our_rint(tool) != CLIP_TOOL_IJK) return;
  char msg[96];
  // The checker gets the address of the value, so a repaired value lands in the caller's array,
  // before cmd_setrec_partatt is given it. The step is checked for real parts, not for defaults.
  if (flags[48] && entry > 0 &&
      Modatr_calls.check_valid_ijk_value(entry, 48, &values[48]) > 0) {
    snprintf(msg, sizeof msg, "Step Value for part %d changed to valid value.", entry);
    caddtxt(msg);
  }
  // The flag of slot 94 stands for slots 94 to 97 together. In the messages s - 94 picks the text:
  // slot 96 gives index 2, Dimension 3 Min.
  if (!flags[94]) return;
  for (int s = 94; s <= 97; s++) {
    if (Modatr_calls.check_valid_ijk_value(entry, s, &values[s]) <= 0) continue;
    if (entry == -1)
      snprintf(msg, sizeof msg, "%s Value for part default changed to valid value.",
               Ijk_slot_text[s - 94]);
    else
      snprintf(msg, sizeof msg, "%s Value for part %d changed to valid value.",
               Ijk_slot_text[s - 94], entry);
    caddtxt(msg);
  }
}

// A clip of tool kind 2 or 4 takes slots 69..71 from the clip defaults, of
// kind 3 slots 69..75; with flags, only the slots not flagged.
static void clip_tool_defaults(float *a, const int *flags) {
  int tool = our_rint(a[SLOT_CLIP_TOOL]);
  int last = tool == CLIP_TOOL_SPHERE ? 75
             : (tool == CLIP_TOOL_CYLINDER || tool == CLIP_TOOL_CONE) ? 71 : 0;
  if (!last) return;
  float def[PART_ATTR_SLOTS];
  char desc[PART_NAME_TEXT];
  char *creation = nullptr;
  part_attributes(-1, PART_CLIP, def, nullptr, desc, &creation, 0);
  free(creation);
  // Null flags overwrite the whole run. With flags, a sphere whose slot 70 is flagged takes 69 and
  // 71 to 75 from the defaults and keeps its own 70.
  for (int s = 69; s <= last; s++)
    if (!flags || !flags[s]) a[s] = def[s];
}

// The tool data of a clip of tool kind `kind` (its points, radius or angle,
// profile, revolved part and slice ranges) taken from the clip defaults of
// that kind, which hold the tool where it stands; with flags, the slots a
// change gave itself keep their values.
static void clip_takes_tool_of_kind(float *a, int kind, const int *flags) {
  float def[PART_ATTR_SLOTS];
  // If the defaults of this kind cannot be had, the array is left as it was, its tool kind
  // included.
  if (part_clip_defaults(kind, def) < 0) return;
  static const int Tool_slots[][2] = {{47, 48}, {53, 53}, {63, 89}, {94, 99}};
  for (const auto &r : Tool_slots)
    for (int s = r[0]; s <= r[1]; s++)
      if (!flags || !flags[s]) a[s] = def[s];
  a[SLOT_CLIP_TOOL] = (float)kind;
}

// A clip made with a tool kind other than its template's: the template's
// tool data belong to another tool (a plane's corners are no cylinder's
// axis and radius), so the tool data the lines or fields did not give are
// taken from the clip defaults of the kind made, which hold that tool
// where it stands (its origin, axis, radius or angle, profile points, the
// revolved part, the slice ranges).  The flagged values go over them later.
static void clip_template_takes_kind(float *base, const float *values, const int *flags) {
  if (!flags || !values || !flags[SLOT_CLIP_TOOL]) return;
  const int kind = our_rint(values[SLOT_CLIP_TOOL]);
  if (kind == our_rint(base[SLOT_CLIP_TOOL])) return;
  clip_takes_tool_of_kind(base, kind, nullptr);
}

// Steps 8.1 to 8.10 for one entry.  1, or -1 after a refusal.
static int apply_entry(const Apply_call &c, int i, int entry, int defaults_flag,
                       const char *desc, int desc_flag, const char *creation) {
  // Reads the entry's present values into cur, lays the flagged changes over them, and writes cur
  // back: through modatr for a part, through part_attributes for defaults. A result of -1 means
  // refuse has already run, with its clean-up, so the caller just returns.
  float cur[PART_ATTR_SLOTS];
  char cur_desc[PART_NAME_TEXT] = "";
  char *cur_creation = nullptr;
  if (c.type == PART_CLIP && entry == -1 &&
      part_attributes(-1, PART_CLIP, cur, nullptr, cur_desc, &cur_creation, 0) < 0) {
    fprintf(stderr, "Problem getting default attributes\n");
    refuse(c, nullptr);
    return -1;
  }
  free(cur_creation);
  cur_creation = nullptr;
  if (part_attributes(entry, c.type, cur, nullptr, cur_desc, &cur_creation, 0) < 0) {
    refuse(c, "Error modifying attributes.");
    return -1;
  }
  if (c.type == PART_CLIP) clip_ijk_repair(entry, cur, c.values, c.flags);
  // Taken before cmd_setrec_partatt, after which cur holds the changed kind and the old one could
  // no longer be compared.
  const int kind_before = our_rint(cur[SLOT_CLIP_TOOL]);
  char name[PART_NAME_TEXT];
  // An empty new description keeps the old name. snprintf cuts the text to PART_NAME_USED - 1
  // characters.
  snprintf(name, PART_NAME_USED, "%s", desc_flag && desc && desc[0] ? desc : cur_desc);
  cmd_setrec_partatt(entry, cur, c.values, cur_desc, name, PART_ATTR_SLOTS, Part_cat_map[c.type],
                     creation, c.flags, defaults_flag, (i || c.from_command) ? 1 : 0, 1);
  // This may be the same pointer as cur_creation, so that text is freed after modatr has run, not
  // before. Model and subset parts take the caller's text when slot 46 is flagged.
  const char *handed = ((c.type == PART_MODEL || c.type == PART_SUBSET) && c.flags[46])
                           ? creation
                           : cur_creation;
  if (c.type == PART_CLIP && c.flags[SLOT_CLIP_TOOL]) {
    // A clip given another tool kind takes that tool where it stands, as a
    // clip made with it would: the old tool's points mean nothing to the
    // new one (a plane's corners are no cylinder's axis and radius), and
    // the clip came out empty.
    const int kind = our_rint(cur[SLOT_CLIP_TOOL]);
    if (kind != kind_before)
      clip_takes_tool_of_kind(cur, kind, c.flags);
    else
      clip_tool_defaults(cur, c.flags);
  }
  int r;
  const char *failure = "Error modifying attributes.";
  if (entry > 0) {
    // Emptied first, so text left from an earlier failure cannot be reported for this one.
    Quivane_errbuf[0] = '\0';
    r = modatr(entry, cur, name, handed);
    if (Quivane_errbuf[0]) failure = Quivane_errbuf;
  } else {
    r = part_attributes(entry, c.type, cur, c.flags, name, nullptr, 1);
  }
  free(cur_creation);
  if (r < 0) {
    refuse(c, failure);
    return -1;
  }
  return 1;
}

void part_apply(int source, int type, int defaults_flag, float *values, int *flags,
                const char *desc, int desc_flag, const char *creation, int count,
                const int *numbers, int, int from_command) {
  if (type < 0 || type >= PART_ROUT_ROWS || !values || !flags) return;
  Apply_call c{type, values, flags, desc_flag, from_command};
  set_working_cursor("**Working...**");
  // The tests from here down to the sidewalls rule run before an entry is touched, so a refusal
  // there leaves the parts unchanged. A refusal inside the entry loop comes after earlier entries
  // were applied, and those stay changed.
  if (!part_check_values(108, flags, values)) {
    refuse(c, nullptr);
    return;
  }
  // A count without numbers becomes an empty selection. With no entry to apply, the call still
  // clears the flags and redraws the views.
  if (count < 0 || (count > 0 && !numbers)) count = 0;
  std::vector<int> list((size_t)count + Num_p_loaded + 1);
  int n = 0;
  uncompress_part_list(count, &n, numbers, list.data());
  list.resize((size_t)n);

  if (flags[SLOT_ELT_REP]) {
    if (const char *msg = representation_guard(list, type)) {
      refuse(c, msg);
      return;
    }
  }
  // Kind 3 is the time variable. Palette 0 skips the test, and so does a change from another
  // source than the editor.
  if (source == PART_SRC_EDITOR && flags[SLOT_COLORBY_PALETTE] &&
      values[SLOT_COLORBY_PALETTE] != 0.0f && !list.empty() && type != PART_TRACE &&
      palette_variable_kind((int)values[SLOT_COLORBY_PALETTE],
                            (int)values[SLOT_COLORBY_SUBPALETTE]) == 3) {
    refuse(c, "Only Particle Trace parts can be colored by Time.");
    return;
  }
  if (type == PART_ELEVATED && (flags[99] || flags[100]) &&
      !sidewalls_or_surface(list, type, values, flags)) {
    refuse(c, "Must have either sidewalls or surface ON.\n");
    return;
  }

  int cat = defaults_flag ? Part_cat_map[type] : CMD_CAT_PART;
  if (source == PART_SRC_EDITOR)
    part_rec_selparts(cat, count, numbers, 2);
  else if (source == PART_SRC_QEDIT || source == PART_SRC_QINTR)
    part_rec_selparts(cat, count, numbers, 0);

  // Rebuild_part_list is looked at after each entry and remembered, as a later entry may leave it
  // zero. It is set back to 1 for the refreshes below, and partinterf_refresh is passed its value.
  bool renamed = false;
  for (int i = 0; i < n; i++) {
    if (apply_entry(c, i, list[i], defaults_flag, desc, desc_flag, creation) < 0) return;
    renamed = renamed || Rebuild_part_list;
  }
  if (renamed) {
    Rebuild_part_list = 1;
    if (Part_apply_windep.mainprt_list_refresh) Part_apply_windep.mainprt_list_refresh();
    if (Part_apply_windep.editor_list_refresh) Part_apply_windep.editor_list_refresh();
  }
  clean_up(c);
  if (!from_command && Part_apply_windep.editor_up && Part_apply_windep.editor_up() &&
      Part_apply_windep.editor_reinit)
    Part_apply_windep.editor_reinit(Part_wrking_cnt, Part_wrking_intnumber,
                                    Part_wrking_extnumber);
  if (source != PART_SRC_QEDIT && !from_command && Part_apply_windep.partinterf_refresh)
    Part_apply_windep.partinterf_refresh(type, Rebuild_part_list, 1);
  viewports_display_all();
  unset_working_cursor();
}

// ---- part_create -------------------------------------------------------------------

void part_create(int type, int count, int *numbers, int mode, float *base, float *values,
                 char *desc, char *creation, int *flags, int defaults_flag, int from_command) {
  if (type < 0 || type >= PART_ROUT_ROWS) return;
  set_working_cursor("**Working...**");
  if (desc && !desc[0]) desc = nullptr;
  const Part_rout_rec &rout = Part_rout[type];
  // The general ranges are checked first, then the type's own rule if its row has one; 108 asks
  // for the whole array.
  if (!part_check_values(108, flags, values) ||
      (rout.check_values && !rout.check_values(108, flags, values))) {
    if (from_command) Command_proc_err = 1;
    unset_working_cursor();
    return;
  }
  // The template is completed for its own kind first, then given the new kind's tool. In the
  // reverse order the general clip defaults would overwrite slots 69 to 71, or to 75, of the tool
  // just put in.
  if (type == PART_CLIP && base) {
    clip_tool_defaults(base, nullptr);
    clip_template_takes_kind(base, values, flags);
  }
  // Creates made by hand are recorded; one that came from a command is not. The selection is
  // recorded ahead of the create line written further down, so that the recorded create finds its
  // parts selected.
  if (type != PART_SUBSET && !from_command && Recrdr == 1) {
    part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
    part_rec_selparts(CMD_CAT_PART, count, numbers, 0);
  }
  Part_create_error = 0;
  char what[64];
  snprintf(what, sizeof what, "%s create", Cmds_cat[Part_cat_map[type]].name);
  if (!part_servers_present(what, count, numbers)) {
    if (from_command) Command_proc_err = 1;
    Part_create_error = 1;
    unset_working_cursor();
    return;
  }
  // The mark and the count are taken before the create routine runs: the mark lets
  // part_undo_if_server_lost take back what was made, and the count shows whether a part was
  // added.
  const Part_mark mark = part_mark();
  const int records_before = Num_p_loaded;
  if (rout.create)
    rout.create(defaults_flag, count, numbers, base, values, desc, creation, flags, from_command);
  if (part_undo_if_server_lost(mark, what)) {
    Part_create_error = 1;
    if (Part_apply_windep.mainprt_list_refresh) Part_apply_windep.mainprt_list_refresh();
  }
  // A create line that made no part fails with the reason, never answers ok.
  if (Part_create_error != 1 && from_command && Num_p_loaded == records_before) {
    // An unchanged Num_p_loaded means no part was added. The test passes over a create that
    // already reported its own error, so the user gets one message.
    char msg[160];
    snprintf(msg, sizeof msg,
             count > 0 ? "%s create - The parts selected gave no part."
                       : "%s create - No parts are selected to make the part from.",
             Cmds_cat[Part_cat_map[type]].name);
    disperr(msg);
    Part_create_error = 1;
  }
  if (Part_create_error == 1) {
    // Nothing was made: a command line that asked for it fails.
    if (from_command) Command_proc_err = 1;
    unset_working_cursor();
    return;
  }
  // Written after success, so a failed create leaves no create line. Trace parts are left out
  // here.
  if (type != PART_TRACE && !from_command && Recrdr == 1) {
    char line[64];
    snprintf(line, sizeof line, "%s %s", Cmds_cat[Part_cat_map[type]].name, "create");
    cmdrec(line);
  }
  if (Part_apply_windep.mainprt_list_refresh) Part_apply_windep.mainprt_list_refresh();
  if (mode == 0 && Part_apply_windep.mainprt_scroll_last) Part_apply_windep.mainprt_scroll_last();
  if (type == Part_dlog_current) {
    if (Part_apply_windep.editor_list_refresh) Part_apply_windep.editor_list_refresh();
    if (Part_apply_windep.editor_select_last) Part_apply_windep.editor_select_last();
  }
  unset_working_cursor();
}

// ---- the editor's Create ------------------------------------------------------------

static int active_variables_of_type(int type) {
  int n = 0;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].type == type && Variables[r].active) n++;
  return n;
}

// Step 8 of the Create action: the creation variable suits the type.  The
// refusal message, or null.
static const char *creation_variable_refusal(int type, float var) {
  static const char *const need = "Must specify a variable for this part operation.";
  if (var == -1.0f || !Variables) return need;
  const Variable_rec *v = nullptr;
  for (int r = 0; r < Var_avail_cnt && !v; r++)
    if (Variables[r].id == (int)var && Variables[r].active) v = &Variables[r];
  if (!v) return need;
  // Kind 3 is refused ahead of the rules of the separate types, so it is refused for each type
  // that gets here.
  if (v->type == 3) return "Time variable can only be used to color particle traces.";
  if (type == PART_TENSOR && v->type != 4)
    return "Tensor parts can only be created from a TENSOR variable.";
  if (type == PART_CONTOUR && v->element_based)
    return "Contours can not be created from Element Centered variables.";
  if ((type == PART_TRACE || type == PART_ARROW) && v->type == 2)
    return "Particle Traces and Vector Arrows cannot be created from a Coordinate variable.";
  return nullptr;
}

// Collects what part_create needs from the editor: the first part selected there as the template,
// or else the defaults, the parts to create from, and the edited values. Checks that can refuse
// come before part_create, and once numbers is filled it is freed on each way out.
void part_setupcreate_and_doit() {
  int type = Part_dlog_current;
  if (type < 0 || type >= PART_ROUT_ROWS) return;
  char desc[PART_DESC_TEXT];
  snprintf(desc, sizeof desc, "%s", Part_wrking_desc);

  int ecount = 0, *einternal = nullptr, *enumbers = nullptr;
  part_selected_parts_windep(2, &ecount, &einternal, &enumbers);
  int base_part = ecount > 0 && enumbers ? enumbers[0] : -1;
  int defaults_flag = base_part == -1 ? 1 : 0;
  free(einternal);
  free(enumbers);

  int count = 0, *internal = nullptr, *numbers = nullptr;
  if (type != PART_SUBSET) {
    part_selected_parts_windep(0, &count, &internal, &numbers);
    free(internal);
    if (count <= 0) {
      free(numbers);
      disperr("No parts selected to create with.");
      return;
    }
  }
  // Shows the message and frees the numbers, but does not leave the function: each use needs its
  // own return.
  auto stop = [&](const char *msg) {
    disperr(msg);
    free(numbers);
  };
  if (((type == PART_TRACE || type == PART_ARROW) && active_variables_of_type(1) == 0) ||
      (type == PART_TENSOR && active_variables_of_type(4) == 0)) {
    stop("No vector variables activated.  Can't create part.");
    return;
  }
  float defaults[PART_ATTR_SLOTS], base[PART_ATTR_SLOTS];
  char scratch[PART_NAME_TEXT];
  char *creation = nullptr;
  part_attributes(-1, type, defaults, nullptr, scratch, &creation, 0);
  free(creation);
  creation = nullptr;
  if (part_attributes(base_part, type, base, nullptr, scratch, &creation, 0) < 0)
    memcpy(base, defaults, sizeof base);
  free(creation);

  float values[PART_ATTR_SLOTS];
  int flags[PART_ATTR_SLOTS];
  memcpy(values, Part_wrking_attr, sizeof values);
  memcpy(flags, Part_wrkingchng_flags, sizeof flags);
  // A field that differs from the type's defaults counts as changed even if it was not edited:
  // with a default of 2 and a working value of 5, the flag is set and 5 is passed on as a change.
  // These flags are a local copy, so the editor's own are not marked.
  for (int s = 0; s < PART_ATTR_SLOTS; s++)
    if (values[s] != defaults[s]) flags[s] = 1;

  if (type == PART_SUBSET && (!Part_subset_create_prepare || Part_subset_create_prepare(0) < 0)) {
    if (!Part_subset_create_prepare) disperr("Could not add new node/element information for creation.");
    free(numbers);
    return;
  }
  if (type == PART_CONTOUR || type == PART_ISOSURFACE || type == PART_TRACE ||
      type == PART_PROFILE || type == PART_ARROW || type == PART_ELEVATED ||
      type == PART_TENSOR) {
    float var = flags[SLOT_CREATE_VARIABLE] ? values[SLOT_CREATE_VARIABLE]
                                            : base[SLOT_CREATE_VARIABLE];
    if (const char *msg = creation_variable_refusal(type, var)) {
      stop(msg);
      return;
    }
  }
  // Ownership moves to this function before the call, so the global no longer points at text that
  // is freed below.
  char *create_desc = Part_wrking_createdesc;
  Part_wrking_createdesc = nullptr;
  part_create(type, count, numbers, 2, base, values, desc, create_desc, flags, defaults_flag, 0);
  free(numbers);
  free(create_desc);
  if (Part_dlog_current == type && Part_apply_windep.editor_select_last)
    Part_apply_windep.editor_select_last();
}

// ---- small routines of the editor's controls ---------------------------------------------

void part_nodesizeby_dependency(int size_by, int which) {
  static int last[2] = {0, 0};  // per menu: quick-edit popup 0, editor 1
  // Kind 4 and a disabled menu are what values outside 0 to 5 get. Value 0 gives kind 0 but stays
  // disabled, 1 enables kind 0, and 2 to 5 enable kind 1; so 3 gives kind 1, enabled.
  int kind = 4, sensitive = 0;
  if (size_by == 0) {
    kind = 0;
  } else if (size_by == 1) {
    kind = 0;
    sensitive = 1;
  } else if (size_by >= 2 && size_by <= 5) {
    kind = 1;
    sensitive = 1;
  }
  int m = which ? 1 : 0;
  if (size_by != last[m]) last[m] = size_by;
  if (Part_apply_windep.nodevar_menu) Part_apply_windep.nodevar_menu(m, kind, sensitive);
}

Part_default_size_fn Part_default_size[PART_TYPES] = {};

// When a variable is chosen but the type has no sizing routine, scale and offset are not written,
// so the caller must set them beforehand. With no variable, -1, they become 1 and 0. Slots 47 to
// 49 lose their fractions on the way, so 2.9 is passed as 2.
void part_scale_default(int type, float *scale, float *offset) {
  if (!scale || !offset) return;
  const float *a = Part_wrking_attr;
  if (a[SLOT_CREATE_VARIABLE] == -1.0f) {
    *scale = 1.0f;
    *offset = 0.0f;
  } else if (type >= 0 && type < PART_TYPES && Part_default_size[type]) {
    // The component is taken as whole numbers.
    Part_default_size[type](our_rint(a[SLOT_CREATE_VARIABLE]), (float)(int)a[47], (float)(int)a[48],
                            (float)(int)a[49], scale, offset);
  }
}

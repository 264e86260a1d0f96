// Part detailed editor logic (see part_deteditor.h).  Owns the editor's
// list map, the dialog side's pending values and change flags, the
// rebuild-needed marks of its variable menus and the hooks its widgets
// set.  The working part lists (Part_wrking_cnt and the two number arrays)
// and the pending description belong to the change pipeline (part_apply.h)
// and are replaced here on every reload of the selection.
#include "parts/part_deteditor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/cmd_tables.h"
#include "base/screen.h"
#include "parts/attribute.h"
#include "parts/create_prepare.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"
#include "parts/read.h"
#include "model/variables.h"

// Turns choices in the part editor into a working selection and a shared array of attribute
// values, and sends edits of them to part_apply. Rows map to table positions, reload replaces the
// selection and drops pending edits, and part_detedit_reinit reads the values of the first chosen
// part or the defaults. Edits enter through part_genattr_apply or part_desc_chng, which apply at
// once in immediate mode or leave the change flagged until Apply. Widgets are reached through
// hooks that are tested before use, so the logic also runs with no dialog. The row map must be
// rebuilt after the part table changes, before rows are looked up again.
int Deted_part_mapcnt = 0;
// Indexed by list row from 1, with entry 0 unused. The values are table positions from 0, whereas
// Part_wrking_intnumber holds the position plus 1.
int *Deted_partlist_to_internal = nullptr;
int Part_dlog_current = 0;
// Nonzero limits the list to parts of case Case_num, since part_list_refresh passes it on as
// by_case.
int Part_listbytype = 0;

float Part_wrking_attr[PART_ATTR_SLOTS] = {};
// A nonzero entry marks the same slot of Part_wrking_attr as changed but not yet sent to
// part_apply.
int Part_wrkingchng_flags[PART_ATTR_SLOTS] = {};
int Part_wrkingchng_desc_flag = 0;

Part_detedit_windep_hooks Part_detedit_windep = {};

const char Part_dialog_letter[18] = {'M', '2', 'C', 'X', 'F', 'I', 'T', 'P', 'V',
                                     'E', 'D', 'M', 'M', 'M', 'I', 'S', 'G', ' '};

// All start at 1 so that the first query for each menu asks for a build.
static int Var_menu_rebuild[4] = {1, 1, 1, 1};  // per variable menu: entries must be rebuilt
// Kept apart from Part_wrking_attr: moving the picker changes nothing pending until
// part_viewportvis_chng hands the mask over.
static float Vpvis_mask = 0.0f;  // viewport mask (slot 2) the editor's picker works on

// Without the hook the editor counts as closed, which turns most functions here into no-ops.
static bool editor_up() { return Part_detedit_windep.up && Part_detedit_windep.up(); }

static void sensitive(int control, int on) {
  if (Part_detedit_windep.sensitive) Part_detedit_windep.sensitive(control, on);
}

static bool immediate() {
  // Without the hook, changes apply at once.
  return Part_apply_windep.editor_immediate ? Part_apply_windep.editor_immediate() != 0 : true;
}

// These kinds share the PART_MODEL list, and the editor offers neither Create nor a parent update
// for them.
static bool model_kind(int type) {
  return type == PART_MODEL || type == PART_DISCRETE || type == PART_EXTRACT ||
         type == PART_CUT || type == PART_BOUNDARY;
}

// ---- the list ---------------------------------------------------------------------

static void free_map() {
  free(Deted_partlist_to_internal);
  Deted_partlist_to_internal = nullptr;
  Deted_part_mapcnt = 0;
}

// Gives 1 when the list was built, even if it is empty, 0 for a by-case list with no parts in the
// table, and -1 when memory ran out. The old map is freed first, so after 0 or -1 no row resolves
// to a part.
int part_list_rows(int by_case, int case_index, std::vector<std::string> *rows) {
  rows->clear();
  free_map();
  if (by_case && Num_p_partlist == 0) return 0;
  // The extra entry is needed because rows count from 1: with 3 parts all wanted, entries 1 to 3
  // are written. It also keeps the request above zero for an empty table.
  Deted_partlist_to_internal = static_cast<int *>(calloc((size_t)Num_p_partlist + 1, sizeof(int)));
  if (!Deted_partlist_to_internal) {
    disperr(by_case ? "Error allocating list by case." : "Couldn't allocate list to main map memory.");
    return -1;
  }
  const Top_parts top;
  for (int i = 0; i < Num_p_partlist; i++) {
    int number = 0, type = 0, c = 0, structured = 0;
    char name[PART_NAME_TEXT] = "";
    if (top.get(i, &number, &type, name, &c, &structured) < 0) {
      fprintf(stderr, by_case ? "part_listbycase_updt(): Part internal # bad.\n"
                              : "part_list_updt(): Part internal # bad.\n");
      // A bad record is reported and skipped without using up a row, so row numbers stay
      // contiguous.
      continue;
    }
    bool wanted = type == Part_dlog_current ||
                  (Part_dlog_current == PART_MODEL && model_kind(type) && type != PART_MODEL);
    // Case indexes count from 0 here, while the row text shows c + 1.
    if (!wanted || (by_case && c != case_index)) continue;
    char row[PART_NAME_TEXT + 32];
    char letter = type >= 0 && type < 18 ? Part_dialog_letter[type] : ' ';
    snprintf(row, sizeof row, "%d - (%c/C%d) %s", number, letter, c + 1, name);
    rows->push_back(row);
    // The row was pushed just before, so size() is already its number from 1. If table entry 2 is
    // the first wanted part, map[1] becomes 2.
    Deted_partlist_to_internal[rows->size()] = i;
  }
  Deted_part_mapcnt = (int)rows->size();
  // Keeps the rule that a count of 0 goes with a null map.
  if (Deted_part_mapcnt == 0) free_map();
  return 1;
}

void part_list_refresh() {
  // A failed build is not told apart from an empty one: rows is then empty and the displayed list
  // is cleared.
  if (!Part_detedit_windep.list_fill || !editor_up()) return;
  std::vector<std::string> rows;
  part_list_rows(Part_listbytype, Case_num, &rows);
  // These pointers refer into the strings of rows, so rows must stay unchanged until list_fill
  // returns.
  std::vector<const char *> texts;
  for (const std::string &r : rows) texts.push_back(r.c_str());
  Part_detedit_windep.list_fill((int)texts.size(), texts.data());
}

// The part number of a list row, or 0.
static int row_part(int row, int *internal) {
  // Row 0 and rows past the map are refused here, so callers may pass rows from a widget
  // unchecked. On a result of 0, *internal is left untouched.
  if (row < 1 || row > Deted_part_mapcnt || !Deted_partlist_to_internal) return 0;
  int number = 0;
  char name[PART_NAME_TEXT];
  if (ui_part_get(0, Deted_partlist_to_internal[row], &number, nullptr, name, nullptr, nullptr) != 1)
    return 0;
  // Converts to the numbering from 1 used by the working selection: map value 4 is handed out as
  // 5.
  if (internal) *internal = Deted_partlist_to_internal[row] + 1;
  return number;
}

void part_select_detedpartseid(int keep, int count, const int *numbers, int refresh) {
  if (!editor_up() || !Part_detedit_windep.list_select) return;
  // Rows follow the order of numbers, not of the list, and a part that is not listed is silently
  // left out.
  std::vector<int> rows;
  for (int k = 0; k < count && numbers; k++)
    for (int r = 1; r <= Deted_part_mapcnt; r++)
      if (row_part(r, nullptr) == numbers[k]) rows.push_back(r);
  Part_detedit_windep.list_select(keep, (int)rows.size(), rows.data());
  if (refresh) part_detedit_ui_refresh();
}

// ---- the working selection ------------------------------------------------------------

static void drop_pending() {
  // A new selection starts clean: changes typed for the previous one are
  // neither kept nor applied to the parts now read.
  if (Part_detedit_windep.clear_marks)
    Part_detedit_windep.clear_marks(Part_wrkingchng_flags, Part_wrkingchng_desc_flag);
  // Must come before the flags are cleared, because flag 63 decides whether the model marks need
  // clearing.
  if (Part_wrkingchng_flags[63] && Part_detedit_windep.model_clear_marks)
    Part_detedit_windep.model_clear_marks();
  part_clear_chngflags(Part_wrkingchng_flags);
  Part_wrkingchng_desc_flag = 0;
}

// Takes a working selection (count parts, or none for the defaults).
static void reload(int count, const int *internal, const int *numbers) {
  // The old arrays are freed before the arguments are copied, so callers must pass storage of
  // their own and never the Part_wrking_ arrays themselves.
  Part_default = 0;
  free(Part_wrking_intnumber);
  free(Part_wrking_extnumber);
  Part_wrking_intnumber = Part_wrking_extnumber = nullptr;
  // Stays 0 until both new arrays are filled, so a failed allocation leaves a consistent empty
  // selection: null arrays and no count.
  Part_wrking_cnt = 0;
  drop_pending();
  // The defaults also need one entry, to hold the -1 written below.
  size_t n = count > 0 ? (size_t)count : 1;
  Part_wrking_intnumber = static_cast<int *>(malloc(sizeof(int) * n));
  Part_wrking_extnumber = static_cast<int *>(malloc(sizeof(int) * n));
  if (!Part_wrking_intnumber || !Part_wrking_extnumber) {
    report_alloc_failure(__LINE__, __FILE__, "part_detedit_refresh");
    free(Part_wrking_intnumber);
    free(Part_wrking_extnumber);
    Part_wrking_intnumber = Part_wrking_extnumber = nullptr;
    return;
  }
  if (count > 0) {
    memcpy(Part_wrking_intnumber, internal, sizeof(int) * n);
    memcpy(Part_wrking_extnumber, numbers, sizeof(int) * n);
    Part_wrking_cnt = count;
  } else {
    // The defaults are a selection of one part numbered -1, so Part_wrking_cnt alone cannot tell
    // them from a single real part; Part_default must be checked.
    Part_wrking_intnumber[0] = Part_wrking_extnumber[0] = -1;
    Part_wrking_cnt = 1;
    Part_default = 1;
  }
  // Runs after the selection and Part_default are set, because it picks its branch from them and
  // may itself set Part_default when reading fails.
  part_detedit_reinit(Part_wrking_cnt, Part_wrking_intnumber, Part_wrking_extnumber);
  part_rec_selparts(CMD_CAT_PART, Part_wrking_cnt, Part_wrking_extnumber, -1);
  if (Part_detedit_windep.part_show) Part_detedit_windep.part_show();
  part_immedmode_change();
}

void part_detedit_refresh(int, int, const int *rows, int count) {
  if (!editor_up()) return;
  std::vector<int> internal, numbers;
  // Rows that no longer resolve to a part are dropped. If none is left, reload gets a count of 0
  // and the editor shows the defaults.
  for (int k = 0; k < count && rows; k++) {
    int in = 0, number = row_part(rows[k], &in);
    if (number <= 0) continue;
    internal.push_back(in);
    numbers.push_back(number);
  }
  reload((int)numbers.size(), internal.data(), numbers.data());
}

void part_detedit_follow_parts() {
  if (!editor_up() || !Part_detedit_windep.list_fill) return;
  // The map has to be rebuilt first, since the row lookups below would otherwise resolve through
  // old table positions.
  part_list_refresh();
  // The rows of the working parts, as the list now stands.
  std::vector<int> rows, internal, numbers;
  // When every working part is still listed at its old position, reload is skipped and pending
  // edits survive; reload would drop them.
  bool moved = false;
  // The defaults are left out because their number -1 never matches a row and would look like a
  // part that went.
  const bool parts_chosen = !Part_default && Part_wrking_extnumber && Part_wrking_intnumber;
  for (int k = 0; parts_chosen && k < Part_wrking_cnt; k++)
    for (int r = 1; r <= Deted_part_mapcnt; r++) {
      int in = 0;
      if (row_part(r, &in) != Part_wrking_extnumber[k]) continue;
      rows.push_back(r);
      internal.push_back(in);
      numbers.push_back(Part_wrking_extnumber[k]);
      // A part can keep its number but change position: if an earlier record is removed, 5 becomes
      // 4 and the stored internal number would point at another part.
      moved = moved || in != Part_wrking_intnumber[k];
      break;
    }
  if (Part_detedit_windep.list_select)
    Part_detedit_windep.list_select(0, (int)rows.size(), rows.data());
  // A working part that went (or one whose place moved) is read again.
  if (parts_chosen && ((int)numbers.size() != Part_wrking_cnt || moved))
    reload((int)numbers.size(), internal.data(), numbers.data());
}

// Reads the working change from a part (or the defaults, part -1).
static int read_working(int part) {
  // part_attributes hands over an allocated string. It is freed here on failure and otherwise
  // passes to Part_wrking_createdesc, which then owns it.
  char *creation = nullptr;
  char desc[PART_NAME_TEXT] = "";
  int r = part_attributes(part, Part_dlog_current, Part_wrking_attr, nullptr, desc, &creation, 0);
  if (r < 0) {
    free(creation);
    return -1;
  }
  snprintf(Part_wrking_desc, sizeof Part_wrking_desc, "%s", desc);
  // The old creation text is released only once the read has succeeded.
  free(Part_wrking_createdesc);
  Part_wrking_createdesc = creation;
  return 1;
}

static void read_part_or_defaults(int number) {
  if (read_working(number) < 0) {
    disperr("Problem getting attributes, using defaults.");
    // For a single part this makes the defaults branch later in part_detedit_reinit run in the
    // same pass.
    Part_default = 1;
  }
}

void part_detedit_reinit(int count, const int *, const int *numbers) {
  if (!editor_up()) return;
  const int type = Part_dlog_current;
  sensitive(DETED_UPDT_PARENT, type != PART_SUBSET);
  sensitive(DETED_ACTIVE, 1);
  // Setting sensitivity goes from general to specific in this branch: later calls override earlier
  // ones, so the copy test has to follow the tests by type.
  if (count < 2 && !Part_default && numbers) {
    read_part_or_defaults(numbers[0]);
    sensitive(DETED_CREATE, !model_kind(type));
    if (model_kind(type)) sensitive(DETED_UPDT_PARENT, 0);
    if (type == PART_TRACE) sensitive(DETED_ACTIVE, 0);
    bool copy = part_is_a_copy(numbers[0]);
    if (copy) {
      sensitive(DETED_ACTIVE, 0);
      sensitive(DETED_CREATE, 0);
      sensitive(DETED_UPDT_PARENT, 0);
    }
    sensitive(DETED_CREATE_FORM, !copy);
    if (Part_detedit_windep.show_parents) Part_detedit_windep.show_parents(1, numbers);
  }
  // Deliberately not an else of the branch above, since a failed read there sets Part_default and
  // must continue here.
  if (count < 2 && Part_default) {
    if (type == PART_CLIP) Part_wrking_attr[58] = -1.0f;
    // Dropped before the read so that a failure cannot leave the previous part's creation text
    // with the defaults.
    free(Part_wrking_createdesc);
    Part_wrking_createdesc = nullptr;
    if (read_working(-1) < 0) {
      fprintf(stderr, "Problem getting default attributes.\n");
      // Leaves before the type's init and part_show run, so they do not work on values that were
      // not read.
      return;
    }
    sensitive(DETED_UPDT_PARENT, 0);
    sensitive(DETED_CREATE, !model_kind(type));
    if (type == PART_TRACE) sensitive(DETED_ACTIVE, 0);
    sensitive(DETED_CREATE_FORM, 1);
    if (Part_detedit_windep.list_select) Part_detedit_windep.list_select(0, 0, nullptr);
  } else if (count >= 2 && numbers) {
    sensitive(DETED_UPDT_PARENT, 0);
    sensitive(DETED_CREATE, 0);
    bool any_copy = false;
    // One copy among the selected parts is enough to disable the controls for the whole selection.
    for (int k = 0; k < count; k++) any_copy = any_copy || part_is_a_copy(numbers[k]);
    if (any_copy) sensitive(DETED_ACTIVE, 0);
    sensitive(DETED_CREATE_FORM, !any_copy);
    // With several parts the editor shows the values of the first, while an apply still names all
    // of them.
    read_part_or_defaults(numbers[0]);
  }
  if (type >= 0 && type < PART_ROUT_ROWS && Part_rout[type].init)
    Part_rout[type].init(Part_wrking_attr, Part_wrking_desc);
  if (Part_detedit_windep.part_show) Part_detedit_windep.part_show();
}

void part_detedit_sections_init(float *attr, char *desc) {
  if (Part_detedit_windep.sections_init) Part_detedit_windep.sections_init(attr, desc);
}

// ---- storing and applying changes ---------------------------------------------------------

void part_wrking_attributes(float (*array)[PART_ATTR_SLOTS], char *desc, int flag) {
  // Flag 0 copies the working values out and any other flag copies them in. The description is
  // only ever copied out, so a caller that restores saved values does not restore the text.
  if (array) {
    if (flag == 0)
      memcpy(*array, Part_wrking_attr, sizeof Part_wrking_attr);
    else
      memcpy(Part_wrking_attr, *array, sizeof Part_wrking_attr);
  }
  if (desc) snprintf(desc, PART_DESC_TEXT, "%s", Part_wrking_desc);
}

void part_detedit_apply_working(int from_command, int with_creation) {
  // The pipeline works on copies: a refresh of the editor while it runs
  // (the lists follow renamed or hidden parts) reloads the working change
  // and must not pull the values and flags from under it.
  float values[PART_ATTR_SLOTS];
  int flags[PART_ATTR_SLOTS];
  memcpy(values, Part_wrking_attr, sizeof values);
  memcpy(flags, Part_wrkingchng_flags, sizeof flags);
  char desc[PART_DESC_TEXT];
  snprintf(desc, sizeof desc, "%s", Part_wrking_desc);
  // The text is copied because a reload during the run frees Part_wrking_createdesc. An empty copy
  // cannot show that there was no text, so the call below tests the pointer again and passes null
  // in that case.
  std::string creation = with_creation && Part_wrking_createdesc ? Part_wrking_createdesc : "";
  // A selection whose allocation failed has null arrays, and a count of 0 keeps the vector from
  // reading them.
  int count = Part_wrking_extnumber ? Part_wrking_cnt : 0;
  std::vector<int> numbers(Part_wrking_extnumber, Part_wrking_extnumber + count);
  int desc_flag = Part_wrkingchng_desc_flag;
  // Cleared before the call, not after, so that a change flagged while the pipeline runs is not
  // wiped here.
  part_clear_chngflags(Part_wrkingchng_flags);
  Part_wrkingchng_desc_flag = 0;
  part_apply(PART_SRC_EDITOR, Part_dlog_current, Part_default, values, flags, desc, desc_flag,
             with_creation && Part_wrking_createdesc ? creation.c_str() : nullptr,
             (int)numbers.size(), numbers.data(), 0, from_command);
}

static void apply_working(int from_command) { part_detedit_apply_working(from_command, 1); }

static void record_selection() {
  // Defaults are recorded under the category of the editor's part type, and real parts under the
  // general part category, which also serves a type outside the table.
  int cat = Part_default && Part_dlog_current >= 0 && Part_dlog_current < PART_ROUT_ROWS
                ? Part_cat_map[Part_dlog_current]
                : CMD_CAT_PART;
  part_rec_selparts(cat, Part_wrking_cnt, Part_wrking_extnumber, 2);
}

// The row of Variables at position pos (from 1) of a kind, or -1.
static int var_at(int kind, int pos) {
  std::vector<int> rows = part_var_rows(kind);
  // Positions count from 1 in the order of part_var_rows. With rows {2, 5, 7}, position 2 gives
  // row 5 and position 4 gives -1.
  return pos >= 1 && pos <= (int)rows.size() ? rows[(size_t)pos - 1] : -1;
}

int part_nodesizeby_first_variable(int mode, float *variable) {
  // Modes outside 1 to 5 need no variable: the result is success and *variable is not written, so
  // callers must initialise it.
  if (mode < 1 || mode > 5) return 1;
  // Mode 1 sizes by a scalar, and modes 2 to 5 by a vector.
  int kind = mode == 1 ? PVAR_SCALARS : PVAR_VECTORS;
  if (part_var_rows(kind).empty()) {
    disperr(mode == 1
                ? "No scalar variables currently activated.\nPlease activate the one you wish to use."
                : "No vector variables currently activated.\nPlease activate the one you wish to use.");
    return -1;
  }
  int row = var_at(kind, 1);
  if (row < 0) {
    disperr(mode == 1 ? "Must have a Scalar variable activated to size by."
                      : "Must have a Vector variable activated to size by.");
    return -1;
  }
  *variable = (float)Variables[row].id;
  return 1;
}

// Slot 13: the node size-by mode needs an active variable of its kind.
static int size_by(float mode) {
  int m = (int)mode;
  float variable = 0.0f;
  // Tested before anything is stored, so a missing variable leaves the working values as they
  // were.
  if (part_nodesizeby_first_variable(m, &variable) < 0) return -1;
  if (m >= 1 && m <= 5) {
    // A new mode may need another kind of variable than the one stored, so the first active one of
    // the right kind is put in and flagged along with the mode.
    Part_wrking_attr[SLOT_NODE_VARIABLE] = variable;
    Part_wrkingchng_flags[SLOT_NODE_VARIABLE] = 1;
  }
  Part_wrking_attr[SLOT_NODE_SIZE_BY] = mode;
  part_nodesizeby_dependency(m, 1);
  return 1;
}

// Slots 14, 22 and 39: a menu position (from 1) or 1003 for "None".
static int variable_choice(int slot, float value) {
  // Values from 1000 up are not menu positions. Only 1003 changes the slot, to 0 for the palette
  // and -1 for the others; the rest succeed without storing anything.
  if (value >= 1000.0f) {
    if ((int)value == 1003)
      Part_wrking_attr[slot] = slot == SLOT_COLORBY_PALETTE ? 0.0f : -1.0f;
    return 1;
  }
  // Must be the kind the menu was filled with, or the position picks another variable. For the
  // node variable it depends on the stored size-by mode, so that mode has to be set first.
  int kind = slot == SLOT_COLORBY_PALETTE ? PVAR_COLORBY
             : slot == SLOT_DISPLACE_BY   ? PVAR_VECTORS
             : (int)Part_wrking_attr[SLOT_NODE_SIZE_BY] == 1 ? PVAR_SCALARS
                                                               : PVAR_VECTORS;
  int row = var_at(kind, (int)value);
  if (row < 0) {
    disperr("Error matching variable, call support.");
    return -1;
  }
  // The colour slot stores the variable's palette id, and the other slots its variable id.
  Part_wrking_attr[slot] =
      (float)(slot == SLOT_COLORBY_PALETTE ? Variables[row].palette_id : Variables[row].id);
  return 1;
}

void part_genattr_apply(int slot, float *values) {
  if (slot < 0 || slot >= PART_ATTR_SLOTS || !values) return;
  float saved[PART_ATTR_SLOTS];
  // Taken before any change, because one choice can alter several slots and a refusal must undo
  // them together.
  part_wrking_attributes(&saved, nullptr, 0);
  // Raised before the check, since part_check_values is given the flags as well as the values.
  Part_wrkingchng_flags[slot] = 1;
  int r = 1;
  if (slot == SLOT_NODE_SIZE_BY) {
    r = size_by(values[0]);
  } else if (slot == SLOT_NODE_VARIABLE || slot == SLOT_DISPLACE_BY ||
             slot == SLOT_COLORBY_PALETTE) {
    r = variable_choice(slot, values[0]);
  } else if (slot >= SLOT_RGB_R && slot <= SLOT_RGB_B) {
    // Any of the three colour slots sets all three, so values must hold three floats here; the
    // other slots read only values[0].
    for (int k = 0; k < 3; k++) {
      Part_wrking_attr[SLOT_RGB_R + k] = values[k];
      Part_wrkingchng_flags[SLOT_RGB_R + k] = 1;
    }
  } else {
    Part_wrking_attr[slot] = values[0];
  }
  if (r < 0) {
    // Nothing was stored: the slot is not pending.
    part_wrking_attributes(&saved, nullptr, 1);
    Part_wrkingchng_flags[slot] = 0;
    return;
  }
  if (!part_check_values(slot, Part_wrkingchng_flags, Part_wrking_attr)) {
    part_wrking_attributes(&saved, nullptr, 1);
    return;
  }
  // Otherwise the value stays pending, with its flag raised, until Apply sends it.
  if (!immediate()) return;
  record_selection();
  apply_working(0);
}

void part_desc_chng(const char *text) {
  // Empty text is refused before anything is stored, so an earlier pending description survives.
  if (!text || !text[0]) {
    disperr("No description specified.");
    return;
  }
  snprintf(Part_wrking_desc, sizeof Part_wrking_desc, "%s", text);
  Part_wrkingchng_desc_flag = 1;
  if (!immediate()) return;
  record_selection();
  apply_working(0);
}

void part_viewport_mask(float *mask, int mode) {
  if (!mask) return;
  // Mode 1 stores the caller's mask and any other mode reads it back.
  if (mode == 1)
    Vpvis_mask = *mask;
  else
    *mask = Vpvis_mask;
}

void part_viewportvis_chng() {
  float mask = Vpvis_mask;
  part_genattr_apply(SLOT_VIEWPORT_VIS, &mask);
}

void part_detedit_apply_from(int, int from_command) {
  // Runs before the subset step, so the selection is recorded even when that step stops the apply.
  record_selection();
  // The subset section's range text goes into its parent's entry and the
  // description is rebuilt from the list, so that Apply sends what it shows.
  if (Part_dlog_current == PART_SUBSET && !from_command && Part_wrkingchng_flags[46] &&
      (!Part_subset_create_prepare || Part_subset_create_prepare(1) < 0)) {
    if (!Part_subset_create_prepare) disperr("Could not add new node/element information for update.");
    // Flags and values are untouched at this point, so the edit stays pending and Apply can be
    // tried again.
    return;
  }
  apply_working(from_command);
}

void part_detedit_apply(void *, void *) { part_detedit_apply_from(0, 0); }

void part_clear_changeindicators(int *flags, int desc_flag) {
  if (editor_up() && Part_detedit_windep.clear_marks)
    Part_detedit_windep.clear_marks(flags, desc_flag);
}

void part_immedmode_change() {
  if (!editor_up()) return;
  // Apply has no use in immediate mode, except for subsets, whose range text is only worked into
  // the description by part_detedit_apply_from.
  sensitive(DETED_APPLY, !immediate() || Part_dlog_current == PART_SUBSET);
}

// ---- refreshing ---------------------------------------------------------------------------

void part_detedit_ui_refresh() {
  // The main list and the part display are refreshed even when the editor is closed.
  if (Part_detedit_windep.main_select) Part_detedit_windep.main_select();
  if (Part_detedit_windep.part_show) Part_detedit_windep.part_show();
  if (!editor_up()) return;
  int count = 0, *internal = nullptr, *numbers = nullptr;
  int r = Part_detedit_windep.selection
              ? Part_detedit_windep.selection(2, &count, &internal, &numbers)
              : 0;
  // Any result other than 1 loads the defaults. reload copies the arrays, so the ones handed over
  // by the selection hook can be freed right after.
  reload(r == 1 ? count : 0, internal, numbers);
  free(internal);
  free(numbers);
}

void part_refresh_after_create(int type, int refresh_lists) {
  if (refresh_lists) {
    if (Part_apply_windep.mainprt_list_refresh) Part_apply_windep.mainprt_list_refresh();
    // The editor's list holds one dialog type, so creating a part of another type leaves it alone.
    // The list is refilled before its last row is selected, so that the new part has a row.
    if (type == Part_dlog_current) {
      part_list_refresh();
      if (Part_apply_windep.editor_select_last) Part_apply_windep.editor_select_last();
    }
  }
  int count = 0;
  std::vector<int> numbers(MAX_PART_NUMBER), positions(MAX_PART_NUMBER);
  newest_created_parts(&count, numbers.data(), positions.data(), 0);
  // The main list shows the new parts selected, and the record selects what
  // it shows: the panels act next on those parts, live and on replay.
  int rows = count;
  if (count > 0 && Part_detedit_windep.main_select_positions)
    rows = Part_detedit_windep.main_select_positions(count, positions.data());
  if (Part_detedit_windep.main_select) Part_detedit_windep.main_select();
  // The smaller count keeps the record within the numbers that were filled in: 2 rows shown for 3
  // new parts record the first 2 numbers.
  if (rows > 0) part_rec_selparts(CMD_CAT_PART, std::min(rows, count), numbers.data(), 0);
}

int part_var_updtneeded() {
  for (int &m : Var_menu_rebuild) m = 1;
  return 1;
}

int part_var_menu_rebuild(int menu) {
  if (menu < 0 || menu > 3) return 0;
  // Reading the mark also clears it, so the caller must rebuild the menu when it gets 1; the next
  // call gives 0 until part_var_updtneeded runs again.
  int r = Var_menu_rebuild[menu];
  Var_menu_rebuild[menu] = 0;
  return r;
}

int part_expand_groups_to_realids(const int *numbers, int count, int *out) {
  // The caller's out needs room for MAX_PART_NUMBER entries, because count does not bound the
  // result: one group can expand to many members.
  if (count <= 0 || !numbers || !out) return 0;
  int n = 0;
  for (int k = 0; k < count && n < MAX_PART_NUMBER; k++) {
    if (is_part_a_group(numbers[k]) == 1) {
      int members = 0;
      std::vector<int> list(MAX_PART_NUMBER);
      part_list_in_a_group(numbers[k], &members, list.data());
      // Members replace the group in place and are not expanded further. If 10 is a group of 4 and
      // 5, {3, 10} becomes {3, 4, 5}. Duplicates stay, so {4, 10} gives {4, 4, 5}.
      for (int m = 0; m < members && n < MAX_PART_NUMBER; m++) out[n++] = list[(size_t)m];
    } else {
      out[n++] = numbers[k];
    }
  }
  return n;
}

// ---- variables of the menus -------------------------------------------------------------

std::vector<int> part_var_rows(int kind) {
  // The results are indexes into Variables in table order, not variable ids. Inactive variables
  // are left out, so positions shift when one is activated or deactivated.
  std::vector<int> rows;
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    if (!v.active) continue;
    bool take = false;
    switch (kind) {
      case PVAR_SCALARS: take = v.type == 0; break;
      case PVAR_VECTORS: take = v.type == 1; break;
      case PVAR_COLORBY: take = v.type >= 0 && v.type <= 3; break;
      case PVAR_CREATE_SVC: take = v.type >= 0 && v.type <= 2; break;
      case PVAR_CREATE_SV: take = v.type == 0 || v.type == 1; break;
      case PVAR_TENSORS: take = v.type == 4; break;
      // PVAR_ALL and any unknown kind take every active variable.
      default: take = true; break;
    }
    if (take) rows.push_back(r);
  }
  return rows;
}

int part_createvar_kind(int type) {
  // The result is a kind for part_var_rows, so a menu filled from it and a later lookup by
  // position must both use the same kind.
  switch (type) {
    case PART_CONTOUR: case PART_ISOSURFACE: return PVAR_CREATE_SVC;
    case PART_TRACE: case PART_ARROW: return PVAR_VECTORS;
    case PART_PROFILE: case PART_ELEVATED: return PVAR_CREATE_SV;
    case PART_TENSOR: return PVAR_TENSORS;
    default: return PVAR_ALL;
  }
}

void mainpart_cut_parts(int remove) { part_cut_from_list(remove); }

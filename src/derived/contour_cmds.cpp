// Contour parts: the part routines and the "contour:" commands (see
// contour_cmds.h).  The pending settings are those of the part subsystem
// (command side Part_mod_attr, dialog side Part_wrking_attr).
#include "derived/contour_cmds.h"

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/contour.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"

// Ties contour settings to the shared creation, storing and command routines of the derived parts.
// Commands go through contour_cmdproc, which hands a static description of the category to
// derived_category_cmdproc, while an edited field goes through contour_createattr_apply to
// derived_editor_store. Both carry contour_check_createvalues, so one set of range rules serves
// them. Creation passes through contour_parts_create, which calls contour() and then has the
// change marks cleared. The hooks defined here start empty, so the routines test them before
// calling.
Derived_section_hooks Contour_section_calls = {};

namespace {

// The empty name with -99 closes the list, so new choices go before it.
const Cmd_option_rec Var_types[] = {{"scalar", 0}, {"vector", 1}, {"coordinate", 2}, {"time", 3}, {"", -99}};
const Cmd_option_rec Cntr_comps[] = {{"magnitude", 0}, {"x", 1}, {"y", 2}, {"z", 3}, {"", -99}};

// The slots whose fields carry change marks.
const int Marked_slots[] = {47, 48, 49, SLOT_CREATE_VARIABLE, CONTOUR_SLOT_OFFSET,
                            CONTOUR_SLOT_COMPONENT, CONTOUR_SLOT_SUBLEVELS, CONTOUR_SLOT_LABELS,
                            CONTOUR_SLOT_SPACING, 93, 94, 95};

// Finds the id by a linear search of the variable table. A missing table or an unknown id such as
// -1 gives false.
bool active_vector(int id) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return Variables[r].active && Variables[r].type == 1;
  return false;
}

}  // namespace

#define CNTR_DOT CMD_KEYWORD_NONE
// A row's position is its meaning: "component" must stay at row 44 because 44 + 45 is slot 89. The
// placeholders keep that spacing, so a keyword is added by replacing one, not by inserting a row.
// The fifth field is the code that Settings in contour_cmdproc matches, for example 6 for
// "subcontours".
const Cmd_keyword_rec Cmds_contour[] = {
    CNTR_DOT,                                          // 0 (45)
    {"var_type", 1, 's', 0, 0, Var_types},             // 1 (46)
    CNTR_DOT, CNTR_DOT, CNTR_DOT,                      // 2-4
    {"variable", 1, 'v', 0, 2, nullptr},               // 5 (50)
    CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT,  // 6-10
    CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT,  // 11-15
    CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT,            // 16-19
    {"display_offset", 1, 'f', 0, 3, nullptr},         // 20 (65)
    CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT,  // 21-25
    CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT,  // 26-30
    CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT,  // 31-35
    CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT, CNTR_DOT,  // 36-40
    CNTR_DOT, CNTR_DOT,                                // 41-42
    {"palette", 1, 'z', 0, 4, nullptr},                // 43 (88)
    {"component", 1, 's', 0, 5, Cntr_comps},           // 44 (89)
    {"subcontours", 1, 'd', 0, 6, nullptr},            // 45 (90)
    {"label_visible", 1, 'n', 0, 7, nullptr},          // 46 (91)
    {"label_spacing", 1, 'f', 0, 8, nullptr},          // 47 (92)
    {"label_rgb", 3, 'f', 0, 9, nullptr},              // 48 (93)
    {"1g", 3, 'f', 0, 10, nullptr},                    // 49 (94)
    {"2b", 3, 'f', 0, 11, nullptr},                    // 50 (95)
    {"create", 0, 'z', 0, 12, nullptr},
    {"select_default", 0, 'z', 0, 13, nullptr},
    {"begin", 0, 'z', 0, 14, nullptr},
    {"end", 0, 'z', 0, 15, nullptr},
    CMD_KEYWORD_END,
};
#undef CNTR_DOT

// ---- part routines -------------------------------------------------------------------

void contour_parts_init(float *attr, char *desc) {
  // The name is emptied only while Part_default is set; otherwise the caller's text stays.
  if (Part_default && desc) desc[0] = '\0';
  if (Contour_section_calls.show) Contour_section_calls.show(attr);
  if (Contour_section_calls.sensitive)
    Contour_section_calls.sensitive(CONTOUR_COMPONENT_MENU,
                                    active_vector((int)attr[SLOT_CREATE_VARIABLE]) ? 1 : 0);
  part_detedit_sections_init(attr, desc);
}

// Only flagged slots are tested, so an unmarked bad value passes. The first failure shows its
// message and ends the check.
int contour_check_createvalues(int slot, int *flags, float *a) {
  // Slot 108 is one past the last attribute and stands for the whole creation range; any other
  // slot gives a range of one.
  const int first = slot == 108 ? SLOT_CREATE_VARIABLE : slot;
  const int last = slot == 108 ? PART_ATTR_SLOTS - 1 : slot;
  for (int s = first; s <= last && s < PART_ATTR_SLOTS; s++) {
    if (s == SLOT_CREATE_VARIABLE && flags[s] && (int)a[s] == -1) {
      disperr("Must have a variable selected for this contour operation.");
      return 0;
    }
    if (s == CONTOUR_SLOT_SUBLEVELS && flags[s] && (a[s] < 0 || a[s] > CONTOUR_MAX_SUBLEVELS)) {
      disperr("Subcontour number must be in range: [0, 20].");
      return 0;
    }
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (s == CONTOUR_SLOT_SPACING && flags[s] && !(a[s] > 0)) {
      disperr("Label spacing must be > 0.");
      return 0;
    }
    // One flagged colour is enough to test the group, so a call for slot 94 also checks 93 and 95
    // if they are flagged.
    if (s >= 93 && s <= 95 && (flags[93] || flags[94] || flags[95])) {
      for (int c = 93; c <= 95; c++)
        if (flags[c] && !(a[c] >= 0.0f && a[c] <= 1.0f)) {
          disperr("Label RGB value must be in range: [0.0, 1.0].");
          return 0;
        }
      // The loop's increment then moves on to 96, which keeps the group from being tested again.
      s = 95;  // the three are one field
    }
  }
  return 1;
}

void contour_parts_create(int, int count, int *numbers, float *base, float *values, char *desc,
                          char *creation, int *flags, int from_command) {
  if (!derived_create_begin(PART_CONTOUR, base, values, desc, creation, flags, from_command,
                            "Must have a variable selected for this contour operation."))
    return;
  // Index 0 makes contour() create new parts instead of rebuilding one. It reads its settings from
  // base, not from values, and its result goes to the closing step.
  derived_create_end(contour(count, numbers, base, 0, desc), nullptr,
                     contour_clear_changeindicators, base, flags);
}

// A change to any label colour is stored as three values starting at 93, in line with the check
// that treats them as one field. Every other slot stores a single value.
void contour_createattr_apply(int slot, float *values) {
  if (slot >= 93 && slot <= 95)
    derived_editor_store(93, 3, values, contour_check_createvalues, Contour_section_calls);
  else
    derived_editor_store(slot, 1, values, contour_check_createvalues, Contour_section_calls);
}

void contour_clear_changeindicators(float *, int *flags) {
  derived_section_unmark(Contour_section_calls, Marked_slots, flags);
}

// ---- commands ------------------------------------------------------------------------

int contour_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                    int kw_row, int id, const int *, int) {
  // Each row gives the keyword code from Cmds_contour, the first slot, the number of values and
  // the error text. "label_rgb" has code 9 and fills slots 93 to 95 from one row.
  static const Derived_setting Settings[] = {
      {2, SLOT_CREATE_VARIABLE, 1, nullptr},
      {3, CONTOUR_SLOT_OFFSET, 1, "contour: Bad parameter"},
      {5, CONTOUR_SLOT_COMPONENT, 1, "contour: component - Bad parameter"},
      {6, CONTOUR_SLOT_SUBLEVELS, 1, "contour: Bad parameter"},
      {7, CONTOUR_SLOT_LABELS, 1, "contour: Bad parameter"},
      {8, CONTOUR_SLOT_SPACING, 1, "contour: Bad parameter"},
      {9, CONTOUR_SLOT_LABEL_RGB, 3, "contour: Bad parameter"},
  };
  // The 12 equals the code of "create" in Cmds_contour, so the two must change together. The
  // settings count is taken from the array and follows added rows.
  static const Derived_category Contour = {
      PART_CONTOUR, Cmds_contour, Settings, (int)(sizeof Settings / sizeof Settings[0]), 12,
      contour_check_createvalues, "contour_dlog", "contour_cmdproc",
      "Bad data passed to contour_cmdproc()", true};
  return derived_category_cmdproc(Contour, params, cat_index, kw_row, id);
}

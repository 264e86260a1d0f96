// Tensor glyph parts: the part routines and the "tensor:" commands (see
// tensor_cmds.h).
#include "flow/tensor_cmds.h"

#include "base/screen.h"
#include "client/command_dlog.h"
#include "flow/tensor.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"

// Ties the tensor settings in slots 50..107 to three users: the section hooks, the creation of
// parts and the command processor. A command row of Cmds_tensor is mapped to its slot by the
// Settings table and handed to derived_category_cmdproc, while an edited field goes to
// derived_editor_store; both are given tensor_check_createvalues, so one set of limits serves both
// ways in. Creation runs from derived_create_begin through tensor_glyphs to derived_create_end,
// and stops early when the first of them refuses. Tensor_section_calls is the state these routines
// share; it starts empty, so a hook in it may be null.
Derived_section_hooks Tensor_section_calls = {};

namespace {

// The number beside a name is the value its slot stores, as listed for the slots in tensor.h. The
// row with the empty name closes the list, so a new option goes before it.
const Cmd_option_rec Color_by[] = {{"part", 0}, {"direction", 1}, {"", -99}};
const Cmd_option_rec Width_by[] = {{"part", 0}, {"direction", 1}, {"", -99}};
const Cmd_option_rec Tip_shapes[] = {{"none", 0}, {"normal", 1}, {"triangle", 2}, {"", -99}};
const Cmd_option_rec Tip_size_reps[] = {{"fixed", 0}, {"proportional", 1}, {"", -99}};

// These are the same twenty slots that the Settings table of tensor_cmdproc can set. A slot added
// there belongs here too, or its change mark would stay on after a clear.
const int Marked_slots[] = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
                            60, 61, 62, 63, 64, 65, 78, 83, 84, 85};

const char *const No_variable = "Must have a variable selected for this tensor glyph operation.";

// The refusal of slot s, or null.  A colour triple is tested once, at its first slot.
const char *refusal(int s, const int *f, const float *a) {
  // The test asks whether the value lies inside the range and negates the answer, so a NaN, for
  // which every comparison is false, is refused as well. Components without a flag are not looked
  // at.
  auto flagged_out = [&](int first, float lo, float hi) {
    for (int c = first; c < first + 3; c++)
      if (f[c] && !(a[c] >= lo && a[c] <= hi)) return true;
    return false;
  };
  auto width_bad = [&](int w) { return f[w] && !(a[w] >= 1 && a[w] <= 4); };
  switch (s) {
    case TG_VARIABLE:
      // A variable id of -1 stands for no selection; it is refused only when the slot is flagged,
      // since the creation makes its own test for a missing variable.
      return f[s] && (int)a[s] == -1 ? No_variable : nullptr;
    case TG_COMPRESSION_RGB:
      return flagged_out(s, 0, 1) ? "Compression color values must be between 0.0 and 1.0 inclusive."
                                  : nullptr;
    case TG_TENSION_RGB:
      return flagged_out(s, 0, 1) ? "Tension color values must be between 0.0 and 1.0 inclusive."
                                  : nullptr;
    case TG_COMPRESSION_WIDTH:
      return width_bad(s) ? "Compression Line Width must be >= 1 and <= 4" : nullptr;
    case TG_TENSION_WIDTH:
      return width_bad(s) ? "Tension Line Width must be >= 1 and <= 4" : nullptr;
    case TG_SCALE:
      return f[s] && !(a[s] > 0.0f) ? "Tensor scale factor must be > 0.0." : nullptr;
    case TG_TIP_SIZE:
      return f[s] && !(a[s] > 0.0f && a[s] <= 1.0f) ? "Tensor scale factor must be > 0.0 and <= 1.0."
                                                     : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

#define TG_DOT CMD_KEYWORD_NONE
// The row index must stay equal to the fifth field and to the slot less 45, so the filler rows
// hold the places of slots without a keyword: slot 78 has to stand at row 78 - 45 = 33. Rows
// 41..44 are plain actions and have no entry in Settings.
const Cmd_keyword_rec Cmds_tensor[] = {
    TG_DOT, TG_DOT, TG_DOT, TG_DOT, TG_DOT,                   // 0-4
    {"variable", 1, 'v', 0, 5, nullptr},                      // 5 (50)
    {"color_by", 1, 's', 0, 6, Color_by},
    {"compression_rgb", 3, 'f', 0, 7, nullptr},               // 7 (52)
    {"1", 3, 'f', 0, 8, nullptr},
    {"2", 3, 'f', 0, 9, nullptr},
    {"tension_rgb", 3, 'f', 0, 10, nullptr},                  // 10 (55)
    {"1", 3, 'f', 0, 11, nullptr},
    {"2", 3, 'f', 0, 12, nullptr},
    {"line_width_by", 1, 's', 0, 13, Width_by},               // 13 (58)
    {"compression_line_width", 1, 'd', 0, 14, nullptr},
    {"tension_line_width", 1, 'd', 0, 15, nullptr},
    {"display_tension", 1, 'n', 0, 16, nullptr},              // 16 (61)
    {"display_compression", 1, 'n', 0, 17, nullptr},
    {"display_major", 1, 'n', 0, 18, nullptr},
    {"display_middle", 1, 'n', 0, 19, nullptr},
    {"display_minor", 1, 'n', 0, 20, nullptr},                // 20 (65)
    TG_DOT, TG_DOT, TG_DOT, TG_DOT, TG_DOT, TG_DOT,           // 21-26
    TG_DOT, TG_DOT, TG_DOT, TG_DOT, TG_DOT, TG_DOT,           // 27-32
    {"scale_factor", 1, 'f', 0, 33, nullptr},                 // 33 (78)
    TG_DOT, TG_DOT, TG_DOT, TG_DOT,                           // 34-37
    {"tip_shape", 1, 's', 0, 38, Tip_shapes},                 // 38 (83)
    {"tip_size_rep", 1, 's', 0, 39, Tip_size_reps},
    {"tip_size", 1, 'f', 0, 40, nullptr},                     // 40 (85)
    {"create", 0, 'z', 0, 41, nullptr},
    {"select_default", 0, 'z', 0, 42, nullptr},
    {"begin", 0, 'z', 0, 43, nullptr},
    {"end", 0, 'z', 0, 44, nullptr},
    CMD_KEYWORD_END,
};
#undef TG_DOT

// ---- part routines -------------------------------------------------------------------

void tensor_parts_init(float *attr, char *desc) {
  if (Part_default && desc) desc[0] = '\0';
  if (Tensor_section_calls.show) Tensor_section_calls.show(attr);
  part_detedit_sections_init(attr, desc);
}

int tensor_check_createvalues(int slot, int *flags, float *a) {
  // Slot 108 is no slot of its own but asks for the whole run; any other number is checked alone.
  // The loop condition keeps a number outside the table from reading past the arrays.
  const int first = slot == 108 ? TG_VARIABLE : slot;
  const int last = slot == 108 ? PART_ATTR_SLOTS - 1 : slot;
  for (int s = first; s <= last && s >= 0 && s < PART_ATTR_SLOTS; s++) {
    // A colour component stands for its triple.
    const int head = s >= 52 && s <= 54 ? 52 : s >= 55 && s <= 57 ? 55 : s;
    // In the whole run slots 53, 54, 56 and 57 are passed over because 52 and 55 have tested them.
    // Asked for alone, slot 53 is turned into 52, so the full triple is checked.
    if (slot == 108 && head != s) continue;
    if (const char *message = refusal(head, flags, a)) {
      disperr(message);
      return 0;
    }
  }
  return 1;
}

void tensor_parts_create(int, int count, int *numbers, float *base, float *values, char *desc,
                         char *creation, int *flags, int from_command) {
  // A creation without a variable, flagged or not, reaches no server, and
  // an engine that made nothing is a failed creation.
  if (!derived_create_begin(PART_TENSOR, base, values, desc, creation, flags, from_command,
                            No_variable))
    return;
  // The parts are built from base, the full set of slots, and not from values; the result of
  // tensor_glyphs, 1 or -1, tells the closing step whether to treat the creation as failed.
  derived_create_end(tensor_glyphs(count, numbers, base, desc), nullptr,
                     tensor_clear_changeindicators, base, flags);
}

void tensor_createattr_apply(int slot, float *values) {
  // Whichever component changed, the store starts at the head of the triple with a count of 3, so
  // a colour is checked and stored as a whole.
  if (slot >= 52 && slot <= 54)
    derived_editor_store(52, 3, values, tensor_check_createvalues, Tensor_section_calls);
  else if (slot >= 55 && slot <= 57)
    derived_editor_store(55, 3, values, tensor_check_createvalues, Tensor_section_calls);
  else
    derived_editor_store(slot, 1, values, tensor_check_createvalues, Tensor_section_calls);
}

void tensor_clear_changeindicators(float *, int *flags) {
  derived_section_unmark(Tensor_section_calls, Marked_slots, flags);
}

// ---- commands ------------------------------------------------------------------------

int tensor_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                   int kw_row, int id, const int *, int) {
  // The slot of a keyword is its id + 45; the colour continuation rows and
  // the integer, ON/OFF and float keywords set the one slot of their row.
  static const char *const Bad = "tensor: Bad parameter";
  // Each row gives the keyword row, the first slot, the number of slots and the message for a bad
  // parameter. Row 7 fills slots 52, 53 and 54 at once, while its continuation rows 8 and 9 set
  // just 53 and 54.
  static const Derived_setting Settings[] = {
      {5, 50, 1, nullptr},  {6, 51, 1, Bad},  {7, 52, 3, "compression_rgb: Bad parameter"},
      {8, 53, 1, Bad},      {9, 54, 1, Bad},  {10, 55, 3, "tension_rgb: Bad parameter"},
      {11, 56, 1, Bad},     {12, 57, 1, Bad}, {13, 58, 1, Bad},
      {14, 59, 1, Bad},     {15, 60, 1, Bad}, {16, 61, 1, Bad},
      {17, 62, 1, Bad},     {18, 63, 1, Bad}, {19, 64, 1, Bad},
      {20, 65, 1, Bad},     {33, 78, 1, "scale factor: Bad parameter"},
      {38, 83, 1, Bad},     {39, 84, 1, Bad}, {40, 85, 1, Bad},
  };
  // The 41 is the row of "create" in Cmds_tensor, the first row after the settings, and has to
  // move with it when rows are inserted.
  static const Derived_category Tensor = {
      PART_TENSOR, Cmds_tensor, Settings, (int)(sizeof Settings / sizeof Settings[0]), 41,
      tensor_check_createvalues, "tensor_dlog", "tensor_cmdproc", "tensor: Bad parameter", false,
      2};
  return derived_category_cmdproc(Tensor, params, cat_index, kw_row, id);
}

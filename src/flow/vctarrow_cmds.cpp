// Vector arrow parts: the part routines, the sensitivity rules of the
// arrow section and the "vctarrow:" commands (see vctarrow_cmds.h).
#include "flow/vctarrow_cmds.h"

#include "base/screen.h"
#include "client/command_dlog.h"
#include "flow/vctarrow.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"

// Starts with null hooks. The sensitivity routines below test each hook before calling it, so the
// part logic also runs while no section has been built.
Derived_section_hooks Vctarrow_section_calls = {};

namespace {

enum {
  ARROW_SLOT_COMPONENT = 47,  // 47..49
  ARROW_SLOT_THETA = 52,      // the angle a coordinates component of a curved frame reads
  ARROW_SLOT_OFFSET = 65,
  ARROW_SLOT_DENSITY = 66,
  ARROW_SLOT_TYPE = 82,
  ARROW_SLOT_TIP_SHAPE = 83,
  ARROW_SLOT_TIP_SIZE = 85,
  ARROW_SLOT_TIP_RGB = 88     // 88..90
};

// In these option tables the number is the value stored in the setting, independent of the row's
// position, and the row with the empty name and -99 ends the table.
const Cmd_option_rec Thresholds[] = {{"none", 0}, {"low", 1}, {"band", 2}, {"high", 3}, {"low_high", 4}, {"", -99}};
// The numbers are out of step with the order here: rect_fixed is 2 and curved 1. "rectilian" is
// accepted as a second spelling for 0.
const Cmd_option_rec Arrow_types[] = {{"rectilinear", 0}, {"rect_fixed", 2}, {"curved", 1}, {"rectilian", 0}, {"", -99}};
const Cmd_option_rec Tip_shapes[] = {{"none", 0}, {"normal", 1}, {"triangle", 2}, {"tipped", 3}, {"", -99}};
const Cmd_option_rec Tip_size_reps[] = {{"fixed", 0}, {"proportional", 1}, {"", -99}};
const Cmd_option_rec Locations[] = {{"node", 0}, {"vertices", 1}, {"element_center", 2}, {"", -99}};
const Cmd_option_rec Projections[] = {{"all", 0}, {"normal", 1}, {"tangential", 2}, {"component", 3}, {"", -99}};

// The slots whose change marks vctarrow_clear_changeindicators removes. A setting added to the
// section has to be listed here too, or its mark stays after a create.
const int Marked_slots[] = {47, 48, 49, SLOT_CREATE_VARIABLE, 65, 66, 78, 79, 80, 81,
                            82, 83, 84, 85, 86, 87, 88, 89, 90};

// The keywords that set a setting: id, slot, count and the message of a bad value.
const Derived_setting Settings[] = {
    {2, 47, 3, "component: Bad parameter"},          {5, SLOT_CREATE_VARIABLE, 1, nullptr},
    {20, 65, 1, "display offset: Bad parameter"},    {21, 66, 1, "density: Bad parameter"},
    {33, 78, 1, "scale factor: Bad parameter"},      {35, 80, 1, "threshold low: Bad parameter"},
    {36, 81, 1, "threshold high: Bad parameter"},    {40, 85, 1, "tip fixed size: Bad parameter"},
    {34, 79, 1, "threshold: Bad parameter"},         {37, 82, 1, "arrow type: Bad parameter"},
    {38, 83, 1, "tip shape: Bad parameter"},         {39, 84, 1, "tip size rep: Bad parameter"},
    {41, 86, 1, "arrow location: Bad parameter"},    {42, 87, 1, "projection: Bad parameter"},
    {43, 88, 3, "tip_rgb: Bad parameter"},
};

// The first record with this id decides, and an inactive variable counts as no match. An unknown
// id such as -1, or a missing variable table, gives false.
bool coordinates_variable(int id) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return Variables[r].active && Variables[r].type == 2;
  return false;
}

// Returns true so that a rule can report and return in one statement; vctarrow_check_createvalues
// negates it to get its 0 for a refused value.
bool refuse(const char *message) {
  disperr(message);
  return true;
}

// The component rules of the coordinates variable: true after the message.
bool bad_coordinate_components(const float *a) {
  // No component set at all passes. (0.5, 0, 0) fails the first rule in the loop, while (1, 1, 0)
  // gets through the loop and fails on the count of ones.
  int ones = 0;
  for (int c = 0; c < 3; c++) {
    const float w = a[ARROW_SLOT_COMPONENT + c];
    if (w != 0.0f && w != 1.0f)
      return refuse("When using coordinates, the components must be either 0.0(OFF) or 1.0(ON).");
    if (w == 1.0f) ones++;
  }
  if (ones > 1)
    return refuse("When using coordinates, only one component can have\n"
                  "a value of 1.0, which means to use that component.");
  // The angle matters only for the component that is switched on. In a frame of type 2, an angle
  // of 200 passes with the second component but is refused with the third. The negated range tests
  // also refuse a NaN.
  const int frame_type = get_frame_type(our_rint(a[SLOT_FRAME]));
  const float angle = a[ARROW_SLOT_THETA];
  const bool theta = a[ARROW_SLOT_COMPONENT + 1] == 1.0f, phi = a[ARROW_SLOT_COMPONENT + 2] == 1.0f;
  if ((frame_type == 1 || frame_type == 2) && theta && !(angle >= -360 && angle <= 360))
    return refuse("Theta value must be in range [-360, 360].");
  if (frame_type == 2 && phi && !(angle >= -180 && angle <= 180))
    return refuse("Phi value must be in range [-180, 180].");
  return false;
}

}  // namespace

#define VARO_DOT CMD_KEYWORD_NONE
// The row position matters: for a setting, its first row plus 45 is its attribute slot, so
// scale_factor in row 33 belongs to slot 78. The VARO_DOT rows keep later keywords at their
// numbers, and the "1" and "2" rows stand for the further values of the triple before them.
const Cmd_keyword_rec Cmds_vctarrow[] = {
    VARO_DOT, VARO_DOT,                                          // 0-1
    {"component", 3, 'f', 0, 2, nullptr},                        // 2 (47)
    {"1", 3, 'f', 0, 2, nullptr},
    {"2", 3, 'f', 0, 2, nullptr},
    {"variable", 1, 'v', 0, 5, nullptr},                         // 5 (50)
    VARO_DOT, VARO_DOT, VARO_DOT,                                // 6-8
    {"instant", 1, 'f', 0, 9, nullptr},                          // 9 (54)
    VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT,            // 10-14
    VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT,            // 15-19
    {"display_offset", 1, 'f', 0, 20, nullptr},                  // 20 (65)
    {"density", 1, 'f', 0, 21, nullptr},                         // 21 (66)
    VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT,  // 22-27
    VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT, VARO_DOT,            // 28-32
    {"scale_factor", 1, 'f', 0, 33, nullptr},                    // 33 (78)
    {"thresholds", 1, 's', 0, 34, Thresholds},
    {"threshold_low", 1, 'f', 0, 35, nullptr},
    {"threshold_high", 1, 'f', 0, 36, nullptr},
    {"arrow_type", 1, 's', 0, 37, Arrow_types},                  // 37 (82)
    {"tip_shape", 1, 's', 0, 38, Tip_shapes},
    {"tip_size_rep", 1, 's', 0, 39, Tip_size_reps},
    {"tip_size", 1, 'f', 0, 40, nullptr},                        // 40 (85)
    {"arrow_location", 1, 's', 0, 41, Locations},
    {"projection", 1, 's', 0, 42, Projections},
    {"tip_rgb", 3, 'f', 0, 43, nullptr},                         // 43 (88)
    {"1", 3, 'f', 0, 44, nullptr},
    {"2", 3, 'f', 0, 45, nullptr},
    VARO_DOT,                                                    // 46
    {"create", 0, 'z', 0, 47, nullptr},
    {"select_default", 0, 'z', 0, 48, nullptr},
    {"begin", 0, 'z', 0, 49, nullptr},
    {"end", 0, 'z', 0, 50, nullptr},
    CMD_KEYWORD_END,
};
#undef VARO_DOT

// ---- sensitivity ---------------------------------------------------------------------

void vctarrow_tipshape_sens(int tip_shape) {
  if (Vctarrow_section_calls.sensitive)
    Vctarrow_section_calls.sensitive(VARO_TIPCOLOR_FORM, tip_shape == 3 ? 1 : 0);
}

void vctarrow_arrowtype_sens(int arrow_type) {
  const bool curved = arrow_type == 1;
  // Both captions are 12 characters long, the shorter one padded with blanks, so the label text
  // keeps its length when the type changes.
  if (Vctarrow_section_calls.label)
    Vctarrow_section_calls.label(VARO_SCALE_LABEL, curved ? "Time        " : "Scale Factor");
  if (Vctarrow_section_calls.sensitive)
    Vctarrow_section_calls.sensitive(VARO_PROJECTION_MENU, curved ? 0 : 1);
}

// ---- part routines -------------------------------------------------------------------

void vctarrow_parts_init(float *attr, char *desc) {
  if (Part_default && desc) desc[0] = '\0';
  if (Vctarrow_section_calls.show) Vctarrow_section_calls.show(attr);
  // The greying is worked out afresh from attr, so going from a curved part to a straight one
  // makes the projection menu available again.
  vctarrow_arrowtype_sens(our_rint(attr[ARROW_SLOT_TYPE]));
  vctarrow_tipshape_sens(our_rint(attr[ARROW_SLOT_TIP_SHAPE]));
  part_detedit_sections_init(attr, desc);
}

int vctarrow_check_createvalues(int slot, int *flags, float *a) {
  // Slot 108 runs every rule, any other number just the rules for that slot; a slot without a rule
  // passes. Values whose flag is not set are not judged. The result is 1 when accepted and 0 once
  // a message has been shown.
  const bool all = slot == 108;
  const bool coordinates =
      flags[SLOT_CREATE_VARIABLE] && coordinates_variable(our_rint(a[SLOT_CREATE_VARIABLE]));
  // Slot 50, the variable, counts here as well, because choosing the coordinates variable puts
  // components that were already set under the stricter rules. A call for slot 50 alone does not
  // apply them; the call with 108 does.
  const bool component_flagged = flags[47] || flags[48] || flags[49] || flags[50];
  if ((all || (slot >= 47 && slot <= 49)) && component_flagged && coordinates &&
      bad_coordinate_components(a))
    return 0;
  if ((all || slot == SLOT_CREATE_VARIABLE) && flags[SLOT_CREATE_VARIABLE] &&
      (int)a[SLOT_CREATE_VARIABLE] == -1)
    return !refuse("Must have a variable selected for this vector arrow operation.");
  // Written as a negated range so that a NaN is refused too; 0 is refused and 1.0 accepted.
  if ((all || slot == ARROW_SLOT_DENSITY) && flags[ARROW_SLOT_DENSITY] &&
      !(a[ARROW_SLOT_DENSITY] > 0.0f && a[ARROW_SLOT_DENSITY] <= 1.0f))
    return !refuse("Arrow density must be > 0.0 and <= 1.0");
  if ((all || slot == ARROW_SLOT_TIP_SIZE) && flags[ARROW_SLOT_TIP_SIZE] &&
      !(a[ARROW_SLOT_TIP_SIZE] > 0.0f))
    return !refuse("Arrow head size scale factor must be > 0.0");
  // A call for one colour slot looks at all three channels, but still only at the flagged ones.
  if (all || (slot >= ARROW_SLOT_TIP_RGB && slot <= ARROW_SLOT_TIP_RGB + 2))
    for (int c = ARROW_SLOT_TIP_RGB; c <= ARROW_SLOT_TIP_RGB + 2; c++)
      if (flags[c] && !(a[c] >= 0.0f && a[c] <= 1.0f))
        return !refuse("Arrow head color values must be between 0.0 and 1.0 inclusive.");
  return 1;
}

void vctarrow_parts_create(int, int count, int *numbers, float *base, float *values, char *desc,
                           char *creation, int *flags, int from_command) {
  // Has to succeed before anything is built; on false nothing is created and derived_create_end is
  // not called. The parts are made from base, not from values.
  if (!derived_create_begin(PART_ARROW, base, values, desc, creation, flags, from_command,
                            "Must have a variable selected for this vector arrow operation."))
    return;
  vector_arrow(count, numbers, base, desc);
  derived_create_end(1, nullptr, vctarrow_clear_changeindicators, base, flags);
}

void vctarrow_createattr_apply(int slot, float *values) {
  // A field of the components or of the tip colour passes all three values.
  const int head = slot >= ARROW_SLOT_COMPONENT && slot < ARROW_SLOT_COMPONENT + 3 ? ARROW_SLOT_COMPONENT
                   : slot >= ARROW_SLOT_TIP_RGB && slot < ARROW_SLOT_TIP_RGB + 3 ? ARROW_SLOT_TIP_RGB
                                                                                 : slot;
  // Slot 48 becomes head 47 and slot 89 becomes 88, each with three values, while slot 79 stays as
  // it is with one. For a triple, values therefore has to hold all three, starting with the head
  // slot's.
  const bool triple = head == ARROW_SLOT_COMPONENT || head == ARROW_SLOT_TIP_RGB;
  if (!derived_editor_store(head, triple ? 3 : 1, values, vctarrow_check_createvalues, Vctarrow_section_calls)) return;
  // Reached only when the editor has stored the value, so a refused one leaves the greying as it
  // was.
  if (slot == ARROW_SLOT_TYPE) vctarrow_arrowtype_sens(our_rint(values[0]));
  if (slot == ARROW_SLOT_TIP_SHAPE) vctarrow_tipshape_sens(our_rint(values[0]));
}

// The first parameter is unused; it is there because the function is passed to derived_create_end
// as a callback.
void vctarrow_clear_changeindicators(float *, int *flags) {
  derived_section_unmark(Vctarrow_section_calls, Marked_slots, flags);
}

// ---- commands ------------------------------------------------------------------------

int vctarrow_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                     int kw_row, int id, const int *, int) {
  // The length of Settings is computed from the array, so adding a row there needs no change here.
  static const Derived_category Vctarrow = {
      PART_ARROW, Cmds_vctarrow, Settings, (int)(sizeof Settings / sizeof Settings[0]), 47,
      vctarrow_check_createvalues, "vctarrow_dlog", "vctarrow_cmdproc",
      "Bad data passed to vctarrow_cmdproc()", true};
  return derived_category_cmdproc(Vctarrow, params, cat_index, kw_row, id);
}

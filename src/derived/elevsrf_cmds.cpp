// Elevated surfaces: the part routines and the "elevsurf:" commands (see
// elevsrf_cmds.h).
#include "derived/elevsrf_cmds.h"

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/elevsurf.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"

// Checks, creates and edits elevated surface parts for both the detail editor and the command
// stream. Either route is handed the same elevsrf_check_createvalues, so a value refused in one is
// refused in the other. Creation runs from derived_create_begin through elevated_surface to
// derived_create_end, which also gets the routine that clears the change marks. The section hooks
// below start out null and are shared by the init, apply and clear routines.
Derived_section_hooks Elevsrf_section_calls = {};

namespace {

const Cmd_option_rec Var_types[] = {{"scalar", 0}, {"vector", 1}, {"coordinate", 2}, {"time", 3}, {"", -99}};

// Slot 46 is left out: elevated_surface overwrites it with the type found in the variable table.
const int Marked_slots[] = {47, 48, 49, ELEV_SLOT_VARIABLE, ELEV_SLOT_OFFSET, ELEV_SLOT_SCALE,
                            ELEV_SLOT_SURFACE, ELEV_SLOT_SIDEWALL};

const char *const Nothing_drawn = "Must have either Surface or Sidewalls ON.";

}  // namespace

#define ELEV_DOT CMD_KEYWORD_NONE
#define ELEV_NO(keyword, n) {keyword, n, 'f', 0, CMD_NO_COMMAND, nullptr}
// Position matters: a slot's keyword sits at row slot - 45, so the filler rows must stay. Scale,
// slot 78, is row 33. Its command id is 32, one less than the row, and Settings in elevsrf_cmdproc
// matches on that id. Adding or dropping a row shifts every slot after it.
const Cmd_keyword_rec Cmds_elevsrf[] = {
    {".", 0, 'z', 0, 0, nullptr},                           // 0 (45)
    {"var_type", 1, 's', 0, 0, Var_types},                  // 1 (46)
    {"component", 3, 'f', 0, 1, nullptr},                   // 2 (47)
    {"1", 3, 'f', 0, 1, nullptr},
    {"2", 3, 'f', 0, 1, nullptr},
    {"variable", 1, 'v', 0, 4, nullptr},                    // 5 (50)
    {"offset", 1, 'f', 0, 5, nullptr},                      // 6 (51)
    ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT,  // 7-12
    ELEV_NO("in_plane 1", 3), ELEV_NO("1", 3), ELEV_NO("2", 3),  // 13-15
    ELEV_NO("in_plane 2", 3), ELEV_NO("1", 3), ELEV_NO("2", 3),  // 16-18
    ELEV_NO("in_plane 3", 3), ELEV_NO("1", 3), ELEV_NO("2", 3),  // 19-21
    ELEV_NO("from_point", 3), ELEV_NO("1", 3), ELEV_NO("2", 3),  // 22-24
    ELEV_NO("in_plane", 4),                                      // 25
    ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT,  // 26-32
    {"scale_factor", 1, 'f', 0, 32, nullptr},               // 33 (78)
    ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT,       // 34-38
    ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT,       // 39-43
    ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT,       // 44-48
    ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT, ELEV_DOT,       // 49-53
    {"surface", 1, 'n', 0, 53, nullptr},                    // 54 (99)
    {"sidewall", 1, 'n', 0, 54, nullptr},                   // 55 (100)
    {"create", 0, 'z', 0, 55, nullptr},
    {"select_default", 0, 'z', 0, 56, nullptr},
    {"begin", 0, 'z', 0, 57, nullptr},
    {"end", 0, 'z', 0, 58, nullptr},
    CMD_KEYWORD_END,
};
#undef ELEV_NO
#undef ELEV_DOT

// ---- part routines -------------------------------------------------------------------

void elevsrf_parts_init(float *attr, char *desc) {
  if (Part_default && desc) desc[0] = '\0';
  // The hook is null until a section sets it, so it is tested before the call.
  if (Elevsrf_section_calls.show) Elevsrf_section_calls.show(attr);
  part_detedit_sections_init(attr, desc);
}

// Only flagged slots can cause a refusal, so an unflagged variable of -1 passes. The two switches
// are judged together: with slot 99 already 0, turning slot 100 off arrives with flag 100 set,
// both read 0, and the change is refused.
int elevsrf_check_createvalues(int slot, int *flags, float *a) {
  const bool all = slot == 108;
  if ((all || slot == ELEV_SLOT_VARIABLE) && flags[ELEV_SLOT_VARIABLE] &&
      (int)a[ELEV_SLOT_VARIABLE] == -1) {
    disperr("Must have a variable selected for this elevated surface operation.");
    return 0;
  }
  // Switched off one after the other, the two still leave nothing to draw.
  if ((all || slot == ELEV_SLOT_SURFACE || slot == ELEV_SLOT_SIDEWALL) &&
      (flags[ELEV_SLOT_SURFACE] || flags[ELEV_SLOT_SIDEWALL]) &&
      (int)a[ELEV_SLOT_SURFACE] == 0 && (int)a[ELEV_SLOT_SIDEWALL] == 0) {
    disperr(Nothing_drawn);
    return 0;
  }
  return 1;
}

void elevsrf_parts_create(int, int count, int *numbers, float *base, float *values, char *desc,
                          char *creation, int *flags, int from_command) {
  if (!derived_create_begin(PART_ELEVATED, base, values, desc, creation, flags, from_command,
                            "Must have a variable selected for this elevated surface operation."))
    return;
  // elevated_surface runs first, as the argument, and writes slot 46 of base. Its -1 does not mean
  // that nothing was made: with parents in two cases and the second refused, the first case's part
  // stays.
  derived_create_end(elevated_surface(count, numbers, base, 0, desc),
                     "Error encountered while creating Elevated Surface part.",
                     elevsrf_clear_changeindicators, base, flags);
}

void elevsrf_createattr_apply(int slot, float *values) {
  // The projection direction is stored as one unit of three values starting at slot 47, so values
  // must then hold three floats; any other slot reads one.
  derived_editor_store(slot, slot == ELEV_SLOT_COMPONENT ? 3 : 1, values,
                       elevsrf_check_createvalues, Elevsrf_section_calls);
}

void elevsrf_clear_changeindicators(float *, int *flags) {
  derived_section_unmark(Elevsrf_section_calls, Marked_slots, flags);
}

// ---- commands ------------------------------------------------------------------------

int elevsrf_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                    int kw_row, int id, const int *, int) {
  // Each row holds the command id, the first slot, the number of values and the error text.
  static const Derived_setting Settings[] = {
      {1, ELEV_SLOT_COMPONENT, 3, "component: Bad parameter"},
      {4, ELEV_SLOT_VARIABLE, 1, nullptr},
      {5, ELEV_SLOT_OFFSET, 1, "offset: Bad parameter"},
      {32, ELEV_SLOT_SCALE, 1, "scale factor: Bad parameter"},
      {53, ELEV_SLOT_SURFACE, 1, "surface: Bad parameter"},
      {54, ELEV_SLOT_SIDEWALL, 1, "sidewall: Bad parameter"},
  };
  static const Derived_category Elevsrf = {
      PART_ELEVATED, Cmds_elevsrf, Settings, (int)(sizeof Settings / sizeof Settings[0]), 55,
      elevsrf_check_createvalues, "elevsrf_dlog", "elevsrf_cmdproc",
      "Bad data passed to elvsrf_cmdproc()", false};
  if (id == 55) {
    // The check reads the surface and side-wall settings the part will have.
    const float *defaults = part_type_defaults(PART_ELEVATED);
    // A switch the user did not set takes the type's default in place of whatever Part_mod_attr
    // held; a flagged one keeps its value. This has to come before derived_category_cmdproc. With
    // only surface set to 0, creation passes the check if the side-wall default is 1 and is
    // refused if it is 0.
    for (int s : {ELEV_SLOT_SURFACE, ELEV_SLOT_SIDEWALL})
      if (!Part_modchng_flags[s]) Part_mod_attr[s] = defaults[s];
  }
  return derived_category_cmdproc(Elevsrf, params, cat_index, kw_row, id);
}

// Clip creation settings and the "clip:" commands (see clip_cmds.h).  The
// settings are the clip slots of the part subsystem's pending arrays
// (command side Part_mod_attr, dialog side Part_wrking_attr) and of every
// clip part; this module owns the last tool named by a command and the
// creation-collecting flag.
#include "derived/clip_cmds.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/clip_section.h"
#include "derived/derived_road.h"
#include "derived/ijk_sweep.h"
#include "derived/profile.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"

// Turns clip settings into pending slot values, and those into clip parts. Text commands enter
// through clip_cmdproc(), which writes Part_mod_attr and its flags; dialog edits enter through
// clip_createattr_apply(), which writes Part_wrking_attr and its flags. Both use
// clip_check_createvalues() to refuse bad numbers. clip_parts_create() completes the tool and
// calls clip(), while clip_cmdrec() turns changed slots back into command lines. The kind in slot
// 58 decides how the shared slots 63 to 89 are read, so it has to be known before them. The value
// -99 here means that no tool has been named yet.
int Last_clip_tool = -99;
// Set by "clip: begin" and cleared by "clip: create". While it is set, a "tool" command also loads
// that tool's default geometry; otherwise "tool" changes the kind alone.
int Clip_cmd_creating = 0;

namespace {

const Cmd_option_rec Plane_types[] = {{"mesh", 0}, {"grid", 1}, {"", -99}};
// These numbers are also the indices of offered[] in clip_domain_offered(), so a new domain needs
// a change in both places.
const Cmd_option_rec Domains[] = {{"intersect", 0}, {"inside", 1}, {"outside", 2}, {"in_out", 3}, {"", -99}};
const Cmd_option_rec Extents[] = {{"finite", 1}, {"infinite", 0}, {"", -99}};
// The numbers are what slot 58 stores and also the row indices of Kind_slots, so the two tables
// must change together. The order of the names is free: "ijk" comes first here but selects row 8,
// the one owning slots 47, 48 and 94 to 99.
const Cmd_option_rec Tools[] = {{"ijk", 8},      {"line", 0},       {"plane", 1},
                                {"cylinder", 2}, {"sphere", 3},     {"cone", 4},
                                {"revolution", 5}, {"1d_part", 6},  {"general_quadric", 7},
                                {"xyz", 9},      {"xyz_box", 10},   {"", -99}};
// Mesh and coordinate letters share the codes 0 to 2, so slot 47 alone does not tell J from Y; the
// tool kind does, as clip_cmdrec() shows when it picks the letter to write.
const Cmd_option_rec Mesh_planes[] = {{"I", 0}, {"J", 1}, {"K", 2}, {"X", 0}, {"Y", 1}, {"Z", 2}, {"", -99}};

// The slots each tool kind owns (ended by -1), flagged when the kind is chosen.
const int Kind_slots[11][32] = {
    {62, 63, 64, 65, 66, 67, 68, -1},
    {46, 55, 56, 57, 63, 64, 65, 66, 67, 68, 69, 70, 71, -1},
    {63, 64, 65, 66, 67, 68, 72, -1},
    {63, 64, 65, 66, 67, 68, 72, -1},
    {63, 64, 65, 66, 67, 68, 72, -1},
    {53, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
     85, 86, 87, 88, -1},
    {63, 64, 65, 66, 67, 68, 89, -1},
    {63, 64, 65, 66, 67, 68, 69, 70, 71, 72, -1},
    {47, 48, 94, 95, 96, 97, 98, 99, -1},
    {47, 48, -1},
    {63, 64, 65, 66, 67, 68, 102, 103, 104, 105, 106, 107, -1},
};

// The kind is bounded before it indexes Kind_slots, so an unset kind such as -1 owns nothing. The
// scan relies on the -1 that ends each row.
bool kind_owns(int kind, int slot) {
  if (kind < 0 || kind > 10) return false;
  for (const int *s = Kind_slots[kind]; *s >= 0; s++)
    if (*s == slot) return true;
  return false;
}

// Common error exit of the command handler: it raises Command_proc_err and yields -1, so a caller
// can write "return fail(...)". A null message raises the error silently.
int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// Both ends are included. A NaN fails both comparisons and so counts as out of range.
bool in_range(float v, float lo, float hi) { return v >= lo && v <= hi; }

// The clip defaults with the tool of kind at its current position.
void defaults_for_kind(int kind, float *a) { part_clip_defaults(kind, a); }

}  // namespace

// ---- settings -------------------------------------------------------------------------

const Cmd_keyword_rec Cmds_clip[] = {
    CMD_KEYWORD_NONE,                                  // 0 (slot 45)
    {"plane_type", 1, 's', 0, 1, Plane_types},         // 1 (46)
    {"mesh_planeloc", 1, 'm', 0, 58, Mesh_planes},     // 2 (47)
    {"valueloc", 1, 'm', 0, 58, nullptr},              // 3 (48)
    CMD_KEYWORD_NONE, CMD_KEYWORD_NONE, CMD_KEYWORD_NONE,
    {"domain", 1, 's', 0, 7, Domains},                 // 7 (52)
    {"revolution_points", 1, 'f', 0, 8, nullptr},      // 8 (53)
    CMD_KEYWORD_NONE,
    {"grid_pts", 2, 'd', 0, 10, nullptr},              // 10 (55, 56)
    {"1", 2, 'd', 0, 10, nullptr},
    {"plane_extents", 1, 's', 0, 12, Extents},         // 12 (57)
    {"tool", 1, 's', 0, 13, Tools},                    // 13 (58)
    {"delta", 3, 'f', 0, 14, nullptr},                 // 14 (59..61)
    {"1", 3, 'f', 0, 14, nullptr},
    {"2", 3, 'f', 0, 14, nullptr},
    {"pts_on_line", 1, 'd', 0, 17, nullptr},           // 17 (62)
    {"data01", 0, 'm', 0, 58, nullptr}, {"data02", 1, 'm', 0, 58, nullptr},
    {"data03", 2, 'm', 0, 58, nullptr}, {"data04", 3, 'm', 0, 58, nullptr},
    {"data05", 4, 'm', 0, 58, nullptr}, {"data06", 5, 'm', 0, 58, nullptr},
    {"data07", 6, 'm', 0, 58, nullptr}, {"data08", 7, 'm', 0, 58, nullptr},
    {"data09", 8, 'm', 0, 58, nullptr}, {"data10", 9, 'm', 0, 58, nullptr},
    {"data11", 10, 'm', 0, 58, nullptr}, {"data12", 11, 'm', 0, 58, nullptr},
    {"data13", 12, 'm', 0, 58, nullptr}, {"data14", 13, 'm', 0, 58, nullptr},
    {"data15", 14, 'm', 0, 58, nullptr}, {"data16", 15, 'm', 0, 58, nullptr},
    {"data17", 16, 'm', 0, 58, nullptr}, {"data18", 17, 'm', 0, 58, nullptr},
    {"data19", 18, 'm', 0, 58, nullptr}, {"data20", 19, 'm', 0, 58, nullptr},
    {"data21", 20, 'm', 0, 58, nullptr}, {"data22", 21, 'm', 0, 58, nullptr},
    {"data23", 22, 'm', 0, 58, nullptr}, {"data24", 23, 'm', 0, 58, nullptr},
    {"data25", 24, 'm', 0, 58, nullptr}, {"data26", 25, 'm', 0, 58, nullptr},
    {"data27", 26, 'm', 0, 58, nullptr},               // 18..44 (63..89)
    CMD_KEYWORD_NONE, CMD_KEYWORD_NONE, CMD_KEYWORD_NONE, CMD_KEYWORD_NONE,  // 45..48
    {"dimension2", 2, 'f', 0, 49, nullptr},            // 49 (94, 95)
    {"1", 2, 'f', 0, 49, nullptr},
    {"dimension3", 2, 'f', 0, 51, nullptr},            // 51 (96, 97)
    {"1", 2, 'f', 0, 51, nullptr},
    {"dimension2_step", 1, 'f', 0, 53, nullptr},       // 53 (98)
    {"dimension3_step", 1, 'f', 0, 54, nullptr},       // 54 (99)
    CMD_KEYWORD_NONE, CMD_KEYWORD_NONE,                // 55, 56
    {"x_min_infinite", 1, 'n', 0, 57, nullptr},        // 57..62 (102..107)
    {"y_min_infinite", 1, 'n', 0, 58, nullptr},
    {"z_min_infinite", 1, 'n', 0, 59, nullptr},
    {"x_max_infinite", 1, 'n', 0, 60, nullptr},
    {"y_max_infinite", 1, 'n', 0, 61, nullptr},
    {"z_max_infinite", 1, 'n', 0, 62, nullptr},
    {"create", 0, 'z', 0, 63, nullptr},
    {"select_default", 0, 'z', 0, 64, nullptr},
    {"begin", 0, 'z', 0, 65, nullptr},
    {"end", 0, 'z', 0, 66, nullptr},
    {"plane", 4, 'f', 0, 67, nullptr},
    {"line", 4, 'f', 0, 68, nullptr},
    {"origin", 3, 'f', 0, 69, nullptr},
    {"1", 3, 'f', 0, 69, nullptr},
    {"2", 3, 'f', 0, 69, nullptr},
    {"axis", 3, 'f', 0, 72, nullptr},
    {"1", 3, 'f', 0, 72, nullptr},
    {"2", 3, 'f', 0, 72, nullptr},
    {"radius", 1, 'f', 0, 75, nullptr},
    {"angle", 1, 'f', 0, 76, nullptr},
    {"general_equation", 10, 'f', 0, 77, nullptr},
    {"point", 3, 'f', 0, 78, nullptr},
    {"revolve_part", 1, 'd', 0, 79, nullptr},
    {"interactive", 1, 'n', 0, 80, nullptr},
    {"slider_x", 2, 'f', 0, 81, nullptr},
    {"slider_y", 2, 'f', 0, 82, nullptr},
    {"slider_z", 2, 'f', 0, 83, nullptr},
    {"slider_step", 1, 'f', 0, 84, nullptr},
    {"mesh_plane", 1, 's', 0, 85, Mesh_planes},
    {"value", 1, 'f', 0, 86, nullptr},
    {"box_min", 3, 'f', 0, 87, nullptr},
    {"box_max", 3, 'f', 0, 88, nullptr},
    CMD_KEYWORD_END,
};

// Only raises flags and never lowers one, so on a change of tool the caller must clear the old
// kind's flags first, as clip_createattr_apply() does. A kind outside 0 to 10 leaves flags
// untouched.
void clip_setcreatechngflags_bytooltype(int kind, int *flags) {
  if (kind < 0 || kind > 10) return;
  for (const int *s = Kind_slots[kind]; *s >= 0; s++) flags[*s] = 1;
}

// Keeps the domain now shown when the kind allows it, else gives the lowest allowed one. For
// example, an XYZ box with shown 0 (intersect) yields 1 (inside), and a line with shown 2 yields
// 0. In/out is offered only while defaults are being edited, and not for line, IJK or XYZ tools.
int clip_domain_offered(int kind, int editing_defaults, int shown) {
  bool offered[4] = {true, true, true, editing_defaults != 0};
  if (kind == CLIP_TOOL_LINE || kind == CLIP_TOOL_IJK || kind == CLIP_TOOL_XYZ)
    offered[1] = offered[2] = offered[3] = false;
  // A box has no intersect domain, so the search below starts at inside for it.
  if (kind == CLIP_TOOL_XYZ_BOX) offered[0] = false;
  if (shown >= 0 && shown <= 3 && offered[shown]) return shown;
  for (int d = 0; d < 4; d++)
    if (offered[d]) return d;
  return 0;
}

// Returns 1 when the values pass and 0 after reporting the first bad one. Only flagged slots are
// tested, so an untouched value cannot block an edit of another. The tests depend on the kind,
// because the same slot has different uses in different tools.
int clip_check_createvalues(int slot, int *flags, float *a) {
  const int kind = our_rint(a[CLIP_SLOT_KIND]);
  const float big = 3.4028235e38f, imax = 2147483648.0f;
  // Slot 108, one past the last valid index, asks for a check of the whole set; any other number
  // checks that slot alone.
  const int first = slot == 108 ? 53 : slot, last = slot == 108 ? 107 : slot;
  for (int s = first; s <= last; s++) {
    // The whole check covers 55..107, and the revolution point count, whose
    // lists have room for ten points only.
    if (!flags[s] || (slot == 108 && s == 54)) continue;
    const char *msg = nullptr;
    if (kind == CLIP_TOOL_LINE && s == 62 && !in_range(a[62], 2, big)) {
      msg = "Illegal # of line pts, minimum of 2.";
    } else if (kind == CLIP_TOOL_IJK && s == 48 && !in_range(a[48], 1, imax)) {
      msg = "Illegal ijk clip value, minimum of 1.";
    } else if (kind == CLIP_TOOL_IJK && s >= 94 && s <= 97) {
      // The flag of the first slot stands for the pair: 94 for the dimension 2 range and 96 for
      // dimension 3. Equal ends are accepted, so 5 to 5 passes as a single layer while 6 to 5 is
      // refused.
      if (flags[94] && !(in_range(a[94], 1, imax) && in_range(a[95], 1, imax) && a[94] <= a[95]))
        msg = "Illegal dimension 2 min/max.  Please make sure min > max and values are between 1 "
              "and the largest mesh slice available.";
      else if (flags[96] &&
               !(in_range(a[96], 1, imax) && in_range(a[97], 1, imax) && a[96] <= a[97]))
        msg = "Illegal dimension 3 min/max.  Please make sure min > max and values are between 1 "
              "and the largest mesh slice available.";
    } else if (kind == CLIP_TOOL_IJK && (s == 98 || s == 99) && flags[98] &&
               !(in_range(a[98], 1, imax) && in_range(a[99], 1, imax))) {
      msg = "Illegal step values.  Please make sure the values are between 1 and the largest "
            "mesh slice available.";
    } else if (kind == CLIP_TOOL_REVOLUTION && s == 53 && !in_range(a[53], 2, REVTOOL_POINTS)) {
      // the tool has slots for ten points
      msg = "Illegal # of revolution pts, minimum of 2.";
    } else if (kind == CLIP_TOOL_PLANE && s == 55 && !in_range(a[55], 2, big)) {
      msg = "Illegal # of grid points in x direction, minimum of 2.";
    } else if (kind == CLIP_TOOL_PLANE && s == 56 && !in_range(a[56], 2, big)) {
      msg = "Illegal # of grid points in y direction, minimum of 2.";
    }
    if (msg) {
      disperr(msg);
      return 0;
    }
  }
  return 1;
}

// Creates clips on the count parents in numbers. It settles the kind, takes the on-screen tool's
// geometry when from_defaults is set, checks a revolved part, passes the pending values on with
// base, and then calls clip(). Failure is reported through Part_create_error, since nothing is
// returned.
void clip_parts_create(int from_defaults, int count, int *numbers, float *base, float *values,
                       char *desc, char *creation, int *flags, int from_command) {
  // A flagged pending value wins over the base one. The frame and the revolved part number below
  // are chosen the same way.
  const int kind = our_rint(flags[CLIP_SLOT_KIND] ? values[CLIP_SLOT_KIND] : base[CLIP_SLOT_KIND]);
  if (from_defaults) {
    const int frame = our_rint(flags[SLOT_FRAME] ? values[SLOT_FRAME] : base[SLOT_FRAME]);
    // The kind goes into both arrays and is flagged, so that later steps see the same tool
    // whichever array they read.
    base[CLIP_SLOT_KIND] = values[CLIP_SLOT_KIND] = (float)kind;
    flags[CLIP_SLOT_KIND] = 1;
    float cursor[3], line[6], plane[9], coef[4], origin[3], axis[3], size = 0;
    float radii[10] = {0}, dist[10] = {0};
    int points = 0;
    // Stores n values from slot on and flags each one; an unflagged value would count as not
    // given.
    auto put = [&](int slot, const float *v, int n) {
      for (int k = 0; k < n; k++) values[slot + k] = v[k], flags[slot + k] = 1;
    };
    switch (kind) {
      case CLIP_TOOL_LINE:
        // The call fills the cursor, line, plane and coefficients together; only the piece that
        // suits the kind is kept, here the six coordinates of the two end points.
        getfdbk(frame, cursor, line, plane, coef);
        put(63, line, 6);
        break;
      case CLIP_TOOL_PLANE:
        getfdbk(frame, cursor, line, plane, coef);
        put(63, plane, 9);
        break;
      case CLIP_TOOL_CYLINDER: case CLIP_TOOL_SPHERE: case CLIP_TOOL_CONE:
      case CLIP_TOOL_REVOLUTION: {
        const int tool = kind == CLIP_TOOL_CYLINDER ? 2 : kind == CLIP_TOOL_SPHERE ? 3
                         : kind == CLIP_TOOL_CONE   ? 4 : 5;
        getfdbk_curve_tool(frame, origin, axis, &size, radii, dist, &points, tool);
        put(63, origin, 3);
        put(66, axis, 3);
        // Slot 72 holds the radius or angle of the simple tools, but for a revolution it is the
        // fourth profile radius (69 + 3). The size is therefore stored only for the other three
        // kinds.
        if (kind != CLIP_TOOL_REVOLUTION) {
          put(72, &size, 1);
        } else {
          const float n = (float)points;
          put(53, &n, 1);
          // Points count from 1, so point 1 goes to slots 69 and 79, and point 10 to 78 and 88.
          // The limit of ten keeps the radii from running into the distances and matches the size
          // of the local arrays.
          for (int p = 1; p <= points && p <= 10; p++) {
            put(CLIP_SLOT_REV_RADII - 1 + p, &radii[p - 1], 1);
            put(CLIP_SLOT_REV_DIST - 1 + p, &dist[p - 1], 1);
          }
        }
        break;
      }
      // The remaining kinds take nothing from the on-screen tool and go on with the values already
      // pending or in base.
      default:
        break;
    }
  }
  if (kind == CLIP_TOOL_1D_PART) {
    // The revolved part's two-node elements are the profile turned about the axis.
    const int revolved = our_rint(flags[CLIP_SLOT_REV_PART] ? values[CLIP_SLOT_REV_PART]
                                                            : base[CLIP_SLOT_REV_PART]);
    // Tested before the settings are passed on and before clip(), so a part with no profile to
    // revolve ends the creation with no clip made.
    if (count_two_node_elements(revolved) == 0) {
      char msg[200];
      snprintf(msg, sizeof msg,
               "clip: create - A 1d_part clip revolves a part of two-node elements, and part %d "
               "has none: name one with \"clip: revolve_part\".",
               revolved);
      disperr(msg);
      Part_create_error = 1;
      return;
    }
  }
  // Completes both ranges from base, so that the four limits travel together. If only 94 and 95
  // were given, 96 and 97 are copied from base and flagged as well.
  if (kind == CLIP_TOOL_IJK)
    for (int s = 94; s <= 97; s++)
      if (!flags[s]) values[s] = base[s], flags[s] = 1;
  // This must come before clip(), because the pending values go in here beside base while clip()
  // is handed base alone.
  cmd_setrec_partatt(-1, base, values, "", desc, PART_ATTR_SLOTS, Part_cat_map[PART_CLIP], creation,
                     flags, 0, from_command, 0);
  const int r = clip(count, numbers, base, desc);
  if (r == -2) {
    disperr("Specified IJK range not within parent part's range");
    Part_create_error = 1;
  } else if (r == -1) {
    disperr("Error encountered while creating clip");
    // The hook may be null, so it is tested before it is called. The change marks are cleared only
    // after a successful creation, and are kept when the hook reports an immediate editor.
    Part_create_error = 1;
  } else if (!Part_apply_windep.editor_immediate || !Part_apply_windep.editor_immediate()) {
    clip_clear_changeindicators(values, flags);
  }
}

// Applies one dialog edit to the working settings. The slot selects a group, and v must hold that
// whole group from its first slot, not from the slot named: for a plane, slot 66 still copies v[0]
// to v[8] into 63 to 71. Grouped cases stand before the kind_owns() case, which would otherwise
// store just one value of the group.
void clip_createattr_apply(int slot, float *v) {
  float *w = Part_wrking_attr;
  int *f = Part_wrkingchng_flags;
  const int kind = our_rint(w[CLIP_SLOT_KIND]);
  float saved[PART_ATTR_SLOTS];
  // A full copy is taken because a change of kind can rewrite far more than the edited slot. It
  // serves to undo a refused edit and to recall the earlier domain.
  memcpy(saved, w, sizeof saved);
  auto put = [&](int s, int n) {
    for (int k = 0; k < n; k++) w[s + k] = v[k], f[s + k] = 1;
  };
  if (slot == CLIP_SLOT_DOMAIN) {
    put(52, 1);
  } else if (slot == CLIP_SLOT_KIND) {
    const int k = our_rint(v[0]);
    defaults_for_kind(k, w);
    // The order matters: the old tool's flags are cleared first, then the new kind and the slots
    // it owns are flagged. Reversing this would lose the new flags.
    part_clear_chngflags(f);
    f[CLIP_SLOT_KIND] = 1;
    clip_setcreatechngflags_bytooltype(k, f);
    // The earlier domain is read from the copy because w has just been handed over for the new
    // defaults. It is kept if the new tool offers it.
    w[CLIP_SLOT_DOMAIN] = (float)clip_domain_offered(k, Part_default, our_rint(saved[52]));
    f[CLIP_SLOT_DOMAIN] = 1;
  } else if (slot >= 59 && slot <= 61) {
    put(59, 3);
  } else if (kind == CLIP_TOOL_PLANE && slot == 46) {
    put(46, 1);
    if (our_rint(v[0]) == 1) w[57] = 1, f[57] = 1;  // a grid plane is finite
  } else if (kind == CLIP_TOOL_PLANE && (slot == 55 || slot == 56)) {
    put(55, 2);
  } else if (kind == CLIP_TOOL_PLANE && slot >= 63 && slot <= 71) {
    put(63, 9);
  } else if (kind == CLIP_TOOL_LINE && slot >= 63 && slot <= 68) {
    // The two end points are edited separately: slots 63 to 65 replace the first point and 66 to
    // 68 the second, with v holding three values in either case.
    put(slot <= 65 ? 63 : 66, 3);
  } else if ((kind == CLIP_TOOL_IJK || kind == CLIP_TOOL_XYZ) && (slot == 47 || slot == 48)) {
    put(slot, 1);
  } else if (kind == CLIP_TOOL_IJK && slot >= 94 && slot <= 99) {
    // Both ranges and both steps are replaced together, so v must hold six values whichever of the
    // slots 94 to 99 is named.
    put(94, 6);
  } else if (kind == CLIP_TOOL_XYZ && (slot == 72 || slot == 74 || slot == 76)) {
    put(slot, 2);
  } else if (kind == CLIP_TOOL_XYZ && slot == 78) {
    put(78, 1);
  } else if (kind == CLIP_TOOL_QUADRIC && slot >= 63 && slot <= 72) {
    put(63, 10);
  } else if (((kind >= CLIP_TOOL_CYLINDER && kind <= CLIP_TOOL_1D_PART) ||
              kind == CLIP_TOOL_XYZ_BOX) && slot >= 63 && slot <= 68) {
    put(63, 6);
  } else if (kind == CLIP_TOOL_REVOLUTION && slot == 69) {
    // Only slot 69 stands for the whole profile. Slots 70 to 88 reach the kind_owns() case below
    // and take a single value each.
    put(69, 20);  // the profile: ten radii, then ten distances
  } else if ((kind == CLIP_TOOL_REVOLUTION || kind == CLIP_TOOL_1D_PART) && slot == 89) {
    put(89, 1);
  } else if (kind_owns(kind, slot)) {
    put(slot, 1);
  } else {
    // Leaves before the check and the apply, so a slot foreign to the current tool changes nothing
    // and triggers no update.
    return;  // a slot the kind does not use
  }
  // A refused edit puts the earlier values back and skips derived_editor_apply(), so the bad
  // number is not applied.
  if (!clip_check_createvalues(slot, f, w)) {
    memcpy(w, saved, sizeof saved);
    return;
  }
  derived_editor_apply();
}

// ---- the "clip:" commands -------------------------------------------------------------

int clip_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                 int kw_row, int id, const int *, int) {
  if (kw_row == CMD_NOT_FOUND) return fail("Illegal command.");
  Command_proc_err = 0;
  if (!params) params = "";
  // Ten entries match the longest command, "general_equation", which takes ten numbers. A longer
  // command in Cmds_clip would need a larger array here.
  float v[10] = {0};
  float *a = Part_mod_attr;
  int *f = Part_modchng_flags;
  auto numbers = [&]() { return cmd_process_params(cat_index, kw_row, params, v) >= 0; };
  // The from argument skips leading numbers that are not settings, such as the point number that
  // opens a "line" or "plane" command.
  auto put = [&](int slot, int n, int from) {
    for (int k = 0; k < n; k++) a[slot + k] = v[from + k], f[slot + k] = 1;
  };
  switch (id) {
    case 1: case 7: case 12: case 13: case 85: {
      const int o = cmd_process_strparams(params, cat_index, kw_row);
      if (o < 0) return fail("clip: Bad parameter");
      // Rows that mirror a slot have an id 45 below it, so "domain" (7) goes to slot 52 and "tool"
      // (13) to 58. "mesh_plane" (85) lies outside that pattern and is sent to slot 47.
      const int slot = id == 85 ? CLIP_SLOT_AXIS : id + 45;
      a[slot] = (float)o;
      f[slot] = 1;
      if (id == 13) {
        if (Clip_cmd_creating) {
          // The tool's own settings start from its defaults, but a value
          // the block gave before its tool line (a recorded block gives the
          // revolution's point count first) stays.
          float d[PART_ATTR_SLOTS];
          defaults_for_kind(o, d);
          // Slot 53 lies outside this range, which is why the revolution's point count is handled
          // by itself after the loop.
          for (int s = 63; s <= 89; s++)
            if (!f[s]) a[s] = d[s];
          if (o == CLIP_TOOL_REVOLUTION && !f[53]) a[53] = d[53];
        }
        Last_clip_tool = o;
      }
      break;
    }
    case 8: case 10: case 14: case 17: case 49: case 51: case 53: case 54: case 57:
    case 59: case 60: case 61: case 62: case 69: case 72: case 75: case 76: case 77: case 79:
    case 81: case 82: case 83: case 84: case 86: case 87: case 88: {
      if (!numbers()) return fail("clip: Bad parameter");
      switch (id) {
        case 10: put(55, 2, 0); break;
        case 14: put(59, 3, 0); break;
        case 49: put(94, 2, 0); break;
        case 51: put(96, 2, 0); break;
        // "origin" and "box_min" share slots 63 to 65, just as "axis" and "box_max" share 66 to 68
        // and "radius" and "angle" share 72. The tool kind gives them their meaning.
        case 69: case 87: put(63, 3, 0); break;
        case 72: case 88: put(66, 3, 0); break;
        case 75: case 76: put(72, 1, 0); break;
        case 77: put(63, 10, 0); break;
        case 79: put(89, 1, 0); break;
        // Each slider takes two slots: "slider_x" 72 and 73, "slider_y" 74 and 75, "slider_z" 76
        // and 77. The step follows in 78.
        case 81: case 82: case 83: put(72 + 2 * (id - 81), 2, 0); break;
        case 84: put(78, 1, 0); break;
        case 86: put(48, 1, 0); break;
        // The same offset of 45 applies here: "revolution_points" (8) fills slot 53, "pts_on_line"
        // (17) slot 62, and "z_max_infinite" (62) slot 107.
        default: put(id + 45, 1, 0); break;  // one value of its own slot
      }
      break;
    }
    case 67: case 68: case 78: {
      if (!numbers()) return fail("clip: Bad parameter");
      const int n = our_rint(v[0]);
      if (id == 78) {
        if (n < 1 || n > 10) return fail("clip: Bad parameter");
        // The distance comes first on the command line and the radius second, the order
        // clip_cmdrec() writes. Point 3 puts its distance in slot 81 and its radius in slot 71.
        a[CLIP_SLOT_REV_DIST - 1 + n] = v[1], f[CLIP_SLOT_REV_DIST - 1 + n] = 1;
        a[CLIP_SLOT_REV_RADII - 1 + n] = v[2], f[CLIP_SLOT_REV_RADII - 1 + n] = 1;
        break;
      }
      // A corner or point is kept only for the tool it belongs to.
      const int tool = id == 67 ? CLIP_TOOL_PLANE : CLIP_TOOL_LINE;
      const bool flagged_kind = f[CLIP_SLOT_KIND] && our_rint(a[CLIP_SLOT_KIND]) == tool;
      // A "plane" command is also accepted when no tool has been named yet, and then selects the
      // plane itself. A "line" command needs the line tool to be flagged or last named.
      const bool take = id == 67 ? flagged_kind || Last_clip_tool == -99 || Last_clip_tool == tool
                                 : flagged_kind || Last_clip_tool == tool;
      // Skipped silently and before the number is checked, so a corner meant for another tool
      // raises no error, even with a number out of range.
      if (!take) break;
      if (n < 1 || n > (id == 67 ? 3 : 2)) return fail("clip: Bad parameter");
      if (id == 67) {
        Last_clip_tool = tool;
        a[CLIP_SLOT_KIND] = (float)tool;
        f[CLIP_SLOT_KIND] = 1;
      }
      // v[0] is the point number, so the coordinates start at v[1]. Point 1 goes to slots 63 to
      // 65, point 2 to 66 to 68, and a plane's point 3 to 69 to 71.
      put(60 + 3 * n, 3, 1);
      break;
    }
    case 80:
      if (!numbers()) return fail("clip: Bad parameter");
      if (v[0] == 1.0f) return fail("Currently, only turning interactive clips off is supported.");
      end_realtime_clips();
      break;
    case 63: {
      float base[PART_ATTR_SLOTS];
      // The array is not initialised, so the kind is preset to -1, outside the valid 0 to 10,
      // before part_attributes() receives it. The kind read back then selects the tool defaults.
      base[CLIP_SLOT_KIND] = -1;
      part_attributes(-1, PART_CLIP, base, nullptr, nullptr, nullptr, 0);
      defaults_for_kind(our_rint(base[CLIP_SLOT_KIND]), base);
      // Collection ends before the creation is attempted, so the flag is down even if that fails.
      Clip_cmd_creating = 0;
      return derived_cmd_create(PART_CLIP, base);
    }
    case 64:
      if (derived_cmd_select_default(PART_CLIP, "clip_dlog", "clip_cmdproc") < 0) return -1;
      break;
    case 65:
      derived_cmd_begin();
      Clip_cmd_creating = 1;
      return 1;
    // Leaves the creating flag set: it is "create" that closes the collection, so a "tool" command
    // between the two still loads defaults.
    case 66:
      return 1;
    case 58:  // "y_min_infinite"; the rows kept for the recorder share the id and take no values
      // The row's type is tested because the id alone cannot tell "y_min_infinite" from the
      // recorder's rows.
      if (Cmds_clip[kw_row].type == 'm' || !numbers()) return fail("clip: Bad parameter");
      put(103, 1, 0);
      break;
    default:
      return fail("Bad data passed to clip_cmdproc()");
  }
  return derived_cmd_apply(PART_CLIP, clip_check_createvalues);
}

// Writes the command line that reproduces a changed slot, for the slots whose command depends on
// the tool. It returns how many slots after this one the line also covered, so 0 can mean either a
// line for a single slot or no line at all. Recorded values are copied to saved to keep it level
// with what was written.
int clip_cmdrec(int, int, const char *category, int slot, float *saved, float *newv, const char *,
                int *flags) {
  const int kind = our_rint(flags[CLIP_SLOT_KIND] ? newv[CLIP_SLOT_KIND] : saved[CLIP_SLOT_KIND]);
  char line[256];
  auto triple = [&](const char *kw, int first, int number) {
    if (number > 0)
      snprintf(line, sizeof line, "%s %s %d %s %s %s", category, kw, number,
               real_text(newv[first], "%.4e").c, real_text(newv[first + 1], "%.4e").c,
               real_text(newv[first + 2], "%.4e").c);
    else
      snprintf(line, sizeof line, "%s %s %s %s %s", category, kw, real_text(newv[first], "%.4e").c,
               real_text(newv[first + 1], "%.4e").c, real_text(newv[first + 2], "%.4e").c);
    cmdrec(line);
    for (int k = 0; k < 3; k++) saved[first + k] = newv[first + k];
    // Counted from the slot asked for, not from the start of the triple: for a line, slot 64
    // writes 63 to 65 and returns 1, leaving just slot 65 covered after it.
    return first + 2 - slot;
  };
  // Records a ready-made line that covers slot to last and returns the number of slots after the
  // first, which is 0 when both are the same.
  auto one = [&](const char *text, int last) {
    cmdrec(text);
    for (int s = slot; s <= last; s++) saved[s] = newv[s];
    return last - slot;
  };
  switch (kind) {
    case CLIP_TOOL_LINE:
      if (slot >= 63 && slot <= 68) return triple("line", slot <= 65 ? 63 : 66, slot <= 65 ? 1 : 2);
      return 0;
    case CLIP_TOOL_PLANE:
      if (slot >= 63 && slot <= 71) {
        // Three slots per corner: slot 67 gives n = 2, whose triple starts at 60 + 6 = 66.
        const int n = (slot - 63) / 3 + 1;
        return triple("plane", 60 + 3 * n, n);
      }
      return 0;
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_SPHERE: case CLIP_TOOL_CONE:
      if (slot >= 63 && slot <= 68) return triple(slot <= 65 ? "origin" : "axis", slot <= 65 ? 63 : 66, 0);
      if (slot == 72) {
        snprintf(line, sizeof line, "%s %s %s", category,
                 kind == CLIP_TOOL_CONE ? "angle" : "radius", real_text(newv[72], "%.4e").c);
        return one(line, 72);
      }
      return 0;
    case CLIP_TOOL_REVOLUTION:
      if (slot >= 63 && slot <= 68) return triple(slot <= 65 ? "origin" : "axis", slot <= 65 ? 63 : 66, 0);
      if (slot >= 69 && slot <= 88) {
        const int count = our_rint(newv[53]);
        // The whole profile is written whichever of its slots changed, since each "point" line
        // joins a radius with a distance ten slots further on. The count is capped at the ten
        // points that have slots.
        for (int i = 1; i <= count && i <= 10; i++) {
          snprintf(line, sizeof line, "%s point %d %s %s", category, i,
                   real_text(newv[CLIP_SLOT_REV_DIST - 1 + i], "%.4e").c,
                   real_text(newv[CLIP_SLOT_REV_RADII - 1 + i], "%.4e").c);
          cmdrec(line);
        }
        for (int s = slot; s <= 88; s++) saved[s] = newv[s];
        // Skips the rest of the profile so that it is not written again: a change first seen at
        // slot 70 returns 18.
        return 88 - slot;
      }
      disperr("Error recording revolution clip attributes. Contact support.");
      return 0;
    case CLIP_TOOL_1D_PART:
      if (slot >= 63 && slot <= 68) return triple(slot <= 65 ? "origin" : "axis", slot <= 65 ? 63 : 66, 0);
      if (slot == 89) {
        snprintf(line, sizeof line, "%s revolve_part %d", category, our_rint(newv[89]));
        return one(line, 89);
      }
      disperr("Error recording revolution clip by partattributes. Contact support.");
      return 0;
    case CLIP_TOOL_QUADRIC:
      if (slot >= 63 && slot <= 72) {
        int n = snprintf(line, sizeof line, "%s general_equation", category);
        // Each call appends at offset n and is given only the room left in the line, so all ten
        // coefficients end up in one command.
        for (int k = 63; k <= 72; k++)
          n += snprintf(line + n, sizeof line - n, " %s", real_text(newv[k], "%.4e").c);
        cmdrec(line);
        for (int s = 63; s <= 72; s++) saved[s] = newv[s];
        return 72 - slot;
      }
      return 0;
    case CLIP_TOOL_IJK: case CLIP_TOOL_XYZ: {
      const bool ijk = kind == CLIP_TOOL_IJK;
      if (slot == 47) {
        static const char *Ijk[] = {"I", "J", "K"}, *Xyz[] = {"X", "Y", "Z"};
        int axis = our_rint(newv[47]);
        // An axis outside 0 to 2 is written as the first letter, which also keeps the index within
        // the name arrays.
        if (axis < 0 || axis > 2) axis = 0;
        snprintf(line, sizeof line, "%s mesh_plane %s", category, ijk ? Ijk[axis] : Xyz[axis]);
        return one(line, 47);
      }
      if (slot == 48) {
        // An IJK layer is a whole number and is rounded, whereas an XYZ value is a coordinate and
        // keeps its fraction.
        if (ijk)
          snprintf(line, sizeof line, "%s value %d", category, our_rint(newv[48]));
        else
          snprintf(line, sizeof line, "%s value %s", category, real_text(newv[48], "%f").c);
        return one(line, 48);
      }
      if (!ijk && (slot == 72 || slot == 74 || slot == 76)) {
        static const char *Sliders[] = {"slider_x", "slider_y", "slider_z"};
        // Slots 72, 74 and 76 map to names 0, 1 and 2. The line carries both values of the pair,
        // so the result is 1 and the second slot is covered too.
        snprintf(line, sizeof line, "%s %s %s %s", category, Sliders[(slot - 72) / 2],
                 real_text(newv[slot], "%f").c, real_text(newv[slot + 1], "%f").c);
        return one(line, slot + 1);
      }
      if (!ijk && slot == 78) {
        snprintf(line, sizeof line, "%s slider_step %s", category, real_text(newv[78], "%f").c);
        return one(line, 78);
      }
      return 0;
    }
    case CLIP_TOOL_XYZ_BOX:
      if (slot >= 63 && slot <= 68) return triple(slot <= 65 ? "box_min" : "box_max", slot <= 65 ? 63 : 66, 0);
      return 0;
    default:
      disperr("Error recording clip attributes. Contact support.");
      return 0;
  }
}

// Saves, restores or resets this module's backup section, returning -1 only when the number cannot
// be written or read.
int clip_bkup(FILE *fp, int mode) {
  // The section holds the interface's version only.
  if (mode == BKUP_SAVE) {
    if (!bkup_put_float(fp, 7.0f)) {
      perror("clip_bkup:");
      return -1;
    }
  } else if (mode == BKUP_RESTORE) {
    float version;
    // The number is read to move past the section and is not used further, so a different value
    // does not stop a restore.
    if (!bkup_get_float(fp, &version)) {
      perror("clip_bkup:");
      return -1;
    }
  } else if (mode == BKUP_RESET) {
    // Back to no tool named, so the next "plane" command may select the plane by itself again.
    Last_clip_tool = -99;
  }
  return 1;
}

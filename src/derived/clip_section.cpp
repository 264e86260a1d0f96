// The clip logic's side of the detail editor's clip section (see
// clip_section.h).  It edits the editor's pending change (Part_wrking_attr
// and its flags, owned by the parts subsystem) through
// clip_createattr_apply, reads and moves the 3-D tools in the frame of
// slot 0, and owns the revolution points last shown in the section.
#include "derived/clip_section.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/real_text.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "data/part_create.h"
#include "derived/clip.h"
#include "derived/clip_cmds.h"
#include "derived/clip_interactive.h"
#include "flow/vctarrow.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"
#include "view/transf_feedback.h"
#include "view/viewports.h"

// Sizes are matched to groups by position alone, so a new group needs its entry at the same place
// as its id. A size left off the end would become zero without a diagnostic.
const int Clip_group_size[CLIP_FIELD_GROUPS] = {7, 9, 2, 7, 6, 7, 10, 6, 6, 3, 1, 6, 1, 2, 1, 9,
                                                3, 1, 2, 1, 1, 1, 1, 1, 1};
// The hooks start out null, which is why the wrappers below test each one before calling. Without
// an installed editor the filling code runs without display and the storing code still stores.
Clip_section_hooks Clip_section_calls = {};

// Count of valid entries in the two lists below. revolution_lists writes all three together and
// clip_set_coords moves the tool from them; entries at or past the count may be left over from a
// longer list.
int Clip_revo_nptssave = 0;
float Clip_revo_radsave[REVTOOL_POINTS] = {};
float Clip_revo_distsave[REVTOOL_POINTS] = {};

namespace {

// Kept apart from the kind in Part_wrking_attr because clip_get_coords and clip_set_coords use it
// to tell which of cylinder, sphere and cone is meant when they are given any one of the three.
int Shown_kind = CLIP_TOOL_IJK;  // the kind the Tool menu shows, last given to clip_tool_sens

// An absent hook counts as not immediate, so edits are then marked as pending.
bool immediate() {
  return Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate();
}

void set_text(int group, int index, const char *text) {
  if (Clip_section_calls.set_text) Clip_section_calls.set_text(group, index, text);
}

// Five significant digits are shown: 0.123456 appears as 1.2346e-01, so the text can hold less
// than the slot it came from.
void set_float(int group, int index, float v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%.4e", v);
  set_text(group, index, buf);
}

// The format must consume exactly one int. The value arrives as a float, so whole numbers above
// 16777216 may already have been rounded before they get here.
void set_int(int group, int index, const char *format, float v) {
  char buf[32];
  snprintf(buf, sizeof buf, format, our_rint(v));
  set_text(group, index, buf);
}

void set_floats(int group, int first, const float *v, int n) {
  for (int k = 0; k < n; k++) set_float(group, first + k, v[k]);
}

void set_menu(int group, int value) {
  if (Clip_section_calls.set_menu) Clip_section_calls.set_menu(group, value);
}

void mark(int group, int index, int on) {
  if (Clip_section_calls.mark) Clip_section_calls.mark(group, index, on);
}

void sensitive(int control, int on) {
  if (Clip_section_calls.sensitive) Clip_section_calls.sensitive(control, on);
}

// The numbers of count fields of group from first into v, each read by the
// shared field reader; a field that does not exist leaves its value in v.
// False once one is refused (its message shown): nothing is to change.
bool read_fields(int group, int first, int count, float *v) {
  // Without a reader this succeeds and leaves v as the caller filled it: zeros in
  // clip_fieldgroup_chng, the tool's present coordinates in clip_set_coords.
  if (!Clip_section_calls.read_number) return true;
  for (int k = 0; k < count; k++) {
    double d = 0.0;
    const int got = Clip_section_calls.read_number(group, first + k, float_range(), &d);
    // Values read before the refused one are already in v, so a caller must drop the whole array
    // on false and not store part of it.
    if (got < 0) return false;
    if (got > 0) v[k] = (float)d;
  }
  return true;
}

// The editor's toggle and slider controls follow Clip_interactive_controls[1].
void show_interactive() {
  if (Clip_interactive_calls.show) Clip_interactive_calls.show(1);
}

// The range test, like the row lookup in Quadric_words, needs the ids of cylinder, sphere and cone
// to be consecutive and in that order.
bool is_quadric(int kind) { return kind >= CLIP_TOOL_CYLINDER && kind <= CLIP_TOOL_CONE; }

// The fields a slot (or a field's id) stands for with kind: their group,
// first index and count.  reading: the group read on activation, which for
// an origin or axis is both, for clearing the one point alone.
bool slot_fields(int kind, int slot, bool reading, int *group, int *first, int *count) {
  // The outputs are written only on a match. After a false result they hold whatever the caller
  // had, so the result has to be tested before they are used.
  auto is = [&](int g, int f, int n) {
    *group = g, *first = f, *count = n;
    return true;
  };
  // Kind, domain and delta belong to every kind, so they are settled before the switch.
  if (slot == CLIP_SLOT_KIND) return is(CLIPM_TOOL, 0, 1);
  if (slot == CLIP_SLOT_DOMAIN) return is(CLIPM_DOMAIN, 0, 1);
  if (slot >= 59 && slot <= 61) return is(CLIPF_DELTA, 0, 3);
  const bool point = slot >= 63 && slot <= 68;
  // Index of the point's first field: slots 63 to 65 give 0, slots 66 to 68 give 3. Slot 67
  // therefore stands for fields 3, 4 and 5.
  const int half = slot <= 65 ? 0 : 3;
  // A slot number has no meaning without the kind: 72 is the radius or angle of a cylinder, sphere
  // or cone, the last of the ten general quadric numbers, and part of the X range for the XYZ
  // kind.
  switch (kind) {
    case CLIP_TOOL_LINE:
      if (slot == CLIP_SLOT_LINE_POINTS) return is(CLIPF_LINE, 6, 1);
      // The two line ends are read one at a time even on activation, unlike the origin and axis of
      // the kinds below.
      if (point) return is(CLIPF_LINE, half, 3);
      break;
    case CLIP_TOOL_PLANE:
      if (slot >= 63 && slot <= 71) return is(CLIPF_PLANE, 0, 9);
      if (slot == 55 || slot == 56) return is(CLIPF_GRID, 0, 2);
      if (slot == 46) return is(CLIPM_PLANE_TYPE, 0, 1);
      if (slot == 57) return is(CLIPM_PLANE_EXT, 0, 1);
      break;
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_SPHERE: case CLIP_TOOL_CONE:
      if (slot == 72) return is(CLIPF_CYLCONSPH, 6, 1);
      if (point) return reading ? is(CLIPF_CYLCONSPH, 0, 6) : is(CLIPF_CYLCONSPH, half, 3);
      break;
    case CLIP_TOOL_REVOLUTION:
      if (point) return reading ? is(CLIPF_REVO, 0, 6) : is(CLIPF_REVO, half, 3);
      break;
    case CLIP_TOOL_1D_PART:
      if (slot == CLIP_SLOT_REV_PART) return is(CLIPF_REV1D, 6, 1);
      if (point) return reading ? is(CLIPF_REV1D, 0, 6) : is(CLIPF_REV1D, half, 3);
      break;
    case CLIP_TOOL_QUADRIC:
      if (slot >= 63 && slot <= 72) return is(CLIPF_GENEQ, 0, 10);
      break;
    case CLIP_TOOL_XYZ_BOX:
      if (point) return reading ? is(CLIPF_BOX, 0, 6) : is(CLIPF_BOX, half, 3);
      if (slot >= 102 && slot <= 107) return is(CLIPF_BOX_INF, slot - 102, 1);
      break;
    case CLIP_TOOL_IJK:
      if (slot == CLIP_SLOT_VALUE) return is(CLIPF_IJK_VALUE, 0, 1);
      if (slot == CLIP_SLOT_AXIS) return is(CLIPM_IJK_SLICE, 0, 1);
      // the range fields are stored together; cleared by pair
      if (slot >= 94 && slot <= 99) return reading ? is(CLIPF_IJK_RANGE, 0, 6)
                                                   : is(CLIPF_IJK_RANGE, (slot - 94) / 2 * 2, 2);
      break;
    case CLIP_TOOL_XYZ:
      if (slot == CLIP_SLOT_VALUE) return is(CLIPF_XYZ_VALUE, 0, 1);
      if (slot == CLIP_SLOT_AXIS) return is(CLIPM_XYZ_SLICE, 0, 1);
      // Six slots, a pair for each axis, share two fields, so each of them maps to the same pair
      // whichever axis is shown. The caller has to work out the axis itself.
      if (slot >= 72 && slot <= 77) return is(CLIPF_XYZ_MINMAX, 0, 2);
      if (slot == 78) return is(CLIPF_XYZ_STEP, 0, 1);
      break;
    default:
      break;
  }
  return false;
}

// The revolution tool's points into both lists and the saved lists.
// minimum_two: the bar's maximum is at least 2 (filling from settings).
void revolution_lists(int n, const float *radii, const float *distances, bool minimum_two) {
  // The clamp keeps the copy below inside the saved lists, whatever count a part or the tool
  // reports.
  if (n < 0) n = 0;
  if (n > REVTOOL_POINTS) n = REVTOOL_POINTS;
  // Saved before the hook is tested, so clip_set_coords has the points even when no list is
  // displayed.
  Clip_revo_nptssave = n;
  for (int k = 0; k < n; k++) Clip_revo_radsave[k] = radii[k], Clip_revo_distsave[k] = distances[k];
  if (!Clip_section_calls.rev_lists) return;
  // With minimum_two, a count of 0 or 1 gives maximum 2 and slider 1; a count of 5 gives 5 and 2.
  // Without it, a count of 1 gives 1 and 2.
  const int maximum = minimum_two && n < 2 ? 2 : n;
  const int slider = minimum_two && n < 2 ? 1 : 2;
  Clip_section_calls.rev_lists(n, Clip_revo_distsave, Clip_revo_radsave, 1, maximum, slider, 1);
}

// One line of "view_transf:" while recording.
void record(const char *format, ...) __attribute__((format(printf, 1, 2)));
void record(const char *format, ...) {
  // Callers can record unconditionally, since nothing is formatted unless recording is on. A line
  // longer than 255 characters is cut, not overrun.
  if (!Recrdr) return;
  char line[256];
  va_list ap;
  va_start(ap, format);
  vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  cmdrec(line);
}

// Rows are indexed by kind minus CLIP_TOOL_CYLINDER; columns are origin, axis, and radius or
// angle. The words go into the recorded commands as they stand.
const char *const Quadric_words[3][3] = {{"cylinder_origin", "cylinder_axis", "cylinder_radius"},
                                        {"sphere_origin", "sphere_axis", "sphere_radius"},
                                        {"cone_origin", "cone_axis", "cone_angle"}};

// The first part selected in the editor's list (list 2), or -1 when none
// is selected explicitly.
int first_selected_part() {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  const int r = part_selected_parts_windep(2, &count, &internal, &numbers);
  // The number is copied out before the lists are freed. Both lists belong to this function, and
  // freeing one that stayed null does nothing.
  const int first = r == 1 && count > 0 && numbers ? numbers[0] : -1;
  free(internal);
  free(numbers);
  return first;
}

}  // namespace

// ---- filling -------------------------------------------------------------------------

void clip_toolvals_init(int kind, const float *a) {
  // Fills the fields from a full attribute array indexed by slot and stores nothing. A kind
  // without a case still gets its delta fields filled at the end.
  switch (kind) {
    case CLIP_TOOL_LINE:
      set_floats(CLIPF_LINE, 0, &a[63], 6);
      set_int(CLIPF_LINE, 6, "%d", a[CLIP_SLOT_LINE_POINTS]);
      break;
    case CLIP_TOOL_PLANE:
      set_menu(CLIPM_PLANE_TYPE, our_rint(a[CLIP_SLOT_PLANE_TYPE]));
      set_menu(CLIPM_PLANE_EXT, our_rint(a[CLIP_SLOT_FINITE]));
      // Must follow the setting of the extent menu: for type 1 it forces that menu to 1, which the
      // stored value would otherwise overwrite.
      clip_planetype_sens(our_rint(a[CLIP_SLOT_PLANE_TYPE]));
      set_floats(CLIPF_PLANE, 0, &a[63], 9);
      set_int(CLIPF_GRID, 0, "%d", a[55]);
      set_int(CLIPF_GRID, 1, "%d", a[56]);
      break;
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_SPHERE: case CLIP_TOOL_CONE:
      set_floats(CLIPF_CYLCONSPH, 0, &a[63], 6);
      set_float(CLIPF_CYLCONSPH, 6, a[72]);
      break;
    case CLIP_TOOL_REVOLUTION: {
      set_floats(CLIPF_REVO, 0, &a[63], 6);
      const int n = our_rint(a[CLIP_SLOT_REV_POINTS]);
      revolution_lists(n, &a[CLIP_SLOT_REV_RADII], &a[CLIP_SLOT_REV_DIST], true);
      break;
    }
    case CLIP_TOOL_1D_PART:
      set_floats(CLIPF_REV1D, 0, &a[63], 6);
      set_int(CLIPF_REV1D, 6, "%4d", a[CLIP_SLOT_REV_PART]);
      break;
    case CLIP_TOOL_QUADRIC:
      set_floats(CLIPF_GENEQ, 0, &a[63], 10);
      break;
    case CLIP_TOOL_IJK: {
      const int direction = our_rint(a[CLIP_SLOT_AXIS]);
      set_menu(CLIPM_IJK_SLICE, direction);
      clip_ijkslice_sens(direction, 0);
      set_int(CLIPF_IJK_VALUE, 0, "%8d", a[CLIP_SLOT_VALUE]);
      clip_ijkminmaxstep_init(a);
      break;
    }
    case CLIP_TOOL_XYZ: {
      Clip_interactive_controls[1].toggle_sensitive = 1;
      show_interactive();
      int direction = our_rint(a[CLIP_SLOT_AXIS]);
      // An axis out of range is taken as 0, which keeps the index into the range pairs below
      // within slots 72 to 77.
      if (direction < 0 || direction > 2) direction = 0;
      set_menu(CLIPM_XYZ_SLICE, direction);
      set_float(CLIPF_XYZ_VALUE, 0, a[CLIP_SLOT_VALUE]);
      set_float(CLIPF_XYZ_STEP, 0, a[78]);
      // The shown axis selects its pair: axis 1 shows slots 74 and 75.
      set_floats(CLIPF_XYZ_MINMAX, 0, &a[72 + 2 * direction], 2);
      break;
    }
    case CLIP_TOOL_XYZ_BOX:
      set_floats(CLIPF_BOX, 0, &a[63], 6);
      for (int k = 0; k < 6; k++) set_text(CLIPF_BOX_INF, k, a[102 + k] != 0 ? "1" : "0");
      break;
    default:
      break;
  }
  set_floats(CLIPF_DELTA, 0, &a[59], 3);
}

void clip_ijkminmaxstep_init(const float *a) {
  for (int k = 0; k < 6; k++) set_int(CLIPF_IJK_RANGE, k, "%8d", a[94 + k]);
}

void clip_domain_sens(int kind, int editing_defaults) {
  // clip_domain_offered returns the domain it is given when the kind allows it, so a row is
  // sensitive exactly when its own number comes back.
  for (int d = 0; d < 4; d++)
    sensitive(CLIPS_DOMAIN_ROW + d, clip_domain_offered(kind, editing_defaults, d) == d);
  const int shown = our_rint(Part_wrking_attr[CLIP_SLOT_DOMAIN]);
  const int offered = clip_domain_offered(kind, editing_defaults, shown);
  // Shows the substitute when the pending domain is not offered. Only the menu is set here; the
  // slot in Part_wrking_attr stays as it is.
  set_menu(CLIPM_DOMAIN, offered);
}

void clip_ijkslice_sens(int direction, int panel) {
  static const char *const Names[3][2] = {{"J", "K"}, {"I", "K"}, {"I", "J"}};
  if (direction < 0 || direction > 2) return;
  if (panel == 0) {
    set_text(CLIPF_IJK_AXISLBL, 0, Names[direction][0]);
    set_text(CLIPF_IJK_AXISLBL, 1, Names[direction][1]);
  } else if (Clip_section_calls.panel_ijk_axes) {
    Clip_section_calls.panel_ijk_axes(Names[direction][0], Names[direction][1]);
  }
}

// Type 1 makes the grid fields sensitive and locks the extent menu at 1; other types do the
// reverse and leave the menu's value alone. Only controls change, no attribute is stored.
void clip_planetype_sens(int type) {
  sensitive(CLIPS_GRID, type == 1);
  sensitive(CLIPS_PLANE_EXT, type != 1);
  if (type == 1) set_menu(CLIPM_PLANE_EXT, 1);
}

// Reloads the whole working array, so pending edits in it are lost. If the first selected part is
// a clip of this kind, its attributes are taken; otherwise the kind's defaults are, with the
// part's first 45 slots laid over them. A caller that needs a value to survive must save it first,
// as clip_tool_chng does with the domain.
void clip_tool_sens(int kind) {
  float *w = Part_wrking_attr;
  const int first = first_selected_part();
  float part[PART_ATTR_SLOTS];
  if (first >= 0 && part_attributes(first, PART_CLIP, part, nullptr, nullptr, nullptr, 0) == 1 &&
      our_rint(part[CLIP_SLOT_KIND]) == kind) {
    memcpy(w, part, sizeof part);
  } else {
    part_clip_defaults(kind, w);
    if (first >= 0) memcpy(w, part, 45 * sizeof(float));  // the part's general attributes
  }
  clip_toolvals_init(kind, w);
  Shown_kind = kind;
  // The three kinds share one group of fields, so the label of the seventh has to follow the kind.
  if (is_quadric(kind)) set_text(CLIPF_RADANG_LBL, 0, kind == CLIP_TOOL_CONE ? "Angle" : "Radius");
  if (Clip_section_calls.show_kind) Clip_section_calls.show_kind(kind);
  // "Interactive\nTool" and Animation Delta by kind (-1: left as it is).
  static const int Interactive[11] = {1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0};
  static const int Delta[11] = {1, 1, 1, 1, 1, 1, 0, 0, 0, -1, 0};
  // Guards the two table lookups. By now the fields are filled and the kind is shown; a kind
  // outside 0 to 10 only leaves the toggle and delta sensitivity unchanged. Kind 5 turns the
  // toggle off and keeps delta on.
  if (kind < 0 || kind > 10) return;
  Clip_interactive_controls[1].toggle_sensitive = Interactive[kind];
  show_interactive();
  if (Delta[kind] >= 0) sensitive(CLIPS_DELTA, Delta[kind]);
}

// Changes the tool kind of the pending change. The order matters: old flags are dropped, the
// interactive clip is stopped, the kind is stored, and only then are the fields reloaded for it.
void clip_tool_chng(int kind) {
  if (!immediate()) mark(CLIPM_TOOL, 0, 1);
  // The flags refer to slots whose meaning depends on the kind, so those set under the old kind
  // must not be carried into the new one.
  part_clear_chngflags(Part_wrkingchng_flags);
  // The interactive clip runs with the old kind's tool, so it is ended before the new kind is
  // stored.
  if (Clip_interactive_controls[1].toggle) {
    Clip_interactive_controls[1].toggle = 0;
    show_interactive();
    clip_interactive_chng(1, 0, Part_wrking_extnumber, Part_wrking_cnt);
  }
  float v = (float)kind;
  clip_createattr_apply(CLIP_SLOT_KIND, &v);
  // The domain the kind offers, chosen by the store, outlives the reload.
  const float domain = Part_wrking_attr[CLIP_SLOT_DOMAIN];
  clip_tool_sens(kind);
  Part_wrking_attr[CLIP_SLOT_DOMAIN] = domain;
  // Comes after the domain is put back, because it reads that slot from Part_wrking_attr to set
  // the menu.
  clip_domain_sens(kind, Part_default);
}

// Fills the section when the editor opens on a part or on the defaults. Kind and domain are read
// into locals before clip_tool_sens runs, since that call rewrites the working array.
void clip_parts_init(float *attr, char *desc) {
  if (Part_default && desc) desc[0] = '\0';
  const int kind = our_rint(attr[CLIP_SLOT_KIND]);
  const int domain = our_rint(attr[CLIP_SLOT_DOMAIN]);
  set_menu(CLIPM_TOOL, kind);
  set_menu(CLIPM_DOMAIN, domain);
  Clip_interactive_controls[1].toggle_sensitive = domain == 0;
  clip_domain_sens(kind, Part_default);
  int type = get_frame_type(our_rint(attr[SLOT_FRAME]));
  // Coord_type is indexed with rows 0 to 2 here, so an unknown frame type uses the labels of row
  // 0.
  if (type < 0 || type > 2) type = 0;
  for (int k = 0; k < 3; k++) {
    char label[8];
    snprintf(label, sizeof label, "   %s", Coord_type[type][k]);
    set_text(CLIPF_PLANE_LBL, k, label);
  }
  clip_tool_sens(kind);
  part_detedit_sections_init(attr, desc);
  Clip_interactive_controls_rec &c = Clip_interactive_controls[1];
  const int first = Part_wrking_cnt > 0 && Part_wrking_extnumber ? Part_wrking_extnumber[0] : -1;
  // A copy cannot keep the interactive clip on: it is ended for the parts being edited and the
  // toggle is shown off.
  if (first > 0 && part_is_a_copy(first)) {
    clip_interactive_chng(1, 0, Part_wrking_extnumber, Part_wrking_cnt);
    c.toggle = 0;
  } else if (Do_realtime_clips != -1) {
    c.toggle = 1;
    // The running interactive clip is requested again for the first part being edited. With the
    // defaults there is no part to give it, so the toggle alone shows that it is on.
    if (!Part_default && first > 0) clip_interactive_chng(1, 1, &first, 1);
  } else {
    c.toggle = 0;
  }
  show_interactive();
}

// Removes the change marks of the flagged slots. The flags are only read, so resetting them is
// left to the caller, and attr must still hold the kind under which they were set.
void clip_clear_changeindicators(float *attr, int *flags) {
  if (!Clip_section_calls.mark || !flags) return;
  if (flags[CLIP_SLOT_KIND]) mark(CLIPM_TOOL, 0, 0);
  if (flags[CLIP_SLOT_DOMAIN]) mark(CLIPM_DOMAIN, 0, 0);
  if (flags[59] || flags[60] || flags[61]) mark(CLIPF_DELTA, -1, 0);
  const int kind = our_rint(attr[CLIP_SLOT_KIND]);
  // Slots below 45 are general attributes and have no field in this section. Several flagged slots
  // may lead to the same fields, which are then just unmarked again.
  for (int s = 45; s < PART_ATTR_SLOTS; s++) {
    int group, first, count;
    if (!flags[s] || s == CLIP_SLOT_KIND || s == CLIP_SLOT_DOMAIN || (s >= 59 && s <= 61)) continue;
    // Asked with reading false so that only the point that changed is unmarked: for a cylinder,
    // flag 66 clears fields 3 to 5 and leaves the origin's marks.
    if (!slot_fields(kind, s, false, &group, &first, &count)) continue;
    for (int k = first; k < first + count; k++) mark(group, k, 0);
  }
}

// ---- editing -------------------------------------------------------------------------

void clip_fieldgroup_chng(int group, int index, int slot) {
  int g, first, count;
  // Only the subsection of the kind shown can be edited; a field of another
  // group stores nothing.
  if (!slot_fields(our_rint(Part_wrking_attr[CLIP_SLOT_KIND]), slot, true, &g, &first, &count) ||
      g != group || index < first || index >= first + count)
    return;
  // Ten is the largest group, the general quadric. The group is read completely before anything is
  // marked or stored, so one refused field leaves the pending change untouched.
  float v[10] = {0};
  if (!read_fields(group, first, count, v)) return;
  if (!immediate())
    for (int k = 0; k < count; k++) mark(group, first + k, 1);
  // The two range fields stand for the axis now chosen, so the slot passed in is replaced by the
  // first of that axis's pair: axis 2 gives 76.
  if (group == CLIPF_XYZ_MINMAX) {
    const int axis = our_rint(Part_wrking_attr[CLIP_SLOT_AXIS]);
    slot = 72 + 2 * (axis >= 0 && axis <= 2 ? axis : 0);
  }
  clip_createattr_apply(slot, v);
  // Applied at once to the defaults, the editor is filled again from them,
  // and their tool data are read where the tool stands: a typed corner,
  // point, origin or radius would jump back to the tool's.  The fields and
  // the working values keep what was typed, for Set Tool Coords to move
  // the tool there and Create to use.
  if (!Part_default || !immediate() || group == CLIPF_XYZ_MINMAX) return;
  // Slot of the group's first field: slot 67 typed at index 4 of a group read from 0 gives 63, so
  // v[k] belongs to slot 63 + k. The XYZ range has returned above because its slot was already
  // moved to the start of a pair, where this subtraction would not hold.
  const int from = slot - (index - first);
  for (int k = 0; k < count; k++) {
    // A slot that already holds the typed value is left alone, its flag included.
    if (from + k < 0 || from + k >= PART_ATTR_SLOTS || Part_wrking_attr[from + k] == v[k]) continue;
    Part_wrking_attr[from + k] = v[k];
    Part_wrkingchng_flags[from + k] = 1;
    set_floats(group, first + k, &v[k], 1);
  }
}

void clip_menu_chng(int group, int index, float value) {
  if (!immediate()) mark(group, index, 1);
  const int slot = group == CLIPM_DOMAIN     ? CLIP_SLOT_DOMAIN
                   : group == CLIPM_PLANE_TYPE ? CLIP_SLOT_PLANE_TYPE
                   : group == CLIPM_PLANE_EXT  ? CLIP_SLOT_FINITE
                   : group == CLIPM_IJK_SLICE || group == CLIPM_XYZ_SLICE ? CLIP_SLOT_AXIS
                   : group == CLIPF_BOX_INF    ? CLIP_SLOT_BOX_INF + index
                                               : -1;
  // A group without a slot stores nothing.
  if (slot < 0) return;
  clip_createattr_apply(slot, &value);
  const int v = our_rint(value);
  if (group == CLIPM_PLANE_TYPE) clip_planetype_sens(v);
  if (group == CLIPM_IJK_SLICE) clip_ijkslice_sens(v, 0);
  // One pair of range fields serves the three axes: they show the new
  // axis's range, so that Return stores what the fields show for it.
  if (group == CLIPM_XYZ_SLICE && v >= 0 && v <= 2)
    set_floats(CLIPF_XYZ_MINMAX, 0, &Part_wrking_attr[72 + 2 * v], 2);
}

// ---- tool coordinates -----------------------------------------------------------------

int clip_get_coords(int code, int from_menu) {
  const int frame = our_rint(Part_wrking_attr[SLOT_FRAME]);
  int kind = code;
  // From the menu, one code serves all three quadric kinds and the kind shown wins: a cylinder
  // code with the cone section showing reads the cone.
  if (from_menu && is_quadric(code) && is_quadric(Shown_kind)) kind = Shown_kind;
  const bool marks = !immediate();
  auto show = [&](int group, const float *v, int n) {
    set_floats(group, 0, v, n);
    if (marks)
      for (int k = 0; k < n; k++) mark(group, k, 1);
  };
  float cursor[3], line[6], plane[9], coef[4];
  switch (kind) {
    case CLIP_TOOL_LINE:
      getfdbk(frame, cursor, line, plane, coef);
      show(CLIPF_LINE, line, 6);
      // The ends are stored by two calls, matching slot_fields, where each end of a line is a
      // group of its own; the plane's nine numbers go in one call.
      clip_createattr_apply(63, &line[0]);
      clip_createattr_apply(66, &line[3]);
      return 1;
    case CLIP_TOOL_PLANE:
      getfdbk(frame, cursor, line, plane, coef);
      show(CLIPF_PLANE, plane, 9);
      clip_createattr_apply(63, plane);
      return 1;
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_SPHERE: case CLIP_TOOL_CONE:
    case CLIP_TOOL_REVOLUTION: {
      float v[7], radii[REVTOOL_POINTS] = {0}, dist[REVTOOL_POINTS] = {0};
      int n = 0;
      // v is laid out like the seven fields: origin in 0 to 2, axis in 3 to 5, radius or angle in
      // 6.
      getfdbk_curve_tool(frame, &v[0], &v[3], &v[6], radii, dist, &n, kind);
      if (kind == CLIP_TOOL_REVOLUTION) {
        show(CLIPF_REVO, v, 6);
        // Has to run before the points are stored, because the count stored below is the clamped
        // one it leaves in Clip_revo_nptssave.
        revolution_lists(n, radii, dist, false);
        // The points shown are the points stored, so that Apply and Create
        // use what the editor shows.
        float points[20];
        // One block from slot 69: ten radii, then ten distances. The fixed offset and the size of
        // 20 hold only while REVTOOL_POINTS is 10.
        memcpy(points, radii, sizeof radii);
        memcpy(points + 10, dist, sizeof dist);
        clip_createattr_apply(69, points);
        float count = (float)Clip_revo_nptssave;
        clip_createattr_apply(CLIP_SLOT_REV_POINTS, &count);
        clip_createattr_apply(63, v);
      } else {
        show(CLIPF_CYLCONSPH, v, 7);
        clip_createattr_apply(63, v);
        clip_createattr_apply(72, &v[6]);
      }
      return 1;
    }
    // Nothing is read for the general quadric; the call succeeds and leaves fields and attributes
    // unchanged.
    case CLIP_TOOL_QUADRIC:
      return 1;
    default:
      disperr("clip_get_coords(): Bad type given");
      return -1;
  }
}

int clip_set_coords(int code) {
  const int frame = our_rint(Part_wrking_attr[SLOT_FRAME]);
  int kind = code;
  if (is_quadric(code) && is_quadric(Shown_kind)) kind = Shown_kind;
  float cursor[3], line[6], plane[9], coef[4];
  switch (kind) {
    case CLIP_TOOL_LINE: case CLIP_TOOL_PLANE: {
      // The tools are read first because setfdbk takes all four sets: those not edited go back
      // with their present values, and a field that does not exist keeps the tool's coordinate.
      getfdbk(frame, cursor, line, plane, coef);
      float *v = kind == CLIP_TOOL_LINE ? line : plane;
      const int points = kind == CLIP_TOOL_LINE ? 2 : 3;
      // v points into line or plane, so the typed numbers land directly in the array handed to
      // setfdbk. A refusal returns before anything is recorded or moved.
      if (!read_fields(kind == CLIP_TOOL_LINE ? CLIPF_LINE : CLIPF_PLANE, 0, 3 * points, v))
        return -1;
      for (int p = 0; p < points; p++)
        record("%s %s %d %s %s %s", "view_transf:", kind == CLIP_TOOL_LINE ? "line" : "plane",
               p + 1, real_text(v[3 * p], "%f").c, real_text(v[3 * p + 1], "%f").c,
               real_text(v[3 * p + 2], "%f").c);
      setfdbk(frame, cursor, line, plane, coef, 0);
      break;
    }
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_SPHERE: case CLIP_TOOL_CONE:
    case CLIP_TOOL_REVOLUTION: {
      float v[7], radii[REVTOOL_POINTS] = {0}, dist[REVTOOL_POINTS] = {0}, point[3] = {0};
      int n = 0;
      getfdbk_curve_tool(frame, &v[0], &v[3], &v[6], radii, dist, &n, kind);
      if (kind == CLIP_TOOL_REVOLUTION) {
        if (!read_fields(CLIPF_REVO, 0, 6, v)) return -1;
        // The points come from the saved lists, not from fields. Only origin and axis are typed,
        // and v[6] keeps the value read from the tool.
        n = Clip_revo_nptssave;
        memcpy(radii, Clip_revo_radsave, sizeof radii);
        memcpy(dist, Clip_revo_distsave, sizeof dist);
        record("%s %s %s %s %s", "view_transf:", "revolution_origin", real_text(v[0], "%f").c,
               real_text(v[1], "%f").c, real_text(v[2], "%f").c);
        record("%s %s %s %s %s", "view_transf:", "revolution_axis", real_text(v[3], "%f").c,
               real_text(v[4], "%f").c, real_text(v[5], "%f").c);
        // The count is recorded ahead of the points. Point numbers start at 1, and each line gives
        // distance before radius, the reverse of the order in the stored block.
        record("%s %s %d", "view_transf:", "revolution_#_of_points", n);
        for (int i = 0; i < n; i++)
          record("%s %s %d %s %s", "view_transf:", "revolution_point", i + 1,
                 real_text(dist[i], "%f").c, real_text(radii[i], "%f").c);
      } else {
        if (!read_fields(CLIPF_CYLCONSPH, 0, 7, v)) return -1;
        const char *const *words = Quadric_words[kind - CLIP_TOOL_CYLINDER];
        record("%s %s %s %s %s", "view_transf:", words[0], real_text(v[0], "%f").c,
               real_text(v[1], "%f").c, real_text(v[2], "%f").c);
        record("%s %s %s %s %s", "view_transf:", words[1], real_text(v[3], "%f").c,
               real_text(v[4], "%f").c, real_text(v[5], "%f").c);
        record("%s %s %s", "view_transf:", words[2], real_text(v[6], "%f").c);
      }
      setfdbk_curve_tool(frame, &v[0], &v[3], v[6], radii, dist, n, point, 0, kind);
      break;
    }
    default:
      disperr("clip_set_coords(): Bad type given");
      transf_feedback_refresh();
      return -1;
  }
  viewports_display_all();
  transf_feedback_refresh();
  return 1;
}

// ---- parent extents --------------------------------------------------------------------

int clip_ijkparentextents_init(int from_editor) {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  const int r = part_selected_parts_windep(from_editor ? 2 : 0, &count, &internal, &numbers);
  // Taken before the lists are freed. It also turns a failed or empty selection into -1, which the
  // first test below reports.
  int n = r == 1 && count > 0 && numbers ? numbers[0] : -1;
  free(internal);
  free(numbers);
  const char *not_ijk = "Parent part selected is not an IJK structured part.";
  if (n < 0) return disperr("No parts selected."), -1;
  if (count > 1) return disperr("Only one part can be selected."), -1;
  const Part_rec *p = part_by_number(n);
  if (!p) return disperr("No parts selected."), -1;
  if (p->group) return disperr("Can't get information for grouped parts."), -1;
  // An IJK clip is accepted in place of its parent: n is replaced by the first part it was created
  // from, and the extents shown are that part's. Clips of other kinds are refused.
  if (p->type == PART_CLIP) {
    float a[PART_ATTR_SLOTS];
    if (part_attributes(n, PART_CLIP, a, nullptr, nullptr, nullptr, 0) != 1)
      return disperr("Problem getting clip part's attributes."), -1;
    if (our_rint(a[CLIP_SLOT_KIND]) != CLIP_TOOL_IJK) return disperr(not_ijk), -1;
    int parents = 0, *list = nullptr;
    if (get_created_part_list(n, &parents, &list) < 0) return -1;
    n = parents > 0 && list ? list[0] : -1;
    free(list);
    if (n < 0) return disperr(not_ijk), -1;
  } else if (p->type != PART_MODEL) {
    return disperr(not_ijk), -1;
  }
  int v[12];
  // This is also the final test of the part itself: a negative result means it has no IJK range,
  // which covers a model part that is not structured. Of the twelve numbers returned, only the
  // first nine are shown.
  if (ijk_range_part(n, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                     &v[10], &v[11], 0) < 0)
    return disperr(not_ijk), -1;
  for (int k = 0; k < 9; k++) set_int(CLIPF_IJK_EXTENTS, k, "%8d", (float)v[k]);
  return 1;
}

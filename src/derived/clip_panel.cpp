// Clip quick-interaction panel logic (see clip_panel.h).  It owns what the
// panel shows (Clip_panel) and writes the command side's pending change
// (Part_mod_attr, owned by the parts subsystem) for every edit; the target
// of an edit is chosen by intrgenpart_attr_apply.
#include "derived/clip_panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "derived/clip.h"
#include "derived/clip_cmds.h"
#include "derived/clip_interactive.h"
#include "derived/clip_section.h"
#include "derived/intr_part_apply.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"

// Shows one clip's settings, or the clip defaults, in the quick panel and turns each edit into a
// change of them. Filling runs from intrclip_show_parts through intrclip_init_sect to
// intrclip_toolspecific_init, which picks the form of the tool kind, and intrclip_domain_sens,
// which settles the domains. An edit reads its fields, puts flagged values into Part_mod_attr and
// hands them on with apply(). Since begin_edit takes kind and domain from Clip_panel.menu, a new
// menu choice has to be in the record before it runs. Creation works on arrays of its own and goes
// to part_create instead.
Clip_panel_rec Clip_panel = {{}, {CLIP_TOOL_IJK, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}, -1, 1};
Clip_panel_hooks Clip_panel_calls = {};

namespace {

// The record is written before the hook is tried, so the panel's state stays complete when no
// widget layer has set the hook. set_menu and sensitive keep the same order.
void set_text(int field, int index, const char *text) {
  Clip_panel.text[field][index] = text;
  if (Clip_panel_calls.set_text) Clip_panel_calls.set_text(field, index, text);
}

// The format must take one int, because the value is rounded before printing: 12.0 with "%8d"
// gives six blanks and 12.
void set_int(int field, int index, const char *format, float v) {
  char buf[32];
  snprintf(buf, sizeof buf, format, our_rint(v));
  set_text(field, index, buf);
}

// Five significant digits are kept, so 0.123456 shows as 1.2346e-01. Fields that are stored as a
// group go back as they are shown, which means an edit of one can also round its neighbours.
void set_floats(int field, int first, const float *v, int n) {
  for (int k = 0; k < n; k++) {
    char buf[32];
    snprintf(buf, sizeof buf, "%.4e", v[k]);
    set_text(field, first + k, buf);
  }
}

// What a field holds now: the widget's text when there is one.
std::string text_of(int field, int index) {
  char buf[64];
  // The hook reports by its result whether it filled buf. With no hook, or a result of 0, the text
  // last recorded in Clip_panel is used.
  if (Clip_panel_calls.get_text && Clip_panel_calls.get_text(field, index, buf, sizeof buf))
    return buf;
  return Clip_panel.text[field][index];
}

// The panel's numbers of one change, through the shared field reader.
struct Numbers : Field_numbers {
  Numbers() : Field_numbers(Clip_panel_calls.read_number, text_of) {}
};

// A field with nothing but blanks and tabs counts as empty, as does one without a single
// character.
bool is_empty(int field, int index) {
  return text_of(field, index).find_first_not_of(" \t") == std::string::npos;
}

void set_menu(int menu, int value) {
  Clip_panel.menu[menu] = value;
  if (Clip_panel_calls.set_menu) Clip_panel_calls.set_menu(menu, value);
}

void sensitive(int control, int on) {
  Clip_panel.sensitive[control] = on ? 1 : 0;
  if (Clip_panel_calls.sensitive) Clip_panel_calls.sensitive(control, on ? 1 : 0);
}

// Element 0 is the quick panel's side of the pair that clip_interactive.cpp also changes, so a
// call of clip_interactive_chng(0, ...) can alter the toggle seen through this reference.
Clip_interactive_controls_rec &controls() { return Clip_interactive_controls[0]; }

void show_interactive() {
  if (Clip_interactive_calls.show) Clip_interactive_calls.show(0);
}

std::vector<int> main_selection() { return intr_selected_parts(); }

bool any_clip(const std::vector<int> &list) {
  for (int n : list)
    if (get_part_type(n) == PART_CLIP) return true;
  return false;
}

// An empty list gives false. target_attributes relies on that, as it takes list[0] as soon as this
// returns true.
bool all_clips(const std::vector<int> &list) {
  for (int n : list)
    if (get_part_type(n) != PART_CLIP) return false;
  return !list.empty();
}

// The part detail editor is up on its clip section: it holds the
// interactive clip controls.
bool editor_holds_clip() {
  return Part_apply_windep.editor_up && Part_apply_windep.editor_up() &&
         Part_dlog_current == PART_CLIP;
}

// The Tools menu entry of a kind's 3-D tool; 100 switches every tool off.
int tool_of_kind(int kind) {
  switch (kind) {
    case CLIP_TOOL_LINE: return 1;
    case CLIP_TOOL_PLANE: return 2;
    case CLIP_TOOL_CYLINDER: return 4;
    case CLIP_TOOL_SPHERE: return 5;
    case CLIP_TOOL_CONE: return 6;
    case CLIP_TOOL_REVOLUTION: return 7;
    default: return 100;
  }
}

// Anything outside 0..2 becomes axis 0, which keeps the slot arithmetic inside the three minimum
// and maximum pairs: axis 2 reaches offsets 4 and 5 of the XYZ range, while a stray 3 would reach
// 6 and 7.
int axis_of(float v) {
  const int a = our_rint(v);
  return a >= 0 && a <= 2 ? a : 0;
}

// What an edit reaches: the selected clip parts' first, or the defaults.
void target_attributes(float *a) {
  const std::vector<int> list = main_selection();
  // With several clips selected the first one stands for all of them. A mixed or empty selection
  // gives -1, the defaults, and these are also read when the part's own attributes can't be had.
  const int part = all_clips(list) ? list[0] : -1;
  if (part_attributes(part, PART_CLIP, a, nullptr, nullptr, nullptr, 0) != 1)
    part_attributes(-1, PART_CLIP, a, nullptr, nullptr, nullptr, 0);
}

// Every edit first stores the kind "Use Tool" shows and the domain shown
// with it: a kind chosen with a clip part selected may have moved the domain
// to one the kind allows (a box is never an intersection), and the part
// takes the two together, as the panel shows them.
void begin_edit() {
  Part_mod_attr[CLIP_SLOT_KIND] = (float)Clip_panel.menu[CLIPP_M_TYPE];
  Part_modchng_flags[CLIP_SLOT_KIND] = 1;
  Part_mod_attr[CLIP_SLOT_DOMAIN] = (float)Clip_panel.menu[CLIPP_M_DOMAIN];
  Part_modchng_flags[CLIP_SLOT_DOMAIN] = 1;
}

void store(int slot, float v) {
  Part_mod_attr[slot] = v;
  Part_modchng_flags[slot] = 1;
}

int apply() { return intrgenpart_attr_apply(PART_CLIP); }

// The panel filled from the clip defaults as they now are.
void show_defaults() {
  float a[PART_ATTR_SLOTS];
  if (part_attributes(-1, PART_CLIP, a, nullptr, nullptr, nullptr, 0) != 1) return;
  const int kind = our_rint(a[CLIP_SLOT_KIND]);
  set_menu(CLIPP_M_TYPE, kind);
  set_menu(CLIPP_M_DOMAIN, our_rint(a[CLIP_SLOT_DOMAIN]));
  Clip_panel.showing_defaults = 1;
  intrclip_toolspecific_init(kind, a);
  // This has to follow the set_menu of the domain, because it tests the domain the menu holds and
  // may replace it. The flag 1 says that defaults are shown, which lets in/out stay on offer.
  intrclip_domain_sens(kind, 1);
}

}  // namespace

// ---- filling -------------------------------------------------------------------------

void intrclip_show_parts(int count, const int *numbers) {
  // A list holding just -1 means that no part is selected. One part of another type among the
  // clips is enough to show the defaults instead.
  bool clips = count > 0 && numbers && !(count == 1 && numbers[0] == -1);
  for (int k = 0; clips && k < count; k++)
    if (get_part_type(numbers[k]) != PART_CLIP) clips = false;
  const int defaults = -1;
  if (clips)
    intrclip_init_sect(count, numbers);
  else
    intrclip_init_sect(1, &defaults);
}

void intrclip_init_sect(int count, const int *numbers) {
  if (count < 1 || !numbers) return;
  const int first = numbers[0];
  const bool defaults = first == -1;
  float a[PART_ATTR_SLOTS];
  // Leaving here, before anything is set, keeps the panel on its former contents when the part
  // can't be read.
  if (part_attributes(first, PART_CLIP, a, nullptr, nullptr, nullptr, 0) != 1) return;
  Clip_panel.showing_defaults = defaults;
  const int kind = our_rint(a[CLIP_SLOT_KIND]);
  set_menu(CLIPP_M_TYPE, kind);
  set_menu(CLIPP_M_DOMAIN, our_rint(a[CLIP_SLOT_DOMAIN]));
  intrclip_toolspecific_init(kind, a);
  // The defaults are ruled out first, so part_is_a_copy is not asked about -1. A copy gets the
  // whole panel greyed, and its interactive clip is ended below.
  const bool copy = !defaults && part_is_a_copy(first);
  sensitive(CLIPP_S_PANEL, !copy);
  Clip_interactive_controls_rec &c = controls();
  if (copy) {
    c.toggle = 0;
    show_interactive();
    clip_interactive_chng(0, 0, numbers, count);
  } else if (editor_holds_clip()) {
    // Only this panel's controls are cleared. The interactive clip itself isn't ended, since the
    // editor may be the side that runs it.
    c.toggle = 0;
    c.toggle_sensitive = 0;
    c.sliders_sensitive = 0;
    show_interactive();
  } else if (Do_realtime_clips == -1) {
    c.toggle = 0;
    show_interactive();
  } else {
    // An interactive clip is running at this point. It ends when the defaults are shown, otherwise
    // it moves to the first part. Only that one number is passed, because clip_interactive_chng
    // refuses a count above 1, as a selection of three clips would give.
    c.toggle = 1;
    show_interactive();
    if (defaults) {
      clip_interactive_chng(0, 0, numbers, count);
      c.toggle = 0;
      show_interactive();
    } else {
      clip_interactive_chng(0, 1, &first, 1);
    }
  }
  intrclip_domain_sens(kind, defaults);
}

void intrclip_toolspecific_init(int kind, const float *a) {
  Clip_interactive_controls_rec &c = controls();
  // Domain 0 is intersect. Planes, cylinders, spheres and cones can be dragged interactively only
  // with that domain, whereas lines and IJK and XYZ slices can with any. The other kinds handled
  // below keep the toggle grey.
  const bool intersect = our_rint(a[CLIP_SLOT_DOMAIN]) == 0;
  auto rules = [&](bool toggle, bool location) {
    // Whatever the kind allows, the toggle stays grey while the detail editor is up on its clip
    // section, so that the two sides don't both offer the interactive clip.
    c.toggle_sensitive = toggle && !editor_holds_clip();
    show_interactive();
    sensitive(CLIPP_S_LOCATION, location);
  };
  switch (kind) {
    case CLIP_TOOL_LINE:
      rules(true, true);
      set_int(CLIPP_LINE_POINTS, 0, "%d", a[CLIP_SLOT_LINE_POINTS]);
      break;
    case CLIP_TOOL_PLANE: {
      rules(intersect, true);
      const int type = our_rint(a[CLIP_SLOT_PLANE_TYPE]) == 1 ? 1 : 0;
      set_menu(CLIPP_M_PLANE_TYPE, type);
      set_menu(CLIPP_M_PLANE_EXT, our_rint(a[CLIP_SLOT_FINITE]) == 0 ? 0 : 1);
      // This comes after the extent menu is set from the part, because type 1 forces the extent to
      // 1 and would otherwise be overwritten by the stored value.
      intrclip_planetype_sens(type);
      set_int(CLIPP_GRID, 0, "%d", a[CLIP_SLOT_GRID_X]);
      set_int(CLIPP_GRID, 1, "%d", a[CLIP_SLOT_GRID_Y]);
      break;
    }
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_SPHERE: case CLIP_TOOL_CONE:
      rules(intersect, true);
      break;
    case CLIP_TOOL_REVOLUTION:
      rules(false, true);
      break;
    case CLIP_TOOL_1D_PART:
      rules(false, false);
      set_int(CLIPP_REV_PART, 0, "%5d", a[CLIP_SLOT_REV_PART]);
      set_floats(CLIPP_REV_COORD, 0, &a[SLOT_TOOL_P1], 6);
      break;
    case CLIP_TOOL_IJK: {
      rules(true, false);
      const int axis = axis_of(a[CLIP_SLOT_AXIS]);
      set_menu(CLIPP_M_IJK_SLICE, axis);
      clip_ijkslice_sens(axis, 1);
      set_int(CLIPP_IJK_VALUE, 0, "%8d", a[CLIP_SLOT_VALUE]);
      // Slots 94..99 go to fields 0..5 in order. intrclip_ijktext_chng writes them back in the
      // same order, so the two must change together.
      for (int k = 0; k < 6; k++) set_int(CLIPP_IJK_RANGE, k, "%8d", a[94 + k]);
      break;
    }
    case CLIP_TOOL_XYZ: {
      rules(true, false);
      const int axis = axis_of(a[CLIP_SLOT_AXIS]);
      set_menu(CLIPP_M_XYZ_SLICE, axis);
      set_floats(CLIPP_XYZ_VALUE, 0, &a[CLIP_SLOT_VALUE], 1);
      set_floats(CLIPP_XYZ_RANGE, 2, &a[SLOT_CLIP_XYZ_STEP], 1);
      // The group holds minimum, maximum and step in fields 0, 1 and 2, but only the minimum and
      // maximum depend on the axis. For axis 1 they come from offsets 2 and 3 of the range slots.
      set_floats(CLIPP_XYZ_RANGE, 0, &a[SLOT_CLIP_XYZ_RANGE + 2 * axis], 2);
      break;
    }
    case CLIP_TOOL_XYZ_BOX:
      rules(false, false);
      for (int k = 0; k < 6; k++) set_text(CLIPP_BOX_INF, k, a[CLIP_SLOT_BOX_INF + k] != 0 ? "1" : "0");
      set_floats(CLIPP_BOX, 0, &a[SLOT_TOOL_P1], 6);
      break;
    case CLIP_TOOL_QUADRIC:  // typed in the detail editor: no tool to move or place
      rules(false, false);
      break;
    default:
      break;
  }
  Clip_panel.form = kind;
  if (Clip_panel_calls.show_form) Clip_panel_calls.show_form(kind);
}

// Type 1 works with the grid counts and has a fixed extent, so the grid opens, the extent greys
// and its menu goes to 1. The other type reverses the two sensitivities and leaves the extent as
// it is.
void intrclip_planetype_sens(int type) {
  sensitive(CLIPP_S_GRID, type == 1);
  sensitive(CLIPP_S_EXTENT, type != 1);
  if (type == 1) set_menu(CLIPP_M_PLANE_EXT, 1);
}

void intrclip_domain_sens(int kind, int defaults_flag) {
  for (int d = 0; d < 4; d++)
    sensitive(CLIPP_S_DOMAIN_ROW + d, clip_domain_offered(kind, defaults_flag, d) == d);
  const int shown = Clip_panel.menu[CLIPP_M_DOMAIN];
  const int chosen = clip_domain_offered(kind, defaults_flag, shown);
  // Only the menu moves here and nothing is stored. The part gets the replacement domain with the
  // next edit, through begin_edit.
  if (chosen != shown) set_menu(CLIPP_M_DOMAIN, chosen);
}

// ---- tool kind, create -----------------------------------------------------------------

void intrclip_setup_toolattrs(int kind, float *a, int *flags, int frame) {
  // Values and flags are set together, because only flagged slots count as changed. Kinds without
  // a 3-D tool never reach this and leave both arrays as they were.
  auto put = [&](int slot, const float *v, int n) {
    for (int k = 0; k < n; k++) a[slot + k] = v[k], flags[slot + k] = 1;
  };
  float cursor[3], line[6], plane[9], coef[4];
  switch (kind) {
    case CLIP_TOOL_LINE:
      getfdbk(frame, cursor, line, plane, coef);
      put(SLOT_TOOL_P1, line, 6);
      break;
    case CLIP_TOOL_PLANE:
      getfdbk(frame, cursor, line, plane, coef);
      put(SLOT_TOOL_P1, plane, 9);
      break;
    case CLIP_TOOL_CYLINDER: case CLIP_TOOL_SPHERE: case CLIP_TOOL_CONE:
    case CLIP_TOOL_REVOLUTION: {
      float origin[3], axis[3], size = 0, radii[REVTOOL_POINTS] = {}, dist[REVTOOL_POINTS] = {};
      int n = 0;
      getfdbk_curve_tool(frame, origin, axis, &size, radii, dist, &n, kind);
      put(SLOT_TOOL_P1, origin, 3);
      put(SLOT_TOOL_P2, axis, 3);
      if (kind != CLIP_TOOL_REVOLUTION) {
        put(SLOT_TOOL_RADIUS, &size, 1);
        break;
      }
      // The count is limited before it is stored and used, so it always matches the number of
      // distances and radii copied and can't run past the two local arrays. A negative count
      // becomes 0, with no profile points.
      if (n < 0) n = 0;
      if (n > REVTOOL_POINTS) n = REVTOOL_POINTS;
      const float count = (float)n;
      put(SLOT_REV_COUNT, &count, 1);
      put(CLIP_SLOT_REV_DIST, dist, n);
      put(CLIP_SLOT_REV_RADII, radii, n);
      break;
    }
    default:
      break;
  }
}

void intrclip_type_chngdefault(int kind) {
  set_menu(CLIPP_M_TYPE, kind);
  // A single clip anywhere in the selection is enough to leave the defaults alone. The other
  // branch then fills the form from local arrays, and Part_mod_attr isn't touched.
  if (!any_clip(main_selection())) {
    // The defaults take the kind with the tool where it now is.
    float d[PART_ATTR_SLOTS];
    part_attributes(-1, PART_CLIP, d, nullptr, nullptr, nullptr, 0);
    store(CLIP_SLOT_KIND, (float)kind);
    intrclip_setup_toolattrs(kind, Part_mod_attr, Part_modchng_flags, our_rint(d[SLOT_FRAME]));
    apply();
    // The defaults are read again after the change, so the panel shows what was really stored and
    // not just what was asked for.
    show_defaults();
  } else {
    // Nothing is applied yet: the kind is shown as new clips would get it.
    float a[PART_ATTR_SLOTS];
    int flags[PART_ATTR_SLOTS] = {};
    part_clip_defaults(kind, a);
    intrclip_setup_toolattrs(kind, a, flags, our_rint(a[SLOT_FRAME]));
    intrclip_toolspecific_init(kind, a);
    intrclip_domain_sens(kind, 0);
  }
  // The tool is switched only after its position has been taken above. A kind without a tool, such
  // as an IJK slice, gives 100 and turns the tools off.
  tools_manage_oneatatime(tool_of_kind(kind));
}

void intrclip_type_chng(int kind) {
  const std::vector<int> list = main_selection();
  float target[PART_ATTR_SLOTS];
  target_attributes(target);
  // The interactive clip was started for the old kind, so it is ended before the kind changes.
  // Choosing the kind the part already has leaves it running. The target was read earlier, as
  // apply() would make the two kinds equal.
  if (all_clips(list) && our_rint(target[CLIP_SLOT_KIND]) != kind && controls().toggle) {
    controls().toggle = 0;
    show_interactive();
    clip_interactive_chng(0, 0, list.data(), (int)list.size());
  }
  store(CLIP_SLOT_KIND, (float)kind);
  store(CLIP_SLOT_DOMAIN, (float)Clip_panel.menu[CLIPP_M_DOMAIN]);
  intrclip_setup_toolattrs(kind, Part_mod_attr, Part_modchng_flags, our_rint(target[SLOT_FRAME]));
  apply();
  tools_manage_oneatatime(tool_of_kind(kind));
}

int intrclip_create() {
  std::vector<int> list = main_selection();
  if (list.empty()) {
    disperr("Please select a part to create with.  This part will be the parent part.");
    return -1;
  }
  const int kind = Clip_panel.menu[CLIPP_M_TYPE];
  // Every number the kind's form shows is read, typed without Enter too:
  // the first refused stops the creation.  The value and an XYZ slice's
  // slider range and step go with the new clip.
  Numbers value_of;
  float typed = 0.0f, range[3] = {};
  if (kind == CLIP_TOOL_IJK || kind == CLIP_TOOL_XYZ)
    typed = value_of(kind == CLIP_TOOL_IJK ? CLIPP_IJK_VALUE : CLIPP_XYZ_VALUE, 0);
  if (kind == CLIP_TOOL_XYZ)
    for (int k = 0; k < 3; k++) range[k] = value_of(CLIPP_XYZ_RANGE, k);
  if (!value_of.ok()) return -1;
  // The defaults of the kind: an IJK clip's ranges come from its parent.
  float base[PART_ATTR_SLOTS], values[PART_ATTR_SLOTS];
  int flags[PART_ATTR_SLOTS] = {};
  part_clip_defaults(kind, base);
  // The values start as a copy of the defaults, so the slots left unflagged hold the same numbers
  // in both arrays.
  memcpy(values, base, sizeof values);
  values[CLIP_SLOT_KIND] = (float)kind;
  values[CLIP_SLOT_DOMAIN] = (float)Clip_panel.menu[CLIPP_M_DOMAIN];
  flags[CLIP_SLOT_KIND] = flags[CLIP_SLOT_DOMAIN] = 1;
  if (kind == CLIP_TOOL_IJK || kind == CLIP_TOOL_XYZ) {
    values[CLIP_SLOT_VALUE] = typed;
    flags[CLIP_SLOT_VALUE] = 1;
  }
  if (kind == CLIP_TOOL_XYZ) {
    const int first = SLOT_CLIP_XYZ_RANGE + 2 * axis_of((float)Clip_panel.menu[CLIPP_M_XYZ_SLICE]);
    values[first] = range[0];
    values[first + 1] = range[1];
    values[SLOT_CLIP_XYZ_STEP] = range[2];
    flags[first] = flags[first + 1] = flags[SLOT_CLIP_XYZ_STEP] = 1;
  }
  intrclip_setup_toolattrs(kind, values, flags, our_rint(base[SLOT_FRAME]));
  char desc[PART_DESC_TEXT] = "";
  part_create(PART_CLIP, (int)list.size(), list.data(), 0, base, values, desc, nullptr, flags, 0, 0);
  // The outcome is read from this global after the call. A failed creation returns before the
  // refresh, which is meant for new parts.
  if (Part_create_error == 1) return -1;
  part_refresh_after_create(PART_CLIP, 1);
  return 1;
}

// ---- value edits ---------------------------------------------------------------------

void intrclip_linepts_chng() {
  begin_edit();
  if (is_empty(CLIPP_LINE_POINTS, 0)) return;
  Numbers value_of;
  const float points = value_of(CLIPP_LINE_POINTS, 0);
  if (!value_of.ok()) return;
  store(CLIP_SLOT_LINE_POINTS, points);
  apply();
}

void intrclip_planegridxy_chng() {
  begin_edit();
  // The two grid counts are applied as a pair, so one blank field holds back both.
  if (is_empty(CLIPP_GRID, 0) || is_empty(CLIPP_GRID, 1)) return;
  Numbers value_of;
  const float x = value_of(CLIPP_GRID, 0), y = value_of(CLIPP_GRID, 1);
  if (!value_of.ok()) return;
  store(CLIP_SLOT_GRID_X, x);
  store(CLIP_SLOT_GRID_Y, y);
  apply();
}

void intrclip_planetype_chng(int type) {
  Clip_panel.menu[CLIPP_M_PLANE_TYPE] = type;
  begin_edit();
  store(CLIP_SLOT_PLANE_TYPE, (float)type);
  // The extent is stored with the type so that the part agrees with the panel, where
  // intrclip_planetype_sens sets the greyed extent menu to 1.
  if (type == 1) store(CLIP_SLOT_FINITE, 1.0f);
  apply();
  intrclip_planetype_sens(type);
}

void intrclip_planeextent_chng(int extent) {
  Clip_panel.menu[CLIPP_M_PLANE_EXT] = extent;
  begin_edit();
  store(CLIP_SLOT_FINITE, (float)extent);
  apply();
}

void intrclip_domain_chng(int domain) {
  Clip_panel.menu[CLIPP_M_DOMAIN] = domain;
  begin_edit();
  store(CLIP_SLOT_DOMAIN, (float)domain);
  apply();
}

// Reads n fields of group from index 0 into slots from first, then applies
// them; nothing changes when one is refused.
void store_fields(int group, int n, int first) {
  Numbers value_of;
  // Six is the largest group passed here, for coordinates, IJK ranges and box limits. A longer
  // group needs a larger array.
  float v[6];
  for (int k = 0; k < n; k++) v[k] = value_of(group, k);
  if (!value_of.ok()) return;
  begin_edit();
  for (int k = 0; k < n; k++) store(first + k, v[k]);
  apply();
}

// The slot number only tells which group was edited. The part number goes alone, and any other
// slot stores all six coordinates, so each of them must hold a readable number.
void intrclip_1dparttext_chng(int datum) {
  if (datum == CLIP_SLOT_REV_PART)
    store_fields(CLIPP_REV_PART, 1, CLIP_SLOT_REV_PART);
  else
    store_fields(CLIPP_REV_COORD, 6, SLOT_TOOL_P1);
}

void intrclip_ijktext_chng(int datum) {
  if (datum == CLIP_SLOT_VALUE)
    store_fields(CLIPP_IJK_VALUE, 1, CLIP_SLOT_VALUE);
  else
    store_fields(CLIPP_IJK_RANGE, 6, 94);
}

void intrclip_ijkslice_chng(int axis) {
  Clip_panel.menu[CLIPP_M_IJK_SLICE] = axis;
  begin_edit();
  store(CLIP_SLOT_AXIS, (float)axis);
  apply();
  clip_ijkslice_sens(axis, 1);
}

void intrclip_xyztext_chng(int datum) {
  if (datum == CLIP_SLOT_VALUE) {
    store_fields(CLIPP_XYZ_VALUE, 1, CLIP_SLOT_VALUE);
    return;
  }
  Numbers value_of;
  // The step is shared by the three axes and has one slot. The minimum and maximum go to the pair
  // of the axis in the slice menu, so for axis 2 they land at offsets 4 and 5.
  if (datum == SLOT_CLIP_XYZ_STEP) {
    const float step = value_of(CLIPP_XYZ_RANGE, 2);
    if (!value_of.ok()) return;
    begin_edit();
    store(SLOT_CLIP_XYZ_STEP, step);
  } else {
    // The range's minimum and maximum are read together.
    const float lo = value_of(CLIPP_XYZ_RANGE, 0), hi = value_of(CLIPP_XYZ_RANGE, 1);
    if (!value_of.ok()) return;
    begin_edit();
    const int first = SLOT_CLIP_XYZ_RANGE + 2 * axis_of((float)Clip_panel.menu[CLIPP_M_XYZ_SLICE]);
    store(first, lo);
    store(first + 1, hi);
  }
  apply();
}

void intrclip_xyzslice_chng(int axis) {
  Clip_panel.menu[CLIPP_M_XYZ_SLICE] = axis;
  begin_edit();
  store(CLIP_SLOT_AXIS, (float)axis);
  apply();
  // One pair of range fields serves the three axes: they show the new
  // axis's range, so that Return stores what they show for it.
  float a[PART_ATTR_SLOTS];
  // Reading after apply() gives the range as the target now has it. With several clips selected,
  // the fields show that of the first.
  target_attributes(a);
  set_floats(CLIPP_XYZ_RANGE, 0, &a[SLOT_CLIP_XYZ_RANGE + 2 * axis_of((float)axis)], 2);
}

void intrclip_boxtggl_chng(int slot, int on) {
  // The slot doubles as an index into the six text entries, so one outside the group is dropped
  // before it is used.
  if (slot < CLIP_SLOT_BOX_INF || slot > CLIP_SLOT_BOX_INF + 5) return;
  Clip_panel.text[CLIPP_BOX_INF][slot - CLIP_SLOT_BOX_INF] = on ? "1" : "0";
  begin_edit();
  store(slot, on ? 1.0f : 0.0f);
  apply();
}

void intrclip_boxtext_chng(int) { store_fields(CLIPP_BOX, 6, SLOT_TOOL_P1); }

void intrclip_interactive_chng(int on) {
  const std::vector<int> list = main_selection();
  if (list.empty()) {
    controls().toggle = 0;
    show_interactive();
    disperr("Must have a Clip part selected.");
    return;
  }
  // The whole selection is passed on. With two or more parts, switching on is refused there with
  // its own message, and the toggle goes back off.
  clip_interactive_chng(0, on, list.data(), (int)list.size());
}

// These numbers differ from those of tool_of_kind and can't be exchanged with them. Each kind with
// a tool is two higher here, such as 1 and 3 for the line or 7 and 9 for the revolution, and a
// kind without one gives 0 instead of 100.
int intrclip_toollocation_mode(int kind) {
  switch (kind) {
    case CLIP_TOOL_LINE: return 3;
    case CLIP_TOOL_PLANE: return 4;
    case CLIP_TOOL_CYLINDER: return 6;
    case CLIP_TOOL_SPHERE: return 7;
    case CLIP_TOOL_CONE: return 8;
    case CLIP_TOOL_REVOLUTION: return 9;
    default: return 0;
  }
}

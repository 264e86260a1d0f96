// Display switches, engine side (see display_toggles.h).  Changes
// Lighting_two_lights and Hidden_line_rebuild_mark (model/display_toggles.h)
// and the other switches through the operations below only.  The
// rebuilds go through the part builders, which pick the GL context
// themselves; the label-list deletions and the solid-object frees enter
// display 1's context while two displays are in use.
#include "render/display_toggles.h"

#include <GL/gl.h>

#include "base/hooks.h"
#include "client/interf_settings.h"
#include "base/screen.h"
#include "flow/anim_trace.h"
#include "interact/tools.h"
#include "model/annotation.h"
#include "palette/palette_attr.h"
#include "model/part_attr.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "model/part_table.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/glyphs.h"
#include "render/hidden_line.h"
#include "render/labels.h"
#include "render/line.h"
#include "render/solid.h"
#include "render/transparent.h"
#include "model/variables.h"
#include "view/viewports.h"

// ---- the calls, real or a test's -------------------------------------------------

static const Display_toggle_calls *Calls = nullptr;

// Keeps the pointer, not a copy, so the table must stay alive while it is in use. The wrappers
// below test the table and then their own entry, so a partly filled table replaces only the calls
// it names; null brings the real ones back.
void display_toggle_calls(const Display_toggle_calls *calls) { Calls = calls; }

static void redraw() {
  if (Calls && Calls->redraw) return Calls->redraw();
  redraw_all();
}

// Takes the part's number (p->number), not its index in the part table; rebuild_solid and
// build_label do the same.
static void rebuild_lines(int n) {
  if (Calls && Calls->make_part) return Calls->make_part(n);
  make_part(n);
}

static void rebuild_solid(int n) {
  if (Calls && Calls->make_part_solid) return Calls->make_part_solid(n);
  make_part_solid(n);
}

// Takes the table index i, unlike the rebuild wrappers, which take the part's number.
static void free_solid(int i) {
  if (Calls && Calls->delete_solid) return Calls->delete_solid(i);
  delete_display_lists_for_part(i, 1, 1);
}

static void build_label(int kind, int n) {
  if (Calls && Calls->build_label) return Calls->build_label(kind, n);
  build_labels_of_kind(kind, n);
}

// With no GL context ready the real call does nothing, and an id that is not a list is skipped.
static void delete_list(unsigned int id) {
  if (Calls && Calls->delete_list) return Calls->delete_list(id);
  if (gwin_gl_ready() && glIsList(id)) glDeleteLists(id, 1);
}

// ---- the part table --------------------------------------------------------------

// Loaded parts: every record below Num_p_loaded except the group records.
static bool loaded_part(int i) { return parts[i] && !parts[i]->group; }

// Rounds the stored attribute so that it can be compared with integer codes.
static int slot(const Part_rec *p, int s) { return our_rint(p->attributes[s]); }

static bool represented(const Part_rec *p) { return slot(p, SLOT_ELT_REP) != ELT_REP_NOT_LOADED; }

// Parts with a solid object under shaded display: loaded, hidden surface
// on, and none of contours, vector arrows and tensor glyphs.
static bool shaded_part(const Part_rec *p) {
  return represented(p) && p->attributes[SLOT_HIDDEN_SURFACE] != 0 && p->type != PART_CONTOUR &&
         p->type != PART_ARROW && p->type != PART_TENSOR;
}

// A negative id is the mark. Zero stays zero and a marked id stays marked, so repeated calls do no
// harm: 7 becomes -7 and then stays -7.
static void mark_point_cloud(Part_rec *p) {
  if (p->bbox_list > 0) p->bbox_list = -p->bbox_list;
}

// ---- shaded display, static lighting, hidden line ---------------------------------

void solid(int on) {
  // The old value picks the work: only 1 to 0 and 0 to 1 touch the parts and redraw. Any other
  // call, such as 1 to 1, just stores the value.
  int old = Solidt;
  Solidt = on;
  if (old == 1 && on == 0) {
    int switched = display_lists_context_enter();
    for (int i = 0; i < Num_p_loaded; i++) {
      if (!loaded_part(i)) continue;
      Part_rec *p = parts[i];
      if (!p->solid_built || !represented(p)) continue;
      p->solid_built = 0;
      free_solid(i);
      mark_point_cloud(p);
      // Discrete parts are left out here because the second loop rebuilds them all; otherwise they
      // would be rebuilt twice.
      if (slot(p, SLOT_NODE_TYPE) == 2 && p->type != PART_DISCRETE) rebuild_lines(p->number);
    }
    // Runs over every record, including the groups and the unrepresented parts passed over above,
    // so that no solid_built flag survives the switch.
    for (int i = 0; i < Num_p_loaded; i++) {
      if (!parts[i]) continue;
      parts[i]->solid_built = 0;
      if (parts[i]->type == PART_DISCRETE) rebuild_lines(parts[i]->number);
    }
    // Hands back what the enter call returned; the two must stay paired around both loops.
    display_lists_context_leave(switched);
    redraw();
  } else if (old == 0 && on == 1) {
    for (int i = 0; i < Num_p_loaded; i++) {
      if (!loaded_part(i) || !shaded_part(parts[i])) continue;
      rebuild_solid(parts[i]->number);
      // The replay picks a part's solid object only while this flag is set, so it goes up once the
      // rebuild has run.
      parts[i]->solid_built = 1;
      mark_point_cloud(parts[i]);
    }
    redraw();
  }
}

void light_soft_toggle(int on) {
  if (Software_light == 0 && on == 1) Software_light = 1;
  else if (Software_light == 1 && on == 0) Software_light = 0;
  // Past this point the solids are rebuilt even when the switch did not change; without shaded
  // display only the flag is kept.
  if (Solidt != 1) return;
  for (int i = 0; i < Num_p_loaded; i++)
    if (loaded_part(i) && shaded_part(parts[i])) rebuild_solid(parts[i]->number);
  redraw();
}

// Records whose line objects carry the overlay colour: hidden line exactly
// 1.0 and coloured by a variable while fringes are on.
static void rebuild_overlay_parts() {
  // Tests for null only, so group records are rebuilt too, unlike in the loops that use
  // loaded_part.
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (p && p->attributes[SLOT_HIDDEN_LINE] == 1.0f && p->attributes[SLOT_COLORBY_PALETTE] != 0 &&
        Fringt)
      rebuild_lines(p->number);
  }
}

void toggle_hidden_line(int on) {
  // In this mode the value is stored as given, with no rebuild and no change to the rebuild mark.
  if (Sleazy_hidden_line == 0) {
    Hlinet = on;
  } else if (Hlinet == 0 && on != 0) {
    float r, g, b;
    int specified = 0;
    // Only the specified result matters here; the colour itself is not used.
    hidden_line_colors(&r, &g, &b, &specified, 0);
    Hlinet = 1;
    if (specified) {
      // Remembers that lines were rebuilt for the overlay, so that switching off rebuilds them
      // again only in that case. The mark is 1 during both rebuilds, while Hlinet already holds
      // the new state: set before the first, cleared after the second.
      Hidden_line_rebuild_mark = 1;
      rebuild_overlay_parts();
    }
  } else if (Hlinet == 1 && on == 0) {
    Hlinet = 0;
    if (Hidden_line_rebuild_mark) {
      rebuild_overlay_parts();
      Hidden_line_rebuild_mark = 0;
    }
  }
  redraw();
}

// ---- labels ----------------------------------------------------------------------

// kind 0 node, 1 element, 2 part labels.
static void label_toggle(int kind, int *flag, int on) {
  static const int attr_slot[3] = {SLOT_LABEL_NODE, SLOT_LABEL_ELT, SLOT_LABEL_PART};
  if (*flag == 1 && on == 0) {
    int switched = display_lists_context_enter();
    for (int i = 0; i < Num_p_loaded; i++) {
      if (!loaded_part(i)) continue;
      Part_rec *p = parts[i];
      unsigned int *list = kind == 0   ? &p->node_label_list
                           : kind == 1 ? &p->elem_label_list
                                       : &p->part_label_list;
      // Part labels are dropped whatever their attribute says; a node or element list goes only
      // when its attribute is non-zero.
      if (*list == 0 || (kind != 2 && p->attributes[attr_slot[kind]] == 0)) continue;
      // The id is zeroed along with the deletion, so a later switch-off does not delete a list id
      // that may since have been reused.
      delete_list(*list);
      *list = 0;
    }
    display_lists_context_leave(switched);
  } else if (*flag == 0 && on == 1) {
    *flag = 1;  // the builders compile nothing while the kind is off
    for (int i = 0; i < Num_p_loaded; i++)
      if (loaded_part(i) && parts[i]->attributes[attr_slot[kind]] != 0)
        build_label(kind, parts[i]->number);
  }
  *flag = on;
  redraw();
}

void node_toggle(int on) { label_toggle(0, &Labnod, on); }
void elem_toggle(int on) { label_toggle(1, &Labele, on); }
void part_toggle(int on) { label_toggle(2, &Labprt, on); }

// ---- projection, clip plane, tools ---------------------------------------------------

void pers_toggle(int on) {
  if (on == 0 && Person) Person = 0;
  else if (on == 1 && Person == 0) Person = 1;
  // fix_up_viewport is given no viewport, so the loop steps Viewport_current through the active
  // ones in display order and then puts the caller's back.
  int current = Viewport_current;
  for (int k = 0; k < Num_active_viewports; k++) {
    Viewport_current = Viewport_display_order[k];
    fix_up_viewport(1);
  }
  Viewport_current = current;
  redraw();
}

void user_clip_toggle(int on) {
  // The GL state changes only on a real transition. Without a ready context the flag is still
  // stored.
  if (Plane_clipp_toggle == 0 && on == 1) {
    Plane_clipp_toggle = 1;
    if (gwin_gl_ready()) glEnable(GL_CLIP_PLANE0);
  } else if (Plane_clipp_toggle != 0 && on == 0) {
    Plane_clipp_toggle = 0;
    if (gwin_gl_ready()) glDisable(GL_CLIP_PLANE0);
  }
  redraw();
}

void widget_toggle(int kind, int value) {
  // An unknown kind changes no switch, but the menu and the picture are still refreshed.
  if (kind == 3) Curson = value;
  else if (kind == 5) Planon = value;
  else if (kind == 4) Lineon = value;
  else if (kind == 6) Curve_clip_tool = value;
  tools_menu_init();
  // The hook may be unset.
  if (Main_tooltggls_windep) Main_tooltggls_windep();
  redraw();
}

// ---- legend, text, traces ------------------------------------------------------------

void legend_toggle(int on) {
  Legenf = on;
  redraw();
}

void text_togg(int on) {
  Txttog = on;
  redraw();
}

void auto_legend_replace_toggle(int on) {
  Auto_legend_replace = on;
  check_auto_legend_replace();
  if (Var_avail_cnt > 2) redraw();
}

int animt_toggle(int on) {
  if (on == 1 && Anitrt == 0) {
    Anitrt = 1;
    // Switching on passes the initialiser's result to the caller and does not redraw here; every
    // other path returns 1.
    return init_ani_trace();
  }
  if (on == 0 && Anitrt == 1) {
    Anitrt = 0;
    redraw();
  }
  return 1;
}

// ---- accessors -----------------------------------------------------------------------

int box_toggle(int *value, int mode) {
  if (mode != 1) {
    *value = Box_mode_toggle;
    return 0;
  }
  Box_mode_toggle = *value;
  // Box_mode_always is derived: the preference while the box is on, 0 while it is off. With the
  // preference at 1, switching the box off gives 0 and switching it on again gives 1.
  Box_mode_always = *value ? Box_mode_always_toggle : 0;
  redraw();
  return 0;
}

int static_box_toggle_preference(int *value, int mode) {
  if (mode != 1) {
    *value = Box_mode_always_toggle;
    return 1;
  }
  Box_mode_always_toggle = *value;
  // With the box off only the preference is stored; box_toggle applies it at the next switch-on.
  if (Box_mode_toggle) {
    Box_mode_always = *value;
    redraw();
  }
  return 1;
}

// Stores a rebuild-all switch when it changes in truth and rebuilds the
// line object of every loaded part; no redraw of its own.
static int rebuild_all_switch(int *flag, int *value, bool set) {
  if (!set) {
    *value = *flag;
    return 0;
  }
  // Compares truth, not value: with 1 stored, a request for 2 returns early, leaves 1 in place and
  // rebuilds nothing.
  if ((*value != 0) == (*flag != 0)) return 0;
  *flag = *value;
  for (int i = 0; i < Num_p_loaded; i++)
    if (loaded_part(i)) rebuild_lines(parts[i]->number);
  return 0;
}

int toggle_wireframe_mode(int *value, int mode) {
  if (mode != 0 && mode != 1) return 0;
  return rebuild_all_switch(&Wireframe_lines, value, mode == 1);
}

int toggle_performance_mode(int *value, int mode) {
  if (mode != 0 && mode != 1) return 0;
  return rebuild_all_switch(&Performance_mode, value, mode == 1);
}

int toggle_culled_lines(int *value, int mode) {
  // Any non-zero mode sets here, whereas the two switches above ignore modes other than 0 and 1.
  return rebuild_all_switch(&Line_cull_toggle, value, mode != 0);
}

int toggle_dynamic_alpha(int *value, int mode) {
  if (mode == 0) {
    *value = Resort_alpha_toggle;
    return 0;
  }
  if ((*value != 0) == (Resort_alpha_toggle != 0)) return 0;
  Resort_alpha_toggle = *value;
  // Only switching off redraws at once; switching on just stores the value.
  if (*value == 0) redraw();
  return 0;
}

// Both drawing roads (GL lists and the recorded display list) draw with the
// lights of each display's own context, so every display gets the change.
int toggle_two_lights(int *value, int mode) {
  if (mode == 0) {
    *value = Lighting_two_lights;
    return 0;
  }
  if (mode != 1) return 0;
  bool on = *value != 0;
  if (on != (Lighting_two_lights != 0)) {
    Lighting_two_lights = on ? 1 : 0;
    int code = 0, dpy = 0;
    // Third argument 0 reads the current window and display, 1 makes the given pair current. The
    // pair read here is restored after the loop, together with Dpy_current.
    gwin_gl_curwin(&code, 0, &dpy);
    int dpy_before = Dpy_current;
    for (int d = 0; d < Dpy_cnt; d++) {
      int main_code = 0, which = d;
      Dpy_current = d;
      gwin_gl_curwin(&main_code, 1, &which);
      if (gwin_gl_ready()) set_scene_lights();
    }
    gwin_gl_curwin(&code, 1, &dpy);
    Dpy_current = dpy_before;
  }
  // Also reached when the truth did not change, so the stored value always ends as 0 or 1.
  Lighting_two_lights = on ? 1 : 0;
  redraw();
  return 0;
}

int point_display_distribution(int *value, int mode) {
  if (mode != 1) {
    *value = Point_display_resolution;
    return 0;
  }
  // Compares the exact value, since this is a resolution and not an on/off switch.
  if (*value == Point_display_resolution) return 0;
  Point_display_resolution = *value;
  bool marked = false;
  for (int i = 0; i < Num_p_loaded; i++) {
    // Ids of zero or below are absent or already marked. If no part gets newly marked, the redraw
    // is skipped.
    if (!loaded_part(i) || !represented(parts[i]) || parts[i]->bbox_list <= 0) continue;
    mark_point_cloud(parts[i]);
    marked = true;
  }
  if (marked) redraw();
  return 0;
}

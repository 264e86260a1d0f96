// Plotter mode (see plot_mode.h).  Owns nothing; the loop changes the plotters' location, axis and legend slots, the
// selected flags of plotters and curves, and the cursor, and nothing else.
// The scene picture is the viewports' Parray, saved once on entry.
#include "query/plot_mode.h"

#include <GL/gl.h>

#include <cstring>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/cmd_tables.h"
#include "client/interf_settings.h"
#include "model/camera.h"
#include "model/tools.h"
#include "query/plot_cmds.h"
#include "query/plot_curves.h"
#include "query/plot_draw.h"
#include "query/query.h"
#include "query/query_panel_calls.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/redraw_passes.h"
#include "view/viewport_images.h"
#include "view/viewport_move.h"
#include "view/viewport_redraw.h"
#include "view/viewports.h"

namespace {

// Lets the pointer arrange plotters, whose rectangles are stored as fractions of the window, over
// the picture of the scene. Each pass of the modal loop finds the plotter under the pointer and
// its zone; a press first updates the selection, then drags every selected plotter. A drag
// recomputes the attributes from copies taken at the press, and once the button is up the slots
// belonging to the zone are recorded as command lines. Each change is shown by the redraw routine,
// which uses Last_current_mode to tell entering the mode from a later repaint.
const int Plotter_mode = 4;  // Current_mode of plotter mode

// Both ends count, so a handle with a reach of 5 pixels is 11 pixels wide.
bool within(int v, int lo, int hi) { return lo <= v && v <= hi; }

float at_least(float v, float lo) { return v < lo ? lo : v; }

bool windowed_stereo() { return Stereo_mode && Stereo_in_window; }

}  // namespace

// ---- zones, drags and their lines ----------------------------------------------------------

int plotter_under_pointer(int px, int py, int W, int H) {
  // An empty window would make the divisions below divide by zero.
  if (W < 1 || H < 1) return -1;
  const float fx = (float)px / (float)W, fy = (float)py / (float)H;
  int found = -1, i = 0;
  for (const Plotter_rec *p = First_plotter; p; p = p->next, i++) {
    const float *A = p->attributes;
    if (fx >= A[PLT_ORIGIN_X] && fx <= A[PLT_ORIGIN_X] + A[PLT_WIDTH] && fy >= A[PLT_ORIGIN_Y] &&
        fy <= A[PLT_ORIGIN_Y] + A[PLT_HEIGHT])
      found = i;
  }
  // The walk does not stop at a match, so where plotters overlap the later one in the list wins.
  return found;
}

int plotter_hit_zone(const float A[PLOTTER_ATTRIBUTES], int W, int H, int px, int py,
                     int *cursor) {
  // The fractions are truncated to pixels: in a window 1000 wide, origin 0.25 and width 0.5 give L
  // = 250, w = 500 and R = 750. R is built from the truncated L and w, so zones and handles share
  // one pixel rectangle.
  const int L = (int)(A[PLT_ORIGIN_X] * (float)W), B = (int)(A[PLT_ORIGIN_Y] * (float)H);
  const int w = (int)(A[PLT_WIDTH] * (float)W), h = (int)(A[PLT_HEIGHT] * (float)H);
  const int R = L + w, T = B + h;
  const int c = PLOTTER_CORNER_PIXELS, e = PLOTTER_EDGE_PIXELS, k = PLOTTER_HANDLE_PIXELS;
  struct Row {
    bool hit;
    int zone, cursor;
  };
  // Corners first, in this order; the first that holds the pointer ends the test.
  const Row corners[] = {
      {within(px, L, L + c) && within(py, B, B + c), PLZ_BOTTOM_LEFT, 3},
      {within(px, R - c, R) && within(py, B, B + c), PLZ_BOTTOM_RIGHT, 4},
      {within(px, L, L + c) && within(py, T - c, T), PLZ_TOP_LEFT, 1},
      {within(px, R - c, R) && within(py, T - c, T), PLZ_TOP_RIGHT, 2},
  };
  // Corners must be tested before the edges because they overlap them: a pointer 3 pixels in from
  // both left and bottom is also on both edges, yet has to resize both sides.
  for (const Row &r : corners)
    if (r.hit) {
      if (cursor) *cursor = r.cursor;
      return r.zone;
    }
  // Then the edges and the handles; a later match replaces an earlier one.
  auto near = [&](float fx, float fy) {
    // Axis and legend positions are fractions of the plotter, not of the window, so they scale by
    // w and h and are then offset by its corner.
    const int hx = L + (int)(fx * (float)w), hy = B + (int)(fy * (float)h);
    return within(px, hx - k, hx + k) && within(py, hy - k, hy + k);
  };
  const Row others[] = {
      {within(py, B, T) && within(px, L, L + e), PLZ_LEFT, 6},
      {within(py, B, T) && within(px, R - e, R), PLZ_RIGHT, 7},
      {within(px, L, R) && within(py, B, B + e), PLZ_BOTTOM, 8},
      {within(px, L, R) && within(py, T - e, T), PLZ_TOP, 5},
      {near(A[PLT_AXIS_X_ORIGIN], A[PLT_AXIS_Y_ORIGIN]), PLZ_AXIS_ORIGIN, 9},
      {near(A[PLT_AXIS_X_ORIGIN] + A[PLT_AXIS_X_SIZE], A[PLT_AXIS_Y_ORIGIN] + A[PLT_AXIS_Y_SIZE]),
       PLZ_AXIS_END, 9},
      {near(A[PLT_LEGEND_ORIGIN_X], A[PLT_LEGEND_ORIGIN_Y]), PLZ_LEGEND, 9},
  };
  int zone = PLZ_NONE, shape = 0;
  // There is no early exit, so row order is priority: a handle lying on an edge wins over the
  // edge, and the legend wins over both axis handles.
  for (const Row &r : others)
    if (r.hit) zone = r.zone, shape = r.cursor;
  if (cursor) *cursor = shape;
  return zone;
}

namespace {

// A corner zone passes one horizontal and one vertical test of these four, so a corner drag runs
// two resize branches and flags the slots of both.
bool moves_left(int z) { return z == PLZ_LEFT || z == PLZ_BOTTOM_LEFT || z == PLZ_TOP_LEFT; }
bool moves_right(int z) { return z == PLZ_RIGHT || z == PLZ_BOTTOM_RIGHT || z == PLZ_TOP_RIGHT; }
bool moves_bottom(int z) {
  return z == PLZ_BOTTOM || z == PLZ_BOTTOM_LEFT || z == PLZ_BOTTOM_RIGHT;
}
bool moves_top(int z) { return z == PLZ_TOP || z == PLZ_TOP_RIGHT || z == PLZ_TOP_LEFT; }

// A near edge (left or bottom) moved by d: the far edge stays, the size
// never drops below the smallest.
void near_edge(float d, float start_origin, float start_size, float *origin, float *size) {
  // The largest inward move that still leaves the smallest size. With origin 0.25, size 0.5 and d
  // = 0.6, by is cut to 0.49, giving origin 0.74 and size 0.01; an outward d = -0.1 passes uncut
  // and gives 0.15 and 0.6.
  float by = start_size - PLOTTER_MIN_SIZE;
  if (d < by) by = d;
  *origin = start_origin + by;
  *size = start_size - by;
}

// An origin and size within 0..1 together: the size at most 1, the origin
// at least 0 and not so far that the far end passes 1.
void keep_inside(float *origin, float *size) {
  // The size is cut first, so that 1 - size in the last step cannot be negative. Origin 0.8 with
  // size 0.3 ends at origin 0.7.
  if (*size > 1.0f) *size = 1.0f;
  if (*origin < 0.0f) *origin = 0.0f;
  if (*origin + *size > 1.0f) *origin = 1.0f - *size;
}

}  // namespace

// Works from the attributes at the press and the total movement since then, so clamping in one
// step does not build up over the drag: moving the pointer back restores the earlier values. Slots
// the zone does not touch keep their start value, apart from the final fit into the window.
void plotter_drag_values(int zone, const float start[PLOTTER_ATTRIBUTES], float dx, float dy,
                         float out[PLOTTER_ATTRIBUTES]) {
  memcpy(out, start, sizeof(float) * PLOTTER_ATTRIBUTES);
  // These are divisors for the axis and legend drags, so a size of zero or less is replaced by the
  // smallest one.
  const float w = start[PLT_WIDTH] > 0 ? start[PLT_WIDTH] : PLOTTER_MIN_SIZE;
  const float h = start[PLT_HEIGHT] > 0 ? start[PLT_HEIGHT] : PLOTTER_MIN_SIZE;
  if (zone == PLZ_NONE) {
    out[PLT_ORIGIN_X] = start[PLT_ORIGIN_X] + dx;
    out[PLT_ORIGIN_Y] = start[PLT_ORIGIN_Y] + dy;
  }
  if (moves_left(zone))
    near_edge(dx, start[PLT_ORIGIN_X], start[PLT_WIDTH], &out[PLT_ORIGIN_X], &out[PLT_WIDTH]);
  if (moves_right(zone)) out[PLT_WIDTH] = at_least(start[PLT_WIDTH] + dx, PLOTTER_MIN_SIZE);
  if (moves_bottom(zone))
    near_edge(dy, start[PLT_ORIGIN_Y], start[PLT_HEIGHT], &out[PLT_ORIGIN_Y], &out[PLT_HEIGHT]);
  if (moves_top(zone)) out[PLT_HEIGHT] = at_least(start[PLT_HEIGHT] + dy, PLOTTER_MIN_SIZE);
  if (zone == PLZ_AXIS_ORIGIN || zone == PLZ_AXIS_END) {
    const bool origin = zone == PLZ_AXIS_ORIGIN;
    // Converts window fractions into plotter fractions: moving 0.1 of the window inside a plotter
    // 0.5 wide shifts the axis by 0.2, which keeps the handle under the pointer.
    const float d[2] = {dx / w, dy / h};
    for (int axis = 0; axis < 2; axis++) {
      // PLT_Y_SHIFT is the distance from an x axis slot to its y counterpart, so one loop body
      // serves both axes.
      float *o = &out[PLT_AXIS_X_ORIGIN + axis * PLT_Y_SHIFT];
      float *s = &out[PLT_AXIS_X_SIZE + axis * PLT_Y_SHIFT];
      if (origin) {
        *o = at_least(*o + d[axis], 0.01f);
        // Moving the origin keeps the axis size and stops where the far end meets the plotter's
        // border: origin 0.2, size 0.7 and a move of 0.2 give 0.4, cut back to 0.3.
        if (*o + *s > 1.0f) *o = 1.0f - *s;
      } else {
        *s = at_least(*s + d[axis], PLOTTER_MIN_AXIS_SIZE);
        // Here the origin is the fixed part, so it is the size that gives way.
        if (*o + *s > 1.0f) *s = 1.0f - *o;
      }
    }
  }
  if (zone == PLZ_LEGEND) {
    const float d[2] = {dx / w, dy / h};
    for (int k = 0; k < 2; k++) {
      // Indexing by k relies on the legend's y slot directly following its x slot.
      float v = start[PLT_LEGEND_ORIGIN_X + k] + d[k];
      out[PLT_LEGEND_ORIGIN_X + k] = v < 0.01f ? 0.01f : v > 0.99f ? 0.99f : v;
    }
  }
  keep_inside(&out[PLT_ORIGIN_X], &out[PLT_WIDTH]);
  keep_inside(&out[PLT_ORIGIN_Y], &out[PLT_HEIGHT]);
}

// The branches parallel those of plotter_drag_values; a zone added there needs its slots here too,
// or its drag is recorded without them.
void plotter_zone_slots(int zone, int flags[PLOTTER_ATTRIBUTES]) {
  memset(flags, 0, sizeof(int) * PLOTTER_ATTRIBUTES);
  auto flag = [&](int a, int b) { flags[a] = flags[b] = 1; };
  if (zone == PLZ_NONE) flag(PLT_ORIGIN_X, PLT_ORIGIN_Y);
  if (moves_left(zone)) flag(PLT_ORIGIN_X, PLT_WIDTH);
  if (moves_right(zone)) flags[PLT_WIDTH] = 1;
  if (moves_bottom(zone)) flag(PLT_ORIGIN_Y, PLT_HEIGHT);
  if (moves_top(zone)) flags[PLT_HEIGHT] = 1;
  if (zone == PLZ_AXIS_ORIGIN) flag(PLT_AXIS_X_ORIGIN, PLT_AXIS_Y_ORIGIN);
  if (zone == PLZ_AXIS_END) flag(PLT_AXIS_X_SIZE, PLT_AXIS_Y_SIZE);
  if (zone == PLZ_LEGEND) flag(PLT_LEGEND_ORIGIN_X, PLT_LEGEND_ORIGIN_Y);
}

void plotter_move_record(int zone, const int *sel, int n) {
  const int cat = cmd_find_category("plot:");
  // Without a "plot:" category there is nothing to record under.
  if (cat < 0) return;
  for (int k = 0; k < n; k++) {
    const Plotter_rec *p = plotter_at(sel[k]);
    if (!p) continue;
    if (n > 1) cmd_rec_selbynum(cat, 1, &sel[k]);
    int flags[PLOTTER_ATTRIBUTES];
    plotter_zone_slots(zone, flags);
    float recorded[PLOTTER_ATTRIBUTES], now[PLOTTER_ATTRIBUTES];
    // The values are read from the live plotter, so this has to run after the drag has written its
    // last position.
    memcpy(now, p->attributes, sizeof now);
    memcpy(recorded, p->attributes, sizeof recorded);
    cmd_setrec_at(recorded, now, PLOTTER_ATTRIBUTES, cat, flags, 1);
  }
  if (n > 1) cmd_rec_selbynum(cat, n, sel);
}

// ---- the screen ----------------------------------------------------------------------------

void display_plotter_mode() {
  if (!gwin_gl_ready()) return;
  // Keeps display_viewport_all from drawing the plotters into the scene picture; it must be back
  // at 0 before display_plots below, which otherwise draws nothing.
  Plotter_draw_suppress = 1;
  if (Last_current_mode != Plotter_mode) {
    // Entering: the scene without plotters is drawn into the back buffer(s)
    // and read from there before any swap (what a front buffer holds once
    // swapped out is not defined under a software renderer).
    const int plots = Plttog, initial = Initial_screen;
    Plttog = 0;
    Initial_screen = 0;
    display_viewport_all(0, 0);
    Plttog = plots;
    // The picture is saved only with a single display. With more, the branch below renders the
    // scene again on each repaint instead.
    if (Dpy_cnt <= 1) read_window_image(1);
    Initial_screen = initial;
  } else if (Dpy_cnt > 1) {
    display_viewport_all(0, 0);
  } else {
    write_6dinput_window_image();
  }
  Plotter_draw_suppress = 0;
  // The scene's clipping planes would also cut the plotter overlays, so they are off while these
  // are drawn and come back after the swap if their toggles are set.
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  if (windowed_stereo()) {
    // Both eyes' back buffers need the plotters before the one swap, or the overlay would show in
    // one eye only.
    for (GLenum buffer : {GL_BACK_LEFT, GL_BACK_RIGHT}) {
      glDrawBuffer(buffer);
      display_plots();
    }
    glDrawBuffer(GL_BACK);
  } else {
    display_plots();
  }
  swapbuffers();
  if (Plane_clipp_toggle) glEnable(GL_CLIP_PLANE0);
  if (Plane2_clipp_toggle) glEnable(GL_CLIP_PLANE1);
  display_detached_all();
  // Set last: the test at the top needs the old value to recognise entry, and the next call then
  // reuses the saved picture.
  Last_current_mode = Plotter_mode;
}

static void plotter_mode_screen(const Redraw_context &) { display_plotter_mode(); }

void plot_mode_install_redraw() { redraw_install(REDRAW_PLOTTER_MODE, plotter_mode_screen); }

// ---- the modal loop ------------------------------------------------------------------------

namespace {

// The graphics window of display 0: its lower-left corner on the screen
// and the size the plotters are placed in.
struct Window_frame {
  int x_min = 0, y_min = 0, W = 1, H = 1;
  void read() {
    int x1, y1;
    grasal(&x_min, &x1, &y_min, &y1, Dpy_input, 0);
    // Dpy_current is switched to the input display just for the size query and put back, so the
    // caller's current display is unchanged.
    int was = Dpy_current;
    Dpy_current = Dpy_input;
    plotter_display_size(&W, &H);
    Dpy_current = was;
    // A size of at least 1 lets the drag divide by W and H without a check.
    if (W < 1) W = 1;
    if (H < 1) H = 1;
  }
};

struct Pointer {
  int x = 0, y = 0, left = 0, control = 0;  // window pixels, y up
  bool read(const Window_frame &f) {
    int sx = 0, sy = 0;
    if (!Viewport_move_windep.pointer(&sx, &sy, &left, &control)) return false;
    x = sx - f.x_min;
    y = sy - f.y_min;
    return true;
  }
};

// The cursor shown, changed only when the shape differs.
struct Cursor {
  // No real shape is -1, so the first set reaches the window system.
  int shown = -1;
  void set(int shape) {
    if (shape == shown) return;
    shown = shape;
    if (Viewport_move_windep.cursor) Viewport_move_windep.cursor(shape);
  }
};

// A press on plotter i: a curve under the pointer is selected (Control
// flips it), else the plotter is (Control flips it in the selection).
void press_selects(int i, int control) {
  const int hit = pick_curve_on_plotter(i);
  // A negative index or one without a query falls through to selecting the plotter.
  if (Query_rec *q = hit >= 0 ? query_at(hit) : nullptr) {
    if (control) {
      q->selected = !q->selected;
    } else {
      for (Query_rec *r = First_query; r; r = r->next) r->selected = 0;
      q->selected = 1;
    }
    plot_icons_refresh_lists();
    query_panel_refresh();
  } else if (Plotter_rec *p = plotter_at(i)) {
    if (control) {
      p->selected = !p->selected;
    } else {
      // A plain press reduces the selection to this plotter, so the drag that follows moves it
      // alone; moving several takes Control.
      for (Plotter_rec *r = First_plotter; r; r = r->next) r->selected = 0;
      p->selected = 1;
    }
    plot_icons_refresh_lists();
  }
  display_plotter_mode();
}

// Drags every selected plotter from zone until the button is released;
// a drag that moved is recorded.
void drag(int zone, const Pointer &start, const Window_frame &f) {
  int n = 0, sel[PLOTTER_MAX];
  // The selection is read here, after press_selects has changed it, and stays fixed for the whole
  // drag.
  current_selected_plotters(&n, sel, 0);
  float from[PLOTTER_MAX][PLOTTER_ATTRIBUTES];
  for (int k = 0; k < n; k++) memcpy(from[k], plotter_at(sel[k])->attributes, sizeof from[k]);
  const float fx0 = (float)start.x / (float)f.W, fy0 = (float)start.y / (float)f.H;
  bool moved = false;
  Pointer p = start, last = start;
  while (p.left) {
    if (p.x != last.x || p.y != last.y) {
      const float dx = (float)p.x / (float)f.W - fx0, dy = (float)p.y / (float)f.H - fy0;
      // Stays set even if the pointer returns to where it was pressed, so such a drag is still
      // recorded.
      if (dx != 0.0f || dy != 0.0f) moved = true;
      for (int k = 0; k < n; k++)
        if (Plotter_rec *pl = plotter_at(sel[k]))
          plotter_drag_values(zone, from[k], dx, dy, pl->attributes);
      display_plotter_mode();
      last = p;
    } else {
      // With no movement the loop rests instead of redrawing.
      viewport_move_rest();
    }
    // A failed read counts as a release, so the loop cannot hang on a lost pointer.
    if (!p.read(f)) p.left = 0;
  }
  display_plotter_mode();
  if (!moved) return;
  plotter_move_record(zone, sel, n);
  if (Plot_dialog_calls.refresh_all) Plot_dialog_calls.refresh_all();
}

}  // namespace

void plotter_move_manage(int) {
  // Both hooks are required; the cursor hook is optional and checked in Cursor::set.
  if (!Viewport_move_windep.pointer || !Viewport_move_windep.next_event) return;
  Window_frame f;
  f.read();
  display_plotter_mode();
  Cursor cursor;
  cursor.set(0);
  for (;;) {
    Pointer p;
    if (p.read(f)) {
      const int i = plotter_under_pointer(p.x, p.y, f.W, f.H);
      if (i < 0) {
        cursor.set(0);
      } else {
        int shape = 0;
        // The index was counted along the plotter list just above, so it names an existing
        // plotter.
        const int zone = plotter_hit_zone(plotter_at(i)->attributes, f.W, f.H, p.x, p.y, &shape);
        cursor.set(shape);
        if (p.left) {
          press_selects(i, p.control);
          drag(zone, p, f);
        }
      }
    }
    int key = 0, press = 0;
    switch (Viewport_move_windep.next_event(&key, &press)) {
      case VP_EVENT_KEY:
        // 127 is the ASCII Delete code; press filters out the event of the key going up.
        if (key == 127 && press) {
          plot_delete();
          display_plotter_mode();
        }
        break;
      case VP_EVENT_CROSSING:
        // A crossing event is the way out of the loop.
        fix_up_viewport(1);
        cursor.set(0);
        return;
      default:
        break;
    }
  }
}

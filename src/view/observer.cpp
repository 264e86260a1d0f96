// Viewer changes and the viewer section (see observer.h); the
// transformation state they act on is in model/camera.cpp.
#include "view/observer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "model/anim_state.h"
#include "base/hooks.h"
#include "base/real_text.h"
#include "client/command_dlog.h"
#include "base/screen.h"
#include "render/disobj.h"
#include "view/viewer_state.h"
#include "view/viewports.h"

// One redraw: the current viewport alone when one viewport is in use.
static void viewer_redraw() {
  redraw_all();
}

// Every selected viewport gets the two points, with its viewing matrix and
// distance built from its own model transformation; the last distance built
// comes back in *distance.
static void viewer_to_selected(const float look_at[3], const float look_from[3], float *distance) {
  // Viewport_current is borrowed for the loop, since current_ctm and view_param take no viewport
  // number. It must be put back afterwards, or later code would act on the last selected viewport.
  const int saved = Viewport_current;
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    if (!Viewports[v].selected) continue;
    Viewport_current = v;
    float combined[16], view[16], at[3], from[3];
    // Fresh copies for each pass, so nothing the calls do to at and from can carry over into the
    // next viewport.
    for (int i = 0; i < 3; i++) at[i] = look_at[i], from[i] = look_from[i];
    current_ctm(combined, 0);
    vewvew(at, from, distance, combined, view);
    view_param(at, from, view, distance, 1);
  }
  Viewport_current = saved;
}

// Makes the lowest-numbered selected viewport current, then refits the viewer window to its view.
// With none selected, the current viewport stays. Resort_transparent is set when the current
// viewport really changes.
void obsint() {
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    if (Viewports[v].selected) {
      if (v != Viewport_current) Resort_transparent = 1;
      Viewport_current = v;
      break;
    }
  viewer_window_setup();
}

// Starts from the current viewport's view, replaces one part of it (1 look-at, 2 look-from, 3
// distance) and gives the result to the selected viewports. Both point arrays and *distance are
// overwritten with the outcome, so callers must pass storage they can afford to lose.
int obsad2(int what, float look_at[3], float look_from[3], float *distance) {
  float at[3], from[3], view[16], stored = 0.0f;
  view_param(at, from, view, &stored, 0);
  // For a distance, look-from slides along the line of sight: with look-at (0, 0, 0), look-from
  // (0, 0, 10), a stored distance of 10 and a wanted one of 5, the factor is 0.5 and look-from
  // becomes (0, 0, 5). A stored distance of 0 would divide by zero, so the points then stay.
  if (what == 1)
    for (int i = 0; i < 3; i++) at[i] = look_at[i];
  else if (what == 2)
    for (int i = 0; i < 3; i++) from[i] = look_from[i];
  else if (what == 3 && stored != 0.0f)
    for (int i = 0; i < 3; i++) from[i] = at[i] + (from[i] - at[i]) * (*distance / stored);
  // Preset to the old distance, which is what the caller gets back when no viewport is selected
  // and nothing is built.
  float built = stored;
  viewer_to_selected(at, from, &built);
  for (int i = 0; i < 3; i++) look_at[i] = at[i], look_from[i] = from[i];
  *distance = built;
  viewer_redraw();
  return 1;
}

// A changed look-at (kind 4) or look-from (kind 5) point goes to the current keyframe.
static void viewer_keyframe(int kind, const float *point) {
  animate_record_keystrokes(point, kind, 0, nullptr);
}

// Reads the points back from the stored view, so it has to run after the change. Both points are
// recorded, even if one of them did not move.
void obsend() {
  if (!Animon) return;
  float at[3], from[3], view[16], distance = 0.0f;
  view_param(at, from, view, &distance, 0);
  viewer_keyframe(4, at);
  viewer_keyframe(5, from);
}

// Mode 0 of original_view fills the two points, which then go to the selected viewports;
// click_and_set_viewpoint sets that original with mode 1.
void obsrst(float look_at[3], float look_from[3], float *distance) {
  original_view(look_at, look_from, 0);
  viewer_to_selected(look_at, look_from, distance);
  viewer_redraw();
}

void adjust_end() {
  if (Hlinet) {
    viewer_redraw();
    return;
  }
  if (Num_active_viewports > 1) copy_to_backbuffer();
  fix_up_viewport(1);
}

// Here 0 is look-from, 1 look-at and 3 distance, unlike the codes of obsad2, where look-from is 2.
// A distance uses values[0] alone, a point uses three values, and another code writes nothing.
void viewer_record_cmd(int what, const float *values) {
  if (!Recrdr) return;
  char line[160];
  if (what == 3)
    snprintf(line, sizeof line, "%s %s %s", "view_transf:", "distance",
             real_text(values[0], "%.4e").c);
  else if (what == 0 || what == 1)
    snprintf(line, sizeof line, "%s %s %s %s %s",
             "view_transf:", what == 0 ? "look_from" : "look_at", real_text(values[0], "%.4e").c,
             real_text(values[1], "%.4e").c, real_text(values[2], "%.4e").c);
  else
    return;
  cmdrec(line);
}

// Refuses a viewer value: error box, and the command's failure mark.
// A refused value: the viewer section's fields show the values held again.
static int viewer_refuse(const char *text, int from_command) {
  disperr(text);
  if (from_command) Command_proc_err = 1;
  else viewer_dialog_init();
  return -1;
}

// Exact comparison without tolerance: points that differ in the last bit count as different.
static int same_point(const float *a, const float *b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Checks a typed or commanded viewer value, applies it, and returns 1, or -1 when refused. obsint
// comes first so that the checks use the view of the viewport the change starts from, and the
// refusals come before anything is stored in a view.
int viewer_attr_updt(int what, float *values, int from_command) {
  if (what == 2) return 1;  // sensitivity: accepted, changes nothing
  if (what != 0 && what != 1 && what != 3) return -1;
  obsint();
  float at[3], from[3], view[16], stored = 0.0f;
  view_param(at, from, view, &stored, 0);
  // A value that leaves no line of sight would give an undefined viewing
  // matrix: it is refused and the viewer kept.
  if (what == 1 && same_point(values, from))
    return viewer_refuse("view_transf: The look-at point must differ from the look-from point.",
                         from_command);
  if (what == 0 && same_point(values, at))
    return viewer_refuse("view_transf: The look-from point must differ from the look-at point.",
                         from_command);
  // Written as a negated test so that a value that is not a number is refused along with zero and
  // negative ones.
  if (what == 3 && !(values[0] > 0.0f))
    return viewer_refuse("view_transf: The viewing distance must be > 0.", from_command);
  // A new distance is reached by scaling the offset between the points, which is impossible when
  // that offset or the stored distance is zero.
  if (what == 3 && (stored == 0.0f || same_point(at, from)))
    return viewer_refuse(
        "view_transf: The viewing distance cannot be changed while the look-at and look-from "
        "points coincide.",
        from_command);
  // A value that came from a command is not recorded again.
  if (!from_command) viewer_record_cmd(what, values);
  float distance = what == 3 ? values[0] : stored;
  // The codes are translated here: look-from is 0 in this function but 2 in obsad2.
  if (what == 1) obsad2(1, values, from, &distance);
  if (what == 0) obsad2(2, at, values, &distance);
  if (what == 3) obsad2(3, at, from, &distance);
  obsend();
  if (!from_command) viewer_dialog_init();
  return 1;
}

// ---- the viewer section of the Transformation Editor ----------------------------

void (*viewer_dialog_init_windep)() = nullptr;

void viewer_dialog_init() {
  if (viewer_dialog_init_windep) viewer_dialog_init_windep();
}

// Hook giving the viewer window's size. While it is null, or reports failure or an empty area,
// marker positions are left alone and nothing is drawn.
int (*viewer_area_windep)(int *width, int *height) = nullptr;
// Hook giving the pointer position, nonzero on success. Without it click_and_set_viewpoint treats
// the pick as missed.
int (*viewer_pointer_windep)(int *x, int *y) = nullptr;

// ---- the viewer window ------------------------------------------------------------

#include <GL/gl.h>
#include <GL/glu.h>

#include "base/vector3.h"
#include "view/transf_editor.h"
#include "view/transf_feedback.h"
#include "view/zclip.h"

static int viewer_area(int *w, int *h) {
  return viewer_area_windep && viewer_area_windep(w, h) && *w > 0 && *h > 0;
}

static void make_window_current(int code) {
  int dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
}

// The plane of the window, kept within 0..2.
static int window_plane() {
  // An out-of-range plane counts as 0 and is not clamped: 3 gives 0, not 2.
  const int p = Viewer_window.plane;
  return p >= 0 && p <= 2 ? p : 0;
}

void viewer_window_setup() {
  Viewer_window_rec &w = Viewer_window;
  scene_extents(0, 0, &w.x_min, &w.x_max);
  scene_extents(1, 0, &w.y_min, &w.y_max);
  scene_extents(2, 0, &w.z_min, &w.z_max);
  float at[3], from[3], view[16], distance = 0.0f;
  view_param(at, from, view, &distance, 0);
  const float dx = from[0] - at[0], dy = from[1] - at[1], dz = from[2] - at[2];
  const int plane = window_plane();
  // Length of the line of sight as seen in the shown plane: x-z for 0, x-y for 1, y-z for 2.
  // Changing the plane therefore calls for new ranges.
  const float p = plane == 0   ? std::sqrt(dx * dx + dz * dz)
                  : plane == 1 ? std::sqrt(dx * dx + dy * dy)
                               : std::sqrt(dy * dy + dz * dz);
  struct Axis {
    float min, max, *low, *high;
  } axes[3] = {{w.x_min, w.x_max, &w.x_low, &w.x_high},
               {w.y_min, w.y_max, &w.y_low, &w.y_high},
               {w.z_min, w.z_max, &w.z_low, &w.z_high}};
  // Each axis range is centred on the scene and reaches 1.5 times the larger of scene extent and
  // projected line of sight to either side. A scene from 0 to 10 with p = 4 gives centre 5, half
  // 15 and the range -10 to 20; with p = 20, half is 30 and the range -25 to 35.
  for (Axis &a : axes) {
    const float c = (a.min + a.max) * 0.5f, e = a.max - a.min, half = 1.5f * (p < e ? e : p);
    *a.low = c - half;
    *a.high = c + half;
  }
  // Must follow the loop, because marker pixels are computed from the new low and high values.
  viewer_marker_positions(at, from);
}

// Order is left, right, bottom, top. The z axis runs backwards: z_high is at the bottom in plane 0
// and at the left in plane 2. viewer_plane_coords and viewer_drag_move must keep the same layout,
// or markers and dragging would disagree with the drawing.
void viewer_plane_range(float range[4]) {
  const Viewer_window_rec &w = Viewer_window;
  switch (window_plane()) {
    case 0: range[0] = w.x_low, range[1] = w.x_high, range[2] = w.z_high, range[3] = w.z_low; break;
    case 1: range[0] = w.x_low, range[1] = w.x_high, range[2] = w.y_low, range[3] = w.y_high; break;
    default: range[0] = w.z_high, range[1] = w.z_low, range[2] = w.y_low, range[3] = w.y_high; break;
  }
}

void viewer_plane_coords(const float p[3], float *h, float *v) {
  switch (window_plane()) {
    case 0: *h = p[0], *v = p[2]; break;
    case 1: *h = p[0], *v = p[1]; break;
    default: *h = p[2], *v = p[1]; break;
  }
}

// Window pixel (column, row from the bottom) of a point under the
// orthographic range of the plane.
static void marker_pixel(const float p[3], int w, int h, float *column, float *row) {
  float range[4], ph, pv;
  viewer_plane_range(range);
  viewer_plane_coords(p, &ph, &pv);
  // Maps the range to -1..1 and then to pixels, also when it runs backwards. In -10 to 20, a
  // coordinate of 5 gives 0 and so the middle column. An empty range would divide by zero and puts
  // the point in the middle instead.
  const float nx = range[1] != range[0] ? 2.0f * (ph - range[0]) / (range[1] - range[0]) - 1.0f : 0;
  const float ny = range[3] != range[2] ? 2.0f * (pv - range[2]) / (range[3] - range[2]) - 1.0f : 0;
  *column = (nx + 1.0f) * 0.5f * (float)w;
  *row = (ny + 1.0f) * 0.5f * (float)h;
}

// Stores the pixels that viewer_drag_begin tests clicks against. The ranges must be current;
// without a window the old pixels stay.
void viewer_marker_positions(float look_at[3], float look_from[3]) {
  int w = 0, h = 0;
  if (!viewer_area(&w, &h)) return;
  marker_pixel(look_at, w, h, &Viewer_window.at_px, &Viewer_window.at_py);
  marker_pixel(look_from, w, h, &Viewer_window.from_px, &Viewer_window.from_py);
}

// Draws with the ranges already in Viewer_window and does not refit them, so the picture keeps its
// scale while a point is dragged.
void draw_atfrom_gl() {
  int w = 0, h = 0;
  if (!viewer_area(&w, &h)) return;
  make_window_current(12);
  if (gwin_gl_ready()) {
    const Viewer_window_rec &vw = Viewer_window;
    float at[3], from[3], view[16], distance = 0.0f;
    view_param(at, from, view, &distance, 0);
    // The drawing is flat and relies on paint order, grey rectangle first and lines on top, so
    // depth testing is off until the end.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
    float range[4];
    viewer_plane_range(range);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(range[0], range[1], range[2], range[3]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glLineWidth(2.0f);
    // The scene's range in the plane, filled grey.
    const float lo[3] = {vw.x_min, vw.y_min, vw.z_min}, hi[3] = {vw.x_max, vw.y_max, vw.z_max};
    float h0, v0, h1, v1;
    viewer_plane_coords(lo, &h0, &v0);
    viewer_plane_coords(hi, &h1, &v1);
    glColor3f(0.7f, 0.7f, 0.7f);
    glRectf(h0, v0, h1, v1);
    // Look-from to look-at, and a cross-bar through look-from.
    float fh, fv, ah, av;
    viewer_plane_coords(from, &fh, &fv);
    viewer_plane_coords(at, &ah, &av);
    float d[2] = {ah - fh, av - fv};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // Unit vector square to the line of sight: for d = (3, 4) it is (-0.8, 0.6). When both points
    // fall on the same spot of the plane there is no direction, and the bar stays vertical.
    float perp[2] = {0.0f, 1.0f};
    if (len > 0.0f) perp[0] = -d[1] / len, perp[1] = d[0] / len;
    // Half the cross-bar, taken from the x range in all planes: a range of 30 gives 1.5 to either
    // side.
    const float bar = 0.05f * (vw.x_high - vw.x_low);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex2f(fh, fv);
    glVertex2f(ah, av);
    glVertex2f(fh - bar * perp[0], fv - bar * perp[1]);
    glVertex2f(fh + bar * perp[0], fv + bar * perp[1]);
    glEnd();
    swapbuffers();
    glEnable(GL_DEPTH_TEST);
  }
  // Window 0 is made current again even when drawing was not possible.
  make_window_current(0);
}

void viewer_which_plane_gl(int *plane, int mode) {
  if (mode == 0) {
    *plane = Viewer_window.plane;
    return;
  }
  // An invalid plane is ignored. A valid one needs obsint before the redraw, since the ranges
  // depend on the plane.
  if (mode != 1 || *plane < 0 || *plane > 2) return;
  Viewer_window.plane = *plane;
  obsint();
  draw_atfrom_gl();
}

// 0 lets the dragged point move freely, 1 holds its distance to the other point, 2 moves both
// points together. Values outside 0..2 are ignored.
void viewer_which_lock(int *lock, int mode) {
  if (mode == 0)
    *lock = Viewer_window.lock;
  else if (mode == 1 && *lock >= 0 && *lock <= 2)
    Viewer_window.lock = *lock;
}

void viewer_viewplane_chng(int plane) {
  viewer_which_plane_gl(&plane, 1);
  viewer_dialog_init();
}

void viewer_gwin_redraw() {
  obsint();
  draw_atfrom_gl();
}

// ---- dragging in the window ----------------------------------------------------------

Viewer_drag viewer_drag_begin(int column, int row) {
  // Keeps the starting view, which later moves are computed from. dir0 is the unit vector from
  // look-at towards look-from.
  Viewer_drag d{};
  float view[16];
  view_param(d.at0, d.from0, view, &d.d0, 0);
  copy3(d.at, d.at0);
  copy3(d.from, d.from0);
  for (int i = 0; i < 3; i++) d.dir0[i] = d.from0[i] - d.at0[i];
  normlz(d.dir0);
  const Viewer_window_rec &w = Viewer_window;
  // A square of 3 pixels to either side: a marker at column 100 is hit at 103 but not at 104.
  auto near = [&](float px, float py) {
    return std::fabs((float)column - px) <= 3.0f && std::fabs((float)row - py) <= 3.0f;
  };
  // Look-from wins where the markers overlap. 0 means neither was hit, and viewer_drag_move then
  // does nothing.
  d.which = near(w.from_px, w.from_py) ? 1 : near(w.at_px, w.at_py) ? 2 : 0;
  return d;
}

void viewer_drag_move(Viewer_drag *d, int column, int row, int w, int h) {
  if (!d->which || w <= 0 || h <= 0) return;
  const Viewer_window_rec &vw = Viewer_window;
  const float fx = (float)column / (float)w, fy = (float)row / (float)h;
  float *p = d->which == 1 ? d->from : d->at;
  const float *start = d->which == 1 ? d->from0 : d->at0;
  // Restarting from the initial point keeps the coordinate that the plane does not show, and stops
  // the lock's corrections from adding up over successive moves.
  copy3(p, start);
  switch (window_plane()) {
    case 0:
      p[0] = vw.x_low + (vw.x_high - vw.x_low) * fx;
      p[2] = vw.z_high + (vw.z_low - vw.z_high) * fy;
      break;
    case 1:
      p[0] = vw.x_low + (vw.x_high - vw.x_low) * fx;
      p[1] = vw.y_low + (vw.y_high - vw.y_low) * fy;
      break;
    default:
      p[1] = vw.y_low + (vw.y_high - vw.y_low) * fy;
      p[2] = vw.z_high + (vw.z_low - vw.z_high) * fx;
      break;
  }
  // The lock ties the other point to the dragged one.
  float *other = d->which == 1 ? d->at : d->from;
  if (vw.lock == 1) {
    float dir[3];
    for (int i = 0; i < 3; i++) dir[i] = p[i] - other[i];
    // Pulls the point back to the starting distance: with the other point at the origin, d0 = 10
    // and the pointer at (3, 0, 4), it becomes (6, 0, 8). If the points coincide there is no
    // direction, and the check below drops the move.
    if (normlz(dir) > 0.0f)
      for (int i = 0; i < 3; i++) p[i] = other[i] + d->d0 * dir[i];
  } else if (vw.lock == 2) {
    // dir0 points from look-at to look-from, so look-at lies against it and look-from along it.
    // With d0 = 10 and dir0 = (0, 0, 1), dragging look-from to (5, 0, 10) puts look-at at (5, 0,
    // 0).
    const float sign = d->which == 1 ? -1.0f : 1.0f;
    for (int i = 0; i < 3; i++) other[i] = p[i] + sign * d->d0 * d->dir0[i];
  }
  // A drag that would put the two points together keeps the last viewer.
  if (d->at[0] == d->from[0] && d->at[1] == d->from[1] && d->at[2] == d->from[2]) return;
  float distance = d->d0;
  viewer_to_selected(d->at, d->from, &distance);
  draw_atfrom_gl();
  viewer_dialog_init();
  viewer_redraw();
}

// Works from the stored view, not from the points in d, which may hold a move that was dropped.
// Commands are written for both points once a marker was hit, keyframes just for points that
// differ from the start. The marker pixels are renewed last, ready for the next click.
void viewer_drag_end(const Viewer_drag *d) {
  float at[3], from[3], view[16], distance = 0.0f;
  view_param(at, from, view, &distance, 0);
  if (d->which) {
    viewer_record_cmd(0, from);
    viewer_record_cmd(1, at);
  }
  if (Animon) {
    if (at[0] != d->at0[0] || at[1] != d->at0[1] || at[2] != d->at0[2]) viewer_keyframe(4, at);
    if (from[0] != d->from0[0] || from[1] != d->from0[1] || from[2] != d->from0[2])
      viewer_keyframe(5, from);
  }
  viewer_marker_positions(at, from);
}

// ---- picking the look-at point -----------------------------------------------------------

#include "render/display.h"
#include "render/picking.h"
#include "view/observer.h"

// The picked point becomes the look-at point of the current viewport, and look-from shifts with it
// so that direction and distance are kept: look-at (0, 0, 0), look-from (0, 0, 10) and a pick at
// (2, 3, 0) give look-from (2, 3, 10). Returns 0 with the view unchanged when nothing is hit.
int click_and_set_viewpoint() {
  int sx = 0, sy = 0;
  int found = 0;
  float p[3] = {0, 0, 0};
  if (viewer_pointer_windep && viewer_pointer_windep(&sx, &sy)) {
    const int drawn = input_display_enter();
    int node = -1, element = -1, part = -1, triple[3] = {0, 0, 0};
    float weights[3] = {0, 0, 0};
    return_pick_point(1, &p[0], &p[1], &p[2], &sx, &sy, &found, 1, 1, &node, &element, &part,
                      triple, weights);
    input_display_leave(drawn);
  }
  if (!found) {
    pick_missed();
    return 0;
  }
  unset_working_cursor();
  float at[3], from[3], view[16], distance = 0.0f;
  view_param(at, from, view, &distance, 0);
  // Has to be taken before the loop below overwrites look-at.
  float dir[3] = {from[0] - at[0], from[1] - at[1], from[2] - at[2]};
  normlz(dir);
  for (int i = 0; i < 3; i++) {
    at[i] = p[i];
    from[i] = p[i] + distance * dir[i];
  }
  float combined[16];
  current_ctm(combined, 0);
  vewvew(at, from, &distance, combined, view);
  view_param(at, from, view, &distance, 1);
  // Makes this view the one obsrst returns to.
  original_view(at, from, 1);
  transf_feedback_init();
  if (Recrdr == 1) {
    if (What_trans != 0 && What_trans != 1) cmdrec("view_transf: mode global");
    char line[160];
    snprintf(line, sizeof line, "view_transf: look_from %s %s %s", real_text(from[0], "%f").c,
             real_text(from[1], "%f").c, real_text(from[2], "%f").c);
    cmdrec(line);
    snprintf(line, sizeof line, "view_transf: look_at %s %s %s", real_text(at[0], "%f").c,
             real_text(at[1], "%f").c, real_text(at[2], "%f").c);
    cmdrec(line);
    transf_record_whattrans(What_trans);
  }
  viewports_display_all();
  return 1;
}

// ---- the "observer_view" archive section --------------------------------------------------

#include "base/bkup_words.h"
#include "view/view_bkup.h"

// The field order is the archive layout. observer_fields and the pointer table in observer_restore
// must list the same order, with plane and lock last at 18 and 19, stored as floats.
#define OBSERVER_FIELDS 20

static void observer_fields(float v[OBSERVER_FIELDS]) {
  const Viewer_window_rec &w = Viewer_window;
  const float f[OBSERVER_FIELDS] = {w.sensitivity, w.sensitivity_scale, w.x_min, w.x_max,
                                    w.x_low, w.x_high, w.y_min, w.y_max, w.y_low, w.y_high,
                                    w.z_min, w.z_max, w.z_low, w.z_high, w.from_py, w.from_px,
                                    w.at_py, w.at_px, (float)w.plane, (float)w.lock};
  for (int i = 0; i < OBSERVER_FIELDS; i++) v[i] = f[i];
}

static int observer_failed(FILE *fp) {
  // A file that simply ends early sets no stream error and may leave errno stale, so EIO is set
  // for perror to report.
  if (fp && !ferror(fp)) errno = EIO;
  perror("observer_bkup:");
  return -1;
}

static int observer_save(FILE *fp, int) {
  float v[OBSERVER_FIELDS];
  observer_fields(v);
  if (!bkup_put_float(fp, 10.0f) || !bkup_put_floats(fp, v, OBSERVER_FIELDS))
    return observer_failed(fp);
  return 1;
}

static int observer_reset() {
  Viewer_window.plane = 0;
  Viewer_window.lock = 0;
  return 1;
}

static int observer_restore(FILE *fp, int) {
  // Everything is read into locals first, so a short file leaves Viewer_window untouched. The
  // version is read to step over it and is not examined.
  float version = 0.0f, v[OBSERVER_FIELDS];
  if (!bkup_get_float(fp, &version) || !bkup_get_floats(fp, v, OBSERVER_FIELDS))
    return observer_failed(fp);
  Viewer_window_rec &w = Viewer_window;
  float *fields[OBSERVER_FIELDS - 2] = {&w.sensitivity, &w.sensitivity_scale, &w.x_min, &w.x_max,
                                        &w.x_low, &w.x_high, &w.y_min, &w.y_max, &w.y_low,
                                        &w.y_high, &w.z_min, &w.z_max, &w.z_low, &w.z_high,
                                        &w.from_py, &w.from_px, &w.at_py, &w.at_px};
  for (int i = 0; i < OBSERVER_FIELDS - 2; i++) *fields[i] = v[i];
  // The window's projection and the drag index by plane and lock: a value
  // outside 0..2 (or no number) leaves both at their start values.
  const float plane = v[18], lock = v[19];
  // The negated form also catches values that are not numbers. The casts below drop the fraction,
  // so -0.5 becomes 0 and 2.9 becomes 2, both within range. The other 18 fields are already stored
  // and stay so on refusal.
  if (!(plane > -1.0f && plane < 3.0f) || !(lock > -1.0f && lock < 3.0f)) {
    observer_reset();
    return -1;
  }
  w.plane = (int)plane;
  w.lock = (int)lock;
  return 1;
}

int observer_bkup(FILE *fp, int mode) {
  return view_bkup_dispatch(fp, mode, {observer_save, observer_restore, observer_reset});
}

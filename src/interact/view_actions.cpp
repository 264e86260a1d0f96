// The view actions of the interaction loop (see view_actions.h).  Owns the
// spin state (Spin_on, Spin_rate) and Saved_perspective; everything else it
// changes belongs to the viewports, viewers and frames of the view folder,
// which it reaches through their accessors, always for Viewport_current.
#include "interact/view_actions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "anim/animate.h"
#include "base/matrix.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "interact/movmnt.h"
#include "interact/stereo.h"
#include "model/frames.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/redraw.h"
#include "render/transparent.h"
#include "view/frames.h"
#include "view/observer.h"
#include "view/stored_views.h"
#include "view/transf_editor.h"
#include "view/viewer_state.h"
#include "view/viewport_redraw.h"
#include "view/viewport_select.h"
#include "view/viewports.h"
#include "view/zclip.h"

// Carries out rotation, translation, zoom and band zoom on the current viewport, repeats them on
// linked viewports, and records the result as command lines and keyframes. An Interaction_state
// carries the run: interaction_read_view fills it from the viewport, interaction_view_rectangle
// derives the drag scales and the press reference, the action functions change it and store the
// view, and finish_view_action writes the record. Functions that visit other viewports do so by
// changing the global Viewport_current and must put it back. Linked viewports need
// snapshot_linked_viewports first, because their changes start from those snapshots.
int Spin_on = 0;
float Spin_rate[3] = {0.0f, 0.0f, 0.0f};
int Saved_perspective = 0;

// A line handed to the recorder while recording is on.
static void rec(const char *line) {
  if (Recrdr) cmdrec(line);
}

static void status(const char *text) {
  if (Movmnt_windep.status) Movmnt_windep.status(text);
}

// ---- recording -------------------------------------------------------------------------

void output_cmdrec_mode(int target) {
  static const char *const word[11] = {"global", "local",    "cursor", "line",
                                       "plane",  nullptr,    "cylinder", "sphere",
                                       "cone",   "revolution", "frame"};
  if (target < 0 || target > 10 || !word[target]) return;
  char line[64];
  snprintf(line, sizeof line, "view_transf: function %s", word[target]);
  cmdrec(line);
}

// The selection lines of one viewport, recorded whatever the recording state
// when always is 1.
static void record_viewport_selection(int v, int always) {
  char number[16];
  snprintf(number, sizeof number, "%d", v);
  for (const char *line : {"viewport: select_begin", (const char *)number, "viewport: select_end"})
    always ? (void)cmdrec(line) : rec(line);
}

// The line goes out for the current viewport first, then behind a selection of each other one, and
// a last selection returns playback to the start. With current 1 and list 0 1 2 the order is:
// line, select 0, line, select 2, line, select 1.
void record_for_linked_viewports(const char *line, int linked, int count, const int *list) {
  rec(line);
  if (!linked) return;
  const int current = Viewport_current;
  for (int k = 0; k < count; k++) {
    if (list[k] == current) continue;
    Viewport_current = list[k];
    record_viewport_selection(list[k], 0);
    rec(line);
  }
  Viewport_current = current;
  record_viewport_selection(current, 0);
}

int record_viewport_command() {
  int count = 1, list[MAX_VIEWPORTS] = {Viewport_current};
  current_selected_viewports(&count, list, 1);
  viewp_icons_refresh();
  return 1;
}

// ---- run state -----------------------------------------------------------------------

static int frame_local(const Interaction_state *s) { return Current_mode == 2 && s->target == 1; }

// The last argument 0 makes these accessors read; the same calls with 1 store.
void interaction_read_view(Interaction_state *s) {
  view_param(s->look_at, s->look_from, s->view, &s->distance, 0);
  perspective_angle(&s->angle, 0);
  zclipp_locat(&s->front, &s->back, 0);
  current_ctm(s->ctm, 0);
  ctm_transforms(s->scale, s->rotation, s->translation, 0);
}

void interaction_view_rectangle(Interaction_state *s) {
  // What the viewport shows at the look-at point in the window the pointer
  // is in: a move across it moves the scene by as much as the pointer went.
  float half_w = 0.0f, half_h = 0.0f;
  viewport_view_halves(Dpy_input, s->viewport, s->distance, s->angle, &half_w, &half_h);
  // Half sizes 4 and 3 give W 8, H 6, E 8 (the larger) and Z 7 (the mean). These turn pointer
  // fractions into scene distances.
  s->W = 2.0f * half_w;
  s->H = 2.0f * half_h;
  s->E = s->W > s->H ? s->W : s->H;
  s->Z = (s->W + s->H) / 2.0f;
  s->Z_floored = 0;
  // interaction_zoom starts from these press copies at each call, so they must be renewed whenever
  // the view is replaced in mid-run.
  copy3(s->press_at, s->look_at);
  copy3(s->press_from, s->look_from);
  s->press_distance = s->distance;
}

float interaction_zoom_step(Interaction_state *s) {
  // The floor is worked out once per view rectangle, at the first zoom that needs it. With extents
  // 0 to 4000 it is 20, so a Z of 7 becomes 20 and a close view still zooms at a useful pace.
  if (!s->Z_floored) {
    float lo = 0.0f, hi = 0.0f;
    scene_extents(2, 1, &lo, &hi);
    if (s->Z < (hi - lo) / 200.0f) s->Z = (hi - lo) / 200.0f;
    s->Z_floored = 1;
  }
  return s->Z;
}

// For selected local frames the matrices are read and handed straight back with the store flag,
// and s->ctm is not stored; with no frame selected the viewport's own matrix is stored as usual.
static void store_ctm(Interaction_state *s) {
  if (frame_local(s) && !s->frames.empty()) {
    std::vector<float> m(16 * s->frames.size());
    local_current_ctm(reinterpret_cast<float(*)[16]>(m.data()), (int)s->frames.size(),
                      s->frames.data(), 0);
    local_current_ctm(reinterpret_cast<float(*)[16]>(m.data()), (int)s->frames.size(),
                      s->frames.data(), 1);
    return;
  }
  current_ctm(s->ctm, 1);
}

static int in_list(int v, int count, const int *list) {
  for (int k = 0; k < count; k++)
    if (list[k] == v) return 1;
  return 0;
}

void make_viewport_under_pointer_current(int x, int y) {
  // Starts as the current viewport, so a lookup that leaves v alone counts as no change.
  int v = Viewport_current;
  float aspect, rw, rh;
  get_current_viewport(x, y, &v, &aspect, &rw, &rh, 0);
  if (v == Viewport_current) return;
  viewport_overlap(v, nullptr, 1);
  Viewport_current = v;
  Resort_transparent = 1;
  Stencil_current_viewport = -1;
  fix_up_viewport(1);
  if (Recrdr) record_viewport_command();
}

void switch_interaction_viewport(int v, Interaction_state *s) {
  // Must come before Viewport_current changes, or the old viewport's matrix would be stored in the
  // new one.
  store_ctm(s);
  copy_to_backbuffer();
  viewport_overlap(v, nullptr, 1);
  Viewport_current = v;
  s->viewport = v;
  s->is_2d = Viewports[v].two_d;
  s->is_linked = in_list(v, s->linked_count, s->linked);
  Resort_transparent = 1;
  zclipp_locat(&s->front, &s->back, 0);
  zclip_planetext_refresh(s->front, s->back);
  draw_zclipp_area_gl();
  // Has to precede the rectangle, which uses the distance and angle read here.
  interaction_read_view(s);
  interaction_view_rectangle(s);
  fix_up_viewport(1);
  if (Recrdr) record_viewport_command();
}

// Entry k belongs to s->linked[k], the current viewport included, so both lists must keep the same
// order until the snapshots are used.
void snapshot_linked_viewports(Interaction_state *s) {
  s->linked_snap.assign(s->linked_count, Linked_snapshot());
  const int current = Viewport_current;
  for (int k = 0; k < s->linked_count; k++) {
    Linked_snapshot &l = s->linked_snap[k];
    Viewport_current = s->linked[k];
    current_ctm(l.ctm, 0);
    view_param(l.look_at, l.look_from, l.view, &l.distance, 0);
    ctm_transforms(l.scale, l.rotation, l.translation, 0);
  }
  Viewport_current = current;
}

void restore_drag_snapshot(Interaction_state *s) {
  if (frame_local(s)) {
    const int n = (int)s->frames.size();
    // Without a snapshot for exactly these frames nothing is restored.
    if (n == 0 || (int)s->frame_rot_snap.size() != n) return;
    std::vector<std::array<float, 16>> scale(n), rot(n), trans(n);
    local_ctm_transforms(reinterpret_cast<float(*)[16]>(scale.data()),
                         reinterpret_cast<float(*)[16]>(rot.data()),
                         reinterpret_cast<float(*)[16]>(trans.data()), n, s->frames.data(), 0);
    // The scale just read goes back with the rotation and translation of the snapshot, so a scale
    // changed since then survives.
    local_ctm_transforms(reinterpret_cast<float(*)[16]>(scale.data()),
                         reinterpret_cast<float(*)[16]>(s->frame_rot_snap.data()),
                         reinterpret_cast<float(*)[16]>(s->frame_trans_snap.data()), n,
                         s->frames.data(), 1);
    return;
  }
  ctm_transforms(s->snap_scale, s->snap_rotation, s->snap_translation, 1);
  if (!s->is_linked) return;
  const int current = Viewport_current;
  for (int k = 0; k < s->linked_count && k < (int)s->linked_snap.size(); k++) {
    // The current viewport was already restored above from its own snapshot.
    if (s->linked[k] == current) continue;
    Viewport_current = s->linked[k];
    Linked_snapshot &l = s->linked_snap[k];
    ctm_transforms(l.scale, l.rotation, l.translation, 1);
  }
  Viewport_current = current;
}

// ---- screen directions ---------------------------------------------------------------

// The unit directions of screen right and up (and toward the viewer) in the
// space that m maps to the eye.
static void screen_axes(const float m[16], float right[3], float up[3], float normal[3]) {
  float inv[16];
  cop4x4(m, inv);
  inv4x4(inv);
  float o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  premlt(inv, o), premlt(inv, x), premlt(inv, y);
  // Subtracting the mapped origin takes the translation out and leaves pure directions. If m only
  // shifts x by 5, the origin maps to -5 and the x point to -4, which gives right = (1, 0, 0).
  for (int i = 0; i < 3; i++) right[i] = x[i] - o[i], up[i] = y[i] - o[i];
  normlz(right);
  normlz(up);
  if (normal) {
    normal[0] = right[1] * up[2] - right[2] * up[1];
    normal[1] = right[2] * up[0] - right[0] * up[2];
    normal[2] = right[0] * up[1] - right[1] * up[0];
    normlz(normal);
  }
}

// Both points move by the same amount against the drag, so distance and viewing direction stay and
// the scene follows the pointer. With right along x and a = 2, a look_at x of 10 becomes 8.
void pan_viewer(float a, float b, float look_at[3], float look_from[3], float view[16]) {
  float right[3], up[3];
  screen_axes(view, right, up, nullptr);
  for (int i = 0; i < 3; i++) {
    const float d = a * right[i] + b * up[i];
    look_at[i] -= d;
    look_from[i] -= d;
  }
}

// The model-view of frame f in the current viewport: frame to global, the
// model transformation, then the view.
static void frame_modelview(int f, const Interaction_state *s, float m[16]) {
  float to_global[16], t[16];
  frame_to_global_matrix(f, to_global);
  mul4x4(to_global, s->ctm, t);
  mul4x4(t, s->view, m);
}

// ---- the actions -----------------------------------------------------------------------

static float dxv(const Interaction_state *s) { return (s->cx - s->px) * s->rw; }
static float dyv(const Interaction_state *s) { return (s->cy - s->py) * s->rh; }

// The three amounts of every selected frame, kept for the recording.
static void frame_amounts(Interaction_state *s, int rotate) {
  const int n = (int)s->frames.size();
  s->frame_amounts.assign(n, {0.0f, 0.0f, 0.0f});
  // A picked axis takes the whole drag whatever its direction: tx 2 and ty 1 with axis 3 give the
  // amounts (0, 0, 3).
  const float sum = rotate ? s->rx + s->ry + s->rz : s->tx + s->ty + s->tz;
  for (int k = 0; k < n; k++) {
    std::array<float, 3> &a = s->frame_amounts[k];
    if (s->frame_axis >= 1 && s->frame_axis <= 3) {
      // A turn about a picked axis: axis 1 turns about y, 2 about x.
      const int slot = rotate ? (s->frame_axis == 1 ? 1 : s->frame_axis == 2 ? 0 : 2)
                              : s->frame_axis - 1;
      a[slot] = sum;
    } else {
      float m[16], right[3], up[3], normal[3];
      // The axes are taken separately for each frame because each has its own orientation; the
      // same drag then looks alike on screen but gives different amounts, which are applied and
      // recorded frame by frame.
      frame_modelview(s->frames[k], s, m);
      screen_axes(m, right, up, normal);
      const float along = s->cx - s->px + s->cy - s->py;
      for (int i = 0; i < 3; i++) {
        if (s->control)
          a[i] = normal[i] * along * (rotate ? 180.0f : s->W);
        else if (rotate)
          a[i] = up[i] * (s->cx - s->px) * 180.0f + right[i] * (s->py - s->cy) * 180.0f;
        else
          a[i] = right[i] * (s->cx - s->px) * s->W + up[i] * (s->cy - s->py) * s->H;
      }
    }
    // A 2-D viewport keeps only turns about z and moves in x and y.
    if (s->is_2d) {
      if (rotate)
        a[0] = a[1] = 0.0f;
      else
        a[2] = 0.0f;
    }
    const int f = s->frames[k];
    if (rotate)
      local_rotvew(1, &f, a[0], a[1], a[2]);
    else
      local_trnvew(1, &f, a[0], a[1], a[2]);
  }
}

// The 6-D device's turn: in the direct mode (1) its three rotation values
// since the press; in the mixed mode (0) its move across the screen turns
// about x and y (a full screen 360 degrees) and its third rotation value
// about z; both times the rotation sensitivity.
static void device_rotation(Interaction_state *s) {
  // The amounts are cleared first, so a mode other than 0 and 1 turns nothing.
  const float k = s->device_rotation_scale;
  s->rx = s->ry = s->rz = 0.0f;
  if (s->device_rotation_mode == 1) {
    s->rx = (s->device_rot[0] - s->press_rot[0]) * k;
    s->ry = (s->device_rot[1] - s->press_rot[1]) * k;
    s->rz = (s->device_rot[2] - s->press_rot[2]) * k;
  } else if (s->device_rotation_mode == 0) {
    s->rx = (s->py - s->cy) * s->rw * 360.0f * k;
    s->ry = (s->cx - s->px) * s->rh * 360.0f * k;
    s->rz = (s->device_rot[2] - s->press_rot[2]) * k;
  }
}

void interaction_rotate(Interaction_state *s) {
  // A pending key rotation has its amounts in rx, ry and rz already, and the pointer must not
  // overwrite them.
  if (!s->key_rotation_pending) {
    if (Input_6d) {
      device_rotation(s);
    } else if (s->control) {
      s->rx = s->ry = 0.0f;
      s->rz = (dxv(s) + dyv(s)) * 180.0f;
    } else {
      // With rw and rh at 1, a move from 0.2 to 0.7 across the viewport turns 90 degrees about y.
      s->rx = (s->py - s->cy) * s->rw * 180.0f;
      s->ry = (s->cx - s->px) * s->rh * 180.0f;
      s->rz = 0.0f;
    }
  }
  if (frame_local(s)) {
    frame_amounts(s, 1);
    return;
  }
  // Taken before the 2-D case clears rx and ry, so these globals hold the full amounts.
  Interactive_rot_x = s->rx, Interactive_rot_y = s->ry, Interactive_rot_z = s->rz;
  if (s->is_2d) s->rx = s->ry = 0.0f;
  rotvew(s->rx, s->ry, s->rz, s->look_at, s->ctm, s->view);
  if (Dpy_cnt > 1) current_ctm(s->ctm, 1);
  if (s->is_linked) apply_to_linked_viewports(0, s);
}

void interaction_translate(Interaction_state *s) {
  if (Input_6d) {
    // The device's move toward the screen moves the scene away.
    s->tx = dxv(s) * s->W, s->ty = dyv(s) * s->H, s->tz = (s->pz - s->cz) * s->E;
  } else if (s->control) {
    // Both pointer directions add up to one depth move: 0.1 across and 0.2 up with W 8 give tz
    // 2.4.
    s->tx = s->ty = 0.0f;
    s->tz = (dxv(s) + dyv(s)) * s->W;
  } else {
    s->tx = dxv(s) * s->W, s->ty = dyv(s) * s->H, s->tz = 0.0f;
  }
  if (frame_local(s)) {
    frame_amounts(s, 0);
    return;
  }
  if (s->is_2d) s->tz = 0.0f;
  trnvew(s->tx, s->ty, s->tz, s->look_at, s->ctm, s->view);
  if (Dpy_cnt > 1) current_ctm(s->ctm, 1);
  if (s->is_linked) apply_to_linked_viewports(1, s);
}

void interaction_zoom(Interaction_state *s) {
  // Each call starts again from the view at the press, so the result depends on the total drag and
  // not on how many redraws happened on the way.
  copy3(s->look_at, s->press_at);
  copy3(s->look_from, s->press_from);
  s->panned = 0;
  if (s->control && !Input_6d) {
    s->pan_a = dxv(s) * s->W, s->pan_b = dyv(s) * s->H;
    float view[16];
    cop4x4(s->view, view);
    pan_viewer(s->pan_a, s->pan_b, s->look_at, s->look_from, view);
    s->panned = 1;
    // A pan leaves the distance alone; this undoes a zoom made earlier in the same drag.
    s->distance = s->press_distance;
  } else {
    const float base = s->press_distance;
    if (Input_6d) {
      // The valuator mode (0) zooms by the run's accumulated zoom value once
      // it passes the dead band, else keeps the previous delta; the
      // position mode (1) by the device's move toward the screen.
      s->zoom_accumulator += s->valuator;
      if (s->device_zoom_mode == 0 && fabsf(s->zoom_accumulator) > USRDEF_VALUATOR_DEAD)
        s->zoom_delta = s->zoom_accumulator * s->E / 30.0f * s->device_zoom_scale;
      else if (s->device_zoom_mode == 1)
        s->zoom_delta = (s->pz - s->cz) * s->E * s->device_zoom_scale;
    } else {
      s->zoom_delta = (dxv(s) + dyv(s)) * interaction_zoom_step(s);
    }
    float d = base + s->zoom_delta;
    float largest = fabsf(s->look_at[0]);
    if (fabsf(s->look_at[1]) > largest) largest = fabsf(s->look_at[1]);
    if (fabsf(s->look_at[2]) > largest) largest = fabsf(s->look_at[2]);
    // The smallest distance grows with the coordinates, since a tiny offset from a large look_at
    // would be lost in float rounding.
    if (d < Machine_Eps * largest) d = Machine_Eps * largest;
    s->distance = d;
    // The ratio is what gets recorded: from 10 to 8 is a factor of 0.8. A zero press distance has
    // no ratio and counts as 1.
    s->zoom_factor = base != 0.0f ? d / base : 1.0f;
    float dir[3];
    for (int i = 0; i < 3; i++) dir[i] = s->press_from[i] - s->press_at[i];
    normlz(dir);
    // The viewer stays on the line of sight it had at the press and only its distance changes.
    for (int i = 0; i < 3; i++) s->look_from[i] = s->look_at[i] + dir[i] * d;
  }
  vewvew(s->look_at, s->look_from, &s->distance, s->ctm, s->view);
  view_param(s->look_at, s->look_from, s->view, &s->distance, 1);
  if (s->is_linked) apply_to_linked_viewports(4, s);
}

// Works on copies of the snapshots, so repeated calls during one drag replace the earlier result
// and do not add to it. Rotation and translation store a matrix, zoom and pan store a view.
void apply_to_linked_viewports(int action, Interaction_state *s) {
  const int current = Viewport_current;
  if (action != 4) current_ctm(s->ctm, 1);
  for (int k = 0; k < s->linked_count && k < (int)s->linked_snap.size(); k++) {
    const int v = s->linked[k];
    if (v == current) continue;
    Linked_snapshot &l = s->linked_snap[k];
    Viewport_current = v;
    float ctm[16];
    cop4x4(l.ctm, ctm);
    if (action == 0 || action == 1) {
      // When the target is the local frames the viewports' own matrices must not turn or move, so
      // the snapshot matrix goes back as it was.
      if (s->target != 1) {
        if (action == 0)
          rotvew(s->rx, s->ry, s->rz, l.look_at, ctm, l.view);
        else
          trnvew(s->tx, s->ty, s->tz, l.look_at, ctm, l.view);
      }
      current_ctm(ctm, 1);
    } else if (action == 4) {
      float view[16], at[3], from[3], d = l.distance;
      cop4x4(l.view, view);
      copy3(at, l.look_at);
      copy3(from, l.look_from);
      if (s->panned) {
        pan_viewer(s->pan_a, s->pan_b, at, from, view);
      } else if (l.distance != 0.0f) {
        // Linked viewports get the same change of distance, not the same factor. With a distance
        // of 10 and a delta of -2 the offset from look_at is scaled by 0.8.
        d = l.distance + s->zoom_delta;
        for (int i = 0; i < 3; i++) from[i] = at[i] + (from[i] - at[i]) * d / l.distance;
      }
      vewvew(at, from, &d, ctm, view);
      view_param(at, from, view, &d, 1);
    }
  }
  Viewport_current = current;
}

void interaction_redraw(Interaction_state *s) {
  // finish_view_action divides the rotation by this count to get the turn per redraw.
  s->redraw_cycles++;
  if (Stereo_mode)
    display_all_stereo(s->look_at, s->look_from, s->distance, s->ctm, s->view, s->angle);
  else if (s->is_linked)
    viewports_display_nocopy();
  else
    display_all();
}

// ---- end of a drag ---------------------------------------------------------------------

// The selection and amount lines of every selected frame, then the whole
// selection in lines of ten numbers.
static void record_frame_amounts(const char *keyword, const Interaction_state *s) {
  char line[200];
  // Each frame is selected alone before its line, since the amounts differ between frames; the
  // full selection is written again afterwards so that playback ends with it.
  for (size_t k = 0; k < s->frames.size() && k < s->frame_amounts.size(); k++) {
    rec("frame: select_begin");
    snprintf(line, sizeof line, " %d", s->frames[k]);
    rec(line);
    rec("frame: select_end");
    const std::array<float, 3> &a = s->frame_amounts[k];
    snprintf(line, sizeof line, "view_transf: %s %s %s %s", keyword, real_text(a[0], "%f").c,
             real_text(a[1], "%f").c, real_text(a[2], "%f").c);
    rec(line);
  }
  rec("frame: select_begin");
  std::string numbers;
  for (size_t k = 0; k < s->frames.size(); k++) {
    numbers += " " + std::to_string(s->frames[k]);
    // 23 frames make lines of 10, 10 and 3 numbers.
    if ((k + 1) % 10 == 0 || k + 1 == s->frames.size()) {
      rec(numbers.c_str());
      numbers.clear();
    }
  }
  rec("frame: select_end");
}

// The test is needed here because output_cmdrec_mode writes without looking at the recording
// state.
static void target_line(const Interaction_state *s) {
  if (Recrdr) output_cmdrec_mode(s->target);
}

// Keyframe capture of a view change, repeated for every other linked viewport.
static void keyframe_linked(const float values[3], int code, const Interaction_state *s) {
  animate_record_keystrokes(values, code, 0, nullptr);
  if (!s->is_linked) return;
  const int current = Viewport_current;
  for (int k = 0; k < s->linked_count; k++) {
    if (s->linked[k] == current) continue;
    Viewport_current = s->linked[k];
    animate_record_keystrokes(values, code, 0, nullptr);
  }
  Viewport_current = current;
}

// With always set, one line goes straight to the recorder for the current viewport; otherwise it
// is written only while recording and repeated for the linked ones.
static void record_spin(int count, const Interaction_state *s, int always) {
  char line[200];
  snprintf(line, sizeof line, "view_transf: spin %d %s %s %s", count,
           real_text(Spin_rate[0], "%f").c, real_text(Spin_rate[1], "%f").c,
           real_text(Spin_rate[2], "%f").c);
  if (always)
    cmdrec(line);
  else
    record_for_linked_viewports(line, s->is_linked, s->linked_count, s->linked);
}

void finish_view_action(Interaction_state *s) {
  char line[200];
  const int framed = frame_local(s) && !s->frames.empty();
  // For targets other than global and local the amounts are recorded under the global function,
  // and target_line then switches playback back to the real target.
  if (s->target != 0 && s->target != 1) rec("view_transf: function global");
  if (s->action == 0) {
    if (framed) {
      record_frame_amounts("rotate", s);
      target_line(s);
      if (Animon) {
        const float v[3] = {s->rx, s->ry, s->rz};
        animate_record_keystrokes(v, 6, (int)s->frames.size(), s->frames.data());
      }
      return;
    }
    const int j = s->redraw_cycles;
    if (j > 0) {
      // The average turn per redraw becomes the spin rate: 90 degrees over 30 redraws is 3 per
      // redraw.
      const float r[3] = {s->rx / j, s->ry / j, s->rz / j};
      const int rate_set = Spin_rate[0] != 0.0f || Spin_rate[1] != 0.0f || Spin_rate[2] != 0.0f;
      // When the rate changes during a spin, the cycles made at the old rate must be recorded
      // before Spin_rate is overwritten. The comparison is exact, so a tiny difference also starts
      // a new spin line.
      if (Spin_on && s->spin_cycles > 0 && rate_set &&
          (r[0] != Spin_rate[0] || r[1] != Spin_rate[1] || r[2] != Spin_rate[2])) {
        record_spin(s->spin_cycles, s, 0);
        s->spin_cycles = 0;
      }
      copy3(Spin_rate, r);
    }
    // While spinning, cycles are only counted; they are recorded later as one spin line in place
    // of many rotate lines.
    if (Spin_on) {
      s->spin_cycles++;
      return;
    }
    snprintf(line, sizeof line, "view_transf: rotate %s %s %s", real_text(s->rx, "%f").c,
             real_text(s->ry, "%f").c, real_text(s->rz, "%f").c);
    record_for_linked_viewports(line, s->is_linked, s->linked_count, s->linked);
    target_line(s);
    if (Animon) {
      const float v[3] = {s->rx, s->ry, s->rz};
      keyframe_linked(v, 1, s);
    }
  } else if (s->action == 1) {
    if (framed) {
      record_frame_amounts("translate", s);
    } else {
      snprintf(line, sizeof line, "view_transf: translate %s %s %s", real_text(s->tx, "%f").c,
               real_text(s->ty, "%f").c, real_text(s->tz, "%f").c);
      record_for_linked_viewports(line, s->is_linked, s->linked_count, s->linked);
    }
    target_line(s);
    if (Animon) {
      const float v[3] = {s->tx, s->ty, s->tz};
      if (framed)
        animate_record_keystrokes(v, 7, (int)s->frames.size(), s->frames.data());
      else
        keyframe_linked(v, 2, s);
    }
  } else if (s->action == 4) {
    // A pan moves both points and needs two lines, while a zoom is fully described by its factor.
    if (s->panned) {
      snprintf(line, sizeof line, "view_transf: look_at %s %s %s", real_text(s->look_at[0], "%f").c,
               real_text(s->look_at[1], "%f").c, real_text(s->look_at[2], "%f").c);
      record_for_linked_viewports(line, s->is_linked, s->linked_count, s->linked);
      snprintf(line, sizeof line, "view_transf: look_from %s %s %s",
               real_text(s->look_from[0], "%f").c, real_text(s->look_from[1], "%f").c,
               real_text(s->look_from[2], "%f").c);
      record_for_linked_viewports(line, s->is_linked, s->linked_count, s->linked);
    } else {
      snprintf(line, sizeof line, "view_transf: zoom %s", real_text(s->zoom_factor, "%f").c);
      record_for_linked_viewports(line, s->is_linked, s->linked_count, s->linked);
    }
    target_line(s);
    if (Animon) {
      keyframe_linked(s->look_from, 5, s);
      if (s->panned) animate_record_keystrokes(s->look_at, 4, 0, nullptr);
    }
  }
}

// One redraw after a band change: the current viewport alone, or all.
static void band_redraw() {
  if (Num_active_viewports == 1)
    display_all();
  else
    viewports_display_all();
}

// 1 between begin_band and end_band: only a band that was begun puts the
// perspective back (a band action taken from a macro inside a run was not).
static int Band_begun = 0;

void begin_band() {
  // Saved before the flag is cleared. Each begin_band needs its end_band, because a second begin
  // in between would save the cleared value.
  Saved_perspective = Person;
  Person = 0;
  Band_begun = 1;
  fix_up_viewport(1);
  band_redraw();
}

void end_band(int action) {
  if (Band_begun) Person = Saved_perspective;
  Band_begun = 0;
  fix_up_viewport(1);
  band_redraw();
  if (action != 5) {
    const int off = 0;
    work_nonmodal(&off, "");
  }
}

int band_zoom_to_rectangle(float press_distance, float front, float back, int ax, int ay, int cx,
                           int cy, float angle) {
  (void)press_distance, (void)front;
  // Only the width of the drag counts; the height follows from the viewport's shape. In a viewport
  // of 800 by 400, a drag 200 wide gives a band 100 high.
  const int xmin = ax < cx ? ax : cx, xmax = ax < cx ? cx : ax;
  const float w = (float)(xmax - xmin);
  float L[3], F[3], view[16], D = 0.0f;
  view_param(L, F, view, &D, 0);
  float right[3], up[3];
  screen_axes(view, right, up, nullptr);
  // Half the width visible at the look-at point; B below is half the height.
  const float t = D * tanf(angle * Deg_to_rad_f);
  const Viewport_rec vp = viewport_on_input_display(Viewport_current);
  const float A = (float)(vp.x1 - vp.x0 + 1) / (float)(vp.y1 - vp.y0 + 1);
  const float B = t / A;
  const float band_h = w / A;
  // The band grows from the anchor toward the pointer: with the anchor at y 300 and a height of
  // 100, a pointer below it gives 200 to 300, otherwise 300 to 400.
  const float yb = cy < ay ? ay - band_h : (float)ay;
  const float yt = yb + band_h;
  // A band reaching outside the viewport is refused here, before the view is touched.
  if (xmin < vp.x0 || xmax > vp.x1 || yb < vp.y0 || yt > vp.y1) return 0;
  const float sx = vp.x1 > vp.x0 ? (float)(vp.x1 - vp.x0) : 1.0f;
  const float sy = vp.y1 > vp.y0 ? (float)(vp.y1 - vp.y0) : 1.0f;
  auto point = [&](float x, float y, float out[3]) {
    // Maps pixels to the plane through the look-at point: the left edge gives -t, the middle 0 and
    // the right edge t, and likewise for y with B.
    const float a = -t + 2.0f * t * (x - vp.x0) / sx, b = -B + 2.0f * B * (y - vp.y0) / sy;
    for (int i = 0; i < 3; i++) out[i] = L[i] + right[i] * a + up[i] * b;
  };
  float lo[3], hi[3], left[3], rightp[3];
  point((float)xmin, yb, lo);
  point((float)xmax, yt, hi);
  point((float)xmin, (yb + yt) / 2.0f, left);
  point((float)xmax, (yb + yt) / 2.0f, rightp);
  float Ln[3], dir[3];
  // The new look-at point is the middle of the band, and the old viewing direction is kept.
  for (int i = 0; i < 3; i++) Ln[i] = (lo[i] + hi[i]) / 2.0f, dir[i] = F[i] - L[i];
  normlz(dir);
  // The distance at which the band fills the viewport's width: a band a quarter as wide brings it
  // to a quarter of the old distance.
  float Dn = 0.5f * distance3(left, rightp) / tanf(angle * Deg_to_rad_f);
  float Fn[3], ctm[16];
  for (int i = 0; i < 3; i++) Fn[i] = Ln[i] + dir[i] * Dn;
  current_ctm(ctm, 0);
  vewvew(Ln, Fn, &Dn, ctm, view);
  view_param(Ln, Fn, view, &Dn, 1);
  float ext[6];
  find_min_max_viewport(Viewport_current, ext);
  // The largest of the three extents, taken after the new view is stored.
  float m = ext[1] - ext[0];
  if (ext[3] - ext[2] > m) m = ext[3] - ext[2];
  if (ext[5] - ext[4] > m) m = ext[5] - ext[4];
  // The front plane is put that far before the look-at point. With a distance of 5 and an extent
  // of 20 this is negative, so it becomes 20 / 1000 = 0.02; the last test keeps it at 0.001 or
  // more.
  float f = Dn - m;
  if (f < 0.001f) f = m / 1000.0f;
  if (f < 0.001f) f = 0.001f;
  char line[100];
  snprintf(line, sizeof line, "view_transf: zclip_front %s", real_text(f, "%e").c);
  rec(line);
  zclipp_locat(&f, &back, 1);
  zclip_planetext_refresh(f, back);
  return 1;
}

void finish_band_zoom(Interaction_state *s) {
  // The result is not checked: after a refused band the view is unchanged, and the lines below
  // record it as it stands.
  band_zoom_to_rectangle(s->press_distance, s->front, s->back, s->anchor_x, s->anchor_y, s->cur_x,
                         s->cur_y, s->angle);
  s->action = 4;
  end_band(4);
  // Reads back what the band stored, since the lines below and the press reference are taken from
  // s.
  interaction_read_view(s);
  char line[200];
  if (s->target != 0 && s->target != 1) rec("view_transf: function global");
  snprintf(line, sizeof line, "view_transf: look_from %s %s %s", real_text(s->look_from[0], "%f").c,
           real_text(s->look_from[1], "%f").c, real_text(s->look_from[2], "%f").c);
  rec(line);
  snprintf(line, sizeof line, "view_transf: look_at %s %s %s", real_text(s->look_at[0], "%f").c,
           real_text(s->look_at[1], "%f").c, real_text(s->look_at[2], "%f").c);
  rec(line);
  snprintf(line, sizeof line, "view_transf: zclip_front %s", real_text(s->front, "%e").c);
  rec(line);
  target_line(s);
  // Without a new press reference the next zoom would jump back to the view before the band.
  copy3(s->press_at, s->look_at);
  copy3(s->press_from, s->look_from);
  s->press_distance = s->distance;
  if (Animon) {
    animate_record_keystrokes(s->look_from, 5, 0, nullptr);
    animate_record_keystrokes(s->look_at, 4, 0, nullptr);
  }
  s->saved_action = 4;
  rec("view_transf: action zoom");
  Vewglb = 4;
  transf_dialog_init();
  viewer_dialog_init();
}

// ---- keys ------------------------------------------------------------------------------

static const char *const Spin_message = "**Spin Mode ON - F4 to cancel**";

void interaction_spin_key(Interaction_state *s) {
  if (Spin_on) {
    // Only the flag is cleared here; the message and the pending spin line are handled by
    // interaction_spin_off.
    Spin_on = 0;
    return;
  }
  if (Animon) {
    disperr("Can not enter spin mode while animation is on\n");
    return;
  }
  s->spin_cycles = 0;
  Spin_on = 1;
  // A zero rate means no rotation has set one yet, so finish_view_action records no spin line for
  // it.
  Spin_rate[0] = Spin_rate[1] = Spin_rate[2] = 0.0f;
  status(Spin_message);
  s->working_shown = 1;
}

void interaction_spin_off(Interaction_state *s) {
  Spin_on = 0;
  status(nullptr);
  s->working_shown = 0;
  // One less than the count is written: 31 counted cycles record a spin of 30, and a single one
  // records nothing.
  if (s->spin_cycles - 1 != 0) record_spin(s->spin_cycles - 1, s, 0);
}

void interaction_spin_record_end(Interaction_state *s) {
  // Writes the cycles so far without ending the spin, and whatever the recording state.
  if (Spin_on && s->spin_cycles > 0) record_spin(s->spin_cycles - 1, s, 1);
}

void interaction_stored_view(int slot, int x, int y, Interaction_state *s) {
  int v = Viewport_current;
  // The lookup fills copies, and s takes them over only when the pointer is in another viewport.
  float aspect = s->aspect, rw = s->rw, rh = s->rh;
  get_current_viewport(x, y, &v, &aspect, &rw, &rh, 0);
  if (v != Viewport_current) {
    s->aspect = aspect, s->rw = rw, s->rh = rh;
    switch_interaction_viewport(v, s);
  } else {
    // Stored first so that switch_views meets the viewport's present matrix;
    // switch_interaction_viewport does the same on the other path.
    current_ctm(s->ctm, 1);
  }
  switch_views(slot, 1);
  // The stored view has replaced the one in s, so both the view and the drag scales are renewed
  // before the run goes on.
  interaction_read_view(s);
  interaction_view_rectangle(s);
  if (s->is_linked) {
    const int current = Viewport_current;
    for (int k = 0; k < s->linked_count; k++) {
      if (s->linked[k] == current) continue;
      Viewport_current = s->linked[k];
      // Written even when recording is off, as is the final selection of the current viewport.
      record_viewport_selection(s->linked[k], 1);
      switch_views(slot, 1);
    }
    Viewport_current = current;
    record_viewport_selection(current, 1);
    viewports_display_all();
  } else {
    display_all();
  }
  s->redraw_needed = 1;
}

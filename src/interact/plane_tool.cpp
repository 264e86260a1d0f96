// Plane tool placements, drag step, view centre and diagonal, and archive
// section (see plane_tool.h).  Owns the points picked so far by an
// unfinished three-point placement.
#include "interact/plane_tool.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "base/matrix.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "client/command_dlog.h"
#include "interact/cursor_tool.h"
#include "interact/line_tool.h"
#include "interact/tool_feedback.h"
#include "model/frames.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "render/display.h"
#include "render/part_pass.h"
#include "view/transf_feedback.h"
#include "view/view_matrix.h"
#include "view/viewer_state.h"
#include "view/viewports.h"

static float Plane_picks[3][3];   // points picked so far
static int Plane_pick_count = 0;  // 0..2

namespace {

// The plane, already turned into its new plane, moved so that its centre
// is c, keeping its edge lengths and in-plane orientation.
void recentre_plane(const float c[3]) {
  float p[4][3], u[3], w[3];
  plane_position(p[0], p[1], p[2], p[3], 0);
  for (int i = 0; i < 3; i++) u[i] = p[1][i] - p[0][i], w[i] = p[2][i] - p[1][i];
  const float hu = normlz(u) / 2, hw = normlz(w) / 2;
  float c1[3], c2[3], c3[3];
  for (int i = 0; i < 3; i++) {
    c1[i] = c[i] - hu * u[i] - hw * w[i];
    c2[i] = c[i] + hu * u[i] - hw * w[i];
    c3[i] = c[i] + hu * u[i] + hw * w[i];
  }
  setpln(c1, c2, c3);
}

// What follows a placement: a clip that follows the plane, the tool
// fields, the recorded corners, then the plane shown and everything drawn.
void plane_placed() {
  float p[4][3];
  plane_position(p[0], p[1], p[2], p[3], 0);
  if (Do_realtime_clips == 1 && Realtime_clip_tool_moved)
    Realtime_clip_tool_moved(p[0], p[1], p[2]);
  transf_feedback_init();
  if (Recrdr == 1) {
    char line[160];
    for (int k = 0; k < 3; k++) {
      snprintf(line, sizeof line, "view_transf: plane %d %s %s %s", k + 1,
               real_text(p[k][0], "%f").c, real_text(p[k][1], "%f").c, real_text(p[k][2], "%f").c);
      cmdrec(line);
    }
  }
}

void plane_show() {
  tool_show_after_pick(5, &Planon, Plane_solid == 1 ? "tools: plane filled" : "tools: plane line");
}

// The plane tool turned onto the plane of three points: 0 when they give
// none (the tool stays).
int turn_plane_onto(const float points[9]) {
  float e[4];
  if (points_to_coefficients(points, e) < 0) return 0;
  return coefficients_to_points(e);
}

// The current GL model-view times projection (row-vector order).
void model_view_projection(float mvp[16]) {
  float mv[16], pr[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  mul4x4(mv, pr, mvp);
}

}  // namespace

int click_and_set_plane() {
  int set = tool_pick_step(Plane_picks, &Plane_pick_count, 3, "**Picked Plane pt. %d**");
  if (set) {
    float c[3];
    for (int i = 0; i < 3; i++) {
      const float *a = Plane_picks[0], *b = Plane_picks[1], *d = Plane_picks[2];
      const float lo = std::fmin(a[i], std::fmin(b[i], d[i]));
      const float hi = std::fmax(a[i], std::fmax(b[i], d[i]));
      c[i] = (lo + hi) / 2;
    }
    if (turn_plane_onto(&Plane_picks[0][0])) {
      recentre_plane(c);
      plane_placed();
    } else {
      set_working_cursor("**No Plane Found**");
      set = 0;
    }
  }
  if (set || Planon == 0) plane_show();
  return set;
}

int click_and_set_plane_two_points(int x0, int y0, int x1, int y1) {
  if (!gwin_gl_ready()) return 0;
  const int v = Viewport_current >= 0 && Viewport_current < MAX_VIEWPORTS ? Viewport_current : 0;
  const Viewport_rec vp = viewport_on_input_display(v);
  // The GL viewport of the rectangle is x1 - x0 by y1 - y0 pixels.
  const float w = (float)std::max(1, vp.x1 - vp.x0), h = (float)std::max(1, vp.y1 - vp.y0);
  // The selected frame's local transformation, the model's, then the view.
  int frame = 0;
  get_current_frame_selected(&frame);
  float at[3], from[3], view[16], distance, ctm[16], a[16], m[16], pr[16], t[16];
  view_param(at, from, view, &distance, 0);
  current_ctm(ctm, 0);
  mul4x4(frame_record(frame)->combined[0], ctm, a);
  mul4x4(a, view, m);
  // The projection of the window the band was dragged in.
  const int drawn = input_display_enter();
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  input_display_leave(drawn);
  mul4x4(m, pr, t);
  if (inv4x4(t) < 0) return 0;
  const float s0 = (x0 - vp.x0) / w * 2 - 1, t0 = (y0 - vp.y0) / h * 2 - 1;
  const float s1 = (x1 - vp.x0) / w * 2 - 1, t1 = (y1 - vp.y0) / h * 2 - 1;
  const float d = std::sqrt((s1 - s0) * (s1 - s0) + (t1 - t0) * (t1 - t0));
  if (!(d > 0)) return 0;
  // Back into the model as projective points: under a perspective the
  // homogeneous coordinate differs from point to point, and the points
  // without the division would not lie in the plane the screen line spans.
  float points[9] = {s0, t0, 0, s1, t1, 0, s1, t1, d};
  for (int k = 0; k < 3; k++) {
    float h[4];
    premlt4(t, points + 3 * k, h);
    for (int j = 0; j < 3; j++) points[3 * k + j] = h[3] != 0 ? h[j] / h[3] : h[j];
  }
  float e[4];
  if (points_to_coefficients(points, e) < 0 || !coefficients_to_points(e)) return 0;
  // Where the view's centre meets the plane.
  float c[3];
  fix_up_viewport(1);
  find_center_current_view(&c[0], &c[1], &c[2]);
  float n[3] = {e[0], e[1], e[2]}, dd = e[3];
  const float len = length3(n);
  if (len > 0) {
    for (float &x : n) x /= len;
    dd /= len;
  }
  const float nn = dot3(n, n);
  const float q = nn > 0 ? (dd + dot3(n, c)) / nn : 0.0f;
  for (int i = 0; i < 3; i++) c[i] -= n[i] * q;
  recentre_plane(c);
  plane_placed();
  plane_show();
  return 1;
}

void modify_plane_coordinates(int kind, int ctrl, float dx, float dy, float dz, float c1[3],
                              float c2[3], float c3[3], float c4[3], float *rx, float *ry,
                              float *rz, int use_given, int centred, int flat) {
  float *corner[4] = {c1, c2, c3, c4};
  if (kind == PLANE_HANDLE_CENTRE) {
    if (flat) dz = 0.0f, *rz = 0.0f;
    if (!use_given) *rx = dx, *ry = dy, *rz = dz;
    for (float *c : corner) c[0] += *rx, c[1] += *ry, c[2] += *rz;
    return;
  }
  if (kind != PLANE_HANDLE_NORMAL && kind != PLANE_HANDLE_CORNER && kind != PLANE_HANDLE_X &&
      kind != PLANE_HANDLE_Y)
    return;
  float centre[3], m23[3], m34[3], e1[3], e2[3];
  for (int i = 0; i < 3; i++) {
    centre[i] = (c1[i] + c2[i] + c3[i] + c4[i]) / 4;
    m23[i] = (c2[i] + c3[i]) / 2;
    m34[i] = (c3[i] + c4[i]) / 2;
    e1[i] = c4[i] - c1[i];
    e2[i] = c2[i] - c1[i];
  }
  const float l1 = normlz(e1), l2 = normlz(e2);
  // The drag's length times its direction's share along each edge: the
  // drag along the edge, per unit of the edge (0 for an edge of no length).
  const float drag[3] = {dx, dy, dz};
  const float along1 = l1 > 0 ? dot3(drag, e1) / l1 : 0.0f;
  const float along2 = l2 > 0 ? dot3(drag, e2) / l2 : 0.0f;
  if (kind == PLANE_HANDLE_CORNER) {
    if (!use_given) *ry = 2 * along1, *rx = 2 * along2, *rz = 0.0f;
    if (*rx < -2) *rx = -2;
    if (*ry < -2) *ry = -2;
    float edge2[3], edge4[3];
    for (int i = 0; i < 3; i++) edge2[i] = c2[i] - c1[i], edge4[i] = c4[i] - c1[i];
    for (int i = 0; i < 3; i++) {
      if (centred) {
        const float a = edge2[i] * *rx / 4, b = edge4[i] * *ry / 4;
        c1[i] -= a + b;
        c2[i] += a - b;
        c3[i] += a + b;
        c4[i] += b - a;
      } else {
        const float a = edge2[i] * *rx / 2, b = edge4[i] * *ry / 2;
        c2[i] += a;
        c4[i] += b;
        c3[i] += a + b;
      }
    }
    return;
  }
  if (!use_given) {
    if (kind == PLANE_HANDLE_X) {
      *rx = 0.0f, *rz = 0.0f, *ry = 180 * along2;
      if (ctrl) *rz = *ry, *ry = 0.0f;
    } else if (kind == PLANE_HANDLE_Y) {
      *ry = 0.0f, *rz = 0.0f, *rx = -180 * along1;
      if (ctrl) *rz = *rx, *rx = 0.0f;
    } else {
      *rz = 0.0f, *rx = -180 * along1, *ry = 180 * along2;
      if (ctrl) *rz = *rx + *ry, *rx = 0.0f, *ry = 0.0f;
    }
  }
  // A 2-D viewport keeps the plane in its plane: only the spin is left.
  if (flat) {
    if (kind == PLANE_HANDLE_X || kind == PLANE_HANDLE_NORMAL) *ry = 0.0f;
    if (kind == PLANE_HANDLE_Y || kind == PLANE_HANDLE_NORMAL) *rx = 0.0f;
  }
  float full[16], align[16], back[16];
  arbaxi(centre, m23, c3, m34, full, align, back, *rx, *ry, *rz);
  for (float *c : corner) premlt(full, c);
}

void find_center_current_view(float *x, float *y, float *z) {
  float mvp[16], t[16];
  model_view_projection(mvp);
  mov4x4(mvp, t);
  const int v = Viewport_current >= 0 && Viewport_current < MAX_VIEWPORTS ? Viewport_current : 0;
  float lo[4] = {-1, -1, -1, -1}, hi[4] = {1, 1, 1, 1};
  bool any = false;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p || !p->attributes || p->group == 1 || !p->coords || p->node_count <= 0) continue;
    const float *a = p->attributes;
    if (!(lroundf(a[SLOT_VIEWPORT_VIS]) & (1 << v)) || lroundf(a[SLOT_VISIBLE]) != 1 ||
        lroundf(a[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED)
      continue;
    int d = lroundf(a[SLOT_DISPLACE_BY]);
    if (d < 0 || d >= Var_array_size || !(p->vectors && p->vectors[d])) d = -1;
    const float factor = a[SLOT_DISPLACE_FACTOR];
    const Frame_rec *fr = frame_record(lroundf(a[SLOT_FRAME]));
    float local[16];
    mul4x4(fr->combined[v], mvp, local);
    for (int m = -1; m < 7; m++) {
      if (lroundf(a[m < 0 ? SLOT_MIRROR_ORIGINAL : SLOT_MIRROR_Z + m]) == 0) continue;
      float inst[16], scale[16], t1[16], t2[16];
      if (m < 0) {
        mov4x4(local, inst);
      } else {
        scale_matrix(Mirror_instances[m].scale[0], Mirror_instances[m].scale[1],
                     Mirror_instances[m].scale[2], scale);
        mul4x4(fr->to_frame, scale, t1);
        mul4x4(t1, fr->to_global, t2);
        mul4x4(t2, local, inst);
      }
      for (int k = 1; k <= p->node_count; k++) {
        float q[3] = {p->coords[k][0], p->coords[k][1], p->coords[k][2]}, c[4];
        if (d != -1)
          for (int j = 0; j < 3; j++) q[j] += factor * p->vectors[d][k][j];
        premlt4(inst, q, c);
        if (c[3] == 0) continue;
        bool inside = true;
        for (int j = 0; j < 3 && inside; j++) inside = c[j] / c[3] > -1 && c[j] / c[3] < 1;
        if (!inside) continue;
        for (int j = 0; j < 4; j++) {
          if (!any || c[j] < lo[j]) lo[j] = c[j];
          if (!any || c[j] > hi[j]) hi[j] = c[j];
        }
        any = true;
      }
    }
  }
  // The box's centre back in the model, as a projective point: under a
  // perspective its homogeneous coordinate is not 1.  Nothing counted
  // leaves the centre (0, 0, 0, 0): the model origin.
  float out[4] = {0, 0, 0, 0};
  if (inv4x4(t) == 0) {
    float centre[4];
    for (int j = 0; j < 4; j++) centre[j] = (lo[j] + hi[j]) / 2;
    for (int j = 0; j < 4; j++)
      for (int i = 0; i < 4; i++) out[j] += centre[i] * t[4 * i + j];
    if (out[3] != 0)
      for (int j = 0; j < 3; j++) out[j] /= out[3];
  }
  *x = out[0], *y = out[1], *z = out[2];
}

void find_diagonal_distance_current_view(float *d) {
  const int perspective = Person;
  Person = 0;
  fix_up_viewport(1);
  float t[16];
  model_view_projection(t);
  *d = 0.0f;
  if (inv4x4(t) == 0) {
    float a[3] = {-1, -1, 0}, b[3] = {1, 1, 0};
    premlt(t, a);
    premlt(t, b);
    *d = distance3(a, b);
  }
  Person = perspective;
  fix_up_viewport(1);
}

int plane_bkup(FILE *fp, int mode) {
  return tool_words_bkup(fp, mode, "plane_bkup:", plane_tool_points, 24);
}

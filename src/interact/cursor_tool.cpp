// Cursor tool interaction (see cursor_tool.h).  Owns the pick step the
// cursor, line and plane placements share, the screen-to-model drag
// directions and the 6-D cross's window position.
#include "interact/cursor_tool.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>

#include "base/matrix.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "client/command_dlog.h"
#include "interact/stereo.h"
#include "model/tools.h"
#include "model/viewports.h"
#include "render/display.h"
#include "render/display_toggles.h"
#include "render/picking.h"
#include "view/observer.h"
#include "view/transf_feedback.h"
#include "view/viewer_state.h"
#include "view/viewports.h"

// Turns pointer or 6-D input into model-space points and directions. A pick goes from
// tool_pick_pixel through tool_pick_point to a surface point, which click_and_set_cursor uses at
// once and tool_pick_step collects over several clicks. For drags, translate_cursor_position
// inverts model and view together, and the three axis functions build unit vectors on it.
// draw_imersa_cross stores the window position that the next 6-D pick reads, so a pick follows the
// cross as last drawn.
int Input_6d_perspective = 0;
static int Cross_x = 0, Cross_y = 0;  // 6-D cross, window pixels from the lower left

void screen_coords_for_6D_input(int *x, int *y, int mode) {
  if (mode == 0) {
    *x = Cross_x;
    *y = Cross_y;
  } else {
    Cross_x = *x;
    Cross_y = *y;
  }
}

// ---- picking ------------------------------------------------------------------------

int tool_pick_pixel(int *sx, int *sy) {
  if (Input_6d) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The stored cross position includes the graphics area's origin, which has to come off again:
    // with x0 = 100, a stored 500 becomes 400.
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    screen_coords_for_6D_input(sx, sy, 0);
    *sx -= x0;
    *sy -= y0;
    return 1;
  }
  return viewer_pointer_windep && viewer_pointer_windep(sx, sy) ? 1 : 0;
}

int tool_pick_point(float p[3]) {
  int sx = 0, sy = 0;
  if (!tool_pick_pixel(&sx, &sy)) return 0;
  // The value from input_display_enter goes back to input_display_leave, on a miss as well, so no
  // return may come between the two.
  const int drawn = input_display_enter();
  int found = 0, node = -1, element = -1, part = -1, triple[3] = {0, 0, 0};
  float weights[3] = {0, 0, 0};
  return_pick_point(1, &p[0], &p[1], &p[2], &sx, &sy, &found, 1, 1, &node, &element, &part, triple,
                    weights);
  input_display_leave(drawn);
  return found ? 1 : 0;
}

void tool_show_after_pick(int code, const int *shown, const char *line) {
  if (*shown == 0) {
    widget_toggle(code, 1);
    cmdrec(line);
  }
  // The redraw is unconditional because a tool already shown may have moved.
  viewports_display_all();
}

int tool_pick_step(float points[][3], int *count, int n, const char *status) {
  // A count outside 0..n-1 restarts the placement, which keeps the write to points[*count] within
  // the n points.
  if (*count < 0 || *count >= n) *count = 0;
  if (!tool_pick_point(points[*count])) {
    pick_missed();
    return 0;
  }
  // The count goes up before the test, so for n = 3 the first hit shows the status with 1, the
  // second with 2, and the third falls through to finish.
  if (++*count < n) {
    char text[80];
    snprintf(text, sizeof text, status, *count);
    set_status_text(text);
    return 0;
  }
  unset_working_cursor();
  *count = 0;
  return 1;
}

int click_and_set_cursor() {
  float p[3];
  const int hit = tool_pick_point(p);
  if (!hit) {
    pick_missed();
  } else {
    unset_working_cursor();
    float at[3], from[3], view[16], distance = 0.0f, angle = 0.0f;
    view_param(at, from, view, &distance, 0);
    perspective_angle(&angle, 0);
    cursor_position(&p[0], &p[1], &p[2], &angle, &distance, 1);
    transf_feedback_init();
    // The line holds the picked coordinates, not the click, so it does not depend on where the
    // pointer was.
    if (Recrdr == 1) {
      char line[160];
      snprintf(line, sizeof line, "view_transf: cursor %s %s %s", real_text(p[0], "%f").c,
               real_text(p[1], "%f").c, real_text(p[2], "%f").c);
      cmdrec(line);
    }
  }
  if (hit || Curson == 0) tool_show_after_pick(3, &Curson, "tools: cursor ON");
  return hit;
}

// ---- screen to model ----------------------------------------------------------------

void translate_cursor_position(const float m[16], int x0, int y0, int x1, int y1, float angle,
                               float *dx, float *dy, float *dz) {
  float at[3], from[3], view[16], distance = 0.0f;
  view_param(at, from, view, &distance, 0);
  // The model transformation first, then the viewing matrix; its inverse
  // takes screen axes back into the model.
  float t[16];
  mul4x4(m, view, t);
  float origin[3] = {0, 0, 0}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
  // inv4x4 answers 0 on success. For a matrix it cannot invert, ex and ey stay the plain x and y
  // axes.
  if (inv4x4(t) == 0) {
    tmpts(origin, t);
    tmpts(ex, t);
    tmpts(ey, t);
  }
  // Transformed points carry the translation too; subtracting the transformed origin leaves pure
  // directions.
  for (int i = 0; i < 3; i++) ex[i] -= origin[i], ey[i] -= origin[i];
  normlz(ex);
  normlz(ey);
  const int v = Viewport_current >= 0 && Viewport_current < MAX_VIEWPORTS ? Viewport_current : 0;
  const Viewport_rec vp = viewport_on_input_display(v);
  const float w = (float)(vp.x1 - vp.x0), h = (float)(vp.y1 - vp.y0);
  // The view at the look-at depth as the window the pointer is in shows it.
  float half = 0.0f, half_v = 0.0f;
  viewport_view_halves(Dpy_input, v, distance, angle, &half, &half_v);
  // Each pixel is a point of the plane through the look-at point; only the
  // difference of the two points is wanted.
  const float s = w > 0 ? (float)(x1 - x0) / w : 0.0f, u = h > 0 ? (float)(y1 - y0) / h : 0.0f;
  const float d[3] = {2 * s * half * ex[0] + 2 * u * half_v * ey[0],
                      2 * s * half * ex[1] + 2 * u * half_v * ey[1],
                      2 * s * half * ex[2] + 2 * u * half_v * ey[2]};
  *dx = d[0], *dy = d[1], *dz = d[2];
}

// Gives the unit direction of a pixel step. The callers' 10 pixels set only the direction, since
// normlz discards the length.
static void screen_step(const float m[16], float angle, int x, int y, float v[3]) {
  translate_cursor_position(m, 0, 0, x, y, angle, &v[0], &v[1], &v[2]);
  normlz(v);
}

void translate_cursor_in_x(const float m[16], float angle, float *x, float *y, float *z) {
  float v[3];
  screen_step(m, angle, 10, 0, v);
  *x = v[0], *y = v[1], *z = v[2];
}

void translate_cursor_in_y(const float m[16], float angle, float *x, float *y, float *z) {
  float v[3];
  screen_step(m, angle, 0, 10, v);
  *x = v[0], *y = v[1], *z = v[2];
}

void translate_cursor_in_z(const float m[16], float angle, float *x, float *y, float *z) {
  float a[3], b[3], n[3];
  screen_step(m, angle, 10, 0, a);
  screen_step(m, angle, 0, 10, b);
  // Right cross up points out of the screen: (1,0,0) x (0,1,0) = (0,0,1). Swapping a and b would
  // reverse the drag.
  cross_p(a, b, n);
  normlz(n);
  *x = n[0], *y = n[1], *z = n[2];
}

// ---- the 6-D cross ------------------------------------------------------------------

void draw_imersa_cross(int stereo, int right_eye) {
  const int remembered = Viewport_current;
  Viewport_current = 0;
  float angle = 0.0f;
  perspective_angle(&angle, 0);
  int ix = 0, iy = 0, iz = 0, b1 = 0, b2 = 0, b3 = 0;
  float r1 = 0, r2 = 0, r3 = 0, valuator = 0;
  get_6d_input_values(&ix, &iy, &iz, &r1, &r2, &r3, &valuator, &b1, &b2, &b3);

  // The clip planes' state is remembered for the end of the function, since an enabled plane could
  // cut the cross away. Lighting is not turned on again here.
  const GLboolean clip0 = glIsEnabled(GL_CLIP_PLANE0), clip1 = glIsEnabled(GL_CLIP_PLANE1);
  glDisable(GL_LIGHTING);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  // Without depth writes the cross cannot hide anything drawn after it.
  glDepthMask(GL_FALSE);
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  // The pixel bounds are inclusive, hence the + 1; the minimum of 1 keeps the aspect ratio finite.
  const int w = x1 - x0 + 1 > 0 ? x1 - x0 + 1 : 1, h = y1 - y0 + 1 > 0 ? y1 - y0 + 1 : 1;
  const float aspect = (float)w / (float)h;
  GLint saved_viewport[4];
  glGetIntegerv(GL_VIEWPORT, saved_viewport);
  // The viewport starts at 0, 0, so x0 and y0 are added only when the window position is worked
  // out below.
  glViewport(0, 0, w, h);

  float at[3], from[3], view[16], distance = 0.0f, near_z = 1.0f, far_z = 2.0f;
  view_param(at, from, view, &distance, 0);
  zclipp_locat(&near_z, &far_z, 0);
  const float fx = ix / 1024.0f, fy = iy / 1024.0f;
  // Depth is centred on 0: iz = 512 gives 0, and with near 1 and far 5, iz = 768 gives 4 * 0.25 =
  // 1.
  const float fz = (far_z - near_z) * (iz / 1024.0f - 0.5f);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  float centre[3], half;
  if (!Input_6d_perspective) {
    // In this flat mode the window is the unit square, so an arm of 0.04 is 4% of its width or
    // height. The line along z is seen end on.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    centre[0] = fx, centre[1] = fy, centre[2] = 0.0f;
    half = 0.04f;
  } else {
    const float origin[3] = {0, 0, 0}, eye[3] = {0, 0, distance};
    float d = 0.0f, look[16];
    atfrom(origin, eye, &d, look);
    glLoadMatrixf(look);
    // angle is half the vertical field of view, which is why gluPerspective below gets twice its
    // value.
    const float t = (float)std::tan(angle * Deg_to_rad);
    const float e = 2 * t * (near_z + 0.5f * (far_z - near_z) - fz);
    centre[0] = fx * e - e / 2, centre[1] = fy * e * aspect - e * aspect / 2, centre[2] = fz;
    // An arm is a twentieth of the view's height at the look-at distance.
    half = t * distance * 2 / 20;
    glMatrixMode(GL_PROJECTION);
    if (stereo) {
      const float shift = (right_eye ? 1.0f : -1.0f) * (distance * t / Stereo_offset) / 2;
      const float top = near_z * t, right = top * aspect;
      // Skewing the frustum against the eye shift makes both eyes' views coincide at the look-at
      // distance. With shift 0.2, near 1 and distance 4, the window on the near plane moves by
      // 0.05.
      const float skew = shift * near_z / (distance > 0 ? distance : 1.0f);
      glFrustum(-right - skew, right - skew, -top, top, near_z, far_z);
      glTranslatef(-shift, 0, 0);
    } else {
      gluPerspective(2.0 * angle, aspect, near_z, far_z);
    }
    glMatrixMode(GL_MODELVIEW);
  }
  glColor3f(1, 1, 1);
  glLineWidth(2);
  glBegin(GL_LINES);
  for (int a = 0; a < 3; a++) {
    float p[3] = {centre[0], centre[1], centre[2]}, q[3] = {centre[0], centre[1], centre[2]};
    p[a] -= half;
    q[a] += half;
    glVertex3fv(p);
    glVertex3fv(q);
  }
  glEnd();
  glLineWidth(1);

  int wx, wy;
  if (!Input_6d_perspective) {
    wx = (int)(x0 + fx * w);
    wy = (int)(y0 + fy * h);
    glEnable(GL_DEPTH_TEST);
  } else {
    float mv[16], pr[16], mvp[16], c[4];
    // The matrices must be read before the pops below discard them. They include the eye's shift,
    // so in a stereo pair the eye drawn last decides the stored position.
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, pr);
    mul4x4(mv, pr, mvp);
    premlt4(mvp, centre, c);
    const float cw = c[3] != 0 ? c[3] : 1.0f;
    // Projected coordinates run from -1 to 1 across the area: 0 with w = 800 and x0 = 100 gives
    // pixel 500.
    wx = (int)(x0 + (c[0] / cw + 1) / 2 * w);
    wy = (int)(y0 + (c[1] / cw + 1) / 2 * h);
  }
  // Both stacks are popped to match the pushes above, ending in model-view mode.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  if (clip0) glEnable(GL_CLIP_PLANE0);
  if (clip1) glEnable(GL_CLIP_PLANE1);
  glViewport(saved_viewport[0], saved_viewport[1], saved_viewport[2], saved_viewport[3]);
  screen_coords_for_6D_input(&wx, &wy, 1);
  glDepthMask(GL_TRUE);
  Viewport_current = remembered;
}

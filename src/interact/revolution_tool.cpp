// The surface-of-revolution tool (see revolution_tool.h).  Owns the
// selected point, the Add Point mode and the editing area's ranges; the
// profile itself lives in the tool's record behind revtool_position.
#include "interact/revolution_tool.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "derived/clip.h"
#include "interact/line_tool.h"
#include "interact/quadric_tools.h"
#include "interact/tool_records.h"
#include "model/tools.h"
#include "model/viewports.h"
#include "render/redraw.h"
#include "view/transf_feedback.h"
#include "view/viewport_background.h"
#include "view/viewports.h"

// Edits the profile of a surface of revolution in a 2-D area, draws the tool in 3-D and archives
// it. An edit reads the record into a local Profile, changes that copy and writes it back through
// set_by_origin; the drawing routines read the record again, so the write must come before any
// redraw. A mouse action goes press, drag, release: the press adds or picks a point, the drags
// move it, and the release refits the ranges if points have left them. The ranges come from
// revtool_manage_init, which has to run before pixels and values can be converted.
int (*Revtool_area_windep)(int *width, int *height) = nullptr;

namespace {

int Selected = -1;   // selected profile point, -1 none
int Add_point = 0;   // 1 = a press in the editing area adds a point
// The editing area's ranges: distance across, radius up.
float Dist_min = 0.0f, Dist_max = 0.0f, Rad_min = 0.0f, Rad_max = 0.0f;
float Last_d = 0.0f, Last_r = 0.0f;  // the previous drag cycle's values
// Counts the drag cycles since the last press; at 0 the two values above are left from an earlier
// drag and must not be compared.
int Drag_cycles = 0;

// A copy of the tool's record, so changes to it count only after set_by_origin. Point k lies at
// distances[k] along the axis from origin, with radii[k] as its radius; the first n entries are in
// use.
struct Profile {
  float point1[3], point2[3], origin[3], axis[3];
  int n = 0;
  float radii[REVTOOL_POINTS], distances[REVTOOL_POINTS];
};

Profile read_profile() {
  Profile p;
  revtool_position(p.point1, p.point2, p.origin, p.axis, &p.n, p.radii, p.distances, nullptr, 0,
                   0, 0);
  return p;
}

// The tool set in the by-origin form: its origin and direction kept.
void set_by_origin(Profile &p) {
  revtool_position(p.point1, p.point2, p.origin, p.axis, &p.n, p.radii, p.distances, nullptr, 0,
                   1, 1);
}

void redraw_view() {
  if (Num_active_viewports > 1)
    viewports_display_all();
  else
    display_all();
}

int area_size(int *w, int *h) {
  *w = *h = 0;
  // The sizes are zeroed first and tested afterwards, so a missing callback, a refusal and an
  // empty window all read as no area, and callers never divide by a zero width or height.
  return Revtool_area_windep && Revtool_area_windep(w, h) && *w > 0 && *h > 0;
}

// Pixel (px, py) of a w x h area as (distance, radius), and back.
void to_values(int px, int py, int w, int h, float *d, float *r) {
  *d = (float)px / (float)w * (Dist_max - Dist_min) + Dist_min;
  *r = (float)py / (float)h * (Rad_max - Rad_min) + Rad_min;
}
void to_pixel(float d, float r, int w, int h, float *px, float *py) {
  // A range of zero span, as before the first revtool_manage_init, maps to pixel 0 instead of
  // dividing by zero. With distances 0 to 10 across 200 pixels, 2.5 maps to pixel 50.
  const float ds = Dist_max - Dist_min, rs = Rad_max - Rad_min;
  *px = ds != 0.0f ? (d - Dist_min) / ds * (float)w : 0.0f;
  *py = rs != 0.0f ? (r - Rad_min) / rs * (float)h : 0.0f;
}

// lo..hi widened by a tenth of the span at both ends; a span of 0 first
// opens to the value's own size (1 for 0), so the area still maps.
void widen(float *lo, float *hi) {
  // A range of 0 to 10 becomes -1 to 11. A single value 4 first opens to 2 to 6 and then widens to
  // 1.6 to 6.4.
  float span = *hi - *lo;
  if (!(span > 0.0f)) {
    const float s = std::fabs(*lo) > 0.0f ? std::fabs(*lo) : 1.0f;
    *lo -= 0.5f * s;
    *hi += 0.5f * s;
    span = *hi - *lo;
  }
  *lo -= 0.1f * span;
  *hi += 0.1f * span;
}

}  // namespace

int revtool_selected_point(int *index, int mode) {
  if (mode == 0) {
    *index = Selected;
  } else if (mode == 1) {
    const Profile p = read_profile();
    // The index is checked against the current record, so a point just added must be stored before
    // it can be selected.
    Selected = *index >= 0 && *index < p.n ? *index : -1;
    draw_revtool_area_gl();
  }
  return 1;
}

void toggle_revtool_add_point(int *flag, int mode) {
  if (mode == 0) *flag = Add_point;
  if (mode == 1) Add_point = *flag ? 1 : 0;
}

int revtool_delete_selected_point() {
  Profile p = read_profile();
  // Refusing below 3 points means a deletion leaves at least two, enough for one stretch of
  // surface.
  if (Selected < 0 || Selected >= p.n || p.n < 3) return -1;
  // Later points move down one place while Selected stays: deleting point 1 of 4 leaves 3 points,
  // with the former point 2 now selected as point 1.
  for (int k = Selected; k + 1 < p.n; k++) {
    p.radii[k] = p.radii[k + 1];
    p.distances[k] = p.distances[k + 1];
  }
  p.n--;
  if (Selected >= p.n) Selected = -1;  // past the end no point is selected
  set_by_origin(p);
  draw_revtool_area_gl();
  redraw_view();
  return 1;
}

int revtool_manage_init() {
  const Profile p = read_profile();
  // An empty profile leaves the ranges as they were.
  if (p.n <= 0) return 0;
  Dist_min = Dist_max = p.distances[0];
  Rad_min = Rad_max = p.radii[0];
  // Every point is compared, even for the distances, so the ranges also hold for a list that is
  // out of order.
  for (int k = 1; k < p.n; k++) {
    Dist_min = std::min(Dist_min, p.distances[k]);
    Dist_max = std::max(Dist_max, p.distances[k]);
    Rad_min = std::min(Rad_min, p.radii[k]);
    Rad_max = std::max(Rad_max, p.radii[k]);
  }
  widen(&Dist_min, &Dist_max);
  widen(&Rad_min, &Rad_max);
  return p.n;
}

void revtool_area_ranges(float *dmin, float *dmax, float *rmin, float *rmax) {
  *dmin = Dist_min, *dmax = Dist_max, *rmin = Rad_min, *rmax = Rad_max;
}

void draw_revtool_area_gl() {
  int w = 0, h = 0;
  // Callers need not check whether the editing area exists; without one, drawing does nothing.
  if (!area_size(&w, &h)) return;
  float picked[3];
  get_picked_color(picked);
  int code = 15, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
  if (gwin_gl_ready()) {
    const Profile p = read_profile();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_DITHER);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel here, so the stars keep their size whatever the ranges are.
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glLineWidth(1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // About 4 / sqrt(2), which makes the diagonal strokes as long as the straight ones of 4
    // pixels.
    const float s = 2.828f;
    for (int k = 0; k < p.n; k++) {
      float x, y;
      to_pixel(p.distances[k], p.radii[k], w, h, &x, &y);
      if (k == Selected)
        glColor3fv(picked);
      else
        glColor3f(1.0f, 1.0f, 1.0f);
      glBegin(GL_LINES);
      glVertex2f(x - 4, y), glVertex2f(x + 4, y);
      glVertex2f(x, y - 4), glVertex2f(x, y + 4);
      glVertex2f(x - s, y - s), glVertex2f(x + s, y + s);
      glVertex2f(x - s, y + s), glVertex2f(x + s, y - s);
      glEnd();
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The strip is drawn straight in distance and radius, the projection doing the work of
    // to_pixel. glOrtho rejects equal limits, so the ranges need the nonzero span that widen gives
    // them.
    glOrtho(Dist_min, Dist_max, Rad_min, Rad_max, -1.0, 1.0);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < p.n; k++) glVertex2f(p.distances[k], p.radii[k]);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    swapbuffers();
    glEnable(GL_DEPTH_TEST);
  }
  // Placed outside the ready test, so this call follows the one with code 15 on both paths.
  code = 0;
  gwin_gl_curwin(&code, 1, &dpy);
}

// ---- the editing area's mouse -------------------------------------------------------------

int revtool_area_press(int px, int py, int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  Profile p = read_profile();
  // Makes the next drag cycle take effect even if its values equal those of the previous drag.
  Drag_cycles = 0;
  float d, r;
  to_values(px, py, w, h, &d, &r);
  // The test amounts to p.n < REVTOOL_POINTS, so the last free slot can still be filled. With a
  // full profile the press falls through to picking a point.
  if (Add_point && p.n + 1 < REVTOOL_POINTS + 1) {
    if (r < 0.0f) r = 0.0f;
    // Before the first, after the last, or into the first gap that holds
    // d; a list out of order with no such gap takes it last.
    int at = p.n;
    if (p.n == 0 || d < p.distances[0]) {
      at = 0;
    } else if (!(p.distances[p.n - 1] < d)) {
      // With distances 0, 2, 5, a press at 3 fits the gap from 2 to 5 and goes in at index 2. A
      // press at exactly 2 already fits the gap from 0 to 2 and goes in at index 1, ahead of its
      // equal.
      for (int i = 0; i + 1 < p.n; i++)
        if (p.distances[i] <= d && d <= p.distances[i + 1]) {
          at = i + 1;
          break;
        }
    }
    // The shift runs from the end downwards so that no point is overwritten before it has been
    // moved.
    for (int k = p.n; k > at; k--) {
      p.distances[k] = p.distances[k - 1];
      p.radii[k] = p.radii[k - 1];
    }
    p.distances[at] = d;
    p.radii[at] = r;
    p.n++;
    // Must precede the selection: revtool_selected_point reads the record again and would turn the
    // index of a point appended at the end into -1.
    set_by_origin(p);
    revtool_selected_point(&at, 1);
    quad_revorefselval_byindex(at, p.n, d, r);
    // The index -1 records the whole list, needed because an insertion renumbers the points after
    // it.
    quad_revopoint_recordchng(-1);
    quad_revorefresh_list(p.n, p.distances, p.radii);
    draw_revtool_area_gl();
    redraw_view();
    return 2;
  }
  for (int k = 0; k < p.n; k++) {
    float x, y;
    to_pixel(p.distances[k], p.radii[k], w, h, &x, &y);
    // The catch area is a square reaching 3 pixels to each side, and where points overlap the one
    // with the lowest index wins.
    if (std::fabs(x - (float)px) <= 3.0f && std::fabs(y - (float)py) <= 3.0f) {
      revtool_selected_point(&k, 1);
      return 1;
    }
  }
  return 0;
}

void revtool_area_drag(int px, int py, int w, int h) {
  Profile p = read_profile();
  const int s = Selected;
  if (s < 0 || s >= p.n || w <= 0 || h <= 0) return;
  float d, r;
  to_values(px, py, w, h, &d, &r);
  // Skips the redraw while the pointer rests. The comparison uses the values before clamping,
  // which is why they are stored ahead of the limits below.
  if (Drag_cycles++ > 0 && d == Last_d && r == Last_r) return;
  Last_d = d, Last_r = r;
  // Stopping at the neighbours keeps the list in distance order, which the insertion and the range
  // test on release rely on. Between neighbours at 2 and 5, a drag to 6.1 gives 5; equal distances
  // are allowed.
  if (s > 0) d = std::max(d, p.distances[s - 1]);
  if (s + 1 < p.n) d = std::min(d, p.distances[s + 1]);
  if (r < 0.0f) r = 0.0f;
  p.distances[s] = d;
  p.radii[s] = r;
  set_by_origin(p);
  quad_revorefselval_byindex(s, p.n, d, r);
  draw_revtool_area_gl();
  redraw_view();
}

void revtool_area_release() {
  const Profile p = read_profile();
  // The ranges stay fixed during a drag so that the scale does not shift under the pointer, and
  // they are refitted here. The end points suffice for the distances because the list is kept in
  // order, but the radii have no order and are all tested.
  bool outside = p.n > 0 && (p.distances[0] < Dist_min || p.distances[p.n - 1] > Dist_max);
  for (int k = 0; k < p.n; k++)
    if (p.radii[k] < Rad_min || p.radii[k] > Rad_max) outside = true;
  if (outside) {
    revtool_manage_init();
    draw_revtool_area_gl();
  }
  quad_revopoint_recordchng(Selected);
}

// ---- 3-D --------------------------------------------------------------------------------

void modify_revtool_coordinates(int handle, float dx, float dy, float dz, float point1[3],
                                float point2[3], int flat) {
  // Just the caller's two axis ends are moved; neither the origin nor the profile is touched here,
  // and handles other than 1 to 3 change nothing.
  const float d[3] = {dx, dy, flat == 1 ? 0.0f : dz};
  for (int i = 0; i < 3; i++) {
    if (handle == 1 || handle == 3) point1[i] += d[i];
    if (handle == 2 || handle == 3) point2[i] += d[i];
  }
}

void trarevtool() {
  const Profile p = read_profile();
  float words[REVTOOL_WORDS];
  revtool_words(words, 0);
  // Word 9 follows point1, point2 and origin, three floats each; it is the half length of the
  // centre cross.
  const float handle = words[9];
  float main[3], second[3];
  tool_main_colours(main, second);
  Tool_drawing drawing;
  if (Curve_clip_tool == 4) {
    glColor3fv(main);
    glBegin(GL_LINES);
    glVertex3fv(p.point1), glVertex3fv(p.point2);
    for (int k = 0; k < 3; k++) {
      float lo[3], hi[3];
      copy3(lo, p.origin), copy3(hi, p.origin);
      lo[k] -= handle, hi[k] += handle;
      glVertex3fv(lo), glVertex3fv(hi);
    }
    glEnd();
    glLineWidth(1);
    glColor3fv(second);
    float previous[CIRCLE_POINTS][3], ring[CIRCLE_POINTS][3];
    int lines = 0;
    for (int k = 0; k < p.n; k++) {
      float c[3];
      for (int i = 0; i < 3; i++) c[i] = p.origin[i] + p.axis[i] * p.distances[k];
      // All rings share the axis direction and so the same starting direction, which lets points
      // of equal index be joined by side lines.
      display_a_circle(c, p.point1, p.point2, p.radii[k], 0, nullptr);
      const int n = get_cylinder_lines(3, ring);
      // The first ring has no predecessor, so the side lines begin with the second.
      if (k > 0) {
        glBegin(GL_LINES);
        for (int j = 0; j < std::min(n, lines); j++) glVertex3fv(previous[j]), glVertex3fv(ring[j]);
        glEnd();
      }
      // The ring is kept for the next pass because the circle buffer will by then hold the next
      // circle.
      memcpy(previous, ring, sizeof ring);
      lines = n;
    }
  }
  if (Seam_Display == 4) {
    float dir[3], s1[3], s2[3], radii[REVTOOL_POINTS], distances[REVTOOL_POINTS];
    int n = 0;
    revtool_seam(dir, s1, s2, &n, radii, distances);
    float a[3] = {s2[0] - s1[0], s2[1] - s1[1], s2[2] - s1[2]};
    const float length = normlz(a);
    glLineWidth(3);
    glColor3f(1.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    // GL_LINES takes vertices in pairs, so each stretch sends both its ends and an inner point is
    // sent twice. Fewer than two points draw nothing.
    for (int k = 0; k + 1 < n; k++) {
      for (int j = k; j <= k + 1; j++) {
        float q[3];
        // Distances count from the middle of s1 to s2, hence the added half length: with the ends
        // 4 apart, distance 0 lies 2 along from s1. The radius then moves the point out along dir.
        for (int i = 0; i < 3; i++)
          q[i] = s1[i] + a[i] * (distances[j] + length * 0.5f) + dir[i] * radii[j];
        glVertex3fv(q);
      }
    }
    glEnd();
  }
}

// ---- archive section --------------------------------------------------------------------

namespace {

int Profile_follows = 0;  // the first reserved word of the block last read or written

// The callback for tool_words_bkup, which carries the profile flag in word 10 both ways: from
// Profile_follows into the file on a save, and from the file into Profile_follows on a restore.
void section_words(float *w, int mode) {
  if (mode == 0) {
    revtool_words(w, 0);
    w[10] = Profile_follows ? 1.0f : 0.0f;
    w[11] = 0.0f;
  } else {
    revtool_words(w, 1);
    Profile_follows = w[10] == 1.0f;
  }
}

int profile_failed(FILE *fp) {
  // Reaching the end of the file is not a stream error and need not set errno, so a value is
  // supplied for perror to report.
  if (!fp || !ferror(fp)) errno = EIO;
  perror("revtool_bkup:");
  return -1;
}

}  // namespace

int revtool_bkup(FILE *fp, int mode) {
  if (mode != BKUP_SAVE && mode != BKUP_RESTORE) return 1;
  Profile p = read_profile();
  // The flag has to be set before the section is written, since section_words puts it in the
  // block. On a restore the same call sets it from the file instead.
  if (mode == BKUP_SAVE) Profile_follows = p.n > 0;
  if (tool_words_bkup(fp, mode, "revtool_bkup:", section_words, 12) < 0) return -1;
  if (!Profile_follows) return 1;
  if (mode == BKUP_SAVE) {
    // Both arrays are stored at full length whatever the count, so the profile block has a fixed
    // size: 4 + 40 + 40 = 84 bytes for ten points.
    if (!bkup_put_int(fp, p.n) || !bkup_put_floats(fp, p.distances, REVTOOL_POINTS) ||
        !bkup_put_floats(fp, p.radii, REVTOOL_POINTS))
      return profile_failed(fp);
    return 1;
  }
  // Read after the section and not taken from p, which still holds the ends and origin from before
  // the restore.
  Profile r = read_profile();  // the restored ends and origin
  if (!bkup_get_int(fp, &r.n) || !bkup_get_floats(fp, r.distances, REVTOOL_POINTS) ||
      !bkup_get_floats(fp, r.radii, REVTOOL_POINTS))
    return profile_failed(fp);
  // The count comes from the file and later bounds loops over arrays of REVTOOL_POINTS entries, so
  // it is checked before the tool is set.
  if (r.n < 0 || r.n > REVTOOL_POINTS) {
    fprintf(stderr, "revtool_bkup: bad number of profile points %d\n", r.n);
    return -1;
  }
  set_by_origin(r);
  // A shorter restored profile may no longer contain the selected index.
  if (Selected >= r.n) Selected = -1;
  return 1;
}

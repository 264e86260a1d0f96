// The curves on a plotter (see plot_curves.h).  The drawn arrays, runs and
// second derivatives are caches in each Query_rec, refilled when the
// plotter's scale types differ from those they were filled for (the query
// list marks them stale whenever the points change).
#include "query/plot_curves.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anim/flipbook.h"
#include "base/screen.h"
#include "model/anim_state.h"
#include "model/camera.h"
#include "model/keyframes.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "palette/annot_font.h"
#include "query/axis.h"
#include "query/plot_record.h"
#include "query/plotter.h"
#include "query/query.h"
#include "render/display.h"
#include "render/stipple.h"
#include "view/observer.h"

// Turns the stored points of each query into line strips inside a plotter's data area. Drawing
// walks the query list, refills a curve's cached values, runs and spline derivatives when the axis
// scale types have changed, samples each drawable run into x, y pairs and sends them through one
// funnel that either records them or draws at once. Normalisation and time following are applied
// on the way, both in drawn (possibly log10) units. Picking reruns the same drawing in OpenGL
// selection mode and reads the result from the shared hit count and buffer, so those two must be
// reset before each pick.
static const char Source[] = "plot_curves.cpp";

// ---- geometry ---------------------------------------------------------------------------

void plotter_display_size(int *W, int *H) {
  if (Stereo_mode && Full_screen_mode && Stereo_xres > 0) {
    *W = Stereo_xres;
    *H = 491;
    return;
  }
  annot_display_size(W, H);
}

// The far edge is truncated as a position and the truncated origin is then subtracted, with 1
// added to count both end pixels. With W 1001, origin 0.25 and width 0.5, x0 is 250 and the far
// edge 750, so w is 501.
Plotter_box plotter_box(const Plotter_rec *p, int W, int H) {
  const float *A = p->attributes;
  Plotter_box b;
  b.x0 = (int)(A[PLT_ORIGIN_X] * W);
  b.w = (int)(A[PLT_WIDTH] * W + b.x0) - b.x0 + 1;
  b.y0 = (int)(A[PLT_ORIGIN_Y] * H);
  b.h = (int)(A[PLT_HEIGHT] * H + b.y0) - b.y0 + 1;
  // Axis fractions refer to the plotter's own box and not to the display, so b.x0 and b.w must be
  // final here. Continuing with x0 250 and w 501, origin 0.2 and size 0.7 give dx0 350 and dw 675
  // - 350 + 1 = 326.
  const int ax = (int)(A[PLT_AXIS_X_ORIGIN] * b.w + b.x0);
  b.dx0 = ax;
  b.dw = (int)((A[PLT_AXIS_X_SIZE] - 0.05f) * b.w + ax) - ax + 1;
  const int ay = (int)(A[PLT_AXIS_Y_ORIGIN] * b.h + b.y0);
  b.dy0 = ay;
  b.dh = (int)((A[PLT_AXIS_Y_SIZE] - 0.05f) * b.h + ay) - ay + 1;
  // An axis shorter than 0.05 would give a zero or negative size, which glViewport rejects or
  // draws nothing in, and the marker code divides by these values.
  if (b.dw < 1) b.dw = 1;
  if (b.dh < 1) b.dh = 1;
  return b;
}

// The bounds test on i has to precede on_plotter[i], since the operands are evaluated left to
// right and stop at the first false one.
bool curve_shown_on(const Query_rec *q, int i) {
  return q->display_attr[QD_VISIBLE] == 1.0f && i >= 0 && i < QUERY_MAX_PLOTTERS &&
         q->on_plotter[i] && q->num_segments > 0 && q->num_points > 0 && q->x_res && q->y_res;
}

bool curve_point_defined(const Query_rec *q, int k) {
  return q->x_res_log[k] != Undefined && q->y_res_log[k] != Undefined;
}

int plotter_time_following(int i, const Plotter_rec *p, float *time) {
  *time = 0;
  const bool building = Loading_flipbook && !Flppix;
  const bool playing = Flprun && !Flppix;
  const bool animating = is_animation_transient() != 0;
  // While a flipbook is being built the plotter's own time_follow setting is not consulted: a time
  // curve on the plotter is enough to report following. The drawing code then leaves the curves
  // out of the recording, because their length depends on the moment.
  if (!building && !(p->time_follow && (playing || animating))) return 0;
  bool any = false;
  for (const Query_rec *q = First_query; q && !any; q = q->next) {
    const int type = our_rint(q->create_attr[QC_TYPE]);
    // Visibility is not tested, so a hidden time curve assigned to the plotter also turns time
    // following on.
    any = q->on_plotter[i] && (type == QUERY_OVER_TIME || type == QUERY_FROM_FILE);
  }
  if (!any) return 0;
  float t = 0;
  if (playing) {
    t = what_is_flipbook_time();
    if (t == FLIPBOOK_NO_TIME) t = 0;
  } else if (animating) {
    t = Current_time;
  }
  // The result is compared with drawn X values, so it has to be in the same units: time 100
  // becomes 2. The value -100 lies below the log10 of the smallest positive float (about -45), so
  // nothing is drawn for a time of 0 or less.
  if (our_rint(p->attributes[PLT_AXIS_X_SCALE]) == 1) t = t > 0 ? log10f(t) : -100.0f;
  *time = t;
  return 1;
}

// Maps the curve's own extent onto 0..1. Values from 20 to 60 give scale 0.025 and shift -0.5, so
// 20 goes to 0 and 60 to 1. It reads the cached drawn values, so prepare_curve_runs must have
// filled them first.
void curve_normalisation(const Query_rec *q, int axis, int log_scale, float *scale,
                         float *shift) {
  *scale = 1;
  *shift = 0;
  if (log_scale || q->display_attr[axis == 0 ? QD_NORMALIZE_X : QD_NORMALIZE_Y] != 1.0f) return;
  const float *v = axis == 0 ? q->x_res_log : q->y_res_log;
  bool any = false;
  float lo = 0, hi = 0;
  for (int k = 0; k < q->num_points; k++) {
    if (!query_value_counts(v[k])) continue;
    if (!any || v[k] < lo) lo = v[k];
    if (!any || v[k] > hi) hi = v[k];
    any = true;
  }
  if (!any || lo == hi) return;
  *scale = 1 / (hi - lo);
  *shift = -lo / (hi - lo);
}

// ---- runs and splines -------------------------------------------------------------------

static std::vector<float> Spline_work;  // u of the recurrence

// Solves the tridiagonal system for the second derivatives with one forward and one backward pass,
// both end values held at 0. Knots (0,0), (1,1), (2,0) give second derivatives 0, -3, 0. Fewer
// than three knots leave nothing to solve.
void spline(const float x[], const float y[], int n, float y2[]) {
  if (n < 1) return;
  y2[0] = 0;
  if (n <= 2) {
    if (n == 2) y2[1] = 0;
    return;
  }
  // Written as a negated comparison so that a NaN knot is refused along with equal or falling
  // ones; the passes below divide by these differences.
  for (int k = 1; k < n; k++)
    if (!(x[k] > x[k - 1])) {
      for (int j = 0; j < n; j++) y2[j] = 0;
      return;
    }
  // The work array is shared by all calls and only grows, which avoids an allocation per run but
  // means two calls must not overlap.
  if ((int)Spline_work.size() < n) Spline_work.resize((size_t)n);
  float *u = Spline_work.data();
  u[0] = 0;
  // During this pass y2 holds the elimination factors and u the reduced right-hand sides; y2
  // becomes second derivatives only in the backward pass.
  for (int i = 1; i < n - 1; i++) {
    const float sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const float p = sig * y2[i - 1] + 2;
    y2[i] = (sig - 1) / p;
    u[i] = (6 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
  }
  y2[n - 1] = 0;
  for (int k = n - 2; k >= 0; k--) y2[k] = y2[k] * y2[k + 1] + u[k];
}

// Finds the bracketing knots by bisection, so xa must be in ascending order. An x outside the
// knots uses the first or last interval and extrapolates. For the knots (0,0), (1,1), (2,0) at x
// 0.5, the linear part is 0.5 and the cubic part adds 0.1875, giving 0.6875. With fewer than two
// knots the result is left as it was.
void splint(const float xa[], const float ya[], const float y2a[], int n, float x, float *result) {
  if (n < 2) return;
  int lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const int mid = (hi + lo) / 2;
    if (xa[mid] > x) hi = mid;
    else lo = mid;
  }
  const float h = xa[hi] - xa[lo];
  if (h == 0) {
    printf("Bad XA in splint routine.\n");
    return;
  }
  const float a = (xa[hi] - x) / h, b = (x - xa[lo]) / h;
  *result = a * ya[lo] + b * ya[hi] + ((a * a * a - a) * y2a[lo] + (b * b * b - b) * y2a[hi]) * (h * h) / 6;
}

// A value of 0 or less has no logarithm, so it becomes Undefined and breaks the curve there in the
// same way as a missing value.
static float drawn(float v, int log_scale) {
  if (v == Undefined) return Undefined;
  if (!log_scale) return v;
  return v > 0 ? log10f(v) : Undefined;
}

// The runs cover the points in order and store lengths only, so a reader finds each start by
// adding up the lengths before it. Undrawable stretches therefore need runs of their own. The run
// count is zeroed first, so that an early return leaves a curve with nothing to draw.
void prepare_curve_runs(Query_rec *q, int xs, int ys) {
  q->num_log_segments = 0;
  if (!q->x_res || !q->y_res || !q->x_res_log || !q->y_res_log || q->num_points < 1) return;
  for (int k = 0; k < q->num_points; k++) {
    q->x_res_log[k] = drawn(q->x_res[k], xs == 1);
    q->y_res_log[k] = drawn(q->y_res[k], ys == 1);
  }
  // Two passes: count the runs, then write their lengths.
  int count = 0;
  for (int pass = 0; pass < 2; pass++) {
    int runs = 0, start = 0;
    for (int s = 0; s < q->num_segments && start < q->num_points; s++) {
      int n = q->num_per_segment[s];
      if (n > q->num_points - start) n = q->num_points - start;
      if (n <= 0) continue;
      // A segment whose first raw Y is undefined is taken as one undrawn run without looking at
      // its later points.
      if (q->y_res[start] == Undefined) {
        if (pass) q->num_per_log_segment[runs] = n;
        runs++;
      } else {
        // Splits the segment wherever definedness changes. Raw X values 0, 1, 10, -1, 100 on a
        // logarithmic axis, with defined Y values, give runs of 1, 2, 1 and 1, of which the second
        // and fourth are drawn.
        int len = 1;
        bool state = curve_point_defined(q, start);
        for (int k = start + 1; k < start + n; k++) {
          const bool d = curve_point_defined(q, k);
          if (d == state) {
            len++;
            continue;
          }
          if (pass) q->num_per_log_segment[runs] = len;
          runs++;
          len = 1;
          state = d;
        }
        if (pass) q->num_per_log_segment[runs] = len;
        runs++;
      }
      start += n;
    }
    if (pass == 0) {
      count = runs;
      if (q->max_log_segments < count) {
        void *grown = q->num_per_log_segment
                          ? realloc(q->num_per_log_segment, sizeof(int) * (size_t)count)
                          : calloc((size_t)count, sizeof(int));
        // A failed realloc keeps the old block, which the query still holds together with its old
        // capacity, so a later refill can use or grow it.
        if (!grown) {
          report_alloc_failure(__LINE__, Source, "num_per_segment");
          return;
        }
        q->num_per_log_segment = static_cast<int *>(grown);
        q->max_log_segments = count;
      }
    }
  }
  q->num_log_segments = count;
  if (count == 1) q->num_per_log_segment[0] = q->num_points;
  int start = 0;
  for (int r = 0; r < count; r++) {
    const int n = q->num_per_log_segment[r];
    // Each run is fitted separately so that Undefined markers do not enter the arithmetic and a
    // gap does not bend the curve on either side of it.
    if (curve_point_defined(q, start)) spline(q->x_res_log + start, q->y_res_log + start, n, q->deriv + start);
    else
      for (int k = 0; k < n; k++) q->deriv[start + k] = 0;
    start += n;
  }
}

// ---- ranges -----------------------------------------------------------------------------

Plotter_ranges plotter_ranges(int i, Plotter_rec *p, int log_repair) {
  Plotter_ranges r;
  float *A = p->attributes;
  for (int axis = 0; axis < 2; axis++) {
    // The Y attributes lie at a fixed offset from their X counterparts, which lets one loop body
    // serve both axes.
    const int s = axis * PLT_Y_SHIFT;
    const int log_scale = our_rint(A[PLT_AXIS_X_SCALE + s]) == 1;
    if (log_repair && log_scale && (A[PLT_AXIS_X_MIN + s] <= 0 || A[PLT_AXIS_X_MAX + s] <= 0))
      log_axis_data_range(i, axis);
    const float lo = A[PLT_AXIS_X_MIN + s], hi = A[PLT_AXIS_X_MAX + s];
    int count = our_rint(A[PLT_AXIS_X_NUMGRID + s]);
    if (A[PLT_AUTO_SCALE] == 1.0f) {
      float step = 0, gmin = lo, gmax = hi;
      loose_label(lo, hi, log_scale, &count, &step, &gmin, &gmax);
      r.gmin[axis] = gmin;
      r.gmax[axis] = gmax;
      r.step[axis] = step;
      r.log_grid[axis] = 10;
    } else {
      r.gmin[axis] = lo;
      r.gmax[axis] = hi;
      r.log_grid[axis] = our_rint(A[PLT_AXIS_X_LOGGRID + s]);
    }
    // At least two labels keep the division by count - 1 valid.
    if (count < 2) count = 2;
    if (count > AXIS_MAX_LABELS) count = AXIS_MAX_LABELS;
    r.count[axis] = count;
    // Only an automatic linear axis keeps the step chosen by loose_label. The others divide their
    // range evenly: 0 to 10 with 6 labels gives a step of 2.
    if (A[PLT_AUTO_SCALE] != 1.0f || log_scale)
      r.step[axis] = (r.gmax[axis] - r.gmin[axis]) / (float)(count - 1);
    if (r.log_grid[axis] < 1) r.log_grid[axis] = 1;
    if (r.log_grid[axis] > AXIS_MAX_TICKS) r.log_grid[axis] = AXIS_MAX_TICKS;
  }
  return r;
}

// ---- drawing ----------------------------------------------------------------------------

static int Pick_hits = 0;
// With one name on the stack a selection record takes four entries (name count, two depths, name),
// so ten entries hold two complete records.
static GLuint Pick_buffer[10];

namespace {

// The funnel for one plotter and list kind.
struct Funnel {
  int i, which;
  int vertices = 0;
  void op(int code, int i1 = 0, int i2 = 0, float f1 = 0, float f2 = 0, float f3 = 0,
          float f4 = 0) {
    quivane_opengl_flipbook_plotters(i, which, code, i1, i2, f1, f2, f3, f4);
  }
  void vertex(float x, float y) {
    op(PLR_VERTEX, 0, 0, x, y);
    vertices++;
  }
};

// A multiplication of the projection that narrows it to a d x d pixel
// square around (x, y) of the viewport vp.
void pick_matrix(float x, float y, float d, const GLint vp[4]) {
  // Moves the pointer to the centre of clip space and enlarges the square around it to fill that
  // space. With a viewport from 100, 200 wide, the pointer at 150 and d 10, X is scaled by 20 and
  // shifted by 10, so the pointer's -0.5 becomes 0. It must be multiplied in before glOrtho.
  if (d <= 0) return;
  glTranslatef((vp[2] - 2 * (x - vp[0])) / d, (vp[3] - 2 * (y - vp[1])) / d, 0);
  glScalef(vp[2] / d, vp[3] / d, 1);
}

bool increasing(const float *x, int n) {
  for (int k = 1; k < n; k++)
    if (!(x[k] > x[k - 1])) return false;
  return true;
}

// The points of one run as drawn, ending at the current time under time
// following.
void run_points(const Query_rec *q, int start, int n, int smooth, int sub, bool follow, float now,
                std::vector<float> *out) {
  out->clear();
  const float *x = q->x_res_log + start, *y = q->y_res_log + start, *d = q->deriv + start;
  auto add = [&](float px, float py) {
    out->push_back(px);
    out->push_back(py);
  };
  const bool curved = smooth && n >= 3 && increasing(x, n);
  for (int k = 0; k < n; k++) {
    // The line is cut exactly at the current time by interpolating from the last point added: from
    // (2,10) towards (4,30) at time 3 it ends at (3,20). If even the first point is later, the
    // output stays empty and the caller skips the run.
    if (follow && x[k] > now) {
      if (k > 0) {
        const float lx = (*out)[out->size() - 2], ly = (*out)[out->size() - 1];
        const float t = x[k] != lx ? (now - lx) / (x[k] - lx) : 0;
        add(now, ly + t * (y[k] - ly));
      }
      return;
    }
    add(x[k], y[k]);
    if (!curved || k == n - 1) continue;
    for (int j = 1; j < sub; j++) {
      const float sx = x[k] + (float)j * (x[k + 1] - x[k]) / (float)(sub + 1);
      // Later subpoints would be past the current time too; the next knot then closes the line
      // from the last subpoint added.
      if (follow && sx > now) break;
      // Preset because splint leaves its result untouched when it cannot evaluate.
      float sy = y[k];
      splint(x, y, d, n, sx, &sy);
      add(sx, sy);
    }
  }
}

}  // namespace

int draw_curves_on_plotter(int i, Plotter_rec *p, float xmin, float xmax, float ymin, float ymax,
                           int pick, float a) {
  const bool building = Loading_flipbook && !Flppix;
  if (building && i >= 0 && i < PLOTTER_LISTS) Plotter_curve_lists[i] = nullptr;
  const float *A = p->attributes;
  const int xs = our_rint(A[PLT_AXIS_X_SCALE]) == 1, ys = our_rint(A[PLT_AXIS_Y_SCALE]) == 1;
  // Limits that have no logarithm fall back to 0 and 1, the decade from 1 to 10.
  if (xs) {
    xmin = xmin > 0 ? log10f(xmin) : 0;
    xmax = xmax > 0 ? log10f(xmax) : 1;
  }
  if (ys) {
    ymin = ymin > 0 ? log10f(ymin) : 0;
    ymax = ymax > 0 ? log10f(ymax) : 1;
  }
  // glOrtho refuses a range of zero width.
  if (xmin == xmax) xmax = xmin + 1;
  if (ymin == ymax) ymax = ymin + 1;

  GLint saved_viewport[4];
  glGetIntegerv(GL_VIEWPORT, saved_viewport);
  int W, H;
  plotter_display_size(&W, &H);
  const Plotter_box b = plotter_box(p, W, H);
  glViewport(b.dx0, b.dy0, b.dw, b.dh);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  if (pick) {
    int mx = 0, my = 0;
    // Without a pointer position in this window the pick square is placed far outside the data
    // area, so no curve is hit.
    if (!viewer_pointer_windep || viewer_pointer_windep(&mx, &my) != 1) mx = my = -100000;
    glSelectBuffer(10, Pick_buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    const GLint vp[4] = {b.dx0, b.dy0, b.dw, b.dh};
    pick_matrix((float)mx, (float)my, 10 * Pick_scale_factor, vp);
  }
  glOrtho(xmin, xmax, ymin, ymax, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

  float now = 0;
  const bool follow = plotter_time_following(i, p, &now) == 1;
  int vertices = 0;
  // Replay is excluded for picking because a replayed list would bypass the glLoadName calls that
  // identify the curves.
  if (Flprun && !Flppix && Current_mode != 4 && !pick && i >= 0 && i < PLOTTER_LISTS &&
      Plotter_curve_lists[i]) {
    vertices = replay_flipbook_plotters(i, PLR_CURVES);
  } else {
    const bool record = building && !follow;
    Funnel f{i, record ? PLR_CURVES : PLR_NO_LIST};
    bool opened = false;
    std::vector<float> pts;
    int pos = 0;
    for (Query_rec *q = First_query; q; q = q->next, pos++) {
      if (!curve_shown_on(q, i)) continue;
      // The states are stored before the refill, so a refill that fails for lack of memory is not
      // repeated at every redraw. Normalisation below depends on the refreshed values.
      if (q->log_x_state != xs || q->log_y_state != ys) {
        q->log_x_state = xs;
        q->log_y_state = ys;
        prepare_curve_runs(q, xs, ys);
      }
      float sx, tx, sy, ty;
      curve_normalisation(q, 0, xs, &sx, &tx);
      curve_normalisation(q, 1, ys, &sy, &ty);
      if (record && !opened) {
        f.op(PLR_OPEN);
        opened = true;
      }
      if (pick) glLoadName((GLuint)pos);
      const float *D = q->display_attr;
      const int style = our_rint(D[QD_LINE_STYLE]);
      if (style != 0) {
        f.op(PLR_LINE_STIPPLE, 1, line_style_pattern(style));
        f.op(PLR_ENABLE, GL_LINE_STIPPLE);
      }
      float width = D[QD_LINE_WIDTH];
      if (marks_mode() == 4 && q->selected) width += 2;
      f.op(PLR_LINE_WIDTH, 0, 0, width);
      f.op(PLR_COLOR4, 0, 0, D[QD_RGB], D[QD_RGB + 1], D[QD_RGB + 2], a);
      const int type = our_rint(D[QD_LINE_TYPE]);
      int sub = our_rint(D[QD_SMOOTH_SUBPOINTS]);
      if (sub < 1) sub = 1;
      if (sub > 1000) sub = 1000;
      int start = 0;
      // The start is advanced in the loop header so that skipped runs are stepped over as well.
      // Testing the first point is enough, because definedness does not change within a run.
      for (int r = 0; r < q->num_log_segments; start += q->num_per_log_segment[r], r++) {
        const int n = q->num_per_log_segment[r];
        if (type == 0 || n < 1 || start + n > q->num_points || !curve_point_defined(q, start))
          continue;
        run_points(q, start, n, type == 2, sub, follow, now, &pts);
        if (pts.empty()) continue;
        f.op(PLR_BEGIN, GL_LINE_STRIP);
        // Normalisation comes last because the spline and the current time are in values that are
        // not normalised.
        for (size_t k = 0; k + 1 < pts.size(); k += 2)
          f.vertex(pts[k] * sx + tx, pts[k + 1] * sy + ty);
        f.op(PLR_END);
      }
      if (style != 0) f.op(PLR_DISABLE, GL_LINE_STIPPLE);
    }
    if (opened) f.op(PLR_CLOSE);
    vertices = f.vertices;
  }
  if (pick) {
    glFlush();
    // Leaving selection mode is what returns the hit count, so it has to follow the drawing.
    Pick_hits = glRenderMode(GL_RENDER);
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glViewport(saved_viewport[0], saved_viewport[1], saved_viewport[2], saved_viewport[3]);
  return vertices;
}

int pick_curve_on_plotter(int n) {
  Plotter_rec *p = plotter_at(n);
  if (!p) return -1;
  const float a = p->attributes[PLT_VISIBLE] == 1.0f ? 1.0f : 0.25f;
  const Plotter_ranges r = plotter_ranges(n, p, 0);
  Pick_hits = 0;
  Pick_buffer[0] = 0;
  // Drawn for the pick in the window the pointer is in.
  const int drawn = input_display_enter();
  draw_curves_on_plotter(n, p, r.gmin[0], r.gmax[0], r.gmin[1], r.gmax[1], 1, a);
  input_display_leave(drawn);
  // An overflowing buffer (-1) still holds its first complete records.
  if (Pick_hits == 0 || Pick_buffer[0] < 1) return -1;
  // Entry 3 is the name in the first record. Records follow drawing order, so where curves overlap
  // under the pointer the one earliest in the query list is returned.
  return (int)Pick_buffer[3];
}

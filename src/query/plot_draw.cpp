// Drawing the plotters (see plot_draw.h).  Each plotter is drawn in a GL
// viewport of its own: the frame, axes, grids and titles in fractions 0..1
// of the plotter, the labels and the legend in stroke-font units around
// the plotter's centre, the curves and markers in data units over the data
// area.  The GL state the drawing changes is saved and restored around each
// plotter.
#include "query/plot_draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/anim_state.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "palette/annot_font.h"
#include "query/axis.h"
#include "query/plot_curves.h"
#include "query/plot_record.h"
#include "query/plotter.h"
#include "query/query.h"
#include "render/stipple.h"
#include "render/stroke_font.h"
#include "view/viewport_background.h"

// Draws each plotter from back to front and adds up the vertices sent. For one plotter, a single
// set of label ranges is worked out first and then shared by the ticks, grids, labels, curves and
// markers, so that they agree. The frame and axes come first, then titles and labels, the curves,
// their markers and the legend. Curves must precede markers, since drawing the curves refreshes
// the cached values that the markers read. Each part sets its own projection, and the matrices and
// attributes are restored once at the end.
int Plotter_vertex_count = 0;
// Nonzero makes display_plots skip every plotter, though the vertex count is still reset to 0.
int Plotter_draw_suppress = 0;
// Opacity of a plotter that is not visible; display_plots draws such plotters only in plotter
// mode.
const float Plotter_hidden_alpha = 0.25f;

// ---- label formats ----------------------------------------------------------------------

bool plot_label_format_ok(const char *f) {
  // The format is passed to snprintf with exactly one double, so it must hold exactly one
  // floating-point conversion. "%.2f m" is accepted; "%d", "%s", "%lf", "%*f", "%f %f" and a text
  // without a conversion are refused.
  if (!f) return false;
  int conversions = 0;
  for (const char *c = f; *c; c++) {
    if (*c != '%') continue;
    c++;
    if (*c == '%') continue;
    while (*c && strchr("-+ #0", *c)) c++;
    while (*c >= '0' && *c <= '9') c++;
    if (*c == '.') {
      c++;
      while (*c >= '0' && *c <= '9') c++;
    }
    // The end of the string is tested first because strchr also finds the terminating zero.
    // Returning here also keeps the loop from stepping beyond the end when the text stops after a
    // percent sign.
    if (!*c || !strchr("eEfFgGaA", *c)) return false;
    conversions++;
  }
  return conversions == 1;
}

void plot_label_text(const char *format, float v, char *out, int size) {
  // Tick values come from repeated steps, so one meant as zero may arrive as 3e-08 or as negative
  // zero; both are labelled as 0.
  if (std::fabs(v) < 1e-7f) v = 0;
  // An unusable format falls back to "%g", and snprintf cuts a long label to the buffer while
  // still terminating it.
  snprintf(out, (size_t)size, plot_label_format_ok(format) ? format : "%g", (double)v);
}

namespace {

const int Plotter_mode = 4;  // Current_mode of plotter mode

// Immediate drawing (never recorded) with a vertex count.
struct Draw {
  int vertices = 0;
  void v(float x, float y) {
    glVertex2f(x, y);
    vertices++;
  }
  void line(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINES);
    v(x0, y0);
    v(x1, y1);
    glEnd();
  }
};

// Replaces both matrices without saving them, so the caller must have pushed them, and leaves the
// modelview matrix current.
void ortho(double l, double r, double b, double t) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(l, r, b, t, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void colour(const float *rgb, float a) { glColor4f(rgb[0], rgb[1], rgb[2], a); }

// A text in the stroke font at (x, y) in the current units; its vertices.
int stroke_text(const char *text, float x, float y) {
  // Each stroke character moves the modelview matrix on by its width, which is what places the
  // next one; the push and pop keep that movement inside this text.
  int n = 0;
  glPushMatrix();
  glTranslatef(x, y, 0);
  for (const unsigned char *c = (const unsigned char *)text; *c; c++)
    n += glutStrokeCharacter(&glutStrokeRoman, *c);
  glPopMatrix();
  return n;
}

// The label places of one axis: positions (fractions of the plotter along
// the axis) and values.
struct Ticks {
  std::vector<float> pos, val;
};

// Labels span the axis less 0.05 at its end, matching the data area of the curves. With origin
// 0.2, size 0.7 and 6 labels the spacing is 0.65 / 5 = 0.13, so for a minimum of 0 and a step of 2
// the third label stands at 0.46 with value 4.
Ticks axis_ticks(const float *A, int axis, const Plotter_ranges &r) {
  const int s = axis * PLT_Y_SHIFT;
  const float o = A[PLT_AXIS_X_ORIGIN + s], e = o + A[PLT_AXIS_X_SIZE + s] - 0.05f;
  Ticks t;
  if (our_rint(A[PLT_AXIS_X_SCALE + s]) == 1) {
    // A logarithmic axis without a positive range gets no ticks, and with them no grid or labels.
    if (!(r.gmin[axis] > 0) || !(r.gmax[axis] > 0)) return t;
    float pos[AXIS_MAX_TICKS], val[AXIS_MAX_TICKS];
    int n = r.log_grid[axis];
    log_axis_ticks(r.gmin[axis], r.gmax[axis], &n, pos, val);
    for (int k = 0; k < n && k < AXIS_MAX_TICKS; k++) {
      t.pos.push_back(o + pos[k] * (e - o));
      t.val.push_back(val[k]);
    }
  } else {
    const int count = r.count[axis];
    const float d = (e - o) / (float)(count - 1);
    for (int k = 0; k < count; k++) {
      t.pos.push_back(o + (float)k * d);
      t.val.push_back(r.gmin[axis] + (float)k * r.step[axis]);
    }
  }
  return t;
}

// One grid or sub-grid line (mode 1 a line across the data area, mode 2 a
// tick of half-length tick about the axis) at position x along the axis.
void grid_line(Draw &d, const float *A, int axis, int mode, float at, float tick) {
  if (axis == 0) {
    const float y = A[PLT_AXIS_Y_ORIGIN], ye = y + A[PLT_AXIS_Y_SIZE];
    if (mode == 1) d.line(at, y, at, ye - 0.05f);
    else d.line(at, y - tick, at, y + tick);
  } else {
    const float x = A[PLT_AXIS_X_ORIGIN], xe = x + A[PLT_AXIS_X_SIZE];
    if (mode == 1) d.line(x, at, xe - 0.05f, at);
    else d.line(x - tick, at, x + tick, at);
  }
}

// Sets the line state of a grid kind; true when stippling was enabled.
bool grid_state(const float *A, int width_slot, int type_slot, int rgb_slot, int mode, float a) {
  // When this returns true the caller has to switch stippling off again, otherwise later lines
  // would be dashed. Short ticks (mode 2) stay solid, and an empty pattern is not enabled because
  // it would hide the line.
  glLineWidth(A[width_slot]);
  colour(&A[rgb_slot], a);
  const int type = our_rint(A[type_slot]);
  if (mode == 1 && type != 0 && line_style_pattern(type)) {
    glLineStipple(1, line_style_pattern(type));
    glEnable(GL_LINE_STIPPLE);
    return true;
  }
  return false;
}

// The grid and sub-grid of one axis; w and h are the plotter's pixels.
void axis_grids(Draw &d, const float *A, int axis, const Plotter_ranges &r, const Ticks &t, int w,
                int h, float a) {
  const int s = axis * PLT_Y_SHIFT;
  // A tick on the X axis runs vertically, so its length is measured against the height. At 400
  // pixels high one pixel is 0.0025, and a grid tick of 3 pixels reaches 0.0075 to each side of
  // the axis.
  const float px = axis == 0 ? 1.0f / (float)h : 1.0f / (float)w;  // one pixel across the axis
  const int grid = our_rint(A[PLT_AXIS_X_GRIDTYPE + s]);
  if (grid != 0) {
    const bool st = grid_state(A, PLT_GRID_LINEWIDTH, PLT_GRID_LINETYPE, PLT_GRID_RGB, grid, a);
    // The first position is left out; on a linear axis it coincides with the other axis line.
    for (size_t k = 1; k < t.pos.size(); k++) grid_line(d, A, axis, grid, t.pos[k], 3 * px);
    if (st) glDisable(GL_LINE_STIPPLE);
  }
  const int sub = our_rint(A[PLT_AXIS_X_SGRIDTYPE + s]);
  if (sub == 0 || t.pos.size() < 2) return;
  const bool st =
      grid_state(A, PLT_SUBGRID_LINEWIDTH, PLT_SUBGRID_LINETYPE, PLT_SUBGRID_RGB, sub, a);
  if (our_rint(A[PLT_AXIS_X_SCALE + s]) == 1) {
    for (size_t k = 0; k + 1 < t.pos.size(); k++) {
      float pos[AXIS_MAX_TICKS], val[AXIS_MAX_TICKS];
      // Read again for each interval because log_axis_ticks receives its address and may change
      // it.
      int n = our_rint(A[PLT_AXIS_X_LOGSUBGRID + s]);
      if (n < 1) n = 1;
      if (n > AXIS_MAX_TICKS) n = AXIS_MAX_TICKS;
      log_axis_ticks(t.val[k], t.val[k + 1], &n, pos, val);
      // The first and last positions are the interval's own ends, which belong to the main grid.
      // The inner ones are fractions of the interval and are stretched to its place on the axis.
      for (int j = 1; j + 1 < n; j++)
        grid_line(d, A, axis, sub, t.pos[k] + pos[j] * (t.pos[k + 1] - t.pos[k]), 2 * px);
    }
  } else {
    int n = our_rint(A[PLT_AXIS_X_NUMSUBGRID + s]);
    if (n > 1000) n = 1000;
    for (size_t k = 0; k + 1 < t.pos.size() && n > 0; k++) {
      // n lines cut the interval into n + 1 parts, so 4 sub-grid lines stand a fifth of the
      // interval apart.
      const float dd = (t.pos[k + 1] - t.pos[k]) / (float)(n + 1);
      for (int j = 1; j <= n; j++) grid_line(d, A, axis, sub, t.pos[k] + (float)j * dd, 2 * px);
    }
  }
  if (st) glDisable(GL_LINE_STIPPLE);
  (void)r;
}

// The labels of one axis in stroke-font units (g half the plotter's width,
// gv half its height).
int axis_labels(const Plotter_rec *p, int axis, const Ticks &t, int w, int h, float a) {
  const float *A = p->attributes;
  const int s = axis * PLT_Y_SHIFT;
  const int type = our_rint(A[PLT_AXIS_X_LABELTYPE + s]);
  if (type == 0 || t.pos.empty()) return 0;
  // The half-width g fixes how many font units span the plotter, so text scales with the plotter's
  // width. Dividing by the aspect ratio keeps letters undistorted: at 600 by 300 pixels gv is g /
  // 2, and one unit covers the same number of pixels both ways.
  const double g = convert_char_size(A[PLT_AXIS_X_LABELSIZE + s]) * 100 * 0.5;
  const double gv = g / ((double)w / h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-g, g, -gv, gv, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLineWidth(1);
  colour(&A[PLT_AXIS_X_LABELRGB + s], a);
  const char *format = axis == 0 ? p->x_label_format : p->y_label_format;
  int n = 0;
  for (size_t k = 0; k < t.pos.size(); k++) {
    // Label type 2 writes only the first and last labels.
    if (type == 2 && k != 0 && k + 1 != t.pos.size()) continue;
    char text[64];
    plot_label_text(format, t.val[k], text, sizeof text);
    const float len = glutStringLength(&glutStrokeRoman, text);
    // A fraction f of the plotter becomes f * 2g - g in these centred units. X labels are centred
    // on their tick and set 175 units below the axis; Y labels end 75 units left of the axis and
    // drop by 50 so that the text sits beside its tick.
    if (axis == 0)
      n += stroke_text(text, (float)(t.pos[k] * 2 * g - g) - len / 2,
                       (float)(A[PLT_AXIS_Y_ORIGIN] * 2 * gv - gv) - 175);
    else
      n += stroke_text(text, (float)(A[PLT_AXIS_X_ORIGIN] * 2 * g - g) - 75 - len,
                       (float)(t.pos[k] * 2 * gv - gv) - 50);
  }
  return n;
}

// A marker of type 1-4 at (x, y) with half-sizes sx, sy through the funnel
// of plotter i (list which), or straight to OpenGL for which -2 (the
// legend's, never part of a recording); its vertices.
const int Direct = -2;
int marker(int i, int which, int type, float scale, float x, float y, float sx, float sy) {
  int n = 0;
  auto op = [&](int code, int i1 = 0, float f1 = 0, float f2 = 0) {
    if (which == Direct) plotter_op_gl(Plotter_op{code, i1, 0, {f1, f2, 0, 0}});
    else quivane_opengl_flipbook_plotters(i, which, code, i1, 0, f1, f2);
    // Only vertex operations count, so the result matches the vertex totals of the other drawing
    // routines.
    n += code == PLR_VERTEX;
  };
  switch (type) {
    case 1:
      // A point's size is given in pixels, so this type uses the scale directly and ignores sx and
      // sy.
      op(PLR_POINT_SIZE, 0, scale);
      op(PLR_BEGIN, GL_POINTS);
      op(PLR_VERTEX, 0, x, y);
      op(PLR_END);
      break;
    case 2:
      op(PLR_BEGIN, GL_LINE_LOOP);
      for (int k = 0; k < 16; k++) {
        // Sixteen steps of 22.5 degrees close the circle. Separate X and Y half-sizes keep it
        // round on screen although the two axes have different units.
        const double t = k * 22.5 * M_PI / 180.0;
        op(PLR_VERTEX, 0, x + sx * (float)std::cos(t), y + sy * (float)std::sin(t));
      }
      op(PLR_END);
      break;
    case 3:
      op(PLR_BEGIN, GL_TRIANGLES);
      op(PLR_VERTEX, 0, x - sx, y - sy);
      op(PLR_VERTEX, 0, x + sx, y - sy);
      op(PLR_VERTEX, 0, x, y + sy);
      op(PLR_END);
      break;
    case 4:
      op(PLR_BEGIN, GL_QUADS);
      op(PLR_VERTEX, 0, x - sx, y - sy);
      op(PLR_VERTEX, 0, x + sx, y - sy);
      op(PLR_VERTEX, 0, x + sx, y + sy);
      op(PLR_VERTEX, 0, x - sx, y + sy);
      op(PLR_END);
      break;
    default: break;
  }
  return n;
}

// The markers of plotter i in its data area (step 17 of the drawing).
int curve_markers(int i, Plotter_rec *p, const Plotter_ranges &r, const Plotter_box &b, float a) {
  const bool building = Loading_flipbook && !Flppix;
  // Dropped at the start of a build so that an earlier recording is not replayed for this page.
  if (building) Plotter_marker_lists[i] = nullptr;
  const float *A = p->attributes;
  const int xs = our_rint(A[PLT_AXIS_X_SCALE]) == 1, ys = our_rint(A[PLT_AXIS_Y_SCALE]) == 1;
  float lo[2], hi[2];
  for (int axis = 0; axis < 2; axis++) {
    lo[axis] = r.gmin[axis];
    hi[axis] = r.gmax[axis];
    // These are the same conversions and fallbacks as in draw_curves_on_plotter; they must stay
    // alike or the markers would drift off their curves.
    if (axis == 0 ? xs : ys) {
      lo[axis] = lo[axis] > 0 ? log10f(lo[axis]) : 0;
      hi[axis] = hi[axis] > 0 ? log10f(hi[axis]) : 1;
    }
    if (lo[axis] == hi[axis]) hi[axis] = lo[axis] + 1;
  }
  glViewport(b.dx0, b.dy0, b.dw, b.dh);
  ortho(lo[0], hi[0], lo[1], hi[1]);
  // The viewport and projection are set before this return because the recorded vertices are in
  // data units and depend on them.
  if (Flprun && !Flppix && Current_mode != Plotter_mode && Plotter_marker_lists[i])
    return replay_flipbook_plotters(i, PLR_MARKERS);
  float now = 0;
  const bool follow = plotter_time_following(i, p, &now) == 1;
  const int which = building && !follow ? PLR_MARKERS : PLR_NO_LIST;
  const float xmin = std::min(lo[0], hi[0]), xmax = std::max(lo[0], hi[0]);
  bool opened = false;
  int n = 0;
  for (Query_rec *q = First_query; q; q = q->next) {
    // The cached values are only read here. A curve whose cache was filled for other scale types
    // is skipped, not refilled.
    if (!curve_shown_on(q, i) || q->log_x_state != xs || q->log_y_state != ys) continue;
    const float *D = q->display_attr;
    const int type = our_rint(D[QD_MARKER]);
    if (type < 1 || type > 4) continue;
    if (which != PLR_NO_LIST && !opened) {
      quivane_opengl_flipbook_plotters(i, which, PLR_OPEN);
      opened = true;
    }
    const float scale = D[QD_MARKER_SCALE];
    // Converts 2.5 pixels per unit of scale into data units. With a range of 100 over 250 pixels
    // and scale 2 the half-size is 2 data units, or 5 pixels.
    const float sx = scale * 2.5f * std::fabs(hi[0] - lo[0]) / (float)b.dw;
    const float sy = scale * 2.5f * std::fabs(hi[1] - lo[1]) / (float)b.dh;
    float kx, tx, ky, ty;
    curve_normalisation(q, 0, xs, &kx, &tx);
    curve_normalisation(q, 1, ys, &ky, &ty);
    quivane_opengl_flipbook_plotters(i, which, PLR_LINE_WIDTH, 0, 0, 1);
    quivane_opengl_flipbook_plotters(i, which, PLR_COLOR4, 0, 0, D[QD_RGB], D[QD_RGB + 1],
                                     D[QD_RGB + 2], a);
    int start = 0;
    for (int run = 0; run < q->num_log_segments; start += q->num_per_log_segment[run], run++) {
      const int len = q->num_per_log_segment[run];
      if (len < 1 || start + len > q->num_points || !curve_point_defined(q, start)) continue;
      for (int k = start; k < start + len; k++) {
        const float raw = q->x_res_log[k];
        // Compared before normalisation, because the current time is in drawn X units. The run
        // stops at its last real point; no marker is placed at the interpolated end of the line.
        if (follow && raw > now) break;
        const float x = raw * kx + tx, y = q->y_res_log[k] * ky + ty;
        // Shapes are dropped as a whole when their centre is on or beyond the X limits, which
        // avoids partial shapes at the sides. Single points are left to OpenGL's clipping.
        if (type != 1 && !(x > xmin && x < xmax)) continue;
        n += marker(i, which, type, scale, x, y, sx, sy);
      }
    }
  }
  if (opened) quivane_opengl_flipbook_plotters(i, which, PLR_CLOSE);
  return n;
}

// The legend over the whole plotter (step 18).
int legend(int i, const Plotter_rec *p, const Plotter_box &b, float a) {
  const float *A = p->attributes;
  const double m = convert_char_size(A[PLT_LEGEND_TEXTSIZE]) * 100 * 0.5;
  const double nn = m / ((double)b.w / b.h);
  glViewport(b.x0, b.y0, b.w, b.h);
  ortho(-m, m, -nn, nn);
  const float unit_x = (float)(2 * m / b.w), unit_y = (float)(2 * nn / b.h);  // units per pixel
  // The entries start at the legend origin, moved left as far as the widest
  // entry (sample line, gap and name) needs to end inside the plotter, so
  // that no name is cut by its edge; never past the plotter's left edge.
  float widest = 0;
  // An entry needs 300 units for the sample line and 50 for the gap before its name, hence the
  // 350.
  for (const Query_rec *q = First_query; q; q = q->next)
    if (q->display_attr[QD_VISIBLE] == 1.0f && q->on_plotter[i])
      widest = std::max(widest, 350 + glutStringLength(&glutStrokeRoman, q->description));
  // With m 1000, a plotter 500 pixels wide and an origin of 0.8, the wanted start is 600. A widest
  // entry of 900 allows at most 1000 - 900 - 8 = 92, so entries start at 92. An entry too wide for
  // the plotter starts at the left edge, -1000, and runs over on the right.
  const float bx = std::max((float)-m, std::min((float)(A[PLT_LEGEND_ORIGIN_X] * 2 * m - m),
                                                (float)m - widest - 2 * unit_x));
  float by = (float)(A[PLT_LEGEND_ORIGIN_Y] * 2 * nn - nn - 100);
  int n = 0;
  for (const Query_rec *q = First_query; q; q = q->next) {
    // Unlike curve_shown_on this does not ask for points, so a visible query without data still
    // has its entry. The test must match the one used for the widest entry above.
    if (q->display_attr[QD_VISIBLE] != 1.0f || !q->on_plotter[i]) continue;
    const float *D = q->display_attr;
    const int style = our_rint(D[QD_LINE_STYLE]);
    glLineWidth(D[QD_LINE_WIDTH]);
    glColor4f(D[QD_RGB], D[QD_RGB + 1], D[QD_RGB + 2], a);
    if (style != 0 && line_style_pattern(style)) {
      glLineStipple(1, line_style_pattern(style));
      glEnable(GL_LINE_STIPPLE);
    }
    Draw d;
    d.line(bx, by + 50, bx + 300, by + 50);
    n += d.vertices;
    // Switched off before the marker so that an outlined marker is not drawn dashed.
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1);
    const float scale = D[QD_MARKER_SCALE];
    // The marker sits at the middle of the 300-unit sample line, and the per-pixel units give it
    // the same screen size as on the curve.
    n += marker(i, Direct, our_rint(D[QD_MARKER]), scale, bx + 150, by + 50,
                scale * 2.5f * unit_x, scale * 2.5f * unit_y);
    colour(&A[PLT_LEGEND_RGB], a);
    n += stroke_text(q->description, bx + 350, by);
    by -= 150;
  }
  return n;
}

}  // namespace

int display_one_plot(int i, Plotter_rec *p) {
  const float *A = p->attributes;
  const float a = A[PLT_VISIBLE] == 1.0f ? 1.0f : Plotter_hidden_alpha;
  const bool mode4 = marks_mode() == Plotter_mode;
  // The attribute stack saves the current matrix mode but not the matrices, so those are pushed
  // separately below. At the end the matrices are popped first and glPopAttrib then brings back
  // the matrix mode.
  glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT |
               GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CLIP_PLANE0);
  glDisable(GL_CLIP_PLANE1);
  glDisable(GL_LINE_STIPPLE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Called again after each title so that the next part of a translucent plotter blends whatever
  // state the text drawing leaves.
  auto blend = [&] {
    if (a == 1.0f) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  };
  blend();
  int W, H;
  plotter_display_size(&W, &H);
  const Plotter_box b = plotter_box(p, W, H);
  glViewport(b.x0, b.y0, b.w, b.h);
  ortho(0, 1, 0, 1);
  // Asks for the repair of a logarithmic range, so this has to come before anything that reads the
  // ranges.
  const Plotter_ranges r = plotter_ranges(i, p, 1);
  Draw d;

  if (A[PLT_BACKGROUND_TYPE] == 1.0f) {
    // The background is opaque even on a plotter that is otherwise drawn faintly.
    colour(&A[PLT_BACKGROUND_RGB], 1.0f);
    glBegin(GL_QUADS);
    d.v(0, 0);
    d.v(1, 0);
    d.v(1, 1);
    d.v(0, 1);
    glEnd();
  }
  // A copy, so that the plotter mode colours do not overwrite the stored border colour.
  float frame_rgb[3] = {A[PLT_BORDER_RGB], A[PLT_BORDER_RGB + 1], A[PLT_BORDER_RGB + 2]};
  float frame_alpha = a;
  if (mode4) {
    if (p->selected) get_picked_color(frame_rgb);
    else get_contrast_color(frame_rgb);
    frame_alpha = 1.0f;
  }
  // In plotter mode the frame is drawn even when the border is switched off, since its colour
  // shows which plotter is selected.
  if (A[PLT_BORDER_VISIBLE] == 1.0f || mode4) {
    glLineWidth(2);
    colour(frame_rgb, frame_alpha);
    glBegin(GL_LINE_LOOP);
    d.v(0, 0);
    d.v(1, 0);
    d.v(1, 1);
    d.v(0, 1);
    glEnd();
  }
  const float x0 = A[PLT_AXIS_X_ORIGIN], xe = x0 + A[PLT_AXIS_X_SIZE];
  const float y0 = A[PLT_AXIS_Y_ORIGIN], ye = y0 + A[PLT_AXIS_Y_SIZE];
  glLineWidth(A[PLT_AXIS_LINEWIDTH]);
  colour(&A[PLT_AXIS_RGB], a);
  // The axis lines run the full length, 0.05 beyond the last linear label position and the end of
  // the data area.
  if (A[PLT_AXIS_X_VISIBLE] == 1.0f) d.line(x0, y0, xe, y0);
  if (A[PLT_AXIS_Y_VISIBLE] == 1.0f) d.line(x0, y0, x0, ye);

  const Ticks xt = axis_ticks(A, 0, r), yt = axis_ticks(A, 1, r);
  axis_grids(d, A, 0, r, xt, b.w, b.h, a);
  axis_grids(d, A, 1, r, yt, b.w, b.h, a);

  if (mode4) {
    glLineWidth(2);
    colour(frame_rgb, a);
    d.line(xe, ye, xe, ye - 0.1f);
    d.line(xe, ye, xe - 0.1f, ye);
    if (A[PLT_LEGEND_VISIBLE] == 1.0f) {
      const float lx = A[PLT_LEGEND_ORIGIN_X], ly = A[PLT_LEGEND_ORIGIN_Y];
      d.line(lx, ly, lx + 0.1f, ly);
      d.line(lx, ly, lx, ly - 0.1f);
    }
  }
  int n = d.vertices;

  if (p->x_title[0]) {
    // The height is 5 pixels expressed as a fraction of the plotter, so the gap to the lower edge
    // stays the same at any size.
    n += show_viewport_one_text_string(p->x_title, A[PLT_AXIS_X_TITLESIZE], x0 + A[PLT_AXIS_X_SIZE] * 0.5f,
                                       5.0f / (float)b.h, 1, 0, A[PLT_AXIS_X_TITLERGB],
                                       A[PLT_AXIS_X_TITLERGB + 1], A[PLT_AXIS_X_TITLERGB + 2], a,
                                       b.w, b.h);
    blend();
  }
  n += axis_labels(p, 0, xt, b.w, b.h, a);
  if (p->y_title[0]) {
    n += show_viewport_one_text_string(p->y_title, A[PLT_AXIS_Y_TITLESIZE],
                                       1.0f / convert_char_size(A[PLT_AXIS_Y_TITLESIZE]),
                                       y0 + A[PLT_AXIS_Y_SIZE] * 0.5f, 1, 90,
                                       A[PLT_AXIS_Y_TITLERGB], A[PLT_AXIS_Y_TITLERGB + 1],
                                       A[PLT_AXIS_Y_TITLERGB + 2], a, b.w, b.h);
    blend();
  }
  n += axis_labels(p, 1, yt, b.w, b.h, a);
  if (p->title[0]) {
    const float height = (float)b.w / convert_char_size(A[PLT_TITLE_TEXTSIZE]);
    n += show_viewport_one_text_string(p->title, A[PLT_TITLE_TEXTSIZE], 0.5f,
                                       1.0f - height / (float)b.h, 1, 0, A[PLT_TITLE_RGB],
                                       A[PLT_TITLE_RGB + 1], A[PLT_TITLE_RGB + 2], a, b.w, b.h);
    blend();
  }
  glViewport(b.x0, b.y0, b.w, b.h);
  // Besides refreshing the caches, this call leaves the polygon mode at GL_FILL, which the
  // triangle and square markers need in order to appear solid.
  n += draw_curves_on_plotter(i, p, r.gmin[0], r.gmax[0], r.gmin[1], r.gmax[1], 0, a);
  n += curve_markers(i, p, r, b, a);
  if (A[PLT_LEGEND_VISIBLE] == 1.0f) n += legend(i, p, b, a);

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  return n;
}

void display_plots() {
  const bool mode4 = marks_mode() == Plotter_mode;
  // Returning here leaves the vertex count of the previous drawing in place. Plotter mode passes
  // even when plotters are hidden or switched off, so that they can still be seen.
  if ((Plotter_visible_count == 0 || !Plttog) && !mode4) return;
  Plotter_vertex_count = 0;
  int i = 0;
  // The index advances for skipped plotters too, because on_plotter and the flipbook lists are
  // indexed by position in the whole list.
  for (Plotter_rec *p = First_plotter; p; p = p->next, i++)
    if (!Plotter_draw_suppress && (p->attributes[PLT_VISIBLE] == 1.0f || mode4))
      Plotter_vertex_count += display_one_plot(i, p);
}

int get_plotter_vertex_count() { return Plotter_vertex_count; }

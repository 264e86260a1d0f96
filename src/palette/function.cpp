// The working palette, the legend and histogram windows of the palette
// editor, and the variable histograms (see function.h).
//
// The histogram requests go to every connected case whose server knows the
// variable (server id not -1), all requests first, then the replies are
// read in the same case order:
//   "histo static"  -> int server id, int 1 vector / 0 scalar, float array
//                      of the 4 minima, float array of the 4 maxima;
//                   <- per component (1 scalar, 4 vector) an int array of
//                      100 counts; the counts of all cases are added.
//   "histo dynamic" -> int server id, int 3, int first step, int last step;
//                   <- int status; with status 1, per component: float min,
//                      float max, int array of 100 counts.  The answers are
//                      re-binned onto their common range.
#include "palette/function.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/conect.h"
#include "client/command_dlog.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "palette/annot_legend.h"
#include "palette/palette_range.h"
#include "query/query_time.h"

// Keeps an editable copy of one palette, with which the editor's two windows are drawn, and
// gathers the value counts shown beside it. A palette enters through wrking_palette, and the
// level, colour and drag functions then change that copy. Histograms are stored per variable row:
// a request goes out to the case servers, the answers are summed or re-binned, and the drawing
// reads the stored counts. A key of -1 means no palette is loaded, which the functions that use
// its levels test first. Drawing depends on the window hooks and on a ready GL context.
Fncedt_wrking_pal_rec Fncedt_wrking_pal = {-1, -1, "", "", 0, 0, {0, 0, 0}, 0, 0, 0, 0, 0,
                                           {0}, {{0}}, {0}};
// Both hooks start out null. Until an area hook is installed, area() fails and every drawing
// function here returns before it touches GL.
Fncedt_windows_rec Fncedt_windows = {nullptr, nullptr};
// The height, as a fraction of the histogram window, that a bar with the reference count gets
// before the small fixed addition in draw_bars.
float Funxhist_vscale = 0.5f;
// Nonzero while hist_drag_step runs. It makes update_function_hist return at once and keeps
// draw_function_histgram_gl from asking the servers for counts.
int Funxhist_hold = 0;

// ---- the working palette ---------------------------------------------------------------

void wrking_palette(int key, int component, int mode, char *name, int *var_type, int *var_id,
                    float *weight_x, float *weight_y, float *weight_z, int *type,
                    int *limit_fringes, int *scale, int *undefined_display, int *levels,
                    float values[PALETTE_LEVELS], float colors[PALETTE_LEVELS][3],
                    float legend[LEGEND_SETTINGS], char *format) {
  // Mode 1 stores the arguments in the working palette and mode 0 copies it out; other modes do
  // nothing. Only name, format and legend may be null, since the rest are dereferenced without a
  // test.
  Fncedt_wrking_pal_rec &w = Fncedt_wrking_pal;
  if (mode == 1) {
    w.key = key;
    w.component = component;
    // Unloading changes just the key and component. The other fields keep their old contents, so
    // they mean nothing while the key is -1.
    if (key == -1) return;
    if (name) snprintf(w.name, sizeof w.name, "%s", name);
    if (format) snprintf(w.format, sizeof w.format, "%s", format);
    w.var_type = *var_type, w.var_id = *var_id;
    w.weights[0] = *weight_x, w.weights[1] = *weight_y, w.weights[2] = *weight_z;
    w.type = *type, w.limit_fringes = *limit_fringes, w.scale = *scale;
    w.undefined_display = *undefined_display;
    // The clamp keeps levels - 1 a valid index into values and colors for all the code that reads
    // the last level.
    w.levels = std::min(std::max(*levels, PALETTE_MIN_LEVELS), PALETTE_LEVELS);
    memcpy(w.values, values, sizeof w.values);
    memcpy(w.colors, colors, sizeof w.colors);
    if (legend) memcpy(w.legend, legend, sizeof w.legend);
  } else if (mode == 0) {
    // The whole array is copied, not just the string, so the caller's buffer must be as large as
    // the field (likewise for format).
    if (name) memcpy(name, w.name, sizeof w.name);
    if (format) memcpy(format, w.format, sizeof w.format);
    *var_type = w.var_type, *var_id = w.var_id;
    *weight_x = w.weights[0], *weight_y = w.weights[1], *weight_z = w.weights[2];
    *type = w.type, *limit_fringes = w.limit_fringes, *scale = w.scale;
    *undefined_display = w.undefined_display;
    *levels = w.levels;
    memcpy(values, w.values, sizeof w.values);
    memcpy(colors, w.colors, sizeof w.colors);
    if (legend) memcpy(legend, w.legend, sizeof w.legend);
  }
}

// The fraction of x in [v[i], v[i+1]] under the scale.
static float fraction(const float *v, int i, float x, int scale) {
  switch (scale) {
    case PAL_LINEAR:
      return v[i + 1] != v[i] ? (x - v[i]) / (v[i + 1] - v[i]) : 0.0f;
    // Equal steps in the square root of the distance from the first level. With levels 0, 1, 4 and
    // x = 2.25 in the second interval, the roots are 1, 1.5 and 2, which gives 0.5.
    case PAL_QUADRATIC: {
      const double a = std::sqrt(std::fabs((double)v[i] - v[0]));
      const double b = std::sqrt(std::fabs((double)v[i + 1] - v[0]));
      return b != a ? (float)((std::sqrt(std::fabs((double)x - v[0])) - a) / (b - a)) : 0.0f;
    }
    case PAL_LOGARITHMIC: {
      // A first level at or below zero has no logarithm, so all values are shifted to make it 1.
      // With v[0] = -9 the shift is 10: levels -9 and 0 become 1 and 10, and x = -6.84 becomes
      // 3.16, about halfway between them in log10.
      const double o = v[0] <= 0.0f ? 1.0 - v[0] : 0.0;
      const double r = 1.0 / (v[0] + o);
      const double a = std::log10((v[i] + o) * r), b = std::log10((v[i + 1] + o) * r);
      return b != a ? (float)((std::log10((x + o) * r) - a) / (b - a)) : 0.0f;
    }
    default:
      return 0.0f;
  }
}

// Colours a value from the working palette, with grey when none is loaded. Values outside the
// levels take the end colours. The search expects the levels in ascending order.
void false_color_wrking(float x, float rgb[3]) {
  const Fncedt_wrking_pal_rec &w = Fncedt_wrking_pal;
  if (w.key == -1 || w.levels < PALETTE_MIN_LEVELS) {
    rgb[0] = rgb[1] = rgb[2] = 0.5f;
    return;
  }
  const int n = w.levels;
  const bool banded = w.type == PAL_BANDED;
  const float *v = w.values;
  // Index of the last usable colour: n levels bound n - 1 bands, so a banded palette ends one
  // colour earlier than a continuous one.
  const int e = n - 1 - (banded ? 1 : 0);
  if (x >= v[e]) {
    memcpy(rgb, w.colors[e], 3 * sizeof(float));
    return;
  }
  if ((!banded && x <= v[0]) || (banded && x <= v[1])) {
    memcpy(rgb, w.colors[0], 3 * sizeof(float));
    return;
  }
  // The first band was dealt with above, so the banded search starts at 1. With levels 0, 1, 2, 3,
  // 4, x = 2.5 stops at i = 2, while x = 2 stays at i = 1: a value on an inner level goes to the
  // band below it. At level 3, the last band's lower border, the test above has already chosen the
  // last band.
  int i = banded ? 1 : 0;
  while (i + 1 < e && v[i] <= x && v[i + 1] < x) i++;
  if (banded) {
    memcpy(rgb, w.colors[i], 3 * sizeof(float));
    return;
  }
  const float t = fraction(v, i, x, w.scale);
  for (int c = 0; c < 3; c++) rgb[c] = w.colors[i][c] + t * (w.colors[i + 1][c] - w.colors[i][c]);
}

// Respaces the levels between the unchanged end values and resamples the colours. Returns -1 and
// leaves the palette as it was when none is loaded, n is out of range or the interpolation fails.
int new_num_levels(int n) {
  Fncedt_wrking_pal_rec &w = Fncedt_wrking_pal;
  if (w.key == -1 || n < PALETTE_MIN_LEVELS || n > PALETTE_LEVELS) return -1;
  float values[PALETTE_LEVELS];
  memcpy(values, w.values, sizeof values);
  if (interpolate(w.scale, 1, w.values[0], n, w.values[w.levels - 1], values) < 0) return -1;
  float colors[PALETTE_LEVELS][3];
  memcpy(colors, w.colors, sizeof colors);
  // The new colours are read from the old palette, so w must not change until this loop is done;
  // that is why the values and colours are built in local arrays.
  for (int i = 0; i < n; i++) false_color_wrking(values[i], colors[i]);
  w.levels = n;
  memcpy(w.values, values, sizeof values);
  memcpy(w.colors, colors, sizeof colors);
  return 1;
}

// Loads a stored palette into the working one and redraws both windows. If the palette can't be
// read, the working palette and the windows stay as they are. The load must come before the
// updates, because both draw from the working palette.
void change_func_show(int key, int component) {
  char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
  int vt, vid, type, limit, scale, undef, levels;
  float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
  if (palette(key, component, 0, name, &vt, &vid, &wx, &wy, &wz, &type, &limit, &scale, &undef,
              &levels, values, colors, legend, format) < 0)
    return;
  wrking_palette(key, component, 1, name, &vt, &vid, &wx, &wy, &wz, &type, &limit, &scale, &undef,
                 &levels, values, colors, legend, format);
  update_function();
  update_function_hist();
}

// ---- the windows -----------------------------------------------------------------------

static bool area(int code, int *x, int *y, int *w, int *h) {
  *x = *y = *w = *h = 0;
  // A window without width or height counts as missing, so callers can divide by its size and skip
  // drawing.
  return Fncedt_windows.area && Fncedt_windows.area(code, x, y, w, h) == 1 && *w > 0 && *h > 0;
}

// Makes window code current for the drawing in between; puts the previous
// window back when it goes.
class Window_current {
 public:
  explicit Window_current(int code) {
    gwin_gl_curwin(&old_code_, 0, &old_dpy_);
    int dpy = 0;
    gwin_gl_curwin(&code, 1, &dpy);
  }
  // Restoring in the destructor also covers the early return taken when the GL context is not
  // ready.
  ~Window_current() { gwin_gl_curwin(&old_code_, 1, &old_dpy_); }

 private:
  int old_code_ = 0, old_dpy_ = 0;
};

void update_function() { draw_function_dialog_gl(); }

// The whole window cleared to black.
static void clear_window(int w, int h) {
  glViewport(0, 0, w, h);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Flat drawing over [left, right] x [bottom, top], without depth.
static void flat_projection(double left, double right, double bottom, double top) {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_DITHER);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(left, right, bottom, top, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void draw_function_dialog_gl() {
  int x, y, w, h;
  if (!area(FUNX_LEGEND_WINDOW, &x, &y, &w, &h)) return;
  Window_current current(FUNX_LEGEND_WINDOW);
  if (!gwin_gl_ready()) return;
  clear_window(w, h);
  const Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
  if (p.key != -1 && p.levels >= PALETTE_MIN_LEVELS) {
    // One unit is about one pixel, so the legend's positions and spacing can be given in pixels.
    flat_projection(-0.5, w + 0.5, -0.5, h + 0.5);
    static const float white[3] = {1.0f, 1.0f, 1.0f};
    draw_legend_levels(3, 10, 17, (h - 20) / (p.levels - 1), p.levels, p.values, p.colors, p.type,
                       2, white, 20, 1, 82.0f, 0, p.format, p.name, 2, 0, w, h);
    glEnable(GL_DEPTH_TEST);
  }
  // The swap also happens without a palette, so that the cleared black window replaces the old
  // legend.
  swapbuffers();
}

// Finds the legend level under the pointer, counted from 1, with 0 for none. The spacing s must be
// the one draw_function_dialog_gl passes to the legend, or the hits drift from the drawing. With h
// = 220 and 11 levels s is 20; a pointer 70 above y0 gives dy = 73, which lies in 70 to 82 and
// returns 4.
int function_legend_level() {
  int x0, y0, w, h, x = 0, y = 0, b1 = 0, b2 = 0, b3 = 0;
  const Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
  if (p.key == -1 || p.levels < PALETTE_MIN_LEVELS || !area(FUNX_LEGEND_WINDOW, &x0, &y0, &w, &h))
    return 0;
  if (!Fncedt_windows.pointer || Fncedt_windows.pointer(FUNX_LEGEND_WINDOW, &x, &y, &b1, &b2, &b3) != 1)
    return 0;
  const int s = (h - 20) / (p.levels - 1), dx = x - x0, dy = y - y0 + 3;
  if (dx < 23 || dx > 223) return 0;
  for (int i = 0; i < p.levels; i++)
    if (dy >= 10 + i * s && dy <= 22 + i * s) return i + 1;
  return 0;
}

// ---- histograms ------------------------------------------------------------------------

static bool case_in_use(int c) { return Case_info[c].active && Online[c + 1]; }

static int row_of_key(int key) {
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].palette_id == key) return r;
  return -1;
}

// The row whose histogram the editor shows: the working key's variable,
// not coordinates or time.
static int hist_row() {
  const int key = Fncedt_wrking_pal.key;
  if (key == -1) return -1;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].palette_id == key && Variables[r].type != PAL_VAR_COORDS &&
        Variables[r].type != PAL_VAR_TIME)
      return r;
  return -1;
}

// A scalar has one histogram and a vector four. Other variable types have none, which keeps
// variable_static_histgram from sending requests for them.
static int component_count(int type) { return type == 0 ? 1 : type == 1 ? 4 : 0; }

static int working_component() {
  const int c = Fncedt_wrking_pal.component;
  return c >= 0 && c < HISTO_COMPONENTS ? c : 0;
}

// Mode 0 reads the range and steps of a palette's histogram, mode 1 stores them and redraws. When
// reading, the over-time data are used only if use_flag is 1 and the variable has them switched
// on; otherwise the static data are returned. Returns -1, with the outputs untouched, if no
// variable uses the key.
int histogram_dynamic_or_static(float *min, float *max, float *first, float *last,
                                int *over_time, int key, int component, int use_flag, int mode) {
  const int row = row_of_key(key);
  if (row < 0) return -1;
  Variable_rec &v = Variables[row];
  const int c = component >= 0 && component < HISTO_COMPONENTS ? component : 0;
  if (mode == 0) {
    const int over = use_flag == 1 ? v.dynamic_on : 0;
    bool got = false;
    if (over) {
      *min = v.dynamic_min[c], *max = v.dynamic_max[c];
      if (v.dynamic_from_step != -1.0f && v.dynamic_to_step != -1.0f) {
        *first = v.dynamic_from_step, *last = v.dynamic_to_step;
        got = true;
      }
    } else {
      *min = v.static_min[c], *max = v.static_max[c];
      if (v.static_step != -1.0f) {
        *first = *last = v.static_step;
        got = true;
      }
    }
    // A step of -1 marks a histogram that has not been given its steps yet; the current step then
    // stands in for both ends.
    if (!got) *first = *last = time_to_step(row, Current_time);
    *over_time = over;
    return 1;
  }
  if (mode != 1) return 1;
  v.dynamic_on = *over_time ? 1 : 0;
  if (v.dynamic_on) {
    v.dynamic_min[c] = *min, v.dynamic_max[c] = *max;
    const bool changed = v.dynamic_from_step != *first || v.dynamic_to_step != *last;
    v.dynamic_from_step = *first, v.dynamic_to_step = *last;
    // Counts are requested again only for a new step range. The answer also replaces the minima
    // and maxima just stored, for all components.
    if (changed) variable_dynamic_histgram(row);
  } else {
    v.static_min[c] = *min, v.static_max[c] = *max;
    v.static_step = *first;
  }
  update_function_hist();
  return 1;
}

// Fetches the counts of the current range from the servers and adds them up. All cases bin over
// the same lo and hi, which are sent with the request, so bin k means the same interval everywhere
// and plain addition is enough.
void variable_static_histgram(int row) {
  if (row < 0 || row >= Var_avail_cnt || !Variables) return;
  Variable_rec &v = Variables[row];
  const int comps = component_count(v.type);
  float lo[HISTO_COMPONENTS] = {0, 0, 0, 0}, hi[HISTO_COMPONENTS] = {0, 0, 0, 0};
  if (v.type == 0) {
    get_scalar_min_max(v.id, &lo[0], &hi[0]);
  } else if (v.type == 1) {
    // The pair returned last goes to component 0 and the first three pairs to components 1 to 3;
    // the servers get the arrays in this order.
    get_vector_min_max(v.id, &lo[1], &hi[1], &lo[2], &hi[2], &lo[3], &hi[3], &lo[0], &hi[0]);
  }
  memset(v.static_hist, 0, sizeof v.static_hist);
  bool asked[MAX_CASES] = {false};
  for (int c = 0; c < MAX_CASES && comps > 0; c++) {
    const int id = v.server_id[c];
    if (!case_in_use(c) || id == -1) continue;
    const int ch = Isockt[c];
    // The chain stops at the first failed send. Replies are read only where the whole request went
    // out, since reading from another case would wait for an answer nobody asked for.
    asked[c] = ccsstr(ch, "histo static", 12) == 0 && ccsint(ch, id) == 0 &&
               ccsint(ch, v.type == 1 ? 1 : 0) == 0 && ccsfln(ch, lo, HISTO_COMPONENTS) == 0 &&
               ccsfln(ch, hi, HISTO_COMPONENTS) == 0;
    if (!asked[c])
      fprintf(stderr, "E> \"histo static\" could not be sent to the server of case %d.\n", c + 1);
  }
  for (int c = 0; c < MAX_CASES; c++) {
    if (!asked[c]) continue;
    for (int k = 0; k < comps; k++) {
      int counts[HISTO_BINS] = {0}, n = 0;
      if (ccrinn(Isockt[c], 1, counts, HISTO_BINS, &n) != 0) {
        fprintf(stderr, "E> \"histo static\": no answer of 100 counts from the server of case %d; "
                        "its counts are left out.\n", c + 1);
        break;
      }
      for (int b = 0; b < n && b < HISTO_BINS; b++) v.static_hist[k][b] += (float)counts[b];
    }
  }
  for (int k = 0; k < HISTO_COMPONENTS; k++) v.static_min[k] = lo[k], v.static_max[k] = hi[k];
}

// Asks for counts over the step range stored in the row. Here each server chooses its own range,
// so the answers are collected whole and handed to variable_histgram_merge instead of being added
// as they arrive.
void variable_dynamic_histgram(int row) {
  if (row < 0 || row >= Var_avail_cnt || !Variables) return;
  Variable_rec &v = Variables[row];
  const int comps = component_count(v.type);
  bool asked[MAX_CASES] = {false};
  for (int c = 0; c < MAX_CASES; c++) {
    const int id = v.server_id[c];
    if (!case_in_use(c) || id == -1) continue;
    const int ch = Isockt[c];
    asked[c] = ccsstr(ch, "histo dynamic", 13) == 0 && ccsint(ch, id) == 0 && ccsint(ch, 3) == 0 &&
               ccsint(ch, (int)v.dynamic_from_step) == 0 && ccsint(ch, (int)v.dynamic_to_step) == 0;
    if (!asked[c])
      fprintf(stderr, "E> \"histo dynamic\" could not be sent to the server of case %d.\n", c + 1);
  }
  std::vector<Histo_answer_rec> answers;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!asked[c]) continue;
    const int ch = Isockt[c];
    int status = 0;
    if (ccrint(ch, 1, &status) != 0 || status != 1) continue;
    // Zeroed so that the components a scalar does not have contribute nothing when the merge runs
    // over all four.
    Histo_answer_rec a{};
    bool ok = true;
    for (int k = 0; k < comps && ok; k++) {
      int n = 0;
      ok = ccrflt(ch, 1, &a.min[k]) == 0 && ccrflt(ch, 1, &a.max[k]) == 0 &&
           ccrinn(ch, 1, a.counts[k], HISTO_BINS, &n) == 0;
    }
    // An answer that broke off partway is dropped entirely, because its missing ranges would read
    // as 0 and distort the common minimum and maximum.
    if (ok)
      answers.push_back(a);
    else
      fprintf(stderr, "E> \"histo dynamic\": the answer of the server of case %d is left out.\n",
              c + 1);
  }
  variable_histgram_merge((int)answers.size(), row, answers.data());
}

// Brings answers with different ranges onto one range and stores the sum. A single answer is
// copied unchanged. With none, the range becomes 0 to 0 and the counts are cleared, which
// draw_bars then skips.
void variable_histgram_merge(int n, int row, const Histo_answer_rec *answers) {
  if (row < 0 || row >= Var_avail_cnt || !Variables) return;
  Variable_rec &v = Variables[row];
  if (n == 1) {
    for (int c = 0; c < HISTO_COMPONENTS; c++) {
      v.dynamic_min[c] = answers[0].min[c], v.dynamic_max[c] = answers[0].max[c];
      for (int k = 0; k < HISTO_BINS; k++) v.dynamic_hist[c][k] = (float)answers[0].counts[c][k];
    }
    return;
  }
  for (int c = 0; c < HISTO_COMPONENTS; c++) {
    float lo = 0.0f, hi = 0.0f;
    for (int b = 0; b < n; b++) {
      lo = b == 0 ? answers[b].min[c] : std::min(lo, answers[b].min[c]);
      hi = b == 0 ? answers[b].max[c] : std::max(hi, answers[b].max[c]);
    }
    v.dynamic_min[c] = lo, v.dynamic_max[c] = hi;
    float *out = v.dynamic_hist[c];
    for (int k = 0; k < HISTO_BINS; k++) out[k] = 0.0f;
    const float w = (hi - lo) / HISTO_BINS;
    float upper[HISTO_BINS];
    float edge = lo;
    for (int k = 0; k < HISTO_BINS; k++) upper[k] = edge += w;
    // The added edges carry rounding errors, so the last bin is widened to catch source bins that
    // would land slightly beyond hi.
    upper[HISTO_BINS - 1] += 100.0f;
    for (int b = 0; b < n; b++) {
      const Histo_answer_rec &a = answers[b];
      const float bw = (a.max[c] - a.min[c]) / HISTO_BINS;
      float l = a.min[c];
      int j = 0;
      for (int k = 0; k < HISTO_BINS && j < HISTO_BINS; k++) {
        float sum = 0.0f;
        // Each source bin goes undivided into the first common bin whose upper edge reaches the
        // source bin's lower edge. With ranges 0 to 100 and 100 to 200, common bins are 2 wide:
        // the first answer's edges 0, 1 and 2 fall in bin 0, then 3 and 4 in bin 1. The test on j
        // also ends the loop when the answer has no width and l stands still.
        while (j < HISTO_BINS && l <= upper[k]) {
          sum += (float)a.counts[c][j];
          l += bw;
          j++;
        }
        out[k] += sum;
      }
    }
  }
}

// Switches the editor's histogram between a span of time steps and a single step. Returns -1 after
// a message if the palette has no variable or the span is outside the known steps or reversed;
// equal ends are accepted.
int fncedt_histtime_chng(int key, int component, int on, int first, int last, int from_command) {
  float min = 0, max = 0, f0 = 0, l0 = 0;
  int over = 0;
  // Use flag 0 reads the static entry even while the over-time histogram is on, so f0 is the step
  // to go back to when it is switched off.
  if (histogram_dynamic_or_static(&min, &max, &f0, &l0, &over, key, component, 0, 0) < 0) {
    disperr("The palette's variable has no histogram.");
    return -1;
  }
  float ff = (float)first, ll = (float)last;
  if (on && Time_steps && Time_tot_steps > 0) {
    const float lo = Time_steps[0][0], hi = Time_steps[Time_tot_steps - 1][0];
    if (ff < lo || ff > hi || ll < lo || ll > hi) {
      disperr("Values are out of time step range.");
      return -1;
    }
    if (ll < ff) {
      disperr("Beginning time must be less than ending time.");
      return -1;
    }
  } else {
    ff = ll = f0;
  }
  set_working_cursor("**Updating Histogram**");
  over = on ? 1 : 0;
  histogram_dynamic_or_static(&min, &max, &ff, &ll, &over, key, component, 0, 1);
  unset_working_cursor();
  // A change that came from a command is not recorded as a command again.
  if (!from_command) {
    char line[128];
    if (on)
      snprintf(line, sizeof line, "%s %s %s %d %d", "function:", "over_time", On, first, last);
    else
      snprintf(line, sizeof line, "%s %s %s", "function:", "over_time", Off);
    cmdrec(line);
    if (Fncedt_cur_palcnt > 0 && Fncedt_section.fields_refresh) Fncedt_section.fields_refresh();
  }
  return 1;
}

// The range the histogram window shows: the working palette's ends widened
// to the histogram's range; fetches a stale current-step histogram first
// (unless fetch is false).  False without a histogram to show.
static bool shown_range(bool fetch, float *low, float *high) {
  const int row = hist_row();
  if (row < 0) return false;
  Variable_rec &v = Variables[row];
  const Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
  const int c = working_component();
  if (!v.dynamic_on) {
    const float step = time_to_step(row, Current_time);
    if (fetch && step != v.static_step) {
      // The step is noted before the request, so a server that fails to answer is not asked again
      // at every redraw, only once the step changes.
      v.static_step = step;
      variable_static_histgram(row);
    }
    *low = std::min(p.values[0], v.static_min[c]);
    *high = std::max(p.values[p.levels - 1], v.static_max[c]);
  } else {
    *low = std::min(p.values[0], v.dynamic_min[c]);
    *high = std::max(p.values[p.levels - 1], v.dynamic_max[c]);
  }
  return true;
}

int histogram_shown_range(float *low, float *high) { return shown_range(false, low, high) ? 1 : 0; }

// Redraws the histogram window from the current palette, fetching new counts if the time step has
// moved on. Without a histogram to show it clears the window rather than leaving the old bars.
void update_function_hist() {
  int x, y, w, h;
  if (Funxhist_hold || !area(FUNX_HIST_WINDOW, &x, &y, &w, &h)) return;
  float low = 0, high = 0;
  if (Fncedt_wrking_pal.key == -1 || !shown_range(true, &low, &high)) {
    draw_function_histgram_gl(0.0f, 0.0f, 1);
    return;
  }
  draw_function_histgram_gl(low, high, 0);
}

// Picks the count that bars are scaled by, from the lower quarter of the non-empty bins, so one
// huge bin does not flatten the rest. Counts 1 to 8 give q = 2, and the count with two smaller
// ones is 3. Fewer than four non-empty bins give 1, and the result is always positive, so it can
// be divided by.
float histogram_reference_count(const float counts[HISTO_BINS]) {
  int m = 0;
  for (int k = 0; k < HISTO_BINS; k++) m += counts[k] > 0.0f;
  const int q = (int)(m * 0.25);
  if (q <= 0) return 1.0f;
  int rank[HISTO_BINS];
  for (int k = 0; k < HISTO_BINS; k++) {
    rank[k] = -1;
    if (counts[k] <= 0.0f) continue;
    int r = 0;
    for (int j = 0; j < HISTO_BINS; j++) r += j != k && counts[j] > 0.0f && counts[j] < counts[k];
    rank[k] = r;
  }
  float ref = 0.0f;
  int best = -1;
  for (int k = 0; k < HISTO_BINS; k++) {
    if (rank[k] == q) {
      ref = counts[k];
      best = -2;
      break;
    }
    // Equal counts share a rank, so rank q may not occur. The highest rank below it is used then:
    // counts 5, 5, 5, 9 have ranks 0, 0, 0, 3 and q = 1, which gives 5.
    if (rank[k] >= 0 && rank[k] < q && (best < 0 || rank[k] > rank[best])) best = k;
  }
  if (best >= 0) ref = counts[best];
  return ref > 0.0f ? ref : 1.0f;
}

static void draw_bars(const float *counts, float hmin, float hmax) {
  const float w = (hmax - hmin) / HISTO_BINS;
  if (!(w > 0.0f)) return;
  const float ref = histogram_reference_count(counts);
  float left = hmin, centre = hmin + 0.5f * w;
  glBegin(GL_QUADS);
  for (int k = 0; k < HISTO_BINS; k++, left += w, centre += w) {
    float height = counts[k] * Funxhist_vscale / ref;
    // A fixed addition keeps bins with very few counts visible. With a scale of 0.5, a bin at the
    // reference count is drawn 0.52 high; what exceeds 1 is clipped at the top.
    if (height != 0.0f) height += 0.02f;
    if (height == 0.0f) continue;
    float rgb[3];
    false_color_wrking(centre, rgb);
    glColor3fv(rgb);
    glVertex2f(left, 0.0f);
    glVertex2f(left + w, 0.0f);
    glVertex2f(left + w, height);
    glVertex2f(left, height);
  }
  glEnd();
}

void draw_function_histgram_gl(float low, float high, int empty) {
  int x, y, w, h;
  if (!area(FUNX_HIST_WINDOW, &x, &y, &w, &h)) return;
  Window_current current(FUNX_HIST_WINDOW);
  if (!gwin_gl_ready()) return;
  clear_window(w, h);
  float lo = low, hi = high;
  const int row = empty ? -1 : hist_row();
  // A range of no width has nothing to spread the bars over.
  if (row >= 0 && shown_range(!Funxhist_hold, &lo, &hi) && high > low && w > 10) {
    const Variable_rec &v = Variables[row];
    const Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
    const int c = working_component();
    // The left 10 pixels are kept free for the scale mark. hist_drag_begin and hist_drag_values
    // use the same 10, so the three must change together.
    glViewport(10, 0, w - 10, h);
    flat_projection(low, high, 0.0, 1.0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (v.dynamic_on)
      draw_bars(v.dynamic_hist[c], v.dynamic_min[c], v.dynamic_max[c]);
    else
      draw_bars(v.static_hist[c], v.static_min[c], v.static_max[c]);
    glColor3f(1.0f, 1.0f, 1.0f);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    // The two marks stand at the palette's first and last value, where hist_drag_begin looks for a
    // press.
    for (float at : {p.values[0], p.values[p.levels - 1]}) {
      glVertex2f(at, 0.1f);
      glVertex2f(at, 0.9f);
    }
    glEnd();
    glViewport(0, 0, 10, h);
    flat_projection(0.0, 10.0, 0.0, 1.0);
    glBegin(GL_LINES);
    glVertex2f(1.0f, Funxhist_vscale);
    glVertex2f(9.0f, Funxhist_vscale);
    glEnd();
    glLineWidth(1.0f);
    glViewport(0, 0, w, h);
    glEnable(GL_DEPTH_TEST);
  }
  swapbuffers();
}

// ---- the mouse in the histogram window -------------------------------------------------

Hist_drag_rec hist_drag_begin(int d, int width, float lo, float hi, float first, float last) {
  // The record keeps the state at the press, so that each later move is computed from it and
  // rounding does not build up over a drag.
  Hist_drag_rec r{HIST_DRAG_NONE, lo, hi, width, d, first, last};
  if (!(hi > lo) || width <= 10) return r;
  if (d >= 0 && d <= 10) {
    r.kind = HIST_DRAG_SCALE;
    return r;
  }
  const float span = (float)(width - 10);
  // With width 210, range 0 to 100 and ends 20 and 80, the marks lie at pixels 50 and 170. A press
  // from 20 to 53 takes the first, 167 to 200 the last, and between those both. The grab zones
  // reach mostly outwards, which leaves the inside for moving both.
  const float xf = (first - lo) / (hi - lo) * span + 10.0f;
  const float xg = (last - lo) / (hi - lo) * span + 10.0f;
  const float x = (float)d;
  if (x >= xf - 30.0f && x <= xf + 3.0f)
    r.kind = HIST_DRAG_FIRST;
  else if (x >= xg - 3.0f && x <= xg + 30.0f)
    r.kind = HIST_DRAG_LAST;
  else if (x > xf && x < xg)
    r.kind = HIST_DRAG_BOTH;
  return r;
}

void hist_drag_values(const Hist_drag_rec &d, int x, float *first, float *last) {
  *first = d.first, *last = d.last;
  // Drags that move no palette end return the starting values. This also covers the record of an
  // empty range or a narrow window, so the divisions below have nonzero divisors.
  if (d.kind < HIST_DRAG_FIRST) return;
  const float span = (float)(d.width - 10), range = d.hi - d.lo;
  const float xf = (d.first - d.lo) / range * span + 10.0f;
  const float xg = (d.last - d.lo) / range * span + 10.0f;
  auto value_at = [&](float px) {
    float t = std::min(std::max(px - 10.0f, 0.0f), span) / span;
    return d.lo + range * t;
  };
  if (d.kind == HIST_DRAG_FIRST) {
    *first = value_at(std::min(xg, (float)x));
  } else if (d.kind == HIST_DRAG_LAST) {
    *last = value_at(std::max(xf, (float)x));
  } else {
    // Both ends shift by the same amount but are clamped separately, so the span shrinks at the
    // border. In a range of 0 to 100 over 200 pixels, 60 pixels give 30: ends 20 and 80 become 50
    // and 100.
    const float s = range * (float)(x - d.press_x) / span;
    *first = std::min(std::max(d.first + s, d.lo), d.hi);
    *last = std::min(std::max(d.last + s, d.lo), d.hi);
  }
}

float hist_drag_scale(int y, int h) {
  if (h <= 0) return Funxhist_vscale;
  // The lower limit keeps the bars and the scale mark from collapsing to nothing. The caller has
  // to store the result in Funxhist_vscale.
  return std::min(std::max((float)y / (float)h, 0.02f), 1.0f);
}

// Applies one move of a drag: respaces the levels between the new ends, keeps the colours and
// redraws both windows. If the interpolation fails, the palette stays unchanged.
void hist_drag_step(float first, float last) {
  Fncedt_wrking_pal_rec &p = Fncedt_wrking_pal;
  if (p.key == -1) return;
  float values[PALETTE_LEVELS];
  memcpy(values, p.values, sizeof values);
  if (interpolate(p.scale, 1, first, p.levels, last, values) < 0) return;
  memcpy(p.values, values, sizeof values);
  // The hold spans the drawing and the notifications, so a refresh they may set off does not draw
  // the histogram a second time, and no move waits for a server.
  Funxhist_hold = 1;
  float low = 0, high = 0;
  if (shown_range(false, &low, &high)) draw_function_histgram_gl(low, high, 0);
  draw_function_dialog_gl();
  fncedt_trigger_attrchng(FNC_SLOT_VALUES, 0);
  fncedt_palcurlev_set(-1);
  Funxhist_hold = 0;
}

// Reports the values with a final argument of 1, where each step of the drag passed 0.
void hist_drag_end() { fncedt_trigger_attrchng(FNC_SLOT_VALUES, 1); }

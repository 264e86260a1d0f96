// Axis ranges and ticks (see axis.h).
#include "query/axis.h"

#include <algorithm>
#include <cmath>

#include "model/variables.h"
#include "query/plotter.h"
#include "query/query.h"

// The upper end and the step of the last narrow log_axis_ticks call.
static float Log_last_hi = -1.0f;
static float Log_last_step = 0.0f;

// An upper end of -1 cannot equal the positive lower end narrow_ticks compares it with, so the
// next narrow interval works out its own step.
void log_axis_ticks_reset() {
  Log_last_hi = -1.0f;
  Log_last_step = 0.0f;
}

// Splits x into a power of ten and a leading factor f: 230 has e = 2 and f = 2.3, which gives 200
// when rounded and 500 when not.
float nicenum(float x, int rounded) {
  const double v = x;
  if (!(v > 0) || !std::isfinite(v)) return 0.0f;
  const double e = std::floor(std::log10(v));
  const double f = v / std::pow(10.0, e);
  double nf;
  if (rounded) nf = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
  else nf = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
  return (float)(nf * std::pow(10.0, e));
}

// A quotient that float noise put a hair beside a whole number counts as
// that number.
static double near_whole(double q) {
  // 0.3f / 0.1f comes out near 3.00000007 in double precision; without the snap, ceil would make
  // it 4 and add a label beyond the data.
  const double r = std::round(q);
  return std::fabs(q - r) < 1e-6 * std::max(1.0, std::fabs(r)) ? r : q;
}

// For 3..97 with 5 labels asked, the width 94 becomes 100, the step 25 becomes 20, and the ends
// move out to 0 and 100. That makes 6 labels, so the count asked for is only a guide.
static void linear_label(float min, float max, int *count, float *step, float *gmin,
                         float *gmax) {
  double lo = min, hi = max;
  if (lo == hi) {
    lo -= 1;
    hi += 1;
  }
  // At least 2, because asked - 1 is a divisor below.
  const int asked = std::min(std::max(*count, 2), AXIS_MAX_LABELS);
  const double r = nicenum((float)std::fabs(hi - lo), 0);
  double d = nicenum((float)(r / (asked - 1)), 1);
  if (!(d > 0)) {
    // A range beyond single precision: its ends alone.
    *step = (float)(hi - lo);
    *gmin = (float)lo;
    *gmax = (float)hi;
    *count = 2;
    return;
  }
  // With a negative step the same floor and ceil still widen outwards: 97..3 at -20 starts at
  // floor(-4.85) * -20 = 100.
  if (hi < lo) d = -d;
  const double g0 = std::floor(near_whole(lo / d)) * d;
  const double g1 = std::ceil(near_whole(hi / d)) * d;
  int n = 0;
  // Each v is computed afresh from g0 so that rounding does not add up, and the half-step margin
  // keeps the last label in.
  for (double v = g0; d > 0 ? v < g1 + d / 2 : v > g1 + d / 2; v = g0 + ++n * d) {
  }
  *step = (float)d;
  *gmin = (float)g0;
  *gmax = (float)g1;
  *count = n;
}

// The exponent of the lower and of the upper power of ten around a value's
// log10 (single precision, as the axis labels were always placed).
static int lower_exponent(float l) {
  // The cast truncates towards zero, so a negative log steps down once more: 2.5 gives 2, -0.3
  // gives -1. The nudge lets 2.99995 count as 3.
  int r = (int)l;
  if (l - (float)r > 0.9999f) l += 0.0001f;
  if (l - (float)r < -0.9999f) l -= 0.0001f;
  r = (int)l;
  return l < 0 ? r - 1 : r;
}

// 2.3 gives 3, but 2.00005 still counts as 2; truncation already takes a negative such as -0.3 up
// to 0.
static int upper_exponent(float u) {
  const int s = (int)u;
  if (u - (float)s > 0.9999f) u += 0.0001f;
  if (u - (float)s < -0.9999f) u -= 0.0001f;
  const int a = (int)u;
  return u - (float)a < 0.0001f ? a : a + 1;
}

static void log_label(float min, float max, float *gmin, float *gmax) {
  // Sorted first so that both ends widen outwards, then swapped back to keep the axis direction.
  const bool swapped = max < min;
  const float lo = swapped ? max : min, hi = swapped ? min : max;
  float g0 = 1.0f, g1 = 10.0f;
  if (lo > 0 && std::isfinite(lo) && std::isfinite(hi)) {
    g0 = std::pow(10.0f, (float)lower_exponent(std::log10(lo)));
    g1 = std::pow(10.0f, (float)upper_exponent(std::log10(hi)));
  }
  *gmin = swapped ? g1 : g0;
  *gmax = swapped ? g0 : g1;
}

void loose_label(float min, float max, int scale, int *count, float *step, float *gmin,
                 float *gmax) {
  if (scale == 0) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
      *gmin = 0, *gmax = 1, *step = 1, *count = 2;
      return;
    }
    linear_label(min, max, count, step, gmin, gmax);
  } else if (scale == 1) {
    // Leaves *step and *count as the caller set them.
    log_label(min, max, gmin, gmax);
  }
}

namespace {

// The tick list being built.
struct Ticks {
  float *pos, *val;
  int n = 0;
  void add(float p, float v) {
    if (n >= AXIS_MAX_TICKS) return;
    pos[n] = p;
    val[n] = v;
    n++;
  }
};

// For 1..10 with 5 asked, the width 9 gives a step of 1, then 1 * 10 / 5 = 2, and the ticks 2, 4,
// 6, 8; log_axis_ticks adds the ends 1 and 10 afterwards.
void narrow_ticks(float lo, float hi, float l0, float span, int asked, Ticks *t) {
  const float d = hi - lo;
  float lt = std::log10(d);
  if (lt < 0) lt -= 1;
  int e = (int)lt;
  float f = lt - (float)e;
  if (f > 0.9999f) lt += 0.0001f;
  if (f < -0.9999f) lt -= 0.0001f;
  e = (int)lt;
  f = lt - (float)e;
  // A width that is itself a power of ten drops one decade: 2..12 is 10 wide and gets step 1
  // rather than a single step of 10.
  if (f < 0.00001f) e = (int)(lt - 1);
  float step = std::pow(10.0f, (float)e);
  const int k = std::min(std::max(asked, 1), AXIS_MAX_TICKS);
  if (k < 10) step = step * 10 / (float)k;
  if (d / step > 10) step *= 10;
  // Only a coarser step is carried over, and only when this interval starts exactly where the last
  // one ended, so neighbours have to come in ascending order.
  if (lo == Log_last_hi && Log_last_step > step) step = Log_last_step;
  // A multiple of step at or below lo, which is why the loop tests lo <= v before adding.
  const float first = (float)(int)(lo / step) * step;
  float v = first;
  for (int j = 1; v < hi && t->n < AXIS_MAX_TICKS; j++) {
    if (lo <= v && v <= hi) t->add((std::log10(v) - l0) / span, v);
    v = (float)j * step + first;
  }
  Log_last_hi = hi;
  Log_last_step = step;
}

}  // namespace

void log_axis_ticks(float a, float b, int *n, float positions[], float values[]) {
  const int asked = *n;
  *n = 0;
  const bool reversed = b < a;
  const float lo = reversed ? b : a, hi = reversed ? a : b;
  Ticks t{positions, values};
  const float l0 = lo > 0 ? std::log10(lo) : 0, l1 = hi > 0 ? std::log10(hi) : 0;
  const float span = l1 - l0;
  if (!(lo > 0) || !std::isfinite(span) || !(span > 0)) {
    // No range to divide: the two ends alone.
    t.add(0, lo);
    t.add(1, hi);
  } else {
    // span counts decades: 1..1000 spans 3 and gets ticks at 1, 10, 100 and 1000, while 1..10
    // spans 1 and goes to narrow_ticks.
    if (span > 1.05f) {
      for (int p = (int)l0 - 1; p < (int)l1 + 1 && t.n < AXIS_MAX_TICKS; p++)
        if (l0 <= (float)p && (float)p <= l1) t.add(((float)p - l0) / span, std::pow(10.0f, (float)p));
      // Keeps a later narrow interval from taking over a step from before this wide one.
      Log_last_hi = -1.0f;
    } else {
      narrow_ticks(lo, hi, l0, span, asked, &t);
    }
    // The ends: snapped when close, added when missing.
    if (t.n > 0 && t.pos[0] < 0.001f) {
      t.pos[0] = 0;
      t.val[0] = lo;
    }
    if (t.n > 0 && t.pos[t.n - 1] > 0.999f) {
      t.pos[t.n - 1] = 1;
      t.val[t.n - 1] = hi;
    }
    if (t.n == 0 || t.pos[0] > 0.001f) {
      // The shift below writes one entry past the last tick, so a full list gives up its last one.
      if (t.n == AXIS_MAX_TICKS) t.n--;
      for (int k = t.n; k > 0; k--) {
        t.pos[k] = t.pos[k - 1];
        t.val[k] = t.val[k - 1];
      }
      t.pos[0] = 0;
      t.val[0] = lo;
      t.n++;
    }
    if (t.pos[t.n - 1] < 0.99f) {
      if (t.n == AXIS_MAX_TICKS) t.n--;
      t.add(1, hi);
    }
  }
  // Mirroring alone would leave the positions descending; reversing the arrays too keeps them
  // rising from a to b.
  if (reversed) {
    std::reverse(t.pos, t.pos + t.n);
    std::reverse(t.val, t.val + t.n);
    for (int k = 0; k < t.n; k++) t.pos[k] = 1 - t.pos[k];
  }
  *n = t.n;
}

// Overwrites the plotter's stored minimum and maximum, which sit in adjacent slots. A single
// distinct value such as 5 is widened to 5..6 so that the axis has a width.
void log_axis_data_range(int i, int axis) {
  Plotter_rec *p = plotter_at(i);
  if (!p) return;
  float lo = 0, hi = 0;
  bool any = false;
  for (const Query_rec *q = First_query; q; q = q->next) {
    if (q->display_attr[QD_VISIBLE] != 1.0f || !q->on_plotter[i] || q->num_segments < 1) continue;
    const float *v = axis == 0 ? q->x_res : q->y_res;
    for (int k = 0; v && k < q->num_points; k++) {
      if (!query_value_counts(v[k]) || !(v[k] > 0)) continue;
      if (!any || v[k] < lo) lo = v[k];
      if (!any || v[k] > hi) hi = v[k];
      any = true;
    }
  }
  if (!any) lo = 1, hi = 10;
  else if (lo == hi) hi = lo + 1;
  const int slot = axis == 0 ? PLT_AXIS_X_MIN : PLT_AXIS_Y_MIN;
  p->attributes[slot] = lo;
  p->attributes[slot + 1] = hi;
}

// Ranges and histograms of values (see stats.h). The module owns only the
// thread count its callers set; every call works on the caller's arrays.
#include "compute/stats.h"

#include <omp.h>

#include <cmath>
#include <vector>

static int Stats_thread_count = 0;  // threads asked for; 0 or less: the OpenMP default

// Inputs below this many items are not worth starting threads for.
static const size_t STATS_SERIAL_BELOW = 1 << 15;

void stats_set_threads(int count) { Stats_thread_count = count > 0 ? count : 0; }

int stats_threads() { return Stats_thread_count > 0 ? Stats_thread_count : omp_get_max_threads(); }

// Slices of the input: slice s of t covers items n*s/t .. n*(s+1)/t - 1,
// whichever thread runs it, so that what each slot holds depends on the
// slice count alone.
static int slices_for(size_t n) {
  if (n < STATS_SERIAL_BELOW) return 1;
  int t = stats_threads();
  return t < 1 ? 1 : t;
}

// The team may be smaller than the slice count: the runtime is let adjust
// it to the cores free (a loaded machine otherwise leaves the team's
// threads waiting for each other's time slices), and each thread then runs
// several slices.
template <class F>
static void for_slices(size_t n, int slices, F work) {
  if (slices <= 1) {
    work(0, (size_t)0, n);
    return;
  }
  const int was_dynamic = omp_get_dynamic();
  omp_set_dynamic(1);
#pragma omp parallel num_threads(slices)
  {
    int got = omp_get_num_threads();
    for (int s = omp_get_thread_num(); s < slices; s += got)
      work(s, n * (size_t)s / (size_t)slices, n * (size_t)(s + 1) / (size_t)slices);
  }
  omp_set_dynamic(was_dynamic);
}

// Item i of the quantity into *out; false when it is not finite.
static inline bool item_value(const Stats_input_rec &in, size_t i, float *out) {
  if (!in.length) {
    *out = in.v[0][i];
    return std::isfinite(*out);
  }
  double a = in.v[0][i], b = in.v[1][i], c = in.v[2][i];
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return false;
  *out = (float)std::sqrt(a * a + b * b + c * c);
  return std::isfinite(*out);  // a length beyond the float range is left out
}

static bool input_usable(const Stats_input_rec &in) {
  if (in.n == 0 || !in.v[0]) return false;
  return !in.length || (in.v[1] && in.v[2]);
}

void stats_range_merge(const Stats_range_rec &from, Stats_range_rec *r) {
  if (from.finite == 0) return;
  if (r->finite == 0) {
    r->min = from.min;
    r->max = from.max;
  } else {
    if (from.min < r->min) r->min = from.min;
    if (from.max > r->max) r->max = from.max;
  }
  r->finite += from.finite;
}

void stats_range(const Stats_input_rec &in, Stats_range_rec *r) {
  if (!input_usable(in)) return;
  const int slices = slices_for(in.n);
  std::vector<Stats_range_rec> slot(slices);
  for_slices(in.n, slices, [&](int s, size_t from, size_t to) {
    Stats_range_rec part;
    float lo = 0.0f, hi = 0.0f, x;
    int64_t finite = 0;
    for (size_t i = from; i < to; i++) {
      if (!item_value(in, i, &x)) continue;
      if (finite++ == 0) {
        lo = hi = x;
      } else {
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
      }
    }
    part.min = lo;
    part.max = hi;
    part.finite = finite;
    slot[s] = part;
  });
  for (const Stats_range_rec &part : slot) stats_range_merge(part, r);
}

// The bin scale of [lo, hi]: STATS_BINS / (hi - lo), 0 for a range of one value.
static inline double bin_scale(float lo, float hi) {
  return hi > lo ? STATS_BINS / ((double)hi - (double)lo) : 0.0;
}

// The bin of x, known to lie in [lo, hi].
static inline int bin_within(float x, float lo, float hi, double scale) {
  if (x == hi) return STATS_BINS - 1;
  int k = (int)(((double)x - (double)lo) * scale);
  return k < STATS_BINS ? k : STATS_BINS - 1;
}

static bool range_usable(float lo, float hi) {
  return std::isfinite(lo) && std::isfinite(hi) && lo <= hi;
}

int stats_bin(float x, float lo, float hi) {
  if (!range_usable(lo, hi) || !(x >= lo && x <= hi)) return -1;
  return bin_within(x, lo, hi, bin_scale(lo, hi));
}

void stats_histogram(const Stats_input_rec &in, float lo, float hi, int64_t counts[STATS_BINS]) {
  if (!input_usable(in) || !range_usable(lo, hi)) return;
  const int slices = slices_for(in.n);
  const double scale = bin_scale(lo, hi);
  std::vector<int64_t> slot((size_t)slices * STATS_BINS, 0);
  for_slices(in.n, slices, [&](int s, size_t from, size_t to) {
    int64_t own[STATS_BINS] = {0};
    if (!in.length) {
      // With finite ends, the test below also leaves NaN and infinities out.
      const float *v = in.v[0];
      for (size_t i = from; i < to; i++) {
        float x = v[i];
        if (x >= lo && x <= hi) own[bin_within(x, lo, hi, scale)]++;
      }
    } else {
      float x;
      for (size_t i = from; i < to; i++)
        if (item_value(in, i, &x) && x >= lo && x <= hi) own[bin_within(x, lo, hi, scale)]++;
    }
    for (int k = 0; k < STATS_BINS; k++) slot[(size_t)s * STATS_BINS + k] = own[k];
  });
  for (int s = 0; s < slices; s++)
    for (int k = 0; k < STATS_BINS; k++) counts[k] += slot[(size_t)s * STATS_BINS + k];
}

// Value ranges and histograms of variable values, for the palette and
// histogram requests. A quantity is one value per node or element: a
// component of a field, or the length of three components. Values that
// are not finite (NaN, infinities) are left out of every range and every
// histogram. The work is split over threads in fixed contiguous slices,
// each reducing into its own slot, and the slots are combined in slice
// order: the results do not depend on the thread count.
#pragma once

#include <cstddef>
#include <cstdint>

enum { STATS_BINS = 100 };  // bins of every histogram

// One quantity over n items: v[0] alone, or the length of (v[0], v[1],
// v[2]) when length is set. The length is computed in double and rounded
// to float; an item with a non-finite component has no length.
struct Stats_input_rec {
  const float *v[3] = {nullptr, nullptr, nullptr};
  bool length = false;
  size_t n = 0;
};

// A finite range gathered so far; finite 0: no value yet (min and max then
// mean nothing).
struct Stats_range_rec {
  float min = 0.0f;
  float max = 0.0f;
  int64_t finite = 0;  // finite values seen
};

// Threads a call may use: count when it is positive, else the OpenMP
// default. Small inputs run on one thread whatever is asked, and on a
// loaded machine the runtime may give fewer threads than asked.
void stats_set_threads(int count);
int stats_threads();

// Widens r by the finite values of the quantity.
void stats_range(const Stats_input_rec &in, Stats_range_rec *r);
// Widens r by another range.
void stats_range_merge(const Stats_range_rec &from, Stats_range_rec *r);

// The bin of value x in [lo, hi] split into STATS_BINS equal bins:
// floor((x - lo) * s) with s = STATS_BINS / (hi - lo), all in double, at
// most the last bin, and a value equal to hi in the last bin; -1 for a
// value outside [lo, hi] or not finite, and for a range whose ends are not
// finite or with hi < lo. With hi == lo only that value counts, in the
// last bin.
int stats_bin(float x, float lo, float hi);

// Adds the quantity's counts per bin of [lo, hi] (stats_bin) to counts.
void stats_histogram(const Stats_input_rec &in, float lo, float hi, int64_t counts[STATS_BINS]);

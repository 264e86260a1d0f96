// Ranges and histograms of the server's values: non-finite values left
// out, the length of a vector, the bin rule at the ends of the range, and
// the same results whatever the thread count, each compared with a plain
// loop over the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "compute/stats.h"
#include "seeded_rng.h"

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// The record points into v and does not copy it, so v must outlive every use of the result. A
// temporary vector will do only when the whole call is one expression, since it is destroyed at
// the end of that statement.
Stats_input_rec values_of(const std::vector<float> &v) {
  Stats_input_rec in;
  in.v[0] = v.data();
  in.n = v.size();
  return in;
}

// A plain loop: the finite values' range and count.
Stats_range_rec reference_range(const std::vector<float> &v) {
  Stats_range_rec r;
  for (float x : v) {
    if (!std::isfinite(x)) continue;
    // The first finite value becomes both ends, because finite is still 0 then. The count must
    // therefore be raised after the two ends are set. If nothing is finite, min and max are never
    // assigned here and only finite means anything.
    r.min = r.finite ? std::fmin(r.min, x) : x;
    r.max = r.finite ? std::fmax(r.max, x) : x;
    r.finite++;
  }
  return r;
}

// Values in [-50, 50) with every seventh a NaN or an infinity.
std::vector<float> noisy_values(size_t n, uint64_t seed) {
  qtest::Rng rng(seed);
  std::vector<float> v(n);
  const float odd[3] = {NaN, Inf, -Inf};
  // The odd values fall at indexes 3, 10, 17 and so on. The fixed seed gives a test the same
  // values on every run.
  for (size_t i = 0; i < n; i++)
    v[i] = i % 7 == 3 ? odd[rng.pick(3)] : (float)rng.next() / 4294967296.0f * 100.0f - 50.0f;
  return v;
}

// Puts the thread setting back to 0 when the scope ends, also when a test returns early, so that
// the tests after it do not inherit the last count tried.
struct ThreadsReset {
  ~ThreadsReset() { stats_set_threads(0); }
};

TEST(ServerStats, RangeLeavesNonFiniteValuesOut) {
  struct Case {
    const char *name;
    std::vector<float> v;
  } cases[] = {
      {"NaN first", {NaN, 3, -1, 2}},
      {"infinities at both ends", {-Inf, 4, 0.5f, Inf}},
      {"only one finite", {NaN, Inf, 7, -Inf}},
      {"nothing finite", {NaN, Inf, -Inf}},
      {"empty", {}},
      {"large noisy", noisy_values(100000, 11)},
  };
  for (const Case &c : cases) {
    // A new record is needed for each case, since stats_range merges into what the record already
    // holds.
    Stats_range_rec got, want = reference_range(c.v);
    stats_range(values_of(c.v), &got);
    EXPECT_EQ(got.finite, want.finite) << c.name;
    // Without a finite value there is no range to compare, so the count alone is checked.
    if (want.finite == 0) continue;
    EXPECT_EQ(got.min, want.min) << c.name;
    EXPECT_EQ(got.max, want.max) << c.name;
    EXPECT_TRUE(std::isfinite(got.min) && std::isfinite(got.max)) << c.name;
  }
}

TEST(ServerStats, RangesMergeAcrossCalls) {
  std::vector<float> a = {NaN, 5, 2}, b = {-3, Inf, 1}, both = {NaN, 5, 2, -3, Inf, 1};
  Stats_range_rec r, want = reference_range(both);
  // After a the record holds 2 to 5 with two finite values. The second call leaves that alone, and
  // b widens it to -3 to 5 with four.
  stats_range(values_of(a), &r);
  stats_range(values_of({NaN, Inf}), &r);  // nothing finite changes nothing
  stats_range(values_of(b), &r);
  EXPECT_EQ(r.min, want.min);
  EXPECT_EQ(r.max, want.max);
  EXPECT_EQ(r.finite, want.finite);
}

TEST(ServerStats, LengthSkipsItemsWithANonFiniteComponent) {
  std::vector<float> x = {3, NaN, 1, 0, 1e30f}, y = {4, 1, Inf, 0, 1e30f}, z = {0, 1, 1, 2, 0};
  Stats_input_rec in;
  in.v[0] = x.data();
  in.v[1] = y.data();
  in.v[2] = z.data();
  in.length = true;
  in.n = x.size();
  // Lengths of the items whose three components are finite and whose
  // length fits a float: (3, 4, 0) and (0, 0, 2); 1e30 squared overflows
  // a float but not the double the length is taken in.
  std::vector<float> lengths;
  for (size_t i = 0; i < x.size(); i++) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i])) continue;
    lengths.push_back((float)std::sqrt((double)x[i] * x[i] + (double)y[i] * y[i] + (double)z[i] * z[i]));
  }
  // Three lengths are left: 5, 2 and about 1.41e30. The range is thus 2 to 1.41e30.
  Stats_range_rec r, want = reference_range(lengths);
  stats_range(in, &r);
  EXPECT_EQ(r.finite, want.finite);
  EXPECT_EQ(r.min, want.min);
  EXPECT_EQ(r.max, want.max);
  int64_t counts[STATS_BINS] = {};
  stats_histogram(in, want.min, want.max, counts);
  int64_t total = 0;
  for (int64_t c : counts) total += c;
  EXPECT_EQ(total, want.finite);
}

TEST(ServerStats, BinRuleAtTheEndsOfTheRange) {
  const float lo = -10, hi = 10;  // bins 0.2 wide
  struct Case {
    const char *name;
    float x;
    int bin;
  } cases[] = {
      {"the minimum", lo, 0},
      {"the maximum goes in the last bin", hi, STATS_BINS - 1},
      {"just below the maximum", std::nextafter(hi, lo), STATS_BINS - 1},
      {"middle of bin 50", 0.1f, 50},
      {"below the range", std::nextafter(lo, -100.0f), -1},
      {"above the range", std::nextafter(hi, 100.0f), -1},
      {"NaN", NaN, -1},
      {"infinity", Inf, -1},
  };
  // A bin of -1 means the value is not counted, so a caller must rule it out before using the
  // result as an index. For 0.1 the place is (0.1 + 10) / 0.2 = 50.5, half a bin away from either
  // edge, so rounding cannot move it out of bin 50.
  for (const Case &c : cases) EXPECT_EQ(stats_bin(c.x, lo, hi), c.bin) << c.name;
  EXPECT_EQ(stats_bin(1, 2, 1), -1) << "a range upside down holds nothing";
  EXPECT_EQ(stats_bin(0, NaN, 1), -1) << "a range with a NaN end holds nothing";
  // The range has no width here, yet 3 equals its maximum and so goes in the last bin, while 2
  // lies outside.
  EXPECT_EQ(stats_bin(3, 3, 3), STATS_BINS - 1) << "a range of one value";
  EXPECT_EQ(stats_bin(2, 3, 3), -1);
}

TEST(ServerStats, HistogramCountsEveryFiniteValueInRangeOnce) {
  std::vector<float> v = noisy_values(50000, 5);
  Stats_range_rec r;
  stats_range(values_of(v), &r);
  int64_t counts[STATS_BINS] = {}, want[STATS_BINS] = {};
  stats_histogram(values_of(v), r.min, r.max, counts);
  int64_t total = 0;
  // The bin is used as an index unchecked: r spans every finite value of v, so none of them gives
  // -1.
  for (float x : v)
    if (std::isfinite(x)) want[stats_bin(x, r.min, r.max)]++;
  for (int k = 0; k < STATS_BINS; k++) {
    EXPECT_EQ(counts[k], want[k]) << "bin " << k;
    total += counts[k];
  }
  EXPECT_EQ(total, r.finite) << "the bins of the full range hold every finite value";
  EXPECT_GT(counts[STATS_BINS - 1], 0) << "the maximum is counted";

  // A narrower range leaves the values outside it out.
  int64_t inner[STATS_BINS] = {}, inside = 0;
  // Both ends belong to the range, hence the <= and >= in the plain count below.
  stats_histogram(values_of(v), -5, 5, inner);
  for (float x : v) inside += std::isfinite(x) && x >= -5 && x <= 5;
  total = 0;
  for (int64_t c : inner) total += c;
  EXPECT_EQ(total, inside);

  int64_t none[STATS_BINS] = {};
  stats_histogram(values_of(v), 5, -5, none);
  stats_histogram(values_of(v), NaN, 5, none);
  for (int64_t c : none) EXPECT_EQ(c, 0);
}

TEST(ServerStats, SameResultsWithAnyThreadCount) {
  ThreadsReset reset;
  std::vector<float> v = noisy_values(300001, 23);
  Stats_range_rec first;
  int64_t first_counts[STATS_BINS] = {};
  // One thread must come first, as its results are the baseline for the others. The 300001 values
  // do not divide evenly by 2, 3 or 8.
  for (int threads : {1, 2, 3, 8, 0}) {
    stats_set_threads(threads);
    Stats_range_rec r;
    stats_range(values_of(v), &r);
    int64_t counts[STATS_BINS] = {};
    stats_histogram(values_of(v), -20, 20, counts);
    if (threads == 1) {
      first = r;
      std::copy(counts, counts + STATS_BINS, first_counts);
      continue;
    }
    EXPECT_EQ(r.min, first.min) << threads << " threads";
    EXPECT_EQ(r.max, first.max) << threads << " threads";
    EXPECT_EQ(r.finite, first.finite) << threads << " threads";
    for (int k = 0; k < STATS_BINS; k++) EXPECT_EQ(counts[k], first_counts[k]) << threads << " threads, bin " << k;
  }
  // Agreement between thread counts would not show a mistake common to them all, so the baseline
  // range is also held against the plain loop.
  Stats_range_rec want = reference_range(v);
  EXPECT_EQ(first.min, want.min);
  EXPECT_EQ(first.max, want.max);
  EXPECT_EQ(first.finite, want.finite);
}

}  // namespace

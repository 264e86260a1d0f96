// The stand-in server's value ranges, histograms and description strings,
// asked as the client asks them, with every answer compared with what this
// test computes from the same files read here: ranges at the current step
// and over a series, bins against the test's own binning, non-finite values
// left out, the same answers on one thread and on eight, and bad requests
// refused with the link still in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "data_server.h"
#include "harness.h"
#include "readers/readers.h"

namespace {

using qtest::DataServer;
using qtest::recv_floats;
using qtest::recv_ints;

// Both the number of ints read back per histogram component and the size of binned()'s result. If
// the server sent another number, the surplus or the lack would be taken for the start of the next
// reply.
const int BINS = 100;
const char *const SERIES = "vtk/series/mixed_0000.vtk";

// The series read here with the values of every step held at once (the
// server holds a few at a time), to compare with.
const Ds_case_rec &every_step(Ds_case_rec *c) {
  // Raised before the loop loads anything: under the smaller bound, loading later steps could drop
  // earlier ones, and values_of would then miss their values.
  c->step_cache = (int)c->times.size();
  std::string err;
  for (int step = 0; step < (int)c->times.size(); step++)
    EXPECT_EQ(ds_step_load(c, step, &err), 0) << err;
  return *c;
}

// The id returned is a position in the model's vars. The same number goes over the link as the
// variable's id, so the model here and the server must list the variables in the same order.
int var_of(const Ds_case_rec &c, const char *name) {
  int v = ds_find_var(c, name);
  EXPECT_GE(v, 0) << name;
  return v;
}

// Every value of a quantity of a variable over the steps first..last on
// all parts, non-finite ones included: component q (0 for a scalar), or
// with q = 3 the length of a vector, taken in double and rounded to float.
std::vector<float> values_of(const Ds_case_rec &c, int var, int first, int last, int q) {
  std::vector<float> out;
  const int comps = ds_var_components(c.vars[var].kind);
  for (int s = first; s <= last; s++)
    for (const Ds_part_rec &p : c.parts) {
      // A part without the variable at this step adds nothing, so the result can be shorter than
      // nodes times steps, or empty.
      const Ds_field_rec *f = ds_field_if(p, var, s);
      if (!f) continue;
      // The data holds all x, then all y, then all z. With 12 floats and 3 components n is 4, and
      // the y of point 1 is data[1 * 4 + 1], the sixth float.
      size_t n = f->data.size() / comps;
      for (size_t i = 0; i < n; i++) {
        if (q < 3) {
          out.push_back(f->data[q * n + i]);
          continue;
        }
        // Widened before squaring, so that large floats do not overflow and rounding to float
        // happens once, at the end. The tests compare lengths for exact equality, so the precision
        // used here matters. A NaN component makes the length NaN, which range_of and binned then
        // leave out.
        double x = f->data[i], y = f->data[n + i], z = f->data[2 * n + i];
        out.push_back((float)std::sqrt(x * x + y * y + z * z));
      }
    }
  return out;
}

// When finite is 0, min and max are still 0 and stand for no value at all.
struct Range {
  float min = 0, max = 0;
  long finite = 0;
};

// The first finite value seeds both ends: {5, NaN, 7} gives 5, 7 and a count of 2, where starting
// from 0 would give a minimum of 0.
Range range_of(const std::vector<float> &v) {
  Range r;
  for (float x : v) {
    if (!std::isfinite(x)) continue;
    r.min = r.finite ? std::fmin(r.min, x) : x;
    r.max = r.finite ? std::fmax(r.max, x) : x;
    // Counted after both ends are updated, because each of the two lines above reads a zero count
    // as "first finite value".
    r.finite++;
  }
  return r;
}

// The test's own binning: 100 equal bins over [lo, hi], the maximum in the
// last, values outside or not finite not counted.
std::vector<int> binned(const std::vector<float> &v, float lo, float hi) {
  std::vector<int> counts(BINS, 0);
  for (float x : v) {
    // NaN compares false with both bounds, so without the isfinite test it would get through to
    // the conversion to int below.
    if (!std::isfinite(x) || x < lo || x > hi) continue;
    // Over 0 to 50 the factor is 2: 12.3 gives 24.6 and lands in bin 24, while 50 goes straight to
    // bin 99. Testing for hi first also covers lo == hi, where the one value that passes is hi and
    // the division by zero is not reached.
    int k = x == hi ? BINS - 1 : (int)(((double)x - lo) * (BINS / ((double)hi - lo)));
    // Rounding in the product could lift a value just below hi to 100; the min keeps it in the
    // last bin.
    counts[std::min(k, BINS - 1)]++;
  }
  return counts;
}

// Compared with a count of finite values, the sum shows whether a value was dropped or counted
// twice.
long total(const std::vector<int> &counts) {
  long t = 0;
  for (int c : counts) t += c;
  return t;
}

// Takes the floats with one call per value, in the order sent. A failed read is reported and the
// loop goes on, leaving 0 in that place.
std::vector<float> recv_n_floats(int ch, int n) {
  std::vector<float> v(n);
  for (float &x : v) EXPECT_EQ(ccrflt(ch, 1, &x), 0);
  return v;
}

// The reply is the minimum, then the maximum. A refusal has the same length with both at zero, so
// the caller reads it the same way.
std::vector<float> ask_sminm(int ch, int var) {
  EXPECT_EQ(ccsstr(ch, "sminm", 5), 0);
  EXPECT_EQ(ccsint(ch, var), 0);
  return recv_n_floats(ch, 2);
}

// Eight floats come back, a minimum and maximum for x, y, z and the length in turn, the order
// vector_range builds.
std::vector<float> ask_vminm(int ch, int var) {
  EXPECT_EQ(ccsstr(ch, "vminm", 5), 0);
  EXPECT_EQ(ccsint(ch, var), 0);
  return recv_n_floats(ch, 8);
}

std::vector<float> ask_over_steps(int ch, const char *request, int var, int first, int last) {
  EXPECT_EQ(ccsstr(ch, request, (int)strlen(request)), 0);
  EXPECT_EQ(ccsint(ch, var), 0);
  EXPECT_EQ(ccsint(ch, first), 0);
  EXPECT_EQ(ccsint(ch, last), 0);
  // The request's first letter sets the length of the reply: "vrange" brings 8 floats and "srange"
  // 2.
  return recv_n_floats(ch, request[0] == 'v' ? 8 : 2);
}

// The bounds go out with whatever length the caller gave, which lets the refusal test send five
// minima or three maxima. For a vector they must be in histogram order, length first.
std::vector<std::vector<int>> ask_histo_static(int ch, int var, bool vector, std::vector<float> lo,
                                               std::vector<float> hi) {
  EXPECT_EQ(ccsstr(ch, "histo static", 12), 0);
  EXPECT_EQ(ccsint(ch, var), 0);
  EXPECT_EQ(ccsint(ch, vector ? 1 : 0), 0);
  EXPECT_EQ(ccsfln(ch, lo.data(), (int)lo.size()), 0);
  EXPECT_EQ(ccsfln(ch, hi.data(), (int)hi.size()), 0);
  std::vector<std::vector<int>> out;
  // A refused request still brings every histogram, filled with zeros, so the number read depends
  // on the vector flag and not on success.
  for (int c = 0; c < (vector ? 4 : 1); c++) out.push_back(recv_ints(ch, BINS));
  return out;
}

// Unless status is 1 the three lists stay empty, so callers assert the status before they index
// them.
struct Dynamic {
  int status = -1;
  std::vector<float> min, max;
  std::vector<std::vector<int>> counts;
};

Dynamic ask_histo_dynamic(int ch, int var, int comps, int first, int last) {
  Dynamic d;
  EXPECT_EQ(ccsstr(ch, "histo dynamic", 13), 0);
  for (int v : {var, 3, first, last}) EXPECT_EQ(ccsint(ch, v), 0);
  EXPECT_EQ(ccrint(ch, 1, &d.status), 0);
  // A refusal is the status alone. Reading on would wait for, or swallow, data that belongs to the
  // next reply.
  if (d.status != 1) return d;
  // The caller must pass the number of components the server will send, 1 for a scalar and 4 for a
  // vector. Each comes as minimum, maximum and then its bins, not as three separate blocks.
  for (int c = 0; c < comps; c++) {
    float lo = 0, hi = 0;
    EXPECT_EQ(ccrflt(ch, 1, &lo), 0);
    EXPECT_EQ(ccrflt(ch, 1, &hi), 0);
    d.min.push_back(lo);
    d.max.push_back(hi);
    d.counts.push_back(recv_ints(ch, BINS));
  }
  return d;
}

// The 8 floats of a vector range as this test computes them: x, y, z, length.
std::vector<float> vector_range(const Ds_case_rec &c, int var, int first, int last) {
  std::vector<float> out;
  for (int q = 0; q < 4; q++) {
    Range r = range_of(values_of(c, var, first, last, q));
    out.push_back(r.min);
    out.push_back(r.max);
  }
  return out;
}

// Returned in the shape of ask_sminm's answer so the two compare directly, with exact equality and
// no tolerance.
std::vector<float> scalar_range(const Ds_case_rec &c, int var, int first, int last) {
  Range r = range_of(values_of(c, var, first, last, 0));
  return {r.min, r.max};
}

// Histogram component c of a vector is its length, then x, y, z.
const int Histo_q[4] = {3, 0, 1, 2};

TEST(ServerRanges, CurrentStepRangesMatchTheModel) {
  struct Case {
    const char *data;
    const char *result;
    std::vector<const char *> scalars, vectors, constants;
  } cases[] = {
      {"vtk/mixed.vtk", "", {"temperature", "pressure"}, {"velocity"}, {}},
      {"plot3d/zones3_c.xyz", "plot3d/zones3_c.q", {"Density", "Energy"}, {"Momentum"}, {"FreeMach", "Alpha"}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.data);
    // The result file is passed on as a plain argument, so its full path is built here; an empty
    // name means the case has none and no "-result" is given.
    std::string result = *k.result ? qtest::test_data() + "/" + k.result : "";
    DataServer s(k.data, result.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{"-result", result});
    const Ds_case_rec &m = s.model;
    for (const char *name : k.scalars) {
      int v = var_of(m, name);
      EXPECT_EQ(ask_sminm(s.ch, v), scalar_range(m, v, 0, 0)) << name;
    }
    for (const char *name : k.vectors) {
      int v = var_of(m, name);
      EXPECT_EQ(ask_vminm(s.ch, v), vector_range(m, v, 0, 0)) << name;
    }
    // A constant's range is its value at the step.
    for (const char *name : k.constants) {
      int v = var_of(m, name);
      // Stops the test before constants[0] is read from an empty list.
      ASSERT_FALSE(m.vars[v].constants.empty()) << name;
      float c = m.vars[v].constants[0];
      EXPECT_EQ(ask_sminm(s.ch, v), (std::vector<float>{c, c})) << name;
    }
    EXPECT_NE(s.log().find("sminm "), std::string::npos);
  }
}

TEST(ServerRanges, RangesOverTheSeriesCoverEveryStepAsked) {
  DataServer s(SERIES);
  const Ds_case_rec &m = every_step(&s.model);
  const int last = (int)m.times.size() - 1;
  // The pair {1, 2} below needs at least three steps.
  ASSERT_GE(last, 2);
  int t = var_of(m, "temperature"), u = var_of(m, "velocity");
  // The whole series, a stretch that leaves out the first step, and a single step that is not the
  // current one.
  for (auto [first, to] : {std::pair{0, last}, {1, 2}, {last, last}}) {
    SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(to));
    EXPECT_EQ(ask_over_steps(s.ch, "srange", t, first, to), scalar_range(m, t, first, to));
    EXPECT_EQ(ask_over_steps(s.ch, "vrange", u, first, to), vector_range(m, u, first, to));
  }
  // If the steps had equal ranges, a server that ignored first and last would pass the comparisons
  // above.
  EXPECT_NE(scalar_range(m, t, 0, last), scalar_range(m, t, 0, 0)) << "the series' steps differ";
  // The current step is still the one answered after ranges over others.
  EXPECT_EQ(ask_sminm(s.ch, t), scalar_range(m, t, 0, 0));
  EXPECT_EQ(ask_vminm(s.ch, u), vector_range(m, u, 0, 0));
}

TEST(ServerRanges, StaticHistogramsMatchTheTestsOwnBinning) {
  DataServer s("vtk/mixed.vtk");
  const Ds_case_rec &m = s.model;
  int t = var_of(m, "temperature"), u = var_of(m, "velocity");
  std::vector<float> temps = values_of(m, t, 0, 0, 0);
  Range r = range_of(temps);
  long nodes = 0;
  // Parts without the variable hold no values and so count no nodes. The total compared below also
  // relies on every temperature in the file being finite.
  for (const Ds_part_rec &p : m.parts) nodes += ds_field_if(p, t, 0) ? ds_node_count(p) : 0;

  // Over the whole range the bins hold every node; over an inner range
  // only the values inside it.
  float quarter = (r.max - r.min) / 4;
  for (auto [lo, hi] : {std::pair{r.min, r.max}, {r.min + quarter, r.max - quarter}}) {
    // A scalar request still carries four minima and four maxima, with the first of each in use.
    auto got = ask_histo_static(s.ch, t, false, {lo, 0, 0, 0}, {hi, 0, 0, 0});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], binned(temps, lo, hi)) << lo << " .. " << hi;
    if (lo == r.min) {
      EXPECT_EQ(total(got[0]), nodes);
    }
  }

  // Filled through Histo_q, so index 0 is the length and 1 to 3 are x, y, z, as the request
  // expects.
  std::vector<float> lo(4), hi(4);
  for (int c = 0; c < 4; c++) {
    Range q = range_of(values_of(m, u, 0, 0, Histo_q[c]));
    lo[c] = q.min;
    hi[c] = q.max;
  }
  auto got = ask_histo_static(s.ch, u, true, lo, hi);
  ASSERT_EQ(got.size(), 4u);
  for (int c = 0; c < 4; c++) {
    std::vector<float> v = values_of(m, u, 0, 0, Histo_q[c]);
    EXPECT_EQ(got[c], binned(v, lo[c], hi[c])) << "component " << c;
    // The bounds are the component's own extremes, so no finite value can fall outside the bins.
    EXPECT_EQ(total(got[c]), range_of(v).finite) << "component " << c;
  }
}

TEST(ServerRanges, DynamicHistogramOverTheSeries) {
  DataServer s(SERIES);
  const Ds_case_rec &m = every_step(&s.model);
  const int last = (int)m.times.size() - 1;
  int t = var_of(m, "temperature"), u = var_of(m, "velocity");
  // No bounds are sent with this request: the server has to find the range over all the steps
  // before it can bin, and returns both.
  Dynamic d = ask_histo_dynamic(s.ch, t, 1, 0, last);
  ASSERT_EQ(d.status, 1);
  std::vector<float> all = values_of(m, t, 0, last, 0);
  Range r = range_of(all);
  EXPECT_EQ(d.min[0], r.min);
  EXPECT_EQ(d.max[0], r.max);
  EXPECT_EQ(d.counts[0], binned(all, r.min, r.max));
  EXPECT_EQ(total(d.counts[0]), r.finite);

  // Starts at step 1, so the bins must leave out the current step, 0.
  d = ask_histo_dynamic(s.ch, u, 4, 1, last);
  ASSERT_EQ(d.status, 1);
  for (int c = 0; c < 4; c++) {
    std::vector<float> v = values_of(m, u, 1, last, Histo_q[c]);
    Range q = range_of(v);
    EXPECT_EQ(d.min[c], q.min) << c;
    EXPECT_EQ(d.max[c], q.max) << c;
    EXPECT_EQ(d.counts[c], binned(v, q.min, q.max)) << c;
  }
}

// A block of nx x ny x nz points whose scalar "s" and vector "v" hold NaN
// and infinities here and there, as an ASCII legacy VTK file.
std::string noisy_block(int nx, int ny, int nz) {
  std::string t = "# vtk DataFile Version 3.0\nnoisy block\nASCII\nDATASET STRUCTURED_POINTS\n";
  t += "DIMENSIONS " + std::to_string(nx) + " " + std::to_string(ny) + " " + std::to_string(nz) + "\n";
  t += "ORIGIN 0 0 0\nSPACING 1 1 1\n";
  const int n = nx * ny * nz;
  t += "POINT_DATA " + std::to_string(n) + "\nSCALARS s float 1\nLOOKUP_TABLE default\n";
  // Here c is 0 for the scalar and 1 to 3 for the vector's components. Shifting by c puts the bad
  // values at different points: the first NaN is at i = 7 for c = 0 and at i = 6 for c = 1, the
  // first infinity at i = 5 ("inf") and i = 2 ("-inf"). So a vector can have one bad component
  // beside two finite ones.
  auto value = [](int i, int c) -> std::string {
    if ((i + c) % 101 == 7) return "nan";
    if ((i + 3 * c) % 211 == 5) return (i % 2) ? "inf" : "-inf";
    return std::to_string(std::sin(0.001 * i * (c + 1)) * 50.0 + 0.01 * (i % 97));
  };
  for (int i = 0; i < n; i++) t += value(i, 0) + "\n";
  t += "VECTORS v float\n";
  for (int i = 0; i < n; i++) t += value(i, 1) + " " + value(i, 2) + " " + value(i, 3) + "\n";
  return t;
}

TEST(ServerRanges, NonFiniteValuesLeftOutAndTheSameAnswersOnAnyThreadCount) {
  qtest::TempDir dir("ranges");
  // Large enough for the server to split the work over threads.
  qtest::write_file(dir.file("noisy.vtk"), noisy_block(40, 40, 30));
  DataServer s(dir.file("noisy.vtk"));
  const Ds_case_rec &m = s.model;
  ASSERT_EQ(m.parts.size(), 1u);
  int sv = var_of(m, "s"), vv = var_of(m, "v");
  std::vector<float> sval = values_of(m, sv, 0, 0, 0);
  // Without this check the test could pass on a file whose bad values had been lost in reading.
  ASSERT_LT(range_of(sval).finite, (long)sval.size()) << "the fixture holds non-finite values";

  struct Answers {
    std::vector<float> srange, vrange;
    std::vector<std::vector<int>> shisto, vhisto;
  };
  std::vector<float> want_v = vector_range(m, vv, 0, 0);
  // vector_range ends with the length, at 6 and 7, while the histogram wants it first, hence the
  // changed order of indices.
  std::vector<float> vlo = {want_v[6], want_v[0], want_v[2], want_v[4]};
  std::vector<float> vhi = {want_v[7], want_v[1], want_v[3], want_v[5]};
  Answers by_threads[2];
  const int threads[2] = {1, 8};
  for (int k = 0; k < 2; k++) {
    SCOPED_TRACE(std::to_string(threads[k]) + " threads");
    // No reply is read for this request; the range asked next shows that the link is still in
    // step.
    ASSERT_EQ(ccsstr(s.ch, "set_threads", 11), 0);
    ASSERT_EQ(ccsint(s.ch, threads[k]), 0);
    Answers &a = by_threads[k];
    a.srange = ask_sminm(s.ch, sv);
    a.vrange = ask_vminm(s.ch, vv);
    // Uses the range the server has just given, which is itself checked against the model below.
    a.shisto = ask_histo_static(s.ch, sv, false, {a.srange[0], 0, 0, 0}, {a.srange[1], 0, 0, 0});
    a.vhisto = ask_histo_static(s.ch, vv, true, vlo, vhi);
    EXPECT_EQ(a.srange, scalar_range(m, sv, 0, 0));
    EXPECT_EQ(a.vrange, want_v);
    EXPECT_TRUE(std::isfinite(a.srange[0]) && std::isfinite(a.srange[1]));
    EXPECT_EQ(a.shisto[0], binned(sval, a.srange[0], a.srange[1]));
    EXPECT_EQ(total(a.shisto[0]), range_of(sval).finite);
    for (int c = 0; c < 4; c++)
      EXPECT_EQ(a.vhisto[c], binned(values_of(m, vv, 0, 0, Histo_q[c]), vlo[c], vhi[c])) << c;
  }
  EXPECT_EQ(by_threads[0].srange, by_threads[1].srange);
  EXPECT_EQ(by_threads[0].vrange, by_threads[1].vrange);
  EXPECT_EQ(by_threads[0].shisto, by_threads[1].shisto);
  EXPECT_EQ(by_threads[0].vhisto, by_threads[1].vhisto);
}

TEST(ServerRanges, SendStringsDescribesTheCaseAndItsVariables) {
  struct Case {
    const char *data;
    const char *result;
  } cases[] = {{"vtk/mixed.vtk", ""}, {"plot3d/zones3_c.xyz", "plot3d/zones3_c.q"}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.data);
    std::string result = *k.result ? qtest::test_data() + "/" + k.result : "";
    DataServer s(k.data, result.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{"-result", result});
    const Ds_case_rec &m = s.model;
    // Entries not filled in below stay empty, and the server must mark them as absent.
    std::vector<std::string> want(311);
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole string is
    // kept.
    want[0] = m.source.substr(m.source.find_last_of('/') + 1);
    want[1] = m.format;
    for (size_t v = 0; v < m.vars.size(); v++)
      want[10 + v] = (m.vars[v].description.empty() ? m.vars[v].name : m.vars[v].description).substr(0, 81);
    ASSERT_EQ(ccsstr(s.ch, "send strings", 12), 0);
    for (int e = 0; e < 311; e++) {
      int flag = -1;
      ASSERT_EQ(ccrint(s.ch, 1, &flag), 0) << e;
      std::string got;
      // A flag of 0 has no string after it; reading one anyway would take the next entry's flag.
      if (flag != 0) {
        char buf[82];
        int len = 0;
        ASSERT_EQ(ccrstr(s.ch, 1, buf, 81, &len), 0) << e;
        got.assign(buf, len);
        // An empty string must come as flag 0, not as a string of length 0.
        EXPECT_GT(len, 0) << e;
      }
      EXPECT_EQ(got, want[e]) << "entry " << e;
    }
    EXPECT_FALSE(want[0].empty());
    // The link is in step after the 311 entries.
    int t = ds_find_var(m, m.vars[0].name.c_str());
    // sminm is refused for a vector, so the check applies to a scalar first variable.
    if (m.vars[t].kind == DS_SCALAR) {
      EXPECT_EQ(ask_sminm(s.ch, t), scalar_range(m, t, 0, 0));
    }
  }
}

TEST(ServerRanges, MinmRangeGivesEachPartsExtentsOverTheSteps) {
  DataServer s(SERIES);
  const Ds_case_rec &m = s.model;
  const int last = (int)m.times.size() - 1;
  // The last part comes first and an unknown number sits in the middle, so the answers must follow
  // the order asked, and one bad part must not spoil its neighbours.
  std::vector<int> asked = {m.parts.back().number, 99, m.parts.front().number};
  ASSERT_EQ(ccsstr(s.ch, "minm_range", 10), 0);
  ASSERT_EQ(ccsint(s.ch, 3), 0);
  ASSERT_EQ(ccsinn(s.ch, asked.data(), 3), 0);
  ASSERT_EQ(ccsint(s.ch, 0), 0);
  ASSERT_EQ(ccsint(s.ch, last), 0);
  std::vector<int> status = recv_ints(s.ch, 3);
  recv_ints(s.ch, 3);  // not used by the client
  std::vector<std::vector<float>> ext;
  // Six arrays, one per extent, each with a value for every part asked: ext[k][j] is extent k of
  // the part at position j.
  for (int k = 0; k < 6; k++) ext.push_back(recv_floats(s.ch, 3));
  EXPECT_EQ(status[0], 0);
  EXPECT_NE(status[1], 0);
  EXPECT_EQ(status[2], 0);
  float want[6];
  for (int j : {0, 2}) {
    // The model's extents at one step can stand for the whole series because its geometry does not
    // change between steps.
    ds_extents(j == 0 ? m.parts.back() : m.parts.front(), want);
    for (int k = 0; k < 6; k++) EXPECT_EQ(ext[k][j], want[k]) << j << " " << k;
  }
}

TEST(ServerRanges, BadRequestsAreRefusedAndTheNextAnswered) {
  DataServer s(SERIES);
  const Ds_case_rec &m = s.model;
  const int last = (int)m.times.size() - 1;
  const int t = var_of(m, "temperature"), u = var_of(m, "velocity");
  // Refused range requests answer with zeros at their usual length, which keeps the reader in
  // step.
  auto zeros = [](const std::vector<float> &v) {
    for (float x : v)
      if (x != 0) return false;
    return true;
  };
  auto no_counts = [](const std::vector<std::vector<int>> &h) {
    for (const auto &c : h)
      if (total(c) != 0) return false;
    return true;
  };
  struct Case {
    const char *name;
    // Every entry must read its whole refusal, since all of them share one link and anything left
    // over would break the cases after it.
    std::function<void(int ch)> ask;  // sends the request, reads and checks its refusal
  } cases[] = {
      {"sminm of an unknown variable", [&](int ch) { EXPECT_TRUE(zeros(ask_sminm(ch, 99))); }},
      {"sminm of a negative id", [&](int ch) { EXPECT_TRUE(zeros(ask_sminm(ch, -1))); }},
      {"sminm of a vector", [&](int ch) { EXPECT_TRUE(zeros(ask_sminm(ch, u))); }},
      {"vminm of a scalar", [&](int ch) { EXPECT_TRUE(zeros(ask_vminm(ch, t))); }},
      {"srange first after last",
       [&](int ch) { EXPECT_TRUE(zeros(ask_over_steps(ch, "srange", t, 2, 1))); }},
      {"srange beyond the last step",
       [&](int ch) { EXPECT_TRUE(zeros(ask_over_steps(ch, "srange", t, 0, last + 1))); }},
      {"vrange from a negative step",
       [&](int ch) { EXPECT_TRUE(zeros(ask_over_steps(ch, "vrange", u, -1, 1))); }},
      {"histo static with 5 minima",
       [&](int ch) {
         EXPECT_TRUE(no_counts(ask_histo_static(ch, t, false, {0, 0, 0, 0, 0}, {99, 0, 0, 0})));
       }},
      {"histo static with 3 maxima",
       [&](int ch) { EXPECT_TRUE(no_counts(ask_histo_static(ch, u, true, {0, 0, 0, 0}, {9, 9, 9}))); }},
      {"histo static of a scalar as a vector",
       [&](int ch) { EXPECT_TRUE(no_counts(ask_histo_static(ch, t, true, {0, 0, 0, 0}, {99, 99, 99, 99}))); }},
      {"histo dynamic of an unknown variable",
       [&](int ch) { EXPECT_EQ(ask_histo_dynamic(ch, 99, 1, 0, last).status, 0); }},
      {"histo dynamic first after last",
       [&](int ch) { EXPECT_EQ(ask_histo_dynamic(ch, t, 1, last, 0).status, 0); }},
      {"minm_range count and array differ",
       [&](int ch) {
         int parts[3] = {1, 2, 3};
         ASSERT_EQ(ccsstr(ch, "minm_range", 10), 0);
         // The count says 2 but three numbers follow. The refusal is sized by the count, so arrays
         // of 2 are read below.
         ASSERT_EQ(ccsint(ch, 2), 0);
         ASSERT_EQ(ccsinn(ch, parts, 3), 0);
         ASSERT_EQ(ccsint(ch, 0), 0);
         ASSERT_EQ(ccsint(ch, 0), 0);
         for (int st : recv_ints(ch, 2)) EXPECT_NE(st, 0);
         recv_ints(ch, 2);
         for (int k = 0; k < 6; k++) EXPECT_TRUE(zeros(recv_floats(ch, 2)));
       }},
      {"minm_range count beyond any list",
       [&](int ch) {
         int parts[1] = {1};
         ASSERT_EQ(ccsstr(ch, "minm_range", 10), 0);
         // Here the refusal is read with arrays of 1, the length of the array sent, and not of the
         // huge count claimed.
         ASSERT_EQ(ccsint(ch, 1 << 30), 0);
         ASSERT_EQ(ccsinn(ch, parts, 1), 0);
         ASSERT_EQ(ccsint(ch, 0), 0);
         ASSERT_EQ(ccsint(ch, 0), 0);
         EXPECT_NE(recv_ints(ch, 1)[0], 0);
         recv_ints(ch, 1);
         for (int k = 0; k < 6; k++) recv_floats(ch, 1);
       }},
      {"minm_range steps beyond the last",
       [&](int ch) {
         int parts[1] = {1};
         ASSERT_EQ(ccsstr(ch, "minm_range", 10), 0);
         ASSERT_EQ(ccsint(ch, 1), 0);
         ASSERT_EQ(ccsinn(ch, parts, 1), 0);
         ASSERT_EQ(ccsint(ch, 0), 0);
         ASSERT_EQ(ccsint(ch, last + 5), 0);
         EXPECT_NE(recv_ints(ch, 1)[0], 0);
         recv_ints(ch, 1);
         // The extents of a refused part are not checked, but they must be read to clear the link.
         for (int k = 0; k < 6; k++) recv_floats(ch, 1);
       }},
  };
  const std::vector<float> want = scalar_range(m, t, 0, 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.ask(s.ch);
    EXPECT_FALSE(ccbroken(s.ch));
    // A valid request after each bad one: a reply too long or too short would show up here as
    // wrong numbers.
    EXPECT_EQ(ask_sminm(s.ch, t), want) << "the next request is answered";
  }
  // Read after the last answer has arrived, by which time the server has dealt with every bad
  // request above.
  std::string log = s.log();
  EXPECT_NE(log.find("refused (no such variable)"), std::string::npos) << log;
  EXPECT_NE(log.find("refused (bad steps)"), std::string::npos) << log;
  EXPECT_NE(log.find("refused (counts that do not fit)"), std::string::npos) << log;
}

}  // namespace

// Queries over time: a variable's value at a node, a point or an element,
// or its lowest or highest value over parts, at a list of sample times.
// A sample time between two steps takes the values of both weighted by
// where it lies between their times; a time outside the case's steps, or
// one that is no number, gives the undefined value. Each step the samples
// need is made present once (a series read step by step reads each file at
// most once); a point is located once when the geometry does not change
// between steps, at each step when it does.
//
// With sample_by 1 the curve returned is the spectrum of the sampled values
// (undefined ones taken as 0): frequencies k / (n dt) for k = 0 .. n/2, dt
// the mean spacing of the sample times, and amplitudes |X_k| / n (doubled
// for 0 < k < n/2).
//
//   "node query"            <- int node id; ints I, J, K; int 1 by node id,
//                              0 by I, J, K; int sample_by; part list; int
//                              variable; int n; float array n times;
//                              floats 0, 0, 0
//                           -> by I, J, K with an unstructured part listed:
//                              int -999 first (the structured parts are
//                              searched alone); int status (1, or 0 when no
//                              part has the node, the variable is unknown
//                              or n is outside 1..100000: nothing
//                              follows); int N; int the part holding the
//                              node; float array N x; float array N y
//   "query point over time" <- part list; float array 3, the point; int n;
//                              float array n times; int sample_by; int
//                              variable; float array 3 (zeros)
//                           -> int status (0: the point lies in no part,
//                              and as above); int N; int part; float
//                              array N x; float array N y; float array 2
//                              {lowest, highest value}; float array 2
//                              {their x}
//   "query elem over time"  <- part list; int element id; int n; float
//                              array n times; int sample_by; int variable;
//                              float array 3
//                           -> as "node query" (without -999)
//   "query variable"        <- part list
//                           -> int 1, or 0 when no listed part is held
//                              (the request ends there)
//                           <- int n; float array n times; int sample_by;
//                              int variable; int constrain (7 lowest, 8
//                              highest)
//                           -> int status (0 as above); int N; float array
//                              N x; float array N y (the lowest or highest
//                              value over the parts at each sample); float
//                              array 2 {lowest, highest value over the
//                              samples}; float array 2 {their times};
//                              float array 2 {the node or element holding
//                              them}
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "requests/query_fields.h"
#include "requests/requests.h"
#include "requests/trace_fields.h"
#include "server.h"

namespace {

const int MAX_TIMES = 100000;  // sample times of one request

// A sample time as the steps around it: s0 alone (w 0), or s0 and s1
// weighted 1 - w and w; s0 -1 outside the steps.
struct Sample_rec {
  int s0 = -1, s1 = -1;
  double w = 0;
};

Sample_rec sample_of(float t) {
  Sample_rec r;
  const std::vector<float> &times = Srv_case.times;
  if (times.empty() || !std::isfinite(t)) return r;
  const double span = times.back() - times.front();
  const double eps = 1e-6 * std::max({1.0, std::fabs(span), std::fabs((double)times.back())});
  if (t < times.front() - eps || t > times.back() + eps) return r;
  int s = (int)(std::upper_bound(times.begin(), times.end(), (float)(t + eps)) - times.begin()) - 1;
  s = std::max(0, std::min(s, (int)times.size() - 1));
  r.s0 = s;
  if (std::fabs(t - times[s]) <= eps || s + 1 >= (int)times.size()) return r;
  r.s1 = s + 1;
  r.w = (t - times[s]) / (times[s + 1] - times[s]);
  return r;
}

// The sample times of a request: int n; float array n. -1 link failed;
// *ok false for a count out of range (the array read).
int recv_times(int ch, std::vector<float> *times, bool *ok) {
  int n = 0, got = 0;
  if (ccrint(ch, 1, &n) != 0) return -1;
  std::vector<float> t(MAX_TIMES);
  if (ccrfln(ch, 1, t.data(), MAX_TIMES, &got) != 0) {
    if (ccbroken(ch)) return -1;
    *ok = false;
    return 0;
  }
  *ok = *ok && n >= 1 && n <= MAX_TIMES && got == n;
  times->assign(t.begin(), t.begin() + std::max(0, std::min(got, MAX_TIMES)));
  return 0;
}

// A float array of 3 the client sends as padding; -1 link failed.
int recv_pad(int ch) {
  float f[3];
  int n = 0;
  return ccrfln(ch, 1, f, 3, &n) != 0 && ccbroken(ch) ? -1 : 0;
}

// Values at each step the samples need, by eval(step) once that step is
// present, each step made present once: those the case holds first (no
// file is read for them), then the others in rising order. A case whose
// geometry changes gets the current step's parts back at the end; the
// requests that answer from the current step make its values present
// themselves. The number of steps evaluated.
int over_steps(const std::vector<Sample_rec> &samples, const std::function<void(int)> &eval) {
  std::set<int> steps;
  for (const Sample_rec &s : samples) {
    if (s.s0 >= 0) steps.insert(s.s0);
    if (s.s1 >= 0) steps.insert(s.s1);
  }
  std::vector<int> order;
  for (int s : Srv_case.held_steps)
    if (steps.erase(s)) order.push_back(s);
  order.insert(order.end(), steps.begin(), steps.end());
  int read = 0;
  for (int s : order)
    if (srv_load_step(s) == 0) {
      eval(s);
      read++;
    }
  if (Srv_case.geometry_changes) srv_load_step(srv_current_step());
  return read;
}

// Sample i's value from the values at steps (undefined where one needed is).
float blend(const Sample_rec &s, const std::map<int, float> &at) {
  if (s.s0 < 0) return Srv_undefined;
  auto a = at.find(s.s0);
  if (a == at.end() || a->second == Srv_undefined) return Srv_undefined;
  if (s.s1 < 0 || s.w == 0) return a->second;
  auto b = at.find(s.s1);
  if (b == at.end() || b->second == Srv_undefined) return Srv_undefined;
  return (float)((1 - s.w) * a->second + s.w * b->second);
}

// The curve: x the times and y the values, or their spectrum.
void make_curve(const std::vector<float> &times, const std::vector<float> &values, int sample_by,
                std::vector<float> *x, std::vector<float> *y) {
  if (sample_by != 1) {
    *x = times;
    *y = values;
    return;
  }
  const int n = (int)values.size();
  const double dt = n > 1 ? (times.back() - times.front()) / (n - 1) : 0;
  x->clear();
  y->clear();
  for (int k = 0; k <= n / 2; k++) {
    std::complex<double> sum = 0;
    for (int i = 0; i < n; i++) {
      const double v = values[i] == Srv_undefined ? 0 : values[i];
      sum += v * std::polar(1.0, -2 * M_PI * k * i / n);
    }
    const double amp = std::abs(sum) / n * (k > 0 && 2 * k < n ? 2 : 1);
    x->push_back(dt != 0 ? (float)(k / (n * std::fabs(dt))) : 0.0f);
    y->push_back((float)amp);
  }
}

int send_curve(int ch, int part, bool with_part, const std::vector<float> &x, const std::vector<float> &y) {
  if (ccsint(ch, 1) != 0 || ccsint(ch, (int)x.size()) != 0) return -1;
  if (with_part && ccsint(ch, part) != 0) return -1;
  return ccsfln(ch, x.data(), (int)x.size()) == 0 && ccsfln(ch, y.data(), (int)y.size()) == 0 ? 0 : -1;
}

int fail(int ch) { return ccsint(ch, 0) == 0 ? 0 : -1; }

std::vector<Sample_rec> samples_of(const std::vector<float> &times) {
  std::vector<Sample_rec> s;
  for (float t : times) s.push_back(sample_of(t));
  return s;
}

// Values of a location over the samples: value(step) at each step needed.
std::vector<float> values_over(const std::vector<Sample_rec> &samples,
                               const std::function<float(int)> &value, int *read) {
  std::map<int, float> at;
  *read = over_steps(samples, [&](int s) { at[s] = value(s); });
  std::vector<float> out;
  for (const Sample_rec &s : samples) out.push_back(blend(s, at));
  return out;
}

// Whether one sample time at least lies within the case's steps.
bool any_in_range(const std::vector<Sample_rec> &samples) {
  for (const Sample_rec &s : samples)
    if (s.s0 >= 0) return true;
  return false;
}

}  // namespace

int srv_node_query(int ch) {
  int id = 0, ijk[3] = {0, 0, 0}, by_id = 0, sample_by = 0, var = -1;
  if (ccrint(ch, 1, &id) != 0) return -1;
  for (int &v : ijk)
    if (ccrint(ch, 1, &v) != 0) return -1;
  std::vector<int> numbers;
  std::vector<float> times;
  bool ok = true;
  float pad;
  if (ccrint(ch, 1, &by_id) != 0 || ccrint(ch, 1, &sample_by) != 0 ||
      qry_recv_parts(ch, false, &numbers, &ok) != 0 || ccrint(ch, 1, &var) != 0 ||
      recv_times(ch, &times, &ok) != 0 || ccrflt(ch, 1, &pad) != 0 || ccrflt(ch, 1, &pad) != 0 ||
      ccrflt(ch, 1, &pad) != 0)
    return -1;
  // The part holding the node, as the current step has it.
  bool unstructured = false;
  int number = -1, node = -1;
  for (int n : ok ? numbers : std::vector<int>()) {
    const Ds_part_rec *p = qry_part(n);
    if (!p) continue;
    if (!by_id && !qry_is_block(*p)) {
      unstructured = true;
      continue;
    }
    if (number >= 0) continue;
    if (by_id && id >= 1 && id <= ds_node_count(*p)) {
      number = n;
      node = id - 1;
    } else if (!by_id && qry_ijk_node(*p, ijk, &node)) {
      number = n;
    }
  }
  if (unstructured && ccsint(ch, -999) != 0) return -1;
  const std::vector<Sample_rec> samples = samples_of(times);
  if (!ok || number < 0 || !qry_var_ok(var) || Srv_case.vars[var].where == DS_AT_ELEMENTS ||
      !any_in_range(samples)) {
    srv_log("node query %s %d %d %d %d, variable %d -> refused", by_id ? "id" : "ijk", id, ijk[0],
            ijk[1], ijk[2], var);
    return fail(ch);
  }
  int read = 0;
  const std::vector<float> values = values_over(samples, [&](int s) {
    const Ds_part_rec *p = qry_part(number);
    if (!p || node >= ds_node_count(*p)) return Srv_undefined;
    std::deque<Ds_field_rec> scratch;
    return qry_curve_value(var, s, qry_field(*p, var, s, &scratch), qry_node_hit(node));
  }, &read);
  std::vector<float> x, y;
  make_curve(times, values, sample_by, &x, &y);
  srv_log("node query part %d node %d, variable %d, %zu samples -> %d steps read", number, node + 1,
          var, times.size(), read);
  return send_curve(ch, number, true, x, y);
}

int srv_query_point_over_time(int ch) {
  std::vector<int> numbers;
  std::vector<float> times;
  bool ok = true;
  float pt[3] = {0, 0, 0};
  int got = 0, sample_by = 0, var = -1;
  if (qry_recv_parts(ch, false, &numbers, &ok) != 0) return -1;
  if (ccrfln(ch, 1, pt, 3, &got) != 0) {
    if (ccbroken(ch)) return -1;
    ok = false;
  }
  if (recv_times(ch, &times, &ok) != 0 || ccrint(ch, 1, &sample_by) != 0 ||
      ccrint(ch, 1, &var) != 0 || recv_pad(ch) != 0)
    return -1;
  const double x0[3] = {pt[0], pt[1], pt[2]};
  const std::vector<Sample_rec> samples = samples_of(times);
  ok = ok && got == 3 && qry_var_ok(var) && any_in_range(samples);
  // Located at the current step; again at each step when the geometry
  // changes between steps.
  Qry_set_rec set;
  Probe_where_rec where;
  if (ok && srv_trace_step() >= 0) qry_set(numbers, -1, -1, &set);
  if (!ok || !probe_locate(set.parts, x0, &where)) {
    srv_log("query point over time %g %g %g, variable %d -> not found", pt[0], pt[1], pt[2], var);
    return fail(ch);
  }
  const int number = set.numbers[where.part];
  const bool moving = Srv_case.geometry_changes != 0;
  int read = 0;
  const std::vector<float> values = values_over(samples, [&](int s) {
    Qry_set_rec at;
    qry_set(set.numbers, var, s, &at);
    Probe_where_rec w = where;
    if (moving) {
      if (!probe_locate(at.parts, x0, &w)) return Srv_undefined;
    } else {
      // The same part, found again by its number.
      w.part = -1;
      for (size_t k = 0; k < at.numbers.size(); k++)
        if (at.numbers[k] == number) w.part = (int)k;
      if (w.part < 0) return Srv_undefined;
    }
    return qry_curve_value(var, s, at.parts[w.part].field, w.hit);
  }, &read);
  std::vector<float> x, y;
  make_curve(times, values, sample_by, &x, &y);
  float ext[2] = {Srv_undefined, Srv_undefined}, at[2] = {x.empty() ? 0 : x[0], x.empty() ? 0 : x[0]};
  for (size_t i = 0; i < y.size(); i++) {
    if (y[i] == Srv_undefined) continue;
    if (ext[0] == Srv_undefined || y[i] < ext[0]) ext[0] = y[i], at[0] = x[i];
    if (ext[1] == Srv_undefined || y[i] > ext[1]) ext[1] = y[i], at[1] = x[i];
  }
  srv_log("query point over time %g %g %g in part %d, variable %d, %zu samples -> %d steps read",
          pt[0], pt[1], pt[2], number, var, times.size(), read);
  if (send_curve(ch, number, true, x, y) != 0) return -1;
  return ccsfln(ch, ext, 2) == 0 && ccsfln(ch, at, 2) == 0 ? 0 : -1;
}

int srv_query_elem_over_time(int ch) {
  std::vector<int> numbers;
  std::vector<float> times;
  bool ok = true;
  int id = 0, sample_by = 0, var = -1;
  if (qry_recv_parts(ch, false, &numbers, &ok) != 0 || ccrint(ch, 1, &id) != 0 ||
      recv_times(ch, &times, &ok) != 0 || ccrint(ch, 1, &sample_by) != 0 ||
      ccrint(ch, 1, &var) != 0 || recv_pad(ch) != 0)
    return -1;
  int number = -1;
  for (int n : ok ? numbers : std::vector<int>()) {
    const Ds_part_rec *p = qry_part(n);
    if (p && id >= 1 && id <= ds_elem_count(*p)) {
      number = n;
      break;
    }
  }
  const std::vector<Sample_rec> samples = samples_of(times);
  if (!ok || number < 0 || !qry_var_ok(var) || !any_in_range(samples)) {
    srv_log("query elem over time %d, variable %d -> refused", id, var);
    return fail(ch);
  }
  int read = 0;
  const std::vector<float> values = values_over(samples, [&](int s) {
    const Ds_part_rec *p = qry_part(number);
    if (!p || id > ds_elem_count(*p)) return Srv_undefined;
    std::vector<int> cells;
    if (p->cut) ds_kept_cells(*p, &cells);
    std::deque<Ds_field_rec> scratch;
    return qry_curve_value(var, s, qry_field(*p, var, s, &scratch), qry_element_hit(*p, id - 1, cells));
  }, &read);
  std::vector<float> x, y;
  make_curve(times, values, sample_by, &x, &y);
  srv_log("query elem over time part %d element %d, variable %d, %zu samples -> %d steps read",
          number, id, var, times.size(), read);
  return send_curve(ch, number, true, x, y);
}

namespace {

// The lowest and highest value of a field over its items (nodes or
// elements), with the 0-based item holding each (the first of equals),
// in chunks of a fixed count joined in order: the result does not depend
// on the thread count. false when no item has a value.
bool field_extremes(Ds_var_kind kind, const Probe_field_rec &f, float lo[2], int at[2]) {
  if (!f.data || f.count == 0) return false;
  const int CHUNKS = 64;
  struct Part_rec {
    float lo = 0, hi = 0;
    long lo_at = -1, hi_at = -1;
  };
  std::vector<Part_rec> parts(CHUNKS);
  const long n = (long)f.count;
  const int threads = Srv_thread_count > 0 ? Srv_thread_count : omp_get_max_threads();
#pragma omp parallel for schedule(static) num_threads(threads) if (n > 65536)
  for (int c = 0; c < CHUNKS; c++) {
    Part_rec &r = parts[c];
    const long from = n * c / CHUNKS, to = n * (c + 1) / CHUNKS;
    float v[PROBE_MAX_COMPS];
    for (long i = from; i < to; i++) {
      bool undefined = false;
      for (int k = 0; k < f.comps; k++) {
        v[k] = f.data[k * f.count + i];
        undefined = undefined || v[k] == Srv_undefined;
      }
      if (undefined) continue;
      const float value = probe_curve_value(kind, v);
      if (r.lo_at < 0 || value < r.lo) r.lo = value, r.lo_at = i;
      if (r.hi_at < 0 || value > r.hi) r.hi = value, r.hi_at = i;
    }
  }
  bool any = false;
  for (const Part_rec &r : parts) {
    if (r.lo_at < 0) continue;
    if (!any || r.lo < lo[0]) lo[0] = r.lo, at[0] = (int)r.lo_at;
    if (!any || r.hi > lo[1]) lo[1] = r.hi, at[1] = (int)r.hi_at;
    any = true;
  }
  return any;
}

}  // namespace

int srv_query_variable(int ch) {
  std::vector<int> numbers;
  bool ok = true;
  if (qry_recv_parts(ch, false, &numbers, &ok) != 0) return -1;
  bool held = false;
  for (int n : ok ? numbers : std::vector<int>()) held = held || held_part(n) != nullptr;
  if (!held) {
    srv_log("query variable: %zu parts -> refused", numbers.size());
    return ccsint(ch, 0) == 0 ? 0 : -1;
  }
  if (ccsint(ch, 1) != 0) return -1;
  std::vector<float> times;
  int sample_by = 0, var = -1, constrain = 0;
  if (recv_times(ch, &times, &ok) != 0 || ccrint(ch, 1, &sample_by) != 0 ||
      ccrint(ch, 1, &var) != 0 || ccrint(ch, 1, &constrain) != 0)
    return -1;
  const std::vector<Sample_rec> samples = samples_of(times);
  if (!ok || !qry_var_ok(var) || (constrain != 7 && constrain != 8) || !any_in_range(samples)) {
    srv_log("query variable, variable %d constrain %d -> refused", var, constrain);
    return fail(ch);
  }
  const Ds_var_rec &v = Srv_case.vars[var];
  // Per step: the lowest and highest value over the parts, and where.
  std::map<int, float> lo_at, hi_at;
  std::map<int, int> lo_item, hi_item;
  const int read = over_steps(samples, [&](int s) {
    float ext[2] = {Srv_undefined, Srv_undefined};
    int item[2] = {0, 0};
    if (v.kind == DS_CONSTANT) {
      const float c = qry_curve_value(var, s, Probe_field_rec(), Loc_hit_rec());
      ext[0] = ext[1] = c;
    } else {
      Qry_set_rec set;
      qry_set(numbers, var, s, &set);
      bool any = false;
      for (const Probe_part_rec &p : set.parts) {
        float e[2] = {0, 0};
        int at[2] = {0, 0};
        if (!field_extremes(v.kind, p.field, e, at)) continue;
        if (!any || e[0] < ext[0]) ext[0] = e[0], item[0] = at[0] + 1;
        if (!any || e[1] > ext[1]) ext[1] = e[1], item[1] = at[1] + 1;
        any = true;
      }
    }
    lo_at[s] = ext[0];
    hi_at[s] = ext[1];
    lo_item[s] = item[0];
    hi_item[s] = item[1];
  });
  std::vector<float> lows, highs;
  for (const Sample_rec &s : samples) {
    lows.push_back(blend(s, lo_at));
    highs.push_back(blend(s, hi_at));
  }
  std::vector<float> x, y;
  make_curve(times, constrain == 7 ? lows : highs, sample_by, &x, &y);
  float ext[2] = {Srv_undefined, Srv_undefined}, when[2] = {times[0], times[0]}, where[2] = {0, 0};
  for (size_t i = 0; i < samples.size(); i++) {
    const Sample_rec &s = samples[i];
    const int near = s.s1 >= 0 && s.w > 0.5 ? s.s1 : s.s0;
    if (lows[i] != Srv_undefined && (ext[0] == Srv_undefined || lows[i] < ext[0]))
      ext[0] = lows[i], when[0] = times[i], where[0] = (float)lo_item[near];
    if (highs[i] != Srv_undefined && (ext[1] == Srv_undefined || highs[i] > ext[1]))
      ext[1] = highs[i], when[1] = times[i], where[1] = (float)hi_item[near];
  }
  srv_log("query variable %d %s over %zu parts, %zu samples -> %d steps read", var,
          constrain == 7 ? "min" : "max", numbers.size(), times.size(), read);
  if (ccsint(ch, 1) != 0 || ccsint(ch, (int)x.size()) != 0 ||
      ccsfln(ch, x.data(), (int)x.size()) != 0 || ccsfln(ch, y.data(), (int)y.size()) != 0)
    return -1;
  return ccsfln(ch, ext, 2) == 0 && ccsfln(ch, when, 2) == 0 && ccsfln(ch, where, 2) == 0 ? 0 : -1;
}

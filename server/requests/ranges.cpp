// Value ranges and histograms of a variable over the case's parts, for the
// client's palettes and the palette editor's histograms; and the extents
// of parts over a range of steps.
//
//   "sminm"         <- int variable; -> float min, float max
//   "srange"        <- int variable, int first step, int last step;
//                   -> float min, float max
//   "vminm"         <- int variable; -> 8 floats: x min, x max, y min,
//                      y max, z min, z max, length min, length max
//   "vrange"        <- int variable, int first step, int last step;
//                   -> the same 8 floats
//   "minm_range"    <- int count, int array of the parts (its own count
//                      and values), int first step, int last step;
//                   -> int array status (0: the extents are valid), int
//                      array node count (at the last step read), float
//                      arrays x min, x max, y min, y max, z min, z max:
//                      the union of each part's extents over the steps
//   "histo static"  <- int variable, int vector flag (0 scalar, else
//                      vector), float array of 4 minima, float array of 4
//                      maxima (one per component: the scalar or the
//                      length, then x, y, z);
//                   -> per component (1 without the flag, 4 with it) an
//                      int array of 100 counts over [minimum, maximum]
//   "histo dynamic" <- int variable, int (3), int first step, int last
//                      step; -> int status (1 answered, 0 refused: nothing
//                      follows); per component (1 for a scalar, 4 for a
//                      vector, in the order of "histo static") float min,
//                      float max, int array of 100 counts over [min, max]
//
// Ranges and counts take every part of the case holding the variable (a
// calculator's variable also on the parts built from the files), at
// the server's current step or at each step first..last. Values that are
// not finite are left out. A histogram's bins split [min, max] in 100
// equal parts; a value equal to max is in the last bin; values outside are
// not counted (compute/stats.h). A range with no finite value is answered
// as (0, 0): the client takes a range of zero width as "no range yet" and
// keeps its palette's values. A request that names no variable of the
// right kind, or steps that are not first <= last among the case's steps,
// is refused: its reply keeps its shape, all zeros ("histo dynamic": status
// 0; "minm_range": every status 1), and the refusal goes to the log.
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/stats.h"
#include "requests/requests.h"
#include "server.h"

static const int RANGES_MAX_PARTS = 5000;  // parts one "minm_range" may name
static const int RANGE_PART_MISSING = 1;   // "minm_range" status of a part not answered

// The quantities of a variable, in the order the range replies use: a
// scalar (or constant) has one; a vector has x, y, z and its length.
enum { Q_X = 0, Q_Y = 1, Q_Z = 2, Q_LENGTH = 3, Q_MAX = 4 };
// Histogram component c of a vector is quantity Histo_quantity[c].
static const int Histo_quantity[Q_MAX] = {Q_LENGTH, Q_X, Q_Y, Q_Z};
static int histo_quantity(int c, bool vector) { return vector ? Histo_quantity[c] : 0; }

// The kind of variable a request is about.
enum Want_kind { WANT_SCALAR, WANT_VECTOR };

static bool var_is(int var, Want_kind want) {
  if (var < 0 || var >= (int)Srv_case.vars.size()) return false;
  Ds_var_kind k = Srv_case.vars[var].kind;
  return want == WANT_VECTOR ? k == DS_VECTOR : (k == DS_SCALAR || k == DS_CONSTANT);
}

static bool steps_ok(int first, int last) {
  return first >= 0 && first <= last && last < (int)Srv_case.times.size();
}

// Why a request about variable var over first..last is refused; null when
// it is not.
static const char *refusal(int var, Want_kind want, int first, int last) {
  if (var < 0 || var >= (int)Srv_case.vars.size()) return "no such variable";
  if (!var_is(var, want)) return want == WANT_VECTOR ? "not a vector" : "not a scalar";
  if (!steps_ok(first, last)) return "bad steps";
  return nullptr;
}

// Calls f(quantities, count) for the quantities of variable var at each
// step first..last on every part of the case that holds it there, and for
// a constant, its value at each step it is defined at; with known, values
// still to be made whose quantities' ranges are known go to known(ranges)
// instead. The current step is made present again afterwards, so that
// other requests find it held.
using Known_fn = std::function<void(const std::vector<Ds_finite_range> &ranges)>;
template <class F>
static void each_field(int var, int first, int last, F f, const Known_fn &known = nullptr) {
  stats_set_threads(Srv_thread_count);
  const Ds_var_rec &v = Srv_case.vars[var];
  const int now = srv_current_step();
  for (int s = first; s <= last; s++) {
    if (v.kind == DS_CONSTANT) {
      if (std::binary_search(v.steps.begin(), v.steps.end(), s) && s < (int)v.constants.size()) {
        Stats_input_rec in[Q_MAX];
        in[0].v[0] = &v.constants[s];
        in[0].n = 1;
        f(in, 1);
      }
      continue;
    }
    if (srv_load_step(s) != 0) continue;
    const int comps = ds_var_components(v.kind);
    auto one_part = [&](const Ds_part_rec &p) {
      Ds_field_rec scratch;
      const Ds_field_rec *field = ds_values(Srv_case, p, var, s, &scratch);
      if (!field || field->data.empty()) return;
      // n values of each component, component c from d + c * n.
      auto feed = [&](const float *d, size_t n) {
        Stats_input_rec in[Q_MAX];
        if (v.kind != DS_VECTOR) {
          in[0].v[0] = d;
          in[0].n = n;
          f(in, 1);
          return;
        }
        for (int c = 0; c < 3; c++) {
          in[c].v[0] = d + (size_t)c * n;
          in[c].n = n;
          in[Q_LENGTH].v[c] = d + (size_t)c * n;
        }
        in[Q_LENGTH].length = true;
        in[Q_LENGTH].n = n;
        f(in, Q_MAX);
      };
      const size_t n = field->data.size() / (size_t)comps;
      // Values not made yet that can be made a block of items at a time
      // are looked over so (ranges and counts add up over blocks), never
      // held whole.
      if (field->data.pending()) {
        const std::vector<Ds_finite_range> *ranges = known ? field->data.known_ranges() : nullptr;
        if (ranges && ranges->size() == (size_t)(v.kind == DS_VECTOR ? Q_MAX : 1)) {
          known(*ranges);
          return;
        }
        const size_t block = (size_t)1 << 18;
        std::vector<int> items;
        Ds_floats some;
        bool by_blocks = true;
        for (size_t b = 0; b < n && by_blocks; b += block) {
          const size_t k = std::min(block, n - b);
          items.resize(k);
          for (size_t j = 0; j < k; j++) items[j] = (int)(b + j);
          ds_grow_unfilled(&some, (size_t)comps * k);
          by_blocks = field->data.values_at(items.data(), k, some.data());
          if (by_blocks) feed(some.data(), k);
        }
        if (by_blocks) return;
      }
      feed(field->data.data(), n);
    };
    for (const Ds_part_rec &p : Srv_case.parts) one_part(p);
    // The calculator computes on the parts the client holds, which may be
    // parts built from the files' (IJK ranges, zones) rather than the files'
    // own; a variable read from the files holds only copies of its values
    // there.
    if (v.computed == 1)
      for (const Ds_part_rec &p : Srv_made_parts) one_part(p);
  }
  if (v.kind != DS_CONSTANT && (first != now || last != now)) srv_load_step(now);
}

// Finite ranges of the variable's quantities over the steps.
static void gather_ranges(int var, int first, int last, Stats_range_rec r[Q_MAX]) {
  each_field(
      var, first, last,
      [&](const Stats_input_rec *in, int nq) {
        for (int q = 0; q < nq; q++) stats_range(in[q], &r[q]);
      },
      [&](const std::vector<Ds_finite_range> &ranges) {
        for (size_t q = 0; q < ranges.size(); q++)
          stats_range_merge({ranges[q].lo, ranges[q].hi, ranges[q].finite}, &r[q]);
      });
}

// Counts per bin of quantity q over [lo[q], hi[q]] over the steps.
static void gather_counts(int var, int first, int last, const float lo[Q_MAX],
                          const float hi[Q_MAX], int64_t counts[Q_MAX][STATS_BINS]) {
  each_field(var, first, last, [&](const Stats_input_rec *in, int nq) {
    for (int q = 0; q < nq; q++) stats_histogram(in[q], lo[q], hi[q], counts[q]);
  });
}

static float range_min(const Stats_range_rec &r) { return r.finite ? r.min : 0.0f; }
static float range_max(const Stats_range_rec &r) { return r.finite ? r.max : 0.0f; }

static int send_counts(int ch, const int64_t counts[STATS_BINS]) {
  int out[STATS_BINS];
  for (int k = 0; k < STATS_BINS; k++) out[k] = (int)std::min<int64_t>(counts[k], INT_MAX);
  return ccsinn(ch, out, STATS_BINS);
}

// The answer of a scalar range request (refused or not).
static int send_scalar_range(int ch, const char *request, int var, int first, int last) {
  Stats_range_rec r[Q_MAX];
  const char *why = refusal(var, WANT_SCALAR, first, last);
  if (!why) gather_ranges(var, first, last, r);
  if (why)
    srv_log("%s %d steps %d %d: refused (%s)", request, var, first, last, why);
  else
    srv_log("%s %d steps %d %d -> %g %g (%lld values)", request, var, first, last,
            range_min(r[0]), range_max(r[0]), (long long)r[0].finite);
  return ccsflt(ch, range_min(r[0])) == 0 && ccsflt(ch, range_max(r[0])) == 0 ? 0 : -1;
}

static int send_vector_range(int ch, const char *request, int var, int first, int last) {
  Stats_range_rec r[Q_MAX];
  const char *why = refusal(var, WANT_VECTOR, first, last);
  if (!why) gather_ranges(var, first, last, r);
  if (why)
    srv_log("%s %d steps %d %d: refused (%s)", request, var, first, last, why);
  else
    srv_log("%s %d steps %d %d -> x %g %g y %g %g z %g %g length %g %g", request, var, first,
            last, range_min(r[Q_X]), range_max(r[Q_X]), range_min(r[Q_Y]), range_max(r[Q_Y]),
            range_min(r[Q_Z]), range_max(r[Q_Z]), range_min(r[Q_LENGTH]),
            range_max(r[Q_LENGTH]));
  for (int q = 0; q < Q_MAX; q++)
    if (ccsflt(ch, range_min(r[q])) != 0 || ccsflt(ch, range_max(r[q])) != 0) return -1;
  return 0;
}

int srv_sminm(int ch) {
  int var = 0;
  if (ccrint(ch, 1, &var) != 0) return -1;
  const int now = srv_current_step();
  return send_scalar_range(ch, "sminm", var, now, now);
}

int srv_srange(int ch) {
  int var = 0, first = 0, last = 0;
  if (ccrint(ch, 1, &var) != 0 || ccrint(ch, 1, &first) != 0 || ccrint(ch, 1, &last) != 0)
    return -1;
  return send_scalar_range(ch, "srange", var, first, last);
}

int srv_vminm(int ch) {
  int var = 0;
  if (ccrint(ch, 1, &var) != 0) return -1;
  const int now = srv_current_step();
  return send_vector_range(ch, "vminm", var, now, now);
}

int srv_vrange(int ch) {
  int var = 0, first = 0, last = 0;
  if (ccrint(ch, 1, &var) != 0 || ccrint(ch, 1, &first) != 0 || ccrint(ch, 1, &last) != 0)
    return -1;
  return send_vector_range(ch, "vrange", var, first, last);
}

// The count travels twice: once alone, then as the prefix of the array of
// part numbers. Both are read; the reply has one value per part of the
// count alone (what the client sized its buffers by), or of the array when
// that count is out of bounds. The request is refused when the two differ,
// when either exceeds RANGES_MAX_PARTS, or for bad steps.
int srv_minm_range(int ch) {
  int count = 0, announced = 0, first = 0, last = 0;
  std::vector<int> numbers(RANGES_MAX_PARTS);
  if (ccrint(ch, 1, &count) != 0) return -1;
  if (ccrinn_keep(ch, 1, numbers.data(), RANGES_MAX_PARTS, &announced) != 0) return -1;
  if (ccrint(ch, 1, &first) != 0 || ccrint(ch, 1, &last) != 0) return -1;
  const int kept = std::min(std::max(announced, 0), RANGES_MAX_PARTS);
  numbers.resize(kept);
  const bool count_fits = count >= 0 && count <= RANGES_MAX_PARTS;
  const int n = count_fits ? count : kept;
  const char *why = !count_fits || announced != count ? "counts that do not fit"
                    : !steps_ok(first, last)          ? "bad steps"
                                                      : nullptr;
  std::vector<int> status(n, RANGE_PART_MISSING), nodes(n, 0);
  std::vector<std::vector<float>> ext(6, std::vector<float>(n, 0.0f));
  if (!why) {
    const int now = srv_current_step();
    for (int s = first; s <= last; s++) {
      if (srv_load_step(s) != 0) continue;
      for (int j = 0; j < n; j++) {
        const Ds_part_rec *p = held_part(numbers[j]);
        if (!p || ds_node_count(*p) == 0) continue;
        float e[6];
        ds_extents(*p, e);
        for (int d = 0; d < 3; d++) {
          float &lo = ext[2 * d][j], &hi = ext[2 * d + 1][j];
          lo = status[j] == 0 ? std::min(lo, e[2 * d]) : e[2 * d];
          hi = status[j] == 0 ? std::max(hi, e[2 * d + 1]) : e[2 * d + 1];
        }
        status[j] = 0;
        nodes[j] = ds_node_count(*p);
      }
    }
    if (first != now || last != now) srv_load_step(now);
  }
  if (why)
    srv_log("minm_range %d (array %d) steps %d %d: refused (%s)", count, announced, first, last,
            why);
  else
    srv_log("minm_range %d steps %d %d -> %ld valid", n, first, last,
            (long)std::count(status.begin(), status.end(), 0));
  if (ccsinn(ch, status.data(), n) != 0 || ccsinn(ch, nodes.data(), n) != 0) return -1;
  for (const std::vector<float> &v : ext)
    if (ccsfln(ch, v.data(), n) != 0) return -1;
  return 0;
}

// Reads a float array of exactly want values into out; false when it is
// of another length (the link stays in step), with *failed set when the
// link broke.
static bool read_floats_of(int ch, float *out, int want, int *failed) {
  int got = 0;
  if (ccrfln(ch, 1, out, want, &got) != 0) {
    if (ccbroken(ch)) *failed = 1;
    return false;
  }
  return got == want;
}

int srv_histo_static(int ch) {
  int var = 0, flag = 0, failed = 0;
  float lo[Q_MAX] = {0, 0, 0, 0}, hi[Q_MAX] = {0, 0, 0, 0};
  if (ccrint(ch, 1, &var) != 0 || ccrint(ch, 1, &flag) != 0) return -1;
  bool arrays_ok = read_floats_of(ch, lo, Q_MAX, &failed);
  if (failed) return -1;
  arrays_ok = read_floats_of(ch, hi, Q_MAX, &failed) && arrays_ok;
  if (failed) return -1;
  const bool vector = flag != 0;
  const int comps = vector ? 4 : 1;
  const int now = srv_current_step();
  const char *why = !arrays_ok ? "range arrays that are not of 4"
                               : refusal(var, vector ? WANT_VECTOR : WANT_SCALAR, now, now);
  int64_t counts[Q_MAX][STATS_BINS] = {};  // by quantity
  if (!why) {
    float qlo[Q_MAX] = {0, 0, 0, 0}, qhi[Q_MAX] = {0, 0, 0, 0};
    for (int c = 0; c < comps; c++) {
      qlo[histo_quantity(c, vector)] = lo[c];
      qhi[histo_quantity(c, vector)] = hi[c];
    }
    gather_counts(var, now, now, qlo, qhi, counts);
  }
  if (why) {
    srv_log("histo static %d vector %d: refused (%s)", var, flag, why);
  } else {
    int64_t total = 0;
    for (int k = 0; k < STATS_BINS; k++) total += counts[histo_quantity(0, vector)][k];
    srv_log("histo static %d vector %d range %g %g -> %lld counted", var, flag, lo[0], hi[0],
            (long long)total);
  }
  for (int c = 0; c < comps; c++)
    if (send_counts(ch, counts[histo_quantity(c, vector)]) != 0) return -1;
  return 0;
}

int srv_histo_dynamic(int ch) {
  int var = 0, three = 0, first = 0, last = 0;
  if (ccrint(ch, 1, &var) != 0 || ccrint(ch, 1, &three) != 0 || ccrint(ch, 1, &first) != 0 ||
      ccrint(ch, 1, &last) != 0)
    return -1;
  const bool vector = var_is(var, WANT_VECTOR);
  const char *why = refusal(var, vector ? WANT_VECTOR : WANT_SCALAR, first, last);
  Stats_range_rec r[Q_MAX];
  if (!why) {
    gather_ranges(var, first, last, r);
    bool any = false;
    for (const Stats_range_rec &q : r) any = any || q.finite > 0;
    if (!any) why = "no finite value";
  }
  if (why) {
    srv_log("histo dynamic %d steps %d %d: refused (%s)", var, first, last, why);
    return ccsint(ch, 0) == 0 ? 0 : -1;
  }
  float lo[Q_MAX], hi[Q_MAX];
  for (int q = 0; q < Q_MAX; q++) {
    lo[q] = range_min(r[q]);
    hi[q] = r[q].finite ? r[q].max : -1.0f;  // a quantity without values counts nothing
  }
  int64_t counts[Q_MAX][STATS_BINS] = {};
  gather_counts(var, first, last, lo, hi, counts);
  const int q0 = histo_quantity(0, vector);
  srv_log("histo dynamic %d steps %d %d -> %g %g", var, first, last, range_min(r[q0]),
          range_max(r[q0]));
  if (ccsint(ch, 1) != 0) return -1;
  for (int c = 0; c < (vector ? 4 : 1); c++) {
    const int q = histo_quantity(c, vector);
    if (ccsflt(ch, range_min(r[q])) != 0 || ccsflt(ch, range_max(r[q])) != 0 ||
        send_counts(ch, counts[q]) != 0)
      return -1;
  }
  return 0;
}

// The server's solution time: the time sets of the case it holds, the
// rules that find a set's time at any solution time, and the active time,
// whose step the values and geometry requests are answered from.
//
// Time sets (ids are this server's):
//   1  the case's steps: every variable with values is defined over it,
//      and so is the geometry of a case whose geometry changes between
//      steps. With c time cycles its times repeat c times, each cycle
//      shifted by the period: the steps' span plus one mean step interval
//      (a one-step case does not cycle). Position m is step m % steps.
//   2  the geometry of a case whose geometry does not change: one time,
//      the first step's.
//
// Rules, per set and kind, for a time before the first time, between two
// times and after the last: 0 undefined (the set has no time there),
// 1 interpolate (the time itself; the values are the nearer step's, the
// server does not blend steps), 2 nearest, 3 left, 4 right (the time of
// that neighbour; at the ends 2, 3 and 4 give the end's time).
// Interpolation is not allowed beyond the ends. Defaults: set 1 is
// undefined outside its times and takes the left step between them; set 2
// takes its one time everywhere. Where a set has no time the current step
// is the nearest end (outside) or the left step (between).
//
//   "get time steps"    -> int status: -1 without a dataset (nothing
//                          follows), else 0; int 1, the number of variable
//                          sets; int the geometry set's id;
//                          <- int flag; when not 0: -> string name, int n,
//                          float array (count n, the times); then the set's
//                          rules (below);
//                       -> int -1 (no measured geometry);
//                       -> int 1, the variable set's id; <- int flag; when
//                          not 0: -> string name, int n, float array;
//                          -> int 1 (model parts), its rules, int 0
//                          (measured parts)
//                       rules: int array of 13: the three rules, the
//                          allowed flags of rules 0..4 at the ends, the
//                          allowed flags between times; then float the
//                          set's time at the active time (or undefined)
//   "active time"       <- float t; -> int 1, the number of variable sets
//                          (0 without a dataset, whose geometry set id is
//                          -1, its time undefined, and no variable set
//                          follows the measured geometry's -1);
//                          int geometry set id, float its time at t;
//                          int -1 (no measured geometry); int variable set
//                          id, int 1, float its time at t, int 0.
//                          Makes the step found for t current.
//   "update result"     the current step's values are made present; no reply
//   "set time cycles"   <- int cycles (1 or more); no reply
//   "set timespan info" <- int k (0 to 4800); k times: int set id, int kind
//                          (5 geometry, 9 variables), int array of 3 rules;
//                          no reply. A group naming another set or kind, a
//                          rule outside 0..4 or one the set does not allow
//                          is refused (logged) and leaves the rules as they
//                          were.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/ccp.h"
#include "requests/requests.h"
#include "server.h"

namespace {

enum { SET_STEPS = 1, SET_STATIC_GEOMETRY = 2 };
enum { KIND_GEOMETRY = 5, KIND_VARIABLES = 9 };
enum { RULE_UNDEFINED, RULE_INTERPOLATE, RULE_NEAREST, RULE_LEFT, RULE_RIGHT, RULES };

const int MAX_TIMES = 1000000;  // times a cycled set may hold
const int MAX_GROUPS = 4800;    // groups of one "set timespan info"
const int End_allowed[RULES] = {1, 0, 1, 1, 1};
const int Between_allowed[RULES] = {1, 1, 1, 1, 1};

struct Rules {
  int before, between, after;
};

// The time state. It belongs to the times of the case it was made for:
// when the case read changes, it starts again at the first step.
struct Time_state {
  std::string source;                           // the case it was made for, and its times
  std::vector<float> times;
  int cycles = 1;                               // kept across cases: the client sets it
  int current = 0;                              // the current step
  float active = 0.0f;                          // the active time
  std::map<std::pair<int, int>, Rules> rules;   // by set id and kind; absent: the defaults
} Tm;

void sync_case() {
  if (Tm.source == Srv_case.source && Tm.times == Srv_case.times) return;
  Tm.source = Srv_case.source;
  Tm.times = Srv_case.times;
  Tm.current = 0;
  Tm.active = Tm.times.empty() ? 0.0f : Tm.times[0];
  Tm.rules.clear();
}

bool has_data() { return !Srv_case.times.empty(); }

int geometry_set() { return Srv_case.geometry_changes ? SET_STEPS : SET_STATIC_GEOMETRY; }

Rules rules_of(int set, int kind) {
  auto it = Tm.rules.find({set, kind});
  if (it != Tm.rules.end()) return it->second;
  if (set == SET_STATIC_GEOMETRY) return {RULE_NEAREST, RULE_NEAREST, RULE_NEAREST};
  return {RULE_UNDEFINED, RULE_LEFT, RULE_UNDEFINED};
}

// The period by which each further cycle of the steps is shifted.
double cycle_period(const std::vector<float> &t) {
  size_t k = t.size();
  if (k < 2) return 0.0;
  return ((double)t[k - 1] - t[0]) * (double)k / (double)(k - 1);
}

std::vector<float> set_times(int set) {
  const std::vector<float> &t = Srv_case.times;
  if (t.empty()) return {};
  if (set == SET_STATIC_GEOMETRY) return {t[0]};
  int cycles = t.size() < 2 ? 1 : Tm.cycles;
  double period = cycle_period(t);
  std::vector<float> out;
  out.reserve(t.size() * cycles);
  for (int c = 0; c < cycles; c++)
    for (float v : t) out.push_back((float)(v + c * period));
  return out;
}

// The set's time at solution time t by its rules, or Srv_undefined; *pos
// the position whose step then holds (always one of the set's).
float time_at(const std::vector<float> &times, const Rules &r, float t, int *pos) {
  const int n = (int)times.size();
  *pos = 0;
  if (n == 0) return Srv_undefined;
  double span = (double)times[n - 1] - times[0];
  if (span < 1e-7) span = 1.0;
  const double tol = 1e-5 * span;  // a time this close to one of the set's is that time
  if (!std::isfinite(t)) return Srv_undefined;
  if (t < times[0] - tol) return r.before == RULE_UNDEFINED ? Srv_undefined : times[0];
  if (t > times[n - 1] + tol) {
    *pos = n - 1;
    return r.after == RULE_UNDEFINED ? Srv_undefined : times[n - 1];
  }
  int e = 0;  // the last position at or before t (within the tolerance)
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (times[mid] <= t + tol) e = mid, lo = mid + 1;
    else hi = mid - 1;
  }
  *pos = e;
  if (std::fabs((double)t - times[e]) <= tol || e == n - 1) return times[e];
  if (std::fabs((double)times[e + 1] - t) <= tol) {
    *pos = e + 1;
    return times[e + 1];
  }
  bool right_nearer = (double)times[e + 1] - t < (double)t - times[e];
  switch (r.between) {
    case RULE_INTERPOLATE:
      if (right_nearer) *pos = e + 1;
      return t;
    case RULE_NEAREST:
      if (right_nearer) *pos = e + 1;
      return times[*pos];
    case RULE_LEFT: return times[e];
    case RULE_RIGHT: *pos = e + 1; return times[e + 1];
    default: return Srv_undefined;
  }
}

float time_at_active(int set, int kind) {
  int pos = 0;
  return time_at(set_times(set), rules_of(set, kind), Tm.active, &pos);
}

// Makes step s the current one: its values present and, when the geometry
// changes between steps, the parts' geometry its own.
void make_current(int s) {
  bool moved = s != Tm.current;
  Tm.current = s;
  srv_load_step(s);
  if (moved && Srv_case.geometry_changes) {
    std::string err;
    if (ds_step_geometry(&Srv_case, s, &err) < 0) srv_log("step %d geometry: %s", s, err.c_str());
    else srv_made_parts_follow_geometry();
  }
}

int send_rules(int ch, int set, int kind) {
  Rules r = rules_of(set, kind);
  int info[13] = {r.before, r.between, r.after};
  for (int k = 0; k < RULES; k++) {
    info[3 + k] = End_allowed[k];
    info[8 + k] = Between_allowed[k];
  }
  return ccsinn(ch, info, 13) == 0 && ccsflt(ch, time_at_active(set, kind)) == 0 ? 0 : -1;
}

// The set's id, then, when the client asks for them, its name and times.
int send_set(int ch, int set, const char *name) {
  int flag = 0;
  if (ccsint(ch, set) != 0 || ccrint(ch, 1, &flag) != 0) return -1;
  if (!flag) return 0;
  std::vector<float> t = set_times(set);
  return ccsstr(ch, name, (int)strlen(name)) == 0 && ccsint(ch, (int)t.size()) == 0 &&
                 ccsfln(ch, t.data(), (int)t.size()) == 0
             ? 0
             : -1;
}

bool rule_ok(int rule, const int *allowed) { return rule >= 0 && rule < RULES && allowed[rule]; }

}  // namespace

int srv_current_step() {
  sync_case();
  return Tm.current;
}

float srv_active_time_now() {
  sync_case();
  return Tm.active;
}

int srv_var_timeset(int var) {
  if (var < 0 || (size_t)var >= Srv_case.vars.size()) return -1;
  return Srv_case.vars[var].steps.empty() ? -1 : SET_STEPS;
}

int srv_get_time_steps(int ch) {
  if (!has_data()) {
    srv_log("get time steps -> no dataset");
    return ccsint(ch, -1) == 0 ? 0 : -1;
  }
  sync_case();
  int geometry = geometry_set();
  if (ccsint(ch, 0) != 0 || ccsint(ch, 1) != 0) return -1;
  if (send_set(ch, geometry, "geometry") != 0 || send_rules(ch, geometry, KIND_GEOMETRY) != 0)
    return -1;
  if (ccsint(ch, -1) != 0) return -1;
  if (send_set(ch, SET_STEPS, "variables") != 0 || ccsint(ch, 1) != 0 ||
      send_rules(ch, SET_STEPS, KIND_VARIABLES) != 0 || ccsint(ch, 0) != 0)
    return -1;
  srv_log("get time steps -> geometry set %d, variable set %d: %zu times", geometry, SET_STEPS,
          set_times(SET_STEPS).size());
  return 0;
}

int srv_active_time(int ch) {
  float t = 0.0f;
  if (ccrflt(ch, 1, &t) != 0) return -1;
  if (!has_data()) {
    srv_log("active time %g -> no dataset", t);
    return ccsint(ch, 0) == 0 && ccsint(ch, -1) == 0 && ccsflt(ch, Srv_undefined) == 0 &&
                   ccsint(ch, -1) == 0
               ? 0
               : -1;
  }
  sync_case();
  int pos = 0;
  float value = time_at(set_times(SET_STEPS), rules_of(SET_STEPS, KIND_VARIABLES), t, &pos);
  if (std::isfinite(t)) {
    Tm.active = t;
    make_current(pos % (int)Srv_case.times.size());
    srv_measured_follow_time(t);
  }
  int geometry = geometry_set();
  int gpos = 0;
  float gvalue = time_at(set_times(geometry), rules_of(geometry, KIND_GEOMETRY), t, &gpos);
  if (value == Srv_undefined)
    srv_log("active time %g -> step %d, undefined", t, Tm.current);
  else
    srv_log("active time %g -> step %d time %g", t, Tm.current, value);
  return ccsint(ch, 1) == 0 && ccsint(ch, geometry) == 0 && ccsflt(ch, gvalue) == 0 &&
                 ccsint(ch, -1) == 0 && ccsint(ch, SET_STEPS) == 0 && ccsint(ch, 1) == 0 &&
                 ccsflt(ch, value) == 0 && ccsint(ch, 0) == 0
             ? 0
             : -1;
}

int srv_update_result(int) {
  if (!has_data()) {
    srv_log("update result -> no dataset");
    return 0;
  }
  int s = srv_current_step();
  const bool present = srv_load_step(s) == 0;
  srv_log("update result -> step %d", s);
  if (present) srv_derived_follow_step(s);
  return 0;
}

int srv_set_time_cycles(int ch) {
  int cycles = 0;
  if (ccrint(ch, 1, &cycles) != 0) return -1;
  sync_case();
  size_t steps = Srv_case.times.size() ? Srv_case.times.size() : 1;
  if (cycles < 1 || (size_t)cycles > MAX_TIMES / steps) {
    srv_log("set time cycles %d -> refused, %d kept", cycles, Tm.cycles);
    return 0;
  }
  Tm.cycles = cycles;
  srv_log("set time cycles %d", cycles);
  return 0;
}

int srv_set_timespan_info(int ch) {
  int k = 0;
  if (ccrint(ch, 1, &k) != 0) return -1;
  if (k < 0 || k > MAX_GROUPS) {
    srv_log("set timespan info %d -> refused count", k);
    return 0;
  }
  sync_case();
  for (int g = 0; g < k; g++) {
    int set = 0, kind = 0, n = 0, r[3] = {-1, -1, -1};
    if (ccrint(ch, 1, &set) != 0 || ccrint(ch, 1, &kind) != 0 ||
        ccrinn_keep(ch, 1, r, 3, &n) != 0)
      return -1;
    bool known = (set == SET_STEPS && (kind == KIND_VARIABLES ||
                                       (kind == KIND_GEOMETRY && Srv_case.geometry_changes))) ||
                 (set == SET_STATIC_GEOMETRY && kind == KIND_GEOMETRY && !Srv_case.geometry_changes);
    if (!known || n != 3 || !rule_ok(r[0], End_allowed) || !rule_ok(r[1], Between_allowed) ||
        !rule_ok(r[2], End_allowed)) {
      srv_log("set timespan info: set %d kind %d rules %d %d %d (%d given) -> refused", set, kind,
              r[0], r[1], r[2], n);
      continue;
    }
    Tm.rules[{set, kind}] = {r[0], r[1], r[2]};
    srv_log("set timespan info: set %d kind %d rules %d %d %d", set, kind, r[0], r[1], r[2]);
  }
  return 0;
}

// The bytes of the time exchanges a case server plays: its answers in the
// "get time steps" dialogue, the "set timespan info" the client sends
// after it, and the reply to "active time".
#pragma once

#include <vector>

#include "../parts/parts_fixture.h"
#include "case_peer.h"

namespace qtest {

// One time set as a server reports it.
struct Served_set {
  int id;                    // the server's number
  std::vector<float> times;  // ascending
  int rules[3];              // before the first time, between, after the last
  float now;                 // its time at the current solution time
};

// The rules fragment: the three rules, every rule allowed at the ends but
// interpolation, every rule allowed between times; then the time now.
inline Bytes span_info(const Served_set &s) {
  return ints({s.rules[0], s.rules[1], s.rules[2], 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}) + f32(s.now);
}

// The name and times a server sends once the client asked for them.
inline Bytes set_times(const Served_set &s, const char *name) {
  return str(name) + i32((int)s.times.size()) + floats(s.times);
}

// A whole "get time steps" dialogue for a case the client has never seen:
// one geometry set, no measured geometry, variable sets used by model parts
// (and by measured parts where measured[k] is set).
inline std::vector<CaseStep> time_steps_dialogue(const Served_set &geometry,
                                                 const std::vector<Served_set> &variables,
                                                 const std::vector<bool> &measured = {}) {
  std::vector<CaseStep> s;
  s.push_back({str("get time steps"), i32(0) + i32((int)variables.size()) + i32(geometry.id)});
  Bytes tail = set_times(geometry, "geometry") + span_info(geometry) + i32(-1);
  for (size_t k = 0; k < variables.size(); k++) {
    s.push_back({i32(1), tail + i32(variables[k].id)});
    bool both = k < measured.size() && measured[k];
    tail = set_times(variables[k], "variables") + i32(1) + span_info(variables[k]) +
           i32(both ? 1 : 0) + (both ? span_info(variables[k]) : Bytes());
  }
  s.push_back({i32(1), tail});
  return s;
}

// A server without data: status -1, nothing follows.
inline CaseStep no_time_steps() { return {str("get time steps"), i32(-1)}; }

// What the client sends after the dialogue: {server id, kind, rules} groups.
struct Rule_group {
  int id, kind, rules[3];
};
inline Bytes timespan_request(const std::vector<Rule_group> &groups) {
  Bytes b = str("set timespan info") + i32((int)groups.size());
  for (const Rule_group &g : groups) b = b + i32(g.id) + i32(g.kind) + ints({g.rules[0], g.rules[1], g.rules[2]});
  return b;
}

// "active time" t answered with the geometry set's and one model variable
// set's times; a server without data answers no variable set, no geometry
// set (-1, its time undefined) and no measured geometry (-1).
inline CaseStep active_time_step(float t, int geometry, float geometry_now, int variables,
                                 float variables_now) {
  return {str("active time") + f32(t), i32(1) + i32(geometry) + f32(geometry_now) + i32(-1) +
                                            i32(variables) + i32(1) + f32(variables_now) + i32(0)};
}
inline CaseStep active_time_nodata(float t) {
  return {str("active time") + f32(t), i32(0) + i32(-1) + f32(-1.0f) + i32(-1)};
}

}  // namespace qtest

// The "traces" exchange as a scripted case server sees it: the request a
// settings set and its seeds make, and replies of trace pieces.
#pragma once

#include <vector>

#include "../parts/parts_fixture.h"
#include "derived/derived_road.h"
#include "flow/emitters.h"
#include "model/part_table.h"

namespace qtest {

// The start of a trace test: the created-part road's neighbours out of the
// way (no redraw), the entity counters from 1, and s the trace part
// defaults, active.
inline void trace_test_start(float *s) {
  Derived_road_calls = Derived_road_hooks{};
  Derived_road_calls.redraw = [] {};
  Emitter_entity_counter = Emitter_detail_entity_counter = 1;
  memcpy(s, part_type_defaults(PART_TRACE), PART_ATTR_SLOTS * sizeof(float));
  s[SLOT_ACTIVE] = 1;
}

// One piece of a trace as a server sends it.
struct Piece {
  int id;
  std::vector<float> xyz;  // 3 per point
  std::vector<float> times;
};

inline Bytes raw_floats(const std::vector<float> &v) {
  Bytes b;
  for (float x : v) b = b + f32(x);
  return b;
}
// A 2-D float array of rows of 3.
inline Bytes rows3(const std::vector<float> &v) {
  return i32((int)v.size() / 3) + i32(3) + raw_floats(v);
}

// A reply without variables: the pieces, then -1.
inline Bytes reply(const std::vector<Piece> &pieces, const Bytes &extra = {}) {
  Bytes b = i32(0) + i32(0) + extra;
  for (const Piece &p : pieces) {
    const int n = (int)p.times.size();
    std::vector<float> orient;
    for (int k = 0; k < n; k++) orient.insert(orient.end(), {0.0f, 0.0f, 1.0f});
    b = b + i32(p.id) + i32(n) + rows3(p.xyz) + floats(p.times) + rows3(orient);
  }
  return b + i32(-1);
}

// The "traces" request of trace settings s for the seeds; server_var is
// the server's id of the trace variable.
inline Bytes traces_request(const float *s, const std::vector<float> &seeds,
                            const std::vector<float> &times, const std::vector<int> &parents,
                            int server_var = -1) {
  Bytes b = str("traces") + i32((int)times.size()) + rows3(seeds) + floats(times) +
            i32(our_rint(s[45])) + i32(server_var) + raw_floats({s[47], s[48], s[49]}) +
            i32(our_rint(s[91])) + raw_floats({s[92], s[93], s[94], s[95]}) +
            i32(our_rint(s[96])) + i32(our_rint(s[63])) + f32(s[64]);
  return b + i32((int)parents.size()) + ints(parents);
}

}  // namespace qtest

// The fixture of the arrow tests: an empty part table recording into the
// client's own display lists, a vector variable "velocity" (id VAR, server
// id SERVER_VAR on case 0), arrow settings with normal proportional heads
// at nodes, and a 2 x 2 quad mesh with a vector at each node.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../parts/parts_fixture.h"
#include "base/matrix.h"
#include "derived/derived_road.h"
#include "flow/arrows.h"
#include "flow/curved_arrows.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "palette/fringe_colors.h"
#include "recorded_stream.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "test_variables.h"

namespace qtest {

inline const int VAR = 2;         // client id of the arrow variable
inline const int SERVER_VAR = 7;  // its id on case 0's server

struct Point {
  float x, y, z;
};

// The vertices recorded in the line object of part number n.
inline std::vector<Point> vertices_of(int n) {
  std::vector<Point> out;
  const Part_rec *p = part_by_number(n);
  for (const Record &r : decode(p ? p->line_object : nullptr))
    if (r.op == DL_VERTEX)
      out.push_back({as_float(r.words[0]), as_float(r.words[1]), as_float(r.words[2])});
  return out;
}

inline int redraws = 0;

// A variable row of the type and id, per node, on no server and in no time
// set.
inline Variable_rec test_variable(const char *name, int type, int id) {
  Variable_rec v{};
  snprintf(v.name, sizeof v.name, "%s", name);
  v.type = type;
  v.id = id;
  v.order = 4;
  for (int c = 0; c < MAX_CASES; c++) {
    v.server_id[c] = -1;
    v.model_timeset[c] = v.measured_timeset[c] = -1;
  }
  return v;
}

class ArrowTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    saved_list_ = Quivane_display_list;
    saved_fringe_ = Fringt;
    saved_undefined_ = Undefined;
    Quivane_display_list = 1;
    Fringt = 0;
    Undefined = -1.0e34f;  // what the servers send; 0 would make x = 0 undefined
    redraws = 0;
    Derived_road_calls.redraw = [] { redraws++; };
    Variable_rec v = test_variable("velocity", 1, VAR);
    v.server_id[0] = SERVER_VAR;
    vars_.add(v);
    memcpy(settings_, part_type_defaults(PART_ARROW), sizeof settings_);
    settings_[SLOT_VISIBLE] = 1;
    settings_[SLOT_ACTIVE] = 1;
    settings_[SLOT_DISPLACE_BY] = -1;
    settings_[ARROW_SLOT_VARIABLE] = VAR;
    settings_[ARROW_SLOT_LOCATION] = 0;
    settings_[ARROW_SLOT_TIP_SHAPE] = ARROW_TIP_NORMAL;
    settings_[ARROW_SLOT_TIP_REP] = 1;
    settings_[ARROW_SLOT_TIP_SIZE] = 1;
    int4x4(identity_);
    // The trace defaults curved arrows are traced with: a known surface
    // velocity offset, so that they ask no server for it.
    part_type_defaults(PART_TRACE)[SLOT_TRACE_VEL_OFFSET] = 0.01f;
  }
  void TearDown() override {
    fringe_rebuild_calls(nullptr);
    Derived_road_calls = Derived_road_real_calls;
    Quivane_display_list = saved_list_;
    Fringt = saved_fringe_;
    Undefined = saved_undefined_;
    reset_part_attribute_state();  // the trace defaults as they were made
    PartsTest::TearDown();
  }
  // Part 1: a 2 x 2 quad mesh of 9 nodes at z = 0 with vector (1, k/4, 0)
  // at node k.
  Part_rec *quad_mesh(int number = 1) {
    std::vector<float> xyz;
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) xyz.insert(xyz.end(), {(float)i, (float)j, 0.0f});
    add_mesh_part(number, PART_MODEL, xyz, {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}});
    const int i = Part_cross[number];
    resize_part_array(i, PA_VECTORS, 10, VAR);
    for (int k = 1; k <= 9; k++) {
      parts[i]->vectors[VAR][k][0] = 1;
      parts[i]->vectors[VAR][k][1] = k / 4.0f;
      parts[i]->vectors[VAR][k][2] = 0;
    }
    parts[i]->attributes[SLOT_ELT_REP] = ELT_REP_FULL;
    return parts[i];
  }
  // An arrow part of its own to record single glyphs into.
  int glyph_part() {
    add_part({90, 0, PART_ARROW, "glyphs", -1, {}, false});
    return Part_cross[90];
  }
  std::vector<Point> one_arrow(const float b[3], const float v[3], const float *s,
                               int *count = nullptr) {
    const int i = glyph_part();
    display_object_open(i, 0);
    const float n[3] = {0, 0, 1};
    const int k = make_one_arrow(i, b, v, s, n, 0, identity_, 0);
    display_object_close(i, 0);
    if (count) *count = k;
    std::vector<Point> out = vertices_of(90);
    clear_parts();
    return out;
  }
  TestVariables vars_;
  float settings_[PART_ATTR_SLOTS];
  float identity_[16];
  int saved_list_ = 0, saved_fringe_ = 0;
  float saved_undefined_ = 0;
};

}  // namespace qtest

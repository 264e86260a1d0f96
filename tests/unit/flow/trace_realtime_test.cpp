// Interactive particle traces against a scripted case server: the refused
// starts, the run of a rake of 10 ("fast_trace_start", then one "ftrace"
// per viewport that shows the part, with the seeds along the dragged line),
// a reply larger than the first buffers, the release that records the move
// and traces the entity again, and the end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "case_peer.h"
#include "derived/derived_road.h"
#include "flow/anim_trace.h"
#include "flow/emitters.h"
#include "flow/trace_realtime.h"
#include "model/part_attr.h"
#include "model/realtime.h"
#include "model/time_steps.h"
#include "model/viewports.h"
#include "parts/attribute.h"
#include "record_capture.h"
#include "trace_wire.h"

namespace {

using namespace qtest;

class TraceRealtime : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    trace_test_start(s_);
    s_[SLOT_VISIBLE] = 1;
    s_[SLOT_VIEWPORT_VIS] = 1 | 4;  // viewports 0 and 2
    s_[45] = 0;                     // streamline
    s_[63] = 0;
    s_[64] = 0.25f;
    s_[95] = 2.0f;
    s_[96] = 2;
    s_[99] = 0.0f;
    s_[100] = 10.0f;  // one emission
    s_[102] = 0;
    Current_time = 0;
    Viewport_current = 0;
    model_part(1, "block");
    int pos = -1;
    char name[EMITTER_NAME_LEN] = "";
    EXPECT_EQ(new_emitter(&pos, name), 1);
    const float rake[6] = {0, 0, 0, 9, 0, 0};
    EXPECT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 10, 1, rake), 1);
    EXPECT_EQ(add_to_emitter(pos, EMIT_PART, 1, 0), 1);
    Part_rec *p = add_part({5, 0, PART_TRACE, "t", -1, {1}, false});
    memcpy(p->attributes, s_, sizeof s_);
    resize_part_array(Part_cross[5], PA_EMITTERS, 1, 0);
    p->emitter_group_ids[0] = 1;
    p->emitter_group_count = 1;
  }
  void TearDown() override {
    end_realtime_traces();
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    Viewport_current = 0;
    Current_time = 0;
    Derived_road_calls = Derived_road_real_calls;
    PartsTest::TearDown();
  }
  // The "fast_trace_start" request of part 5 with seeds seeds.
  Bytes start_request(int seeds) const {
    return str("fast_trace_start") + i32(seeds) + f32(0) + i32(-1) +
           raw_floats({s_[47], s_[48], s_[49]}) + i32(our_rint(s_[91])) +
           raw_floats({s_[92], s_[93], s_[94], s_[95]}) + i32(our_rint(s_[96])) + i32(1) +
           ints({1}) + i32(-1) + i32(-1);
  }
  static std::vector<float> line_seeds(const float a[3], const float b[3], int n) {
    std::vector<float> out;
    for (int i = 0; i < n; i++)
      for (int c = 0; c < 3; c++) out.push_back(a[c] + (b[c] - a[c]) * (float)i / (float)(n - 1));
    return out;
  }
  float s_[PART_ATTR_SLOTS];
};

TEST_F(TraceRealtime, RefusedStartsSendNothing) {
  CaseLink &c = connect_case(0);
  Part_rec *p = part_by_number(5);
  const struct {
    int part, entity, slot;
    float value;
    int want;
  } rows[] = {
      {9, 0, 45, 0, -5},  // no such part
      {5, 0, 45, 1, -2},  // a pathline
      {5, 0, 63, 1, -2},  // surface restricted
      {5, 2, 45, 0, -1},  // no third entity
      {5, 1, 45, 0, -3},  // a part emitter
      {5, 0, 99, 3, -4},  // started at another time
  };
  for (const auto &row : rows) {
    const float keep = p->attributes[row.slot];
    p->attributes[row.slot] = row.value;
    EXPECT_EQ(start_realtime_traces(row.part, row.entity), row.want) << row.want;
    p->attributes[row.slot] = keep;
    EXPECT_EQ(Realtime_traces, 0);
  }
  // Emitting at the current time takes the time as the start.
  p->attributes[99] = 3;
  p->attributes[102] = 1;
  ScriptedCase server(&c.peer, {{start_request(10)}, {str("fast_trace_end")}});
  EXPECT_EQ(start_realtime_traces(5, 0), 1);
  EXPECT_EQ(p->attributes[99], 0.0f);
  end_realtime_traces();
  EXPECT_EQ(server.finish(), "");
}

TEST_F(TraceRealtime, ARakeOfTenTracesFromTheDraggedLineInEachViewportShowingThePart) {
  CaseLink &c = connect_case(0);
  const float a[3] = {1, 2, 0}, b[3] = {1, 2, 9};
  const std::vector<float> seeds = line_seeds(a, b, 10);
  // A first reply of 600 points grows the buffers; the next one uses them.
  std::vector<float> long_trace;
  for (int k = 0; k < 600; k++) long_trace.insert(long_trace.end(), {(float)k, 0, 0});
  const Bytes ftrace = str("ftrace") + rows3(seeds);
  ScriptedCase server(&c.peer, {{start_request(10)},
                                {ftrace, i32(3) + i32(600) + rows3(long_trace) + i32(-1)},
                                {ftrace, i32(0) + i32(2) + rows3({1, 2, 0, 1, 2, 1}) +
                                             i32(4) + i32(0) + i32(-1)}});
  std::string lines = recorded_lines([] { EXPECT_EQ(start_realtime_traces(5, 0), 1); });
  EXPECT_EQ(lines, "tools: line ON\n");
  EXPECT_EQ(Realtime_traces, EMIT_RAKE);
  // The tool setters move the seeds.
  set_realtime_trace_pos_line(a, b);
  float got[10][3];
  ASSERT_EQ(realtime_trace_seeds(got, 10), 10);
  EXPECT_EQ(std::vector<float>(&got[0][0], &got[0][0] + 30), seeds);
  Move_realtime_traces = 1;
  for (int v : {0, 1, 2}) {  // viewport 1 does not show the part
    Viewport_current = v;
    realtime_particle_traces();
  }
  Move_realtime_traces = 0;
  EXPECT_EQ(server.finish(), "");

  // The release records the move and traces the entity from the new line.
  ScriptedCase again(&c.peer, {{traces_request(s_, seeds, std::vector<float>(10, 0.0f), {1}),
                                reply({{2, {1, 2, 0, 1, 2, 1}, {0, 1}}})}});
  lines = recorded_lines([] { update_after_realtime_traces(); });
  EXPECT_EQ(again.finish(), "");
  EXPECT_EQ(lines, "ptrace: modify_emit_totoolloc 5 0\n");
  const Emitter_entity_rec *e = First_emitter_group->entities;
  EXPECT_EQ(std::vector<float>(&e->p[1][0], &e->p[1][0] + 3), (std::vector<float>{1, 2, 9}));
  EXPECT_EQ(Realtime_traces, EMIT_RAKE) << "the run stays open";

  ScriptedCase end(&c.peer, {{str("fast_trace_end")}});
  end_realtime_traces();
  EXPECT_EQ(end.finish(), "");
  EXPECT_EQ(Realtime_traces, 0);
  end_realtime_traces();
  EXPECT_TRUE(c.peer.quiet(50)) << "no second end";
}

TEST_F(TraceRealtime, ANetOfFourByThreeSeedsRowsAlongTheFirstEdge) {
  CaseLink &c = connect_case(0);
  Emitter_entity_rec *e = First_emitter_group->entities;
  e->kind = EMIT_NET;
  e->count1 = 4;
  e->count2 = 3;
  const float corners[4][3] = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}};
  memcpy(e->p, corners, sizeof corners);
  ScriptedCase server(&c.peer, {{start_request(12)}});
  ASSERT_EQ(start_realtime_traces(5, 0), 1);
  EXPECT_EQ(server.finish(), "");
  float got[12][3];
  ASSERT_EQ(realtime_trace_seeds(got, 12), 12);
  EXPECT_EQ(std::vector<float>(got[1], got[1] + 3), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(std::vector<float>(got[4], got[4] + 3), (std::vector<float>{0, 1, 0}));
  EXPECT_EQ(std::vector<float>(got[11], got[11] + 3), (std::vector<float>{3, 2, 0}));
}

}  // namespace

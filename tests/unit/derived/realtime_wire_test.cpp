// The interactive clip and isosurfaces against scripted case servers: a
// plane clip asks once per viewport drawn with its tool position and takes
// the surface into the realtime buffers; a broken reply leaves the channel
// in step; an IJK clip sends its layer and snaps its slider to the parent's
// step grid; automatic isosurfaces step and wrap, two cases computing at
// once are drawn in the order they answer, and a surface fetched for one
// viewport is drawn again from the cache.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "case_peer.h"
#include "client/cmd_play.h"
#include "data/part_create.h"
#include "derived/clip.h"
#include "derived/clip_realtime.h"
#include "derived/ijk_sweep.h"
#include "derived/iso.h"
#include "derived/iso_realtime.h"
#include "derived/realtime_buffers.h"
#include "model/part_attr.h"
#include "model/viewports.h"
#include "query/query.h"
#include "record_capture.h"
#include "road_fixture.h"

namespace {

using namespace qtest;

inline Bytes raw(const std::vector<float> &v) {
  Bytes b;
  for (float x : v) b = b + f32(x);
  return b;
}

// A fast-surface reply after its leading status: counts, coordinate rows,
// connectivity and status 0.
Bytes surface(const std::vector<float> &x, const std::vector<float> &y, const std::vector<float> &z,
              const std::vector<int> &con, int elements) {
  const int n = (int)x.size();
  return ints({n, elements, (int)con.size()}) + i32(3) + i32(n) + raw(x) + raw(y) + raw(z) +
         ints(con) + i32(0);
}

class RealtimeWire : public DerivedRoadTest {
 protected:
  void SetUp() override {
    DerivedRoadTest::SetUp();
    end_realtime_clips();
    iso_realtime_reset();
    Do_realtime_iso = 0;
    Viewport_current = 0;
  }
  void TearDown() override {
    for (CaseLink *l : links) l->peer.close_all();
    end_realtime_clips();
    realtime_clip_reset();
    iso_realtime_reset();
    Viewport_current = 0;
    realtime_buffers_free();
    DerivedRoadTest::TearDown();
  }
  // Plane clip part 7 of case 0 through the corners in the global frame.
  Part_rec *plane_clip() {
    Part_rec *c = part(7, 0, "clip", 0, PART_CLIP);
    float *a = c->attributes;
    a[CLIP_SLOT_KIND] = CLIP_TOOL_PLANE;
    a[CLIP_SLOT_DOMAIN] = 0;
    const float corners[9] = {0, 0, 1, 2, 0, 1, 2, 2, 1};
    memcpy(&a[SLOT_TOOL_P1], corners, sizeof corners);
    a[SLOT_VISIBLE] = 1;
    a[SLOT_VIEWPORT_VIS] = 3;
    return c;
  }
  // Isosurface parts 11 (case 0) and 12 (case 1) at 0.9, shown in the
  // viewports of mask, made automatic over 0..1 by 0.3.
  void two_automatic_isosurfaces(int mask) {
    for (int n : {11, 12}) {
      Part_rec *p = part(n, n == 11 ? 0 : 1, "iso", 0, PART_ISOSURFACE);
      p->attributes[SLOT_VISIBLE] = 1;
      p->attributes[SLOT_VIEWPORT_VIS] = (float)mask;
      p->attributes[ISO_SLOT_VALUE] = 0.9f;
    }
  }
  static void automatic() {
    int mode = 2;
    float lo = 0, hi = 1, delta = 0.3f;
    const int list[] = {11, 12};
    ASSERT_EQ(iso_realtime_attributes(list, 2, &mode, &lo, &hi, &delta, 0, 1), 1);
    ASSERT_EQ(Do_realtime_iso, 2);
    increment_realtime_isos();
  }
  std::vector<CaseLink *> links;
};

TEST_F(RealtimeWire, APlaneClipAsksOncePerViewportWithItsToolPosition) {
  CaseLink &c = connect_case(0);
  links.push_back(&c);
  plane_clip();
  const float a[3] = {0, 0, 0.5f}, b[3] = {1, 0, 0.5f}, d[3] = {1, 1, 0.5f};
  const Bytes ask = str("clipfast") + i32(7) + floats({0, 0, 0.5f, 1, 0, 0.5f, 1, 1, 0.5f, 0}) +
                    i32(-1) + i32(-1);
  const Bytes answer = i32(0) + surface({0, 1, 1}, {0, 0, 1}, {0.5f, 0.5f, 0.5f}, {1, 2, 3}, 1);
  ScriptedCase server(&c.peer, {{str("sort iso list") + i32(7), i32(0)}, {ask, answer}, {ask, answer}});
  std::string lines;
  lines = recorded_lines([&] { EXPECT_EQ(start_realtime_clip(7, 0), 1); });
  EXPECT_EQ(Do_realtime_clips, CLIP_TOOL_PLANE);
  EXPECT_EQ(Realtime_clip_ext_part, 7);
  EXPECT_EQ(lines, "tools: plane line\n");
  // The tool stands on the clip's plane until it moves.
  EXPECT_EQ(std::vector<float>(&realtime_clip_state().tool_position[2][0],
                               &realtime_clip_state().tool_position[2][0] + 3),
            (std::vector<float>{2, 2, 1}));
  set_realtime_clip_pos(a, b, d, 0);
  for (int v : {0, 1}) {
    Viewport_current = v;
    clip_realtime_update_part();
  }
  EXPECT_EQ(server.finish(), "");
  ASSERT_GE(Realtime_big_temp_coord, 4);
  EXPECT_EQ(Realtime_temp_coord[0][2], 1.0f);
  EXPECT_EQ(Realtime_temp_coord[1][3], 1.0f);
  EXPECT_EQ(Realtime_temp_coord[2][1], 0.5f);
  EXPECT_EQ(std::vector<int>(Realtime_temp_con, Realtime_temp_con + 3), (std::vector<int>{1, 2, 3}));
  // During a release the redraw sends nothing; ended, neither.
  EXPECT_EQ(realtime_clip_part_num(9), 7);
  end_realtime_clips();
  EXPECT_EQ(realtime_clip_part_num(9), -1);
  clip_realtime_update_part();
  EXPECT_TRUE(c.peer.quiet(50));
}

// The clip follows the first 1-D part query of its part; deleting an earlier
// query moves that query up one place and the clip keeps following it,
// deleting the followed one leaves the clip following none.
TEST_F(RealtimeWire, TheFollowedQueryIsFoundAgainAfterADeletion) {
  CaseLink &c = connect_case(0);
  links.push_back(&c);
  plane_clip();
  query_list_reset();
  const int kept_no_update = Play_file_no_update;
  Play_file_no_update = 1;  // the deletions redraw nothing here
  float attr[QUERY_CREATE_ATTRIBUTES];
  memcpy(attr, Query_create_defaults, sizeof attr);
  attr[QC_TYPE] = QUERY_DISTANCE;
  attr[QC_PART_ID] = 7;
  attr[QC_VARIABLE] = -1;
  for (int constraint : {QUERY_LINE_TOOL, QUERY_1D_PART, QUERY_1D_PART}) {
    attr[QC_DIST_CONSTRAIN] = (float)constraint;
    char desc[QUERY_TEXT] = "";
    ASSERT_EQ(new_query(create_new_query_id(), attr, 0, nullptr, desc, "x", "y", 0), 1);
  }
  ScriptedCase server(&c.peer, {{str("sort iso list") + i32(7), i32(0)}});
  ASSERT_EQ(start_realtime_clip(7, 0), 1);
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(realtime_clip_state().follow_query, 1);
  delete_query(0);
  EXPECT_EQ(realtime_clip_state().follow_query, 0);
  delete_query(1);  // after the followed one: nothing moves
  EXPECT_EQ(realtime_clip_state().follow_query, 0);
  delete_query(0);
  EXPECT_EQ(realtime_clip_state().follow_query, -1);
  Play_file_no_update = kept_no_update;
}

// Refusals: an inside clip is asked to sort but not started; interactive
// isosurfaces keep a clip from starting at all.
TEST_F(RealtimeWire, RefusedClipsStayOff) {
  CaseLink &c = connect_case(0);
  links.push_back(&c);
  plane_clip()->attributes[CLIP_SLOT_DOMAIN] = 1;
  ScriptedCase server(&c.peer, {{str("sort iso list") + i32(7), i32(0)}});
  EXPECT_EQ(start_realtime_clip(7, 0), -1);
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(Do_realtime_clips, -1);
  Do_realtime_iso = 1;
  EXPECT_EQ(start_realtime_clip(7, 0), -2);
  Do_realtime_iso = 0;
  EXPECT_TRUE(c.peer.quiet(50));
}

// A reply whose connectivity names a node it does not have, then a
// failure status: nothing is drawn from either, and the next exchange
// still starts in step.
TEST_F(RealtimeWire, BadRepliesAreReadOffAndTheNextExchangeIsInStep) {
  CaseLink &c = connect_case(0);
  links.push_back(&c);
  plane_clip();
  const Bytes ask = str("clipfast") + i32(7);
  const Bytes bad = i32(0) + surface({0, 1, 1}, {0, 0, 1}, {0, 0, 0}, {1, 2, 9}, 1);
  const Bytes good = i32(0) + surface({0, 1, 1}, {0, 0, 1}, {0, 0, 0}, {1, 2, 3}, 1);
  ScriptedCase server(&c.peer, {{str("sort iso list") + i32(7), i32(0)},
                                {Bytes{}, bad},
                                {Bytes{}, i32(-1)},
                                {Bytes{}, good}});
  ASSERT_EQ(start_realtime_clip(7, 0), 1);
  for (int k = 0; k < 3; k++) {
    clip_realtime_update_part();
    // Each request is read whole by the script before its reply.
    c.peer.recv(ask.size() + 4 + 40 + 8, 2000);
  }
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(std::vector<int>(Realtime_temp_con, Realtime_temp_con + 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(RealtimeWire, AnIjkClipSendsItsLayerAndItsSliderSnapsToTheParentsSteps) {
  CaseLink &c = connect_case(0);
  links.push_back(&c);
  Part_rec *parent = part(1, 0, "block");
  parent->attributes[SLOT_ELT_REP] = ELT_REP_FULL;
  int r[12] = {1, 9, 3, 1, 4, 1, 1, 5, 1, 9, 4, 5};
  ijk_range_part(1, &r[0], &r[1], &r[3], &r[4], &r[6], &r[7], &r[2], &r[5], &r[8], &r[9], &r[10],
                 &r[11], 1);
  Part_rec *sweep = part(2, 0, "sweep", 0, PART_CLIP);
  float *s = sweep->attributes;
  s[CLIP_SLOT_KIND] = CLIP_TOOL_IJK;
  s[CLIP_SLOT_AXIS] = 0;  // I, from 1 to 9 by 3: 1, 4, 7 and 9
  s[CLIP_SLOT_VALUE] = 4;
  const float dims[6] = {1, 4, 2, 5, 1, 2};  // J 1..4, K 2..5; steps 1 and 2
  memcpy(&s[SWEEP_SLOT_DIM2], dims, sizeof dims);
  s[SLOT_VISIBLE] = 1;
  s[SLOT_VIEWPORT_VIS] = 1;
  resize_part_array(Part_cross[2], PA_CHILDREN, 1, 0);
  sweep->children[0] = 1;
  sweep->children_count = 1;
  ASSERT_EQ(start_realtime_clip(2, 0), 1);  // no "sort iso list" for IJK
  EXPECT_EQ(Do_realtime_clips, CLIP_TOOL_IJK);
  // Nothing is sent while no slider moves.
  clip_realtime_update_part();
  EXPECT_TRUE(c.peer.quiet(50));
  const Bytes quads = i32(0) + surface({0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}, {1, 2, 3, 4}, 1);
  ScriptedCase server(&c.peer, {{str("sweepfast") + ints({1, 2, 8, 8, 0, 3, 1, 4, 1, 1, 2}) +
                                     i32(-1) + i32(-1),
                                 quads},
                                {str("sweepfast") + ints({1, 2, 0, 0, 0, 3, 1, 4, 1, 1, 2}) +
                                     i32(-1) + i32(-1),
                                 quads}});
  Derived_road_calls.redraw_viewports = [] { clip_realtime_update_part(); };
  ijk_realtime_change_value(1.0f);
  EXPECT_EQ(get_ijk_realtime_value(), 9) << "the parent's maximum";
  EXPECT_EQ(ijk_realtime_slider_location(), 1.0f);
  ijk_realtime_change_value(-1.0f);
  EXPECT_EQ(get_ijk_realtime_value(), 1);
  EXPECT_EQ(server.finish(), "");
  Derived_road_calls.redraw_viewports = nullptr;
  // The arrows step by the parent's step and stop at the ends.
  click_up_down_ijk_slider(1);
  EXPECT_EQ(get_ijk_realtime_value(), 4);
  for (int k = 0; k < 4; k++) click_up_down_ijk_slider(1);
  EXPECT_EQ(get_ijk_realtime_value(), 9);
}

// ---- isosurfaces ------------------------------------------------------------------------

struct StepRow {
  int mode;
  float value, direction;
  float want, want_direction;
};

TEST_F(RealtimeWire, AutomaticIsosurfacesStepAndTurn) {
  part(11, 0, "iso", 0, PART_ISOSURFACE)->attributes[SLOT_VISIBLE] = 1;
  Realtime_iso_rec *r = iso_realtime_record(11);
  ASSERT_NE(r, nullptr);
  const StepRow rows[] = {
      {2, 0.9f, 1, 0.0f, 1},     // Auto wraps to the minimum, not 0.2
      {2, 0.3f, 1, 0.6f, 1},
      {3, 0.9f, 1, 0.6f, -1},    // Auto Cycle turns back
      {3, 0.2f, -1, 0.5f, 1},
      {1, 0.9f, 1, 0.9f, 1},     // manual parts do not move
  };
  for (const StepRow &row : rows) {
    int mode = row.mode;
    float lo = 0, hi = 1, delta = 0.3f;
    const int eleven[] = {11};
    iso_realtime_attributes(eleven, 1, &mode, &lo, &hi, &delta, 0, 1);
    r->value = row.value;
    r->direction = row.direction;
    increment_realtime_isos();
    EXPECT_NEAR(r->value, row.want, 1e-6f) << row.mode << " " << row.value;
    EXPECT_EQ(r->direction, row.want_direction) << row.mode << " " << row.value;
  }
  EXPECT_EQ(Do_realtime_iso, 1);
  end_all_iso_realtime();
  EXPECT_EQ(Do_realtime_iso, 0);
  EXPECT_EQ(r->mode, 0);
}

TEST_F(RealtimeWire, TwoCasesAreDrawnInTheOrderTheyAnswerAndTheCacheServesTheNextViewport) {
  CaseLink &c0 = connect_case(0);
  CaseLink &c1 = connect_case(1);
  links = {&c0, &c1};
  two_automatic_isosurfaces(3);
  std::mutex mu;
  std::vector<int> fetched;
  auto note = [&](int n) {
    std::lock_guard<std::mutex> hold(mu);
    fetched.push_back(n);
  };
  const Bytes tri = surface({0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 2, 3}, 1);
  std::vector<CaseStep> s0 = {{str("sort iso list") + i32(11), i32(0)},
                              {str("isofast_c") + i32(11) + f32(0.0f)},
                              {Bytes{}, i32(0)},
                              {str("isofast_l") + i32(11) + i32(-1) + i32(-1), tri}};
  // Case 0 finishes late.
  s0[2].on_match = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
  s0[3].on_match = [&] { note(11); };
  std::vector<CaseStep> s1 = {{str("sort iso list") + i32(12), i32(0)},
                              {str("isofast_c") + i32(12) + f32(0.0f), i32(0)},
                              {str("isofast_l") + i32(12) + i32(-1) + i32(-1), tri},
                              {str("isofast_l") + i32(12) + i32(-1) + i32(-1), tri}};
  s1[2].on_match = [&] { note(12); };
  ScriptedCase one(&c0.peer, s0), two(&c1.peer, s1);
  automatic();
  EXPECT_EQ(get_iso_realtime_value(11), 0.0f);
  Viewport_current = 0;
  iso_realtime_redo_all();
  EXPECT_EQ(fetched, (std::vector<int>{12, 11}));
  // The next viewport: part 11 was fetched last and is drawn from the
  // cache; part 12 is fetched again.
  Viewport_current = 1;
  iso_realtime_redo_all();
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(two.finish(), "");
}

// A case whose link breaks while its answer is awaited is dropped; the
// other case is drawn and the redraw ends.
TEST_F(RealtimeWire, ABrokenLinkDoesNotHangTheRedraw) {
  CaseLink &c0 = connect_case(0);
  CaseLink &c1 = connect_case(1);
  links = {&c0, &c1};
  two_automatic_isosurfaces(1);
  std::vector<CaseStep> s0 = {{str("sort iso list") + i32(11), i32(0)},
                              {str("isofast_c") + i32(11)}};
  s0[1].close_after = true;
  const Bytes tri = surface({0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 2, 3}, 1);
  ScriptedCase one(&c0.peer, s0);
  ScriptedCase two(&c1.peer, {{str("sort iso list") + i32(12), i32(0)},
                              {str("isofast_c") + i32(12) + f32(0.0f), i32(0)},
                              {str("isofast_l") + i32(12) + i32(-1) + i32(-1), tri}});
  automatic();
  testing::internal::CaptureStderr();
  iso_realtime_redo_all();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Communication error"), std::string::npos);
  EXPECT_EQ(one.finish(), "");
  EXPECT_EQ(two.finish(), "");
}

}  // namespace

// Particle traces against scripted case servers: the "traces" request as
// sent from emitter groups (rake emissions, thinned part emitters), the
// merge of forward and backward pieces into one trace per seed, a reply
// that breaks its own limits, the removal of one entity's traces, and the
// ribbon and tube parts built from trace polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "case_peer.h"
#include "derived/derived_road.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/time_steps.h"
#include "parts/part_copy.h"
#include "time_line.h"
#include "trace_wire.h"

namespace {

using namespace qtest;

// Most tests here script the server's answers first, make the call under test, and then require
// server.finish() to return an empty string before looking at the part arrays. The settings in s_
// go both into the code under test and into the expected request, so a test changes them before it
// builds either.
class TraceWire : public PartsTest {
 protected:
  // The total time of 2 in s_[95] is well below the last step time of 10, so a test can tell which
  // of the two ends the emissions.
  void SetUp() override {
    PartsTest::SetUp();
    trace_test_start(s_);
    s_[64] = 0.25f;
    s_[95] = 2.0f;
    s_[98] = 1.0f;
    s_[99] = 0.0f;
    s_[96] = 0;
    time_line_.set({0, 10});  // steps 0 and 1 at times 0 and 10
  }
  // The loop takes the head of the list until it is null, so it relies on delete_emitter unlinking
  // the group it is given.
  void TearDown() override {
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    // Derived_road_calls is global and outlives the fixture, so the real calls are put back for
    // whatever test runs next.
    Derived_road_calls = Derived_road_real_calls;
    PartsTest::TearDown();
  }
  // Model part 1 of case 0 with n nodes along x.
  Part_rec *model(int n) {
    Part_rec *p = model_part(1, "block");
    std::vector<float> xyz;
    // With y at half of x a node can be recognised from its coordinates alone: node index 6 lies
    // at (6, 3, 0).
    for (int k = 0; k < n; k++) xyz.insert(xyz.end(), {(float)k, 0.5f * k, 0.0f});
    set_mesh(0, xyz, {});
    return p;
  }
  // An empty trace part (number 5) over model part 1 with settings s_.
  int trace_part() {
    Part_rec *p = add_part({5, 0, PART_TRACE, "t", -1, {1}, false});
    // The part gets a snapshot of s_. A test has to set its values before calling trace_part(), as
    // later changes to s_ do not reach the part.
    memcpy(p->attributes, s_, sizeof s_);
    return Part_cross[5];
  }
  // Traces one seed per piece id (seeds at the origin, serial = 10 + id)
  // into part i against a server answering with the pieces.
  void trace(int i, int seeds, const std::vector<Piece> &pieces, const Bytes &extra = {}) {
    CaseLink &c = connect_case(0);
    std::vector<float> xyz(3 * (size_t)seeds, 0.0f), times((size_t)seeds, 0.0f);
    std::vector<short> groups((size_t)seeds, 1), serials;
    // Serials start at 10 so that a check on trace_b cannot pass by mistake with the seed's index:
    // seed 0 must show up as 10, seed 1 as 11.
    for (int k = 0; k < seeds; k++) serials.push_back((short)(10 + k));
    // The script has to be in place before the call below, because make_particle_traces sends the
    // request and takes in the reply before it returns.
    ScriptedCase server(&c.peer, {{traces_request(parts[i]->attributes, xyz, times, {1}),
                                   reply(pieces, extra)}});
    const int parent = 1;
    make_particle_traces(i, seeds, reinterpret_cast<const float(*)[3]>(xyz.data()), times.data(),
                         1, &parent, groups.data(), serials.data(), 0);
    EXPECT_EQ(server.finish(), "");
  }
  static std::vector<float> times_of(const Part_rec *p) {
    // Node arrays are numbered from 1, so the values in use are entries 1 to node_count and entry
    // 0 is skipped.
    return std::vector<float>(p->point_times + 1, p->point_times + 1 + p->node_count);
  }
  // Each bar joins two consecutive nodes of one trace, traces in order.
  static void expect_consecutive_bars(const Part_rec *p) {
    // Both counters run on across traces. Traces of 3 and 2 nodes must give the bars 1-2, 2-3 and
    // 4-5, and no bar 3-4 that would join the two traces.
    int node = 1, e = 0;
    for (int t = 0; t < p->trace_count; t++) {
      // A trace of n nodes has n - 1 bars. This is asserted first because the inner loop trusts
      // trace_d; a failure leaves only this helper, not the calling test.
      ASSERT_EQ(p->trace_d[t], p->trace_c[t] - 1) << t;
      for (int b = 0; b < p->trace_d[t]; b++, e++) {
        EXPECT_EQ(p->elem_offsets[e], 2 * e);
        EXPECT_EQ(p->connectivity[2 * e], node + b) << "bar " << e;
        EXPECT_EQ(p->connectivity[2 * e + 1], node + b + 1) << "bar " << e;
      }
      node += p->trace_c[t];
    }
    EXPECT_EQ(e, p->element_count);
    EXPECT_EQ(node - 1, p->node_count);
    // The offsets hold one entry more than there are bars, and the last one gives the total length
    // of the connectivity.
    EXPECT_EQ(p->elem_offsets[e], 2 * e);
  }

  float s_[PART_ATTR_SLOTS];
  TimeLine time_line_;
};

// In the first case the backward times 0, -1, -3 are reversed to -3, -1, 0 and shifted by 3 to 0,
// 2, 3. The forward times 0, 1, 2 then become 3, 4, 5. The seed ends one piece and starts the
// other, so 6 points give 5 nodes.
TEST_F(TraceWire, PiecesOfOneSeedMergeIntoOneTraceRunningForward) {
  const std::vector<float> fwd = {0, 0, 0, 1, 0, 0, 2, 0, 0}, bwd = {0, 0, 0, -1, 0, 0, -3, 0, 0};
  struct Case {
    const char *what;
    int direction;
    std::vector<Piece> pieces;
    std::vector<float> times, x;
  } cases[] = {
      {"both ways: the backward piece reversed and shifted, the seed once", 2,
       {{0, fwd, {0, 1, 2}}, {0, bwd, {0, -1, -3}}}, {0, 2, 3, 4, 5}, {-3, -1, 0, 1, 2}},
      {"forward: two pieces joined into one polyline", 0,
       {{0, fwd, {0, 1, 2}}, {0, {3, 0, 0, 4, 0, 0}, {3, 4}}}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
      {"both ways without a backward piece: the seed point stays", 2,
       {{0, fwd, {0, 1, 2}}}, {0, 1, 2}, {0, 1, 2}},
      {"backward only", 1, {{0, bwd, {0, -1, -3}}}, {0, 2, 3}, {-3, -1, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Every case needs an empty model. Calling TearDown first undoes the SetUp that the framework
    // or the previous case ran, and the framework's own TearDown pairs with the last SetUp here.
    TearDown();
    SetUp();
    model(4);
    // This has to follow SetUp, which puts s_[96] back to 0, and precede trace_part(), which
    // copies it. The cases use 0 for forward, 1 for backward and 2 for both.
    s_[96] = (float)c.direction;
    const int i = trace_part();
    trace(i, 1, c.pieces);
    const Part_rec *p = parts[i];
    ASSERT_EQ(p->trace_count, 1);
    EXPECT_EQ(times_of(p), c.times);
    std::vector<float> x;
    for (int k = 1; k <= p->node_count; k++) x.push_back(p->coords[k][0]);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(p->element_count, (int)c.times.size() - 1);
    EXPECT_EQ(p->trace_a[0], 1);
    EXPECT_EQ(p->trace_b[0], 10);
    expect_consecutive_bars(p);
  }
  float lo, hi;
  // The last case has the times 0, 2, 3, so the upper limit is 3 and not the 10 of the last time
  // step.
  get_time_min_max(&lo, &hi);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 3.0f);  // the last case's part
}

TEST_F(TraceWire, StatusLinesAndForeignTraceIdsAddNothing) {
  model(4);
  const int i = trace_part();
  // A stopped trace and a piece for trace id 7, which names no seed.
  testing::internal::CaptureStdout();
  // Seed 0 gets only the two extra words and no points, so it must not leave an empty trace
  // behind. The one trace kept belongs to seed 1, hence the serial 11 below.
  trace(i, 2, {{1, {0, 0, 0, 1, 0, 0}, {0, 1}}, {7, {5, 5, 5, 6, 6, 6}, {0, 1}}},
        i32(0) + i32(0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "-->Trace 0 stopped\n");
  const Part_rec *p = parts[i];
  ASSERT_EQ(p->trace_count, 1);
  EXPECT_EQ(p->trace_b[0], 11);
  EXPECT_EQ(p->node_count, 2);
}

TEST_F(TraceWire, AReplyAnnouncingTooManyVariablesIsDroppedWhole) {
  model(4);
  const int i = trace_part();
  CaseLink &c = connect_case(0);
  const std::vector<float> xyz = {0, 0, 0}, t = {0};
  // The request is the normal one and must still match; only the reply is out of bounds, through
  // its first word of 301.
  ScriptedCase server(&c.peer, {{traces_request(s_, xyz, t, {1}), i32(301) + i32(0) + i32(-1)}});
  const int parent = 1;
  const short g = 1, serial = 1;
  testing::internal::CaptureStderr();
  make_particle_traces(i, 1, reinterpret_cast<const float(*)[3]>(xyz.data()), t.data(), 1, &parent,
                       &g, &serial, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Communication error in make_particle_traces\n");
  EXPECT_EQ(server.finish(), "");
  // The part has to stay empty rather than half filled, so both counts are checked.
  EXPECT_EQ(parts[i]->node_count, 0);
  EXPECT_EQ(parts[i]->trace_count, 0);
}

TEST_F(TraceWire, ARakeOfTenEmittedFiveTimesSendsFiftySeeds) {
  model(4);
  int pos = -1;
  char name[EMITTER_NAME_LEN] = "";
  ASSERT_EQ(new_emitter(&pos, name), 1);
  EXPECT_STREQ(name, "Emitter group 1");
  const float rake[6] = {0, 0, 0, 9, 0, 0};
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 10, 1, rake), 1);
  // The total time of 2 divided by 0.5 gives 4 intervals and so 5 emissions, each with the 10
  // points of the rake.
  s_[100] = 0.5f;  // delta time: emissions at 0, 0.5, 1, 1.5 and 2 (the total time)
  // A value other than -1 goes in, so that the check after the call shows that particle_traces
  // writes to the caller's settings.
  s_[22] = 3;
  std::vector<float> seeds, times;
  for (int k = 0; k < 5; k++)
    for (int i = 0; i < 10; i++) {
      // The emission is the outer loop: all ten points at time 0 come first, then all ten at 0.5.
      // Seed number 10 * k + i is point i of emission k, and the points are 9 / (10 - 1) = 1
      // apart.
      seeds.insert(seeds.end(), {(float)i, 0, 0});
      times.push_back(0.5f * k);
    }
  CaseLink &c = connect_case(0);
  // The expected request is built from s_ here, before particle_traces changes the array.
  ScriptedCase server(&c.peer, {{traces_request(s_, seeds, times, {1}),
                                 reply({{3, {1, 0, 0, 2, 0, 0}, {0, 1}}})}});
  const int parent = 1;
  EXPECT_EQ(particle_traces(1, &parent, 1, &pos, s_, 0, nullptr), 1);
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(s_[22], -1.0f);
  // The model part has number 1, so the new trace part is looked up under the next number, 2.
  const Part_rec *p = part_by_number(2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->type, PART_TRACE);
  EXPECT_STREQ(p->name, "Particle trace part");
  ASSERT_EQ(p->emitter_group_count, 1);
  EXPECT_EQ(p->emitter_group_ids[0], 1);
  ASSERT_EQ(p->children_count, 1);
  EXPECT_EQ(p->children[0], 1);
  ASSERT_EQ(p->trace_count, 1);
  EXPECT_EQ(p->trace_a[0], 1);
  EXPECT_EQ(p->trace_b[0], 1);  // the rake's serial
}

// Reads one "traces" request from the peer and answers it with no trace;
// the seed points it carried.
std::vector<float> serve_traces(Peer *peer) {
  // Which nodes a thinned emitter picks is not known beforehand, so the request is read field by
  // field here instead of being compared with a script.
  std::vector<float> out;
  EXPECT_EQ(peer->recv_str(), "traces");
  int n = 0, rows = 0, cols = 0;
  EXPECT_TRUE(peer->recv_int(&n) && peer->recv_int(&rows) && peer->recv_int(&cols));
  // The seed block states its own size as rows and columns, and the rows have to repeat the seed
  // count.
  EXPECT_EQ(rows, n);
  EXPECT_EQ(cols, 3);
  Bytes b = peer->recv(12 * (size_t)n);
  for (size_t k = 0; k + 4 <= b.size(); k += 4) {
    // Floats arrive with the highest byte first. Shifting the bytes together gives the same word
    // on any host, for example 3F 80 00 00 becomes 1.0, and memcpy then reads its bits as a float.
    uint32_t u = (uint32_t)b[k] << 24 | (uint32_t)b[k + 1] << 16 | (uint32_t)b[k + 2] << 8 | b[k + 3];
    float f;
    memcpy(&f, &u, 4);
    out.push_back(f);
  }
  // Times (int n, n floats), then 13 words of settings, then the parents (int 1; int 1, one int).
  peer->recv(4 + 4 * (size_t)n + 13 * 4 + 12);
  // By now the whole request has been read. Bytes left in the stream would be taken for the start
  // of the next request when the test serves its second run.
  peer->send(i32(0) + i32(0) + i32(-1));
  return out;
}

TEST_F(TraceWire, APartEmitterAtHalfDensityPicksTheSameNodesEveryRun) {
  model(40);
  int pos = -1;
  char name[EMITTER_NAME_LEN] = "";
  ASSERT_EQ(new_emitter(&pos, name), 1);
  ASSERT_EQ(add_to_emitter(pos, EMIT_PART, 1, 1), 1);
  s_[103] = 0.5f;
  CaseLink &c = connect_case(0);
  std::vector<std::vector<float>> runs;
  for (int run = 0; run < 2; run++) {
    const int parent = 1;
    float s[PART_ATTR_SLOTS];
    // Each run works on a new copy, because particle_traces modifies the settings it is given and
    // both runs must start alike.
    memcpy(s, s_, sizeof s);
    // The call waits for an answer that this same test gives, so it has to run beside
    // serve_traces. It holds s, pos and parent by reference, and they must live until it has
    // finished.
    ClientCall call(this, [&] { particle_traces(1, &parent, 1, &pos, s, 0, nullptr); });
    runs.push_back(serve_traces(&c.peer));
    ASSERT_TRUE(call.finished_within(30000));
  }
  const size_t seeds = runs[0].size() / 3;
  // Half of 40 nodes is about 20. The wide limits only show that some nodes were dropped and some
  // kept; the comparison of the two runs is the strict check.
  EXPECT_GT(seeds, 5u);
  EXPECT_LT(seeds, 35u);
  EXPECT_EQ(runs[0], runs[1]);
  // Every seed is a node of the part, in node order.
  float last_x = -1;
  // Starting from -1 lets node 0 pass. Since x has to grow strictly, the loop also rules out a
  // node that is seeded twice.
  for (size_t k = 0; k < seeds; k++) {
    const float x = runs[0][3 * k];
    EXPECT_EQ(x, std::floor(x));
    EXPECT_EQ(runs[0][3 * k + 1], 0.5f * x);
    EXPECT_GT(x, last_x);
    last_x = x;
  }
}

TEST_F(TraceWire, AnEntityAddedToAPartIsSeededAsAtCreation) {
  model(4);
  s_[100] = 0.5f;  // five emissions up to the total time 2, though the steps run to 10
  const int i = trace_part();
  resize_part_array(i, PA_EMITTERS, 1, 0);
  // The part names group 1 before that group exists. This works because the first group created
  // gets id 1, which new_emitter does a few lines below.
  parts[i]->emitter_group_ids[0] = 1;
  parts[i]->emitter_group_count = 1;
  int pos = -1;
  char name[EMITTER_NAME_LEN] = "";
  ASSERT_EQ(new_emitter(&pos, name), 1);
  // A rake of one point seeds its first point, once per emission.
  std::vector<float> seeds, times;
  for (int k = 0; k < 5; k++) {
    seeds.insert(seeds.end(), {2, 3, 4});
    times.push_back(0.5f * k);
  }
  CaseLink &c = connect_case(0);
  // The script is needed before the entity is added, since adding it to a group that a trace part
  // lists starts the trace at once. Piece 4 answers the fifth emission, at time 2.
  ScriptedCase server(&c.peer, {{traces_request(s_, seeds, times, {1}),
                                 reply({{4, {2, 3, 4, 2, 3, 5}, {0, 1}}})}});
  // The far end differs from the first point on purpose. With a count of 1 there is no step along
  // the line, as count - 1 is zero, and no seed may move towards (9, 9, 9).
  const float rake[6] = {2, 3, 4, 9, 9, 9};
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 1, 1, rake), 1);
  EXPECT_EQ(server.finish(), "");
  ASSERT_EQ(parts[i]->trace_count, 1);
  EXPECT_EQ(parts[i]->trace_b[0], 1);
  EXPECT_EQ(parts[i]->node_count, 2);
}

TEST_F(TraceWire, MeasuredParticlesAloneAreTracedAsSand) {
  Part_rec *sand = add_part({1, 0, PART_DISCRETE, "particles", -1, {}, false});
  ASSERT_NE(sand, nullptr);
  int pos = -1;
  char name[EMITTER_NAME_LEN] = "";
  ASSERT_EQ(new_emitter(&pos, name), 1);
  const float point[3] = {0, 0, 0};
  // The call is given a group to trace from, yet the point does not appear in the expected
  // request, which holds just the command and one number.
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_POINT, 1, 1, point), 1);
  CaseLink &c = connect_case(0);
  // Trace ids 0..1; a piece for id 1 and one for id 2, which is beyond them.
  ScriptedCase server(&c.peer, {{str("create_sand_traces"), i32(1)},
                                {i32(1) + ints({1}),
                                 reply({{1, {1, 1, 1, 2, 2, 2}, {0, 1}},
                                        {2, {5, 5, 5, 6, 6, 6}, {0, 1}}})}});
  // The only parent is the discrete part, and that is what turns the request into
  // "create_sand_traces" instead of "traces".
  const int parent = 1;
  EXPECT_EQ(particle_traces(1, &parent, 1, &pos, s_, 0, nullptr), 1);
  EXPECT_EQ(server.finish(), "");
  const Part_rec *p = part_by_number(2);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->trace_count, 1);
  // The value 1 tells that the kept trace is the piece for id 1; the piece for id 2 would start at
  // 5.
  EXPECT_EQ(p->coords[1][0], 1.0f);
  EXPECT_EQ(p->node_count, 2);
}

TEST_F(TraceWire, ARecomputeKeepsTheGroupsAndItsCopyFollows) {
  model(4);
  Case_info[0].active = 1;
  int pos = -1;
  char name[EMITTER_NAME_LEN] = "";
  ASSERT_EQ(new_emitter(&pos, name), 1);
  const float rake[6] = {0, 0, 0, 1, 0, 0};
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 2, 1, rake), 1);
  const std::vector<float> seeds = {0, 0, 0, 1, 0, 0}, times = {0, 0};
  CaseLink &c = connect_case(0);
  // One request serves both exchanges: the recompute has to send the same seeds again from the
  // group the part remembers.
  const Bytes ask = traces_request(s_, seeds, times, {1});
  // The two replies differ in size, one trace of 2 nodes and then two traces with 2 + 3 = 5 nodes
  // and 1 + 2 = 3 bars, so the recompute cannot get by with the old array sizes.
  ScriptedCase server(&c.peer, {{ask, reply({{0, {0, 0, 0, 0, 1, 0}, {0, 1}}})},
                                {ask, reply({{0, {0, 0, 0, 0, 2, 0}, {0, 1}},
                                             {1, {1, 0, 0, 1, 2, 0, 1, 3, 0}, {0, 1, 2}}})}});
  const int parent = 1;
  ASSERT_EQ(particle_traces(1, &parent, 1, &pos, s_, 0, nullptr), 1);
  int source = 2;
  // The copy is made while the part still holds the first result, so it has to be brought up to
  // date by the recompute.
  ASSERT_EQ(copy_part(1, &source), 1);
  const Part_rec *t = part_by_number(2), *copy = parts[Num_p_loaded - 1];
  ASSERT_EQ(copy->copy_of, 2);
  // The function takes the index of the part, while copy_part above was given its number;
  // Part_cross turns one into the other.
  modify_particle_trace(Part_cross[2]);
  EXPECT_EQ(server.finish(), "");
  ASSERT_EQ(t->trace_count, 2);
  EXPECT_EQ(t->node_count, 5);
  ASSERT_EQ(t->emitter_group_count, 1);
  EXPECT_EQ(t->emitter_group_ids[0], 1);
  // The copy shows the new traces from the part's own arrays.
  EXPECT_EQ(copy->trace_count, 2);
  EXPECT_EQ(copy->node_count, 5);
  EXPECT_EQ(copy->element_count, 3);
  // These compare addresses, not contents. The copy shares the arrays of its source, so pointers
  // kept from before the recompute could refer to memory already given up.
  EXPECT_EQ(copy->coords, t->coords);
  EXPECT_EQ(copy->point_times, t->point_times);
  EXPECT_EQ(copy->trace_c, t->trace_c);
  EXPECT_EQ(copy->emitter_group_count, 1);
}

TEST_F(TraceWire, RemovingOneEntitysTracesKeepsTheOthersConsecutive) {
  model(4);
  const int i = trace_part();
  // Seeds 0..3 with serials 10..13; serial 12 is then renamed 10, so that
  // entity 10 owns traces 0 and 2 (two emissions).
  trace(i, 4,
        {{0, {0, 0, 0, 1, 0, 0}, {0, 1}},
         {1, {10, 0, 0, 11, 0, 0, 12, 0, 0}, {0, 1, 2}},
         {2, {20, 0, 0, 21, 0, 0}, {0, 1}},
         {3, {30, 0, 0, 31, 0, 0, 32, 0, 0}, {0, 1, 2}}});
  Part_rec *p = parts[i];
  ASSERT_EQ(p->trace_count, 4);
  p->trace_b[2] = 10;
  // The traces have 2, 3, 2 and 3 nodes. Removing traces 0 and 2 leaves the old nodes 3-5 and
  // 8-10, which move to 1-3 and 4-6, so the bars of the two survivors shift by different amounts,
  // 2 and 4.
  delete_from_trace_part(i, 1, 10, 0, 1);
  ASSERT_EQ(p->trace_count, 2);
  EXPECT_EQ(p->trace_b[0], 11);
  EXPECT_EQ(p->trace_b[1], 13);
  std::vector<float> x;
  for (int k = 1; k <= p->node_count; k++) x.push_back(p->coords[k][0]);
  EXPECT_EQ(x, (std::vector<float>{10, 11, 12, 30, 31, 32}));
  // Times have to move together with the coordinates; each remaining trace still starts at 0.
  EXPECT_EQ(times_of(p), (std::vector<float>{0, 1, 2, 0, 1, 2}));
  expect_consecutive_bars(p);
  // An entity without traces changes nothing; the last ones empty the part.
  delete_from_trace_part(i, 1, 99, 0, 1);
  EXPECT_EQ(p->trace_count, 2);
  delete_from_trace_part(i, 1, 11, 0, 1);
  delete_from_trace_part(i, 1, 13, 0, 1);
  EXPECT_EQ(p->node_count, 0);
  EXPECT_EQ(p->element_count, 0);
  EXPECT_EQ(p->trace_count, 0);
}

TEST_F(TraceWire, ChangingANetSetsItsFourthCorner) {
  int pos = -1;
  char name[EMITTER_NAME_LEN] = "mine";
  ASSERT_EQ(new_emitter(&pos, name), 1);
  const float point[3] = {5, 5, 5};
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_POINT, 1, 1, point), 1);
  // The values are the two counts followed by three corners. The fourth completes the
  // parallelogram as first + third - second: (0, 0, 0) + (1, 1, 0) - (1, 0, 0) = (0, 1, 0).
  const float net[11] = {3, 4, 0, 0, 0, 1, 0, 0, 1, 1, 0};
  emitter_entity_change(pos, 0, EMIT_NET, net);
  Emitter_group_rec *g = nullptr;
  ASSERT_EQ(find_emitter(1, &g, nullptr), 1);
  // The entity is changed in place, so its group keeps the name it was created with.
  EXPECT_STREQ(g->name, "mine");
  const Emitter_entity_rec *e = g->entities;
  EXPECT_EQ(e->kind, EMIT_NET);
  EXPECT_EQ(e->count1, 3);
  EXPECT_EQ(e->count2, 4);
  EXPECT_EQ(std::vector<float>(e->p[3], e->p[3] + 3), (std::vector<float>{0, 1, 0}));
}

// ---- ribbons and tubes ------------------------------------------------------------------

class TraceShapes : public PartsTest {
 protected:
  // Trace part 7 holding the traces (points along each) with orientation
  // (0, 0, 1) everywhere, shown as representation rep, width 1.
  int traces(const std::vector<std::vector<float>> &lines, int rep, float width = 1.0f) {
    Part_rec *p = add_part({7, 0, PART_TRACE, "t", -1, {}, false});
    const int i = Part_cross[7];
    int nodes = 0, bars = 0;
    // A line of n points has n - 1 bars, so a single point adds a node but no bar.
    for (const auto &l : lines) nodes += (int)l.size() / 3, bars += (int)l.size() / 3 - 1;
    // Node arrays get one entry more than there are nodes because numbering starts at 1.
    resize_part_array(i, PA_COORDS, nodes + 1, 0);
    resize_part_array(i, PA_POINT_VECTORS, nodes + 1, 0);
    resize_part_array(i, PA_POINT_TIMES, nodes + 1, 0);
    resize_part_array(i, PA_OFFSETS, bars + 1, 0);
    resize_part_array(i, PA_CONNECT, 2 * bars, 0);
    // The loop relies on PA_TRACE_A to PA_TRACE_D being consecutive values.
    for (int k = PA_TRACE_A; k <= PA_TRACE_D; k++) resize_part_array(i, k, (int)lines.size(), 0);
    int g = 1, e = 0;
    for (size_t t = 0; t < lines.size(); t++) {
      const int n = (int)lines[t].size() / 3;
      for (int k = 0; k < n; k++, g++) {
        memcpy(p->coords[g], &lines[t][3 * k], 3 * sizeof(float));
        p->point_vectors[g][2] = 1;
        p->point_times[g] = (float)k;
        // The first point of a line has no bar to the point before it, which belongs to another
        // trace.
        if (k > 0) {
          p->elem_offsets[e] = 2 * e;
          p->connectivity[2 * e] = g - 1;
          p->connectivity[2 * e + 1] = g;
          e++;
        }
      }
      p->trace_c[t] = n;
      p->trace_d[t] = n - 1;
    }
    p->elem_offsets[e] = 2 * e;
    p->node_count = nodes;
    p->element_count = bars;
    p->trace_count = (int)lines.size();
    p->attributes[97] = (float)rep;
    p->attributes[98] = width;
    return i;
  }
  // Reads four entries per element, so it only suits parts made up of quads alone.
  static std::vector<int> quad(const Part_rec *p, int e) {
    return std::vector<int>(p->connectivity + 4 * e, p->connectivity + 4 * e + 4);
  }
};

TEST_F(TraceShapes, LinesBuildNothing) {
  const int i = traces({{0, 0, 0, 1, 0, 0}}, 0);
  // A result of 0 means that nothing was built. It cannot be confused with a new part, as the
  // trace part itself already takes index 0.
  EXPECT_EQ(ribbon_geom(i), 0);
  EXPECT_EQ(tube_geom(i), 0);
  EXPECT_EQ(Num_p_loaded, 1);
}

TEST_F(TraceShapes, ARibbonHasTwoNodesPerNodeAndAQuadPerBar) {
  const int i = traces({{1, 2, 3, 2, 2, 3, 3, 2, 3}}, 1, 2.0f);
  const int r = ribbon_geom(i);
  ASSERT_EQ(r, 1);
  const Part_rec *p = parts[r];
  EXPECT_EQ(p->type, PART_TRACE);
  EXPECT_STREQ(p->name, "");
  EXPECT_EQ(p->attributes[98], 2.0f);
  EXPECT_EQ(p->node_count, 6);
  EXPECT_EQ(p->element_count, 2);
  // Half the width of 2 is laid off to both sides along the orientation z, so z = 3 gives 4 and 2.
  // Trace node k becomes the nodes 2k - 1 and 2k.
  EXPECT_EQ(std::vector<float>(p->coords[1], p->coords[1] + 3), (std::vector<float>{1, 2, 4}));
  EXPECT_EQ(std::vector<float>(p->coords[2], p->coords[2] + 3), (std::vector<float>{1, 2, 2}));
  // The corners go round the quad: forward along one edge, across, and back along the other. The
  // order 1, 3, 2, 4 would cross over itself.
  EXPECT_EQ(quad(p, 0), (std::vector<int>{1, 3, 4, 2}));
  EXPECT_EQ(quad(p, 1), (std::vector<int>{3, 5, 6, 4}));
  EXPECT_EQ(p->elem_offsets[2], 8);
  // Fringe display off: no colouring values travel.
  EXPECT_EQ(p->point_times, nullptr);
}

TEST_F(TraceShapes, ATubeOfThreeNodesHasTwoCapsAndEightSides) {
  // A single-node trace first: it has no direction and gets no tube.
  const int i = traces({{7, 7, 7}, {0, 0, 0, 1, 0, 0, 2, 0, 0}}, 2);
  const int t = tube_geom(i);
  ASSERT_GT(t, 0);
  const Part_rec *p = parts[t];
  // All 4 trace nodes get four corners, the single one included, so the tube proper starts at node
  // 5. Its elements are 2 caps and 2 bars with 4 sides each.
  EXPECT_EQ(p->node_count, 16);
  ASSERT_EQ(p->element_count, 10);
  // Around (0, 0, 0) going along x with orientation z: side y.
  EXPECT_EQ(std::vector<float>(p->coords[5], p->coords[5] + 3),
            (std::vector<float>{0, -0.5f, 0.5f}));
  EXPECT_EQ(std::vector<float>(p->coords[8], p->coords[8] + 3),
            (std::vector<float>{0, -0.5f, -0.5f}));
  // The last node keeps the tangent before it.
  EXPECT_EQ(std::vector<float>(p->coords[14], p->coords[14] + 3),
            (std::vector<float>{2, 0.5f, 0.5f}));
  EXPECT_EQ(quad(p, 0), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(quad(p, 1), (std::vector<int>{13, 14, 15, 16}));
  // After the two caps, side s of bar b is element 2 + 4b + s. Side 3 closes the ring from the
  // fourth corner back to the first, as in element 5 with 8, 5 and element 9 = 2 + 4 + 3 with 12,
  // 9.
  EXPECT_EQ(quad(p, 2), (std::vector<int>{5, 6, 10, 9}));
  EXPECT_EQ(quad(p, 5), (std::vector<int>{8, 5, 9, 12}));
  EXPECT_EQ(quad(p, 9), (std::vector<int>{12, 9, 13, 16}));
  // The loop includes 10, because the offsets end with one closing entry after the last element.
  for (int e = 0; e <= 10; e++) EXPECT_EQ(p->elem_offsets[e], 4 * e);
}

}  // namespace

// Discovery, extents and geometry transfer against scripted case servers:
// the exact request bytes, replies split and blocked as a server may send
// them, several servers at once, and replies that break the rules.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "parts_fixture.h"
#include "variables/variables.h"
#include "fresh_variables.h"

using namespace qtest;

namespace {

// Builds the exact bytes expected from the client. The last three arrays hold one entry per part:
// -1 where no displacement variable is set, then the constants 1.0 and 10.0. A test whose part has
// a displacement variable must spell out its request, since this helper can only send -1.
Bytes loadp_request(const std::vector<int> &numbers, const std::vector<int> &reps) {
  size_t m = numbers.size();
  return str("loadp_many") + i32((int)m) + ints(numbers) + ints(reps) +
         ints(std::vector<int>(m, -1)) + floats(std::vector<float>(m, 1.0f)) +
         floats(std::vector<float>(m, 10.0f));
}

// The six count arrays of a "loadp_many" reply.
Bytes loadp_counts(const std::vector<int> &status, const std::vector<int> &reps,
                   const std::vector<int> &n, const std::vector<int> &e,
                   const std::vector<int> &l, const std::vector<int> &structured) {
  // Each array has one entry per part of the request, in request order. In these tests the
  // geometry that follows is sent only for parts with status 0; for any other status the reply
  // holds nothing beyond the counts.
  return ints(status) + ints(reps) + ints(n) + ints(e) + ints(l) + ints(structured);
}

// Gives from, from+1, ... times scale, so ramp(6001, 4000, 1) ends at 10000. The whole numbers
// used here are exact in a float, which lets the tests compare with EXPECT_EQ.
std::vector<float> ramp(int from, int count, float scale) {
  std::vector<float> v;
  for (int k = 0; k < count; k++) v.push_back((float)(from + k) * scale);
  return v;
}

// The six arrays go out as xmin, xmax, ymin, ymax, zmin, zmax, each with one value per part.
// Changing this order would swap the extents checked by the tests.
Bytes minm_many_reply(const std::vector<int> &status, const std::vector<int> &nodes,
                      const std::vector<std::vector<float>> &six) {
  Bytes b = ints(status) + ints(nodes);
  for (const auto &v : six) b = b + floats(v);
  return b;
}

}  // namespace

class GeometryTransfer : public PartsTest {};

// Two parts arrive under the same name. The first keeps it, the second gets a numbered suffix, and
// a single extents request then covers both parts.
TEST_F(GeometryTransfer, DiscoveryMakesUniqueNamesThenOneMinmManyWithBoth) {
  CaseLink &s = connect_case(0);
  // Read before the call, because the expected name is made from the counter's value at the moment
  // discovery starts.
  int suffix = part_unique_suffix_counter();
  ClientCall call(this, [] { create_all_parts(); });
  ASSERT_EQ(s.peer.recv(13), str("part info"));
  s.peer.send(i32(2) + i32(4) + str("Part") + i32(9) + str("Part"));
  // The length follows from the framing: 4 + 9 bytes for the length and text of the command, 4 for
  // the part count, and 12 for an array of two (its own length and two numbers).
  ASSERT_EQ(s.peer.recv(4 + 9 + 4 + 12), str("minm_many") + i32(2) + ints({4, 9}));
  s.peer.send(minm_many_reply({0, 0}, {8, 27}, {{0, 1}, {1, 2}, {0, 2}, {1, 3}, {0, 3}, {1, 4}}));
  ASSERT_TRUE(call.finished_within(30000));
  // Silence here shows that no second extents request follows for the other part.
  EXPECT_TRUE(s.peer.quiet(100));

  ASSERT_EQ(Num_p_loaded, 2);
  EXPECT_STREQ(parts[0]->name, "Part");
  char expect[40];
  snprintf(expect, sizeof expect, "Part ->> %.4d", suffix);
  EXPECT_STREQ(parts[1]->name, expect);
  Part_rec *p9 = part_by_number(9);
  ASSERT_NE(p9, nullptr);
  EXPECT_EQ(p9->type, PART_MODEL);
  EXPECT_EQ(p9->node_count, 27);
  EXPECT_EQ(p9->parent_group, -1);
  EXPECT_EQ(p9->var_defined[0], 0);  // discovered parts wait for their values
  // Part 9 was second in the request, so it takes the second value of each array: {0, 1} gives
  // xmin 1, {1, 2} gives xmax 2, and so on to zmax 4.
  float got[6] = {p9->xmin, p9->xmax, p9->ymin, p9->ymax, p9->zmin, p9->zmax};
  float want[6] = {1, 2, 2, 3, 3, 4};
  for (int k = 0; k < 6; k++) EXPECT_EQ(got[k], want[k]) << k;
  EXPECT_EQ(Num_p_partlist, 2);
  EXPECT_EQ(Num_parts_cases[0], 2);
}

TEST_F(GeometryTransfer, MaxFileSizeIsAskedWithItsNulUntilTheAnswerIsNotZero) {
  CaseLink &s = connect_case(0);
  // The length sent is 14, the 13 letters and the closing zero, so the request is 18 bytes. "part
  // info" goes out without such a zero: 9 letters in 13 bytes.
  Bytes request = i32(14) + Bytes{'m', 'a', 'x', '_', 'f', 'i', 'l', 'e', '_', 's', 'i', 'z', 'e', 0};
  // Both answers are queued beforehand because the calls run in the test's own thread, where
  // nobody could reply while the client waits. The answer 0 is not kept, so the second call asks
  // again; 512.5 is kept, so the third sends nothing.
  s.peer.send(f32(0.0f) + f32(512.5f));
  EXPECT_EQ(get_server_maxfilesize(), 0.0f);
  EXPECT_EQ(s.peer.recv(18), request);
  EXPECT_EQ(get_server_maxfilesize(), 512.5f);
  EXPECT_EQ(s.peer.recv(18), request);
  EXPECT_EQ(get_server_maxfilesize(), 512.5f);
  EXPECT_TRUE(s.peer.quiet(100));
}

TEST_F(GeometryTransfer, CoordinatesInArraysOfAnyLengthFillNodesInOrder) {
  CaseLink &s = connect_case(0);
  model_part(5, "big");
  const int N = 10000;
  // ClientCall lets load_part wait for its replies while the test body plays the server. The
  // scripted reads and sends below must therefore follow the order of the protocol.
  ClientCall call(this, [] { load_part(5); });
  ASSERT_EQ(s.peer.recv(loadp_request({5}, {0}).size()), loadp_request({5}, {0}));
  s.peer.send(loadp_counts({0}, {0}, {N}, {0}, {0}, {1}));
  // The 10000 x values come as two arrays of 6000 and 4000, while y and z come as one each. The
  // client has to go on reading x until it has the announced count, or the second array would be
  // taken for y.
  s.peer.send(floats(ramp(1, 6000, 1.0f)) + floats(ramp(6001, 4000, 1.0f)));  // x
  s.peer.send(floats(ramp(1, N, 2.0f)) + floats(ramp(1, N, 3.0f)));           // y, z
  // A zero where a connectivity block could start ends the part's geometry. It is needed even for
  // a part without elements.
  s.peer.send(i32(0));
  ASSERT_TRUE(call.finished_within(30000));
  Part_rec *p = part_by_number(5);
  ASSERT_EQ(p->node_count, N);
  EXPECT_EQ(p->structured, 1);
  // Nodes are stored from row 1, so value k lands in row k. The sample covers both ends and the
  // seam at 6000/6001, where an append that is one off would show.
  for (int k : {1, 2, 5999, 6000, 6001, 6002, 9999, 10000}) {
    EXPECT_EQ(p->coords[k][0], (float)k) << k;
    EXPECT_EQ(p->coords[k][1], 2.0f * k) << k;
    EXPECT_EQ(p->coords[k][2], 3.0f * k) << k;
  }
  EXPECT_EQ(p->coords[0][0], 0.0f);  // row 0 is never written
}

TEST_F(GeometryTransfer, ConnectivityBlocksAreAppended) {
  CaseLink &s = connect_case(0);
  model_part(3, "quads");
  ClientCall call(this, [] { load_part(3); });
  ASSERT_EQ(s.peer.recv(loadp_request({3}, {0}).size()), loadp_request({3}, {0}));
  std::vector<int> first(12), second(8);
  for (int k = 0; k < 12; k++) first[k] = k + 1;
  for (int k = 0; k < 8; k++) second[k] = 13 + k;
  // The counts announce 5 elements and 20 connectivity entries, which is the sum of the two blocks
  // sent next: 3 elements with 12 entries, then 2 with 8.
  s.peer.send(loadp_counts({0}, {0}, {2}, {5}, {20}, {0}) + floats({0, 1}) + floats({0, 0}) +
              floats({0, 0}));
  // A 1 introduces each block and a 0 ends the list. Element starts count from the beginning of
  // the whole list, not of the block, so the second block starts at 12 and its values are stored
  // as they come.
  s.peer.send(i32(1) + ints({0, 4, 8}) + ints(first) + i32(1) + ints({12, 16}) + ints(second) +
              i32(0));
  ASSERT_TRUE(call.finished_within(30000));
  Part_rec *p = part_by_number(3);
  EXPECT_EQ(p->element_count, 5);
  // The offsets have one entry more than there are elements. The last is the total 20, which the
  // server does not send as a start, so that element k always spans offsets k to k+1.
  EXPECT_EQ(std::vector<int>(p->elem_offsets, p->elem_offsets + 6),
            (std::vector<int>{0, 4, 8, 12, 16, 20}));
  ASSERT_EQ(p->cap[PA_CONNECT], 20);
  for (int k = 0; k < 20; k++) EXPECT_EQ(p->connectivity[k], k + 1);
  EXPECT_EQ(p->structured, 0);
}

TEST_F(GeometryTransfer, NotLoadedPartsAreLeftOut) {
  CaseLink &s = connect_case(0);
  model_part(1, "kept");
  model_part(2, "skipped");
  // A representation of 4 marks the part as not loaded. The request must then name part 1 alone,
  // with a count of 1, although the caller passed both numbers.
  part_by_number(2)->attributes[SLOT_ELT_REP] = 4.0f;
  ClientCall call(this, [] {
    int both[2] = {1, 2};
    load_many_parts(both, 2);
  });
  ASSERT_EQ(s.peer.recv(loadp_request({1}, {0}).size()), loadp_request({1}, {0}));
  // Status 1 with zero counts is a complete reply: no coordinates and no closing zero follow, and
  // the call must still return.
  s.peer.send(loadp_counts({1}, {0}, {0}, {0}, {0}, {0}));
  ASSERT_TRUE(call.finished_within(30000));

  part_by_number(1)->attributes[SLOT_ELT_REP] = 4.0f;
  int both[2] = {1, 2};
  load_many_parts(both, 2);
  EXPECT_TRUE(s.peer.quiet(200));  // nothing left to ask: nothing sent
  EXPECT_EQ(Online[1], 1);
}

// Two servers: "minm_many" goes to both before either answers; "loadp_many"
// asks the second only once the first has answered, and sends it the parts'
// own representations whatever the first returned.
TEST_F(GeometryTransfer, TwoCasesPipelineExtentsAndLoadOneAfterTheOther) {
  CaseLink &s0 = connect_case(0);
  CaseLink &s1 = connect_case(1);
  model_part(1, "a", 0);
  model_part(2, "b", 1);
  part_by_number(2)->attributes[SLOT_ELT_REP] = 2.0f;
  part_by_number(2)->node_count = 7;
  {
    ClientCall call(this, [] {
      int both[2] = {1, 2};
      many_parts_minmax(2, both);
    });
    Bytes request = str("minm_many") + i32(2) + ints({1, 2});
    // Neither server has answered yet, so a client that waited for the first reply before asking
    // the second would fail the next read.
    ASSERT_EQ(s0.peer.recv(request.size(), 3000), request);
    ASSERT_EQ(s1.peer.recv(request.size(), 3000), request);  // before any answer
    // The second server answers first, so the result must not depend on the order of arrival. Each
    // server gives a nonzero status for the part of the other case, and those zeros must not
    // replace the values from the part's own case.
    s1.peer.send(minm_many_reply({1, 0}, {0, 5}, {{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 1}}));
    s0.peer.send(minm_many_reply({0, 1}, {4, 0}, {{0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 0}}));
    ASSERT_TRUE(call.finished_within(30000));
    EXPECT_EQ(part_by_number(1)->node_count, 4);
    EXPECT_EQ(part_by_number(1)->xmax, 2.0f);
    EXPECT_EQ(part_by_number(2)->node_count, 5);
  }
  ClientCall call(this, [] {
    int both[2] = {1, 2};
    load_many_parts(both, 2);
  });
  // Each server gets the full list of both parts, including the one it does not own. The
  // representations {0, 2} are the parts' own; the first server returns {3, 3} below, which must
  // not leak into the second request.
  Bytes request = loadp_request({1, 2}, {0, 2});
  ASSERT_EQ(s0.peer.recv(request.size()), request);
  EXPECT_TRUE(s1.peer.quiet(300));  // the second server waits for the first's reply
  s0.peer.send(loadp_counts({0, 3}, {3, 3}, {1, 0}, {0, 0}, {0, 0}, {0, 0}) + floats({1}) +
               floats({1}) + floats({1}) + i32(0));
  ASSERT_EQ(s1.peer.recv(request.size()), request);
  EXPECT_EQ(part_by_number(2)->node_count, 5);  // case 0's refusal leaves case 1's part alone
  // Part 1 is refused here, yet must keep the node it got from the first server, as the checks on
  // its count and coordinate show.
  s1.peer.send(loadp_counts({2, 0}, {0, 2}, {0, 1}, {0, 0}, {0, 0}, {0, 0}) + floats({9}) +
               floats({9}) + floats({9}) + i32(0));
  ASSERT_TRUE(call.finished_within(30000));
  EXPECT_EQ(part_by_number(1)->node_count, 1);
  EXPECT_EQ(part_by_number(1)->coords[1][0], 1.0f);
  EXPECT_EQ(part_by_number(2)->node_count, 1);
  EXPECT_EQ(part_by_number(2)->coords[1][2], 9.0f);
}

// The part stores the client's variable id 3. On the wire it becomes 11 for the first server and
// 12 for the second, while part 2, which has no displacement, is sent as -1.
TEST_F(GeometryTransfer, DisplacementVariablesTravelAsEachServersOwnId) {
  CaseLink &s0 = connect_case(0);
  CaseLink &s1 = connect_case(1);
  Variable_rec vars[1] = {};
  strcpy(vars[0].name, "disp");
  vars[0].type = 1;
  vars[0].id = 3;
  for (int &id : vars[0].server_id) id = -1;
  vars[0].server_id[0] = 11;
  vars[0].server_id[1] = 12;
  // The global now points at a local array, so it has to be reset before the function returns.
  // From the loop on the checks are EXPECTs, which carry on after a failure and so still reach
  // that reset.
  Variables = vars;
  Var_avail_cnt = 1;
  model_part(1, "moved");
  model_part(2, "still");
  part_by_number(1)->attributes[SLOT_DISPLACE_BY] = 3;
  ClientCall call(this, [] {
    int both[2] = {1, 2};
    load_many_parts(both, 2);
  });
  // Answering inside the loop matters: the second server is asked only after the first has
  // replied, so reading both requests first would wait in vain.
  for (auto *s : {&s0, &s1}) {
    int id = s == &s0 ? 11 : 12;
    Bytes request = str("loadp_many") + i32(2) + ints({1, 2}) + ints({0, 0}) + ints({id, -1}) +
                    floats({1, 1}) + floats({10, 10});
    EXPECT_EQ(s->peer.recv(request.size()), request);
    s->peer.send(loadp_counts({1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}));
  }
  EXPECT_TRUE(call.finished_within(30000));
  qtest::variables_as_started(Variables);  // the test's own rows, not freed
}

// Replies that break the rules: each is refused or cut the sound way, the
// client never waits for ever, and the stream either stays in step (the
// following exchange works) or the case's link is closed as broken.
TEST_F(GeometryTransfer, BadRepliesAreRefusedWithoutHangingOrWritingPastArrays) {
  struct Row {
    const char *what;
    bool discovery;
    Bytes reply;        // part info entries, or the loadp_many reply after its counts
    int online_after;   // 1 in step, 0 link closed as broken
    const char *name3;  // discovery: the name part 3 gets
  };
  std::string sixty(60, 'n');
  // Discovery rows end with part 3 as the only part, whatever was dropped. The load rows break the
  // announced 4 nodes, 1 element and 4 connectivity entries: 6 x values for 4 nodes, an empty
  // array, 5 entries where 4 fit, or an element starting at 9.
  std::vector<Row> rows = {
      {"part number 0", true, i32(2) + i32(0) + str("Zero") + i32(3) + str("Three"), 1, "Three"},
      {"part number 5000", true, i32(2) + i32(5000) + str("Big") + i32(3) + str("Three"), 1, "Three"},
      {"duplicate number", true, i32(2) + i32(3) + str("A") + i32(3) + str("B"), 1, "A"},
      {"60-character name", true, i32(1) + i32(3) + str(sixty), 1,
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
      {"coordinates longer than announced", false,
       floats({1, 2, 3, 4, 5, 6}) + floats({0, 0, 0, 0}) + floats({0, 0, 0, 0}), 0, nullptr},
      {"empty coordinate array", false, floats({}), 0, nullptr},
      {"connectivity block past L", false,
       floats({1, 2, 3, 4}) + floats({0, 0, 0, 0}) + floats({0, 0, 0, 0}) + i32(1) + ints({0}) +
           ints({1, 2, 3, 4, 1}),
       0, nullptr},
      {"element start past L", false,
       floats({1, 2, 3, 4}) + floats({0, 0, 0, 0}) + floats({0, 0, 0, 0}) + i32(1) + ints({9}) +
           ints({1, 2, 3, 4}),
       0, nullptr},
      {"minm_many array shorter than n", true, i32(1) + i32(3) + str("Three"), 0, "Three"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    // Every row needs a new connection, since a row may leave the link closed. Called in this
    // order, the first TearDown pairs with the SetUp that gtest ran, and the last SetUp with the
    // TearDown that gtest will run.
    TearDown();
    SetUp();
    CaseLink &s = connect_case(0);
    if (row.discovery) {
      // The row is recognised by the start of its label, so renaming that label changes which
      // reply is sent.
      bool short_minm = std::string(row.what).rfind("minm_many", 0) == 0;
      ClientCall call(this, [] { create_all_parts(); });
      ASSERT_EQ(s.peer.recv(13), str("part info"));
      s.peer.send(row.reply);
      Bytes request = str("minm_many") + i32(1) + ints({3});
      // Getting exactly this request shows that the client skipped the bad entry by its full
      // length and still read the one after it.
      ASSERT_EQ(s.peer.recv(request.size()), request);
      // Only status and node count are sent, both empty where one entry is due. The client must
      // give up on these instead of waiting for the six extent arrays.
      if (short_minm)
        s.peer.send(ints({}) + ints({}));
      else
        s.peer.send(minm_many_reply({0}, {8}, {{0}, {1}, {0}, {1}, {0}, {1}}));
      ASSERT_TRUE(call.finished_within(30000));
      ASSERT_EQ(Num_p_loaded, 1);
      EXPECT_STREQ(part_by_number(3)->name, row.name3);
      EXPECT_EQ(part_by_number(3)->node_count, short_minm ? 0 : 8);
    } else {
      model_part(3, "bad");
      ClientCall call(this, [] { load_part(3); });
      ASSERT_EQ(s.peer.recv(loadp_request({3}, {0}).size()), loadp_request({3}, {0}));
      s.peer.send(loadp_counts({0}, {0}, {4}, {1}, {4}, {0}) + row.reply);
      ASSERT_TRUE(call.finished_within(30000));  // no wait for data that never comes
      // The counts must be zero even in the rows whose coordinates arrived whole and only the
      // connectivity was bad: a part is filled completely or not at all.
      EXPECT_EQ(part_by_number(3)->node_count, 0);
      EXPECT_EQ(part_by_number(3)->element_count, 0);
    }
    EXPECT_EQ(Online[1], row.online_after);
  }
}

// A server that dies part-way through its "loadp_many" reply, before or after
// the counts: the part it was filling keeps no geometry (not even the node
// count the extents gave it) and is "not loaded", so no build draws it.
TEST_F(GeometryTransfer, AReplyCutShortLeavesThePartNotLoaded) {
  const Bytes reply = loadp_counts({0}, {0}, {4}, {1}, {4}, {0}) + floats({1, 2, 3, 4}) +
                      floats({0, 0, 0, 0}) + floats({0, 0, 0, 0}) + i32(1) + ints({0}) + ints({1, 2, 3, 4}) +
                      i32(0);
  // The six count arrays take 8 bytes each, 48 in all. So the cuts fall before any data, after the
  // status, inside the fourth count array, inside the x values, and one byte short of the end,
  // where only the closing zero is incomplete.
  for (size_t cut : {(size_t)0, (size_t)8, (size_t)30, (size_t)60, reply.size() - 1}) {
    SCOPED_TRACE(cut);
    TearDown();
    SetUp();
    CaseLink &s = connect_case(0);
    model_part(3, "cut");
    part_by_number(3)->node_count = 4;  // as the extents before the transfer set it
    ClientCall call(this, [] { load_part(3); });
    ASSERT_EQ(s.peer.recv(loadp_request({3}, {0}).size()), loadp_request({3}, {0}));
    s.peer.send(Bytes(reply.begin(), reply.begin() + (long)cut));
    // Closing the connection is what tells the client that no more bytes will come; with the link
    // left open it could only keep waiting for the rest.
    s.peer.close_all();
    ASSERT_TRUE(call.finished_within(30000));
    const Part_rec *p = part_by_number(3);
    EXPECT_EQ(p->node_count, 0);
    EXPECT_EQ(p->element_count, 0);
    EXPECT_EQ(our_rint(p->attributes[SLOT_ELT_REP]), ELT_REP_NOT_LOADED);
    EXPECT_EQ(Online[1], 0);
  }
}

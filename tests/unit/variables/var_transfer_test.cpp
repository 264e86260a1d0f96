// Values into part records from a scripted case server: which parts a
// whole-variable transfer lists, blocks that do not fit what was
// announced, complex values, copies sharing their source's arrays, and the
// per-part "load results" exchange.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../data/data_fixture.h"
#include "model/part_attr.h"
#include "variables/var_activate.h"
#include "variables/var_transfer.h"
#include "variables/variables.h"

using namespace qtest;

namespace {

class VarTransfer : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    keep_rows_ = Variables;
    keep_cnt_ = Var_avail_cnt;
    // Row 0: scalar id 3 (server 30 on case 0); row 1: complex scalar id 4
    // (server 40); row 2: vector id 5 (server 50).
    const int types[3] = {0, 5, 1}, ids[3] = {3, 4, 5};
    for (int r = 0; r < 3; r++) {
      Variable_rec &v = rows_[r];
      memset(&v, 0, sizeof v);
      snprintf(v.name, sizeof v.name, "v%d", r);
      v.type = types[r];
      v.id = ids[r];
      v.order = 4;
      v.active = 1;
      for (int &s : v.server_id) s = -1;
      v.server_id[0] = ids[r] * 10;
    }
    Variables = rows_;
    Var_avail_cnt = 3;
  }
  void TearDown() override {
    Variables = keep_rows_;
    Var_avail_cnt = keep_cnt_;
    ReadingTest::TearDown();
  }
  Part_rec *part(int number, int nodes) {
    Part_rec *p = model_part(number, "p");
    p->node_count = nodes;
    return p;
  }
  Variable_rec rows_[3];
  Variable_rec *keep_rows_ = nullptr;
  int keep_cnt_ = 0;
};

TEST_F(VarTransfer, OnlyActiveLoadedOriginalsAreListed) {
  CaseLink &s = connect_case(0);
  struct Case {
    const char *what;
    void (*spoil)(Part_rec *);
  } cases[] = {
      {"inactive", [](Part_rec *p) { p->attributes[SLOT_ACTIVE] = 0; }},
      {"geometry not loaded", [](Part_rec *p) { p->attributes[SLOT_ELT_REP] = 4; }},
      {"a group", [](Part_rec *p) { p->group = 1; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    clear_parts();
    Part_rec *p = part(1, 2);
    c.spoil(p);
    ScriptedCase server(&s.peer, {});
    load_scalar_parts(3, -1);
    EXPECT_EQ(server.finish(), "");
    EXPECT_TRUE(s.peer.quiet(30)) << "nothing sent";
  }
}

TEST_F(VarTransfer, ABlockLongerThanAnnouncedWritesNothingPastTheArray) {
  CaseLink &s = connect_case(0);
  Part_rec *p = part(1, 2);
  Part_rec *q = part(2, 2);
  // Part 1 announces 3 values and sends 5; the transfer stops there, and
  // part 2 keeps what it had.
  ScriptedCase server(&s.peer, {{str("load scalar parts") + i32(2) + ints({1, 2}) + ints({0, 0}) + i32(30),
                                 ints({0, 0}) + ints({0, 0}) + ints({3, 2}) + ints({0, 0}) +
                                     ints({1, 1}) + i32(0) + floats({1, 2, 3, 4, 5})}});
  load_scalar_parts(3, 0);
  EXPECT_EQ(server.finish(), "");
  EXPECT_LE(part_array_capacity(Part_cross[1], PA_SCALARS, 3), 3);
  EXPECT_EQ(q->scalars[3], nullptr);
  (void)p;
}

// Values per node are held by node number, as the coordinates are: one
// value per node fills entries 1 to n, a reply that also holds the unused
// entry 0 fills 0 to n; values per element are held from entry 0.
TEST_F(VarTransfer, NodeValuesAreHeldByNodeNumber) {
  struct {
    const char *what;
    int order;
    std::vector<float> sent;
    int first;  // the entry the first value lands in
  } cases[] = {
      {"one per node", 4, {1, 2, 3}, 1},
      {"with the unused entry", 4, {9, 1, 2, 3}, 0},
      {"per element", 1, {5, 6}, 0},
  };
  CaseLink &s = connect_case(0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    clear_parts();
    Part_rec *p = part(1, 3);
    p->element_count = 2;
    rows_[0].order = c.order;
    const int n = (int)c.sent.size();
    ScriptedCase server(&s.peer, {{str("load scalar parts") + i32(1) + ints({1}) + ints({0}) + i32(30),
                                   ints({0}) + ints({0}) + ints({n}) + ints({0}) + ints({1}) +
                                       i32(0) + floats(c.sent)}});
    load_scalar_parts(3, 0);
    EXPECT_EQ(server.finish(), "");
    ASSERT_NE(p->scalars[3], nullptr);
    EXPECT_GE(part_array_capacity(Part_cross[1], PA_SCALARS, 3), n + c.first);
    for (int k = 0; k < n; k++) EXPECT_EQ(p->scalars[3][c.first + k], c.sent[(size_t)k]) << k;
  }
}

TEST_F(VarTransfer, ComplexBlocksAlternateIntoTwoArraysAndCopiesShare) {
  CaseLink &s = connect_case(0);
  Part_rec *p = part(1, 3);
  Part_rec *copy = model_part(2, "copy");
  copy->copy_of = 1;
  ScriptedCase server(
      &s.peer,
      {{str("load scalar parts") + i32(1) + ints({1}) + ints({0}) + i32(40),
        ints({0}) + ints({0}) + ints({4}) + ints({0}) + ints({1}) + i32(0) + floats({1, 2}) +
            floats({-1, -2}) + floats({3, 4}) + floats({-3, -4})}});
  load_scalar_parts(4, -1);
  EXPECT_EQ(server.finish(), "");
  ASSERT_NE(p->scalars[4], nullptr);
  ASSERT_NE(p->scalars_imag[4], nullptr);
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(p->scalars[4][k], (float)(k + 1));
    EXPECT_EQ(p->scalars_imag[4][k], -(float)(k + 1));
  }
  EXPECT_EQ(copy->scalars[4], p->scalars[4]) << "the same array, not a duplicate";
  EXPECT_EQ(copy->scalars_imag[4], nullptr);

  // Unloaded, the source frees both arrays and the copy keeps no pointer
  // into them.
  ScriptedCase unload(&s.peer, {{str("delete scalar") + i32(40)}});
  delete_scalar(4);
  EXPECT_EQ(unload.finish(), "");
  EXPECT_EQ(p->scalars[4], nullptr);
  EXPECT_EQ(p->scalars_imag[4], nullptr);
  EXPECT_EQ(p->scalar_caps[4], 0);
  EXPECT_EQ(copy->scalars[4], nullptr);
  EXPECT_EQ(rows_[1].loaded[0], 0);
}

TEST_F(VarTransfer, LoadResultsPerPart) {
  CaseLink &s = connect_case(0);
  Part_rec *p = part(1, 2);
  // Geometry not loaded: the client answers the flag with 4 and reads no more.
  p->attributes[SLOT_ELT_REP] = 4;
  ScriptedCase first(&s.peer, {{str("load results") + i32(1), i32(1)}, {i32(4)}});
  get_results(1);
  EXPECT_EQ(first.finish(), "");
  EXPECT_TRUE(s.peer.quiet(30));

  // A scalar new to the part gets exactly the announced count (here with
  // the unused entry 0, so from entry 0); a vector arrives as component
  // rows, one per node, held by node number; an unknown server number is
  // read and dropped, keeping the link in step.
  p->attributes[SLOT_ELT_REP] = 0;
  Bytes vec = i32(3) + i32(2) + f32(1) + f32(2) + f32(3) + f32(4) + f32(5) + f32(6);
  ScriptedCase second(&s.peer, {{str("load results") + i32(1), i32(1)},
                                {i32(0), i32(2) + i32(30) + i32(3) + i32(0) + floats({7, 8, 9}) +
                                             i32(99) + i32(1) + i32(0) + floats({5}) + i32(1) +
                                             i32(50) + i32(2) + i32(0) + vec}});
  get_results(1);
  EXPECT_EQ(second.finish(), "");
  EXPECT_EQ(part_array_capacity(0, PA_SCALARS, 3), 3);
  EXPECT_EQ(p->scalars[3][2], 9.0f);
  ASSERT_NE(p->vectors[5], nullptr);
  EXPECT_EQ(p->vectors[5][1][0], 1.0f);
  EXPECT_EQ(p->vectors[5][1][1], 3.0f);
  EXPECT_EQ(p->vectors[5][2][2], 6.0f);

  // A smaller count later keeps the larger array; one value on a part of
  // two nodes is node 1's.
  ScriptedCase third(&s.peer, {{str("load results") + i32(1), i32(1)},
                               {i32(0), i32(1) + i32(30) + i32(1) + i32(0) + floats({4}) + i32(0)}});
  get_results(1);
  EXPECT_EQ(third.finish(), "");
  EXPECT_EQ(part_array_capacity(0, PA_SCALARS, 3), 3);
  EXPECT_EQ(p->scalars[3][1], 4.0f);

  // No such part: a line on standard error, nothing sent.
  testing::internal::CaptureStderr();
  get_results(77);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "part does not exist on local process... aborting result load\n");
  EXPECT_TRUE(s.peer.quiet(30));
}

}  // namespace

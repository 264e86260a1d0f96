// General-function requests against scripted case servers: the exact bytes
// of the part and variable checks and of function requests (the common
// frame, constants, tensors, thermodynamic layouts, tool positions), the
// single-case rule, the variable limit, the server-to-server link of
// "CaseMap", and the dependency list's requests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "calc_fixture.h"
#include "anim/timeset.h"
#include "case_peer.h"
#include "client/conect.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "test_variables.h"
#include "variables/var_casemap.h"
#include "variables/var_dependency.h"
#include "variables/var_genfunc.h"

using namespace qtest;

namespace {



// Client-side variable numbers: they index Variables and are what a test passes to do_func. The
// servers use other ids, so the scripts expect VEL as 11 on case 0 and as 31 on case 1.
enum { TEMP = 0, VEL = 1, STRESS = 2, DENS = 3, ENERGY = 4, T2 = 5 };

class GenFunc : public PartsTest {
 protected:
  // The fourth and fifth arguments of a row are the variable's ids on case 0 and case 1, with -1
  // where that case lacks the variable. Parts 1 and 2 are placed on case 0 and part 3 on case 1,
  // which the two-case tests rely on.
  void SetUp() override {
    PartsTest::SetUp();
    vars_.add(calc_var_row("temperature", 0, TEMP, 10, 30));
    vars_.add(calc_var_row("velocity", 1, VEL, 11, 31));
    vars_.add(calc_var_row("stress", 4, STRESS, 12, -1));
    vars_.add(calc_var_row("density", 0, DENS, 13, -1));
    vars_.add(calc_var_row("energy", 0, ENERGY, 14, -1));
    vars_.add(calc_var_row("t2", 0, T2, 15, -1, 1));
    // These counts outlive a test and decide whether do_func may create another variable. They are
    // saved and zeroed so that a test starts below the limit whatever ran before it.
    keep_counts_[0] = Var_avail_scl;
    keep_counts_[1] = Var_avail_vct;
    Var_avail_scl = Var_avail_vct = 0;
    model_part(1, "hex", 0);
    model_part(2, "shell", 0);
    model_part(3, "other", 1);
  }
  void TearDown() override {
    Var_avail_scl = keep_counts_[0];
    Var_avail_vct = keep_counts_[1];
    PartsTest::TearDown();
  }
  // The part check takes two exchanges: a header with the number of parts, answered 0, then the
  // ids, answered with one flag per part. A server is also asked about parts it does not hold and
  // answers 0 for those.
  static std::vector<CaseStep> confirmed(const std::vector<int> &p, const std::vector<int> &flags) {
    return {{str("check back parts") + i32((int)p.size()), i32(0)}, {ints(p), ints(flags)}};
  }
  // The variable check is a single exchange for one variable. sid is the server's id, or -1 if the
  // case has no such variable; the request is sent even then.
  static CaseStep vars_on(const std::vector<int> &p, int sid, const std::vector<int> &flags) {
    return {str("check back part vars") + ints(p) + i32(sid), ints(flags)};
  }
  TestVariables vars_;
  int keep_counts_[2] = {0, 0};
};


struct Outcome {
  int rc;
  float result;
};

// Only the length of values is passed on, so kinds must have as many entries. In these tests kind
// 0 goes with a scalar, 1 with a vector, 11 with a tensor, 3 with a plain number and 9 with a
// component. A null name is used where the result is a constant to be shown, not stored as a
// variable.
Outcome call(int code, const char *name, std::vector<int> parts, std::vector<int> kinds,
             std::vector<float> values, int replaced = -1) {
  Outcome o{-99, 0.0f};
  o.rc = do_func(code, name, (int)parts.size(), parts.data(), (int)values.size(), kinds.data(),
                 values.data(), replaced, &o.result);
  return o;
}

// The client's VEL must reach the server as id 11, after a header that announces two parts. The
// result is the float at the start of the last reply, 7.5.
TEST_F(GenFunc, MaxOfAVectorComponentSendsKindAndComponent) {
  CaseLink &a = connect_case(0);
  ScriptedCase s(&a.peer,
                 confirmed({1, 2}, {1, 1}) + std::vector<CaseStep>{
                     vars_on({1, 2}, 11, {1, 1}),
                     {str("compute max variable") + i32(2), i32(0)},
                     {ints({1, 2}) + i32(11) + i32(1) + i32(1) + i32(-1) + i32(0),
                      f32(7.5f) + i32(0)}});
  Outcome o = call(9, nullptr, {1, 2}, {1, 9}, {VEL, 1});
  EXPECT_EQ(s.finish(), "");
  EXPECT_EQ(o.rc, CALC_CONSTANT_SHOWN);
  EXPECT_FLOAT_EQ(o.result, 7.5f);
}

// One request per row: the values after the parts, in the function's order.
TEST_F(GenFunc, RequestFramesByFunction) {
  // Corners of a unit square in the z = 0 plane. The tool positions must be set before the loop,
  // because the flow and moment rows expect them inside their requests.
  float p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {1, 1, 0}, p4[3] = {0, 1, 0};
  plane_position(p1, p2, p3, p4, 1);
  float cx = 1.5f, cy = 2.5f, cz = -1.0f, size = 0.1f;
  cursor_position(&cx, &cy, &cz, nullptr, &size, 1);
  // normal = (P4-P3) x (P2-P3) = (-1,0,0) x (0,-1,0) = (0,0,1)
  const Bytes normal = floats({0, 0, 1});
  // The reply to a successful named computation in most rows. The leading 5 is not the return
  // code: those rows still expect 0.
  const Bytes ok2 = i32(5) + i32(0);
  // In the bodies, -1 stands where a variable slot has no variable, as in the pressure and plot3d
  // rows. Numbers used as indexes lose their fraction: tensor row 2.7 goes out as 2, while 0.5 is
  // refused with 6 before any request. Von Mises of two values is also refused, but only after
  // both variables were checked. A missing frequency is sent as 2^-126, the smallest normal float.
  // If the header is answered with -1, the body is never sent.
  struct Case {
    const char *what;
    int code;
    std::vector<int> kinds;
    std::vector<float> values;
    const char *name;
    std::vector<CaseStep> steps;  // after the part confirmation
    int rc;
  } cases[] = {
      {"Speed", 13, {1}, {VEL}, "s", {vars_on({1}, 11, {1}),
        {str("compute speed") + i32(1), i32(0)},
        {ints({1}) + i32(11) + i32(1) + str("s") + i32(-1), ok2}}, 0},
      {"Area", 0, {}, {}, nullptr, {{str("compute area") + i32(1), i32(0)},
        {ints({1}) + i32(-1) + i32(0), f32(2.0f) + i32(0)}}, 4},
      {"Pres with a ratio number", 21, {0, 0, 1, 3}, {DENS, ENERGY, VEL, 1.4f}, "p",
       {vars_on({1}, 13, {1}), vars_on({1}, 14, {1}), vars_on({1}, 11, {1}),
        {str("compute pressure") + i32(1), i32(0)},
        {ints({1}) + i32(13) + i32(14) + i32(-1) + i32(11) + f32(1.4f) + f32(0.0f) + i32(1) +
             str("p") + i32(-1), ok2}}, 0},
      {"Cmplx without a frequency", 63, {0, 0}, {TEMP, DENS}, "c",
       {vars_on({1}, 10, {1}), vars_on({1}, 13, {1}),
        {str("compute complex") + i32(1), i32(0)},
        {ints({1}) + i32(10) + i32(13) + f32(ldexpf(1.0f, -126)) + i32(1) + str("c") + i32(-1),
         ok2}}, 0},
      {"TensorVonMises of six", 68, {0, 0, 0, 3, 3, 3}, {TEMP, DENS, ENERGY, 1, 2, 3}, "vm",
       {vars_on({1}, 10, {1}), vars_on({1}, 13, {1}), vars_on({1}, 14, {1}),
        {str("compute von mises") + i32(1), i32(0)},
        {ints({1}) + ints({10, 13, 14, -1, -1, -1}) + i32(1) + str("vm") + i32(-1), ok2}}, 0},
      {"TensorComponent row 2.7", 71, {11, 3, 3}, {STRESS, 2.7f, 1}, "tc",
       {{str("compute tensor component") + i32(1), i32(0)},
        {ints({1}) + ints({12, 2, 1}) + i32(1) + str("tc") + i32(-1), ok2}}, 0},
      {"TensorComponent row 0.5", 71, {11, 3, 3}, {STRESS, 0.5f, 1}, "tc", {}, 6},
      {"TensorVonMises of two", 68, {0, 0}, {TEMP, DENS}, "vm",
       {vars_on({1}, 10, {1}), vars_on({1}, 13, {1})}, 6},
      {"DensityNorm, layout E", 37, {0, 3}, {DENS, 2.0f}, "dn",
       {vars_on({1}, 13, {1}),
        {str("compute plot3d scalar") + i32(37) + i32(1), i32(0)},
        {ints({1}) + i32(-1) + i32(-1) + i32(13) + i32(-1) + f32(0) + f32(0) + f32(2.0f) + f32(0) +
             f32(0) + f32(0) + i32(1) + str("dn") + i32(-1), ok2}}, 0},
      {"Entropy, layout D", 36, {3, 0, 1, 3, 3, 3, 3}, {1.2f, ENERGY, VEL, 1.4f, 287, 1.1f, 340},
       "en",
       {vars_on({1}, 14, {1}), vars_on({1}, 11, {1}),
        {str("compute plot3d scalar") + i32(36) + i32(1), i32(0)},
        {ints({1}) + i32(11) + i32(14) + i32(-1) + i32(-1) + f32(1.4f) + f32(1.2f) + f32(1.1f) +
             f32(340) + f32(0) + f32(287) + i32(1) + str("en") + i32(-1), ok2}}, 0},
      {"Flow with the plane's normal", 3, {1}, {VEL}, nullptr,
       {vars_on({1}, 11, {1}), {str("compute flow") + i32(1), i32(0)},
        {ints({1}) + i32(-1) + normal + i32(11), i32(0)},
        {i32(0), f32(3.0f) + i32(0)}}, 4},
      {"Moment at the cursor", 58, {1, 9}, {VEL, 2}, "m",
       {vars_on({1}, 11, {1}), {str("compute moment") + i32(1), i32(0)},
        {ints({1}) + i32(-1) + f32(1.5f) + f32(2.5f) + f32(-1.0f) + i32(2) + i32(11) + i32(1) +
             str("m"), i32(0) + f32(4.0f) + i32(0)}}, 0},
      {"Normal reads one reply", 27, {}, {}, "n",
       {{str("compute normal") + i32(1), i32(0)},
        {ints({1}) + i32(1) + str("n") + i32(-1), i32(9)}}, 0},
      {"SpaMean over 2D parts of a 3D model", 12, {0}, {TEMP}, nullptr,
       {vars_on({1}, 10, {1}), {str("spatial mean") + i32(1) + ints({1}), i32(0)}}, 29},
      {"a refused request", 13, {1}, {VEL}, "s",
       {vars_on({1}, 11, {1}), {str("compute speed") + i32(1), i32(-1)}}, 6},
      {"a failed computation", 13, {1}, {VEL}, "s",
       {vars_on({1}, 11, {1}), {str("compute speed") + i32(1), i32(0)},
        {ints({1}) + i32(11) + i32(1) + str("s") + i32(-1), i32(-1) + i32(-1)}}, 6},
  };
  // Every row gets a new server on case 0, whose script starts with the confirmation of part 1. A
  // row with no steps therefore states that nothing follows that confirmation.
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    CaseLink &a = connect_case(0);
    ScriptedCase s(&a.peer, confirmed({1}, {1}) + c.steps);
    Outcome o = call(c.code, c.name, {1}, c.kinds, c.values);
    EXPECT_EQ(s.finish(), "");
    EXPECT_EQ(o.rc, c.rc);
    // The row's link is closed and case 0 marked as gone, so that the next row can connect it
    // afresh.
    ccend(a.ch);
    Case_info[0].active = 0;
    Online[1] = 0;
  }
}

// Parts 1 and 3 lie on different cases, and a constant needs a single case. The scripts hold just
// one part check, which the later check_back_parts call must use up; any message from do_func
// would take its place and break the match.
TEST_F(GenFunc, ConstantsOfTwoCasesAreRefusedBeforeAnythingIsSent) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ScriptedCase s0(&a.peer, confirmed({1}, {1})), s1(&b.peer, confirmed({1}, {0}));
  EXPECT_EQ(call(0, nullptr, {1, 3}, {}, {}).rc, CALC_MANY_CASES);
  // The next exchange is the first either server sees.
  int flags[1];
  int one = 1;
  // The answers of both servers are merged: case 0 says 1 and case 1 says 0 for part 1, and the
  // flag ends up as 1.
  EXPECT_EQ(check_back_parts(1, &one, flags), 1);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(s1.finish(), "");
  EXPECT_EQ(flags[0], 1);
}

// The parts are handled case by case, and both servers confirm each group, so case 0 sees part 3's
// check after its own computation. The velocity check drops part 2, so the density check already
// carries part 1 alone. The request puts density before velocity, the reverse of the argument
// order.
TEST_F(GenFunc, TwoCasesEachComputeWithTheirOwnIds) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  // Case 0 holds parts 1 and 2, case 1 part 3; "density" exists on case 0
  // only, so case 1's part disappears in the variable check.
  ScriptedCase s0(&a.peer,
                  confirmed({1, 2}, {1, 1}) +
                      std::vector<CaseStep>{vars_on({1, 2}, 11, {1, 0}),
                                            vars_on({1}, 13, {1}),
                                            {str("compute kinenergy") + i32(1), i32(0)},
                                            {ints({1}) + i32(13) + f32(0) + i32(11) + i32(1) +
                                                 str("ke") + i32(-1),
                                             i32(0) + i32(0)}} +
                      confirmed({3}, {0}));
  // The check with id -1 empties case 1's part list, so no compute header follows on this server.
  // The call as a whole still returns CALC_OK.
  ScriptedCase s1(&b.peer, confirmed({1, 2}, {0, 0}) + confirmed({3}, {1}) +
                               std::vector<CaseStep>{vars_on({3}, 31, {1}), vars_on({3}, -1, {0})});
  Outcome o = call(5, "ke", {1, 2, 3}, {1, 0}, {VEL, DENS});
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(s1.finish(), "");
  EXPECT_EQ(o.rc, CALC_OK);
}

TEST_F(GenFunc, TheVariableLimitEndsTheCallBeforeTheRequest) {
  CaseLink &a = connect_case(0);
  // The limit is tested only after the part and variable checks, so the script still holds both
  // but no compute header.
  Var_avail_scl = CALC_VAR_LIMIT;
  ScriptedCase s(&a.peer, confirmed({1}, {1}) + std::vector<CaseStep>{vars_on({1}, 11, {1})});
  EXPECT_EQ(call(2, "d", {1}, {1}, {VEL}).rc, CALC_TOO_MANY);
  EXPECT_EQ(s.finish(), "");
  EXPECT_STREQ(calc_result_message(CALC_TOO_MANY), "Exceeded maximum number of variables.");
}

// Part 1 on case 0 receives values of TEMP from case 1. The case argument counts from 1, so 2
// means case index 1, and the query carries that case's id 30 and its two time steps.
TEST_F(GenFunc, CaseMapLinksTheTwoServersOnce) {
  static float times[2] = {0.0f, 1.0f};
  Timeset_rec set{};
  set.time_count = 2;
  set.times = times;
  set.case_index = 1;
  // Timesets[0] will point at a local record, so the old pointer has to be put back before the
  // test returns.
  Timeset_rec *keep = Timesets[0];
  Timesets[0] = &set;
  Variables[TEMP].timeset_flags[1] = 2;
  Variables[TEMP].model_timeset[1] = 0;
  // With no links on record, the first call has to make one. The connection count may hold entries
  // from earlier tests, so it is compared with a starting value and not with a fixed number.
  initialize_connection_map();
  const int history = Number_CaseMap_connections;
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ScriptedCase target(&a.peer, confirmed({1}, {1}) +
                                   std::vector<CaseStep>{
                                       {str("compq server connect") + i32(Server_port) +
                                            str("hostB"),
                                        i32(0) + i32(5)},
                                       {str("compute comp query") + i32(1), i32(0)},
                                       {ints({1}) + i32(30) + i32(0) + i32(2), i32(0)},
                                       {floats({0.0f, 1.0f}) + i32(5) + i32(1) + str("tmap") +
                                            i32(-1),
                                        i32(0)}} +
                                   confirmed({3}, {0}));
  // The source gives its host name and starts listening; the target then connects to that name and
  // port. The 5 in the target's reply is the link number, which the client stores and sends with
  // the time values.
  ScriptedCase source(&b.peer, confirmed({1}, {0}) +
                                   std::vector<CaseStep>{
                                       {str("return hostname"), str("hostB")},
                                       {str("compq server listen") + i32(Server_port), i32(0)}} +
                                   confirmed({3}, {1}));
  Outcome o = call(76, "tmap", {1}, {3, 0}, {2, TEMP});
  // A case number without a connected server.
  EXPECT_EQ(call(76, "x", {3}, {3, 0}, {17, TEMP}).rc, CALC_CASEMAP_CASE);
  EXPECT_EQ(target.finish(), "");
  EXPECT_EQ(source.finish(), "");
  Timesets[0] = keep;
  EXPECT_EQ(o.rc, CALC_OK);
  // The link can be looked up in either direction, yet it adds only one entry to the count.
  EXPECT_EQ(get_servertoserver_connect(0, 1), 5);
  EXPECT_EQ(get_servertoserver_connect(1, 0), 5);
  EXPECT_EQ(Number_CaseMap_connections, history + 1);
}

TEST_F(GenFunc, RestoredLinksAreMadeAgainOnce) {
  initialize_connection_map();
  Number_CaseMap_connections = 0;
  // Case 1 is recorded as the connecting side and case 0 as the listening side. Clearing the map
  // below forgets link number 3 but keeps the recorded pair.
  record_servertoserver_connect(1, 0, 3);
  EXPECT_EQ(Number_CaseMap_connections, 1);
  initialize_connection_map();  // the servers are new processes after a restore
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ScriptedCase source(&a.peer, {{str("return hostname"), str("hostA")},
                                {str("compq server listen") + i32(Server_port), i32(0)}});
  ScriptedCase target(&b.peer,
                      {{str("compq server connect") + i32(Server_port) + str("hostA"),
                        i32(0) + i32(7)}});
  EXPECT_EQ(reestablish_servertoserver_connect(), 1);
  EXPECT_EQ(source.finish(), "");
  EXPECT_EQ(target.finish(), "");
  // The link number is the 7 from the new reply, not the recorded 3.
  EXPECT_EQ(get_servertoserver_connect(0, 1), 7);
  // The pair is recorded once, however often it is made again.
  EXPECT_EQ(Number_CaseMap_connections, 1);
  EXPECT_EQ(reestablish_servertoserver_connect(), 1);  // nothing left to make
}

// Flag value 4 gives no usable time steps here, whereas the linking test sets 2. The call fails
// right after the part check, before the servers are asked for a host name or a link.
TEST_F(GenFunc, CaseMapOfAVariableWithoutModelTimesSendsNothing) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  Variables[TEMP].timeset_flags[1] = 4;
  initialize_connection_map();
  ScriptedCase s0(&a.peer, confirmed({1}, {1})), s1(&b.peer, confirmed({1}, {0}));
  EXPECT_EQ(call(76, "tmap", {1}, {3, 0}, {2, TEMP}).rc, CALC_FAILED);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(s1.finish(), "");
}

// The reply to the first request gives mode 2 and one entry, id 15. The added part 1 joins it with
// type -3, and the server returns the pair in a new order, part first. The execute request must
// use that order and the server's ids.
TEST_F(GenFunc, DependencyRunAsksExecutesAndRefetches) {
  CaseLink &a = connect_case(0);
  ScriptedCase s(&a.peer,
                 {{str("part var depend") + i32(1) + ints({1}),
                   i32(2) + i32(1) + ints({15}) + ints({0})},
                  {str("var depend info") + i32(2) + ints({15, 1}) + ints({0, -3}),
                   i32(2) + ints({1, 15}) + ints({-3, 0})},
                  {str("execute dependency list") + i32(2) + ints({1, 15}) + ints({-3, 0})},
                  {str("check nvc exists") + i32(15) + i32(0), i32(1) + i32(2) + ints({2, 1})}});
  int one = 1;
  EXPECT_EQ(check_var_part_dependency(1, &one), 1);
  add_part_to_dependency_list(1);
  EXPECT_EQ(dependency_list().mode, 2);
  update_var_part_dependency();
  const Dependency_list_rec &l = dependency_list();
  ASSERT_EQ(l.count, 2);
  EXPECT_EQ(l.ids[1], T2);  // the server's id 15 is the client's t2
  // A leftover value that the run must reset to -1, so that data from before the recomputation is
  // not taken as current.
  Variables[T2].static_step = 3.0f;
  testing::internal::CaptureStdout();
  EXPECT_EQ(execute_and_update_dependency(), 2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.finish(), "");
  EXPECT_EQ(Variables[T2].static_step, -1.0f);
  ASSERT_EQ(Variables[T2].computed_part_cnt, 2);
  EXPECT_EQ(Variables[T2].computed_parts[0], 2);
  // Reading the flag clears it, so the second call returns 0.
  EXPECT_EQ(i_need_to_update_variable_ui(), 1);
  EXPECT_EQ(i_need_to_update_variable_ui(), 0);
  // The part array was allocated during the refetch. It is released here and the pointer cleared,
  // so that the table keeps no dangling address.
  free(Variables[T2].computed_parts);
  Variables[T2].computed_parts = nullptr;
}

// The empty reply leaves mode 0, so the update must stay silent. The part check that follows
// proves it, as it has to be the next message the server receives.
TEST_F(GenFunc, AListWithoutDependencyInformationIsNotSentOn) {
  CaseLink &a = connect_case(0);
  ScriptedCase s(&a.peer, {{str("part var depend") + i32(1) + ints({2}), i32(0) + i32(0)},
                           {str("check back parts") + i32(0), i32(-1)}});
  int two = 2;
  EXPECT_EQ(check_var_part_dependency(1, &two), 0);
  update_var_part_dependency();  // mode 0: nothing asked
  int flags[1];
  // A header answered with -1 makes the check return -1, and no list of ids is sent after it.
  EXPECT_EQ(check_back_parts(0, nullptr, flags), -1);
  EXPECT_EQ(s.finish(), "");
}

}  // namespace

// The variable table made from two scripted case servers: rows merged by
// name and kind, element and node namesakes kept apart, repeated constants
// named per case, what the user attached carried over a rebuild, a failed
// rebuild leaving the table as it was, and activation sending its requests
// to both servers with the values landing in the part arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../anim/time_script.h"
#include "../data/data_fixture.h"
#include "client/command_dlog.h"
#include "model/palette.h"
#include "parts/read_bkup.h"
#include "record_capture.h"
#include "model/part_attr.h"
#include "render/start_screen.h"
#include "variables/var_activate.h"
#include "variables/var_gather.h"
#include "variables/variables.h"

using namespace qtest;

namespace {

// The number case 0 gives when asked for its undefined value. The first rebuild must leave exactly
// this in Undefined.
const float Undef = -1.0e30f;

// A variable as a server lists it. In these tests order 4 goes with values per node and order 1
// with values per element, and that difference alone keeps two variables of one name in separate
// rows.
struct Var {
  std::string name;
  int order;
};

// A "get case variables" reply: scalars, vectors, constants, complex
// scalars, complex vectors, tensors.
Bytes case_variables(const std::vector<Var> &scalars, const std::vector<std::string> &constants,
                     const std::vector<Var> &complex_scalars = {},
                     const std::vector<Var> &vectors = {}) {
  // Each list begins with its count, so an empty one is a single zero. For example, {{"pressure",
  // 4}} with no constants gives 1, "pressure", 4 and then five zeros. Constants are sent as bare
  // names, without an order.
  Bytes b = i32((int)scalars.size());
  for (const Var &v : scalars) b = b + str(v.name) + i32(v.order);
  b = b + i32((int)vectors.size());
  for (const Var &v : vectors) b = b + str(v.name) + i32(v.order);
  b = b + i32((int)constants.size());
  for (const std::string &c : constants) b = b + str(c);
  b = b + i32((int)complex_scalars.size());
  for (const Var &v : complex_scalars) b = b + str(v.name) + i32(v.order);
  return b + i32(0) + i32(0);
}

// One record of a "get results" reply. The defaults describe a plain scalar that is neither
// computed nor taken from a complex variable. scalar_record(3, {"pressure", 4}, 2, 11) gives 3, 0,
// -1, 0, 2, 11, 4, "pressure".
Bytes scalar_record(int number, const Var &v, int word = 0, int set = -1, int cpart = 0,
                    int cnumber = -1, int computed = 0) {
  Bytes b = i32(number) + i32(cpart) + i32(cnumber) + i32(computed) + i32(word);
  // The set number is present only when bit 2 of the word is on. The reader decides by the same
  // bit, so a number sent without it, or left out with it, would shift the order and the name that
  // follow.
  if (word & 2) b = b + i32(set);
  return b + i32(v.order) + str(v.name);
}
// A constant has no order field, so its name comes straight after three numbers.
Bytes constant_record(int number, const std::string &name) {
  return i32(number) + i32(0) + i32(0) + str(name);
}
// Differs from a scalar record by a float in front of the order. The client keeps that float as
// complex_param.
Bytes complex_record(int number, const Var &v, float param) {
  return i32(number) + i32(2) + i32(0) + f32(param) + i32(v.order) + str(v.name);
}

// "get results" counts: scalars, vectors, tensors, constants, complex
// scalars, complex vectors.
Bytes counts(int scalars, int constants, int complex_scalars = 0, int vectors = 0) {
  // The arguments are not in the order of the wire: vectors is the last argument but the second
  // number sent. counts(2, 1) gives 2, 0, 0, 1, 0, 0. The records that follow must match these
  // counts, since nothing else tells the reader where they end.
  return i32(scalars) + i32(vectors) + i32(0) + i32(constants) + i32(complex_scalars) + i32(0);
}

// Fixture for building the variable table with get_the_results. For a rebuild each connected
// server is asked for its variable lists, then for the records with its own numbers, and at the
// end for the current time again. Most tests first make the two-case table and then script what a
// later action may send to each server.
class VarGather : public ReadingTest {
 protected:
  // The reading fixture starts every test with no table, as at start-up:
  // the rebuild makes Coordinates and Time first.
  void SetUp() override {
    ReadingTest::SetUp();
    cmd_select_reset();
  }
  // Gives the index of the row with this name, or -1 when there is none, so it may index Variables
  // only for a name known to be there. A rebuild can move rows, so the index must be asked for
  // again after one.
  int row(const char *name) { return varindx_by_name(name); }
  // The two-case example: pressure on both, temperature per node on case 0
  // and per element on case 1, a constant area on both.
  std::string two_case_rebuild(CaseLink &a, CaseLink &b, bool undefined_asked = true) {
    // Only case 0 gets the question about the undefined value, and only in a first rebuild: the
    // later rebuilds in these tests are scripted without it.
    std::vector<CaseStep> s0, s1;
    if (undefined_asked) s0.push_back({str("send undef value"), f32(Undef)});
    s0.push_back({str("get case variables"),
                  case_variables({{"pressure", 4}, {"temperature", 4}}, {"area"})});
    s1.push_back({str("get case variables"),
                  case_variables({{"pressure", 4}, {"temperature", 1}}, {"area"})});
    // The servers number their variables independently: pressure is 3 here and 6 on case 1. Its
    // word 2 brings in the time set 11, while the record from case 1 has neither.
    s0.push_back({str("get results"), counts(2, 1) + scalar_record(3, {"pressure", 4}, 2, 11) +
                                          scalar_record(4, {"temperature", 4}) +
                                          constant_record(5, "area")});
    s1.push_back({str("get results"), counts(2, 1) + scalar_record(6, {"pressure", 4}) +
                                          scalar_record(7, {"temperature", 1}) +
                                          constant_record(8, "area")});
    // The rebuilt table ends with the current time made active again.
    s0.push_back(active_time_nodata(Current_time));
    s1.push_back(active_time_nodata(Current_time));
    // Both scripts must be complete and running before the rebuild starts, because get_the_results
    // waits for their answers.
    ScriptedCase p0(&a.peer, s0), p1(&b.peer, s1);
    // The result is kept in a member because the return value is already used for the complaints
    // of the two scripts. An empty string means both saw exactly what was expected.
    result_ = get_the_results();
    std::string f0 = p0.finish(), f1 = p1.finish();
    return f0 + f1;
  }
  int result_ = 0;
};

// Checks the merge row by row. Pressure has the same kind on both cases and shares a row.
// Temperature is per node on case 0 and per element on case 1, so the second becomes
// E_temperature. Constants are not shared, so the second area takes the suffix _C2. Three scalars,
// two constants, Coordinates and Time make seven rows.
TEST_F(VarGather, TwoCasesMakeOneRowPerNameAndKind) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ASSERT_EQ(two_case_rebuild(a, b), "");
  ASSERT_EQ(result_, 1);
  EXPECT_EQ(Undefined, Undef);
  struct Want {
    const char *name;
    int type, s0, s1;
  } want[] = {{"pressure", 0, 3, 6},  {"temperature", 0, 4, -1}, {"E_temperature", 0, -1, 7},
              {"area", -1, 5, -1},    {"area_C2", -1, -1, 8},    {"Coordinates", 2, 0, 0},
              {"Time", 3, 0, 0}};
  ASSERT_EQ(Var_avail_cnt, 7);
  std::set<int> ids;
  for (int r = 0; r < 7; r++) {
    SCOPED_TRACE(want[r].name);
    const Variable_rec &v = Variables[r];
    EXPECT_STREQ(v.name, want[r].name);
    EXPECT_EQ(v.type, want[r].type);
    EXPECT_EQ(v.server_id[0], want[r].s0);
    EXPECT_EQ(v.server_id[1], want[r].s1);
    // Cases that are not connected hold -1 in the servers' variables. Coordinates and Time, types
    // 2 and 3, have 0 for every case.
    for (int c = 2; c < MAX_CASES; c++) EXPECT_EQ(v.server_id[c], want[r].type >= 2 ? 0 : -1);
    // uniq_id follows the row, while id belongs to the variable and stays with it when the row
    // moves.
    EXPECT_EQ(v.uniq_id, r);
    ids.insert(v.id);
  }
  EXPECT_EQ(ids.size(), 7u) << "every row keeps an id of its own";
  EXPECT_EQ(Variables[5].id, 0);  // Coordinates and Time keep theirs
  EXPECT_EQ(Variables[6].id, 1);
  EXPECT_EQ(Variables[row("E_temperature")].order, 1);
  EXPECT_EQ(Element_variables_exist, 1);
  EXPECT_EQ(Var_avail_scl, 3);
  EXPECT_EQ(Var_avail_cons, 2);
  // The flags are kept per case: 2 is the word in the record from case 0, and case 1 sent 0.
  EXPECT_EQ(Variables[row("pressure")].timeset_flags[0], 2);
  EXPECT_EQ(Variables[row("pressure")].timeset_flags[1], 0);
  // Three scalars and two constants: Coordinates and Time are not counted.
  EXPECT_EQ(how_many_avail_variables(1), 5);
  // Case 1 does hold a temperature, but in the row E_temperature, so the plain name must not be
  // found for it.
  EXPECT_EQ(varindx_by_namecase("temperature", 1), -1);
  for (int r = 0; r < 5; r++) EXPECT_EQ(Variables[r].active, 0) << r;
}

// One command has to reach both servers, each with its own number for pressure. Part 1 belongs to
// case 0 and part 2 to case 1, yet both servers are asked about both parts, and each sends values
// for its own part only: three from case 0 and two from case 1.
TEST_F(VarGather, ActivatingSendsEachCaseItsRequestsAndTheValuesLand) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ASSERT_EQ(two_case_rebuild(a, b), "");
  Part_rec *p1 = model_part(1, "wing", 0);
  Part_rec *p2 = model_part(2, "tail", 1);
  ASSERT_TRUE(p1 && p2);
  p1->node_count = 3;
  p2->node_count = 2;
  // The palette total before activation becomes the key of the new palette, so it must be read
  // before the command runs.
  const int keys = Fncedt_tot_pals;
  const Bytes load = str("load scalar parts") + i32(2) + ints({1, 2}) + ints({0, 0});
  ScriptedCase s0(&a.peer, {{str("add scalar") + i32(3), i32(1)},
                            {load + i32(3), ints({0, -1}) + ints({0, 0}) + ints({3, 0}) +
                                                ints({0, 1}) + ints({1, 0}) + i32(0) +
                                                floats({1.5f, 2.5f}) + floats({3.5f})},
                            {str("sminm") + i32(3), f32(0) + f32(5)}});
  ScriptedCase s1(&b.peer, {{str("add scalar") + i32(6), i32(1)},
                            {load + i32(6), ints({-1, 0}) + ints({0, 0}) + ints({0, 2}) +
                                                ints({1, 0}) + ints({0, 1}) + i32(0) +
                                                floats({7.0f, 8.0f})},
                            {str("sminm") + i32(6), f32(-2) + f32(3)}});
  EXPECT_GE(cmd_process("variables: activate pressure"), 0);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(s1.finish(), "");
  const Variable_rec &v = Variables[row("pressure")];
  EXPECT_EQ(v.active, 1);
  EXPECT_EQ(v.loaded[0], 1);
  EXPECT_EQ(v.loaded[1], 1);
  EXPECT_EQ(v.palette_id, keys);
  EXPECT_EQ(Fncedt_tot_pals, keys + 1);
  // The new palette spreads its levels over both cases' ranges together.
  Palette_rec *pal = nullptr;
  ASSERT_EQ(find_palette(keys, 0, &pal), 1);
  // Case 0 reports 0 to 5 and case 1 reports -2 to 3, so together the range is -2 to 5. Five
  // levels make four steps of 7 / 4 = 1.75, which gives -2, -0.25, 1.5, 3.25 and 5.
  EXPECT_EQ(std::vector<float>(pal->values, pal->values + pal->levels),
            (std::vector<float>{-2, -0.25f, 1.5f, 3.25f, 5}));
  ASSERT_NE(p1->scalars[v.id], nullptr);
  ASSERT_NE(p2->scalars[v.id], nullptr);
  // One value per node, held by node number.
  EXPECT_EQ(p1->scalars[v.id][1], 1.5f);
  EXPECT_EQ(p1->scalars[v.id][2], 2.5f);
  EXPECT_EQ(p1->scalars[v.id][3], 3.5f);
  EXPECT_EQ(p2->scalars[v.id][1], 7.0f);
  EXPECT_EQ(p2->scalars[v.id][2], 8.0f);
  // Each server's flags reach only the part it answered for last.
  EXPECT_EQ(p1->var_defined[v.id], 0);  // case 1 said "none" for part 1
  EXPECT_EQ(p2->var_defined[v.id], 1);

  // Activating it again sends nothing and records nothing.
  ScriptedCase quiet0(&a.peer, {}), quiet1(&b.peer, {});
  // The empty scripts accept no request, so this passes only if the variable is recognised as
  // already active.
  EXPECT_GE(cmd_process("variables: activate pressure"), 0);
  EXPECT_EQ(quiet0.finish(), "");
  EXPECT_EQ(quiet1.finish(), "");
  EXPECT_TRUE(a.peer.quiet(50));
}

// A rebuild makes the rows anew, so the active flag, the palette and the id have to be carried
// over by variable and not by row. Density is put in front to move temperature from row 1 to row
// 2, where a copy by row would give its settings to the wrong variable.
TEST_F(VarGather, WhatTheUserAttachedFollowsTheVariableAcrossARebuild) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ASSERT_EQ(two_case_rebuild(a, b), "");
  Variable_rec &t = Variables[row("temperature")];
  t.active = 1;
  t.palette_id = 7;
  // The id is copied now because t refers to a place in the table, which may hold another variable
  // after the rebuild.
  const int id = t.id;
  // The second rebuild: case 0 now offers a new scalar before temperature,
  // which moves temperature's row.
  ScriptedCase p0(&a.peer,
                  {{str("get case variables"),
                    case_variables({{"density", 4}, {"pressure", 4}, {"temperature", 4}}, {})},
                   {str("get results"), counts(3, 0) + scalar_record(1, {"density", 4}) +
                                            scalar_record(3, {"pressure", 4}) +
                                            scalar_record(4, {"temperature", 4})},
                   active_time_nodata(Current_time)});
  // Case 1 now offers nothing, so E_temperature and both constants go. Three scalars with
  // Coordinates and Time leave five rows.
  ScriptedCase p1(&b.peer, {{str("get case variables"), case_variables({}, {})},
                            {str("get results"), counts(0, 0)}, active_time_nodata(Current_time)});
  ASSERT_EQ(get_the_results(), 1);
  EXPECT_EQ(p0.finish() + p1.finish(), "");
  ASSERT_EQ(Var_avail_cnt, 5);
  const Variable_rec &moved = Variables[row("temperature")];
  EXPECT_EQ(row("temperature"), 2);
  EXPECT_EQ(moved.active, 1);
  EXPECT_EQ(moved.palette_id, 7);
  EXPECT_EQ(moved.id, id);
  const Variable_rec &fresh = Variables[row("density")];
  // A variable that was not in the old table starts inactive and without a palette, whatever its
  // row held before.
  EXPECT_EQ(fresh.active, 0);
  EXPECT_EQ(fresh.palette_id, 0);
  std::set<int> ids;
  for (int r = 0; r < Var_avail_cnt; r++) ids.insert(Variables[r].id);
  // Density needs an id that differs from those carried over, since values are stored under the
  // id.
  EXPECT_EQ(ids.size(), 5u);
  // The last variable per element left with case 1, so the flag must go back to 0 and not keep its
  // earlier 1.
  EXPECT_EQ(Element_variables_exist, 0);
}

// The new table may replace the old one only after each server has answered in full. Case 0
// answers completely here and case 1 breaks off, so a table changed case by case would show up as
// half new.
TEST_F(VarGather, AFailedRebuildLeavesTheTableAsItWas) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ASSERT_EQ(two_case_rebuild(a, b), "");
  Variables[row("pressure")].active = 1;
  Variables[row("pressure")].palette_id = 4;
  // The copy is taken after the active flag and the palette are set, so the comparison covers them
  // too.
  const std::vector<Variable_rec> before(Variables, Variables + Var_avail_cnt);
  // Case 1 closes the link in the middle of its "get results" reply.
  CaseStep cut{str("get results"), counts(1, 0) + i32(6)};
  cut.close_after = true;
  ScriptedCase p0(&a.peer, {{str("get case variables"), case_variables({{"pressure", 4}}, {})},
                            {str("get results"), counts(1, 0) + scalar_record(3, {"pressure", 4})}});
  // Neither script ends with the active time request, because a failed rebuild stops before it.
  ScriptedCase p1(&b.peer, {{str("get case variables"), case_variables({{"pressure", 4}}, {})}, cut});
  testing::internal::CaptureStderr();
  EXPECT_EQ(get_the_results(), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(p0.finish() + p1.finish(), "");
  EXPECT_NE(err.find("get_the_results: failed to read complex_type.\n"), std::string::npos) << err;
  ASSERT_EQ(Var_avail_cnt, (int)before.size());
  // Comparing bytes also finds a pointer exchanged for one to an equal text, which a comparison of
  // names would miss.
  EXPECT_EQ(memcmp(Variables, before.data(), sizeof(Variable_rec) * before.size()), 0);
}

// Two rules in one table: how a repeated constant with a long name gets its suffix, and how a part
// of a complex variable finds its source. The record of wave_mod on case 0 names the source by
// server number 9, which must become the client's id of wave.
TEST_F(VarGather, ConstantNamesAndComplexSources) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  const std::string long_name = "a_seventeen_chars";  // 17 characters
  ScriptedCase p0(&a.peer,
                  {{str("send undef value"), f32(Undef)},
                   {str("get case variables"),
                    case_variables({{"wave_mod", 4}}, {long_name, "g"}, {{"wave", 4}})},
                   {str("get results"),
                    counts(1, 2, 1) + complex_record(9, {"wave", 4}, 0.25f) +
                        scalar_record(2, {"wave_mod", 4}, 0, -1, 1, 9, 2) +
                        constant_record(3, long_name) + constant_record(4, "g")},
                   active_time_nodata(Current_time)});
  // Case 1 gives 5 as the source of wave_mod but lists no complex variable. Looking it up would
  // fail and print a line, which is why standard output is captured and must stay empty.
  ScriptedCase p1(&b.peer,
                  {{str("get case variables"), case_variables({{"wave_mod", 4}}, {long_name})},
                   {str("get results"),
                    counts(1, 1) + scalar_record(2, {"wave_mod", 4}, 0, -1, 1, 5, 2) +
                        constant_record(3, long_name)},
                   active_time_nodata(Current_time)});
  testing::internal::CaptureStdout();
  ASSERT_EQ(get_the_results(), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(p0.finish() + p1.finish(), "");
  // Case 1 only adds its number to the row case 0 made: no source is
  // looked for again.
  EXPECT_EQ(out, "");
  const Variable_rec &mod = Variables[row("wave_mod")];
  EXPECT_EQ(mod.complex_part, 1);
  EXPECT_EQ(mod.complex_id, Variables[row("wave")].id);
  EXPECT_EQ(mod.computed, 2);
  EXPECT_EQ(Variables[row("wave")].complex_param, 0.25f);
  EXPECT_EQ(Variables[row("wave")].real_valued, 0);
  EXPECT_GE(row("a_seventeen_chars"), 0);
  // The 17 characters are cut to 16 and "_C2" is added, 19 in all. The first constant keeps its
  // full name because it needs no suffix.
  EXPECT_GE(row("a_seventeen_char_C2"), 0) << "first 16 characters, then the suffix";
  EXPECT_GE(row("g"), 0);

  // A modulus whose complex variable the case does not hold: no source
  // (-1, not the Coordinates row's id 0) and one line.
  ScriptedCase q0(&a.peer, {{str("get case variables"), case_variables({{"x_mod", 4}}, {})},
                            {str("get results"), counts(1, 0) + scalar_record(2, {"x_mod", 4}, 0, -1, 1, 42)},
                            active_time_nodata(Current_time)});
  ScriptedCase q1(&b.peer, {{str("get case variables"), case_variables({}, {})},
                            {str("get results"), counts(0, 0)}, active_time_nodata(Current_time)});
  testing::internal::CaptureStdout();
  // A missing source does not fail the rebuild: the result is still 1 and the row is made.
  ASSERT_EQ(get_the_results(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in return_var_id_from_case_complex_id....\n");
  EXPECT_EQ(q0.finish() + q1.finish(), "");
  EXPECT_EQ(Variables[row("x_mod")].complex_id, -1);
}

// Follows one deactivation from the survey to the fresh table. Temperature has a server number on
// case 0 only, so the survey, the dependency question and the unload go there, while case 1 is
// asked just for its lists and records again.
TEST_F(VarGather, DeactivatingByCommandUnloadsAndReadsTheTableAgain) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ASSERT_EQ(two_case_rebuild(a, b), "");
  Variables[row("temperature")].active = 1;
  // The flags are set by hand to skip the activation exchange. The loaded flag stands for values
  // held by server 0, which the "delete scalar" request then releases.
  Variables[row("temperature")].loaded[0] = 1;
  const Bytes again0 = case_variables({{"pressure", 4}, {"temperature", 4}}, {"area"});
  // Nothing is computed from temperature (the survey and the dependency
  // question come first), then it is unloaded and the table read again.
  ScriptedCase p0(&a.peer, {{str("var depend list") + i32(1) + ints({4}) + ints({0}),
                             i32(0) + ints({}) + ints({})},
                            {str("var depend info") + i32(1) + ints({4}) + ints({0}), i32(0)},
                            {str("delete scalar") + i32(4)},
                            {str("get case variables"), again0},
                            {str("get results"), counts(2, 1) + scalar_record(3, {"pressure", 4}) +
                                                     scalar_record(4, {"temperature", 4}) +
                                                     constant_record(5, "area")},
                            active_time_nodata(Current_time)});
  ScriptedCase p1(&b.peer, {{str("get case variables"),
                             case_variables({{"pressure", 4}, {"temperature", 1}}, {"area"})},
                            {str("get results"), counts(2, 1) + scalar_record(6, {"pressure", 4}) +
                                                     scalar_record(7, {"temperature", 1}) +
                                                     constant_record(8, "area")},
                            active_time_nodata(Current_time)});
  // A padded name is found, as "activate" finds it.
  EXPECT_GE(cmd_process("variables: deactivate temperature   "), 0);
  EXPECT_EQ(p0.finish() + p1.finish(), "");
  EXPECT_EQ(Variables[row("temperature")].active, 0);

  // Coordinates cannot be deactivated: refused before anything is sent.
  ScriptedCase none0(&a.peer, {}), none1(&b.peer, {});
  // Coordinates does not come from a server's list, so there is nothing to unload. The command
  // fails and both empty scripts stay unused.
  EXPECT_EQ(cmd_process("variables: deactivate Coordinates"), -1);
  EXPECT_EQ(Command_proc_err, 1);
  EXPECT_EQ(none0.finish() + none1.finish(), "");
  EXPECT_TRUE(a.peer.quiet(50));
}

// A vector is coloured by magnitude or by one component, so activation makes four palettes that
// share a key and differ in the component number 0 to 3. The total of keys therefore grows by one,
// not four.
TEST_F(VarGather, AVectorGetsFourPalettesUnderOneKey) {
  CaseLink &a = connect_case(0);
  ScriptedCase rebuild(&a.peer, {{str("send undef value"), f32(Undef)},
                                 {str("get case variables"), case_variables({}, {}, {}, {{"velocity", 4}})},
                                 {str("get results"), counts(0, 0, 0, 1) + scalar_record(9, {"velocity", 4})},
                                 active_time_nodata(Current_time)});
  ASSERT_EQ(get_the_results(), 1);
  EXPECT_EQ(rebuild.finish(), "");
  const int key = Fncedt_tot_pals;
  // The four palettes share one ask of the range, each taking its component.
  ScriptedCase s0(&a.peer, {{str("add vector") + i32(9), i32(1)},
                            {str("vminm") + i32(9), f32(0) + f32(1) + f32(10) + f32(12) + f32(-3) + f32(-1) +
                                                        f32(0) + f32(2)}});
  testing::internal::CaptureStdout();
  EXPECT_GE(cmd_process("variables: activate velocity"), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s0.finish(), "");
  const Variable_rec &v = Variables[row("velocity")];
  EXPECT_EQ(v.active, 1);
  EXPECT_EQ(v.palette_id, key);
  EXPECT_EQ(Fncedt_tot_pals, key + 1) << "one key for the four components";
  const std::string line = "Created new palette for activated variable velocity.";
  ASSERT_NE(out.find(line), std::string::npos) << out;
  // The second search starts one character after the first hit, so it finds only a repeated
  // message.
  EXPECT_EQ(out.find(line, out.find(line) + 1), std::string::npos) << "the line once";
  for (int m : Data_actvar_modified) EXPECT_EQ(m, 1);
  // Magnitude, X, Y, Z: the ends of each palette's levels.
  const float ends[4][2] = {{0, 2}, {0, 1}, {10, 12}, {-3, -1}};
  for (int c = 0; c < 4; c++) {
    Palette_rec *p = nullptr;
    ASSERT_EQ(find_palette(key, c, &p), 1);
    EXPECT_FLOAT_EQ(p->values[0], ends[c][0]) << c;
    EXPECT_FLOAT_EQ(p->values[p->levels - 1], ends[c][1]) << c;
  }
}

// The loaded flags per case decide what is sent. Both variables are active and loaded on case 0,
// so it gets no request. Case 1 gets one for pressure under its own number 6, and none for
// temperature, where its server number is -1.
TEST_F(VarGather, ACaseConnectedLaterCatchesUpOnceWithWhatItHas) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ASSERT_EQ(two_case_rebuild(a, b), "");
  Variable_rec &p = Variables[row("pressure")], &t = Variables[row("temperature")];
  p.active = t.active = 1;
  p.loaded[0] = t.loaded[0] = 1;  // loaded on case 0 before case 1 came
  ScriptedCase s0(&a.peer, {}), s1(&b.peer, {{str("add scalar") + i32(6), i32(1)}});
  active_variables_update_case();
  EXPECT_EQ(s0.finish() + s1.finish(), "");
  EXPECT_EQ(p.loaded[1], 1);
  EXPECT_EQ(t.loaded[1], 0) << "case 1 does not hold temperature";
  ScriptedCase again0(&a.peer, {}), again1(&b.peer, {});
  // The first call set the loaded flag of pressure for case 1, so the same call now finds nothing
  // to do.
  active_variables_update_case();
  EXPECT_EQ(again0.finish() + again1.finish(), "");
  EXPECT_TRUE(b.peer.quiet(50)) << "nothing sent twice";
}

// Activates the whole table in row order: each scalar is added and its range asked for, and each
// constant is fetched as a value. The server's refusal of one constant must not stop or undo the
// others.
TEST_F(VarGather, ActivateAllRecordsOneLineAndAConstantComesByValue) {
  CaseLink &a = connect_case(0), &b = connect_case(1);
  ASSERT_EQ(two_case_rebuild(a, b), "");
  ScriptedCase s0(&a.peer, {{str("add scalar") + i32(3), i32(1)},
                            {str("sminm") + i32(3), f32(0) + f32(1)},
                            {str("add scalar") + i32(4), i32(1)},
                            {str("sminm") + i32(4), f32(0) + f32(1)},
                            {str("load 1 constant") + i32(5), i32(1) + f32(2.5f)}});
  // Case 1 refuses its constant: that one stays inactive, with no value.
  ScriptedCase s1(&b.peer, {{str("add scalar") + i32(6), i32(1)},
                            {str("sminm") + i32(6), f32(0) + f32(1)},
                            {str("add scalar") + i32(7), i32(1)},
                            {str("sminm") + i32(7), f32(0) + f32(1)},
                            {str("load 1 constant") + i32(8), i32(0)}});
  const int c2 = Variables[row("area_C2")].id;
  // The old value is kept so that the test can show that a refused constant leaves its entry, held
  // by id, untouched.
  const float before = Constant_values[c2];
  std::string err;
  const std::string rec = recorded_lines([&] {
    testing::internal::CaptureStderr();
    var_active_all(0);
    err = testing::internal::GetCapturedStderr();
  });
  EXPECT_EQ(s0.finish() + s1.finish(), "");
  // Replaying this one line activates the same variables again, so a further line per variable
  // would do the work twice.
  EXPECT_EQ(rec, "variables: activate_all\n") << "no line per variable";
  EXPECT_NE(err.find("Could not activate variable area_C2."), std::string::npos) << err;
  const Variable_rec &area = Variables[row("area")], &other = Variables[row("area_C2")];
  EXPECT_EQ(area.active, 1);
  EXPECT_EQ(area.loaded[0], 1);
  EXPECT_EQ(Constant_values[area.id], 2.5f);
  EXPECT_EQ(other.active, 0);
  EXPECT_EQ(other.loaded[1], 0);
  EXPECT_EQ(Constant_values[c2], before);
  for (const char *name : {"pressure", "temperature", "E_temperature"})
    EXPECT_EQ(Variables[row(name)].active, 1) << name;

  // From the command language nothing is recorded at all.
  ScriptedCase q0(&a.peer, {}), q1(&b.peer, {{str("load 1 constant") + i32(8), i32(0)}});
  testing::internal::CaptureStderr();
  EXPECT_EQ(recorded_lines([] { var_active_all(1); }), "");
  // The refusal prints its message again; the capture is ended here and the text dropped.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(q0.finish() + q1.finish(), "");
}

// A name just computed on the server is unknown to the client until the table is read again, so
// new_variable rebuilds first, then finds the row and activates it. The last number of the record
// for made is 1, which marks it as computed.
TEST_F(VarGather, ANewlyComputedVariableIsGatheredAndActivated) {
  CaseLink &a = connect_case(0);
  // The table is read twice with the same answers, so the lists and the records are built once and
  // used in both rounds.
  const Bytes lists = case_variables({{"pressure", 4}, {"made", 4}}, {});
  const Bytes records = counts(2, 0) + scalar_record(3, {"pressure", 4}) +
                        scalar_record(8, {"made", 4}, 0, -1, 0, -1, 1);
  // The table is read, the new variable's time set asked for; the client
  // knows no time set of that number, so the time steps and the table are read once more
  // before the variable is loaded.
  ScriptedCase s0(&a.peer, {{str("send undef value"), f32(Undef)},
                            {str("get case variables"), lists},
                            {str("get results"), records},
                            active_time_nodata(Current_time),
                            {str("send nvc timeset id") + i32(8), i32(-1)},
                            no_time_steps(),
                            {str("get case variables"), lists},
                            {str("get results"), records},
                            active_time_nodata(Current_time),
                            {str("add scalar") + i32(8), i32(1)},
                            {str("sminm") + i32(8), f32(0) + f32(1)}});
  // On success the new variable is active and its name is in Data_variable_name.
  EXPECT_EQ(new_variable("made"), 1);
  EXPECT_EQ(s0.finish(), "");
  const Variable_rec &v = Variables[row("made")];
  EXPECT_EQ(v.active, 1);
  EXPECT_EQ(v.computed, 1);
  EXPECT_STREQ(Data_variable_name, "made");

  ScriptedCase s1(&a.peer, {{str("get case variables"), lists}, {str("get results"), records},
                            active_time_nodata(Current_time)});
  // The table is read once, the name is not in it, and the call ends with -1. No time set is asked
  // for and nothing is loaded.
  EXPECT_EQ(new_variable("never_made"), -1);
  EXPECT_EQ(s1.finish(), "");
}

}  // namespace

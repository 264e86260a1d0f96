// The time-set table: the merged time line, the time-step dialogue with
// two scripted case servers and the rules sent back, a rule change sent by
// the "solution_time:" commands, bad rules replies, a full table, the
// undefined-variable test and the "timesets" archive section.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "forked.h"
#include "harness.h"
#include "model/part_table.h"
#include "time_fixture.h"

using namespace qtest;

namespace {

class TimesetTable : public TimeTest {};

TEST_F(TimesetTable, MergedTimeLine) {
  struct Set {
    int c;
    std::vector<float> times;
  };
  struct {
    const char *title;
    std::vector<Set> sets;
    std::vector<float> line;
  } cases[] = {
      {"no time set: one step at 0", {}, {0.0f}},
      {"close times of two sets merge", {{0, {0, 1, 2}}, {1, {0.0002f, 1, 3}}}, {0, 1, 2, 3}},
      {"close times of one set stay apart", {{0, {0, 0.0002f, 3}}}, {0, 0.0002f, 3}},
      {"equal times of every set are one step", {{0, {1, 2}}, {0, {2, 4}}, {1, {1, 4}}}, {1, 2, 4}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.title);
    clear();
    int id = 1;
    for (const Set &s : c.sets) add_set(s.c, id++, TIMESET_MODEL_VARIABLES, s.times);
    build_line();
    ASSERT_EQ(Time_tot_steps, (int)c.line.size());
    for (int i = 0; i < Time_tot_steps; i++) {
      EXPECT_EQ(Time_steps[i][0], (float)i);
      EXPECT_FLOAT_EQ(Time_steps[i][1], c.line[i]) << i;
    }
  }
}

// Two cases report their sets; the client builds one time line and sends
// each case the rules of its own sets. A rule change selected by number is
// sent as one group to its case, then every server is told the current time
// again; with nothing changed, "timeset_update" sends nothing.
TEST_F(TimesetTable, TwoCasesGiveOneTimeLineAndRuleChangesAreSentOnce) {
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  const Served_set geometry0 = {2, {0.0f}, {2, 2, 2}, 0.0f};
  const Served_set steps0 = {1, {0, 1, 2}, {0, 3, 0}, 0.0f};
  const Served_set geometry1 = {2, {0.0002f}, {2, 2, 2}, 0.0002f};
  const Served_set steps1 = {1, {0.0002f, 1, 3}, {0, 3, 0}, 0.0002f};
  {
    std::vector<CaseStep> s0 = time_steps_dialogue(geometry0, {steps0});
    s0.push_back({timespan_request({{2, 5, {2, 2, 2}}, {1, 9, {0, 3, 0}}})});
    // Case 1's variable set serves model and measured parts: two records.
    std::vector<CaseStep> s1 = time_steps_dialogue(geometry1, {steps1}, {true});
    s1.push_back({timespan_request({{2, 5, {2, 2, 2}}, {1, 9, {0, 3, 0}}, {1, 10, {0, 3, 0}}})});
    ScriptedCase server0(&a.peer, s0), server1(&b.peer, s1);
    EXPECT_EQ(get_time_steps(0), 1);
    EXPECT_EQ(server0.finish(), "");
    EXPECT_EQ(server1.finish(), "");
  }
  EXPECT_EQ(line(), (std::vector<std::pair<float, float>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  ASSERT_EQ(Timeset_cnt, 5);
  EXPECT_EQ(Time_set_geometry[0], 0);
  EXPECT_EQ(Time_set_geometry[1], 2);
  EXPECT_EQ(Timesets[4]->kind, TIMESET_MEASURED_VARIABLES);
  EXPECT_EQ(Timesets[4]->server_id, 1);
  EXPECT_EQ(Timesets[4]->time_count, 3);
  EXPECT_STREQ(Timesets[1]->name, "variables");

  Current_time = 1.0f;
  {
    ScriptedCase server0(&a.peer, {{timespan_request({{2, 5, {2, 2, 2}}})},
                                   active_time_step(1.0f, 2, 0.0f, 1, 1.0f),
                                   {str("update result")}});
    ScriptedCase server1(&b.peer, {active_time_step(1.0f, 2, 0.0002f, 1, 0.75f),
                                   {str("update result")}});
    std::string err;
    EXPECT_EQ(run("solution_time: timeset_select 1", &err), 1) << err;
    EXPECT_EQ(run("solution_time: timeset_between nearest", &err), 1) << err;
    EXPECT_EQ(Timesets[0]->step_defn[1], 2);
    EXPECT_EQ(run("solution_time: timeset_update", &err), 1) << err;
    EXPECT_EQ(server0.finish(), "");
    EXPECT_EQ(server1.finish(), "");
  }
  // The replies' times went to the sets they name.
  EXPECT_FLOAT_EQ(Timesets[3]->time_at_current, 0.75f);
  EXPECT_FLOAT_EQ(Timesets[2]->time_at_current, 0.0002f);
  EXPECT_EQ(run("solution_time: timeset_update"), 1);
  EXPECT_TRUE(a.peer.quiet(50));
  EXPECT_TRUE(b.peer.quiet(50));
}

// A case answering that it has no data stops the gathering; the later
// case keeps its sets and the time line is built from what the client has.
TEST_F(TimesetTable, AServerWithoutDataStopsTheGathering) {
  CaseLink &a = connect_case(0);
  connect_case(1);
  add_set(1, 1, TIMESET_MODEL_VARIABLES, {4, 5});
  ScriptedCase server0(&a.peer, {no_time_steps()});
  // Case 1 is asked nothing; its sets still go back to it.
  ScriptedCase server1(&links_[1]->peer, {{timespan_request({{1, 9, {0, 3, 0}}})}});
  EXPECT_EQ(get_time_steps(1), 1);
  EXPECT_EQ(server0.finish(), "");
  EXPECT_EQ(server1.finish(), "");
  EXPECT_EQ(line(), (std::vector<std::pair<float, float>>{{0, 4}, {1, 5}}));
}

// Known sets: mode 0 asks nothing more; mode 1 takes the variable set's
// times again, and its measured copy gets them too.
TEST_F(TimesetTable, LaterReadingsTakeTimesByMode) {
  CaseLink &a = connect_case(0);
  const Served_set geometry = {2, {0.0f}, {2, 2, 2}, 0.0f};
  const Served_set steps = {1, {0, 1}, {0, 3, 0}, 0.0f};
  {
    std::vector<CaseStep> s = time_steps_dialogue(geometry, {steps}, {true});
    s.push_back({timespan_request({{2, 5, {2, 2, 2}}, {1, 9, {0, 3, 0}}, {1, 10, {0, 3, 0}}})});
    ScriptedCase server(&a.peer, s);
    ASSERT_EQ(get_time_steps(0), 1);
    ASSERT_EQ(server.finish(), "");
  }
  const Bytes rules = ints({0, 3, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}) + f32(0.0f);
  const Bytes again = timespan_request({{2, 5, {2, 2, 2}}, {1, 9, {0, 3, 0}}, {1, 10, {0, 3, 0}}});
  {
    // Mode 0: the client answers 0 for every known set; rules still follow.
    ScriptedCase server(&a.peer, {{str("get time steps"), i32(0) + i32(1) + i32(2)},
                                  {i32(0), span_info(geometry) + i32(-1) + i32(1)},
                                  {i32(0), i32(1) + rules + i32(1) + rules},
                                  {again}});
    EXPECT_EQ(get_time_steps(0), 1);
    EXPECT_EQ(server.finish(), "");
  }
  EXPECT_EQ(Time_tot_steps, 2);
  {
    // Mode 1: new times for the geometry and variable sets.
    ScriptedCase server(&a.peer,
                        {{str("get time steps"), i32(0) + i32(1) + i32(2)},
                         {i32(1), str("g") + i32(1) + floats({0.0f}) + span_info(geometry) + i32(-1) +
                                      i32(1)},
                         {i32(1), str("v") + i32(3) + floats({0, 1, 5}) + i32(1) + rules + i32(1) +
                                      rules},
                         {again}});
    EXPECT_EQ(get_time_steps(1), 1);
    EXPECT_EQ(server.finish(), "");
  }
  EXPECT_EQ(line(), (std::vector<std::pair<float, float>>{{0, 0}, {1, 1}, {2, 5}}));
  ASSERT_EQ(Timeset_cnt, 3);
  EXPECT_EQ(Timesets[2]->time_count, 3);
  EXPECT_FLOAT_EQ(Timesets[2]->times[2], 5.0f);
  EXPECT_STREQ(Timesets[1]->name, "variables");  // a known set keeps its name
}

// A rules reply of another length than 13 is drained: the link stays in
// step and the set keeps its rules; the time now is always taken.
TEST_F(TimesetTable, RulesOfAnotherLengthAreDrainedAndKept) {
  CaseLink &a = connect_case(0);
  int fresh = add_set(0, 1, TIMESET_MODEL_VARIABLES, {0, 1});
  Timesets[fresh]->step_defn[0] = -1;
  struct {
    std::vector<int> sent;
    int defn0;  // step_defn[0] afterwards
    bool reported;
  } cases[] = {
      {std::vector<int>(14, 2), -1, true},
      {{4, 4}, -1, true},
      {{2, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2, false},
      {{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2, false},  // rules already taken: kept
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.sent.size());
    a.peer.send(ints(c.sent) + f32(0.5f) + i32(77));
    testing::internal::CaptureStderr();
    EXPECT_EQ(receive_time_span_info(fresh, 0), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("rule values received, 13 expected") != std::string::npos, c.reported) << err;
    EXPECT_EQ(Timesets[fresh]->step_defn[0], c.defn0);
    EXPECT_FLOAT_EQ(Timesets[fresh]->time_at_current, 0.5f);
    int next = 0;
    ASSERT_EQ(ccrint(a.ch, 1, &next), 0);
    EXPECT_EQ(next, 77);
    Timesets[fresh]->time_at_current = 0.0f;
  }
}

TEST_F(TimesetTable, AFullTableRefusesAFurtherSet) {
  for (int i = 0; i < MAX_TIMESETS; i++) {
    int id = i;
    create_new_timeset(&id, 0);
    ASSERT_EQ(id, i);
  }
  int id = 9;
  testing::internal::CaptureStderr();
  create_new_timeset(&id, 3);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(id, -1);
  EXPECT_EQ(Timeset_cnt, MAX_TIMESETS);
  EXPECT_NE(err.find("Too many time sets: at most 4800"), std::string::npos) << err;
  EXPECT_EQ(duplicate_timeset(0, -1, -1, -1, TIMESET_MEASURED_VARIABLES), -1);
}

// A variable has no value now on a part when the set it follows there
// (measured parts: its measured set) reports the undefined value.
TEST_F(TimesetTable, UndefinedVariableFollowsThePartsKindOfSet) {
  const float saved_undefined = Undefined;
  Undefined = -1.0e20f;
  int model = add_set(0, 1, TIMESET_MODEL_VARIABLES, {0, 1});
  int measured = add_set(0, 1, TIMESET_MEASURED_VARIABLES, {0, 1});
  Timesets[model]->time_at_current = Undefined;
  Timesets[measured]->time_at_current = 1.0f;
  Variable_rec row = {};
  row.id = 7;
  for (int c = 0; c < MAX_CASES; c++) row.model_timeset[c] = row.measured_timeset[c] = -1;
  row.model_timeset[0] = model;
  row.measured_timeset[0] = measured;
  row.model_timeset[1] = 40;  // beyond the table
  Variable_rec *saved_rows = Variables;
  int saved_count = Var_avail_cnt;
  Variables = &row;
  Var_avail_cnt = 1;
  add_part({1, 0, PART_MODEL, "model", -1, {}, false});
  add_part({2, 0, PART_DISCRETE, "particles", -1, {}, false});
  add_part({3, 1, PART_MODEL, "other case", -1, {}, false});
  struct {
    int var, part;  // part: table index
    int undefined;
  } cases[] = {{7, 0, 1}, {7, 1, 0}, {7, 2, 0}, {-1, 0, 0}, {8, 0, 0}, {7, 4999, 0}};
  for (auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.var) + " on " + std::to_string(c.part));
    EXPECT_EQ(check_variable_exists_at_current_time(c.var, c.part), c.undefined);
  }
  Variables = saved_rows;
  Var_avail_cnt = saved_count;
  Undefined = saved_undefined;
}

// ---- the archive section ----------------------------------------------------------

std::string saved(const std::string &path) {
  FILE *f = fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(timeset_bkup(f, 0), 1);
  fclose(f);
  return read_file(path);
}

TEST_F(TimesetTable, EmptySectionHasItsFixedSize) {
  TempDir dir("qtimesets");
  EXPECT_EQ(saved(dir.file("empty")).size(), (size_t)TIMESET_BKUP_EMPTY_BYTES);
}

// Saved, then restored in a fresh process, which saves it again: the two
// sections are equal byte for byte; the record image is 176 bytes.
TEST_F(TimesetTable, SectionRestoredInAFreshProcessIsTheSame) {
  TempDir dir("qtimesets");
  add_set(0, 2, TIMESET_GEOMETRY, {0.5f});
  add_set(0, 1, TIMESET_MODEL_VARIABLES, {0.5f, 1.5f, 2.5f});
  add_set(3, 1, TIMESET_MEASURED_VARIABLES, {});
  Time_set_geometry[0] = 0;
  Timesets[1]->time_at_current = 1.25f;
  float rules[3] = {2, 1, 4};
  timeset_partialattributes(1, rules, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  std::string first = saved(dir.file("first"));
  EXPECT_EQ(first.size(), (size_t)TIMESET_BKUP_EMPTY_BYTES + 3 * 176 + 4 * 4);  // 4 times in all
  const std::string in = dir.file("first"), out = dir.file("second");
  ForkedChild child([in, out] {
    FILE *f = fopen(in.c_str(), "rb");
    if (!f || timeset_bkup(f, 2) != 1) return 1;
    fclose(f);
    if (Timeset_cnt != 3 || Timesets[1]->step_defn[2] != 4 || Timesets[1]->time_count != 3 ||
        Timesets[2]->times != nullptr || Timeset_span_pending != 1)
      return 2;
    f = fopen(out.c_str(), "wb");
    return f && timeset_bkup(f, 0) == 1 && fclose(f) == 0 ? 0 : 3;
  });
  ASSERT_EQ(child.wait(), 0) << child.err();
  EXPECT_EQ(read_file(out), first);
}

// A section whose counts disagree with what it holds is refused as a whole
// and leaves an empty table.
TEST_F(TimesetTable, InconsistentSectionLeavesAnEmptyTable) {
  TempDir dir("qtimesets");
  add_set(0, 1, TIMESET_MODEL_VARIABLES, {1, 2});
  const std::string good = saved(dir.file("good"));
  const size_t slot0 = 136, count_at = slot0 + 4 + 152;
  auto word = [](std::string *s, size_t at, uint32_t v) {
    for (int k = 0; k < 4; k++) (*s)[at + k] = (char)(v >> (24 - 8 * k));
  };
  struct {
    const char *title;
    std::function<void(std::string *)> spoil;
    const char *message;
  } cases[] = {
      {"count above the table", [&](std::string *s) { word(s, 4, 4801); },
       "the time-set count is out of range"},
      {"count without its record", [&](std::string *s) { word(s, 4, 2); },
       "the stored slots do not match the time-set count"},
      {"negative time count", [&](std::string *s) { word(s, count_at, (uint32_t)-5); },
       "a time count is out of range"},
      {"case out of range", [&](std::string *s) { word(s, slot0 + 4 + 164, 16); },
       "a time set names no case slot"},
      {"geometry index beyond the table", [&](std::string *s) { word(s, 8, 3); },
       "a case names a time set that is not stored"},
      {"cut short", [&](std::string *s) { s->resize(s->size() - 10); }, "timeset_bkup:"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.title);
    std::string bad = good;
    c.spoil(&bad);
    write_file(dir.file("bad"), bad);
    add_set(0, 1, TIMESET_MODEL_VARIABLES, {1, 2});
    FILE *f = fopen(dir.file("bad").c_str(), "rb");
    testing::internal::CaptureStderr();
    EXPECT_EQ(timeset_bkup(f, 2), -1);
    std::string err = testing::internal::GetCapturedStderr();
    fclose(f);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(Timeset_cnt, 0);
    EXPECT_EQ(Timesets[0], nullptr);
  }
}

}  // namespace

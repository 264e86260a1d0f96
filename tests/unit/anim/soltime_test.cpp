// Solution time: the "solution_time:" commands over a time line, what they
// send to a scripted case server, their refusals, the recorded lines of the
// panel's actions, the time made current on every server and what it
// rebuilds, snapping a time onto the time line, and the "soltime
// interface" archive section.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "forked.h"
#include "harness.h"
#include "model/case_files.h"
#include "parts/part_rebuild.h"
#include "record_capture.h"
#include "time_fixture.h"

using namespace qtest;

namespace {

class SolutionTime : public TimeTest {
 protected:
  // A time line of n steps at the times 0.5 + k, from one set of case 0.
  void steps(int n) {
    std::vector<float> t;
    for (int k = 0; k < n; k++) t.push_back(0.5f + (float)k);
    add_set(0, 1, TIMESET_MODEL_VARIABLES, t);
    build_line();
  }
  void values(int beg, float cur, int end) {
    float begt = soltime_step_time(beg), curt = 0.5f + cur, endt = soltime_step_time(end);
    soltime_timevals(1, 0, &beg, &begt, &cur, &curt, &end, &endt);
  }
};

TEST_F(SolutionTime, AdjustTimestepSnapsWithinAThousandthOfAStep) {
  add_set(0, 1, TIMESET_MODEL_VARIABLES, {0, 1, 2});
  build_line();
  struct {
    float in, out;
    int step;
  } cases[] = {{1.0005f, 1, 1}, {0.9995f, 1, 1}, {1.5f, 1.5f, -1}, {-3, 0, 0}, {7, 2, 2}, {2, 2, 2}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.in);
    float t = c.in;
    EXPECT_EQ(adjust_timestep(&t), c.step);
    EXPECT_FLOAT_EQ(t, c.out);
  }
  clear();
  steps(1);
  float t = 9.0f;
  EXPECT_EQ(adjust_timestep(&t), 0);
  EXPECT_FLOAT_EQ(t, 0.5f);
}

// Shown as steps, "current_step" only stores the value; "update_to_current"
// makes its time active: "active time" with step 2's time, then "update
// result".
TEST_F(SolutionTime, UpdateToCurrentSendsTheStepsTime) {
  CaseLink &a = connect_case(0);
  steps(4);
  ASSERT_EQ(run("solution_time: show_as step"), 1);
  ASSERT_EQ(run("solution_time: current_step 2"), 1);
  EXPECT_TRUE(a.peer.quiet(50));
  EXPECT_FLOAT_EQ(Soltime_cursimt, 2.5f);
  ScriptedCase server(&a.peer, {active_time_step(2.5f, 2, 0.5f, 1, 2.5f), {str("update result")}});
  std::string err;
  EXPECT_EQ(run("solution_time: update_to_current", &err), 1) << err;
  EXPECT_EQ(server.finish(), "");
  EXPECT_FLOAT_EQ(Current_time, 2.5f);
  EXPECT_FLOAT_EQ(Timesets[0]->time_at_current, 2.5f);
}

// Without a time line of two steps every value command succeeds and sends
// nothing; the actions behind them refuse with their message.
TEST_F(SolutionTime, WithOneStepTheCommandsDoNothing) {
  CaseLink &a = connect_case(0);
  steps(1);
  for (const char *l : {"solution_time: begin_simtime 0.5", "solution_time: current_simtime 0.5",
                        "solution_time: end_simtime 3", "solution_time: begin_step 0",
                        "solution_time: current_step 4", "solution_time: end_step 1",
                        "solution_time: update_to_current", "solution_time: increment 2",
                        "solution_time: zoomout", "solution_time: #_of_cycles 3"}) {
    SCOPED_TRACE(l);
    std::string err;
    EXPECT_EQ(run(l, &err), 1) << err;
    EXPECT_EQ(err, "");
  }
  EXPECT_TRUE(a.peer.quiet(50));
  EXPECT_EQ(Soltime_endstep, 0);
  EXPECT_FLOAT_EQ(Soltime_increment, 1.0f);
  struct {
    std::function<int()> action;
    const char *message;
  } refusals[] = {
      {[] { return soltime_update_time(1, 0); }, "Must have time dependent data to update the time."},
      {[] { return soltime_update_begendtime(0, 1, 0); },
       "Must have time dependent data to change beg and end."},
      {[] { return soltime_update_increment(2, 0); }, "Must have time dependent data to change increment."},
      {[] { return soltime_update_cycle(2, 0); }, "Must have time dependent data to change # of cycles."},
      {[] { return soltime_zoomout(); }, "Must have time dependent data to zoom."},
  };
  for (auto &r : refusals) {
    SCOPED_TRACE(r.message);
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.action(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("ERROR: ") + r.message + "\n");
  }
  EXPECT_TRUE(a.peer.quiet(50));
}

// Value lines against a time line of ten steps (times 0.5 + k): what each
// stores or why it is refused. Range 2..5, current 3 before each.
TEST_F(SolutionTime, ValueLinesValidateAgainstTheTimeLine) {
  CaseLink &a = connect_case(0);
  steps(10);
  struct {
    const char *title;
    std::vector<std::string> lines;  // the last one is checked
    const char *message;             // its refusal, or null
    int beg, end;
    float cur, curt;
  } cases[] = {
      {"a later current step widens the end", {"solution_time: current_step 7"}, nullptr, 2, 7, 7, 7.5f},
      {"past the last step", {"solution_time: current_step 10"},
       "Specified time out of time step range.", 2, 5, 3, 3.5f},
      {"begin after the current step", {"solution_time: begin_step 4"},
       "Beginning time must be less than current time.", 2, 5, 3, 3.5f},
      {"begin at the current step", {"solution_time: begin_step 3"}, nullptr, 3, 5, 3, 3.5f},
      {"end before the begin", {"solution_time: end_step 1"},
       "Beginning time must be less than ending time.", 2, 5, 3, 3.5f},
      {"end out of the line", {"solution_time: end_step 12"}, "Values are out of time step range.", 2,
       5, 3, 3.5f},
      {"end before the current step", {"solution_time: end_step 2"},
       "Ending time must be greater than current time.", 2, 5, 3, 3.5f},
      {"a time before the first is the first step",
       {"solution_time: show_as time", "solution_time: current_simtime -5"}, nullptr, 2, 5, 0, 0.5f},
      {"a time between steps matches none",
       {"solution_time: show_as time", "solution_time: current_simtime 1.2"},
       "Couldn't match given simulation time to a time step.", 2, 5, 3, 3.5f},
      {"continuous: a time between steps has no step",
       {"solution_time: show_as time", "solution_time: update_type continuous",
        "solution_time: current_simtime 1.2"},
       nullptr, 2, 5, -1, 1.2f},
      {"continuous steps give interpolated times",
       {"solution_time: update_type continuous", "solution_time: current_step 2.25"}, nullptr, 2, 5,
       2.25f, 2.75f},
      {"a begin time before the current time",
       {"solution_time: show_as time", "solution_time: begin_simtime 1.5"}, nullptr, 1, 5, 3, 3.5f},
      {"not a number", {"solution_time: current_step x"},
       "solution_time: Parameters of the command were incorrect.", 2, 5, 3, 3.5f},
      {"unknown update type", {"solution_time: update_type sometimes"},
       "solution_time: Incorrect update type.", 2, 5, 3, 3.5f},
      {"unknown show-as type", {"solution_time: show_as years"},
       "solution_time: Incorrect Show As type.", 2, 5, 3, 3.5f},
      {"zoomin is taken and does nothing", {"solution_time: zoomin 1 2"}, nullptr, 2, 5, 3, 3.5f},
      {"zoomout takes the whole line", {"solution_time: zoomout"}, nullptr, 0, 9, 3, 3.5f},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.title);
    Soltime_timtype = Soltime_showtype = 0;
    values(2, 3, 5);
    std::string err;
    for (size_t k = 0; k + 1 < c.lines.size(); k++) ASSERT_EQ(run(c.lines[k], &err), 1) << err;
    EXPECT_EQ(run(c.lines.back(), &err), c.message ? -1 : 1) << err;
    if (c.message) {
      EXPECT_NE(err.find(std::string("ERROR: ") + c.message), std::string::npos) << err;
      EXPECT_EQ(Command_proc_err, 1);
    }
    EXPECT_EQ(Soltime_begstep, c.beg);
    EXPECT_EQ(Soltime_endstep, c.end);
    EXPECT_FLOAT_EQ(Soltime_curstep, c.cur);
    EXPECT_FLOAT_EQ(Soltime_cursimt, c.curt);
  }
  EXPECT_TRUE(a.peer.quiet(50));  // none of these makes a time active
}

// A rule forbidden for one selected set leaves every selected set as it
// was; allowed rules go to all of them and wait for "timeset_update".
TEST_F(SolutionTime, RuleLinesChangeAllSelectedSetsOrNone) {
  CaseLink &a = connect_case(0);
  for (int k = 0; k < 5; k++) add_set(0, k + 1, TIMESET_MODEL_VARIABLES, {0, 1}, k == 1 ? 1 : -1);
  build_line();
  std::string err;
  ASSERT_EQ(run("solution_time: timeset_select 2 5"), 1);
  EXPECT_EQ(run("solution_time: timeset_between interpolate", &err), -1);
  EXPECT_NE(err.find("ERROR: Timeset 2 does not allow 'Between' to be 'interpolate'."),
            std::string::npos)
      << err;
  EXPECT_EQ(Timesets[1]->step_defn[1], 3);
  EXPECT_EQ(Timesets[4]->step_defn[1], 3);
  EXPECT_EQ(Timeset_span_pending, -1);

  EXPECT_EQ(run("solution_time: timeset_rightof nearest", &err), 1) << err;
  EXPECT_EQ(run("solution_time: timeset_leftof left", &err), 1) << err;
  for (int k : {1, 4}) {
    EXPECT_EQ(Timesets[k]->step_defn[0], 3);
    EXPECT_EQ(Timesets[k]->step_defn[2], 2);
  }
  EXPECT_EQ(Timesets[0]->step_defn[2], 0);
  EXPECT_EQ(run("solution_time: timeset_leftof sideways", &err), -1);
  EXPECT_NE(err.find("ERROR: solution_time: Incorrect Timeset Definition."), std::string::npos);
  ASSERT_EQ(run("solution_time: timeset_select 9"), 1);
  EXPECT_EQ(run("solution_time: timeset_between left", &err), -1);
  EXPECT_NE(err.find("ERROR: Failed to set timeset attributes."), std::string::npos) << err;
  EXPECT_TRUE(a.peer.quiet(50));

  // The changed sets go out, each as one group, whatever is selected now.
  ScriptedCase server(&a.peer, {{timespan_request({{2, 9, {3, 3, 2}}})},
                                {timespan_request({{5, 9, {3, 3, 2}}})},
                                active_time_step(0.0f, 2, 0.0f, 1, 0.0f),
                                {str("update result")}});
  EXPECT_EQ(run("solution_time: timeset_update", &err), 1) << err;
  EXPECT_EQ(server.finish(), "");
}

// The panel's actions record what they did; a step beyond the time line
// does nothing and says nothing.
TEST_F(SolutionTime, PanelActionsRecordTheirLines) {
  CaseLink &a = connect_case(0);
  steps(3);
  values(0, 1, 2);
  std::string lines;
  {
    ScriptedCase server(&a.peer, {active_time_step(2.5f, 2, 0.5f, 1, 2.5f), {str("update result")}});
    lines = recorded_lines([] {
      soltime_step(+1);
      soltime_step(+1);  // past the last step: nothing
      soltime_update_begendtime(0, 1, 0);
      soltime_update_increment(2.7f, 0);
      soltime_timeas_mod(1);
      soltime_type_mod(1);
      soltime_zoomout();
    });
    EXPECT_EQ(server.finish(), "");
  }
  EXPECT_EQ(lines,
            "solution_time: current_step 2.000000\nsolution_time: update_to_current\n"
            "solution_time: begin_step 1\nsolution_time: increment 2.000000\n"
            "solution_time: show_as time\nsolution_time: update_type continuous\n"
            "solution_time: zoomout\n");
  EXPECT_FLOAT_EQ(Current_time, 2.5f);
}

// A new time goes to every connected server; one without data answers no
// variable set, its reply is read whole, and the later ones are still told.
// Each case's reply lands in its sets; a second time finds every link in step.
TEST_F(SolutionTime, EveryServerIsToldTheTime) {
  CaseLink &a = connect_case(0);
  CaseLink &b = connect_case(1);
  CaseLink &c = connect_case(2);
  add_set(0, 1, TIMESET_MODEL_VARIABLES, {0, 1});
  int other = add_set(2, 1, TIMESET_MODEL_VARIABLES, {0, 1});
  int measured = add_set(2, 1, TIMESET_MEASURED_VARIABLES, {0, 1});
  int loaded_later = add_set(1, 1, TIMESET_MODEL_VARIABLES, {0, 1});
  ScriptedCase s0(&a.peer, {active_time_step(0.75f, 2, 0.0f, 1, 0.75f),
                            active_time_step(0.5f, 2, 0.0f, 1, 0.5f)});
  // The second case has data by the second time.
  ScriptedCase s1(&b.peer, {active_time_nodata(0.75f), active_time_step(0.5f, 2, 0.0f, 1, 0.25f)});
  ScriptedCase s2(&c.peer, {{str("active time") + f32(0.75f),
                             i32(1) + i32(2) + f32(0.0f) + i32(-1) + i32(1) + i32(1) + f32(1.0f) +
                                 i32(1) + f32(-1.0f)},
                            {str("active time") + f32(0.5f),
                             i32(1) + i32(2) + f32(0.0f) + i32(-1) + i32(1) + i32(1) + f32(1.0f) +
                                 i32(1) + f32(-1.0f)}});
  EXPECT_EQ(set_active_time(0.75f), 1);
  EXPECT_FLOAT_EQ(Timesets[0]->time_at_current, 0.75f);
  EXPECT_EQ(set_active_time(0.5f), 1);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(s1.finish(), "");
  EXPECT_EQ(s2.finish(), "");
  EXPECT_FLOAT_EQ(Timesets[0]->time_at_current, 0.5f);
  EXPECT_FLOAT_EQ(Timesets[loaded_later]->time_at_current, 0.25f);
  EXPECT_FLOAT_EQ(Timesets[other]->time_at_current, 1.0f);
  EXPECT_FLOAT_EQ(Timesets[measured]->time_at_current, -1.0f);
}

// What a time change rebuilds: with the geometry unchanged the active
// variables' values are asked for again; with changing geometry the model
// parts are fetched again. Nothing while a flipbook plays, nor for the time
// already current unless forced.
int Reloads = 0;
TEST_F(SolutionTime, TimeChangeReloadsValuesOrGeometry) {
  CaseLink &a = connect_case(0);
  add_part({1, 0, PART_MODEL, "wing", -1, {}, false});
  Part_rebuild_calls calls = {};
  calls.reload_active_variables = [] { Reloads++; };
  calls.make_part = [](int) {};
  calls.redraw = [] {};
  part_rebuild_calls(&calls);
  const int saved_geom = Geom_change[0];
  struct {
    const char *title;
    int geom_change, flipbook;
    float time;
    int force;
    bool sent;
    int reloads;
  } cases[] = {
      {"values at a new time", 0, 0, 2.0f, 0, true, 1},
      {"the current time again", 0, 0, 2.0f, 0, false, 0},
      {"the current time, forced", 0, 0, 2.0f, 1, true, 1},
      {"a flipbook plays", 0, 1, 3.0f, 1, false, 0},
      {"changing geometry", 1, 0, 3.0f, 0, true, -1},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.title);
    Reloads = 0;
    Geom_change[0] = c.geom_change;
    Flprun = c.flipbook;
    std::vector<CaseStep> script;
    if (c.sent) script = {active_time_nodata(c.time), {str("update result")}};
    if (c.geom_change) {
      // The parts' geometry is asked for; the link then ends, which ends the rebuild.
      script.push_back({str("minm_many")});
      script.back().close_after = true;
    }
    ScriptedCase server(&a.peer, script);
    testing::internal::CaptureStderr();
    change_timesteps(c.time, c.force);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(server.finish(), "");
    if (c.reloads >= 0) {
      EXPECT_EQ(Reloads, c.reloads);
    }
    if (!c.sent) {
      EXPECT_TRUE(a.peer.quiet(50));
    }
  }
  Flprun = 0;
  Geom_change[0] = saved_geom;
  part_rebuild_calls(nullptr);
}

TEST_F(SolutionTime, CyclesAreToldAndTheTimeLineReadAgain) {
  CaseLink &a = connect_case(0);
  int cycles = 0;
  number_time_cycles(&cycles, 0);
  EXPECT_EQ(cycles, 1);
  steps(3);
  values(0, 2, 2);
  const Served_set geometry = {2, {0.5f}, {2, 2, 2}, 0.5f};
  Bytes rules = span_info({1, {}, {0, 3, 0}, 0.5f});
  // The server's set now repeats its steps twice.
  ScriptedCase server(&a.peer,
                      {{str("set time cycles") + i32(2)},
                       {str("get time steps"), i32(0) + i32(1) + i32(2)},
                       {i32(1), str("g") + i32(1) + floats({0.5f}) + span_info(geometry) + i32(-1) +
                                    i32(1)},
                       {i32(1), str("v") + i32(6) + floats({0.5f, 1.5f, 2.5f, 4, 5, 6}) + i32(1) +
                                    rules + i32(0)},
                       {timespan_request({{1, 9, {0, 3, 0}}, {2, 5, {0, 3, 0}}})}});
  // Case 0's geometry set is known as kind 5 from the start.
  add_set(0, 2, TIMESET_GEOMETRY, {0.5f});
  std::string err;
  EXPECT_EQ(run("solution_time: #_of_cycles 2", &err), 1) << err;
  EXPECT_EQ(server.finish(), "");
  number_time_cycles(&cycles, 0);
  EXPECT_EQ(cycles, 2);
  EXPECT_EQ(Time_tot_steps, 6);
  EXPECT_EQ(Soltime_endstep, 5);
  EXPECT_FLOAT_EQ(Soltime_endsimt, 6.0f);
  EXPECT_FLOAT_EQ(Soltime_curstep, 2.0f);
  EXPECT_EQ(run("solution_time: #_of_cycles 0", &err), -1);
  EXPECT_TRUE(a.peer.quiet(50));
}

// ---- the archive section ----------------------------------------------------------

std::string saved_soltime(const std::string &path) {
  FILE *f = fopen(path.c_str(), "wb");
  EXPECT_EQ(soltime_bkup(f, 0), 1);
  fclose(f);
  return read_file(path);
}

TEST_F(SolutionTime, SectionRestoredInAFreshProcessIsTheSame) {
  TempDir dir("qsoltime");
  Soltime_begstep = 2;
  Soltime_endstep = 7;
  Soltime_timtype = 1;
  Soltime_showtype = 1;
  Soltime_curstep = -1.0f;
  Soltime_begsimt = 2.5f;
  Soltime_cursimt = 3.25f;
  Soltime_endsimt = 7.5f;
  Soltime_increment = 0.25f;
  const std::string in = dir.file("first"), out = dir.file("second");
  std::string first = saved_soltime(in);
  ASSERT_EQ(first.size(), (size_t)SOLTIME_BKUP_BYTES);
  EXPECT_EQ(first.substr(0, 4), std::string("\x40\xe0\x00\x00", 4));  // 7.0
  ForkedChild child([in, out] {
    FILE *f = fopen(in.c_str(), "rb");
    if (!f || soltime_bkup(f, 2) != 1) return 1;
    fclose(f);
    if (Soltime_curstep != -1.0f || Soltime_endstep != 7 || Soltime_increment != 0.25f) return 2;
    f = fopen(out.c_str(), "wb");
    return f && soltime_bkup(f, 0) == 1 && fclose(f) == 0 ? 0 : 3;
  });
  ASSERT_EQ(child.wait(), 0) << child.err();
  EXPECT_EQ(read_file(out), first);

  // A section cut short fails and says so.
  write_file(dir.file("short"), first.substr(0, 30));
  FILE *f = fopen(dir.file("short").c_str(), "rb");
  testing::internal::CaptureStderr();
  EXPECT_EQ(soltime_bkup(f, 2), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("soltime_bkup:"), std::string::npos);
  fclose(f);
  EXPECT_EQ(soltime_bkup(nullptr, 4), 1);
  EXPECT_EQ(Soltime_timtype, 0);
  EXPECT_FLOAT_EQ(Soltime_increment, 1.0f);
  EXPECT_FLOAT_EQ(Soltime_cursimt, 0.0f);
}

}  // namespace

// Shared pieces of the time tests: an empty time-set table and time line
// with fresh solution-time values, case servers played by scripted peers,
// and time sets put straight into the table.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/soltime.h"
#include "anim/timeset.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "model/anim_state.h"
#include "model/variables.h"
#include "time_script.h"
#include "variables/var_time.h"

namespace qtest {

class TimeTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    clear();
  }
  void TearDown() override {
    clear();
    PartsTest::TearDown();
  }
  static void clear() {
    timeset_bkup(nullptr, 4);
    soltime_bkup(nullptr, 4);
    free(Time_steps);
    Time_steps = nullptr;
    Time_tot_steps = 0;
    Current_time = 0.0f;
    Time_cycle_cnt = 1;
    Timeset_range_min = Timeset_range_max = 0.0f;
    for (int c = 0; c < MAX_CASES; c++) Time_set_geometry[c] = Time_set_mgeom[c] = -1;
    Flprun = 0;
    Command_proc_err = 0;
  }
  // A time set of case c with the server's id, kind, times and rules; every
  // rule allowed unless between_forbidden names one. Its client index.
  static int add_set(int c, int id, int kind, const std::vector<float> &times,
                     int between_forbidden = -1) {
    int index = id;
    create_new_timeset(&index, c);
    EXPECT_GE(index, 0);
    Timeset_rec *t = Timesets[index];
    t->kind = kind;
    t->time_count = (int)times.size();
    t->times = static_cast<float *>(malloc(sizeof(float) * (times.size() + 1)));
    if (!times.empty()) memcpy(t->times, times.data(), sizeof(float) * times.size());
    snprintf(t->name, sizeof t->name, "set %d", id);
    for (int k = 0; k < TIMESET_RULES; k++)
      t->leftof_allowed[k] = t->between_allowed[k] = t->rightof_allowed[k] = 1;
    if (between_forbidden >= 0) t->between_allowed[between_forbidden] = 0;
    t->step_defn[0] = 0;
    t->step_defn[1] = 3;
    t->step_defn[2] = 0;
    setup_overall_time_values(index);
    return index;
  }
  // Sizes and fills the time line from the table, as the time-step reader does.
  static void build_line() {
    int n = build_total_timeline(0);
    Time_steps = static_cast<float(*)[2]>(realloc(Time_steps, sizeof(float[2]) * (size_t)n));
    build_total_timeline(1);
  }
  // The time line as (step, time) pairs.
  static std::vector<std::pair<float, float>> line() {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < Time_tot_steps; i++) out.push_back({Time_steps[i][0], Time_steps[i][1]});
    return out;
  }
  // One command line; its result, with the error boxes' text in *err.
  static int run(const std::string &text, std::string *err = nullptr) {
    Command_proc_err = 0;
    return run_lines({text}, err) < 0 ? -1 : 1;
  }
};

}  // namespace qtest

// Solution time settings (see solution_time.h).
#include "model/solution_time.h"

#include "base/defaults.h"
#include "client/cases.h"
#include "model/time_steps.h"

int Soltime_timtype = 0;
int Soltime_showtype = 0;
float Soltime_increment = 1.0f;
int Soltime_begstep = 0;
int Soltime_endstep = 0;
float Soltime_curstep = 0.0f;
float Soltime_begsimt = 0.0f;
float Soltime_cursimt = 0.0f;
float Soltime_endsimt = 0.0f;
static const Global_defaults Defaults(DEFAULTS_AT_START, Soltime_timtype, Soltime_showtype,
                                      Soltime_increment, Soltime_begstep, Soltime_endstep,
                                      Soltime_curstep, Soltime_begsimt, Soltime_cursimt,
                                      Soltime_endsimt);

Soltime_calls_rec Soltime_calls = {nullptr, nullptr};

// Mode 0 copies the settings out through the pointers and mode 1 stores them from there; another
// mode does nothing, and the unnamed argument is ignored.
void soltime_timevals(int mode, int, int *begstep, float *begtime, float *curstep, float *curtime,
                      int *endstep, float *endtime) {
  if (mode == 0) {
    *begstep = Soltime_begstep;
    *begtime = Soltime_begsimt;
    *curstep = Soltime_curstep;
    *curtime = Soltime_cursimt;
    *endstep = Soltime_endstep;
    *endtime = Soltime_endsimt;
  } else if (mode == 1) {
    // Runs before the new values are stored, so the hook still finds the old range in the globals.
    // A change of the times alone does not trigger it.
    if ((*begstep != Soltime_begstep || *endstep != Soltime_endstep) && Soltime_calls.range_changed)
      Soltime_calls.range_changed();
    Soltime_begstep = *begstep;
    Soltime_begsimt = *begtime;
    Soltime_curstep = *curstep;
    Soltime_cursimt = *curtime;
    Soltime_endstep = *endstep;
    Soltime_endsimt = *endtime;
    // Comes last so that the hook sees the complete new settings.
    if (Soltime_calls.refresh) Soltime_calls.refresh();
  }
}

float soltime_step_time(int step) {
  // A step outside the time line, or no table at all, gives time 0.
  if (!Time_steps || step < 0 || step >= Time_tot_steps) return 0.0f;
  return Time_steps[step][1];
}

// Pulls steps beyond the last one back to it, together with their times. With 10 steps the last is
// 9: a current step of 12.5 becomes 9 with step 9's time, while 8.5 keeps its own time.
void soltime_clamp_to_time_line() {
  int beg = 0, end = 0;
  float begt = 0, cur = 0, curt = 0, endt = 0;
  soltime_timevals(0, 0, &beg, &begt, &cur, &curt, &end, &endt);
  if (Time_tot_steps > 0) {
    int last = Time_tot_steps - 1;
    float last_time = soltime_step_time(last);
    if (cur > (float)last) {
      cur = (float)last;
      curt = last_time;
    }
    if (beg > last) {
      beg = last;
      begt = last_time;
    }
    if (end > last) {
      end = last;
      endt = last_time;
    }
  }
  // Stored through mode 1 even when nothing was clamped, so the refresh hook runs each time.
  soltime_timevals(1, 0, &beg, &begt, &cur, &curt, &end, &endt);
}

void soltime_after_case_replace() {
  if (Time_tot_steps > 0) {
    soltime_clamp_to_time_line();
  } else if (Case_cnt > 1) {
    // Assigned directly, so neither hook runs here; with no time steps and at most one case, the
    // settings stay as they are.
    Soltime_begstep = 0;
    Soltime_curstep = 0;
    Soltime_endstep = 0;
    Soltime_timtype = 0;
  }
}

// Solution time settings (see solution_time.h).
#include "model/solution_time.h"

#include "client/cases.h"
#include "model/time_steps.h"

int Soltime_begstep = 0;
float Soltime_curstep = 0.0f;
int Soltime_endstep = 0;
float Soltime_cursimt = 0.0f;
int Soltime_timtype = 0;

// Without a time line the settings are the stored steps, unchanged.
void soltime_timevals(int mode, int, int *begstep, float *begtime, float *curstep, float *curtime,
                      int *endstep, float *endtime) {
  if (mode == 0) {
    *begstep = Soltime_begstep;
    *curstep = Soltime_curstep;
    *endstep = Soltime_endstep;
    *begtime = *endtime = 0.0f;
    *curtime = Soltime_cursimt;
  } else {
    Soltime_begstep = *begstep;
    Soltime_curstep = *curstep;
    Soltime_endstep = *endstep;
    Soltime_cursimt = *curtime;
  }
}

float soltime_step_time(int) { return 0.0f; }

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
  soltime_timevals(1, 0, &beg, &begt, &cur, &curt, &end, &endt);
}

void soltime_after_case_replace() {
  if (Time_tot_steps > 0) {
    soltime_clamp_to_time_line();
  } else if (Case_cnt > 1) {
    Soltime_begstep = 0;
    Soltime_curstep = 0;
    Soltime_endstep = 0;
    Soltime_timtype = 0;
  }
}

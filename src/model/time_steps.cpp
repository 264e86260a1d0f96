// The current time, the time sets and the overall time line (see time_steps.h).
#include "model/time_steps.h"

#include "base/defaults.h"

float Current_time = 0.0f;

int Timeset_cnt = 0;
Timeset_rec *Timesets[MAX_TIMESETS];
int Time_set_geometry[MAX_CASES] = EVERY_CASE(-1);
int Time_set_mgeom[MAX_CASES] = EVERY_CASE(-1);
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Timeset_cnt, Timesets, Time_set_geometry,
                                      Time_set_mgeom);
int Time_tot_steps = 0;
float (*Time_steps)[2] = nullptr;

int adjust_timestep(float *time) {
  if (Time_tot_steps < 1 || !Time_steps) return -1;
  int last = Time_tot_steps - 1;
  if (*time <= Time_steps[0][1]) {
    *time = Time_steps[0][1];
    return 0;
  }
  if (*time >= Time_steps[last][1]) {
    *time = Time_steps[last][1];
    return last;
  }
  for (int i = 0; i < last; i++) {
    float lo = Time_steps[i][1], hi = Time_steps[i + 1][1];
    if (*time < lo || *time > hi) continue;
    float tol = 0.001f * (hi - lo);
    if (*time - lo <= tol) {
      *time = lo;
      return i;
    }
    if (hi - *time <= tol) {
      *time = hi;
      return i + 1;
    }
    return -1;
  }
  return -1;
}

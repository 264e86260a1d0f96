// The current time, the time sets and the overall time line (see time_steps.h).
#include "model/time_steps.h"

#include "base/defaults.h"

float Current_time = 0.0f;
int Time_cycle_cnt = 1;
static const Global_defaults Start_defaults(DEFAULTS_AT_START, Time_cycle_cnt);

int Timeset_cnt = 0;
Timeset_rec *Timesets[MAX_TIMESETS];
int Time_set_geometry[MAX_CASES] = EVERY_CASE(-1);
int Time_set_mgeom[MAX_CASES] = EVERY_CASE(-1);
// The records are freed by the time-set code's own reset; only the per-case
// indices go back to their start values here.
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Time_set_geometry, Time_set_mgeom);
int Time_tot_steps = 0;
float (*Time_steps)[2] = nullptr;

int adjust_timestep(float *time) {
  if (Time_tot_steps < 1 || !Time_steps) return -1;
  int last = Time_tot_steps - 1;
  if (last == 0 || *time <= Time_steps[0][1]) {
    *time = Time_steps[0][1];
    return (int)Time_steps[0][0];
  }
  if (*time >= Time_steps[last][1]) {
    *time = Time_steps[last][1];
    return (int)Time_steps[last][0];
  }
  int e = 0;  // the last entry at or before the time
  while (e + 1 < last && Time_steps[e + 1][1] <= *time) e++;
  float p = (float)e + (*time - Time_steps[e][1]) / (Time_steps[e + 1][1] - Time_steps[e][1]);
  float f = p - (float)(int)p;
  if (f > 0.999f) {
    *time = Time_steps[e + 1][1];
    return (int)Time_steps[e + 1][0];
  }
  if (f < 0.001f) {
    *time = Time_steps[e][1];
    return (int)Time_steps[e][0];
  }
  return -1;
}

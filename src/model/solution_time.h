// Solution time: the begin, current and end steps the scene shows and the
// update type.  Without a time line the settings are only stored.
#pragma once

extern int Soltime_begstep;    // begin step
extern float Soltime_curstep;  // current step
extern int Soltime_endstep;    // end step
extern float Soltime_cursimt;  // current simulation time
extern int Soltime_timtype;    // update type, 0 discrete

// Mode 0 reads the solution-time settings into the arguments, mode 1 stores
// them; the second argument is ignored.
void soltime_timevals(int mode, int unused, int *begstep, float *begtime, float *curstep,
                      float *curtime, int *endstep, float *endtime);
// Time of step s of the overall time line (0 when there is none).
float soltime_step_time(int step);

// Keeps the current, begin and end steps within the time line that is left.
void soltime_clamp_to_time_line();
// After a case was replaced: the steps are held within the time line that
// is left, or start again at 0 when there is none and other cases remain.
void soltime_after_case_replace();

// Solution time: the begin, current and end of the range the scene steps
// through, as steps of the overall time line and as simulation times, how
// the current value moves (discrete or continuous), how it is shown (step
// numbers or times), the step arrows' increment.  The values are the
// panel's; Current_time (model/time_steps.h) is the time active on the
// servers.  The logic that validates and applies them is anim/soltime.h.
#pragma once

extern int Soltime_timtype;      // update type: 0 discrete, 1 continuous
extern int Soltime_showtype;     // values given and shown as 0 step numbers, 1 times
extern float Soltime_increment;  // step arrows' move, in steps or time units; 1.0 at start
extern int Soltime_begstep;      // first step of the range; -1 when its time matches no step
extern int Soltime_endstep;      // last step of the range; -1 as above
extern float Soltime_curstep;    // current step, fractional when continuous; -1 matches none
extern float Soltime_begsimt;    // time of the range's begin
extern float Soltime_cursimt;    // current time: the time sent when it is made active
extern float Soltime_endsimt;    // time of the range's end

// What storing the values sets off in the folders above: a new range
// changes the defaults of new queries, and the panel shows the values.
// A null entry does nothing.
struct Soltime_calls_rec {
  void (*range_changed)();
  void (*refresh)();
};
extern Soltime_calls_rec Soltime_calls;

// Mode 0 reads the six values into the arguments, mode 1 stores them (a
// changed begin or end step first tells range_changed) and refreshes the
// panel; the second argument is ignored.
void soltime_timevals(int mode, int unused, int *begstep, float *begtime, float *curstep,
                      float *curtime, int *endstep, float *endtime);
// Time of entry s of the overall time line (0 when there is none).
float soltime_step_time(int step);

// Keeps the current, begin and end steps within the time line that is left.
void soltime_clamp_to_time_line();
// After a case was replaced: the steps are held within the time line that
// is left, or start again at 0 when there is none and other cases remain.
void soltime_after_case_replace();

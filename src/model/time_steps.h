// Time: the current solution time, the time sets of the loaded cases and
// the overall time line built from them, and the snapping of a time onto
// that line.
#pragma once

#include "client/cases.h"

extern float Current_time;  // the current solution time; 0 until time steps exist
extern int Time_cycle_cnt;   // number of time cycles the servers repeat their steps over; 1 at start

#define MAX_TIMESETS 4800

struct Timeset_rec;  // one time set; defined with the time-set code (anim/timeset.h)

extern int Timeset_cnt;                        // number of time sets
extern Timeset_rec *Timesets[MAX_TIMESETS];    // null = unused
extern int Time_set_geometry[MAX_CASES];       // time set of a case's changing geometry; -1 none
extern int Time_set_mgeom[MAX_CASES];          // time set of a case's measured geometry; -1 none
extern int Time_tot_steps;                     // entries of the overall time line, 0 when none
extern float (*Time_steps)[2];                 // the overall time line: (step, time) per entry; null when none

// Clamps *time to the first and last time of the overall time line and
// snaps it onto a step within 0.001 of a step interval; that step's number,
// or -1 when the time lies between two steps (or there is no time line).
// A one-step line gives its one time and step.
int adjust_timestep(float *time);

// Steps and times as the queries see them, and the creation attributes of
// new queries.
#pragma once

#include "query/query.h"

#define QUERY_ATTR_SAMPLE_POINTS QC_SAMPLES  // "#_of_sample_pts"

// Conversions between fractional step numbers and simulation times.  A
// step number is a position in a list of ascending times: step 2.5 lies
// halfway between the third and the fourth time.  Steps at or below 0 give
// the first time and steps at or beyond the last give the last time; times
// below the first give step 0 and times at or beyond the last the last
// step.  An empty list gives 0.
//
// var -1 works on the overall time line and leaves the out-parameters but
// the two flags untouched.  A row of Variables works on that variable's
// time sets in the current case: *uses_first / *uses_second say which of
// them it has (flag word 2 or 6 / 4 or 6), the conversion on each set in
// use goes to *on_first / *on_second, and the one on the first set (else
// the second) is returned.  A variable with no time set in the case (both
// flags 0) gets the conversion on the overall time line.
float step_to_time(int var, float step, int *uses_first, int *uses_second, float *on_first,
                   float *on_second);
float time_to_step(int var, float time, int *uses_first, int *uses_second, float *on_first,
                   float *on_second);
// The same without the out-parameters.
float step_to_time(int var, float step);
float time_to_step(int var, float time);
// After a time change (update_query_after_time_change, query.h, computes
// the distance queries again): the probe's values follow the new time.  No
// probe exists yet: nothing.
void iq_recalc_values();
// After a time change: every query marker is located again at the next
// redraw (location_state 0).
void query_clear_valid_xyz_timechange();

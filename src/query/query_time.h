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
// The creation attributes and description (desc: QUERY_TEXT bytes, may be
// null) of the query at position query, or of the defaults (-1).  Mode 0
// gets them, with the line or cursor tool's position filled in for the
// defaults of a line-tool or point query; mode 2 gets the defaults as
// stored; mode 1 sets them.  Setting a query's attributes computes it again
// when any changed (and retitles it when its variable changed) and
// redraws.  After a get, a visible marker of size -99 gets its size from
// the view.  1, or the failure status of the computation.
int query_create_attribute(int query, float attributes[QUERY_CREATE_ATTRIBUTES], char *desc,
                           int mode);
// The 12 display attributes of the query at position query, or of the
// defaults (-1): mode 0 gets, 1 sets (a changed normalisation rescales the
// plotters showing the curve).  No redraw.  1.
int query_display_attribute(int query, float attributes[QUERY_DISPLAY_ATTRIBUTES], int mode);

// After a time change (update_query_after_time_change, query.h, computes
// the distance queries again): the probe's values follow the new time, and
// picked positions are dropped when the geometry changed.  No probe exists
// yet: nothing.
void iq_recalc_values();
void query_clear_valid_xyz_timechange();

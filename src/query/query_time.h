// Steps and times as the queries see them, and the creation attributes of
// new queries.
#pragma once

#include "query/query.h"

#define QUERY_ATTR_SAMPLE_POINTS QC_SAMPLES  // "#_of_sample_pts"

// The simulation time of a (fractional) step number of the time line,
// interpolated between steps and held at its ends; case_index -1 is the
// current case. 0 without a time line.
float step_to_time(int case_index, float step);
// The (fractional) step number of a simulation time on the overall time
// line (for a variable's row or -1), interpolated between two entries and
// held at the ends; 0 without a time line.
float time_to_step(int var_row, float time);
// Mode 0 gets the creation attributes (and, when desc is given, the
// description, QUERY_TEXT bytes) of the query at position query; mode 1
// sets them, -1 addresses the defaults of new queries.  Setting those of
// an existing query is not offered yet (nothing changes).
void query_create_attribute(int query, float attributes[QUERY_CREATE_ATTRIBUTES], char *desc,
                            int mode);

// After a time change (update_query_after_time_change, query.h, computes
// the distance queries again): the probe's values follow the new time, and
// picked positions are dropped when the geometry changed.  No probe exists
// yet: nothing.
void iq_recalc_values();
void query_clear_valid_xyz_timechange();

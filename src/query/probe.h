// Settings of the interactive probe.  The query list's realtime clip calls
// (check_realtime_clip_query, update_realtime_query) come with query.h.
#pragma once

#include "query/query.h"

#define IQ_ATTRIBUTES 32  // slots of the probe's attribute vector; 19 is "marker_size"

#define IQ_ACTION 4   // slot: 0 off, 1 surface, 2 cursor or point
#define IQ_METHOD 5   // slot: 0 continuous, 1 pick

// Mode 0 reads, 1 stores the probe's attribute vector.  No probe exists
// yet: neither mode changes anything.
void iq_attributes(float attributes[IQ_ATTRIBUTES], int mode);
// One probe query at the current probe location (the pointer, or the cursor
// point for the cursor action).  No probe exists yet: nothing is queried.
void iq_get_values();

// The probe's values over the scene arrive with the probe: nothing is
// drawn yet.
void display_iq_values();
// The query markers in the current viewport (query_markers.cpp): a ball
// where each query with a visible marker is taken, the line tool's line,
// the surface line's path.  May ask a server where a marker over time lies.
void display_query_locations();

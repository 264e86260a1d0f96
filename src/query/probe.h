// Settings of the interactive probe.
#pragma once

#define IQ_ATTRIBUTES 32  // slots of the probe's attribute vector; 19 is "marker_size"

#define IQ_ACTION 4   // slot: 0 off, 1 surface, 2 cursor or point
#define IQ_METHOD 5   // slot: 0 continuous, 1 pick

// Mode 0 reads, 1 stores the probe's attribute vector.  No probe exists
// yet: neither mode changes anything.
void iq_attributes(float attributes[IQ_ATTRIBUTES], int mode);
// One probe query at the current probe location (the pointer, or the cursor
// point for the cursor action).  No probe exists yet: nothing is queried.
void iq_get_values();

// The probe's values and the query markers over the scene arrive with the
// query subsystem: nothing is drawn.
void display_iq_values();
void display_query_locations();

// Refreshes query `query` from the realtime surface of n nodes per element
// that follows the tool.  The queries arrive with subsystem 12: nothing.
void update_realtime_query(int query, int n);
// The query that follows clip part number clip, with its variable in
// *var_id; -1 when none does.  The queries arrive with subsystem 12: -1.
int check_realtime_clip_query(int clip, int *var_id);


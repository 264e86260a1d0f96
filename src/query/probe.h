// Settings of the interactive probe.
#pragma once

#define IQ_ATTRIBUTES 32  // slots of the probe's attribute vector; 19 is "marker_size"

// Mode 0 reads, 1 stores the probe's attribute vector.  No probe exists
// yet: neither mode changes anything.
void iq_attributes(float attributes[IQ_ATTRIBUTES], int mode);

// The probe's values and the query markers over the scene arrive with the
// query subsystem: nothing is drawn.
void display_iq_values();
void display_query_locations();

// Refreshes query `query` from the realtime surface of n nodes per element
// that follows the tool.  The queries arrive with subsystem 12: nothing.
void update_realtime_query(int query, int n);

// The (fractional) step number of time on the overall time line, for the
// variable of table row var_row: between two entries the step is
// interpolated, outside the line clamped to its ends; 0 without a time line.
float time_to_step(int var_row, float time);

// Particle traces: the surface-restricted emitter pick, interactive traces
// and the detail editor's "Time Step" section.  Traces arrive with their
// subsystem; until then no emitter group is ever being picked, no
// interactive trace runs and the section is not built.
#pragma once

#include "model/realtime.h"

extern int Surf_restricted_emitter;  // emitter group being picked, 0 none

// Interactive pick of surface emitters; argument ignored.
void create_surf_emitter(int unused);

// Ribbon and tube representations of a trace part: a temporary part at the
// end of the table, or 0 when none is built.  Until traces arrive none is
// built, and trace parts draw as lines.
int ribbon_geom(int part);
int tube_geom(int part);

// Computes on the server of the current case the traces of n seeds (points
// rows of 3, start times, group ids and entity serials per seed) through
// the m parent parts, and appends them to the part at table index part;
// with sand set the server traces the parents' measured particles instead.
// Until traces arrive nothing is computed and the part is left as it is.
void make_particle_traces(int part, int n, float **points, float *times, int m, int *parents,
                          short *group_ids, short *serials, int sand);

// Recomputes the particle-trace part at table index i on its server and
// rebuilds it.  Until traces arrive none exists: nothing.
void modify_particle_trace(int i);

// The smallest and largest time over all particle-trace parts; 0 and 0
// while there is none (always, until traces arrive).
void get_time_min_max(float *min, float *max);
// Ends the interactive particle traces: none runs yet.
void end_realtime_traces();
// Move the seed of the interactive trace that runs from the cursor, the
// line or the plane (corners c1..c4): none runs yet, nothing moves.
void set_realtime_trace_pos_cursor(const float point[3]);
void set_realtime_trace_pos_line(const float end1[3], const float end2[3]);
void set_realtime_trace_pos_plane(const float c1[3], const float c2[3], const float c3[3],
                                  const float c4[3]);

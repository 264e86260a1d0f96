// Particle traces: the seeds of emitter groups traced by the case servers
// ("traces", "create_sand_traces"), their pieces merged into polylines and
// stored in trace parts; the upkeep of trace parts (recompute, add and
// remove one entity's traces, move an entity); the ribbon and tube parts
// drawn in their place; the detail editor's "Time Step" section (not built
// yet).  The interactive traces are in trace_realtime.h, the surface pick
// run in surf_emitter.h.
//
// A trace part (type 6) holds its traces one after another: the nodes of a
// trace are consecutive, element e is the bar of connectivity 2e and 2e+1
// (offset 2e) joining two consecutive nodes of one trace, and per trace
// trace_a the emitter group id, trace_b the entity serial, trace_c the
// node count and trace_d the bar count of the trace.  point_times and
// point_vectors hold each node's particle time and orientation; like the
// coordinates they are indexed by node number from 1.  children holds the
// parent parts, emitter_group_ids the groups whose seeds the part holds.
//
// Wire (on the channel of the current case):
//   "traces" (6 bytes)    int n; int n, int 3, n x 3 seed points; int n, n
//                         start times; int type (45); int server id of the
//                         variable (50); floats weights (47..49); int minimum
//                         steps (91); floats minimum angle, maximum angle,
//                         rotational angle, total time (92..95); int
//                         direction (96); int surface restricted (63); float
//                         variable offset (64); int m, m parent numbers
//   "create_sand_traces" (18 bytes)  -> int k (trace ids 0..k); then int m,
//                         m parent numbers
//   reply to both: int s, int v (each 0..300); int s, s scalar server ids
//   when s > 0; int v, v vector server ids when v > 0; then records until a
//   trace id of -1: int id, int status (0 stopped, -1 velocity 0, -2
//   location unknown, or n >= 1 points: int n, int 3, n x 3 points; int n,
//   n times; int n, int 3, n x 3 orientations; per scalar int n, n floats;
//   per vector int 3, int n, all x, all y, all z).
#pragma once

#include "flow/trace_realtime.h"  // the interactive traces
#include "model/realtime.h"

// Largest seed count of one trace computation; more is refused.
#define TRACE_MAX_SEEDS 1000000
// Most scalar (and vector) variables a trace reply may carry.
#define TRACE_MAX_CARRIED 300

// ---- computation ------------------------------------------------------------------
// Traces n seeds (points, start times, each seed's emitter group id and
// entity serial) on the server of Case_num in the m parents, with the
// settings of the part at table index part, and appends the traces to that
// part.  n = 0 sends nothing.  With sand set no seed is sent: the server
// traces the measured particles of the parents.  0 when the traces came
// (or nothing was to be sent); -1 when nothing was stored: the request or
// its reply broke off, or pathlines were asked of a case whose geometry
// changes between time steps (refused with a message before any request).
int make_particle_traces(int part, int n, const float (*points)[3], const float *times, int m,
                          const int *parents, const short *group_ids, const short *serials,
                          int sand);
// Traces the given emitters in the given parents.  existing 0 makes one new
// trace part per case that has usable parents, named desc (or "Particle
// trace part"), the emitters being list positions; otherwise the traces are
// appended to the part at that table index, the emitters being group ids
// and the parents sent as given.  settings (108 slots) gets slot 22 = -1
// and the snapped start time.  Redraws and reports the new parts as the
// newest created; their count.
int particle_traces(int m, const int *parents, int ecount, const int *emitters, float *settings,
                    int existing, const char *desc);
// One new emitter entity with traces from a panel: kind 3 cursor point, 4
// line rake, 5 plane net, 7 part (n its number).  add 0 makes a new group
// and trace part; add 1 adds to the first group of the first of the trace
// part numbers.  With surface set, kinds 3..5 arm the surface pick.  1, or
// -1 when nothing was added (a group made for it is deleted again).
int quick_trace(int add, const int *trace_parts, int m, const int *parents, int kind, int n,
                int n2, float *settings, int surface);
// As quick_trace for an entity given by values: kinds 100..102 (a point,
// rake or net of surface points), 103 adds a surface point to an existing
// part only.  1, or -1 when nothing was added (nothing under the
// positions; a group made for it is deleted again).
int quick_trace_bydetail(int add, const int *trace_parts, int m, const int *parents, int kind,
                         int n, int n2, const float *values, float *settings);
// The smallest and largest node time over all trace parts; 0 and 100 when
// both are 0.
void get_time_min_max(float *min, float *max);

// ---- maintenance --------------------------------------------------------------------
// Recomputes the trace part at table index i from its parents, groups and
// settings; its copies and the arrow parts on it follow.
void modify_particle_trace(int i);
// Appends the traces of the entity `serial` of group `group_id` to the
// trace part at table index i (callers rebuild its display objects).
void add_to_trace_part(int i, int group_id, int serial);
// Removes the traces of that entity from the part at table index i;
// position is not used, last is always 1.
void delete_from_trace_part(int i, int group_id, int serial, int position, int last);
// Replaces the geometry of entity `index` of the group at list position
// `pos` (3 point values[0..2]; 4 rake n, two points; 5 net n, m, three
// corners) and recomputes every trace part that uses the group.
void emitter_entity_change(int pos, int index, int kind, const float *values);

// ---- ribbons and tubes -------------------------------------------------------------
// Ribbon and tube representations of the trace part at table index part: a
// temporary part at the end of the table (its index), or 0 when the part's
// representation (slot 97) is lines.
int ribbon_geom(int part);
int tube_geom(int part);


// Interactive particle traces: one emitter entity (a point, rake or net) of
// a trace part tied to the cursor, line or plane tool.  While the tool is
// dragged, every viewport drawn asks the case server for the traces from
// the tool's position and draws them at once as line strips, stored
// nowhere; when the drag ends the entity moves to the tool and its traces
// in the part are computed again.  This module owns the one run record;
// Realtime_traces (model/realtime.h) names the tool of the run and
// Move_realtime_traces (flow/anim_trace.h) is set by the drag loop around
// the redraws of a drag.
//
// Wire (on the channel of the trace part's case):
//   "fast_trace_start" (16 bytes)  int seed count; float current time; int
//                         server id of the trace variable (50); floats
//                         weights (47..49); int minimum steps (91); floats
//                         minimum angle, maximum angle, rotational angle,
//                         total time (92..95); int direction (96); int
//                         parent count; int array parents; int scalar
//                         colour variable (-1 none); int vector colour
//                         variable (-1 none).  No reply
//   "ftrace" (6 bytes)    2-D float array seed count x 3 seeds
//                         -> records until a trace id of -1: int id, int n;
//                         n > 0: 2-D float array n x 3 points, the scalar
//                         form of n values (a scalar colour variable), the
//                         vector form of n values (a vector colour variable)
//   "fast_trace_end" (14 bytes)  no reply
#pragma once

// Starts a run on entity `entity` (from 0) of the first emitter group of
// trace part number n: 1, or -5 no such part; -2 no trace part, not a
// streamline or surface restricted; -1 no group or no such entity; -3 a
// part or surface entity; -4 its start time is not the current time.  A
// refused start sends nothing and changes nothing.
int start_realtime_traces(int n, int entity);
// The tools' position setters store the tool's new place.
void set_realtime_trace_pos_cursor(const float point[3]);
void set_realtime_trace_pos_line(const float end1[3], const float end2[3]);
void set_realtime_trace_pos_plane(const float c1[3], const float c2[3], const float c3[3],
                                  const float c4[3]);
// Takes the run's trace part off the active-object list for a drag.
void realtime_traces_deactivate_part();
// The traces from the tool's position in Viewport_current: one "ftrace"
// exchange, drawn at once.
void realtime_particle_traces();
// The end of a drag: records "ptrace: modify_emit_totoolloc %d %d", moves
// the entity to the tool and recomputes its traces; the run stays open.
void update_after_realtime_traces();
// The command form: entity `entity` of trace part number n moves to where
// the tools stand now and its traces are computed again.  1, or -1 when the
// part or the entity is not there (nothing moves).
int command_update_realtime_emitter(int n, int entity);
// Ends the run ("fast_trace_end"); nothing when none runs.
void end_realtime_traces();
// The seeds of the run as the next "ftrace" sends them (tests).
int realtime_trace_seeds(float (*out)[3], int capacity);
// Installs the hooks through which the tool drags reach the run.
void trace_realtime_install();

// Particle-trace animation: the settings record (18 floats in the order of
// the "anim_traces:" keywords), the list of animated trace parts, their
// pulses (pieces that travel along every trace, one pulse interval apart)
// with the head point of each trace, the animation clock, the defaults
// computed from the traces and the view, the archive section
// "anim_trace_view", and the drawing of the pieces.  Points are addressed
// as the part's arrays are, from 1: trace t runs from its start index (1
// plus the point counts of the traces before it) to the next one's.
#pragma once

#include <cstdio>

struct Part_rec;

#define ANIM_TRACE_SETTINGS 18  // floats of an Anim_trace_settings_rec
#define ANIM_TRACE_MAX_PARTS 5000

extern int Anitrt;  // 1 = animated particle traces on
extern int Move_realtime_traces;  // 1 = realtime traces follow a moving tool

// Slots of the settings record.
enum {
  AT_LINE_WIDTH = 0,
  AT_PARTICLE_TIME = 1,
  AT_DELTA_TIME = 2,
  AT_START_TIME = 3,  // -99 = not set
  AT_SET_MAX_TIME = 4,
  AT_MAX_TIME = 5,
  AT_MULTIPLE_PULSES = 6,
  AT_PULSE_INTERVAL = 7,
  AT_COLOR_BY = 8,  // 0 calculated colour, 1 constant
  AT_RGB = 9,       // 9..11
  AT_SYNC = 12,
  AT_HEAD_TYPE = 13,  // 0 none, 1 sphere
  AT_HEAD_DETAIL = 14,
  AT_HEAD_SCALE = 15,
  AT_HEAD_SIZE_BY = 16,  // 0 constant, 1 scalar, 2 vector magnitude, 3..5 x, y, z
  AT_HEAD_VARIABLE = 17,
};

extern int Ani_trace_count;                       // animated trace parts
extern int Ani_trace_list[ANIM_TRACE_MAX_PARTS];  // their numbers, in the order added

// One pulse of one animated part: per trace the head index (the point at
// or just behind the pulse's head time) and the trace's start index.
struct Anim_trace_pulse_rec {
  Anim_trace_pulse_rec *next, *prev;  // list links, in creation order
  int part;                           // the animated trace part's number
  int *head;                          // per trace, owned
  float time;                         // this pulse's head time
  float offset;                       // lag behind the animation time
  int *start;                         // per trace, owned
  int traces;                         // entries of head and start
};
extern Anim_trace_pulse_rec *First_ani_pulse;
extern Anim_trace_pulse_rec *Last_ani_pulse;
extern float Ani_trace_time;      // the animation time
extern float Ani_trace_max_time;  // the wrap time, -1 when there is none

// 1 while animated traces are on and some trace part is animated: only
// then does the picture change by itself from one frame to the next.
int ani_traces_moving();
// Advances the animation by one frame (or follows the flipbook or keyframe
// time); every head index is recomputed.
void update_atraces();
// Draws the pieces of every pulse into the current viewport.
void draw_anim_trace();
// realtime_particle_traces is in trace_realtime.h.
void realtime_particle_traces();

// Replaces the list with the numbers that name existing parts and brings
// the pulses in line.
void set_ani_trace_list(int count, const int *numbers);
// Copies the list; numbers may be null when only the count is wanted.
void get_ani_trace_list(int *count, int (*numbers)[ANIM_TRACE_MAX_PARTS]);
// When part number n is animated: frees its pulses and, with remove set,
// takes it off the list.
void anit_check_delete(int n, int remove);
// Recomputes every head index from the pulses' times.
void update_ani_trace_heads();
// The pulses one part gets now: their count and the interval between them.
void ani_trace_pulse_count(float max_time, const float *settings, int *count, float *interval);
// Archive section "anim_trace_view": modes 0 and 5 save, 2 and 6 restore,
// 4 reset; 1, or -1 after a failed read or write or data that do not hold.
int anim_trace_bkup(FILE *fp, int mode);
// After the GL state was rebuilt by a restore: the restored list is checked
// against the parts now loaded and the animation restarts.
void anim_trace_after_restore();

// The piece of one trace for a pulse at time T with head index h (points s0
// .. end - 1): tail index p and the head (r), tail-in-head-segment (s) and
// tail (q) fractions.  Nothing is drawn when p == h and r, q and s are 0.
struct Ani_trace_piece {
  int p, h;
  float r, s, q;
};
Ani_trace_piece ani_trace_tail(const Part_rec *part, int h, int s0, int end, float T);
// The ends of a piece: the tail end point (when q is not 0), the head
// segment's start and end (when r is not 0, or s is not 0); positions as
// drawn (with a surface-restricted trace's display offset).
struct Ani_trace_ends {
  float tail[3], head_start[3], head_end[3];
};
void ani_trace_piece_ends(const Part_rec *part, const Ani_trace_piece &piece, Ani_trace_ends *ends);

// Mode 0 copies the 18 settings out (an unset start time is reported as
// the current time); mode 1 stores them.  The record is taken whole, so a
// shorter buffer does not compile.
void ani_trace_attribute(float (&attributes)[ANIM_TRACE_SETTINGS], int mode);
// The settings of a new run (line width 2, start time unset ...).
void ani_trace_reset_settings(int at_start);

// Restarts the trace animation; 1.
int init_ani_trace();

// Restarts the trace animation after trace part number n changed.
void anit_check_trace_modified(int n);
// Puts trace part number n (every member of a group part) on (on 1) or off
// the list of animated parts; an empty list switches the animation off,
// the first part switches it on (with defaults when no start time was set).
void set_ani_trace_part_toggle(int n, int on);
// Defaults from the animated parts' node times and the current view: 0
// (start time -99) when no part is animated, else 1.
int default_ani_trace(const float *settings, float *particle_time, float *delta_time,
                      float *start_time, float *max_time, float *pulse_interval,
                      float *head_scale);

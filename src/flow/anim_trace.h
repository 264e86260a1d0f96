// Particle-trace animation: the settings record (18 floats in the order of
// the "anim_traces:" keywords), the list of animated trace parts and the
// defaults computed from their traces and the view.  The pulses, their
// stepping and their drawing are not built yet: update_atraces and
// draw_anim_trace advance and draw nothing.
#pragma once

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

// The pulses are not built yet: these advance and draw nothing.
// realtime_particle_traces is in trace_realtime.h.
void update_atraces();
void draw_anim_trace();
void realtime_particle_traces();

// Mode 0 copies the 18 settings out (an unset start time is reported as
// the current time); mode 1 stores them.
void ani_trace_attribute(float *attributes, int mode);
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

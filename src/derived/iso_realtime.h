// The interactive state of isosurface parts: per part a mode (0 off,
// 1 manual, 2 auto, 3 auto cycle), a value range, the current value and
// the automatic step, made on first use.  Manual parts follow a slider;
// automatic ones advance on every redraw.  The surfaces the servers would
// compute for the changing values are drawn by the interactive redraw,
// which has nothing to draw until the interactive surface requests exist:
// the values, modes and ranges kept here are what the dialogs and commands
// read and write.
#pragma once

struct Realtime_iso_rec {
  int mode;        // 0 off, 1 manual, 2 auto, 3 auto cycle
  float min, max;  // value range
  float value;     // current interactive value
  float start;     // value at the start of a manual drag
  int direction;   // auto cycle: +1 or -1
  int active;      // 1 while its interactive surface runs
  int changed;     // 1 when the value moved since it was last drawn
  float delta;     // automatic step
};

// The record of part number n, made first when missing (null for a part
// that is no isosurface or isovolume).
Realtime_iso_rec *iso_realtime_record(int n);
// Reads (set 0) or writes (set 1) the interactive settings of the listed
// parts (groups expanded, the defaults -1 and -2 passed over).  Read: -1
// for no parts or parts of different variables; else the common mode (-1
// when they differ), the smallest minimum, the largest maximum and the
// first part's delta, 1.  Write, for isosurface parts only, the fields of
// which (0 all, 1 mode, 2 minimum and maximum, 3 minimum, 4 maximum, 5
// delta), starting or ending each part by its mode; while an interactive
// clip runs a non-zero mode is written as 0 and the result is -2; else 1.
int iso_realtime_attributes(const int *numbers, int count, int *mode, float *min, float *max,
                            float *delta, int which, int set);
// 2 (value - min) / (max - min) - 1 within [-1, 1]; 0 without a record or range.
float iso_realtime_slider_location(int n);
// Moves the active manual parts to fraction (-1..1): one part over its
// range, several from their starting values; marks them changed.
void iso_realtime_change_value(float fraction);
// The current interactive value of part n (of its first member for a group).
float get_iso_realtime_value(int n);
// Ends the running manual parts, starts the listed manual ones.
void start_all_manual_iso_realtime(int count, const int *numbers);
void end_all_manual_iso_realtime();
// After a time change: ranges and steps of the active parts from the
// variable's range at the new time.
void init_realtime_isos_after_tchange();
// Forgets every record (a part table reset, tests).
void iso_realtime_reset();
// Shows the value an automatic step changed (the dialogs install it).
extern void (*Iso_realtime_value_refresh)();

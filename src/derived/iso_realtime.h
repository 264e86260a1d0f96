// Interactive isosurfaces: per isosurface part a mode (0 off, 1 manual, 2
// auto, 3 auto cycle), a value range, the current value and the automatic
// step, made the first time the part is looked at.  Every redraw steps the
// automatic parts once; in every viewport drawn, each changed part asks
// its case server for the surface at its value ("isofast_c", the cases
// computing at once, drawn in the order they finish), fetches it
// ("isofast_l") and draws it from the realtime buffers without rebuilding
// the part.  The last fetched surface stays cached for the next viewport.
// This module owns Realtime_iso_table, the list and the cache;
// Do_realtime_iso (model/realtime.h) is the list's length.
//
// Wire (on the channel of the part's case):
//   "sort iso list" (13 bytes)  int part -> int (unused)
//   "isofast_c" (9 bytes)  int part, float value -> int (unused), polled
//   "isofast_l" (9 bytes)  int part, int scalar id, int vector id -> int
//                          array 3 {nodes, elements, connectivity length};
//                          when elements != 0: 2-D float array 3 x nodes,
//                          int array connectivity, int status; on 0 the
//                          scalar form (scalar id != -1), the vector form
//                          (vector id != -1)
#pragma once

struct Realtime_iso_rec {
  int mode;                     // 0 off, 1 manual, 2 auto, 3 auto cycle
  float range_min, range_max;   // range of the slider and of the stepping
  float value;                  // current iso value of the interactive surface
  float start_value;            // the part's iso value when the mode last started
  int colour_scalar_id;         // server id of the scalar colouring the part, -1 none
  int colour_scalar_location;   // its order flag: 1 per element, 4 per node
  int colour_vector_id;         // server id of the vector colouring the part, -1 none
  int colour_vector_location;   // its order flag: 1 per element, 4 per node
  float direction;              // auto cycle: +1 or -1
  int started;                  // 1 once interactive mode was started; kept for the record's life
  int changed;                  // 1 when value moved since the surface was last fetched
  float delta;                  // step per redraw of auto and auto cycle
};

// The record of part number n, made first (with its range and step) when
// missing; null for a part that is no isosurface or isovolume.
Realtime_iso_rec *iso_realtime_record(int n);
// Makes the record of part n when missing and, for an isosurface, sets its
// range and step from its variable.
void initialize_iso_real_atts(int n);
// Op 0 reads the common settings of the listed parts (groups expanded): -1
// for parts of different variables, else the common mode (-1 when they
// differ), the first part's range widened by the others' and its delta, 1.
// Op 1 writes, for isosurface parts only, the fields of which (0 all, 1
// mode, 2 minimum and maximum, 3 minimum, 4 maximum, 5 delta), starting or
// ending each part by its mode: -2 when a non-zero mode was asked while an
// interactive clip runs (the parts get mode 0), else 1.
int iso_realtime_attributes(const int *numbers, int count, int *mode, float *min, float *max,
                            float *delta, int which, int set);
// Starts the fast drawing of part n ("sort iso list", the part hidden).
void start_iso_realtime(int n);
// 2 (value - min) / (max - min) - 1 within [-1, 1]; 0 without a record, -1
// for an empty range.
float iso_realtime_slider_location(int n);
// Moves the listed, started manual parts to fraction (-1..1): one part
// over its range, several from their starting values; redraws.
void iso_realtime_change_value(float fraction);
// The current interactive value of part n (of its first member for a group).
float get_iso_realtime_value(int n);
// The start and end of a slider drag over the given parts.
void start_all_manual_iso_realtime(int count, const int *numbers);
void end_all_manual_iso_realtime();
// A part became an isovolume: its interactive mode ends.
void iso_realtime_change_to_solid(int n);
// After an attribute change of part or group n: its started parts start again.
void update_realtime_iso_att_change(int n);
// Part n was deleted: its record goes.
void update_iso_realtime(int n);
// After a time change: ranges and steps of the listed parts afresh.
void init_realtime_isos_after_tchange();
// Keyframe playback: 1 and the value taken when part n is a listed manual
// part, else 0.
int iso_realtime_from_keyframe(int n, float value);
// 1 while part n has an interactive record, else 0.
int iso_realtime_has_record(int n);
// The servers' parts moved to the listed parts' current values.
void update_all_realtime_iso_current();
// "isofast_c" for part n at value (its reply is polled by the redraw).
void iso_realtime_send_value(int n, float value);
// Fetches (unless cached) and draws the surface of part n in Viewport_current.
void iso_realtime_update_part(int n);
// Forgets every record (a part table reset, tests).
void iso_realtime_reset();
// Shows the value an automatic step changed (the dialogs install it).
extern void (*Iso_realtime_value_refresh)();

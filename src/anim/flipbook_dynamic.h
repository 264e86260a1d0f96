// Surfaces that move from flipbook page to page: while interactive part
// capture is on, the interactive isosurface and clip code reports every
// new position here, and the first and last position of each part stay in
// tables indexed by part index.  While pages are generated, page i of n
// shows each surface at i/(n-1) of the way from first to last.  The same
// page steps carry the delta animation of active isosurfaces and clips
// (a fixed increment per frame), which keyframe playback uses too.
#pragma once

#include <cstdint>

#include "model/part_table.h"

// A clip line captured: both points at capture start, then at its end.
struct Flipbook_dynamic_line_rec {
  float start1[3], start2[3];  // point 1 and point 2 when capture started
  float end1[3], end2[3];      // the same at the last report
};

// One plane-tool move as the transformation step reported it.
struct Flipbook_plane_move_rec {
  Flipbook_plane_move_rec *next;  // null at the end
  int32_t kind;                   // move kind of modify_plane_coordinates
  float amounts[3];               // its three amounts
};

// A clip plane captured: the four tool corners at start and at the end, and
// every move in between.
struct Flipbook_dynamic_plane_rec {
  float start[4][3];               // corners 1..4 at capture start
  float end[4][3];                 // corners 1..4 at the last report
  Flipbook_plane_move_rec *moves;  // the moves in order; null when none
};

// The tables, by part index (0..MAX_PARTS-1).
extern int Flipbook_dynamic_flag[MAX_PARTS];                  // 1 = the part has dynamic data
extern float Flipbook_dynamic_value[MAX_PARTS][2];            // first, last value
extern Flipbook_dynamic_line_rec *Flipbook_dynamic_line[MAX_PARTS];    // null when none
extern Flipbook_dynamic_plane_rec *Flipbook_dynamic_plane[MAX_PARTS];  // null when none
extern int Flipbook_capture_on;       // 1 = interactive part capture on
extern int Flipbook_dynamic_present;  // 1 = some entry holds data

// ---- capture (each does nothing while capture is off) ------------------------------------
void flipbook_dynamic_surface_value(int part_index, float value);
int flipbook_dynamic_clipline_value(int part_number, const float start1[3], const float start2[3],
                                    const float p1[3], const float p2[3]);
void flipbook_dynamic_clipplane_value(int part_number, const float start[4][3],
                                      const float corners[4][3], int kind, const float amounts[3]);

// A finished drag or transformation step of the tool the interactive line
// (tool 0) or plane (tool 1) clip follows: the clip part takes the tool's
// start and new points and, for the plane, the move (Realtime_clip_move_captured).
void flipbook_dynamic_clip_moved(int tool, const float start[4][3], const float now[4][3],
                                 int kind, const float amounts[3]);

// Mode 0 reads the capture switch into *value; mode 1 sets it: on after off
// empties the tables; any other change records the captured surfaces as
// "anim_flipbook:" lines while recording is on.
void flipbook_dynamic_surfaces(int *value, int mode);

// ---- replay of recorded lines ------------------------------------------------------------
// index -1: value pair (x1 first, x2 last) of an isosurface, IJK or XYZ clip;
// 1..4 a plane corner, 1..2 a line point (x1..z1 start, x2..z2 end).  Only a
// part number in use of the matching kind takes it; index 1 starts a new
// record, higher indices fill the record made by index 1.
void flipbook_dynamic_surf_command(int part_number, int index, float x1, float y1, float z1,
                                   float x2, float y2, float z2);
// Appends one move to the part's plane record (nothing when it has none).
void flipbook_dynamic_plane_command(int part_number, int kind, float a1, float a2, float a3);
// Forgets the part's dynamic data (part deleted or changed).
void flipbook_dynamic_surf_delete_part(int part_index);
// Empties all tables (capture switched on after off, an archive restore).
void flipbook_dynamic_clear();

// ---- page steps ----------------------------------------------------------------------
// Puts every surface into its state for frame i of n and updates the parts
// it touched (*changed 1): mode 1 rebuilds them, mode 0 only tells the
// server their new position.
void fix_calc_surfaces(int i, int n, int *changed, int mode);
// Back to the frame-0 state, without server traffic.
void back_calc_surfaces(int i);
// Sends every dynamic or delta-animated surface once more as it is.
void fix_final_calc_surfaces(int mode);
// Before the first page (last 0) or after the last one (last 1) of a load:
// every captured part is set to its first or last position and rebuilt.
void flipbook_dynamic_set_ends(int last);

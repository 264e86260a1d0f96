// The surface-of-revolution tool's profile editing (the 2-D editing area
// of the Transformation Editor: add, select and drag points), its 3-D drag
// step, its drawing and its archive section.  Its record and accessor are
// in model/tools.h.
#pragma once

#include <cstdio>

// Mode 0 reads, 1 sets the selected profile point (0-based, -1 none, its
// value at start) and redraws the editing area; a set outside the profile
// selects none.  1.
int revtool_selected_point(int *index, int mode);
// Mode 0 reads, 1 sets the Add Point mode of the editing area.
void toggle_revtool_add_point(int *flag, int mode);
// Removes the selected point, keeping the tool's origin and direction:
// -1 (nothing changed) when none is selected or fewer than 3 points are
// left, else 1.  The index stays, so the next point becomes selected; past
// the end no point is.
int revtool_delete_selected_point();
// The editing area's ranges from the profile, widened by a tenth of their
// span at both ends (a span of 0 gets one of its own); the point count (0:
// nothing done).
int revtool_manage_init();
// The editing area's ranges: distance along x, radius along y.
void revtool_area_ranges(float *dmin, float *dmax, float *rmin, float *rmax);

// The editing area's window: its existence and size in pixels, filled by
// the Motif layer; null or 0: there is no area.
extern int (*Revtool_area_windep)(int *width, int *height);
// Draws the editing area: the profile as a white line strip and each point
// as a star, the selected one in the picked colour.
void draw_revtool_area_gl();

// ---- the editing area's mouse, in pixels from its lower-left corner -------------------
// A press at (px, py) of an area w x h: with Add Point on and room for a
// point, a point is added there (radius at least 0), selected, the tool set,
// the lists refilled and the whole point list recorded: 2.  Else the point
// within 3 pixels is selected: 1, or 0 with the selection unchanged.
int revtool_area_press(int px, int py, int w, int h);
// One drag cycle of the selected point to (px, py), kept between its
// neighbours and at a radius of at least 0; the tool follows.
void revtool_area_drag(int px, int py, int w, int h);
// The end of a press: the ranges follow points that left them, and the
// selected point's "view_transf: revolution_point" line is recorded.
void revtool_area_release();

// ---- 3-D ----------------------------------------------------------------------------
// The drag step of the axis ends (handle 1 the first, 2 the second, 3 both)
// by d; flat drops dz.
void modify_revtool_coordinates(int handle, float dx, float dy, float dz, float point1[3],
                                float point2[3], int flat);

// "revtool_view": the version 10.0, point1, point2, origin, the handle size
// and two reserved words (52 bytes).  The first reserved word is 1 when the
// profile follows: the point count and ten distances and ten radii (84
// bytes); its restore sets the tool anew from the restored origin and axis.
// A section whose word is 0 restores the ends as stored and keeps the
// profile.  Mode 0 saves, 2 restores; others nothing.  1 or -1.
#define REVTOOL_BKUP_BYTES 52
#define REVTOOL_PROFILE_BYTES 84
int revtool_bkup(FILE *fp, int mode);

// Clip parts computed by the case servers: their creation from a tool held
// in creation settings (eleven tool kinds; IJK clips are sweep parts, see
// ijk_sweep.h), their re-creation after a change, the move of a clip's tool,
// and the re-expression of a clip's tool in another reference frame.
#pragma once

#include "model/part_attr.h"
#include "model/realtime.h"

// Clip settings slots of a part's attribute array (with those of part_attr.h).
enum {
  CLIP_SLOT_PLANE_TYPE = 46,  // plane: 0 mesh, 1 grid
  CLIP_SLOT_AXIS = 47,        // IJK or XYZ axis: 0 I/X, 1 J/Y, 2 K/Z
  CLIP_SLOT_VALUE = 48,       // IJK layer or XYZ value
  CLIP_SLOT_DOMAIN = 52,      // 0 intersect, 1 inside, 2 outside, 3 in/out
  CLIP_SLOT_REV_POINTS = 53,  // revolution points
  CLIP_SLOT_GRID_X = 55,      // grid plane points in x
  CLIP_SLOT_GRID_Y = 56,      // and in y
  CLIP_SLOT_FINITE = 57,      // plane extents: 1 finite, 0 infinite
  CLIP_SLOT_KIND = 58,        // tool kind, CLIP_TOOL_*
  CLIP_SLOT_LINE_POINTS = 62, // points on a line
  CLIP_SLOT_P4 = 73,          // 73..75 a fourth point
  CLIP_SLOT_REV_RADII = SLOT_REV_RADII,  // 69..78 revolution radii
  CLIP_SLOT_REV_DIST = SLOT_REV_DIST,    // 79..88 revolution distances along the axis
  CLIP_SLOT_REV_PART = 89,    // revolved part number
  CLIP_SLOT_BOX_INF = 102     // 102..104 x, y, z minimum infinite; 105..107 maximum
};
// Domains of the "clip" request.
enum { CLIP_WIRE_INTERSECT = 1, CLIP_WIRE_INSIDE = 3, CLIP_WIRE_OUTSIDE = 4 };

extern int Seam_Display;  // seam curve of a developed surface: 1 or 5 cylinder, 2 sphere, 3 cone, 4 revolution, 0 none

// Creates the clip parts of the count parents (groups expanded) from the 108
// creation slots settings (tool points in the frame of slot 0); a non-null
// name names every new intersect part and a sweep part.  1 done; -1 a
// batch failed, no parents, or an IJK clip without one structured parent;
// -2 an IJK range outside the parent's.  The settings keep their frame;
// an XYZ tool is turned into the plane it stands for and a sphere gets its
// unit axis and its two axis points.
int clip(int count, const int *parents, float *settings, const char *name);
// Sends the "clip" request again for clip part number n inside a
// dependency pass.  Nothing for an inactive part.
void modify_clip_part(int n);
// "change clip coords" for the clip part at table index i when it is active.
void update_clip_coords(int i, int flag);
// Writes into new_attr the tool of old_attr re-expressed from frame f0 in frame f1.
void modify_clip_part_attributes_frame_change(int f0, int f1, const float *old_attr,
                                              float *new_attr);
// The XYZ tool of settings a (frame F) as the plane it stands for: its
// three corners, in frame F, into slots 63..71.
void clip_xyz_plane(float *a, int F);
// Called by the frame commands after parts changed frame: nothing to do.
void update_clips_to_new_frame(int, int);

// Draws the interactive clip surface in Viewport_current (clip_realtime.h).
void clip_realtime_update_part();
// Ends the interactive clip (clip_realtime.h): the clip part and its
// arrows shown again and a redraw when one ran.  -1 when the clip part no
// longer exists, else 1.
int end_realtime_clips();

// Developed surface parts: a curved parent surface (typically a clip by a
// cylinder, sphere, cone or revolution tool) unrolled flat by the case
// server, shown in a viewport of its own; the default orientation taken
// from a parent clip, and the display of the seam along which the surface
// is cut open while the user turns it.
#pragma once

// Developed-surface settings slots of a part's attribute array.
enum {
  DEV_SLOT_ORIGIN = 63,      // 63..65
  DEV_SLOT_AXIS = 66,        // 66..68
  DEV_SLOT_SEAM = 69,        // 69..71, perpendicular to the axis
  DEV_SLOT_PROJECTION = 72,  // 0 (r,z), 1 (theta,z), 2 (m,theta), 4 (m,r), 5 (theta,r)
  DEV_SLOT_1D_PART = 73,     // a 1-D part to develop from, 0 none
  DEV_SLOT_SCALE_U = 74,
  DEV_SLOT_SCALE_V = 75
};

extern float Seam_current_vector[3];  // the seam prepared by initialize_show_seam_line (unit)

// Redraws every viewport while the seam is shown (viewports_display_all;
// tests replace it to look at the seam).
extern void (*Devsurf_seam_redraw)();

// Creates one developed surface of parent part number parent (a copy is
// developed as the part it copies) from the 108 creation slots attr, named
// desc (null: "Developed surface").  index is 0 on creation: the new part
// is then shown in a new viewport only.  1; -1 when the parent has no
// record, no part number is left, or the server refused.
int developed_surface(int parent, const float *attr, int index, const char *desc);
// Sends the request again for the part at table index i inside a
// dependency pass (nothing for an inactive part).  1, or -1 without a record.
int modify_developed_surface(int i);
// The default origin, axis and seam of a developed surface of part number
// parent: the type's defaults, or those of a cylinder, sphere, cone or
// revolution clip (its origin, its unit axis, a unit seam across it).
void default_dev_surf(int parent, float origin[3], float axis[3], float seam[3]);
// Makes seam usable for the axis (of parent when it is a quadric clip;
// parent -1 none): non-zero, perpendicular to the axis, unit; stores it in
// Seam_current_vector and shows it unturned.  axis and seam come back as
// prepared.  A seam that cannot be made prints an error and is not kept.
void initialize_show_seam_line(float origin[3], float axis[3], float seam[3], int parent);
// Shows Seam_current_vector (seam itself for parent -1) turned about the
// axis by angle degrees on the parent's tool, and hands back the origin,
// axis and turned seam.
void show_the_seam_line(float origin[3], float axis[3], float seam[3], int parent, float angle);

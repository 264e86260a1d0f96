// Profile parts, built on the client from parts of two-node bars: each bar
// is copied, the variable's value at its two nodes (plus an offset, times a
// scale) becomes a sideways distance inside an orientation plane, and the
// strip between the bar and the displaced curve is filled with a quad, or
// with two triangles where the curve crosses the bar.  Every bar gets its
// own nodes.
#pragma once

// Profile slots of the attribute array (besides 0 frame, 6 active, 27
// hidden surface and 50 variable id).
enum {
  PROFILE_SLOT_VARTYPE = 46,    // written by the build: 0 scalar, 1 vector, 2 coordinates
  PROFILE_SLOT_COMPONENT = 47,  // 47..49 projection direction; all 0 = length
  PROFILE_SLOT_OFFSET = 51,     // added to every value before scaling
  PROFILE_SLOT_CORNER1 = 63,    // 63..65, 66..68, 69..71 orientation plane corners
  PROFILE_SLOT_FROM_POINT = 72, // 72..74, not read by the build
  PROFILE_SLOT_SCALE = 78       // multiplies value + offset
};

// With index 0 makes one profile part per active case from the selected
// parts of that case (groups expanded; discrete particles, profiles, arrows
// and tensor glyphs left out), with the 108 slots attr, named name (null:
// "Profile part").  With the table index of an existing profile rebuilds it
// from its own parents and attributes.  Redraws and reports the parts made.
// 1; -1 when a parent holds other than two-node elements or a build failed
// (a half-built part is removed, the parts completed stay).
int profile_plot(int count, const int *numbers, const float *attr, int index, const char *name);
// Rebuilds the profile part at table index i while it is active, then its
// copies and the vector-arrow parts made from it.  A copy is brought up to
// date from its source.
void modify_profile(int i);
// A default scale factor and offset for a profile of the variable projected
// on (cx, cy, cz): the largest value becomes a twentieth of the model size.
void default_profile_size(int var_id, float cx, float cy, float cz, float *scale, float *offset);
// Adds the bars of part number parent to profile part number profile with
// the profile's attributes attr; m is one more than the largest node number
// of the parents.  1 (added, or the variable has no value there), or -1.
int profile_add_parent(int parent, int profile, float *attr, int m);
// The in-plane node normals of the parent at table index i, for the plane
// normal n, into the work arrays of m entries.
void profile_node_normals(int m, int i, const float n[3]);
// The elements of part number n made of exactly two nodes.
int count_two_node_elements(int n);

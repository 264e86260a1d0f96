// The interactive clip: one clip part whose surface follows its tool, or
// the IJK or XYZ slider, while the user drags it.  This module keeps which
// clip part is interactive, hidden while dragged, and its current IJK index
// or XYZ coordinate; the release writes the final position into the part
// (clip_interactive_update).  The surfaces the server would compute on
// every redraw of a drag have no request yet: the interactive redraw draws
// nothing and the real clip part is updated on release.
#pragma once

extern int Realtime_clip_part;    // the interactive clip part, -1 none
extern int Realtime_clip_hidden;  // 1 while the real clip part is hidden for a drag

// Starts the interactive clip on clip part n (a group: its first member):
// -2 while interactive isosurfaces run; -1 when the part is not loaded, is
// no clip, its domain is not intersect or its kind is revolution, 1-D
// revolve, general quadric or XYZ box; else 1 with Do_realtime_clips = kind.
int start_realtime_clip(int n, int unused);
// Hides the real clip part for a drag.
void realtime_clips_deactivate_part();
// The release of a drag: the real clip part shows again and takes the
// final position; the interactive clip stays on.
void update_after_realtime_clips();
// Moves the interactive IJK clip to position (-1..1) of the parent's index
// range on the slice axis, or the XYZ clip to that place of its slider
// range; nothing while no such clip runs.
void ijk_realtime_change_value(float position);
void xyz_realtime_change_value(float position);
int get_ijk_realtime_value();
float get_xyz_realtime_value();
// The current index or coordinate as a position in -1..1; 0 when none runs.
float ijk_realtime_slider_location();
float xyz_realtime_slider_location();
// One step (direction +1 or -1) of the IJK or XYZ arrows.
void click_up_down_ijk_slider(int direction);
void click_up_down_xyz_slider(int direction);

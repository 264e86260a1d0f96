// The plane tool as user clip planes of the part passes.
#pragma once

// Loads the plane tool, in the selected frame's combined matrix for the
// current viewport, as GL clip plane 0 and its opposite side as clip plane
// 1 (in the current model-view).  Nothing is loaded while the selected
// frame has no record.
void adjust_a_clip_plane();
extern int Adjust_clip_plane_calls;  // calls so far, read by tests

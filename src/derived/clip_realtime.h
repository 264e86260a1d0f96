// The interactive clip: one clip part whose surface follows its tool (line,
// plane, cylinder, sphere, cone), or the IJK or XYZ slider, while the user
// drags it.  During a drag the stored part is taken off the active-object
// list and, in every viewport drawn, the surface at the dragged position is
// asked of the case server and drawn at once from the realtime buffers
// (realtime_buffers.h), coloured by the part's colouring variable and
// carrying the arrow part built on it; the release writes the final
// position into the part, which is re-created as usual.  This module owns
// the one Realtime_clip_state_rec; Do_realtime_clips (model/realtime.h)
// says which kind runs.
//
// Wire (on the channel of the clip part's case):
//   "sort iso list" (13 bytes)  int part number -> int (unused)
//   "clipfast" (8 bytes)   int part number; float array 10 {a[3], b[3],
//                          c[3], value} in global coordinates; int scalar
//                          id; int vector id
//   "sweepfast" (9 bytes)  int array 11 {parent, part, I min, I max, J min,
//                          J max, K min, K max (0-based), I, J, K steps};
//                          int scalar id; int vector id
//   reply to both: int status; on 0: int array 3 {nodes, elements,
//   connectivity length}; when elements != 0: 2-D float array 3 x nodes,
//   int array connectivity (1-based), int status; on 0 the scalar form (a
//   scalar id in use) and the vector form (a vector id in use).
#pragma once

struct Realtime_clip_state_rec {
  int tool_kind;              // kind taken at the start (CLIP_TOOL_*); kept after the end
  int clip_part;              // part number taken at the start; kept after the end
  int clip_frame;             // reference frame of the clip part
  int ijk_value;              // IJK slider value, 1-based
  float xyz_value;            // XYZ slider value
  float tool_position[3][3];  // the dragged tool's three points, global coordinates
  float tool_value;           // radius or angle, 0 for line and plane
  int scalar_var_id;          // server id of the scalar colouring the clip, -1 none
  int vector_var_id;          // server id of the vector colouring the clip, -1 none
  int scalar_per_element;     // 1 scalars per element, 0 per node
  int vector_per_element;     // 1 vectors per element, 0 per node
  int arrow_part;             // the vector-arrow part carried along, -1 none
  int arrow_var_id;           // server id of its arrow variable, -1 none
  int follow_query;           // query that follows the clip, -1 none
  int query_var_id;           // server id of its variable, -1 none
  int query_var_type;         // 0 scalar, 1 vector
  int slider_dragging;        // 1 while a slider move is drawn
  int release_running;        // 1 while a release is processed
};

extern int Realtime_clip_ext_part;  // part number of the interactive clip part, -1 none

// The state as it stands (tests, the dialogs).
const Realtime_clip_state_rec &realtime_clip_state();

// Starts the interactive clip on clip part n (a group: its first member):
// -2 while interactive isosurfaces run; -1 when the part does not exist,
// is no clip, its domain is not intersect or its kind is revolution, 1-D
// revolve, general quadric or XYZ box; else 1 with Do_realtime_clips = kind
// and the tool placed on the clip's tool (recorded as a "tools:" line).
int start_realtime_clip(int n, int unused);
// Stores the dragged tool's position (global coordinates).
void set_realtime_clip_pos(const float a[3], const float b[3], const float c[3], float value);
// A drag step of the tool the clip follows: the stored part hidden and the
// tool's current position stored.  Nothing while no tool clip runs.
void realtime_clip_follow_tool();
// Takes the clip part and the carried arrow part off the active-object list.
void realtime_clips_deactivate_part();
// The per-viewport update: the surface at the dragged position asked of
// the server and drawn in Viewport_current.
void clip_realtime_update_part();
// The release of a drag: the parts shown again, the final position written
// into the part (re-created); the interactive clip stays on.  The result of
// the part change, or of end_realtime_clips when the part is gone.
int update_after_realtime_clips();
// After a modification of part n: the interactive clip restarts on it when
// n (or the first member of group n) is the interactive clip part.
void check_modify_realtime_clip_part(int n);
// After query q was deleted: the query that now follows the clip, if any.
void update_realtime_clip_query_delete(int q);
// Moves the server's clip part to the interactive position (the client's
// part keeps its own tool).
void update_all_realtime_clips_current();
// Moves the interactive IJK clip to position (-1..1) of the parent's index
// range on the slice axis, or the XYZ clip to that place of its slider
// range, and redraws; nothing while no such clip runs.
void ijk_realtime_change_value(float position);
void xyz_realtime_change_value(float position);
int get_ijk_realtime_value();
float get_xyz_realtime_value();
// The current index or coordinate as a position in -1..1; 0 when none runs
// or the range is empty.
float ijk_realtime_slider_location();
float xyz_realtime_slider_location();
// One step (direction +1 or -1) of the IJK or XYZ arrows, clamped to the range.
void click_up_down_ijk_slider(int direction);
void click_up_down_xyz_slider(int direction);
// Keyframe playback: the position of the interactive clip when it runs on
// part n (1), else 0.
int clip_realtime_from_keyframe(int n, const float a[3], const float b[3], const float c[3],
                                float value);
// The interactive clip part for the keyframe recorder: event 9 or 10 with a
// plane clip, 12 with a cylinder, 14 with a cone; -1 otherwise.
int realtime_clip_part_num(int event);
// The part number of the last interactive clip (kept after its end), -1 none.
int realtime_clip_last_part();
// Forgets the interactive clip's state, its last part among it (a part
// table reset, tests).
void realtime_clip_reset();
// Installs the hooks through which the tool drags, the picks and the
// Transformation Editor reach the interactive clip.
void clip_realtime_install();

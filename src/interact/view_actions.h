// The view actions of the interaction loop (movmnt.h): rotate, translate,
// zoom and pan of the current viewport and of the viewports linked to it,
// the turns and moves of the selected frames in the frame-editing mode,
// spin, the band zoom, the stored views and the switch to another viewport
// during a run; each finished action is recorded as the "view_transf:",
// "viewport:" and "frame:" lines that replay it.  Every drag cycle applies
// the whole displacement since the press to the state saved at the press.
#pragma once

#include <array>
#include <vector>

#include "model/viewports.h"
#include "view/view_matrix.h"

// Actions a run can hold besides the command language's 0, 1, 2, 4, 5.
#define ACTION_END (-1)
#define ACTION_PICK 11
#define ACTION_NOTHING 12
#define ACTION_FRAME 20
#define ACTION_TWO_POINT_BAND 500

// One linked viewport as it was at the press.
struct Linked_snapshot {
  float ctm[16], view[16], scale[16], rotation[16], translation[16];
  float look_at[3], look_from[3], distance;
};

// The state of one run of the loop, rebuilt at every entry.
struct Interaction_state {
  int target = 0;                     // What_trans of the run
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // pixel bounds of the window
  int action = 0, saved_action = 0;
  int b1 = 0, b2 = 0, b3 = 0;         // buttons held
  int key = 0, key_kind = 0;          // last key code, 2 press / 3 release
  // The current viewport.
  int viewport = 0, is_2d = 0;
  float aspect = 1.0f, rw = 1.0f, rh = 1.0f;  // width / height; 1 / width and height fractions
  float look_at[3] = {0, 0, 0}, look_from[3] = {0, 0, 1}, view[16] = {0}, distance = 1.0f;
  float angle = 14.0f, front = 1.0f, back = 2.0f;
  float ctm[16] = {0}, scale[16] = {0}, rotation[16] = {0}, translation[16] = {0};
  float W = 1.0f, H = 1.0f, E = 1.0f, Z = 1.0f;  // view rectangle, extent, zoom step
  int Z_floored = 0;  // 1 once Z was kept above the scene's depth (interaction_zoom_step)
  float press_at[3] = {0, 0, 0}, press_from[3] = {0, 0, 1}, press_distance = 1.0f;
  // Linked viewports (a single one counts as none).
  int linked_count = 0, linked[MAX_VIEWPORTS] = {0}, is_linked = 0;
  std::vector<Linked_snapshot> linked_snap;
  // Frame-editing mode.
  std::vector<int> frames;  // selected frames
  int picked_frame = 0, frame_axis = 0;
  std::vector<std::array<float, 3>> frame_amounts;
  std::vector<std::array<float, 16>> frame_rot_snap, frame_trans_snap, frame_ctm_snap;
  // Positions: anchor and press in window pixels, normalised press and current.
  int anchor_x = 0, anchor_y = 0, press_x = 0, press_y = 0, cur_x = 0, cur_y = 0;
  int last_x = -1, last_y = -1;
  float px = 0, py = 0, cx = 0, cy = 0;
  float pz = 0, cz = 0;  // the 6-D device's third coordinate, normalised, at the press and now
  float last_device[3] = {-1, -1, -1};  // the device's normalised position of the previous cycle
  // The 6-D device while it is on (Input_6d): its position normalised (its
  // coordinates over 1024), its rotation values and its zoom value (the
  // valuator, 0 unless it passes the dead band) as last read; the rotation
  // values at the press and in the previous drag cycle; the run's zoom
  // accumulator; its settings, read at entry.
  float device[3] = {0, 0, 0}, device_rot[3] = {0, 0, 0}, valuator = 0.0f;
  float press_rot[3] = {0, 0, 0}, last_rot[3] = {-1, -1, -1};
  float zoom_accumulator = 0.0f;
  int device_zoom_mode = 0, device_rotation_mode = 0;
  float device_zoom_scale = 1.0f, device_rotation_scale = 1.0f;
  int valuator_drag = 0;  // the drag is the valuator's zoom: it lasts while the valuator is pushed
  int device_pick = 0;    // a held device button with the pick role asks for a pick this cycle
  // Flags and counters.
  int key_rotation_pending = 0, rotation_by_key = 0, handle = 0, redraw_needed = 0;
  int working_shown = 0, two_point_band = 0, control = 0, hidden_line_saved = 0;
  // A heads-up panel cell played during the current press of the left
  // button: the press plays no other until the button is released.
  int panel_played = 0;
  float moved = 0.0f;
  int redraw_cycles = 0, spin_cycles = 0;
  // Snapshot of the current viewport's transforms at the press.
  float snap_scale[16] = {0}, snap_rotation[16] = {0}, snap_translation[16] = {0};
  // Amounts of the cycle.
  float rx = 0, ry = 0, rz = 0, tx = 0, ty = 0, tz = 0;
  float plane_rot[3] = {0, 0, 0};
  float zoom_delta = 0, zoom_factor = 1.0f, pan_a = 0, pan_b = 0;
  int panned = 0;
};

extern int Spin_on;           // 1 while spin mode is on (outlives a run)
extern float Spin_rate[3];    // degrees about x, y, z per spin cycle
extern int Saved_perspective;  // Person while a rubber band is drawn

// ---- recording -----------------------------------------------------------------------
// "view_transf: function <target word>" for targets 0..4 and 6..10; others nothing.
void output_cmdrec_mode(int target);
// Records line, then for each other linked viewport its selection and the
// line again, then the current viewport's selection.
void record_for_linked_viewports(const char *line, int linked, int count, const int *list);
// The current viewport becomes the only selected viewport (recorded and the
// viewport icons refreshed).  1.
int record_viewport_command();
// The viewport under the pointer (x, y in grasal's frame) becomes the
// current one: its overlap list rebuilt, the transparent order and the
// stencil mask marked stale, its view loaded and, while recording, the
// selection recorded.  Nothing when it is the current one already.
void make_viewport_under_pointer_current(int x, int y);

// ---- run state -----------------------------------------------------------------------
// The viewer, z-clip, CTM and transforms of the current viewport into s.
void interaction_read_view(Interaction_state *s);
// The view rectangle W, H, E and the zoom step Z from the viewer.
void interaction_view_rectangle(Interaction_state *s);
// The zoom step: Z, kept at least a 200th of the scene's depth.  The depth
// is measured over every part at the first zoom after the view rectangle
// was taken, not each time the loop starts again (after every driven line
// it serves), which would cost a pass over the parts per line.
float interaction_zoom_step(Interaction_state *s);
// Makes viewport v current during the loop and re-derives the run state.
void switch_interaction_viewport(int v, Interaction_state *s);
// Snapshots of every linked viewport at the press.
void snapshot_linked_viewports(Interaction_state *s);
// Puts the press-time transforms back (current and linked viewports, or
// the selected frames with the local target in the frame-editing mode).
void restore_drag_snapshot(Interaction_state *s);

// ---- the actions, one drag cycle each ----------------------------------------------
void interaction_rotate(Interaction_state *s);
void interaction_translate(Interaction_state *s);
void interaction_zoom(Interaction_state *s);
// Look-at and look-from moved together against the screen axes (a, b in
// model units); the caller rebuilds the view matrix.
void pan_viewer(float a, float b, float look_at[3], float look_from[3], float view[16]);
void apply_to_linked_viewports(int action, Interaction_state *s);

// ---- end of a drag -------------------------------------------------------------------
// Records (while recording) and hands to the keyframe recorder a finished
// rotate, translate or zoom (actions 0, 1, 4).
void finish_view_action(Interaction_state *s);
// The band: begin saves and clears Person and redraws; end restores it.
void begin_band();
void end_band(int action);
// Re-aims the viewer at the band from the anchor to the current position
// and sets the front z-clip; 1 when the view changed, 0 when the band lies
// outside the viewport.
int band_zoom_to_rectangle(float press_distance, float front, float back, int ax, int ay,
                           int cx, int cy, float angle);
// The whole band zoom at the end of its drag (applied, recorded, action 4).
void finish_band_zoom(Interaction_state *s);

// ---- keys ----------------------------------------------------------------------------
// F4: spin on or off.
void interaction_spin_key(Interaction_state *s);
// Spin switched off from the end of a drag cycle (records the spin line).
void interaction_spin_off(Interaction_state *s);
// The spin line of a run that ends while spinning.
void interaction_spin_record_end(Interaction_state *s);
// F5..F8: stored view slot at the pointer (x, y).
void interaction_stored_view(int slot, int x, int y, Interaction_state *s);
// Redraw of one drag cycle of a view action.
void interaction_redraw(Interaction_state *s);

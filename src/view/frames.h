// Local coordinate frames: the changes to the frame table (model/frames.h)
// that reach parts, tools or the screen, the frame-local transformations
// and the axis triads.
#pragma once

#include <cstddef>

#include "base/vector3.h"  // cross_p and the other vector helpers, for this header's users
#include "model/frames.h"
#include "view/view_matrix.h"

// ---- frame table ---------------------------------------------------------------
// Mode 0: the selected frames in frame-number order into list (room for
// 5000), their count into *count.  Mode 1: exactly the *count frames of
// list become selected (numbers without a frame skipped) and the tools are
// carried from the previous single selected frame to the new one.  1.
int current_selected_frames(int *count, int *list, int mode);
// Part numbers of the non-group parts assigned to the given frames, in a
// new heap list (caller frees); a frame listed twice gives its parts twice;
// count 0 and no list when none.  1, or -1 when memory runs out.
int given_frames_return_parts(int nframes, const int *frames, int *count, int **list);
// Brings the frame panel in line with the selected frames (through the
// panel's refresher, nothing without a screen).
void frame_icons_refresh();
extern void (*frame_icons_refresh_windep)();
// Notice shown when frame mode is entered (the Motif layer's frame notices).
void frame_notification_mesg_windep();
int is_frame_periodic(int frame);          // 1 when its symmetry type is not 3 (none)

// ---- triad size ------------------------------------------------------------------
// Axis_size = size, the default frame's three axis lengths = size.
void axiscl(float size);

// ---- attributes ------------------------------------------------------------------
// Mode 0 copies name (80 bytes) and slots 0..42 out; mode 1 defines the
// frame from them (name stored cut to 79 characters, axes repaired in attrs,
// periodic instances remade when the symmetry changes: -1 when that fails).
// -1 when the frame does not exist.
int frames(int frame, int mode, char *name, float *attrs);
// Repairs the axis vectors of 43 attribute slots in place: x and y become
// unit vectors square to the given z, whose direction and length are kept
// ((0, 0, 1) for a zero z).
void modify_frame_orientation(float *attrs);
// Stores slots 0..42, rebuilds the axis points and the frame matrices; the
// tools keep their coordinates relative to the frame.
void modify_frame(int frame, const float *attrs);
// Frame 0's axis lengths become Axis_size and it is placed at the origin.
void fix_defined_frames();

// ---- creation, placement, assignment, deletion -----------------------------------
// The new frame's number (lowest free, listed last, selected alone), or -1
// when all are taken or its record cannot be allocated (reported; nothing
// added).  An empty name gives "Coord. frame N".
int new_frame(const float *attrs, const char *name);
// Places the frame at the centre of the parts' box (groups expanded; the
// origin with no part), its axis points along the global axes, and resets
// its local transformations.
void local_ctm_init(int count, const int *parts, int frame);
// 1, or -1 refused with nothing changed: a periodic instance part would
// change frame, or the frame does not exist.
int assign_frame(int count, const int *parts, int frame);
#define FRAME_DELETE_REFUSED (-3)
// -1 deleted; -2 no such frame; the part-table index of a part still using
// it (nothing deleted); FRAME_DELETE_REFUSED for frame 0, which is never
// deleted ("Frame 0 cannot be deleted." shown).
int delete_local_ctm(int frame);

// ---- selection -------------------------------------------------------------------
// Selects every frame, then redraws all viewports.
void select_all_frames();
// The reference frame changed from old_frame to new_frame: the tools keep
// their place (only the frame they are read in changes); redrawn when a
// tool is shown, as they are drawn under the chosen frame.
void update_tools_position_frame_change(int old_frame, int new_frame);

// ---- interaction and screen ------------------------------------------------------
void modify_frame_coordinates(int action, int axis_kind, int to_z, float dx, float dy, float dz,
                              float origin[3], float x_axis[3], float y_axis[3], float z_axis[3],
                              float len_a, float len_b, float ignored, float *angle_x,
                              float *angle_y, float *angle_z, int replay, int planar);
void modify_local_transform(int kind, float dx, float dy, float dz, float origin[3],
                            float x_dir[3], float y_dir[3], float ignored1, float len_a,
                            float len_b, float ignored2, float *angle_x, float *angle_y,
                            float *angle_z, int replay);
void from_screen_to_world_coords(int x, int y, float *wx, float *wy, float *wz);

// ---- frame-local transformations (current viewport) ------------------------------
// Each frame's local scale, rotation and translation per viewport work in
// the frame's axes about its origin; combined[v] = to_frame x scale x
// rotation x translation x to_global is stored by every operation that
// changes a factor.  Frames listed without a record are passed over.
// Mode 0 copies the listed frames' matrices out, 1 stores them; entry k
// belongs to frames[k].
void local_ctm_transforms(float (*scale)[16], float (*rotation)[16], float (*translation)[16],
                          int count, const int *frames, int mode);
void local_current_ctm(float (*combined)[16], int count, const int *frames, int mode);
void local_ctm_transforms_st(float (*scale)[16], float (*rotation)[16],
                             float (*translation)[16], int count, const int *frames, int mode);
void local_current_ctm_st(float (*combined)[16], int count, const int *frames, int mode);
// The same on matrices held as four row pointers each.
void local_ctm_transforms_stars(float *(*scale)[4], float *(*rotation)[4],
                                float *(*translation)[4], int count, const int *frames, int mode);
void local_current_ctm_stars(float *(*combined)[4], int count, const int *frames, int mode);
// Turn (degrees, z first, then y, then x), move and scale after what is
// accumulated; each sets Resort_transparent.
void local_rotvew(int count, const int *frames, float ax, float ay, float az);
void local_trnvew(int count, const int *frames, float dx, float dy, float dz);
void local_sclvew(int count, const int *frames, float sx, float sy, float sz);
// reset[0], [1], [2]: rotation, translation, scale become the identity in
// every selected viewport.
void local_reset_transforms(int count, const int *frames, const int reset[3]);
// 1 when no off-diagonal element of the listed frames' combined matrices
// exceeds 1e-8 in any viewport of the stacking order, else 0.
int is_transform_for_frame_identity(int count, const int *frames);

// ---- axis triads -----------------------------------------------------------------
void frames_color(float *r, float *g, float *b, int mode);
// Draws the axis triads that are switched on into Viewport_current.
void axis_display();
void frame_triad_display(int frame);

// The frame table: the local coordinate frames by number, their creation
// order, the frames whose triads are drawn, the selection, the triad
// switches and sizes, and the lookups and pure record logic on them.  The
// changes that reach parts, tools or the screen are in view/frames.h.
// Frame 0, the global frame, is made at the first graphics initialisation
// and is never deleted; before that the table is empty and frame_record
// answers an identity frame for every number.
#pragma once

#include <cstddef>

#include "model/camera.h"

extern int Axiso1;  // 1 = local frame axes shown
extern int Axiso2;  // 1 = global axis triad shown
extern int Axiso3;  // 1 = direction triad shown
extern float Frame_color[3];  // colour of the axis triads, RGB 0..1

void toggle_local_axis(int v);
void toggle_global_axis(int v);
void toggle_direction_axis(int v);

extern int Num_frames;               // frames in the frame table
extern int Frame_current_transmode;  // frame panel choice: 1 transform, 10 define

#define FRAME_LEN_X 14    // frame slots 14..16: axis lengths x, y, z

extern float Axis_size;        // length of the global triad's axes and of new frames' axes
extern float Axis_size_div20;  // Axis_size / 20, kept for the frames archive

#define MAX_FRAMES 5000
#define FRAME_VIEWPORTS 16  // one local transformation per viewport
#define FRAME_NAME_LEN 80   // name buffer: at most 79 characters and the NUL
#define FRAME_SLOTS 58      // slots 0..42 attributes, 43..57 the five axis-definition points
#define FRAME_POINTS 43     // first slot of the axis-definition points

// One coordinate frame.  The field order and sizes are fixed: the record is
// written field by field into the saved-view file and the frames archive.
// Matrices are row vectors in OpenGL memory order (translation in 12-14).
struct Frame_rec {
  char name[FRAME_NAME_LEN];
  float attributes[FRAME_SLOTS];
  Matrix_4x4_rec rotation[FRAME_VIEWPORTS];     // local rotation per viewport
  Matrix_4x4_rec translation[FRAME_VIEWPORTS];  // local translation per viewport
  Matrix_4x4_rec scale[FRAME_VIEWPORTS];        // local scale per viewport
  Matrix_4x4_rec combined[FRAME_VIEWPORTS];     // to_frame x scale x rotation x translation x to_global
  Matrix_4x4_rec to_global;                     // frame coordinates to global (rigid)
  Matrix_4x4_rec to_frame;                      // its inverse
  int selected;                                 // 1 while the frame is selected
};

// Frame records by number, null = free.
extern Frame_rec *Ctm_part[MAX_FRAMES];
extern int Frame_order_list[MAX_FRAMES];  // numbers of the existing frames in creation order
extern int Frame_drawn_list[MAX_FRAMES];  // frames whose triads are drawn outside frame mode
extern int Frame_drawn_count;

// The record of frame number n; frame 0's for a number outside the table
// or without a record.
const Frame_rec *frame_record(int n);
// Frees every record and empties the table (the first graphics
// initialisation, before it makes frame 0).
void frames_table_reset();
// The allocator of frame records (calloc); tests swap it to see a failure.
extern void *(*Frame_calloc)(size_t count, size_t size);
// The local rotation, translation, scale and combined matrices of every
// viewport become the identity.
void set_identity_locals(Frame_rec *f);
// Copies a NUL-terminated name into a buffer of room bytes, cut to fit.
void frame_copy_name(char *to, const char *from, size_t room);

// The frame-to-global matrix of frame n (row vectors, translation in 12-14);
// frame 0's for a number without a frame.
void frame_to_global_matrix(int frame, float m[16]);

// ---- lookup and selection ----------------------------------------------------------------------
// A list position is an index into Frame_order_list (creation order).
int does_frame_exist(int number);                          // 1 when listed, else 0
int given_frame_number_return_list_position(int number);   // -1 when absent
int given_list_position_return_frame_number(int position); // -1 outside 0..Num_frames-1
void external_to_internal_frame(const int *numbers, int n, int *positions);
// The number and name (80-byte buffer) at a list position; -1 and "" for a
// position outside the list.
void getframe(int position, int *number, char *name);
void getframe2(int *count, int *numbers);  // Num_frames and the creation-order list
// The number and name (room for 50) of the frame at list position n; 1, or
// -1 when there is no such position.
int frame_get(int n, int *number, char *name);
// How many frames are selected; *number the single selected one, else 0.
int get_current_frame_selected(int *number);

// visible 1.0 appends the frame to Frame_drawn_list once; else removes it.
void list_a_display(int frame, float visible);

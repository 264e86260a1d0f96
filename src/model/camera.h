// The camera settings every layer reads: the 4x4 matrix record, the
// Transformation Editor's drag state and increments, the viewer window's
// state, and the stereo and 6-D input settings of the graphics windows.
// The view transforms and viewers themselves are kept per viewport by the
// drawing layer (view/view_matrix.h, view/viewer_state.h).
#pragma once

// A matrix is 16 floats in OpenGL memory order; points are row vectors
// multiplied from the left, translation in elements 12, 13 and 14.
typedef float Matrix_4x4_rec[16];

// ---- transformation state of the Transformation Editor -----------------------------
extern int Vewglb;            // drag action: 0 rotate, 1 translate, 2 scale, 4 zoom, 5 rubber band
extern int What_trans;        // what moves: 0 global, 1 local, 2 cursor, ... 10 frame
extern int Vewaxis[3];        // 1 = the editor acts on that axis
extern float Vewvalues[14];   // seven (increment, limit) pairs indexed by Vewglb

// The start increments and limits of Vewvalues (a fresh run and every archive
// reset): every increment 1.0, then rotate limit 90, translate limit 2, scale
// 2 and 2, zoom 0.1 and 0.5; the limits of pairs 3, 5 and 6 are kept.
void observer_increments_default();

// ---- viewer editor state -------------------------------------------------------
// The viewer window's state, one for the whole program, all 0 at start.
struct Viewer_window_rec {
  float sensitivity;        // 3 % of the smaller of view height and clip depth (sensi)
  float sensitivity_scale;  // 1.0 once sensi has run
  float x_min, x_max;       // scene X range of the current viewport, model-transformed
  float x_low, x_high;      // X range the viewer window shows
  float y_min, y_max, y_low, y_high;
  float z_min, z_max, z_low, z_high;
  float from_py, from_px;   // pixel row and column of the look-from marker
  float at_py, at_px;       // pixel row and column of the look-at marker
  int plane;                // 0 X-Z, 1 X-Y, 2 Y-Z
  int lock;                 // 0 none, 1 distance, 2 together
};

extern Viewer_window_rec Viewer_window;

// Sensitivity from the view height and the depth between the clip planes.
void sensi(float view_height, float depth);

// ---- stereo display and 6-D input ------------------------------------------------
extern int Stereo_mode;       // 1 while the stereo display is on
extern float Stereo_offset;   // divisor of the eye separation (distance x tan(angle) / offset)
extern int Stereo_xres;       // full-screen stereo field width, pixels
extern int Stereo_yres;       // full-screen stereo field height, pixels
extern int Input_6d;          // 1 while the 6-D input device is switched on
extern int Full_screen_mode;  // 1 while the graphics window fills the screen

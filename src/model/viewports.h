// The viewport table: up to sixteen rectangles of the graphics window, each
// with its attributes, stacking place, selection and 2-D matrix.  Viewport 0,
// the "Main Viewport", always exists and is always three-dimensional.  The
// table is changed through viewport_attributes and the operations of
// view/viewports.h; others read the records directly.  Locations are
// fractions of the graphics window from its left and bottom edges.
#pragma once

#include "model/camera.h"

#define MAX_VIEWPORTS 16
#define VIEWPORT_ATTRS 40       // slots of a viewport's attribute vector
#define VIEWPORT_NAME_TEXT 80   // capacity of a viewport name, NUL included

// Slots of the attribute vector (the keyword ids of "viewport:").
enum {
  VP_VIEW_DIMENSION = 0,    // 1 three-dimensional, 0 two-dimensional
  VP_AUTO_CENTERING = 1,    // on/off, stored only
  VP_BORDER_VISIBLE = 2,    // border drawn
  VP_BORDER_RGB = 3,        // 3..5
  VP_BACKGROUND_TYPE = 7,   // 0 transparent, 1 inherit, 2 constant, 3 blended
  VP_BLEND_LEVELS = 8,      // 2..5
  VP_CONSTANT_RGB = 9,      // 9..11
  VP_BLEND_RGB = 12,        // level L (1..5): 12 + 3(L-1) .. 14 + 3(L-1)
  VP_BLEND_POSITION = 27,   // level L: 26 + L
  VP_VISIBLE = 32,          // shown
  VP_ORIGIN_X = 33,         // left edge, fraction of the window width
  VP_ORIGIN_Y = 34,         // bottom edge, fraction of the window height
  VP_WIDTH = 35,            // fraction of the window width
  VP_HEIGHT = 36,           // fraction of the window height
  VP_HIDDEN_SURFACE = 37,   // drawing switch read by the renderer
  VP_HIDDEN_LINE = 38,      // on/off, stored only
  VP_PERSPECTIVE = 39,      // perspective when the global switch Person is on
};

struct Viewport_rec {
  char name[VIEWPORT_NAME_TEXT];      // "Main Viewport", "Viewport %d", or "" when made anew
  float attributes[VIEWPORT_ATTRS];   // the slots above; codes read rounded
  int two_d;                          // 1 while two-dimensional; 0 for viewport 0
  int in_use;                         // 1 exactly while listed in the stacking order
  int selected;                       // 1 while selected
  int x0, x1, y0, y1;                 // pixel rectangle on display 0 (x1 - x0 = width)
  int blend_edit_level;               // 0-based level the background editor changes
  float plane[4];                     // plane of a 2-D viewport
  int two_d_check_pending;            // a 2-D part check waits for the viewport to show
  Matrix_4x4_rec matrix_2d;           // identity for 3-D; multiplied last into the model-view
};

extern Viewport_rec Viewports[MAX_VIEWPORTS];
extern float Viewport_defaults[VIEWPORT_ATTRS];        // vector new viewports take (viewport -1)
extern int Viewport_display_order[MAX_VIEWPORTS];      // viewports in use, bottom first
extern int Num_active_viewports;                       // 1..16 entries of the order in use
extern int Viewport_current;                           // 0..15, the viewport being addressed
extern int Stencil_current_viewport;                   // viewport in the stencil mask, -1 = rebuild
extern int Num_viewports_overlapping;                  // viewports overlapping another
extern float baccol[3];          // background RGB 0..1; black at reset
extern int Person;               // 1 = perspective projection
extern int Floating_z_planes;    // 1 = z-clip planes follow the scene

// The start-up table: viewport 0 over the whole window, 1..15 not in use on
// a 4 x 4 grid of origins.
void global_init_viewports();
// The vector new viewports take at start-up (the archive reset's defaults).
void viewport_start_defaults(float (&out)[VIEWPORT_ATTRS]);
// Start-up grid origin of viewport k (1..15), where a viewport not in use
// is placed.
void viewport_grid_origin(int k, float *x, float *y);
// 1 when 0..15 and in use, else 0.
int viewport_exists(int viewport);
// Width and height of the pixel rectangle plus one, at least 1.
int viewport_pixel_width(const Viewport_rec &vp);
int viewport_pixel_height(const Viewport_rec &vp);
// 1 when Person is 1 and the viewport's perspective slot is 1.0.
int viewport_perspective_on(int viewport);

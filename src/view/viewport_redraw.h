// The redraw of every viewport of every graphics display, bottom of the
// stack first: each viewport's background and then its passes, then the
// passes over the scene once per display, from the one pass list of
// render/redraw_passes.h (the variants REDRAW_VIEWPORTS and
// REDRAW_VIEWPORTS_STEREO); the stereo variant, the copy of the shown frame into the back buffer, the
// viewport outlines and numbered tabs of viewport-editing mode, and the
// overlap list and stencil mask with which the single-viewport redraw keeps
// a viewport from painting over the viewports stacked above it.
//
// viewports_display_all and its variants are declared in viewports.h.
// Every redraw puts Viewport_current, Dpy_current, Box_mode_always and
// Quivane_display_list back as it found them; nothing is drawn while a
// command file plays with deferred refresh (refresh_deferred).
#pragma once

#include "render/redraw_passes.h"
#include "view/viewports.h"

extern int Viewport_overlap_list[MAX_VIEWPORTS];  // first Num_viewports_overlapping entries valid
extern float Saved_viewport_locations[MAX_VIEWPORTS][4];  // origin x, y, width, height (two displays)

// The passes, drawn into the back buffer of each display; swap 1 shows the
// frame, copy_to_back 1 then copies it into the back buffer.  With swap 0
// only the main display is drawn, for its caller to draw over and show.
void display_viewport_all(int copy_to_back, int swap);
// The ordinary picture of every display but the main one, drawn and shown:
// the screens of the editing modes are the main display's, and the detached
// display goes on showing the scene as they change it.  Display 0 is left
// current.
void display_detached_all();
// display_viewport_all(0, 1): for callers that overwrite the back buffer.
void viewports_display_nocopy();
// The redraw of viewports_display_all that also reads the frame drawn out
// of the back buffer before it is shown: width x height RGBA pixels (alpha
// 255), rows from the bottom, tightly packed, into rgba. Only for the
// ordinary screen of one display, not in stereo, when the graphics window
// is width x height pixels (a multisampled one with GL 3.0 at least, its
// samples resolved as for the screen); false, nothing drawn, otherwise.
// The back buffer holds the frame whatever covers the window on the
// screen.
bool viewports_display_reading(int width, int height, unsigned char *rgba);
// The passes of both eyes; display_viewport_all hands over to it in stereo.
void display_viewport_stereo_all(int copy_to_back, int swap);
// The border of Viewport_current (and its tab in viewport-editing mode).
void draw_viewport_outline();
// Redraws every viewport with their outlines and keeps the window's picture
// (or, with two displays, the viewport locations) for viewport-editing mode.
void save_viewport_mode_image();
// Builds the overlap mask of Viewport_current in every display's stencil
// buffer: 0 over the viewport where no viewport above it lies, 1 elsewhere.
void viewport_create_stencil_buffer();

// One eye of the stereo passes: Stereo_eye_rec (render/redraw_passes.h).
// Eye separation D x tan(angle) / Stereo_offset.
float stereo_eye_separation(float angle, float distance);
// The eye at offset s (-e/2 left, +e/2 right) for a viewport of aspect
// (pixels, width / height) at distance D between the clip planes.
void stereo_eye_setup(float angle, float distance, float front, float back, float aspect,
                      float s, Stereo_eye_rec *eye);

// The plotter-mode screen of the window system; null: the ordinary screen.
// (The X stereo buffer switch is toggle_stereo_buffer_windep, render/redraw.h.)
extern void (*display_plotter_mode_windep)();

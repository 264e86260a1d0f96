// The one list of drawing passes behind every redraw of the graphics
// windows, and the steps its two drivers share: the window redraw of the
// current viewport (render/redraw.h: display_all and its variants) and the
// redraw of every viewport (view/viewport_redraw.h: viewports_display_all and
// its variants).
//
// Each pass is a named slot.  The drawing layer's own passes (the parts, the
// axis triads, the transparent elements, the viewport outline) are filled
// here; the feature folders fill theirs from their install functions, which
// src/app calls at start-up, and a slot nobody filled draws nothing.  Every
// entry of the list says which variants of the redraw draw it and on which
// displays, so a variant that leaves a pass out does so by that entry, not by
// a list of its own.
#pragma once

#include "render/redraw.h"

enum Redraw_slot {
  // Steps of a redraw, taken by the drivers at fixed points.
  REDRAW_FLIPBOOK_STEP,    // the flipbook's next page (anim)
  REDRAW_FLIPBOOK_PAGE,    // the flipbook's page of pixels in place of the scene (anim)
  REDRAW_ISO_STEP,         // the interactive isosurfaces follow their tool (derived)
  REDRAW_TRACE_STEP,       // the animated traces' next step (flow)
  REDRAW_ANNOTATION_MODE,  // the screen of annotation mode in place of the scene (palette)
  REDRAW_PLOTTER_MODE,     // the screen of plotter mode in place of the scene (query)
  // Passes of each viewport, over its background.
  REDRAW_PARTS,            // the parts, or the hidden-line picture (render)
  REDRAW_AXES,             // the axis triads (view)
  REDRAW_ANIM_TRACE,       // the animated traces (flow)
  REDRAW_REALTIME_ISO,     // the interactive isosurfaces (derived)
  REDRAW_REALTIME_TRACES,  // the traces that follow a moving tool (flow)
  REDRAW_REALTIME_CLIPS,   // the interactive clips (derived)
  REDRAW_TOOLS,            // the tools shown, with the seam curves (interact)
  REDRAW_TRANSPARENT,      // the sorted transparent elements (render)
  REDRAW_CROSS,            // the cross of the 6-D input device (interact)
  REDRAW_PROBE_VALUES,     // the values of the interactive query (query)
  REDRAW_QUERY_MARKERS,    // the query locations (query)
  REDRAW_OUTLINE,          // the viewport's border (view)
  // Passes of each display, over the scene.
  REDRAW_LEGEND,      // the legend bars (palette)
  REDRAW_ANNOTATION,  // the annotation text (palette)
  REDRAW_PLOTS,       // the plotters (query)
  REDRAW_SLOTS
};

// The variants of the redraw, one bit each.
enum {
  REDRAW_WINDOW = 1 << 0,            // display_all
  REDRAW_WINDOW_STEREO = 1 << 1,     // display_all_stereo
  REDRAW_RUBBER_BAND = 1 << 2,       // display_all_rubber_band
  REDRAW_NOSWAP = 1 << 3,            // noswap_display_all
  REDRAW_VIEWPORTS = 1 << 4,         // display_viewport_all
  REDRAW_VIEWPORTS_STEREO = 1 << 5,  // display_viewport_stereo_all
};

// What a pass is told about the picture it is drawn into.
struct Redraw_context {
  unsigned variant = REDRAW_WINDOW;  // the variant drawing
  int eye = 0;                       // stereo eye: 0 left (and every mono picture), 1 right
  bool full = true;                  // the display is drawn fully (of two, display 0 draws boxes)
  bool last = true;                  // the last display of the redraw
  bool traces_stepped = false;       // the trace step has been taken in this redraw
  bool hidden = false;               // the parts pass draws the hidden-line picture
  int parts_type = 1;                // otherwise the disobj type of the parts pass
  bool transparent = false;          // the transparent pass is drawn
};

typedef void (*Redraw_fn)(const Redraw_context &c);

// Puts fn into slot (null empties it).
void redraw_install(Redraw_slot slot, Redraw_fn fn);
// The function in slot; null when it is empty.
Redraw_fn redraw_installed(Redraw_slot slot);
// The name of a slot ("parts", "legend", ...).
const char *redraw_slot_name(Redraw_slot slot);
// Runs the function in slot with c, if there is one.
void redraw_run(Redraw_slot slot, const Redraw_context &c = Redraw_context());

enum Redraw_stage {
  REDRAW_IN_VIEWPORT,  // after a viewport's background, with the viewport set up
  REDRAW_OVER_SCENE,   // after a display's viewports
};
// The passes of one stage that c.variant draws, in list order.
void redraw_passes(Redraw_stage stage, const Redraw_context &c);

// The passes and buffer steps in use: the real ones, or a test's
// (redraw_calls, render/redraw.h).
extern Redraw_calls Redraw_current_calls;

// ---- steps the two drivers share (render/redraw.cpp) -------------------------------------------

// The parts, transparent and hidden-line settings of a variant's passes;
// parts_type is the part pass the no-swap redraw was asked for.
Redraw_context redraw_context(unsigned variant, int parts_type = 1);

// Saves Quivane_display_list and Box_mode_always for one redraw, forcing
// the recorded display list while an object flipbook plays, and puts both
// back at the end.
struct Redraw_settings {
  int list, box;
  Redraw_settings();
  ~Redraw_settings();
};

// Makes display d current: Dpy_current and its main graphics window.
void redraw_make_display_current(int d);
// With two displays, makes display d current unless it already is; with
// copy_transforms display 1 then takes the transforms of display 0.
void redraw_switch_display(int d, bool copy_transforms);
// The start of display d's drawing: box mode forced unless it is drawn fully
// (it is the only display, or display 1), d current with the transforms
// copied.  Whether it is drawn fully.
bool redraw_begin_display(int d);

// The flipbook's step of a redraw: its next page while it plays by itself.
// Whether it stepped.
bool redraw_flipbook_step();
// Whether a flipbook of pixel pages is playing.
bool redraw_flipbook_pixels();
// While a flipbook of pixel pages plays, shows its page in place of the
// scene and returns true; otherwise false.
bool redraw_flipbook_page();

// The screen of the mode that replaces the scene (3 annotation, 4 plotters,
// 5 viewport editing), with plotters drawing the plotter one; Last_current_mode
// is reset so that it is drawn anew.  Whether there was one.
bool redraw_mode_screen(void (*plotters)());

// One eye of a stereo picture: the off-axis frustum and the shift of the
// viewing matrix's x translation.
struct Stereo_eye_rec {
  double left, right, bottom, top, near_z, far_z;  // glFrustum arguments
  float view_dx;                                   // added to element 12 of the viewing matrix
};
// The stereo arithmetic of stereo_eye_separation and stereo_eye_setup
// (view/viewport_redraw.h).  The window redraw has always worked it in
// single precision and the viewport redraw in double; `single` keeps each
// one's digits, and with them its pictures.
float redraw_eye_separation(float angle, float distance, bool single);
void redraw_eye_setup(float angle, float distance, float front, float back, float aspect, float s,
                      bool single, Stereo_eye_rec *eye);
// Selects the buffer of an eye (1 left, 2 right): through the window system
// in full-screen stereo; in a window the back buffer of that eye, or the
// back buffer when the window has no stereo buffers.
void redraw_eye_buffer(int buffer);
// Loads an eye's frustum as the projection and the viewing matrix moved by
// the eye's offset, times ctm, as the model-view matrix.
void redraw_eye_load(const Stereo_eye_rec &eye, const float view[16], const float ctm[16]);

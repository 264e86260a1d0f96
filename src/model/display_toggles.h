// The scene-wide display switches that the display-switch engine
// (render/display_toggles.h) owns and the widget refreshers of the switches
// that the Motif layer sets.  The other switches are defined with the
// tables they belong to (model/viewports.h, model/palette.h,
// model/annotation.h, model/tools.h, render/disobj.h); the server thread
// count is in client/server_threads.h.
#pragma once

#include "client/server_threads.h"

extern int Lighting_two_lights;       // 1 = lights 1 and 2 (one-sided), 0 = light 1 two-sided
extern int Hidden_line_rebuild_mark;  // 1 while parts carry the hidden-line overlay colour

// Floating z-clip planes: mode 0 gets, 1 sets; nothing is redrawn.
int floating_z_toggle(int *value, int mode);

// Widget refreshers the Motif layer sets; null: nothing to refresh.
extern void (*View_menu_windep)();            // View menu toggles from the switches
extern int (*Main_viewtggls_windep)();        // main window's view toggles
extern int (*Main_tooltggls_windep)();        // main window's tool toggles
extern void (*View_hline_prompt_windep)();    // opens the "Hidden Line Overlay" prompt

// Plotter mode (Current_mode 4): the plotters over a frozen picture of the
// scene, arranged with the pointer.  Which zone of a plotter the pointer is
// on, what a drag from a zone does to the selected plotters, the "plot:"
// lines a finished drag records, and the modal loop (plotter_move_manage,
// declared with the plotter list in plotter.h) that runs them while the
// pointer is in the graphics window.  The loop reads the pointer and events
// through the window-system hooks of the viewport-editing loop
// (Viewport_move_windep, view/viewport_move.h).
#pragma once

#include "query/plotter.h"

#define PLOTTER_MIN_SIZE 0.01f       // smallest width or height a resize leaves
#define PLOTTER_MIN_AXIS_SIZE 0.05f  // smallest axis size a drag of its end leaves
#define PLOTTER_CORNER_PIXELS 10     // reach of a corner zone into the plotter
#define PLOTTER_EDGE_PIXELS 5        // reach of an edge zone into the plotter
#define PLOTTER_HANDLE_PIXELS 5      // reach of the axis and legend handles

// The zones of a plotter under the pointer (the cursor shape of each in
// brackets, set_cursor_icon codes).
enum Plotter_zone {
  PLZ_NONE = -1,          // inside, on no zone: a drag moves (0)
  PLZ_LEFT = 0,           // (6)
  PLZ_RIGHT = 1,          // (7)
  PLZ_BOTTOM = 2,         // (8)
  PLZ_TOP = 3,            // (5)
  PLZ_BOTTOM_LEFT = 4,    // (3)
  PLZ_BOTTOM_RIGHT = 5,   // (4)
  PLZ_TOP_RIGHT = 6,      // (2)
  PLZ_TOP_LEFT = 7,       // (1)
  PLZ_AXIS_ORIGIN = 10,   // (9)
  PLZ_AXIS_END = 11,      // (9)
  PLZ_LEGEND = 12         // (9)
};

// The plotter of the W x H window under pixel (px, py) (y up): the last in
// list order whose rectangle holds it; -1 for none.
int plotter_under_pointer(int px, int py, int W, int H);
// The zone of plotter attributes A under pixel (px, py) of a W x H window;
// *cursor (may be null) receives its cursor shape.
int plotter_hit_zone(const float A[PLOTTER_ATTRIBUTES], int W, int H, int px, int py,
                     int *cursor);
// The attributes out that a drag by (dx, dy) (window fractions) from zone
// gives a plotter whose attributes were start at the press; PLZ_NONE moves
// it.  The plotter is then kept inside the window.
void plotter_drag_values(int zone, const float start[PLOTTER_ATTRIBUTES], float dx, float dy,
                         float out[PLOTTER_ATTRIBUTES]);
// The slots a drag from zone changes, flagged 1 in flags (the others 0).
void plotter_zone_slots(int zone, int flags[PLOTTER_ATTRIBUTES]);
// Records a finished drag from zone of the n selected plotters sel: for each
// its changed slots as "plot:" lines, each plotter preceded by its own
// selection and all followed by the whole selection when n > 1.
void plotter_move_record(int zone, const int *sel, int n);

// Fills the plotter-mode slot of the redraw pass list.
void plot_mode_install_redraw();

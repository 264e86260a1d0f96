// The distance query along a line drawn on the surface: the user drags a
// line across a viewport, the line is sampled evenly, the model surface
// under each sample is picked once, when the query is made, and the case
// servers are asked for the variable at the picked points whenever the
// curve is computed.  x is the distance travelled from hit to hit.
// create_a_query (query_create.h) calls it for distance queries with
// constraint 2.
//
//   "query points line surface" (25 bytes), on the channel of each active
//   case whose parts were hit:
//     -> int m; float array 3m, x, y, z of each point; int array m, the
//        part each point was picked on; int the variable's id on that
//        case's server
//     <- float array m, the values in the order sent (Undefined where the
//        server has none); another count fails the computation
#pragma once

#include "query/query.h"

// The pick run of a new query: n samples evenly spaced from the press to
// the release of a drag in the current viewport of display 0 (the drag
// makes the viewport under the press current).  Out: the samples' pixels
// from the display's lower left corner, found[k] 1 for a hit (-1 a miss),
// the picked points (hits only) and the part number hit (0 a miss).  1
// when two or more samples hit, -1 otherwise (the status line then says
// that no point was found) or when the release lies outside the current
// viewport.
int pick_surface_line_points(int n, int *sx, int *sy, int *found, float *x, float *y, float *z,
                             int *part);
// The pick run create_surface_line_query uses: pick_surface_line_points,
// replaced by tests that script the picks.
extern int (*Surface_line_picker)(int n, int *sx, int *sy, int *found, float *x, float *y,
                                  float *z, int *part);

// The query of the variable at row var_row of Variables along a new
// picked line (position -1; description null or "" for the default one),
// or the query at position computed again from its stored picks.  1;
// QUERY_ERR_NO_SURFACE when fewer than two samples hit (or the drag ended
// outside the viewport, which picks nothing); -1 when the sample
// count (slot 2, its magnitude) is below 2, a server's reply is malformed
// or memory runs short; nothing is made or changed then.
int create_surface_line_query(float attributes[QUERY_CREATE_ATTRIBUTES], int var_row,
                              int position, const char *description);

// What the pick run needs of the window system; a null member makes the
// run end with -1.  Installed by the Motif layer.
struct Surface_line_hooks {
  // The pointer: its buttons and position in the frame of display 0's
  // pixel bounds (grasal).  0 when it cannot be read.
  int (*pointer)(int *b1, int *b2, int *b3, int *x, int *y);
  // Waits a moment for the display connection, dropping the pointer and
  // key events of the graphics windows (the buttons are polled) and
  // serving the others.
  void (*idle)();
};
extern Surface_line_hooks Surface_line_windep;

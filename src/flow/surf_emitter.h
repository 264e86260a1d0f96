// Surface emitters picked with the mouse.  A trace panel or dialog arms one
// pick run (set_surf_emitter_num, set_surf_quick_info); the next time the
// pointer enters the main graphics window, create_surf_emitter runs its own
// modal loop: every click (point) or drag (rake, net) picks surface points
// under the pointer, adds a surface entity to the armed emitter group,
// creates the trace part at the first hit or extends it, and records the
// "ptrace: create_surface_*" or "add_surface_*" line that replays it.
// This module owns the armed request; the loop reaches the window system
// only through Surf_emitter_windep.
#pragma once

#include "model/part_attr.h"
#include "model/part_table.h"

extern int Surf_emitter_num;         // list position of the group the pick run fills
extern int Surf_restricted_emitter;  // surface kind armed (100 point, 101 rake, 102 net), 0 none

// The one pick request, filled when a pick run is armed.
struct Surf_pick_request_rec {
  int armed;                         // 1 armed; taken and cleared when the run starts
  int exists;                        // 1 the run adds to trace part `part` (or has made it)
  int part;                          // trace part extended or created
  int count;                         // parents in `parents`
  int parents[MAX_PART_NUMBER];      // part numbers the trace part is computed on
  int counts[2];                     // n and m: rake points; net columns and rows
  float attributes[PART_ATTR_SLOTS]; // settings the trace part is made with
};
extern Surf_pick_request_rec Surf_pick_request;

// Sets Surf_emitter_num.
void set_surf_emitter_num(int pos);
// Arms a pick run of kind (100..102): the request takes exists, the trace
// part number (only when exists is 1), the count parents, the counts n and
// m and the 108 settings.  Arming again replaces the request.
void set_surf_quick_info(int exists, const int *part, int count, const int *parents,
                         const float *attributes, int n, int m, int kind);

// Takes back a pick run armed and not yet started.
void surf_pick_disarm();
// Installs the hooks that take back an armed pick run when what it was
// armed over goes: its case, a part it is computed on or extends, the
// session (a reset).
void surf_pick_install_hooks();

// The modal pick run; 1 when it ended normally, -1 when the group is
// unknown or memory ran short.  Nothing happens (1) when no run is armed.
int create_surf_emitter();

// The pixels of a picked rake (net 0) or net (net 1) from the press
// (x0, y0) to the release (x1, y1), each less (xmin, ymin): n along x (a
// single one at the press for n = 1); a net has m rows from y0 to y1,
// pixels row by row.  Empty for n < 1 (or m < 1 on a net).
void surf_pick_pixels(int net, int n, int m, int x0, int y0, int x1, int y1, int xmin, int ymin,
                      int *count, int *sx, int *sy);

// What the pick run needs of the window system; a null member ends the run
// at once.  Installed by the Motif layer.
enum {
  SURF_EVENT_NONE = 0,    // nothing was pending
  SURF_EVENT_SERVED = 1,  // an event was taken (dispatched or dropped)
  SURF_EVENT_FINISH = 2,  // the pointer left or entered another window, or the
                          // graphics window needs an expose (left queued)
};
struct Surf_emitter_hooks {
  // Looks at the next pending event of the main display: an expose of
  // another window is dispatched; an enter of the graphics window is
  // dropped; key and button presses and releases are dropped (the buttons
  // are polled); an enter of another window or a leave is taken and
  // finishes; an expose of the graphics window finishes and stays queued;
  // anything else is dispatched.  With nothing pending it may wait a moment.
  int (*next_event)();
  // The pointer: its buttons and position in the frame of the graphics
  // display's pixel bounds (grasal: screen pixels, rows counted up).  0 when
  // it cannot be read.
  int (*pointer)(int *b1, int *b2, int *b3, int *x, int *y);
};
extern Surf_emitter_hooks Surf_emitter_windep;

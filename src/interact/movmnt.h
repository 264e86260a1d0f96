// The interaction loop of the graphics windows: while the pointer is inside
// display 0's main graphics window in the view or frame-editing mode, movmnt
// polls the pointer, the buttons and the keys, turns drags into view, tool
// and frame changes applied at once, and records every finished interaction
// as the command lines that replay it.  It hands every event it does not use
// to the toolkit, so dialogs stay alive while it runs.
//
// The loop reaches the window system only through Movmnt_windep, which the
// Motif layer fills (interact/ui/movmnt_windep.cpp); with no window system
// the loop refuses to run.  The tool and frame picks and drags plug in
// through Movmnt_tool_hooks; null entries pick nothing.
#pragma once

#include "interact/view_actions.h"
#include "model/tools.h"

// What the next pending event of the display is, for the loop.
enum Movmnt_event_kind {
  MOVMNT_EV_NONE = 0,
  MOVMNT_EV_EXPOSE_OTHER,  // expose of another window: dispatched
  MOVMNT_EV_ENTER_GWIN,    // enter of the graphics window: dropped
  MOVMNT_EV_END,           // leave, enter of another window, expose of the graphics window
  MOVMNT_EV_BUTTON,        // button press (in any window)
  MOVMNT_EV_KEY,           // key press or release of the graphics window
  MOVMNT_EV_OTHER,         // anything else (key events of other windows included)
};

struct Movmnt_event {
  int kind = MOVMNT_EV_NONE;
  int button = 0;    // 1 left, 2 middle, 3 right
  int key_kind = 0;  // 2 press, 3 release
  int code = -1;     // the key's code through the keyboard translation; -1 none
};

struct Movmnt_windep_rec {
  // Buttons held and pointer, in the pixels of the graphics display's
  // bounds (grasal), y counted up; 1, or 0 when it cannot be read.
  int (*pointer)(int *b1, int *b2, int *b3, int *x, int *y);
  // The first pending event without taking it; 0 when none is pending.
  int (*peek)(Movmnt_event *ev);
  // Takes the peeked event from the queue, dispatching it when dispatch is 1.
  void (*take)(int dispatch);
  // Takes the next key event of the graphics window: 1 with its code and
  // kind, -1 taken without a code, 0 none pending.
  int (*next_key)(int *code, int *kind);
  // Every pending event: dispatched (ConfigureNotify dropped) when dispatch
  // is 1, else dropped.
  void (*drain)(int dispatch);
  // Blocks until an event of the display is pending or ms milliseconds
  // have passed (0: does not block).  serve 1: a pending input of another
  // source (the command driver's link, the listener for the next driver)
  // or a due timer is handled first, whatever the display holds, and 1
  // returned.
  int (*wait)(int ms, int serve);
  // Status-area text; null clears it.
  void (*status)(const char *text);
  // The main graphics window's GL context made current; the window taken
  // anew after a stereo or full-screen switch.
  void (*gl_current)();
  // The held-modifier flags the event loop keeps (Control, Alt, space);
  // the loop sets them from the key events it takes.
  int *cntrlkey_down, *altkey_down, *spacekey_down;
};
extern Movmnt_windep_rec Movmnt_windep;

// The picks and drags of the tools and frames; null entries do nothing.
struct Movmnt_tool_hooks_rec {
  // A pick at window pixel (x, y) by the pick mode; toggles 1 refreshes the
  // View menu toggles first.
  void (*pick)(int x, int y, int toggles, Interaction_state *s);
  // Tool handle and frame picks at the press: may set s->action and s->handle.
  void (*press)(Interaction_state *s);
  // Reads (snapshot) the tool positions.
  void (*snapshot)(Interaction_state *s);
  // One drag cycle of a tool, frame or two-point band action.
  void (*drag)(Interaction_state *s);
  // The end of such a drag: finished and recorded.
  void (*finish)(Interaction_state *s);
};
extern Movmnt_tool_hooks_rec Movmnt_tool_hooks;

extern int Interaction_nesting;  // active runs, 0 or 1

// Starts, runs and ends one run with the action behind the pointer (Vewglb)
// and the target What_trans.  0 when refused at entry, else 1.
int movmnt(int *action, int target);
// Back-off of the poll cycles, milliseconds: while nothing is held (a press,
// a key or the pointer leaving wakes the wait at once), and while a held
// pointer rests.
#define MOVMNT_IDLE_WAIT_MS 50
#define MOVMNT_DRAG_WAIT_MS 10

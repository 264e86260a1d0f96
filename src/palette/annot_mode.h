// What one press of the left button does in annotation mode, apart from
// the window system: the item a pick name names, the selection the press
// makes, the moves and resizes a drag gives from the state at the press,
// and the command lines the release records.  Pointer positions are window
// pixels counted from the lower-left corner of the graphics window.
#pragma once

#include <vector>

#include "model/annotation.h"
#include "model/palette.h"

// Item kinds of a pick name (the name / 1000).
enum {
  ANNOT_PICKED_TEXT = 1,
  ANNOT_PICKED_LINE = 2,
  ANNOT_PICKED_LOGO = 4,
  ANNOT_PICKED_MARKER = 5,
  ANNOT_PICKED_HUM = 6,
  ANNOT_PICKED_LEGEND = 30,
};

struct Annot_pick_rec {
  int kind;    // ANNOT_PICKED_*
  int slot;    // store slot; a legend's id (key x 1000 + component); -1 none
  int handle;  // 0 the body; text 1 size, 2 rotation; line 1, 2 its ends;
               // marker 1 resize; panel 1 resize; legend 1..4 its corners
};

// The item of a pick name: 1, or 0 for a name of no item kind (*pick unset).
int annot_pick_decode(long name, Annot_pick_rec *pick);

// One legend's place at the press.
struct Annot_legend_snap {
  int id;          // key x 1000 + component
  float place[4];  // x, y, width, height
  float orientation;
};

// The state of one press, from the press to the release.
struct Annot_press_rec {
  Annot_pick_rec pick;  // what the press picked (kind 0: nothing)
  bool picked;          // something was hit
  bool dragging;        // a drag changes the stores (something of a kind that moves)
  bool moved;           // the pointer moved while the button was down
  bool hum_changed;     // the heads-up panel moved or was resized
  int x0, y0;           // the press, window pixels
  int last_x, last_y;   // the position last handled
  int W, H;             // the window's size in pixels
  float texts[ANNOT_SLOTS][TEXT_ATTRS];
  float lines[ANNOT_SLOTS][LINE_ATTRS];
  float logos[ANNOT_SLOTS][LOGO_ATTRS];
  float markers[ANNOT_SLOTS][MARKER_ATTRS];
  float hum[4];  // origin x, y, width, height
  std::vector<Annot_legend_snap> legends;
};

// A press at (x, y) of a W x H window that picked hit (null: nothing), with
// Control held or not: takes the snapshots and makes the selection (the
// screen is redrawn when a mark changed).
void annot_press_begin(Annot_press_rec *s, int x, int y, int W, int H, const Annot_pick_rec *hit,
                       int control);
// The pointer at (x, y) with the button still down: moves or resizes from
// the snapshots.  True when the stores changed (the caller redraws).
bool annot_press_drag(Annot_press_rec *s, int x, int y);
// The release: the icons follow the selection when something was picked,
// then a drag that moved is recorded and the editor refreshed.
void annot_press_end(Annot_press_rec *s);

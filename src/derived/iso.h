// Isosurface and isovolume parts computed by the case servers: their
// creation (one part per pass, case and reference frame of the parents),
// their re-creation after a change of settings, and the move of an
// isosurface to a new value.
#pragma once

#include "model/realtime.h"

// Iso settings slots of a part's attribute array.
enum {
  ISO_SLOT_VARTYPE = 46,    // 0 scalar, 1 vector, 2 coordinates (written from the variable table)
  ISO_SLOT_COMPONENT = 47,  // 47..49 component direction x, y, z
  ISO_SLOT_VARIABLE = 50,   // variable id
  ISO_SLOT_VALUE = 52,      // iso value
  ISO_SLOT_TYPE = 55,       // 0 isosurface, 1 isovolume
  ISO_SLOT_MIN = 56,        // isovolume minimum
  ISO_SLOT_MAX = 57,        // isovolume maximum
  ISO_SLOT_CONSTRAINT = 58  // isovolume: 13 low, 14 band, 12 high
};
enum { ISO_HIGH = 12, ISO_LOW = 13, ISO_BAND = 14 };

// Creates the isosurface or isovolume parts of the count parents (groups
// expanded) from the 108 creation slots attr; a non-null desc names every
// new part.  Slot 46 of attr receives the variable's type.  1, or -1 when
// the server of a case asked for a part failed in the exchange.
int iso_surf(int count, const int *parents, float *attr, const char *desc);
// Sends the iso request again for part number n (for a copy, of the part it
// copies) inside a dependency pass.  Nothing for an inactive part.
void modify_iso_part(int n);
// "change iso value" for the part at table index i when it is active.
void update_iso_value(int i, int flag);

// Interactive isosurfaces (iso_realtime.h): the automatic parts advance
// by their step once a redraw; in each viewport drawn the changed surfaces
// are asked of the servers and drawn.
void increment_realtime_isos();
void iso_realtime_redo_all();
// Ends the interactive surface of part or group n: shown again as a part
// (its mode stays; a manual part stays listed).
void end_iso_realtime(int n);
// Switches every interactive surface off.
void end_all_iso_realtime();
// After a time change: the interactive ranges follow the new time and the
// editor's interactive controls are filled again (iso_interactive.h).
void iso_interactive_timechangeinit();

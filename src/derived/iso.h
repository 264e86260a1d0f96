// Isosurfaces: whether one is being changed interactively.  Isosurfaces
// arrive with the derived-surface subsystem; until then none is.
#pragma once

#include "model/realtime.h"

// Interactive isosurfaces arrive with the derived-surface subsystem: these
// advance and draw nothing.
void increment_realtime_isos();
void iso_realtime_redo_all();
// Ends every interactive isosurface: none runs yet.
void end_all_iso_realtime();
// Lets the interactive isosurface panel follow a new time: none is shown yet.
void iso_interactive_timechangeinit();

// Stored views: ten view slots per viewport, recalled with F5..F8, the view
// buttons or "view_transf: view_recall", stored with Control+F5..F8 or
// "view_transf: view_store".  Slots 0..2 are F5..F7, 3..8 the axis views
// +X, +Y, +Z, -X, -Y, -Z, 9 is F8 and also keeps the view left by a recall.
// A viewport's slots are built from its initial view at their first use
// after start-up, an archive reset or a re-initialisation of the viewport.
// The slots are kept in model/stored_views.h; here the store and recall.
#pragma once

#include "model/stored_views.h"
#include "view/view_matrix.h"
#include "view/viewports.h"

// Recalls slot 0..9 of the current viewport, or stores into it while the
// Control key is down (stores only into 0, 1, 2, 9).  record 1 records the
// equivalent line while recording is on.  No redraw.  1, or -1 refused
// (keyframe animation on, or a slot outside 0..9).
int switch_views(int slot, int record);
// switch_views as if Control were held (control != 0) or not, then
// display_all; the Control key state is put back.  1 or -1 as switch_views.
int switch_views_process_command(int control, int slot, int record);

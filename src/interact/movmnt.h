// The interaction loop of the graphics windows.  The edit mode and the
// optional input devices it reads are in model/tools.h.  The interaction
// loop arrives with the interaction subsystem.
#pragma once

#include "model/tools.h"

// Modal interaction loop of the main graphics window for the current drag
// action and transformation mode; returns when its loop ends.  With nothing
// loaded there is nothing to move and it returns at once.  0.
int movmnt(int vewglb, int what_trans);

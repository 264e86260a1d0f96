// The Motif layer's side of the interaction loop.
#pragma once

// Fills Movmnt_windep (interact/movmnt.h) with display 0's main graphics
// window; called once when the main window is built.
void movmnt_windep_install();

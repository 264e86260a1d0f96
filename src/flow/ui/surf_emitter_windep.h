// The window-system side of the surface pick run (Surf_emitter_windep, see
// flow/surf_emitter.h).
#pragma once

// Fills Surf_emitter_windep; called once when the main window is built.
void surf_emitter_windep_install();

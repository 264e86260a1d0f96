// What the data folder does in the cascades of base/hooks.h and for the
// client's start-up (Startup_calls, client/startup.h); src/app installs it
// at start-up.
#pragma once

// A removed case's reading text is emptied (case_removed); the full reset of
// a fresh run gives the PLOT3D reading settings their defaults; the -case
// file is read at the first expose.
void data_install_hooks();

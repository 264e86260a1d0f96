// The run is ending: set once Quit is under way.  The events Quit still lets
// run start no pointer loop (a pick, a drag, the interaction loop), and a
// loop that runs ends at its next look at the pointer.
#pragma once

void screen_set_run_ending(bool ending = true);
bool screen_run_ending();

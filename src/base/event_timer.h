// One-shot timers of the event loop, for the logic that must act later
// without a loop of its own.  The Motif layer installs the service when it
// builds its event loop; without it (no windows) nothing is timed.
#pragma once

// Calls fire() once from the event loop (or from a loop that serves its
// timers) when ms milliseconds have passed: 1, or -1 when there is no
// event loop to call it.
int event_timer(int ms, void (*fire)());
// The service event_timer uses (null: none).
extern int (*Event_timer_service)(int ms, void (*fire)());

// What the state folder does in the cascades of base/hooks.h and for the
// client's start-up (Startup_calls, client/startup.h); src/app installs it
// at start-up.
#pragma once

// The archive sections start again from their defaults once the last case
// was removed (case_removed); the -ar archive is restored at the first
// expose.
void state_install_hooks();

// What the view folder does in the cascades of base/hooks.h and for the
// client (Cmd_play_redraw, client/cmd_play.h; Cmd_partatt_calls,
// client/command_dlog.h); src/app installs it at start-up.
#pragma once

// A reset gives the Transformation Editor's increments and the viewports
// their defaults; every viewport is drawn again when playback's delayed
// refresh ends; the part recorder learns which viewports' part visibility
// changed.
void view_install_hooks();

// What the interact folder does for the client (Cmd_play_viewer,
// client/cmd_play.h); src/app installs it at start-up.
#pragma once

// In presentation mode the viewer takes over the mouse when a played
// "interrupt:" line pauses playback; the interaction loop picks and drags
// the tools.
void interact_install_hooks();

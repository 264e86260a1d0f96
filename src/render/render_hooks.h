// What the drawing layer does for the client (Case_calls, client/cases.h;
// Connect_start_screen, client/conect.h); src/app installs it at start-up.
#pragma once

// The viewports where a case's parts are visible are read and set here; the
// start screen is drawn afresh when the first server connects.
void render_install_hooks();

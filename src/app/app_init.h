// The start-up order of the program's parts: every folder's registrations
// (command categories, part routines, redraw passes, hooks), made once,
// before anything reads a command or draws.
#pragma once

// Installs every folder's registrations in their fixed order; a second call
// changes nothing.
void app_init();

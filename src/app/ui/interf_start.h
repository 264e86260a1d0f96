// Interface start-up: the one call between the global defaults and the
// event loop that builds the whole interface (the displays and their shells,
// the visuals, the colours and fonts, the main window and the detached
// graphics display) in the fixed order the pieces rely on.  What it builds is
// held by ui/interf_init.h and the main window's modules.
#pragma once

// Builds the interface; 1.  Every failure ends the program with status 1.
int interf_init(int argc, char **argv);

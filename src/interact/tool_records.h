// Drawers of the 3-D locator tools.  The tools' placements and their
// accessors are in model/tools.h.
#pragma once

#include "model/tools.h"

// Drawers of the tools into Viewport_current (nothing to draw yet).
void tracur();
void tralin();
void trapln();
void tracylinder();
void tracone();
void trasphere();
void trarevtool();

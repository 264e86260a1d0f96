// Drawers of the 3-D locator tools.  The tools' placements and their
// accessors are in model/tools.h.
#pragma once

#include "model/tools.h"

// The frame of every tool's drawing, for its lifetime: the user clip planes
// off, the selected frame's combined transformation of the first viewport
// pushed, line width 2, no stipple, no lighting.
class Tool_drawing {
 public:
  Tool_drawing();
  ~Tool_drawing();
  Tool_drawing(const Tool_drawing &) = delete;
  Tool_drawing &operator=(const Tool_drawing &) = delete;
};

// Drawers of the tools into Viewport_current; the quadric tools draw
// themselves when they are the current quadric tool and their seam while
// Seam_Display names it.
void tracur();
void tralin();
void trapln();
void tracylinder();
void tracone();
void trasphere();
void trarevtool();

// The redraw passes of the flow folder: the animated traces and the traces that follow a moving
// tool in each viewport, and the animated traces' step of a redraw.
#pragma once

// Fills the flow folder's slots of the redraw pass list (render/redraw_passes.h).
void flow_install_redraw();

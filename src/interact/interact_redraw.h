// The redraw passes of the interact folder: the tools shown with the seam curves of developed
// surfaces in each viewport, and the cross of the 6-D input device.
#pragma once

// Fills the interact folder's slots of the redraw pass list (render/redraw_passes.h).
void interact_install_redraw();

// The redraw passes of the derived folder: the interactive isosurfaces and clips in each viewport,
// and the isosurfaces' step of a redraw.
#pragma once

// Fills the derived folder's slots of the redraw pass list (render/redraw_passes.h).
void derived_install_redraw();

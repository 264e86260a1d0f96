// The redraw passes of the palette folder: the legend bars and the annotation text over the scene,
// and the screen of annotation mode.
#pragma once

// Fills the palette folder's slots of the redraw pass list (render/redraw_passes.h).
void palette_install_redraw();

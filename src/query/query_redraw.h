// The redraw passes of the query folder: the values of the interactive query and the query
// locations in each viewport, and the plotters over the scene.
#pragma once

// Fills the query folder's slots of the redraw pass list (render/redraw_passes.h).
void query_install_redraw();

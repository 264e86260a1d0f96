// The window-system side of the surface-line pick run (Surface_line_windep,
// see query/surface_line.h).
#pragma once

// Fills Surface_line_windep; called once when the main window is built.
void surface_line_windep_install();

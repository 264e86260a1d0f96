// Palette editor and legends.  The palette and legend switches and the
// palette table are in model/palette.h.
#pragma once

#include "model/palette.h"
#include "palette/palette_range.h"  // palette_val_update

// Palette editor areas (nothing to draw until palettes arrive).
void update_function();
void update_function_hist();
// Palette level under the pointer in the legend area; 0 = none.
int function_legend_level();
void fncedt_palcurlev_set(int level);

// Palette editor of the detail editor's variables section.  Until palettes
// arrive there are no fields to apply, no marks to clear and no palettes
// to save or restore.
// Apply Changes (button's client data, callback data).
void fncedt_apply(void *client, void *call);
// Clears the palette editor's change marks (nothing while immediate).
void fncedt_clear_changeindicators();
// Okay routines of the File Selection dialog: save the selected or all
// palettes into, or restore palettes from, the chosen file.
void fncedt_getfile_saveselpalettes();
void fncedt_getfile_saveallpalettes();
void fncedt_getfile_restorepalettes();

// Draws every visible legend over the scene (annot_legend.cpp).
void draw_legend_bars();
// Vertices the last draw_legend_bars drew, for a vector print's overlay
// capture.
int get_legendbars_vertex_count();

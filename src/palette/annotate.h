// Annotation mode of the graphics window and the drawing of annotations.
// The annotation stores are in model/annotation.h, the expansion of coded
// texts in annot_codes.h.
#pragma once

#include "model/annotation.h"
#include "palette/annot_codes.h"  // load_dynamic_strings

// Annotation mode of the graphics window (nothing to show until annotation
// arrives).
void annotate_read_window_image();
void display_annotation_mode();
// Modal loop of annotation mode; argument ignored.
void annotation_move_manage(int unused);

// Draws the 2-D annotation over the scene of the display being drawn:
// logos, lines, marker bars and texts (while text display is on, in
// annotation mode, or the start screen's texts), then the heads-up macro
// panel when it is shown.  With Annot_pick_flag set it draws nothing
// visible and fills Annot_select_buffer with the names of the items under
// the pointer (annot_overlay.h).
void showtext();

// Vertices of the texts, lines and markers the last showtext drew (for a
// vector print's overlay capture).
int get_annotate_vertex_count();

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

// The annotation texts, lines, logos and markers over the scene arrive with
// annotation: nothing is drawn.
void showtext();

// Vertices the annotation gives a vector print's overlay capture: 0 while
// none exists.
int get_annotate_vertex_count();

// Annotation mode (see annotate.h); the overlay is annot_overlay.cpp's.
#include "palette/annotate.h"

#include "view/viewport_redraw.h"

void annotate_read_window_image() {}
void display_annotation_mode() { display_viewport_all(1, 1); }
void annotation_move_manage(int) {}

// Animation (see animate.h).
#include "anim/animate.h"

void increment_flipbook() {}
void display_flipbook_pix() {}

void animate_record_keystrokes(const float *, int, int, const int *) {}

int check_interactive_surface_keyframe_ani() { return 0; }
void flipbook_dynamic_surface_value(int, float) {}

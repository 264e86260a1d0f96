// Animation (see animate.h).
#include "anim/animate.h"

void increment_flipbook() {}
void display_flipbook_pix() {}

void flipbook_dynamic_surface_value(int, float) {}

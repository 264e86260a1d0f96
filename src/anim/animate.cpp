// Animation (see animate.h).
#include "anim/animate.h"

void increment_flipbook() {}
void display_flipbook_pix() {}

void animate_record_keystrokes(const float *, int, int, const int *) {}

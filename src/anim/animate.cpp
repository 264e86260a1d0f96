// Animation (see animate.h).
#include "anim/animate.h"

void increment_flipbook() {}
void display_flipbook_pix() {}

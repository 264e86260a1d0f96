// Animation (see animate.h).
#include "anim/animate.h"

int check_variable_exists_at_current_time(int, int) { return 0; }

void increment_flipbook() {}
void display_flipbook_pix() {}

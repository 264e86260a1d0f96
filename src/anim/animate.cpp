// Animation (see animate.h).
#include "anim/animate.h"

void animate_record_keystrokes(const float *, int, int, const int *) {}

int check_interactive_surface_keyframe_ani() { return 0; }

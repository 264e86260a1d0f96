// Time-set scales (see timeset.h).
#include "anim/timeset.h"

void draw_timeset_area_gl() {}
void manage_timeset_gl(int) {}

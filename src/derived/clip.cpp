// Clips (see clip.h).
#include "derived/clip.h"

int Seam_Display = 0;

void clip_realtime_update_part() {}
void end_realtime_clips() {}

// Isosurfaces (see iso.h).
#include "derived/iso.h"

void increment_realtime_isos() {}
void iso_realtime_redo_all() {}
void end_all_iso_realtime() {}
void iso_interactive_timechangeinit() {}

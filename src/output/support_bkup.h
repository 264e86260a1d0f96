// The archive section "support_view": the cursor tool's position and size,
// the tools' home placements, the perspective angle, the z-clip and viewing
// distances, look-at and look-from points and viewing matrices of viewports
// 0 to 3, and the hidden-line overlay colour.  Big-endian words.
#pragma once

#include <cstdio>

#define SUPPORT_WORDS 131         // floats of the section's block
#define SUPPORT_VIEWPORTS 4       // viewports whose views the section keeps
#define SUPPORT_ARCHIVE_BYTES 532 // version, initial-view flag, block
#define SUPPORT_SCENARIO_BYTES 528

// Modes 0 save, 2 restore, 5 scenario save, 6 scenario read; 1 also for
// every other mode (nothing done), -1 on a short read or write.
int support_bkup(FILE *fp, int mode);

// Time sets of the loaded cases and the overall time line built from them
// (the tables live in model/time_steps.h), and the time-set scales.
#pragma once

#include "client/cases.h"
#include "model/time_steps.h"

// Time-set scales of the solution-time dialog (nothing to draw until time
// sets arrive); a press in a scale has no effect.
void draw_timeset_area_gl();
void manage_timeset_gl(int scale);

// Flipbook and keyframe animation: the state lives in model/anim_state.h;
// the time check of a variable and the flipbook's steps in a redraw.
#pragma once

#include "model/anim_state.h"

// 1 when the part's case has no value of the variable at the current time,
// else 0 (also for a negative id).  No time sets exist until the time
// subsystem arrives, so every variable has a value now.
int check_variable_exists_at_current_time(int var_id, int part);

// ---- the flipbook's steps in a redraw ------------------------------------------------
// The flipbook arrives with the animation subsystem: the page stays and no
// pixel page is drawn.
void increment_flipbook();
void display_flipbook_pix();

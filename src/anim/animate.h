// Flipbook and keyframe animation: the state lives in model/anim_state.h;
// the time check of a variable (anim/timeset.h) and the flipbook's steps
// in a redraw.
#pragma once

#include "anim/timeset.h"
#include "model/anim_state.h"

// ---- the flipbook's steps in a redraw ------------------------------------------------
// The flipbook arrives with the animation subsystem: the page stays and no
// pixel page is drawn.
void increment_flipbook();
void display_flipbook_pix();

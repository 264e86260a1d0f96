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

// ---- interactive surfaces ------------------------------------------------------------
// The keyframe recorder of interactive view changes (animate_record_keystrokes)
// and the non-interactive surface warning are in model/keyframes.h.
// The flipbook is told the current value of the interactive surface of
// part index i; no flipbook holds dynamic surfaces yet: nothing.
void flipbook_dynamic_surface_value(int i, float value);

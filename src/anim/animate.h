// Flipbook and keyframe animation: the state lives in model/anim_state.h;
// the time check of a variable (anim/timeset.h) and the flipbook's steps
// in a redraw.
#pragma once

#include "anim/flipbook.h"
#include "anim/flipbook_dynamic.h"
#include "anim/timeset.h"
#include "model/anim_state.h"

// ---- keyframe capture ----------------------------------------------------------------
// While keyframing, adds an interactive change to the current keyframe: code
// 1 view rotation, 2 view translation, 4 look-at, 5 look-from, 6 frame
// rotation, 7 frame translation, 9 plane translation, 10 plane rotation, 12
// cylinder radius, 14 cone angle; the frame list applies to codes 6 and 7.
// Keyframe animation arrives with the animation subsystem: nothing is kept.
void animate_record_keystrokes(const float values[3], int code, int frame_count, const int *frames);

// ---- interactive surfaces ------------------------------------------------------------
// 1 while a keyframe animation drives an interactive surface; keyframe
// animation arrives with the animation subsystem: 0.
int check_interactive_surface_keyframe_ani();

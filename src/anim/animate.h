// Flipbook and keyframe animation: the state lives in model/anim_state.h;
// the time check of a variable (anim/timeset.h) and the flipbook's steps
// in a redraw.
#pragma once

#include "anim/flipbook.h"
#include "anim/flipbook_dynamic.h"
#include "anim/timeset.h"
#include "model/anim_state.h"

// The keyframe recorder of interactive view changes (animate_record_keystrokes)
// and the non-interactive surface warning are in model/keyframes.h.

// Flipbook and keyframe animation state that drawing and the windows read:
// the play and load flags, and (model/keyframes.h) the keyframe animation's
// settings and keyframe list.
#pragma once

#include "model/keyframes.h"

extern int Flprun;            // 1 = flipbook playing
extern int Flpaut;            // 1 = flipbook auto-play
extern int Flplod;            // 1 = flipbook loaded
extern int Flppix;            // 1 = flipbook of pixel images
extern int Animon;            // 1 = keyframing on
extern int Keyframe_protect;  // 1 while a keyframe animation run is in progress
extern int Ani_is_running;    // 1 = keyframe animation running
extern int Loading_flipbook;  // 1 = flipbook pages being built
extern float Loading_load_factor;  // load fraction 0..1 of the page being built, -1 = none

extern int Animation_abort;                // 1 = the running animation stops (no off-screen buffer)
extern int Loading_flippix;                // 1 = flipbook pixel pages being loaded

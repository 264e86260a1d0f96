// Flipbook and keyframe animation state that drawing and the windows read:
// the play and load flags and the global animation settings.
#pragma once

extern int Flprun;            // 1 = flipbook playing
extern int Flpaut;            // 1 = flipbook auto-play
extern int Flplod;            // 1 = flipbook loaded
extern int Flppix;            // 1 = flipbook of pixel images
extern int Animon;            // 1 = keyframing on
extern int Keyframe_protect;  // 1 while a keyframe animation run is in progress
extern int Ani_is_running;    // 1 = keyframe animation running
extern int Loading_flipbook;  // 1 = flipbook pages being built
extern float Loading_load_factor;  // load fraction 0..1 of the page being built, -1 = none

// Resets the keyframe-animation settings to their defaults.
void animation_extra_init();

extern int Animation_abort;                // 1 = the running animation stops (no off-screen buffer)
extern int Loading_flippix;                // 1 = flipbook pixel pages being loaded

#define ANIM_GLOBAL_WORDS 14  // words of the global animation settings
// Words of the global animation settings that a read sets.
enum Anim_global_word {
  ANIM_START_STEP = 5,   // first step number (as a float)
  ANIM_END_STEP = 6,     // last step number
  ANIM_START_TIME = 11,  // first time
  ANIM_END_TIME = 12,    // last time
  ANIM_TIME_INC = 13,    // time increment
};
// Copy the global animation settings out of and into the kept 14 words.
void get_global_animation_attributes(float attributes[ANIM_GLOBAL_WORDS]);
void set_global_animation_attributes(const float attributes[ANIM_GLOBAL_WORDS]);

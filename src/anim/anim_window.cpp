// The special window states (see anim_window.h): remembered only.
#include "anim/anim_window.h"

static int Stereo_window_on = 0;       // kind 16 asked on
static int Full_screen_window_on = 0;  // kind 19 asked on

int handle_animation_window(int, int, int, int, int on, int kind) {
  if (kind == ANIM_WINDOW_STEREO)
    Stereo_window_on = on != 0;
  else if (kind == ANIM_WINDOW_FULL_SCREEN)
    Full_screen_window_on = on != 0;
  else
    return -1;
  return 0;
}

int animation_window_state(int kind) {
  return kind == ANIM_WINDOW_STEREO        ? Stereo_window_on
         : kind == ANIM_WINDOW_FULL_SCREEN ? Full_screen_window_on
                                           : 0;
}

static float Desaturation = 1.0f;  // factor of the colours' saturation in recorded frames

void de_saturate_factor(float *factor, int mode) {
  if (mode == 0)
    *factor = Desaturation;
  else if (mode == 1)
    Desaturation = *factor;
}

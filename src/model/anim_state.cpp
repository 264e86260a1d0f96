// Animation state (see anim_state.h).
#include "model/anim_state.h"

#include "base/defaults.h"

// Holds the shared flags of flipbook and keyframe playback; the variables passed to Defaults are
// grouped under DEFAULTS_AT_RESET, and the other four stay outside that group.
int Flprun = 0;
int Flpaut = 1;
int Flplod = 0;
int Flppix = 0;
int Animon = 0;
int Keyframe_protect = 0;
int Ani_is_running = 0;
int Loading_flipbook = 0;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Flprun, Flpaut, Flplod, Flppix, Animon,
                                      Ani_is_running, Loading_flipbook);
float Loading_load_factor = -1.0f;

int Animation_abort = 0;
int Loading_flippix = 0;

// The graphics window's special window states that the animation and
// display switches ask for: kind 16 stereo (within given pixel bounds),
// kind 19 full screen.  The window change itself is not built yet: a
// request only remembers the state asked for.
#pragma once

#define ANIM_WINDOW_STEREO 16
#define ANIM_WINDOW_FULL_SCREEN 19

// Switches the graphics window into (on 1) or out of (on 0) the special
// state kind, the bounds x0..x1, y0..y1 in pixels for kind 16.  0, or -1
// for an unknown kind.
int handle_animation_window(int x0, int x1, int y0, int y1, int on, int kind);
// 1 while the state kind was last switched on.
int animation_window_state(int kind);

// The de-saturation factor of recorded frames, 1.0 at start: mode 0 reads
// it into *factor, mode 1 sets it from *factor; other modes do nothing.
void de_saturate_factor(float *factor, int mode);

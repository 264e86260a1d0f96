// Stereo display and 6-D input of the graphics windows: the settings are in
// model/camera.h; here the 6-D cross and the "view:" stereo and full-screen
// entries.
#pragma once

#include "model/camera.h"

// Polls the 6-D device: its position (0..1 per axis) times 1024, truncated,
// three rotations, the valuator and the three button states.  No device
// library is linked yet: everything 0.
int get_6d_input_values(int *x, int *y, int *z, float *r1, float *r2, float *r3, float *valuator,
                        int *b1, int *b2, int *b3);

// The "view:" stereo and full-screen entries: each switches only when the
// requested state (0 off, 1 on) differs from the current one.  Stereo draws
// through the redraw driver's stand-in; full screen is only remembered.
void process_stereo_cmd(int on);
void process_full_screen_cmd(int on);
